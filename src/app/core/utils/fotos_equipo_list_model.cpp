/*
 * Keeps the photo rows and fills in their thumbnails as worker threads deliver them. Each row
 * carries a ficha, a number handed out once, and a finished thumbnail finds its row by that
 * number, since positions shift while it is being decoded. Rows are changed on the model's own
 * thread; the worker gets only copies of the path and the edge length. Methods that add rows first
 * finish the model's insert or reset and then request the thumbnails. Results for removed rows or
 * for an earlier size are dropped.
 */
#include "core/utils/fotos_equipo_list_model.h"

#include "core/utils/foto_equipo_helper.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QtConcurrent>

FotosEquipoListModel::FotosEquipoListModel(QObject *parent) : QAbstractListModel(parent) {}

// The counter only grows and is not reset by limpiar or setFotos, so a late thumbnail can't land
// on a newer row.
FotosEquipoListModel::Elemento FotosEquipoListModel::_nuevoElemento(const FotoEquipo &foto)
{
    Elemento e;
    e.foto = foto;
    e.ficha = m_siguienteFicha++;
    return e;
}

void FotosEquipoListModel::_cargarMiniatura(const Elemento &elemento)
{
    // Copies, because the element may have moved or gone by the time the thumbnail is ready.
    const quint64 ficha = elemento.ficha;
    const QString ruta = elemento.foto.rutaFoto;
    const int lado = m_lado;
    // The watcher belongs to the model: once the model is gone, a late thumbnail goes nowhere.
    auto *vigilante = new QFutureWatcher<QImage>(this);
    // Connected before setFuture, so that a thumbnail finished at once is not missed.
    connect(vigilante, &QFutureWatcher<QImage>::finished, this, [this, vigilante, ficha, lado] {
        const QImage imagen = vigilante->result();
        vigilante->deleteLater();
        if (lado != m_lado)
            return; // a newer request for the new size is on its way
        // If the row was removed meanwhile, no ficha matches and the image is discarded.
        for (int fila = 0; fila < m_elementos.size(); ++fila) {
            Elemento &e = m_elementos[fila];
            if (e.ficha != ficha)
                continue;
            e.miniatura = imagen;
            // A null image is how cargarMiniatura reports a file it cannot read.
            e.estado = imagen.isNull() ? Error : Lista;
            const QModelIndex i = index(fila);
            Q_EMIT dataChanged(i, i, {Qt::DecorationRole, MiniaturaRole, EstadoMiniaturaRole});
            return;
        }
    });
    // The task captures no pointer to the model, so it may outlive it.
    vigilante->setFuture(QtConcurrent::run([ruta, lado] { return FotoEquipoHelper::cargarMiniatura(ruta, lado); }));
}

int FotosEquipoListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_elementos.size());
}

QVariant FotosEquipoListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and rows past the end, which makes the unchecked at() below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Elemento &e = m_elementos.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QFileInfo(e.foto.rutaFoto).fileName();
    case Qt::DecorationRole:
    case MiniaturaRole:
        // Nothing is answered while loading or after an error; a view tells the two apart through
        // EstadoMiniaturaRole.
        return e.estado == Lista ? QVariant(e.miniatura) : QVariant();
    case IdRole:
        return e.foto.id ? QVariant(*e.foto.id) : QVariant();
    case EquipoIdRole:
        return e.foto.equipoId;
    case RutaRole:
        return e.foto.rutaFoto;
    case FechaCapturaRole:
        return e.foto.fechaCaptura ? QVariant(*e.foto.fechaCaptura) : QVariant();
    case EstadoMiniaturaRole:
        return int(e.estado);
    default:
        return {};
    }
}

QHash<int, QByteArray> FotosEquipoListModel::roleNames() const
{
    QHash<int, QByteArray> nombres = QAbstractListModel::roleNames();
    nombres.insert(IdRole, "id");
    nombres.insert(EquipoIdRole, "equipoId");
    nombres.insert(RutaRole, "ruta");
    nombres.insert(FechaCapturaRole, "fechaCaptura");
    nombres.insert(MiniaturaRole, "miniatura");
    nombres.insert(EstadoMiniaturaRole, "estadoMiniatura");
    return nombres;
}

