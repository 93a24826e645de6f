/*
 * Keeps an order while it is being entered and turns it into the record to save. Changes to
 * labour, discount, tax or part lines end in _recalcular(), which rebuilds m_montos from the
 * texts, the lines and the tax setting. Before a save, erroresMontos() judges the amount texts and
 * falta() the customer and device; ingreso() repeats neither check and copies what it finds.
 * hayDatos() compares the draft with a newly made one.
 */
#include "modules/ordenes/models/borrador_orden.h"

#include "core/utils/text_fold.h"

#include <tuple>

namespace {

QList<LineaMonto> montosDe(const QList<LineaRepuestoIngreso> &lineas)
{
    QList<LineaMonto> out;
    for (const LineaRepuestoIngreso &l : lineas)
        out.append({l.cantidad, l.precioUnitario});
    return out;
}

} // namespace

BorradorOrden::BorradorOrden(const QDateTime &fecha) : fechaEstimada(fecha), m_fechaEstimadaInicial(fecha)
{
    _recalcular();
}

void BorradorOrden::elegirEquipo(const std::optional<Equipo> &elegido)
{
    equipo = elegido;
    // Withdrawing the choice leaves the last type in nuevo, so falta() still sees a device if that
    // type is not blank. Brand, model and serial are not touched here.
    if (elegido)
        nuevo.tipo = elegido->tipo;
}

void BorradorOrden::setCamposNuevos(const CamposEquipoNuevo &campos)
{
    equipo.reset();
    nuevo = campos;
}

void BorradorOrden::setManoObra(const QString &texto)
{
    m_manoObra = texto;
    _recalcular();
}

void BorradorOrden::setDescuento(const QString &texto)
{
    m_descuento = texto;
    _recalcular();
}

void BorradorOrden::setImpuesto(const ImpuestoConfig &impuesto)
{
    m_impuesto = impuesto;
    _recalcular();
}

bool BorradorOrden::descuentoValido() const
{
    // Judges parsed amounts, where unreadable text counts as 0, so a true result does not prove
    // that the discount's text is valid. erroresMontos() checks the texts first for that reason.
    return OrdenIngresoService::descuentoValido(m_montos.descuento, m_montos.subtotal);
}

// Has to run after every change to m_manoObra, m_descuento, m_impuesto or m_lineas, since montos()
// and ingreso() read the stored result. Text that cannot be read as a number enters the sums as 0.
void BorradorOrden::_recalcular()
{
    m_montos = OrdenMontos::calcular(OrdenMontos::leerMonto(m_manoObra), montosDe(m_lineas),
                                     OrdenMontos::leerMonto(m_descuento), m_impuesto);
}

std::optional<QString> BorradorOrden::agregarDesdeStock(const Producto &producto, int cantidad)
{
    // The service works directly on m_lineas. A refusal returns before the amounts are recomputed.
    if (std::optional<QString> error = OrdenIngresoService::agregarDesdeStock(m_lineas, producto, cantidad))
        return error;
    _recalcular();
    return std::nullopt;
}

void BorradorOrden::agregarExterno(const QString &nombre, int cantidad, double precioUnitario)
{
    m_lineas.append({std::nullopt, nombre, cantidad, precioUnitario});
    _recalcular();
}

bool BorradorOrden::quitarLinea(int indice)
{
    // The indices of later lines drop by one after a removal, so an index kept from before may
    // then point at another line.
    if (indice < 0 || indice >= m_lineas.size())
        return false;
    m_lineas.removeAt(indice);
    _recalcular();
    return true;
}

bool BorradorOrden::agregarFoto(const QString &ruta)
{
    // With kMaxFotos at 6, a seventh path is refused. The same path may be added twice.
    if (ruta.isEmpty() || !admiteFotos())
        return false;
    m_fotos.append(ruta);
    return true;
}

bool BorradorOrden::quitarFoto(int indice)
{
    if (indice < 0 || indice >= m_fotos.size())
        return false;
    m_fotos.removeAt(indice);
    return true;
}

