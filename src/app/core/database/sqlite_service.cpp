#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_interno.h"
#include "core/database/sqlite_service_ordenes.h"

#include "core/database/database_lock.h"
#include "core/database/esquema.h"
#include "core/database/indice_busqueda.h"
#include "core/database/instance_lock.h"
#include "core/database/migrations/migration_manager.h"
#include "core/database/restore_files.h"
#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "core/utils/pin_hash.h"
#include "core/utils/text_fold_find.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace {
// The search index's folding was asked for while the connection was being opened (an upgrade
// noted the rows).
bool s_pliegueTrasAbrir = false;
} // namespace

Database::OpenOptions SQLiteService::_opcionesApertura()
{
    Database::OpenOptions options;
    options.version = MigrationManager::latestVersion();
    options.onCreate = &SQLiteService::_onCreate;
    options.onUpgrade = &SQLiteService::_onUpgrade;
    options.onDowngrade = [](Database &, int oldVersion, int) {
        // A newer program wrote this file; stamping it with our version would hide that.
        throw AppError(QStringLiteral("La base de datos fue creada por una versión más reciente del programa "
                                      "(esquema %1). Actualice Quorvex Workshop para abrirla.")
                           .arg(oldVersion));
    };
    return options;
}

void SQLiteService::initDB()
{
    if (s_initialized) {
        Log::line(QStringLiteral("ℹ️  Base de datos ya inicializada, omitiendo..."));
        return;
    }
    try {
        Log::line(QStringLiteral("🔄 Iniciando base de datos: ") + kFileName);
        // What a restore that a kill or a power cut interrupted left beside the file is dealt
        // with before the file is opened (see RestoreFiles).
        s_avisoInicio = RestoreFiles::recover(databasePath());
        Database::OpenOptions opciones = _opcionesApertura();
        // A program whose lock is on the database file itself must never write it (InstanceLock).
        opciones.readOnly = InstanceLock::programaSoloLectura();
        // An upgrade that leaves the search index to be folded in steps starts them, once the
        // connection is open.
        IndiceBusqueda::alQuedarPendientes([] {
            if (s_db)
                programarPliegue();
            else
                s_pliegueTrasAbrir = true;
        });
        s_db = Database::open(kFileName, opciones);
        _unSoloArchivo(*s_db);
        // A file that says it has the current version but lacks tables or columns (written by
        // hand or by another program) would open and then fail on every list.
        MigrationManager::ensureSchema(*s_db);
        s_initialized = true;
        Log::line(QStringLiteral("✅ Base de datos inicializada correctamente"));
        // A page cache of up to 32 MB (SQLite's default is 2 MB) keeps a busy workshop's order
        // board and customer list in memory between reloads.
        s_db->execute(QStringLiteral("PRAGMA cache_size = -32768"));
        // Reads of the file go through a memory map: the pages come straight from the system's
        // file cache instead of being copied into SQLite's, which takes about a third off stepping
        // through a whole table (the order board, the device list). The map covers files of up to
        // 2 GB (SQLite's own ceiling): at ten times a busy workshop's size the search index lies
        // past the first 256 MB, and a search's reads of it through the page cache cost a letter
        // typed in the customer list about 40 ms more.
        s_db->rawQuery(QStringLiteral("PRAGMA mmap_size = 2147418112"));
        _agregarColumnaPinLength(*s_db);
        _agregarColumnasIntentosPin(*s_db);
        _asegurarHistorialCambios(*s_db);
        RestoreFiles::removeLeftovers(s_db->path());
        DatabaseLock::removeStaleJournal(s_db->path());
        if (soloLectura())
            Log::line(QStringLiteral("⚠️ ") + avisoSoloLectura());
        _vincularEstadosFisicos(*s_db);
        _asegurarIndiceTablero(*s_db);
        _registrarFunciones(*s_db);
        if (std::exchange(s_pliegueTrasAbrir, false))
            programarPliegue();
    } catch (const std::exception &e) {
        s_pliegueTrasAbrir = false;
        Log::line(QStringLiteral("❌ Error al inicializar base de datos: ") + errorText(e));
        if (s_db)
            s_db->close();
        s_db.reset();
        s_initialized = false;
        throw;
    }
}

