// The search index on a real database: kept up to date by the triggers through every kind of
// write (this program's, another program's), equal to one made again from the rows, and answering
// exactly what the plain search over every row answers (counts and rows, by group, at the start of
// a field); an older file gets it when it is brought up, a file that cannot be written is searched
// without it.
#include "core/database/esquema.h"
#include "core/database/indice_busqueda.h"
#include "core/database/migrations/migration_v4.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/iso_date.h"
#include "core/utils/text_fold.h"
#include "core/records/cliente.h"
#include "core/records/orden.h"
#include "support/bd_prueba.h"
#include "support/log_capture.h"
#include "support/test_workspace.h"

#include <QtTest>
#include <sqlite3.h>

namespace {

using Tabla = IndiceBusqueda::Tabla;
using Perfil = IndiceBusqueda::Perfil;

Database &db()
{
    return SQLiteService::database();
}

// A workshop of a few rows of every kind, with the texts the folding cares about.
void sembrar()
{
    const QString ahora = IsoDate::format(QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    const char *nombres[][4] = {{"Ana María", "Gómez", "099 123 456", "ana@correo.com"},
                                {"JOSÉ ÑANDÚ", "Pérez", "+598 2 400", ""},
                                {"Mariano", "", "", "mariano@EMPRESA.uy"},
                                {"Zoe", "Núñez", "2400-1234", ""},
                                {"Al", "Xu", "", ""}};
    for (const auto &n : nombres)
        db().insert("clientes", {{"nombre", QString::fromUtf8(n[0])},
                                 {"apellido", QString::fromUtf8(n[1])},
                                 {"telefono", *n[2] ? QVariant(QString::fromUtf8(n[2])) : QVariant()},
                                 {"email", *n[3] ? QVariant(QString::fromUtf8(n[3])) : QVariant()}});
    const char *equipos[][4] = {{"Celular", "Samsung", "Galaxy A12", "SN001"},
                                {"Computadora", "Lenovo", "", "SN-ÁB"},
                                {"Tablet", "", "iPad 9", ""}};
    for (int i = 0; i < 3; ++i)
        db().insert("equipos", {{"cliente_id", i + 1},
                                {"tipo", QString::fromUtf8(equipos[i][0])},
                                {"marca", *equipos[i][1] ? QVariant(QString::fromUtf8(equipos[i][1])) : QVariant()},
                                {"modelo", *equipos[i][2] ? QVariant(QString::fromUtf8(equipos[i][2])) : QVariant()},
                                {"numero_serie", *equipos[i][3] ? QVariant(QString::fromUtf8(equipos[i][3])) : QVariant()},
                                {"created_at", ahora},
                                {"updated_at", ahora}});
    struct Orden {
        const char *estado;
        const char *tecnico;
        const char *problema;
    };
    const Orden ordenes[] = {{"recepcion", "Carla", "Pantalla rota"},
                             {"en_proceso", "Beto", "No carga la BATERÍA"},
                             {"listo", "carla", ""},
                             {"entregado", "Beto", "Pantalla parpadea, ñ"},
                             {"entregado", nullptr, "Teclado"},
                             {"esperando_repuesto", "Beto", "x"},
                             {nullptr, "Carla", "Se mojó"}};
    for (const Orden &o : ordenes)
        db().insert("ordenes", {{"equipo_id", 1},
                                {"cliente_id", 1},
                                {"estado", o.estado ? QVariant(QString::fromUtf8(o.estado)) : QVariant()},
                                {"tecnico_asignado", o.tecnico ? QVariant(QString::fromUtf8(o.tecnico)) : QVariant()},
                                {"problema_reportado", QString::fromUtf8(o.problema)},
                                {"fecha_ingreso", ahora},
                                {"created_at", ahora},
                                {"updated_at", ahora}});
    const char *productos[][2] = {{"Pantalla Samsung A12", "P-001"}, {"Batería iPhone", ""}, {"Flex de carga", "FX9"}};
    for (int i = 0; i < 3; ++i)
        db().insert("inventario", {{"nombre", QString::fromUtf8(productos[i][0])},
                                   {"codigo_interno", *productos[i][1] ? QVariant(QString::fromUtf8(productos[i][1])) : QVariant()},
                                   {"stock_actual", i * 3},
                                   {"stock_minimo", 4}});
}

// `n` customers named "<nombre> 1…n" written by another program (the sqlite3 shell would do the
// same): noted for the index, not folded.
void clientesDeOtroPrograma(const QString &archivo, int n, const char *nombre)
{
    sqlite3 *h = nullptr;
    QCOMPARE(sqlite3_open(archivo.toUtf8().constData(), &h), SQLITE_OK);
    const QByteArray sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           QByteArray::number(n) + ") INSERT INTO clientes (nombre, apellido) SELECT '" + nombre +
                           " ' || i, 'Shell' FROM n;";
    QCOMPARE(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

// What the index holds of the rows and their counts (its FTS table is compared by what it finds).
QStringList contenido(const char *tabla = nullptr)
{
    QStringList filas;
    QList<const char *> consultas{"SELECT clave, c1, c2, c3, c4, c5, grupo, hex(orden) FROM busqueda ORDER BY clave",
                                  "SELECT perfil, grama, grupo, n FROM busqueda_gramas ORDER BY 1, 2, 3"};
    if (tabla)
        consultas = {tabla};
    for (const char *sql : std::as_const(consultas)) {
        for (const QVariantMap &f : db().rawQuery(QString::fromLatin1(sql))) {
            QStringList celdas;
            for (auto it = f.cbegin(); it != f.cend(); ++it)
                celdas << it.value().toString();
            filas << celdas.join(QLatin1Char('|'));
        }
    }
    return filas;
}

// The ids of the rows whose fields of the profile hold the folded text, read the plain way.
QList<qint64> planos(Perfil perfil, const QString &q, bool alInicio)
{
    QString sql;
    switch (perfil) {
    case Perfil::Ordenes:
        sql = "SELECT id, problema_reportado, numero_orden(id, fecha_ingreso) FROM ordenes";
        break;
    case Perfil::ClientesLista:
        sql = "SELECT id, nombre, telefono, email FROM clientes";
        break;
    case Perfil::ClientesBusqueda:
        sql = "SELECT id, nombre, apellido, telefono FROM clientes";
        break;
    case Perfil::Equipos:
        sql = "SELECT e.id AS id, e.tipo AS tipo, e.marca AS marca, e.modelo AS modelo, e.numero_serie AS numero_serie, "
              "c.id AS cid, c.nombre AS nombre, c.apellido AS apellido FROM equipos e "
              "LEFT JOIN clientes c ON c.id = e.cliente_id";
        break;
    case Perfil::Productos:
        sql = "SELECT id, nombre, codigo_interno FROM inventario";
        break;
    }
    QList<qint64> ids;
    for (const QVariantMap &f : db().rawQuery(sql)) {
        QStringList campos;
        const QStringList claves = f.keys();
        for (const QString &c : claves)
            if (c != QLatin1String("id"))
                campos << f.value(c).toString();
        if (perfil == Perfil::Equipos) {
            campos = {f.value("tipo").toString(), f.value("marca").toString(), f.value("modelo").toString(),
                      f.value("numero_serie").toString()};
            if (!f.value("cid").isNull())
                campos << Cliente::nombreCompleto(f.value("nombre").toString(), f.value("apellido").toString());
        }
        const bool si = std::any_of(campos.cbegin(), campos.cend(), [&](const QString &c) {
            const QString p = TextFold::fold(c);
            return alInicio ? p.startsWith(q) : p.contains(q);
        });
        if (si)
            ids << f.value("id").toLongLong();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QList<qint64> porIndice(Perfil perfil, const QString &q, bool alInicio, const QStringList &tokens = {})
{
    IndiceBusqueda::Consulta c{.perfil = perfil, .texto = q, .alInicio = alInicio, .tokens = tokens};
    QVariantList args;
    const std::optional<QString> condicion = IndiceBusqueda::condicionIds(db(), c, QStringLiteral("id"), args);
    if (!condicion)
        return {};
    const QString tabla = perfil == Perfil::Ordenes                                                  ? "ordenes"
                          : perfil == Perfil::Equipos                                                ? "equipos"
                          : perfil == Perfil::Productos                                              ? "inventario"
                                                                                                     : "clientes";
    QList<qint64> ids;
    for (const QVariantMap &f : db().rawQuery("SELECT id FROM " + tabla + " WHERE " + *condicion + " ORDER BY id", args))
        ids << f.value("id").toLongLong();
    return ids;
}

// `n` customers loaded at once, as an import does: the triggers taken away around the load and
// the derived tables made again from the rows.
void cargarClientes(int n, const QString &patron = QStringLiteral("Cliente %1"))
{
    MigrationV4::suspender(db());
    db().transaction([&] {
        for (int i = 0; i < n; ++i)
            db().insert("clientes", {{"nombre", patron.arg(i, 5, 10, QLatin1Char('0'))},
                                     {"apellido", i % 3 ? QStringLiteral("Ruiz") : QString()}});
    });
    MigrationV4::reanudar(db());
}

// Every key of the list orders, sorted here rather than by the index the places are counted with.
QList<std::pair<QByteArray, qint64>> clavesOrdenadas()
{
    QList<std::pair<QByteArray, qint64>> claves;
    for (const QVariantMap &f : db().rawQuery("SELECT orden, clave FROM busqueda NOT INDEXED WHERE orden IS NOT NULL"))
        claves.append({f.value("orden").toByteArray(), f.value("clave").toLongLong()});
    std::sort(claves.begin(), claves.end());
    return claves;
}

// Fills a new database by `llenar` (it answers the id of the row the pages from the middle
// start at), notes every row for the search index, and reads the pages by `leer` twice: while
// they all wait (the file read as it is, so that no read folds any of them) and once folded.
template <typename Lectura>
void leerEsperandoYPlegadas(const std::function<qint64()> &llenar, const std::function<Lectura(qint64)> &leer,
                            Lectura &esperando, Lectura &plegadas)
{
    TestWorkspace ws;
    MigrationV4::suspender(db());
    qint64 idMedio = 0;
    db().transaction([&] { idMedio = llenar(); });
    MigrationV4::reanudar(db());
    IndiceBusqueda::anotarTodas(db());
    TestWorkspace::closeDatabase();
    SQLiteService::openReadOnly(ws.databaseFile());
    QVERIFY(!IndiceBusqueda::alDia(db()));
    esperando = leer(idMedio);
    TestWorkspace::closeDatabase();
    SQLiteService::initDB();
    QVERIFY(indiceAlDia());
    plegadas = leer(idMedio);
    TestWorkspace::closeDatabase();
}

} // namespace

Q_DECLARE_METATYPE(IndiceBusqueda::Perfil)

class TstIndiceBusqueda : public QObject {
    Q_OBJECT
    std::unique_ptr<TestWorkspace> m_sembrado;

private Q_SLOTS:
    // Every kind of write, then the index as the writes left it equals one made again from the rows.
    void escriturasComoReconstruido()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        db().execute("UPDATE ordenes SET estado = 'entregado', tecnico_asignado = 'Ana' WHERE id = 1");
        db().execute("UPDATE ordenes SET problema_reportado = 'Bisagra floja' WHERE id = 2");
        db().execute("UPDATE ordenes SET fecha_ingreso = '2024-12-31T23:59:00.000' WHERE id = 3");
        db().execute("DELETE FROM ordenes WHERE id = 5");
        db().execute("UPDATE clientes SET nombre = 'Ángela', apellido = 'Díaz' WHERE id = 1"); // its device's name too
        db().execute("DELETE FROM clientes WHERE id = 3");                                   // its device loses the name
        db().execute("UPDATE equipos SET marca = 'Motorola' WHERE id = 2");
        db().execute("UPDATE inventario SET stock_actual = 0 WHERE id = 3");                 // another stock state
        db().execute("UPDATE inventario SET nombre = 'Pantalla LG' WHERE id = 1");
        db().execute("UPDATE ordenes SET costo_total = 80 WHERE id = 4");                    // not searched: no change
        QVERIFY(indiceAlDia());
        QCOMPARE(db().rawQuery("SELECT 1 FROM busqueda_pendientes").size(), 0);
        const QStringList incremental = contenido();
        QList<QList<qint64>> hallados;
        for (const char *q : {"pantalla", "angela diaz", "motorola", "a", "ño", "ord-2024"})
            hallados << porIndice(Perfil::Ordenes, QString::fromUtf8(q), false)
                     << porIndice(Perfil::Equipos, QString::fromUtf8(q), false)
                     << porIndice(Perfil::Productos, QString::fromUtf8(q), false);
        const QStringList piezas = contenido("SELECT trigrama FROM busqueda_trigramas ORDER BY 1");
        IndiceBusqueda::reconstruir(db());
        QCOMPARE(incremental, contenido());
        // The pieces that exist are only ever added: every piece of the rows is among them.
        for (const QString &p : contenido("SELECT trigrama FROM busqueda_trigramas ORDER BY 1"))
            QVERIFY(piezas.contains(p));
        QList<QList<qint64>> deNuevo;
        for (const char *q : {"pantalla", "angela diaz", "motorola", "a", "ño", "ord-2024"})
            deNuevo << porIndice(Perfil::Ordenes, QString::fromUtf8(q), false)
                    << porIndice(Perfil::Equipos, QString::fromUtf8(q), false)
                    << porIndice(Perfil::Productos, QString::fromUtf8(q), false);
        QCOMPARE(hallados, deNuevo);
        // The writes above are in it: the renamed customer's device is found by the new name.
        QCOMPARE(porIndice(Perfil::Equipos, QStringLiteral("angela diaz"), false), QList<qint64>{1});
        QCOMPARE(porIndice(Perfil::Equipos, QStringLiteral("mariano"), false), QList<qint64>{});
    }

    // Counts and rows of every profile as the plain search over every row gives them.
    void comoLaBusquedaPlana_data()
    {
        QTest::addColumn<Perfil>("perfil");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("alInicio");
        const QList<std::pair<Perfil, const char *>> perfiles{{Perfil::Ordenes, "órdenes"},
                                                              {Perfil::ClientesLista, "lista de clientes"},
                                                              {Perfil::ClientesBusqueda, "búsqueda de clientes"},
                                                              {Perfil::Equipos, "equipos"},
                                                              {Perfil::Productos, "productos"}};
        const char *textos[] = {"a",  "x",     "ñ",   "n",     "pa",      "ta", "ar", "pantalla", "bateria", "ord-",
                                "12", "2400-", "@em", "an m",  "nandu",   "zz", "9",  "sn-ab",    "el ",     "i"};
        for (const auto &[perfil, nombre] : perfiles)
            for (const char *t : textos)
                for (const bool inicio : {false, true})
                    QTest::addRow("%s «%s»%s", nombre, t, inicio ? " al inicio" : "")
                        << perfil << TextFold::fold(QString::fromUtf8(t)) << inicio;
    }

    void comoLaBusquedaPlana()
    {
        QFETCH(Perfil, perfil);
        QFETCH(QString, texto);
        QFETCH(bool, alInicio);
        // One workshop for every row of the table.
        if (!m_sembrado) {
            m_sembrado = std::make_unique<TestWorkspace>();
            sembrar();
        }
        QVERIFY(indiceAlDia());
        const QList<qint64> esperados = planos(perfil, texto, alInicio);
        QCOMPARE(porIndice(perfil, texto, alInicio), esperados);
        QCOMPARE(IndiceBusqueda::contar(db(), {.perfil = perfil, .texto = texto, .alInicio = alInicio}),
                 qint64(esperados.size()));
        // Counted up to a bound: the count while below it, the bound once reached; also the rows
        // that hold the text but at the start of no field.
        const qint64 n = esperados.size();
        for (const qint64 tope : {qint64(1), qint64(3), n, n + 1})
            QCOMPARE(IndiceBusqueda::contarHasta(db(), {.perfil = perfil, .texto = texto, .alInicio = alInicio}, tope),
                     std::min(n, tope));
        if (!alInicio) {
            const QList<qint64> empiezan = planos(perfil, texto, true);
            const qint64 dentro = std::count_if(esperados.cbegin(), esperados.cend(),
                                                [&empiezan](qint64 id) { return !empiezan.contains(id); });
            for (const qint64 tope : {qint64(2), dentro, dentro + 1})
                QCOMPARE(IndiceBusqueda::contarHasta(db(), {.perfil = perfil, .texto = texto, .noAlInicio = true}, tope),
                         std::min(dentro, tope));
        }
    }

    // The table's workshop goes before the next test opens its own.
    void terminarBusquedaPlana() { m_sembrado.reset(); }

    // The orders of one state and one technician (the board's columns under its filter).
    void porGrupo_data()
    {
        QTest::addColumn<QString>("texto");
        for (const char *t : {"", "a", "pa", "pantalla", "ord-", "x"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }

    void porGrupo()
    {
        QFETCH(QString, texto);
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        const std::optional<QString> estados[] = {QStringLiteral("recepcion"), QStringLiteral("entregado"),
                                                  QStringLiteral("esperando_repuesto"), std::nullopt};
        const std::optional<QString> tecnicos[] = {QStringLiteral("Beto"), QStringLiteral("carla"), std::nullopt};
        for (const auto &e : estados) {
            for (const auto &t : tecnicos) {
                const QString donde = QStringLiteral("estado IS ? AND tecnico_asignado IS ?");
                QList<qint64> esperados;
                const QList<qint64> conTexto = texto.isEmpty() ? QList<qint64>{} : planos(Perfil::Ordenes, texto, false);
                for (const QVariantMap &f : db().rawQuery("SELECT id FROM ordenes WHERE " + donde + " ORDER BY id",
                                                          {e ? QVariant(*e) : QVariant(), t ? QVariant(*t) : QVariant()}))
                    if (texto.isEmpty() || conTexto.contains(f.value("id").toLongLong()))
                        esperados << f.value("id").toLongLong();
                const std::optional<QString> te = IndiceBusqueda::token(db(), 'e', e);
                const std::optional<QString> tt = IndiceBusqueda::token(db(), 't', t);
                if (!te || !tt) {
                    QVERIFY(esperados.isEmpty());
                    continue;
                }
                const QStringList tokens{*te, *tt};
                if (!texto.isEmpty()) {
                    QCOMPARE(porIndice(Perfil::Ordenes, texto, false, tokens), esperados);
                    QCOMPARE(IndiceBusqueda::contar(db(), {.perfil = Perfil::Ordenes, .texto = texto, .tokens = tokens}),
                             qint64(esperados.size()));
                }
                qint64 enGrama = 0;
                const QHash<QString, qint64> n = IndiceBusqueda::contarGrama(db(), Perfil::Ordenes, QString());
                enGrama = n.value(*te + *tt);
                if (texto.isEmpty())
                    QCOMPARE(enGrama, qint64(esperados.size()));
            }
        }
    }

    // Another program (the sqlite3 shell) writes the file: its rows are noted by the triggers and
    // folded in at the next search.
    void escrituraDeOtroPrograma()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(IndiceBusqueda::alDia(db()));
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(ws.databaseFile().toUtf8().constData(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h,
                              "INSERT INTO ordenes (equipo_id, cliente_id, estado, problema_reportado, fecha_ingreso, "
                              "created_at, updated_at) VALUES (1, 1, 'recepcion', 'Cámara trasera', "
                              "'2025-03-02T09:00:00.000', 'x', 'x');"
                              "UPDATE clientes SET telefono = '091 777' WHERE id = 5;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(h);
        QVERIFY(IndiceBusqueda::alDia(db()));
        QCOMPARE(porIndice(Perfil::Ordenes, QStringLiteral("camara"), false), QList<qint64>{8});
        QCOMPARE(porIndice(Perfil::ClientesLista, QStringLiteral("777"), false), QList<qint64>{5});
    }

    // Thousands of rows written by another program: the list's read folds none of them on its
    // connection (a part folded there held every open of a list) and finds every row without the
    // index; they are folded on another thread, after which the index answers them all.
    void muchasFilasDeOtroPrograma()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(ws.databaseFile().toUtf8().constData(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h,
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              "INSERT INTO clientes (nombre, apellido, telefono) "
                              "SELECT 'Importado ' || i, 'Shell', '0' || (90000000 + i) FROM n;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(h);
        auto pendientes = [] { return db().rawQuery("SELECT 1 FROM busqueda_pendientes").size(); };

        const qint64 escritasAntes = sqlite3_total_changes64(db().handle());
        QVERIFY(!IndiceBusqueda::alDia(db()));
        QCOMPARE(sqlite3_total_changes64(db().handle()), escritasAntes);
        QVERIFY(SQLiteService::plegandoIndice());
        QCOMPARE(SQLiteService::contarClientesLista(QStringLiteral("importado")), 3000);

        QTRY_COMPARE_WITH_TIMEOUT(pendientes(), 0, 60000);
        QTRY_VERIFY(!SQLiteService::plegandoIndice());
        QCOMPARE(sqlite3_total_changes64(db().handle()), escritasAntes);
        QVERIFY(IndiceBusqueda::alDia(db()));
        QCOMPARE(porIndice(Perfil::ClientesLista, QStringLiteral("importado"), false).size(), 3000);
        QCOMPARE(SQLiteService::contarClientesLista(QStringLiteral("importado 29")), 111);
        const QStringList plegado = contenido();
        IndiceBusqueda::reconstruir(db());
        QCOMPARE(plegado, contenido());
    }

    // A step asked to give way (a save waits for the file) stops at the row it was asked at and
    // keeps what it folded; the rest folded later leaves the index as one built at once.
    void pasoQueCede_data()
    {
        QTest::addColumn<int>("cedeEnLaPregunta");
        QTest::addColumn<int>("plegadas");
        QTest::newRow("en la primera") << 1 << 1;
        QTest::newRow("a mitad de una tanda") << 37 << 37;
        QTest::newRow("en la segunda tanda") << 700 << 700;
        QTest::newRow("nunca") << 0 << 1000;
    }

    void pasoQueCede()
    {
        QFETCH(int, cedeEnLaPregunta);
        QFETCH(int, plegadas);
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        clientesDeOtroPrograma(ws.databaseFile(), 1000, "Cede");
        const auto pendientes = [] { return db().rawQuery("SELECT 1 FROM busqueda_pendientes").size(); };
        int preguntas = 0;
        const bool quedan = IndiceBusqueda::plegar(db(), 20000, 0, [&] { return ++preguntas == cedeEnLaPregunta; });
        QCOMPARE(pendientes(), 1000 - plegadas);
        QCOMPARE(quedan, plegadas < 1000);
        while (IndiceBusqueda::plegar(db(), 500)) {
        }
        const QStringList plegado = contenido();
        IndiceBusqueda::reconstruir(db());
        QCOMPARE(plegado, contenido());
    }

    // A step's rows reach the FTS table as one segment: inside a transaction every statement that
    // may stop halfway makes the table write out what it holds, and a segment per hundred rows was
    // merged again and again (most of a large backlog's time). The table merges nothing here, so
    // that its segments can be counted.
    void pasoEnUnSegmento()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        db().execute("INSERT INTO busqueda_fts (busqueda_fts, rank) VALUES ('automerge', 0)");
        db().execute("INSERT INTO busqueda_fts (busqueda_fts, rank) VALUES ('crisismerge', 64)");
        const auto segmentos = [] { return db().rawQuery("SELECT DISTINCT segid FROM busqueda_fts_idx").size(); };
        const qsizetype antes = segmentos();
        clientesDeOtroPrograma(ws.databaseFile(), 1500, "Segmento");
        QVERIFY(!IndiceBusqueda::plegar(db(), 20000));
        QCOMPARE(segmentos(), antes + 1);
        QCOMPARE(porIndice(Perfil::ClientesLista, QStringLiteral("segmento"), false).size(), 1500);
        const QStringList plegado = contenido();
        IndiceBusqueda::reconstruir(db());
        QCOMPARE(plegado, contenido());
    }

    // Saves made while the folding runs stop its steps (rolled back or ended early, never
    // counted as failures): every save is kept, and the index folded in the end is the one built
    // at once.
    void guardadosMientrasSePliega()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        clientesDeOtroPrograma(ws.databaseFile(), 30000, "Lote");
        LogCapture log;
        QVERIFY(!IndiceBusqueda::alDia(db()));
        QVERIFY(SQLiteService::plegandoIndice());
        int guardados = 0;
        while (SQLiteService::plegandoIndice() && guardados < 3000) {
            db().transaction([&] {
                db().insert("clientes", {{"nombre", QStringLiteral("Guardado %1").arg(guardados)},
                                         {"apellido", QStringLiteral("Mientras")}});
            });
            ++guardados;
            QTest::qWait(5);
        }
        QVERIFY(guardados > 10);
        QTRY_VERIFY_WITH_TIMEOUT(!SQLiteService::plegandoIndice(), 60000);
        QTest::qWait(50);
        for (const QString &l : log.lines())
            QVERIFY2(!l.startsWith(QStringLiteral("⚠️")), qPrintable(l));
        QVERIFY(IndiceBusqueda::alDia(db()));
        QCOMPARE(SQLiteService::contarClientesLista(QStringLiteral("guardado")), guardados);
        QCOMPARE(SQLiteService::contarClientesLista(QStringLiteral("lote")), 30000);
        const QStringList plegado = contenido();
        IndiceBusqueda::reconstruir(db());
        QCOMPARE(plegado, contenido());
    }

    // A list's read is a few statements in a row; the folding's steps commit between reads, so a
    // read waits for one commit at most (a commit between two of its statements held each of them).
    void lecturaEsperaUnPasoComoMucho()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        clientesDeOtroPrograma(ws.databaseFile(), 30000, "Espera");
        QVERIFY(!IndiceBusqueda::alDia(db()));
        QVERIFY(SQLiteService::plegandoIndice());
        // A statement that holds the file for some tens of milliseconds.
        const QString sentencia = QStringLiteral(
            "SELECT (SELECT count(*) FROM clientes) + (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 150000) SELECT count(*) FROM n)");
        int lecturas = 0;
        while (SQLiteService::plegandoIndice()) {
            int esperaron = 0;
            for (int i = 0; i < 4; ++i) {
                const qint64 antes = db().lockWaitUs();
                db().rawQuery(sentencia);
                esperaron += db().lockWaitUs() > antes ? 1 : 0;
            }
            QVERIFY2(esperaron <= 1, qPrintable(QStringLiteral("lectura %1: %2 sentencias esperaron")
                                                    .arg(lecturas)
                                                    .arg(esperaron)));
            ++lecturas;
            QTest::qWait(20);
        }
        QVERIFY2(lecturas >= 5, qPrintable(QString::number(lecturas)));
        QCOMPARE(SQLiteService::contarClientesLista(QStringLiteral("espera")), 30000);
    }

    // A step of the folding that finds the file held by another program (a long read of it) is
    // tried again later, its failure logged once, and the rest is folded once the file is free.
    void pliegueConArchivoOcupado()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(ws.databaseFile().toUtf8().constData(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h,
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                              "INSERT INTO clientes (nombre, apellido) SELECT 'Ocupado ' || i, 'Shell' FROM n;"
                              "BEGIN; SELECT COUNT(*) FROM clientes;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const auto pendientes = [] { return db().rawQuery("SELECT 1 FROM busqueda_pendientes").size(); };
        const QString aviso = QStringLiteral("⚠️ No se pudo actualizar el índice de búsqueda: ");
        LogCapture log;
        const auto avisos = [&] {
            return std::count_if(log.lines().cbegin(), log.lines().cend(),
                                 [&](const QString &l) { return l.startsWith(aviso); });
        };
        SQLiteService::programarPliegue();
        QTRY_COMPARE_WITH_TIMEOUT(avisos(), 1, 10000);
        QTest::qWait(3000);
        QCOMPARE(pendientes(), 1000);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
        QTRY_COMPARE_WITH_TIMEOUT(pendientes(), 0, 30000);
        QCOMPARE(avisos(), 1);
        QCOMPARE(SQLiteService::contarClientesLista(QStringLiteral("ocupado")), 1000);
    }

    // The folding ends before the program's connection lets go of the file (as a restore does
    // before it puts another file in its place): nothing writes the file afterwards.
    void pliegueTerminaAlCerrar()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(ws.databaseFile().toUtf8().constData(), &h), SQLITE_OK);
        const auto cleanup = qScopeGuard([h] { sqlite3_close(h); });
        QCOMPARE(sqlite3_exec(h,
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                              "INSERT INTO clientes (nombre, apellido) SELECT 'Cerrado ' || i, 'Shell' FROM n;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        const auto pendientes = [h] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM busqueda_pendientes", -1, &st, nullptr);
            sqlite3_step(st);
            const qint64 n = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            return n;
        };
        QVERIFY(!IndiceBusqueda::alDia(db()));
        QTRY_VERIFY(pendientes() < 60000);
        db().close();
        QVERIFY(!SQLiteService::plegandoIndice());
        const qint64 alCerrar = pendientes();
        QVERIFY(alCerrar > 0);
        QTest::qWait(500);
        QCOMPARE(pendientes(), alCerrar);
    }

    // A file that can only be read, with rows noted and not folded in: searched without the index.
    void soloLecturaConPendientes()
    {
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        db().execute("UPDATE ordenes SET problema_reportado = 'Otro' WHERE id = 1");
        TestWorkspace::closeDatabase();
        SQLiteService::openReadOnly(ws.databaseFile());
        QVERIFY(!IndiceBusqueda::alDia(db()));
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QVERIFY(indiceAlDia());
        QCOMPARE(porIndice(Perfil::Ordenes, QStringLiteral("otro"), false), QList<qint64>{1});
    }

    // A file of the previous version (no derived tables) gets them, filled from its rows, when it
    // is opened; so does a file of this version that lost some of them. A file of more rows than
    // are indexed while the user waits opens with its rows noted, and they are folded in while the
    // program is used, to the same index.
    void archivoAnterior_data()
    {
        QTest::addColumn<bool>("versionAnterior");
        QTest::addColumn<bool>("grande");
        QTest::newRow("versión anterior") << true << false;
        QTest::newRow("esta versión, sin un disparador") << false << false;
        QTest::newRow("versión anterior, grande") << true << true;
        QTest::newRow("esta versión sin un disparador, grande") << false << true;
    }

    void archivoAnterior()
    {
        QFETCH(bool, versionAnterior);
        QFETCH(bool, grande);
        TestWorkspace ws;
        sembrar();
        QVERIFY(indiceAlDia());
        const QStringList antes = contenido();
        if (versionAnterior) {
            MigrationV4::suspender(db());
            for (const QString &t : Esquema::tablasIndice())
                db().execute("DROP TABLE " + t);
            db().execute("DROP TABLE ordenes_dia");
            db().setUserVersion(3);
        } else {
            db().execute("DROP TRIGGER busqueda_clientes_cambio");
        }
        TestWorkspace::closeDatabase();
        MigrationV4::setFilasIndexadasAlAbrir(grande ? 10 : MigrationV4::kFilasIndexadasAlAbrir);
        SQLiteService::initDB();
        MigrationV4::setFilasIndexadasAlAbrir(MigrationV4::kFilasIndexadasAlAbrir);
        QCOMPARE(db().userVersion(), 4);
        QVERIFY(MigrationV4::missingFrom(db()).isEmpty());
        const auto pendientes = [] { return db().rawQuery("SELECT 1 FROM busqueda_pendientes").size(); };
        if (grande) {
            QCOMPARE(db().rawQuery("SELECT 1 FROM busqueda").size(), 0);
            QCOMPARE(pendientes(), 18);
            // Folded with no search asking for it.
            QTRY_COMPARE(pendientes(), 0);
        }
        QVERIFY(indiceAlDia());
        QCOMPARE(contenido(), antes);
        db().execute("UPDATE clientes SET nombre = 'Beatriz' WHERE id = 2");
        QVERIFY(indiceAlDia());
        QCOMPARE(porIndice(Perfil::ClientesLista, QStringLiteral("beatriz"), false), QList<qint64>{2});
    }

    // An older file with the planner's statistics gets them for the indexes it is given too: an
    // index without them looked cheaper than the ones measured, and a count of the board read every
    // delivered order through it. A file without statistics is given none.
    void estadisticasDeLosIndicesNuevos_data()
    {
        QTest::addColumn<bool>("conEstadisticas");
        QTest::newRow("con estadísticas") << true;
        QTest::newRow("sin estadísticas") << false;
    }

    void estadisticasDeLosIndicesNuevos()
    {
        QFETCH(bool, conEstadisticas);
        TestWorkspace ws;
        sembrar();
        MigrationV4::suspender(db());
        for (const QString &t : Esquema::tablasIndice())
            db().execute("DROP TABLE " + t);
        db().execute("DROP TABLE ordenes_dia");
        const QStringList nuevos{"idx_ordenes_estado_entrega", "idx_equipos_creado", "idx_clientes_sugerencias"};
        for (const QString &i : nuevos)
            db().execute("DROP INDEX " + i);
        if (conEstadisticas)
            db().execute("ANALYZE");
        db().setUserVersion(3);
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QCOMPARE(db().userVersion(), 4);
        QStringList medidos;
        if (conEstadisticas)
            for (const QVariantMap &f : db().rawQuery("SELECT idx FROM sqlite_stat1 ORDER BY idx"))
                medidos << f.value("idx").toString();
        else
            QVERIFY(db().rawQuery("SELECT name FROM sqlite_master WHERE name = 'sqlite_stat1'").isEmpty());
        for (const QString &i : nuevos + QStringList{"idx_ordenes_dia", "idx_busqueda_orden", "idx_busqueda_numero"})
            QCOMPARE(medidos.contains(i), conEstadisticas);
    }

    // While every customer waits to be folded into the index (an older file just upgraded), the
    // customer list shows the pages the index gives once it is in, in the same order, names with
    // accents, other cases and repeated names among them; and the first page of the customer and
    // of the device list, what opening them reads, costs about the same with ten times as many
    // rows: neither reads them all.
    void listaMientrasEsperanLasFilas()
    {
        const QStringList nombres{"Ana",    "ÁLVARO", "álvaro", "José",  "JOSE",   "Jose",    "María",
                                  "Maria",  "Mariano", "Ñandú", "Nancy", "Óscar",  "oscar",   "Zoe",
                                  "Zoë",    "Émile",  "Ángela", "Juan",  "JUAN",   "Beatriz", "Çelik"};
        const QStringList apellidos{"", "Ruiz", "Álvarez", "ruiz"};
        using Pagina = QList<qint64>;
        const auto ids = [](const QList<SQLiteService::ClienteDeLista> &filas) {
            Pagina p;
            for (const auto &f : filas)
                p << f.id;
            return p;
        };
        struct Lectura {
            qint64 pasos = 0, pasosEquipos = 0;
            QList<Pagina> paginas;
        };
        const auto leer = [&](qint64 idMedio) {
            Lectura l;
            {
                PasosSql pasos;
                l.paginas << ids(SQLiteService::leerPaginaClientes(std::nullopt, 0, std::nullopt, 50));
                l.pasos = pasos.pasos();
            }
            {
                PasosSql pasos;
                Pagina equipos;
                for (const auto &e : SQLiteService::leerPaginaEquipos(std::nullopt, 0, std::nullopt, 50))
                    equipos << e.equipo.id.value_or(0);
                l.pasosEquipos = pasos.pasos();
                l.paginas << equipos;
            }
            const auto clave = [](qint64 id) { return SQLiteService::leerClienteDeLista(id)->clave(); };
            l.paginas << ids(SQLiteService::leerPaginaClientes(std::nullopt, 0, clave(l.paginas.first().last()), 50));
            l.paginas << ids(SQLiteService::leerPaginaClientes(std::nullopt, 0, std::nullopt, 50, true));
            l.paginas << ids(SQLiteService::leerPaginaClientes(std::nullopt, 0, clave(l.paginas.last().last()), 50, true));
            l.paginas << ids(SQLiteService::leerPaginaClientes(std::nullopt, 0, clave(idMedio), 50));
            l.paginas << ids(SQLiteService::leerPaginaClientes(std::nullopt, 0, clave(idMedio), 50, true));
            // A jump far down the list reads the keys of every row before it (on a connection that
            // binds no more than SQLite's own builds let a statement bind).
            sqlite3_limit(db().handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 32766);
            Pagina claves;
            for (const auto &c : SQLiteService::leerClavesClientes(std::nullopt, 0, std::nullopt, 19000))
                claves << c.id;
            l.paginas << claves;
            return l;
        };
        const auto medir = [&](int n, Lectura &esperando, Lectura &plegadas) {
            leerEsperandoYPlegadas<Lectura>(
                [&] {
                    // A "Ñandú" halfway down: the pages after and before it.
                    const int medio = n / 2 - (n / 2) % int(nombres.size()) + int(nombres.indexOf("Ñandú"));
                    qint64 idMedio = 0;
                    for (int i = 0; i < n; ++i) {
                        // A few customers share a name (in every case it is written).
                        const QString nombre = nombres.at(i % nombres.size()) +
                                               (i < 400 && i % 5 == 0 ? QString() : QStringLiteral(" %1").arg(i));
                        const QString apellido = apellidos.at(i % apellidos.size());
                        const qint64 id = db().insert("clientes", {{"nombre", nombre}, {"apellido", apellido}});
                        if (i == medio)
                            idMedio = id;
                        const QString creado =
                            IsoDate::format(QDateTime(QDate(2024, 1, 1), QTime(8, 0)).addSecs(i * 37 % 86400 * 7));
                        db().insert("equipos", {{"cliente_id", id}, {"tipo", "Celular"}, {"marca", "Samsung"},
                                                {"created_at", creado}, {"updated_at", creado}});
                    }
                    return idMedio;
                },
                leer, esperando, plegadas);
        };
        Lectura pocosEsperando, pocosPlegados, muchosEsperando, muchosPlegados;
        medir(2000, pocosEsperando, pocosPlegados);
        medir(20000, muchosEsperando, muchosPlegados);
        QCOMPARE(pocosEsperando.paginas, pocosPlegados.paginas);
        QCOMPARE(muchosEsperando.paginas, muchosPlegados.paginas);
        for (const Pagina &p : muchosEsperando.paginas.mid(0, muchosEsperando.paginas.size() - 1))
            QCOMPARE(p.size(), 50);
        QCOMPARE(muchosEsperando.paginas.last().size(), 19000);
        QVERIFY2(muchosEsperando.pasosEquipos < pocosEsperando.pasosEquipos + pocosEsperando.pasosEquipos / 2,
                 qPrintable(QStringLiteral("equipos, 2000: %1 pasos, 20000: %2")
                                .arg(pocosEsperando.pasosEquipos)
                                .arg(muchosEsperando.pasosEquipos)));
        QVERIFY2(muchosEsperando.pasos < pocosEsperando.pasos + pocosEsperando.pasos / 2,
                 qPrintable(QStringLiteral("2000 clientes: %1 pasos, 20000: %2")
                                .arg(pocosEsperando.pasos)
                                .arg(muchosEsperando.pasos)));
    }

    // The same for the inventory: while every product waits to be folded into the index, its
    // list shows the pages the index gives once it is in, and its first page costs about the same
    // with ten times as many products.
    void inventarioMientrasEsperanLasFilas()
    {
        const QStringList nombres{"Batería", "BATERIA", "batería", "Pantalla", "PANTALLA Ámbar", "Ñandú",
                                  "Módulo",  "modulo",  "Zócalo",  "Cable",    "ÇA",             "Émbolo"};
        using Pagina = QList<qint64>;
        const auto ids = [](const QList<Producto> &filas) {
            Pagina p;
            for (const auto &f : filas)
                p << f.id.value_or(0);
            return p;
        };
        struct Lectura {
            qint64 pasos = 0;
            QList<Pagina> paginas;
        };
        const auto leer = [&](qint64 idMedio) {
            Lectura l;
            {
                PasosSql pasos;
                l.paginas << ids(SQLiteService::getProductosPaginados(std::nullopt, std::nullopt, FiltroStock::todos));
                l.pasos = pasos.pasos();
            }
            const auto clave = [](qint64 id) { return SQLiteService::claveProducto(*SQLiteService::getProductoById(id)); };
            for (int i = 0; i < 3; ++i)
                l.paginas << ids(SQLiteService::getProductosPaginados(clave(l.paginas.last().last()), std::nullopt,
                                                                      FiltroStock::todos));
            l.paginas << ids(SQLiteService::getProductosPaginados(clave(idMedio), std::nullopt, FiltroStock::todos));
            return l;
        };
        const auto medir = [&](int n, Lectura &esperando, Lectura &plegadas) {
            leerEsperandoYPlegadas<Lectura>(
                [&] {
                    const int medio = n / 2 - (n / 2) % int(nombres.size()) + int(nombres.indexOf("Ñandú"));
                    qint64 idMedio = 0;
                    for (int i = 0; i < n; ++i) {
                        // A few products share a name (in every case it is written).
                        const QString nombre = nombres.at(i % nombres.size()) +
                                               (i < 300 && i % 4 == 0 ? QString() : QStringLiteral(" %1").arg(i));
                        const qint64 id = db().insert("inventario", {{"nombre", nombre},
                                                                     {"stock_actual", i % 7},
                                                                     {"precio_venta", 100},
                                                                     {"created_at", "2024-01-01T08:00:00.000"},
                                                                     {"updated_at", "2024-01-01T08:00:00.000"}});
                        if (i == medio)
                            idMedio = id;
                    }
                    return idMedio;
                },
                leer, esperando, plegadas);
        };
        Lectura pocosEsperando, pocosPlegados, muchosEsperando, muchosPlegados;
        medir(2000, pocosEsperando, pocosPlegados);
        medir(20000, muchosEsperando, muchosPlegados);
        QCOMPARE(pocosEsperando.paginas, pocosPlegados.paginas);
        QCOMPARE(muchosEsperando.paginas, muchosPlegados.paginas);
        for (const Pagina &p : muchosEsperando.paginas)
            QCOMPARE(p.size(), int(SQLiteService::kTamanoPaginaProductos));
        QVERIFY2(muchosEsperando.pasos < pocosEsperando.pasos + pocosEsperando.pasos / 2,
                 qPrintable(QStringLiteral("2000 productos: %1 pasos, 20000: %2")
                                .arg(pocosEsperando.pasos)
                                .arg(muchosEsperando.pasos)));
    }

    // A customer's place in the list costs about the same with ten times as many customers before
    // it, whether asked by its id (a drop-down's record) or found by the start of its name (the
    // drop-down's type-to-select).
    void lugarSinRecorrerLosAnteriores()
    {
        struct Medida {
            qint64 lugar = -1, tecleado = -1;
        };
        const auto medir = [](int n) {
            TestWorkspace ws;
            cargarClientes(n);
            const qint64 ultimo =
                SQLiteService::insertCliente(QVariantMap{{"nombre", "Zulema"}, {"apellido", "Zapata"}});
            Medida m;
            if (!indiceAlDia())
                return m;
            {
                PasosSql pasos;
                const std::optional<SQLiteService::PosicionCliente> p = SQLiteService::posicionClienteLista(ultimo);
                if (p && p->fila == n && p->clave.id == ultimo)
                    m.lugar = pasos.pasos();
            }
            PasosSql pasos;
            std::optional<SQLiteService::PosicionCliente> p;
            if (SQLiteService::primerClienteQueEmpieza(QStringLiteral("zul"), std::nullopt, p) && p && p->fila == n &&
                p->clave.id == ultimo)
                m.tecleado = pasos.pasos();
            return m;
        };
        const Medida pocos = medir(2000), muchos = medir(20000);
        QVERIFY(pocos.lugar > 0 && pocos.tecleado > 0 && muchos.lugar > 0 && muchos.tecleado > 0);
        QVERIFY2(muchos.lugar < pocos.lugar + pocos.lugar / 2,
                 qPrintable(QStringLiteral("2001 clientes: %1 pasos, 20001: %2").arg(pocos.lugar).arg(muchos.lugar)));
        QVERIFY2(muchos.tecleado < pocos.tecleado + pocos.tecleado / 2,
                 qPrintable(QStringLiteral("tecleado con 2001 clientes: %1 pasos, 20001: %2")
                                .arg(pocos.tecleado)
                                .arg(muchos.tecleado)));
    }

    // Every customer's place is the count of the keys before its own, whatever way the customers
    // came, changed or went (one by one, many into one stretch of names, in a load, from another
    // program, in a file of the previous build); the counts kept per stretch of keys are those
    // of the keys, and none is left so long that a place walks it far.
    void lugaresExactos_data()
    {
        QTest::addColumn<QString>("caso");
        for (const char *c :
             {"armado", "altas", "cambios de nombre", "bajas", "muchas en un tramo", "reconstruido",
              "suspendido y reanudado", "otro programa", "archivo anterior", "archivo anterior de solo lectura"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }

    void lugaresExactos()
    {
        QFETCH(QString, caso);
        TestWorkspace ws;
        sembrar();
        cargarClientes(2500);
        QVERIFY(indiceAlDia());
        // In one transaction each: a commit per row would only make the test slow.
        const auto renombrar = [](int paso) {
            db().transaction([paso] {
                for (const QVariantMap &f : db().rawQuery("SELECT id FROM clientes WHERE id % ? = 0", {paso}))
                    SQLiteService::updateCliente(
                        f.value("id").toLongLong(),
                        QVariantMap{{"nombre", QStringLiteral("Renombrado %1").arg(f.value("id").toLongLong())},
                                    {"apellido", QStringLiteral("Ávila")}});
            });
        };
        if (caso == QLatin1String("altas")) {
            db().transaction([] {
                for (int i = 0; i < 300; ++i)
                    SQLiteService::insertCliente(
                        QVariantMap{{"nombre", QStringLiteral("%1 Nuevo %2").arg(QChar(u'a' + i % 26)).arg(i)}});
            });
        } else if (caso == QLatin1String("cambios de nombre")) {
            renombrar(5);
        } else if (caso == QLatin1String("bajas")) {
            db().execute("DELETE FROM clientes WHERE id % 3 = 0");
        } else if (caso == QLatin1String("muchas en un tramo")) {
            // All between two neighbours of the list.
            db().transaction([] {
                for (int i = 0; i < IndiceBusqueda::kTramoMaximo; ++i)
                    db().insert("clientes",
                                {{"nombre", QStringLiteral("Cliente 01000 %1").arg(i, 5, 10, QLatin1Char('0'))},
                                 {"apellido", QString()}});
            });
        } else if (caso == QLatin1String("reconstruido")) {
            renombrar(7);
            QVERIFY(indiceAlDia());
            db().execute("DELETE FROM clientes WHERE id % 4 = 0");
            IndiceBusqueda::reconstruir(db());
        } else if (caso == QLatin1String("suspendido y reanudado")) {
            MigrationV4::suspender(db());
            db().execute("DELETE FROM clientes WHERE id % 4 = 1");
            db().transaction([] {
                for (int i = 0; i < 200; ++i)
                    db().insert("clientes", {{"nombre", QStringLiteral("Cargado %1").arg(i)}, {"apellido", QString()}});
            });
            MigrationV4::reanudar(db());
        } else if (caso == QLatin1String("otro programa")) {
            QVERIFY(escribirDesdeOtraConexion(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                "INSERT INTO clientes (nombre, apellido) SELECT 'Cliente 00500 ' || i, '' FROM n;"
                "UPDATE clientes SET nombre = 'Ñandú' WHERE id % 11 = 0;"));
        } else if (caso.startsWith(QLatin1String("archivo anterior"))) {
            db().execute("UPDATE clientes SET nombre = 'Beatriz' WHERE id % 9 = 0");
            QVERIFY(indiceAlDia());
            for (const char *d : {"busqueda_tramos_alta", "busqueda_tramos_baja", "busqueda_tramos_cambio"})
                db().execute(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(d)));
            db().execute("DROP TABLE busqueda_tramos");
            TestWorkspace::closeDatabase();
            if (caso.endsWith(QLatin1String("solo lectura"))) {
                // Searched as it is: no counts to read, the keys before walked.
                SQLiteService::openReadOnly(ws.databaseFile());
                QVERIFY(!MigrationV4::missingFrom(db()).isEmpty());
            } else {
                // Its index is counted, not made again.
                LogCapture log;
                SQLiteService::initDB();
                QVERIFY(MigrationV4::missingFrom(db()).isEmpty());
                QVERIFY(std::none_of(log.lines().cbegin(), log.lines().cend(), [](const QString &l) {
                    return l.contains(QStringLiteral("Índice de búsqueda armado"));
                }));
            }
        }
        QVERIFY(indiceAlDia());

        const QList<std::pair<QByteArray, qint64>> claves = clavesOrdenadas();
        const qint64 desde = IndiceBusqueda::primeraClave(IndiceBusqueda::Tabla::Clientes);
        int antes = 0; // keys before the customers'
        while (antes < claves.size() && claves.at(antes).second < desde)
            ++antes;
        int clientes = 0;
        for (int i = antes;
             i < claves.size() && claves.at(i).second <= IndiceBusqueda::ultimaClave(IndiceBusqueda::Tabla::Clientes);
             ++i) {
            const qint64 id = claves.at(i).second - desde;
            const std::optional<SQLiteService::PosicionCliente> p = SQLiteService::posicionClienteLista(id);
            QVERIFY2(p, qPrintable(QString::number(id)));
            QCOMPARE(p->fila, i - antes);
            QCOMPARE(p->clave.id, id);
            ++clientes;
        }
        QCOMPARE(clientes, contarFilas("clientes"));
        if (db().isReadOnly())
            return;

        const RowList tramos = db().rawQuery("SELECT desde, cantidad FROM busqueda_tramos ORDER BY desde");
        QVERIFY(!tramos.isEmpty());
        QVERIFY(tramos.first().value("desde").toByteArray().isEmpty());
        qint64 mayor = 0;
        for (qsizetype t = 0; t < tramos.size(); ++t) {
            const QByteArray inicio = tramos.at(t).value("desde").toByteArray();
            const bool ultimo = t + 1 == tramos.size();
            const QByteArray fin = ultimo ? QByteArray() : tramos.at(t + 1).value("desde").toByteArray();
            const qint64 n = std::count_if(claves.cbegin(), claves.cend(), [&](const auto &c) {
                return c.first >= inicio && (ultimo || c.first < fin);
            });
            QCOMPARE(tramos.at(t).value("cantidad").toLongLong(), n);
            mayor = std::max(mayor, n);
        }
        QVERIFY2(mayor <= IndiceBusqueda::kTramoMaximo, qPrintable(QString::number(mayor)));
    }

    // The list keys compare as the lists order their rows.
    void clavesDeOrden()
    {
        const auto cliente = [](qint64 id, const char *n, const char *a) {
            return IndiceBusqueda::ordenCliente(id, QString::fromUtf8(n), QString::fromUtf8(a));
        };
        // Folded name, then the exact name, then the surname by code point, then the id.
        const QList<QByteArray> clientes{cliente(9, "alba", ""), cliente(3, "Ángel", ""), cliente(2, "ángel", ""),
                                         cliente(7, "Beto", ""), cliente(1, "Beto", "Alfa"), cliente(4, "Beto", "Alfa"),
                                         cliente(5, "Beto", "Zeta"), cliente(6, "Ñandú", "")};
        for (int i = 1; i < clientes.size(); ++i)
            QVERIFY2(clientes.at(i - 1) < clientes.at(i), qPrintable(QString::number(i)));
        // A name that is the start of another sorts first, whatever bytes follow.
        QVERIFY(cliente(8, "Ana", "") < cliente(1, "Ana María", ""));
        QVERIFY(IndiceBusqueda::ordenProducto(5, QStringLiteral("Batería iPhone")) <
                IndiceBusqueda::ordenProducto(1, QStringLiteral("Bateria Samsung")));
    }
};

QTEST_GUILESS_MAIN(TstIndiceBusqueda)
#include "tst_indice_busqueda.moc"
