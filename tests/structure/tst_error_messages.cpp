// A message the user reads never carries a type name, SQLite's own text or a statement: the
// failure paths of the services, the data layer and the holders are driven on a real database,
// each failure is shown the way pages show it (MessageBar::failure, or the holder's error()), and
// the text on screen is searched for what belongs in the log only.

#include "core/database/database.h"
#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "modules/configuracion/services/backup_service.h"
#include "modules/configuracion/widgets/agregar_usuario_dialog.h"
#include "modules/configuracion/widgets/avatar_selector_dialog.h"
#include "modules/configuracion/widgets/usuario_campos.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/services/orden_ingreso_service.h"
#include "onboarding/pages/taller_config_wizard_page.h"
#include "onboarding/widgets/logo_source_dialog.h"
#include "core/records/caso_tecnico.h"
#include "core/records/estado_orden.h"
#include "core/records/producto.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/text_field.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QFile>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace {

// What only the log may hold: type names (ours, the standard library's, Qt's), SQLite and its
// texts, statements.
const QList<QRegularExpression> &prohibido()
{
    // Each pattern is shaped to let Spanish text through. The first wants letters before "Error",
    // so "DatabaseException" and "InputError" match but "Error al guardar" does not. The third
    // wants a capital after lower-case letters and exempts WhatsApp; names that begin with two
    // capitals, such as QString, fall to the fourth. Statements are matched in upper case only.
    static const QList<QRegularExpression> patrones{
        QRegularExpression(QStringLiteral("\\b\\w+(Exception|Error|Refusal)\\b|\\bException\\b|\\b\\w+_error\\b")),
        QRegularExpression(QStringLiteral("\\w+::\\w+")),
        // CamelCase names (DatabaseException, SQLiteService, QString) and the layer's class.
        QRegularExpression(QStringLiteral("\\b(?!WhatsApp\\b)[A-Z][a-z]+[A-Z]\\w*|\\bDatabase\\b")),
        QRegularExpression(QStringLiteral("SQLite|sqlite|\\bQ[A-Z][a-z]\\w*")),
        QRegularExpression(QStringLiteral("constraint failed|no such (table|column)|\\(code \\d+\\)")),
        QRegularExpression(QStringLiteral("\\b(SELECT|INSERT|UPDATE|DELETE)\\b|\\bsql '")),
    };
    return patrones;
}

// The first piece of `texto` that belongs in the log only; empty when there is none.
QString loQueSobra(const QString &texto)
{
    // Patterns are tried in list order, so the answer is the match of the first pattern that hits,
    // not the leftmost leak in the text. "Falló SQLiteService::insertCliente" passes the first
    // pattern and returns "SQLiteService::insertCliente" from the second.
    for (const QRegularExpression &p : prohibido()) {
        const QRegularExpressionMatch m = p.match(texto);
        if (m.hasMatch())
            return m.captured();
    }
    return {};
}

// The work's answer once done (its continuations run on this thread's events); raises what it raised.
template <typename T> T esperar(QFuture<T> futuro)
{
    // result() alone would block this thread, and continuations that need its event loop would
    // never run; qWaitFor keeps the loop turning. A timeout ends the process through qFatal
    // instead of throwing, so barraDe cannot catch it and take it for the failure under test.
    if (!QTest::qWaitFor([&] { return futuro.isFinished(); }, 60000))
        qFatal("la tarea no terminó");
    // An exception stored in the future is rethrown here, which is how the failure of a background
    // task reaches barraDe or resultadoDeImportacion.
    return futuro.result();
}

