// The intake form's pickers, each on its own over a real database, driven like a user would:
// the customer lookup, the equipment selector and the product search dialog.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/indice_busqueda.h"
#include "core/database/migrations/migration_v4.h"
#include "core/utils/text_fold.h"
#include "shell/navigation/app_router.h"
#include "modules/ordenes/models/cliente_sugerencias_model.h"
#include "modules/ordenes/models/productos_busqueda_model.h"
#include "modules/ordenes/ordenes_fixture.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "modules/ordenes/widgets/equipo_selector_widget.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/text_field.h"
#include "support/bd_prueba.h"
#include "support/ui_router_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace OrdenesFixture;

// Drives the customer lookup, the equipment selector and the product dialog with keys and clicks,
// then compares what they show and what their signals carry. A test fills a fresh workspace, puts
// the widget in a shown window, acts on it and reads the model, the visible parts and a signal
// spy. These declarations let the spies' QVariant arguments be read back as the project's own
// types. The product tests at the end also count SQL steps and page through long lists, so they
// depend on rows being written in bulk and on names that sort in number order.
Q_DECLARE_METATYPE(std::optional<Cliente>)
Q_DECLARE_METATYPE(std::optional<Equipo>)
Q_DECLARE_METATYPE(CamposEquipoNuevo)
Q_DECLARE_METATYPE(ProductoElegido)

namespace {

// Reads the names row by row through the model, so a comparison with a list checks which customers
// match and also their order.
QStringList nombresSugeridos(ClienteIdField &f)
{
    QStringList out;
    for (int i = 0; i < f.modelo()->rowCount(); ++i)
        out << f.modelo()->index(i).data(ClienteSugerenciasModel::NombreRole).toString();
    return out;
}

// What the lookup last reported: a name, "" for none.
QString ultimo(const QSignalSpy &spy)
{
    // last() needs at least one recorded signal, so call this only after a step that makes the
    // lookup report. A withdrawn choice arrives as an empty optional and becomes "".
    const auto c = spy.last().first().value<std::optional<Cliente>>();
    return c ? c->nombre : QString();
}

// A window holding one widget, shown, with the keyboard focus available.
struct Ventana {
    QWidget w;
    // Members are initialised in the order they are declared, so w has to stand before the layout
    // built on it. The window owns the layout, and widgets created with &w as parent go with it.
    QVBoxLayout *col = new QVBoxLayout(&w);
    Ventana() { w.resize(700, 700); }
    void mostrar()
    {
        w.show();
        // Typing and focus checks need an active window. A failed QVERIFY returns from mostrar
        // only: the failure is recorded, but the calling test carries on.
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
};

} // namespace

class TstOrdenNuevaWidgets : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test, so what it prepares holds for the whole run.
    void initTestCase() { EquiposFixture::documentosDePrueba(); }

    void clienteBuscaPorNombre();
    void clienteBuscaPorApellidoYTelefonoSinAcentos_data();
    void clienteBuscaPorApellidoYTelefonoSinAcentos();
    void clienteSugerenciasAcotadas();
    void clienteElegidoYRetirado();
    void clienteSinClientesNiTelefono();
    void clienteListaSeEscondeAlPerderElFoco();
    void clienteIrAClientes();

    void equipoSinClienteOSinEquipos();
    void equipoExistente();
    void equipoSerieDuplicada();
    void equipoCamposNuevos();

    void productoCantidad_data();
    void productoCantidad();
    void productoElegidoYCancelado();
    void productoBusquedaYVacios();
    void productoAbreLeyendoUnaPagina();
    void productoUltimaPaginaYBusqueda();
};

void TstOrdenNuevaWidgets::clienteBuscaPorNombre()
{
    // Declared before the window, so on leaving the test the window and its widgets are destroyed
    // first and the workspace last. The other tests that use both keep this order.
    TestWorkspace ws;
    // Written out of name order, so the sorted list expected below cannot come from the order of
    // insertion. Bruno is the one that must not match "ana".
    for (const char *n : {"Bruno", "Ana Pérez", "Mariana", "JULIANA", "Luciana Ana"})
        SQLiteService::insertCliente(QVariantMap{{"nombre", n}});
    Ventana v;
    auto *f = new ClienteIdField(&v.w);
    v.col->addWidget(f);
    v.mostrar();
    // Nothing is read before the first keystroke: no wait, the pointer to the customers at once.
    QCOMPARE(f->modelo()->rowCount(), 0);
    QVERIFY(f->avisoNuevo()->isVisible());
    // Only the start of the whole name puts a customer first: "Luciana Ana" has a later word that
    // starts with "ana" and still comes after JULIANA, in plain name order.
    teclear(f->busqueda()->lineEdit(), QStringLiteral("ana"));
    // Those that start with the text first.
    QCOMPARE(nombresSugeridos(*f), (QStringList{"Ana Pérez", "JULIANA", "Luciana Ana", "Mariana"}));
    QVERIFY(f->sugerencias()->isVisible());
    QVERIFY(f->sugerencias()->height() <= 250);
    // teclear adds to what the box already holds, so without this the search would be for "anazz".
    f->busqueda()->lineEdit()->clear();
    teclear(f->busqueda()->lineEdit(), QStringLiteral("zz"));
    QCOMPARE(f->modelo()->rowCount(), 0);
    QVERIFY(!f->sugerencias()->isVisible());
}

