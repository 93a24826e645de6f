// The intake form driven like a user would, offscreen, on a real database and real picture
// files: a whole intake and what it writes, a save refused by the stock that writes nothing, the
// checks before saving, the part lines and amounts, photos, the country check, the right to
// create, and the receipt prompt.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/navigation/app_providers.h"
#include "core/regional/regional_service.h"
#include "l10n/app_localizations.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/app_sidebar.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "core/utils/fotos_equipo_list_model.h"
#include "modules/ordenes/models/cliente_sugerencias_model.h"
#include "modules/ordenes/models/kanban_column_model.h"
#include "modules/ordenes/ordenes_fixture.h"
#include "modules/ordenes/pages/orden_nueva_page.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "modules/ordenes/widgets/foto_captura_tile.h"
#include "modules/ordenes/widgets/kanban_column.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/text_field.h"
#include "support/confirmacion_prueba.h"
#include "support/log_capture.h"
#include "support/ui_router_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace OrdenesFixture;

namespace {

// Friday 18:30: the default estimated date is the next Wednesday at 18:30.
const QDateTime kApertura(QDate(2025, 3, 7), QTime(18, 30));

// Everything a test needs around the form: settings, customers, one product, two pictures, a fixed
// clock and a scripted image picker. Each test builds its own on the stack, sets `elegidas` if it
// will pick photos, and then calls abrir(). Values set here reappear in the expected results, so
// changing a price, the tax rate or the country means changing those too.
struct Formulario : UiRouterFixture {
    qint64 ana = 0;
    qint64 cable = 0;
    QStringList imagenes;
    QStringList elegidas; // what the picker answers next, in order

    // With `admin` false no one is signed in here, which leaves the test free to sign in a user
    // with other rights. That test then has to load the configuration again itself.
    explicit Formulario(bool admin = true)
    {
        // Written before loadAllConfig() below, so that the provider reads them. The 10 % rate is
        // behind the expected taxes: 180 of labour and parts gives 18, and 140 after a discount
        // gives 14. The country gives the `$U` amounts and the Uruguayan wording.
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")},
                                           {QStringLiteral("taller.impuesto_habilitado"), QStringLiteral("true")},
                                           {QStringLiteral("taller.tasa_impuesto"), QStringLiteral("10.0")}});
        if (admin)
            EquiposFixture::entrarComoAdmin();
        providers.configuracion().loadAllConfig();
        // The tests type "an" to find this customer and take row 0. "Bruno" does not contain "an",
        // so the second customer does not compete for that row. A new customer whose name does
        // contain it could move Ana off row 0.
        ana = SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}, {"telefono", "099 111 222"}});
        SQLiteService::insertCliente(QVariantMap{{"nombre", "Bruno"}});
        // Ten in stock at 25.00 each. Tests that take two expect 50.00 in parts and 8 left.
        cable = producto(QStringLiteral("Cable HDMI"), 10, 25.0, "CAB-1");
        // Two pictures of one plain colour each, red and then blue, so that a stored copy can be
        // told by reading a single pixel.
        for (const QColor &c : {QColor(Qt::red), QColor(Qt::blue)}) {
            QImage img(320, 200, QImage::Format_RGB32);
            img.fill(c);
            // The size is read before the path is appended, so the names run foto_1.png,
            // foto_2.png.
            const QString ruta = ws.filePath(QStringLiteral("foto_%1.png").arg(imagenes.size() + 1));
            img.save(ruta, "PNG");
            imagenes << ruta;
        }
        // The clock is static, shared by every form in the process, and so is the picker below.
        // Both stay in force until the destructor takes them away.
        OrdenNuevaPage::setReloj([] { return kApertura; });
        // Each question to the picker consumes one path from the front of `elegidas`, and with
        // none left the answer is an empty string. The lambda holds `this`, so it must not outlive
        // the fixture.
        OrdenNuevaPage::setSelectorImagen(
            [this](QWidget *) { return elegidas.isEmpty() ? QString() : elegidas.takeFirst(); });
    }
    // The static hooks are emptied because the picker points into this object, which is about to
    // go. The body runs before the base fixture is destroyed, so the hooks are already gone when
    // the base goes. The photo folder is emptied too, as one test compares its whole content with
    // an empty list.
    ~Formulario()
    {
        OrdenNuevaPage::setReloj({});
        OrdenNuevaPage::setSelectorImagen({});
        EquiposFixture::vaciarCarpetaFotos();
    }

    // The board, then the form pushed over it as "Nueva Orden" does.
    OrdenNuevaPage *abrir()
    {
        // Goes the user's way: board, wait until it has loaded, "Nueva Orden", wait for the form.
        // QVERIFY cannot be used in a function that returns a value, so a timeout comes back as
        // nullptr and the caller must check it before touching the page.
        router.go(QStringLiteral("/ordenes"));
        auto *tablero = page<OrdenesKanbanPage>();
        if (!tablero || !QTest::qWaitFor([tablero] { return !tablero->estaCargando(); }))
            return nullptr;
        tablero->botonNuevaOrden()->click();
        if (!QTest::qWaitFor([this] { return page<OrdenNuevaPage>() != nullptr; }))
            return nullptr;
        // Runs what was queued while the page opened, so the caller meets a form that has settled.
        QCoreApplication::processEvents();
        return page<OrdenNuevaPage>();
    }
};

// Types in the search box and clicks a suggestion, as the choice is made from the list and not by
// the text alone. `fila` is counted within the suggestions for that text, not among all customers.
void elegirCliente(OrdenNuevaPage *p, const QString &texto, int fila = 0)
{
    teclear(p->campoCliente()->busqueda()->lineEdit(), texto);
    clicFila(p->campoCliente()->sugerencias(), fila);
}

// Adds `cantidad` of the product at `fila` of the search dialog, the way the user does.
void agregarDeStock(OrdenNuevaPage *p, int fila, int cantidad)
{
    // Walks through two dialogs: the choice of origin, then the product search. `fila` counts
    // products by name from 0. QVERIFY inside this helper returns from the helper and not from the
    // test, so callers also check the lines or totals that result.
    p->_agregarRepuesto();
    FormDialog *origen = p->dialogoAbierto();
    QVERIFY(origen);
    origen->findChild<ClickablePanel *>(QStringLiteral("desdeStock"))->click();
    // The search takes the place of the first dialog a little later, so the open dialog is asked
    // for again and cast. From here on `origen` must not be used.
    QTRY_VERIFY(qobject_cast<BuscarProductoDialog *>(p->dialogoAbierto()));
    auto *d = qobject_cast<BuscarProductoDialog *>(p->dialogoAbierto());
    clicFila(d->lista(), fila);
    // Selecting the present quantity makes the typed digits replace it; without that they would be
    // added to it, and 2 typed beside a 1 would read as 12 or 21.
    d->cantidad()->lineEdit()->selectAll();
    teclear(d->cantidad()->lineEdit(), QString::number(cantidad));
    d->botonAgregar()->click();
}

// Opens "Repuesto externo", fills it and presses "Agregar"; answers whether the dialog closed.
bool agregarExterno(OrdenNuevaPage *p, const QString &nombre, const QString &cantidad, const QString &precio)
{
    // The fields are set directly, and the verdict is read from whether the dialog is still
    // visible right after the press. A refused dialog is closed here so that it does not stay over
    // the form for the next step. A test that wants to read the refusal's messages has to drive
    // the dialog itself, as the repuestoExterno tests do.
    p->_agregarRepuestoManual();
    FormDialog *d = p->dialogoAbierto();
    if (!d)
        return false;
    d->findChild<TextField *>(QStringLiteral("nombreRepuesto"))->setText(nombre);
    d->findChild<TextField *>(QStringLiteral("cantidadRepuesto"))->setText(cantidad);
    d->findChild<TextField *>(QStringLiteral("precioRepuesto"))->setText(precio);
    d->confirmButton()->click();
    const bool cerrado = !d->isVisible();
    if (!cerrado)
        d->reject();
    return cerrado;
}

// Picks one photo through the gallery choice. The path comes from the fixture's picker, so
// `elegidas` must hold one for each call made; two calls with both images queued add them in that
// order.
void agregarFotoDeGaleria(OrdenNuevaPage *p)
{
    p->_mostrarOpcionesFoto();
    FormDialog *d = p->dialogoAbierto();
    QVERIFY(d);
    d->findChild<ClickablePanel *>(QStringLiteral("galeria"))->click();
    QCoreApplication::processEvents();
}

// What screen readers are told as notifications (the kit's filter hands them to the handler
// installed before it).
QStringList g_alertas;

