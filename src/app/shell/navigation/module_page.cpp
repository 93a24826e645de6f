/*
 * Carries a page through activation, loading, keyboard order, error display and leaving.
 * activate() loads once, then sets the focus and emits activated. Exceptions from a load or from
 * an action given to run() end in showError(). The ways out share m_changesDiscarded: while it is
 * set, asksBeforeLeaving() answers false, so a leave already agreed to is not questioned again.
 */
#include "shell/navigation/module_page.h"

#include "shell/navigation/app_router.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/wheel_guard.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

ModulePage::ModulePage(const QString &moduleKey, QWidget *parent) : QWidget(parent), m_moduleKey(moduleKey)
{
    setProperty("themeRole", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    WheelGuard::install();
    KitAccessibility::install();
    TextShade::install();
}

bool ModulePage::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // Once per turn of the event loop however many layouts change.
    if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) && !m_tabOrderQueued) {
        m_tabOrderQueued = true;
        // The wait of 0 ms lets the pending layout changes finish first. With this page as the
        // timer's context, the call is dropped if the page is destroyed before it runs.
        QTimer::singleShot(0, this, [this] {
            m_tabOrderQueued = false;
            if (isVisible())
                KitAccessibility::followScreen(this);
        });
    }
    return done;
}

bool ModulePage::focusNextPrevChild(bool next)
{
    if (isVisible())
        KitAccessibility::followScreen(this);
    // Tab goes round the page's own content: the side bar around it is reached with F6, so that
    // the page's controls are not behind the side bar's entries on every round.
    QWidget *from = QApplication::focusWidget();
    // A page that is its own window, or focus that lies outside the page, falls through to Qt's
    // own order below.
    if (!isWindow() && isVisible() && from && isAncestorOf(from)) {
        // (A page with one control only lets Tab out, rather than hold it there.)
        QWidget *to = KitAccessibility::nextStopWithin(this, from, next);
        if (to && to != from) {
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void ModulePage::showError(const QString &prefix, const std::exception &error, MessageBar::Kind kind)
{
    MessageBar::failure(this, prefix, error, {.kind = kind});
}

bool ModulePage::run(const QString &prefix, const std::function<void()> &action, MessageBar::Kind kind)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        showError(prefix, e, kind);
        return false;
    }
}

bool ModulePage::closePage(const QVariant &result)
{
    AppRouter *r = AppRouter::current();
    return r && r->popPage(this, result);
}

AppRouter &ModulePage::router() const
{
    return AppRouter::instance();
}

void ModulePage::leaveConfirming(std::function<void()> leave)
{
    if (!asksBeforeLeaving()) {
        if (leave)
            leave();
        return;
    }
    // The answer comes after this function has returned, and the page may be gone by then; the
    // guarded pointer turns a late answer into nothing.
    QPointer<ModulePage> self(this);
    ConfirmDialog::askDiscardChangesThen(this, [self, leave = std::move(leave)] {
        if (self)
            self->_leaveDiscarding(leave);
    });
}

void ModulePage::_leaveDiscarding(const std::function<void()> &leave)
{
    // `leave` may destroy this page, so after it runs the members are reached only through the
    // guarded pointer.
    QPointer<ModulePage> self(this);
    m_changesDiscarded = true;
    if (leave)
        leave();
    if (self)
        self->m_changesDiscarded = false;
}

void ModulePage::activate()
{
    if (!m_loaded) {
        // Set before reload(), so a load that raises is not repeated at the next activation; the
        // page still goes on to take the focus and emit activated.
        m_loaded = true;
        try {
            reload();
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ Error al cargar la página: ") + errorText(e));
            showError(QStringLiteral("Error al cargar: "), e);
        }
    }
    if (m_defaultFocus && m_defaultFocus->isVisible())
        m_defaultFocus->setFocus(Qt::OtherFocusReason);
    emit activated();
}
