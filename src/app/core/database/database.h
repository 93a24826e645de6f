#pragma once

#include "core/database/result_row.h"
#include "core/utils/app_error.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

using RowList = QList<QVariantMap>;

// An error of the database layer; its text is the layer's own: "DatabaseException(...)".
class DatabaseException : public AppError {
public:
    DatabaseException(const QString &message, int code = 0, const QString &sql = {});
    // The error of a statement sent over a closed connection; `reason` replaces the bare
    // "database_closed" when the closer gave one.
    static DatabaseException closed(const QString &reason, const QString &sql = {});
    QString text() const override;
    int code() const { return m_code; }
    const QString &sql() const { return m_sql; }
    bool isUniqueConstraintError() const;
    bool isClosedError() const;

private:
    int m_code;
    QString m_sql;
    bool m_closed = false;
};

// Clauses of Database::query (each but the arguments is text written by the program itself).
struct DatabaseQueryOptions {
    QStringList columns;
    QString where;
    QVariantList whereArgs;
    QString orderBy;
    std::optional<qint64> limit;
    std::optional<qint64> offset;
};

// Our small access layer over the SQLite C API: one connection, statements run one at a time
// on the calling (UI) thread. Every value is bound; table and column names come only from the
// program's own code. Column types map as INTEGER → qint64, FLOAT → double, TEXT → QString,
// BLOB → QByteArray, NULL → null QVariant.
class Database {
public:
    struct OpenOptions {
        int version = 0;
        std::function<void(Database &, int version)> onCreate;
        std::function<void(Database &, int oldVersion, int newVersion)> onUpgrade;
        std::function<void(Database &, int oldVersion, int newVersion)> onDowngrade;
        // A second open of the same path within the process answers the same connection.
        bool singleInstance = true;
        bool readOnly = false;
    };

    using QueryOptions = DatabaseQueryOptions;

    enum class Conflict { None, Rollback, Abort, Fail, Ignore, Replace };

    // The layer's default databases folder: "databases" below the working directory.
    static QString defaultDatabasesPath();

    // The path that opens a database held in memory only (gone when it is closed).
    static constexpr const char *kInMemory = ":memory:";

