// The settings' system section driven like a user on a real database file: a manual backup the
// restore accepts, the restart after a restore (through an injected launcher), a refused file that
// leaves the database byte-identical, the factory reset chain with its phrase, and the
// automatic-backup card's saves.
#include "composition/arranque.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/pages/licencia_page.h"
#include "modules/configuracion/widgets/configuracion_backup_automatico_widget.h"
#include "modules/configuracion/widgets/dialogos_reset.h"
#include "modules/configuracion/widgets/restauracion_en_curso.h"
#include "modules/configuracion/widgets/seccion_sistema_widget.h"
#include "shared/widgets/step_progress.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/busy_button.h"
#include "core/database/database_integrity.h"
#include "shared/widgets/file_dialogs.h"
#include "support/archivos_prueba.h"
#include "support/bd_danada.h"
#include "support/bd_prueba.h"
#include "support/disco_pequeno.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QtTest>

namespace {

// Tests take this digest before an operation and again after it, so a rewrite that keeps the
// file's size still shows as a difference. It reads the file on disk, not the open connection.
QByteArray sha(const QString &path)
{
    return QCryptographicHash::hash(leerArchivo(path), QCryptographicHash::Sha256);
}

// Reads the row straight from the table rather than through the card or the scheduler, so it shows
// what was really stored; no row gives nullopt, which differs from an empty text. The fields,
// split by "|", are as the card's test moves them: on or off, frequency, time, weekday, day of the
// month, folder, slider value and last run. "1|diario|03:00|1|1||7|" is on, daily at 03:00, with
// no folder of its own, 7 on the slider and no run yet.
std::optional<QString> textoGuardado()
{
    const RowList rows = SQLiteService::database().rawQuery(
        QStringLiteral("SELECT valor FROM configuracion WHERE clave = ?"), {BackupAutomaticoConfig::kClave});
    return rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.first().value("valor").toString());
}

// The button of `dialogo` whose accessible name is `nombre`.
QPushButton *boton(QWidget *dialogo, const QString &nombre)
{
    // The search goes through nested widgets too and takes hidden buttons as well; the first match
    // wins. It compares the accessible name, not the visible text, so a button whose name does not
    // follow its label is not found here.
    for (QPushButton *b : dialogo->findChildren<QPushButton *>())
        if (b->accessibleName() == nombre)
            return b;
    // Nothing found is a null pointer, which cadenaDeReset turns into a failure that names the
    // missing button.
    return nullptr;
}

// The dialogs' grammar: every button on one row, "Cancelar" a text button at the left, one
// filled (or, for what destroys, red) button and it at the right, no label in capitals.
QString gramatica(QWidget *dialogo)
{
    // The answer is the first rule broken, in words, or an empty string when the dialog keeps them
    // all, so that a failed comparison prints the reason.
    QList<QPushButton *> botones;
    for (QPushButton *b : dialogo->findChildren<QPushButton *>())
        if (b->isVisible())
            botones << b;
    // findChildren gives the order of the object tree, not that of the screen. The positions are
    // mapped to the dialog because buttons may sit in different inner containers, where their own
    // x() values could not be compared.
    std::sort(botones.begin(), botones.end(), [dialogo](QPushButton *a, QPushButton *b) {
        return a->mapTo(dialogo, QPoint()).x() < b->mapTo(dialogo, QPoint()).x();
    });
    if (botones.isEmpty())
        return QStringLiteral("no buttons");
    // Counts the buttons in the two strong variants, filled and danger; together they may appear
    // once per dialog.
    int llenos = 0;
    for (QPushButton *b : botones) {
        // One row: the middles meet (a text button is lower than a filled one).
        const auto medio = [dialogo](QPushButton *x) { return x->mapTo(dialogo, QPoint(0, x->height() / 2)).y(); };
        // One pixel is allowed for the halving of whole numbers. Take buttons 36 and 33 high,
        // centred on each other with tops at 0 and 1: their middles come out as 0 + 18 = 18 and 1
        // + 16 = 17, a difference of 1 that passes.
        if (qAbs(medio(b) - medio(botones.first())) > 1)
            return QStringLiteral("\"%1\" stands on another row").arg(b->text());
        // A text equal to its own upper-case form counts as capitals, so a label without any
        // letters would be refused too.
        if (b->text() == b->text().toUpper())
            return QStringLiteral("\"%1\" in capitals").arg(b->text());
        const QString v = b->property("variant").toString();
        // The two comparisons give one bool, which adds 1 or 0; the assignment binds last, so no
        // brackets are needed.
        llenos += v == QLatin1String("filled") || v == QLatin1String("danger");
    }
    // After the sort the first button is the leftmost one. A dialog with just a "Cerrar" fails
    // here, so this check suits dialogs that offer a "Cancelar".
    if (botones.first()->text() != QLatin1String("Cancelar") ||
        botones.first()->property("variant").toString() != QLatin1String("text"))
        return QStringLiteral("\"%1\" stands first").arg(botones.first()->text());
    const QString ultimo = botones.last()->property("variant").toString();
    // With exactly one strong button counted and the last one being strong, the last one must be
    // it; no other check of its position is needed.
    if (llenos != 1 || (ultimo != QLatin1String("filled") && ultimo != QLatin1String("danger")))
        return QStringLiteral("%1 filled buttons, \"%2\" last").arg(llenos).arg(botones.last()->text());
    return QString();
}

// A real database, a scheduler of the test's own, and the system section in a shown window with
// its file dialogs, launcher and exit replaced.
struct Fixture {
    // Declared first because the scheduler's initializer below asks it for paths, and members are
    // built in the order of their declaration. For the same reason it is destroyed last, after the
    // window and the scheduler that use its folder.
    TestWorkspace ws;
    ConfiguracionProvider config;
    // Runs on a fixed clock, noon of 5 March 2025, so nothing depends on the day of the run. The
    // interval of 3600000 ms is one hour, far beyond the 20 seconds the longest wait here allows.
    BackupSchedulerService scheduler{{.reloj = [] { return QDateTime(QDate(2025, 3, 5), QTime(12, 0)); },
                                      .intervalMs = 3600000,
                                      .defaultFolder = ws.filePath(QStringLiteral("Backups")),
                                      .tempFolder = ws.path()}};
    // The exit codes the section asked for, in order. Empty means the program was not told to end;
    // one 0 means a single normal exit.
    QList<int> salidas;
    // The program paths handed to the launcher, which starts nothing and just records them.
    QStringList lanzado;
    // What the launcher answers. It is read at the moment of the launch, so a test may change it
    // after the section is made.
    bool lanzadorArranca = true;
    // Replaces the deletion of the database. Unlike the paths below it is copied into the section
    // when that is made, so it has to be set before mostrar().
    std::function<void()> borrar;
    // The path the save dialog would return; empty stands for a user who cancels it.
    QString destino;
    // The same for the dialog that picks a backup to restore. hacerBackup() fills it, so a
    // restaurar() after it uses that copy.
    QString origen;
    // Parent of the section, and the widget the message bars and a restore in progress are looked
    // up on, so both can outlast a section that is deleted.
    QWidget ventana;
    QVBoxLayout *columna = nullptr;
    SeccionSistemaWidget *seccion = nullptr;
    // The step of a restore's check held (0: none) until `soltar`.
    struct Retencion {
        // Atomics, because the check waits in a loop while the test goes on running its event
        // loop: the two sides are on different threads.
        std::atomic<int> paso{0};
        std::atomic<bool> llegado{false};
        std::atomic<bool> soltar{false};
    };
    // Shared with the callback given to each section, so a check that is still running keeps these
    // flags alive even when the fixture has gone.
    std::shared_ptr<Retencion> retencion = std::make_shared<Retencion>();

