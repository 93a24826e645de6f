// Screenshot steps of a saved order's pages: the detail page in every state (view and edit), the
// state-change confirmation, the parts card with lines, the costs editor and the receipt preview.

#include "screenshots.h"

#include "core/database/sqlite_service.h"
#include "core/navigation/app_router.h"
#include "core/utils/iso_date.h"
#include "modules/ordenes/pages/orden_detalle_page.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/widgets/repuestos_orden_model.h"
#include "modules/ordenes/widgets/repuestos_orden_section.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/confirm_dialog.h"

#include <QScrollArea>
#include <QScrollBar>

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
    db.update(QStringLiteral("ordenes"),
              {{QStringLiteral("diagnostico"), QStringLiteral("Conector de carga dañado; batería al 71 %.")},
               {QStringLiteral("costo_mano_obra"), 1200.0},
               {QStringLiteral("descuento"), 100.0},
               {QStringLiteral("fecha_estimada"), IsoDate::format(QDateTime::currentDateTime().addSecs(3600))}},
              QStringLiteral("id = 2"));
    const qint64 producto = db.insert(QStringLiteral("inventario"),
                                      {{QStringLiteral("nombre"), QStringLiteral("Batería Li-ion 4000 mAh")},
                                       {QStringLiteral("stock_actual"), 8},
                                       {QStringLiteral("precio_venta"), 850.0},
                                       {QStringLiteral("created_at"), IsoDate::now()},
                                       {QStringLiteral("updated_at"), IsoDate::now()}});
    SQLiteService::insertRepuestoOrden(2, producto, 1, 850.0);
    SQLiteService::insertRepuestoOrdenManual(2, QStringLiteral("Flex de carga USB-C"), 2, 320.0);
}

void sinDatos()
{
    Database &db = SQLiteService::database();
    db.execute(QStringLiteral("DELETE FROM repuestos_orden"));
    db.execute(QStringLiteral("DELETE FROM inventario"));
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

std::function<QWidget *(QuorvexApp &)> detalle(qint64 id, bool edicion, bool abajo = false)
{
    return [id, edicion, abajo](QuorvexApp &app) -> QWidget * {
        app.router().go(QStringLiteral("/ordenes"));
        app.router().push(QStringLiteral("/ordenes/%1").arg(id));
        auto *page = qobject_cast<OrdenDetallePage *>(app.router().currentPage());
        if (page && edicion)
            page->alternarEdicion();
        if (page && abajo) {
            wait(200);
            if (auto *scroll = page->findChild<QScrollArea *>())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        }
        return nullptr;
    };
}

QWidget *confirmacion(QuorvexApp &app)
{
    detalle(1, false)(app);
    auto *d = new ConfirmDialog(QStringLiteral("¿Confirmar cambio de estado?"),
                                OrdenEstadoService::textoConfirmacion(QStringLiteral("recepcion"),
                                                                      QStringLiteral("en_proceso")),
                                QStringLiteral("Confirmar"), app.router().currentPage());
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    wait(200);
    return nullptr;
}

std::function<QWidget *(QuorvexApp &)> preview(bool ticket)
{
    return [ticket](QuorvexApp &app) -> QWidget * {
        detalle(2, false)(app);
        if (auto *page = qobject_cast<OrdenDetallePage *>(app.router().currentPage()))
            page->vistaPrevia();
        if (ticket)
            if (auto *p = qobject_cast<ReciboPreviewPage *>(app.router().currentPage()))
                p->setFormato(ReciboPreviewPage::Formato::Termica80mm);
        return nullptr;
    };
}

void pasos(QList<Step> &s)
{
    for (const auto &[estado, id] : kPorEstado) {
        s.append({QStringLiteral("orden-detalle-%1").arg(estado), kAdmin, detalle(id, false)});
        if (estado != QStringLiteral("entregado"))
            s.append({QStringLiteral("orden-detalle-%1-edicion").arg(estado), kAdmin, detalle(id, true)});
    }
    s += QList<Step>{
        {QStringLiteral("orden-detalle-con-repuestos"), kAdmin,
         [](QuorvexApp &app) {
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
             SQLiteService::database().update(QStringLiteral("ordenes"), {{QStringLiteral("descuento"), 2500.0}},
                                               QStringLiteral("id = 2"));
             detalle(2, true, true)(app);
             auto *page = qobject_cast<OrdenDetallePage *>(app.router().currentPage());
             if (!page || page->repuestos()->modelo()->rowCount() < 2)
                 return nullptr;
             page->repuestos()->eliminar(page->repuestos()->modelo()->lineas().last().id);
             wait(200);
             return nullptr;
         },
         sinDatos},
        {QStringLiteral("orden-detalle-montos-invalidos"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             conDatos();
             detalle(2, true, true)(app);
             if (auto *page = qobject_cast<OrdenDetallePage *>(app.router().currentPage())) {
                 page->campoManoObra()->setText(QStringLiteral("-1"));
                 page->campoDescuento()->setText(QStringLiteral("inf"));
                 page->guardarCambios();
             }
             return nullptr;
         },
         sinDatos},
        {QStringLiteral("orden-editar"), kAdmin,
         [](QuorvexApp &app) {
             conDatos();
             app.router().go(QStringLiteral("/ordenes"));
             app.router().push(QStringLiteral("/ordenes/editar/2"));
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
    };
}

} // namespace

SCREENSHOT_STEPS(55, pasos)
