/*
 * Builds the light and the dark theme and puts one of them on the application. For each brightness
 * makeTheme() starts from a fixed set of colours, derives the shades that reach a wanted contrast,
 * then turns the result into text styles, a palette and one style sheet filled in from a shared
 * template. apply() installs the finished theme and remembers it, and current() hands it out from
 * then on. Widgets take their look from dynamic properties (textStyle, variant, tone) that the
 * sheet's selectors match, so the setters at the end change a property and then have the widget
 * restyled.
 */
#include "shared/widgets/quorv_theme.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/text_shade.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <optional>

namespace {

// Takes 0xAARRGGBB, so a constant has to carry its FF: 0x000D9488 would give a fully transparent
// teal.
QColor rgb(QRgb value)
{
    // fromRgba keeps the alpha byte, whereas fromRgb ignores it and makes the colour opaque.
    return QColor::fromRgba(value);
}

// `opacity` runs from 0 to 1 and replaces the alpha `c` had; it does not multiply it.
QColor withAlpha(const QColor &c, double opacity)
{
    // Works on a copy, so the theme colour passed in stays opaque for its other uses.
    QColor out = c;
    out.setAlphaF(float(opacity));
    return out;
}

// A style-sheet colour: #RRGGBB when opaque, rgba() otherwise.
QString css(const QColor &c)
{
    // Only full opacity may take the short form: #RRGGBB has no place for the alpha, and a
    // translucent overlay written that way would cover what lies under it.
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    // For example, the primary colour at 0.08 comes out as "rgba(13, 148, 136, 20)".
    return QuorvTheme::rgba(c);
}

// Shared by fieldLabel, dialogContent and textSecondary of the dark theme, so the three change
// together here.
const QColor kDarkSecondaryText = QColor::fromRgba(0xFFA1A1AA);

// The primary colour laid over a surface under a hovered or focused text button.
constexpr double kPrimaryHoverOverlay = 0.08;

// The base colours only. The *Fill, *Text, controlOutline, controlChecked and successMark shades
// are left to deriveReadableShades(), which works them out from these values: changing primary or
// a surface here moves them too.
ThemeColors lightColors()
{
    ThemeColors c;
    c.primary = rgb(0xFF0D9488);
    c.onPrimary = Qt::white;
    c.secondary = rgb(0xFF10B981);
    c.onSecondary = Qt::white;
    c.error = rgb(0xFFDC2626);
    c.onError = Qt::white;
    c.surface = Qt::white;
    c.onSurface = rgb(0xFF0F172A);
    c.surfaceContainerHighest = rgb(0xFFF9FAFA);
    c.outline = rgb(0xFF6F7977);
    c.background = Qt::white;
    c.onBackground = Qt::black;
    // The page is slightly darker than the white cards on it. Text has to read on both, so both
    // are in surfaces().
    c.pageBackground = rgb(0xFFF9FAFA);
    c.appBarBackground = Qt::white;
    c.appBarForeground = rgb(0xFF0F172A);
    c.cardBackground = Qt::white;
    c.cardBorder = rgb(0xFFE2E8F0);
    c.fieldFill = Qt::white;
    c.fieldLabel = rgb(0xFF64748B);
    // Only the starting hue. Against white it gives about 1.2 : 1, and deriveReadableShades()
    // replaces it with a shade that reaches 3 : 1. cardBorder, outlinedBorder and divider start
    // from the same value and keep it.
    c.fieldBorder = rgb(0xFFE2E8F0);
    c.outlinedText = rgb(0xFF0F172A);
    c.outlinedBorder = rgb(0xFFE2E8F0);
    c.icon = rgb(0xFF64748B);
    c.divider = rgb(0xFFE2E8F0);
    c.tooltipBackground = rgb(0xFF334155);
    c.tooltipText = Qt::white;
    c.tooltipBorder = rgb(0xFF334155);
    c.messageBarBackground = rgb(0xFF2E3132);
    c.messageBarText = rgb(0xFFEFF1F0);
    c.messageBarBorder = rgb(0xFF2E3132);
    c.messageBarAction = rgb(0xFF5EEAD4);
    c.barSuccess = rgb(0xFF10B981);
    c.barWarning = rgb(0xFFEA580C);
    c.barError = rgb(0xFFDC2626);
    c.dialogBackground = Qt::white;
    c.dialogBorder = rgb(0xFFE2E8F0);
    c.dialogTitle = rgb(0xFF0F172A);
    c.dialogContent = rgb(0xFF64748B);
    c.textPrimary = rgb(0xFF0F172A);
    c.textSecondary = rgb(0xFF64748B);
    c.hover = AppColors::hoverLight();
    c.pressed = AppColors::pressedLight();
    // Translucent, so what is seen depends on the surface beneath. 0.38 becomes an alpha of 97 out
    // of 255 and the 0.12 of the fill becomes 30, which css() writes as rgba(15, 23, 42, 30).
    c.disabledText = withAlpha(rgb(0xFF0F172A), 0.38);
    c.disabledFill = withAlpha(rgb(0xFF0F172A), 0.12);
    return c;
}

// Sets the same fields as lightColors(); a field added to one needs a value in the other. Primary,
// error and the message bar hues are the same in both themes, so it is the surfaces that make the
// derived shades differ.
ThemeColors darkColors()
{
    ThemeColors c;
    c.primary = rgb(0xFF0D9488);
    c.onPrimary = Qt::white;
    c.secondary = rgb(0xFF10B981);
    // Black here, white in the light theme, although the secondary colour itself is the same.
    c.onSecondary = Qt::black;
    c.error = rgb(0xFFDC2626);
    c.onError = Qt::white;
    c.surface = rgb(0xFF1E1E1E);
    c.onSurface = rgb(0xFFF2F2F2);
    // The lightest of the dark surfaces, so it is the hardest one for light text to read on and
    // tends to decide the derived text shades.
    c.surfaceContainerHighest = rgb(0xFF2D2D2D);
    c.outline = rgb(0xFF2A2A2A);
    c.background = rgb(0xFF121212);
    c.onBackground = Qt::white;
    c.pageBackground = rgb(0xFF0F0F0F);
    c.appBarBackground = rgb(0xFF0F0F0F);
    c.appBarForeground = rgb(0xFFF2F2F2);
    c.cardBackground = rgb(0xFF1E1E1E);
    c.cardBorder = rgb(0xFF2A2A2A);
    c.fieldFill = rgb(0xFF1E1E1E);
    // Secondary text in the dark theme is a lighter grey than its icons: 0xFF71717A reads at
    // only 3.5 : 1 on the dark surfaces; this one reaches 4.5 : 1 on every dark surface.
    c.fieldLabel = kDarkSecondaryText;
    // Replaced like the light one: 0xFF2A2A2A on a 0xFF1E1E1E field is only about 1.2 : 1.
    c.fieldBorder = rgb(0xFF2A2A2A);
    c.outlinedText = rgb(0xFFF2F2F2);
    c.outlinedBorder = rgb(0xFF2A2A2A);
    c.icon = rgb(0xFF71717A);
    c.divider = rgb(0xFF2A2A2A);
    c.tooltipBackground = rgb(0xFF2D2D2D);
    c.tooltipText = rgb(0xFFF2F2F2);
    c.tooltipBorder = rgb(0xFF2A2A2A);
    c.messageBarBackground = rgb(0xFF1E1E1E);
    c.messageBarText = rgb(0xFFF2F2F2);
    c.messageBarBorder = rgb(0xFF2A2A2A);
    c.messageBarAction = rgb(0xFF2DD4BF);
    c.barSuccess = rgb(0xFF10B981);
    c.barWarning = rgb(0xFFEA580C);
    c.barError = rgb(0xFFDC2626);
    c.dialogBackground = rgb(0xFF1E1E1E);
    c.dialogBorder = rgb(0xFF2A2A2A);
    c.dialogTitle = rgb(0xFFF2F2F2);
    c.dialogContent = kDarkSecondaryText;
    c.textPrimary = rgb(0xFFF2F2F2);
    c.textSecondary = kDarkSecondaryText;
    c.hover = AppColors::hoverDark();
    c.pressed = AppColors::pressedDark();
    c.disabledText = withAlpha(rgb(0xFFF2F2F2), 0.38);
    c.disabledFill = withAlpha(rgb(0xFFF2F2F2), 0.12);
    return c;
}

// The hues the Parts fix for the order's state buttons.
const QColor kStateBlue = QColor::fromRgb(0x4C73E6);
// Starting hues, not what gets painted: fill() moves each to a shade that carries white text. The
// green also gives successMark, a separate shade that has to stand out from the surfaces instead.
const QColor kStateGreen = QColor::fromRgb(0x0BDA57);
const QColor kStateOrange = QColor::fromRgb(0xFA5F38);

// Where a fixed colour does not read, its nearest shade of the same hue that does, in one place:
// white text 4.5 : 1 on fills, text 4.5 : 1 and marks 3 : 1 on every surface of the theme.
void deriveReadableShades(ThemeColors &c)
{
    // Taken once, before anything is derived, so the surfaces and base hues must already be set.
    // The shades written below are not surfaces and do not feed back into this list.
    const QList<QColor> surfaces = c.surfaces();
    // Contrast is the same in both directions, so asking for a shade of the hue that reads on
    // white also gives a fill on which white reads. onPrimary is white in both themes.
    const auto fill = [&c](const QColor &hue) { return ColorContrast::nearestShade(hue, {c.onPrimary}); };
    // White on the primary 0xFF0D9488 is about 3.7 : 1, short of the 4.5 that text needs, so the
    // fill comes out darker than the primary colour itself.
    c.primaryFill = fill(c.primary);
    // Also under the tint a focused text button or a hovered tab lays over its surface.
    QList<QColor> underOverlays = surfaces;
    // Walks `surfaces` while appending to the other list, so the loop does not run over what it
    // adds. Six surfaces with two tinted versions of each give 18 backgrounds in all.
    for (const QColor &surface : surfaces)
        underOverlays << ColorContrast::over(withAlpha(c.primary, kPrimaryHoverOverlay), surface)
                      << ColorContrast::over(c.hover, surface);
    // One shade for all 18 backgrounds, so a text button or a tab keeps its text colour when
    // hovered or focused instead of needing a second one.
    c.primaryText = ColorContrast::nearestShade(c.primary, underOverlays);
    // Checked on the bare surfaces only, not on the hover tints that primaryText also allows for.
    c.errorText = ColorContrast::nearestShade(c.error, surfaces);
    // Outlines and marks are asked for 3 : 1 through kLargeText; the calls that leave the last
    // argument out are the ones for text.
    c.controlOutline = ColorContrast::nearestShade(c.textSecondary, surfaces, ColorContrast::kLargeText);
    // A field's fill is its surface's: its idle border alone tells where it is, so it stands out
    // at 3 : 1 like any control's outline.
    c.fieldBorder = ColorContrast::nearestShade(c.fieldBorder, surfaces, ColorContrast::kLargeText);
    // Also colours a ticked box as a fill, under a white check mark, and the border of a hovered
    // indicator.
    c.controlChecked = ColorContrast::nearestShade(c.primary, surfaces, ColorContrast::kLargeText);
    c.successMark = ColorContrast::nearestShade(kStateGreen, surfaces, ColorContrast::kLargeText);
    c.stateBlueFill = fill(kStateBlue);
    c.stateGreenFill = fill(kStateGreen);
    c.stateOrangeFill = fill(kStateOrange);
    // The message bar keeps its plain barSuccess, barWarning and barError hues beside these; the
    // style sheet paints the bars with the fills because their text is white.
    c.barSuccessFill = fill(c.barSuccess);
    c.barWarningFill = fill(c.barWarning);
    c.barErrorFill = fill(c.barError);
}

// Covers what is painted from the palette rather than by a style sheet rule. It reads primaryFill
// and primaryText, so it needs the colours after deriveReadableShades().
QPalette makePalette(const ThemeColors &c, bool dark)
{
    QPalette p;
    // All three groups are set one by one, because a colour set for one group leaves the others as
    // they were.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Being disabled changes the three text roles and the highlight; backgrounds stay the
        // same, so a greyed widget does not stand out as a patch.
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, c.pageBackground);
        p.setColor(group, QPalette::WindowText, disabled ? c.disabledText : c.textPrimary);
        p.setColor(group, QPalette::Base, c.surface);
        p.setColor(group, QPalette::AlternateBase, c.surfaceContainerHighest);
        p.setColor(group, QPalette::ToolTipBase, c.tooltipBackground);
        p.setColor(group, QPalette::ToolTipText, c.tooltipText);
        p.setColor(group, QPalette::PlaceholderText, c.fieldLabel);
        p.setColor(group, QPalette::Text, disabled ? c.disabledText : c.textPrimary);
        p.setColor(group, QPalette::Button, c.surface);
        p.setColor(group, QPalette::ButtonText, disabled ? c.disabledText : c.textPrimary);
        p.setColor(group, QPalette::BrightText, Qt::white);
        // Paired with HighlightedText below: white selected text needs the darker fill, not the
        // plain primary colour.
        p.setColor(group, QPalette::Highlight, disabled ? c.disabledFill : c.primaryFill);
        p.setColor(group, QPalette::HighlightedText, c.onPrimary);
        p.setColor(group, QPalette::Link, c.primaryText);
        p.setColor(group, QPalette::LinkVisited, c.primaryText);
        // The edge and bevel roles run from lightest to darkest in both themes, Light down to
        // Shadow (0x3A, 0x2D, 0x2A, 0x11, black in the dark one). Styles draw raised and sunken
        // edges on that order, so keep it when changing a value.
        p.setColor(group, QPalette::Light, dark ? rgb(0xFF3A3A3A) : Qt::white);
        p.setColor(group, QPalette::Midlight, dark ? rgb(0xFF2D2D2D) : rgb(0xFFF1F5F9));
        p.setColor(group, QPalette::Mid, dark ? rgb(0xFF2A2A2A) : rgb(0xFFCBD5E1));
        p.setColor(group, QPalette::Dark, dark ? rgb(0xFF111111) : rgb(0xFF94A3B8));
        p.setColor(group, QPalette::Shadow, dark ? Qt::black : rgb(0xFF64748B));
    }
    return p;
}

