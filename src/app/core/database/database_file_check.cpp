#include "core/database/database_file_check.h"

#include "core/database/database.h"
#include "core/database/database_error_text.h"
#include "core/database/esquema.h"
#include "core/database/migrations/migration_manager.h"
#include "core/database/migrations/migration_v3.h"
#include "core/database/plazo_consultas.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/file_names.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "core/utils/pin_hash.h"
#include "core/records/caso_tecnico.h"
#include "core/records/cliente.h"
#include "core/records/elemento_catalogo.h"
#include "core/records/equipo.h"
#include "core/records/estado_orden_config.h"
#include "core/records/foto_equipo.h"
#include "core/records/nota_dashboard.h"
#include "core/records/orden.h"
#include "core/records/permiso.h"
#include "core/records/producto.h"
#include "core/records/tecnico.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QScopeGuard>
#include <QSet>
#include <QUuid>
#include <sqlite3.h>

#include <algorithm>

namespace {

const QString kNotSqlite = QStringLiteral("El backup no contiene una base de datos SQLite válida");
const QString kDamaged = QStringLiteral("La base de datos del backup está dañada (falló la verificación de integridad)");
const QString kNotOurs = QStringLiteral("El backup no contiene una base de datos de Quorvex Workshop");

// Tables SQLite keeps for itself: the AUTOINCREMENT counters and the planner's statistics.
bool isInternalTable(const QString &name)
{
    return name == QLatin1String("sqlite_sequence") || name.startsWith(QLatin1String("sqlite_stat"));
}

// A table files of earlier versions lack until their next start: a backup made of one has none.
bool isOptionalTable(const QString &name)
{
    const QList<Esquema::Table> &tables = Esquema::tablas();
    return std::any_of(tables.cbegin(), tables.cend(),
                       [&name](const Esquema::Table &t) { return t.optional && t.name == name; });
}

// Names read from the file go into messages; a hostile one must not flood them.
QString shown(const QString &name)
{
    return QStringLiteral("«") + (name.size() > 60 ? name.left(60) + QStringLiteral("…") : name) +
           QStringLiteral("»");
}

QString limited(const QString &text)
{
    return text.size() > 300 ? text.left(300) + QStringLiteral("…") : text;
}

// Keywords of a CREATE TABLE that change what our statements do without showing in the table's
// pragmas: CHECK constraints, collations, ON CONFLICT clauses and generated columns. Counted
// outside strings, quoted names and comments.
QMap<QString, int> constraintKeywords(const QString &sql)
{
    static const QSet<QString> watched = {QStringLiteral("CHECK"), QStringLiteral("COLLATE"),
                                          QStringLiteral("CONFLICT"), QStringLiteral("GENERATED"),
                                          QStringLiteral("AS")};
    QMap<QString, int> counts;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto skipQuoted = [&](QChar close) {
        ++i;
        while (i < n) {
            if (sql.at(i) == close) {
                if (close != QLatin1Char(']') && i + 1 < n && sql.at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            skipQuoted(c);
        } else if (c == QLatin1Char('[')) {
            skipQuoted(QLatin1Char(']'));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$')))
                ++i;
            const QString word = sql.mid(start, i - start).toUpper();
            if (watched.contains(word))
                ++counts[word];
        } else {
            ++i;
        }
    }
    return counts;
}

// The index just past the quoted text that starts at `i` (a string, or a name in quotes,
// backquotes or brackets); a doubled quote inside stays inside.
qsizetype pastQuoted(const QString &sql, qsizetype i)
{
    const QChar open = sql.at(i);
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    for (++i; i < sql.size(); ++i) {
        if (sql.at(i) != close)
            continue;
        if (close != QLatin1Char(']') && i + 1 < sql.size() && sql.at(i + 1) == close) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return i;
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[');
}

bool isBracketOrComma(QChar c)
{
    return c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',');
}

// A statement as compared: blanks outside quotes made one, and none beside a bracket or a comma
// (SQLite writes the columns ALTER TABLE adds otherwise than the program's CREATE TABLE lays
// them out). Nothing else is changed: another word, case, comment or literal is another statement.
QString normalSql(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    bool blank = false;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            blank = true;
            ++i;
            continue;
        }
        if (blank && !out.isEmpty() && !isBracketOrComma(out.back()) && !isBracketOrComma(c))
            out += QLatin1Char(' ');
        blank = false;
        const qsizetype end = isQuote(c) ? pastQuoted(sql, i) : i + 1;
        out += QStringView(sql).mid(i, end - i);
        i = end;
    }
    return out;
}

// A CREATE TABLE statement (normalized) in its parts: what comes before the column list with its
// opening bracket, each column definition and table constraint, and what follows the list.
struct TableStatement {
    QString head;
    QStringList items;
    QString tail;
};

std::optional<TableStatement> splitTable(const QString &sql)
{
    TableStatement t;
    int depth = 0;
    qsizetype itemStart = -1;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql.at(i);
        if (isQuote(c)) {
            i = pastQuoted(sql, i);
            continue;
        }
        if (c == QLatin1Char('(')) {
            if (++depth == 1) {
                t.head = sql.left(i + 1);
                itemStart = i + 1;
            }
        } else if (c == QLatin1Char(')')) {
            if (--depth == 0) {
                t.items.append(sql.mid(itemStart, i - itemStart));
                t.tail = sql.mid(i + 1);
                return t;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            t.items.append(sql.mid(itemStart, i - itemStart));
            itemStart = i + 1;
        }
        ++i;
    }
    return std::nullopt;
}

// The first word of a column definition or table constraint, without its quotes.
QString firstWord(const QString &item)
{
    if (!item.isEmpty() && isQuote(item.front()))
        return item.mid(1, pastQuoted(item, 0) - 2);
    qsizetype end = 0;
    while (end < item.size() && !item.at(end).isSpace() && item.at(end) != QLatin1Char('('))
        ++end;
    return item.left(end);
}

bool isTableConstraint(const QString &item)
{
    static const QSet<QString> words = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                        QStringLiteral("UNIQUE"), QStringLiteral("CHECK"), QStringLiteral("FOREIGN")};
    return words.contains(firstWord(item).toUpper());
}

// An object as sqlite_master holds it; the statement normalized (empty for the indexes SQLite
// makes for a table's keys).
struct StoredObject {
    QString type;
    QString table;
    QString sql;
};

using StoredObjects = QMap<QString, StoredObject>;

StoredObjects readStoredObjects(Database &db)
{
    StoredObjects objects;
    for (const auto &row : db.rawQuery(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master")))
        objects.insert(row.value(QStringLiteral("name")).toString(),
                       {row.value(QStringLiteral("type")).toString(), row.value(QStringLiteral("tbl_name")).toString(),
                        normalSql(row.value(QStringLiteral("sql")).toString())});
    return objects;
}

struct ColumnInfo {
    QString type;
    int notNull = 0;
    QVariant defaultValue;
    int primaryKey = 0;
    int hidden = 0;
};

struct TableInfo {
    // The statement of a virtual table (the program's own search index), compared whole.
    QString virtualSql;
    QMap<QString, ColumnInfo> columns;
    QStringList columnOrder;
    // name → unique, origin, partial and every indexed column (name, order, collation, key).
    QMap<QString, QString> indexes;
    bool strict = false;
    bool withoutRowid = false;
    QMap<QString, int> keywords;
};

struct Schema {
    QMap<QString, TableInfo> tables;
    QStringList views;
    // name → statement (blanks collapsed): the program keeps its derived tables by triggers.
    QMap<QString, QString> triggers;
};

Schema readSchema(Database &db)
{
    Schema schema;
    for (const auto &row : db.rawQuery(QStringLiteral("SELECT type, name, sql FROM sqlite_master"))) {
        const QString type = row.value(QStringLiteral("type")).toString();
        const QString name = row.value(QStringLiteral("name")).toString();
        if (type == QLatin1String("view")) {
            schema.views.append(name);
            continue;
        }
        if (type == QLatin1String("trigger")) {
            schema.triggers.insert(name, row.value(QStringLiteral("sql")).toString().simplified());
            continue;
        }
        if (type != QLatin1String("table") || isInternalTable(name))
            continue;
        TableInfo t;
        const QString sql = row.value(QStringLiteral("sql")).toString();
        t.keywords = constraintKeywords(sql);
        // Its columns cannot be read without its module: the statement that made it is compared instead.
        if (sql.trimmed().startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive)) {
            t.keywords[QStringLiteral("VIRTUAL")] = 1;
            t.virtualSql = sql.simplified();
            schema.tables.insert(name, t);
            continue;
        }
        for (const auto &c : db.rawQuery(QStringLiteral("SELECT * FROM pragma_table_xinfo(?)"), {name})) {
            const QString column = c.value(QStringLiteral("name")).toString();
            t.columnOrder.append(column);
            t.columns.insert(column, {c.value(QStringLiteral("type")).toString().simplified().toUpper(),
                                      c.value(QStringLiteral("notnull")).toInt(), c.value(QStringLiteral("dflt_value")),
                                      c.value(QStringLiteral("pk")).toInt(), c.value(QStringLiteral("hidden")).toInt()});
        }
        const RowList list = db.rawQuery(
            QStringLiteral("SELECT strict, wr FROM pragma_table_list WHERE schema = 'main' AND name = ?"), {name});
        if (!list.isEmpty()) {
            t.strict = list.first().value(QStringLiteral("strict")).toInt() != 0;
            t.withoutRowid = list.first().value(QStringLiteral("wr")).toInt() != 0;
        }
        for (const auto &i : db.rawQuery(QStringLiteral("SELECT * FROM pragma_index_list(?)"), {name})) {
            const QString index = i.value(QStringLiteral("name")).toString();
            QStringList parts{i.value(QStringLiteral("unique")).toString(), i.value(QStringLiteral("origin")).toString(),
                              i.value(QStringLiteral("partial")).toString()};
            for (const auto &k : db.rawQuery(QStringLiteral("SELECT * FROM pragma_index_xinfo(?) ORDER BY seqno"), {index}))
                // Columns by name (an older file brought up to date may hold them in another order);
                // the cid only tells an expression (-2) or the rowid (-1) apart.
                parts.append(QStringList{QString::number(qMin(k.value(QStringLiteral("cid")).toInt(), 0)),
                                         k.value(QStringLiteral("name")).toString(),
                                         k.value(QStringLiteral("desc")).toString(), k.value(QStringLiteral("coll")).toString(),
                                         k.value(QStringLiteral("key")).toString()}
                                 .join(QLatin1Char(':')));
            t.indexes.insert(index, parts.join(QLatin1Char('|')));
        }
        schema.tables.insert(name, t);
    }
    return schema;
}

// What a newly created database holds, made once per process by the very code a first start
// runs: its schema as the pragmas read it, and the statement of each object. Besides, for each
// table, every column definition and table constraint a file of this build or an earlier one
// may hold: the program's own, a column an upgrade added (without the time default SQLite cannot
// add) and the first form of the condition records.
struct Reference {
    Schema schema;
    StoredObjects objects;
    QMap<QString, QSet<QString>> items;
};

const Reference &reference()
{
    // In memory: a check cut short by a kill or a power cut leaves no file behind.
    static const Reference ref = [] {
        Log::Quiet quiet;
        const std::shared_ptr<Database> db = SQLiteService::abrirPreparado(QLatin1String(Database::kInMemory));
        const auto close = qScopeGuard([&db] { db->close(); });
        // A file of an earlier build may still have an index a later one replaced, as that build
        // made it (its next start drops it); a new file lacks it.
        for (const Esquema::Objeto &indice : Esquema::indicesRetirados())
            db->execute(indice.sql);
        Reference r;
        r.schema = readSchema(*db);
        // The planner's statistics, as SQLite makes them (ANALYZE) and as earlier SQLites did.
        db->execute(QStringLiteral("ANALYZE"));
        r.objects = readStoredObjects(*db);
        const QString table = QStringLiteral("table");
        for (const char *statement : {"CREATE TABLE sqlite_stat2(tbl,idx,sampleno,sample)",
                                      "CREATE TABLE sqlite_stat3(tbl,idx,neq,nlt,ndlt,sample)",
                                      "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)"}) {
            const QString sql = QString::fromLatin1(statement);
            const QString name = sql.section(QLatin1Char(' '), 2, 2).section(QLatin1Char('('), 0, 0);
            if (!r.objects.contains(name))
                r.objects.insert(name, {table, name, sql});
        }
        for (auto it = r.objects.cbegin(); it != r.objects.cend(); ++it)
            if (it->type == table)
                if (const auto parts = splitTable(it->sql))
                    for (const QString &item : parts->items)
                        r.items[it.key()].insert(item);
        auto allow = [&r](const Esquema::Table &t) {
            for (const Esquema::Column &c : t.columns) {
                const QString definition = c.name + QLatin1Char(' ') + c.declaration;
                r.items[t.name].insert(normalSql(definition));
                r.items[t.name].insert(normalSql(QString(definition).remove(QStringLiteral(" DEFAULT CURRENT_TIMESTAMP"))));
            }
            for (const QString &constraint : t.constraints)
                r.items[t.name].insert(normalSql(constraint));
        };
        for (const Esquema::Table &t : Esquema::tablas())
            allow(t);
        allow(MigrationV3::estadoFisicoPrimeraForma());
        return r;
    }();
    return ref;
}

const Schema &referenceSchema()
{
    return reference().schema;
}

bool retirado(const QString &indice)
{
    const QList<Esquema::Objeto> &retirados = Esquema::indicesRetirados();
    return std::any_of(retirados.cbegin(), retirados.cend(),
                       [&indice](const Esquema::Objeto &o) { return o.nombre == indice; });
}

[[noreturn]] void notOurStructure(const QString &detail)
{
    throw AppError(QStringLiteral("Su estructura no es la de Quorvex Workshop: ") + detail);
}

bool sameDefault(const QVariant &file, const QVariant &reference)
{
    if (file.isNull() || reference.isNull())
        // An older file brought up to date gets its time columns without this default (SQLite
        // cannot add a column with it); the program always writes those columns itself.
        return file.isNull() == reference.isNull() ||
               (file.isNull() && reference.toString().compare(QLatin1String("CURRENT_TIMESTAMP"), Qt::CaseInsensitive) == 0);
    return file.toString() == reference.toString();
}

// Every index of the file's table is one of the program's, defined as the program defines it.
void compareIndexes(const TableInfo &have, const TableInfo &want)
{
    for (auto i = have.indexes.cbegin(); i != have.indexes.cend(); ++i) {
        if (!want.indexes.contains(i.key()))
            notOurStructure(QStringLiteral("tiene el índice ") + shown(i.key()) +
                            QStringLiteral(", que el programa no usa"));
        if (want.indexes.value(i.key()) != i.value())
            notOurStructure(QStringLiteral("el índice ") + shown(i.key()) +
                            QStringLiteral(" está definido de otra forma"));
    }
}

// What no upgrade of an older file changes, so that it can be compared before anything runs on
// the file: an upgrade adds only the program's own triggers, tables, columns and indexes, and
// makes only estado_fisico again (with the indexes of its final form). So no view, only the
// program's own triggers, each as the program writes it, only the program's tables, without
// constraints it never declares, a virtual table only as the program makes it, and only the
// program's indexes as it makes them.
void compareObjects(const Schema &file, const Schema &reference)
{
    for (auto it = file.triggers.cbegin(); it != file.triggers.cend(); ++it)
        if (reference.triggers.value(it.key()) != it.value())
            notOurStructure(QStringLiteral("tiene el disparador ") + shown(it.key()) +
                            QStringLiteral(", que el programa no usa"));
    if (!file.views.isEmpty())
        notOurStructure(QStringLiteral("tiene la vista ") + shown(file.views.first()) +
                        QStringLiteral(", que el programa no usa"));
    for (auto it = file.tables.cbegin(); it != file.tables.cend(); ++it)
        if (!reference.tables.contains(it.key()))
            notOurStructure(QStringLiteral("tiene la tabla ") + shown(it.key()) + QStringLiteral(", que el programa no usa"));
    for (auto it = file.tables.cbegin(); it != file.tables.cend(); ++it) {
        const QString &name = it.key();
        const TableInfo &have = it.value();
        const TableInfo &want = reference.tables[name];
        bool extraConstraints = have.strict != want.strict || have.withoutRowid != want.withoutRowid;
        for (auto k = have.keywords.cbegin(); k != have.keywords.cend(); ++k)
            extraConstraints = extraConstraints || k.value() > want.keywords.value(k.key());
        if (extraConstraints || have.virtualSql != want.virtualSql)
            notOurStructure(QStringLiteral("la tabla ") + shown(name) +
                            QStringLiteral(" tiene restricciones que el programa no usa"));
        if (name == QLatin1String("estado_fisico"))
            continue;
        compareIndexes(have, want);
    }
}

// The columns and constraints of a table of the file, each one the program (or an earlier
// build) wrote for that table; none twice, and nothing around them but what the program writes.
[[noreturn]] void extraConstraints(const QString &table)
{
    notOurStructure(QStringLiteral("la tabla ") + shown(table) + QStringLiteral(" tiene restricciones que el programa no usa"));
}

void compareTableStatement(const QString &name, const QString &sql, const QString &want)
{
    const std::optional<TableStatement> have = splitTable(sql);
    const std::optional<TableStatement> ours = splitTable(want);
    if (!have || !ours || have->head != ours->head || have->tail != ours->tail)
        extraConstraints(name);
    const QSet<QString> allowed = reference().items.value(name);
    QSet<QString> seen;
    for (const QString &item : have->items) {
        if (allowed.contains(item) && !seen.contains(item)) {
            seen.insert(item);
            continue;
        }
        if (isTableConstraint(item) || seen.contains(item))
            extraConstraints(name);
        const QString column = firstWord(item);
        // A column of the program's with more constraints than it ever declares, or declared
        // otherwise; else a column of its own.
        bool known = false;
        QMap<QString, int> most;
        for (const QString &ok : allowed) {
            if (isTableConstraint(ok) || firstWord(ok) != column)
                continue;
            known = true;
            const QMap<QString, int> counts = constraintKeywords(ok);
            for (auto k = counts.cbegin(); k != counts.cend(); ++k)
                most[k.key()] = qMax(most.value(k.key()), k.value());
        }
        if (!known)
            notOurStructure(QStringLiteral("la tabla ") + shown(name) + QStringLiteral(" tiene la columna ") +
                            shown(column) + QStringLiteral(", que el programa no usa"));
        const QMap<QString, int> counts = constraintKeywords(item);
        for (auto k = counts.cbegin(); k != counts.cend(); ++k)
            if (k.value() > most.value(k.key()))
                extraConstraints(name);
        notOurStructure(QStringLiteral("la columna ") + shown(column) + QStringLiteral(" de la tabla ") + shown(name) +
                        QStringLiteral(" está definida de otra forma"));
    }
}

// Every object of the file, statement by statement, against those the program makes: what
// compareObjects() lets pass because its pragmas look alike (an index's expression or condition,
// a column's default or collation, a constraint of the same kind, the program's internal
// tables) is told apart here, from the schema alone, before anything of the file is evaluated.
void compareStatements(const StoredObjects &file)
{
    const Reference &ref = reference();
    for (auto it = file.cbegin(); it != file.cend(); ++it) {
        const QString &name = it.key();
        const StoredObject &have = it.value();
        // The indexes SQLite makes for a table's keys: made from the table's own statement.
        if (have.type == QLatin1String("index") && have.sql.isEmpty() &&
            name.startsWith(QStringLiteral("sqlite_autoindex_") + have.table + QLatin1Char('_')) &&
            file.value(have.table).type == QLatin1String("table"))
            continue;
        const auto want = ref.objects.constFind(name);
        const bool same = want != ref.objects.cend() && want->type == have.type && want->table == have.table;
        if (have.type == QLatin1String("table")) {
            if (!same)
                notOurStructure(QStringLiteral("tiene la tabla ") + shown(name) + QStringLiteral(", que el programa no usa"));
            if (have.sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive) ||
                want->sql.startsWith(QLatin1String("CREATE VIRTUAL"))) {
                if (have.sql != want->sql)
                    notOurStructure(QStringLiteral("la tabla ") + shown(name) +
                                    QStringLiteral(" tiene restricciones que el programa no usa"));
                continue;
            }
            compareTableStatement(name, have.sql, want->sql);
        } else if (have.type == QLatin1String("index")) {
            if (want == ref.objects.cend())
                notOurStructure(QStringLiteral("tiene el índice ") + shown(name) + QStringLiteral(", que el programa no usa"));
            if (!same || have.sql != want->sql)
                notOurStructure(QStringLiteral("el índice ") + shown(name) + QStringLiteral(" está definido de otra forma"));
        } else if (have.type == QLatin1String("trigger")) {
            if (!same || have.sql != want->sql)
                notOurStructure(QStringLiteral("tiene el disparador ") + shown(name) +
                                QStringLiteral(", que el programa no usa"));
        } else if (have.type == QLatin1String("view")) {
            notOurStructure(QStringLiteral("tiene la vista ") + shown(name) + QStringLiteral(", que el programa no usa"));
        } else {
            notOurStructure(QStringLiteral("tiene el objeto ") + shown(name) + QStringLiteral(", que el programa no usa"));
        }
    }
}

void compareSchemas(const Schema &file, const Schema &reference)
{
    compareObjects(file, reference);
    for (auto it = reference.triggers.cbegin(); it != reference.triggers.cend(); ++it)
        if (!file.triggers.contains(it.key()))
            notOurStructure(QStringLiteral("le falta el disparador ") + shown(it.key()));
    for (auto it = reference.tables.cbegin(); it != reference.tables.cend(); ++it) {
        const QString &name = it.key();
        const TableInfo &want = it.value();
        if (!file.tables.contains(name)) {
            if (isOptionalTable(name))
                continue;
            notOurStructure(QStringLiteral("le falta la tabla ") + shown(name));
        }
        const TableInfo &have = file.tables.value(name);
        for (const QString &column : have.columnOrder)
            if (!want.columns.contains(column))
                notOurStructure(QStringLiteral("la tabla ") + shown(name) + QStringLiteral(" tiene la columna ") +
                                shown(column) + QStringLiteral(", que el programa no usa"));
        for (const QString &column : want.columnOrder) {
            if (!have.columns.contains(column))
                notOurStructure(QStringLiteral("a la tabla ") + shown(name) + QStringLiteral(" le falta la columna ") +
                                shown(column));
            const ColumnInfo &a = have.columns.value(column);
            const ColumnInfo &b = want.columns.value(column);
            if (a.type != b.type || a.notNull != b.notNull || a.primaryKey != b.primaryKey || a.hidden != b.hidden ||
                !sameDefault(a.defaultValue, b.defaultValue))
                notOurStructure(QStringLiteral("la columna ") + shown(column) + QStringLiteral(" de la tabla ") +
                                shown(name) + QStringLiteral(" está definida de otra forma"));
        }
        compareIndexes(have, want);
        for (auto i = want.indexes.cbegin(); i != want.indexes.cend(); ++i)
            if (!have.indexes.contains(i.key()) && !retirado(i.key()))
                notOurStructure(QStringLiteral("le falta el índice ") + shown(i.key()));
    }
}

// A value of the column's declared type for the trial row.
QVariant trialValue(const QString &type, const QString &text)
{
    if (type.contains(QLatin1String("INT")))
        return qint64(1);
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("DEC")) ||
        type.contains(QLatin1String("NUM")))
        return 1.5;
    if (type.contains(QLatin1String("DATE")))
        return IsoDate::now();
    return text;
}

