/*
 * Draws a technical case as a card and tells the view how tall that card is. Sizing and painting
 * both take their text from one helper, which reads the model and wraps the title and the filled
 * fields to the row width. Nothing is kept between calls, so the two agree as long as both get the
 * same width. The vertical steps are written out twice, once summed and once drawn, and have to
 * change together.
 */
#include "modules/dashboard/widgets/caso_tecnico_card_delegate.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/dashboard/models/casos_tecnicos_list_model.h"
#include "modules/dashboard/widgets/tarjeta_pintor.h"

#include <QFontMetrics>
#include <QPainter>

using namespace TarjetaPintor;

namespace {

constexpr int kSeparacion = 8;
constexpr int kAltoFecha = 18;

QFont fuenteTitulo()
{
    return AppFonts::inter(16, QFont::Bold);
}

QFont fuenteEtiqueta()
{
    return AppFonts::inter(13, QFont::Bold);
}

QFont fuenteValor()
{
    return AppFonts::inter(13);
}

// The floor of 60 keeps the wrapping width positive for a row narrower than its two paddings; the
// text may then run past the card.
int anchoTexto(int anchoFila)
{
    return qMax(60, anchoFila - 2 * kRelleno);
}

} // namespace

CasoTecnicoCardDelegate::CasoTecnicoCardDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

CasoTecnicoCardDelegate::Lineas CasoTecnicoCardDelegate::lineas(const QModelIndex &index, int anchoFila)
{
    const int ancho = anchoTexto(anchoFila);
    Lineas out;
    out.titulo = partir(index.data(CasosTecnicosListModel::TituloRole).toString(), fuenteTitulo(), ancho, ancho, 2);
    const auto agregar = [&](const QString &etiqueta, const QString &valor, int maxLineas) {
        // An empty field adds no entry, so it takes up neither a line nor a gap.
        if (valor.isEmpty())
            return;
        // The value begins on its label's line, so its first line loses the width of the bold
        // label and one space. With 300 pixels and a label of 60, the first line wraps at 240 and
        // the next at 300.
        const int sangria = anchoDe(etiqueta + QLatin1Char(' '), fuenteEtiqueta());
        out.info.append({etiqueta, partir(valor, fuenteValor(), ancho - sangria, ancho, maxLineas)});
    };
    agregar(QStringLiteral("Equipo:"), index.data(CasosTecnicosListModel::EquipoRole).toString(), 1);
    agregar(QStringLiteral("Falla:"), index.data(CasosTecnicosListModel::FallaRole).toString(), 2);
    agregar(QStringLiteral("Solución:"), index.data(CasosTecnicosListModel::SolucionRole).toString(), 2);
    return out;
}

QSize CasoTecnicoCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int anchoFila = TarjetaPintor::anchoFila(option);
    const Lineas l = lineas(index, anchoFila);
    const int altoValor = QFontMetrics(fuenteValor()).lineSpacing();
    int alto = kRelleno + int(l.titulo.size()) * QFontMetrics(fuenteTitulo()).lineSpacing();
    for (const auto &info : l.info)
        alto += kSeparacion + int(info.second.size()) * altoValor;
    // Space, divider and space (12 + 1 + 10) and the 18-pixel date row make 41 pixels, plus the
    // bottom padding; paint steps through the same numbers.
    alto += 12 + 1 + 10 + kAltoFecha + kRelleno;
    return {anchoFila, alto + kHueco};
}

void CasoTecnicoCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Theme &tema = QuorvTheme::current();
    const ThemeColors &c = tema.colors;
    const QRect tarjeta = option.rect.adjusted(0, 0, 0, -kHueco);
    TarjetaPintor::tarjeta(p, tarjeta, c.cardBackground, (option.state & QStyle::State_HasFocus) ? c.primary : c.cardBorder);

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const int x = tarjeta.left() + kRelleno;
    const int ancho = anchoTexto(option.rect.width());
    // sizeHint wraps at anchoFila(option) and this at the row's real width; were they to differ,
    // the lines could outgrow the reserved height.
    const Lineas l = lineas(index, option.rect.width());
    int y = tarjeta.top() + kRelleno;

    const QFontMetrics fmTitulo(fuenteTitulo());
    p->setFont(fuenteTitulo());
    p->setPen(c.primary);
    for (const QString &linea : l.titulo) {
        p->drawText(QRect(x, y, ancho, fmTitulo.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, linea);
        y += fmTitulo.lineSpacing();
    }

    QColor etiqueta = c.onSurface;
    etiqueta.setAlphaF(0.7f);
    const int altoValor = QFontMetrics(fuenteValor()).lineSpacing();
    for (const auto &[texto, valor] : l.info) {
        y += kSeparacion;
        p->setFont(fuenteEtiqueta());
        p->setPen(etiqueta);
        p->drawText(QRect(x, y, ancho, altoValor), Qt::AlignLeft | Qt::AlignVCenter, texto);
        // Measured exactly as in lineas, or the first line could overlap its label or run past the
        // width it was wrapped for.
        const int sangria = anchoDe(texto + QLatin1Char(' '), fuenteEtiqueta());
        p->setFont(fuenteValor());
        p->setPen(c.textPrimary);
        for (int i = 0; i < valor.size(); ++i) {
            const int dx = i == 0 ? sangria : 0;
            p->drawText(QRect(x + dx, y, ancho - dx, altoValor), Qt::AlignLeft | Qt::AlignVCenter, valor.at(i));
            y += altoValor;
        }
    }

    y += 12;
    p->fillRect(QRect(x, y, ancho, 1), c.divider);
    y += 1 + 10;
    QColor tenue = c.onSurface;
    tenue.setAlphaF(0.6f);
    fecha(p, x, y, kAltoFecha, index.data(CasosTecnicosListModel::FechaRole).toString(), tenue);
    p->restore();
}
