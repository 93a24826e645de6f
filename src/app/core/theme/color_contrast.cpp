/*
 * Computes contrast ratios and derives colours that reach a wanted one. Translucent colours are
 * first flattened to what is painted, then luminance and ratio are taken from the result. The two
 * searches differ: readableOn() moves in one direction chosen from the background, nearestShade()
 * tries both against several colours.
 */
#include "core/theme/color_contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve for one channel in 0..1, since luminance is a weighted sum of linear
// light.
double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QColor ColorContrast::over(const QColor &color, const QColor &background)
{
    // The opacity as an 8-bit painter lays it down.
    const double a = std::lround(color.alphaF() * 255.0) / 255.0;
    if (a >= 1.0)
        return color;
    // Black at opacity 0.5 over white: the opacity rounds to 128/255, so each channel becomes 127.
    const auto mix = [a](double f, double b) { return int(std::lround((f * a + b * (1.0 - a)) * 255.0)); };
    return QColor(mix(color.redF(), background.redF()), mix(color.greenF(), background.greenF()),
                  mix(color.blueF(), background.blueF()));
}

QColor ColorContrast::tint(QColor color, const QColor &background, double alpha)
{
    color.setAlphaF(float(alpha));
    return over(color, background);
}

double ColorContrast::luminance(const QColor &color)
{
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double ColorContrast::ratio(const QColor &foreground, const QColor &background)
{
    const QColor bg = over(background, Qt::white);
    const double a = luminance(over(foreground, bg));
    const double b = luminance(bg);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ColorContrast::readableOn(const QColor &color, const QColor &background, double minimum)
{
    QColor c = over(color, over(background, Qt::white));
    // Black and white contrast equally near luminance 0.18 (about 4.6 : 1 each); above it black
    // reaches further, below it white does.
    const bool towardsBlack = luminance(over(background, Qt::white)) > 0.18;
    for (int step = 0; step < 40 && ratio(c, background) < minimum; ++step)
        c = towardsBlack ? c.darker(106) : c.lighter(106);
    // The steps scale the colour's value, so pure black cannot get lighter that way; the extreme
    // is then the best available, even if `minimum` is higher still.
    if (ratio(c, background) < minimum)
        c = towardsBlack ? QColor(Qt::black) : QColor(Qt::white);
    return c;
}

namespace {

QColor withLightness(const QColor &color, double lightness)
{
    const QColor hsl = color.toHsl();
    // Greys have no hue and report a negative one; at zero saturation 0 serves as well.
    const float hue = hsl.hslHueF() < 0 ? 0.0f : hsl.hslHueF();
    // In 8-bit channels, as painted and as written in a style sheet.
    const QColor c = QColor::fromHslF(hue, hsl.hslSaturationF(), float(std::clamp(lightness, 0.0, 1.0)));
    return QColor(c.red(), c.green(), c.blue());
}

bool passes(const QColor &color, const QList<QColor> &others, double minimum)
{
    // An empty list passes, so nearestShade() then returns its base colour.
    return std::all_of(others.cbegin(), others.cend(),
                       [&](const QColor &o) { return ColorContrast::ratio(color, o) >= minimum; });
}

} // namespace

QColor ColorContrast::nearestShade(const QColor &color, const QList<QColor> &others, double minimum)
{
    const QColor over8 = color.alpha() == 255 ? color : over(color, Qt::white);
    const QColor base(over8.red(), over8.green(), over8.blue());
    if (passes(base, others, minimum))
        return base;
    const double start = base.toHsl().lightnessF();
    constexpr double kStep = 0.002;
    for (int i = 1; i <= int(1.0 / kStep); ++i) {
        // Widens outwards from the starting lightness, darker first: from 0.5 it tries 0.498,
        // 0.502, 0.496. The first pass is therefore the closest, and a tie goes to the darker
        // shade.
        for (const double l : {start - i * kStep, start + i * kStep}) {
            if (l < 0.0 || l > 1.0)
                continue;
            const QColor candidate = withLightness(base, l);
            if (passes(candidate, others, minimum))
                return candidate;
        }
    }
    // No lightness satisfies every colour, as with 7 : 1 against both black and white. The base
    // comes back although it misses the minimum.
    return base;
}
