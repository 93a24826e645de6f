// Screenshot steps of the equipment pages.

#include "screenshots.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "shell/navigation/app_router.h"
#include "modules/equipos/pages/equipo_detalle_page.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "core/records/equipo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using namespace Shots;

namespace {

// The detail page of the first device on one of its tabs.
std::function<QWidget *(QuorvexApp &)> equipoDetalle(int tab, bool visor = false)
{
    return [tab, visor](QuorvexApp &app) -> QWidget * {
        // The list is opened first so that the detail page is pushed on top of it, as in normal
        // use.
        go(QStringLiteral("/equipos"))(app);
        auto *page = new EquipoDetallePage(1);
        app.router().pushPage(page);
        // The steps below use 0 for the details, 1 for the orders and 2 for the photos; a change
        // in the order of the tabs must be followed there.
        page->pestanas()->setCurrentIndex(tab);
        // The viewer is asked for only together with the photos tab, whose first picture (index 0)
        // it opens.
        if (visor) {
            wait(300); // the grid lays its tiles out first
            page->verFotoCompleta(0);
        }
        return nullptr;
    };
}

// The device editor, empty for a new device or, with `edicion`, filled from device 1 with three
// pictures added and the view scrolled to its end.
std::function<QWidget *(QuorvexApp &)> equipoEditor(bool edicion)
{
    return [edicion](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/equipos"))(app);
        // Left without a value it makes the editor start a new device, so one constructor call
        // serves both cases.
        std::optional<Equipo> equipo;
        if (edicion)
            equipo = Equipo::fromMap(
                SQLiteService::database().query(QStringLiteral("equipos"), {.where = QStringLiteral("id = 1")}).first());
        auto *page = new EquipoNuevoPage(equipo);
        app.router().pushPage(page);
        if (edicion) {
            // The pictures are read from the working directory, so the tool must run where
            // foto_equipo_1.jpg to foto_equipo_3.jpg lie.
            const QDir dir = QDir::current();
            page->agregarFotos({dir.filePath(QStringLiteral("foto_equipo_1.jpg")),
                                dir.filePath(QStringLiteral("foto_equipo_2.jpg")),
                                dir.filePath(QStringLiteral("foto_equipo_3.jpg"))});
            // Scrolled down to the picked pictures and the buttons.
            wait(200);
            // The scroll bar's maximum is right only after the added pictures have been laid out,
            // hence the wait before it. Read earlier, it would stop short of the buttons.
            if (auto *scroll = page->findChild<QScrollArea *>())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        return nullptr;
    };
}

// The device editor with its customer list open under the field, as Alt+Down, F4 or a click
// opens it: more customers than the list shows at once, so that it scrolls; editing, the list
// stands at the device's customer.
std::function<QWidget *(QuorvexApp &)> listaClientes(bool edicion)
{
    return [edicion](QuorvexApp &app) -> QWidget * {
        // Ten first names with three surnames give 30 customers, enough to overflow the list.
        const QStringList nombres = {QStringLiteral("Ana"),    QStringLiteral("Bruno"),  QStringLiteral("Carla"),
                                     QStringLiteral("Diego"),  QStringLiteral("Elena"),  QStringLiteral("Federico"),
                                     QStringLiteral("Gabriela"), QStringLiteral("Hugo"), QStringLiteral("Inés"),
                                     QStringLiteral("Jorge")};
        const QStringList apellidos = {QStringLiteral("Acosta"), QStringLiteral("Benítez"), QStringLiteral("Castro")};
        // The customers are inserted before the editor is built, so they are there when it reads
        // them.
        for (const QString &apellido : apellidos)
            for (const QString &nombre : nombres)
                SQLiteService::insertCliente(
                    QVariantMap{{QStringLiteral("nombre"), nombre}, {QStringLiteral("apellido"), apellido}});
        go(QStringLiteral("/equipos"))(app);
        std::optional<Equipo> equipo;
        if (edicion)
            equipo = Equipo::fromMap(
                SQLiteService::database().query(QStringLiteral("equipos"), {.where = QStringLiteral("id = 1")}).first());
        auto *page = new EquipoNuevoPage(equipo);
        app.router().pushPage(page);
        QComboBox *combo = need(page->comboCliente(), QStringLiteral("the customer drop-down"));
        // An index of -1 means no choice. For a new device that is allowed; for an existing one it
        // would mean that its customer was not found.
        if (edicion && combo->currentIndex() < 0)
            fail(QStringLiteral("the device's customer is not chosen"));
        wait(200);
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView *lista = combo->view();
        // The wait's result is tested here, since a picture of a closed list would look like a
        // plain editor and go unnoticed.
        if (!waitUntil([lista] { return lista->isVisible(); }))
            fail(QStringLiteral("the customer list did not open"));
        // Editing, the drop-down holds only the device's customer until its list opens.
        if (!waitUntil([combo] { return combo->count() > combo->maxVisibleItems(); }))
            fail(QStringLiteral("the customer list fits without scrolling (%1 customers)").arg(combo->count()));
        // The view sits inside a container that the combo box opens as a separate top level
        // window, and that whole container is what has to be drawn.
        QWidget *ventana = lista->window();
        // If both had the same window, the list would be part of the editor, and drawing it again
        // as a popup would be wrong.
        if (ventana == combo->window())
            fail(QStringLiteral("the customer list is not a popup of its own"));
        wait(150);
        // The popup is placed at the lower left corner of the field, in the app's coordinates: a
        // field at (300, 200) that is 40 high gives (300, 240). A list opened at the edge of the
        // screen may really stand elsewhere; the picture does not depend on that.
        return withPopup(&app, ventana, combo->mapTo(&app, QPoint(0, combo->height())));
    };
}

void pasos(QList<Step> &s)
{
    // The two customer list steps each insert their own customers; the last step shows the list
    // page to a technician instead of the administrator.
    s += QList<Step>{
        {QStringLiteral("shell-equipos"), kAdmin, go(QStringLiteral("/equipos"))},
        {QStringLiteral("equipo-detalle-detalles"), kAdmin, equipoDetalle(0)},
        {QStringLiteral("equipo-detalle-ordenes"), kAdmin, equipoDetalle(1)},
        {QStringLiteral("equipo-detalle-fotos"), kAdmin, equipoDetalle(2)},
        {QStringLiteral("equipo-visor"), kAdmin, equipoDetalle(2, true)},
        {QStringLiteral("equipo-editor-nuevo"), kAdmin, equipoEditor(false)},
        {QStringLiteral("equipo-editor-editar"), kAdmin, equipoEditor(true)},
        {QStringLiteral("equipo-editor-lista-clientes"), kAdmin, listaClientes(false)},
        {QStringLiteral("equipo-editor-editar-lista-clientes"), kAdmin, listaClientes(true)},
        {QStringLiteral("equipos-tecnico"), kTecnico, go(QStringLiteral("/equipos"))},
    };
}

} // namespace

SCREENSHOT_STEPS(50, pasos)
