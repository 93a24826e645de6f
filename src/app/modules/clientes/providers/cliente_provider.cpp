/*
 * Customer writes and reads pass through here to SQLiteService. A write checks the technician's
 * right, then changes the database, then emits changed; an exception at either of the first two
 * steps leaves the signal unsent. The reads are plain static pass-throughs with no permission
 * check.
 */
#include "modules/clientes/providers/cliente_provider.h"

#include "core/database/database_error_text.h"
#include "core/utils/foto_equipo_helper.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {

const QString kModulo = QStringLiteral("clientes");

} // namespace

// The photo folder is looked up once, here; a delete uses this stored value until setCarpetaFotos
// replaces it.
ClienteProvider::ClienteProvider(QObject *parent) : QObject(parent), m_carpetaFotos(FotoEquipoHelper::carpetaFotos()) {}

qint64 ClienteProvider::crearCliente(const QVariantMap &valores)
{
    AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Crear);
    QVariantMap fila = valores;
    const qint64 id = SQLiteService::insertCliente(fila);
    // Slots connected directly run before the caller receives the new id.
    emit changed();
    return id;
}

void ClienteProvider::actualizarCliente(qint64 id, const QVariantMap &valores)
{
    AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Editar);
    QVariantMap fila = valores;
    // Zero rows changed means the id matched no customer, so the throw comes before the signal.
    if (SQLiteService::updateCliente(id, fila) == 0)
        throw AppError(QStringLiteral("Cliente #%1 no encontrado").arg(id));
    emit changed();
}

void ClienteProvider::eliminarCliente(qint64 id)
{
    AuthService::instance().exigirPermiso(kModulo, AccionPermiso::Eliminar);
    // If this raises, no photo file is touched.
    const SQLiteService::ClienteEliminado eliminado = SQLiteService::deleteClienteConEquipos(id);

    // The rows are gone for good; now their files. Only our own photo folder is ours to clean:
    // photo rows of an intake may name the picked picture wherever it lay.
    int archivos = 0;
    for (const QString &ruta : std::as_const(eliminado.rutasFotos)) {
        if (!FotoEquipoHelper::estaDentroDeCarpeta(ruta, m_carpetaFotos))
            continue;
        // canonicalFilePath is empty for a file that no longer exists, so remove fails and the
        // photo is logged; the loop goes on. With three paths, one outside the folder and one
        // missing, archivos ends at 1.
        if (QFile::remove(QFileInfo(ruta).canonicalFilePath()))
            ++archivos;
        else
            Log::line(QStringLiteral("⚠️ No se pudo eliminar la foto: ") + ruta);
    }
    Log::line(QStringLiteral("✅ Cliente %1 eliminado con %2 equipos, %3 fotos (%4 archivos) y %5 estados físicos")
                  .arg(id)
                  .arg(eliminado.equipos)
                  .arg(eliminado.fotos)
                  .arg(archivos)
                  .arg(eliminado.estadosFisicos));
    // Sent even when some files stayed behind, since the rows are already deleted.
    emit changed();
}

std::optional<QVariantMap> ClienteProvider::cliente(qint64 id)
{
    return SQLiteService::getClienteById(id);
}

QList<QVariantMap> ClienteProvider::ordenesDeCliente(qint64 clienteId)
{
    return SQLiteService::getOrdenesDeCliente(clienteId);
}

QList<Cliente> ClienteProvider::buscar(const QString &texto, int limite)
{
    return SQLiteService::buscarClientes(texto, limite);
}
