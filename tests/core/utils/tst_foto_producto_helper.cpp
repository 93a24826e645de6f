// The stored product photos: byte copies into the photo folder, and deletions that never reach
// a file outside it.
#include "modules/inventario/inventario_fixture.h"
#include "core/utils/foto_producto_helper.h"
#include "support/log_capture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace InventarioFixture;

// Runs FotoProductoHelper against real files: where photos are kept, how a stored name is built,
// which files a copy refuses and which paths a deletion refuses. The slots share one photo folder
// under a test documents path, prepared once and emptied by init(), so a slot can count the files
// in it exactly. Pictures picked from elsewhere live in a temporary folder of the slot's own.
// LogCapture is created right before the call under test, so the lines it counts belong to that
// call.
class TstFotoProductoHelper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { documentosDePrueba(); }
    // Qt Test calls init() before each data row too, so the rejected copies and the deletion cases
    // start from an empty folder in whatever order they run.
    void init() { vaciarCarpetaFotos(); }

    void carpetaBajoDocumentos()
    {
        QCOMPARE(FotoProductoHelper::carpetaFotos(),
                 QDir(documentosDePrueba().path()).filePath("Documents/quorvex/productos_fotos"));
    }

    void nombreArchivo_data()
    {
        QTest::addColumn<QString>("origen");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("mayúsculas") << "/tmp/FOTO.JPG"
                                    << "prod_1718000000000.jpg";
        QTest::newRow("sin extensión") << "/tmp/foto"
                                       << "prod_1718000000000";
        // Just the last suffix survives, in lower case: "a.b.PnG" gives ".png", and the name of
        // the picked file is dropped.
        QTest::newRow("varios puntos") << "/tmp/a.b.PnG"
                                       << "prod_1718000000000.png";
    }
    void nombreArchivo()
    {
        QFETCH(QString, origen);
        QFETCH(QString, nombre);
        // The moment is passed in, which makes the name predictable; the paths under /tmp are
        // plain text here and need not exist.
        QCOMPARE(FotoProductoHelper::nombreArchivo(origen, 1718000000000), nombre);
    }

    // The stored file holds exactly the picked file's bytes (a JPEG is not re-encoded), in the
    // folder the helper creates; two copies in one moment get two files.
    void copiaIdentica()
    {
        QTemporaryDir origen;
        // A JPEG decoder ignores bytes after the end of the picture, so decoding and saving again
        // would lose this tail and the byte comparison below would fail.
        const QByteArray jpeg =
            imagen("jpeg", Qt::red, QSize(64, 48)) + QByteArray("cola-que-un-recodificado-perderia");
        const QString elegida = escribirArchivo(origen.filePath("FOTO.JPG"), jpeg);

        const QString a = FotoProductoHelper::copiarFoto(elegida);
        const QString b = FotoProductoHelper::copiarFoto(elegida);
        QVERIFY(a != b);
        for (const QString &ruta : {a, b}) {
            QCOMPARE(QFileInfo(ruta).absolutePath(), FotoProductoHelper::carpetaFotos());
            QVERIFY(QFileInfo(ruta).fileName().startsWith("prod_"));
            QVERIFY(ruta.endsWith(".jpg"));
            QCOMPARE(leerArchivo(ruta), jpeg);
        }
        QCOMPARE(archivosEnCarpetaFotos().size(), 2);
    }

    // Files that must not be stored leave nothing in the folder; the editor's variant logs and
    // answers none.
    void copiaRechazada_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("no existe") << "no existe"
                                   << "No se encontró la imagen: ";
        QTest::newRow("no es imagen") << "texto"
                                      << "El archivo no es una imagen";
        QTest::newRow("demasiado grande") << "grande"
                                          << "La imagen supera los 25 MB";
    }
    void copiaRechazada()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        QTemporaryDir origen;
        // "no existe" matches no branch below, so for that row nothing is ever written at this
        // path.
        QString ruta = origen.filePath("foto.png");
        if (caso == "texto") {
            escribirArchivo(ruta, "esto no es una imagen, aunque se llame .png");
        } else if (caso == "grande") {
            // Starts from a real picture and then grows it one byte past the limit, so it is the
            // size that gets it refused, not the content.
            escribirArchivo(ruta, imagen());
            QFile f(ruta);
            QVERIFY(f.resize(FotoProductoHelper::kTamanoMaximo + 1));
        }
        LogCapture log;
        QVERIFY(!FotoProductoHelper::guardarFotoPermanente(ruta));
        QCOMPARE(log.lines().size(), 1);
        // Compares the start of the line because the message for a missing file goes on after its
        // colon.
        QVERIFY2(log.lines().first().startsWith("❌ Error al guardar foto permanente: " + mensaje),
                 qPrintable(log.lines().first()));
        QVERIFY(archivosEnCarpetaFotos().isEmpty());
    }

    void eliminarDentroDeLaCarpeta()
    {
        const QString ruta = fotoEnCarpeta("prod_1.png");
        LogCapture log;
        QVERIFY(FotoProductoHelper::eliminarFotoVieja(ruta));
        QVERIFY(!QFileInfo::exists(ruta));
        QCOMPARE(log.lines(), QStringList{"🗑️ Foto anterior eliminada: " + ruta});
        // Nothing there any more, or nothing named: nothing to do, nothing logged.
        QVERIFY(!FotoProductoHelper::eliminarFotoVieja(ruta));
        QVERIFY(!FotoProductoHelper::eliminarFotoVieja(QString()));
        QCOMPARE(log.lines().size(), 1);
    }

    // A stored path that leads outside the folder never deletes what it leads to.
    void eliminarNuncaFueraDeLaCarpeta_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("otra carpeta") << "fuera";
        QTest::newRow("con ..") << "puntos";
        QTest::newRow("enlace en la carpeta") << "enlace";
        QTest::newRow("carpeta parecida") << "parecida";
    }
    void eliminarNuncaFueraDeLaCarpeta()
    {
        QFETCH(QString, caso);
        QTemporaryDir otra;
        const QString ajeno = escribirArchivo(otra.filePath("importante.png"), imagen());
        // Makes sure the folder exists; without it the file system could not resolve "carpeta/.."
        // nor hold the link made below.
        fotoEnCarpeta("prod_1.png");
        const QString carpeta = FotoProductoHelper::carpetaFotos();
        QString ruta = ajeno;
        QString quedaEnPie = ajeno;
        if (caso == "puntos") {
            // Climbs one level more than the folder is deep, then goes down to the foreign file.
            // For "/a/b" there are two slashes, so three "..": the extra one stays at the root. As
            // text the path still begins with the folder, so comparing prefixes would accept it.
            ruta = carpeta + "/.." + QString("/..").repeated(QDir(carpeta).absolutePath().count('/')) + ajeno;
        } else if (caso == "enlace") {
            ruta = carpeta + "/prod_2.png";
            QVERIFY(QFile::link(ajeno, ruta));
            // The link itself must survive as well as the file it points to.
            quedaEnPie = ruta;
        } else if (caso == "parecida") {
            // "productos_fotos_viejas" begins with the folder's whole path without being inside
            // it, which catches a prefix comparison that forgets the separator.
            QDir().mkpath(carpeta + "_viejas");
            ruta = escribirArchivo(carpeta + "_viejas/prod_3.png", imagen());
            quedaEnPie = ruta;
        }
        // The path must lead to something, since a missing file is also answered with false, but
        // without a log line.
        QVERIFY(QFileInfo::exists(ruta));
        LogCapture log;
        QVERIFY(!FotoProductoHelper::eliminarFotoVieja(ruta));
        QVERIFY(QFileInfo::exists(ajeno));
        QVERIFY(QFileInfo::exists(quedaEnPie));
        QCOMPARE(leerArchivo(ajeno), imagen());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("⚠️ Foto fuera de la carpeta de fotos, no se elimina: "));
    }
};

QTEST_GUILESS_MAIN(TstFotoProductoHelper)
#include "tst_foto_producto_helper.moc"
