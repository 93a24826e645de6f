// The equipment pages driven like a user would, offscreen, on a real database and real files:
// the list with its search, card menu, rights and deletion; the editor creating and editing a
// device with pictures; the detail page with its three tabs, photo viewer and photo deletion.
#include "core/database/migrations/migration_v4.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/navigation/app_providers.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/text_fold.h"
#include "shell/navigation/app_router.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/equipos/equipos_fixture.h"
#include "modules/equipos/models/equipos_list_model.h"
#include "core/utils/fotos_equipo_list_model.h"
#include "modules/equipos/models/ordenes_equipo_list_model.h"
#include "modules/equipos/pages/equipo_detalle_page.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "modules/equipos/pages/equipos_page.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "modules/equipos/widgets/equipo_card_delegate.h"
#include "modules/equipos/widgets/equipos_ui.h"
#include "shared/widgets/foto_tile_delegate.h"
#include "modules/equipos/widgets/foto_visor.h"
#include "modules/equipos/widgets/orden_card_delegate.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"
#include "support/bd_prueba.h"
#include "support/confirmacion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace EquiposFixture;

namespace {

// Database, holders and a router on a plain window, torn down in the right order.
struct Entorno {
    // The router is built on the window, so ventana has to be declared before it. The window is
    // shown because the tests ask for visibility, focus and popups, which a hidden window would
    // not give.
    Entorno() : router(&ventana)
    {
        registerAllPages(router.pages());
        ventana.resize(1200, 800);
        ventana.show();
    }
    // Signs out while the holders, the window and the database still exist; the members are
    // destroyed only after this body has run.
    ~Entorno() { AuthService::instance().logout(); }

    // Signs the administrator in and loads the settings (equipment types, permissions).
    void admin()
    {
        // The sign-in comes before the settings are read. Tests that need different settings have
        // to write them before calling this, as the one without equipment types does.
        entrarComoAdmin();
        providers.configuracion().loadAllConfig();
    }
    // The first right is fixed to true, so the technician can open the equipment list in all
    // tests; the three parameters are the rights the tests vary.
    void tecnico(bool crear, bool editar, bool eliminar)
    {
        entrarComoTecnico(true, crear, editar, eliminar);
        providers.configuracion().loadAllConfig();
    }
    // Goes through the router like a user would. The result is null when the router shows
    // something else, for instance because it turned the user away, so tests check the pointer
    // before using it.
    EquiposPage *abrirLista()
    {
        router.go(QStringLiteral("/equipos"));
        return qobject_cast<EquiposPage *>(router.currentPage());
    }
    template <typename T> T *paginaActual() const { return qobject_cast<T *>(router.currentPage()); }

    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top, so the router goes first, then the window, then the holders, and the database
    // workspace last.
    TestWorkspace ws;
    AppProviders providers;
    QStackedWidget ventana;
    AppRouter router;
};

// Answers the next confirmation dialog that opens (pressing its confirming button or
// "Cancelar") and remembers its title and message.
class Respondedor : public QObject {
public:
    // A timer looks for the dialog every 10 ms, so the answer also comes while a modal dialog
    // keeps the call that opened it from returning. For that reason the object has to exist before
    // the action that asks the question.
    explicit Respondedor(bool confirmar) : m_confirmar(confirmar)
    {
        connect(&m_reloj, &QTimer::timeout, this, [this] {
            auto *d = qobject_cast<ConfirmDialog *>(QApplication::activeModalWidget());
            // No confirmation is open yet, or another kind of window is; the timer goes on and
            // looks again.
            if (!d)
                return;
            // Stopped before the click, so one object answers one question and leaves a further
            // dialog alone. The texts are read first as well, because the click may close the
            // dialog.
            m_reloj.stop();
            titulo = d->titleLabel()->text();
            mensaje = d->messageLabel()->text();
            (m_confirmar ? d->confirmButton() : d->cancelButton())->click();
            respondido = true;
        });
        m_reloj.start(10);
    }
    QString titulo;
    QString mensaje;
    // Becomes true after the click, once titulo and mensaje are filled; tests wait for it before
    // they look at either.
    bool respondido = false;

private:
    bool m_confirmar;
    QTimer m_reloj;
};

// Item views take mouse events on their viewport, not on the view itself. The point is in viewport
// coordinates, the same that visualRect and the delegates' button rectangles use.
void clic(QListView *vista, const QPoint &punto)
{
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, punto);
}

// Finds an entry by the key in its data, so the tests do not depend on the visible wording.
// Returns null when the menu lacks the entry.
QAction *accionMenu(QMenu *menu, const QString &clave)
{
    for (QAction *a : menu->actions())
        if (a->data().toString() == clave)
            return a;
    return nullptr;
}

// The keys in menu order. An entry without a key gives an empty string, so an unexpected one shows
// up in the comparison instead of going unnoticed.
QStringList clavesMenu(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out.append(a->data().toString());
    return out;
}

// Writes a picture in one colour and returns its path. The format is PNG whatever the ending of
// the name, and a size and colour per picture let a test recognise what became of it.
QString png(const QString &carpeta, const QString &nombre, const QSize &tam, const QColor &color)
{
    QImage img(tam, QImage::Format_RGB32);
    img.fill(color);
    return escribirImagen(QDir(carpeta).filePath(nombre), img, "png");
}

// Picks a customer or a type in a drop-down by the row's text, from its opened list.
void elegir(QComboBox *combo, const QString &texto)
{
    // Opens the list first because the customer drop-down of an existing device holds one customer
    // until it is used; searching it closed would miss the others.
    combo->showPopup();
    const int i = combo->findText(texto);
    combo->hidePopup();
    // On a missing text this marks the test as failed and returns from the helper alone, leaving
    // the choice as it was.
    QVERIFY2(i >= 0, qPrintable(texto));
    combo->setCurrentIndex(i);
}

} // namespace

// Each test builds its own Entorno, signs a user in, writes the data it needs and opens the page
// through the router. It then acts through clicks and keys where it can, and compares the widgets,
// the message bars and the rows in the database.
class TstEquiposPages : public QObject {
    Q_OBJECT

private:
    // Holds the pictures a user would pick, outside the application's photo folder. The difference
    // matters: stored copies are deleted with their record, while files in this folder have to
    // survive.
    QTemporaryDir m_imagenes;

private Q_SLOTS:
    void initTestCase()
    {
        documentosDePrueba();
        QVERIFY(m_imagenes.isValid());
    }

    // Empties the photo folder before each test and data row, so a count of the files in it speaks
    // for the current test alone.
    void init() { vaciarCarpetaFotos(); }

    // Runs after a failed test too. The photo picker is a static replacement whose lambda may
    // refer to local variables of the finished test, so it has to be put back before another page
    // can call it.
    void cleanup()
    {
        EquipoNuevoPage::restaurarSelectorFotos();
        AuthService::instance().logout();
    }

    // --- List ---

    void listSearchesByBrandModelSerialAndCustomer_data()
    {
        // Expected cards are given by their short text, in list order. Two devices are enough:
        // each search should leave one of them, both, or neither.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("marca") << "SAMS" << QStringList{"Celular - Samsung Galaxy S23"};
        QTest::newRow("modelo") << "galaxy" << QStringList{"Celular - Samsung Galaxy S23"};
        QTest::newRow("serie") << "sn-77" << QStringList{"Laptop - Lenovo T14"};
        QTest::newRow("cliente por nombre") << "lucía" << QStringList{"Laptop - Lenovo T14"};
        QTest::newRow("cliente por apellido") << "gómez" << QStringList{"Celular - Samsung Galaxy S23"};
        QTest::newRow("tipo, en orden de creación")
            << "l" << QStringList{"Celular - Samsung Galaxy S23", "Laptop - Lenovo T14"};
        QTest::newRow("sin coincidencias") << "zzz" << QStringList{};
        // Name and surname are searched as one text with a blank between them, and case and
        // accents are dropped on both sides, so "LUCIA FERNANDEZ" finds Lucía Fernández.
        QTest::newRow("acentos y mayúsculas plegados") << "LUCIA FERNANDEZ" << QStringList{"Laptop - Lenovo T14"};
        QTest::newRow("acento escrito, ninguno guardado") << "sámsung" << QStringList{"Celular - Samsung Galaxy S23"};
        QTest::newRow("no cruza de un campo al siguiente") << "t14sn" << QStringList{};
    }

