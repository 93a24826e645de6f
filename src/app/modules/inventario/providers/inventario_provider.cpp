#include "modules/inventario/providers/inventario_provider.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_inventario.h"
#include "modules/auth/services/auth_service.h"
#include "core/utils/foto_producto_helper.h"

namespace {

const QString kModulo = QStringLiteral("inventario");

} // namespace

InventarioProvider::InventarioProvider(QObject *parent) : QObject(parent) {}

void InventarioProvider::cargarProductos()
{
    m_isLoading = true;
    m_offset = 0;
    m_hasMore = true;
    m_productos = {};
    Q_EMIT changed();

    try {
        // Counted first: a page with a row the record cannot read still leaves the total. Every
        // page of the search reads by this count rather than counting again.
        m_total = SQLiteService::contarProductos(m_busqueda, m_filtro);
        m_productos = SQLiteService::getProductosPaginados(std::nullopt, m_busqueda, m_filtro, m_total);
        m_offset = int(m_productos.size());
        m_hasMore = m_productos.size() == SQLiteService::kTamanoPaginaProductos;
    } catch (const std::exception &e) {
        m_error = falloParaMostrar(QStringLiteral("Error al cargar productos: "), e);
        m_productos = {};
    }

    m_isLoading = false;
    Q_EMIT changed();
}

void InventarioProvider::cargarMas()
{
    if (m_isLoadingMore || !m_hasMore || m_isLoading)
        return;
    m_isLoadingMore = true;
    Q_EMIT changed();

    try {
        std::optional<SQLiteService::ClaveProducto> despues;
        if (!m_productos.isEmpty())
            despues = SQLiteService::claveProducto(m_productos.last());
        const QList<Producto> pagina = SQLiteService::getProductosPaginados(despues, m_busqueda, m_filtro, m_total);
        m_productos.append(pagina);
        m_offset += int(pagina.size());
        m_hasMore = pagina.size() == SQLiteService::kTamanoPaginaProductos;
    } catch (const std::exception &e) {
        m_error = falloParaMostrar(QStringLiteral("Error al cargar más productos: "), e);
    }

    m_isLoadingMore = false;
    Q_EMIT changed();
}

void InventarioProvider::buscar(const QString &texto)
{
    consultar(texto, m_filtro);
}

void InventarioProvider::filtrar(FiltroStock filtro)
{
    consultar(m_busqueda.value_or(QString()), filtro);
}

void InventarioProvider::consultar(const QString &busqueda, FiltroStock filtro)
{
    m_busqueda = busqueda.isEmpty() ? std::nullopt : std::optional<QString>(busqueda);
    m_filtro = filtro;
    cargarProductos();
}

std::optional<int> InventarioProvider::ordenesConProducto(qint64 id)
{
    try {
        return SQLiteService::contarOrdenesConProducto(id);
    } catch (const std::exception &e) {
        m_error = falloParaMostrar(QStringLiteral("Error al eliminar producto: "), e);
        Q_EMIT changed();
        return std::nullopt;
    }
}

QString InventarioProvider::textoProductoEnUso(int ordenes)
{
    return QStringLiteral("No se puede eliminar el producto: lo usa%1 %2 %3.")
        .arg(ordenes == 1 ? QString() : QStringLiteral("n"))
        .arg(ordenes)
        .arg(ordenes == 1 ? QStringLiteral("orden") : QStringLiteral("órdenes"));
}

std::optional<Producto> InventarioProvider::buscarPorCodigo(const QString &codigo)
{
    if (codigo.isEmpty())
        return std::nullopt;
    try {
        return SQLiteService::getProductoPorCodigo(codigo);
    } catch (const std::exception &e) {
        m_error = falloParaMostrar(QStringLiteral("Error al buscar producto: "), e);
        Q_EMIT changed();
        return std::nullopt;
    }
}

bool InventarioProvider::crearProducto(const Producto &producto)
{
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Crear);
        SQLiteService::insertProducto(producto.toMap());
    } catch (const std::exception &e) {
        m_error = falloParaMostrar(QStringLiteral("Error al crear producto: "), e);
        Q_EMIT changed();
        return false;
    }
    cargarProductos();
    return true;
}

bool InventarioProvider::actualizarCamposProducto(qint64 id, QVariantMap columnas)
{
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
        columnas.remove(QStringLiteral("id"));
        if (columnas.isEmpty()) {
            // Nothing changed: only make sure the product is still there.
            if (!SQLiteService::existeProducto(id))
                throw AppError(QStringLiteral("El producto ya no existe"));
        } else if (SQLiteService::updateProducto(id, columnas) == 0) {
            throw AppError(QStringLiteral("El producto ya no existe"));
        }
    } catch (const std::exception &e) {
        m_error = falloParaMostrar(QStringLiteral("Error al actualizar producto: "), e);
        Q_EMIT changed();
        return false;
    }
    cargarProductos();
    return true;
}

bool InventarioProvider::eliminarProducto(qint64 id)
{
    std::optional<QString> foto;
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Eliminar);
        const int ordenes = SQLiteService::deleteProductoSinOrdenes(id, foto);
        if (ordenes > 0) {
            m_error = textoProductoEnUso(ordenes);
            Q_EMIT changed();
            return false;
        }
    } catch (const std::exception &e) {
        m_error = falloParaMostrar(QStringLiteral("Error al eliminar producto: "), e);
        Q_EMIT changed();
        return false;
    }
    if (foto)
        FotoProductoHelper::eliminarFotoVieja(*foto);
    cargarProductos();
    return true;
}