void SQLiteService::_agregarColumnaPinLength(Database &db)
{
    // Present on every start after the first. Only that is let pass: any other failure (a
    // damaged schema, a read-only or locked file) stops the start with its message, rather than
    // leaving sign-in to fail later without a trace.
    if (!db.rawQuery(QStringLiteral("SELECT name FROM pragma_table_info('tecnicos') "
                                    "WHERE name = 'pin_length' COLLATE NOCASE"))
             .isEmpty())
        return;
    const Esquema::Column &columna = Esquema::columnaAgregada(QStringLiteral("tecnicos"), QStringLiteral("pin_length"));
    db.execute(QStringLiteral("ALTER TABLE tecnicos ADD COLUMN %1 %2").arg(columna.name, columna.declaration));
    Log::line(QStringLiteral("✅ Columna pin_length agregada a tecnicos"));
}

bool SQLiteService::soloLectura()
{
    if (!s_db || !s_db->isOpen())
        return false;
    // SQLite writes its journal beside the file: a folder it cannot write to fails every save too.
    const QFileInfo archivo(s_db->path());
    return s_db->isReadOnly() || !archivo.isWritable() || !QFileInfo(archivo.absolutePath()).isWritable();
}

QString SQLiteService::avisoSoloLectura()
{
    if (s_db && s_db->isOpen()) {
        const QFileInfo archivo(s_db->path());
        if (archivo.isWritable() && !QFileInfo(archivo.absolutePath()).isWritable())
            return kAvisoCarpetaSoloLectura;
    }
    return kAvisoSoloLectura;
}

void SQLiteService::_agregarColumnasIntentosPin(Database &db)
{
    // A file that cannot be written opens without them; sign-in then keeps the counts in memory.
    if (db.isReadOnly())
        return;
    // The PIN attempt limit of each technician (AuthService). Added after pin_length, on a new
    // file as on an older one, so that both end with the same columns in the same order.
    QStringList tiene;
    for (const QVariantMap &fila : db.rawQuery(QStringLiteral("SELECT name FROM pragma_table_info('tecnicos')")))
        tiene.append(fila.value(QStringLiteral("name")).toString().toLower());
    for (const QString &nombre : {QStringLiteral("pin_fallos"), QStringLiteral("pin_espera_hasta")}) {
        const Esquema::Column &columna = Esquema::columnaAgregada(QStringLiteral("tecnicos"), nombre);
        if (!tiene.contains(columna.name))
            db.execute(QStringLiteral("ALTER TABLE tecnicos ADD COLUMN %1 %2").arg(columna.name, columna.declaration));
    }
}

void SQLiteService::_acotarEsperasPin(Database &db)
{
    if (db.isReadOnly())
        return;
    // A deadline written while the clock ran ahead (or by hand) would keep a user out long after
    // the clock is right again: it counts as the longest wait from now.
    const qint64 tope = QDateTime::currentMSecsSinceEpoch() + PinHash::kEsperaMaximaMs;
    const QString topeTexto = IsoDate::format(QDateTime::fromMSecsSinceEpoch(tope));
    const RowList filas =
        db.rawQuery(QStringLiteral("SELECT id, pin_espera_hasta FROM tecnicos WHERE pin_espera_hasta IS NOT NULL"));
    for (const QVariantMap &fila : filas) {
        const std::optional<QDateTime> hasta = IsoDate::parse(fila.value(QStringLiteral("pin_espera_hasta")).toString());
        if (hasta && hasta->toMSecsSinceEpoch() > tope)
            db.update(QStringLiteral("tecnicos"), {{QStringLiteral("pin_espera_hasta"), topeTexto}},
                      QStringLiteral("id = ?"), {fila.value(QStringLiteral("id"))});
    }
}

void SQLiteService::_asegurarHistorialCambios(Database &db)
{
    // Files made before the schema had it got it on their first change of state; a file that
    // cannot be written goes without it (no change of state can be saved there anyway).
    if (db.isReadOnly())
        return;
    if (db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'historial_cambios'"))
            .isEmpty())
        db.execute(Esquema::sqlCrearTabla(Esquema::tabla(QStringLiteral("historial_cambios"))));
}

