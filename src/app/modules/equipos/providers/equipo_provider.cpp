#include "modules/equipos/providers/equipo_provider.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/foto_equipo_helper.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>
#include <algorithm>
#include <memory>
#include <numeric>

namespace {


// What the worker thread hands back for one picture: the stored file, or the error's text.
struct FotoGuardada {
    QString ruta;
    QString error;
};

} // namespace

struct EquipoProvider::Sello {
    std::optional<Database::ChangeStamp> valor;
};

EquipoProvider::EquipoProvider(QObject *parent)
    : QObject(parent), m_lista(std::make_shared<EquiposLista>()), m_sello(std::make_shared<Sello>())
{
}

// --- List and search ---

Result<void> EquipoProvider::cargarEquipos()
{
    // Taken before reading: a change made during the read leaves a stamp that differs next time.
    const std::optional<Database::ChangeStamp> sello = SQLiteService::changeStamp();
    if (sello && m_sello->valor == sello) {
        // Nothing in the database changed since the list was read: it is still what a read gives.
        Q_EMIT changed();
        return Result<void>::success();
    }
    m_isLoading = true;
    Q_EMIT changed();
    try {
        // The bytes go from the statement straight into the pool: no text or date object per field.
        auto lista = std::make_shared<EquiposLista>();
        SQLiteService::leerEquiposParaLista(
            [&lista](qsizetype total) {
                Database::reserveRows(lista->filas, total);
                lista->textos.reserve(std::min<qsizetype>(total, 1'000'000) * 96);
            },
            [&lista](const SQLiteService::EquipoListaVista &v) {
                TextPool &t = lista->textos;
                EquiposLista::Fila f;
                f.id = v.id;
                f.clienteId = v.clienteId;
                f.tipo = t.addUtf8(v.tipo);
                f.marca = t.addUtf8(v.marca);
                f.modelo = t.addUtf8(v.modelo);
                f.numeroSerie = t.addUtf8(v.numeroSerie);
                f.observaciones = t.addUtf8(v.observaciones);
                f.creado = t.addUtf8(v.createdAt);
                f.actualizado = t.addUtf8(v.updatedAt);
                f.clienteNombre = t.addUtf8(v.clienteNombre);
                f.clienteApellido = v.clienteNombre.isNull() ? TextPool::kNulo : t.addUtf8(v.clienteApellido);
                lista->filas.append(f);
            });
        lista->ordenarPorCreacion();
        m_lista = std::move(lista);
        m_sello->valor = sello;
        m_isLoading = false;
        Q_EMIT equiposCambiados();
        Q_EMIT changed();
        return Result<void>::success();
    } catch (const std::exception &e) {
        const QString texto = QStringLiteral("Error al cargar equipos: ") + userErrorText(e);
        Log::line(QStringLiteral("Error al cargar equipos: ") + logErrorText(e));
        m_isLoading = false;
        Q_EMIT changed();
        return Result<void>::error(texto);
    }
}

QList<Equipo> EquipoProvider::equipos() const
{
    QList<Equipo> todos;
    todos.reserve(m_lista->filas.size());
    for (qsizetype i = 0; i < m_lista->filas.size(); ++i)
        todos.append(m_lista->equipo(i));
    return todos;
}

QString EquipoProvider::nombreCliente(qint64 clienteId) const
{
    for (const EquiposLista::Fila &f : m_lista->filas)
        if (f.clienteId == clienteId && !f.clienteNombre.esNulo())
            return m_lista->nombreCliente(f);
    return {};
}

QList<qsizetype> EquipoProvider::indicesBusqueda(const QString &texto) const
{
    if (texto.isEmpty()) {
        QList<qsizetype> indices(m_lista->filas.size());
        std::iota(indices.begin(), indices.end(), qsizetype(0));
        return indices;
    }
    return m_lista->indiceBusqueda().find(SearchIndex::foldNeedle(texto));
}

QList<Equipo> EquipoProvider::buscarEquipos(const QString &texto) const
{
    QList<Equipo> encontrados;
    for (const qsizetype i : indicesBusqueda(texto))
        encontrados.append(m_lista->equipo(i));
    return encontrados;
}