    // Signs in before any section exists, since what the section enables depends on the session.
    // The rights are used for the technician alone; the administrator's sign-in ignores them.
    explicit Fixture(bool admin = true, const std::optional<SesionPrueba::Derechos> &d = std::nullopt)
    {
        if (admin)
            QVERIFY(SesionPrueba::entrarComoAdmin());
        else
            QVERIFY(SesionPrueba::entrarComoTecnico(QStringLiteral("Tito"), QStringLiteral("configuracion"), d));
    }
    ~Fixture()
    {
        // Released before anything else, so a check still held when a test ends early can leave
        // its loop instead of waiting for ever.
        retencion->soltar = true;
        if (MessageBar *bars = MessageBar::of(&ventana))
            bars->dismissAll();
        // The session lives in a single shared object, so without this the next test would start
        // signed in as this one's user.
        AuthService::instance().logout();
    }

    // Kept apart from the constructor so that a test can first store settings, set the replaced
    // deletion or reopen the database, and have the section built on top of that.
    void mostrar()
    {
        seccion = nuevaSeccion();
        columna = new QVBoxLayout(&ventana);
        columna->addWidget(seccion);
        ventana.resize(900, 1900);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    }

    // The section shown again after the user left it (the page is made anew).
    void volver()
    {
        // The caller deletes the former section first, as the pointer is simply overwritten. The
        // layout made by mostrar() is used again, so mostrar() must have run.
        seccion = nuevaSeccion();
        columna->addWidget(seccion);
        // A child added to a window that is already visible stays hidden until it is shown
        // explicitly.
        seccion->show();
    }

    // Builds a section wired to the fixture but does not store it: the local variable hides the
    // member of the same name, and mostrar() and volver() assign the result.
    SeccionSistemaWidget *nuevaSeccion()
    {
        // Captures the shared flags by value and not the fixture, because it runs on the checking
        // thread and may outlive the test's body.
        const auto retener = [r = retencion](int paso) {
            // Steps other than the one asked for pass straight through; with the resting value 0
            // the check is not held at all.
            if (paso != r->paso)
                return;
            // Tells the test that the step has been reached before waiting, so the test can look
            // at the window while the step is surely in progress.
            r->llegado = true;
            while (!r->soltar)
                QThread::msleep(5);
        };
        // The launcher and the exit refer to the fixture itself, which is sound because the
        // section is a child of the fixture's window and goes with it.
        auto *seccion = new SeccionSistemaWidget(
            {.backup = {.tempFolder = ws.path(), .enPasoDeVerificacion = retener},
             .scheduler = &scheduler,
             .lanzador =
                 [this](const QString &p, const QStringList &, const QString &) {
                     // Notes the path even when the answer is false, so a failed launch leaves its
                     // trace as well.
                     lanzado << p;
                     return lanzadorArranca;
                 },
             .salir = [this](int estado) { salidas << estado; },
             .borrarBaseDeDatos = borrar},
            &ventana);
        // Reads the path when the dialog would open, not now, so tests can change it between two
        // clicks on the same section.
        seccion->setSelectorDestino([this](const QString &) -> std::optional<QString> {
            return destino.isEmpty() ? std::nullopt : std::optional<QString>(destino);
        });
        seccion->setSelectorBackup(
            [this]() -> std::optional<QString> { return origen.isEmpty() ? std::nullopt : std::optional<QString>(origen); });
        return seccion;
    }

    // A backup of the database made with the section's button, its bar gone.
    void hacerBackup(const QString &nombre)
    {
        // Leaves three things ready for the next step: the file on disk, the same path as the
        // backup to restore, and a window without bars, so that a bar seen later belongs to the
        // later action.
        destino = ws.filePath(nombre);
        QTest::mouseClick(seccion->botonCrearBackup(), Qt::LeftButton);
        QVERIFY(esperarLibre());
        QVERIFY(QFileInfo::exists(destino));
        origen = destino;
        MessageBar::of(&ventana)->dismissAll();
    }

    // Asks for a restore and confirms it.
    void restaurar()
    {
        // Returns once the question is confirmed and does not wait for the restore. A test that
        // wants to hold a step has to set it before this call, and one that wants the end calls
        // esperarLibre() afterwards.
        QTest::mouseClick(seccion->botonRestaurar(), Qt::LeftButton);
        QVERIFY(dialogo());
        QTest::mouseClick(boton(dialogo(), QStringLiteral("Sí, restaurar")), Qt::LeftButton);
    }

    // Keeps the event loop running while it waits, which the end of the work needs to reach the
    // window. It returns at once when nothing is running, so it counts on the click having already
    // marked the section as busy.
    bool esperarLibre()
    {
        return QTest::qWaitFor([this] { return !seccion->isCreatingBackup() && !seccion->isRestoring(); }, 20000);
    }
    // Asked again at each step instead of being kept, because confirming one dialog may put
    // another in its place.
    QDialog *dialogo() const { return seccion->dialogoAbierto(); }
};

