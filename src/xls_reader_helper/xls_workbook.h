#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>

// Receives the helper's answer, a piece at a time.
using XlsOutput = std::function<void(QByteArrayView)>;

// Reads the workbook at `path` with FreeXL and writes the answer (see XlsHelperProtocol): the
// sheet names and, when `sheetIndex` names a sheet, its cells with rows below `maxRows` (every
// row when negative). A formula's stored result, which FreeXL skips, is read from the BIFF
// records by a scan of our own. Answers the exit status (0 when the answer ends with "Z").
int writeXlsAnswer(const QString &path, int sheetIndex, qint64 maxRows, const XlsOutput &out);
