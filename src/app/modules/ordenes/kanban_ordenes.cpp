#include "modules/ordenes/kanban_ordenes.h"

#include "core/database/database_error_text.h"
#include "core/database/result_row.h"
#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The order row with the fields a card and the chat link read.
const QString kSelect = QStringLiteral(
    "SELECT o.*, c.nombre as cliente_nombre, c.telefono as cliente_telefono, c.email as cliente_email, "
    "e.marca as equipo_marca, e.modelo as equipo_modelo, e.numero_serie as equipo_serie "
    "FROM ordenes o "
    "LEFT JOIN clientes c ON o.cliente_id = c.id "
    "LEFT JOIN equipos e ON o.equipo_id = e.id "
    "WHERE 1 = 1");

// Newest intake first; the id orders orders taken in at the same moment, so that every card has
// one place and a page can continue after the last card of the one before.
const QString kOrden = QStringLiteral(" ORDER BY o.fecha_ingreso DESC, o.id DESC");
const QString kDespuesDe = QStringLiteral(" AND (o.fecha_ingreso < ? OR (o.fecha_ingreso = ? AND o.id < ?))");
const QString kAntesDe = QStringLiteral(" AND (o.fecha_ingreso > ? OR (o.fecha_ingreso = ? AND o.id > ?))");

// Whether a folded search text can be part of an order number at all.
bool pareceNumero(const QString &q)
{
    return std::all_of(q.cbegin(), q.cend(), [](QChar ch) {
        return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('o') || ch == QLatin1Char('r') ||
               ch == QLatin1Char('d') || ch == QLatin1Char('-');
    });
}

} // namespace

const std::array<ColumnaKanban, KanbanOrdenes::kColumnas> &KanbanOrdenes::columnas()
{
    // The columns are the states of the one state table, in its order.
    static const std::array<ColumnaKanban, kColumnas> c = [] {
        std::array<ColumnaKanban, kColumnas> columnas;
        for (int i = 0; i < kColumnas; ++i) {
            const EstadoOrden &e = EstadoOrden::todos().at(i);
            columnas[size_t(i)] = {e.clave, e.nombre, e.color};
        }
        return columnas;
    }();
    return c;
}

std::optional<int> KanbanOrdenes::columnaDe(const QString &estado)
{
    for (int i = 0; i < kColumnas; ++i) {
        if (columnas()[i].estado == estado)
            return i;
    }
    return std::nullopt;
}

KanbanOrdenes::Filtro KanbanOrdenes::_filtro() const
{
    Filtro f;
    if (m_tecnico) {
        f.sql += QStringLiteral(" AND o.tecnico_asignado = ?");
        f.args << *m_tecnico;
    }
    if (m_busqueda.isEmpty())
        return f;
    const QString q = TextFold::fold(m_busqueda);
    // Every number starts with "ORD-": such a text keeps every order.
    if (QStringLiteral("ord-").contains(q))
        return f;
    // The number is worked out per row only when the text could be part of one.
    if (pareceNumero(q))
        f.sql += QStringLiteral(" AND fold_match(?, o.problema_reportado, numero_orden(o.id, o.fecha_ingreso)) > 0");
    else
        f.sql += QStringLiteral(" AND fold_match(?, o.problema_reportado) > 0");
    f.args << q;
    return f;
}

QString KanbanOrdenes::_condicionColumna(int columna, QVariantList &args) const
{
    args << columnas()[columna].estado;
    if (columna == 0 && m_recepcionConNulos)
        return QStringLiteral(" AND (o.estado = ? OR o.estado IS NULL)");
    return QStringLiteral(" AND o.estado = ?");
}

KanbanOrdenes::Conteo KanbanOrdenes::_contar() const
{
    Database &db = SQLiteService::database();
    const Filtro f = _filtro();
    Conteo c;
    // Without a search the state index answers alone; a search reads every row anyway, in the
    // table's own order rather than through the index one row at a time.
    const QString tabla = m_busqueda.isEmpty() ? QStringLiteral("ordenes o") : QStringLiteral("ordenes o NOT INDEXED");
    db.forEachRow(QStringLiteral("SELECT o.estado, COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE 1 = 1") + f.sql +
                      QStringLiteral(" GROUP BY o.estado"),
                  f.args, [&c](const ResultRow &row) {
                      const int n = int(row.toInt64(1));
                      c.visibles += n;
                      if (row.isNull(0)) {
                          c.recepcionConNulos = true;
                          c.columnas[0] += n;
                      } else if (const std::optional<int> col = columnaDe(row.toText(0))) {
                          c.columnas[*col] += n;
                      }
                  });
    c.cargadas = f.sql.isEmpty() ? c.visibles : int(db.countRows(QStringLiteral("ordenes")));
    db.forEachRow(QStringLiteral("SELECT MAX(id) FROM ordenes"), {},
                  [&c](const ResultRow &row) { c.mayorId = row.toInt64(0); });
    return c;
}

