/*
 * Lays text out with QTextLayout and paints it line by line inside a rectangle, in two ways.
 * textoDosLineas() keeps at most two lines and shortens the second, while textoEntero() keeps the
 * whole text and gives way on font size instead. For the latter, ajustarEntero() works out font
 * and lines without painting, so the layout can also be asked for alone. The painter's font stays
 * changed afterwards.
 */
#include "modules/inventario/widgets/producto_pintura.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace ProductoPintura {

QColor azul()
{
    return QColor(0x4C, 0x73, 0xE6);
}

void textoDosLineas(QPainter *p, const QRect &rect, const QString &texto, const QFont &fuente, bool centrarVertical)
{
    const QFontMetrics fm(fuente);
    const int ancho = qMax(1, rect.width());
    QStringList lineas;
    QTextLayout layout(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcion);
    layout.beginLayout();
    while (lineas.size() < 2) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(ancho);
        const int fin = linea.textStart() + linea.textLength();
        // When text remains past the second line, everything from that line's start is cut to the
        // width; simplified() first turns line breaks into spaces.
        if (lineas.size() == 1 && fin < texto.size())
            lineas.append(fm.elidedText(texto.mid(linea.textStart()).simplified(), Qt::ElideRight, ancho));
        else
            lineas.append(texto.mid(linea.textStart(), linea.textLength()).trimmed());
    }
    layout.endLayout();

    const int alto = fm.lineSpacing() * int(lineas.size());
    int y = centrarVertical ? rect.top() + (rect.height() - alto) / 2 : rect.top();
    p->setFont(fuente);
    for (const QString &l : lineas) {
        p->drawText(QRect(rect.left(), y, ancho, fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, l);
        y += fm.lineSpacing();
    }
}

namespace {

QStringList lineasEnteras(const QString &texto, const QFont &fuente, int ancho)
{
    QStringList lineas;
    QTextLayout layout(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcion);
    layout.beginLayout();
    for (;;) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(qMax(1, ancho));
        lineas.append(texto.mid(linea.textStart(), linea.textLength()).trimmed());
    }
    layout.endLayout();
    return lineas;
}

} // namespace

// `fuente` must be sized in pixels: for a font sized in points pixelSize() is -1, and neither loop
// would shrink it.
Ajuste ajustarEntero(const QString &texto, const QFont &fuente, const QRect &rect, Encaje encaje)
{
    Ajuste a{fuente, {}};
    QString partible = texto;
    if (encaje == Encaje::Monto) {
        while (QFontMetrics(a.fuente).horizontalAdvance(texto) > rect.width() && a.fuente.pixelSize() > 10)
            a.fuente.setPixelSize(a.fuente.pixelSize() - 1);
        // An amount that still does not fit breaks after its symbol or a thousands separator,
        // never inside a group of digits nor before the cents: a zero-width space after each of
        // those offers the break.
        const qsizetype decimal = std::max(texto.lastIndexOf(u','), texto.lastIndexOf(u'.'));
        // In "1.234.567,50" the comma comes last, so breaks are offered after the two points only.
        partible.clear();
        for (qsizetype i = 0; i < texto.size(); ++i) {
            partible += texto.at(i);
            if ((texto.at(i) == u',' || texto.at(i) == u'.' || texto.at(i) == u' ') && i != decimal)
                partible += QChar(0x200B);
        }
    }
    // Lays out again from the start, since another font size moves the breaks, and takes the
    // zero-width spaces out so that they are not painted.
    const auto partir = [&] {
        a.lineas = lineasEnteras(partible, a.fuente, rect.width());
        for (QString &l : a.lineas)
            l.remove(QChar(0x200B));
    };
    partir();
    // Two lines of 16 need 32 pixels, so in a height of 30 the font drops a pixel and the text is
    // broken again. At 9 pixels this stops, whatever the height.
    while (QFontMetrics(a.fuente).lineSpacing() * a.lineas.size() > rect.height() && a.fuente.pixelSize() > 9) {
        a.fuente.setPixelSize(a.fuente.pixelSize() - 1);
        partir();
    }
    return a;
}

void textoEntero(QPainter *p, const QRect &rect, const QString &texto, const QFont &fuente, Qt::Alignment horizontal,
                 Encaje encaje)
{
    if (rect.width() <= 0 || texto.isEmpty())
        return;
    const Ajuste a = ajustarEntero(texto, fuente, rect, encaje);
    const QFontMetrics fm(a.fuente);
    // Lines taller than `rect` make the difference negative, so they run over equally above and
    // below.
    int y = rect.top() + (rect.height() - fm.lineSpacing() * int(a.lineas.size())) / 2;
    p->setFont(a.fuente);
    for (const QString &l : a.lineas) {
        p->drawText(QRect(rect.left(), y, rect.width(), fm.lineSpacing()), horizontal | Qt::AlignVCenter, l);
        y += fm.lineSpacing();
    }
}

} // namespace ProductoPintura
