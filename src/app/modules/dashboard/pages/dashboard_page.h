#pragma once

#include "shell/navigation/module_page.h"

class AlertasSection;
class CasoTecnicoCardDelegate;
class CasosTecnicosListModel;
class CircularProgress;
class DashboardMetricsProvider;
class DashboardProvider;
class EmptyState;
class FitListView;
class KpisSection;
class NotasRapidasSection;
class PageHeader;
class QLabel;
class QTimer;
class SearchField;

// The start page ("/dashboard"), open to every signed-in user: in one scrolling column, the four
// indicators and the alert card (metrics holder), a search over the technical cases with the
// newest cases or the search's results (dashboard holder), and the quick notes. The indicators are
// refreshed every 300 seconds while the page is shown; the search waits 300 ms after the last
// keystroke. Both timers are the page's own and reachable, so tests fire them instead of waiting.
class DashboardPage : public ModulePage {
    Q_OBJECT
public:
    static constexpr int kRefrescoMs = 300 * 1000;
    static constexpr int kEsperaBusquedaMs = 300;

    explicit DashboardPage(QWidget *parent = nullptr);

    // Loads the indicators, the recent cases and the notes.
    void reload() override;
    // The header's refresh: indicators and recent cases (not the notes, not a running search).
    void refrescarTodo();

    // Whether the case list shows a search's results (set when the search timer fires).
    bool buscando() const { return m_buscando; }

    PageHeader *header() const { return m_header; }
    KpisSection *kpis() const { return m_kpis; }
    AlertasSection *alertas() const { return m_alertas; }
    SearchField *busqueda() const { return m_busqueda; }
    QLabel *tituloCasos() const { return m_tituloCasos; }
    FitListView *listaCasos() const { return m_listaCasos; }
    CasosTecnicosListModel *casos() const { return m_casos; }
    EmptyState *vacioCasos() const { return m_vacioCasos; }
    NotasRapidasSection *notas() const { return m_notas; }
    QTimer *refrescoTimer() const { return m_refresco; }
    QTimer *busquedaTimer() const { return m_esperaBusqueda; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void _construirUi();
    void _alCambiarBusqueda();
    void _buscar();
    void _limpiarBusqueda();
    void _refrescarMetricas();
    void _actualizarCasos();

    DashboardProvider &m_dashboard;
    DashboardMetricsProvider &m_metricas;
    PageHeader *m_header = nullptr;
    KpisSection *m_kpis = nullptr;
    AlertasSection *m_alertas = nullptr;
    SearchField *m_busqueda = nullptr;
    QWidget *m_bloqueCasos = nullptr;
    QLabel *m_tituloCasos = nullptr;
    FitListView *m_listaCasos = nullptr;
    CasosTecnicosListModel *m_casos = nullptr;
    CasoTecnicoCardDelegate *m_delegadoCasos = nullptr;
    EmptyState *m_vacioCasos = nullptr;
    CircularProgress *m_cargandoCasos = nullptr;
    NotasRapidasSection *m_notas = nullptr;
    QTimer *m_refresco = nullptr;
    QTimer *m_esperaBusqueda = nullptr;
    bool m_buscando = false;
};
