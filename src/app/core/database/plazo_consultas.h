#pragma once

#include <QList>
#include <QtGlobal>

#include <atomic>

struct sqlite3;

// A bound on the time and the memory of work on a file from outside (a backup being checked),
// whatever the file makes its statements do. While one lives on a thread, every statement of a
// connection opened on that thread (by Database::open, or a raw handle given to vigilar()) stops
// with SQLITE_INTERRUPT once the time is up, once SQLite's memory grew by more than the bound
// allows, or at once when the program quits (cortarTodos()): within a statement through SQLite's
// progress handler, between statements when the next one starts; and no value such a statement
// makes is longer than kLongitudMax (SQLITE_TOOBIG). Connections of other threads, and those
// opened while none lives, are not touched: SQLite's heap limits hold for the whole process, the
// live connection included, so the memory is watched per bound instead.
class PlazoConsultas {
public:
    // Longer than any text the program stores: a longer value is none of its own.
    static constexpr int kLongitudMax = 64 * 1024 * 1024;
    // The growth of SQLite's memory a bounded piece of work may reach: many times what a check
    // of a sound file needs (its connections' caches are small, its sorts and temporary tables
    // go to files).
    static constexpr qint64 kMemoriaMax = 256 * 1024 * 1024;

    explicit PlazoConsultas(qint64 ms, qint64 memoriaMax = kMemoriaMax);
    ~PlazoConsultas();
    PlazoConsultas(const PlazoConsultas &) = delete;
    PlazoConsultas &operator=(const PlazoConsultas &) = delete;

    // A statement was stopped because the time ran out or the program quit.
    bool vencido() const { return m_vencido; }
    // It was stopped because SQLite's memory grew past the bound.
    bool sinMemoria() const { return m_sinMemoria; }
    // Its statements stop too once `senal` is set (by any thread: the one who asked for the work
    // gave it up); it must outlive the bound.
    void cortarCon(const std::atomic<bool> *senal) { m_senal = senal; }

    // Bounds a connection being opened (nothing when no bound lives on this thread).
    static void vigilar(sqlite3 *handle);
    // Whether the statement about to run on `handle` must not: the bound it was opened under has
    // run out.
    static bool agotadoPara(sqlite3 *handle);
    // The program is quitting: every bounded statement stops now, so that no check keeps the
    // process alive after its window is gone.
    static void cortarTodos();

private:
    static int alAvanzar(void *);
    bool agotado();

    qint64 m_limiteMs; // steady clock
    qint64 m_memoriaMax;
    qint64 m_memoriaInicial; // SQLite's memory when the bound began
    bool m_vencido = false;
    bool m_sinMemoria = false;
    const std::atomic<bool> *m_senal = nullptr;
    PlazoConsultas *m_anterior;
    // The connections opened under this bound (few: one per check).
    QList<sqlite3 *> m_conexiones;
};
