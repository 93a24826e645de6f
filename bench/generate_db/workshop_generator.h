#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QCoreApplication;

// Fills the program's database with a busy workshop's years of data, for the benchmarks.
// Deterministic: the same sizes and seed give the same rows.
class WorkshopGenerator {
public:
    struct Sizes {
        int clientes = 50000;
        int equipos = 50000;
        int productos = 20000;
        int ordenes = 100000;
        int repuestos = 300000;
        int tecnicos = 8;

        // A tenth of the large size, for trying things out and for telling how the cost of a
        // load grows with the data (per-row figures at both sizes).
        static Sizes small()
        {
            return {.clientes = 5000,
                    .equipos = 5000,
                    .productos = 2000,
                    .ordenes = 10000,
                    .repuestos = 30000,
                    .tecnicos = 3};
        }
        // The benchmark size times `factor` (10: a workshop of ten times the data). The staff
        // stays as it is, and the open orders stay about 400 (the generator's rule), as a busy
        // workshop keeps its daily work whatever its history.
        static Sizes scaled(int factor)
        {
            const Sizes s;
            return {.clientes = s.clientes * factor,
                    .equipos = s.equipos * factor,
                    .productos = s.productos * factor,
                    .ordenes = s.ordenes * factor,
                    .repuestos = s.repuestos * factor,
                    .tecnicos = s.tecnicos};
        }
        // The sizes a program's arguments ask for: "--small", "--scale N" or "--scale=N" (default:
        // the benchmark size). `error` gets a message for a scale that is not a whole number of at
        // least 1.
        static Sizes fromArguments(const QStringList &args, QString *error = nullptr);
    };

    // Creates "databases/quorvex.db" below `folder` (which must not hold one yet) with the
    // program's own schema, and fills it. `progress` gets a line per table.
    static void generate(const QString &folder, const Sizes &sizes, unsigned seed = 20250301,
                         const std::function<void(const QString &)> &progress = {});

    // generate() with a timed progress line per table on the console.
    static void generateWithProgress(const QString &folder, const Sizes &sizes);

    // Opens the database below `folder`, generating it first (with progress on the console) when
    // the folder holds none. Answers false after printing the error.
    static bool openOrGenerate(const QString &folder, const Sizes &sizes);
    static bool openOrGenerate(const QString &folder) { return openOrGenerate(folder, Sizes{}); }

    // Signs an administrator in from a scratch database of its own, before the benchmark's
    // database is opened: the operations that check rights then let the benchmarks write, and the
    // benchmark's database stays as generated (an administrator's rights read no database).
    static void entrarComoAdministrador();

    // Runs the registered Google benchmarks with the arguments left for them; the exit status.
    static int runBenchmarks(int argc, char **argv);

    // The whole main() of a benchmark program: takes "--db-dir=FOLDER" (default
    // "bench-data/large"), "--small" (the small size; default folder "bench-data/small") and
    // "--scale=N" (the benchmark size times N, for a folder that holds no database yet),
    // silences the operations' console lines, signs an administrator in, opens or generates the
    // database there and runs the benchmarks with the other arguments.
    static int benchMain(int argc, char **argv);
    // The same with an application object of the benchmark's choice (a QApplication for
    // benchmarks that build pages).
    using AppFactory = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;
    static int benchMain(int argc, char **argv, const AppFactory &makeApp);

    // The number of rows of `table` in the open database (benchmarks pick ids and check counts
    // by what the file holds, whichever size it was generated at).
    static int rowCount(const QString &table);
};