    void listSearchesByBrandModelSerialAndCustomer()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, esperados);
        Entorno e;
        e.admin();
        // Lucía's laptop is a month older than Pedro's phone, so the phone comes first although it
        // is written second. Its serial number is left out, which makes "sn-77" belong to the
        // laptop alone.
        equipo(cliente("Lucía", "Fernández"), "Laptop", "Lenovo", "T14", "SN-77X", "2024-01-01T10:00:00.000");
        equipo(cliente("Pedro", "Gómez"), "Celular", "Samsung", "Galaxy S23", {}, "2024-02-01T10:00:00.000");
        EquiposPage *page = e.abrirLista();
        QVERIFY(page);
        QCOMPARE(page->modelo()->rowCount(), 2);
        // The page body is one of two widgets, the list or the empty state. The tests compare the
        // current one by pointer instead of looking at what is drawn.
        QCOMPARE(page->cuerpoActual(), page->lista());

        teclear(page->campoBusqueda(), texto);
        QCOMPARE(textosColumna(*page->modelo()), esperados);
        // No matches and no devices share the empty state but not its words;
        // listEmptyStatesAndTypeIcons covers the wording for an empty database.
        if (esperados.isEmpty()) {
            QCOMPARE(page->cuerpoActual(), page->estadoVacio());
            QCOMPARE(page->textoVacio()->text(), QStringLiteral("No se encontraron equipos"));
            QCOMPARE(page->subtextoVacio()->text(), QStringLiteral("Intenta con otros términos de búsqueda"));
        } else {
            QCOMPARE(page->cuerpoActual(), page->lista());
        }
        // Clearing the field shows every device again, newest first.
        page->campoBusqueda()->clear();
        QCOMPARE(textosColumna(*page->modelo()), (QStringList{"Celular - Samsung Galaxy S23", "Laptop - Lenovo T14"}));
    }

    // What the list shows after each kind of write, on a return to the page or on the refresh
    // button, is what a fresh read gives; with no write in between, a return reads nothing.
    void listEqualsAFreshRead_data()
    {
        // The second column says how the change is expected to become visible. Writes through the
        // holders must show on a mere return to the page, while writes from another connection are
        // looked for after pressing the refresh button.
        QTest::addColumn<QString>("escritura");
        QTest::addColumn<bool>("conRefrescar");
        QTest::newRow("nothing written, return") << "nada" << false;
        QTest::newRow("nothing written, refresh") << "nada" << true;
        QTest::newRow("created by the holder") << "crear" << false;
        QTest::newRow("edited by the holder") << "editar" << false;
        QTest::newRow("deleted by the holder") << "eliminar" << false;
        QTest::newRow("customer renamed by its holder") << "renombrar cliente" << false;
        QTest::newRow("another connection inserts") << "otra insertar" << true;
        QTest::newRow("another connection edits") << "otra editar" << true;
        QTest::newRow("another connection renames the customer") << "otra renombrar" << true;
        QTest::newRow("another connection deletes") << "otra eliminar" << true;
    }

    // One write of the chosen kind, then a refresh or a return to the page, then a comparison with
    // rows read afresh from the database. The reads of the table equipos are counted along the
    // way, to tell a real load from a reuse of the kept rows.
    void listEqualsAFreshRead()
    {
        QFETCH(QString, escritura);
        QFETCH(bool, conRefrescar);
        Entorno e;
        e.admin();
        const qint64 lucia = cliente("Lucía", "Fernández");
        const qint64 laptop = equipo(lucia, "Laptop", "Lenovo", "T14", "SN-77X", "2024-01-01T10:00:00.000");
        equipo(cliente("Pedro", "Gómez"), "Celular", "Samsung", "Galaxy S23", {}, "2024-02-01T10:00:00.000");
        EquiposPage *page = e.abrirLista();
        QVERIFY(page);
        QCOMPARE(page->modelo()->rowCount(), 2);

        EquipoProvider &holder = e.providers.equipos();
        // Counted from the write on: the list counts again when the holder tells it of its own write.
        LecturasDeTabla lecturas("equipos");
        if (escritura == "crear") {
            Equipo nuevo;
            nuevo.clienteId = lucia;
            nuevo.tipo = QStringLiteral("Tablet");
            nuevo.marca = QStringLiteral("Apple");
            QVERIFY(holder.crearEquipo(nuevo).id);
        } else if (escritura == "editar") {
            // Starts from the row the model shows, found by its id, and changes one field. The
            // other fields go back unchanged, as they do when a user edits a device.
            Equipo cambiado = *page->modelo()->equipoEn(page->modelo()->filaDeEquipo(laptop));
            cambiado.modelo = QStringLiteral("X1 Carbon");
            holder.actualizarEquipo(cambiado);
        } else if (escritura == "eliminar") {
            holder.eliminarEquipo(laptop);
        } else if (escritura == "renombrar cliente") {
            e.providers.clientes().actualizarCliente(lucia, {{"nombre", "Luz"}});
        } else if (escritura == "otra insertar") {
            QVERIFY(escribirDesdeOtraConexion(
                "INSERT INTO equipos (cliente_id, tipo, marca, created_at, updated_at) "
                "VALUES (1, 'Consola', 'Sony', '2024-03-01T10:00:00.000', '2024-03-01T10:00:00.000')"));
        } else if (escritura == "otra editar") {
            // The statements can use fixed ids because the workspace is new: device 1 is the
            // laptop and customer 1 is Lucía, the first rows written in this test.
            QVERIFY(escribirDesdeOtraConexion("UPDATE equipos SET marca = 'Dell' WHERE id = 1"));
        } else if (escritura == "otra renombrar") {
            QVERIFY(escribirDesdeOtraConexion("UPDATE clientes SET nombre = 'Luz' WHERE id = 1"));
        } else if (escritura == "otra eliminar") {
            QVERIFY(escribirDesdeOtraConexion("DELETE FROM equipos WHERE id = 1"));
        }

        if (conRefrescar) {
            page->botonRefrescar()->click();
        } else {
            // Leaves for another page and comes back. The pointer is taken again, since the router
            // need not return the same page object.
            e.router.go(QStringLiteral("/clientes"));
            page = e.abrirLista();
            QVERIFY(page);
        }
        // A load is a count and the rows; nothing at all when the rows kept are still current.
        QCOMPARE(lecturas.lecturas() > 0, escritura != "nada");

        // The expected texts are built from the database by the test itself. A customer without
        // surname would leave a blank at the end, hence the trim.
        QStringList esperados;
        QStringList clientes;
        for (const SQLiteService::EquipoConCliente &f : equiposConCliente()) {
            esperados << f.equipo.descripcionCorta();
            clientes << (f.clienteNombre.value_or(QString()) + QLatin1Char(' ') + f.clienteApellido.value_or(QString()))
                            .trimmed();
        }
        QCOMPARE(textosColumna(*page->modelo()), esperados);
        QCOMPARE(textosColumna(*page->modelo(), EquiposListModel::ClienteNombreRole), clientes);
        // The search looks at the rows read, customer names included.
        teclear(page->campoBusqueda(), clientes.first().left(3));
        // The first customer must be found by the first three letters of the name, including a
        // name changed a moment ago: after the renaming to Luz the old letters of Lucía would give
        // a wrong result.
        QVERIFY(page->modelo()->rowCount() >= 1);
        for (int i = 0; i < page->modelo()->rowCount(); ++i)
            QCOMPARE(page->modelo()->index(i).data(EquiposListModel::ClienteNombreRole).toString().left(3),
                     clientes.first().left(3));
    }

    // Cards of different heights (with and without serial number, no notes, one line, two lines)
    // over many pages: laying the list out, at the top and at the bottom, reads only the pages on
    // screen, and every card on screen has the height its own texts give it.
    void listLaysOutWithoutReadingEveryPage()
    {
        Entorno e;
        e.admin();
        Database &db = SQLiteService::database();
        MigrationV4::suspender(db);
        db.transaction([&] {
            const qint64 ana = cliente("Ana", "Pérez");
            for (int i = 0; i < 1500; ++i) {
                // The remainder picks the notes: none for 0, one line for 1, two lines for 2, and
                // for 3 and 4 a long text that has to wrap. The serial is left out at every third
                // device, so the combinations repeat after 15 cards and neighbours differ in
                // height.
                const int tipo = i % 5;
                const QVariant notas = tipo == 0   ? QVariant()
                                       : tipo == 1 ? QVariant(QStringLiteral("Pantalla rayada"))
                                       : tipo == 2 ? QVariant(QStringLiteral("Golpe en la esquina\ny bisagra floja"))
                                                   : QVariant(QStringLiteral("No enciende ").repeated(30));
                db.insert("equipos", {{"cliente_id", ana},
                                      {"tipo", QStringLiteral("Laptop")},
                                      {"marca", QStringLiteral("Lenovo")},
                                      {"numero_serie", i % 3 ? QVariant(QStringLiteral("SN-%1").arg(i)) : QVariant()},
                                      {"observaciones", notas},
                                      {"created_at", IsoDate::format(QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(i * 60))},
                                      {"updated_at", QStringLiteral("2024-01-01T08:00:00.000")}});
            }
        });
        MigrationV4::reanudar(db);

        EquiposPage *page = e.abrirLista();
        QVERIFY(page);
        QListView *vista = page->lista();
        QCOMPARE(page->modelo()->rowCount(), 1500);
        // Compares the height each visible card was given with the height the delegate computes
        // from its texts now. It starts with a wait because the view lays out in batches and
        // corrects cards whose texts arrive later.
        const auto cardsOnScreen = [&] {
            QTest::qWait(300); // the batched layout and the relayout of cards read meanwhile
            QStringList errores;
            int vistas = 0;
            for (int i = 0; i < page->modelo()->rowCount(); ++i) {
                const QModelIndex idx = page->modelo()->index(i);
                const QRect r = vista->visualRect(idx);
                // Cards off screen are skipped before anything asks for their texts. Asking the
                // delegate about all 1500 would read the very pages whose number is checked
                // afterwards.
                if (!r.isValid() || !vista->viewport()->rect().intersects(r))
                    continue;
                ++vistas;
                // The option is set up like the one a view passes to its delegate. Its rectangle
                // gives the width at which the notes wrap, so a different width would give a
                // different height.
                QStyleOptionViewItem opcion;
                opcion.initFrom(vista->viewport());
                opcion.rect = r;
                opcion.widget = vista;
                const int alto = page->delegado()->altoTarjeta(opcion, idx);
                if (r.height() != alto)
                    errores << QStringLiteral("row %1: %2 != %3").arg(i).arg(r.height()).arg(alto);
            }
            // Without this a view that shows nothing would pass, because the loop would find no
            // card to complain about.
            QVERIFY(vistas >= 2);
            QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QLatin1String("; "))));
        };
        cardsOnScreen();
        // The limits stay far below what 1500 devices take. A layout that asked each card for its
        // texts in order to measure it would raise the number with the length of the list.
        QVERIFY2(page->modelo()->paginasLeidas() <= 2, qPrintable(QString::number(page->modelo()->paginasLeidas())));
        vista->scrollToBottom();
        cardsOnScreen();
        QVERIFY2(page->modelo()->paginasLeidas() <= 5, qPrintable(QString::number(page->modelo()->paginasLeidas())));
        // A narrower window wraps the long notes anew.
        e.ventana.resize(700, 800);
        // At the new width cards that were laid out before need other heights, so this catches a
        // height that was remembered from the wider window.
        cardsOnScreen();
    }

    // The End key on the list: the cards at the foot sit one under the other, each at its own
    // height (laid out before they were read), and the last one ends above the key line.
    void listEndKeyShowsTheLastCardsWhole_data()
    {
        // The number of devices decides which kind of card is last. With 1500 the notes go to even
        // numbers, so device 0 at the foot has them; with 1499 they go to odd ones and the last
        // card is shorter.
        QTest::addColumn<int>("filas");
        QTest::addColumn<QSize>("ventana");
        QTest::newRow("taller cards at the foot") << 1500 << QSize(1200, 800);
        QTest::newRow("shorter cards at the foot") << 1499 << QSize(1200, 800);
        QTest::newRow("small window") << 1500 << QSize(900, 650);
    }

    void listEndKeyShowsTheLastCardsWhole()
    {
        QFETCH(int, filas);
        QFETCH(QSize, ventana);
        Entorno e;
        e.admin();
        e.ventana.resize(ventana);
        Database &db = SQLiteService::database();
        MigrationV4::suspender(db);
        db.transaction([&] {
            const qint64 ana = cliente("Ana", "Pérez");
            // The newest cards, read first, are short; the oldest, at the foot, differ.
            for (int i = 0; i < filas; ++i) {
                // The first twelve devices written are the oldest and therefore stand at the foot.
                // They differ in notes and serial, unlike the rest, so a view that guessed their
                // height from the cards already seen would be wrong there.
                const bool pie = i < 12;
                const QVariant notas = pie && i % 2 == (filas % 2) ? QVariant(QStringLiteral("Trae funda y cargador"))
                                                                   : QVariant();
                db.insert("equipos", {{"cliente_id", ana},
                                      {"tipo", QStringLiteral("Tablet")},
                                      {"marca", QStringLiteral("Huawei")},
                                      {"numero_serie", pie && i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("SN-%1").arg(i))},
                                      {"observaciones", notas},
                                      {"created_at", IsoDate::format(QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(i * 60))},
                                      {"updated_at", QStringLiteral("2024-01-01T08:00:00.000")}});
            }
        });
        MigrationV4::reanudar(db);

        EquiposPage *page = e.abrirLista();
        QVERIFY(page);
        // The cast gives access to the key line of this kind of view, which the checks below need;
        // a plain QListView would make it null.
        auto *vista = dynamic_cast<ActivatableListView *>(page->lista());
        QVERIFY(vista);
        QCOMPARE(page->modelo()->rowCount(), filas);
        vista->setFocus();
        // Starts from the first row with the focus on the view, so that the key press, and not an
        // earlier scroll, brings the foot on screen.
        vista->setCurrentIndex(page->modelo()->index(0));
        QTRY_VERIFY(vista->hasFocus());
        QTest::qWait(300); // the batched layout reaches the foot
        QTest::keyClick(vista, Qt::Key_End);
        QCOMPARE(vista->currentIndex().row(), filas - 1);

        // Collects what is wrong with the visible cards instead of failing at the first, so one
        // message shows the whole picture. It is used twice, right after the key press and again
        // after everything has settled.
        const auto pie = [&] {
            QStringList errores;
            // A default rectangle is invalid, so the first visible card is not compared with a
            // card above it.
            QRect anterior;
            for (int i = 0; i < filas; ++i) {
                const QModelIndex idx = page->modelo()->index(i);
                const QRect r = vista->visualRect(idx);
                if (!r.isValid() || !vista->viewport()->rect().intersects(r))
                    continue;
                QStyleOptionViewItem opcion;
                opcion.initFrom(vista->viewport());
                opcion.rect = r;
                opcion.widget = vista;
                if (const int alto = page->delegado()->altoTarjeta(opcion, idx); r.height() != alto)
                    errores << QStringLiteral("row %1 height %2 != %3").arg(i).arg(r.height()).arg(alto);
                // QRect::bottom() is the last pixel row inside the rectangle, so touching cards
                // differ by one: a card from 0 to 79 has its neighbour at 80. Any other value
                // means a gap or an overlap.
                if (anterior.isValid() && r.top() != anterior.bottom() + 1)
                    errores << QStringLiteral("row %1 starts at %2, the one above ends at %3")
                                   .arg(i).arg(r.top()).arg(anterior.bottom());
                anterior = r;
            }
            const QRect ultima = vista->visualRect(page->modelo()->index(filas - 1));
            // The last card must lie inside the viewport in full; meeting it halfway, which is
            // enough for the loop above, would not do for the End key.
            if (!vista->viewport()->rect().contains(ultima))
                errores << QStringLiteral("last card %1,%2 not whole in %3")
                               .arg(ultima.top()).arg(ultima.bottom()).arg(vista->viewport()->height());
            if (vista->keyHintRect().intersects(ultima))
                errores << QStringLiteral("key line at %1 covers the last card ending at %2")
                               .arg(vista->keyHintRect().top()).arg(ultima.bottom());
            return errores;
        };
        // What the first drawing after the key shows, and what stays once everything settled.
        vista->viewport()->repaint();
        // Taken straight after repaint, which draws without returning to the event loop. A
        // correction that is still waiting in the event queue cannot hide a wrong first picture.
        QStringList errores = pie();
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QLatin1String("; "))));
        QTest::qWait(300);
        errores = pie();
        QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QLatin1String("; "))));
        QVERIFY(!vista->keyHint().isEmpty());
        // The data tag becomes part of the picture's name, with blanks turned into hyphens, as in
        // equipos-fin-small-window, so the three rows do not overwrite each other.
        guardarCaptura(&e.ventana, QStringLiteral("equipos-fin-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    void listEmptyStatesAndTypeIcons()
    {
        Entorno e;
        e.admin();
        EquiposPage *page = e.abrirLista();
        QCOMPARE(page->cuerpoActual(), page->estadoVacio());
        QCOMPARE(page->textoVacio()->text(), QStringLiteral("No hay equipos registrados"));
        QCOMPARE(page->subtextoVacio()->text(), QStringLiteral("Agrega tu primer equipo usando el botón +"));
        // There are still no devices, yet with a text in the field the empty state speaks of the
        // search. The wording follows the search field first and the number of devices second.
        QTest::keyClicks(page->campoBusqueda(), "x");
        QCOMPARE(page->textoVacio()->text(), QStringLiteral("No se encontraron equipos"));

        // A type matching an active type ignoring case takes its icon; others the laptop.
        EquipoCardDelegate *d = page->delegado();
        QCOMPARE(d->claveIcono("CELULAR"), QStringLiteral("smartphone"));
        QCOMPARE(d->claveIcono("Drone"), QStringLiteral("laptop"));
        // A type added in the settings shows at once.
        e.providers.configuracion().createTipoEquipo(ElementoCatalogo{.nombre = "Drone", .icono = "plane"});
        // The delegate is the one obtained before the type was added, and the page was not
        // reopened: it has to follow the settings. The lower-case "drone" also repeats the match
        // without regard to case.
        QCOMPARE(d->claveIcono("drone"), QStringLiteral("plane"));
    }

    void listCardOpensDetailAndReloadsWhenItCloses()
    {
        Entorno e;
        e.admin();
        const qint64 ana = cliente("Ana");
        const qint64 id = equipo(ana, "Tablet", "Lenovo", "M10");
        EquiposPage *page = e.abrirLista();
        // The click on the card itself opens the detail page; the menu button inside the card is a
        // separate target, used in the tests of the menu.
        clicFila(page->lista(), 0);
        auto *detalle = e.paginaActual<EquipoDetallePage>();
        QVERIFY(detalle);
        QCOMPARE(detalle->equipoId(), id);
        QCOMPARE(detalle->forma(), EquipoDetallePage::Forma::Cargada);

        // Whatever happened meanwhile shows once the detail page closes.
        equipo(ana, "Celular", "Moto", "G8", {}, "2030-01-01T10:00:00.000");
        // The second device was written by the fixture without telling the page's holder, so it
        // can appear only if the list reads again when the detail page closes. The wait covers a
        // reload that comes after closePage returns.
        QVERIFY(detalle->closePage());
        QTRY_COMPARE(page->modelo()->rowCount(), 2);
        QCOMPARE(e.router.currentPage(), page);
    }

    void listMenuFollowsTheCustomerRights_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("crear");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("eliminar");
        QTest::addColumn<QStringList>("claves");
        // The administrator's three flags are false and still all entries are expected, since the
        // test signs in by another way and does not use them.
        QTest::newRow("administrador") << true << false << false << false << QStringList{"ver", "editar", "eliminar"};
        QTest::newRow("solo ver") << false << false << false << false << QStringList{"ver"};
        // The right to create adds no menu entry; it shows in the button for a new device, which
        // the test checks apart from the keys.
        QTest::newRow("crear y editar") << false << true << true << false << QStringList{"ver", "editar"};
        QTest::newRow("eliminar") << false << false << false << true << QStringList{"ver", "eliminar"};
    }

    void listMenuFollowsTheCustomerRights()
    {
        QFETCH(bool, admin);
        QFETCH(bool, crear);
        QFETCH(bool, editar);
        QFETCH(bool, eliminar);
        QFETCH(QStringList, claves);
        Entorno e;
        if (admin)
            e.admin();
        else
            e.tecnico(crear, editar, eliminar);
        equipo(cliente("Ana"), "Tablet", "Lenovo");
        EquiposPage *page = e.abrirLista();
        QVERIFY(page);
        QCOMPARE(page->botonNuevo()->isVisible(), admin || crear);

        // The card's menu button opens the menu with the entries the user may use.
        const QRect item = rectFila(page->lista(), 0);
        clic(page->lista(), EquipoCardDelegate::rectMenu(item).center());
        // The menu is a popup and does not block the click that opened it, so it can be looked up
        // here as the active popup. It is closed at the end so that it does not outlive the page.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(clavesMenu(menu), claves);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Ver detalle"));
        menu->close();
    }

    void listRefusesToDeleteADeviceWithOrders()
    {
        Entorno e;
        e.admin();
        const qint64 ana = cliente("Ana");
        const qint64 id = equipo(ana, "Celular", "Samsung", "A52");
        // One order for this device is enough to forbid its deletion; the same device without
        // orders could be deleted.
        orden(ana, id);
        EquiposPage *page = e.abrirLista();
        clic(page->lista(), EquipoCardDelegate::rectMenu(rectFila(page->lista(), 0)).center());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Created before the entry is triggered, because the question opens from that call. The
        // user is asked first and the refusal comes after the confirmation, which is why title and
        // message are checked as well.
        Respondedor respondedor(true);
        accionMenu(menu, "eliminar")->trigger();
        QTRY_VERIFY(respondedor.respondido);
        QCOMPARE(respondedor.titulo, QStringLiteral("Eliminar equipo"));
        QCOMPARE(respondedor.mensaje, QStringLiteral("¿Estás seguro de que deseas eliminar \"Celular - Samsung A52\"?"
                                                     "\n\nEsta acción no se puede deshacer."));
        QTRY_VERIFY(ultimaBarra(page));
        // A refusal of what was asked: its sentence alone, orange.
        QCOMPARE(ultimaBarra(page)->text(),
                 QStringLiteral("No se puede eliminar el equipo porque tiene órdenes asociadas"));
        QCOMPARE(ultimaBarra(page)->kind(), QStringLiteral("warning"));
        // The card and the row stay.
        QCOMPARE(page->modelo()->rowCount(), 1);
        // Looks at the database too, since a list that had simply not been read again would also
        // still show one row.
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos WHERE id = ?", {id}), 1);
    }

    // What stopped a deletion shows as what it is: a missing right as the refusal alone, orange; a
    // failure red, after the page's words.
    void listShowsWhatStoppedADeletion_data()
    {
        // Two ways to fail: the holder refuses for lack of the right, or the user has the right
        // and the database cannot be reached. The expected texts differ in that the second begins
        // with the page's own words.
        QTest::addColumn<bool>("conDerecho");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("sin derecho") << false << QStringLiteral("No tenés permiso para eliminar en Clientes")
                                     << QStringLiteral("warning");
        QTest::newRow("base cerrada") << true
                                      << QStringLiteral("Error al eliminar equipo: Database not initialized. Call "
                                                        "initDB() first.")
                                      << QStringLiteral("error");
    }

    void listShowsWhatStoppedADeletion()
    {
        QFETCH(bool, conDerecho);
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        Entorno e;
        // The data column serves as the right to delete, and the other two rights are off, so
        // nothing else can explain a refusal.
        e.tecnico(false, false, conDerecho);
        const qint64 id = equipo(cliente("Ana"), "Tablet", "Lenovo");
        EquiposPage *page = e.abrirLista();
        QVERIFY(page);
        QCOMPARE(page->modelo()->rowCount(), 1);
        if (!conDerecho) {
            // The menu offers no deletion; a call that reaches the holder is refused there.
            page->eliminarEquipo(id);
        } else {
            // Closed after the page has read its row, so the deletion is the first thing to notice
            // it. The method is called directly and asks no question, which is why no answer is
            // prepared.
            TestWorkspace::closeDatabase();
            page->eliminarEquipo(id);
        }
        QVERIFY(ultimaBarra(page));
        QCOMPARE(ultimaBarra(page)->text(), texto);
        QCOMPARE(ultimaBarra(page)->kind(), tipo);
        // A failed deletion must leave the rows as they were, even with the database closed,
        // instead of replacing them with an empty list.
        QCOMPARE(page->modelo()->rowCount(), 1);
    }

    void listDeletesADeviceWithItsPhotoFiles()
    {
        Entorno e;
        e.admin();
        const qint64 id = equipo(cliente("Ana"), "Tablet", "Lenovo");
        // The returned record carries the path of the stored copy, not of the picture handed in.
        // That copy is what has to disappear with the device.
        const FotoEquipo foto =
            e.providers.equipos().agregarFoto(png(m_imagenes.path(), "t.png", QSize(40, 30), Qt::red), id);
        QVERIFY(QFile::exists(foto.rutaFoto));
        EquiposPage *page = e.abrirLista();

        // "Cancelar" changes nothing.
        {
            // The block ends the first answering object before the second starts, so each of the
            // two questions meets one with the intended answer.
            Respondedor no(false);
            page->confirmarEliminar(*page->modelo()->equipoEn(0));
            QTRY_VERIFY(no.respondido);
            QCOMPARE(page->modelo()->rowCount(), 1);
        }
        Respondedor si(true);
        page->confirmarEliminar(*page->modelo()->equipoEn(0));
        QTRY_VERIFY(si.respondido);
        QCOMPARE(ultimaBarra(page)->text(), QStringLiteral("Equipo eliminado exitosamente"));
        QCOMPARE(ultimaBarra(page)->kind(), QStringLiteral("success"));
        QCOMPARE(page->modelo()->rowCount(), 0);
        QCOMPARE(page->textoVacio()->text(), QStringLiteral("No hay equipos registrados"));
        // The device's photo rows go with it, and so do their files; a leftover row would point to
        // a file that no longer exists.
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 0);
        QVERIFY(!QFile::exists(foto.rutaFoto));
    }

    // --- Editor ---

    // What the photo picker raised shows as what it is: a refusal alone, orange; a failure red,
    // after the page's words. No photo is added.
    void editorShowsWhatStoppedThePhotoPicker_data()
    {
        // Both rows raise the same sentence, so the difference in text and colour can come only
        // from the type of the exception.
        QTest::addColumn<bool>("negativa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("fallo") << false << QStringLiteral("Error al seleccionar fotos: Sin acceso a la carpeta")
                               << QStringLiteral("error");
        QTest::newRow("negativa") << true << QStringLiteral("Sin acceso a la carpeta") << QStringLiteral("warning");
    }
    void editorShowsWhatStoppedThePhotoPicker()
    {
        QFETCH(bool, negativa);
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        Entorno e;
        e.admin();
        cliente("Ana");
        EquiposPage *lista = e.abrirLista();
        QTest::mouseClick(lista->botonNuevo(), Qt::LeftButton);
        auto *page = e.paginaActual<EquipoNuevoPage>();
        QVERIFY(page);
        // Captured by value, because the page keeps the function beyond this statement. The result
        // type is spelled out because the body only throws; without it the lambda would return
        // nothing and not fit.
        EquipoNuevoPage::setSelectorFotos([negativa](QWidget *) -> QStringList {
            if (negativa)
                throw InputRefusal(QStringLiteral("Sin acceso a la carpeta"));
            throw AppError(QStringLiteral("Sin acceso a la carpeta"));
        });
        page->seleccionarFotos();
        QVERIFY(ultimaBarra(page));
        QCOMPARE(ultimaBarra(page)->text(), texto);
        QCOMPARE(ultimaBarra(page)->kind(), tipo);
        QCOMPARE(page->fotosModelo()->rowCount(), 0);
    }

    void editorCreatesADeviceWithItsPhotos()
    {
        Entorno e;
        e.admin();
        cliente("Ana", "Pérez");
        cliente("Bruno");
        EquiposPage *lista = e.abrirLista();
        const QString a = png(m_imagenes.path(), "a.png", QSize(300, 200), Qt::red);
        const QString b = png(m_imagenes.path(), "b.png", QSize(200, 300), Qt::green);
        const QString c = png(m_imagenes.path(), "c.PNG", QSize(120, 80), Qt::blue);
        // Stands in for the file dialog, which a test could not operate. It refers to the local
        // paths, so it is valid for this test alone, and cleanup puts the real picker back. One
        // name ends in upper-case .PNG on purpose of the comparison that follows.
        EquipoNuevoPage::setSelectorFotos([&](QWidget *) { return QStringList{a, b, c}; });

        QTest::mouseClick(lista->botonNuevo(), Qt::LeftButton);
        auto *page = e.paginaActual<EquipoNuevoPage>();
        QVERIFY(page);
        QVERIFY(!page->esEdicion());
        QCOMPARE(page->findChild<QLabel *>("pageTitle")->text(), QStringLiteral("Nuevo Equipo"));
        QCOMPARE(page->botonGuardar()->text(), QStringLiteral("Guardar Equipo"));
        // A new device offers all customers from the start and chooses none, so the user cannot
        // save with the first customer by accident.
        QCOMPARE(page->comboCliente()->count(), 2);
        QCOMPARE(page->comboCliente()->currentIndex(), -1);
        QVERIFY(!page->avisoSinTipos()->isVisible());
        // Both drop-downs show their icon inside the box while closed, also with nothing chosen:
        // the person, and the type's own icon ("laptop" until a type is chosen).
        for (QComboBox *combo : {page->comboCliente(), page->comboTipo()}) {
            // The drop-down sits two levels below its TextField. If that nesting changes, the cast
            // gives null and the next line fails instead of the test reading a wrong widget.
            auto *campo = qobject_cast<TextField *>(combo->parentWidget()->parentWidget());
            QVERIFY(campo && campo->leadingIconWidget());
            QVERIFY(campo->leadingIconWidget()->isVisible());
            // Both rectangles are relative to their parents, so the comparison holds as long as
            // the icon and the drop-down share one parent.
            QVERIFY(combo->geometry().contains(campo->leadingIconWidget()->geometry()));
        }
        {
            auto *tipo = qobject_cast<TextField *>(page->comboTipo()->parentWidget()->parentWidget());
            QVERIFY(tipo->leadingIconWidget()->hasPicture());
            // The icons are compared as pictures taken before and after choosing a type; the test
            // asks that they differ, not how they look. The choice is then undone, so that the
            // form is filled from an empty state.
            const QImage sinTipo = tipo->leadingIconWidget()->grab().toImage();
            elegir(page->comboTipo(), "Celular");
            QVERIFY(tipo->leadingIconWidget()->grab().toImage() != sinTipo);
            page->comboTipo()->setCurrentIndex(-1);
        }

        elegir(page->comboCliente(), "Ana Pérez");
        elegir(page->comboTipo(), "Tablet");
        // The blanks around the brand are typed on purpose: the stored value further down is
        // "Samsung" without them.
        QTest::keyClicks(page->campoMarca()->lineEdit(), "  Samsung ");
        QTest::keyClicks(page->campoModelo()->lineEdit(), "Tab S9");
        QTest::keyClicks(page->campoSerie()->lineEdit(), "R52W");
        QVERIFY(!page->cajaFotos()->isVisible());

        // Three pictures picked, the second taken out again.
        QTest::mouseClick(page->botonSeleccionarFotos(), Qt::LeftButton);
        QVERIFY(page->cajaFotos()->isVisible());
        QCOMPARE(page->contadorFotos()->text(), QStringLiteral("3 foto(s) seleccionada(s)"));
        // Waits for the thumbnail of the second picture before that row is removed, so the removal
        // is tested on a picture that has been read.
        QTRY_COMPARE(page->fotosModelo()->index(1, 0).data(FotosEquipoListModel::EstadoMiniaturaRole).toInt(),
                     int(FotosEquipoListModel::Lista));
        clic(page->tiraFotos(), page->fotosDelegado()->rectBoton(rectFila(page->tiraFotos(), 1)).center());
        QCOMPARE(page->fotosModelo()->rutas(), (QStringList{a, c}));
        QCOMPARE(page->contadorFotos()->text(), QStringLiteral("2 foto(s) seleccionada(s)"));

        // The page closes and deletes itself after saving, so a plain pointer would dangle.
        // QPointer turns null at that moment, and the test uses this as the sign that saving has
        // ended.
        QPointer<EquipoNuevoPage> editor(page);
        QTest::mouseClick(page->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(!editor);
        // The bars are looked for on the list, because the editor that saved the device no longer
        // exists when the user reads the message.
        QCOMPARE(e.router.currentPage(), lista);
        QVERIFY(textosBarras(lista).contains(QStringLiteral("Equipo creado exitosamente")));

        const RowList filas = SQLiteService::database().rawQuery("SELECT * FROM equipos");
        QCOMPARE(filas.size(), 1);
        const Equipo guardado = Equipo::fromMap(filas.first());
        QCOMPARE(guardado.tipo, QStringLiteral("Tablet"));
        QCOMPARE(guardado.marca, std::optional<QString>("Samsung"));
        QCOMPARE(guardado.modelo, std::optional<QString>("Tab S9"));
        QCOMPARE(guardado.numeroSerie, std::optional<QString>("R52W"));
        // Notes that were left empty are stored as null, not as an empty text; the detail page
        // shows a row for the second and none for the first.
        QCOMPARE(guardado.observaciones, std::nullopt);

        // The photos follow the record, in picking order, as JPEG files in the photo folder.
        const RowList fotos = SQLiteService::database().rawQuery(
            "SELECT ruta_foto FROM fotos_equipos WHERE equipo_id = ? ORDER BY id", {*guardado.id});
        QCOMPARE(fotos.size(), 2);
        // The sizes identify the pictures: 300 by 200 is a and 120 by 80 is c. The 200 by 300 of b
        // must not appear, as it was taken out before saving.
        const QList<QSize> tamanos = {QSize(300, 200), QSize(120, 80)};
        for (int i = 0; i < 2; ++i) {
            const QString ruta = fotos.at(i).value("ruta_foto").toString();
            QVERIFY(FotoEquipoHelper::estaEnCarpetaFotos(ruta));
            // The format is read from the stored file. All sources were PNG, so "jpeg" shows that
            // the pictures were encoded anew and not merely copied, while their size stayed the
            // same.
            QImageReader lector(ruta);
            QCOMPARE(lector.format(), QByteArray("jpeg"));
            QCOMPARE(lector.size(), tamanos.at(i));
        }
        // Two files for two rows: the picture that was taken out has left nothing behind in the
        // folder.
        QCOMPARE(archivosEnCarpetaFotos().size(), 2);
        // The list read the new device again.
        QTRY_COMPARE(lista->modelo()->rowCount(), 1);
    }

    // Opening the form reads the customers it shows, not every customer: the database work is the
    // same with twenty times as many, wherever the record's customer stands in the list (its place
    // is looked for only once the list is used); and so is opening the drop-down's list, which
    // shows a few rows under the field without measuring every name. Once opened, the list has
    // every customer and the record's customer at its place.
    void editorOpensReadingOnlyTheCustomersOnScreen_data()
    {
        QTest::addColumn<bool>("edicion");
        QTest::addColumn<bool>("alFinal"); // the record's customer is the last of the list
        QTest::newRow("nuevo") << false << false;
        QTest::newRow("edición") << true << false;
        QTest::newRow("edición, cliente al final") << true << true;
    }

    void editorOpensReadingOnlyTheCustomersOnScreen()
    {
        QFETCH(bool, edicion);
        QFETCH(bool, alFinal);
        // In the list's order Aarón Abad comes before all customers named "Cliente" and Zulema
        // Zapata after them, which puts the record's customer at either end.
        const QString nombre = alFinal ? QStringLiteral("Zulema Zapata") : QStringLiteral("Aarón Abad");
        // The form's first open, and its list opened, with `n` customers besides the record's.
        const auto pasos = [edicion, alFinal, nombre](int n) -> std::pair<qint64, qint64> {
            // A complete environment for each size, so the two measurements share no cached rows.
            // The lambda returns a value and thus cannot use QVERIFY; a condition that does not
            // hold leaves -1 in the pair, and the caller checks for that.
            Entorno e;
            e.admin();
            const qint64 primero = alFinal ? cliente(QStringLiteral("Zulema"), QStringLiteral("Zapata"))
                                           : cliente(QStringLiteral("Aarón"), QStringLiteral("Abad"));
            equipo(primero, "Celular", "Moto");
            const Equipo registro = Equipo::fromMap(SQLiteService::database().query("equipos").first());
            Database &db = SQLiteService::database();
            MigrationV4::suspender(db);
            db.transaction([&] {
                for (int i = 0; i < n; ++i)
                    db.insert("clientes", {{"nombre", QStringLiteral("Cliente %1").arg(i)},
                                           {"apellido", i % 2 ? QStringLiteral("Zeta") : QString()}});
            });
            MigrationV4::reanudar(db);
            e.abrirLista();
            std::pair<qint64, qint64> hechos{-1, -1};
            auto *page = edicion ? new EquipoNuevoPage(registro) : new EquipoNuevoPage;
            {
                // The first count covers pushing the page and the events that follow it. It ends
                // with the block, before the list is opened and counted on its own.
                PasosSql abrir;
                if (!e.router.pushPage(page))
                    return hechos;
                QApplication::processEvents();
                // An edited device shows its own customer by name and id. A new one shows no
                // choice but has to report the full number, n + 1, even though the names have not
                // all been read.
                if (page->comboCliente()->currentText() != (edicion ? nombre : QString()) ||
                    page->clienteSeleccionado() != (edicion ? std::optional(primero) : std::nullopt) ||
                    (!edicion && page->comboCliente()->count() != n + 1))
                    return hechos;
                hechos.first = abrir.pasos();
            }
            PasosSql lista;
            page->comboCliente()->showPopup();
            QApplication::processEvents();
            QAbstractItemView *vista = page->comboCliente()->view();
            // Place of the record's customer among n + 1: the first is 0, the last is n.
            const int lugar = alFinal ? n : 0;
            // The visible height must stay under 20 rows. A popup that grew with its content would
            // have to measure all the names and would not remain under the field.
            if (vista->isVisible() && vista->viewport()->height() < 20 * vista->sizeHintForRow(0) &&
                page->comboCliente()->count() == n + 1 &&
                page->comboCliente()->currentIndex() == (edicion ? lugar : -1) &&
                page->comboCliente()->currentText() == (edicion ? nombre : QString()) &&
                (!edicion || vista->currentIndex().row() == lugar))
                hechos.second = lista.pasos();
            page->comboCliente()->hidePopup();
            return hechos;
        };
        const auto [pocos, listaPocos] = pasos(200);
        const auto [muchos, listaMuchos] = pasos(4000);
        // Separates a failed condition from a cheap one: opening the list may take no steps at
        // all, but -1 means that something was not as expected.
        QVERIFY(pocos > 0 && muchos > 0 && listaPocos >= 0 && listaMuchos >= 0);
        QVERIFY2(muchos < pocos + pocos / 5 + 200,
                 qPrintable(QStringLiteral("201 clientes: %1 pasos, 4001: %2").arg(pocos).arg(muchos)));
        // Opening the list finds the record's customer's place without walking those before it.
        QVERIFY2(
            listaMuchos < listaPocos + listaPocos / 5 + 200,
            qPrintable(QStringLiteral("lista con 201 clientes: %1 pasos, 4001: %2").arg(listaPocos).arg(listaMuchos)));
    }

    // Among thousands of customers: the record's customer is chosen wherever it stands, typing
    // letters on the closed drop-down goes to the first customer, in the list's order, whose name
    // starts with them (case and accents aside), and saving stores that one.
    void editorChoosesAmongManyCustomersByTyping_data()
    {
        // Each row is typed on the closed drop-down. The accented "Ó" has to find Óscar just as
        // "jose" has to find José, since both the typed text and the names are folded.
        QTest::addColumn<QString>("tecleado");
        QTest::newRow("una letra") << "m";
        QTest::newRow("varias") << "mar";
        QTest::newRow("sin acento ni mayúscula") << "jose";
        QTest::newRow("acento tecleado") << "Ó";
    }

    void editorChoosesAmongManyCustomersByTyping()
    {
        QFETCH(QString, tecleado);
        Entorno e;
        e.admin();
        Database &db = SQLiteService::database();
        const QStringList nombres{"Ana", "Ánibal", "Beto", "José", "Josefina", "María", "Mario", "Marta", "Óscar", "Zoe"};
        const QStringList apellidos{"", "Pérez", "Ruiz", "Rodríguez", "Soto"};
        MigrationV4::suspender(db);
        db.transaction([&] {
            // Both indexes depend on i % 10, so the 3000 customers share ten full names, 300 of
            // each: i = 3 and i = 13 both give Ánibal Rodríguez. A name therefore does not tell
            // which customer is meant, and the comparisons below also use ids and positions.
            for (int i = 0; i < 3000; ++i)
                db.insert("clientes", {{"nombre", nombres.at((i * 7) % nombres.size())},
                                       {"apellido", apellidos.at(i % apellidos.size())}});
        });
        MigrationV4::reanudar(db);
        // The device's customer stands in the middle of the list.
        const QList<Cliente> todos = SQLiteService::getClientes();
        // Position 1500 of 3000, far from both ends, so the form cannot find this customer among
        // the first or last rows it reads.
        const Cliente &medio = todos.at(todos.size() / 2);
        equipo(*medio.id, "Celular", "Moto");
        const Equipo registro = Equipo::fromMap(db.query("equipos").first());
        e.abrirLista();

        auto *page = new EquipoNuevoPage(registro);
        QVERIFY(e.router.pushPage(page));
        QCOMPARE(page->clienteSeleccionado(), medio.id);
        QCOMPARE(page->comboCliente()->currentText(), medio.nombreCompleto());
        // Its list, once opened, has every customer and the record's at its place.
        page->comboCliente()->showPopup();
        QCOMPARE(page->comboCliente()->count(), 3000);
        // The position must be that of the record's customer and not of the first one with the
        // same name.
        QCOMPARE(page->comboCliente()->currentIndex(), todos.size() / 2);
        QCOMPARE(page->comboCliente()->view()->currentIndex().row(), todos.size() / 2);
        page->comboCliente()->hidePopup();
        QCOMPARE(page->clienteSeleccionado(), medio.id);
        QCOMPARE(page->comboCliente()->currentText(), medio.nombreCompleto());

        // Typed from the top of the list: the first customer whose shown name starts with it.
        page->comboCliente()->setCurrentIndex(0);
        e.ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.ventana));
        page->comboCliente()->setFocus();
        QTRY_VERIFY(page->comboCliente()->hasFocus());
        // Waits longer than the pause that ends a typed search, so letters typed from now on begin
        // a new one.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        const QString buscado = TextFold::fold(tecleado);
        int esperado = -1;
        // Starts after row 0, the customer chosen at this point. It walks the complete list in
        // order, which gives the answer the drop-down has to reach by its own look-up.
        for (int i = 1; i < todos.size() && esperado < 0; ++i)
            if (TextFold::fold(todos.at(i).nombreCompleto()).startsWith(buscado))
                esperado = i;
        QVERIFY(esperado > 0);
        QTest::keyClicks(page->comboCliente(), tecleado);
        QCOMPARE(page->comboCliente()->currentIndex(), esperado);
        QCOMPARE(page->comboCliente()->currentText(), todos.at(esperado).nombreCompleto());
        QCOMPARE(page->clienteSeleccionado(), todos.at(esperado).id);

        bool llamado = false;
        // The page is deleted after a successful save, so its destroyed signal marks the end
        // without the test touching the page again.
        connect(page, &QObject::destroyed, this, [&] { llamado = true; });
        QTest::mouseClick(page->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(llamado);
        // Compares the stored id. With 300 customers of the same name, comparing the name would
        // accept the wrong one.
        QCOMPARE(contar("SELECT cliente_id FROM equipos WHERE id = ?", {*registro.id}), int(*todos.at(esperado).id));
    }

    // The record's customer, shown alone when the form opens, has its neighbours as soon as the
    // drop-down is used from the keyboard or the wheel: a step goes to the next or the previous
    // customer of the list; moving on to the next field leaves it alone.
    void editorCustomerListComesWholeWhenUsed_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<int>("paso"); // the customer chosen after it, from the record's; none: alone
        // The step is counted from the record's customer at position 150. Zero stands for a key
        // that merely leaves the field and must not load the list.
        QTest::newRow("flecha abajo") << "abajo" << 1;
        QTest::newRow("flecha arriba") << "arriba" << -1;
        QTest::newRow("rueda") << "rueda" << 1;
        QTest::newRow("tabulador") << "tab" << 0;
    }

    void editorCustomerListComesWholeWhenUsed()
    {
        QFETCH(QString, accion);
        QFETCH(int, paso);
        Entorno e;
        e.admin();
        Database &db = SQLiteService::database();
        MigrationV4::suspender(db);
        db.transaction([&] {
            // The numbers are padded to three digits, so the alphabetical order equals the numeric
            // one: position 150 of the list is "Cliente 150" and its neighbours are 149 and 151.
            for (int i = 0; i < 300; ++i)
                db.insert("clientes", {{"nombre", QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0'))},
                                       {"apellido", QString()}});
        });
        MigrationV4::reanudar(db);
        const QList<Cliente> todos = SQLiteService::getClientes();
        equipo(*todos.at(150).id, "Celular", "Moto");
        const Equipo registro = Equipo::fromMap(db.query("equipos").first());
        e.abrirLista();
        auto *page = new EquipoNuevoPage(registro);
        QVERIFY(e.router.pushPage(page));
        e.ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.ventana));
        QComboBox *combo = page->comboCliente();
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        // Getting the focus is not yet using the list: it still holds the record's customer alone.
        QCOMPARE(combo->count(), 1);

        if (accion == QLatin1String("abajo"))
            QTest::keyClick(combo, Qt::Key_Down);
        else if (accion == QLatin1String("arriba"))
            QTest::keyClick(combo, Qt::Key_Up);
        else if (accion == QLatin1String("tab"))
            QTest::keyClick(combo, Qt::Key_Tab);
        else {
            const QPointF centro = QRectF(combo->rect()).center();
            // An angle of -120 is one notch of an ordinary wheel turned towards the user, which
            // moves a drop-down to the next entry. The event is sent straight to the widget, so
            // the position of the real pointer does not matter.
            QWheelEvent rueda(centro, combo->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(combo, &rueda);
        }
        // Arrow down gives 300 entries and position 151. The tab key leaves one entry at position
        // 0, and the chosen customer is the one at 150 in both counts.
        QCOMPARE(combo->count(), paso ? 300 : 1);
        QCOMPARE(combo->currentIndex(), paso ? 150 + paso : 0);
        QCOMPARE(page->clienteSeleccionado(), todos.at(150 + paso).id);
        QCOMPARE(combo->currentText(), todos.at(150 + paso).nombreCompleto());
    }

    // Letters typed in quick succession make one search even when they are handled late (the
    // first look-up in a long list taking longer than the pause allowed between letters); a pause
    // starts a new one, and the same letter again steps to the next name with it.
    void editorTypedLettersMakeOneSearchEvenWhenHandledLate()
    {
        Entorno e;
        e.admin();
        for (const char *nombre : {"Ana", "María", "Mario", "Marta", "Mateo", "Zoe"})
            cliente(QString::fromUtf8(nombre));
        e.abrirLista();
        auto *page = new EquipoNuevoPage;
        QVERIFY(e.router.pushPage(page));
        QComboBox *combo = page->comboCliente();
        // An artificial clock for the time stamps of the keys. It runs apart from the real time,
        // so a key can be pressed early and handled late.
        ulong reloj = 1000;
        // Sends each letter with a stamp pausa milliseconds after the one before, then waits
        // longer than Qt's interval. A search that measured the time of handling would start anew
        // at each letter; one that goes by the stamps does not.
        const auto teclear = [&](const QString &texto, ulong pausa) {
            for (const QChar c : texto) {
                reloj += pausa;
                QKeyEvent tecla(QEvent::KeyPress, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
                tecla.setTimestamp(reloj);
                QApplication::sendEvent(combo, &tecla);
                // Handled later than the pause Qt allows between letters.
                QTest::qWait(QApplication::keyboardInputInterval() + 20);
            }
        };
        // As one search this reaches Marta. Taken apart, the letters would jump to other names,
        // the "a" to Ana for instance.
        teclear("mart", 30);
        QCOMPARE(combo->currentText(), QStringLiteral("Marta"));
        teclear("z", 5000);
        QCOMPARE(combo->currentText(), QStringLiteral("Zoe"));
        teclear("m", 5000);
        QCOMPARE(combo->currentText(), QStringLiteral("María"));
        // The earlier "m" chose María. Two more within the interval repeat the same letter, so
        // each goes one name further: Mario, then Marta.
        teclear("mm", 30);
        QCOMPARE(combo->currentText(), QStringLiteral("Marta"));
    }

    void editorValidatesCustomerAndType()
    {
        Entorno e;
        e.admin();
        cliente("Ana");
        e.abrirLista();
        auto *page = new EquipoNuevoPage;
        QVERIFY(e.router.pushPage(page));
        // Saving with both choices open must mark both fields at once, not stop at the first, and
        // must not begin to store anything.
        QTest::mouseClick(page->botonGuardar(), Qt::LeftButton);
        QCOMPARE(page->errorCliente()->text(), QStringLiteral("Debes seleccionar un cliente"));
        QCOMPARE(page->errorTipo()->text(), QStringLiteral("Debes seleccionar un tipo de equipo"));
        QVERIFY(page->errorCliente()->isVisible());
        QVERIFY(!page->guardando());
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos"), 0);
        // Choosing fixes the message at once.
        elegir(page->comboCliente(), "Ana");
        QVERIFY(!page->errorCliente()->isVisible());
        QVERIFY(page->errorTipo()->isVisible());
    }

    void editorWithoutTypesShowsTheNoticeAndStopsAtTheType()
    {
        Entorno e;
        // Written before the sign-in, because admin() also loads the settings; afterwards the form
        // would still offer the types read earlier.
        SQLiteService::database().execute("UPDATE tipos_equipo SET activo = 0");
        e.admin();
        cliente("Ana");
        e.abrirLista();
        auto *page = new EquipoNuevoPage;
        QVERIFY(e.router.pushPage(page));
        QCOMPARE(page->comboTipo()->count(), 0);
        QVERIFY(page->iconoSinTipos()->isVisible());
        QCOMPARE(page->iconoSinTipos()->toolTip(), QStringLiteral("Configura tipos de equipo primero"));
        QVERIFY(page->avisoSinTipos()->isVisible());
        QCOMPARE(page->avisoSinTipos()->text(),
                 QStringLiteral("No hay tipos de equipo configurados. Ve a Configuración → Órdenes para crearlos."));
        // With the customer chosen, the type is the one thing left to refuse the save, so the
        // error can be traced to it.
        elegir(page->comboCliente(), "Ana");
        QTest::mouseClick(page->botonGuardar(), Qt::LeftButton);
        QCOMPARE(page->errorTipo()->text(), QStringLiteral("Debes seleccionar un tipo de equipo"));
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos"), 0);
    }

    void editorEditsADevice()
    {
        Entorno e;
        e.admin();
        const qint64 ana = cliente("Ana");
        const qint64 bruno = cliente("Bruno");
        // The type is stored in lower case while the settings have "Celular". The form has to
        // recognise it, and saving then writes the configured spelling.
        const qint64 id = equipo(ana, "celular", "Moto", "G8", "SN-1");
        SQLiteService::database().update("equipos", {{"observaciones", "golpe en la tapa"}}, "id = ?", {id});
        const Equipo original = Equipo::fromMap(SQLiteService::database().query("equipos").first());
        e.abrirLista();

        // The page hands its result to onResult when it closes. The flag tells that the call came
        // at all, the value is examined after the wait.
        QVariant devuelto;
        bool llamado = false;
        auto *page = new EquipoNuevoPage(original);
        QVERIFY(e.router.pushPage(page, {.onResult = [&](const QVariant &r) {
                                      devuelto = r;
                                      llamado = true;
                                  }}));
        QVERIFY(page->esEdicion());
        QCOMPARE(page->findChild<QLabel *>("pageTitle")->text(), QStringLiteral("Editar Equipo"));
        QCOMPARE(page->botonGuardar()->text(), QStringLiteral("Guardar Cambios"));
        // The record's customer and its type, which differs from the configured one only in case.
        QCOMPARE(page->clienteSeleccionado(), std::optional<qint64>(ana));
        QCOMPARE(page->comboTipo()->currentText(), QStringLiteral("Celular"));
        QCOMPARE(page->campoMarca()->text(), QStringLiteral("Moto"));
        QCOMPARE(page->campoObservaciones()->text(), QStringLiteral("golpe en la tapa"));

        elegir(page->comboCliente(), "Bruno");
        // Clearing a field has to reach the database as null. The serial number is not touched and
        // has to keep its value, as does the creation date.
        page->campoModelo()->lineEdit()->clear();
        page->campoObservaciones()->plainTextEdit()->clear();
        page->campoMarca()->lineEdit()->setText(" Motorola ");
        QTest::mouseClick(page->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(llamado);

        const Equipo guardado = Equipo::fromMap(SQLiteService::database().query("equipos").first());
        QCOMPARE(guardado.clienteId, bruno);
        QCOMPARE(guardado.tipo, QStringLiteral("Celular"));
        QCOMPARE(guardado.marca, std::optional<QString>("Motorola"));
        QCOMPARE(guardado.modelo, std::nullopt);
        QCOMPARE(guardado.observaciones, std::nullopt);
        QCOMPARE(guardado.numeroSerie, std::optional<QString>("SN-1"));
        QCOMPARE(guardado.createdAt, original.createdAt);
        // Whoever opened the editor gets the saved device with its id and trimmed brand, not the
        // state before the edit.
        QVERIFY(devuelto.canConvert<Equipo>());
        QCOMPARE(devuelto.value<Equipo>().id, std::optional<qint64>(id));
        QCOMPARE(devuelto.value<Equipo>().marca, std::optional<QString>("Motorola"));
        QVERIFY(textosBarras(e.router.currentPage()).contains(QStringLiteral("Equipo actualizado exitosamente")));
    }

    void editorOfADeviceWhoseTypeIsGoneAsksForOne()
    {
        Entorno e;
        e.admin();
        const qint64 id = equipo(cliente("Ana"), "Consola", "Sony");
        e.abrirLista();
        auto *page = new EquipoNuevoPage(Equipo::fromMap(SQLiteService::database().query("equipos").first()));
        QVERIFY(e.router.pushPage(page));
        // The type "Consola" is not among the configured ones, so nothing is chosen and saving
        // asks for a type. Until the user picks one, the stored type stays as it was.
        QCOMPARE(page->comboTipo()->currentIndex(), -1);
        QTest::mouseClick(page->botonGuardar(), Qt::LeftButton);
        QCOMPARE(page->errorTipo()->text(), QStringLiteral("Debes seleccionar un tipo de equipo"));
        QCOMPARE(Equipo::fromMap(SQLiteService::database().query("equipos").first()).tipo, QStringLiteral("Consola"));
        Q_UNUSED(id);
    }

    void editorCancelHandsBackNothing()
    {
        Entorno e;
        e.admin();
        cliente("Ana");
        e.abrirLista();
        bool llamado = false;
        // Starts with a valid value, so the invalid result checked at the end can come only from
        // the callback.
        QVariant devuelto = QStringLiteral("algo");
        auto *page = new EquipoNuevoPage;
        QVERIFY(e.router.pushPage(page, {.onResult = [&](const QVariant &r) {
                                      devuelto = r;
                                      llamado = true;
                                  }}));
        // Nothing typed yet: "Cancelar" would leave at once; with a brand typed it asks first.
        QTest::keyClicks(page->campoMarca()->lineEdit(), "HP");
        {
            // Declining the question keeps the page open, so its callback must not have been
            // called. The second answer, given by a new object after this block, leaves the page.
            RespondedorConfirmacion no(false);
            QTest::mouseClick(page->botonCancelar(), Qt::LeftButton);
            QTRY_COMPARE(no.preguntas.size(), 1);
            QVERIFY(!llamado);
        }
        RespondedorConfirmacion si(true);
        QTest::mouseClick(page->botonCancelar(), Qt::LeftButton);
        QTRY_VERIFY(llamado);
        QVERIFY(!devuelto.isValid());
        QCOMPARE(contar("SELECT COUNT(*) FROM equipos"), 0);
    }

    void editorSuggestsBrandsInUse_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("sugerencias");
        QTest::newRow("contiene, sin mayúsculas") << "a" << QStringList{"Acer", "Samsung"};
        // Brands that differ in case are separate suggestions, and both match a typed "H".
        QTest::newRow("mayúsculas y minúsculas") << "H" << QStringList{"HP", "hp"};
        QTest::newRow("en medio") << "sun" << QStringList{"Samsung"};
    }

    void editorSuggestsBrandsInUse()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, sugerencias);
        Entorno e;
        e.admin();
        const qint64 ana = cliente("Ana");
        // The empty brand is stored but must not be suggested. The two spellings of hp are written
        // in the reverse of the expected order, which shows that the list is sorted and not merely
        // read.
        for (const char *marca : {"hp", "HP", "Acer", "Samsung", ""})
            equipo(ana, "Otros", QString::fromUtf8(marca));
        e.abrirLista();
        auto *page = new EquipoNuevoPage;
        QVERIFY(e.router.pushPage(page));
        QCOMPARE(page->marcas(), (QStringList{"Acer", "HP", "hp", "Samsung"}));
        // The field takes suggestions while the user types in it, that is, while it has the focus.
        e.ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&e.ventana));
        page->campoMarca()->lineEdit()->setFocus();
        QTRY_VERIFY(page->campoMarca()->lineEdit()->hasFocus());
        QTest::keyClicks(page->campoMarca()->lineEdit(), texto);
        // The completion model holds what the popup offers for the typed text, so matches in the
        // middle, such as "sun" in Samsung, can be compared directly.
        QCompleter *c = page->sugerenciasMarca();
        QCOMPARE(textosColumna(*c->completionModel()), sugerencias);
        // Choosing a suggestion puts it into the field.
        QTRY_VERIFY(c->popup()->isVisible());
        // The first press of the arrow key marks the first suggestion and Return takes it,
        // replacing the letters typed so far.
        QTest::keyClick(c->popup(), Qt::Key_Down);
        QTest::keyClick(c->popup(), Qt::Key_Return);
        QCOMPARE(page->campoMarca()->text(), sugerencias.first());
    }

    void editorCameraReportsThatThereIsNone()
    {
        Entorno e;
        e.admin();
        e.abrirLista();
        auto *page = new EquipoNuevoPage;
        QVERIFY(e.router.pushPage(page));
        QTest::mouseClick(page->botonTomarFoto(), Qt::LeftButton);
        // The bar begins with the page's words like a failure does, yet its kind is "warning":
        // having no camera is a state of the machine and not an error of the application. No photo
        // row may appear.
        QCOMPARE(ultimaBarra(page)->text(),
                 QStringLiteral("Error al tomar foto: No hay ninguna cámara disponible"));
        QCOMPARE(ultimaBarra(page)->kind(), QStringLiteral("warning"));
        QCOMPARE(page->fotosModelo()->rowCount(), 0);
    }

    void editorWarnsAboutPicturesThatCouldNotBeStored()
    {
        Entorno e;
        e.admin();
        cliente("Ana");
        EquiposPage *lista = e.abrirLista();
        const QString buena = png(m_imagenes.path(), "ok.png", QSize(50, 50), Qt::red);
        // The name promises a PNG but the content is text, so the picture is accepted into the
        // selection and fails only when it is decoded for storing.
        const QString mala = escribirArchivo(QDir(m_imagenes.path()).filePath("nota.png"), "no soy una imagen");
        auto *page = new EquipoNuevoPage;
        QVERIFY(e.router.pushPage(page));
        elegir(page->comboCliente(), "Ana");
        elegir(page->comboTipo(), "Otros");
        // The unreadable file comes first, so the good one is stored only if the work goes on
        // after a failure.
        page->agregarFotos({mala, buena});
        QPointer<EquipoNuevoPage> editor(page);
        QTest::mouseClick(page->botonGuardar(), Qt::LeftButton);
        // The click returns while the save is still running. In that time "Cancelar" is off, so
        // the user cannot leave with the device half stored.
        QVERIFY(page->guardando());
        QVERIFY(!page->botonCancelar()->isEnabled());
        QTRY_VERIFY(!editor);
        // The device and the good picture are stored; the bad one is reported, not hidden.
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 1);
        const QStringList barras = textosBarras(lista);
        QVERIFY(barras.contains(QStringLiteral("Equipo creado exitosamente")));
        // Searches all bars, since the success and the warning are shown next to each other and
        // their order is not part of the test.
        QVERIFY2(std::any_of(barras.cbegin(), barras.cend(),
                             [](const QString &t) {
                                 return t.startsWith(QStringLiteral("1 de 2 foto(s) no se pudieron guardar. ")) &&
                                        t.contains(QStringLiteral("No se pudo decodificar la imagen"));
                             }),
                 qPrintable(barras.join(" | ")));
    }

    void editorNeedsTheRightToSave_data()
    {
        QTest::addColumn<bool>("edicion");
        QTest::addColumn<bool>("crear");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("habilitado");
        // Each refused row has the right for the other operation: editing does not allow creating,
        // and creating does not allow editing.
        QTest::newRow("crear sin derecho") << false << false << true << false;
        QTest::newRow("crear con derecho") << false << true << false << true;
        QTest::newRow("editar sin derecho") << true << true << false << false;
        QTest::newRow("editar con derecho") << true << false << true << true;
    }

    void editorNeedsTheRightToSave()
    {
        QFETCH(bool, edicion);
        QFETCH(bool, crear);
        QFETCH(bool, editar);
        QFETCH(bool, habilitado);
        Entorno e;
        e.tecnico(crear, editar, false);
        equipo(cliente("Ana"), "Otros");
        e.abrirLista();
        // Left empty, it makes the page a form for a new device; with a record the same page
        // becomes an edit, and this decides which right counts.
        std::optional<Equipo> registro;
        if (edicion)
            registro = Equipo::fromMap(SQLiteService::database().query("equipos").first());
        auto *page = new EquipoNuevoPage(registro);
        QVERIFY(e.router.pushPage(page));
        QCOMPARE(page->botonGuardar()->isEnabled(), habilitado);
        // Picking photos depends on the same right as saving, because the photos could not be
        // stored without it.
        QCOMPARE(page->botonSeleccionarFotos()->isEnabled(), habilitado);
    }

    // --- Detail ---

    void detailShowsItsThreeTabs()
    {
        Entorno e;
        e.admin();
        const qint64 ana = cliente("Ana", "Pérez");
        SQLiteService::database().update("clientes", {{"telefono", "099 111 222"}}, "id = ?", {ana});
        const qint64 id = equipo(ana, "Celular", "Samsung", "A52", {}, "2024-03-05T10:00:00.000");
        // Two orders with different states, the later one without a reported problem, so that
        // order, labels and the text standing in for the null can be told apart.
        SQLiteService::database().execute(
            "INSERT INTO ordenes (cliente_id, equipo_id, estado, problema_reportado, fecha_ingreso, created_at, "
            "updated_at) VALUES (?, ?, 'recepcion', 'No carga', '2024-03-06', '2024-03-06T10:00:00.000', "
            "'2024-03-06T10:00:00.000'), (?, ?, 'en_proceso', NULL, '2024-04-01', '2024-04-01T10:00:00.000', "
            "'2024-04-01T10:00:00.000')",
            {ana, id, ana, id});
        const QString foto1 = png(m_imagenes.path(), "uno.png", QSize(64, 48), Qt::red);
        // One photo row points to a real file and the other to a path without one. Both count as
        // photos; only the tile shows the difference.
        filaFoto(id, foto1);
        SQLiteService::insertFotoEquipo({{"equipo_id", id},
                                         {"ruta_foto", QDir(m_imagenes.path()).filePath("no_existe.jpg")},
                                         {"fecha_captura", "2024-05-01T09:00:00.000"}});
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));

        QCOMPARE(page->forma(), EquipoDetallePage::Forma::Cargada);
        QCOMPARE(page->findChild<QLabel *>("pageTitle")->text(), QStringLiteral("Celular - Samsung A52"));
        QTabWidget *tabs = page->pestanas();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Detalles"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Órdenes"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Fotos"));
        QVERIFY(page->botonEditar()->isVisible());
        QCOMPARE(page->botonEditar()->toolTip(), QStringLiteral("Editar equipo"));
        QVERIFY(page->botonNuevaOrden()->isVisible());

        // Details: the customer card, only the present rows, two counts.
        QVERIFY(page->tarjetaCliente());
        QCOMPARE(page->tarjetaCliente()->findChild<QLabel *>("insigniaCliente")->text(), QStringLiteral("A"));
        // Name and surname, as every screen names a customer.
        QCOMPARE(page->tarjetaCliente()->findChild<QLabel *>("nombreCliente")->text(), QStringLiteral("Ana Pérez"));
        QCOMPARE(page->tarjetaCliente()->findChild<QLabel *>("telefonoCliente")->text(), QStringLiteral("099 111 222"));
        // The rows are found by object names made from their labels. The device has neither serial
        // number nor notes, so those labels must not exist at all rather than be empty.
        QVERIFY(page->detalles()->findChild<QLabel *>("valor_Marca"));
        QVERIFY(!page->detalles()->findChild<QLabel *>("valor_Número de Serie"));
        QVERIFY(!page->detalles()->findChild<QLabel *>("valor_Observaciones"));
        QCOMPARE(page->detalles()->findChild<QLabel *>("valor_Registrado")->text(), QStringLiteral("05/03/2024"));
        QCOMPARE(page->valorOrdenes()->text(), QStringLiteral("2"));
        QCOMPARE(page->valorFotos()->text(), QStringLiteral("2"));

        // Orders, newest first, with the state's label.
        tabs->setCurrentIndex(1);
        OrdenesEquipoListModel *ordenes = page->ordenesModelo();
        // Attached once the orders are loaded; it examines the model now and again at the reload
        // near the end of the test.
        QAbstractItemModelTester tester(ordenes, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(textosColumna(*ordenes), (QStringList{"Sin problema reportado", "No carga"}));
        QCOMPARE(textosColumna(*ordenes, OrdenesEquipoListModel::EstadoLabelRole), (QStringList{"En Proceso", "Recepción"}));
        QCOMPARE(textosColumna(*ordenes, OrdenesEquipoListModel::CreadaRole), (QStringList{"01/04/2024", "06/03/2024"}));
        QVERIFY(page->listaOrdenes()->isVisible());

        // Photos, newest capture first; a missing file becomes a broken tile.
        tabs->setCurrentIndex(2);
        FotosEquipoListModel *fotos = page->fotosModelo();
        QCOMPARE(fotos->rowCount(), 2);
        QVERIFY(page->gridFotos()->isVisible());
        QTRY_COMPARE(fotos->index(0, 0).data(FotosEquipoListModel::EstadoMiniaturaRole).toInt(),
                     int(FotosEquipoListModel::Error));
        QTRY_COMPARE(fotos->index(1, 0).data(FotosEquipoListModel::EstadoMiniaturaRole).toInt(),
                     int(FotosEquipoListModel::Lista));
        QVERIFY(page->fotosDelegado()->mostrarBoton());
        // Three tiles per row: the second tile sits right of the first, on the same row.
        const QRect r0 = rectFila(page->gridFotos(), 0);
        const QRect r1 = rectFila(page->gridFotos(), 1);
        QCOMPARE(r0.top(), r1.top());
        QCOMPARE(r0.width(), r0.height());
        // Together the two comparisons say that three tiles fit into a row and a fourth does not,
        // whatever the exact width of the window.
        QVERIFY(3 * r0.width() <= page->gridFotos()->viewport()->width());
        QVERIFY(4 * r0.width() > page->gridFotos()->viewport()->width());

        // The selected tab survives a reload.
        page->reload();
        QCOMPARE(tabs->currentIndex(), 2);
    }

    void detailOfAMissingDeviceShowsTheErrorForm()
    {
        Entorno e;
        e.admin();
        e.abrirLista();
        // No device has this id in the new database. The page still opens and tells about it
        // itself, so pushPage succeeds and the error form is what the user sees.
        auto *page = new EquipoDetallePage(999);
        QVERIFY(e.router.pushPage(page));
        QCOMPARE(page->forma(), EquipoDetallePage::Forma::Error);
        QCOMPARE(page->findChild<QLabel *>("pageTitle")->text(), QStringLiteral("Error"));
        QCOMPARE(page->etiquetaError()->text(), QStringLiteral("Equipo no encontrado"));
        QVERIFY(!page->botonEditar()->isVisible());
        QVERIFY(!page->botonNuevaOrden()->isVisible());
        // The button on the error form closes the page, which is then deleted; the guard turns
        // null when that has happened.
        QPointer<EquipoDetallePage> guard(page);
        QTest::mouseClick(page->botonVolverError(), Qt::LeftButton);
        QTRY_VERIFY(!guard);
    }

    void detailWithoutCustomerAndWithEmptyListsShowsTheEmptyStates()
    {
        Entorno e;
        e.admin();
        // The customer id belongs to nobody, so the page has to do without the customer card
        // instead of failing to load.
        const qint64 id = equipo(4242, "Otros");
        // An empty text, not null: detailShowsItsThreeTabs has null notes and expects no row,
        // while here a row with an empty value must appear.
        SQLiteService::database().update("equipos", {{"observaciones", ""}}, "id = ?", {id});
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));
        QVERIFY(!page->tarjetaCliente());
        QCOMPARE(page->findChild<QLabel *>("pageTitle")->text(), QStringLiteral("Otros"));
        // An empty observation is still a row.
        QCOMPARE(page->detalles()->findChild<QLabel *>("valor_Observaciones")->text(), QString());
        page->pestanas()->setCurrentIndex(1);
        QVERIFY(page->vacioOrdenes()->isVisible());
        page->pestanas()->setCurrentIndex(2);
        QVERIFY(page->vacioFotos()->isVisible());
    }

    void detailDeletesAPhotoWithItsFile()
    {
        Entorno e;
        e.admin();
        const qint64 id = equipo(cliente("Ana"), "Tablet", "Lenovo");
        // Adds the photo through the holder, which stores a file of its own; the path kept here is
        // that file, the one deletion has to remove.
        const QString ruta =
            e.providers.equipos().agregarFoto(png(m_imagenes.path(), "f.png", QSize(80, 60), Qt::blue), id).rutaFoto;
        QVERIFY(QFile::exists(ruta));
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));
        page->pestanas()->setCurrentIndex(2);
        QCOMPARE(page->valorFotos()->text(), QStringLiteral("1"));

        // "Cancelar" keeps it.
        {
            Respondedor no(false);
            // Clicks the delete button inside the tile; elsewhere on the tile the viewer would
            // open. The rectangle comes from the delegate, so it is the area that is really drawn.
            clic(page->gridFotos(), page->fotosDelegado()->rectBoton(rectFila(page->gridFotos(), 0)).center());
            QTRY_VERIFY(no.respondido);
            QCOMPARE(no.titulo, QStringLiteral("Eliminar foto"));
            QCOMPARE(no.mensaje, QStringLiteral("¿Estás seguro de que deseas eliminar esta foto?\n\n"
                                                "Esta acción no se puede deshacer."));
            QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 1);
        }
        Respondedor si(true);
        clic(page->gridFotos(), page->fotosDelegado()->rectBoton(rectFila(page->gridFotos(), 0)).center());
        QTRY_VERIFY(si.respondido);
        // Deleting goes on after the question has been answered, so the row count is awaited. The
        // file and the message are checked once the row is gone.
        QTRY_COMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 0);
        QVERIFY(!QFile::exists(ruta));
        QCOMPARE(ultimaBarra(page)->text(), QStringLiteral("Foto eliminada exitosamente"));
        QCOMPARE(ultimaBarra(page)->kind(), QStringLiteral("success"));
        // The page read itself again.
        QCOMPARE(page->fotosModelo()->rowCount(), 0);
        QVERIFY(page->vacioFotos()->isVisible());
        QCOMPARE(page->valorFotos()->text(), QStringLiteral("0"));
    }

    void detailPhotoDeletionNeedsTheRight()
    {
        Entorno e;
        // May create and edit but not delete, so the edit button is there and the missing delete
        // buttons come from that one right.
        e.tecnico(true, true, false);
        const qint64 id = equipo(cliente("Ana"), "Tablet");
        filaFoto(id, png(m_imagenes.path(), "g.png", QSize(20, 20), Qt::red));
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));
        QVERIFY(!page->fotosDelegado()->mostrarBoton());
        QVERIFY(page->botonEditar()->isVisible());
        // Opened by row number, without a click on the tile, because the viewer itself has to
        // leave out its button too; here the pointer to it is null.
        page->verFotoCompleta(0);
        QVERIFY(page->visor());
        QVERIFY(!page->visor()->botonEliminar());
        page->visor()->cerrar();
    }

    void detailViewerZoomsAndCloses()
    {
        Entorno e;
        e.admin();
        const qint64 id = equipo(cliente("Ana"), "Tablet");
        filaFoto(id, png(m_imagenes.path(), "v.png", QSize(400, 300), Qt::green));
        // A second photo without a file serves for the error case at the end of the test.
        filaFoto(id, QDir(m_imagenes.path()).filePath("ya_no_esta.jpg"));
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));
        page->pestanas()->setCurrentIndex(2);
        // The rows are ordered by the model, not by the order of writing, so the good photo is
        // found by its path.
        const int filaBuena = page->fotosModelo()->rutas().indexOf(QDir(m_imagenes.path()).filePath("v.png"));
        QVERIFY(filaBuena >= 0);

        // A tap on the tile (not on its button) opens the viewer over the whole window.
        const QRect tile = rectFila(page->gridFotos(), filaBuena);
        // Twenty pixels in from the lower left corner: inside the tile but away from its delete
        // button.
        clic(page->gridFotos(), tile.bottomLeft() + QPoint(20, -20));
        // The viewer deletes itself when it closes, so the guarded pointer turns null and tells
        // the test that closing is complete.
        QPointer<FotoVisor> visor = page->visor();
        QVERIFY(visor);
        QCOMPARE(visor->geometry(), e.ventana.rect());
        QTRY_VERIFY(!visor->estaCargando());
        QVERIFY(!visor->tieneError());
        QVERIFY(visor->botonEliminar());
        const QRectF ajustada = visor->rectImagen();
        // The fitted photo keeps a border of 16 pixels on each side. That border is backdrop,
        // which the click at x = 4 further down relies on.
        QVERIFY(QRectF(visor->rect()).adjusted(16, 16, -16, -16).contains(ajustada));

        // Zoom between half and four times.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(visor, Qt::Key_Plus);
        // Twenty key presses are more than the range needs, so the zoom must stop at its limit and
        // stay there; the same holds for the way down.
        QCOMPARE(visor->zoom(), FotoVisor::kZoomMaximo);
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(visor, Qt::Key_Minus);
        QCOMPARE(visor->zoom(), FotoVisor::kZoomMinimo);
        QTest::keyClick(visor, Qt::Key_0);
        QCOMPARE(visor->zoom(), 1.0);

        // A click on the photo keeps it open; one on the backdrop closes it.
        QTest::mouseClick(visor, Qt::LeftButton, {}, visor->rectImagen().center().toPoint());
        // The pointer is tested first because a viewer that had closed would already be null.
        QVERIFY(visor && visor->isVisible());
        QTest::mouseClick(visor, Qt::LeftButton, {}, QPoint(4, visor->height() / 2));
        QTRY_VERIFY(!visor);

        // A file that cannot be shown gives the error box; the close button closes.
        page->verFotoCompleta(1 - filaBuena);
        // With two photos, 1 - filaBuena is the other row, the one without a file. The pointer is
        // filled again since the first viewer is gone.
        visor = page->visor();
        QTRY_VERIFY(visor->tieneError());
        QTest::mouseClick(visor->botonCerrar(), Qt::LeftButton);
        QTRY_VERIFY(!visor);
        QCOMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 2);
    }

    void detailViewerDeleteButtonClosesItAndAsks()
    {
        Entorno e;
        e.admin();
        const qint64 id = equipo(cliente("Ana"), "Tablet");
        filaFoto(id, png(m_imagenes.path(), "d.png", QSize(40, 40), Qt::green));
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));
        page->verFotoCompleta(0);
        QPointer<FotoVisor> visor = page->visor();
        // Ready before the click, as the viewer closes and the question follows from the same
        // action.
        Respondedor si(true);
        QTest::mouseClick(visor->botonEliminar(), Qt::LeftButton);
        QTRY_VERIFY(!visor);
        QTRY_VERIFY(si.respondido);
        QCOMPARE(si.titulo, QStringLiteral("Eliminar foto"));
        QTRY_COMPARE(contar("SELECT COUNT(*) FROM fotos_equipos"), 0);
        // The file lay outside the photo folder: it is left alone.
        QVERIFY(QFile::exists(QDir(m_imagenes.path()).filePath("d.png")));
    }

    void detailOpensCustomerAndOrdersThroughTheRouter()
    {
        Entorno e;
        e.admin();
        const qint64 ana = cliente("Ana");
        const qint64 id = equipo(ana, "Tablet");
        const qint64 ordenId = orden(ana, id);
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));

        // The button is found by its object name inside the customer card. The way back returns to
        // the same page object, which is why the tests that follow can go on using the pointer.
        QTest::mouseClick(page->tarjetaCliente()->findChild<QToolButton *>("botonVerCliente"), Qt::LeftButton);
        QCOMPARE(e.router.location(), QStringLiteral("/clientes/%1").arg(ana));
        QVERIFY(e.router.pop());
        QCOMPARE(e.router.currentPage(), page);

        page->pestanas()->setCurrentIndex(1);
        clicFila(page->listaOrdenes(), 0);
        QCOMPARE(e.router.location(), QStringLiteral("/ordenes/%1").arg(ordenId));
        QVERIFY(e.router.pop());

        // "Nueva Orden" opens the new-order page; the device page reads itself again afterwards.
        QTest::mouseClick(page->botonNuevaOrden(), Qt::LeftButton);
        QCOMPARE(e.router.location(), QStringLiteral("/ordenes/nueva"));
        // Writes the order behind the open new-order page, as if the user had saved one there; the
        // device page can learn of it only by reading again on return.
        orden(ana, id);
        QVERIFY(e.router.pop());
        QTRY_COMPARE(page->ordenesModelo()->rowCount(), 2);
        QCOMPARE(page->valorOrdenes()->text(), QStringLiteral("2"));
    }

    void detailOffersNoOrdersToWhoMayNotOpenThem()
    {
        Entorno e;
        // A technician who may view and nothing else: none of the three rights is given, and the
        // orders are out of reach as well.
        e.tecnico(false, false, false);
        const qint64 ana = cliente("Ana");
        const qint64 id = equipo(ana, "Tablet");
        orden(ana, id);
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));
        QVERIFY(!page->botonNuevaOrden()->isVisible());
        QVERIFY(!page->botonEditar()->isVisible());
        // The delegate is told that its cards cannot be opened, and the click further down
        // confirms it: the router stays on the device page.
        QVERIFY(!qobject_cast<OrdenCardDelegate *>(page->listaOrdenes()->itemDelegate())->abrible());
        page->pestanas()->setCurrentIndex(1);
        clicFila(page->listaOrdenes(), 0);
        QCOMPARE(e.router.currentPage(), page);
    }

    void detailReloadsAfterAnEdit()
    {
        Entorno e;
        e.admin();
        const qint64 id = equipo(cliente("Ana"), "Tablet", "Lenovo");
        e.abrirLista();
        auto *page = new EquipoDetallePage(id);
        QVERIFY(e.router.pushPage(page));
        // Goes through the page's own edit button, not through a form built by the test, so the
        // link between the editor's result and the reload is part of what is tested.
        QTest::mouseClick(page->botonEditar(), Qt::LeftButton);
        auto *editor = e.paginaActual<EquipoNuevoPage>();
        QVERIFY(editor);
        editor->campoModelo()->lineEdit()->setText("M10");
        QTest::mouseClick(editor->botonGuardar(), Qt::LeftButton);
        // The title is built from type, brand and model, so the new model in it shows that the
        // device was read again and not just the tabs.
        QTRY_COMPARE(page->findChild<QLabel *>("pageTitle")->text(), QStringLiteral("Tablet - Lenovo M10"));
        QCOMPARE(e.router.currentPage(), page);
    }

    // --- Order cards ---

    void orderCardStates_data()
    {
        // One row for each state with its label, colour and icon, and one for a state without an
        // entry of its own.
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("icono");
        QTest::newRow("recepcion") << "recepcion"
                                   << "Recepción" << QColor(0x0D, 0x94, 0x88) << "inbox";
        QTest::newRow("en_proceso") << "en_proceso"
                                    << "En Proceso" << QColor(0xF5, 0x9E, 0x0B) << "build";
        QTest::newRow("listo") << "listo"
                               << "Listo" << QColor(0x10, 0xB9, 0x81) << "check_circle_outline";
        QTest::newRow("entregado") << "entregado"
                                   << "Entregado" << QColor(0x6B, 0x72, 0x80) << "done_all";
        QTest::newRow("suspendido") << "suspendido"
                                    << "Suspendido" << QColor(0xEF, 0x44, 0x44) << "pause_circle_outline";
        // An unknown state shows its raw text as the label, in grey and with a general icon, so
        // such an order still gets a readable card.
        QTest::newRow("otro") << "esperando_pieza"
                              << "esperando_pieza" << QColor(0x9E, 0x9E, 0x9E) << "label_outline";
    }

    void orderCardStates()
    {
        QFETCH(QString, estado);
        QFETCH(QString, label);
        QFETCH(QColor, color);
        QFETCH(QString, icono);
        // The three functions are static and depend on the text alone, so this test needs neither
        // a database nor an Entorno.
        QCOMPARE(OrdenesEquipoListModel::estadoLabel(estado), label);
        QCOMPARE(OrdenesEquipoListModel::estadoColor(estado), color);
        QCOMPARE(OrdenesEquipoListModel::estadoIcono(estado), icono);
    }
};

// Starts the tests with a full QApplication, which the widgets, popups and key events here
// require; the model tests get along without one.
QTEST_MAIN(TstEquiposPages)
#include "tst_equipos_pages.moc"
