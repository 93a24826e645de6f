#pragma once

#include "core/services/update_info.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

struct RespuestaRed;

// Asks the version manifest whether a newer build of the program exists. One GET with a
// 5-second limit on Qt's asynchronous network API (opened on the first check, core/services/
// red_biblioteca.h); the answer comes back on the UI thread.
// Only the build numbers are compared; version texts are shown and logged.
//
// The manifest must be served over https. Plain http is accepted only from this machine's
// loopback address (the tests' local server). An empty address switches the check off.
class UpdateService : public QObject {
    Q_OBJECT
public:
    struct Config {
        QUrl manifestUrl;
        QString version;
        // The program's own build number as configured; not a decimal integer → 0.
        QString buildNumber;
        int timeoutMs = 5000;
    };
    // Version, build number and address from the build settings.
    static Config defaultConfig();

    explicit UpdateService(QObject *parent = nullptr);
    explicit UpdateService(Config config, QObject *parent = nullptr);
    ~UpdateService() override;

    const Config &config() const { return m_config; }

    using Callback = std::function<void(const std::optional<UpdateInfo> &)>;
    // Answers `done` exactly once (unless `context` is gone by then): an UpdateInfo when the
    // manifest's build is greater than ours, none otherwise. Never fails: every failure is one
    // log line.
    void checkForUpdates(QObject *context, Callback done);

    // "12" → 12; anything that is not a decimal integer → 0.
    static qint64 buildNumberOf(const QString &text);
    // https, or http to a loopback address.
    static bool isAllowedManifestUrl(const QUrl &url);

private:
    void finish(const RespuestaRed &reply, const QPointer<QObject> &context, bool hadContext, const Callback &done);

    Config m_config;
};
