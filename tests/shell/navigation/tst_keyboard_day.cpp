// A day at the counter with the keyboard alone, in the real program's window over a real database
// in a temporary folder: sign in, take in a device with a part from stock, move the order on, send
// the customer the chat link, delete a product, reorder the custom states. Only keys reach the
// window (Tab, arrows, Enter, Space, Shift+F10, typing); the test reads what the program stored.
// Each step is written to the test's log as the keys pressed and where the focus went, which is
// the account of the run (also under Xvfb: QT_QPA_PLATFORM=xcb).
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/navigation/app_providers.h"
#include "core/utils/iso_date.h"
#include "core/utils/whatsapp_helper.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/equipo.h"
#include "core/records/orden.h"
#include "modules/ordenes/pages/orden_nueva_page.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "shared/widgets/text_field.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/app_sidebar.h"
#include "shell/navigation/quorvex_app.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include <functional>

namespace {

QString nombreDe(QWidget *w)
{
    QAccessibleInterface *i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return i ? i->text(QAccessible::Name) : QString();
}

QString describir(QWidget *w)
{
    if (!w)
        return QStringLiteral("(nada)");
    return QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(w->metaObject()->className()), nombreDe(w).left(60));
}

qint64 escalar(const QString &sql, const QVariantList &args = {})
{
    const RowList r = SQLiteService::database().rawQuery(sql, args);
    return r.isEmpty() ? -1 : r.first().first().toLongLong();
}

struct Dia {
    TestWorkspace ws;
    std::unique_ptr<QuorvexApp> app;
    QList<QUrl> chats;
    qint64 cliente = 0, equipo = 0, orden = 0, producto = 0, borrable = 0;

