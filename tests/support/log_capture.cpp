/*
 * Swaps Qt's message handler for one that keeps texts in a list shared by the whole program, then
 * puts the old handler back; captures must therefore not overlap.
 */
#include "support/log_capture.h"

#include <QtGlobal>
#include <cstdio>

namespace {
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    // Critical and fatal messages are passed on without being kept.
    if (type == QtInfoMsg || type == QtDebugMsg || type == QtWarningMsg)
        g_lines.append(msg);
    if (g_previous)
        g_previous(type, ctx, msg);
}
}  // namespace

LogCapture::LogCapture()
{
    g_lines.clear();
    g_previous = qInstallMessageHandler(handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

const QStringList &LogCapture::lines() const
{
    return g_lines;
}

void LogCapture::clear()
{
    g_lines.clear();
}
