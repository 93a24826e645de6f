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

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/quorvex_app.h"
#include "core/theme/app_fonts.h"
#include "core/theme/theme_provider.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"

#include "modules/documentacion/pages/doc_topic_page.h"
#include "modules/documentacion/widgets/manual_blocks.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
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

// One module's entry: `order` is the place it asks for, and `sequence` counts registrations and
// settles ties between equal orders.
struct Registration {
    int order;
    int sequence;
    Registrar registrar;
};

// The list is built on the first call, so registerSteps() also works when it is called while
// static objects are being set up, before main.
QList<Registration> &registrations()
{
    static QList<Registration> list;
    return list;
}

// The seeded database every step starts from: copied back before each step, so that no step
// sees what another one wrote (or deleted).
QString &plantilla()
{
    static QString path;
    return path;
}

// Must run after all the seeding, since each later step starts from this copy. The database is
// closed around the copy so that the file is complete, and the old template is removed first
// because QFile::copy does not overwrite.
void guardarPlantilla(const QString &carpeta)
{
    const QString db = SQLiteService::databasePath();
    SQLiteService::closeDB();
    plantilla() = QDir(carpeta).filePath(QStringLiteral("plantilla.db"));
    QFile::remove(plantilla());
    QFile::copy(db, plantilla());
    SQLiteService::initDB();
}

void restaurarPlantilla()
{
    const QString db = SQLiteService::databasePath();
    SQLiteService::closeDB();
    // The side files have to go with the database: SQLite could otherwise apply a log or journal
    // left by the previous step to the restored file. The database itself is removed because
    // QFile::copy refuses an existing target.
    for (const QString &sufijo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(db + sufijo);
    QFile::copy(plantilla(), db);
    // The copy takes over the template's permissions; these are set outright so that the owner can
    // write to it.
    QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SQLiteService::initDB();
}

// What crop() asked for, kept until the picture is taken. The guarded pointers turn null when a
// widget is deleted in between, which cropFor() checks before using a part.
struct Crop {
    QPointer<QWidget> base;
    QList<QPointer<QWidget>> parts;
    int margin = 0;
};
// Both belong to the step in progress: its action sets them through crop() and deferred(), the
// photograph reads them, and shoot() clears them before and after, so that no request reaches the
// next step.
std::optional<Crop> g_crop;
std::function<QWidget *()> g_deferred;

// Closes the dialogs and windows a step left open (the window itself goes with the app).
void cerrarVentanas(const QWidget *ventana)
{
    // Closing a window can bring up another one, hence several rounds. The limit of five keeps a
    // window that refuses to close from holding the run for good.
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        bool alguna = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != ventana && w->isVisible()) {
                w->close();
                alguna = true;
            }
        if (!alguna)
            break;
        QCoreApplication::processEvents();
    }
}

// The picture of the step's target: the widget, cut when the step asked for a part of it.
QImage fotografiar(QWidget *target)
{
    // grab() would also paint a hidden widget, so a target that is not on screen has to be refused
    // here.
    if (!target->isVisible())
        fail(QStringLiteral("%1 is not shown").arg(QString::fromLatin1(target->metaObject()->className())));
    const std::optional<QRect> r = cropFor(target);
    const QImage img = (r ? target->grab(*r) : target->grab()).toImage();
    if (img.isNull() || img.width() < 8 || img.height() < 8)
        fail(QStringLiteral("empty picture of %1").arg(QString::fromLatin1(target->metaObject()->className())));
    return img;
}

