/*
 * Reads, checks and computes the amounts of a work order, and holds the option lists its form
 * offers. Typed text is checked by the error functions, which return a sentence or none; the
 * exigir functions raise the same sentences for values already parsed. The readers report no
 * reason for a bad text, so the check has to run before them if the user is to be told. calcular()
 * then derives the totals, rounding each step to cents.
 */
#include "core/records/orden_montos.h"

#include "core/utils/app_error.h"

#include <QtNumeric>

#include <cmath>

const QList<OpcionOrden> &TipoAutorizacion::opciones()
{
    static const QList<OpcionOrden> lista = {
        {diagnosticoGratis, QStringLiteral("Autoriza diagnóstico (gratis)")},
        {diagnosticoPago, QStringLiteral("Autoriza diagnóstico (con costo)")},
        {reparacionDirecta, QStringLiteral("Autoriza reparación directa")},
        {presupuestoPrevio, QStringLiteral("Requiere presupuesto previo")},
    };
    return lista;
}

// Compares the key exactly, upper and lower case included.
bool TipoAutorizacion::esValido(const QString &clave)
{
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
    if (!ok || !qIsFinite(v))
        return std::nullopt;
    return v;
}

// Blank or unreadable text gives 0 without complaint; errorMonto() is what tells unreadable text
// apart.
double leerMonto(const QString &texto)
{
    return leerPresupuesto(texto).value_or(0.0);
}

// Rounds to cents. 1.005 × 100 comes out as 100.49999999999999 in binary; the first rounding makes
// it 100.5 and the second 101, so the result is 1.01 and not 1.00.
double redondear(double monto)
{
    if (!std::isfinite(monto))
        return monto;
    // From 1e11 cents on the first rounding is skipped: scaled by 1e4, the figure would near the
    // size where a double no longer holds every whole number.
    double centimos = monto * 100.0;
    // Binary noise first (to a millionth of a unit), then the half cent away from zero.
    if (std::fabs(centimos) < 1e11)
        centimos = std::round(centimos * 1e4) / 1e4;
    return std::round(centimos) / 100.0 + 0.0; // + 0.0: never a negative zero
}

namespace {

QString textoFueraDeRango(const QString &campo)
{
    return campo + QStringLiteral(" debe ser un número entre 0 y 999999999.99, con punto decimal");
}

const QString kErrorCantidad = QStringLiteral("La cantidad debe ser un número entero entre 1 y 9999");

// Whether a typed number holds more than whole cents: "99.995" does, "99.990" does not. A text
// with an exponent is judged by its value.
bool masDeDosDecimales(const QString &texto, double valor)
{
    // The digits after the point say nothing once there is an exponent: "1.5e-3" is 0.15 cents and
    // is refused, "1.255e2" is 12550 whole cents and passes. The tolerance absorbs binary noise.
    if (texto.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return std::fabs(valor * 100.0 - std::round(valor * 100.0)) > 1e-6;
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    if (punto < 0)
        return false;
    QString decimales = texto.mid(punto + 1);
    while (decimales.endsWith(QLatin1Char('0')))
        decimales.chop(1);
    return decimales.size() > 2;
}

} // namespace

std::optional<QString> errorValorMonto(double valor, const QString &campo)
{
    // NaN fails both comparisons.
    if (!(valor >= 0.0 && valor <= kMontoMaximo))
        return textoFueraDeRango(campo);
    return std::nullopt;
}

// Blank text passes, as the field is optional here. The range is checked before the decimals:
// "-1.234" gets the range sentence, "12.345" the decimals one, and "12.340" passes. "nan" and
// "inf" parse as numbers and are stopped by the range check.
std::optional<QString> errorMonto(const QString &texto, const QString &campo)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return textoFueraDeRango(campo);
    if (const auto e = errorValorMonto(v, campo))
        return e;
    // Money is kept in cents: a third decimal would be stored but printed rounded.
    if (masDeDosDecimales(t, v))
        return campo + QStringLiteral(" no puede tener más de dos decimales");
    return std::nullopt;
}

// Differs from errorMonto() only in refusing blank text.
std::optional<QString> errorMontoRequerido(const QString &texto, const QString &campo)
{
    if (texto.trimmed().isEmpty())
        return textoFueraDeRango(campo);
    return errorMonto(texto, campo);
}