// A customer with a device, an order in reception and a product with one in stock.
struct Taller {
    // Ids of the stored rows, which the cases use to aim their operations at records that exist.
    qint64 cliente = 0, equipo = 0, orden = 0, producto = 0;
    // Needs an open database, so a TestWorkspace must exist first. The rows go in through the data
    // layer, before anybody has signed in. The order matters: the device refers to the customer,
    // and the order refers to both.
    Taller()
    {
        const QString ahora = IsoDate::now();
        cliente = SQLiteService::insertCliente({{"nombre", "Marta"}, {"telefono", "098"}});
        equipo = SQLiteService::insertEquipo(
            {{"cliente_id", cliente}, {"tipo", "Notebook"}, {"created_at", ahora}, {"updated_at", ahora}});
        // Two cases depend on these values. With a stock of 1, asking for 7 parts is refused while
        // asking for 1 gets through to the database; and the code P1 is the one that the
        // repeated-code case tries to use again.
        producto = SQLiteService::insertProducto(
            {{"nombre", "Pantalla"}, {"codigo_interno", "P1"}, {"stock_actual", 1}, {"precio_venta", 10.0}});
        orden = SQLiteService::database().insert("ordenes", {{"equipo_id", equipo},
                                                             {"cliente_id", cliente},
                                                             {"estado", EstadoOrden::recepcion},
                                                             {"fecha_ingreso", ahora},
                                                             {"created_at", ahora},
                                                             {"updated_at", ahora}});
    }
};

// Makes every write of `tabla` of kind `cuando` ("INSERT", "UPDATE") fail inside SQLite.
void romper(const QString &tabla, const QString &cuando)
{
    // Table names cannot be bound as parameters, so they are put into the text. RAISE(ABORT)
    // undoes the statement and hands 'falla forzada' to the caller as SQLite's message, which
    // makes a leak easy to recognise. The trigger fires per row, so an UPDATE that matches no row
    // does not fail. Its name holds only the table, so a database takes one call per table.
    SQLiteService::database().execute(QStringLiteral("CREATE TRIGGER falla_%1 BEFORE %2 ON %1 "
                                                     "BEGIN SELECT RAISE(ABORT, 'falla forzada'); END")
                                          .arg(tabla, cuando));
}

// One failure path: it runs the operation and answers the text a page shows for it.
struct Caso {
    // Becomes the name of the data row in the test report.
    const char *nombre;
    // Gets a freshly filled database and an empty page, with the administrator signed in. It may
    // damage the database or change the session, since the next case starts with a new workspace.
    std::function<QString(Taller &, QWidget &)> mostrar;
    // For a fault: its detail, which the screen leaves out and a log line must hold.
    const char *enElRegistro = nullptr;
};

// Stops the whole run when the file cannot be written: a missing file would make the import or
// restore fail for a reason other than the one its case is about.
void escribir(const QString &ruta, const QByteArray &contenido)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenido) != contenido.size())
        qFatal("no se pudo escribir %s", qPrintable(ruta));
}

// The add-user dialog of the settings, filled in and sent: the bar it puts up.
QString altaDeUsuario(QWidget &pagina, const QString &nombre)
{
    // The dialog handles its own failures and raises nothing to the caller, so the text is read
    // from the bar it puts on the parent page.
    AgregarUsuarioDialog d(&pagina);
    d.campos()->nombre()->setText(nombre);
    // Both PIN fields get the same value, so a mismatch cannot be what the dialog complains about.
    d.pin()->setText(QStringLiteral("4321"));
    d.confirmacion()->setText(QStringLiteral("4321"));
    d.crearButton()->click();
    // Read straight after the click, so the dialog has to finish its attempt within it.
    const QList<MessageBarItem *> barras = MessageBar::of(&pagina)->bars();
    // "<sin error>" marks a path that did not fail; the test turns it down, so a case that stops
    // failing cannot pass unnoticed.
    const QString texto = barras.isEmpty() ? QStringLiteral("<sin error>") : barras.last()->text();
    MessageBar::of(&pagina)->dismissAll();
    return texto;
}

// What a page shows for an operation that raised: the bar MessageBar::failure puts up.
QString barraDe(QWidget &pagina, const std::function<void()> &operacion)
{
    try {
        operacion();
    } catch (const std::exception &e) {
        // Goes through the same function as the pages, prefix included, so the text searched is
        // the complete sentence and not just the exception's part.
        MessageBarItem *barra = MessageBar::failure(&pagina, QStringLiteral("Error al guardar: "), e);
        // Copied before dismissAll, because the bar may not outlive its dismissal.
        const QString texto = barra->text();
        MessageBar::of(&pagina)->dismissAll();
        return texto;
    }
    return QStringLiteral("<sin error>");
}

// What an import wizard's result step shows for an import that raised.
QString resultadoDeImportacion(const std::function<void()> &importar)
{
    // The counterpart of barraDe for wizards, which show the text in their result step and not in
    // a bar; hence no prefix is added here.
    try {
        importar();
    } catch (const std::exception &e) {
        return userErrorText(e);
    }
    return QStringLiteral("<sin error>");
}

