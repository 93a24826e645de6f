#pragma once

#include "shared/widgets/panel_frame.h"

class QLabel;

// A figure over its caption on a tint of a colour: an import's result ("Nuevos" 12, "Errores" 3),
// a dashboard's count. The number is large and bold in the nearest shade of the colour that reads
// on the tint (3 : 1, large text); the caption is small and muted, shaded for the tint too. Its
// accessible name is "caption: value".
//
//   auto *nuevos = new FigureTile(QStringLiteral("Nuevos"), QColor(0x10B981), this);
//   nuevos->setValue(QString::number(r.nuevos));
class FigureTile : public PanelFrame {
    Q_OBJECT
public:
    FigureTile(const QString &caption, const QColor &color, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    QString caption() const;
    QLabel *valueLabel() const { return m_value; }

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void restyle();

    QLabel *m_value;
    QLabel *m_caption;
};
