// Quick notes and technical cases of the dashboard over a real database.
#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "support/log_capture.h"
#include "support/plegado_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {

// Creation times are set as distances from this moment, which fixes the order of the lists. Only
// crearNota() also passes it as the provider's clock, because there the provider itself dates the
// note.
const QDateTime kAhora(QDate(2025, 3, 15), QTime(10, 0));

// Writes the note straight into the table, past the provider, so the test chooses its date and
// state. Returns the new id for the calls that edit, mark or delete it.
qint64 nota(const QString &texto, const QDateTime &creada, bool resuelta = false)
{
    return SQLiteService::database().insert(
        "notas_dashboard", {{"texto", texto}, {"created_at", IsoDate::format(creada)}, {"resuelta", resuelta ? 1 : 0}});
}

// An empty QVariant stores NULL in the type or the fault. The default solution is searched like
// the other columns, so a search text contained in "Cambio de pieza" would find every case that
// relies on it.
void caso(const QString &titulo, const QDateTime &creado, const QVariant &tipo = {}, const QVariant &falla = {},
          const QString &solucion = QStringLiteral("Cambio de pieza"))
{
    SQLiteService::database().insert("casos_tecnicos", {{"titulo_tecnico", titulo},
                                                        {"tipo_equipo", tipo},
                                                        {"descripcion_falla", falla},
                                                        {"solucion", solucion},
                                                        {"created_at", IsoDate::format(creado)}});
}

// Keeps the order of the list, so comparing the texts also checks the sorting.
QStringList textos(const QList<NotaDashboard> &notas)
{
    QStringList l;
    for (const NotaDashboard &n : notas)
        l << n.texto;
    return l;
}

QStringList titulos(const QList<CasoTecnico> &casos)
{
    QStringList l;
    for (const CasoTecnico &c : casos)
        l << c.tituloTecnico;
    return l;
}

// What a dialog or section shows for a write that raised (MessageBar::failure): a refusal alone,
// marked "rehúsa: "; anything else after the words given, its detail logged. "<éxito>" when
// nothing was raised.
template <typename Fn> QString fallo(Fn &&fn, const QString &prefijo = QString())
{
    try {
        fn();
        // Reached only if nothing was raised. The marker makes a missing exception fail the
        // comparison instead of passing unseen.
        return QStringLiteral("<éxito>");
    } catch (const std::exception &e) {
        // A refusal is returned without going through falloParaMostrar, so the log keeps only what
        // the provider wrote about it. Any other failure gets the prefix, in the text returned and
        // in the log.
        return isInputRefusal(e) ? QStringLiteral("rehúsa: ") + errorText(e) : falloParaMostrar(prefijo, e);
    }
}

} // namespace