void SQLiteService::_vincularEstadosFisicos(Database &db)
{
    if (db.isReadOnly())
        return;
    // Intakes used to record the physical condition without its order. Such a row is found from
    // its order once linked, which is certain only where its device has exactly one order; the
    // others are left as they are. Rows linked already cost nothing here (the index on orden_id).
    const QString donde = QStringLiteral(
        "WHERE orden_id IS NULL AND equipo_id IS NOT NULL "
        "AND (SELECT COUNT(*) FROM ordenes o WHERE o.equipo_id = estado_fisico.equipo_id) = 1");
    try {
        // Asked first without a write: a start with nothing to link takes no write lock, so it is
        // not held up by another program writing the file.
        if (db.rawQuery(QStringLiteral("SELECT 1 FROM estado_fisico ") + donde + QStringLiteral(" LIMIT 1")).isEmpty())
            return;
        const int vinculados = db.rawUpdate(
            QStringLiteral("UPDATE estado_fisico SET orden_id = "
                           "(SELECT o.id FROM ordenes o WHERE o.equipo_id = estado_fisico.equipo_id) ") +
            donde);
        if (vinculados > 0)
            Log::line(QStringLiteral("✅ estado_fisico: %1 registro(s) vinculados a su orden").arg(vinculados));
    } catch (const std::exception &e) {
        // Only a convenience: the rows stay as they were and the next start tries again.
        Log::line(QStringLiteral("⚠️ estado_fisico: no se pudieron vincular registros a su orden: ") + errorText(e));
    }
}

namespace {

// The search index's backlog (an import, rows another program wrote, an upgraded file) is folded
// on a thread of its own through a connection of its own, in steps of at most a tenth of a second:
// at ten times a busy workshop's size an upgrade leaves two million rows, which folded between
// events held the window for a tenth of a second at a time for a quarter of an hour. A save of the
// program that finds a step under way stops it (it waited for whole steps, over a second at
// times). Readers wait only while a step commits: the journal and the pages the step changed are
// written and synced, and nobody reads the file meanwhile. So a step folds as many rows as kept
// the last commits near kEscrituraObjetivoMs on this disk: a customer's row changes several times
// the pages an order's does, and the pages grow further apart as the index fills.
constexpr int kPliegueMaxMs = 100;
constexpr int kEscrituraObjetivoMs = 25;
constexpr int kPliegueMinFilas = 200;
constexpr int kPliegueMaxFilas = 20000;
// A pause between steps, so that another program's writes find the file free now and then.
constexpr int kRespiroMs = 5;
// A step's commit waits until the window has not touched the file for kVentanaQuietaMs, so that one
// read of a list meets one commit at most; a window that reads without pause still lets a step
// commit after kEsperaVentanaMaximaMs.
constexpr int kVentanaQuietaMs = 5;
constexpr int kEsperaVentanaMaximaMs = 500;
// A save of the program that waits for the file stops the step's statement under way: the step
// is rolled back (its rows stay noted) and the save waits for no commit. After this many steps
// given up in a row, the next one gives way only between rows, committing what it folded, so
// that saves close together cannot hold the folding back for good.
constexpr int kPasosCedidosSeguidos = 3;
constexpr int kInstruccionesEntreMiradas = 1000;
// A step that failed (the file held by another program, the start's check of a large file still
// reading it) is tried again after a pause that doubles up to half a minute, since each try waits
// for the file before it fails; the failure is logged once until a step succeeds.
constexpr int kPausaTrasFalloMs = 2000;
constexpr int kPausaMaximaMs = 30000;

// A line of the folding's log, written by the program's main thread in its turn among the others.
void avisar(const QString &linea)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [linea] { Log::line(linea); }, Qt::QueuedConnection);
    else
        Log::line(linea);
}

class Plegador {
public:
    ~Plegador() { detener(); }

    bool enCurso() const { return IndiceBusqueda::plegadoAparte(); }

    void iniciar(const QString &ruta, int esperaMs)
    {
        detener();
        IndiceBusqueda::setPlegadoAparte(true);
        m_hilo = std::thread([this, ruta, esperaMs] { trabajar(ruta, esperaMs); });
    }

