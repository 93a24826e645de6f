/*
 * Prints lines through Qt's info logging unless the calling thread has a living Quiet; these are
 * counted, not flagged, so they can nest.
 */
#include "core/utils/log.h"

#include <QDebug>
#include <QtGlobal>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Log {

namespace {
thread_local int t_quiet = 0;
}

Quiet::Quiet()
{
    ++t_quiet;
}

Quiet::~Quiet()
{
    --t_quiet;
}

void line(const QString &text)
{
    if (t_quiet > 0)
        return;
    qInfo().noquote() << text;
}

void installConsole()
{
#ifdef Q_OS_WIN
    SetConsoleOutputCP(CP_UTF8);
#endif
    qSetMessagePattern(QStringLiteral("%{message}"));
}

}  // namespace Log