std::shared_ptr<EquiposLista> EquipoProvider::_copiaParaCambiar() const
{
    // The list may be shared with a model showing it: a change goes to a copy.
    auto copia = std::make_shared<EquiposLista>(*m_lista);
    copia->olvidarIndice();
    return copia;
}

EquiposLista::Fila EquipoProvider::_filaCon(EquiposLista &lista, const Equipo &equipo)
{
    // Only the list shows the name; a failed lookup leaves it unknown until the next load.
    std::optional<QString> nombre, apellido;
    try {
        if (const auto fila = SQLiteService::getClienteById(equipo.clienteId)) {
            nombre = fila->value(QStringLiteral("nombre")).toString();
            apellido = fila->value(QStringLiteral("apellido")).toString();
        }
    } catch (const std::exception &) {
    }
    return lista.filaDe(equipo, nombre, apellido);
}

// --- Create, update, delete ---

Equipo EquipoProvider::crearEquipo(const Equipo &equipo)
{
    Q_EMIT changed();
    try {
        AuthService::instance().exigirPermiso(kModuloPermisos, AccionPermiso::Crear);
        QVariantMap fila = equipo.toMap();
        fila.remove(QStringLiteral("id"));
        Equipo guardado = equipo;
        guardado.id = SQLiteService::insertEquipo(fila);
        m_altasSinFotos.insert(*guardado.id, AuthService::instance().tecnicoActual()->id.value_or(-1));

        auto lista = _copiaParaCambiar();
        lista->filas.append(_filaCon(*lista, guardado));
        m_lista = std::move(lista);
        m_marcasCache.clear();
        Q_EMIT equiposCambiados();
        Q_EMIT changed();
        return guardado;
    } catch (const std::exception &) {
        Q_EMIT changed();
        throw;
    }
}

void EquipoProvider::actualizarEquipo(const Equipo &equipo)
{
    if (!equipo.id)
        throw AppError(QStringLiteral("El equipo debe tener un ID válido"));
    Q_EMIT changed();
    try {
        AuthService::instance().exigirPermiso(kModuloPermisos, AccionPermiso::Editar);
        const Equipo sellado = equipo.copyWith({});
        const int cambiadas = SQLiteService::updateEquipo(sellado);
        // Reporting success for a device that no longer exists would tell the user a lost edit was saved.
        if (cambiadas == 0)
            throw AppError(QStringLiteral("Equipo no encontrado"));

        for (qsizetype i = 0; i < m_lista->filas.size(); ++i) {
            if (m_lista->filas.at(i).id == *sellado.id) {
                auto lista = _copiaParaCambiar();
                lista->filas[i] = _filaCon(*lista, sellado);
                m_lista = std::move(lista);
                break;
            }
        }
        m_marcasCache.clear();
        Q_EMIT equiposCambiados();
        Q_EMIT changed();
    } catch (const std::exception &) {
        Q_EMIT changed();
        throw;
    }
}

void EquipoProvider::eliminarEquipo(qint64 id)
{
    Q_EMIT changed();
    QStringList rutas;
    try {
        AuthService::instance().exigirPermiso(kModuloPermisos, AccionPermiso::Eliminar);
        // A device whose orders cannot be counted may well have some: the count's failure stops
        // the deletion rather than a guess.
        if (SQLiteService::contarOrdenesEquipo(id) > 0)
            throw InputRefusal(QStringLiteral("No se puede eliminar el equipo porque tiene órdenes asociadas"));
        rutas = SQLiteService::deleteEquipo(id);
    } catch (const std::exception &) {
        Q_EMIT changed();
        throw;
    }
    // The rows are gone for good; the files follow, but only those inside our photo folder.
    FotoEquipoHelper::eliminarFotosEquipo(rutas);

    if (std::any_of(m_lista->filas.cbegin(), m_lista->filas.cend(), [id](const auto &f) { return f.id == id; })) {
        auto lista = _copiaParaCambiar();
        lista->filas.removeIf([id](const EquiposLista::Fila &f) { return f.id == id; });
        m_lista = std::move(lista);
    }
    Q_EMIT equiposCambiados();
    Q_EMIT changed();
}

