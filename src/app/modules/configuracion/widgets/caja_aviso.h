#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;
class QVBoxLayout;

// A rounded box tinted with one colour (its border in the same colour, stronger), an icon at the
// left and a column of content: the settings' notes, the last-backup box and the reset warnings.
class CajaAviso : public QFrame {
    Q_OBJECT
public:
    CajaAviso(const QString &icono, const QColor &color, QWidget *parent = nullptr);

    QVBoxLayout *contenido() const { return m_col; }
    // A text line in the box (word-wrapped); `negrita` for the box's heading.
    QLabel *agregarTexto(const QString &texto, bool negrita = false);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QVBoxLayout *m_col;
};
