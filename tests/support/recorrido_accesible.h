#pragma once

// What a keyboard-only or screen-reader user meets on a screen, read where they meet it: on the
// accessibility tree the program hands out (the interfaces the platform's bridge reads) and on the
// keyboard's focus chain. faltas(root) lists the faults, empty when the screen reads well:
// - a Tab stop (field, button, list, scroll area, custom piece) without an accessible name, or a
//   focusable piece that is neither a field nor a list and offers no action (it acts on a click
//   only, or nothing explains why it takes the focus);
// - a name two Tab stops share, or two rows of a list share as an action ("Editar" four times,
//   none saying which row it edits);
// - a drop-down whose label or current entry does not reach the bus (the Linux bridge names a
//   drop-down by its entry and takes the label from a labelled-by relation; elsewhere the name is
//   the label and the entry its value), or whose list does not mark that entry;
// - a row action a delegate paints (an icon it names in a tooltip) that the row does not offer as
//   an accessibility action;
// - a Tab order that runs against the order the screen shows (reading order: lines from the top,
//   left to right along a line), compared between the sibling regions that hold two stops in turn.
#include "shared/widgets/visible_rows_accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QToolTip>
#include <QWidget>
#include <QtTest>

#include <tuple>

namespace RecorridoAccesible {

inline QString describir(const QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w));
    const QString nombre = iface ? iface->text(QAccessible::Name) : QString();
    return QStringLiteral("%1 \"%2\"%3")
        .arg(QString::fromUtf8(w->metaObject()->className()), nombre.left(50),
             w->objectName().isEmpty() ? QString() : QStringLiteral(" (") + w->objectName() + QLatin1Char(')'));
}

// Qt's own parts, named and reached through their owner: a line edit's clear button, the line of
// a spin box or an editable drop-down, a calendar's or a tab bar's navigation.
inline bool interno(const QWidget *w)
{
    if (w->inherits("QLineEditIconButton") || w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    const QWidget *p = w->parentWidget();
    return qobject_cast<const QLineEdit *>(w) && p &&
           (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p));
}

inline bool enPantalla(const QWidget *w, const QWidget *root)
{
    return w->window() == root->window() && (w == root || root->isAncestorOf(w)) && w->isVisible();
}

inline bool paradaTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->focusProxy() && !interno(w);
}

inline QString nombreDe(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

inline QStringList accionesPropias(QAccessibleInterface *iface)
{
    QStringList out;
    if (!iface || !iface->actionInterface())
        return out;
    for (const QString &a : iface->actionInterface()->actionNames())
        if (a != QAccessibleActionInterface::setFocusAction())
            out << a;
    return out;
}

// The Tab stops of `root` in the focus chain's order.
inline QList<QWidget *> paradas(QWidget *root)
{
    QList<QWidget *> out;
    QWidget *w = root;
    for (int guard = 0; guard < 100000; ++guard) {
        w = w->nextInFocusChain();
        if (!w || w == root)
            break;
        if (enPantalla(w, root) && paradaTab(w) && !out.contains(w))
            out << w;
    }
    if (enPantalla(root, root) && paradaTab(root))
        out.prepend(root);
    return out;
}

inline QStringList sinNombre(QWidget *root)
{
    // Roles whose control is the widget itself: typed into, chosen from, scrolled or read.
    static const QSet<QAccessible::Role> campos = {
        QAccessible::EditableText, QAccessible::ComboBox,  QAccessible::SpinBox,  QAccessible::Slider,
        QAccessible::Dial,         QAccessible::List,      QAccessible::Table,    QAccessible::Tree,
        QAccessible::PageTabList,  QAccessible::ScrollBar, QAccessible::Document, QAccessible::StaticText,
    };
    QStringList out;
    for (QWidget *w : paradas(root)) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (nombreDe(w).isEmpty()) {
            const bool area = qobject_cast<QAbstractScrollArea *>(w) && !qobject_cast<QAbstractItemView *>(w) &&
                              iface && iface->role() != QAccessible::EditableText;
            out << describir(w) + (area ? QStringLiteral(": a scroll area is a Tab stop without a name")
                                        : QStringLiteral(": a Tab stop without an accessible name"));
            continue;
        }
        if (iface && !campos.contains(iface->role()) && accionesPropias(iface).isEmpty())
            out << describir(w) +
                       QStringLiteral(": takes the focus but offers no action (role %1)").arg(int(iface->role()));
    }
    return out;
}

