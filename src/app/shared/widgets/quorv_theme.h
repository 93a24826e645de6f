#pragma once

#include "core/theme/theme_provider.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QString>

class QAbstractButton;
class QWidget;

// The fifteen text styles of the themes.
enum class TextRole {
    DisplayLarge,
    DisplayMedium,
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
    LabelMedium,
    LabelSmall,
};

// Button looks of the style sheet: raised (primary fill), outlined, text, the red confirming
// button of destructive questions, and the blue confirming button of questions that move work
// on (an order's change of state).
enum class ButtonVariant { Filled, Outlined, Text, Danger, Accent };

struct TextStyle {
    QFont font;
    QColor color;
};

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    const TextStyle &style(TextRole role) const;
};

// Every colour a theme uses, in one place.
struct ThemeColors {
    QColor primary, onPrimary, secondary, onSecondary, error, onError;
    QColor surface, onSurface, surfaceContainerHighest, outline, background, onBackground;
    QColor pageBackground;
    QColor appBarBackground, appBarForeground;
    QColor cardBackground, cardBorder;
    // The field border is the Part's colour in its nearest shade that stands out at 3 : 1
    // (deriveReadableShades).
    QColor fieldFill, fieldLabel, fieldBorder;
    QColor outlinedText, outlinedBorder;
    QColor icon, divider;
    QColor tooltipBackground, tooltipText, tooltipBorder;
    QColor messageBarBackground, messageBarText, messageBarBorder, messageBarAction;
    // The coloured bars: green for success, orange for warnings, red for failures (their hues;
    // a bar is filled with the hue's shade under white text, `QuorvTheme::fillUnderWhite`).
    QColor barSuccess, barWarning, barError;
    QColor dialogBackground, dialogBorder, dialogTitle, dialogContent;
    QColor textPrimary, textSecondary;
    QColor hover, pressed, disabledText, disabledFill;

    // Shades derived from the colours above in one place (`deriveReadableShades`), each the
    // nearest shade of its hue that reads: white text reaches 4.5 : 1 on a fill, a text colour
    // 4.5 : 1 on every surface of the theme, a mark (outline, indicator) 3 : 1.
    // The fill of raised and floating buttons and of selected items, under `onPrimary`.
    QColor primaryFill;
    // The primary colour as text: text buttons, tabs, a focused field's label, links.
    QColor primaryText;
    // The error colour as text: error lines under fields, error tones.
    QColor errorText;
    // The outline of an unchecked check box or radio button and of an empty PIN circle.
    QColor controlOutline;
    // The mark of a checked check box or radio button and of a typed PIN circle.
    QColor controlChecked;
    // The success green of the sign-in (the PIN circles after a correct PIN) as a mark.
    QColor successMark;
    // The fills of the order's state buttons ("Iniciar Diagnóstico" blue, "Marcar como Listo" and
    // "Entregar Equipo" green, "Reactivar Orden" orange) and of the coloured bars, under white text.
    // The blue is also the confirming button of a question that moves work on (`ButtonVariant::Accent`).
    QColor stateBlueFill, stateGreenFill, stateOrangeFill;
    QColor barSuccessFill, barWarningFill, barErrorFill;
    // The surfaces text and marks stand on in this theme (page, cards, dialogs, fields, the
    // highest container), for the checks above.
    QList<QColor> surfaces() const;
};

struct Theme {
    enum class Brightness { Light, Dark };
    Brightness brightness;
    ThemeColors colors;
    TextTheme textTheme;
    QPalette palette;
    QString styleSheet;

    bool isDark() const { return brightness == Brightness::Dark; }
};

// The two fixed themes (teal primary, "Inter"), as a palette plus one style sheet each, and
// the switch that puts one of them in force for the whole application. Widgets are styled
// only through these: they carry properties (`textStyle`, `variant`, ...) that the style
// sheet matches, so a theme change restyles everything at once.
class QuorvTheme {
public:
    static const Theme &lightTheme();
    static const Theme &darkTheme();
    static const Theme &forBrightness(Theme::Brightness brightness);

    // The text styles in "Inter" from a primary and a secondary text colour; the three
    // smallest styles take the secondary colour.
    static TextTheme buildTextTheme(const QColor &primary, const QColor &secondary);

    // Light or dark for a mode; the system mode follows the platform palette's lightness.
    static Theme::Brightness brightnessFor(ThemeMode mode);
    // Whether the platform's own palette (as it was before any theme was applied) is dark.
    static bool platformPrefersDark();

    // Puts a theme in force: application palette, font and style sheet.
    static void apply(const Theme &theme);
    // The theme last applied (dark before any).
    static const Theme &current();

    // The nearest shade of `color` on which white text reads at 4.5 : 1 (`color` itself when it
    // does): the fill of any button or bar that carries white text on a colour of its own.
    static QColor fillUnderWhite(const QColor &color);
    // Gives a button a fill of its own colour (a state button): the raised look in the shade of
    // `color` under white text, with its hover, pressed, focus and disabled looks. An invalid
    // colour gives the button back its variant's look.
    static void setButtonFill(QAbstractButton *button, const QColor &color);

    // Marks a label (or any widget) with one of the text styles of the style sheet.
    static void setTextStyle(QWidget *widget, TextRole role);
    static void setButtonVariant(QAbstractButton *button, ButtonVariant variant);
    // A colour tone over the text style of a label or a text button: "muted" (secondary text),
    // "error" or "primary"; an empty tone removes it.
    static void setTone(QWidget *widget, const QString &tone);
    // Re-evaluates the style sheet after a styling property of the widget changed.
    static void repolish(QWidget *widget);
    // A colour as style-sheet text "rgba(r, g, b, a)", alpha from 0 to 255.
    static QString rgba(const QColor &c);

    static QString textRoleName(TextRole role);
    static QString variantName(ButtonVariant variant);
};
