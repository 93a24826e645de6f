/*
 * Places the side bar and the page stack next to each other and moves the keyboard focus between
 * the parts of the window. The parts are collected afresh on each key press, because the page in
 * front and the message bars change while the shell lives. From the part that holds the focus, the
 * search goes round until one offers a control to focus.
 */
#include "shell/navigation/app_scaffold.h"

#include "shell/navigation/app_sidebar.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShortcut>
#include <QStackedWidget>

AppScaffold::AppScaffold(AppRouter *router, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appScaffold"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new AppSidebar(router, this);
    row->addWidget(m_sidebar);
    m_content = new QStackedWidget(this);
    m_content->setObjectName(QStringLiteral("shellContent"));
    MessageBar::setArea(m_content);
    // The stretch gives the content all the width that the fixed-width side bar leaves.
    row->addWidget(m_content, 1);

    // Tab goes round the page in front; F6 (or Ctrl+F6, and back with Shift) goes from the side bar
    // to the page, to a message bar that offers an action, and round again.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_F6),
                                     QKeySequence(Qt::SHIFT | Qt::Key_F6),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        const bool back = keys[0].keyboardModifiers() & Qt::ShiftModifier;
        connect(shortcut, &QShortcut::activated, this, [this, back] { moveToNextRegion(!back); });
    }
}

void AppScaffold::moveToNextRegion(bool forward)
{
    // Null while the stack is empty; the round then has no page in it.
    QWidget *page = m_content->currentWidget();
    QList<QWidget *> regions{m_sidebar};
    if (page)
        regions << page;
    if (MessageBar *bars = MessageBar::of(this))
        for (MessageBarItem *bar : bars->bars())
            if (bar->isVisible() && KitAccessibility::firstStopWithin(bar))
                regions << bar;
    QWidget *focus = QApplication::focusWidget();
    // Stays -1 when the focus is in none of the parts, or nowhere.
    qsizetype here = -1;
    for (qsizetype i = 0; i < regions.size(); ++i)
        if (focus && (regions.at(i) == focus || regions.at(i)->isAncestorOf(focus)))
            here = i;
    for (qsizetype step = 1; step <= regions.size(); ++step) {
        // With three parts and the focus in part 0, forward tries 1, 2, 0 and back tries 2, 1, 0.
        // Without a starting part, forward begins at the first and back at the last.
        const qsizetype i = here < 0 ? (forward ? step - 1 : regions.size() - step)
                                     : (here + (forward ? step : regions.size() - step)) % regions.size();
        QWidget *region = regions.at(i);
        QWidget *target = nullptr;
        if (region == m_sidebar) {
            for (NavItem *item : m_sidebar->items())
                if (item->isActive() && item->isVisible() && item->isEnabled())
                    target = item;
        } else if (region == page) {
            // Where the focus was in the page when it left it.
            QWidget *last = page->focusWidget();
            // The remembered control may be the page itself, or may have been hidden or disabled
            // since; the first stop is used then.
            if (last && last != page && page->isAncestorOf(last) && last->isVisible() && last->isEnabled())
                target = last;
        }
        if (!target)
            target = KitAccessibility::firstStopWithin(region);
        // A target that already has the focus is passed over, so the key moves on to the next
        // part. When nothing else can take it, the focus stays.
        if (target && target != focus) {
            target->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}
