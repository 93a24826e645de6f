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
    if (!PrivateFiles::makeFolder(carpeta))
        fallar(QStringLiteral("no se pudo crear la carpeta %1").arg(nombreCarpeta));
    if (destino.isDir())
        fallar(QStringLiteral("ya hay una carpeta llamada %1").arg(TabularData::quotedName(path)));

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(PrivateFiles::kFile)) {
        const QString motivo = QFileInfo(carpeta).isWritable()
                                   ? QStringLiteral("no se puede escribir en la carpeta %1").arg(nombreCarpeta)
                                   : QStringLiteral("la carpeta %1 no permite guardar archivos").arg(nombreCarpeta);
        fallar(conDetalle(motivo, out.errorString()));
    }
    if (out.write(bytes) != bytes.size()) {
        const QString motivo = out.error() == QFileDevice::ResourceError
                                   ? QStringLiteral("no queda espacio en el disco")
                                   : QStringLiteral("la escritura se interrumpió");
        const QString detalle = out.errorString();
        out.cancelWriting();
        fallar(conDetalle(motivo, detalle));
    }
    // On the disk, under its name, before the user is told where it is.
    if (!DurableFile::commit(out)) {
        const QString motivo = FileWriteError::motivo(out, bytes.size());
        fallar(motivo == FileWriteError::kDiscoLleno
                   ? QStringLiteral("no queda espacio en el disco")
                   : conDetalle(QStringLiteral("no se pudo reemplazar %1").arg(TabularData::quotedName(path)),
                                out.errorString()));
    }
}
