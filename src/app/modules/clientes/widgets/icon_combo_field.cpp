/*
 * Builds one drop-down TextField that fills the whole widget; the accessors reach into that field
 * for its parts.
 */
#include "modules/clientes/widgets/icon_combo_field.h"

#include "shared/widgets/text_field.h"

#include <QHBoxLayout>

IconComboField::IconComboField(const QString &icon, const QString &label, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_field = new TextField(label, this, TextField::Mode::DropDown);
    m_field->setLeadingIcon(icon);
    m_field->setLabelAlwaysAbove(true);
    row->addWidget(m_field, 1);
    // Focus given to this wrapper lands on the field, so forms can treat it as the input.
    setFocusProxy(m_field);
}

QComboBox *IconComboField::combo() const
{
    return m_field->comboBox();
}

QLabel *IconComboField::caption() const
{
    return m_field->labelWidget();
}
