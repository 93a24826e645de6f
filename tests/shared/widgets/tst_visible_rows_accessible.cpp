// What assistive technology sees of a kit list: only the rows on screen, each with its text,
// place, state and a press action that opens it, at any size of the list and wherever it is
// scrolled to.
#include "shared/widgets/activatable_list_view.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStringListModel>
#include <QtTest>

namespace {

// Holds the accessible children of a list view against the rows that its own geometry puts on
// screen. The tests fill the view from a string model, show it and wait until it is exposed,
// because row rectangles and the scroll range depend on a finished layout. The first test compares
// both sides at several sizes and scroll positions, the second follows one interface through a
// scroll, a model reset and a selection, and the third reaches the same row action by five kinds
// of input. Models are declared before their views, so they outlive them.
QStringList filas(int n)
{
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("Fila %1").arg(i);
    return out;
}

// The rows whose rectangles meet the viewport, counted the plain way.
QList<int> filasEnPantalla(QListView &v)
{
    QList<int> out;
    // Tries each row of the model, 50 000 in the largest case, so the expected list does not
    // depend on how the interface finds its rows. A row cut by the edge counts, since intersects()
    // needs only a shared part, and the ascending order is what child positions are compared with.
    for (int i = 0; i < v.model()->rowCount(); ++i)
        if (v.visualRect(v.model()->index(i, 0)).intersects(v.viewport()->rect()))
            out << i;
    return out;
}

} // namespace

