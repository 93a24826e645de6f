#pragma once

#include "shell/navigation/module_page.h"

#include <QColor>
#include <QList>

class ContentStates;
class FiltroFechas;
class PageHeader;
class QLabel;
class QVBoxLayout;
class ReportesProvider;
class StatCard;

// The reports ("/reportes", right "reportes" puede_ver): the summary of the orders taken in over
// the chosen intake range as four cards, the order count per state, the date filter, and the four
// charts, each opened in a GraficaModal from a card. Everything shown comes from the reports
// holder, which outlives the page (the range survives leaving the page); the page reloads it
// every time it comes on top.
class ReportesPage : public ModulePage {
    Q_OBJECT
public:
    // The charts a card's "Ver gráficas" reaches.
    enum class Grafica { Evolucion, Mensual, Estados, Ingresos };

    explicit ReportesPage(QWidget *parent = nullptr);

    void reload() override;

    // The per-state row's name, icon and colour, from the order-state table (any other key: itself,
    // a tag, grey).
    struct EstadoVista {
        QString nombre;
        QString icono;
        QColor color;
    };
    static EstadoVista vistaEstado(const QString &clave);

    // Opens a chart over the page, or the orange "No hay datos suficientes…" bar when its data
    // set is absent or empty.
    void mostrarGrafica(Grafica grafica);
    // The sheet of the total card: the seven-day and the monthly chart.
    void mostrarMenuGraficas();

    PageHeader *header() const { return m_header; }
    ContentStates *estados() const { return m_estados; }
    FiltroFechas *filtro() const { return m_filtro; }
    // Total, abiertas, cerradas, ingresos.
    StatCard *tarjeta(int i) const { return m_tarjetas.value(i); }
    // The per-state rows, in the holder's order: each a widget whose accessible name is
    // "<name>: <count>".
    QList<QWidget *> filasEstado() const { return m_filas; }
    QLabel *sinOrdenes() const { return m_sinOrdenes; }

private:
    void _construirUi();
    void _actualizar();
    void _mostrarFilas();

    ReportesProvider &m_reportes;
    PageHeader *m_header = nullptr;
    ContentStates *m_estados = nullptr;
    FiltroFechas *m_filtro = nullptr;
    QList<StatCard *> m_tarjetas;
    QVBoxLayout *m_listaEstados = nullptr;
    QList<QWidget *> m_filas;
    QLabel *m_sinOrdenes = nullptr;
    bool m_activadaAntes = false;
    // A period was chosen or cleared: its figures are told once they are shown.
    bool m_avisarPeriodo = false;
    bool m_periodoEnCarga = false;
};
