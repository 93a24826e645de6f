// The charts and the printing live in libraries the program opens on their first use. Built like
// the program (its libraries, none of those two linked) and placed beside them in the build
// folder, this test shows: before any use nothing of them, nor Qt Charts, Qt PDF, Qt Print Support
// or Qt OpenGL, is mapped; each opens from beside the program when first asked for, brings only
// its own module and works with the program's own styles and currency; and a copy of the program
// without them answers each use with a sentence, without crashing.
#include "core/regional/formato_moneda.h"
#include "core/services/red_biblioteca.h"
#include "core/services/update_service.h"
#include "core/utils/app_error.h"
#include "core/utils/biblioteca_propia.h"
#include "modules/ordenes/widgets/impresion_biblioteca.h"
#include "modules/reportes/widgets/grafica_reporte.h"
#include "modules/reportes/widgets/graficas_biblioteca.h"
#include "core/records/taller_config.h"
#include "shared/widgets/elided_label.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

bool mapeada(const QString &nombre)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromLocal8Bit(maps.readAll()).contains(nombre);
}

const QStringList kModulos{"libQt6Charts.so", "libQt6Pdf.so", "libQt6PrintSupport.so", "libQt6OpenGL.so",
                           "libQt6Network.so", "libgssapi_krb5.so", "libproxy.so"};
const QStringList kPropias{"libquorvex_graficas.so", "libquorvex_impresion.so", "libquorvex_red.so"};

// Whether a chart shows its empty text in place of the chart.
bool sinDatos(const QWidget &grafica)
{
    const auto *vacio = grafica.findChild<QLabel *>(QStringLiteral("sinDatosGrafica"));
    return vacio && vacio->text() == QStringLiteral("No hay datos para mostrar") && vacio->isVisibleTo(&grafica);
}

// A copy of the program without the libraries: each use answers with the user's sentence.
int sinBibliotecas(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (int vez = 0; vez < 2; ++vez) {
        try {
            FabricaGraficas::get();
            std::puts("graficas cargadas");
        } catch (const std::exception &e) {
            std::puts(qPrintable(errorText(e)));
        }
        try {
            Impresion::get();
            std::puts("impresion cargada");
        } catch (const std::exception &e) {
            std::puts(qPrintable(errorText(e)));
        }
    }
    // Without the network library a plain-http address cannot be checked as loopback: refused.
    std::puts(UpdateService::isAllowedManifestUrl(QUrl(QStringLiteral("http://127.0.0.1:8080/v.json")))
                  ? "http local admitido"
                  : "http local rechazado");
    return 0;
}

} // namespace

