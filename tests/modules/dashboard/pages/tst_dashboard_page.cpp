// The dashboard page, its quick notes and its case list on a real database with a fixed clock.
#include "core/database/sqlite_service_conexion.h"
#include "core/navigation/app_providers.h"
#include "core/utils/iso_date.h"
#include "modules/dashboard/models/casos_tecnicos_list_model.h"
#include "modules/dashboard/models/fecha_relativa.h"
#include "modules/dashboard/models/notas_list_model.h"
#include "modules/dashboard/pages/dashboard_page.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/dashboard/widgets/alertas_section.h"
#include "modules/dashboard/widgets/kpis_section.h"
#include "modules/dashboard/widgets/nota_dialog.h"
#include "modules/dashboard/widgets/notas_rapidas_section.h"
#include "modules/auth/services/auth_service.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/fit_list_view.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/stat_card.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"
#include "support/bd_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

namespace {

// Saturday 15 March 2025, 10:00 local time.
const QDateTime kAhora(QDate(2025, 3, 15), QTime(10, 0));

// A plain function, so its address can be handed to the providers as their clock. Each call gives
// the same instant, which lets the tests expect exact texts such as "Hoy 10:00".
QDateTime reloj()
{
    return kAhora;
}

// Builds an order row that came in three days ago, was touched a minute ago and costs nothing;
// `campos` adds columns or replaces these defaults.
QVariantMap orden(const QString &estado, const QVariantMap &campos = {})
{
    QVariantMap m{{"equipo_id", 1},
                  {"cliente_id", 1},
                  {"estado", estado},
                  {"fecha_ingreso", IsoDate::format(kAhora.addDays(-3))},
                  {"created_at", IsoDate::format(kAhora.addDays(-3))},
                  {"updated_at", IsoDate::format(kAhora.addSecs(-60))},
                  {"costo_total", 0.0}};
    // insert() overwrites a key already there, so the caller's value wins: a `costo_total` of
    // 150.0 takes the place of 0.0.
    for (auto it = campos.cbegin(); it != campos.cend(); ++it)
        m.insert(it.key(), it.value());
    return m;
}

// Writes straight to the table, behind the page's back. The page shows the new orders after a
// reload() or a run of its refresh timer, so the tests do one of these next.
void guardarOrdenes(const QList<QVariantMap> &filas)
{
    Database &db = SQLiteService::database();
    for (const QVariantMap &f : filas)
        db.insert(QStringLiteral("ordenes"), f);
}

// Leaves out the optional columns, so a case made here has no equipment type, fault description or
// source order.
void guardarCaso(const QString &titulo, const QString &solucion, const QDateTime &creado)
{
    SQLiteService::database().insert(QStringLiteral("casos_tecnicos"),
                                     {{"titulo_tecnico", titulo},
                                      {"solucion", solucion},
                                      {"created_at", IsoDate::format(creado)}});
}

// The flag goes in as the integer 1 or 0, since reading a note refuses text or null in that
// column.
void guardarNota(const QString &texto, const QDateTime &creada, bool resuelta = false)
{
    SQLiteService::database().insert(QStringLiteral("notas_dashboard"),
                                     {{"texto", texto}, {"created_at", IsoDate::format(creada)}, {"resuelta", resuelta ? 1 : 0}});
}

// Keeps the order of the model, so comparing the result with a list checks the sorting as well as
// the contents.
QStringList textosNotas(const NotasListModel *m)
{
    QStringList l;
    for (const NotaDashboard &n : m->notas())
        l << n.texto;
    return l;
}

// What the timer does when it runs out, now; the page's timers need no waiting.
void disparar(QTimer *timer)
{
    // The direct connection runs the connected slots before this returns, so the caller can check
    // the outcome on the next line. The timer itself is not stopped: if it was running it goes on
    // counting. A failed QVERIFY leaves only this helper, though the test is still marked as
    // failed.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

// Runs `paso` on the modal dialog once it is shown.
template <typename Dialogo> void alAbrir(std::function<void(Dialogo *)> paso)
{
    // Must be called before the click that opens the dialog. The zero timer waits for the event
    // loop, so the step also runs when the dialog holds the caller in a loop of its own. The
    // dialog type has to be named by the caller, as it cannot be deduced from a lambda.
    QTimer::singleShot(0, [paso] {
        auto *d = qobject_cast<Dialogo *>(QApplication::activeModalWidget());
        // Null when no modal widget is open or it is of another type. The check then leaves the
        // lambda and `paso` does not run.
        QVERIFY(d);
        paso(d);
    });
}

} // namespace

// Drives the dashboard as a user would and compares what it shows with the rows in the database.
// The page tests share one order: the workspace first, then the providers with the fixed clock,
// then the seeded rows, and at last the page, shown and loaded by reload(). Locals go away in
// reverse, so the page and the providers are gone before the workspace they work on. Timers are
// fired by hand, and QTRY checks wait for what arrives through the event loop.
class TstDashboardPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests, and if it fails QtTest runs none of them. The session is
    // shared by the whole class, so a test that signs out has to bring it back.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    // The rows sit on both sides of each change of wording. The count is whole units rounded down:
    // 13 days are 13 / 7 = 1 week, 59 days are 59 / 30 = 1 month, and 364 days are 364 / 30 = 12
    // months. From 365 days on the plain date is shown.
    void fechaRelativa_data()
    {
        QTest::addColumn<qint64>("segundosAtras");
        QTest::addColumn<QString>("esperado");
        const qint64 h = 3600;
        const qint64 d = 24 * h;
        // The LL suffix makes the product a 64-bit value; a plain int would not match the qint64
        // column, and QtTest stops on a type mismatch.
        QTest::newRow("minutos") << 5 * 60LL << QStringLiteral("Hoy 09:55");
        // 23 hours before Saturday 10:00 is Friday 11:00, yet the text says "Hoy": the choice goes
        // by elapsed time, under 24 hours, and not by the calendar day.
        QTest::newRow("23 horas, otro día") << 23 * h << QStringLiteral("Hoy 11:00");
        QTest::newRow("24 horas") << d << QStringLiteral("Ayer");
        QTest::newRow("47 horas") << 47 * h << QStringLiteral("Ayer");
        QTest::newRow("6 días") << 6 * d << QStringLiteral("Hace 6 días");
        QTest::newRow("7 días") << 7 * d << QStringLiteral("Hace 1 semana");
        QTest::newRow("13 días") << 13 * d << QStringLiteral("Hace 1 semana");
        QTest::newRow("14 días") << 14 * d << QStringLiteral("Hace 2 semanas");
        QTest::newRow("29 días") << 29 * d << QStringLiteral("Hace 4 semanas");
        QTest::newRow("30 días") << 30 * d << QStringLiteral("Hace 1 mes");
        QTest::newRow("59 días") << 59 * d << QStringLiteral("Hace 1 mes");
        QTest::newRow("60 días") << 60 * d << QStringLiteral("Hace 2 meses");
        QTest::newRow("364 días") << 364 * d << QStringLiteral("Hace 12 meses");
        QTest::newRow("365 días") << 365 * d << QStringLiteral("15/03/2024");
        // A clock set back: the date, never a negative count.
        QTest::newRow("en el futuro") << -2 * d << QStringLiteral("17/03/2025");
        // Even a moment later on the same day gets the date and not "Hoy".
        QTest::newRow("minutos en el futuro") << -5 * 60LL << QStringLiteral("15/03/2025");
    }

