// Inventory products (`inventario`).
#include "core/database/indice_busqueda.h"
#include "core/database/lista_sin_indice.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/iso_date.h"
#include "core/utils/text_fold.h"
#include "core/records/producto_formulario.h"
#include "core/records/largo_maximo.h"

namespace {

// The search and stock restrictions shared by paging and counting. Names and codes are compared
// folded (case and accents ignored for every letter: "ámbar" finds "PANTALLA ÁMBAR"). The search
// text is found as it is, "%", "_" and NUL included: instr has no wildcards and no length limit
// (a pasted page of text finds nothing rather than failing as a LIKE pattern would).
void applyBusqueda(DatabaseQueryOptions &o, const std::optional<QString> &busqueda, FiltroStock filtro)
{
    QStringList condiciones;
    if (busqueda && !busqueda->isEmpty()) {
        const QString buscado = TextFold::fold(*busqueda);
        condiciones << QStringLiteral("(instr(fold_text(nombre), ?) > 0 OR instr(fold_text(codigo_interno), ?) > 0)");
        o.whereArgs = {buscado, buscado};
    }
    if (const QString stock = condicionFiltroStock(filtro); !stock.isEmpty())
        condiciones << QLatin1Char('(') + stock + QLatin1Char(')');
    o.where = condiciones.join(QStringLiteral(" AND "));
}

// What the search index is asked for a search and a stock filter; none when the index cannot
// answer it (not up to date, or a text it does not hold), and then the plain statements run.
struct BusquedaIndice {
    IndiceBusqueda::Consulta consulta;
    bool hayTexto = false;
    bool vacia = false; // the filter's stock state was never indexed: no product is in it
};

std::optional<BusquedaIndice> busquedaIndice(Database &db, const std::optional<QString> &busqueda, FiltroStock filtro)
{
    using IB = IndiceBusqueda;
    BusquedaIndice b;
    b.consulta.perfil = IB::Perfil::Productos;
    if (busqueda && !busqueda->isEmpty()) {
        b.consulta.texto = TextFold::fold(*busqueda);
        b.hayTexto = true;
        if (!IB::indexable(b.consulta.texto))
            return std::nullopt;
    }
    if (!IB::alDia(db))
        return std::nullopt;
    if (filtro != FiltroStock::todos) {
        const std::optional<QString> token =
            IB::token(db, 's', filtro == FiltroStock::sinStock ? QStringLiteral("s") : QStringLiteral("b"));
        if (token)
            b.consulta.tokens << *token;
        else
            b.vacia = true;
    }
    return b;
}

// A page of the inventory's order through the search index. `porIds`: the matches read by their
// ids; otherwise a search walks at most IndiceBusqueda::kRecorridoMaximo products of the order (`*acotado`).
QString sqlPaginaIndice(Database &db, const BusquedaIndice &b, const std::optional<SQLiteService::ClaveProducto> &despuesDe,
                        bool porIds, QVariantList &args, bool *acotado)
{
    using IB = IndiceBusqueda;
    *acotado = false;
    const qint64 desplazamiento = IB::primeraClave(IB::Tabla::Productos);
    const QByteArray desde = despuesDe ? IB::ordenProducto(despuesDe->id, despuesDe->nombre)
                                       : QByteArray(1, char(IB::Tabla::Productos));
    const QByteArray hasta(1, char(int(IB::Tabla::Productos) + 1));
    if (b.hayTexto && porIds) {
        QVariantList idsArgs;
        const std::optional<QString> ids = IB::condicionIds(db, b.consulta, QStringLiteral("i.id"), idsArgs);
        // Each side of the join finds the other by its key: the expression stands on the side read second.
        args << desplazamiento << desde << hasta;
        args += idsArgs;
        args << SQLiteService::kTamanoPaginaProductos;
        return QStringLiteral("SELECT i.* FROM inventario i NOT INDEXED JOIN busqueda b NOT INDEXED ON b.clave = i.id + ? "
                              "WHERE b.orden > ? AND b.orden < ? AND ") +
               ids.value_or(QStringLiteral("0")) + QStringLiteral(" ORDER BY b.orden LIMIT ?");
    }
    QString filtro;
    if (b.hayTexto) {
        filtro = QStringLiteral(" AND (instr(b.c1, ?) > 0 OR instr(b.c2, ?) > 0)");
        *acotado = true;
    }
    if (!b.consulta.tokens.isEmpty())
        filtro += QStringLiteral(" AND b.grupo = ?");
    args << desde << hasta;
    if (*acotado)
        args << IndiceBusqueda::kRecorridoMaximo;
    args << desplazamiento;
    if (b.hayTexto)
        args << b.consulta.texto << b.consulta.texto;
    if (!b.consulta.tokens.isEmpty())
        args << b.consulta.tokens.first();
    args << SQLiteService::kTamanoPaginaProductos;
    return QStringLiteral("SELECT i.* FROM (SELECT clave, orden, c1, c2, grupo FROM busqueda INDEXED BY idx_busqueda_orden "
                          "WHERE orden > ? AND orden < ? ORDER BY orden") +
           (*acotado ? QStringLiteral(" LIMIT ?") : QString()) +
           QStringLiteral(") b JOIN inventario i ON i.id = b.clave - ? WHERE 1 = 1") + filtro +
           QStringLiteral(" ORDER BY b.orden LIMIT ?");
}

} // namespace

