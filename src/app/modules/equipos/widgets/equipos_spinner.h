#pragma once

#include <QWidget>

class QVariantAnimation;

// The progress ring the equipment pages show while they load: a turning arc in the theme's
// primary colour. It turns only while it is shown.
class EquiposSpinner : public QWidget {
    Q_OBJECT
public:
    explicit EquiposSpinner(int lado = 40, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {m_lado, m_lado}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_giro;
    int m_lado;
};
