#pragma once

#include <QColor>
#include <QLabel>

// A small pill with a count ("12", "3 de 12") in the theme's primary colour on a light tint of
// it. The text is its accessible name; `accessibleDescription` names what it counts.
class CountBadge : public QLabel {
    Q_OBJECT
public:
    explicit CountBadge(const QString &description, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
