/*
 * Turns one order into a table of headings plus a single row of values, and serialises that table
 * as CSV bytes or as an XLSX workbook. Both formats start from the same tabla(), so they carry the
 * same columns and the same rounded amounts, and both rely on the texts coming before the amounts.
 * The CSV is built in memory, while the workbook passes through a temporary file that is read
 * back. Naming the file, choosing the folder and writing the bytes are separate steps that the
 * caller combines; no state is kept between calls.
 */
#include "modules/ordenes/services/orden_export.h"

#include "core/utils/app_error.h"
#include "core/utils/csv_writer.h"
#include "core/utils/file_saver.h"
#include "core/utils/file_write_error.h"
#include "core/utils/xlsx_writer_lib.h"
#include "core/records/orden_montos.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>
#include <cmath>

namespace OrdenExport {

namespace {

// The first ten columns are texts, the rest amounts.
constexpr int kColumnasTexto = 10;

// The two lists run in parallel: index i of one belongs to index i of the other. There are 13
// columns, or 16 when `extendida` is set.
struct Tabla {
    QStringList encabezados;
    QList<QVariant> valores;  // QString for texts, double for amounts
    bool extendida = false;
};

QString texto(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

QString fecha(const std::optional<QDateTime> &f)
{
    return f && f->isValid() ? f->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

Tabla tabla(const Orden &o)
{
    // In cents, as the order pages show them, also for an order stored before amounts were rounded.
    using OrdenMontos::redondear;
    // Each amount is rounded before the sum, so the fallback subtotal agrees with the figures
    // beside it: 100.004 and 50.004 give 100.00 + 50.00 = 150.00, where the raw sum would round to
    // 150.01.
    const double manoObra = redondear(o.costoManoObra);
    const double repuestos = redondear(o.costoRepuestos);
    const double subtotal = redondear(o.subtotal > 0 ? o.subtotal : manoObra + repuestos);
    Tabla t;
    // Either one brings in all three extra columns, so an order with tax but no discount shows a
    // discount of 0.
    t.extendida = o.descuento > 0 || o.impuesto > 0;
    QStringList equipo;
    // Absent or empty parts are left out before the join, so a device with only a model gets no
    // leading space.
    for (const auto &parte : {o.equipoMarca, o.equipoModelo})
        if (parte && !parte->isEmpty())
            equipo << *parte;
    t.encabezados = {QStringLiteral("Fecha"),    QStringLiteral("N° Orden"),    QStringLiteral("Cliente"),
                     QStringLiteral("Teléfono"), QStringLiteral("Email"),       QStringLiteral("Equipo"),
                     QStringLiteral("Problema"), QStringLiteral("Diagnóstico"), QStringLiteral("Estado"),
                     QStringLiteral("Fecha Estimada"), QStringLiteral("Mano de Obra"), QStringLiteral("Repuestos")};
    // Same order as the headings above. The ten texts must stay in front, because both writers
    // choose text or number by position (kColumnasTexto).
    t.valores = {fecha(o.fechaIngreso),       o.numeroOrden(),         texto(o.clienteNombre),
                 texto(o.clienteTelefono),    texto(o.clienteEmail),   equipo.join(u' '),
                 texto(o.problemaReportado),  texto(o.diagnostico),    o.estado,
                 fecha(o.fechaEstimada),      manoObra,                repuestos};
    if (t.extendida) {
        t.encabezados << QStringLiteral("Subtotal") << QStringLiteral("Descuento") << QStringLiteral("Impuesto");
        t.valores << subtotal << redondear(o.descuento) << redondear(o.impuesto);
    }
    // The total as stored, also when it is 0 or less: the export shows what the order says.
    t.encabezados << QStringLiteral("Total");
    // Total has to stay last: xlsx() recognises it by being the final column.
    t.valores << redondear(o.total);
    return t;
}

// The shortest text that reads back as the same number, with ".0" after whole numbers.
QString numeroCsv(double n)
{
    // Infinity and NaN have no decimal point either and would otherwise end up as "inf.0" or
    // "nan.0".
    if (!std::isfinite(n))
        return QString::number(n);
    // The 'f' format avoids exponents: 1500 becomes "1500" and then "1500.0", while 12.5 stays
    // "12.5".
    QString s = QString::number(n, 'f', QLocale::FloatingPointShortest);
    if (!s.contains(u'.'))
        s += QStringLiteral(".0");
    return s;
}

} // namespace

QByteArray csv(const Orden &orden)
{
    const Tabla t = tabla(orden);
    QStringList valores;
    for (int i = 0; i < t.valores.size(); ++i)
        valores << (i < kColumnasTexto ? t.valores[i].toString() : numeroCsv(t.valores[i].toDouble()));
    // The "sep=;" line is a hint for spreadsheet programs, not a record: written as it is.
    return QByteArray("\xEF\xBB\xBF") + QByteArrayLiteral("sep=;\r\n") +
           CsvWriter::encode({t.encabezados, valores}, u';');
}

// The library writes to a path, so the workbook is made in a temporary folder that is deleted when
// `tmp` goes out of scope, after the bytes have been read.
QByteArray xlsx(const Orden &orden)
{
    const XlsxWriterLib &xl = XlsxWriterLib::get();
    const Tabla t = tabla(orden);
    QTemporaryDir tmp;
    if (!tmp.isValid())
        throw AppError(FileWriteError::deAlmacenamiento(QDir(QDir::tempPath()).filePath(QStringLiteral("x")))
                           .value_or(QStringLiteral("No se pudo crear una carpeta temporal")));
    const QString ruta = tmp.filePath(QStringLiteral("recibo.xlsx"));
    lxw_workbook *wb = xl.workbook_new(QFile::encodeName(ruta).constData());
    if (!wb)
        throw AppError(QStringLiteral("Error al generar el archivo Excel"));
    lxw_worksheet *ws = xl.workbook_add_worksheet(wb, "Recibo");

    lxw_format *encabezado = xl.workbook_add_format(wb);
    xl.format_set_bold(encabezado);
    xl.format_set_font_color(encabezado, 0xFFFFFF);
    xl.format_set_bg_color(encabezado, 0x4F46E5);
    xl.format_set_align(encabezado, LXW_ALIGN_CENTER);
    lxw_format *textoFmt = xl.workbook_add_format(wb);
    xl.format_set_bg_color(textoFmt, 0xF9FAFB);
    lxw_format *montoFmt = xl.workbook_add_format(wb);
    xl.format_set_bold(montoFmt);
    xl.format_set_bg_color(montoFmt, 0xE0E7FF);
    lxw_format *extraFmt = xl.workbook_add_format(wb);
    xl.format_set_bold(extraFmt);
    xl.format_set_bg_color(extraFmt, 0xD1FAE5);

    static const double kAnchos[] = {12, 20, 22, 13, 22, 18, 20, 20, 12, 14, 13, 11};
    // A missing sheet becomes an error code instead of a throw, so the loop is skipped and the
    // workbook is still closed below.
    lxw_error err = ws ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    const int columnas = int(t.encabezados.size());
    for (int c = 0; c < columnas && err == LXW_NO_ERROR; ++c) {
        const bool esTotal = c == columnas - 1;
        // With 16 columns, 12 to 14 are the extras and 15 is Total; with 13, column 12 is Total
        // itself. kAnchos covers only columns 0 to 11, hence the fixed widths after it.
        const bool esExtra = t.extendida && c >= 12 && !esTotal;
        const double ancho = c < 12 ? kAnchos[c] : (esTotal ? 10 : 11);
        err = xl.worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), ancho, nullptr);
        if (err == LXW_NO_ERROR)
            err = xl.worksheet_write_string(ws, 0, lxw_col_t(c), t.encabezados[c].toUtf8().constData(), encabezado);
        if (err != LXW_NO_ERROR)
            break;
        if (c < kColumnasTexto)
            err = xl.worksheet_write_string(ws, 1, lxw_col_t(c), t.valores[c].toString().toUtf8().constData(),
                                            textoFmt);
        else
            err = xl.worksheet_write_number(ws, 1, lxw_col_t(c), t.valores[c].toDouble(),
                                            esExtra ? extraFmt : montoFmt);
    }
    // Closing is what writes the file and frees the workbook with its formats, so it runs after a
    // failed cell too. Its own result counts only when nothing failed earlier.
    const lxw_error cierre = xl.workbook_close(wb);
    if (err == LXW_NO_ERROR)
        err = cierre;
    if (err != LXW_NO_ERROR)
        // The library keeps no reason a user can act on; a full temporary disk has its sentence.
        throw AppError(
            FileWriteError::deAlmacenamiento(ruta).value_or(QStringLiteral("Error al generar el archivo Excel")));
    QFile hecho(ruta);
    if (!hecho.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Error al generar el archivo Excel"));
    const QByteArray bytes = hecho.readAll();
    // readAll() reports a failed read as an empty array, and a finished workbook is never empty.
    if (bytes.isEmpty())
        throw AppError(QStringLiteral("Error al generar el archivo Excel"));
    return bytes;
}

QString nombreArchivo(const Orden &orden, const QString &extension)
{
    return QStringLiteral("recibo_") + orden.numeroOrden() + u'.' + extension;
}

QString carpetaDescargas()
{
    // Qt answers an empty string when it cannot determine the location.
    const QString descargas = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return descargas.isEmpty() ? QDir::tempPath() : descargas;
}

QString escribir(const QString &carpeta, const QString &nombre, const QByteArray &bytes)
{
    const QString ruta = carpeta + u'/' + nombre;
    FileSaver::save(ruta, bytes);
    return ruta;
}

} // namespace OrdenExport