const MapeoImportacion kMapeoProductos{{"nombre", QStringLiteral("nombre")},
                                       {"precio_venta", QStringLiteral("precio_venta")},
                                       {"stock_actual", QStringLiteral("stock_actual")}};
// The left side is the field of the record and the right side the column title in the file: the
// field "nombre" is read from the column "Nombre" of clientes.csv.
const MapeoImportacion kMapeoClientes{{"nombre", QStringLiteral("Nombre")}, {"apellido", QStringLiteral("Apellido")}};

const QList<Caso> &casos()
{
    using namespace OrdenEstadoService;
    // Built once and addressed by index. An entry with two values is a refusal, whose sentence is
    // all there is to check; a third value marks a fault, whose detail must also appear in the
    // log. The lambdas capture nothing from outside, so what they need comes in through their two
    // parameters.
    static const QList<Caso> lista{
        {"cambio de estado no permitido",
         [](Taller &t, QWidget &w) { return barraDe(w, [&] { cambiarEstado(t.orden, QStringLiteral("inventado")); }); }},
        {"cambio de estado de una orden que ya no está",
         [](Taller &, QWidget &w) { return barraDe(w, [&] { cambiarEstado(987654, EstadoOrden::enProceso); }); }},
        {"cambio de estado que la base rechaza",
         [](Taller &t, QWidget &w) {
             // Set only now, after Taller has stored its order, so the trigger hits the operation
             // under test and not the preparation. The other calls of romper follow the same
             // order.
             romper("ordenes", "UPDATE");
             return barraDe(w, [&] { cambiarEstado(t.orden, EstadoOrden::enProceso); });
         },
         "falla forzada"},
        {"costos fuera de límite",
         [](Taller &t, QWidget &w) { return barraDe(w, [&] { guardarCostos(t.orden, -5.0, 0.0, ImpuestoConfig{}); }); }},
        {"repuesto por encima del stock",
         [](Taller &t, QWidget &w) { return barraDe(w, [&] { agregarRepuesto(t.orden, t.producto, 7, 10.0); }); }},
        {"repuesto que la base rechaza",
         [](Taller &t, QWidget &w) {
             // One part fits the stock of 1, so the stock check is passed and the insert is what
             // fails.
             romper("repuestos_orden", "INSERT");
             return barraDe(w, [&] { agregarRepuesto(t.orden, t.producto, 1, 10.0); });
         },
         "falla forzada"},
        {"ingreso que la base rechaza",
         [](Taller &t, QWidget &w) {
             romper("ordenes", "INSERT");
             IngresoOrden ingreso;
             // An existing customer and device, so the entry has no need to create them and the
             // forced failure on `ordenes` is the one that shows.
             ingreso.clienteId = t.cliente;
             ingreso.equipoExistenteId = t.equipo;
             ingreso.orden.problemaReportado = QStringLiteral("No enciende");
             return barraDe(w, [&] { OrdenIngresoService::guardarIngreso(ingreso); });
         },
         "falla forzada"},
        {"sin permiso",
         [](Taller &t, QWidget &w) {
             // The administrator has to leave first. Luis then gets nothing but the right to view
             // orders, so changing a state must be refused.
             AuthService::instance().logout();
             SesionPrueba::entrarComoTecnico(QStringLiteral("Luis"), QStringLiteral("ordenes"), SesionPrueba::Derechos{.ver = true});
             return barraDe(w, [&] { cambiarEstado(t.orden, EstadoOrden::enProceso); });
         }},
        {"PIN actual equivocado",
         [](Taller &, QWidget &w) {
             return barraDe(w, [] { AuthService::instance().changePIN(QStringLiteral("9999"), QStringLiteral("4321")); });
         }},
        {"nombre de usuario ocupado",
         [](Taller &, QWidget &w) {
             // Luis is a second user who tries to take the name "Jefa", which this case expects to
             // be in use already by the session opened before it.
             const qint64 luis = SesionPrueba::tecnico(QStringLiteral("Luis"), QStringLiteral("2222"));
             return barraDe(w, [&] { AuthService::instance().actualizarTecnico(luis, {.nombre = QStringLiteral("Jefa")}); });
         }},
        {"borrar el propio usuario",
         [](Taller &, QWidget &w) {
             return barraDe(w, [] { AuthService::instance().eliminarTecnico(AuthService::instance().tecnicoActual()->id.value()); });
         }},
        {"restaurar un archivo que no es un backup",
         [](Taller &, QWidget &w) {
             QFile f(QStringLiteral("basura.quorvbackup"));
             f.open(QIODevice::WriteOnly);
             // JSON that is cut off in the middle, so it cannot even be parsed; the later case
             // with a numeric database covers a file that can.
             f.write("{\"metadata\": 3, ");
             f.close();
             return barraDe(w, [] {
                 BackupService s({.tempFolder = QDir::currentPath()});
                 // The lambda that returns the file name takes the place of the file picker. The
                 // service is a local of the same block and outlives the task, because esperar
                 // returns only once the task is done.
                 esperar(s.restoreBackup(
                     SQLiteService::database(), [] { return std::optional(QStringLiteral("basura.quorvbackup")); },
                     [] {}));
             });
         }},
        {"backup en una carpeta que es un archivo",
         [](Taller &, QWidget &w) {
             // A plain file sits where the path needs a folder, so the copy cannot be created.
             // Unlike a folder without write permission, this also fails for a user with full
             // rights.
             QFile f(QStringLiteral("soy_un_archivo"));
             f.open(QIODevice::WriteOnly);
             f.close();
             return barraDe(w, [] {
                 BackupService s({.tempFolder = QDir::currentPath()});
                 esperar(s.createBackup(SQLiteService::database(), [](const QString &) {
                     return std::optional(QStringLiteral("soy_un_archivo/copia.quorvbackup"));
                 }));
             });
         }},
        {"base cerrada para restaurar",
         [](Taller &t, QWidget &w) {
             // Closed with a reason meant for the user; the next case closes the database without
             // one. Both paths must end in a readable sentence.
             SQLiteService::database().closeWithReason(BackupService::closedAfterRestoreMessage());
             return barraDe(w, [&] { cambiarEstado(t.orden, EstadoOrden::enProceso); });
         }},
        {"base cerrada",
         [](Taller &t, QWidget &w) {
             SQLiteService::database().close();
             return barraDe(w, [&] { cambiarEstado(t.orden, EstadoOrden::enProceso); });
         }},
        {"fila de cliente que la base rechaza",
         [](Taller &, QWidget &w) {
             romper("clientes", "INSERT");
             return barraDe(w, [] { SQLiteService::insertCliente({{"nombre", "Ana"}}); });
         },
         "falla forzada"},
        {"tabla que falta",
         [](Taller &t, QWidget &w) {
             // The order itself can still be updated; what fails is the use of the history table
             // during the state change, with SQLite's own "no such table" text.
             SQLiteService::database().execute(QStringLiteral("DROP TABLE historial_cambios"));
             return barraDe(w, [&] { cambiarEstado(t.orden, EstadoOrden::enProceso); });
         },
         "no such table"},
        {"producto con código repetido (inventario)",
         [](Taller &, QWidget &w) {
             // P1 already belongs to the product that Taller stored, so the provider has to turn
             // SQLite's uniqueness failure into a sentence.
             return barraDe(w, [] {
                 InventarioProvider().crearProducto(
                     Producto{.nombre = QStringLiteral("Copia"), .codigoInterno = QStringLiteral("P1"), .precioVenta = 1});
             });
         }},
        {"caso técnico que la base rechaza (dashboard)",
         [](Taller &, QWidget &w) {
             romper("casos_tecnicos", "INSERT");
             return barraDe(w, [] {
                 DashboardProvider().crearCasoTecnico(CasoTecnico{.tituloTecnico = QStringLiteral("No enciende"),
                                                                  .descripcionFalla = QStringLiteral("No enciende"),
                                                                  .solucion = QStringLiteral("Fuente")});
             });
         },
         "falla forzada"},
        {"producto que la base rechaza (inventario)",
         [](Taller &t, QWidget &w) {
             romper("inventario", "UPDATE");
             // The provider must let the failure through as an exception; if it merely kept it,
             // barraDe would answer "<sin error>".
             return barraDe(w, [&] {
                 InventarioProvider().actualizarCamposProducto(t.producto,
                                                               {{QStringLiteral("nombre"), QStringLiteral("Pantalla 2")}});
             });
         },
         "falla forzada"},
        {"alta de usuario con un nombre ocupado",
         [](Taller &, QWidget &w) { return altaDeUsuario(w, QStringLiteral("Jefa")); }},
        {"alta de usuario que la base rechaza",
         [](Taller &, QWidget &w) {
             // "Luis" is a free name here, so the dialog gets past the check of the name and meets
             // the failing insert.
             romper("tecnicos", "INSERT");
             return altaDeUsuario(w, QStringLiteral("Luis"));
         },
         "falla forzada"},
        {"restaurar un backup cuya base no es un texto",
         [](Taller &, QWidget &w) {
             // Well-formed JSON with metadata, but `database` is the number 12 where a text is
             // expected, so the failure comes from the content and not from the parsing.
             escribir(QStringLiteral("numero.quorvbackup"), R"({"metadata": {"version": "1.0"}, "database": 12})");
             return barraDe(w, [] {
                 BackupService s({.tempFolder = QDir::currentPath()});
                 esperar(s.restoreBackup(
                     SQLiteService::database(), [] { return std::optional(QStringLiteral("numero.quorvbackup")); },
                     [] {}));
             });
         }},
        {"exportar productos sin poder leerlos",
         [](Taller &, QWidget &w) {
             SQLiteService::database().execute(QStringLiteral("DROP TABLE inventario"));
             return barraDe(w, [] { ImportExportProductosService::exportarProductosCSVSync(QDir::currentPath()); });
         },
         "no such table"},
        {"importar productos que la base rechaza",
         [](Taller &, QWidget &) {
             romper("inventario", "INSERT");
             escribir(QStringLiteral("productos.csv"), "nombre,precio_venta,stock_actual\nCable,10,1\nFuente,20,2\n");
             return resultadoDeImportacion([] {
                 // Preparing reads and maps the file, applying writes the rows. The file is valid,
                 // so the failure belongs to the second step.
                 ImportExportProductosService::aplicarImportacion(
                     ImportExportProductosService::prepararImportacion(QStringLiteral("productos.csv"), kMapeoProductos));
             });
         },
         "falla forzada"},
        {"fila de un archivo de clientes que la base rechaza",
         [](Taller &, QWidget &) {
             romper("clientes", "INSERT");
             escribir(QStringLiteral("clientes.csv"), "Nombre,Apellido,Telefono\nAna,Paz,091\nLuis,Sosa,092\n");
             // A rejected row does not make this import raise: it is noted in the result and the
             // import goes on, so the text comes from the list of details and not from a catch.
             const ResultadoImportacion r =
                 ImportExportClientesService::importarConMapeo(kMapeoClientes, QStringLiteral("clientes.csv"));
             // value() with a default answers "<sin error>" for an empty list, where plain
             // indexing would be out of range.
             return r.detalleErrores.value(0, QStringLiteral("<sin error>"));
         },
         "falla forzada"},
        {"importar clientes que la base deja de guardar",
         [](Taller &, QWidget &) {
             // RAISE(ROLLBACK) ends the whole transaction and not just the statement, unlike the
             // ABORT used by romper. The import cannot carry on with the next row as in the case
             // above, so it has to raise.
             SQLiteService::database().execute(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON clientes "
                                                              "BEGIN SELECT RAISE(ROLLBACK, 'falla forzada'); END"));
             escribir(QStringLiteral("clientes.csv"), "Nombre,Apellido\nAna,Paz\n");
             return resultadoDeImportacion([] {
                 esperar(ImportExportClientesService::importarConMapeoAsync(kMapeoClientes, QStringLiteral("clientes.csv")));
             });
         },
         "falla forzada"},
        {"importar un archivo de clientes que no se puede leer",
         [](Taller &, QWidget &) {
             // Plain text under an .xlsx name: the extension selects the spreadsheet reader, which
             // then finds no spreadsheet inside.
             escribir(QStringLiteral("roto.xlsx"), "no es una planilla");
             return resultadoDeImportacion(
                 [] { ImportExportClientesService::importarConMapeo(kMapeoClientes, QStringLiteral("roto.xlsx")); });
         },
         "❌ Error al importar: "},
        {"importar clientes sin permiso",
         [](Taller &, QWidget &) {
             AuthService::instance().logout();
             // Luis may view customers but has no right to change them, so the import must be
             // refused although the file is valid.
             SesionPrueba::entrarComoTecnico(QStringLiteral("Luis"), QStringLiteral("clientes"), SesionPrueba::Derechos{.ver = true});
             escribir(QStringLiteral("clientes.csv"), "Nombre,Apellido\nAna,Paz\n");
             return resultadoDeImportacion([] {
                 esperar(ImportExportClientesService::importarConMapeoAsync(kMapeoClientes, QStringLiteral("clientes.csv")));
             });
         }},
        {"importar productos sin columna para el nombre",
         [](Taller &, QWidget &) {
             // The mapping looks for a column called "nombre" but the file calls it "producto", so
             // the required name has no source.
             escribir(QStringLiteral("productos.csv"), "producto,precio_venta\nCable,10\n");
             return resultadoDeImportacion([] {
                 esperar(ImportExportProductosService::importarConMapeo(kMapeoProductos, QStringLiteral("productos.csv")));
             });
         }},
        {"importar productos que la base rechaza, sin bloquear la ventana",
         [](Taller &, QWidget &) {
             romper("inventario", "INSERT");
             escribir(QStringLiteral("productos.csv"), "nombre,precio_venta,stock_actual\nCable,10,1\n");
             return resultadoDeImportacion([] {
                 // The same database failure as in the prepare-and-apply case, but raised in a
                 // background task: the exception has to travel through the future and come out of
                 // esperar.
                 esperar(ImportExportProductosService::importarConMapeo(kMapeoProductos, QStringLiteral("productos.csv")));
             });
         },
         "falla forzada"},
        {"primera carga de productos que la base no puede leer (inventario)",
         [](Taller &, QWidget &) {
             SQLiteService::database().execute(QStringLiteral("DROP TABLE inventario"));
             InventarioProvider p;
             // Loading does not raise; the provider keeps the sentence in error(), where the page
             // reads it, so no bar is involved.
             p.cargarProductos();
             return p.error().value_or(QStringLiteral("<sin error>"));
         },
         // The search index reports the missing table too: the load's own line is asked for.
         "Error al cargar productos: DatabaseException(no such table: inventario"},
        // A file picker words its failure itself; the log keeps it too.
        {"selector de fotos que falla (avatar)",
         [](Taller &, QWidget &w) {
             // The picker is replaced through a static function, so the change would last for the
             // rest of the process; the guard below puts the default back on each way out of the
             // lambda.
             AvatarSelectorDialog::setSelectorFoto(
                 [](QWidget *) -> QString { throw std::runtime_error("Permiso denegado"); });
             const auto restaurar = qScopeGuard([] { AvatarSelectorDialog::setSelectorFoto({}); });
             AvatarSelectorDialog d(*AuthService::instance().tecnicoActual(), &w);
             d.subirFotoButton()->click();
             // The bar is looked up on the dialog and not on the page, because the dialog stays
             // open and shows its own failure.
             return ultimaBarra(&d) ? ultimaBarra(&d)->text() : QStringLiteral("<sin error>");
         },
         "Permiso denegado"},
        {"selector de imagen que falla (asistente del taller)",
         [](Taller &, QWidget &w) {
             // Owned by the page it is given as parent, which deletes it at the end of the test.
             auto *asistente = new TallerConfigWizardPage(&w);
             asistente->setImagePicker([](LogoSourceDialog::Source) -> std::optional<QString> {
                 throw AppError(QStringLiteral("La carpeta de imágenes no se puede leer"));
             });
             // Opens the dialog that offers the image sources; the click on its camera button then
             // runs the failing picker set above.
             asistente->_handleLogoUpload();
             asistente->sourceDialog()->cameraButton()->click();
             // The bar may appear only after further events, so it is waited for; if none comes,
             // the marker makes the test fail.
             if (!QTest::qWaitFor([&] { return !textosBarras(asistente).isEmpty(); }))
                 return QStringLiteral("<sin error>");
             return ultimaBarra(asistente)->text();
         },
         "La carpeta de imágenes no se puede leer"},
    };
    return lista;
}

} // namespace

