/*
 * Hands out a single process-wide scheduler whose running flag the first iniciar() sets; a
 * repeated call logs a warning and changes nothing.
 */
#include "core/services/backup_scheduler_service.h"

#include "core/utils/log.h"

BackupSchedulerService &BackupSchedulerService::instance()
{
    static BackupSchedulerService *s = new BackupSchedulerService();
    return *s;
}

void BackupSchedulerService::iniciar()
{
    if (m_running) {
        Log::line(QStringLiteral("⚠️ Scheduler ya está ejecutándose"));
        return;
    }
    Log::line(QStringLiteral("🚀 Iniciando scheduler de backups automáticos"));
    m_running = true;
}
