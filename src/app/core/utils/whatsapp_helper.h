#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The chat link to a customer: whether a stored phone is usable, the international digits the
// messaging service expects, a short message about an order, and the hand-over of the link to
// the desktop's URL handler (the installed app's own link first, the service's web page when
// nothing handles that). Static routines; nothing is stored and none of them raises.
class WhatsAppHelper {
public:
    WhatsAppHelper() = delete;

    // Hands a URL to the desktop; true when it was opened. QDesktopServices::openUrl by default.
    using AbridorUrl = std::function<bool(const QUrl &)>;

    // Valid when, without blanks, "-", "(", ")" and every other character but digits and "+",
    // 9 to 15 digits remain.
    static bool esNumeroValido(const std::optional<QString> &telefono);
    // The digits for the link. A leading "+" means the number carries its country code already
    // (the "+" goes); a number that begins with `codigoPais` is kept; any other gets `codigoPais`
    // in front. `codigoPais` is digits only ("51", "598").
    static QString formatearNumero(const QString &telefono, const QString &codigoPais);
    // The same with the workshop country's telephone code.
    static QString formatearNumero(const QString &telefono);
    // The digits of the telephone code of the workshop's country (`taller.pais_codigo`); Peru's
    // "51", the regional default, when the country is unset, unknown or cannot be read.
    static QString codigoPaisTaller();

    // "Hola[ nombre], <phrase of the state>. Orden: <numero>".
    static QString mensajeOrden(const QString &estado, const std::optional<QString> &nombreCliente,
                                const QString &numeroOrden);
    // UTF-8 percent-encoding that leaves letters, digits and - _ . ! ~ * ' ( ) as they are.
    static QByteArray codificarComponente(const QString &texto);
    // The app's own link ("whatsapp://send?phone=…[&text=…]") and the web page
    // ("https://wa.me/<digits>?text=…", the text present even when empty).
    static QUrl enlaceApp(const QString &numero, const QString &mensaje);
    static QUrl enlaceWeb(const QString &numero, const QString &mensaje);

    // Opens the chat with `mensaje`; false for an invalid phone (nothing opened) or when neither
    // link could be opened.
    static bool abrirChat(const QString &mensaje, const QString &telefono);
    static bool notificarOrden(const QString &estado, const std::optional<QString> &nombreCliente,
                               const QString &numeroOrden, const QString &telefono);

    // Tests hand their own opener; an empty one restores the desktop's.
    static void setAbridorUrl(AbridorUrl abridor);

private:
    static QString soloDigitosYMas(const QString &telefono);
};
