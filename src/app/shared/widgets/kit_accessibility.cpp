#include "shared/widgets/kit_accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

QString withoutMnemonic(QString text)
{
    // "&Guardar" reads "Guardar"; "&&" is a literal ampersand.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&'))
            text.remove(i, 1); // the next character stays, also a second '&'
    }
    return text;
}

class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            const QString name = combo()->accessibleName();
            return name.isEmpty() ? combo()->currentText() : name;
        }
        case QAccessible::Value:
            return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    int childCount() const override { return combo()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && combo()->isEditable())
            return QAccessible::queryAccessibleInterface(combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == combo()->view())
            return 0;
        if (combo()->isEditable() && child->object() == combo()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (combo()->isEditable() && !combo()->view()->isVisible()) {
            const QRect r(combo()->lineEdit()->mapToGlobal(QPoint(0, 0)), combo()->lineEdit()->size());
            if (r.contains(x, y))
                return child(1);
        }
        return nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        if (combo()->view()->isVisible())
            return child(0)->focusChild();
        return nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (combo()->view()->isVisible())
                combo()->hidePopup();
            else
                combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// Every button: named by its accessible name, its text or, for a button that shows only an icon,
// its tooltip; its press (and, with a checked state, its toggle) does what a click does, after
// the caller returns (as Qt's press does), so that nothing the click opens holds the caller up.
// Qt's own interface for a checkable button only flips the state, which no page hears. Decided
// when asked, since a button becomes checkable or gets its menu after it is made.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(QAbstractButton *b) : QAccessibleWidget(b, QAccessible::Button) {}

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }

    QMenu *menu() const
    {
        if (auto *push = qobject_cast<QPushButton *>(button()))
            return push->menu();
        if (auto *tool = qobject_cast<QToolButton *>(button()))
            return tool->menu();
        return nullptr;
    }

    QAccessible::Role role() const override
    {
        if (qobject_cast<QCheckBox *>(button()))
            return QAccessible::CheckBox;
        if (qobject_cast<QRadioButton *>(button()))
            return QAccessible::RadioButton;
        return menu() ? QAccessible::ButtonMenu : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = button()->accessibleName();
            if (name.isEmpty())
                name = withoutMnemonic(button()->text());
            if (name.isEmpty())
                name = button()->toolTip();
            return name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = button()->isCheckable();
        s.checked = button()->isChecked();
        s.pressed = button()->isDown();
        s.hasPopup = menu() != nullptr;
        if (auto *push = qobject_cast<QPushButton *>(button()))
            s.defaultButton = push->isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            if (menu())
                names << showMenuAction();
            else if (button()->isCheckable())
                names << toggleAction() << pressAction();
            else
                names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == showMenuAction() && menu()) {
            if (auto *push = qobject_cast<QPushButton *>(button()))
                push->showMenu();
            else if (auto *tool = qobject_cast<QToolButton *>(button()))
                tool->showMenu();
            return;
        }
        if (action == pressAction() || action == toggleAction()) {
            button()->animateClick();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Only for the object's own class, so that Qt's interfaces serve every other kind.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(object))
        return new ComboAccessible(combo);
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return new ButtonAccessible(button);
    return nullptr;
}

} // namespace

void KitAccessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}
