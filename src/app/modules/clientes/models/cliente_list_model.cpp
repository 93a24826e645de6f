/*
 * Serves the customer list to Qt views from the database: rows are counted up front and read by
 * key, a page at a time, when a view asks for them. A load or a changed search goes through
 * _mostrarBase, which takes up the pages of the last count or builds new ones and then resets the
 * model. While m_solo is set, one customer overlays those pages, and mostrarTodos removes it by
 * inserting the other rows around it. Read errors met while answering a view are logged; those of
 * cargarClientes reach the caller.
 */
#include "modules/clientes/models/cliente_list_model.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/iniciales.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"


struct ClienteListModel::Paginas : PaginasPorClave<SQLiteService::ClienteDeLista, SQLiteService::ClaveCliente> {
    using PaginasPorClave::PaginasPorClave;
};

// antes is the number of rows above the customer and so also its row: 0 while it stands alone, its
// real place once mostrarTodos has put back the rows before it.
struct ClienteListModel::Solo {
    SQLiteService::ClienteDeLista cliente;
    int antes = 0;
};

ClienteListModel::ClienteListModel(QObject *parent) : QAbstractListModel(parent) {}

int ClienteListModel::filasRetenidas() const
{
    return m_paginas ? m_paginas->filasRetenidas() : 0;
}

int ClienteListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The overlaid list ends at the customer: 1 row when alone, 6 once five rows are back above
    // it.
    if (m_solo)
        return m_solo->antes + 1;
    return m_paginas ? m_paginas->total() : 0;
}

QVariant ClienteListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SQLiteService::ClienteDeLista *c = nullptr;
    try {
        // The customer's own row is answered from its copy; the rows above it, there only midway
        // through mostrarTodos, come from the pages. m_paginas is set here, because a valid index
        // needs a row and rows exist only after a load.
        c = m_solo && index.row() == m_solo->antes ? &m_solo->cliente : m_paginas->fila(index.row());
    } catch (const std::exception &e) {
        // Asked for while painting: the row shows empty; the next load reads it again.
        Log::line(QStringLiteral("Error al cargar clientes: ") + errorText(e));
    }
    if (!c)
        return {};
    const qint64 id = c->id;
    const QString &nombre = c->nombre;
    const QString &apellido = c->apellido;
    const QString &telefono = c->telefono;
    const QString &email = c->email;
    switch (role) {
    case Qt::DisplayRole:
    case NombreRole:
        return Cliente::nombreCompleto(nombre, apellido);
    case Qt::AccessibleTextRole: {
        QStringList partes{Cliente::nombreCompleto(nombre, apellido)};
        if (!telefono.isEmpty())
            partes << telefono;
        if (!email.isEmpty())
            partes << email;
        return partes.join(QStringLiteral(", "));
    }
    case IdRole:
        return id;
    case TelefonoRole:
        return telefono;
    case EmailRole:
        return email;
    case InicialRole:
        return inicial(nombre);
    default:
        return {};
    }
}

QHash<int, QByteArray> ClienteListModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(IdRole, "id");
    roles.insert(NombreRole, "nombre");
    roles.insert(TelefonoRole, "telefono");
    roles.insert(EmailRole, "email");
    roles.insert(InicialRole, "inicial");
    return roles;
}

namespace {

// What the last count of a customer list showed: where the database stood, the search, the counts
// and the pages read since.
template <class Paginas> struct UltimoConteo {
    // An empty stamp does not count as a match, so a count taken without one is not reused.
    std::optional<Database::ChangeStamp> sello;
    std::optional<QString> consulta;
    bool hayConsulta = false;
    int total = 0;
    std::shared_ptr<Paginas> paginas;
};

} // namespace

void ClienteListModel::cargarClientes()
{
    _mostrarBase();
}

std::optional<QString> ClienteListModel::_consultaBase() const
{
    // A search made only of characters that fold away gives none, just like no search;
    // m_hayConsulta is what tells the two apart.
    if (!m_hayConsulta || m_consulta.isEmpty())
        return std::nullopt;
    return m_consulta;
}

