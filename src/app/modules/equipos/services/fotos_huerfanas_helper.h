#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// Program start's clean-up of the photo folders: what a kill left there. An intake killed before
// its commit leaves pending photos (FotoEquipoHelper::kSufijoPendiente), one killed after it a
// pending photo its row already names; a photo stored by an editor that was killed before its
// row was written is a file no row names.
//
// Only the program's own photo folders are looked at, and in them only the files named the way
// the program names them (plain files, no links). Several databases (other working folders) may
// share a folder: each database that starts registers itself in the folder's ".quorvex_bases",
// and a file is unused only when no row of any of them (nor of their restore safety copies)
// names it. When one of them cannot be read, nothing of that folder is removed. A photo file no
// row names is removed only when it was written after the register began (older ones may belong
// to a database that has not started since) and is some minutes old (another running program may
// not have written its row yet).
class FotosHuerfanasHelper {
public:
    FotosHuerfanasHelper() = delete;

    struct Carpeta {
        QString ruta;
        QStringList patrones; // the names of the photo files the program writes there
    };
    struct Resultado {
        int completadas = 0; // pending photos made final (their row named them)
        int eliminadas = 0;  // pending photos and unused photos removed
    };

    static inline const QString kRegistro = QStringLiteral(".quorvex_bases");
    static constexpr int kEdadMinimaSegundos = 10 * 60;

    // The equipment and product photo folders.
    static QList<Carpeta> carpetasDelPrograma();
    // Cleans the folders for the database open at `db` (its file path is what is registered).
    static Resultado limpiar(Database &db, const QList<Carpeta> &carpetas = carpetasDelPrograma());
};