    // Ends the folding after the step under way (its transaction committed or rolled back).
    void detener()
    {
        m_parar = true;
        if (m_hilo.joinable())
            m_hilo.join();
        m_parar = false;
        IndiceBusqueda::setPlegadoAparte(false);
    }

private:
    // Sleeps `ms` in short naps; answers false when asked to stop meanwhile.
    bool dormir(int ms) const
    {
        for (int dormido = 0; dormido < ms && !m_parar.load(); dormido += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, ms - dormido)));
        return !m_parar.load();
    }

    void trabajar(const QString &ruta, int esperaMs)
    {
        std::shared_ptr<Database> db;
        int pausa = 0; // 0: the last step did not fail
        int cedidosSeguidos = 0;
        int filas = kPliegueMinFilas; // the next step's most
        qint64 pasos = 0, pasoMaximo = 0;
        QElapsedTimer reloj;
        reloj.start();
        bool seguir = dormir(esperaMs);
        while (seguir) {
            bool quedan = true;
            try {
                if (!db) {
                    Database::OpenOptions opciones;
                    opciones.singleInstance = false;
                    db = Database::open(ruta, opciones);
                    SQLiteService::_registrarFunciones(*db);
                    // Large enough that a step's changes stay in memory until its commit: a
                    // spilled page takes the file from every reader until then.
                    db->execute(QStringLiteral("PRAGMA cache_size = -262144"));
                    sqlite3_progress_handler(db->handle(), kInstruccionesEntreMiradas, &Plegador::alAvanzar, this);
                    sqlite3_commit_hook(db->handle(), &Plegador::alConfirmar, this);
                }
                QElapsedTimer paso;
                paso.start();
                const Database::OwnWork propio;
                m_cedido = false;
                m_cederAlInstante = cedidosSeguidos < kPasosCedidosSeguidos;
                int hechas = 0;
                db->transaction([&] {
                    quedan = IndiceBusqueda::plegar(*db, filas, kPliegueMaxMs, &Database::writerWaiting, &hechas);
                    esperarVentanaQuieta();
                });
                // Grows at most twofold a step, as the next rows may change more pages than these.
                // A step that folded rows committed them, so the hook has marked its commit.
                if (hechas > 0) {
                    const qint64 escrituraMs = std::max<qint64>(1, m_confirmando.elapsed());
                    filas = int(std::clamp<qint64>(qint64(hechas) * kEscrituraObjetivoMs / escrituraMs,
                                                   kPliegueMinFilas, std::min(2 * filas, kPliegueMaxFilas)));
                }
                pasoMaximo = std::max(pasoMaximo, paso.elapsed());
                ++pasos;
                pausa = 0;
                cedidosSeguidos = 0;
            } catch (const std::exception &e) {
                if (m_cedido) {
                    // Given up for a save: nothing failed.
                    ++cedidosSeguidos;
                    seguir = dormir(kRespiroMs);
                    continue;
                }
                // Searches go on without the index meanwhile.
                if (pausa == 0)
                    avisar(QStringLiteral("⚠️ No se pudo actualizar el índice de búsqueda: ") + errorText(e));
                pausa = pausa == 0 ? kPausaTrasFalloMs : std::min(2 * pausa, kPausaMaximaMs);
                db.reset();
                seguir = dormir(pausa);
                continue;
            }
            if (!quedan) {
                avisar(QStringLiteral("✅ Índice de búsqueda al día (%1 pasos en %2 s, el más largo de %3 ms)")
                           .arg(pasos)
                           .arg(double(reloj.elapsed()) / 1000.0, 0, 'f', 1)
                           .arg(pasoMaximo));
                break;
            }
            seguir = dormir(kRespiroMs);
        }
        db.reset();
        IndiceBusqueda::setPlegadoAparte(false);
    }

    // Before a step's commit holds every reader of the file: until the window has read nothing for
    // a moment (it may be between two statements of one list's read), unless a save waits.
    void esperarVentanaQuieta() const
    {
        QElapsedTimer espera;
        espera.start();
        while (Database::windowBusy(kVentanaQuietaMs) && espera.elapsed() < kEsperaVentanaMaximaMs &&
               !Database::writerWaiting() && !m_parar.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // SQLite's progress handler on the folding's connection (its own thread).
    static int alAvanzar(void *datos)
    {
        auto *self = static_cast<Plegador *>(datos);
        if (!self->m_cederAlInstante || !Database::writerWaiting())
            return 0;
        self->m_cedido = true;
        return 1;
    }

    // SQLite's commit hook: the step's changes are being written, readers held from here on.
    static int alConfirmar(void *datos)
    {
        static_cast<Plegador *>(datos)->m_confirmando.start();
        return 0;
    }

    std::thread m_hilo;
    std::atomic<bool> m_parar{false};
    QElapsedTimer m_confirmando;
    bool m_cederAlInstante = false; // this step's statements stop for a waiting save
    bool m_cedido = false;          // one did
};

bool s_pliegueAlSalir = false;

Plegador &plegador()
{
    static Plegador p;
    return p;
}

void foldMatch(sqlite3_context *context, int argc, sqlite3_value **args)
{
    if (argc < 2 || sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The text first, then its length (SQLite's rule for reading a value).
    const auto *datosAguja = reinterpret_cast<const char *>(sqlite3_value_text(args[0]));
    const QByteArrayView aguja(datosAguja, sqlite3_value_bytes(args[0]));
    int rango = 0;
    for (int i = 1; i < argc && rango != 1; ++i) {
        if (sqlite3_value_type(args[i]) == SQLITE_NULL)
            continue;
        const auto *datos = reinterpret_cast<const char *>(sqlite3_value_text(args[i]));
        const QByteArrayView texto(datos, sqlite3_value_bytes(args[i]));
        const qsizetype en = TextFoldFind::find(texto, aguja);
        if (en == 0)
            rango = 1;
        else if (en > 0)
            rango = 2;
    }
    sqlite3_result_int(context, rango);
}

} // namespace

void SQLiteService::_registrarFunciones(Database &db)
{
    sqlite3_create_function_v2(db.handle(), "fold_match", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &foldMatch, nullptr, nullptr, nullptr);
    _registrarFuncionesOrdenes(db);
}

void SQLiteService::_asegurarIndiceTablero(Database &db)
{
    // Files made before the board read its columns a page at a time lack it; building it once
    // takes a moment on a large file, every later start only finds it there. A file that cannot
    // be written is read without it.
    if (db.isReadOnly())
        return;
    if (!db.rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = "
                                    "'idx_ordenes_estado_fecha'"))
             .isEmpty())
        return;
    try {
        const QList<Esquema::Index> &indices = Esquema::tabla(QStringLiteral("ordenes")).indexes;
        const auto indice = std::find_if(indices.cbegin(), indices.cend(), [](const Esquema::Index &i) {
            return i.name == QLatin1String("idx_ordenes_estado_fecha");
        });
        db.execute(Esquema::sqlCrearIndice(*indice, true));
        Log::line(QStringLiteral("✅ Índice idx_ordenes_estado_fecha creado"));
    } catch (const std::exception &e) {
        // The board reads without it, only slower; the next start tries again.
        Log::line(QStringLiteral("⚠️ No se pudo crear el índice idx_ordenes_estado_fecha: ") + errorText(e));
    }
}

