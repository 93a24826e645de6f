#pragma once

// Reading the test's database directly, to check what an operation left behind.
#include "core/database/sqlite_service_conexion.h"

#include <QString>

// The number of rows in `tabla` (a name the test itself writes, never outside input).
inline int contarFilas(const QString &tabla)
{
    return int(SQLiteService::database()
                   .rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(tabla))
                   .first()
                   .value(QStringLiteral("n"))
                   .toLongLong());
}

#include "core/database/indice_busqueda.h"

#include <QDeadlineTimer>
#include <QThread>

// Waits until every row noted for the search index is folded in (a large backlog by the program's
// folding thread, as after a large write); answers whether searches may use the index then.
inline bool indiceAlDia()
{
    Database &db = SQLiteService::database();
    const QDeadlineTimer plazo(std::chrono::minutes(2));
    while (!plazo.hasExpired()) {
        if (IndiceBusqueda::alDia(db) || db.isReadOnly())
            return IndiceBusqueda::alDia(db);
        QThread::msleep(5);
    }
    return false;
}

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <sqlite3.h>

// Counts the statements the shared connection starts that read from `tabla` while it lives:
// whether a page read its rows again or showed those it kept.
class LecturasDeTabla {
public:
    explicit LecturasDeTabla(const char *tabla) : m_handle(SQLiteService::database().handle()), m_tabla(tabla)
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &LecturasDeTabla::_traza, this);
    }
    ~LecturasDeTabla() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    LecturasDeTabla(const LecturasDeTabla &) = delete;
    LecturasDeTabla &operator=(const LecturasDeTabla &) = delete;

    int lecturas() const { return m_lecturas; }

private:
    static int _traza(unsigned, void *contexto, void *sentencia, void *)
    {
        auto *self = static_cast<LecturasDeTabla *>(contexto);
        const QByteArray sql(sqlite3_sql(static_cast<sqlite3_stmt *>(sentencia)));
        if (sql.startsWith("SELECT") && (sql.contains("FROM " + self->m_tabla + ' ') || sql.endsWith("FROM " + self->m_tabla)))
            ++self->m_lecturas;
        return 0;
    }

    sqlite3 *m_handle;
    QByteArray m_tabla;
    int m_lecturas = 0;
};

// The text of every statement the shared connection starts while it lives (those a trigger runs
// included), to count the statements of one kind an operation ran.
class SentenciasSql {
public:
    SentenciasSql() : m_handle(SQLiteService::database().handle())
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &SentenciasSql::_traza, this);
    }
    ~SentenciasSql() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    SentenciasSql(const SentenciasSql &) = delete;
    SentenciasSql &operator=(const SentenciasSql &) = delete;

    // Those whose text holds every one of `partes`.
    int con(std::initializer_list<const char *> partes) const
    {
        return int(std::count_if(m_textos.cbegin(), m_textos.cend(), [&partes](const QByteArray &sql) {
            return std::all_of(partes.begin(), partes.end(), [&sql](const char *p) { return sql.contains(p); });
        }));
    }
    void olvidar() { m_textos.clear(); }

private:
    static int _traza(unsigned, void *contexto, void *sentencia, void *)
    {
        static_cast<SentenciasSql *>(contexto)->m_textos << QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(sentencia)));
        return 0;
    }

    sqlite3 *m_handle;
    QList<QByteArray> m_textos;
};

// The virtual-machine steps of every statement the shared connection runs while it lives: the work
// an operation did, whatever the clock says.
class PasosSql {
public:
    PasosSql() : m_handle(SQLiteService::database().handle())
    {
        // A statement's count runs on from its runs before the trace (polls of the search index
        // while it was folded): only the steps from here on count.
        for (sqlite3_stmt *s = sqlite3_next_stmt(m_handle, nullptr); s; s = sqlite3_next_stmt(m_handle, s))
            sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 1);
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_PROFILE, &PasosSql::_traza, this);
    }
    ~PasosSql() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    PasosSql(const PasosSql &) = delete;
    PasosSql &operator=(const PasosSql &) = delete;

    qint64 pasos() const { return m_pasos; }

private:
    static int _traza(unsigned, void *contexto, void *sentencia, void *)
    {
        auto *stmt = static_cast<sqlite3_stmt *>(sentencia);
        const int pasos = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
        // The FTS table's reads of its own segments follow how its merges stand (a few more
        // segments after a batch of rows, fewer after a merge), not how much a search reads.
        if (!std::strstr(sqlite3_sql(stmt), "'busqueda_fts_"))
            static_cast<PasosSql *>(contexto)->m_pasos += pasos;
        return 0;
    }

    sqlite3 *m_handle;
    qint64 m_pasos = 0;
};

// Runs `sql` over a connection of its own, as another program would, and commits it.
inline bool escribirDesdeOtraConexion(const char *sql)
{
    sqlite3 *otra = nullptr;
    const QByteArray ruta = QFile::encodeName(SQLiteService::databasePath());
    bool ok = sqlite3_open_v2(ruta.constData(), &otra, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(otra, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(otra);
    return ok;
}
