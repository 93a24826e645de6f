#pragma once

#include <QString>

#include <optional>

// Whether the pages of a database file are sound, by SQLite's own integrity check on a
// connection of its own (so it runs on any thread and never touches the shared connection). A
// failing disk can spoil a single page of an index while the file still opens and most of it
// reads well: a copy of such a file is no backup, and the sooner the workshop hears of it the
// more of its work a restore keeps.
class DatabaseIntegrity {
public:
    DatabaseIntegrity() = delete;

    // Nothing when the file is sound; else what SQLite found (its first lines, for the log). A
    // file that cannot be opened or read raises StorageError with its sentence; a check ended by
    // stopAll() raises AppError.
    static std::optional<QString> problems(const QString &path);

    // Ends every check under way and every later one (the program is quitting).
    static void stopAll();

    // Why the check after the start could not be done (the user's sentence), so that the system
    // section says so and not only the log; none before it ran and once one ran to its end.
    static std::optional<QString> sinVerificar();
    static void anotarSinVerificar(const std::optional<QString> &motivo);

    // What a backup of a damaged database answers: no backup was made, and what to do.
    static inline const QString kSinBackup =
        QStringLiteral("La base de datos tiene daños, así que no se hizo el backup: restaurá el último backup bueno "
                       "desde Configuración › Sistema › «Restaurar» y, si vuelve a pasar, revisá el disco.");
    // What the program tells once a check after the start found damage.
    static inline const QString kAviso =
        QStringLiteral("La base de datos tiene daños. Restaurá el último backup bueno desde Configuración › Sistema "
                       "› «Restaurar» antes de seguir cargando datos y, si vuelve a pasar, revisá el disco.");
};
