#include "shared/widgets/kit_accessibility.h"

#include "shared/widgets/chip.h"
#include "shared/widgets/focus_return.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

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

// The entry a drop-down shows, marked as selected in its (closed) list: a reader that looks there
// for the current entry finds it, also for an entry chosen before the list was ever opened.
// Selected only, not made current: the drop-down would tell its pages it was highlighted.
void markEntry(QComboBox *combo)
{
    QAbstractItemView *list = combo->view();
    if (!list || !list->selectionModel())
        return;
    const QModelIndex entry =
        combo->model()->index(combo->currentIndex(), combo->modelColumn(), combo->rootModelIndex());
    if (entry.isValid())
        list->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    else
        list->selectionModel()->clearSelection();
}

class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
        // Asked for once a screen reader is about: only then does the list follow the entry.
        if (!combo->property("kitMarksEntry").toBool()) {
            combo->setProperty("kitMarksEntry", true);
            QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { markEntry(combo); });
            QObject::connect(combo->model(), &QAbstractItemModel::modelReset, combo, [combo] { markEntry(combo); });
        }
        markEntry(combo);
    }

    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }

    QString value() const { return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText(); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
            // The Linux bridge hands a drop-down's entry out as its name (and tells a change of
            // entry as a change of name); the label reaches it as the labelled-by relation.
            if (!value().isEmpty())
                return value();
#endif
            const QString name = combo()->accessibleName();
            return name.isEmpty() ? value() : name;
        }
        case QAccessible::Value:
            return value();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Qt finds a label only among the drop-down's siblings; a form row may hold its label in a
    // box of its own (a title over a muted line): a label whose buddy it is, a few levels up.
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto out = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label))
            return out;
        for (const auto &[iface, rel] : out)
            if (rel & QAccessible::Label)
                return out;
        QWidget *up = combo()->parentWidget();
        for (int level = 0; up && level < 3; ++level, up = up->parentWidget()) {
            for (QLabel *label : up->findChildren<QLabel *>()) {
                if (label->buddy() == combo()) {
                    out.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
                    return out;
                }
            }
        }
        return out;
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

    // A chip that only shows something reads as its text and offers nothing to press.
    bool displayOnly() const
    {
        auto *chip = qobject_cast<Chip *>(button());
        return chip && chip->isDisplayOnly();
    }

    QAccessible::Role role() const override
    {
        if (displayOnly())
            return QAccessible::StaticText;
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
        if (displayOnly())
            return s;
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
        if (widget()->isEnabled() && !displayOnly()) {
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
        if (!widget()->isEnabled() || displayOnly())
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

const char *const kNotice = "kitNotice";

// A message that comes and goes (a message bar, a field's error): a notification, named by what it
// says. Readers on Linux (Orca) speak a notification when it shows; a label or a frame showing is
// only noted.
class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                if (auto *label = qobject_cast<QLabel *>(widget()))
                    name = label->text();
            return name;
        }
        return QAccessibleWidget::text(t);
    }
};

const char *const kGroup = "kitGroup";
const char *const kTold = "kitTold";
const char *const kReadable = "kitReadable";

