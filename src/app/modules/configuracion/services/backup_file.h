#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonValue>
#include <QString>
#include <atomic>
#include <optional>

// The backup file: one compact UTF-8 JSON object
//   {"metadata":{"version":"1.0","timestamp":…,"dbSize":…,"dbName":…,"appVersion":"1.0.0",
//    "platform":…,"checksumMD5":…[,"tipo":"automatico"]},"database":"<Base64>"}
// Other programs read these files, so the key order and the exact bytes matter; the JSON is
// written by hand because QJsonObject sorts its keys. Both directions stream: neither the
// database bytes nor the Base64 text is ever held whole in memory.
class BackupFile {
public:
    static inline const QString kFormatVersion = QStringLiteral("1.0");
    static inline const QString kAppVersion = QStringLiteral("1.0.0");
    static inline const QString kTipoAutomatico = QStringLiteral("automatico");
    // The "platform" written: the operating system's product type as Qt names it ("windows",
    // "debian", "macos" …), its kernel type when Qt knows no product. Reading ignores the key.
    static QString plataforma();
    // Largest backup file read: a database of 6 GB, some thirty times a busy workshop's (ten
    // times one makes a backup of 2.4 GB, which the program must be able to restore). The file
    // is read in a stream, so the bound is on time and disk, not memory.
    static constexpr qint64 kMaxFileBytes = 8LL * 1024 * 1024 * 1024;

    // Opens a backup file for reading: only a regular file (a pipe or a device would block the
    // read for ever) of at most kMaxFileBytes. Throws AppError ("El archivo de backup no existe"
    // and the like).
    static void openForReading(QFile &file);

    struct Metadata {
        QString timestamp;
        qint64 dbSize = 0;
        QString dbName;
        QString checksum;
        bool automatico = false;
    };

    // Not a digest despite its key name ("checksumMD5"): the sum of all bytes, each 0..255,
    // modulo 2^32, as 8 lower-case hexadecimal digits.
    static QString checksum(const QByteArray &bytes);
    static quint32 addToChecksum(quint32 sum, const char *data, qsizetype size);
    static QString checksumText(quint32 sum);

    // Writes the backup of the database file `databaseFile` to `target` (through QSaveFile, so a
    // failure leaves any earlier file of that name as it was). dbSize and the checksum come from
    // the file itself. Answers the metadata written; throws AppError on any failure.
    static Metadata write(const QString &databaseFile, const QString &target, const QString &dbName,
                          const QString &timestamp, bool automatico);

    // What a full read of a backup file found. JSON syntax errors and a top level that is not an
    // object are thrown (AppError) instead, as are read errors, and a "database" that is not a
    // text or not valid Base64 beside an object "metadata" (without one, the file is no backup
    // at all: hasMetadata false or metadata not an object, and payloadWritten false).
    struct Scan {
        bool hasMetadata = false;
        bool hasDatabase = false;
        QJsonValue metadata;
        qint64 payloadSize = 0;
        quint32 payloadSum = 0;
        // The decoded database bytes were written to the payload target (only when nothing at
        // all was wrong with the file).
        bool payloadWritten = false;
    };

    // Reads the whole file, checks it is one JSON object and decodes "database" into
    // `payloadTarget` (written through QSaveFile; absent unless Scan::payloadWritten). Once
    // `parar` is set the decoding stops, raising AppError, with nothing left at `payloadTarget`.
    static Scan read(const QString &path, const QString &payloadTarget, const std::atomic<bool> *parar = nullptr);

    // The "metadata" value only, reading no further than needed (our own files put it first).
    // Nothing when the top level has no "metadata" key; throws AppError on bad JSON.
    static std::optional<QJsonValue> readMetadata(const QString &path);

    // Escapes a text as a JSON string (with its quotes).
    static QByteArray jsonString(const QString &text);
};
