/*
 * Performs the HTTP GET and the loopback test on Qt Network and exposes them through one exported
 * C function returning a shared object. A request runs asynchronously: when it finishes, its
 * outcome is copied into a plain struct for the callback.
 */
#include "core/services/red_biblioteca.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

class Biblioteca final : public Red {
public:
    void obtener(QObject *dueno, const QUrl &url, int limiteMs,
                 std::function<void(const RespuestaRed &)> listo) const override
    {
        // The manager lives as a direct child of the owner, so later requests reuse it and it is
        // destroyed with the owner.
        auto *red = dueno->findChild<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
        if (!red)
            red = new QNetworkAccessManager(dueno);
        QNetworkRequest request(url);
        request.setTransferTimeout(limiteMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = red->get(request);
        QObject::connect(reply, &QNetworkReply::finished, dueno, [reply, listo] {
            reply->deleteLater();
            RespuestaRed r;
            // Running out of the transfer timeout aborts the reply, which Qt reports as a
            // cancelled operation.
            r.agotada = reply->error() == QNetworkReply::OperationCanceledError;
            const QVariant estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (estado.isValid())
                r.estado = estado.toInt();
            r.error = reply->errorString();
            r.cuerpo = reply->readAll();
            listo(r);
        });
    }

    bool esLoopback(const QString &host) const override
    {
        // Parses a literal address without any name lookup: "localhost" gives a null address,
        // hence false.
        const QHostAddress direccion(host);
        return !direccion.isNull() && direccion.isLoopback();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const Red *quorvex_red()
{
    static const Biblioteca biblioteca;
    return &biblioteca;
}