// Qt Test runs the test once per row. Both customers exist in every row, so each expected list
// also proves that the other one was left out.
void TstOrdenNuevaWidgets::clienteBuscaPorApellidoYTelefonoSinAcentos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("nombre sin acento") << "jose" << QStringList{"José Núñez"};
    QTest::newRow("apellido sin acento") << "nunez" << QStringList{"José Núñez"};
    QTest::newRow("apellido en mayusculas") << "GÓMEZ" << QStringList{"Lucía Gómez"};
    QTest::newRow("telefono") << "099 55" << QStringList{"Lucía Gómez"};
    // "444" is in the middle of "098 444 111", so a phone number matches on more than its
    // beginning.
    QTest::newRow("parte del telefono") << "444" << QStringList{"José Núñez"};
}

void TstOrdenNuevaWidgets::clienteBuscaPorApellidoYTelefonoSinAcentos()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, nombres);
    TestWorkspace ws;
    SQLiteService::insertCliente(QVariantMap{{"nombre", "José"}, {"apellido", "Núñez"}, {"telefono", "098 444 111"}});
    SQLiteService::insertCliente(QVariantMap{{"nombre", "Lucía"}, {"apellido", "Gómez"}, {"telefono", "099 55 66"}});
    Ventana v;
    auto *f = new ClienteIdField(&v.w);
    v.col->addWidget(f);
    v.mostrar();
    teclear(f->busqueda()->lineEdit(), texto);
    QCOMPARE(nombresSugeridos(*f), nombres);
    QVERIFY(f->sugerencias()->isVisible());
}

void TstOrdenNuevaWidgets::clienteSugerenciasAcotadas()
{
    TestWorkspace ws;
    // One transaction for the 300 rows, which are then committed together and not one at a time.
    SQLiteService::database().transaction([] {
        // The number is padded to three digits so that name order equals number order; unpadded,
        // "Ana 10" would sort before "Ana 2".
        for (int i = 0; i < 300; ++i)
            SQLiteService::insertCliente(QVariantMap{{"nombre", QStringLiteral("Ana %1").arg(i, 3, 10, QLatin1Char('0'))}});
    });
    Ventana v;
    auto *f = new ClienteIdField(&v.w);
    v.col->addWidget(f);
    v.mostrar();
    teclear(f->busqueda()->lineEdit(), QStringLiteral("an"));
    // A few screens of suggestions, in name order, however many customers match.
    QCOMPARE(f->modelo()->rowCount(), 20);
    // All 300 names match "an". The first one being "Ana 000" shows that the 20 rows kept are the
    // start of the name order and not just some 20 matches.
    QCOMPARE(nombresSugeridos(*f).first(), QStringLiteral("Ana 000"));
    QVERIFY(f->sugerencias()->height() <= 250);
}

