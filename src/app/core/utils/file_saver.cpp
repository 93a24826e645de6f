#include "core/utils/file_saver.h"

#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/file_write_error.h"
#include "core/utils/tabular_data.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void fallar(const QString &motivo)
{
    throw AppError(QStringLiteral("No se pudo guardar el archivo: ") + motivo);
}

// The system's own words, when it gave any, after ours.
QString conDetalle(const QString &motivo, const QString &detalle)
{
    return detalle.isEmpty() ? motivo : motivo + QStringLiteral(" (") + detalle + QLatin1Char(')');
}

} // namespace

void FileSaver::save(const QString &path, const QByteArray &bytes)
{
    const QFileInfo destino(path);
    const QString carpeta = destino.absolutePath();
    const QString nombreCarpeta = TabularData::quotedName(carpeta);
    if (destino.fileName().isEmpty())
        fallar(QStringLiteral("falta el nombre del archivo"));
    if (!PrivateFiles::makeFolder(carpeta)) {
        // The first folder that is there refused the new one.
        QString hay = carpeta;
        while (!QFileInfo::exists(hay) && QFileInfo(hay).absolutePath() != hay)
            hay = QFileInfo(hay).absolutePath();
        if (const std::optional<QString> almacenamiento =
                FileWriteError::deAlmacenamiento(QDir(hay).filePath(QStringLiteral("x"))))
            throw AppError(*almacenamiento);
        fallar(QStringLiteral("no se pudo crear la carpeta %1").arg(nombreCarpeta));
    }
    if (destino.isDir())
        fallar(QStringLiteral("ya hay una carpeta llamada %1").arg(TabularData::quotedName(path)));

    // A full disk or a folder that cannot be written reads as its one sentence, without the
    // system's text (often "Unknown error") or the temporary file's name.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(PrivateFiles::kFile)) {
        if (const std::optional<QString> almacenamiento = FileWriteError::deAlmacenamiento(out))
            throw AppError(*almacenamiento);
        fallar(
            conDetalle(QStringLiteral("no se puede escribir en la carpeta %1").arg(nombreCarpeta), out.errorString()));
    }
    if (out.write(bytes) != bytes.size()) {
        // Told before the partial file is dropped, which frees its space.
        const std::optional<QString> almacenamiento = FileWriteError::deAlmacenamiento(out, bytes.size());
        const QString detalle = out.errorString();
        out.cancelWriting();
        if (almacenamiento)
            throw AppError(*almacenamiento);
        fallar(conDetalle(QStringLiteral("la escritura se interrumpió"), detalle));
    }
    // On the disk, under its name, before the user is told where it is.
    if (!DurableFile::commit(out)) {
        if (const std::optional<QString> almacenamiento = FileWriteError::deAlmacenamiento(out, bytes.size()))
            throw AppError(*almacenamiento);
        fallar(conDetalle(QStringLiteral("no se pudo reemplazar %1").arg(TabularData::quotedName(path)),
                          out.errorString()));
    }
}
