#include "shared/widgets/page_header.h"

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/search_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kSide = 24;
constexpr int kToolRowHeight = 48;

// The band: the top bar's colour and a divider at its bottom.
class Band : public QWidget {
public:
    explicit Band(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pageHeaderBand"));
        setProperty("themeRole", QStringLiteral("topBar"));
        setAttribute(Qt::WA_StyledBackground);
        setFixedHeight(PageHeader::kHeight);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        QPainter p(this);
        p.fillRect(QRect(0, height() - 1, width(), 1), QuorvTheme::current().colors.divider);
    }
};

} // namespace

PageHeader::PageHeader(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageHeader"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_band = new Band(this);
    outer->addWidget(m_band);
    auto *col = new QVBoxLayout(m_band);
    // One pixel more at the bottom for the divider.
    col->setContentsMargins(kSide, 20, kSide, 17);
    col->setSpacing(14);

    m_titleRow = new QHBoxLayout;
    m_titleRow->setSpacing(12);
    m_title = new QLabel(title, m_band);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setAccessibleName(title);
    m_title->setAccessibleDescription(QStringLiteral("titulo"));
    m_title->setMinimumWidth(40);
    QuorvTheme::setTextStyle(m_title, TextRole::HeadlineSmall);
    m_titleRow->addWidget(m_title);
    m_titleRow->addStretch(1);
    m_titleButtons = new QHBoxLayout;
    m_titleButtons->setSpacing(4);
    m_titleRow->addLayout(m_titleButtons);
    col->addLayout(m_titleRow);

    // The second row: the search (or the subtitle) and the buttons, always one height.
    auto *toolRowWidget = new QWidget(m_band);
    m_toolRowWidget = toolRowWidget;
    toolRowWidget->setObjectName(QStringLiteral("pageHeaderTools"));
    toolRowWidget->setFixedHeight(kToolRowHeight);
    m_toolRow = new QHBoxLayout(toolRowWidget);
    m_toolRow->setContentsMargins(0, 0, 0, 0);
    m_toolRow->setSpacing(8);
    m_subtitle = new QLabel(toolRowWidget);
    m_subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    // One line: wrapping would make the row's first column as narrow as its longest word.
    m_subtitle->setWordWrap(false);
    QuorvTheme::setTextStyle(m_subtitle, TextRole::BodyMedium);
    QuorvTheme::setTone(m_subtitle, QStringLiteral("muted"));
    m_subtitle->hide();
    m_toolRow->addWidget(m_subtitle);
    m_toolRow->addStretch(1);
    // Keeps the buttons at the end while the search hides (a mode shows its own field under the
    // band); it takes no room while a stretching item shows.
    m_toolRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(4);
    m_toolRow->addLayout(m_buttonRow);
    col->addWidget(toolRowWidget);

    // The rows under the band.
    m_below = new QWidget(this);
    m_below->setObjectName(QStringLiteral("pageHeaderBelow"));
    m_belowColumn = new QVBoxLayout(m_below);
    m_belowColumn->setContentsMargins(kSide, 12, kSide, 0);
    m_belowColumn->setSpacing(10);
    m_below->hide();
    outer->addWidget(m_below);
    updateToolRow();
}

void PageHeader::updateToolRow()
{
    const bool row = m_search || m_toolWidgets || !m_subtitle->text().isEmpty();
    m_toolRowWidget->setVisible(row);
    // The title keeps its place: only the band's bottom moves up.
    m_band->setFixedHeight(row ? kHeight : kCompactHeight);
}

QString PageHeader::title() const
{
    return m_title->text();
}

void PageHeader::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setAccessibleName(title);
}

void PageHeader::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setAccessibleName(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    updateToolRow();
}

Badge *PageHeader::addCountBadge(const QString &description)
{
    if (!m_badge) {
        m_badge = new Badge(QString(), description, m_band);
        m_badge->setObjectName(QStringLiteral("countBadge"));
        m_titleRow->insertWidget(1, m_badge, 0, Qt::AlignVCenter);
    }
    return m_badge;
}

