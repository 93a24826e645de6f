// The start's clean-up of the photo folders: pending intake photos made final or removed, photo
// files no row names removed, and nothing else touched (other files, links, the photos of other
// databases that share the folder).
#include "core/database/restore_files.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "modules/equipos/equipos_fixture.h"
#include "modules/equipos/services/fotos_huerfanas_helper.h"
#include "core/utils/foto_producto_helper.h"
#include "support/log_capture.h"
#include "support/test_workspace.h"

#include <QtTest>

using namespace EquiposFixture;

namespace {

QString carpetaEquipos()
{
    return FotoEquipoHelper::_getFotosDirectory();
}

QString carpetaProductos()
{
    const QString c = FotoProductoHelper::carpetaFotos();
    QDir().mkpath(c);
    return c;
}

// Photo files are written half an hour ago unless told otherwise: after the folder's register
// began (registroDesde) and older than the minimum age of a removal.
QString archivo(const QString &carpeta, const QString &nombre,
                const QDateTime &escrito = QDateTime::currentDateTime().addSecs(-30 * 60))
{
    const QString ruta = escribirArchivo(QDir(carpeta).filePath(nombre), "jpeg");
    QFile f(ruta);
    if (!f.open(QIODevice::Append) || !f.setFileTime(escrito, QFileDevice::FileModificationTime))
        qFatal("no se pudo fechar %s", qPrintable(ruta));
    return ruta;
}

// The folder's register as a program that started two hours ago left it.
void registroDesde(const QString &carpeta, const QStringList &bases = {})
{
    const qint64 ms = QDateTime::currentDateTime().addSecs(-2 * 3600).toMSecsSinceEpoch();
    escribirArchivo(QDir(carpeta).filePath(FotosHuerfanasHelper::kRegistro),
                    ("#" + QString::number(ms) + "\n" + bases.join('\n')).toUtf8());
}

void filaFotoEquipo(const QString &ruta)
{
    SQLiteService::database().insert(
        "fotos_equipos", {{"equipo_id", 1}, {"ruta_foto", ruta}, {"fecha_captura", IsoDate::now()}});
}

QStringList en(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TstFotosHuerfanasHelper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { documentosDePrueba(); }

    void init()
    {
        vaciarCarpetaFotos();
        QDir(FotoProductoHelper::carpetaFotos()).removeRecursively();
    }

    void startCleansThePhotoFolders()
    {
        TestWorkspace ws;
        const QString eq = carpetaEquipos();
        const QString pr = carpetaProductos();
        registroDesde(eq);
        registroDesde(pr);
        QTemporaryDir fuera;

        archivo(eq, "equipo_1_100.jpg");
        filaFotoEquipo(QDir(eq).filePath("equipo_1_100.jpg"));
        // Killed after the intake's commit: the row names the final name, the file is pending.
        archivo(eq, "equipo_1_101.jpg.pendiente");
        filaFotoEquipo(QDir(eq).filePath("equipo_1_101.jpg"));
        // Killed before it: no row.
        archivo(eq, "equipo_1_102.jpg.pendiente");
        // An editor killed between the file and its row, and a write cut short.
        archivo(eq, "equipo_1_103.jpg");
        archivo(eq, "equipo_1_104.jpg.Ab12Cd");
        // A row written on another computer names the file by a path of its own.
        archivo(eq, "equipo_1_105.jpg");
        filaFotoEquipo("C:\\Users\\taller\\Documents\\equipos_fotos\\equipo_1_105.jpg");
        // Unused, but from before the register began (it may be a database's that has not started
        // since), or written moments ago (its row may still be on its way).
        archivo(eq, "equipo_1_107.jpg", QDateTime::currentDateTime().addSecs(-3 * 3600));
        archivo(eq, "equipo_1_108.jpg", QDateTime::currentDateTime());
        // Not the program's: another name, and a link to a file elsewhere.
        archivo(eq, "notas.txt");
        const QString ajena = archivo(fuera.path(), "ajena.jpg");
#ifdef Q_OS_UNIX
        QVERIFY(QFile::link(ajena, QDir(eq).filePath("equipo_9_1.jpg")));
#endif
        archivo(pr, "prod_1.jpg");
        SQLiteService::database().insert("inventario", {{"nombre", "Cable"}, {"foto_path", QDir(pr).filePath("prod_1.jpg")}});
        archivo(pr, "prod_2.jpg");
        // Picked as an avatar and as the logo: named by those rows.
        archivo(pr, "prod_3.png");
        SesionPrueba::tecnico("Ana", "1234");
        SQLiteService::database().update("tecnicos", {{"foto_path", QDir(pr).filePath("prod_3.png")}}, "nombre = ?",
                                         {"Ana"});
        archivo(pr, "prod_4.png");
        SQLiteService::setMultipleConfigs({{"taller.logo_path", QDir(pr).filePath("prod_4.png")}});

        LogCapture log;
        const auto r = FotosHuerfanasHelper::limpiar(SQLiteService::database());
        QCOMPARE(r.completadas, 1);
        QCOMPARE(r.eliminadas, 4);
        QStringList quedan{".quorvex_bases",   "equipo_1_100.jpg", "equipo_1_101.jpg", "equipo_1_105.jpg",
                           "equipo_1_107.jpg", "equipo_1_108.jpg", "notas.txt"};
#ifdef Q_OS_UNIX
        quedan.insert(6, "equipo_9_1.jpg");
#endif
        QCOMPARE(en(eq), quedan);
        QCOMPARE(en(pr), (QStringList{".quorvex_bases", "prod_1.jpg", "prod_3.png", "prod_4.png"}));
        QVERIFY(QFile::exists(ajena));
        QVERIFY(log.contains("✅ Foto pendiente completada: " + QDir::toNativeSeparators(QDir(eq).filePath("equipo_1_101.jpg"))));
        QVERIFY(log.contains("🧹 Foto pendiente eliminada: " +
                             QDir::toNativeSeparators(QDir(eq).filePath("equipo_1_102.jpg.pendiente"))));
        QVERIFY(log.contains("🧹 Foto sin uso eliminada: " + QDir::toNativeSeparators(QDir(eq).filePath("equipo_1_103.jpg"))));
        QVERIFY(log.contains("🧹 Foto sin uso eliminada: " + QDir::toNativeSeparators(QDir(pr).filePath("prod_2.jpg"))));

        // A second start finds nothing to do.
        const auto otra = FotosHuerfanasHelper::limpiar(SQLiteService::database());
        QCOMPARE(otra.completadas + otra.eliminadas, 0);
    }

    // A power cut while a pending photo was being written through a temporary file leaves a part
    // of it: never a photo, so the next start removes it at once, however new it is.
    void pendingPhotoPartsGoAtOnce()
    {
        TestWorkspace ws;
        const QString eq = carpetaEquipos();
        registroDesde(eq);
        archivo(eq, "equipo_2_1.jpg.pendiente.Ab12Cd", QDateTime::currentDateTime());
        archivo(eq, "equipo_2_2.jpg.pendiente.Zz99Yy", QDateTime::currentDateTime().addDays(-1));
        // Not the program's name: left alone.
        archivo(eq, "otra.jpg.pendiente.Ab12Cd", QDateTime::currentDateTime());
        LogCapture log;
        const auto r = FotosHuerfanasHelper::limpiar(SQLiteService::database());
        QCOMPARE(r.eliminadas, 2);
        QCOMPARE(en(eq), (QStringList{".quorvex_bases", "otra.jpg.pendiente.Ab12Cd"}));
        QVERIFY(log.contains("🧹 Parte de una foto pendiente eliminada: " +
                             QDir::toNativeSeparators(QDir(eq).filePath("equipo_2_1.jpg.pendiente.Ab12Cd"))));
    }

    // The first start of a program that keeps the register: the unused photo files already there
    // may be a database's that has not started since, so none goes; pending photos are the
    // program's own and do go.
    void aFolderWithoutRegisterLosesNoPhoto()
    {
        TestWorkspace ws;
        const QString eq = carpetaEquipos();
        archivo(eq, "equipo_3_1.jpg");
        archivo(eq, "equipo_3_2.jpg.pendiente");
        const auto r = FotosHuerfanasHelper::limpiar(SQLiteService::database());
        QCOMPARE(r.eliminadas, 1);
        QCOMPARE(en(eq), (QStringList{".quorvex_bases", "equipo_3_1.jpg"}));
        const QStringList registro = QString::fromUtf8(leerArchivo(QDir(eq).filePath(".quorvex_bases"))).split('\n');
        QVERIFY(registro.at(0).startsWith('#'));
        QCOMPARE(registro.at(1), SQLiteService::database().path());
    }

    // Two workshops' databases (two working folders) share the user's photo folder: the start of
    // one never removes the photos of the other, nor those its restore safety copy still names;
    // and when the other cannot be read, nothing unused is removed at all.
    void otherDatabasesOfTheFolderKeepTheirPhotos()
    {
        TestWorkspace a;
        const QString eq = carpetaEquipos();
        registroDesde(eq);
        filaFotoEquipo(QDir(eq).filePath("equipo_7_1.jpg"));
        FotosHuerfanasHelper::limpiar(SQLiteService::database()); // its start registers it
        const QString baseA = SQLiteService::database().path();
        TestWorkspace::closeDatabase();

        TestWorkspace b;
        filaFotoEquipo(QDir(eq).filePath("equipo_8_1.jpg"));
        const QString safety = RestoreFiles::safetyCopy(SQLiteService::database().path());
        SQLiteService::database().execute(QStringLiteral("VACUUM INTO '%1'").arg(safety));
        SQLiteService::database().execute("DELETE FROM fotos_equipos");
        for (const char *n : {"equipo_7_1.jpg", "equipo_8_1.jpg", "equipo_9_1.jpg"})
            archivo(eq, n);

        auto r = FotosHuerfanasHelper::limpiar(SQLiteService::database());
        QCOMPARE(r.eliminadas, 1);
        QCOMPARE(en(eq), (QStringList{".quorvex_bases", "equipo_7_1.jpg", "equipo_8_1.jpg"}));

        QVERIFY(QFile::rename(baseA, baseA + ".movida"));
        archivo(eq, "equipo_9_2.jpg");
        LogCapture log;
        r = FotosHuerfanasHelper::limpiar(SQLiteService::database());
        QCOMPARE(r.eliminadas, 0);
        QVERIFY(QFile::exists(QDir(eq).filePath("equipo_9_2.jpg")));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("ℹ️ No se revisan las fotos sin uso de " + QDir::toNativeSeparators(eq)));
        QVERIFY(QFile::rename(baseA + ".movida", baseA));
    }
};

QTEST_GUILESS_MAIN(TstFotosHuerfanasHelper)
#include "tst_fotos_huerfanas_helper.moc"
