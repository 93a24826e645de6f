// The stored photo files: decoding, fitting, JPEG encoding, naming, the photo folder and the rule
// that nothing outside it is ever deleted.
#include "core/utils/app_error.h"
#include "modules/equipos/equipos_fixture.h"
#include "core/utils/foto_equipo_helper.h"
#include "support/error_prueba.h"
#include "support/log_capture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

using namespace EquiposFixture;

namespace {

// Runs FotoEquipoHelper on real files and looks at what is left on disk. Source pictures are
// written to a temporary folder outside the photo folder and handed to guardarFoto, and the file
// at the path it returns is opened again to check its format, size and colours. The pictures have
// a red and a blue half, so a turn or a crop can be told from a few pixels. Other tests cover
// which paths count as inside the photo folder, what deleting leaves alone, and thumbnails. The
// photo folder is emptied before each test, while the outside folder is shared by them all.
QByteArray formatoDe(const QString &ruta)
{
    QImageReader r(ruta);
    // Makes the reader go by the bytes and ignore the extension; otherwise the name could
    // influence the answer these tests want from the content.
    r.setDecideFormatFromContent(true);
    return r.format();
}

} // namespace

class TstFotoEquipoHelper : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_fuera; // pictures the user picks, outside the photo folder

private Q_SLOTS:
    void initTestCase()
    {
        // The returned directory is not used here; the call comes before any test asks for the
        // photo folder, whose path is expected below it.
        documentosDePrueba();
        QVERIFY(m_fuera.isValid());
    }

    // Qt Test calls this before each test function and again before each data row. The tests that
    // count the files in the photo folder, or expect none, rely on it.
    void init() { vaciarCarpetaFotos(); }

    void photoFolderIsBelowTheDocumentsFolder()
    {
        QCOMPARE(FotoEquipoHelper::carpetaFotos(), documentosDePrueba().filePath("Documents/equipos_fotos"));
        // Asking for the path must not create the folder; _getFotosDirectory() does. This check
        // has to stay above that call.
        QVERIFY(!QDir(FotoEquipoHelper::carpetaFotos()).exists());
        QCOMPARE(FotoEquipoHelper::_getFotosDirectory(), FotoEquipoHelper::carpetaFotos());
        QVERIFY(QDir(FotoEquipoHelper::carpetaFotos()).exists());
    }

    void fittedSize_data()
    {
        QTest::addColumn<QSize>("original");
        QTest::addColumn<QSize>("guardada");
        // The limits are 1920 wide and 1080 high, and the smaller scale wins: min(1920/4000,
        // 1080/3000) = 0.36 gives 1440×1080.
        QTest::newRow("4000×3000") << QSize(4000, 3000) << QSize(1440, 1080);
        QTest::newRow("3000×1000") << QSize(3000, 1000) << QSize(1920, 640);
        QTest::newRow("1000×2000") << QSize(1000, 2000) << QSize(540, 1080);
        QTest::newRow("1920×1080 exacta") << QSize(1920, 1080) << QSize(1920, 1080);
        // Below both limits nothing is scaled: small pictures are never enlarged.
        QTest::newRow("pequeña") << QSize(640, 480) << QSize(640, 480);
        // 1080 × 1920/1921 = 1079.4, which gives 1079.
        QTest::newRow("un píxel de más") << QSize(1921, 1080) << QSize(1920, 1079);
        QTest::newRow("16:9 grande") << QSize(3840, 2160) << QSize(1920, 1080);
        // 100 × 1080/5000 = 21.6 becomes 22, so sides are rounded and not cut down.
        QTest::newRow("tira vertical") << QSize(100, 5000) << QSize(22, 1080);
        // 1 × 1920/5000 = 0.38 would round to 0, and a picture with no height cannot be stored; a
        // side stays at least 1.
        QTest::newRow("tira horizontal") << QSize(5000, 1) << QSize(1920, 1);
    }

    void fittedSize()
    {
        QFETCH(QSize, original);
        QFETCH(QSize, guardada);
        QCOMPARE(FotoEquipoHelper::tamanoAjustado(original), guardada);
    }

    void largePngBecomesAFittedJpegInThePhotoFolder()
    {
        const QString origen = escribirImagen(m_fuera.filePath("grande.png"), imagenDosMitades(4000, 3000), "png");
        const QString ruta = FotoEquipoHelper::guardarFoto(origen, 12);

        const QFileInfo info(ruta);
        QCOMPARE(info.absolutePath(), FotoEquipoHelper::carpetaFotos());
        // The 12 in the name is the id given to guardarFoto.
        QVERIFY2(QRegularExpression("^equipo_12_\\d{13,}\\.jpg$").match(info.fileName()).hasMatch(),
                 qPrintable(info.fileName()));
        QCOMPARE(formatoDe(ruta), QByteArray("jpeg"));
        const QImage guardada(ruta);
        QCOMPARE(guardada.size(), QSize(1440, 1080));
        // Still the same picture, only smaller: red on the left, blue on the right.
        QVERIFY(esRojo(guardada.pixel(100, 540)));
        QVERIFY(esAzul(guardada.pixel(1340, 540)));
        // The picked file is untouched.
        QCOMPARE(QImage(origen).size(), QSize(4000, 3000));
    }

    void smallPictureKeepsItsSizeAndIsReencoded()
    {
        // Exactly at the limits, so no scaling is due; the result must still be a JPEG, which a
        // plain copy of the PNG would not be.
        const QString origen = escribirImagen(m_fuera.filePath("foto.PNG"), imagenDosMitades(1920, 1080), "png");
        const QString ruta = FotoEquipoHelper::guardarFoto(origen, 3);
        QVERIFY(ruta.endsWith(".jpg"));
        QCOMPARE(formatoDe(ruta), QByteArray("jpeg"));
        QCOMPARE(QImage(ruta).size(), QSize(1920, 1080));
    }

    void orientationFromTheMetadataIsApplied()
    {
        // Stored 4000×2000 with "turn a quarter" in its metadata: upright it is 2000×4000.
        const QString origen = escribirImagen(m_fuera.filePath("girada.jpg"), imagenDosMitades(4000, 2000), "jpeg",
                                              QImageIOHandler::TransformationRotate90);
        const QString ruta = FotoEquipoHelper::guardarFoto(origen, 1);
        const QImage guardada(ruta);
        // The turn comes before the fit: 2000×4000 scaled by 1080/4000 = 0.27 gives 540×1080.
        // Fitting the stored 4000×2000 would give 1920×960.
        QCOMPARE(guardada.size(), QSize(540, 1080));
        // Turned clockwise, the red left half ends up on top.
        QVERIFY(esRojo(guardada.pixel(270, 100)));
        QVERIFY(esAzul(guardada.pixel(270, 980)));
    }

    void contentDecidesTheFormatNotTheExtension()
    {
        // A JPEG that calls itself .png, as pictures saved by chat programs sometimes do.
        const QString origen =
            escribirImagen(m_fuera.filePath("en_realidad_jpeg.png"), imagenDosMitades(200, 100), "jpeg");
        QCOMPARE(QImage(FotoEquipoHelper::guardarFoto(origen, 1)).size(), QSize(200, 100));
    }

    void transparentPartsBecomeWhite()
    {
        QImage img(40, 40, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        const QString origen = escribirImagen(m_fuera.filePath("transparente.png"), img, "png");
        const QImage guardada(FotoEquipoHelper::guardarFoto(origen, 1));
        // JPEG has no transparency, and Qt::transparent is black with zero alpha, so dropping the
        // alpha alone would leave black. The limit is 240 and not 255 because JPEG does not keep
        // colours exactly.
        QVERIFY(qRed(guardada.pixel(20, 20)) > 240 && qGreen(guardada.pixel(20, 20)) > 240);
    }

    void unreadablePicturesRaiseAndLeaveNoFile_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("error");
        QTest::newRow("texto") << "notas.png" << QByteArray("esto no es una imagen")
                               << "No se pudo decodificar la imagen";
        QTest::newRow("vacío") << "vacia.jpg" << QByteArray() << "No se pudo decodificar la imagen";
        // An empty nombre means that no file is written and the path of a missing one is used.
        QTest::newRow("inexistente") << "" << QByteArray() << "No se encontró la imagen: ";
    }

    void unreadablePicturesRaiseAndLeaveNoFile()
    {
        QFETCH(QString, nombre);
        QFETCH(QByteArray, contenido);
        QFETCH(QString, error);
        const QString origen =
            nombre.isEmpty() ? m_fuera.filePath("no_existe.jpg") : escribirArchivo(m_fuera.filePath(nombre), contenido);
        // Only the beginning is compared, as the message for a missing picture goes on after the
        // colon.
        QVERIFY(textoError([&] { FotoEquipoHelper::guardarFoto(origen, 5); }).startsWith(error));
        QVERIFY(archivosEnCarpetaFotos().isEmpty());
    }

    // A full disk says so in Spanish (the system's own text was "Unknown error") and leaves no
    // file. The photo folder is put on a disk of 64 KB where the system lets the test mount one.
    void fullDiskIsSaidAndLeavesNoFile()
    {
#ifndef Q_OS_LINUX
        QSKIP("needs a small disk of its own");
#else
        const QString carpeta = FotoEquipoHelper::carpetaFotos();
        // The folder must exist to be mounted on.
        QVERIFY(QDir().mkpath(carpeta));
        // execute() returns a negative number when the program cannot start or crashes, so a
        // missing mount command skips the test too.
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", carpeta}) != 0)
            QSKIP("this machine does not let the test mount a small disk");
        // A failed QCOMPARE returns from the function at once; the guard unmounts on that way out
        // as well, so later tests do not find the small disk still in place.
        const auto desmontar = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {carpeta}); });
        // 200 KB cannot fit in 64 KB. escribirFoto takes bytes that are already encoded, so they
        // need not be a real picture.
        QByteArray jpeg(200 * 1024, 'x');
        const QString error = textoError([&] { FotoEquipoHelper::escribirFoto(jpeg, 9); });
        QCOMPARE(error, QStringLiteral("No se pudo guardar la foto: No hay espacio en el disco para guardar "
                                       "el archivo; liberá espacio y probá de nuevo."));
        // Runs before the guard unmounts, so it looks at the small disk itself, where a
        // half-written file would be.
        QVERIFY(archivosEnCarpetaFotos().isEmpty());
