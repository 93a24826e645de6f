#include "modules/equipos/providers/equipo_provider.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"
#include "core/utils/foto_equipo_helper.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>
#include <memory>
#include <numeric>

namespace {


// What the worker thread hands back for one picture: the stored file, or the error's text.
struct FotoGuardada {
    QString ruta;
    QString error;
};

} // namespace

EquipoProvider::EquipoProvider(QObject *parent) : QObject(parent) {}

// --- List and search ---

Result<void> EquipoProvider::cargarEquipos()
{
    // Taken before reading: a change made during the read leaves a stamp that differs next time.
    const std::optional<Database::ChangeStamp> sello = SQLiteService::changeStamp();
    if (sello && m_sello == sello) {
        // Nothing in the database changed since the list was read: it is still what a read gives.
        Q_EMIT changed();
        return Result<void>::success();
    }
    m_isLoading = true;
    Q_EMIT changed();
    try {
        // Each record goes straight from the row into the list, with no list of rows in between.
        QList<Equipo> equipos;
        QHash<qint64, QString> nombres;
        SQLiteService::leerEquiposConCliente(
            [&](qsizetype total) {
                Database::reserveRows(equipos, total);
                nombres.reserve(total);
            },
            [&](SQLiteService::EquipoConCliente &fila) {
                if (fila.clienteNombre && !nombres.contains(fila.equipo.clienteId))
                    nombres.insert(
                        fila.equipo.clienteId,
                        Cliente::nombreCompleto(*fila.clienteNombre, fila.clienteApellido.value_or(QString())));
                equipos.append(std::move(fila.equipo));
            });

        m_equipos = std::move(equipos);
        // Built by the first search: opening the page does not wait for it.
        m_indice.reset();
        m_nombresClientes = std::move(nombres);
        m_sello = sello;
        m_isLoading = false;
        Q_EMIT equiposCambiados();
        Q_EMIT changed();
        return Result<void>::success();
    } catch (const std::exception &e) {
        const QString texto = QStringLiteral("Error al cargar equipos: ") + userErrorText(e);
        Log::line(texto);
        m_isLoading = false;
        Q_EMIT changed();
        return Result<void>::error(texto);
    }
}

const SearchIndex &EquipoProvider::_indiceBusqueda() const
{
    if (!m_indice) {
        SearchIndex::Builder b(m_equipos.size(), 64);
        for (const Equipo &e : m_equipos) {
            b.addField(e.tipo);
            for (const std::optional<QString> *campo : {&e.marca, &e.modelo, &e.numeroSerie})
                if (*campo)
                    b.addField(**campo);
            if (const auto nombre = m_nombresClientes.constFind(e.clienteId); nombre != m_nombresClientes.cend())
                b.addField(*nombre);
            b.endRow();
        }
        m_indice = std::move(b).build();
    }
    return *m_indice;
}

QList<qsizetype> EquipoProvider::indicesBusqueda(const QString &texto) const
{
    if (texto.isEmpty()) {
        QList<qsizetype> indices(m_equipos.size());
        std::iota(indices.begin(), indices.end(), qsizetype(0));
        return indices;
    }
    return _indiceBusqueda().find(SearchIndex::foldNeedle(texto));
}

QList<Equipo> EquipoProvider::buscarEquipos(const QString &texto) const
{
    if (texto.isEmpty())
        return m_equipos;
    QList<Equipo> encontrados;
    for (const qsizetype i : indicesBusqueda(texto))
        encontrados.append(m_equipos.at(i));
    return encontrados;
}

void EquipoProvider::_recordarNombreCliente(qint64 clienteId)
{
    if (m_nombresClientes.contains(clienteId))
        return;
    // Only the search uses the name; a failed lookup leaves it unknown until the next load.
    try {
        if (const auto fila = SQLiteService::getClienteById(clienteId))
            m_nombresClientes.insert(clienteId,
                                     Cliente::nombreCompleto(fila->value(QStringLiteral("nombre")).toString(),
                                                             fila->value(QStringLiteral("apellido")).toString()));
    } catch (const std::exception &) {
    }
}

