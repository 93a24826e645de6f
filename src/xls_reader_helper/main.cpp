// quorvex_xls_reader: reads one legacy Excel workbook (.xls) with FreeXL and writes its cells to
// the standard output. The program starts it for each .xls file, so that a file that makes FreeXL
// crash or run away takes down only this process. Usage: quorvex_xls_reader FILE SHEET MAXROWS
#include "xls_workbook.h"

#include <QByteArray>
#include <cstdio>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("uso: quorvex_xls_reader ARCHIVO HOJA MAXFILAS\n", stderr);
        return 2;
    }
#ifdef Q_OS_WIN
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    bool sheetOk = false, rowsOk = false;
    const int sheet = QByteArray(argv[2]).toInt(&sheetOk);
    const qint64 maxRows = QByteArray(argv[3]).toLongLong(&rowsOk);
    if (!sheetOk || !rowsOk)
        return 2;
    static char buffer[64 * 1024];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const int status = writeXlsAnswer(QString::fromLocal8Bit(argv[1]), sheet, maxRows, [](QByteArrayView bytes) {
        std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
    });
    return std::fflush(stdout) == 0 ? status : 3;
}