struct RolledBack {};

// One row into every table, changed and deleted again, all rolled back. Table and column names
// come from the reference (our own), never from the file.
void trialWrite(Database &db, const Schema &file, const Schema &reference)
{
    QString current;
    try {
        db.transaction([&] {
            const QString text = QStringLiteral("quorvex-prueba-") + QUuid::createUuid().toString(QUuid::Id128);
            for (auto it = reference.tables.cbegin(); it != reference.tables.cend(); ++it) {
                // The derived tables are written by the triggers of the rows written here.
                if (!file.tables.contains(it.key()) || !it.value().virtualSql.isEmpty() || Esquema::derivada(it.key()))
                    continue;
                current = it.key();
                QVariantMap row;
                QString textColumn;
                for (const QString &column : it.value().columnOrder) {
                    const ColumnInfo &c = it.value().columns.value(column);
                    if (c.primaryKey && c.type == QLatin1String("INTEGER"))
                        continue;
                    row.insert(column, trialValue(c.type, text));
                    if (textColumn.isEmpty() && row.value(column).toString() == text)
                        textColumn = column;
                }
                const qint64 rowid = db.insert(current, row);
                if (!textColumn.isEmpty())
                    db.update(current, {{textColumn, text + QStringLiteral("-2")}}, QStringLiteral("rowid = ?"), {rowid});
                db.remove(current, QStringLiteral("rowid = ?"), {rowid});
            }
            throw RolledBack{};
        });
    } catch (const RolledBack &) {
        return;
    } catch (const std::exception &e) {
        rethrowIfStorage(e);
        Log::line(QStringLiteral("⚠️ Escritura de prueba rechazada en la tabla ") + shown(current) +
                  QStringLiteral(": ") + limited(errorText(e)));
        throw AppError(QStringLiteral("No se puede escribir en ella (tabla ") + shown(current) + QStringLiteral(")"));
    }
}

