#pragma once

// A full disk for tests: a small disk of its own (tmpfs) mounted on a folder, on Linux where the
// system lets the test mount one; elsewhere, or without the right to mount, montado() is false
// and the test skips.
#include <QDir>
#include <QProcess>
#include <QString>

class DiscoPequeno {
public:
    DiscoPequeno(const QString &carpeta, qint64 bytes) : m_carpeta(carpeta)
    {
#ifdef Q_OS_LINUX
        QDir().mkpath(carpeta);
        m_montado = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), carpeta}) == 0;
#else
        Q_UNUSED(bytes);
#endif
    }
    ~DiscoPequeno()
    {
        if (m_montado)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_carpeta});
    }
    DiscoPequeno(const DiscoPequeno &) = delete;
    DiscoPequeno &operator=(const DiscoPequeno &) = delete;

    bool montado() const
    {
        return m_montado;
    }

private:
    QString m_carpeta;
    bool m_montado = false;
};
