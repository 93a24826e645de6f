#include "shared/widgets/filter_chips.h"

#include <QHBoxLayout>
#include <QScrollBar>

namespace {
constexpr int kAlto = Chip::kHeight + 4;
} // namespace

FilterChips::FilterChips(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    // Not a Tab stop itself: Tab goes from chip to chip, each scrolled into view.
    setFocusPolicy(Qt::NoFocus);
    m_row = new QWidget(this);
    m_row->setAutoFillBackground(false);
    m_layout = new QHBoxLayout(m_row);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_layout->addStretch(1);
    setWidget(m_row);
    // setWidget fills the row's background; the chips show on whatever lies beneath.
    m_row->setAutoFillBackground(false);
}

int FilterChips::addChip(const QString &text, const QColor &color)
{
    auto *chip = new Chip(text, QString(), m_row);
    chip->setCheckable(true);
    chip->setColor(color);
    const int index = int(m_chips.size());
    // The page decides what a click selects: the chip itself keeps no state of its own.
    connect(chip, &Chip::clicked, this, [this, chip, index] {
        chip->setChecked(index == m_selected);
        Q_EMIT chipClicked(index);
    });
    m_layout->insertWidget(index, chip);
    m_chips.append(chip);
    return index;
}

void FilterChips::setSelected(int index)
{
    m_selected = index;
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(i == index);
}

QSize FilterChips::sizeHint() const
{
    return QSize(m_row->sizeHint().width(), kAlto + (horizontalScrollBar()->isVisible() ? 8 : 0));
}

QSize FilterChips::minimumSizeHint() const
{
    return QSize(0, kAlto);
}
