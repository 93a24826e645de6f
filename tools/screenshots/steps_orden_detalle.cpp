// Screenshot steps of a saved order's pages: the detail page in every state (view and edit), the
// state-change confirmation, the parts card with lines, the costs editor and the receipt preview.
// Each detail step checks that its order is in the state the picture's name says.

#include "screenshots.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/database/sqlite_service_ordenes.h"
#include "shell/navigation/app_router.h"
#include "core/utils/iso_date.h"
#include "modules/ordenes/pages/orden_detalle_page.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/repuestos_orden_model.h"
#include "modules/ordenes/widgets/repuestos_orden_section.h"
#include "core/records/equipo.h"
#include "core/records/estado_orden.h"
#include "core/records/orden.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/form_dialog.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

using namespace Shots;

namespace {

// Seeded orders, one per state.
const QList<QPair<QString, qint64>> kPorEstado = {
    {QStringLiteral("recepcion"), 1}, {QStringLiteral("en_proceso"), 2}, {QStringLiteral("listo"), 4},
    {QStringLiteral("entregado"), 5}, {QStringLiteral("suspendido"), 6}};

// Order 2 with a diagnosis, amounts and two part lines (one external).
void conDatos()
{
    Database &db = SQLiteService::database();
    // Only the diagnosis, labour, discount and estimated date are written here. The date is an
    // hour after the moment of the run, so it still lies ahead when the picture is taken.
    db.update(QStringLiteral("ordenes"),
              {{QStringLiteral("diagnostico"), QStringLiteral("Conector de carga dañado; batería al 71 %.")},
               {QStringLiteral("costo_mano_obra"), 1200.0},
               {QStringLiteral("descuento"), 100.0},
               {QStringLiteral("fecha_estimada"), IsoDate::format(QDateTime::currentDateTime().addSecs(3600))}},
              QStringLiteral("id = 2"));
    // The new row's id is kept because the first part line below refers to this product. The
    // second line has a name of its own and needs no product.
    const qint64 producto = db.insert(QStringLiteral("inventario"),
                                      {{QStringLiteral("nombre"), QStringLiteral("Batería Li-ion 4000 mAh")},
                                       {QStringLiteral("stock_actual"), 8},
                                       {QStringLiteral("precio_venta"), 850.0},
                                       {QStringLiteral("created_at"), IsoDate::now()},
                                       {QStringLiteral("updated_at"), IsoDate::now()}});
    // One battery at 850 and two cables at 320 make 1490 in parts. With labour of 1200 the
    // subtotal is 2690, and the discount of 100 leaves 2590.
    SQLiteService::insertRepuestoOrden(2, producto, 1, 850.0);
    SQLiteService::insertRepuestoOrdenManual(2, QStringLiteral("Flex de carga USB-C"), 2, 320.0);
}

// Cleanup for the steps that call conDatos. It empties both tables whole instead of looking for
// the rows that were added, so it also covers the extra products of dialogoRepuesto, but any other
// product or part line goes with them. Order 2 itself stays, with its amounts at zero and its
// diagnosis and estimated date null.
void sinDatos()
{
    Database &db = SQLiteService::database();
    // The part lines go before the products, so no line is left pointing at a product that is
    // gone.
    db.execute(QStringLiteral("DELETE FROM repuestos_orden"));
    db.execute(QStringLiteral("DELETE FROM inventario"));
    // The parts cost and both totals are cleared as well, although conDatos does not write them
    // directly, so that no sum from the deleted lines stays on the order.
    db.update(QStringLiteral("ordenes"),
              {{QStringLiteral("diagnostico"), QVariant()},
               {QStringLiteral("costo_mano_obra"), 0.0},
               {QStringLiteral("costo_repuestos"), 0.0},
               {QStringLiteral("descuento"), 0.0},
               {QStringLiteral("total"), 0.0},
               {QStringLiteral("costo_total"), 0.0},
               {QStringLiteral("fecha_estimada"), QVariant()}},
              QStringLiteral("id = 2"));
}

// The detail page of order `id`, which must be in `estado` (empty: any), in view or edit mode.
std::function<QWidget *(QuorvexApp &)> detalle(qint64 id, bool edicion, bool abajo = false, const QString &estado = {})
{
    // Everything is captured by value, the state's text included, because the steps are built as a
    // list first and run later.
    return [id, edicion, abajo, estado](QuorvexApp &app) -> QWidget * {
        // The order is pushed over the orders board, so the detail page has a page beneath it to
        // go back to.
        go(QStringLiteral("/ordenes"))(app);
        app.router().push(QStringLiteral("/ordenes/%1").arg(id));
        auto *page = Shots::page<OrdenDetallePage>(app, QStringLiteral("the order's detail page"));
        // The order can arrive later than the page, and orden() is empty until then. The state is
        // read from it just below, so the wait has to come first.
        if (!waitUntil([page] { return page->orden().has_value(); }))
            fail(QStringLiteral("the order %1 was not loaded").arg(id));
        const QString tiene = page->orden()->value(QStringLiteral("estado")).toString();
        // Guards the picture's name against a change in the seeded data: if order 4 were no longer
        // in "listo", the step for "listo" would fail instead of photographing another state. An
        // empty estado skips the check.
        if (!estado.isEmpty() && tiene != estado)
            fail(QStringLiteral("the order %1 is in %2, not in %3").arg(id).arg(tiene, estado));
        if (edicion) {
            // This call toggles the mode, so it must run once on a freshly opened page. The check
            // after it makes sure that the toggle ended in editing and not in viewing.
            page->alternarEdicion();
            if (!page->enEdicion())
                fail(QStringLiteral("the order's detail page did not switch to editing"));
        }
        if (abajo) {
            // The scroll bar's maximum depends on the laid-out content, so it is read only after a
            // pause. Half of it is used: a maximum of 600 scrolls to 300, which brings the middle
            // of the page into view.
            wait(200);
            auto *scroll = need(page->findChild<QScrollArea *>(), QStringLiteral("the detail page's scroll area"));
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        }
        return nullptr;
    };
}

// The state-change question the detail page asks before moving an order on (its primary action
// on a received order), photographed while it waits for an answer.
QWidget *confirmacion(QuorvexApp &app)
{
    // The primary action depends on the order's state, so order 1 is checked to be in "recepcion"
    // before it is triggered.
    detalle(1, false, false, QStringLiteral("recepcion"))(app);
    auto *page = Shots::page<OrdenDetallePage>(app, QStringLiteral("the order's detail page"));
    // The action is put off to the event loop because it waits for the user's answer. Called
    // directly, it would hold this function before the line below could arrange for the dialog to
    // be found. With page as the context object, the call is dropped if the page is destroyed
    // first.
    QTimer::singleShot(0, page, [page] { page->accionPrimaria(); });
    // The dialog does not exist yet at this point, so a function that finds it later is handed
    // over instead of a widget.
    deferred([] { return dialog<ConfirmDialog>(QStringLiteral("the state-change confirmation")); });
    return nullptr;
}

// Opens the receipt preview of order 2 through its detail page, as a user would reach it. With
// `ticket` the format is switched to the 80 mm thermal one; otherwise the preview keeps the format
// it opens with. It writes no data itself, so the steps that use it call conDatos beforehand.
std::function<QWidget *(QuorvexApp &)> preview(bool ticket)
{
    return [ticket](QuorvexApp &app) -> QWidget * {
        detalle(2, false)(app);
        Shots::page<OrdenDetallePage>(app, QStringLiteral("the order's detail page"))->vistaPrevia();
        auto *p = Shots::page<ReciboPreviewPage>(app, QStringLiteral("the receipt preview"));
        if (ticket)
            p->setFormato(ReciboPreviewPage::Formato::Termica80mm);
        return nullptr;
    };
}

// A dialog of the parts card of order 2 (with its two lines), on the detail page in edit mode:
// `abrir` opens it on the card, `llenar` fills it in.
std::function<QWidget *(QuorvexApp &)> dialogoRepuesto(const std::function<void(RepuestosOrdenSection *)> &abrir,
                                                       const std::function<void(QDialog *)> &llenar = {})
{
    // Copies of both functions are kept in the step, since the lambdas passed in are temporaries
    // that are gone by the time it runs.
    return [abrir, llenar](QuorvexApp &app) -> QWidget * {
        conDatos();
        // Together with the battery from conDatos this makes three products, with 8, 3 and 15
        // units in stock, so that the product search has several rows to list.
        for (const auto &[nombre, stock, precio] : {std::tuple{QStringLiteral("Batería Li-ion 5000 mAh"), 3, 990.0},
                                                    std::tuple{QStringLiteral("Conector de carga USB-C"), 15, 180.0}})
            SQLiteService::database().insert(QStringLiteral("inventario"),
                                             {{QStringLiteral("nombre"), nombre},
                                              {QStringLiteral("stock_actual"), stock},
                                              {QStringLiteral("precio_venta"), precio},
                                              {QStringLiteral("created_at"), IsoDate::now()},
                                              {QStringLiteral("updated_at"), IsoDate::now()}});
        // Opened only after all the data is written, so that the page loads the part lines. It is
        // in edit mode and scrolled halfway.
        detalle(2, true, true)(app);
        auto *page = Shots::page<OrdenDetallePage>(app, QStringLiteral("the order's detail page"));
        RepuestosOrdenSection *card = need(page->repuestos(), QStringLiteral("the parts card"));
        if (card->modelo()->rowCount() < 2)
            fail(QStringLiteral("the order has fewer than two part lines"));
        // The function must return with its dialog still open, because the card is asked for that
        // dialog right afterwards. One that blocked until an answer came would stall the step
        // here.
        abrir(card);
        QDialog *d = need(card->dialogoAbierto(), QStringLiteral("the part dialog"));
        // The dialog can exist before it is on screen, so its visibility is awaited before
        // anything is filled in.
        if (!waitUntil([d] { return d->isVisible(); }))
            fail(QStringLiteral("the part dialog was not shown"));
        // llenar is optional, and calling an empty std::function would throw
        // std::bad_function_call.
        if (llenar)
            llenar(d);
        wait(150);
        return d;
    };
}

// A delivered order of a customer whose name and e-mail are far longer than the window is wide.
qint64 ordenNombreLargo()
{
    // The rows are created in the order in which they depend on each other: the device needs the
    // customer's id, and the order needs both.
    const qint64 cliente = SQLiteService::insertCliente(QVariantMap{
        {QStringLiteral("nombre"), QStringLiteral("Maximiliano Bartolomé Constantino de los Santos Inocentes")},
        {QStringLiteral("apellido"), QStringLiteral("Fernández-Villavicencio Rodríguez Zubizarreta Echeverría")},
        {QStringLiteral("telefono"), QStringLiteral("098 765 432")},
        {QStringLiteral("email"), QStringLiteral("maximiliano.bartolome.constantino.fernandez.villavicencio@correo.com.uy")}});
    const qint64 equipo = SQLiteService::insertEquipo(
        Equipo{.clienteId = cliente,
               .tipo = QStringLiteral("Computadora"),
               .marca = QStringLiteral("Lenovo"),
               .modelo = QStringLiteral("ThinkPad X1 Carbon Gen 11 Edición Profesional Ultraliviana")}
            .toMap());
    // The order is stored as delivered from the start instead of being moved there state by state.
    // Its new id is returned so that detalle can open it.
    return SQLiteService::insertOrden(Orden{.equipoId = equipo,
                                            .clienteId = cliente,
                                            .estado = EstadoOrden::entregado,
                                            .problemaReportado = QStringLiteral("No enciende después de una caída")}
                                          .toMap());
}

// Each entry holds the picture's name, the user it is taken as, the function that prepares the
// screen and, where that function changes the database, one that undoes the change. The steps
// share one set of seeded orders, so a step that writes data without its undo function would alter
// the pictures after it.
void pasos(QList<Step> &s)
{
    // The order is inserted inside the lambda, when the step runs, and not while the list is being
    // built. That is also why detalle is called in there: it needs the new id.
    s.append({QStringLiteral("orden-detalle-nombre-largo"), kAdmin,
              [](QuorvexApp &app) { return detalle(ordenNombreLargo(), false)(app); },
              [] {
                  Database &db = SQLiteService::database();
                  // The customer has to go last: the orders and devices are found through the
                  // customer's name, and deleting that row first would leave both behind.
                  db.execute(QStringLiteral("DELETE FROM ordenes WHERE cliente_id IN (SELECT id FROM clientes WHERE nombre LIKE 'Maximiliano%')"));
                  db.execute(QStringLiteral("DELETE FROM equipos WHERE cliente_id IN (SELECT id FROM clientes WHERE nombre LIKE 'Maximiliano%')"));
                  db.execute(QStringLiteral("DELETE FROM clientes WHERE nombre LIKE 'Maximiliano%'"));
              }});
    // Gives nine steps for the five states: a view picture of each, and an edit picture of each
    // but the delivered one.
    for (const auto &[estado, id] : kPorEstado) {
        s.append({QStringLiteral("orden-detalle-%1").arg(estado), kAdmin, detalle(id, false, false, estado)});
        if (estado != QStringLiteral("entregado"))
            s.append({QStringLiteral("orden-detalle-%1-edicion").arg(estado), kAdmin, detalle(id, true, false, estado)});
    }
    s += QList<Step>{
        {QStringLiteral("orden-detalle-con-repuestos"), kAdmin,
         [](QuorvexApp &app) {
             // The data has to be in the database before the detail page opens, because the page
             // loads the order as it opens.
             conDatos();
             return detalle(2, false)(app);
         },
         sinDatos},
        {QStringLiteral("orden-detalle-repuestos-edicion"), kAdmin,
         [](QuorvexApp &app) {
             conDatos();
             return detalle(2, true, true)(app);
         },
         sinDatos},
        {QStringLiteral("orden-confirmar-estado"), kAdmin, confirmacion},
        // A removed part leaves the discount above the subtotal: it comes down, and the bar says so.
        {QStringLiteral("orden-detalle-descuento-rebajado"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             conDatos();
             // Replaces the discount of 100 set by conDatos. At this point 2500 is still allowed,
             // since labour of 1200 and parts of 1490 make a subtotal of 2690.
             SQLiteService::database().update(QStringLiteral("ordenes"), {{QStringLiteral("descuento"), 2500.0}},
                                               QStringLiteral("id = 2"));
             detalle(2, true, true)(app);
             auto *page = Shots::page<OrdenDetallePage>(app, QStringLiteral("the order's detail page"));
             // Two lines are needed here: last() below must not be called on an empty list, and
             // one part should remain after the removal.
             if (page->repuestos()->modelo()->rowCount() < 2)
                 fail(QStringLiteral("the order has fewer than two part lines"));
             // Whichever line comes last, the discount ends up too high: without the cables (640)
             // the subtotal is 2050, without the battery (850) it is 1840, and both are below
             // 2500.
             page->repuestos()->eliminar(page->repuestos()->modelo()->lineas().last().id);
             wait(200);
             return nullptr;
         },
         sinDatos},
        {QStringLiteral("orden-detalle-montos-invalidos"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             conDatos();
             detalle(2, true, true)(app);
             auto *page = Shots::page<OrdenDetallePage>(app, QStringLiteral("the order's detail page"));
             page->campoManoObra()->setText(QStringLiteral("-1"));
             page->campoDescuento()->setText(QStringLiteral("inf"));
             page->guardarCambios();
             return nullptr;
         },
         sinDatos},
        {QStringLiteral("orden-editar"), kAdmin,
         [](QuorvexApp &app) {
             conDatos();
             go(QStringLiteral("/ordenes"))(app);
             app.router().push(QStringLiteral("/ordenes/editar/2"));
             // Compares where the router ended up with the address asked for, so that a route that
             // leads elsewhere fails the step instead of giving a picture of another page.
             if (app.router().location() != QLatin1String("/ordenes/editar/2"))
                 fail(QStringLiteral("the order's edit page was not opened"));
             // This lambda declares no return type, so the cast makes it return QWidget * rather
             // than std::nullptr_t.
             return static_cast<QWidget *>(nullptr);
         },
         sinDatos},
        {QStringLiteral("orden-recibo-a4"), kAdmin,
         [](QuorvexApp &app) {
             conDatos();
             return preview(false)(app);
         },
         sinDatos},
        {QStringLiteral("orden-recibo-ticket"), kAdmin,
         [](QuorvexApp &app) {
             conDatos();
             return preview(true)(app);
         },
         sinDatos},
        {QStringLiteral("orden-detalle-tecnico"), kTecnico, detalle(1, false)},
        {QStringLiteral("orden-detalle-origen-repuesto"), kAdmin,
         dialogoRepuesto([](RepuestosOrdenSection *c) { c->mostrarSelectorTipo(); }), sinDatos},
        {QStringLiteral("orden-detalle-buscar-producto"), kAdmin,
         dialogoRepuesto([](RepuestosOrdenSection *c) { c->mostrarBuscadorProducto(); },
                         [](QDialog *d) {
                             // The dialog arrives as a plain QDialog, and the cast gives null if a
                             // different one was opened, which need() then reports under this
                             // name.
                             auto *b = need(qobject_cast<BuscarProductoDialog *>(d), QStringLiteral("the product search"));
                             // The row is chosen before the quantity is typed. Two units are
                             // within the stock of all three products (8, 3 and 15), so the
                             // picture shows a valid choice whichever of them is listed first.
                             b->_elegirFila(0);
                             b->cantidad()->setText(QStringLiteral("2"));
                         }),
         sinDatos},
        {QStringLiteral("orden-detalle-repuesto-externo"), kAdmin,
         dialogoRepuesto([](RepuestosOrdenSection *c) { c->mostrarFormExterno(); }), sinDatos},
        // Pressed "Agregar" with the name empty and a price that is no number.
        {QStringLiteral("orden-detalle-repuesto-externo-errores"), kAdmin,
         dialogoRepuesto([](RepuestosOrdenSection *c) { c->mostrarFormExterno(); },
                         [](QDialog *d) {
                             auto *f = need(qobject_cast<FormDialog *>(d), QStringLiteral("the external part form"));
                             // The field is found by its object name, so renaming it in the form
                             // breaks this step. The text "doce" is the word for twelve and not a
                             // numeral, and the name field is left as it opened.
                             child<TextField>(f, QStringLiteral("precioRepuesto"), QStringLiteral("the price field"))
                                 ->setText(QStringLiteral("doce"));
                             // A real click takes the same path as a user's. If the form is hidden
                             // afterwards, it has accepted the part, and there would be no error
                             // messages to photograph.
                             need(f->confirmButton(), QStringLiteral("the form's \"Agregar\""))->click();
                             if (!f->isVisible())
                                 fail(QStringLiteral("the form closed with a wrong part"));
                         }),
         sinDatos},
        {QStringLiteral("orden-detalle-eliminar-repuesto"), kAdmin,
         dialogoRepuesto([](RepuestosOrdenSection *c) { c->pedirEliminar(1); }), sinDatos},
    };
}

} // namespace

SCREENSHOT_STEPS(55, pasos)
