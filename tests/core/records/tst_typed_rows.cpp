// Records read straight from a statement's row (fromRow) are the records fromMap builds from the
// same row as a map: every field, NULLs, both stored date forms, integer-valued amounts, and the
// same error when a row is refused. Rows come from a real database file; the table that holds them
// declares no column types, so each value keeps the kind it was written with (an amount written
// as an integer stays an integer, as in files of older versions).
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/records/equipo.h"
#include "core/records/producto.h"
#include "core/records/tecnico.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QtTest>

namespace {

// Each comparison writes one row into a scratch table, reads it back once as a typed record and
// once as a map handed to fromMap, and holds the two outcomes against each other, not against
// fixed values. guardarFila rebuilds the table, compararAmbosCaminos runs both readings and
// catches their refusals, and the campos overloads flatten a record into a list of QVariants that
// QCOMPARE can match. orden() goes through its rows with a new workspace for each, while
// otrosRegistros() runs the other four record types in one workspace.
Database &db()
{
    return SQLiteService::database();
}

// A date as what tells two apart: the instant, its offset and whether it is valid.
QVariant fecha(const QDateTime &d)
{
    // QDateTime's own == looks at the instant alone, so the offset is listed beside it: 10:00 in
    // UTC and 07:00 at -03:00 are equal to QDateTime but must count as different here.
    return QVariantList{d.toMSecsSinceEpoch(), d.offsetFromUtc(), d.isValid()};
}
QVariant fecha(const std::optional<QDateTime> &d)
{
    // An absent date gives an invalid QVariant and a present one a list, so a missing date cannot
    // pass for one that was read but is not valid.
    return d ? fecha(*d) : QVariant();
}
QVariant texto(const std::optional<QString> &t)
{
    // Keeps an absent text apart from an empty one: no value gives an invalid QVariant, "" gives a
    // QVariant holding a string of length zero. The Cliente row with an empty apellido relies on
    // it.
    return t ? QVariant(*t) : QVariant();
}

// Every field of each record, so that a difference in any of them shows.
QVariantList campos(const Orden &o)
{
    // The id, the dates and the cliente and equipo texts are listed beside toMap(), so the result
    // does not depend on whether, or in what form, toMap() carries them.
    return {o.toMap(),
            o.id ? QVariant(*o.id) : QVariant(),
            fecha(o.fechaIngreso),
            fecha(o.fechaEstimada),
            fecha(o.fechaEntrega),
            fecha(o.createdAt),
            fecha(o.updatedAt),
            texto(o.clienteNombre),
            texto(o.clienteTelefono),
            texto(o.clienteEmail),
            texto(o.equipoMarca),
            texto(o.equipoModelo),
            texto(o.equipoSerie)};
}
QVariantList campos(const Cliente &c)
{
    // Cliente is compared field by field, without toMap(). A field added to the record has to be
    // added here too, or a difference in it goes unnoticed.
    return {c.id ? QVariant(*c.id) : QVariant(),
            c.nombre,
            texto(c.apellido),
            texto(c.telefono),
            texto(c.email),
            texto(c.direccion),
            texto(c.notas),
            fecha(c.fechaCreacion)};
}
QVariantList campos(const Equipo &e)
{
    return {e.toMap(), fecha(e.createdAt), fecha(e.updatedAt)};
}
QVariantList campos(const Producto &p)
{
    return {p.toMap()};
}
QVariantList campos(const Tecnico &t)
{
    return {t.toMap(), fecha(t.createdAt), fecha(t.updatedAt)};
}

// The row as given, in a table without column types; `columnas` lists every column of the table
// (those the row leaves out hold NULL).
void guardarFila(const QStringList &columnas, const QVariantMap &fila)
{
    // An earlier call in the same workspace leaves its table behind, often with other columns, so
    // it is dropped first. The new table then holds exactly one row, which the reading code counts
    // on: first() for the map, a size of 1 for the list.
    db().execute(QStringLiteral("DROP TABLE IF EXISTS filas"));
    // Without a declared type SQLite converts nothing on insert: "3" stays text and 150 stays an
    // integer. An INTEGER column would turn "3" into 3, and the row meant to hold text would no
    // longer do so. The names go into the statement as they are, so they must be valid column
    // names.
    db().execute(QStringLiteral("CREATE TABLE filas (%1)").arg(columnas.join(QStringLiteral(", "))));
    db().insert(QStringLiteral("filas"), fila);
}

// The record both ways, or both errors' texts.
template <class T> void compararAmbosCaminos(const QStringList &columnas, const QVariantMap &fila)
{
    guardarFila(columnas, fila);
    const QString sql = QStringLiteral("SELECT * FROM filas");
    QString errorTipado, errorMapa;
    QList<T> tipados;
    std::optional<T> deMapa;
    // A refusal is kept as text so that the other path still runs and the two can be compared.
    // Only AppError is caught; another exception leaves this helper.
    try {
        tipados = db().rawQueryList<T>(sql);
    } catch (const AppError &e) {
        errorTipado = e.text();
    }
    try {
        deMapa = T::fromMap(db().rawQuery(sql).first());
    } catch (const AppError &e) {
        errorMapa = e.text();
    }
    // An empty text stands for no error, so this fails both when one path alone refuses the row
    // and when the two refusals are worded differently. By default a failed QCOMPARE returns from
    // this helper and not from the test function, so the later comparisons in otrosRegistros()
    // still run.
    QCOMPARE(errorTipado, errorMapa);
    // Both texts are equal by now, so a refusal means that neither path produced a record; going
    // on would read an empty optional.
    if (!errorMapa.isEmpty())
        return;
    QCOMPARE(tipados.size(), 1);
    QCOMPARE(campos(tipados.first()), campos(*deMapa));
}

// This is also the column order that SELECT * returns. The last six names are details of the
// client and the device, held in the same table so that the record can find them without a join.
const QStringList kColumnasOrden{"id",
                                 "equipo_id",
                                 "cliente_id",
                                 "tecnico_asignado",
                                 "estado",
                                 "problema_reportado",
                                 "diagnostico",
                                 "solucion",
                                 "costo_mano_obra",
                                 "costo_repuestos",
                                 "costo_total",
                                 "fecha_ingreso",
                                 "fecha_estimada",
                                 "fecha_entrega",
                                 "created_at",
                                 "updated_at",
                                 "pin_equipo",
                                 "requiere_respaldo",
                                 "datos_a_respaldar",
                                 "presupuesto_maximo",
                                 "sin_limite_presupuesto",
                                 "tipo_autorizacion",
                                 "subtotal",
                                 "descuento",
                                 "impuesto",
                                 "total",
                                 "cliente_nombre",
                                 "cliente_telefono",
                                 "cliente_email",
                                 "equipo_marca",
                                 "equipo_modelo",
                                 "equipo_serie"};

QVariantMap ordenMinima()
{
    return {{"equipo_id", qint64(3)},
            {"cliente_id", qint64(4)},
            {"fecha_ingreso", "2025-03-04T09:05:07.250"},
            {"created_at", "2025-03-04T09:05:07.250"},
            {"updated_at", "2025-03-04T09:05:07.250"}};
}

// base is taken by value, so the caller's map stays as it was. A key already present is replaced,
// and a QVariant() keeps its key but is stored as NULL: {"created_at", QVariant()} turns the date
// from ordenMinima() into a missing one.
QVariantMap con(QVariantMap base, const QVariantMap &cambios)
{
    for (auto it = cambios.cbegin(); it != cambios.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

} // namespace

class TstTypedRows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Inserting the fixture rows checks rights; they are not the point here.
    void initTestCase() { QVERIFY(SesionPrueba::adminDeFondo()); }

    // A name starting with "refused" tells what the row is meant to provoke; the comparison itself
    // asks that both paths agree, in the record or in the error text.
    void orden_data()
    {
        QTest::addColumn<QVariantMap>("fila");
        QTest::newRow("only the required columns, every other NULL") << ordenMinima();
        // QDateTime holds whole milliseconds, so the 431 microseconds of 18:00:00.000431 do not
        // fit in it; both paths must still reach the same instant. The emoji takes two UTF-16
        // units, which tests the decoding of text beyond accented letters.
        QTest::newRow("every column, program's date form with microseconds")
            << con(ordenMinima(), {{"id", qint64(7)},
                                   {"tecnico_asignado", "Soporte técnico"},
                                   {"estado", "en_proceso"},
                                   {"problema_reportado", "No enciende 🔌"},
                                   {"diagnostico", "Placa"},
                                   {"solucion", "Cambio"},
                                   {"costo_mano_obra", 12.5},
                                   {"costo_repuestos", 0.1},
                                   {"costo_total", 12.6},
                                   {"fecha_estimada", "2025-03-10T18:00:00.000431"},
                                   {"fecha_entrega", "2025-03-11T10:00:00.000"},
                                   {"pin_equipo", "0000"},
                                   {"requiere_respaldo", qint64(1)},
                                   {"datos_a_respaldar", "Fotos"},
                                   {"presupuesto_maximo", 300.75},
                                   {"sin_limite_presupuesto", qint64(0)},
                                   {"tipo_autorizacion", "presupuesto_previo"},
                                   {"subtotal", 12.6},
                                   {"descuento", 1.0},
                                   {"impuesto", 2.0},
                                   {"total", 13.6},
                                   {"cliente_nombre", "Ana"},
                                   {"cliente_telefono", "099"},
                                   {"cliente_email", "a@b.uy"},
                                   {"equipo_marca", "Moto"},
                                   {"equipo_modelo", "G5"},
                                   {"equipo_serie", "SN-1"}});
        // created_at and updated_at name the same moment, once with seconds and once without;
        // fecha_estimada has no time at all.
        QTest::newRow("SQLite's CURRENT_TIMESTAMP form and a date alone")
            << con(ordenMinima(), {{"created_at", "2024-01-15 10:00:00"},
                                   {"updated_at", "2024-01-15 10:00"},
                                   {"fecha_estimada", "2024-01-20"}});
        // The untyped table keeps these as integers, so the typed path meets an integer where it
        // fills an amount: 150 must give what fromMap makes of it. Zero and a negative value are
        // included.
        QTest::newRow("integer-valued amounts") << con(ordenMinima(), {{"costo_mano_obra", qint64(150)},
                                                                       {"costo_repuestos", qint64(0)},
                                                                       {"total", qint64(-3)},
                                                                       {"presupuesto_maximo", qint64(500)}});
        // The value 2 tells "equal to 1" from "not zero", and the other flag is stored as NULL.
        QTest::newRow("flags other than 1 are false")
            << con(ordenMinima(), {{"requiere_respaldo", qint64(2)}, {"sin_limite_presupuesto", QVariant()}});
        // A path that converted the text by itself would read 3 and accept the row.
        QTest::newRow("refused: text in an integer column") << con(ordenMinima(), {{"equipo_id", "3"}});
        QTest::newRow("refused: required date missing") << con(ordenMinima(), {{"created_at", QVariant()}});
        // February 2024 has 29 days, so this text has the right shape but names no day; checking
        // the position of the digits would not be enough to notice.
        QTest::newRow("refused: date that does not exist") << con(ordenMinima(), {{"fecha_entrega", "2024-02-30"}});
        QTest::newRow("refused: amount as text") << con(ordenMinima(), {{"descuento", "1,5"}});
        // The digits spell 4 March 2025 but are stored as a number. A path that made a string of
        // the value first could take it for a date.
        QTest::newRow("refused: a date column holding a number") << con(ordenMinima(), {{"fecha_ingreso", 20250304}});
    }
    void orden()
    {
        QFETCH(QVariantMap, fila);
        TestWorkspace ws;
        compararAmbosCaminos<Orden>(kColumnasOrden, fila);
    }

    // The other records that lists load, each with the rows that exercise its own rules.
    void otrosRegistros()
    {
        TestWorkspace ws;
        // rut_ruc is a column of the table that campos(Cliente) does not list; the first row fills
        // it, so both readings meet a value outside the compared fields.
        const QStringList cliente{"id",        "nombre", "apellido",       "telefono", "email",
                                  "direccion", "notas",  "fecha_creacion", "rut_ruc"};
        compararAmbosCaminos<Cliente>(
            cliente,
            {{"id", qint64(1)}, {"nombre", "Ana"}, {"fecha_creacion", "2024-05-01 12:30:00"}, {"rut_ruc", "x"}});
        compararAmbosCaminos<Cliente>(cliente, {{"id", qint64(2)},
                                                {"nombre", "Zoe"},
                                                {"apellido", ""},
                                                {"telefono", "099"},
                                                {"email", "z@x.uy"},
                                                {"direccion", "Calle 1"},
                                                {"notas", "ñ"},
                                                {"fecha_creacion", "2025-03-04T09:05:07.250431"}});
        // A number in a text column, with id and fecha_creacion NULL as well. If both paths refuse
        // the row their texts must match, so they have to stop at the same problem.
        compararAmbosCaminos<Cliente>(cliente, {{"nombre", qint64(5)}});

        const QStringList equipo{"id",           "cliente_id",    "tipo",       "marca",      "modelo",
                                 "numero_serie", "observaciones", "created_at", "updated_at", "cliente_nombre"};
        compararAmbosCaminos<Equipo>(equipo, {{"id", qint64(1)},
                                              {"cliente_id", qint64(2)},
                                              {"tipo", "Celular"},
                                              {"created_at", "2024-01-15 10:00:00"},
                                              {"updated_at", "2025-03-04T09:05:07.250"}});
        // The columns from marca to observaciones are filled and id is NULL, the reverse of the
        // row before.
        compararAmbosCaminos<Equipo>(equipo, {{"cliente_id", qint64(2)},
                                              {"tipo", "Tablet"},
                                              {"marca", "Lenovo"},
                                              {"modelo", "M10"},
                                              {"numero_serie", "S"},
                                              {"observaciones", "o"},
                                              {"created_at", "2024-01-15"},
                                              {"updated_at", "2024-01-15T08:00"}});
        compararAmbosCaminos<Equipo>(
            equipo,
            {{"cliente_id", qint64(2)}, {"tipo", "Tablet"}, {"created_at", "ayer"}, {"updated_at", "2024-01-15"}});

        const QStringList producto{"id",           "nombre",       "descripcion",   "codigo_interno",
                                   "stock_actual", "stock_minimo", "precio_compra", "precio_venta",
                                   "ubicacion",    "foto_path",    "created_at",    "updated_at"};
        compararAmbosCaminos<Producto>(producto, {{"id", qint64(9)},
                                                  {"nombre", "Pantalla"},
                                                  {"precio_venta", qint64(120)},
                                                  {"created_at", "2024-01-15 10:00:00"},
                                                  {"updated_at", "x"}});
        compararAmbosCaminos<Producto>(producto, {{"nombre", "Batería"},
                                                  {"codigo_interno", "BAT-1"},
                                                  {"stock_actual", qint64(3)},
                                                  {"stock_minimo", qint64(1)},
                                                  {"precio_compra", 10.25},
                                                  {"precio_venta", 20.5},
                                                  {"ubicacion", "A1"},
                                                  {"foto_path", "/f.jpg"},
                                                  {"created_at", "a"},
                                                  {"updated_at", "b"}});
        compararAmbosCaminos<Producto>(producto, {{"nombre", "Sin precio"}, {"created_at", "a"}, {"updated_at", "b"}});
        // 1.5 is a real number in a column that the row above fills with an integer; both paths
        // must refuse it alike or make the same count of it.
        compararAmbosCaminos<Producto>(producto, {{"nombre", "Stock"},
                                                  {"stock_actual", 1.5},
                                                  {"precio_venta", 1},
                                                  {"created_at", "a"},
                                                  {"updated_at", "b"}});

        const QStringList tecnico{"id",          "nombre",       "pin_hash",  "rol",      "activo",
                                  "created_at",  "updated_at",   "email",     "telefono", "foto_path",
                                  "avatar_type", "avatar_color", "pin_length"};
        compararAmbosCaminos<Tecnico>(tecnico, {{"id", qint64(1)},
                                                {"nombre", "Ana"},
                                                {"pin_hash", "h"},
                                                {"activo", qint64(1)},
                                                {"created_at", "2024-01-15 10:00:00"},
                                                {"updated_at", "2024-01-15T10:00:00.000"},
                                                {"pin_length", qint64(4)}});
        compararAmbosCaminos<Tecnico>(tecnico, {{"nombre", "Ana"},
                                                {"pin_hash", "h"},
                                                {"rol", "admin"},
                                                {"activo", qint64(2)},
                                                {"created_at", "2024-01-15"},
                                                {"updated_at", "2024-01-15"},
                                                {"email", "e"},
                                                {"telefono", "t"},
                                                {"foto_path", "f"},
                                                {"avatar_type", "x"},
                                                {"avatar_color", "#000000"}});
        // Adds the NULL case of activo to the 1 and the 2 tested above, and leaves rol NULL too.
        compararAmbosCaminos<Tecnico>(
            tecnico,
            {{"nombre", "Ana"}, {"pin_hash", "h"}, {"created_at", "2024-01-15"}, {"updated_at", "2024-01-15"}});
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output included below has to be
// compiled with it; without it the program does not link.
QTEST_GUILESS_MAIN(TstTypedRows)
#include "tst_typed_rows.moc"
