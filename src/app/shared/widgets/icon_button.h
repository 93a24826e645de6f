#pragma once

#include <QColor>
#include <QToolButton>

// A tool button that shows only a Material icon; its tooltip is also its accessible name, since
// that is what the user reads. The icon takes the theme's icon colour (drawn again when the theme
// changes) unless a colour is given.
class IconButton : public QToolButton {
    Q_OBJECT
public:
    IconButton(const QString &icon, const QString &tooltip, QWidget *parent = nullptr, const QColor &color = QColor(),
               int pixelSize = 24);

    QString iconName() const { return m_icon; }
    void setIconName(const QString &icon);
    // A fixed colour (a switched-on state); an invalid colour follows the theme again.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // A dot of this colour on the button's upper right corner, saying that what the button sets
    // is in force (a filter); an invalid colour removes it.
    void setIndicator(const QColor &color);
    QColor indicator() const { return m_indicator; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void pintar();

    QString m_icon;
    QColor m_color;
    int m_pixelSize;
    QColor m_indicator;
};