// Keeps the name of each notification and drops every other accessibility event. Qt takes a plain
// function here, with no object to go with it, which is why the list is a global.
void anotar(QAccessibleEvent *e)
{
    if (e->type() != QAccessible::Alert)
        return;
    QAccessibleInterface *i = e->accessibleInterface();
    if (i && i->role() == QAccessible::Notification)
        g_alertas << i->text(QAccessible::Name);
}

// Saving goes on after the click on "Guardar" returns, so the receipt prompt has to be waited for,
// up to ten seconds. The object name is compared because the page may have another dialog open,
// and nullptr means that the prompt never came.
FormDialog *esperarPrompt(OrdenNuevaPage *p)
{
    const bool abierto = QTest::qWaitFor(
        [p] { return p->dialogoAbierto() && p->dialogoAbierto()->objectName() == "imprimirRecibo"; }, 10000);
    return abierto ? p->dialogoAbierto() : nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in `_data` fills the table for the
// slot of the same name, which then runs once per row. Every test makes its own Formulario, so
// none relies on what another left behind.
class TstOrdenNuevaPage : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of every test, so the handler is in place before the first form is built.
    void initTestCase()
    {
        QAccessible::installUpdateHandler(anotar);
        EquiposFixture::documentosDePrueba();
    }
    // Runs before every test and every data row, so notifications heard in one are not counted in
    // the next.
    void init() { g_alertas.clear(); }

    void ingresoCompletoEscribeLoEsperado();
    void stockBajadoNoEscribeNadaYSePuedeReintentar();
    void comprobacionesAntesDeGuardar_data();
    void comprobacionesAntesDeGuardar();
    void montosEnVivo();
    void lineasDeRepuestos();
    void agregarRepuestoPorTecladoDevuelveElFoco();
    void botonesRepetidosLlevanSuFila();
    void quitarRepuestoPorTecladoSigueEnLaLista();
    void altasSeOyen_data();
    void altasSeOyen();
    void varianteDelPaisAlInstante();
    void repuestoExternoIncompleto_data();
    void repuestoExternoIncompleto();
    void fotos();
    void paisNoConfigurado_data();
    void paisNoConfigurado();
    void sinPermisoDeCrear();
    void vistaPreviaDelRecibo();
    void laRuedaNoCambiaLosDesplegables();
    void calendarioEnEspanol();
    void montosFueraDeLimites_data();
    void montosFueraDeLimites();
    void repuestoExternoFueraDeLimites_data();
    void repuestoExternoFueraDeLimites();
    void salirConDatosPregunta_data();
    void salirConDatosPregunta();
    void salirPorAccesibilidadNoEspera();
    void formularioPreparadoLeeAlAbrirse();
};

// Fills almost every section of the form, saves, and then reads back the rows, the photo files,
// the stock and the board. The expected values follow from what is typed here and from the
// fixture's price and tax rate.
void TstOrdenNuevaPage::ingresoCompletoEscribeLoEsperado()
{
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    QCOMPARE(p->textoFecha()->text(), QStringLiteral("12/3/2025"));
    elegirCliente(p, QStringLiteral("an"));
    EquipoSelectorWidget *s = p->selectorEquipo();
    s->campoTipo()->setText(QStringLiteral("Laptop"));
    s->campoMarca()->setText(QStringLiteral("HP"));
    // The blanks around the text are there on purpose: the stored problem is compared without them
    // further down.
    p->campoProblema()->setText(QStringLiteral("  No enciende  "));
    p->sinContrasena()->click();
    p->campoCondicion()->setText(QStringLiteral("Rayones en la tapa"));
    p->campoAccesorios()->setText(QStringLiteral("Cargador"));
    // Both pictures are queued at once, and each call below takes the next. The comparison after
    // them therefore checks the order as well as the content.
    f.elegidas = f.imagenes;
    agregarFotoDeGaleria(p);
    agregarFotoDeGaleria(p);
    QCOMPARE(p->fotos(), f.imagenes);
    agregarDeStock(p, 0, 2);
    QVERIFY(agregarExterno(p, QStringLiteral("Pantalla"), QStringLiteral("1"), QStringLiteral("30")));
    p->campoManoObra()->setText(QStringLiteral("100"));
    // Index 0 is the administrator signed in by the fixture, the only technician at this point.
    // The name "Jefa" is what the order must carry.
    p->campoTecnico()->comboBox()->setCurrentIndex(0);
    p->chipPrioridad(QStringLiteral("express"))->click();
    QCOMPARE(p->textosLineas(), (QStringList{"Cable HDMI | Cantidad: 2  ·  $U 25.00 c/u",
                                             "Pantalla | Cantidad: 1  ·  $U 30.00 c/u | externo"}));
    // Counted after the form is filled and just before saving, so that any difference later comes
    // from the save alone.
    const QList<int> antes = conteos();

    // Created before the click, as the messages it looks for are written while the save starts.
    LogCapture log;
    p->botonGuardar()->click();
    // Still saving when click() returns: the work goes on through the event loop and does not
    // block the press. The form's state has to be waited for from here on.
    QVERIFY(p->guardando());
    FormDialog *prompt = esperarPrompt(p);
    QVERIFY(prompt);
    QVERIFY(f.bars().contains(QStringLiteral("Orden creada exitosamente")));

    // Exactly the expected rows.
    QCOMPARE(conteos(), (QList<int>{antes[0] + 1, antes[1] + 1, antes[2] + 2, antes[3] + 1, antes[4] + 2}));
    // The highest id is the order just written. Its device id then leads to the device, its
    // physical state and its photos, so a wrong link between them would show as missing rows
    // below.
    const QVariantMap o = fila("SELECT * FROM ordenes ORDER BY id DESC LIMIT 1");
    const qint64 ordenId = o.value("id").toLongLong();
    const qint64 equipoId = o.value("equipo_id").toLongLong();
    QCOMPARE(o.value("cliente_id").toLongLong(), f.ana);
    QCOMPARE(o.value("estado").toString(), QStringLiteral("recepcion"));
    QCOMPARE(o.value("problema_reportado").toString(), QStringLiteral("No enciende"));
    // "Sin contraseña" was pressed, so the PIN has to be NULL and not an empty text.
    QVERIFY(o.value("pin_equipo").isNull());
    QCOMPARE(o.value("fecha_estimada").toString(), QStringLiteral("2025-03-12T18:30:00.000"));
    QCOMPARE(o.value("costo_mano_obra").toDouble(), 100.0);
    // Two cables at 25 and one screen at 30 make 80. With 100 of labour the subtotal is 180, 10 %
    // of it is 18, and the total is 198. `costo_total` must carry the same figure as `total`.
    QCOMPARE(o.value("costo_repuestos").toDouble(), 80.0);
    QCOMPARE(o.value("subtotal").toDouble(), 180.0);
    QCOMPARE(o.value("impuesto").toDouble(), 18.0);
    QCOMPARE(o.value("total").toDouble(), 198.0);
    QCOMPARE(o.value("costo_total").toDouble(), 198.0);
    // The form's choice of authorization was never touched, so this is its default.
    QCOMPARE(o.value("tipo_autorizacion").toString(), QStringLiteral("diagnostico_gratis"));
    QCOMPARE(o.value("tecnico_asignado").toString(), QStringLiteral("Jefa"));
    const QVariantMap eq = fila("SELECT * FROM equipos WHERE id = ?", {equipoId});
    QCOMPARE(eq.value("tipo").toString(), QStringLiteral("Laptop"));
    QCOMPARE(eq.value("marca").toString(), QStringLiteral("HP"));
    // Nothing was typed as a serial number, and a field left empty is stored as NULL.
    QVERIFY(eq.value("numero_serie").isNull());
    const QVariantMap ef = fila("SELECT * FROM estado_fisico WHERE equipo_id = ?", {equipoId});
    QCOMPARE(ef.value("descripcion_estado").toString(), QStringLiteral("Rayones en la tapa"));
    QCOMPARE(ef.value("registrado_por").toString(), QStringLiteral("Jefa"));
    // The photo rows name the copies in the photo folder, not the picked files.
    const RowList fotos = SQLiteService::database().rawQuery(
        "SELECT ruta_foto FROM fotos_equipos WHERE equipo_id = ? ORDER BY id", {equipoId});
    QCOMPARE(fotos.size(), 2);
    // The picked files are PNG and the stored ones end in .jpg, inside the photo folder. The order
    // can thus keep its photos when the user moves or deletes the originals.
    for (const QVariantMap &r : fotos) {
        const QString ruta = r.value("ruta_foto").toString();
        QVERIFY2(FotoEquipoHelper::estaEnCarpetaFotos(ruta) && ruta.endsWith(".jpg"), qPrintable(ruta));
        QVERIFY(!f.imagenes.contains(ruta));
    }
    // The first photo picked was the red one, so this checks the order of the rows too. The test
    // is for "more than 200" and not for 255, because JPEG does not keep colours exactly.
    QCOMPARE(QColor(QImage(fotos.at(0).value("ruta_foto").toString()).pixel(5, 5)).red() > 200, true);
    // Ten less the two sold. The external part has no product behind it, so it takes nothing from
    // stock.
    QCOMPARE(stock(f.cable), qint64(8));
    QVERIFY(log.contains(QStringLiteral("🔍 Iniciando validación del formulario...")));
    QVERIFY(log.contains(QStringLiteral("   - Tipo equipo: Laptop")));

    // "Ahora no": the form closes and the board shows the new order in "Recepción".
    prompt->findChild<QPushButton *>(QStringLiteral("ahoraNo"))->click();
    QTRY_VERIFY(f.page<OrdenesKanbanPage>() != nullptr);
    auto *tablero = f.page<OrdenesKanbanPage>();
    // The board has to take in the new order after the form closes, hence the wait. The count is
    // exactly 1 because this is the only order made here.
    QTRY_COMPARE(tablero->columna(0)->modelo()->rowCount(), 1);
    QCOMPARE(tablero->columna(0)->modelo()->index(0).data(KanbanColumnModel::IdRole).toLongLong(), ordenId);
    QCOMPARE(f.router.location(), QStringLiteral("/ordenes"));
}

