#pragma once

#include <QWidget>

class QPushButton;

// Shown for a path that matches no route (or whose id is not an integer): "Página no
// encontrada", the path, and "Volver al inicio", which goes to "/".
class NotFoundPage : public QWidget {
    Q_OBJECT
public:
    explicit NotFoundPage(const QString &path, QWidget *parent = nullptr);
    QPushButton *homeButton() const { return m_home; }

Q_SIGNALS:
    void homeRequested();

private:
    QPushButton *m_home;
};