void ClienteListModel::_mostrarBase()
{
    // One record for all instances of the model, so a second list opened on an unchanged database
    // takes over the pages the first one read.
    static UltimoConteo<Paginas> ultimo;
    // Taken before counting: a change made meanwhile leaves a stamp that differs next time.
    const std::optional<Database::ChangeStamp> sello = SQLiteService::selloDeBusqueda();
    const std::optional<QString> consulta = _consultaBase();
    std::shared_ptr<Paginas> paginas;
    int todos = 0;
    // The needle alone is not enough: no search and a search that folded to nothing are both none.
    // Without comparing hayConsulta, the second could be handed the pages of every customer.
    if (sello && ultimo.sello == sello && ultimo.paginas && ultimo.consulta == consulta &&
        ultimo.hayConsulta == m_hayConsulta) {
        paginas = ultimo.paginas;
        todos = ultimo.total;
    } else {
        // Counting comes before the model or the kept record is touched, so an error here leaves
        // both as they were.
        todos = SQLiteService::contarClientesLista(std::nullopt);
        // A text no stored row can hold (one with the list's marks) finds none.
        const int mostrados = !m_hayConsulta ? todos : consulta ? SQLiteService::contarClientesLista(consulta) : 0;
        // The readers capture the search and its count by value, because the pages outlive this
        // call and may later serve another model.
        paginas = std::make_shared<Paginas>(
            [consulta, mostrados](const std::optional<SQLiteService::ClaveCliente> &despuesDe, int limite) {
                return SQLiteService::leerPaginaClientes(consulta, mostrados, despuesDe, limite);
            },
            [consulta, mostrados](const std::optional<SQLiteService::ClaveCliente> &despuesDe, int limite) {
                return SQLiteService::leerClavesClientes(consulta, mostrados, despuesDe, limite);
            },
            [](const SQLiteService::ClienteDeLista &c) { return c.clave(); });
        // The same two reads with a key to stay before and a final true, for rows approached from
        // the end of the list.
        paginas->leerDesdeElFinal(
            [consulta, mostrados](const std::optional<SQLiteService::ClaveCliente> &antesDe, int limite) {
                return SQLiteService::leerPaginaClientes(consulta, mostrados, antesDe, limite, true);
            },
            [consulta, mostrados](const std::optional<SQLiteService::ClaveCliente> &antesDe, int limite) {
                return SQLiteService::leerClavesClientes(consulta, mostrados, antesDe, limite, true);
            });
        paginas->reiniciar(mostrados);
        ultimo = {.sello = sello, .consulta = consulta, .hayConsulta = m_hayConsulta, .total = todos, .paginas = paginas};
    }
    // The counts are done by now, so the swap only moves values. The overlay goes as well, since
    // its row belonged to the list being replaced.
    beginResetModel();
    m_solo.reset();
    m_totalBase = todos;
    m_paginas = std::move(paginas);
    endResetModel();
    emit contadorCambiado();
}

void ClienteListModel::setBusqueda(const QString &texto)
{
    // Stored ahead of the early return, so the text is kept as typed even when the rows stay the
    // same.
    m_busqueda = texto;
    const QString recortado = texto.trimmed();
    const QString consulta = SearchIndex::foldNeedle(recortado);
    const bool hayConsulta = !recortado.isEmpty();
    // Typing "Ana " after "ana" gives the same needle, and nothing is counted again.
    if (consulta == m_consulta && hayConsulta == m_hayConsulta)
        return;
    if (m_paginas) {
        // _mostrarBase reads the search from the members, so they are set before the call and put
        // back if it fails. Left as they were set, they would describe a search the rows do not
        // show, and typing that text again would return early above.
        const QString antes = m_consulta;
        const bool habia = m_hayConsulta;
        m_consulta = consulta;
        m_hayConsulta = hayConsulta;
        try {
            _mostrarBase();
        } catch (const std::exception &e) {
            // Typed while the database fails: the rows shown stay, the text with them.
            Log::line(QStringLiteral("Error al cargar clientes: ") + errorText(e));
            m_consulta = antes;
            m_hayConsulta = habia;
        }
        return;
    }
    // Before the first load (or after a first load that failed) no row is shown; the load
    // applies the text.
    m_consulta = consulta;
    m_hayConsulta = hayConsulta;
    emit contadorCambiado();
}

QString ClienteListModel::textoContador() const
{
    const int total = totalClientes();
    const int mostrados = rowCount();
    // With 120 customers, 3 matches read as "3 de 120", and a customer shown alone as "1 de 120".
    if (mostrados == total)
        return QString::number(total);
    return QStringLiteral("%1 de %2").arg(mostrados).arg(total);
}

ClienteListModel::EstadoVacio ClienteListModel::estadoVacio() const
{
    if (rowCount() > 0)
        return EstadoVacio::Ninguno;
    // Before the first load totalClientes answers 0, so the state is SinClientes even with a
    // search typed.
    return totalClientes() == 0 ? EstadoVacio::SinClientes : EstadoVacio::SinCoincidencias;
}

std::optional<qint64> ClienteListModel::idEnFila(int fila) const
{
    if (fila < 0 || fila >= rowCount())
        return std::nullopt;
    if (m_solo && fila == m_solo->antes)
        return m_solo->cliente.id;
    try {
        if (const SQLiteService::ClienteDeLista *c = m_paginas->fila(fila))
            return c->id;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error al cargar clientes: ") + errorText(e));
    }
    return std::nullopt;
}