// Takes one picture: restores the database, builds a new program window, signs in if the step
// names a user, runs the action and photographs its result from a timer. Failures are printed and
// returned as false instead of thrown, so that the remaining steps still run.
bool shoot(const Step &step, ThemeMode mode, const QSize &size, const QString &out)
{
    restaurarPlantilla();
    AuthService::instance().logout();
    // Written again for each step, because the restore has just put back the template's values.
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
    const QString theme = mode == ThemeMode::Light ? QStringLiteral("light") : QStringLiteral("dark");
    // The default size keeps the plain names; other sizes carry theirs.
    const QString suffix = size == kDefaultSize ? QString() : QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
    // A manual picture's name is already its full file name, the one the manual's pages use. For
    // other steps the name is put together: a step "x" in dark at 900 × 650 gives
    // x-dark-900x650.png.
    const QString file = step.asset ? QDir(out).filePath(step.name)
                                    : QDir(out).filePath(QStringLiteral("%1-%2%3.png").arg(step.name, theme, suffix));
    clearCrop();
    g_deferred = {};
    QString error;
    QImage picture;
    try {
        if (!step.user.isEmpty()) {
            if (!AuthService::instance().login(step.user, kPin))
                fail(QStringLiteral("could not sign in as ") + step.user);
            app.providers().configuracion().loadAllConfig();
        }
        QWidget *target = step.action(app);
        // Without a target the whole window would be photographed, which is accepted for ordinary
        // steps but not for the manual.
        if (step.asset && !target && !g_deferred)
            fail(QStringLiteral("a manual picture must name the page, card or dialog it shows"));
        // Taken from a timer, so that a dialog running its own loop is photographed while it runs.
        bool hecho = false;
        // The window is the timer's context object, so the callback is dropped if the window is
        // destroyed first.
        QTimer::singleShot(350, &app, [&] {
            // Exceptions must not travel through Qt's event loop, so a failure is kept as text and
            // reported after the wait.
            try {
                // A finder left by deferred() goes before the widget the action returned; with
                // neither, the window itself is taken.
                QWidget *t = g_deferred ? need(g_deferred(), QStringLiteral("the dialog of the step")) : target;
                picture = fotografiar(t ? t : static_cast<QWidget *>(&app));
                if (t && t != &app)
                    t->close();
            } catch (const std::exception &e) {
                error = QString::fromStdString(e.what());
            }
            // A dialog running its own loop was entered from inside the wait below. Closing it
            // lets that loop return, and only then can the wait see that the picture is done.
            cerrarVentanas(&app);
            hecho = true;
        });
        waitUntil([&] { return hecho; });
        // The wait can end without the picture, so the flag is tested once more.
        if (!hecho)
            error = QStringLiteral("the picture was never taken");
    } catch (const std::exception &e) {
        error = QString::fromStdString(e.what());
    }
    // Nothing is saved once there is an error, so a failed step does not overwrite an earlier
    // picture.
    bool ok = error.isEmpty() && picture.save(file);
    if (ok)
        QTextStream(stdout) << "wrote " << file << Qt::endl;
    else
        QTextStream(stdout) << "FAILED " << step.name << ": " << (error.isEmpty() ? QStringLiteral("cannot write ") + file : error)
                            << Qt::endl;
    cerrarVentanas(&app);
    clearCrop();
    g_deferred = {};
    // The undo runs even when the step failed. If it fails itself, the step counts as failed
    // although its picture may already be written.
    try {
        if (step.after)
            step.after();
    } catch (const std::exception &e) {
        QTextStream(stdout) << "FAILED " << step.name << " (undo): " << e.what() << Qt::endl;
        ok = false;
    }
    AuthService::instance().logout();
    return ok;
}

// The file names of every screenshot the manual's pages show.
QStringList archivosDelManual(const std::vector<Manual::Block> &blocks)
{
    // Goes down into the children of each block, so that pictures nested in other blocks are found
    // too, in the order of the page.
    QStringList out;
    for (const Manual::Block &b : blocks) {
        if (b.kind == Manual::Kind::Screenshot)
            out << b.text;
        out << archivosDelManual(b.children);
    }
    return out;
}

