/*
 * Reads a table file for import in two rounds. analizar reads a limited number of rows, finds the
 * header and suggests which column feeds which field; tabla reads the file again with a given
 * mapping and turns it into column indices. Both rounds find the header with
 * detectarFilaEncabezado, and columns are matched by header text. entero and numero then read
 * single cells through those indices. The first round fails with an AppError, the second with an
 * ArchivoRechazado that carries its log lines until registrar writes them.
 */
#include "core/utils/importacion_tabular.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/tabular_file_reader.h"
#include "core/utils/text_fold.h"
#include "core/records/largo_maximo.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

bool celdaConTexto(const QVariant &cell)
{
    return !cell.isNull() && !TextFold::enBlanco(TabularData::cellText(cell));
}

// A cell longer than any column the program stores is text as it stands: never parsed as a
// number (a hostile file's cell of 60 MB kept the parser busy for seconds).
bool excedeTodaColumna(const QString &texto)
{
    return texto.size() > LargoMaximo::mayor();
}

// What a sentence or the log shows of a cell: its beginning, for a long one.
QString mostrado(const QString &texto)
{
    // A text of 60 characters is shown whole; one of 61 is cut to 60 plus the ellipsis.
    constexpr qsizetype kMostrado = 60;
    return texto.size() > kMostrado ? texto.left(kMostrado) + QStringLiteral("…") : texto;
}

// A cell text that reads as a number once every "," is a "." (header detection only).
bool pareceNumero(const QString &texto)
{
    // An overlong cell counts as text in the header scoring.
    if (excedeTodaColumna(texto))
        return false;
    QString t = texto.trimmed();
    // "1,5" becomes "1.5" and counts as a number; "1.234,50" becomes "1.234.50", which does not
    // parse, and counts as text.
    t.replace(u',', u'.');
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

// The synonyms of each field, folded once per definition.
QList<QStringList> sinonimosPlegados(const DefinicionImportacion &definicion)
{
    // One list per field in the order of `campos`, so both can be walked with the same index.
    QList<QStringList> out;
    out.reserve(definicion.campos.size());
    for (const CampoImportable &c : definicion.campos) {
        QStringList s;
        s.reserve(c.sinonimos.size());
        for (const QString &x : c.sinonimos)
            s << TextFold::fold(x);
        s.removeDuplicates();
        out << s;
    }
    return out;
}

} // namespace

QStringList DefinicionImportacion::claves() const
{
    QStringList out;
    out.reserve(campos.size());
    for (const CampoImportable &c : campos)
        out << c.clave;
    return out;
}

// The pointer leads into `campos`, so it is valid only while the definition lives and its list is
// unchanged; null for an unknown key.
const CampoImportable *DefinicionImportacion::campo(const QString &clave) const
{
    for (const CampoImportable &c : campos)
        if (c.clave == clave)
            return &c;
    return nullptr;
}

const QString &ImportacionTabular::textoSinDatos()
{
    static const QString texto = QStringLiteral("El archivo está vacío o no tiene datos");
    return texto;
}

TabularRows ImportacionTabular::leer(const QString &filePath, qint64 maxFilas)
{
    return TabularFileReader::read(filePath, 0, maxFilas);
}

// Scores the first kFilasDeteccion rows and picks the fullest one that looks like a header,
// counted from 0. A title line with one filled cell drops out, and so does a row without data
// below it. When no row qualifies the answer is 0, which is also the answer for an empty table, so
// callers check for rows first.
int ImportacionTabular::detectarFilaEncabezado(const TabularRows &rows, QStringList *logLines)
{
    auto noVacias = [](const TabularRow &row) {
        int n = 0;
        for (const QVariant &cell : row)
            n += celdaConTexto(cell) ? 1 : 0;
        return n;
    };

    int mejor = -1;
    int mejorCuenta = 0;
    const int limite = int(std::min<qsizetype>(rows.size(), kFilasDeteccion));
    for (int r = 0; r < limite; ++r) {
        const TabularRow &row = rows[r];
        int cuenta = 0;
        int textos = 0;
        for (const QVariant &cell : row) {
            if (!celdaConTexto(cell))
                continue;
            ++cuenta;
            if (!pareceNumero(TabularData::cellText(cell)))
                ++textos;
        }
        // At least three filled cells, at least half of them text: with 5 filled cells, 2 texts
        // fail (2 < 2.5) and 3 pass.
        if (cuenta < 3 || double(textos) < cuenta / 2.0)
            continue;
        // The row below must have two filled cells, so the last row of the table can never be the
        // header.
        if (r + 1 >= rows.size() || noVacias(rows[r + 1]) < 2)
            continue;
        // Strictly greater, so among equally full rows the first wins; data rows as full as their
        // header do not displace it.
        if (cuenta > mejorCuenta) {
            mejor = r;
            mejorCuenta = cuenta;
        }
    }
    const int indice = mejor < 0 ? 0 : mejor;

    if (logLines) {
        QStringList muestra;
        if (indice < rows.size()) {
            for (const QVariant &cell : rows[indice]) {
                if (muestra.size() == 5)
                    break;
                if (celdaConTexto(cell))
                    muestra << mostrado(TabularData::cellText(cell));
            }
        }
        // Rows are counted from 1 in the log, from 0 in the code.
        logLines->append(QStringLiteral("📋 Header row detectada en fila %1: [%2]")
                             .arg(indice + 1)
                             .arg(muestra.join(QStringLiteral(", "))));
    }
    return indice;
}

