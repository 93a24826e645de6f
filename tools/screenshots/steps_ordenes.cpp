// Screenshot steps of the orders module: the board (empty, as seeded, full, filtered), the
// technician filter, the intake form and its pickers, and the receipt prompt.

#include "screenshots.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_inventario.h"
#include "shell/navigation/app_router.h"
#include "core/utils/iso_date.h"
#include "core/records/taller_config.h"
#include "modules/ordenes/models/cliente_sugerencias_model.h"
#include "modules/ordenes/pages/orden_nueva_page.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "modules/ordenes/widgets/equipo_selector_widget.h"
#include "modules/ordenes/widgets/foto_captura_tile.h"
#include "modules/ordenes/widgets/tecnico_filter_dialog.h"
#include "core/records/orden.h"
#include "shared/widgets/search_field.h"

#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/text_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Shots;

namespace {

// Opens the orders board and gives it back once it has stopped loading. Steps that add or delete
// orders must do so before calling it, so that this load already sees the change.
OrdenesKanbanPage *tablero(QuorvexApp &app)
{
    go(QStringLiteral("/ordenes"))(app);
    auto *page = Shots::page<OrdenesKanbanPage>(app, QStringLiteral("the page OrdenesKanbanPage"));
    // The null check belongs inside the condition because the lambda is run repeatedly on whatever
    // page was found, and estaCargando() cannot be asked of a null one.
    waitUntil([page] { return page && !page->estaCargando(); });
    return page;
}

// Thirty more orders over the three customers, in every state, some overdue, some with amounts
// and long problems; undone after the picture.
void agregarOrdenes()
{
    // Six problems here and five states below share no common factor, so the thirty rounds of the
    // loop pair every problem with every state exactly once. Changing the length of either list,
    // or the number of rounds, breaks that spread. The empty entry stands for an order without a
    // described problem.
    const QStringList problemas = {
        QStringLiteral("No enciende"),
        QStringLiteral("Pantalla rota, el cliente pide presupuesto antes de cambiarla y revisar la bisagra"),
        QStringLiteral("No carga la batería"),
        QStringLiteral("Se reinicia solo al abrir aplicaciones pesadas"),
        QString(),
        QStringLiteral("Teclado con teclas que no responden"),
    };
    const QStringList estados = {QStringLiteral("recepcion"), QStringLiteral("en_proceso"), QStringLiteral("listo"),
                                 QStringLiteral("entregado"), QStringLiteral("suspendido")};
    const QStringList tecnicos = {kTecnico, kAdmin, QString()};
    for (int i = 0; i < 30; ++i) {
        // Spreads the entry dates over 17 days and moves each order ten minutes further back, so
        // that orders of the same day differ in time: number 3 came in 3 days and 30 minutes ago,
        // number 20 came in 3 days, 3 hours and 20 minutes ago.
        const QDateTime ingreso = QDateTime::currentDateTime().addDays(-(i % 17)).addSecs(-600 * i);
        const QString problema = problemas.at(i % problemas.size());
        const QString tecnico = tecnicos.at(i % tecnicos.size());
        // The estimate is three days after entry, so orders from 0 to 2 days back are still due
        // and older ones are past their date. Every fourth order costs nothing; the others follow
        // i % 7, so number 5 costs 85.5 * 6 = 513. Customer and device get the same number from 1
        // to 3, which keeps each device with one customer. Empty texts are stored as null.
        SQLiteService::database().insert(
            QStringLiteral("ordenes"),
            {{QStringLiteral("cliente_id"), 1 + i % 3},
             {QStringLiteral("equipo_id"), 1 + i % 3},
             {QStringLiteral("estado"), estados.at(i % estados.size())},
             {QStringLiteral("problema_reportado"), problema.isEmpty() ? QVariant() : QVariant(problema)},
             {QStringLiteral("tecnico_asignado"), tecnico.isEmpty() ? QVariant() : QVariant(tecnico)},
             {QStringLiteral("fecha_estimada"), IsoDate::format(ingreso.addDays(3))},
             {QStringLiteral("costo_total"), i % 4 == 0 ? 0.0 : 85.5 * (i % 7 + 1)},
             {QStringLiteral("fecha_ingreso"), IsoDate::format(ingreso)},
             {QStringLiteral("created_at"), IsoDate::format(ingreso)},
             {QStringLiteral("updated_at"), IsoDate::format(ingreso)}});
    }
}

// Fills the inventory with five products that cover the stock situations: none left (0 with a
// minimum of 3), exactly at the minimum (4 of 4 and 2 of 2) and well above it (24 and 12). In each
// tuple the stock comes before the minimum. The step that uses it empties the inventory again.
void seedProductos()
{
    const QList<std::tuple<QString, QString, int, int, double>> productos = {
        {QStringLiteral("Batería 3 celdas 11.1V"), QStringLiteral("BAT-311"), 0, 3, 1450.0},
        {QStringLiteral("Cable HDMI 2m"), QStringLiteral("HDMI-2M"), 24, 5, 290.0},
        {QStringLiteral("Pantalla 14\" FHD"), QStringLiteral("PAN-14FHD"), 4, 4, 2450.0},
        {QStringLiteral("Pasta térmica"), QString(), 12, 3, 180.0},
        {QStringLiteral("Teclado notebook ES"), QStringLiteral("TEC-ES"), 2, 2, 990.0},
    };
    // The product without a code gets null in that column, not an empty text.
    for (const auto &[nombre, codigo, stock, minimo, precio] : productos)
        SQLiteService::insertProducto(
            QVariantMap{{QStringLiteral("nombre"), nombre},
                        {QStringLiteral("codigo_interno"), codigo.isEmpty() ? QVariant() : QVariant(codigo)},
                        {QStringLiteral("stock_actual"), stock},
                        {QStringLiteral("stock_minimo"), minimo},
                        {QStringLiteral("precio_venta"), precio}});
}

// Cleanup for the steps that call agregarOrdenes. It relies on the seeded orders having the ids 1
// to 6: a seventh seeded order would be deleted along with the added ones.
void quitarOrdenesAgregadas()
{
    SQLiteService::database().execute(QStringLiteral("DELETE FROM ordenes WHERE id > 6"));
}

// The seeded orders, kept while a step shows the board without any.
RowList &guardadas()
{
    // A step and its cleanup are separate functions that share no captures, so the rows live in
    // this static list between the two. It is returned by reference so that the step can assign to
    // it.
    static RowList filas;
    return filas;
}

// Opens an empty new-order form on top of the loaded board. The pause gives the form time to
// settle before the callers start to fill it in.
OrdenNuevaPage *formulario(QuorvexApp &app)
{
    tablero(app);
    app.router().push(QStringLiteral("/ordenes/nueva"));
    auto *page = Shots::page<OrdenNuevaPage>(app, QStringLiteral("the new order page"));
    wait(100);
    return page;
}

// Scrolls the form until `hasta` is visible, with a margin of 24 pixels above and below. The
// scroll area is found by its object name; if it or the target is missing, the view stays where it
// is.
void desplazar(OrdenNuevaPage *page, QWidget *hasta)
{
    auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("formularioOrden"));
    if (scroll && hasta)
        scroll->ensureWidgetVisible(hasta, 0, 24);
}

