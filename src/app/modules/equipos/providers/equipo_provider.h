#pragma once

#include "core/utils/result.h"
#include "modules/auth/services/auth_service.h"
#include "modules/equipos/models/equipos_lista.h"
#include "core/records/equipo.h"
#include "core/records/foto_equipo.h"
#include "core/records/orden.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// State holder of the equipment module: every device of every customer as last loaded (newest
// first), their creation, editing and deletion, the brands in use, and the devices' photos.
// Each write raises what stopped it, as the services do: a missing right or a refused deletion
// as a refusal (InputRefusal), anything else as it came; the page shows it (MessageBar::failure).
// The list's load and the pictures stored in the background answer their failures as Result
// failures with the message for the user.
//
// Database work runs on the calling (UI) thread. Storing photos decodes and re-encodes pictures,
// which can take a while: agregarFotosEnSegundoPlano does that file work on worker threads and
// writes each photo's row back on the UI thread; agregarFoto is the same work in one blocking call.
//
// Creating, editing and deleting need the rights of the customer module. Adding a photo edits the
// device, except for the photos handed over first after its creation by the user who created it
// (the editor stores a new device, then its photos): those belong to the creation.
class EquipoProvider : public QObject {
    Q_OBJECT
public:
    // The module whose rights govern equipment operations.
    static inline const QString kModuloPermisos = QStringLiteral("clientes");

    explicit EquipoProvider(QObject *parent = nullptr);

    // Every device as last loaded, newest created_at first; creations are appended at the end.
    // The rows themselves (shared, not copied, by whoever keeps them; a change makes new ones).
    std::shared_ptr<const EquiposLista> lista() const { return m_lista; }
    // The same as whole records, made on each call.
    QList<Equipo> equipos() const;
    // True while cargarEquipos runs.
    bool isLoading() const { return m_isLoading; }
    // "nombre apellido" of a device's customer as last loaded; empty when unknown.
    QString nombreCliente(qint64 clienteId) const;

    // Reads every device (with its customer's name); a failure keeps the previous list. When no
    // row of the database has changed since the last read (Database::changeStamp), the list kept
    // is what a read would give and nothing is read.
    Result<void> cargarEquipos();
    // The devices of equipos() whose type, brand, model, serial number or customer name contains
    // the text, case and accents aside for every letter (the text is not trimmed). Empty text
    // answers equipos().
    QList<Equipo> buscarEquipos(const QString &texto) const;
    // Positions in equipos() of what buscarEquipos answers, in the same order.
    QList<qsizetype> indicesBusqueda(const QString &texto) const;

    // Stores a new device (its id is ignored) and answers it with its new id.
    Equipo crearEquipo(const Equipo &equipo);
    // Writes every column of the device with updated_at now; raises for a record without id, or
    // "Equipo no encontrado" when no row has it.
    void actualizarEquipo(const Equipo &equipo);
    // Refused while orders use the device (and stopped when they cannot be counted). Deletes the
    // rows of the device, its photos and physical conditions in one transaction, then the photo
    // files those rows named that lie inside the photo folder.
    void eliminarEquipo(qint64 id);

    // Stores the picture as a photo of the device (file, then row) and answers the row's record.
    FotoEquipo agregarFoto(const QString &rutaImagen, qint64 equipoId);
    // The same for several pictures, in order and one after another: the file work runs on a
    // worker thread, each row is written on the UI thread as its file is done. Emits
    // progresoFotos after each picture. `alTerminar` receives one answer per picture, in order; it
    // is not called when `contexto` was given and no longer exists (the photos are stored anyway).
    void agregarFotosEnSegundoPlano(qint64 equipoId, const QStringList &rutasImagenes, QObject *contexto,
                                    std::function<void(const QList<Result<FotoEquipo>> &)> alTerminar);
    // Number of pictures handed to agregarFotosEnSegundoPlano that are not stored yet.
    int fotosPendientes() const { return m_fotosPendientes; }
    // Deletes the photo's row, then its file when it lies inside the photo folder and no other row
    // names it. A missing file is no failure; a missing row raises "Foto no encontrada".
    void eliminarFoto(qint64 fotoId);

    // The reads of the device pages and the intake's device choice; the data layer's failures
    // pass through, each page words its own.
    static std::optional<Equipo> equipo(qint64 id);
    // The customer's devices, newest first.
    static QList<Equipo> equiposDeCliente(qint64 clienteId);
    // Whether the customer (none: no customer) has a device with exactly this serial number.
    static bool clienteTieneSerie(const QString &serie, const std::optional<qint64> &clienteId);
    // The device's photos and orders, newest first.
    static QList<FotoEquipo> fotosDe(qint64 equipoId);
    static QList<Orden> ordenesDe(qint64 equipoId);

    // The non-empty brands in use, distinct and ordered as the database compares text; read once
    // and kept until the next creation or edit. Never a failure (an empty list instead).
    QStringList obtenerMarcasUsadas();

Q_SIGNALS:
    void changed();
    // The content of equipos() (or the customers' names) changed; list models rebuild on it.
    void equiposCambiados();
    // Pictures of one agregarFotosEnSegundoPlano call: `hechas` of `total` handled so far.
    void progresoFotos(qint64 equipoId, int hechas, int total);

private:
    std::shared_ptr<EquiposLista> _copiaParaCambiar() const;
    // The row of a stored record, with its customer's name as the database has it now.
    static EquiposLista::Fila _filaCon(EquiposLista &lista, const Equipo &equipo);
    // The file is already stored: checks the right, writes the row, notifies. On a failure the
    // new file is deleted again, so no file is left without its row.
    FotoEquipo _registrarFoto(qint64 equipoId, const QString &rutaGuardada, bool delAlta);
    static bool _puedeAgregarFotos(bool delAlta);
    // Whether the signed-in user created the device here and has not handed over its photos yet;
    // asking uses that up.
    bool _tomarAlta(qint64 equipoId);

    std::shared_ptr<const EquiposLista> m_lista;
    // Where the database stood when m_lista was read; none before the first load (the data
    // layer's stamp, kept in the source).
    struct Sello;
    std::shared_ptr<Sello> m_sello;
    bool m_isLoading = false;
    QStringList m_marcasCache;
    int m_fotosPendientes = 0;
    // Devices created here whose photos have not been handed over yet, and who created them.
    QHash<qint64, qint64> m_altasSinFotos;
};