SearchField *PageHeader::addSearch(const QString &hint)
{
    if (!m_search) {
        m_search = new SearchField(hint, m_toolRow->parentWidget());
        m_search->setObjectName(QStringLiteral("searchField"));
        // The field takes the stretch's place, after the (hidden) subtitle.
        delete m_toolRow->takeAt(1);
        m_toolRow->insertWidget(1, m_search, 1);
        placeButtons();
        updateToolRow();
    }
    return m_search;
}

IconButton *PageHeader::addRefresh(const QString &tooltip)
{
    if (!m_refresh) {
        m_refresh = new IconButton(QStringLiteral("refresh"), tooltip, m_band);
        m_refresh->setObjectName(QStringLiteral("refreshButton"));
        placeButtons();
    }
    return m_refresh;
}

HelpButton *PageHeader::addHelp(ManualTopic topic, const QString &tooltip)
{
    if (!m_help) {
        m_help = new HelpButton(topic, tooltip, m_band);
        placeButtons();
    }
    return m_help;
}

IconButton *PageHeader::addMenu(QMenu *menu, const QString &tooltip)
{
    if (!m_menu) {
        m_menu = new IconButton(QStringLiteral("more_vert"), tooltip, m_band);
        m_menu->setObjectName(QStringLiteral("menuButton"));
        m_menu->setPopupMode(QToolButton::InstantPopup);
        m_menu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
        placeButtons();
    }
    menu->setParent(m_menu, menu->windowFlags());
    m_menu->setMenu(menu);
    return m_menu;
}

void PageHeader::addButton(QWidget *button)
{
    button->setParent(m_toolRow->parentWidget());
    m_own.append(button);
    placeButtons();
}

void PageHeader::addToolWidget(QWidget *widget, int stretch)
{
    widget->setParent(m_toolRow->parentWidget());
    // Before the spacer and the button row (the last items), after the search field or the stretch.
    m_toolRow->insertWidget(m_toolRow->count() - 2, widget, stretch);
    if (!m_search && stretch > 0) {
        // The widget takes the stretch's place.
        delete m_toolRow->takeAt(1);
    }
    m_toolWidgets = true;
    updateToolRow();
}

void PageHeader::addBelow(QWidget *widget)
{
    widget->setParent(m_below);
    // A widget that does not grow (a chip) keeps its width at the start of the row.
    m_belowColumn->addWidget(
        widget, 0, widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag ? Qt::Alignment() : Qt::AlignLeft);
    widget->installEventFilter(this);
    updateBelow();
}

void PageHeader::updateBelow()
{
    // The strip shows while one of its rows does.
    bool any = false;
    for (int i = 0; i < m_belowColumn->count(); ++i)
        if (QWidget *w = m_belowColumn->itemAt(i)->widget(); w && !w->isHidden())
            any = true;
    m_below->setVisible(any);
}

bool PageHeader::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
        watched->parent() == m_below)
        updateBelow();
    return QWidget::eventFilter(watched, event);
}

QList<QWidget *> PageHeader::buttons() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : m_own)
        if (w)
            out.append(w);
    for (QWidget *w :
         {static_cast<QWidget *>(m_refresh), static_cast<QWidget *>(m_help), static_cast<QWidget *>(m_menu)})
        if (w)
            out.append(w);
    return out;
}

void PageHeader::placeButtons()
{
    for (QHBoxLayout *row : {m_buttonRow, m_titleButtons})
        while (QLayoutItem *item = row->takeAt(0))
            delete item;
    // Beside the search on the second row; without one, at the end of the title row.
    QHBoxLayout *row = m_search ? m_buttonRow : m_titleButtons;
    for (QWidget *w : buttons())
        row->addWidget(w, 0, Qt::AlignVCenter);
}
