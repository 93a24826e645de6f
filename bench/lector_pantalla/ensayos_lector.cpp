// The program's own window over a real database in a temporary folder, driven by the keyboard
// alone beside a listening client: every key goes to the widget with the focus (or to the open
// menu), nothing is clicked and nothing is given the focus by hand. Each step is printed with the
// moment it starts (the monotonic clock, in ms) and the widget that has the focus then, so that a
// client run with LECTOR_DETALLAR shows what each step makes a screen reader hear. Run as
//
//   LECTOR_DETALLAR=1 bench/con_lector.sh <lector_pantalla> <this program> <ensayo> [args]
//
// and sort the lines of both by their t= moments (ENSAYOS_PAUSA=N: N times longer pauses). The trials:
//   importar-clientes [veces]   the customers' import from the "Opciones" menu, a CSV file typed in
//                               the toolkit's file dialog, then mapping, preview, import, "Cerrar"
//   importar-productos [veces]  the same from the inventory's import button
//                               (both: ENSAYOS_PENDIENTES=N has another program write N customers
//                               first, folded into the search index while the imports run)
//   pin                         wrong PINs on the sign-in pad until the wait, then one more try
//   escaneo <carpeta> <id> [sellos]  Space on "Órdenes" and at once a scanned order number and
//                               Enter, over the database of <carpeta> (quorvex_generate_db)
//   repuestos                   two external parts added to a new order, then both removed
//   rol                         a user's role changed in the user editor's drop-down
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/theme/app_fonts.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/orden.h"
#include "shared/widgets/import_wizard.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/app_sidebar.h"
#include "shell/navigation/quorvex_app.h"
#include "support/sesion_prueba.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <sqlite3.h>

