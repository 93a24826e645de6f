/*
 * Turns a phone number as typed into bare digits with country code, and opens a chat on it with a
 * prepared message. numeroInternacional does the judging: it finds out whether the code is already
 * there and checks the length of the national part, and the validity and formatting methods wrap
 * it. abrirChat goes on only with a number that passed, trying the app's link first and the web
 * link second. Where no country is given, the workshop's configured one applies. The link opener
 * is a single function shared by the whole process.
 */
#include "core/utils/whatsapp_helper.h"

#include "core/database/sqlite_service_config.h"
#include "core/regional/regional_config.h"

#include <QDesktopServices>

#include <algorithm>

namespace {

const QString kClavePais = QStringLiteral("taller.pais_codigo");
const QString kPaisPorDefecto = QStringLiteral("PE");

// Digits of a national number of each preset country, once a trunk "0" is dropped: mobile and
// landline numbers both (Peru's landlines have 8 digits, its mobiles 9).
struct Numeracion {
    const char *pais;
    int minimo;
    int maximo;
};
// Searched by the preset's country code; a preset without a row here gets the international bounds
// instead.
constexpr Numeracion kNumeracion[] = {
    {"PE", 8, 9}, {"UY", 8, 8},  {"AR", 10, 11}, {"CL", 9, 9}, {"CO", 10, 10},
    {"MX", 10, 10}, {"VE", 10, 10}, {"EC", 8, 9}, {"BO", 8, 8}, {"PY", 8, 9},
    {"PA", 7, 8}, {"CR", 8, 8},  {"ES", 9, 9},  {"US", 10, 10}, {"CA", 10, 10},
};

// What E.164 allows, for a country we keep no table of.
constexpr int kMinimoInternacional = 8;
constexpr int kMaximoInternacional = 15;

QString soloDigitos(QStringView texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

QString codigoTelefono(const RegionalConfig &preset)
{
    return soloDigitos(preset.phoneCode);
}

RegionalConfig presetDe(const QString &pais)
{
    if (const std::optional<RegionalConfig> p = RegionalConfigs::getByCountryCode(pais.trimmed()))
        return *p;
    // The presets must include kPaisPorDefecto, since this result is dereferenced without a check.
    return *RegionalConfigs::getByCountryCode(kPaisPorDefecto);
}

// Drops one zero at most. For Peru, "01 234 5678" becomes 12345678, whose 8 digits are within the
// bounds.
QString sinTroncal(const QString &nacional)
{
    return nacional.startsWith(QLatin1Char('0')) ? nacional.mid(1) : nacional;
}

bool largoValido(const QString &nacional, const QString &pais)
{
    const auto [minimo, maximo] = WhatsAppHelper::largoNacional(pais);
    return nacional.size() >= minimo && nacional.size() <= maximo;
}

// `digitos` carries its country code: the preset whose code it begins with (the workshop's
// country first, then the longest code) judges the national part.
std::optional<QString> internacional(const QString &digitos, const RegionalConfig &local)
{
    std::optional<RegionalConfig> elegido;
    // The local preset is taken as soon as its code matches, even if another preset has a longer
    // matching code.
    if (digitos.startsWith(codigoTelefono(local))) {
        elegido = local;
    } else {
        for (const RegionalConfig &p : RegionalConfigs::configs()) {
            // The strict comparison keeps the first preset found when two share a code of the same
            // length.
            if (digitos.startsWith(codigoTelefono(p)) &&
                (!elegido || codigoTelefono(p).size() > codigoTelefono(*elegido).size()))
                elegido = p;
        }
    }
    if (!elegido) {
        // With no preset to split the number, the bounds apply to all its digits, country code
        // included. A leading zero is refused because no country code begins with one.
        if (digitos.size() < kMinimoInternacional || digitos.size() > kMaximoInternacional ||
            digitos.startsWith(QLatin1Char('0')))
            return std::nullopt;
        return digitos;
    }
    const QString codigo = codigoTelefono(*elegido);
    // A trunk zero typed after the code is dropped too: "+598 099 123 456" leaves 099123456, then
    // 99123456, and gives 59899123456.
    const QString nacional = sinTroncal(digitos.mid(codigo.size()));
    if (!largoValido(nacional, elegido->countryCode))
        return std::nullopt;
    return codigo + nacional;
}

// Held in a function-local static, so it is built on first use and does not depend on the
// initialisation order of other globals.
WhatsAppHelper::AbridorUrl &abridor()
{
    static WhatsAppHelper::AbridorUrl a;
    return a;
}

bool abrir(const QUrl &url)
{
    // An exception from the opener counts as "not opened", which lets abrirChat go on to the web
    // link.
    try {
        return abridor() ? abridor()(url) : QDesktopServices::openUrl(url);
    } catch (...) {
        return false;
    }
}

QString frase(const QString &estado)
{
    if (estado == QLatin1String("recepcion"))
        return QStringLiteral("hemos recibido tu equipo");
    if (estado == QLatin1String("en_proceso"))
        return QStringLiteral("tu equipo está siendo reparado");
    if (estado == QLatin1String("listo"))
        return QStringLiteral("tu equipo está listo para ser retirado");
    if (estado == QLatin1String("suspendido"))
        return QStringLiteral("necesitamos hablar sobre tu equipo");
    return QStringLiteral("queremos informarte sobre tu orden");
}

} // namespace

std::pair<int, int> WhatsAppHelper::largoNacional(const QString &pais)
{
    // An unknown country resolves to the default preset first, so it gets Peru's 8 to 9 digits and
    // not the international bounds.
    const QString codigo = presetDe(pais).countryCode;
    for (const Numeracion &n : kNumeracion)
        if (codigo == QLatin1String(n.pais))
            return {n.minimo, n.maximo};
    return {kMinimoInternacional, kMaximoInternacional};
}

std::optional<QString> WhatsAppHelper::numeroInternacional(const std::optional<QString> &telefono, const QString &pais)
{
    if (!telefono)
        return std::nullopt;
    const QString texto = telefono->trimmed();
    const QString digitos = soloDigitos(texto);
    if (digitos.isEmpty())
        return std::nullopt;
    const RegionalConfig local = presetDe(pais);
    // "+" before the first digit ("Tel: +598 …" too) marks a number with its country code.
    const auto primero = std::find_if(texto.cbegin(), texto.cend(), [](QChar c) {
        return c == QLatin1Char('+') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
    if (primero != texto.cend() && *primero == QLatin1Char('+'))
        return internacional(digitos, local);
    // "00" is the dialled form of "+": 0051987654321 is judged as 51987654321. This has to come
    // before the trunk zero is dropped below, which would remove only one of the two.
    if (digitos.startsWith(QLatin1String("00")))
        return internacional(digitos.mid(2), local);
    const QString codigo = codigoTelefono(local);
    // Without a prefix the leading digits are ambiguous, and the length decides. With Peru's 51,
    // "51987654321" leaves 9 digits and is accepted as carrying its code; "51234567" leaves only
    // 6, so it falls through, is read as a national number of 8 digits and becomes 5151234567.
    if (digitos.startsWith(codigo)) {
        const QString nacional = sinTroncal(digitos.mid(codigo.size()));
        if (largoValido(nacional, local.countryCode))
            return codigo + nacional;
    }
    const QString nacional = sinTroncal(digitos);
    if (!largoValido(nacional, local.countryCode))
        return std::nullopt;
    return codigo + nacional;
}

bool WhatsAppHelper::esNumeroValido(const std::optional<QString> &telefono, const QString &pais)
{
    return numeroInternacional(telefono, pais).has_value();
}

bool WhatsAppHelper::esNumeroValido(const std::optional<QString> &telefono)
{
    // A missing or blank number is answered before paisTaller(), which would read the
    // configuration for nothing.
    return telefono && !telefono->trimmed().isEmpty() && esNumeroValido(telefono, paisTaller());
}

QString WhatsAppHelper::formatearNumero(const QString &telefono, const QString &pais)
{
    // An unusable number comes back as an empty string.
    return numeroInternacional(telefono, pais).value_or(QString());
}

QString WhatsAppHelper::formatearNumero(const QString &telefono)
{
    return formatearNumero(telefono, paisTaller());
}

QString WhatsAppHelper::paisTaller()
{
    try {
        // A missing setting reads as empty text. The stored value counts only if a preset matches
        // it, and the preset's own spelling of the code is returned.
        const QString pais = SQLiteService::getMultipleConfigs({kClavePais}).value(kClavePais).trimmed();
        if (const std::optional<RegionalConfig> config = RegionalConfigs::getByCountryCode(pais))
            return config->countryCode;
    } catch (...) {
        // The chat still opens with the default country.
    }
    return kPaisPorDefecto;
}

QString WhatsAppHelper::codigoPaisTaller()
{
    return codigoTelefono(presetDe(paisTaller()));
}

QString WhatsAppHelper::mensajeOrden(const QString &estado, const std::optional<QString> &nombreCliente,
                                     const QString &numeroOrden)
{
    // For "listo", the name Ana and order 15 the text is "Hola Ana, tu equipo está listo para ser
    // retirado. Orden: 15".
    const QString saludo = nombreCliente ? QStringLiteral("Hola ") + *nombreCliente : QStringLiteral("Hola");
    return saludo + QStringLiteral(", ") + frase(estado) + QStringLiteral(". Orden: ") + numeroOrden;
}

// Works on the UTF-8 bytes, so "á" becomes %C3%A1. An "&" in the message is encoded as well,
// otherwise it would end the text parameter.
QByteArray WhatsAppHelper::codificarComponente(const QString &texto)
{
    // toPercentEncoding keeps letters, digits and - . _ ~ already.
    return texto.toUtf8().toPercentEncoding(QByteArrayLiteral("!*'()"));
}

QUrl WhatsAppHelper::enlaceApp(const QString &numero, const QString &mensaje)
{
    QByteArray url = QByteArrayLiteral("whatsapp://send?phone=") + codificarComponente(numero);
    if (!mensaje.isEmpty())
        url += QByteArrayLiteral("&text=") + codificarComponente(mensaje);
    // The bytes are already percent-encoded; fromEncoded takes them as such, where building from
    // plain text could reinterpret the escapes.
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

QUrl WhatsAppHelper::enlaceWeb(const QString &numero, const QString &mensaje)
{
    return QUrl::fromEncoded(QByteArrayLiteral("https://wa.me/") + codificarComponente(numero) +
                                 QByteArrayLiteral("?text=") + codificarComponente(mensaje),
                             QUrl::StrictMode);
}

bool WhatsAppHelper::abrirChat(const QString &mensaje, const QString &telefono, const QString &pais)
{
    // Only a number judged usable is ever sent.
    const std::optional<QString> numero = numeroInternacional(telefono, pais.isEmpty() ? paisTaller() : pais);
    if (!numero)
        return false;
    // The desktop answers false when no application handles the app's own scheme.
    if (abrir(enlaceApp(*numero, mensaje)))
        return true;
    return abrir(enlaceWeb(*numero, mensaje));
}

bool WhatsAppHelper::notificarOrden(const QString &estado, const std::optional<QString> &nombreCliente,
                                    const QString &numeroOrden, const QString &telefono, const QString &pais)
{
    return abrirChat(mensajeOrden(estado, nombreCliente, numeroOrden), telefono, pais);
}

void WhatsAppHelper::setAbridorUrl(AbridorUrl a)
{
    // Replaces the opener for every later call in the process; there is no lock, so it must not
    // run while a chat is being opened on another thread.
    abridor() = std::move(a);
}
