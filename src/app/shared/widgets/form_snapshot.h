#pragma once

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

// What the inputs below a widget hold at one moment, to tell later whether the user changed any
// of them: an editor page answers ModulePage::hasUnsavedChanges with it, so that leaving asks
// the discard question only when something differs. Reads line edits, text boxes, check boxes
// and radio buttons, drop-downs and spin boxes. Take it when the form shows what it loaded (or its
// empty start); inputs created afterwards are not compared, so state kept outside the inputs
// (picked photos, added rows) is the page's own to check.
//
//   m_inicial.capture(this);                       // after the record is in the fields
//   bool hasUnsavedChanges() const override { return m_inicial.differs(this); }
//   leaveConfirming([this] { closePage(); });     // the page's own back
class FormSnapshot {
public:
    void capture(const QWidget *root);
    // False until captured. Typing a value and then restoring it counts as no change.
    bool differs(const QWidget *root) const;
    bool isCaptured() const { return m_captured; }

    // The value an input holds, as compared here; invalid for a widget that is not an input.
    static QVariant valueOf(const QWidget *input);

private:
    QHash<const QWidget *, std::pair<QPointer<const QWidget>, QVariant>> m_values;
    bool m_captured = false;
};
