/*
 * Reads an .xls workbook by running the helper program on it and collecting what it prints. Both
 * sheetNames() and readSheet() go through run(), which starts one process, feeds its output to
 * XlsHelperAnswer and then judges the exit status together with the last line received. The names
 * from a run are kept in the reader, so later lookups by name need no extra process. The helper's
 * path and time limit are settings shared by the whole program, the first behind a mutex and the
 * second atomic.
 */
#include "core/utils/xls_reader.h"

#include "core/utils/app_error.h"
#include "core/utils/xls_helper_answer.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QTime>
#include <QTimeZone>
#include <algorithm>
#include <atomic>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

using XlsHelperProtocol::Reason;

constexpr qint64 kReadPiece = 1024 * 1024;
// How often a wait for the helper looks whether the program is quitting.
constexpr qint64 kStopPollMs = 100;

// Guards helperOverride(); take it before touching that string.
QMutex &settingsMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &helperOverride()
{
    static QString program;
    return program;
}

std::atomic<int> &helperTimeout()
{
    static std::atomic<int> ms{XlsReader::kDefaultTimeoutMs};
    return ms;
}

// The result completes a sentence that already names the workbook. Other and Password fall to the
// default, the one text that shows the code; run() words Password itself before coming here.
QString reasonText(Reason reason, int code)
{
    switch (reason) {
    case Reason::NotFound:
        return QStringLiteral("no se pudo abrir el archivo");
    case Reason::Memory:
        return QStringLiteral("no hay memoria suficiente para leerlo");
    case Reason::NotBiff:
        return QStringLiteral("no tiene el formato de un libro de Excel 97-2003");
    case Reason::NoWorkbook:
        return QStringLiteral("no contiene un libro de Excel (puede estar protegido con contraseña)");
    case Reason::BadStrings:
        return QStringLiteral("la tabla de textos está dañada");
    case Reason::Charset:
        return QStringLiteral("usa una codificación de caracteres que no se puede leer");
    case Reason::Crafted:
        return QStringLiteral("su estructura es inválida (archivo dañado o manipulado)");
    default:
        return QStringLiteral("el archivo está dañado (código %1)").arg(code);
    }
}

} // namespace

// `names` covers the whole workbook, while `rows` belongs to the one sheet asked for.
struct XlsReader::Answer {
    QStringList names;
    TabularRows rows;
};

XlsReader::XlsReader(const QString &path) : m_path(path), m_label(TabularData::quotedName(path))
{
    // The file is opened here just for the checks and its size; the helper opens it again by path
    // on each run.
    QFile file(path);
    m_size = TabularData::openFile(file, TabularLimits::kMaxFileBytes);
    if (m_size == 0)
        throw AppError(QStringLiteral("El archivo %1 está vacío").arg(m_label));
}

QString XlsReader::defaultHelperProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("quorvex_xls_reader.exe");
#else
    const QString name = QStringLiteral("quorvex_xls_reader");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

void XlsReader::setHelperProgram(const QString &program)
{
    QMutexLocker lock(&settingsMutex());
    helperOverride() = program;
}

QString XlsReader::helperProgram()
{
    {
        // The inner block releases the mutex before the default path is worked out.
        QMutexLocker lock(&settingsMutex());
        if (!helperOverride().isEmpty())
            return helperOverride();
    }
    return defaultHelperProgram();
}

void XlsReader::setHelperTimeout(int milliseconds)
{
    // Zero or a negative value restores the default.
    helperTimeout() = milliseconds > 0 ? milliseconds : kDefaultTimeoutMs;
}

