/*
 * Holds the rules that turn the intake form's raw values into what an order stores: option lists,
 * amounts, budget, backup, PIN and default date. Typed amounts go through leerPresupuesto(), which
 * tells unreadable text apart, or leerMonto(), which turns it into 0. calcular() then derives
 * subtotal, tax and total from plain numbers. Apart from leerImpuesto(), which reads the database,
 * the functions depend only on their arguments and fixed lists.
 */
#include "modules/ordenes/orden_montos.h"

#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <QtNumeric>

const QList<OpcionOrden> &TipoAutorizacion::opciones()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // callers.
    static const QList<OpcionOrden> lista = {
        {diagnosticoGratis, QStringLiteral("Autoriza diagnóstico (gratis)")},
        {diagnosticoPago, QStringLiteral("Autoriza diagnóstico (con costo)")},
        {reparacionDirecta, QStringLiteral("Autoriza reparación directa")},
        {presupuestoPrevio, QStringLiteral("Requiere presupuesto previo")},
    };
    return lista;
}

bool TipoAutorizacion::esValido(const QString &clave)
{
    // The comparison is exact: a key with other capitals or surrounding blanks is not valid.
    for (const auto &o : opciones())
        if (o.clave == clave)
            return true;
    return false;
}

const QList<OpcionOrden> &OpcionRespaldo::opciones()
{
    static const QList<OpcionOrden> lista = {
        {noRequiere, QStringLiteral("No requiere respaldo")},
        {requiere, QStringLiteral("Requiere respaldo de datos")},
        {tieneExterno, QStringLiteral("Ya tiene respaldo externo")},
    };
    return lista;
}

const QList<OpcionOrden> &PrioridadOrden::opciones()
{
    static const QList<OpcionOrden> lista = {
        {normal, QStringLiteral("Normal")},
        {urgente, QStringLiteral("Urgente")},
        {express, QStringLiteral("Express (+30%)")},
    };
    return lista;
}

namespace OrdenMontos {

std::optional<double> leerPresupuesto(const QString &texto)
{
    // QString::toDouble reads the C locale without group separators, so "1,5" is rejected
    // rather than read as 15. Infinity and NaN are not amounts.
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    // Negative numbers pass: "-5" gives -5. Range checks are left to the callers.
    if (!ok || !qIsFinite(v))
        return std::nullopt;
    return v;
}

double leerMonto(const QString &texto)
{
    // Bad text and a typed "0" give the same result here, so a caller that must tell them apart
    // has to check the text itself.
    return leerPresupuesto(texto).value_or(0.0);
}

PresupuestoOrden presupuesto(const QString &textoPresupuesto, bool sinLimite, bool soloDiagnostico)
{
    PresupuestoOrden p;
    p.sinLimitePresupuesto = sinLimite;
    // With either box ticked the typed budget is ignored and the maximum stays unset, even if the
    // text is a valid number.
    if (!sinLimite && !soloDiagnostico)
        p.presupuestoMaximo = leerPresupuesto(textoPresupuesto);
    return p;
}

RespaldoOrden respaldo(const QString &clave, const QString &datosARespaldar)
{
    RespaldoOrden r;
    // Any other key, known or not, leaves the record at its defaults and drops the typed data
    // description.
    if (clave == OpcionRespaldo::requiere) {
        r.requiereRespaldo = true;
        r.datosARespaldar = datosARespaldar.trimmed();
    }
    return r;
}

std::optional<QString> pinEquipo(const QString &texto, bool sinContrasena, bool olvidoContrasena)
{
    // A ticked box wins over a typed PIN. Blank text also gives no value, so an empty PIN is never
    // returned.
    if (sinContrasena || olvidoContrasena)
        return std::nullopt;
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

double costoRepuestos(const QList<LineaMonto> &lineas)
{
    double suma = 0.0;
    for (const auto &l : lineas)
        suma += l.monto();
    return suma;
}

MontosOrden calcular(double manoObra, double repuestos, double descuento, const ImpuestoConfig &impuesto)
{
    MontosOrden m;
    m.manoObra = manoObra;
    m.repuestos = repuestos;
    m.subtotal = manoObra + repuestos;
    m.descuento = descuento;
    // Tax applies after the discount. With labour 100, parts 50 and discount 30, the base is 120;
    // if its tax is 21.60, the total is 141.60. Nothing is clamped: a discount above the subtotal
    // gives a negative base, which is why BorradorOrden checks it separately.
    m.impuesto = impuesto.impuestoSobre(m.subtotal - descuento);
    m.total = m.subtotal - descuento + m.impuesto;
    m.costoTotal = m.total;
    return m;
}

MontosOrden calcular(double manoObra, const QList<LineaMonto> &lineas, double descuento, const ImpuestoConfig &impuesto)
{
    return calcular(manoObra, costoRepuestos(lineas), descuento, impuesto);
}

ImpuestoConfig leerImpuesto()
{
    // Answering "no tax" here would let an order saved during a database failure lose its tax
    // without anybody noticing.
    try {
        return SQLiteService::getImpuestoConfig();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al leer la configuración de impuestos: ") + errorText(e));
        // An AppError supplies its own message(); other exceptions supply what(). Either way the
        // caller receives an AppError.
        const auto *app = dynamic_cast<const AppError *>(&e);
        throw AppError(QStringLiteral("No se pudo leer la configuración de impuestos: ") +
                       (app ? app->message() : QString::fromUtf8(e.what())));
    }
}

QDateTime fechaEstimadaPorDefecto(const QDateTime &apertura)
{
    QDateTime d = apertura;
    int contados = 0;
    while (contados < 3) {
        d = d.addDays(1);
        // Only Monday to Friday count, and public holidays are not considered. Opening on a
        // Thursday counts Friday, Monday and Tuesday, so the result is Tuesday at the same time of
        // day. An invalid date has day 0, so the loop still ends and returns an invalid date.
        if (d.date().dayOfWeek() <= 5)
            ++contados;
    }
    return d;
}

} // namespace OrdenMontos
