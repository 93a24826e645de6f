#pragma once

#include <QAbstractButton>
#include <QColor>

// A square of one colour with rounded corners, in two uses:
// - a colour choice (setCheckable(true), in an exclusive QButtonGroup): the chosen one has a
//   white 3-pixel border, a soft glow of its own colour and a white check mark; the others a
//   thin dark border;
// - a plain sample beside a record (a state's colour on its card): not checkable, faint border,
//   takes no input.
// Its accessible name is the colour's name given by the page (there is no visible label).
// setRound(true) draws it as a circle (an avatar's colours).
//
//   auto *s = new ColorSwatch(QColor(0x2196F3), QStringLiteral("Azul"), 48, this);
//   s->setCheckable(true);
class ColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    ColorSwatch(const QColor &color, const QString &name, int side, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setRound(bool round)
    {
        m_round = round;
        update();
    }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    int m_side;
    bool m_round = false;
};
