#include "modules/inventario/services/import_export_productos_service.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/app_error.h"
#include "core/utils/csv_writer.h"
#include "core/utils/file_saver.h"
#include "core/utils/file_write_error.h"
#include "core/utils/importacion_tabular.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "core/utils/xlsx_writer_lib.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "core/records/orden_montos.h"
#include "core/records/producto_formulario.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <variant>

namespace {

const QString kNombre = QStringLiteral("nombre");
const QString kDescripcion = QStringLiteral("descripcion");
const QString kCodigo = QStringLiteral("codigo_interno");
const QString kStock = QStringLiteral("stock_actual");
const QString kStockMinimo = QStringLiteral("stock_minimo");
const QString kPrecioCompra = QStringLiteral("precio_compra");
const QString kPrecioVenta = QStringLiteral("precio_venta");
const QString kUbicacion = QStringLiteral("ubicacion");
const QString kHoja = QStringLiteral("Productos");

// The import inserts and updates products, so it needs both rights on "inventario". The refusal's
// own words when one is missing.
std::optional<QString> permisoNegado()
{
    try {
        const AuthService &auth = AuthService::instance();
        auth.exigirPermiso(QStringLiteral("inventario"), AccionPermiso::Crear);
        auth.exigirPermiso(QStringLiteral("inventario"), AccionPermiso::Editar);
        return std::nullopt;
    } catch (const AppError &e) {
        return e.message();
    }
}

void exigirPermisos()
{
    if (const std::optional<QString> negado = permisoNegado())
        throw InputRefusal(*negado);
}

// Progress is reported every so many rows: often enough for a bar, rarely enough to cost nothing.
constexpr int kPasoProgreso = 250;

// The product fields of the import, with the synonyms of the suggestion (compared folded). Each
// field's own key and the headers our exports, the template and the wizard write come first, so a
// file of ours maps itself.
const DefinicionImportacion &definicionProductos()
{
    static const DefinicionImportacion d{
        QStringLiteral("inventario"),
        {
            {kNombre, QStringLiteral("Nombre"),
             {"nombre", "articulo", "artículo", "name", "producto", "item", "descripcion corta"}, true},
            {kDescripcion, QStringLiteral("Descripción"),
             {"descripcion", "descripción", "desc. tipinv", "descripcion larga", "description", "detalle",
              "observaciones", "obs"}},
            {kCodigo, QStringLiteral("Código / SKU"),
             {"codigo_interno", "código / sku", "codart", "codigo", "código", "sku", "cod", "codigo interno",
              "barcode", "codigo barra", "referencia", "ref", "nro. parte", "nro parte", "part number"}},
            {kStock, QStringLiteral("Stock actual"),
             {"stock_actual", "stock actual", "stock", "cantidad", "qty", "existencia", "existencias", "inventario",
              "unidades"}},
            {kStockMinimo, QStringLiteral("Stock mínimo"),
             {"stock_minimo", "stock mínimo", "stock minimo", "minimo", "mínimo", "stock min", "min stock"}},
            {kPrecioCompra, QStringLiteral("Precio de compra"),
             {"precio_compra", "precio compra", "precio de compra", "costo", "cost", "compra", "precio costo"}},
            {kPrecioVenta, QStringLiteral("Precio de venta"),
             {"precio_venta", "precio venta", "precio de venta", "precio", "price", "venta", "pvp", "valor"}},
            {kUbicacion, QStringLiteral("Ubicación"),
             {"ubicacion", "ubicación", "location", "deposito", "depósito", "estante", "pasillo", "sector",
              "almacen"}},
        }};
    return d;
}

// What the user reads of an error (userErrorText: SQLite's own text only in the log line its
// catcher writes with errorText).
QString mensaje(const std::exception &e)
{
    return userErrorText(e);
}

QString textoNumero(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::Double)
        return TabularData::numberText(v.toDouble());
    return v.toString();
}

// --- Writing files ---

QString carpetaDestino(const QString &carpeta)
{
    return carpeta.isEmpty() ? ImportExportProductosService::carpetaSalida() : carpeta;
}

QString rutaEn(const QString &carpeta, const QString &nombre)
{
    QString dir = carpeta;
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir + QLatin1Char('/') + nombre;
}