void TstOrdenNuevaWidgets::clienteElegidoYRetirado()
{
    TestWorkspace ws;
    const qint64 ana = SQLiteService::insertCliente(
        QVariantMap{{"nombre", "Ana"}, {"telefono", "099 111 222"}, {"email", "ana@correo.uy"}});
    // Sets a known creation date, so the card's last row can be compared with a fixed text:
    // 2024-05-07 is shown day first, as 07/05/2024.
    SQLiteService::database().rawUpdate("UPDATE clientes SET fecha_creacion = '2024-05-07T10:00:00.000' WHERE id = ?",
                                        {ana});
    SQLiteService::insertCliente(QVariantMap{{"nombre", "Anabel"}});
    Ventana v;
    auto *f = new ClienteIdField(&v.w);
    v.col->addWidget(f);
    v.mostrar();
    QSignalSpy spy(f, &ClienteIdField::clienteCambiado);

    // Matches both customers, with Ana in row 0 because the shorter name sorts first. The click
    // below relies on that order.
    teclear(f->busqueda()->lineEdit(), QStringLiteral("an"));
    QCOMPARE(f->modelo()->rowCount(), 2);
    clicFila(f->sugerencias(), 0);
    // Choosing also writes the name into the search box. That change of text must not count as
    // typing, so exactly one signal is expected.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(ultimo(spy), QStringLiteral("Ana"));
    QCOMPARE(f->busqueda()->text(), QStringLiteral("Ana"));
    QVERIFY(!f->sugerencias()->isVisible());
    QVERIFY(f->tarjeta()->isVisible());
    QVERIFY(!f->avisoNuevo()->isVisible());
    QVERIFY(f->botonLimpiar()->isVisible());
    QCOMPARE(f->filasTarjeta(), (QStringList{"Nombre: Ana", "Teléfono: 099 111 222", "Email: ana@correo.uy",
                                             "Cliente desde: 07/05/2024"}));

    // One more letter withdraws the choice at once and shows the matches for the new text.
    teclear(f->busqueda()->lineEdit(), QStringLiteral("b"));
    // The box now holds "Anab". The withdrawal is reported once, as an empty customer, and Ana no
    // longer matches.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(ultimo(spy), QString());
    QCOMPARE(nombresSugeridos(*f), QStringList{"Anabel"});
    QVERIFY(!f->tarjeta()->isVisible());

    // Choosing again, then pasting exactly the chosen name keeps the choice.
    clicFila(f->sugerencias(), 0);
    QCOMPARE(ultimo(spy), QStringLiteral("Anabel"));
    // The count so far, to show that the paste below emits nothing. An exact total would tie this
    // step to the number of signals before it.
    const int antes = int(spy.size());
    f->busqueda()->lineEdit()->selectAll();
    // insert replaces the selection in a single edit, so the box ends with the name it already
    // had. Typed letter by letter it would pass through shorter texts that are not the chosen
    // name.
    f->busqueda()->lineEdit()->insert(QStringLiteral("Anabel"));
    QCOMPARE(int(spy.size()), antes);
    QVERIFY(f->clienteElegido().has_value());

    // The clear button withdraws it and empties the box.
    f->botonLimpiar()->click();
    QCOMPARE(ultimo(spy), QString());
    QCOMPARE(f->busqueda()->text(), QString());
    QVERIFY(f->avisoNuevo()->isVisible());

    // Emptying the box by hand hides the list.
    teclear(f->busqueda()->lineEdit(), QStringLiteral("a"));
    QVERIFY(f->sugerencias()->isVisible());
    QTest::keyClick(f->busqueda()->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!f->sugerencias()->isVisible());
}

void TstOrdenNuevaWidgets::clienteSinClientesNiTelefono()
{
    {
        // The braces end this workspace and its window before the second TestWorkspace is created,
        // so the two cases share no data.
        TestWorkspace ws;
        Ventana v;
        auto *f = new ClienteIdField(&v.w);
        v.col->addWidget(f);
        v.mostrar();
        teclear(f->busqueda()->lineEdit(), QStringLiteral("ana"));
        QVERIFY(!f->sugerencias()->isVisible());
        QVERIFY(f->avisoNuevo()->isVisible());
    }
    TestWorkspace ws;
    SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}});
    Ventana v;
    auto *f = new ClienteIdField(&v.w);
    v.col->addWidget(f);
    v.mostrar();
    teclear(f->busqueda()->lineEdit(), QStringLiteral("a"));
    QCOMPARE(f->modelo()->index(0).data().toString(), QStringLiteral("Ana")); // no phone line
    clicFila(f->sugerencias(), 0);
    // The two missing values are treated differently: a customer without a phone still gets the
    // row, with a fixed text, while a missing email leaves no row at all.
    QVERIFY(f->filasTarjeta().contains(QStringLiteral("Teléfono: No registrado")));
    // The rows are joined so that one search covers the whole card, whatever position an email row
    // would have.
    QVERIFY(!f->filasTarjeta().join(' ').contains(QStringLiteral("Email")));
}

void TstOrdenNuevaWidgets::clienteListaSeEscondeAlPerderElFoco()
{
    TestWorkspace ws;
    SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}});
    Ventana v;
    auto *f = new ClienteIdField(&v.w);
    // A second widget that can take the focus; the click on it is what moves the keyboard out of
    // the lookup.
    auto *otro = new QLineEdit(&v.w);
    v.col->addWidget(f);
    v.col->addWidget(otro);
    v.mostrar();
    teclear(f->busqueda()->lineEdit(), QStringLiteral("an"));
    QVERIFY(f->sugerencias()->isVisible());
    QTest::mouseClick(otro, Qt::LeftButton);
    // Tried again while events are processed, since the list need not be hidden yet when the click
    // returns.
    QTRY_VERIFY(!f->sugerencias()->isVisible());
    QVERIFY(!f->clienteElegido());
}

void TstOrdenNuevaWidgets::clienteIrAClientes()
{
    UiRouterFixture t;
    QVERIFY(SesionPrueba::entrarComoAdmin());
    t.router.go(QStringLiteral("/ordenes"));
    // The field is a child of the router's current page, not of a loose window, because its button
    // has to change that router's location. It is not shown: click() also works on a button that
    // is off screen.
    auto *f = new ClienteIdField(t.router.currentPage());
    f->botonIrAClientes()->click();
    QTRY_COMPARE(t.router.location(), QStringLiteral("/clientes"));
}