class TstBibliotecasDiferidas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs first: the process is as the program is once its first page is up.
    void nadaAntesDeUsarlas()
    {
        for (const QString &m : kModulos + kPropias)
            QVERIFY2(!mapeada(m), qPrintable(m));
    }

    // The program itself: none of them among the libraries the loader maps at its start.
    void elProgramaNoLasEnlaza()
    {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(QUORVEX_EXE)});
        if (!ldd.waitForStarted())
            QSKIP("no ldd on this system");
        QVERIFY(ldd.waitForFinished(60000));
        const QString salida = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(salida.contains(QStringLiteral("libQt6Widgets.so")), qPrintable(salida));
        for (const QString &m : kModulos + kPropias)
            QVERIFY2(!salida.contains(m), qPrintable(m));
    }

    // Before the printing library, which brings Qt Network with Qt PDF.
    void redDesdeLaCarpetaDelPrograma()
    {
        // The update check with no manifest address (the default) never opens it.
        UpdateService sinDireccion(UpdateService::Config{});
        bool respondio = false;
        sinDireccion.checkForUpdates(nullptr, [&](const std::optional<UpdateInfo> &info) {
            respondio = true;
            QVERIFY(!info);
        });
        QVERIFY(respondio);
        QVERIFY(!mapeada(QStringLiteral("libquorvex_red.so")));
        QVERIFY(!mapeada(QStringLiteral("libQt6Network.so")));

        QVERIFY(UpdateService::isAllowedManifestUrl(QUrl(QStringLiteral("http://[::1]:8080/v.json"))));
        QVERIFY(mapeada(QCoreApplication::applicationDirPath() + QStringLiteral("/libquorvex_red.so")));
        QVERIFY(mapeada(QStringLiteral("libQt6Network.so")));
        const Red &red = Red::get();
        QVERIFY(red.esLoopback(QStringLiteral("127.0.0.1")));
        QVERIFY(red.esLoopback(QStringLiteral("127.3.2.1")));
        QVERIFY(!red.esLoopback(QStringLiteral("192.168.1.10")));
        QVERIFY(!red.esLoopback(QStringLiteral("ejemplo.com")));
        QVERIFY(!UpdateService::isAllowedManifestUrl(QUrl(QStringLiteral("http://10.0.0.1/v.json"))));
    }

    void graficasDesdeLaCarpetaDelPrograma()
    {
        TallerConfig taller;
        taller.simboloMoneda = QStringLiteral("S/");
        const std::optional<TallerConfig> registro = taller;
        FormatoMoneda::setFuenteTaller([&registro]() -> const std::optional<TallerConfig> & { return registro; });

        const FabricaGraficas &fabrica = FabricaGraficas::get();
        QVERIFY(mapeada(QCoreApplication::applicationDirPath() + QStringLiteral("/libquorvex_graficas.so")));
        QVERIFY(mapeada(QStringLiteral("libQt6Charts.so")));
        QVERIFY(!mapeada(QStringLiteral("libQt6Pdf.so")));
        QVERIFY(!mapeada(QStringLiteral("libQt6PrintSupport.so")));
        QCOMPARE(&FabricaGraficas::get(), &fabrica);

        // Held as the program holds a chart, as a plain widget: the program links no type
        // information of the chart classes, which lives only in the library (a sanitizer build
        // checks every call of a chart's own member against it, and would not link).
        std::unique_ptr<QWidget> g(fabrica.ingresos({{QStringLiteral("listo"), 1300.0}, {QStringLiteral("otro"), 0.5}}));
        g->resize(600, 340);
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        QVERIFY(!sinDatos(*g));
        // The legend is made of the program's own eliding labels, its state names and its currency.
        QStringList claves;
        for (const ElidedLabel *l : g->findChildren<ElidedLabel *>())
            claves << l->fullText();
        QCOMPARE(claves, (QStringList{"Listo", "otro"}));
        QStringList montos;
        for (const QLabel *l : g->findChildren<QLabel *>())
            if (!qobject_cast<const ElidedLabel *>(l) && l->text().startsWith(QStringLiteral("S/")))
                montos << l->text();
        QCOMPARE(montos, (QStringList{"S/ 1,300.00", "S/ 0.50"}));
        FormatoMoneda::setFuenteTaller({});

        std::unique_ptr<QWidget> vacia(fabrica.estados({{QStringLiteral("recepcion"), 0}}));
        QVERIFY(sinDatos(*vacia));
    }

    void impresionDesdeLaCarpetaDelPrograma()
    {
        const Impresion &impresion = Impresion::get();
        QVERIFY(mapeada(QCoreApplication::applicationDirPath() + QStringLiteral("/libquorvex_impresion.so")));
        QVERIFY(mapeada(QStringLiteral("libQt6Pdf.so")));
        QVERIFY(mapeada(QStringLiteral("libQt6PrintSupport.so")));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("dos.pdf"));
        {
            QPdfWriter w(pdf);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageMargins(QMarginsF(0, 0, 0, 0));
            // Painting on a device that is no printer leaves it as it is.
            impresion.prepararHoja(w, QStringLiteral("Recibo"));
            QPainter p(&w);
            p.fillRect(QRect(0, 0, 200, 200), Qt::black);
            w.newPage();
            p.end();
        }
        const auto paginas = impresion.paginasPdf(pdf, 300);
        QVERIFY(paginas);
        QCOMPARE(paginas->size(), 2);
        QCOMPARE(paginas->at(0).size(), QSize(300, 424));
        QCOMPARE(paginas->at(0).pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(paginas->at(1).pixelColor(150, 200), QColor(Qt::white));

        const QString roto = dir.filePath(QStringLiteral("roto.pdf"));
        QFile f(roto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\nno es un pdf");
        f.close();
        QVERIFY(!impresion.paginasPdf(roto, 300));
        QVERIFY(!impresion.paginasPdf(dir.filePath(QStringLiteral("no_esta.pdf")), 300));

        QVERIFY(!impresion.impresora(QStringLiteral("Ninguna impresora se llama así 7f3a")));
        QVERIFY(!impresion.impresoras().contains(QStringLiteral("Ninguna impresora se llama así 7f3a")));
    }

    void bibliotecaSinLaFuncion()
    {
        try {
            entradaBibliotecaPropia(QStringLiteral("quorvex_impresion"), "no_hay_tal_funcion", QStringLiteral("prueba"));
            QFAIL("no error");
        } catch (const AppError &e) {
            QVERIFY2(errorText(e).startsWith(QStringLiteral("No se pudo cargar el componente de prueba")),
                     qPrintable(errorText(e)));
        }
    }

    void sinLasBibliotecasUnaFrase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copia = dir.filePath(QStringLiteral("programa"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copia));
        QProcess p;
        p.start(copia, {QStringLiteral("--sin-bibliotecas")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString graficas = QStringLiteral("No se pudo cargar el componente de las gráficas: falta un archivo del "
                                                "programa o está dañado. Reinstale el programa.");
        const QString impresion = QStringLiteral("No se pudo cargar el componente de impresión: falta un archivo del "
                                                 "programa o está dañado. Reinstale el programa.");
        QCOMPARE(lineas, (QStringList{graficas, impresion, graficas, impresion, "http local rechazado"}));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--sin-bibliotecas") == 0)
        return sinBibliotecas(argc, argv);
    QApplication app(argc, argv);
    TstBibliotecasDiferidas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bibliotecas_diferidas.moc"
