#pragma once

#include <QColor>
#include <QLabel>

// A Material icon shown as a label: in a fixed colour, or in the theme's icon colour, drawn again
// when the theme changes. Decorative: it takes no focus and hides from screen readers' tab order.
class IconLabel : public QLabel {
    Q_OBJECT
public:
    // An invalid colour follows the theme's icon colour.
    IconLabel(const QString &icon, int pixelSize, const QColor &color = QColor(), QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }
    void setIconName(const QString &icon);
    void setColor(const QColor &color);

protected:
    void changeEvent(QEvent *event) override;

private:
    void pintar();

    QString m_icon;
    int m_size;
    QColor m_color;
};