void KanbanOrdenes::_fijarConteo(const Conteo &c)
{
    m_totalCargadas = c.cargadas;
    m_totalVisibles = c.visibles;
    m_recepcionConNulos = c.recepcionConNulos;
    m_mayorId = c.mayorId;
    for (int i = 0; i < kColumnas; ++i) {
        m_columnas[i] = Columna();
        m_columnas[i].total = c.columnas[i];
    }
}

void KanbanOrdenes::cargar()
{
    _fijarConteo(_contar());
    m_falloAvisado = false;
}

void KanbanOrdenes::setBusqueda(const QString &texto)
{
    m_busqueda = texto;
    cargar();
}

void KanbanOrdenes::setTecnico(const std::optional<QString> &nombre)
{
    m_tecnico = nombre;
    cargar();
}

Orden KanbanOrdenes::orden(int columna, int fila)
{
    if (columna >= 0 && columna < kColumnas && fila >= 0 && fila < m_columnas[columna].total) {
        try {
            const QList<Orden> &pagina = _pagina(columna, fila / kTamanoPagina);
            if (const int i = fila % kTamanoPagina; i < pagina.size())
                return pagina.at(i);
        } catch (const std::exception &e) {
            // Asked for while painting: the first failure since the last load is told once.
            Log::line(QStringLiteral("❌ Error al cargar órdenes: ") + errorText(e));
            if (!m_falloAvisado && m_alFallar) {
                m_falloAvisado = true;
                m_alFallar(userErrorText(e));
            }
        }
    }
    Orden vacia;
    vacia.id.reset();
    return vacia;
}

const QList<Orden> &KanbanOrdenes::_pagina(int columna, int pagina)
{
    Columna &col = m_columnas[columna];
    if (const auto it = col.paginas.constFind(pagina); it != col.paginas.cend()) {
        col.usadas.removeOne(pagina);
        col.usadas.append(pagina);
        return *it;
    }
    if (pagina > 0)
        _conocerUltimas(columna, pagina);

    QVariantList args;
    QString sql = kSelect + _condicionColumna(columna, args);
    const Filtro f = _filtro();
    sql += f.sql;
    args += f.args;
    if (pagina > 0) {
        if (col.ultimas.size() < size_t(pagina))
            throw AppError(QStringLiteral("La columna cambió mientras se leía; actualizá el tablero"));
        const Clave &despues = col.ultimas[size_t(pagina - 1)];
        sql += kDespuesDe;
        args << despues.fecha << despues.fecha << despues.id;
    }
    const int limite = std::min(kTamanoPagina, col.total - pagina * kTamanoPagina);
    sql += kOrden + QStringLiteral(" LIMIT ?");
    args << limite;

    QList<Orden> filas;
    filas.reserve(limite);
    QString ultimaFecha;
    SQLiteService::database().forEachRow(sql, args, [&](const ResultRow &row) {
        filas.append(Orden::fromRow(row));
        ultimaFecha = row.toText(row.indexOf(QStringLiteral("fecha_ingreso")));
    });
    if (filas.size() == kTamanoPagina && col.ultimas.size() == size_t(pagina) && filas.last().id)
        col.ultimas.push_back({ultimaFecha, *filas.last().id});

    while (col.usadas.size() >= kPaginasRetenidas)
        col.paginas.remove(col.usadas.takeFirst());
    col.usadas.append(pagina);
    return *col.paginas.insert(pagina, std::move(filas));
}

void KanbanOrdenes::_conocerUltimas(int columna, int hastaPagina)
{
    Columna &col = m_columnas[columna];
    if (col.ultimas.size() >= size_t(hastaPagina))
        return;
    // The keys of the pages in between, in one pass over the column's index.
    const int desde = int(col.ultimas.size());
    QVariantList args;
    QString sql = QStringLiteral("SELECT o.fecha_ingreso, o.id FROM ordenes o WHERE 1 = 1") +
                  _condicionColumna(columna, args);
    const Filtro f = _filtro();
    sql += f.sql;
    args += f.args;
    if (desde > 0) {
        const Clave &despues = col.ultimas.back();
        sql += kDespuesDe;
        args << despues.fecha << despues.fecha << despues.id;
    }
    sql += kOrden + QStringLiteral(" LIMIT ?");
    args << (hastaPagina - desde) * kTamanoPagina;
    int n = 0;
    SQLiteService::database().forEachRow(sql, args, [&](const ResultRow &row) {
        if (++n % kTamanoPagina == 0)
            col.ultimas.push_back({row.toText(0), row.toInt64(1)});
    });
}

