#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// A notice with one answer, in the kit's grammar: the title (after `icono` in `color`, when
// given), the texts and one filled button at the right. A dialog that may not be closed otherwise
// (`cerrable` false) ignores Escape.
QDialog *dialogoSimple(QWidget *parent, const QString &titulo, const QStringList &textos, const QString &boton,
                       bool cerrable, const QString &icono = QString(), const QColor &color = QColor());
