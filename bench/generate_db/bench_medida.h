#pragma once

#include <QElapsedTimer>
#include <functional>

// Wall and processor time of one run, in ms.
struct Tiempo {
    double realMs = 0.0;
    double cpuMs = 0.0;
};

double msDesde(const QElapsedTimer &t);

// Times `fn` by the wall clock and by this process's processor time (the figure that the load
// of other programs on the machine disturbs least).
Tiempo medir(const std::function<void()> &fn);
