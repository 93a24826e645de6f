/*
 * Lays out a page's top bar: an optional back button, a title that takes the spare width, and a
 * row of buttons in the order they were added. The whole title stays in m_fullTitle, and elide()
 * derives the label's visible text from it whenever the width or font changes. One event filter
 * serves two objects: the title label, for those changes, and the parent page, for Escape while
 * the leading icon is "close".
 */
#include "shared/widgets/detail_top_bar.h"

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/editor_actions.h"
#include "shared/widgets/icon_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

DetailTopBar::DetailTopBar(const QString &title, QWidget *parent, Back back) : QWidget(parent)
{
    setObjectName(QStringLiteral("detailTopBar"));
    setProperty("themeRole", QStringLiteral("topBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    // The bottom pixel is kept free for the divider: of the 64 pixels the row uses 63, and
    // paintEvent() draws the line at y = 63.
    row->setContentsMargins(back == Back::Yes ? 12 : 24, 0, 16, 1);
    row->setSpacing(8);
    if (back == Back::Yes) {
        m_back = new IconButton(QStringLiteral("arrow_back"), QStringLiteral("Volver"), this);
        m_back->setObjectName(QStringLiteral("backButton"));
        connect(m_back, &QToolButton::clicked, this, &DetailTopBar::backRequested);
        row->addWidget(m_back);
    }
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setProperty("themeRole", QStringLiteral("topBarTitle"));
    m_title->setAccessibleDescription(QStringLiteral("titulo"));
    m_title->setMinimumWidth(40);
    // Ignored keeps a long title's width out of the layout, so the label takes what the buttons
    // leave and the text is cut to fit.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Its 20-pixel face comes with the style sheet, and its width with the layout: it is cut
    // again whenever either changes.
    m_title->installEventFilter(this);
    row->addWidget(m_title, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(4);
    row->addLayout(m_buttons);
    setTitle(title);
}

void DetailTopBar::setTitle(const QString &title)
{
    m_fullTitle = title;
    // The accessible name carries the whole title, even while the label shows a cut one.
    m_title->setAccessibleName(title);
    m_title->setToolTip(QString());
    elide();
}

void DetailTopBar::elide()
{
    // Before the first layout there may be no width to measure against. The full title is then set
    // without a tooltip, and the label's Resize event cuts it later.
    const int room = m_title->contentsRect().width();
    const QString shown = m_title->fontMetrics().elidedText(m_fullTitle, Qt::ElideRight, qMax(0, room));
    m_title->setText(room > 0 ? shown : m_fullTitle);
    m_title->setToolTip(shown != m_fullTitle && room > 0 ? m_fullTitle : QString());
}

bool DetailTopBar::eventFilter(QObject *watched, QEvent *event)
{
    // Escape that no control inside the page took closes it as its × does (which asks first when
    // there is typing to lose).
    if (watched == parentWidget() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The key reaches the parent only after the focused control has ignored it. A hidden or
        // disabled back button blocks Escape too, so the key can do no more than a click could.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_back && m_back->isVisible() &&
            m_back->isEnabled()) {
            emit backRequested();
            return true;
        }
    }
    if (watched == m_title) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            elide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DetailTopBar::setBackIcon(const QString &icon, const QString &tooltip)
{
    if (auto *b = qobject_cast<IconButton *>(m_back)) {
        b->setIconName(icon);
        b->setToolTip(tooltip);
        b->setAccessibleName(tooltip);
    }
    // The × of a page that creates or edits: Escape in the page (that no control in it takes)
    // does what it does, as in a dialog, the discard question included.
    if (!parentWidget())
        return;
    // The filter goes on the parent of this moment, so call this once the bar is in its page.
    // Repeated calls with "close" do not stack filters, since Qt keeps one entry per filter
    // object; another icon turns Escape off again.
    if (icon == QLatin1String("close") && m_back)
        parentWidget()->installEventFilter(this);
    else
        parentWidget()->removeEventFilter(this);
}

void DetailTopBar::addButton(QWidget *button)
{
    // The bar becomes the button's owner, whatever parent it was created with.
    button->setParent(this);
    m_buttons->addWidget(button);
}

QPushButton *DetailTopBar::addCancelButton(const QString &label)
{
    QPushButton *cancel = EditorActions::cancelButton(label, this);
    addButton(cancel);
    return cancel;
}

BusyButton *DetailTopBar::addSaveButton(const QString &label)
{
    // Buttons are appended in call order, so the save button ends the bar only if it is added
    // after the others.
    BusyButton *save = EditorActions::saveButton(label, this);
    addButton(save);
    return save;
}

void DetailTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    elide();
}

void DetailTopBar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), QuorvTheme::current().colors.divider);
}
