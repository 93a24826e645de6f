#pragma once

// Driving widgets the way a user does and reading what the window shows: typing key by key,
// clicking a list row, the texts of a model and the message bars over a window.
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "support/modelo_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QList>
#include <QListView>
#include <QStringList>
#include <QWheelEvent>
#include <QtTest>

// Types `texto` into `editor` key by key, as a keyboard would (also letters beyond ASCII, which
// QTest::keyClicks cannot send; a line break is the Return key).
inline void teclear(QWidget *editor, const QString &texto)
{
    editor->setFocus();
    for (const QChar ch : texto) {
        if (ch == QLatin1Char('\n')) {
            QTest::keyClick(editor, Qt::Key_Return);
        } else if (ch.unicode() < 0x80) {
            QTest::keyClick(editor, ch.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(editor, &press);
            QCoreApplication::sendEvent(editor, &release);
        }
    }
}

// Turns the mouse wheel `muescas` notches over the middle of `w` (negative: towards the user, as
// when scrolling down a page), as the window system delivers it.
inline void girarRueda(QWidget *w, int muescas)
{
    const QPointF centro = QRectF(w->rect()).center();
    QWheelEvent rueda(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, 120 * muescas), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &rueda);
}

// The rectangle of row `fila` once the view has laid its items out.
inline QRect rectFila(QListView *vista, int fila)
{
    const QModelIndex i = vista->model()->index(fila, 0);
    for (int intento = 0; intento < 100 && vista->visualRect(i).isEmpty(); ++intento)
        QTest::qWait(10);
    return vista->visualRect(i);
}

// Clicks the middle of row `fila`.
inline void clicFila(QListView *vista, int fila)
{
    const QRect r = rectFila(vista, fila);
    QVERIFY(r.isValid());
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, r.center());
}

// The message bars shown over the window of `w`, oldest first.
inline QList<MessageBarItem *> barras(QWidget *w)
{
    MessageBar *bar = MessageBar::of(w);
    return bar ? bar->bars() : QList<MessageBarItem *>();
}

inline QStringList textosBarras(QWidget *w)
{
    QStringList out;
    for (MessageBarItem *b : barras(w))
        out << b->text();
    return out;
}

inline MessageBarItem *ultimaBarra(QWidget *w)
{
    const QList<MessageBarItem *> b = barras(w);
    return b.isEmpty() ? nullptr : b.last();
}

// Keeps a picture of `w` as <nombre>.png in the folder QUORVEX_TEST_OUTPUT names, when it is set,
// for looking at what a test drove.
inline void guardarCaptura(QWidget *w, const QString &nombre)
{
    const QString dir = qEnvironmentVariable("QUORVEX_TEST_OUTPUT");
    if (dir.isEmpty())
        return;
    QTest::qWait(50); // layouts settle
    w->grab().save(QDir(dir).filePath(nombre + QStringLiteral(".png")));
}
