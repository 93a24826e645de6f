// The custom order-state manager on a real database: creating, editing, dragging into a new place
// (all positions in one transaction), deleting (the row stays, inactive), and what the settings
// holder then answers; the controls follow the signed-in user's rights, and so do the operations.
#include "core/database/sqlite_service_conexion.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/estado_orden_manager.h"
#include "shared/widgets/color_swatch.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/text_field.h"
#include "support/sesion_prueba.h"
#include "support/ui_router_fixture.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Reads the table directly, inactive rows included. The order is by id, thus by creation and not
// by position: first() is the state sown first and last() the newest.
RowList filas()
{
    return SQLiteService::database().rawQuery(
        QStringLiteral("SELECT id, clave, nombre, descripcion, color, orden, activo FROM estados_orden_custom ORDER BY id"));
}

// Writes an active state straight into the table, past the manager, the holder and the rights, so
// it works before anybody has signed in. The default QVariant is stored as NULL, meaning no
// description. Answers the new row's id.
qint64 sembrar(const QString &clave, const QString &nombre, int orden, const QString &color = QStringLiteral("#4CAF50"),
               const QVariant &descripcion = QVariant())
{
    return SQLiteService::database().insert(QStringLiteral("estados_orden_custom"),
                                            {{QStringLiteral("clave"), clave},
                                             {QStringLiteral("nombre"), nombre},
                                             {QStringLiteral("descripcion"), descripcion},
                                             {QStringLiteral("color"), color},
                                             {QStringLiteral("orden"), orden},
                                             {QStringLiteral("activo"), 1},
                                             {QStringLiteral("created_at"), IsoDate::now()},
                                             {QStringLiteral("updated_at"), IsoDate::now()}});
}

// The names as the screen shows them, in card order. Comparing them with nombresHolder() and
// filas() shows whether screen, holder and table agree.
QStringList nombresTarjetas(EstadoOrdenManager *m)
{
    QStringList out;
    for (QWidget *c : m->tarjetas())
        out.append(c->findChild<QLabel *>(QStringLiteral("nombreEstado"))->text());
    return out;
}

QStringList nombresHolder(const QList<EstadoOrdenConfig> &lista)
{
    QStringList out;
    for (const EstadoOrdenConfig &e : lista)
        out.append(e.nombre);
    return out;
}

// holder refers into f.providers, so f must stay declared before it: members are initialised in
// the order of declaration. The manager is a child of f.stack, which owns it.
struct Gestor {
    UiRouterFixture f;
    ConfiguracionProvider &holder;
    EstadoOrdenManager *m = nullptr;

    // With false nobody is signed in, and the test has to do it before abrir(); derechos() uses
    // this for its technician.
    explicit Gestor(bool admin = true) : holder(f.providers.configuracion())
    {
        if (admin)
            SesionPrueba::entrarComoAdmin();
    }
    // Kept apart from the constructor so that a test can sow its rows first, because the manager
    // shows what its load finds. It can be called again for a fresh manager once the old one has
    // been deleted.
    void abrir()
    {
        m = new EstadoOrdenManager(&f.stack);
        f.stack.addWidget(m);
        f.stack.setCurrentWidget(m);
        QTRY_VERIFY(!m->isLoading());
        // Lets pending layout and show events run, so the cards have their final places before a
        // test clicks or measures them.
        QApplication::processEvents();
    }
    // Finds a dialog by object name among the manager's children. Null means that it is not there
    // or already destroyed, and the tests wait for that as the sign of a finished save.
    FormDialog *dialogo(const QString &nombre) const { return m->findChild<FormDialog *>(nombre); }
    static void escribir(FormDialog *d, const QString &campo, const QString &texto)
    {
        auto *t = d->findChild<TextField *>(campo);
        // Emptied first, since an edit dialog opens with stored text. With an empty texto the
        // method stops here, and that is how a test clears a field.
        t->setText(QString());
        if (!texto.isEmpty())
            teclear(t->editor(), texto);
    }
    // Swatches have no text to search for, so the colour is found by its accessible name. A name
    // that no swatch has clicks nothing, and the colour check after the save is what would show
    // it.
    static void elegirColor(FormDialog *d, const QString &nombreColor)
    {
        for (ColorSwatch *s : d->findChildren<ColorSwatch *>())
            if (s->accessibleName() == nombreColor)
                QTest::mouseClick(s, Qt::LeftButton);
    }
    // Null when no swatch is marked, as happens for a stored colour that the palette does not
    // contain.
    static ColorSwatch *marcado(FormDialog *d)
    {
        for (ColorSwatch *s : d->findChildren<ColorSwatch *>())
            if (s->isChecked())
                return s;
        return nullptr;
    }
};

} // namespace

