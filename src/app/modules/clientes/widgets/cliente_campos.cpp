#include "modules/clientes/widgets/cliente_campos.h"

#include "core/utils/form_text.h"
#include "modules/clientes/widgets/icon_text_field.h"

namespace ClienteCampos {

void exigirNombre(IconTextField *nombre)
{
    TextField *campo = nombre->field();
    campo->setValidator(
        [](const QString &t) { return t.trimmed().isEmpty() ? QStringLiteral("El nombre es obligatorio") : QString(); });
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

} // namespace ClienteCampos