    Dia()
    {
        SQLiteService::setMultipleConfigs({
            {QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Demo")},
            {QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")},
        });
        // The administrator "Jefa" (PIN 1111), who signs in with the keys below.
        SesionPrueba::entrarComoAdmin();
        cliente =
            SQLiteService::insertCliente(QVariantMap{{QStringLiteral("nombre"), QStringLiteral("Zulma")},
                                                     {QStringLiteral("apellido"), QStringLiteral("Núñez")},
                                                     {QStringLiteral("telefono"), QStringLiteral("099 123 456")}});
        equipo = SQLiteService::insertEquipo(Equipo{.clienteId = cliente,
                                                    .tipo = QStringLiteral("Celular"),
                                                    .marca = QStringLiteral("Fénix"),
                                                    .modelo = QStringLiteral("X2")}
                                                 .toMap());
        orden = SQLiteService::insertOrden(Orden{.equipoId = equipo,
                                                 .clienteId = cliente,
                                                 .estado = EstadoOrden::recepcion,
                                                 .problemaReportado = QStringLiteral("Pantalla rota")}
                                               .toMap());
        producto =
            SQLiteService::insertProducto(QVariantMap{{QStringLiteral("nombre"), QStringLiteral("Pantalla Fénix X2")},
                                                      {QStringLiteral("codigo_interno"), QStringLiteral("PFX2")},
                                                      {QStringLiteral("stock_actual"), qint64(5)},
                                                      {QStringLiteral("precio_venta"), 120.0}});
        borrable =
            SQLiteService::insertProducto(QVariantMap{{QStringLiteral("nombre"), QStringLiteral("Batería vieja")},
                                                      {QStringLiteral("codigo_interno"), QStringLiteral("BV1")},
                                                      {QStringLiteral("stock_actual"), qint64(1)},
                                                      {QStringLiteral("precio_venta"), 10.0}});
        for (const auto &[clave, nombre, orden] :
             {std::tuple{"a", "Esperando repuesto", 0}, {"b", "En garantía", 1}, {"c", "Presupuesto enviado", 2}})
            SQLiteService::database().insert(QStringLiteral("estados_orden_custom"),
                                             {{QStringLiteral("clave"), QString::fromLatin1(clave)},
                                              {QStringLiteral("nombre"), QString::fromUtf8(nombre)},
                                              {QStringLiteral("color"), QStringLiteral("#4CAF50")},
                                              {QStringLiteral("orden"), orden},
                                              {QStringLiteral("activo"), 1},
                                              {QStringLiteral("created_at"), IsoDate::now()},
                                              {QStringLiteral("updated_at"), IsoDate::now()}});
        AuthService::instance().logout();
        WhatsAppHelper::setAbridorUrl([this](const QUrl &u) {
            chats << u;
            return true;
        });
        QuorvexAppOptions options;
        options.splashDelayMs = 0;
        options.update.manifestUrl = QUrl();
        app = std::make_unique<QuorvexApp>(options);
        app->resize(1280, 800);
        app->show();
    }
    ~Dia()
    {
        WhatsAppHelper::setAbridorUrl({});
        AuthService::instance().logout();
    }

    static QWidget *foco() { return QApplication::focusWidget(); }

    // A dialog that closed hands the window back; without a window manager (offscreen, bare
    // Xvfb) the main window has to be made the active one again, which restores its focus.
    void ventanaActiva()
    {
        if (QApplication::activeWindow())
            return;
        app->activateWindow();
        if (!QTest::qWaitForWindowActive(app.get()))
            qWarning("the window did not become the active one");
    }

    // A key to the widget with the focus, as the keyboard sends it.
    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString &para = QString())
    {
        ventanaActiva();
        QWidget *f = foco();
        QWidget *destino = f ? f : QApplication::activeWindow();
        QTest::keyClick(destino, Qt::Key(key), mods);
        QCoreApplication::processEvents();
        qInfo().noquote() << QStringLiteral("⌨ %1%2 → %3")
                                 .arg(QKeySequence(int(mods) | key).toString(QKeySequence::NativeText),
                                      para.isEmpty() ? QString() : QStringLiteral(" (") + para + QLatin1Char(')'),
                                      describir(foco()));
    }

    void escribir(const QString &texto)
    {
        teclear(foco(), texto);
        QCoreApplication::processEvents();
        qInfo().noquote() << QStringLiteral("⌨ \"%1\" → %2").arg(texto, describir(foco()));
    }

    // Tab (or Shift+Tab) until the focus is on what `es` accepts; false after `max` presses.
    bool tabHasta(const std::function<bool(QWidget *)> &es, const QString &que, int max = 150, bool atras = false)
    {
        int n = 0;
        QStringList vistos;
        ventanaActiva();
        for (; n <= max; ++n) {
            QWidget *f = foco();
            vistos << describir(f);
            if (f && es(f)) {
                qInfo().noquote()
                    << QStringLiteral("⌨ %1 ×%2 → %3").arg(atras ? "Mayús+Tab" : "Tab").arg(n).arg(describir(f));
                return true;
            }
            QTest::keyClick(f ? f : QApplication::activeWindow(), atras ? Qt::Key_Backtab : Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        vistos.removeDuplicates();
        qWarning().noquote()
            << QStringLiteral("Tab did not reach %1; it went through %2").arg(que, vistos.join(QStringLiteral(", ")));
        return false;
    }
    bool tabHastaNombre(const QString &nombre, int max = 150, bool atras = false)
    {
        return tabHasta([nombre](QWidget *w) { return nombreDe(w) == nombre; }, nombre, max, atras);
    }
    bool tabHastaEmpiece(const QString &inicio, int max = 150)
    {
        return tabHasta([inicio](QWidget *w) { return nombreDe(w).startsWith(inicio); }, inicio, max);
    }

    bool esperarLugar(const QString &lugar)
    {
        const bool ok = QTest::qWaitFor([&] { return app->router().location() == lugar; }, 5000);
        QCoreApplication::processEvents();
        QTest::qWait(50);
        return ok;
    }

    // Sign-in: the technician from the list, then the PIN on the keypad.
    bool entrar()
    {
        if (!esperarLugar(QStringLiteral("/login")))
            return false;
        app->activateWindow();
        if (!QTest::qWaitForWindowActive(app.get()))
            return false;
        if (!tabHastaNombre(QStringLiteral("Técnicos")))
            return false;
        tecla(Qt::Key_Down, {}, QStringLiteral("Jefa"));
        tecla(Qt::Key_Return);
        if (!tabHastaNombre(QStringLiteral("1")))
            return false;
        for (int i = 0; i < 4; ++i)
            tecla(Qt::Key_Space, {}, QStringLiteral("1"));
        return esperarLugar(QStringLiteral("/dashboard"));
    }

    // Every widget the focus lands on, in order, as a screen reader announces them.
    struct Llegadas {
        QList<QPointer<QWidget>> widgets;
        QStringList nombres;
        QObject escucha;
        Llegadas()
        {
            QObject::connect(qApp, &QApplication::focusChanged, &escucha, [this](QWidget *, QWidget *now) {
                widgets.append(now);
                nombres.append(describir(now));
            });
        }
        QString relato() const { return nombres.join(QStringLiteral(" → ")); }
    };

    // A side bar entry, reached with F6 (Tab goes round the page) and Tab, and opened with Enter.
    bool irA(const QString &entrada, const QString &lugar)
    {
        QWidget *f = foco();
        AppScaffold *shell = app->router().shell();
        if (shell && f && !shell->sidebar()->isAncestorOf(f)) {
            tecla(Qt::Key_F6);
            if (!foco() || !shell->sidebar()->isAncestorOf(foco()))
                return false;
        }
        if (!tabHastaNombre(entrada, 200))
            return false;
        tecla(Qt::Key_Return);
        return esperarLugar(lugar);
    }
};

} // namespace

class TstKeyboardDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void intakeWithAPartFromStock();
    void orderMovesOn();
    void chatLinkFromTheBoard();
    void productDeleted();
    void customStateReordered();
    void signInMovesTheFocusOnceToTheDashboard();
    void aSavedDeviceEditMovesTheFocusOnce();
};

void TstKeyboardDay::intakeWithAPartFromStock()
{
    Dia d;
    QVERIFY(d.entrar());
    QVERIFY(d.irA(QStringLiteral("Órdenes"), QStringLiteral("/ordenes")));
    // The board looked at for a moment: the form is built ahead meanwhile, and that one opens.
    QTRY_VERIFY(d.app->findChild<OrdenNuevaPage *>());
    const QPointer<OrdenNuevaPage> preparada = d.app->findChild<OrdenNuevaPage *>();
    QVERIFY(d.tabHastaNombre(QStringLiteral("Nueva Orden")));
    d.tecla(Qt::Key_Space);
    QVERIFY(d.esperarLugar(QStringLiteral("/ordenes/nueva")));
    QCOMPARE(d.app->router().currentPage(), preparada.data());
    // The customer: typed, then picked from the suggestions with the arrows.
    QVERIFY(d.tabHasta(
        [](QWidget *w) { return qobject_cast<QLineEdit *>(w) && nombreDe(w).contains(QStringLiteral("liente")); },
        QStringLiteral("el cliente")));
    d.escribir(QStringLiteral("Zulma"));
    QTest::qWait(400);
    d.tecla(Qt::Key_Down, {}, QStringLiteral("a las sugerencias"));
    d.tecla(Qt::Key_Return, {}, QStringLiteral("Zulma Núñez"));
    QTest::qWait(200);
    // Her device, from her list; the problem; no PIN.
    QVERIFY(d.tabHastaNombre(QStringLiteral("Usar equipo existente")));
    if (!static_cast<QCheckBox *>(Dia::foco())->isChecked())
        d.tecla(Qt::Key_Space);
    QVERIFY(d.tabHasta([](QWidget *w) { return w->accessibleName() == QStringLiteral("Seleccionar equipo *"); },
                       QStringLiteral("el equipo")));
    if (static_cast<QComboBox *>(Dia::foco())->currentIndex() < 0)
        d.tecla(Qt::Key_Down, {}, QStringLiteral("Celular Fénix X2"));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Describe el problema reportado")));
    d.escribir(QStringLiteral("No carga"));
    QVERIFY(d.tabHastaEmpiece(QStringLiteral("Sin contraseña")));
    d.tecla(Qt::Key_Space);
    // A part from stock: the source, the search, the row, the quantity, "Agregar".
    QVERIFY(d.tabHastaEmpiece(QStringLiteral("Agregar repuesto")));
    d.tecla(Qt::Key_Space);
    QTest::qWait(100);
    QVERIFY(d.tabHastaEmpiece(QStringLiteral("Buscar en inventario")));
    d.tecla(Qt::Key_Space);
    QTest::qWait(300);
    QVERIFY(
        d.tabHasta([](QWidget *w) { return qobject_cast<QLineEdit *>(w) != nullptr; }, QStringLiteral("la búsqueda")));
    d.escribir(QStringLiteral("Pantalla"));
    QTest::qWait(400);
    QVERIFY(d.tabHasta([](QWidget *w) { return qobject_cast<QListView *>(w) != nullptr; },
                       QStringLiteral("los productos")));
    d.tecla(Qt::Key_Down);
    d.tecla(Qt::Key_Return, {}, QStringLiteral("Pantalla Fénix X2"));
    QVERIFY(d.tabHastaEmpiece(QStringLiteral("Agregar")));
    d.tecla(Qt::Key_Space);
    QTest::qWait(200);
    // Saved, then "Ahora no" for the receipt.
    QVERIFY(d.tabHastaNombre(QStringLiteral("Guardar")));
    d.tecla(Qt::Key_Space);
    QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 10000));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Ahora no")));
    d.tecla(Qt::Key_Space);
    QVERIFY(d.esperarLugar(QStringLiteral("/ordenes")));

    const qint64 nueva = escalar(QStringLiteral("SELECT MAX(id) FROM ordenes"));
    QVERIFY(nueva > d.orden);
    QCOMPARE(escalar(QStringLiteral("SELECT cliente_id FROM ordenes WHERE id = ?"), {nueva}), d.cliente);
    QCOMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM repuestos_orden WHERE orden_id = ? AND inventario_id = ?"),
                     {nueva, d.producto}),
             1);
    QCOMPARE(escalar(QStringLiteral("SELECT stock_actual FROM inventario WHERE id = ?"), {d.producto}), 4);

    // The next intake opens on a form of its own, built ahead again: nothing of this one is in it.
    QTRY_VERIFY(!preparada);
    QTRY_VERIFY(d.app->findChild<OrdenNuevaPage *>());
    QVERIFY(d.tabHastaNombre(QStringLiteral("Nueva Orden")));
    d.tecla(Qt::Key_Space);
    QVERIFY(d.esperarLugar(QStringLiteral("/ordenes/nueva")));
    auto *otra = qobject_cast<OrdenNuevaPage *>(d.app->router().currentPage());
    QVERIFY(otra);
    QVERIFY(otra->campoCliente()->busqueda()->text().isEmpty());
    QVERIFY(otra->campoProblema()->text().isEmpty());
    QVERIFY(otra->lineas().isEmpty());
    QVERIFY(!otra->hasUnsavedChanges());
    QCOMPARE(QApplication::focusWidget(), otra->campoCliente()->busqueda()->lineEdit());
}

