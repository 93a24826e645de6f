#pragma once

// A folder nobody can write into, as a user's locked or read-only destination. Permissions alone
// do not stop the superuser, who runs the tests on some machines: there the folder is also made
// immutable (chattr +i) when the file system allows it. `lista()` is false when neither works;
// the test then skips. The folder is made writable again on destruction.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

class CarpetaSoloLectura {
public:
    CarpetaSoloLectura() : CarpetaSoloLectura(QString()) {}
    // An existing folder (a database's) made read-only the same way; "bloqueada" in a temporary
    // folder when none is given.
    explicit CarpetaSoloLectura(const QString &carpeta)
    {
        m_ruta = carpeta.isEmpty() ? m_base.filePath(QStringLiteral("bloqueada")) : carpeta;
        QDir().mkpath(m_ruta);
        QFile::setPermissions(m_ruta, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (!seEscribe())
            return;
        const QString chattr = QStandardPaths::findExecutable(QStringLiteral("chattr"));
        if (!chattr.isEmpty() && QProcess::execute(chattr, {QStringLiteral("+i"), m_ruta}) == 0)
            m_inmutable = true;
    }
    ~CarpetaSoloLectura()
    {
        if (m_inmutable)
            QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("chattr")), {QStringLiteral("-i"), m_ruta});
        QFile::setPermissions(m_ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    CarpetaSoloLectura(const CarpetaSoloLectura &) = delete;
    CarpetaSoloLectura &operator=(const CarpetaSoloLectura &) = delete;

    QString ruta() const { return m_ruta; }
    // True when writing into the folder really fails.
    bool lista() const { return !seEscribe(); }
    // The names in the folder (the test checks that nothing was left behind).
    QStringList contenido() const
    {
        return QDir(m_ruta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    bool seEscribe() const
    {
        QFile prueba(QDir(m_ruta).filePath(QStringLiteral(".prueba")));
        if (!prueba.open(QIODevice::WriteOnly))
            return false;
        prueba.close();
        prueba.remove();
        return true;
    }

    QTemporaryDir m_base;
    QString m_ruta;
    bool m_inmutable = false;
};
