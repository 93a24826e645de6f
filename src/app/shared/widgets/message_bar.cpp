/*
 * Shows short messages stacked at the bottom of a window, with one MessageBar per window that is
 * found or created through the widget passed as context. The static calls all end in showBar,
 * which creates the item, dismisses the oldest ones beyond the limit and places the rest.
 * Positions are computed by hand in relayout, because the items are direct children of the window
 * and in no layout. The event filter repeats that when the window changes, and a dismissed item
 * triggers it for those that remain.
 */
#include "shared/widgets/message_bar.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/leading_mark.h"
#include "shared/widgets/message_bar_item.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {
constexpr int kMargin = 16;
constexpr int kSpacing = 8;
constexpr int kMaxWidth = 600;
// Dynamic property by which setArea marks a widget and barArea finds it again.
const char *const kAreaProperty = "messageBarArea";
} // namespace

MessageBar::MessageBar(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("quorvexMessageBar"));
    window->installEventFilter(this);
}

// The window's direct child is the record of its bar, so no separate registry is needed and the
// bar is destroyed with the window. Null only for a null widget.
MessageBar *MessageBar::of(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *window = widget->window();
    if (auto *existing = window->findChild<MessageBar *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new MessageBar(window);
}

MessageBarItem *MessageBar::show(QWidget *context, const QString &text, const Options &options)
{
    MessageBar *bar = of(context);
    return bar ? bar->showBar(text, options) : nullptr;
}

MessageBarItem *MessageBar::success(QWidget *context, const QString &text, int durationMs)
{
    return show(context, text, {.kind = Kind::Success, .durationMs = durationMs});
}

MessageBarItem *MessageBar::warning(QWidget *context, const QString &text, int durationMs)
{
    return show(context, text, {.kind = Kind::Warning, .durationMs = durationMs});
}

MessageBarItem *MessageBar::error(QWidget *context, const QString &text, int durationMs)
{
    return show(context, text, {.kind = Kind::Error, .durationMs = durationMs});
}

MessageBarItem *MessageBar::failure(QWidget *context, const QString &prefix, const std::exception &error,
                                   Options options)
{
    // An input refusal is shown as a warning with its own text, without `prefix`. The colour is
    // reset because a valid one would win over the kind in showBar. Other errors keep the caller's
    // options as they are.
    if (isInputRefusal(error)) {
        options.kind = Kind::Warning;
        options.color = QColor();
        return show(context, errorText(error), options);
    }
    return show(context, falloParaMostrar(prefix, error), options);
}

namespace {

QString kindIcon(const QString &kind, const QString &mark)
{
    if (kind == QLatin1String("success"))
        return QStringLiteral("check_circle");
    if (kind == QLatin1String("warning"))
        return QStringLiteral("warning_amber");
    if (kind == QLatin1String("error"))
        return QStringLiteral("error_outline");
    // The "default" and "custom" kinds have no icon of their own, so the text's mark is used, or
    // none when it is empty.
    return mark;
}

} // namespace

QString MessageBar::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Success:
        return QStringLiteral("success");
    case Kind::Warning:
        return QStringLiteral("warning");
    case Kind::Error:
        return QStringLiteral("error");
    case Kind::Default:
        break;
    }
    return QStringLiteral("default");
}

MessageBarItem *MessageBar::showBar(const QString &text, const Options &options)
{
    if (!m_window)
        return nullptr;
    // A valid colour overrides the kind's name and so its icon too; `options.kind` still decides
    // below whether the bar may persist.
    const QString kind = options.color.isValid() ? QStringLiteral("custom") : kindName(options.kind);
    // A success bar closes after its time however it was asked (its action is there until then):
    // news of a finished job is not left standing over the pages shown afterwards.
    const bool persistent = options.persistent && options.kind != Kind::Success;
    // A leading mark ("✅ Guardado") shows as the bar's icon, the words alone as its text; a bar of
    // a kind shows that kind's icon.
    const LeadingMark marca = LeadingMark::split(text);
    auto *item = new MessageBarItem(marca.text, kind, options.color, options.actionLabel, options.action,
                                    persistent, m_window);
    item->setIcon(kindIcon(kind, marca.icon));
    connect(item, &MessageBarItem::dismissed, this, [this, item] {
        m_bars.removeAll(QPointer<MessageBarItem>(item));
        relayout();
    });
    m_bars.append(item);
    // The oldest go first. bars() leaves out dismissed items, so this loop ends only because
    // dismiss() marks the item at once.
    while (bars().size() > kMaxVisible)
        bars().first()->dismiss();
    item->show();
    relayout();
    // Its showing is what readers on Linux speak; the alert is for the others.
    KitAccessibility::announce(item, false);
    if (!persistent)
        item->startTimer(options.durationMs);
    emit barShown(item);
    return item;
}

