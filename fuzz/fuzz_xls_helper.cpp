// The .xls helper's work (FreeXL and the reader's own scan of formula results) on any file, in
// this process: whatever it answers must be read back by the program's side of the protocol.
#include "core/utils/app_error.h"
#include "core/utils/xls_helper_answer.h"
#include "xls_workbook.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("f.xls"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    for (const int sheet : {0, 1}) {
        QByteArray out;
        const int status = writeXlsAnswer(path, sheet, sheet ? 2 : -1, [&out](QByteArrayView b) { out.append(b); });
        TabularBudget budget(qint64(size), QStringLiteral("El libro"));
        XlsHelperAnswer answer(sheet, budget);
        try {
            answer.feed(out);
        } catch (const XlsHelperAnswer::Broken &) {
            std::abort(); // the helper spoke outside its own protocol
        } catch (const AppError &) {
            continue; // the grid or the budget refused it
        }
        if ((status == 0) != answer.complete() || (status == 1) != bool(answer.failure()))
            std::abort();
        (void)answer.takeRows();
    }
    return 0;
}
