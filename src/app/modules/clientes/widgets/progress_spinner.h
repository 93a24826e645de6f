#pragma once

#include <QWidget>

class QVariantAnimation;

// A circular progress indicator in the theme's primary colour: a turning arc, animated only
// while shown. Screen readers hear "Cargando".
class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(int size = 36, QWidget *parent = nullptr);

    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_spin;
};
