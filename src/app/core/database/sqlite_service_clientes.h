#pragma once

#include "core/database/database.h"
#include "core/records/cliente.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The data layer's operations on customers and the equipment intake (see sqlite_service_conexion.h
// for what every operation does while no connection is open).
namespace SQLiteService {

// --- Customers (sqlite_service_clientes.cpp) ---
// Every customer by name, case and accents aside (typed list load).
QList<Cliente> getClientes();
// At most `limite` customers whose name, surname or phone contains the text, case and accents
// ignored as every search ignores them: those where one of the three starts with it first,
// then by name and surname (the intake's lookup, one statement per keystroke). An empty text
// finds none.
QList<Cliente> buscarClientes(const QString &texto, int limite);
// Every customer's id, name and surname (as stored, UTF-8), phone and e-mail (empty when
// NULL), handed to `fn` one by one as they are read, in no particular order.
void leerContactosClientes(
    const std::function<void(qint64 id, QByteArray &&nombre, QByteArray &&apellido, QString &&telefono,
                             QString &&email)> &fn);
// The customer list a page at a time (ClienteListModel): its order is the folded name, then the
// exact name, then the surname by code point, then the id; its search looks for the folded text
// in the name, the phone or the e-mail (a search text is folded and trimmed by the list, none
// shows every customer). Through the search index when it can answer, by the folding otherwise.
struct ClaveCliente {
    QByteArray orden; // IndiceBusqueda::ordenCliente
    QString nombre;
    QString apellido;
    qint64 id = 0;
};
struct ClienteDeLista {
    qint64 id = 0;
    QString nombre, apellido, telefono, email; // "" for NULL
    ClaveCliente clave() const;
};
int contarClientesLista(const std::optional<QString> &consulta);
// At most `limite` customers after the key; `mostrados` is what the count answered for the
// same search (a search that leaves few is read by the rows' ids). `desdeElFinal`: those
// before the key instead (from the end with none), the nearest first.
QList<ClienteDeLista> leerPaginaClientes(const std::optional<QString> &consulta, int mostrados,
                                                const std::optional<ClaveCliente> &despuesDe, int limite,
                                                bool desdeElFinal = false);
QList<ClaveCliente> leerClavesClientes(const std::optional<QString> &consulta, int mostrados,
                                              const std::optional<ClaveCliente> &despuesDe, int limite,
                                              bool desdeElFinal = false);
// The customer's row as the list shows it, without its place; none when no customer has the id.
std::optional<ClienteDeLista> leerClienteDeLista(qint64 id);
// A row of the list of every customer (no search): its place (0 first) and its key.
struct PosicionCliente {
    int fila = 0;
    ClaveCliente clave;
};
// Where the customer stands in the list of every customer; none when no customer has the id.
// Counts the rows before it in the list's index, without reading them.
std::optional<PosicionCliente> posicionClienteLista(qint64 id);
// The first customer of the list of every customer, from the key on (the key's own row
// included; from the start with none), whose name and surname as the list shows them start with
// the folded text, case and accents aside: a drop-down's type-to-select. None when no later
// customer does. Answers false, finding nothing, without the search index (the caller then
// looks on its own).
bool primerClienteQueEmpieza(const QString &plegado, const std::optional<ClaveCliente> &desde,
                             std::optional<PosicionCliente> &encontrado);
std::optional<QVariantMap> getClienteById(qint64 id);
// Stamps fecha_creacion and ultima_modificacion; a missing or NULL apellido becomes "".
qint64 insertCliente(QVariantMap &row);
inline qint64 insertCliente(QVariantMap &&row) { return insertCliente(row); }
// A new customer as insertCliente writes one (apellido "" when it has none).
struct ClienteNuevo {
    QString nombre;
    QString apellido;
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> direccion;
    std::optional<QString> notas;
};
// Its row as insertCliente takes it (a missing text as NULL).
QVariantMap filaCliente(const ClienteNuevo &cliente);
// The most insertClientes writes in one call.
inline constexpr int kClientesPorSentencia = 25;
// Up to kClientesPorSentencia new customers in one statement, each as insertCliente writes it,
// stamped alike; answers their ids in the order given. Raises as insertCliente does (a refusal by
// SQLite as DatabaseException), and when a trigger skipped some of them, with none of them written.
QList<qint64> insertClientes(const QList<ClienteNuevo> &clientes);
// Stamps ultima_modificacion; columns missing from the map keep their values.
int updateCliente(qint64 id, QVariantMap &row);
inline int updateCliente(qint64 id, QVariantMap &&row) { return updateCliente(id, row); }
// What deleteClienteConEquipos removed: rows per table and the photo rows' file paths.
struct ClienteEliminado {
    int equipos = 0;
    int fotos = 0;
    int estadosFisicos = 0;
    QStringList rutasFotos;
};
// Deletes the customer together with its devices and their photo and physical-condition rows,
// in one transaction. Refuses, deleting nothing, while an order names the customer or one of
// its devices ("El cliente tiene órdenes asociadas") and when no customer has the id
// ("Cliente #<id> no encontrado"). The photo files are the caller's to delete, after this
// has returned.
ClienteEliminado deleteClienteConEquipos(qint64 id);

// --- Equipment intake (sqlite_service_clientes.cpp) ---
qint64 insertEquipo(const QVariantMap &row);
qint64 insertFotoEquipo(const QVariantMap &row);
qint64 insertEstadoFisico(const QVariantMap &row);
// Names the order the physical-condition row belongs to.
void vincularEstadoFisico(qint64 estadoFisicoId, qint64 ordenId);

} // namespace SQLiteService
