/*
 * Draws a stock number and its state icon in a rounded box whose width follows the number's text.
 * estadoStock() turns stock and minimum into a state, and color(), icono() and nombre() translate
 * that state into what is painted or read aloud. The static paint() does the drawing without
 * needing a widget; paintEvent() passes it the stored numbers. Both sizeHint() and paint() measure
 * through tamano(), so layout and drawing agree.
 */
#include "modules/inventario/widgets/stock_badge.h"

#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/theme_icon.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kIcono = 14;
constexpr int kRelleno = 6;
constexpr int kEspacio = 4;
constexpr int kAlto = 24;

QFont fuente()
{
    return AppFonts::inter(12, QFont::DemiBold);
}

} // namespace

StockBadge::StockBadge(qint64 stock, qint64 minimo, QWidget *parent) : QWidget(parent)
{
    setStock(stock, minimo);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StockBadge::setStock(qint64 stock, qint64 minimo)
{
    // The numbers go in first because estado() works from them. updateGeometry() is needed since a
    // longer number widens sizeHint(), which the fixed size policy follows.
    m_stock = stock;
    m_minimo = minimo;
    setAccessibleName(QString::number(stock));
    setAccessibleDescription(nombre(estado()));
    setToolTip(nombre(estado()));
    updateGeometry();
    update();
}

QColor StockBadge::color(EstadoStock estado)
{
    switch (estado) {
    case EstadoStock::SinStock:
        return QColor(0xEF, 0x44, 0x44);
    case EstadoStock::StockBajo:
        return QColor(0xFF, 0x98, 0x00);
    case EstadoStock::Normal:
        break;
    }
    return QColor(0x10, 0xB9, 0x81);
}

QString StockBadge::icono(EstadoStock estado)
{
    switch (estado) {
    case EstadoStock::SinStock:
        return QStringLiteral("cancel");
    case EstadoStock::StockBajo:
        return QStringLiteral("warning");
    case EstadoStock::Normal:
        break;
    }
    return QStringLiteral("check_circle");
}

QString StockBadge::nombre(EstadoStock estado)
{
    switch (estado) {
    case EstadoStock::SinStock:
        return QStringLiteral("Sin stock");
    case EstadoStock::StockBajo:
        return QStringLiteral("Stock bajo");
    case EstadoStock::Normal:
        break;
    }
    return QStringLiteral("Stock normal");
}

QSize StockBadge::tamano(qint64 stock)
{
    // For a number 20 pixels wide the box is 6 + 14 + 4 + 20 + 6 = 50 wide and 24 high.
    const int texto = QFontMetrics(fuente()).horizontalAdvance(QString::number(stock));
    return QSize(kRelleno + kIcono + kEspacio + texto + kRelleno, kAlto);
}

void StockBadge::paint(QPainter *p, const QPoint &origen, qint64 stock, qint64 minimo, const QColor &fondo)
{
    const EstadoStock e = estadoStock(stock, minimo);
    const QColor c = color(e);
    // Moved in by half a pixel on each side, so that the 1-pixel border runs along pixel centres
    // and stays inside the box: 50 x 24 gives 49 x 23.
    const QRectF caja(QPointF(origen) + QPointF(0.5, 0.5), QSizeF(tamano(stock)) - QSizeF(1, 1));
    // Paired with restore(), so the caller gets its pen, brush, font and render hints back.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QColor relleno = ThemeIcon::withOpacity(c, 0.1);
    p->setPen(QPen(ThemeIcon::withOpacity(c, 0.3), 1));
    p->setBrush(relleno);
    p->drawRoundedRect(caja, 6, 6);
    // The number in the shade of the state colour that reads on the tint (orange on white would not).
    const QColor bajo = fondo.isValid() ? fondo : QuorvTheme::current().colors.cardBackground;
    // `relleno` is translucent, so contrast is measured against the tint laid over `bajo`, not
    // against the tint alone.
    const QColor texto = TextShade::shadeFor(c, ColorContrast::over(relleno, bajo), ColorContrast::kNormalText);
    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    const int y = origen.y() + (kAlto - kIcono) / 2;
    p->drawPixmap(QRect(origen.x() + kRelleno, y, kIcono, kIcono), MaterialIcons::pixmap(icono(e), c, kIcono, dpr));
    p->setFont(fuente());
    p->setPen(texto);
    const QRect area(origen.x() + kRelleno + kIcono + kEspacio, origen.y(), tamano(stock).width(), kAlto);
    p->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QString::number(stock));
    p->restore();
}

QSize StockBadge::sizeHint() const
{
    return tamano(m_stock);
}

void StockBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paint(&p, QPoint(0, 0), m_stock, m_minimo, TextShade::surfaceBehind(this));
}
