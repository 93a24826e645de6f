#pragma once

// The .xls helper programs of the tests. Every test program reads .xls files through the helper
// built in this tree (the program looks for it beside its own executable, which a test is not).
#include <QByteArray>
#include <QString>

// The real helper, quorvex_xls_reader, as built.
QString programaXlsReal();
// A helper that misbehaves on purpose, by a word on a line of its own in the first 64 bytes of the
// file it is given (after the workbook signature, see archivoXlsDoble): "crash"
// (dies of a segmentation fault), "hang" (never answers), "flood" (answers without end),
// "garbage" (answers outside the protocol), "memory" (takes memory until refused) and "quiet"
// (ends without a complete answer).
QString programaXlsDoble();

// The bytes of a file that passes for a workbook and tells the misbehaving helper what to do.
inline QByteArray archivoXlsDoble(const char *palabra)
{
    return QByteArray::fromHex("D0CF11E0A1B11AE1") + '\n' + palabra + '\n';
}

// The LibreOffice workbook of the reader tests with one byte changed (offset 4459, 0x50 to 0xB3,
// inside a record of the workbook stream): FreeXL 1.0.6 dies of a segmentation fault inside
// freexl_open on it, as on the crafted file that once took the whole program down.
QByteArray xlsQueRompeFreeXl();
// Whether the real helper dies on the file at `ruta` (false once FreeXL no longer crashes there).
bool lectorRealSeRompe(const QString &ruta);