// Three presses of "Guardar" on one form: refused for lack of stock, failed because the product is
// gone, and then accepted. After the first two the row counts must equal those taken before, so
// that the third writes a single set of rows.
void TstOrdenNuevaPage::stockBajadoNoEscribeNadaYSePuedeReintentar()
{
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    elegirCliente(p, QStringLiteral("an"));
    p->selectorEquipo()->campoTipo()->setText(QStringLiteral("Celular"));
    p->campoProblema()->setText(QStringLiteral("Pantalla rota"));
    p->campoCondicion()->setText(QStringLiteral("Golpe en la esquina"));
    // One photo and one part line this time, so in the final comparison each of the five counts
    // grows by exactly one.
    f.elegidas = f.imagenes.mid(0, 1);
    agregarFotoDeGaleria(p);
    agregarDeStock(p, 0, 2);
    // Lowered after the line was accepted with ten in stock. The check made while adding the part
    // has already passed, so the refusal has to come from the save itself.
    fijarStock(f.cable, 1); // sold meanwhile
    const QList<int> antes = conteos();

    p->botonGuardar()->click();
    // The end of the save is the signal here, as no prompt opens after a refusal. Comparing the
    // counts before this point could catch the save halfway.
    QTRY_VERIFY(!p->guardando());
    QCOMPARE(conteos(), antes);
    QCOMPARE(stock(f.cable), qint64(1));
    // The photo was on the form when it was refused, and no copy of it may remain in the folder.
    // Files are not undone by a database rollback, so this needs a check of its own.
    QCOMPARE(EquiposFixture::archivosEnCarpetaFotos(), QStringList());
    MessageBarItem *barra = ultimaBarra(f.router.currentPage());
    QVERIFY(barra);
    // A refusal: its sentence alone, as a warning.
    QCOMPARE(barra->text(), QStringLiteral("Stock insuficiente. Disponible: 1, Solicitado: 2"));
    QCOMPARE(barra->kind(), QStringLiteral("warning"));
    // The form stays open with everything typed.
    QCOMPARE(f.page<OrdenNuevaPage>(), p);
    QCOMPARE(p->campoProblema()->text(), QStringLiteral("Pantalla rota"));
    QCOMPARE(p->lineas().size(), 1);
    QCOMPARE(p->fotos().size(), 1);

    // A failure that is no refusal keeps the page's amber bar and its prefix.
    Database &db = SQLiteService::database();
    // Moving the row to another id makes the line's product impossible to find without deleting
    // it. It is moved back below, where the row has to be looked for as `f.cable + 1000`.
    db.rawUpdate("UPDATE inventario SET id = id + 1000 WHERE id = ?", {f.cable}); // gone meanwhile
    p->botonGuardar()->click();
    QTRY_VERIFY(!p->guardando());
    QCOMPARE(conteos(), antes);
    barra = ultimaBarra(f.router.currentPage());
    QVERIFY(barra);
    QCOMPARE(barra->text(),
             QStringLiteral("Error al guardar la orden\n\nDetalle: Producto no encontrado en inventario"));
    QCOMPARE(barra->color(), QColor(0xF5, 0x9E, 0x0B));
    db.rawUpdate("UPDATE inventario SET id = id - 1000 WHERE id = ?", {f.cable + 1000});

    // Stock back: the second "Guardar" writes one device and one order, no more.
    fijarStock(f.cable, 5);
    p->botonGuardar()->click();
    QVERIFY(esperarPrompt(p));
    QCOMPARE(conteos(), (QList<int>{antes[0] + 1, antes[1] + 1, antes[2] + 1, antes[3] + 1, antes[4] + 1}));
    // Five less two. Had either earlier attempt taken stock, or this one taken it twice, the
    // figure would be lower.
    QCOMPARE(stock(f.cable), qint64(3));
}

void TstOrdenNuevaPage::comprobacionesAntesDeGuardar_data()
{
    QTest::addColumn<QString>("falta");
    QTest::addColumn<QString>("barra");
    QTest::addColumn<QString>("campo"); // objectName of the field with a message, empty for none
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("log");
    // The field the refusal takes the focus to: the first missing one in the form's order.
    QTest::addColumn<QString>("foco");
    const QString requeridos = QStringLiteral("Por favor completa todos los campos requeridos");
    QTest::newRow("problema en blanco") << "problema" << requeridos << "problemaReportado"
                                        << "Este campo es obligatorio"
                                        << "❌ Formulario no válido" << "problemaReportado";
    QTest::newRow("tipo en blanco") << "tipo" << requeridos << "tipoEquipo"
                                    << "Debe ingresar el tipo de equipo"
                                    << "❌ Formulario no válido" << "tipoEquipo";
    // The test sets labour to 50 and the discount to 50.01, one cent above the subtotal, so the
    // limit itself is what is tried.
    QTest::newRow("descuento mayor al subtotal") << "descuento" << requeridos << "descuento"
                                                 << "El descuento debe estar entre 0 y el subtotal"
                                                 << "❌ Formulario no válido" << "descuento";
    QTest::newRow("descuento negativo") << "negativo" << requeridos << "descuento"
                                        << "El descuento debe ser un número entre 0 y 999999999.99, con punto decimal"
                                        << "❌ Formulario no válido" << "descuento";
    // The customer has no message at a field, only its own sentence in the bar, so `campo` stays
    // empty and the test skips that comparison.
    QTest::newRow("sin cliente") << "cliente"
                                 << "Debe seleccionar un cliente"
                                 << ""
                                 << ""
                                 << "❌ Cliente no seleccionado" << "buscarCliente";
    // The customer comes before the device's type in the form, though its check comes later.
    QTest::newRow("formulario vacío") << "todo" << requeridos << "tipoEquipo"
                                      << "Debe ingresar el tipo de equipo"
                                      << "❌ Formulario no válido" << "buscarCliente";
}

void TstOrdenNuevaPage::comprobacionesAntesDeGuardar()
{
    QFETCH(QString, falta);
    QFETCH(QString, barra);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);
    QFETCH(QString, log);
    QFETCH(QString, foco);
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    const bool todo = falta == "todo";
    if (falta != "cliente" && !todo)
        elegirCliente(p, QStringLiteral("an"));
    if (falta != "tipo" && !todo)
        p->selectorEquipo()->campoTipo()->setText(QStringLiteral("Laptop"));
    if (falta != "problema" && !todo)
        p->campoProblema()->setText(QStringLiteral("No enciende"));
    // Gives the form a subtotal of 50, which the discount row exceeds by a cent.
    if (!todo)
        p->campoManoObra()->setText(QStringLiteral("50"));
    if (falta == "descuento")
        p->campoDescuento()->setText(QStringLiteral("50.01"));
    if (falta == "negativo")
        p->campoDescuento()->setText(QStringLiteral("-5"));
    const QList<int> antes = conteos();
    LogCapture capturado;
    // Pressed from the keyboard, so the focus starts on "Guardar".
    p->botonGuardar()->setFocus(Qt::TabFocusReason);
    p->botonGuardar()->click();
    QCOMPARE(conteos(), antes);
    QVERIFY(!p->guardando());
    // value(0) gives an empty text when there is no bar, so a missing bar fails as a plain
    // comparison and does not read past the end of the list.
    QCOMPARE(f.bars().value(0), barra);
    if (!campo.isEmpty())
        QCOMPARE(p->findChild<TextField *>(campo)->errorText(), mensaje);
    QVERIFY(capturado.contains(log));
    QCOMPARE(f.page<OrdenNuevaPage>(), p);
    auto *esperado = p->findChild<TextField *>(foco);
    QVERIFY(esperado);
    // The window's own focus widget is used because it is kept even while the window is not the
    // active one, and this test never activates it. The focus lies on the editor inside the
    // TextField, not on the TextField itself.
    QTRY_COMPARE(p->window()->focusWidget(), esperado->editor());
}