class TstErrorMessages : public QObject {
    Q_OBJECT
private slots:
    void sinTiposEnLoQueSeMuestra_data()
    {
        QTest::addColumn<int>("indice");
        // Rows carry an index and not the case itself, since a test column needs a type known to
        // Qt's meta-type system.
        for (int i = 0; i < casos().size(); ++i)
            QTest::newRow(casos().at(i).nombre) << i;
    }

    void sinTiposEnLoQueSeMuestra()
    {
        QFETCH(int, indice);
        // The order of these steps matters: the workspace gives the database, Taller fills it, and
        // only then does the administrator sign in, as the cases expect.
        TestWorkspace ws;
        Taller taller;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        QWidget pagina;
        pagina.resize(800, 600);
        // Starts after the preparation, so a detail found in the log was written while the case
        // ran.
        LogCapture log;
        const Caso &caso = casos().at(indice);
        const QString texto = caso.mostrar(taller, pagina);
        // Done before the checks, because a failed check leaves the function at once and the
        // session would stay open for the next row.
        AuthService::instance().logout();
        // The path really failed, and said so in Spanish.
        QVERIFY2(texto != QLatin1String("<sin error>") && !texto.trimmed().isEmpty(), qPrintable(texto));
        // What SQLite was told to raise is SQLite's text, for the log only.
        QVERIFY2(!texto.contains(QLatin1String("falla forzada")), qPrintable(texto));
        // On failure the report shows the whole sentence together with the piece that should not
        // be in it.
        QVERIFY2(loQueSobra(texto).isEmpty(),
                 qPrintable(QStringLiteral("«%1» muestra «%2»").arg(texto, loQueSobra(texto))));
        // A fault's detail is in the log, written by whoever caught it.
        if (caso.enElRegistro) {
            // Decoded as UTF-8 because some details hold characters beyond ASCII. It is enough for
            // one log line to contain the detail, so prefixes added by the logger do not matter.
            const QString detalle = QString::fromUtf8(caso.enElRegistro);
            QVERIFY2(std::any_of(log.lines().cbegin(), log.lines().cend(),
                                 [&](const QString &l) { return l.contains(detalle); }),
                     qPrintable(log.lines().join(QLatin1Char('\n'))));
        }
    }

