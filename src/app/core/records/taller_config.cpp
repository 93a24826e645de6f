/*
 * Maps the workshop's settings between a typed record and a flat map of texts keyed by "taller."
 * names. fromConfigMap() reads through helpers that turn an absent or unparsable value into none,
 * and toConfigMap() writes the 26 keys that claves() lists, set or not. conValoresDelPais() fills
 * gaps from the country's preset, and the fiscal identifier and its label are chosen by country
 * code. copyWith() and conValoresDelPais() work on copies and leave the record they are called on
 * unchanged.
 */
#include "core/records/taller_config.h"

#include "core/utils/iso_date.h"
#include "core/records/pais_config.h"

#include <QLocale>
#include <QtNumeric>

namespace {

// These texts are what settings are stored under: changing one makes values saved under the old
// key unreachable. A new setting needs its key here, in claves(), in fromConfigMap() and in
// toConfigMap().
const QString kNombreComercial = QStringLiteral("taller.nombre_comercial");
const QString kTelefono = QStringLiteral("taller.telefono");
const QString kEmail = QStringLiteral("taller.email");
const QString kDireccion = QStringLiteral("taller.direccion");
const QString kLogoPath = QStringLiteral("taller.logo_path");
const QString kPaisCodigo = QStringLiteral("taller.pais_codigo");
const QString kPaisNombre = QStringLiteral("taller.pais_nombre");
const QString kMoneda = QStringLiteral("taller.moneda");
const QString kSimboloMoneda = QStringLiteral("taller.simbolo_moneda");
const QString kFormatoFecha = QStringLiteral("taller.formato_fecha");
const QString kCodigoTelefono = QStringLiteral("taller.codigo_telefono");
const QString kRut = QStringLiteral("taller.rut");
const QString kCuit = QStringLiteral("taller.cuit");
const QString kRuc = QStringLiteral("taller.ruc");
const QString kNit = QStringLiteral("taller.nit");
const QString kRfc = QStringLiteral("taller.rfc");
const QString kTipoImpuesto = QStringLiteral("taller.tipo_impuesto");
const QString kTasaImpuesto = QStringLiteral("taller.tasa_impuesto");
const QString kImpuestoHabilitado = QStringLiteral("taller.impuesto_habilitado");
const QString kRequiereAnticipo = QStringLiteral("taller.requiere_anticipo");
const QString kPorcentajeAnticipo = QStringLiteral("taller.porcentaje_anticipo");
const QString kPlazoPagoDias = QStringLiteral("taller.plazo_pago_dias");
const QString kDescuentoPagoAnticipado = QStringLiteral("taller.descuento_pago_anticipado");
const QString kNotasPoliticas = QStringLiteral("taller.notas_politicas");
const QString kConfiguredAt = QStringLiteral("taller.configured_at");
const QString kUpdatedAt = QStringLiteral("taller.updated_at");

// Tells an absent key (none) from a key stored with an empty text (an empty string). Code that
// treats both as unset has to test for both, as completar and isConfigured() do.
std::optional<QString> texto(const ConfigMap &m, const QString &k)
{
    const auto it = m.constFind(k);
    if (it == m.cend())
        return std::nullopt;
    return *it;
}

std::optional<double> real(const ConfigMap &m, const QString &k)
{
    const auto t = texto(m, k);
    if (!t)
        return std::nullopt;
    bool ok = false;
    // The number is read in the C locale, so "12.5" is 12.5 while "12,5" gives none.
    const double v = t->trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

std::optional<qint64> entero(const ConfigMap &m, const QString &k)
{
    const auto t = texto(m, k);
    if (!t)
        return std::nullopt;
    bool ok = false;
    // Whole numbers only: "30" is read, "30.0" gives none.
    const qint64 v = t->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// An absent key gives none without any parsing; for a present one, IsoDate::parse decides.
std::optional<QDateTime> fecha(const ConfigMap &m, const QString &k)
{
    const auto t = texto(m, k);
    if (!t)
        return std::nullopt;
    return IsoDate::parse(*t);
}

QString flagTexto(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

const QStringList &TallerConfig::claves()
{
    static const QStringList k = {kNombreComercial, kTelefono,          kEmail,
                                  kDireccion,       kLogoPath,          kPaisCodigo,
                                  kPaisNombre,      kMoneda,            kSimboloMoneda,
                                  kFormatoFecha,    kCodigoTelefono,    kRut,
                                  kCuit,            kRuc,               kNit,
                                  kRfc,             kTipoImpuesto,      kTasaImpuesto,
                                  kImpuestoHabilitado, kRequiereAnticipo, kPorcentajeAnticipo,
                                  kPlazoPagoDias,   kDescuentoPagoAnticipado, kNotasPoliticas,
                                  kConfiguredAt,    kUpdatedAt};
    return k;
}

TallerConfig TallerConfig::fromConfigMap(const ConfigMap &m)
{
    TallerConfig c;
    c.nombreComercial = texto(m, kNombreComercial);
    c.telefono = texto(m, kTelefono);
    c.email = texto(m, kEmail);
    c.direccion = texto(m, kDireccion);
    c.logoPath = texto(m, kLogoPath);
    c.paisCodigo = texto(m, kPaisCodigo);
    c.paisNombre = texto(m, kPaisNombre);
    c.moneda = texto(m, kMoneda);
    c.simboloMoneda = texto(m, kSimboloMoneda);
    c.formatoFecha = texto(m, kFormatoFecha);
    c.codigoTelefono = texto(m, kCodigoTelefono);
    c.rut = texto(m, kRut);
    c.cuit = texto(m, kCuit);
    c.ruc = texto(m, kRuc);
    c.nit = texto(m, kNit);
    c.rfc = texto(m, kRfc);
    c.tipoImpuesto = texto(m, kTipoImpuesto);
    c.tasaImpuesto = real(m, kTasaImpuesto);
    // An absent key and any text other than exactly "true" both read as false, so a record loaded
    // here has this flag set to one or the other.
    c.impuestoHabilitado = texto(m, kImpuestoHabilitado).value_or(QString()) == QLatin1String("true");
    // Unlike the tax flag, an absent key leaves the member at its default, so "not stated" can be
    // told from "no". Any stored text other than "true" reads as false.
    if (const auto t = texto(m, kRequiereAnticipo))
        c.requiereAnticipo = *t == QLatin1String("true");
    c.porcentajeAnticipo = real(m, kPorcentajeAnticipo);
    c.plazoPagoDias = entero(m, kPlazoPagoDias);
    c.descuentoPagoAnticipado = real(m, kDescuentoPagoAnticipado);
    c.notasPoliticas = texto(m, kNotasPoliticas);
    c.configuredAt = fecha(m, kConfiguredAt);
    c.updatedAt = fecha(m, kUpdatedAt);
    return c;
}

QString TallerConfig::realATexto(double v)
{
    // Shortest 'f' output gives the fewest digits that read back as the same double, without an
    // exponent: 0.1 stays "0.1".
    QString s = QString::number(v, 'f', QLocale::FloatingPointShortest);
    // A whole number gets ".0", so 18 is stored as "18.0" and remains recognisable as a decimal.
    // Infinities and NaN have no point either, and the finite test keeps the suffix off them.
    if (qIsFinite(v) && !s.contains(QLatin1Char('.')))
        s += QStringLiteral(".0");
    return s;
}

ConfigMap TallerConfig::toConfigMap() const
{
    // The three helpers turn an unset member into a text instead of skipping it, so a save also
    // overwrites the value a setting had before it was cleared.
    auto t = [](const std::optional<QString> &v) { return v.value_or(QString(QLatin1String(""))); };
    auto r = [](const std::optional<double> &v) { return v ? realATexto(*v) : QString(QLatin1String("")); };
    auto d = [](const std::optional<QDateTime> &v) { return v ? IsoDate::format(*v) : QString(QLatin1String("")); };
    ConfigMap m;
    m.insert(kNombreComercial, t(nombreComercial));
    m.insert(kTelefono, t(telefono));
    m.insert(kEmail, t(email));
    m.insert(kDireccion, t(direccion));
    m.insert(kLogoPath, t(logoPath));
    m.insert(kPaisCodigo, t(paisCodigo));
    m.insert(kPaisNombre, t(paisNombre));
    m.insert(kMoneda, t(moneda));
    m.insert(kSimboloMoneda, t(simboloMoneda));
    m.insert(kFormatoFecha, t(formatoFecha));
    m.insert(kCodigoTelefono, t(codigoTelefono));
    m.insert(kRut, t(rut));
    m.insert(kCuit, t(cuit));
    m.insert(kRuc, t(ruc));
    m.insert(kNit, t(nit));
    m.insert(kRfc, t(rfc));
    m.insert(kTipoImpuesto, t(tipoImpuesto));
    m.insert(kTasaImpuesto, r(tasaImpuesto));
    // An unset tax flag is written as "false", in line with how fromConfigMap() reads an absent
    // one. The advance-payment flag below is written as true or false only when it is set.
    m.insert(kImpuestoHabilitado, flagTexto(impuestoHabilitado.value_or(false)));
    m.insert(kRequiereAnticipo, requiereAnticipo ? flagTexto(*requiereAnticipo) : QString(QLatin1String("")));
    m.insert(kPorcentajeAnticipo, r(porcentajeAnticipo));
    m.insert(kPlazoPagoDias, plazoPagoDias ? QString::number(*plazoPagoDias) : QString(QLatin1String("")));
    m.insert(kDescuentoPagoAnticipado, r(descuentoPagoAnticipado));
    m.insert(kNotasPoliticas, t(notasPoliticas));
    m.insert(kConfiguredAt, d(configuredAt));
    m.insert(kUpdatedAt, d(updatedAt));
    return m;
}

TallerConfig TallerConfig::copyWith(const Changes &c) const
{
    // An empty member of Changes means "keep", so this method can replace a value but cannot clear
    // one. Only the two times and the five fiscal identifiers are taken from `c`.
    TallerConfig n = *this;
    if (c.configuredAt)
        n.configuredAt = c.configuredAt;
    if (c.rut)
        n.rut = c.rut;
    if (c.cuit)
        n.cuit = c.cuit;
    if (c.ruc)
        n.ruc = c.ruc;
    if (c.nit)
        n.nit = c.nit;
    if (c.rfc)
        n.rfc = c.rfc;
    if (c.updatedAt)
        n.updatedAt = c.updatedAt;
    return n;
}

TallerConfig TallerConfig::conValoresDelPais() const
{
    TallerConfig c = *this;
    // The lookup ignores case. With no country set, or a code that is not in the list, the copy
    // goes back as it was.
    const std::optional<PaisConfig> pais = PaisConfig::buscarPorCodigo(paisCodigo.value_or(QString()));
    if (!pais)
        return c;
    // Empty texts are filled as well as unset ones, since a stored setting may come back from the
    // map as an empty string. A text that is already there wins over the country's preset.
    const auto completar = [](std::optional<QString> &campo, const QString &valor) {
        if (!campo || campo->isEmpty())
            campo = valor;
    };
    completar(c.moneda, pais->moneda);
    completar(c.simboloMoneda, pais->simboloMoneda);
    completar(c.tipoImpuesto, pais->tipoImpuesto);
    // Only an unset rate is filled, so a rate of 0 the workshop chose is kept. Both sides are in
    // percent, so nothing is converted. Whether tax is on is left untouched.
    if (!c.tasaImpuesto)
        c.tasaImpuesto = pais->tasaImpuesto;
    return c;
}

std::optional<QString> TallerConfig::identificadorFiscal() const
{
    // The code is compared exactly, in upper case, unlike in PaisConfig::buscarPorCodigo(): "pe"
    // finds the country there but no identifier here. For any other country the result is none,
    // even if one of the five members holds a value.
    const QString codigo = paisCodigo.value_or(QString());
    if (codigo == QLatin1String("UY"))
        return rut;
    if (codigo == QLatin1String("AR"))
        return cuit;
    if (codigo == QLatin1String("PE"))
        return ruc;
    if (codigo == QLatin1String("CO"))
        return nit;
    if (codigo == QLatin1String("MX"))
        return rfc;
    return std::nullopt;
}

QString TallerConfig::labelIdentificadorFiscal() const
{
    // This chain must list the same codes as identificadorFiscal(), or a number would be shown
    // under the wrong name. Other countries get the general label, not the one PaisConfig holds
    // for them.
    const QString codigo = paisCodigo.value_or(QString());
    if (codigo == QLatin1String("UY"))
        return QStringLiteral("RUT");
    if (codigo == QLatin1String("AR"))
        return QStringLiteral("CUIT");
    if (codigo == QLatin1String("PE"))
        return QStringLiteral("RUC");
    if (codigo == QLatin1String("CO"))
        return QStringLiteral("NIT");
    if (codigo == QLatin1String("MX"))
        return QStringLiteral("RFC");
    return QStringLiteral("Identificación Fiscal");
}

bool TallerConfig::isConfigured() const
{
    // The name has to be present and not empty; one made only of blanks counts as present, because
    // nothing is trimmed here.
    return nombreComercial && !nombreComercial->isEmpty() && paisCodigo.has_value();
}

QString TallerConfig::toString() const
{
    // The four values go into one arg() call, which fills the places in a single pass: a workshop
    // name containing "%2" is printed as it stands.
    return QStringLiteral("TallerConfig(nombre: %1, pais: %2, configurado: %3, impuesto: %4)")
        .arg(nombreComercial.value_or(QStringLiteral("null")), paisNombre.value_or(QStringLiteral("null")),
             isConfigured() ? QStringLiteral("true") : QStringLiteral("false"),
             impuestoHabilitado.value_or(false) ? QStringLiteral("Habilitado") : QStringLiteral("Deshabilitado"));
}
