#pragma once

// Rows of a spreadsheet or CSV file as comparable text, for tests of the readers and of the
// files the program writes.
#include "core/utils/tabular_data.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// "kind:text" for every cell ("-" for an empty one), so one comparison checks both the value
// and the kind the reader chose.
inline QString describeCell(const QVariant &cell)
{
    if (!cell.isValid() || cell.isNull())
        return QStringLiteral("-");
    QString kind;
    switch (cell.metaType().id()) {
    case QMetaType::QString:
        kind = QStringLiteral("s");
        break;
    case QMetaType::LongLong:
        kind = QStringLiteral("i");
        break;
    case QMetaType::Double:
        kind = QStringLiteral("d");
        break;
    case QMetaType::Bool:
        kind = QStringLiteral("b");
        break;
    case QMetaType::QDate:
        kind = QStringLiteral("D");
        break;
    case QMetaType::QDateTime:
        kind = QStringLiteral("DT");
        break;
    case QMetaType::QTime:
        kind = QStringLiteral("T");
        break;
    default:
        kind = QString::fromLatin1(cell.typeName());
    }
    return kind + QLatin1Char(':') + TabularData::cellText(cell);
}

inline QList<QStringList> describeRows(const TabularRows &rows)
{
    QList<QStringList> out;
    for (const TabularRow &row : rows) {
        QStringList cells;
        for (const QVariant &cell : row)
            cells.append(describeCell(cell));
        out.append(cells);
    }
    return out;
}
