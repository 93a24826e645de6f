/*
 * Builds one notification bar as a horizontal row and carries it to its end. The constructor lays
 * out the text and whichever buttons were asked for; setIcon() can put an icon in front later. The
 * kind string, fixed at construction, decides the colours, which are read from the current theme
 * at each call. Timer, close button and action button all end in dismiss(), which takes effect
 * once: it hides the bar, emits dismissed() and leaves the deletion to the event loop.
 */
#include "shared/widgets/message_bar_item.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

MessageBarItem::MessageBarItem(const QString &text, const QString &kind, const QColor &customColor,
                               const QString &actionLabel, std::function<void()> action, bool closable, QWidget *parent)
    : QFrame(parent), m_kind(kind), m_customColor(customColor), m_action(std::move(action))
{
    setObjectName(QStringLiteral("messageBar"));
    setProperty("kind", m_kind);
    setAccessibleName(text);
    setAccessibleDescription(QStringLiteral("messageBar"));
    // Success and failure alike reach a screen reader as a notification.
    KitAccessibility::setNotice(this);
    if (m_kind == QLatin1String("custom")) {
        const QString c = QuorvTheme::fillUnderWhite(m_customColor).name(QColor::HexArgb);
        setStyleSheet(QStringLiteral("MessageBarItem { background-color: %1; border-color: %1; }").arg(c));
    }

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(8);

    m_text = new QLabel(text, this);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As high as the close button, so a one-line row measures 32 + 8 + 8 = 48 pixels with or
    // without it.
    m_text->setMinimumHeight(32);
    row->addWidget(m_text, 1);

    if (!actionLabel.isEmpty()) {
        m_actionButton = new QPushButton(actionLabel, this);
        m_actionButton->setAccessibleName(actionLabel);
        m_actionButton->setCursor(Qt::PointingHandCursor);
        connect(m_actionButton, &QPushButton::clicked, this, &MessageBarItem::runAction);
        row->addWidget(m_actionButton, 0, Qt::AlignVCenter);
    }
    if (closable) {
        m_closeButton = new QToolButton(this);
        m_closeButton->setFont(MaterialIcons::font(20));
        m_closeButton->setText(QStringLiteral("close"));
        m_closeButton->setAccessibleName(QStringLiteral("Cerrar"));
        m_closeButton->setToolTip(QStringLiteral("Cerrar"));
        m_closeButton->setFixedSize(32, 32);
        m_closeButton->setCursor(Qt::PointingHandCursor);
        connect(m_closeButton, &QToolButton::clicked, this, &MessageBarItem::dismiss);
        row->addWidget(m_closeButton, 0, Qt::AlignVCenter);
    }
}

void MessageBarItem::setIcon(const QString &name)
{
    if (name.isEmpty()) {
        if (m_icon)
            m_icon->hide();
        return;
    }
    if (!m_icon) {
        // In the bar's text colour, which reads on every bar's fill.
        m_icon = new ThemeIcon(name, 20, QuorvTheme::current().colors.messageBarText, this);
        m_icon->setObjectName(QStringLiteral("messageBarIcon"));
        // Index 0 puts the icon before the text, which the constructor has already added; the cast
        // holds because the constructor installs a QHBoxLayout.
        static_cast<QHBoxLayout *>(layout())->insertWidget(0, m_icon, 0, Qt::AlignVCenter);
    }
    m_icon->setName(name);
    m_icon->show();
}

QString MessageBarItem::iconName() const
{
    // isHidden() rather than isVisible(): the icon also counts while the bar itself is not yet on
    // screen.
    return m_icon && !m_icon->isHidden() ? m_icon->name() : QString();
}

QString MessageBarItem::text() const
{
    return m_text->text();
}

QColor MessageBarItem::color() const
{
    if (m_kind == QLatin1String("custom"))
        return m_customColor;
    const ThemeColors &c = QuorvTheme::current().colors;
    if (m_kind == QLatin1String("success"))
        return c.barSuccess;
    if (m_kind == QLatin1String("warning"))
        return c.barWarning;
    if (m_kind == QLatin1String("error"))
        return c.barError;
    return c.messageBarBackground;
}

QColor MessageBarItem::fill() const
{
    // The default background is used exactly as the theme gives it; the other colours are first
    // adjusted to carry white text.
    if (m_kind == QLatin1String("default"))
        return QuorvTheme::current().colors.messageBarBackground;
    return QuorvTheme::fillUnderWhite(color());
}

void MessageBarItem::startTimer(int ms)
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &MessageBarItem::dismiss);
    }
    // Starting again restarts the countdown; a negative time becomes 0 and fires on the next pass
    // of the event loop.
    m_timer->start(qMax(0, ms));
}

void MessageBarItem::dismiss()
{
    // A click and the timeout can both arrive before the deferred deletion; the second must not
    // emit dismissed() again.
    if (m_dismissed)
        return;
    m_dismissed = true;
    if (m_timer)
        m_timer->stop();
    hide();
    emit dismissed();
    // Deferred, because the call may come from a signal of a child button or the timer, which must
    // outlive its own emission.
    deleteLater();
}

void MessageBarItem::runAction()
{
    // A local copy keeps the callable alive even if the callback destroys the bar, and m_action
    // with it, for instance by closing the window.
    const auto action = m_action;
    QPointer<QWidget> window = parentWidget();
    dismiss();
    if (!action)
        return;
    // The page's callback may fail; its error is shown, never thrown through the event loop.
    try {
        action();
    } catch (const std::exception &e) {
        if (window)
            MessageBar::failure(window, QString(), e);
    }
}