// The theme the run asks for (QUORVEX_TEST_THEME=dark), else the light one.
void initTemaDePrueba()
{
    // An unset variable or any value other than "dark" gives the light theme.
    const bool oscuro = qEnvironmentVariable("QUORVEX_TEST_THEME") == QLatin1String("dark");
    QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared, and a slot ending in
// _data supplies the rows for the one named before the suffix. Tests that touch the database build
// a Fixture of their own, so none depends on the data another left.
class TstSeccionSistema : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initTemaDePrueba(); }

    // "Crear Backup" by the keyboard: the file dialog takes the focus, both backup buttons are
    // disabled while the copy is written, and at the end the focus is on "Crear Backup" again,
    // not on the automatic backups' switch that Qt passed it to.
    void backupPorTecladoDevuelveElFoco()
    {
        Fixture f;
        f.mostrar();
        // QApplication::focusWidget() reports a widget only in the active window, so without the
        // activation the last comparison would have nothing to look at.
        QApplication::setActiveWindow(&f.ventana);
        QVERIFY(QTest::qWaitForWindowActive(&f.ventana));
        f.destino = f.ws.filePath(QStringLiteral("teclado.quorvbackup"));
        // Takes the place of the fixture's selector, which answers without opening any window and
        // so would not move the focus away.
        f.seccion->setSelectorDestino([&f](const QString &) -> std::optional<QString> {
            // A modal dialog in the file dialog's place, answered as the user answers it.
            QFileDialog *d = FileDialogs::create(&f.ventana, QStringLiteral("Guardar Backup"));
            // Scheduled before exec() because exec() does not return until the dialog is closed;
            // the timer fires inside its own event loop. The cast is needed since QFileDialog
            // makes done() protected, while QDialog has it public; being virtual, the file
            // dialog's version still runs.
            QTimer::singleShot(50, d, [d] { static_cast<QDialog *>(d)->done(QDialog::Accepted); });
            const bool elegido = d->exec() == QDialog::Accepted;
            delete d;
            return elegido ? std::optional<QString>(f.destino) : std::nullopt;
        });
        BusyButton *crear = f.seccion->botonCrearBackup();
        // The click must come from the keyboard with the button focused: that focus is what the
        // test expects to see restored.
        crear->setFocus(Qt::TabFocusReason);
        QTest::keyClick(crear, Qt::Key_Space);
        QVERIFY(f.esperarLibre());
        QVERIFY(QFileInfo::exists(f.destino));
        // The window manager hands the window the keyboard again (offscreen, the test does).
        QApplication::setActiveWindow(&f.ventana);
        // Retried, because the focus may come back some turns of the event loop after the section
        // is free. The cast gives both sides the same pointer type, which the macro needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(crear));
    }

    // The check after the start on a computer whose temporary folder's disk has less room than
    // the database: it copies nothing there (a save meanwhile would find the disk full) and the
    // database card says it could not check, not only the log. Once there is room, the check runs
    // and the card says nothing more.
    void verificacionSinLugarEnLaCarpetaTemporal()
    {
        Fixture f;
        // A table filled with one value of 1500000 bytes makes the database larger than the small
        // disk of 512 * 1024 = 524288 bytes, so a copy cannot fit.
        SQLiteService::database().execute(QStringLiteral("CREATE TABLE relleno (datos BLOB)"));
        SQLiteService::database().execute(QStringLiteral("INSERT INTO relleno VALUES (randomblob(1500000))"));
        const QString temporal = f.ws.filePath(QStringLiteral("temporal"));
        DiscoPequeno disco(temporal, 512 * 1024);
        // Without the small disk the case cannot be produced, so the test is skipped rather than
        // counted as passed or failed.
        if (!disco.montado())
            QSKIP("this machine does not let the test mount a small disk");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        // Puts the variable back on every way out, including a failed check in the middle. It is
        // declared after the disk, so it runs before the disk is taken down.
        const auto restaurar = qScopeGuard([&tmpdir] { qputenv("TMPDIR", tmpdir); });
        // On Unix QDir::tempPath() reads this variable at each call, so the change takes effect at
        // once for the check started below.
        qputenv("TMPDIR", temporal.toUtf8());
        // Builds a new QStorageInfo each time because an existing one keeps the figures it read
        // when it was made.
        const auto libre = [&temporal] { return QStorageInfo(temporal).bytesAvailable(); };
        const qint64 libreAntes = libre();
        // The case rests on this: were there room for the database, the check could run and the
        // rest would prove nothing.
        QVERIFY(libreAntes < QFileInfo(SQLiteService::database().path()).size());

        // Installed before the check starts, so the line it waits for cannot be logged ahead of
        // it.
        LogCapture log;
        QStringList avisos;
        qint64 menosLibre = libreAntes;
        Arranque::verificarIntegridad([&](const QString &aviso) { avisos << aviso; });
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The wait calls this again and again, so it doubles as a sampler: a copy begun
                // and then removed would show as a dip in the lowest reading even if the space
                // were free again at the end.
                menosLibre = std::min(menosLibre, libre());
                return !log.lines().filter(QStringLiteral("⚠️ No se pudo verificar la integridad")).isEmpty();
            },
            20000));
        // Half of the starting room is the margin for small writes. With 500000 bytes free at the
        // start the lowest reading must stay above 250000, whereas copying a database of 1.5 MB
        // would run the disk down towards zero.
        QVERIFY2(menosLibre > libreAntes / 2, qPrintable(QStringLiteral("%1 of %2 bytes left").arg(menosLibre).arg(libreAntes)));
        // The callback stays silent here: not being able to check is a different outcome from
        // finding damage.
        QVERIFY(avisos.isEmpty());
        SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}, {"apellido", "Paz"}, {"telefono", "1"}});

        // Shown after the check has ended, so the section has to learn of the outcome from what
        // was kept, not from being open at the time.
        f.mostrar();
        // Worked out while the variable still points to the small disk, as the sentence names that
        // folder; after it is restored tempPath() would give another.
        const QString esperado =
            BackupService::kSinLugarParaVerificar.arg(QDir::toNativeSeparators(QDir::tempPath()));
        QCOMPARE(f.seccion->avisoSinVerificar(), esperado);
        auto *caja = f.seccion->findChild<QWidget *>(QStringLiteral("sinVerificar"));
        QVERIFY(caja && caja->isVisible());
        QStringList textos;
        for (QLabel *l : caja->findChildren<QLabel *>())
            textos << l->text();
        QVERIFY(textos.contains(QStringLiteral("No se pudo verificar la base de datos")));

        // Back to the usual temporary folder, where the same check has room; the same list would
        // receive a warning if it found damage.
        qputenv("TMPDIR", tmpdir);
        Arranque::verificarIntegridad([&](const QString &aviso) { avisos << aviso; });
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("✅ Base de datos verificada: sin daños")), 20000);
        // The section was open while the second check ran. Hiding and showing it is how the test
        // has it look at the outcome again, and the box found earlier must be the same one, now
        // hidden.
        f.seccion->hide();
        f.seccion->show();
        QCOMPARE(f.seccion->avisoSinVerificar(), QString());
        QVERIFY(!caja->isVisible());
    }

    // The platform line names the system the program runs on.
    void lineaDePlataforma()
    {
        Fixture f;
        f.mostrar();
        QLabel *plataforma = nullptr;
        // The label is found by its accessible description, since its text is the very thing under
        // test.
        for (QLabel *l : f.seccion->findChildren<QLabel *>())
            if (l->accessibleDescription() == QLatin1String("Plataforma"))
                plataforma = l;
        QVERIFY(plataforma);
        QCOMPARE(plataforma->text(), QStringLiteral("Desktop (") + QSysInfo::prettyProductName() + QLatin1Char(')'));
#ifndef Q_OS_WIN
        QVERIFY(!plataforma->text().contains(QStringLiteral("Windows")));
#endif
    }

    // One pass through the whole life of a backup, each part using what the former left: a
    // cancelled save, a real one, a change to the data, the restore, the restart, and the database
    // opened again to see that the change is gone.
    void backupYRestauracionConReinicio()
    {
        Fixture f;
        f.mostrar();
        QCOMPARE(f.seccion->valorBaseDeDatos(QStringLiteral("Versión")),
                 QString::number(SQLiteService::database().userVersion()));
        QCOMPARE(f.seccion->valorBaseDeDatos(QStringLiteral("Ubicación")), SQLiteService::database().path());
        // No box for the last backup exists until one has been made in this section.
        QVERIFY(!f.seccion->cajaUltimoBackup());

        // Cancelling the save dialog shows nothing and leaves both buttons usable.
        QTest::mouseClick(f.seccion->botonCrearBackup(), Qt::LeftButton);
        // The fixture's destination is still empty at this point, which the selector turns into a
        // cancelled dialog.
        QVERIFY(f.esperarLibre());
        QVERIFY(textosBarras(&f.ventana).isEmpty());
        QVERIFY(f.seccion->botonCrearBackup()->isEnabled() && f.seccion->botonRestaurar()->isEnabled());

        f.destino = f.ws.filePath(QStringLiteral("copia.quorvbackup"));
        QTest::mouseClick(f.seccion->botonCrearBackup(), Qt::LeftButton);
        // Checked straight after the click, before the event loop runs again: the busy state has
        // to be set within the click itself, or a second click could start another operation.
        QVERIFY(f.seccion->isCreatingBackup());
        QVERIFY(!f.seccion->botonRestaurar()->isEnabled());
        QVERIFY(f.esperarLibre());
        QVERIFY(QFileInfo::exists(f.destino));
        QCOMPARE(textosBarras(&f.ventana), QStringList{QStringLiteral("Backup creado exitosamente")});
        QCOMPARE(ultimaBarra(&f.ventana)->actionButton()->text(), QStringLiteral("Ver ubicación"));
        QVERIFY(f.seccion->cajaUltimoBackup());
        // The date shown is compared with the file's own modification time, so the test does not
        // depend on which minute it runs in.
        QCOMPARE(f.seccion->valorUltimoBackup(QStringLiteral("Fecha")),
                 QFileInfo(f.destino).lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        QVERIFY(f.seccion->valorUltimoBackup(QStringLiteral("Tamaño")).endsWith(QStringLiteral(" KB")));
        guardarCaptura(&f.ventana, QStringLiteral("sistema_tras_backup"));
        // The bar's button does not leave the program: it opens a dialog that shows the full path
        // of the copy.
        QTest::mouseClick(ultimaBarra(&f.ventana)->actionButton(), Qt::LeftButton);
        QVERIFY(f.dialogo());
        QVERIFY(f.dialogo()->findChild<QLabel *>() != nullptr);
        QStringList textos;
        for (QLabel *l : f.dialogo()->findChildren<QLabel *>())
            textos << l->text();
        QVERIFY(textos.contains(f.destino));
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("Cerrar")), Qt::LeftButton);

        // A customer added after the backup is gone once the backup is restored.
        SQLiteService::insertCliente(QVariantMap{{"nombre", "Beto"}, {"apellido", "X"}, {"telefono", "1"}});
        // The copy just made becomes the file to restore; the fixture's selector hands it over
        // once the question is confirmed.
        f.origen = f.destino;
        QTest::mouseClick(f.seccion->botonRestaurar(), Qt::LeftButton);
        QDialog *pregunta = f.dialogo();
        QVERIFY(pregunta);
        // The title's mark is an icon beside it; the confirming button is the red of destruction,
        // "Cancelar" a text button at the left.
        QCOMPARE(pregunta->windowTitle(), QStringLiteral("Restaurar Backup"));
        auto *formato = qobject_cast<FormDialog *>(pregunta);
        QVERIFY(formato && formato->titleIcon());
        QCOMPARE(formato->titleIcon()->name(), QStringLiteral("warning_amber"));
        QCOMPARE(boton(pregunta, QStringLiteral("Sí, restaurar"))->property("variant").toString(), QStringLiteral("danger"));
        QCOMPARE(gramatica(pregunta), QString());
        guardarCaptura(pregunta, QStringLiteral("sistema_restaurar_pregunta"));
        QTest::mouseClick(boton(pregunta, QStringLiteral("Sí, restaurar")), Qt::LeftButton);
        QVERIFY(f.esperarLibre());
        QDialog *completa = f.dialogo();
        // The section now reports another dialog than the question, which shows that the restore
        // ended with its own message.
        QVERIFY(completa && completa != pregunta);
        QCOMPARE(completa->windowTitle(), QStringLiteral("Restauración Completa"));
        QCOMPARE(qobject_cast<FormDialog *>(completa)->titleIcon()->name(), QStringLiteral("check_circle"));
        guardarCaptura(completa, QStringLiteral("sistema_restauracion_completa"));
        // Not dismissed by Escape; "Entendido" restarts the program.
        QTest::keyClick(completa, Qt::Key_Escape);
        QVERIFY(completa->isVisible());
        QTest::mouseClick(boton(completa, QStringLiteral("Entendido")), Qt::LeftButton);
        // The restart launches this same executable and then asks for exit code 0, once each.
        QCOMPARE(f.lanzado, QStringList{QCoreApplication::applicationFilePath()});
        QCOMPARE(f.salidas, QList<int>{0});
        // The section outlives the exit here because the exit is replaced. With the database
        // closed for the restart, its card shows these values instead of failing.
        QCOMPARE(f.seccion->valorBaseDeDatos(QStringLiteral("Versión")), QStringLiteral("Error"));
        QCOMPARE(f.seccion->valorBaseDeDatos(QStringLiteral("Tamaño")), QStringLiteral("0 KB"));

        // Does by hand what the restarted program would do: open the restored file anew. The
        // backup was taken with no customers, so a count of 0 shows that the one added later is
        // gone.
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QCOMPARE(contarFilas(QStringLiteral("clientes")), 0);
    }

    // A database the disk damaged: the manual backup says in one sentence that there is damage,
    // that no backup was made and what to do, and writes nothing.
    // The bar that tells the backup was made, with its "Ver ubicación", goes after its 4 seconds:
    // it is not left over the pages shown afterwards.
    void barraDelBackupSeVaSola()
    {
        Fixture f;
        f.mostrar();
        f.destino = f.ws.filePath(QStringLiteral("sola.quorvbackup"));
        QTest::mouseClick(f.seccion->botonCrearBackup(), Qt::LeftButton);
        QVERIFY(f.esperarLibre());
        QCOMPARE(textosBarras(&f.ventana), QStringList{QStringLiteral("Backup creado exitosamente")});
        QCOMPARE(ultimaBarra(&f.ventana)->actionButton()->text(), QStringLiteral("Ver ubicación"));
        // Waits up to 10 seconds for a bar that should last 4, which leaves room for a slow
        // machine yet fails if the bar stays for good.
        QTRY_VERIFY_WITH_TIMEOUT(textosBarras(&f.ventana).isEmpty(), 10000);
    }

    void backupDeBaseDanada()
    {
        Fixture f;
        f.mostrar();
        // The page is damaged with the database open and the section already shown, so this covers
        // damage that appears during a session and not one present at the start.
        QVERIFY(danarPaginaDeIndice(f.ws.databaseFile()));
        f.destino = f.ws.filePath(QStringLiteral("copia.quorvbackup"));
        QTest::mouseClick(f.seccion->botonCrearBackup(), Qt::LeftButton);
        QVERIFY(f.esperarLibre());
        // The refusal has to leave no file at the chosen path, since a user would take one for a
        // usable backup.
        QVERIFY(!QFileInfo::exists(f.destino));
        QCOMPARE(textosBarras(&f.ventana),
                 QStringList{QStringLiteral("Error al crear backup: ") + DatabaseIntegrity::kSinBackup});
        QVERIFY(!f.seccion->cajaUltimoBackup());
    }

    // The card says why no automatic backups are made while the database can only be read.
    void tarjetaDiceQueNoHayBackupsAutomaticos()
    {
        Fixture f;
        // Stored while the database can still be written. The leading "1" turns automatic backups
        // on, so the card has a reason to explain why none are made.
        SQLiteService::setMultipleConfigs({{BackupAutomaticoConfig::kClave, "1|diario|03:00|1|1||7|"}});
        const QString archivo = f.ws.databaseFile();
        TestWorkspace::closeDatabase();
        // The same file comes back in read-only mode before the section is built, so the card
        // meets that state from its first reading.
        SQLiteService::openReadOnly(archivo);
        f.mostrar();
        ConfiguracionBackupAutomaticoWidget *card = f.seccion->backupAutomatico();
        QCOMPARE(card->textoProblema(), std::optional<QString>(BackupSchedulerService::kSoloLectura));
        guardarCaptura(&f.ventana, QStringLiteral("sistema_backup_automatico_solo_lectura"));
    }

    void reinicioImposibleDejaLaVentanaDeshabilitada()
    {
        Fixture f;
        // Simulates a new process that does not start; the backup and the restore themselves still
        // succeed.
        f.lanzadorArranca = false;
        f.mostrar();
        f.destino = f.ws.filePath(QStringLiteral("copia.quorvbackup"));
        QTest::mouseClick(f.seccion->botonCrearBackup(), Qt::LeftButton);
        QVERIFY(f.esperarLibre());
        f.origen = f.destino;
        QTest::mouseClick(f.seccion->botonRestaurar(), Qt::LeftButton);
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("Sí, restaurar")), Qt::LeftButton);
        QVERIFY(f.esperarLibre());
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("Entendido")), Qt::LeftButton);
        // The running program must not end when its successor did not start, or the user would be
        // left with nothing on screen.
        QVERIFY(f.salidas.isEmpty());
        // The database under the window has been replaced, so the whole window is disabled and the
        // message is what remains to read.
        QVERIFY(!f.ventana.isEnabled());
        auto *aviso = qobject_cast<QMessageBox *>(f.dialogo());
        QVERIFY(aviso);
        QVERIFY(aviso->text().contains(QStringLiteral("No se pudo reiniciar la aplicación")));
        aviso->close();
    }

    void archivoMaloDejaLaBaseIntacta()
    {
        Fixture f;
        f.mostrar();
        // The text is well-formed and carries the expected fields, so the refusal comes from
        // comparing the checksum and not from failing to read the file.
        f.origen = escribirArchivo(f.ws.filePath(QStringLiteral("malo.quorvbackup")),
                                   R"({"metadata":{"version":"1.0","checksumMD5":"00000001"},"database":"YWJj"})");
        // Taken before the click, as this is the state the refused restore has to leave on disk.
        const QByteArray antes = sha(f.ws.databaseFile());
        QTest::mouseClick(f.seccion->botonRestaurar(), Qt::LeftButton);
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("Sí, restaurar")), Qt::LeftButton);
        QVERIFY(f.esperarLibre());
        QCOMPARE(textosBarras(&f.ventana),
                 QStringList{QStringLiteral(
                     "Error al restaurar backup: Checksum inválido. El archivo puede estar corrupto.")});
        QCOMPARE(sha(f.ws.databaseFile()), antes);
        // Besides the same bytes, the program needs a working connection, because no restart
        // follows a refusal.
        QVERIFY(SQLiteService::database().isOpen());
        QVERIFY(f.seccion->botonRestaurar()->isEnabled());
        QVERIFY(f.salidas.isEmpty());
    }

    // A restore shows its steps under the buttons, with a "Cancelar" that takes the keyboard from
    // the busy "Restaurar". Pressed while the backup is checked, the restore ends within a second,
    // said as given up rather than as a failure, the database byte-identical and nothing left
    // beside it, automatic backups running again and the keyboard back on "Restaurar".
    void restauracionConPasosQueSeCancela()
    {
        Fixture f;
        f.mostrar();
        // Started so that its pause during the restore and its return afterwards can be seen; the
        // fixture leaves it stopped.
        f.scheduler.iniciar();
        f.hacerBackup(QStringLiteral("copia.quorvbackup"));
        // The digest and the list of files are taken after the backup, whose making could itself
        // change them. The list includes hidden files, so a leftover with a leading dot would be
        // noticed as well.
        const QByteArray antes = sha(f.ws.databaseFile());
        const QDir carpeta = QFileInfo(f.ws.databaseFile()).dir();
        const QStringList archivos = carpeta.entryList(QDir::Files | QDir::Hidden);
        StepProgress *progreso = f.seccion->progresoRestauracion();
        QVERIFY(!progreso->isVisible());

        // Set before the restore starts, or the check could run past step 3 before the test asked
        // for it to be held.
        f.retencion->paso = 3;
        f.restaurar();
        QVERIFY(QTest::qWaitFor([&] { return f.retencion->llegado.load(); }, 20000));
        // Retried, because the checking thread reaches the step before the window has drawn it:
        // the flag says the step has begun, not that its text is shown.
        QTRY_COMPARE(progreso->stepText(), QStringLiteral("Paso 3 de 6: Revisando la integridad de sus datos"));
        QVERIFY(progreso->isVisible());
        QCOMPARE(progreso->bar()->value(), 3);
        QCOMPARE(progreso->bar()->maximum(), 6);
        QVERIFY(f.seccion->isRestoring());
        QCOMPARE(f.seccion->botonRestaurar()->text(), QStringLiteral("Restaurando..."));
        QVERIFY(!f.seccion->botonCrearBackup()->isEnabled());
        // Automatic backups are paused while a restore is running, so none copies a database that
        // is being replaced.
        QVERIFY(!f.scheduler.isRunning());
        // The window's keyboard focus (the test's window is not given back its activation).
        QCOMPARE(f.ventana.focusWidget(), progreso->cancelButton());
        guardarCaptura(&f.ventana, QStringLiteral("sistema_restaurando"));

        // The check is still held, so the press can only be noted: the button changes its text and
        // keeps the focus while the restore goes on waiting for its step to return.
        QTest::keyClick(progreso->cancelButton(), Qt::Key_Space);
        QCOMPARE(progreso->cancelButton()->text(), QStringLiteral("Cancelando…"));
        QVERIFY(progreso->isCancelling());
        QCOMPARE(f.ventana.focusWidget(), progreso->cancelButton());
        QElapsedTimer reloj;
        // Started just before the step is let go, so the time the test itself held it is not
        // counted.
        reloj.start();
        f.retencion->soltar = true;
        // The wait allows 5 seconds while the rule is one, so a slow cancellation fails on the
        // next line with its milliseconds and not as a bare timeout.
        QVERIFY(QTest::qWaitFor([&] { return !f.seccion->isRestoring(); }, 5000));
        QVERIFY2(reloj.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(reloj.elapsed())));
        QCOMPARE(textosBarras(&f.ventana), QStringList{BackupService::kRestauracionCancelada});
        QCOMPARE(sha(f.ws.databaseFile()), antes);
        QVERIFY(SQLiteService::database().isOpen());
        // Compared by names, so a temporary or set-aside copy left beside the database makes this
        // fail.
        QCOMPARE(carpeta.entryList(QDir::Files | QDir::Hidden), archivos);
        QVERIFY(f.scheduler.isRunning());
        QVERIFY(!progreso->isVisible());
        QCOMPARE(f.seccion->botonRestaurar()->text(), QStringLiteral("Restaurar"));
        QVERIFY(f.seccion->botonRestaurar()->isEnabled() && f.seccion->botonCrearBackup()->isEnabled());
        QCOMPARE(f.ventana.focusWidget(), f.seccion->botonRestaurar());
        // The cancelled restore started the scheduler again, so the test stops it before the
        // fixture is taken apart.
        f.scheduler.detener();
    }

    // Leaving the section does not end a restore: shown again, the section shows its step; its
    // end reaches the window with no section on it, a refusal as a bar (with automatic backups
    // running again) and a restore as the dialog whose "Entendido" restarts the program.
    void restauracionSigueAlSalirDeLaSeccion_data()
    {
        // A refused and an accepted backup end by different ways, a bar or a dialog, and both must
        // work with no section present.
        QTest::addColumn<bool>("valido");
        QTest::newRow("refused") << false;
        QTest::newRow("restored") << true;
    }

    void restauracionSigueAlSalirDeLaSeccion()
    {
        QFETCH(bool, valido);
        Fixture f;
        f.mostrar();
        f.scheduler.iniciar();
        // A table the program does not make, carried by the backup and gone from the database.
        if (!valido)
            SQLiteService::database().execute(QStringLiteral("CREATE TABLE ajena (x)"));
        // In the refused case the extra table exists at this moment and goes into the copy, which
        // is what its check of the structure later objects to.
        f.hacerBackup(QStringLiteral("copia.quorvbackup"));
        if (!valido)
            SQLiteService::database().execute(QStringLiteral("DROP TABLE ajena"));
        // Taken after the extra table has been dropped, since the DROP changes the file as well.
        const QByteArray antes = sha(f.ws.databaseFile());

        // Step 2 is the check of the structure, the one that refuses the foreign table; holding it
        // keeps both cases undecided while the section goes and comes back.
        f.retencion->paso = 2;
        f.restaurar();
        QVERIFY(QTest::qWaitFor([&] { return f.retencion->llegado.load(); }, 20000));
        QTRY_VERIFY(f.seccion->progresoRestauracion()->isVisible());
        // Deletes the section with its restore half-way. The restore belongs to the window, so
        // nothing in it may still reach for this section.
        delete f.seccion;
        f.seccion = nullptr;
        // Lets the event loop deliver what was pending for the deleted section, so that a late
        // notice to it would show up here.
        QTest::qWait(50);

        f.volver();
        // The new section did not start this restore; it has to find it on the window and take up
        // its state, with the step, the busy label and the usable "Cancelar".
        QVERIFY(f.seccion->isRestoring());
        QVERIFY(f.seccion->progresoRestauracion()->isVisible());
        QCOMPARE(f.seccion->progresoRestauracion()->stepText(),
                 QStringLiteral("Paso 2 de 6: Revisando la estructura de su base de datos"));
        QVERIFY(f.seccion->progresoRestauracion()->cancelButton()->isEnabled());
        QCOMPARE(f.seccion->botonRestaurar()->text(), QStringLiteral("Restaurando..."));
        QVERIFY(!f.seccion->botonRestaurar()->isEnabled());
        // Deleted a second time so that the end arrives with no section at all, which is the case
        // under test.
        delete f.seccion;
        f.seccion = nullptr;

        f.retencion->soltar = true;
        if (!valido) {
            QTRY_VERIFY_WITH_TIMEOUT(!textosBarras(&f.ventana).isEmpty(), 20000);
            QVERIFY2(textosBarras(&f.ventana).constFirst().endsWith(
                         QStringLiteral("Su estructura no es la de Quorvex Workshop: tiene la tabla «ajena», que el "
                                        "programa no usa")),
                     qPrintable(textosBarras(&f.ventana).join('|')));
            QCOMPARE(sha(f.ws.databaseFile()), antes);
            // Retried together with the next line: the bar can appear before the scheduler is
            // running again and before the finished restore has left the window.
            QTRY_VERIFY(f.scheduler.isRunning());
            QTRY_VERIFY(!RestauracionEnCurso::deLaVentana(&f.ventana));
            f.scheduler.detener();
            return;
        }
        // Looked up on the window, because the fixture's dialogo() asks the section and there is
        // none now.
        RestauracionEnCurso *r = RestauracionEnCurso::deLaVentana(&f.ventana);
        QVERIFY(r);
        QTRY_VERIFY_WITH_TIMEOUT(r->dialogo(), 20000);
        QCOMPARE(r->dialogo()->windowTitle(), QStringLiteral("Restauración Completa"));
        // The dialog has to be a child of the window; one belonging to the section would have gone
        // with it.
        QCOMPARE(r->dialogo()->parentWidget(), &f.ventana);
        // After a successful restore the scheduler stays stopped, as the program is about to
        // restart.
        QVERIFY(!f.scheduler.isRunning());
        QTest::mouseClick(boton(r->dialogo(), QStringLiteral("Entendido")), Qt::LeftButton);
        QCOMPARE(f.lanzado, QStringList{QCoreApplication::applicationFilePath()});
        QCOMPARE(f.salidas, QList<int>{0});
    }

    void preguntaCanceladaNoRestaura()
    {
        Fixture f;
        f.mostrar();
        // Counts how often the file dialog would have opened. The question comes first, so a
        // cancelled question must leave it at 0.
        int elegidos = 0;
        f.seccion->setSelectorBackup([&]() -> std::optional<QString> {
            ++elegidos;
            return std::nullopt;
        });
        QTest::mouseClick(f.seccion->botonRestaurar(), Qt::LeftButton);
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("Cancelar")), Qt::LeftButton);
        // Gives a selector call queued by the click the time to happen, so that a count of 0 means
        // something.
        QTest::qWait(20);
        QCOMPARE(elegidos, 0);
        QVERIFY(!f.seccion->isRestoring());
    }

    void tecnicoSinAdministrador()
    {
        // Full rights on the section but no administrator: such a user may make a copy, while
        // restoring and resetting, which replace or destroy data, stay closed.
        Fixture f(false, SesionPrueba::Derechos{.ver = true, .editar = true});
        f.mostrar();
        QVERIFY(!f.seccion->botonRestaurar()->isEnabled());
        QVERIFY(!f.seccion->botonResetear()->isEnabled());
        QVERIFY(f.seccion->botonCrearBackup()->isEnabled());
        f.destino = f.ws.filePath(QStringLiteral("tecnico.quorvbackup"));
        QTest::mouseClick(f.seccion->botonCrearBackup(), Qt::LeftButton);
        QVERIFY(f.esperarLibre());
        QVERIFY(QFileInfo::exists(f.destino));
    }

    void cadenaDeReset_data()
    {
        QTest::addColumn<QStringList>("pasos"); // buttons pressed in turn; "frase" types the phrase
        QTest::addColumn<bool>("borrada");
        // The two rows that delete differ in the way to the last step; the other four leave the
        // chain at different points and must find the database as it was.
        QTest::newRow("made a backup") << QStringList{"Sí, ya hice backup", "frase", "Sí, borrar todo"} << true;
        QTest::newRow("no backup, accepts the risk")
            << QStringList{"No hice backup", "Acepto el riesgo", "frase", "Sí, borrar todo"} << true;
        QTest::newRow("no backup, goes back") << QStringList{"No hice backup", "Volver"} << false;
        QTest::newRow("no backup, cancels") << QStringList{"No hice backup", "Cancelar"} << false;
        QTest::newRow("cancels at once") << QStringList{"Cancelar"} << false;
        QTest::newRow("cancels the last step") << QStringList{"Sí, ya hice backup", "frase", "Cancelar"} << false;
    }
    void cadenaDeReset()
    {
        QFETCH(QStringList, pasos);
        QFETCH(bool, borrada);
        Fixture f;
        f.mostrar();
        QTest::mouseClick(f.seccion->botonResetear(), Qt::LeftButton);
        for (const QString &paso : pasos) {
            // Asked for anew at each step, as the button pressed before may have opened the next
            // dialog of the chain.
            QDialog *d = f.dialogo();
            QVERIFY2(d && d->isVisible(), qPrintable(paso));
            const QString faltas = gramatica(d);
            QVERIFY2(faltas.isEmpty(), qPrintable(faltas));
            QTest::keyClick(d, Qt::Key_Escape); // never closes these dialogs
            QVERIFY(d->isVisible());
            // The one row that goes through the warning about the missing backup as well as the
            // first and last dialogs, so pictures are taken there alone, named after each dialog's
            // class.
            if (QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("no backup, accepts the risk"))
                guardarCaptura(d, QStringLiteral("reset_") + QString::fromLatin1(d->metaObject()->className()));
            if (paso == QLatin1String("frase")) {
                auto *dlg = qobject_cast<DialogoBorrarBD *>(d);
                QVERIFY(dlg);
                teclear(dlg->campo(), QStringLiteral("Borrar todo"));
                continue;
            }
            QPushButton *b = boton(d, paso);
            QVERIFY2(b, qPrintable(paso));
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::qWait(10);
        }
        if (borrada) {
            // The exit is asked for at the end of the deletion, so once it has been recorded the
            // file can be looked for.
            QVERIFY(QTest::qWaitFor([&] { return !f.salidas.isEmpty(); }, 10000));
            QCOMPARE(f.salidas, QList<int>{0});
            QVERIFY(!QFileInfo::exists(f.ws.databaseFile()));
        } else {
            QTest::qWait(20);
            QVERIFY(f.salidas.isEmpty());
            QVERIFY(QFileInfo::exists(f.ws.databaseFile()));
            QVERIFY(SQLiteService::database().isOpen());
            // A closed dialog may be gone already or just hidden; both count as closed.
            QVERIFY(!f.dialogo() || !f.dialogo()->isVisible());
        }
    }

    // Every button of the chain shows its whole label, in both themes, over the smallest window
    // and the usual one, the last step's button before and after the phrase.
    void botonesDelResetConSuTextoEntero_data()
    {
        QTest::addColumn<bool>("oscuro");
        QTest::addColumn<QSize>("tamano");
        // Two themes by two sizes give four rows, each named for its pair, such as "dark,
        // 900x650".
        for (bool oscuro : {false, true})
            for (const QSize tamano : {QSize(900, 650), QSize(1280, 800)})
                QTest::addRow("%s, %dx%d", oscuro ? "dark" : "light", tamano.width(), tamano.height())
                    << oscuro << tamano;
    }
    void botonesDelResetConSuTextoEntero()
    {
        QFETCH(bool, oscuro);
        QFETCH(QSize, tamano);
        QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
        // The theme belongs to the whole application, so the one of the run is put back on every
        // way out and later tests do not inherit this row's.
        const auto temaDeLaPrueba = qScopeGuard([] { initTemaDePrueba(); });
        Fixture f;
        f.mostrar();
        // mostrar() gives the window its own size, so the row's size has to be set after it.
        f.ventana.resize(tamano);
        QCoreApplication::processEvents();
        // Gathers the faults of the whole chain, so one run lists every cut button and not just
        // the first.
        QStringList cortados;
        const auto revisar = [&](QDialog *d) {
            QVERIFY(d && d->isVisible());
            // Lets the layout settle; before that the buttons may still have the widths of an
            // earlier state.
            QCoreApplication::processEvents();
            for (QPushButton *b : d->findChildren<QPushButton *>()) {
                if (!b->isVisible())
                    continue;
                // A button fails if it is narrower than it asks to be, or if its inner area is
                // narrower than its text. One 120 px wide that asks for 118 passes the first test,
                // but with 90 px inside for a text of 96 it is still noted as cut.
                const int texto = b->fontMetrics().horizontalAdvance(b->text());
                if (b->width() < b->sizeHint().width() || b->contentsRect().width() < texto)
                    cortados << QStringLiteral("\"%1\" %2 px of %3 (text %4)")
                                    .arg(b->text())
                                    .arg(b->width())
                                    .arg(b->sizeHint().width())
                                    .arg(texto);
            }
        };
        QTest::mouseClick(f.seccion->botonResetear(), Qt::LeftButton);
        revisar(f.dialogo());
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("No hice backup")), Qt::LeftButton);
        QTest::qWait(10);
        revisar(f.dialogo());
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("Acepto el riesgo")), Qt::LeftButton);
        QTest::qWait(10);
        auto *ultimo = qobject_cast<DialogoBorrarBD *>(f.dialogo());
        QVERIFY(ultimo);
        revisar(ultimo);
        teclear(ultimo->campo(), QStringLiteral("Borrar todo"));
        // Checked a second time because the phrase changes the button's label, and with it the
        // width it needs.
        revisar(ultimo);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QStringLiteral("; "))));
        // Leaves by "Cancelar", as the phrase is typed and the deletion is one click away.
        QTest::mouseClick(ultimo->cancelButton(), Qt::LeftButton);
    }

    void fraseDeConfirmacion_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("habilitado");
        // The rows set the rule: blanks at the ends are ignored, while the case of the letters and
        // the single blank inside have to match exactly.
        QTest::newRow("exact") << "Borrar todo" << true;
        QTest::newRow("blanks around") << "  Borrar todo  " << true;
        QTest::newRow("lower-case first letter") << "borrar todo" << false;
        QTest::newRow("two blanks inside") << "Borrar  todo" << false;
        QTest::newRow("one letter short") << "Borrar tod" << false;
        QTest::newRow("empty") << "" << false;
    }
    void fraseDeConfirmacion()
    {
        QFETCH(QString, texto);
        QFETCH(bool, habilitado);
        // The dialog is used by itself, without a Fixture: enabling the button needs neither a
        // database nor a session.
        DialogoBorrarBD d;
        d.show();
        teclear(d.campo(), texto);
        QCOMPARE(d.botonConfirmar()->isEnabled(), habilitado);
        QCOMPARE(d.botonConfirmar()->text(), habilitado ? DialogoBorrarBD::kConfirmar : DialogoBorrarBD::kEscribir);
        // The accessible name has to change along with the text; the search by name in
        // cadenaDeReset relies on it too.
        QCOMPARE(d.botonConfirmar()->accessibleName(), d.botonConfirmar()->text());
        if (habilitado) {
            // Deleting one character disables it again.
            QTest::keyClick(d.campo(), Qt::Key_End);
            QTest::keyClick(d.campo(), Qt::Key_Backspace);
            if (!texto.endsWith(QLatin1Char(' '))) {
                QVERIFY(!d.botonConfirmar()->isEnabled());
                QCOMPARE(d.botonConfirmar()->text(), DialogoBorrarBD::kEscribir);
            }
        }
    }

    void resetQueFallaMuestraLaBarraYSigueAbierta()
    {
        Fixture f;
        // Set before mostrar(), which copies it into the section. It closes the database before
        // throwing, like a deletion that fails half-way, so the section has something to repair.
        f.borrar = [] {
            SQLiteService::database().close();
            throw AppError(QStringLiteral("El archivo está en uso"));
        };
        f.mostrar();
        QTest::mouseClick(f.seccion->botonResetear(), Qt::LeftButton);
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("Sí, ya hice backup")), Qt::LeftButton);
        teclear(qobject_cast<DialogoBorrarBD *>(f.dialogo())->campo(), QStringLiteral("Borrar todo"));
        QTest::mouseClick(boton(f.dialogo(), QStringLiteral("Sí, borrar todo")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return !textosBarras(&f.ventana).isEmpty(); }, 10000));
        QCOMPARE(textosBarras(&f.ventana), QStringList{QStringLiteral("Error al resetear: El archivo está en uso")});
        // The replaced deletion closed the connection, so being open here means that the section
        // opened it again after the failure.
        QVERIFY(SQLiteService::database().isOpen());
        // The one technician is still there, so the data survived and the database was not made
        // anew without it.
        QCOMPARE(contarFilas(QStringLiteral("tecnicos")), 1);
        QVERIFY(f.salidas.isEmpty());
        QVERIFY(!f.dialogo() || !f.dialogo()->isVisible());
    }

    void paginaDeLicencia()
    {
        LicenciaPage page;
        QList<QUrl> abiertas;
        bool abre = true;
        // Records each address in place of opening a browser. The answer is read by reference, so
        // the test can switch to a failing browser further down.
        page.setAbridorUrl([&](const QUrl &u) {
            abiertas << u;
            return abre;
        });
        page.resize(1000, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Compared with the current year worked out here, so the test does not age.
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("valorAño"))->text(), QString::number(QDate::currentDate().year()));
        guardarCaptura(&page, QStringLiteral("licencia"));
        // The full text is the licence file the program carries, heading to Exhibit B.
        const QString texto = LicenciaPage::textoLicencia();
        QVERIFY(texto.startsWith(QStringLiteral("Mozilla Public License Version 2.0")));
        QVERIFY(texto.contains(QStringLiteral("Exhibit B")));
        QTest::mouseClick(page.botonTextoCompleto(), Qt::LeftButton);
        QDialog *d = page.dialogoLicencia();
        QVERIFY(d && d->isVisible());
        QCOMPARE(d->findChild<QPlainTextEdit *>()->toPlainText(), texto);
        guardarCaptura(d, QStringLiteral("licencia_texto"));
        QTest::mouseClick(boton(d, QStringLiteral("Ver en web")), Qt::LeftButton);
        QCOMPARE(abiertas, QList<QUrl>{LicenciaPage::kUrlIngles});
        QVERIFY(d->isVisible()); // stays open
        // The dialog may delete itself when it is closed; the guarded pointer then becomes null,
        // where the plain one would be left pointing at freed memory.
        QPointer<QDialog> guardia(d);
        QTest::mouseClick(boton(d, QStringLiteral("Cerrar")), Qt::LeftButton);
        QVERIFY(guardia.isNull() || !guardia->isVisible());
        // Without a browser: only the log line.
        abre = false;
        // Installed just before the click that fails, so the line found comes from this attempt.
        LogCapture log;
        QTest::mouseClick(page.botonMasInformacion(), Qt::LeftButton);
        QCOMPARE(abiertas.last(), LicenciaPage::kUrlEspanol);
        QVERIFY(log.contains(QStringLiteral("No se pudo abrir ") + LicenciaPage::kUrlEspanol.toString()));
    }

    // --- The automatic-backup card ---

    void tarjetaBackupAutomatico()
    {
        Fixture f;
        f.mostrar();
        ConfiguracionBackupAutomaticoWidget *card = f.seccion->backupAutomatico();
        // Thirty seconds before 03:00, so the next run falls on the same day and is near enough
        // for the card to say "(ahora)". The card has its own clock; the scheduler's stays at
        // noon.
        card->setReloj([] { return QDateTime(QDate(2025, 3, 5), QTime(2, 59, 30)); });
        QVERIFY(!card->interruptor()->isChecked());
        QVERIFY(!card->detalles()->isVisible());
        QCOMPARE(card->interruptor()->accessibleName(), QStringLiteral("Backups Automáticos"));

        QTest::mouseClick(card->interruptor(), Qt::LeftButton);
        // Switching on stores a whole configuration at once: daily, 03:00, first weekday, first
        // day of the month, default folder and 7. The last field is empty because nothing has run
        // yet.
        QCOMPARE(textoGuardado(), QStringLiteral("1|diario|03:00|1|1||7|"));
        QVERIFY(f.scheduler.isRunning());
        QVERIFY(card->detalles()->isVisible());
        QVERIFY(card->botonFrecuencia("diario")->isChecked());
        QCOMPARE(card->campoHora()->text(), QStringLiteral("03:00"));
        QCOMPARE(card->campoCarpeta()->text(), QStringLiteral("Carpeta por defecto"));
        QCOMPARE(card->deslizador()->value(), 7);
        QCOMPARE(card->textoConfiguracionActual(), QStringLiteral("Configuración actual: Todos los días a las 03:00"));
        QCOMPARE(card->textoProximoBackup(), QStringLiteral("05/03/2025 03:00 (ahora)"));
        QCOMPARE(textosBarras(&f.ventana).last(), QStringLiteral("Configuración guardada"));
        QCOMPARE(card->textoProblema(), std::nullopt);

        // The scheduler records a run while the card is open; the card's next save keeps it.
        SQLiteService::setMultipleConfigs({{BackupAutomaticoConfig::kClave, "1|diario|03:00|1|1||7|2025-03-05T03:00:17.000"}});
        // The card was loaded before the run was recorded, so it has to read the stored last run
        // again when saving; writing its own copy would erase it.
        QTest::mouseClick(card->botonFrecuencia("semanal"), Qt::LeftButton);
        QCOMPARE(textoGuardado(), QStringLiteral("1|semanal|03:00|1|1||7|2025-03-05T03:00:17.000"));
        QVERIFY(card->diaSemana()->isVisible());
        QVERIFY(!card->diaMes()->isVisible());
        QVERIFY(card->textoConfiguracionActual().contains(QStringLiteral("Cada Lunes a las 03:00")));
        QVERIFY(card->findChildren<QLabel *>().size() > 0);

        card->diaSemana()->setCurrentIndex(2);
        // Qt emits activated() for a choice made by the user, not for setCurrentIndex(), so the
        // test sends it itself. The index counts from 0 and the stored weekday from 1, which is
        // why index 2 is saved as 3.
        emit card->diaSemana()->activated(2);
        QCOMPARE(textoGuardado(), QStringLiteral("1|semanal|03:00|3|1||7|2025-03-05T03:00:17.000"));

        // The replaced picker answers only if it is handed the stored 03:00, so the test also
        // proves that the card passes the current time on.
        card->setSelectorHora([](const QTime &actual, const std::function<void(const QTime &)> &alElegir) {
            if (actual == QTime(3, 0))
                alElegir(QTime(22, 45));
        });
        QTest::mouseClick(card->campoHora(), Qt::LeftButton);
        QCOMPARE(textoGuardado(), QStringLiteral("1|semanal|22:45|3|1||7|2025-03-05T03:00:17.000"));

        const QString carpeta = f.ws.filePath(QStringLiteral("copias"));
        // The folder goes into the sixth field, which was empty while the default one was in use.
        card->setSelectorCarpeta([carpeta] { return std::optional<QString>(carpeta); });
        QTest::mouseClick(card->campoCarpeta(), Qt::LeftButton);
        QCOMPARE(textoGuardado(), QStringLiteral("1|semanal|22:45|3|1|%1|7|2025-03-05T03:00:17.000").arg(carpeta));

        // A folder with "|" is refused, as a refusal (orange, the sentence alone); the stored text stays.
        card->setSelectorCarpeta([] { return std::optional<QString>(QStringLiteral("/srv/a|b")); });
        QTest::mouseClick(card->campoCarpeta(), Qt::LeftButton);
        // "|" separates the fields of the stored text, so a folder holding one would shift those
        // after it when read back.
        QCOMPARE(textosBarras(&f.ventana).last(), BackupAutomaticoService::kCarpetaConSeparador);
        QCOMPARE(ultimaBarra(&f.ventana)->kind(), MessageBar::kindName(MessageBar::Kind::Warning));
        QCOMPARE(textoGuardado(), QStringLiteral("1|semanal|22:45|3|1|%1|7|2025-03-05T03:00:17.000").arg(carpeta));

        // The slider saves once, when the drag ends.
        card->deslizador()->setSliderDown(true);
        // Five changes of value while the slider is held down; the text read next must still say
        // 7.
        for (int v = 8; v <= 12; ++v)
            card->deslizador()->setValue(v);
        QCOMPARE(textoGuardado(), QStringLiteral("1|semanal|22:45|3|1|%1|7|2025-03-05T03:00:17.000").arg(carpeta));
        card->deslizador()->setSliderDown(false);
        emit card->deslizador()->sliderReleased();
        QCOMPARE(textoGuardado(), QStringLiteral("1|semanal|22:45|3|1|%1|12|2025-03-05T03:00:17.000").arg(carpeta));
        guardarCaptura(card, QStringLiteral("sistema_backup_automatico"));

        QTest::mouseClick(card->interruptor(), Qt::LeftButton);
        // Switching off changes the first field and keeps the chosen frequency, so the settings
        // are there when it is switched on again.
        QVERIFY(textoGuardado()->startsWith(QStringLiteral("0|semanal|")));
        QVERIFY(!f.scheduler.isRunning());
        QVERIFY(!card->detalles()->isVisible());
    }

    void horaElegidaConAccionesAccesibles_data()
    {
        QTest::addColumn<bool>("aceptar");
        QTest::addColumn<QString>("guardado");
        // Both rows pick 21:30; what differs is the button pressed, and with "Cancelar" the stored
        // text has to keep 03:00.
        QTest::newRow("Aceptar") << true << QStringLiteral("1|diario|21:30|1|1||7|");
        QTest::newRow("Cancelar") << false << QStringLiteral("1|diario|03:00|1|1||7|");
    }

    void horaElegidaConAccionesAccesibles()
    {
        // The time picked through accessibility presses alone: the press on the time field returns
        // with the picker shown, and only "Aceptar" stores the new time.
        QFETCH(bool, aceptar);
        QFETCH(QString, guardado);
        Fixture f;
        // Stored before the section is shown, so the card starts switched on and its time field
        // can be used.
        SQLiteService::setMultipleConfigs({{BackupAutomaticoConfig::kClave, "1|diario|03:00|1|1||7|"}});
        f.mostrar();
        ConfiguracionBackupAutomaticoWidget *card = f.seccion->backupAutomatico();
        const auto presionar = [](QWidget *w) {
            // Goes the way a screen reader does: it asks the widget for its accessible interface
            // and triggers the press action, with no mouse or key event.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        };
        presionar(card->campoHora());
        QTRY_VERIFY(card->findChild<QDialog *>(QStringLiteral("dialogoHora")));
        auto *dialogo = card->findChild<QDialog *>(QStringLiteral("dialogoHora"));
        QTRY_VERIFY(dialogo->isVisible());
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Hora de ejecución"));
        auto *hora = dialogo->findChild<QTimeEdit *>();
        QVERIFY(hora);
        QCOMPARE(hora->time(), QTime(3, 0));
        hora->setTime(QTime(21, 30));
        presionar(boton(dialogo, aceptar ? QStringLiteral("Aceptar") : QStringLiteral("Cancelar")));
        // Waits for the picker to be destroyed and not just hidden, so that a second press would
        // not find an old one.
        QTRY_VERIFY(!card->findChild<QDialog *>(QStringLiteral("dialogoHora")));
        QCOMPARE(textoGuardado(), guardado);
    }

    void tarjetaSinDerechoDeEditar()
    {
        Fixture f(false, SesionPrueba::Derechos{.ver = true});
        // A monthly setting on day 15, so that the list of days is visible and has something to
        // show.
        SQLiteService::setMultipleConfigs({{BackupAutomaticoConfig::kClave, "1|mensual|04:00|1|15||9|"}});
        f.mostrar();
        ConfiguracionBackupAutomaticoWidget *card = f.seccion->backupAutomatico();
        QVERIFY(card->interruptor()->isChecked());
        QVERIFY(card->diaMes()->isVisible());
        QCOMPARE(card->diaMes()->currentText(), QStringLiteral("Día 15"));
        // The days stop at 28, the last one that exists in every month.
        QCOMPARE(card->diaMes()->count(), 28);
        // The element type is spelled out because the controls are of different classes and no
        // common pointer type could be deduced. A user without the right to edit sees the settings
        // but can change none of these controls.
        for (QWidget *w : std::initializer_list<QWidget *>{card->interruptor(), card->campoHora(), card->diaMes(),
                                                            card->campoCarpeta(), card->deslizador(),
                                                            card->botonFrecuencia("diario")})
            QVERIFY(!w->isEnabled());
    }
};

// Creates the application and runs the class. The .moc file is included below because a class with
// Q_OBJECT defined in a source file needs its generated code in that same file.
QTEST_MAIN(TstSeccionSistema)
#include "tst_seccion_sistema.moc"