BorradorOrden::ErroresMontos BorradorOrden::erroresMontos() const
{
    ErroresMontos e;
    e.manoObra = OrdenMontos::errorMonto(m_manoObra, OrdenMontos::kCampoManoObra);
    e.descuento = OrdenMontos::errorMonto(m_descuento, OrdenMontos::kCampoDescuento);
    if (presupuestoCuenta())
        e.presupuesto = OrdenMontos::errorMonto(presupuesto, OrdenMontos::kCampoPresupuesto);
    // Runs only when every text holds: with labour "abc", no parts and discount "10", the subtotal
    // would be 0 and the discount would be blamed for the labour's mistake.
    if (!e.alguno() && !descuentoValido())
        e.descuento = OrdenIngresoService::kErrorDescuento;
    return e;
}

BorradorOrden::Falta BorradorOrden::falta() const
{
    if (!cliente)
        return Falta::Cliente;
    // Either a registered device or a non-blank type is enough; brand, model and serial are not
    // required.
    if (!equipo && TextFold::enBlanco(nuevo.tipo))
        return Falta::Equipo;
    return Falta::Nada;
}

// What the user can have changed, each as far as it counts as typed: blanks are no text, and
// the amounts' texts count trimmed (" 0.00 " is the opening "0.00").
auto BorradorOrden::_entradas() const
{
    const auto texto = [](const QString &t) { return t.trimmed(); };
    // Lines and photos count only as present or absent, and customer, device and technician only
    // as picked or not. m_impuesto is left out, so a tax setting loaded later does not make the
    // draft look edited. The return type is deduced, so this body must stay above hayDatos().
    return std::make_tuple(cliente.has_value(), texto(textoCliente), equipo.has_value(), nuevo.tipo, nuevo.marca,
                           nuevo.modelo, nuevo.serie, texto(problema), texto(pin), sinContrasena, olvidoContrasena,
                           respaldo, texto(datosRespaldo), texto(presupuesto), sinLimite, soloDiagnostico, autorizacion,
                           texto(m_manoObra), texto(m_descuento), m_lineas.isEmpty(), m_fotos.isEmpty(),
                           texto(condicion), texto(accesorios), texto(observaciones), tecnico.has_value(), prioridad,
                           fechaEstimada);
}

bool BorradorOrden::hayDatos() const
{
    // The opening state is a draft just made for the same day: the defaults live in one place.
    return _entradas() != BorradorOrden(m_fechaEstimadaInicial)._entradas();
}

IngresoOrden BorradorOrden::ingreso() const
{
    IngresoOrden in;
    // 0 stands for no customer or one without an id; falta() reports only the missing customer.
    in.clienteId = cliente ? cliente->id.value_or(0) : 0;
    if (equipo)
        in.equipoExistenteId = equipo->id;
    in.tipo = nuevo.tipo;
    in.marca = nuevo.marca;
    in.modelo = nuevo.modelo;
    in.serie = nuevo.serie;
    in.condicionFisica = condicion;
    in.accesorios = accesorios;
    in.observaciones = observaciones;
    Orden &o = in.orden;
    if (tecnico)
        o.tecnicoAsignado = *tecnico;
    o.problemaReportado = problema.trimmed();
    o.fechaEstimada = fechaEstimada;
    o.pinEquipo = OrdenMontos::pinEquipo(pin, sinContrasena, olvidoContrasena);
    const RespaldoOrden r = OrdenMontos::respaldo(respaldo, datosRespaldo);
    o.requiereRespaldo = r.requiereRespaldo;
    o.datosARespaldar = r.datosARespaldar;
    const PresupuestoOrden p = OrdenMontos::presupuesto(presupuesto, sinLimite, soloDiagnostico);
    o.presupuestoMaximo = p.presupuestoMaximo;
    o.sinLimitePresupuesto = p.sinLimitePresupuesto;
    o.tipoAutorizacion = autorizacion;
    // Taken from m_montos instead of being parsed again, so the order carries the same figures
    // that montos() gives.
    o.costoManoObra = m_montos.manoObra;
    o.costoRepuestos = m_montos.repuestos;
    o.subtotal = m_montos.subtotal;
    o.descuento = m_montos.descuento;
    o.impuesto = m_montos.impuesto;
    o.total = m_montos.total;
    o.costoTotal = m_montos.costoTotal;
    in.lineas = m_lineas;
    return in;
}
