// Screenshot steps of the inventory: the list and the grid (full, empty, searched, filtered, in
// scanner mode), the product editor (new, edited with its photo and margin, with errors) and each
// step of the product import wizard.

#include "screenshots.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "shell/navigation/app_router.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/pages/producto_nuevo_page.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "modules/inventario/widgets/barcode_listener_field.h"
#include "modules/inventario/widgets/import_productos_dialog.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/text_field.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace Shots;

namespace {

// One row of the sample stock. The texts are UTF-8 literals, and a null `codigo` or `ubicacion`
// leaves that column out of the insert.
struct Muestra {
    const char *nombre;
    const char *codigo;
    int stock;
    // Level the stock is compared with. The samples cover the cases around it: 3 with a minimum of
    // 5 is below, 2 with 2 is exactly on it, and 0 is out of stock.
    int minimo;
    double compra; // < 0: none
    double venta;
    const char *ubicacion;
    int foto; // seed picture number, 0: none
};

// A small workshop's stock: screens, batteries and parts, some low, some out.
const Muestra kMuestras[] = {
    {"Batería iPhone 11", "BAT-IP11", 12, 5, 18.5, 35.0, "Estante A1", 1},
    {"Batería Samsung A52", "BAT-SA52", 3, 5, 15.0, 29.9, "Estante A1", 0},
    {"Cable HDMI 2m", "CAB-HDMI-2M", 40, 10, 5.5, 12.0, "Cajón C2", 0},
    {"Cargador USB-C 65W", "CAR-65W", 0, 3, 22.0, 45.0, "Estante B2", 2},
    {"Conector de carga Moto G8", "CON-MG8", 9, 4, 3.2, 9.5, nullptr, 0},
    {"Disco SSD 480GB", "SSD-480", 6, 2, 40.0, 70.0, "Estante B1", 3},
    {"Flex de botón de encendido Galaxy S10", nullptr, 2, 2, -1, 14.0, "Cajón C1", 0},
    {"Memoria RAM DDR4 8GB", "RAM-DDR4-8G", 5, 2, 28.0, 45.0, "Estante B3", 0},
    {"Pantalla LCD iPhone 12", "LCD-IP12", 4, 3, 95.0, 160.0, "Estante A3", 1},
    {"Pantalla OLED Galaxy S21", "OLED-S21", 0, 2, 120.0, 210.0, "Estante A3", 0},
    {"Pasta térmica Arctic MX-4", "PT-MX4", 15, 5, 4.0, 9.0, "Cajón C3", 0},
    {"Teclado notebook Lenovo IdeaPad", "TEC-LEN-IP", 1, 2, 25.0, 48.0, "Estante D1", 2},
    {"Ventilador notebook HP 15", "VEN-HP15", 7, 3, 11.0, 24.0, "Estante D2", 0},
    {"Vidrio templado universal 6.5\"", "VID-65", 60, 20, 0.8, 4.5, "Cajón C4", 0},
};

// Inserts the samples. It does not look for rows from an earlier call, so a step that uses it also
// names borrarProductos as its clean-up; otherwise the next seeding would add the same products
// again.
void sembrarProductos()
{
    const QDir dir = QDir::current();
    // A single transaction around the 14 inserts spares a commit for each row.
    SQLiteService::database().transaction([&] {
        for (const Muestra &m : kMuestras) {
            QVariantMap fila{{QStringLiteral("nombre"), QString::fromUtf8(m.nombre)},
                             {QStringLiteral("stock_actual"), m.stock},
                             {QStringLiteral("stock_minimo"), m.minimo},
                             {QStringLiteral("precio_venta"), m.venta}};
            // An absent code is left out of the map rather than stored as an empty text, so the
            // editor and the list meet a product that really has none.
            if (m.codigo)
                fila.insert(QStringLiteral("codigo_interno"), QString::fromUtf8(m.codigo));
            // Zero is a valid purchase price and is stored; only a negative value, such as the -1
            // of the "Flex de botón" row, means none.
            if (m.compra >= 0)
                fila.insert(QStringLiteral("precio_compra"), m.compra);
            if (m.ubicacion)
                fila.insert(QStringLiteral("ubicacion"), QString::fromUtf8(m.ubicacion));
            // Number 2 becomes foto_equipo_2.jpg in the working directory; 0 stores no path, so
            // that product is shown without a picture.
            if (m.foto > 0)
                fila.insert(QStringLiteral("foto_path"),
                            dir.filePath(QStringLiteral("foto_equipo_%1.jpg").arg(m.foto)));
            SQLiteService::insertProducto(fila);
        }
    });
}

// Empties the whole table and not just the samples, so it also removes the products that the
// import wizard created.
void borrarProductos()
{
    SQLiteService::database().execute(QStringLiteral("DELETE FROM inventario"));
}

// Opens the inventory, gives it a moment to settle and returns its page for the step to act on.
InventarioPage *inventario(QuorvexApp &app)
{
    go(QStringLiteral("/inventario"))(app);
    wait(150);
    return Shots::page<InventarioPage>(app, QStringLiteral("the page InventarioPage"));
}

// A step on the seeded inventory: `hacer`, if given, then brings the page to the state to be shown
// (a search, a filter, another view).
std::function<QWidget *(QuorvexApp &)> lista(const std::function<void(InventarioPage *)> &hacer = {})
{
    return [hacer](QuorvexApp &app) -> QWidget * {
        // Seeding comes before the page is opened, so its first load already has the rows.
        sembrarProductos();
        InventarioPage *page = inventario(app);
        // Calling an empty std::function throws, so the plain list step, which passes none, needs
        // this test.
        if (page && hacer)
            hacer(page);
        return nullptr;
    };
}

// The sample with this internal code. The table must be seeded first and the code must be in it,
// because first() needs at least one row.
Producto productoPorCodigo(const QString &codigo)
{
    return Producto::fromMap(
        SQLiteService::database()
            .rawQuery(QStringLiteral("SELECT * FROM inventario WHERE codigo_interno = ?"), {codigo})
            .first());
}

// A step in the product editor, opened from the list: for a new product without `codigo`,
// otherwise for the sample that has this code. `hacer` then fills the fields and may try to save.
std::function<QWidget *(QuorvexApp &)> editor(const std::function<void(ProductoNuevoPage *)> &hacer,
                                              const QString &codigo = QString())
{
    return [hacer, codigo](QuorvexApp &app) -> QWidget * {
        sembrarProductos();
        InventarioPage *page = inventario(app);
        if (!page)
            return nullptr;
        if (codigo.isEmpty())
            page->nuevoProducto();
        else
            page->editarProducto(productoPorCodigo(codigo));
        // The editor gets time to be shown and laid out before its fields are changed.
        wait(200);
        // The page is asked for even when there is nothing to do in it, so a step that passes no
        // action still checks that the editor opened.
        if (auto *e = Shots::page<ProductoNuevoPage>(app, QStringLiteral("the page ProductoNuevoPage")); e && hacer)
            hacer(e);
        return nullptr;
    };
}

// The editor scrolled down to its prices.
void verPrecios(ProductoNuevoPage *e)
{
    wait(150);
    // The 240 pixels are a vertical margin kept around the sale price, so that what stands near
    // the field is in the picture as well.
    if (auto *scroll = e->findChild<PlainScrollArea *>())
        scroll->ensureWidgetVisible(e->campoPrecioVenta(), 0, 240);
}

// A price list with rows the import refuses (an empty name, a stock with a fraction, a repeated code).
QString csvConErrores()
{
    const QString ruta = QDir::current().filePath(QStringLiteral("lista_con_errores.csv"));
    QFile f(ruta);
    // WriteOnly truncates an older file, so repeated runs start from the same text. Of the five
    // rows, the second has no name, the third has a stock of 2.5 and the fifth repeats the code of
    // the fourth.
    if (f.open(QIODevice::WriteOnly))
        f.write("Producto,Codigo,Stock,Precio venta\r\n"
                "Bateria Moto G8,BAT-MG8,6,21.5\r\n"
                ",SIN-NOMBRE,1,3\r\n"
                "Pantalla Moto G8,LCD-MG8,2.5,80\r\n"
                "Flex de carga Moto G8,FLX-MG8,4,9.9\r\n"
                "Flex repetido,FLX-MG8,1,9.9\r\n");
    // The file object is destroyed as the function returns, which flushes and closes it before the
    // wizard opens the path.
    return ruta;
}

// The wizard opened from the list, on the program's own template (or `archivo`), moved on to
// step `paso`.
std::function<QWidget *(QuorvexApp &)> asistente(int paso, bool ayuda = false, std::function<QString()> archivo = {})
{
    // `archivo` is captured as a function and called only when the step runs, so the file is
    // written then and not while the list of steps is being built.
    return [paso, ayuda, archivo](QuorvexApp &app) -> QWidget * {
        InventarioPage *page = inventario(app);
        if (!page)
            return nullptr;
        page->abrirImportacion();
        // The cast gives null when no dialog is open or when the open one is not the wizard.
        auto *d = qobject_cast<ImportProductosDialog *>(page->dialogoAbierto());
        if (!d)
            return nullptr;
        const QString plantilla =
            archivo ? archivo() : *ImportExportProductosService::crearTemplateExcel(QDir::currentPath());
        // This stands in for the file dialog, which would wait for a user; the wizard is given the
        // prepared path instead.
        d->setSelectorArchivo([plantilla](QWidget *) { return plantilla; });
        // Step 0 is the wizard as it opens, so no file is chosen for it.
        if (paso >= 1) {
            d->chooseFile();
            // Reading the file may go on after chooseFile() returns, and the next step is there
            // only when the wizard is no longer busy.
            waitUntil([d] { return !d->isBusy(); });
        }
        // The help is a second dialog over the wizard, so that one is returned, before any further
        // step is taken.
        if (ayuda) {
            d->showHelp();
            wait(200);
            return need(d->helpDialog(), QStringLiteral("the dialog"));
        }
        // Choosing the file has already led to step 1, so the loop makes paso - 1 clicks: none for
        // 1, one for the preview (2), two for the result (3).
        for (int i = 1; i < paso; ++i) {
            d->primaryButton()->click();
            // Each click has to finish its work first, or the next one would reach a wizard that
            // is still busy.
            waitUntil([d] { return !d->isBusy(); });
        }
        wait(200);
        return need(d, QStringLiteral("the dialog"));
    };
}

void pasos(QList<Step> &s)
{
    // Steps that seed or import products carry borrarProductos, and inventario-vacio depends on
    // it: it shows an empty list only because the steps before it cleaned up. The wizard's steps
    // before the result write no products and need no clean-up.
    s += QList<Step>{
        {QStringLiteral("inventario-lista"), kAdmin, lista(), borrarProductos},
        {QStringLiteral("inventario-grid"), kAdmin, lista([](InventarioPage *p) { p->alternarVista(); }),
         borrarProductos},
        // The keyboard on the second row: the line at the list's foot tells its keys.
        {QStringLiteral("inventario-lista-teclado"), kAdmin, lista([](InventarioPage *p) {
             // The focus is given with the reason Tab, as if it had come from the keyboard and not
             // from a click.
             p->lista()->setFocus(Qt::TabFocusReason);
             // Rows count from 0, so index 1 is the second row.
             p->lista()->setCurrentIndex(p->lista()->model()->index(1, 0));
         }),
         borrarProductos},
        {QStringLiteral("inventario-vacio"), kAdmin, go(QStringLiteral("/inventario"))},
        {QStringLiteral("inventario-busqueda"), kAdmin,
         lista([](InventarioPage *p) { p->campoBusqueda()->setText(QStringLiteral("pantalla")); }), borrarProductos},
        {QStringLiteral("inventario-stock-bajo"), kAdmin,
         lista([](InventarioPage *p) { p->elegirFiltro(FiltroStock::stockBajo); }), borrarProductos},
        {QStringLiteral("inventario-sin-resultados"), kAdmin,
         lista([](InventarioPage *p) { p->campoBusqueda()->setText(QStringLiteral("zzz")); }), borrarProductos},
        {QStringLiteral("inventario-grid-sin-stock"), kAdmin, lista([](InventarioPage *p) {
             // The view is changed first and the filter chosen after it, so the picture shows the
             // filtered products in the grid.
             p->alternarVista();
             p->elegirFiltro(FiltroStock::sinStock);
         }),
         borrarProductos},
        {QStringLiteral("inventario-scanner"), kAdmin, lista([](InventarioPage *p) {
             p->alternarModoScanner();
             // None of the samples has this code, so the picture shows a scan without a match. The
             // text is only set in the field; the search itself is started by the next call.
             p->campoScanner()->setText(QStringLiteral("7790001234567"));
             p->buscarPorCodigoEscaneado(QStringLiteral("7790001234567"));
         }),
         borrarProductos},
        {QStringLiteral("producto-nuevo"), kAdmin, editor({}), borrarProductos},
        {QStringLiteral("producto-editar"), kAdmin, editor({}, QStringLiteral("LCD-IP12")), borrarProductos},
        {QStringLiteral("producto-editar-perdida"), kAdmin,
         editor(
             [](ProductoNuevoPage *e) {
                 // This sample was bought at 95, so a sale price of 80 loses 15 on each unit and
                 // the editor has a negative margin to show.
                 e->campoPrecioVenta()->setText(QStringLiteral("80"));
                 verPrecios(e);
             },
             QStringLiteral("LCD-IP12")),
         borrarProductos},
        {QStringLiteral("producto-precios-fuera-de-rango"), kAdmin,
         editor([](ProductoNuevoPage *e) {
             e->campoNombre()->setText(QStringLiteral("Pantalla"));
             e->campoPrecioCompra()->setText(QStringLiteral("inf"));
             e->campoPrecioVenta()->setText(QStringLiteral("1000000000000"));
             e->guardarProducto();
             // Scrolling comes after the attempt to save, so that the messages it brings up are
             // already laid out.
             verPrecios(e);
         }),
         borrarProductos},
        {QStringLiteral("producto-errores"), kAdmin, editor([](ProductoNuevoPage *e) {
             // SSD-480 already belongs to a seeded disk, which makes the code a duplicate. The
             // name is left untouched and the price is zero, so one attempt to save meets several
             // errors.
             e->campoCodigo()->setText(QStringLiteral("SSD-480"));
             e->campoPrecioVenta()->setText(QStringLiteral("0"));
             e->guardarProducto();
         }),
         borrarProductos},
        {QStringLiteral("producto-errores-precios"), kAdmin, editor([](ProductoNuevoPage *e) {
             // The name is filled in so that the errors left are those of the stock and the price,
             // further down in the editor.
             e->campoNombre()->setText(QStringLiteral("Pantalla OLED"));
             e->campoStock()->setText(QString());
             e->campoPrecioVenta()->setText(QStringLiteral("0"));
             e->guardarProducto();
             verPrecios(e);
         }),
         borrarProductos},
        {QStringLiteral("importar-productos-1-archivo"), kAdmin, asistente(0)},
        {QStringLiteral("importar-productos-2-mapeo"), kAdmin, asistente(1)},
        {QStringLiteral("importar-productos-ayuda"), kAdmin, asistente(1, true)},
        {QStringLiteral("importar-productos-3-vista-previa"), kAdmin, asistente(2)},
        {QStringLiteral("importar-productos-4-resultado"), kAdmin, asistente(3), borrarProductos},
        {QStringLiteral("importar-productos-4-resultado-con-errores"), kAdmin, asistente(3, false, csvConErrores),
         borrarProductos},
    };
}

} // namespace

SCREENSHOT_STEPS(60, pasos)