template <typename T> void readRows(Database &db, const QString &table)
{
    db.forEachRow(QStringLiteral("SELECT * FROM ") + table, {}, [](const ResultRow &row) { (void)T::fromRow(row); });
}

template <typename T> void readMaps(Database &db, const QString &table)
{
    for (const QVariantMap &row : db.rawQuery(QStringLiteral("SELECT * FROM ") + table))
        (void)T::fromMap(row);
}

template <ElementoCatalogo::Catalogo catalogo> void readCatalogo(Database &db, const QString &table)
{
    for (const QVariantMap &row : db.rawQuery(QStringLiteral("SELECT * FROM ") + table))
        (void)ElementoCatalogo::fromMap(row, catalogo);
}

// Every row the program's lists read, through the records they are read with: damage inside a
// text (a date that does not parse, a number where a text belongs) makes a whole list fail.
void readEveryList(Database &db, const Schema &file, const Schema &reference)
{
    struct Load {
        const char *table;
        void (*read)(Database &, const QString &);
    };
    static const Load loads[] = {
        {"clientes", &readRows<Cliente>},
        {"equipos", &readRows<Equipo>},
        {"ordenes", &readRows<Orden>},
        {"fotos_equipos", &readRows<FotoEquipo>},
        {"inventario", &readRows<Producto>},
        {"tecnicos", &readRows<Tecnico>},
        {"notas_dashboard", &readRows<NotaDashboard>},
        {"casos_tecnicos", &readRows<CasoTecnico>},
        {"tipos_equipo", &readCatalogo<ElementoCatalogo::Catalogo::TiposEquipo>},
        {"metodos_pago", &readCatalogo<ElementoCatalogo::Catalogo::MetodosPago>},
        {"estados_orden_custom", &readMaps<EstadoOrdenConfig>},
        {"permisos", &readMaps<Permiso>},
    };
    // The tables no list reads through a record are still stepped through whole, so that every
    // row the program may read is read once here. Names from the reference: our own.
    QList<QPair<QString, void (*)(Database &, const QString &)>> reads;
    for (const Load &load : loads)
        reads.append({QString::fromLatin1(load.table), load.read});
    for (auto it = reference.tables.cbegin(); it != reference.tables.cend(); ++it) {
        const bool listed = std::any_of(reads.cbegin(), reads.cend(), [&it](const auto &r) { return r.first == it.key(); });
        if (!listed && file.tables.contains(it.key()) && it.value().virtualSql.isEmpty())
            reads.append({it.key(), [](Database &d, const QString &table) {
                              d.forEachRow(QStringLiteral("SELECT * FROM ") + table, {}, [](const ResultRow &) {});
                          }});
    }
    for (const auto &[table, read] : std::as_const(reads)) {
        try {
            read(db, table);
        } catch (const std::exception &e) {
            rethrowIfStorage(e);
            const auto *dbError = dynamic_cast<const DatabaseException *>(&e);
            const auto *appError = dynamic_cast<const AppError *>(&e);
            // The records' own sentences say what is wrong; the database layer's text is not for the user.
            if (dbError || !appError) {
                Log::line(QStringLiteral("⚠️ Datos dañados en la tabla ") + shown(table) + QStringLiteral(": ") +
                          limited(errorText(e)));
                throw AppError(QStringLiteral("Tiene datos dañados en la tabla ") + shown(table));
            }
            throw AppError(QStringLiteral("Tiene datos dañados en la tabla ") + shown(table) + QStringLiteral(": ") +
                           limited(appError->message()));
        }
    }
}

