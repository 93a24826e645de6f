/*
 * Builds a card as an outer column that holds the title and a nested content column, so callers
 * fill the content without touching the heading. The first icon rebuilds the heading in place;
 * later ones only rename it.
 */
#include "shared/widgets/section_card.h"

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

SectionCard::SectionCard(const QString &title, QWidget *parent) : QFrame(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    m_title = new QLabel(title, this);
    m_title->setProperty("cardPart", QStringLiteral("title"));
    m_title->setWordWrap(true);
    m_title->setVisible(!title.isEmpty());
    column->addWidget(m_title);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(12);
    column->addLayout(m_content);
}

QString SectionCard::title() const
{
    return m_title->text();
}

void SectionCard::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

void SectionCard::setIcon(const QString &icon)
{
    if (m_icon) {
        m_icon->setName(icon);
        return;
    }
    // The cast holds because the constructor installs a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Taken before the title leaves the column, so that the new row lands in its place: with the
    // title at 0, the row goes to 0, the divider to 1 and the content moves to 2.
    const int at = column->indexOf(m_title);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_icon = new ThemeIcon(icon, 22, ThemeColor::Primary, this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    column->removeWidget(m_title);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    column->insertLayout(at, row);
    QuorvTheme::setTone(m_title, QStringLiteral("primary"));
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->insertWidget(at + 1, divider);
}

QColor SectionCard::surfaceColor() const
{
    return QuorvTheme::current().colors.cardBackground;
}

QHBoxLayout *SectionCard::addRow(const QList<QWidget *> &widgets)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // The same stretch factor for each widget shares the width; top alignment keeps fields of
    // different heights level.
    for (QWidget *w : widgets)
        row->addWidget(w, 1, Qt::AlignTop);
    m_content->addLayout(row);
    return row;
}