void TstOrdenNuevaWidgets::equipoSinClienteOSinEquipos()
{
    TestWorkspace ws;
    const qint64 ana = SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}});
    const qint64 bruno = SQLiteService::insertCliente(QVariantMap{{"nombre", "Bruno"}});
    // The device belongs to Bruno. Its serial number is typed below with no customer set, which
    // must bring up no message bar even though the number exists in the database.
    EquiposFixture::equipo(bruno, "Laptop", "HP", {}, "SN-1");
    Ventana v;
    auto *s = new EquipoSelectorWidget(&v.w);
    v.col->addWidget(s);
    v.mostrar();
    // No customer: the four fields only, and a serial number never warns.
    QVERIFY(!s->avisoEquipos()->isVisible());
    QVERIFY(!s->interruptor()->isVisible());
    QVERIFY(s->campoTipo()->isVisible() && s->campoSerie()->isVisible());
    teclear(s->campoSerie()->lineEdit(), QStringLiteral("SN-1"));
    QCOMPARE(barras(&v.w).size(), 0);
    // A customer without devices: the same.
    s->setCliente(Cliente::fromMap(*SQLiteService::getClienteById(ana)));
    QVERIFY(!s->avisoEquipos()->isVisible());
    QVERIFY(!s->interruptor()->isVisible());
    QVERIFY(s->campoTipo()->isVisible());
    // The type is required while the fields show.
    s->campoTipo()->setText(QStringLiteral("   "));
    // Three blanks count as no type: the check refuses them and the field carries the message,
    // just as for an empty text.
    QVERIFY(!s->validar());
    QCOMPARE(s->campoTipo()->errorText(), QStringLiteral("Debe ingresar el tipo de equipo"));
}

void TstOrdenNuevaWidgets::equipoExistente()
{
    TestWorkspace ws;
    const qint64 ana = SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}});
    EquiposFixture::equipo(ana, "Laptop", "HP", "EliteBook", "SN-1", "2024-01-01T10:00:00.000");
    // The later date is what should put this device first in the list. It has no model or serial
    // number, so the texts below also show how missing parts are left out.
    const qint64 nuevo = EquiposFixture::equipo(ana, "Celular", "Samsung", {}, {}, "2024-06-01T10:00:00.000");
    Ventana v;
    auto *s = new EquipoSelectorWidget(&v.w);
    v.col->addWidget(s);
    v.mostrar();
    QSignalSpy spy(s, &EquipoSelectorWidget::equipoElegido);
    s->setCliente(Cliente::fromMap(*SQLiteService::getClienteById(ana)));
    QVERIFY(s->avisoEquipos()->isVisible());
    QCOMPARE(s->textoAviso()->text(), QStringLiteral("Este cliente tiene 2 equipo(s) registrado(s)"));
    // Having devices on record does not turn the switch on: the form starts with the fields for a
    // new one and the drop-down hidden.
    QVERIFY(!s->interruptor()->isChecked());
    QCOMPARE(s->subtituloInterruptor()->text(), QStringLiteral("Registrar un equipo nuevo"));
    QVERIFY(s->campoTipo()->isVisible());
    QVERIFY(!s->desplegable()->isVisible());

    s->interruptor()->click();
    QCOMPARE(s->subtituloInterruptor()->text(), QStringLiteral("Selecciona un equipo de la lista"));
    QVERIFY(s->desplegable()->isVisible());
    QVERIFY(!s->campoTipo()->isVisible());
    QComboBox *combo = s->desplegable()->comboBox();
    // Two devices give two entries, so the list has no placeholder row and an index in it is the
    // position of a device.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("Celular - Samsung")); // newest first
    // The serial number is added only when there is one; row 0 ends after the brand, with no empty
    // separator.
    QCOMPARE(combo->itemText(1), QStringLiteral("Laptop - HP EliteBook  ·  S/N: SN-1"));
    // Nothing chosen yet: "Guardar" is refused with the selector's message.
    QVERIFY(!s->validar());
    QCOMPARE(s->desplegable()->errorText(), QStringLiteral("Debes seleccionar un equipo"));

    // Chosen through the combo box itself, so the report, the details box and the validation below
    // all follow from its change of index.
    combo->setCurrentIndex(1);
    QCOMPARE(spy.last().first().value<std::optional<Equipo>>()->tipo, QStringLiteral("Laptop"));
    QVERIFY(s->cajaElegido()->isVisible());
    QCOMPARE(s->filasElegido(), (QStringList{"Tipo: Laptop", "Marca: HP", "Modelo: EliteBook", "Serie: SN-1"}));
    QVERIFY(s->validar());
    combo->setCurrentIndex(0);
    QCOMPARE(s->filasElegido(), (QStringList{"Tipo: Celular", "Marca: Samsung"}));
    // Equipo keeps its id as an optional, so the expected value is wrapped to have the same type.
    // Comparing ids shows that the signal carries the stored device and not just matching texts.
    QCOMPARE(spy.last().first().value<std::optional<Equipo>>()->id, std::optional<qint64>(nuevo));

    // The switch off forgets the choice.
    s->interruptor()->click();
    // Turning the switch off is reported as an empty optional, so a listener that keeps the last
    // value also lets go of the device.
    QVERIFY(!spy.last().first().value<std::optional<Equipo>>().has_value());
    QVERIFY(s->campoTipo()->isVisible());

    // Picked again, then the customer is cleared in the lookup: list, switch and choice go.
    s->interruptor()->click();
    combo->setCurrentIndex(0);
    s->setCliente(std::nullopt);
    QVERIFY(!spy.last().first().value<std::optional<Equipo>>().has_value());
    QVERIFY(!s->interruptor()->isChecked());
    QVERIFY(s->equipos().isEmpty());
    QVERIFY(!s->avisoEquipos()->isVisible());
}