// Keeps blank cells as entries, so a position in the list is also the column index in the row.
QStringList ImportacionTabular::textosEncabezado(const TabularRow &row)
{
    QStringList headers;
    headers.reserve(row.size());
    for (const QVariant &cell : row)
        headers.append(TabularData::cellText(cell));
    return headers;
}

// Two passes over the headers, both comparing folded text. The mapping stores the header as it
// stands in the file, because indiceColumna later looks for exactly that text.
MapeoImportacion ImportacionTabular::sugerirMapeo(const QStringList &headers, const DefinicionImportacion &definicion)
{
    MapeoImportacion mapeo;
    // Every field gets an entry, so one without a column appears as unmapped instead of missing.
    for (const CampoImportable &c : definicion.campos)
        mapeo.insert(c.clave, std::nullopt);
    const QList<QStringList> sinonimos = sinonimosPlegados(definicion);

    QStringList h;
    h.reserve(headers.size());
    for (const QString &t : headers)
        h << TextFold::fold(t.trimmed());
    QList<bool> usado(headers.size(), false);

    // An exact match first, so that "Precio venta" goes to the sale price although an earlier
    // "Precio compra" contains the synonym "precio".
    for (int i = 0; i < h.size(); ++i) {
        for (int c = 0; c < definicion.campos.size(); ++c) {
            const QString &campo = definicion.campos[c].clave;
            // A field already taken is skipped, so when two headers match it exactly the earlier
            // one keeps it.
            if (!mapeo.value(campo) && sinonimos[c].contains(h[i])) {
                mapeo[campo] = headers[i];
                usado[i] = true;
                break;
            }
        }
    }
    // Then headers that contain a synonym; a header feeds one field at most.
    for (int i = 0; i < h.size(); ++i) {
        if (usado[i])
            continue;
        // Fields are tried in definition order, so for a header that contains synonyms of several
        // free fields the first such field gets it.
        for (int c = 0; c < definicion.campos.size(); ++c) {
            const QString &campo = definicion.campos[c].clave;
            if (mapeo.value(campo))
                continue;
            const bool coincide = std::any_of(sinonimos[c].cbegin(), sinonimos[c].cend(),
                                              [&](const QString &x) { return h[i].contains(x); });
            if (coincide) {
                mapeo[campo] = headers[i];
                usado[i] = true;
                break;
            }
        }
    }
    return mapeo;
}

std::optional<int> ImportacionTabular::indiceColumna(const QStringList &headers, const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    // An exact comparison, without folding or trimming; if the same header text appears twice, the
    // first column is used.
    const qsizetype i = headers.indexOf(*header);
    if (i < 0)
        return std::nullopt;
    return int(i);
}

ColumnasImportacion ImportacionTabular::columnas(const QStringList &headers, const MapeoImportacion &mapeo,
                                                 const DefinicionImportacion &definicion)
{
    ColumnasImportacion out;
    for (const CampoImportable &c : definicion.campos) {
        // A field whose header is not in this file is left out just like an unmapped one; for a
        // required field faltaObligatorio then reports it.
        if (const std::optional<int> i = indiceColumna(headers, mapeo.value(c.clave))) {
            out.m_indices.insert(c.clave, *i);
            out.m_mapeados << c.clave;
        }
    }
    return out;
}

std::optional<QString> ImportacionTabular::faltaObligatorio(const ColumnasImportacion &columnas,
                                                           const DefinicionImportacion &definicion)
{
    // Reports only the first missing field, in definition order.
    for (const CampoImportable &c : definicion.campos)
        if (c.obligatorio && !columnas.de(c.clave))
            return QStringLiteral("El campo \"%1\" es obligatorio").arg(c.etiqueta);
    return std::nullopt;
}