// Two files of the same picture (compared pixel by pixel through a digest) fail the run.
bool sinRepetidas(const QString &carpeta, const QStringList &archivos)
{
    // Maps each digest to the first file that had it, so that the message can name both files.
    QHash<QByteArray, QString> vistas;
    bool ok = true;
    for (const QString &a : archivos) {
        QImage img(QDir(carpeta).filePath(a));
        // A file that is missing or cannot be read is passed over and does not fail this check.
        if (img.isNull())
            continue;
        // One common format makes equal pixels equal bytes; at four bytes per pixel the rows have
        // no padding that could differ.
        img = img.convertToFormat(QImage::Format_ARGB32);
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(QByteArrayView(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes()));
        // The bytes alone do not tell the shape: plain pictures of 100 × 50 and 50 × 100 both have
        // the same 20,000 bytes.
        h.addData(QByteArray::number(img.width()));
        const QByteArray clave = h.result();
        if (vistas.contains(clave)) {
            QTextStream(stdout) << "FAILED " << a << ": the same picture as " << vistas.value(clave) << Qt::endl;
            ok = false;
        } else {
            vistas.insert(clave, a);
        }
    }
    return ok;
}

// For looking at the pictures where the reader meets them: every manual picture with the page
// around it (its heading above), light theme on the left and dark on the right, one file each.
bool paginasDelManual(const QString &out, const QString &filter)
{
    // Filled during the light round and read during the dark one, so the light theme has to come
    // first in the loop.
    QHash<QString, QImage> claras;
    bool ok = true;
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        for (ManualTopic t : ManualTopics::all()) {
            restaurarPlantilla();
            AuthService::instance().logout();
            QuorvexAppOptions options;
            options.splashDelayMs = 24 * 3600 * 1000;
            options.update.manifestUrl = QUrl();
            QuorvexApp app(options);
            app.providers().theme().setThemeMode(mode);
            app.resize(kDefaultSize);
            app.show();
            try {
                if (!AuthService::instance().login(kAdmin, kPin))
                    fail(QStringLiteral("could not sign in"));
                app.router().go(QStringLiteral("/documentacion"));
                if (!app.router().pushPage(app.router().createPage(ManualTopics::key(t))))
                    fail(QStringLiteral("the manual page ") + ManualTopics::key(t));
                wait(400);
                auto *page = need(qobject_cast<DocTopicPage *>(app.router().currentPage()), QStringLiteral("the page"));
                auto *scroll = need(page->findChild<QScrollArea *>(), QStringLiteral("the page's scroll area"));
                QWidget *contenido = need(scroll->widget(), QStringLiteral("the page's column"));
                for (ManualScreenshot *shot : contenido->findChildren<ManualScreenshot *>()) {
                    if (!filter.isEmpty() && !shot->file().contains(filter))
                        continue;
                    // Adds 170 pixels above and 60 below, cut to the column. A picture 300 high at
                    // y = 100 would reach from -70 to 460 and ends up as 0 to 460.
                    const QRect r = QRect(shot->mapTo(contenido, QPoint(0, 0)), shot->size())
                                        .adjusted(0, -170, 0, 60)
                                        .intersected(contenido->rect());
                    // The strip takes the column's full width, however narrow the picture is.
                    const QRect fila(0, r.top(), contenido->width(), r.height());
                    const QImage img = contenido->grab(fila).toImage();
                    if (mode == ThemeMode::Light) {
                        claras.insert(shot->file(), img);
                        continue;
                    }
                    // If the light round failed for this picture, this is a null image of width 0,
                    // and the dark one stands alone beside the gap.
                    const QImage clara = claras.value(shot->file());
                    // Two strips 800 wide give 1608: the 8 pixels between them, and the space
                    // under the shorter one, stay magenta.
                    QImage junta(clara.width() + img.width() + 8, std::max(clara.height(), img.height()),
                                 QImage::Format_RGB32);
                    junta.fill(Qt::magenta);
                    QPainter pintor(&junta);
                    pintor.drawImage(0, 0, clara);
                    pintor.drawImage(clara.width() + 8, 0, img);
                    pintor.end();
                    const QString file = QDir(out).filePath(QStringLiteral("pagina-") + shot->file());
                    if (junta.save(file))
                        QTextStream(stdout) << "wrote " << file << Qt::endl;
                    else
                        ok = false;
                }
            } catch (const std::exception &e) {
                QTextStream(stdout) << "FAILED " << ManualTopics::key(t) << ": " << e.what() << Qt::endl;
                ok = false;
            }
            cerrarVentanas(&app);
            AuthService::instance().logout();
        }
    }
    return ok;
}

} // namespace

