#pragma once

#include "core/utils/app_error.h"
#include "core/utils/tabular_data.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

// One field an import can fill from a column of a spreadsheet.
struct CampoImportable {
    QString clave;
    // How messages name it ("Stock actual").
    QString etiqueta;
    // Header texts that suggest the field, compared folded (case and accents aside). The field's
    // own key and the headers of the program's own files come first, so its files map themselves.
    QStringList sinonimos;
    // Without a column for it nothing can be imported.
    bool obligatorio = false;
};

// What one import takes: its fields, in the order of suggestion, mapping and preview, and the
// table whose text bounds (LargoMaximo) its texts keep.
struct DefinicionImportacion {
    QString tabla;
    QList<CampoImportable> campos;

    QStringList claves() const;
    const CampoImportable *campo(const QString &clave) const;
};

// Field key → the header text chosen for it, or none (the field is not imported). Keys that are
// not fields of the import are ignored.
using MapeoImportacion = QMap<QString, std::optional<QString>>;

// What the analysis of a picked file found.
struct AnalisisTabular {
    QString filePath;
    // Index of the header row among the rows read (0: the first).
    int filaEncabezado = 0;
    // The texts of the header row, one per column ("" for an empty cell).
    QStringList headers;
    // Up to kFilasVistaPrevia rows after the header row, cells as decoded.
    TabularRows previewRows;
    // One entry per field, in field order.
    MapeoImportacion suggestedMapping;
};

// What an import that ran answers (one that could not run raises instead): the rows written as new
// records and as updates of stored ones, and the data rows not imported, each with its reason.
struct ResultadoImportacionTabular {
    int nuevos = 0;
    int actualizados = 0;
    // Rows not imported; `total` does not count them.
    int errores = 0;
    // nuevos + actualizados: the records written.
    int total = 0;
    // One line per row not imported, in file order, by the spreadsheet's row number: "Fila 4: El
    // nombre está vacío".
    QStringList detalleErrores;

    // The data rows the import went through: those written and those not imported.
    int filasLeidas() const { return total + errores; }

    bool operator==(const ResultadoImportacionTabular &) const = default;
};

// The columns a mapping gives in a file's header row: each mapped field takes the first column
// whose header text equals its mapping.
class ColumnasImportacion {
public:
    std::optional<int> de(const QString &campo) const
    {
        const auto it = m_indices.constFind(campo);
        return it == m_indices.cend() ? std::nullopt : std::optional<int>(*it);
    }
    // The fields that have a column, in field order.
    const QStringList &mapeados() const { return m_mapeados; }

private:
    friend class ImportacionTabular;
    QHash<QString, int> m_indices;
    QStringList m_mapeados;
};

// Nothing of a file can be imported: it cannot be read, holds no data row, or a required field
// has no column. The message is the sentence the wizard shows; the console lines of the reading
// (the header row found, why the file could not be read) travel with it, for whoever writes the
// import's lines (registrar) before the sentence is shown.
class ArchivoRechazado : public InputRefusal {
public:
    ArchivoRechazado(QString mensaje, QStringList logLines)
        : InputRefusal(std::move(mensaje)), m_logLines(std::move(logLines))
    {
    }
    const QStringList &logLines() const { return m_logLines; }
    // Writes the console lines, in order.
    void registrar() const;
    // Rethrows `fallo`, the console lines of a refused file written first (a worker hands its
    // failure over to the UI thread so).
    [[noreturn]] static void relanzar(std::exception_ptr fallo);

private:
    QStringList m_logLines;
};

// A file's rows under a confirmed mapping, before any row is checked.
struct TablaImportacion {
    // Every row read from the file's first on; the data rows follow the header row.
    TabularRows filas;
    int filaEncabezado = 0;
    ColumnasImportacion columnas;
    // Console lines of the reading (the header row found), to write on the UI thread.
    QStringList logLines;

    int primeraFilaDatos() const { return filaEncabezado + 1; }
    int filasDatos() const { return int(filas.size()) - filaEncabezado - 1; }
    // The row's number as the spreadsheet (or the CSV file's records) shows it, 1 for the first.
    static int numeroDeFila(int indice) { return indice + 1; }
};

// The one tabular import behind the customer and the product imports, step by step: read the file
// (any thread), find its header row, suggest a field for each header (folded), make the columns of
// a confirmed mapping and read the cells of each row, bounded. Each import supplies its fields and
// its own checks of a row and write of the rows (with the right checked).
class ImportacionTabular {
public:
    ImportacionTabular() = delete;

