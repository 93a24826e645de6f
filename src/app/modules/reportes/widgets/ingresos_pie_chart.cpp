/*
 * Draws the income per state as a ring with a percentage on each slice and a legend beside it, and
 * shows the amount of the slice under the pointer in a small floating box. Slices, legend rows and
 * m_datos share one order, so a single index links them. Hovering sets that index through
 * setIndiceActivo, which restyles the slices and has _colocarBadge move or hide the box; a resize
 * only places the box again.
 */
#include "modules/reportes/widgets/ingresos_pie_chart.h"

#include "modules/reportes/widgets/graficas_biblioteca.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// The ring's outer radius is 100 and its hole 60; the active slice grows to 110.
constexpr double kHueco = 0.6;
// Share of the plot area the ring fills. The hole is measured against the same area, hence the
// product 0.6 × 0.8 = 0.48: on a 500 pixel square the ring is 400 wide and the hole 240.
constexpr double kTamano = 0.8;
// Share of the ring's radius by which an exploded slice moves outwards: 10 for a radius of 100.
constexpr double kSalida = 0.1;

// The round colour mark of a legend row.
class Punto : public QWidget {
public:
    Punto(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color) { setFixedSize(16, 16); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(rect());
    }

private:
    QColor m_color;
};

} // namespace

// Builds slices, legend and amount box in that order, then colours them and decides between ring
// and empty text.
IngresosPieChart::IngresosPieChart(const ReportesProvider::MontoPorEstado &datos, QWidget *parent)
    : GraficaReporte(parent), m_datos(datos)
{
    setObjectName(QStringLiteral("graficaIngresos"));
    double total = 0.0;
    for (const auto &d : m_datos)
        total += d.second;
    m_serie = new QPieSeries;
    m_serie->setHoleSize(kHueco * kTamano);
    m_serie->setPieSize(kTamano);
    for (int i = 0; i < m_datos.size(); ++i) {
        const double monto = m_datos.at(i).second;
        // Guards the division when every amount is zero. Amounts of 300 and 100 give 75.0% and
        // 25.0%; rounding to one decimal can leave the sum slightly off 100, as three equal parts
        // show 33.3% each.
        const double parte = total > 0 ? monto / total * 100.0 : 0.0;
        auto *slice = m_serie->append(QString::number(parte, 'f', 1) + QLatin1Char('%'), monto);
        slice->setColor(graficas::anfitrion().estado(m_datos.at(i).first).color);
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelInsideNormal);
        slice->setLabelColor(Qt::white);
        QFont f = slice->labelFont();
        f.setBold(true);
        f.setPixelSize(14);
        slice->setLabelFont(f);
        // Has no visible effect until setIndiceActivo explodes the slice.
        slice->setExplodeDistanceFactor(kSalida);
        // The index is captured by value, so the slices must keep the order in which they were
        // added.
        connect(slice, &QPieSlice::hovered, this, [this, i](bool dentro) { setIndiceActivo(dentro ? i : -1); });
    }
    chart()->addSeries(m_serie);

    // The ring takes three fifths of the width, the legend two.
    auto *fila = new QHBoxLayout;
    fila->setContentsMargins(0, 0, 0, 0);
    // The base class placed the area in the column; it has to leave there before the row can take
    // it.
    columna()->removeWidget(areaGrafica());
    fila->addWidget(areaGrafica(), 3);
    auto *leyenda = new QWidget(this);
    leyenda->setObjectName(QStringLiteral("leyendaIngresos"));
    auto *col = new QVBoxLayout(leyenda);
    col->setContentsMargins(8, 0, 8, 0);
    col->setSpacing(12);
    col->addStretch(1);
    for (int i = 0; i < m_datos.size(); ++i) {
        auto *linea = new QHBoxLayout;
        linea->setSpacing(8);
        const EstadoOrden estado = graficas::anfitrion().estado(m_datos.at(i).first);
        linea->addWidget(new Punto(estado.color, leyenda), 0, Qt::AlignTop);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto *clave = graficas::anfitrion().etiquetaRecortada(estado.nombre, leyenda);
        graficas::anfitrion().estiloTexto(clave, TextRole::LabelLarge);
        textos->addWidget(clave);
        // The amount is never cut: it wraps under itself when the legend is narrow.
        auto *monto = new QLabel(graficas::anfitrion().moneda(m_datos.at(i).second), leyenda);
        monto->setWordWrap(true);
        graficas::anfitrion().estiloTexto(monto, TextRole::BodySmall);
        graficas::anfitrion().tono(monto, QStringLiteral("muted"));
        textos->addWidget(monto);
        linea->addLayout(textos, 1);
        col->addLayout(linea);
    }
    col->addStretch(1);
    fila->addWidget(leyenda, 2);
    columna()->addLayout(fila, 1);
    setLeyenda(leyenda);

    // The box is a child of the chart and the text a child of the box, so they move and hide
    // together, in the chart's own coordinates.
    m_caja = new QGraphicsPathItem(chart());
    m_caja->setPen(Qt::NoPen);
    // Keeps the box above the slices.
    m_caja->setZValue(10);
    m_badge = new QGraphicsSimpleTextItem(m_caja);
    QFont f = m_badge->font();
    f.setBold(true);
    f.setPixelSize(12);
    m_badge->setFont(f);
    m_caja->hide();
    // Runs after the box and its text exist, since both get their colours here.
    aplicarColores();
    // Only zeros draw no ring and no legend: the empty text instead.
    setTieneDatos(total > 0);
}

