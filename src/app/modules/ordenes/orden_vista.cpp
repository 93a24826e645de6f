/*
 * Builds the short Spanish date texts and the same-day test of the order page, from its arguments
 * alone.
 */
#include "modules/ordenes/orden_vista.h"

#include <array>

namespace OrdenVista {

QString diasTranscurridos(const QDateTime &ingreso, const QDateTime &ahora)
{
    // Division truncates toward zero: 47 hours give 1, and an intake less than a day ahead of
    // `ahora` gives 0.
    const qint64 dias = ingreso.secsTo(ahora) / 86400;
    if (dias == 0)
        return QStringLiteral("Ingresó hoy");
    if (dias == 1)
        return QStringLiteral("1 día transcurrido");
    return QString::number(dias) + QStringLiteral(" días transcurridos");
}

QString fechaCorta(const QDateTime &fecha)
{
    static const std::array<QString, 12> kMeses{
        QStringLiteral("ene"), QStringLiteral("feb"),  QStringLiteral("mar"), QStringLiteral("abr"),
        QStringLiteral("may"), QStringLiteral("jun"),  QStringLiteral("jul"), QStringLiteral("ago"),
        QStringLiteral("sept"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};
    const QDate d = fecha.date();
    // Tested before the lookup, because an invalid date has month 0 and would index outside
    // kMeses.
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1 %2 %3").arg(d.day()).arg(kMeses[size_t(d.month() - 1)]).arg(d.year());
}

bool mismoDia(const QDateTime &a, const QDateTime &b)
{
    return a.date() == b.date();
}

} // namespace OrdenVista