void TstKeyboardDay::orderMovesOn()
{
    Dia d;
    QVERIFY(d.entrar());
    QVERIFY(d.irA(QStringLiteral("Órdenes"), QStringLiteral("/ordenes")));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Recepción")));
    d.tecla(Qt::Key_Down);
    d.tecla(Qt::Key_Return, {}, QStringLiteral("abre la orden"));
    QVERIFY(d.esperarLugar(QStringLiteral("/ordenes/") + QString::number(d.orden)));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Iniciar Diagnóstico")));
    d.tecla(Qt::Key_Space);
    QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Confirmar")));
    d.tecla(Qt::Key_Space);
    QTRY_COMPARE(SQLiteService::database()
                     .rawQuery(QStringLiteral("SELECT estado FROM ordenes WHERE id = ?"), {d.orden})
                     .first()
                     .value(QStringLiteral("estado"))
                     .toString(),
                 QStringLiteral("en_proceso"));
}

void TstKeyboardDay::chatLinkFromTheBoard()
{
    Dia d;
    QVERIFY(d.entrar());
    QVERIFY(d.irA(QStringLiteral("Órdenes"), QStringLiteral("/ordenes")));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Recepción")));
    d.tecla(Qt::Key_Down);
    d.tecla(Qt::Key_F10, Qt::ShiftModifier, QStringLiteral("el menú de la tarjeta"));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("Enviar WhatsApp"));
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_COMPARE(d.chats.size(), 1);
    QVERIFY2(d.chats.first().toString().contains(QStringLiteral("Zulma")), qPrintable(d.chats.first().toString()));
    QCOMPARE(d.app->router().location(), QStringLiteral("/ordenes"));
}

