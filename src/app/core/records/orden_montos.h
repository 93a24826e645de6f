#pragma once

#include "core/records/impuesto_config.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The values an intake records on a work order and the rules that turn labour, spare parts,
// discount and tax into the order's amounts. The new-order form, the detail page, the edit page,
// the receipt and the export all read them from here, so every page computes the same figures.

// One choice of the intake form: the stored key and the label the form shows for it.
struct OpcionOrden {
    QString clave;
    QString etiqueta;
};

// Who authorised what at intake (`ordenes.tipo_autorizacion`).
namespace TipoAutorizacion {
inline const QString diagnosticoGratis = QStringLiteral("diagnostico_gratis");
inline const QString diagnosticoPago = QStringLiteral("diagnostico_pago");
inline const QString reparacionDirecta = QStringLiteral("reparacion_directa");
inline const QString presupuestoPrevio = QStringLiteral("presupuesto_previo");
inline const QString &porDefecto()
{
    return diagnosticoGratis;
}
// The four keys with the form's labels, in the form's order.
const QList<OpcionOrden> &opciones();
bool esValido(const QString &clave);
} // namespace TipoAutorizacion

// Whether the customer's data must be backed up. The key itself is not stored.
namespace OpcionRespaldo {
inline const QString noRequiere = QStringLiteral("no_requiere");
inline const QString requiere = QStringLiteral("requiere");
inline const QString tieneExterno = QStringLiteral("tiene_externo");
inline const QString &porDefecto()
{
    return noRequiere;
}
const QList<OpcionOrden> &opciones();
} // namespace OpcionRespaldo

// The intake priority chips. The priority lives only in the form: it is never stored and never
// changes an amount ("+30%" is part of the label only).
namespace PrioridadOrden {
inline const QString normal = QStringLiteral("normal");
inline const QString urgente = QStringLiteral("urgente");
inline const QString express = QStringLiteral("express");
inline const QString &porDefecto()
{
    return normal;
}
const QList<OpcionOrden> &opciones();
} // namespace PrioridadOrden

// Budget limit as stored: `presupuesto_maximo` and `sin_limite_presupuesto`.
struct PresupuestoOrden {
    std::optional<double> presupuestoMaximo;
    bool sinLimitePresupuesto = false;
};

// Backup request as stored: `requiere_respaldo` and `datos_a_respaldar`.
struct RespaldoOrden {
    bool requiereRespaldo = false;
    std::optional<QString> datosARespaldar;
};

namespace OrdenMontos {

// The bounds of every typed amount (prices, labour, discount, budget, a part line's quantity ×
// price) and of a part line's quantity.
inline constexpr double kMontoMaximo = 999'999'999.99;
inline constexpr int kCantidadMaxima = 9'999;

// The names the refusals give each amount field.
inline const QString kCampoManoObra = QStringLiteral("La mano de obra");
inline const QString kCampoDescuento = QStringLiteral("El descuento");
inline const QString kCampoPrecio = QStringLiteral("El precio unitario");
inline const QString kCampoPresupuesto = QStringLiteral("El presupuesto máximo");

// Cents, half away from zero. A decimal amount stored in binary (2.675 is 2.67499999…) rounds as
// its decimal text would; infinities and NaN come back unchanged for the checks to refuse.
double redondear(double monto);

} // namespace OrdenMontos

// One part line as far as amounts go: a whole quantity and a unit price.
struct LineaMonto {
    int cantidad = 1;
    double precioUnitario = 0.0;
    // quantity × unit price, in cents.
    double monto() const { return OrdenMontos::redondear(cantidad * precioUnitario); }
};

// The order's amounts, each rounded to cents where it is computed, so that what is stored, shown,
// exported and printed agrees to the cent.
struct MontosOrden {
    double manoObra = 0.0;
    double repuestos = 0.0;
    double subtotal = 0.0;
    double descuento = 0.0;
    double impuesto = 0.0;
    double total = 0.0;
    double costoTotal = 0.0;
};

namespace OrdenMontos {

// A typed labour or discount amount for the live figures: a decimal number with a point,
// surrounding blanks ignored; anything else (letters, "1,5" with a comma, an empty field) is 0.
// Saving checks the text first (errorMonto), so a figure read as 0 is never stored.
double leerMonto(const QString &texto);

// Why a typed amount cannot be taken, naming the field (`campo`, e.g. kCampoManoObra), or none when
// it can: an empty field is taken (as 0, or as no budget); otherwise the text must be a finite
// decimal number with a point within 0 … kMontoMaximo ("12,5", "inf", "-1" and 1e12 are refused)
// and at most two decimals ("99.995" is refused with its own message; "99.990" is taken).
std::optional<QString> errorMonto(const QString &texto, const QString &campo);
// The same for a field that must be filled in (a part's price): an empty one is refused too.
std::optional<QString> errorMontoRequerido(const QString &texto, const QString &campo);
// The same bounds over a value an operation receives, which checks them again itself.
std::optional<QString> errorValorMonto(double valor, const QString &campo);
// A typed quantity: a whole number from 1 to kCantidadMaxima.
std::optional<QString> errorCantidad(const QString &texto);
std::optional<QString> errorValorCantidad(qint64 cantidad);
// A part line: its quantity, its unit price and quantity × price within the bounds.
std::optional<QString> errorLinea(qint64 cantidad, double precioUnitario);
// Raises AppError with the message when the value is refused.
void exigirMonto(double valor, const QString &campo);
void exigirLinea(qint64 cantidad, double precioUnitario);
// A typed budget limit by the same reading, but none where leerMonto answers 0 for bad text.
std::optional<double> leerPresupuesto(const QString &texto);

// What the budget field and its two boxes store. "Solo diagnóstico" only clears the limit.
PresupuestoOrden presupuesto(const QString &textoPresupuesto, bool sinLimite, bool soloDiagnostico);
// What a backup choice stores: the trimmed text (possibly empty) only for `requiere`.
RespaldoOrden respaldo(const QString &clave, const QString &datosARespaldar);
// The device PIN or password to store: none when either box is ticked or the field holds only
// blanks, else the trimmed text as typed.
std::optional<QString> pinEquipo(const QString &texto, bool sinContrasena, bool olvidoContrasena);

// Sum of quantity × unit price (each in cents) over the lines; 0 without lines.
double costoRepuestos(const QList<LineaMonto> &lineas);
// subtotal = labour + parts; tax = (subtotal − discount) × rate / 100 while tax is on (else 0,
// whatever the rate); total = subtotal − discount + tax; cost total = total; every figure in
// cents. The discount is an amount of money; the savers keep it within 0 and the subtotal.
MontosOrden calcular(double manoObra, double repuestos, double descuento, const ImpuestoConfig &impuesto);
MontosOrden calcular(double manoObra, const QList<LineaMonto> &lineas, double descuento,
                     const ImpuestoConfig &impuesto);

// Default estimated date: three working days after `apertura`. Steps one day at a time; only
// steps that land on Monday to Friday count; the time of day is kept; holidays are not known.
QDateTime fechaEstimadaPorDefecto(const QDateTime &apertura);

} // namespace OrdenMontos
