// Helper of tst_corte_de_luz: prepares a workshop, runs one operation the way the program runs
// it (under the power-cut recorder, which the test loads), and runs the program's start-up on
// what a power cut left, saying what it finds.
//
//   corte_operacion preparar <carpeta>
//   corte_operacion <operación> <carpeta>     ingreso, estado, importar_productos,
//                                             importar_clientes, backup_manual, restaurar
//   corte_operacion arranque <carpeta>
//
// <carpeta> holds "trabajo" (the working folder, with databases/), "home" (HOME, with the photo
// folders below its documents folder), "tmp" (TMPDIR), "backups" and "entrada" (the files the
// operations read). The operations tell the recorder when they report success.
// "arranque" prints one line per finding, "OK ..." or "FALLO ...", and exits with 0 only when
// nothing failed.
#include "core/database/database_error_text.h"
#include "core/database/restore_files.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "composition/arranque.h"
#include "core/utils/foto_equipo_helper.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "modules/configuracion/services/backup_file.h"
#include "modules/configuracion/services/backup_service.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/services/orden_ingreso_service.h"
#include "core/records/estado_orden.h"
#include "support/sesion_prueba.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <dlfcn.h>

namespace {

// Both texts are written by ingreso and looked up again, by exact equality, in arranque. They mark
// the order and the device of that operation, so no other data prepared here may use them.
const QString kProblema = QStringLiteral("CORTE: no enciende");
const QString kSerie = QStringLiteral("CORTE-SERIE-1");
// Rows in each import file. The import operations demand exactly this many new records before they
// report success.
constexpr int kFilas = 300;
constexpr int kFotos = 3;
// Units in stock before ingreso runs, which puts kCantidad of them on the order. arranque prints
// the stock it finds, so the test can tell whether it moved together with the order.
constexpr qint64 kStock = 10;
constexpr int kCantidad = 2;

// Only builds the path; preparar is the one that creates these folders.
QString carpeta(const QString &raiz, const char *sub)
{
    return QDir(raiz).filePath(QString::fromLatin1(sub));
}

// Tells the recorder that the operation reported success (nothing when it is not loaded).
void exito(const char *operacion)
{
    using Fn = void (*)(const char *);
    // Looked up at run time, so the program links and runs without the recorder. The name and the
    // signature in Fn must match what the recorder exports, as nothing checks them at compile
    // time.
    void *f = dlsym(RTLD_DEFAULT, "quorvex_corte_exito");
    if (f)
        reinterpret_cast<Fn>(f)(operacion);
    // Printed whether or not the recorder is loaded, and after it has been told.
    std::printf("exito %s\n", operacion);
    // Output to a pipe is buffered by the C library, so the line is pushed out at once instead of
    // waiting for the process to end.
    std::fflush(stdout);
}

// Waits for a future while an event loop runs, so work that needs this thread's events can still
// go on. An exception stored in the future comes out of result(), which lets the import operations
// catch AppError around this call.
template <typename T> T esperar(QFuture<T> future)
{
    if (!future.isFinished()) {
        QFutureWatcher<T> watcher;
        QEventLoop loop;
        // Connected before setFuture, so the finished signal cannot be sent before something
        // listens for it.
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        // The work may have ended since the first check, and then there is no need to enter the
        // loop. If it ends just after this check, the signal is still delivered inside exec and
        // quits it.
        if (!future.isFinished())
            loop.exec();
    }
    return future.result();
}

// Each run is a new process, so every operation has to log in again. The name and the password
// must be those of the account that preparar creates.
void entrar()
{
    if (!AuthService::instance().login(QStringLiteral("Jefa"), QStringLiteral("1111")))
        throw AppError(QStringLiteral("no se pudo entrar"));
}

// Makes a small one-colour picture. The seed moves the hue by 70 degrees: seeds 0, 1 and 2 give 0,
// 70 and 140, so the photos of one order differ. The remainder keeps the hue below 360, as with
// seed 6, where 420 becomes 60.
QByteArray jpeg(int semilla)
{
    QImage imagen(64, 48, QImage::Format_RGB32);
    imagen.fill(QColor::fromHsv((semilla * 70) % 360, 200, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPEG", 85);
    return bytes;
}

// Returns the first column of the first row as a number, or 0 when there is no row. A row is a map
// ordered by column name, so the query should select a single column. For ids, 0 means not found,
// since SQLite numbers its rows from 1 by default.
qint64 unaFila(const QString &sql, const QVariantList &args = {})
{
    const RowList filas = SQLiteService::database().rawQuery(sql, args);
    return filas.isEmpty() ? 0 : filas.first().first().toLongLong();
}

void escribir(const QString &ruta, const QByteArray &bytes)
{
    // Opening a file for writing does not create its folder, so that is done first.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw AppError(QStringLiteral("no se pudo escribir ") + ruta);
}

// ---- The workshop every operation starts from ----

void preparar(const QString &raiz)
{
    for (const char *sub : {"trabajo", "home", "tmp", "backups", "entrada"})
        QDir().mkpath(carpeta(raiz, sub));
    // Has to come after the folders exist and before initDB: the database is expected in
    // databases/ below the working folder, which is where arranque lists it.
    QDir::setCurrent(carpeta(raiz, "trabajo"));
    SQLiteService::initDB();
    Database &db = SQLiteService::database();
    // The account must exist before entrar can log in with it.
    SesionPrueba::tecnico(QStringLiteral("Jefa"), QStringLiteral("1111"), QStringLiteral("admin"));
    entrar();
    // What the backup holds: one customer "RESPALDO".
    const qint64 respaldo = SQLiteService::insertCliente(
        QVariantMap{{QStringLiteral("nombre"), QStringLiteral("RESPALDO")}, {QStringLiteral("apellido"), QString()}});
    Q_UNUSED(respaldo);
    const QString backup = carpeta(raiz, "entrada") + QStringLiteral("/respaldo.quorvbackup");
    // The callback stands where a user would choose the file: it answers with a fixed path. An
    // empty result means that no backup was made.
    const std::optional<QString> hecho = esperar(
        BackupService().createBackup(db, [backup](const QString &) -> std::optional<QString> { return backup; }));
    if (!hecho)
        throw AppError(QStringLiteral("no se hizo el backup de entrada"));
    // With RESPALDO gone from the live data, the name exists only inside the backup. The counts of
    // VIVO and RESPALDO then tell the two states apart: 1 and 0 before a restore, 0 and 1 after
    // it.
    db.execute(QStringLiteral("DELETE FROM clientes"));

    // The live data: a customer "VIVO" with a device and an order, a product in stock.
    const qint64 cliente = SQLiteService::insertCliente(
        QVariantMap{{QStringLiteral("nombre"), QStringLiteral("VIVO")}, {QStringLiteral("apellido"), QString()}});
    // The device needs the id of the customer, and the order below needs both ids, which fixes the
    // order of these inserts.
    const qint64 equipo = SQLiteService::insertEquipo({{QStringLiteral("cliente_id"), cliente},
                                                       {QStringLiteral("tipo"), QStringLiteral("Laptop")},
                                                       {QStringLiteral("created_at"), IsoDate::now()},
                                                       {QStringLiteral("updated_at"), IsoDate::now()}});
    Orden orden;
    orden.equipoId = equipo;
    orden.clienteId = cliente;
    orden.estado = EstadoOrden::recepcion;
    // estado and arranque find this order by this text, so it must stay the same in their queries.
    orden.problemaReportado = QStringLiteral("Pantalla rota");
    orden.fechaIngreso = QDateTime::currentDateTime();
    SQLiteService::insertOrden(orden.toMap());
    db.insert(QStringLiteral("inventario"), {{QStringLiteral("nombre"), QStringLiteral("Batería CORTE")},
                                             {QStringLiteral("codigo_interno"), QStringLiteral("CORTE-1")},
                                             {QStringLiteral("precio_venta"), 25.0},
                                             {QStringLiteral("stock_actual"), kStock},
                                             {QStringLiteral("created_at"), IsoDate::now()},
                                             {QStringLiteral("updated_at"), IsoDate::now()}});

    // The import files.
    QByteArray clientes = "nombre,apellido,telefono\n";
    // The column names must match the ones that mapeoClientes and importarProductos refer to; here
    // the code column is "codigo", not the field name "codigo_interno".
    QByteArray productos = "nombre,codigo,precio\n";
    for (int i = 1; i <= kFilas; ++i) {
        // Row 1 reads "Importado 1,CORTE,0991100001". The surname CORTE is what arranque counts as
        // imported customers.
        clientes += "Importado " + QByteArray::number(i) + ",CORTE,0991" + QByteArray::number(100000 + i) + "\n";
        // Row 1 reads "Repuesto importado 1,IMP-1,11" and row 300 ends in "IMP-300,310". Codes do
        // not repeat, and the IMP- prefix keeps them apart from CORTE-1 when arranque counts them.
        productos += "Repuesto importado " + QByteArray::number(i) + ",IMP-" + QByteArray::number(i) + "," +
                     QByteArray::number(10 + i) + "\n";
    }
    escribir(carpeta(raiz, "entrada") + QStringLiteral("/clientes.csv"), clientes);
    escribir(carpeta(raiz, "entrada") + QStringLiteral("/productos.csv"), productos);
    SQLiteService::closeDB();
}

// ---- The operations ----

void abrir(const QString &raiz)
{
    // Same order as in preparar: the folder first, as the database is found through it, then the
    // database, then the login, which needs the account stored there.
    QDir::setCurrent(carpeta(raiz, "trabajo"));
    SQLiteService::initDB();
    entrar();
}

// Saves a device, its photos, an order and one part line through a single call. Success is told
// only after that call returns; an exception skips exito and reaches main.
void ingreso(const QString &raiz)
{
    abrir(raiz);
    IngresoOrden i;
    // The ids were handed out in the process that ran preparar, so they are looked up again
    // through the fixed texts.
    i.clienteId = unaFila(QStringLiteral("SELECT id FROM clientes WHERE nombre = 'VIVO'"));
    i.tipo = QStringLiteral("Celular");
    i.marca = QStringLiteral("Marca");
    i.serie = kSerie;
    i.condicionFisica = QStringLiteral("Rayado");
    for (int f = 0; f < kFotos; ++f)
        i.fotosJpeg.append(jpeg(f));
    i.orden.problemaReportado = kProblema;
    i.orden.costoManoObra = 100;
    const qint64 producto = unaFila(QStringLiteral("SELECT id FROM inventario WHERE codigo_interno = 'CORTE-1'"));
    i.lineas.append({producto, QStringLiteral("Batería CORTE"), kCantidad, 25.0});
    OrdenIngresoService::guardarIngreso(i);
    exito("ingreso");
}

// Moves the prepared order to the "in process" state; arranque looks for it in the table as
// 'en_proceso'.
void estado(const QString &raiz)
{
    abrir(raiz);
    const qint64 orden = unaFila(QStringLiteral("SELECT id FROM ordenes WHERE problema_reportado = 'Pantalla rota'"));
    OrdenEstadoService::cambiarEstado(orden, EstadoOrden::enProceso);
    exito("estado");
}

// Gives every known field an entry, first without a column, then replaces the entries of the three
// fields the file has. Their names are the same in the file and in the program, so one list serves
// for both.
MapeoClientes mapeoClientes()
{
    MapeoClientes m;
    for (const QString &c : ImportExportClientesService::camposCliente())
        m.insert(c, std::nullopt);
    for (const char *c : {"nombre", "apellido", "telefono"})
        m.insert(QString::fromLatin1(c), QString::fromLatin1(c));
    return m;
}

// Imports the customers file and wraps an AppError with the name of the operation; other
// exceptions go on to main unchanged.
void importarClientes(const QString &raiz)
{
    abrir(raiz);
    ResultadoImportacion r;
    try {
        r = esperar(ImportExportClientesService::importarConMapeoAsync(
            mapeoClientes(), carpeta(raiz, "entrada") + QStringLiteral("/clientes.csv")));
    } catch (const AppError &e) {
        throw AppError(QStringLiteral("importación de clientes: ") + e.message());
    }
    // A count other than kFilas is an error even if the import ended normally, so the recorder is
    // never told of success for fewer rows.
    if (r.nuevos != kFilas)
        throw AppError(QStringLiteral("importación de clientes: %1 nuevos").arg(r.nuevos));
    exito("importar_clientes");
}

void importarProductos(const QString &raiz)
{
    abrir(raiz);
    MapeoProductos m;
    for (const QString &c : ImportExportProductosService::campos())
        m.insert(c, std::nullopt);
    // Field of the program on the left, column of the file on the right. Fields not named here
    // keep their empty entry.
    m.insert(QStringLiteral("nombre"), QStringLiteral("nombre"));
    m.insert(QStringLiteral("codigo_interno"), QStringLiteral("codigo"));
    m.insert(QStringLiteral("precio_venta"), QStringLiteral("precio"));
    ResultadoImportacionProductos r;
    try {
        r = esperar(ImportExportProductosService::importarConMapeo(
            m, carpeta(raiz, "entrada") + QStringLiteral("/productos.csv")));
    } catch (const AppError &e) {
        throw AppError(QStringLiteral("importación de productos: ") + e.message());
    }
    if (r.nuevos != kFilas)
        throw AppError(QStringLiteral("importación de productos: %1 nuevos").arg(r.nuevos));
    exito("importar_productos");
}

void backupManual(const QString &raiz)
{
    abrir(raiz);
    const QString destino = carpeta(raiz, "backups") + QStringLiteral("/manual.quorvbackup");
    BackupService::Options o;
    // Temporary files go to the folder that arranque inspects, so whatever a cut leaves there is
    // seen.
    o.tempFolder = carpeta(raiz, "tmp");
    const std::optional<QString> hecho = esperar(BackupService(o).createBackup(
        SQLiteService::database(), [destino](const QString &) -> std::optional<QString> { return destino; }));
    if (!hecho)
        throw AppError(QStringLiteral("backup cancelado"));
    exito("backup_manual");
}

// Puts the backup made by preparar over the live data. A false result counts as cancelled and ends
// the run without telling success.
void restaurar(const QString &raiz)
{
    abrir(raiz);
    const QString origen = carpeta(raiz, "entrada") + QStringLiteral("/respaldo.quorvbackup");
    BackupService::Options o;
    o.tempFolder = carpeta(raiz, "tmp");
    if (!esperar(BackupService(o).restoreBackup(SQLiteService::database(),
                                                [origen]() -> std::optional<QString> { return origen; }, {})))
        throw AppError(QStringLiteral("restauración cancelada"));
    exito("restaurar");
}

// ---- What a start finds ----

struct Informe {
    // Decides the exit code of arranque. Only fallo raises it; the HECHO and AVISO lines leave it
    // alone.
    int fallos = 0;
    void ok(const QString &texto) { std::printf("OK %s\n", qPrintable(texto)); }
    void fallo(const QString &texto)
    {
        ++fallos;
        std::printf("FALLO %s\n", qPrintable(texto));
    }
    void exigir(bool condicion, const QString &texto) { condicion ? ok(texto) : fallo(texto); }
};

// Hidden and system entries are included so that dot files and broken links show up too. A folder
// that does not exist gives an empty list, and so no finding.
QStringList entradas(const QString &ruta)
{
    return QDir(ruta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Opens the data as a normal start would, prints facts about the content, closes it and then looks
// for leftover files. The facts carry no verdict, because what is right depends on the operation
// and the moment of the cut.
int arranque(const QString &raiz)
{
    Informe informe;
    QDir::setCurrent(carpeta(raiz, "trabajo"));
    {
        // Lives in its own block, so it is destroyed before the folders are listed further down.
        Arranque inicio;
        // Starts with a value other than Listo, so an exception from abrir also leads into the
        // failure branch, with its own text replacing the preset reason.
        Arranque::Resultado r = Arranque::Resultado::YaAbierto;
        QString motivo = QStringLiteral("ya está abierta");
        try {
            r = inicio.abrir();
        } catch (const std::exception &e) {
            motivo = userErrorText(e);
        }
        if (r != Arranque::Resultado::Listo) {
            informe.fallo(QStringLiteral("la base de datos no abre: ") + motivo);
            // Everything below needs an open database, so nothing more is checked.
            return 1;
        }
        if (const std::optional<QString> aviso = SQLiteService::avisoInicio())
            std::printf("AVISO %s\n", qPrintable(*aviso));
        Database &db = SQLiteService::database();
        const RowList integridad = db.rawQuery(QStringLiteral("PRAGMA integrity_check"));
        // SQLite answers with one row "ok" when it finds no problem and with rows describing the
        // problems otherwise. The size is tested first, so first() is not called on an empty list.
        informe.exigir(integridad.size() == 1 && integridad.first().first().toString() == QLatin1String("ok"),
                       QStringLiteral("integridad de la base de datos"));

        // The facts each operation's check reads; printed for the test.
        auto hecho = [](const QString &nombre, qint64 valor) {
            std::printf("HECHO %s %lld\n", qPrintable(nombre), static_cast<long long>(valor));
        };
        hecho(QStringLiteral("clientes_vivo"),
              unaFila(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE nombre = 'VIVO'")));
        hecho(QStringLiteral("clientes_respaldo"),
              unaFila(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE nombre = 'RESPALDO'")));
        hecho(QStringLiteral("clientes_importados"),
              unaFila(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE apellido = 'CORTE'")));
        hecho(QStringLiteral("productos_importados"),
              unaFila(QStringLiteral("SELECT COUNT(*) FROM inventario WHERE codigo_interno LIKE 'IMP-%'")));
        hecho(QStringLiteral("estado_en_proceso"),
              unaFila(QStringLiteral("SELECT COUNT(*) FROM ordenes WHERE problema_reportado = 'Pantalla rota' AND "
                                     "estado = 'en_proceso'")));
        hecho(QStringLiteral("historial"), unaFila(QStringLiteral("SELECT COUNT(*) FROM historial_cambios")));
        // Both ids are 0 when the row is missing. The counts below then look for id 0 and give 0,
        // so an entry that was not saved needs no special case.
        const qint64 ordenIngreso =
            unaFila(QStringLiteral("SELECT id FROM ordenes WHERE problema_reportado = ?"), {kProblema});
        const qint64 equipoIngreso = unaFila(QStringLiteral("SELECT id FROM equipos WHERE numero_serie = ?"), {kSerie});
        hecho(QStringLiteral("ingreso_orden"), ordenIngreso > 0 ? 1 : 0);
        hecho(QStringLiteral("ingreso_equipo"), equipoIngreso > 0 ? 1 : 0);
        hecho(QStringLiteral("ingreso_stock"),
              unaFila(QStringLiteral("SELECT stock_actual FROM inventario WHERE codigo_interno = 'CORTE-1'")));
        hecho(QStringLiteral("ingreso_repuestos"),
              unaFila(QStringLiteral("SELECT COUNT(*) FROM repuestos_orden WHERE orden_id = ?"), {ordenIngreso}));
        hecho(QStringLiteral("ingreso_estado_fisico"),
              unaFila(QStringLiteral("SELECT COUNT(*) FROM estado_fisico WHERE equipo_id = ?"), {equipoIngreso}));
        // Counts the photos that can really be decoded, apart from the rows that name them. With
        // three rows and one unreadable file, the lines below print 3 and 2.
        int fotosSanas = 0;
        const RowList fotos =
            db.rawQuery(QStringLiteral("SELECT ruta_foto FROM fotos_equipos WHERE equipo_id = ?"), {equipoIngreso});
        for (const QVariantMap &f : fotos) {
            QImageReader lector(f.value(QStringLiteral("ruta_foto")).toString());
            if (!lector.read().isNull())
                ++fotosSanas;
        }
        hecho(QStringLiteral("ingreso_fotos"), fotos.size());
        hecho(QStringLiteral("ingreso_fotos_sanas"), fotosSanas);

        // The safety copy a restore keeps: the data from before it.
        qint64 copiaVivo = 0;
        if (const QString copia = RestoreFiles::safetyCopy(db.path()); QFileInfo::exists(copia)) {
            Database::OpenOptions soloLeer;
            // Read only, so that looking at the copy does not change it. It is opened while the
            // main database is still open.
            soloLeer.readOnly = true;
            soloLeer.singleInstance = false;
            const std::shared_ptr<Database> c = Database::open(copia, soloLeer);
            const RowList filas =
                c->rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM clientes WHERE nombre = 'VIVO'"));
            copiaVivo = filas.isEmpty() ? 0 : filas.first().value(QStringLiteral("n")).toLongLong();
            c->close();
        }
        // Prints 0 both when there is no copy and when the copy lacks the customer.
        hecho(QStringLiteral("copia_seguridad_vivo"), copiaVivo);

        // The manual backup, when there is one: whole and sound, or nothing.
        const QString manual = carpeta(raiz, "backups") + QStringLiteral("/manual.quorvbackup");
        if (QFileInfo::exists(manual)) {
            QFile archivo(manual);
            archivo.open(QIODevice::ReadOnly);
            // Content that is not valid JSON gives an empty object, so base is empty and the
            // backup counts as damaged.
            const QJsonObject top = QJsonDocument::fromJson(archivo.readAll()).object();
            const QByteArray base = QByteArray::fromBase64(top.value(QStringLiteral("database")).toString().toLatin1());
            const QString suma =
                top.value(QStringLiteral("metadata")).toObject().value(QStringLiteral("checksumMD5")).toString();
            // The decoded database must be non-empty, match the checksum stored beside it and
            // start with the text that opens every SQLite 3 file.
            const bool sano =
                !base.isEmpty() && BackupFile::checksum(base) == suma && base.startsWith("SQLite format 3");
            // Three answers are possible: 1 for a whole backup, -1 for a damaged one and 0 when
            // the file is absent.
            hecho(QStringLiteral("backup_manual"), sano ? 1 : -1);
        } else {
            hecho(QStringLiteral("backup_manual"), 0);
        }
        // Closed before the folder is listed, as files that exist only while the database is open
        // would otherwise count as leftovers.
        SQLiteService::closeDB();
    }
    // Nothing left over: the lock went with the start above.
    const QStringList base = entradas(carpeta(raiz, "trabajo") + QStringLiteral("/databases"));
    // Only the database and the safety copy of a restore may be here; any other name is printed as
    // a failure.
    for (const QString &e : base)
        informe.exigir(e == QLatin1String("quorvex.db") || e == QLatin1String("quorvex.db.pre_restore_backup"),
                       QStringLiteral("databases/") + e);
    // Nothing may remain in this folder, so each entry is a failure whatever its name.
    for (const QString &e : entradas(carpeta(raiz, "tmp")))
        informe.fallo(QStringLiteral("tmp/") + e);
    for (const QString &e : entradas(carpeta(raiz, "backups")))
        informe.exigir(e == QLatin1String("manual.quorvbackup"), QStringLiteral("backups/") + e);
    const QString fotos = FotoEquipoHelper::carpetaFotos();
    // Both ends of a photo name are tested: "equipo_7.jpg" passes, while "equipo_7.jpg.tmp" fails
    // because of its ending.
    for (const QString &e : entradas(fotos))
        informe.exigir(e == QLatin1String(".quorvex_bases") ||
                           (e.startsWith(QLatin1String("equipo_")) && e.endsWith(QLatin1String(".jpg"))),
                       QStringLiteral("equipos_fotos/") + e);
    return informe.fallos == 0 ? 0 : 1;
}

} // namespace

// Exit codes: 0 when the operation or the start went well, 1 when it failed, 2 when the arguments
// are wrong or the operation is unknown.
int main(int argc, char *argv[])
{
    // It also has to exist before esperar can run an event loop.
    QGuiApplication app(argc, argv); // pictures are decoded
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString orden = args.at(1);
    const QString raiz = args.at(2);
    try {
        if (orden == QLatin1String("preparar"))
            preparar(raiz);
        else if (orden == QLatin1String("ingreso"))
            ingreso(raiz);
        else if (orden == QLatin1String("estado"))
            estado(raiz);
        else if (orden == QLatin1String("importar_clientes"))
            importarClientes(raiz);
        else if (orden == QLatin1String("importar_productos"))
            importarProductos(raiz);
        else if (orden == QLatin1String("backup_manual"))
            backupManual(raiz);
        else if (orden == QLatin1String("restaurar"))
            restaurar(raiz);
        else if (orden == QLatin1String("arranque"))
            return arranque(raiz);
        else
            return 2;
    } catch (const std::exception &e) {
        // Exceptions thrown by an operation end here as one line of text, so the test reads the
        // reason from standard output.
        std::printf("ERROR %s\n", qPrintable(errorText(e)));
        return 1;
    }
    return 0;
}
