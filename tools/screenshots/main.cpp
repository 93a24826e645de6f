// screenshots <output-folder> [name-filter] [--size=WxH | --sizes=all | --manual-assets]
// Starts the program offscreen on a seeded temporary database (workshop data with a logo, an
// administrator, a technician with a few rights, customers, devices and orders) and writes one PNG
// per step and theme: <output-folder>/<step>-<light|dark>.png at the default window of 1280 × 800;
// other sizes add theirs to the name (<step>-dark-900x650.png). "--sizes=all" takes the default and
// the minimum window (900 × 650). A filter keeps the steps whose name contains it. Run through
// tools/screenshots/take_screenshots.sh. "--manual-assets" writes instead the manual's pictures
// under their own names (light theme, 1280 × 800), for src/assets/manual/.
//
// Each module lists its steps in its own file, steps_<module>.cpp (see screenshots.h): to show a
// new page, add a row there (file name, who is signed in, what to do); a new module adds a file
// and lists it in CMakeLists.txt.

#include "screenshots.h"

#include "core/database/sqlite_service.h"
#include "core/navigation/app_providers.h"
#include "core/navigation/quorvex_app.h"
#include "core/theme/app_fonts.h"
#include "core/theme/theme_provider.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

using namespace Shots;

namespace {

const QSize kDefaultSize(1280, 800);
const QSize kMinimumSize(900, 650);

struct Registration {
    int order;
    int sequence;
    Registrar registrar;
};

QList<Registration> &registrations()
{
    static QList<Registration> list;
    return list;
}

bool shoot(const Step &step, ThemeMode mode, const QSize &size, const QString &out)
{
    AuthService::instance().logout();
    SQLiteService::setMultipleConfigs(
        {{QStringLiteral("taller.logo_path"), logoPath()},
         {QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Demo Reparaciones Electrónicas")}});
    QuorvexAppOptions options;
    options.splashDelayMs = 24 * 3600 * 1000; // the splash stays until a step moves on
    options.update.manifestUrl = QUrl();
    QuorvexApp app(options);
    app.providers().theme().setThemeMode(mode);
    app.resize(size);
    app.show();
    if (!step.user.isEmpty()) {
        AuthService::instance().login(step.user, kPin);
        app.providers().configuracion().loadAllConfig();
    }
    QWidget *target = step.action(app);
    wait(350);
    QWidget *grabbed = target ? target : static_cast<QWidget *>(&app);
    const QString theme = mode == ThemeMode::Light ? QStringLiteral("light") : QStringLiteral("dark");
    // The default size keeps the plain names; other sizes carry theirs.
    const QString suffix = size == kDefaultSize ? QString() : QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
    const QString file = step.asset ? QDir(out).filePath(step.name)
                                    : QDir(out).filePath(QStringLiteral("%1-%2%3.png").arg(step.name, theme, suffix));
    const bool ok = grabbed->grab().save(file);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << file << Qt::endl;
    if (target)
        target->close();
    if (step.after)
        step.after();
    AuthService::instance().logout();
    return ok;
}

} // namespace

int Shots::registerSteps(int order, Registrar registrar)
{
    registrations().append({order, int(registrations().size()), registrar});
    return int(registrations().size());
}

QList<Step> Shots::allSteps()
{
    QList<Registration> sorted = registrations();
    std::sort(sorted.begin(), sorted.end(), [](const Registration &a, const Registration &b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    QList<Step> steps;
    for (const Registration &r : sorted)
        r.registrar(steps);
    return steps;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex Workshop"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    QStringList args;
    QList<QSize> sizes = {kDefaultSize};
    bool assets = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^--size=(\\d+)x(\\d+)$")).match(a);
        if (m.hasMatch())
            sizes = {QSize(m.captured(1).toInt(), m.captured(2).toInt())};
        else if (a == QStringLiteral("--sizes=all"))
            sizes = {kDefaultSize, kMinimumSize};
        else if (a == QStringLiteral("--manual-assets"))
            assets = true;
        else
            args << a;
    }
    if (args.isEmpty()) {
        QTextStream(stderr) << "uso: screenshots <carpeta-de-salida> [filtro] [--size=ANCHOxALTO | --sizes=all | --manual-assets]"
                            << Qt::endl;
        return 2;
    }
    const QString out = QDir(args.at(0)).absolutePath();
    const QString filter = args.size() > 1 ? args.at(1) : QString();
    QDir().mkpath(out);

    // Everything the program writes stays in a temporary folder: database, preferences.
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    QDir::setCurrent(work.path());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, work.path());
    AppFonts::registerFonts();
    seed(work.path());
    writeImportCsv(work.path());

    bool ok = true;
    const QList<Step> steps = allSteps();
    if (assets) {
        for (const Step &step : steps)
            if (step.asset && (filter.isEmpty() || step.name.contains(filter)))
                ok &= shoot(step, ThemeMode::Light, kDefaultSize, out);
        return ok ? 0 : 1;
    }
    for (const QSize &size : sizes)
        for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark})
            for (const Step &step : steps)
                if (!step.asset && (filter.isEmpty() || step.name.contains(filter)))
                    ok &= shoot(step, mode, size, out);
    return ok ? 0 : 1;
}
