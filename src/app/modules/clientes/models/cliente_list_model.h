#pragma once

#include "shared/models/cliente.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <optional>

// The customer list's rows: every customer by name (case and accents aside), and the ones that
// the search text keeps. The search ignores case, accents and surrounding blanks (TextFold) and
// looks for the text anywhere in the name, the phone or the e-mail (not in the surname, the
// address, the notes or the fiscal columns). A new search that extends the previous one only
// looks at the rows still shown, so typing stays fast with tens of thousands of customers.
//
// Rows answer their name as Qt::DisplayRole; the other parts of a row come through the roles below.
class ClienteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1, // qint64
        NombreRole,                // text ("" when the column is empty)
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

    // Replaces every row (in the given order) and applies the current search again.
    void setClientes(const QList<Cliente> &clientes);
    // Reads every customer (the list's columns) and shows them by name, case and accents aside.
    // Raises the read's error, leaving the rows as they were.
    void cargarClientes();

    // The search text as typed; the rows shown follow it at once.
    void setBusqueda(const QString &texto);
    const QString &busqueda() const { return m_busqueda; }

    int totalClientes() const { return int(m_todos.size()); }
    int clientesMostrados() const { return int(m_mostrados.size()); }
    // "<total>" when every row is shown, otherwise "<shown> de <total>".
    QString textoContador() const;
    EstadoVacio estadoVacio() const;

    // The customer id of a shown row, none outside the rows.
    std::optional<qint64> idEnFila(int fila) const;

    // The avatar letter of a name: the first character of the trimmed name in upper case, "?"
    // when the trimmed name is empty.
    static QString inicial(const QString &nombre);

Q_SIGNALS:
    // The counter or the empty view may have changed (after every load and every search).
    void contadorCambiado();

private:
    struct Fila {
        qint64 id = 0;
        QString nombre;
        QString telefono;
        QString email;
        // Folded copies the search looks in (case and accents aside): the name's is made with
        // the load, as the order of names needs it; the others by the first search after a load.
        QString nombreBusqueda;
        QString telefonoBusqueda;
        QString emailBusqueda;
    };

    void _aplicarFiltro(bool soloMostrados);
    // `nombresPlegados`: the rows' folded names are made already.
    void _ponerFilas(QList<Fila> &&todos, bool nombresPlegados);
    static void _ordenarPorNombre(QList<Fila> &todos);
    static Fila _filaDe(Cliente &&c);
    void _prepararBusqueda();
    bool _coincide(const Fila &fila) const;

    QList<Fila> m_todos;
    bool m_busquedaLista = false;   // the folded copies of m_todos are made
    bool m_nombresPlegados = false; // the folded names are (a load from the database sorts by them)
    QList<int> m_mostrados; // positions in m_todos, in order
    QString m_busqueda;
    QString m_consulta; // lower-cased and trimmed search; empty shows every row
};
