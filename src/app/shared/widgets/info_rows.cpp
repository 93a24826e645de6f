/*
 * Fills a two-column grid with label widgets and keeps a text copy of each row, whose count picks
 * the next grid row, so both are filled and emptied together.
 */
#include "shared/widgets/info_rows.h"

#include "shared/widgets/quorv_theme.h"

#include <QGridLayout>
#include <QLabel>

InfoRows::InfoRows(QWidget *parent) : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(4);
    m_grid->setColumnStretch(1, 1);
}

void InfoRows::clear()
{
    // A layout item doesn't own its widget, so each is deleted separately; takeAt() returns null
    // once the grid is empty.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows.clear();
}

void InfoRows::addRow(const QString &label, const QString &value)
{
    const int fila = int(m_rows.size());
    // The colon is decided here, so setColon() affects only rows added afterwards.
    auto *l = new QLabel(m_colon ? label + QLatin1Char(':') : label, this);
    l->setAccessibleName(label);
    QuorvTheme::setTextStyle(l, TextRole::LabelMedium);
    QuorvTheme::setTone(l, QStringLiteral("muted"));
    auto *v = new QLabel(value, this);
    v->setAccessibleName(value);
    v->setWordWrap(true);
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QuorvTheme::setTextStyle(v, TextRole::BodyMedium);
    m_grid->addWidget(l, fila, 0, Qt::AlignLeft | Qt::AlignTop);
    m_grid->addWidget(v, fila, 1);
    // Always has the colon, whatever m_colon says.
    m_rows << label + QStringLiteral(": ") + value;
}

QStringList InfoRows::rows() const
{
    return m_rows;
}