// Each test works on a fresh TestWorkspace, so the first id is 1 and the lists hold just the rows
// of that test. The LogCapture is opened after the preparation, because the expected lines are
// compared as a whole and an earlier load would add its own.
class TstDashboardProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    // One load feeds the three lists. The pending and solved ones are parts of the full list and
    // keep its order, newest first: "d" before "b".
    void notasNuevasPrimeroYPorEstado()
    {
        TestWorkspace ws;
        nota("a", kAhora.addDays(-5));
        nota("b", kAhora.addDays(-4), true);
        nota("c", kAhora.addDays(-3));
        nota("d", kAhora.addDays(-2), true);
        nota("e", kAhora.addDays(-1));
        DashboardProvider p;
        LogCapture log;
        p.cargarNotas();
        QCOMPARE(textos(p.notas()), (QStringList{"e", "d", "c", "b", "a"}));
        QCOMPARE(textos(p.notasPendientes()), (QStringList{"e", "c", "a"}));
        QCOMPARE(textos(p.notasResueltas()), (QStringList{"d", "b"}));
        QCOMPARE(log.lines(), QStringList{"✅ 5 notas cargadas"});
    }

    void crearNota()
    {
        TestWorkspace ws;
        // The fixed clock makes the creation time predictable, so it can be compared exactly after
        // passing through the database.
        DashboardProvider p([] { return kAhora; });
        QList<bool> cargando;
        connect(&p, &DashboardProvider::changed, &p, [&] { cargando << p.cargandoNotas(); });
        LogCapture log;
        p.crearNota(QStringLiteral("  Llamar a Marta \n"));
        // Two signals with the flag up and two with it down: creating the note includes the reload
        // of the list, as the second log line shows.
        QCOMPARE(cargando, (QList<bool>{true, true, false, false}));
        QCOMPARE(log.lines(), (QStringList{"✅ Nota creada con ID: 1", "✅ 1 notas cargadas"}));
        QCOMPARE(p.notas().size(), 1);
        const NotaDashboard n = p.notas().first();
        // The spaces and the line break around the text are removed before it is stored.
        QCOMPARE(n.texto, QStringLiteral("Llamar a Marta"));
        QVERIFY(!n.resuelta);
        QCOMPARE(n.createdAt, kAhora);

        // Blank text: refused before anything happens.
        cargando.clear();
        // Emptied so that the next comparison sees only the refused attempt.
        log.clear();
        // A text of blanks and a tab is empty once trimmed. It is refused before the loading flag
        // moves, so there is no signal, no new row and only a warning in the log.
        QCOMPARE(fallo([&] { p.crearNota(QStringLiteral(" \t ")); }), QStringLiteral("rehúsa: La nota no puede estar vacía"));
        QVERIFY(cargando.isEmpty());
        QCOMPARE(log.lines(), QStringList{"⚠️ Intento de crear nota vacía"});
        QCOMPARE(p.notas().size(), 1);
    }

    void editarMarcarYEliminar()
    {
        TestWorkspace ws;
        const qint64 vieja = nota("vieja", kAhora.addDays(-2));
        const qint64 nueva = nota("nueva", kAhora.addDays(-1));
        DashboardProvider p;
        // The list has to be loaded first: toggling looks the note up among those listed, as the
        // last step of this test shows.
        p.cargarNotas();
        LogCapture log;

        // Editing trims the text just as creating does, and then reloads the list.
        p.editarNota(vieja, QStringLiteral("  vieja corregida  "));
        QCOMPARE(textos(p.notas()), (QStringList{"nueva", "vieja corregida"}));
        // An edit leaves the creation time alone; otherwise the corrected note would move above
        // "nueva".
        QCOMPARE(p.notas().at(1).createdAt, kAhora.addDays(-2));
        QCOMPARE(fallo([&] { p.editarNota(vieja, QStringLiteral("   ")); }),
                 QStringLiteral("rehúsa: La nota no puede estar vacía"));
        QCOMPARE(p.notas().at(1).texto, QStringLiteral("vieja corregida"));

        // Solving and reopening keep the note at its place by creation time.
        p.toggleNotaResuelta(vieja);
        // Toggling turns round the state the note has now, so two calls in a row bring it back to
        // pending.
        QCOMPARE(textos(p.notasResueltas()), QStringList{"vieja corregida"});
        p.toggleNotaResuelta(vieja);
        QVERIFY(p.notasResueltas().isEmpty());
        QCOMPARE(textos(p.notasPendientes()), (QStringList{"nueva", "vieja corregida"}));

        p.eliminarNota(nueva);
        QCOMPARE(textos(p.notas()), QStringList{"vieja corregida"});
        // A note no longer listed: a failure, not a refusal.
        QCOMPARE(fallo([&] { p.toggleNotaResuelta(nueva); }, QStringLiteral("❌ Error al actualizar nota: ")),
                 QStringLiteral("❌ Error al actualizar nota: Nota no encontrada"));

        // Each successful write leaves its own line followed by that of the reload, whose count
        // drops to 1 after the deletion. The refused edit leaves a warning, the failed toggle an
        // error, and neither reloads.
        QCOMPARE(log.lines(),
                 (QStringList{"✅ Nota " + QString::number(vieja) + " editada", "✅ 2 notas cargadas",
                              "⚠️ Intento de editar nota con texto vacío",
                              "✅ Nota " + QString::number(vieja) + " marcada como resuelta", "✅ 2 notas cargadas",
                              "✅ Nota " + QString::number(vieja) + " marcada como pendiente", "✅ 2 notas cargadas",
                              "✅ Nota eliminada: " + QString::number(nueva), "✅ 1 notas cargadas",
                              "❌ Error al actualizar nota: Nota no encontrada"}));
    }

    // The load reports its failure only to the log, while the three writes raise theirs for the
    // caller to show.
    void notasSinBaseDeDatos()
    {
        TestWorkspace ws;
        nota("a", kAhora);
        DashboardProvider p;
        p.cargarNotas();
        // The list must hold a note before the database closes, so that finding it empty later is
        // the doing of the failed load.
        QCOMPARE(p.notas().size(), 1);
        TestWorkspace::closeDatabase();
        LogCapture log;
        const QString sinBase = QStringLiteral("Database not initialized. Call initDB() first.");
        p.cargarNotas();
        // A failed load of notes empties the list, unlike the lists of cases, which keep their
        // previous content.
        QVERIFY(p.notas().isEmpty());
        QVERIFY(!p.cargandoNotas());
        QCOMPARE(fallo([&] { p.crearNota(QStringLiteral("x")); }, QStringLiteral("❌ Error al crear nota: ")),
                 "❌ Error al crear nota: " + sinBase);
        // The flag falls although the creation raised, so the section is not left showing a load.
        QVERIFY(!p.cargandoNotas());
        QCOMPARE(fallo([&] { p.editarNota(1, QStringLiteral("x")); }, QStringLiteral("❌ Error al editar nota: ")),
                 "❌ Error al editar nota: " + sinBase);
        QCOMPARE(fallo([&] { p.eliminarNota(1); }, QStringLiteral("❌ Error al eliminar nota: ")),
                 "❌ Error al eliminar nota: " + sinBase);
        // One line for each of the four calls: a write that fails does not try to reload the list.
        QCOMPARE(log.lines(),
                 (QStringList{"❌ Error al cargar notas: " + sinBase, "❌ Error al crear nota: " + sinBase,
                              "❌ Error al editar nota: " + sinBase, "❌ Error al eliminar nota: " + sinBase}));
    }

    void casosRecientesYBusqueda()
    {
        TestWorkspace ws;
        // Caso 1 is 19 days old and Caso 11 only 9. The limit of ten therefore leaves Caso 1 out,
        // along with the three older cases that follow.
        for (int i = 1; i <= 11; ++i)
            caso(QStringLiteral("Caso %1").arg(i), kAhora.addDays(-20 + i));
        // The word searched for is in the solution of this case and in the fault of the next, in
        // different letter case and each beside a NULL column. The third case lacks it.
        caso("No enciende", kAhora.addDays(-30), "Laptop", QVariant(), "cambio de pantalla");
        caso("Sin imagen", kAhora.addDays(-31), QVariant(), "PANTALLA negra");
        caso("Ruido", kAhora.addDays(-32), "Consola", "ventilador", "Limpieza");
        DashboardProvider p;
        p.cargarCasosRecientes();
        QCOMPARE(p.casosRecientes().size(), 10);
        QCOMPARE(p.casosRecientes().first().tituloTecnico, QStringLiteral("Caso 11"));
        QCOMPARE(p.casosRecientes().last().tituloTecnico, QStringLiteral("Caso 2"));

        p.buscarCasos(QStringLiteral("PANTALLA"));
        QCOMPARE(titulos(p.resultadosBusqueda()), (QStringList{"No enciende", "Sin imagen"}));
        // Found through the type of equipment, the only column of that case with the word.
        p.buscarCasos(QStringLiteral("consola"));
        QCOMPARE(titulos(p.resultadosBusqueda()), QStringList{"Ruido"});
        // "%" is no wildcard: no case holds one.
        p.buscarCasos(QStringLiteral("%"));
        QVERIFY(p.resultadosBusqueda().isEmpty());
        QVERIFY(!p.error());

        // Blank text empties the results without a load.
        QList<bool> cargando;
        // Connected only now, so the signals of the earlier searches are not in the list.
        connect(&p, &DashboardProvider::changed, &p, [&] { cargando << p.isLoading(); });
        p.buscarCasos(QStringLiteral("   "));
        QVERIFY(p.resultadosBusqueda().isEmpty());
        // One signal with the flag down: the view learns that the results are gone, and no load
        // was started.
        QCOMPARE(cargando, QList<bool>{false});
        cargando.clear();
        p.buscarCasos(QStringLiteral("ruido"));
        // Only the first and last states are fixed: a real search starts loading and ends idle,
        // whatever signals come between.
        QCOMPARE(cargando.first(), true);
        QCOMPARE(cargando.last(), false);
        cargando.clear();
        p.limpiarBusqueda();
        QVERIFY(p.resultadosBusqueda().isEmpty());
        // Clearing the search touches the results only; the recent cases stay as loaded.
        QCOMPARE(p.casosRecientes().size(), 10);
        QCOMPARE(cargando, QList<bool>{false});
    }

    // Letter case and accents do not matter, in either direction: the folding table of every
    // list, and a few texts of cases.
    void busquedaSinDistinguirMayusculas_data()
    {
        // Must come first: it declares the columns guardado, buscado and encontrado that the rows
        // below fill.
        filasDePlegado();
        QTest::newRow("mayúsculas con tilde buscan minúsculas") << "Reparación con éxito" << "ÉXITO" << true;
        QTest::newRow("minúsculas buscan mayúsculas con tilde") << "CAMBIO DE PIÑÓN" << "piñón" << true;
        QTest::newRow("mezcla") << "Batería Ínfima" << "bATERÍA íNF" << true;
        QTest::newRow("la tilde no cuenta") << "Reparacion" << "reparación" << true;
    }

    // Stores the text of the row as a title beside a second case, and expects the search to find
    // the first or nothing. The second case then shows that the type, the fault and the solution
    // are folded in the same way.
    void busquedaSinDistinguirMayusculas()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, buscado);
        QFETCH(bool, encontrado);
        TestWorkspace ws;
        caso(guardado, kAhora);
        // Each of the three words stands in one column only, so finding this case proves that its
        // column was searched.
        caso("Otro", kAhora, "Ómnibus", "ÁRBOL", "Úlcera");
        DashboardProvider p;
        p.buscarCasos(buscado);
        QCOMPARE(titulos(p.resultadosBusqueda()), encontrado ? QStringList{guardado} : QStringList());
        // Every column takes part, a NULL one included.
        p.buscarCasos(QStringLiteral("omnibus"));
        // Here the stored text has the accent and the search does not; the two searches below
        // differ in letter case only.
        QCOMPARE(titulos(p.resultadosBusqueda()), QStringList{"Otro"});
        p.buscarCasos(QStringLiteral("árbol"));
        QCOMPARE(titulos(p.resultadosBusqueda()), QStringList{"Otro"});
        p.buscarCasos(QStringLiteral("úlcera"));
        QCOMPARE(titulos(p.resultadosBusqueda()), QStringList{"Otro"});
    }

    // Every character of the search stands for itself, and a pasted page of text (more than a
    // LIKE pattern may hold) simply finds nothing.
    void busquedaLiteral_data()
    {
        QTest::addColumn<QString>("buscado");
        QTest::addColumn<QStringList>("encontrados");
        // As a wildcard, "%" would find all three cases; taken literally it finds the only title
        // that holds one.
        QTest::newRow("por ciento") << "%" << QStringList{"Batería al 5%"};
        QTest::newRow("por ciento y cifra") << "5%" << QStringList{"Batería al 5%"};
        QTest::newRow("guion bajo") << "_" << QStringList{"Pin_de_carga"};
        // As a wildcard, "_" would let this match the "Pin" of one title and the "Pan" of another.
        // No case holds the three characters as written.
        QTest::newRow("guion bajo entre letras") << "p_n" << QStringList{};
        QTest::newRow("NUL") << QString(QChar(u'\0')) << QStringList{};
        // If the text were cut at the NUL, the search would be for "a", which each of the three
        // cases contains.
        QTest::newRow("NUL tras letra") << QStringLiteral("a") + QChar(u'\0') << QStringList{};
        QTest::newRow("60 000 caracteres") << QString(60000, u'a') << QStringList{};
        // Each "á" takes two bytes in UTF-8, so this text is twice as long as the one above where
        // a limit counts bytes.
        QTest::newRow("60 000 acentuados") << QString(60000, u'á') << QStringList{};
    }

    void busquedaLiteral()
    {
        QFETCH(QString, buscado);
        QFETCH(QStringList, encontrados);
        TestWorkspace ws;
        caso("Batería al 5%", kAhora);
        caso("Pin_de_carga", kAhora.addSecs(-60));
        caso("Pantalla", kAhora.addSecs(-120), "Celular", "Sin imagen");
        DashboardProvider p;
        LogCapture log;
        p.buscarCasos(buscado);
        // On failure this prints the provider's message, which tells a rejected pattern from a
        // wrong result.
        QVERIFY2(!p.error(), qPrintable(p.error().value_or(QString())));
        QCOMPARE(titulos(p.resultadosBusqueda()), encontrados);
        // A search that finds nothing is no failure, so even the longest texts leave no line in
        // the log.
        QCOMPARE(log.lines(), QStringList{});
    }

    void busquedaHasta50()
    {
        TestWorkspace ws;
        // caso() asks for the same database, so its 60 inserts fall inside this one transaction
        // instead of making one each.
        SQLiteService::database().transaction([] {
            for (int i = 0; i < 60; ++i)
                caso(QStringLiteral("Falla %1").arg(i, 2, 10, QLatin1Char('0')), kAhora.addSecs(i * 60));
        });
        DashboardProvider p;
        p.buscarCasos(QStringLiteral("falla"));
        // All 60 titles match, and the limit keeps the newest 50: from 59 down to 10.
        QCOMPARE(p.resultadosBusqueda().size(), 50);
        QCOMPARE(p.resultadosBusqueda().first().tituloTecnico, QStringLiteral("Falla 59"));
        QCOMPARE(p.resultadosBusqueda().last().tituloTecnico, QStringLiteral("Falla 10"));
    }

    void crearCasoTecnico()
    {
        TestWorkspace ws;
        // Takes id 1, so the new case gets 2, and gives the list an older entry to be sorted
        // against.
        caso("Anterior", kAhora.addDays(-1));
        DashboardProvider p;
        LogCapture log;
        // The fault is given as an empty text, which differs from leaving it out: the field is
        // optional and here it has a value.
        const CasoTecnico nuevo{.tituloTecnico = QStringLiteral("No carga"),
                                .tipoEquipo = QStringLiteral("Samsung A52"),
                                .descripcionFalla = QString(),
                                .solucion = QStringLiteral("Pin de carga"),
                                .ordenIdOrigen = 7,
                                .createdAt = kAhora};
        p.crearCasoTecnico(nuevo);
        QVERIFY(!p.isLoading());
        QVERIFY(!p.error());
        // Only the creation is logged; the reload of the recent cases says nothing when it
        // succeeds.
        QCOMPARE(log.lines(), QStringList{"✅ Caso técnico creado con ID: 2"});
        // The new case is listed without a call to cargarCasosRecientes(), since creating it
        // reloads the list.
        QCOMPARE(titulos(p.casosRecientes()), (QStringList{"No carga", "Anterior"}));
        const CasoTecnico leido = p.casosRecientes().first();
        // The empty text comes back as an empty text and does not turn into a missing value.
        QCOMPARE(leido.descripcionFalla, std::optional<QString>(QString()));
        QCOMPARE(leido.ordenIdOrigen, std::optional<qint64>(7));
        QCOMPARE(leido.createdAt, kAhora);
    }

    void fallosDeCasos()
    {
        TestWorkspace ws;
        caso("Pantalla rota", kAhora);
        DashboardProvider p;
        // Both lists are filled while the table exists, so that what remains after each failure
        // can be checked.
        p.buscarCasos(QStringLiteral("pantalla"));
        p.cargarCasosRecientes();
        QCOMPARE(p.resultadosBusqueda().size(), 1);

        // The database stays open and only the table is gone, so the queries fail inside the
        // database. The missing connection is tried further down.
        SQLiteService::database().execute("DROP TABLE casos_tecnicos");
        LogCapture log;
        p.buscarCasos(QStringLiteral("pantalla"));
        QVERIFY(p.error());
        // The user sees general words after the prefix; the detail of the DatabaseException goes
        // to the log alone.
        QCOMPARE(*p.error(), QStringLiteral("Error al buscar casos: Ocurrió un error inesperado."));
        QCOMPARE(p.resultadosBusqueda().size(), 1); // the previous results stay
        QVERIFY(!p.isLoading());
        p.cargarCasosRecientes();
        // The message of the latest failed load replaces the previous one.
        QCOMPARE(*p.error(), QStringLiteral("Error al cargar casos recientes: Ocurrió un error inesperado."));
        QCOMPARE(p.casosRecientes().size(), 1);

        TestWorkspace::closeDatabase();
        const CasoTecnico nuevo{.tituloTecnico = QStringLiteral("x"), .solucion = QStringLiteral("y")};
        // The write raises to its caller, unlike the two loads above, which store their error in
        // the provider.
        QCOMPARE(fallo([&] { p.crearCasoTecnico(nuevo); }, QStringLiteral("❌ Error en crearCasoTecnico: ")),
                 QStringLiteral("❌ Error en crearCasoTecnico: Database not initialized. Call initDB() first."));
        QVERIFY(!p.isLoading());
        // The write's failure is the dialog's to show: the cases' error state is not its place.
        QVERIFY(!p.error());
        // Keeps the error lines only; there is one for each failed call, in the order of the
        // calls.
        const QStringList errores = log.lines().filter(QStringLiteral("❌"));
        QCOMPARE(errores.size(), 3);
        QVERIFY(errores.at(0).startsWith("❌ Error en buscarCasos: DatabaseException("));
        QVERIFY(errores.at(1).startsWith("❌ Error en cargarCasosRecientes: DatabaseException("));
        QCOMPARE(
            errores.at(2),
            QStringLiteral("❌ Error en crearCasoTecnico: Database not initialized. Call initDB() first."));

        // Clearing the search leaves the error alone; the next load clears it.
        p.cargarCasosRecientes();
        // The load on the closed database sets the error again, which gives limpiarBusqueda()
        // something to leave in place.
        QVERIFY(p.error());
        p.limpiarBusqueda();
        QVERIFY(p.error());
    }
};

// The provider works without any window, so the test runs on a core application and needs no
// display.
QTEST_GUILESS_MAIN(TstDashboardProvider)
#include "tst_dashboard_provider.moc"
