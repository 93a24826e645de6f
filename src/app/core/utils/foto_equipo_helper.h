#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

// The stored equipment photo files: "equipos_fotos" below the documents folder, one JPEG per
// photo row. Static routines only. None touches the database, so each may run on a worker thread.
class FotoEquipoHelper {
public:
    FotoEquipoHelper() = delete;

    static constexpr int kAnchoMaximo = 1920;
    static constexpr int kAltoMaximo = 1080;
    static constexpr int kCalidadJpeg = 85;
    static inline const QString kNombreCarpeta = QStringLiteral("equipos_fotos");
    // Windows and macOS file systems ignore letter case; a path differing only in case is the same file.
    static constexpr Qt::CaseSensitivity kMayusculasEnRutas =
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        Qt::CaseInsensitive;
#else
        Qt::CaseSensitive;
#endif

    // The file dialog filter of every picture format this build can read: "Imágenes (*.png *.jpg ...)".
    static QString filtroImagenes();

    // The photo folder ("equipos_fotos" below the documents folder), whether it exists or not.
    static QString carpetaFotos();
    // Whether `ruta` names an existing file inside the photo folder. Canonical paths are compared,
    // so neither "..", nor a link, nor a look-alike folder name leads outside. The one check every
    // deletion of photo files goes through: a file outside the folder is never deleted.
    static bool estaEnCarpetaFotos(const QString &ruta);
    // True only for an existing plain file (not a link) whose real path lies inside `carpeta`.
    static bool estaDentroDeCarpeta(const QString &ruta, const QString &carpeta);
    // Claims a file name in `carpeta` that no other file holds: `nombre` turns a time in
    // milliseconds into a name; from now on, one millisecond later each time the name is taken.
    // The file is created empty; raises an AppError when none can be made.
    static QString reservarArchivo(const QString &carpeta, const std::function<QString(qint64)> &nombre);
    // What deleting a photo file came to.
    enum class Borrado { SinArchivo, FueraDeCarpeta, Fallido, Hecho };
    // Deletes `ruta` only when it is a plain file inside `carpeta` (estaDentroDeCarpeta); a failed
    // delete leaves its reason in `motivo`. Logs nothing: each photo kind has its own lines.
    static Borrado eliminarDentroDeCarpeta(const QString &ruta, const QString &carpeta, QString *motivo = nullptr);

    // Decodes the picked picture, fits it inside 1920 × 1080 and writes it as a JPEG of quality 85
    // named "equipo_<id>_<milliseconds>.jpg" into the photo folder. Answers the file's full path;
    // raises an AppError ("No se pudo decodificar la imagen", ...) and leaves no file on failure.
    static QString guardarFoto(const QString &rutaImagen, qint64 equipoId);
    // The second half of guardarFoto, for pictures already compressed (_comprimirImagen) off the
    // thread that knows the device's id: writes the bytes under a new name and answers its path.
    static QString escribirFoto(const QByteArray &jpeg, qint64 equipoId);
    // An intake's photos are written under a pending name (the final name + ".pendiente") inside
    // its transaction and become final only after the commit, so a kill before the commit leaves
    // only pending files, which the next start removes (FotosHuerfanasHelper).
    static inline const QString kSufijoPendiente = QStringLiteral(".pendiente");
    static QString rutaPendiente(const QString &rutaFinal) { return rutaFinal + kSufijoPendiente; }
    // Writes the bytes under the pending name of a final name that neither exists nor is pending;
    // answers the final path (the one the photo row names). Raises like escribirFoto.
    static QString escribirFotoPendiente(const QByteArray &jpeg, qint64 equipoId);
    // Renames the pending file of `rutaFinal` to it. Never raises: a failure is logged and left
    // for the next start to finish.
    static bool hacerDefinitiva(const QString &rutaFinal);
    // Deletes one photo file. False when there is no file, when it lies outside the photo folder
    // (left alone) or when deleting fails (logged as "Error al eliminar foto: ...").
    static bool eliminarFoto(const QString &ruta);
    // Deletes the files one after another; answers how many were deleted.
    static int eliminarFotosEquipo(const QStringList &rutas);

    // The photo folder, created with its parents when missing; raises when it cannot be made.
    static QString _getFotosDirectory();
    // The JPEG bytes to store for a picked picture: orientation applied, fitted, quality 85.
    static QByteArray _comprimirImagen(const QString &rutaImagen);

    // The size a picture of `original` is stored with: itself when it fits inside 1920 × 1080,
    // otherwise scaled down to fit, keeping its proportions.
    static QSize tamanoAjustado(const QSize &original);
    // A square `lado` × `lado` thumbnail of the picture, cropped to fill and with its orientation
    // applied; a null image when the file cannot be read.
    static QImage cargarMiniatura(const QString &ruta, int lado);
};
