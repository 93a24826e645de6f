#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// A temporary working folder for one test: the program's relative paths (the databases folder)
// resolve inside it. Optionally opens a fresh database there; closes it again on destruction.
class TestWorkspace {
public:
    explicit TestWorkspace(bool openDatabase = true);
    ~TestWorkspace();
    TestWorkspace(const TestWorkspace &) = delete;
    TestWorkspace &operator=(const TestWorkspace &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString databaseFile() const;
    // Closes the shared connection (without deleting the file) so the next initDB reopens it.
    static void closeDatabase();

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