void TstOrdenNuevaWidgets::equipoSerieDuplicada()
{
    TestWorkspace ws;
    const qint64 ana = SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}});
    const qint64 bruno = SQLiteService::insertCliente(QVariantMap{{"nombre", "Bruno"}});
    // Both devices have the same type and brand and differ in owner and serial number, so the
    // owner alone decides whether a typed number that exists gives a warning.
    EquiposFixture::equipo(ana, "Laptop", "HP", {}, "SN-77");
    EquiposFixture::equipo(bruno, "Laptop", "HP", {}, "SN-88");
    Ventana v;
    auto *s = new EquipoSelectorWidget(&v.w);
    v.col->addWidget(s);
    v.mostrar();
    s->setCliente(Cliente::fromMap(*SQLiteService::getClienteById(ana)));
    const QString aviso = QStringLiteral("Este cliente ya tiene un equipo con este número de serie");
    // Bruno's serial number under Ana: no warning.
    teclear(s->campoSerie()->lineEdit(), QStringLiteral("SN-88"));
    QCOMPARE(textosBarras(&v.w).count(aviso), 0);
    s->campoSerie()->lineEdit()->clear();
    // Her own: a warning at every change while it matches (blanks around it trimmed).
    teclear(s->campoSerie()->lineEdit(), QStringLiteral("SN-77"));
    // Five keys but one warning: "SN-7" on the way is only part of the stored number, and the
    // whole of it has to match.
    QCOMPARE(textosBarras(&v.w).count(aviso), 1);
    teclear(s->campoSerie()->lineEdit(), QStringLiteral(" "));
    // "SN-77 " still matches once trimmed, and the change adds a second bar beside the first, so
    // the count goes from 1 to 2.
    QCOMPARE(textosBarras(&v.w).count(aviso), 2);
    QCOMPARE(ultimaBarra(&v.w)->kind(), MessageBar::kindName(MessageBar::Kind::Warning));
}

void TstOrdenNuevaWidgets::equipoCamposNuevos()
{
    TestWorkspace ws;
    Ventana v;
    auto *s = new EquipoSelectorWidget(&v.w);
    v.col->addWidget(s);
    v.mostrar();
    QSignalSpy spy(s, &EquipoSelectorWidget::camposCambiados);
    teclear(s->campoTipo()->lineEdit(), QStringLiteral(" Lavarropas "));
    teclear(s->campoModelo()->lineEdit(), QStringLiteral("X1"));
    // A lower bound on purpose: two fields were typed into, and the test does not fix how many
    // signals a typed text gives.
    QVERIFY(spy.size() >= 2);
    const CamposEquipoNuevo c = spy.last().first().value<CamposEquipoNuevo>();
    // The last signal came from typing the model and still holds the type, so each report carries
    // all the fields, with the blanks around them trimmed.
    QCOMPARE(c.tipo, QStringLiteral("Lavarropas"));
    QCOMPARE(c.marca, QString());
    QCOMPARE(c.modelo, QStringLiteral("X1"));
    // Brand and serial number are still empty here: the type is enough for a new device to pass.
    QVERIFY(s->validar());
}

// The product has 4 in stock, so "4" and "5" are the two sides of the upper limit and "1" and "0"
// those of the lower one.
void TstOrdenNuevaWidgets::productoCantidad_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("error");
    QTest::newRow("todo el stock") << "4"
                                   << "";
    QTest::newRow("uno") << "1"
                         << "";
    QTest::newRow("mas que el stock") << "5"
                                      << "Stock insuficiente (disponible: 4)";
    QTest::newRow("cero") << "0"
                          << "Cantidad debe ser mayor a 0";
    QTest::newRow("negativo") << "-2"
                              << "Cantidad debe ser mayor a 0";
    // Not cut to 2, which the stock would allow: a text that is no whole number gets the same
    // message as zero.
    QTest::newRow("decimal") << "2.5"
                             << "Cantidad debe ser mayor a 0";
    QTest::newRow("letras") << "dos"
                            << "Cantidad debe ser mayor a 0";
    QTest::newRow("vacio") << ""
                           << "Ingresa una cantidad";
}