// Only notes the request and returns `base`, so that an action can return the call's result as its
// target. The rectangle is worked out in cropFor() at the moment of the picture, when the layout
// may have changed.
QWidget *Shots::crop(QWidget *base, const QList<QWidget *> &parts, int margin)
{
    need(base, QStringLiteral("the widget to cut"));
    Crop c{base, {}, margin};
    for (QWidget *p : parts) {
        need(p, QStringLiteral("a part of the picture"));
        // cropFor() maps each part's position to the base with mapTo(), which needs the base to be
        // an ancestor of the part or the part itself.
        if (p != base && !base->isAncestorOf(p))
            fail(QStringLiteral("%1 is not inside %2")
                     .arg(QString::fromLatin1(p->metaObject()->className()),
                          QString::fromLatin1(base->metaObject()->className())));
        c.parts << p;
    }
    g_crop = c;
    return base;
}

// Gives nothing when no cut was asked for or when another widget is being photographed;
// fotografiar() then takes the target whole.
std::optional<QRect> Shots::cropFor(QWidget *target)
{
    if (!g_crop || g_crop->base != target)
        return std::nullopt;
    QRect r;
    for (const QPointer<QWidget> &p : g_crop->parts) {
        // A part deleted, hidden or without size since crop() was called would silently shrink the
        // cut, so it fails the step.
        if (!p || !p->isVisibleTo(target) || p->width() <= 0 || p->height() <= 0)
            fail(QStringLiteral("a part of the picture is not shown"));
        r |= QRect(p->mapTo(target, QPoint(0, 0)), p->size());
    }
    // Parts of 100 × 20 at (10, 10) and 50 × 20 at (10, 40) join to 100 × 50 at (10, 10). A margin
    // of 12 makes that 124 × 74 at (-2, -2), and the target's edge cuts it to 122 × 72 at (0, 0).
    return r.adjusted(-g_crop->margin, -g_crop->margin, g_crop->margin, g_crop->margin) & target->rect();
}

void Shots::clearCrop()
{
    g_crop.reset();
}

// Grabbing a widget does not include a popup, which is a window of its own. Both are painted into
// one picture, and a label window showing it is returned as the step's target.
QWidget *Shots::withPopup(QWidget *base, QWidget *popup, const QPoint &at)
{
    need(base, QStringLiteral("the picture under the popup"));
    if (!need(popup, QStringLiteral("the popup"))->isVisible())
        fail(QStringLiteral("the popup %1 is not shown").arg(QString::fromLatin1(popup->metaObject()->className())));
    QPixmap picture = base->grab();
    {
        // The block ends the painter before the picture is handed to the label.
        QPainter painter(&picture);
        painter.drawPixmap(at, popup->grab());
    }
    auto *view = new QLabel;
    // Nobody keeps this pointer: the label deletes itself when closed, or goes with its parent
    // window. The window flag makes it a top-level widget, which is what cerrarVentanas() looks
    // for.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setParent(base->window(), Qt::Window);
    view->setPixmap(picture);
    // Pixmap sizes are in device pixels and widget sizes are not: 1600 pixels at a ratio of 2 need
    // a label 800 wide.
    view->resize(picture.size() / picture.devicePixelRatio());
    view->show();
    return view;
}

// For a dialog that does not exist yet when the action returns: the finder is called by the timer
// in shoot(), just before the picture, and must then give a widget.
void Shots::deferred(const std::function<QWidget *()> &finder)
{
    g_deferred = finder;
}

// The list's size before the append becomes the sequence number, so it grows with each
// registration. The returned value is the new size.
int Shots::registerSteps(int order, Registrar registrar)
{
    registrations().append({order, int(registrations().size()), registrar});
    return int(registrations().size());
}