    void fechaRelativa()
    {
        QFETCH(qint64, segundosAtras);
        QFETCH(QString, esperado);
        // Subtracting the seconds makes a positive number the past and a negative one the future:
        // -2 days lands on 17 March.
        QCOMPARE(FechaRelativa::texto(kAhora.addSecs(-segundosAtras), kAhora), esperado);
    }

    // Indicator cards and alert card from a seeded database.
    void indicadoresYAlertas()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        const QString ayer = IsoDate::format(kAhora.addDays(-1));
        // Three orders are active, two of them past their estimated date. The fourth came in on
        // the 13th at 09:00 and was delivered today at 09:00, so it counts as delivered and brings
        // in the 150.00.
        guardarOrdenes({orden("en_proceso", {{"fecha_estimada", ayer}}), orden("en_proceso", {{"fecha_estimada", ayer}}),
                        orden("recepcion"),
                        orden("entregado", {{"fecha_entrega", IsoDate::format(kAhora.addSecs(-3600))},
                                            {"fecha_ingreso", IsoDate::format(kAhora.addDays(-2).addSecs(-3600))},
                                            {"costo_total", 150.0}})});
        DashboardPage page;
        page.resize(1280, 800);
        page.show();
        page.reload();
        KpisSection *k = page.kpis();
        // Cards are found by position: 0 holds the active orders (2 in process + 1 received = 3),
        // 1 the delivered one and 2 the income.
        QCOMPARE(k->tarjeta(0)->value(), QStringLiteral("3"));
        QCOMPARE(k->tarjeta(1)->value(), QStringLiteral("1"));
        QCOMPARE(k->tarjeta(2)->value(), QStringLiteral("$150.00"));
        QCOMPARE(k->tarjeta(0)->titleLabel()->fullText(), QStringLiteral("Órdenes Activas"));
        AlertasSection *a = page.alertas();
        // isVisibleTo() asks whether the label would show if the section did, so the answer does
        // not depend on the window being on the screen.
        QVERIFY(!a->sinAlertas()->isVisibleTo(a));
        // The total counts the orders concerned, not the items: two late orders share one item,
        // and both the total and the item's badge say 2.
        QCOMPARE(a->total()->text(), QStringLiteral("2"));
        QCOMPARE(a->items().size(), 1);
        auto *cantidad = a->items().first()->findChild<Badge *>(QStringLiteral("alertaCantidad"));
        QVERIFY(cantidad && cantidad->isVisibleTo(a->items().first()));
        QCOMPARE(cantidad->text(), QStringLiteral("2"));
        // The level's mark is an icon, never an emoji beside the title.
        auto *marca = a->items().first()->findChild<ThemeIcon *>(QStringLiteral("alertaMarca"));
        QVERIFY(marca);
        QCOMPARE(marca->name(), QStringLiteral("error"));
        for (const QLabel *l : a->findChildren<QLabel *>())
            QVERIFY2(!l->text().contains(QChar(0xD83D)), qPrintable(l->text()));
        // At 1280 the four cards stand in one row.
        QTRY_COMPARE(k->columnas(), 4);