std::optional<int> ClienteListModel::filaDeCliente(qint64 id)
{
    // The overlay goes first, since a row number means something only against the whole list.
    // Views may therefore see rows inserted or a reset during this call.
    mostrarTodos();
    if (m_paginas && !m_hayConsulta) {
        const std::optional<SQLiteService::PosicionCliente> p = SQLiteService::posicionClienteLista(id);
        // A customer added since the count is not among the rows shown.
        if (!p || p->fila >= m_paginas->total())
            return std::nullopt;
        // Hands the pages the key that stands at this row, so that the rows near it are read from
        // there.
        m_paginas->anclar(p->fila, p->clave);
        return p->fila;
    }
    // A failed read makes idEnFila answer none, which equals no id, so the walk goes on to the
    // next row.
    for (int fila = 0; fila < rowCount(); ++fila)
        if (idEnFila(fila) == id)
            return fila;
    return std::nullopt;
}

std::optional<int> ClienteListModel::mostrarSoloCliente(qint64 id)
{
    if (!m_paginas || m_hayConsulta)
        return filaDeCliente(id);
    std::optional<SQLiteService::ClienteDeLista> cliente = SQLiteService::leerClienteDeLista(id);
    if (!cliente)
        return std::nullopt;
    beginResetModel();
    // antes stays 0, which makes the customer row 0. The pages are left in place underneath for
    // mostrarTodos.
    m_solo = std::make_shared<Solo>(Solo{.cliente = std::move(*cliente)});
    endResetModel();
    return 0;
}

void ClienteListModel::mostrarTodos()
{
    if (!m_solo)
        return;
    // The place is looked up before any row changes, so an error leaves the customer alone on
    // show.
    const std::optional<SQLiteService::PosicionCliente> p = SQLiteService::posicionClienteLista(m_solo->cliente.id);
    const int total = m_paginas->total();
    // Deleted, or added since the count: not among the rows counted.
    if (!p || p->fila >= total) {
        beginResetModel();
        m_solo.reset();
        endResetModel();
        return;
    }
    m_paginas->anclar(p->fila, p->clave);
    // With 10 customers and this one at row 4, rows 0 to 3 go in above and its row moves from 0 to
    // 4; then rows 5 to 9 go in below. Qt shifts persistent indexes along with inserted rows,
    // whereas a reset would invalidate them.
    if (p->fila > 0) {
        beginInsertRows({}, 0, p->fila - 1);
        m_solo->antes = p->fila;
        endInsertRows();
    }
    if (p->fila + 1 < total) {
        beginInsertRows({}, p->fila + 1, total - 1);
        // Dropping the overlay between begin and end takes rowCount from p->fila + 1 to total,
        // exactly the rows announced.
        m_solo.reset();
        endInsertRows();
    }
    // When the customer is the last row, the count is already right and the overlay can go without
    // a signal. After the branch above this changes nothing.
    m_solo.reset();
}

QModelIndexList ClienteListModel::match(const QModelIndex &start, int role, const QVariant &value, int hits,
                                        Qt::MatchFlags flags) const
{
    const bool empieza = (flags & Qt::MatchTypeMask) == Qt::MatchStartsWith && !(flags & Qt::MatchCaseSensitive);
    // Only a single hit by name over the full, unfiltered list takes the database route;
    // everything else walks the rows as Qt does.
    if (!m_paginas || m_solo || m_hayConsulta || !empieza || hits != 1 || (role != Qt::DisplayRole && role != NombreRole) ||
        (start.isValid() && start.model() != this))
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString plegado = TextFold::fold(value.toString());
    if (plegado.isEmpty() || rowCount() == 0)
        return {};
    try {
        // The key of the row the search starts at (its page is the one the view shows).
        const SQLiteService::ClienteDeLista *desde = m_paginas->fila(start.isValid() ? start.row() : 0);
        if (!desde)
            return {};
        std::optional<SQLiteService::PosicionCliente> p;
        // Without the search index (an older file), the rows are looked through.
        if (!SQLiteService::primerClienteQueEmpieza(plegado, desde->clave(), p))
            return QAbstractListModel::match(start, role, value, hits, flags);
        // Nothing matched from the start row to the end, so a wrapping search asks once more from
        // the top, without a key.
        if (!p && (flags & Qt::MatchWrap))
            SQLiteService::primerClienteQueEmpieza(plegado, std::nullopt, p);
        // A customer added since the count can lie past the last row shown, where no valid index
        // exists.
        if (!p || p->fila >= m_paginas->total())
            return {};
        m_paginas->anclar(p->fila, p->clave);
        return {index(p->fila)};
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error al cargar clientes: ") + errorText(e));
        return {};
    }
}

QString ClienteListModel::inicial(const QString &nombre)
{
    const QString letra = Iniciales::primeraLetra(nombre);
    return letra.isEmpty() ? QStringLiteral("?") : letra;
}
