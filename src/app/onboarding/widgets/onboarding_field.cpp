/*
 * Wraps one TextField, sets it up the same way for each form and forwards the other calls to it.
 * Text, label, hint and message are held by the inner field; the note alone is also kept here, for
 * note() to answer. Edits travel outward through the inner field's textChanged, which is passed on
 * as this class's own signal.
 */
#include "onboarding/widgets/onboarding_field.h"

#include "shared/widgets/text_field.h"

#include <QLabel>
#include <QVBoxLayout>

OnboardingField::OnboardingField(const QString &label, const QString &icon, Kind kind, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_field = new TextField(label, this,
                            kind == Kind::MultiLine ? TextField::Mode::MultiLine : TextField::Mode::SingleLine);
    m_field->setLeadingIcon(icon);
    m_field->setLabelAlwaysAbove(true);
    // Two lines are only the starting height; setLines() can change it later.
    if (kind == Kind::MultiLine)
        m_field->setLines(2);
    col->addWidget(m_field);
    // Focus given to the wrapper goes on to the inner field, so a form can call setFocus() on it
    // directly.
    setFocusProxy(m_field);
    // Grows in width but keeps the height of its contents, so spare room in a form does not
    // stretch it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_field, &TextField::textChanged, this, &OnboardingField::textChanged);
}

QString OnboardingField::label() const
{
    return m_field->label();
}

void OnboardingField::setSuffix(const QString &suffix)
{
    m_field->setLabelSuffix(suffix);
}

void OnboardingField::setHint(const QString &hint)
{
    m_field->setHint(hint);
}

// The copy lets note() answer the note even while an error message stands in its place.
void OnboardingField::setNote(const QString &note)
{
    m_note = note;
    m_field->setHelperText(note);
}

void OnboardingField::setErrorText(const QString &error)
{
    m_field->setErrorText(error);
}

QString OnboardingField::errorText() const
{
    return m_field->errorText();
}

QString OnboardingField::text() const
{
    return m_field->text();
}

void OnboardingField::setText(const QString &text)
{
    m_field->setText(text);
}

void OnboardingField::setLines(int lines)
{
    m_field->setLines(lines);
}

QLineEdit *OnboardingField::lineEdit() const
{
    return m_field->lineEdit();
}

QPlainTextEdit *OnboardingField::plainTextEdit() const
{
    return m_field->plainTextEdit();
}

QWidget *OnboardingField::editor() const
{
    return m_field->editor();
}

QLabel *OnboardingField::messageLabel() const
{
    return m_field->messageLabel();
}

void OnboardingField::addTrailingWidget(QWidget *widget)
{
    m_field->addTrailingWidget(widget);
}
