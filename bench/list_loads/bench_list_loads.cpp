// The list loads that grow with the business, measured beside the sqlite3 shell running the very
// same statements on the same file, at both generated sizes.
//
//   bench_list_loads [--rondas=N] [--small-dir=<folder>] [--large-dir=<folder>] [--solo=<load>]
//
// For each size (bench-data/small and bench-data/large below the working directory, generated
// first when missing) and each load it prints: the rows, the first call in a fresh process, the
// median of N rounds (default 11) that alternate the shell and the program, the cost per row, the
// shell's median for the statements the load ran (captured from the connection while it ran, with
// their bound values) and the ratio of the two, and the peak memory the first call added. Last, how
// the cost per row grows from the small size to the large one. The ratio is the figure to read on
// a busy machine: both sides suffer the same load.
//
// Each measurement runs in a child process of this program (the program keeps one connection per
// process, and the first call must be the first in its process).
#include "bench_medida.h"
#include "workshop_generator.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/equipos/models/equipos_list_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <thread>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

void silencio(QtMsgType, const QMessageLogContext &, const QString &) {}

// What a load produced: its rows, and the result itself (kept alive to weigh it; the page opens
// keep theirs in their model).
struct Resultado {
    qsizetype filas = 0;
    std::shared_ptr<void> datos;
};

template <class Lista> Resultado guardar(Lista &&lista)
{
    auto datos = std::make_shared<std::decay_t<Lista>>(std::forward<Lista>(lista));
    return {datos->size(), datos};
}

// A load as a page or holder runs it.
struct Carga {
    const char *nombre;
    std::function<Resultado()> correr;
};

// The loads. The page opens run from the page's request to its model filled, on holders and
// models that live across rounds as the page's do.
QList<Carga> cargas()
{
    static EquiposListModel *modeloEquipos = nullptr;
    static ClienteListModel *modeloClientes = nullptr;
    return {
        {"getClientes", [] { return guardar(SQLiteService::getClientes()); }},
        {"pagina_clientes",
         [] {
             if (!modeloClientes)
                 modeloClientes = new ClienteListModel(qApp);
             modeloClientes->cargarClientes();
             return Resultado{modeloClientes->rowCount(), nullptr};
         }},
        {"pagina_equipos",
         [] {
             if (!modeloEquipos)
                 modeloEquipos = new EquiposListModel(nullptr, qApp);
             modeloEquipos->cargarDeBase();
             return Resultado{modeloEquipos->rowCount(), nullptr};
         }},
    };
}

std::optional<Carga> cargaLlamada(const QString &nombre)
{
    for (const Carga &c : cargas())
        if (QString::fromLatin1(c.nombre) == nombre)
            return c;
    return std::nullopt;
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Peak resident memory of this process so far, in MB; -1 where the platform does not tell.
double picoMb()
{
#ifdef Q_OS_UNIX
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
#ifdef Q_OS_MACOS
    return double(uso.ru_maxrss) / (1024.0 * 1024.0);
#else
    return double(uso.ru_maxrss) / 1024.0;
#endif
#else
    return -1.0;
#endif
}

// Resident memory that is the process's own (not pages of mapped files, such as the database
// under SQLite's memory map, which are the system's file cache), in MB; -1 where not told.
double anonimaMb()
{
#ifdef Q_OS_LINUX
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1.0;
    const QList<QByteArray> campos = statm.readAll().split(' ');
    if (campos.size() < 3)
        return -1.0;
    static const double pagina = double(sysconf(_SC_PAGESIZE));
    return (campos.at(1).toDouble() - campos.at(2).toDouble()) * pagina / (1024.0 * 1024.0);
#else
    return -1.0;
#endif
}

// The highest `anonimaMb` seen while `fn` runs, sampled every half millisecond beside it.
double picoAnonimoDurante(const std::function<void()> &fn)
{
    std::atomic<bool> fin{false};
    std::atomic<double> pico{anonimaMb()};
    std::thread muestreo([&] {
        while (!fin.load()) {
            const double v = anonimaMb();
            if (v > pico.load())
                pico.store(v);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    fn();
    fin.store(true);
    muestreo.join();
    return std::max(pico.load(), anonimaMb());
}

// Memory the allocator has handed out and not taken back, in MB; -1 where it does not tell.
double enUsoMb()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return -1.0;
#endif
}

// The statements the connection runs while `fn` runs, with their bound values written in.
QStringList sentenciasDe(const std::function<void()> &fn)
{
    QStringList sentencias;
    sqlite3 *db = SQLiteService::database().handle();
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *ctx, void *p, void *x) -> int {
            // Statements of triggers come as comments; only the program's own count.
            if (x && std::strncmp(static_cast<const char *>(x), "--", 2) == 0)
                return 0;
            if (char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p))) {
                static_cast<QStringList *>(ctx)->append(QString::fromUtf8(sql));
                sqlite3_free(sql);
            }
            return 0;
        },
        &sentencias);
    fn();
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    return sentencias;
}