// --- Create, update, delete ---

Result<Equipo> EquipoProvider::crearEquipo(const Equipo &equipo)
{
    Q_EMIT changed();
    try {
        AuthService::instance().exigirPermiso(kModuloPermisos, AccionPermiso::Crear);
        QVariantMap fila = equipo.toMap();
        fila.remove(QStringLiteral("id"));
        Equipo guardado = equipo;
        guardado.id = SQLiteService::insertEquipo(fila);

        _recordarNombreCliente(guardado.clienteId);
        m_equipos.append(guardado);
        m_indice.reset();
        m_marcasCache.clear();
        Q_EMIT equiposCambiados();
        Q_EMIT changed();
        return Result<Equipo>::success(guardado);
    } catch (const std::exception &e) {
        const QString texto = QStringLiteral("Error al crear equipo: ") + userErrorText(e);
        Log::line(texto);
        Q_EMIT changed();
        return Result<Equipo>::error(texto);
    }
}

Result<void> EquipoProvider::actualizarEquipo(const Equipo &equipo)
{
    if (!equipo.id)
        return Result<void>::error(QStringLiteral("El equipo debe tener un ID válido"));
    Q_EMIT changed();
    try {
        AuthService::instance().exigirPermiso(kModuloPermisos, AccionPermiso::Editar);
        const Equipo sellado = equipo.copyWith({});
        const int cambiadas = SQLiteService::updateEquipo(sellado);
        // Reporting success for a device that no longer exists would tell the user a lost edit was saved.
        if (cambiadas == 0)
            throw AppError(QStringLiteral("Equipo no encontrado"));

        _recordarNombreCliente(sellado.clienteId);
        for (qsizetype i = 0; i < m_equipos.size(); ++i) {
            if (m_equipos.at(i).id == sellado.id) {
                m_equipos[i] = sellado;
                m_indice.reset();
                break;
            }
        }
        m_marcasCache.clear();
        Q_EMIT equiposCambiados();
        Q_EMIT changed();
        return Result<void>::success();
    } catch (const std::exception &e) {
        const QString texto = QStringLiteral("Error al actualizar equipo: ") + userErrorText(e);
        Log::line(texto);
        Q_EMIT changed();
        return Result<void>::error(texto);
    }
}

Result<void> EquipoProvider::eliminarEquipo(qint64 id)
{
    Q_EMIT changed();
    const auto fallo = [this](const QString &texto) {
        Log::line(texto);
        Q_EMIT changed();
        return Result<void>::error(texto);
    };
    try {
        AuthService::instance().exigirPermiso(kModuloPermisos, AccionPermiso::Eliminar);
    } catch (const std::exception &e) {
        return fallo(QStringLiteral("Error al eliminar equipo: ") + userErrorText(e));
    }

    // A device whose orders cannot be counted may well have some: refuse rather than guess.
    int ordenes = 0;
    try {
        ordenes = SQLiteService::contarOrdenesEquipo(id);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error al verificar órdenes: ") + errorText(e));
        Q_EMIT changed();
        return Result<void>::error(QStringLiteral("Error al eliminar equipo: ") + userErrorText(e));
    }
    if (ordenes > 0) {
        Q_EMIT changed();
        return Result<void>::error(QStringLiteral("No se puede eliminar el equipo porque tiene órdenes asociadas"));
    }

    QStringList rutas;
    try {
        rutas = SQLiteService::deleteEquipo(id);
    } catch (const std::exception &e) {
        return fallo(QStringLiteral("Error al eliminar equipo: ") + userErrorText(e));
    }
    // The rows are gone for good; the files follow, but only those inside our photo folder.
    FotoEquipoHelper::eliminarFotosEquipo(rutas);

    for (qsizetype i = m_equipos.size() - 1; i >= 0; --i) {
        if (m_equipos.at(i).id == id) {
            m_equipos.removeAt(i);
            m_indice.reset();
        }
    }
    Q_EMIT equiposCambiados();
    Q_EMIT changed();
    return Result<void>::success();
}

