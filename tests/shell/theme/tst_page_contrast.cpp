// Every page, editor and dialog rendered in both themes, its texts measured against the pixels
// actually painted behind them (a tinted box, a card, a band), not against the theme's base
// colour: ordinary text reaches 4.5 : 1, large text 3 : 1. The window is made tall enough to show
// a page whole; what still scrolls is measured at each scroll position. The run prints every text
// that fails with its colours and the widget that drew it.
//
// How a screen joins: a page reached by a path joins by itself (every registered route is opened,
// ":id" becomes 1); a page in a particular state or a dialog joins by one row in extraRows().

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/navigation/app_providers.h"
#include "core/theme/color_contrast.h"
#include "core/theme/theme_provider.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/pages/cliente_detalle_page.h"
#include "modules/clientes/pages/clientes_page.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/models/usuarios_list_model.h"
#include "modules/configuracion/widgets/cambiar_pin_dialog.h"
#include "modules/configuracion/widgets/permisos_roles_widget.h"
#include "modules/configuracion/widgets/seccion_perfil_widget.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "modules/configuracion/widgets/seccion_sistema_widget.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/pages/producto_nuevo_page.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "modules/inventario/widgets/import_productos_dialog.h"
#include "modules/ordenes/pages/orden_detalle_page.h"
#include "modules/ordenes/pages/orden_nueva_page.h"
#include "modules/ordenes/models/productos_busqueda_model.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "core/records/equipo.h"
#include "core/records/orden.h"
#include "core/records/producto.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/icon_button.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/app_routes.h"
#include "shared/widgets/manual_topics.h"
#include "shell/navigation/page_registry.h"
#include "shell/navigation/quorvex_app.h"
#include "shared/widgets/quorv_theme.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "text_contrast_probe.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QtTest>

#include <functional>

