#pragma once

#include "modules/configuracion/models/impuesto_config.h"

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

// One part line as far as amounts go: a whole quantity and a unit price.
struct LineaMonto {
    int cantidad = 1;
    double precioUnitario = 0.0;
    double monto() const { return cantidad * precioUnitario; }
};

// The order's amounts, unrounded (pages show two decimals).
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

// A typed labour or discount amount: a decimal number with a point, surrounding blanks ignored;
// anything else (letters, "1,5" with a comma, an empty field) is 0.
double leerMonto(const QString &texto);
// A typed budget limit by the same reading, but none where leerMonto answers 0 for bad text.
std::optional<double> leerPresupuesto(const QString &texto);

// What the budget field and its two boxes store. "Solo diagnóstico" only clears the limit.
PresupuestoOrden presupuesto(const QString &textoPresupuesto, bool sinLimite, bool soloDiagnostico);
// What a backup choice stores: the trimmed text (possibly empty) only for `requiere`.
RespaldoOrden respaldo(const QString &clave, const QString &datosARespaldar);
// The device PIN or password to store: none when either box is ticked or the field holds only
// blanks, else the trimmed text as typed.
std::optional<QString> pinEquipo(const QString &texto, bool sinContrasena, bool olvidoContrasena);

// Sum of quantity × unit price over the lines; 0 without lines.
double costoRepuestos(const QList<LineaMonto> &lineas);
// subtotal = labour + parts; tax = (subtotal − discount) × rate / 100 while tax is on (else 0,
// whatever the rate); total = subtotal − discount + tax; cost total = total. The discount is an
// amount of money and is neither limited nor checked.
MontosOrden calcular(double manoObra, double repuestos, double descuento, const ImpuestoConfig &impuesto);
MontosOrden calcular(double manoObra, const QList<LineaMonto> &lineas, double descuento,
                     const ImpuestoConfig &impuesto);

// The tax setting for the order pages. When it cannot be read the failure is logged and raised
// (AppError), never taken for "no tax": the page shows it and saves nothing.
ImpuestoConfig leerImpuesto();

// Default estimated date: three working days after `apertura`. Steps one day at a time; only
// steps that land on Monday to Friday count; the time of day is kept; holidays are not known.
QDateTime fechaEstimadaPorDefecto(const QDateTime &apertura);

} // namespace OrdenMontos
