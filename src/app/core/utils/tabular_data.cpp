/*
 * Turns spreadsheet and CSV cells into text, opens their files under a size limit, and gathers
 * cells into a rectangular grid within bounds on cells and memory. TabularGrid::set checks the
 * grid's size and charges the budget before it makes rows or cells, and take charges the remaining
 * padding before handing the rows over. A budget is only pointed to by the grid, so it must
 * outlive the grid's use. Refusals are raised as AppError with a message for the user, and a
 * single flag shared by all threads lets a long read be given up.
 */
#include "core/utils/tabular_data.h"

#include "core/utils/app_error.h"
#include "core/utils/regular_file.h"
#include "core/utils/text_fold.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <QTimeZone>
#include <algorithm>
#include <atomic>
#include <cmath>

std::optional<QString> TabularData::valueAtIndex(const TabularRow &row, std::optional<int> columnIndex)
{
    // Rows can be shorter than the column asked for: in a row of three cells, index 3 answers none
    // instead of reading past the end.
    if (!columnIndex || *columnIndex < 0 || *columnIndex >= row.size())
        return std::nullopt;
    const QVariant &cell = row[*columnIndex];
    if (!cell.isValid() || cell.isNull())
        return std::nullopt;
    const QString text = cellText(cell).trimmed();
    if (TextFold::enBlanco(text))
        return std::nullopt;
    return text;
}

// 12.0 gives "12" and 0.1 gives "0.1". Infinities and NaN fail the first test, and so never reach
// the cast to an integer, which could not hold them.
QString TabularData::numberText(double value)
{
    // Whole values up to 2^53 are exact in a double and read best as plain digits ("12", not
    // "12.0" or "1.2e+01").
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString TabularData::cellText(const QVariant &cell)
{
    if (!cell.isValid() || cell.isNull())
        return QString();
    switch (cell.metaType().id()) {
    case QMetaType::QString:
        return cell.toString();
    case QMetaType::Bool:
        return cell.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return cell.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(cell.toDouble());
    case QMetaType::QDate:
        // A date has no time zone, so it is written as midnight UTC without conversion and keeps
        // its day.
        return cell.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000Z");
    case QMetaType::QDateTime:
        // Converted to UTC before the "Z" is added, which can change the day: 21:00 at UTC-3 is
        // written as 00:00 of the next day.
        return cell.toDateTime().toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
               QLatin1Char('Z');
    case QMetaType::QTime:
        return cell.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return cell.toString();
    }
}

QString TabularData::quotedName(const QString &path)
{
    return QStringLiteral("«%1»").arg(QFileInfo(path).fileName());
}

QString TabularData::megabytes(qint64 bytes)
{
    const double mb = double(bytes) / (1024.0 * 1024.0);
    // One decimal below 10 and none from there on, with the Spanish decimal comma: 1.5 gives "1,5
    // MB" and 200 gives "200 MB".
    return QLocale(QLocale::Spanish).toString(mb, 'f', mb < 10 ? 1 : 0) + QStringLiteral(" MB");
}

qint64 TabularData::openFile(QFile &file, qint64 maxBytes)
{
    const QString path = file.fileName();
    qint64 size = 0;
    QString reason;
    switch (RegularFile::open(file, maxBytes, &size, &reason)) {
    case RegularFile::Status::Ok:
        return size;
    case RegularFile::Status::Missing:
        throw AppError(QStringLiteral("No se encontró el archivo %1").arg(quotedName(path)));
    case RegularFile::Status::Folder:
        throw AppError(QStringLiteral("%1 es una carpeta, no un archivo").arg(quotedName(path)));
    case RegularFile::Status::NotRegular:
        throw AppError(QStringLiteral("%1 no es un archivo común (puede ser una tubería o un dispositivo) y no se "
                                      "puede leer")
                           .arg(quotedName(path)));
    case RegularFile::Status::TooLarge:
        throw AppError(QStringLiteral("El archivo %1 es demasiado grande (%2; el máximo es %3)")
                           .arg(quotedName(path), megabytes(size), megabytes(maxBytes)));
    // Leaves the switch for the throw below, the one message that carries the reason given by the
    // open.
    case RegularFile::Status::Unreadable:
        break;
    }
    throw AppError(QStringLiteral("No se pudo abrir el archivo %1: %2").arg(quotedName(path), reason));
}

QByteArray TabularData::readFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    openFile(file, maxBytes);
    bool ok = false;
    QByteArray bytes = RegularFile::readAll(file, maxBytes, &ok);
    if (!ok)
        throw AppError(QStringLiteral("No se pudo leer el archivo %1: %2").arg(quotedName(path), file.errorString()));
    // The file grew past the limit after it was opened.
    if (bytes.size() > maxBytes)
        throw AppError(QStringLiteral("El archivo %1 es demasiado grande (el máximo es %2)")
                           .arg(quotedName(path), megabytes(maxBytes)));
    return bytes;
}