void TstKeyboardDay::productDeleted()
{
    Dia d;
    QVERIFY(d.entrar());
    QVERIFY(d.irA(QStringLiteral("Inventario"), QStringLiteral("/inventario")));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Productos")));
    // The rows go by name: "Batería vieja" first.
    d.tecla(Qt::Key_Home, {}, QStringLiteral("Batería vieja"));
    d.tecla(Qt::Key_Delete);
    QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Eliminar")));
    d.tecla(Qt::Key_Space);
    QTRY_COMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM inventario WHERE id = ?"), {d.borrable}), 0);
    QCOMPARE(escalar(QStringLiteral("SELECT COUNT(*) FROM inventario WHERE id = ?"), {d.producto}), 1);
}

void TstKeyboardDay::customStateReordered()
{
    Dia d;
    QVERIFY(d.entrar());
    QVERIFY(d.irA(QStringLiteral("Configuración"), QStringLiteral("/configuracion")));
    QTest::qWait(300);
    // The page takes no focus of its own: F6 goes from the side bar to it (Tab goes round the bar).
    if (d.app->router().shell()->sidebar()->isAncestorOf(Dia::foco()))
        d.tecla(Qt::Key_F6, {}, QStringLiteral("a la página"));
    QVERIFY(d.tabHasta([](QWidget *w) { return nombreDe(w) == QStringLiteral("Órdenes") && !w->inherits("NavItem"); },
                       QStringLiteral("la sección Órdenes")));
    d.tecla(Qt::Key_Space, {}, QStringLiteral("abre la sección"));
    QTest::qWait(400);
    QVERIFY(d.tabHastaNombre(QStringLiteral("Bajar Esperando repuesto")));
    d.tecla(Qt::Key_Space);
    d.tecla(Qt::Key_Down, Qt::AltModifier, QStringLiteral("otra vez abajo"));
    const auto orden = [](const char *clave) {
        return escalar(QStringLiteral("SELECT orden FROM estados_orden_custom WHERE clave = ?"),
                       {QString::fromLatin1(clave)});
    };
    QTRY_COMPARE(orden("a"), 2);
    QCOMPARE(orden("b"), 0);
    QCOMPARE(orden("c"), 1);
}


