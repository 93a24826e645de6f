#include "shared/widgets/filter_chips.h"

#include "core/theme/color_contrast.h"
#include "core/theme/quorv_theme.h"
#include "shared/widgets/badge.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

namespace {
constexpr int kAlto = 36;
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
    auto *chip = new QPushButton(text, m_row);
    chip->setAccessibleName(text);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFixedHeight(kAlto - 4);
    chip->setFocusPolicy(Qt::StrongFocus);
    const int index = int(m_chips.size());
    // The page decides what a click selects: the button itself keeps no state of its own.
    connect(chip, &QPushButton::clicked, this, [this, chip, index] {
        chip->setChecked(index == m_selected);
        Q_EMIT chipClicked(index);
    });
    m_layout->insertWidget(index, chip);
    m_chips.append(chip);
    m_colors.append(color);
    restyle();
    return index;
}

void FilterChips::setSelected(int index)
{
    m_selected = index;
    restyle();
}

QSize FilterChips::sizeHint() const
{
    return QSize(m_row->sizeHint().width(), kAlto + (horizontalScrollBar()->isVisible() ? 8 : 0));
}

QSize FilterChips::minimumSizeHint() const
{
    return QSize(0, kAlto);
}

void FilterChips::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
    QScrollArea::changeEvent(event);
}

void FilterChips::restyle()
{
    const Theme &t = QuorvTheme::current();
    const ThemeColors &c = t.colors;
    for (int i = 0; i < m_chips.size(); ++i) {
        QPushButton *chip = m_chips[i];
        const bool sel = i == m_selected;
        chip->setChecked(sel);
        const QColor color = m_colors[i];
        QString css;
        if (sel) {
            const QColor fill = ColorContrast::over(Badge::tintOf(color, t.isDark()), c.surface);
            const QColor text = ColorContrast::readableOn(color, fill);
            css = QStringLiteral("QPushButton { background: %1; border: 1.5px solid %2; color: %3; font-weight: 600; }")
                      .arg(QuorvTheme::rgba(fill), QuorvTheme::rgba(color), QuorvTheme::rgba(text));
        } else {
            css = QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; color: %2; "
                                 "font-weight: 500; }"
                                 "QPushButton:hover { background: %3; }"
                                 "QPushButton:focus { border: 2px solid %4; }")
                      .arg(QuorvTheme::rgba(c.outline), QuorvTheme::rgba(c.textSecondary), QuorvTheme::rgba(c.hover),
                           QuorvTheme::rgba(c.primary));
        }
        css += QStringLiteral("QPushButton { border-radius: 16px; padding: 0 16px; font-size: 13px; min-height: 0; }");
        chip->setStyleSheet(css);
    }
}
