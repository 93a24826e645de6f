// Every text/background pair of both themes, computed from the themes' colours: ordinary text
// reaches 4.5 : 1, bold text of 14 points (18.7 pixels) and more, control outlines and indicators
// 3 : 1. Where a colour the program is given does not read (the teal primary under white text,
// the greens and oranges of bars and state buttons), the theme's nearest shade of the same hue is
// what is measured, and the shades are checked to keep their hue. The run prints the whole table
// with its ratios. The check boxes, radio buttons, PIN circles and coloured buttons are also drawn
// offscreen and their pixels measured, so that a style rule that does not take effect is caught.

#include "shell/navigation/app_sidebar.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/auth/widgets/pin_display.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "core/records/estado_orden_vista.h"
#include "core/records/orden.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/message_bar_item.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

enum class Need { Normal, Large };

struct Pair {
    QString name;
    QColor text;
    QColor background;
    Need need;
};

// The surfaces of a theme by name, for pairs that hold on every one of them.
QList<std::pair<QString, QColor>> namedSurfaces(const ThemeColors &c)
{
    return {{QStringLiteral("page"), c.pageBackground},       {QStringLiteral("card"), c.cardBackground},
            {QStringLiteral("dialog"), c.dialogBackground},   {QStringLiteral("field"), c.fieldFill},
            {QStringLiteral("highest container"), c.surfaceContainerHighest}};
}

QList<Pair> pairs(const Theme &t)
{
    const ThemeColors &c = t.colors;
    const bool dark = t.isDark();
    const QColor white(Qt::white);
    QList<Pair> out = {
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
        {"text on error fill", c.onError, QuorvTheme::fillUnderWhite(c.error), Need::Normal},
        {"count badge", Badge::textOn(c.primary, c.surface, dark),
         ColorContrast::over(Badge::tintOf(c.primary, dark), c.surface), Need::Normal},
        {"side bar entry", white, AppSidebar::background(), Need::Normal},
        {"side bar \"Cerrar sesión\"", AppSidebar::signOutColor(), AppSidebar::background(), Need::Normal},
        {"side bar \"¡NUEVO!\"", AppSidebar::badgeTextColor(),
         ColorContrast::over(AppSidebar::badgeFill(), AppSidebar::background()), Need::Normal},
        // Raised and floating buttons, selected items and days.
        {"raised and floating button text", c.onPrimary, c.primaryFill, Need::Normal},
        {"selected item (palette highlight)", t.palette.color(QPalette::HighlightedText),
         t.palette.color(QPalette::Highlight), Need::Normal},
        // The coloured bars, white text on each.
        {"success bar", white, c.barSuccessFill, Need::Normal},
        {"warning bar", white, c.barWarningFill, Need::Normal},
        {"error bar", white, c.barErrorFill, Need::Normal},
        // The state buttons of an order.
        {"state button blue (\"Iniciar Diagnóstico\")", white, c.stateBlueFill, Need::Normal},
        {"state button green (\"Marcar como Listo\", \"Entregar Equipo\")", white, c.stateGreenFill, Need::Normal},
        {"state button orange (\"Reactivar Orden\")", white, c.stateOrangeFill, Need::Normal},
        // The check mark on a checked box.
        {"check mark on a checked box", white, c.controlChecked, Need::Large},
    };
    for (const auto &[name, surface] : namedSurfaces(c)) {
        out << Pair{QStringLiteral("primary text (text buttons, tabs) on ") + name, c.primaryText, surface, Need::Normal};
        out << Pair{QStringLiteral("error text on ") + name, c.errorText, surface, Need::Normal};
        out << Pair{QStringLiteral("unchecked box or radio outline on ") + name, c.controlOutline, surface, Need::Large};
        out << Pair{QStringLiteral("checked box or radio on ") + name, c.controlChecked, surface, Need::Large};
        out << Pair{QStringLiteral("focused field border on ") + name, c.primary, surface, Need::Large};
        // A field's fill is its surface's: the border alone tells where it is.
        out << Pair{QStringLiteral("idle field border on ") + name, c.fieldBorder, surface, Need::Large};
    }
    // The PIN circles stand on the page.
    out << Pair{"PIN circle typed", c.controlChecked, c.pageBackground, Need::Large};
    out << Pair{"PIN circle empty (outline)", c.controlOutline, c.pageBackground, Need::Large};
    out << Pair{"PIN circle after a wrong PIN", c.errorText, c.pageBackground, Need::Large};
    out << Pair{"PIN circle after the right PIN", c.successMark, c.pageBackground, Need::Large};
    return out;
}