// A stored PIN whose check asks for more work than the program ever stores would make every
// sign-in of that user take seconds on the UI thread (the sign-in refuses to compute it).
void refuseCostlyPins(Database &db)
{
    db.forEachRow(QStringLiteral("SELECT * FROM tecnicos"), {}, [](const ResultRow &row) {
        const Tecnico t = Tecnico::fromRow(row);
        if (PinHash::demasiadoCostoso(t.pinHash))
            throw AppError(QStringLiteral("Tiene un PIN guardado que tardaría demasiado en verificarse (usuario ") +
                           shown(t.nombre) + QStringLiteral(")"));
    });
}

// Half the range of a row's number: more rows than any workshop makes in its life (a million a
// second for a hundred thousand years), so a counter past it was written by hand, and one near
// the end would let only a few rows more be saved.
constexpr qint64 kNumeracionMaxima = qint64(1) << 62;

// A table numbered by AUTOINCREMENT takes no new row once its counter (or its highest number)
// reaches the end of the range: SQLite answers as if the disk were full. Table names from the
// program's schema: our own.
void refuseSpentCounters(Database &db, const Schema &file)
{
    QMap<QString, qint64> counters;
    for (const auto &row : db.rawQuery(QStringLiteral("SELECT name, seq FROM sqlite_sequence")))
        counters[row.value(QStringLiteral("name")).toString()] =
            qMax(counters.value(row.value(QStringLiteral("name")).toString()), row.value(QStringLiteral("seq")).toLongLong());
    for (const Esquema::Table &t : Esquema::tablas()) {
        const bool numbered = std::any_of(t.columns.cbegin(), t.columns.cend(), [](const Esquema::Column &c) {
            return c.declaration.contains(QLatin1String("AUTOINCREMENT"));
        });
        if (!numbered || !file.tables.contains(t.name))
            continue;
        const qint64 highest = db.rawQuery(QStringLiteral("SELECT max(rowid) AS n FROM ") + t.name)
                                   .value(0)
                                   .value(QStringLiteral("n"))
                                   .toLongLong();
        if (qMax(highest, counters.value(t.name)) > kNumeracionMaxima)
            throw AppError(QStringLiteral("La numeración de la tabla ") + shown(t.name) +
                           QStringLiteral(" llegó a su máximo: no se podría agregar ningún registro nuevo"));
    }
}

