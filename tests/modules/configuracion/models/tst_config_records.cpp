// Catalogue, permission, automatic-backup, country and avatar records and the icon tables.
#include "core/utils/app_error.h"
#include "modules/configuracion/models/avatar_config.h"
#include "core/records/backup_automatico_config.h"
#include "core/records/elemento_catalogo.h"
#include "core/records/estado_orden_config.h"
#include "core/utils/metodo_pago_iconos.h"
#include "core/records/pais_config.h"
#include "core/records/permiso.h"
#include "core/utils/tipo_equipo_iconos.h"

#include <QtTest>

namespace {

// One valid timestamp for both date columns of the row builders below; tests that need an
// unreadable date replace it in a single row.
const QString kFecha = QStringLiteral("2025-01-01T10:00:00.000");

// A complete custom-state row with null description and position, so that reading it shows which
// columns may be null. Flags are integers, as SQLite returns them.
QVariantMap filaEstado()
{
    return {{"id", qint64(3)},    {"clave", "revision"}, {"nombre", "Revisión"},   {"descripcion", QVariant()},
            {"color", "#8B5CF6"}, {"icono", "★"},        {"orden", QVariant()},    {"activo", qint64(1)},
            {"created_at", kFecha}, {"updated_at", kFecha}};
}

// A payment method that is inactive and asks for a reference: both flags are the opposite of a new
// record's defaults, so a flag that was not read would show.
QVariantMap filaMetodo()
{
    return {{"id", qint64(2)},          {"nombre", "Tarjeta"}, {"descripcion", "Débito"}, {"icono", "credit-card"},
            {"requiere_referencia", qint64(1)}, {"activo", qint64(0)}, {"orden", QVariant()},
            {"created_at", kFecha},    {"updated_at", kFecha}};
}

// An equipment type row without any requiere_referencia key, the shape the other catalogue must
// accept.
QVariantMap filaTipo()
{
    return {{"id", qint64(1)},  {"nombre", "Celular"}, {"descripcion", "Móviles"}, {"icono", "smartphone"},
            {"activo", qint64(1)}, {"orden", qint64(2)}, {"created_at", kFecha},  {"updated_at", kFecha}};
}

// Turns the four booleans into 0 or 1 integers, the stored form, for technician 7 and the module
// "ordenes".
QVariantMap filaPermiso(bool ver, bool crear, bool editar, bool eliminar)
{
    return {{"id", qint64(1)},
            {"tecnico_id", qint64(7)},
            {"modulo", "ordenes"},
            {"puede_ver", qint64(ver)},
            {"puede_crear", qint64(crear)},
            {"puede_editar", qint64(editar)},
            {"puede_eliminar", qint64(eliminar)},
            {"created_at", kFecha},
            {"updated_at", kFecha}};
}

// Takes the map by value, so the caller's row stays whole. The key is gone altogether, which is
// not the same as a key holding a null.
QVariantMap sin(QVariantMap m, const QString &clave)
{
    m.remove(clave);
    return m;
}

// Replaces the value when the key exists and adds the key when it does not; works on a copy, like
// sin.
QVariantMap con(QVariantMap m, const QString &clave, const QVariant &v)
{
    m.insert(clave, v);
    return m;
}

// Local time with zero seconds, so the backup rows can be written to the minute.
QDateTime en(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

}  // namespace

// Each record is tested from the outside: a row builder gives a valid row, sin and con spoil one
// key of it, and fromMap must either give the record or throw AppError. Copies, equality and
// display texts are then checked on the records read. The slots share constants and pure helpers
// but no mutable state, so they can run in any order or alone.
class TstConfigRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one row through reading, display, refusals, copying and equality.
    void customState()
    {
        const EstadoOrdenConfig e = EstadoOrdenConfig::fromMap(filaEstado());
        // The row's null position reads as 0; a position held as text is refused further down, so
        // null is the tolerated case, not a wrong type.
        QCOMPARE(e.orden, 0);
        QVERIFY(e.activo);
        QCOMPARE(e.displayName(), QStringLiteral("★ Revisión"));
        // An empty change set must give the same record back: no field may fall to a default
        // because it was not named.
        QCOMPARE(e.copyWith({}).displayName(), QStringLiteral("★ Revisión"));
        EstadoOrdenConfig sinIcono = e;
        // Without an icon the name stands alone, with no leading space left from the join.
        sinIcono.icono = QString();
        QCOMPARE(sinIcono.displayName(), QStringLiteral("Revisión"));
        // The flag is true for 1 but false for 2, so it is not a test for "not zero", and an odd
        // number does not throw.
        QCOMPARE(EstadoOrdenConfig::fromMap(con(filaEstado(), "activo", qint64(2))).activo, false);
        // One key is removed at a time from an otherwise valid row, so each refusal can come from
        // that key alone.
        for (const char *requerida : {"clave", "nombre", "color", "activo", "created_at", "updated_at"})
            QVERIFY_THROWS_EXCEPTION(AppError, EstadoOrdenConfig::fromMap(sin(filaEstado(), requerida)));
        QVERIFY_THROWS_EXCEPTION(AppError, EstadoOrdenConfig::fromMap(con(filaEstado(), "updated_at", "ayer")));
        // "1" could be converted to a number, yet it is refused: the column's type is checked and
        // not coerced.
        QVERIFY_THROWS_EXCEPTION(AppError, EstadoOrdenConfig::fromMap(con(filaEstado(), "orden", "1")));

        // Designated initialisers must follow the declaration order of the change struct's
        // members; members left out mean "keep the current value".
        const EstadoOrdenConfig c = e.copyWith({.color = QStringLiteral("#000000"), .orden = 4,
                                                .updatedAt = QDateTime::currentDateTime()});
        QCOMPARE(c.color, QStringLiteral("#000000"));
        QCOMPARE(c.orden, 4);
        QCOMPARE(c.clave, e.clave);
        QCOMPARE(c.descripcion, e.descripcion);
        // Equal by id, key, name and colour only.
        EstadoOrdenConfig otro = e;
        otro.orden = 9;
        otro.descripcion = QStringLiteral("x");
        QCOMPARE(otro, e);
        // Equal records must hash alike, or a QSet or QHash would hold both as different entries.
        // A field added to one of the two functions has to be weighed for the other.
        QCOMPARE(qHash(otro), qHash(e));
        // Colour is what separates these two: the position also differs, but it takes no part in
        // the comparison.
        QVERIFY(!(c == e));
    }

