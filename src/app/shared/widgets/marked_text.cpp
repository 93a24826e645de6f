/*
 * Shows an icon and a label in one row and keeps the words, without their mark, in m_text. Each
 * new text goes through setText, which splits off the mark, updates the icon only if there was
 * one, and gives the words to the label and to both accessible names. Switching between wrapping
 * and eliding replaces the label and sends m_text through the same path.
 */
#include "shared/widgets/marked_text.h"

#include "shared/widgets/elided_label.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/leading_mark.h"

#include <QHBoxLayout>
#include <QLabel>

MarkedText::MarkedText(const QString &text, TextRole role, QWidget *parent, int iconSize)
    : QWidget(parent), m_role(role)
{
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    m_icon = new ThemeIcon(QString(), iconSize, ThemeColor::Muted, this);
    m_icon->hide();
    fila->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    prepararEtiqueta();
    fila->addWidget(m_label, 1);
    setText(text);
}

void MarkedText::prepararEtiqueta()
{
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QuorvTheme::setTextStyle(m_label, m_role);
}

void MarkedText::setText(const QString &text)
{
    const LeadingMark marca = LeadingMark::split(text);
    if (marca.hasMark()) {
        // setIcon clears the fixed colour, so the mark's own colour has to be set after it.
        setIcon(marca.icon, marca.color);
        m_icon->setFixedColor(marca.fixedColor);
    }
    m_text = marca.text;
    // An ElidedLabel is given the full text through its own setter, as what it displays may be a
    // cut version.
    if (auto *cortada = qobject_cast<ElidedLabel *>(m_label))
        cortada->setFullText(m_text);
    else
        m_label->setText(m_text);
    KitAccessibility::setName(m_label, m_text);
    KitAccessibility::setName(this, m_text);
}

QString MarkedText::text() const
{
    return m_text;
}

void MarkedText::setIcon(const QString &name, ThemeColor color)
{
    m_icon->setName(name);
    m_icon->setColor(color);
    m_icon->setFixedColor(QColor());
    m_icon->setVisible(!name.isEmpty());
}

// Replaces the label, so a pointer taken from label() earlier is no longer valid after a real
// change; asking for the current state again changes nothing.
void MarkedText::setElided(bool elided)
{
    if (elided == bool(qobject_cast<ElidedLabel *>(m_label)))
        return;
    QLabel *nueva = elided ? new ElidedLabel(QString(), this) : new QLabel(this);
    nueva->setWordWrap(!elided);
    // Carried over so that lookups and style rules by object name still match.
    nueva->setObjectName(m_label->objectName());
    // The layout hands back the old label's item, which is the caller's to delete.
    delete layout()->replaceWidget(m_label, nueva);
    delete m_label;
    m_label = nueva;
    prepararEtiqueta();
    setText(m_text);
}
