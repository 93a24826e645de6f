#pragma once

#include "shared/models/orden.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// One of the board's five fixed columns: the state it holds, its title and colour.
struct ColumnaKanban {
    QString estado;
    QString titulo;
    QColor color;
};

// What the order board shows, without any widget: every loaded order (newest intake first), the
// technician names to filter by, and the visible orders of each column for the current search text
// and technician. The filter runs over the loaded list in memory at every keystroke, so the text it
// searches (order number and reported problem, folded: case and accents aside) is prepared once
// per load.
class KanbanOrdenes {
public:
    static constexpr int kColumnas = 5;
    // Recepción, En Proceso, Listo, Entregado, Suspendido, left to right.
    static const std::array<ColumnaKanban, kColumnas> &columnas();
    // The column of a state key; none for a key outside the five (a custom state).
    static std::optional<int> columnaDe(const QString &estado);

    // Every order with its customer's and device's fields, newest intake first (the board's one
    // load). Raises the database's error.
    static QList<Orden> leerOrdenes();

    // Replaces the loaded orders and recomputes the technician names and the visible orders.
    void setOrdenes(QList<Orden> ordenes);
    const QList<Orden> &ordenes() const { return m_ordenes; }
    // The distinct non-empty assigned technicians, sorted by character code.
    const QStringList &tecnicos() const { return m_tecnicos; }

    // The filters; each recomputes the visible orders.
    void setBusqueda(const QString &texto);
    QString busqueda() const { return m_busqueda; }
    void setTecnico(const std::optional<QString> &nombre);
    const std::optional<QString> &tecnico() const { return m_tecnico; }

    int totalCargadas() const { return int(m_ordenes.size()); }
    // Visible orders, those of custom states included (they show in no column).
    int totalVisibles() const { return m_totalVisibles; }
    // Positions in ordenes() of the visible orders of a column, in loaded order.
    const QList<int> &visibles(int columna) const { return m_visibles.at(columna); }

    // The first loaded order, whatever the filters, whose number equals the code ignoring case.
    std::optional<Orden> buscarPorNumero(const QString &codigo) const;

private:
    void _aplicarFiltros();

    QList<Orden> m_ordenes;
    // Per order: its number and its problem, folded, joined by a character nobody types.
    QList<QString> m_textos;
    // Per order: its column, or -1.
    QList<int> m_columna;
    QStringList m_tecnicos;
    QString m_busqueda;
    std::optional<QString> m_tecnico;
    std::array<QList<int>, kColumnas> m_visibles;
    int m_totalVisibles = 0;
};
