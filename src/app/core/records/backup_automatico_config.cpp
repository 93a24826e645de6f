/*
 * Converts the automatic-backup setting to and from its stored text and decides whether a backup
 * should start now. fromConfigText and toConfigText rely on the same field order, so a change in
 * one must be matched in the other. debeEjecutarBackup only answers and records nothing: unless
 * the caller sets a new ultimoBackupAutomatico, for instance through copyWith, another call in the
 * same window answers true again.
 */
#include "core/records/backup_automatico_config.h"

#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"

#include <QStringList>
#include <algorithm>

namespace {

// Empty or non-numeric text, or a number too large for qint64, gives porDefecto. A number outside
// the field's meaning, such as weekday 9, passes unchanged.
qint64 enteroO(const QString &texto, qint64 porDefecto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    return ok ? v : porDefecto;
}

// The error quotes the whole hora rather than the part that failed to parse.
int parteHora(const QString &hora, const QString &parte)
{
    bool ok = false;
    const int v = parte.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QStringLiteral("Hora de backup inválida: ") + hora);
    return v;
}

}  // namespace

std::optional<BackupAutomaticoConfig> BackupAutomaticoConfig::fromConfigText(const QString &texto)
{
    // split keeps empty parts, so a blank folder still counts as a field: "1|diario|03:00|1|1||7|"
    // gives eight fields, the last one empty.
    const QStringList f = texto.split(QLatin1Char('|'));
    if (f.size() < 7)
        return std::nullopt;
    BackupAutomaticoConfig c;
    c.habilitado = f.at(0) == QLatin1String("1");
    c.frecuencia = f.at(1);
    c.hora = f.at(2);
    c.diaSemana = enteroO(f.at(3), 1);
    c.diaMes = enteroO(f.at(4), 1);
    if (!f.at(5).isEmpty())
        c.carpetaDestino = f.at(5);
    // Text that is not a number gives 7, while "0" or "-3" does parse and is raised to 1.
    c.maxBackupsAntiguos = std::max<qint64>(1, enteroO(f.at(6), 7));
    if (f.size() >= 8 && !f.at(7).isEmpty())
        c.ultimoBackupAutomatico = IsoDate::parse(f.at(7));
    return c;
}

QString BackupAutomaticoConfig::toConfigText() const
{
    return QStringList{habilitado ? QStringLiteral("1") : QStringLiteral("0"),
                       frecuencia,
                       hora,
                       QString::number(diaSemana),
                       QString::number(diaMes),
                       carpetaDestino.value_or(QString()),
                       QString::number(maxBackupsAntiguos),
                       ultimoBackupAutomatico ? IsoDate::format(*ultimoBackupAutomatico) : QString()}
        .join(QLatin1Char('|'));
}

BackupAutomaticoConfig BackupAutomaticoConfig::copyWith(const Changes &c) const
{
    BackupAutomaticoConfig n = *this;
    if (c.carpetaDestino)
        n.carpetaDestino = c.carpetaDestino;
    if (c.diaMes)
        n.diaMes = *c.diaMes;
    if (c.diaSemana)
        n.diaSemana = *c.diaSemana;
    if (c.frecuencia)
        n.frecuencia = *c.frecuencia;
    if (c.habilitado)
        n.habilitado = *c.habilitado;
    if (c.hora)
        n.hora = *c.hora;
    // Same lower bound as in fromConfigText: a caller passing 0 gets 1.
    if (c.maxBackupsAntiguos)
        n.maxBackupsAntiguos = std::max<qint64>(1, *c.maxBackupsAntiguos);
    if (c.ultimoBackupAutomatico)
        n.ultimoBackupAutomatico = c.ultimoBackupAutomatico;
    return n;
}

bool BackupAutomaticoConfig::debeEjecutarBackup(const QDateTime &ahoraIn) const
{
    // Tested before hora is parsed, so a disabled setting with a malformed time answers false
    // instead of throwing.
    if (!habilitado)
        return false;
    const QStringList partes = hora.split(QLatin1Char(':'));
    if (partes.size() < 2)
        throw AppError(QStringLiteral("Hora de backup inválida: ") + hora);
    const int h = parteHora(hora, partes.at(0));
    const int m = parteHora(hora, partes.at(1));
    const QDateTime ahora = ahoraIn.toLocalTime();
    // Both dates are taken in local time; comparing a UTC date with a local one could put a run
    // near midnight on the wrong day.
    if (ultimoBackupAutomatico && ultimoBackupAutomatico->toLocalTime().date() == ahora.date())
        return false;
    if (ahora.time().hour() != h)
        return false;
    const int minuto = ahora.time().minute();
    // The upper bound is exclusive: "03:00" matches minutes 0 to 4, and "23:58" only 58 and 59,
    // because the hour has already had to match.
    if (minuto < m || minuto >= m + 5)
        return false;
    if (frecuencia == QLatin1String("diario"))
        return true;
    if (frecuencia == QLatin1String("semanal"))
        return ahora.date().dayOfWeek() == diaSemana;
    if (frecuencia == QLatin1String("mensual"))
        return ahora.date().day() == diaMes;
    return false;
}

QString BackupAutomaticoConfig::getDescripcionFrecuencia() const
{
    static const QStringList dias = {QStringLiteral("Lunes"),   QStringLiteral("Martes"), QStringLiteral("Miércoles"),
                                     QStringLiteral("Jueves"),  QStringLiteral("Viernes"), QStringLiteral("Sábado"),
                                     QStringLiteral("Domingo")};
    if (frecuencia == QLatin1String("diario"))
        return QStringLiteral("Todos los días a las ") + hora;
    if (frecuencia == QLatin1String("semanal")) {
        // The range test keeps dias.at within the list: 1 gives "Lunes", while 9 is shown as "9".
        const QString dia = diaSemana >= 1 && diaSemana <= 7 ? dias.at(int(diaSemana - 1)) : QString::number(diaSemana);
        return QStringLiteral("Cada ") + dia + QStringLiteral(" a las ") + hora;
    }
    if (frecuencia == QLatin1String("mensual"))
        return QStringLiteral("Día ") + QString::number(diaMes) + QStringLiteral(" de cada mes a las ") + hora;
    return QStringLiteral("Configuración desconocida");
}

QString BackupAutomaticoConfig::toString() const
{
    return QStringLiteral("BackupAutomaticoConfig(habilitado: %1, %2)")
        .arg(habilitado ? QStringLiteral("true") : QStringLiteral("false"), getDescripcionFrecuencia());
}
