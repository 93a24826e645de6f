#include "shared/widgets/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

QPointer<WheelGuard> g_guard;

bool isGuarded(const QWidget *w)
{
    if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
        return true;
    // Scroll bars are sliders too, and must keep scrolling under the wheel.
    return qobject_cast<const QAbstractSlider *>(w) && !qobject_cast<const QScrollBar *>(w);
}

// The control a wheel over `w` would change: `w` or the control it is part of (a spin box's line).
QWidget *guardedControl(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (isGuarded(p))
            return p;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

bool hasKeyboardFocus(const QWidget *control)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// The scroll area the control sits in: its viewport is where the page scrolls.
QWidget *scrollingViewport(QWidget *control)
{
    for (QWidget *p = control->parentWidget(); p; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p); area && area->viewport()->isAncestorOf(control))
            return area->viewport();
        if (p->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

WheelGuard::WheelGuard(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("wheelGuard"));
}

void WheelGuard::install()
{
    if (g_guard || !QCoreApplication::instance())
        return;
    g_guard = new WheelGuard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_guard);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        // A wheel must not give them the focus either (a drop-down's default).
        auto *w = static_cast<QWidget *>(watched);
        if (isGuarded(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            w->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    QWidget *control = guardedControl(static_cast<QWidget *>(watched));
    if (!control || hasKeyboardFocus(control))
        return false;
    // Hand the turn to the page around the control; the control itself never sees it.
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (QWidget *viewport = scrollingViewport(control)) {
        const QPointF local = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent forwarded(local, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                              wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                              Qt::MouseEventNotSynthesized, wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &forwarded);
    }
    event->accept();
    return true;
}
