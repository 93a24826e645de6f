/*
 * Puts itself as the only item into a layout it creates on the page, then stacks header and states
 * inside itself. The page must not have a layout of its own beforehand, as a widget takes only
 * one.
 */
#include "shared/widgets/list_page_frame.h"

#include "shared/widgets/content_states.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/page_header.h"

#include <QVBoxLayout>

ListPageFrame::ListPageFrame(const QString &title, QWidget *page) : QWidget(page)
{
    setObjectName(QStringLiteral("listPageFrame"));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(this);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_header = new PageHeader(title, this);
    col->addWidget(m_header);
    m_states = new ContentStates(this);
    // The stretch gives the states all the height the header leaves.
    col->addWidget(m_states, 1);
}

FloatingActionButton *ListPageFrame::addFab(const QString &text, const QString &icon)
{
    // Created on the first call; later calls return the same button and ignore their text and
    // icon.
    if (!m_fab) {
        m_fab = new FloatingActionButton(text, icon, this);
        // The header and the list end above the strip the button stands in.
        m_fab->reserveRoomIn(layout());
    }
    return m_fab;
}
