#include "core/theme/color_contrast.h"

#include <cmath>

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QColor ColorContrast::over(const QColor &color, const QColor &background)
{
    const double a = color.alphaF();
    if (a >= 1.0)
        return color;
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
    const bool towardsBlack = luminance(over(background, Qt::white)) > 0.18;
    for (int step = 0; step < 40 && ratio(c, background) < minimum; ++step)
        c = towardsBlack ? c.darker(106) : c.lighter(106);
    if (ratio(c, background) < minimum)
        c = towardsBlack ? QColor(Qt::black) : QColor(Qt::white);
    return c;
}
