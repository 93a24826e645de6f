#include "modules/ordenes/kanban_ordenes.h"
#include "support/plegado_prueba.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

Orden orden(qint64 id, const QString &estado, const QString &problema = QString(),
            const std::optional<QString> &tecnico = std::nullopt)
{
    Orden o;
    o.id = id;
    o.estado = estado;
    o.fechaIngreso = QDateTime(QDate(2025, 3, 1), QTime(10, 0));
    if (!problema.isEmpty())
        o.problemaReportado = problema;
    o.tecnicoAsignado = tecnico;
    return o;
}

// Ids of the visible orders of each column, left to right.
QList<QList<qint64>> ids(const KanbanOrdenes &k)
{
    QList<QList<qint64>> out;
    for (int c = 0; c < KanbanOrdenes::kColumnas; ++c) {
        QList<qint64> col;
        for (int i : k.visibles(c))
            col << *k.ordenes().at(i).id;
        out << col;
    }
    return out;
}

// Newest first, as the database delivers them.
QList<Orden> ordenesDePrueba()
{
    return {
        orden(9, "recepcion", "Pantalla rota", QStringLiteral("carla")),
        orden(8, "en_proceso", "No carga la BATERÍA", QStringLiteral("Beto")),
        orden(7, "listo", "", QStringLiteral("Carla")),
        orden(6, "esperando_repuesto", "Pantalla parpadea", QStringLiteral("Beto")),
        orden(5, "entregado", "Teclado", QStringLiteral("")),
        orden(4, "suspendido", "Pantalla", std::nullopt),
        orden(3, "recepcion", "Bisagra", QStringLiteral("Beto")),
    };
}

} // namespace

class TstKanbanOrdenes : public QObject {
    Q_OBJECT
private slots:
    void columnasFijas();
    void cadaOrdenEnSuColumna();
    void tecnicosDistintosPorCodigoDeCaracter();
    void filtros_data();
    void filtros();
    void busquedaPliegaMayusculasYAcentos_data();
    void busquedaPliegaMayusculasYAcentos();
    void recargarConservaLosFiltros();
    void buscarPorNumeroIgnoraFiltrosYMayusculas();
};

void TstKanbanOrdenes::columnasFijas()
{
    QStringList titulos, estados, colores;
    for (const ColumnaKanban &c : KanbanOrdenes::columnas()) {
        titulos << c.titulo;
        estados << c.estado;
        colores << c.color.name();
    }
    QCOMPARE(titulos, (QStringList{"Recepción", "En Proceso", "Listo", "Entregado", "Suspendido"}));
    QCOMPARE(estados, (QStringList{"recepcion", "en_proceso", "listo", "entregado", "suspendido"}));
    QCOMPARE(colores, (QStringList{"#0d9488", "#f59e0b", "#10b981", "#6b7280", "#ef4444"}));
}

void TstKanbanOrdenes::cadaOrdenEnSuColumna()
{
    KanbanOrdenes k;
    QCOMPARE(k.totalCargadas(), 0);
    QCOMPARE(ids(k), (QList<QList<qint64>>{{}, {}, {}, {}, {}}));
    k.setOrdenes(ordenesDePrueba());
    QCOMPARE(ids(k), (QList<QList<qint64>>{{9, 3}, {8}, {7}, {5}, {4}}));
    // The custom state counts but shows in no column.
    QCOMPARE(k.totalCargadas(), 7);
    QCOMPARE(k.totalVisibles(), 7);
}

void TstKanbanOrdenes::tecnicosDistintosPorCodigoDeCaracter()
{
    KanbanOrdenes k;
    k.setOrdenes(ordenesDePrueba());
    QCOMPARE(k.tecnicos(), (QStringList{"Beto", "Carla", "carla"}));
}