// Writes one sheet "Productos": QString cells as text (an empty text leaves the cell empty),
// integers and reals as numbers, null cells empty. The workbook is built in a temporary folder
// and then written through FileSaver, so a failure never leaves half a file at `ruta`.
void escribirLibro(const QString &ruta, const QList<QVariantList> &filas)
{
    const XlsxWriterLib &xl = XlsxWriterLib::get();
    QTemporaryDir tmp;
    if (!tmp.isValid())
        throw AppError(FileWriteError::deAlmacenamiento(QDir(QDir::tempPath()).filePath(QStringLiteral("x")))
                           .value_or(QStringLiteral("No se pudo crear una carpeta temporal")));
    const QString tmpPath = tmp.filePath(QStringLiteral("libro.xlsx"));
    lxw_workbook *wb = xl.workbook_new(QFile::encodeName(tmpPath).constData());
    if (!wb)
        throw AppError(QStringLiteral("No se pudo crear el libro de Excel"));
    lxw_worksheet *ws = xl.workbook_add_worksheet(wb, kHoja.toUtf8().constData());
    lxw_error err = ws ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int r = 0; r < filas.size() && err == LXW_NO_ERROR; ++r) {
        const QVariantList &fila = filas[r];
        for (int c = 0; c < fila.size() && err == LXW_NO_ERROR; ++c) {
            const QVariant &v = fila[c];
            if (v.isNull())
                continue;
            if (v.metaType().id() == QMetaType::QString) {
                const QByteArray utf8 = v.toString().toUtf8();
                if (!utf8.isEmpty())
                    err = xl.worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), nullptr);
            } else {
                err = xl.worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            }
        }
    }
    const lxw_error cierre = xl.workbook_close(wb);
    if (err == LXW_NO_ERROR)
        err = cierre;
    if (err != LXW_NO_ERROR) {
        // A full temporary disk has its one sentence; the library's text is for anything else.
        if (const std::optional<QString> almacenamiento = FileWriteError::deAlmacenamiento(tmpPath))
            throw AppError(*almacenamiento);
        throw AppError(
            QStringLiteral("No se pudo escribir el libro de Excel: %1").arg(QString::fromUtf8(xl.lxw_strerror(err))));
    }

    QFile hecho(tmpPath);
    if (!hecho.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No se pudo leer el libro temporal: %1").arg(hecho.errorString()));
    FileSaver::save(ruta, hecho.readAll());
}

// The stored values of the exported columns of one product, in the files' order: nombre,
// descripcion, codigo_interno, stock_actual, stock_minimo, precio_compra, precio_venta, ubicacion.
// Values as stored, not as a Producto: an odd stored value is exported as it is rather than
// refusing the whole export.
using ValoresProducto = std::array<QVariant, 8>;

// A text column of a product row: its text, or "" when NULL.
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// A number column for the CSV: its plain text, `siNulo` when NULL.
QString numeroCsv(const QVariant &v, const QString &siNulo)
{
    return v.isNull() ? siNulo : textoNumero(v);
}

// A number column for the workbook: a number cell, `siNulo` when NULL; a stored text that is not
// a number stays text rather than turning into 0.
QVariant numeroXlsx(const QVariant &v, const QVariant &siNulo)
{
    if (v.isNull())
        return siNulo;
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        return ok ? QVariant(d) : v;
    }
    return v.toDouble();
}

QList<QStringList> registrosCsv(const QList<ValoresProducto> &rows)
{
    QList<QStringList> out;
    out.reserve(rows.size() + 1);
    out.append(ImportExportProductosService::campos());
    for (const ValoresProducto &r : rows)
        out.append({texto(r[0]), texto(r[1]), texto(r[2]), numeroCsv(r[3], "0"), numeroCsv(r[4], "5"),
                    numeroCsv(r[5], QString()), numeroCsv(r[6], "0"), texto(r[7])});
    return out;
}

