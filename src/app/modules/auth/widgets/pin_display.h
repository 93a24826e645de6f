#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QVariantAnimation;

// The row of PIN circles: `maximum` circles (six on the login page), the first `count` filled;
// red while the error flag is set, green while the success flag is set, otherwise the primary
// colour (each in the theme's shade that reads as a mark). Colour changes fade over a short animation. Screen readers hear how many digits are
// typed, never which.
class PinDisplay : public QWidget {
    Q_OBJECT
public:
    explicit PinDisplay(QWidget *parent = nullptr);

    static constexpr int kCircle = 16;
    static constexpr int kGap = 8; // on either side of every circle

    void setState(int count, int maximum, bool error, bool success);
    int count() const { return m_count; }
    int maximum() const { return m_maximum; }
    bool isError() const { return m_error; }
    bool isSuccess() const { return m_success; }

    // Border a circle takes in the current state (after the animation).
    QColor borderColor(int index) const;
    // What screen readers are told: "3 de 6 dígitos ingresados" (and the error or success).
    QString accessibleState() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Colors {
        QColor border;
        QColor fill;
    };
    Colors target(int index) const;
    Colors shown(int index) const;

    int m_count = 0;
    int m_maximum = 6;
    bool m_error = false;
    bool m_success = false;
    QList<Colors> m_from;
    QVariantAnimation *m_fade;
};
