#include "core/database/database.h"
#include "core/database/plazo_consultas.h"
#include "core/utils/text_fold.h"

#include "core/utils/durable_file.h"
#include "core/utils/iso_date.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <sqlite3.h>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kStatementCacheSize = 96;

QString conflictClause(Database::Conflict c)
{
    switch (c) {
    case Database::Conflict::None: return {};
    case Database::Conflict::Rollback: return QStringLiteral(" OR ROLLBACK");
    case Database::Conflict::Abort: return QStringLiteral(" OR ABORT");
    case Database::Conflict::Fail: return QStringLiteral(" OR FAIL");
    case Database::Conflict::Ignore: return QStringLiteral(" OR IGNORE");
    case Database::Conflict::Replace: return QStringLiteral(" OR REPLACE");
    }
    return {};
}

QMutex &registryMutex()
{
    static QMutex m;
    return m;
}

QHash<QString, std::weak_ptr<Database>> &registry()
{
    static QHash<QString, std::weak_ptr<Database>> r;
    return r;
}

}  // namespace

DatabaseException::DatabaseException(const QString &message, int code, const QString &sql)
    : AppError(message), m_code(code), m_sql(sql)
{
    setWhat(text());
}

QString DatabaseException::text() const
{
    QString t = QStringLiteral("DatabaseException(") + message();
    if (m_code != 0)
        t += QStringLiteral(" (code %1)").arg(m_code);
    t += QLatin1Char(')');
    if (!m_sql.isEmpty())
        t += QStringLiteral(" sql '") + m_sql + QLatin1Char('\'');
    return t;
}

bool DatabaseException::isUniqueConstraintError() const
{
    return message().contains(QLatin1String("UNIQUE constraint failed"));
}

DatabaseException DatabaseException::closed(const QString &reason, const QString &sql)
{
    DatabaseException e(reason.isEmpty() ? QStringLiteral("database_closed") : reason, 0, sql);
    e.m_closed = true;
    return e;
}

bool DatabaseException::isClosedError() const
{
    return m_closed || message() == QLatin1String("database_closed");
}

QString Database::defaultDatabasesPath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("databases"));
}

Database::Database(QString path) : m_path(std::move(path)) {}

Database::~Database()
{
    close();
}

std::shared_ptr<Database> Database::open(const QString &pathIn, const OpenOptions &options)
{
    const bool memory = pathIn == QLatin1String(kInMemory);
    const QString path = memory || QFileInfo(pathIn).isAbsolute()
                             ? (memory ? pathIn : QDir::cleanPath(pathIn))
                             : QDir(defaultDatabasesPath()).absoluteFilePath(pathIn);
    if (options.singleInstance && !memory) {
        QMutexLocker lock(&registryMutex());
        if (auto existing = registry().value(path).lock(); existing && existing->isOpen())
            return existing;
    }
    if (!options.readOnly && !memory) {
        const QFileInfo fi(path);
        if (!fi.exists()) {
            if (!PrivateFiles::makeFolder(fi.absolutePath()))
                throw DatabaseException(QStringLiteral("No se pudo crear la carpeta ") + fi.absolutePath());
            // The owner's alone from the start (SQLite would make it readable by everybody, and
            // gives its journal the file's own rights); SQLite takes an empty file as a new one.
            QString why;
            if (!PrivateFiles::createNew(path, &why) && !QFileInfo::exists(path))
                throw DatabaseException(QStringLiteral("No se pudo crear el archivo ") + path + QStringLiteral(": ") +
                                            why,
                                        SQLITE_CANTOPEN);
        }
    }

    std::shared_ptr<Database> db(new Database(path));
    db->openHandle(options.readOnly);
    // The version is read first without a write transaction: a file already at this version is
    // opened without taking the write lock, so another program's long write does not stop a start.
    if (options.version > 0 && db->userVersion() != options.version) {
        db->transaction([&] {
            const int old = db->userVersion();
            if (old == options.version)
                return;
            if (old == 0) {
                if (options.onCreate)
                    options.onCreate(*db, options.version);
            } else if (old < options.version) {
                if (options.onUpgrade)
                    options.onUpgrade(*db, old, options.version);
            } else if (options.onDowngrade) {
                options.onDowngrade(*db, old, options.version);
            }
            db->setUserVersion(options.version);
        });
    }
    if (options.singleInstance && !memory) {
        QMutexLocker lock(&registryMutex());
        registry().insert(path, db);
    }
    return db;
}

