#include "support/xls_prueba.h"

#include "core/utils/xls_reader.h"

#include <QCoreApplication>

QString programaXlsReal()
{
    return QStringLiteral(QUORVEX_XLS_HELPER);
}

QString programaXlsDoble()
{
    return QStringLiteral(QUORVEX_XLS_HELPER_DOUBLE);
}

namespace {
void usarLectorXlsDelArbol()
{
    XlsReader::setHelperProgram(programaXlsReal());
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(usarLectorXlsDelArbol)
