#include "modules/dashboard/widgets/tarjeta_pintor.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionViewItem>
#include <QTextLayout>

int TarjetaPintor::anchoFila(const QStyleOptionViewItem &option)
{
    if (auto *vista = qobject_cast<const QAbstractItemView *>(option.widget))
        return vista->viewport()->width();
    return option.rect.width();
}

QStringList TarjetaPintor::partir(const QString &texto, const QFont &fuente, int anchoPrimera, int ancho, int maxLineas)
{
    QStringList out;
    QTextLayout layout(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcion);
    layout.beginLayout();
    while (maxLineas == 0 || out.size() < maxLineas) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid())
            break;
        const int w = qMax(20, out.isEmpty() ? anchoPrimera : ancho);
        linea.setLineWidth(w);
        const int fin = linea.textStart() + linea.textLength();
        if (maxLineas > 0 && out.size() == maxLineas - 1 && fin < texto.size()) {
            const QString resto = texto.mid(linea.textStart()).simplified();
            out.append(QFontMetrics(fuente).elidedText(resto, Qt::ElideRight, w));
        } else {
            QString parte = texto.mid(linea.textStart(), linea.textLength());
            while (parte.endsWith(QLatin1Char('\n')) || parte.endsWith(QChar::LineSeparator))
                parte.chop(1);
            out.append(parte);
        }
    }
    layout.endLayout();
    return out;
}

void TarjetaPintor::tarjeta(QPainter *p, const QRect &r, const QColor &relleno, const QColor &borde)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath sombra;
    sombra.addRoundedRect(QRectF(r).translated(0, 2).adjusted(1, 0, -1, 0), kRadio, kRadio);
    p->fillPath(sombra, AppColors::shadowMedium());
    QPainterPath forma;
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
    p->drawPixmap(x, y + (alto - 14) / 2, MaterialIcons::pixmap(QStringLiteral("access_time"), color, 14, escala));
    p->setPen(color);
    p->setFont(fuenteFecha());
    p->drawText(QRect(x + 20, y, 400, alto), Qt::AlignVCenter | Qt::AlignLeft, texto);
}