// A filled form: customer, new device, problem, an external part and labour, scrolled to `hasta`.
OrdenNuevaPage *formularioLleno(QuorvexApp &app, int hasta)
{
    OrdenNuevaPage *page = formulario(app);
    // The customer comes first, then the device, the texts and amounts, the part, and last the
    // remaining details. Nothing is saved here: the callers decide whether to save, overwrite
    // fields or just take the picture.
    ClienteIdField *cliente = page->campoCliente();
    cliente->busqueda()->lineEdit()->setText(QStringLiteral("Luc"));
    // QLineEdit sends textEdited only for a user's typing, never for setText, so the signal is
    // emitted by hand. Without it the customer search would not notice the new text.
    Q_EMIT cliente->busqueda()->lineEdit()->textEdited(QStringLiteral("Luc"));
    // Leaves time for the suggestions to be filled in before the first of them is used.
    wait(50);
    // Raises the list's own clicked signal for the first row, as a mouse click would, so the
    // customer is taken over along the normal path.
    cliente->sugerencias()->clicked(cliente->modelo()->index(0, 0));
    page->selectorEquipo()->campoTipo()->setText(QStringLiteral("Notebook"));
    page->selectorEquipo()->campoMarca()->setText(QStringLiteral("Lenovo"));
    page->selectorEquipo()->campoModelo()->setText(QStringLiteral("ThinkPad T14"));
    page->campoProblema()->setText(QStringLiteral("No enciende después de una caída; el cargador hace ruido."));
    page->campoPin()->setText(QStringLiteral("patrón en L"));
    page->campoManoObra()->setText(QStringLiteral("1200"));
    page->campoDescuento()->setText(QStringLiteral("100"));
    // Opens the form for an external part and returns while it is still open, so that it can be
    // filled in below. If no dialog came up, the part is left out and the rest of the form is
    // still filled.
    page->_agregarRepuestoManual();
    if (FormDialog *d = page->dialogoAbierto()) {
        d->findChild<TextField *>(QStringLiteral("nombreRepuesto"))->setText(QStringLiteral("Pantalla 14\" FHD"));
        d->findChild<TextField *>(QStringLiteral("precioRepuesto"))->setText(QStringLiteral("2450"));
        // Confirmed only after name and price are set, since the form checks both. The price of
        // 2450 and the labour of 1200 keep the discount of 100 well below the subtotal.
        d->confirmButton()->click();
    }
    page->campoCondicion()->setText(QStringLiteral("Tapa con golpe en la esquina"));
    page->campoAccesorios()->setText(QStringLiteral("Cargador original"));
    page->campoTecnico()->comboBox()->setCurrentIndex(0);
    wait(100);
    // `hasta` is an index into this list: 0 is the problem, 1 the labour, 2 the discount, 3 the
    // photos and 4 the date. A new target belongs at the end, because the steps below pass these
    // positions as plain numbers.
    QWidget *destinos[] = {page->campoProblema(), page->campoManoObra(), page->campoDescuento(), page->fotosTile(),
                           page->textoFecha()};
    // qBound keeps the index inside the list: -1 becomes 0 and 7 becomes 4.
    desplazar(page, destinos[qBound(0, hasta, 4)]);
    return page;
}

