// The catalogue manager, for the payment methods and the equipment types, on a real database, driven like a user: the
// seeded cards, the dialogs and their icon pickers, what a save and a delete store, the rights,
// and the lists the settings holder then answers to the order pages and the equipment editor.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/navigation/app_providers.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/iso_date.h"
#include "core/utils/metodo_pago_iconos.h"
#include "core/utils/tipo_equipo_iconos.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/catalogo_manager.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/icon_picker.h"
#include "shared/widgets/text_field.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A catalogue row as the table stores it, used for both catalogues. descripcion stays a QVariant
// so that a test can tell SQL NULL from an empty text, which a QString would hide.
struct Fila {
    QString nombre;
    QVariant descripcion;
    QString icono;
    int referencia = 0;
    int activo = 0;
    int orden = 0;
};

// Reads a row straight from the database, past the holder and the cards, so a test sees what a
// save really stored. The name must match exactly: a text stored with its outer blanks would not
// be found.
Fila fila(const QString &tabla, const QString &nombre)
{
    // A table name cannot be bound as a parameter, so it is joined into the text, while the name
    // is bound. With ORDER BY id DESC the newest row wins when a name occurs twice, as it can when
    // a deleted row keeps its name.
    const RowList r = SQLiteService::database().rawQuery(
        QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE nombre = ? ORDER BY id DESC"), {nombre});
    // An unknown name answers a default Fila: null description, empty icon, zeros. A check on a
    // non-zero or non-empty field therefore also proves that the row was found.
    if (r.isEmpty())
        return {};
    const QVariantMap &m = r.first();
    // A column that a table lacks gives an invalid QVariant here, and toInt() turns that into 0,
    // so the same reading works for either table.
    return {m.value("nombre").toString(),           m.value("descripcion"),    m.value("icono").toString(),
            m.value("requiere_referencia").toInt(), m.value("activo").toInt(), m.value("orden").toInt()};
}

// Counts inactive rows too, so the number grows with an insert and is not changed by a
// deactivation. COUNT(*) gives one row even for an empty table, which is why first() needs no
// check.
int cuantas(const QString &tabla)
{
    return SQLiteService::database()
        .rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM ") + tabla)
        .first()
        .value("n")
        .toInt();
}

// Looks the label up by its object name among the card's descendants. The card must have one:
// there is no null check, so renaming that object in the card breaks these tests.
QString nombreDe(QWidget *tarjeta)
{
    return tarjeta->findChild<QLabel *>(QStringLiteral("nombre"))->text();
}

// Unlike the name, the description label may be absent. A card without it and a card with an empty
// label both answer an empty string.
QString descripcionDe(QWidget *tarjeta)
{
    auto *d = tarjeta->findChild<QLabel *>(QStringLiteral("descripcion"));
    return d ? d->text() : QString();
}

using Catalogo = CatalogoManager::Catalogo;

// Members are built in this order and destroyed in reverse: the window goes first, taking the
// manager with it as its child, then the providers, and the workspace last. Moving ws below the
// others would take the workspace away while they still exist.
struct Fixture {
    TestWorkspace ws;
    AppProviders providers;
    QWidget ventana;
    CatalogoManager *manager = nullptr;

    // Without a value in tecnico the administrator signs in; with one, a technician who has just
    // those rights on "configuracion". The sign-in comes before the manager is built, so its
    // buttons can be checked against the rights straight away.
    explicit Fixture(Catalogo catalogo, const std::optional<SesionPrueba::Derechos> &tecnico = std::nullopt)
    {
        providers.configuracion().loadAllConfig();
        if (tecnico)
            QVERIFY(SesionPrueba::entrarComoTecnico(QStringLiteral("Tito"), QStringLiteral("configuracion"), *tecnico));
        else
            QVERIFY(SesionPrueba::entrarComoAdmin());
        auto *col = new QVBoxLayout(&ventana);
        manager = new CatalogoManager(catalogo, &ventana);
        col->addWidget(manager);
        col->addStretch(1);
        ventana.resize(900, 900);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // The cards may be read only after the load has ended. QTRY_VERIFY keeps the event loop
        // running while it waits, so a load that finishes through events can do so.
        QTRY_VERIFY(!manager->isLoading());
    }
    // The body runs while the members still exist, so the window's bars can be dismissed before
    // the window goes. The session sits in a single shared AuthService, not in the fixture;
    // without the logout the next test would begin with this user signed in.
    ~Fixture()
    {
        if (MessageBar *bars = MessageBar::of(&ventana))
            bars->dismissAll();
        AuthService::instance().logout();
    }
    // Keeps the order of the cards, so comparing with a list checks the order as well as the
    // names.
    QStringList nombres() const
    {
        QStringList out;
        for (QWidget *t : manager->tarjetas())
            out << nombreDe(t);
        return out;
    }
    // Null in two cases: no dialog is open, or the open one is of another type. The delete tests
    // therefore cast dialogoAbierto() to ConfirmDialog themselves.
    CatalogoDialog *dialogo() const { return qobject_cast<CatalogoDialog *>(manager->dialogoAbierto()); }
    // Types the texts into a dialog that is open, taps a tile when given, and saves.
    void llenarYGuardar(const QString &nombre, const QString &descripcion, const QString &tile = QString())
    {
        CatalogoDialog *d = dialogo();
        QVERIFY(d);
        // When editing, the field opens with the stored text and typing would add to it, so both
        // fields are emptied first.
        d->nombre()->lineEdit()->clear();
        teclear(d->nombre()->lineEdit(), nombre);
        d->descripcion()->plainTextEdit()->clear();
        teclear(d->descripcion()->plainTextEdit(), descripcion);
        // Without a tile the selector keeps whatever it marked on opening: the default icon for a
        // new entry, the stored one when editing.
        if (!tile.isEmpty())
            QTest::mouseClick(d->selector()->tile(tile), Qt::LeftButton);
        // Does not wait for the dialog to close, since a refused save leaves it open. The caller
        // checks which of the two happened.
        QTest::mouseClick(d->botonGuardar(), Qt::LeftButton);
    }
};

} // namespace