AnalisisTabular ImportacionTabular::analizarFilas(const QString &filePath, const TabularRows &rows,
                                                 const DefinicionImportacion &definicion, QStringList *logLines)
{
    // Must come before the detection, whose answer of 0 would index into an empty table below.
    if (rows.isEmpty())
        throw AppError(textoSinDatos());
    const int h = detectarFilaEncabezado(rows, logLines);
    AnalisisTabular a;
    a.filePath = filePath;
    a.filaEncabezado = h;
    a.headers = textosEncabezado(rows[h]);
    // Starts right after the header; mid() gives fewer rows, or none, when the file ends earlier.
    a.previewRows = rows.mid(h + 1, kFilasVistaPrevia);
    a.suggestedMapping = sugerirMapeo(a.headers, definicion);
    return a;
}

// `registrarEncabezado` silences only the header line; a reading failure is logged whenever
// `logLines` is given.
AnalisisTabular ImportacionTabular::analizar(const QString &filePath, const DefinicionImportacion &definicion,
                                             QStringList *logLines, bool registrarEncabezado)
{
    TabularRows rows;
    try {
        rows = leer(filePath, kFilasAnalisis);
    } catch (const std::exception &e) {
        if (logLines)
            logLines->append(QStringLiteral("❌ Error al analizar archivo: ") + errorText(e));
        const auto *app = dynamic_cast<const AppError *>(&e);
        // An AppError already has a sentence for the user and keeps it; other exceptions are
        // translated. The log line above keeps the error's own text.
        throw AppError(app ? app->message() : userErrorText(e));
    }
    return analizarFilas(filePath, rows, definicion, registrarEncabezado ? logLines : nullptr);
}

void ArchivoRechazado::registrar() const
{
    for (const QString &l : m_logLines)
        Log::line(l);
}

// Writes the log lines held by a rejected file and throws the same exception on; other exceptions
// pass through without being logged here. `fallo` must hold an exception, since rethrowing a null
// pointer is undefined.
void ArchivoRechazado::relanzar(std::exception_ptr fallo)
{
    try {
        std::rethrow_exception(fallo);
    } catch (const ArchivoRechazado &e) {
        e.registrar();
        throw;
    }
}

// Reads without the row limit that analizar sets.
TablaImportacion ImportacionTabular::tabla(const QString &filePath, const MapeoImportacion &mapeo,
                                           const DefinicionImportacion &definicion, bool registrarEncabezado)
{
    TabularRows rows;
    try {
        rows = leer(filePath);
    } catch (const std::exception &e) {
        // Two texts for one failure: the first for the user, the second for the log once registrar
        // is called.
        throw ArchivoRechazado(QStringLiteral("Error al procesar el archivo: ") + userErrorText(e),
                               {QStringLiteral("❌ Error al importar: ") + errorText(e)});
    }
    return tablaDeFilas(std::move(rows), mapeo, definicion, registrarEncabezado);
}

TablaImportacion ImportacionTabular::tablaDeFilas(TabularRows rows, const MapeoImportacion &mapeo,
                                                  const DefinicionImportacion &definicion, bool registrarEncabezado)
{
    TablaImportacion t;
    if (rows.isEmpty())
        throw ArchivoRechazado(textoSinDatos(), {});
    t.filaEncabezado = detectarFilaEncabezado(rows, registrarEncabezado ? &t.logLines : nullptr);
    // The header and at least one row after it are needed: with 5 rows, a header at index 3 leaves
    // 2 and passes, one at index 4 leaves 1 and is rejected.
    if (rows.size() - t.filaEncabezado < 2)
        throw ArchivoRechazado(textoSinDatos(), t.logLines);
    // Resolved before the rows are moved into the result below.
    t.columnas = columnas(textosEncabezado(rows[t.filaEncabezado]), mapeo, definicion);
    if (const std::optional<QString> falta = faltaObligatorio(t.columnas, definicion))
        throw ArchivoRechazado(*falta, t.logLines);
    // The rows are kept whole, header and anything above it included; the data begins at
    // filaEncabezado + 1.
    t.filas = std::move(rows);
    return t;
}