// Writes one QLabel rule per text role, matched by the property setTextStyle() sets. In the light
// theme HeadlineSmall gives QLabel[textStyle="headlineSmall"] { font-size: 24px; font-weight: 600;
// color: #0f172a; }. Family and letter spacing are not part of the rule.
QString textRules(const TextTheme &t)
{
    QString out;
    // Counts through the enum by number, so its values must follow one another without gaps, with
    // DisplayLarge first and LabelSmall last. A role declared outside that range would get no
    // rule.
    for (int i = int(TextRole::DisplayLarge); i <= int(TextRole::LabelSmall); ++i) {
        const auto role = TextRole(i);
        // A reference into `t`, used only within this turn of the loop.
        const TextStyle &s = t.style(role);
        out += QStringLiteral("QLabel[textStyle=\"%1\"] { font-size: %2px; font-weight: %3; color: %4; }\n")
                   .arg(QuorvTheme::textRoleName(role))
                   .arg(s.font.pixelSize())
                   .arg(s.font.weight())
                   .arg(css(s.color));
    }
    return out;
}

// One style sheet for both themes; {{name}} stands for a colour of the theme.
const char *const kStyleSheet = R"QSS(
QToolTip { color: {{tooltipText}}; background-color: {{tooltipBackground}};
  border: 1px solid {{tooltipBorder}}; border-radius: 6px; padding: 4px 8px; font-size: 12px; }