    // Opens (creating folder and file when missing, owner-only); the version check and the
    // callbacks run inside one transaction, so a failing callback leaves no half-made schema.
    static std::shared_ptr<Database> open(const QString &path, const OpenOptions &options);

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    void close();
    // Closes like close(); every later call fails with a closed error that carries `reason`
    // (a sentence for the user saying why and what to do).
    void closeWithReason(const QString &reason);
    const QString &closedReason() const { return m_closedReason; }
    // Runs `f` once, on the closing thread, before the connection closes: work another thread
    // does on the same file through a connection of its own ends first, so that nothing writes
    // the file once its owner let go of it (a restore then puts another file in its place).
    void beforeClose(std::function<void()> f) { m_beforeClose = std::move(f); }
    bool isOpen() const { return m_db != nullptr; }
    // SQLite can only read the file (no write permission, or a file format newer than it writes).
    bool isReadOnly() const;
    const QString &path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }
    // SQLite holds no transaction open on the connection: none was begun, or SQLite gave one up
    // after an error (what a caller's own count of transactions does not see).
    bool autocommit() const;

    // Small reads: every row as a map from column name to value.
    RowList rawQuery(const QString &sql, const QVariantList &args = {});

    // Typed list loads: the path for every list that grows with the business (orders, customers,
    // devices, products, notes, cases, users...). Each row is read in place into its record, with
    // no row map in between, so a load costs about what SQLite itself takes to step the rows.
    //
    //     // In the record (one field rule for both paths; see RowReader):
    //     static Orden fromRow(const ResultRow &row);
    //     // In the service:
    //     QList<Orden> ordenes = db.rawQueryList<Orden>(sql, args, expectedRows);
    //     // Or, for rows that carry more than one record (joined names, counts...):
    //     db.forEachRow(sql, args, [&](const ResultRow &row) {
    //         lista.append({Equipo::fromRow(row), RowReader::optText(row, QStringLiteral("cliente_nombre"))});
    //     });
    //
    // Declare the record Q_RELOCATABLE_TYPE (see Orden), so that the list grows by realloc rather
    // than by moving every record it holds; `expectedRows`, when the caller knows it, sizes the
    // list once. An exception thrown by `fn` or `fromRow` stops the load and reaches the caller;
    // the statement is left ready for the next call. `fn` may run other statements.
    void forEachRow(const QString &sql, const QVariantList &args, const std::function<void(const ResultRow &)> &fn);
    template <typename T>
    QList<T> rawQueryList(const QString &sql, const QVariantList &args = {}, qsizetype expectedRows = 0)
    {
        QList<T> list;
        reserveRows(list, expectedRows);
        forEachRow(sql, args, [&list](const ResultRow &row) { list.append(T::fromRow(row)); });
        return list;
    }
    // Maps in, in one go, the fresh memory a list load is about to fill (see the definition).
    static void prepareMemory(void *data, size_t bytes);
    // Sizes a list once for the rows a load is about to append, with its memory mapped in.
    template <typename T> static void reserveRows(QList<T> &list, qsizetype rows)
    {
        if (rows <= 0)
            return;
        list.reserve(rows);
        prepareMemory(list.data(), size_t(list.capacity()) * sizeof(T));
    }
    // The rows of a table of ours (a fixed name, never outside text), to size a list load.
    qsizetype countRows(const QString &table);
    void execute(const QString &sql, const QVariantList &args = {});
    qint64 rawInsert(const QString &sql, const QVariantList &args = {});
    int rawUpdate(const QString &sql, const QVariantList &args = {});

    RowList query(const QString &table, const QueryOptions &options = QueryOptions());
    // query() as a typed list load (see rawQueryList).
    template <typename T>
    QList<T> queryList(const QString &table, const QueryOptions &options = QueryOptions(), qsizetype expectedRows = 0)
    {
        QVariantList args;
        const QString sql = selectSql(table, options, args);
        return rawQueryList<T>(sql, args, expectedRows);
    }
    qint64 insert(const QString &table, const QVariantMap &values, Conflict conflict = Conflict::None);
    int update(const QString &table, const QVariantMap &values, const QString &where = {},
               const QVariantList &whereArgs = {}, Conflict conflict = Conflict::None);
    int remove(const QString &table, const QString &where = {}, const QVariantList &whereArgs = {});

    // Runs fn inside a transaction (a savepoint when one is already open); commits when fn
    // returns, rolls back and rethrows when it throws.
    template <typename F>
    auto transaction(F &&fn) -> decltype(fn())
    {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(fn())>) {
                fn();
                commit();
            } else {
                auto result = fn();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool inTransaction() const { return m_txDepth > 0; }
    // Time this connection has spent waiting for another connection's lock on the file, in all
    // (benchmarks tell from it what a read or a save waited for the folding of the search index).
    qint64 lockWaitUs() const { return m_lockWaitUs; }

    // A transaction kept open across several calls, for work written in steps between events that
    // must be stored whole or not at all (an import). Begun by the constructor, committed by
    // commit(), rolled back by rollback() or by the destructor when not committed. Whatever else
    // runs on this connection meanwhile becomes part of it.
    class OpenTransaction {
    public:
        explicit OpenTransaction(Database &db);
        ~OpenTransaction();
        OpenTransaction(const OpenTransaction &) = delete;
        OpenTransaction &operator=(const OpenTransaction &) = delete;
        void commit();
        void rollback();
        bool isActive() const { return m_active; }

    private:
        Database &m_db;
        bool m_active = false;
    };

    // Longest the UI thread waits for another program's lock on the file within one statement or
    // transaction; then the statement fails with SQLITE_BUSY.
    static constexpr int kBusyBudgetMs = 750;
    // While work of this program holds the file through a connection of its own on another
    // thread (the search index folded there), a wait for the file lasts up to kOwnWorkBudgetMs:
    // that work ends by itself, and a read refused meanwhile would show an error for nothing.
    class OwnWork {
    public:
        OwnWork();
        ~OwnWork();
        OwnWork(const OwnWork &) = delete;
        OwnWork &operator=(const OwnWork &) = delete;
    };
    static constexpr int kOwnWorkBudgetMs = 10000;
    // Whether a connection of this program, on a thread outside the own work, is waiting right now
    // to write the file: the own work then stops its step for it, so that the save does not wait
    // for a whole step.
    static bool writerWaiting();
    // Whether the window (the program's main thread, outside the own work) runs a statement now or
    // ended one within the last `quietMs`. A list's read is a few statements in a row; the own
    // work commits between reads, as its commit holds every statement that begins meanwhile.
    static bool windowBusy(int quietMs);

    // Several operations committed together in one transaction; results in order (insert id,
    // rows changed, or the rows of a query).
    class Batch {
    public:
        explicit Batch(Database &db) : m_db(db) {}
        void insert(const QString &table, const QVariantMap &values, Conflict conflict = Conflict::None);
        void update(const QString &table, const QVariantMap &values, const QString &where = {},
                    const QVariantList &whereArgs = {}, Conflict conflict = Conflict::None);
        void remove(const QString &table, const QString &where = {}, const QVariantList &whereArgs = {});
        void execute(const QString &sql, const QVariantList &args = {});
        void rawQuery(const QString &sql, const QVariantList &args = {});
        QVariantList commit();

    private:
        Database &m_db;
        QList<std::function<QVariant()>> m_ops;
    };
    Batch batch() { return Batch(*this); }

    int userVersion();
    void setUserVersion(int version);

    // Where the data stood at one moment: two equal stamps of an open connection mean no row
    // has changed in between, so a list kept in memory may be shown again without reading it.
    // It moves with every row this connection writes (also inside a transaction rolled back
    // later), every commit of another connection or program, and every new connection.
    struct ChangeStamp {
        quint64 connection = 0;
        qint64 ownChanges = 0;
        qint64 otherCommits = 0;
        quint64 rollbacks = 0;
        friend bool operator==(const ChangeStamp &, const ChangeStamp &) = default;
    };
    // None while the connection is closed, while a transaction is open (what it wrote may still
    // be rolled back) or when the file cannot be read: the caller reads as if all had changed.
    std::optional<ChangeStamp> changeStamp();

private:
    explicit Database(QString path);
    // The statement of query() and its arguments.
    static QString selectSql(const QString &table, const QueryOptions &options, QVariantList &args);
    void openHandle(bool readOnly);
    void ensureOpen(const QString &sql = {}) const;
    class Statement;
    // The statement of `sql`, from the cache when it is not already running (a statement that
    // steps while another call needs the same text gets a fresh one of its own).
    Statement prepare(const QString &sql);
    void bind(sqlite3_stmt *stmt, const QVariantList &args, const QString &sql);
    // Runs a prepared statement; hands each row to `fn` when it is given.
    void step(sqlite3_stmt *stmt, const QString &sql, const std::function<void(const ResultRow &)> *fn);
    [[noreturn]] void fail(int rc, const QString &sql) const;
    // Runs one statement without starting a new wait budget (BEGIN, COMMIT and savepoints belong
    // to the operation around them).
    void run(const QString &sql);
    // SQLite's busy handler: waits in short sleeps until the budget of the operation is spent.
    static int onBusy(void *self, int count);
    void startBusyBudget() { m_busySinceMs = -1; }
    void begin();
    void commit();
    void rollback();
    void clearStatementCache();

    QString m_path;
    QString m_closedReason;
    std::function<void()> m_beforeClose;
    sqlite3 *m_db = nullptr;
    int m_txDepth = 0;
    quint64 m_connectionSerial = 0;
    quint64 m_rollbacks = 0;
    qint64 m_busySinceMs = -1; // steady clock, at the first wait of the current operation
    qint64 m_lockWaitUs = 0;
    bool m_beginning = false; // BEGIN IMMEDIATE runs: it takes the write lock
    bool m_stepWrites = false; // the statement stepping now writes, or ends a write transaction
    QHash<QString, sqlite3_stmt *> m_cache;
    QList<QString> m_cacheOrder;
    // Cached statements that are stepping now: never reset, handed out again or evicted.
    QSet<sqlite3_stmt *> m_running;
};
