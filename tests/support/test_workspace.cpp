/*
 * Moves the whole process into a temporary folder, so relative paths land there until destruction
 * restores the earlier one.
 */
#include "support/test_workspace.h"

#include "core/database/sqlite_service_conexion.h"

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
    // Comes first because m_dir deletes the folder right after this body, database file included.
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
    SQLiteService::closeDB();
}