class TstVisibleRowsAccessible : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void soloLasFilasEnPantalla_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("scroll"); // per mille of the scroll range
        QTest::addColumn<bool>("grilla");
        QTest::newRow("50 000 rows, top") << 50000 << 0 << false;
        QTest::newRow("50 000 rows, middle") << 50000 << 500 << false;
        QTest::newRow("50 000 rows, bottom") << 50000 << 1000 << false;
        QTest::newRow("fewer rows than fit") << 3 << 0 << false;
        // Here the expected list is empty, so the loop over rows is skipped and the closing checks
        // ask for child 0 and child -1, both of which must be null.
        QTest::newRow("no rows") << 0 << 0 << false;
        QTest::newRow("grid, middle") << 5000 << 500 << true;
    }

    void soloLasFilasEnPantalla()
    {
        QFETCH(int, total);
        QFETCH(int, scroll);
        QFETCH(bool, grilla);
        QStringListModel modelo(filas(total));
        ActivatableListView vista;
        // In a view 400 pixels wide up to three cells of 120 fit side by side, so a count that
        // assumes one row per line would miss items here.
        if (grilla) {
            vista.setViewMode(QListView::IconMode);
            vista.setGridSize(QSize(120, 60));
            vista.setResizeMode(QListView::Adjust);
        }
        vista.setUniformItemSizes(true);
        vista.setModel(&modelo);
        vista.resize(400, 300);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        QScrollBar *barra = vista.verticalScrollBar();
        // 500 lands in the middle of the range and 1000 exactly on its maximum. The product is
        // taken in 64 bits because a range above 2 147 483 would overflow an int once multiplied
        // by 1000. When all rows fit, the range is 0 and the bar stays at its minimum.
        barra->setValue(barra->minimum() + int(qint64(barra->maximum() - barra->minimum()) * scroll / 1000));
        QCoreApplication::processEvents();

        QAccessibleInterface *lista = QAccessible::queryAccessibleInterface(&vista);
        QVERIFY(lista);
        QCOMPARE(lista->role(), QAccessible::List);
        const QList<int> enPantalla = filasEnPantalla(vista);
        QCOMPARE(lista->childCount(), enPantalla.size());
        // Equal counts alone would also hold if both sides listed the whole model. The ceiling of
        // 60 rules that out for the rows with 5 000 and 50 000 items.
        QVERIFY(lista->childCount() < 60);
        for (int i = 0; i < enPantalla.size(); ++i) {
            QAccessibleInterface *fila = lista->child(i);
            QVERIFY(fila);
            QCOMPARE(fila->role(), QAccessible::ListItem);
            QCOMPARE(fila->text(QAccessible::Name), QStringLiteral("Fila %1").arg(enPantalla[i]));
            // Position and parent must lead back to where the child came from. The parent is
            // compared by pointer, so it has to be the very interface the test started with.
            QCOMPARE(lista->indexOfChild(fila), i);
            QCOMPARE(fila->parent(), lista);
            QVERIFY(!fila->state().offscreen);
            // The row under a point of its rectangle is that row.
            const QRect r = fila->rect();
            // A row cut by the viewport's edge may have its own centre outside the view. Clipping
            // first keeps the point on the visible part: of a row 20 pixels high with 6 showing at
            // the bottom, the centre would be 10 down, the clipped one about 3. Both rectangles
            // are in screen coordinates.
            const QRect dentro = r.intersected(QRect(vista.viewport()->mapToGlobal(QPoint(0, 0)), vista.viewport()->size()));
            QCOMPARE(lista->childAt(dentro.center().x(), dentro.center().y()), fila);
        }
        QVERIFY(!lista->child(enPantalla.size()));
        QVERIFY(!lista->child(-1));
    }

    // Scrolling, searching (a reset) and selecting: the children follow what is on screen, and a
    // row pressed through its action opens as a click opens it.
    void siguenLaPantallaYAbren()
    {
        QStringListModel modelo(filas(1000));
        ActivatableListView vista;
        QList<int> abiertas;
        vista.abrir = [&](const QModelIndex &i) { abiertas << i.row(); };
        vista.setModel(&modelo);
        vista.resize(300, 200);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        // Fetched once and asked again after the scroll and the reset, so the interface has to
        // answer from the present state of the view, not from a list made at this point.
        QAccessibleInterface *lista = QAccessible::queryAccessibleInterface(&vista);
        QCOMPARE(lista->child(0)->text(QAccessible::Name), QStringLiteral("Fila 0"));

        vista.scrollTo(modelo.index(700, 0), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        QCOMPARE(lista->child(0)->text(QAccessible::Name), QStringLiteral("Fila 700"));

        // setStringList() resets the model while the view is scrolled to row 700. Neither the old
        // position nor the old rows may show through: the two new rows are the whole list.
        modelo.setStringList({QStringLiteral("Ana"), QStringLiteral("Beto")});
        QCoreApplication::processEvents();
        QCOMPARE(lista->childCount(), 2);
        QCOMPARE(lista->child(1)->text(QAccessible::Name), QStringLiteral("Beto"));

        vista.setFocus();
        vista.setCurrentIndex(modelo.index(1, 0));
        // Taken after the reset, because a child obtained earlier stood for a row of the old
        // contents.
        QAccessibleInterface *beto = lista->child(1);
        QVERIFY(beto->state().selected);
        QVERIFY(!lista->child(0)->state().selected);
        QAccessibleActionInterface *acciones = beto->actionInterface();
        QVERIFY(acciones);
        QCOMPARE(acciones->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // Opening is checked right after the call, without running the event loop, so the press
        // action has to call abrir before it returns. The row actions of the next test are held to
        // the opposite.
        acciones->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(abiertas, QList<int>{1});
    }

    // What a row offers besides opening reaches everybody from one list of actions: a screen
    // reader finds each as an action of the row named with the row (and the row's menu), the
    // current row runs it by its key, and the menu the Menu key or Shift+F10 opens holds it; each
    // acts on its own row, after the caller has returned.
    void accionesDeLaFila_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("screen reader") << "lector";
        QTest::newRow("key") << "tecla";
        QTest::newRow("Shift+F10") << "mayusF10";
        QTest::newRow("Menu key") << "menu";
        QTest::newRow("right click") << "raton";
    }

    void accionesDeLaFila()
    {
        QFETCH(QString, como);
        QStringListModel modelo(QStringList{QStringLiteral("Ana"), QStringLiteral("Beto"), QStringLiteral("Ciro")});
        ActivatableListView vista;
        QStringList hechas;
        vista.setRowActions([&hechas](const QModelIndex &i) {
            // The row's text is copied into each trigger, because a trigger runs after this
            // function has returned and must still name its own row.
            const QString fila = i.data().toString();
            if (fila == QLatin1String("Ciro"))
                return QList<RowAction>{};
            return QList<RowAction>{{.text = QStringLiteral("Llamar"),
                                     .accessibleName = QStringLiteral("Llamar a ") + fila,
                                     .key = QStringLiteral("llamar"),
                                     .trigger = [&hechas, fila] { hechas << QStringLiteral("llamar ") + fila; }},
                                    {.text = QStringLiteral("Borrar"),
                                     .accessibleName = QStringLiteral("Borrar ") + fila,
                                     .key = QStringLiteral("borrar"),
                                     .shortcut = QKeySequence(Qt::Key_Delete),
                                     .destructive = true,
                                     .trigger = [&hechas, fila] { hechas << QStringLiteral("borrar ") + fila; }}};
        });
        vista.setModel(&modelo);
        vista.resize(300, 200);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        QAccessibleInterface *lista = QAccessible::queryAccessibleInterface(&vista);
        QAccessibleActionInterface *beto = lista->child(1)->actionInterface();
        // The order is part of the check: opening first, then the row's actions in the order of
        // the list under their accessible names, and the menu last.
        QCOMPARE(beto->actionNames(),
                 (QStringList{QAccessibleActionInterface::pressAction(), QStringLiteral("Llamar a Beto"),
                              QStringLiteral("Borrar Beto"), QAccessibleActionInterface::showMenuAction()}));
        QCOMPARE(beto->localizedActionName(QAccessibleActionInterface::showMenuAction()),
                 QStringLiteral("Más acciones"));
        QCOMPARE(beto->keyBindingsForAction(QStringLiteral("Borrar Beto")), QStringList{QStringLiteral("Del")});
        // A row without actions offers only its opening.
        QCOMPARE(lista->child(2)->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});

        vista.setFocus(Qt::TabFocusReason);
        vista.setCurrentIndex(modelo.index(1, 0));
        QVERIFY2(vista.keyHint().contains(QStringLiteral("Supr: Borrar")), qPrintable(vista.keyHint()));
        QVERIFY(vista.keyHint().contains(QStringLiteral("Mayús+F10")));
        // A failed check in here ends the lambda, not the test, which then goes on to the final
        // comparison. The menu must have been opened without blocking, or the caller would not get
        // as far as this call.
        const auto elegirEnMenu = [](const QString &clave) {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->accessibleName(), QStringLiteral("Acciones: Beto"));
            // Its entries are on the bus as the menu's items, the active one focused.
            QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
            QCOMPARE(m->role(), QAccessible::PopupMenu);
            QCOMPARE(m->text(QAccessible::Name), QStringLiteral("Acciones: Beto"));
            QStringList entradas;
            for (int i = 0; i < m->childCount(); ++i) {
                QCOMPARE(m->child(i)->role(), QAccessible::MenuItem);
                entradas << m->child(i)->text(QAccessible::Name);
            }
            QCOMPARE(entradas, (QStringList{"Llamar", "Borrar"}));
            QVERIFY(m->child(0)->state().focused);
            // Each entry carries its action's key as data. From "Llamar", active at first, one
            // Down reaches "borrar". The key has to belong to an entry, or the loop would not end;
            // the comparison of the entries above makes sure of that.
            while (menu->activeAction()->data().toString() != clave)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        };
        if (como == QLatin1String("lector")) {
            beto->doAction(QStringLiteral("Borrar Beto"));
            QVERIFY(hechas.isEmpty()); // after the caller returns
        } else if (como == QLatin1String("tecla")) {
            QTest::keyClick(&vista, Qt::Key_Delete);
        } else if (como == QLatin1String("mayusF10")) {
            QTest::keyClick(&vista, Qt::Key_F10, Qt::ShiftModifier);
            elegirEnMenu(QStringLiteral("borrar"));
        } else {
            const QRect r = vista.visualRect(modelo.index(1, 0));
            // A keyboard request carries no position inside the view, so the row must come from
            // the current index. The mouse one points at the centre of Beto's rectangle.
            const bool teclado = como == QLatin1String("menu");
            QContextMenuEvent evento(teclado ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                                     teclado ? QPoint() : r.center(), vista.viewport()->mapToGlobal(r.center()));
            if (teclado)
                vista.setCurrentIndex(modelo.index(1, 0));
            QCoreApplication::sendEvent(vista.viewport(), &evento);
            elegirEnMenu(QStringLiteral("borrar"));
        }
        // Waits for the deferred trigger. Comparing the whole list also catches an action that ran
        // twice or the wrong one running beside it.
        QTRY_COMPARE(hechas, QStringList{QStringLiteral("borrar Beto")});
    }
};

QTEST_MAIN(TstVisibleRowsAccessible)
#include "tst_visible_rows_accessible.moc"
