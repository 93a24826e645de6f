// The customer pages on a real database, driven as a user drives them: the list with its search,
// counter, empty views, export and reloads; the new-customer page; the detail page with its card,
// its orders, the edit dialog and the delete (refused with orders, cascading without); and what
// each needs of the signed-in user's rights.
#include "clientes_fixture.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/clientes/models/ordenes_cliente_model.h"
#include "modules/clientes/pages/cliente_detalle_page.h"
#include "modules/clientes/pages/cliente_nueva_page.h"
#include "modules/clientes/pages/clientes_page.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "modules/clientes/widgets/cliente_form_dialog.h"
#include "modules/clientes/widgets/icon_text_field.h"
#include "core/utils/app_error.h"
#include "core/utils/text_fold.h"
#include "core/records/estado_orden.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/icon_button.h"
#include "support/confirmacion_prueba.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

using namespace clientes;

namespace {

// Replaces the text through key events rather than setText, because QLineEdit emits textEdited
// only for user edits. Select all followed by Delete also copes with an empty field, where there
// is nothing to remove.
void escribir(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    teclear(edit, texto);
}

// Picks the inner editor by what the field holds: a null lineEdit() means the multi-line editor is
// in use, and that one is then taken as present. Both paths replace the whole content with typed
// keys.
void escribir(IconTextField *campo, const QString &texto)
{
    if (QLineEdit *line = campo->field()->lineEdit()) {
        escribir(line, texto);
        return;
    }
    QPlainTextEdit *plain = campo->field()->plainTextEdit();
    plain->setFocus();
    plain->selectAll();
    QTest::keyClick(plain, Qt::Key_Delete);
    teclear(plain, texto);
}

// Receives the folder the "Abrir carpeta" action hands to the desktop.
class Escritorio : public QObject {
    Q_OBJECT
public:
    // Addresses in the order they arrived, so a test can check both how many were opened and
    // which.
    QList<QUrl> abiertas;
public Q_SLOTS:
    // Called by its name through the meta-object once registered with
    // QDesktopServices::setUrlHandler, so renaming it means changing the string given there.
    void abrir(const QUrl &url) { abiertas << url; }
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its _data slot by name; the
// helpers stand above that section so that they are not run as tests. The tests on pages build a
// Fixture of their own, so row ids start again at 1 and no test relies on what another left
// behind.
class TstClientesPages : public QObject {
    Q_OBJECT

    ClientesPage *abrirLista(Fixture &f)
    {
        // Goes to the list and waits until the window is exposed, since mouse clicks, visibility
        // and row geometry need a shown window. The result is null if the window does not appear
        // in time or if the router landed on another kind of page, so callers check it before use.
        f.router.go(QStringLiteral("/clientes"));
        auto *page = f.pagina<ClientesPage>();
        if (!QTest::qWaitForWindowExposed(&f.stack))
            return nullptr;
        return page;
    }

    // Unlike abrirLista this does not wait for the window; a test that clicks inside the page by
    // position has to wait for exposure itself.
    ClienteDetallePage *abrirDetalle(Fixture &f, qint64 id)
    {
        f.router.go(QStringLiteral("/clientes/%1").arg(id));
        return f.pagina<ClienteDetallePage>();
    }

    // Seeds the four customers of the search table.
    static void sembrarBusqueda()
    {
        // Chosen so that the rows differ in what they hold: Ana alone has a surname, the two
        // phones use different separators, Carla has only an e-mail with capitals, and Daniel has
        // nothing but a name. In a fresh database they get ids 1 to 4, and their alphabetical
        // order is the order of insertion.
        cliente(QStringLiteral("Ana Pérez"), {{"apellido", "Zeta"}, {"telefono", "099 123 456"}, {"email", "ana@correo.com"}});
        cliente(QStringLiteral("BRUNO díaz"), {{"telefono", "098-555-000"}});
        cliente(QStringLiteral("Carla"), {{"email", "carla@MAIL.uy"}});
        cliente(QStringLiteral("Daniel"));
    }

private Q_SLOTS:
    // Test mode points QStandardPaths at separate test locations, so the run does not read or
    // write the user's own application folders. It has to be set before any test asks for a path.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // --- List ---

    void listaVaciaMuestraElPrimerCliente()
    {
        // With no customers the page shows its empty view, which is recognised as the parent of
        // the title label, and the counter reads a plain 0.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ClientesPage *page = abrirLista(f);
        QVERIFY(page);
        // Checked straight after opening, with no retry: the load is expected to be over by the
        // time the page is shown.
        QVERIFY(!page->isLoading());
        QCOMPARE(page->counterBadge()->text(), QStringLiteral("0"));
        QCOMPARE(page->body()->currentWidget(), page->emptyTitle()->parentWidget());
        QCOMPARE(page->emptyTitle()->text(), QStringLiteral("Aún no tienes clientes registrados"));
        QCOMPARE(page->searchField()->accessibleName(), QStringLiteral("Buscar clientes..."));
        // "Crear mi primer cliente" is a real button: it opens the new-customer page.
        QVERIFY(page->emptyButton()->isVisible());
        QCOMPARE(page->emptyButton()->text(), QStringLiteral("Crear mi primer cliente"));
        // A mouse event instead of click(), so the button has to be reachable in the shown window
        // as it would be for a user.
        QTest::mouseClick(page->emptyButton(), Qt::LeftButton);
        QVERIFY(f.pagina<ClienteNuevaPage>());
        QCOMPARE(f.router.location(), QStringLiteral("/clientes/nuevo"));
    }

    void listaVaciaSinDerechoDeCrearNoOfreceElBoton()
    {
        // The wording is the same as for an administrator; what depends on the right to create is
        // whether the button under it is offered.
        Fixture f;
        QVERIFY(f.entrarComoTecnico({.ver = true, .crear = false, .editar = false, .eliminar = false}));
        ClientesPage *page = abrirLista(f);
        QVERIFY(page);
        QCOMPARE(page->emptyTitle()->text(), QStringLiteral("Aún no tienes clientes registrados"));
        QVERIFY(!page->emptyButton()->isVisible());
    }

    void busqueda_data()
    {
        // The columns are the typed text, the names expected in row order, and the counter. The
        // counter reads "shown de total" while the search hides rows and the bare total when it
        // hides none: "ana" leaves one row of four and gives "1 de 4", while "a" matches all four
        // and gives "4".
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QString>("contador");
        // Blanks around the text are dropped and case is ignored, so this finds "BRUNO".
        QTest::newRow("mayúsculas y blancos alrededor") << "  BRU " << QStringList{"BRUNO díaz"} << "1 de 4";
        QTest::newRow("nombre en minúsculas") << "ana" << QStringList{"Ana Pérez Zeta"} << "1 de 4";
        // Matched as a plain substring of the stored phone, dash included: "098-555-000" contains
        // "555-0".
        QTest::newRow("teléfono con separadores como se guardó") << "555-0" << QStringList{"BRUNO díaz"} << "1 de 4";
        // The inner blank is part of what is searched: "099 123 456" contains "123 4". Only the
        // blanks at the ends are trimmed.
        QTest::newRow("cifras con blanco interior") << "123 4" << QStringList{"Ana Pérez Zeta"} << "1 de 4";
        QTest::newRow("e-mail sin importar mayúsculas") << "mail.UY" << QStringList{"Carla"} << "1 de 4";
        QTest::newRow("varias coincidencias en orden")
            << "a" << QStringList{"Ana Pérez Zeta", "BRUNO díaz", "Carla", "Daniel"} << "4";
        // The list shows "Ana Pérez Zeta", yet the surname comes from its own column, which the
        // search leaves out. A visible word can therefore find nothing.
        QTest::newRow("el apellido no se busca") << "zeta" << QStringList{} << "0 de 4";
        QTest::newRow("sin coincidencias") << "xyz" << QStringList{} << "0 de 4";
    }
    void busqueda()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, nombres);
        QFETCH(QString, contador);
        // One pass per data row: seed four customers, check the unfiltered counter, type the text,
        // compare rows and counter, then clear the field and check that all four are back.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        sembrarBusqueda();
        ClientesPage *page = abrirLista(f);
        QCOMPARE(page->counterBadge()->text(), QStringLiteral("4"));

