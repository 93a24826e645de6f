/*
 * Builds the dashboard and keeps its list of technical cases in step with the provider and the
 * search box. Typing restarts a one-shot timer; when it runs out, _buscar sets m_buscando and asks
 * the provider for either a search or the recent cases. The provider's changed signal then leads
 * to _actualizarCasos, which alone decides whether the spinner, the message block or the cards are
 * visible. A second, repeating timer refreshes the metrics while the page is shown. The
 * indicators, alerts and notes are sections that receive their provider and are only placed here.
 */
#include "modules/dashboard/pages/dashboard_page.h"

#include "core/navigation/app_providers.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/dashboard/models/casos_tecnicos_list_model.h"
#include "modules/dashboard/providers/dashboard_metrics_provider.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/dashboard/widgets/alertas_section.h"
#include "modules/dashboard/widgets/caso_tecnico_card_delegate.h"
#include "modules/dashboard/widgets/kpis_section.h"
#include "modules/dashboard/widgets/notas_rapidas_section.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/fit_list_view.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/search_field.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString entreComillas(const QString &texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

} // namespace

DashboardPage::DashboardPage(QWidget *parent)
    : ModulePage(QString(), parent), m_dashboard(AppProviders::current().dashboard()),
      m_metricas(AppProviders::current().dashboardMetrics())
{
    setObjectName(QStringLiteral("dashboardPage"));
    // Has to run before the focus is set, since it creates m_busqueda.
    _construirUi();
    setDefaultFocusWidget(m_busqueda);
}

void DashboardPage::_construirUi()
{
    auto *pagina = new QVBoxLayout(this);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->setSpacing(0);
    m_header = new PageHeader(QStringLiteral("Dashboard"), this);
    m_header->addHelp(ManualTopic::Navegacion, QStringLiteral("Ayuda sobre Navegación"));
    // The header button reloads metrics and cases through refrescarTodo, which leaves the notes as
    // they are.
    connect(m_header->addRefresh(QStringLiteral("Actualizar")), &QToolButton::clicked, this,
            &DashboardPage::refrescarTodo);
    pagina->addWidget(m_header);

    auto *scroll = new PlainScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    // Built where it goes: under the application's style sheet, content moved into the scroll
    // area's viewport once built is styled again, widget by widget.
    auto *contenido = new QWidget(scroll->viewport());
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(8, 8, 8, 20);
    col->setSpacing(0);

    m_kpis = new KpisSection(m_metricas, contenido);
    col->addWidget(m_kpis);

    // Everything under the indicators shares their 16-pixel margin.
    auto *resto = new QVBoxLayout;
    resto->setContentsMargins(KpisSection::kMargen, 0, KpisSection::kMargen, 0);
    resto->setSpacing(16);
    m_alertas = new AlertasSection(m_metricas, contenido);
    resto->addWidget(m_alertas);

    m_busqueda = new SearchField(QStringLiteral("Buscar soluciones técnicas..."), contenido);
    m_busqueda->setObjectName(QStringLiteral("buscarCasos"));
    resto->addWidget(m_busqueda);
    auto *divisor = new QFrame(contenido);
    divisor->setFrameShape(QFrame::HLine);
    resto->addWidget(divisor);

    // The case list in its states: loading, an empty or error block, or the heading and the cards.
    m_cargandoCasos = new CircularProgress(36, contenido);
    m_cargandoCasos->setAccessibleName(QStringLiteral("Cargando..."));
    m_cargandoCasos->setFixedHeight(200);
    resto->addWidget(m_cargandoCasos, 0, Qt::AlignHCenter);
    m_vacioCasos = new EmptyState(contenido);
    m_vacioCasos->setObjectName(QStringLiteral("vacioCasos"));
    m_vacioCasos->setFixedHeight(300);
    resto->addWidget(m_vacioCasos);
    m_bloqueCasos = new QWidget(contenido);
    auto *bloque = new QVBoxLayout(m_bloqueCasos);
    bloque->setContentsMargins(0, 0, 0, 0);
    bloque->setSpacing(12);
    // The list's title after its icon: the book for the recent cases, the lens for a search.
    auto *cabeceraCasos = new IconHeading(QStringLiteral("menu_book"), ThemeColor::Primary, QString(), m_bloqueCasos,
                                          22, TextRole::TitleMedium);
    cabeceraCasos->setObjectName(QStringLiteral("cabeceraCasos"));
    // The label is kept rather than the heading; _actualizarCasos gets back to the heading through
    // the label's parent.
    m_tituloCasos = cabeceraCasos->titleLabel();
    m_tituloCasos->setObjectName(QStringLiteral("tituloCasos"));
    m_tituloCasos->setAccessibleDescription(QStringLiteral("casos técnicos"));
    bloque->addWidget(cabeceraCasos);
    // Model and delegate are children of the page because a Qt view takes ownership of neither.
    m_casos = new CasosTecnicosListModel(this);
    m_delegadoCasos = new CasoTecnicoCardDelegate(this);
    m_listaCasos = new FitListView(m_bloqueCasos);
    m_listaCasos->setObjectName(QStringLiteral("listaCasos"));
    m_listaCasos->setAccessibleName(QStringLiteral("Casos técnicos"));
    m_listaCasos->setItemDelegate(m_delegadoCasos);
    m_listaCasos->setModel(m_casos);
    bloque->addWidget(m_listaCasos);
    resto->addWidget(m_bloqueCasos);

    m_notas = new NotasRapidasSection(m_dashboard, contenido);
    resto->addWidget(m_notas);
    resto->addSpacing(20);
    col->addLayout(resto);
    col->addStretch(1);
    scroll->setContent(contenido);
    pagina->addWidget(scroll, 1);

    m_esperaBusqueda = new QTimer(this);
    // Single shot: one pause in typing gives one search.
    m_esperaBusqueda->setSingleShot(true);
    m_esperaBusqueda->setInterval(kEsperaBusquedaMs);
    connect(m_esperaBusqueda, &QTimer::timeout, this, &DashboardPage::_buscar);
    connect(m_busqueda, &QLineEdit::textChanged, this, &DashboardPage::_alCambiarBusqueda);
    // The clear action goes back to the recent cases at once instead of waiting for the timer.
    connect(m_busqueda->clearAction(), &QAction::triggered, this, &DashboardPage::_limpiarBusqueda);

    // Only set up here; showEvent starts it and hideEvent stops it.
    m_refresco = new QTimer(this);
    m_refresco->setInterval(kRefrescoMs);
    connect(m_refresco, &QTimer::timeout, this, &DashboardPage::_refrescarMetricas);

    // Connected last, as the slot touches the heading, the model and all three blocks. The direct
    // call gives the page a state that matches the provider before its first signal.
    connect(&m_dashboard, &DashboardProvider::changed, this, &DashboardPage::_actualizarCasos);
    _actualizarCasos();
}

