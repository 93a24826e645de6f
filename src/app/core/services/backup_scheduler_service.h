#pragma once

#include <QObject>

// The process-wide automatic-backup scheduler, started by main once the database is open.
class BackupSchedulerService : public QObject {
    Q_OBJECT
public:
    static BackupSchedulerService &instance();
    void iniciar();
    bool isRunning() const { return m_running; }

private:
    BackupSchedulerService() = default;
    bool m_running = false;
};
