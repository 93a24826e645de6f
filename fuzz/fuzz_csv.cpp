// The CSV reader: the file reader (decoded and split a piece at a time, within its budget) must
// give what the whole-text parser gives, and its first rows must be a prefix of all of them.
#include "core/utils/app_error.h"
#include "core/utils/csv_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("f.csv"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
    std::optional<QList<QStringList>> whole;
    try {
        whole = CsvReader::decode(bytes);
    } catch (const AppError &) {
    }
    try {
        const TabularRows rows = CsvReader::readRows(path);
        if (whole) {
            if (rows.size() != whole->size())
                std::abort();
            for (qsizetype r = 0; r < rows.size(); ++r) {
                if (rows[r].size() != (*whole)[r].size())
                    std::abort();
                for (qsizetype c = 0; c < rows[r].size(); ++c)
                    if (rows[r][c].toString() != (*whole)[r][c])
                        std::abort();
            }
        }
        const TabularRows first = CsvReader::readRows(path, 2);
        if (first != rows.mid(0, 2))
            std::abort();
    } catch (const AppError &) {
    }
    return 0;
}
