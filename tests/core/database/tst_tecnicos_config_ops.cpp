// Technician, role and configuration-key operations, and the tax setting in force.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/records/impuesto_config.h"
#include "core/records/taller_config.h"
#include "core/records/tecnico.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {

// Builds the row through Tecnico::toMap() and adds pin_length only when a length is given; without
// one the column reads back as NULL, which technicianLookups relies on. The returned value is the
// new row's id.
qint64 tecnico(const QString &nombre, bool activo = true, std::optional<int> pinLength = std::nullopt)
{
    QVariantMap row = Tecnico{.nombre = nombre, .pinHash = QStringLiteral("digest"), .activo = activo}.toMap();
    if (pinLength)
        row.insert("pin_length", *pinLength);
    return SQLiteService::insertTecnico(row);
}

// Reads the table directly rather than through getMultipleConfigs, so the write tests do not
// depend on the read operation they sit beside. A missing row gives "<sin fila>", which keeps it
// apart from a row that holds an empty text.
QString valor(const QString &clave)
{
    const RowList r = SQLiteService::database().rawQuery("SELECT valor FROM configuracion WHERE clave = ?", {clave});
    return r.isEmpty() ? QStringLiteral("<sin fila>") : r.first().value("valor").toString();
}

}  // namespace

// Tests that touch the database first build their own TestWorkspace and keep it alive to the end,
// so rows made by one test are not expected in another. A slot ending in _data fills a table, and
// the slot of the same name then runs once per row.
class TstTecnicosConfigOps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void technicianLookups()
    {
        TestWorkspace ws;
        QVERIFY(!SQLiteService::existenTecnicos());
        tecnico("Inactivo", false);
        // An inactive technician does not count as existing, so the answer changes only once Ana
        // is added.
        QVERIFY(!SQLiteService::existenTecnicos());
        const qint64 ana = tecnico("Ana", true, 6);
        // Differs from "Ana" in case alone, and both rows must be accepted. In plain code-point
        // order the list would be Ana, Zoe, ana, Ángel, so these four names tell a real
        // alphabetical order from a byte comparison.
        tecnico("ana");
        tecnico("Zoe");
        tecnico("Ángel");
        QVERIFY(SQLiteService::existenTecnicos());

        QStringList nombres;
        for (const auto &r : SQLiteService::getTecnicos())
            nombres << r.value("nombre").toString();
        // By name, case and accents aside (the exact text breaks a tie); inactive ones left out.
        QCOMPARE(nombres, (QStringList{"Ana", "ana", "Ángel", "Zoe"}));

        QCOMPARE(SQLiteService::getTecnicoByNombre("Ana")->value("id").toLongLong(), ana);
        // The lookup is stricter than the list order: case counts, a trailing space counts, and an
        // inactive technician is not found even by the exact name.
        QVERIFY(!SQLiteService::getTecnicoByNombre("ANA"));
        QVERIFY(!SQLiteService::getTecnicoByNombre("Ana "));
        QVERIFY(!SQLiteService::getTecnicoByNombre("Inactivo"));

        QCOMPARE(SQLiteService::getPinLengthTecnico("Ana"), std::optional<int>(6));
        QCOMPARE(SQLiteService::getPinLengthTecnico("Zoe"), std::optional<int>());  // NULL column
        // An unknown name gives the same empty result as a technician without a stored length, so
        // a caller cannot tell the two apart from this call.
        QCOMPARE(SQLiteService::getPinLengthTecnico("Nadie"), std::optional<int>());
    }

    // Both operations return the number of rows they touched: 1 for an existing id, 0 for an
    // unknown one, with no exception in the second case.
    void changePinAndDelete()
    {
        TestWorkspace ws;
        const qint64 id = tecnico("Ana", true, 4);
        // Gives the technician a dependent row, inserted directly, so that the delete further down
        // has something it could have taken along.
        SQLiteService::database().insert("permisos", {{"tecnico_id", id},
                                                      {"modulo", "ordenes"},
                                                      {"created_at", IsoDate::now()},
                                                      {"updated_at", IsoDate::now()}});
        const QString antes = SQLiteService::getTecnicoByNombre("Ana")->value("updated_at").toString();
        // The check on updated_at is a strict "greater than", so the clock must move between the
        // insert and the change; without the pause both timestamps could come out equal.
        QTest::qWait(2);
        QCOMPARE(SQLiteService::cambiarPinTecnico(id, "nuevo", 6), 1);
        const QVariantMap row = *SQLiteService::getTecnicoByNombre("Ana");
        QCOMPARE(row.value("pin_hash").toString(), QStringLiteral("nuevo"));
        QCOMPARE(row.value("pin_length").toLongLong(), 6);
        // Compares the timestamps as text, which follows time order as long as both are written in
        // the same fixed-width ISO form.
        QVERIFY(row.value("updated_at").toString() > antes);
        QCOMPARE(SQLiteService::cambiarPinTecnico(999, "x", 4), 0);

        QCOMPARE(SQLiteService::deleteTecnico(id), 1);
        QVERIFY(!SQLiteService::existenTecnicos());
        // Permissions are not cascaded away.
        QCOMPARE(SQLiteService::database().rawQuery("SELECT * FROM permisos").size(), 1);
        QCOMPARE(SQLiteService::deleteTecnico(id), 0);
    }

    // Inserts nothing: a new workspace already holds these five roles.
    void rolesAdministratorFirst()
    {
        TestWorkspace ws;
        QStringList nombres;
        for (const auto &r : SQLiteService::getRoles())
            nombres << r.value("nombre").toString();
        // List equality goes position by position, so this fixes the number of roles, their
        // spelling and their order.
        QCOMPARE(nombres, (QStringList{"Administrador", "Atención", "Encargado", "Gerente", "Técnico"}));
    }

    // The role name each user shows is the name of the role in their rol_id, when that role is of
    // the kind their rol text says; otherwise none (the screens word the rol text).
    void roleNamesOfUsers_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<QString>("rolNombre"); // the role in rol_id; empty: NULL; "#99": no such id
        QTest::addColumn<QString>("esperado");  // empty: none
        // Gerente, Atención and Técnico all go with the rol text "tecnico", while Administrador
        // goes with "admin": the text gives a kind, and rol_id picks the exact role.
        QTest::newRow("Gerente") << "tecnico"
                                 << "Gerente"
                                 << "Gerente";
        QTest::newRow("Atención") << "tecnico"
                                  << "Atención"
                                  << "Atención";
        QTest::newRow("Técnico") << "tecnico"
                                 << "Técnico"
                                 << "Técnico";
        QTest::newRow("Administrador") << "admin"
                                       << "Administrador"
                                       << "Administrador";
        QTest::newRow("sin rol_id") << "tecnico"
                                    << ""
                                    << "";
        // The role exists, but Gerente is not of the "admin" kind, so the mismatch must give no
        // name rather than the name of either side.
        QTest::newRow("rol_id de otro tipo") << "admin"
                                             << "Gerente"
                                             << "";
        QTest::newRow("rol_id de un rol que no existe") << "tecnico"
                                                        << "#99"
                                                        << "";
    }
    // Checks the lookup for one user and the one for all users against the same expectation, so
    // the two cannot drift apart.
    void roleNamesOfUsers()
    {
        QFETCH(QString, rol);
        QFETCH(QString, rolNombre);
        QFETCH(QString, esperado);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        // Stays an invalid QVariant when rolNombre is empty, and that is what stores NULL in
        // rol_id.
        QVariant rolId;
        if (rolNombre == "#99")
            rolId = 99;
        else if (!rolNombre.isEmpty())
            rolId = db.rawQuery("SELECT id FROM roles WHERE nombre = ?", {rolNombre}).first().value("id");
        // Built by hand because the tecnico() helper has no parameter for rol or rol_id.
        QVariantMap row = Tecnico{.nombre = "Usuario", .pinHash = "digest", .rol = rol}.toMap();
        row.insert("rol_id", rolId);
        const qint64 id = SQLiteService::insertTecnico(row);
        const qint64 otro = tecnico("Otro");
        const std::optional<QString> uno = SQLiteService::nombreRolTecnico(id);
        QCOMPARE(uno.value_or(QString()), esperado);
        // value_or turns "none" into an empty text, so the line above would also accept a present
        // but empty name; this check rules that out.
        QCOMPARE(uno.has_value(), !esperado.isEmpty());
        const QHash<qint64, QString> todos = SQLiteService::nombresRolTecnicos();
        QCOMPARE(todos.value(id), esperado);
        // QHash::value gives an empty text for a missing key, so absence needs its own check here
        // too.
        QCOMPARE(todos.contains(id), !esperado.isEmpty());
        QVERIFY(!todos.contains(otro)); // no rol_id
        QVERIFY(!SQLiteService::nombreRolTecnico(id + 100));
        // The words the screens show without a role.
        QCOMPARE(Tecnico::textoRol("admin"), QStringLiteral("Administrador"));
        // "admin" becomes another word, "tecnico" gains its accent, and "supervisor" changes only
        // in its first letter.
        QCOMPARE(Tecnico::textoRol("tecnico"), QStringLiteral("Técnico"));
        QCOMPARE(Tecnico::textoRol("supervisor"), QStringLiteral("Supervisor"));
    }

    void readSeveralKeys()
    {
        TestWorkspace ws;
        SQLiteService::setMultipleConfigs({{"taller.email", ""}});
        // A key without a row is left out of the result, while a stored empty value is kept.
        // "moneda" is there although this test never writes it: a new workspace holds "USD".
        const ConfigMap m = SQLiteService::getMultipleConfigs({"moneda", "no.existe", "taller.email"});
        QCOMPARE(m, (ConfigMap{{"moneda", "USD"}, {"taller.email", ""}}));
        // No keys asked for means no entries back, not the whole table.
        QVERIFY(SQLiteService::getMultipleConfigs({}).isEmpty());
    }

    void writeSeveralKeysTogether()
    {
        TestWorkspace ws;
        // "moneda" already has a row, so the batch must overwrite as well as write.
        SQLiteService::setMultipleConfigs({{"moneda", "UYU"}, {"taller.nombre_comercial", "Taller Sur"}});
        QCOMPARE(valor("moneda"), QStringLiteral("UYU"));
        QCOMPARE(valor("taller.nombre_comercial"), QStringLiteral("Taller Sur"));
        const int filas = SQLiteService::database().rawQuery("SELECT * FROM configuracion").size();
        // An empty batch is allowed and leaves the row count as it was.
        SQLiteService::setMultipleConfigs({});
        QCOMPARE(SQLiteService::database().rawQuery("SELECT * FROM configuracion").size(), filas);
    }

    void batchWriteIsAllOrNothing()
    {
        TestWorkspace ws;
        // A storage failure on the last key (in key order) of the batch.
        SQLiteService::database().execute(
            "CREATE TRIGGER lleno BEFORE INSERT ON configuracion WHEN NEW.clave = 'zz.ultima' "
            "BEGIN SELECT RAISE(ABORT, 'sin espacio'); END");
        // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so
        // undoing the two earlier keys is up to setMultipleConfigs.
        QVERIFY_THROWS_EXCEPTION(DatabaseException,
                                 SQLiteService::setMultipleConfigs(
                                     {{"moneda", "ARS"}, {"taller.telefono", "099"}, {"zz.ultima", "x"}}));
        // Covers both kinds of undo: the overwritten "moneda" is back at "USD", and the newly
        // added telephone has no row.
        QCOMPARE(valor("moneda"), QStringLiteral("USD"));
        QCOMPARE(valor("taller.telefono"), QStringLiteral("<sin fila>"));
        // A transaction left open would get in the way of the next one on this connection.
        QVERIFY(!SQLiteService::database().inTransaction());
    }

    void workshopRecordThroughTheDatabase()
    {
        TestWorkspace ws;
        const TallerConfig t{.nombreComercial = QStringLiteral("Taller Sur"),
                             .telefono = QStringLiteral("+598 99 123"),
                             .paisCodigo = QStringLiteral("UY"),
                             .rut = QStringLiteral("2100"),
                             .tasaImpuesto = 22.0,
                             .impuestoHabilitado = true,
                             .requiereAnticipo = false,
                             .plazoPagoDias = 15,
                             .descuentoPagoAnticipado = 2.5,
                             .configuredAt = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6))};
        SQLiteService::setMultipleConfigs(t.toConfigMap());
        // The stored text keeps a decimal even for a whole rate, and booleans are stored as "true"
        // or "false".
        QCOMPARE(valor("taller.tasa_impuesto"), QStringLiteral("22.0"));
        QCOMPARE(valor("taller.requiere_anticipo"), QStringLiteral("false"));
        // The email was not set in the record, yet a row is written with an empty value; a skipped
        // key would give "<sin fila>" here.
        QCOMPARE(valor("taller.email"), QString());
        // Reads exactly the keys TallerConfig::claves() lists, so a field that is written but
        // missing from that list would come back as its default and show up in the next
        // comparison.
        const TallerConfig leido = TallerConfig::fromConfigMap(SQLiteService::getMultipleConfigs(TallerConfig::claves()));
        QCOMPARE(leido.toConfigMap(), t.toConfigMap());
        QCOMPARE(leido.identificadorFiscal(), std::optional<QString>("2100"));
        // The order pages' tax now follows what the settings wrote.
        const ImpuestoConfig imp = SQLiteService::getImpuestoConfig();
        QVERIFY(imp.habilitado);
        QCOMPARE(imp.tasa, 22.0);
    }

    void taxInForce_data()
    {
        QTest::addColumn<ConfigMap>("valores");
        QTest::addColumn<bool>("habilitado");
        QTest::addColumn<double>("tasa");
        const QString h = ImpuestoConfig::kClaveHabilitado;
        const QString t = ImpuestoConfig::kClaveTasa;
        const QString viejo = ImpuestoConfig::kClaveTasaAnterior;
        QTest::newRow("nada guardado") << ConfigMap{} << false << 0.0;
        // Without the settings key, the rate comes from the older key.
        QTest::newRow("solo la clave sembrada") << ConfigMap{{h, "true"}, {viejo, "16.00"}} << true << 16.0;
        QTest::newRow("la de ajustes manda") << ConfigMap{{h, "true"}, {t, "22.0"}, {viejo, "16"}} << true << 22.0;
        // An empty settings value counts as not set and falls through to the older key, unlike the
        // unreadable texts below, which give 0.
        QTest::newRow("ajustes vacía, sembrada sirve") << ConfigMap{{h, "true"}, {t, ""}, {viejo, "7.5"}} << true << 7.5;
        QTest::newRow("no es número") << ConfigMap{{h, "true"}, {t, "abc"}} << true << 0.0;
        QTest::newRow("coma no es decimal") << ConfigMap{{h, "true"}, {t, "1,5"}} << true << 0.0;
        // Only the exact text "true" turns the tax on; the rate is still read as 18 while the
        // switch is off.
        QTest::newRow("interruptor en mayúsculas") << ConfigMap{{h, "TRUE"}, {t, "18.0"}} << false << 18.0;
    }

    void taxInForce()
    {
        QFETCH(ConfigMap, valores);
        QFETCH(bool, habilitado);
        QFETCH(double, tasa);
        const ImpuestoConfig c = ImpuestoConfig::fromConfigMap(valores);
        QCOMPARE(c.habilitado, habilitado);
        QCOMPARE(c.tasa, tasa);
        // At 16 percent, 200 gives 32. With the switch off the result is 0 even when a rate is
        // present, as in the last row, where 18 percent would have given 36.
        QCOMPARE(c.impuestoSobre(200.0), habilitado ? 200.0 * tasa / 100.0 : 0.0);
    }

    // Goes through the database, unlike the "nada guardado" row above, so it also covers what a
    // new database is seeded with.
    void newDatabaseHasNoTax()
    {
        TestWorkspace ws;
        const ImpuestoConfig c = SQLiteService::getImpuestoConfig();
        QVERIFY(!c.habilitado);
        QCOMPARE(c.tasa, 0.0);
    }

    void withoutConnectionEveryOperationFails()
    {
        TestWorkspace ws(false);
        // A missing connection must surface as an AppError; an empty or false answer would look
        // the same as a database with no data.
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::existenTecnicos());
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::getRoles());
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::nombresRolTecnicos());
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::getMultipleConfigs({"moneda"}));
        QVERIFY_THROWS_EXCEPTION(AppError, SQLiteService::setMultipleConfigs({{"moneda", "X"}}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The class is declared in a .cpp file, which
// is why the generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TstTecnicosConfigOps)
#include "tst_tecnicos_config_ops.moc"