// --- Photos ---

bool EquipoProvider::_puedeAgregarFotos()
{
    // Photos are added while a device is created as well as while it is edited.
    const AuthService &auth = AuthService::instance();
    return auth.puede(kModuloPermisos, AccionPermiso::Crear) || auth.puede(kModuloPermisos, AccionPermiso::Editar);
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

Result<FotoEquipo> EquipoProvider::agregarFoto(const QString &rutaImagen, qint64 equipoId)
{
    QString ruta;
    try {
        exigirPermisoFotos(_puedeAgregarFotos());
        exigirEquipo(equipoId);
        ruta = FotoEquipoHelper::guardarFoto(rutaImagen, equipoId);
    } catch (const std::exception &e) {
        const QString texto = QStringLiteral("Error al agregar foto: ") + userErrorText(e);
        Log::line(texto);
        return Result<FotoEquipo>::error(texto);
    }
    return _registrarFoto(equipoId, ruta);
}

Result<FotoEquipo> EquipoProvider::_registrarFoto(qint64 equipoId, const QString &rutaGuardada)
{
    try {
        exigirPermisoFotos(_puedeAgregarFotos());
        // The device may have been deleted while its pictures were being prepared.
        exigirEquipo(equipoId);
        FotoEquipo foto{.equipoId = equipoId, .rutaFoto = rutaGuardada, .fechaCaptura = QDateTime::currentDateTime()};
        foto.id = SQLiteService::insertFotoEquipo(foto.toMap());
        Q_EMIT changed();
        return Result<FotoEquipo>::success(foto);
    } catch (const std::exception &e) {
        FotoEquipoHelper::eliminarFoto(rutaGuardada);
        const QString texto = QStringLiteral("Error al agregar foto: ") + userErrorText(e);
        Log::line(texto);
        return Result<FotoEquipo>::error(texto);
    }
}

void EquipoProvider::agregarFotosEnSegundoPlano(qint64 equipoId, const QStringList &rutasImagenes, QObject *contexto,
                                                std::function<void(const QList<Result<FotoEquipo>> &)> alTerminar)
{
    struct Tarea {
        qint64 equipoId;
        QStringList rutas;
        bool conContexto;
        QPointer<QObject> contexto;
        std::function<void(const QList<Result<FotoEquipo>> &)> alTerminar;
        QList<Result<FotoEquipo>> resultados;
    };
    auto tarea = std::make_shared<Tarea>(
        Tarea{equipoId, rutasImagenes, contexto != nullptr, contexto, std::move(alTerminar), {}});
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
        const bool permitido = _puedeAgregarFotos();
        auto *vigilante = new QFutureWatcher<FotoGuardada>(this);
        connect(vigilante, &QFutureWatcher<FotoGuardada>::finished, this, [this, tarea, paso, vigilante] {
            const FotoGuardada guardada = vigilante->result();
            vigilante->deleteLater();
            if (guardada.error.isEmpty()) {
                tarea->resultados.append(_registrarFoto(tarea->equipoId, guardada.ruta));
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

Result<void> EquipoProvider::eliminarFoto(qint64 fotoId)
{
    try {
        AuthService::instance().exigirPermiso(kModuloPermisos, AccionPermiso::Eliminar);
        const std::optional<QVariantMap> fila = SQLiteService::getFotoEquipoById(fotoId);
        if (!fila)
            return Result<void>::error(QStringLiteral("Foto no encontrada"));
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
        return Result<void>::success();
    } catch (const std::exception &e) {
        const QString texto = QStringLiteral("Error al eliminar foto: ") + userErrorText(e);
        Log::line(texto);
        return Result<void>::error(texto);
    }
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