QDialog { background-color: {{dialogBackground}}; }
QLabel[dialogPart="title"] { font-size: 20px; font-weight: 600; color: {{dialogTitle}}; }
QLabel[dialogPart="content"] { font-size: 14px; color: {{dialogContent}}; }

QWidget[themeRole="page"] { background-color: {{pageBackground}}; }
QWidget[themeRole="topBar"] { background-color: {{appBarBackground}}; }
QLabel[themeRole="topBarTitle"] { font-size: 20px; font-weight: 600; color: {{appBarForeground}}; }
QLabel[themeRole="icon"] { color: {{icon}}; }
QFrame[frameShape="4"], QFrame[frameShape="5"] { border: none; background-color: {{divider}};
  min-height: 1px; max-height: 1px; }
QFrame[frameShape="5"] { min-height: 0px; max-height: 16777215px; min-width: 1px; max-width: 1px; }

SectionCard { background-color: {{cardBackground}}; border: 1px solid {{cardBorder}}; border-radius: 12px; }
SectionCard QLabel[cardPart="title"] { font-size: 16px; font-weight: 600; color: {{textPrimary}}; }
SectionCard QLabel[cardPart="title"][tone="primary"] { color: {{primaryText}}; }

QPushButton { font-size: 14px; font-weight: 600; border-radius: 8px; padding: 13px 23px; outline: none;
  color: {{outlinedText}}; background-color: transparent; border: 1px solid {{outlinedBorder}}; }
QPushButton:hover { background-color: {{hover}}; }
QPushButton:pressed { background-color: {{pressed}}; }
QPushButton:focus { border: 2px solid {{primary}}; padding: 12px 22px; }
QPushButton:disabled { color: {{disabledText}}; border-color: {{disabledFill}}; }
QPushButton[variant="filled"] { color: {{onPrimary}}; background-color: {{primaryFill}};
  border: 2px solid {{primaryFill}}; padding: 12px 22px; }
QPushButton[variant="filled"]:hover { background-color: {{primaryHover}}; border-color: {{primaryHover}}; }
QPushButton[variant="filled"]:pressed { background-color: {{primaryPressed}}; border-color: {{primaryPressed}}; }
QPushButton[variant="filled"]:focus { border-color: {{focusRing}}; }
QPushButton[variant="danger"] { color: {{onError}}; background-color: {{errorFill}};
  border: 2px solid {{errorFill}}; padding: 12px 22px; }
QPushButton[variant="danger"]:hover { background-color: {{errorHover}}; border-color: {{errorHover}}; }
QPushButton[variant="danger"]:pressed { background-color: {{errorPressed}}; border-color: {{errorPressed}}; }
QPushButton[variant="danger"]:focus { border-color: {{focusRing}}; }
QPushButton[variant="accent"] { color: {{onAccent}}; background-color: {{accent}};
  border: 2px solid {{accent}}; padding: 12px 22px; }
QPushButton[variant="accent"]:hover { background-color: {{accentHover}}; border-color: {{accentHover}}; }
QPushButton[variant="accent"]:pressed { background-color: {{accentPressed}}; border-color: {{accentPressed}}; }
QPushButton[variant="accent"]:focus { border-color: {{focusRing}}; }
QPushButton[variant="filled"]:disabled, QPushButton[variant="danger"]:disabled,
QPushButton[variant="accent"]:disabled {
  color: {{disabledText}}; background-color: {{disabledFill}}; border-color: transparent; }
