#pragma once

#include <QObject>

// Drop-downs, spin boxes and sliders take the mouse wheel only while they have the keyboard focus:
// a wheel turned over one of them while the user scrolls a form scrolls the form instead, and the
// value stays as it was. One filter for the whole application; pages, dialogs and the app root put
// it in force (install() is cheap and idempotent), so no screen has to think of it.
class WheelGuard : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelGuard(QObject *parent);
};