void DashboardPage::reload()
{
    // Loads everything the page shows, notes included, unlike refrescarTodo.
    m_dashboard.cargarCasosRecientes();
    m_metricas.cargarMetricas();
    m_dashboard.cargarNotas();
}

void DashboardPage::refrescarTodo()
{
    m_metricas.cargarMetricas();
    m_dashboard.cargarCasosRecientes();
}

void DashboardPage::showEvent(QShowEvent *event)
{
    ModulePage::showEvent(event);
    // The first refresh comes one full interval after the page appears, and showing it again
    // starts a new interval.
    m_refresco->start();
}

void DashboardPage::hideEvent(QHideEvent *event)
{
    // Nothing refreshes while another page is shown.
    m_refresco->stop();
    ModulePage::hideEvent(event);
}

void DashboardPage::_refrescarMetricas()
{
    if (isVisible())
        m_metricas.refrescarMetricas();
}

void DashboardPage::_alCambiarBusqueda()
{
    // Every keystroke starts the wait again; only the last one searches.
    m_esperaBusqueda->start();
}

void DashboardPage::_buscar()
{
    // Spaces alone count as no search: "  " trims to an empty text and brings back the recent
    // cases.
    const QString texto = m_busqueda->text().trimmed();
    // Set before the provider is called, because _actualizarCasos, run here and on every changed
    // signal, picks the list and its wording by this flag.
    m_buscando = !texto.isEmpty();
    _actualizarCasos();
    if (m_buscando) {
        m_dashboard.buscarCasos(texto);
    } else {
        // The old results are dropped before the recent cases are loaded again.
        m_dashboard.limpiarBusqueda();
        m_dashboard.cargarCasosRecientes();
    }
}

void DashboardPage::_limpiarBusqueda()
{
    // Does the same as _buscar with an empty text, without reading the box, so it doesn't depend
    // on the box having been emptied already.
    m_buscando = false;
    _actualizarCasos();
    m_dashboard.limpiarBusqueda();
    m_dashboard.cargarCasosRecientes();
}

void DashboardPage::_actualizarCasos()
{
    // Shows the given block and hides the other two, so two states can't be visible together.
    const auto mostrar = [this](QWidget *visible) {
        for (QWidget *w : {static_cast<QWidget *>(m_cargandoCasos), static_cast<QWidget *>(m_vacioCasos),
                           m_bloqueCasos})
            w->setVisible(w == visible);
    };
    // The order of the checks sets the priority: loading hides an earlier error, and an error
    // hides any list, even one that still has rows.
    if (m_dashboard.isLoading()) {
        mostrar(m_cargandoCasos);
        return;
    }
    if (m_dashboard.error()) {
        m_vacioCasos->show(QStringLiteral("error_outline"), QStringLiteral("Error al cargar los casos técnicos"),
                           *m_dashboard.error());
        mostrar(m_vacioCasos);
        return;
    }
    const QList<CasoTecnico> &lista = m_buscando ? m_dashboard.resultadosBusqueda() : m_dashboard.casosRecientes();
    if (lista.isEmpty()) {
        // An empty list means different things: a search without matches suggests other terms,
        // while an empty store explains how cases come about. The text is quoted as typed,
        // untrimmed.
        if (m_buscando)
            m_vacioCasos->show(QStringLiteral("search_off"),
                               QStringLiteral("No se encontraron casos para ") + entreComillas(m_busqueda->text()),
                               QStringLiteral("Intenta con otros términos de búsqueda"));
        else
            m_vacioCasos->show(QStringLiteral("content_paste"), QStringLiteral("Aún no hay casos técnicos registrados"),
                               QStringLiteral("Los casos se crearán automáticamente al cerrar órdenes de trabajo"));
        mostrar(m_vacioCasos);
        return;
    }
    const QString titulo = m_buscando ? QStringLiteral("Resultados para ") + entreComillas(m_busqueda->text())
                                      : QStringLiteral("Últimos casos resueltos");
    // Title and icon change together; if the label's parent were not an IconHeading, both would
    // keep their previous state.
    if (auto *cabecera = qobject_cast<IconHeading *>(m_tituloCasos->parentWidget())) {
        cabecera->setTitle(titulo);
        cabecera->icon()->setName(m_buscando ? QStringLiteral("search") : QStringLiteral("menu_book"));
    }
    // An equal list is not set again, which spares the view a reset that would lose its current
    // row and selection. The relative dates then go on counting from the moment of the last
    // setCasos.
    if (m_casos->casos() != lista)
        m_casos->setCasos(lista, AppProviders::current().now());
    mostrar(m_bloqueCasos);
}
