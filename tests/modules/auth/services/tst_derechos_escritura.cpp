// Every write operation checks the signed-in user's right itself, whatever a page shows: for each
// operation, users without the right are refused and leave the database exactly as it was, and a
// user holding just that right gets it done. One real database per case.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/services/backup_automatico_service.h"
#include "modules/configuracion/services/backup_service.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/services/orden_ingreso_service.h"
#include "modules/configuracion/services/sistema_service.h"
#include "core/records/orden.h"
#include "support/documentos_prueba.h"
#include "support/archivos_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QImage>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

using Accion = AccionPermiso;

const QStringList kModulos{"ordenes", "clientes", "inventario", "reportes", "configuracion"};

// What an operation needs: the rights of one module (all of the groups, any right within a
// group), an administrator, or only somebody signed in.
struct Exige {
    // Modulo is the default and the one kind that reads the two fields below; the Admin and Sesion
    // entries leave both empty.
    enum Tipo { Modulo, Admin, Sesion } tipo = Modulo;
    QString modulo;
    // An AND of ORs: {{Crear}, {Editar}} asks for both rights, while {{Crear, Editar}} would be
    // met by either one. The refused and permitted cases are both generated from this shape.
    QList<QList<Accion>> grupos;
};

// Shorthand for the table's most frequent kind of requirement. The groups come in by value and are
// moved on into the result.
Exige modulo(const QString &m, QList<QList<Accion>> grupos)
{
    return {Exige::Modulo, m, std::move(grupos)};
}

// Who runs the operation in one case.
struct Usuario {
    // Nadie is the default, so a plain Usuario{} means that nobody signs in. entrar() turns each
    // kind into a session.
    enum Tipo { Nadie, Admin, Tecnico } tipo = Nadie;
    // Tecnico: the rights granted per module ("" for none at all).
    QHash<QString, QList<Accion>> derechos;
};

// Waits for a future while the calling thread's event loop keeps running, so that work which posts
// back to this thread can finish; a plain blocking wait would hold such work up for good. An
// exception from the work comes out here, in the caller's thread, where sinExcepcion can catch it.
template <typename T> T esperar(QFuture<T> futuro)
{
    if (!futuro.isFinished()) {
        QFutureWatcher<T> vigia;
        QEventLoop bucle;
        // Connected before setFuture, so that the finished signal cannot be missed by a future
        // that ends early.
        QObject::connect(&vigia, &QFutureWatcherBase::finished, &bucle, &QEventLoop::quit);
        vigia.setFuture(futuro);
        // The work may have ended since the first check, and then there is nothing to loop for. If
        // it ends just after this check, the watcher's notice waits in the event queue and exec()
        // returns on handling it.
        if (!futuro.isFinished())
            bucle.exec();
    }
    // QFuture<void> has no result(), so the void case needs its own branch, chosen at compile
    // time. In the other branch result() raises the work's exception as well.
    if constexpr (std::is_void_v<T>)
        futuro.waitForFinished(); // raises what the work raised
    else
        return futuro.result();
}