// The region of the screen a stop lies in: the side bar or the page beside it (the children of
// the nearest widget that holds every stop). A page's button may bear a side-bar entry's name.
inline QWidget *region(QWidget *w, const QList<QWidget *> &todas)
{
    QWidget *comun = todas.isEmpty() ? nullptr : todas.constFirst();
    for (QWidget *x : todas)
        while (comun && comun != x && !comun->isAncestorOf(x))
            comun = comun->parentWidget();
    QWidget *r = w;
    while (r && r->parentWidget() != comun && r != comun)
        r = r->parentWidget();
    // A stop that stands right in that widget lies in no region of its own.
    return r == w ? comun : r;
}

// Buttons, check boxes, links: what acts. Fields bear the label of what they hold, which two
// forms of a page may share ("Email" of the user and of the workshop).
inline bool actua(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return false;
    static const QSet<QAccessible::Role> campos = {
        QAccessible::EditableText, QAccessible::ComboBox, QAccessible::SpinBox, QAccessible::Slider,
        QAccessible::List,         QAccessible::Table,    QAccessible::Tree,    QAccessible::Document};
    return !campos.contains(iface->role()) && !accionesPropias(iface).isEmpty();
}

// Rows repeat one kind of control: a name shared by controls of one class in one region is a
// row's button that does not say its row. (A page may offer one action twice in two forms, the
// header's back arrow and the wizard's "Atrás", or a floating button and an empty list's button.)
inline QStringList nombresRepetidos(QWidget *root)
{
    const QList<QWidget *> todas = paradas(root);
    QMap<std::tuple<QWidget *, QString, QString>, QStringList> porNombre;
    for (QWidget *w : todas) {
        const QString n = nombreDe(w);
        if (!n.isEmpty() && actua(w))
            porNombre[{region(w, todas), QString::fromUtf8(w->metaObject()->className()), n}] << describir(w);
    }
    QStringList out;
    for (auto it = porNombre.cbegin(); it != porNombre.cend(); ++it)
        if (it.value().size() > 1)
            out << QStringLiteral("%1 Tab stops share the name \"%2\" without saying which row each acts on")
                       .arg(it.value().size())
                       .arg(std::get<2>(it.key()));
    return out;
}

inline QStringList desplegables(QWidget *root)
{
    QStringList out;
    for (QComboBox *combo : root->findChildren<QComboBox *>()) {
        if (!enPantalla(combo, root) || interno(combo))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
        const QString valor = combo->currentText();
        const QString nombre = iface ? iface->text(QAccessible::Name) : QString();
        QString etiqueta;
        if (iface)
            for (const auto &[rel, tipo] : iface->relations(QAccessible::Label))
                if (rel && !rel->text(QAccessible::Name).trimmed().isEmpty())
                    etiqueta = rel->text(QAccessible::Name).trimmed();
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        // The bridge hands out the name; the value travels in it, the label in the relation.
        if (etiqueta.isEmpty())
            out << describir(combo) + QStringLiteral(": a drop-down without a labelled-by relation");
        if (!valor.isEmpty() && nombre != valor)
            out << describir(combo) + QStringLiteral(": a drop-down that does not tell its entry \"%1\"").arg(valor);
#else
        if (nombre.isEmpty() || nombre == valor)
            out << describir(combo) + QStringLiteral(": a drop-down without its label as its name");
        if (!valor.isEmpty() && (!iface || iface->text(QAccessible::Value) != valor))
            out << describir(combo) + QStringLiteral(": a drop-down that does not tell its entry \"%1\"").arg(valor);
#endif
        // Its list marks the entry, as a reader that looks for the selected item expects.
        if (!valor.isEmpty() && combo->currentIndex() >= 0) {
            QAccessibleInterface *lista = iface && iface->childCount() > 0 ? iface->child(0) : nullptr;
            QAccessibleTableInterface *tabla = lista ? lista->tableInterface() : nullptr;
            bool marcada = false;
            if (tabla)
                for (QAccessibleInterface *celda : tabla->selectedCells())
                    marcada = marcada || celda->text(QAccessible::Name) == valor;
            if (!marcada)
                out << describir(combo) + QStringLiteral(": its list does not mark the entry \"%1\"").arg(valor);
        }
    }
    return out;
}

