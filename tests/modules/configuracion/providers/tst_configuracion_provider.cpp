// The settings holder: what it caches, when it reads and notifies, what it writes, and that it
// never writes over workshop keys it could not read.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "support/error_prueba.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Shared access to the one AuthService instance. The sign-in made through it outlives a single
// test, which is why cleanup() has to undo it.
AuthService &auth()
{
    return AuthService::instance();
}

// Direct line to the tables, around the provider. Tests use it to change rows without the
// provider's cache noticing, and to check what was really written.
Database &db()
{
    return SQLiteService::database();
}

// A signed-in administrator (stored with the old digest: one key derivation at sign-in).
void entrarComoAdmin()
{
    QVERIFY(SesionPrueba::entrarComoAdmin());
}

// Stores an active technician, gives it one permission row per entry of filas and signs it in. The
// rows go in before the login, so they exist whenever the session looks for them. Each list of
// flags is read by position as ver, crear, editar, eliminar and must hold four values. Returns the
// id of the new technician.
qint64 entrarComoTecnico(const QList<QPair<QString, QList<bool>>> &filas)
{
    const qint64 id = SQLiteService::insertTecnico(
        Tecnico{.nombre = "Ana", .pinHash = AuthService::hashPin("2222"), .rol = "tecnico", .activo = true}.toMap());
    for (const auto &[modulo, d] : filas)
        SesionPrueba::permiso(id, modulo, {.ver = d[0], .crear = d[1], .editar = d[2], .eliminar = d[3]});
    // The function returns a value, so QVERIFY, which expands to a plain return, cannot be used
    // here. A failed sign-in ends the whole run instead.
    if (!auth().login("Ana", "2222"))
        qFatal("sign-in failed");
    return id;
}

// Reads one stored value and keeps two cases apart: a key without a row gives "<sin fila>", a row
// with an empty value gives an empty string. The tests on partial and full saves depend on that
// difference.
QString valor(const QString &clave)
{
    const RowList r = db().rawQuery("SELECT valor FROM configuracion WHERE clave = ?", {clave});
    return r.isEmpty() ? QStringLiteral("<sin fila>") : r.first().value("valor").toString();
}

// Snapshot of the whole settings table. The ordering by key lets two snapshots be compared
// directly, whatever order the rows were written in.
RowList claves()
{
    return db().rawQuery("SELECT clave, valor FROM configuracion ORDER BY clave");
}

// Works for any record with a nombre member, here both catalogue entries and custom states. The
// list order is kept, so a comparison of names also checks the sorting.
template <typename T> QStringList nombres(const QList<T> &lista)
{
    QStringList out;
    for (const T &x : lista)
        out << x.nombre;
    return out;
}

// Adds a type behind the provider's back: no cache update and no notification. Pass activo as 0
// for a row that the reads should leave out.
void insertarTipo(const QString &nombre, int orden, int activo = 1)
{
    db().insert("tipos_equipo", {{"nombre", nombre},
                                 {"activo", activo},
                                 {"orden", orden},
                                 {"created_at", IsoDate::now()},
                                 {"updated_at", IsoDate::now()}});
}

// Adds an active custom state the same way. The colour is fixed because no test that uses this
// helper looks at it.
void insertarEstado(const QString &clave, const QString &nombre, int orden)
{
    db().insert("estados_orden_custom", {{"clave", clave},
                                         {"nombre", nombre},
                                         {"color", "#FF0000"},
                                         {"orden", orden},
                                         {"activo", 1},
                                         {"created_at", IsoDate::now()},
                                         {"updated_at", IsoDate::now()}});
}

// Stores a permission row without naming any of the four rights, so they take the column defaults.
// savePermissions() counts on puede_ver starting as 1 through this.
void permisoDirecto(qint64 tecnicoId, const QString &modulo)
{
    db().insert("permisos", {{"tecnico_id", tecnicoId},
                             {"modulo", modulo},
                             {"created_at", IsoDate::now()},
                             {"updated_at", IsoDate::now()}});
}

// Error text expected from any database access after TestWorkspace::closeDatabase(). It is
// compared in full, so a change of wording in the database layer breaks these tests.
const QString kSinBd = QStringLiteral("Database not initialized. Call initDB() first.");

} // namespace