void TstOrdenNuevaWidgets::productoCantidad()
{
    QFETCH(QString, texto);
    QFETCH(QString, error);
    TestWorkspace ws;
    producto(QStringLiteral("Pantalla"), 4, 120.0, "PAN-1");
    BuscarProductoDialog d;
    d.show();
    clicFila(d.lista(), 0);
    QVERIFY(d.productoSeleccionado().has_value());
    // Choosing a product sets the quantity to 1. Without clearing it, "4" would be read as 14 and
    // refused. For the empty row, this is the step that empties the field.
    d.cantidad()->lineEdit()->clear();
    teclear(d.cantidad()->lineEdit(), texto);
    QCOMPARE(d.errorCantidad(), error);
    QCOMPARE(d.cantidad()->errorText(), error);
    // The button follows the error: it is enabled only when there is no message, so a refused
    // quantity cannot be added by a click.
    QCOMPARE(d.botonAgregar()->isEnabled(), error.isEmpty());
}

void TstOrdenNuevaWidgets::productoElegidoYCancelado()
{
    TestWorkspace ws;
    // The list is in name order, so Batería, Cable and Pantalla are rows 0, 1 and 2. The clicks
    // below count on those positions.
    producto(QStringLiteral("Batería"), 0, 30.0);
    producto(QStringLiteral("Cable HDMI 2m"), 9, 12.5, {}, 5);
    producto(QStringLiteral("Pantalla"), 4, 120.0, "PAN-1", 4);
    {
        BuscarProductoDialog d;
        QSignalSpy spy(&d, &BuscarProductoDialog::productoElegido);
        d.show();
        QCOMPARE(d.modelo()->rowCount(), 3);
        QVERIFY(!d.panelElegido()->isVisible());
        // Out of stock: listed, not choosable.
        clicFila(d.lista(), 0);
        QVERIFY(!d.productoSeleccionado().has_value());
        QCOMPARE(d.modelo()->index(0).data(ProductosBusquedaModel::EstadoStockRole).toInt(),
                 int(ProductosBusquedaModel::EstadoStock::Agotado));
        QCOMPARE(d.modelo()->index(2).data(ProductosBusquedaModel::EstadoStockRole).toInt(),
                 int(ProductosBusquedaModel::EstadoStock::Bajo));
        clicFila(d.lista(), 2);
        QVERIFY(d.panelElegido()->isVisible());
        teclear(d.cantidad()->lineEdit(), QStringLiteral("3")); // "13": too many
        QVERIFY(!d.botonAgregar()->isEnabled());
        // Choosing another product resets the quantity to 1.
        clicFila(d.lista(), 1);
        QCOMPARE(d.cantidad()->text(), QStringLiteral("1"));
        QVERIFY(d.botonAgregar()->isEnabled());
        // Selected so that the 9 replaces the 1. Added after it, the quantity would be 19, more
        // than the 9 in stock.
        d.cantidad()->lineEdit()->selectAll();
        teclear(d.cantidad()->lineEdit(), QStringLiteral("9"));
        d.botonAgregar()->click();
        QCOMPARE(spy.size(), 1);
        const ProductoElegido e = spy.first().first().value<ProductoElegido>();
        QCOMPARE(e.producto.nombre, QStringLiteral("Cable HDMI 2m"));
        // The stock is a 64-bit number, and QCOMPARE wants both sides to have the same type.
        QCOMPARE(e.producto.stockActual, qint64(9));
        QCOMPARE(e.cantidad, 9);
        QVERIFY(!d.isVisible());
    }
    // The two ways out, the cancel button and then the cross. Row 1 is chosen first, with its
    // quantity of 1, so an addition would be possible and closing must still emit nothing.
    for (const bool cruz : {false, true}) {
        BuscarProductoDialog d;
        QSignalSpy spy(&d, &BuscarProductoDialog::productoElegido);
        d.show();
        clicFila(d.lista(), 1);
        if (cruz)
            d.findChild<IconButton *>(QStringLiteral("closeButton"))->click();
        else
            d.cancelButton()->click();
        QCOMPARE(spy.size(), 0);
        QVERIFY(!d.isVisible());
    }
}