QPushButton[variant="filled"][busy="true"]:disabled { background-color: {{primaryFill}}; border-color: {{primaryFill}}; }
QPushButton[variant="danger"][busy="true"]:disabled { background-color: {{errorFill}}; border-color: {{errorFill}}; }
QPushButton[variant="text"] { color: {{primaryText}}; background-color: transparent;
  border: 2px solid transparent; padding: 10px 14px; }
QPushButton[variant="text"]:hover { background-color: {{primaryHoverOverlay}}; }
QPushButton[variant="text"]:pressed { background-color: {{primaryPressedOverlay}}; }
QPushButton[variant="text"]:focus { background-color: {{primaryHoverOverlay}}; }
QPushButton[variant="text"]:disabled { color: {{disabledText}}; }

QToolButton { outline: none; border: none; border-radius: 8px; padding: 4px; background-color: transparent; color: {{icon}}; }
QToolButton:hover { background-color: {{hover}}; }
QToolButton:pressed { background-color: {{pressed}}; }
QToolButton[toolButtonStyle="2"], QToolButton[toolButtonStyle="ToolButtonTextBesideIcon"] { color: {{textSecondary}}; }

QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QAbstractSpinBox {
  background-color: {{fieldFill}}; border: 1px solid {{fieldBorder}};
  border-radius: 8px; padding: 13px 15px; font-size: 14px;
  selection-background-color: {{primaryFill}}; selection-color: {{onPrimary}}; }
QPlainTextEdit, QTextEdit { padding: 9px 11px; }
QLineEdit:focus, QComboBox:focus, QAbstractSpinBox:focus { border: 2px solid {{primary}}; padding: 12px 14px; }
QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid {{primary}}; padding: 8px 10px; }
QLineEdit[error="true"], QPlainTextEdit[error="true"], QComboBox[error="true"] { border-color: {{error}}; }
QLineEdit[error="true"]:focus, QPlainTextEdit[error="true"]:focus, QComboBox[error="true"]:focus {
  border: 2px solid {{error}}; }
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QComboBox:disabled, QAbstractSpinBox:disabled {
  color: {{disabledText}}; }
