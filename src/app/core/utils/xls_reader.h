#pragma once

#include "core/utils/tabular_data.h"

#include <QString>
#include <QStringList>
#include <optional>

// Reads the cells of a legacy binary Excel workbook (.xls, BIFF).
//
// FreeXL, the library that decodes the format, can crash or run away on a crafted file, so it
// never runs inside the program: each read starts the helper program "quorvex_xls_reader" (built
// and installed beside the program) on the file and takes its cells from the helper's output
// (see XlsHelperProtocol). The helper runs with a time limit, a bound on its output and, where the
// platform has one (Linux and other Unix systems), a memory limit; when it crashes, hangs or
// passes a limit the read fails with kHelperFailedMessage and nothing else happens.
//
// A sheet reads like XlsxReader's: a rectangular grid from A1 to the last row and column that
// hold a value, a null QVariant for an empty cell. Cells are whole numbers (qint64), reals
// (double), text (QString), booleans, and dates, date-times and times by their number format
// (QDate, QDateTime in UTC, QTime); a formula reads as the result the file stores. Failures (not
// an XLS file, damaged, password-protected, missing sheet, grid too large) throw AppError with a
// Spanish message. Runs synchronously: callers keep it off the UI thread.
class XlsReader {
public:
    static inline const QString kHelperFailedMessage =
        QStringLiteral("No se pudo leer el archivo: el archivo .xls está dañado o no es compatible.");
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr qint64 kHelperMemoryBytes = 1024LL * 1024 * 1024;

    // Checks that the file exists, is a regular file, is not empty and not too large.
    explicit XlsReader(const QString &path);

    // Sheet names in the workbook's order.
    QStringList sheetNames() const;
    // Rows of the sheet at `index` in the workbook's order (0 is the first sheet); with
    // `maxRows`, only that many rows from the top.
    TabularRows readSheet(int index = 0, qint64 maxRows = TabularLimits::kAllRows) const;
    // Rows of the sheet with exactly this name.
    TabularRows readSheet(const QString &name) const;

    // The helper beside the program's executable.
    static QString defaultHelperProgram();
    // Another helper program (the tests' build of it, or one that fails on purpose); empty
    // restores the default.
    static void setHelperProgram(const QString &program);
    static QString helperProgram();
    // How long one read may take before the helper is stopped.
    static void setHelperTimeout(int milliseconds);

private:
    struct Answer;
    Answer run(int sheetIndex, qint64 maxRows) const;

    QString m_path;
    QString m_label;
    qint64 m_size = 0;
    mutable std::optional<QStringList> m_names;
};