void KanbanOrdenes::_olvidarDesde(int columna, int fila)
{
    Columna &col = m_columnas[columna];
    const int primera = fila / kTamanoPagina;
    if (col.ultimas.size() > size_t(primera))
        col.ultimas.resize(size_t(primera));
    for (auto it = col.paginas.begin(); it != col.paginas.end();) {
        if (it.key() >= primera) {
            col.usadas.removeOne(it.key());
            it = col.paginas.erase(it);
        } else {
            ++it;
        }
    }
}

int KanbanOrdenes::_filasAntes(int columna, const Clave &clave) const
{
    QVariantList args;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ordenes o WHERE 1 = 1") + _condicionColumna(columna, args);
    const Filtro f = _filtro();
    sql += f.sql + kAntesDe;
    args += f.args;
    args << clave.fecha << clave.fecha << clave.id;
    int n = 0;
    SQLiteService::database().forEachRow(sql, args, [&n](const ResultRow &row) { n = int(row.toInt64(0)); });
    return n;
}

QStringList KanbanOrdenes::tecnicos()
{
    QStringList nombres;
    SQLiteService::database().forEachRow(
        QStringLiteral("SELECT DISTINCT tecnico_asignado FROM ordenes "
                       "WHERE tecnico_asignado IS NOT NULL AND tecnico_asignado <> ''"),
        {}, [&nombres](const ResultRow &row) { nombres.append(row.toText(0)); });
    // Names in the lists' order, case and accents aside.
    TextFold::sortByName(nombres, [](const QString &n) -> const QString & { return n; });
    return nombres;
}