QLineEdit[leadingIcon="true"], QComboBox[leadingIcon="true"] { padding-left: 44px; }
QLineEdit[leadingIcon="true"]:focus, QComboBox[leadingIcon="true"]:focus { padding-left: 43px; }
QPlainTextEdit[leadingIcon="true"] { padding-left: 40px; }
QPlainTextEdit[leadingIcon="true"]:focus { padding-left: 39px; }
QComboBox { padding-right: 36px; }
QLineEdit[density="compact"], QComboBox[density="compact"] { padding-top: 7px; padding-bottom: 7px; }
QLineEdit[density="compact"]:focus, QComboBox[density="compact"]:focus { padding-top: 6px; padding-bottom: 6px; }
QComboBox:focus { padding-right: 35px; }
QComboBox::drop-down { subcontrol-origin: border; subcontrol-position: center right; width: 36px; border: none; }
QComboBox::down-arrow { image: url(:/theme/arrow_down_{{brightness}}.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView { background-color: {{surface}}; color: {{textPrimary}}; border: 1px solid {{fieldBorder}};
  selection-background-color: {{primaryHoverOverlay}}; selection-color: {{textPrimary}}; outline: none; }
QAbstractSpinBox { padding-right: 32px; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { subcontrol-origin: border; width: 28px; border: none; }
QAbstractSpinBox::up-button { subcontrol-position: top right; margin: 4px 4px 0 0; }
QAbstractSpinBox::down-button { subcontrol-position: bottom right; margin: 0 4px 4px 0; }
QAbstractSpinBox::up-arrow { image: url(:/theme/arrow_up_{{brightness}}.svg); width: 10px; height: 10px; }
QAbstractSpinBox::down-arrow { image: url(:/theme/arrow_down_{{brightness}}.svg); width: 10px; height: 10px; }

QLabel[fieldPart="label"] { color: {{fieldLabel}}; font-size: 14px; background-color: transparent; }
QLabel[fieldPart="label"][floating="true"] { font-size: 12px; font-weight: 600; }
QLabel[fieldPart="label"][fieldState="focused"] { color: {{primaryText}}; }
QLabel[fieldPart="label"][fieldState="error"] { color: {{errorText}}; }
QLabel[fieldPart="helper"] { color: {{fieldLabel}}; font-size: 12px; }
QLabel[fieldPart="error"] { color: {{errorText}}; font-size: 12px; }

QCheckBox, QRadioButton { spacing: 10px; }
QCheckBox::indicator, QRadioButton::indicator { width: 14px; height: 14px; border: 2px solid {{controlOutline}};
  background-color: transparent; }
QCheckBox::indicator { border-radius: 4px; }
QRadioButton::indicator { border-radius: 9px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: {{controlChecked}}; }
QCheckBox::indicator:checked { background-color: {{controlChecked}}; border-color: {{controlChecked}};
  image: url(:/theme/check_white.svg); }
QRadioButton::indicator:checked { border-color: {{controlChecked}}; background-color: qradialgradient(
  cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 {{controlChecked}}, stop: 0.55 {{controlChecked}},
  stop: 0.6 transparent, stop: 1 transparent); }
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: {{disabledText}}; }
QCheckBox::indicator:checked:disabled { background-color: {{disabledText}}; }
QRadioButton::indicator:checked:disabled { background-color: qradialgradient(
  cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 {{disabledText}}, stop: 0.55 {{disabledText}},
  stop: 0.6 transparent, stop: 1 transparent); }

MessageBarItem { background-color: {{messageBarBackground}}; border: 1px solid {{messageBarBorder}}; border-radius: 8px; }
MessageBarItem QLabel { color: {{messageBarText}}; font-size: 14px; background-color: transparent; border: none; }
MessageBarItem QPushButton { color: {{messageBarAction}}; background-color: transparent; border: 2px solid transparent;
  padding: 6px 10px; font-size: 14px; font-weight: 600; }
MessageBarItem QPushButton:hover { background-color: rgba(255, 255, 255, 20); }
MessageBarItem QPushButton:focus { border-color: rgba(255, 255, 255, 90); }
MessageBarItem QToolButton { color: {{messageBarText}}; }
MessageBarItem QToolButton:hover { background-color: rgba(255, 255, 255, 20); }
MessageBarItem[kind="success"] { background-color: {{barSuccessFill}}; border-color: {{barSuccessFill}}; }
MessageBarItem[kind="warning"] { background-color: {{barWarningFill}}; border-color: {{barWarningFill}}; }
MessageBarItem[kind="error"] { background-color: {{barErrorFill}}; border-color: {{barErrorFill}}; }
MessageBarItem[kind="success"] QLabel, MessageBarItem[kind="warning"] QLabel, MessageBarItem[kind="error"] QLabel,
MessageBarItem[kind="custom"] QLabel, MessageBarItem[kind="success"] QPushButton,
MessageBarItem[kind="warning"] QPushButton, MessageBarItem[kind="error"] QPushButton,
MessageBarItem[kind="custom"] QPushButton { color: #FFFFFF; }

QScrollBar:vertical { background: transparent; width: 12px; margin: 0px; border: none; }
QScrollBar:horizontal { background: transparent; height: 12px; margin: 0px; border: none; }
QScrollBar::handle:vertical { background-color: {{scrollHandle}}; min-height: 32px; border-radius: 4px; margin: 2px 2px; }
QScrollBar::handle:horizontal { background-color: {{scrollHandle}}; min-width: 32px; border-radius: 4px; margin: 2px 2px; }
QScrollBar::handle:hover, QScrollBar::handle:pressed { background-color: {{scrollHandleHover}}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QScrollBar::up-arrow, QScrollBar::down-arrow, QScrollBar::left-arrow, QScrollBar::right-arrow { width: 0px; height: 0px; background: none; }

QTabBar::tab { padding: 10px 16px; font-weight: 600; color: {{textSecondary}}; background: transparent;
  border: none; border-bottom: 2px solid transparent; }
QTabBar::tab:selected { color: {{primaryText}}; border-bottom: 2px solid {{primaryText}}; }
QTabBar::tab:hover { background-color: {{hover}}; }
QTabWidget::pane { border: none; }

DatePicker QWidget#qt_calendar_navigationbar { background-color: {{dialogBackground}}; }
DatePicker QToolButton { color: {{textPrimary}}; font-size: 15px; font-weight: 600; padding: 6px 8px; }
DatePicker QToolButton:focus { border: 2px solid {{primary}}; padding: 4px 6px; }
DatePicker QToolButton::menu-indicator { image: none; width: 0px; }
DatePicker QSpinBox { padding: 4px 32px 4px 8px; font-size: 15px; border-radius: 6px; }
DatePicker QSpinBox:focus { padding: 3px 31px 3px 7px; }
DatePicker QAbstractItemView { background-color: {{dialogBackground}}; color: {{textPrimary}}; border: none;
  selection-background-color: {{primaryFill}}; selection-color: {{onPrimary}}; outline: none; font-size: 14px; }
DatePicker QAbstractItemView:disabled { color: {{disabledText}}; }

QMenu { background-color: {{surface}}; color: {{textPrimary}}; border: 1px solid {{cardBorder}}; padding: 4px; }
QMenu::item { padding: 8px 24px; border-radius: 4px; }
QMenu::item:selected { background-color: {{hover}}; }
QMenu::separator { height: 1px; background: {{divider}}; margin: 4px 8px; }
)QSS";

// Fills the template with the theme's colours, then appends the text roles and the tones. It must
// run on colours that deriveReadableShades() has completed, since most buttons, fields and marks
// use the derived shades.
QString buildStyleSheet(const ThemeColors &c, const TextTheme &t, bool dark)
{
    // Hover and press darken the fills, so that the white text keeps its contrast.
    const QColor errorFill = QuorvTheme::fillUnderWhite(c.error);
    // darker(110) divides the brightness by 1.1 and darker(122) by 1.22, leaving about 91 % on
    // hover and 82 % on press. The three filled variants share these steps, and setButtonFill()
    // repeats them for buttons with a colour of their own.
    const QColor primaryHover = c.primaryFill.darker(110);
    const QColor primaryPressed = c.primaryFill.darker(122);
    // Starts from errorFill, not from c.error: that shade is worked out in this function and is
    // not kept in ThemeColors.
    const QColor errorHover = errorFill.darker(110);
    const QColor errorPressed = errorFill.darker(122);
    // The accent variant is the blue of the order states, already made dark enough for white text.
    const QColor accentHover = c.stateBlueFill.darker(110);
    const QColor accentPressed = c.stateBlueFill.darker(122);
    // Each {{name}} in the template needs an entry here under exactly that name. `brightness` is
    // the one that is not a colour: it completes resource names such as
    // :/theme/arrow_down_dark.svg, so both files have to exist for each arrow.
    const QHash<QString, QString> values = {
        {QStringLiteral("brightness"), dark ? QStringLiteral("dark") : QStringLiteral("light")},
        {QStringLiteral("primary"), css(c.primary)},
        {QStringLiteral("onPrimary"), css(c.onPrimary)},
        {QStringLiteral("primaryHover"), css(primaryHover)},
        {QStringLiteral("primaryFill"), css(c.primaryFill)},
        {QStringLiteral("primaryText"), css(c.primaryText)},
        {QStringLiteral("errorFill"), css(errorFill)},
        {QStringLiteral("errorText"), css(c.errorText)},
        {QStringLiteral("controlOutline"), css(c.controlOutline)},
        {QStringLiteral("controlChecked"), css(c.controlChecked)},
        {QStringLiteral("barSuccessFill"), css(c.barSuccessFill)},
        {QStringLiteral("barWarningFill"), css(c.barWarningFill)},
        {QStringLiteral("barErrorFill"), css(c.barErrorFill)},
        {QStringLiteral("primaryPressed"), css(primaryPressed)},
        {QStringLiteral("primaryHoverOverlay"), css(withAlpha(c.primary, kPrimaryHoverOverlay))},
        {QStringLiteral("primaryPressedOverlay"), css(withAlpha(c.primary, 0.16))},
        {QStringLiteral("focusRing"), css(dark ? rgb(0xFF5EEAD4) : rgb(0xFF134E4A))},
        {QStringLiteral("error"), css(c.error)},
        // The handle must read against every surface a list sits on (page, card, dialog).
        {QStringLiteral("scrollHandle"), css(withAlpha(c.textSecondary, dark ? 0.55 : 0.45))},
        {QStringLiteral("scrollHandleHover"), css(withAlpha(c.textSecondary, dark ? 0.8 : 0.7))},
        {QStringLiteral("onError"), css(c.onError)},
        {QStringLiteral("errorHover"), css(errorHover)},
        {QStringLiteral("errorPressed"), css(errorPressed)},
        {QStringLiteral("accent"), css(c.stateBlueFill)},
        {QStringLiteral("onAccent"), css(c.onPrimary)},
        {QStringLiteral("accentHover"), css(accentHover)},
        {QStringLiteral("accentPressed"), css(accentPressed)},
        {QStringLiteral("surface"), css(c.surface)},
        {QStringLiteral("pageBackground"), css(c.pageBackground)},
        {QStringLiteral("appBarBackground"), css(c.appBarBackground)},
        {QStringLiteral("appBarForeground"), css(c.appBarForeground)},
        {QStringLiteral("cardBackground"), css(c.cardBackground)},
        {QStringLiteral("cardBorder"), css(c.cardBorder)},
        {QStringLiteral("fieldFill"), css(c.fieldFill)},
        {QStringLiteral("fieldLabel"), css(c.fieldLabel)},
        {QStringLiteral("fieldBorder"), css(c.fieldBorder)},
        {QStringLiteral("outlinedText"), css(c.outlinedText)},
        {QStringLiteral("outlinedBorder"), css(c.outlinedBorder)},
        {QStringLiteral("icon"), css(c.icon)},
        {QStringLiteral("divider"), css(c.divider)},
        {QStringLiteral("tooltipBackground"), css(c.tooltipBackground)},
        {QStringLiteral("tooltipText"), css(c.tooltipText)},
        {QStringLiteral("tooltipBorder"), css(c.tooltipBorder)},
        {QStringLiteral("messageBarBackground"), css(c.messageBarBackground)},
        {QStringLiteral("messageBarText"), css(c.messageBarText)},
        {QStringLiteral("messageBarBorder"), css(c.messageBarBorder)},
        {QStringLiteral("messageBarAction"), css(c.messageBarAction)},
        {QStringLiteral("barSuccess"), css(c.barSuccess)},
        {QStringLiteral("barWarning"), css(c.barWarning)},
        {QStringLiteral("barError"), css(c.barError)},
        {QStringLiteral("dialogBackground"), css(c.dialogBackground)},
        {QStringLiteral("dialogTitle"), css(c.dialogTitle)},
        {QStringLiteral("dialogContent"), css(c.dialogContent)},
        {QStringLiteral("textPrimary"), css(c.textPrimary)},
        {QStringLiteral("textSecondary"), css(c.textSecondary)},
        {QStringLiteral("hover"), css(c.hover)},
        {QStringLiteral("pressed"), css(c.pressed)},
        {QStringLiteral("disabledText"), css(c.disabledText)},
        {QStringLiteral("disabledFill"), css(c.disabledFill)},
    };
    // In the template a focus border that grows from 1 to 2 pixels goes with one pixel less
    // padding (1 + 13 = 2 + 12 = 14), so a control keeps its size when it gains focus. Change the
    // two together.
    QString sheet = QString::fromUtf8(kStyleSheet);
    // A hash has no fixed order, and none is needed: the braces are part of what is searched for,
    // so {{primary}} does not match inside {{primaryFill}}, and the inserted values hold no braces
    // that a later turn could replace.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sheet.replace(QStringLiteral("{{") + it.key() + QStringLiteral("}}"), it.value());
    // Catches a name in the template that has no entry above, such as a misspelt one. Q_ASSERT
    // does nothing in a release build, so run a debug build after editing the template.
    Q_ASSERT(!sheet.contains(QStringLiteral("{{")));
    if (dark) {
        // Dark dialogs carry a thin border of their own.
        sheet += QStringLiteral("QDialog { border: 1px solid %1; }\n").arg(css(c.dialogBorder));
    }
    // Colour tones for labels and text buttons, after the text styles so that the tone wins.
    const QString tones = QStringLiteral("QLabel[tone=\"muted\"] { color: %1; }\n"
                                         "QLabel[tone=\"error\"] { color: %2; }\n"
                                         "QLabel[tone=\"primary\"] { color: %3; }\n"
                                         "QPushButton[variant=\"text\"][tone=\"muted\"] { color: %1; }\n"
                                         "QPushButton[variant=\"text\"][tone=\"error\"] { color: %2; }\n")
                              .arg(css(c.textSecondary), css(c.errorText), css(c.primaryText));
    // A text style rule and a tone rule for a label are equally specific, so the later one wins
    // where both set a property. A label with bodyMedium and the tone "muted" keeps 14px and
    // weight 400 from the first and takes its colour from the second.
    return sheet + textRules(t) + tones;
}

// The order of the steps matters: the base colours, then the shades derived from them, then the
// text theme, palette and style sheet that read both. A step moved ahead of deriveReadableShades()
// would work with shades not yet set.
Theme makeTheme(Theme::Brightness brightness)
{
    const bool dark = brightness == Theme::Brightness::Dark;
    Theme t;
    t.brightness = brightness;
    t.colors = dark ? darkColors() : lightColors();
    deriveReadableShades(t.colors);
    // Comes before the style sheet, which turns these styles into its QLabel rules.
    t.textTheme = QuorvTheme::buildTextTheme(t.colors.textPrimary, t.colors.textSecondary);
    t.palette = makePalette(t.colors, dark);
    t.styleSheet = buildStyleSheet(t.colors, t.textTheme, dark);
    return t;
}

// Sizes are in pixels because textRules() reads pixelSize() back, and that is -1 for a font set in
// points. Weights are on the 1 to 1000 scale of QFont::Weight, where 400 is normal and 700 bold.
TextStyle textStyle(int pixelSize, int weight, double letterSpacing, const QColor &color)
{
    QFont f(AppFonts::interFamily());
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    // AbsoluteSpacing adds pixels between letters; the percentage type would read 0.5 as half a
    // percent of the normal spacing.
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return {f, color};
}

// The theme last applied, not owned. Null until apply() first succeeds, which is also how apply()
// knows that the style and font are still to be set.
const Theme *g_current = nullptr;
// Empty until the platform's palette has been read; after that it keeps that first answer for the
// rest of the run.
std::optional<bool> g_platformDark;

// Has to run before this application sets a palette, because afterwards it would read the colours
// of our own theme.
void capturePlatformPalette()
{
    // Without this, the second apply() would measure the theme already in place, and the System
    // mode would stick to whichever was shown.
    if (g_platformDark)
        return;
    const QPalette platform = QGuiApplication::palette();
    // Judges by the window background, whose lightness runs from 0 to 255: #F0F0F0 gives 240 and
    // counts as light, #1E1E1E gives 30 and counts as dark.
    g_platformDark = platform.color(QPalette::Window).lightness() < 128;
}

} // namespace

// The backgrounds that derived shades are checked against. A new surface that carries text or
// controls belongs here, or nothing makes them readable on it. Repeated colours do no harm: the
// light theme has two distinct ones among the six, the dark theme three. appBarBackground is not
// listed, but in each theme it equals one that is.
QList<QColor> ThemeColors::surfaces() const
{
    return {pageBackground, surface, cardBackground, dialogBackground, fieldFill, surfaceContainerHighest};
}

// Returns a reference into this TextTheme, so it is valid only as long as the object is.
const TextStyle &TextTheme::style(TextRole role) const
{
    // There is no default case, so a compiler that checks switches over enums can warn when a new
    // role is missing here.
    switch (role) {
    case TextRole::DisplayLarge:
        return displayLarge;
    case TextRole::DisplayMedium:
        return displayMedium;
    case TextRole::DisplaySmall:
        return displaySmall;
    case TextRole::HeadlineLarge:
        return headlineLarge;
    case TextRole::HeadlineMedium:
        return headlineMedium;
    case TextRole::HeadlineSmall:
        return headlineSmall;
    case TextRole::TitleLarge:
        return titleLarge;
    case TextRole::TitleMedium:
        return titleMedium;
    case TextRole::TitleSmall:
        return titleSmall;
    case TextRole::BodyLarge:
        return bodyLarge;
    case TextRole::BodyMedium:
        return bodyMedium;
    case TextRole::BodySmall:
        return bodySmall;
    case TextRole::LabelLarge:
        return labelLarge;
    case TextRole::LabelMedium:
        return labelMedium;
    case TextRole::LabelSmall:
        return labelSmall;
    }
    // Reached only by a number cast to TextRole that matches no role; it then reads as body text,
    // the same fallback as in textRoleName().
    return bodyMedium;
}

// The small supporting styles, bodySmall, labelMedium and labelSmall, take the secondary colour
// and the rest the primary one. The sizes and weights reach labels through textRules(); the letter
// spacing is only in the fonts returned here.
TextTheme QuorvTheme::buildTextTheme(const QColor &primary, const QColor &secondary)
{
    TextTheme t;
    t.displayLarge = textStyle(57, 700, -0.25, primary);
    t.displayMedium = textStyle(45, 700, 0, primary);
    t.displaySmall = textStyle(36, 600, 0, primary);
    t.headlineLarge = textStyle(32, 600, 0, primary);
    t.headlineMedium = textStyle(28, 600, 0, primary);
    t.headlineSmall = textStyle(24, 600, 0, primary);
    t.titleLarge = textStyle(22, 600, 0, primary);
    t.titleMedium = textStyle(16, 600, 0.15, primary);
    t.titleSmall = textStyle(14, 600, 0.1, primary);
    t.bodyLarge = textStyle(16, 400, 0.5, primary);
    t.bodyMedium = textStyle(14, 400, 0.25, primary);
    t.bodySmall = textStyle(12, 400, 0.4, secondary);
    t.labelLarge = textStyle(14, 600, 0.1, primary);
    t.labelMedium = textStyle(12, 600, 0.5, secondary);
    t.labelSmall = textStyle(11, 600, 0.5, secondary);
    return t;
}

// Built on the first call and kept until the program ends, so callers may hold the reference and
// apply() may store its address. The initialisation of a local static is thread-safe.
const Theme &QuorvTheme::lightTheme()
{
    static const Theme theme = makeTheme(Theme::Brightness::Light);
    return theme;
}

// Separate from the light theme, so a run that never asks for one of them does not pay for its
// contrast search and style sheet.
const Theme &QuorvTheme::darkTheme()
{
    static const Theme theme = makeTheme(Theme::Brightness::Dark);
    return theme;
}

// Together with brightnessFor() this leads from the user's choice to a theme: mode, then
// brightness, then one of the two shared objects, ready for apply().
const Theme &QuorvTheme::forBrightness(Theme::Brightness brightness)
{
    return brightness == Theme::Brightness::Dark ? darkTheme() : lightTheme();
}

// Answers from the first reading, so a change of the system's theme while the program runs is not
// noticed. If apply() has not run yet, the palette is read now.
bool QuorvTheme::platformPrefersDark()
{
    capturePlatformPalette();
    // The optional always has a value here, because the call above fills it when it is empty.
    return *g_platformDark;
}

Theme::Brightness QuorvTheme::brightnessFor(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Light:
        return Theme::Brightness::Light;
    case ThemeMode::Dark:
        return Theme::Brightness::Dark;
    // System leaves the switch to ask the platform below; Light and Dark return without reading
    // its palette.
    case ThemeMode::System:
        break;
    }
    return platformPrefersDark() ? Theme::Brightness::Dark : Theme::Brightness::Light;
}

// Can be called again to switch themes. It keeps the address of `theme`, which therefore has to
// outlive its use: pass lightTheme(), darkTheme() or forBrightness(), not a temporary.
void QuorvTheme::apply(const Theme &theme)
{
    // Read the platform's own palette before ours replaces it.
    capturePlatformPalette();
    // Comes before the application font is set below, which asks for the Inter family by name.
    AppFonts::registerFonts();
    // Null when there is no application object or when it is not a QApplication. The function then
    // leaves with g_current unchanged, so a later call still does the first-time setup.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // Only on the first successful call. The style goes in before the palette because setting a
    // style can reset the palette to the style's own. If Fusion cannot be created, the style in
    // use stays.
    if (!g_current) {
        // Fusion follows the palette on every platform.
        if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
        // The same 14 pixels as bodyMedium, for text that no style sheet rule sizes.
        QFont font(AppFonts::interFamily());
        font.setPixelSize(14);
        QApplication::setFont(font);
    }
    // Stored before the palette and the sheet are set, since both make widgets react at once, and
    // one that calls current() while doing so must get the new theme.
    g_current = &theme;
    QApplication::setPalette(theme.palette);
    // The costly step: Qt restyles the widgets that already exist. A sheet a button got from
    // setButtonFill() is its own and is not rewritten by this.
    app->setStyleSheet(theme.styleSheet);
}

// Before the first apply() this is the dark theme, whatever the platform prefers. A reference kept
// across a switch still points at the earlier theme, so call this again after apply().
const Theme &QuorvTheme::current()
{
    return g_current ? *g_current : darkTheme();
}

// Returns the nearest shade on which white text reads. The "danger" variant and setButtonFill()
// use it for colours that have no ready-made fill in ThemeColors.
QColor QuorvTheme::fillUnderWhite(const QColor &color)
{
    return ColorContrast::nearestShade(color, {QColor(Qt::white)});
}

// Gives one button a fill of its own through a style sheet on the widget, which wins over the
// application's whatever the selectors. The colours are worked out at the moment of the call from
// current() and from what lies behind the button, so call it again after a theme switch or when
// the button moves to another surface.
void QuorvTheme::setButtonFill(QAbstractButton *button, const QColor &color)
{
    // An invalid colour, such as QColor(), takes the button's own sheet away, and the
    // application's rules for its variant apply again.
    if (!color.isValid()) {
        button->setStyleSheet(QString());
        return;
    }
    const QColor fill = fillUnderWhite(color);
    // The same pair as focusRing in buildStyleSheet(), light on the dark theme and dark on the
    // light one; keep the two places alike.
    const QColor focus = current().isDark() ? rgb(0xFF5EEAD4) : rgb(0xFF134E4A);
    // Greyed, a state button still says the state in words ("Finalizado"): its grey text in the
    // nearest shade that reads on the grey fill over what the button stands on.
    const QColor under = ColorContrast::over(current().colors.disabledFill, TextShade::surfaceBehind(button));
    // Both colours are translucent, so they are flattened before the contrast is judged. On a dark
    // card (grey 30) the fill at 12 % gives about grey 55, and the text at 38 % over that about
    // grey 126. That is roughly 2.9 : 1, too faint to read, so a clearer shade is taken.
    const QColor greyed = ColorContrast::readableOn(ColorContrast::over(current().colors.disabledText, under), under);
    // The states are equally specific, so their order decides: a pressed button is also hovered,
    // and pressed comes later. Size and weight of the font and the rounding still come from the
    // application's sheet. The first arg() call fills %1 to %4, and the second takes the lowest
    // numbers left, %5 and %6, so the arguments must keep this order.
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: #FFFFFF; background-color: %1; border: 2px solid %1; padding: 12px 22px; }"
                       "QPushButton:hover { background-color: %2; border-color: %2; }"
                       "QPushButton:pressed { background-color: %3; border-color: %3; }"
                       "QPushButton:focus { border-color: %4; }"
                       "QPushButton:disabled { color: %5; background-color: %6; border-color: transparent; }")
            .arg(css(fill), css(fill.darker(110)), css(fill.darker(122)), css(focus),
                 css(greyed), css(current().colors.disabledFill)));
}

