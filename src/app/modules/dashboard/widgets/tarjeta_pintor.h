#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QPainter;
class QStyleOptionViewItem;

// What the painted note and case cards of the dashboard share: their fonts, the card itself, the
// wrapping of a text into lines, and the clock with the relative date at the card's foot.
namespace TarjetaPintor {

constexpr int kHueco = 12;   // below each card
constexpr int kRelleno = 16; // inside a card
constexpr int kRadio = 12;

// The width rows are laid out for: the view's viewport (rows grow with it).
int anchoFila(const QStyleOptionViewItem &option);
// `texto` broken into lines: the first `anchoPrimera` wide, the others `ancho`; at most
// `maxLineas` (0: all), the last one ending in "…" when text is left over.
QStringList partir(const QString &texto, const QFont &fuente, int anchoPrimera, int ancho, int maxLineas);
// How wide `texto` is in `fuente` (a card's label, asked for every card).
int anchoDe(const QString &texto, const QFont &fuente);
// A raised card: a soft shadow, the fill and a 1-pixel border.
void tarjeta(QPainter *p, const QRect &r, const QColor &relleno, const QColor &borde);
// A small clock and the date text at (x, y), `alto` high, in `color`.
void fecha(QPainter *p, int x, int y, int alto, const QString &texto, const QColor &color);
QFont fuenteFecha();

} // namespace TarjetaPintor
