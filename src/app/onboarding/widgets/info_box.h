#pragma once

#include "shared/widgets/theme_icon.h"

#include <QFrame>
#include <QList>

class QLabel;
class QVBoxLayout;

// A box of explanations on the first-run pages (surface colour, a thin border, rounded corners):
// a heading with an icon, a text and points, each with a small icon or a dot.
class InfoBox : public QFrame {
    Q_OBJECT
public:
    explicit InfoBox(QWidget *parent = nullptr);

    // The border: the outline colour at 20 % by default.
    void setBorder(ThemeColor color, double opacity);
    // With `fill` false the box keeps the page's background.
    void setFilled(bool fill);

    // `icon` empty: the heading alone.
    QLabel *addHeading(const QString &icon, ThemeColor iconColor, const QString &text);
    QLabel *addText(const QString &text);
    // `icon` empty: a small dot in the primary colour.
    QLabel *addPoint(const QString &icon, const QString &text);

    QVBoxLayout *contentLayout() const { return m_col; }
    // Every text shown, in order (tests).
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_col;
    QList<QLabel *> m_labels;
    ThemeColor m_borderColor = ThemeColor::Outline;
    double m_borderOpacity = 0.2;
    bool m_fill = true;
};