QList<QVariantList> filasXlsx(const QList<ValoresProducto> &rows)
{
    QList<QVariantList> out;
    out.reserve(rows.size() + 1);
    out.append({QStringLiteral("Nombre"), QStringLiteral("Descripción"), QStringLiteral("Código / SKU"),
                QStringLiteral("Stock actual"), QStringLiteral("Stock mínimo"), QStringLiteral("Precio compra"),
                QStringLiteral("Precio venta"), QStringLiteral("Ubicación")});
    for (const ValoresProducto &r : rows)
        // A missing purchase price stays an empty cell, so that reading the export back keeps it
        // missing instead of turning it into 0.
        out.append({texto(r[0]), texto(r[1]), texto(r[2]), numeroXlsx(r[3], qint64(0)), numeroXlsx(r[4], qint64(5)),
                    numeroXlsx(r[5], QVariant()), numeroXlsx(r[6], 0.0), texto(r[7])});
    return out;
}

QString nombreExport(const QString &extension)
{
    return QStringLiteral("productos_export_%1.%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(extension);
}

// Writes an export off the UI thread; the console line of a failure is written back on the UI
// thread, and the future carries the failure (AppError with the sentence to show).
QFuture<std::optional<QString>> exportarEnSegundoPlano(const QString &ruta, const QString &prefijoLog,
                                                       std::function<void()> escribir)
{
    struct Fallo {
        QString log;
        QString mensaje;
    };
    return QtConcurrent::run([escribir = std::move(escribir)]() -> std::optional<Fallo> {
               try {
                   escribir();
                   return std::nullopt;
               } catch (const std::exception &e) {
                   return Fallo{errorText(e), mensaje(e)};
               }
           })
        .then(QCoreApplication::instance(), [ruta, prefijoLog](const std::optional<Fallo> &fallo) {
            if (fallo) {
                Log::line(prefijoLog + fallo->log);
                throw AppError(fallo->mensaje);
            }
            return std::optional<QString>(ruta);
        });
}

// Reads the products for an export on the calling (UI) thread, in the lists' order of names;
// throws when the database cannot be read.
QList<ValoresProducto> productosParaExportar()
{
    static const QString columnas[] = {kNombre,      kDescripcion,  kCodigo,      kStock,
                                       kStockMinimo, kPrecioCompra, kPrecioVenta, kUbicacion};
    QList<ValoresProducto> productos;
    SQLiteService::leerInventarioPorNombre([&](const ResultRow &row) {
        ValoresProducto valores;
        for (size_t i = 0; i < valores.size(); ++i)
            valores[i] = row.value(row.indexOf(columnas[i]));
        productos.append(std::move(valores));
    });
    return productos;
}

// The products to export; raises AppError with the sentence to show (logged) when they cannot be
// read.
QList<ValoresProducto> leerParaExportar(const QString &prefijoLog)
{
    try {
        return productosParaExportar();
    } catch (const std::exception &e) {
        Log::line(prefijoLog + errorText(e));
        throw AppError(QStringLiteral("No se pudieron leer los productos: ") + mensaje(e));
    }
}

// Writes an export on the calling thread: the file's path, or AppError with the sentence to show
// (logged).
QString escribirExportacion(const QString &ruta, const QString &prefijoLog, const std::function<void()> &escribir)
{
    try {
        escribir();
        return ruta;
    } catch (const std::exception &e) {
        Log::line(prefijoLog + errorText(e));
        throw AppError(mensaje(e));
    }
}

// An analysis done off the UI thread: its answer or what it raised, and the console lines to
// write on the UI thread.
struct SalidaAnalisis {
    std::optional<FileAnalysisProductosResult> analisis;
    std::exception_ptr error;
    QStringList logLines;

    // Writes the lines, then answers the analysis or raises what it raised.
    FileAnalysisProductosResult entregar() const
    {
        for (const QString &l : logLines)
            Log::line(l);
        if (error)
            std::rethrow_exception(error);
        return *analisis;
    }
};

// What the worker of an import made: the plan, or why the file cannot be imported (its lines
// not written yet).
struct SalidaPlan {
    std::optional<PlanImportacionProductos> plan;
    std::exception_ptr rechazo;
};

SalidaAnalisis analizarEn(const QString &filePath)
{
    SalidaAnalisis s;
    try {
        s.analisis = ImportacionTabular::analizar(filePath, definicionProductos(), &s.logLines);
    } catch (...) {
        s.error = std::current_exception();
    }
    return s;
}

} // namespace

