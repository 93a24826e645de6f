// Customer, device-intake and inventory operations.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/text_fold.h"
#include "core/records/producto.h"
#include "core/records/cliente.h"
#include "core/records/equipo.h"
#include "core/records/estado_fisico.h"
#include "core/records/foto_equipo.h"
#include "support/bd_prueba.h"
#include "support/plegado_prueba.h"
#include "support/test_workspace.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <tuple>

namespace {

// The service's own connection, so the rows a test writes or reads directly are those the service
// works on. Each test creates its TestWorkspace before using it.
Database &db()
{
    return SQLiteService::database();
}

// Takes the names of any record type with a `nombre` field and keeps the order of the list, so
// comparing the result checks both which records came and in what order.
template <class Registro> QStringList nombres(const QList<Registro> &registros)
{
    QStringList out;
    for (const auto &r : registros)
        out << r.nombre;
    return out;
}

// Every product, read whole and sorted here as every list sorts names.
QList<Producto> todosLosProductos()
{
    // Uses its own SQL instead of the paged reads, so the tests can hold the two against each
    // other.
    QList<Producto> productos = db().rawQueryList<Producto>(QStringLiteral("SELECT * FROM inventario ORDER BY id"));
    TextFold::sortByName(productos, [](const Producto &p) -> const QString & { return p.nombre; });
    return productos;
}

// Every product the way the lists read them: page after page.
QList<Producto> todasLasPaginasDeProductos()
{
    QList<Producto> out = SQLiteService::getProductosPaginados();
    // Only a full page can have a successor, so a shorter one ends the loop. When the products
    // fill their pages exactly, one more read returns an empty page and ends it; last() is called
    // on full pages only.
    for (QList<Producto> pagina = out; pagina.size() == SQLiteService::kTamanoPaginaProductos;) {
        pagina = SQLiteService::getProductosPaginados(SQLiteService::claveProducto(pagina.last()));
        out += pagina;
    }
    return out;
}

// A customer row as written: id, nombre, apellido.
struct FilaCliente {
    // The order of the fields matters: the data rows fill them by position, and the test takes
    // them apart with a structured binding.
    qint64 id;
    QString nombre, apellido;
};
using Filas = QList<FilaCliente>;

}  // namespace

// Lets a whole list of rows travel in one column of test data. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Filas)

