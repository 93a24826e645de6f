#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// The chat link to a customer: whether a stored phone is usable, the international digits the
// messaging service expects, a short message about an order, and the hand-over of the link to
// the desktop's URL handler (the installed app's own link first, the service's web page when
// nothing handles that). Static routines; nothing is stored and none of them raises.
class WhatsAppHelper {
public:
    WhatsAppHelper() = delete;

    // Hands a URL to the desktop; true when it was opened. QDesktopServices::openUrl by default.
    using AbridorUrl = std::function<bool(const QUrl &)>;

    // The digits the link sends for a phone written in a workshop of country `pais` (two-letter
    // code of a regional preset; Peru when unknown), or none when the number is not usable:
    // only digits count; "+" or "00" in front means the number carries its country code; a
    // number that begins with the country's code is kept when what follows is a whole national
    // number; otherwise it is national and gets the code in front. A leading trunk "0" of the
    // national part is dropped ("099 123 456" in Uruguay is 598 99 123 456). The national part
    // must have the length the country's numbers have (Uruguay 8, Peru 8 or 9, Mexico 10...).
    static std::optional<QString> numeroInternacional(const std::optional<QString> &telefono, const QString &pais);
    static bool esNumeroValido(const std::optional<QString> &telefono, const QString &pais);
    // The same for the workshop's country.
    static bool esNumeroValido(const std::optional<QString> &telefono);
    // numeroInternacional as text; empty for a number that is not usable.
    static QString formatearNumero(const QString &telefono, const QString &pais);
    static QString formatearNumero(const QString &telefono);
    // The workshop's country (`taller.pais_codigo`) as a preset's code; "PE", the regional
    // default, when it is unset, unknown or cannot be read.
    static QString paisTaller();
    // The digits of the telephone code of the workshop's country ("51" by default).
    static QString codigoPaisTaller();
    // Fewest and most digits of a national number of `pais` (without trunk "0" or country code).
    static std::pair<int, int> largoNacional(const QString &pais);

    // "Hola[ nombre], <phrase of the state>. Orden: <numero>".
    static QString mensajeOrden(const QString &estado, const std::optional<QString> &nombreCliente,
                                const QString &numeroOrden);
    // UTF-8 percent-encoding that leaves letters, digits and - _ . ! ~ * ' ( ) as they are.
    static QByteArray codificarComponente(const QString &texto);
    // The app's own link ("whatsapp://send?phone=…[&text=…]") and the web page
    // ("https://wa.me/<digits>?text=…", the text present even when empty).
    static QUrl enlaceApp(const QString &numero, const QString &mensaje);
    static QUrl enlaceWeb(const QString &numero, const QString &mensaje);

    // Opens the chat with `mensaje`; false for a phone that is not usable (nothing opened) or
    // when neither link could be opened. `pais` as for numeroInternacional; the workshop's
    // country when empty.
    static bool abrirChat(const QString &mensaje, const QString &telefono, const QString &pais = {});
    static bool notificarOrden(const QString &estado, const std::optional<QString> &nombreCliente,
                               const QString &numeroOrden, const QString &telefono, const QString &pais = {});

    // Tests hand their own opener; an empty one restores the desktop's.
    static void setAbridorUrl(AbridorUrl abridor);
};
