/*
 * Holds the length limits and the required columns of three tables and checks rows against them.
 * The lookups and the row check all read one constant table, so a new limit added there reaches
 * each of them. exigir() joins the two row checks and turns the first sentence found into an
 * exception.
 */
#include "core/records/largo_maximo.h"

#include "core/utils/app_error.h"
#include "core/utils/text_fold.h"

#include <QHash>
#include <algorithm>

namespace LargoMaximo {

namespace {

// Built on the first call and never changed afterwards, which keeps the iterators that de() takes
// from it valid.
const QHash<QString, QHash<QString, int>> &tabla()
{
    static const QHash<QString, QHash<QString, int>> t = {
        {QStringLiteral("clientes"),
         {{QStringLiteral("nombre"), 200},
          {QStringLiteral("apellido"), 200},
          {QStringLiteral("telefono"), 50},
          {QStringLiteral("email"), 254},
          {QStringLiteral("direccion"), 500},
          {QStringLiteral("notas"), 2000},
          {QStringLiteral("rut_ruc"), 50},
          {QStringLiteral("razon_social"), 200},
          {QStringLiteral("giro_comercial"), 200}}},
        {QStringLiteral("equipos"),
         {{QStringLiteral("tipo"), 100},
          {QStringLiteral("marca"), 100},
          {QStringLiteral("modelo"), 100},
          {QStringLiteral("numero_serie"), 100},
          {QStringLiteral("observaciones"), 2000}}},
        {QStringLiteral("inventario"),
         {{QStringLiteral("nombre"), 200},
          {QStringLiteral("descripcion"), 2000},
          {QStringLiteral("codigo_interno"), 100},
          {QStringLiteral("categoria"), 100},
          {QStringLiteral("ubicacion"), 200}}},
    };
    return t;
}

} // namespace

// An unknown table and an unbounded column both give none, so callers cannot tell one from the
// other.
std::optional<int> de(const QString &tablaNombre, const QString &columna)
{
    const auto t = tabla().constFind(tablaNombre);
    if (t == tabla().cend())
        return std::nullopt;
    const auto c = t->constFind(columna);
    if (c == t->cend())
        return std::nullopt;
    return *c;
}

int maximo(const QString &tablaNombre, const QString &columna)
{
    return de(tablaNombre, columna).value_or(-1);
}

// Computed once from the table, so it follows any limit that is raised there; with the present
// values it is 2000.
int mayor()
{
    static const int m = [] {
        int out = 0;
        for (const QHash<QString, int> &columnas : tabla())
            for (const int max : columnas)
                out = std::max(out, max);
        return out;
    }();
    return m;
}

QString texto(const QString &campo, qsizetype largo, int max)
{
    return QStringLiteral("El campo %1 tiene %2 caracteres; el máximo es %3").arg(campo).arg(largo).arg(max);
}

std::optional<QString> error(const QString &tablaNombre, const QVariantMap &fila)
{
    // A QVariantMap runs in key order, so with both "telefono" and "email" too long, "email" is
    // the one reported.
    for (auto it = fila.cbegin(); it != fila.cend(); ++it) {
        // Only text is measured: a number or a date passes whatever its printed length.
        if (it->isNull() || it->typeId() != QMetaType::QString)
            continue;
        const std::optional<int> max = de(tablaNombre, it.key());
        // size() counts UTF-16 units, so an emoji outside the basic plane counts as two. A
        // "nombre" of 200 units passes and 201 is refused.
        const qsizetype largo = it->toString().size();
        if (max && largo > *max)
            return texto(it.key(), largo, *max);
    }
    return std::nullopt;
}

std::optional<QString> faltaObligatorio(const QString &tablaNombre, const QVariantMap &fila)
{
    static const QHash<QString, std::pair<QString, QString>> obligatorios = {
        {QStringLiteral("clientes"), {QStringLiteral("nombre"), QStringLiteral("El nombre es obligatorio")}},
        {QStringLiteral("inventario"), {QStringLiteral("nombre"), QStringLiteral("El nombre es obligatorio")}},
        {QStringLiteral("equipos"), {QStringLiteral("tipo"), QStringLiteral("El tipo de equipo es obligatorio")}},
    };
    const auto o = obligatorios.constFind(tablaNombre);
    if (o == obligatorios.cend())
        return std::nullopt;
    const auto valor = fila.constFind(o->first);
    // A column absent from the row is not an error, so a partial row can leave it out; only a
    // value given as blank is refused.
    if (valor == fila.cend())
        return std::nullopt;
    if (valor->isNull() || TextFold::enBlanco(valor->toString()))
        return o->second;
    return std::nullopt;
}

void exigir(const QString &tablaNombre, const QVariantMap &fila)
{
    // The required column is checked first, so a row with a blank name and an overlong note raises
    // InputRefusal, not AppError.
    if (const std::optional<QString> falta = faltaObligatorio(tablaNombre, fila))
        throw InputRefusal(*falta);
    if (const std::optional<QString> e = error(tablaNombre, fila))
        throw AppError(*e);
}

} // namespace LargoMaximo
