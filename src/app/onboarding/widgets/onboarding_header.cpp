#include "onboarding/widgets/onboarding_header.h"

#include "shared/widgets/icon_button.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

OnboardingHeader::OnboardingHeader(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("onboardingHeader"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 8, 8, 8);
    m_row->setSpacing(8);
    m_back = new IconButton(QStringLiteral("arrow_back"), QStringLiteral("Atrás"), this);
    m_back->setObjectName(QStringLiteral("atrasButton"));
    m_back->setFixedSize(40, 40);
    connect(m_back, &QToolButton::clicked, this, &OnboardingHeader::backRequested);
    m_row->addWidget(m_back, 0, Qt::AlignVCenter);
    m_titleSlot = new QVBoxLayout;
    m_titleSlot->setContentsMargins(0, 0, 0, 0);
    m_row->addLayout(m_titleSlot, 1);
    // Balances the back control so that a title widget sits in the middle.
    m_row->addSpacing(40);
    setFixedHeight(56);
}

void OnboardingHeader::setTitleWidget(QWidget *widget)
{
    delete m_title;
    m_title = widget;
    // Centred both ways: the bars and their caption stand level with the back arrow, not at the top.
    m_titleSlot->addWidget(widget, 0, Qt::AlignCenter);
    setFixedHeight(qMax(56, widget->sizeHint().height() + 16));
}
