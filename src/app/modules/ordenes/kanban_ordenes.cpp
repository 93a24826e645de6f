/*
 * Holds the state behind the order board: counts per column, a few pages of cards and the keys
 * that end those pages, read through SQLiteService. cargar() counts and resets everything; orden()
 * then fetches the page of a row on demand through _pagina(), which starts after the key of the
 * page before. After a write, planificar() compares fresh counts with the held ones and returns
 * steps, which aplicar() and aplicarTotales() must carry into the held state. Pages and keys
 * depend on row positions, so a shift of rows has to drop what lies behind it.
 */
#include "modules/ordenes/kanban_ordenes.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The board's own key of a card as the data layer's.
template <class Clave> std::optional<SQLiteService::ClaveTablero> claveDeLaCapa(const std::optional<Clave> &clave)
{
    if (!clave)
        return std::nullopt;
    return SQLiteService::ClaveTablero{clave->fecha, clave->id};
}

} // namespace

const std::array<ColumnaKanban, KanbanOrdenes::kColumnas> &KanbanOrdenes::columnas()
{
    // The columns are the states of the one state table, in its order.
    static const std::array<ColumnaKanban, kColumnas> c = [] {
        // A state's position here is its column number, and orders without a state are counted in
        // column 0, so reception has to stay first.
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

// The return type is deduced, so this definition and the next must stay above their first use.
auto KanbanOrdenes::_filtro() const
{
    return SQLiteService::FiltroTablero{.tecnico = m_tecnico, .busqueda = m_busqueda};
}

auto KanbanOrdenes::_columna(int columna) const
{
    return SQLiteService::ColumnaTablero{.estado = columnas()[columna].estado,
                                         .conNulos = columna == 0 && m_recepcionConNulos,
                                         .tarjetas = m_columnas[columna].total,
                                         .sinBusqueda = m_sinBusqueda[columna]};
}

KanbanOrdenes::Conteo KanbanOrdenes::_contar() const
{
    const SQLiteService::FiltroTablero f = _filtro();
    Conteo c;
    std::array<qint64, kColumnas> sinBusqueda{};
    qint64 sinEstado = 0;
    // The first callback gets the counts under all filters, the second those with the search left
    // out. The result tells whether the second kind is known; otherwise c.sinBusqueda stays
    // without values.
    const bool conSinBusqueda = SQLiteService::contarTablero(
        f,
        [&c](const std::optional<QString> &estado, int n) {
            // Added before the column is looked up, so that orders in a custom state count as
            // visible though no column takes them.
            c.visibles += n;
            if (!estado) {
                c.recepcionConNulos = true;
                c.columnas[0] += n;
            } else if (const std::optional<int> col = columnaDe(*estado)) {
                c.columnas[*col] += n;
            }
        },
        [&](const std::optional<QString> &estado, qint64 n) {
            if (!estado)
                sinEstado += n;
            else if (const std::optional<int> col = columnaDe(*estado))
                sinBusqueda[*col] += n;
        });
    if (conSinBusqueda) {
        // The orders without a state count in reception only while the filter shows some (as
        // the column holds them then).
        if (c.recepcionConNulos)
            sinBusqueda[0] += sinEstado;
        for (int i = 0; i < kColumnas; ++i)
            c.sinBusqueda[i] = sinBusqueda[i];
    }
    c.cargadas = SQLiteService::filtraTablero(f) ? SQLiteService::contarOrdenes() : c.visibles;
    c.mayorId = SQLiteService::mayorIdOrden();
    return c;
}

void KanbanOrdenes::_fijarConteo(const Conteo &c)
{
    m_totalCargadas = c.cargadas;
    m_totalVisibles = c.visibles;
    m_recepcionConNulos = c.recepcionConNulos;
    m_sinBusqueda = c.sinBusqueda;
    m_mayorId = c.mayorId;
    for (int i = 0; i < kColumnas; ++i) {
        // Pages, keys and the order of use are dropped together: a key from an earlier reading
        // could start a page at the wrong card.
        m_columnas[i] = Columna();
        m_columnas[i].total = c.columnas[i];
    }
}

void KanbanOrdenes::cargar()
{
    // _contar() finishes before anything is replaced, so an error in it leaves the held counts and
    // cards as they were.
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
            // Row 120 is card 20 of page 2. The page may hold fewer cards than the count promised,
            // hence the check on its size.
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

// Returns a reference into the held pages, good only until they change, which is why orden()
// copies the card out.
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

    std::optional<Clave> despuesDe;
    if (pagina > 0) {
        // Page 3 needs ultimas[2]. If keys are still short after _conocerUltimas(), the column now
        // has fewer cards than were counted.
        if (col.ultimas.size() < size_t(pagina))
            throw AppError(QStringLiteral("La columna cambió mientras se leía; actualizá el tablero"));
        despuesDe = col.ultimas[size_t(pagina - 1)];
    }
    // With 120 cards, page 2 asks for min(50, 120 - 100) = 20.
    const int limite = std::min(kTamanoPagina, col.total - pagina * kTamanoPagina);
    QString ultimaFecha;
    QList<Orden> filas =
        SQLiteService::leerPaginaTablero(_columna(columna), _filtro(), claveDeLaCapa(despuesDe), limite, ultimaFecha);
    // Only a full page that directly follows the known keys adds one, so `ultimas` has no gaps and
    // its index is the page number.
    if (filas.size() == kTamanoPagina && col.ultimas.size() == size_t(pagina) && filas.last().id)
        col.ultimas.push_back({ultimaFecha, *filas.last().id});

    // Room is made only after the read has succeeded, so a failed one costs no held page. With six
    // held, the least recently used goes.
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
    const std::optional<Clave> despuesDe = desde > 0 ? std::optional<Clave>(col.ultimas.back()) : std::nullopt;
    int n = 0;
    // With two keys known and page 5 wanted, this asks for (5 - 2) * 50 = 150 keys after the
    // second and keeps the 50th, 100th and 150th, for pages 2, 3 and 4.
    SQLiteService::leerClavesTablero(_columna(columna), _filtro(), claveDeLaCapa(despuesDe),
                                     (hastaPagina - desde) * kTamanoPagina,
                                     [&](const SQLiteService::ClaveTablero &clave) {
                                         if (++n % kTamanoPagina == 0)
                                             col.ultimas.push_back({clave.fecha, clave.id});
                                     });
}

void KanbanOrdenes::_olvidarDesde(int columna, int fila)
{
    Columna &col = m_columnas[columna];
    // A change at row 120 gives page 2: pages 0 and 1 and their keys still hold, while later rows
    // may have shifted.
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

int KanbanOrdenes::_filasAntes(int columna, const Clave &clave, int total) const
{
    return SQLiteService::contarAntesEnTablero(_columna(columna), _filtro(), {clave.fecha, clave.id}, total);
}

QStringList KanbanOrdenes::tecnicos()
{
    QStringList nombres = SQLiteService::tecnicosConOrdenes();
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
    // Up to 18 digits fit a qint64, and "007" looks up id 7. The whole number is compared
    // afterwards, so a code with another date is turned down.
    const std::optional<QVariantMap> fila = SQLiteService::getOrdenById(m.captured(1).toLongLong());
    if (!fila)
        return std::nullopt;
    Orden o = Orden::fromMap(*fila);
    if (o.numeroOrden().compare(codigo, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return o;
}

// Held counts and cards are compared here, not changed, so a plan has to be applied before the
// next one is made; otherwise the same differences would show up again.
KanbanOrdenes::Plan KanbanOrdenes::planificar(const QSet<qint64> &ordenes)
{
    const Conteo nuevo = _contar();
    Plan plan;
    plan.cargadas = nuevo.cargadas;
    plan.visibles = nuevo.visibles;
    plan.recepcionConNulos = nuevo.recepcionConNulos;
    plan.sinBusqueda = nuevo.sinBusqueda;

    // Each changed order as it is now: its column under the filters (-1: in none) and its key.
    struct Leida {
        qint64 id = 0;
        int columna = -1;
        Clave clave;
    };
    QList<Leida> leidas;
    const SQLiteService::FiltroTablero f = _filtro();
    const bool filtra = SQLiteService::filtraTablero(f);
    for (const qint64 id : ordenes) {
        Leida l;
        // A deleted order keeps only its id here: with no date and column -1, it cannot be placed
        // by key.
        l.clave.id = l.id = id;
        QString estado;
        const std::optional<SQLiteService::ClaveEstadoOrden> leida = SQLiteService::getClaveEstadoOrden(id);
        const bool existe = leida.has_value();
        if (existe) {
            l.clave.fecha = leida->clave.fecha;
            // A missing state reads as reception, as the record reads it.
            estado = leida->estado.value_or(EstadoOrden::recepcion);
        }
        bool visible = existe;
        if (existe && filtra)
            visible = SQLiteService::ordenEnTablero(id, f);
        if (visible)
            l.columna = columnaDe(estado).value_or(-1);
        leidas.append(l);
    }

    // Where a changed order is held among a column's cards, or -1.
    const auto filaRetenida = [this](int columna, qint64 id) {
        // Only held pages are searched, so -1 does not mean that the column lacks the order.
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
            // Counts alone are not enough: one order leaving and another entering gives a delta of
            // 0, so the columns of the changed orders are checked too.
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
        // Without exactly one column that lost a card, or without a date, there is no row to point
        // at, and the columns whose counts changed are read again below.
        if (nueva || seQuedo || perdieron != 1 || x.clave.fecha.isEmpty())
            dejada = -1;
        for (int c = 0; c < kColumnas; ++c) {
            QList<Paso> &pasos = plan.pasos[c];
            const int retenida = filaRetenida(c, x.id);
            // Tested first, because _filasAntes() would still use the old null flag for this
            // column.
            if (c == 0 && nulosCambian) {
                reiniciar(c);
            } else if (c == x.columna) {
                const int fila = _filasAntes(c, x.clave, nuevo.columnas[c]);
                // The new row does not count the card itself, so it is right only once the card is
                // out: held at 2 and now at 5, it is removed at 2, then inserted at 5.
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
                pasos << Paso{Paso::Tipo::Quitar, retenida >= 0 ? retenida : _filasAntes(c, x.clave, nuevo.columnas[c]),
                              0};
            } else if (delta[c] != 0 || retenida >= 0) {
                // Not explained by this order alone (another program wrote too): read again.
                reiniciar(c);
            }
        }
    }
    // Raised last, because `nueva` above depends on the highest id known before the write.
    for (const Leida &l : std::as_const(leidas))
        m_mayorId = std::max(m_mayorId, l.id);
    return plan;
}

void KanbanOrdenes::aplicar(int columna, const Paso &paso)
{
    // A step's row refers to the column as the step before it left it, so steps must be applied in
    // list order.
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
        // No row moves, so the count and the page keys stay; the next orden() for this page reads
        // it again.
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
    // Column counts come from aplicar() instead. Until this runs, pages are read with the old null
    // flag and the old counts without search.
    m_totalCargadas = plan.cargadas;
    m_totalVisibles = plan.visibles;
    m_recepcionConNulos = plan.recepcionConNulos;
    m_sinBusqueda = plan.sinBusqueda;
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
    // Keys outlive the pages dropped to make room: a column of 120 cards read to its end keeps
    // two, for pages 0 and 1.
    int n = 0;
    for (const Columna &c : m_columnas)
        n += int(c.ultimas.size());
    return n;
}