#endif
    }

    void photosStoredInTheSameMillisecondGetTheirOwnFiles()
    {
        const QString origen = escribirImagen(m_fuera.filePath("mini.png"), imagenDosMitades(8, 8), "png");
        QStringList rutas;
        // An 8×8 picture is stored quickly enough for several saves to share a millisecond, where
        // a name made from the clock alone would repeat.
        for (int i = 0; i < 20; ++i)
            rutas.append(FotoEquipoHelper::guardarFoto(origen, 7));
        rutas.removeDuplicates();
        QCOMPARE(rutas.size(), 20);
        QCOMPARE(archivosEnCarpetaFotos().size(), 20);
        // Opening each file shows that every one holds a whole picture, not just a name of its
        // own.
        for (const QString &r : rutas)
            QCOMPARE(QImage(r).size(), QSize(8, 8));
    }

    void insideThePhotoFolder_data()
    {
        // A key into the rutas table of the test, since the paths are known only once the folders
        // exist. A new case needs an entry there: an unknown key gives an empty string, just like
        // "vacio".
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("dentro");
        QTest::newRow("archivo de la carpeta") << "dentro" << true;
        QTest::newRow("subcarpeta") << "sub" << true;
        QTest::newRow("la carpeta misma") << "carpeta" << false;
        QTest::newRow("archivo de fuera") << "fuera" << false;
        QTest::newRow("salida con ..") << "puntos" << false;
        QTest::newRow("carpeta de nombre parecido") << "parecida" << false;
        QTest::newRow("enlace a un archivo de fuera") << "enlace" << false;
        QTest::newRow("archivo inexistente") << "inexistente" << false;
        QTest::newRow("vacío") << "vacio" << false;
    }

    void insideThePhotoFolder()
    {
        QFETCH(QString, caso);
        QFETCH(bool, dentro);
        // _getFotosDirectory() and not carpetaFotos(), because the folder has to exist before
        // files are written in it.
        const QDir carpeta(FotoEquipoHelper::_getFotosDirectory());
        const QString fuera = escribirArchivo(m_fuera.filePath("fuera.jpg"), "x");
        QHash<QString, QString> rutas;
        rutas["dentro"] = escribirArchivo(carpeta.filePath("equipo_1_1.jpg"), "x");
        QVERIFY(carpeta.mkpath("sub"));
        rutas["sub"] = escribirArchivo(carpeta.filePath("sub/equipo_1_2.jpg"), "x");
        rutas["carpeta"] = carpeta.path();
        rutas["fuera"] = fuera;
        // "../../" climbs from Documents/equipos_fotos to the test's directory, and the rest leads
        // down to fuera.jpg. The text begins with the photo folder's path, so the ".." must be
        // resolved before comparing.
        rutas["puntos"] = carpeta.filePath("../../" + QDir(documentosDePrueba().path()).relativeFilePath(fuera));
        // "equipos_fotos_otra" begins with the same letters as the photo folder; a comparison of
        // beginnings that ignores the separator would take it for the folder.
        QVERIFY(QDir().mkpath(carpeta.path() + "_otra"));
        rutas["parecida"] = escribirArchivo(carpeta.path() + "_otra/equipo_1_3.jpg", "x");
        // The link lies in the folder but its target does not, and the target decides.
        rutas["enlace"] = carpeta.filePath("enlace.jpg");
        QVERIFY(QFile::link(fuera, rutas["enlace"]));
        rutas["inexistente"] = carpeta.filePath("equipo_9_9.jpg");
        rutas["vacio"] = QString();
        QCOMPARE(FotoEquipoHelper::estaEnCarpetaFotos(rutas.value(caso)), dentro);
        QDir(carpeta.path() + "_otra").removeRecursively();
    }

    void deletingFilesTouchesOnlyThePhotoFolder()
    {
        const QDir carpeta(FotoEquipoHelper::_getFotosDirectory());
        const QString a = escribirArchivo(carpeta.filePath("equipo_1_1.jpg"), "x");
        const QString b = escribirArchivo(carpeta.filePath("equipo_1_2.jpg"), "x");
        const QString fuera = escribirArchivo(m_fuera.filePath("recibida.jpg"), "x");
        const QString enlace = carpeta.filePath("enlace.jpg");
        QVERIFY(QFile::link(fuera, enlace));

        // Has to be in place before the deletions, as the warning about the outside file is looked
        // for in it.
        LogCapture log;
        QVERIFY(FotoEquipoHelper::eliminarFoto(a));
        QVERIFY(!QFile::exists(a));
        QVERIFY(!FotoEquipoHelper::eliminarFoto(a)); // already gone
        QVERIFY(!FotoEquipoHelper::eliminarFoto(fuera));
        QVERIFY(QFile::exists(fuera));
        QVERIFY(log.contains("⚠️ Foto fuera de la carpeta de fotos, no se elimina: " +
                             QDir::toNativeSeparators(fuera)));

        // The result counts the files really deleted. Only b qualifies: fuera is outside, enlace
        // leads outside, a is already gone and the last path is empty.
        QCOMPARE(FotoEquipoHelper::eliminarFotosEquipo({b, fuera, enlace, a, QString()}), 1);
        QVERIFY(!QFile::exists(b));
        QVERIFY(QFile::exists(fuera));
        // isSymLink() looks at the link itself, so this shows that the link was left in place too,
        // and not only its target.
        QVERIFY(QFileInfo(enlace).isSymLink());
    }

    void thumbnailsAreSquareAndCroppedToFill()
    {
        const QString origen = escribirImagen(m_fuera.filePath("ancha.jpg"), imagenDosMitades(3000, 1000), "jpeg");
        // Filling 64×64 scales 3000×1000 to 192×64 and keeps columns 64 to 127. The colours meet
        // at 96, which is column 32 of the thumbnail.
        const QImage m = FotoEquipoHelper::cargarMiniatura(origen, 64);
        QCOMPARE(m.size(), QSize(64, 64));
        // The middle third of the wide picture: red on the left edge, blue on the right edge.
        QVERIFY(esRojo(m.pixel(2, 32)));
        QVERIFY(esAzul(m.pixel(61, 32)));

        const QString girada = escribirImagen(m_fuera.filePath("girada.jpg"), imagenDosMitades(3000, 1000), "jpeg",
                                              QImageIOHandler::TransformationRotate90);
        // Upright the picture is 1000×3000, so the crop takes the middle rows instead and red
        // comes out on top.
        const QImage g = FotoEquipoHelper::cargarMiniatura(girada, 64);
        QCOMPARE(g.size(), QSize(64, 64));
        QVERIFY(esRojo(g.pixel(32, 2)));
        QVERIFY(esAzul(g.pixel(32, 61)));

        // Unlike guardarFoto, which raises, a broken or missing file gives a null image here, so
        // callers must check for it.
        QVERIFY(FotoEquipoHelper::cargarMiniatura(escribirArchivo(m_fuera.filePath("rota.jpg"), "nada"), 64).isNull());
        QVERIFY(FotoEquipoHelper::cargarMiniatura(m_fuera.filePath("no_existe.jpg"), 64).isNull());
    }
};

// QImage and its readers work without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TstFotoEquipoHelper)
#include "tst_foto_equipo_helper.moc"
