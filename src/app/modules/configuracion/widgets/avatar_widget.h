#pragma once

#include "shared/models/tecnico.h"

#include <QWidget>

// A user's avatar: their photo when the file reads, otherwise the initials or the preset's icon
// in white on a diagonal gradient of their colour, in a bordered circle. Draws anew from the
// record it is given; keeps no other state.
class AvatarWidget : public QWidget {
    Q_OBJECT
public:
    explicit AvatarWidget(const Tecnico &tecnico, int diametro = 80, QWidget *parent = nullptr);

    void setTecnico(const Tecnico &tecnico);
    const Tecnico &tecnico() const { return m_tecnico; }
    // Paints the avatar into `rect` (the circle's box).
    static void pintar(QPainter &painter, const QRectF &rect, const Tecnico &tecnico, qreal dpr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Tecnico m_tecnico;
    int m_diametro;
};
