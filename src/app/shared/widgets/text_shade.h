#pragma once

#include <QColor>

class QFont;
class QWidget;

// A widget that paints the surface its children stand on (a card, a tinted box, a coloured bar)
// says which opaque colour that is, so that text drawn on it can take a shade that reads there.
class PaintedSurface {
public:
    virtual ~PaintedSurface() = default;
    // The colour painted behind the children in the theme in force; invalid: the surface of the
    // widget's parent.
    virtual QColor surfaceColor() const = 0;
};

// Text shades computed against the surface they are drawn on. The theme's colours read on its
// plain surfaces (page, card, dialog, field); on a tint (an alert, an information box) the same
// grey or teal may not. Labels and text buttons shown on a painted surface of the kit take the
// nearest shade of their colour that reaches 4.5 : 1 there (3 : 1 for large text); they keep
// their colour where it reads. The kit's own coloured texts (AccentLabel, Badge, FigureTile) ask
// for their shade with on(). install() puts the shading in force once; pages, dialogs and the app
// root call it.
namespace TextShade {

// The opaque colour painted behind `widget`: that of the nearest painted surface among its
// ancestors (a tint composed over what is behind the tint), else the bar, dialog or page it is on.
QColor surfaceBehind(const QWidget *widget);
// The nearest shade of `color` that reaches `minimum` on `surface` (with a hair to spare for the
// painter's rounding); `color` itself where it does.
QColor shadeFor(const QColor &color, const QColor &surface, double minimum);
// The same on the surface behind `widget`.
QColor on(const QColor &color, const QWidget *widget, double minimum);
// Large text (24 pixels, or bold of 18.7 pixels and more) needs 3 : 1 only.
bool isLarge(const QFont &font);
// The ratio text in `font` needs.
double minimumFor(const QFont &font);

void install();
// Shades the labels and text buttons inside `root` again (a surface changed its colour).
void refit(QWidget *root);

} // namespace TextShade
