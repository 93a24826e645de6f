/*
 * Shows the order figures held by ReportesProvider as four cards and a row per state, and opens
 * charts of the same data. The page keeps no figures of its own: user actions call the provider,
 * whose changed signal runs _actualizar, which picks the loading, error or content view and
 * redraws. Loads run inside the call that asks for them, so changed arrives before
 * setRangoDeFechas or cargarDatos returns. Two flags carry a period change through those signals,
 * so that its figures are announced to screen readers once, after they have loaded.
 */
#include "modules/reportes/pages/reportes_page.h"

#include "core/navigation/app_providers.h"
#include "core/regional/formato_moneda.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/filtro_fechas.h"
#include "modules/reportes/widgets/grafica_modal.h"
#include "modules/reportes/widgets/graficas_biblioteca.h"
#include "core/records/estado_orden.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/stat_card.h"
#include "shared/widgets/theme_icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

namespace {

const QColor kAzul(0x21, 0x96, 0xF3);
const QColor kNaranja(0xFF, 0x98, 0x00);
const QColor kVerde(0x4C, 0xAF, 0x50);
const QColor kMorado(0x9C, 0x27, 0xB0);
const QColor kRojo(0xF4, 0x43, 0x36);
const QColor kGris(0x9E, 0x9E, 0x9E);
constexpr int kDuracionSinDatosMs = 4000;

QLabel *encabezado(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QuorvTheme::setTextStyle(l, TextRole::TitleMedium);
    return l;
}

} // namespace

ReportesPage::EstadoVista ReportesPage::vistaEstado(const QString &clave)
{
    const EstadoOrden e = EstadoOrden::de(clave);
    return {e.nombre, e.icono, e.color};
}

ReportesPage::ReportesPage(QWidget *parent)
    : ModulePage(QStringLiteral("reportes"), parent), m_reportes(AppProviders::current().reportes())
{
    setObjectName(QStringLiteral("reportesPage"));
    _construirUi();
    // The holder outlives the page: every time the page comes on top again it reloads.
    connect(this, &ModulePage::activated, this, [this] {
        // The first activation only raises the flag; each later one starts a load.
        if (m_activadaAntes)
            m_reportes.cargarDatos();
        m_activadaAntes = true;
    });
}

