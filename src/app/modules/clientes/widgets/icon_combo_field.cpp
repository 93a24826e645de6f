#include "modules/clientes/widgets/icon_combo_field.h"

#include "core/theme/quorv_theme.h"
#include "modules/clientes/widgets/icon_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

IconComboField::IconComboField(const QString &icon, const QString &label, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto *iconColumn = new QVBoxLayout;
    iconColumn->setContentsMargins(0, 34, 0, 0);
    m_icon = new IconLabel(icon, 22, QColor(), this);
    iconColumn->addWidget(m_icon);
    iconColumn->addStretch(1);
    row->addLayout(iconColumn);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_caption = new QLabel(label, this);
    QuorvTheme::setTextStyle(m_caption, TextRole::LabelMedium);
    column->addWidget(m_caption);
    m_combo = new QComboBox(this);
    m_combo->setAccessibleName(label);
    m_caption->setBuddy(m_combo);
    column->addWidget(m_combo);
    row->addLayout(column, 1);
}
