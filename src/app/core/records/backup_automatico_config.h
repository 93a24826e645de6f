#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The automatic-backup setting, stored in the configuration key "backup.automatico" as eight
// fields joined by "|": enabled ("1"/"0"), frequency, time, weekday, day of month, folder
// (empty for the default), number of backups kept, last automatic backup (empty for none).
struct BackupAutomaticoConfig {
    bool habilitado = false;
    QString frecuencia = QStringLiteral("diario");  // "diario", "semanal" or "mensual"
    QString hora = QStringLiteral("03:00");         // "HH:mm", 24-hour clock
    qint64 diaSemana = 1;                           // 1 Monday … 7 Sunday
    qint64 diaMes = 1;
    std::optional<QString> carpetaDestino;          // none: the default backup folder
    qint64 maxBackupsAntiguos = 7;                  // never below 1 once read or copied
    std::optional<QDateTime> ultimoBackupAutomatico;

    static inline const QString kClave = QStringLiteral("backup.automatico");

    // Nothing when the text holds fewer than seven fields. Fields that do not parse take their
    // defaults; a kept count below 1 reads as 1, since pruning to 0 would delete the backup
    // just written.
    static std::optional<BackupAutomaticoConfig> fromConfigText(const QString &texto);
    QString toConfigText() const;

    // Arguments given as nothing keep the old value (so the folder and the last run cannot be
    // cleared through it).
    struct Changes {
        std::optional<QString> carpetaDestino;
        std::optional<qint64> diaMes;
        std::optional<qint64> diaSemana;
        std::optional<QString> frecuencia;
        std::optional<bool> habilitado;
        std::optional<QString> hora;
        std::optional<qint64> maxBackupsAntiguos;
        std::optional<QDateTime> ultimoBackupAutomatico;
    };
    BackupAutomaticoConfig copyWith(const Changes &c) const;

    // Whether a backup is due at the local time `ahora`: enabled, none recorded that calendar
    // day, within the five minutes from the set time (not past the end of its hour), on a day
    // the frequency names. Throws an AppError when `hora` is not two integers joined by ":".
    bool debeEjecutarBackup(const QDateTime &ahora) const;
    QString getDescripcionFrecuencia() const;
    QString toString() const;
};