const QStringList &ImportExportProductosService::campos()
{
    static const QStringList c = definicionProductos().claves();
    return c;
}

QString ImportExportProductosService::etiquetaCampo(const QString &campo)
{
    const CampoImportable *c = definicionProductos().campo(campo);
    return c ? c->etiqueta : campo;
}

QString ImportExportProductosService::carpetaSalida()
{
    return ImportExportClientesService::carpetaExportacion();
}

// --- Rules ---

const DefinicionImportacion &ImportExportProductosService::definicion()
{
    return definicionProductos();
}

// --- Analysis ---

FileAnalysisProductosResult ImportExportProductosService::analizarArchivoSync(const QString &filePath)
{
    return analizarEn(filePath).entregar();
}

QFuture<FileAnalysisProductosResult> ImportExportProductosService::analizarArchivo(const QString &filePath)
{
    // What the continuation raises is what the future carries.
    return QtConcurrent::run([filePath] { return analizarEn(filePath); })
        .then(QCoreApplication::instance(), [](const SalidaAnalisis &s) { return s.entregar(); });
}

// --- Import ---

PlanImportacionProductos
ImportExportProductosService::prepararImportacion(const QString &filePath, const MapeoProductos &mapping,
                                                  const std::function<void(int, int)> &progreso)
{
    try {
        return revisarFilas(ImportacionTabular::tabla(filePath, mapping, definicionProductos()), progreso);
    } catch (const ArchivoRechazado &e) {
        e.registrar();
        throw;
    }
}

PlanImportacionProductos ImportExportProductosService::revisarFilas(TablaImportacion tabla,
                                                                    const std::function<void(int, int)> &progreso)
{
    PlanImportacionProductos plan;
    plan.logLines = std::move(tabla.logLines);
    // The sale price is needed only by rows that create a product (decided when applying).
    plan.camposMapeados = tabla.columnas.mapeados();
    TabularRows &rows = tabla.filas;
    const int h = tabla.filaEncabezado;
    const auto columna = [&](const QString &campo) { return tabla.columnas.de(campo); };

    const int datos = tabla.filasDatos();
    plan.filas.reserve(datos);
    QHash<QString, int> codigos; // code → the row that carries it
    for (int i = 1; i <= datos; ++i) {
        const TabularRow &row = std::as_const(rows)[h + i];
        const int numero = TablaImportacion::numeroDeFila(h + i);
        try {
            FilaProductoImportada fila{.fila = numero};
            const std::optional<QString> nombre = ImportacionTabular::texto(row, columna(kNombre));
            if (!nombre)
                throw AppError(QStringLiteral("El nombre está vacío"));
            fila.valores.insert(kNombre, *nombre);
            for (const QString &c : {kDescripcion, kCodigo, kUbicacion})
                if (const auto v = ImportacionTabular::texto(row, columna(c)))
                    fila.valores.insert(c, *v);
            for (auto it = fila.valores.cbegin(); it != fila.valores.cend(); ++it) {
                // The bound the product editor's field has too.
                const QString texto = it.value().toString();
                if (const std::optional<int> maximo = ImportacionTabular::excedeLargo(definicionProductos(), it.key(), texto))
                    throw AppError(etiquetaCampo(it.key()) +
                                   QStringLiteral(": el texto tiene %1 caracteres; el máximo es %2")
                                       .arg(texto.size())
                                       .arg(*maximo));
            }
            for (const QString &c : {kStock, kStockMinimo}) {
                std::optional<qint64> v;
                try {
                    v = ImportacionTabular::entero(row, columna(c));
                } catch (const AppError &e) {
                    throw AppError(etiquetaCampo(c) + QStringLiteral(": ") + e.message());
                }
                // A stock counts units on the shelf: a negative one would fall out of every
                // stock filter.
                if (v && *v < 0)
                    throw AppError(etiquetaCampo(c) +
                                   QStringLiteral(": «%1» es negativo; el stock es un número entero mayor o igual a 0")
                                       .arg(*v));
                if (v)
                    fila.valores.insert(c, *v);
            }
            for (const QString &c : {kPrecioCompra, kPrecioVenta}) {
                try {
                    // In cents, as a typed price: a spreadsheet's 12.345 (or 19.990000001) is
                    // stored as the amount every order line and receipt will show.
                    if (const auto v = ImportacionTabular::numero(row, columna(c)))
                        fila.valores.insert(c, OrdenMontos::redondear(*v));
                } catch (const AppError &e) {
                    throw AppError(etiquetaCampo(c) + QStringLiteral(": ") + e.message());
                }
            }
            // A price is an amount like any typed one: finite and within 0 … 999999999.99.
            ProductoFormulario::exigirPrecios(fila.valores);
            // The table keeps codes unique: a code that an earlier row already brings is this
            // row's error, not a failure of the whole import.
            if (fila.valores.contains(kCodigo)) {
                const QString codigo = fila.valores.value(kCodigo).toString();
                if (const auto it = codigos.constFind(codigo); it != codigos.cend())
                    throw AppError(QStringLiteral("El código «%1» ya aparece en la fila %2").arg(codigo).arg(*it));
                codigos.insert(codigo, numero);
            }
            plan.filas.append(std::move(fila));
        } catch (const std::exception &e) {
            plan.erroresFilas.append({.fila = numero, .mensaje = mensaje(e), .texto = errorText(e)});
        }
        rows[h + i] = TabularRow(); // planned: its cells go back before the next rows are
        if (progreso && (i % kPasoProgreso == 0 || i == datos))
            progreso(i, datos);
    }
    return plan;
}