    // The refused keys come in mixed, upper and lower case, so case does not get a key past the
    // check. "en proceso" with a space passes although EN_PROCESO fails: spaces and underscores
    // are not treated as the same. An empty key is accepted by this check.
    void customStateKeys_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("valida");
        QTest::newRow("Listo") << "Listo" << false;
        QTest::newRow("EN_PROCESO") << "EN_PROCESO" << false;
        QTest::newRow("suspendido") << "suspendido" << false;
        QTest::newRow("en proceso") << "en proceso" << true;
        QTest::newRow("revision") << "revision" << true;
        QTest::newRow("vacía") << "" << true;
    }

    void customStateKeys()
    {
        QFETCH(QString, clave);
        QFETCH(bool, valida);
        QCOMPARE(EstadoOrdenConfig::isClaveValida(clave), valida);
    }

    // One record for both icon catalogues: only the payment methods' rows carry the reference flag.
    void paymentMethodAndEquipmentType()
    {
        using Catalogo = ElementoCatalogo::Catalogo;
        // The second argument says which table the row comes from, and so whether the reference
        // flag is expected in it.
        const ElementoCatalogo m = ElementoCatalogo::fromMap(filaMetodo(), Catalogo::MetodosPago);
        QCOMPARE(m.orden, 0);
        QVERIFY(!m.activo);
        QVERIFY(m.requiereReferencia);
        // false is a given value here and must replace the stored true; a change set that took
        // false for "not given" would keep the old flag.
        const ElementoCatalogo m2 = m.copyWith({.icono = QStringLiteral("wallet"), .requiereReferencia = false});
        QCOMPARE(m2.icono, std::optional<QString>("wallet"));
        // The copy stays inactive. A new record starts active, so this would fail if fields left
        // out were reset to their defaults.
        QCOMPARE(m2.activo, m.activo);
        // The reference flag is what makes these unequal, since the icon is left out of the
        // comparison.
        QVERIFY(!(m2 == m));
        QCOMPARE(m.copyWith({.descripcion = QStringLiteral("otra")}), m);
        // requiere_referencia is in this list and not in the one for equipment types below.
        // Description, icon and position are in neither.
        for (const char *requerida : {"nombre", "requiere_referencia", "activo", "created_at", "updated_at"})
            QVERIFY_THROWS_EXCEPTION(AppError, ElementoCatalogo::fromMap(sin(filaMetodo(), requerida), Catalogo::MetodosPago));

        const ElementoCatalogo t = ElementoCatalogo::fromMap(filaTipo(), Catalogo::TiposEquipo);
        QCOMPARE(t.orden, 2);
        // A row without the flag reads as false instead of being refused, because this catalogue
        // does not have the column.
        QVERIFY(!t.requiereReferencia);
        // Rows that differ only in description or icon are equal.
        QCOMPARE(t.copyWith({.descripcion = QStringLiteral("x"), .icono = QStringLiteral("tv")}), t);
        QCOMPARE(qHash(t.copyWith({.icono = QStringLiteral("tv")})), qHash(t));
        QVERIFY(!(t.copyWith({.nombre = QStringLiteral("Tablet")}) == t));
        // Position does count for equality here, unlike in the custom states, where two records
        // with different positions are equal.
        ElementoCatalogo otraPosicion = t;
        otraPosicion.orden = 5;
        QVERIFY(!(otraPosicion == t));
        QCOMPARE(ElementoCatalogo::fromMap(con(filaTipo(), "orden", QVariant()), Catalogo::TiposEquipo).orden, 0);
        for (const char *requerida : {"nombre", "activo", "created_at", "updated_at"})
            QVERIFY_THROWS_EXCEPTION(AppError, ElementoCatalogo::fromMap(sin(filaTipo(), requerida), Catalogo::TiposEquipo));
        // A type's table has no reference column: a flag in its row is not read.
        QVERIFY(!ElementoCatalogo::fromMap(con(filaTipo(), "requiere_referencia", qint64(1)), Catalogo::TiposEquipo)
                     .requiereReferencia);
        // A record built in code, not read from a row, starts active, first in position, without
        // an id and without the reference flag.
        const ElementoCatalogo nuevo{.nombre = QStringLiteral("Dron")};
        QVERIFY(nuevo.activo && nuevo.orden == 0 && !nuevo.id && !nuevo.requiereReferencia);
    }

    // Three combinations have a text of their own: all four rights, view alone and none. The
    // others list the rights held in the fixed order view, create, edit, delete. "Crear" without
    // "Ver" is described as it stands; no right implies another.
    void permissionDescription_data()
    {
        QTest::addColumn<bool>("ver");
        QTest::addColumn<bool>("crear");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("eliminar");
        QTest::addColumn<QString>("texto");
        QTest::newRow("todo") << true << true << true << true << "Acceso completo";
        QTest::newRow("solo ver") << true << false << false << false << "Solo lectura";
        QTest::newRow("ver y crear") << true << true << false << false << "Ver, Crear";
        QTest::newRow("solo crear") << false << true << false << false << "Crear";
        QTest::newRow("editar y eliminar") << false << false << true << true << "Editar, Eliminar";
        QTest::newRow("nada") << false << false << false << false << "Sin acceso";
    }

    void permissionDescription()
    {
        QFETCH(bool, ver);
        QFETCH(bool, crear);
        QFETCH(bool, editar);
        QFETCH(bool, eliminar);
        QFETCH(QString, texto);
        const Permiso p = Permiso::fromMap(filaPermiso(ver, crear, editar, eliminar));
        QCOMPARE(p.descripcionPermisos(), texto);
        // toString embeds the same description, so a changed wording shows up in both comparisons.
        QCOMPARE(p.toString(), QStringLiteral("Permiso(tecnicoId: 7, modulo: ordenes, ") + texto + ")");
    }

    // Covers equality, how flags are read and the required columns, apart from the texts.
    void permissionRows()
    {
        const Permiso p = Permiso::fromMap(filaPermiso(true, false, false, false));
        // The row has both dates and the literal gives none, yet they are equal: the dates take no
        // part in the comparison.
        QCOMPARE(p, (Permiso{.id = 1, .tecnicoId = 7, .modulo = "ordenes", .puedeVer = true}));
        // One differing right is enough to make two permissions unequal.
        QVERIFY(!(p == Permiso{.id = 1, .tecnicoId = 7, .modulo = "ordenes", .puedeVer = true, .puedeCrear = true}));
        // A flag of 2 grants nothing, even for a technician whose other rights are 1.
        QCOMPARE(Permiso::fromMap(con(filaPermiso(true, true, true, true), "puede_ver", qint64(2))).puedeVer, false);
        // A missing right is an error and is not read as "no access"; a query that forgets a
        // column fails at once.
        for (const char *requerida :
             {"tecnico_id", "modulo", "puede_ver", "puede_crear", "puede_editar", "puede_eliminar", "created_at",
              "updated_at"})
            QVERIFY_THROWS_EXCEPTION(AppError, Permiso::fromMap(sin(filaPermiso(true, true, true, true), requerida)));
        // Lists compare by order as well as content, so reordering the modules breaks this too.
        QCOMPARE(Permiso::modulos(), (QStringList{"ordenes", "clientes", "inventario", "reportes", "configuracion"}));
    }

    // A backup is due from its set minute for five minutes, within the same hour, if none was made
    // that day and the weekday or day of the month fits. Each row changes one of these conditions.
    void backupDue_data()
    {
        QTest::addColumn<QString>("frecuencia");
        QTest::addColumn<QString>("hora");
        QTest::addColumn<int>("diaSemana");
        QTest::addColumn<int>("diaMes");
        QTest::addColumn<QDateTime>("ultimo");
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<bool>("toca");
        // An invalid date stands for "never run"; the test slot turns it into an unset field.
        const QDateTime nunca;
        // 2025-03-09 is a Sunday.
        QTest::newRow("inicio de la ventana") << "diario" << "03:00" << 1 << 1 << nunca << en(2025, 3, 4, 3, 0) << true;
        // The window is half open: 03:04 is 4 minutes after 03:00 and still inside, 03:05 is 5
        // minutes after and outside.
        QTest::newRow("cuarto minuto") << "diario" << "03:00" << 1 << 1 << nunca << en(2025, 3, 4, 3, 4) << true;
        QTest::newRow("quinto minuto") << "diario" << "03:00" << 1 << 1 << nunca << en(2025, 3, 4, 3, 5) << false;
        QTest::newRow("un minuto antes") << "diario" << "03:00" << 1 << 1 << nunca << en(2025, 3, 4, 2, 59) << false;
        QTest::newRow("otra hora") << "diario" << "03:00" << 1 << 1 << nunca << en(2025, 3, 4, 4, 0) << false;
        // 59 - 58 = 1 minute, inside the window.
        QTest::newRow("23:58 a las 23:59") << "diario" << "23:58" << 1 << 1 << nunca << en(2025, 3, 4, 23, 59) << true;
        // Three minutes after 23:58, but in another hour. The window is cut at the end of the
        // hour, so 23:58 has two minutes, 58 and 59, and not five.
        QTest::newRow("23:58 no pasa a la hora siguiente")
            << "diario" << "23:58" << 1 << 1 << nunca << en(2025, 3, 5, 0, 1) << false;
        // The same cut without a change of day: 11:00 is two minutes after 10:58 and already too
        // late.
        QTest::newRow("10:58 solo hasta el fin de la hora")
            << "diario" << "10:58" << 1 << 1 << nunca << en(2025, 3, 4, 11, 0) << false;
        // 03:02 lies inside the window, but the run at 03:01 has used up the day. Without this, a
        // check repeated every minute would make several backups.
        QTest::newRow("ya hecho hoy") << "diario" << "03:00" << 1 << 1 << en(2025, 3, 4, 3, 1) << en(2025, 3, 4, 3, 2)
                                      << false;
        // The last run was the day before at the same hour, so it does not hold back today's.
        QTest::newRow("hecho ayer") << "diario" << "03:00" << 1 << 1 << en(2025, 3, 3, 3, 1) << en(2025, 3, 4, 3, 2)
                                    << true;
        // Weekdays count as in QDate::dayOfWeek: 1 is Monday and 7 is Sunday. The next row is the
        // Monday after, with the same setting.
        QTest::newRow("semanal domingo") << "semanal" << "03:00" << 7 << 1 << nunca << en(2025, 3, 9, 3, 0) << true;
        QTest::newRow("semanal lunes") << "semanal" << "03:00" << 7 << 1 << nunca << en(2025, 3, 10, 3, 0) << false;
        QTest::newRow("mensual 31 de marzo") << "mensual" << "03:00" << 1 << 31 << nunca << en(2025, 3, 31, 3, 2)
                                             << true;
        // April has no day 31 and the backup does not move to the last day: with 31 set, a 30-day
        // month has no due date.
        QTest::newRow("mensual 30 de abril") << "mensual" << "03:00" << 1 << 31 << nunca << en(2025, 4, 30, 3, 2)
                                             << false;
        QTest::newRow("mensual otro día") << "mensual" << "03:00" << 1 << 15 << nunca << en(2025, 4, 14, 3, 2) << false;
        // An unknown frequency is simply not due; it does not throw, unlike an unreadable time.
        QTest::newRow("frecuencia desconocida") << "anual" << "03:00" << 1 << 1 << nunca << en(2025, 3, 4, 3, 0)
                                                << false;
    }

    void backupDue()
    {
        QFETCH(QString, frecuencia);
        QFETCH(QString, hora);
        QFETCH(int, diaSemana);
        QFETCH(int, diaMes);
        QFETCH(QDateTime, ultimo);
        QFETCH(QDateTime, ahora);
        QFETCH(bool, toca);
        // Fields not named keep their defaults, so the row decides everything the check looks at.
        BackupAutomaticoConfig c{.habilitado = true, .frecuencia = frecuencia, .hora = hora, .diaSemana = diaSemana,
                                 .diaMes = diaMes};
        // The field is filled for valid dates alone; "never run" must reach the check as unset,
        // not as an invalid date.
        if (ultimo.isValid())
            c.ultimoBackupAutomatico = ultimo;
        QCOMPARE(c.debeEjecutarBackup(ahora), toca);
        // The same case again with backups turned off: whatever the row expects, the answer must
        // now be no.
        c.habilitado = false;
        QVERIFY(!c.debeEjecutarBackup(ahora));
    }

    // The frequency is left at its default, daily, so the time is what these cases depend on.
    void backupMalformedTime()
    {
        // Four digits without a colon cannot be split into hour and minute; "ab:cd" below splits
        // but its parts are not numbers. Both throw.
        const BackupAutomaticoConfig sinDosPuntos{.habilitado = true, .hora = QStringLiteral("0300")};
        QVERIFY_THROWS_EXCEPTION(AppError, sinDosPuntos.debeEjecutarBackup(en(2025, 1, 1, 3, 0)));
        const BackupAutomaticoConfig letras{.habilitado = true, .hora = QStringLiteral("ab:cd")};
        QVERIFY_THROWS_EXCEPTION(AppError, letras.debeEjecutarBackup(en(2025, 1, 1, 3, 0)));
        // Disabled answers before reading the time.
        QVERIFY(!BackupAutomaticoConfig{.hora = QStringLiteral("0300")}.debeEjecutarBackup(en(2025, 1, 1, 3, 0)));
    }

    // The weekday matters for the weekly text alone and the day of the month for the monthly one;
    // the other rows pass 1 for both as filler. Any other frequency, here an empty one, gets a
    // fixed text.
    void backupDescription_data()
    {
        QTest::addColumn<QString>("frecuencia");
        QTest::addColumn<int>("diaSemana");
        QTest::addColumn<int>("diaMes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("diario") << "diario" << 1 << 1 << "Todos los días a las 10:30";
        QTest::newRow("semanal miércoles") << "semanal" << 3 << 1 << "Cada Miércoles a las 10:30";
        QTest::newRow("semanal domingo") << "semanal" << 7 << 1 << "Cada Domingo a las 10:30";
        QTest::newRow("mensual") << "mensual" << 1 << 15 << "Día 15 de cada mes a las 10:30";
        QTest::newRow("otra") << "" << 1 << 1 << "Configuración desconocida";
    }

    void backupDescription()
    {
        QFETCH(QString, frecuencia);
        QFETCH(int, diaSemana);
        QFETCH(int, diaMes);
        QFETCH(QString, texto);
        const BackupAutomaticoConfig c{.frecuencia = frecuencia, .hora = "10:30", .diaSemana = diaSemana,
                                       .diaMes = diaMes};
        QCOMPARE(c.getDescripcionFrecuencia(), texto);
    }

    // The stored text is one line of fields split by bars: enabled, frequency, time, weekday, day
    // of month, folder, copies to keep, last run. Seven fields are enough to read it, and eight
    // are written back.
    void backupStoredText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("hay");
        QTest::addColumn<qint64>("conservar");
        QTest::addColumn<QString>("reescrito");
        // The seventh field is the last one given, so the last run is unset; writing adds its
        // empty field, hence the closing bar.
        QTest::newRow("siete campos") << "1|diario|03:00|1|1||7" << true << qint64(7) << "1|diario|03:00|1|1||7|";
        QTest::newRow("ocho campos") << "1|diario|03:00|1|1||7|" << true << qint64(7) << "1|diario|03:00|1|1||7|";
        // Too few fields give no record at all rather than one filled with defaults. The 0 and the
        // empty text are filler: the slot returns before using them.
        QTest::newRow("seis campos") << "1|diario|03:00|1|1|" << false << qint64(0) << "";
        // The number to keep has a floor of 1: 0 here and -4 in the next row are both raised to
        // it.
        QTest::newRow("conservar cero") << "1|diario|03:00|1|1||0|" << true << qint64(1) << "1|diario|03:00|1|1||1|";
        QTest::newRow("conservar negativo") << "0|semanal|03:00|3|1|/b|-4|" << true << qint64(1)
                                            << "0|semanal|03:00|3|1|/b|1|";
        // Unreadable parts fall back one by one: x and y become day 1, z becomes 7 copies and
        // "ayer" leaves the last run empty. What could be read, "mensual", stays.
        QTest::newRow("ilegibles") << "1|mensual|03:00|x|y||z|ayer" << true << qint64(7)
                                   << "1|mensual|03:00|1|1||7|";
        // The ninth field is ignored on reading and so is lost on writing, while the last run
        // keeps its exact text, milliseconds included.
        QTest::newRow("último y sobrantes") << "1|diario|03:00|1|1|/copias|10|2025-03-04T03:01:00.000|extra" << true
                                            << qint64(10) << "1|diario|03:00|1|1|/copias|10|2025-03-04T03:01:00.000";
    }

    void backupStoredText()
    {
        QFETCH(QString, texto);
        QFETCH(bool, hay);
        QFETCH(qint64, conservar);
        QFETCH(QString, reescrito);
        const auto c = BackupAutomaticoConfig::fromConfigText(texto);
        QCOMPARE(c.has_value(), hay);
        // Rows that expect no record end here; dereferencing the empty optional below would be
        // undefined behaviour.
        if (!c)
            return;
        QCOMPARE(c->maxBackupsAntiguos, conservar);
        QCOMPARE(c->toConfigText(), reescrito);
    }

    void backupDefaultsAndCopy()
    {
        const BackupAutomaticoConfig d;
        // The defaults seen as stored text: disabled, daily at 03:00, day 1 for both, no folder, 7
        // copies, never run. The fallbacks for unreadable fields are these same values.
        QCOMPARE(d.toConfigText(), QStringLiteral("0|diario|03:00|1|1||7|"));
        // The floor of 1 copy holds for copies as well as for stored text, so 0 given here becomes
        // 1.
        const auto c = d.copyWith({.carpetaDestino = QStringLiteral("/copias"), .habilitado = true,
                                   .maxBackupsAntiguos = 0, .ultimoBackupAutomatico = en(2025, 3, 4, 3, 1)});
        QVERIFY(c.habilitado);
        QCOMPARE(c.maxBackupsAntiguos, 1);
        QCOMPARE(c.frecuencia, d.frecuencia);
        // Nothing given keeps the folder and the last run: they cannot be cleared through it.
        const auto k = c.copyWith({.hora = QStringLiteral("04:15")});
        QCOMPARE(k.carpetaDestino, c.carpetaDestino);
        QCOMPARE(k.ultimoBackupAutomatico, c.ultimoBackupAutomatico);
        QCOMPARE(k.hora, QStringLiteral("04:15"));
        // The description in it is worked out from the copy's new time, not carried over from the
        // original.
        QCOMPARE(k.toString(), QStringLiteral("BackupAutomaticoConfig(habilitado: true, Todos los días a las 04:15)"));
    }

    // The country list is ordered data: its order is checked first because the lines below reach
    // countries by position.
    void countries()
    {
        const auto &p = PaisConfig::paises();
        QStringList codigos;
        for (const auto &x : p)
            codigos << x.codigo;
        QCOMPARE(codigos, (QStringList{"PE", "UY", "AR", "CL", "CO", "MX", "VE", "EC", "BO", "PY", "PA", "CR", "ES"}));
        // Lower case finds the country too. The star takes the value out of the optional, so the
        // code must be one of the list.
        const PaisConfig uy = *PaisConfig::buscarPorCodigo("uy");
        QCOMPARE(uy.nombre, QStringLiteral("Uruguay"));
        QCOMPARE(uy.simboloMoneda, QStringLiteral("$U"));
        QCOMPARE(uy.tasaImpuesto, 22.0);  // percent
        QCOMPARE(uy.labelIdentificadorFiscal, QStringLiteral("RUT"));
        // A code outside the list gives an empty optional, not a default country.
        QVERIFY(!PaisConfig::buscarPorCodigo("US"));
        QCOMPARE(p.first().toString(), QStringLiteral("🇵🇪 Perú (PE)"));
        // Position 11 is CR, 9 is PY and 10 is PA, counting from 0 in the list above; inserting a
        // country before them moves these indexes.
        QCOMPARE(p.at(11).labelIdentificadorFiscal, QStringLiteral("Cédula Jurídica"));
        QCOMPARE(p.at(9).simboloMoneda, QStringLiteral("₲"));
        QCOMPARE(p.at(10).tipoImpuesto, QStringLiteral("ITBMS"));
        QCOMPARE(p.at(10).tasaImpuesto, 7.0);
        for (const auto &x : p)
            QCOMPARE(x.formatoFecha, QStringLiteral("dd/MM/yyyy"));
        // A changed name leaves the records equal, so the name takes no part in the comparison.
        PaisConfig otro = uy;
        otro.nombre = QStringLiteral("X");
        QCOMPARE(otro, uy);
    }

    void avatars()
    {
        QCOMPARE(AvatarConfig::avatares().size(), 12);
        QCOMPARE(AvatarConfig::avatares().first().id, QStringLiteral("initials"));
        QCOMPARE(AvatarConfig::avatares().last().nombre, QStringLiteral("Maletín"));
        QCOMPARE(AvatarConfig::getById("icon_zap")->nombre, QStringLiteral("Rayo"));
        // Avatar ids are matched with their case, unlike country codes.
        QVERIFY(!AvatarConfig::getById("ICON_USER"));
        QCOMPARE(AvatarConfig::colores().size(), 12);
        QCOMPARE(AvatarConfig::colorToHex(AvatarConfig::colores().first()), QStringLiteral("#3B82F6"));
        QCOMPARE(AvatarConfig::colorToHex(AvatarConfig::colores().at(5)), QStringLiteral("#EC4899"));
        // Every palette colour must survive the trip to text and back, since a colour kept as text
        // is found again through it.
        for (const QColor &c : AvatarConfig::colores())
            QCOMPARE(AvatarConfig::getColorByHex(AvatarConfig::colorToHex(c)), c);
    }

    // The text may come with or without #, in either case. Eight digits carry the alpha first, as
    // in 80112233: alpha 0x80, then 11, 22, 33.
    void avatarColourText_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QColor>("color");
        QTest::newRow("con #") << "#3B82F6" << QColor(0x3B, 0x82, 0xF6);
        QTest::newRow("sin #") << "3B82F6" << QColor(0x3B, 0x82, 0xF6);
        QTest::newRow("minúsculas") << "#10b981" << QColor(0x10, 0xB9, 0x81);
        // Each # is dropped wherever it stands, leaving EF4444.
        QTest::newRow("varios #") << "##EF#4444" << QColor(0xEF, 0x44, 0x44);
        // Unreadable text falls back to the first palette colour, #3B82F6.
        QTest::newRow("ilegible") << "zz" << QColor(0x3B, 0x82, 0xF6);
        // An empty text does not take that fallback: it gives blue with alpha 0, which paints
        // nothing.
        QTest::newRow("vacío: azul transparente") << "" << QColor(0, 0, 0xFF, 0);
        QTest::newRow("ocho cifras") << "80112233" << QColor(0x11, 0x22, 0x33, 0x80);
    }

    void avatarColourText()
    {
        QFETCH(QString, texto);
        QFETCH(QColor, color);
        // rgba() packs alpha with the three channels, so the transparent and half-transparent rows
        // are told apart from opaque ones.
        QCOMPARE(AvatarConfig::getColorByHex(texto).rgba(), color.rgba());
    }

    // The counts are exact on purpose: adding, removing or sharing an icon must be matched by a
    // change here.
    void iconTables()
    {
        QCOMPARE(MetodoPagoIconos::claves().size(), 18);
        QCOMPARE(MetodoPagoIconos::claves().first(), QStringLiteral("banknote"));
        QCOMPARE(MetodoPagoIconos::claves().last(), QStringLiteral("globe"));
        QCOMPARE(TipoEquipoIconos::claves().size(), 126);
        QCOMPARE(TipoEquipoIconos::claves().first(), QStringLiteral("laptop"));
        QCOMPARE(TipoEquipoIconos::claves().last(), QStringLiteral("signal"));
        const QStringList clavesTipo = TipoEquipoIconos::claves();
        // As many distinct keys as entries, so no key is listed twice.
        QCOMPARE(QSet<QString>(clavesTipo.cbegin(), clavesTipo.cend()).size(), 126);

        // Unknown and missing keys show the default of each table.
        QCOMPARE(MetodoPagoIconos::nombreIcono("bitcoin"), MetodoPagoIconos::nombreIcono("banknote"));
        // A null key behaves as an unknown one: it shows the table's first icon and does not fail.
        QCOMPARE(MetodoPagoIconos::nombreIcono(QString()), MetodoPagoIconos::nombreIcono("banknote"));
        QCOMPARE(TipoEquipoIconos::nombreIcono("tv-box"), TipoEquipoIconos::nombreIcono("laptop"));
        // nombreIcono answers for any key, so contiene is the way to learn whether a key is really
        // in the table.
        QVERIFY(!TipoEquipoIconos::contiene("tv-box"));

        // Shared icons within the equipment table: exactly two pairs.
        QCOMPARE(TipoEquipoIconos::nombreIcono("waves"), TipoEquipoIconos::nombreIcono("washing-machine"));
        QCOMPARE(TipoEquipoIconos::nombreIcono("bike-sport"), TipoEquipoIconos::nombreIcono("bike"));
        // 126 keys less one for each of the two shared pairs leaves 124 distinct icons.
        QSet<QString> distintos;
        for (const auto &p : TipoEquipoIconos::iconos())
            distintos.insert(p.second);
        QCOMPARE(distintos.size(), 124);
        QSet<QString> pagos;
        for (const auto &p : MetodoPagoIconos::iconos())
            pagos.insert(p.second);
        // 18 icons for 18 keys: no two payment methods look alike.
        QCOMPARE(pagos.size(), 18);

        // Across the tables.
        for (const char *k : {"smartphone", "scan", "zap", "shield-check", "wallet", "credit-card", "banknote"})
            QCOMPARE(TipoEquipoIconos::nombreIcono(k), MetodoPagoIconos::nombreIcono(k));
        // The same icon stands under a different key in each table, so comparing keys would miss
        // this pair.
        QCOMPARE(TipoEquipoIconos::nombreIcono("check"), MetodoPagoIconos::nombreIcono("check-circle"));
        // The other equipment icons are not the payment table's.
        QSet<QString> compartidos = distintos & pagos;
        // The seven keys of the loop plus the check pair make 8. The seven cannot coincide,
        // because the payment icons are all distinct.
        QCOMPARE(compartidos.size(), 8);
    }
};

QTEST_GUILESS_MAIN(TstConfigRecords)
#include "tst_config_records.moc"
