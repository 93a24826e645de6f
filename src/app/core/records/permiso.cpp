/*
 * Turns a permission row into a Permiso, words its four rights for display, and gives it equality
 * and a hash over the same fields. A new field that counts for equality belongs in both operator==
 * and qHash, or hashed containers and comparisons drift apart.
 */
#include "core/records/permiso.h"

#include "core/utils/row_reader.h"

#include <QHashFunctions>

using namespace RowReader;

const QStringList &Permiso::modulos()
{
    static const QStringList m = {QStringLiteral("ordenes"), QStringLiteral("clientes"), QStringLiteral("inventario"),
                                  QStringLiteral("reportes"), QStringLiteral("configuracion")};
    return m;
}

Permiso Permiso::fromMap(const QVariantMap &m)
{
    Permiso p;
    p.id = optInt(m, QStringLiteral("id"));
    p.tecnicoId = reqInt(m, QStringLiteral("tecnico_id"));
    p.modulo = reqText(m, QStringLiteral("modulo"));
    p.puedeVer = reqFlag(m, QStringLiteral("puede_ver"));
    p.puedeCrear = reqFlag(m, QStringLiteral("puede_crear"));
    p.puedeEditar = reqFlag(m, QStringLiteral("puede_editar"));
    p.puedeEliminar = reqFlag(m, QStringLiteral("puede_eliminar"));
    // The results are dropped because Permiso has no member for either date; the calls still put
    // both columns through reqDate.
    reqDate(m, QStringLiteral("created_at"));
    reqDate(m, QStringLiteral("updated_at"));
    return p;
}

QString Permiso::descripcionPermisos() const
{
    if (puedeVer && puedeCrear && puedeEditar && puedeEliminar)
        return QStringLiteral("Acceso completo");
    if (puedeVer && !puedeCrear && !puedeEditar && !puedeEliminar)
        return QStringLiteral("Solo lectura");
    // Reached by the mixed cases and by no rights at all. Creating without viewing gives "Crear",
    // since no right implies another here.
    QStringList partes;
    if (puedeVer)
        partes.append(QStringLiteral("Ver"));
    if (puedeCrear)
        partes.append(QStringLiteral("Crear"));
    if (puedeEditar)
        partes.append(QStringLiteral("Editar"));
    if (puedeEliminar)
        partes.append(QStringLiteral("Eliminar"));
    if (partes.isEmpty())
        return QStringLiteral("Sin acceso");
    return partes.join(QStringLiteral(", "));
}

bool Permiso::operator==(const Permiso &o) const
{
    return id == o.id && tecnicoId == o.tecnicoId && modulo == o.modulo && puedeVer == o.puedeVer &&
           puedeCrear == o.puedeCrear && puedeEditar == o.puedeEditar && puedeEliminar == o.puedeEliminar;
}

size_t qHash(const Permiso &p, size_t seed)
{
    return qHashMulti(seed, p.id.value_or(-1), p.id.has_value(), p.tecnicoId, p.modulo, p.puedeVer, p.puedeCrear,
                      p.puedeEditar, p.puedeEliminar);
}

QString Permiso::toString() const
{
    return QStringLiteral("Permiso(tecnicoId: %1, modulo: %2, %3)")
        .arg(QString::number(tecnicoId), modulo, descripcionPermisos());
}