ResultadoImportacionProductos
ImportExportProductosService::aplicarImportacion(const PlanImportacionProductos &plan,
                                                 const std::function<void(int, int)> &progreso)
{
    ResultadoImportacionProductos r;
    // Checked again here, where the rows are written: the user may have signed out meanwhile.
    exigirPermisos();
    for (const QString &l : plan.logLines)
        Log::line(l);

    try {
        const QHash<QString, qint64> porCodigo = SQLiteService::getIdsPorCodigoInventario();

        QList<const FilaProductoImportada *> altas;
        QList<std::pair<qint64, const FilaProductoImportada *>> cambios;
        QList<ErrorFilaProducto> rechazadasAlAplicar;
        for (const FilaProductoImportada &f : plan.filas) {
            // Checked again where the rows are written, whoever built the plan.
            try {
                ProductoFormulario::exigirPrecios(f.valores);
            } catch (const AppError &e) {
                rechazadasAlAplicar.append({.fila = f.fila, .mensaje = e.message(), .texto = errorText(e)});
                continue;
            }
            const QVariant codigo = f.valores.value(kCodigo);
            const auto it = codigo.isNull() ? porCodigo.cend() : porCodigo.constFind(codigo.toString());
            if (it != porCodigo.cend()) {
                cambios.append({*it, &f});
            } else if (!f.valores.contains(kPrecioVenta)) {
                const AppError e(QStringLiteral("Falta el precio de venta, obligatorio para un producto nuevo"));
                rechazadasAlAplicar.append({.fila = f.fila, .mensaje = e.message(), .texto = errorText(e)});
            } else {
                altas.append(&f);
            }
        }
        // Every refused row, in file order, in the log and in the answer.
        QList<ErrorFilaProducto> rechazadas;
        rechazadas.reserve(plan.erroresFilas.size() + rechazadasAlAplicar.size());
        std::merge(plan.erroresFilas.cbegin(), plan.erroresFilas.cend(), rechazadasAlAplicar.cbegin(), rechazadasAlAplicar.cend(),
                   std::back_inserter(rechazadas),
                   [](const ErrorFilaProducto &a, const ErrorFilaProducto &b) { return a.fila < b.fila; });
        for (const ErrorFilaProducto &e : rechazadas) {
            Log::line(QStringLiteral("❌ Error en fila %1: %2").arg(e.fila).arg(e.texto));
            r.detalleErrores << QStringLiteral("Fila %1: %2").arg(e.fila).arg(e.mensaje);
        }
        r.errores = int(rechazadas.size());

        const QString sello = IsoDate::now();
        const int total = int(altas.size() + cambios.size());
        int hechas = 0;
        const auto avanzar = [&] {
            ++hechas;
            if (progreso && (hechas % kPasoProgreso == 0 || hechas == total))
                progreso(hechas, total);
        };
        const QStringList columnasAlta{kNombre,      kDescripcion,  kCodigo,      kStock,
                                       kStockMinimo, kPrecioCompra, kPrecioVenta, kUbicacion};
        const QVariantMap porDefecto{{kStock, qint64(0)}, {kStockMinimo, qint64(5)}};
        QList<QVariantList> valoresAltas;
        valoresAltas.reserve(altas.size());
        for (const FilaProductoImportada *f : altas) {
            QVariantList valores;
            valores.reserve(columnasAlta.size() + 3);
            for (const QString &c : columnasAlta)
                valores.append(f->valores.value(c, porDefecto.value(c)));
            valoresAltas.append(std::move(valores));
        }
        // A stored product takes only what the file gives; the code is what matched it. Column
        // names come from the field list only, never from a file.
        QList<SQLiteService::CambioInventario> valoresCambios;
        valoresCambios.reserve(cambios.size());
        for (const auto &[id, f] : cambios) {
            SQLiteService::CambioInventario cambio{.id = id};
            for (auto it = f->valores.cbegin(); it != f->valores.cend(); ++it) {
                if (it.key() == kCodigo || !campos().contains(it.key()))
                    continue;
                cambio.columnas.append({it.key(), it.value()});
            }
            valoresCambios.append(std::move(cambio));
        }
        SQLiteService::importarInventario(columnasAlta, valoresAltas, valoresCambios, sello, avanzar);

        r.nuevos = int(altas.size());
        r.actualizados = int(cambios.size());
        r.total = r.nuevos + r.actualizados;
        return r;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al importar: ") + errorText(e));
        throw AppError(QStringLiteral("Error al procesar el archivo: ") + userErrorText(e));
    }
}

