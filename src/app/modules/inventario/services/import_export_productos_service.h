#pragma once

#include "core/utils/tabular_data.h"
#include "core/utils/importacion_tabular.h"

#include <QFuture>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

// Field key → header text of the file, or none (the field is not imported).
using MapeoProductos = MapeoImportacion;

// What the import wizard shows of a picked file before importing it: the detected header row's
// texts, up to five rows after it and the suggested mapping (ImportacionTabular).
using FileAnalysisProductosResult = AnalisisTabular;

// What an import that ran answers ("Fila 3: Stock actual: «12,5» no es un número entero" for a row
// not imported). An import that could not run raises instead.
using ResultadoImportacionProductos = ResultadoImportacionTabular;

// One valid data row of an import file: the values its mapped, non-empty cells give.
struct FilaProductoImportada {
    // The row's number as the spreadsheet (or the CSV file's records) shows it, 1 for the first;
    // the messages name it.
    int fila = 0;
    QVariantMap valores;
};

// One row of an import file that is not imported.
struct ErrorFilaProducto {
    int fila = 0;
    // For the user: "Stock actual: «12,5» no es un número entero".
    QString mensaje;
    // For the log: the error's text.
    QString texto;
};

// An import file decoded and checked, not written yet (built off the UI thread).
struct PlanImportacionProductos {
    // The fields that have a column in the file; a stored product keeps the others.
    QStringList camposMapeados;
    QList<FilaProductoImportada> filas;
    // The rows refused while checking, in file order. Whether a row without a sale price is one
    // depends on the stored products, so that is decided when the plan is applied.
    QList<ErrorFilaProducto> erroresFilas;
    // Console lines to write on the UI thread, in order, before those of the refused rows.
    QStringList logLines;
};

// Exchanges products with spreadsheet files: analysis of a picked CSV, XLSX or XLS file (header
// row, preview, suggested mapping), the import under a confirmed mapping, the CSV and XLSX
// exports and the import template. Holds no state.
//
// Import rules: `nombre` must be mapped to a column of the file. A row whose `codigo_interno`
// matches a stored product updates it, writing only the mapped fields whose cell is not empty
// (the rest keep their stored values), so a stock count with name, code and stock is enough.
// Any other row inserts a product and must give a sale price; it takes the defaults for the
// other fields it does not give (stock 0, minimum 5, others NULL).
// Numbers are read strictly: whole numbers for the stocks ("1.000" there is an error), a point
// as the decimal separator for the prices, as the program's own exports write them ("1.125");
// a comma, a unit or a currency sign makes the row an error instead of being guessed at.
// A text longer than its field can sensibly hold (200 characters for the name and location, 100
// for the code, 2 000 for the description) makes the row an error.
// A row with an empty name, a bad number, a code that an earlier row of the file already
// carries or, for a new product, no sale price is counted in `errores`, logged and skipped;
// every other row is written in one transaction, so a failure of the database leaves the
// inventory as it was. An import needs the signed-in technician's rights to create and to edit
// in "inventario"; without them nothing is written and the refusal is raised (InputRefusal).
// A file nothing of which can be imported (empty, unreadable, the name unmapped) raises
// ArchivoRechazado; a failure of the database while writing raises AppError "Error al procesar el
// archivo: " and its Spanish sentence ("❌ Error al importar: " is logged).
//
// Threads: files are read and decoded off the UI thread; the database is read and written only
// on the UI thread; console lines are written there too.
class ImportExportProductosService {
public:
    ImportExportProductosService() = delete;

    // The eight field keys, in the order of every exchange.
    static const QStringList &campos();
    // The label of a field key in messages ("Stock actual").
    static QString etiquetaCampo(const QString &campo);

    // --- Asynchronous operations (call them on the UI thread; they never raise) ---

    // Reads and analyses the file off the UI thread, reading only the rows the header detection
    // and the preview can reach. The future carries AppError with a Spanish message when the file
    // cannot be read or holds no rows.
    static QFuture<FileAnalysisProductosResult> analizarArchivo(const QString &filePath);

    // Reads the file again and imports its rows under `mapping`. The file is decoded and its
    // rows checked on a worker; the writes run in one transaction on the UI thread. Progress: 0
    // to 100 with a text naming the stage. `context` (a UI-thread object, optional) is the one
    // that asked: when it is destroyed before the decoding ends, nothing is written and the
    // future is cancelled. A failure is what the future carries (as aplicarImportacion raises it).
    static QFuture<ResultadoImportacionProductos> importarConMapeo(const MapeoProductos &mapping,
                                                                   const QString &filePath, QObject *context = nullptr);

    // Read the products now and write the file off the UI thread into `carpeta` (the output
    // folder when empty). Answer the file's path, or nothing when there is no product; the future
    // carries a failure (logged) as AppError with the sentence to show ("No se pudo guardar el
    // archivo: …"). A failed export leaves no file behind.
    static QFuture<std::optional<QString>> exportarProductosCSV(const QString &carpeta = {});
    static QFuture<std::optional<QString>> exportarProductosXLSX(const QString &carpeta = {});

    // Writes "template_productos_quorvex.xlsx" into `carpeta` (the output folder when empty),
    // replacing an earlier one. Small: runs at once. None on failure (logged).
    static std::optional<QString> crearTemplateExcel(const QString &carpeta = {});

    // The downloads folder, or the documents folder when the platform reports none.
    static QString carpetaSalida();

    // --- The same work step by step, synchronously ---

    // Reads and analyses on the calling thread, writing the console lines.
    static FileAnalysisProductosResult analizarArchivoSync(const QString &filePath);

    // Reads the file and checks its rows (no database; any thread). `progreso` hears rows done
    // out of rows to check. A file that cannot be imported raises ArchivoRechazado, its console
    // lines written first.
    static PlanImportacionProductos prepararImportacion(const QString &filePath, const MapeoProductos &mapping,
                                                        const std::function<void(int, int)> &progreso = {});
    // Checks the rows of a table read under a mapping (ImportacionTabular::tabla).
    static PlanImportacionProductos revisarFilas(TablaImportacion tabla,
                                                 const std::function<void(int, int)> &progreso = {});
    // Writes the console lines of the plan and its rows in one transaction (database thread).
    // `progreso` hears rows written out of rows to write. Raises the refusal without the rights
    // (nothing written, no line) and the failure of the database (nothing written).
    static ResultadoImportacionProductos aplicarImportacion(const PlanImportacionProductos &plan,
                                                            const std::function<void(int, int)> &progreso = {});

    // The CSV and XLSX exports wholly on the calling thread; they raise what the futures carry.
    static std::optional<QString> exportarProductosCSVSync(const QString &carpeta = {});
    static std::optional<QString> exportarProductosXLSXSync(const QString &carpeta = {});

    // --- Rules ---

    // The product fields as the shared import pipeline takes them (ImportacionTabular, which
    // holds the rules: header row, suggested mapping, numbers): keys, labels, the headers each
    // is suggested for, bounds, and "nombre" required.
    static const DefinicionImportacion &definicion();
};