std::optional<Orden> KanbanOrdenes::buscarPorNumero(const QString &codigo)
{
    // "ORD-", eight digits of the date, "-" and the id (at least three digits).
    static const QRegularExpression numero(QStringLiteral("^ORD-[0-9]{8}-([0-9]{3,18})$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numero.match(codigo);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<QVariantMap> fila = SQLiteService::getOrdenById(m.captured(1).toLongLong());
    if (!fila)
        return std::nullopt;
    Orden o = Orden::fromMap(*fila);
    if (o.numeroOrden().compare(codigo, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return o;
}

KanbanOrdenes::Plan KanbanOrdenes::planificar(const QSet<qint64> &ordenes)
{
    Database &db = SQLiteService::database();
    const Conteo nuevo = _contar();
    Plan plan;
    plan.cargadas = nuevo.cargadas;
    plan.visibles = nuevo.visibles;
    plan.recepcionConNulos = nuevo.recepcionConNulos;

    // Each changed order as it is now: its column under the filters (-1: in none) and its key.
    struct Leida {
        qint64 id = 0;
        int columna = -1;
        Clave clave;
    };
    QList<Leida> leidas;
    const Filtro f = _filtro();
    for (const qint64 id : ordenes) {
        Leida l;
        l.clave.id = l.id = id;
        QString estado;
        bool existe = false;
        db.forEachRow(QStringLiteral("SELECT fecha_ingreso, estado FROM ordenes WHERE id = ?"), {id},
                      [&](const ResultRow &row) {
                          existe = true;
                          l.clave.fecha = row.toText(0);
                          // A missing state reads as reception, as the record reads it.
                          estado = row.isNull(1) ? EstadoOrden::recepcion : row.toText(1);
                      });
        bool visible = existe;
        if (existe && !f.sql.isEmpty()) {
            QVariantList args{id};
            args += f.args;
            visible = false;
            db.forEachRow(QStringLiteral("SELECT 1 FROM ordenes o WHERE o.id = ?") + f.sql, args,
                          [&visible](const ResultRow &) { visible = true; });
        }
        if (visible)
            l.columna = columnaDe(estado).value_or(-1);
        leidas.append(l);
    }

    // Where a changed order is held among a column's cards, or -1.
    const auto filaRetenida = [this](int columna, qint64 id) {
        const Columna &col = m_columnas[columna];
        for (auto it = col.paginas.cbegin(); it != col.paginas.cend(); ++it) {
            for (int i = 0; i < it->size(); ++i) {
                if (it->at(i).id == id)
                    return it.key() * kTamanoPagina + i;
            }
        }
        return -1;
    };

    const bool nulosCambian = nuevo.recepcionConNulos != m_recepcionConNulos;
    std::array<int, kColumnas> delta{};
    for (int c = 0; c < kColumnas; ++c)
        delta[c] = nuevo.columnas[c] - m_columnas[c].total;
    const auto reiniciar = [&](int c) { plan.pasos[c] = {Paso{Paso::Tipo::Reiniciar, 0, nuevo.columnas[c]}}; };

    if (leidas.size() != 1) {
        // Several orders at once: the columns they may touch are read again.
        for (int c = 0; c < kColumnas; ++c) {
            bool tocada = delta[c] != 0 || (c == 0 && nulosCambian);
            for (const Leida &l : std::as_const(leidas))
                tocada = tocada || l.columna == c || filaRetenida(c, l.id) >= 0;
            if (tocada)
                reiniciar(c);
        }
    } else {
        const Leida &x = leidas.first();
        // The one column the order can have left: none when it is new or stayed where it was,
        // else the only one that lost a card.
        const bool nueva = x.id > m_mayorId;
        const bool seQuedo = x.columna >= 0 && delta[x.columna] == 0;
        int dejada = -1;
        int perdieron = 0;
        for (int c = 0; c < kColumnas; ++c) {
            if (c != x.columna && delta[c] == -1) {
                ++perdieron;
                dejada = c;
            }
        }
        if (nueva || seQuedo || perdieron != 1 || x.clave.fecha.isEmpty())
            dejada = -1;
        for (int c = 0; c < kColumnas; ++c) {
            QList<Paso> &pasos = plan.pasos[c];
            const int retenida = filaRetenida(c, x.id);
            if (c == 0 && nulosCambian) {
                reiniciar(c);
            } else if (c == x.columna) {
                const int fila = _filasAntes(c, x.clave);
                if (delta[c] == 0 && !nueva && retenida >= 0 && retenida != fila)
                    pasos << Paso{Paso::Tipo::Quitar, retenida, 0} << Paso{Paso::Tipo::Insertar, fila, 0};
                else if (delta[c] == 0 && !nueva)
                    pasos << Paso{Paso::Tipo::Cambiar, fila, 0};
                else if (delta[c] == 1 && retenida < 0)
                    pasos << Paso{Paso::Tipo::Insertar, fila, 0};
                else
                    reiniciar(c);
            } else if (c == dejada) {
                // It stood where the cards ahead of its key end (the key does not change).
                pasos << Paso{Paso::Tipo::Quitar, retenida >= 0 ? retenida : _filasAntes(c, x.clave), 0};
            } else if (delta[c] != 0 || retenida >= 0) {
                // Not explained by this order alone (another program wrote too): read again.
                reiniciar(c);
            }
        }
    }
    for (const Leida &l : std::as_const(leidas))
        m_mayorId = std::max(m_mayorId, l.id);
    return plan;
}

void KanbanOrdenes::aplicar(int columna, const Paso &paso)
{
    Columna &col = m_columnas[columna];
    switch (paso.tipo) {
    case Paso::Tipo::Insertar:
        ++col.total;
        _olvidarDesde(columna, paso.fila);
        break;
    case Paso::Tipo::Quitar:
        --col.total;
        _olvidarDesde(columna, paso.fila);
        break;
    case Paso::Tipo::Cambiar: {
        const int pagina = paso.fila / kTamanoPagina;
        col.paginas.remove(pagina);
        col.usadas.removeOne(pagina);
        break;
    }
    case Paso::Tipo::Reiniciar:
        col = Columna();
        col.total = paso.total;
        break;
    }
}

void KanbanOrdenes::aplicarTotales(const Plan &plan)
{
    m_totalCargadas = plan.cargadas;
    m_totalVisibles = plan.visibles;
    m_recepcionConNulos = plan.recepcionConNulos;
}

int KanbanOrdenes::tarjetasRetenidas() const
{
    int n = 0;
    for (const Columna &c : m_columnas) {
        for (const QList<Orden> &p : c.paginas)
            n += int(p.size());
    }
    return n;
}

int KanbanOrdenes::clavesRetenidas() const
{
    int n = 0;
    for (const Columna &c : m_columnas)
        n += int(c.ultimas.size());
    return n;
}
