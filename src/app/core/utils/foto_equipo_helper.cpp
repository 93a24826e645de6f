#include "core/utils/foto_equipo_helper.h"

#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/file_write_error.h"
#include "core/utils/log.h"
#include "core/utils/square_image.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtMath>

namespace {

// A reader that decides the format by the file's content, whatever its extension says, and turns
// the picture as its metadata asks.
void prepararLector(QImageReader &lector)
{
    lector.setDecideFormatFromContent(true);
    lector.setAutoTransform(true);
}

// Whether the reader's picture comes out turned by a quarter (its stored width becomes its height).
bool giraCuartoDeVuelta(QImageReader &lector)
{
    return lector.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

QString FotoEquipoHelper::filtroImagenes()
{
    QStringList patrones;
    for (const QByteArray &formato : QImageReader::supportedImageFormats())
        patrones.append(QStringLiteral("*.") + QString::fromLatin1(formato));
    return QStringLiteral("Imágenes (") + patrones.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString FotoEquipoHelper::carpetaFotos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty())
        return {};
    return QDir(documentos).filePath(kNombreCarpeta);
}

bool FotoEquipoHelper::estaEnCarpetaFotos(const QString &ruta)
{
    return estaDentroDeCarpeta(ruta, carpetaFotos());
}

bool FotoEquipoHelper::estaDentroDeCarpeta(const QString &ruta, const QString &carpetaBase)
{
    if (ruta.isEmpty() || carpetaBase.isEmpty())
        return false;
    const QFileInfo archivo(ruta);
    // Our folder only ever holds plain files we wrote; a link is never ours to delete.
    if (archivo.isSymLink() || !archivo.isFile())
        return false;
    const QString carpeta = QFileInfo(carpetaBase).canonicalFilePath();
    const QString real = archivo.canonicalFilePath();
    if (carpeta.isEmpty() || real.isEmpty())
        return false;
    return real.startsWith(carpeta + QLatin1Char('/'), kMayusculasEnRutas);
}

QSize FotoEquipoHelper::tamanoAjustado(const QSize &original)
{
    const qint64 w = original.width();
    const qint64 h = original.height();
    if (w <= 0 || h <= 0 || (w <= kAnchoMaximo && h <= kAltoMaximo))
        return original;
    // The side that overshoots more sets the scale; the other side is rounded to the nearest pixel.
    if (w * kAltoMaximo >= h * kAnchoMaximo) {
        const qint64 alto = (2 * kAnchoMaximo * h + w) / (2 * w);
        return QSize(kAnchoMaximo, int(qMax<qint64>(1, alto)));
    }
    const qint64 ancho = (2 * kAltoMaximo * w + h) / (2 * h);
    return QSize(int(qMax<qint64>(1, ancho)), kAltoMaximo);
}

QByteArray FotoEquipoHelper::_comprimirImagen(const QString &rutaImagen)
{
    if (!QFileInfo(rutaImagen).isFile())
        throw AppError(QStringLiteral("No se encontró la imagen: ") + QDir::toNativeSeparators(rutaImagen));

    QImageReader lector(rutaImagen);
    prepararLector(lector);
    // Large pictures are decoded straight at their stored size where the format allows it (JPEG),
    // which is much faster and lighter than decoding every pixel first.
    const QSize bruto = lector.size();
    if (bruto.isValid() && !bruto.isEmpty()) {
        const bool gira = giraCuartoDeVuelta(lector);
        const QSize orientado = gira ? bruto.transposed() : bruto;
        const QSize destino = tamanoAjustado(orientado);
        if (destino != orientado)
            lector.setScaledSize(gira ? destino.transposed() : destino);
    }
    QImage imagen = lector.read();
    if (imagen.isNull())
        throw AppError(QStringLiteral("No se pudo decodificar la imagen"));

    const QSize destino = tamanoAjustado(imagen.size());
    if (imagen.size() != destino)
        imagen = imagen.scaled(destino, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // JPEG has no transparency: transparent parts become white instead of black.
    if (imagen.hasAlphaChannel()) {
        QImage fondo(imagen.size(), QImage::Format_RGB32);
        fondo.fill(Qt::white);
        QPainter pintor(&fondo);
        pintor.drawImage(0, 0, imagen);
        pintor.end();
        imagen = fondo;
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setQuality(kCalidadJpeg);
    if (!escritor.write(imagen))
        throw AppError(QStringLiteral("No se pudo codificar la imagen: ") + escritor.errorString());
    return bytes;
}

QString FotoEquipoHelper::_getFotosDirectory()
{
    const QString carpeta = carpetaFotos();
    if (carpeta.isEmpty())
        throw AppError(QStringLiteral("No se encontró la carpeta de documentos"));
    if (!PrivateFiles::makeFolder(carpeta))
        throw AppError(QStringLiteral("No se pudo crear la carpeta de fotos: ") + QDir::toNativeSeparators(carpeta));
    return carpeta;
}

QString FotoEquipoHelper::guardarFoto(const QString &rutaImagen, qint64 equipoId)
{
    return escribirFoto(_comprimirImagen(rutaImagen), equipoId);
}

QString FotoEquipoHelper::escribirFoto(const QByteArray &jpeg, qint64 equipoId)
{
    const QString ruta = reservarArchivo(_getFotosDirectory(), [equipoId](qint64 ms) {
        return QStringLiteral("equipo_%1_%2.jpg").arg(equipoId).arg(ms);
    });

    QSaveFile archivo(ruta);
    // On the disk, under its name, before the row that names it is written.
    const bool escrito = archivo.open(QIODevice::WriteOnly) && archivo.setPermissions(PrivateFiles::kFile) &&
                         archivo.write(jpeg) == jpeg.size() && DurableFile::commit(archivo);
    if (!escrito) {
        const QString motivo = FileWriteError::motivo(archivo, jpeg.size());
        archivo.cancelWriting();
        QFile::remove(ruta);
        throw AppError(QStringLiteral("No se pudo guardar la foto: ") + motivo);
    }
    return ruta;
}

QString FotoEquipoHelper::escribirFotoPendiente(const QByteArray &jpeg, qint64 equipoId)
{
    const QDir dir(_getFotosDirectory());
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    QString ruta;
    // The pending file is written in place (it means nothing until the row that names it is
    // committed, and a start removes it otherwise), so no other temporary file is ever left.
    QFile archivo;
    for (int intento = 0; ruta.isEmpty(); ++intento) {
        const QString definitiva = dir.filePath(QStringLiteral("equipo_%1_%2.jpg").arg(equipoId).arg(ahora + intento));
        archivo.setFileName(rutaPendiente(definitiva));
        if (!QFileInfo::exists(definitiva) &&
            archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFiles::kFile))
            ruta = definitiva;
        else if (intento >= 1000)
            throw AppError(QStringLiteral("No se pudo guardar la foto: ") + FileWriteError::motivo(archivo));
    }

    const QString pendiente = rutaPendiente(ruta);
    try {
        if (archivo.write(jpeg) != jpeg.size() || !archivo.flush())
            throw AppError(QStringLiteral("No se pudo guardar la foto: ") +
                           FileWriteError::motivo(archivo, jpeg.size()));
        archivo.close();
        // Its bytes and its name on the disk before the commit that names it.
        DurableFile::sync(pendiente);
        DurableFile::syncFolderOf(pendiente);
    } catch (const AppError &e) {
        archivo.close();
        QFile::remove(pendiente);
        if (e.message().startsWith(QLatin1String("No se pudo guardar la foto: ")))
            throw;
        throw AppError(QStringLiteral("No se pudo guardar la foto: ") + e.message());
    }
    return ruta;
}

bool FotoEquipoHelper::hacerDefinitiva(const QString &rutaFinal)
{
    QFile pendiente(rutaPendiente(rutaFinal));
    if (pendiente.rename(rutaFinal)) {
        // Not needed for the row (a start completes a pending photo its row names), but the name
        // the row holds should not wait for that.
        try {
            DurableFile::syncFolderOf(rutaFinal);
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("⚠️ ") + errorText(e));
        }
        return true;
    }
    Log::line(QStringLiteral("⚠️ No se pudo completar la foto ") + QDir::toNativeSeparators(rutaFinal) +
              QStringLiteral(": ") + pendiente.errorString());
    return false;
}

QString FotoEquipoHelper::reservarArchivo(const QString &carpeta, const std::function<QString(qint64)> &nombre)
{
    // Two photos stored within the same millisecond must not share a file: the name is claimed
    // (created empty, failing when it exists) before it is written, moving on to the next free one.
    const QDir dir(carpeta);
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch();
    for (int intento = 0;; ++intento) {
        const QString ruta = dir.filePath(nombre(ahora + intento));
        QFile reserva(ruta);
        if (reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFiles::kFile))
            return ruta;
        if (!QFileInfo::exists(ruta) || intento >= 1000)
            throw AppError(QStringLiteral("No se pudo guardar la foto: ") + reserva.errorString());
    }
}

