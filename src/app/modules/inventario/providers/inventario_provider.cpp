#include "modules/inventario/providers/inventario_provider.h"

#include "core/database/sqlite_service.h"
#include "modules/auth/services/auth_service.h"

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
        // Counted first: a page with a row the record cannot read still leaves the total.
        m_total = SQLiteService::contarProductos(m_busqueda);
        m_productos = SQLiteService::getProductosPaginados(0, m_busqueda);
        m_offset = int(m_productos.size());
        m_hasMore = m_productos.size() == SQLiteService::kTamanoPaginaProductos;
    } catch (const std::exception &e) {
        m_error = QStringLiteral("Error al cargar productos: ") + errorText(e);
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
        const QList<Producto> pagina = SQLiteService::getProductosPaginados(m_offset, m_busqueda);
        m_productos.append(pagina);
        m_offset += int(pagina.size());
        m_hasMore = pagina.size() == SQLiteService::kTamanoPaginaProductos;
    } catch (const std::exception &e) {
        m_error = QStringLiteral("Error al cargar más productos: ") + errorText(e);
    }

    m_isLoadingMore = false;
    Q_EMIT changed();
}

void InventarioProvider::buscar(const QString &texto)
{
    m_busqueda = texto.isEmpty() ? std::nullopt : std::optional<QString>(texto);
    cargarProductos();
}

std::optional<Producto> InventarioProvider::buscarPorCodigo(const QString &codigo)
{
    if (codigo.isEmpty())
        return std::nullopt;
    try {
        const RowList rows = SQLiteService::database().query(
            QStringLiteral("inventario"),
            {.where = QStringLiteral("codigo_interno = ?"), .whereArgs = {codigo}, .limit = 1});
        if (rows.isEmpty())
            return std::nullopt;
        return Producto::fromMap(rows.first());
    } catch (const std::exception &e) {
        m_error = QStringLiteral("Error al buscar producto: ") + errorText(e);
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
        m_error = QStringLiteral("Error al crear producto: ") + errorText(e);
        Q_EMIT changed();
        return false;
    }
    cargarProductos();
    return true;
}

bool InventarioProvider::actualizarProducto(const Producto &producto)
{
    if (!producto.id)
        return false;
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
        SQLiteService::updateProducto(*producto.id, producto.toMap());
    } catch (const std::exception &e) {
        m_error = QStringLiteral("Error al actualizar producto: ") + errorText(e);
        Q_EMIT changed();
        return false;
    }
    cargarProductos();
    return true;
}

bool InventarioProvider::eliminarProducto(qint64 id)
{
    try {
        AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Eliminar);
        SQLiteService::deleteProducto(id);
    } catch (const std::exception &e) {
        m_error = QStringLiteral("Error al eliminar producto: ") + errorText(e);
        Q_EMIT changed();
        return false;
    }
    cargarProductos();
    return true;
}
