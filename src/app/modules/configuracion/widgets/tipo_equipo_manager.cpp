/*
 * Adapts the equipment types to the generic CatalogoManager: it supplies the texts and icon
 * choices, and overrides the steps that list, load, save and delete. Each step goes straight to
 * the shared ConfiguracionProvider, so no copy of the list is kept here. Entries are translated
 * between TipoEquipoConfig, with its optional fields, and the plain strings of ElementoCatalogo.
 */
#include "modules/configuracion/widgets/tipo_equipo_manager.h"

#include "core/navigation/app_providers.h"
#include "core/utils/app_error.h"
#include "core/utils/tipo_equipo_iconos.h"
#include "modules/configuracion/providers/configuracion_provider.h"

namespace {

ConfiguracionProvider &holder()
{
    return AppProviders::current().configuracion();
}

// The reverse of value_or(QString()) in _elementos: a description left empty is saved as absent,
// not as an empty text.
std::optional<QString> textoOpcional(const QString &t)
{
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

CatalogoTextos TipoEquipoManager::textos()
{
    CatalogoTextos t;
    t.nombreObjeto = QStringLiteral("tipoEquipoManager");
    t.iconoVacio = QStringLiteral("laptop");
    t.tituloVacio = QStringLiteral("No hay tipos de equipo configurados");
    t.textoVacio = QStringLiteral("Definí las categorías de equipos que reparás");
    t.botonVacio = QStringLiteral("Crear tipo de equipo");
    t.encabezado = QStringLiteral("Tipos de equipo configurados");
    t.agregarAccesible = QStringLiteral("Agregar tipo de equipo");
    t.tituloNuevo = QStringLiteral("Nuevo tipo de equipo");
    t.tituloEditar = QStringLiteral("Editar tipo de equipo");
    t.pistaNombre = QStringLiteral("Ej: Computadora, Celular, Tablet");
    t.pistaDescripcion = QStringLiteral("Ej: Equipos de escritorio, laptops y all-in-one");
    t.creado = QStringLiteral("✅ Tipo de equipo creado");
    t.actualizado = QStringLiteral("✅ Tipo de equipo actualizado");
    t.tituloEliminar = QStringLiteral("¿Eliminar tipo de equipo?");
    t.conReferencia = false;
    t.claves = TipoEquipoIconos::claves();
    t.clavePorDefecto = TipoEquipoIconos::kPorDefecto;
    t.icono = &TipoEquipoIconos::icono;
    return t;
}

TipoEquipoManager::TipoEquipoManager(QWidget *parent) : CatalogoManager(textos(), parent)
{
    // Called here and not left to the base constructor, since virtual calls made while the base is
    // being built would not reach this class's overrides.
    iniciar();
}

QList<ElementoCatalogo> TipoEquipoManager::_elementos() const
{
    QList<ElementoCatalogo> out;
    for (const TipoEquipoConfig &m : holder().tipos())
        out.append({m.id.value_or(0), m.nombre, m.descripcion.value_or(QString()), m.icono.value_or(QString())});
    return out;
}

void TipoEquipoManager::_cargarCatalogo()
{
    holder().getTiposEquipo();
}

// No original means a new entry; otherwise the row with the original's id is updated. The other
// fields of e replace the stored ones in both cases.
void TipoEquipoManager::_guardarElemento(const std::optional<ElementoCatalogo> &original, const ElementoCatalogo &e)
{
    if (!original) {
        TipoEquipoConfig m;
        m.nombre = e.nombre;
        m.descripcion = textoOpcional(e.descripcion);
        m.icono = e.icono;
        m.activo = true;
        m.orden = 0;
        m.createdAt = QDateTime::currentDateTime();
        holder().createTipoEquipo(m);
        return;
    }
    // Position, active flag and creation time stay as stored.
    for (TipoEquipoConfig m : holder().tipos()) {
        // m is a copy, so the held list stays untouched until updateTipoEquipo takes the change. A
        // row without an id never equals original->id and is passed over.
        if (m.id != original->id)
            continue;
        m.nombre = e.nombre;
        m.descripcion = textoOpcional(e.descripcion);
        m.icono = e.icono;
        holder().updateTipoEquipo(m);
        return;
    }
    // Reached when no held row has that id any more, for instance after the type was deleted while
    // its editor was open.
    throw AppError(QStringLiteral("El tipo de equipo ya no existe."));
}

void TipoEquipoManager::_eliminar(qint64 id)
{
    holder().deleteTipoEquipo(id);
}