// Every row of every table, in a fixed order: equal texts mean an unchanged database.
QString volcado()
{
    // Needs an open database, which is why callers check isOpen() first where the operation might
    // have closed it.
    Database &db = SQLiteService::database();
    QStringList out;
    // The AUTOINCREMENT counters in sqlite_sequence are left out of the comparison. Ordering by
    // name keeps the tables in the same sequence on each call.
    const RowList tablas =
        // A virtual table (the search index's) is held by its own tables, listed here too.
        db.rawQuery("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                    "AND sql NOT LIKE 'CREATE VIRTUAL%' ORDER BY name");
    for (const QVariantMap &t : tablas) {
        const QString tabla = t.value("name").toString();
        // The heading keeps a row tied to its table and makes an empty table visible too, so a
        // table that appears or disappears also changes the text.
        out << "## " + tabla;
        // A table without rowid (the search index's) is listed in the order of its rows' texts.
        bool conRowid = true;
        // LIMIT 0 reads no rows; the query is only there to be prepared, which fails with a
        // DatabaseException when the table has no rowid column. The name rowid stays unquoted on
        // purpose of the probe: SQLite may take an unknown name in double quotes for a string and
        // accept it.
        try {
            db.rawQuery(QStringLiteral("SELECT rowid FROM \"%1\" LIMIT 0").arg(tabla));
        } catch (const DatabaseException &) {
            conRowid = false;
        }
        QStringList filas;
        for (const QVariantMap &fila :
             db.rawQuery(QStringLiteral("SELECT * FROM \"%1\"").arg(tabla) + (conRowid ? QStringLiteral(" ORDER BY rowid") : QString()))) {
            // A QVariantMap iterates in key order, so the columns come out alphabetically however
            // the table declares them. NULL is written as ∅ to tell it from an empty text: a row
            // with a = 1 and b NULL gives "a=1|b=∅".
            QStringList campos;
            for (auto it = fila.cbegin(); it != fila.cend(); ++it)
                campos << it.key() + "=" + (it.value().isNull() ? QStringLiteral("∅") : it.value().toString());
            filas << campos.join(u'|');
        }
        // Without a rowid there was no ORDER BY, and the engine's row order is not a promise.
        // Sorting the finished texts gives equal contents equal dumps.
        if (!conRowid)
            filas.sort();
        out << filas;
    }
    return out.join(u'\n');
}

// One case's world: a fresh database with a row of everything an operation may change, the
// holders the operations belong to, and the files they read.
struct Escena {
    // Declared first because members are built in order and destroyed in reverse: the workspace is
    // there before the provider is made and goes away after it.
    TestWorkspace ws;
    std::unique_ptr<ConfiguracionProvider> config = std::make_unique<ConfiguracionProvider>();
    // Ids of the rows the constructor inserts, which the operations take as their targets. They
    // are 0 until then.
    qint64 cliente = 0, equipo = 0, foto = 0, producto = 0, productoSuelto = 0, orden = 0, repuesto = 0, nota = 0, estado = 0, luis = 0;
    // Empty until hacerBackup() has run; the restore operation hands it over as the file to read.
    QString backup;

    Escena()
    {
        // The rows are written through the database layer and not through the providers under
        // test, so building the scene needs no signed-in user. The order matters: customer,
        // equipment, order and part each carry the id of a row inserted before them.
        Database &db = SQLiteService::database();
        const QString ahora = IsoDate::now();
        cliente = SQLiteService::insertCliente({{"nombre", "Marta"}, {"apellido", "Suárez"}, {"telefono", "098"}});
        equipo = SQLiteService::insertEquipo(
            {{"cliente_id", cliente}, {"tipo", "Notebook"}, {"created_at", ahora}, {"updated_at", ahora}});
        // The path names a file that is never written here, so eliminarFoto works on a photo row
        // whose picture is absent.
        foto = SQLiteService::insertFotoEquipo(
            {{"equipo_id", equipo}, {"ruta_foto", ws.filePath("no-esta.jpg")}, {"fecha_captura", ahora}});
        // The code P1 is also in productos.csv below. That file therefore holds one product that
        // exists already and one, B1, that does not, and importing it takes both the right to
        // create and the right to edit.
        producto = SQLiteService::insertProducto(
            {{"nombre", "Pantalla"}, {"codigo_interno", "P1"}, {"stock_actual", 5}, {"precio_venta", 10.0}});
        // No order uses it: a product an order uses cannot be deleted, whoever asks.
        productoSuelto = SQLiteService::insertProducto({{"nombre", "Funda"}, {"precio_venta", 3.0}});
        // Starts in "recepcion" so that the state operations, which ask for enProceso and
        // suspendido, have a real change to make.
        orden = db.insert("ordenes", {{"equipo_id", equipo},
                                      {"cliente_id", cliente},
                                      {"estado", "recepcion"},
                                      {"fecha_ingreso", ahora},
                                      {"created_at", ahora},
                                      {"updated_at", ahora}});
        repuesto = db.insert("repuestos_orden", {{"orden_id", orden},
                                                 {"inventario_id", producto},
                                                 {"cantidad", 1},
                                                 {"precio_unitario", 10.0},
                                                 {"fecha_uso", ahora}});
        nota = db.insert("notas_dashboard", {{"texto", "Llamar a Marta"}, {"created_at", ahora}, {"resuelta", 0}});
        estado = db.insert("estados_orden_custom", {{"clave", "esperando"},
                                                    {"nombre", "Esperando"},
                                                    {"color", "#123456"},
                                                    {"created_at", ahora},
                                                    {"updated_at", ahora}});
        // A plain technician who is the target of the administrator-only operations. His name and
        // PIN are used again below, to show that a technician's own PIN authorises nothing.
        luis = SesionPrueba::tecnico("Luis", "3333");
        // Gives resetPermisosTecnico a stored right to act on.
        SesionPrueba::permiso(luis, "reportes", {.ver = true});
        // One name that is not in the database, so the import has to report exactly one new
        // customer.
        escribirArchivo(ws.filePath("clientes_nuevos.csv"), "nombre\nBeto\n");
        // Same phone, 098, as the customer inserted above but another name: the import is expected
        // to recognise the customer and report one update instead of one new row.
        escribirArchivo(ws.filePath("clientes_cambios.csv"), "nombre,telefono\nMarta Cambiada,098\n");
        escribirArchivo(ws.filePath("productos.csv"), "nombre,codigo,precio\nPantalla nueva,P1,12.5\nBatería,B1,8\n");
        QImage(8, 8, QImage::Format_RGB32).save(ws.filePath("foto.png"));
    }
    ~Escena()
    {
        // AuthService is a singleton and outlives the case. Without this the next case would start
        // with somebody signed in, and its "nadie" row would not be run by nobody. A destructor
        // also runs when a failed check returns early from the test.
        AuthService::instance().logout();
    }

    QString ruta(const QString &nombre) const { return ws.filePath(nombre); }

    // A backup of the database as it is now, written by an administrator who signs out again.
    void hacerBackup()
    {
        // The QtTest macros leave the function they stand in with a bare return, so a helper that
        // uses them has to return void.
        QVERIFY(SesionPrueba::entrarComoAdmin());
        BackupService servicio({.tempFolder = ws.path()});
        backup = ruta("antes.quorvbackup");
        // createBackup asks the callback where to write and answers with the path it used, so
        // getting the same path back means the backup was made.
        QCOMPARE(esperar(servicio.createBackup(SQLiteService::database(),
                                               [this](const QString &) { return std::optional(backup); })),
                 std::optional(backup));
        AuthService::instance().logout();
        // Added after the backup, so the file and the live database differ. The dump for
        // comparison is taken later still: a refused restore that replaced the data anyway would
        // lose this customer and be noticed.
        SQLiteService::insertCliente({{"nombre", "Después del backup"}});
    }
};

// How an operation reports: true when it says it did its work. Refusals show as false or as an
// exception; either way the database must be as before.
using Ejecutar = std::function<bool(Escena &)>;

// Turns a thrown refusal into false. Any std::exception counts, not only a refusal for lack of
// rights; the permitted cases run the same function on the same kind of scene and show that it
// gets through once the right is there.
template <typename F> bool sinExcepcion(F &&f)
{
    try {
        return f();
    } catch (const std::exception &) {
        return false;
    }
}

// One line of the table that drives the main test. The fields are filled by position, so an entry
// that gives hecho but needs no preparation passes {} in between.
struct Operacion {
    // Also the key by which the test finds the entry again through buscar(), so each name must be
    // unique. The two customer imports carry a suffix for that reason.
    QString nombre;
    Exige exige;
    Ejecutar ejecutar;
    // Set up what the operation needs (run before anybody signs in).
    std::function<void(Escena &)> preparar = {};
    // Evidence that it did its work when the database cannot be read afterwards, or when the work
    // is a file; by default the database must differ from before.
    std::function<bool(Escena &)> hecho = {};
};

// Starts with every field the importer knows set to "no column", then points the requested ones at
// the column of the same name. With {"nombre"}, nombre maps to "nombre" and the rest stay at
// nullopt.
MapeoClientes mapeoClientes(std::initializer_list<QString> campos)
{
    MapeoClientes m;
    for (const QString &c : ImportExportClientesService::camposCliente())
        m.insert(c, std::nullopt);
    for (const QString &c : campos)
        m.insert(c, c);
    return m;
}

// Spelled out field by field because the headings in productos.csv differ from the field names:
// codigo_interno is read from "codigo" and precio_venta from "precio".
MapeoProductos mapeoProductos()
{
    MapeoProductos m;
    for (const QString &c : ImportExportProductosService::campos())
        m.insert(c, std::nullopt);
    m.insert("nombre", "nombre");
    m.insert("codigo_interno", "codigo");
    m.insert("precio_venta", "precio");
    return m;
}

const QList<Operacion> &operaciones()
{
    using A = Accion;
    // Built once, on the first call, and constant from then on, which keeps the pointers that
    // buscar() hands out valid for the whole run.
    static const QList<Operacion> lista{
        // --- Customers ---
        {"ClienteProvider::crearCliente", modulo("clientes", {{A::Crear}}),
         [](Escena &) { return sinExcepcion([] { return ClienteProvider().crearCliente({{"nombre", "Beto"}}) > 0; }); }},
        {"ClienteProvider::actualizarCliente", modulo("clientes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 ClienteProvider().actualizarCliente(e.cliente, {{"nombre", "Otra"}});
                 // Where a call gives back nothing to judge by, true simply follows it: the line
                 // is reached only if nothing was thrown. The test then looks for a change in the
                 // database, so a call that quietly did nothing still fails.
                 return true;
             });
         }},
        {"ClienteProvider::eliminarCliente", modulo("clientes", {{A::Eliminar}}),
         [](Escena &e) {
             // This entry's preparar empties the orders table first, so the customer has no orders
             // left when the deletion is tried. It runs before the dump is taken, so that clean-up
             // is not mistaken for the operation's own change.
             return sinExcepcion([&] {
                 ClienteProvider().eliminarCliente(e.cliente);
                 return true;
             });
         },
         [](Escena &) { SQLiteService::database().execute("DELETE FROM ordenes"); }},
        {"ImportExportClientesService::importarConMapeo (nuevos)", modulo("clientes", {{A::Crear}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 return ImportExportClientesService::importarConMapeo(mapeoClientes({"nombre"}),
                                                                e.ruta("clientes_nuevos.csv"))
                            .nuevos == 1;
             });
         }},
        {"ImportExportClientesService::importarConMapeo (actualiza)", modulo("clientes", {{A::Crear}, {A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 return ImportExportClientesService::importarConMapeo(mapeoClientes({"nombre", "telefono"}),
                                                                e.ruta("clientes_cambios.csv"))
                            .actualizados == 1;
             });
         }},
        // --- Equipment ---
        {"EquipoProvider::crearEquipo", modulo("clientes", {{A::Crear}}),
         [](Escena &e) {
             // Equipment has no module of its own in kModulos; its operations go by the rights on
             // "clientes".
             return sinExcepcion([&] { return EquipoProvider().crearEquipo(Equipo{.clienteId = e.cliente, .tipo = "Tablet"}).id.has_value(); });
         }},
        {"EquipoProvider::actualizarEquipo", modulo("clientes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 EquipoProvider().actualizarEquipo(Equipo{.id = e.equipo, .clienteId = e.cliente, .tipo = "Celular"});
                 return true;
             });
         }},
        {"EquipoProvider::eliminarEquipo", modulo("clientes", {{A::Eliminar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 EquipoProvider().eliminarEquipo(e.equipo);
                 return true;
             });
         },
         [](Escena &) { SQLiteService::database().execute("DELETE FROM ordenes"); }},
        {"EquipoProvider::agregarFoto", modulo("clientes", {{A::Editar}}),
         [](Escena &e) {
             // A photo is a change to existing equipment, so adding one takes the right to edit,
             // not the right to create.
             return sinExcepcion([&] { return EquipoProvider().agregarFoto(e.ruta("foto.png"), e.equipo).id.has_value(); });
         }},
        {"EquipoProvider::eliminarFoto", modulo("clientes", {{A::Eliminar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 EquipoProvider().eliminarFoto(e.foto);
                 return true;
             });
         }},
        // --- Inventory ---
        {"InventarioProvider::crearProducto", modulo("inventario", {{A::Crear}}),
         [](Escena &) {
             return sinExcepcion([] {
                 InventarioProvider().crearProducto(Producto{.nombre = "Batería", .precioVenta = 8});
                 return true;
             });
         }},
        {"InventarioProvider::actualizarCamposProducto", modulo("inventario", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 InventarioProvider().actualizarCamposProducto(e.producto, {{"nombre", "Otra"}, {"precio_venta", 9}});
                 return true;
             });
         }},
        {"InventarioProvider::eliminarProducto", modulo("inventario", {{A::Eliminar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 InventarioProvider().eliminarProducto(e.productoSuelto);
                 return true;
             });
         }},
        {"ImportExportProductosService::aplicarImportacion", modulo("inventario", {{A::Crear}, {A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // Reading the file and applying the result both happen inside the guarded call,
                 // so a refusal from either step counts. The two required groups yield two refused
                 // cases, one without create and one without edit.
                 ImportExportProductosService::aplicarImportacion(
                     ImportExportProductosService::prepararImportacion(e.ruta("productos.csv"), mapeoProductos()));
                 return true;
             });
         }},
        {"ImportExportProductosService::importarConMapeo", modulo("inventario", {{A::Crear}, {A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // Returns a future, unlike the customers' import. Waiting for it here matters
                 // twice: the refusal reaches sinExcepcion, and the writing is over before the
                 // database is dumped again.
                 esperar(ImportExportProductosService::importarConMapeo(mapeoProductos(), e.ruta("productos.csv")));
                 return true;
             });
         }},
        // --- Orders ---
        // The intake writes its order and that order's own parts with the right to create only.
        {"OrdenIngresoService::guardarIngreso", modulo("ordenes", {{A::Crear}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // Uses the customer and the equipment already in the scene. The two lines cover
                 // both kinds of part: one taken from the inventory by its id and one given only
                 // by name.
                 IngresoOrden ingreso{.clienteId = e.cliente, .equipoExistenteId = e.equipo};
                 ingreso.lineas = {LineaRepuestoIngreso{.productoId = e.producto, .cantidad = 1, .precioUnitario = 10.0},
                                   LineaRepuestoIngreso{.nombre = "Tornillo", .cantidad = 2, .precioUnitario = 1.5}};
                 return OrdenIngresoService::guardarIngreso(ingreso).ordenId > 0;
             });
         }},
        {"OrdenEstadoService::cambiarEstado", modulo("ordenes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 OrdenEstadoService::cambiarEstado(e.orden, EstadoOrden::enProceso);
                 return true;
             });
         }},
        {"OrdenEstadoService::guardarEdicion", modulo("ordenes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // guardarEdicion takes the values as loaded next to the values as edited. The
                 // copy starts out equal, and only the diagnosis and the state are changed. The
                 // dereference relies on the scene's order being there.
                 const OrdenEstadoService::Edicion cargada =
                     OrdenEstadoService::edicionCargada(*SQLiteService::getOrdenById(e.orden));
                 OrdenEstadoService::Edicion edicion = cargada;
                 edicion.diagnostico = QStringLiteral("Placa");
                 edicion.estado = EstadoOrden::suspendido;
                 OrdenEstadoService::guardarEdicion(e.orden, cargada, edicion, ImpuestoConfig{});
                 return true;
             });
         }},
        {"OrdenEstadoService::guardarCostos", modulo("ordenes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 OrdenEstadoService::guardarCostos(e.orden, 40.0, 0.0, ImpuestoConfig{});
                 return true;
             });
         }},
        {"OrdenEstadoService::agregarRepuesto", modulo("ordenes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] { return OrdenEstadoService::agregarRepuesto(e.orden, e.producto, 1, 10.0) > 0; });
         }},
        {"OrdenEstadoService::agregarRepuestoManual", modulo("ordenes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion(
                 [&] { return OrdenEstadoService::agregarRepuestoManual(e.orden, "Tornillo", 2, 1.5) > 0; });
         }},
        {"OrdenEstadoService::quitarRepuesto", modulo("ordenes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // Takes the id of the part's row, not that of the order.
                 OrdenEstadoService::quitarRepuesto(e.repuesto);
                 return true;
             });
         }},
        {"DashboardProvider::crearCasoTecnico", modulo("ordenes", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 DashboardProvider().crearCasoTecnico(
                     CasoTecnico{.tituloTecnico = "No enciende", .solucion = "Fuente", .ordenIdOrigen = e.orden});
                 return true;
             });
         }},
        // --- Settings ---
        {"ConfiguracionProvider::createTipoEquipo", modulo("configuracion", {{A::Crear}}),
         [](Escena &e) {
             return sinExcepcion([&] { return e.config->createTipoEquipo({.nombre = "Consola"}).id.has_value(); });
         }},
        {"ConfiguracionProvider::updateTipoEquipo", modulo("configuracion", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // The scene inserts no equipment type, so id 1 has to be a row that a new
                 // database already contains. The payment method with id 1 further down relies on
                 // the same.
                 e.config->updateTipoEquipo({.id = 1, .nombre = "Portátil"});
                 return true;
             });
         }},
        {"ConfiguracionProvider::deleteTipoEquipo", modulo("configuracion", {{A::Eliminar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 e.config->deleteTipoEquipo(1);
                 return true;
             });
         }},
        {"ConfiguracionProvider::createMetodoPago", modulo("configuracion", {{A::Crear}}),
         [](Escena &e) {
             return sinExcepcion([&] { return e.config->createMetodoPago({.nombre = "Cripto"}).id.has_value(); });
         }},
        {"ConfiguracionProvider::updateMetodoPago", modulo("configuracion", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 e.config->updateMetodoPago({.id = 1, .nombre = "Efectivo $"});
                 return true;
             });
         }},
        {"ConfiguracionProvider::deleteMetodoPago", modulo("configuracion", {{A::Eliminar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 e.config->deleteMetodoPago(1);
                 return true;
             });
         }},
        {"ConfiguracionProvider::createEstadoCustom", modulo("configuracion", {{A::Crear}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 return e.config->createEstadoCustom({.clave = "repuesto", .nombre = "Repuesto", .color = "#000000"})
                     .id.has_value();
             });
         }},
        {"ConfiguracionProvider::updateEstadoCustom", modulo("configuracion", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // The key stays "esperando"; only the name and the colour change.
                 e.config->updateEstadoCustom(
                     {.id = e.estado, .clave = "esperando", .nombre = "En espera", .color = "#654321"});
                 return true;
             });
         }},
        {"ConfiguracionProvider::deleteEstadoCustom", modulo("configuracion", {{A::Eliminar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 e.config->deleteEstadoCustom(e.estado);
                 return true;
             });
         }},
        {"ConfiguracionProvider::saveTallerConfig", modulo("configuracion", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // Loads the whole configuration and changes a single field, so the rest is saved
                 // back with the values it had.
                 TallerConfig t = e.config->getTallerConfig();
                 t.nombreComercial = QStringLiteral("Taller Nuevo");
                 e.config->saveTallerConfig(t);
                 return true;
             });
         }},
        {"ConfiguracionProvider::updateTallerFields", modulo("configuracion", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 e.config->updateTallerFields({{"nombre_comercial", "Taller Nuevo"}});
                 return true;
             });
         }},
        {"BackupAutomaticoService::guardar", modulo("configuracion", {{A::Editar}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // The interval of 3600000 ms is one hour, far longer than a case lasts. The
                 // scheduler is declared before the service that receives its address, so it
                 // outlives that service.
                 BackupSchedulerService s({.intervalMs = 3600000, .defaultFolder = e.ruta("auto")});
                 BackupAutomaticoService(&s).guardar({.habilitado = false});
                 return true;
             });
         }},
        {"BackupService::createBackup",
         modulo("configuracion", {{A::Ver}}),
         [](Escena &e) {
             return sinExcepcion([&] {
                 // A backup writes a file and leaves the database alone, so the proof is the
                 // file's existence. The right to see is enough for it. The callback refers to the
                 // local destino, which holds because esperar finishes before the function
                 // returns.
                 BackupService s({.tempFolder = e.ws.path()});
                 const QString destino = e.ruta("manual.quorvbackup");
                 return esperar(s.createBackup(SQLiteService::database(), [&](const QString &) {
                            return std::optional(destino);
                        })) == std::optional(destino);
             });
         },
         {},
         [](Escena &e) { return QFileInfo::exists(e.ruta("manual.quorvbackup")); }},
        // --- Administrators only ---
        {"ConfiguracionProvider::updatePermisosTecnico",
         {Exige::Admin, {}, {}},
         [](Escena &e) {
             return sinExcepcion([&] {
                 e.config->updatePermisosTecnico(
                     e.luis,
                     {Permiso{.tecnicoId = e.luis, .modulo = "ordenes", .puedeVer = true, .puedeEditar = true}});
                 return true;
             });
         }},
        {"ConfiguracionProvider::resetPermisosTecnico",
         {Exige::Admin, {}, {}},
         [](Escena &e) {
             return sinExcepcion([&] {
                 e.config->resetPermisosTecnico(e.luis);
                 return true;
             });
         }},
        {"AuthService::crearTecnico",
         {Exige::Admin, {}, {}},
         [](Escena &) {
             // Even the role of the new account is an administrator's here, so a technician who
             // got through would be handing out full access.
             return sinExcepcion([] { return AuthService::instance().crearTecnico("Nuevo", "4444", "admin") > 0; });
         }},
        {"AuthService::actualizarTecnico",
         {Exige::Admin, {}, {}},
         [](Escena &e) {
             return sinExcepcion([&] {
                 AuthService::instance().actualizarTecnico(e.luis,
                                                           {.nombre = "Luis", .rol = "admin", .pinNuevo = "9999"});
                 return true;
             });
         }},
        {"AuthService::eliminarTecnico",
         {Exige::Admin, {}, {}},
         [](Escena &e) {
             return sinExcepcion([&] {
                 AuthService::instance().eliminarTecnico(e.luis);
                 return true;
             });
         }},
        {"BackupService::restoreBackup",
         {Exige::Admin, {}, {}},
         [](Escena &e) {
             // hacerBackup() has put the file in place before anybody signs in. A restore that
             // worked leaves the database closed, so it can't be dumped afterwards and the closed
             // state itself is the proof.
             return sinExcepcion([&] {
                 BackupService s({.tempFolder = e.ws.path()});
                 return esperar(s.restoreBackup(
                     SQLiteService::database(), [&] { return std::optional(e.backup); }, [] {}));
             });
         },
         [](Escena &e) { e.hacerBackup(); },
         [](Escena &) { return !SQLiteService::database().isOpen(); }},
        {"SistemaService::resetearFabrica",
         {Exige::Admin, {}, {}},
         [](Escena &) {
             return sinExcepcion([] {
                 // salir gets an empty function, so that the test run is not ended through it.
                 // Afterwards the proof is that the service is no longer initialised and the
                 // database file is gone.
                 SistemaService sistema({.salir = [](int) {}});
                 esperar(sistema.resetearFabrica());
                 return true;
             });
         },
         {},
         [](Escena &e) { return !SQLiteService::isInitialized() && !QFileInfo::exists(e.ws.databaseFile()); }},
        // --- Every signed-in technician ---
        {"DashboardProvider::crearNota",
         {Exige::Sesion, {}, {}},
         [](Escena &) {
             return sinExcepcion([] {
                 DashboardProvider().crearNota("Pedir repuestos");
                 return true;
             });
         }},
        {"DashboardProvider::editarNota",
         {Exige::Sesion, {}, {}},
         [](Escena &e) {
             return sinExcepcion([&] {
                 DashboardProvider().editarNota(e.nota, "Llamar a Marta hoy");
                 return true;
             });
         }},
        {"DashboardProvider::eliminarNota",
         {Exige::Sesion, {}, {}},
         [](Escena &e) {
             return sinExcepcion([&] {
                 DashboardProvider().eliminarNota(e.nota);
                 return true;
             });
         }},
        {"DashboardProvider::toggleNotaResuelta",
         {Exige::Sesion, {}, {}},
         [](Escena &e) {
             DashboardProvider d;
             // The provider loads its notes before the toggle. This stands outside sinExcepcion,
             // so a failure to load breaks the case instead of passing for a refusal.
             d.cargarNotas();
             return sinExcepcion([&] {
                 d.toggleNotaResuelta(e.nota);
                 return true;
             });
         }},
    };
    return lista;
}