void TabularData::checkGrid(qint64 rows, qint64 columns, const QString &what)
{
    // A grid of exactly the limit passes: 2000 x 2000 is accepted and 2001 x 2000 is refused.
    if (rows * columns > TabularLimits::kMaxCells)
        throw AppError(QStringLiteral("%1 es demasiado grande para leerla: %2 filas × %3 columnas "
                                      "(el máximo es %4 celdas)")
                           .arg(what)
                           .arg(rows)
                           .arg(columns)
                           .arg(TabularLimits::kMaxCells)); // plain digits, as every count the program shows
}

TabularBudget::TabularBudget(qint64 decodedBytes, QString what)
    : m_limit(limitFor(decodedBytes)), m_what(std::move(what))
{
}

qint64 TabularBudget::limitFor(qint64 decodedBytes)
{
    // Clamped before it is multiplied, so a negative size counts as 0 and a huge one cannot
    // overflow. A file of 1 MB decoded may take 16 + 8 = 24 MB, and from 30 MB on the cap of 256
    // MB holds.
    const qint64 decoded = std::clamp<qint64>(decodedBytes, 0, TabularLimits::kMaxDecodedBytes);
    return std::min(TabularLimits::kMaxMemoryBytes,
                    TabularLimits::kMemoryFloorBytes + TabularLimits::kMemoryPerDecodedByte * decoded);
}

void TabularBudget::exceeded() const
{
    throw AppError(QStringLiteral("%1 tiene demasiados datos para leerlo: sus celdas ocuparían más de %2 de memoria. "
                                  "Puede ser un archivo dañado o malicioso; si no lo es, dividilo en archivos más "
                                  "chicos.")
                       .arg(m_what, TabularData::megabytes(m_limit)));
}

void TabularGrid::set(qint64 row, qint64 column, QVariant value)
{
    // Ignored before anything grows, so empty cells at the end of a sheet do not widen the grid. A
    // null does not erase a value placed earlier either.
    if (!value.isValid() || value.isNull())
        return;
    if (row > m_lastRow || column > m_lastColumn) {
        // Both extremes count together, even when they come from different cells: with a value at
        // (3, 1), one at (0, 5) is checked as 4 x 6. The check comes before the bounds change, so
        // a refusal here leaves the grid as it was.
        TabularData::checkGrid(std::max(row, m_lastRow) + 1, std::max(column, m_lastColumn) + 1, m_what);
        m_lastRow = std::max(row, m_lastRow);
        m_lastColumn = std::max(column, m_lastColumn);
    }
    if (m_rows.size() <= row) {
        if (m_budget)
            m_budget->chargeRows(row + 1 - m_rows.size());
        m_rows.resize(row + 1);
    }
    TabularRow &cells = m_rows[row];
    // Rows grow only as far as their own last value, so their lengths differ until take. A value
    // at column 3 of an empty row makes and charges four cells; replacing a value charges nothing.
    if (cells.size() <= column) {
        if (m_budget)
            m_budget->chargeCells(column + 1 - cells.size());
        m_made += column + 1 - cells.size();
        cells.resize(column + 1);
    }
    cells[column] = std::move(value);
}

bool TabularGrid::hasValue(qint64 row, qint64 column) const
{
    // The column is checked against this row's own length, as rows are not padded yet.
    return row >= 0 && row < m_rows.size() && column >= 0 && column < m_rows[row].size() &&
           !m_rows[row][column].isNull();
}

TabularRows TabularGrid::take()
{
    // Every row padded to the widest: charged before the padding is made.
    if (m_budget) {
        m_budget->chargeRows(m_lastRow + 1 - std::min<qint64>(m_rows.size(), m_lastRow + 1));
        // Only cells not yet charged by set: values at (0, 0) and (2, 3) made 1 + 4 = 5 cells, the
        // full grid has 3 x 4 = 12, so 7 are charged here.
        m_budget->chargeCells((m_lastRow + 1) * (m_lastColumn + 1) - m_made);
    }
    m_rows.resize(m_lastRow + 1);
    for (TabularRow &cells : m_rows)
        cells.resize(m_lastColumn + 1);
    // Back to the empty state, so the grid can be filled again; what was charged to the budget
    // stays charged.
    m_lastRow = m_lastColumn = -1;
    m_made = 0;
    return std::exchange(m_rows, {});
}

namespace {

// One flag for the whole process. Relaxed order is enough, as the flag stands alone and no other
// data is published through it.
std::atomic<bool> &stopAsked()
{
    static std::atomic<bool> asked{false};
    return asked;
}

} // namespace

void TabularStop::request()
{
    stopAsked().store(true, std::memory_order_relaxed);
}

void TabularStop::clear()
{
    stopAsked().store(false, std::memory_order_relaxed);
}

bool TabularStop::requested()
{
    return stopAsked().load(std::memory_order_relaxed);
}

// Does not reset the flag, so each later call throws too until clear is called.
void TabularStop::check()
{
    if (requested())
        throw AppError(QStringLiteral("Lectura del archivo cancelada: el programa se está cerrando"));
}
