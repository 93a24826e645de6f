#pragma once

// Signing a user in for tests of operations that check module rights. Needs an open database.

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/tecnico.h"
#include "support/test_workspace.h"

#include <QList>
#include <QString>

#include <optional>

namespace SesionPrueba {

// Rights of one module row: ver, crear, editar, eliminar.
struct Derechos {
    bool ver = false;
    bool crear = false;
    bool editar = false;
    bool eliminar = false;
};

// One module row of rights for technician `tecnicoId`, every column written.
inline void permiso(qint64 tecnicoId, const QString &modulo, const Derechos &d)
{
    SQLiteService::database().insert(QStringLiteral("permisos"),
                                     {{QStringLiteral("tecnico_id"), tecnicoId},
                                      {QStringLiteral("modulo"), modulo},
                                      {QStringLiteral("puede_ver"), d.ver ? 1 : 0},
                                      {QStringLiteral("puede_crear"), d.crear ? 1 : 0},
                                      {QStringLiteral("puede_editar"), d.editar ? 1 : 0},
                                      {QStringLiteral("puede_eliminar"), d.eliminar ? 1 : 0},
                                      {QStringLiteral("created_at"), IsoDate::now()},
                                      {QStringLiteral("updated_at"), IsoDate::now()}});
}

// A technician row written straight into the table, as a seed (no right is checked): a salted PIN
// and its length, like AuthService stores them. Answers the new id.
inline qint64 tecnico(const QString &nombre, const QString &pin, const QString &rol = QStringLiteral("tecnico"),
                      bool activo = true)
{
    QVariantMap row =
        Tecnico{.nombre = nombre, .pinHash = AuthService::hashPinSalted(pin), .rol = rol, .activo = activo}.toMap();
    row.insert(QStringLiteral("pin_length"), pin.size());
    return SQLiteService::insertTecnico(row);
}

// Signs in an administrator named "Jefa" (created when missing). Answers whether it worked.
inline bool entrarComoAdmin()
{
    if (!SQLiteService::getTecnicoByNombre(QStringLiteral("Jefa")))
        SQLiteService::insertTecnico(Tecnico{.nombre = QStringLiteral("Jefa"),
                                             .pinHash = AuthService::hashPin(QStringLiteral("1111")),
                                             .rol = QStringLiteral("admin"),
                                             .activo = true}
                                         .toMap());
    return AuthService::instance().login(QStringLiteral("Jefa"), QStringLiteral("1111")).has_value();
}

// Signs in a technician named `nombre` with the given rights on `modulo` (none: no row at all).
inline bool entrarComoTecnico(const QString &nombre, const QString &modulo, const std::optional<Derechos> &d)
{
    const qint64 id = SQLiteService::insertTecnico(Tecnico{.nombre = nombre,
                                                           .pinHash = AuthService::hashPin(QStringLiteral("2222")),
                                                           .rol = QStringLiteral("tecnico"),
                                                           .activo = true}
                                                       .toMap());
    if (d)
        permiso(id, modulo, *d);
    return AuthService::instance().login(nombre, QStringLiteral("2222")).has_value();
}

// Signs in an administrator for the rest of the test program, from a workspace of its own that is
// gone again afterwards: the signed-in record stays in memory, and an administrator's rights are
// checked without reading any database. For tests of operations whose rights are not the point.
inline bool adminDeFondo()
{
    TestWorkspace ws;
    return entrarComoAdmin();
}

} // namespace SesionPrueba