// The data rows carry an operation's name, not the entry itself, and this finds the entry again.
// An unknown name gives nullptr, which the test checks before going on.
const Operacion *buscar(const QString &nombre)
{
    for (const Operacion &o : operaciones())
        if (o.nombre == nombre)
            return &o;
    return nullptr;
}

// Every right on every module.
QHash<QString, QList<Accion>> todo()
{
    QHash<QString, QList<Accion>> d;
    for (const QString &m : kModulos)
        d.insert(m, {Accion::Ver, Accion::Crear, Accion::Editar, Accion::Eliminar});
    return d;
}

// Words for the case labels only. The switch has no default; a value outside the four falls
// through to an empty text.
QString nombreAccion(Accion a)
{
    switch (a) {
    case Accion::Ver:
        return "ver";
    case Accion::Crear:
        return "crear";
    case Accion::Editar:
        return "editar";
    case Accion::Eliminar:
        return "eliminar";
    }
    return {};
}

// Signs in the case's user, creating the technician first if there is one. It writes to the
// database, so the dump for comparison has to be taken after it.
void entrar(const Usuario &u)
{
    // Nothing to do, since the previous scene signed out when it was destroyed.
    if (u.tipo == Usuario::Nadie)
        return;
    if (u.tipo == Usuario::Admin) {
        QVERIFY(SesionPrueba::entrarComoAdmin());
        return;
    }
    // Hashed once and shared by all the cases; it belongs to the "2222" used for the login below.
    static const QString pin = AuthService::hashPinSalted("2222");
    QVariantMap fila = Tecnico{.nombre = "Ana", .pinHash = pin, .rol = "tecnico"}.toMap();
    // Must agree with the PIN: "2222" has four digits.
    fila.insert("pin_length", 4);
    // Goes straight to the table, because AuthService::crearTecnico is itself one of the
    // operations that require an administrator.
    const qint64 ana = SQLiteService::insertTecnico(fila);
    // The rights are stored before the login, so the session has them even if they are read only
    // at sign-in.
    for (auto it = u.derechos.cbegin(); it != u.derechos.cend(); ++it)
        SesionPrueba::permiso(ana, it.key(),
                              {.ver = it->contains(Accion::Ver),
                               .crear = it->contains(Accion::Crear),
                               .editar = it->contains(Accion::Editar),
                               .eliminar = it->contains(Accion::Eliminar)});
    QVERIFY(AuthService::instance().login("Ana", "2222"));
}

} // namespace

