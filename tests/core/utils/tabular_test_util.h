#pragma once

#include "core/utils/app_error.h"
#include "core/utils/tabular_data.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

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

inline QString fixture(const QString &name)
{
    return QDir(qEnvironmentVariable("QUORVEX_TEST_DATA")).filePath(QStringLiteral("readers/") + name);
}

inline QByteArray fixtureBytes(const QString &name)
{
    QFile f(fixture(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Runs `fn` and answers the AppError message it throws, or a marker when it throws nothing.
template <typename Fn> QString errorOf(Fn fn)
{
    try {
        fn();
    } catch (const AppError &e) {
        return e.message();
    }
    return QStringLiteral("<sin error>");
}
