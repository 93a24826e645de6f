#include "core/database/instance_lock.h"

#include <QDir>
#include <QFileInfo>

InstanceLock::InstanceLock(const QString &databasePath) : m_lock(lockPathFor(databasePath))
{
    // Never stale by age: a program may stay open for weeks. A dead holder is still recognised.
    m_lock.setStaleLockTime(0);
}

QString InstanceLock::lockPathFor(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

InstanceLock::Result InstanceLock::acquire()
{
    if (m_lock.isLocked())
        return Result::Acquired;
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    // A restart after a restore starts this program while the old one is still closing: give the
    // old one a moment to let go before calling the database taken.
    if (m_lock.tryLock(kEsperaMs))
        return Result::Acquired;
    return m_lock.error() == QLockFile::LockFailedError ? Result::HeldByAnother : Result::Unavailable;
}
