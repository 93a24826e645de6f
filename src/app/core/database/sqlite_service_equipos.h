#pragma once

#include "core/database/database.h"
#include "core/records/equipo.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct FotoEquipo;

// The data layer's operations on the equipment list, photos and deletion (see
// sqlite_service_conexion.h for what every operation does while no connection is open).
namespace SQLiteService {

// --- Equipment list and deletion (sqlite_service_equipos.cpp) ---
// A device of the equipment list with its customer's name and surname as stored (none when
// the customer row is missing or the column is NULL).
struct EquipoConCliente {
    Equipo equipo;
    std::optional<QString> clienteNombre;
    std::optional<QString> clienteApellido;
};
// One device as the equipment list holds it: the ids and the texts' UTF-8 bytes as stored, a
// null view (QByteArrayView::isNull) for NULL; valid only during the call that hands them over.
// The customer's name and surname are null when the customer row is missing.
struct EquipoListaVista {
    qint64 id = 0;
    qint64 clienteId = 0;
    QByteArrayView tipo, marca, modelo, numeroSerie, observaciones, createdAt, updatedAt;
    QByteArrayView clienteNombre, clienteApellido;
};
// Every device with its customer's name in the table's own order (by id; sorting them costs the
// database more than the list), handed to `fn` one by one as they are read after `total` has
// been told how many there are. Every field passes the same checks as
// the typed read (both dates must read as dates), which raises the records' error otherwise;
// the list keeps the bytes and makes text and dates of the rows it shows.
void leerEquiposParaLista(const std::function<void(qsizetype)> &total,
                                 const std::function<void(const EquipoListaVista &)> &fn);
// The equipment list a page at a time: newest created_at first (as stored), devices of the same
// moment in the order they were added; its search looks for the folded text (untrimmed) in the
// type, brand, model, serial number or customer's name. As for the customer list.
struct ClaveEquipo {
    QString creado; // created_at as stored
    qint64 id = 0;
};
struct EquipoDeLista : EquipoConCliente {
    QString creado; // created_at as stored
    ClaveEquipo clave() const { return {.creado = creado, .id = equipo.id.value_or(0)}; }
};
int contarEquiposLista(const std::optional<QString> &consulta);
QList<EquipoDeLista> leerPaginaEquipos(const std::optional<QString> &consulta, int mostrados,
                                              const std::optional<ClaveEquipo> &despuesDe, int limite,
                                              bool desdeElFinal = false);
QList<ClaveEquipo> leerClavesEquipos(const std::optional<QString> &consulta, int mostrados,
                                            const std::optional<ClaveEquipo> &despuesDe, int limite,
                                            bool desdeElFinal = false);
// In one transaction (a savepoint inside an open one): the equipment's rows of fotos_equipos
// and estado_fisico, then its row of equipos. Orders are not looked at. Answers the photo paths
// those rows named that no remaining row names, for the caller to delete after the commit.
QStringList deleteEquipo(qint64 id);
std::optional<QVariantMap> getFotoEquipoById(qint64 id);
int deleteFotoEquipo(qint64 id);
// Whether any row of fotos_equipos names this exact path.
bool rutaFotoEnUso(const QString &ruta);
std::optional<Equipo> getEquipoById(qint64 id);
bool existeEquipo(qint64 id);
// The customer's devices, newest created_at first.
QList<Equipo> getEquiposDeCliente(qint64 clienteId);
// Whether the customer (none: no customer) has a device with exactly this serial number.
bool clienteTieneSerie(const QString &serie, const std::optional<qint64> &clienteId);
// Writes every field of the device (it has an id); answers the rows changed.
int updateEquipo(const Equipo &equipo);
// The brands of the devices, without blanks, case and accents aside.
QStringList getMarcasUsadas();
// The device's photos, newest fecha_captura first.
QList<FotoEquipo> getFotosDeEquipo(qint64 equipoId);
// Every text a row of `db` holds as the path of a picture (device photos, products,
// technicians' avatars, the logo keys of the settings), handed to `fn` one by one; the second
// form reads the database file at `archivo`, opened read-only for it and closed again.
void leerRutasDeImagenes(Database &db, const std::function<void(const QString &)> &fn);
void leerRutasDeImagenes(const QString &archivo, const std::function<void(const QString &)> &fn);

} // namespace SQLiteService

Q_DECLARE_TYPEINFO(SQLiteService::EquipoConCliente, Q_RELOCATABLE_TYPE);
