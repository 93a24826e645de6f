#pragma once

#include <QColor>
#include <QLabel>

// A label in a colour that carries meaning (an alert's title in its level's colour, "Todo en
// orden" in green, "ATRASADA" in orange), in the nearest shade of that colour that reads at 4.5 : 1
// (3 : 1 when large) on the surface it is drawn on, a tinted box included; shaded again when it is
// shown, when the theme changes and when its colour changes. Its text stays its accessible name.
//
//   auto *titulo = new AccentLabel(QStringLiteral("Órdenes atrasadas"), QColor(0xEF4444), item);
//   QuorvTheme::setTextStyle(titulo, TextRole::TitleSmall);
class AccentLabel : public QLabel {
    Q_OBJECT
public:
    AccentLabel(const QString &text, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyColor();

    QColor m_color;
    QColor m_shown;
};