// A card reached by Tab that only shows something: read as its name and description.
class ReadableAccessible : public QAccessibleWidget {
public:
    explicit ReadableAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Only for the object's own class, so that Qt's interfaces serve every other kind.
    if (!object || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (object->property(kNotice).toBool())
        return new NoticeAccessible(static_cast<QWidget *>(object));
    if (object->property(kGroup).toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
    if (object->property(kReadable).toBool())
        return new ReadableAccessible(static_cast<QWidget *>(object));
    if (auto *combo = qobject_cast<QComboBox *>(object))
        return new ComboAccessible(combo);
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return new ButtonAccessible(button);
    return nullptr;
}

// --- What is told to a listening screen reader ---
//
// Qt tells the bridge of every widget shown or hidden, one by one: a page switch shows and hides
// hundreds of them, and a reader asks about each event it hears, so the program spends the switch
// answering. A subtree shown or hidden at once is told by its top widget only (the widgets below
// it follow it; a reader that looks finds them showing), once the switch is over. A name or a
// description that changes on a widget nobody sees (a page being built or kept hidden) is not
// told, nor the focus of one: a reader reads it when the widget comes into view.

QAccessible::UpdateHandler g_updateBefore = nullptr;
void filterUpdate(QAccessibleEvent *event);

struct Shown {
    QPointer<QWidget> widget;
    QAccessible::Event type;
};
QList<Shown> g_shown;
bool g_flushQueued = false;

void deliver(QAccessibleEvent *event)
{
    if (g_updateBefore) {
        g_updateBefore(event);
        return;
    }
    // Qt's own delivery, with this filter out of the way for the one event.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filterUpdate);
}

void flushShown()
{
    g_flushQueued = false;
    const QList<Shown> shown = std::exchange(g_shown, {});
    QSet<QWidget *> tops[2];
    const auto slot = [](QAccessible::Event type) { return type == QAccessible::ObjectShow ? 0 : 1; };
    for (const Shown &s : shown)
        if (s.widget)
            tops[slot(s.type)].insert(s.widget);
    for (const Shown &s : shown) {
        if (!s.widget)
            continue;
        bool below = false;
        for (QWidget *w = s.widget->parentWidget(); w && !below; w = w->parentWidget())
            below = tops[slot(s.type)].contains(w);
        if (below)
            continue;
        QAccessibleEvent event(s.widget.data(), s.type);
        deliver(&event);
    }
}

// A drop-down that takes the focus back from its closing list, until the entry chosen there is
// taken (in the same turn of the event loop).
QPointer<QComboBox> g_comboBack;

void filterUpdate(QAccessibleEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(event->object());
    // Qt's own word of it, with the entry it leaves (see ComboBack).
    if (event->type() == QAccessible::Focus && widget && widget == g_comboBack.data())
        return;
    switch (event->type()) {
    case QAccessible::ObjectShow:
    case QAccessible::ObjectHide:
        if (widget) {
            g_shown.append({widget, event->type()});
            if (!g_flushQueued) {
                g_flushQueued = true;
                QTimer::singleShot(0, flushShown);
            }
            return;
        }
        break;
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
    case QAccessible::Focus:
        // Qt's item views tell their current item as focused while a dialog is still being built;
        // a reader would announce it, and again when the view really takes the focus.
        if (widget && !widget->isVisible())
            return;
        break;
    case QAccessible::ObjectDestroyed:
        // Told at once, but flushing here would tell of widgets whose destruction is under way
        // (their parents' children go first); the shown and hidden are told when the switch is over.
        deliver(event);
        return;
    case QAccessible::TableModelChanged:
        // The table took the change in before any handler; the bridge tells nothing of it, and
        // handing it to Qt again would apply it twice.
        if (g_updateBefore)
            g_updateBefore(event);
        return;
    default:
        break;
    }
    // What was shown or hidden before this event is told before it.
    if (!g_shown.isEmpty())
        flushShown();
    deliver(event);
}

// Qt gives a drop-down the focus back as its list closes, and takes the entry chosen there only
// after that: the focus is told once the entry is taken, in the same turn of the event loop.
class ComboBack : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn ||
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            return false;
        // (Its list may still count as shown while it is closing.)
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (!combo)
            return false;
        g_comboBack = combo;
        QTimer::singleShot(0, combo, [back = QPointer<QComboBox>(combo)] {
            if (g_comboBack == back)
                g_comboBack = nullptr;
            // Still where the focus is in its window (a list closing may leave its own window
            // active for a moment).
            if (!back || !back->isVisible() || back->window()->focusWidget() != back.data())
                return;
            QAccessibleEvent focus(back.data(), QAccessible::Focus);
            filterUpdate(&focus);
        });
        return false;
    }
};

} // namespace

void KitAccessibility::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        qApp->installEventFilter(new ComboBack(qApp));
        g_updateBefore = QAccessible::installUpdateHandler(filterUpdate);
        FocusReturn::install();
        return true;
    }();
    Q_UNUSED(installed);
}