// The tooltips a delegate shows over a row apart from the row's own: the names of what it paints
// to be clicked there.
inline QSet<QString> accionesPintadas(QAbstractItemView *vista, const QModelIndex &index)
{
    QSet<QString> out;
    const QString propia = index.data(Qt::ToolTipRole).toString();
    const QRect fila = vista->visualRect(index).intersected(vista->viewport()->rect());
    constexpr int kPaso = 4;
    for (int y = fila.top() + 1; y < fila.bottom(); y += kPaso) {
        for (int x = fila.left() + 1; x < fila.right(); x += kPaso) {
            const QPoint p(x, y);
            QHelpEvent ayuda(QEvent::ToolTip, p, vista->viewport()->mapToGlobal(p));
            if (!QCoreApplication::sendEvent(vista->viewport(), &ayuda))
                continue;
            const QString texto = QToolTip::text();
            if (!texto.isEmpty() && texto != propia)
                out.insert(texto);
        }
    }
    return out;
}

inline QStringList filas(QWidget *root)
{
    QStringList out;
    for (QListView *vista : root->findChildren<QListView *>()) {
        if (!enPantalla(vista, root))
            continue;
        auto *lista = dynamic_cast<VisibleRowsAccessible *>(QAccessible::queryAccessibleInterface(vista));
        if (!lista)
            continue;
        const auto [primera, ultima] = lista->visibleRows();
        QHash<QString, int> accionesPorNombre;
        for (int f = primera; f <= ultima; ++f) {
            const QModelIndex index = vista->model()->index(f, 0, vista->rootIndex());
            QAccessibleInterface *fila = lista->rowInterface(index);
            if (!fila)
                continue;
            const QString nombreFila = fila->text(QAccessible::Name);
            if (nombreFila.trimmed().isEmpty())
                out << describir(vista) + QStringLiteral(": row %1 has no accessible name").arg(f);
            const QStringList acciones = accionesPropias(fila);
            for (const QString &a : acciones)
                if (a != QAccessibleActionInterface::pressAction() && a != QAccessibleActionInterface::showMenuAction())
                    ++accionesPorNombre[a];
            QAccessibleActionInterface *ai = fila->actionInterface();
            for (const QString &pintada : accionesPintadas(vista, index)) {
                bool ofrecida = false;
                for (const QString &a : acciones)
                    ofrecida = ofrecida || a.startsWith(pintada, Qt::CaseInsensitive) ||
                               (ai && ai->localizedActionName(a).startsWith(pintada, Qt::CaseInsensitive));
                if (!ofrecida)
                    out << describir(vista) +
                               QStringLiteral(": row \"%1\" paints \"%2\" but offers no such accessibility action")
                                   .arg(nombreFila.section(QLatin1Char('\n'), 0, 0).left(50), pintada);
            }
        }
        for (auto it = accionesPorNombre.cbegin(); it != accionesPorNombre.cend(); ++it)
            if (it.value() > 1)
                out << describir(vista) +
                           QStringLiteral(": %1 rows share the action \"%2\" without saying which row it acts on")
                               .arg(it.value())
                               .arg(it.key());
    }
    QToolTip::hideText();
    return out;
}

