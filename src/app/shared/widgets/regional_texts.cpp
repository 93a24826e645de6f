/*
 * Runs a text-setting callback at once and again at each LanguageChange event of the widget,
 * through an event filter object the widget owns.
 */
#include "shared/widgets/regional_texts.h"

#include <QEvent>
#include <QWidget>

namespace {

class Seguidor : public QObject {
public:
    Seguidor(QWidget *widget, std::function<void()> apply) : QObject(widget), m_apply(std::move(apply))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange && watched == parent())
            m_apply();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_apply;
};

} // namespace

void RegionalTexts::follow(QWidget *widget, std::function<void()> apply)
{
    // Called before the move below, after which `apply` can no longer be relied on.
    apply();
    new Seguidor(widget, std::move(apply));
}
