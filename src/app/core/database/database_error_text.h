#pragma once

#include "core/utils/app_error.h"

#include <QString>

#include <exception>

// What a user reads when something failed: database failures the user can do something about
// (the file busy, the disk full, the file read-only or damaged) become a Spanish sentence, while
// the technical text goes to the log. The system's own errors (AppError, the layer's own Spanish
// messages, the reason a connection was closed with) keep their message alone. A fault (SQLite's
// own text, any other exception) reads as kErrorInesperado, its detail left to the log line of the
// operation that caught it: no type name, statement or SQLite text ever reaches the screen.
//
//   MessageBar::failure(this, QStringLiteral("Error al cargar clientes: "), e);
QString userErrorText(const std::exception &error);
inline const QString kErrorInesperado = QStringLiteral("Ocurrió un error inesperado.");
// The text of an error for a log line beside a message a page shows (call it after userErrorText):
// the same sentence for a storage failure (its detail logged once, by userErrorText), and for a
// fault its detail, the layer's text without the statement, instead of the generic sentence.
QString logErrorText(const std::exception &error);
// What a screen shows for a failure it caught: `prefijo` followed by userErrorText, after writing
// the detail the screen leaves out (logErrorText) in one log line under the same prefix. A refusal
// of the user's input is not logged: nothing failed.
// Pages show a failure through MessageBar::failure, which calls this; a page's error state text
// takes it directly.
QString falloParaMostrar(const QString &prefijo, const std::exception &error);
// The log line of falloParaMostrar alone, for a screen that words the failure itself (a file
// picker's own sentence).
void registrarFallo(const QString &prefijo, const std::exception &error);

// The Spanish sentence for an SQLite result code (extended codes reduced to their primary code),
// or an empty text when the code has none.
QString databaseErrorSentence(int sqliteCode);

// A failure of the storage itself (busy, disk full, read-only, damaged, unreadable file) rather
// than of the data written: work that writes many rows stops at the first one.
bool isStorageError(const std::exception &error);

// A failure of the storage under a file being worked on (the disk full, the file busy, read-only
// or unreadable), as opposed to a fault of the file itself: its message is the Spanish sentence
// alone. Code that words errors about a file it checks ("the backup cannot be used: ...") lets
// it pass unchanged: the disk is not the file's fault.
class StorageError : public AppError {
public:
    using AppError::AppError;
};

// The sentence for the codes that speak of the storage rather than of a file's contents (busy,
// locked, full, read-only, input/output, cannot open); empty for any other code, a damaged file
// included.
QString storageSentence(int sqliteCode);
// Raises StorageError with its sentence when `error` is such a failure of the database layer,
// or a StorageError already; does nothing otherwise.
void rethrowIfStorage(const std::exception &error);
