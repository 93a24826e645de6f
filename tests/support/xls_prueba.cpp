/*
 * Locates the real XLS helper and its double, builds a damaged workbook, and tells whether the
 * real helper crashes on a file.
 */
#include "support/xls_prueba.h"

#include "core/utils/xls_reader.h"
#include "support/archivos_prueba.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

QString programaXlsReal()
{
    return QStringLiteral(QUORVEX_XLS_HELPER);
}

QString programaXlsDoble()
{
    return QStringLiteral(QUORVEX_XLS_HELPER_DOUBLE);
}

QByteArray xlsQueRompeFreeXl()
{
    QFile f(datoPrueba(QStringLiteral("readers"), QStringLiteral("libreoffice_tipos.xls")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("falta libreoffice_tipos.xls");
    QByteArray bytes = f.readAll();
    bytes[4459] = char(0xB3);
    return bytes;
}

bool lectorRealSeRompe(const QString &ruta)
{
    QProcess lector;
    lector.start(programaXlsReal(), {ruta, QStringLiteral("0"), QStringLiteral("-1")});
    // Failing to start, exiting with an error code or outlasting 30 seconds all answer false.
    return lector.waitForFinished(30000) && lector.exitStatus() == QProcess::CrashExit;
}

namespace {
void usarLectorXlsDelArbol()
{
    XlsReader::setHelperProgram(programaXlsReal());
}
} // namespace

// Runs when the QCoreApplication is constructed, so no test has to call it.
Q_COREAPP_STARTUP_FUNCTION(usarLectorXlsDelArbol)
