#include "core/database/plazo_consultas.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>

namespace {

qint64 ahoraMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The bound of the work this thread runs now, if any.
thread_local PlazoConsultas *t_plazo = nullptr;
std::atomic<bool> s_cortarTodos{false};

} // namespace

PlazoConsultas::PlazoConsultas(qint64 ms, qint64 memoriaMax)
    : m_limiteMs(ahoraMs() + ms), m_memoriaMax(memoriaMax), m_memoriaInicial(sqlite3_memory_used()),
      m_anterior(t_plazo)
{
    t_plazo = this;
}

PlazoConsultas::~PlazoConsultas()
{
    t_plazo = m_anterior;
}

bool PlazoConsultas::agotado()
{
    if (m_vencido)
        return true;
    if (s_cortarTodos.load(std::memory_order_relaxed) || (m_senal && m_senal->load(std::memory_order_relaxed)) ||
        ahoraMs() >= m_limiteMs) {
        m_vencido = true;
    } else if (sqlite3_memory_used() - m_memoriaInicial > m_memoriaMax) {
        m_sinMemoria = true;
        m_vencido = true;
    }
    return m_vencido;
}

void PlazoConsultas::vigilar(sqlite3 *handle)
{
    if (!handle || !t_plazo)
        return;
    t_plazo->m_conexiones.append(handle);
    // One value past it (a function over a long text, a text built in a loop) would take its
    // memory in a single step, before the progress handler is asked again.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kLongitudMax);
    // Asked every thousand steps of a statement: a clock read costs next to nothing beside them.
    sqlite3_progress_handler(handle, 1000, &PlazoConsultas::alAvanzar, nullptr);
}

bool PlazoConsultas::agotadoPara(sqlite3 *handle)
{
    // Many short statements never reach the progress handler: each is asked before it starts.
    return t_plazo && t_plazo->m_conexiones.contains(handle) && t_plazo->agotado();
}

void PlazoConsultas::cortarTodos()
{
    s_cortarTodos.store(true);
}

int PlazoConsultas::alAvanzar(void *)
{
    // Called on the thread that steps the statement: the bound of the work running there now.
    return t_plazo && t_plazo->agotado() ? 1 : 0;
}
