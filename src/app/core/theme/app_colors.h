#pragma once

#include <QColor>

// Translucent colours shared by both themes and the order board: card shadows and the hover
// and pressed overlays (black on light surfaces, white on dark ones).
class AppColors {
public:
    static QColor shadowMedium() { return QColor(0, 0, 0, alpha(0.08)); }
    static QColor shadowStrong() { return QColor(0, 0, 0, alpha(0.15)); }
    static QColor hoverLight() { return QColor(0, 0, 0, alpha(0.05)); }
    static QColor hoverDark() { return QColor(255, 255, 255, alpha(0.05)); }
    static QColor pressedLight() { return QColor(0, 0, 0, alpha(0.10)); }
    static QColor pressedDark() { return QColor(255, 255, 255, alpha(0.10)); }

private:
    static int alpha(double opacity) { return int(opacity * 255.0 + 0.5); }
};
