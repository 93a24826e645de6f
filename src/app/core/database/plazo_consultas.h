#pragma once

#include <QList>
#include <QtGlobal>

struct sqlite3;

// A bound on the time of work on a file from outside (a backup being checked), whatever the file
// makes its statements do. While one lives on a thread, every statement of a connection opened on
// that thread (by Database::open, or a raw handle given to vigilar()) stops with SQLITE_INTERRUPT
// once the time is up, or at once when the program quits (cortarTodos()): within a statement
// through SQLite's progress handler, between statements when the next one starts. Connections of
// other threads, and those opened while none lives, are not touched.
class PlazoConsultas {
public:
    explicit PlazoConsultas(qint64 ms);
    ~PlazoConsultas();
    PlazoConsultas(const PlazoConsultas &) = delete;
    PlazoConsultas &operator=(const PlazoConsultas &) = delete;

    // A statement was stopped because the time ran out or the program quit.
    bool vencido() const { return m_vencido; }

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
    bool m_vencido = false;
    PlazoConsultas *m_anterior;
    // The connections opened under this bound (few: one per check).
    QList<sqlite3 *> m_conexiones;
};