        // Loaded again with the same alerts, the items stay; another alert builds them again.
        const QPointer<PanelFrame> item = a->items().first();
        // Nothing changed in the database, so the same widget must still stand there. Had it been
        // deleted, the QPointer would be null and the comparison below would fail.
        page.reload();
        QCOMPARE(a->items().size(), 1);
        QCOMPARE(a->items().first(), item.data());
        // A third late order changes the alert's count from 2 to 3, which is enough to make the
        // section build its items anew.
        guardarOrdenes({orden("en_proceso", {{"fecha_estimada", ayer}})});
        page.reload();
        // Checked without waiting: the old item has to be destroyed by the time reload() returns,
        // not left for a later turn of the event loop.
        QVERIFY(item.isNull());
        QCOMPARE(a->total()->text(), QStringLiteral("3"));
        QCOMPARE(a->items().first()->findChild<Badge *>(QStringLiteral("alertaCantidad"))->text(), QStringLiteral("3"));
    }

    // With no rows at all the cards show a zero, not a blank, and the empty states take the place
    // of the alerts and of the case list.
    void paginaVacia()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        DashboardPage page;
        page.resize(900, 650);
        page.show();
        page.reload();
        QCOMPARE(page.kpis()->tarjeta(0)->value(), QStringLiteral("0"));
        QVERIFY(page.alertas()->sinAlertas()->isVisibleTo(page.alertas()));
        QVERIFY(page.vacioCasos()->isVisibleTo(&page));
        // The list and its empty state exclude each other, so both sides are checked.
        QVERIFY(!page.listaCasos()->isVisibleTo(&page));
    }

    // Typing key by key runs one search when the wait ends; the heading quotes the field as typed,
    // blanks included, while the search uses the trimmed text. Blanks only bring back the recent cases.
    void busquedaDeCasos()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        // The word searched for stands in the title of the first case and, in capitals, in the
        // solution of the second. The dates differ so that the order of the results can be
        // checked.
        guardarCaso(QStringLiteral("Pantalla negra"), QStringLiteral("Cambio de flex"), kAhora.addDays(-2));
        guardarCaso(QStringLiteral("No carga"), QStringLiteral("Cambio de PANTALLA y pin"), kAhora.addDays(-1));
        guardarCaso(QStringLiteral("Éxito total"), QStringLiteral("Reinstalación"), kAhora.addSecs(-3600));
        DashboardPage page;
        page.resize(1280, 800);
        page.show();
        page.reload();
        QCOMPARE(page.casos()->rowCount(), 3);
        // The book is the kit icon before the title, not a mark in its text.
        QCOMPARE(page.tituloCasos()->text(), QStringLiteral("Últimos casos resueltos"));
        auto *cabecera = page.findChild<IconHeading *>(QStringLiteral("cabeceraCasos"));
        QVERIFY(cabecera);
        QCOMPARE(cabecera->icon()->name(), QStringLiteral("menu_book"));
        // Watches the model from here on and fails the test if a later search changes its rows
        // without the proper signals. The page owns it, so it lives as long as the model is in use
        // here.
        new QAbstractItemModelTester(page.casos(), QAbstractItemModelTester::FailureReportingMode::QtTest, &page);

        teclear(page.busqueda(), QStringLiteral("  pantalla  "));
        // Typing has only started the wait: the page is not yet in search mode and the three
        // recent cases are still listed.
        QVERIFY(page.busquedaTimer()->isActive());
        QVERIFY(!page.buscando());
        QCOMPARE(page.casos()->rowCount(), 3);
        disparar(page.busquedaTimer());
        // Firing by hand left the real wait running, and it would search a second time later on.
        page.busquedaTimer()->stop();
        QVERIFY(page.buscando());
        QCOMPARE(page.tituloCasos()->text(), QStringLiteral("Resultados para \"  pantalla  \""));
        // Title and solution are both searched, without regard to capitals: "Pantalla negra"
        // matches by its title and "No carga" by "PANTALLA" in its solution. "No carga" comes
        // first because it is a day newer.
        QCOMPARE(page.casos()->rowCount(), 2);
        QCOMPARE(page.casos()->casos().first().tituloTecnico, QStringLiteral("No carga"));
        QVERIFY(page.casos()->index(0).data(Qt::DisplayRole).toString().startsWith(QStringLiteral("No carga")));

        // Accented capitals find their small letters.
        page.busqueda()->setText(QStringLiteral("ÉXITO"));
        disparar(page.busquedaTimer());
        QCOMPARE(page.casos()->rowCount(), 1);

        page.busqueda()->setText(QStringLiteral("zzz"));
        disparar(page.busquedaTimer());
        // A search that finds nothing shows the empty state even though the table has cases.
        QVERIFY(page.vacioCasos()->isVisibleTo(&page));

        page.busqueda()->setText(QStringLiteral("   "));
        disparar(page.busquedaTimer());
        // Three blanks trim to nothing, so the page leaves search mode and puts back the first
        // heading along with the whole list.
        QVERIFY(!page.buscando());
        QCOMPARE(page.casos()->rowCount(), 3);
        QCOMPARE(page.tituloCasos()->text(), QStringLiteral("Últimos casos resueltos"));
    }

    // A case card's lines follow the list's width both ways: narrower wraps its text into more
    // lines, wider again gives back the height it had (the lines are remembered per width, not once).
    void casosSiguenElAncho()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        // Both cases share a long title and only this one has a solution, so a difference in
        // height comes from the solution. Being a day newer, it is row 0.
        guardarCaso(QStringLiteral("Pantalla negra tras una caída desde la mesa del mostrador"),
                    QStringLiteral("Cambio de flex de la pantalla, limpieza del conector y prueba de carga"),
                    kAhora.addDays(-1));
        guardarCaso(QStringLiteral("Pantalla negra tras una caída desde la mesa del mostrador"), QString(),
                    kAhora.addDays(-2));
        DashboardPage page;
        page.resize(1280, 800);
        page.show();
        page.reload();
        QCOMPARE(page.casos()->rowCount(), 2);
        FitListView *lista = page.listaCasos();
        // Gives the heights of row 0, row 1 and the list itself. Pending events run first, because
        // a new width reaches the layout through them and the heights would otherwise be those of
        // the old width.
        const auto altos = [&] {
            QCoreApplication::processEvents();
            return QList<int>{lista->sizeHintForIndex(page.casos()->index(0)).height(),
                              lista->sizeHintForIndex(page.casos()->index(1)).height(), lista->height()};
        };
        const QList<int> ancha = altos();
        // The same title with and without a solution: the solution's lines are counted.
        QVERIFY2(ancha.at(0) > ancha.at(1), qPrintable(QStringLiteral("%1 %2").arg(ancha.at(0)).arg(ancha.at(1))));
        // Fixes the minimum and the maximum width at once, so the page's layout cannot widen the
        // list again.
        lista->setFixedWidth(260);
        const QList<int> angosta = altos();
        // The list's own height has to grow with its rows, otherwise the wrapped cards would not
        // fit in it.
        QVERIFY2(angosta.at(0) > ancha.at(0) && angosta.at(1) > ancha.at(1) && angosta.at(2) > ancha.at(2),
                 qPrintable(QStringLiteral("%1 → %2").arg(ancha.at(0)).arg(angosta.at(0))));
        // Undoes both limits set by the fixed width; with either one left at 260 the list could
        // not go freely back to its first width.
        lista->setMinimumWidth(0);
        lista->setMaximumWidth(QWIDGETSIZE_MAX);
        // The macro calls altos() again on each try, so it keeps handling events until the three
        // heights match the first ones or the time runs out.
        QTRY_COMPARE(altos(), ancha);
    }

    // The periodic refresh runs only while the page is shown.
    void refrescoPeriodico()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        DashboardPage page;
        page.show();
        page.reload();
        // In milliseconds: 300 * 1000 is five minutes.
        QCOMPARE(page.refrescoTimer()->interval(), 300 * 1000);
        QVERIFY(page.refrescoTimer()->isActive());
        guardarOrdenes({orden("recepcion")});
        // reload() is not called after adding the order, so the 1 on the card shows that the
        // timer's own slot reads the database.
        disparar(page.refrescoTimer());
        QCOMPARE(page.kpis()->tarjeta(0)->value(), QStringLiteral("1"));
        page.hide();
        // Hiding the page stops the timer, so a page out of sight does not go on querying.
        QVERIFY(!page.refrescoTimer()->isActive());
    }

    // Create, edit, solve, reopen and delete a note through the card and its dialog.
    void notas()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        // Eight days old, so its date reads "Hace 1 semana" (8 / 7 = 1) and it sorts after a note
        // written now.
        guardarNota(QStringLiteral("Vieja"), kAhora.addDays(-8));
        DashboardPage page;
        page.resize(1280, 800);
        page.show();
        page.reload();
        NotasRapidasSection *s = page.notas();
        // The section starts folded, but its counter is already filled in.
        QVERIFY(!s->expandida());
        QCOMPARE(s->contador()->text(), QStringLiteral("1 nota"));

        // The step is queued before the click below that opens the dialog.
        alAbrir<NotaDialog>([](NotaDialog *d) {
            QCOMPARE(d->titleLabel()->text(), QStringLiteral("Nueva nota"));
            // Blanks only are refused.
            teclear(d->notaField()->plainTextEdit(), QStringLiteral("   "));
            // The refused save leaves the dialog open with the error under the field, so the same
            // dialog can be used for the second try.
            QTest::mouseClick(d->guardarButton(), Qt::LeftButton);
            QCOMPARE(d->notaField()->errorText(), QStringLiteral("La nota no puede estar vacía"));
            // Replaces the blanks typed before. The spaces around the text are there to check that
            // saving trims them, as the list shows further down.
            d->notaField()->plainTextEdit()->setPlainText(QStringLiteral("  Llamar al proveedor  "));
            QTest::mouseClick(d->guardarButton(), Qt::LeftButton);
        });
        QTest::mouseClick(s->escribirButton(), Qt::LeftButton);
        // Retried, since the step and the save run from the event loop. Two rows mean the seeded
        // note plus the new one; the refused try left none.
        QTRY_COMPARE(contarFilas(QStringLiteral("notas_dashboard")), 2);
        s->setExpandida(true);
        QCOMPARE(textosNotas(s->pendientes()), (QStringList{"Llamar al proveedor", "Vieja"}));
        QCOMPARE(s->contador()->text(), QStringLiteral("2 notas"));
        // The creation time of the new note comes from the fixed clock, not from the system's.
        QCOMPARE(s->pendientes()->index(0).data(NotasListModel::FechaRole).toString(), QStringLiteral("Hoy 10:00"));
        QCOMPARE(s->pendientes()->index(1).data(NotasListModel::FechaRole).toString(), QStringLiteral("Hace 1 semana"));

        // Edit keeps the date and trims.
        alAbrir<NotaDialog>([](NotaDialog *d) {
            QCOMPARE(d->titleLabel()->text(), QStringLiteral("Editar nota"));
            QCOMPARE(d->notaField()->text(), QStringLiteral("Vieja"));
            d->notaField()->plainTextEdit()->setPlainText(QStringLiteral(" Vieja editada "));
            QTest::mouseClick(d->guardarButton(), Qt::LeftButton);
        });
        // Row 1 is "Vieja", the older of the two, so the dialog must open with that text.
        s->editar(s->pendientes()->index(1));
        QTRY_COMPARE(textosNotas(s->pendientes()), (QStringList{"Llamar al proveedor", "Vieja editada"}));
        // Were the creation time renewed on saving, this would read "Hoy 10:00" and the note would
        // have moved within the list.
        QCOMPARE(s->pendientes()->index(1).data(NotasListModel::FechaRole).toString(), QStringLiteral("Hace 1 semana"));

        // Solve the newest: it leaves the pending list and the count.
        s->alternarEstado(s->pendientes()->index(0));
        QCOMPARE(textosNotas(s->pendientes()), QStringList{"Vieja editada"});
        QCOMPARE(s->contador()->text(), QStringLiteral("1 nota"));
        QCOMPARE(s->resueltasButton()->text(), QStringLiteral("Ver resueltas (1)"));
        // The button carries the count in both states and only its verb changes, from "Ver" to
        // "Ocultar".
        QTest::mouseClick(s->resueltasButton(), Qt::LeftButton);
        QCOMPARE(s->resueltasButton()->text(), QStringLiteral("Ocultar resueltas (1)"));
        QCOMPARE(textosNotas(s->resueltas()), QStringList{"Llamar al proveedor"});
        // Reopen: back among the pending ones at its place by date.
        s->alternarEstado(s->resueltas()->index(0));
        // The reopened note returns to the top because it is the newer one, not because it was the
        // last one touched.
        QCOMPARE(textosNotas(s->pendientes()), (QStringList{"Llamar al proveedor", "Vieja editada"}));

        // Delete asks first; "Cancelar" keeps it.
        // The question opens without holding the caller up.
        s->eliminar(s->pendientes()->index(1));
        // eliminar() returns with the question open, so the dialog can be picked up on the next
        // line. The QPointer turns null once the dialog is destroyed.
        QPointer<QDialog> pregunta = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(pregunta);
        pregunta->reject();
        // Waits for the first question to be gone, so the next lookup cannot find it again in
        // place of the second one.
        QTRY_VERIFY(!pregunta);
        QCOMPARE(contarFilas(QStringLiteral("notas_dashboard")), 2);
        s->eliminar(s->pendientes()->index(1));
        pregunta = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(pregunta);
        pregunta->accept();
        // Checked without waiting: accepting the question deletes the row before accept() returns.
        QCOMPARE(contarFilas(QStringLiteral("notas_dashboard")), 1);
        QVERIFY(textosBarras(page.window()).contains(QStringLiteral("Nota eliminada")));
    }

    // What stops a note's write shows as what it is: a missing sign-in as the refusal alone,
    // orange; a failure red, after the words of the dialog or the section.
    void notaMuestraLoQueLaDetuvo_data()
    {
        // Six rows: each of the three actions is stopped once by the lack of a session and once by
        // the database. The refusal reads the same for the three, while a failure starts with
        // words that depend on the action.
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tipo");
        const QString sinSesion = QStringLiteral("No hay técnico autenticado");
        QTest::newRow("guardar, sin sesión") << "guardar" << "sesion" << sinSesion << "warning";
        QTest::newRow("guardar, la base la rechaza")
            << "guardar" << "base" << "Error al guardar la nota: Ocurrió un error inesperado." << "error";
        QTest::newRow("resolver, sin sesión") << "resolver" << "sesion" << sinSesion << "warning";
        QTest::newRow("resolver, la base la rechaza")
            << "resolver" << "base" << "Error al actualizar nota: Ocurrió un error inesperado." << "error";
        QTest::newRow("eliminar, sin sesión") << "eliminar" << "sesion" << sinSesion << "warning";
        QTest::newRow("eliminar, la base la rechaza")
            << "eliminar" << "base" << "Error al eliminar nota: Ocurrió un error inesperado." << "error";
    }
    void notaMuestraLoQueLaDetuvo()
    {
        QFETCH(QString, accion);
        QFETCH(QString, causa);
        QFETCH(QString, texto);
        QFETCH(QString, tipo);
        // Declared first, so it runs once the test's workspace is gone.
        const auto volver = qScopeGuard([] { QVERIFY(SesionPrueba::adminDeFondo()); });
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        // Saved before the triggers exist, since the one on INSERT would reject this row too.
        guardarNota(QStringLiteral("Vieja"), kAhora.addDays(-8));
        DashboardPage page;
        page.resize(1280, 800);
        page.show();
        page.reload();
        NotasRapidasSection *s = page.notas();
        s->setExpandida(true);
        QCOMPARE(textosNotas(s->pendientes()), QStringList{"Vieja"});
        if (causa == "sesion") {
            // Signs out after the page has loaded, so the refusal comes from the write and not
            // from the loading. The guard above brings the session back for the tests that follow,
            // even if a check ends this one early.
            AuthService::instance().logout();
        } else {
            // Sets one trigger for each kind of write, so the action under test is rejected
            // whichever statement it uses. ABORT undoes the statement and leaves the row as it
            // was. The trigger's own text, "disco lleno", is missing from the expected messages:
            // the user gets the general one.
            for (const char *paso : {"INSERT", "UPDATE", "DELETE"})
                SQLiteService::database().execute(
                    QStringLiteral("CREATE TRIGGER rechazo_%1 BEFORE %1 ON notas_dashboard "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END")
                        .arg(QLatin1String(paso)));
        }

        QString visto;
        QString tipoVisto;
        if (accion == "guardar") {
            // Stays false unless the step below ran and found the dialog still usable. The lambda
            // holds references to these locals, so the test has to wait for the dialog to close
            // before it goes on.
            bool abierto = false;
            alAbrir<NotaDialog>([&](NotaDialog *d) {
                d->notaField()->plainTextEdit()->setPlainText(QStringLiteral("Llamar al proveedor"));
                QTest::mouseClick(d->guardarButton(), Qt::LeftButton);
                // The dialog stays open for another try.
                abierto = d->isVisible() && d->guardarButton()->isEnabled();
                // When saving fails the message bar belongs to the dialog, so it is looked for
                // there and read before the dialog closes.
                if (MessageBarItem *b = ultimaBarra(d)) {
                    visto = b->text();
                    tipoVisto = b->kind();
                }
                // A failed save does not close the dialog; without this the wait below would run
                // out.
                d->reject();
            });
            QTest::mouseClick(s->escribirButton(), Qt::LeftButton);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QVERIFY(abierto);
        } else {
            if (accion == "resolver") {
                s->alternarEstado(s->pendientes()->index(0));
            } else {
                // Deleting asks first even when the write is bound to fail; the error comes after
                // accepting.
                s->eliminar(s->pendientes()->index(0));
                auto *pregunta = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                QVERIFY(pregunta);
                pregunta->accept();
            }
            // Solving and deleting happen outside the note dialog, so their bar is on the page's
            // window. The pointer is checked before the two lines that use it.
            QVERIFY(ultimaBarra(page.window()));
            visto = ultimaBarra(page.window())->text();
            tipoVisto = ultimaBarra(page.window())->kind();
        }
        QCOMPARE(visto, texto);
        QCOMPARE(tipoVisto, tipo);
        // A write that was stopped changes neither the list nor the table: the note is still
        // pending and nothing was added or removed.
        QCOMPARE(textosNotas(s->pendientes()), QStringList{"Vieja"});
        QCOMPARE(contarFilas(QStringLiteral("notas_dashboard")), 1);
    }

    void notaDeHasta200()
    {
        TestWorkspace ws;
        AppProviders providers;
        NotaDialog d;
        d.show();
        // Puts 230 characters in at once, as a paste would. The field keeps the first 200 and
        // drops the other 30, instead of refusing the whole text.
        d.notaField()->plainTextEdit()->insertPlainText(QString(230, QLatin1Char('x')));
        QCOMPARE(d.notaField()->text().size(), 200);
        QCOMPARE(d.notaField()->counterLabel()->text(), QStringLiteral("200/200"));
    }

    // The alert items follow a change of theme (their marks are shaded against the card), built
    // again once the application has restyled its widgets, not while it does. Last: it leaves a
    // theme applied.
    void alertasSiguenElTema()
    {
        TestWorkspace ws;
        AppProviders providers;
        providers.setReloj(&reloj);
        guardarOrdenes({orden("en_proceso", {{"fecha_estimada", IsoDate::format(kAhora.addDays(-1))}})});
        DashboardPage page;
        page.resize(1280, 800);
        page.show();
        page.reload();
        AlertasSection *a = page.alertas();
        QCOMPARE(a->items().size(), 1);
        // Light first, then dark. Each pass must build the item again, so applying the light theme
        // counts as a change too.
        for (const bool oscuro : {false, true}) {
            // Taken afresh in each pass, because the item of the pass before has been destroyed.
            const QPointer<PanelFrame> item = a->items().first();
            QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
            // Waits for the old item to go, as the rebuilding is put off until the restyling is
            // over.
            QTRY_VERIFY(item.isNull());
            // The new item replaces the old one and does not pile up beside it.
            QCOMPARE(a->items().size(), 1);
        }
    }
};

// Unlike the record tests, these need a full QApplication, since they show widgets and send mouse
// and key events.
QTEST_MAIN(TstDashboardPage)
#include "tst_dashboard_page.moc"
