#pragma once

#include <QWidget>

class QStackedWidget;

// The app root: the window's content, holding the root page stack.
class QuorvexApp : public QWidget {
    Q_OBJECT
public:
    explicit QuorvexApp(QWidget *parent = nullptr);

private:
    QStackedWidget *m_stack;
};
