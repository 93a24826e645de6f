#pragma once

#include "core/records/tecnico.h"

#include <QAbstractButton>
#include <QImage>

// A user's avatar: their photo when the file reads, otherwise the initials or the preset's icon
// in white on a diagonal gradient of their colour, in a bordered circle. Draws anew from the
// record it is given; keeps only that record's photo, decoded once rather than on every paint.
// A button only while editable: otherwise it takes neither the focus nor a click.
class AvatarWidget : public QAbstractButton {
    Q_OBJECT
public:
    explicit AvatarWidget(const Tecnico &tecnico, int diametro = 80, QWidget *parent = nullptr);

    void setTecnico(const Tecnico &tecnico);
    // A tappable avatar (the profile's own): a small badge with an edit icon at its lower right,
    // the pointing hand, Tab focus, and clicked() on a click, Space, Enter or a screen reader's
    // press; its accessible name is then what it does, "Personalizar Avatar".
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    const Tecnico &tecnico() const { return m_tecnico; }
    // Paints the avatar into `rect` (the circle's box); `foto` is the record's photo as read by
    // leerFoto (null when it has none or it does not read).
    static void pintar(QPainter &painter, const QRectF &rect, const Tecnico &tecnico, const QImage &foto, qreal dpr);
    // What the avatar of `tecnico` shows: "Foto" (a readable photo), the initials, or the
    // preset's name.
    static QString contenido(const Tecnico &tecnico);
    // A preset's icon, white, `lado` pixels square, centred in `rect`.
    static void pintarIcono(QPainter &painter, const QRectF &rect, const QString &icono, int lado, qreal dpr);
    // The photo at `ruta` read at about `lado` pixels (bounded: a huge file is refused); null
    // when it cannot be read.
    static QImage leerFoto(const QString &ruta, int lado);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The record's photo read at `lado` device pixels, read again only when the size changes.
    const QImage &_foto(int lado);

    Tecnico m_tecnico;
    int m_diametro;
    bool m_editable = false;
    QImage m_foto;
    int m_fotoLado = 0;
};
