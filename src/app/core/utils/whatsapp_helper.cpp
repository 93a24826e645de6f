#include "core/utils/whatsapp_helper.h"

#include "core/database/sqlite_service.h"
#include "modules/configuracion/models/pais_config.h"

#include <QDesktopServices>

namespace {

const QString kClavePais = QStringLiteral("taller.pais_codigo");
const QString kCodigoPorDefecto = QStringLiteral("51");

WhatsAppHelper::AbridorUrl &abridor()
{
    static WhatsAppHelper::AbridorUrl a;
    return a;
}

bool abrir(const QUrl &url)
{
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

QString WhatsAppHelper::soloDigitosYMas(const QString &telefono)
{
    QString out;
    out.reserve(telefono.size());
    for (const QChar c : telefono) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+'))
            out.append(c);
    }
    return out;
}

bool WhatsAppHelper::esNumeroValido(const std::optional<QString> &telefono)
{
    if (!telefono || telefono->trimmed().isEmpty())
        return false;
    const qsizetype digitos = soloDigitosYMas(*telefono).remove(QLatin1Char('+')).size();
    return digitos >= 9 && digitos <= 15;
}

QString WhatsAppHelper::formatearNumero(const QString &telefono, const QString &codigoPais)
{
    const QString limpio = soloDigitosYMas(telefono);
    if (limpio.startsWith(QLatin1Char('+')))
        return limpio.mid(1);
    if (!codigoPais.isEmpty() && limpio.startsWith(codigoPais))
        return limpio;
    return codigoPais + limpio;
}

QString WhatsAppHelper::formatearNumero(const QString &telefono)
{
    return formatearNumero(telefono, codigoPaisTaller());
}

QString WhatsAppHelper::codigoPaisTaller()
{
    try {
        const QString pais = SQLiteService::getMultipleConfigs({kClavePais}).value(kClavePais).trimmed();
        if (const std::optional<PaisConfig> config = PaisConfig::buscarPorCodigo(pais)) {
            QString digitos = config->codigoTelefono;
            digitos.remove(QLatin1Char('+'));
            if (!digitos.isEmpty())
                return digitos;
        }
    } catch (...) {
        // The chat still opens with the default code.
    }
    return kCodigoPorDefecto;
}

QString WhatsAppHelper::mensajeOrden(const QString &estado, const std::optional<QString> &nombreCliente,
                                     const QString &numeroOrden)
{
    const QString saludo = nombreCliente ? QStringLiteral("Hola ") + *nombreCliente : QStringLiteral("Hola");
    return saludo + QStringLiteral(", ") + frase(estado) + QStringLiteral(". Orden: ") + numeroOrden;
}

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
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

QUrl WhatsAppHelper::enlaceWeb(const QString &numero, const QString &mensaje)
{
    return QUrl::fromEncoded(QByteArrayLiteral("https://wa.me/") + codificarComponente(numero) +
                                 QByteArrayLiteral("?text=") + codificarComponente(mensaje),
                             QUrl::StrictMode);
}

bool WhatsAppHelper::abrirChat(const QString &mensaje, const QString &telefono)
{
    if (!esNumeroValido(telefono))
        return false;
    const QString numero = formatearNumero(telefono);
    // The desktop answers false when no application handles the app's own scheme.
    if (abrir(enlaceApp(numero, mensaje)))
        return true;
    return abrir(enlaceWeb(numero, mensaje));
}

bool WhatsAppHelper::notificarOrden(const QString &estado, const std::optional<QString> &nombreCliente,
                                    const QString &numeroOrden, const QString &telefono)
{
    return abrirChat(mensajeOrden(estado, nombreCliente, numeroOrden), telefono);
}

void WhatsAppHelper::setAbridorUrl(AbridorUrl a)
{
    abridor() = std::move(a);
}
