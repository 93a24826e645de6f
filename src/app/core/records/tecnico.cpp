/*
 * Reads user records from keyed data, writes them back, copies them with changes, and compares,
 * hashes and prints them. Both readers go through one template, so a map and a statement row
 * follow the same keys and defaults, and toMap writes those same keys. Equality and hash cover the
 * same ten fields and leave out the two timestamps, so a field added to one belongs in the other.
 */
#include "core/records/tecnico.h"

#include "core/utils/iniciales.h"
#include "core/utils/iso_date.h"
#include "core/utils/row_reader.h"

#include <QHashFunctions>
#include <QStringList>

using namespace RowReader;

namespace {

template <class Fila> Tecnico leer(const Fila &m)
{
    // All twelve fields are assigned below, so nothing of the starting value remains; a new field
    // of the struct needs its own line here and in toMap.
    Tecnico t = blank<Tecnico>();
    t.id = optInt(m, QStringLiteral("id"));
    t.nombre = reqText(m, QStringLiteral("nombre"));
    t.pinHash = reqText(m, QStringLiteral("pin_hash"));
    // This fallback, like the two avatar ones below, repeats the initialiser in the struct, so the
    // two places have to agree.
    t.rol = textOr(m, QStringLiteral("rol"), QStringLiteral("tecnico"));
    t.activo = reqFlag(m, QStringLiteral("activo"));
    t.createdAt = reqDate(m, QStringLiteral("created_at"));
    t.updatedAt = reqDate(m, QStringLiteral("updated_at"));
    t.email = optText(m, QStringLiteral("email"));
    t.telefono = optText(m, QStringLiteral("telefono"));
    t.fotoPath = optText(m, QStringLiteral("foto_path"));
    t.avatarType = textOr(m, QStringLiteral("avatar_type"), QStringLiteral("initials"));
    t.avatarColor = textOr(m, QStringLiteral("avatar_color"), QStringLiteral("#3B82F6"));
    return t;
}

} // namespace

Tecnico Tecnico::fromMap(const QVariantMap &m)
{
    return leer(m);
}

Tecnico Tecnico::fromRow(const ResultRow &row)
{
    return leer(row);
}

QVariantMap Tecnico::toMap() const
{
    QVariantMap m{
        {QStringLiteral("nombre"), nombre},
        {QStringLiteral("pin_hash"), pinHash},
        {QStringLiteral("rol"), rol},
        {QStringLiteral("activo"), activo ? 1 : 0},
        {QStringLiteral("created_at"), IsoDate::format(createdAt)},
        {QStringLiteral("updated_at"), IsoDate::format(updatedAt)},
        {QStringLiteral("email"), orNull(email)},
        {QStringLiteral("telefono"), orNull(telefono)},
        {QStringLiteral("foto_path"), orNull(fotoPath)},
        {QStringLiteral("avatar_type"), avatarType},
        {QStringLiteral("avatar_color"), avatarColor},
    };
    // A record without an id gives a map with no "id" key at all, whereas the optional texts keep
    // their keys.
    if (id)
        m.insert(QStringLiteral("id"), *id);
    return m;
}

// An absent change means "keep", so an optional text can be replaced, even by an empty one, but
// not turned back to absent here. The update time is replaced on every call.
Tecnico Tecnico::copyWith(const QDateTime &newUpdatedAt, const Changes &c) const
{
    Tecnico t = *this;
    t.updatedAt = newUpdatedAt;
    if (c.avatarColor)
        t.avatarColor = *c.avatarColor;
    if (c.avatarType)
        t.avatarType = *c.avatarType;
    if (c.email)
        t.email = c.email;
    if (c.fotoPath)
        t.fotoPath = c.fotoPath;
    if (c.nombre)
        t.nombre = *c.nombre;
    if (c.pinHash)
        t.pinHash = *c.pinHash;
    if (c.telefono)
        t.telefono = c.telefono;
    return t;
}

QString Tecnico::textoRol(const QString &rol)
{
    if (rol == QLatin1String("admin"))
        return QStringLiteral("Administrador");
    // The stored key has no accent; the word shown has.
    if (rol == QLatin1String("tecnico"))
        return QStringLiteral("Técnico");
    if (rol.isEmpty())
        return rol;
    // A character outside the 16-bit range takes two QChars; cutting after the first would split
    // it. For "jefe" the cut is 1 and the result "Jefe".
    const qsizetype first = rol.at(0).isHighSurrogate() && rol.size() > 1 ? 2 : 1;
    return rol.left(first).toUpper() + rol.mid(first);
}

QString Tecnico::iniciales() const
{
    const QString letras = Iniciales::de(nombre.trimmed(), 2);
    return letras.isEmpty() ? QStringLiteral("?") : letras;
}

bool Tecnico::operator==(const Tecnico &o) const
{
    return id == o.id && nombre == o.nombre && pinHash == o.pinHash && rol == o.rol && activo == o.activo &&
           email == o.email && telefono == o.telefono && fotoPath == o.fotoPath && avatarType == o.avatarType &&
           avatarColor == o.avatarColor;
}

size_t qHash(const Tecnico &t, size_t seed)
{
    // An absent text hashes like an empty one, although operator== tells them apart; that only
    // costs a collision, since equal records still hash alike.
    return qHashMulti(seed, t.id.value_or(-1), t.nombre, t.pinHash, t.rol, t.activo, t.email.value_or(QString()),
                      t.telefono.value_or(QString()), t.fotoPath.value_or(QString()), t.avatarType, t.avatarColor);
}

QString Tecnico::toString() const
{
    // Never the PIN digest: this text reaches the log.
    return QStringLiteral("Tecnico(id: %1, nombre: %2, rol: %3, activo: %4, email: %5)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), nombre, rol,
             activo ? QStringLiteral("true") : QStringLiteral("false"), email.value_or(QStringLiteral("null")));
}
