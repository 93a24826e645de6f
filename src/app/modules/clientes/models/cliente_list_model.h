#pragma once

#include "core/utils/paginas_por_clave.h"
#include "core/utils/search_index.h"
#include "core/records/cliente.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The customer list's rows: every customer by name (case and accents aside), and the ones that
// the search text keeps. The search ignores case, accents and surrounding blanks (TextFold) and
// looks for the text anywhere in the name, the phone or the e-mail (not in the surname, the
// address, the notes or the fiscal columns).
//
// Loaded from the database (cargarClientes), the model counts the customers and the search's
// matches in the database and reads the rows a page at a time as the list shows them
// (PaginasPorClave): opening the page or typing costs what the rows on screen cost, however many
// customers there are. Before the first load it shows no row.
//
// Rows answer the customer's name and surname as Qt::DisplayRole; the other parts of a row come
// through the roles below.
class ClienteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // qint64
        NombreRole,                // name and surname (Cliente::nombreCompleto)
        TelefonoRole,              // text, "" when none
        EmailRole,                 // text, "" when none
        InicialRole,               // first letter of the trimmed name in upper case, "?" when it has none
    };

    // Which empty view the list shows when no row is shown.
    enum class EstadoVacio {
        Ninguno,          // rows are shown
        SinCoincidencias, // customers exist, none matches the search
        SinClientes,      // no customer at all
    };

    explicit ClienteListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Shows the database's customers by name, case and accents aside: counts them (and the
    // search's matches) and forgets the pages read before, which are read again as they are
    // shown; unless nothing in the database changed since the last count of any customer list
    // (Database::changeStamp), whose rows are then shown again without reading. Raises the
    // count's error, leaving the rows as they were.
    void cargarClientes();

    // The search text as typed; the rows shown follow it at once.
    void setBusqueda(const QString &texto);
    const QString &busqueda() const { return m_busqueda; }

    int totalClientes() const { return m_paginas ? m_totalBase : 0; }
    int clientesMostrados() const { return rowCount(); }
    // Rows read from the database and held now (benchmarks and tests): a few pages at most.
    int filasRetenidas() const;
    // "<total>" when every row is shown, otherwise "<shown> de <total>".
    QString textoContador() const;
    EstadoVacio estadoVacio() const;

    // The customer id of a shown row, none outside the rows.
    std::optional<qint64> idEnFila(int fila) const;
    // The row that shows the customer, none when no row does. Loaded from the database without a
    // search, the database tells the place (and the rows near it are read from there); otherwise
    // the rows are looked through.
    std::optional<int> filaDeCliente(qint64 id);
    // Loaded from the database without a search, shows the customer as the only row, without
    // looking for its place among the others (a walk along every customer before it): a
    // drop-down showing a record's customer opens as fast wherever the customer stands. Answers
    // the row that shows the customer (0), none when no customer has the id (the rows then stay as
    // they were); with a search, the row among every row (filaDeCliente).
    std::optional<int> mostrarSoloCliente(qint64 id);
    // Whether one customer is shown alone (mostrarSoloCliente).
    bool muestraSoloUno() const { return m_solo != nullptr; }
    // Every row again after mostrarSoloCliente, the customer at its place: the rows before and
    // after it are inserted around its row, so that whatever points at that row (a drop-down's
    // choice) follows it there. A customer no longer among the rows counted leaves the list
    // without it. Raises the read's error, the customer still shown alone.
    void mostrarTodos();

    // Loaded from the database without a search, a case-insensitive "starts with" on the shown
    // names (a drop-down's type-to-select) asks the database for the next such customer, case and
    // accents aside, instead of reading every row; any other match looks through the rows.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

    // The avatar letter of a name: the first character of the trimmed name in upper case, "?"
    // when the trimmed name is empty.
    static QString inicial(const QString &nombre);

Q_SIGNALS:
    // The counter or the empty view may have changed (after every load and every search).
    void contadorCambiado();

private:
    // The database's search for the current text: none for every customer.
    std::optional<QString> _consultaBase() const;
    // Counts the database's rows (all of them and those of the current search), taking the rows
    // kept when nothing changed; raises the count's error, changing nothing.
    void _mostrarBase();

    // Read from the database a page at a time (shared with the last count, see cargarClientes);
    // none before the first load. The data layer's rows stay in the source.
    struct Paginas;
    std::shared_ptr<Paginas> m_paginas;
    int m_totalBase = 0;
    // The customer shown alone (mostrarSoloCliente), and the rows of the list already put back
    // before it while every row comes back (mostrarTodos).
    struct Solo;
    std::shared_ptr<Solo> m_solo;

    QString m_busqueda;
    QString m_consulta; // folded and trimmed search
    bool m_hayConsulta = false; // false: every row is shown
};
