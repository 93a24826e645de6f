#pragma once

#include "core/database/instance_lock.h"

#include <QString>

#include <functional>

// The program's start before its window, in one place: what main runs, and what a test runs to
// see what the next start makes of the files a kill or a power cut left. It sits with the
// composition because it clears what the modules' interrupted work left (backups, photos).
//
//   1. every file and folder the process creates is the owner's alone (PrivateFiles);
//   2. the database's single-instance lock (InstanceLock), registered as the program's; a lock
//      file that cannot be used ends the start, and an account that cannot write the database's
//      folder locks the database itself and opens it read-only;
//   3. the database opened (SQLiteService::initDB, which first deals with an interrupted
//      restore and says so in avisoInicio());
//   4. the database folder, the database, its safety copy, the backup folders and the photo
//      folders with their photos of an older install made owner-only;
//   5. what interrupted operations left removed: backup copies in the temporary folder with
//      their locks, reference copies of a check, pending photos and their parts.
class Arranque {
public:
    enum class Resultado {
        Listo,     // the database is open; the program goes on
        YaAbierto, // another running program has this database (InstanceLock::kYaAbierto)
        // The lock file cannot be used: the program ends rather than write unlocked
        // (mensajeBloqueo() says why, naming the file).
        BloqueoInutilizable,
    };

    Arranque();
    Arranque(const Arranque &) = delete;
    Arranque &operator=(const Arranque &) = delete;

    // Steps 1 to 5 at once. Raises what opening the database raised (logged; userErrorText gives
    // the user's sentence) when the database cannot be opened.
    Resultado abrir();
    // The same in two halves, so that a start that must create the database can draw its first
    // frame in between: steps 1 and 2 (Listo, YaAbierto or BloqueoInutilizable), then steps 3
    // to 5 (Listo, or it raises as abrir() does). Nothing else may use the database between the two.
    Resultado bloquear();
    Resultado abrirBase();
    // No database file yet: opening it will create the whole schema.
    static bool baseNueva();
    // Checks the open database's pages in the background (SQLiteService's connection must stay
    // open until the answer): a copy read in short steps, so that saves go on, checked on a
    // worker. `alDanio` runs on the UI thread with the notice for the user when the check finds
    // damage; nothing runs when the database is sound or could not be checked (logged, and kept
    // for the system section: DatabaseIntegrity::sinVerificar).
    static void verificarIntegridad(std::function<void(const QString &aviso)> alDanio);
    // How long after the window is up the program checks: the start itself is not slowed.
    static constexpr int kDemoraVerificacionMs = 20000;

    // The lock is held while this object lives (the process's whole life in main).
    InstanceLock &bloqueo() { return m_bloqueo; }
    // After BloqueoInutilizable: the user's sentence.
    QString mensajeBloqueo() const { return m_bloqueo.mensaje(); }

private:
    InstanceLock m_bloqueo;
};