void KitAccessibility::setNotice(QWidget *w)
{
    install();
    w->setProperty(kNotice, true);
    // An interface made before (while the widget was being built) would keep its first role.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(w); made && made->role() != QAccessible::Notification)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

namespace {

// The notice named `name` among `parent`'s own children, made when missing: a widget of `side`
// pixels that paints nothing and takes neither mouse nor keyboard, shown so that what it is named
// is spoken. A QWidget of its own class, so that the kit's interface serves it.
QWidget *unseenNotice(QWidget *parent, const QString &name, int side)
{
    if (auto *notice = parent->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly))
        return notice;
    auto *notice = new QWidget(parent);
    notice->setObjectName(name);
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setFocusPolicy(Qt::NoFocus);
    notice->setGeometry(0, 0, side, side);
    KitAccessibility::setNotice(notice);
    notice->show();
    return notice;
}

} // namespace

void KitAccessibility::setGroup(QWidget *w)
{
    install();
    w->setProperty(kGroup, true);
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(w); made && made->role() != QAccessible::Grouping)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void KitAccessibility::tell(QWidget *near, const QString &text)
{
    if (!near || !near->isVisible())
        return;
    QWidget *notice = unseenNotice(near, QLatin1String(kTold), 0);
    // The same text again (the same count after a correction) is told again.
    notice->setAccessibleName(text);
    announce(notice, true);
}

void KitAccessibility::announce(QWidget *w, bool showAgain)
{
    if (!w || !w->isVisible())
        return;
    install();
    // Through the kit's filter, as Qt hands it every event (it tells Qt's bridge, which ignores
    // them while no assistive technology listens).
    if (showAgain) {
        QAccessibleEvent shown(w, QAccessible::ObjectShow);
        filterUpdate(&shown);
    }
    QAccessibleEvent alert(w, QAccessible::Alert);
    filterUpdate(&alert);
}

namespace {

// The window's unseen notice that notify() speaks through: a notification named by what it says,
// shown (a pixel, painting nothing) so that readers on Linux speak it when it shows again.
QWidget *voiceOf(QWidget *window)
{
    return unseenNotice(window, QStringLiteral("kitAvisoHablado"), 1);
}

// Whether the keyboard is elsewhere than in `window` for now (a dialog or a list open over it).
bool heldElsewhere(const QWidget *window)
{
    if (QApplication::activePopupWidget())
        return true;
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != window;
}

void speakWhenFree(const QPointer<QWidget> &window, const QString &text, int turns)
{
    if (!window)
        return;
    // A dialog over the window may stay open for as long as the user likes; it is looked at again
    // now and then, and a notice still waiting after a long while is dropped.
    if (heldElsewhere(window) && turns < 3000) {
        QTimer::singleShot(100, window, [window, text, turns] { speakWhenFree(window, text, turns + 1); });
        return;
    }
    // One more turn: the focus a closing dialog gives back is given in the turn it closes.
    QTimer::singleShot(0, window, [window, text] {
        if (!window || !window->isVisible())
            return;
        QWidget *voice = voiceOf(window);
        voice->setAccessibleName(text);
        KitAccessibility::announce(voice, true);
    });
}

// Qt's own parts of a control (a spin box's or a drop-down's line, a view's editors), which Tab
// reaches through the control.
bool insideControl(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

QWidget *deepestProxy(const QWidget *w)
{
    QWidget *p = w->focusProxy();
    while (p && p->focusProxy())
        p = p->focusProxy();
    return p;
}

// A widget Tab stops at: one that takes the focus, or a field that hands it to its editor inside
// it (Tab meets the field where it stands in the chain, so it moves with its editor).
bool isStop(const QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    if (QWidget *proxy = deepestProxy(w))
        return w->isAncestorOf(proxy) && (proxy->focusPolicy() & Qt::TabFocus);
    return w->focusPolicy() & Qt::TabFocus;
}

// The children of `w` that show, in reading order: lines from the top (a child belongs to a line
// when its middle lies within the line's first child, or that one's middle within it), each line
// from the left.
QList<QWidget *> inReadingOrder(QWidget *w)
{
    QList<QWidget *> kids;
    for (QObject *o : w->children())
        if (auto *c = qobject_cast<QWidget *>(o); c && !c->isWindow() && !c->isHidden())
            kids << c;
    std::stable_sort(kids.begin(), kids.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    QList<QWidget *> out;
    qsizetype i = 0;
    while (i < kids.size()) {
        const QRect lead = kids.at(i)->geometry();
        qsizetype j = i + 1;
        while (j < kids.size()) {
            const QRect r = kids.at(j)->geometry();
            const bool sameLine = (r.center().y() >= lead.top() && r.center().y() <= lead.bottom()) ||
                                  (lead.center().y() >= r.top() && lead.center().y() <= r.bottom());
            if (!sameLine)
                break;
            ++j;
        }
        QList<QWidget *> line = kids.mid(i, j - i);
        std::stable_sort(line.begin(), line.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        out << line;
        i = j;
    }
    return out;
}

void collectStops(QWidget *w, QList<QWidget *> &out)
{
    for (QWidget *c : inReadingOrder(w)) {
        if (insideControl(c))
            continue;
        if (isStop(c))
            out << c;
        collectStops(c, out);
    }
}

} // namespace

void KitAccessibility::notify(QWidget *context, const QString &text)
{
    if (!context || text.isEmpty())
        return;
    install();
    speakWhenFree(QPointer<QWidget>(context->window()), text, 0);
}

namespace {

// A card reached by Tab paints the focus (a kit's card does while it has it): drawn again as it
// comes and goes.
class RepaintOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && watched->isWidgetType())
            static_cast<QWidget *>(watched)->update();
        return false;
    }
};

} // namespace

