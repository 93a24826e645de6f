/*
 * Measures and paints the parts that the dashboard's cards have in common. Size queries and
 * painting both go through the same wrapping and measuring functions, so a card's height agrees
 * with the lines drawn in it. Results of these two functions are cached per thread, keyed by
 * everything they depend on; the painting functions keep no state.
 */
#include "modules/dashboard/widgets/tarjeta_pintor.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"

#include <QAbstractItemView>
#include <QCache>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionViewItem>
#include <QTextLayout>

// Without a view in the option, the width of its rectangle is used instead.
int TarjetaPintor::anchoFila(const QStyleOptionViewItem &option)
{
    if (auto *vista = qobject_cast<const QAbstractItemView *>(option.widget))
        return vista->viewport()->width();
    return option.rect.width();
}

namespace {

QStringList partirSinMemoria(const QString &texto, const QFont &fuente, int anchoPrimera, int ancho, int maxLineas)
{
    QStringList out;
    QTextLayout layout(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcion);
    layout.beginLayout();
    // A limit of 0 goes on until the layout has no more lines.
    while (maxLineas == 0 || out.size() < maxLineas) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid())
            break;
        // The floor of 20 pixels keeps a very narrow or negative width from reaching the layout.
        const int w = qMax(20, out.isEmpty() ? anchoPrimera : ancho);
        linea.setLineWidth(w);
        const int fin = linea.textStart() + linea.textLength();
        // True on the last allowed line when text remains. With a limit of 3, that is when 2 lines
        // are stored; the whole remainder is joined into one line and elided to the width.
        if (maxLineas > 0 && out.size() == maxLineas - 1 && fin < texto.size()) {
            const QString resto = texto.mid(linea.textStart()).simplified();
            out.append(QFontMetrics(fuente).elidedText(resto, Qt::ElideRight, w));
        } else {
            QString parte = texto.mid(linea.textStart(), linea.textLength());
            // A break character belongs to the line it ends, and would add an empty line when the
            // part is drawn.
            while (parte.endsWith(QLatin1Char('\n')) || parte.endsWith(QChar::LineSeparator))
                parte.chop(1);
            out.append(parte);
        }
    }
    layout.endLayout();
    return out;
}

} // namespace

QStringList TarjetaPintor::partir(const QString &texto, const QFont &fuente, int anchoPrimera, int ancho, int maxLineas)
{
    // A list of cards asks each card's lines for every size query and again to paint it; shaping
    // the text was a third of opening the dashboard. The same text, font and widths break the same way.
    thread_local QCache<QString, QStringList> hechas(512);
    // The text goes last, after the separators, so characters in it cannot be taken for one of the
    // numbers.
    const QString clave =
        QStringLiteral("%1\x1f%2\x1f%3\x1f%4\x1f").arg(fuente.key()).arg(anchoPrimera).arg(ancho).arg(maxLineas) +
        texto;
    if (const QStringList *lineas = hechas.object(clave))
        return *lineas;
    const QStringList lineas = partirSinMemoria(texto, fuente, anchoPrimera, ancho, maxLineas);
    // The cache owns the new list and may drop it later, which is why callers get a copy.
    hechas.insert(clave, new QStringList(lineas));
    return lineas;
}

int TarjetaPintor::anchoDe(const QString &texto, const QFont &fuente)
{
    thread_local QCache<QString, int> medidos(256);
    const QString clave = fuente.key() + QChar(0x1f) + texto;
    if (const int *ancho = medidos.object(clave))
        return *ancho;
    const int ancho = QFontMetrics(fuente).horizontalAdvance(texto);
    medidos.insert(clave, new int(ancho));
    return ancho;
}

void TarjetaPintor::tarjeta(QPainter *p, const QRect &r, const QColor &relleno, const QColor &borde)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath sombra;
    // Moved 2 pixels down and 1 pixel narrower at each side, so the shadow shows below the card.
    sombra.addRoundedRect(QRectF(r).translated(0, 2).adjusted(1, 0, -1, 0), kRadio, kRadio);
    p->fillPath(sombra, AppColors::shadowMedium());
    QPainterPath forma;
    // The half-pixel inset centres the 1-pixel border on whole pixels: with a left edge at 10, the
    // line runs at 10.5 and covers 10 to 11.
    forma.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), kRadio, kRadio);
    p->fillPath(forma, relleno);
    p->setPen(QPen(borde, 1));
    p->drawPath(forma);
    p->restore();
}

QFont TarjetaPintor::fuenteFecha()
{
    return AppFonts::inter(12);
}

void TarjetaPintor::fecha(QPainter *p, int x, int y, int alto, const QString &texto, const QColor &color)
{
    const qreal escala = p->device()->devicePixelRatioF();
    // Centres the 14-pixel clock: in a height of 20 it starts 3 pixels down.
    p->drawPixmap(x, y + (alto - 14) / 2, MaterialIcons::pixmap(QStringLiteral("access_time"), color, 14, escala));
    p->setPen(color);
    p->setFont(fuenteFecha());
    // 20 is the clock's 14 pixels plus a gap of 6. The pen and font set above stay on the painter
    // afterwards.
    p->drawText(QRect(x + 20, y, 400, alto), Qt::AlignVCenter | Qt::AlignLeft, texto);
}
