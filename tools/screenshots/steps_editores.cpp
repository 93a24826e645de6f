// Every editor as it opens, its save button in view: the pushed editors carry it in their top bar,
// the settings' editors at the top of their section. A step whose save button is missing, hidden
// or out of the window fails (take them at 900 x 650 to see the smallest window).

#include "screenshots.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "modules/clientes/pages/cliente_detalle_page.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/pages/producto_nuevo_page.h"
#include "modules/ordenes/pages/orden_detalle_page.h"
#include "core/records/equipo.h"
#include "core/records/producto.h"
#include "shared/widgets/icon_button.h"

#include <QApplication>
#include <QPushButton>

using namespace Shots;

namespace {

// The shown button of `root` labelled `label`, whole inside the window it stands in; anything
// else fails the step.
QPushButton *saveInView(QWidget *root, const QString &label)
{
    // The null test comes before root is captured and used below.
    need(root, QStringLiteral("the editor"));
    // The result of this wait is not looked at: if the editor never shows, the search below finds
    // no visible button and the step fails there, naming the label.
    waitUntil([&] { return root->isVisible(); });
    wait(150);
    // The search goes through nested children too, and the first visible button with this exact
    // text decides. Hidden ones are skipped, since a page may hold the same label in a part it is
    // not showing.
    for (QPushButton *b : root->findChildren<QPushButton *>()) {
        if (b->text() != label || !b->isVisible())
            continue;
        // For a button in a dialog this is the dialog, not the main window, so it is measured
        // against the frame it is drawn in.
        const QWidget *w = b->window();
        // mapTo turns the button's top left corner into window coordinates, so the offsets of the
        // containers in between are counted.
        const QRect inWindow(b->mapTo(w, QPoint()), b->size());
        // The whole rectangle must fit, not just its corner. In a window 900 wide, whose pixels
        // run from 0 to 899, a button 120 wide passes at x = 780 (780 to 899) and fails at 781.
        if (!w->rect().contains(inWindow))
            fail(QStringLiteral("\"%1\" stands at %2,%3, out of the %4x%5 window")
                     .arg(label)
                     .arg(inWindow.x())
                     .arg(inWindow.y())
                     .arg(w->width())
                     .arg(w->height()));
        return b;
    }
    // Nothing is returned after this line, so the function relies on fail() not coming back to it.
    fail(QStringLiteral("the button \"%1\" is not shown").arg(label));
}

// The page the router shows once it is `T`, with its save button in view.
template <typename T> QWidget *pageWithSave(QuorvexApp &app, const QString &label)
{
    // Asking for the page by its type also proves that the right editor was opened, which the
    // router's location cannot tell for a page pushed as a ready widget.
    saveInView(page<T>(app, QStringLiteral("the editor")), label);
    return nullptr;
}

// A step that opens the editor `path` on top of the page `from`, as a user coming from the list
// would, and checks the button `label` in it.
std::function<QWidget *(QuorvexApp &)> pushed(const QString &from, const QString &path, const QString &label)
{
    // The strings are captured by copy because the step runs long after this function has
    // returned.
    return [from, path, label](QuorvexApp &app) -> QWidget * {
        go(from)(app);
        app.router().push(path);
        // Without this test a refused or redirected push would leave another page current, and the
        // failure would speak of a missing button instead of the editor that did not open. The
        // comparison is exact.
        if (app.router().location() != path)
            fail(QStringLiteral("the editor %1 was not opened").arg(path));
        saveInView(app.router().currentPage(), label);
        return nullptr;
    };
}

// A settings section opened, as the user opens it: its header clicked where the page shows it.
std::function<QWidget *(QuorvexApp &)> section(const QString &title, const QString &label)
{
    return [title, label](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/configuracion"))(app);
        // The Shots:: prefix is needed: the variable being declared is also called page and
        // already hides the function template in its own initializer.
        auto *page = Shots::page<ConfiguracionPage>(app, QStringLiteral("the settings page"));
        // The section is looked up and clicked only once the page reports that it has finished
        // loading.
        waitUntil([page] { return !page->isLoading(); });
        SeccionColapsable *s = need(page->seccion(title), QStringLiteral("the section ") + title);
        s->cabecera()->click();
        // While the section unfolds its contents still move, so a position measured now would not
        // be the final one.
        waitUntil([s] { return !s->isAnimando(); });
        // Only the section's own children are searched, so a button with the same label in another
        // section cannot stand in for a missing one.
        saveInView(s, label);
        return nullptr;
    };
}

// Id of the product inserted by the step editor-producto-editar. It is a global because the step
// and its clean-up are two separate functions: the first sets it, the second deletes that row.
qint64 g_producto = 0;

void pasos(QList<Step> &s)
{
    s << Step{QStringLiteral("editor-cliente-nuevo"), kAdmin,
              pushed(QStringLiteral("/clientes"), QStringLiteral("/clientes/nuevo"), QStringLiteral("Guardar"))};
    // Here the editor is a dialog with a window of its own, so the step returns it, where the
    // steps for pages return null. Customer 1 must exist.
    s << Step{QStringLiteral("editor-cliente-editar"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  go(QStringLiteral("/clientes/1"))(app);
                  auto *detalle = page<ClienteDetallePage>(app, QStringLiteral("the customer's page"));
                  detalle->editButton()->click();
                  // click() runs its connected slots before it returns, so the dialog can be asked
                  // for straight away. That holds as long as it opens without blocking.
                  QDialog *d = need(detalle->openDialog(), QStringLiteral("the customer's edit dialog"));
                  saveInView(d, QStringLiteral("Guardar"));
                  return d;
              }};
    s << Step{QStringLiteral("editor-orden-nueva"), kAdmin,
              pushed(QStringLiteral("/ordenes"), QStringLiteral("/ordenes/nueva"), QStringLiteral("Guardar"))};
    s << Step{QStringLiteral("editor-orden-editar"), kAdmin,
              pushed(QStringLiteral("/ordenes"), QStringLiteral("/ordenes/editar/1"), QStringLiteral("Guardar"))};
    s << Step{QStringLiteral("editor-orden-detalle"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  go(QStringLiteral("/ordenes/1"))(app);
                  auto *detalle = page<OrdenDetallePage>(app, QStringLiteral("the order's page"));
                  // The order is edited inside its own page rather than in a pushed editor, so the
                  // save button is searched for in the page already shown.
                  detalle->alternarEdicion();
                  saveInView(detalle, QStringLiteral("Guardar"));
                  return nullptr;
              }};
    s << Step{QStringLiteral("editor-producto-nuevo"), kAdmin,
              pushed(QStringLiteral("/inventario"), QStringLiteral("/inventario/nuevo"), QStringLiteral("Guardar"))};
    s << Step{QStringLiteral("editor-producto-editar"), kAdmin,
              [](QuorvexApp &app) -> QWidget * {
                  // The product goes in before the inventory is opened, so the page finds it when
                  // it loads.
                  g_producto = SQLiteService::insertProducto(
                      QVariantMap{{QStringLiteral("nombre"), QStringLiteral("Pantalla LCD iPhone 12")},
                                  {QStringLiteral("codigo_interno"), QStringLiteral("LCD-IP12")},
                                  {QStringLiteral("stock_actual"), qint64(4)},
                                  {QStringLiteral("precio_compra"), 100.0},
                                  {QStringLiteral("precio_venta"), 150.0}});
                  go(QStringLiteral("/inventario"))(app);
                  auto *lista = page<InventarioPage>(app, QStringLiteral("the inventory"));
                  // The lookup is dereferenced directly and relies on the insert above having
                  // given the id of an existing row.
                  lista->editarProducto(*SQLiteService::getProductoById(g_producto));
                  // Editing labels the button "Actualizar" where a new product has "Guardar", so
                  // the check also fails if the editor opened for a new product.
                  return pageWithSave<ProductoNuevoPage>(app, QStringLiteral("Actualizar"));
              },
              [] { SQLiteService::deleteProducto(g_producto); }};
    s << Step{QStringLiteral("editor-equipo-nuevo"), kAdmin,
              pushed(QStringLiteral("/equipos"), QStringLiteral("/equipos/nuevo"), QStringLiteral("Guardar Equipo"))};
    s << Step{QStringLiteral("editor-equipo-editar"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  go(QStringLiteral("/equipos"))(app);
                  // first() needs a result that is not empty, so the device with id 1 must be in
                  // the database.
                  const Equipo equipo = Equipo::fromMap(
                      SQLiteService::database().query(QStringLiteral("equipos"), {.where = QStringLiteral("id = 1")}).first());
                  // The page is built here with its device and handed to the router as a widget.
                  // There is no path to compare afterwards, so the next line checks the page's
                  // type instead.
                  app.router().pushPage(new EquipoNuevoPage(equipo));
                  return pageWithSave<EquipoNuevoPage>(app, QStringLiteral("Guardar Cambios"));
              }};
    s << Step{QStringLiteral("editor-mi-perfil"), kAdmin,
              section(QStringLiteral("Mi Perfil"), QStringLiteral("Guardar Cambios"))};
    s << Step{QStringLiteral("editor-taller"), kAdmin,
              section(QStringLiteral("Taller"), QStringLiteral("Guardar configuración"))};
}

} // namespace

SCREENSHOT_STEPS(95, pasos)
