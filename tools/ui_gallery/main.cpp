// ui_gallery [output-folder]
// Renders the page kit (src/app/shared/widgets) in the light and the dark theme and writes one PNG
// per sheet and theme, <name>-<light|dark>.png. Runs without a display:
//   QT_QPA_PLATFORM=offscreen build/tools/ui_gallery/ui_gallery /tmp/gallery
// The sheets live in sheets_<kind>.cpp files and register themselves (see gallery.h).

#include "gallery.h"

#include "core/theme/app_fonts.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Collects the sheet builders, which register themselves before main runs, and pictures each sheet
// once per theme. main sorts a copy of the list and applies a theme before calling the builders,
// so a widget is constructed under the theme it is pictured in and destroyed before the next one
// is built. A failed write turns the exit code to 1 but does not stop the remaining sheets.
struct Sheet {
    int order;
    QString name;
    Gallery::Builder builder;
};

// A static inside the function is constructed on first use, so registrations from other files work
// whatever order their static initialisers run in; a plain global might not exist yet.
QList<Sheet> &sheets()
{
    static QList<Sheet> list;
    return list;
}

bool save(QWidget *w, const QString &path)
{
    Gallery::settle();
    const bool ok = w->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << Qt::endl;
    return ok;
}

} // namespace

// The returned count only gives GALLERY_SHEET a value to initialise its constant with, which is
// what makes the call happen before main.
int Gallery::registerSheet(int order, const QString &name, Builder builder)
{
    sheets().append({order, name, builder});
    return int(sheets().size());
}

void Gallery::settle()
{
    // Handling one event can post others, such as a layout followed by a repaint, hence several
    // passes; the fixed count keeps an endless animation from blocking the run.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QLabel *Gallery::styled(const QString &text, TextRole role, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QuorvTheme::setTextStyle(l, role);
    return l;
}

QPushButton *Gallery::button(const QString &text, ButtonVariant v, QWidget *parent, bool enabled)
{
    auto *b = new QPushButton(text, parent);
    b->setAccessibleName(text);
    QuorvTheme::setButtonVariant(b, v);
    b->setEnabled(enabled);
    return b;
}

std::unique_ptr<QWidget> Gallery::sheet(QSize size)
{
    auto page = std::make_unique<QWidget>();
    page->setProperty("themeRole", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->resize(size);
    auto *col = new QVBoxLayout(page.get());
    col->setContentsMargins(32, 24, 32, 24);
    col->setSpacing(16);
    return page;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ui_gallery");
    QDir().mkpath(out);
    AppFonts::registerFonts();

    QList<Sheet> ordered = sheets();
    // Sheets may share an order number; the stable sort leaves those in the order they registered.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Sheet &a, const Sheet &b) { return a.order < b.order; });
    bool ok = true;
    for (const Theme *theme : {&QuorvTheme::lightTheme(), &QuorvTheme::darkTheme()}) {
        QuorvTheme::apply(*theme);
        const QString suffix = theme->isDark() ? QStringLiteral("dark") : QStringLiteral("light");
        for (const Sheet &s : ordered) {
            std::unique_ptr<QWidget> w = s.builder();
            ok &= save(w.get(), QDir(out).filePath(QStringLiteral("%1-%2.png").arg(s.name, suffix)));
        }
    }
    return ok ? 0 : 1;
}
