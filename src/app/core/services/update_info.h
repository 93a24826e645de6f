#pragma once

#include <QJsonObject>
#include <QString>

// The answer of the version manifest: one JSON object with "version" (text), "build" (integer),
// "download_url" (text) and an optional "changelog" (text or null). Other keys are ignored.
struct UpdateInfo {
    QString version;
    qint64 build = 0;
    QString downloadUrl;
    // Empty when the manifest has none.
    QString changelog;

    // Raises AppError when a required key is missing or of another JSON type, or "changelog"
    // is neither text nor null. "build" must be a JSON number without fraction ("12" as text
    // is refused).
    static UpdateInfo fromJson(const QJsonObject &json);
    bool operator==(const UpdateInfo &) const = default;
};