XlsReader::Answer XlsReader::run(int sheetIndex, qint64 maxRows) const
{
    TabularStop::check();
    const QString program = helperProgram();
    if (!QFileInfo(program).isExecutable())
        throw AppError(QStringLiteral("No se pudo leer el archivo: falta el lector de archivos .xls del programa "
                                      "(«%1»). Reinstalá Quorvex Workshop.")
                           .arg(QFileInfo(program).fileName()));
    // Read once, so a change made during the run does not give its limits different values.
    const int timeoutMs = helperTimeout();

    QProcess process;
    process.setProgram(program);
    // The path is made absolute so that it does not depend on the helper's working directory.
    process.setArguments({QFileInfo(m_path).absoluteFilePath(), QString::number(sheetIndex), QString::number(maxRows)});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // In the child, before the helper runs: its memory, processor time and core dumps are bounded.
    const rlim_t cpuSeconds = rlim_t(timeoutMs / 1000 + 1);
    process.setChildProcessModifier([cpuSeconds] {
        const struct rlimit memory {
            rlim_t(kHelperMemoryBytes), rlim_t(kHelperMemoryBytes)
        };
        const struct rlimit cpu {
            cpuSeconds, cpuSeconds
        };
        const struct rlimit none {
            0, 0
        };
#ifndef QUORVEX_SANITIZED
        // A sanitized helper reserves terabytes of address space up front; there the CPU limit
        // and the reader's own byte budget still bound it.
        setrlimit(RLIMIT_AS, &memory);
#else
        Q_UNUSED(memory);
#endif
        setrlimit(RLIMIT_CPU, &cpu);
        setrlimit(RLIMIT_CORE, &none);
    });
#endif
    // Declared after `process`, so on each way out, exceptions included, a helper still running is
    // killed and waited for before the QProcess is destroyed.
    const auto stop = qScopeGuard([&process] {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    });
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        throw AppError(kHelperFailedMessage);

    // Budget and grid errors are AppErrors and pass through the catch below with their own
    // message; Broken alone becomes the general one.
    TabularBudget budget(m_size, QStringLiteral("El libro ") + m_label);
    XlsHelperAnswer output(sheetIndex, budget);
    QDeadlineTimer deadline(timeoutMs);
    qint64 received = 0;
    try {
        for (;;) {
            // Output is drained before the state is looked at, so what a finished helper left in
            // the buffer is still fed.
            const QByteArray piece = process.read(kReadPiece);
            if (!piece.isEmpty()) {
                received += piece.size();
                if (received > TabularLimits::kMaxDecodedBytes)
                    throw XlsHelperAnswer::Broken{};
                output.feed(piece);
                continue;
            }
            if (process.state() == QProcess::NotRunning)
                break;
            if (deadline.hasExpired())
                throw XlsHelperAnswer::Broken{};
            TabularStop::check(); // the helper is stopped on the way out
            // Waits 100 ms at most, or less near the deadline: with 40 ms left it waits 40. The
            // lower bound of 1 keeps an expired deadline from giving zero.
            process.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, kStopPollMs)));
        }
    } catch (const XlsHelperAnswer::Broken &) {
        throw AppError(kHelperFailedMessage);
    }

    if (process.exitStatus() != QProcess::NormalExit)
        throw AppError(kHelperFailedMessage);
    // A reason counts only together with exit code 1; with another code the run ends in the
    // general message below.
    if (const auto &failure = output.failure(); failure && process.exitCode() == 1) {
        if (failure->first == Reason::Password)
            throw AppError(QStringLiteral("El libro %1 está protegido con contraseña; guardalo sin contraseña y "
                                          "volvé a intentarlo")
                               .arg(m_label));
        throw AppError(QStringLiteral("No se pudo leer el libro XLS %1: %2")
                           .arg(m_label, reasonText(failure->first, failure->second)));
    }
    // Exit code 0 is not enough: without the closing "Z" line the output may have been cut short.
    if (process.exitCode() != 0 || !output.complete())
        throw AppError(kHelperFailedMessage);
    return {output.names(), output.takeRows()};
}

QStringList XlsReader::sheetNames() const
{
    // Index -1 asks for no cells, and a cell line in reply would be refused as Broken. Later calls
    // use the kept list.
    if (!m_names)
        m_names = run(-1, 0).names;
    return *m_names;
}

TabularRows XlsReader::readSheet(int index, qint64 maxRows) const
{
    // The range is checked after the run because the names arrive in the same answer, which saves
    // a separate process for them.
    Answer answer = run(index, maxRows);
    m_names = answer.names;
    if (answer.names.isEmpty())
        throw AppError(QStringLiteral("El libro %1 no tiene hojas").arg(m_label));
    if (index < 0 || index >= answer.names.size())
        throw AppError(QStringLiteral("El libro %1 no tiene la hoja %2 (tiene %3)")
                           .arg(m_label)
                           .arg(index + 1)
                           .arg(answer.names.size() == 1 ? QStringLiteral("1 hoja")
                                                         : QStringLiteral("%1 hojas").arg(answer.names.size())));
    // A member of a local object is not moved implicitly on return, so the move is written out.
    return std::move(answer.rows);
}

TabularRows XlsReader::readSheet(const QString &name) const
{
    // Without kept names this costs two runs, one for the names and one for the cells. The match
    // is exact, and the first of equal names wins.
    const qsizetype index = sheetNames().indexOf(name);
    if (index < 0)
        throw AppError(QStringLiteral("El libro %1 no tiene una hoja llamada «%2»").arg(m_label, name));
    return readSheet(int(index));
}
