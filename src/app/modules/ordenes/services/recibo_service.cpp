/*
 * Turns a saved work order and the workshop's settings into the bytes of a PDF receipt. Data is
 * gathered first: the order, its part lines, the workshop data, the logo bytes and the time are
 * copied into one ReciboDocumento, and the fonts are loaded. Painting then works from that
 * document alone, handing it to ReciboPainter over an in-memory writer. The remaining helpers
 * settle what is printed: amounts and tax label, lookup code, authorization text, dates and
 * currency.
 */
#include "modules/ordenes/services/recibo_service.h"

#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/records/taller_config.h"
#include "core/records/orden_montos.h"
#include "modules/ordenes/services/recibo_painter.h"
#include "core/records/orden.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>
#include <cmath>

// The settings a receipt asks the database for. leerTallerConfig requests exactly this list, so a
// workshop setting added to the receipt needs its key here too.
const QStringList &ReciboService::clavesTaller()
{
    static const QStringList claves = {
        QStringLiteral("taller.nombre_comercial"),
        QStringLiteral("taller.telefono"),
        QStringLiteral("taller.email"),
        QStringLiteral("taller.direccion"),
        QStringLiteral("taller.logo_path"),
        QStringLiteral("taller.pais_codigo"),
        QStringLiteral("taller.pais_nombre"),
        QStringLiteral("taller.moneda"),
        QStringLiteral("taller.simbolo_moneda"),
        QStringLiteral("taller.rut"),
        QStringLiteral("taller.cuit"),
        QStringLiteral("taller.ruc"),
        QStringLiteral("taller.nit"),
        QStringLiteral("taller.rfc"),
        QStringLiteral("taller.tipo_impuesto"),
        QStringLiteral("taller.tasa_impuesto"),
        QStringLiteral("taller.impuesto_habilitado"),
    };
    return claves;
}

TallerConfig ReciboService::leerTallerConfig()
{
    return TallerConfig::fromConfigMap(SQLiteService::getMultipleConfigs(clavesTaller()));
}

// Does the work that reaches outside the document: part lines from the database, the logo from
// disk, and the fonts. Fonts must be loaded on the UI thread before any painting elsewhere, so
// call this there; the result can then go to generarRecibo on a worker.
ReciboDocumento ReciboService::prepararRecibo(const Orden &orden, const TallerConfig &taller,
                                              const std::optional<QString> &tipoImpresoraOverride)
{
    // The id is the key for reading the part lines below, so an order without one is refused
    // before anything is read.
    if (!orden.id)
        throw AppError(QStringLiteral("No se puede generar el recibo de una orden que no fue guardada"));
    ReciboDocumento d;
    // A failed read answers no lines (and logs its own line): the receipt goes without them.
    d.orden = _convertirOrdenAMap(orden, SQLiteService::getRepuestosOrden(*orden.id));
    d.taller = _convertirTallerConfigAMap(taller);
    // Without an override the type stays "a4", as set by _convertirTallerConfigAMap.
    if (tipoImpresoraOverride)
        d.taller.tipoImpresora = tipoImpresoraOverride;
    d.logo = _cargarLogo(d.taller.logoPath);
    d.generadoEn = QDateTime::currentDateTime();
    ReciboPainter::cargarFuentes();
    return d;
}

namespace {
QByteArray escribirPdf(const ReciboDocumento &documento)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the writer before the bytes are returned and while the buffer
        // it writes to still exists.
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Quorvex Workshop"));
        writer.setTitle(QStringLiteral("Recibo ") + documento.orden.numeroOrden);
        // Page size has to be set before painting begins, because a painter already active on the
        // device would keep the old size for the current page.
        ReciboPainter::configurarPagina(writer, documento);
        ReciboPainter::pintar(writer, documento);
    }
    return bytes;
}
} // namespace

QByteArray ReciboService::generarReciboPdf(const Orden &orden, const TallerConfig &taller,
                                           const std::optional<QString> &tipoImpresoraOverride)
{
    return generarRecibo(prepararRecibo(orden, taller, tipoImpresoraOverride));
}

QByteArray ReciboService::generarRecibo(const ReciboDocumento &documento)
{
    // The painter picks the layout from the document's printer type (58 mm paints as 80 mm).
    return escribirPdf(documento);
}