// The largest contrast of any pixel inside `area` of `image` against `background`: the colour a
// mark is drawn in, whatever its antialiased edges.
double strongestMark(const QImage &image, const QRect &area, const QColor &background)
{
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y))
                best = std::max(best, ColorContrast::ratio(image.pixelColor(x, y), background));
    return best;
}

QImage grab(QWidget *w)
{
    const QImage image = w->grab().toImage();
    // Pixels are read in logical coordinates.
    return image.scaled(w->size());
}

} // namespace

class TstThemeContrast : public QObject {
    Q_OBJECT
private slots:
    void textReadsOnItsBackground_data();
    void textReadsOnItsBackground();
    void shadesKeepTheirHue_data();
    void shadesKeepTheirHue();
    void everyStateButtonReads_data();
    void everyStateButtonReads();
    void confirmingAccentIsTheStateBlue();
    void customBarsRead_data();
    void customBarsRead();
    void drawnControlsRead_data();
    void drawnControlsRead();
    void pinCirclesRead_data();
    void pinCirclesRead();
};

void TstThemeContrast::textReadsOnItsBackground_data()
{
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("need");
    for (const Theme *t : {&QuorvTheme::lightTheme(), &QuorvTheme::darkTheme()})
        for (const Pair &p : pairs(*t))
            QTest::addRow("%s: %s", t->isDark() ? "dark" : "light", qPrintable(p.name))
                << p.text << p.background << int(p.need);
}

void TstThemeContrast::textReadsOnItsBackground()
{
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    QFETCH(int, need);
    const double ratio = ColorContrast::ratio(text, background);
    qInfo("%-70s %s on %s  %5.2f : 1", QTest::currentDataTag(), qPrintable(text.name()),
          qPrintable(ColorContrast::over(background, Qt::white).name()), ratio);
    const double minimum = Need(need) == Need::Normal ? ColorContrast::kNormalText : ColorContrast::kLargeText;
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 : 1").arg(ratio, 0, 'f', 2)));
}

void TstThemeContrast::shadesKeepTheirHue_data()
{
    QTest::addColumn<QColor>("given");
    QTest::addColumn<QColor>("shade");
    for (const Theme *t : {&QuorvTheme::lightTheme(), &QuorvTheme::darkTheme()}) {
        const ThemeColors &c = t->colors;
        const char *theme = t->isDark() ? "dark" : "light";
        QTest::addRow("%s: primary fill", theme) << c.primary << c.primaryFill;
        QTest::addRow("%s: primary text", theme) << c.primary << c.primaryText;
        QTest::addRow("%s: error text", theme) << c.error << c.errorText;
        QTest::addRow("%s: checked control", theme) << c.primary << c.controlChecked;
        QTest::addRow("%s: success mark", theme) << QColor(0x0BDA57) << c.successMark;
        QTest::addRow("%s: success bar", theme) << c.barSuccess << c.barSuccessFill;
        QTest::addRow("%s: warning bar", theme) << c.barWarning << c.barWarningFill;
        QTest::addRow("%s: error bar", theme) << c.barError << c.barErrorFill;
        QTest::addRow("%s: state blue", theme) << QColor(0x4C73E6) << c.stateBlueFill;
        QTest::addRow("%s: state green", theme) << QColor(0x0BDA57) << c.stateGreenFill;
        QTest::addRow("%s: state orange", theme) << QColor(0xFA5F38) << c.stateOrangeFill;
    }
}

