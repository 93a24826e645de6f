// The start on a file of the previous version, whose search index is built from its rows: the
// start-up path (Arranque) upgrades it with the window counting the rows, and the index equals one
// built afresh; an upgrade cut half way (an exception, or the process killed) leaves the old file,
// which the next start upgrades; a start on a file already up to date shows no window.
#include "composition/arranque.h"
#include "core/database/database.h"
#include "core/database/esquema.h"
#include "core/database/indice_busqueda.h"
#include "core/database/migrations/migration_v4.h"
#include "core/database/progreso_actualizacion.h"
#include "core/database/sqlite_service_conexion.h"
#include "shared/widgets/quorv_theme.h"
#include "shell/widgets/actualizacion_base_dialog.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Database &db()
{
    return SQLiteService::database();
}

// Rows of every indexed kind: enough for the window's count to move many times.
constexpr int kFilas = 1500;

void sembrar()
{
    db().transaction([] {
        const QString serie = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                  .arg(kFilas);
        db().execute(serie + QStringLiteral("INSERT INTO clientes (nombre, apellido, telefono, email) SELECT "
                                            "'Cliente ' || i, CASE i % 3 WHEN 0 THEN 'Núñez' ELSE 'Pérez' END, "
                                            "'099 ' || i, 'c' || i || '@correo.uy' FROM n"));
        db().execute(serie + QStringLiteral("INSERT INTO equipos (cliente_id, tipo, marca, modelo, numero_serie, "
                                            "created_at, updated_at) SELECT i, 'Celular', 'Marca ' || (i % 7), "
                                            "'Modelo ' || i, 'SN' || i, '2025-03-01T10:00:00.000', "
                                            "'2025-03-01T10:00:00.000' FROM n"));
        db().execute(serie + QStringLiteral("INSERT INTO ordenes (equipo_id, cliente_id, estado, tecnico_asignado, "
                                            "problema_reportado, fecha_ingreso, created_at, updated_at) SELECT i, i, "
                                            "CASE i % 4 WHEN 0 THEN 'recepcion' WHEN 1 THEN 'en_proceso' WHEN 2 THEN "
                                            "'listo' ELSE 'entregado' END, 'Técnico ' || (i % 3), 'No enciende, ' "
                                            "|| i, '2025-03-' || printf('%02d', 1 + i % 28) || 'T10:00:00.000', "
                                            "'2025-03-01T10:00:00.000', '2025-03-01T10:00:00.000' FROM n"));
        db().execute(serie + QStringLiteral("INSERT INTO inventario (nombre, codigo_interno, stock_actual, "
                                            "stock_minimo) SELECT 'Pantalla ' || i, 'P-' || i, i % 5, 2 FROM n"));
    });
}

// The index and the day counts, row by row.
QStringList contenido()
{
    QStringList filas;
    for (const char *sql : {"SELECT clave, c1, c2, c3, c4, c5, grupo, hex(orden) FROM busqueda ORDER BY clave",
                            "SELECT perfil, grama, grupo, n FROM busqueda_gramas ORDER BY 1, 2, 3",
                            "SELECT trigrama FROM busqueda_trigramas ORDER BY 1",
                            "SELECT dia, estado, cantidad, costo FROM ordenes_dia ORDER BY 1, 2"}) {
        for (const QVariantMap &f : db().rawQuery(QString::fromLatin1(sql))) {
            QStringList celdas;
            for (auto it = f.cbegin(); it != f.cend(); ++it)
                celdas << it.value().toString();
            filas << celdas.join(QLatin1Char('|'));
        }
    }
    return filas;
}

// The file as the previous version left it: none of the derived tables, version 3.
void aVersionAnterior()
{
    MigrationV4::suspender(db());
    for (const QString &t : Esquema::tablasIndice())
        db().execute(QStringLiteral("DROP TABLE ") + t);
    db().execute(QStringLiteral("DROP TABLE ordenes_dia"));
    db().setUserVersion(3);
}

int versionDelArchivo()
{
    return db().userVersion();
}

struct Muestra {
    bool visible = false;
    int valor = 0;
    int maximo = 0;
    QString cuenta;
};

} // namespace

class TstActualizacionBase : public QObject {
    Q_OBJECT

private:
    // A workshop of the previous version and the index that a fresh build of it gives.
    QStringList prepararAnterior(TestWorkspace &)
    {
        sembrar();
        IndiceBusqueda::reconstruir(db());
        MigrationV4::recontarDias(db());
        const QStringList fresco = contenido();
        aVersionAnterior();
        TestWorkspace::closeDatabase();
        return fresco;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The theme choice is read from the settings: this test's own, in a folder of its own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        QCoreApplication::setOrganizationName(QStringLiteral("QuorvexTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_actualizacion_base"));
    }