namespace {

// unicode_lower(text): the text in lower case by Unicode's rules, where SQLite's own LOWER folds
// only A to Z; so a search can match "ÉXITO" with "éxito". NULL stays NULL.
void unicodeLower(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *data = static_cast<const char16_t *>(sqlite3_value_text16(args[0]));
    const int bytes = sqlite3_value_bytes16(args[0]);
    const QString lower = QString::fromUtf16(data, bytes / 2).toLower();
    sqlite3_result_text16(context, lower.utf16(), int(lower.size() * 2), SQLITE_TRANSIENT);
}

// fold_text(text): the search folding of TextFold (case and accents ignored). Plain ASCII, the
// bulk of stored texts, is folded in place without building a QString. NULL stays NULL.
void foldText(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *data = reinterpret_cast<const char *>(sqlite3_value_text(args[0]));
    const int bytes = sqlite3_value_bytes(args[0]);
    bool ascii = true;
    for (int i = 0; i < bytes; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        QByteArray lower(data, bytes);
        for (char &c : lower) {
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        }
        sqlite3_result_text(context, lower.constData(), int(lower.size()), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded = TextFold::fold(QString::fromUtf8(data, bytes)).toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// COLLATE FOLDED: names in the order a person expects ("Batería iPhone" before "Batería
// Samsung"), the exact text breaking ties.
int foldedCollation(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QString textA = QString::fromUtf8(static_cast<const char *>(a), lengthA);
    const QString textB = QString::fromUtf8(static_cast<const char *>(b), lengthB);
    return TextFold::compare(textA, textB);
}

} // namespace

void Database::openHandle(bool readOnly)
{
    // A statement inside a transaction keeps what it may have to undo in a statement journal,
    // in memory up to SQLite's default 64 KiB and in a file beyond. It stays at the default: with
    // a threshold of 192 KiB or more, SQLite 3.40 fails such a statement once it journals past
    // it (a large table or index dropped or made) with "database or disk is full".
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                      SQLITE_OPEN_FULLMUTEX;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        if (db)
            sqlite3_close_v2(db);
        throw DatabaseException(QStringLiteral("open_failed ") + m_path + QStringLiteral(": ") + msg, rc);
    }
    m_db = db;
    static std::atomic<quint64> connections{0};
    m_connectionSerial = ++connections;
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_handler(m_db, &Database::onBusy, this);
    PlazoConsultas::vigilar(m_db);
    sqlite3_create_function_v2(m_db, "unicode_lower", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, &unicodeLower,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "fold_text", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &foldText, nullptr,
                               nullptr, nullptr);
    sqlite3_create_collation_v2(m_db, "FOLDED", SQLITE_UTF8, nullptr, &foldedCollation, nullptr);
    // Opening does not read the file; make a damaged or foreign file fail here, not later.
    try {
        rawQuery(QStringLiteral("PRAGMA schema_version"));
        // A commit is reported only once it would survive a power cut: with the rollback journal
        // the commit point is the journal's removal, which SQLite's default leaves in the
        // system's cache; EXTRA syncs the folder after it.
        if (!readOnly)
            execute(QStringLiteral("PRAGMA synchronous = EXTRA"));
    } catch (...) {
        close();
        throw;
    }
}

namespace {
std::atomic<int> s_ownWork{0};
thread_local int t_ownWork = 0;
// Steady-clock ms of the last time a writer outside the own work found the file held. A waiter
// polls every millisecond, so a stamp older than a few of them means the wait has ended.
std::atomic<qint64> s_writerWaitMs{std::numeric_limits<qint64>::min() / 2};
constexpr qint64 kWriterWaitFreshMs = 5;
std::atomic<int> s_windowStatements{0};
std::atomic<qint64> s_windowLastMs{std::numeric_limits<qint64>::min() / 2};

bool onWindowThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

Database::OwnWork::OwnWork()
{
    ++s_ownWork;
    ++t_ownWork;
}

Database::OwnWork::~OwnWork()
{
    --s_ownWork;
    --t_ownWork;
}

bool Database::writerWaiting()
{
    return steadyMs() - s_writerWaitMs.load() <= kWriterWaitFreshMs;
}

bool Database::windowBusy(int quietMs)
{
    return s_windowStatements.load() > 0 || steadyMs() - s_windowLastMs.load() < quietMs;
}

int Database::onBusy(void *data, int)
{
    auto *self = static_cast<Database *>(data);
    const qint64 now = steadyMs();
    if (self->m_busySinceMs < 0)
        self->m_busySinceMs = now;
    if (now - self->m_busySinceMs >= (s_ownWork.load() > 0 ? kOwnWorkBudgetMs : kBusyBudgetMs))
        return 0;
    if (self->m_stepWrites && t_ownWork == 0)
        s_writerWaitMs = now;
    // Short naps: a wait ends within a millisecond of the commit it waited for; the lock's try
    // between them costs a system call.
    const auto before = std::chrono::steady_clock::now();
    sqlite3_sleep(1);
    self->m_lockWaitUs +=
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count();
    return 1;
}

bool Database::autocommit() const
{
    return sqlite3_get_autocommit(m_db) != 0;
}

bool Database::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void Database::close()
{
    if (!m_db)
        return;
    if (m_beforeClose)
        std::exchange(m_beforeClose, {})();
    clearStatementCache();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_txDepth = 0;
}

void Database::closeWithReason(const QString &reason)
{
    m_closedReason = reason;
    close();
}

void Database::clearStatementCache()
{
    for (auto *stmt : std::as_const(m_cache))
        sqlite3_finalize(stmt);
    m_cache.clear();
    m_cacheOrder.clear();
}

void Database::ensureOpen(const QString &sql) const
{
    if (!m_db)
        throw DatabaseException::closed(m_closedReason, sql);
}

void Database::fail(int rc, const QString &sql) const
{
    // A connection opened read-only because its folder cannot be written (no journal could be
    // made there) refuses a write as a read-only file: the user must be sent to the folder.
    if (rc == SQLITE_READONLY && m_path != QLatin1String(kInMemory)) {
        const QFileInfo archivo(m_path);
        if (archivo.isWritable() && !QFileInfo(archivo.absolutePath()).isWritable())
            rc = SQLITE_READONLY_DIRECTORY;
    }
    throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(m_db)), rc, sql);
}

// A prepared statement for one call: a cached one is reset for the next caller when the call
// ends, a statement of its own (see prepare) is finalized.
class Database::Statement {
public:
    Statement(sqlite3_stmt *stmt, bool owned) : m_stmt(stmt), m_owned(owned) {}
    Statement(Statement &&o) noexcept : m_stmt(std::exchange(o.m_stmt, nullptr)), m_owned(o.m_owned) {}
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement &operator=(Statement &&) = delete;
    ~Statement()
    {
        if (m_stmt && m_owned)
            sqlite3_finalize(m_stmt);
    }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt;
    bool m_owned;
};

Database::Statement Database::prepare(const QString &sql)
{
    ensureOpen(sql);
    if (auto *cached = m_cache.value(sql); cached && !m_running.contains(cached)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        m_cacheOrder.removeOne(sql);
        m_cacheOrder.append(sql);
        return Statement(cached, false);
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    if (!stmt)  // empty statement (only blanks or a comment)
        return Statement(nullptr, false);
    if (tail && *tail) {
        const QByteArray rest = QByteArray(tail).trimmed();
        if (!rest.isEmpty() && rest != ";") {
            sqlite3_finalize(stmt);
            throw DatabaseException(QStringLiteral("Solo se admite una sentencia por llamada"), 0, sql);
        }
    }
    // The same text running already (a nested call from a row callback): this one is not kept.
    if (m_cache.contains(sql))
        return Statement(stmt, true);
    if (m_cache.size() >= kStatementCacheSize) {
        const auto oldest = std::find_if(m_cacheOrder.cbegin(), m_cacheOrder.cend(),
                                         [this](const QString &s) { return !m_running.contains(m_cache.value(s)); });
        if (oldest == m_cacheOrder.cend())
            return Statement(stmt, true);
        sqlite3_finalize(m_cache.take(*oldest));
        m_cacheOrder.erase(oldest);
    }
    m_cache.insert(sql, stmt);
    m_cacheOrder.append(sql);
    return Statement(stmt, false);
}

void Database::bind(sqlite3_stmt *stmt, const QVariantList &args, const QString &sql)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != args.size())
        throw DatabaseException(QStringLiteral("Se esperaban %1 argumentos y se recibieron %2")
                                    .arg(expected)
                                    .arg(args.size()),
                                0, sql);
    for (int i = 0; i < args.size(); ++i) {
        const QVariant &v = args.at(i);
        const int idx = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, idx);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, idx, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, idx, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, idx, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(stmt, idx, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QByteArray t = IsoDate::format(v.toDateTime()).toUtf8();
                rc = sqlite3_bind_text64(stmt, idx, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, idx, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(rc, sql);
    }
}

void Database::step(sqlite3_stmt *stmt, const QString &sql, const std::function<void(const ResultRow &)> *fn)
{
    m_running.insert(stmt);
    // Whatever happens, the statement is ready for its next caller afterwards.
    const auto ready = qScopeGuard([this, stmt] {
        m_running.remove(stmt);
        sqlite3_reset(stmt);
    });
    if (PlazoConsultas::agotadoPara(m_db))
        throw DatabaseException(QStringLiteral("interrupted"), SQLITE_INTERRUPT, sql);
    std::unique_ptr<ResultRow> row;
    // Inside a transaction only COMMIT can wait, and then for readers to let go.
    const bool outer = std::exchange(m_stepWrites, m_beginning || m_txDepth > 0 || !sqlite3_stmt_readonly(stmt));
    const auto restore = qScopeGuard([this, outer] { m_stepWrites = outer; });
    const bool window = t_ownWork == 0 && onWindowThread();
    if (window)
        ++s_windowStatements;
    const auto windowDone = qScopeGuard([window] {
        if (window) {
            s_windowLastMs = steadyMs();
            --s_windowStatements;
        }
    });
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            sqlite3_reset(stmt);
            fail(rc, sql);
        }
        if (!fn)
            continue;
        // Columns are read once a row is there: a cached statement is prepared again by its first
        // step after the schema changed, and may then name other columns.
        if (!row)
            row.reset(new ResultRow(stmt));
        row->advance();
        (*fn)(*row);
    }
}

