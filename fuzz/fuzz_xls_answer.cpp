// The program's reading of the .xls helper's answer, on any bytes cut anywhere: rows, Broken or
// an AppError of the grid or the budget, never a crash.
#include "core/utils/app_error.h"
#include "core/utils/xls_helper_answer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype cut = qsizetype(data[0]) % qsizetype(size);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    TabularBudget budget(qint64(size), QStringLiteral("El libro"));
    XlsHelperAnswer answer(0, budget);
    try {
        answer.feed(bytes.first(std::min(cut, bytes.size())));
        answer.feed(bytes.sliced(std::min(cut, bytes.size())));
        (void)answer.complete();
        (void)answer.takeRows();
    } catch (const XlsHelperAnswer::Broken &) {
    } catch (const AppError &) {
    }
    return 0;
}
