#pragma once

#include <QWidget>

class QVariantAnimation;

// An indeterminate circular progress indicator in the primary colour; it spins while shown.
class CircularProgress : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgress(int diameter = 36, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QVariantAnimation *m_spin;
};
