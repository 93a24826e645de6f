#pragma once

#include "core/utils/result.h"
#include "shared/models/cliente.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// The process-wide customer holder: the customers as `Cliente` records, in name order, and the
// customer writes of the customer pages. Created empty by the app root; nothing loads it until
// somebody calls cargarClientes (the equipment editor's drop-down reads the customer list a page
// at a time instead, and follows `changed` to count it again).
//
// The writes are module actions of "clientes": each refuses, before touching the database, what
// the signed-in technician may not do. Once loaded, the list follows the holder's own writes, so
// a customer created or renamed here shows in the drop-down without a reload; writes made
// elsewhere (the import) show after the next cargarClientes. Everything runs on the UI thread.
class ClienteProvider : public QObject {
    Q_OBJECT
public:
    explicit ClienteProvider(QObject *parent = nullptr);

    // The customers of the last successful load, as SQLiteService::getClientes orders them.
    const QList<Cliente> &clientes() const { return m_clientes; }
    // "Error al cargar clientes: <error>" after a failed load; none while loading and after success.
    const std::optional<QString> &error() const { return m_error; }
    // Whether a load has succeeded at least once.
    bool cargado() const { return m_cargado; }

    // Reads every customer. Never raises: on failure the previous list stays, `error` holds the
    // message, which is logged and answered. Notifies when it starts and when it ends.
    Result<void> cargarClientes();

    // Inserts a customer from a `clientes` column map (the new-customer page's nine columns);
    // answers the new id. Needs the right to create. Failure: "Error al crear cliente: <error>".
    Result<qint64> crearCliente(const QVariantMap &valores);
    // Writes the given columns of the customer (other columns keep their values). Needs the right
    // to edit. Failure: "Error al actualizar: <error>", also when no customer has the id.
    Result<void> actualizarCliente(qint64 id, const QVariantMap &valores);
    // Deletes the customer with its devices, their photo rows, physical-condition rows and the
    // photo files that lie inside the photo folder (other files are left alone); refused while
    // any order names the customer or one of its devices. Needs the right to delete. The files go
    // only after the rows are gone for good. Failure: "Error al eliminar: <error>".
    Result<void> eliminarCliente(qint64 id);

    // The folder whose photo files a delete may remove (the equipment photo folder; tests set another).
    QString carpetaFotos() const { return m_carpetaFotos; }
    void setCarpetaFotos(const QString &carpeta) { m_carpetaFotos = carpeta; }

Q_SIGNALS:
    void changed();

private:
    // Puts the stored row of `id` into the list at its name position (removing an older copy).
    void _colocarEnLista(qint64 id);
    void _quitarDeLista(qint64 id);

    QList<Cliente> m_clientes;
    std::optional<QString> m_error;
    bool m_cargado = false;
    QString m_carpetaFotos;
};
