#pragma once

// Answering the toolkit's own file dialog the way a keyboard user does, for the tests of what
// comes after it (a wizard's next step, the focus).
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

// Once the file dialog shows (the program opens it and waits), types `ruta` in its name field
// and presses Enter. `alCerrar`, when given, runs as the dialog closes: the moment a window
// system may hand the keyboard back to the window below.
inline void responderDialogoArchivo(const QString &ruta, const std::function<void(QFileDialog *)> &alCerrar = {})
{
    auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!d || !d->isVisible()) {
        QTimer::singleShot(10, qApp, [ruta, alCerrar] { responderDialogoArchivo(ruta, alCerrar); });
        return;
    }
    if (alCerrar)
        QObject::connect(d, &QDialog::finished, d, [d, alCerrar] { alCerrar(d); });
    auto *nombre = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    nombre->setFocus(Qt::TabFocusReason);
    nombre->setText(ruta);
    QTest::keyClick(nombre, Qt::Key_Return);
}
