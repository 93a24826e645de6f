// The search index's backlog folded at a workshop's size: every indexed row noted, as after the
// upgrade of an older file, then folded by the program's own steps, timed.
//
//   bench_pliegue <folder> [filas-por-paso] [maximo-de-filas]
//   bench_pliegue <folder> reconstruir
//
// <folder> holds databases/quorvex.db (a generated workshop, see quorvex_generate_db; it is
// changed: use a copy). Prints the rows folded, the rows per second and the longest step; with
// "reconstruir", the time of the whole index built at once instead (what the upgrade of a
// smaller file does).
#include "core/database/indice_busqueda.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>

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