// Each test sows its own states, opens the manager and acts through the cards, then compares
// table, screen and holder. Where a control would be disabled or a fault is needed, it calls the
// manager or the holder directly.
class TstEstadoOrdenManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends QStandardPaths to its test locations, so nothing here reads or writes the user's
        // own folders. It has to come before anything asks for a path.
        QStandardPaths::setTestModeEnabled(true);
        const bool oscuro = qEnvironmentVariable("QUORVEX_TEST_THEME") == QLatin1String("dark");
        QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    }

    void crear_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("barra");      // the bar shown (a prefix)
        QTest::addColumn<QString>("guardada");   // the stored key; empty: nothing stored
        QTest::addColumn<QVariant>("descGuardada");
        QTest::newRow("key formed from capitals and blanks")
            << "Esperando Repuesto" << "Esperando Repuesto" << "Orden pausada"
            << "Estado \"Esperando Repuesto\" creado exitosamente" << "esperando_repuesto" << QVariant("Orden pausada");
        // An empty description becomes NULL, while the next row's two blanks are kept as typed:
        // the description is not trimmed here.
        QTest::newRow("empty description stored as none")
            << "Presupuestado" << "presupuestado" << "" << "Estado \"Presupuestado\" creado exitosamente"
            << "presupuestado" << QVariant();
        QTest::newRow("blank description stored as typed")
            << "Revisión" << "revision" << "  " << "Estado \"Revisión\" creado" << "revision" << QVariant("  ");
        // The key is formed first and compared afterwards: "En Proceso" becomes en_proceso, which
        // is a base state. Comparing the typed text would let it through.
        QTest::newRow("base key written with a blank") << "X" << "En Proceso" << "" << "La clave no puede ser uno de los estados base" << "" << QVariant();
        QTest::newRow("base key") << "X" << "en_proceso" << "" << "La clave no puede ser uno de los estados base" << "" << QVariant();
        QTest::newRow("base key in capitals") << "X" << "ENTREGADO" << "" << "La clave no puede ser uno de los estados base" << "" << QVariant();
        QTest::newRow("empty name") << "" << "algo" << "" << "El nombre y la clave son obligatorios" << "" << QVariant();
        QTest::newRow("empty key") << "Algo" << "" << "" << "El nombre y la clave son obligatorios" << "" << QVariant();
        // The key passes the form's own checks, and the insert then fails because the inactive row
        // still holds it. Hence the "Error al" text and not a hint on what to change.
        QTest::newRow("key of a deleted state") << "Otra" << "viejo" << "" << "Error al crear estado: " << "" << QVariant();
    }
    void crear()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, clave);
        QFETCH(QString, descripcion);
        QFETCH(QString, barra);
        QFETCH(QString, guardada);
        QFETCH(QVariant, descGuardada);
        Gestor g;
        // A deleted state still holds its key.
        const qint64 viejo = sembrar(QStringLiteral("viejo"), QStringLiteral("Viejo"), 0);
        // sembrar() stores active rows, so this one is switched off afterwards. It keeps its row
        // and its key.
        SQLiteService::database().execute(QStringLiteral("UPDATE estados_orden_custom SET activo = 0 WHERE id = ?"), {viejo});
        sembrar(QStringLiteral("primero"), QStringLiteral("Primero"), 0);
        g.abrir();
        // The inactive state has no card, though its row is in the table.
        QCOMPARE(nombresTarjetas(g.m), QStringList{QStringLiteral("Primero")});

        QTest::mouseClick(g.m->botonAgregar(), Qt::LeftButton);
        FormDialog *d = g.dialogo(QStringLiteral("dialogoNuevoEstado"));
        QVERIFY(d);
        QTRY_VERIFY(d->isVisible());
        // Blue is chosen when the dialog opens.
        QCOMPARE(Gestor::marcado(d)->color(), QColor(0x21, 0x96, 0xF3));
        Gestor::escribir(d, QStringLiteral("nombre"), nombre);
        Gestor::escribir(d, QStringLiteral("clave"), clave);
        Gestor::escribir(d, QStringLiteral("descripcion"), descripcion);
        // A colour other than the default, so the stored value shows that the choice was used:
        // "Rosa" must arrive as #E91E63.
        Gestor::elegirColor(d, QStringLiteral("Rosa"));
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);

        // Read with no wait after the click: the write has to be complete when the click returns.
        const RowList rows = filas();
        // An empty guardada marks the rows that must be refused. They end inside this block with
        // nothing stored.
        if (guardada.isEmpty()) {
            // A refusal is shown in the dialog, where the user is still typing. A success is shown
            // by the manager, as the dialog is gone by then.
            QVERIFY(textosBarras(d).last().startsWith(barra));
            // SQLite's text is for the log only.
            if (barra.startsWith(QStringLiteral("Error al crear")))
                QCOMPARE(textosBarras(d).last(), QStringLiteral("Error al crear estado: Ocurrió un error inesperado."));
            // What the user must change reads orange; a failure red.
            QCOMPARE(ultimaBarra(d)->kind(), MessageBar::kindName(barra.startsWith(QStringLiteral("Error al"))
                                                                     ? MessageBar::Kind::Error
                                                                     : MessageBar::Kind::Warning));
            QVERIFY(d->isVisible());  // stays open with its inputs
            QCOMPARE(d->findChild<TextField *>(QStringLiteral("nombre"))->text(), nombre);
            // The two sown rows, "viejo" and "primero", and no third.
            QCOMPARE(rows.size(), 2);
            QCOMPARE(nombresHolder(g.holder.estadosCustom()), QStringList{QStringLiteral("Primero")});
            d->reject();
            return;
        }
        // The dialog is looked up again each time and not through d, which points to nothing once
        // the dialog has been destroyed.
        QTRY_VERIFY(!g.dialogo(QStringLiteral("dialogoNuevoEstado")));
        QVERIFY(textosBarras(g.m).last().startsWith(barra));
        QCOMPARE(rows.size(), 3);
        // Ordered by id, the last row is the one just created.
        const QVariantMap r = rows.last();
        QCOMPARE(r.value("clave").toString(), guardada);
        QCOMPARE(r.value("nombre").toString(), nombre);
        QCOMPARE(r.value("descripcion"), descGuardada);
        QCOMPARE(r.value("color").toString(), QStringLiteral("#E91E63"));
        QCOMPARE(r.value("orden").toInt(), 1); // after the one state already there
        QCOMPARE(r.value("activo").toInt(), 1);
        // The card shows at once, and the holder (what the rest of the program reads) answers it.
        QCOMPARE(nombresTarjetas(g.m), (QStringList{QStringLiteral("Primero"), nombre}));
        QCOMPARE(nombresHolder(g.holder.getEstadosCustom()), (QStringList{QStringLiteral("Primero"), nombre}));
    }

    // The colour is the part that varies: kept, changed, not in the palette, or unreadable. The
    // name and the description are edited the same way in all four rows.
    void editar_data()
    {
        QTest::addColumn<QString>("colorGuardado");
        QTest::addColumn<QString>("toque");        // the swatch tapped; empty: none
        QTest::addColumn<bool>("marcado");         // a swatch marked when the dialog opens
        QTest::addColumn<QString>("colorFinal");
        QTest::newRow("palette colour kept") << "#4CAF50" << "" << true << "#4CAF50";
        QTest::newRow("palette colour changed") << "#4CAF50" << "Ámbar" << true << "#FFC107";
        // No swatch can be marked for this colour, yet it is valid. Saving without a tap must
        // store it again and not swap it for a palette colour.
        QTest::newRow("colour outside the palette kept") << "#3B82F6" << "" << false << "#3B82F6";
        // "verde" is no colour name that QColor reads, so the save replaces it with the blue that
        // a new state starts with.
        QTest::newRow("unreadable colour saved as blue") << "verde" << "" << false << "#2196F3";
    }
    void editar()
    {
        QFETCH(QString, colorGuardado);
        QFETCH(QString, toque);
        QFETCH(bool, marcado);
        QFETCH(QString, colorFinal);
        Gestor g;
        const qint64 id = sembrar(QStringLiteral("espera"), QStringLiteral("Espera"), 0, colorGuardado,
                                  QStringLiteral("Piezas en camino"));
        g.abrir();
        // The label exists while there is a description. It is looked for again at the end, when
        // it must be gone.
        QVERIFY(g.m->tarjetas().first()->findChild<QLabel *>(QStringLiteral("descripcionEstado")));
        QTest::mouseClick(g.m->tarjetas().first()->findChild<IconButton *>(QStringLiteral("editarEstado")),
                          Qt::LeftButton);
        FormDialog *d = g.dialogo(QStringLiteral("dialogoEditarEstado"));
        QVERIFY(d);
        auto *clave = d->findChild<TextField *>(QStringLiteral("clave"));
        QCOMPARE(clave->text(), QStringLiteral("espera"));
        // The key is shown but cannot be edited; the row must still hold "espera" after the save.
        QVERIFY(!clave->isEnabled());
        QCOMPARE(Gestor::marcado(d) != nullptr, marcado);
        // The first save has no name and must be refused without writing. The second goes through
        // the same dialog, so a refusal has to leave it usable.
        Gestor::escribir(d, QStringLiteral("nombre"), QString());
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        QCOMPARE(textosBarras(d).last(), QStringLiteral("El nombre es obligatorio"));
        QCOMPARE(ultimaBarra(d)->kind(), MessageBar::kindName(MessageBar::Kind::Warning));
        QCOMPARE(filas().first().value("nombre").toString(), QStringLiteral("Espera"));

        Gestor::escribir(d, QStringLiteral("nombre"), QStringLiteral("En espera"));
        Gestor::escribir(d, QStringLiteral("descripcion"), QString()); // clearing removes it
        if (!toque.isEmpty())
            Gestor::elegirColor(d, toque);
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!g.dialogo(QStringLiteral("dialogoEditarEstado")));
        QCOMPARE(textosBarras(g.m).last(), QStringLiteral("Estado actualizado exitosamente"));
        const QVariantMap r = filas().first();
        // The same id: the state was updated in place, not replaced by a new row.
        QCOMPARE(r.value("id").toLongLong(), id);
        QCOMPARE(r.value("clave").toString(), QStringLiteral("espera"));
        QCOMPARE(r.value("nombre").toString(), QStringLiteral("En espera"));
        // NULL, not an empty text, the same rule as when creating. The holder answers it as an
        // optional without a value.
        QVERIFY(r.value("descripcion").isNull());
        QCOMPARE(r.value("color").toString(), colorFinal);
        QCOMPARE(nombresTarjetas(g.m), QStringList{QStringLiteral("En espera")});
        QVERIFY(!g.m->tarjetas().first()->findChild<QLabel *>(QStringLiteral("descripcionEstado")));
        g.holder.getEstadosCustom();
        QVERIFY(!g.holder.estadosCustom().first().descripcion);
    }

    // Dragging the last card by its handle onto the first stores 0, 1, 2 in the new order.
    void reordenarArrastrando()
    {
        Gestor g;
        sembrar(QStringLiteral("a"), QStringLiteral("Alfa"), 0);
        sembrar(QStringLiteral("b"), QStringLiteral("Beta"), 1);
        sembrar(QStringLiteral("c"), QStringLiteral("Gama"), 2);
        g.abrir();
        QCOMPARE(nombresTarjetas(g.m), (QStringList{"Alfa", "Beta", "Gama"}));
        int cambios = 0;
        // Connected after the manager has loaded, so signals from the load are not counted.
        connect(&g.holder, &ConfiguracionProvider::changed, this, [&] { ++cambios; });

        QWidget *asa = g.m->tarjetas().last()->findChild<QWidget *>(QStringLiteral("asa"));
        QWidget *primera = g.m->tarjetas().first();
        const QPoint desde = asa->rect().center();
        // The drop point lies just inside the top of the first card, 10 pixels across and 2 down.
        // It is converted to the handle's coordinates because the widget that was pressed goes on
        // receiving the mouse during a drag. Here y is negative, as the first card is above the
        // handle.
        const QPoint hasta = asa->mapFromGlobal(primera->mapToGlobal(QPoint(10, 2)));
        QMouseEvent press(QEvent::MouseButtonPress, desde, asa->mapToGlobal(desde), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(asa, &press);
        // A move has no button of its own but reports the left one as held down. Without that held
        // button it would be plain hovering and not a drag.
        QMouseEvent move(QEvent::MouseMove, hasta, asa->mapToGlobal(hasta), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(asa, &move);
        // The reverse of the press: the left button is the one that changed, and none is held any
        // more. sendEvent() delivers at once, so the drop has been handled when the call returns.
        QMouseEvent release(QEvent::MouseButtonRelease, hasta, asa->mapToGlobal(hasta), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(asa, &release);

        QCOMPARE(cambios, 1); // one write, one change
        // filas() is ordered by id, so the new order is seen in the orden values, looked up by
        // name.
        QMap<QString, int> orden;
        for (const QVariantMap &r : filas())
            orden.insert(r.value("nombre").toString(), r.value("orden").toInt());
        QCOMPARE(orden.value("Gama"), 0);
        QCOMPARE(orden.value("Alfa"), 1);
        QCOMPARE(orden.value("Beta"), 2);
        QTRY_COMPARE(nombresTarjetas(g.m), (QStringList{"Gama", "Alfa", "Beta"}));
        // A new manager (the settings page opened again) reads the same order.
        delete g.m;
        // Makes a new manager in place of the deleted one. Its order can come from no widget, only
        // from what was stored.
        g.abrir();
        QCOMPARE(nombresTarjetas(g.m), (QStringList{"Gama", "Alfa", "Beta"}));
        QCOMPARE(nombresHolder(g.holder.estadosCustom()), (QStringList{"Gama", "Alfa", "Beta"}));
    }

    // Without the mouse: "Bajar"/"Subir" named with the state, or Alt+↓/↑ anywhere on the card,
    // move it one place; the focus stays on the moved state, so it can be moved on; the first
    // state cannot go up nor the last down.
    void reordenarConTeclado_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("buttons") << "botones";
        // The two Alt rows start from different buttons of the card, to show that the shortcut
        // belongs to the card and not to the move button.
        QTest::newRow("Alt+arrows on the move button") << "alt";
        QTest::newRow("Alt+arrows on the edit button") << "altEditar";
    }
    void reordenarConTeclado()
    {
        QFETCH(QString, como);
        Gestor g;
        sembrar(QStringLiteral("a"), QStringLiteral("Alfa"), 0);
        sembrar(QStringLiteral("b"), QStringLiteral("Beta"), 1);
        sembrar(QStringLiteral("c"), QStringLiteral("Gama"), 2);
        g.abrir();
        g.f.stack.activateWindow();
        // Keyboard focus exists only in an active window; without this wait focusWidget() could be
        // null.
        QVERIFY(QTest::qWaitForWindowActive(&g.f.stack));
        // Looks the button up afresh on each call, by the card's present place. A button kept from
        // before a move could belong to a card that has since been rebuilt.
        const auto boton = [&g](int fila, const char *nombre) {
            return g.m->tarjetas().at(fila)->findChild<IconButton *>(QString::fromLatin1(nombre));
        };
        // At the ends one direction has nowhere to go, so its button is disabled.
        QVERIFY(!boton(0, "subirEstado")->isEnabled());
        QVERIFY(!boton(2, "bajarEstado")->isEnabled());
        QCOMPARE(boton(0, "bajarEstado")->accessibleName(), QStringLiteral("Bajar Alfa"));
        QCOMPARE(boton(0, "editarEstado")->accessibleName(), QStringLiteral("Editar Alfa"));
        QCOMPARE(boton(0, "eliminarEstado")->accessibleName(), QStringLiteral("Eliminar Alfa"));

        // Alfa goes down twice, then back up once.
        QWidget *foco = como == QLatin1String("altEditar") ? boton(0, "editarEstado") : boton(0, "bajarEstado");
        foco->setFocus(Qt::TabFocusReason);
        // Alfa starts at 0 and goes to 1, to 2, and back to 1. That gives Beta, Alfa, Gama. The
        // second and third moves start from wherever the first left the focus.
        for (const int tecla : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) {
            QWidget *actual = QApplication::focusWidget();
            QVERIFY(actual);
            if (como == QLatin1String("botones")) {
                // The card is the parent of the focused control, and its index says where the
                // state is now. The controls must therefore be direct children of the card.
                QAbstractButton *b = boton(g.m->tarjetas().indexOf(actual->parentWidget()),
                                           tecla == Qt::Key_Down ? "bajarEstado" : "subirEstado");
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, Qt::Key_Space);
            } else {
                // Sent to whatever holds the focus, as a real key press would be. After a move
                // that must be a control on the moved card.
                QTest::keyClick(actual, Qt::Key(tecla), Qt::AltModifier);
            }
            // The focus is on the state just moved.
            QVERIFY(QApplication::focusWidget());
            // Checked after each move. The hard case is the second: Alfa is then last, where
            // "Bajar" is disabled and cannot keep the focus, so another control on the same card
            // has to take it.
            QCOMPARE(QApplication::focusWidget()
                         ->parentWidget()
                         ->findChild<QLabel *>(QStringLiteral("nombreEstado"))
                         ->text(),
                     QStringLiteral("Alfa"));
        }
        QTRY_COMPARE(nombresTarjetas(g.m), (QStringList{"Beta", "Alfa", "Gama"}));
        QMap<QString, int> orden;
        for (const QVariantMap &r : filas())
            orden.insert(r.value("nombre").toString(), r.value("orden").toInt());
        QCOMPARE(orden.value("Beta"), 0);
        QCOMPARE(orden.value("Alfa"), 1);
        QCOMPARE(orden.value("Gama"), 2);
    }

    // A write that fails in the middle of a reordering leaves every position as it was.
    void reordenarEsUnaTransaccion()
    {
        Gestor g;
        sembrar(QStringLiteral("a"), QStringLiteral("Alfa"), 0);
        sembrar(QStringLiteral("b"), QStringLiteral("Beta"), 1);
        sembrar(QStringLiteral("c"), QStringLiteral("Gama"), 2);
        g.abrir();
        // Beta's row refuses any change of position; Gama's and Alfa's are written before it.
        SQLiteService::database().execute(QStringLiteral(
            "CREATE TRIGGER no_mover BEFORE UPDATE OF orden ON estados_orden_custom WHEN OLD.clave = 'b' "
            "BEGIN SELECT RAISE(ABORT, 'posición bloqueada'); END"));
        // Moves index 2 to 0, which asks for Gama 0, Alfa 1, Beta 2. Beta comes last, so two
        // updates have already succeeded when the trigger stops the third. RAISE(ABORT) undoes
        // just the failing statement; the earlier two are undone only by rolling back a
        // transaction around them.
        g.m->_reordenarEstados(2, 0);
        QVERIFY(textosBarras(g.m).last().startsWith(QStringLiteral("Error al actualizar estado: ")));
        QCOMPARE(ultimaBarra(g.m)->kind(), MessageBar::kindName(MessageBar::Kind::Error));
        QStringList guardado;
        // The rows come by id, so an untouched table reads Alfa=0, Beta=1, Gama=2. Without the
        // rollback it would be Alfa=1, Beta=1, Gama=0.
        for (const QVariantMap &r : filas())
            guardado.append(r.value("nombre").toString() + "=" + r.value("orden").toString());
        QCOMPARE(guardado, (QStringList{"Alfa=0", "Beta=1", "Gama=2"}));
        // The screen and the holder must not keep the order that failed to be stored.
        QCOMPARE(nombresTarjetas(g.m), (QStringList{"Alfa", "Beta", "Gama"}));
        QCOMPARE(nombresHolder(g.holder.estadosCustom()), (QStringList{"Alfa", "Beta", "Gama"}));
    }

    // Both answers to the question. Either way the table keeps its two rows; the difference is in
    // activo and in what is shown.
    void eliminar_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("Eliminar") << true;
        QTest::newRow("Cancelar") << false;
    }
    void eliminar()
    {
        QFETCH(bool, confirmar);
        Gestor g;
        sembrar(QStringLiteral("a"), QStringLiteral("Alfa"), 0);
        sembrar(QStringLiteral("b"), QStringLiteral("Beta"), 1);
        g.abrir();
        QTest::mouseClick(g.m->tarjetas().first()->findChild<IconButton *>(QStringLiteral("eliminarEstado")),
                          Qt::LeftButton);
        FormDialog *d = g.dialogo(QStringLiteral("dialogoEliminarEstado"));
        QVERIFY(d);
        // The whole question is compared, including the promise that orders using the state are
        // not affected.
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("pregunta"))->text(),
                 QStringLiteral("¿Estás seguro de que querés eliminar el estado \"Alfa\"?\n\n"
                                "Las órdenes que usen este estado no se verán afectadas."));
        QTest::mouseClick(confirmar ? d->confirmButton() : d->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!g.dialogo(QStringLiteral("dialogoEliminarEstado")));
        const RowList rows = filas();
        QCOMPARE(rows.size(), 2); // never removed
        // Alfa was sown first and is the first row by id, whatever its state.
        QCOMPARE(rows.first().value("activo").toInt(), confirmar ? 0 : 1);
        const QStringList quedan = confirmar ? QStringList{"Beta"} : QStringList{"Alfa", "Beta"};
        QCOMPARE(nombresTarjetas(g.m), quedan);
        // The deleted state must be gone for the rest of the program as well, not just from the
        // cards.
        QCOMPARE(nombresHolder(g.holder.getEstadosCustom()), quedan);
        if (confirmar)
            QCOMPARE(textosBarras(g.m).last(), QStringLiteral("Estado \"Alfa\" eliminado"));
    }

    void derechos_data()
    {
        QTest::addColumn<bool>("crear");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("eliminar");
        QTest::newRow("only view") << false << false << false;
        QTest::newRow("create only") << true << false << false;
        QTest::newRow("edit and delete") << false << true << true;
    }
    void derechos()
    {
        QFETCH(bool, crear);
        QFETCH(bool, editar);
        QFETCH(bool, eliminar);
        // No administrator here: the technician signs in after the rows are sown, which sembrar()
        // can do without any right.
        Gestor g(false);
        const qint64 id = sembrar(QStringLiteral("a"), QStringLiteral("Alfa"), 0);
        sembrar(QStringLiteral("b"), QStringLiteral("Beta"), 1);
        QVERIFY(SesionPrueba::entrarComoTecnico(QStringLiteral("Tomás"), QStringLiteral("configuracion"),
                                                SesionPrueba::Derechos{true, crear, editar, eliminar}));
        g.abrir();
        QCOMPARE(g.m->botonAgregar()->isEnabled(), crear);
        QWidget *card = g.m->tarjetas().first();
        QCOMPARE(card->findChild<IconButton *>(QStringLiteral("editarEstado"))->isEnabled(), editar);
        // Dragging and the move buttons are ways of editing, so both follow editar and not a right
        // of their own.
        QCOMPARE(card->findChild<QWidget *>(QStringLiteral("asa"))->isEnabled(), editar);
        // "Bajar" is used because this is the first card, whose "Subir" is disabled whatever the
        // rights are.
        QCOMPARE(card->findChild<IconButton *>(QStringLiteral("bajarEstado"))->isEnabled(), editar);
        QCOMPARE(card->findChild<IconButton *>(QStringLiteral("eliminarEstado"))->isEnabled(), eliminar);
        // The operations check again, whatever the screen shows.
        auto falla = [](const std::function<void()> &op) {
            // Turns an exception into true, so that a refusal can be checked like a value. Only
            // exceptions derived from std::exception are caught.
            try {
                op();
            } catch (const std::exception &) {
                return true;
            }
            return false;
        };
        if (!editar) {
            QVERIFY(falla([&] { g.m->_reordenarEstados(1, 0); }) == false); // reported, not raised
            QCOMPARE(filas().first().value("orden").toInt(), 0);
            // Works on a copy of the holder's state. Changing its position has no effect until it
            // is handed to the holder, which must refuse it by throwing.
            EstadoOrdenConfig e = g.holder.estadosCustom().first();
            e.orden = 1;
            QVERIFY(falla([&] { g.holder.reordenarEstadosCustom({e}); }));
        }
        if (!eliminar)
            QVERIFY(falla([&] { g.holder.deleteEstadoCustom(id); }));
        if (!crear)
            QVERIFY(falla([&] {
                g.holder.createEstadoCustom(EstadoOrdenConfig{.clave = "z", .nombre = "Z", .color = "#2196F3"});
            }));
        // The forbidden calls left no trace: no row was added, and Alfa is still active.
        // Operations that the technician does have a right to are not called, so this holds for
        // each of the three rows.
        QCOMPARE(filas().size(), 2);
        QCOMPARE(filas().first().value("activo").toInt(), 1);
    }
};

// Supplies main() and runs the slots, with each _data function called before the test it belongs
// to. The .moc include has to follow the class, as it holds the meta-object code for it.
QTEST_MAIN(TstEstadoOrdenManager)
#include "tst_estado_orden_manager.moc"