inline QRect enGlobal(const QWidget *w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Whether the screen shows `a` before `b`: compared as the two sibling regions that hold them
// under their nearest common ancestor (the side bar before the content, a card before the next),
// in lines from the top and from the left along a line.
inline bool seVeAntes(QWidget *a, QWidget *b)
{
    QList<QWidget *> cadena;
    for (QWidget *w = a; w; w = w->parentWidget())
        cadena << w;
    QWidget *rb = b;
    QWidget *comun = nullptr;
    for (QWidget *w = b; w; w = w->parentWidget()) {
        if (cadena.contains(w)) {
            comun = w;
            break;
        }
        rb = w;
    }
    if (!comun || comun == a)
        return true; // a holds b: the container comes first
    if (comun == b)
        return false;
    QWidget *ra = cadena.at(cadena.indexOf(comun) - 1);
    const QRect ga = enGlobal(ra), gb = enGlobal(rb);
    const auto enLinea = [](const QRect &x, const QRect &y) {
        const int c = x.center().y();
        return c >= y.top() && c <= y.bottom();
    };
    if (enLinea(ga, gb) || enLinea(gb, ga))
        return ga.left() != gb.left() ? ga.left() < gb.left() : ga.top() <= gb.top();
    return ga.top() < gb.top();
}

// One round of Tab: the stops met on the way in (from where it started) and those Tab goes round.
struct RondaTab {
    QList<QWidget *> entrada;
    QList<QWidget *> ronda;
};

// The stops as Tab reaches them, by pressing Tab as a user does from a stop until the focus comes
// back to a stop it met (what a page does when Tab is pressed, such as putting content built late
// in its place, takes part). A widget that keeps the focus through many presses (a table that walks
// its cells) counts once; one that keeps it for good is a trap. Tab may go round a part of the
// window only (the shell's side bar and its page, reached from each other with F6): the walk starts
// again at the first stop not met yet, part by part. Without an active window to type into, the
// focus chain as it stands.
inline QList<RondaTab> recorridoTab(QWidget *root, QStringList &trampas)
{
    const QList<QWidget *> estaticas = paradas(root);
    QWidget *ventana = root->window();
    if (estaticas.size() < 2)
        return {{{}, estaticas}};
    ventana->activateWindow();
    if (!QTest::qWaitForWindowActive(ventana))
        return {{{}, estaticas}};
    const auto enRaiz = [root](QWidget *w) {
        QWidget *duenio = interno(w) && w->parentWidget() ? w->parentWidget() : w;
        return (duenio == root || root->isAncestorOf(duenio)) ? duenio : nullptr;
    };
    QList<RondaTab> rondas;
    QSet<QWidget *> vistas;
    for (QWidget *primera : estaticas) {
        if (vistas.contains(primera))
            continue;
        primera->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QList<QWidget *> out;
        qsizetype inicio = 0;
        QWidget *actual = QApplication::focusWidget();
        for (int pulsaciones = 0; actual && pulsaciones < 20 * (estaticas.size() + 10); ++pulsaciones) {
            if (out.isEmpty() || out.constLast() != actual)
                out << actual;
            QTest::keyClick(actual, Qt::Key_Tab);
            QWidget *siguiente = QApplication::focusWidget();
            int quietas = 0;
            while (siguiente == actual && quietas < 400) {
                QTest::keyClick(actual, Qt::Key_Tab);
                siguiente = QApplication::focusWidget();
                ++quietas;
            }
            if (siguiente == actual) {
                trampas << describir(actual) + QStringLiteral(": Tab never leaves it");
                break;
            }
            if (out.contains(siguiente)) {
                inicio = out.indexOf(siguiente);
                break;
            }
            actual = siguiente;
        }
        // Only what lies in `root` (a page in its window), as Tab meets it.
        RondaTab r;
        for (qsizetype i = 0; i < out.size(); ++i) {
            vistas.insert(out.at(i));
            QWidget *w = enRaiz(out.at(i));
            if (!w)
                continue;
            vistas.insert(w);
            QList<QWidget *> &parte = i < inicio ? r.entrada : r.ronda;
            if (parte.isEmpty() || parte.constLast() != w)
                parte << w;
        }
        rondas << r;
        if (!trampas.isEmpty())
            break;
    }
    return rondas;
}

inline QStringList ordenTab(QWidget *root)
{
    QStringList out;
    const auto atrasDe = [](QWidget *de, QWidget *a) {
        return QStringLiteral("Tab goes from %1 to %2, which the screen shows before it").arg(describir(de), describir(a));
    };
    for (const RondaTab &r : recorridoTab(root, out)) {
        // The way in reads forwards, stop by stop (the step into the round goes from one part of the
        // window to another: a page with one control lets Tab out to the side bar).
        for (qsizetype i = 0; i + 1 < r.entrada.size(); ++i)
            if (!seVeAntes(r.entrada.at(i), r.entrada.at(i + 1)))
                out << atrasDe(r.entrada.at(i), r.entrada.at(i + 1));
        const QList<QWidget *> &orden = r.ronda;
        if (orden.size() < 3)
            continue;
        // Around the whole ring exactly one step goes back (from the last stop to the first).
        QList<int> atras;
        for (int i = 0; i < orden.size(); ++i)
            if (!seVeAntes(orden.at(i), orden.at((i + 1) % orden.size())))
                atras << i;
        if (atras.size() <= 1)
            continue;
        for (int i : atras)
            out << atrasDe(orden.at(i), orden.at((i + 1) % orden.size()));
    }
    return out;
}

inline QStringList faltas(QWidget *root)
{
    QStringList out;
    out << sinNombre(root) << nombresRepetidos(root) << desplegables(root) << filas(root) << ordenTab(root);
    out.removeDuplicates();
    return out;
}

} // namespace RecorridoAccesible