// The sqlite3 shell's own times ("Run Time: real … user … sys …") for the statements, their output
// discarded, with the connection's page cache and memory-map sizes and after one untimed run, as the
// program's connection is warm; none when the shell cannot be run.
std::optional<Tiempo> tiempoDelShell(const QString &archivo, const QStringList &sentencias, qint64 cacheSize,
                                     qint64 mmapSize)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), archivo});
    if (!shell.waitForStarted(5000))
        return std::nullopt;
    QByteArray todas;
    for (const QString &s : sentencias)
        todas += s.toUtf8() + ";\n";
    shell.write(".output " + QFile::encodeName(QProcess::nullDevice()) + "\nPRAGMA cache_size = " +
                QByteArray::number(cacheSize) + ";\nPRAGMA mmap_size = " + QByteArray::number(mmapSize) + ";\n" +
                todas + ".timer on\n" + todas + ".quit\n");
    shell.closeWriteChannel();
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression re(QStringLiteral(R"(Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+))"));
    Tiempo total;
    int vistas = 0;
    for (auto it = re.globalMatch(QString::fromUtf8(shell.readAllStandardOutput())); it.hasNext(); ++vistas) {
        const auto m = it.next();
        total.realMs += m.captured(1).toDouble() * 1000.0;
        total.cpuMs += (m.captured(2).toDouble() + m.captured(3).toDouble()) * 1000.0;
    }
    if (vistas != sentencias.size())
        return std::nullopt;
    return total;
}

// --- Child processes ---

int abrir(const QString &carpeta)
{
    try {
        QDir::setCurrent(carpeta);
        SQLiteService::initDB();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Error: %s\n", errorText(e).toUtf8().constData());
        return 1;
    }
    return 0;
}

// The first call of one load in this fresh process: "PRIMERA <load> <ms> <peak MB added> <MB its
// result holds> <MB SQLite added> <peak MB of the process's own memory added>".
int medirPrimera(const QString &carpeta, const QString &nombre)
{
    if (const int r = abrir(carpeta))
        return r;
    const auto carga = cargaLlamada(nombre);
    if (!carga)
        return 2;
    const double picoAntes = picoMb(), usoAntes = enUsoMb(), anonimaAntes = anonimaMb();
    const double sqliteAntes = double(sqlite3_memory_used()) / (1024.0 * 1024.0);
    Resultado resultado;
    Tiempo t;
    const double picoAnonimo = picoAnonimoDurante([&] { t = medir([&] { resultado = carga->correr(); }); });
    // What SQLite itself added (its page cache filling up) is the connection's, not the load's.
    const double sqlite = double(sqlite3_memory_used()) / (1024.0 * 1024.0) - sqliteAntes;
    const double pico = picoAntes < 0 ? -1.0 : picoMb() - picoAntes;
    const double retenido = usoAntes < 0 ? -1.0 : enUsoMb() - usoAntes - sqlite;
    const double anonimo = anonimaAntes < 0 ? -1.0 : picoAnonimo - anonimaAntes;
    std::printf("PRIMERA %s %.3f %.1f %.1f %.1f %.1f\n", carga->nombre, t.realMs, pico, retenido, sqlite, anonimo);
    return 0;
}