std::optional<Producto> SQLiteService::getProductoById(qint64 id)
{
    const QList<Producto> productos =
        database().rawQueryList<Producto>(QStringLiteral("SELECT * FROM inventario WHERE id = ?"), {id}, 1);
    if (productos.isEmpty())
        return std::nullopt;
    return productos.first();
}

QList<Producto> SQLiteService::getProductosPaginados(const std::optional<ClaveProducto> &despuesDe,
                                                    const std::optional<QString> &busqueda, FiltroStock filtro,
                                                    std::optional<int> mostrados)
{
    Database &db = database();
    if (const std::optional<BusquedaIndice> b = busquedaIndice(db, busqueda, filtro)) {
        if (b->vacia)
            return {};
        // Few matches: by their ids at once; many: the order walked, and by the ids when the walk
        // found too few before its end.
        using IB = IndiceBusqueda;
        const bool pocas = b->hayTexto &&
                           (mostrados ? *mostrados : IB::contarHasta(db, b->consulta, IB::kPocasCoincidencias + 1)) <=
                               IB::kPocasCoincidencias;
        QList<Producto> pagina;
        IB::leerPagina<Producto>(db, kTamanoPaginaProductos, pagina, [&](bool porIds, QVariantList &args, bool *acotado) {
            return sqlPaginaIndice(db, *b, despuesDe, pocas || porIds, args, acotado);
        }, &Producto::fromRow);
        return pagina;
    }
    if ((!busqueda || busqueda->isEmpty()) && filtro == FiltroStock::todos &&
        ListaSinIndice::hayIndice(db, QStringLiteral("idx_inventario_nombre"))) {
        // Products wait to be folded into the index: the page from the names' own index, not a
        // sort of the whole table.
        ListaSinIndice::Fuente fuente{.tabla = QStringLiteral("inventario"),
                                      .indice = QStringLiteral("idx_inventario_nombre"),
                                      .columnas = QStringLiteral("id, nombre"),
                                      .orden = [](const ResultRow &r) {
                                          return IndiceBusqueda::ordenProducto(r.toInt64(0), r.toText(1));
                                      }};
        std::optional<ListaSinIndice::Clave> clave;
        if (despuesDe)
            clave = ListaSinIndice::Clave{IndiceBusqueda::ordenProducto(despuesDe->id, despuesDe->nombre),
                                          despuesDe->nombre};
        const QList<qint64> ids =
            ListaSinIndice(db, std::move(fuente), clave, kTamanoPaginaProductos, false).ids();
        QList<Producto> pagina;
        pagina.reserve(ids.size());
        ListaSinIndice::leerEnOrden(db, ids, QStringLiteral("i.*"), QStringLiteral("inventario"), QStringLiteral("i"),
                                    [&](const ResultRow &r) { pagina.append(Producto::fromRow(r)); });
        return pagina;
    }
    DatabaseQueryOptions o;
    applyBusqueda(o, busqueda, filtro);
    QVariantList args = o.whereArgs;
    // Each page starts after the sort key of the last row shown (the id last, so the order is
    // total): a deep page reads no more than the first one, where OFFSET would sort and skip all
    // the rows before it.
    if (despuesDe) {
        const QString clave = QStringLiteral("(fold_text(nombre), nombre, id) > (?, ?, ?)");
        o.where = o.where.isEmpty() ? clave : o.where + QStringLiteral(" AND ") + clave;
        args << TextFold::fold(despuesDe->nombre) << despuesDe->nombre << despuesDe->id;
    }
    // The page is chosen by sorting only names and ids (no index orders products by name), then
    // its rows are read whole. Names sort as in every list: case and accents aside ("Batería
    // iPhone" before "Batería Samsung"), the exact text breaking ties, then the id. Each name is
    // folded once (fold_text) and the folded texts are compared as bytes, far cheaper than the
    // FOLDED collation, which folds at every comparison.
    QString sql = QStringLiteral("SELECT * FROM inventario WHERE id IN (SELECT id FROM inventario");
    if (!o.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + o.where;
    sql += QStringLiteral(" ORDER BY fold_text(nombre), nombre, id LIMIT ?) ORDER BY fold_text(nombre), nombre, id");
    args << kTamanoPaginaProductos;
    return db.rawQueryList<Producto>(sql, args, kTamanoPaginaProductos);
}

int SQLiteService::contarProductos(const std::optional<QString> &busqueda, FiltroStock filtro)
{
    Database &db = database();
    if (const std::optional<BusquedaIndice> b = busquedaIndice(db, busqueda, filtro))
        return b->vacia ? 0 : int(IndiceBusqueda::contar(db, b->consulta));
    DatabaseQueryOptions o;
    o.columns = {QStringLiteral("COUNT(*) as count")};
    applyBusqueda(o, busqueda, filtro);
    const RowList rows = db.query(QStringLiteral("inventario"), o);
    if (rows.isEmpty())
        return 0;
    return rows.first().value(QStringLiteral("count")).toInt();
}

qint64 SQLiteService::insertProducto(QVariantMap &row)
{
    // Whatever page or file the prices came from, none beyond the amount bounds is stored, and
    // each in cents.
    ProductoFormulario::precioEnCentimos(row);
    ProductoFormulario::exigirPrecios(row);
    LargoMaximo::exigir(QStringLiteral("inventario"), row);
    Database &db = database();
    const QString now = IsoDate::now();
    row.insert(QStringLiteral("created_at"), now);
    row.insert(QStringLiteral("updated_at"), now);
    return db.insert(QStringLiteral("inventario"), row);
}

int SQLiteService::updateProducto(qint64 id, QVariantMap &row)
{
    ProductoFormulario::precioEnCentimos(row);
    ProductoFormulario::exigirPrecios(row);
    LargoMaximo::exigir(QStringLiteral("inventario"), row);
    Database &db = database();
    row.insert(QStringLiteral("updated_at"), IsoDate::now());
    return db.update(QStringLiteral("inventario"), row, QStringLiteral("id = ?"), {id});
}

int SQLiteService::deleteProducto(qint64 id)
{
    return database().remove(QStringLiteral("inventario"), QStringLiteral("id = ?"), {id});
}

int SQLiteService::contarOrdenesConProducto(qint64 productoId)
{
    const RowList rows = database().rawQuery(
        QStringLiteral("SELECT COUNT(DISTINCT orden_id) AS n FROM repuestos_orden WHERE inventario_id = ?"),
        {productoId});
    return rows.isEmpty() ? 0 : int(rows.first().value(QStringLiteral("n")).toLongLong());
}

void SQLiteService::leerInventarioPorNombre(const std::function<void(const ResultRow &)> &fn)
{
    database().forEachRow(QStringLiteral("SELECT * FROM inventario ORDER BY nombre COLLATE FOLDED"), {}, fn);
}

QHash<QString, qint64> SQLiteService::getIdsPorCodigoInventario()
{
    QHash<QString, qint64> porCodigo;
    const RowList guardados = database().rawQuery(QStringLiteral("SELECT id, codigo_interno FROM inventario "
                                                                 "WHERE codigo_interno IS NOT NULL AND codigo_interno <> ''"));
    porCodigo.reserve(guardados.size());
    for (const QVariantMap &g : guardados)
        porCodigo.insert(g.value(QStringLiteral("codigo_interno")).toString(), g.value(QStringLiteral("id")).toLongLong());
    return porCodigo;
}

void SQLiteService::importarInventario(const QStringList &columnasAlta, const QList<QVariantList> &altas,
                                       const QList<CambioInventario> &cambios, const QString &sello,
                                       const std::function<void()> &avanzar)
{
    Database &db = database();
    // New products: one statement text for every row, so the prepared statement is reused.
    const QString sqlAlta =
        QStringLiteral("INSERT INTO inventario (%1, foto_path, created_at, updated_at) VALUES (%2?, ?, ?)")
            .arg(columnasAlta.join(QStringLiteral(", ")), QStringLiteral("?, ").repeated(columnasAlta.size()));
    db.transaction([&] {
        QVariantList args;
        args.reserve(columnasAlta.size() + 3);
        for (const QVariantList &valores : altas) {
            args = valores;
            args << QVariant() << sello << sello;
            db.rawInsert(sqlAlta, args);
            avanzar();
        }
        // Rows that give the same fields share one statement text.
        QHash<QString, QString> sqlPorCampos;
        for (const CambioInventario &c : cambios) {
            args.clear();
            QStringList sets;
            for (const auto &[columna, valor] : c.columnas) {
                sets << columna + QStringLiteral(" = ?");
                args << valor;
            }
            sets << QStringLiteral("updated_at = ?");
            const QString clave = sets.join(QStringLiteral(", "));
            auto sql = sqlPorCampos.constFind(clave);
            if (sql == sqlPorCampos.cend())
                sql = sqlPorCampos.insert(clave, QStringLiteral("UPDATE inventario SET ") + clave +
                                                     QStringLiteral(" WHERE id = ?"));
            args << sello << c.id;
            db.rawUpdate(*sql, args);
            avanzar();
        }
    });
}

std::optional<Producto> SQLiteService::getProductoPorCodigo(const QString &codigo)
{
    const RowList rows = database().query(
        QStringLiteral("inventario"), {.where = QStringLiteral("codigo_interno = ?"), .whereArgs = {codigo}, .limit = 1});
    if (rows.isEmpty())
        return std::nullopt;
    return Producto::fromMap(rows.first());
}

bool SQLiteService::existeProducto(qint64 id)
{
    return !database()
                .query(QStringLiteral("inventario"),
                       {.columns = {QStringLiteral("id")}, .where = QStringLiteral("id = ?"), .whereArgs = {id}})
                .isEmpty();
}

int SQLiteService::deleteProductoSinOrdenes(qint64 id, std::optional<QString> &foto)
{
    Database &db = database();
    // The count and the delete share one transaction, so no part line can come in between.
    return db.transaction([&]() -> int {
        const int usadas = contarOrdenesConProducto(id);
        if (usadas > 0)
            return usadas;
        const RowList filas = db.query(QStringLiteral("inventario"), {.columns = {QStringLiteral("foto_path")},
                                                                      .where = QStringLiteral("id = ?"),
                                                                      .whereArgs = {id}});
        if (!filas.isEmpty() && !filas.first().value(QStringLiteral("foto_path")).isNull())
            foto = filas.first().value(QStringLiteral("foto_path")).toString();
        deleteProducto(id);
        // Another product may name the same file (a copied row): it keeps it.
        if (foto && !db.query(QStringLiteral("inventario"), {.columns = {QStringLiteral("id")},
                                                             .where = QStringLiteral("foto_path = ?"),
                                                             .whereArgs = {*foto},
                                                             .limit = 1})
                         .isEmpty())
            foto.reset();
        return 0;
    });
}