void requireAdministrator(Database &db)
{
    bool found = false;
    db.forEachRow(QStringLiteral("SELECT * FROM tecnicos WHERE activo = 1"), {}, [&found](const ResultRow &row) {
        const Tecnico t = Tecnico::fromRow(row);
        found = found || (t.activo && t.isAdmin() && PinHash::usable(t.pinHash));
    });
    if (!found)
        throw AppError(QStringLiteral(
            "No tiene ningún administrador activo con un PIN válido: nadie podría iniciar sesión para administrarla"));
}

} // namespace

namespace {

// A raw connection of its own on the file, bounded like every other of the check.
sqlite3 *openRaw(const QString &path)
{
    sqlite3 *h = nullptr;
    const int openRc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    PlazoConsultas::vigilar(h);
    if (openRc != SQLITE_OK) {
        sqlite3_close_v2(h);
        if (const QString sentence = storageSentence(openRc); !sentence.isEmpty())
            throw StorageError(sentence);
        throw AppError(kNotSqlite);
    }
    return h;
}

// The first column of every row the statement answers; its failure as the check's sentences.
QStringList rowsOf(sqlite3 *h, const char *sql)
{
    QStringList rows;
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            rows.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(st);
    switch (rc & 0xff) {
    case SQLITE_DONE:
        return rows;
    case SQLITE_NOTADB:
        throw AppError(kNotSqlite);
    case SQLITE_CORRUPT:
        throw AppError(kDamaged);
    default:
        if (const QString sentence = storageSentence(rc); !sentence.isEmpty()) {
            Log::line(QStringLiteral("❌ Error de base de datos: ") + message);
            throw StorageError(sentence);
        }
        Log::line(QStringLiteral("⚠️ No se pudo verificar la base de datos del backup: ") + message);
        throw AppError(kNotOurs);
    }
}

} // namespace

