/*
 * Feeds the device list from one of two sources: rows read from the database page by page, or the
 * list held by the provider. A set m_paginas selects the database in every method; cargarDeBase is
 * what first sets it, and nothing here clears it, so a model that has switched does not go back.
 * The provider's change signal and a new search text both pass through _reconstruir, which
 * refreshes the source in use inside a model reset. Rows are then fetched through _filaBase for
 * pages, or through _posicion into m_lista.
 */
#include "modules/equipos/models/equipos_list_model.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "modules/equipos/providers/equipo_provider.h"

#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/records/cliente.h"

// The header only forward-declares this struct, which keeps the data layer's row and key types out
// of it. The inherited constructors take the readers that _contarBase passes.
struct EquiposListModel::Paginas : PaginasPorClave<SQLiteService::EquipoDeLista, SQLiteService::ClaveEquipo> {
    using PaginasPorClave::PaginasPorClave;
};

int EquiposListModel::filasRetenidas() const
{
    return m_paginas ? m_paginas->filasRetenidas() : 0;
}

int EquiposListModel::paginasLeidas() const
{
    return m_paginas ? m_paginas->paginasLeidas() : 0;
}

EquiposListModel::EquiposListModel(EquipoProvider *provider, QObject *parent)
    : QAbstractListModel(parent), m_provider(provider)
{
    // Without a provider there is no signal to follow, and the model starts with no rows.
    if (provider)
        connect(provider, &EquipoProvider::equiposCambiados, this, &EquiposListModel::_reconstruir);
    _reconstruir();
}

void EquiposListModel::_reconstruir()
{
    if (m_paginas) {
        // Callers of this method expect no exception, so a failed count is logged here.
        // _contarBase touches the model only after its reads succeed, so the rows shown stay as
        // they were.
        try {
            _contarBase();
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("Error al cargar equipos: ") + errorText(e));
        }
        return;
    }
    // The list, the positions and m_todos must change within one reset: m_indices holds positions
    // that mean something only for the m_lista they were computed from.
    beginResetModel();
    m_lista.reset();
    m_indices.clear();
    m_todos = true;
    if (m_provider) {
        m_lista = m_provider->lista();
        m_todos = m_busqueda.isEmpty();
        if (!m_todos)
            m_indices = m_provider->indicesBusqueda(m_busqueda);
    }
    // Counts the whole list, not the matches: with 200 devices and 3 matches, m_total is 200 while
    // rowCount gives 3.
    m_total = m_lista ? int(m_lista->filas.size()) : 0;
    endResetModel();
}

void EquiposListModel::setBusqueda(const QString &texto)
{
    if (texto == m_busqueda)
        return;
    // Stored before the rebuild, which reads the text from m_busqueda; the signal goes out last,
    // so listeners query the model after its reset.
    m_busqueda = texto;
    _reconstruir();
    Q_EMIT busquedaChanged(m_busqueda);
}

void EquiposListModel::cargarDeBase()
{
    _contarBase();
}

std::optional<QString> EquiposListModel::_consultaBase() const
{
    if (m_busqueda.isEmpty())
        return std::nullopt;
    return SearchIndex::foldNeedle(m_busqueda);
}

