#include "modules/clientes/models/cliente_list_model.h"

#include "core/database/sqlite_service.h"
#include "core/utils/iniciales.h"
#include "core/utils/text_fold.h"

#include <algorithm>
#include <numeric>

ClienteListModel::ClienteListModel(QObject *parent) : QAbstractListModel(parent) {}

int ClienteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_mostrados.size());
}

QVariant ClienteListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Fila &fila = m_todos[m_mostrados[index.row()]];
    switch (role) {
    case Qt::DisplayRole:
    case NombreRole:
        return fila.nombre;
    case Qt::AccessibleTextRole: {
        QStringList partes{fila.nombre};
        if (!fila.telefono.isEmpty())
            partes << fila.telefono;
        if (!fila.email.isEmpty())
            partes << fila.email;
        return partes.join(QStringLiteral(", "));
    }
    case IdRole:
        return fila.id;
    case TelefonoRole:
        return fila.telefono;
    case EmailRole:
        return fila.email;
    case InicialRole:
        return inicial(fila.nombre);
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

ClienteListModel::Fila ClienteListModel::_filaDe(Cliente &&c)
{
    Fila f;
    f.id = c.id.value_or(0);
    // A missing value counts as empty text.
    f.nombre = std::move(c.nombre);
    f.telefono = std::move(c.telefono).value_or(QString());
    f.email = std::move(c.email).value_or(QString());
    return f;
}

void ClienteListModel::setClientes(const QList<Cliente> &clientes)
{
    QList<Fila> todos;
    todos.reserve(clientes.size());
    for (Cliente c : clientes)
        todos.append(_filaDe(std::move(c)));
    _ponerFilas(std::move(todos), false);
}

void ClienteListModel::cargarClientes()
{
    // The rows are built as the statement steps: no second list of whole customer records.
    QList<Fila> todos;
    SQLiteService::leerClientesParaLista(
        [&todos](qsizetype n) { Database::reserveRows(todos, n); },
        [&todos](Cliente &c) { todos.append(_filaDe(std::move(c))); });
    _ordenarPorNombre(todos);
    _ponerFilas(std::move(todos), true);
}

void ClienteListModel::_ordenarPorNombre(QList<Fila> &todos)
{
    // The lists' order of names, case and accents aside; the folded name the order needs is the
    // one the search looks in, so it is kept.
    // Positions are sorted and the rows moved once: moving whole rows at every step of the sort
    // costs more than the comparisons at fifty thousand customers.
    QList<int> orden(todos.size());
    for (int i = 0; i < todos.size(); ++i) {
        todos[i].nombreBusqueda = TextFold::fold(todos[i].nombre);
        orden[i] = i;
    }
    std::sort(orden.begin(), orden.end(), [&todos](int a, int b) {
        const Fila &x = std::as_const(todos)[a];
        const Fila &y = std::as_const(todos)[b];
        if (const int c = x.nombreBusqueda.compare(y.nombreBusqueda); c != 0)
            return c < 0;
        if (const int c = x.nombre.compare(y.nombre); c != 0)
            return c < 0;
        return a < b;
    });
    QList<Fila> ordenadas;
    ordenadas.reserve(todos.size());
    for (const int i : std::as_const(orden))
        ordenadas.append(std::move(todos[i]));
    todos = std::move(ordenadas);
}

void ClienteListModel::_ponerFilas(QList<Fila> &&todos, bool nombresPlegados)
{
    beginResetModel();
    m_todos = std::move(todos);
    m_busquedaLista = false;
    m_nombresPlegados = nombresPlegados;
    _aplicarFiltro(false);
    endResetModel();
    emit contadorCambiado();
}

void ClienteListModel::setBusqueda(const QString &texto)
{
    m_busqueda = texto;
    const QString consulta = TextFold::fold(texto.trimmed());
    if (consulta == m_consulta)
        return;
    // Rows that hold the longer text also hold the shorter one: only the shown rows can match.
    const bool soloMostrados = !m_consulta.isEmpty() && consulta.contains(m_consulta);
    beginResetModel();
    m_consulta = consulta;
    _aplicarFiltro(soloMostrados);
    endResetModel();
    emit contadorCambiado();
}

bool ClienteListModel::_coincide(const Fila &fila) const
{
    return fila.nombreBusqueda.contains(m_consulta) || fila.telefonoBusqueda.contains(m_consulta) ||
           fila.emailBusqueda.contains(m_consulta);
}

void ClienteListModel::_prepararBusqueda()
{
    if (m_busquedaLista)
        return;
    for (Fila &f : m_todos) {
        if (!m_nombresPlegados)
            f.nombreBusqueda = TextFold::fold(f.nombre);
        f.telefonoBusqueda = TextFold::fold(f.telefono);
        f.emailBusqueda = TextFold::fold(f.email);
    }
    m_nombresPlegados = true;
    m_busquedaLista = true;
}

void ClienteListModel::_aplicarFiltro(bool soloMostrados)
{
    QList<int> mostrados;
    if (!m_consulta.isEmpty())
        _prepararBusqueda();
    if (m_consulta.isEmpty()) {
        mostrados.resize(m_todos.size());
        std::iota(mostrados.begin(), mostrados.end(), 0);
    } else if (soloMostrados) {
        for (int i : std::as_const(m_mostrados))
            if (_coincide(m_todos[i]))
                mostrados.append(i);
    } else {
        for (int i = 0; i < m_todos.size(); ++i)
            if (_coincide(m_todos[i]))
                mostrados.append(i);
    }
    m_mostrados = std::move(mostrados);
}

QString ClienteListModel::textoContador() const
{
    if (m_mostrados.size() == m_todos.size())
        return QString::number(m_todos.size());
    return QStringLiteral("%1 de %2").arg(m_mostrados.size()).arg(m_todos.size());
}

ClienteListModel::EstadoVacio ClienteListModel::estadoVacio() const
{
    if (!m_mostrados.isEmpty())
        return EstadoVacio::Ninguno;
    return m_todos.isEmpty() ? EstadoVacio::SinClientes : EstadoVacio::SinCoincidencias;
}

std::optional<qint64> ClienteListModel::idEnFila(int fila) const
{
    if (fila < 0 || fila >= m_mostrados.size())
        return std::nullopt;
    return m_todos[m_mostrados[fila]].id;
}

QString ClienteListModel::inicial(const QString &nombre)
{
    const QString letra = Iniciales::primeraLetra(nombre);
    return letra.isEmpty() ? QStringLiteral("?") : letra;
}
