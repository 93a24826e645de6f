#include "modules/ordenes/models/borrador_orden.h"

namespace {

QList<LineaMonto> montosDe(const QList<LineaRepuestoIngreso> &lineas)
{
    QList<LineaMonto> out;
    for (const LineaRepuestoIngreso &l : lineas)
        out.append({l.cantidad, l.precioUnitario});
    return out;
}

bool escrito(const QString &texto)
{
    return !texto.trimmed().isEmpty();
}

} // namespace

BorradorOrden::BorradorOrden(const QDateTime &fecha) : fechaEstimada(fecha), m_fechaEstimadaInicial(fecha)
{
    _recalcular();
}

void BorradorOrden::elegirEquipo(const std::optional<Equipo> &elegido)
{
    equipo = elegido;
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

double BorradorOrden::costoRepuestos() const
{
    return OrdenMontos::costoRepuestos(montosDe(m_lineas));
}

bool BorradorOrden::descuentoValido() const
{
    return OrdenIngresoService::descuentoValido(m_montos.descuento, m_montos.subtotal);
}

void BorradorOrden::_recalcular()
{
    m_montos = OrdenMontos::calcular(OrdenMontos::leerMonto(m_manoObra), montosDe(m_lineas),
                                     OrdenMontos::leerMonto(m_descuento), m_impuesto);
}

std::optional<QString> BorradorOrden::agregarDesdeStock(const Producto &producto, int cantidad)
{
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
    if (indice < 0 || indice >= m_lineas.size())
        return false;
    m_lineas.removeAt(indice);
    _recalcular();
    return true;
}

bool BorradorOrden::agregarFoto(const QString &ruta)
{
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
    if (!e.alguno() && !descuentoValido())
        e.descuento = OrdenIngresoService::kErrorDescuento;
    return e;
}

BorradorOrden::Falta BorradorOrden::falta() const
{
    if (!cliente)
        return Falta::Cliente;
    if (!equipo && nuevo.tipo.isEmpty())
        return Falta::Equipo;
    return Falta::Nada;
}

bool BorradorOrden::hayDatos() const
{
    return cliente || escrito(textoCliente) || equipo || !nuevo.tipo.isEmpty() || !nuevo.marca.isEmpty() ||
           !nuevo.modelo.isEmpty() || !nuevo.serie.isEmpty() || escrito(problema) || escrito(pin) || sinContrasena ||
           olvidoContrasena || respaldo != OpcionRespaldo::porDefecto() || escrito(datosRespaldo) ||
           escrito(presupuesto) || sinLimite || soloDiagnostico || autorizacion != TipoAutorizacion::porDefecto() ||
           m_manoObra.trimmed() != QStringLiteral("0.00") || m_descuento.trimmed() != QStringLiteral("0.00") ||
           !m_lineas.isEmpty() || !m_fotos.isEmpty() || escrito(condicion) || escrito(accesorios) ||
           escrito(observaciones) || tecnico || prioridad != PrioridadOrden::porDefecto() ||
           fechaEstimada != m_fechaEstimadaInicial;
}

IngresoOrden BorradorOrden::ingreso() const
{
    IngresoOrden in;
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
    o.costoManoObra = OrdenMontos::leerMonto(m_manoObra);
    o.costoRepuestos = costoRepuestos();
    o.subtotal = m_montos.subtotal;
    o.descuento = m_montos.descuento;
    o.impuesto = m_montos.impuesto;
    o.total = m_montos.total;
    o.costoTotal = m_montos.total;
    in.lineas = m_lineas;
    return in;
}
