// Prints the rows of a .csv, .xlsx or .xls file as the importers read them: one line per row,
// each cell as kind:text. Usage: tabular_dump FILE [SHEET_INDEX]
#include "core/utils/app_error.h"
#include "core/utils/tabular_file_reader.h"
#include "core/utils/xls_reader.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    XlsReader::setHelperProgram(QStringLiteral(QUORVEX_XLS_HELPER));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "uso: tabular_dump ARCHIVO [HOJA]\n";
        return 2;
    }
    try {
        const TabularRows rows = TabularFileReader::read(args[1], args.size() > 2 ? args[2].toInt() : 0);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QStringList cells;
            for (const QVariant &cell : rows[r])
                cells.append(cell.isNull() ? QStringLiteral("-")
                                           : QStringLiteral("%1:%2").arg(QString::fromLatin1(cell.typeName()),
                                                                         TabularData::cellText(cell)));
            out << (r + 1) << ": " << cells.join(QStringLiteral(" | ")) << '\n';
        }
    } catch (const std::exception &e) {
        err << errorText(e) << '\n';
        return 1;
    }
    return 0;
}