void ReportesPage::_construirUi()
{
    auto *pagina = new QVBoxLayout(this);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->setSpacing(0);
    m_header = new PageHeader(QStringLiteral("Reportes"), this);
    m_header->setSubtitle(QStringLiteral("Estado general de tu negocio"));
    m_header->addHelp(ManualTopic::Reportes, QStringLiteral("Ayuda sobre Reportes"));
    connect(m_header->addRefresh(QStringLiteral("Actualizar")), &QToolButton::clicked, this,
            [this] { m_reportes.cargarDatos(); });
    pagina->addWidget(m_header);

    m_estados = new ContentStates(this);
    connect(m_estados, &ContentStates::retryRequested, this, [this] { m_reportes.cargarDatos(); });
    auto *scroll = new PlainScrollArea(m_estados);
    scroll->setObjectName(QStringLiteral("reportesScroll"));
    auto *contenido = new QWidget(scroll);
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(16, 16, 16, 24);
    col->setSpacing(16);

    // Takes a function rather than a date, so a page left open past midnight can still ask for the
    // current day.
    m_filtro = new FiltroFechas([] { return AppProviders::current().now().date(); }, contenido);
    connect(m_filtro, &FiltroFechas::rangoElegido, this,
            [this](const std::optional<QDateTime> &inicio, const std::optional<QDateTime> &fin) {
                // A refused range keeps the period shown; the bar says why.
                m_avisarPeriodo = true;
                // The flag has to be up before this call, because the provider signals and
                // finishes the whole load before returning, and _actualizar consumes the flag on
                // the way. A refused range sends no signal, so the flag is lowered by hand; left
                // up, it would make the next ordinary reload pass for a new period.
                if (!m_reportes.setRangoDeFechas(inicio, fin)) {
                    m_avisarPeriodo = false;
                    MessageBar::warning(this, ReportesProvider::errorRango(inicio, fin).value_or(QString()));
                }
            });
    connect(m_filtro, &FiltroFechas::limpiarPedido, this, [this] {
        m_avisarPeriodo = true;
        // limpiarFiltros only drops the range and signals it, so the load has to be asked for
        // here; setRangoDeFechas starts its own.
        m_reportes.limpiarFiltros();
        m_reportes.cargarDatos();
    });
    col->addWidget(m_filtro);

    col->addWidget(encabezado(QStringLiteral("Resumen General"), contenido));
    auto *grid = new QGridLayout;
    grid->setSpacing(16);
    struct Tarjeta {
        const char *icono;
        QColor acento;
        QString titulo;
    };
    // The position in this array ties several places together: the object name, the switch in the
    // click handler, the subtitle set on card 3 and the values written by _actualizar all go by
    // index. Reordering the entries means changing all of them.
    const Tarjeta tarjetas[] = {{"description", kAzul, QStringLiteral("Total de Órdenes")},
                                {"folder_open", kNaranja, QStringLiteral("Órdenes Abiertas")},
                                {"check_circle_outline", kVerde, QStringLiteral("Órdenes Cerradas")},
                                {"attach_money", kMorado, QStringLiteral("Ingresos Estimados")}};
    for (int i = 0; i < 4; ++i) {
        auto *t = new StatCard(QString::fromLatin1(tarjetas[i].icono), tarjetas[i].acento, tarjetas[i].titulo,
                               contenido);
        t->setObjectName(QStringLiteral("tarjetaReporte%1").arg(i));
        QPushButton *ver = t->addAction(QStringLiteral("Ver gráficas"), QStringLiteral("bar_chart"));
        // i is captured by copy, as the loop is long over when a click comes. Cards 1 and 2 (open
        // and closed) share the chart by state.
        connect(ver, &QPushButton::clicked, this, [this, i] {
            switch (i) {
            case 0:
                mostrarMenuGraficas();
                break;
            case 3:
                mostrarGrafica(Grafica::Ingresos);
                break;
            default:
                mostrarGrafica(Grafica::Estados);
            }
        });
        m_tarjetas << t;
        // Fills two columns row by row: card 2 lands at row 1, column 0.
        grid->addWidget(t, i / 2, i % 2);
    }
    // The amount adds up closed orders only, which the card's title does not tell.
    m_tarjetas.at(3)->setSubtitle(QStringLiteral("Órdenes cerradas"));
    col->addLayout(grid);

    col->addWidget(encabezado(QStringLiteral("Órdenes por Estado"), contenido));
    m_listaEstados = new QVBoxLayout;
    m_listaEstados->setSpacing(8);
    col->addLayout(m_listaEstados);
    m_sinOrdenes = new QLabel(QStringLiteral("No hay órdenes para mostrar"), contenido);
    m_sinOrdenes->setObjectName(QStringLiteral("sinOrdenes"));
    QuorvTheme::setTextStyle(m_sinOrdenes, TextRole::BodyMedium);
    QuorvTheme::setTone(m_sinOrdenes, QStringLiteral("muted"));
    col->addWidget(m_sinOrdenes);
    col->addStretch(1);
    scroll->setContent(contenido);
    m_estados->setContent(scroll);
    pagina->addWidget(m_estados, 1);

    // With the page as receiver, Qt drops the connection when the page is destroyed, while the
    // provider lives on.
    connect(&m_reportes, &ReportesProvider::changed, this, &ReportesPage::_actualizar);
    // The provider may already hold figures from an earlier visit, signalled before this page was
    // connected. The call comes last because it writes to the cards, the filter and the row list
    // built above.
    _actualizar();
}

void ReportesPage::reload()
{
    m_reportes.cargarDatos();
}

