// The XLSX reader on any bytes: rows or an AppError, never a crash, a hang or another exception.
#include "core/utils/app_error.h"
#include "core/utils/xlsx_reader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const XlsxReader reader =
            XlsxReader::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        (void)reader.sheetNames();
        (void)reader.readSheet(0, 3);
        (void)reader.readSheet(0);
        (void)reader.readSheet(1);
    } catch (const AppError &) {
    }
    return 0;
}