// Lets a Usuario travel in a QtTest data column. It has to stand outside the unnamed namespace and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Usuario)

class TstDerechosEscritura : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The photo writes go below a documents folder of the test's own, never the user's.
    void initTestCase() { documentosDePrueba(); }

    // Derives the cases from the table, so a new operation needs only its entry there. One that
    // requires {{Crear}, {Editar}} gives five rows: nadie, sin crear, sin editar, con crear y
    // editar, and administrador.
    void cadaEscrituraExigeSuDerecho_data()
    {
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<Usuario>("usuario");
        QTest::addColumn<bool>("permitido");
        for (const Operacion &op : operaciones()) {
            const QString &n = op.nombre;
            QTest::addRow("%s / nadie", qPrintable(n)) << n << Usuario{} << false;
            switch (op.exige.tipo) {
            case Exige::Sesion:
                // The weakest possible technician is enough: being signed in is the whole
                // requirement.
                QTest::addRow("%s / técnico sin derechos", qPrintable(n)) << n << Usuario{Usuario::Tecnico, {}} << true;
                break;
            case Exige::Admin:
                // All the rights together do not make an administrator; it is the role that is
                // asked for.
                QTest::addRow("%s / técnico con todos los derechos", qPrintable(n))
                    << n << Usuario{Usuario::Tecnico, todo()} << false;
                QTest::addRow("%s / administrador", qPrintable(n)) << n << Usuario{Usuario::Admin, {}} << true;
                break;
            case Exige::Modulo: {
                const QString &m = op.exige.modulo;
                // Refused: every other right everywhere, but none of one group here.
                for (const QList<Accion> &grupo : op.exige.grupos) {
                    // A fresh copy for each group, so that exactly one group is missing at a time.
                    // The same right stays granted on the other modules, which exposes an
                    // operation that checks the wrong module.
                    QHash<QString, QList<Accion>> casi = todo();
                    QStringList faltan;
                    for (Accion a : grupo) {
                        casi[m].removeAll(a);
                        faltan << nombreAccion(a);
                    }
                    QTest::addRow("%s / sin %s", qPrintable(n), qPrintable(faltan.join(" ni ")))
                        << n << Usuario{Usuario::Tecnico, casi} << false;
                }
                // Done: just what it needs on its own module (any one right of each group).
                QList<QList<Accion>> variantes{{}};
                // Builds every way to pick one right from each group, starting from a single empty
                // choice; starting from none would leave nothing to extend. {{Crear}, {Editar}}
                // grows from [] to [Crear] to [Crear, Editar], one case; {{Crear, Editar}} would
                // give two.
                for (const QList<Accion> &grupo : op.exige.grupos) {
                    QList<QList<Accion>> siguientes;
                    for (const QList<Accion> &v : variantes)
                        for (Accion a : grupo)
                            siguientes.append(v + QList<Accion>{a});
                    variantes = siguientes;
                }
                for (const QList<Accion> &v : variantes) {
                    QStringList con;
                    for (Accion a : v)
                        con << nombreAccion(a);
                    // The user holds these rights and no others, not even the one to see, so an
                    // operation that asks for more than the table says fails here.
                    QTest::addRow("%s / con %s", qPrintable(n), qPrintable(con.join(" y ")))
                        << n << Usuario{Usuario::Tecnico, {{m, v}}} << true;
                }
                QTest::addRow("%s / administrador", qPrintable(n)) << n << Usuario{Usuario::Admin, {}} << true;
                break;
            }
            }
        }
    }

    void cadaEscrituraExigeSuDerecho()
    {
        QFETCH(QString, operacion);
        QFETCH(Usuario, usuario);
        QFETCH(bool, permitido);
        const Operacion *op = buscar(operacion);
        QVERIFY(op);

        // Each row gets a new scene, so no case sees what another one wrote.
        Escena escena;
        if (op->preparar)
            op->preparar(escena);
        entrar(usuario);
        // Taken after the preparation and the sign-in, since both may write. From here on, any
        // difference comes from the operation itself.
        const QString antes = volcado();

        const bool respuesta = op->ejecutar(escena);

        if (!permitido) {
            // Reporting success is a failure in its own right, even when nothing was written.
            QVERIFY2(!respuesta, "una escritura sin su derecho informó éxito");
            // Checked before the dump, which needs an open database: a restore or a factory reset
            // that went ahead would have closed it.
            QVERIFY(SQLiteService::isInitialized() && SQLiteService::database().isOpen());
            QCOMPARE(volcado(), antes);
            // Covers effects that a dump cannot show, such as a backup file written in spite of
            // the refusal.
            if (op->hecho)
                QVERIFY(!op->hecho(escena));
            return;
        }
        QVERIFY(respuesta);
        // An operation with its own proof is not compared by dump, because the database may be
        // closed or, for a backup, rightly unchanged. For the others a missing difference means
        // that success was reported without a write.
        if (op->hecho)
            QVERIFY(op->hecho(escena));
        else
            QVERIFY2(volcado() != antes, "la escritura no cambió nada");
    }

    // The login page's "Agregar Técnico" stays possible without anybody signed in: the
    // administrator's PIN authorises the creation in the same call, and nothing else does.
    void altaAutorizadaPorElPinDeUnAdministrador_data()
    {
        QTest::addColumn<QString>("autoriza");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("creado");
        QTest::newRow("administrador y su PIN") << "Jefa"
                                                << "1111" << true;
        QTest::newRow("PIN equivocado") << "Jefa"
                                        << "1112" << false;
        QTest::newRow("un técnico con su PIN") << "Luis"
                                               << "3333" << false;
        QTest::newRow("nadie con ese nombre") << "Nadie"
                                              << "1111" << false;
    }

    void altaAutorizadaPorElPinDeUnAdministrador()
    {
        QFETCH(QString, autoriza);
        QFETCH(QString, pin);
        QFETCH(bool, creado);
        Escena escena;
        // Created beside the scene's Luis, so the rows can set an administrator's PIN against a
        // technician's. The dump that follows already includes her.
        SesionPrueba::tecnico("Jefa", "1111", "admin");
        const QString antes = volcado();
        AuthService &auth = AuthService::instance();
        qint64 id = -1;
        bool negado = false;
        // Only InputRefusal counts as a refusal here; any other exception escapes and fails the
        // case.
        try {
            id = auth.crearTecnicoAutorizado(autoriza, pin, "Nueva", "5555", "admin");
        } catch (const InputRefusal &) {
            negado = true;
        }
        // Holds for both outcomes: the PIN authorises this one call and opens no session.
        QVERIFY(!auth.tecnicoActual());
        if (!creado) {
            QVERIFY(negado);
            // A wrong PIN of the administrator counts as one try of the attempt limit, kept in
            // their row; nothing else is written.
            if (autoriza == "Jefa") {
                QCOMPARE(SQLiteService::getTecnicoByNombre("Jefa")->value("pin_fallos").toInt(), 1);
                // Puts the counter back to the 0 it had when the dump was taken, so the comparison
                // below can demand that every other value is the same. For Luis and for the
                // unknown name no counter may move, so nothing is put back.
                SQLiteService::database().execute("UPDATE tecnicos SET pin_fallos = 0 WHERE nombre = 'Jefa'");
            }
            QCOMPARE(volcado(), antes);
            return;
        }
        QVERIFY(id > 0);
        QVERIFY(SQLiteService::getTecnicoByNombre("Nueva"));
        // Signing in shows that the PIN given for the new account was stored in a usable form.
        QVERIFY(auth.login("Nueva", "5555"));
    }

    // The right to create takes parts only into the order the intake makes; a saved order's parts
    // need the right to edit, also from inside another transaction.
    void crearSoloDaRepuestosALaOrdenQueSeCrea()
    {
        Escena escena;
        entrar(Usuario{Usuario::Tecnico, {{"ordenes", {Accion::Ver, Accion::Crear}}}});
        Database &db = SQLiteService::database();
        // Makes a new order with two parts on each call, one from the inventory and one by name.
        // It is called once on its own and once inside an open transaction.
        const auto nueva = [&] {
            IngresoOrden ingreso{.clienteId = escena.cliente, .equipoExistenteId = escena.equipo};
            ingreso.lineas = {LineaRepuestoIngreso{.productoId = escena.producto, .cantidad = 2, .precioUnitario = 10.0},
                              LineaRepuestoIngreso{.nombre = "Tornillo", .cantidad = 1, .precioUnitario = 1.5}};
            return OrdenIngresoService::guardarIngreso(ingreso).ordenId;
        };
        const qint64 creada = nueva();
        // One row for each line of the intake: the right to create covers the parts of the order
        // being made.
        QCOMPARE(db.rawQuery("SELECT COUNT(*) AS n FROM repuestos_orden WHERE orden_id = ?", {creada})
                     .first()
                     .value("n")
                     .toInt(),
                 2);

        // Pins the reason for the refusal. Without it, an error of another kind would pass for a
        // missing right.
        const QString rechazo = QStringLiteral("No tenés permiso para editar en Órdenes");
        // Expects f to throw with that message and to leave the database as it was. The dump is
        // taken outside any transaction that f opens, so whatever f wrote before the refusal must
        // have been rolled back as well.
        const auto refusa = [&](const std::function<void()> &f) {
            const QString antes = volcado();
            try {
                f();
            } catch (const std::exception &e) {
                QVERIFY2(QString::fromUtf8(e.what()).contains(rechazo), e.what());
                QCOMPARE(volcado(), antes);
                return;
            }
            QFAIL("a part was added to a saved order with the right to create only");
        };
        // The order once saved, alone or inside a later transaction.
        refusa([&] { OrdenEstadoService::agregarRepuestoManual(creada, "Tornillo", 1, 1.5); });
        // An open transaction is not enough to be let through; the exception has to travel out of
        // it and undo it.
        refusa([&] { db.transaction([&] { OrdenEstadoService::agregarRepuesto(creada, escena.producto, 1, 10.0); }); });
        // Another order from inside the transaction that makes a new one.
        refusa([&] {
            // nueva() succeeds here, and only then is the older order touched. The permission
            // follows the order being created, not the transaction around it. As the dump must
            // match, the new order has to vanish together with the refused part.
            db.transaction([&] {
                nueva();
                OrdenEstadoService::agregarRepuestoManual(escena.orden, "Tornillo", 1, 1.5);
            });
        });
        // Taking a part off a saved order needs the right to edit just as adding one does.
        refusa([&] { OrdenEstadoService::quitarRepuesto(escena.repuesto); });
    }

    // The first administrator is created by nobody, and only while no active technician exists.
    void primerAdministradorSoloSinTecnicos()
    {
        // A bare workspace instead of an Escena, because the scene creates Luis, and with a
        // technician present a first administrator would be refused.
        TestWorkspace ws;
        AuthService &auth = AuthService::instance();
        QVERIFY(!auth.tecnicoActual());
        QVERIFY(auth.crearPrimerAdmin("Dueña", "2580") > 0);
        // The same call that has just worked is now refused, as an active technician exists.
        QVERIFY_THROWS_EXCEPTION(InputRefusal, auth.crearPrimerAdmin("Otra", "2580"));
        // Creating the first administrator signs nobody in, so the ordinary way of adding a
        // technician is still refused.
        QVERIFY_THROWS_EXCEPTION(InputRefusal, auth.crearTecnico("Otra", "2580", "admin"));
        QCOMPARE(SQLiteService::getTecnicos().size(), 1);
    }
};

// Runs on a QCoreApplication without a GUI; the application object is what lets the event loop in
// esperar() work. The .moc file is included after it because the Q_OBJECT class is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TstDerechosEscritura)
#include "tst_derechos_escritura.moc"
