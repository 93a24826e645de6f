/*
 * Paints a timed opening sequence and then sends the router on to the login path. Two timings run
 * apart: m_decision counts from construction and ends in decide(), while m_clock and m_frames
 * start at the first showEvent() and drive the repaints. paintEvent() works out each frame from
 * timelinePosition() and the widget's size, so a frozen position paints a still picture. Fonts,
 * logo and glows are made when first drawn and then kept, because a frame is due every 16 ms.
 */
#include "shell/widgets/splash_screen.h"

#include "shell/navigation/app_router.h"
#include "core/theme/app_fonts.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <algorithm>

namespace {

const QColor kAccent(0x4C, 0x73, 0xE6);
// Empty border around a glow's text, wider than the larger blur radius used (35), so the halo has
// room before the image ends.
constexpr int kGlowMargin = 48;

// The stages of the timeline pass values below 0 before they start and above 1 once they are over.
qreal clamp01(qreal v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Slow start: halfway gives 0.5 cubed, 0.125.
qreal easeIn(qreal v)
{
    static const QEasingCurve curve(QEasingCurve::InCubic);
    return curve.valueForProgress(clamp01(v));
}

// Slow end: halfway gives 0.875.
qreal easeOut(qreal v)
{
    static const QEasingCurve curve(QEasingCurve::OutCubic);
    return curve.valueForProgress(clamp01(v));
}

// A glow that fades in over 600 ms from `start`, then out over 600 ms.
qreal pulse(qreal t, qreal start)
{
    // For a start of 3300: 0.125 at 3600, the peak of 1 at 3900, 0.125 again at 4200 and 0 from
    // 4500 on.
    if (t < start || t >= start + 1200)
        return 0;
    if (t < start + 600)
        return easeIn((t - start) / 600);
    return 1 - easeOut((t - start - 600) / 600);
}

QFont wordmarkFont(bool bold)
{
    QFont f;
    f.setFamilies({bold ? QStringLiteral("EuroStyle_Bold") : QStringLiteral("EuroStyle_Light"),
                   QStringLiteral("Roboto"), QStringLiteral("Arial")});
    // Sized in pixels, as the layout in paintEvent() is, so the font does not grow with the
    // screen's DPI setting.
    f.setPixelSize(90);
    f.setWeight(bold ? QFont::Bold : QFont::Light);
    f.setLetterSpacing(QFont::AbsoluteSpacing, bold ? 22 : 5);
    return f;
}

QFont taglineFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("EuroStyle_Light"), QStringLiteral("Roboto"), QStringLiteral("Arial")});
    f.setPixelSize(26);
    f.setWeight(QFont::Light);
    // 8 % of the 26 px size.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.08);
    return f;
}

// Qt offers its blur as a graphics effect, so the image goes through a temporary scene. The scene
// owns the item and the item owns the effect; both go when the function returns. The result has
// the size of the source, so any blur past its edges is cut off.
QImage blurred(const QImage &source, qreal radius)
{
    QGraphicsScene scene;
    auto *item = new QGraphicsPixmapItem(QPixmap::fromImage(source));
    auto *blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    scene.render(&p, QRectF(out.rect()), QRectF(out.rect()));
    return out;
}

} // namespace

SplashScreen::SplashScreen(int decisionDelayMs, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splashScreen"));
    // Qt no longer clears the background before painting, so paintEvent() has to cover the whole
    // area in every frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Quorvex"));
    // Must come before the first drawing: tipos() looks the families up by name and keeps the
    // resulting metrics.
    AppFonts::registerFonts();

    // The decision is counted from the page's creation, the animation from its first showing.
    m_decision.setSingleShot(true);
    m_decision.setInterval(decisionDelayMs);
    connect(&m_decision, &QTimer::timeout, this, &SplashScreen::decide);
    m_decision.start();

    m_frames.setInterval(16);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        // The timer stops first but update() still runs, so the final state gets painted.
        if (timelinePosition() >= kTimelineEndMs)
            m_frames.stop();
        update();
    });
}

// Holds the sequence at one moment: the clock is ignored from here on and showEvent() will not
// start it. The decision timer is not touched.
void SplashScreen::setTimelinePosition(qreal ms)
{
    m_frozen = true;
    m_frozenAt = ms;
    m_frames.stop();
    update();
}

qreal SplashScreen::timelinePosition() const
{
    if (m_frozen)
        return m_frozenAt;
    // 0 until the page is first shown.
    return m_clock.isValid() ? qreal(m_clock.elapsed()) : 0;
}

void SplashScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing starts the sequence; hiding the page and showing it again does not
    // replay it.
    if (!m_clock.isValid() && !m_frozen) {
        m_clock.start();
        m_frames.start();
    }
}

void SplashScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The logo's size follows the widget's height; a null pixmap makes logo() render it again.
    m_logo = QPixmap();
}

void SplashScreen::decide()
{
    AppRouter *router = AppRouter::current();
    // Somebody navigated away meanwhile: the decision is no longer ours to make.
    if (!router || router->currentPage() != this)
        return;
    // The router's redirect of "/login" picks the page: the login, the first-run welcome page or
    // the database error page.
    router->go(QStringLiteral("/login"));
    // Emitted only when this page itself chose to leave; the early return above stays silent.
    emit left();
}

// Builds the three fonts and their metrics together on the first call. paintEvent() calls it only
// after its early return, which keeps that cost out of the first frame.
const SplashScreen::Tipos &SplashScreen::tipos()
{
    if (!m_tipos) {
        const QFont bold = wordmarkFont(true);
        const QFont light = wordmarkFont(false);
        const QFont tag = taglineFont();
        m_tipos.emplace(Tipos{bold, light, tag, QFontMetricsF(bold), QFontMetricsF(light), QFontMetricsF(tag)});
    }
    return *m_tipos;
}

QPixmap SplashScreen::logo(int height)
{
    // The pixmap's height is in device pixels: a height of 158 at a ratio of 1.5 is kept as 237.
    // The same expression sizes the pixmap below, so the two agree, and moving to a screen with
    // another ratio renders the logo again.
    if (!m_logo.isNull() && m_logo.height() == int(height * devicePixelRatioF()))
        return m_logo;
    QSvgRenderer svg(QStringLiteral(":/images/logo_isotipo.svg"));
    // A null pixmap tells paintEvent() to leave the logo out; the early exit also avoids an empty
    // painting surface.
    if (!svg.isValid() || height <= 0)
        return QPixmap();
    const QSizeF natural = svg.defaultSize();
    const qreal dpr = devicePixelRatioF();
    // The width follows from the height by the drawing's own proportions.
    const QSize size(int(natural.width() * height / natural.height() * dpr), int(height * dpr));
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    // Set after painting, so that the rendering above works in plain device pixels.
    pm.setDevicePixelRatio(dpr);
    m_logo = pm;
    return m_logo;
}

