#pragma once

#include <QWidget>

class AppRouter;
class AppSidebar;
class QStackedWidget;

// The shell around the business pages: the side bar on the left and, filling the rest, the
// content area that holds the router's shell stack. Only the router creates it.
class AppScaffold : public QWidget {
    Q_OBJECT
public:
    explicit AppScaffold(AppRouter *router, QWidget *parent = nullptr);

    QStackedWidget *content() const { return m_content; }
    AppSidebar *sidebar() const { return m_sidebar; }

private:
    AppSidebar *m_sidebar;
    QStackedWidget *m_content;
};