// The summary rows are read after each change, with no save at all, so they show that the amounts
// follow the fields by themselves.
void TstOrdenNuevaPage::montosEnVivo()
{
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    // Nothing typed: labour and parts at 0, the tax row with the rate, no discount row.
    QCOMPARE(p->filasResumen(), (QStringList{"Mano de obra: $U 0.00", "Repuestos: $U 0.00", "Impuesto (10%): $U 0.00",
                                             "TOTAL ESTIMADO: $U 0.00"}));
    p->campoManoObra()->setText(QStringLiteral("100"));
    agregarDeStock(p, 0, 2);
    p->campoDescuento()->setText(QStringLiteral("10"));
    // The discount comes off before the tax: 100 + 50 − 10 = 140, the tax on it is 14, and the
    // total is 154. Taxing the full 150 would give 155.
    QCOMPARE(p->filasResumen(), (QStringList{"Mano de obra: $U 100.00", "Repuestos: $U 50.00", "Descuento: $U 10.00",
                                             "Impuesto (10%): $U 14.00", "TOTAL ESTIMADO: $U 154.00"}));
    // Not numbers count as 0; a comma is no decimal point.
    p->campoManoObra()->setText(QStringLiteral("1,5"));
    QCOMPARE(p->montos().manoObra, 0.0);
    // A discount above the subtotal shows a negative total (and is refused only when saving).
    p->campoManoObra()->setText(QStringLiteral("0"));
    p->_quitarRepuesto(0);
    QCOMPARE(p->textoSinRepuestos()->isVisible(), true);
    // With no labour and no parts, a discount of 10 leaves −10, and the tax follows it down with
    // −1, which makes −11. The sign goes before the currency symbol.
    QCOMPARE(p->filasResumen().last(), QStringLiteral("TOTAL ESTIMADO: -$U 11.00"));
}

// Parts from stock join into one line per product, bounded by what is in stock, while external
// parts never join, as nothing but their text could match them.
void TstOrdenNuevaPage::lineasDeRepuestos()
{
    Formulario f;
    // Added before the form opens, with three in stock, so that the limit can be reached in a few
    // steps. It comes after "Cable HDMI" by name, which makes it row 1 of the search.
    const qint64 pantalla = producto(QStringLiteral("Pantalla"), 3, 120.0);
    Q_UNUSED(pantalla);
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    // Products by name: "Cable HDMI" (10), "Pantalla" (3).
    agregarDeStock(p, 1, 2);
    agregarDeStock(p, 1, 1);
    QCOMPARE(p->lineas().size(), 1);
    // 2 + 1 on the same product gives one line of 3. That is exactly the stock, so reaching the
    // limit is still allowed.
    QCOMPARE(p->lineas().first().cantidad, 3);
    agregarDeStock(p, 1, 1); // 4 of 3
    QCOMPARE(p->lineas().first().cantidad, 3);
    QVERIFY(f.bars().contains(QStringLiteral("Stock insuficiente. Máximo disponible: 3")));
    // Two external lines of the same name stay two.
    QVERIFY(agregarExterno(p, QStringLiteral("Tornillo"), QStringLiteral("2"), QStringLiteral("1.5")));
    QVERIFY(agregarExterno(p, QStringLiteral("Tornillo"), QStringLiteral("1"), QStringLiteral("1.5")));
    QCOMPARE(p->lineas().size(), 3);
    // Three screens at 120 make 360. The screws add 2 × 1.5 and 1 × 1.5, which is 4.5, for a total
    // of 364.5.
    QCOMPARE(p->montos().repuestos, 3 * 120.0 + 4.5);
}

// "Agregar repuesto" by the keyboard: the choice of origin, then the product search, and once the
// line is in the focus is on "Agregar repuesto" again (not on whatever the window met first).
void TstOrdenNuevaPage::agregarRepuestoPorTecladoDevuelveElFoco()
{
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    // The application's focus widget belongs to the active window. Offscreen nobody activates it,
    // so the test does this itself before relying on the focus.
    QApplication::setActiveWindow(&f.stack);
    QVERIFY(QTest::qWaitForWindowActive(&f.stack));
    auto *agregar = p->findChild<QPushButton *>(QStringLiteral("agregarRepuesto"));
    QVERIFY(agregar);
    agregar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(agregar, Qt::Key_Space);
    // Each dialog has to be the active window before it gets a key, because what is tested is the
    // way the focus passes from one window to the next and back.
    QTRY_VERIFY(p->dialogoAbierto() && p->dialogoAbierto()->isActiveWindow());
    QTest::keyClick(p->dialogoAbierto()->findChild<ClickablePanel *>(QStringLiteral("desdeStock")), Qt::Key_Space);
    QTRY_VERIFY(qobject_cast<BuscarProductoDialog *>(p->dialogoAbierto()));
    auto *d = qobject_cast<BuscarProductoDialog *>(p->dialogoAbierto());
    QTRY_VERIFY(d->isActiveWindow());
    clicFila(d->lista(), 0);
    d->botonAgregar()->setFocus();
    QTest::keyClick(d->botonAgregar(), Qt::Key_Space);
    QTRY_COMPARE(p->lineas().size(), 1);
    // Waits until the dialog is gone, and not merely until the line exists. The focus can return
    // to the form only after that.
    QTRY_VERIFY(!p->dialogoAbierto());
    // The window manager hands the window the keyboard again (offscreen, the test does).
    QApplication::setActiveWindow(&f.stack);
    // The cast makes both sides the same type, which the comparison macro asks for.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(agregar));
}