// Returns the halo of a text, blurred once and then kept, since two blurs per frame would be too
// slow. The cache looks at the key alone: one key must always come with the same text, font and
// colour, or the first image is returned for all.
QImage SplashScreen::glow(const QString &key, const QString &text, const QFont &font, const QColor &color,
                          double strong, double soft)
{
    if (m_glows.contains(key))
        return m_glows.value(key);
    const QFontMetricsF fm(font);
    const QSize size(int(fm.horizontalAdvance(text)) + 2 * kGlowMargin, int(fm.height()) + 2 * kGlowMargin);
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(color);
        // The text starts kGlowMargin in from the left and top; callers subtract the same margin
        // and the ascent to lay the glow exactly over the text.
        p.drawText(QPointF(kGlowMargin, kGlowMargin + fm.ascent()), text);
    }
    // Two shadows of the text's own colour: a tight bright one and a wide soft one.
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setOpacity(soft);
    p.drawImage(0, 0, blurred(shape, 35));
    p.setOpacity(strong);
    p.drawImage(0, 0, blurred(shape, 20));
    p.end();
    m_glows.insert(key, out);
    return out;
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    const qreal t = timelinePosition();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // Black with a faint blue light in the middle.
    const QRectF area = rect();
    p.fillRect(area, Qt::black);
    QColor centre = kAccent;
    centre.setAlphaF(0.15f);
    // The radius follows the shorter side: 480 in an area of 1000 by 600. Beyond it the gradient
    // goes on in its last colour, black.
    QRadialGradient light(area.center(), 0.8 * std::min(area.width(), area.height()));
    light.setColorAt(0, centre);
    light.setColorAt(1, Qt::black);
    p.fillRect(area, light);

    // Until the logo's fade-in reaches a level a pixel can show, the background is all there is:
    // the first frame goes out without the type or the logo (both made when first drawn).
    if (t < 2500 && easeIn(t / 2000.0) * 256 < 0.25)
        return;
    const Tipos &tp = tipos();
    const QString first = QStringLiteral("Quorv");
    const QString second = QStringLiteral("ex");
    const qreal firstWidth = tp.boldMetrics.horizontalAdvance(first);
    const qreal secondWidth = tp.lightMetrics.horizontalAdvance(second);
    const qreal wordHeight = std::max(tp.boldMetrics.height(), tp.lightMetrics.height());
    const qreal tagWidth = tp.tagMetrics.horizontalAdvance(tagline());
    // Line height of 1.5 times the 26 px tagline, 39 px.
    const qreal tagHeight = 26 * 1.5;

    const int logoHeight = int(height() * 0.22);
    const QPixmap mark = logo(logoHeight);
    const qreal column = logoHeight + 20 + wordHeight + 12 + tagHeight;
    // The column is centred and then raised by 20 px. With a height of 1000 and a word height of
    // 100, it measures 220 + 20 + 100 + 12 + 39 = 391 and starts at 284.5.
    const qreal top = (height() - column) / 2 - 20;

    // Logo: fades in over 2 s while growing from 90 % over 2.5 s.
    if (!mark.isNull()) {
        const qreal scale = 0.9 + 0.1 * easeIn(t / 2500.0);
        const QSizeF logical = QSizeF(mark.size()) / mark.devicePixelRatio();
        // Built around a fixed centre, so the logo grows evenly to all sides instead of from a
        // corner.
        const QRectF box(QPointF(width() / 2.0, top + logoHeight / 2.0) -
                             QPointF(logical.width(), logical.height()) * scale / 2,
                         logical * scale);
        p.setOpacity(easeIn(t / 2000.0));
        p.drawPixmap(box, mark, QRectF(mark.rect()));
    }

    // Wordmark: fades in and slides up from 10 % of its height below, from 2.5 s over 0.8 s.
    const qreal word = clamp01((t - 2500) / 800.0);
    // With a word height of 100 the word starts 10 px low; at 2900 ms it is half visible and 5 px
    // low.
    const qreal wordTop = top + logoHeight + 20 + (1 - word) * 0.1 * wordHeight;
    const qreal left = (width() - firstWidth - secondWidth) / 2;
    // Both halves use the bold font's ascent, so they stand on one baseline although their metrics
    // differ.
    const qreal baseline = wordTop + tp.boldMetrics.ascent();
    if (word > 0) {
        p.setOpacity(word);
        p.setFont(tp.bold);
        p.setPen(Qt::white);
        p.drawText(QPointF(left, baseline), first);
        p.setFont(tp.light);
        p.setPen(kAccent);
        p.drawText(QPointF(left + firstWidth, baseline), second);
    }
    // Starts as the wordmark settles (2500 + 800) and ends at 4500; the glow of the second half
    // starts at 3900, so one rises while the other fades.
    const qreal glowFirst = pulse(t, 3300);
    if (glowFirst > 0) {
        p.setOpacity(glowFirst);
        // Undoes the offset that glow() gave the text inside its image.
        p.drawImage(QPointF(left - kGlowMargin, baseline - tp.boldMetrics.ascent() - kGlowMargin),
                    glow(QStringLiteral("first"), first, tp.bold, Qt::white, 0.6, 0.3));
    }
    const qreal glowSecond = pulse(t, 3900);
    if (glowSecond > 0) {
        p.setOpacity(glowSecond);
        p.drawImage(QPointF(left + firstWidth - kGlowMargin, baseline - tp.lightMetrics.ascent() - kGlowMargin),
                    glow(QStringLiteral("second"), second, tp.light, kAccent, 0.6, 0.3));
    }

    // Tagline: fades in from 4.5 s over 0.6 s, then glows.
    const qreal tag = clamp01((t - 4500) / 600.0);
    // Uses the wordmark's final place, without its slide, so the tagline does not move.
    const qreal tagTop = top + logoHeight + 20 + wordHeight + 12;
    const qreal tagLeft = (width() - tagWidth) / 2;
    // Centres the font's height within the 39 px line, then goes down to the baseline.
    const qreal tagBaseline = tagTop + (tagHeight - tp.tagMetrics.height()) / 2 + tp.tagMetrics.ascent();
    if (tag > 0) {
        QColor c(Qt::white);
        c.setAlphaF(0.87f);
        p.setOpacity(tag);
        p.setFont(tp.tag);
        p.setPen(c);
        p.drawText(QPointF(tagLeft, tagBaseline), tagline());
    }
    // Begins when the tagline is fully in (4500 + 600) and is over at 6300 ms, the last change in
    // the sequence.
    const qreal glowTag = pulse(t, 5100);
    if (glowTag > 0) {
        p.setOpacity(glowTag);
        p.drawImage(QPointF(tagLeft - kGlowMargin, tagBaseline - tp.tagMetrics.ascent() - kGlowMargin),
                    glow(QStringLiteral("tag"), tagline(), tp.tag, Qt::white, 0.5, 0.25));
    }
}