// Takes effect through the rules of textRules(), which match QLabel; on another kind of widget the
// property is set but none of them applies.
void QuorvTheme::setTextStyle(QWidget *widget, TextRole role)
{
    widget->setProperty("textStyle", textRoleName(role));
    repolish(widget);
}

// "outlined" has no rule of its own in the sheet: such a button gets the plain QPushButton rules,
// and so does one for which this was never called.
void QuorvTheme::setButtonVariant(QAbstractButton *button, ButtonVariant variant)
{
    button->setProperty("variant", variantName(variant));
    // Qt does not evaluate a selector such as [variant="filled"] again when a property changes, so
    // without this a button already shown would keep its old look.
    repolish(button);
}

// The sheet knows "muted", "error" and "primary" for labels, and "muted" and "error" for text
// buttons. Another name matches no rule and leaves the colour as it was.
void QuorvTheme::setTone(QWidget *widget, const QString &tone)
{
    // Setting an invalid QVariant removes a dynamic property, so an empty tone brings back the
    // colour of the widget's text style or variant.
    widget->setProperty("tone", tone.isEmpty() ? QVariant() : QVariant(tone));
    repolish(widget);
}

// Needed after each change of a property that the sheet's selectors look at. Only `widget` itself
// is handed to the style, not its children.
void QuorvTheme::repolish(QWidget *widget)
{
    // Makes the style forget the rules it had matched to the widget; polish() alone could go on
    // using them.
    widget->style()->unpolish(widget);
    // A widget not yet polished takes its new properties when it first is (when shown or measured):
    // dropping what the style may have worked out for it beforehand is enough.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    // Matches the rules again with the new properties; update() then schedules a repaint, so
    // several changes in a row still lead to one painting.
    widget->style()->polish(widget);
    widget->update();
}

