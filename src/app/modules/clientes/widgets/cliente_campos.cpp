/*
 * Holds the rules that customer forms apply to their fields: the name check, the length limits and
 * the conversion of the field texts into a row keyed by column. It works on the caller's widgets
 * through plain pointers and keeps nothing.
 */
#include "modules/clientes/widgets/cliente_campos.h"

#include "core/utils/form_text.h"
#include "core/utils/text_fold.h"
#include "modules/clientes/widgets/icon_text_field.h"
#include "core/records/largo_maximo.h"

namespace ClienteCampos {

void exigirNombre(IconTextField *nombre)
{
    TextField *campo = nombre->field();
    campo->setValidator([](const QString &t) {
        return TextFold::enBlanco(t) ? QStringLiteral("El nombre es obligatorio") : QString();
    });
    // Runs the validator again at each text change, so the message follows the typing; with the
    // field as context, the connection ends when the field is destroyed.
    QObject::connect(campo, &TextField::textChanged, campo, [campo] { campo->validate(); });
}

QVariantMap fila(const Campos &c, const QVariant &tipoContribuyente)
{
    return {
        {QStringLiteral("nombre"), FormText::trimmed(c.nombre->text())},
        {QStringLiteral("telefono"), FormText::trimmed(c.telefono->text())},
        {QStringLiteral("email"), FormText::trimmed(c.email->text())},
        {QStringLiteral("direccion"), FormText::trimmed(c.direccion->text())},
        {QStringLiteral("notas"), FormText::trimmed(c.notas->text())},
        {QStringLiteral("rut_ruc"), FormText::orNull(c.rutRuc->text())},
        {QStringLiteral("tipo_contribuyente"), tipoContribuyente},
        {QStringLiteral("razon_social"), FormText::orNull(c.razonSocial->text())},
        {QStringLiteral("giro_comercial"), FormText::orNull(c.giroComercial->text())},
    };
}

void limitar(const Campos &c)
{
    // Pairs each field with the column whose bound it takes; a new member of Campos needs an entry
    // here and in fila().
    const std::pair<IconTextField *, const char *> campos[] = {
        {c.nombre, "nombre"},       {c.telefono, "telefono"}, {c.email, "email"},
        {c.direccion, "direccion"}, {c.notas, "notas"},       {c.rutRuc, "rut_ruc"},
        {c.razonSocial, "razon_social"}, {c.giroComercial, "giro_comercial"}};
    for (const auto &[campo, columna] : campos)
        campo->field()->setMaxLength(LargoMaximo::maximo(QStringLiteral("clientes"), QLatin1String(columna)),
                                     TextField::Counter::NearLimit);
}

} // namespace ClienteCampos
