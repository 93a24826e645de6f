// The cost of durable commits: an intake (without and with three photos) and a change of state,
// each timed with the database as the program opens it (synchronous=EXTRA: the journal's removal
// synced with its folder) and as it was opened before (SQLite's default FULL), in alternating
// rounds in one run, on a real file on disk.
//   build/bench/durabilidad/bench_durabilidad [--dir=<folder on the disk to measure>] [--rondas=N]
// Prints the median milliseconds of each operation in each mode and the difference.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/services/orden_ingreso_service.h"
#include "core/records/estado_orden.h"
#include "core/records/tecnico.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Installed as Qt's message handler for the whole run. Info messages are dropped; the other types
// go to stderr, which keeps them out of the result table on stdout.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

// Draws a pattern in memory and encodes it at quality 85. The seed shifts only the red channel, so
// seeds 1, 2 and 3 give three different pictures with the same dimensions.
QByteArray jpeg(int semilla)
{
    // About what a fitted phone picture weighs.
    QImage imagen(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            imagen.setPixel(x, y, qRgb((x * 7 + semilla) % 256, (y * 3) % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPEG", 85);
    return bytes;
}

// Takes the list by value, so sorting leaves the caller's samples in their order. With an even
// count it returns the upper of the two middle values: 1, 2, 3, 4 gives index 2, so 3. An empty
// list gives 0, as when --rondas is 0 or not a number.
double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    QString carpeta = QDir::currentPath();
    int rondas = 15;
    for (const QString &a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--dir=")))
            carpeta = a.mid(6);
        else if (a.startsWith(QLatin1String("--rondas=")))
            rondas = a.mid(9).toInt();
    }
    // The scratch folder sits on the disk to be measured, since the cost of a sync depends on that
    // disk. It is removed when main returns.
    QTemporaryDir trabajo(QDir(carpeta).filePath(QStringLiteral("bench_durabilidad-XXXXXX")));
    if (!trabajo.isValid())
        return 1;
    // HOME and the current folder must both point into the scratch folder before initDB, which
    // finds the database from the current folder.
    qputenv("HOME", trabajo.path().toUtf8());
    QDir::setCurrent(trabajo.path());
    SQLiteService::initDB();
    Database &db = SQLiteService::database();
    QVariantMap jefa = Tecnico{.nombre = QStringLiteral("Jefa"),
                               .pinHash = AuthService::hashPinSalted(QStringLiteral("1111")),
                               .rol = QStringLiteral("admin"),
                               .activo = true}
                           .toMap();
    jefa.insert(QStringLiteral("pin_length"), 4);
    SQLiteService::insertTecnico(jefa);
    AuthService::instance().login(QStringLiteral("Jefa"), QStringLiteral("1111"));
    const qint64 cliente = SQLiteService::insertCliente(QVariantMap{
        {QStringLiteral("nombre"), QStringLiteral("Ana")}, {QStringLiteral("apellido"), QStringLiteral("Pérez")}});
    // The stock outlasts the run: the default 15 rounds make 181 intakes with one battery each,
    // counting the one before the loop.
    const qint64 producto =
        db.insert(QStringLiteral("inventario"), {{QStringLiteral("nombre"), QStringLiteral("Batería")},
                                                 {QStringLiteral("precio_venta"), 25.0},
                                                 {QStringLiteral("stock_actual"), 1000000},
                                                 {QStringLiteral("created_at"), IsoDate::now()},
                                                 {QStringLiteral("updated_at"), IsoDate::now()}});
    // Encoded once, before any clock starts, so making the pictures is not part of the timings.
    const QList<QByteArray> fotos{jpeg(1), jpeg(2), jpeg(3)};

    auto ingreso = [&](bool conFotos) {
        IngresoOrden i;
        i.clienteId = cliente;
        i.tipo = QStringLiteral("Celular");
        i.marca = QStringLiteral("Marca");
        i.condicionFisica = QStringLiteral("Rayado");
        if (conFotos)
            i.fotosJpeg = fotos;
        i.orden.problemaReportado = QStringLiteral("No enciende");
        i.orden.costoManoObra = 100;
        i.lineas.append({producto, QStringLiteral("Batería"), 1, 25.0});
        return OrdenIngresoService::guardarIngreso(i).ordenId;
    };
    const qint64 orden = ingreso(false);
    bool suspendida = false;
    // Flips one order between two states, so repeated calls keep making a real change. The flag
    // turns only after the change has returned.
    auto cambio = [&] {
        OrdenEstadoService::cambiarEstado(orden, suspendida ? EstadoOrden::recepcion : EstadoOrden::suspendido);
        suspendida = !suspendida;
    };

    struct Caso {
        const char *nombre;
        std::function<void()> correr;
        // Index 0 holds the FULL samples and index 1 the EXTRA ones, the same order as in modos.
        QList<double> ms[2];
    };
    QList<Caso> casos{{"ingreso sin fotos", [&] { ingreso(false); }, {}},
                      {"ingreso con 3 fotos", [&] { ingreso(true); }, {}},
                      {"cambio de estado", [&] { cambio(); }, {}}};
    const char *modos[2] = {"FULL (antes)", "EXTRA (ahora)"};
    for (int r = 0; r < rondas; ++r) {
        for (int m = 0; m < 2; ++m) {
            // Round 0 runs modes 0, 1 and round 1 runs 1, 0. Orders pile up during the run, so a
            // fixed order would give one mode the larger database in each round.
            const int modo = (r % 2 == 0) ? m : 1 - m; // alternate which goes first
            // Set between operations, because SQLite does not let this setting change inside a
            // transaction.
            db.execute(modo == 0 ? QStringLiteral("PRAGMA synchronous = FULL")
                                 : QStringLiteral("PRAGMA synchronous = EXTRA"));
            for (Caso &c : casos) {
                for (int i = 0; i < 3; ++i) {
                    QElapsedTimer t;
                    t.start();
                    c.correr();
                    c.ms[modo].append(double(t.nsecsElapsed()) / 1e6);
                }
            }
        }
    }
    std::printf("%-22s %14s %14s %12s\n", "operación (mediana ms)", modos[0], modos[1], "diferencia");
    for (const Caso &c : casos) {
        const double a = mediana(c.ms[0]);
        const double b = mediana(c.ms[1]);
        // A positive difference means EXTRA is slower than FULL.
        std::printf("%-22s %14.2f %14.2f %+11.2f\n", c.nombre, a, b, b - a);
    }
    std::printf("(%d rondas alternadas, %d mediciones por operación y modo, en %s)\n", rondas, rondas * 3,
                qPrintable(trabajo.path()));
    // The database is closed before its folder is removed on return.
    SQLiteService::closeDB();
    return 0;
}
