#pragma once

#include "core/database/database.h"

#include <QHash>
#include <QString>
#include <optional>

struct Tecnico;

// The data layer's operations on technicians and their roles (see sqlite_service_conexion.h for
// what every operation does while no connection is open).
namespace SQLiteService {

// --- Technicians (sqlite_service_tecnicos.cpp) ---
bool existenTecnicos();
// Active technicians by name.
RowList getTecnicos();
// The active technician with exactly this name (case-sensitive, untrimmed).
std::optional<QVariantMap> getTecnicoByNombre(const QString &nombre);
// Nothing when no active technician has the name or its pin_length is NULL.
std::optional<int> getPinLengthTecnico(const QString &nombre);
qint64 insertTecnico(const QVariantMap &row);
int cambiarPinTecnico(qint64 id, const QString &pinHash, int pinLength);
int deleteTecnico(qint64 id);
std::optional<QVariantMap> getTecnicoById(qint64 id);
// Every technician, the active ones first, then by name.
QList<Tecnico> getTodosLosTecnicos();
// Whether an active technician other than `excepto` has exactly this name.
bool nombreTecnicoOcupado(const QString &nombre, std::optional<qint64> excepto);
qint64 contarAdministradoresActivos();
// The user and, with a role, that role's default rights, in one transaction.
qint64 insertTecnicoConRol(const QVariantMap &row, const std::optional<qint64> &rolId);
// Writes the columns of the map and, with a role, replaces the user's rights by that role's,
// in one transaction.
void updateTecnico(qint64 id, const QVariantMap &fila, const std::optional<qint64> &rolACopiar);
// Writes the PIN digest and length only while the row still holds `anterior`; answers the
// rows changed.
int cambiarPinLegado(qint64 id, const QString &pinHash, int pinLength, const QString &anterior);
// The failed PIN attempts and the wait (none: no wait).
void guardarIntentosPin(qint64 id, int fallos, const std::optional<QString> &esperaHasta);
// Writes what a user may change of their own profile: name, e-mail, phone, picture, avatar
// and updated_at.
void updateTecnicoProfile(const Tecnico &tecnico);

// --- Roles (sqlite_service_tecnicos.cpp) ---
// Administrator roles first, then by name.
RowList getRoles();
// The role a user's default rights come from: the stored rol_id when it names a role of the
// same kind as the rol text (administrator or not; the text decides what the user may do),
// otherwise the role matching the rol text ("admin": the first administrator role; anything
// else: the role "Técnico", else the first other role). Nothing when no role fits.
std::optional<qint64> rolDeTecnico(qint64 tecnicoId);
std::optional<qint64> rolPorTexto(const QString &rol);
// The name of a user's role as the screens show it ("Gerente", "Atención", ...): the name of
// the role in the user's rol_id when that role is of the kind the rol text says
// (administrator or not). Keyed by the user's id; users without such a role are absent (the
// screens then word the rol text, Tecnico::textoRol). One statement.
QHash<qint64, QString> nombresRolTecnicos();
// The same for one user; nothing when no user has the id or their rol_id names no such role.
std::optional<QString> nombreRolTecnico(qint64 tecnicoId);
// Whether the role is an administrator's; none when no role has the id.
std::optional<bool> rolEsAdmin(qint64 rolId);
// Replaces the user's permisos rows by the rows of that role in permisos_rol, in one
// transaction (a savepoint inside an open one).
void copiarPermisosRol(qint64 tecnicoId, qint64 rolId);

} // namespace SQLiteService