void DatabaseFileCheck::checkKind(const QString &path)
{
    sqlite3 *h = openRaw(path);
    const auto close = qScopeGuard([h] { sqlite3_close_v2(h); });
    const QStringList tables = rowsOf(h, "SELECT name FROM sqlite_master WHERE type = 'table'");
    for (const char *required : {"clientes", "equipos", "ordenes", "tecnicos", "configuracion"})
        if (!tables.contains(QLatin1String(required)))
            throw AppError(kNotOurs);
    const int version = rowsOf(h, "PRAGMA user_version").value(0).toInt();
    if (version <= 0)
        throw AppError(kNotOurs);
    if (version > MigrationManager::latestVersion())
        throw AppError(QStringLiteral("El backup fue creado por una versión más reciente del programa (esquema %1). "
                                      "Actualice Quorvex Workshop para restaurarlo.")
                           .arg(version));
}

void DatabaseFileCheck::checkPages(const QString &path)
{
    sqlite3 *h = openRaw(path);
    const auto close = qScopeGuard([h] { sqlite3_close_v2(h); });
    if (rowsOf(h, "PRAGMA integrity_check") != QStringList{QStringLiteral("ok")})
        throw AppError(kDamaged);
}

void DatabaseFileCheck::checkFile(const QString &path)
{
    checkKind(path);
    checkObjects(path);
    checkPages(path);
}