void EquiposListModel::_contarBase()
{
    // What the last count of a device list showed, with where the database stood.
    static struct {
        // The static record is shared by every model of this class and holds a single entry. It
        // co-owns the pages, so they outlive the model that read them and another model can start
        // from them.
        std::optional<Database::ChangeStamp> sello;
        std::optional<QString> consulta;
        int total = 0;
        std::shared_ptr<Paginas> paginas;
    } ultimo;
    // Taken before counting: a change made meanwhile leaves a stamp that differs next time.
    const std::optional<Database::ChangeStamp> sello = SQLiteService::selloDeBusqueda();
    const std::optional<QString> consulta = _consultaBase();
    std::shared_ptr<Paginas> paginas;
    int total = 0;
    // A missing stamp never counts as unchanged, so the devices are counted again. The search text
    // must match too, because the same database state has other matches for another text.
    if (sello && ultimo.sello == sello && ultimo.paginas && ultimo.consulta == consulta) {
        paginas = ultimo.paginas;
        total = ultimo.total;
    } else {
        // Counted without the search, for totalEquipos. The second count runs only for a usable
        // search: with 200 devices, no search shows 200 without another query, and a text folded
        // to nothing shows 0.
        total = SQLiteService::contarEquiposLista(std::nullopt);
        // A text no stored row can hold (one with the list's marks) finds none.
        const int mostrados = !consulta ? total : consulta->isEmpty() ? 0 : SQLiteService::contarEquiposLista(consulta);
        // The readers run later, as rows are asked for, so they capture the search and the count
        // by value instead of referring to locals of this call.
        paginas = std::make_shared<Paginas>(
            [consulta, mostrados](const std::optional<SQLiteService::ClaveEquipo> &despuesDe, int limite) {
                return SQLiteService::leerPaginaEquipos(consulta, mostrados, despuesDe, limite);
            },
            [consulta, mostrados](const std::optional<SQLiteService::ClaveEquipo> &despuesDe, int limite) {
                return SQLiteService::leerClavesEquipos(consulta, mostrados, despuesDe, limite);
            },
            [](const SQLiteService::EquipoDeLista &e) { return e.clave(); });
        // The same two queries in the opposite direction: they take the key to stop before, and
        // the final true asks for the reversed reading.
        paginas->leerDesdeElFinal(
            [consulta, mostrados](const std::optional<SQLiteService::ClaveEquipo> &antesDe, int limite) {
                return SQLiteService::leerPaginaEquipos(consulta, mostrados, antesDe, limite, true);
            },
            [consulta, mostrados](const std::optional<SQLiteService::ClaveEquipo> &antesDe, int limite) {
                return SQLiteService::leerClavesEquipos(consulta, mostrados, antesDe, limite, true);
            });
        paginas->reiniciar(mostrados);
        // The first cards are drawn at once: read now, they are laid out at their own heights.
        paginas->fila(0);
        // Recorded only once the counts and the first read have succeeded; an exception before
        // this point leaves both the record and the model unchanged.
        ultimo = {.sello = sello, .consulta = consulta, .total = total, .paginas = paginas};
    }
    // The database reads above are finished by now, so their failure cannot leave a reset begun
    // and never ended.
    beginResetModel();
    m_lista.reset();
    m_indices.clear();
    m_todos = true;
    m_total = total;
    m_paginas = std::move(paginas);
    endResetModel();
}

// The return type is deduced from the body, so this definition must stay above the methods that
// call it: data, equipoEn and filaDeEquipo.
auto EquiposListModel::_filaBase(int fila) const
{
    const SQLiteService::EquipoDeLista *f = nullptr;
    try {
        f = m_paginas->fila(fila);
    } catch (const std::exception &e) {
        // Asked for while painting: the row shows empty; the next load reads it again.
        Log::line(QStringLiteral("Error al cargar equipos: ") + errorText(e));
    }
    return f;
}

int EquiposListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    if (parent.isValid())
        return 0;
    if (m_paginas)
        return m_paginas->total();
    if (!m_lista)
        return 0;
    return m_todos ? int(m_lista->filas.size()) : int(m_indices.size());
}