void TstOrdenNuevaWidgets::productoBusquedaYVacios()
{
    TestWorkspace ws;
    {
        // Opened and destroyed before any product exists. The dialog used for the searches is a
        // new one, created once the products are in.
        BuscarProductoDialog d;
        d.show();
        QCOMPARE(d.vacio()->isVisible(), true);
    }
    producto(QStringLiteral("Cable HDMI 2m"), 9, 12.5);
    producto(QStringLiteral("Adaptador"), 3, 8.0, "ADP-HDMI");
    producto(QStringLiteral("Pantalla"), 4, 120.0, "PAN-1");
    BuscarProductoDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // A widget has the application's focus only while its window is active, hence the wait above.
    // The user can type a search without clicking first.
    QCOMPARE(QApplication::focusWidget(), d.busqueda());
    teclear(d.busqueda(), QStringLiteral("hdmi"));
    // One match comes from the name, "Cable HDMI 2m", and the other from the code, "ADP-HDMI".
    QCOMPARE(d.modelo()->rowCount(), 2);
    teclear(d.busqueda(), QStringLiteral(" x"));
    // The text is added to the one before, so the search is now "hdmi x".
    QCOMPARE(d.modelo()->rowCount(), 0);
    QVERIFY(d.vacio()->isVisible());
    QCOMPARE(d.vacio()->titleLabel()->text(), QStringLiteral("No se encontraron productos"));
    // A failed load says so and leaves the list empty.
    TestWorkspace::closeDatabase();
    BuscarProductoDialog roto;
    roto.show();
    QCOMPARE(roto.modelo()->rowCount(), 0);
    QCOMPARE(roto.vacio()->titleLabel()->text(), QStringLiteral("No hay productos en inventario"));
    // value(0) gives an empty text when there is no bar, so the check fails instead of reading
    // past the list. Only the beginning is compared, as the rest depends on the database's own
    // message.
    QVERIFY(textosBarras(&roto).value(0).startsWith(QStringLiteral("Error al cargar productos: ")));
    // A read fault: red.
    QCOMPARE(barras(&roto).value(0)->kind(), QStringLiteral("error"));
}

namespace {

// `n` products named "Pieza 00000"… with stock, written in one go as the benchmark generator does.
void piezas(int n)
{
    Database &db = SQLiteService::database();
    const QString ahora = IsoDate::now();
    // Paired with reanudar after the transaction: what is suspended stays so for the whole bulk
    // write and is resumed before the function returns.
    MigrationV4::suspender(db);
    db.transaction([&] {
        // Five padded digits keep name order equal to number order. A stock of 3 makes every piece
        // one that can be chosen.
        for (int i = 0; i < n; ++i)
            db.insert("inventario", {{"nombre", QStringLiteral("Pieza %1").arg(i, 5, 10, QLatin1Char('0'))},
                                     {"stock_actual", 3},
                                     {"stock_minimo", 1},
                                     {"precio_venta", 1000},
                                     {"created_at", ahora},
                                     {"updated_at", ahora}});
    });
    MigrationV4::reanudar(db);
}

// Lists only the rows the model has loaded so far. With a long stock that is the first pages,
// until the list is moved to its end.
QStringList nombresMostrados(BuscarProductoDialog &d)
{
    QStringList out;
    for (int i = 0; i < d.modelo()->rowCount(); ++i)
        out << d.modelo()->index(i).data(ProductosBusquedaModel::NombreRole).toString();
    return out;
}

} // namespace

void TstOrdenNuevaWidgets::productoAbreLeyendoUnaPagina()
{
    // The work of opening the dialog and of each letter of a search, over `n` products besides
    // the one searched for: the same over ten times the stock.
    const auto pasos = [](int n) -> std::pair<qint64, qint64> {
        // A new workspace for each call, so the larger run does not start with the products of the
        // smaller one.
        TestWorkspace ws;
        piezas(n);
        producto(QStringLiteral("Zócalo USB-C"), 2, 10.0, "ZOC-9");
        // The search index takes in the rows written last before the dialog opens, as after any
        // earlier search: that catch-up is not the dialog's work.
        indiceAlDia();
        // -1 stays in place when the dialog does not show the expected rows. QVERIFY cannot be
        // used in a lambda that returns a value, so the check on the results below does the
        // failing.
        std::pair<qint64, qint64> hechos{-1, -1};
        // Started before the dialog is built, so that reading done in its constructor is counted
        // too.
        PasosSql abrir;
        BuscarProductoDialog d;
        d.show();
        QApplication::processEvents();
        // The row count comes first because first() must not be called on an empty list.
        if (d.modelo()->rowCount() == 0 || nombresMostrados(d).first() != QStringLiteral("Pieza 00000"))
            return hechos;
        hechos.first = abrir.pasos();
        // A second count, started after the dialog is open, so the search is measured without the
        // opening.
        PasosSql buscar;
        teclear(d.busqueda(), QStringLiteral("zoc"));
        QApplication::processEvents();
        if (nombresMostrados(d) == QStringList{QStringLiteral("Zócalo USB-C")})
            hechos.second = buscar.pasos();
        return hechos;
    };
    const auto [pocos, buscarPocos] = pasos(2000);
    const auto [muchos, buscarMuchos] = pasos(20000);
    QVERIFY2(pocos > 0 && muchos > 0 && buscarPocos > 0 && buscarMuchos > 0,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(pocos).arg(muchos).arg(buscarPocos).arg(buscarMuchos)));
    // The margin is a fifth plus 200 steps: if the small stock takes 1000 steps, the large one
    // must stay under 1400, where work that grew with the stock would take about 10000.
    QVERIFY2(muchos < pocos + pocos / 5 + 200,
             qPrintable(QStringLiteral("2001 productos: %1 pasos, 20001: %2").arg(pocos).arg(muchos)));
    // A letter that most names hold is found by the index, whose work grows a little with the
    // matches (not with every product: that would be ten times).
    QVERIFY2(buscarMuchos < 2 * buscarPocos,
             qPrintable(QStringLiteral("búsqueda en 2001: %1 pasos, 20001: %2").arg(buscarPocos).arg(buscarMuchos)));
}