    // The search itself: each kind of leak is found, Spanish sentences pass.
    void laBusquedaEncuentraCadaFuga_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("fuga");
        // Several rows hold more than one leak, and one hit is enough. This one already matches on
        // "DatabaseException", before its "(code 1811)" is looked at.
        QTest::newRow("tipo de la capa") << "Error al crear: DatabaseException(falla (code 1811))" << true;
        QTest::newRow("negativa con su tipo") << "InputRefusal: el descuento" << true;
        QTest::newRow("biblioteca estándar") << "Error: std::bad_alloc" << true;
        QTest::newRow("nombre calificado") << "Falló SQLiteService::insertCliente" << true;
        QTest::newRow("texto de SQLite") << "Error al guardar: UNIQUE constraint failed: inventario.codigo_interno" << true;
        QTest::newRow("sentencia") << "Error: no se pudo ejecutar INSERT INTO clientes" << true;
        // Uses the program's own generic sentence, so a rewording that the search would object to
        // is noticed here.
        QTest::newRow("genérico") << QStringLiteral("Error al guardar: ") + kErrorInesperado << false;
        QTest::newRow("ocupada") << "Error al guardar: La base de datos está ocupada; probá de nuevo en unos segundos." << false;
        // "Error" standing alone has no letters in front of it, so the first pattern leaves the
        // page's prefix alone.
        QTest::newRow("prefijo de la página") << "Error: Ya existe un usuario con ese nombre" << false;
        QTest::newRow("sin permiso") << "No tenés permiso para editar en Órdenes" << false;
    }

    void laBusquedaEncuentraCadaFuga()
    {
        QFETCH(QString, texto);
        QFETCH(bool, fuga);
        // Checks in both directions: a pattern that is too loose fails on the Spanish sentences,
        // one that is too strict on the leaks.
        QCOMPARE(!loQueSobra(texto).isEmpty(), fuga);
    }
};

QTEST_MAIN(TstErrorMessages)
#include "tst_error_messages.moc"
