#include "support/test_workspace.h"

#include "core/database/sqlite_service.h"

#include <QtTest>

TestWorkspace::TestWorkspace(bool openDatabase) : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid())
        qFatal("no temporary folder");
    QDir::setCurrent(m_dir.path());
    if (openDatabase)
        SQLiteService::initDB();
}

TestWorkspace::~TestWorkspace()
{
    closeDatabase();
    QDir::setCurrent(m_previous);
}

QString TestWorkspace::databaseFile() const
{
    return m_dir.filePath(QStringLiteral("databases/quorvex.db"));
}

void TestWorkspace::closeDatabase()
{
    if (!SQLiteService::isInitialized())
        return;
    // factoryReset is the one public way to drop the connection; keep the file by moving it aside.
    const QString path = SQLiteService::databasePath();
    const QString keep = path + QStringLiteral(".keep");
    SQLiteService::database().close();
    QFile::remove(keep);
    QFile::rename(path, keep);
    try {
        SQLiteService::factoryReset();
    } catch (...) {
    }
    QFile::rename(keep, path);
}