void TstThemeContrast::shadesKeepTheirHue()
{
    QFETCH(QColor, given);
    QFETCH(QColor, shade);
    qInfo("%-40s %s -> %s", QTest::currentDataTag(), qPrintable(given.name()), qPrintable(shade.name()));
    // Only the lightness moves: the hue stays within a rounding step, the saturation close.
    QVERIFY2(std::abs(given.toHsl().hslHueF() - shade.toHsl().hslHueF()) * 360.0 <= 2.0,
             qPrintable(shade.name()));
    QVERIFY2(std::abs(given.toHsl().hslSaturationF() - shade.toHsl().hslSaturationF()) <= 0.03,
             qPrintable(shade.name()));
}

void TstThemeContrast::everyStateButtonReads_data()
{
    QTest::addColumn<QString>("estado");
    for (const EstadoOrden &e : EstadoOrden::todos())
        QTest::addRow("%s", qPrintable(e.clave)) << e.clave;
}

void TstThemeContrast::everyStateButtonReads()
{
    // The detail page's step button in each state, as the page colours it, in both themes.
    QFETCH(QString, estado);
    const EstadoOrdenVista::AccionPrimaria a = EstadoOrdenVista::accionPrimaria(estado);
    if (!a.destino)
        QSKIP("the button is disabled in this state");
    for (const Theme *t : {&QuorvTheme::lightTheme(), &QuorvTheme::darkTheme()}) {
        QuorvTheme::apply(*t);
        QPushButton button(a.texto);
        QuorvTheme::setButtonVariant(&button, ButtonVariant::Filled);
        QuorvTheme::setButtonFill(&button, QColor(a.color));
        button.resize(button.sizeHint());
        const QImage image = grab(&button);
        const QColor fill = image.pixelColor(6, button.height() / 2);
        QCOMPARE(fill, QuorvTheme::fillUnderWhite(QColor(a.color)));
        const double ratio = ColorContrast::ratio(Qt::white, fill);
        qInfo("%s: \"%s\" white on %s  %5.2f : 1", t->isDark() ? "dark" : "light", qPrintable(a.texto),
              qPrintable(fill.name()), ratio);
        QVERIFY2(ratio >= ColorContrast::kNormalText, qPrintable(QString::number(ratio)));
        // The text is drawn white on that fill.
        QVERIFY(strongestMark(image, button.rect().adjusted(8, 8, -8, -8), fill) >= ColorContrast::kNormalText);
    }
}

// The blue confirming button (an order's change of state) is filled with the same shade as the
// state button "Iniciar Diagnóstico", one colour of the theme, and its white text reads on it.
void TstThemeContrast::confirmingAccentIsTheStateBlue()
{
    for (const Theme *t : {&QuorvTheme::lightTheme(), &QuorvTheme::darkTheme()}) {
        QuorvTheme::apply(*t);
        QPushButton button(QStringLiteral("Confirmar"));
        QuorvTheme::setButtonVariant(&button, ButtonVariant::Accent);
        button.resize(button.sizeHint());
        const QImage image = grab(&button);
        const QColor fill = image.pixelColor(6, button.height() / 2);
        QCOMPARE(fill, t->colors.stateBlueFill);
        QVERIFY(strongestMark(image, button.rect().adjusted(8, 8, -8, -8), fill) >= ColorContrast::kNormalText);
    }
}

void TstThemeContrast::customBarsRead_data()
{
    // The colours pages give their bars of their own: the amber of the new order's warnings, its
    // green, the board's red and the primary of a new technician.
    QTest::addColumn<QColor>("color");
    QTest::newRow("amber") << QColor(0xF59E0B);
    QTest::newRow("green") << QColor(0x0BDA57);
    QTest::newRow("red") << QColor(0xEF4444);
    QTest::newRow("primary") << QuorvTheme::darkTheme().colors.primary;
    QTest::newRow("success hue") << QColor(0x10B981);
}

void TstThemeContrast::customBarsRead()
{
    QFETCH(QColor, color);
    QuorvTheme::apply(QuorvTheme::darkTheme());
    QWidget window;
    window.resize(600, 200);
    MessageBarItem bar(QStringLiteral("Guardado"), QStringLiteral("custom"), color, QString(), {}, false, &window);
    bar.resize(400, 48);
    QCOMPARE(bar.color(), color);
    const QImage image = grab(&bar);
    const QColor shown = image.pixelColor(4, 24);
    QCOMPARE(shown, bar.fill());
    QVERIFY2(ColorContrast::ratio(Qt::white, shown) >= ColorContrast::kNormalText, qPrintable(shown.name()));
}

