/*
 * Keeps a button in its parent's bottom right corner without a layout, by filtering the parent's
 * events and moving itself. Separately, it sets the bottom margin of a layout given by the page,
 * following whether the button is shown.
 */
#include "shared/widgets/floating_action_button.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

FloatingActionButton::FloatingActionButton(const QString &text, const QString &icon, QWidget *parent)
    : QPushButton(text, parent), m_icon(icon)
{
    setAccessibleName(text);
    QuorvTheme::setButtonVariant(this, ButtonVariant::Filled);
    setIconSize(QSize(20, 20));
    setCursor(Qt::PointingHandCursor);
    paintIcon();
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    // The parent must not be null: its events are what keep the button in its corner.
    parent->installEventFilter(this);
    place();
}

void FloatingActionButton::paintIcon()
{
    setIcon(MaterialIcons::icon(m_icon, QuorvTheme::current().colors.onPrimary, 20));
}

// Takes the preferred size first, since the position depends on it: a 160 x 40 button in an 800 x
// 600 parent goes to (616, 536).
void FloatingActionButton::place()
{
    QWidget *p = parentWidget();
    if (!p)
        return;
    adjustSize();
    move(p->width() - width() - kMargin, p->height() - height() - kMargin);
    raise();
}

bool FloatingActionButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest))
        place();
    return QPushButton::eventFilter(watched, event);
}

void FloatingActionButton::reserveRoomIn(QLayout *layout)
{
    m_room = layout;
    updateRoom();
}

void FloatingActionButton::updateRoom()
{
    if (!m_room)
        return;
    const QMargins m = m_room->contentsMargins();
    // Replaces the layout's bottom margin outright, with 88 or 0; the other three stay.
    // isVisibleTo ignores whether the window itself is on screen, so the strip is right before the
    // page is first shown.
    m_room->setContentsMargins(m.left(), m.top(), m.right(), isVisibleTo(parentWidget()) ? kListBottomSpace : 0);
}

bool FloatingActionButton::event(QEvent *event)
{
    const bool done = QPushButton::event(event);
    // Shown or hidden by the page (not with the window): the strip follows.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        updateRoom();
    return done;
}

void FloatingActionButton::changeEvent(QEvent *event)
{
    // The icon is drawn in a colour taken from the theme, so it has to be made again when the
    // palette changes.
    if (event->type() == QEvent::PaletteChange)
        paintIcon();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        place();
    QPushButton::changeEvent(event);
}
