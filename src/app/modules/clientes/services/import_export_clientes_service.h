#pragma once

#include "core/utils/tabular_data.h"
#include "core/utils/importacion_tabular.h"

#include <QFuture>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

// Field-to-column choice of an import: each customer field key to the header text chosen for
// it, or none when the file has no column for it. Keys other than the six fields are ignored.
using MapeoClientes = MapeoImportacion;

// What the analysis of a file found: its path, the texts of its header row, at most five rows
// that follow it (cells as read), and the suggested mapping of the six fields.
using FileAnalysisResult = AnalisisTabular;

// The preview table of the import dialog: the mapped fields in field order, and per preview row
// the text of each of those cells ("-" when the file has no such column there, the cell's text
// form, untrimmed, otherwise).
struct VistaPreviaClientes {
    QStringList campos;
    QList<QStringList> filas;
};

// What an import that ran answers: the counters (total = nuevos + actualizados, the customers
// written) and the rows not imported ("Fila 4: El nombre está vacío", the header row being 1).
using ResultadoImportacion = ResultadoImportacionTabular;

// The customer spreadsheet service: reads CSV, XLSX and XLS files into rows of cells, suggests
// which column feeds which customer field, imports the rows into `clientes` and exports every
// customer to CSV. Static operations, no state. Cells are read through TabularData::valueAtIndex,
// as the product import reads them.
//
// Threads: reading and analysing files touches no database and may run on any thread; importing
// and exporting use the shared connection and run on the UI thread. importarConMapeoAsync does
// both halves in the right places.
class ImportExportClientesService {
public:
    // Data rows written per step of an import (the whole import is one transaction).
    static constexpr int kFilasPorPaso = 500;
    static constexpr int kFilasVistaPrevia = ImportacionTabular::kFilasVistaPrevia;

    // The six customer fields, in the order of suggestion, mapping, preview, import and export.
    static const QStringList &camposCliente();

    // --- Reading (any thread) ---

    // --- Analysis and mapping (any thread) ---

    // Reads the rows of the chosen file that the header detection and the preview reach (no
    // more of it) and finds its header row (ImportacionTabular). Raises the reason it failed
    // (AppError; "❌ Error al analizar archivo: " is logged when the file cannot be read or
    // decoded), for the wizard to show: the reader's Spanish sentence or "El archivo está vacío o
    // no tiene datos"; none for a cancelled choice (an empty `filePath`).
    static std::optional<FileAnalysisResult> analizarConMotivo(const QString &filePath);
    // analizarConMotivo on a worker thread; the future carries what it raised. Watch it from the
    // UI thread.
    static QFuture<std::optional<FileAnalysisResult>> analizarConMotivoAsync(const QString &filePath);

    // The customer fields as the shared import pipeline takes them (ImportacionTabular): keys,
    // labels, the headers each is suggested for, bounds, and "nombre" required.
    static const DefinicionImportacion &definicion();

    // The position of the first header equal to `header` (exact, case-sensitive); none for none
    // or when no header equals it.
    static std::optional<int> indiceColumna(const QStringList &headers, const std::optional<QString> &header);

    static VistaPreviaClientes vistaPrevia(const FileAnalysisResult &analisis, const MapeoClientes &mapeo);

    // --- Import (UI thread) ---

    // Called after each step with the data rows done and the data rows in all.
    using Progreso = std::function<void(int procesadas, int total)>;

    // Imports the rows of a file already read (their header row found as the analysis finds it;
    // "El campo "Nombre" es obligatorio" when the name has no column). Needs the
    // signed-in technician's right to create customers. A row with a text longer than its field
    // takes (LargoMaximo, the bounds of the customer forms too: name and surname 200 characters,
    // phone 50, e-mail 254, address 500, notes 2 000) counts as an error and writes nothing. Each
    // data row with a name updates the customer found by its phone or its valid e-mail (among the customers as stored before the
    // row, earlier rows included) or inserts a new one; rows without a name, rows that would update
    // a customer while the technician may not edit customers, and rows whose write fails, count as
    // errores. The customers are read once; rows are written in steps of kFilasPorPaso, the
    // whole import in one transaction: a storage failure (the file busy, the disk full, the file
    // read-only) stops it at that row with nothing of it written.
    // Raises, the sentence to show as its message: InputRefusal without the right to create
    // customers; ArchivoRechazado (its console lines written) for rows that cannot be imported;
    // AppError "Error al importar: " and the failure's Spanish sentence when the import stopped
    // ("❌ Error al importar: " is logged).
    static ResultadoImportacion importarFilas(const MapeoClientes &mapeo, const TabularRows &filas,
                                              const Progreso &progreso = {});
    // Reads the file and imports its rows, all on the calling thread; raises as importarFilas.
    static ResultadoImportacion importarConMapeo(const MapeoClientes &mapeo, const QString &filePath);
    // The same without blocking the window: the file is decoded on a worker thread, the rows are
    // written on the calling (UI) thread, one step per turn of its event loop. The future reports
    // progress as the data rows done (range 0 to the number of data rows) and finishes with the
    // result, or what importarFilas raises, on the UI thread. Call from the UI thread, with its
    // event loop running.
    static QFuture<ResultadoImportacion> importarConMapeoAsync(const MapeoClientes &mapeo, const QString &filePath,
                                                               int filasPorPaso = kFilasPorPaso);

    // --- Export (UI thread) ---

    // Writes every customer, by name, to "clientes_export_<ms since 1970>.csv" in the downloads
    // folder (the documents folder when there is none) and answers the file's full path.
    // Raises AppError with the sentence to show: "No hay clientes para exportar" when there is no
    // customer (no file is written), "No se pudo guardar el archivo: <why>" when the file cannot be
    // written (nothing is left behind), "Error al exportar clientes" when reading failed
    // ("❌ Error al exportar: " is logged).
    static QString exportarClientesCSV();
    // The same into `carpeta` (created when missing) with the given time in the file name.
    static QString exportarClientesCSV(const QString &carpeta, qint64 msDesdeEpoch);
    // The downloads folder, or the documents folder when the platform has none.
    static QString carpetaExportacion();
};