void TstThemeContrast::drawnControlsRead_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("radio");
    QTest::addColumn<bool>("checked");
    for (bool dark : {false, true})
        for (bool radio : {false, true})
            for (bool checked : {false, true})
                QTest::addRow("%s %s %s", dark ? "dark" : "light", radio ? "radio button" : "check box",
                              checked ? "checked" : "unchecked")
                    << dark << radio << checked;
}

void TstThemeContrast::drawnControlsRead()
{
    // A check box or radio button on a card of the theme, drawn as the program draws it: its
    // indicator stands out from the card at 3 : 1, checked or not, and a checked one differs from
    // an unchecked one inside the outline.
    QFETCH(bool, dark);
    QFETCH(bool, radio);
    QFETCH(bool, checked);
    const Theme &t = dark ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme();
    QuorvTheme::apply(t);
    QWidget card;
    card.setAttribute(Qt::WA_StyledBackground);
    card.setStyleSheet(QStringLiteral("background-color: %1;").arg(t.colors.cardBackground.name()));
    auto *layout = new QVBoxLayout(&card);
    QAbstractButton *button = radio ? static_cast<QAbstractButton *>(new QRadioButton(QStringLiteral("Sin límite"), &card))
                                    : new QCheckBox(QStringLiteral("Sin límite"), &card);
    button->setChecked(checked);
    layout->addWidget(button);
    card.resize(240, 60);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect indicator =
        button->style()
            ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button)
            .translated(button->pos());
    QVERIFY(!indicator.isEmpty());
    const QImage image = grab(&card);
    const double outline = strongestMark(image, indicator, t.colors.cardBackground);
    qInfo("%s: indicator %5.2f : 1", QTest::currentDataTag(), outline);
    QVERIFY2(outline >= ColorContrast::kLargeText, qPrintable(QString::number(outline)));
    const QColor centre = image.pixelColor(indicator.center());
    if (checked)
        QVERIFY2(ColorContrast::ratio(centre, t.colors.cardBackground) >= ColorContrast::kLargeText,
                 qPrintable(centre.name()));
    else
        QCOMPARE(centre, t.colors.cardBackground);
}

void TstThemeContrast::pinCirclesRead_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TstThemeContrast::pinCirclesRead()
{
    // Two digits typed of six: a typed circle is told from the page and from an empty one.
    QFETCH(bool, dark);
    const Theme &t = dark ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme();
    QuorvTheme::apply(t);
    QWidget page;
    page.setAttribute(Qt::WA_StyledBackground);
    page.setStyleSheet(QStringLiteral("background-color: %1;").arg(t.colors.pageBackground.name()));
    auto *display = new PinDisplay(&page);
    display->setState(2, 6, false, false);
    page.resize(display->sizeHint() + QSize(20, 20));
    display->move(10, 10);
    display->resize(display->sizeHint());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::qWait(300); // the colour fade
    const QImage image = grab(&page);
    const int step = PinDisplay::kCircle + 2 * PinDisplay::kGap;
    auto circle = [&](int i) {
        return QRect(10 + i * step + PinDisplay::kGap, 10 + PinDisplay::kGap, PinDisplay::kCircle, PinDisplay::kCircle);
    };
    const QColor bg = t.colors.pageBackground;
    const QColor typedCentre = image.pixelColor(circle(0).center());
    const QColor emptyCentre = image.pixelColor(circle(4).center());
    qInfo("typed circle %s, empty outline %5.2f : 1", qPrintable(typedCentre.name()),
          strongestMark(image, circle(4), bg));
    QVERIFY2(ColorContrast::ratio(typedCentre, bg) >= ColorContrast::kLargeText, qPrintable(typedCentre.name()));
    QVERIFY2(ColorContrast::ratio(typedCentre, emptyCentre) >= ColorContrast::kLargeText, qPrintable(typedCentre.name()));
    QVERIFY(strongestMark(image, circle(4), bg) >= ColorContrast::kLargeText);
}

QTEST_MAIN(TstThemeContrast)
#include "tst_theme_contrast.moc"