std::optional<QString> errorValorCantidad(qint64 cantidad)
{
    if (cantidad < 1 || cantidad > kCantidadMaxima)
        return kErrorCantidad;
    return std::nullopt;
}

std::optional<QString> errorCantidad(const QString &texto)
{
    bool ok = false;
    // Fails on "2.0" and on a figure too large for 64 bits, so both get the same sentence as 0 or
    // 10000.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return kErrorCantidad;
    return errorValorCantidad(n);
}

// Quantity and price are checked first, so the product is only formed from values in range.
std::optional<QString> errorLinea(qint64 cantidad, double precioUnitario)
{
    if (auto e = errorValorCantidad(cantidad))
        return e;
    if (auto e = errorValorMonto(precioUnitario, kCampoPrecio))
        return e;
    // Two valid factors can still exceed the limit: 2 × 600000000 is refused.
    if (redondear(double(cantidad) * precioUnitario) > kMontoMaximo)
        return QStringLiteral("El importe del repuesto (cantidad × precio unitario) no puede superar 999999999.99");
    return std::nullopt;
}

void exigirMonto(double valor, const QString &campo)
{
    if (const auto e = errorValorMonto(valor, campo))
        throw InputRefusal(*e);
}

void exigirLinea(qint64 cantidad, double precioUnitario)
{
    if (const auto e = errorLinea(cantidad, precioUnitario))
        throw InputRefusal(*e);
}

// With soloDiagnostico the typed amount is dropped but the no-limit flag stays as given.
// Unreadable text also leaves no amount.
PresupuestoOrden presupuesto(const QString &textoPresupuesto, bool sinLimite, bool soloDiagnostico)
{
    PresupuestoOrden p;
    p.sinLimitePresupuesto = sinLimite;
    if (!sinLimite && !soloDiagnostico)
        p.presupuestoMaximo = leerPresupuesto(textoPresupuesto);
    return p;
}

// Only the key "requiere" sets the flag and keeps the text. An external backup is stored just like
// none required, so the two cannot be told apart afterwards.
RespaldoOrden respaldo(const QString &clave, const QString &datosARespaldar)
{
    RespaldoOrden r;
    if (clave == OpcionRespaldo::requiere) {
        r.requiereRespaldo = true;
        r.datosARespaldar = datosARespaldar.trimmed();
    }
    return r;
}

// Either checkbox wins over a typed PIN, which is then discarded.
std::optional<QString> pinEquipo(const QString &texto, bool sinContrasena, bool olvidoContrasena)
{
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
    // Adding cents in binary leaves noise (0.1 + 0.2 is not exactly 0.3), so the sum is rounded
    // again. No lines give 0.
    return redondear(suma);
}

// Each figure is computed from the rounded ones before it, so the amounts shown add up to the
// cent. Labour 100, parts 50, discount 10 and a tax of 19% give subtotal 150, tax 26.60 on 140,
// and total 166.60.
MontosOrden calcular(double manoObra, double repuestos, double descuento, const ImpuestoConfig &impuesto)
{
    MontosOrden m;
    m.manoObra = redondear(manoObra);
    m.repuestos = redondear(repuestos);
    m.subtotal = redondear(m.manoObra + m.repuestos);
    m.descuento = redondear(descuento);
    m.impuesto = redondear(impuesto.impuestoSobre(m.subtotal - m.descuento));
    m.total = redondear(m.subtotal - m.descuento + m.impuesto);
    // costoTotal repeats the total, tax and discount included.
    m.costoTotal = m.total;
    return m;
}

MontosOrden calcular(double manoObra, const QList<LineaMonto> &lineas, double descuento, const ImpuestoConfig &impuesto)
{
    return calcular(manoObra, costoRepuestos(lineas), descuento, impuesto);
}

// The third weekday after the opening, at the same time of day. The opening day itself is not
// counted: Friday and Saturday both lead to Wednesday. Holidays are not considered.
QDateTime fechaEstimadaPorDefecto(const QDateTime &apertura)
{
    QDateTime d = apertura;
    int contados = 0;
    while (contados < 3) {
        d = d.addDays(1);
        // Qt numbers Monday as 1 and Sunday as 7. An invalid date gives 0, which counts too, so
        // the loop still ends.
        if (d.date().dayOfWeek() <= 5)
            ++contados;
    }
    return d;
}

} // namespace OrdenMontos
