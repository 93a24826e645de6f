// A code scanned at once after Space on a side bar entry, in the real program's window over a real
// database in a temporary folder: every key is queued before the page change is handled, as a
// scanner types while the program builds the page, and the keys are delivered to the window the
// way the window system (or a screen reader's bridge, which relays keys without their stamp)
// delivers them. The page's search runs on every key and takes its time on the scanner's clock.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "modules/auth/services/auth_service.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/widgets/kanban_column.h"
#include "core/records/equipo.h"
#include "core/records/orden.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/barcode_listener.h"
#include "shared/widgets/search_field.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/app_sidebar.h"
#include "shell/navigation/quorvex_app.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QtTest>

namespace {

struct Taller {
    TestWorkspace ws;
    qint64 buscada = 0;
    QString numero;

    Taller()
    {
        SQLiteService::setMultipleConfigs({
            {QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Demo")},
            {QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")},
        });
        SesionPrueba::entrarComoAdmin();
        const qint64 cliente =
            SQLiteService::insertCliente(QVariantMap{{QStringLiteral("nombre"), QStringLiteral("Zulma")},
                                                     {QStringLiteral("apellido"), QStringLiteral("Núñez")},
                                                     {QStringLiteral("telefono"), QStringLiteral("099 123 456")}});
        const qint64 equipo = SQLiteService::insertEquipo(Equipo{.clienteId = cliente,
                                                                 .tipo = QStringLiteral("Celular"),
                                                                 .marca = QStringLiteral("Fénix"),
                                                                 .modelo = QStringLiteral("X2")}
                                                              .toMap());
        for (int i = 0; i < 12; ++i)
            buscada = SQLiteService::insertOrden(Orden{.equipoId = equipo,
                                                       .clienteId = cliente,
                                                       .estado = EstadoOrden::recepcion,
                                                       .problemaReportado = QStringLiteral("Pantalla rota %1").arg(i)}
                                                     .toMap());
        const std::optional<QVariantMap> fila = SQLiteService::getOrdenById(buscada);
        numero = Orden::fromMap(*fila).numeroOrden();
    }
};

// A key as the window delivers it to the widget with the focus, queued behind those before it.
void encolar(QWindow *ventana, QEvent::Type tipo, int tecla, const QString &texto, quint64 sello)
{
    auto *e = new QKeyEvent(tipo, tecla, Qt::NoModifier, texto);
    e->setTimestamp(sello);
    QCoreApplication::postEvent(ventana, e);
}

int teclaDe(QChar c)
{
    if (c.isLetter())
        return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c.isDigit())
        return Qt::Key_0 + (c.unicode() - '0');
    return c == QLatin1Char('-') ? Qt::Key_Minus : 0;
}

} // namespace

class TstScanDuringPageChange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void aCodeScannedWhileTheBoardIsBuiltStaysWhole_data();
    void aCodeScannedWhileTheBoardIsBuiltStaysWhole();
};

void TstScanDuringPageChange::aCodeScannedWhileTheBoardIsBuiltStaysWhole_data()
{
    QTest::addColumn<bool>("sellos");
    QTest::addColumn<int>("busquedaMs");
    // A screen reader's bridge holds every key until the reader has seen it and hands it on
    // without the window system's stamp.
    QTest::newRow("keys relayed without a stamp, a slow search") << false << 120;
    QTest::newRow("keys relayed without a stamp, a quick search") << false << 0;
    QTest::newRow("stamped keys 5 ms apart, a slow search") << true << 120;
}

void TstScanDuringPageChange::aCodeScannedWhileTheBoardIsBuiltStaysWhole()
{
    QFETCH(bool, sellos);
    QFETCH(int, busquedaMs);
    Taller t;
    AuthService::instance().logout();
    QuorvexAppOptions options;
    options.splashDelayMs = 0;
    options.update.manifestUrl = QUrl();
    QuorvexApp app(options);
    app.resize(900, 650);
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    QVERIFY(SesionPrueba::entrarComoAdmin());
    app.router().go(QStringLiteral("/dashboard"));
    QTRY_COMPARE(app.router().location(), QStringLiteral("/dashboard"));
    app.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&app));
    NavItem *entrada = app.router().shell()->sidebar()->item(QStringLiteral("Órdenes"));
    QVERIFY(entrada);
    entrada->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), entrada);

    // The scanner's clock: the board's search over its orders advances it, as a search over a
    // large table takes its time while the keys wait.
    qint64 reloj = 1000;
    QPointer<OrdenesKanbanPage> tablero;
    connect(&app.router(), &AppRouter::navigated, this, [&](const QString &lugar) {
        if (tablero || lugar != QStringLiteral("/ordenes"))
            return;
        tablero = qobject_cast<OrdenesKanbanPage *>(app.router().currentPage());
        if (!tablero)
            return;
        tablero->escaner()->setCronometro([&reloj] { return reloj; });
        connect(tablero->busqueda(), &QLineEdit::textChanged, tablero, [&reloj, busquedaMs] { reloj += busquedaMs; });
    });

    // Space on the entry, then the code and Enter, all typed before the program gets to them.
    QWindow *ventana = app.windowHandle();
    quint64 sello = sellos ? 50000 : 0;
    const auto pulsar = [&](int tecla, const QString &texto) {
        encolar(ventana, QEvent::KeyPress, tecla, texto, sello);
        encolar(ventana, QEvent::KeyRelease, tecla, texto, sellos ? sello + 2 : 0);
        if (sellos)
            sello += 5;
    };
    pulsar(Qt::Key_Space, QStringLiteral(" "));
    for (const QChar c : t.numero)
        pulsar(teclaDe(c), QString(c));
    pulsar(Qt::Key_Return, QStringLiteral("\r"));

    const QString detalle = QStringLiteral("/ordenes/%1").arg(t.buscada);
    QTRY_COMPARE(app.router().location(), detalle);
    QVERIFY(tablero);
    QCOMPARE(tablero->busqueda()->text(), t.numero);
    QCOMPARE(textosBarras(&app), QStringList());
    AuthService::instance().logout();
}

QTEST_MAIN(TstScanDuringPageChange)
#include "tst_scan_during_page_change.moc"
