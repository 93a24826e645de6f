// Every text/background pair of both themes, computed from the themes' colours: ordinary text
// reaches 4.5 : 1, bold text of 14 points (18.7 pixels) and more 3 : 1. Pairs whose two colours are
// the brand's own (the teal primary under white button text, the red error on the dark surfaces) are measured and printed but not held to the ratio. The run prints the whole
// table with its ratios.

#include "core/navigation/app_sidebar.h"
#include "core/theme/color_contrast.h"
#include "core/theme/quorv_theme.h"
#include "shared/widgets/badge.h"

#include <QtTest>

namespace {

// Selects the minimum ratio a pair must reach. Fixed pairs get 1.0, the ratio of two equal
// colours, so they are printed but cannot fail.
enum class Need { Normal, Large, Fixed };

struct Pair {
    const char *name;
    QColor text;
    QColor background;
    Need need;
};

// Builds the same list of pairs for whichever theme is passed, so a new entry is tested in light
// and dark alike. Translucent fills, such as the badge tint, are first laid over the surface
// behind them, because contrast depends on the colour finally seen.
QList<Pair> pairs(const Theme &t)
{
    const ThemeColors &c = t.colors;
    const bool dark = t.isDark();
    return {
        {"text on page", c.textPrimary, c.pageBackground, Need::Normal},
        {"text on card", c.textPrimary, c.cardBackground, Need::Normal},
        {"text on top bar", c.appBarForeground, c.appBarBackground, Need::Normal},
        {"secondary text on page", c.textSecondary, c.pageBackground, Need::Normal},
        {"secondary text on card", c.textSecondary, c.cardBackground, Need::Normal},
        {"secondary text on highest container", c.textSecondary, c.surfaceContainerHighest, Need::Normal},
        {"dialog title", c.dialogTitle, c.dialogBackground, Need::Normal},
        {"dialog content (secondary text)", c.dialogContent, c.dialogBackground, Need::Normal},
        {"field label and hint in the field", c.fieldLabel, c.fieldFill, Need::Normal},
        {"floating label over the page", c.fieldLabel, c.pageBackground, Need::Normal},
        {"field text", c.textPrimary, c.fieldFill, Need::Normal},
        {"outlined button text", c.outlinedText, c.surface, Need::Normal},
        {"tooltip", c.tooltipText, c.tooltipBackground, Need::Normal},
        {"message bar", c.messageBarText, c.messageBarBackground, Need::Normal},
        {"message bar action", c.messageBarAction, c.messageBarBackground, Need::Normal},
        {"text on error fill", c.onError, c.error, Need::Normal},
        {"count badge", Badge::textOn(c.primary, c.surface, dark),
         ColorContrast::over(Badge::tintOf(c.primary, dark), c.surface), Need::Normal},
        {"side bar entry", Qt::white, AppSidebar::background(), Need::Normal},
        {"side bar \"Cerrar sesión\"", AppSidebar::signOutColor(), AppSidebar::background(), Need::Normal},
        {"side bar \"¡NUEVO!\"", AppSidebar::badgeTextColor(), ColorContrast::over(AppSidebar::badgeFill(), AppSidebar::background()),
         Need::Normal},
        // The brand's own colours: teal primary with white, the red error on surfaces.
        {"raised button text (fixed)", c.onPrimary, c.primary, Need::Fixed},
        {"text button in primary (fixed)", c.primary, c.surface, Need::Fixed},
        {"error text under a field (fixed)", c.error, c.fieldFill, Need::Fixed},
        {"success bar (fixed)", Qt::white, c.barSuccess, Need::Fixed},
    };
}

} // namespace

// Qt Test calls the slot ending in _data first and then runs the slot of the same name once per
// row, so one failing pair does not stop the others.
class TstThemeContrast : public QObject {
    Q_OBJECT
private slots:
    void textReadsOnItsBackground_data();
    void textReadsOnItsBackground();
};

void TstThemeContrast::textReadsOnItsBackground_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    // The enum travels through the table as an int and is cast back in the test, which avoids
    // making a file-local type known to Qt's meta-type system.
    QTest::addColumn<int>("need");
    // The theme goes into the row name, as in "dark: field text", because both themes produce the
    // same pair names.
    for (const Theme *t : {&QuorvTheme::lightTheme(), &QuorvTheme::darkTheme()})
        for (const Pair &p : pairs(*t))
            QTest::addRow("%s: %s", t->isDark() ? "dark" : "light", p.name) << p.text << p.background << int(p.need);
}

void TstThemeContrast::textReadsOnItsBackground()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(int, need);
    const double ratio = ColorContrast::ratio(text, background);
    // Printed before the check so that failing rows appear in the table too. The background is
    // laid over white for display, since name() gives #rrggbb and would drop any transparency.
    qInfo("%-60s %s on %s  %5.2f : 1", QTest::currentDataTag(), qPrintable(text.name()),
          qPrintable(ColorContrast::over(background, Qt::white).name()), ratio);
    // A ratio of 4.2, for example, fails as Normal, passes as Large and always passes as Fixed.
    const double minimum = Need(need) == Need::Normal  ? ColorContrast::kNormalText
                           : Need(need) == Need::Large ? ColorContrast::kLargeText
                                                       : 1.0;
    // The unrounded ratio is compared while the message shows two decimals, so 4.496 fails against
    // 4.5 although it is printed as 4.50.
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 : 1").arg(ratio, 0, 'f', 2)));
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TstThemeContrast)
#include "tst_theme_contrast.moc"
