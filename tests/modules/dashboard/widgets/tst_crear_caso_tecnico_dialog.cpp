// The technical-case dialog that the delivery of an order opens, on a real database: what it shows
// of the order, its checks, what it stores, and what a refused or failing save leaves.
#include "core/database/sqlite_service_conexion.h"
#include "core/navigation/app_providers.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/dashboard/widgets/crear_caso_tecnico_dialog.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/text_field.h"
#include "support/bd_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The value for "the order has nothing here". It differs from an optional that holds an empty
// string, which the rows below build on purpose: kSin has no value at all, and a save stores it as
// NULL.
const std::optional<QString> kSin;

// Gives an empty map unless the table holds exactly one row, so a save that stored nothing, or
// stored the case twice, makes the caller's field comparisons fail. It stops being usable once a
// test saves a second case.
QVariantMap unicoCaso()
{
    const RowList filas = SQLiteService::database().query(QStringLiteral("casos_tecnicos"));
    return filas.size() == 1 ? filas.first() : QVariantMap();
}

// Replaces the field's content instead of adding to it, which matters for the solution: that field
// may open already filled with the order's text.
void escribir(TextField *campo, const QString &texto)
{
    // A TextField without a line edit is a multi-line one, so the pointer decides which of the two
    // editors gets the text.
    if (QLineEdit *line = campo->lineEdit()) {
        line->clear();
        teclear(line, texto);
    } else {
        campo->plainTextEdit()->clear();
        teclear(campo->plainTextEdit(), texto);
    }
}

// Runs `paso` on the dialog once mostrarDialogCrearCasoTecnico has shown it.
void alAbrir(std::function<void(CrearCasoTecnicoDialog *)> paso)
{
    // The timer must be set before the modal call, because that call returns only once the dialog
    // is answered; the step then runs inside the dialog's own event loop. The function is captured
    // by copy since alAbrir has long returned by then. Each step has to close the dialog, or the
    // test hangs in the modal call.
    QTimer::singleShot(0, [paso] {
        auto *d = qobject_cast<CrearCasoTecnicoDialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        paso(d);
    });
}

} // namespace

