/*
 * Keeps the automatic-backup setting as one text under a single configuration key and works out
 * when the next backup falls. A save runs in a fixed order: the right to edit, the given values,
 * then one transaction that reads the stored text again, merges the changes and writes the result,
 * and after it the scheduler restart. The next-backup functions are plain calculations over a
 * setting and a given time; they touch neither the database nor the scheduler. The one state held
 * is the scheduler pointer.
 */
#include "modules/configuracion/services/backup_automatico_service.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

// One or two digits are accepted on either side of the colon, so "7:5" reads as 07:05. "24:00"
// fits the pattern but is no valid QTime, so it gives nothing.
std::optional<QTime> leerHora(const QString &hora)
{
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = formato.match(hora.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// Nothing means that no row exists. A row holding something other than text still counts as
// present, because guardar() chooses between update and insert by this answer.
std::optional<QString> textoGuardado()
{
    const std::optional<QVariant> valor = SQLiteService::getConfigValor(BackupAutomaticoConfig::kClave);
    if (!valor)
        return std::nullopt;
    return valor->typeId() == QMetaType::QString ? std::optional<QString>(valor->toString()) : QString();
}

// Values the card can offer; anything else would leave a setting the scheduler cannot run.
void validar(const BackupAutomaticoConfig::Changes &c)
{
    if (c.carpetaDestino && c.carpetaDestino->contains(QLatin1Char('|')))
        throw InputRefusal(BackupAutomaticoService::kCarpetaConSeparador);
    if (c.carpetaDestino && c.carpetaDestino->trimmed().isEmpty())
        throw InputRefusal(QStringLiteral("Elige una carpeta de destino"));
    if (c.frecuencia && !QStringList{QStringLiteral("diario"), QStringLiteral("semanal"), QStringLiteral("mensual")}
                             .contains(*c.frecuencia))
        throw InputRefusal(QStringLiteral("Frecuencia de backup inválida: ") + *c.frecuencia);
    // leerHora() alone would let "7:05" through; the length test refuses it.
    if (c.hora && (!leerHora(*c.hora) || c.hora->size() != 5))
        throw InputRefusal(QStringLiteral("Hora de backup inválida: ") + *c.hora);
    // The same numbering as QDate::dayOfWeek(), Monday 1 to Sunday 7, which proximoBackup()
    // subtracts from.
    if (c.diaSemana && (*c.diaSemana < 1 || *c.diaSemana > 7))
        throw InputRefusal(QStringLiteral("Día de la semana inválido"));
    // 28 is the last day that every month has, so an accepted day never needs moving to a month's
    // end.
    if (c.diaMes && (*c.diaMes < 1 || *c.diaMes > 28))
        throw InputRefusal(QStringLiteral("Día del mes inválido"));
    if (c.maxBackupsAntiguos && (*c.maxBackupsAntiguos < 3 || *c.maxBackupsAntiguos > 30))
        throw InputRefusal(QStringLiteral("La cantidad de backups a mantener debe estar entre 3 y 30"));
}

} // namespace

BackupAutomaticoService::BackupAutomaticoService(BackupSchedulerService *scheduler) : m_scheduler(scheduler) {}

BackupSchedulerService &BackupAutomaticoService::scheduler() const
{
    return m_scheduler ? *m_scheduler : BackupSchedulerService::instance();
}

BackupAutomaticoConfig BackupAutomaticoService::cargar() const
{
    const std::optional<QString> texto = textoGuardado();
    if (!texto)
        return {};
    return BackupAutomaticoConfig::fromConfigText(*texto).value_or(BackupAutomaticoConfig{});
}

BackupAutomaticoConfig BackupAutomaticoService::guardar(const BackupAutomaticoConfig::Changes &cambios)
{
    AuthService::instance().exigirPermiso(QStringLiteral("configuracion"), AccionPermiso::Editar);
    validar(cambios);
    // The run recorded by the scheduler is the scheduler's to write.
    BackupAutomaticoConfig::Changes propios = cambios;
    propios.ultimoBackupAutomatico.reset();

    BackupAutomaticoConfig guardado;
    SQLiteService::enTransaccion([&] {
        const std::optional<QString> texto = textoGuardado();
        const BackupAutomaticoConfig actual =
            texto ? BackupAutomaticoConfig::fromConfigText(*texto).value_or(BackupAutomaticoConfig{})
                  : BackupAutomaticoConfig{};
        // Fields not set in `propios` keep the value just read inside this transaction, not the
        // one the caller last saw.
        const BackupAutomaticoConfig nuevo = actual.copyWith(propios);
        if (texto)
            SQLiteService::updateConfigValor(BackupAutomaticoConfig::kClave, nuevo.toConfigText());
        else
            SQLiteService::insertConfigValor(BackupAutomaticoConfig::kClave, nuevo.toConfigText());
        guardado = nuevo;
    });

    BackupSchedulerService &s = scheduler();
    // Stopping comes first and without condition, so that switching the setting off also takes
    // effect. This point is reached only after the transaction has returned normally.
    s.detener();
    if (guardado.habilitado)
        s.iniciar();
    return guardado;
}

std::optional<QDateTime> BackupAutomaticoService::proximoBackup(const BackupAutomaticoConfig &c, const QDateTime &ahora)
{
    const std::optional<QTime> hora = leerHora(c.hora);
    if (!hora)
        return std::nullopt;
    const QDate hoy = ahora.date();
    const QDateTime t(hoy, *hora);
    // A time equal to `ahora` has not passed yet, so it still counts for today.
    const bool pasada = t < ahora;
    constexpr qint64 kDia = 24 * 60 * 60;
    if (c.frecuencia == QLatin1String("diario"))
        return pasada ? t.addSecs(kDia) : t;
    if (c.frecuencia == QLatin1String("semanal")) {
        // Days from today to the chosen weekday. On a Wednesday (3) with Monday (1) chosen, k is
        // -2 and becomes 5; on the day itself 0 stays 0, or becomes 7 once the time has passed.
        qint64 k = c.diaSemana - hoy.dayOfWeek();
        if (k < 0 || (k == 0 && pasada))
            k += 7;
        return t.addSecs(k * kDia);
    }
    if (c.frecuencia == QLatin1String("mensual")) {
        // A stored day beyond the month's end (only a hand-edited text can hold one) falls on its last day.
        auto enMes = [&](QDate primero) {
            const int dia = int(std::clamp<qint64>(c.diaMes, 1, primero.daysInMonth()));
            return QDateTime(QDate(primero.year(), primero.month(), dia), *hora);
        };
        const bool esteMes = c.diaMes > hoy.day() || (c.diaMes == hoy.day() && !pasada);
        const QDate primero(hoy.year(), hoy.month(), 1);
        // Stepping from the first of the month keeps addMonths() from shortening the day, and
        // December leads to January of the next year.
        return enMes(esteMes ? primero : primero.addMonths(1));
    }
    return t;
}

QString BackupAutomaticoService::textoProximoBackup(const BackupAutomaticoConfig &config, const QDateTime &ahora)
{
    const std::optional<QDateTime> n = proximoBackup(config, ahora);
    if (!n)
        return kHoraInvalida;
    const qint64 ms = ahora.msecsTo(*n);
    // These divisions drop the remainder, and the largest unit that is not zero picks the wording:
    // 90 minutes give 0 days and 1 hour, hence " (en 1 hora)".
    const qint64 dias = ms / (24LL * 3600 * 1000);
    const qint64 horas = ms / (3600LL * 1000);
    const qint64 minutos = ms / (60LL * 1000);
    QString resto;
    if (dias > 1)
        resto = QStringLiteral(" (en %1 días)").arg(dias);
    else if (dias == 1)
        resto = QStringLiteral(" (mañana)");
    else if (horas > 1)
        resto = QStringLiteral(" (en %1 horas)").arg(horas);
    else if (horas == 1)
        resto = QStringLiteral(" (en 1 hora)");
    else if (minutos < 1)
        resto = QStringLiteral(" (ahora)");
    else if (minutos == 1)
        resto = QStringLiteral(" (en 1 minuto)");
    else
        resto = QStringLiteral(" (en %1 minutos)").arg(minutos);
    return n->toString(QStringLiteral("dd/MM/yyyy HH:mm")) + resto;
}
