#pragma once

#include "shared/widgets/chip.h"

#include <QList>
#include <QScrollArea>

class QHBoxLayout;

// A row of filter chips over a list ("Todos", "Stock bajo", "Sin stock"), one of them selected:
// choice Chips, each in its own colour (the selected one tinted and framed in it, the others plain
// with a thin grey frame). Clicking a chip emits chipClicked with its index, also when it is
// already selected; the page decides and calls setSelected. The row scrolls sideways when the
// page is too narrow for it. Put it under the header's search with PageHeader::addBelow.
//
//   auto *chips = new FilterChips(this);
//   chips->addChip(QStringLiteral("Todos"), QColor(0x4C73E6));
//   chips->addChip(QStringLiteral("Sin stock"), QColor(0xEF4444));
//   connect(chips, &FilterChips::chipClicked, this, [=](int i) { chips->setSelected(i); _filtrar(i); });
class FilterChips : public QScrollArea {
    Q_OBJECT
public:
    explicit FilterChips(QWidget *parent = nullptr);

    // Answers the chip's index.
    int addChip(const QString &text, const QColor &color);
    int count() const { return int(m_chips.size()); }
    Chip *chip(int index) const { return m_chips.value(index); }

    void setSelected(int index);
    int selected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void chipClicked(int index);

private:
    QWidget *m_row;
    QHBoxLayout *m_layout;
    QList<Chip *> m_chips;
    int m_selected = -1;
};