void TstOrdenNuevaPage::botonesRepetidosLlevanSuFila()
{
    // A reader walking the buttons tells one part line's "Quitar repuesto" from the other's, and
    // the photos' "Agregar" from "Agregar repuesto".
    Formulario f;
    producto(QStringLiteral("Pantalla"), 3, 120.0);
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    agregarDeStock(p, 1, 1);
    QVERIFY(agregarExterno(p, QStringLiteral("Tornillo"), QStringLiteral("2"), QStringLiteral("1.5")));
    QCoreApplication::processEvents();
    // Maps the accessible name of each remove button to the button, for visible lines only. A
    // multi-hash keeps repeated names, so two buttons read alike would appear twice in keys(). It
    // is built afresh at each call because a removal changes the lines.
    auto quitar = [p] {
        QMultiHash<QString, IconButton *> porNombre;
        for (QWidget *linea : p->findChildren<QWidget *>(QStringLiteral("lineaRepuesto")))
            if (linea->isVisibleTo(p))
                for (IconButton *b : linea->findChildren<IconButton *>())
                    porNombre.insert(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), b);
        return porNombre;
    };
    QStringList nombres = quitar().keys();
    // The hash gives its keys in no fixed order, so they are sorted before the comparison.
    nombres.sort();
    QCOMPARE(nombres, (QStringList{"Quitar repuesto Pantalla", "Quitar repuesto Tornillo"}));
    // Pressed by its name, it removes its own line.
    QAccessible::queryAccessibleInterface(quitar().value(QStringLiteral("Quitar repuesto Tornillo")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(p->lineas().size(), 1);
    QCOMPARE(p->lineas().first().nombre, QStringLiteral("Pantalla"));
    QTRY_COMPARE(quitar().keys(), QStringList{"Quitar repuesto Pantalla"});

    QPushButton *foto = p->fotosTile()->botonAgregar();
    // The text on screen stays short, and only the accessible name says what is added.
    QCOMPARE(foto->text(), QStringLiteral("Agregar"));
    QCOMPARE(QAccessible::queryAccessibleInterface(foto)->text(QAccessible::Name), QStringLiteral("Agregar foto"));
}

// Space on a line's "Quitar repuesto": the button goes with its line, and the keyboard goes on at
// the line that took its place (the card itself, never its "Quitar repuesto", which a second Space
// would take away too), the one before it when it was the last, then "Agregar repuesto"; each
// removal is told by the part's name.
void TstOrdenNuevaPage::quitarRepuestoPorTecladoSigueEnLaLista()
{
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    for (const char *nombre : {"Uno", "Dos", "Tres"})
        QVERIFY(agregarExterno(p, QString::fromLatin1(nombre), QStringLiteral("1"), QStringLiteral("2")));
    QApplication::setActiveWindow(&f.stack);
    QVERIFY(QTest::qWaitForWindowActive(&f.stack));
    // Looks the button up by its accessible name at each step, since pointers kept from before a
    // removal could belong to a line that is gone. It answers nullptr when no line has that name.
    const auto boton = [p](const QString &nombre) -> QWidget * {
        for (IconButton *b : p->findChildren<IconButton *>(QStringLiteral("quitarRepuesto")))
            if (b->accessibleName() == QStringLiteral("Quitar repuesto ") + nombre)
                return b;
        return nullptr;
    };
    // The list goes from Uno, Dos, Tres to Uno, Tres, where Tres took the place of Dos. Removing
    // Tres, now the last, leads back to Uno, and removing Uno leaves no line, so the focus goes to
    // the button. Each step needs the list left by the one before it.
    const struct {
        const char *quitar;
        const char *foco;
    } pasos[] = {{"Dos", "Tres"}, {"Tres", "Uno"}, {"Uno", "Agregar repuesto"}};
    for (const auto &paso : pasos) {
        // The dialogs closed above may still hand the window system their last word.
        QCoreApplication::processEvents();
        f.stack.activateWindow();
        QApplication::setActiveWindow(&f.stack);
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        QWidget *b = boton(QString::fromLatin1(paso.quitar));
        QVERIFY2(b, paso.quitar);
        b->setFocus(Qt::TabFocusReason);
        // Cleared just before the key, because adding the three parts was announced as well and
        // the comparison below expects exactly one message.
        g_alertas.clear();
        QTest::keyClick(b, Qt::Key_Space);
        // The focused button vanishes with its line, so for a moment there may be no focus widget
        // at all. The wait covers that gap before its name is read.
        QTRY_VERIFY(QApplication::focusWidget());
        QWidget *foco = QApplication::focusWidget();
        QCOMPARE(QAccessible::queryAccessibleInterface(foco)->text(QAccessible::Name), QString::fromLatin1(paso.foco));
        QVERIFY(foco->objectName() != QStringLiteral("quitarRepuesto"));
        QTRY_COMPARE(g_alertas, QStringList{QStringLiteral("Repuesto quitado: ") + QString::fromLatin1(paso.quitar)});
        // The card read where the focus lands tells the line.
        if (foco->objectName() == QStringLiteral("lineaRepuesto"))
            QVERIFY(QAccessible::queryAccessibleInterface(foco)->text(QAccessible::Description).startsWith("Cantidad: 1"));
    }
    QVERIFY(p->lineas().isEmpty());
}

// A part or a photo added shows only as one more card or thumbnail and changed totals: it is told.
void TstOrdenNuevaPage::altasSeOyen_data()
{
    QTest::addColumn<QString>("que");
    QTest::addColumn<QString>("oido");
    QTest::newRow("a part from stock") << "stock" << "Repuesto agregado: Cable HDMI";
    QTest::newRow("the same part again") << "stock dos veces" << "Repuesto agregado: Cable HDMI";
    QTest::newRow("an external part") << "externo" << "Repuesto agregado: Tornillo";
    QTest::newRow("a photo") << "foto" << "Foto agregada: 1 de 6";
}

// Puts the window in front, makes one addition of the kind named by `que`, and compares the whole
// list of notifications. A second message would therefore fail it as surely as a missing one.
void TstOrdenNuevaPage::altasSeOyen()
{
    QFETCH(QString, que);
    QFETCH(QString, oido);
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    QApplication::setActiveWindow(&f.stack);
    QVERIFY(QTest::qWaitForWindowActive(&f.stack));
    // For the repeated part, the first addition is made here and its own message is waited for. If
    // the list were cleared before that message came, it would be counted with the second one.
    if (que == QLatin1String("stock dos veces")) {
        agregarDeStock(p, 0, 1);
        QTRY_COMPARE(g_alertas.size(), 1);
        QApplication::setActiveWindow(&f.stack);
    }
    g_alertas.clear();
    // Matches both stock rows. For "stock dos veces" this is the second addition, which only
    // raises the quantity of the line already there and must be announced all the same.
    if (que.startsWith(QLatin1String("stock")))
        agregarDeStock(p, 0, 1);
    else if (que == QLatin1String("externo"))
        QVERIFY(agregarExterno(p, QStringLiteral("Tornillo"), QStringLiteral("2"), QStringLiteral("1.5")));
    else {
        f.elegidas = {f.imagenes[0]};
        agregarFotoDeGaleria(p);
    }
    QApplication::setActiveWindow(&f.stack);
    QTRY_COMPARE(g_alertas, QStringList{oido});
}

void TstOrdenNuevaPage::varianteDelPaisAlInstante()
{
    // The form open while the settings change the workshop's country: its texts take the new
    // country's wording at once, on screen and for readers.
    const AppLocale antes = AppLocalizations::of().locale();
    // The locale is shared by the whole process, so a failed check must not leave it changed for
    // later tests. The guard is declared before the fixture and so runs after the fixture is
    // destroyed.
    const auto restaurar = qScopeGuard([antes] { AppLocalizations::setCurrentLocale(antes); });
    Formulario f;
    RegionalService::instance().refreshFromDatabase(); // Uruguay in force, as the program starts
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    // Gathers four texts in a fixed order: the customer notice, the problem's label, its
    // accessible name, and the photo hint with its accessible name. The hint is found by "para
    // capturar", the part of it that is the same in both variants.
    auto textos = [p] {
        QStringList out;
        out << p->campoCliente()->avisoNuevo()->findChild<IconHeading *>()->subtitleLabel()->text();
        out << p->campoProblema()->label();
        out << QAccessible::queryAccessibleInterface(p->campoProblema()->editor())->text(QAccessible::Name);
        for (QLabel *l : p->fotosTile()->vacio()->findChildren<QLabel *>())
            if (l->text().contains(QStringLiteral("para capturar")))
                out << l->text() + QStringLiteral(" / ") + l->accessibleName();
        return out;
    };
    const QStringList uruguay{"Registralo primero en el módulo Clientes", "Describí el problema reportado",
                              "Describí el problema reportado",
                              "Tocá 'Agregar' para capturar fotos / Tocá 'Agregar' para capturar fotos"};
    const QStringList peru{"Regístralo primero en el módulo Clientes", "Describe el problema reportado",
                           "Describe el problema reportado",
                           "Toca 'Agregar' para capturar fotos / Toca 'Agregar' para capturar fotos"};
    QCOMPARE(textos(), uruguay);
    // Works on a copy of the loaded settings with only the country changed, and saves it through
    // the provider. The test never tells the open form about it; the form has to learn of the
    // change by itself.
    auto cambiarPais = [&f](const QString &codigo) {
        TallerConfig taller = *f.providers.configuracion().tallerConfig();
        taller.paisCodigo = codigo;
        f.providers.configuracion().saveTallerConfig(taller);
    };
    cambiarPais(QStringLiteral("PE"));
    QTRY_COMPARE(textos(), peru);
    // Going back shows that the texts are worked out again at each change, and not replaced only
    // the first time.
    cambiarPais(QStringLiteral("UY"));
    QTRY_COMPARE(textos(), uruguay);
}

void TstOrdenNuevaPage::repuestoExternoIncompleto_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("precio");
    QTest::newRow("precio cero") << "Pantalla"
                                 << "1"
                                 << "0";
    QTest::newRow("cantidad cero") << "Pantalla"
                                   << "0"
                                   << "10";
    QTest::newRow("nombre en blanco") << "   "
                                      << "1"
                                      << "10";
    QTest::newRow("cantidad con decimales") << "Pantalla"
                                            << "2.5"
                                            << "10";
    QTest::newRow("precio que no es numero") << "Pantalla"
                                             << "1"
                                             << "diez";
}

// Drives the dialog by hand because the outcome of interest is the dialog staying open with its
// message, and agregarExterno() would close it.
void TstOrdenNuevaPage::repuestoExternoIncompleto()
{
    QFETCH(QString, nombre);
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    p->_agregarRepuestoManual();
    FormDialog *d = p->dialogoAbierto();
    QVERIFY(d);
    d->findChild<TextField *>(QStringLiteral("nombreRepuesto"))->setText(nombre);
    d->findChild<TextField *>(QStringLiteral("cantidadRepuesto"))->setText(cantidad);
    d->findChild<TextField *>(QStringLiteral("precioRepuesto"))->setText(precio);
    d->confirmButton()->click();
    QVERIFY(d->isVisible());
    // The bar belongs to the dialog and not to the page behind it, so it is read from `d`.
    QCOMPARE(textosBarras(d), QStringList{"Completá todos los campos correctamente"});
    QVERIFY(p->lineas().isEmpty());
    d->reject();
}

