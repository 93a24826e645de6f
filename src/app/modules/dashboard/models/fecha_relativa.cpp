/*
 * Picks the wording for a date's age, testing ever larger spans from hours up to a year.
 */
#include "modules/dashboard/models/fecha_relativa.h"

#include "core/regional/regional_service.h"
#include "l10n/app_localizations.h"

QString FechaRelativa::texto(const QDateTime &fecha, const QDateTime &ahora)
{
    const AppLocalizations &t = AppLocalizations::of();
    const qint64 segundos = fecha.secsTo(ahora);
    // Must come before the division, which rounds towards zero: one hour ahead would otherwise
    // give 0 days and read as today.
    if (segundos < 0)
        return RegionalService::instance().formatDate(fecha.date());
    const qint64 dias = segundos / (24 * 3600);
    if (dias == 0)
        return t.fecha_hoy() + QLatin1Char(' ') + fecha.toString(QStringLiteral("HH:mm"));
    if (dias == 1)
        return t.fecha_ayer();
    if (dias < 7)
        return t.fecha_hace_dias(int(dias));
    if (dias < 30) {
        const int semanas = int(dias / 7);
        return semanas == 1 ? t.fecha_hace_semana() : t.fecha_hace_semanas(semanas);
    }
    if (dias < 365) {
        // Months count as 30 days: 59 days give 1, 364 give 12.
        const int meses = int(dias / 30);
        return meses == 1 ? t.fecha_hace_mes() : t.fecha_hace_meses(meses);
    }
    return RegionalService::instance().formatDate(fecha.date());
}