void TstOrdenNuevaWidgets::productoUltimaPaginaYBusqueda()
{
    TestWorkspace ws;
    piezas(230);
    QStringList todos;
    for (int i = 0; i < 230; ++i)
        todos << QStringLiteral("Pieza %1").arg(i, 5, 10, QLatin1Char('0'));
    // Names that sort case and accents aside, and one without stock among them.
    for (const char *n : {"ánodo", "Batería iPhone", "batería Samsung", "PIEZA 00100b", "Ánodo Sin Stock"}) {
        // Only "Ánodo Sin Stock" contains "Sin" and gets a stock of 0. It must still be listed, at
        // its place among the names.
        producto(QString::fromUtf8(n), QByteArray(n).contains("Sin") ? 0 : 5, 3.0);
        todos << QString::fromUtf8(n);
    }
    // The id is kept because this product sorts last and is the one chosen below; the id shows
    // that the right row was taken.
    const qint64 ultimo = producto(QStringLiteral("Zócalo USB-C"), 4, 10.0, "ZOC-9");
    todos << QStringLiteral("Zócalo USB-C");
    // The expected order comes from the application's own name sort, which sets case and accents
    // aside. The lambda hands back a reference to the text, which is itself the sort key.
    TextFold::sortByName(todos, [](const QString &s) -> const QString & { return s; });

    BuscarProductoDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // By the keyboard to the end of the list: every product comes, in the order of the names.
    d.lista()->setFocus();
    // End goes to the last row loaded, and reaching it lets the model fetch more, so the key is
    // repeated until the current row is the last and nothing is left to fetch. The limit of 20
    // ends the loop if paging stalls.
    for (int i = 0;
         i < 20 && (d.lista()->currentIndex().row() != d.modelo()->rowCount() - 1 || d.modelo()->canFetchMore({}));
         ++i) {
        QTest::keyClick(d.lista(), Qt::Key_End);
        QApplication::processEvents();
    }
    // 236 names in all: the 230 pieces, the five added names and the last product.
    QCOMPARE(nombresMostrados(d), todos);
    QCOMPARE(d.lista()->currentIndex().row(), todos.size() - 1);
    QTest::keyClick(d.lista(), Qt::Key_Return);
    QVERIFY(d.productoSeleccionado().has_value());
    QCOMPARE(d.productoSeleccionado()->id, std::optional<qint64>(ultimo));
    QCOMPARE(d.productoSeleccionado()->stockActual, qint64(4));

    // A search by name, accents aside, and by code; the choice stays while the row is filtered out.
    teclear(d.busqueda(), QStringLiteral("zoca"));
    QCOMPARE(nombresMostrados(d), QStringList{QStringLiteral("Zócalo USB-C")});
    // The row was filtered in again by a new search and still carries the mark of the chosen
    // product.
    QVERIFY(d.modelo()->index(0).data(ProductosBusquedaModel::ElegidoRole).toBool());
    d.busqueda()->clear();
    teclear(d.busqueda(), QStringLiteral("zoc-9"));
    QCOMPARE(nombresMostrados(d), QStringList{QStringLiteral("Zócalo USB-C")});
    d.busqueda()->clear();
    teclear(d.busqueda(), QStringLiteral("bater"));
    QCOMPARE(nombresMostrados(d), (QStringList{QStringLiteral("Batería iPhone"), QStringLiteral("batería Samsung")}));
    // The chosen product is not among these two rows, so the choice is held apart from what the
    // list shows.
    QCOMPARE(d.productoSeleccionado()->id, std::optional<qint64>(ultimo));
    // A search with many matches still pages to its last one.
    d.busqueda()->clear();
    teclear(d.busqueda(), QStringLiteral("pieza 0"));
    d.lista()->setFocus();
    // Here it is enough that nothing is left to fetch, since the current row is not checked
    // afterwards.
    for (int i = 0; i < 20 && d.modelo()->canFetchMore({}); ++i) {
        QTest::keyClick(d.lista(), Qt::Key_End);
        QApplication::processEvents();
    }
    // The 230 pieces and "PIEZA 00100b", which matches whatever its case. It sorts right after
    // "Pieza 00100", so the last name is still 00229.
    QCOMPARE(d.modelo()->rowCount(), 231);
    QCOMPARE(nombresMostrados(d).last(), QStringLiteral("Pieza 00229"));
}

// Builds a full QApplication, which these widgets need, and runs the tests in the order in which
// the class declares them.
QTEST_MAIN(TstOrdenNuevaWidgets)
#include "tst_orden_nueva_widgets.moc"