// Drives the dialog in two ways. Built directly on the stack, it can be inspected while it stays
// open; opened through mostrarDialogCrearCasoTecnico, with the user's part queued beforehand by
// alAbrir, it gives the answer its caller would get. Tests that reach the database create the
// workspace first, then the providers, then log in, and log out at the end.
class TstCrearCasoTecnicoDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void muestraLoQueLaOrdenTrae_data()
    {
        // QFETCH needs the very type named here, and each row streams its values in the order in
        // which the columns are added.
        QTest::addColumn<std::optional<QString>>("problema");
        QTest::addColumn<std::optional<QString>>("solucion");
        QTest::addColumn<std::optional<QString>>("equipo");
        QTest::addColumn<QString>("falla");
        QTest::addColumn<QString>("equipoChip");
        QTest::addColumn<QString>("solucionInicial");
        QTest::newRow("falla y solución, sin equipo")
            << std::optional<QString>(QStringLiteral("No enciende")) << std::optional<QString>(QStringLiteral("Cambio de fuente"))
            << kSin << QStringLiteral("Falla: No enciende") << QString() << QStringLiteral("Cambio de fuente");
        QTest::newRow("equipo solo") << kSin << kSin << std::optional<QString>(QStringLiteral("Samsung A52")) << QString()
                                     << QStringLiteral("Equipo: Samsung A52") << QString();
        // These optionals do have a value, an empty string, yet the outcome must equal that of
        // kSin: no chips and an empty solution. The dialog therefore has to look at the text, not
        // just at whether a value is present.
        QTest::newRow("textos vacíos no muestran nada")
            << std::optional<QString>(QString()) << std::optional<QString>(QString()) << std::optional<QString>(QString())
            << QString() << QString() << QString();
    }

    void muestraLoQueLaOrdenTrae()
    {
        QFETCH(std::optional<QString>, problema);
        QFETCH(std::optional<QString>, solucion);
        QFETCH(std::optional<QString>, equipo);
        QFETCH(QString, falla);
        QFETCH(QString, equipoChip);
        QFETCH(QString, solucionInicial);
        // Built without a workspace, providers or session: constructing the dialog and reading its
        // fields must not depend on the database.
        CrearCasoTecnicoDialog d(5, problema, solucion, equipo);
        QCOMPARE(d.titleLabel()->text(), QStringLiteral("¿Guardar como caso técnico?"));
        // A chip that was not created is read as an empty text, so a row with nothing to show
        // expects an empty string. The comparison uses fullText, which does not depend on how much
        // of the text fits the width.
        QCOMPARE(d.fallaChip() ? d.fallaChip()->fullText() : QString(), falla);
        QCOMPARE(d.equipoChip() ? d.equipoChip()->fullText() : QString(), equipoChip);
        QCOMPARE(d.solucionField()->text(), solucionInicial);
        QVERIFY(d.tituloField()->text().isEmpty());
        QCOMPARE(d.tituloField()->lineEdit()->accessibleName(), QStringLiteral("Título técnico"));
        QCOMPARE(d.solucionField()->plainTextEdit()->accessibleName(), QStringLiteral("Solución aplicada"));
        QCOMPARE(d.omitirButton()->accessibleName(), QStringLiteral("No, omitir"));
        QCOMPARE(d.guardarButton()->accessibleName(), QStringLiteral("Sí, guardar"));
    }

    // A long fault stays on one line, cut, with the whole text kept for screen readers.
    void fallaLargaEnUnaLinea()
    {
        // The parent's width sets the dialog's: 80 % of 900 is the 720 px compared at the end.
        // Changing this size means changing that number too.
        QWidget ventana;
        ventana.resize(900, 650);
        ventana.show();
        // Twelve characters thirty times, less the trailing space, make 359, far more than one
        // line of a 720 px dialog can show.
        const QString larga = QStringLiteral("No enciende ").repeated(30).trimmed();
        CrearCasoTecnicoDialog d(1, larga, kSin, kSin, &ventana);
        d.show();
        // The cut depends on the chip's real width, which is known only after the dialog has been
        // laid out and shown.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(d.fallaChip()->isElided());
        QVERIFY(d.fallaChip()->text().endsWith(QChar(0x2026)));
        QCOMPARE(d.fallaChip()->accessibleName(), QStringLiteral("Falla: ") + larga);
        // 80 % of the window, within the window.
        QCOMPARE(d.width(), 720);
    }

    void omitirNoGuarda()
    {
        // Declared before the providers and so destroyed after them: the providers are gone by the
        // time the workspace is taken down.
        TestWorkspace ws;
        AppProviders providers;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        alAbrir([](CrearCasoTecnicoDialog *d) {
            escribir(d->tituloField(), QStringLiteral("Algo"));
            QTest::mouseClick(d->omitirButton(), Qt::LeftButton);
        });
        // Both texts are filled in when "No, omitir" is pressed, the title by the step and the
        // solution from the order, so the false answer and the empty table come from the choice
        // and not from a failed check.
        QVERIFY(!mostrarDialogCrearCasoTecnico(nullptr, 3, QStringLiteral("x"), QStringLiteral("y"), kSin));
        QCOMPARE(contarFilas(QStringLiteral("casos_tecnicos")), 0);
        // Escape answers as "No, omitir".
        alAbrir([](CrearCasoTecnicoDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(!mostrarDialogCrearCasoTecnico(nullptr, 3, QStringLiteral("x"), QStringLiteral("y"), kSin));
        QCOMPARE(contarFilas(QStringLiteral("casos_tecnicos")), 0);
        AuthService::instance().logout();
    }

    void camposRequeridos_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("solucion");
        QTest::addColumn<QString>("errorTitulo");
        QTest::addColumn<QString>("errorSolucion");
        QTest::newRow("título vacío") << QString() << QStringLiteral("Cambio de pin") << QStringLiteral("El título es requerido")
                                      << QString();
        QTest::newRow("título en blanco") << QStringLiteral("   ") << QStringLiteral("Cambio de pin")
                                          << QStringLiteral("El título es requerido") << QString();
        // A line break counts as blank as well, so the multi-line field cannot pass with nothing
        // but spaces and empty lines.
        QTest::newRow("solución en blanco") << QStringLiteral("No carga") << QStringLiteral(" \n ") << QString()
                                            << QStringLiteral("La solución es requerida");
        // Both messages are expected from a single click: the check of the title must not stop the
        // check of the solution.
        QTest::newRow("ambos") << QString() << QString() << QStringLiteral("El título es requerido")
                               << QStringLiteral("La solución es requerida");
    }

    void camposRequeridos()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, solucion);
        QFETCH(QString, errorTitulo);
        QFETCH(QString, errorSolucion);
        TestWorkspace ws;
        AppProviders providers;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        // Built directly and not through the modal function: a refused save leaves the dialog
        // open, so the modal call would not return.
        CrearCasoTecnicoDialog d(1, kSin, kSin, kSin);
        d.show();
        escribir(d.tituloField(), titulo);
        escribir(d.solucionField(), solucion);
        QTest::mouseClick(d.guardarButton(), Qt::LeftButton);
        QCOMPARE(d.tituloField()->errorText(), errorTitulo);
        QCOMPARE(d.solucionField()->errorText(), errorSolucion);
        // A refusal shows in three places: the dialog is still open, it does not report itself as
        // saved, and the table is empty. The session is an administrator's, so missing rights
        // cannot be the cause.
        QVERIFY(d.isVisible());
        QVERIFY(!d.guardado());
        QCOMPARE(contarFilas(QStringLiteral("casos_tecnicos")), 0);
        AuthService::instance().logout();
    }

    // The title and the solution are stored trimmed; the fault and the device exactly as the
    // order held them; the case remembers its order.
    void guardaElCaso()
    {
        TestWorkspace ws;
        AppProviders providers;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        // The spaces at both ends are there on purpose: they must come back from the table
        // unchanged, unlike those typed around the title and the solution.
        const QString falla = QStringLiteral("  no carga ni con otro cargador ");
        alAbrir([](CrearCasoTecnicoDialog *d) {
            escribir(d->tituloField(), QStringLiteral("   No carga – pin de carga sulfatado  "));
            escribir(d->solucionField(), QStringLiteral("\n Cambio del conector de carga \n"));
            QTest::mouseClick(d->guardarButton(), Qt::LeftButton);
        });
        // "Anterior" fills the solution when the dialog opens; the step clears it and types
        // another, so the stored row proves that the edited text wins over the order's.
        QVERIFY(mostrarDialogCrearCasoTecnico(nullptr, 42, falla, QStringLiteral("Anterior"),
                                              QStringLiteral("Samsung A52")));
        const QVariantMap fila = unicoCaso();
        QCOMPARE(fila.value("titulo_tecnico").toString(), QStringLiteral("No carga – pin de carga sulfatado"));
        QCOMPARE(fila.value("solucion").toString(), QStringLiteral("Cambio del conector de carga"));
        QCOMPARE(fila.value("descripcion_falla").toString(), falla);
        QCOMPARE(fila.value("tipo_equipo").toString(), QStringLiteral("Samsung A52"));
        QCOMPARE(fila.value("orden_id_origen").toLongLong(), 42);
        // The dashboard's recent cases already hold it.
        QCOMPARE(providers.dashboard().casosRecientes().size(), 1);

        // Nothing passed for the fault and the device: both stay empty (NULL).
        alAbrir([](CrearCasoTecnicoDialog *d) {
            escribir(d->tituloField(), QStringLiteral("Otro"));
            QTest::mouseClick(d->guardarButton(), Qt::LeftButton);
        });
        // The step types only a title here, so the stored "Limpieza" is the order's own solution,
        // kept as it was offered.
        QVERIFY(mostrarDialogCrearCasoTecnico(nullptr, 43, kSin, QStringLiteral("Limpieza"), kSin));
        // The table now holds two cases, so the row is picked by its order. If no row matched,
        // value(0) would give an empty map whose fields also count as null; the later comparison
        // with "Limpieza" is what proves that the row exists.
        const QVariantMap otro = SQLiteService::database()
                                     .query(QStringLiteral("casos_tecnicos"), {.where = QStringLiteral("orden_id_origen = 43")})
                                     .value(0);
        QVERIFY(otro.value("descripcion_falla").isNull());
        QVERIFY(otro.value("tipo_equipo").isNull());
        QCOMPARE(otro.value("solucion").toString(), QStringLiteral("Limpieza"));
        AuthService::instance().logout();
    }

    void limitesDeLargo()
    {
        CrearCasoTecnicoDialog d(1, kSin, kSin, kSin);
        d.show();
        // 120 characters are typed and 100 stay: the excess is dropped while typing, not reported
        // as an error on saving.
        escribir(d.tituloField(), QString(120, QLatin1Char('a')));
        QCOMPARE(d.tituloField()->text().size(), 100);
        // Inserted in one piece, as a paste would be, so the limit has to cut a whole block and
        // not just stop further keys: 520 go in and 500 stay.
        d.solucionField()->plainTextEdit()->insertPlainText(QString(520, QLatin1Char('b')));
        QCOMPARE(d.solucionField()->text().size(), 500);
        // No counter is shown on either field.
        QVERIFY(!d.tituloField()->counterLabel()->isVisibleTo(&d));
        QVERIFY(!d.solucionField()->counterLabel()->isVisibleTo(&d));
    }

    // A save that fails keeps the dialog open with a bar: a missing right as the refusal alone,
    // orange; a failure red, after the dialog's words. The user may still leave with "No, omitir",
    // which answers false.
    void fallaAlGuardar_data()
    {
        // The second column holds only the beginning of the bar's text, because the message may go
        // on after it.
        QTest::addColumn<bool>("sinPermiso");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("sin permiso de editar órdenes")
            << true << QStringLiteral("No tenés permiso") << QStringLiteral("warning");
        QTest::newRow("tabla dañada")
            << false << QStringLiteral("Error al guardar caso: Error al crear caso técnico: Ocurrió un error inesperado.")
            << QStringLiteral("error");
    }

    void fallaAlGuardar()
    {
        QFETCH(bool, sinPermiso);
        QFETCH(QString, inicio);
        QFETCH(QString, tipo);
        TestWorkspace ws;
        AppProviders providers;
        providers.configuracion();
        if (sinPermiso) {
            // The technician may see and create orders but not edit them, and that missing right
            // alone is what makes the save be refused.
            QVERIFY(SesionPrueba::entrarComoTecnico(QStringLiteral("Tomás"), QStringLiteral("ordenes"),
                                                    SesionPrueba::Derechos{.ver = true, .crear = true}));
        } else {
            QVERIFY(SesionPrueba::entrarComoAdmin());
            // Dropped after the login, so the session starts on a whole database and the first
            // thing to fail is the save itself.
            SQLiteService::database().execute(QStringLiteral("DROP TABLE casos_tecnicos"));
        }
        // The step only records what it sees and the checks come after the dialog has closed. A
        // failing check inside the step would leave it before the click that closes the dialog,
        // and the test would hang.
        QStringList barrasVistas;
        QString tipoVisto;
        bool abiertoTrasFallo = false;
        alAbrir([&](CrearCasoTecnicoDialog *d) {
            escribir(d->tituloField(), QStringLiteral("No carga"));
            escribir(d->solucionField(), QStringLiteral("Pin de carga"));
            QTest::mouseClick(d->guardarButton(), Qt::LeftButton);
            barrasVistas = textosBarras(d);
            if (MessageBarItem *b = ultimaBarra(d))
                tipoVisto = b->kind();
            // After a failure the save button must have left its busy state and both buttons must
            // work again, so the user can retry or leave.
            abiertoTrasFallo = d->isVisible() && !d->guardarButton()->isBusy() && d->guardarButton()->isEnabled() &&
                               d->omitirButton()->isEnabled();
            QTest::mouseClick(d->omitirButton(), Qt::LeftButton);
        });
        QVERIFY(!mostrarDialogCrearCasoTecnico(nullptr, 9, QStringLiteral("No carga"), kSin, kSin));
        QVERIFY(abiertoTrasFallo);
        QCOMPARE(barrasVistas.size(), 1);
        QVERIFY2(barrasVistas.first().startsWith(inicio), qPrintable(barrasVistas.first()));
        QCOMPARE(tipoVisto, tipo);
        // Counted only where the table still exists; the other row has dropped it.
        if (sinPermiso)
            QCOMPARE(contarFilas(QStringLiteral("casos_tecnicos")), 0);
        AuthService::instance().logout();
    }
};

// Supplies main with a QApplication, needed for widgets. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstCrearCasoTecnicoDialog)
#include "tst_crear_caso_tecnico_dialog.moc"