void SQLiteService::prepararArchivo(const QString &path)
{
    const std::shared_ptr<Database> db = abrirPreparado(path);
    db->close();
}

std::shared_ptr<Database> SQLiteService::abrirPreparado(const QString &path)
{
    Database::OpenOptions options = _opcionesApertura();
    options.singleInstance = false;
    const std::shared_ptr<Database> db = Database::open(path, options);
    auto cerrar = qScopeGuard([&db] { db->close(); });
    _unSoloArchivo(*db);
    MigrationManager::ensureSchema(*db);
    _agregarColumnaPinLength(*db);
    _agregarColumnasIntentosPin(*db);
    _acotarEsperasPin(*db);
    _asegurarHistorialCambios(*db);
    _vincularEstadosFisicos(*db);
    _asegurarIndiceTablero(*db);
    cerrar.dismiss();
    return db;
}

void SQLiteService::_unSoloArchivo(Database &db)
{
    // Backups, restores, the safety copy and the factory reset work on the one file: a file that
    // another tool switched to write-ahead logging (its changes then wait in "-wal" beside it) is
    // brought back to the rollback journal. Only the open's own business when it cannot be now.
    if (db.isReadOnly() || db.path() == QLatin1String(Database::kInMemory))
        return;
    try {
        const RowList modo = db.rawQuery(QStringLiteral("PRAGMA journal_mode"));
        if (!modo.isEmpty() &&
            modo.first().value(QStringLiteral("journal_mode")).toString().toLower() != QLatin1String("delete"))
            db.rawQuery(QStringLiteral("PRAGMA journal_mode = DELETE"));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ No se pudo volver al diario de reversión: ") + errorText(e));
    }
}

