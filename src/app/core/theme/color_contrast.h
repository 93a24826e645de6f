#pragma once

#include <QColor>
#include <QList>

// Contrast of text against its background as the accessibility guidelines measure it: relative
// luminance of the two colours and the ratio (L1 + 0.05) / (L2 + 0.05), from 1 to 21. Ordinary
// text needs 4.5 : 1, bold text of 14 points and more 3 : 1.
namespace ColorContrast {

constexpr double kNormalText = 4.5;
constexpr double kLargeText = 3.0;

// A translucent colour as it shows over an opaque background.
QColor over(const QColor &color, const QColor &background);
// `color` at `alpha` over an opaque background, as one opaque colour (a tinted box).
QColor tint(QColor color, const QColor &background, double alpha);
double luminance(const QColor &color);
// A translucent foreground is composed over the background first.
double ratio(const QColor &foreground, const QColor &background);
// `color` itself when it reaches `minimum` against `background`; otherwise the nearest shade of it
// (darker on light backgrounds, lighter on dark ones) that does. For state colours shown as text.
QColor readableOn(const QColor &color, const QColor &background, double minimum = kNormalText);
// The shade of `color` nearest to it (same hue and saturation, only the lightness moved, in small
// steps) that reaches `minimum` against every one of `others`: lighter or darker, whichever passes
// closer. For a fill under a given text colour (white on a coloured button or bar) and for a
// colour shown as text or a mark on all the surfaces of a theme. `color` itself when it passes.
QColor nearestShade(const QColor &color, const QList<QColor> &others, double minimum = kNormalText);

} // namespace ColorContrast