    // Rows the header row is looked for in, and rows shown by a preview.
    static constexpr int kFilasDeteccion = 20;
    static constexpr int kFilasVistaPrevia = 5;
    // The analysis reads no further than the header detection and the preview can reach.
    static constexpr int kFilasAnalisis = kFilasDeteccion + 1 + kFilasVistaPrevia;

    static const QString &textoSinDatos();

    // --- Read (any thread) ---

    // The rows of a ".csv", ".xlsx" or ".xls" file (TabularFileReader, within TabularLimits); with
    // `maxFilas`, only that many from the top. Throws AppError with a Spanish message.
    static TabularRows leer(const QString &filePath, qint64 maxFilas = TabularLimits::kAllRows);

    // --- Header row ---

    // Index of the header row among the first kFilasDeteccion rows: the row with the most cells of
    // text (at least three, at least half of them not numbers) followed by a row with two cells or
    // more; 0 when none qualifies. With `logLines`, adds "📋 Header row detectada en fila …".
    static int detectarFilaEncabezado(const TabularRows &rows, QStringList *logLines = nullptr);
    // The header texts of a row: each cell's text form, unchanged; an empty cell gives "".
    static QStringList textosEncabezado(const TabularRow &row);

    // --- Mapping ---

    // Suggested header for each field, case and accents aside: exact matches first, then headers
    // that contain a synonym; a header is suggested for one field at most, the leftmost header wins
    // a field. Every field has an entry.
    static MapeoImportacion sugerirMapeo(const QStringList &headers, const DefinicionImportacion &definicion);
    // The position of the first header equal to `header` (exact, case-sensitive); none for none or
    // when no header equals it.
    static std::optional<int> indiceColumna(const QStringList &headers, const std::optional<QString> &header);
    static ColumnasImportacion columnas(const QStringList &headers, const MapeoImportacion &mapeo,
                                        const DefinicionImportacion &definicion);
    // "El campo "Nombre" es obligatorio" for the first required field without a column.
    static std::optional<QString> faltaObligatorio(const ColumnasImportacion &columnas,
                                                   const DefinicionImportacion &definicion);

    // --- Analysis (any thread) ---

    // The header row, preview and suggested mapping of rows read from `filePath`. Raises AppError
    // with textoSinDatos() when there is no row.
    static AnalisisTabular analizarFilas(const QString &filePath, const TabularRows &rows,
                                         const DefinicionImportacion &definicion, QStringList *logLines = nullptr);

    // Reads the rows of the file that the header detection and the preview reach (no more of it)
    // and analyses them. A file that cannot be read raises AppError with its reason, for the user
    // (userErrorText for anything but the readers' own sentences), after adding the line
    // "❌ Error al analizar archivo: " to `logLines`; the header row's line is added only with
    // `registrarEncabezado`.
    static AnalisisTabular analizar(const QString &filePath, const DefinicionImportacion &definicion,
                                    QStringList *logLines, bool registrarEncabezado = true);

    // --- Plan (any thread) ---

    // The rows of a file under a confirmed mapping: reads the file, then tablaDeFilas. A file that
    // cannot be read raises ArchivoRechazado with "Error al procesar el archivo: " and its reason,
    // and the line "❌ Error al importar: " and the reader's text.
    static TablaImportacion tabla(const QString &filePath, const MapeoImportacion &mapeo,
                                  const DefinicionImportacion &definicion, bool registrarEncabezado = true);
    // The same over rows already read. Raises ArchivoRechazado with textoSinDatos() without a data
    // row, and with faltaObligatorio's sentence when a required field has no column (the header
    // row's line among its lines).
    static TablaImportacion tablaDeFilas(TabularRows rows, const MapeoImportacion &mapeo,
                                         const DefinicionImportacion &definicion, bool registrarEncabezado = true);

    // --- Cells ---

    // The cell as trimmed text; none for no column, an empty cell or blank text.
    static std::optional<QString> texto(const TabularRow &row, std::optional<int> columna)
    {
        return TabularData::valueAtIndex(row, columna);
    }
    // A whole number: an integer cell, a real without fraction, or text of digits with an optional
    // sign. None for no column or an empty cell; throws AppError for anything else.
    static std::optional<qint64> entero(const TabularRow &row, std::optional<int> columna);
    // A number: an integer or real cell, or text of digits with an optional sign and an optional
    // decimal point. None for no column or an empty cell; throws AppError for anything else (a
    // comma, a second point, a unit or a currency sign).
    static std::optional<double> numero(const TabularRow &row, std::optional<int> columna);
    // The bound (LargoMaximo) `texto` passes in the import's table; none when it fits.
    static std::optional<int> excedeLargo(const DefinicionImportacion &definicion, const QString &campo,
                                          const QString &texto);
};