// Sorts a copy by order and then by sequence. The second key is needed because std::sort does not
// keep equal elements in place. The registrars then run in that order and append their steps to
// one list.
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
    // The toolkit's own dialogs (files) in Spanish, as the program sets them.
    AppLocalizations::setCurrentLocale(AppLocalizations::resolveSystem());
    AppLocalizations::installToolkitTranslations(AppLocalizations::of().locale());
    QStringList args;
    QList<QSize> sizes = {kDefaultSize};
    bool assets = false;
    bool paginas = false;
    // Size options replace one another, so the last one given wins; what matches no option is
    // taken as a positional argument.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^--size=(\\d+)x(\\d+)$")).match(a);
        if (m.hasMatch())
            sizes = {QSize(m.captured(1).toInt(), m.captured(2).toInt())};
        else if (a == QStringLiteral("--sizes=all"))
            sizes = {kDefaultSize, kMinimumSize};
        else if (a == QStringLiteral("--manual-assets"))
            assets = true;
        else if (a == QStringLiteral("--manual-pages"))
            paginas = true;
        else
            args << a;
    }
    if (args.isEmpty()) {
        QTextStream(stderr) << "uso: screenshots <carpeta-de-salida> [filtro] [--size=ANCHOxALTO | --sizes=all | --manual-assets | --manual-pages]"
                            << Qt::endl;
        return 2;
    }
    // Made absolute before the current folder changes to the temporary one below; a relative path
    // would otherwise end up in there and be deleted with it.
    const QString out = QDir(args.at(0)).absolutePath();
    const QString filter = args.size() > 1 ? args.at(1) : QString();
    QDir().mkpath(out);

    // Everything the program writes stays in a temporary folder: database, preferences.
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    QDir::setCurrent(work.path());
    QStandardPaths::setTestModeEnabled(true);
    // Holds only for settings objects created afterwards, so it has to come before the seeding and
    // the program window.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, work.path());
    AppFonts::registerFonts();
    seed(work.path());
    writeImportCsv(work.path());

    // The manual's extra data must be in place before the template is taken, or the first restore
    // would wipe it.
    if (assets)
        seedManual(work.path());
    guardarPlantilla(work.path());

    // This mode needs no steps and goes before --manual-assets when both are given.
    if (paginas)
        return paginasDelManual(out, filter) ? 0 : 1;

    bool ok = true;
    const QList<Step> steps = allSteps();
    if (assets) {
        QStringList manual;
        for (ManualTopic t : ManualTopics::all())
            manual << archivosDelManual(ManualContent::forTopic(t).blocks);
        QStringList tomadas;
        for (const Step &step : steps) {
            if (!step.asset)
                continue;
            // Tested before the filter, so a picture that no page shows fails the run even when it
            // is filtered out.
            if (!manual.contains(step.name)) {
                QTextStream(stdout) << "FAILED " << step.name << ": no page of the manual shows it" << Qt::endl;
                ok = false;
            }
            if (filter.isEmpty() || step.name.contains(filter)) {
                // The call stands on the right of &=, which does not short-circuit: the remaining
                // pictures are taken after a failure too.
                ok &= shoot(step, ThemeMode::Light, kDefaultSize, out);
                tomadas << step.name;
            }
        }
        // With a filter most of the manual's pictures are left out on purpose, so completeness and
        // repeats are checked only in a full run.
        if (filter.isEmpty()) {
            for (const QString &m : manual)
                if (!tomadas.contains(m)) {
                    QTextStream(stdout) << "FAILED " << m << ": no step takes this picture of the manual" << Qt::endl;
                    ok = false;
                }
            ok &= sinRepetidas(out, manual);
        }
        return ok ? 0 : 1;
    }
    // Each size is taken in both themes; the manual's own steps are left to --manual-assets.
    for (const QSize &size : sizes)
        for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark})
            for (const Step &step : steps)
                if (!step.asset && (filter.isEmpty() || step.name.contains(filter)))
                    ok &= shoot(step, mode, size, out);
    return ok ? 0 : 1;
}
