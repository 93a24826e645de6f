#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Details the inventory's painted rows and cards share.
namespace ProductoPintura {

// The accent blue of prices, the edit button and the "Todos" chip: #4C73E6.
QColor azul();
// `texto` in at most two lines within `rect` (top-aligned, vertically centred when it takes
// one), the second cut with an ellipsis when text is left; in the painter's pen.
void textoDosLineas(QPainter *p, const QRect &rect, const QString &texto, const QFont &fuente,
                    bool centrarVertical = true);

} // namespace ProductoPintura