// Writes the alpha as a whole number from 0 to 255, like the other channels, so half opacity is
// 127 or 128 and not 0.5.
QString QuorvTheme::rgba(const QColor &c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The one source of these names: textRules() puts them in the selectors and setTextStyle() in the
// property, so the two cannot drift apart.
QString QuorvTheme::textRoleName(TextRole role)
{
    switch (role) {
    case TextRole::DisplayLarge:
        return QStringLiteral("displayLarge");
    case TextRole::DisplayMedium:
        return QStringLiteral("displayMedium");
    case TextRole::DisplaySmall:
        return QStringLiteral("displaySmall");
    case TextRole::HeadlineLarge:
        return QStringLiteral("headlineLarge");
    case TextRole::HeadlineMedium:
        return QStringLiteral("headlineMedium");
    case TextRole::HeadlineSmall:
        return QStringLiteral("headlineSmall");
    case TextRole::TitleLarge:
        return QStringLiteral("titleLarge");
    case TextRole::TitleMedium:
        return QStringLiteral("titleMedium");
    case TextRole::TitleSmall:
        return QStringLiteral("titleSmall");
    case TextRole::BodyLarge:
        return QStringLiteral("bodyLarge");
    case TextRole::BodyMedium:
        return QStringLiteral("bodyMedium");
    case TextRole::BodySmall:
        return QStringLiteral("bodySmall");
    case TextRole::LabelLarge:
        return QStringLiteral("labelLarge");
    case TextRole::LabelMedium:
        return QStringLiteral("labelMedium");
    case TextRole::LabelSmall:
        return QStringLiteral("labelSmall");
    }
    return QStringLiteral("bodyMedium");
}

// These strings are also written out in the [variant="..."] selectors of kStyleSheet and of the
// tone rules. Renaming one here without changing it there leaves its buttons with the plain
// outlined look.
QString QuorvTheme::variantName(ButtonVariant variant)
{
    switch (variant) {
    case ButtonVariant::Filled:
        return QStringLiteral("filled");
    case ButtonVariant::Outlined:
        return QStringLiteral("outlined");
    case ButtonVariant::Text:
        return QStringLiteral("text");
    case ButtonVariant::Danger:
        return QStringLiteral("danger");
    case ButtonVariant::Accent:
        return QStringLiteral("accent");
    }
    // For a number that is no ButtonVariant: the button then looks like one that has no variant.
    return QStringLiteral("outlined");
}