void Database::prepareMemory(void *data, size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    // A list of 100 000 records is tens of MB of fresh pages; taking them one fault at a time
    // costs more than filling them. Whole pages inside the block only; a kernel without this
    // advice just refuses it.
    const auto pagina = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t inicio = (uintptr_t(data) + pagina - 1) & ~(pagina - 1);
    const uintptr_t fin = (uintptr_t(data) + bytes) & ~(pagina - 1);
    if (fin > inicio)
        madvise(reinterpret_cast<void *>(inicio), fin - inicio, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

qsizetype Database::countRows(const QString &table)
{
    return rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table).first().value(QStringLiteral("n")).toLongLong();
}

void Database::forEachRow(const QString &sql, const QVariantList &args,
                          const std::function<void(const ResultRow &)> &fn)
{
    if (m_txDepth == 0)
        startBusyBudget();
    const Statement stmt = prepare(sql);
    if (!stmt.get())
        return;
    bind(stmt.get(), args, sql);
    step(stmt.get(), sql, &fn);
}

RowList Database::rawQuery(const QString &sql, const QVariantList &args)
{
    RowList rows;
    // Columns in key order (the last of equal names wins, as repeated inserts would), so each
    // row map is built by appending at its end instead of searching.
    std::vector<int> order;
    forEachRow(sql, args, [&](const ResultRow &row) {
        if (order.empty() && row.columnCount() > 0) {
            for (int c = 0; c < row.columnCount(); ++c)
                order.push_back(c);
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return row.columnName(a) < row.columnName(b); });
            std::vector<int> unique;
            for (size_t i = 0; i < order.size(); ++i) {
                if (i + 1 < order.size() && row.columnName(order[i]) == row.columnName(order[i + 1]))
                    continue;
                unique.push_back(order[i]);
            }
            order.swap(unique);
        }
        QVariantMap map;
        for (const int c : order)
            map.insert(map.cend(), row.columnName(c), row.value(c));
        rows.append(map);
    });
    return rows;
}