// No value means the cell is empty, the field has no column, or the row is too short to reach it.
// Content that is not a whole number raises an AppError instead, so a caller can tell a blank from
// a mistake.
std::optional<qint64> ImportacionTabular::entero(const TabularRow &row, std::optional<int> columnIndex)
{
    if (!columnIndex || *columnIndex < 0 || *columnIndex >= row.size())
        return std::nullopt;
    const QVariant &cell = row[*columnIndex];
    if (cell.isNull())
        return std::nullopt;
    const auto noEntero = [](const QString &t) {
        return AppError(QStringLiteral("«%1» no es un número entero").arg(t));
    };
    switch (cell.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return cell.toLongLong();
    case QMetaType::Double: {
        const double d = cell.toDouble();
        // 3.0 is accepted as 3 and 3.5 is refused. The bound is 2^53: from there on a double can't
        // represent every whole number, so the value might already have been rounded.
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) >= 9007199254740992.0)
            throw noEntero(TabularData::numberText(d));
        return qint64(d);
    }
    case QMetaType::QString: {
        // Checked before trimming and matching, so an overlong cell is never parsed; only its
        // beginning goes into the message.
        if (excedeTodaColumna(cell.toString()))
            throw noEntero(mostrado(cell.toString()));
        const QString t = cell.toString().trimmed();
        if (t.isEmpty())
            return std::nullopt;
        static const QRegularExpression enteroRe(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        // "+12" gives 12 and "007" gives 7, while "12.0" and "1,000" do not match. A text of
        // digits too large for 64 bits matches, but the conversion fails, so it is refused too.
        const qint64 v = enteroRe.match(t).hasMatch() ? t.toLongLong(&ok) : 0;
        if (!ok)
            throw noEntero(t);
        return v;
    }
    default: {
        const QString t = TabularData::cellText(cell).trimmed();
        if (t.isEmpty())
            return std::nullopt;
        // Other cell types, such as a date or a boolean, are refused rather than converted, unless
        // their text is blank.
        throw noEntero(t);
    }
    }
}

// Follows the same contract as entero: no value for a blank or unreachable cell, an AppError for
// content that is not a number.
std::optional<double> ImportacionTabular::numero(const TabularRow &row, std::optional<int> columnIndex)
{
    if (!columnIndex || *columnIndex < 0 || *columnIndex >= row.size())
        return std::nullopt;
    const QVariant &cell = row[*columnIndex];
    if (cell.isNull())
        return std::nullopt;
    switch (cell.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return double(cell.toLongLong());
    case QMetaType::Double: {
        const double d = cell.toDouble();
        // Infinity and NaN can arrive as real doubles, so they are stopped here as well as in the
        // text branch.
        if (!std::isfinite(d))
            throw AppError(QStringLiteral("«%1» no es un número válido").arg(TabularData::cellText(cell)));
        return d;
    }
    case QMetaType::QString: {
        const auto noNumero = [](const QString &t) {
            return AppError(QStringLiteral("«%1» no es un número válido: usá el punto como separador decimal y ningún "
                                           "separador de miles (por ejemplo 1234.50)")
                                .arg(t));
        };
        if (excedeTodaColumna(cell.toString()))
            throw noNumero(mostrado(cell.toString()));
        const QString t = cell.toString().trimmed();
        if (t.isEmpty())
            return std::nullopt;
        // The point is the decimal separator, as the program's own exports write it ("1.125"
        // is one and an eighth); a comma or any other mark is refused, never guessed at.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]+)?|\\.[0-9]+)$"));
        bool ok = false;
        // "-2.50" gives -2.5 and ".5" gives 0.5; "5.", "1e3" and "1.234,50" do not match and are
        // refused.
        const double v = decimal.match(t).hasMatch() ? t.toDouble(&ok) : 0.0;
        // Digits that match the pattern but exceed the range of a double are refused here.
        if (!ok || !std::isfinite(v))
            throw noNumero(t);
        return v;
    }
    default: {
        const QString t = TabularData::cellText(cell).trimmed();
        if (t.isEmpty())
            return std::nullopt;
        throw AppError(QStringLiteral("«%1» no es un número válido").arg(t));
    }
    }
}

// Answers the limit that was exceeded, for use in a message, or nothing when the text fits. With a
// limit of 50, a text of 50 passes and one of 51 answers 50.
std::optional<int> ImportacionTabular::excedeLargo(const DefinicionImportacion &definicion, const QString &campo,
                                                   const QString &texto)
{
    const int maximo = LargoMaximo::maximo(definicion.tabla, campo);
    // A negative maximum means that no limit is applied to the field.
    if (maximo >= 0 && texto.size() > maximo)
        return maximo;
    return std::nullopt;
}
