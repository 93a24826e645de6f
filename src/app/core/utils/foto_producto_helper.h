#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The stored product photos: "quorvex/productos_fotos" below the documents folder, one file per
// product, a byte-for-byte copy of the picture the user picked (never re-encoded), named "prod_",
// the time in milliseconds and the picked file's extension in lower case. Static routines only;
// none touches the database.
//
// Deletions go through one check: only a plain file whose real path lies inside the photo folder
// is ever deleted, so a row naming a link, a path with "..", or any file elsewhere on the disk
// can never make the program delete it.
class FotoProductoHelper {
public:
    FotoProductoHelper() = delete;

    // Larger pictures are refused before anything is copied.
    static constexpr qint64 kTamanoMaximo = 25 * 1024 * 1024;

    // The photo folder, whether it exists or not (empty when the platform reports no documents
    // folder).
    static QString carpetaFotos();
    // Whether `ruta` names an existing plain file inside the photo folder (canonical paths).
    static bool estaEnCarpetaFotos(const QString &ruta);
    // The stored file's name for a picked file: "prod_" + `milisegundos` + ".ext" in lower case
    // (no extension when the picked file has none).
    static QString nombreArchivo(const QString &origen, qint64 milisegundos);

    // Copies the picked picture into the folder (created with its parents when missing) under a
    // name no other file holds. Raises an AppError with a Spanish message, leaving no file
    // behind, when the file is missing, is not a picture, is larger than the limit, or cannot be
    // copied.
    static QString copiarFoto(const QString &origen);
    // copiarFoto for the editor's save: on failure logs "❌ Error al guardar foto permanente: "
    // with the error and answers none.
    static std::optional<QString> guardarFotoPermanente(const QString &origen);
    // Deletes a stored photo when it lies inside the folder and logs "🗑️ Foto anterior
    // eliminada: " with its path. Never raises: an empty path or a missing file does nothing, a
    // file elsewhere is left alone (logged), a failing delete logs "⚠️ Error al eliminar foto
    // vieja: ". True when a file was deleted.
    static bool eliminarFotoVieja(const QString &ruta);
};
