#pragma once

#include "core/records/backup_automatico_config.h"

#include <QDateTime>
#include <QString>

class BackupSchedulerService;

// Reads and saves the stored automatic-backup setting for the settings card, and restarts the
// scheduler after a save so that the change takes effect at once.
//
// A save never writes back the card's whole working copy: inside one transaction it reads the
// stored setting again and replaces only the fields the user changed, so a run that the scheduler
// recorded while the card was open is kept. Every call runs to its end on the UI thread before
// the next one starts, so two saves never interleave.
class BackupAutomaticoService {
public:
    // `scheduler`: the one restarted after a save; the process-wide one when null.
    explicit BackupAutomaticoService(BackupSchedulerService *scheduler = nullptr);

    // The stored setting; the defaults when no usable one is stored (no row, fewer than seven
    // fields). Database failures are raised.
    BackupAutomaticoConfig cargar() const;

    // Applies `cambios` to the stored setting (the defaults when none is stored) and answers what
    // was stored. Needs the right to edit the settings. Refuses, before writing anything, a folder
    // that contains "|" (the separator of the stored text) and values the card cannot offer.
    // Then stops the scheduler and, when the setting is enabled, starts it again.
    BackupAutomaticoConfig guardar(const BackupAutomaticoConfig::Changes &cambios);

    // The card's "next backup" line for the working copy at local time `ahora`: the date as
    // dd/MM/yyyy HH:mm and how far away it is (" (en 5 días)", " (mañana)", " (en 3 horas)",
    // " (en 1 hora)", " (en 12 minutos)", " (ahora)"). A stored time that is not "HH:mm" gives
    // kHoraInvalida.
    static QString textoProximoBackup(const BackupAutomaticoConfig &config, const QDateTime &ahora);
    // The date and time of the next backup; nothing when the time does not parse.
    static std::optional<QDateTime> proximoBackup(const BackupAutomaticoConfig &config, const QDateTime &ahora);

    static inline const QString kHoraInvalida = QStringLiteral("Hora de ejecución inválida: elige una nueva hora");
    static inline const QString kCarpetaConSeparador =
        QStringLiteral("La ruta de la carpeta contiene el carácter \"|\", que no se puede guardar. Elige otra carpeta.");

    // The scheduler this service restarts (the card asks it why no backups are made).
    BackupSchedulerService &scheduler() const;

private:
    BackupSchedulerService *m_scheduler;
};