void FotosEquipoListModel::setLadoMiniatura(int lado)
{
    // Repeating the current size must not throw away finished thumbnails.
    if (lado <= 0 || lado == m_lado)
        return;
    // Set before the requests below: they read m_lado, and results still under way for the old
    // size are recognised by comparing with it.
    m_lado = lado;
    for (Elemento &e : m_elementos) {
        e.miniatura = QImage();
        e.estado = Cargando;
        _cargarMiniatura(e);
    }
    if (!m_elementos.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_elementos.size()) - 1),
                           {Qt::DecorationRole, MiniaturaRole, EstadoMiniaturaRole});
}

void FotosEquipoListModel::setFotos(const QList<FotoEquipo> &fotos)
{
    // Finished rows by path, failed ones included, so an unreadable file is not tried again on a
    // reload. Rows still loading are left out: their ficha is about to disappear, so they need a
    // new request.
    QHash<QString, Elemento> anteriores;
    for (const Elemento &e : std::as_const(m_elementos)) {
        if (e.estado != Cargando)
            anteriores.insert(e.foto.rutaFoto, e);
    }
    beginResetModel();
    m_elementos.clear();
    m_elementos.reserve(fotos.size());
    QList<Elemento> porCargar;
    for (const FotoEquipo &f : fotos) {
        Elemento e = _nuevoElemento(f);
        const auto previo = anteriores.constFind(f.rutaFoto);
        if (previo != anteriores.cend()) {
            e.miniatura = previo->miniatura;
            e.estado = previo->estado;
        } else {
            // The copy shares the ficha of the row appended below, which is all the request needs
            // to find it.
            porCargar.append(e);
        }
        m_elementos.append(e);
    }
    endResetModel();
    // Requested only after the reset has ended, when the rows are in place for the views.
    for (const Elemento &e : std::as_const(porCargar))
        _cargarMiniatura(e);
}

void FotosEquipoListModel::agregarRutas(const QStringList &rutas)
{
    if (rutas.isEmpty())
        return;
    const int primera = int(m_elementos.size());
    // The last row is inclusive: adding 2 paths to 3 rows announces rows 3 to 4. An empty list
    // would announce a range that ends before it starts, hence the return above.
    beginInsertRows(QModelIndex(), primera, primera + int(rutas.size()) - 1);
    for (const QString &ruta : rutas)
        m_elementos.append(_nuevoElemento(FotoEquipo{.rutaFoto = ruta}));
    endInsertRows();
    for (int i = primera; i < m_elementos.size(); ++i)
        _cargarMiniatura(m_elementos.at(i));
}

bool FotosEquipoListModel::quitarFila(int fila)
{
    if (fila < 0 || fila >= m_elementos.size())
        return false;
    beginRemoveRows(QModelIndex(), fila, fila);
    m_elementos.removeAt(fila);
    endRemoveRows();
    return true;
}

void FotosEquipoListModel::limpiar()
{
    // Spares the views a reset that changes nothing.
    if (m_elementos.isEmpty())
        return;
    beginResetModel();
    m_elementos.clear();
    endResetModel();
}

QList<FotoEquipo> FotosEquipoListModel::fotos() const
{
    QList<FotoEquipo> out;
    out.reserve(m_elementos.size());
    for (const Elemento &e : m_elementos)
        out.append(e.foto);
    return out;
}

QStringList FotosEquipoListModel::rutas() const
{
    QStringList out;
    out.reserve(m_elementos.size());
    for (const Elemento &e : m_elementos)
        out.append(e.foto.rutaFoto);
    return out;
}

// An invalid row, such as the -1 of an empty selection, gives no photo instead of failing.
std::optional<FotoEquipo> FotosEquipoListModel::fotoEn(int fila) const
{
    if (fila < 0 || fila >= m_elementos.size())
        return std::nullopt;
    return m_elementos.at(fila).foto;
}