void IngresosPieChart::aplicarColores()
{
    GraficaReporte::aplicarColores();
    // Without the box there is nothing more to colour yet; the constructor calls this again once
    // it is there.
    if (!m_caja)
        return;
    const ColoresGrafica c = graficas::anfitrion().colores();
    // The space between slices is the colour they stand on.
    for (QPieSlice *slice : m_serie->slices())
        slice->setPen(QPen(c.fondo, 2));
    m_caja->setBrush(c.globo);
    m_badge->setBrush(c.textoGlobo);
}

// Makes one slice the active one, or none with -1.
void IngresosPieChart::setIndiceActivo(int indice)
{
    // An index outside the slices counts as none: with three slices, 3 becomes -1.
    if (indice < -1 || indice >= m_serie->count())
        indice = -1;
    // Repeated reports of the same slice cost no restyling.
    if (indice == m_indice)
        return;
    // Stored before _colocarBadge, which reads it.
    m_indice = indice;
    const QList<QPieSlice *> slices = m_serie->slices();
    for (int i = 0; i < slices.size(); ++i) {
        const bool activo = i == indice;
        // Goes through all the slices, so the one active before returns to its place and its
        // smaller label.
        slices.at(i)->setExploded(activo);
        QFont f = slices.at(i)->labelFont();
        f.setPixelSize(activo ? 16 : 14);
        slices.at(i)->setLabelFont(f);
    }
    _colocarBadge();
}

QString IngresosPieChart::textoBadge() const
{
    return m_indice >= 0 ? graficas::anfitrion().moneda(m_datos.at(m_indice).second) : QString();
}

// Gives each legend row as name, line break and amount, from the data and not from the labels, so
// the names come uncut.
QStringList IngresosPieChart::textosLeyenda() const
{
    QStringList out;
    for (const auto &d : m_datos)
        out << graficas::anfitrion().estado(d.first).nombre + QLatin1Char('\n') + graficas::anfitrion().moneda(d.second);
    return out;
}

void IngresosPieChart::resizeEvent(QResizeEvent *event)
{
    GraficaReporte::resizeEvent(event);
    _colocarBadge();
}

// Clears the highlight when the pointer leaves the widget, without depending on a slice to report
// it.
void IngresosPieChart::leaveEvent(QEvent *event)
{
    setIndiceActivo(-1);
    GraficaReporte::leaveEvent(event);
}

// Centres the amount box on the active slice's middle angle, just outside the ring, or hides it
// when no slice is active.
void IngresosPieChart::_colocarBadge()
{
    if (m_indice < 0) {
        m_caja->hide();
        return;
    }
    QPieSlice *slice = m_serie->slices().at(m_indice);
    const QRectF area = chart()->plotArea();
    // The shorter side decides: an area of 400 × 300 gives 300 / 2 × 0.8 = 120.
    const double radio = std::min(area.width(), area.height()) / 2.0 * kTamano;
    // Angles run clockwise from twelve o'clock.
    const double angulo = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2.0);
    // The vertical part is negated because y grows downwards. With a radius of 120 the distance is
    // 156, so a slice from 0° to 90° has its middle at 45° and the box centre about 110 right of
    // and 110 above the ring's centre.
    const QPointF centro = area.center() + QPointF(std::sin(angulo), -std::cos(angulo)) * radio * 1.3;
    m_badge->setText(textoBadge());
    const QRectF texto = m_badge->boundingRect();
    // Leaves 8 pixels at each side of the text and 4 above and below, matching the text's position
    // set below: a text of 60 × 14 gets a box of 76 × 22.
    const QRectF caja(0, 0, texto.width() + 16, texto.height() + 8);
    QPainterPath camino;
    camino.addRoundedRect(caja, 6, 6);
    m_caja->setPath(camino);
    m_badge->setPos(8, 4);
    // An item is placed by its origin, here the box's top left corner, so half the box is
    // subtracted to centre it.
    m_caja->setPos(centro - caja.center());
    m_caja->show();
}
