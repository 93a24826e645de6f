/*
 * Carries the workshop data from the stored record to an editable form and back. desde fills the
 * form with unset texts as empty ones; aplicarA starts from a copy of the base record and
 * overwrites just what the section edits, so the rest survives a save. The validating functions
 * are separate, and aplicarA does not call them: the caller runs them first, above all the one for
 * the country.
 */
#include "modules/configuracion/models/taller_formulario.h"

#include "core/utils/text_fold.h"

TallerFormulario TallerFormulario::desde(const TallerConfig &c)
{
    TallerFormulario f;
    f.nombreComercial = c.nombreComercial.value_or(QString());
    f.telefono = c.telefono.value_or(QString());
    f.email = c.email.value_or(QString());
    f.direccion = c.direccion.value_or(QString());
    f.logoPath = c.logoPath;
    f.impuestoHabilitado = c.impuestoHabilitado.value_or(false);
    if (c.paisCodigo)
        f.pais = PaisConfig::buscarPorCodigo(*c.paisCodigo);
    f.identificadorFiscal = c.identificadorFiscal().value_or(QString());
    return f;
}

bool TallerFormulario::guardaIdentificadorFiscal(const QString &codigoPais)
{
    // These codes have to match the branches in aplicarA that store the identifier. A country
    // listed only here would get a field whose text is never saved.
    static const QStringList codigos = {QStringLiteral("UY"), QStringLiteral("AR"), QStringLiteral("PE"),
                                        QStringLiteral("CO"), QStringLiteral("MX")};
    return codigos.contains(codigoPais.toUpper());
}

TallerConfig TallerFormulario::aplicarA(const TallerConfig &base) const
{
    // The assertion stops debug builds only. In a release build a form without a country skips the
    // block below and keeps the base record's country data.
    Q_ASSERT(pais);
    TallerConfig c = base;
    c.nombreComercial = nombreComercial.trimmed();
    c.telefono = telefono.trimmed();
    c.email = email.trimmed();
    c.direccion = direccion.trimmed();
    c.logoPath = logoPath.value_or(QString());
    if (pais) {
        // The preset's currency and tax replace the stored ones only with a new country: the
        // currency and tax cards may have changed them since the country was chosen.
        const bool otroPais = base.paisCodigo.value_or(QString()).toUpper() != pais->codigo.toUpper();
        if (otroPais) {
            c.moneda = pais->moneda;
            c.simboloMoneda = pais->simboloMoneda;
            c.tipoImpuesto = pais->tipoImpuesto;
            c.tasaImpuesto = pais->tasaImpuesto;
        }
        c.paisCodigo = pais->codigo;
        c.paisNombre = pais->nombre;
        c.codigoTelefono = pais->codigoTelefono;
        // Comes after the country fields and the possible replacement above, so that it completes
        // the record for the country now selected.
        c = c.conValoresDelPais();
        const QString fiscal = identificadorFiscal.trimmed();
        const QString codigo = pais->codigo.toUpper();
        // Only the selected country's key is written. After a change from UY to AR the text goes
        // to cuit, and this chain leaves rut as it was.
        if (codigo == QLatin1String("UY"))
            c.rut = fiscal;
        else if (codigo == QLatin1String("AR"))
            c.cuit = fiscal;
        else if (codigo == QLatin1String("PE"))
            c.ruc = fiscal;
        else if (codigo == QLatin1String("CO"))
            c.nit = fiscal;
        else if (codigo == QLatin1String("MX"))
            c.rfc = fiscal;
    }
    c.formatoFecha = kFormatoFecha;
    c.impuestoHabilitado = impuestoHabilitado;
    return c;
}

QString TallerFormulario::telefonoParaPais(const QString &telefono, const PaisConfig &pais)
{
    QString resto = telefono.trimmed();
    if (resto.isEmpty())
        return pais.codigoTelefono;
    // The old code is removed first, otherwise codes would pile up with each change of country:
    // "+598 99123" becomes "99123" and, for Argentina, "+54 99123".
    for (const PaisConfig &p : PaisConfig::paises()) {
        if (resto.startsWith(p.codigoTelefono)) {
            resto = resto.mid(p.codigoTelefono.size()).trimmed();
            break;
        }
    }
    // The outer trim matters when the phone was nothing but a code: "+598" leaves an empty rest,
    // and the blank after "+54" must go.
    return (pais.codigoTelefono + QLatin1Char(' ') + resto).trimmed();
}

QString TallerFormulario::validarNombre(const QString &nombre)
{
    return TextFold::enBlanco(nombre) ? QStringLiteral("El nombre es obligatorio") : QString();
}

QString TallerFormulario::validarTelefono(const QString &telefono)
{
    return telefono.trimmed().isEmpty() ? QStringLiteral("El teléfono es obligatorio") : QString();
}

QString TallerFormulario::validarEmail(const QString &email)
{
    // The email is optional, so an empty one passes; otherwise the only demand is an "@".
    return !email.isEmpty() && !email.contains(QLatin1Char('@')) ? QStringLiteral("Email inválido") : QString();
}

QString TallerFormulario::validarPais(const std::optional<PaisConfig> &pais)
{
    return pais ? QString() : QStringLiteral("Por favor selecciona un país");
}
