// The customer list's model on a real database: filtering by name, phone and e-mail as the list
// page types, the counter and empty views, loading, and the model contract
// (QAbstractItemModelTester watches every change).
#include "core/database/indice_busqueda.h"
#include "core/database/migrations/migration_v4.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/row_reader.h"
#include "core/utils/text_fold.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "support/bd_prueba.h"
#include "support/modelo_prueba.h"
#include "support/plegado_prueba.h"
#include "support/test_workspace.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

Cliente fila(qint64 id, const char *nombre, const char *telefono = nullptr, const char *email = nullptr,
             const char *apellido = "")
{
    const auto texto = [](const char *t) { return t ? std::optional(QString::fromUtf8(t)) : std::nullopt; };
    return Cliente{.id = id,
                   .nombre = QString::fromUtf8(nombre),
                   .apellido = texto(apellido),
                   .telefono = texto(telefono),
                   .email = texto(email)};
}

const QList<Cliente> kFilas{
    fila(1, "Ana María", "099 123 456", "ana@correo.com", "Gómez"),
    fila(2, "JOSÉ ÑANDÚ", "+598 2 400", nullptr),
    fila(3, "Mariano", nullptr, "mariano@EMPRESA.uy"),
    fila(4, "Zoe", "2400-1234", nullptr, "Pérez"),
    fila(5, "Bruno", nullptr, nullptr),
};

// The customers the search should show, computed the plain way over the rows given (in their
// order).
QList<Cliente> coincidentes(const QList<Cliente> &filas, const QString &texto)
{
    const QString q = TextFold::fold(texto.trimmed());
    QList<Cliente> out;
    for (const Cliente &f : filas) {
        const bool si = q.isEmpty() || TextFold::fold(f.nombre).contains(q) ||
                        TextFold::fold(f.telefono.value_or(QString())).contains(q) ||
                        TextFold::fold(f.email.value_or(QString())).contains(q);
        if (si)
            out << f;
    }
    return out;
}

QStringList esperados(const QList<Cliente> &filas, const QString &texto)
{
    QStringList out;
    for (const Cliente &c : coincidentes(filas, texto))
        out << c.nombreCompleto();
    return out;
}

// The whole list as the database orders it (SQLiteService::getClientes reads it in the list's
// order), searched the plain way: what the model's pages must show, row for row.
struct ListaEntera {
    QList<Cliente> todos = SQLiteService::getClientes();
    QList<Cliente> mostrados;
    explicit ListaEntera(const QString &texto = QString()) : mostrados(coincidentes(todos, texto)) {}
    int rowCount() const { return int(mostrados.size()); }
    std::optional<qint64> idEnFila(int fila) const
    {
        return fila >= 0 && fila < mostrados.size() ? mostrados.at(fila).id : std::nullopt;
    }
    QString nombreEnFila(int fila) const { return mostrados.at(fila).nombreCompleto(); }
    QString textoContador() const
    {
        return mostrados.size() == todos.size() ? QString::number(todos.size())
                                                : QStringLiteral("%1 de %2").arg(mostrados.size()).arg(todos.size());
    }
};

void insertar(const QList<Cliente> &filas)
{
    for (const Cliente &c : filas)
        SQLiteService::insertCliente(QVariantMap{{"nombre", c.nombre},
                                                 {"apellido", RowReader::orNull(c.apellido)},
                                                 {"telefono", RowReader::orNull(c.telefono)},
                                                 {"email", RowReader::orNull(c.email)}});
}

} // namespace

class TstClienteListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filtrar_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QString>("contador");
        QTest::newRow("empty") << "" << QStringList{"Ana María Gómez", "Bruno", "JOSÉ ÑANDÚ", "Mariano", "Zoe Pérez"}
                               << "5";
        QTest::newRow("blanks only") << "   "
                                     << QStringList{"Ana María Gómez", "Bruno", "JOSÉ ÑANDÚ", "Mariano", "Zoe Pérez"}
                                     << "5";
        QTest::newRow("upper case with blanks around")
            << "  AN " << QStringList{"Ana María Gómez", "JOSÉ ÑANDÚ", "Mariano"} << "3 de 5";
        QTest::newRow("accented upper case") << "ñandú" << QStringList{"JOSÉ ÑANDÚ"} << "1 de 5";
        QTest::newRow("accents folded") << "jose nandu" << QStringList{"JOSÉ ÑANDÚ"} << "1 de 5";
        QTest::newRow("accent typed, none stored") << "MARÍANO" << QStringList{"Mariano"} << "1 de 5";
        QTest::newRow("field marks match nothing") << QString(QChar(0x1F)) << QStringList{} << "0 de 5";
        QTest::newRow("digits inside a phone") << "123" << QStringList{"Ana María Gómez", "Zoe Pérez"} << "2 de 5";
        QTest::newRow("phone with its separators") << "2 400" << QStringList{"JOSÉ ÑANDÚ"} << "1 de 5";
        QTest::newRow("phone with a dash") << "400-1" << QStringList{"Zoe Pérez"} << "1 de 5";
        QTest::newRow("e-mail in any case") << "@empresa" << QStringList{"Mariano"} << "1 de 5";
        QTest::newRow("surname is not searched") << "gómez" << QStringList{} << "0 de 5";
        QTest::newRow("matches every row")
            << "" << QStringList{"Ana María Gómez", "Bruno", "JOSÉ ÑANDÚ", "Mariano", "Zoe Pérez"} << "5";
        QTest::newRow("inner blanks kept") << "ana m" << QStringList{"Ana María Gómez"} << "1 de 5";
    }

    void filtrar()
    {
        QFETCH(QString, busqueda);
        QFETCH(QStringList, nombres);
        QFETCH(QString, contador);
        TestWorkspace ws;
        insertar(kFilas);
        ClienteListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.cargarClientes();
        QSignalSpy cambio(&m, &ClienteListModel::contadorCambiado);
        m.setBusqueda(busqueda);
        QCOMPARE(textosColumna(m), nombres);
        QCOMPARE(m.textoContador(), contador);
        QCOMPARE(m.busqueda(), busqueda);
        QCOMPARE(m.estadoVacio(), nombres.isEmpty() ? ClienteListModel::EstadoVacio::SinCoincidencias
                                                    : ClienteListModel::EstadoVacio::Ninguno);
        QCOMPARE(m.clientesMostrados(), nombres.size());
        QCOMPARE(m.totalClientes(), 5);
        QCOMPARE(cambio.size(), busqueda.trimmed().isEmpty() ? 0 : 1);
    }

    // Typing, deleting and replacing text in any order gives what a full search gives.
    void escribirYBorrar()
    {
        TestWorkspace ws;
        insertar(kFilas);
        const QList<Cliente> enOrden = SQLiteService::getClientes();
        ClienteListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.cargarClientes();
        const QStringList pasos{"a",   "an",   "ana",   "ana ", "ana m", "ana", "n",   "",  "2",  "24",
                                "240", "2400", "2400-", "400",  "@",     "@e",  "@co", "x", "xy", ""};
        for (const QString &texto : pasos) {
            m.setBusqueda(texto);
            QCOMPARE(textosColumna(m), esperados(enOrden, texto));
        }
    }

    void filasYRoles()
    {
        TestWorkspace ws;
        insertar(kFilas);
        ClienteListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.cargarClientes();
        m.setBusqueda("o");
        QCOMPARE(textosColumna(m), (QStringList{"Ana María Gómez", "Bruno", "JOSÉ ÑANDÚ", "Mariano", "Zoe Pérez"}));
        const QModelIndex zoe = m.index(4);
        // Name and surname, as every screen names a customer.
        QCOMPARE(zoe.data(Qt::DisplayRole).toString(), QStringLiteral("Zoe Pérez"));
        QCOMPARE(zoe.data(ClienteListModel::NombreRole).toString(), QStringLiteral("Zoe Pérez"));
        QCOMPARE(m.index(1).data(Qt::DisplayRole).toString(), QStringLiteral("Bruno"));
        QCOMPARE(zoe.data(ClienteListModel::IdRole).toLongLong(), 4);
        QCOMPARE(zoe.data(ClienteListModel::TelefonoRole).toString(), QStringLiteral("2400-1234"));
        QCOMPARE(zoe.data(ClienteListModel::EmailRole).toString(), QString());
        QCOMPARE(zoe.data(ClienteListModel::InicialRole).toString(), QStringLiteral("Z"));
        QCOMPARE(zoe.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Zoe Pérez, 2400-1234"));
        QCOMPARE(m.index(0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Ana María Gómez, 099 123 456, ana@correo.com"));
        QCOMPARE(m.idEnFila(1), std::optional<qint64>(5));
        QCOMPARE(m.idEnFila(2), std::optional<qint64>(2));
        QCOMPARE(m.idEnFila(5), std::nullopt);
        QCOMPARE(m.idEnFila(-1), std::nullopt);
        QCOMPARE(m.roleNames().value(ClienteListModel::TelefonoRole), QByteArray("telefono"));
    }

    void inicial_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("inicial");
        QTest::newRow("plain") << "ana"
                               << "A";
        QTest::newRow("blanks first") << "  ñandú"
                                      << "Ñ";
        QTest::newRow("empty") << ""
                               << "?";
        QTest::newRow("blank") << "   "
                               << "?";
        QTest::newRow("letters only") << "3M"
                                      << "M";
        QTest::newRow("quotes are no initial") << "«Ana»"
                                               << "A";
        QTest::newRow("no letter") << "123"
                                   << "?";
        QTest::newRow("outside the basic plane") << "𝒜na"
                                                 << "𝒜";
    }

    void inicial()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, inicial);
        QCOMPARE(ClienteListModel::inicial(nombre), inicial);
    }

    void cargarDeLaBaseDeDatos()
    {
        TestWorkspace ws;
        ClienteListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.cargarClientes();
        QCOMPARE(m.estadoVacio(), ClienteListModel::EstadoVacio::SinClientes);
        QCOMPARE(m.textoContador(), QStringLiteral("0"));
        m.setBusqueda("an");
        QCOMPARE(m.estadoVacio(), ClienteListModel::EstadoVacio::SinClientes);
        QCOMPARE(m.textoContador(), QStringLiteral("0"));

        for (const Cliente &c : kFilas)
            SQLiteService::insertCliente(QVariantMap{{"nombre", c.nombre},
                                                     {"apellido", RowReader::orNull(c.apellido)},
                                                     {"telefono", RowReader::orNull(c.telefono)},
                                                     {"email", RowReader::orNull(c.email)}});
        // A load keeps the search text and applies it to the new rows.
        m.cargarClientes();
        QCOMPARE(textosColumna(m), (QStringList{"Ana María Gómez", "JOSÉ ÑANDÚ", "Mariano"}));
        QCOMPARE(m.textoContador(), QStringLiteral("3 de 5"));
        m.setBusqueda("099 1");
        QCOMPARE(textosColumna(m), QStringList{"Ana María Gómez"});
        m.setBusqueda("@EMPRESA");
        QCOMPARE(textosColumna(m), QStringList{"Mariano"});
        QCOMPARE(m.index(0).data(ClienteListModel::EmailRole).toString(), QStringLiteral("mariano@EMPRESA.uy"));
        QCOMPARE(m.index(0).data(ClienteListModel::TelefonoRole).toString(), QString());
        m.setBusqueda("");
        QCOMPARE(textosColumna(m), (QStringList{"Ana María Gómez", "Bruno", "JOSÉ ÑANDÚ", "Mariano", "Zoe Pérez"}));

        // A failed load raises and keeps the rows.
        TestWorkspace::closeDatabase();
        QVERIFY_THROWS_EXCEPTION(std::exception, m.cargarClientes());
        QCOMPARE(m.totalClientes(), 5);
    }

    // The folding table on the customer list's search (name, phone and e-mail).
    void plegado_data() { filasDePlegado(); }
    void plegado()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, buscado);
        QFETCH(bool, encontrado);
        TestWorkspace ws;
        insertar({fila(1, qPrintable(guardado)), fila(2, "Otro", nullptr, qPrintable(guardado + "@correo.uy")),
                  fila(3, "Cable")});
        ClienteListModel m;
        m.cargarClientes();
        m.setBusqueda(buscado);
        QStringList esperados;
        if (encontrado)
            for (const Cliente &c : SQLiteService::getClientes())
                if (c.nombre != QStringLiteral("Cable"))
                    esperados << c.nombreCompleto();
        QCOMPARE(textosColumna(m), esperados);
    }

    // Loaded from the database, names sort as a person expects: case and accents aside.
    void ordenDeNombres()
    {
        TestWorkspace ws;
        for (const char *n : {"Zoe", "ángel", "Beto", "alba", "Ñandú", "Nora", "Ángel"})
            SQLiteService::insertCliente(QVariantMap{{"nombre", QString::fromUtf8(n)}});
        ClienteListModel m;
        m.cargarClientes();
        QCOMPARE(textosColumna(m), (QStringList{"alba", "Ángel", "ángel", "Beto", "Ñandú", "Nora", "Zoe"}));
        m.setBusqueda("ANGEL");
        QCOMPARE(textosColumna(m), (QStringList{"Ángel", "ángel"}));

        // Equal names go by surname, then in the order they were added; the whole order is the
        // one of the typed list read.
        for (const char *a : {"Zeta", "Alfa", "Medio", "Alfa"})
            SQLiteService::insertCliente(QVariantMap{{"nombre", QStringLiteral("Beto")}, {"apellido", QString::fromUtf8(a)}});
        SQLiteService::insertCliente(QVariantMap{{"nombre", QStringLiteral("BETO")}});
        m.setBusqueda("");
        m.cargarClientes();
        QCOMPARE(textosColumna(m).mid(3, 6),
                 (QStringList{"BETO", "Beto", "Beto Alfa", "Beto Alfa", "Beto Medio", "Beto Zeta"}));
        QList<qint64> esperados, mostrados;
        for (const Cliente &c : SQLiteService::getClientes())
            esperados << *c.id;
        for (int i = 0; i < m.rowCount(); ++i)
            mostrados << *m.idEnFila(i);
        QCOMPARE(mostrados, esperados);
    }

    // Text typed before the first load (or after a first load that failed) finds nothing, and the
    // load that follows applies it.
    void busquedaAntesDeCargar()
    {
        TestWorkspace ws;
        ClienteListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setBusqueda(QStringLiteral("an"));
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.estadoVacio(), ClienteListModel::EstadoVacio::SinClientes);
        for (const Cliente &c : kFilas)
            SQLiteService::insertCliente(QVariantMap{{"nombre", c.nombre}, {"apellido", RowReader::orNull(c.apellido)}});
        m.cargarClientes();
        QCOMPARE(textosColumna(m), (QStringList{"Ana María Gómez", "JOSÉ ÑANDÚ", "Mariano"}));
    }

    // Six thousand customers read a page at a time: every search shows the rows, in the order and
    // with the count, that the whole list read and searched in memory shows; searches that leave
    // many rows (the list walked) and few (read by their ids), of one or two letters and longer.
    void paginasComoLaListaEntera_data()
    {
        QTest::addColumn<QString>("busqueda");
        // "zulema": many rows, all of them after thousands of others in the list's order.
        for (const char *t : {"", "a", "ma", "maria", " MARÍA ", "099 1", "@correo", "x", "ñ", "zz", "zulema", "beto a"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }

    void paginasComoLaListaEntera()
    {
        QFETCH(QString, busqueda);
        static std::unique_ptr<TestWorkspace> ws;
        if (!ws) {
            ws = std::make_unique<TestWorkspace>();
            Database &db = SQLiteService::database();
            MigrationV4::suspender(db);
            const char *nombres[] = {"María", "Ana", "Beto", "BETO", "José", "Ángel", "Ñandú", "Xiomara", "Zoe"};
            const char *apellidos[] = {"", "Alfa", "Pérez", "Zeta", "núñez"};
            db.transaction([&] {
                for (int i = 0; i < 6000; ++i)
                    db.insert("clientes", {{"nombre", QString::fromUtf8(nombres[(i * 7) % 9]) +
                                                          (i % 5 == 0 ? QStringLiteral(" %1").arg(i % 37) : QString())},
                                           {"apellido", QString::fromUtf8(apellidos[i % 5])},
                                           {"telefono", i % 3 ? QVariant(QStringLiteral("099 %1").arg(i, 6, 10, QChar('0'))) : QVariant()},
                                           {"email", i % 4 ? QVariant() : QVariant(QStringLiteral("c%1@correo.uy").arg(i))}});
                for (int i = 0; i < 4200; ++i)
                    db.insert("clientes", {{"nombre", QStringLiteral("Zulema")}, {"apellido", QStringLiteral("Z%1").arg(i % 97)}});
            });
            MigrationV4::reanudar(db);
        }
        ClienteListModel m;
        m.setBusqueda(busqueda);
        m.cargarClientes();
        const ListaEntera entera(busqueda);
        QCOMPARE(m.textoContador(), entera.textoContador());
        QCOMPARE(m.rowCount(), entera.rowCount());
        for (int i = 0; i < m.rowCount(); ++i)
            QCOMPARE(m.idEnFila(i), entera.idEnFila(i));
        // From the end first, then at random places: a page deep in the list reads as the first.
        for (const int i : {m.rowCount() - 1, m.rowCount() / 2, 3})
            if (i >= 0 && i < m.rowCount())
                QCOMPARE(m.index(i).data(ClienteListModel::NombreRole).toString(), entera.nombreEnFila(i));
        QVERIFY(m.filasRetenidas() <= 8 * 50);
        if (busqueda == QLatin1String("beto a"))
            ws.reset();
    }

    // The jump to the last row (the End key) reads the last page from the end of the list: it costs
    // what the first page costs, with four times as many customers too, and the last pages hold the
    // rows the whole list read in memory holds there; for every customer and for a search that
    // walks the list (many matches) or reads its matches by their ids (few), and in a database
    // without the search index (an older file), where the order is the names' collation.
    void finDeLaListaSinRecorrerla_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<bool>("sinIndice");
        for (const bool sinIndice : {false, true})
            for (const char *t : {"", "cliente", "ana"})
                QTest::addRow("%s%s", *t ? t : "todos", sinIndice ? " sin índice" : "")
                    << QString::fromLatin1(t) << sinIndice;
    }

    void finDeLaListaSinRecorrerla()
    {
        QFETCH(QString, busqueda);
        QFETCH(bool, sinIndice);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        int agregados = 0;
        const auto agregar = [&](int n) {
            MigrationV4::suspender(db);
            db.transaction([&] {
                for (const int fin = agregados + n; agregados < fin; ++agregados)
                    db.insert("clientes", {{"nombre", QStringLiteral("%1 %2").arg(agregados % 50 ? "Cliente" : "Ana").arg(agregados)},
                                           {"apellido", agregados % 2 ? QStringLiteral("Zeta") : QString()},
                                           {"telefono", QStringLiteral("09%1").arg(agregados, 7, 10, QChar('0'))}});
            });
            MigrationV4::reanudar(db);
            if (sinIndice)
                db.execute(QStringLiteral("DROP TABLE busqueda_fts"));
        };
        const auto pasosEn = [&](ClienteListModel &m, int fila) {
            m.setBusqueda(busqueda);
            m.cargarClientes();
            PasosSql pasos;
            [[maybe_unused]] const QVariant nombre = m.index(fila).data(ClienteListModel::NombreRole);
            return pasos.pasos();
        };
        const auto comprobarFinal = [&] {
            {
                // The statements prepared before the search index was rebuilt are prepared again
                // once, outside what is counted; the write makes the next models count again.
                ClienteListModel previo;
                pasosEn(previo, 0);
                pasosEn(previo, previo.rowCount() - 1);
                QVERIFY(escribirDesdeOtraConexion("UPDATE clientes SET telefono = telefono WHERE id = 1"));
            }
            ClienteListModel primera;
            const qint64 alPrincipio = pasosEn(primera, 0);
            ClienteListModel m;
            const int ultima = primera.rowCount() - 1;
            const qint64 n = pasosEn(m, ultima);
            QVERIFY2(n < alPrincipio + alPrincipio / 5 + 200,
                     qPrintable(QStringLiteral("%1 filas: %2 pasos al principio, %3 al final")
                                    .arg(ultima + 1).arg(alPrincipio).arg(n)));
            const ListaEntera enMemoria(busqueda);
            [&] {
                QCOMPARE(m.rowCount(), enMemoria.rowCount());
                // Backwards from the end, over the last two pages and into the third.
                for (int i = ultima; i >= 0 && i > ultima - 120; --i)
                    QCOMPARE(m.idEnFila(i), enMemoria.idEnFila(i));
                for (const int i : {ultima / 2, 0})
                    QCOMPARE(m.idEnFila(i), enMemoria.idEnFila(i));
            }();
        };
        // More than the few read by their ids match "cliente" at both sizes.
        agregar(5000);
        comprobarFinal();
        if (QTest::currentTestFailed())
            return;
        agregar(15000);
        comprobarFinal();
    }

    // Loaded from the database, the place of a customer and a drop-down's type-to-select are asked
    // of the database: the same rows the whole list read in memory gives (the first, from the
    // starting row on and then from the top, whose shown name starts with the text, case and
    // accents aside), and the rows near the one found are read from there, not from an end.
    void buscarEnLaBase_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("desde"); // the starting row, as a part of the list
        QTest::newRow("una letra") << "m" << 0.0;
        QTest::newRow("varias, desde el medio") << "mar" << 0.5;
        QTest::newRow("acentos y mayúsculas") << "ÓSCAR" << 0.0;
        QTest::newRow("nombre de dos palabras") << "ana m" << 0.0;
        QTest::newRow("nombre y apellido") << "ana r" << 0.2;
        QTest::newRow("vuelve al principio") << "ana" << 0.9;
        QTest::newRow("ninguno") << "zz" << 0.0;
    }

    void buscarEnLaBase()
    {
        QFETCH(QString, texto);
        QFETCH(double, desde);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        const QStringList nombres{"Ana", "ana maría", "Ánibal", "Beto", "José", "Mario", "Marta", "Óscar", "oscar", "Zoe"};
        const QStringList apellidos{"", "Pérez", "Ruiz", "Rodríguez", "Soto", "ruiz"};
        MigrationV4::suspender(db);
        db.transaction([&] {
            for (int i = 0; i < 5000; ++i)
                db.insert("clientes", {{"nombre", nombres.at((i * 7) % nombres.size())},
                                       {"apellido", apellidos.at((i / 3) % apellidos.size())}});
        });
        MigrationV4::reanudar(db);
        const ListaEntera enMemoria;
        const int total = enMemoria.rowCount();
        ClienteListModel m;
        m.cargarClientes();
        QCOMPARE(m.rowCount(), total);
        qint64 primera = 0;
        {
            PasosSql pasos;
            [[maybe_unused]] const QVariant v = m.index(0).data();
            primera = pasos.pasos();
        }

        const int inicio = std::min(total - 1, int(desde * total));
        const QString buscado = TextFold::fold(texto);
        std::optional<int> esperado;
        for (int k = 0; k < total && !esperado; ++k) {
            const int i = (inicio + k) % total;
            if (TextFold::fold(enMemoria.nombreEnFila(i)).startsWith(buscado))
                esperado = i;
        }
        const QModelIndexList hallados =
            m.match(m.index(inicio), Qt::DisplayRole, texto, 1, Qt::MatchStartsWith | Qt::MatchWrap);
        QCOMPARE(hallados.size(), esperado ? 1 : 0);
        if (!esperado)
            return;
        const int fila = hallados.first().row();
        QCOMPARE(fila, *esperado);
        QCOMPARE(m.filaDeCliente(*enMemoria.idEnFila(fila)), std::optional<int>(fila));

        // The rows around it (up to four pages) cost what as many first pages cost, each with the
        // keys between it and the row found.
        PasosSql pasos;
        for (int i = std::max(0, fila - 60); i < std::min(total, fila + 60); ++i)
            QCOMPARE(m.idEnFila(i), enMemoria.idEnFila(i));
        QVERIFY2(pasos.pasos() < 10 * primera,
                 qPrintable(QStringLiteral("primera página: %1 pasos; alrededor de la fila %2: %3")
                                .arg(primera).arg(fila).arg(pasos.pasos())));
    }

    // A customer shown alone (a drop-down's record) costs no walk to its place; the list then
    // comes whole with the rows inserted around it, so that what points at its row follows it to
    // its place; the rows are those of the whole list. One deleted or added since the count is left
    // out of the list then.
    void soloUnClienteYLuegoTodos_data()
    {
        QTest::addColumn<double>("lugar"); // the customer's place, as a part of the list
        QTest::addColumn<QString>("cambio");
        QTest::newRow("primero") << 0.0 << "";
        QTest::newRow("en medio") << 0.5 << "";
        QTest::newRow("último") << 1.0 << "";
        QTest::newRow("borrado después") << 0.5 << "borrado";
        QTest::newRow("añadido después de contar") << 0.5 << "añadido";
    }

    void soloUnClienteYLuegoTodos()
    {
        QFETCH(double, lugar);
        QFETCH(QString, cambio);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        MigrationV4::suspender(db);
        db.transaction([&] {
            for (int i = 0; i < 600; ++i)
                db.insert("clientes", {{"nombre", QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0'))},
                                       {"apellido", i % 3 ? QStringLiteral("Ruiz") : QString()}});
        });
        MigrationV4::reanudar(db);
        ClienteListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.cargarClientes();
        const ListaEntera enMemoria;
        int fila = std::min(599, int(lugar * 600));
        qint64 id = *enMemoria.idEnFila(fila);
        if (cambio == QStringLiteral("añadido"))
            id = SQLiteService::insertCliente(QVariantMap{{"nombre", QStringLiteral("Zulema")}});

        QCOMPARE(m.mostrarSoloCliente(id), std::optional<int>(0));
        QVERIFY(m.muestraSoloUno());
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.idEnFila(0), std::optional<qint64>(id));
        const QPersistentModelIndex elegido = m.index(0);
        if (cambio == QStringLiteral("borrado"))
            SQLiteService::deleteClienteConEquipos(id);
        m.mostrarTodos();
        QVERIFY(!m.muestraSoloUno());
        QCOMPARE(m.rowCount(), 600);
        if (!cambio.isEmpty()) {
            QVERIFY(!elegido.isValid());
            return;
        }
        QCOMPARE(elegido.row(), fila);
        for (int i = 0; i < 600; i += 7)
            QCOMPARE(m.idEnFila(i), enMemoria.idEnFila(i));
        QCOMPARE(m.idEnFila(599), enMemoria.idEnFila(599));
        QCOMPARE(m.filaDeCliente(*enMemoria.idEnFila(300)), std::optional<int>(300));
        // No customer with the id: the rows stay as they were.
        QCOMPARE(m.mostrarSoloCliente(999999), std::nullopt);
        QCOMPARE(m.rowCount(), 600);
        QVERIFY(!m.muestraSoloUno());
    }

    // The first page of a search that most customers match reads the rows it shows (and the keys
    // of how far it may walk), not every row it may walk: about what the first page of the whole
    // list costs. The rows are those of the whole list searched in memory.
    void primeraPaginaDeUnaBusquedaAmplia_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("todos") << "a";
        QTest::newRow("tres de cada cuatro") << "par";
    }

    void primeraPaginaDeUnaBusquedaAmplia()
    {
        QFETCH(QString, texto);
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        MigrationV4::suspender(db);
        db.transaction([&] {
            for (int i = 0; i < 6000; ++i)
                db.insert("clientes", {{"nombre", QStringLiteral("Ana %1").arg(i, 4, 10, QLatin1Char('0'))},
                                       {"apellido", QString()},
                                       {"telefono", QString()},
                                       {"email", i % 4 ? QStringLiteral("par@correo.com") : QString()}});
        });
        MigrationV4::reanudar(db);
        const ListaEntera enMemoria(texto);
        ClienteListModel m;
        m.cargarClientes();
        qint64 entera = 0;
        {
            PasosSql pasos;
            [[maybe_unused]] const QVariant v = m.index(0).data();
            entera = pasos.pasos();
        }
        m.setBusqueda(texto);
        QCOMPARE(m.rowCount(), enMemoria.rowCount());
        PasosSql pasos;
        for (int i = 0; i < 50; ++i)
            QCOMPARE(m.idEnFila(i), enMemoria.idEnFila(i));
        QVERIFY2(pasos.pasos() < 3 * entera + 4 * IndiceBusqueda::kRecorridoMaximo,
                 qPrintable(QStringLiteral("lista entera: %1 pasos; búsqueda: %2").arg(entera).arg(pasos.pasos())));
    }

    // The model at the size of a busy workshop: every search is still the plain search.
    void muchosClientes()
    {
        TestWorkspace ws;
        Database &db = SQLiteService::database();
        MigrationV4::suspender(db);
        db.transaction([&] {
            for (int i = 0; i < 50000; ++i)
                db.insert("clientes",
                          {{"nombre", QStringLiteral("Cliente %1").arg(i)},
                           {"apellido", QString()},
                           {"telefono", QStringLiteral("09%1").arg(i, 7, 10, QLatin1Char('0'))},
                           {"email", i % 3 ? QVariant(QStringLiteral("c%1@correo.com").arg(i)) : QVariant()}});
        });
        MigrationV4::reanudar(db);
        const QList<Cliente> filas = SQLiteService::getClientes();
        ClienteListModel m;
        m.cargarClientes();
        for (const char *texto : {"1", "12", "123", "1234", "c4999", "", "49999"}) {
            m.setBusqueda(QString::fromLatin1(texto));
            QCOMPARE(m.clientesMostrados(), esperados(filas, texto).size());
        }
        QCOMPARE(m.textoContador(), QStringLiteral("%1 de 50000").arg(esperados(filas, "49999").size()));
    }
};

QTEST_GUILESS_MAIN(TstClienteListModel)
#include "tst_cliente_list_model.moc"