// The order of the tests matters. Loading comes first, together with the state before any load,
// when there is neither an error nor a summary. The error test must precede any reading of
// figures, since after a failed first load the provider holds a summary of zeros that would look
// like real data. Past both tests the summary is set and can be dereferenced.
void ReportesPage::_actualizar()
{
    if (m_reportes.isLoading() || (!m_reportes.hasError() && !m_reportes.resumen())) {
        // The figures of the period asked for are those this load brings.
        if (m_reportes.isLoading() && std::exchange(m_avisarPeriodo, false))
            m_periodoEnCarga = true;
        m_estados->showLoading();
        return;
    }
    if (m_reportes.hasError()) {
        // A failed load also drops the pending announcement, so a later retry shows its figures
        // silently.
        m_avisarPeriodo = false;
        m_periodoEnCarga = false;
        m_estados->showError(QStringLiteral("Error al cargar reportes"));
        return;
    }
    const ResumenGeneral &r = *m_reportes.resumen();
    m_tarjetas.at(0)->setValue(QString::number(r.totalOrdenes));
    m_tarjetas.at(1)->setValue(QString::number(r.ordenesAbiertas));
    m_tarjetas.at(2)->setValue(QString::number(r.ordenesCerradas));
    m_tarjetas.at(3)->setValue(textoMoneda(r.ingresosEstimados));
    // The range lives in the provider, so a newly built page gets its filter filled from there.
    m_filtro->setFechas(m_reportes.fechaInicio(), m_reportes.fechaFin());
    _mostrarFilas();
    m_estados->showContent();
    // Only the loading pass raises m_periodoEnCarga. setRangoDeFechas signals once before loading,
    // while the old figures are still held, and testing m_avisarPeriodo here instead would
    // announce those under the new range. Clearing the flag as it is read keeps later reloads of
    // the same period silent.
    if (std::exchange(m_periodoEnCarga, false)) {
        // A new period changes only figures on screen: a reader hears the period and the main ones.
        QStringList cifras;
        const QString rango = FiltroFechas::rangoTexto(m_reportes.fechaInicio(), m_reportes.fechaFin());
        if (!rango.isEmpty())
            cifras << rango;
        // Gives a text such as "Total de Órdenes: 12, Órdenes Abiertas: 5, ...", after the range
        // if there is one. The full title is used because the label on screen may be shortened.
        for (StatCard *t : std::as_const(m_tarjetas))
            cifras << t->titleLabel()->fullText() + QStringLiteral(": ") + t->value();
        KitAccessibility::notify(this, cifras.join(QStringLiteral(", ")));
    }
}

void ReportesPage::_mostrarFilas()
{
    // A handful of rows at most (one per state in use): plain widgets.
    qDeleteAll(m_filas);
    // Deleting a widget also takes it out of its layout, so only this list still has to be
    // emptied. Otherwise filasEstado() would hand out dangling pointers and the next rebuild would
    // delete them again. Row pointers taken by a caller last only until the next redraw.
    m_filas.clear();
    const auto &porEstado = m_reportes.ordenesPorEstado();
    // No data set yet and a set without states are treated alike: the notice shows and no rows are
    // built.
    const bool vacio = !porEstado || porEstado->isEmpty();
    m_sinOrdenes->setVisible(vacio);
    if (vacio)
        return;
    for (const auto &[clave, cantidad] : *porEstado) {
        const EstadoVista v = vistaEstado(clave);
        // The notice's parent is the scrolled content widget, which the page keeps no pointer to;
        // the rows belong beside it.
        auto *fila = new PanelFrame(PanelFrame::Look::Card, QColor(), m_sinOrdenes->parentWidget());
        fila->setObjectName(QStringLiteral("filaEstado"));
        fila->setRadius(8);
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(16, 10, 16, 10);
        h->setSpacing(12);
        h->addWidget(new ThemeIcon(v.icono, 22, v.color, fila));
        auto *nombre = new QLabel(v.nombre, fila);
        QuorvTheme::setTextStyle(nombre, TextRole::BodyLarge);
        h->addWidget(nombre, 1);
        auto *numero = new QLabel(QString::number(cantidad), fila);
        numero->setObjectName(QStringLiteral("cantidadEstado"));
        QuorvTheme::setTextStyle(numero, TextRole::TitleMedium);
        h->addWidget(numero);
        fila->setAccessibleName(v.nombre + QStringLiteral(": ") + QString::number(cantidad));
        m_listaEstados->addWidget(fila);
        m_filas << fila;
    }
}