FotoEquipoHelper::Borrado FotoEquipoHelper::eliminarDentroDeCarpeta(const QString &ruta, const QString &carpeta,
                                                                     QString *motivo)
{
    if (ruta.isEmpty() || !QFileInfo::exists(ruta))
        return Borrado::SinArchivo;
    if (!estaDentroDeCarpeta(ruta, carpeta))
        return Borrado::FueraDeCarpeta;
    QFile archivo(ruta);
    if (!archivo.remove()) {
        if (motivo)
            *motivo = archivo.errorString();
        return Borrado::Fallido;
    }
    return Borrado::Hecho;
}

bool FotoEquipoHelper::eliminarFoto(const QString &ruta)
{
    QString motivo;
    switch (eliminarDentroDeCarpeta(ruta, carpetaFotos(), &motivo)) {
    case Borrado::FueraDeCarpeta:
        Log::line(QStringLiteral("⚠️ Foto fuera de la carpeta de fotos, no se elimina: ") +
                  QDir::toNativeSeparators(ruta));
        return false;
    case Borrado::Fallido:
        Log::line(QStringLiteral("Error al eliminar foto: ") + motivo);
        return false;
    case Borrado::SinArchivo:
        return false;
    case Borrado::Hecho:
        break;
    }
    return true;
}

int FotoEquipoHelper::eliminarFotosEquipo(const QStringList &rutas)
{
    int eliminadas = 0;
    for (const QString &ruta : rutas) {
        if (eliminarFoto(ruta))
            ++eliminadas;
    }
    return eliminadas;
}

QImage FotoEquipoHelper::cargarMiniatura(const QString &ruta, int lado)
{
    return squareImage(ruta, lado);
}