        escribir(page->searchField(), texto);
        // Compared right after the last key with no waiting, so the filter has to act on the
        // keystroke itself; adding a delay to the search would break this check.
        QCOMPARE(textosColumna(*page->model()), nombres);
        QCOMPARE(page->counterBadge()->text(), contador);
        // An empty result reuses the empty view of a list without customers, with other texts.
        // Checking the title is what tells the two cases apart.
        if (nombres.isEmpty()) {
            QCOMPARE(page->body()->currentWidget(), page->emptyTitle()->parentWidget());
            QCOMPARE(page->emptyTitle()->text(), QStringLiteral("No se encontraron clientes"));
            QCOMPARE(page->emptySubtitle()->text(), QStringLiteral("Intenta con un término diferente"));
        } else {
            QCOMPARE(page->body()->currentWidget(), page->listView());
        }

        // The × of the field empties it and shows every row again.
        QVERIFY(page->clearSearchAction()->isVisible());
        page->clearSearchAction()->trigger();
        QCOMPARE(page->searchField()->text(), QString());
        // The clear action is offered only while there is text, so it has to disappear once it has
        // done its work.
        QVERIFY(!page->clearSearchAction()->isVisible());
        QCOMPARE(textosColumna(*page->model()).size(), 4);
        QCOMPARE(page->counterBadge()->text(), QStringLiteral("4"));
    }

    void filasPintadasConSuTextoAccesible()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        sembrarBusqueda();
        ClientesPage *page = abrirLista(f);
        QListView *view = page->listView();
        // Row 2 is Carla, the third name in alphabetical order. The accessible text joins the name
        // with the contact data that exists: she has no phone, so the e-mail follows the name
        // directly, and Daniel's text is just his name with no trailing comma.
        QCOMPARE(view->model()->index(2, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Carla, carla@MAIL.uy"));
        QCOMPARE(view->model()->index(3, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Daniel"));
        // Every row has the card's height, whatever it holds.
        QCOMPARE(view->visualRect(view->model()->index(0, 0)).height(),
                 view->visualRect(view->model()->index(3, 0)).height());
        // Grabbing the view makes the rows paint themselves, so the painting code is run over full
        // and nearly empty customers. Nothing is said about how the pixels look.
        QVERIFY(!view->grab().isNull());
    }

    void cargaFallidaConservaLasFilas()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        sembrarBusqueda();
        ClientesPage *page = abrirLista(f);
        // Closed after the page has loaded, so the refresh below fails while there are still rows
        // on screen to lose.
        TestWorkspace::closeDatabase();
        page->refreshButton()->click();
        QCOMPARE(textosBarras(page).last(), QStringLiteral("Error al cargar clientes: ") + kSinBd);
        QCOMPARE(ultimaBarra(page)->kind(), MessageBar::kindName(MessageBar::Kind::Error));
        // A failed load must leave rows, counter and current view as they were; the error bar is
        // the only thing that changes.
        QCOMPARE(textosColumna(*page->model()).size(), 4);
        QCOMPARE(page->counterBadge()->text(), QStringLiteral("4"));
        QCOMPARE(page->body()->currentWidget(), page->listView());
        // Opens the database again, so the test ends with it in the state in which it was found.
        SQLiteService::initDB();
    }

    // What the list shows after each kind of write, on a return to the page or on "Actualizar",
    // is what a fresh read gives; with no write in between, a return reads nothing.
    void listaIgualAUnaLecturaNueva_data()
    {
        // The first column is a key compared with the strings in the test body, so a misspelt one
        // would write nothing. The second chooses how the list is brought up to date: by the
        // refresh button, or by leaving the page and returning. Writes from another connection are
        // tried only with the button.
        QTest::addColumn<QString>("escritura");
        QTest::addColumn<bool>("conActualizar");
        QTest::newRow("nothing written, return") << "nada" << false;
        // Even an explicit refresh is expected to read nothing when no write has taken place since
        // the last load.
        QTest::newRow("nothing written, refresh") << "nada" << true;
        QTest::newRow("created by the holder") << "crear" << false;
        QTest::newRow("renamed by the holder") << "renombrar" << false;
        QTest::newRow("deleted by the holder") << "eliminar" << false;
        QTest::newRow("written by the service") << "servicio" << false;
        QTest::newRow("another connection inserts") << "otra insertar" << true;
        QTest::newRow("another connection renames") << "otra renombrar" << true;
        QTest::newRow("another connection deletes") << "otra eliminar" << true;
    }

    void listaIgualAUnaLecturaNueva()
    {
        QFETCH(QString, escritura);
        QFETCH(bool, conActualizar);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        sembrarBusqueda();
        // The first customer seeded in a fresh database. The SQL for the other connection below
        // names the same id literally.
        const qint64 ana = 1;
        ClientesPage *page = abrirLista(f);
        QVERIFY(page);
        QCOMPARE(page->model()->totalClientes(), 4);

        // The fixture's own holder, so these writes go through the application's state, while the
        // "servicio" case goes round it straight to the service.
        ClienteProvider &holder = f.providers.clientes();
        if (escritura == "crear")
            QVERIFY(holder.crearCliente({{"nombre", "Ñoño"}, {"telefono", "091"}}) > 0);
        else if (escritura == "renombrar")
            holder.actualizarCliente(ana, {{"nombre", "Zulema"}, {"email", "z@correo.uy"}});
        else if (escritura == "eliminar")
            holder.eliminarCliente(ana);
        else if (escritura == "servicio")
            cliente(QStringLiteral("Beatriz"), {{"telefono", "092"}});
        else if (escritura == "otra insertar")
            QVERIFY(escribirDesdeOtraConexion("INSERT INTO clientes (nombre, apellido, telefono) VALUES ('Abel', '', '093')"));
        else if (escritura == "otra renombrar")
            QVERIFY(escribirDesdeOtraConexion("UPDATE clientes SET nombre = 'Zoilo', telefono = '094' WHERE id = 1"));
        else if (escritura == "otra eliminar")
            QVERIFY(escribirDesdeOtraConexion("DELETE FROM clientes WHERE id = 1"));

        // Created after the write and before the list is brought up to date, so reads made by the
        // write itself are not counted as reads of the page.
        LecturasDeTabla lecturas("clientes");
        if (conActualizar) {
            page->refreshButton()->click();
        } else {
            // Leaving for another route and coming back is what makes the list decide whether its
            // rows are still current.
            f.router.go(QStringLiteral("/clientes/nuevo"));
            // The pointer is taken again, because the page found after the return need not be the
            // object used before.
            page = abrirLista(f);
            QVERIFY(page);
        }
        // A load is a count and the rows; nothing at all when the rows kept are still current.
        QCOMPARE(lecturas.lecturas() > 0, escritura != "nada");

        QStringList nombres;
        QList<qint64> ids;
        // The reference read comes after the check on the counter, because it reads the same table
        // and would be counted too.
        const QList<Cliente> lista = SQLiteService::getClientes();
        for (const Cliente &c : lista) {
            nombres << c.nombreCompleto();
            ids << c.id.value_or(0);
        }
        QCOMPARE(textosColumna(*page->model()), nombres);
        // Ids are compared as well as names, since two rows could show the same name and still
        // open different customers.
        QList<qint64> idsMostrados;
        for (int i = 0; i < page->model()->rowCount(); ++i)
            idsMostrados << *page->model()->idEnFila(i);
        QCOMPARE(idsMostrados, ids);
        QCOMPARE(page->counterBadge()->text(), QString::number(nombres.size()));
        // The search runs over the rows shown.
        escribir(page->searchField(), QStringLiteral("09"));
        // None of the names or e-mails used here contains "09", so whatever the search leaves must
        // have matched by phone. A row without a phone would mean that the search ran over other
        // data than the rows shown.
        for (int i = 0; i < page->model()->rowCount(); ++i)
            QVERIFY(!page->model()->index(i).data(ClienteListModel::TelefonoRole).toString().isEmpty());
    }

    void exportarSinClientes()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ClientesPage *page = abrirLista(f);
        // Only a path at this point: the folder is not created here, so its absence at the end
        // shows that an export with nothing to write leaves no trace on disk.
        const QString carpeta = f.ws.filePath(QStringLiteral("exportados"));
        page->setCarpetaExportacion(carpeta);
        page->exportAction()->trigger();
        QCOMPARE(textosBarras(page).last(), QStringLiteral("No hay clientes para exportar"));
        QVERIFY(!QDir(carpeta).exists());
    }

    // "Opciones" by the keyboard opens its menu on its first entry, "Exportar clientes", so that
    // the arrows and a screen reader start there.
    void menuDeOpcionesAbreEnSuPrimeraEntrada()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ClientesPage *page = abrirLista(f);
        QApplication::setActiveWindow(&f.stack);
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        // Reached through ownership: the action's parent is the menu and the menu's parent is the
        // button. Giving either another parent would make these casts fail.
        auto *menu = qobject_cast<QMenu *>(page->exportAction()->parent());
        QVERIFY(menu);
        auto *opciones = qobject_cast<QToolButton *>(menu->parentWidget());
        QVERIFY(opciones);
        QCOMPARE(opciones->toolTip(), QStringLiteral("Opciones"));
        // Tab as the reason marks the focus as coming from the keyboard, which is the case under
        // test.
        opciones->setFocus(Qt::TabFocusReason);
        // The menu waits in a loop of its own while it is open.
        QAction *activa = nullptr;
        bool abierto = false;
        // Armed before the key press, because the press may not return until the menu has closed;
        // the timer fires inside the menu's own loop. The active entry is read before close(),
        // since closing may clear it, and close() is what lets the test go on.
        QTimer::singleShot(50, menu, [&] {
            abierto = menu->isVisible();
            activa = menu->activeAction();
            menu->close();
        });
        QTest::keyClick(opciones, Qt::Key_Space);
        // Confirms that the timer found the menu open. Without this, a menu that did not open
        // would be told apart only by the null entry.
        QTRY_VERIFY(abierto);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(activa, page->exportAction());
    }

