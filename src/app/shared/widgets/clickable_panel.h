#pragma once

#include "shared/widgets/panel_frame.h"

#include <QAbstractButton>

// A PanelFrame that is a button: the whole box (with whatever its layout holds) reacts to a click,
// Space and Enter, takes the focus with Tab and reads as a button to screen readers; its
// accessible name is what the box says. Hover and focus highlight its border.
class ClickablePanel : public QAbstractButton, public PaintedSurface {
    Q_OBJECT
public:
    ClickablePanel(PanelFrame::Look look, const QColor &color, const QString &accessibleName,
                   QWidget *parent = nullptr);

    void setRadius(int radius) { m_radius = radius; }
    PanelFrame::Look look() const { return m_look; }
    QColor color() const { return m_color; }
    QColor surfaceColor() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    PanelFrame::Look m_look;
    QColor m_color;
    int m_radius = 12;
    bool m_hover = false;
};
