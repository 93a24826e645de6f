/*
 * Shows monthly order counts as bars and keeps track of which bar is active. The constructor puts
 * its own legend above everything in the column, fills one bar set from the copied data, scales
 * the value axis with maxY() and intervalo(), and reports to the base class whether there is an
 * order at all. Later, hover signals and the leave event both go through setIndiceActivo(), which
 * keeps m_indice and the selected bar in step.
 */
#include "modules/reportes/widgets/ordenes_mensuales_chart.h"

#include "modules/reportes/widgets/graficas_biblioteca.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

const QColor OrdenesMensualesChart::kAzul(0x4C, 0x73, 0xE6);
const QColor OrdenesMensualesChart::kVerde(0x69, 0xF0, 0xAE);

namespace {

class Cuadro : public QWidget {
public:
    Cuadro(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(rect(), 2, 2);
    }

private:
    QColor m_color;
};

// Makes one legend entry, a colour square followed by its text. Square and label are children of
// the returned widget, which itself belongs to the given parent, so nothing here needs deleting by
// hand.
QWidget *itemLeyenda(const QColor &color, const QString &texto, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    fila->addWidget(new Cuadro(color, w));
    auto *l = new QLabel(texto, w);
    graficas::anfitrion().estiloTexto(l, TextRole::BodySmall);
    fila->addWidget(l);
    return w;
}

} // namespace

// The fallback of 10 is for an empty list only: a list holding nothing but zeros returns 0, which
// the constructor has to handle when it sets the range.
int OrdenesMensualesChart::maxY(const QList<ReportesProvider::PuntoMes> &datos)
{
    if (datos.isEmpty())
        return 10;
    int max = 0;
    for (const auto &p : datos)
        max = std::max(max, p.cantidad);
    return max;
}

// The bounds are inclusive: 10 still gives 2, while 11 gives 5. Above 100 the step stays at 50, so
// the number of labels grows with the count.
int OrdenesMensualesChart::intervalo(int max)
{
    if (max <= 10)
        return 2;
    if (max <= 20)
        return 5;
    if (max <= 50)
        return 10;
    if (max <= 100)
        return 20;
    return 50;
}

OrdenesMensualesChart::OrdenesMensualesChart(const QList<ReportesProvider::PuntoMes> &datos, QWidget *parent)
    : GraficaReporte(parent), m_datos(datos)
{
    setObjectName(QStringLiteral("graficaMensual"));
    auto *leyenda = new QWidget(this);
    leyenda->setObjectName(QStringLiteral("leyendaMensual"));
    auto *fila = new QHBoxLayout(leyenda);
    fila->setContentsMargins(0, 0, 0, 24);
    fila->setSpacing(24);
    fila->addStretch(1);
    fila->addWidget(itemLeyenda(kAzul, QStringLiteral("Órdenes creadas"), leyenda));
    fila->addWidget(itemLeyenda(kVerde, QStringLiteral("Ingresos generados"), leyenda));
    fila->addStretch(1);
    columna()->insertWidget(0, leyenda);
    setLeyenda(leyenda);

    auto *serie = new QBarSeries;
    serie->setBarWidth(0.6);
    m_barras = new QBarSet(QStringLiteral("Órdenes creadas"));
    QStringList meses;
    for (const auto &p : m_datos) {
        *m_barras << p.cantidad;
        meses << p.label;
    }
    QColor abajo = kAzul;
    QColor arriba(0x25, 0x63, 0xEB);
    abajo.setAlphaF(0.7);
    arriba.setAlphaF(0.7);
    QLinearGradient degradado(0, 1, 0, 0);
    degradado.setCoordinateMode(QGradient::ObjectBoundingMode);
    degradado.setColorAt(0, abajo);
    degradado.setColorAt(1, arriba);
    m_barras->setBrush(degradado);
    m_barras->setPen(Qt::NoPen);
    // At rest the bars are drawn at 70% opacity; this opaque colour applies only to the bar that
    // setIndiceActivo() selects.
    m_barras->setSelectedColor(QColor(0x25, 0x63, 0xEB));
    serie->append(m_barras);
    connect(m_barras, &QBarSet::hovered, this, [this](bool dentro, int i) {
        setIndiceActivo(dentro ? i : -1);
        if (dentro)
            QToolTip::showText(QCursor::pos(), textoTooltip(i), this);
        else
            QToolTip::hideText();
    });
    chart()->addSeries(serie);

    m_ejeX = new QBarCategoryAxis;
    m_ejeX->append(meses);
    m_ejeX->setGridLineVisible(false);
    estilizarEje(m_ejeX);
    chart()->addAxis(m_ejeX, Qt::AlignBottom);
    serie->attachAxis(m_ejeX);
    const int max = maxY(m_datos);
    // A largest count of 42 gives a step of 10 and an axis up to 42 + 6.3 = 48.3, labelled from 0
    // to 40.
    const int paso = intervalo(max);
    m_ejeY = new QValueAxis;
    // Only zeros would make an axis of no height; the chart shows its empty text then anyway.
    m_ejeY->setRange(0, max > 0 ? max + 0.15 * max : paso);
    m_ejeY->setTickType(QValueAxis::TicksDynamic);
    m_ejeY->setTickAnchor(0);
    m_ejeY->setTickInterval(paso);
    m_ejeY->setLabelFormat(QStringLiteral("%d"));
    estilizarEje(m_ejeY);
    chart()->addAxis(m_ejeY, Qt::AlignLeft);
    serie->attachAxis(m_ejeY);
    // The largest value cannot answer this, because maxY() returns 10 for an empty list.
    bool alguno = false;
    for (const auto &p : m_datos)
        alguno = alguno || p.cantidad > 0;
    setTieneDatos(alguno);
}

// An index outside the data counts as -1, meaning none. The old bar is deselected before m_indice
// changes, so at most one bar is selected through here; setting the same index again does nothing.
void OrdenesMensualesChart::setIndiceActivo(int indice)
{
    if (indice < -1 || indice >= m_datos.size())
        indice = -1;
    if (indice == m_indice)
        return;
    if (m_indice >= 0)
        m_barras->deselectBar(m_indice);
    m_indice = indice;
    if (m_indice >= 0)
        m_barras->selectBar(m_indice);
}

QString OrdenesMensualesChart::textoTooltip(int i) const
{
    if (i < 0 || i >= m_datos.size())
        return QString();
    const auto &p = m_datos.at(i);
    return p.label + QLatin1Char('\n') + QString::number(p.cantidad) +
           (p.cantidad == 1 ? QStringLiteral(" orden\n") : QStringLiteral(" órdenes\n")) + graficas::anfitrion().moneda(p.ingresos);
}

// Clears the active bar even when the pointer leaves without a hover signal from the bar. If that
// signal came first, the second call returns early.
void OrdenesMensualesChart::leaveEvent(QEvent *event)
{
    setIndiceActivo(-1);
    GraficaReporte::leaveEvent(event);
}
