#include "shared/widgets/section_card.h"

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

QHBoxLayout *SectionCard::addRow(const QList<QWidget *> &widgets)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    for (QWidget *w : widgets)
        row->addWidget(w, 1, Qt::AlignTop);
    m_content->addLayout(row);
    return row;
}
