/*
 * Picks a receipt layout from a printer name by looking it up in two fixed lists, with A4 as the
 * answer when neither holds it.
 */
#include "modules/ordenes/services/recibo_documento.h"

#include <QStringList>

TipoImpresora tipoImpresoraDesdeTexto(const std::optional<QString> &nombre)
{
    if (!nombre)
        return TipoImpresora::a4;
    // Entries must be written in lower case, because the name is lowered before an exact
    // comparison.
    static const QStringList termica80 = {QStringLiteral("termica"),      QStringLiteral("termica80"),
                                          QStringLiteral("termica_80mm"), QStringLiteral("80mm"),
                                          QStringLiteral("ticket"),       QStringLiteral("pos")};
    static const QStringList termica58 = {QStringLiteral("termica58"), QStringLiteral("termica_58mm"),
                                          QStringLiteral("58mm"), QStringLiteral("mini")};
    const QString clave = nombre->toLower();
    if (termica80.contains(clave))
        return TipoImpresora::termica80mm;
    if (termica58.contains(clave))
        return TipoImpresora::termica58mm;
    return TipoImpresora::a4;
}