// Rounds of every load (or one): "RONDAS <load> <rows> <median ms> <median cpu ms> <shell median
// ms> <shell median cpu ms>" (-1 where the shell could not run).
int medirRondas(const QString &carpeta, int rondas, const QString &solo)
{
    if (const int r = abrir(carpeta))
        return r;
    const QString archivo = QDir(carpeta).absoluteFilePath(QStringLiteral("databases/quorvex.db"));
    const auto pragma = [](const QString &nombre) {
        return SQLiteService::database()
            .rawQuery(QStringLiteral("PRAGMA ") + nombre)
            .first()
            .value(nombre)
            .toLongLong();
    };
    const qint64 cacheSize = pragma(QStringLiteral("cache_size"));
    const qint64 mmapSize = pragma(QStringLiteral("mmap_size"));
    for (const Carga &c : cargas()) {
        if (!solo.isEmpty() && solo != QString::fromLatin1(c.nombre))
            continue;
        qsizetype filas = 0;
        const QStringList sentencias = sentenciasDe([&] { filas = c.correr().filas; });
        std::vector<double> real, cpu, shellReal, shellCpu;
        for (int i = 0; i < rondas; ++i) {
            if (const auto t = tiempoDelShell(archivo, sentencias, cacheSize, mmapSize)) {
                shellReal.push_back(t->realMs);
                shellCpu.push_back(t->cpuMs);
            }
            // The result is freed after the clock stops: the time is the load's.
            Resultado r;
            const Tiempo t = medir([&] { r = c.correr(); });
            real.push_back(t.realMs);
            cpu.push_back(t.cpuMs);
        }
        std::printf("RONDAS %s %lld %.3f %.3f %.3f %.3f\n", c.nombre, qint64(filas), mediana(real), mediana(cpu),
                    shellReal.empty() ? -1.0 : mediana(shellReal), shellCpu.empty() ? -1.0 : mediana(shellCpu));
        std::fflush(stdout);
    }
    return 0;
}

// --- The parent: children per size, then the table ---

struct Medida {
    qint64 filas = 0;
    double primeraMs = -1, picoMb = -1, anonimoMb = -1, retenidoMb = -1, sqliteMb = -1, medianaMs = -1, cpuMs = -1, shellMs = -1,
           shellCpuMs = -1;
};

QString correrHijo(const QStringList &args)
{
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(), args);
    if (!hijo.waitForFinished(-1) || hijo.exitCode() != 0) {
        std::fprintf(stderr, "Falló: %s\n", args.join(QLatin1Char(' ')).toUtf8().constData());
        return {};
    }
    return QString::fromUtf8(hijo.readAllStandardOutput());
}

QString cifra(double v, int decimales)
{
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', decimales);
}

// Column widths of the table.
constexpr int kAnchos[] = {21, 6, 7, 8, 8, 7, 7, 6, 8, 7, 9, 6, 7, 11, 7, 7};

void imprimirLinea(const QStringList &columnas)
{
    QString linea;
    for (int i = 0; i < columnas.size(); ++i)
        linea += columnas.at(i).leftJustified(kAnchos[i]) + QLatin1Char(' ');
    std::printf("%s\n", linea.trimmed().toUtf8().constData());
}