// In order of appearance, oldest first. Items already destroyed or on their way out are skipped,
// so they take up no place in the stack.
QList<MessageBarItem *> MessageBar::bars() const
{
    QList<MessageBarItem *> out;
    for (const auto &b : m_bars)
        if (b && !b->isDismissed())
            out.append(b);
    return out;
}

// The height from the bottom edge of the area to the top of the stack. Two bars of 48 give 16 - 8
// + 56 + 56 = 120: the margin, both bars and the one gap between them.
int MessageBar::roomAtBottom() const
{
    const QList<MessageBarItem *> visible = bars();
    if (visible.isEmpty())
        return 0;
    int room = kMargin - kSpacing;
    for (MessageBarItem *b : visible)
        room += b->height() + kSpacing;
    return room;
}

void MessageBar::dismissAll()
{
    for (MessageBarItem *b : bars())
        b->dismiss();
}

void MessageBar::setArea(QWidget *area)
{
    area->setProperty(kAreaProperty, true);
}

// The rectangle, in window coordinates, whose bottom the bars stand on: the first visible marked
// area, or the whole window when there is none.
QRect MessageBar::barArea() const
{
    if (!m_window)
        return {};
    QWidget *area = nullptr;
    for (QWidget *w : m_window->findChildren<QWidget *>())
        if (w->property(kAreaProperty).toBool() && w->isVisible()) {
            area = w;
            break;
        }
    QRect r = area ? QRect(area->mapTo(m_window.data(), QPoint(0, 0)), area->size()) : m_window->rect();
    // Above a floating button ("Nuevo Cliente"), so that neither covers the other.
    int bottom = r.bottom();
    for (FloatingActionButton *fab : (area ? area : m_window.data())->findChildren<FloatingActionButton *>())
        if (fab->isVisible())
            bottom = qMin(bottom, fab->mapTo(m_window.data(), QPoint(0, 0)).y() - kSpacing + kMargin - 1);
    r.setBottom(bottom);
    return r;
}

void MessageBar::relayout()
{
    if (!m_window)
        return;
    const QRect area = barArea();
    // An area 1000 wide gives bars of 600 starting 200 in; one 400 wide gives 368 starting 16 in.
    const int width = qMax(0, qMin(kMaxWidth, area.width() - 2 * kMargin));
    const int x = area.left() + (area.width() - width) / 2;
    // QRect::bottom() is the last row inside the rectangle, hence the 1 to get the edge.
    int bottom = area.bottom() + 1 - kMargin;
    const QList<MessageBarItem *> visible = bars();
    // Goes from the newest, which stands lowest, up to the oldest, moving `bottom` up by each
    // height and gap.
    for (auto it = visible.crbegin(); it != visible.crend(); ++it) {
        MessageBarItem *b = *it;
        // Text that wraps needs a height for this very width; the size hint serves when the item
        // offers none.
        int h = b->hasHeightForWidth() ? b->heightForWidth(width) : -1;
        if (h <= 0)
            h = b->sizeHint().height();
        b->setGeometry(x, bottom - h, width, h);
        b->raise();
        bottom -= h + kSpacing;
    }
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutRequest:
            relayout();
            break;
        case QEvent::ChildAdded:
            // Widgets added to the window later must not cover the bars.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    for (MessageBarItem *b : bars())
                        b->raise();
                },
                Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    // The window's events are only observed here and go on to the window as usual.
    return QObject::eventFilter(watched, event);
}