namespace {

using Open = std::function<QWidget *(QuorvexApp &)>;

// One screen to measure. `open` brings it up and returns the dialog to measure, or null when the
// whole window is meant. The name tags the test row, and its prefix "route " also tells the test
// to compare the path reached with the one asked for.
struct Row {
    QString name;
    Open open;
};

// Tall enough to show most pages whole; what is taller scrolls and is measured step by step.
const QSize kWindow(1280, 3000);

// Fills a new workspace with the data the rows rely on. Ids follow the order of insertion:
// customer 1, product 1 and orders 1 and 4 are addressed by number further down, so new records
// belong after the existing ones. A QVERIFY that fails here leaves seed() but not the test that
// called it.
void seed()
{
    SQLiteService::setMultipleConfigs({
        {QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Demo Reparaciones")},
        {QStringLiteral("taller.telefono"), QStringLiteral("099 123 456")},
        {QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")},
    });
    QVERIFY(SesionPrueba::entrarComoAdmin());
    // The same name is written into each order as its technician, and the role "tecnico" is what
    // the row for the users page looks for.
    AuthService::instance().crearTecnico(QStringLiteral("Tomás Técnico"), QStringLiteral("4321"), QStringLiteral("tecnico"));
    const qint64 cliente = SQLiteService::insertCliente(
        QVariantMap{{QStringLiteral("nombre"), QStringLiteral("María José")},
                    {QStringLiteral("apellido"), QStringLiteral("Fernández")},
                    {QStringLiteral("telefono"), QStringLiteral("098 765 432")},
                    {QStringLiteral("email"), QStringLiteral("maria@correo.com.uy")}});
    const qint64 equipo = SQLiteService::insertEquipo(Equipo{.clienteId = cliente,
                                                             .tipo = QStringLiteral("Computadora"),
                                                             .marca = QStringLiteral("Lenovo"),
                                                             .modelo = QStringLiteral("ThinkPad X1"),
                                                             .numeroSerie = QStringLiteral("SN-4F7K2Q9")}
                                                          .toMap());
    // Orders that raise every alert of the dashboard and mark the board: one past its estimated
    // day (the first, opened as /ordenes/1), one ready for days, one untouched for days.
    const QDateTime ahora = QDateTime::currentDateTime();
    // Inserts one order straight into the table, with the dates given here. The defaults describe
    // an order taken in ten days ago and touched a minute ago, so by itself it does not count as
    // left untouched.
    const auto orden = [&](const QString &estado, const QVariantMap &campos) {
        QVariantMap m{{QStringLiteral("equipo_id"), equipo},
                      {QStringLiteral("cliente_id"), cliente},
                      {QStringLiteral("estado"), estado},
                      {QStringLiteral("tecnico_asignado"), QStringLiteral("Tomás Técnico")},
                      {QStringLiteral("problema_reportado"), QStringLiteral("No enciende después de una caída")},
                      {QStringLiteral("fecha_ingreso"), IsoDate::format(ahora.addDays(-10))},
                      {QStringLiteral("created_at"), IsoDate::format(ahora.addDays(-10))},
                      {QStringLiteral("updated_at"), IsoDate::format(ahora.addSecs(-60))},
                      {QStringLiteral("costo_total"), 0.0}};
        // insert() replaces a key that is already there, so a field passed by the caller wins over
        // its default: "updated_at" of two days ago takes the place of the minute-old one.
        for (auto it = campos.cbegin(); it != campos.cend(); ++it)
            m.insert(it.key(), it.value());
        SQLiteService::database().insert(QStringLiteral("ordenes"), m);
    };
    // Its estimated day lies two days back while "updated_at" keeps the default, so this order is
    // late but not neglected.
    orden(QStringLiteral("en_proceso"), {{QStringLiteral("fecha_estimada"), IsoDate::format(ahora.addDays(-2))}});
    orden(QStringLiteral("listo"), {{QStringLiteral("updated_at"), IsoDate::format(ahora.addDays(-2))}});
    orden(QStringLiteral("recepcion"), {{QStringLiteral("updated_at"), IsoDate::format(ahora.addDays(-4))}});
    // The fourth: delivered, its state button greyed.
    orden(QStringLiteral("entregado"), {{QStringLiteral("updated_at"), IsoDate::format(ahora.addDays(-1))}});
    // Against a minimum stock of 5, the amounts 2, 0 and 40 give a product running low, one used
    // up and one well supplied. Bought at 100 and sold at 80, each loses 20, which the row for the
    // product editor needs from product 1, the first inserted.
    for (const auto &[nombre, stock] : {std::pair{"Batería iPad 9", 2}, std::pair{"Pantalla Fénix X2", 0},
                                        std::pair{"Cable HDMI", 40}})
        SQLiteService::insertProducto(QVariantMap{{QStringLiteral("nombre"), QString::fromUtf8(nombre)},
                                                  {QStringLiteral("stock_actual"), qint64(stock)},
                                                  {QStringLiteral("stock_minimo"), qint64(5)},
                                                  {QStringLiteral("precio_compra"), 100.0},
                                                  {QStringLiteral("precio_venta"), 80.0}});
    // The session used for seeding is closed, as the tests sign in again once their window is
    // shown.
    AuthService::instance().logout();
}

// Makes the opener for a screen that a path alone reaches. The path is captured by value because
// the row keeps the opener long after this call; the null it returns has the whole window
// measured.
Open go(const QString &path)
{
    return [path](QuorvexApp &app) -> QWidget * {
        app.router().go(path);
        return nullptr;
    };
}

// A shown button of `root` with exactly `text`.
QPushButton *button(const QWidget *root, const QString &text)
{
    // Callers pass on whatever dialog is open, which may be none.
    if (!root)
        return nullptr;
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// Opens the settings with every section unfolded, once loading has ended or at most five seconds
// have passed. The result is null even on success, because the sections belong to the window
// itself. The rows for reset, restore and PIN use this as their first step and then look up their
// own widget.
QWidget *settingsOpen(QuorvexApp &app)
{
    app.router().go(QStringLiteral("/configuracion"));
    auto *page = qobject_cast<ConfiguracionPage *>(app.router().currentPage());
    if (!page || !QTest::qWaitFor([page] { return !page->isLoading(); }, 5000))
        return nullptr;
    for (SeccionColapsable *s : page->secciones())
        s->setExpandida(true, false);
    return nullptr;
}

// The reset chain's dialog after `steps` answers that go on.
QWidget *resetDialog(QuorvexApp &app, int steps)
{
    // The result is ignored: whether the settings opened shows in the search for the section that
    // follows.
    settingsOpen(app);
    auto *sistema = app.findChild<SeccionSistemaWidget *>();
    if (!sistema)
        return nullptr;
    sistema->botonResetear()->click();
    // Indexed by step and compared with the whole label, so both texts must match the buttons
    // exactly. Two answers allow at most two steps: 0 measures the first dialog, 2 the one after
    // both answers.
    const QStringList answers = {QStringLiteral("No hice backup"), QStringLiteral("Acepto el riesgo")};
    for (int i = 0; i < steps; ++i) {
        // The open dialog is asked for anew in each round, since an answer may have replaced the
        // one before.
        QPushButton *b = button(sistema->dialogoAbierto(), answers.at(i));
        if (!b)
            return nullptr;
        b->click();
        QTest::qWait(50);
    }
    return sistema->dialogoAbierto();
}

// Screens that a plain path does not bring up: a state of a page, a dialog, or a step within one.
// The list is built once for the data table and again in each test, which picks its row by index,
// so it must come out in the same order every time.
QList<Row> extraRows()
{
    QList<Row> rows;
    rows << Row{QStringLiteral("order detail, overdue"), go(QStringLiteral("/ordenes/1"))};
    rows << Row{QStringLiteral("order detail, edit mode"), [](QuorvexApp &app) -> QWidget * {
                    // The page is asked for right after go(), and the cast gives null if another
                    // page came up, in which case the window is measured as it stands.
                    app.router().go(QStringLiteral("/ordenes/1"));
                    if (auto *page = qobject_cast<OrdenDetallePage *>(app.router().currentPage()))
                        page->alternarEdicion();
                    return nullptr;
                }};
    // The fourth order of seed(), the one delivered.
    rows << Row{QStringLiteral("order detail, delivered"), go(QStringLiteral("/ordenes/4"))};
    rows << Row{QStringLiteral("settings, every section open"), settingsOpen};
    // `steps` is the number of answers already given, so 0, 1 and 2 become dialogs 1, 2 and 3. It
    // is captured by value, since the loop is over when the row runs.
    for (int steps = 0; steps < 3; ++steps)
        rows << Row{QStringLiteral("factory reset, dialog %1").arg(steps + 1),
                    [steps](QuorvexApp &app) { return resetDialog(app, steps); }};
    // Customer 1 owns all the seeded orders, which is what this row needs for the refusal.
    rows << Row{QStringLiteral("customer with orders, refusal to delete"), [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/clientes/1"));
                    auto *page = qobject_cast<ClienteDetallePage *>(app.router().currentPage());
                    if (!page)
                        return nullptr;
                    page->deleteButton()->click();
                    return page->openDialog();
                }};
    rows << Row{QStringLiteral("product editor with a loss"), [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/inventario"));
                    auto *page = qobject_cast<InventarioPage *>(app.router().currentPage());
                    if (!page)
                        return nullptr;
                    // The product is dereferenced unchecked: seed() must have inserted product 1.
                    page->editarProducto(*SQLiteService::getProductoById(1));
                    return nullptr;
                }};
    // Each row starts from a fresh dialog and goes as far as its step: 0 stops before a file is
    // chosen, 1 once the columns are to be mapped, 2 after one press of the primary button, 3
    // after a second press, when the result shows.
    for (int paso = 0; paso < 4; ++paso)
        rows << Row{QStringLiteral("customer import, step %1").arg(paso + 1), [paso](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/clientes"));
                        auto *page = qobject_cast<ClientesPage *>(app.router().currentPage());
                        if (!page)
                            return nullptr;
                        page->importAction()->trigger();
                        ImportClientesDialog *dialog = page->importDialog();
                        const QString csv = QDir::current().filePath(QStringLiteral("clientes.csv"));
                        // A header and one customer are enough to pass through all the steps. The
                        // file is closed before the dialog is told of it, so its content is on
                        // disk when the import reads it.
                        QFile f(csv);
                        if (!f.open(QIODevice::WriteOnly))
                            return nullptr;
                        f.write("Nombre,Apellido,Celular\r\nValentina,Suárez,099 456 789\r\n");
                        f.close();
                        // Answers in place of a file chooser, which would wait for a person. It
                        // has to be set before the button is clicked.
                        dialog->setSelectorArchivo([csv](QWidget *) { return csv; });
                        if (paso >= 1) {
                            dialog->selectFileButton()->click();
                            // The click returns before the file has been read, so the row waits
                            // for the step itself, for ten seconds at most; on a timeout it gives
                            // up on the dialog and returns null.
                            if (!QTest::qWaitFor([dialog] { return dialog->pasoActual() == ImportClientesDialog::Mapeo; }, 10000))
                                return nullptr;
                        }
                        if (paso >= 2)
                            dialog->primaryButton()->click();
                        if (paso >= 3) {
                            dialog->primaryButton()->click();
                            if (!QTest::qWaitFor(
                                    [dialog] { return dialog->pasoActual() == ImportClientesDialog::Resultado; }, 10000))
                                return nullptr;
                        }
                        return dialog;
                    }};
    // Same scheme as the customer import, but the file is the template that the program itself
    // writes, and progress is followed through isBusy() instead of the step reached.
    for (int paso = 0; paso < 4; ++paso)
        rows << Row{QStringLiteral("product import, step %1").arg(paso + 1), [paso](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/inventario"));
                        auto *page = qobject_cast<InventarioPage *>(app.router().currentPage());
                        if (!page)
                            return nullptr;
                        page->abrirImportacion();
                        auto *dialog = qobject_cast<ImportProductosDialog *>(page->dialogoAbierto());
                        const QString plantilla = *ImportExportProductosService::crearTemplateExcel(QDir::currentPath());
                        dialog->setSelectorArchivo([plantilla](QWidget *) { return plantilla; });
                        if (paso >= 1) {
                            dialog->chooseFile();
                            if (!QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, 10000))
                                return nullptr;
                        }
                        // The count starts at 1 because choosing the file was already the first
                        // step: row 1 presses nothing here, row 2 once and row 3 twice. Each press
                        // waits for the work it starts, or the next one would reach a busy dialog.
                        for (int i = 1; i < paso; ++i) {
                            dialog->primaryButton()->click();
                            if (!QTest::qWaitFor([dialog] { return !dialog->isBusy(); }, 10000))
                                return nullptr;
                        }
                        return dialog;
                    }};
    // Both calls switch a mode over instead of setting it, so they rely on the page being in its
    // initial mode, as it is in an app and workspace made for this row alone.
    for (int modo = 1; modo <= 2; ++modo)
        rows << Row{modo == 1 ? QStringLiteral("inventory, grid") : QStringLiteral("inventory, scanner"),
                    [modo](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/inventario"));
                        auto *page = qobject_cast<InventarioPage *>(app.router().currentPage());
                        if (page && modo == 1)
                            page->alternarVista();
                        if (page && modo == 2)
                            page->alternarModoScanner();
                        return nullptr;
                    }};
    rows << Row{QStringLiteral("restore question"), [](QuorvexApp &app) -> QWidget * {
                    settingsOpen(app);
                    auto *sistema = app.findChild<SeccionSistemaWidget *>();
                    if (!sistema)
                        return nullptr;
                    // Only the question is opened and measured; the row does not answer it, so
                    // nothing is restored.
                    sistema->botonRestaurar()->click();
                    return sistema->dialogoAbierto();
                }};
    rows << Row{QStringLiteral("PIN change dialog"), [](QuorvexApp &app) -> QWidget * {
                    settingsOpen(app);
                    auto *perfil = app.findChild<SeccionPerfilWidget *>();
                    if (!perfil)
                        return nullptr;
                    perfil->cambiarPinButton()->click();
                    return perfil->dialogoPin();
                }};
    rows << Row{QStringLiteral("edit-user dialog"), [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion/usuarios"));
                    auto *page = qobject_cast<ConfiguracionUsuariosPage *>(app.router().currentPage());
                    PermisosRolesWidget *w = page ? page->permisos() : nullptr;
                    // An empty model has no row 0 to edit, so the row stops here in that case.
                    if (!w || w->model()->rowCount() == 0)
                        return nullptr;
                    w->_editarUsuario(w->model()->tecnicoEn(0));
                    return w->dialogo();
                }};
    rows << Row{QStringLiteral("users page, a technician selected"), [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion/usuarios"));
                    auto *page = qobject_cast<ConfiguracionUsuariosPage *>(app.router().currentPage());
                    PermisosRolesWidget *w = page ? page->permisos() : nullptr;
                    if (!w)
                        return nullptr;
                    // Goes by role and not by position, as the administrator is in the same
                    // workspace. If several technicians were seeded, the last one would stay
                    // selected.
                    for (int i = 0; i < w->model()->rowCount(); ++i)
                        if (w->model()->tecnicoEn(i).rol == QLatin1String("tecnico"))
                            w->_cargarPermisosTecnico(w->model()->tecnicoEn(i));
                    return nullptr;
                }};
    rows << Row{QStringLiteral("product picker, a product chosen"), [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/ordenes"));
                    auto *dialog = new BuscarProductoDialog(&app);
                    // The dialog has the app as parent and deletes itself on closing, which the
                    // test brings about after measuring.
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    dialog->open();
                    // The rows may arrive after the dialog opens, so choosing one has to wait for
                    // the model to fill.
                    if (!QTest::qWaitFor([dialog] { return dialog->modelo()->rowCount() > 0; }, 5000))
                        return nullptr;
                    // Takes the first row that is enabled, since a disabled one is not open to
                    // choice.
                    for (int i = 0; i < dialog->modelo()->rowCount(); ++i)
                        if (dialog->modelo()->index(i).flags().testFlag(Qt::ItemIsEnabled)) {
                            dialog->_elegirFila(i);
                            break;
                        }
                    return dialog;
                }};
    // One row per topic of the manual, so a new topic joins by being listed in
    // ManualTopics::all(). The page is created by the topic's key and pushed on top of the
    // manual's own page.
    for (ManualTopic topic : ManualTopics::all())
        rows << Row{QStringLiteral("manual: ") + ManualTopics::title(topic), [topic](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/documentacion"));
                        app.router().pushPage(app.router().createPage(ManualTopics::key(topic)));
                        return nullptr;
                    }};
    return rows;
}

// One row for each route that has a page in the registry. The start path, the onboarding and the
// login are left out, because the rows are opened signed in and with the workshop already set up.
QList<Row> routeRows()
{
    QList<Row> rows;
    PageRegistry registry;
    registerAllPages(registry);
    for (const RouteDef &route : AppRoutes::all()) {
        if (route.path == QStringLiteral("/") || !registry.has(route.name) ||
            route.path.startsWith(QStringLiteral("/onboarding")) || route.path == QStringLiteral("/login"))
            continue;
        // seed() provides a record with id 1 for customers, devices, orders and products, so
        // "/ordenes/:id" becomes "/ordenes/1" and has something to show.
        QString path = route.path;
        path.replace(QStringLiteral(":id"), QStringLiteral("1"));
        rows << Row{QStringLiteral("route %1").arg(path), go(path)};
    }
    return rows;
}

// Routes first, then the extra rows. The position in this list is the index that the data table
// hands to the test.
QList<Row> allRows()
{
    return routeRows() + extraRows();
}

// Tells samples apart by text, widget and both colours, but not by place: a label seen again at
// another scroll position counts once, while the same text on a second background is measured
// separately.
QString key(const TextContrastProbe::Sample &s)
{
    return s.text + u'|' + s.widget + u'|' + s.textColor.name() + u'|' + s.background.name();
}

// The samples of `root` at every scroll position of the scroll areas that still scroll.
QList<TextContrastProbe::Sample> measureWhole(QWidget *root)
{
    QList<TextContrastProbe::Sample> out = TextContrastProbe::measure(root);
    // Only QScrollArea pages are scrolled; lists and tables, which are other kinds of
    // QAbstractScrollArea, are measured just where they stand.
    for (QAbstractScrollArea *area : root->findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisible() || !qobject_cast<QScrollArea *>(area))
            continue;
        QScrollBar *bar = area->verticalScrollBar();
        const int start = bar->value();
        // Steps by one page, the last step cut to the end: with a range of 0 to 1000 and a page of
        // 400 the bar goes to 400, 800 and 1000. When nothing scrolls, minimum equals maximum and
        // the loop does not run, as the first measurement has covered everything.
        for (int v = bar->minimum() + bar->pageStep(); v < bar->maximum() + bar->pageStep(); v += bar->pageStep()) {
            bar->setValue(qMin(v, bar->maximum()));
            // Lets the events caused by the scroll be handled before the window is drawn again.
            QCoreApplication::processEvents();
            out += TextContrastProbe::measure(root);
        }
        // Put back so that the next area is measured with this one in its starting position.
        bar->setValue(start);
    }
    return out;
}

} // namespace

// Qt Test runs the slots in the order declared: the probe is first tried on colours known
// beforehand, then turned on every screen in both themes. The last test reads its pixels by
// itself, because the probe leaves out disabled controls.
class TstPageContrast : public QObject {
    Q_OBJECT
private slots:
    // Sends the standard locations to test folders, so a run does not touch the settings and data
    // of the person running it.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void probeReadsWhatIsPainted_data();
    void probeReadsWhatIsPainted();
    void textReadsWhereItIsDrawn_data();
    void textReadsWhereItIsDrawn();
    void greyedStateButtonReads_data();
    void greyedStateButtonReads();
};

// The probe itself: a label on a tinted box is measured against the tint, not the page; a label
// covered by another widget is left out; a painted text is found too.
void TstPageContrast::probeReadsWhatIsPainted_data()
{
    QTest::addColumn<QColor>("behind");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<bool>("covered");
    // The tint differs from the window's own #F9FAFA, so a probe that took the page's colour for
    // the background would fail this row.
    QTest::newRow("grey on a pale red tint") << QColor(0xFD, 0xEC, 0xEC) << QColor(0x64, 0x74, 0x8B) << false;
    QTest::newRow("orange on white") << QColor(Qt::white) << QColor(0xFA, 0x5F, 0x38) << false;
    QTest::newRow("light grey on a dark card") << QColor(0x1E, 0x1E, 0x1E) << QColor(0x71, 0x71, 0x7A) << false;
    QTest::newRow("covered by a box on top") << QColor(Qt::white) << QColor(0x64, 0x74, 0x8B) << true;
}

void TstPageContrast::probeReadsWhatIsPainted()
{
    QFETCH(QColor, behind);
    QFETCH(QColor, ink);
    QFETCH(bool, covered);
    QuorvTheme::apply(QuorvTheme::lightTheme());
    QWidget window;
    // The selectors name the object, so the background stays on that one widget and is not passed
    // on to the label. A plain QWidget paints a style sheet's background only with
    // WA_StyledBackground set.
    window.setStyleSheet(QStringLiteral("QWidget#window { background: #F9FAFA; }"));
    window.setObjectName(QStringLiteral("window"));
    window.setAttribute(Qt::WA_StyledBackground);
    window.resize(400, 200);
    auto *box = new QWidget(&window);
    box->setObjectName(QStringLiteral("box"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#box { background: %1; }").arg(behind.name()));
    box->setGeometry(20, 20, 360, 80);
    auto *label = new QLabel(QStringLiteral("Órdenes atrasadas"), box);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: 14px; }").arg(ink.name()));
    // There is no layout to size the label, so it takes the size of its text, after the style
    // sheet has set the font.
    label->move(16, 24);
    label->adjustSize();
    if (covered) {
        // Created after the label, so it is stacked above it. The margin of 8 pixels also takes in
        // the ring the probe reads: the background comes out as the cover's teal, 92.7 away from
        // the ink, and no pixel of the box is within the 37.1 that would count as showing.
        auto *cover = new QWidget(box);
        cover->setObjectName(QStringLiteral("cover"));
        cover->setAttribute(Qt::WA_StyledBackground);
        cover->setStyleSheet(QStringLiteral("QWidget#cover { background: #0D9488; }"));
        cover->setGeometry(label->geometry().adjusted(-8, -8, 8, 8));
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<TextContrastProbe::Sample> samples = TextContrastProbe::measure(&window);
    QList<TextContrastProbe::Sample> found;
    for (const auto &s : samples)
        if (s.text == label->text())
            found << s;
    if (covered) {
        QVERIFY2(found.isEmpty(), "a covered text is not measured");
        return;
    }
    // A single line of plain text is expected as a single run.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().background, behind);
    // The colour is the pen's and not that of a softened pixel, so an opaque ink has to come back
    // exactly.
    QCOMPARE(found.first().textColor, ink);
    // The label's geometry is relative to the box and the sample's to the window: the label at 16,
    // 24 in a box at 20, 20 starts at 36, 44.
    QVERIFY(label->geometry().translated(box->pos()).contains(found.first().box.center()));
    QCOMPARE(found.first().ratio, ColorContrast::ratio(ink, behind));
}

void TstPageContrast::textReadsWhereItIsDrawn_data()
{
    // The table carries an index instead of the Row, because a std::function is not a type that
    // test data can print or compare; the test rebuilds the list and looks the row up.
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("row");
    const QList<Row> rows = allRows();
    for (bool dark : {false, true})
        for (int i = 0; i < rows.size(); ++i)
            QTest::addRow("%s: %s", dark ? "dark" : "light", qPrintable(rows[i].name)) << dark << i;
}

// Opens one screen in one theme, in a workspace and app of its own, so that ids start at 1 and no
// mode is left over from another row. All texts below their ratio are collected and reported
// together.
void TstPageContrast::textReadsWhereItIsDrawn()
{
    QFETCH(bool, dark);
    QFETCH(int, row);
    const Row r = allRows().at(row);

    // Declared before the app, so it is destroyed after it and the database outlives the pages
    // that use it.
    TestWorkspace ws;
    seed();
    QuorvexAppOptions options;
    // A day, far longer than a test takes, so the splash delay does not run out while a screen is
    // measured.
    options.splashDelayMs = 24 * 3600 * 1000;
    options.update.manifestUrl = QUrl();
    QuorvexApp app(options);
    // Set before the window is first shown, so everything is painted in the right theme from the
    // start.
    app.providers().theme().setThemeMode(dark ? ThemeMode::Dark : ThemeMode::Light);
    app.resize(kWindow);
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    QVERIFY(SesionPrueba::entrarComoAdmin());
    app.providers().configuracion().loadAllConfig();
    QWidget *target = r.open(app);
    // A route row whose path was redirected is skipped, as the page it led to is not the one
    // named. mid(6) cuts off "route ", which leaves the path. The other rows are exempt, since
    // their names hold no path.
    const QString location = app.router().location();
    if (r.name.startsWith(QStringLiteral("route ")) && location != r.name.mid(6))
        QSKIP(qPrintable(QStringLiteral("the redirect leads elsewhere (%1)").arg(location)));
    // Let deferred loads and animations settle.
    QTest::qWait(450);
    // A dialog is measured on its own, without the window behind it.
    QWidget *root = target ? target : static_cast<QWidget *>(&app);
    QVERIFY2(root->isVisible(), "the screen of the row did not open");

    QStringList failures;
    QSet<QString> seen;
    int measured = 0;
    for (const TextContrastProbe::Sample &s : measureWhole(root)) {
        // Scrolling measures the window again at each position, so most labels come back several
        // times; each is judged and counted once.
        if (seen.contains(key(s)))
            continue;
        seen.insert(key(s));
        ++measured;
        if (s.ratio < TextContrastProbe::needed(s))
            failures << TextContrastProbe::describe(s);
    }
    qInfo("%d texts measured", measured);
    // Without this check a blank screen would pass, having no text that could fail.
    QVERIFY2(measured > 0, "no text was measured");
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n    "))));
    // Closed only now, since `root` points to the dialog and closing may delete it.
    if (target)
        target->close();
    AuthService::instance().logout();
}

// A delivered order's state button has nothing left to do and is greyed, but its "Finalizado" is
// the order's state in words: it reads at 4.5 : 1 on the grey, measured on the pixels painted.
void TstPageContrast::greyedStateButtonReads_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// Looks at the pixels directly, without knowing the pen: within a band across the middle of the
// button the commonest colour is taken for the fill, and the one with the highest contrast to it
// for the ink.
void TstPageContrast::greyedStateButtonReads()
{
    QFETCH(bool, dark);
    TestWorkspace ws;
    seed();
    QuorvexAppOptions options;
    options.splashDelayMs = 24 * 3600 * 1000;
    options.update.manifestUrl = QUrl();
    QuorvexApp app(options);
    app.providers().theme().setThemeMode(dark ? ThemeMode::Dark : ThemeMode::Light);
    app.resize(900, 650);
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    QVERIFY(SesionPrueba::entrarComoAdmin());
    app.router().go(QStringLiteral("/ordenes/4"));
    QTest::qWait(300);
    // Found by object name, so the text and the greyed state are checked next, to be sure that
    // this is the button of a delivered order.
    auto *button = app.findChild<QPushButton *>(QStringLiteral("botonPrimario"));
    QVERIFY(button && button->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Finalizado"));
    QVERIFY(!button->isEnabled());

    // The band through the label's middle: its commonest colour is the fill, the colour farthest
    // from it the ink.
    const QRect box(button->mapTo(&app, QPoint(0, 0)), button->size());
    // Only the button's rectangle is grabbed. On a scaled display the image has more pixels than
    // the button has units, so the bounds below are multiplied by the ratio.
    const QImage image = app.grab(box).toImage();
    const qreal ratio = image.devicePixelRatio();
    QHash<QRgb, int> counts;
    // Seven units above and below the middle: a button 40 high at ratio 2 is read from row 26 to
    // row 54. Twelve units are left off at either side to keep the border and its corners out of
    // the count.
    const int top = int((button->height() / 2 - 7) * ratio);
    const int bottom = int((button->height() / 2 + 7) * ratio);
    for (int y = top; y <= bottom; ++y)
        for (int x = int(12 * ratio); x < image.width() - int(12 * ratio); ++x)
            ++counts[image.pixel(x, y)];
    // A colour that was not seen counts 0, so the first one met replaces this start value unless
    // black pixels were counted.
    QRgb fill = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(fill))
            fill = it.key();
    // 1 is the lowest contrast there is. If the band held a single colour, the ink would stay
    // equal to the fill and the check below would fail.
    double best = 1;
    QRgb ink = fill;
    // The softened edges of the letters lie between ink and fill, so the highest contrast belongs
    // to the strokes themselves.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const double r = ColorContrast::ratio(QColor(it.key()), QColor(fill)); r > best) {
            best = r;
            ink = it.key();
        }
    QVERIFY2(best >= ColorContrast::kNormalText,
             qPrintable(QStringLiteral("\"Finalizado\" %1 on %2: %3 : 1")
                            .arg(QColor(ink).name(), QColor(fill).name())
                            .arg(best, 0, 'f', 2)));
    AuthService::instance().logout();
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TstPageContrast)
#include "tst_page_contrast.moc"
