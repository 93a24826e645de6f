#pragma once

#include <QString>

// One console line per event, exactly the given text. No log file is written, and callers
// never pass a PIN, digest, password or device code.
namespace Log {
void line(const QString &text);
// Installs the bare-message pattern and a UTF-8 console; called once by main.
void installConsole();
// While one lives, the lines of its own thread are dropped: a check that builds a scratch
// database on a worker must not print that database's creation lines.
class Quiet {
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;
};
}  // namespace Log