QFuture<ResultadoImportacionProductos>
ImportExportProductosService::importarConMapeo(const MapeoProductos &mapping, const QString &filePath, QObject *context)
{
    if (const std::optional<QString> negado = permisoNegado())
        return QtFuture::makeExceptionalFuture<ResultadoImportacionProductos>(
            std::make_exception_ptr(InputRefusal(*negado)));
    auto promesa = std::make_shared<QPromise<ResultadoImportacionProductos>>();
    QFuture<ResultadoImportacionProductos> futuro = promesa->future();
    promesa->start();
    promesa->setProgressRange(0, 100);
    promesa->setProgressValueAndText(1, QStringLiteral("Leyendo archivo…"));

    // Reading and checking the rows take 1 to 50 of the progress, writing them 50 to 100.
    // The continuation runs in the application object's context, which outlives it; the asker is
    // watched through a guard instead (a destroyed context would abort a debug build of Qt's
    // continuation code, and its pointer would be read on the worker's thread).
    const QPointer<QObject> solicitante(context);
    const bool conSolicitante = context != nullptr;
    // The worker hands a refused file over as a value: its lines are written on the UI thread.
    QtConcurrent::run([promesa, mapping, filePath] {
        SalidaPlan salida;
        try {
            salida.plan = revisarFilas(ImportacionTabular::tabla(filePath, mapping, definicionProductos()),
                                       [&promesa](int hechas, int total) {
                                           promesa->setProgressValueAndText(10 + 40 * hechas / std::max(total, 1),
                                                                            QStringLiteral("Revisando filas…"));
                                       });
        } catch (...) {
            salida.rechazo = std::current_exception();
        }
        return salida;
    }).then(QCoreApplication::instance(), [promesa, solicitante, conSolicitante](const SalidaPlan &salida) {
        if (conSolicitante && !solicitante) {
            promesa->future().cancel();
            promesa->finish();
            return;
        }
        promesa->setProgressValueAndText(50, QStringLiteral("Guardando productos…"));
        try {
            if (salida.rechazo) {
                // A missing right is told before the file's own refusal, as when a plan is applied.
                exigirPermisos();
                ArchivoRechazado::relanzar(salida.rechazo);
            }
            const ResultadoImportacionProductos r = aplicarImportacion(*salida.plan, [&promesa](int hechas, int total) {
                promesa->setProgressValue(50 + 50 * hechas / std::max(total, 1));
            });
            promesa->setProgressValue(100);
            promesa->addResult(r);
        } catch (...) {
            promesa->setProgressValue(100);
            promesa->setException(std::current_exception());
        }
        promesa->finish();
    });
    return futuro;
}

