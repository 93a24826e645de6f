#pragma once

// Reading what a model shows, for tests of models and of the pages over them.
#include <QAbstractItemModel>
#include <QStringList>

// The texts of column 0, row by row, in `rol`.
inline QStringList textosColumna(const QAbstractItemModel &m, int rol = Qt::DisplayRole)
{
    QStringList out;
    for (int i = 0; i < m.rowCount(); ++i)
        out.append(m.index(i, 0).data(rol).toString());
    return out;
}
