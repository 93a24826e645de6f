#pragma once

#include <QtGlobal>

#include <functional>

// How far a long upgrade of the database file has got (the search index of an older file built
// from its rows), for whoever shows it; the start-up installs a listener around the opening of the
// file, nothing else does. The listener runs on the thread that upgrades, inside its transaction:
// it may keep a window drawn, and an exception from it aborts the upgrade like any failure (the
// file keeps its old version and the next start does it again).
class ProgresoActualizacion {
public:
    using Oyente = std::function<void(qint64 hechos, qint64 total)>;

    ProgresoActualizacion() = delete;

    // One listener at a time; an empty one removes it.
    static void escuchar(Oyente oyente);
    static bool escuchando();
    // Rows done of the total (0 of 0: an upgrade starts, its size not known yet).
    static void avisar(qint64 hechos, qint64 total);
    // An upgrade starts that goes through about `filas` rows (0: few, or nothing to go through):
    // told before its first statement, so that whoever shows it can do so before the slow ones.
    static void comenzar(qint64 filas);
    // What the upgrade running now said it goes through (0 once the listener is removed).
    static qint64 previstas();
};