// --- Photos ---

bool EquipoProvider::_puedeAgregarFotos(bool delAlta)
{
    // A photo of an existing device edits it; the photos of a device being created belong to
    // its creation.
    const AuthService &auth = AuthService::instance();
    return auth.puede(kModuloPermisos, AccionPermiso::Editar) ||
           (delAlta && auth.puede(kModuloPermisos, AccionPermiso::Crear));
}

bool EquipoProvider::_tomarAlta(qint64 equipoId)
{
    if (!m_altasSinFotos.contains(equipoId))
        return false;
    const qint64 creador = m_altasSinFotos.take(equipoId);
    const std::optional<Tecnico> &actual = AuthService::instance().tecnicoActual();
    return actual && actual->id == creador;
}

namespace {

void exigirPermisoFotos(bool concedido)
{
    if (!concedido)
        AuthService::instance().exigirPermiso(EquipoProvider::kModuloPermisos, AccionPermiso::Editar);
}

void exigirEquipo(qint64 equipoId)
{
    if (!SQLiteService::existeEquipo(equipoId))
        throw AppError(QStringLiteral("Equipo no encontrado"));
}

} // namespace

FotoEquipo EquipoProvider::agregarFoto(const QString &rutaImagen, qint64 equipoId)
{
    const bool delAlta = _tomarAlta(equipoId);
    exigirPermisoFotos(_puedeAgregarFotos(delAlta));
    exigirEquipo(equipoId);
    const QString ruta = FotoEquipoHelper::guardarFoto(rutaImagen, equipoId);
    return _registrarFoto(equipoId, ruta, delAlta);
}

FotoEquipo EquipoProvider::_registrarFoto(qint64 equipoId, const QString &rutaGuardada, bool delAlta)
{
    try {
        exigirPermisoFotos(_puedeAgregarFotos(delAlta));
        // The device may have been deleted while its pictures were being prepared.
        exigirEquipo(equipoId);
        FotoEquipo foto{.equipoId = equipoId, .rutaFoto = rutaGuardada, .fechaCaptura = QDateTime::currentDateTime()};
        foto.id = SQLiteService::insertFotoEquipo(foto.toMap());
        Q_EMIT changed();
        return foto;
    } catch (const std::exception &) {
        FotoEquipoHelper::eliminarFoto(rutaGuardada);
        throw;
    }
}