void KitAccessibility::setReadable(QWidget *w)
{
    install();
    if (!w->property(kReadable).toBool())
        w->installEventFilter(new RepaintOnFocus(w));
    w->setProperty(kReadable, true);
    w->setFocusPolicy(Qt::StrongFocus);
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(w); made && made->role() != QAccessible::StaticText)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void KitAccessibility::followScreen(QWidget *container)
{
    if (!container)
        return;
    QList<QWidget *> stops;
    collectStops(container, stops);
    if (stops.isEmpty())
        return;
    // The block starts where the container's first stop stood: after the stop before it.
    if (!container->isWindow()) {
        QWidget *top = container->window();
        QWidget *before = nullptr;
        for (QWidget *w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
            if (!isStop(w))
                continue;
            if (container->isAncestorOf(w))
                break;
            before = w;
        }
        if (before)
            QWidget::setTabOrder(before, stops.constFirst());
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

namespace {

// A widget Tab may give the focus to now, as Qt's own Tab decides it.
bool takesTab(QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isVisibleTo(window) &&
           w->isVisible() && w->isEnabled();
}

} // namespace

QWidget *KitAccessibility::nextStopWithin(QWidget *region, QWidget *from, bool next)
{
    if (!region || !from)
        return nullptr;
    QWidget *window = region->window();
    QWidget *w = from;
    for (int guard = 0; guard < 100000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            break;
        if (region->isAncestorOf(w) && takesTab(w, window))
            return w;
    }
    return w == from && region->isAncestorOf(from) ? from : nullptr;
}

QWidget *KitAccessibility::firstStopWithin(QWidget *region)
{
    if (!region)
        return nullptr;
    QWidget *window = region->window();
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (region->isAncestorOf(w) && takesTab(w, window))
            return w;
    return nullptr;
}

void KitAccessibility::setName(QWidget *w, const QString &name)
{
    if (w->accessibleName() != name)
        w->setAccessibleName(name);
}

void KitAccessibility::setDescription(QWidget *w, const QString &description)
{
    if (w->accessibleDescription() != description)
        w->setAccessibleDescription(description);
}