// --- Exports and template ---

std::optional<QString> ImportExportProductosService::exportarProductosCSVSync(const QString &carpeta)
{
    const QString prefijo = QStringLiteral("❌ Error al exportar: ");
    const QList<ValoresProducto> rows = leerParaExportar(prefijo);
    if (rows.isEmpty())
        return std::nullopt;
    const QString ruta = rutaEn(carpetaDestino(carpeta), nombreExport(QStringLiteral("csv")));
    return escribirExportacion(ruta, prefijo, [&] { CsvWriter::writeFile(ruta, registrosCsv(rows)); });
}

std::optional<QString> ImportExportProductosService::exportarProductosXLSXSync(const QString &carpeta)
{
    const QString prefijo = QStringLiteral("❌ Error al exportar Excel: ");
    const QList<ValoresProducto> rows = leerParaExportar(prefijo);
    if (rows.isEmpty())
        return std::nullopt;
    const QString ruta = rutaEn(carpetaDestino(carpeta), nombreExport(QStringLiteral("xlsx")));
    return escribirExportacion(ruta, prefijo, [&] { escribirLibro(ruta, filasXlsx(rows)); });
}

QFuture<std::optional<QString>> ImportExportProductosService::exportarProductosCSV(const QString &carpeta)
{
    const QString prefijo = QStringLiteral("❌ Error al exportar: ");
    QList<ValoresProducto> rows;
    try {
        rows = leerParaExportar(prefijo);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<std::optional<QString>>(std::current_exception());
    }
    if (rows.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<QString>());
    const QString ruta = rutaEn(carpetaDestino(carpeta), nombreExport(QStringLiteral("csv")));
    return exportarEnSegundoPlano(ruta, prefijo,
                                  [ruta, rows = std::move(rows)] { CsvWriter::writeFile(ruta, registrosCsv(rows)); });
}

QFuture<std::optional<QString>> ImportExportProductosService::exportarProductosXLSX(const QString &carpeta)
{
    const QString prefijo = QStringLiteral("❌ Error al exportar Excel: ");
    QList<ValoresProducto> rows;
    try {
        rows = leerParaExportar(prefijo);
    } catch (...) {
        return QtFuture::makeExceptionalFuture<std::optional<QString>>(std::current_exception());
    }
    if (rows.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<QString>());
    const QString ruta = rutaEn(carpetaDestino(carpeta), nombreExport(QStringLiteral("xlsx")));
    return exportarEnSegundoPlano(ruta, prefijo, [ruta, rows = std::move(rows)] { escribirLibro(ruta, filasXlsx(rows)); });
}

std::optional<QString> ImportExportProductosService::crearTemplateExcel(const QString &carpeta)
{
    const QString ruta = rutaEn(carpetaDestino(carpeta), QStringLiteral("template_productos_quorvex.xlsx"));
    QList<QVariantList> filas;
    QVariantList encabezado;
    for (const QString &c : campos())
        encabezado << c;
    filas << encabezado;
    filas << QVariantList{QStringLiteral("Cable HDMI 2m"),
                          QStringLiteral("Cable HDMI 4K 2 metros"),
                          QStringLiteral("CAB-HDMI-2M"),
                          qint64(10),
                          qint64(3),
                          5.5,
                          12.0,
                          QStringLiteral("Estante A1")};
    filas << QVariantList{QStringLiteral("Memoria RAM DDR4 8GB"),
                          QStringLiteral("Módulo RAM DDR4 2666MHz"),
                          QStringLiteral("RAM-DDR4-8G"),
                          qint64(5),
                          qint64(2),
                          28.0,
                          45.0,
                          QStringLiteral("Estante B3")};
    filas << QVariantList{QStringLiteral("Disco SSD 480GB"),
                          QStringLiteral("SSD SATA 480GB"),
                          QStringLiteral("SSD-480"),
                          qint64(3),
                          qint64(1),
                          40.0,
                          70.0,
                          QStringLiteral("Estante B1")};
    try {
        escribirLibro(ruta, filas);
        return ruta;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al crear template: ") + errorText(e));
        return std::nullopt;
    }
}
