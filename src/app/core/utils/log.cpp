#include "core/utils/log.h"

#include <QDebug>
#include <QtGlobal>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Log {

void line(const QString &text)
{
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