    void exportarYAbrirLaCarpeta()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        // One customer with a name and a phone only, so the exported row has empty columns both
        // between values and at the end.
        cliente(QStringLiteral("Ana"), {{"telefono", "099 1"}});
        ClientesPage *page = abrirLista(f);
        const QString carpeta = f.ws.filePath(QStringLiteral("exportados"));
        page->setCarpetaExportacion(carpeta);
        page->exportAction()->trigger();

        // Found by pattern because part of the file name varies. Exactly one match also shows that
        // one trigger wrote one file.
        const QStringList archivos = QDir(carpeta).entryList({QStringLiteral("clientes_export_*.csv")}, QDir::Files);
        QCOMPARE(archivos.size(), 1);
        const QString ruta = QDir(carpeta).filePath(archivos.first());
        QFile file(ruta);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte: six columns, CRLF between header and row, and no line end after
        // the last row. "Ana,,099 1,,," has five commas for six values, with surname, e-mail,
        // address and notes empty.
        QCOMPARE(file.readAll(), QByteArray("nombre,apellido,telefono,email,direccion,notas\r\nAna,,099 1,,,"));

        MessageBarItem *bar = ultimaBarra(page);
        QCOMPARE(bar->text(), QStringLiteral("Clientes exportados: ") + ruta);
        // It stays until closed or acted upon.
        QVERIFY(bar->closeButton());
        QCOMPARE(bar->actionButton()->text(), QStringLiteral("Abrir carpeta"));

