/*
 * Stores a product picture by copying the picked file unchanged into the photo folder, and deletes
 * one that has been replaced. copiarFoto does the work in a fixed order: check the source, create
 * the folder, reserve a name, copy through a temporary file, commit. Until the commit the reserved
 * name holds an empty file, so a failure after the reservation must remove it.
 * guardarFotoPermanente turns the exceptions into a log line, and eliminarFotoVieja leaves the
 * location check to FotoEquipoHelper.
 */
#include "core/utils/foto_producto_helper.h"

#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/file_write_error.h"
#include "core/utils/foto_equipo_helper.h"
#include "core/utils/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

QString FotoProductoHelper::carpetaFotos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without this check the path would be relative, and so fall below the program's working
    // folder.
    if (documentos.isEmpty())
        return {};
    return QDir(documentos).filePath(QStringLiteral("quorvex/productos_fotos"));
}

bool FotoProductoHelper::estaEnCarpetaFotos(const QString &ruta)
{
    return FotoEquipoHelper::estaDentroDeCarpeta(ruta, carpetaFotos());
}

// The extension comes from the picked name, not from the content, and only its last part counts:
// "Foto.PNG" at 1234 gives "prod_1234.png", "a.b.JPG" gives "prod_1234.jpg".
QString FotoProductoHelper::nombreArchivo(const QString &origen, qint64 milisegundos)
{
    const QString extension = QFileInfo(origen).suffix().toLower();
    return QStringLiteral("prod_") + QString::number(milisegundos) +
           (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

QString FotoProductoHelper::copiarFoto(const QString &origen)
{
    const QFileInfo info(origen);
    if (!info.isFile())
        throw AppError(QStringLiteral("No se encontró la imagen: ") + QDir::toNativeSeparators(origen));
    // A file of exactly the limit, 26214400 bytes, still passes.
    if (info.size() > kTamanoMaximo)
        throw AppError(QStringLiteral("La imagen supera los %1 MB").arg(kTamanoMaximo / (1024 * 1024)));
    QFile fuente(origen);
    if (!fuente.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No se pudo leer la imagen: ") + fuente.errorString());
    {
        // Only the header is read: a file that is no picture is not stored as one.
        QImageReader lector(&fuente);
        // The content decides, so a picture with a wrong or missing extension is still accepted.
        lector.setDecideFormatFromContent(true);
        if (!lector.canRead())
            throw AppError(QStringLiteral("El archivo no es una imagen"));
    }
    // The check may have moved the read position; without going back, the copy could lack its
    // beginning.
    fuente.seek(0);

    const QString carpeta = carpetaFotos();
    if (carpeta.isEmpty())
        throw AppError(QStringLiteral("No se encontró la carpeta de documentos"));
    if (!PrivateFiles::makeFolder(carpeta))
        throw AppError(QStringLiteral("No se pudo crear la carpeta de fotos: ") + QDir::toNativeSeparators(carpeta));

    // The reserved file keeps the name taken during the copy. From here on, each way out that
    // fails has to remove it.
    const QString destino =
        FotoEquipoHelper::reservarArchivo(carpeta, [&origen](qint64 ms) { return nombreArchivo(origen, ms); });

    // QSaveFile writes to a temporary file and replaces the reserved one only on commit, so a
    // half-copied picture never stands under the final name.
    QSaveFile copia(destino);
    QString motivo;
    // The permissions are set before the first byte is written, so the content is not exposed
    // under wider ones meanwhile.
    if (copia.open(QIODevice::WriteOnly) && copia.setPermissions(PrivateFiles::kFile)) {
        qint64 copiados = 0;
        char bloque[64 * 1024];
        for (;;) {
            const qint64 leidos = fuente.read(bloque, sizeof bloque);
            if (leidos < 0) {
                motivo = fuente.errorString();
                break;
            }
            if (leidos == 0)
                break;
            copiados += leidos;
            // The file may grow while it is copied; the limit holds for what is stored.
            if (copiados > kTamanoMaximo) {
                motivo = QStringLiteral("la imagen supera los %1 MB").arg(kTamanoMaximo / (1024 * 1024));
                break;
            }
            // A short write counts as a failure, or the stored picture would be cut off.
            if (copia.write(bloque, leidos) != leidos) {
                motivo = FileWriteError::motivo(copia, info.size());
                break;
            }
        }
        // On the disk, under its name, before the row that names it is written.
        if (motivo.isEmpty() && !DurableFile::commit(copia))
            motivo = FileWriteError::motivo(copia, info.size());
    } else {
        motivo = FileWriteError::motivo(copia, info.size());
    }
    // `motivo` is also the failure flag: empty means the copy was committed, so each failing
    // branch above must leave a text in it.
    if (!motivo.isEmpty()) {
        copia.cancelWriting();
        // cancelWriting drops only the temporary file; the empty reserved one has to go
        // separately.
        QFile::remove(destino);
        throw AppError(QStringLiteral("No se pudo guardar la foto: ") + motivo);
    }
    return destino;
}

std::optional<QString> FotoProductoHelper::guardarFotoPermanente(const QString &origen)
{
    try {
        return copiarFoto(origen);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al guardar foto permanente: ") + errorText(e));
        return std::nullopt;
    }
}

bool FotoProductoHelper::eliminarFotoVieja(const QString &ruta)
{
    using Borrado = FotoEquipoHelper::Borrado;
    QString motivo;
    // Only Hecho leaves the switch; the other cases return false, because the lines after it
    // report a deletion.
    switch (FotoEquipoHelper::eliminarDentroDeCarpeta(ruta, carpetaFotos(), &motivo)) {
    case Borrado::FueraDeCarpeta:
        Log::line(QStringLiteral("⚠️ Foto fuera de la carpeta de fotos, no se elimina: ") +
                  QDir::toNativeSeparators(ruta));
        return false;
    case Borrado::Fallido:
        Log::line(QStringLiteral("⚠️ Error al eliminar foto vieja: ") + motivo);
        return false;
    case Borrado::SinArchivo:
        return false;
    case Borrado::Hecho:
        break;
    }
    Log::line(QStringLiteral("🗑️ Foto anterior eliminada: ") + ruta);
    return true;
}