    void upgradeShowsTheWindowCountingTheRows_data()
    {
        QTest::addColumn<bool>("oscuro");
        QTest::newRow("claro") << false;
        QTest::newRow("oscuro") << true;
    }

    void upgradeShowsTheWindowCountingTheRows()
    {
        QFETCH(bool, oscuro);
        TestWorkspace ws;
        const QStringList fresco = prepararAnterior(ws);
        QSettings().setValue(QStringLiteral("theme_mode"), oscuro ? QStringLiteral("dark") : QStringLiteral("light"));

        // What the window shows each time the upgrade lets it draw; Escape and a close on the way.
        QList<Muestra> muestras;
        ActualizacionBaseDialog *visto = nullptr;
        QTimer sondeo;
        sondeo.setInterval(0);
        connect(&sondeo, &QTimer::timeout, this, [&] {
            auto *d = qobject_cast<ActualizacionBaseDialog *>(QApplication::activeModalWidget()
                                                                  ? QApplication::activeModalWidget()
                                                                  : nullptr);
            if (!d)
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *c = qobject_cast<ActualizacionBaseDialog *>(w); c && c->isVisible())
                        d = c;
            if (!d)
                return;
            muestras.append({d->isVisible(), d->barra()->value(), d->barra()->maximum(), d->cuenta()->text()});
            if (!visto) {
                visto = d;
                guardarCaptura(d, oscuro ? QStringLiteral("actualizacion_base_oscuro")
                                         : QStringLiteral("actualizacion_base_claro"));
                QTest::keyClick(d, Qt::Key_Escape);
                d->close();
            }
        });
        sondeo.start();
        {
            ActualizacionBaseDialog::Vigia vigia(0, 0);
            Arranque arranque;
            QCOMPARE(arranque.abrir(), Arranque::Resultado::Listo);
            sondeo.stop();
            QVERIFY(vigia.dialogo());
            QCOMPARE(vigia.dialogo(), visto);
            QCOMPARE(vigia.dialogo()->windowTitle(), QStringLiteral("Quorvex Workshop"));
            QCOMPARE(vigia.dialogo()->accessibleName(), QStringLiteral("Actualizando la base de datos…"));
            QCOMPARE(vigia.dialogo()->barra()->accessibleName(), QStringLiteral("Avance de la actualización"));
            QCOMPARE(QuorvTheme::current().brightness,
                     oscuro ? Theme::Brightness::Dark : Theme::Brightness::Light);
            const QString total = QLocale(QLocale::Spanish, QLocale::Spain).toString(qint64(4 * kFilas));
            QCOMPARE(vigia.dialogo()->cuenta()->text(), total + QStringLiteral(" de ") + total + QStringLiteral(" registros"));
            QCOMPARE(vigia.dialogo()->barra()->accessibleDescription(), vigia.dialogo()->cuenta()->text());
            QCOMPARE(vigia.dialogo()->barra()->value(), 1000);
        }
        // Drawn many times on the way, growing, and neither Escape nor a close took it away.
        QVERIFY2(muestras.size() >= 5, qPrintable(QString::number(muestras.size())));
        for (qsizetype i = 0; i < muestras.size(); ++i) {
            QVERIFY(muestras[i].visible);
            if (i > 0 && muestras[i].maximo == muestras[i - 1].maximo)
                QVERIFY(muestras[i].valor >= muestras[i - 1].valor);
        }
        QVERIFY(std::any_of(muestras.cbegin(), muestras.cend(), [](const Muestra &m) {
            return m.maximo == 1000 && m.valor > 0 && m.valor < 1000 && m.cuenta.contains(QStringLiteral(" de "));
        }));
        // The window went with the start-up's watch.
        QVERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                             [](QWidget *w) { return qobject_cast<ActualizacionBaseDialog *>(w) && w->isVisible(); }));
        QCOMPARE(versionDelArchivo(), 4);
        QVERIFY(MigrationV4::missingFrom(db()).isEmpty());
        QCOMPARE(contenido(), fresco);
    }

    // With the start-up's own watch, a file of many rows shows the window before the upgrade's
    // first statement (an index over a large file's orders takes seconds, with nothing to wait on).
    void largeUpgradeShowsTheWindowBeforeItsWork()
    {
        TestWorkspace ws;
        prepararAnterior(ws);
        static bool visibleAlEmpezar = false;
        static bool empezo = false;
        visibleAlEmpezar = empezo = false;
        static QtMessageHandler anterior = nullptr;
        anterior = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &ctx, const QString &msg) {
            if (msg == QStringLiteral("🔄 Preparando índices y resúmenes de órdenes...")) {
                empezo = true;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (qobject_cast<ActualizacionBaseDialog *>(w) && w->isVisible())
                        visibleAlEmpezar = true;
            }
            if (anterior)
                anterior(tipo, ctx, msg);
        });
        {
            QVERIFY(4 * kFilas >= ActualizacionBaseDialog::Vigia::kFilasVentana);
            ActualizacionBaseDialog::Vigia vigia;
            Arranque arranque;
            const Arranque::Resultado resultado = arranque.abrir();
            qInstallMessageHandler(anterior);
            QCOMPARE(resultado, Arranque::Resultado::Listo);
            QVERIFY(vigia.dialogo());
        }
        QVERIFY(empezo);
        QVERIFY(visibleAlEmpezar);
        QCOMPARE(versionDelArchivo(), 4);
    }

    // A start on a file of this version, or an upgrade shorter than the wait, shows nothing.
    void noWindowWithoutALongUpgrade_data()
    {
        QTest::addColumn<bool>("anterior");
        QTest::newRow("archivo al día") << false;
        QTest::newRow("actualización breve") << true;
    }

    void noWindowWithoutALongUpgrade()
    {
        QFETCH(bool, anterior);
        TestWorkspace ws;
        if (anterior) {
            aVersionAnterior();
            TestWorkspace::closeDatabase();
        } else {
            sembrar();
            TestWorkspace::closeDatabase();
        }
        ActualizacionBaseDialog::Vigia vigia(60000);
        Arranque arranque;
        QCOMPARE(arranque.abrir(), Arranque::Resultado::Listo);
        QVERIFY(!vigia.dialogo());
        QCOMPARE(versionDelArchivo(), 4);
    }

    // An upgrade cut half way leaves the file of the previous version as it was, and the next
    // start upgrades it to the same index.
    void cutUpgradeIsDoneAgainNextStart_data()
    {
        QTest::addColumn<bool>("matar");
        QTest::newRow("excepción") << false;
        QTest::newRow("proceso muerto") << true;
    }

    void cutUpgradeIsDoneAgainNextStart()
    {
        QFETCH(bool, matar);
        TestWorkspace ws;
        const QStringList fresco = prepararAnterior(ws);
        const QString diario = ws.databaseFile() + QStringLiteral("-journal");
        if (matar) {
            const pid_t hijo = fork();
            QVERIFY(hijo >= 0);
            if (hijo == 0) {
                // Dead at the half of the rows, in the middle of the upgrade's transaction.
                ProgresoActualizacion::escuchar([](qint64 hechos, qint64 total) {
                    if (total > 0 && hechos >= total / 2)
                        ::kill(::getpid(), SIGKILL);
                });
                Arranque arranque;
                arranque.abrir();
                ::_exit(0);
            }
            int estado = 0;
            QCOMPARE(::waitpid(hijo, &estado, 0), hijo);
            QVERIFY(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);
            // Its journal is still beside the file: the next open rolls the half upgrade back.
            QVERIFY(QFileInfo(diario).size() > 0);
        } else {
            ProgresoActualizacion::escuchar([](qint64 hechos, qint64 total) {
                if (total > 0 && hechos >= total / 2)
                    throw std::runtime_error("corte");
            });
            {
                Arranque arranque;
                QVERIFY_THROWS_EXCEPTION(std::exception, arranque.abrir());
            }
            ProgresoActualizacion::escuchar({});
            TestWorkspace::closeDatabase();
            // The file as it was: the previous version, without the derived tables.
            {
                SQLiteService::openReadOnly(ws.databaseFile());
                QCOMPARE(versionDelArchivo(), 3);
                QCOMPARE(db().rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'busqueda'")).size(), 0);
                TestWorkspace::closeDatabase();
            }
        }
        Arranque arranque;
        QCOMPARE(arranque.abrir(), Arranque::Resultado::Listo);
        QCOMPARE(versionDelArchivo(), 4);
        QCOMPARE(db().rawQuery(QStringLiteral("PRAGMA integrity_check")).first().first().toString(),
                 QStringLiteral("ok"));
        QCOMPARE(contenido(), fresco);
    }

    void cleanup()
    {
        ProgresoActualizacion::escuchar({});
        QSettings().remove(QStringLiteral("theme_mode"));
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(TstActualizacionBase)
#include "tst_actualizacion_base.moc"
