#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

// Measures the contrast of every text a window shows against the pixels actually painted behind
// it. The window is drawn twice: once into an image, as the screen shows it, and once onto a
// device that paints nothing and notes every text run drawn (its text, font, pen colour and place,
// and the widget that drew it, labels and painted rows alike). Each run's background is read from
// the image: the commonest colour of a one-pixel ring around the run's box. A run whose glyphs do
// not show in the image (covered by a floating button, clipped away) is left out.
namespace TextContrastProbe {

struct Sample {
    QString text;
    QRect box;            // in the window's pixels
    QColor textColor;    // the pen, composed over the background when translucent
    QColor background;    // read from the picture
    double ratio = 0;
    bool large = false;   // 24 px and more, or bold of 18.7 px and more: 3 : 1 suffices
    QString widget;       // class and object name of the widget that drew it
};

// Every run of text `window` shows that can be measured. Runs drawn by disabled controls, icon
// glyphs and runs without a letter or digit are left out.
QList<Sample> measure(QWidget *window);

// The ratio the run needs: 4.5 : 1, or 3 : 1 for large text.
double needed(const Sample &s);

// "“Texto” #aabbcc on #ddeeff 3.11 : 1 (needs 4.5) — QLabel/nombre".
QString describe(const Sample &s);

} // namespace TextContrastProbe
