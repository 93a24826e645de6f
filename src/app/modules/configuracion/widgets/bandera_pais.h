#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The flag of a country by its two-letter code, from the bundled flags (":/flags/pe.svg", ...),
// drawn to a size with rounded corners. A code without a flag gives a grey tile with the code.
class BanderaPais {
public:
    BanderaPais() = delete;

    static constexpr QSize kTamano{28, 20};
    static constexpr int kRadio = 4;

    static QString ruta(const QString &codigo);
    static bool existe(const QString &codigo);
    static QPixmap pixmap(const QString &codigo, QSize tamano = kTamano, qreal devicePixelRatio = 1.0);
};
