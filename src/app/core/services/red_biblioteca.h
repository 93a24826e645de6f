#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

// Qt Network (with the Kerberos, proxy and compression libraries it brings) lives behind a
// library of the program's own (quorvex_red), opened on the first update check: the start maps
// none of it, and with no manifest address configured it is never opened.
struct RespuestaRed {
    // The transfer limit ran out.
    bool agotada = false;
    // The HTTP status; none when no answer came (errorString in `error`).
    std::optional<int> estado;
    QString error;
    QByteArray cuerpo;
};

class Red {
public:
    // One GET of `url`, following only redirects that are as safe, with `limiteMs` for the
    // transfer; `listo` runs once on the UI thread when it ends, unless `dueno` is gone by then.
    virtual void obtener(QObject *dueno, const QUrl &url, int limiteMs,
                         std::function<void(const RespuestaRed &)> listo) const = 0;
    // Whether a host name is a loopback address (127.0.0.0/8, ::1, and their mapped forms).
    virtual bool esLoopback(const QString &host) const = 0;

    // Opens the library once. Raises AppError with a sentence when it cannot be loaded.
    static const Red &get();

protected:
    ~Red() = default;
};

// The library's one entry point.
extern "C" {
using EntradaRed = const Red *(*)();
}