// After the right PIN the focus waits on the progress indicator ("Cargando...") and then goes
// once to the dashboard's field: a reader must not hear the pad's keys again on the way.
void TstKeyboardDay::signInMovesTheFocusOnceToTheDashboard()
{
    Dia d;
    QVERIFY(d.esperarLugar(QStringLiteral("/login")));
    d.app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.app.get()));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Técnicos")));
    d.tecla(Qt::Key_Down, {}, QStringLiteral("Jefa"));
    d.tecla(Qt::Key_Return);
    QVERIFY(d.tabHastaNombre(QStringLiteral("1")));
    for (int i = 0; i < 3; ++i)
        d.tecla(Qt::Key_Space, {}, QStringLiteral("1"));

    Dia::Llegadas llegadas;
    d.tecla(Qt::Key_Space, {}, QStringLiteral("1"));
    QVERIFY(d.esperarLugar(QStringLiteral("/dashboard")));
    QTRY_VERIFY(!llegadas.widgets.isEmpty() && llegadas.widgets.last() == Dia::foco());
    QWidget *campo = Dia::foco();
    QVERIFY2(d.app->router().currentPage()->isAncestorOf(campo), qPrintable(llegadas.relato()));
    QVERIFY2(llegadas.widgets.size() == 2, qPrintable(llegadas.relato()));
    // The sign-in page is gone by now: what held the focus while the PIN was checked (the PIN's
    // marks, not the progress ring) is known by what was heard.
    QVERIFY2(llegadas.nombres.first().endsWith(QStringLiteral("\"PIN\"")), qPrintable(llegadas.relato()));
    QVERIFY2(llegadas.widgets.last() == campo, qPrintable(llegadas.relato()));
}

// Saving a device's edit goes back to its detail page, which shows the saved data: the focus
// goes once, from the save button back to "Editar equipo", which opened the editor, never through
// the side bar or through controls of a page that is being rebuilt.
void TstKeyboardDay::aSavedDeviceEditMovesTheFocusOnce()
{
    Dia d;
    QVERIFY(d.entrar());
    const QString detalle = QStringLiteral("/equipos/%1").arg(d.equipo);
    d.app->router().go(detalle);
    QVERIFY(d.esperarLugar(detalle));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Editar equipo")));
    d.tecla(Qt::Key_Space);
    QVERIFY(d.esperarLugar(QStringLiteral("/equipos/editar/%1").arg(d.equipo)));
    QVERIFY(d.tabHasta([](QWidget *w) { return qobject_cast<QLineEdit *>(w) && nombreDe(w).startsWith(QStringLiteral("Modelo")); },
                       QStringLiteral("el modelo")));
    d.tecla(Qt::Key_End);
    d.escribir(QStringLiteral(" Pro"));
    QVERIFY(d.tabHastaNombre(QStringLiteral("Guardar Cambios")));

    Dia::Llegadas llegadas;
    d.tecla(Qt::Key_Space);
    QVERIFY(d.esperarLugar(detalle));
    QTRY_VERIFY(!llegadas.widgets.isEmpty() && llegadas.widgets.last() == Dia::foco());
    QCOMPARE(SQLiteService::database()
                 .rawQuery(QStringLiteral("SELECT modelo FROM equipos WHERE id = ?"), {d.equipo})
                 .first()
                 .first()
                 .toString(),
             QStringLiteral("X2 Pro"));
    // Back on the button that opened the editor.
    QVERIFY2(Dia::foco() && nombreDe(Dia::foco()) == QStringLiteral("Editar equipo"), qPrintable(llegadas.relato()));
    QVERIFY2(llegadas.widgets.size() == 1, qPrintable(llegadas.relato()));
}


QTEST_MAIN(TstKeyboardDay)
#include "tst_keyboard_day.moc"