        Escritorio escritorio;
        // Takes over file addresses for the whole process, so the button opens no real file
        // manager. It is removed right after the click, because the receiver is a local object and
        // later tests must not reach it.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &escritorio, "abrir");
        bar->actionButton()->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // The action opens the folder that holds the file, not the file itself, and does so once.
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(ruta).absolutePath())});
    }

    void exportacionFallida()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        cliente(QStringLiteral("Ana"));
        ClientesPage *page = abrirLista(f);
        // A file where the folder should be: the folder cannot be made.
        const QString ocupado = f.ws.filePath(QStringLiteral("ocupado"));
        // Opening for writing creates the file on disk, and closing it leaves an empty one whose
        // name then blocks a folder of the same name.
        QFile archivo(ocupado);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        // The export has to make "sub" below a plain file, which the file system refuses. The
        // message names only that last folder, not the whole path.
        page->setCarpetaExportacion(ocupado + QStringLiteral("/sub"));
        page->exportAction()->trigger();
        // It says that saving failed and why.
        QCOMPARE(textosBarras(page).last(),
                 QStringLiteral("No se pudo guardar el archivo: no se pudo crear la carpeta «sub»"));
        QCOMPARE(ultimaBarra(page)->kind(), QStringLiteral("error"));
    }

    void derechos_data()
    {
        // The last three columns are both the rights given and the visibility expected. With an
        // administrator no rights are given, so there they are expectations only, all true.
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("crear");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("eliminar");
        QTest::newRow("administrador") << true << true << true << true;
        QTest::newRow("solo ver") << false << false << false << false;
        QTest::newRow("crear") << false << true << false << false;
        QTest::newRow("editar") << false << false << true << false;
        QTest::newRow("eliminar") << false << false << false << true;
    }
    void derechos()
    {
        QFETCH(bool, admin);
        QFETCH(bool, crear);
        QFETCH(bool, editar);
        QFETCH(bool, eliminar);
        Fixture f;
        if (admin)
            QVERIFY(f.entrarComoAdmin());
        else
            QVERIFY(f.entrarComoTecnico({.ver = true, .crear = crear, .editar = editar, .eliminar = eliminar}));
        // Inserted through the service and not through a page, so even the user who may only see
        // has a customer to open.
        const qint64 id = cliente(QStringLiteral("Ana"));
        ClientesPage *page = abrirLista(f);
        QVERIFY(page);
        // Creating and importing depend on the same right, since both add customers; exporting
        // needs no more than the right to see.
        QCOMPARE(page->newButton()->isVisible(), crear);
        QCOMPARE(page->importAction()->isVisible(), crear);
        QVERIFY(page->exportAction()->isVisible());

        ClienteDetallePage *detalle = abrirDetalle(f, id);
        QVERIFY(detalle);
        // Edit and delete are independent of each other: one data row grants only the first and
        // another only the second, so a mix-up between them shows.
        QCOMPARE(detalle->editButton()->isVisible(), editar);
        QCOMPARE(detalle->deleteButton()->isVisible(), eliminar);
    }

    // --- New customer ---

    void crearDesdeLaPaginaNueva()
    {
        // Follows a customer from the form to the stored row: blanks are typed around the values,
        // the fiscal section is opened, filled and closed, and after saving both the list and the
        // columns are checked.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ClientesPage *lista = abrirLista(f);
        lista->newButton()->click();
        auto *page = f.pagina<ClienteNuevaPage>();
        QVERIFY(page);
        QCOMPARE(f.router.location(), QStringLiteral("/clientes/nuevo"));
        QCOMPARE(page->telefono()->field()->label(), QStringLiteral("Teléfono / WhatsApp"));
        QVERIFY(!page->isFiscalOpen());
        QVERIFY(!page->fiscalBody()->isVisible());

        // Trimming takes the blanks at the ends only; the one between the two words has to survive
        // into the stored name.
        escribir(page->nombre(), QStringLiteral("  Laura Gómez  "));
        escribir(page->telefono(), QStringLiteral(" 099 111 222 "));
        escribir(page->direccion(), QStringLiteral(" Calle 1 "));
        escribir(page->notas(), QStringLiteral(" Prefiere llamadas "));
        page->fiscalHeader()->click();
        QVERIFY(page->fiscalBody()->isVisible());
        // Only blanks in a fiscal field, which must end as NULL in the row rather than as empty
        // text.
        escribir(page->rutRuc(), QStringLiteral("   "));
        escribir(page->razonSocial(), QStringLiteral(" Gómez SRL "));
        // Nothing is chosen at first, and the placeholder says so; a customer saved without
        // touching the box must not receive a type by accident.
        QCOMPARE(page->tipoContribuyente()->currentIndex(), -1);
        QCOMPARE(page->tipoContribuyente()->placeholderText(), QStringLiteral("Seleccionar tipo"));
        // Index 1 is "Persona Jurídica", as the stored row shows below.
        page->tipoContribuyente()->setCurrentIndex(1);
        // Closed again: what it holds is saved all the same.
        page->fiscalHeader()->click();
        QVERIFY(!page->fiscalBody()->isVisible());

        page->saveButton()->click();
        // Looked up from the stack and not from the form, because saving leaves the form page.
        QCOMPARE(textosBarras(&f.stack).last(), QStringLiteral("Cliente creado exitosamente"));
        QCOMPARE(ultimaBarra(&f.stack)->kind(), QStringLiteral("success"));
        QCOMPARE(ultimaBarra(&f.stack)->color(), QColor(0x10, 0xB9, 0x81));
        // Retried, since the return to the list may complete only once the event loop runs. The
        // same page object is expected back, not a new one.
        QTRY_COMPARE(f.pagina<ClientesPage>(), lista);
        QTRY_COMPARE(textosColumna(*lista->model()), QStringList{"Laura Gómez"});

        const RowList filas = db().rawQuery(QStringLiteral("SELECT * FROM clientes"));
        QCOMPARE(filas.size(), 1);
        const QVariantMap c = filas.first();
        QCOMPARE(c.value("nombre"), QVariant(QStringLiteral("Laura Gómez")));
        QCOMPARE(c.value("apellido"), QVariant(QStringLiteral("")));
        QCOMPARE(c.value("telefono"), QVariant(QStringLiteral("099 111 222")));
        // Blank contact fields are empty text, blank fiscal fields NULL.
        QCOMPARE(c.value("email").typeId(), QMetaType::QString);
        QCOMPARE(c.value("email").toString(), QString());
        QCOMPARE(c.value("direccion"), QVariant(QStringLiteral("Calle 1")));
        QCOMPARE(c.value("notas"), QVariant(QStringLiteral("Prefiere llamadas")));
        QVERIFY(c.value("rut_ruc").isNull());
        QCOMPARE(c.value("tipo_contribuyente"), QVariant(QStringLiteral("Persona Jurídica")));
        QCOMPARE(c.value("razon_social"), QVariant(QStringLiteral("Gómez SRL")));
        QVERIFY(c.value("giro_comercial").isNull());
        // A new row gets one and the same time in both columns, so equality here means that it has
        // not been modified since it was created.
        QCOMPARE(c.value("fecha_creacion"), c.value("ultima_modificacion"));
    }

    // A name pasted far longer than a name can be is cut at the field to the one bound the
    // import has too, and the field says so; what "Nuevo Cliente" saved exports and imports back
    // without an error.
    void nombreAlLimiteVuelveAEntrarPorLaImportacion()
    {
        // Goes the whole way round: an oversized name is cut in the field, saved, exported to CSV,
        // analysed and imported again. If the form allowed more than the import accepts, the last
        // step would report an error for the application's own data.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ClientesPage *lista = abrirLista(f);
        lista->newButton()->click();
        auto *page = f.pagina<ClienteNuevaPage>();
        QVERIFY(page);
        QString pegado;
        // The piece is 12 characters long, so the loop stops at 417 repeats, 5004 characters.
        while (pegado.size() < 5000)
            pegado += QStringLiteral("Ñandú Pérez ");
        TextField *nombre = page->nombre()->field();
        nombre->lineEdit()->setFocus();
        nombre->lineEdit()->insert(pegado); // as a paste does
        // Cut from the end to the first 200 characters: 16 whole pieces make 192, and the
        // remaining 8 are "Ñandú Pé". The cut does not end on a blank, so trimming on save takes
        // nothing more away.
        QCOMPARE(nombre->text(), pegado.left(200));
        QVERIFY(nombre->counterLabel()->isVisible());
        QCOMPARE(nombre->counterLabel()->text(), QStringLiteral("200/200"));
        // A short text shows no count.
        QVERIFY(!page->telefono()->field()->counterLabel()->isVisible());
        page->telefono()->field()->lineEdit()->insert(QString(80, QLatin1Char('9')));
        // Each field has its own bound: 80 digits typed into the phone leave 50.
        QCOMPARE(page->telefono()->text().size(), 50);
        QCOMPARE(page->telefono()->field()->counterLabel()->text(), QStringLiteral("50/50"));
        page->saveButton()->click();
        QTRY_COMPARE(f.pagina<ClientesPage>(), lista);
        const QString guardado = db().rawQuery(QStringLiteral("SELECT nombre FROM clientes")).value(0).value("nombre").toString();
        QCOMPARE(guardado, pegado.left(200).trimmed());

        const QString exportado = ImportExportClientesService::exportarClientesCSV(f.ws.filePath("salida"), 1);
        const std::optional<FileAnalysisResult> analisis = ImportExportClientesService::analizarConMotivo(exportado);
        QVERIFY(analisis);
        // The mapping suggested by the analysis is used unchanged, so the exported header must be
        // recognised by the import without any help from a user.
        const ResultadoImportacion r = ImportExportClientesService::importarConMapeo(analisis->suggestedMapping, exportado);
        QVERIFY2(r.errores == 0, qPrintable(r.detalleErrores.join('\n')));
        // One update and no new row: the import recognises the customer it came from instead of
        // adding a second one.
        QCOMPARE(r.actualizados, 1);
        QCOMPARE(db().rawQuery(QStringLiteral("SELECT nombre FROM clientes")).value(0).value("nombre").toString(), guardado);

        // Any other way in is held to the same bound, with the import's sentence.
        QVariantMap largo{{"nombre", QString(201, QLatin1Char('a'))}};
        // Becomes true only for the expected sentence, so the test fails when nothing is thrown
        // and also when the error is a different one. One character above the limit, 201, is
        // enough to cause it.
        bool rechazado = false;
        try {
            SQLiteService::insertCliente(largo);
        } catch (const AppError &e) {
            rechazado = e.message() == QStringLiteral("El campo nombre tiene 201 caracteres; el máximo es 200");
        }
        QVERIFY(rechazado);
        // The refused insert must leave no row behind; the one counted is the customer saved from
        // the form.
        QCOMPARE(db().rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM clientes")).value(0).value("n").toInt(), 1);
    }

    void soloNombreDejaLoDemasVacioONulo()
    {
        // Tells the two kinds of emptiness apart: contact columns hold empty text, fiscal columns
        // NULL. Queries that test for either one depend on the form keeping to this.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        f.router.go(QStringLiteral("/clientes/nuevo"));
        auto *page = f.pagina<ClienteNuevaPage>();
        escribir(page->nombre(), QStringLiteral("Solo"));
        page->saveButton()->click();
        const QVariantMap c = db().rawQuery(QStringLiteral("SELECT * FROM clientes")).first();
        for (const char *col : {"telefono", "email", "direccion", "notas", "apellido"}) {
            // The null check comes first, because a NULL would pass the comparison with an empty
            // string below. The column name is given as the message, so a failure says which one
            // it was.
            QVERIFY2(!c.value(col).isNull(), col);
            QCOMPARE(c.value(col).toString(), QString());
        }
        for (const char *col : {"rut_ruc", "tipo_contribuyente", "razon_social", "giro_comercial"})
            QVERIFY2(c.value(col).isNull(), col);
    }

    // A name pasted with half of a character in it (a surrogate without its partner) is stored as
    // the field shows it, without the half: it used to be stored as "?x".
    void nombreConMedioCaracterSeGuardaComoSeVe()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        f.router.go(QStringLiteral("/clientes/nuevo"));
        auto *page = f.pagina<ClienteNuevaPage>();
        QLineEdit *line = page->nombre()->field()->lineEdit();
        line->setFocus();
        // U+D800 is a high surrogate and needs a low one, U+DC00 to U+DFFF, right after it. Here
        // an "x" follows, so the half stands alone and cannot be encoded as a character.
        line->insert(QString(QChar(0xD800)) + QStringLiteral("x"));
        QCOMPARE(page->nombre()->text(), QStringLiteral("x"));
        page->saveButton()->click();
        QCOMPARE(db().rawQuery(QStringLiteral("SELECT nombre FROM clientes")).first().value("nombre").toString(),
                 QStringLiteral("x"));
    }

    // Blanks, or invisible characters that show nothing (a zero-width space, a byte-order mark,
    // direction marks), are no name.
    void nombreEnBlancoNoGuarda_data()
    {
        // The first case is ordinary whitespace. The others are characters that a plain trim
        // leaves in place, so the field would look empty while its text is not.
        QTest::addColumn<QString>("nombre");
        QTest::newRow("blancos") << QStringLiteral("   ");
        QTest::newRow("espacio de ancho cero") << QStringLiteral("\u200B");
        QTest::newRow("marca de orden de bytes") << QStringLiteral("\uFEFF");
        QTest::newRow("marcas de dirección") << QStringLiteral("\u200E\u200F");
    }
    void nombreEnBlancoNoGuarda()
    {
        QFETCH(QString, nombre);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        f.router.go(QStringLiteral("/clientes/nuevo"));
        auto *page = f.pagina<ClienteNuevaPage>();
        escribir(page->nombre(), nombre);
        page->saveButton()->click();
        // The message belongs to the field itself. Nothing is stored and the form stays open, so
        // the user can correct the name where it is.
        QCOMPARE(page->nombre()->field()->errorText(), QStringLiteral("El nombre es obligatorio"));
        QCOMPARE(contarFilas("clientes"), 0);
        QCOMPARE(f.pagina<ClienteNuevaPage>(), page);
        // One more key clears the message at once, without another attempt to save.
        QTest::keyClicks(page->nombre()->field()->lineEdit(), QStringLiteral("x"));
        QCOMPARE(page->nombre()->field()->errorText(), QString());
    }

    void cerrarSinGuardarRecargaLaLista()
    {
        // Two attempts to leave with a typed name: refusing the question keeps the form, accepting
        // it returns to the list.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ClientesPage *lista = abrirLista(f);
        lista->newButton()->click();
        auto *page = f.pagina<ClienteNuevaPage>();
        escribir(page->nombre(), QStringLiteral("No se guarda"));
        // Written elsewhere meanwhile: the list shows it only because it reloads.
        cliente(QStringLiteral("Otro"));
        {
            // The typed name would be lost: the close arrow asks first.
            RespondedorConfirmacion no(false);
            page->closeButton()->click();
            // Exactly one question is expected. The responder is confined to the block, so it is
            // gone before the one that answers yes takes its place.
            QTRY_COMPARE(no.preguntas, QStringList{QStringLiteral("Tienes cambios sin guardar. ¿Deseas descartarlos?")});
            QCOMPARE(f.pagina<ClienteNuevaPage>(), page);
        }
        RespondedorConfirmacion si(true);
        page->closeButton()->click();
        QTRY_COMPARE(f.pagina<ClientesPage>(), lista);
        QTRY_COMPARE(textosColumna(*lista->model()), QStringList{"Otro"});
        // Only the customer written elsewhere is stored; the discarded name has not been saved on
        // the way out.
        QCOMPARE(contarFilas("clientes"), 1);
    }

    // Nothing typed, or typed and erased again: the close arrow leaves without a question.
    void cerrarSinCambiosNoPregunta()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ClientesPage *lista = abrirLista(f);
        lista->newButton()->click();
        auto *page = f.pagina<ClienteNuevaPage>();
        // Typed and then emptied, so the check has to compare the present content with the initial
        // one; a flag set at the first keystroke would still ask.
        escribir(page->notas(), QStringLiteral("x"));
        page->notas()->field()->setText(QString());
        page->setFiscalOpen(true); // opening a section is no input
        // Stands by although no question is expected: if one did appear it would be answered no,
        // the form would stay open, and the test would fail instead of waiting for an answer.
        RespondedorConfirmacion no(false);
        page->closeButton()->click();
        QTRY_COMPARE(f.pagina<ClientesPage>(), lista);
        QVERIFY(no.preguntas.isEmpty());
    }

    void falloAlCrearConservaLoEscrito()
    {
        // The failure is provoked between typing and saving. The form then has to stay, keep its
        // text and be ready for another attempt, which the second half carries out.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        f.router.go(QStringLiteral("/clientes/nuevo"));
        auto *page = f.pagina<ClienteNuevaPage>();
        escribir(page->nombre(), QStringLiteral("Laura"));
        escribir(page->email(), QStringLiteral("laura@correo.uy"));
        TestWorkspace::closeDatabase();
        page->saveButton()->click();
        QCOMPARE(textosBarras(page).last(), QStringLiteral("Error al crear cliente: ") + kSinBd);
        // A failure is red, not the neutral colour of a notice.
        QCOMPARE(ultimaBarra(page)->kind(), QStringLiteral("error"));
        QCOMPARE(f.pagina<ClienteNuevaPage>(), page);
        // The saving state has to end on failure as well as on success, or the button would stay
        // blocked and the retry below would do nothing.
        QVERIFY(!page->isSaving());
        QVERIFY(page->saveButton()->isEnabled());
        QCOMPARE(page->nombre()->text(), QStringLiteral("Laura"));
        QCOMPARE(page->email()->text(), QStringLiteral("laura@correo.uy"));
        SQLiteService::initDB();
        // Saves again from the text the form kept, without typing anything. One row in total shows
        // that the failed attempt stored nothing.
        page->saveButton()->click();
        QCOMPARE(contarFilas("clientes"), 1);
    }

    // Asked for by path, the form sends a user who may only see back to the list, saying why;
    // built without its path (no screen does), its save still checks the right.
    void sinDerechoDeCrearNoGuarda()
    {
        Fixture f;
        // Only the right to see is named; the other rights keep their defaults, which refuse
        // creation here.
        QVERIFY(f.entrarComoTecnico({.ver = true}));
        f.router.go(QStringLiteral("/clientes/nuevo"));
        QCOMPARE(f.router.location(), QStringLiteral("/clientes"));
        QVERIFY(!f.pagina<ClienteNuevaPage>());
        QCOMPARE(textosBarras(&f.stack).last(), QStringLiteral("No tenés permiso para crear en Clientes"));
        // Pushes the page object itself, so the check attached to the path does not take part and
        // the one made on saving is tested by itself.
        QVERIFY(f.router.pushPage(new ClienteNuevaPage));
        auto *page = f.pagina<ClienteNuevaPage>();
        QVERIFY(page);
        escribir(page->nombre(), QStringLiteral("Laura"));
        page->saveButton()->click();
        // The missing right is a refusal: its sentence alone, orange.
        QCOMPARE(textosBarras(page).last(), QStringLiteral("No tenés permiso para crear en Clientes"));
        QCOMPARE(ultimaBarra(page)->kind(), QStringLiteral("warning"));
        // The message alone would not prove the refusal; the empty table does.
        QCOMPARE(contarFilas("clientes"), 0);
    }

    void botonBorrarVaciaElCampo()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        f.router.go(QStringLiteral("/clientes/nuevo"));
        auto *page = f.pagina<ClienteNuevaPage>();
        // The name is required and offers no clear action, so this is null. It is therefore left
        // out of the loop, which uses the action without checking it.
        QVERIFY(!page->nombre()->clearAction());
        // The same cycle for the four contact fields: hidden while empty, shown once there is
        // text, and hidden again after it has emptied the field.
        for (IconTextField *campo : {page->telefono(), page->email(), page->direccion(), page->notas()}) {
            QVERIFY(!campo->clearAction()->isVisible());
            escribir(campo, QStringLiteral("algo"));
            QVERIFY(campo->clearAction()->isVisible());
            campo->clearAction()->trigger();
            QCOMPARE(campo->text(), QString());
            QVERIFY(!campo->clearAction()->isVisible());
        }
    }

    // --- Detail ---

    void clienteInexistente()
    {
        // The database holds no customers, so any id is unknown. The page is still built, with a
        // general title and a message naming the id, and without actions that would need a
        // customer.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        ClienteDetallePage *page = abrirDetalle(f, 99);
        QVERIFY(page);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Detalle del cliente"));
        QCOMPARE(page->body()->currentWidget(), page->notFoundLabel());
        QCOMPARE(page->notFoundLabel()->text(), QStringLiteral("Cliente #99 no encontrado"));
        QVERIFY(!page->editButton()->isVisible());
        QVERIFY(!page->deleteButton()->isVisible());
    }

    void tarjeta_data()
    {
        // The columns are the stored values, the fields expected on the card in order, whether the
        // "no contact" note appears, and whether the fiscal heading appears.
        QTest::addColumn<QVariantMap>("datos");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<bool>("sinContacto");
        QTest::addColumn<bool>("fiscal");
        QTest::newRow("solo el nombre") << QVariantMap{} << QStringList{} << true << false;
        QTest::newRow("contacto completo")
            << QVariantMap{{"telefono", "099"}, {"email", "a@b.uy"}, {"direccion", "Calle"}, {"notas", "Nota"}}
            << QStringList{"telefono", "email", "direccion", "notas"} << false << false;
        QTest::newRow("textos vacíos no se muestran")
            << QVariantMap{{"telefono", ""}, {"email", "a@b.uy"}} << QStringList{"email"} << false << false;
        // Fiscal data does not count as contact data, so this card shows both the note and the
        // fiscal section. In the last row a note alone is enough to remove the "no contact" text.
        QTest::newRow("solo giro comercial") << QVariantMap{{"giro_comercial", "Comercio"}}
                                             << QStringList{"giro_comercial"} << true << true;
        QTest::newRow("datos fiscales en su orden")
            << QVariantMap{{"razon_social", "ACME SA"},
                           {"rut_ruc", "2100"},
                           {"tipo_contribuyente", "Monotributista"},
                           {"notas", "x"}}
            << QStringList{"notas", "rut_ruc", "tipo_contribuyente", "razon_social"} << false << true;
    }
    void tarjeta()
    {
        QFETCH(QVariantMap, datos);
        QFETCH(QStringList, campos);
        QFETCH(bool, sinContacto);
        QFETCH(bool, fiscal);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"), datos);
        ClienteDetallePage *page = abrirDetalle(f, id);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Ana"));
        QStringList mostrados;
        // Field widgets carry the column in their object name: "campo:notas" loses its first 6
        // characters and leaves "notas". They are collected in child order, so the comparison
        // below checks the order on the card as well as the set of fields.
        for (QWidget *w : page->card()->findChildren<QWidget *>()) {
            if (w->objectName().startsWith(QStringLiteral("campo:"))) {
                mostrados << w->objectName().mid(6);
                const QString columna = w->objectName().mid(6);
                QCOMPARE(w->findChild<QLabel *>(QStringLiteral("valor"))->text(), datos.value(columna).toString());
            }
        }
        QCOMPARE(mostrados, campos);
        // Present or absent is the whole question here, so the pointer is reduced to a bool and
        // compared with the expected one.
        QCOMPARE(page->card()->findChild<QLabel *>(QStringLiteral("sinContacto")) != nullptr, sinContacto);
        QCOMPARE(page->card()->findChild<QLabel *>(QStringLiteral("datosFiscales")) != nullptr, fiscal);
    }

    void ordenesDelCliente_data()
    {
        // Zero and three take the plural and one takes the singular. Zero is also the case without
        // an orders view.
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<QString>("texto");
        QTest::newRow("ninguna") << 0 << "0 órdenes";
        QTest::newRow("una") << 1 << "1 orden";
        QTest::newRow("tres") << 3 << "3 órdenes";
    }
    void ordenesDelCliente()
    {
        QFETCH(int, cantidad);
        QFETCH(QString, texto);
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"));
        const qint64 otro = cliente(QStringLiteral("Otro"));
        const qint64 e = equipo(id);
        // An order of another customer, later than all the others. If the page did not filter by
        // customer it would come first in the list and change the count.
        orden(otro, equipo(otro), QStringLiteral("2025-06-01T09:00:00.000"), QStringLiteral("recepcion"));
        // Deliberately out of order: March 2025, December 2024, January 2025. Newest first must
        // give positions 0, 2, 1. The last date has no time part, so both forms of date have to
        // sort together.
        const QStringList fechas{QStringLiteral("2025-03-05T10:00:00.000"), QStringLiteral("2024-12-01T08:00:00.000"),
                                 QStringLiteral("2025-01-15")};
        // The second state is not one of the known ones; having the oldest date, it ends in the
        // last row.
        const QStringList estados{QStringLiteral("listo"), QStringLiteral("garantia"), QStringLiteral("en_proceso")};
        QList<qint64> ids;
        // Only the first order gets a reported problem; the others pass an invalid value, so the
        // list also has to cope with orders without one.
        for (int i = 0; i < cantidad; ++i)
            ids << orden(id, e, fechas[i], estados[i], i == 0 ? QVariant(QStringLiteral("No enciende")) : QVariant());

        ClienteDetallePage *page = abrirDetalle(f, id);
        QCOMPARE(page->orderCountLabel()->text(), texto);
        if (cantidad == 0) {
            QVERIFY(!page->ordersView());
            QVERIFY(page->findChild<QLabel *>(QStringLiteral("sinOrdenes")));
            QCOMPARE(page->findChild<QLabel *>(QStringLiteral("sinOrdenes"))->text(),
                     QStringLiteral("Este cliente no tiene órdenes"));
            // There is no view or model to look at without orders, so the remaining checks do not
            // apply.
            return;
        }
        QVERIFY(!page->findChild<QLabel *>(QStringLiteral("sinOrdenes")));
        const OrdenesClienteModel *m = page->ordersModel();
        QCOMPARE(m->rowCount(), cantidad);
        // Newest intake first; an unknown state shows its stored key.
        QCOMPARE(m->index(0).data(OrdenesClienteModel::IdRole).toLongLong(), ids[0]);
        // The order number is built from the intake day and the id padded to three digits. The
        // other customer's order took id 1, so this one is 2 and reads ORD-20250305-002.
        QCOMPARE(m->index(0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("ORD-20250305-%1, Listo, No enciende, 5 mar 2025").arg(ids[0], 3, 10, QLatin1Char('0')));
        if (cantidad == 3) {
            // January 2025 comes before December 2024, although it was inserted after it.
            QCOMPARE(m->index(1).data(OrdenesClienteModel::IdRole).toLongLong(), ids[2]);
            QCOMPARE(m->index(2).data(OrdenesClienteModel::EstadoRole).toString(), QStringLiteral("garantia"));
            QCOMPARE(m->index(2).data(OrdenesClienteModel::ColorRole).value<QColor>(), EstadoOrden::colorOtro());
        }
        QVERIFY(!page->ordersView()->grab().isNull());
    }

    void abrirUnaOrdenNoRecarga()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"));
        const qint64 o = orden(id, equipo(id), QStringLiteral("2025-03-05T10:00:00.000"), QStringLiteral("recepcion"));
        ClienteDetallePage *page = abrirDetalle(f, id);
        // Kept to compare addresses later: a reload that rebuilt the card would give another
        // widget, so the same pointer after the return means that the page was left as it was.
        QWidget *tarjeta = page->card();
        // The row is clicked in the view, which needs the window on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&f.stack));
        clicFila(page->ordersView(), 0);
        QCOMPARE(f.router.location(), QStringLiteral("/ordenes/%1").arg(o));
        QCOMPARE(f.router.currentPage()->property("routeName").toString(), QStringLiteral("orden-detalle"));
        QVERIFY(f.router.pop());
        QTRY_COMPARE(f.pagina<ClienteDetallePage>(), page);
        QCOMPARE(page->card(), tarjeta);
    }

    void eliminarConOrdenesSeNiega()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"));
        // The order is already delivered. Having any order is what blocks the delete, whatever its
        // state.
        orden(id, equipo(id), QStringLiteral("2025-03-05"), QStringLiteral("entregado"));
        ClienteDetallePage *page = abrirDetalle(f, id);
        page->deleteButton()->click();
        // The click has returned with the dialog still open, so the test can look into it and
        // answer it from here.
        QDialog *dialogo = page->openDialog();
        QVERIFY(dialogo);
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("No se puede eliminar"));
        const QStringList textos = [&] {
            QStringList out;
            for (QLabel *l : dialogo->findChildren<QLabel *>())
                out << l->text();
            return out;
        }();
        QVERIFY(textos.contains(QStringLiteral("El cliente tiene órdenes asociadas")));
        const QList<QPushButton *> botones = dialogo->findChildren<QPushButton *>();
        // One answer, in the dialogs' grammar: a filled button in sentence case, no "Cancelar".
        QCOMPARE(botones.size(), 1);
        QCOMPARE(botones.first()->text(), QStringLiteral("Aceptar"));
        QCOMPARE(botones.first()->property("variant").toString(), QStringLiteral("filled"));
        botones.first()->click();
        QTRY_VERIFY(!page->openDialog());
        // Neither the customer nor the device may be gone: a refusal must not leave a delete half
        // done.
        QCOMPARE(contarFilas("clientes"), 1);
        QCOMPARE(contarFilas("equipos"), 1);
        QCOMPARE(f.pagina<ClienteDetallePage>(), page);
    }

    void eliminarSinOrdenesBorraSusEquipos()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        // Beto is inserted first but comes second in the list. Opening row 0 therefore has to lead
        // to Ana, whose id is 2, and a page that took the row position for the id would fail.
        const qint64 otro = cliente(QStringLiteral("Beto"));
        const qint64 id = cliente(QStringLiteral("Ana"));
        const qint64 e = equipo(id);
        const qint64 ajeno = equipo(otro);
        // Rows two levels down, reached from the customer only through the device. Only the path
        // of the photo is stored; no such file is made.
        db().insert(QStringLiteral("fotos_equipos"), {{"equipo_id", e}, {"ruta_foto", f.ws.filePath("a.jpg")}, {"fecha_captura", IsoDate::now()}});
        db().insert(QStringLiteral("estado_fisico"), {{"equipo_id", e}, {"descripcion_estado", "Rayado"}});
        db().insert(QStringLiteral("estado_fisico"), {{"equipo_id", ajeno}, {"descripcion_estado", "Bien"}});

        ClientesPage *lista = abrirLista(f);
        QCOMPARE(textosColumna(*lista->model()), (QStringList{"Ana", "Beto"}));
        lista->abrirFila(0);
        auto *page = f.pagina<ClienteDetallePage>();
        QVERIFY(page);
        QCOMPARE(page->clienteId(), id);
        page->deleteButton()->click();
        auto *pregunta = qobject_cast<ConfirmDialog *>(page->openDialog());
        QVERIFY(pregunta);
        QCOMPARE(pregunta->titleLabel()->text(), QStringLiteral("Eliminar cliente"));
        QCOMPARE(pregunta->messageLabel()->text(), QStringLiteral("¿Confirmas que quieres eliminar este cliente?"));
        QCOMPARE(pregunta->confirmButton()->text(), QStringLiteral("Eliminar"));
        QCOMPARE(pregunta->cancelButton()->text(), QStringLiteral("Cancelar"));
        // The delete and its message happen within this click; the return to the list may need the
        // event loop, hence the retries further down.
        pregunta->confirmButton()->click();

        QCOMPARE(textosBarras(&f.stack).last(), QStringLiteral("Cliente eliminado correctamente"));
        QCOMPARE(ultimaBarra(&f.stack)->color(), QColor(0x10, 0xB9, 0x81));
        QTRY_COMPARE(f.pagina<ClientesPage>(), lista);
        QTRY_COMPARE(textosColumna(*lista->model()), QStringList{"Beto"});
        QCOMPARE(contarFilas("clientes"), 1);
        QCOMPARE(contarFilas("equipos"), 1);
        QCOMPARE(contarFilas("fotos_equipos"), 0);
        // The one left describes Beto's device, so the delete followed Ana's devices and did not
        // empty the table.
        QCOMPARE(contarFilas("estado_fisico"), 1);
        QVERIFY(SQLiteService::getClienteById(otro));
    }

    void eliminarRechazadoPorUnaOrdenDeSuEquipo()
    {
        // The page sees no orders and so asks for confirmation, but the delete is still refused.
        // The check on the page alone is not enough, which is why the delete itself makes its own.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"));
        const qint64 otro = cliente(QStringLiteral("Beto"));
        // Ana has no order of her own, but one of her devices is in Beto's order.
        orden(otro, equipo(id), QStringLiteral("2025-03-05"), QStringLiteral("recepcion"));
        ClienteDetallePage *page = abrirDetalle(f, id);
        QVERIFY(page->ordenes().isEmpty());
        page->deleteButton()->click();
        auto *pregunta = qobject_cast<ConfirmDialog *>(page->openDialog());
        QVERIFY(pregunta);
        pregunta->confirmButton()->click();
        QCOMPARE(textosBarras(page).last(),
                 QStringLiteral("Error al eliminar: El cliente tiene órdenes asociadas"));
        // Shown as an error, since the user had already confirmed and the operation failed, and
        // the page stays on the customer.
        QCOMPARE(ultimaBarra(page)->kind(), QStringLiteral("error"));
        QCOMPARE(f.pagina<ClienteDetallePage>(), page);
        QCOMPARE(contarFilas("clientes"), 2);
        QCOMPARE(contarFilas("equipos"), 1);
    }

    void eliminarCancelado()
    {
        // Cancelling closes the question without touching the row and without leaving the page.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"));
        ClienteDetallePage *page = abrirDetalle(f, id);
        page->deleteButton()->click();
        auto *pregunta = qobject_cast<ConfirmDialog *>(page->openDialog());
        QVERIFY(pregunta);
        pregunta->cancelButton()->click();
        QTRY_VERIFY(!page->openDialog());
        QCOMPARE(contarFilas("clientes"), 1);
        QCOMPARE(f.pagina<ClienteDetallePage>(), page);
    }

    void editarReescribeLosNueveCampos()
    {
        // The dialog rewrites nine columns: the name, four contact fields and four fiscal ones.
        // The test changes some, empties some and leaves others alone, then checks the row, the
        // page and the list in that order.
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"), {{"apellido", "Gómez"},
                                                          {"telefono", "099 1"},
                                                          {"email", "ana@correo.uy"},
                                                          {"rut_ruc", "2100"},
                                                          {"tipo_contribuyente", "Persona Natural"},
                                                          {"giro_comercial", "Comercio"}});
        // Taken before the edit, so the creation date can be compared with its earlier value
        // afterwards.
        const QVariantMap antes = filaCliente(id);
        ClientesPage *lista = abrirLista(f);
        lista->abrirFila(0);
        auto *page = f.pagina<ClienteDetallePage>();
        page->editButton()->click();
        auto *form = qobject_cast<ClienteFormDialog *>(page->openDialog());
        QVERIFY(form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Editar cliente"));
        // The field holds the name alone; the surname is stored and shown on the pages but is not
        // part of this form.
        QCOMPARE(form->nombre()->text(), QStringLiteral("Ana"));
        QCOMPARE(form->telefono()->text(), QStringLiteral("099 1"));
        QCOMPARE(form->tipoContribuyente()->currentText(), QStringLiteral("Persona Natural"));

        escribir(form->nombre(), QStringLiteral("  Ana María  "));
        form->telefono()->clearAction()->trigger();
        escribir(form->rutRuc(), QStringLiteral(" "));
        form->tipoContribuyente()->setCurrentIndex(0);
        // setCurrentIndex called from code does not emit activated, which Qt reserves for a choice
        // by the user. It is emitted here by hand so that the dialog takes index 0 as chosen.
        emit form->tipoContribuyente()->activated(0);
        escribir(form->razonSocial(), QStringLiteral(" ACME SA "));
        form->guardarButton()->click();

        const QVariantMap c = filaCliente(id);
        QCOMPARE(c.value("nombre"), QVariant(QStringLiteral("Ana María")));
        // A cleared contact field becomes empty text, while the blank fiscal field below becomes
        // NULL, the same rule as on creation.
        QCOMPARE(c.value("telefono"), QVariant(QStringLiteral("")));
        QCOMPARE(c.value("email"), QVariant(QStringLiteral("ana@correo.uy")));
        QCOMPARE(c.value("direccion"), QVariant(QStringLiteral("")));
        QVERIFY(c.value("rut_ruc").isNull());
        QVERIFY(c.value("tipo_contribuyente").isNull());
        QCOMPARE(c.value("razon_social"), QVariant(QStringLiteral("ACME SA")));
        QCOMPARE(c.value("giro_comercial"), QVariant(QStringLiteral("Comercio")));
        // The surname is outside the nine fields, so the update has to leave it as it was.
        QCOMPARE(c.value("apellido"), QVariant(QStringLiteral("Gómez")));
        QCOMPARE(c.value("fecha_creacion"), antes.value("fecha_creacion"));

        QCOMPARE(textosBarras(page).last(), QStringLiteral("Cliente actualizado correctamente"));
        QCOMPARE(ultimaBarra(page)->color(), QColor(0x10, 0xB9, 0x81));
        // The page reloaded; the list did not.
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Ana María Gómez"));
        QVERIFY(!page->card()->findChild<QWidget *>(QStringLiteral("campo:telefono")));
        page->backButton()->click();
        QCOMPARE(f.pagina<ClientesPage>(), lista);
        // The router hands the detail page's answer back from the event loop: let it arrive.
        QTest::qWait(50);
        // Checked once after a fixed wait and not with a retry: an unchanged list would satisfy a
        // retry immediately, even if a reload were about to arrive.
        QCOMPARE(textosColumna(*lista->model()), QStringList{"Ana Gómez"});
        lista->refreshButton()->click();
        QCOMPARE(textosColumna(*lista->model()), QStringList{"Ana María Gómez"});
    }

    void editarCanceladoNoEscribe()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"), {{"telefono", "099"}});
        // A date long past, so a write that stamped the current time could not be mistaken for the
        // old value.
        db().execute(QStringLiteral("UPDATE clientes SET ultima_modificacion = '2020-01-01T00:00:00.000'"));
        ClienteDetallePage *page = abrirDetalle(f, id);
        page->editButton()->click();
        auto *form = qobject_cast<ClienteFormDialog *>(page->openDialog());
        escribir(form->nombre(), QStringLiteral("Cambiado"));
        form->cancelarButton()->click();
        QTRY_VERIFY(!page->openDialog());
        QCOMPARE(filaCliente(id).value("nombre"), QVariant(QStringLiteral("Ana")));
        // The name alone could be written back unchanged; the untouched time shows that no update
        // took place at all.
        QCOMPARE(filaCliente(id).value("ultima_modificacion"), QVariant(QStringLiteral("2020-01-01T00:00:00.000")));
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Ana"));
    }

    void editarFallidoNoRecarga()
    {
        Fixture f;
        QVERIFY(f.entrarComoAdmin());
        const qint64 id = cliente(QStringLiteral("Ana"));
        ClienteDetallePage *page = abrirDetalle(f, id);
        // The card before the failed save; finding the same widget afterwards shows that the page
        // did not reload.
        QWidget *tarjeta = page->card();
        page->editButton()->click();
        auto *form = qobject_cast<ClienteFormDialog *>(page->openDialog());
        escribir(form->nombre(), QStringLiteral("Otra"));
        // Closed with the dialog already open and filled, so the failure falls on the save and not
        // on loading the customer.
        TestWorkspace::closeDatabase();
        form->guardarButton()->click();
        QCOMPARE(textosBarras(page).last(), QStringLiteral("Error al actualizar: ") + kSinBd);
        QCOMPARE(page->card(), tarjeta);
        QCOMPARE(page->titleLabel()->text(), QStringLiteral("Ana"));
        SQLiteService::initDB();
    }

    // --- Edit dialog ---

    void formulario_nombreEnBlanco()
    {
        // The dialog works on a map and returns a map, so it is tested here without a database, a
        // session or a router.
        ClienteFormDialog form(QVariantMap{{"nombre", "Ana"}});
        escribir(form.nombre(), QStringLiteral("  "));
        // The message appears while typing, before any attempt to save, because the text was
        // changed to blanks.
        QCOMPARE(form.nombre()->field()->errorText(), QStringLiteral("El nombre es obligatorio"));
        form.guardarButton()->click();
        // The result stays unset after a refused save, so a caller can tell it from a saved form.
        QVERIFY(!form.resultado());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QTest::keyClicks(form.nombre()->field()->lineEdit(), QStringLiteral("B"));
        QCOMPARE(form.nombre()->field()->errorText(), QString());
        form.guardarButton()->click();
        // The blanks typed earlier are still in the field with the B; the result comes out
        // trimmed.
        QCOMPARE(form.resultado()->value("nombre"), QVariant(QStringLiteral("B")));
        // The result carries all nine fields, including those the map given at the start did not
        // have.
        QCOMPARE(form.resultado()->size(), 9);
    }

    void formulario_tipoDesconocidoSeConserva()
    {
        ClienteFormDialog form(QVariantMap{{"nombre", "Ana"}, {"tipo_contribuyente", "Monotributista"}});
        // The stored type is not among the choices, so nothing is selected. Saving without
        // touching the box must return the stored text, or merely opening and saving the form
        // would erase it.
        QCOMPARE(form.tipoContribuyente()->currentIndex(), -1);
        QCOMPARE(form.tipoContribuyente()->placeholderText(), QStringLiteral("Seleccionar tipo"));
        QCOMPARE(form.tipoContribuyente()->itemText(0), QStringLiteral("Sin especificar"));
        form.guardarButton()->click();
        QCOMPARE(form.resultado()->value("tipo_contribuyente"), QVariant(QStringLiteral("Monotributista")));

        // A NULL type is different from an unknown one: it selects "Sin especificar" and is
        // returned as NULL.
        ClienteFormDialog sinTipo(QVariantMap{{"nombre", "Ana"}, {"tipo_contribuyente", QVariant()}});
        QCOMPARE(sinTipo.tipoContribuyente()->currentText(), QStringLiteral("Sin especificar"));
        sinTipo.guardarButton()->click();
        QVERIFY(sinTipo.resultado()->value("tipo_contribuyente").isNull());
    }
};

// Provides main() with a QApplication, which the widgets need. The generated file is included
// after it because classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TstClientesPages)
#include "tst_clientes_pages.moc"