// For callers that already hold the receipt data: no database or logo file is read. It loads the
// fonts itself, so the UI thread rule for the first load applies here as well.
QByteArray ReciboService::generarRecibo(const std::optional<QByteArray> &logo, const ReciboOrdenDatos &orden,
                                        const ReciboTallerDatos &taller, const QDateTime &generadoEn)
{
    ReciboPainter::cargarFuentes();
    return generarRecibo(ReciboDocumento{orden, taller, logo, generadoEn});
}

ReciboOrdenDatos ReciboService::_convertirOrdenAMap(const Orden &orden, const RowList &repuestos)
{
    ReciboOrdenDatos d;
    d.id = orden.id;
    d.numeroOrden = orden.numeroOrden();
    d.clienteNombre = orden.clienteNombre;
    d.clienteTelefono = orden.clienteTelefono;
    d.clienteEmail = orden.clienteEmail;
    d.equipoMarca = orden.equipoMarca;
    d.equipoModelo = orden.equipoModelo;
    d.equipoSerie = orden.equipoSerie;
    d.problema = orden.problemaReportado;
    d.diagnostico = orden.diagnostico;
    d.fechaIngreso = orden.fechaIngreso;
    d.fechaEstimada = orden.fechaEstimada;
    d.costoManoObra = orden.costoManoObra;
    d.costoRepuestos = orden.costoRepuestos;
    d.subtotal = orden.subtotal;
    d.descuento = orden.descuento;
    d.impuesto = orden.impuesto;
    d.total = orden.total;
    d.tipoAutorizacion = orden.tipoAutorizacion;
    d.presupuestoMaximo = orden.presupuestoMaximo;
    d.sinLimitePresupuesto = orden.sinLimitePresupuesto;
    for (const QVariantMap &r : repuestos) {
        RepuestoRecibo linea;
        // The product's current name while it exists in stock, else the name typed for the line.
        const QVariant producto = r.value(QStringLiteral("producto_nombre"));
        const QVariant manual = r.value(QStringLiteral("nombre_manual"));
        linea.nombre = !producto.isNull() ? producto.toString() : manual.toString();
        const QVariant cantidad = r.value(QStringLiteral("cantidad"));
        // A NULL or absent column gives a null QVariant: the quantity then counts as 1, and the
        // price below as 0.
        linea.cantidad = cantidad.isNull() ? 1 : int(cantidad.toLongLong());
        const QVariant precio = r.value(QStringLiteral("precio_unitario"));
        linea.precio = precio.isNull() ? 0.0 : precio.toDouble();
        d.repuestos.append(linea);
    }
    return d;
}

ReciboTallerDatos ReciboService::_convertirTallerConfigAMap(const TallerConfig &taller)
{
    ReciboTallerDatos d;
    // Only an unset name becomes "TALLER"; a stored empty one is kept.
    d.nombreTaller = taller.nombreComercial.value_or(QStringLiteral("TALLER"));
    d.telefono = taller.telefono;
    d.email = taller.email;
    d.direccion = taller.direccion;
    d.logoPath = taller.logoPath;
    d.tipoImpresora = QStringLiteral("a4");
    // An unset tax name or rate is the country's, as the settings show and the order pages use.
    const TallerConfig conPais = taller.conValoresDelPais();
    if (conPais.tipoImpuesto && !conPais.tipoImpuesto->trimmed().isEmpty())
        d.nombreImpuesto = conPais.tipoImpuesto->trimmed();
    d.tasaImpuesto = conPais.tasaImpuesto.value_or(0.0);
    // Taken from the workshop's own settings, not from the country's values: unset means tax is
    // off.
    d.impuestoHabilitado = taller.impuestoHabilitado.value_or(false);
    return d;
}

