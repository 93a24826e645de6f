#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

// Details the inventory's painted rows and cards share.
namespace ProductoPintura {

// The accent blue of prices, the edit button and the "Todos" chip: #4C73E6.
QColor azul();
// `texto` in at most two lines within `rect` (top-aligned, vertically centred when it takes
// one), the second cut with an ellipsis when text is left; in the painter's pen.
void textoDosLineas(QPainter *p, const QRect &rect, const QString &texto, const QFont &fuente,
                    bool centrarVertical = true);

// `texto` whole within `rect`, never cut, vertically centred. A code wraps (at blanks, else
// anywhere) into as many lines as it needs, and takes a smaller font (down to 9 pixels) when those
// lines are taller than `rect`. An amount first takes a smaller font on one line (down to 10
// pixels) and wraps only when even that is too wide, so that its figure stays in one piece.
enum class Encaje { Codigo, Monto };
void textoEntero(QPainter *p, const QRect &rect, const QString &texto, const QFont &fuente,
                 Qt::Alignment horizontal = Qt::AlignLeft, Encaje encaje = Encaje::Codigo);
// How textoEntero() lays `texto` out in `rect`: the font it takes and the lines, top to bottom.
struct Ajuste {
    QFont fuente;
    QStringList lineas;
};
Ajuste ajustarEntero(const QString &texto, const QFont &fuente, const QRect &rect, Encaje encaje = Encaje::Codigo);

} // namespace ProductoPintura
