#pragma once

#include "core/records/cliente.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <optional>

// The process-wide customer holder: the customer writes of the customer pages. Created by the
// app root; it holds no list of customers (the lists read the database a page at a time).
//
// The writes are module actions of "clientes": each refuses, before touching the database, what
// the signed-in technician may not do. Each write that succeeds emits `changed`, which the
// equipment editor's customer drop-down follows to count the customers again. Everything runs on
// the UI thread.
class ClienteProvider : public QObject {
    Q_OBJECT
public:
    explicit ClienteProvider(QObject *parent = nullptr);

    // Each write raises what stopped it, as the services do: a missing right as the refusal the
    // permission check raises, anything else as it came; the page shows it (MessageBar::failure).
    //
    // Inserts a customer from a `clientes` column map (the new-customer page's nine columns);
    // answers the new id. Needs the right to create.
    qint64 crearCliente(const QVariantMap &valores);
    // Writes the given columns of the customer (other columns keep their values). Needs the right
    // to edit. Raises "Cliente #<id> no encontrado" when no customer has the id.
    void actualizarCliente(qint64 id, const QVariantMap &valores);
    // Deletes the customer with its devices, their photo rows, physical-condition rows and the
    // photo files that lie inside the photo folder (other files are left alone); refused while
    // any order names the customer or one of its devices. Needs the right to delete. The files go
    // only after the rows are gone for good.
    void eliminarCliente(qint64 id);

    // The reads of the customer pages and the intake's lookup. No list is kept, so they need no
    // instance; the data layer's failures pass through, each page words its own.
    static std::optional<QVariantMap> cliente(qint64 id);
    // The customer's order rows, newest intake first.
    static QList<QVariantMap> ordenesDeCliente(qint64 clienteId);
    // At most `limite` customers whose name, surname or phone contains the text, those where one
    // of the three starts with it first (the intake's lookup, one read per keystroke).
    static QList<Cliente> buscar(const QString &texto, int limite);

    // The folder whose photo files a delete may remove (the equipment photo folder; tests set another).
    QString carpetaFotos() const { return m_carpetaFotos; }
    void setCarpetaFotos(const QString &carpeta) { m_carpetaFotos = carpeta; }

Q_SIGNALS:
    void changed();

private:
    QString m_carpetaFotos;
};