#include <cstdio>
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace {

long long msMonotonos()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Time for the client to ask what it asks: the program answers it from its event loop.
// ENSAYOS_PAUSA=N makes every pause N times longer: the client asks a lot about each focus and
// falls behind a quick run, and an object gone before it asks tells it nothing.
void esperar(int ms)
{
    static const int factor = std::max(1, qEnvironmentVariableIntValue("ENSAYOS_PAUSA"));
    ms *= factor;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

bool esperarQue(const std::function<bool()> &cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

QString nombreDe(QWidget *w)
{
    QAccessibleInterface *i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return i ? i->text(QAccessible::Name) : QString();
}

QString describir(QWidget *w)
{
    if (!w)
        return QStringLiteral("(nada)");
    return QStringLiteral("%1#%2 \"%3\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), nombreDe(w).left(70));
}

// Where the keys go: the open menu, else the widget with the focus.
QWidget *destino()
{
    if (QWidget *p = QApplication::activePopupWidget())
        return p->focusWidget() ? p->focusWidget() : p;
    return QApplication::focusWidget();
}

// The named groups around the focus, as a reader says them on entering: nearest first.
QString contexto(QWidget *w)
{
    QStringList nombres;
    QAccessibleInterface *i = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    for (i = i ? i->parent() : nullptr; i && i->role() != QAccessible::Application; i = i->parent()) {
        const QString n = i->text(QAccessible::Name);
        if (!n.isEmpty() && nombres.size() < 4)
            nombres << n.left(40);
    }
    return nombres.join(QStringLiteral(" < "));
}

void paso(const QString &que)
{
    QWidget *ventana = QApplication::activeWindow();
    std::printf("paso t=%lld %s | foco: %s [en: %s] | ventana: %s\n", msMonotonos(), qPrintable(que),
                qPrintable(describir(QApplication::focusWidget())), qPrintable(contexto(QApplication::focusWidget())),
                ventana ? qPrintable(QString::fromLatin1(ventana->metaObject()->className()) + QLatin1Char(' ') +
                                     ventana->windowTitle())
                        : "(ninguna activa)");
    std::fflush(stdout);
}

QuorvexApp *g_app = nullptr;

// With no window manager under Xvfb nobody hands the window the keyboard back once a dialog has
// gone: done here as one would, and said, since a desktop's manager may not do it either.
void ventanaActiva()
{
    if (QApplication::activeWindow() || !g_app)
        return;
    paso(QStringLiteral("(sin ventana activa: se activa la ventana principal, como lo haría un gestor de ventanas)"));
    g_app->activateWindow();
    esperarQue([] { return QApplication::activeWindow() != nullptr; }, 3000);
}

QString nombreTecla(int key, Qt::KeyboardModifiers mods)
{
    return QKeySequence(int(mods) | key).toString(QKeySequence::PortableText);
}

void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, int pausa = 700)
{
    ventanaActiva();
    QWidget *d = destino();
    const QString antes = describir(d);
    QTest::keyClick(d ? d : QApplication::activeWindow(), Qt::Key(key), mods);
    QCoreApplication::processEvents();
    paso(QStringLiteral("tecla %1 (en %2)").arg(nombreTecla(key, mods), antes));
    esperar(pausa);
}

// Typed key by key onto the widget with the focus.
void escribir(const QString &texto, int pausa = 700)
{
    ventanaActiva();
    for (const QChar c : texto) {
        QWidget *d = destino();
        if (!d)
            break;
        if (c.unicode() < 0x80) {
            QTest::keyClick(d, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(d, &press);
            QCoreApplication::sendEvent(d, &release);
        }
    }
    QCoreApplication::processEvents();
    paso(QStringLiteral("escrito \"%1\"").arg(texto));
    esperar(pausa);
}

// Tab until `es` accepts the focus (printed once there); false after `max` presses.
bool tabHasta(const std::function<bool(QWidget *)> &es, const QString &que, int max = 150)
{
    ventanaActiva();
    QStringList vistos;
    for (int n = 0; n <= max; ++n) {
        QWidget *f = QApplication::focusWidget();
        if (f && es(f)) {
            paso(QStringLiteral("Tab ×%1 hasta %2").arg(n).arg(que));
            esperar(500);
            return true;
        }
        vistos << describir(f);
        QTest::keyClick(f ? f : QApplication::activeWindow(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        esperar(20);
    }
    vistos.removeDuplicates();
    paso(QStringLiteral("FALLO: Tab no llegó a %1; pasó por %2").arg(que, vistos.join(QStringLiteral(", "))));
    return false;
}

bool tabHastaNombre(const QString &nombre, int max = 150)
{
    return tabHasta([nombre](QWidget *w) { return nombreDe(w) == nombre; }, QStringLiteral("\"%1\"").arg(nombre), max);
}

bool tabHastaEmpiece(const QString &inicio, int max = 150)
{
    return tabHasta([inicio](QWidget *w) { return nombreDe(w).startsWith(inicio); },
                    QStringLiteral("\"%1…\"").arg(inicio), max);
}

bool esperarLugar(const QString &lugar, int ms = 10000)
{
    const bool ok = esperarQue([&] { return g_app->router().location() == lugar; }, ms);
    paso(QStringLiteral("%1 en %2").arg(ok ? QStringLiteral("llegó") : QStringLiteral("FALLO: no llegó"), lugar));
    esperar(400);
    return ok;
}

// The temporary folder the program's relative paths resolve in, with its database.
struct Taller {
    QTemporaryDir dir;
    std::unique_ptr<QuorvexApp> app;

    // `base`: a database file to work on a copy of; none: a fresh one.
    explicit Taller(const QString &base = QString())
    {
        QDir::setCurrent(dir.path());
        if (!base.isEmpty()) {
            QDir().mkpath(QStringLiteral("databases"));
            QFile::copy(base, QStringLiteral("databases/quorvex.db"));
            for (const char *extra : {"-wal", "-shm"})
                if (QFile::exists(base + QLatin1String(extra)))
                    QFile::copy(base + QLatin1String(extra), QStringLiteral("databases/quorvex.db") + QLatin1String(extra));
        }
        SQLiteService::initDB();
        SQLiteService::setMultipleConfigs({
            {QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Demo")},
            {QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")},
        });
        // The administrator who signs in by the keys below: PIN 1111, its length stored.
        if (!SQLiteService::getTecnicoByNombre(QStringLiteral("Jefa")))
            SesionPrueba::tecnico(QStringLiteral("Jefa"), QStringLiteral("1111"), QStringLiteral("admin"));
    }

    void abrir()
    {
        AuthService::instance().logout();
        QuorvexAppOptions options;
        options.splashDelayMs = 0;
        options.update.manifestUrl = QUrl();
        app = std::make_unique<QuorvexApp>(options);
        g_app = app.get();
        app->resize(1280, 800);
        app->show();
        esperarLugar(QStringLiteral("/login"), 60000);
        app->activateWindow();
        esperarQue([this] { return app->isActiveWindow(); }, 5000);
        esperar(1000);
        paso(QStringLiteral("ventana lista"));
    }

    ~Taller()
    {
        app.reset();
        g_app = nullptr;
        AuthService::instance().logout();
        if (SQLiteService::isInitialized())
            SQLiteService::closeDB();
    }

    // The technician from the list (Down until "Jefa" is the current row), Enter, then the PIN.
    bool elegirJefa()
    {
        if (!tabHastaNombre(QStringLiteral("Técnicos")))
            return false;
        auto *lista = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
        for (int i = 0; i < 30 && lista && !lista->currentIndex().data().toString().contains(QStringLiteral("Jefa")); ++i)
            tecla(Qt::Key_Down, {}, 150);
        tecla(Qt::Key_Return, {}, 1000);
        return true;
    }

    bool entrar()
    {
        if (!elegirJefa() || !tabHastaNombre(QStringLiteral("1")))
            return false;
        for (int i = 0; i < 4; ++i)
            tecla(Qt::Key_Space, {}, 300);
        return esperarLugar(QStringLiteral("/dashboard"));
    }

    // A side bar entry: F6 to the bar when the focus is on the page, Tab to the entry, Enter.
    bool irA(const QString &entrada, const QString &lugar)
    {
        AppScaffold *shell = app->router().shell();
        QWidget *f = QApplication::focusWidget();
        if (shell && f && !shell->sidebar()->isAncestorOf(f))
            tecla(Qt::Key_F6);
        if (!tabHastaNombre(entrada, 200))
            return false;
        tecla(Qt::Key_Return);
        return esperarLugar(lugar);
    }
};

ImportWizard *asistente()
{
    return qobject_cast<ImportWizard *>(QApplication::activeModalWidget());
}

// Once the toolkit's file dialog shows, the path typed where the focus is and Enter.
void responderDialogoArchivo(const QString &ruta)
{
    auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!d || !d->isVisible() || !d->isActiveWindow()) {
        QTimer::singleShot(20, qApp, [ruta] { responderDialogoArchivo(ruta); });
        return;
    }
    QTimer::singleShot(0, qApp, [ruta] {
        esperar(800);
        paso(QStringLiteral("diálogo de archivo abierto"));
        escribir(ruta);
        tecla(Qt::Key_Return, {}, 0);
    });
}

// A number the database of the trial answers, read by a connection of its own (as the sqlite3
// shell would), beside the program's.
long long contarAparte(const char *sql)
{
    sqlite3 *h = nullptr;
    long long n = -1;
    if (sqlite3_open_v2("databases/quorvex.db", &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(h, 5000);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return n;
}

int importar(bool productos, int veces)
{
    Taller t;
    const QString ruta = t.dir.filePath(QStringLiteral("datos.csv"));
    // ENSAYOS_PENDIENTES=N: N customers written by another program before the window opens, so
    // that each import is saved while the search index folds them in.
    const int pendientes = qEnvironmentVariableIntValue("ENSAYOS_PENDIENTES");
    if (pendientes > 0) {
        sqlite3 *h = nullptr;
        sqlite3_open("databases/quorvex.db", &h);
        const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                               QByteArray::number(pendientes) +
                               ") INSERT INTO clientes (nombre, apellido) SELECT 'Pendiente ' || i, 'Shell' FROM n";
        sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_close(h);
        std::printf("filas anotadas por otro programa: %lld\n", contarAparte("SELECT COUNT(*) FROM busqueda_pendientes"));
    }
    const auto escribirArchivo = [&ruta, productos, pendientes](int vez) {
        // With rows waiting, each import brings customers of its own, so that each one writes.
        const QByteArray n = pendientes > 0 ? QByteArray::number(vez) : QByteArray();
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(productos ? "nombre,codigo_interno,precio_venta\r\nCable USB,C-1,10\r\nFunda,F-2,5\r\n"
                          : "Nombre,Apellido,Telefono,Email\r\nAna" + n + ",Pérez,099 000 001" + n + ",ana" + n +
                                "@correo.uy\r\nBruno" + n + ",Díaz,099 000 002" + n + ",bruno" + n + "@correo.uy\r\n");
        f.close();
    };
    escribirArchivo(1);
    t.abrir();
    if (!t.entrar())
        return 1;
    if (!(productos ? t.irA(QStringLiteral("Inventario"), QStringLiteral("/inventario"))
                    : t.irA(QStringLiteral("Clientes"), QStringLiteral("/clientes"))))
        return 1;
    int bien = 0;
    for (int vez = 1; vez <= veces; ++vez) {
        std::printf("=== vez %d de %d ===\n", vez, veces);
        escribirArchivo(vez);
        if (productos) {
            if (!tabHastaNombre(QStringLiteral("Importar productos desde Excel o CSV")))
                return 1;
            tecla(Qt::Key_Space, {}, 1000);
        } else {
            if (!tabHastaNombre(QStringLiteral("Opciones")))
                return 1;
            // The menu runs its own loop until it is answered: its keys are pressed from there.
            std::function<void()> enElMenu = [&enElMenu] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu || !menu->isVisible()) {
                    QTimer::singleShot(20, qApp, enElMenu);
                    return;
                }
                esperar(700);
                paso(QStringLiteral("menú abierto, entrada activa: ") +
                     (menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("(ninguna)")));
                for (int i = 0; i < 5 && (!menu->activeAction() || menu->activeAction()->text() != QStringLiteral("Importar clientes")); ++i)
                    tecla(Qt::Key_Down, {}, 300);
                tecla(Qt::Key_Return, {}, 0);
            };
            QTimer::singleShot(0, qApp, enElMenu);
            tecla(Qt::Key_Space, {}, 1000);
        }
        ImportWizard *w = asistente();
        if (!w || !esperarQue([w] { return w->isActiveWindow(); }, 3000)) {
            paso(QStringLiteral("FALLO: el asistente no es la ventana activa"));
            return 1;
        }
        paso(QStringLiteral("asistente abierto (paso Archivo)"));
        const bool enBoton = QApplication::focusWidget() == w->selectFileButton();
        if (!enBoton && !tabHastaNombre(nombreDe(w->selectFileButton())))
            return 1;
        responderDialogoArchivo(ruta);
        // Space runs the file dialog (its own loop) and returns once it is gone.
        tecla(Qt::Key_Space, {}, 0);
        paso(QStringLiteral("diálogo de archivo cerrado"));
        const QPointer<ImportWizard> vivo(w);
        const bool mapeo = esperarQue([vivo] { return vivo && !vivo->isBusy() && vivo->pasoActual() == ImportWizard::Mapeo; }, 10000);
        esperar(600);
        paso(QStringLiteral("paso Mapeo %1").arg(mapeo ? QString() : QStringLiteral("FALLO: no llegó")));
        if (!mapeo)
            return 1;
        const QList<QComboBox *> combos = w->currentStepWidget()->findChildren<QComboBox *>();
        QWidget *primero = combos.isEmpty() ? nullptr : combos.first();
        const bool focoEnPrimero = QApplication::focusWidget() == primero;
        tecla(Qt::Key_Tab);
        QWidget *trasTab = QApplication::focusWidget();
        const bool tabSirve = trasTab && trasTab != primero && w->isAncestorOf(trasTab);
        const QString textoTrasTab = describir(trasTab);
        if (!tabHastaNombre(QStringLiteral("Continuar")))
            return 1;
        tecla(Qt::Key_Space, {}, 1000);
        paso(QStringLiteral("paso Vista previa"));
        if (!tabHastaNombre(QStringLiteral("Importar")))
            return 1;
        QElapsedTimer importando;
        importando.start();
        tecla(Qt::Key_Space, {}, 0);
        const bool resultado = esperarQue([vivo] { return vivo && !vivo->isBusy() && vivo->pasoActual() == ImportWizard::Resultado; }, 15000);
        if (pendientes > 0)
            std::printf("importación %d: %lld ms hasta el resultado; filas aún anotadas: %lld\n", vez,
                        static_cast<long long>(importando.elapsed()),
                        contarAparte("SELECT COUNT(*) FROM busqueda_pendientes"));
        esperar(1200);
        auto *titulo = w->currentStepWidget()->findChild<QLabel *>(QStringLiteral("tituloResultado"));
        paso(QStringLiteral("paso Resultado: %1").arg(titulo ? titulo->text() : QStringLiteral("?")));
        if (!resultado)
            return 1;
        if (nombreDe(QApplication::focusWidget()) != QStringLiteral("Cerrar") && !tabHastaNombre(QStringLiteral("Cerrar")))
            return 1;
        const QString resumen = QStringLiteral("resumen vez %1: foco en el primer campo del mapeo tras el diálogo: %2 (%3); Tab: %4 (%5)")
                                    .arg(vez)
                                    .arg(focoEnPrimero ? "sí" : "NO", describir(primero), tabSirve ? "sí" : "NO", textoTrasTab);
        tecla(Qt::Key_Space, {}, 1200);
        paso(QStringLiteral("asistente cerrado"));
        std::printf("%s\n", qPrintable(resumen));
        std::fflush(stdout);
        if (focoEnPrimero && tabSirve)
            ++bien;
    }
    std::printf("resumen: %d de %d veces con el foco en el mapeo y Tab dentro del asistente\n", bien, veces);
    if (pendientes > 0 && !productos)
        std::printf("clientes importados guardados: %lld de %d\n",
                    contarAparte("SELECT COUNT(*) FROM clientes WHERE apellido IN ('Pérez', 'Díaz')"), 2 * veces);
    return bien == veces ? 0 : 1;
}

int pin()
{
    Taller t;
    t.abrir();
    if (!t.elegirJefa())
        return 1;
    paso(QStringLiteral("teclado del PIN"));
    // Wrong PINs ("2222") until the wait, and one more try during it.
    for (int intento = 1; intento <= AuthService::kIntentosLibres + 1; ++intento) {
        std::printf("=== intento %d: 2222 ===\n", intento);
        if (!tabHastaNombre(QStringLiteral("2"), 20))
            return 1;
        for (int i = 0; i < 4; ++i)
            tecla(Qt::Key_Space, {}, i < 3 ? 500 : 2500);
        paso(QStringLiteral("tras el intento %1").arg(intento));
    }
    return 0;
}

// The code as the keys a scanner sends.
int teclaDe(QChar c)
{
    if (c.isLetter())
        return Qt::Key_A + (c.toUpper().unicode() - 'A');
    if (c.isDigit())
        return Qt::Key_0 + (c.unicode() - '0');
    return c == QLatin1Char('-') ? Qt::Key_Minus : 0;
}

int escaneo(const QString &carpeta, qint64 id, bool sellos)
{
    Taller t(QDir(carpeta).filePath(QStringLiteral("databases/quorvex.db")));
    const std::optional<QVariantMap> fila = SQLiteService::getOrdenById(id);
    if (!fila) {
        std::printf("no hay orden %lld\n", static_cast<long long>(id));
        return 1;
    }
    const Orden orden = Orden::fromMap(*fila);
    const QString numero = orden.numeroOrden();
    std::printf("orden %lld: %s, estado %s; órdenes en la base: %s\n", static_cast<long long>(id), qPrintable(numero),
                qPrintable(orden.estadoNombre()),
                qPrintable(SQLiteService::database().rawQuery(QStringLiteral("SELECT COUNT(*) FROM ordenes")).first().first().toString()));
    t.abrir();
    if (!t.entrar())
        return 1;
    AppScaffold *shell = t.app->router().shell();
    if (shell && !shell->sidebar()->isAncestorOf(QApplication::focusWidget()))
        tecla(Qt::Key_F6);
    if (!tabHastaNombre(QStringLiteral("Órdenes"), 200))
        return 1;
    // Space on the entry, then the code and Enter, all queued before the program handles the
    // first: the scanner types while the board is built. Stamped 5 ms apart as the window system
    // does, or without a stamp as a screen reader's bridge relays them.
    QWindow *ventana = t.app->windowHandle();
    quint64 sello = sellos ? quint64(msMonotonos()) : 0;
    const auto pulsar = [&](int key, const QString &texto) {
        auto *p = new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, texto);
        p->setTimestamp(sello);
        QCoreApplication::postEvent(ventana, p);
        auto *s = new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, texto);
        s->setTimestamp(sellos ? sello + 2 : 0);
        QCoreApplication::postEvent(ventana, s);
        if (sellos)
            sello += 5;
    };
    paso(QStringLiteral("Espacio en Órdenes y escaneo de %1 + Enter (%2)")
             .arg(numero, sellos ? QStringLiteral("teclas con sello, 5 ms") : QStringLiteral("teclas sin sello")));
    pulsar(Qt::Key_Space, QStringLiteral(" "));
    for (const QChar c : numero)
        pulsar(teclaDe(c), QString(c));
    pulsar(Qt::Key_Return, QStringLiteral("\r"));
    const long long inicio = msMonotonos();
    const QString detalle = QStringLiteral("/ordenes/%1").arg(id);
    const bool llego = esperarQue([&] { return t.app->router().location() == detalle; }, 30000);
    paso(QStringLiteral("%1 %2 tras %3 ms")
             .arg(llego ? QStringLiteral("detalle abierto:") : QStringLiteral("FALLO: no se abrió"), detalle)
             .arg(msMonotonos() - inicio));
    QWidget *busqueda = nullptr;
    for (QLineEdit *l : t.app->findChildren<QLineEdit *>())
        if (l->placeholderText() == QStringLiteral("Buscar órdenes...") || nombreDe(l).startsWith(QStringLiteral("Buscar órdenes")))
            busqueda = l;
    std::printf("búsqueda del tablero: \"%s\" (esperado \"%s\")\n",
                busqueda ? qPrintable(static_cast<QLineEdit *>(busqueda)->text()) : "(no hallada)", qPrintable(numero));
    esperar(2500);
    paso(QStringLiteral("fin"));
    return llego ? 0 : 1;
}

int repuestos()
{
    Taller t;
    t.abrir();
    if (!t.entrar() || !t.irA(QStringLiteral("Órdenes"), QStringLiteral("/ordenes")))
        return 1;
    if (!tabHastaNombre(QStringLiteral("Nueva Orden")))
        return 1;
    tecla(Qt::Key_Space);
    if (!esperarLugar(QStringLiteral("/ordenes/nueva")))
        return 1;
    for (const auto &[nombre, precio] : {std::pair{"Flex de carga", "12"}, std::pair{"Pila", "30"}}) {
        if (!tabHastaEmpiece(QStringLiteral("Agregar repuesto")))
            return 1;
        tecla(Qt::Key_Space, {}, 1000);
        if (!tabHastaEmpiece(QStringLiteral("Repuesto externo"), 10))
            return 1;
        tecla(Qt::Key_Space, {}, 1000);
        if (!tabHastaEmpiece(QStringLiteral("Nombre del repuesto"), 10))
            return 1;
        escribir(QString::fromUtf8(nombre));
        if (!tabHastaEmpiece(QStringLiteral("Precio unitario"), 10))
            return 1;
        escribir(QString::fromLatin1(precio));
        if (!tabHastaNombre(QStringLiteral("Agregar"), 10))
            return 1;
        tecla(Qt::Key_Space, {}, 1500);
    }
    // Both removed by their buttons: the first, then the one whose line took its place.
    for (const char *nombre : {"Flex de carga", "Pila"}) {
        const QString n = QString::fromUtf8(nombre);
        std::printf("=== quitar %s ===\n", nombre);
        if (!tabHastaNombre(QStringLiteral("Quitar repuesto ") + n, 60))
            return 1;
        tecla(Qt::Key_Space, {}, 2000);
        paso(QStringLiteral("quitado %1").arg(n));
    }
    return 0;
}

int rol()
{
    Taller t;
    SesionPrueba::tecnico(QStringLiteral("Beto"), QStringLiteral("2222"));
    t.abrir();
    if (!t.entrar() || !t.irA(QStringLiteral("Configuración"), QStringLiteral("/configuracion")))
        return 1;
    esperar(500);
    AppScaffold *shell = t.app->router().shell();
    if (shell && shell->sidebar()->isAncestorOf(QApplication::focusWidget()))
        tecla(Qt::Key_F6);
    if (!tabHasta([](QWidget *w) { return nombreDe(w) == QStringLiteral("Usuarios") && !w->inherits("NavItem"); },
                  QStringLiteral("la sección Usuarios")))
        return 1;
    tecla(Qt::Key_Space, {}, 1000);
    esperarLugar(QStringLiteral("/configuracion/usuarios"));
    if (!tabHasta([](QWidget *w) { return qobject_cast<QAbstractItemView *>(w) && nombreDe(w) == QStringLiteral("Usuarios"); },
                  QStringLiteral("la lista de usuarios")))
        return 1;
    auto *lista = qobject_cast<QAbstractItemView *>(QApplication::focusWidget());
    for (int i = 0; i < 10 && !lista->currentIndex().data().toString().contains(QStringLiteral("Beto")); ++i)
        tecla(Qt::Key_Down, {}, 300);
    tecla(Qt::Key_F2, {}, 1200);
    paso(QStringLiteral("editor de usuario"));
    if (!tabHasta([](QWidget *w) { return qobject_cast<QComboBox *>(w) != nullptr; }, QStringLiteral("el Rol"), 20))
        return 1;
    auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
    std::printf("entradas del Rol: %s; elegida: %s\n", qPrintable([combo] {
                    QStringList l;
                    for (int i = 0; i < combo->count(); ++i)
                        l << combo->itemText(i);
                    return l.join(QStringLiteral(", "));
                }()),
                qPrintable(combo->currentText()));
    // Down and Up on the closed drop-down, then the list opened with Alt+Down, Down, Enter.
    tecla(Qt::Key_Down, {}, 1500);
    paso(QStringLiteral("Rol ahora: ") + combo->currentText());
    tecla(Qt::Key_Up, {}, 1500);
    paso(QStringLiteral("Rol ahora: ") + combo->currentText());
    tecla(Qt::Key_Down, Qt::AltModifier, 1200);
    tecla(Qt::Key_Down, {}, 1200);
    tecla(Qt::Key_Return, {}, 1500);
    paso(QStringLiteral("Rol ahora: ") + combo->currentText());
    tecla(Qt::Key_Escape, {}, 1000);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex Workshop"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QStandardPaths::setTestModeEnabled(true);
    // The toolkit's own file dialog, the one every platform can show.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    AppFonts::registerFonts();
    AppLocalizations::setCurrentLocale(AppLocalizations::resolveSystem());
    AppLocalizations::installToolkitTranslations(AppLocalizations::of().locale());
    const QStringList a = app.arguments().mid(1);
    const QString ensayo = a.value(0);
    const long long inicio = msMonotonos();
    int r = 2;
    if (ensayo == QLatin1String("importar-clientes") || ensayo == QLatin1String("importar-productos"))
        r = importar(ensayo.endsWith(QLatin1String("productos")), a.size() > 1 ? a.at(1).toInt() : 10);
    else if (ensayo == QLatin1String("pin"))
        r = pin();
    else if (ensayo == QLatin1String("escaneo") && a.size() >= 3)
        r = escaneo(a.at(1), a.at(2).toLongLong(), a.value(3) == QLatin1String("sellos"));
    else if (ensayo == QLatin1String("repuestos"))
        r = repuestos();
    else if (ensayo == QLatin1String("rol"))
        r = rol();
    else
        std::fprintf(stderr, "uso: %s importar-clientes|importar-productos [veces] | pin | escaneo <carpeta> <id> [sellos] "
                             "| repuestos | rol\n", argv[0]);
    std::printf("fin del ensayo %s: código %d, %lld ms\n", qPrintable(ensayo), r, msMonotonos() - inicio);
    return r;
}