// Each case tests its data before calling fabrica(), so a missing or empty set ends in the warning
// without opening the chart library. The braces around the cases are needed because each declares
// its own d and f, which a jump to a later label may not cross.
void ReportesPage::mostrarGrafica(Grafica grafica)
{
    const auto sinDatos = [this] {
        MessageBar::warning(this, QStringLiteral("No hay datos suficientes para mostrar la gráfica"),
                            kDuracionSinDatosMs);
    };
    // The charts' library opens on the first chart asked for; without it the page says so and
    // stays as it is.
    const auto fabrica = [this]() -> const FabricaGraficas * {
        // The failure is reported here, so a null result only tells the caller to stop.
        try {
            return &FabricaGraficas::get();
        } catch (const std::exception &e) {
            MessageBar::failure(this, QStringLiteral("Error al mostrar la gráfica: "), e);
            return nullptr;
        }
    };
    switch (grafica) {
    case Grafica::Evolucion: {
        // A successful load always gives seven points, zeros included, so a week without orders
        // still opens its chart. The set is empty only when a first load failed.
        const auto &d = m_reportes.evolucionOrdenes();
        if (!d || d->isEmpty())
            return sinDatos();
        const FabricaGraficas *f = fabrica();
        if (!f)
            return;
        // The fixed subtitle holds whatever the date filter says, because the provider counts this
        // window back from today.
        GraficaModal::mostrar(this, QStringLiteral("Evolución de Órdenes"), QStringLiteral("Últimos 7 días"),
                              f->evolucion(*d), QStringLiteral("show_chart"), kAzul);
        return;
    }
    case Grafica::Mensual: {
        // As with the days, a successful load always gives its full twelve months, counted from
        // today and not from the filter.
        const auto &d = m_reportes.evolucionMensual();
        if (!d || d->isEmpty())
            return sinDatos();
        const FabricaGraficas *f = fabrica();
        if (!f)
            return;
        GraficaModal::mostrar(this, QStringLiteral("Evolución Mensual"), QStringLiteral("Último año"),
                              f->mensual(*d), QStringLiteral("calendar_month"), kMorado);
        return;
    }
    case Grafica::Estados: {
        const auto &d = m_reportes.ordenesPorEstado();
        if (!d || d->isEmpty())
            return sinDatos();
        const FabricaGraficas *f = fabrica();
        if (!f)
            return;
        // The counts follow the date filter: the subtitle names the range in force as its chip does.
        const QString rango = FiltroFechas::rangoTexto(m_reportes.fechaInicio(), m_reportes.fechaFin());
        GraficaModal::mostrar(this, QStringLiteral("Distribución por Estado"),
                              rango.isEmpty() ? QStringLiteral("Todas las órdenes") : rango,
                              f->estados(*d), QStringLiteral("bar_chart"), kNaranja);
        return;
    }
    case Grafica::Ingresos: {
        // This set has the amount of every state, while the income card adds up closed ones only.
        // With 50 in en_proceso and 100 in entregado, the chart receives both and the card shows
        // 100.
        const auto &d = m_reportes.ingresosPorEstado();
        if (!d || d->isEmpty())
            return sinDatos();
        const FabricaGraficas *f = fabrica();
        if (!f)
            return;
        GraficaModal::mostrar(this, QStringLiteral("Distribución de Ingresos"), QStringLiteral("Por estado de orden"),
                              f->ingresos(*d), QStringLiteral("pie_chart"), kMorado);
        return;
    }
    }
}

void ReportesPage::mostrarMenuGraficas()
{
    auto *d = new FormDialog(QStringLiteral("Selecciona un periodo"), this);
    d->setObjectName(QStringLiteral("menuGraficas"));
    // open() returns at once, so the dialog has to live on the heap past this method and is
    // deleted when it closes.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setTitleIcon(QStringLiteral("bar_chart"));
    d->titleIcon()->setFixedColor(kAzul);
    d->addCloseButton(QStringLiteral("Cerrar"));
    const auto entrada = [this, d](const QString &icono, const QColor &color, const QString &titulo,
                                   const QString &subtitulo, Grafica grafica) {
        auto *p = new ClickablePanel(PanelFrame::Look::Tint, color, titulo, d);
        p->setObjectName(QStringLiteral("opcionGrafica"));
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(12, 10, 12, 10);
        auto *cabeza = new IconHeading(icono, ThemeColor::Primary, titulo, p);
        cabeza->setSubtitle(subtitulo);
        h->addWidget(cabeza, 1);
        h->addWidget(new ThemeIcon(QStringLiteral("chevron_right"), 20, ThemeColor::Muted, p));
        // IconHeading is given a theme colour, so its icon is found and repainted in the entry's
        // own. The chevron is a child of the panel, not of the heading, and stays muted.
        const auto tiles = cabeza->findChildren<ThemeIcon *>();
        for (ThemeIcon *t : tiles)
            t->setFixedColor(color);
        // The menu closes first so that the chart does not open on top of it. Qt leaves the
        // deletion to the event loop, so the panel being clicked and these captures still exist
        // for the second call. The chart's parent is the page, not the menu.
        connect(p, &QAbstractButton::clicked, this, [this, d, grafica] {
            d->close();
            mostrarGrafica(grafica);
        });
        d->contentLayout()->addWidget(p);
    };
    entrada(QStringLiteral("show_chart"), kAzul, QStringLiteral("Últimos 7 días"), QStringLiteral("Evolución diaria"),
            Grafica::Evolucion);
    entrada(QStringLiteral("calendar_month"), kMorado, QStringLiteral("Último año (mensual)"),
            QStringLiteral("Vista por mes"), Grafica::Mensual);
    d->open();
}
