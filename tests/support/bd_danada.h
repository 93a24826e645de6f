#pragma once

// A database file with one page spoiled, as a failing disk leaves it: the file opens and most of
// it reads well, but one index of the orders holds garbage.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

// Overwrites the root page of an index on `ordenes` in the file at `path` (the program's own
// connection may stay open: none of the tests that use this read that index). False when the
// file has no such index or could not be written.
inline bool danarPaginaDeIndice(const QString &path)
{
    sqlite3 *h = nullptr;
    qint64 pagina = 0;
    qint64 tamano = 0;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                               "WHERE type = 'index' AND tbl_name = 'ordenes' AND sql IS NOT NULL ORDER BY name LIMIT 1",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            pagina = sqlite3_column_int64(st, 0);
            tamano = sqlite3_column_int64(st, 1);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    if (pagina <= 1 || tamano <= 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((pagina - 1) * tamano))
        return false;
    QByteArray basura(int(tamano), '\0');
    for (int i = 0; i < basura.size(); ++i)
        basura[i] = char((i * 37 + 11) & 0xFF);
    return f.write(basura) == basura.size() && f.flush();
}
