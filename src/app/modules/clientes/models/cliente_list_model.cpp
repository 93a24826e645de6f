#include "modules/clientes/models/cliente_list_model.h"

#include "core/database/sqlite_service.h"
#include "core/utils/iniciales.h"
#include "core/utils/text_fold.h"

#include <algorithm>
#include <numeric>

namespace {

// The last rows read, with where the database stood when they were read.
template <typename D> struct UltimaLectura {
    std::optional<Database::ChangeStamp> sello;
    std::shared_ptr<const D> datos;
};

} // namespace

ClienteListModel::ClienteListModel(QObject *parent) : QAbstractListModel(parent) {}

int ClienteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_mostrados.size());
}

QVariant ClienteListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Fila &fila = _todos()[m_mostrados[index.row()]];
    switch (role) {
    case Qt::DisplayRole:
    case NombreRole:
        return Cliente::nombreCompleto(fila.nombre, fila.apellido);
    case Qt::AccessibleTextRole: {
        QStringList partes{Cliente::nombreCompleto(fila.nombre, fila.apellido)};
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
    f.apellido = std::move(c.apellido).value_or(QString());
    f.telefono = std::move(c.telefono).value_or(QString());
    f.email = std::move(c.email).value_or(QString());
    return f;
}

const QList<ClienteListModel::Fila> &ClienteListModel::_todos() const
{
    static const QList<Fila> ninguna;
    return m_datos ? m_datos->filas : ninguna;
}

const SearchIndex &ClienteListModel::Datos::indiceBusqueda() const
{
    if (!indice) {
        SearchIndex::Builder b(filas.size(), 48);
        for (const Fila &f : filas) {
            b.addField(f.nombre);
            b.addField(f.telefono);
            b.addField(f.email);
            b.endRow();
        }
        indice = std::move(b).build();
    }
    return *indice;
}

void ClienteListModel::setClientes(const QList<Cliente> &clientes)
{
    auto datos = std::make_shared<Datos>();
    datos->filas.reserve(clientes.size());
    for (Cliente c : clientes)
        datos->filas.append(_filaDe(std::move(c)));
    _ponerDatos(std::move(datos));
}

void ClienteListModel::cargarClientes()
{
    static UltimaLectura<Datos> ultima;
    // Taken before reading: a change made during the read leaves a stamp that differs next time.
    const std::optional<Database::ChangeStamp> sello = SQLiteService::changeStamp();
    if (sello && ultima.datos && ultima.sello == sello) {
        if (m_datos != ultima.datos)
            _ponerDatos(ultima.datos);
        return;
    }
    // The rows are built as the statement steps: no second list of whole customer records.
    auto datos = std::make_shared<Datos>();
    QList<Fila> &todos = datos->filas;
    SQLiteService::leerClientesParaLista(
        [&todos](qsizetype n) { Database::reserveRows(todos, n); },
        [&todos](Cliente &c) { todos.append(_filaDe(std::move(c))); });
    // The lists' order of names: case and accents aside, then the exact name.
    TextFold::sortByName(todos, [](const Fila &f) -> const QString & { return f.nombre; });
    ultima = {.sello = sello, .datos = datos};
    _ponerDatos(std::move(datos));
}

void ClienteListModel::_ponerDatos(std::shared_ptr<const Datos> datos)
{
    beginResetModel();
    m_datos = std::move(datos);
    _aplicarFiltro(false);
    endResetModel();
    emit contadorCambiado();
}

void ClienteListModel::setBusqueda(const QString &texto)
{
    m_busqueda = texto;
    const QString recortado = texto.trimmed();
    const QString consulta = SearchIndex::foldNeedle(recortado);
    const bool hayConsulta = !recortado.isEmpty();
    if (consulta == m_consulta && hayConsulta == m_hayConsulta)
        return;
    // Rows that hold the longer text also hold the shorter one: only the shown rows can match.
    const bool soloMostrados = !m_consulta.isEmpty() && consulta.contains(m_consulta);
    beginResetModel();
    m_consulta = consulta;
    m_hayConsulta = hayConsulta;
    _aplicarFiltro(soloMostrados);
    endResetModel();
    emit contadorCambiado();
}

void ClienteListModel::_aplicarFiltro(bool soloMostrados)
{
    const qsizetype total = _todos().size();
    if (!m_hayConsulta) {
        m_mostrados.resize(total);
        std::iota(m_mostrados.begin(), m_mostrados.end(), qsizetype(0));
    } else if (m_consulta.isEmpty()) {
        m_mostrados.clear(); // a text no stored row can hold
    } else if (soloMostrados) {
        m_mostrados = m_datos->indiceBusqueda().find(m_consulta, m_mostrados);
    } else {
        m_mostrados = m_datos->indiceBusqueda().find(m_consulta);
    }
}

QString ClienteListModel::textoContador() const
{
    const qsizetype total = _todos().size();
    if (m_mostrados.size() == total)
        return QString::number(total);
    return QStringLiteral("%1 de %2").arg(m_mostrados.size()).arg(total);
}

ClienteListModel::EstadoVacio ClienteListModel::estadoVacio() const
{
    if (!m_mostrados.isEmpty())
        return EstadoVacio::Ninguno;
    return _todos().isEmpty() ? EstadoVacio::SinClientes : EstadoVacio::SinCoincidencias;
}

std::optional<qint64> ClienteListModel::idEnFila(int fila) const
{
    if (fila < 0 || fila >= m_mostrados.size())
        return std::nullopt;
    return _todos()[m_mostrados[fila]].id;
}

QString ClienteListModel::inicial(const QString &nombre)
{
    const QString letra = Iniciales::primeraLetra(nombre);
    return letra.isEmpty() ? QStringLiteral("?") : letra;
}