void DatabaseFileCheck::checkWritable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("No se pudo leer el archivo: ") + file.errorString());
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        throw AppError(kNotSqlite);
    // Bytes 18 and 19: the format versions needed to write and to read (1 rollback journal, 2
    // WAL). SQLite opens a file with a higher write version read-only.
    const int writeVersion = quint8(header.at(18));
    const int readVersion = quint8(header.at(19));
    if (writeVersion < 1 || writeVersion > 2 || readVersion < 1 || readVersion > 2)
        throw AppError(QStringLiteral("El archivo está marcado como de solo lectura (encabezado del archivo) y no se "
                                      "podría guardar nada en él"));
}

void DatabaseFileCheck::checkObjects(const QString &path)
{
    const Schema &reference = referenceSchema();
    // Read-only: nothing is written, no journal is made, and only the schema is read.
    Database::OpenOptions options;
    options.singleInstance = false;
    options.readOnly = true;
    std::shared_ptr<Database> db;
    Schema file;
    StoredObjects stored;
    try {
        db = Database::open(path, options);
        file = readSchema(*db);
        stored = readStoredObjects(*db);
        db->close();
    } catch (const DatabaseException &e) {
        if (db)
            db->close();
        rethrowIfStorage(e);
        Log::line(QStringLiteral("⚠️ No se pudo leer la estructura de la base de datos: ") + limited(e.message()));
        throw AppError(QStringLiteral("No se pudo leer su estructura"));
    }
    compareObjects(file, reference);
    compareStatements(stored);
}