// Steps that write to the database carry a cleanup as their last function, because the steps after
// them count on the seeded orders. Those that only open or fill in the form have none, as nothing
// is stored until an order is saved.
void pasos(QList<Step> &s)
{
    s += QList<Step>{
        {QStringLiteral("ordenes-tablero-vacio"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // The rows must be copied before the deletion below, since the cleanup has no other
             // source to restore them from.
             guardadas() = SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM ordenes"));
             SQLiteService::database().execute(QStringLiteral("DELETE FROM ordenes"));
             tablero(app);
             return nullptr;
         },
         [] {
             // Each row goes back with all its columns, the id included. The orders therefore keep
             // the ids 1 to 6, on which the other cleanups and the steps that open an order by
             // number depend.
             for (const QVariantMap &f : std::as_const(guardadas()))
                 SQLiteService::database().insert(QStringLiteral("ordenes"), f);
         }},
        {QStringLiteral("ordenes-tablero"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             tablero(app);
             return nullptr;
         }},
        {QStringLiteral("ordenes-tablero-lleno"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // The orders are added before the board opens, so that its first load includes them.
             agregarOrdenes();
             tablero(app);
             return nullptr;
         },
         quitarOrdenesAgregadas},
        {QStringLiteral("ordenes-tablero-filtrado"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             agregarOrdenes();
             OrdenesKanbanPage *page = tablero(app);
             page->_seleccionarTecnico(kTecnico);
             page->busqueda()->setText(QStringLiteral("pantalla"));
             return nullptr;
         },
         quitarOrdenesAgregadas},
        {QStringLiteral("ordenes-filtro-tecnico"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             agregarOrdenes();
             OrdenesKanbanPage *page = tablero(app);
             page->_mostrarFiltroTecnico();
             return need(page->findChild<TecnicoFilterDialog *>(), QStringLiteral("the dialog"));
         },
         quitarOrdenesAgregadas},
        {QStringLiteral("orden-nueva-vacia"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             formulario(app);
             return nullptr;
         }},
        {QStringLiteral("orden-nueva-llena-problema"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             formularioLleno(app, 0);
             return nullptr;
         }},
        {QStringLiteral("orden-nueva-llena-costos"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             formularioLleno(app, 2);
             return nullptr;
         }},
        {QStringLiteral("orden-nueva-llena-detalles"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             formularioLleno(app, 4);
             return nullptr;
         }},
        {QStringLiteral("orden-nueva-errores"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formulario(app);
             // A discount of 50 with neither labour nor parts is more than the subtotal of zero,
             // and the required fields are still empty. Saving therefore has to be refused, and
             // this step has no cleanup for a stored order.
             page->campoDescuento()->setText(QStringLiteral("50"));
             page->_guardarOrden();
             return nullptr;
         }},
        // Amounts refused at their fields (labour with its own message), after "Guardar".
        {QStringLiteral("orden-nueva-montos-invalidos"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // Starts from a form that is otherwise complete, so that the two amounts overwritten
             // below are what stops the saving.
             OrdenNuevaPage *page = formularioLleno(app, 2);
             page->campoManoObra()->setText(QStringLiteral("-1"));
             // The comma is what makes this amount wrong here: the same value written as 12.5
             // would be a plain number.
             page->campoDescuento()->setText(QStringLiteral("12,5"));
             page->_guardarOrden();
             // Scrolls again after the attempt to save, because the form was left at the discount
             // and the message of the labour field should be in the picture.
             desplazar(page, page->campoManoObra());
             return nullptr;
         }},
        // Leaving a filled form ("Ir a Clientes", the close arrow) asks first.
        {QStringLiteral("orden-nueva-descartar"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formularioLleno(app, 0);
             auto *d = ConfirmDialog::discardChangesDialog(page);
             // The dialog was created with new inside the call above and nobody here keeps it, so
             // it deletes itself once it is closed.
             d->setAttribute(Qt::WA_DeleteOnClose);
             // open() returns at once and leaves the dialog showing, while exec() would wait for
             // an answer and the step could not hand the dialog over.
             d->open();
             wait(200);
             return d;
         }},
        {QStringLiteral("orden-nueva-cliente-sugerencias"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formulario(app);
             QLineEdit *caja = page->campoCliente()->busqueda()->lineEdit();
             // The box gets the focus before the text, as it would have with a user typing, and
             // the signal is emitted by hand for the same reason as in formularioLleno. The
             // suggestion list is left open, with no customer chosen.
             caja->setFocus();
             caja->setText(QStringLiteral("a"));
             Q_EMIT caja->textEdited(QStringLiteral("a"));
             return nullptr;
         }},
        {QStringLiteral("orden-nueva-equipo-existente"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formulario(app);
             ClienteIdField *cliente = page->campoCliente();
             cliente->busqueda()->lineEdit()->setText(QStringLiteral("Luc"));
             Q_EMIT cliente->busqueda()->lineEdit()->textEdited(QStringLiteral("Luc"));
             cliente->sugerencias()->clicked(cliente->modelo()->index(0, 0));
             EquipoSelectorWidget *sel = page->selectorEquipo();
             // The switch is pressed only after a customer is chosen, and the drop-down it leads
             // to is set afterwards to its first entry.
             sel->interruptor()->click();
             sel->desplegable()->comboBox()->setCurrentIndex(0);
             desplazar(page, sel);
             return nullptr;
         }},
        {QStringLiteral("orden-nueva-origen-repuesto"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formulario(app);
             page->_agregarRepuesto();
             return need(page->dialogoAbierto(), QStringLiteral("the dialog"));
         }},
        {QStringLiteral("orden-nueva-buscar-producto"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // The products are stored before the form and its search open, so that the search
             // finds them.
             seedProductos();
             OrdenNuevaPage *page = formulario(app);
             page->_agregarRepuestoDesdeStock();
             auto *d = qobject_cast<BuscarProductoDialog *>(page->dialogoAbierto());
             // The cast gives null when no dialog is open or when it is another kind. The filling
             // is then skipped, and need() below reports the missing dialog.
             if (d) {
                 d->_elegirFila(1);
                 // Nine units are more than three of the five products have (0, 4 and 2) but fewer
                 // than the other two hold (24 and 12), so the outcome depends on which product is
                 // in the second row.
                 d->cantidad()->setText(QStringLiteral("9"));
             }
             return need(d, QStringLiteral("the dialog"));
         },
         [] { SQLiteService::database().execute(QStringLiteral("DELETE FROM inventario")); }},
        {QStringLiteral("orden-nueva-repuesto-externo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formulario(app);
             page->_agregarRepuestoManual();
             return need(page->dialogoAbierto(), QStringLiteral("the dialog"));
         }},
        {QStringLiteral("orden-nueva-origen-foto"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formulario(app);
             page->_mostrarOpcionesFoto();
             return need(page->dialogoAbierto(), QStringLiteral("the dialog"));
         }},
        {QStringLiteral("orden-nueva-fecha"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formulario(app);
             page->_mostrarDatePicker();
             return need(page->dialogoAbierto(), QStringLiteral("the dialog"));
         }},
        {QStringLiteral("orden-nueva-pais"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // The country code is emptied before the form opens, because the form asks for the
             // country by itself when none is set.
             SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QString()}});
             OrdenNuevaPage *page = formulario(app);
             // Nothing here opens the dialog. The form brings it up on its own, possibly a moment
             // after it is shown, so it is waited for.
             waitUntil([page] { return page->dialogoAbierto() != nullptr; });
             return need(page->dialogoAbierto(), QStringLiteral("the dialog"));
         },
         [] {
             // Puts back a fixed "UY" instead of a remembered value. Without this, the country
             // question would come up over every form opened in later steps.
             SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")}});
         }},
        {QStringLiteral("orden-nueva-recibo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             OrdenNuevaPage *page = formularioLleno(app, 0);
             // The only step here that is meant to store an order, which is why its cleanup
             // reaches into several tables.
             page->_guardarOrden();
             // The dialog is recognised by its object name, since the form can have other dialogs
             // open. The null check comes first in the condition, because there may be none while
             // the order is being saved.
             if (!waitUntil(
                     [page] { return page->dialogoAbierto() && page->dialogoAbierto()->objectName() == "imprimirRecibo"; }))
                 fail(QStringLiteral("the receipt question after saving"));
             return page->dialogoAbierto();
         },
         [] {
             // Removes what saving the filled form created: the part line, the order, its
             // physical-state record and the new device. Orders above 6 and devices above 3 are
             // the added ones; the other two tables are emptied whole. The customer was an
             // existing one, so no customer is deleted.
             SQLiteService::database().execute(QStringLiteral("DELETE FROM repuestos_orden"));
             SQLiteService::database().execute(QStringLiteral("DELETE FROM ordenes WHERE id > 6"));
             SQLiteService::database().execute(QStringLiteral("DELETE FROM estado_fisico"));
             SQLiteService::database().execute(QStringLiteral("DELETE FROM equipos WHERE id > 3"));
         }},
        {QStringLiteral("ordenes-tablero-tecnico"), kTecnico,
         [](QuorvexApp &app) -> QWidget * {
             tablero(app);
             return nullptr;
         }},
    };
}

} // namespace

SCREENSHOT_STEPS(60, pasos)