QVariant EquiposListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Answered before _filaBase is called, so that asking whether a row is at hand does not itself
    // read it. The provider's list is all in memory, hence true without pages.
    if (role == LeidaRole)
        return !m_paginas || m_paginas->retenida(index.row());
    if (m_paginas) {
        const SQLiteService::EquipoDeLista *f = _filaBase(index.row());
        if (!f)
            return {};
        const Equipo &e = f->equipo;
        // An absent value becomes an invalid QVariant, which callers can tell from an empty text.
        const auto opcional = [](const std::optional<QString> &t) { return t ? QVariant(*t) : QVariant(); };
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return e.descripcionCorta();
        case IdRole:
            return e.id.value_or(0);
        case ClienteIdRole:
            return e.clienteId;
        case ClienteNombreRole:
            return f->clienteNombre ? Cliente::nombreCompleto(*f->clienteNombre, f->clienteApellido.value_or(QString()))
                                    : QString();
        case TipoRole:
            return e.tipo;
        case MarcaModeloRole: {
            QStringList partes;
            for (const std::optional<QString> &t : {e.marca, e.modelo})
                if (t)
                    partes.append(*t);
            return partes.join(QLatin1Char(' '));
        }
        case MarcaRole:
            return opcional(e.marca);
        case ModeloRole:
            return opcional(e.modelo);
        case NumeroSerieRole:
            return opcional(e.numeroSerie);
        case ObservacionesRole:
            return opcional(e.observaciones);
        case CreatedAtRole:
            return e.createdAt;
        case RegistradoRole:
            return e.createdAt.toString(QStringLiteral("dd/MM/yyyy"));
        default:
            return {};
        }
    }
    // Only the provider's list gets here, and m_lista cannot be null: without it rowCount is 0 and
    // the index check above has already failed.
    const EquiposLista &l = *m_lista;
    const EquiposLista::Fila &f = l.filas.at(_posicion(index.row()));
    const auto opcional = [&l](TextPool::Tramo t) { return t.esNulo() ? QVariant() : QVariant(l.textos.text(t)); };
    // Mirrors the switch for database rows, so that views see the same roles from either source; a
    // role added to one has to be added to the other.
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return l.descripcionCorta(f);
    case IdRole:
        return f.id;
    case ClienteIdRole:
        return f.clienteId;
    case ClienteNombreRole:
        return l.nombreCliente(f);
    case TipoRole:
        return l.textos.text(f.tipo);
    case MarcaModeloRole: {
        QStringList partes;
        for (const TextPool::Tramo t : {f.marca, f.modelo})
            if (!t.esNulo())
                partes.append(l.textos.text(t));
        return partes.join(QLatin1Char(' '));
    }
    case MarcaRole:
        return opcional(f.marca);
    case ModeloRole:
        return opcional(f.modelo);
    case NumeroSerieRole:
        return opcional(f.numeroSerie);
    case ObservacionesRole:
        return opcional(f.observaciones);
    case CreatedAtRole:
        return l.creado(f);
    case RegistradoRole:
        return l.creado(f).toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return {};
    }
}

QHash<int, QByteArray> EquiposListModel::roleNames() const
{
    // Starts from the base class's names so the standard roles keep theirs.
    QHash<int, QByteArray> nombres = QAbstractListModel::roleNames();
    nombres.insert(IdRole, "id");
    nombres.insert(ClienteIdRole, "clienteId");
    nombres.insert(ClienteNombreRole, "clienteNombre");
    nombres.insert(TipoRole, "tipo");
    nombres.insert(MarcaModeloRole, "marcaModelo");
    nombres.insert(MarcaRole, "marca");
    nombres.insert(ModeloRole, "modelo");
    nombres.insert(NumeroSerieRole, "numeroSerie");
    nombres.insert(ObservacionesRole, "observaciones");
    nombres.insert(CreatedAtRole, "createdAt");
    nombres.insert(RegistradoRole, "registrado");
    return nombres;
}

std::optional<Equipo> EquiposListModel::equipoEn(int fila) const
{
    if (fila < 0 || fila >= rowCount())
        return std::nullopt;
    // Empty also when the row's page could not be read, not just when `fila` is out of range.
    if (m_paginas) {
        const SQLiteService::EquipoDeLista *f = _filaBase(fila);
        return f ? std::optional<Equipo>(f->equipo) : std::nullopt;
    }
    return m_lista->equipo(_posicion(fila));
}

int EquiposListModel::filaDeEquipo(qint64 id) const
{
    // Walks the rows in display order and stops at the first match. With pages, each step may read
    // from the database, so a row far down costs more than one near the top.
    for (int i = 0, n = rowCount(); i < n; ++i) {
        // A row that cannot be read counts as id 0, and the walk goes on to the next.
        const qint64 enFila = m_paginas ? (_filaBase(i) ? _filaBase(i)->equipo.id.value_or(0) : 0)
                                        : m_lista->filas.at(_posicion(i)).id;
        if (enFila == id)
            return i;
    }
    return -1;
}