void DatabaseFileCheck::verify(const QString &path)
{
    checkWritable(path);
    const Schema &reference = referenceSchema();
    Database::OpenOptions options;
    options.singleInstance = false;
    const std::shared_ptr<Database> db = Database::open(path, options);
    const auto close = qScopeGuard([&db] { db->close(); });
    const int version = db->userVersion();
    if (version != MigrationManager::latestVersion())
        throw AppError(QStringLiteral("Su versión de esquema (%1) no es la de este programa (%2)")
                           .arg(version)
                           .arg(MigrationManager::latestVersion()));
    Schema file;
    try {
        file = readSchema(*db);
    } catch (const DatabaseException &e) {
        rethrowIfStorage(e);
        Log::line(QStringLiteral("⚠️ No se pudo leer la estructura de la base de datos: ") + limited(e.message()));
        throw AppError(QStringLiteral("No se pudo leer su estructura"));
    }
    compareSchemas(file, reference);
    refuseSpentCounters(*db, file);
    trialWrite(*db, file, reference);
    readEveryList(*db, file, reference);
    refuseCostlyPins(*db);
    requireAdministrator(*db);
}

int DatabaseFileCheck::removeLeftovers(const QString &tempFolder)
{
    const QDir temp(tempFolder.isEmpty() ? QDir::tempPath() : tempFolder);
    const QString name =
        QCoreApplication::applicationName().isEmpty() ? QStringLiteral("qt_temp") : QCoreApplication::applicationName();
    int removed = 0;
    // "<name>-??????", as QTemporaryDir names them.
    for (const QString &folder :
         FileNames::entries(temp, QString(name + QLatin1Char('-')), {}, QDir::Dirs | QDir::Hidden, QDir::NoSort, 6)) {
        QDir dir(temp.filePath(folder));
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const bool onlyReference =
            !entries.isEmpty() && std::all_of(entries.cbegin(), entries.cend(), [](const QString &entry) {
                return entry == QLatin1String("referencia.db") || entry == QLatin1String("referencia.db-journal");
            });
        if (!onlyReference || QFileInfo(dir.path()).isSymLink())
            continue;
        for (const QString &entry : entries)
            dir.remove(entry);
        if (temp.rmdir(folder)) {
            ++removed;
            Log::line(QStringLiteral("🧹 Copia de referencia de una verificación interrumpida eliminada: ") +
                      dir.path());
        }
    }
    return removed;
}
