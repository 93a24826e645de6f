#pragma once

#include "core/database/database.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The data layer: owns the program's one SQLite connection. Entity operations (technicians,
// configuration and catalogues, customers, equipment, inventory, orders and their figures, parts,
// dashboard notes and cases) are grouped by area in the sqlite_service_*.cpp files, each declared
// in its sqlite_service_<area>.h: each table has its one owner there, and no SQL is written
// anywhere else. This header holds the connection and the transactions every area uses.
namespace SQLiteService {

inline const QString kFileName = QStringLiteral("quorvex.db");

// Opens "quorvex.db" in the layer's databases folder, creating the schema on a new file and
// bringing an older or incomplete one up to the current schema, and adds
// `tecnicos.pin_length` (and the attempt-limit columns) when missing. Logs and rethrows a failure of either; no
// connection is held afterwards.
void initDB();
// What the last initDB found and did about an interrupted restore (see RestoreFiles::recover),
// a sentence for the user; none when there was nothing to tell.
const std::optional<QString> &avisoInicio();
// Opens the database file at `path` exactly as start-up opens its own (the same version
// check, upgrade and schema check; a step a start adds to its file must be added here too,
// since a new file made by this is also what a restored file's schema is compared with),
// then closes it; throws AppError (or the layer's error)
// when the next start could not use it. Uses no shared connection and runs on any thread: a
// restore runs it on its checked copy before anything is replaced.
void prepararArchivo(const QString &path);
// The same, answering the file open (the caller closes it); Database::kInMemory makes the
// database a new file would be, in memory only.
std::shared_ptr<Database> abrirPreparado(const QString &path);
// The open connection; throws "Database not initialized. Call initDB() first." when none.
Database &database();
bool isInitialized();
// Where the shared connection's data stands (Database::changeStamp); none when no connection
// is open. Lists kept in memory between page visits compare it to skip reading again.
std::optional<Database::ChangeStamp> changeStamp();
// The same once the search index holds every row written so far (it writes when rows were
// noted): lists that count and read through it compare this one.
std::optional<Database::ChangeStamp> selloDeBusqueda();
// The open file can only be read (its permissions, its folder's, or a newer file format):
// every save would fail. initDB logs avisoSoloLectura() then, and the program tells the user.
bool soloLectura();
inline const QString kAvisoSoloLectura =
    QStringLiteral("El archivo de la base de datos es de solo lectura; revisá los permisos del archivo. "
                   "Podés consultar los datos, pero no se va a guardar ningún cambio.");
inline const QString kAvisoCarpetaSoloLectura =
    QStringLiteral("La carpeta de la base de datos es de solo lectura; revisá los permisos de la carpeta. "
                   "Podés consultar los datos, pero no se va a guardar ningún cambio.");
// The notice for a read-only database: the folder's when the file could be written but its
// folder cannot, else the file's.
QString avisoSoloLectura();
// Full path of the database file.
QString databasePath();
// Closes the connection and deletes the database file; the caller ends the process. Checks no
// right: SistemaService::resetearFabrica is the operation, for administrators only.
void factoryReset();
// Folds the search index's backlog (rows an import or another program wrote) in short steps on
// a thread of its own, starting `esperaMs` from now; searches go without the index until it is in.
void programarPliegue(int esperaMs = 10);
// Whether that folding is under way.
bool plegandoIndice();
// Closes and forgets the connection, leaving the file as it is (tests and tools that open one
// database after another).
void closeDB();
// Opens the database file again when the connection was closed (a factory reset that failed
// after closing it); does nothing while it is open. Raises like initDB.
void reabrir();
// Opens an existing database file read-only as the one connection, creating and upgrading
// nothing (developer tools that read a workshop's file without touching it). Fails when no
// connection can be made or the file is not a database of this program.
void openReadOnly(const QString &path);

// Unless said otherwise, every operation below and in the area headers fails with "Database not
// initialized. Call initDB() first." while no connection is open and passes the access layer's
// errors on.
// Operations that stamp times write the stamp into the caller's map too.

// --- Transactions ---
// Runs `fn` in one transaction (a savepoint inside an open one): all its writes or none.
void enTransaccion(const std::function<void()> &fn);

} // namespace SQLiteService
