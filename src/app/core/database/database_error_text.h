#pragma once

#include <QString>

#include <exception>

// What a user reads when something failed: database failures the user can do something about
// (the file busy, the disk full, the file read-only or damaged) become a Spanish sentence, while
// the technical text goes to the log. Any other database error shows the layer's message without
// the statement; every other error keeps its own text (errorText), the message alone.
//
//   MessageBar::show(this, QStringLiteral("Error al cargar clientes: ") + userErrorText(e));
QString userErrorText(const std::exception &error);

// The Spanish sentence for an SQLite result code (extended codes reduced to their primary code),
// or an empty text when the code has none.
QString databaseErrorSentence(int sqliteCode);

// A failure of the storage itself (busy, disk full, read-only, damaged, unreadable file) rather
// than of the data written: work that writes many rows stops at the first one.
bool isStorageError(const std::exception &error);