void TstOrdenNuevaPage::fotos()
{
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    FotoCapturaTile *tile = p->fotosTile();
    QVERIFY(tile->vacio()->isVisible());
    QCOMPARE(tile->contador()->text(), QStringLiteral("0/6"));
    // The camera: a clear message, nothing added.
    p->_agregarFoto(true);
    // The argument `true` above asks for the camera, not the gallery. The failure must name its
    // cause in the bar and leave the list of photos as it was.
    QCOMPARE(f.bars().value(0), QStringLiteral("Error al acceder a la cámara: No hay ninguna cámara disponible"));
    QVERIFY(p->fotos().isEmpty());
    // A separate copy, since it is deleted further down and the fixture's own pictures are still
    // needed.
    const QString borrada = f.ws.filePath(QStringLiteral("borrada.png"));
    QFile::copy(f.imagenes[0], borrada);
    // Six paths fill the form to its limit. The same file comes up more than once, and each pick
    // counts as a photo of its own. The copy to be deleted goes first, so it will be at index 0.
    f.elegidas = {borrada, f.imagenes[1], f.imagenes[0], f.imagenes[1], f.imagenes[0], f.imagenes[1]};
    for (int i = 0; i < 6; ++i)
        agregarFotoDeGaleria(p);
    QCOMPARE(tile->contador()->text(), QStringLiteral("6/6"));
    QCOMPARE(tile->contador()->color(), QColor(0xF5, 0x9E, 0x0B));
    QVERIFY(!tile->botonAgregar()->isVisible());
    p->_mostrarOpcionesFoto(); // full: no sheet
    QVERIFY(!p->dialogoAbierto() || !p->dialogoAbierto()->isVisible());
    // Indexes start at 0, so 5 is the sixth photo. One free place is enough to bring the "Agregar"
    // button back.
    p->_eliminarFoto(5);
    QCOMPARE(tile->contador()->text(), QStringLiteral("5/6"));
    QVERIFY(tile->botonAgregar()->isVisible());
    // A picked file deleted from disk afterwards shows as an error tile.
    QFile::remove(borrada);
    tile->setFotos({});
    // The list is emptied and then given again so that the same paths are taken in anew, now that
    // the first file is missing.
    tile->setFotos(p->fotos());
    QTRY_COMPARE(tile->modelo()->index(0).data(FotosEquipoListModel::EstadoMiniaturaRole).toInt(),
                 int(FotosEquipoListModel::Error));
    // The photo next to the missing one must still load: one bad file does not spoil the others.
    QTRY_COMPARE(tile->modelo()->index(1).data(FotosEquipoListModel::EstadoMiniaturaRole).toInt(),
                 int(FotosEquipoListModel::Lista));
}

void TstOrdenNuevaPage::paisNoConfigurado_data()
{
    QTest::addColumn<bool>("sinClave"); // the key absent, else present and empty
    QTest::addColumn<bool>("irAConfiguracion");
    QTest::addColumn<QString>("lugar");
    QTest::newRow("sin clave, Cancelar") << true << false << "/ordenes";
    QTest::newRow("vacia, Ir a Configuración") << false << true << "/configuracion";
}

// Each row pairs one way of lacking the country with one of the dialog's two answers. Between
// them, both forms of the missing setting and both buttons are tried.
void TstOrdenNuevaPage::paisNoConfigurado()
{
    QFETCH(bool, sinClave);
    QFETCH(bool, irAConfiguracion);
    QFETCH(QString, lugar);
    Formulario f;
    // Changed in the database after the fixture loaded the settings with "UY", and the test does
    // not reload them. The form must still notice on opening that the country is missing.
    if (sinClave)
        SQLiteService::database().remove("configuracion", "clave = ?", {QStringLiteral("taller.pais_codigo")});
    else
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QString()}});
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    // The question may come a moment after the form is shown, so it is waited for by name.
    QTRY_VERIFY(p->dialogoAbierto() && p->dialogoAbierto()->objectName() == "paisNoConfigurado");
    FormDialog *d = p->dialogoAbierto();
    QCOMPARE(d->titleLabel()->text(), QStringLiteral("País no configurado"));
    (irAConfiguracion ? d->confirmButton() : d->cancelButton())->click();
    QTRY_COMPARE(f.router.location(), lugar);
}

void TstOrdenNuevaPage::sinPermisoDeCrear()
{
    // No administrator this time. The technician signed in below has four rights on orders with
    // just one withheld, and the message expected at the end says that it is the right to create.
    Formulario f(false);
    QVERIFY(SesionPrueba::entrarComoTecnico("Beto", "ordenes", SesionPrueba::Derechos{true, false, true, true}));
    f.providers.configuracion().loadAllConfig();
    f.router.go(QStringLiteral("/ordenes"));
    // The path is pushed directly, without the board's button, so the refusal cannot depend on
    // that button being hidden or disabled.
    f.router.push(QStringLiteral("/ordenes/nueva"));
    QTRY_COMPARE(f.router.location(), QStringLiteral("/ordenes"));
    QTRY_VERIFY(f.bars().contains(QStringLiteral("No tenés permiso para crear en Órdenes")));
}

// Saves with only a customer, a device type and a problem, which also shows that photos, parts,
// condition and amounts may all be left out. The receipt therefore has to be drawn from an order
// with none of them.
void TstOrdenNuevaPage::vistaPreviaDelRecibo()
{
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    elegirCliente(p, QStringLiteral("an"));
    p->selectorEquipo()->campoTipo()->setText(QStringLiteral("Laptop"));
    p->campoProblema()->setText(QStringLiteral("No enciende"));
    p->botonGuardar()->click();
    FormDialog *prompt = esperarPrompt(p);
    QVERIFY(prompt);
    prompt->findChild<QPushButton *>(QStringLiteral("vistaPrevia"))->click();
    // The full preview, the one the order's detail page opens, with its print and export menus.
    QTRY_VERIFY(f.page<ReciboPreviewPage>() != nullptr);
    auto *vista = f.page<ReciboPreviewPage>();
    // Drawing the pages can take longer than the usual five-second wait, hence the twenty seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!vista->paginas().isEmpty(), 20000);
    QCOMPARE(vista->formato(), ReciboPreviewPage::Formato::A4);
    QVERIFY(vista->botonImprimir()->isVisible());
    QVERIFY(vista->botonExportar()->isVisible());
    // Other bars, such as the one for the order created, may still be there, so only those that
    // start with "Error" count against the preview.
    for (const QString &b : f.bars())
        QVERIFY2(!b.startsWith(QStringLiteral("Error")), qPrintable(b));
    // Closing the preview returns to the board.
    f.router.pop();
    QTRY_VERIFY(f.page<OrdenesKanbanPage>() != nullptr);
}

// Each typed amount of the form: refused at its field with a message naming it, the save ends
// with the form's orange bar and writes nothing.
void TstOrdenNuevaPage::montosFueraDeLimites_data()
{
    QTest::addColumn<QString>("campo"); // objectName of the field
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    const QList<QPair<QString, QString>> campos{{"manoObra", "La mano de obra"},
                                                {"descuento", "El descuento"},
                                                {"presupuestoMaximo", "El presupuesto máximo"}};
    for (const auto &[campo, nombre] : campos) {
        for (const char *t : {"inf", "nan", "1e308", "-1", "1e12", "12,5"})
            QTest::addRow("%s %s", qPrintable(campo), t)
                << campo << QString::fromLatin1(t)
                << nombre + QStringLiteral(" debe ser un número entre 0 y 999999999.99, con punto decimal");
        QTest::addRow("%s 12.345", qPrintable(campo))
            << campo << QStringLiteral("12.345") << nombre + QStringLiteral(" no puede tener más de dos decimales");
    }
}