void SQLiteService::openReadOnly(const QString &path)
{
    if (s_db)
        throw AppError(QStringLiteral("Ya hay una base de datos abierta"));
    const QFileInfo info(path);
    if (!info.isFile())
        throw AppError(QStringLiteral("No existe el archivo de base de datos ") + path);
    Database::OpenOptions options;
    options.readOnly = true;
    options.singleInstance = false;
    std::shared_ptr<Database> db;
    try {
        db = Database::open(info.absoluteFilePath(), options);
        if (db->userVersion() < 1 || db->rawQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                                 "'table' AND name = 'ordenes'"))
                                         .isEmpty())
            throw AppError(QString());
    } catch (const std::exception &e) {
        if (db)
            db->close();
        const auto *causa = dynamic_cast<const DatabaseException *>(&e);
        throw AppError(QStringLiteral("El archivo no es una base de datos de Quorvex Workshop: ") + path +
                       (causa ? QStringLiteral(" (") + causa->message() + QStringLiteral(")") : QString()));
    }
    s_db = std::move(db);
    _registrarFunciones(*s_db);
    s_initialized = true;
}

void SQLiteService::reabrir()
{
    if (s_db && s_db->isOpen())
        return;
    s_db.reset();
    s_initialized = false;
    initDB();
}

void SQLiteService::enTransaccion(const std::function<void()> &fn)
{
    database().transaction(fn);
}

const std::optional<QString> &SQLiteService::avisoInicio()
{
    return s_avisoInicio;
}

bool SQLiteService::isInitialized()
{
    return s_initialized;
}

std::optional<Database::ChangeStamp> SQLiteService::changeStamp()
{
    return s_db ? s_db->changeStamp() : std::nullopt;
}

std::optional<Database::ChangeStamp> SQLiteService::selloDeBusqueda()
{
    if (!s_db)
        return std::nullopt;
    IndiceBusqueda::alDia(*s_db);
    return s_db->changeStamp();
}

Database &SQLiteService::database()
{
    if (!s_db)
        throw AppError(QStringLiteral("Database not initialized. Call initDB() first."));
    return *s_db;
}

QString SQLiteService::databasePath()
{
    return QDir(Database::defaultDatabasesPath()).absoluteFilePath(kFileName);
}

void SQLiteService::_onCreate(Database &db, int version)
{
    Log::line(QStringLiteral("🔄 Creando base de datos (versión %1)...").arg(version));
    MigrationManager::runInitialMigration(db);
    Log::line(QStringLiteral("✅ Base de datos creada exitosamente"));
}

void SQLiteService::_onUpgrade(Database &db, int oldVersion, int newVersion)
{
    Log::line(QStringLiteral("🔄 Actualizando base de datos de v%1 a v%2...").arg(oldVersion).arg(newVersion));
    MigrationManager::runMigrations(db, oldVersion, newVersion);
    Log::line(QStringLiteral("✅ Base de datos actualizada exitosamente"));
}

void SQLiteService::programarPliegue(int esperaMs)
{
    const std::shared_ptr<Database> db = s_db;
    if (!db || !db->isOpen() || db->isReadOnly() || db->path() == QLatin1String(Database::kInMemory) ||
        plegador().enCurso())
        return;
    // The folding ends before its file is let go of: by this connection's close (a restore, a
    // factory reset, the program's end) or the program's quitting, whichever comes first.
    db->beforeClose([] { plegador().detener(); });
    if (QCoreApplication *app = QCoreApplication::instance(); app && !s_pliegueAlSalir) {
        s_pliegueAlSalir = true;
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { plegador().detener(); });
    }
    plegador().iniciar(db->path(), esperaMs);
}

bool SQLiteService::plegandoIndice()
{
    return plegador().enCurso();
}

void SQLiteService::closeDB()
{
    if (s_db) {
        s_db->close();
        s_db.reset();
    }
    plegador().detener();
    s_initialized = false;
}

void SQLiteService::factoryReset()
{
    try {
        if (s_db) {
            s_db->close();
            s_db.reset();
        }
        const QString path = databasePath();
        if (QFile::exists(path)) {
            if (!QFile::remove(path))
                throw AppError(QStringLiteral("No se pudo eliminar el archivo ") + path);
            Log::line(QStringLiteral("🗑️  Archivo de base eliminado: ") + path);
        } else {
            Log::line(QStringLiteral("ℹ️  Archivo no encontrado: ") + path);
        }
        // A journal left beside the file would be applied to the next, fresh database.
        QFile::remove(path + QStringLiteral("-journal"));
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        // Gone for good before the program ends and the user takes it as done.
        if (QFileInfo(QFileInfo(path).absolutePath()).isDir())
            DurableFile::syncFolderOf(path);
        s_initialized = false;
        Log::line(QStringLiteral("✅ Factory reset completado. Sistema en estado de fábrica."));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error en factory reset: ") + errorText(e));
        throw;
    }
}
