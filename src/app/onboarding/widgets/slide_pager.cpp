/*
 * Keeps the pages stacked in one widget and animates the change between two of them. slideTo
 * records the old and new index, the animation's 0 to 1 value drives place, which moves both
 * pages, and finish hides the old one. An m_previous of -1 means no slide is pending.
 */
#include "onboarding/widgets/slide_pager.h"

#include <QVariantAnimation>

SlidePager::SlidePager(QWidget *parent) : QWidget(parent), m_slide(new QVariantAnimation(this))
{
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { place(v.toReal()); });
    connect(m_slide, &QVariantAnimation::finished, this, &SlidePager::finish);
}

void SlidePager::addPage(QWidget *page)
{
    page->setParent(this);
    m_pages.append(page);
    page->setGeometry(rect());
    // With m_current starting at 0, the first page added shows and later ones stay hidden.
    page->setVisible(m_pages.size() - 1 == m_current);
}

bool SlidePager::isSliding() const
{
    return m_slide->state() == QAbstractAnimation::Running;
}

void SlidePager::slideTo(int index)
{
    if (index < 0 || index >= m_pages.size() || index == m_current)
        return;
    if (isSliding()) {
        // Stopping early does not emit finished, so finish is called by hand, before m_previous is
        // overwritten.
        m_slide->stop();
        finish();
    }
    m_previous = m_current;
    m_current = index;
    QWidget *next = m_pages.at(m_current);
    next->setGeometry(rect());
    next->show();
    next->raise();
    emit currentChanged(m_current);
    if (!isVisible() || width() <= 0) {
        finish();
        return;
    }
    // Moves the new page off the edge before the first frame; it was just shown at full size.
    place(0.0);
    m_slide->start();
}

void SlidePager::place(qreal progress)
{
    if (m_previous < 0)
        return;
    const int w = width();
    const int direction = m_current > m_previous ? 1 : -1;
    // Width 400, going forward at progress 0.25: shift is 100, the old page sits at -100 and the
    // new one at 300.
    const int shift = qRound(progress * w);
    m_pages.at(m_previous)->move(-direction * shift, 0);
    m_pages.at(m_current)->move(direction * (w - shift), 0);
}

void SlidePager::finish()
{
    if (m_previous >= 0 && m_previous != m_current)
        m_pages.at(m_previous)->hide();
    m_previous = -1;
    if (QWidget *page = currentPage())
        page->setGeometry(rect());
}

QSize SlidePager::sizeHint() const
{
    QSize s(0, 0);
    for (QWidget *p : m_pages)
        s = s.expandedTo(p->sizeHint());
    return s;
}

QSize SlidePager::minimumSizeHint() const
{
    return {0, 0};
}

void SlidePager::resizeEvent(QResizeEvent *)
{
    if (isSliding())
        place(m_slide->currentValue().toReal());
    // Only sizes change here, as setGeometry would undo the positions place has just set.
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        if (i == m_current || (isSliding() && i == m_previous))
            m_pages.at(i)->resize(size());
    if (!isSliding())
        if (QWidget *page = currentPage())
            page->setGeometry(rect());
}