// Follows one wrong amount through three moments: the message while typing, the refused save, and
// the save once it is mended.
void TstOrdenNuevaPage::montosFueraDeLimites()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    elegirCliente(p, QStringLiteral("an"));
    p->selectorEquipo()->campoTipo()->setText(QStringLiteral("Laptop"));
    p->campoProblema()->setText(QStringLiteral("No enciende"));
    // With 100 of labour, the 10 typed at the end is an acceptable discount. In the labour rows
    // this value is replaced by the wrong text and then by 10.
    p->campoManoObra()->setText(QStringLiteral("100"));
    // Looked up by object name, as one test body serves the three fields.
    TextField *f1 = p->findChild<TextField *>(campo);
    QVERIFY(f1);
    f1->lineEdit()->selectAll();
    teclear(f1->lineEdit(), texto);
    QCOMPARE(f1->errorText(), mensaje); // as it is typed
    const QList<int> antes = conteos();
    LogCapture log;
    p->botonGuardar()->click();
    // Compared straight after the click, with no wait, because these checks are made before any
    // saving starts.
    QCOMPARE(conteos(), antes);
    QVERIFY(!p->guardando());
    QCOMPARE(f.bars().value(0), QStringLiteral("Por favor completa todos los campos requeridos"));
    QCOMPARE(f1->errorText(), mensaje);
    QVERIFY(log.contains(QStringLiteral("❌ Formulario no válido")));
    QCOMPARE(f.page<OrdenNuevaPage>(), p);
    // Mended, the same form saves.
    f1->lineEdit()->selectAll();
    teclear(f1->lineEdit(), QStringLiteral("10"));
    // The message has to go as soon as the text is right, without another press of "Guardar".
    QCOMPARE(f1->errorText(), QString());
    p->botonGuardar()->click();
    QVERIFY(esperarPrompt(p));
    // One new row in this count after a refusal and a success: the refused press left nothing
    // behind.
    QCOMPARE(conteos().value(3), antes.value(3) + 1);
}

// An external part's price and quantity × price, refused in the dialog at the price field.
void TstOrdenNuevaPage::repuestoExternoFueraDeLimites_data()
{
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("mensaje");
    const QString precio =
        QStringLiteral("El precio unitario debe ser un número entre 0 y 999999999.99, con punto decimal");
    for (const char *t : {"inf", "nan", "1e308", "-1", "1e12", "12,5"})
        QTest::addRow("precio %s", t) << "2" << QString::fromLatin1(t) << "precioRepuesto" << precio;
    // Stored as 99.995 it would print "2 x $100.00" beside an amount of $199.99.
    QTest::newRow("precio 99.995") << "2"
                                   << "99.995"
                                   << "precioRepuesto"
                                   << "El precio unitario no puede tener más de dos decimales";
    // The price alone is within the limit, but 2 × 999999999 is 1999999998, which is not. The
    // message is shown at the price and names the product of both figures.
    QTest::newRow("importe que se pasa") << "2"
                                         << "999999999"
                                         << "precioRepuesto"
                                         << "El importe del repuesto (cantidad × precio unitario) no puede superar "
                                            "999999999.99";
    // One above the greatest quantity allowed. The message belongs to the quantity field here,
    // which is why the field is a column of the table.
    QTest::newRow("cantidad 10000") << "10000"
                                    << "1"
                                    << "cantidadRepuesto"
                                    << "La cantidad debe ser un número entero entre 1 y 9999";
}

// Checks the message at the field, the dialog's own bar and that the dialog stays open. The page
// behind must show no line and a total still at zero.
void TstOrdenNuevaPage::repuestoExternoFueraDeLimites()
{
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    p->_agregarRepuestoManual();
    FormDialog *d = p->dialogoAbierto();
    QVERIFY(d);
    d->findChild<TextField *>(QStringLiteral("nombreRepuesto"))->setText(QStringLiteral("Pantalla"));
    d->findChild<TextField *>(QStringLiteral("cantidadRepuesto"))->setText(cantidad);
    d->findChild<TextField *>(QStringLiteral("precioRepuesto"))->setText(precio);
    d->confirmButton()->click();
    QVERIFY(d->isVisible());
    QCOMPARE(d->findChild<TextField *>(campo)->errorText(), mensaje);
    QCOMPARE(textosBarras(d), QStringList{"Completá todos los campos correctamente"});
    QVERIFY(p->lineas().isEmpty());
    QCOMPARE(p->filasResumen().last(), QStringLiteral("TOTAL ESTIMADO: $U 0.00"));
    d->reject();
}

// Every way out leaves an untouched form at once: "Ir a Clientes", the close arrow, a side-bar
// entry, a path, "Cerrar sesión". With anything typed or picked each asks the discard question
// first, and "Cancelar" keeps the form with its input.
void TstOrdenNuevaPage::salirConDatosPregunta_data()
{
    QTest::addColumn<QString>("salida");
    QTest::addColumn<QString>("dato"); // what is put in the form; empty: nothing
    QTest::addColumn<QString>("destino");
    const QList<std::pair<const char *, const char *>> salidas = {{"irAClientes", "/clientes"},
                                                                  {"cerrar", "/ordenes"},
                                                                  {"barraLateral", "/inventario"},
                                                                  {"ruta", "/reportes"},
                                                                  {"cerrarSesion", "/login"}};
    for (const auto &[salida, destino] : salidas) {
        QTest::addRow("%s sin datos", salida) << QString::fromLatin1(salida) << QString() << QString::fromLatin1(destino);
        for (const char *dato : {"problema", "manoObra", "linea", "tecnico", "fecha", "prioridad", "autorizacion"})
            QTest::addRow("%s con %s", salida, dato)
                << QString::fromLatin1(salida) << QString::fromLatin1(dato) << QString::fromLatin1(destino);
    }
}

// For rows with input, the same exit is taken twice, answering first "Cancelar" and then
// "Descartar". Untouched rows take it once and must hear no question.
void TstOrdenNuevaPage::salirConDatosPregunta()
{
    QFETCH(QString, salida);
    QFETCH(QString, dato);
    QFETCH(QString, destino);
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    // Exactly one thing is changed per row, and each must be enough by itself to count as input. A
    // field added to the form needs its own row and branch here.
    if (dato == "problema")
        teclear(p->campoProblema()->plainTextEdit(), QStringLiteral("No enciende"));
    else if (dato == "manoObra")
        p->campoManoObra()->setText(QStringLiteral("100"));
    else if (dato == "linea")
        QVERIFY(agregarExterno(p, QStringLiteral("Flex"), QStringLiteral("1"), QStringLiteral("5")));
    else if (dato == "tecnico")
        p->campoTecnico()->comboBox()->setCurrentIndex(0);
    else if (dato == "fecha")
        p->_setFechaEstimada(kApertura.date().addDays(10));
    else if (dato == "prioridad")
        p->chipPrioridad(QStringLiteral("urgente"))->click();
    else if (dato == "autorizacion")
        p->opcionAutorizacion(QStringLiteral("reparacion_directa"))->click();
    QCOMPARE(p->hayDatosIngresados(), !dato.isEmpty());
    // One press or one navigation for each value of `salida`; the last branch stands for
    // "cerrarSesion". It is a lambda so that both attempts take exactly the same way.
    const auto salir = [&] {
        if (salida == "irAClientes")
            p->campoCliente()->botonIrAClientes()->click();
        else if (salida == "cerrar")
            p->findChild<DetailTopBar *>()->backButton()->click();
        else if (salida == "barraLateral")
            QTest::mouseClick(f.router.shell()->sidebar()->item(QStringLiteral("Inventario")), Qt::LeftButton);
        else if (salida == "ruta")
            f.router.go(QStringLiteral("/reportes"));
        else
            QTest::mouseClick(f.router.shell()->sidebar()->signOutButton(), Qt::LeftButton);
    };
    const QString pregunta = QStringLiteral("Tienes cambios sin guardar. ¿Deseas descartarlos?");
    if (!dato.isEmpty()) {
        // Answers the question with "no" and keeps its text. The block ends its life before the
        // one that says "yes" is created, so the two never answer at the same time.
        RespondedorConfirmacion no(false);
        salir();
        QTRY_COMPARE(no.preguntas, QStringList{pregunta});
        QCOMPARE(f.page<OrdenNuevaPage>(), p);
        // The location must not have moved either. A refused exit that had already changed it
        // would leave the router out of step with the page on screen.
        QCOMPARE(f.router.location(), QStringLiteral("/ordenes/nueva"));
        QVERIFY(p->hayDatosIngresados());
        if (dato == "problema")
            QCOMPARE(p->campoProblema()->text(), QStringLiteral("No enciende"));
        // Still signed in: the session ends only after "Descartar".
        QVERIFY(AuthService::instance().tecnicoActual());
    }
    RespondedorConfirmacion si(true);
    salir();
    QTRY_COMPARE(si.preguntas, dato.isEmpty() ? QStringList() : QStringList{pregunta});
    QTRY_COMPARE(f.router.location(), destino);
    // Only signing out ends the session; the other four exits change the page and nothing else.
    QCOMPARE(AuthService::instance().tecnicoActual().has_value(), salida != "cerrarSesion");
}

