#pragma once

#include <QDateTime>

#include <functional>

// The program's one seam for "now": whatever reads the current time takes a Reloj, so a test can
// fix the time. An empty Reloj means the system clock (local time).
using Reloj = std::function<QDateTime()>;