void TstKanbanOrdenes::filtros_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<std::optional<QString>>("tecnico");
    QTest::addColumn<QList<QList<qint64>>>("columnas");
    QTest::addColumn<int>("visibles");
    using L = QList<QList<qint64>>;
    const std::optional<QString> todos;
    QTest::newRow("ord- encuentra todas") << "ord-" << todos << L{{9, 3}, {8}, {7}, {5}, {4}} << 7;
    QTest::newRow("numero en minusculas") << "ord-20250301-007" << todos << L{{}, {}, {7}, {}, {}} << 1;
    QTest::newRow("problema sin mayusculas") << "pantalla" << todos << L{{9}, {}, {}, {}, {4}} << 3;
    QTest::newRow("problema con acento y mayusculas") << "batería" << todos << L{{}, {8}, {}, {}, {}} << 1;
    QTest::newRow("problema sin acento") << "bateria" << todos << L{{}, {8}, {}, {}, {}} << 1;
    QTest::newRow("no busca en el tecnico") << "beto" << todos << L{{}, {}, {}, {}, {}} << 0;
    QTest::newRow("nada coincide") << "xyz" << todos << L{{}, {}, {}, {}, {}} << 0;
    QTest::newRow("tecnico exacto") << "" << std::optional<QString>("Carla") << L{{}, {}, {7}, {}, {}} << 1;
    QTest::newRow("tecnico en minusculas es otro")
        << "" << std::optional<QString>("carla") << L{{9}, {}, {}, {}, {}} << 1;
    QTest::newRow("tecnico y busqueda") << "pantalla" << std::optional<QString>("Beto") << L{{}, {}, {}, {}, {}} << 1;
    QTest::newRow("blanco final estrecha") << "rota " << todos << L{{}, {}, {}, {}, {}} << 0;
}

void TstKanbanOrdenes::filtros()
{
    QFETCH(QString, busqueda);
    QFETCH(std::optional<QString>, tecnico);
    QFETCH(QList<QList<qint64>>, columnas);
    QFETCH(int, visibles);
    KanbanOrdenes k;
    k.setOrdenes(ordenesDePrueba());
    k.setTecnico(tecnico);
    k.setBusqueda(busqueda);
    QCOMPARE(ids(k), columnas);
    QCOMPARE(k.totalVisibles(), visibles);
    QCOMPARE(k.totalCargadas(), 7);
}

void TstKanbanOrdenes::busquedaPliegaMayusculasYAcentos_data()
{
    filasDePlegado();
}

// The folding table on the board's search (the reported problem).
void TstKanbanOrdenes::busquedaPliegaMayusculasYAcentos()
{
    QFETCH(QString, guardado);
    QFETCH(QString, buscado);
    QFETCH(bool, encontrado);
    KanbanOrdenes k;
    k.setOrdenes({orden(2, "recepcion", guardado), orden(1, "listo", "Otra cosa")});
    k.setBusqueda(buscado);
    QCOMPARE(k.totalVisibles(), encontrado ? 1 : 0);
    QCOMPARE(k.visibles(0).size(), encontrado ? 1 : 0);
}

void TstKanbanOrdenes::recargarConservaLosFiltros()
{
    KanbanOrdenes k;
    k.setTecnico(QStringLiteral("Beto"));
    k.setBusqueda(QStringLiteral("a"));
    k.setOrdenes(ordenesDePrueba());
    QCOMPARE(ids(k), (QList<QList<qint64>>{{3}, {8}, {}, {}, {}}));
    QCOMPARE(k.totalVisibles(), 3);
    k.setOrdenes(ordenesDePrueba().mid(1));
    QCOMPARE(k.tecnico(), std::optional<QString>("Beto"));
    QCOMPARE(k.totalVisibles(), 3);
    k.setTecnico(std::nullopt);
    QCOMPARE(ids(k), (QList<QList<qint64>>{{3}, {8}, {}, {5}, {4}}));
}

void TstKanbanOrdenes::buscarPorNumeroIgnoraFiltrosYMayusculas()
{
    KanbanOrdenes k;
    k.setOrdenes(ordenesDePrueba());
    k.setTecnico(QStringLiteral("Carla"));
    k.setBusqueda(QStringLiteral("zzz"));
    const std::optional<Orden> o = k.buscarPorNumero(QStringLiteral("ord-20250301-004"));
    QVERIFY(o.has_value());
    QCOMPARE(*o->id, qint64(4));
    QVERIFY(!k.buscarPorNumero(QStringLiteral("ORD-20250301-04")).has_value());
    QVERIFY(!k.buscarPorNumero(QStringLiteral("ORD-20250301-004 pantalla")).has_value());
}

QTEST_MAIN(TstKanbanOrdenes)
#include "tst_kanban_ordenes.moc"
