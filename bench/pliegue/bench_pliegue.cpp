// The search index's backlog folded at a workshop's size: every indexed row noted, as after the
// upgrade of an older file, then folded by the program's own steps, timed.
//
//   bench_pliegue <folder> [filas-por-paso] [maximo-de-filas]
//   bench_pliegue <folder> reconstruir
//   bench_pliegue <folder> trabajador [ms-entre-lecturas]
//   bench_pliegue <folder> solo-lecturas [segundos]
//
// <folder> holds databases/quorvex.db (a generated workshop, see quorvex_generate_db; it is
// changed: use a copy). Prints the rows folded, the rows per second and the longest step; with
// "reconstruir", the time of the whole index built at once instead (what the upgrade of a
// smaller file does); with "trabajador", the folding the program runs on its own thread, with
// the UI thread's event loop timed meanwhile (its longest gap between two 5 ms ticks; the
// customer list's first page read every 100 ms, or as given, 0 for none, and a write transaction
// every five reads, each with its longest time and its longest wait for the folding's lock); with
// "solo-lecturas",
// the same reads for a while with the rows waiting and nothing folding them, to tell a read's own
// time from its wait for a folding step's commit.
#include "core/database/database.h"
#include "core/database/indice_busqueda.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// The customer list's first page, as the list opens it.
void leerPrimeraPagina()
{
    const int total = SQLiteService::contarClientesLista(std::nullopt);
    SQLiteService::leerPaginaClientes(std::nullopt, total, std::nullopt, 50);
}

int soloLecturas(int segundos)
{
    qint64 maxima = 0, suma = 0, lecturas = 0;
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < qint64(segundos) * 1000) {
        QElapsedTimer t;
        t.start();
        leerPrimeraPagina();
        maxima = std::max(maxima, t.elapsed());
        suma += t.elapsed();
        ++lecturas;
        QThread::msleep(100);
    }
    std::printf("solo lecturas: %lld lecturas, media %.1f ms, maxima %lld ms\n", static_cast<long long>(lecturas),
                lecturas ? double(suma) / double(lecturas) : 0.0, static_cast<long long>(maxima));
    return 0;
}

// The longest of a kind of operation and how long it waited for the folding's lock.
struct Esperas {
    qint64 veces = 0, fallidas = 0, maxima = 0, esperaMaximaUs = 0, sobre50 = 0;

    void medir(Database &db, const std::function<void()> &fn)
    {
        const qint64 antes = db.lockWaitUs();
        QElapsedTimer t;
        t.start();
        try {
            fn();
        } catch (const std::exception &e) {
            ++fallidas;
            std::fprintf(stderr, "fallida: %s\n", errorText(e).toUtf8().constData());
        }
        maxima = std::max(maxima, t.elapsed());
        const qint64 espera = db.lockWaitUs() - antes;
        esperaMaximaUs = std::max(esperaMaximaUs, espera);
        sobre50 += espera > 50000 ? 1 : 0;
        ++veces;
    }

    void imprimir(const char *nombre) const
    {
        std::printf("  %s: %lld (%lld fallidas), la mas larga %lld ms, la mayor espera del cerrojo %.1f ms, "
                    "%lld esperaron mas de 50 ms\n",
                    nombre, static_cast<long long>(veces), static_cast<long long>(fallidas),
                    static_cast<long long>(maxima), double(esperaMaximaUs) / 1000.0, static_cast<long long>(sobre50));
    }
};

int trabajador(QCoreApplication &app, qint64 pendientes, int cadaMs)
{
    Database &db = SQLiteService::database();
    QElapsedTimer total, tic;
    total.start();
    tic.start();
    qint64 huecoMaximo = 0;
    Esperas lecturas, escrituras;
    QTimer reloj;
    reloj.setInterval(5);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        huecoMaximo = std::max(huecoMaximo, tic.restart());
        if (!SQLiteService::plegandoIndice())
            app.quit();
    });
    QTimer lector;
    lector.setInterval(cadaMs);
    QObject::connect(&lector, &QTimer::timeout, [&] {
        lecturas.medir(db, leerPrimeraPagina);
        tic.restart();
    });
    // A save's wait for the file without a save's own work: a write transaction that changes nothing.
    QTimer escritor;
    escritor.setInterval(5 * cadaMs);
    QObject::connect(&escritor, &QTimer::timeout, [&] {
        escrituras.medir(db, [&db] {
            db.transaction(
                [&db] { db.execute(QStringLiteral("UPDATE busqueda_pendientes SET tabla = tabla WHERE 0")); });
        });
        tic.restart();
    });
    SQLiteService::programarPliegue(0);
    reloj.start();
    if (cadaMs > 0) {
        lector.start();
        escritor.start();
    }
    app.exec();
    const double s = double(total.elapsed()) / 1000.0;
    std::printf("trabajador: filas %lld  %.1f s  %.0f filas/s  hueco maximo del bucle %lld ms\n",
                static_cast<long long>(pendientes), s, double(pendientes) / s, static_cast<long long>(huecoMaximo));
    lecturas.imprimir("lecturas");
    escrituras.imprimir("escrituras");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: bench_pliegue <carpeta> [filas-por-paso] [maximo-de-filas]\n");
        return 2;
    }
    const bool reconstruir = argc > 2 && std::strcmp(argv[2], "reconstruir") == 0;
    const int porPaso = argc > 2 && !reconstruir ? std::max(1, std::atoi(argv[2])) : 250;
    const qint64 maximo = argc > 3 ? std::atoll(argv[3]) : 0;
    try {
        QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
        SQLiteService::initDB();
        Database &db = SQLiteService::database();
        if (reconstruir) {
            QElapsedTimer reloj;
            reloj.start();
            IndiceBusqueda::reconstruir(db);
            qint64 filas = 0;
            db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM busqueda"), {},
                          [&](const ResultRow &r) { filas = r.toInt64(0); });
            const double s = double(reloj.elapsed()) / 1000.0;
            std::printf("reconstruido: filas %lld  %.1f s  %.0f filas/s\n", static_cast<long long>(filas), s,
                        double(filas) / s);
            return 0;
        }
        IndiceBusqueda::anotarTodas(db);
        qint64 pendientes = 0;
        db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM busqueda_pendientes"), {},
                      [&](const ResultRow &r) { pendientes = r.toInt64(0); });
        if (argc > 2 && std::strcmp(argv[2], "trabajador") == 0)
            return trabajador(app, pendientes, argc > 3 ? std::max(0, std::atoi(argv[3])) : 100);
        if (argc > 2 && std::strcmp(argv[2], "solo-lecturas") == 0)
            return soloLecturas(argc > 3 ? std::max(1, std::atoi(argv[3])) : 30);
        QElapsedTimer total;
        total.start();
        qint64 pasos = 0, pasoMaximo = 0;
        bool quedan = true;
        while (quedan && (maximo <= 0 || pasos * porPaso < maximo)) {
            QElapsedTimer paso;
            paso.start();
            quedan = IndiceBusqueda::plegar(db, porPaso);
            pasoMaximo = std::max(pasoMaximo, paso.elapsed());
            ++pasos;
        }
        const double s = double(total.elapsed()) / 1000.0;
        const qint64 filas = std::min(pendientes, pasos * porPaso);
        std::printf("filas %lld  %.1f s  %.0f filas/s  paso mas largo %lld ms (%d filas por paso)\n",
                    static_cast<long long>(filas), s, double(filas) / s, static_cast<long long>(pasoMaximo), porPaso);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Error: %s\n", errorText(e).toUtf8().constData());
        return 1;
    }
    return 0;
}
