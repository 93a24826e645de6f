#include "modules/inventario/widgets/producto_pintura.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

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

} // namespace ProductoPintura
