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
    // F6: the focus goes to the next part of the window (side bar, page, a message bar with an
    // action), where it was in that part or at its first control; `forward` false goes back.
    void moveToNextRegion(bool forward = true);

private:
    AppSidebar *m_sidebar;
    QStackedWidget *m_content;
};
