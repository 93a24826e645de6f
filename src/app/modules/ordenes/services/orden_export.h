#pragma once

#include "core/records/orden.h"

#include <QByteArray>
#include <QString>

// The one-row table of an order that the receipt preview exports, as CSV for spreadsheet
// programs or as an XLSX workbook. Reads only the Orden it is given; writes no database row.
namespace OrdenExport {

// "sep=;", the headers and the values, ";" between fields, quoted as CsvWriter does (a line
// break in the problem stays inside its field); UTF-8 with a byte-order mark so that any
// character of a name or a problem text survives.
QByteArray csv(const Orden &orden);
// The workbook of one sheet "Recibo" (headers bold white on indigo, amounts as numbers).
QByteArray xlsx(const Orden &orden);

// "recibo_<numeroOrden>.csv" / ".xlsx".
QString nombreArchivo(const Orden &orden, const QString &extension);
// The user's downloads folder, else the temporary folder.
QString carpetaDescargas();
// Writes `bytes` as `nombre` into `carpeta` through FileSaver, replacing a file of that name;
// answers the path. Throws AppError "No se pudo guardar el archivo: …".
QString escribir(const QString &carpeta, const QString &nombre, const QByteArray &bytes);

} // namespace OrdenExport
