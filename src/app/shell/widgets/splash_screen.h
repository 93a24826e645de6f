#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <optional>

// The page of "/": a six-second animated title on black (logo, the "Quorvex" wordmark, the
// tagline, each with a short glow), then it opens "/login", whose redirect decides where the
// program starts (the PIN login, the first-run welcome page or the database error page). Every
// time "/" is shown a new splash starts from the beginning.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDecisionDelayMs = 6000;
    // Where the animation ends (the last glow fades out after the decision).
    static constexpr int kTimelineEndMs = 6300;

    // The decision runs `decisionDelayMs` after creation (tests use a short delay).
    explicit SplashScreen(int decisionDelayMs = kDecisionDelayMs, QWidget *parent = nullptr);

    // Freezes the animation at `ms` from its start (screenshots).
    void setTimelinePosition(qreal ms);
    qreal timelinePosition() const;

    static QString tagline() { return QStringLiteral("Donde el codigo se adapta a ti"); }

Q_SIGNALS:
    // The start decision has navigated away; the update check is due two seconds later.
    void left();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void decide();
    QPixmap logo(int height);
    QImage glow(const QString &key, const QString &text, const QFont &font, const QColor &color, double strong,
                double soft);

    QTimer m_decision;
    QTimer m_frames;
    QElapsedTimer m_clock;
    bool m_frozen = false;
    qreal m_frozenAt = 0;
    QPixmap m_logo;
    QHash<QString, QImage> m_glows;
    // The wordmark's and tagline's type, built once rather than on every frame, and only when a
    // frame first needs it: the first frames show the background alone.
    struct Tipos {
        QFont bold;
        QFont light;
        QFont tag;
        QFontMetricsF boldMetrics;
        QFontMetricsF lightMetrics;
        QFontMetricsF tagMetrics;
    };
    const Tipos &tipos();
    std::optional<Tipos> m_tipos;
};
