#include "shared/widgets/form_snapshot.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QVariant FormSnapshot::valueOf(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLineEdit *>(w)) {
        // The line of an editable drop-down follows the drop-down itself.
        if (qobject_cast<const QComboBox *>(w->parentWidget()))
            return {};
        return l->text();
    }
    if (const auto *p = qobject_cast<const QPlainTextEdit *>(w))
        return p->toPlainText();
    if (const auto *t = qobject_cast<const QTextEdit *>(w))
        return t->toPlainText();
    // By text: a list filled again (a customer added meanwhile) keeps the choice at another row.
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentIndex() < 0 && !c->isEditable() ? QString() : c->currentText();
    if (const auto *d = qobject_cast<const QDateTimeEdit *>(w))
        return d->dateTime();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isCheckable() ? QVariant(b->isChecked()) : QVariant();
    return {};
}

void FormSnapshot::capture(const QWidget *root)
{
    m_values.clear();
    m_captured = root != nullptr;
    if (!root)
        return;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        const QVariant v = valueOf(w);
        if (v.isValid())
            m_values.insert(w, {QPointer<const QWidget>(w), v});
    }
}

bool FormSnapshot::differs(const QWidget *root) const
{
    if (!m_captured || !root)
        return false;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        const auto it = m_values.constFind(w);
        // A widget at a freed address is a new one: only the live originals are compared.
        if (it == m_values.cend() || it->first.data() != w)
            continue;
        if (valueOf(w) != it->second)
            return true;
    }
    return false;
}
