/*
 * Builds an editor's cancel, secondary and save buttons and lines them up at the right of a row.
 * The two static factories only create and style a button, leaving its placement to the caller;
 * the add methods here and DetailTopBar both use them, so the buttons look the same in either
 * place.
 */
#include "shared/widgets/editor_actions.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/busy_button.h"

#include <QHBoxLayout>
#include <QPushButton>

EditorActions::EditorActions(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("editorActions"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    // The leading stretch takes all spare width and pushes the buttons right; they then stand in
    // the order of the add calls.
    m_row->addStretch(1);
}

QPushButton *EditorActions::cancelButton(const QString &label, QWidget *parent)
{
    auto *cancel = new QPushButton(label, parent);
    cancel->setObjectName(QStringLiteral("botonCancelar"));
    cancel->setAccessibleName(label);
    // Inside a dialog a QPushButton is auto-default, and Enter in a field could press it.
    cancel->setAutoDefault(false);
    QuorvTheme::setButtonVariant(cancel, ButtonVariant::Text);
    return cancel;
}

BusyButton *EditorActions::saveButton(const QString &label, QWidget *parent)
{
    auto *save = new BusyButton(label, ButtonVariant::Filled, parent);
    save->setObjectName(QStringLiteral("botonGuardar"));
    save->setMinimumWidth(120);
    // The icon is tinted once with the current theme's colour for content on the filled button;
    // nothing here tints it again.
    save->setIcon(MaterialIcons::icon(QStringLiteral("save"), QuorvTheme::current().colors.onPrimary, 18));
    return save;
}

QPushButton *EditorActions::addCancelButton(const QString &label)
{
    QPushButton *cancel = cancelButton(label, this);
    m_row->addWidget(cancel);
    return cancel;
}

QPushButton *EditorActions::addSecondaryButton(const QString &label, const QString &icon)
{
    auto *b = new QPushButton(label, this);
    b->setAccessibleName(label);
    b->setAutoDefault(false);
    b->setIcon(MaterialIcons::icon(icon, QuorvTheme::current().colors.primaryText, 18));
    QuorvTheme::setButtonVariant(b, ButtonVariant::Outlined);
    m_row->addWidget(b);
    return b;
}

BusyButton *EditorActions::addSaveButton(const QString &label)
{
    BusyButton *save = saveButton(label, this);
    m_row->addWidget(save);
    return save;
}
