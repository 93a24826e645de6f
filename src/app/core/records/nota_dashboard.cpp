/*
 * Converts dashboard notes between database rows and records, and gives them equality, hashing and
 * a debug text. Both loaders share one template, so the column rules are written once.
 */
#include "core/records/nota_dashboard.h"

#include "core/utils/iso_date.h"
#include "core/utils/row_reader.h"

#include <QHashFunctions>

using namespace RowReader;

namespace {

template <class Fila> NotaDashboard leer(const Fila &m)
{
    NotaDashboard n = blank<NotaDashboard>();
    n.id = optInt(m, QStringLiteral("id"));
    n.texto = reqText(m, QStringLiteral("texto"));
    n.createdAt = reqDate(m, QStringLiteral("created_at"));
    n.resuelta = reqFlag(m, QStringLiteral("resuelta"));
    return n;
}

} // namespace

NotaDashboard NotaDashboard::fromMap(const QVariantMap &m)
{
    return leer(m);
}

NotaDashboard NotaDashboard::fromRow(const ResultRow &row)
{
    return leer(row);
}

QVariantMap NotaDashboard::toMap() const
{
    QVariantMap m{{QStringLiteral("texto"), texto},
                  {QStringLiteral("created_at"), IsoDate::format(createdAt)},
                  {QStringLiteral("resuelta"), resuelta ? 1 : 0}};
    if (id)
        m.insert(QStringLiteral("id"), *id);
    return m;
}

bool NotaDashboard::operator==(const NotaDashboard &o) const
{
    return id == o.id && texto == o.texto && resuelta == o.resuelta;
}

// Leaves out createdAt because operator== ignores it: hashing it would give equal notes different
// hashes. A missing id hashes like -1, which is only a collision, since operator== still tells
// them apart.
size_t qHash(const NotaDashboard &n, size_t seed)
{
    return qHashMulti(seed, n.id.value_or(-1), n.texto, n.resuelta);
}

QString NotaDashboard::toString() const
{
    // All three texts go in with one arg() call, so a "%3" typed in the note is not replaced.
    return QStringLiteral("NotaDashboard(id: %1, texto: %2, resuelta: %3)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), texto,
             resuelta ? QStringLiteral("true") : QStringLiteral("false"));
}
