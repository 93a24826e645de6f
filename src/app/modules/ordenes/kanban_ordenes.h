#pragma once

#include "core/records/orden.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// One of the board's five fixed columns: the state it holds, its title and colour.
struct ColumnaKanban {
    QString estado;
    QString titulo;
    QColor color;
};

// What the order board shows, without any widget, read from the database as it is shown: the
// number of orders of each column and of the whole board by counting queries, and the cards of a
// column in pages as they are asked for, newest intake first. A page continues after the last
// card of the page before it (keyset paging: the board remembers the key of each page's last
// card), so a page deep in a column of 100 000 orders costs what the first one costs. The search
// text and the technician filter run in the database over all orders. Only a few pages per column
// are held at a time: what the board keeps stays small whatever the number of orders.
//
// After a write made by this program, planificar() works out from the counts and the changed
// orders which rows of which columns changed; the column models apply the steps one by one
// (aplicar) between their own begin/end calls. cargar() reads everything again.
class KanbanOrdenes {
public:
    static constexpr int kColumnas = 5;
    static constexpr int kTamanoPagina = 50;
    // Pages held per column; the oldest read goes first.
    static constexpr int kPaginasRetenidas = 6;

    // Recepción, En Proceso, Listo, Entregado, Suspendido, left to right.
    static const std::array<ColumnaKanban, kColumnas> &columnas();
    // The column of a state key; none for a key outside the five (a custom state).
    static std::optional<int> columnaDe(const QString &estado);

    // Reads the counts again under the current filters and forgets every card held (the
    // refresh). Raises the database's error, leaving what was shown.
    void cargar();

    // The filters; each reads the counts again like cargar().
    void setBusqueda(const QString &texto);
    QString busqueda() const { return m_busqueda; }
    void setTecnico(const std::optional<QString> &nombre);
    const std::optional<QString> &tecnico() const { return m_tecnico; }

    // Every order, whatever the filters.
    int totalCargadas() const { return m_totalCargadas; }
    // Orders that pass the filters, those of custom states included (they show in no column).
    int totalVisibles() const { return m_totalVisibles; }
    // The cards of a column under the filters.
    int totalColumna(int columna) const { return m_columnas.at(columna).total; }

    // The card at `fila` of a column; its page is read when it is not held. A failed read answers
    // an order without id and tells the error to the handler of setAlFallar.
    Orden orden(int columna, int fila);
    void setAlFallar(std::function<void(const QString &)> fn) { m_alFallar = std::move(fn); }

    // The distinct non-empty assigned technicians of all orders, in the lists' name order.
    static QStringList tecnicos();
    // The order, whatever the filters, whose number equals the code ignoring case.
    static std::optional<Orden> buscarPorNumero(const QString &codigo);

    // One change of a column's rows after a write.
    struct Paso {
        enum class Tipo { Insertar, Quitar, Cambiar, Reiniciar };
        Tipo tipo = Tipo::Reiniciar;
        int fila = 0;  // Insertar, Quitar, Cambiar
        int total = 0; // Reiniciar: the column's new number of cards
    };
    // Each column's orders under the technician filter alone (the search aside), when the count
    // knew them: how a column's page reads a search is chosen by them.
    using SinBusqueda = std::array<std::optional<qint64>, kColumnas>;
    struct Plan {
        std::array<QList<Paso>, kColumnas> pasos;
        int cargadas = 0;
        int visibles = 0;
        bool recepcionConNulos = false;
        SinBusqueda sinBusqueda;
    };
    // What changed on the board after writes to these orders, from the counts read again and
    // each order read again; the steps of a column are in the order to apply them. Reads only;
    // raises the database's error.
    Plan planificar(const QSet<qint64> &ordenes);
    // Applies one step to the column's count and held cards (the model calls it between its
    // begin and end calls), and the totals of a plan.
    void aplicar(int columna, const Paso &paso);
    void aplicarTotales(const Plan &plan);

    // What the board holds (benchmarks and tests): cards and page keys over all columns.
    int tarjetasRetenidas() const;
    int clavesRetenidas() const;

private:
    // A card's place in its column: intake date as stored, then id, both descending (the data
    // layer's board key, as a record of the board's own).
    struct Clave {
        QString fecha;
        qint64 id = 0;
    };
    struct Columna {
        int total = 0;
        // ultimas[k]: the key of the last card of page k, for pages 0 .. size()-1.
        std::vector<Clave> ultimas;
        QHash<int, QList<Orden>> paginas;
        QList<int> usadas; // held pages, least recently used first
    };
    struct Conteo {
        std::array<int, kColumnas> columnas{};
        int visibles = 0;
        int cargadas = 0;
        bool recepcionConNulos = false;
        qint64 mayorId = 0;
        SinBusqueda sinBusqueda;
    };

    // The data layer's filter of the board and the orders a column keeps (their types stay in
    // the source).
    auto _filtro() const;
    auto _columna(int columna) const;
    Conteo _contar() const;
    void _fijarConteo(const Conteo &c);
    const QList<Orden> &_pagina(int columna, int pagina);
    void _conocerUltimas(int columna, int hastaPagina);
    // Forgets the held cards and page keys from row `fila` on.
    void _olvidarDesde(int columna, int fila);
    // Cards of the column (`total` of them now) that come before the key.
    int _filasAntes(int columna, const Clave &clave, int total) const;

    QString m_busqueda;
    std::optional<QString> m_tecnico;
    std::array<Columna, kColumnas> m_columnas;
    int m_totalCargadas = 0;
    int m_totalVisibles = 0;
    // Orders without a state read as in reception (as a record reads them); the reception column
    // then takes them in, at the price of a sort.
    bool m_recepcionConNulos = false;
    SinBusqueda m_sinBusqueda;
    // The highest order id when the board was read: an order above it is new, so it left no column.
    qint64 m_mayorId = 0;
    std::function<void(const QString &)> m_alFallar;
    bool m_falloAvisado = false;
};
