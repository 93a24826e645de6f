#include "shared/widgets/page_header.h"

#include "shell/theme/quorv_theme.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/search_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kSide = 24;
} // namespace

PageHeader::PageHeader(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageHeader"));
    setProperty("themeRole", QStringLiteral("topBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto *col = m_column = new QVBoxLayout(this);
    // One pixel more at the bottom for the divider.
    col->setContentsMargins(kSide, 20, kSide, 17);
    col->setSpacing(14);

    m_titleRow = new QHBoxLayout;
    m_titleRow->setSpacing(12);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setAccessibleName(title);
    m_title->setAccessibleDescription(QStringLiteral("titulo"));
    m_title->setMinimumWidth(40);
    QuorvTheme::setTextStyle(m_title, TextRole::HeadlineSmall);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    // One line: wrapping would make the title column as narrow as its longest word.
    m_subtitle->setWordWrap(false);
    QuorvTheme::setTextStyle(m_subtitle, TextRole::BodyMedium);
    QuorvTheme::setTone(m_subtitle, QStringLiteral("muted"));
    m_subtitle->hide();
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    m_titleRow->addLayout(titles);
    m_titleRow->addStretch(1);
    m_titleButtons = new QHBoxLayout;
    m_titleButtons->setSpacing(4);
    m_titleRow->addLayout(m_titleButtons);
    col->addLayout(m_titleRow);

    m_toolRow = new QHBoxLayout;
    m_toolRow->setSpacing(8);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(4);
    m_toolRow->addStretch(1);
    m_toolRow->addLayout(m_buttonRow);
    col->addLayout(m_toolRow);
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
}

Badge *PageHeader::addCountBadge(const QString &description)
{
    if (!m_badge) {
        m_badge = new Badge(QString(), description, this);
        m_badge->setObjectName(QStringLiteral("countBadge"));
        m_titleRow->insertWidget(1, m_badge, 0, Qt::AlignVCenter);
    }
    return m_badge;
}

SearchField *PageHeader::addSearch(const QString &hint)
{
    if (!m_search) {
        m_search = new SearchField(hint, this);
        m_search->setObjectName(QStringLiteral("searchField"));
        // The field takes the stretch's place at the start of the row.
        delete m_toolRow->takeAt(0);
        m_toolRow->insertWidget(0, m_search, 1);
        placeButtons();
    }
    return m_search;
}

IconButton *PageHeader::addRefresh(const QString &tooltip)
{
    if (!m_refresh) {
        m_refresh = new IconButton(QStringLiteral("refresh"), tooltip, this);
        m_refresh->setObjectName(QStringLiteral("refreshButton"));
        placeButtons();
    }
    return m_refresh;
}

HelpButton *PageHeader::addHelp(ManualTopic topic, const QString &tooltip)
{
    if (!m_help) {
        m_help = new HelpButton(topic, tooltip, this);
        placeButtons();
    }
    return m_help;
}

IconButton *PageHeader::addMenu(QMenu *menu, const QString &tooltip)
{
    if (!m_menu) {
        m_menu = new IconButton(QStringLiteral("more_vert"), tooltip, this);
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
    button->setParent(this);
    m_own.append(button);
    placeButtons();
}

void PageHeader::addToolWidget(QWidget *widget, int stretch)
{
    widget->setParent(this);
    // Before the button row (the last item), after the search field or the stretch.
    m_toolRow->insertWidget(m_toolRow->count() - 1, widget, stretch);
    if (!m_search && stretch > 0) {
        // The widget takes the stretch's place.
        delete m_toolRow->takeAt(0);
    }
}

void PageHeader::addBelow(QWidget *widget)
{
    widget->setParent(this);
    // A widget that does not grow (a chip) keeps its width at the start of the row.
    m_column->addWidget(
        widget, 0, widget->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag ? Qt::Alignment() : Qt::AlignLeft);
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
    // Beside the search on the second row; without one, at the end of the title row (the second
    // row, left empty, then takes no room).
    QHBoxLayout *row = m_search ? m_buttonRow : m_titleButtons;
    for (QWidget *w : buttons())
        row->addWidget(w, 0, Qt::AlignVCenter);
}

void PageHeader::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), QuorvTheme::current().colors.divider);
}
