// Opening, reopening, refusing and resetting the database file.
#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "support/bd_prueba.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QCryptographicHash>
#include <QtTest>

#include <algorithm>
#include <sqlite3.h>

namespace {

// Creates a file by hand with the given user_version and statements, as an older or newer
// program would have left it.
void writeRawDatabase(const QString &path, int userVersion, const QStringList &statements)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    for (const auto &s : statements)
        QCOMPARE(sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_exec(db, QStringLiteral("PRAGMA user_version = %1").arg(userVersion).toUtf8().constData(), nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

// The technicians' table as a file from before the pin_length column holds it.
void quitarColumnaPinLength(Database &db)
{
    db.execute("CREATE TABLE tecnicos_sin_pin AS SELECT id, nombre FROM tecnicos");
    db.execute("DROP TABLE tecnicos");
    db.execute("ALTER TABLE tecnicos_sin_pin RENAME TO tecnicos");
}

// "name|type|notnull|default" of each column of `table`, in order.
QStringList columnas(const QString &table)
{
    QStringList out;
    for (const QVariantMap &r :
         SQLiteService::database().rawQuery("SELECT * FROM pragma_table_info(?) ORDER BY cid", {table}))
        out.append(QStringList{r.value("name").toString(), r.value("type").toString(), r.value("notnull").toString(),
                               r.value("dflt_value").toString()}
                       .join(QLatin1Char('|')));
    return out;
}

QByteArray leerArchivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TstSqliteService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rights of the writes are not the point here: an administrator is signed in throughout.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    void firstStartCreatesEverything()
    {
        TestWorkspace ws(false);
        LogCapture log;
        QVERIFY(!QDir(ws.filePath("databases")).exists());
        SQLiteService::initDB();
        QVERIFY(QFile::exists(ws.databaseFile()));
        QCOMPARE(log.lines().first(), QStringLiteral("🔄 Iniciando base de datos: quorvex.db"));
        QCOMPARE(log.count(QStringLiteral("🔄 Creando base de datos (versión 4)...")), 2);
        QCOMPARE(log.count(QStringLiteral("✅ Base de datos creada exitosamente")), 2);
        QCOMPARE(log.count(QStringLiteral("  🔦 Aplicando migración v3...")), 1);
        QCOMPARE(log.count(QStringLiteral("  🔦 Aplicando migración v4...")), 1);
        QVERIFY(log.contains(QStringLiteral("🔄 estado_fisico: recreando tabla para corregir NOT NULL en orden_id...")));
        QVERIFY(log.contains(QStringLiteral("✅ estado_fisico: tabla recreada correctamente")));
        QVERIFY(!log.contains(QStringLiteral("✅ ALTER: repuestos_orden.nombre_manual agregada")));
        QCOMPARE(log.lines().at(log.lines().size() - 2), QStringLiteral("✅ Base de datos inicializada correctamente"));
        QCOMPARE(log.lines().last(), QStringLiteral("✅ Columna pin_length agregada a tecnicos"));
        QCOMPARE(SQLiteService::database().userVersion(), 4);

        log.clear();
        SQLiteService::initDB();
        QCOMPARE(log.lines(), QStringList{QStringLiteral("ℹ️  Base de datos ya inicializada, omitiendo...")});
    }

    void secondStartKeepsRowsAndCreatesNothing()
    {
        TestWorkspace ws;
        SQLiteService::database().insert("clientes", {{"nombre", "Ana"}, {"apellido", "Gil"}});
        SQLiteService::database().insert("configuracion", {{"clave", "moneda"}, {"valor", "UYU"}},
                                         Database::Conflict::Replace);
        TestWorkspace::closeDatabase();

        LogCapture log;
        SQLiteService::initDB();
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("🔄 Iniciando base de datos: quorvex.db"),
                                           QStringLiteral("✅ Base de datos inicializada correctamente")}));
        QCOMPARE(contarFilas("clientes"), 1);
        QCOMPARE(contarFilas("roles"), 5);
        QCOMPARE(SQLiteService::database()
                     .rawQuery("SELECT valor FROM configuracion WHERE clave = 'moneda'")
                     .first()
                     .value("valor")
                     .toString(),
                 QStringLiteral("UYU"));
    }

    // A start on a file already at the current schema reads its version without a write
    // transaction and writes nothing, so another program holding a long write does not stop it.
    void startTakesNoWriteLockWhenTheSchemaIsCurrent()
    {
        TestWorkspace ws;
        SQLiteService::database().insert("clientes", {{"nombre", "Ana"}, {"apellido", "Gil"}});
        TestWorkspace::closeDatabase();
        auto hash = [&ws] {
            QFile f(ws.databaseFile());
            return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                               : QByteArray();
        };
        const QByteArray before = hash();

        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(ws.databaseFile().toUtf8().constData(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO clientes (nombre, apellido) VALUES ('Otro', 'X')",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        SQLiteService::initDB();
        QVERIFY(SQLiteService::isInitialized());
        QCOMPARE(contarFilas("clientes"), 1);
        QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        QCOMPARE(hash(), before);
    }

    void newerFileIsRefused()
    {
        TestWorkspace ws(false);
        writeRawDatabase(ws.databaseFile(), 7, {"CREATE TABLE futuro (id INTEGER)"});
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::initDB());
        QVERIFY(!SQLiteService::isInitialized());
        QVERIFY(log.lines().last().startsWith(QStringLiteral("❌ Error al inicializar base de datos: La base "
                                                             "de datos fue creada por una versión más reciente")));
        // The file is left as it was.
        sqlite3 *db = nullptr;
        sqlite3_open(ws.databaseFile().toUtf8().constData(), &db);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
        sqlite3_step(st);
        QCOMPARE(sqlite3_column_int(st, 0), 7);
        sqlite3_finalize(st);
        sqlite3_close(db);
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::database());
    }

    void olderFileIsUpgradedWithoutLoss()
    {
        TestWorkspace ws(false);
        writeRawDatabase(
            ws.databaseFile(), 2,
            {"CREATE TABLE clientes (id INTEGER PRIMARY KEY AUTOINCREMENT, nombre TEXT NOT NULL, apellido TEXT NOT "
             "NULL, telefono TEXT, email TEXT, direccion TEXT, notas TEXT, fecha_creacion DATETIME DEFAULT "
             "CURRENT_TIMESTAMP, ultima_modificacion DATETIME DEFAULT CURRENT_TIMESTAMP)",
             "INSERT INTO clientes (nombre, apellido) VALUES ('Ana', 'Gil')",
             "CREATE TABLE estado_fisico (id INTEGER PRIMARY KEY AUTOINCREMENT, orden_id INTEGER NOT NULL, equipo_id "
             "INTEGER, rayones INTEGER DEFAULT 0, golpes INTEGER DEFAULT 0, falta_tornillos INTEGER DEFAULT 0, "
             "vidrio_roto INTEGER DEFAULT 0, observaciones TEXT)",
             "INSERT INTO estado_fisico (orden_id, equipo_id, rayones, observaciones) VALUES (4, 9, 1, 'Golpe')",
             "CREATE TABLE configuracion (clave TEXT PRIMARY KEY, valor TEXT NOT NULL)",
             "INSERT INTO configuracion VALUES ('moneda', 'ARS')",
             "CREATE TABLE roles (id INTEGER PRIMARY KEY AUTOINCREMENT, nombre TEXT NOT NULL UNIQUE, descripcion "
             "TEXT, es_admin INTEGER NOT NULL DEFAULT 0, color TEXT NOT NULL DEFAULT '#3B82F6', created_at TEXT NOT "
             "NULL, updated_at TEXT NOT NULL)",
             "INSERT INTO roles (nombre, created_at, updated_at) VALUES ('Propio', 'x', 'x')"});
        LogCapture log;
        SQLiteService::initDB();
        QVERIFY(log.contains(QStringLiteral("🔄 Actualizando base de datos de v2 a v4...")));
        QVERIFY(log.contains(QStringLiteral("✅ Base de datos actualizada exitosamente")));
        QVERIFY(!log.contains(QStringLiteral("🔄 Creando base de datos (versión 4)...")));
        Database &db = SQLiteService::database();
        QCOMPARE(db.userVersion(), 4);
        QCOMPARE(contarFilas("clientes"), 1);
        // Missing columns added, existing rows kept.
        db.update("clientes", {{"rut_ruc", "123"}}, "nombre = ?", {"Ana"});
        const auto ef = db.rawQuery("SELECT * FROM estado_fisico").first();
        QCOMPARE(ef.value("observaciones").toString(), QStringLiteral("Golpe"));
        QCOMPARE(ef.value("rayones").toInt(), 1);
        db.insert("estado_fisico", {{"equipo_id", 1}});  // no order needed any more
        QCOMPARE(db.rawQuery("SELECT valor FROM configuracion WHERE clave = 'moneda'").first().value("valor").toString(),
                 QStringLiteral("ARS"));
        QCOMPARE(contarFilas("configuracion"), 13);
        // A table that existed is not seeded again; tables that were missing are.
        QCOMPARE(contarFilas("roles"), 1);
        QCOMPARE(contarFilas("tipos_equipo"), 4);
        QCOMPARE(contarFilas("permisos_rol"), 25);
        // The schema's indexes and those of the derived tables.
        QCOMPARE(db.rawQuery("SELECT COUNT(*) AS n FROM sqlite_master WHERE type='index' AND name LIKE 'idx_%'")
                     .first()
                     .value("n")
                     .toInt(),
                 42 + 9);
    }

    void pinLengthColumnFailureStopsTheStart_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("causa");
        // (A lost table is no such failure: the start puts missing tables back.)
        QTest::newRow("técnicos es una vista")
            << "ALTER TABLE tecnicos RENAME TO tecnicos_viejos; CREATE VIEW tecnicos AS SELECT * FROM tecnicos_viejos"
            << "view tecnicos already exists";
    }

    // The pin_length column may only be missing or present: any other failure to add it stops
    // the start with its reason instead of leaving sign-in to fail later without a trace.
    void pinLengthColumnFailureStopsTheStart()
    {
        QFETCH(QString, sentencia);
        QFETCH(QString, causa);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        quitarColumnaPinLength(db);
        for (const QString &s : sentencia.split("; "))
            db.execute(s);
        TestWorkspace::closeDatabase();

        LogCapture log;
        try {
            SQLiteService::initDB();
            QFAIL("se esperaba un error");
        } catch (const std::exception &e) {
            QVERIFY2(errorText(e).contains(causa), qPrintable(errorText(e)));
        }
        QVERIFY(!SQLiteService::isInitialized());
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::database());
        QVERIFY2(log.lines().last().startsWith(QStringLiteral("❌ Error al inicializar base de datos: ")),
                 qPrintable(log.lines().last()));
        QVERIFY2(log.lines().last().contains(causa), qPrintable(log.lines().last()));
        QVERIFY(!log.contains(QStringLiteral("✅ Columna pin_length agregada a tecnicos")));
    }

    // A file from before the column: it is added once, with its log line.
    void pinLengthColumnAddedWhenMissing()
    {
        TestWorkspace ws;
        quitarColumnaPinLength(SQLiteService::database());
        TestWorkspace::closeDatabase();
        LogCapture log;
        SQLiteService::initDB();
        QCOMPARE(log.lines().last(), QStringLiteral("✅ Columna pin_length agregada a tecnicos"));
        SQLiteService::database().update("tecnicos", {{"pin_length", 6}}, "1 = 1", {});
    }

    // A file from before the board read its columns a page at a time: the index it pages by is
    // built once, with its log line, and found on the next start.
    void boardIndexAddedWhenMissing()
    {
        TestWorkspace ws;
        SQLiteService::database().execute("DROP INDEX idx_ordenes_estado_fecha");
        TestWorkspace::closeDatabase();
        LogCapture log;
        SQLiteService::initDB();
        QCOMPARE(log.lines().last(), QStringLiteral("✅ Índice idx_ordenes_estado_fecha creado"));
        QCOMPARE(SQLiteService::database()
                     .rawQuery("SELECT name FROM sqlite_master WHERE name = 'idx_ordenes_estado_fecha'")
                     .size(),
                 1);
        TestWorkspace::closeDatabase();
        log.clear();
        SQLiteService::initDB();
        QVERIFY(!log.contains(QStringLiteral("✅ Índice idx_ordenes_estado_fecha creado")));
    }

    // A file of the previous build, without the index the brand list is read by, gets it on its next
    // start, with the planner's statistics of it where the file has them; the next start finds it.
    void brandIndexAddedWhenMissing_data()
    {
        QTest::addColumn<bool>("conEstadisticas");
        QTest::newRow("sin estadísticas") << false;
        QTest::newRow("con estadísticas") << true;
    }

    void brandIndexAddedWhenMissing()
    {
        QFETCH(bool, conEstadisticas);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        const qint64 ana = db.insert("clientes", {{"nombre", "Ana"}, {"apellido", "Gil"}});
        for (const char *marca : {"HP", "Acer", "HP"})
            db.insert("equipos", {{"cliente_id", ana},
                                  {"tipo", "Laptop"},
                                  {"marca", marca},
                                  {"created_at", "2024-01-01T08:00:00.000"},
                                  {"updated_at", "2024-01-01T08:00:00.000"}});
        db.execute("DROP INDEX IF EXISTS idx_equipos_marca");
        if (conEstadisticas)
            db.execute("ANALYZE");
        TestWorkspace::closeDatabase();
        LogCapture log;
        SQLiteService::initDB();
        QCOMPARE(SQLiteService::database().userVersion(), 4);
        // The index alone is made: the search index and the day counts are not made again.
        QVERIFY(std::none_of(log.lines().cbegin(), log.lines().cend(), [](const QString &l) {
            return l.contains(QStringLiteral("Índice de búsqueda armado"));
        }));
        QCOMPARE(SQLiteService::database()
                     .rawQuery("SELECT sql FROM sqlite_master WHERE name = 'idx_equipos_marca'")
                     .value(0)
                     .value("sql")
                     .toString(),
                 QStringLiteral("CREATE INDEX idx_equipos_marca ON equipos(marca)"));
        if (conEstadisticas)
            QCOMPARE(SQLiteService::database()
                         .rawQuery("SELECT stat FROM sqlite_stat1 WHERE idx = 'idx_equipos_marca'")
                         .value(0)
                         .value("stat")
                         .toString(),
                     QStringLiteral("3 2"));
        else
            QVERIFY(SQLiteService::database().rawQuery("SELECT name FROM sqlite_master WHERE name = 'sqlite_stat1'").isEmpty());
        TestWorkspace::closeDatabase();
        log.clear();
        SQLiteService::initDB();
        QCOMPARE(log.lines(), (QStringList{QStringLiteral("🔄 Iniciando base de datos: quorvex.db"),
                                           QStringLiteral("✅ Base de datos inicializada correctamente")}));
    }

    // Physical conditions written by earlier intakes without their order are linked at start where
    // their device has exactly one order; the others stay as they were.
    void physicalConditionsLinkedToTheirOnlyOrder()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        const auto equipo = [&db] {
            return db.insert("equipos", {{"cliente_id", 1}, {"tipo", "Celular"}, {"created_at", "2024-01-01T10:00:00.000"},
                                         {"updated_at", "2024-01-01T10:00:00.000"}});
        };
        const qint64 unaOrden = equipo(), dosOrdenes = equipo(), sinOrden = equipo();
        const auto nuevaOrden = [&db](qint64 equipoId) {
            return db.insert("ordenes", {{"equipo_id", equipoId}, {"cliente_id", 1},
                                         {"fecha_ingreso", "2024-01-01T10:00:00.000"},
                                         {"created_at", "2024-01-01T10:00:00.000"},
                                         {"updated_at", "2024-01-01T10:00:00.000"}});
        };
        const qint64 orden = nuevaOrden(unaOrden);
        nuevaOrden(dosOrdenes);
        nuevaOrden(dosOrdenes);
        const auto estado = [&db](qint64 equipoId, const QVariant &ordenId) {
            return db.insert("estado_fisico", {{"equipo_id", equipoId},
                                               {"orden_id", ordenId},
                                               {"descripcion_estado", "Marco doblado en esquina superior"},
                                               {"accesorios_entregados", "Funda transparente"}});
        };
        const qint64 aVincular = estado(unaOrden, QVariant());
        const qint64 ambiguo = estado(dosOrdenes, QVariant());
        const qint64 huerfano = estado(sinOrden, QVariant());
        const qint64 yaVinculado = estado(unaOrden, 77);
        TestWorkspace::closeDatabase();

        LogCapture log;
        SQLiteService::initDB();
        QVERIFY(log.contains(QStringLiteral("✅ estado_fisico: 1 registro(s) vinculados a su orden")));
        const auto ordenDe = [](qint64 id) {
            return SQLiteService::database().rawQuery("SELECT orden_id FROM estado_fisico WHERE id = ?", {id})
                .first()
                .value("orden_id");
        };
        QCOMPARE(ordenDe(aVincular).toLongLong(), orden);
        QVERIFY(ordenDe(ambiguo).isNull());
        QVERIFY(ordenDe(huerfano).isNull());
        QCOMPARE(ordenDe(yaVinculado).toLongLong(), 77);
        // Found from its order, as the order pages look it up.
        QCOMPARE(SQLiteService::database()
                     .rawQuery("SELECT accesorios_entregados FROM estado_fisico WHERE orden_id = ?", {orden})
                     .first()
                     .value("accesorios_entregados")
                     .toString(),
                 QStringLiteral("Funda transparente"));

        // Nothing left to link: the next start writes nothing and says nothing about it.
        TestWorkspace::closeDatabase();
        log.clear();
        SQLiteService::initDB();
        QVERIFY(log.lines().filter(QStringLiteral("vinculados")).isEmpty());
    }

    // A file that says it has this version but lacks some of the schema (written by hand or by
    // another program) is brought up when it can be, and refused when it cannot, instead of
    // opening and failing on every list later.
    void currentVersionWithMissingSchema()
    {
        TestWorkspace ws;
        SQLiteService::database().insert("clientes", {{"nombre", "Ana"}, {"apellido", "Gil"}});
        SQLiteService::database().execute("ALTER TABLE clientes DROP COLUMN razon_social");
        SQLiteService::database().execute("DROP TABLE notas_dashboard");
        TestWorkspace::closeDatabase();

        SQLiteService::initDB();
        Database &db = SQLiteService::database();
        QCOMPARE(db.userVersion(), 4);
        QCOMPARE(contarFilas("clientes"), 1);
        db.update("clientes", {{"razon_social", "Gil S.A."}}, "nombre = ?", {"Ana"});
        QCOMPARE(contarFilas("notas_dashboard"), 0);
    }

    void currentVersionWithForeignColumnsIsRefused()
    {
        TestWorkspace ws(false);
        writeRawDatabase(
            ws.databaseFile(), 3,
            {"CREATE TABLE clientes (codigo TEXT, razon TEXT)", "INSERT INTO clientes VALUES ('C1', 'x')"});
        const QByteArray before = [&] {
            QFile f(ws.databaseFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::initDB());
        QVERIFY(!SQLiteService::isInitialized());
        QCOMPARE(log.lines().last(),
                 QStringLiteral("❌ Error al inicializar base de datos: No se puede actualizar la base de "
                                "datos: falta la columna id en la tabla clientes y no se puede agregar."));
        // Nothing of the attempt stays in the file.
        QFile f(ws.databaseFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A file from before the attempt-limit columns gets them at its next start, after pin_length,
    // so that it ends with exactly the columns of a new file, in the same order.
    void attemptColumnsMatchANewFile()
    {
        QStringList nuevo;
        {
            TestWorkspace ws;
            nuevo = columnas("tecnicos");
        }
        QVERIFY(nuevo.contains("pin_fallos|INTEGER|1|0"));
        QVERIFY(nuevo.contains("pin_espera_hasta|TEXT|0|"));
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        db.execute("ALTER TABLE tecnicos DROP COLUMN pin_espera_hasta");
        db.execute("ALTER TABLE tecnicos DROP COLUMN pin_fallos");
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QCOMPARE(columnas("tecnicos"), nuevo);

        // The same for a file from before pin_length too.
        quitarColumnaPinLength(SQLiteService::database());
        TestWorkspace::closeDatabase();
        SQLiteService::initDB();
        QCOMPARE(columnas("tecnicos").mid(columnas("tecnicos").size() - 3), nuevo.mid(nuevo.size() - 3));
    }

    // A file SQLite can only read (here its header says so, as a file without write permission
    // does for a user who is not the administrator) opens, is said once at start, and shows its
    // data; every save then reads as the read-only sentence.
    void readOnlyFileIsSaidAtStart()
    {
        TestWorkspace ws;
        SQLiteService::database().insert("clientes", {{"nombre", "Ana"}, {"apellido", "Gil"}});
        QVERIFY(!SQLiteService::soloLectura());
        TestWorkspace::closeDatabase();
        {
            QFile f(ws.databaseFile());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(18));
            QCOMPARE(f.write(QByteArray(1, char(3))), 1);
        }
        const QByteArray antes = leerArchivo(ws.databaseFile());

        LogCapture log;
        SQLiteService::initDB();
        QVERIFY(SQLiteService::soloLectura());
        QCOMPARE(log.count(QStringLiteral("⚠️ El archivo de la base de datos es de solo lectura; revisá los permisos del "
                                          "archivo. Podés consultar los datos, pero no se va a guardar ningún cambio.")),
                 1);
        QCOMPARE(contarFilas("clientes"), 1);
        try {
            SQLiteService::insertCliente({{"nombre", "Luis"}, {"apellido", "Paz"}});
            QFAIL("a read-only file was written");
        } catch (const std::exception &e) {
            QCOMPARE(userErrorText(e), QStringLiteral("El archivo de la base de datos es de solo lectura; "
                                                      "revisá los permisos del archivo."));
        }
        TestWorkspace::closeDatabase();
        QCOMPARE(leerArchivo(ws.databaseFile()), antes);
    }

    void notInitialisedError()
    {
        TestWorkspace ws(false);
        try {
            SQLiteService::database();
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.text(), QStringLiteral("Database not initialized. Call initDB() first."));
        }
    }

    void factoryResetWithFile()
    {
        TestWorkspace ws;
        SQLiteService::database().insert("clientes", {{"nombre", "Ana"}, {"apellido", "Gil"}});
        LogCapture log;
        SQLiteService::factoryReset();
        QVERIFY(!QFile::exists(ws.databaseFile()));
        QCOMPARE(log.lines(),
                 (QStringList{QStringLiteral("🗑️  Archivo de base eliminado: ") + QFileInfo(ws.databaseFile()).absoluteFilePath(),
                              QStringLiteral("✅ Factory reset completado. Sistema en estado de fábrica.")}));
        QVERIFY(!SQLiteService::isInitialized());
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::database());
        // The next open creates a fresh, empty database.
        SQLiteService::initDB();
        QCOMPARE(contarFilas("clientes"), 0);
        QCOMPARE(contarFilas("roles"), 5);
    }

    void factoryResetWithoutFile()
    {
        TestWorkspace ws(false);
        LogCapture log;
        SQLiteService::factoryReset();
        QCOMPARE(log.lines().first(),
                 QStringLiteral("ℹ️  Archivo no encontrado: ") + QDir(ws.path()).absoluteFilePath("databases/quorvex.db"));
        QCOMPARE(log.lines().last(), QStringLiteral("✅ Factory reset completado. Sistema en estado de fábrica."));
    }

    void unreadableFileFailsToOpen()
    {
        TestWorkspace ws(false);
        QDir().mkpath(ws.filePath("databases"));
        QFile f(ws.databaseFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        LogCapture log;
        QVERIFY_THROWS_EXCEPTION(std::exception, SQLiteService::initDB());
        QVERIFY(log.lines().last().startsWith(QStringLiteral("❌ Error al inicializar base de datos: ")));
        QVERIFY(!SQLiteService::isInitialized());
    }
};

QTEST_GUILESS_MAIN(TstSqliteService)
#include "tst_sqlite_service.moc"
