#pragma once

#include <QWidget>

class QPainter;

// The square avatar of a customer: the initial of the name (see ClienteListModel::inicial) in
// the primary colour on a light tint of it, with rounded corners. The letter is its accessible
// name. The list's delegate paints the same picture through pintar().
class AvatarLetter : public QWidget {
    Q_OBJECT
public:
    explicit AvatarLetter(int size = 48, QWidget *parent = nullptr);

    void setLetter(const QString &letter);
    QString letter() const { return m_letter; }

    // `behind`: the surface the square stands on (the card's when invalid).
    static void pintar(QPainter &painter, const QRect &rect, const QString &letter, const QColor &behind = QColor());

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_letter;
};
