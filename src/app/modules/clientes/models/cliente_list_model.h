#pragma once

#include "core/utils/search_index.h"
#include "core/utils/text_pool.h"
#include "shared/models/cliente.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// The customer list's rows: every customer by name (case and accents aside), and the ones that
// the search text keeps. The search ignores case, accents and surrounding blanks (TextFold) and
// looks for the text anywhere in the name, the phone or the e-mail (not in the surname, the
// address, the notes or the fiscal columns). A new search that extends the previous one only
// looks at the rows still shown, so typing stays fast with tens of thousands of customers.
//
// The rows read are kept for the whole program with the database's change stamp: a load while no
// row of the database has changed since (a page opened again, "Actualizar") shares those rows
// instead of reading them again.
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

    // Replaces every row (in the given order) and applies the current search again.
    void setClientes(const QList<Cliente> &clientes);
    // Reads every customer (the list's columns) and shows them by name, case and accents aside,
    // unless the database has not changed since the last read (then those rows are shown). Raises
    // the read's error, leaving the rows as they were.
    void cargarClientes();

    // The search text as typed; the rows shown follow it at once.
    void setBusqueda(const QString &texto);
    const QString &busqueda() const { return m_busqueda; }

    int totalClientes() const { return m_datos ? int(m_datos->filas.size()) : 0; }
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
    // A row's texts lie in its load's pool (empty when NULL).
    struct Fila {
        qint64 id = 0;
        TextPool::Tramo nombre, apellido, telefono, email;
    };
    // Rows of one load, shared by every model showing them; the search index is made by the first
    // search (opening the page does not wait for it).
    struct Datos {
        QList<Fila> filas;
        TextPool textos;
        mutable std::optional<SearchIndex> indice;
        const SearchIndex &indiceBusqueda() const;
        // Puts the rows in the lists' order of names: case and accents aside, then the exact
        // name, then the order they were added in.
        void ordenarPorNombre();
    };

    void _aplicarFiltro(bool soloMostrados);
    void _ponerDatos(std::shared_ptr<const Datos> datos);
    const QList<Fila> &_todos() const;

    std::shared_ptr<const Datos> m_datos;
    QList<qsizetype> m_mostrados; // positions in the rows, in order
    QString m_busqueda;
    QString m_consulta; // folded and trimmed search
    bool m_hayConsulta = false; // false: every row is shown
};
