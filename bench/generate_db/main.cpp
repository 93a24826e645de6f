// Writes a benchmark database: quorvex_generate_db <folder> [--small | --scale N]
// The database lands in <folder>/databases/quorvex.db, the place the program and the benchmarks
// open it from when started in <folder>.
#include "workshop_generator.h"

#include "core/utils/app_error.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {
void silencio(QtMsgType, const QMessageLogContext &, const QString &) {}
}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "uso: quorvex_generate_db <carpeta> [--small | --scale N]\n");
        return 2;
    }
    QString error;
    const WorkshopGenerator::Sizes sizes = WorkshopGenerator::Sizes::fromArguments(args.mid(1), &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 2;
    }
    qInstallMessageHandler(silencio);
    try {
        WorkshopGenerator::generateWithProgress(args.first(), sizes);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Error: %s\n", errorText(e).toUtf8().constData());
        return 1;
    }
    std::printf("Listo: %s/databases/quorvex.db\n", args.first().toUtf8().constData());
    return 0;
}