class TstClientesInventarioOps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The full lists come in the order of a read sorted by name in the database, then by folded
    // name: same names ordered by surname, then by id (customers) or by id (products), whatever
    // order they were written in.
    void fullListsKeepTheSortedReadOrder()
    {
        TestWorkspace ws;
        // Surnames beyond U+FFFF go after U+E000..U+FFFF, as SQLite compares text.
        const QStringList nombresDesordenados{"María", "maria", "Zoe", "María", "Ana", "MARÍA", "ana", "María", "Zoe",
                                              "Zoe", "Zoe"};
        const QStringList apellidos{"Sosa", "Pérez", "", "Alba", "Gil", "Núñez", "", "Sosa", "Abad", "😀", "Ａ"};
        db().transaction([&] {
            for (qsizetype i = 0; i < nombresDesordenados.size(); ++i) {
                // The same names go into both tables. Products have no surname, so equal names
                // there are told apart by id alone.
                SQLiteService::insertCliente(QVariantMap{{"nombre", nombresDesordenados.at(i)},
                                                         {"apellido", apellidos.at(i)}});
                SQLiteService::insertProducto(QVariantMap{{"nombre", nombresDesordenados.at(i)}, {"precio_venta", 1}});
            }
        });
        // The comparison uses ids because names would hide a wrong order: "María" appears three
        // times and "Zoe" four times, and swapping two of them would not show in a list of names.
        const auto idsDe = [](const auto &registros) {
            QList<qint64> ids;
            for (const auto &r : registros)
                ids << r.id.value_or(0);
            return ids;
        };
        QList<Cliente> clientes = db().rawQueryList<Cliente>(QStringLiteral("SELECT * FROM clientes ORDER BY nombre ASC"));
        TextFold::sortByName(clientes, [](const Cliente &c) -> const QString & { return c.nombre; });
        QCOMPARE(idsDe(SQLiteService::getClientes()), idsDe(clientes));
        QList<Producto> productos =
            db().rawQueryList<Producto>(QStringLiteral("SELECT * FROM inventario ORDER BY nombre ASC, id"));
        TextFold::sortByName(productos, [](const Producto &p) -> const QString & { return p.nombre; });
        // These 11 products fit in a single page, so this checks the order within a page;
        // productPagesCoverEveryRowOnce checks it across pages.
        QCOMPARE(idsDe(todasLasPaginasDeProductos()), idsDe(productos));
        // Two empty lists would also compare equal above, so the number of rows is checked as
        // well.
        QCOMPARE(SQLiteService::getClientes().size(), nombresDesordenados.size());
    }

    // Ties in the full customer list: names that fold alike go by their exact text (UTF-16
    // order), then by surname as SQLite compares text (code points), then by id.
    void fullCustomerListTies_data()
    {
        QTest::addColumn<Filas>("filas"); // inserted in this order
        QTest::addColumn<QList<qint64>>("ids"); // the expected order
        // All five names fold to "maria", so the UTF-16 units decide: I (0x49) comes before Í
        // (0xCD), and capitals come before small letters. That gives MARIA, MARÍA, Maria, María,
        // maria.
        QTest::newRow("mismo nombre plegado, distinto caso y acentos")
            << Filas{{1, "maria", "X"}, {2, "María", "X"}, {3, "MARÍA", "X"}, {4, "Maria", "X"}, {5, "MARIA", "X"}}
            << QList<qint64>{5, 3, 4, 2, 1};
        // The exact name outranks the surname: "Ana Zuluaga" (2) comes before "ana Abad" (1),
        // since A is 0x41 and a is 0x61. "ÁNA" is last because Á is 0xC1.
        QTest::newRow("nombre exacto antes que apellido")
            << Filas{{1, "ana", "Abad"}, {2, "Ana", "Zuluaga"}, {3, "ÁNA", "Abad"}, {4, "Ana", "Abad"}}
            << QList<qint64>{4, 2, 1, 3};
        // Surnames compare by plain code points without folding: the empty one first, "Alba"
        // before the longer "Alba Sosa", then "Zeta" before "alba", because capitals come before
        // small letters, and "Álvarez" last.
        QTest::newRow("mismo nombre, distintos apellidos")
            << Filas{{1, "Beto", "Zeta"}, {2, "Beto", "alba"}, {3, "Beto", "Álvarez"}, {4, "Beto", "Alba"},
                     {5, "Beto", ""}, {6, "Beto", "Alba Sosa"}}
            << QList<qint64>{5, 4, 6, 1, 2, 3};
        // By code points Ａ (U+FF21) comes before 😀 (U+1F600). Comparing UTF-16 units would swap
        // them, since the emoji starts with the surrogate 0xD83D, which is below 0xFF21.
        QTest::newRow("apellidos más allá de U+FFFF")
            << Filas{{1, "Zoe", "😀"}, {2, "Zoe", "Ａ"}, {3, "Zoe", "z"}, {4, "Zoe", "\u00ff"}}
            << QList<qint64>{3, 4, 2, 1};
        // Three rows are the same "Ana Gil" and are inserted as 30, 20, 5, so returning them in
        // the order of insertion would not pass.
        QTest::newRow("mismo nombre y apellido, distintos ids")
            << Filas{{30, "Ana", "Gil"}, {10, "ana", "Gil"}, {20, "Ana", "Gil"}, {5, "Ana", "Gil"}, {7, "ANA", "Gil"}}
            << QList<qint64>{7, 5, 20, 30, 10};
        // The folded groups come first: ana, angel, zoe. Within "angel" the exact name decides, so
        // 5 leads despite its surname Z, and only 7 and 2, both "ángel", are ordered by surname.
        QTest::newRow("grupos plegados mezclados")
            << Filas{{1, "Zoe", "A"}, {2, "ángel", "B"}, {3, "Ana", "C"}, {4, "ÁNGEL", "A"}, {5, "angel", "Z"},
                     {6, "Ángel", "A"}, {7, "ángel", "A"}}
            << QList<qint64>{3, 5, 4, 6, 7, 2, 1};
    }

    void fullCustomerListTies()
    {
        QFETCH(Filas, filas);
        QFETCH(QList<qint64>, ids);
        TestWorkspace ws;
        db().transaction([&] {
            for (const auto &[id, nombre, apellido] : filas) {
                // The id is written explicitly, so the expected list can name rows directly and
                // the order of insertion can differ from the order of ids.
                QVariantMap fila{{"id", id}, {"nombre", nombre}, {"apellido", apellido}};
                SQLiteService::insertCliente(fila);
            }
        });
        QList<qint64> obtenidos;
        for (const Cliente &c : SQLiteService::getClientes())
            obtenidos << c.id.value_or(0);
        QCOMPARE(obtenidos, ids);
    }

    // Many customers sharing few names and surnames in every variant of case and accents, written
    // in a shuffled order, come in the order the rule gives pair by pair.
    void fullCustomerListFollowsTheRuleWithManyTies()
    {
        TestWorkspace ws;
        // Fourteen names and nine surnames make 126 pairs for 700 customers, more than five rows a
        // pair on average, so many comparisons come down to the id.
        const QStringList nombres{"ana", "Ana", "ÁNA", "Ángel", "angel", "ÁNGEL", "Zoe", "zoé", "Ñandú", "nandu",
                                  "😀a", "ａna", "Ana María", "ana maría"};
        const QStringList apellidos{"", "Gil", "gil", "Álvarez", "Alba", "Ａ", "😀", "z", "Gil Sosa"};
        // A fixed seed makes the generator give the same sequence on every run, so a failure can
        // be repeated.
        QRandomGenerator azar(20261216);
        QList<qint64> ids;
        for (qint64 id = 1; id <= 700; ++id)
            ids << id;
        std::shuffle(ids.begin(), ids.end(), azar);
        db().transaction([&] {
            for (const qint64 id : std::as_const(ids)) {
                QVariantMap fila{{"id", id},
                                 {"nombre", nombres.at(azar.bounded(int(nombres.size())))},
                                 {"apellido", apellidos.at(azar.bounded(int(apellidos.size())))}};
                SQLiteService::insertCliente(fila);
            }
        });
        const QList<Cliente> clientes = SQLiteService::getClientes();
        QCOMPARE(clientes.size(), ids.size());
        // The surname counts only between equal names, and the id only when the surnames are equal
        // too. Ids are unique, so one of two different customers always comes first; a missing
        // surname counts as empty.
        const auto antes = [](const Cliente &a, const Cliente &b) {
            if (const int c = TextFold::compare(a.nombre, b.nombre); c != 0)
                return c < 0;
            if (const int c = TextFold::compareCodePoints(a.apellido.value_or(QString()), b.apellido.value_or(QString()));
                c != 0)
                return c < 0;
            return a.id.value_or(0) < b.id.value_or(0);
        };
        // Comparing neighbours is enough, because the rule is transitive. It is also strict, so
        // the same customer returned twice in a row would fail here.
        for (qsizetype i = 1; i < clientes.size(); ++i)
            QVERIFY2(antes(clientes.at(i - 1), clientes.at(i)),
                     qPrintable(clientes.at(i - 1).toString() + QStringLiteral(" / ") + clientes.at(i).toString()));
    }

    // Several new customers in one statement: each written as insertCliente writes one, with
    // the ids in the order given; a customer the bounds, a trigger's refusal or a trigger that
    // skips it keeps out of the file leaves none of the others written.
    void newCustomersTogether()
    {
        TestWorkspace ws;
        using Nuevo = SQLiteService::ClienteNuevo;
        // One customer written beforehand fixes the starting id: the batch must get the next
        // three, and the query below leaves this one out by asking for larger ids.
        const qint64 antes = SQLiteService::insertCliente(QVariantMap{{"nombre", "Previa"}});
        const QList<qint64> ids = SQLiteService::insertClientes(
            {Nuevo{.nombre = "Zoe", .telefono = "099"}, Nuevo{.nombre = "Ana", .apellido = "Gil", .email = "a@x.com"},
             Nuevo{.nombre = "Beto", .direccion = "Calle 1", .notas = "nota"}});
        QCOMPARE(ids, (QList<qint64>{antes + 1, antes + 2, antes + 3}));
        const RowList filas = db().rawQuery(
            "SELECT nombre, apellido, telefono, email, direccion, notas, fecha_creacion, ultima_modificacion "
            "FROM clientes WHERE id > ? ORDER BY id",
            {antes});
        QStringList leidas;
        // The sign ∅ stands for NULL, which would otherwise look like empty text. It shows that a
        // surname left out is stored as empty text, while the other fields left out stay NULL.
        for (const QVariantMap &f : filas) {
            QStringList campos;
            for (const char *c : {"nombre", "apellido", "telefono", "email", "direccion", "notas"})
                campos << (f.value(c).isNull() ? QStringLiteral("∅") : f.value(c).toString());
            leidas << campos.join('|');
            // The whole batch shares one creation date, and each customer starts with its
            // modification date equal to it.
            QCOMPARE(f.value("fecha_creacion"), filas.first().value("fecha_creacion"));
            QCOMPARE(f.value("ultima_modificacion"), f.value("fecha_creacion"));
        }
        QCOMPARE(leidas, (QStringList{"Zoe||099|∅|∅|∅", "Ana|Gil|∅|a@x.com|∅|∅", "Beto||∅|∅|Calle 1|nota"}));
        QVERIFY(IsoDate::parse(filas.first().value("fecha_creacion").toString()));

        // Turns each outcome into text, so one comparison covers both success and the kind of
        // refusal. The database handler comes first and gives a fixed text, so the test does not
        // depend on SQLite's wording.
        const auto fallo = [](const QList<Nuevo> &clientes) -> QString {
            try {
                SQLiteService::insertClientes(clientes);
                return QStringLiteral("stored");
            } catch (const DatabaseException &) {
                return QStringLiteral("refused by SQLite");
            } catch (const AppError &e) {
                return e.message();
            }
        };
        // ABORT makes the statement fail with an error, while IGNORE in the next trigger drops the
        // row without one, so there only the number of rows written can show that a customer is
        // missing.
        db().execute("CREATE TRIGGER falla BEFORE INSERT ON clientes WHEN NEW.nombre = 'Falla' "
                     "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
        db().execute("CREATE TRIGGER salta BEFORE INSERT ON clientes WHEN NEW.nombre = 'Salta' "
                     "BEGIN SELECT RAISE(IGNORE); END");
        QCOMPARE(fallo({Nuevo{.nombre = "Uno"}, Nuevo{.nombre = "Falla"}}), QStringLiteral("refused by SQLite"));
        // "Salta" is skipped without an error, so two of the three rows go in. The message reports
        // that shortfall, and the count at the end shows that "Dos" and "Tres" did not stay.
        QCOMPARE(fallo({Nuevo{.nombre = "Dos"}, Nuevo{.nombre = "Salta"}, Nuevo{.nombre = "Tres"}}),
                 QStringLiteral("Se guardaron 2 de 3 clientes"));
        // The phone is one character over its limit. The valid "Cuatro" in the same call must not
        // be stored either.
        QCOMPARE(fallo({Nuevo{.nombre = "Cuatro"}, Nuevo{.nombre = "Largo", .telefono = QString(51, '9')}}),
                 QStringLiteral("El campo telefono tiene 51 caracteres; el máximo es 50"));
        // One customer more than a single statement takes, the smallest batch that must be
        // refused.
        QCOMPARE(fallo(QList<Nuevo>(SQLiteService::kClientesPorSentencia + 1, Nuevo{.nombre = "Muchos"})),
                 QStringLiteral("Demasiados clientes para una sola sentencia"));
        // "Previa" and the three customers of the first batch; nothing from the four refused calls
        // remains.
        QCOMPARE(db().rawQuery("SELECT id FROM clientes").size(), 4);
    }

    // Follows one customer through insertion, reading, update and deletion, with two more beside
    // it so that the order of the list can be checked.
    void customers()
    {
        TestWorkspace ws;
        // A named map, because insertCliente adds the two dates to the map it is given and the
        // next checks read them from there.
        QVariantMap sinApellido{{"nombre", "Zoe"}, {"telefono", "099"}};
        const qint64 zoe = SQLiteService::insertCliente(sinApellido);
        QVERIFY(sinApellido.contains("fecha_creacion"));
        QCOMPARE(sinApellido.value("fecha_creacion"), sinApellido.value("ultima_modificacion"));
        SQLiteService::insertCliente(QVariantMap{{"nombre", "ana"}, {"apellido", QVariant()}});
        SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}, {"apellido", "Gil"}});

        const QVariantMap row = *SQLiteService::getClienteById(zoe);
        QCOMPARE(row.value("apellido").toString(), QString(""));
        // The text comparison above cannot tell NULL from empty text, so this line checks that a
        // surname left out is stored as a value.
        QVERIFY(!row.value("apellido").isNull());
        QVERIFY(!SQLiteService::getClienteById(999));
        // By name, case and accents aside; the exact text breaks a tie.
        QCOMPARE(nombres(SQLiteService::getClientes()), (QStringList{"Ana", "ana", "Zoe"}));
        const Cliente c = Cliente::fromMap(row);
        QCOMPARE(c.telefono, std::optional<QString>("099"));

        // A key with a null value clears its column, and a column not in the map is left alone.
        // The checks below cover both: the phone becomes NULL, while the name and creation date
        // stay.
        QVariantMap cambios{{"email", "zoe@x.uy"}, {"telefono", QVariant()}};
        QCOMPARE(SQLiteService::updateCliente(zoe, cambios), 1);
        QVERIFY(cambios.contains("ultima_modificacion"));
        const QVariantMap despues = *SQLiteService::getClienteById(zoe);
        QCOMPARE(despues.value("email").toString(), QStringLiteral("zoe@x.uy"));
        QVERIFY(despues.value("telefono").isNull());
        QCOMPARE(despues.value("nombre").toString(), QStringLiteral("Zoe"));
        QCOMPARE(despues.value("fecha_creacion"), row.value("fecha_creacion"));

        // Deleting a customer takes its devices with it; a second delete finds nobody.
        SQLiteService::insertEquipo(Equipo{.clienteId = zoe, .tipo = "Tablet"}.toMap());
        // The result counts the devices deleted along with the customer, here the one tablet added
        // just before.
        QCOMPARE(SQLiteService::deleteClienteConEquipos(zoe).equipos, 1);
        QVERIFY(db().rawQuery("SELECT * FROM equipos WHERE cliente_id = ?", {zoe}).isEmpty());
        QVERIFY(!SQLiteService::getClienteById(zoe));
        QString segunda;
        // If nothing is thrown, `segunda` stays empty and the comparison after it fails, so a
        // silent second delete does not pass.
        try {
            SQLiteService::deleteClienteConEquipos(zoe);
        } catch (const std::exception &e) {
            segunda = errorText(e);
        }
        QCOMPARE(segunda, QStringLiteral("Cliente #%1 no encontrado").arg(zoe));
    }

    // The intake's lookup: name, surname or phone, case and accents ignored, those starting
    // with the text first, a bounded number.
    void customerLookup_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QStringList>("encontrados"); // "nombre apellido"
        // "María López" starts with the text and comes first; "Ana María Paz" only contains it.
        QTest::newRow("nombre sin acento") << "maria" << 10 << QStringList{"María López", "Ana María Paz"};
        QTest::newRow("nombre en mayusculas") << "JOSÉ" << 10 << QStringList{"José Núñez"};
        QTest::newRow("apellido sin acento ni eñe") << "nunez" << 10 << QStringList{"José Núñez"};
        QTest::newRow("apellido dentro") << "pez" << 10 << QStringList{"María López"};
        // The expected text ends in a space because Zoe has no surname and the test joins both
        // parts with a space.
        QTest::newRow("telefono") << "099 12" << 10 << QStringList{"Zoe "};
        QTest::newRow("parte del telefono") << "345" << 10 << QStringList{"Zoe "};
        // Ana and Ángel start with "an" once accents are dropped, so they come before Juan, who
        // only contains it.
        QTest::newRow("primero los que empiezan") << "an" << 10
                                                  << QStringList{"Ana María Paz", "Ángel Ruiz", "Juan Díaz"};
        // Four customers contain an "a". The limit keeps the first two in the order of the lookup,
        // those that start with it.
        QTest::newRow("limite") << "a" << 2 << QStringList{"Ana María Paz", "Ángel Ruiz"};
        QTest::newRow("nada") << "xyz" << 10 << QStringList{};
        // Empty text finds nobody, not everybody.
        QTest::newRow("vacio") << "" << 10 << QStringList{};
        QTest::newRow("comodin de SQL es texto") << "%" << 10 << QStringList{};
    }

    void customerLookup()
    {
        QFETCH(QString, texto);
        QFETCH(int, limite);
        QFETCH(QStringList, encontrados);
        TestWorkspace ws;
        // The phone is a QVariant so that some customers can have none, and the lookup also has to
        // cope with a NULL in that column.
        for (const auto &[nombre, apellido, telefono] : std::initializer_list<std::tuple<const char *, const char *, QVariant>>{
                 {"María", "López", QVariant()},
                 {"José", "Núñez", QStringLiteral("098 777 000")},
                 {"Ana María", "Paz", QVariant()},
                 {"Zoe", "", QStringLiteral("099 12 345")},
                 {"Ángel", "Ruiz", QVariant()},
                 {"Juan", "Díaz", QVariant()},
             })
            SQLiteService::insertCliente(QVariantMap{{"nombre", QString::fromUtf8(nombre)},
                                                     {"apellido", QString::fromUtf8(apellido)},
                                                     {"telefono", telefono}});
        // Name and surname are joined as in the expected data, and the list is compared in order,
        // since the ranking is part of what is tested.
        QStringList vistos;
        for (const Cliente &c : SQLiteService::buscarClientes(texto, limite)) {
            vistos << c.nombre + QLatin1Char(' ') + c.apellido.value_or(QString());
            // What the chosen customer's card shows comes with it.
            QVERIFY(c.id.has_value());
        }
        QCOMPARE(vistos, encontrados);
    }

    // Thousands of matches, lying at the start of the names' order or far into it: the lookup
    // through the search index gives what the plain search over every row gives.
    void customerLookupWithManyMatches()
    {
        TestWorkspace ws;
        // Half of the 9000 customers are "Zulema" and half "Ana" with a number from 0 to 88. Every
        // seventh has the surname "Ulema", so "ulem" matches inside one column and at the start of
        // another.
        db().transaction([] {
            for (int i = 0; i < 9000; ++i) {
                const bool ana = i % 2;
                db().insert("clientes", {{"nombre", ana ? QStringLiteral("Ana %1").arg(i % 89) : QStringLiteral("Zulema")},
                                         {"apellido", i % 7 ? QStringLiteral("Pérez") : QStringLiteral("Ulema")},
                                         {"telefono", QStringLiteral("099 %1").arg(i)}});
            }
        });
        // One letter: "a" and "u" start enough of the first names, "z" only names far into the order.
        for (const char *t : {"zulema", "ana", "ulem", "a", "u", "z", "ema", "099 1"}) {
            // The reference query gets the text already folded, while buscarClientes gets it as a
            // user would type it.
            const QString q = TextFold::fold(QString::fromUtf8(t));
            QList<qint64> esperados;
            // The reference goes over every row: fold_match above 0 means a match, and lower
            // values come first. Ties go by name, surname and id, so the order is fully determined
            // and the two lists of 30 can be compared id by id.
            for (const QVariantMap &f :
                 db().rawQuery("SELECT id FROM clientes WHERE fold_match(?, nombre, apellido, telefono) > 0 ORDER BY "
                               "fold_match(?, nombre, apellido, telefono), nombre COLLATE NOCASE, apellido COLLATE NOCASE, "
                               "id LIMIT 30",
                               {q, q}))
                esperados << f.value("id").toLongLong();
            QList<qint64> vistos;
            for (const Cliente &c : SQLiteService::buscarClientes(QString::fromUtf8(t), 30))
                vistos << *c.id;
            QCOMPARE(vistos, esperados);
        }
    }

    // Writes the rows of a device intake, a device with its photo and its physical state, and
    // reads them back. Each row needs the id returned by the insert before it: customer, then
    // device, then the other two.
    void intakeRows()
    {
        TestWorkspace ws;
        const qint64 c = SQLiteService::insertCliente(QVariantMap{{"nombre", "Ana"}});
        const Equipo e{.clienteId = c, .tipo = "Celular", .marca = QStringLiteral("Moto")};
        const qint64 equipoId = SQLiteService::insertEquipo(e.toMap());
        // Writing through toMap and reading through fromMap must agree on the column names, or the
        // brand would come back empty.
        QCOMPARE(Equipo::fromMap(db().rawQuery("SELECT * FROM equipos").first()).marca, e.marca);

        const FotoEquipo foto{.equipoId = equipoId, .rutaFoto = "/fotos/1.jpg", .fechaCaptura = QDateTime::currentDateTime()};
        const qint64 fotoId = SQLiteService::insertFotoEquipo(foto.toMap());
        QVERIFY(fotoId > 0);
        QCOMPARE(FotoEquipo::fromMap(db().rawQuery("SELECT * FROM fotos_equipos").first()).rutaFoto,
                 QStringLiteral("/fotos/1.jpg"));

        const EstadoFisico ef{.equipoId = equipoId,
                              .descripcionEstado = "Rayado",
                              .accesoriosEntregados = "Cargador",
                              .observaciones = "",
                              .registradoPor = QStringLiteral("Luis")};
        SQLiteService::insertEstadoFisico(ef.toMap());
        const QVariantMap r = db().rawQuery("SELECT * FROM estado_fisico").first();
        // The physical state is recorded without an order, and the column must then hold NULL.
        QVERIFY(r.value("orden_id").isNull());
        QCOMPARE(r.value("accesorios_entregados").toString(), QStringLiteral("Cargador"));
        QCOMPARE(r.value("registrado_por").toString(), QStringLiteral("Luis"));
    }

    // Walks 120 products page by page: two full pages of 50 and a last one of 20.
    void productPages()
    {
        TestWorkspace ws;
        db().transaction([] {
            // Padding to three digits makes the order of the text the order of the numbers;
            // without it P10 would come before P2.
            for (int i = 1; i <= 120; ++i)
                SQLiteService::insertProducto(
                    QVariantMap{{"nombre", QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'))}, {"precio_venta", 1}});
        });
        const QList<Producto> primera = SQLiteService::getProductosPaginados();
        QCOMPARE(primera.size(), 50);
        QCOMPARE(primera.first().nombre, QStringLiteral("P001"));
        // The key of the last product seen marks where to go on. The next page starts strictly
        // after it: P050 ends the first page and P051 opens the second.
        const QList<Producto> segunda = SQLiteService::getProductosPaginados(SQLiteService::claveProducto(primera.last()));
        QCOMPARE(segunda.size(), 50);
        QCOMPARE(segunda.first().nombre, QStringLiteral("P051"));
        QCOMPARE(segunda.last().nombre, QStringLiteral("P100"));
        // The null search text passed here must act like no search at all, so the 20 products that
        // are left still come.
        const QList<Producto> tercera =
            SQLiteService::getProductosPaginados(SQLiteService::claveProducto(segunda.last()), QString());
        QCOMPARE(tercera.size(), 20);
        QCOMPARE(tercera.last().nombre, QStringLiteral("P120"));
        QCOMPARE(SQLiteService::contarProductos(), 120);
        QCOMPARE(todosLosProductos().size(), 120);
    }

    // Page after page, with names repeated across page ends, a search and a stock filter: every
    // matching product comes exactly once, in the order of one full sorted read.
    void productPagesCoverEveryRowOnce_data()
    {
        QTest::addColumn<QString>("busqueda");
        // The stock filter travels as an int and is cast back to FiltroStock in the test.
        QTest::addColumn<int>("filtro");
        QTest::newRow("every product") << QString() << int(FiltroStock::todos);
        QTest::newRow("search") << QStringLiteral("cable") << int(FiltroStock::todos);
        QTest::newRow("stock filter") << QString() << int(FiltroStock::sinStock);
        QTest::newRow("search and filter") << QStringLiteral("a") << int(FiltroStock::sinStock);
    }

    // Collects the ids page by page as a list would and compares them with the same selection made
    // in memory, so a row lost or repeated at a page end shows up.
    void productPagesCoverEveryRowOnce()
    {
        QFETCH(QString, busqueda);
        QFETCH(int, filtro);
        TestWorkspace ws;
        db().transaction([] {
            // Many products share each name, so page ends fall inside runs of equal names.
            const char *nombres[] = {"Cable", "Batería", "cable", "Zócalo", "Antena"};
            // As i grows, i * 7 % 5 goes through 0, 2, 4, 1, 3, so each name gets 52 of the 260
            // products, more than a page holds. One in three has no stock, 87 in all.
            for (int i = 0; i < 260; ++i)
                SQLiteService::insertProducto(QVariantMap{{"nombre", QString::fromUtf8(nombres[(i * 7) % 5])},
                                                          {"stock_actual", i % 3},
                                                          {"precio_venta", 1}});
        });
        const std::optional<QString> texto = busqueda.isEmpty() ? std::nullopt : std::optional(busqueda);
        QList<qint64> paginado;
        // Without a key the first page is read; from then on it holds the last product seen.
        std::optional<SQLiteService::ClaveProducto> despues;
        // The longest case needs six pages. The limit of 20 makes a key that does not advance fail
        // the comparison instead of looping forever.
        for (int vuelta = 0; vuelta < 20; ++vuelta) {
            const QList<Producto> pagina = SQLiteService::getProductosPaginados(despues, texto, FiltroStock(filtro));
            for (const Producto &p : pagina)
                paginado << *p.id;
            if (pagina.size() < SQLiteService::kTamanoPaginaProductos)
                break;
            despues = SQLiteService::claveProducto(pagina.last());
        }
        QList<qint64> esperado;
        QList<Producto> todos = todosLosProductos();
        // Folded name, then the exact name, then the id; each compared as its UTF-8 bytes.
        const auto clave = [](const Producto &p) {
            return std::tuple(TextFold::fold(p.nombre).toUtf8(), p.nombre.toUtf8(), *p.id);
        };
        // std::sort may reorder equal elements, but the id in the key leaves none equal, so there
        // is only one possible result.
        std::sort(todos.begin(), todos.end(), [&](const Producto &a, const Producto &b) { return clave(a) < clave(b); });
        for (const Producto &p : std::as_const(todos)) {
            // Comparing names is enough here, since these products are written without a code.
            const bool coincide = !texto || TextFold::fold(p.nombre).contains(TextFold::fold(*texto));
            const bool enFiltro = FiltroStock(filtro) == FiltroStock::todos || p.stockActual <= 0;
            if (coincide && enFiltro)
                esperado << *p.id;
        }
        // Makes sure each case needs more than one page; with fewer matches the keys between pages
        // would go untested.
        QVERIFY(esperado.size() > SQLiteService::kTamanoPaginaProductos);
        QCOMPARE(paginado, esperado);
        // The count must apply the same search and filter as the pages.
        QCOMPARE(SQLiteService::contarProductos(texto, FiltroStock(filtro)), esperado.size());
    }

    // A search of the inventory (its count, its first two pages) costs what its matches cost: twice
    // as many other products leave the work the same, with many matches or few, a short text, no
    // text and a stock filter. The pages hold the rows of one full sorted read, also for many
    // matches that lie far into the order ("flex", whose matches are the other products).
    void productSearchWorkDoesNotGrowWithTheTable_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<int>("filtro");
        // Zero or more is the exact number of matches, before and after the extra products. The
        // value -1 means that the count must grow by the 4000 added, and -2 that the added
        // products are themselves the matches.
        QTest::addColumn<int>("esperados");
        QTest::newRow("many matches") << QStringLiteral("cable") << int(FiltroStock::todos) << 4500;
        QTest::newRow("few matches") << QStringLiteral("bateria") << int(FiltroStock::todos) << 120;
        QTest::newRow("short text") << QStringLiteral("ca") << int(FiltroStock::todos) << 4500;
        QTest::newRow("no text") << QString() << int(FiltroStock::todos) << -1;
        // The 4500 cables alternate between stock 0 and 1, so 2250 of them are out of stock.
        QTest::newRow("text and stock filter") << QStringLiteral("cable") << int(FiltroStock::sinStock) << 2250;
        QTest::newRow("many matches far into the order") << QStringLiteral("flex") << int(FiltroStock::todos) << -2;
    }

    // Measures the same search with 4000 and then 8000 other products in the table, checking the
    // rows found each time, and compares the work in database steps, which do not depend on how
    // busy the machine is.
    void productSearchWorkDoesNotGrowWithTheTable()
    {
        QFETCH(QString, busqueda);
        QFETCH(int, filtro);
        QFETCH(int, esperados);
        TestWorkspace ws;
        db().transaction([] {
            for (int i = 0; i < 4500; ++i)
                SQLiteService::insertProducto(QVariantMap{{"nombre", QStringLiteral("Cable %1").arg(i)},
                                                          {"stock_actual", i % 2},
                                                          {"precio_venta", 1}});
            for (int i = 0; i < 120; ++i)
                SQLiteService::insertProducto(
                    QVariantMap{{"nombre", QStringLiteral("Batería %1").arg(i)}, {"stock_actual", 3}, {"precio_venta", 1}});
        });
        // Numbering from `desde` keeps the names distinct between the two calls. These products
        // have no stock, so they pass the stock filter and only the text can exclude them.
        const auto otros = [](int desde, int n) {
            db().transaction([&] {
                for (int i = desde; i < desde + n; ++i)
                    SQLiteService::insertProducto(
                        QVariantMap{{"nombre", QStringLiteral("Flex %1").arg(i)}, {"stock_actual", 0}, {"precio_venta", 1}});
            });
        };
        const std::optional<QString> texto = busqueda.isEmpty() ? std::nullopt : std::optional(busqueda);
        const FiltroStock f = FiltroStock(filtro);
        // What one measured run gives: the state of the index, the steps spent, the total, the
        // sizes of the two pages and the ids they held.
        struct Busqueda {
            bool conIndice = false;
            qint64 pasos = 0;
            int total = 0;
            qsizetype primera = 0;
            qsizetype segunda = 0;
            QList<qint64> ids;
        };
        const auto buscar = [&] {
            // The rows just written are folded into the index first, outside the count (a read
            // folds only its share of them).
            const bool alDia = indiceAlDia();
            // Counting starts here, after the index is up to date, and is read once the second
            // page is in, so it covers the count and the two page reads.
            PasosSql pasos;
            Busqueda b;
            b.conIndice = alDia;
            b.total = SQLiteService::contarProductos(texto, f);
            const QList<Producto> primera = SQLiteService::getProductosPaginados(std::nullopt, texto, f);
            b.primera = primera.size();
            QList<Producto> segunda;
            // The key comes from the last product, so an empty first page leaves the second empty
            // instead of calling last() on an empty list.
            if (!primera.isEmpty())
                segunda = SQLiteService::getProductosPaginados(SQLiteService::claveProducto(primera.last()), texto, f);
            b.segunda = segunda.size();
            b.pasos = pasos.pasos();
            for (const Producto &p : primera + segunda)
                b.ids << *p.id;
            return b;
        };
        // The first hundred matches of every product read and sorted in memory.
        const auto esperadas = [&] {
            QList<Producto> todos = todosLosProductos();
            const auto clave = [](const Producto &p) {
                return std::tuple(TextFold::fold(p.nombre).toUtf8(), p.nombre.toUtf8(), *p.id);
            };
            std::sort(todos.begin(), todos.end(), [&](const Producto &a, const Producto &b) { return clave(a) < clave(b); });
            QList<qint64> ids;
            // Stops collecting at 100 ids, two pages of 50. The search text is compared as it
            // stands because the texts in the data are already in lower case and without accents.
            for (const Producto &p : std::as_const(todos))
                if ((!texto || TextFold::fold(p.nombre).contains(*texto)) && (f == FiltroStock::todos || p.stockActual <= 0) &&
                    ids.size() < 2 * SQLiteService::kTamanoPaginaProductos)
                    ids << *p.id;
            return ids;
        };
        otros(0, 4000);
        const Busqueda antes = buscar();
        // Compared before more products are written, because esperadas() reads the table as it is
        // at that moment.
        QCOMPARE(antes.ids, esperadas());
        otros(4000, 4000);
        const Busqueda despues = buscar();
        QCOMPARE(despues.ids, esperadas());
        for (const Busqueda &b : {antes, despues}) {
            QVERIFY(b.conIndice);
            QCOMPARE(b.primera, SQLiteService::kTamanoPaginaProductos);
            QCOMPARE(b.segunda, SQLiteService::kTamanoPaginaProductos);
        }
        // Here the matches double along with the table, so the work may grow too, and the test
        // ends before comparing steps.
        if (esperados == -2) {
            QCOMPARE(despues.total, 8000);
            return; // its matches are the rows added
        }
        if (esperados >= 0) {
            QCOMPARE(antes.total, esperados);
            QCOMPARE(despues.total, esperados);
        } else {
            // Without text or filter all products count: 4500 + 120 + 4000 = 8620 at first and
            // 12620 afterwards.
            QCOMPARE(despues.total, antes.total + 4000);
        }
        // Allows up to a fifth more work: with 1000 steps before, the second run must stay below
        // 1200. Work that grew with the table would go well past that.
        QVERIFY2(despues.pasos < antes.pasos + antes.pasos / 5,
                 qPrintable(QStringLiteral("%1 → %2 pasos").arg(antes.pasos).arg(despues.pasos)));
    }

    // Each row gives a search and the names it must find, in order, among the six products written
    // by the test.
    void productSearch_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("nombre, sin mayúsculas") << "pantalla" << QStringList{"Pantalla A10", "pantalla G5"};
        // The hyphen occurs only in the code BAT-1, so this match can come only from the code
        // column.
        QTest::newRow("código") << "bat-" << QStringList{"Batería"};
        QTest::newRow("en medio") << "10" << QStringList{"Pantalla A10"};
        QTest::newRow("mayúsculas acentuadas") << "BATERÍA" << QStringList{"Batería"};
        QTest::newRow("sin coincidencias") << "zzz" << QStringList{};
        // Every character of the search stands for itself: none is a wildcard, none ends the text.
        QTest::newRow("guion bajo entre letras") << "p_n" << QStringList{};
        // As a LIKE wildcard it would match any character, and so every product; as text it finds
        // only the name that contains it.
        QTest::newRow("guion bajo") << "_" << QStringList{"Cable_USB"};
        QTest::newRow("por ciento") << "%" << QStringList{"Descuento 5%"};
        QTest::newRow("por ciento y letra") << "5%" << QStringList{"Descuento 5%"};
        // No product contains a NUL. If the text were cut there, the search would become "a" and
        // find several products.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(u'\0') << QStringList{};
        // Cut at its NUL, this text would be empty and would find every product.
        QTest::newRow("NUL solo") << QString(QChar(u'\0')) << QStringList{};
        // A pasted page of text: more than a LIKE pattern may hold, in one and two bytes a letter.
        QTest::newRow("60 000 caracteres") << QString(60000, u'a') << QStringList{};
        // The letter á takes two bytes in UTF-8, so this text has 120 000 bytes against 60 000 in
        // the row above.
        QTest::newRow("60 000 acentuados") << QString(60000, u'á') << QStringList{};
        // It starts with the full name of a product, so a search that used only the first part of
        // a long text would wrongly find it.
        QTest::newRow("largo que empieza con un nombre") << "batería" + QString(60000, u'x') << QStringList{};
    }

    void productSearch()
    {
        QFETCH(QString, busqueda);
        QFETCH(QStringList, esperados);
        TestWorkspace ws;
        SQLiteService::insertProducto(
            QVariantMap{{"nombre", "pantalla G5"}, {"codigo_interno", "PG5"}, {"precio_venta", 10}});
        SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Pantalla A10"}, {"codigo_interno", "PA10"}, {"precio_venta", 10}});
        SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Batería"}, {"codigo_interno", "BAT-1"}, {"precio_venta", 10}});
        // Beside "Cable_USB", a plain "Cable" shows whether the underscore is taken literally.
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Cable"}, {"precio_venta", 10}});
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Cable_USB"}, {"precio_venta", 10}});
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Descuento 5%"}, {"precio_venta", 10}});
        QCOMPARE(nombres(SQLiteService::getProductosPaginados(std::nullopt, busqueda)), esperados);
        // The list and the count must agree on each search, including those that find nothing.
        QCOMPARE(SQLiteService::contarProductos(busqueda), esperados.size());
    }

    // The stock filters in SQL sort every product into one state, as the badges do: a negative
    // or missing stock is out of stock.
    void stockFiltersCoverEveryProduct()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        // With a minimum of 5, the first three are out of stock, 1 and 5 are low, because reaching
        // the minimum counts, and 6 is neither.
        const QList<QVariant> stocks{-3, 0, QVariant(), 1, 5, 6};
        // Written straight into the table, with a name built from the stock value. The two dates,
        // which insertProducto fills in, have to be given here.
        for (const QVariant &s : stocks)
            db.insert("inventario", {{"nombre", QStringLiteral("P%1").arg(s.isNull() ? QStringLiteral("nulo") : s.toString())},
                                     {"stock_actual", s},
                                     {"stock_minimo", 5},
                                     {"precio_venta", 1.0},
                                     {"created_at", IsoDate::now()},
                                     {"updated_at", IsoDate::now()}});
        // Hides the helper of the same name at the top of the file: this one takes a filter and
        // runs the query itself.
        const auto nombres = [](FiltroStock f) {
            QStringList out;
            for (const Producto &p : SQLiteService::getProductosPaginados(std::nullopt, std::nullopt, f))
                out << p.nombre;
            return out;
        };
        QCOMPARE(nombres(FiltroStock::sinStock), (QStringList{"P-3", "P0", "Pnulo"}));
        QCOMPARE(nombres(FiltroStock::stockBajo), (QStringList{"P1", "P5"}));
        QCOMPARE(SQLiteService::contarProductos(std::nullopt, FiltroStock::sinStock), 3);
        QCOMPARE(SQLiteService::contarProductos(std::nullopt, FiltroStock::stockBajo), 2);
        // The same rule exists in C++ as cumpleFiltroStock, and it must agree with the SQL: each
        // product but P6 fits one of the two filters.
        for (const Producto &p : todosLosProductos())
            QCOMPARE(cumpleFiltroStock(p.stockActual, p.stockMinimo, FiltroStock::sinStock) ||
                         cumpleFiltroStock(p.stockActual, p.stockMinimo, FiltroStock::stockBajo),
                     p.nombre != QStringLiteral("P6"));
    }

    // The folding table on the inventory's own search, over names and over codes.
    void productSearchFolded_data() { filasDePlegado(); }
    // Stores each text of the shared table once as a name and once as the code of "Otro", so a
    // match must find both products and a mismatch neither.
    void productSearchFolded()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, buscado);
        QFETCH(bool, encontrado);
        TestWorkspace ws;
        SQLiteService::insertProducto(QVariantMap{{"nombre", guardado}, {"precio_venta", 10}});
        SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Otro"}, {"codigo_interno", guardado}, {"precio_venta", 10}});
        // A product that has nothing to do with the text, to show that the search does not return
        // everything.
        SQLiteService::insertProducto(QVariantMap{{"nombre", "Cable"}, {"codigo_interno", "C-1"}, {"precio_venta", 10}});
        QStringList esperados;
        if (encontrado)
            esperados << guardado << QStringLiteral("Otro");
        // Whether the stored text goes before or after "Otro" depends on the text, so the expected
        // names are sorted by the folding rule.
        TextFold::sortByName(esperados, [](const QString &n) { return n; });
        QCOMPARE(nombres(SQLiteService::getProductosPaginados(std::nullopt, buscado)), esperados);
        QCOMPARE(SQLiteService::contarProductos(buscado), esperados.size());
    }

    // Every list of products sorts names as a person does: case and accents aside.
    void productNamesSortFolded()
    {
        TestWorkspace ws;
        for (const char *n : {"Batería Samsung", "batería LG", "Batería iPhone", "Ñandú", "Nube", "Zócalo", "Ábaco"})
            SQLiteService::insertProducto(QVariantMap{{"nombre", n}, {"precio_venta", 1}});
        // Plain byte order would put "batería LG" after both capitalised names and the accented
        // initials last. Folded, Ñandú reads as "nandu" and goes before "nube".
        const QStringList orden{"Ábaco", "Batería iPhone", "batería LG", "Batería Samsung", "Ñandú", "Nube", "Zócalo"};
        QCOMPARE(nombres(SQLiteService::getProductosPaginados()), orden);
        // A search keeps the same order: the three batteries are positions 1 to 3 of the full
        // list.
        QCOMPARE(nombres(SQLiteService::getProductosPaginados(std::nullopt, QStringLiteral("bat"))), orden.mid(1, 3));
    }

    // Covers the writes of one product: insertion with its dates, refusal of a repeated code, a
    // partial update and deletion.
    void productWrites()
    {
        TestWorkspace ws;
        // A named map, since insertProducto adds the two dates to it and the checks below read
        // them there.
        QVariantMap row = Producto{.nombre = "Pila", .codigoInterno = QStringLiteral("PI-1"), .precioVenta = 2.5}.toMap();
        const qint64 id = SQLiteService::insertProducto(row);
        QVERIFY(row.value("created_at").toString().contains('T'));
        QCOMPARE(row.value("created_at"), row.value("updated_at"));
        const Producto p = Producto::fromMap(db().rawQuery("SELECT * FROM inventario").first());
        // The minimum stock was not set above, and 5 is what it must be when nobody gives one.
        QCOMPARE(p.stockMinimo, 5);
        QCOMPARE(p.precioVenta, 2.5);

        try {
            // Another name with the same code must be refused as a uniqueness error, a kind the
            // caller can recognise; the count below shows that no second row was written.
            SQLiteService::insertProducto(QVariantMap{{"nombre", "Otra"}, {"codigo_interno", "PI-1"}});
            QFAIL("no error");
        } catch (const DatabaseException &e) {
            QVERIFY(e.isUniqueConstraintError());
        }
        QCOMPARE(SQLiteService::contarProductos(), 1);

        QVariantMap cambios{{"stock_actual", 9}};
        QCOMPARE(SQLiteService::updateProducto(id, cambios), 1);
        QVERIFY(cambios.contains("updated_at"));
        QCOMPARE(db().rawQuery("SELECT stock_actual FROM inventario").first().value("stock_actual").toLongLong(), 9);
        QCOMPARE(SQLiteService::deleteProducto(id), 1);
        // Deleting a product that is gone returns 0 rows and is no error, unlike
        // deleteClienteConEquipos, which throws for a missing customer.
        QCOMPARE(SQLiteService::deleteProducto(id), 0);
    }

    // A price is refused by the write itself, whatever page or file sent it, and nothing of the
    // row is written; a stored product keeps its prices.
    void productPricesBounded_data()
    {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mensaje"); // empty: stored
        const QString compra = "El precio de compra debe ser un número entre 0 y 999999999.99, con punto decimal";
        const QString venta = "El precio de venta debe ser un número entre 0 y 999999999.99, con punto decimal";
        const struct {
            const char *nombre;
            QVariant valor;
            bool admitido;
        } valores[] = {
            {"inf", qInf(), false},
            {"nan", qQNaN(), false},
            {"1e308", 1e308, false},
            {"-1", -1.0, false},
            {"1e12", 1e12, false},
            {"texto 12,5", QVariant("12,5"), false},
            {"máximo", 999999999.99, true},
            {"cero", 0.0, true},
        };
        // Each value is tried on both price columns, which share the limits but name different
        // fields in the message.
        for (const auto &v : valores) {
            QTest::addRow("compra %s", v.nombre) << "precio_compra" << v.valor << (v.admitido ? QString() : compra);
            QTest::addRow("venta %s", v.nombre) << "precio_venta" << v.valor << (v.admitido ? QString() : venta);
        }
        // A purchase price may be left empty, so NULL is stored without complaint.
        QTest::newRow("compra nula") << "precio_compra" << QVariant() << QString();
    }
    void productPricesBounded()
    {
        QFETCH(QString, columna);
        QFETCH(QVariant, valor);
        QFETCH(QString, mensaje);
        TestWorkspace ws;
        const qint64 id = SQLiteService::insertProducto(
            QVariantMap{{"nombre", "Pila"}, {"precio_compra", 1.5}, {"precio_venta", 2.5}});
        // Gives the message of the refusal, or empty text when the write succeeds, so the result
        // compares directly with the `mensaje` column.
        const auto escribir = [&](auto &&operacion) -> QString {
            try {
                operacion();
                return QString();
            } catch (const AppError &e) {
                return e.message();
            }
        };

        QVariantMap alta{{"nombre", "Otra"}, {"precio_venta", 3.0}};
        // When the column under test is the sale price, this replaces the valid 3.0 above;
        // otherwise the row keeps that valid price and only the purchase price is in question.
        alta.insert(columna, valor);
        QCOMPARE(escribir([&] { SQLiteService::insertProducto(alta); }), mensaje);
        QCOMPARE(SQLiteService::contarProductos(), mensaje.isEmpty() ? 2 : 1);

        // The name changes along with the price, so a refused update that still wrote part of the
        // row would show in the name.
        QVariantMap cambio{{"nombre", "Pila AA"}};
        cambio.insert(columna, valor);
        QCOMPARE(escribir([&] { SQLiteService::updateProducto(id, cambio); }), mensaje);
        const QVariantMap fila = db().rawQuery("SELECT * FROM inventario WHERE id = ?", {id}).first();
        if (mensaje.isEmpty()) {
            QCOMPARE(fila.value("nombre").toString(), QStringLiteral("Pila AA"));
        } else {
            QCOMPARE(fila.value("nombre").toString(), QStringLiteral("Pila"));
            QCOMPARE(fila.value("precio_compra").toDouble(), 1.5);
            QCOMPARE(fila.value("precio_venta").toDouble(), 2.5);
        }
    }

    // A name that shows nothing (blanks, zero-width space, byte-order mark, direction marks) is
    // refused by the write itself, whatever form or file sent it: a customer, a product, a device
    // type. Nothing is written, and a stored record keeps its name.
    void requiredNamesShowSomething_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("empty") << QString(QLatin1String(""));
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("zero-width space") << QStringLiteral("\u200B");
        QTest::newRow("byte-order mark") << QStringLiteral("\uFEFF");
        QTest::newRow("direction marks") << QStringLiteral("\u200E\u200F");
        QTest::newRow("blank and word joiner") << QStringLiteral(" \u2060 ");
    }
    void requiredNamesShowSomething()
    {
        QFETCH(QString, nombre);
        TestWorkspace ws;
        // Catches only refusals of input; an error of another kind escapes and fails the test. The
        // text "stored" marks a write that was wrongly accepted.
        const auto refusal = [](auto &&operacion) -> QString {
            try {
                operacion();
                return QStringLiteral("stored");
            } catch (const InputRefusal &e) {
                return e.message();
            }
        };
        const QString falta = QStringLiteral("El nombre es obligatorio");

        QVariantMap ana{{"nombre", "Ana"}};
        const qint64 cliente = SQLiteService::insertCliente(ana);
        QVariantMap alta{{"nombre", nombre}, {"telefono", "099"}};
        QCOMPARE(refusal([&] { SQLiteService::insertCliente(alta); }), falta);
        // "Bea" is valid, but she shares the call with a nameless customer, so neither may be
        // stored. The list below must still hold only Ana.
        QCOMPARE(refusal([&] {
                     SQLiteService::insertClientes({{.nombre = "Bea"}, {.nombre = nombre, .telefono = "099"}});
                 }),
                 falta);
        QVariantMap cambio{{"nombre", nombre}};
        QCOMPARE(refusal([&] { SQLiteService::updateCliente(cliente, cambio); }), falta);
        QCOMPARE(nombres(SQLiteService::getClientes()), QStringList{"Ana"});

        QVariantMap pila{{"nombre", "Pila"}, {"precio_venta", 2.5}};
        const qint64 producto = SQLiteService::insertProducto(pila);
        QVariantMap otro{{"nombre", nombre}, {"precio_venta", 2.5}};
        QCOMPARE(refusal([&] { SQLiteService::insertProducto(otro); }), falta);
        QVariantMap renombre{{"nombre", nombre}};
        QCOMPARE(refusal([&] { SQLiteService::updateProducto(producto, renombre); }), falta);
        // One row shows that the insertion wrote nothing, and its name that the update changed
        // nothing.
        QCOMPARE(db().rawQuery("SELECT nombre FROM inventario").size(), 1);
        QCOMPARE(db().rawQuery("SELECT nombre FROM inventario").first().value("nombre").toString(), u"Pila"_qs);

        // For a device the required text is its type, so it is refused with a message of its own.
        const Equipo equipo{.clienteId = cliente, .tipo = nombre};
        QCOMPARE(refusal([&] { SQLiteService::insertEquipo(equipo.toMap()); }),
                 QStringLiteral("El tipo de equipo es obligatorio"));
        QVERIFY(db().rawQuery("SELECT id FROM equipos").isEmpty());
    }
};

// Runs the test slots with a QCoreApplication, since nothing here needs a window.
QTEST_GUILESS_MAIN(TstClientesInventarioOps)
#include "tst_clientes_inventario_ops.moc"
