/*
 * Keeps one growing list of products that follows a search text and a stock filter, and runs the
 * product writes against the same database. Changing either criterion ends in cargarProductos,
 * which starts the list over, and cargarMas then extends it under the same criteria and count.
 * Both announce changed() before and after reading, so listeners see the loading flags. Each write
 * checks its right first and, once it succeeds, reloads from the first page.
 */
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
        // A full page only suggests more rows: with exactly 50 matches this stays true until
        // cargarMas reads an empty page and clears it.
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
    // Listeners of changed() may call back in while a load is under way; the flags turn such a
    // call away.
    if (m_isLoadingMore || !m_hasMore || m_isLoading)
        return;
    m_isLoadingMore = true;
    Q_EMIT changed();

    try {
        // The page continues after the last loaded product's key, not from m_offset. With an empty
        // list, as after a failed reload, it stays unset and the first page is read.
        std::optional<SQLiteService::ClaveProducto> despues;
        if (!m_productos.isEmpty())
            despues = SQLiteService::claveProducto(m_productos.last());
        const QList<Producto> pagina = SQLiteService::getProductosPaginados(despues, m_busqueda, m_filtro, m_total);
        m_productos.append(pagina);
        m_offset += int(pagina.size());
        m_hasMore = pagina.size() == SQLiteService::kTamanoPaginaProductos;
    } catch (const std::exception &e) {
        // The loaded products and m_hasMore stay as they were, so the next call asks for the same
        // page again.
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

int InventarioProvider::ordenesConProducto(qint64 id)
{
    return SQLiteService::contarOrdenesConProducto(id);
}

QString InventarioProvider::textoProductoEnUso(int ordenes)
{
    // 1 gives "lo usa 1 orden", 3 gives "lo usan 3 órdenes".
    return QStringLiteral("No se puede eliminar el producto: lo usa%1 %2 %3.")
        .arg(ordenes == 1 ? QString() : QStringLiteral("n"))
        .arg(ordenes)
        .arg(ordenes == 1 ? QStringLiteral("orden") : QStringLiteral("órdenes"));
}

std::optional<Producto> InventarioProvider::buscarPorCodigo(const QString &codigo)
{
    if (codigo.isEmpty())
        return std::nullopt;
    return SQLiteService::getProductoPorCodigo(codigo);
}

void InventarioProvider::crearProducto(const Producto &producto)
{
    AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Crear);
    SQLiteService::insertProducto(producto.toMap());
    // A failing reload ends up in m_error instead of raising, so the caller doesn't take a stored
    // product for a failed write.
    cargarProductos();
}

void InventarioProvider::actualizarCamposProducto(qint64 id, QVariantMap columnas)
{
    AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
    // The id selects the row and is never written; a map holding nothing else counts as no change.
    columnas.remove(QStringLiteral("id"));
    if (columnas.isEmpty()) {
        // Nothing changed: only make sure the product is still there.
        if (!SQLiteService::existeProducto(id))
            throw AppError(QStringLiteral("El producto ya no existe"));
    } else if (SQLiteService::updateProducto(id, columnas) == 0) {
        throw AppError(QStringLiteral("El producto ya no existe"));
    }
    cargarProductos();
}

void InventarioProvider::eliminarProducto(qint64 id)
{
    AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Eliminar);
    std::optional<QString> foto;
    // A count above 0 means the product was kept, so its photo must stay too.
    const int ordenes = SQLiteService::deleteProductoSinOrdenes(id, foto);
    if (ordenes > 0)
        throw InputRefusal(textoProductoEnUso(ordenes));
    if (foto)
        FotoProductoHelper::eliminarFotoVieja(*foto);
    cargarProductos();
}
