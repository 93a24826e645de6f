#include "shell/navigation/app_scaffold.h"

#include "shell/navigation/app_sidebar.h"
#include "shared/widgets/message_bar.h"

#include <QHBoxLayout>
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
    row->addWidget(m_content, 1);
}