void Database::execute(const QString &sql, const QVariantList &args)
{
    if (m_txDepth == 0)
        startBusyBudget();
    const Statement stmt = prepare(sql);
    if (!stmt.get())
        return;
    bind(stmt.get(), args, sql);
    step(stmt.get(), sql, nullptr);
}

qint64 Database::rawInsert(const QString &sql, const QVariantList &args)
{
    execute(sql, args);
    return sqlite3_changes(m_db) > 0 ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::rawUpdate(const QString &sql, const QVariantList &args)
{
    execute(sql, args);
    return sqlite3_changes(m_db);
}

RowList Database::query(const QString &table, const QueryOptions &o)
{
    QVariantList args;
    const QString sql = selectSql(table, o, args);
    return rawQuery(sql, args);
}

QString Database::selectSql(const QString &table, const QueryOptions &o, QVariantList &args)
{
    QString sql = QStringLiteral("SELECT ");
    sql += o.columns.isEmpty() ? QStringLiteral("*") : o.columns.join(QStringLiteral(", "));
    sql += QStringLiteral(" FROM ") + table;
    if (!o.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + o.where;
    if (!o.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + o.orderBy;
    args = o.whereArgs;
    if (o.limit) {
        sql += QStringLiteral(" LIMIT ?");
        args.append(*o.limit);
    } else if (o.offset) {
        sql += QStringLiteral(" LIMIT -1");
    }
    if (o.offset) {
        sql += QStringLiteral(" OFFSET ?");
        args.append(*o.offset);
    }
    return sql;
}

qint64 Database::insert(const QString &table, const QVariantMap &values, Conflict conflict)
{
    QString sql = QStringLiteral("INSERT") + conflictClause(conflict) + QStringLiteral(" INTO ") + table;
    QVariantList args;
    if (values.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList cols, marks;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols.append(it.key());
            marks.append(QStringLiteral("?"));
            args.append(it.value());
        }
        sql += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return rawInsert(sql, args);
}

int Database::update(const QString &table, const QVariantMap &values, const QString &where,
                     const QVariantList &whereArgs, Conflict conflict)
{
    if (values.isEmpty())
        throw DatabaseException(QStringLiteral("Actualización sin columnas"), 0, table);
    QStringList sets;
    QVariantList args;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets.append(it.key() + QStringLiteral(" = ?"));
        args.append(it.value());
    }
    QString sql = QStringLiteral("UPDATE") + conflictClause(conflict) + QLatin1Char(' ') + table +
                  QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    args.append(whereArgs);
    return rawUpdate(sql, args);
}

int Database::remove(const QString &table, const QString &where, const QVariantList &whereArgs)
{
    QString sql = QStringLiteral("DELETE FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return rawUpdate(sql, whereArgs);
}

void Database::run(const QString &sql)
{
    const Statement stmt = prepare(sql);
    step(stmt.get(), sql, nullptr);
}

void Database::begin()
{
    ensureOpen();
    if (m_txDepth == 0) {
        // One wait budget for the whole transaction, its COMMIT included.
        startBusyBudget();
        m_beginning = true;
        const auto begun = qScopeGuard([this] { m_beginning = false; });
        run(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        run(QStringLiteral("SAVEPOINT quorvex_sp%1").arg(m_txDepth));
    }
    ++m_txDepth;
}

void Database::commit()
{
    --m_txDepth;
    try {
        if (m_txDepth == 0)
            run(QStringLiteral("COMMIT"));
        else
            run(QStringLiteral("RELEASE quorvex_sp%1").arg(m_txDepth));
    } catch (...) {
        ++m_txDepth;  // the caller's rollback undoes this level
        throw;
    }
}

void Database::rollback()
{
    if (m_txDepth <= 0 || !m_db) {
        m_txDepth = 0;
        return;
    }
    --m_txDepth;
    ++m_rollbacks;
    // A rollback must not throw over the error being propagated.
    if (m_txDepth == 0) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray sp = QStringLiteral("quorvex_sp%1").arg(m_txDepth).toUtf8();
        sqlite3_exec(m_db, ("ROLLBACK TO " + sp).constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, ("RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
    }
}

std::optional<Database::ChangeStamp> Database::changeStamp()
{
    if (!m_db || m_txDepth > 0 || !sqlite3_get_autocommit(m_db))
        return std::nullopt;
    try {
        ChangeStamp stamp{.connection = m_connectionSerial,
                          .ownChanges = sqlite3_total_changes64(m_db),
                          .rollbacks = m_rollbacks};
        // Commits of other connections; ours leave it alone (they count in ownChanges).
        forEachRow(QStringLiteral("PRAGMA data_version"), {},
                   [&stamp](const ResultRow &row) { stamp.otherCommits = row.toInt64(0); });
        return stamp;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

Database::OpenTransaction::OpenTransaction(Database &db) : m_db(db)
{
    m_db.begin();
    m_active = true;
}

Database::OpenTransaction::~OpenTransaction()
{
    rollback();
}

void Database::OpenTransaction::commit()
{
    if (!m_active)
        throw DatabaseException(QStringLiteral("La transacción ya terminó"));
    m_db.commit();
    m_active = false;
}

void Database::OpenTransaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.rollback();
}

int Database::userVersion()
{
    const auto rows = rawQuery(QStringLiteral("PRAGMA user_version"));
    return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("user_version")).toInt();
}

void Database::setUserVersion(int version)
{
    // PRAGMA takes no bound arguments; the value is our own integer.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

void Database::Batch::insert(const QString &table, const QVariantMap &values, Conflict conflict)
{
    m_ops.append([this, table, values, conflict] { return QVariant(m_db.insert(table, values, conflict)); });
}

void Database::Batch::update(const QString &table, const QVariantMap &values, const QString &where,
                             const QVariantList &whereArgs, Conflict conflict)
{
    m_ops.append([this, table, values, where, whereArgs, conflict] {
        return QVariant(m_db.update(table, values, where, whereArgs, conflict));
    });
}

void Database::Batch::remove(const QString &table, const QString &where, const QVariantList &whereArgs)
{
    m_ops.append([this, table, where, whereArgs] { return QVariant(m_db.remove(table, where, whereArgs)); });
}

void Database::Batch::execute(const QString &sql, const QVariantList &args)
{
    m_ops.append([this, sql, args] {
        m_db.execute(sql, args);
        return QVariant();
    });
}

void Database::Batch::rawQuery(const QString &sql, const QVariantList &args)
{
    m_ops.append([this, sql, args] { return QVariant::fromValue(m_db.rawQuery(sql, args)); });
}

QVariantList Database::Batch::commit()
{
    return m_db.transaction([this] {
        QVariantList results;
        for (const auto &op : std::as_const(m_ops))
            results.append(op());
        m_ops.clear();
        return results;
    });
}
