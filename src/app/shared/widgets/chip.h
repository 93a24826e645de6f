#pragma once

#include <QAbstractButton>
#include <QColor>

// A pill with an optional icon and a short text, in two uses:
// - a choice chip (setCheckable(true)): one of a few exclusive options, tinted in its colour while
//   selected (the intake's priorities; put them in a QButtonGroup);
// - an input chip (setRemovable(true)): a filter in force, with a cross that removes it
//   (removeRequested; a click elsewhere on the chip is an ordinary click).
// The text is its accessible name. Keyboard: Tab reaches it, Space or Enter selects it, Delete
// removes it. A chip that only shows something (a fixed state's name and colour, a "Ref" mark)
// is setDisplayOnly(true): no focus, no click, read as text rather than as a button.
//
//   auto *chip = new Chip(QStringLiteral("Urgente"), QStringLiteral("arrow_upward"), this);
//   chip->setCheckable(true);
//   chip->setColor(QColor(0xF59E0B));
class Chip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    explicit Chip(const QString &text = QString(), const QString &icon = QString(), QWidget *parent = nullptr);

    void setText(const QString &text);
    void setIconName(const QString &icon);
    QString iconName() const { return m_icon; }
    // An invalid colour follows the theme's primary colour.
    void setColor(const QColor &color);
    QColor color() const;
    void setRemovable(bool removable);
    void setDisplayOnly(bool displayOnly);
    bool isDisplayOnly() const { return m_displayOnly; }
    // Where the cross is drawn (empty when the chip is not removable).
    QRect removeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void removeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    // Tinted: selected choice chips and input chips.
    bool tinted() const { return isChecked() || m_removable; }

    QString m_icon;
    QColor m_color;
    bool m_removable = false;
    bool m_displayOnly = false;
};
