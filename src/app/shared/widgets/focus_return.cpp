#include "shared/widgets/focus_return.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

const char *const kOpener = "focusReturnOpener";
const char *const kWatched = "focusReturnWatched";

// Controls waiting to take the focus back. One gives up as soon as the user presses a key or a
// mouse button in its window: the focus is the user's again from then on (Qt's own moves of it, the
// window taking it back when a dialog closes, do not count).
QList<QPointer<QWidget>> g_kept;
bool g_checkQueued = false;
// The opener of a dialog that has just finished, until it has the focus back, and the last one
// given it back (for a dialog that opens while no window holds the focus yet).
QPointer<QWidget> g_returning;
QPointer<QWidget> g_returned;

bool usable(const QWidget *w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void keep(QWidget *control)
{
    if (!g_kept.contains(control))
        g_kept.append(control);
}

void checkKept()
{
    g_checkQueued = false;
    for (qsizetype i = g_kept.size() - 1; i >= 0; --i) {
        const QPointer<QWidget> c = g_kept.at(i);
        if (!c) {
            g_kept.removeAt(i);
            continue;
        }
        if (!usable(c))
            continue;
        g_kept.removeAt(i);
        c->setFocus(Qt::OtherFocusReason);
    }
}

// The user acts in `window`: its controls no longer wait.
void userActs(QWidget *window)
{
    for (qsizetype i = g_kept.size() - 1; i >= 0; --i)
        if (!g_kept.at(i) || g_kept.at(i)->window() == window)
            g_kept.removeAt(i);
}

void queueCheck()
{
    if (g_checkQueued)
        return;
    g_checkQueued = true;
    QTimer::singleShot(0, qApp, checkKept);
}

// The first entry a keyboard can reach.
QAction *firstEntry(QMenu *menu)
{
    for (QAction *a : menu->actions())
        if (a->isVisible() && a->isEnabled() && !a->isSeparator())
            return a;
    return nullptr;
}

class Watcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
            if (watched->isWidgetType())
                focusOut(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::Show:
            if (auto *menu = qobject_cast<QMenu *>(watched)) {
                if (!menu->activeAction())
                    if (QAction *first = firstEntry(menu))
                        menu->setActiveAction(first);
                break;
            }
            [[fallthrough]];
        case QEvent::EnabledChange:
            if (!g_kept.isEmpty())
                queueCheck();
            break;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
            if (!g_kept.isEmpty() && watched->isWidgetType())
                userActs(static_cast<QWidget *>(watched)->window());
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void focusOut(QWidget *w, Qt::FocusReason reason)
    {
        // Another window or a popup took it: the window gives it back by itself.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || w->isWindow())
            return;
        // Moved on by the user (Tab, a click) or by the page: nothing to give back.
        if (w->isVisible() && w->isEnabled())
            return;
        if (!w->window()->isVisible())
            return;
        keep(w);
    }
};

} // namespace

void FocusReturn::install()
{
    static const bool installed = [] {
        qApp->installEventFilter(new Watcher(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}

QWidget *FocusReturn::opener()
{
    if (g_returning)
        return g_returning;
    QWidget *f = QApplication::focusWidget();
    if (!f)
        return g_returned && g_returned->isVisible() ? g_returned.data() : nullptr;
    // A dialog that is closing (its answer opens the next one): the control it was opened from.
    QWidget *window = f->window();
    if (!window->isVisible()) {
        const auto held = window->property(kOpener).value<QPointer<QWidget>>();
        return held ? held.data() : nullptr;
    }
    return f;
}

void FocusReturn::watch(QDialog *dialog)
{
    install();
    QWidget *from = opener();
    if (from && (from == dialog || dialog->isAncestorOf(from)))
        return;
    dialog->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(from)));
    if (dialog->property(kWatched).toBool())
        return;
    dialog->setProperty(kWatched, true);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        QPointer<QWidget> from = dialog->property(kOpener).value<QPointer<QWidget>>();
        // Opened from a dialog that has closed since: back to where that one was opened from.
        for (int depth = 0; from && !from->window()->isVisible() && depth < 8; ++depth)
            from = from->window()->property(kOpener).value<QPointer<QWidget>>();
        if (from)
            giveBack(from);
    });
}

void FocusReturn::giveBack(QWidget *control)
{
    install();
    g_returning = control;
    QTimer::singleShot(0, control, [guard = QPointer<QWidget>(control)] {
        if (g_returning == guard)
            g_returning = nullptr;
        if (!guard)
            return;
        QWidget *c = guard.data();
        g_returned = c;
        if (usable(c))
            c->setFocus(Qt::OtherFocusReason);
        else
            keep(c);
    });
}
