#include "shared/widgets/form_refusal.h"

#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/text_field.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <utility>

namespace {

bool g_saving = false;
QList<QPointer<TextField>> g_noted;
// The fields noted as lacking a choice, each with what tells why.
struct Missing {
    QPointer<TextField> field;
    QPointer<QWidget> reason;
};
QList<Missing> g_missing;

// Reading order on the screen: from the top, then from the left.
bool before(const TextField *a, const TextField *b)
{
    const QPoint pa = a->mapToGlobal(QPoint(0, 0));
    const QPoint pb = b->mapToGlobal(QPoint(0, 0));
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
}

void bringIntoView(TextField *field)
{
    for (QWidget *w = field->parentWidget(); w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w); area && area->widget() && area->widget()->isAncestorOf(field))
            area->ensureWidgetVisible(field, 16, 16);
}

void finish()
{
    g_saving = false;
    const QList<QPointer<TextField>> noted = std::exchange(g_noted, {});
    const QList<Missing> missing = std::exchange(g_missing, {});
    TextField *field = nullptr;
    const auto consider = [&field](TextField *n) {
        if (n && n->isVisible() && (!field || before(n, field)))
            field = n;
    };
    for (TextField *n : noted)
        if (n && n->hasError())
            consider(n);
    for (const Missing &m : missing)
        consider(m.field);
    if (!field)
        return;
    bringIntoView(field);
    if (QWidget *editor = field->editor(); editor && editor->isEnabled())
        editor->setFocus(Qt::OtherFocusReason);
    // After the focus, so that the reason is what the reader says last: readers on Linux hear a
    // notification as it shows, and the focus's own announcement cuts short one shown before it.
    if (field->hasError()) {
        KitAccessibility::announce(field->messageLabel(), true);
        return;
    }
    for (const Missing &m : missing)
        if (m.field == field && m.reason)
            KitAccessibility::announce(m.reason, true);
}

} // namespace

void FormRefusal::begin()
{
    if (g_saving)
        return;
    g_saving = true;
    g_noted.clear();
    g_missing.clear();
    QTimer::singleShot(0, qApp, finish);
}

void FormRefusal::watch(QAbstractButton *button)
{
    // `released` comes before `clicked` on every path (mouse, key, click(), a reader's press), so
    // the save is open before any handler of the click runs.
    QObject::connect(button, &QAbstractButton::released, button, [] { begin(); });
}

void FormRefusal::note(TextField *field)
{
    if (!g_saving)
        return;
    if (!g_noted.contains(field))
        g_noted.append(field);
}

void FormRefusal::noteMissing(TextField *field, QWidget *reason)
{
    if (!g_saving)
        return;
    g_missing.append({field, reason});
}
