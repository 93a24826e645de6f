#pragma once

#include "shared/widgets/panel_frame.h"

#include <QColor>
#include <QString>

class QLabel;
class QVBoxLayout;

// A box tinted with one colour (the kit's tinted PanelFrame), an icon at the left and a column of
// content: the settings' notes, the last-backup box and the reset warnings. Its texts take the
// shade of their colour that reads on the tint.
class CajaAviso : public PanelFrame {
    Q_OBJECT
public:
    CajaAviso(const QString &icono, const QColor &color, QWidget *parent = nullptr);

    QVBoxLayout *contenido() const { return m_col; }
    // A text line in the box (word-wrapped); `negrita` for the box's heading.
    QLabel *agregarTexto(const QString &texto, bool negrita = false);

private:
    QVBoxLayout *m_col;
};