// Each test builds its own Fixture and so has its own workspace, providers and login; no test
// relies on what another one stored. Tests that compare positions count from the seeded order,
// which makes that order part of what they fix.
class TstCatalogosConfig : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the tests, so the theme is in place when the first widget is
    // built. Only the exact value "dark" picks the dark theme; an unset variable or another text
    // gives the light one.
    void initTestCase()
    {
        const bool oscuro = qEnvironmentVariable("QUORVEX_TEST_THEME") == QLatin1String("dark");
        QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    }

    void metodosSembradosConSuReferencia()
    {
        Fixture f(Catalogo::MetodosPago);
        QCOMPARE(f.nombres(), (QStringList{"Efectivo", "Tarjeta", "Transferencia"}));
        const QList<QWidget *> t = f.manager->tarjetas();
        // Efectivo is the seeded method that needs no reference number, so its card must not have
        // the chip at all, rather than a hidden one.
        QVERIFY(!t[0]->findChild<QWidget *>(QStringLiteral("chipRef")));
        for (int i : {1, 2}) {
            QWidget *ref = t[i]->findChild<QWidget *>(QStringLiteral("chipRef"));
            QVERIFY(ref);
            // A mark, not a control: no Tab stop, read as text, nothing to press.
            QCOMPARE(ref->focusPolicy(), Qt::NoFocus);
            // This is what a screen reader is told about the chip, which can differ from what is
            // drawn.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(ref);
            QCOMPARE(iface->role(), QAccessible::StaticText);
            // Both forms of "nothing to press" pass: no action interface, or one whose list of
            // actions is empty.
            QVERIFY(!iface->actionInterface() || iface->actionInterface()->actionNames().isEmpty());
            QCOMPARE(t[i]->findChild<QLabel *>(QStringLiteral("requiereReferencia"))->text(),
                     QStringLiteral("Requiere número de referencia"));
        }
        // Each card's buttons say which method they act on; the heading's "Agregar" what it adds.
        const QStringList nombres{"Efectivo", "Tarjeta", "Transferencia"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f.manager->botonEditar(i)->text(), QStringLiteral("Editar"));
            // The visible text is "Editar" on each of the three cards, so by ear they would be the
            // same button. The accessible name adds the method: index 1 must read "Editar
            // Tarjeta".
            QCOMPARE(f.manager->botonEditar(i)->accessibleName(), QStringLiteral("Editar ") + nombres[i]);
            QCOMPARE(f.manager->botonEliminar(i)->accessibleName(), QStringLiteral("Eliminar ") + nombres[i]);
        }
        QCOMPARE(f.manager->botonAgregar()->accessibleName(), QStringLiteral("Agregar método de pago"));
        guardarCaptura(f.manager, QStringLiteral("metodos_pago"));
    }

    // Follows one new method from the dialog through the row to the card and the holder. The typed
    // texts carry blanks on both sides, and the row is looked up by the trimmed name, so the
    // lookup itself depends on the trimming.
    void crearMetodoRecortaGuardaIconoYReferencia()
    {
        Fixture f(Catalogo::MetodosPago);
        f.manager->botonAgregar()->click();
        CatalogoDialog *d = f.dialogo();
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Nuevo método de pago"));
        QCOMPARE(d->botonGuardar()->text(), QStringLiteral("Crear"));
        QCOMPARE(d->selector()->markedKeys(), QStringList{"banknote"});
        // The tiles must be the full key list in the same order, not just contain it.
        QCOMPARE(d->selector()->keys(), MetodoPagoIconos::claves());
        // A check box reacts to clicks on its indicator and label, not on its whole width. The
        // click goes 8 pixels from the left edge at half height, because the centre of a stretched
        // box could miss both.
        QTest::mouseClick(d->referencia(), Qt::LeftButton, {}, QPoint(8, d->referencia()->height() / 2));
        QVERIFY(d->referencia()->isChecked());
        guardarCaptura(d, QStringLiteral("metodo_pago_dialogo"));
        f.llenarYGuardar(QStringLiteral("  Mercado Pago "), QStringLiteral(" Billetera digital  "),
                         QStringLiteral("qr-code"));
        QTRY_VERIFY(!f.manager->dialogoAbierto());
        QCOMPARE(textosBarras(&f.ventana), QStringList{"Método de pago creado"});

        const Fila r = fila("metodos_pago", "Mercado Pago");
        QCOMPARE(r.descripcion.toString(), QStringLiteral("Billetera digital"));
        QCOMPARE(r.icono, QStringLiteral("qr-code"));
        QCOMPARE(r.referencia, 1);
        QCOMPARE(r.activo, 1);
        // The seeded entries start at 1 (Efectivo holds 1, as the editing test shows), so 0 puts
        // the new one in front of them without renumbering.
        QCOMPARE(r.orden, 0);
        // Listed first, here and in what the holder answers to the order pages, also after a new load.
        QTRY_VERIFY(!f.manager->isLoading());
        QCOMPARE(f.nombres().first(), QStringLiteral("Mercado Pago"));
        QCOMPARE(f.providers.configuracion().metodosPago().first().nombre, QStringLiteral("Mercado Pago"));
        // Before this load the holder could be answering from memory. After it the entry and its
        // icon must have come back from the database.
        f.providers.configuracion().loadAllConfig();
        QCOMPARE(f.providers.configuracion().metodosPago().first().icono, std::optional<QString>("qr-code"));
    }

    // Three blanks are not empty text, so this passes only if the name is trimmed before it is
    // checked.
    void nombreEnBlancoSeRechazaSinEscribir()
    {
        Fixture f(Catalogo::MetodosPago);
        const int antes = cuantas("metodos_pago");
        f.manager->botonAgregar()->click();
        f.llenarYGuardar(QStringLiteral("   "), QStringLiteral("algo"));
        CatalogoDialog *d = f.dialogo();
        // The dialog must stay open, so that the user can correct the name without typing the
        // description again.
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->nombre()->errorText(), QStringLiteral("El nombre es obligatorio"));
        QCOMPARE(cuantas("metodos_pago"), antes);
        // The complaint belongs to the field. A bar as well would say the same thing twice.
        QVERIFY(textosBarras(&f.ventana).isEmpty());
        d->reject();
    }

    // Two edits on one fixture: emptying a description, then saving an entry whose icon the picker
    // does not offer. The second guards against a save that silently replaces what the dialog
    // could not show.
    void editarQuitaDescripcionYConservaClaveDesconocida()
    {
        Fixture f(Catalogo::MetodosPago);
        // Written directly, because the dialog has no tile for this key. The holder does not know
        // about such a write, hence the load that follows it.
        SQLiteService::database().execute(
            QStringLiteral("UPDATE metodos_pago SET icono = 'tv-box' WHERE nombre = 'Tarjeta'"));
        f.providers.configuracion().loadAllConfig();
        QTRY_COMPARE(f.nombres().size(), 3);
        // Efectivo: the description is cleared.
        f.manager->botonEditar(0)->click();
        CatalogoDialog *d = f.dialogo();
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Editar método de pago"));
        QCOMPARE(d->botonGuardar()->text(), QStringLiteral("Guardar"));
        QCOMPARE(d->nombre()->text(), QStringLiteral("Efectivo"));
        f.llenarYGuardar(QStringLiteral("Efectivo"), QString());
        QTRY_VERIFY(!f.manager->dialogoAbierto());
        QCOMPARE(textosBarras(&f.ventana), QStringList{"Método de pago actualizado"});
        // An emptied description is stored as NULL, not as an empty text. Comparing toString()
        // would miss the difference, as both read as "".
        QVERIFY(fila("metodos_pago", "Efectivo").descripcion.isNull());
        QTRY_VERIFY(!f.manager->isLoading());
        QCOMPARE(descripcionDe(f.manager->tarjetas()[0]), QString());
        // Editing keeps the position. Had the save used the value for new entries, this would be
        // 0.
        QCOMPARE(fila("metodos_pago", "Efectivo").orden, 1);

        // Tarjeta: a key the list lacks marks no tile and is stored again.
        f.manager->botonEditar(1)->click();
        d = f.dialogo();
        QVERIFY(d->selector()->markedKeys().isEmpty());
        QVERIFY(d->referencia()->isChecked());
        // Saved without touching anything, so the values stored next are those the dialog kept
        // from the row.
        QTest::mouseClick(d->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(!f.manager->dialogoAbierto());
        // With no tile marked the dialog must hand back the original key; falling back to the
        // default icon would change the row unasked.
        QCOMPARE(fila("metodos_pago", "Tarjeta").icono, QStringLiteral("tv-box"));
        QCOMPARE(fila("metodos_pago", "Tarjeta").referencia, 1);
    }

    // First the two ways out of the question, then deleting until the catalogue is empty, which
    // leads to the empty view and its button.
    void eliminarPreguntaYDesactiva()
    {
        Fixture f(Catalogo::MetodosPago);
        // Cancelar, and Escape, delete nothing and show no bar.
        for (bool escape : {false, true}) {
            // The same card is asked about twice. The second round works only if the first refusal
            // left both the card and its button in place.
            f.manager->botonEliminar(1)->click();
            auto *q = qobject_cast<ConfirmDialog *>(f.manager->dialogoAbierto());
            QVERIFY(q);
            QCOMPARE(q->titleLabel()->text(), QStringLiteral("¿Eliminar método de pago?"));
            QCOMPARE(
                q->messageLabel()->text(),
                QStringLiteral("¿Estás seguro que querés eliminar \"Tarjeta\"?\n\nEsta acción no se puede deshacer."));
            if (escape)
                QTest::keyClick(q, Qt::Key_Escape);
            else
                q->cancelButton()->click();
            QTRY_VERIFY(!f.manager->dialogoAbierto());
        }
        QCOMPARE(fila("metodos_pago", "Tarjeta").activo, 1);
        QVERIFY(textosBarras(&f.ventana).isEmpty());

        for (int i = 0; i < 3; ++i) {
            // The name is read before the click, as the card is gone afterwards. Index 0 is right
            // in all three rounds because the next card moves up: Efectivo, then Tarjeta, then
            // Transferencia.
            const QString nombre = f.nombres().first();
            f.manager->botonEliminar(0)->click();
            qobject_cast<ConfirmDialog *>(f.manager->dialogoAbierto())->confirmButton()->click();
            QTRY_VERIFY(!f.manager->dialogoAbierto());
            // Bars from earlier rounds may still be showing, so the newest one is compared.
            QCOMPARE(textosBarras(&f.ventana).last(), QStringLiteral("\"") + nombre + QStringLiteral("\" eliminado"));
            QCOMPARE(fila("metodos_pago", nombre).activo, 0);
        }
        // No row is active any more: the holder answers an empty list and the manager must show
        // its empty view in place of the cards.
        QVERIFY(f.providers.configuracion().metodosPago().isEmpty());
        QVERIFY(f.manager->vacio()->isVisible());
        QCOMPARE(f.manager->vacio()->titleLabel()->text(), QStringLiteral("No hay métodos de pago configurados"));
        QCOMPARE(f.manager->vacio()->actionButton()->text(), QStringLiteral("Crear método de pago"));
        // The button in the empty view has to open the same dialog as "Agregar", for it is the
        // obvious way on when there are no cards.
        f.manager->vacio()->actionButton()->click();
        QVERIFY(f.dialogo());
        f.dialogo()->reject();
    }

    // Controls follow the rights, and the holder refuses a write the user has no right to even when
    // the dialog is reached.
    void derechos_data()
    {
        QTest::addColumn<bool>("crear");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("eliminar");
        // The right to see the settings is not a column: derechos() grants it in each row, and
        // these three vary on top of it.
        QTest::newRow("solo ver") << false << false << false;
        QTest::newRow("crear") << true << false << false;
        QTest::newRow("editar y eliminar") << false << true << true;
    }
    void derechos()
    {
        QFETCH(bool, crear);
        QFETCH(bool, editar);
        QFETCH(bool, eliminar);
        Fixture f(Catalogo::TiposEquipo, SesionPrueba::Derechos{true, crear, editar, eliminar});
        QCOMPARE(f.manager->botonAgregar()->isEnabled(), crear);
        QCOMPARE(f.manager->botonEditar(0)->isEnabled(), editar);
        QCOMPARE(f.manager->botonEliminar(0)->isEnabled(), eliminar);
        const int antes = cuantas("tipos_equipo");
        // Calls the method instead of pressing the button, which is disabled in the two rows
        // without crear and would ignore a click. This is how the dialog is reached without the
        // right.
        f.manager->abrirNuevo();
        f.llenarYGuardar(QStringLiteral("Consola"), QString());
        if (crear) {
            QTRY_VERIFY(!f.manager->dialogoAbierto());
            QCOMPARE(cuantas("tipos_equipo"), antes + 1);
        } else {
            // A refusal comes at saving, not at opening: the dialog stays with its texts and no
            // row is added.
            QVERIFY(f.dialogo()->isVisible());
            // The missing right is a refusal: its sentence alone, orange, not a red "Error al guardar".
            QVERIFY2(textosBarras(&f.ventana).last().startsWith(QStringLiteral("No tenés permiso")),
                     qPrintable(textosBarras(&f.ventana).last()));
            QCOMPARE(ultimaBarra(&f.ventana)->kind(), MessageBar::kindName(MessageBar::Kind::Warning));
            QCOMPARE(cuantas("tipos_equipo"), antes);
            // The button must work again after a refusal; left busy, it would block a second try.
            QVERIFY(f.dialogo()->botonGuardar()->isEnabled());
            f.dialogo()->reject();
        }
    }

    void tiposSembradosConSusIconos()
    {
        Fixture f(Catalogo::TiposEquipo);
        QCOMPARE(f.nombres(), (QStringList{"Computadora", "Celular", "Tablet", "Otros"}));
        QStringList iconos;
        // A type without an icon adds an empty string, so the list keeps its length and the
        // comparison shows which place is wrong.
        for (const ElementoCatalogo &t : f.providers.configuracion().tipos())
            iconos << t.icono.value_or(QString());
        QCOMPARE(iconos, (QStringList{"laptop", "smartphone", "tablet", "wrench"}));
        // The card's name goes into the failure message, since a bare "is empty" would not say
        // which type lacks its description.
        for (QWidget *t : f.manager->tarjetas())
            QVERIFY2(!descripcionDe(t).isEmpty(), qPrintable(nombreDe(t)));
        guardarCaptura(f.manager, QStringLiteral("tipos_equipo"));
    }

    // One type goes through creating, changing its icon and then being offered by the equipment
    // editor. The steps depend on one another: the later indexes count the new type as card 0.
    void crearTipoLoOfreceElEditorDeEquipos()
    {
        Fixture f(Catalogo::TiposEquipo);
        f.manager->botonAgregar()->click();
        CatalogoDialog *d = f.dialogo();
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Nuevo tipo de equipo"));
        // The reference number is a matter of payment methods. For this catalogue the check box is
        // not created, so the pointer is null.
        QVERIFY(!d->referencia());
        // Fixes the number of icons on offer. Adding or removing a key in that list means changing
        // this number too.
        QCOMPARE(d->selector()->keys().size(), 126);
        QCOMPARE(d->selector()->markedKeys(), QStringList{"laptop"});
        guardarCaptura(d, QStringLiteral("tipo_equipo_dialogo"));
        // No tile tapped: the laptop is stored.
        f.llenarYGuardar(QStringLiteral(" Impresora 3D "), QStringLiteral("  FDM y resina "));
        QTRY_VERIFY(!f.manager->dialogoAbierto());
        QCOMPARE(textosBarras(&f.ventana), QStringList{"Tipo de equipo creado"});
        const Fila r = fila("tipos_equipo", "Impresora 3D");
        QCOMPARE(r.icono, QStringLiteral("laptop"));
        QCOMPARE(r.descripcion.toString(), QStringLiteral("FDM y resina"));
        QCOMPARE(r.orden, 0);
        // The cards are rebuilt after the save, so the first name may need a moment to change.
        QTRY_COMPARE(f.nombres().first(), QStringLiteral("Impresora 3D"));

        // A tapped tile is stored on edit.
        f.manager->botonEditar(0)->click();
        QTest::mouseClick(f.dialogo()->selector()->tile("printer"), Qt::LeftButton);
        QCOMPARE(f.dialogo()->selector()->markedKeys(), QStringList{"printer"});
        QTest::mouseClick(f.dialogo()->botonGuardar(), Qt::LeftButton);
        QTRY_VERIFY(!f.manager->dialogoAbierto());
        QCOMPARE(fila("tipos_equipo", "Impresora 3D").icono, QStringLiteral("printer"));

        // Deleting "Tablet": the editor offers the active types by name, the new one first.
        f.manager->botonEliminar(3)->click();
        // Index 3 is "Tablet" because the new type stands in front: Impresora 3D 0, Computadora 1,
        // Celular 2, Tablet 3.
        qobject_cast<ConfirmDialog *>(f.manager->dialogoAbierto())->confirmButton()->click();
        QTRY_VERIFY(!f.manager->dialogoAbierto());
        // The editor is made after the deletion and loaded by hand, as no router shows it here.
        // Its list must then match the stored types, without the deleted one.
        EquipoNuevoPage editor;
        editor.reload();
        QStringList ofrecidos;
        for (int i = 0; i < editor.comboTipo()->count(); ++i)
            ofrecidos << editor.comboTipo()->itemText(i);
        QCOMPARE(ofrecidos, (QStringList{"Impresora 3D", "Computadora", "Celular", "Otros"}));
    }

    // Equipment keeps its type as a text of its own. Renaming the catalogue entry must leave that
    // text alone, so existing equipment goes on reading "Celular".
    void renombrarTipoNoTocaLosEquipos()
    {
        Fixture f(Catalogo::TiposEquipo);
        const QString ahora = IsoDate::now();
        const qint64 cliente =
            SQLiteService::insertCliente({{"nombre", "Marta"}, {"apellido", "Suárez"}, {"telefono", "098"}});
        const qint64 equipo = SQLiteService::insertEquipo(
            {{"cliente_id", cliente}, {"tipo", "Celular"}, {"created_at", ahora}, {"updated_at", ahora}});
        f.manager->botonEditar(1)->click();
        f.llenarYGuardar(QStringLiteral("Teléfono"), QStringLiteral("Móviles"));
        QTRY_VERIFY(!f.manager->dialogoAbierto());
        QCOMPARE(textosBarras(&f.ventana), QStringList{"Tipo de equipo actualizado"});
        // Card 1 is Celular, whose position is 2 because the seeded ones count from 1. The renamed
        // row still holds 2, so it was updated in place and not created again.
        QCOMPARE(fila("tipos_equipo", "Teléfono").orden, 2);
        QCOMPARE(SQLiteService::database()
                     .rawQuery(QStringLiteral("SELECT tipo FROM equipos WHERE id = ?"), {equipo})
                     .first()
                     .value("tipo")
                     .toString(),
                 QStringLiteral("Celular"));
    }
};

// Supplies main() with an application object and runs the slots. The .moc include below it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstCatalogosConfig)
#include "tst_catalogos_config.moc"
