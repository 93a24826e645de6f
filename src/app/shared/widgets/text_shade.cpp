#include "shared/widgets/text_shade.h"

#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/badge.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

// A hair above the ratio asked for: antialiased edges and the painter's rounding of a translucent
// fill must not take a shade chosen at the limit under it.
constexpr double kRoundingMargin = 0.05;

// The style sheet this watcher gave a widget, to tell it from a look of the widget's own.
constexpr char kOwnSheet[] = "textShadeSheet";

// The colour of the nearest painted surface of the kit behind `widget`, if it stands on one
// before reaching its bar, dialog or page (whose colours the theme's texts already read on).
std::optional<QColor> paintedSurfaceBehind(const QWidget *widget)
{
    for (const QWidget *p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (const auto *s = dynamic_cast<const PaintedSurface *>(p)) {
            const QColor c = s->surfaceColor();
            if (c.isValid())
                return c;
            continue;
        }
        if (p->isWindow() || !p->property("themeRole").toString().isEmpty())
            return std::nullopt;
    }
    return std::nullopt;
}

bool isCandidate(const QWidget *w)
{
    if (qobject_cast<const Badge *>(w) || qobject_cast<const AccentLabel *>(w))
        return false;
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().isEmpty();
    if (const auto *b = qobject_cast<const QPushButton *>(w)) {
        const QString variant = b->property("variant").toString();
        return variant.isEmpty() || variant == QLatin1String("text") || variant == QLatin1String("outlined");
    }
    return qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w);
}

bool g_fitting = false;

// The style sheet this watcher gave a widget: the widget's own sheet (kept in kBaseSheet) followed
// by the colour rule.
constexpr char kBaseSheet[] = "textShadeBase";

void setSheet(QWidget *w, const QString &base, const QString &rule)
{
    g_fitting = true;
    const QString sheet = rule.isEmpty() ? base : base + rule;
    w->setStyleSheet(sheet);
    w->setProperty(kOwnSheet, rule.isEmpty() ? QVariant() : QVariant(sheet));
    w->setProperty(kBaseSheet, rule.isEmpty() ? QVariant() : QVariant(base));
    g_fitting = false;
}

bool blank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Whether the sheet has a "color" property: the word at its start or after ';', '{' or a blank,
// then blanks and ':' ("background-color" is another property).
bool setsColor(QStringView sheet)
{
    const QStringView word = u"color";
    for (qsizetype at = sheet.indexOf(word); at >= 0; at = sheet.indexOf(word, at + 1)) {
        if (at > 0 && sheet[at - 1] != u';' && sheet[at - 1] != u'{' && !blank(sheet[at - 1]))
            continue;
        qsizetype next = at + word.size();
        while (next < sheet.size() && blank(sheet[next]))
            ++next;
        if (next < sheet.size() && sheet[next] == u':')
            return true;
    }
    return false;
}

void fit(QWidget *w)
{
    if (!isCandidate(w))
        return;
    const QString own = w->property(kOwnSheet).toString();
    const bool shaded = !own.isEmpty() && w->styleSheet() == own;
    // The widget's own sheet under the shade (a sheet set since replaces it as the base).
    const QString base = shaded ? w->property(kBaseSheet).toString() : w->styleSheet();
    // A widget that chose its colour itself keeps it.
    if (setsColor(base))
        return;
    const std::optional<QColor> surface = paintedSurfaceBehind(w);
    // The colour the style sheets give the widget, without the shade given before.
    if (shaded)
        setSheet(w, base, QString());
    if (!surface)
        return;
    w->ensurePolished();
    const QColor natural = w->palette().color(QPalette::Active, w->foregroundRole());
    const double minimum = TextShade::minimumFor(w->font());
    if (ColorContrast::ratio(natural, *surface) >= minimum)
        return;
    const QColor shade = TextShade::shadeFor(natural, *surface, minimum);
    // Only while enabled: a disabled control keeps the theme's disabled look.
    const QString selector = QLatin1String(w->inherits("QLabel") ? "QLabel" : w->metaObject()->className());
    // A sheet of bare declarations becomes a rule, so that another can follow it.
    const QString rules = base.isEmpty() || base.contains(u'{') ? base : selector + QStringLiteral(" { ") + base + u'}';
    setSheet(w, rules, QStringLiteral("\n%1:enabled { color: %2; }").arg(selector, shade.name()));
}

class Watcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if ((t == QEvent::Show || t == QEvent::StyleChange || t == QEvent::ParentChange) && !g_fitting &&
            watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (t == QEvent::Show || w->isVisible())
                fit(w);
        }
        return false;
    }
};

QPointer<Watcher> g_watcher;

} // namespace

QColor TextShade::surfaceBehind(const QWidget *widget)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    for (const QWidget *p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (const auto *s = dynamic_cast<const PaintedSurface *>(p)) {
            const QColor color = s->surfaceColor();
            if (color.isValid())
                return color;
            continue;
        }
        const QString role = p->property("themeRole").toString();
        if (role == QLatin1String("topBar"))
            return c.appBarBackground;
        if (role == QLatin1String("page"))
            return c.pageBackground;
        if (p->isWindow())
            return qobject_cast<const QDialog *>(p) ? c.dialogBackground : c.pageBackground;
    }
    return c.pageBackground;
}

QColor TextShade::shadeFor(const QColor &color, const QColor &surface, double minimum)
{
    if (ColorContrast::ratio(color, surface) >= minimum)
        return color;
    return ColorContrast::nearestShade(color, {surface}, minimum + kRoundingMargin);
}

QColor TextShade::on(const QColor &color, const QWidget *widget, double minimum)
{
    return shadeFor(color, surfaceBehind(widget), minimum);
}

bool TextShade::isLarge(const QFont &font)
{
    const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return px >= 24.0 || (px >= 18.66 && font.weight() >= QFont::Bold);
}

double TextShade::minimumFor(const QFont &font)
{
    return isLarge(font) ? ColorContrast::kLargeText : ColorContrast::kNormalText;
}

void TextShade::install()
{
    if (g_watcher || !QCoreApplication::instance())
        return;
    g_watcher = new Watcher(QCoreApplication::instance());
    g_watcher->setObjectName(QStringLiteral("textShade"));
    QCoreApplication::instance()->installEventFilter(g_watcher);
}

void TextShade::refit(QWidget *root)
{
    if (!root)
        return;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->isVisible())
            fit(w);
}