// A screen reader's "press" on the close arrow returns at once with the question open, and its
// buttons pressed the same way answer it: "Cancelar" keeps the form, "Descartar" leaves.
void TstOrdenNuevaPage::salirPorAccesibilidadNoEspera()
{
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    teclear(p->campoProblema()->plainTextEdit(), QStringLiteral("No enciende"));
    // Presses through the accessibility interface, as a screen reader does, and not with click().
    // A QVERIFY that fails in here leaves only the lambda.
    const auto presionar = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    QAbstractButton *volver = p->findChild<DetailTopBar *>()->backButton();
    // The press clicks a moment later; the question it opens must leave the event loop running.
    QPointer<ConfirmDialog> pregunta;
    // Looks for the dialog again at each try and stores it as a side effect, so `pregunta` is
    // ready for use once the wait succeeds.
    const auto preguntaAbierta = [&] {
        pregunta = qobject_cast<ConfirmDialog *>(QApplication::activeModalWidget());
        return pregunta && pregunta->isVisible();
    };
    presionar(volver);
    QTRY_VERIFY(preguntaAbierta());
    presionar(volver); // a second press while it is open stacks no second question
    // The second press also acts a moment later. Counting at once would find a single question
    // even if another were on its way.
    QTest::qWait(300);
    QCOMPARE(p->findChildren<ConfirmDialog *>().size(), 1);
    presionar(pregunta->cancelButton());
    QTRY_VERIFY(!pregunta);
    QCOMPARE(f.page<OrdenNuevaPage>(), p);
    QVERIFY(p->hayDatosIngresados());

    presionar(volver);
    QTRY_VERIFY(preguntaAbierta());
    presionar(pregunta->confirmButton());
    QTRY_COMPARE(f.router.location(), QStringLiteral("/ordenes"));
}

// The form is built while the board shows. A technician, a tax rate and a new day that came
// while it waited are what it shows when it opens, as a form built then would; nothing counts as typed.
void TstOrdenNuevaPage::formularioPreparadoLeeAlAbrirse()
{
    Formulario f;
    f.router.go(QStringLiteral("/ordenes"));
    auto *tablero = f.page<OrdenesKanbanPage>();
    QVERIFY(tablero);
    QTRY_VERIFY(!tablero->estaCargando());
    QPointer<OrdenNuevaPage> preparada;
    // The assignment sits inside the condition, so each try searches again. The extra parentheses
    // mark it as meant.
    QTRY_VERIFY((preparada = f.stack.findChild<OrdenNuevaPage *>()));
    QVERIFY(preparada->isHidden());

    QVERIFY(AuthService::instance().crearTecnico(QStringLiteral("Zoe"), QStringLiteral("2468"),
                                                 QStringLiteral("tecnico")) > 0);
    // Written straight to the database, so the waiting form is told nothing and has to read the
    // rate when it opens.
    SQLiteService::setMultipleConfigs({{QStringLiteral("taller.tasa_impuesto"), QStringLiteral("22.0")}});
    // Friday the 7th plus three days is Monday the 10th, at the same hour. The new clock also goes
    // when the fixture's destructor empties the hook.
    const QDateTime lunes = kApertura.addDays(3);
    OrdenNuevaPage::setReloj([lunes] { return lunes; });
    const QString fecha = OrdenMontos::fechaEstimadaPorDefecto(lunes).toString(QStringLiteral("d/M/yyyy"));
    // The expected date comes from the same rule the page uses, so this makes sure that the new
    // day gives a different date from Friday's. If they were equal, the check below would pass
    // even with a stale date.
    QVERIFY(fecha != QStringLiteral("12/3/2025"));

    tablero->botonNuevaOrden()->click();
    // The same object that was found hidden must now be the page on show; a second form built at
    // the press would fail here.
    QTRY_COMPARE(f.page<OrdenNuevaPage>(), preparada.data());
    OrdenNuevaPage *p = preparada;
    QVERIFY(p->campoTecnico()->comboBox()->findText(QStringLiteral("Zoe")) >= 0);
    // The new technician is on offer, yet nobody is chosen, since reading the list again must not
    // select its first entry.
    QCOMPARE(p->campoTecnico()->comboBox()->currentIndex(), -1);
    QCOMPARE(p->filasResumen(), (QStringList{"Mano de obra: $U 0.00", "Repuestos: $U 0.00", "Impuesto (22%): $U 0.00",
                                             "TOTAL ESTIMADO: $U 0.00"}));
    QCOMPARE(p->textoFecha()->text(), fecha);
    QCOMPARE(p->fechaEstimada(), OrdenMontos::fechaEstimadaPorDefecto(lunes));
    // Refreshing the rate, the date and the technicians is not the user's input. If it counted,
    // leaving an untouched form would ask the discard question.
    QVERIFY(!p->hasUnsavedChanges());
    QVERIFY(p->campoCliente()->busqueda()->lineEdit()->hasFocus());
}

// Provides main(). The two tests defined below it still run, because the class is already complete
// here and only their bodies follow.
QTEST_MAIN(TstOrdenNuevaPage)
void TstOrdenNuevaPage::laRuedaNoCambiaLosDesplegables()
{
    // Scrolling the form with the wheel over "Técnico" (nobody chosen yet) scrolls the form and
    // chooses nobody; once the user has put the focus on it, the wheel picks as usual.
    Formulario f;
    // With the administrator this makes at least two entries, so the wheel has somewhere to move
    // from index 0 at the end of the test.
    QVERIFY(AuthService::instance().crearTecnico(QStringLiteral("Bruno"), QStringLiteral("2468"),
                                                 QStringLiteral("tecnico")) > 0);
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    QComboBox *tecnico = p->campoTecnico()->comboBox();
    QVERIFY(tecnico->count() >= 2);
    QCOMPARE(tecnico->currentIndex(), -1);
    auto *scroll = p->findChild<PlainScrollArea *>();
    QVERIFY(scroll);
    scroll->ensureWidgetVisible(tecnico);
    const int antes = scroll->verticalScrollBar()->value();
    // Makes sure there is still room to scroll down. With the bar already at its end, the later
    // check that the form moved could not succeed.
    QVERIFY(scroll->verticalScrollBar()->maximum() > antes);
    // The focus is put elsewhere on purpose, as a focused list is meant to react to the wheel.
    p->campoProblema()->editor()->setFocus();
    // Two steps down over the list: the selection stays at −1, the list does not take the focus,
    // and the scroll bar moves, so the wheel reached the form and was not just swallowed.
    girarRueda(tecnico, -2);
    QCOMPARE(tecnico->currentIndex(), -1);
    QVERIFY(!tecnico->hasFocus());
    QVERIFY2(scroll->verticalScrollBar()->value() > antes, "the form did not scroll");
    // A technician chosen stays chosen while the wheel passes over.
    tecnico->setCurrentIndex(0);
    girarRueda(tecnico, -1);
    QCOMPARE(tecnico->currentIndex(), 0);
    // From here the list has the focus, and the same single step that changed nothing a moment ago
    // moves it from 0 to 1.
    tecnico->setFocus();
    girarRueda(tecnico, -1);
    QCOMPARE(tecnico->currentIndex(), 1);
}

// Opens the date dialog on a form with nothing typed, so the limits and the day marked come from
// the fixed clock: nothing before Friday the 7th, and Wednesday the 12th already selected.
void TstOrdenNuevaPage::calendarioEnEspanol()
{
    // The estimated date is chosen in the kit's calendar: Spanish names, weeks from Monday, no
    // week numbers; the day taken is the one accepted.
    Formulario f;
    OrdenNuevaPage *p = f.abrir();
    QVERIFY(p);
    p->_mostrarDatePicker();
    auto *d = qobject_cast<DatePickerDialog *>(p->dialogoAbierto());
    QVERIFY(d);
    DatePicker *cal = d->calendar();
    QCOMPARE(cal->locale().language(), QLocale::Spanish);
    QCOMPARE(cal->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(cal->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    QCOMPARE(cal->minimumDate(), kApertura.date());
    QCOMPARE(cal->selectedDate(), QDate(2025, 3, 12));
    // QCalendarWidget draws its days in an inner table whose model also holds the names of the
    // weekdays, so the cell at row 0, column 0 is the heading of the first column.
    auto *vista = cal->findChild<QTableView *>();
    QVERIFY(vista);
    // The first column is Monday, named in Spanish.
    QCOMPARE(vista->model()->data(vista->model()->index(0, 0)).toString(), QStringLiteral("lun"));
    // This is the object name Qt itself gives to the month button inside the calendar.
    auto *mes = cal->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(mes);
    QCOMPARE(mes->text(), QStringLiteral("marzo"));
    cal->setSelectedDate(QDate(2025, 3, 20));
    d->confirmButton()->click();
    // The date reaches the form only through "confirmar", and both the stored value and the text
    // on screen must follow it, the latter without leading zeros.
    QCOMPARE(p->fechaEstimada().date(), QDate(2025, 3, 20));
    QCOMPARE(p->textoFecha()->text(), QStringLiteral("20/3/2025"));
}

#include "tst_orden_nueva_page.moc"