void EquipoProvider::agregarFotosEnSegundoPlano(qint64 equipoId, const QStringList &rutasImagenes, QObject *contexto,
                                                std::function<void(const QList<Result<FotoEquipo>> &)> alTerminar)
{
    struct Tarea {
        qint64 equipoId;
        bool delAlta;
        QStringList rutas;
        bool conContexto;
        QPointer<QObject> contexto;
        std::function<void(const QList<Result<FotoEquipo>> &)> alTerminar;
        QList<Result<FotoEquipo>> resultados;
    };
    auto tarea = std::make_shared<Tarea>(
        Tarea{equipoId, _tomarAlta(equipoId), rutasImagenes, contexto != nullptr, contexto, std::move(alTerminar), {}});
    m_fotosPendientes += int(rutasImagenes.size());

    // One picture at a time, so the photos are stored in the order they were picked. The watchers
    // belong to this holder: if it goes, no answer arrives for a gone holder.
    // The step holds itself only weakly; the watcher of the picture in work holds it strongly, so
    // nothing is left behind once the last picture is done (or the holder is gone).
    auto paso = std::make_shared<std::function<void()>>();
    const std::weak_ptr<std::function<void()>> pasoDebil = paso;
    *paso = [this, tarea, pasoDebil] {
        const qsizetype hechas = tarea->resultados.size();
        if (hechas == tarea->rutas.size()) {
            if (tarea->alTerminar && (!tarea->conContexto || tarea->contexto)) {
                try {
                    tarea->alTerminar(tarea->resultados);
                } catch (const std::exception &e) {
                    Log::line(QStringLiteral("Error al agregar foto: ") + errorText(e));
                }
            }
            return;
        }
        const std::shared_ptr<std::function<void()>> paso = pasoDebil.lock();
        const QString origen = tarea->rutas.at(hechas);
        const qint64 id = tarea->equipoId;
        const bool permitido = _puedeAgregarFotos(tarea->delAlta);
        auto *vigilante = new QFutureWatcher<FotoGuardada>(this);
        connect(vigilante, &QFutureWatcher<FotoGuardada>::finished, this, [this, tarea, paso, vigilante] {
            const FotoGuardada guardada = vigilante->result();
            vigilante->deleteLater();
            if (guardada.error.isEmpty()) {
                try {
                    tarea->resultados.append(
                        Result<FotoEquipo>::success(_registrarFoto(tarea->equipoId, guardada.ruta, tarea->delAlta)));
                } catch (const std::exception &e) {
                    const QString prefijo = QStringLiteral("Error al agregar foto: ");
                    Log::line(prefijo + logErrorText(e));
                    tarea->resultados.append(Result<FotoEquipo>::error(prefijo + userErrorText(e)));
                }
            } else {
                const QString texto = QStringLiteral("Error al agregar foto: ") + guardada.error;
                Log::line(texto);
                tarea->resultados.append(Result<FotoEquipo>::error(texto));
            }
            --m_fotosPendientes;
            Q_EMIT progresoFotos(tarea->equipoId, int(tarea->resultados.size()), int(tarea->rutas.size()));
            (*paso)();
        });
        // The right and the device are checked here on the UI thread; the worker touches files only.
        QString rechazo;
        try {
            exigirPermisoFotos(permitido);
            exigirEquipo(id);
        } catch (const std::exception &e) {
            rechazo = userErrorText(e);
        }
        vigilante->setFuture(QtConcurrent::run([origen, id, rechazo] {
            FotoGuardada guardada;
            if (!rechazo.isEmpty()) {
                guardada.error = rechazo;
                return guardada;
            }
            try {
                guardada.ruta = FotoEquipoHelper::guardarFoto(origen, id);
            } catch (const std::exception &e) {
                guardada.error = errorText(e);
            }
            return guardada;
        }));
    };
    (*paso)();
}

void EquipoProvider::eliminarFoto(qint64 fotoId)
{
    AuthService::instance().exigirPermiso(kModuloPermisos, AccionPermiso::Eliminar);
    const std::optional<QVariantMap> fila = SQLiteService::getFotoEquipoById(fotoId);
    if (!fila)
        throw AppError(QStringLiteral("Foto no encontrada"));
    const QString ruta = fila->value(QStringLiteral("ruta_foto")).toString();
    // Row first: should the file stay behind, no row names a missing picture.
    SQLiteService::deleteFotoEquipo(fotoId);
    try {
        if (!SQLiteService::rutaFotoEnUso(ruta))
            FotoEquipoHelper::eliminarFoto(ruta);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Advertencia: No se pudo eliminar el archivo físico: ") + errorText(e));
    }
    Q_EMIT changed();
}

// --- Brands ---

QStringList EquipoProvider::obtenerMarcasUsadas()
{
    if (!m_marcasCache.isEmpty())
        return m_marcasCache;
    try {
        const QStringList marcas = SQLiteService::getMarcasUsadas();
        m_marcasCache = marcas;
        return marcas;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error al obtener marcas usadas: ") + errorText(e));
        return {};
    }
}

std::optional<Equipo> EquipoProvider::equipo(qint64 id)
{
    return SQLiteService::getEquipoById(id);
}

QList<Equipo> EquipoProvider::equiposDeCliente(qint64 clienteId)
{
    return SQLiteService::getEquiposDeCliente(clienteId);
}

bool EquipoProvider::clienteTieneSerie(const QString &serie, const std::optional<qint64> &clienteId)
{
    return SQLiteService::clienteTieneSerie(serie, clienteId);
}

QList<FotoEquipo> EquipoProvider::fotosDe(qint64 equipoId)
{
    return SQLiteService::getFotosDeEquipo(equipoId);
}

QList<Orden> EquipoProvider::ordenesDe(qint64 equipoId)
{
    return SQLiteService::getOrdenesDeEquipo(equipoId);
}