// Any failure gives nullopt rather than an error, so a moved or unreadable logo never stops a
// receipt.
std::optional<QByteArray> ReciboService::_cargarLogo(const std::optional<QString> &logoPath)
{
    if (!logoPath || logoPath->isEmpty())
        return std::nullopt;
    const QFileInfo info(*logoPath);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    QFile f(*logoPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    // readAll has no failure result of its own, so the error state is what tells a partial read
    // from a full one.
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool ReciboService::_tieneCostos(const ReciboOrdenDatos &orden)
{
    // A part line counts even when its price is zero.
    return orden.costoManoObra > 0 || orden.costoRepuestos > 0 || !orden.repuestos.isEmpty();
}

ReciboService::Importes ReciboService::_importes(const ReciboOrdenDatos &o, const ReciboTallerDatos &t)
{
    using OrdenMontos::redondear;
    Importes m;
    m.descuento = redondear(o.descuento);
    m.impuesto = redondear(o.impuesto);
    // Rows that never had their amounts written (only labour and parts) owe labour plus parts.
    m.subtotal = redondear(o.subtotal);
    if (m.subtotal == 0.0)
        m.subtotal = redondear(redondear(o.costoManoObra) + redondear(o.costoRepuestos));
    m.total = redondear(o.total);
    // A zero total is replaced only when discount and tax are zero too. With subtotal 50 and
    // discount 50, the stored total of 0 is genuine and stays.
    if (m.total == 0.0 && m.descuento == 0.0 && m.impuesto == 0.0)
        m.total = m.subtotal;
    // With tax off and none stored, the label stays unset. Tax stored earlier is still labelled
    // after the workshop turns tax off.
    if (!t.impuestoHabilitado && m.impuesto == 0.0)
        return m;
    // The rate printed is the one the stored tax was computed with: the workshop's, unless it
    // changed since; then the one the order's own figures give.
    const double base = redondear(m.subtotal - m.descuento);
    double tasa = t.tasaImpuesto;
    // Example: subtotal 100, discount 10, stored tax 17.10, workshop rate 21. The base of 90 would
    // give 18.90, which doesn't match, so the rate becomes 17.10 / 90 = 19%. A zero base can't be
    // divided by and keeps the workshop's rate.
    if (base != 0.0 && std::fabs(redondear(base * tasa / 100.0) - m.impuesto) > 0.005)
        tasa = std::round(m.impuesto / base * 10000.0) / 100.0;
    QString cifra = QString::number(tasa, 'f', 2);
    // Trailing zeros go first, then a bare point: "10.50" becomes "10.5" and "20.00" becomes "20".
    // The point stops the loop, so the zero of 20 survives.
    while (cifra.endsWith(QLatin1Char('0')))
        cifra.chop(1);
    if (cifra.endsWith(QLatin1Char('.')))
        cifra.chop(1);
    m.etiquetaImpuesto = t.nombreImpuesto + QStringLiteral(" (") + cifra + QStringLiteral("%)");
    return m;
}

// Joins the last six characters of the number, without dashes and in upper case, to the last three
// digits of the id. "ot-2024-0157" with id 1234 gives "240157" + "234" = "240157234". Short ids
// aren't padded, and no id adds nothing.
QString ReciboService::_generarCodigoConsulta(const QString &numeroOrden, std::optional<qint64> id)
{
    QString numero = numeroOrden;
    numero.remove(QLatin1Char('-'));
    numero = numero.toUpper();
    if (numero.size() > 6)
        numero = numero.right(6);
    QString sufijo = id ? QString::number(*id) : QString();
    if (sufijo.size() > 3)
        sufijo = sufijo.right(3);
    return numero + sufijo;
}

// An unset or unrecognized type reads as pending.
QString ReciboService::_infoAutorizacion(const std::optional<QString> &tipoAutorizacion)
{
    const QString t = tipoAutorizacion.value_or(QString());
    if (t == TipoAutorizacion::diagnosticoGratis)
        return QStringLiteral("Autoriza diagnóstico (sin costo)");
    if (t == TipoAutorizacion::diagnosticoPago)
        return QStringLiteral("Autoriza diagnóstico (con costo)");
    if (t == TipoAutorizacion::reparacionDirecta)
        return QStringLiteral("Autoriza reparación directa");
    if (t == TipoAutorizacion::presupuestoPrevio)
        return QStringLiteral("Requiere presupuesto previo");
    return QStringLiteral("Autorización pendiente");
}

QString ReciboService::_dateFormat(const QDateTime &fecha)
{
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

QString ReciboService::_dateTimeFormat(const QDateTime &fecha)
{
    // Case matters in the pattern: MM is the month, mm the minutes, and HH the 24-hour clock.
    return fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Uses a fixed US locale, so the output doesn't depend on the machine: 1234.5 gives "$1,234.50".
// The absolute value is formatted so that the minus goes before the dollar sign, as in
// "-$1,234.50".
QString ReciboService::_currencyFormat(double monto)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Rounded to cents first, so that -0.001 prints as $0.00 and not as -$0.00.
    const double centavos = std::round(monto * 100.0);
    const QString cifra = us.toString(std::fabs(centavos) / 100.0, 'f', 2);
    return (centavos < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + cifra;
}