void imprimir(const QString &tamano, const QString &nombre, const Medida &m)
{
    const auto porFila = [&m](double ms) { return m.filas > 0 && ms >= 0 ? ms * 1000.0 / double(m.filas) : -1.0; };
    const auto razon = [](double a, double b) { return a >= 0 && b > 0 ? a / b : -1.0; };
    imprimirLinea({nombre, tamano, QString::number(m.filas), cifra(m.primeraMs, 1), cifra(m.medianaMs, 1),
                   cifra(porFila(m.medianaMs), 2), cifra(m.shellMs, 1), cifra(razon(m.medianaMs, m.shellMs), 2),
                   cifra(m.cpuMs, 1), cifra(porFila(m.cpuMs), 2), cifra(m.shellCpuMs, 1),
                   cifra(razon(m.cpuMs, m.shellCpuMs), 2), cifra(m.picoMb, 1), cifra(m.anonimoMb, 1), cifra(m.retenidoMb, 1),
                   cifra(m.sqliteMb, 1)});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(silencio);
    QString pequena = QDir::current().absoluteFilePath(QStringLiteral("bench-data/small"));
    QString grande = QDir::current().absoluteFilePath(QStringLiteral("bench-data/large"));
    QString carpeta, primera, generar, solo;
    int rondas = 11;
    bool hijoRondas = false;
    for (const QString &a : app.arguments().mid(1)) {
        const auto valor = [&a] { return a.mid(a.indexOf(QLatin1Char('=')) + 1); };
        if (a.startsWith(QLatin1String("--small-dir=")))
            pequena = QDir::current().absoluteFilePath(valor());
        else if (a.startsWith(QLatin1String("--large-dir=")))
            grande = QDir::current().absoluteFilePath(valor());
        else if (a.startsWith(QLatin1String("--db-dir=")))
            carpeta = QDir::current().absoluteFilePath(valor());
        else if (a.startsWith(QLatin1String("--primera=")))
            primera = valor();
        else if (a.startsWith(QLatin1String("--generar=")))
            generar = valor();
        else if (a.startsWith(QLatin1String("--solo=")))
            solo = valor();
        else if (a.startsWith(QLatin1String("--rondas=")))
            rondas = std::max(1, valor().toInt());
        else if (a == QLatin1String("--hijo-rondas"))
            hijoRondas = true;
        else {
            std::fprintf(stderr, "uso: bench_list_loads [--rondas=N] [--small-dir=D] [--large-dir=D] [--solo=CARGA]\n");
            return 2;
        }
    }
    if (!primera.isEmpty())
        return medirPrimera(carpeta, primera);
    if (hijoRondas)
        return medirRondas(carpeta, rondas, solo);
    if (!generar.isEmpty()) {
        try {
            WorkshopGenerator::generateWithProgress(carpeta, generar == QLatin1String("small")
                                                                 ? WorkshopGenerator::Sizes::small()
                                                                 : WorkshopGenerator::Sizes{});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "Error: %s\n", errorText(e).toUtf8().constData());
            return 1;
        }
        return 0;
    }

    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        std::printf("(sin el shell sqlite3 en el PATH: no hay tiempos del shell)\n");
    std::map<QString, std::map<QString, Medida>> medidas; // size → load → figures
    const QList<std::pair<QString, QString>> tamanos{{QStringLiteral("small"), pequena},
                                                     {QStringLiteral("large"), grande}};
    for (const auto &[tamano, dir] : tamanos) {
        if (!QFile::exists(QDir(dir).absoluteFilePath(QStringLiteral("databases/quorvex.db")))) {
            std::printf("Generando la base %s en %s ...\n", tamano.toUtf8().constData(), dir.toUtf8().constData());
            std::fflush(stdout);
            QProcess gen;
            gen.setProcessChannelMode(QProcess::ForwardedChannels);
            gen.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--generar=") + tamano, QStringLiteral("--db-dir=") + dir});
            if (!gen.waitForFinished(-1) || gen.exitCode() != 0)
                return 1;
        }
        for (const Carga &c : cargas()) {
            if (!solo.isEmpty() && solo != QString::fromLatin1(c.nombre))
                continue;
            const QStringList campos = correrHijo({QStringLiteral("--primera=") + QString::fromLatin1(c.nombre),
                                                   QStringLiteral("--db-dir=") + dir})
                                           .split(QLatin1Char(' '));
            if (campos.size() == 7) {
                Medida &m = medidas[tamano][QString::fromLatin1(c.nombre)];
                m.primeraMs = campos.at(2).toDouble();
                m.picoMb = campos.at(3).toDouble();
                m.retenidoMb = campos.at(4).toDouble();
                m.sqliteMb = campos.at(5).toDouble();
                m.anonimoMb = campos.at(6).toDouble();
            }
        }
        QStringList args{QStringLiteral("--hijo-rondas"), QStringLiteral("--db-dir=") + dir,
                         QStringLiteral("--rondas=%1").arg(rondas)};
        if (!solo.isEmpty())
            args << QStringLiteral("--solo=") + solo;
        for (const QString &linea : correrHijo(args).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = linea.split(QLatin1Char(' '));
            if (f.size() != 7 || f.first() != QLatin1String("RONDAS"))
                continue;
            Medida &m = medidas[tamano][f.at(1)];
            m.filas = f.at(2).toLongLong();
            m.medianaMs = f.at(3).toDouble();
            m.cpuMs = f.at(4).toDouble();
            m.shellMs = f.at(5).toDouble();
            m.shellCpuMs = f.at(6).toDouble();
        }
    }

    std::printf("\nMedianas de %d rondas que alternan el shell sqlite3 (misma caché de páginas, en caliente) y el "
                "programa.\nreal = reloj; cpu = tiempo de procesador del proceso (lo que menos perturba una máquina "
                "cargada);\nµs/fila = mediana / filas; ×shell = programa / shell; de la primera llamada: pico MB = "
                "memoria máxima\nque añadió, pico propio = lo mismo sin las páginas del archivo mapeado (caché del "
                "sistema),\nretiene = MB que ocupa lo cargado, sqlite = MB que añadió la caché de páginas de "
                "SQLite.\n\n",
                rondas);
    imprimirLinea({QStringLiteral("carga"), QStringLiteral("tamaño"), QStringLiteral("filas"), QStringLiteral("1.ª ms"),
                   QStringLiteral("real ms"), QStringLiteral("µs/fila"), QStringLiteral("shell"),
                   QStringLiteral("×shell"), QStringLiteral("cpu ms"), QStringLiteral("µs/fila"),
                   QStringLiteral("shell cpu"), QStringLiteral("×shell"), QStringLiteral("pico MB"),
                   QStringLiteral("pico propio"), QStringLiteral("retiene"), QStringLiteral("sqlite")});
    for (const Carga &c : cargas()) {
        const QString nombre = QString::fromLatin1(c.nombre);
        for (const auto &[tamano, dir] : tamanos)
            if (medidas[tamano].count(nombre))
                imprimir(tamano, nombre, medidas[tamano][nombre]);
    }
    std::printf("\nCrecimiento del costo por fila, large / small (lineal = 1): real, cpu\n");
    for (const Carga &c : cargas()) {
        const QString nombre = QString::fromLatin1(c.nombre);
        const Medida &s = medidas[QStringLiteral("small")][nombre];
        const Medida &l = medidas[QStringLiteral("large")][nombre];
        const auto crecimiento = [&](double ls, double ss) {
            return ls > 0 && ss > 0 ? (ls / double(l.filas)) / (ss / double(s.filas)) : -1.0;
        };
        if (s.filas > 0 && l.filas > 0)
            std::printf("  %-22s %s  %s\n", c.nombre,
                        cifra(crecimiento(l.medianaMs, s.medianaMs), 2).toUtf8().constData(),
                        cifra(crecimiento(l.cpuMs, s.cpuMs), 2).toUtf8().constData());
    }
    return 0;
}
