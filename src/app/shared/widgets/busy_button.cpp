#include "shared/widgets/busy_button.h"

#include "shared/widgets/focus_return.h"
#include "shared/widgets/form_refusal.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVariantAnimation>

namespace {
constexpr int kSpinnerSize = 18;
}

BusyButton::BusyButton(const QString &label, ButtonVariant variant, QWidget *parent)
    : QPushButton(label, parent), m_variant(variant)
{
    // Made once every member is set: adding a child sends this button an event, which event() reads.
    m_spin = new QVariantAnimation(this);
    setAccessibleName(label);
    QuorvTheme::setButtonVariant(this, variant);
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The kit's save and confirm buttons: a save refused at its fields takes the focus to them.
    FormRefusal::watch(this);
    // Disabled while its work runs (by the page too), it takes the focus back afterwards.
    FocusReturn::install();
}

void BusyButton::setLabel(const QString &label)
{
    setText(label);
    setAccessibleName(label);
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Disabling the button that holds the focus would pass the focus on, and a screen reader
    // would announce wherever it lands: that button stays enabled and ignores presses instead.
    setEnabled(!busy || hasFocus());
    setProperty("busy", busy);
    QuorvTheme::repolish(this);
    if (busy)
        m_spin->start();
    else
        m_spin->stop();
    update();
}

bool BusyButton::event(QEvent *event)
{
    if (m_busy) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select)
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

void BusyButton::paintEvent(QPaintEvent *event)
{
    if (!m_busy) {
        QPushButton::paintEvent(event);
        return;
    }
    // The button's frame as the style sheet draws it, without the label, then the spinner.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    const ThemeColors &c = QuorvTheme::current().colors;
    const bool onFill =
        m_variant == ButtonVariant::Filled || m_variant == ButtonVariant::Danger || m_variant == ButtonVariant::Accent;
    const QColor ink = onFill ? c.onPrimary : c.primary;
    QRectF ring(0, 0, kSpinnerSize, kSpinnerSize);
    ring.moveCenter(QRectF(rect()).center());
    if (!m_busyLabel.isEmpty()) {
        // The spinner where the icon stood, the busy text after it, both centred together.
        constexpr int kGap = 8;
        const int textWidth = painter.fontMetrics().horizontalAdvance(m_busyLabel);
        const qreal left = (width() - (kSpinnerSize + kGap + textWidth)) / 2.0;
        ring.moveLeft(left);
        painter.setPen(ink);
        painter.drawText(QRectF(left + kSpinnerSize + kGap, 0, textWidth + 2, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_busyLabel);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 2.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const int start = -m_spin->currentValue().toInt() * 16;
    painter.drawArc(ring, start, 270 * 16);
}
