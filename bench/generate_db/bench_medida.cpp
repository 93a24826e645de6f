/*
 * Reads wall time from QElapsedTimer and processor time from std::clock, and converts both to
 * milliseconds.
 */
#include "bench_medida.h"

#include <ctime>

double msDesde(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

Tiempo medir(const std::function<void()> &fn)
{
    const std::clock_t cpu = std::clock();
    QElapsedTimer t;
    t.start();
    fn();
    return {msDesde(t), double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC};
}
