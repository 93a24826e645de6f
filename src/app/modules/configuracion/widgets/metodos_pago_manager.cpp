/*
 * Fills in the payment-method side of the generic catalogue screen: CatalogoManager gets its texts
 * from textos() and its data through four overrides. Those convert between MetodoPagoConfig, where
 * description and icon may be missing, and the plain ElementoCatalogo of the base. Nothing is
 * cached here; each read and write goes to the configuration provider.
 */
#include "modules/configuracion/widgets/metodos_pago_manager.h"

#include "core/navigation/app_providers.h"
#include "core/utils/app_error.h"
#include "core/utils/metodo_pago_iconos.h"
#include "modules/configuracion/providers/configuracion_provider.h"

namespace {

ConfiguracionProvider &holder()
{
    return AppProviders::current().configuracion();
}

// An emptied description is stored as absent, not as an empty text; _elementos() turns the absent
// value back into an empty string.
std::optional<QString> textoOpcional(const QString &t)
{
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

CatalogoTextos MetodosPagoManager::textos()
{
    CatalogoTextos t;
    t.nombreObjeto = QStringLiteral("metodosPagoManager");
    t.iconoVacio = QStringLiteral("credit_card");
    t.tituloVacio = QStringLiteral("No hay métodos de pago configurados");
    t.textoVacio = QStringLiteral("Configurá las formas de pago que aceptás");
    t.botonVacio = QStringLiteral("Crear método de pago");
    t.encabezado = QStringLiteral("Métodos de pago configurados");
    t.agregarAccesible = QStringLiteral("Agregar método de pago");
    t.tituloNuevo = QStringLiteral("Nuevo método de pago");
    t.tituloEditar = QStringLiteral("Editar método de pago");
    t.pistaNombre = QStringLiteral("Ej: Efectivo, Tarjeta, Transferencia");
    t.pistaDescripcion = QStringLiteral("Ej: Pago en efectivo al momento de retirar");
    t.creado = QStringLiteral("✅ Método de pago creado");
    t.actualizado = QStringLiteral("✅ Método de pago actualizado");
    t.tituloEliminar = QStringLiteral("¿Eliminar método de pago?");
    t.conReferencia = true;
    t.claves = MetodoPagoIconos::claves();
    t.clavePorDefecto = MetodoPagoIconos::kPorDefecto;
    t.icono = &MetodoPagoIconos::icono;
    return t;
}

// textos() is static, so it can run before the base exists. iniciar() waits for this body because
// virtual calls made during the base constructor would not reach the overrides below.
MetodosPagoManager::MetodosPagoManager(QWidget *parent) : CatalogoManager(textos(), parent)
{
    iniciar();
}

QList<ElementoCatalogo> MetodosPagoManager::_elementos() const
{
    QList<ElementoCatalogo> out;
    for (const MetodoPagoConfig &m : holder().metodosPago())
        out.append({m.id.value_or(0), m.nombre, m.descripcion.value_or(QString()), m.icono.value_or(QString()),
                    m.requiereReferencia});
    return out;
}

void MetodosPagoManager::_cargarCatalogo()
{
    holder().getMetodosPago();
}

// Without `original` a new record is created, with no id set; otherwise the stored record with
// that id is updated.
void MetodosPagoManager::_guardarElemento(const std::optional<ElementoCatalogo> &original, const ElementoCatalogo &e)
{
    if (!original) {
        MetodoPagoConfig m;
        m.nombre = e.nombre;
        m.descripcion = textoOpcional(e.descripcion);
        m.icono = e.icono;
        m.requiereReferencia = e.requiereReferencia;
        m.activo = true;
        m.orden = 0;
        m.createdAt = QDateTime::currentDateTime();
        holder().createMetodoPago(m);
        return;
    }
    // Position, active flag and creation time stay as stored.
    for (MetodoPagoConfig m : holder().metodosPago()) {
        // `m` is a copy of the stored record, so the fields the form does not offer travel back
        // unchanged. A record without an id never matches.
        if (m.id != original->id)
            continue;
        m.nombre = e.nombre;
        m.descripcion = textoOpcional(e.descripcion);
        m.icono = e.icono;
        m.requiereReferencia = e.requiereReferencia;
        holder().updateMetodoPago(m);
        return;
    }
    // Reached when the method left the provider's list while its form was open.
    throw AppError(QStringLiteral("El método de pago ya no existe."));
}

void MetodosPagoManager::_eliminar(qint64 id)
{
    holder().deleteMetodoPago(id);
}