// Each test builds its own workspace and then its own provider, so rows and caches do not pass
// from one test to the next. The workspace is declared first and therefore destroyed after the
// provider that uses it.
class TstConfiguracionProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test and every data row, failed ones included. Without it the
    // technician of one row would still be signed in for the next, and the "sin sesión" row would
    // find a session.
    void cleanup() { auth().logout(); }

    // Building the provider reads nothing. A fresh workspace already holds equipment types and
    // payment methods, yet the lists stay empty until something asks for them.
    void startsEmpty()
    {
        TestWorkspace ws;
        ConfiguracionProvider c;
        QVERIFY(c.tipos().isEmpty() && c.metodosPago().isEmpty() && c.estadosCustom().isEmpty());
        QVERIFY(!c.tallerConfig());
        QVERIFY(!c.permisosEnCache(1));
        QVERIFY(!c.isLoaded());
    }

    // One load fills the four caches: types, payment methods, custom states and permissions by
    // technician. It fetches the workshop record as well, because none is held yet.
    void loadAllReadsActiveCataloguesInOrder()
    {
        TestWorkspace ws;
        insertarTipo("Zeta", 2);
        // With orden 0 this row would head the list if inactive rows were read, so its absence
        // cannot be missed.
        insertarTipo("Apagado", 0, 0);
        // Inserted with orden 2 before the one with orden 1. The expected "Espera", "Revisión"
        // therefore comes from the sorting, not from the order of insertion.
        insertarEstado("revision", "Revisión", 2);
        insertarEstado("espera", "Espera", 1);
        // Three rows for two technicians: the load has to group them by id, two under 7 and one
        // under 9.
        permisoDirecto(7, "ordenes");
        permisoDirecto(7, "clientes");
        permisoDirecto(9, "reportes");
        ConfiguracionProvider c;
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        LogCapture log;
        c.loadAllConfig();
        QVERIFY(c.isLoaded());
        // "orden ASC, nombre ASC"; the inactive row left out.
        QCOMPARE(nombres(c.tipos()), (QStringList{"Computadora", "Celular", "Zeta", "Tablet", "Otros"}));
        QCOMPARE(nombres(c.metodosPago()), (QStringList{"Efectivo", "Tarjeta", "Transferencia"}));
        QCOMPARE(nombres(c.estadosCustom()), (QStringList{"Espera", "Revisión"}));
        QCOMPARE(c.permisosEnCache(7)->size(), 2);
        QCOMPARE(c.permisosEnCache(9)->first().modulo, QStringLiteral("reportes"));
        QVERIFY(!c.permisosEnCache(8)); // no rows, no key
        QVERIFY(c.tallerConfig());
        QVERIFY(log.contains(QStringLiteral("✅ ConfiguracionProvider: Todas las configs cargadas")));
        QVERIFY(log.contains(QStringLiteral("✅ Configuración del taller cargada")));
        // Only a lower bound: how many notifications a full load sends is left open.
        QVERIFY(cambios.count() >= 1);

        // The accessors hand out copies.
        QList<ElementoCatalogo> copia = c.tipos();
        copia.clear();
        QCOMPARE(c.tipos().size(), 5);
    }

    // loadAllConfig() reads the workshop record only when none is held. A newer value in the table
    // stays unseen until a forced read.
    void loadAllKeepsAHeldWorkshopRecord()
    {
        TestWorkspace ws;
        SQLiteService::setMultipleConfigs({{"taller.nombre_comercial", "Uno"}});
        ConfiguracionProvider c;
        // This read puts "Uno" in memory, so the later load finds a record already held.
        QCOMPARE(c.getTallerConfig().nombreComercial, std::optional<QString>("Uno"));
        SQLiteService::setMultipleConfigs({{"taller.nombre_comercial", "Dos"}});
        LogCapture log;
        c.loadAllConfig();
        QCOMPARE(c.tallerConfig()->nombreComercial, std::optional<QString>("Uno"));
        // The missing log line shows that the read was skipped, not merely that its result was
        // thrown away.
        QVERIFY(!log.contains(QStringLiteral("✅ Configuración del taller cargada")));
    }

    // Two tables are made unreadable after a good load. The error that comes out is the one for
    // metodos_pago, although permisos would fail too, and it is both logged and thrown.
    void loadAllFailureReportsTheFirstErrorAndKeepsWhatLoaded()
    {
        TestWorkspace ws;
        ConfiguracionProvider c;
        c.loadAllConfig();
        QVERIFY(c.isLoaded());
        // Added after the first load, so finding it in the cache later proves that the second run
        // did replace the types before failing.
        insertarTipo("Nuevo", 5);
        // Renaming a table makes its reads fail while its rows stay intact, a simple way to cause
        // a real database error.
        db().execute("ALTER TABLE metodos_pago RENAME TO metodos_x");
        db().execute("ALTER TABLE permisos RENAME TO permisos_x");
        LogCapture log;
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        // Declared outside the try block so that the caught text can be compared with the log
        // afterwards.
        DatabaseException capturada("");
        try {
            c.loadAllConfig();
            QFAIL("no error");
        } catch (const DatabaseException &e) {
            capturada = e;
        }
        QVERIFY(capturada.text().contains("metodos_pago"));
        // Comparing with a list of one entry checks the text and also that a single error line was
        // written for the two broken tables.
        QCOMPARE(log.lines().filter(QStringLiteral("❌ Error cargando configuración: ")),
                 QStringList{QStringLiteral("❌ Error cargando configuración: ") + capturada.text()});
        // A failed reload takes back the loaded state that the first run had set, so the getters
        // go to the database again instead of trusting a half-renewed cache.
        QVERIFY(!c.isLoaded());
        QCOMPARE(cambios.count(), 0);
        // The types loaded in the same run kept their new contents.
        QVERIFY(nombres(c.tipos()).contains("Nuevo"));
        // The three methods of the first load are still there: a failed read leaves the old list
        // in place rather than emptying it.
        QCOMPARE(c.metodosPago().size(), 3);
    }

    // The first call reads and holds the record, later calls answer from memory, and passing true
    // reads again. The notification and the log line come with each real read, so their counts
    // show how many reads took place.
    void workshopRecordIsReadOnceUntilForced()
    {
        TestWorkspace ws;
        ConfiguracionProvider c;
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        LogCapture log;
        // No workshop key has a row: every value unset, still notified and logged.
        const TallerConfig vacio = c.getTallerConfig();
        QVERIFY(!vacio.nombreComercial && !vacio.paisCodigo && !vacio.tasaImpuesto && !vacio.configuredAt);
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(log.count(QStringLiteral("✅ Configuración del taller cargada")), 1);

        SQLiteService::setMultipleConfigs({{"taller.nombre_comercial", "Taller Sur"}});
        // A record with every value unset still counts as held. The new row is in the table, but
        // this call does not look there.
        QVERIFY(!c.getTallerConfig().nombreComercial); // served from memory
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(c.getTallerConfig(true).nombreComercial, std::optional<QString>("Taller Sur"));
        QCOMPARE(c.tallerConfig()->nombreComercial, std::optional<QString>("Taller Sur"));
        QCOMPARE(cambios.count(), 2);
        QCOMPARE(log.count(QStringLiteral("✅ Configuración del taller cargada")), 2);
    }

    // Follows the danger of an unreadable table. A failed read gives back an empty record without
    // throwing, and a form filled from it would blank every key when saved. The provider holds
    // nothing after such a read and refuses to save until a read succeeds.
    void aFailedReadIsNeverHeldNorSavedOver()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        SQLiteService::setMultipleConfigs({{"taller.nombre_comercial", "Taller Sur"},
                                           {"taller.notas_politicas", "Pago al retirar"},
                                           {"taller.rut", "2100"}});
        ConfiguracionProvider c;
        // From here until the rename is undone every read of the settings fails, while the three
        // values above survive in the renamed table.
        db().execute("ALTER TABLE configuracion RENAME TO configuracion_x");
        LogCapture log;
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        const TallerConfig leido = c.getTallerConfig();
        QVERIFY(!leido.nombreComercial && !leido.notasPoliticas);
        // The empty answer goes to the caller but is not kept. Were it held, later calls would
        // serve it as if it had been read.
        QVERIFY(!c.tallerConfig());
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error cargando configuración del taller: ")));
        db().execute("ALTER TABLE configuracion_x RENAME TO configuracion");
        // Taken once the table is readable again, so the refusal below can only come from the
        // earlier failed read and not from the state of the table.
        const RowList antes = claves();

        // The settings form was filled from that empty answer; saving it must not blank the keys.
        TallerConfig formulario = leido;
        // Only the name is filled in. A save writes every workshop key, so letting this one
        // through would replace "Pago al retirar" and "2100" with empty values.
        formulario.nombreComercial = QStringLiteral("Nuevo nombre");
        log.clear();
        const QString error = textoError([&] { c.saveTallerConfig(formulario); });
        QCOMPARE(error,
                 QStringLiteral("La configuración del taller no se pudo leer. Recargala antes de guardar."));
        QVERIFY(log.contains(QStringLiteral("❌ Error guardando configuración del taller: ") + error));
        QCOMPARE(claves(), antes);

        // A record held from a good read is dropped when a forced read fails.
        QCOMPARE(c.getTallerConfig().nombreComercial, std::optional<QString>("Taller Sur"));
        cambios.clear();
        db().execute("ALTER TABLE configuracion RENAME TO configuracion_x");
        c.getTallerConfig(true);
        QVERIFY(!c.tallerConfig());
        // Dropping a held record is a change and is notified. The failed read at the start had
        // nothing to drop and stayed silent.
        QCOMPARE(cambios.count(), 1);
        QVERIFY(!c.getTallerConfig().nombreComercial); // tries again, still failing
        db().execute("ALTER TABLE configuracion_x RENAME TO configuracion");
        // The good read in between does not help: the latest reads failed and no record is held,
        // so the save is refused once more.
        QVERIFY_THROWS_EXCEPTION(AppError, c.saveTallerConfig(formulario));
        QCOMPARE(claves(), antes);

        // After a good read the save goes through, keeping the keys the form did not touch.
        TallerConfig actual = c.getTallerConfig();
        // Starting from the record just read is what keeps the notes and the rut: they travel
        // through the save with their stored values.
        actual.nombreComercial = QStringLiteral("Nuevo nombre");
        c.saveTallerConfig(actual);
        QCOMPARE(valor("taller.nombre_comercial"), QStringLiteral("Nuevo nombre"));
        QCOMPARE(valor("taller.notas_politicas"), QStringLiteral("Pago al retirar"));
        QCOMPARE(valor("taller.rut"), QStringLiteral("2100"));
    }

    // Types and payment methods are served from memory only after a full load; custom states are
    // read on every call. The notification count tells the two cases apart.
    void cataloguesBeforeAndAfterLoading()
    {
        TestWorkspace ws;
        ConfiguracionProvider c;
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        // Not loaded: every call reads and notifies.
        QCOMPARE(c.getTiposEquipo().size(), 4);
        insertarTipo("Consola", 4);
        QCOMPARE(c.getTiposEquipo().size(), 5);
        QCOMPARE(c.getMetodosPago().size(), 3);
        // Two calls for types and one for payment methods, each a real read.
        QCOMPARE(cambios.count(), 3);
        // Reading single catalogues does not add up to a full load, so the getters keep reading.
        QVERIFY(!c.isLoaded());

        c.loadAllConfig();
        cambios.clear();
        // Loaded: types and methods from memory, no notification; custom states always read.
        insertarTipo("Dron", 5);
        // Changes the table only. A fresh read would now give two methods and six types, so the 3
        // and 5 below must come from memory.
        db().execute("UPDATE metodos_pago SET activo = 0 WHERE nombre = 'Tarjeta'");
        insertarEstado("espera", "Espera", 1);
        QCOMPARE(c.getTiposEquipo().size(), 5);
        QCOMPARE(c.getMetodosPago().size(), 3);
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(nombres(c.getEstadosCustom()), QStringList{"Espera"});
        QCOMPARE(cambios.count(), 1);

        // Failures reach the caller unchanged, without a log line.
        TestWorkspace::closeDatabase();
        LogCapture log;
        // Custom states need the database even after a load, so the closed connection shows
        // through here, while the types below are still answered.
        QCOMPARE(textoError([&] { c.getEstadosCustom(); }), kSinBd);
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(c.getTiposEquipo().size(), 5); // loaded: no database needed
    }

    // Permissions are cached per technician, and an empty list under an id differs from no entry
    // at all. The first means the technician was read and has no rows; the second means nothing is
    // held for that id.
    void permissionsOfOneTechnician()
    {
        TestWorkspace ws;
        ConfiguracionProvider c;
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        // No rows: an empty list, stored under the id.
        QVERIFY(c.getPermisosTecnico(5).isEmpty());
        // Checks for a stored empty list, not for a missing one: the optional must hold a value.
        QCOMPARE(c.permisosEnCache(5), std::optional<QList<Permiso>>(QList<Permiso>{}));
        QCOMPARE(cambios.count(), 1);
        // Not loaded: read again every time.
        permisoDirecto(5, "ordenes");
        QCOMPARE(c.getPermisosTecnico(5).size(), 1);
        QCOMPARE(cambios.count(), 2);

        c.loadAllConfig();
        cambios.clear();
        // A full load builds its entries from the rows found, and technician 6 has none yet.
        QVERIFY(!c.permisosEnCache(6));
        // With no entry for 6 this call still reads, even after a load, then stores the empty list
        // and notifies. That is the single notification counted below.
        QVERIFY(c.getPermisosTecnico(6).isEmpty());
        permisoDirecto(6, "clientes");
        // Loaded and cached: answered from memory without reading or notifying.
        QVERIFY(c.getPermisosTecnico(6).isEmpty());
        QCOMPARE(cambios.count(), 1);
        // Forced, or after the next load, the row shows.
        QCOMPARE(c.getPermisosTecnico(6, true).size(), 1);
        db().execute("DELETE FROM permisos WHERE tecnico_id = 6");
        c.loadAllConfig();
        // The load replaces the whole map instead of adding to it, so the list held for 6 goes
        // away with its last row.
        QVERIFY(!c.permisosEnCache(6));
        // A permission accessor never reads or notifies.
        cambios.clear();
        QVERIFY(!c.permisosEnCache(6));
        QCOMPARE(cambios.count(), 0);
    }

    // Creating writes the row, returns the record with its new id and times, and puts it in the
    // cache with one notification per entry. Nothing is reloaded in between by the test, so the
    // caches seen here are those kept up by the create calls.
    void createCatalogueEntries()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        ConfiguracionProvider c;
        c.loadAllConfig();
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        LogCapture log;
        const QDateTime antes = QDateTime::currentDateTime();

        // The id 777 is there to be ignored: the table gives the real one, and a caller has to use
        // the returned record.
        const ElementoCatalogo tipo = c.createTipoEquipo(ElementoCatalogo{
            .id = 777, .nombre = "Consola", .descripcion = "Videojuegos", .icono = "gamepad-2", .orden = 2});
        QVERIFY(tipo.id && *tipo.id != 777);
        // The margin of one millisecond accepts a stamp slightly older than the time taken before
        // the call.
        QVERIFY(tipo.createdAt >= antes.addMSecs(-1));
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ Tipo de equipo creado: Consola")));
        // Re-sorted by orden alone: after Celular (2 or earlier), before Tablet (3).
        const QStringList orden = nombres(c.tipos());
        QVERIFY(orden.indexOf("Consola") > orden.indexOf("Computadora"));
        QVERIFY(orden.indexOf("Consola") < orden.indexOf("Tablet"));
        const QVariantMap fila = db().rawQuery("SELECT * FROM tipos_equipo WHERE id = ?", {*tipo.id}).first();
        QCOMPARE(fila.value("activo").toLongLong(), 1);
        QCOMPARE(fila.value("icono").toString(), QStringLiteral("gamepad-2"));
        QCOMPARE(fila.value("created_at").toString(), IsoDate::format(tipo.createdAt));
        // A new row carries the same time in both stamps.
        QCOMPARE(fila.value("updated_at"), fila.value("created_at"));

        const ElementoCatalogo metodo =
            c.createMetodoPago(ElementoCatalogo{.nombre = "Cripto", .requiereReferencia = true, .orden = 0});
        // With orden 0 it moves ahead of the stored methods, so the new entry is sorted in and not
        // just appended.
        QCOMPARE(c.metodosPago().first().nombre, QStringLiteral("Cripto"));
        QCOMPARE(db().rawQuery("SELECT requiere_referencia FROM metodos_pago WHERE id = ?", {*metodo.id})
                     .first()
                     .value("requiere_referencia")
                     .toLongLong(),
                 1);
        QVERIFY(log.contains(QStringLiteral("✅ Método de pago creado: Cripto")));

        const EstadoOrdenConfig estado =
            c.createEstadoCustom(EstadoOrdenConfig{.clave = "espera_repuesto", .nombre = "Espera", .color = "#F59E0B"});
        // Compares whole records: the cached state must match the returned one in every compared
        // member, the id included.
        QCOMPARE(c.estadosCustom(), QList<EstadoOrdenConfig>{estado});
        QVERIFY(log.contains(QStringLiteral("✅ Estado custom creado: Espera")));
        QCOMPARE(cambios.count(), 3);

        // A key already stored fails on the table's uniqueness; the cache stays as it was.
        log.clear();
        // Written out as a try block because the exception itself is examined: its kind, and its
        // text against the log line.
        try {
            c.createEstadoCustom(EstadoOrdenConfig{.clave = "espera_repuesto", .nombre = "Otra", .color = "#000000"});
            QFAIL("no error");
        } catch (const DatabaseException &e) {
            QVERIFY(e.isUniqueConstraintError());
            QVERIFY(log.contains(QStringLiteral("❌ Error creando estado custom: ") + e.text()));
        }
        QCOMPARE(c.estadosCustom().size(), 1);
        // Still the three notifications of the successful creations; the failed one added none.
        QCOMPARE(cambios.count(), 3);
    }

    // An update rewrites the editable columns, sorts the cached list again and notifies only when
    // the entry is in that list.
    void updateCatalogueEntries()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        ConfiguracionProvider c;
        c.loadAllConfig();
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        LogCapture log;

        // The last type by order is "Otros". Giving it orden 0 below sends it from the end of the
        // list to the front, which shows the new sorting.
        ElementoCatalogo otros = c.tipos().last();
        const QVariantMap antes = db().rawQuery("SELECT * FROM tipos_equipo WHERE id = ?", {*otros.id}).first();
        otros.nombre = QStringLiteral("Varios");
        otros.orden = 0;
        otros.activo = false; // never written by an update
        c.updateTipoEquipo(otros);
        QCOMPARE(c.tipos().first().nombre, QStringLiteral("Varios"));
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ Tipo de equipo actualizado: Varios")));
        const QVariantMap despues = db().rawQuery("SELECT * FROM tipos_equipo WHERE id = ?", {*otros.id}).first();
        QCOMPARE(despues.value("nombre").toString(), QStringLiteral("Varios"));
        QCOMPARE(despues.value("orden").toLongLong(), 0);
        QCOMPARE(despues.value("activo").toLongLong(), 1);
        QCOMPARE(despues.value("created_at"), antes.value("created_at"));

        // An entry that is not cached (inactive): written and logged, nobody notified.
        insertarTipo("Oculto", 1, 0);
        // The id has to come from the table, since the provider's list leaves inactive types out.
        const qint64 oculto =
            db().rawQuery("SELECT id FROM tipos_equipo WHERE nombre = 'Oculto'").first().value("id").toLongLong();
        c.updateTipoEquipo(ElementoCatalogo{.id = oculto, .nombre = "Oculto 2", .orden = 1});
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ Tipo de equipo actualizado: Oculto 2")));
        QCOMPARE(
            db().rawQuery("SELECT nombre FROM tipos_equipo WHERE id = ?", {oculto}).first().value("nombre").toString(),
            QStringLiteral("Oculto 2"));

        TestWorkspace::closeDatabase();
        log.clear();
        // The entry passed in comes from the cache, which works without a database, so the error
        // belongs to the update and not to the preparation of the call.
        QCOMPARE(textoError([&] { c.updateMetodoPago(c.metodosPago().first()); }), kSinBd);
        QVERIFY(log.contains(QStringLiteral("❌ Error actualizando método de pago: ") + kSinBd));
    }

    // Deleting sets activo to 0 and takes the entry out of the cached list. The row stays in the
    // table.
    void deleteIsSoft()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        ConfiguracionProvider c;
        c.loadAllConfig();
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        LogCapture log;
        // Position 1 is "Tarjeta" in the order Efectivo, Tarjeta, Transferencia.
        const qint64 tarjeta = *c.metodosPago().at(1).id;
        c.deleteMetodoPago(tarjeta);
        QCOMPARE(nombres(c.metodosPago()), (QStringList{"Efectivo", "Transferencia"}));
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ Método de pago eliminado (soft delete): ID %1").arg(tarjeta)));
        const RowList fila = db().rawQuery("SELECT activo FROM metodos_pago WHERE id = ?", {tarjeta});
        QCOMPARE(fila.size(), 1);
        QCOMPARE(fila.first().value("activo").toLongLong(), 0);
        // Loading again gives the same two names, so the list in memory and the table agree on the
        // deletion.
        c.loadAllConfig();
        QCOMPARE(nombres(c.metodosPago()), (QStringList{"Efectivo", "Transferencia"}));

        // Nothing cached under the id: still notified.
        cambios.clear();
        // No type has this id. An update that touches no row is not taken as an error, and the log
        // line is the same as for a real deletion.
        c.deleteTipoEquipo(9999);
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ Tipo de equipo eliminado (soft delete): ID 9999")));
    }

    // Saving permissions updates the modules that already have a row and inserts the others, all
    // in one unit. Resetting removes the technician's rows and its cache entry.
    void savePermissions()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        ConfiguracionProvider c;
        permisoDirecto(5, "reportes"); // puede_ver 1 by the column default
        // An old creation time tells the two ways of saving apart: an updated row keeps it, a row
        // deleted and inserted again would get a new one.
        db().execute("UPDATE permisos SET created_at = '2024-01-01T00:00:00.000'");
        c.loadAllConfig();
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        LogCapture log;
        // The first entry names technician 99, but the rows go to the id given as argument. The
        // second leaves puedeVer unset, so the stored 1 must turn into 0: rights not named are
        // taken away, not kept.
        c.updatePermisosTecnico(5,
                                {Permiso{.tecnicoId = 99, .modulo = "ordenes", .puedeVer = true, .puedeEditar = true},
                                 Permiso{.tecnicoId = 5, .modulo = "reportes", .puedeCrear = true}});
        QVERIFY(log.contains(QStringLiteral("✅ Permisos actualizados para técnico 5")));
        // One save gives two notifications, so a listener must cope with being called twice for
        // it.
        QCOMPARE(cambios.count(), 2);
        const RowList filas = db().rawQuery("SELECT * FROM permisos ORDER BY modulo");
        // One row updated and one inserted. Three rows would mean that "reportes" had been stored
        // twice.
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas.at(0).value("modulo").toString(), QStringLiteral("ordenes"));
        QCOMPARE(filas.at(0).value("tecnico_id").toLongLong(), 5); // the argument's id
        QCOMPARE(filas.at(0).value("puede_editar").toLongLong(), 1);
        QCOMPARE(filas.at(0).value("created_at"), filas.at(0).value("updated_at"));
        QCOMPARE(filas.at(1).value("puede_ver").toLongLong(), 0);
        QCOMPARE(filas.at(1).value("puede_crear").toLongLong(), 1);
        QCOMPARE(filas.at(1).value("created_at").toString(), QStringLiteral("2024-01-01T00:00:00.000"));
        QCOMPARE(c.permisosEnCache(5)->size(), 2);

        // All or nothing.
        db().execute("CREATE TRIGGER lleno BEFORE INSERT ON permisos WHEN NEW.modulo = 'configuracion' "
                     "BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
        log.clear();
        // "clientes" comes first and is accepted by the trigger; "configuracion" is then rejected.
        // Finding two rows afterwards shows that the first write was undone with the second.
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 c.updatePermisosTecnico(5, {Permiso{.modulo = "clientes", .puedeVer = true},
                                                             Permiso{.modulo = "configuracion", .puedeVer = true}}));
        QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error actualizando permisos del técnico: ")));
        QCOMPARE(db().rawQuery("SELECT * FROM permisos").size(), 2);
        QCOMPARE(c.permisosEnCache(5)->size(), 2);

        // Reset: every row gone, the key dropped.
        cambios.clear();
        c.resetPermisosTecnico(5);
        // The whole table can be checked because technician 5 is the only one with rows in this
        // test.
        QVERIFY(db().rawQuery("SELECT * FROM permisos").isEmpty());
        QVERIFY(!c.permisosEnCache(5));
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ Permisos reseteados para técnico 5")));
    }

    // A save writes every workshop key together with its time stamps and then holds the saved
    // record. If any write fails, table and held record both stay as they were.
    void saveWorkshopRecord()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        ConfiguracionProvider c;
        // Gives the save a successful read to stand on. It comes before the spy is created, so its
        // own notification is not counted.
        c.getTallerConfig();
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        LogCapture log;
        const QDateTime antes = QDateTime::currentDateTime();
        c.saveTallerConfig(TallerConfig{.nombreComercial = "Taller Sur", .paisCodigo = "UY"});
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ Configuración del taller guardada")));
        // No first-configuration time: the save time in both stamps; every key written.
        QCOMPARE(valor("taller.configured_at"), valor("taller.updated_at"));
        QVERIFY(*IsoDate::parse(valor("taller.configured_at")) >= antes.addMSecs(-1));
        // Walks the full list of keys: values left unset must have a row too, not just the two
        // that were given.
        for (const QString &k : TallerConfig::claves())
            QVERIFY2(valor(k) != QStringLiteral("<sin fila>"), qPrintable(k));
        // An unset value reads back as an empty string, unlike the "<sin fila>" of a key that was
        // never written.
        QCOMPARE(valor("taller.email"), QString());
        QCOMPARE(c.tallerConfig()->nombreComercial, std::optional<QString>("Taller Sur"));

        // A first-configuration time is kept.
        const QDateTime primera(QDate(2024, 5, 6), QTime(7, 8, 9, 10));
        TallerConfig otra = *c.tallerConfig();
        otra.configuredAt = primera;
        // configuredAt is now set, so the save passes it on unchanged and only the update stamp
        // takes the current time.
        c.saveTallerConfig(otra);
        QCOMPARE(valor("taller.configured_at"), QStringLiteral("2024-05-06T07:08:09.010"));
        QVERIFY(valor("taller.updated_at") != valor("taller.configured_at"));

        // A failing write changes neither the table nor the held record.
        db().execute("CREATE TRIGGER lleno BEFORE UPDATE ON configuracion WHEN NEW.clave = 'taller.rfc' "
                     "BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
        // The earlier saves left a row for every key, so the next save reaches taller.rfc as an
        // update and trips the trigger. The snapshot shows that keys written before that point are
        // rolled back.
        const RowList guardado = claves();
        log.clear();
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 c.saveTallerConfig(TallerConfig{.nombreComercial = "Roto", .paisCodigo = "AR"}));
        QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error guardando configuración del taller: ")));
        QCOMPARE(claves(), guardado);
        QCOMPARE(c.tallerConfig()->nombreComercial, std::optional<QString>("Taller Sur"));
    }

    // Writes only the named fields, given without the "taller." prefix, and leaves the other keys
    // alone. Unlike the full save it is called here with no earlier read.
    void updateSomeWorkshopFields()
    {
        TestWorkspace ws;
        entrarComoAdmin();
        ConfiguracionProvider c;
        SQLiteService::setMultipleConfigs({{"taller.moneda", "USD"}, {"taller.nombre_comercial", "Taller Sur"}});
        QSignalSpy cambios(&c, &ConfiguracionProvider::changed);
        LogCapture log;
        // One key exists and the other does not: moneda is changed from USD to UYU, simbolo_moneda
        // gets a new row.
        c.updateTallerFields({{"simbolo_moneda", "$U"}, {"moneda", "UYU"}});
        QCOMPARE(valor("taller.moneda"), QStringLiteral("UYU"));
        QCOMPARE(valor("taller.simbolo_moneda"), QStringLiteral("$U"));
        QCOMPARE(valor("taller.updated_at"), QStringLiteral("<sin fila>")); // not inserted
        QCOMPARE(valor("taller.nombre_comercial"), QStringLiteral("Taller Sur"));
        QVERIFY(log.contains(QStringLiteral("✅ Campos del taller actualizados: simbolo_moneda, moneda")));
        QCOMPARE(c.tallerConfig()->moneda, std::optional<QString>("UYU")); // read again
        // The write and the reading of the record that follows it add up to a single notification.
        QCOMPARE(cambios.count(), 1);

        // Once the update stamp has a row, a partial save does renew it. An old value is planted
        // so that the change is visible.
        SQLiteService::setMultipleConfigs({{"taller.updated_at", "2020-01-01T00:00:00.000"}});
        c.updateTallerFields({{"notas_politicas", "Sin garantía en software"}});
        // ISO dates written in full sort as text in the order of time, so a plain string
        // comparison is enough.
        QVERIFY(valor("taller.updated_at") > QStringLiteral("2020-01-02"));

        TestWorkspace::closeDatabase();
        log.clear();
        QCOMPARE(textoError([&] { c.updateTallerFields({{"moneda", "ARS"}}); }), kSinBd);
        QVERIFY(log.contains(QStringLiteral("❌ Error actualizando campos del taller: ") + kSinBd));
    }

    // Each row gives the rights of the signed-in technician, the write to try and the error
    // expected. An empty error means that the write must succeed.
    void writesFollowTheSignedInRights_data()
    {
        QTest::addColumn<QList<bool>>("derechos"); // ver, crear, editar, eliminar on "configuracion"
        QTest::addColumn<QString>("operacion");
        QTest::addColumn<QString>("error");
        const QList<bool> soloVer{true, false, false, false};
        const QList<bool> todo{true, true, true, true};
        QTest::newRow("crear sin derecho") << soloVer << "crear"
                                           << "No tenés permiso para crear en Configuración";
        QTest::newRow("editar sin derecho") << soloVer << "editar"
                                            << "No tenés permiso para editar en Configuración";
        // Holds every right except the one needed, so neither creating nor editing stands in for
        // deleting.
        QTest::newRow("eliminar sin derecho") << QList<bool>{true, true, true, false} << "eliminar"
                                              << "No tenés permiso para eliminar en Configuración";
        QTest::newRow("guardar taller sin derecho") << soloVer << "taller"
                                                    << "No tenés permiso para editar en Configuración";
        QTest::newRow("campos sin derecho") << soloVer << "campos"
                                            << "No tenés permiso para editar en Configuración";
        // All four rights are granted and the write is still refused: changing permissions depends
        // on the role, not on the rights over the module.
        QTest::newRow("permisos sin ser admin") << todo << "permisos"
                                                << "Solo un administrador puede hacer esto";
        QTest::newRow("reset sin ser admin") << todo << "reset"
                                             << "Solo un administrador puede hacer esto";
        // The rows that succeed grant one right alone, without ver, so a write asks for its own
        // right and does not need the right to see.
        QTest::newRow("crear con derecho") << QList<bool>{false, true, false, false} << "crear"
                                           << "";
        QTest::newRow("eliminar con derecho") << QList<bool>{false, false, false, true} << "eliminar"
                                              << "";
        QTest::newRow("campos con derecho") << QList<bool>{false, false, true, false} << "campos"
                                            << "";
        // The empty list makes the test skip the sign-in, so that not even a technician without
        // rights is present.
        QTest::newRow("sin sesión") << QList<bool>{} << "crear"
                                    << "No hay técnico autenticado";
    }

    // Tries one write and compares the tables before and after. A refused write must change
    // nothing, log one line and give the caller the text of that line.
    void writesFollowTheSignedInRights()
    {
        QFETCH(QList<bool>, derechos);
        QFETCH(QString, operacion);
        QFETCH(QString, error);
        TestWorkspace ws;
        ConfiguracionProvider c;
        if (!derechos.isEmpty())
            entrarComoTecnico({{"configuracion", derechos}});
        // Without a good read the "taller" row could be refused for that reason instead of for the
        // missing right. The load after it fills the types whose first and second entries are used
        // below.
        c.getTallerConfig();
        c.loadAllConfig();
        // Joins three tables into one comparable list, marked c, t and p. Name and activo are
        // glued together so that a soft delete shows: "Celular1" becomes "Celular0".
        const auto foto = [] {
            return db().rawQuery("SELECT 'c' AS t, clave AS a, valor AS b FROM configuracion UNION ALL "
                                 "SELECT 't', id, nombre || activo FROM tipos_equipo UNION ALL "
                                 "SELECT 'p', tecnico_id, modulo || puede_ver FROM permisos ORDER BY 1, 2");
        };
        const RowList antes = foto();
        const qint64 celular = *c.tipos().at(1).id;
        LogCapture log;
        // textoError() gives the text of the error thrown, or "<sin error>" when the write goes
        // through, so both kinds of row can be checked from one string.
        const QString texto = textoError([&] {
            if (operacion == "crear")
                c.createTipoEquipo(ElementoCatalogo{.nombre = "Consola", .orden = 9});
            else if (operacion == "editar")
                c.updateTipoEquipo(c.tipos().first().copyWith({.nombre = "Cambiado"}));
            else if (operacion == "eliminar")
                c.deleteTipoEquipo(celular);
            else if (operacion == "taller")
                c.saveTallerConfig(TallerConfig{.nombreComercial = "X"});
            else if (operacion == "campos")
                c.updateTallerFields({{"moneda", "ARS"}});
            else if (operacion == "permisos")
                c.updatePermisosTecnico(1, {Permiso{.modulo = "ordenes", .puedeVer = true}});
            else if (operacion == "reset")
                c.resetPermisosTecnico(1);
        });
        if (error.isEmpty()) {
            QCOMPARE(texto, QStringLiteral("<sin error>"));
            // Finishing without an error is not enough: the snapshot has to differ, which proves
            // that the write reached the table.
            QVERIFY(foto() != antes);
        } else {
            QCOMPARE(texto, error);
            QCOMPARE(log.lines().size(), 1);
            QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error ")));
            // Ties the log to the caller: the line starts with the mark of an error and ends in
            // the same text that was thrown.
            QVERIFY(log.lines().first().endsWith(texto));
            QCOMPARE(foto(), antes);
        }
    }
};

// Runs the tests with a core application and no window system. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstConfiguracionProvider)
#include "tst_configuracion_provider.moc"
