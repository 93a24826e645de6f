#pragma once

#include <QString>

// One console line per event, exactly the given text. No log file is written, and callers
// never pass a PIN, digest, password or device code.
namespace Log {
void line(const QString &text);
// Installs the bare-message pattern and a UTF-8 console; called once by main.
void installConsole();
}  // namespace Log
