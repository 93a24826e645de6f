/*
 * Carries a product through its editor: textosIniciales() gives the opening texts, the filters
 * trim what is typed, the validators give a message or none, and construir() turns accepted texts
 * into a record. For an edit, camposCambiados() then compares the opening texts with the current
 * ones and picks the columns to write. exigirPrecios() and precioEnCentimos() work on the row map
 * instead, so they do not depend on the form. Nothing is kept between calls except compiled
 * patterns.
 */
#include "core/records/producto_formulario.h"

#include "core/regional/formato_moneda.h"
#include "core/utils/app_error.h"
#include "core/utils/text_fold.h"
#include "core/records/orden_montos.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtNumeric>
#include <cmath>

namespace ProductoFormulario {

namespace {

// QString::toDouble reads the C locale without group separators, as the order forms do: "1,234"
// is refused rather than read as 1234.
std::optional<double> leer(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> numero(const QString &texto)
{
    const std::optional<double> v = leer(texto);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

// A number outside the 64-bit range and text that is no number both come back as none;
// validarStock() tells them apart by checking the pattern first.
std::optional<qint64> entero(const QString &texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Blank text becomes none, so that an emptied optional field is stored as null rather than as an
// empty text.
std::optional<QString> oNada(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

QString dosDecimales(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

QString filtrarPrecio(const QString &texto)
{
    // A comma where the point goes stays, so that the field can say to use the point rather than
    // turn "12,5" into 125 or 12 unseen.
    static const QRegularExpression patron(QStringLiteral("^\\d+[.,]?\\d{0,2}"));
    // The pattern is anchored only at the start, so whatever follows the match is cut off:
    // "12.3.4" keeps "12.3". Without a match the field becomes empty.
    const QRegularExpressionMatch m = patron.match(texto);
    return m.hasMatch() ? m.captured(0) : QString();
}

QString filtrarDigitos(const QString &texto)
{
    QString out;
    // The comparison with '0' and '9' admits ASCII digits only, where QChar::isDigit would let
    // other scripts' digits through. A sign goes too: "-5" becomes "5".
    for (const QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    return out;
}

std::optional<QString> validarNombre(const QString &texto)
{
    if (TextFold::enBlanco(texto))
        return QStringLiteral("El nombre es obligatorio");
    return std::nullopt;
}

std::optional<QString> validarStock(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Requerido");
    // The pattern runs before the conversion, so a failure of entero() further down can only mean
    // a number out of range.
    static const QRegularExpression digitos(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digitos.match(t).hasMatch())
        return kStockNoEntero;
    const std::optional<qint64> v = entero(t);
    // The sign is tested before the size, so a negative number too long for 64 bits is reported as
    // below 0 and not as too large. "-0" converts to 0 and passes.
    if (t.startsWith(QLatin1Char('-')) && (!v || *v < 0))
        return QStringLiteral("Debe ser ≥ 0");
    // Digits only, yet no 64-bit integer: more than the stock column holds.
    if (!v)
        return kStockDemasiadoGrande;
    return std::nullopt;
}

namespace {

// A price as the order forms read an amount: a number with a point; a comma, letters or a figure
// beyond the bounds get their message naming the field. Below the field's least, `menor`.
std::optional<QString> validarPrecio(const QString &texto, const QString &campo, bool ceroValido, const char *menor)
{
    const std::optional<double> v = leer(texto);
    // Text that is no number is handed over as NaN, which gets it the same message as a figure
    // outside the bounds.
    if (!v)
        return OrdenMontos::errorValorMonto(qQNaN(), campo);
    // Only finite values can be answered with `menor`; "-inf" goes on to the bounds message. With
    // ceroValido false, 0 is refused here although the general bounds begin at 0.
    if (std::isfinite(*v) && (*v < 0 || (*v == 0 && !ceroValido)))
        return QString::fromUtf8(menor);
    return OrdenMontos::errorValorMonto(*v, campo);
}

} // namespace

std::optional<QString> validarPrecioCompra(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    return validarPrecio(texto, kCampoPrecioCompra, true, "Debe ser ≥ 0");
}

std::optional<QString> validarPrecioVenta(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return QStringLiteral("Requerido");
    return validarPrecio(texto, kCampoPrecioVenta, false, "Debe ser > 0");
}

void exigirPrecios(const QVariantMap &fila)
{
    const auto exigir = [&fila](const char *columna, const QString &campo, bool admiteNulo) {
        const auto it = fila.constFind(QLatin1String(columna));
        // An absent column passes, so a partial update may carry just one price. A null passes
        // early only for the purchase price; for the sale price it goes on to the conversion.
        if (it == fila.cend() || (admiteNulo && it->isNull()))
            return;
        bool ok = false;
        const double v = it->toDouble(&ok);
        // The dereference relies on errorValorMonto() giving a message for NaN, as it refuses
        // whatever is not finite.
        if (!ok)
            throw InputRefusal(*OrdenMontos::errorValorMonto(qQNaN(), campo));
        OrdenMontos::exigirMonto(v, campo);
    };
    exigir("precio_compra", kCampoPrecioCompra, true);
    exigir("precio_venta", kCampoPrecioVenta, false);
}

void precioEnCentimos(QVariantMap &fila)
{
    // Changes the caller's map in place: 2.675 becomes 2.68. Absent, null and non-numeric prices
    // stay as they are, so this is no replacement for exigirPrecios().
    for (const char *columna : {"precio_compra", "precio_venta"}) {
        const auto it = fila.find(QLatin1String(columna));
        if (it == fila.end() || it->isNull())
            continue;
        bool ok = false;
        const double v = it->toDouble(&ok);
        if (ok)
            *it = OrdenMontos::redondear(v);
    }
}

QString textoCodigoDuplicado(const QString &nombreProducto)
{
    return QStringLiteral("Este código ya existe en: ") + nombreProducto;
}

QString Margen::palabras() const
{
    // The mark is one symbol and a blank.
    const qsizetype blank = texto.indexOf(u' ');
    // A blank at index 1 or 2 leaves room for a mark of one or two UTF-16 units. The letter test
    // keeps a text that merely starts with a short word whole, and blank > 0 ensures that at(0)
    // exists.
    return blank > 0 && blank <= 2 && !texto.at(0).isLetterOrNumber() ? texto.mid(blank + 1) : texto;
}

std::optional<Margen> margen(const QString &precioCompra, const QString &precioVenta)
{
    const std::optional<double> compra = numero(precioCompra);
    const std::optional<double> venta = numero(precioVenta);
    // The purchase price is the divisor below, hence the refusal of 0.
    if (!compra || !venta || *compra == 0)
        return std::nullopt;
    const double diferencia = *venta - *compra;
    // The margin is relative to the purchase price, not to the sale price: buying at 100 and
    // selling at 150 gives 50 and 50.0%, buying at 100 and selling at 80 gives -20 and -20.0%. The
    // loss text drops both signs, as its word already says it.
    const double porcentaje = diferencia / *compra * 100;
    if (diferencia > 0)
        return Margen{
            Margen::Tipo::Ganancia,
            QStringLiteral("✓ Ganancia: %1 (%2%)").arg(textoMoneda(diferencia), QString::number(porcentaje, 'f', 1))};
    if (diferencia == 0)
        return Margen{Margen::Tipo::SinGanancia, QStringLiteral("⚠ Sin ganancia")};
    return Margen{Margen::Tipo::Perdida,
                  QStringLiteral("⚠ Pérdida: %1 (%2%)")
                      .arg(textoMoneda(std::abs(diferencia)), QString::number(std::abs(porcentaje), 'f', 1))};
}

Textos textosIniciales(const std::optional<Producto> &producto)
{
    if (!producto)
        return Textos{.stock = QStringLiteral("0"), .stockMinimo = QStringLiteral("5")};
    const Producto &p = *producto;
    // These texts are also the baseline for camposCambiados(), so their format matters. A price of
    // 2.5 opens as "2.50"; retyping it as "2.5" counts as a change, though the value written is
    // the same.
    return Textos{.nombre = p.nombre,
                  .codigo = p.codigoInterno.value_or(QString()),
                  .descripcion = p.descripcion.value_or(QString()),
                  .stock = QString::number(p.stockActual),
                  .stockMinimo = QString::number(p.stockMinimo),
                  .precioCompra = p.precioCompra ? dosDecimales(*p.precioCompra) : QString(),
                  .precioVenta = dosDecimales(p.precioVenta),
                  .ubicacion = p.ubicacion.value_or(QString())};
}

Producto construir(const Textos &t, const std::optional<Producto> &original, const std::optional<QString> &fotoPath,
                   const QString &ahora)
{
    Producto p;
    p.id = original ? original->id : std::nullopt;
    p.nombre = t.nombre.trimmed();
    p.descripcion = oNada(t.descripcion);
    p.codigoInterno = oNada(t.codigo);
    // The fallbacks to 0 hide unreadable text, so the validators must have passed first. A blank
    // minimum would become 0 here, not the usual 5.
    p.stockActual = entero(t.stock).value_or(0);
    p.stockMinimo = entero(t.stockMinimo).value_or(0);
    p.precioCompra = t.precioCompra.trimmed().isEmpty() ? std::nullopt : numero(t.precioCompra);
    p.precioVenta = numero(t.precioVenta).value_or(0);
    p.ubicacion = oNada(t.ubicacion);
    p.fotoPath = fotoPath;
    // An edited product that has no creation time gets `ahora`, like a new one.
    p.createdAt = original && original->createdAt ? original->createdAt : std::optional<QString>(ahora);
    p.updatedAt = ahora;
    return p;
}

QVariantMap camposCambiados(const Textos &iniciales, const Textos &actuales, const Producto &producto,
                            bool fotoCambiada)
{
    // Values come from the finished record and not from the typed text, so they are already
    // trimmed and converted, and a cleared optional field is written as null. An empty result
    // means that no field changed; updated_at is not among the columns returned.
    const QVariantMap fila = producto.toMap();
    QVariantMap campos;
    const auto siCambio = [&](const QString &inicial, const QString &actual, const char *columna) {
        if (inicial != actual)
            campos.insert(QLatin1String(columna), fila.value(QLatin1String(columna)));
    };
    siCambio(iniciales.nombre, actuales.nombre, "nombre");
    siCambio(iniciales.codigo, actuales.codigo, "codigo_interno");
    siCambio(iniciales.descripcion, actuales.descripcion, "descripcion");
    siCambio(iniciales.stock, actuales.stock, "stock_actual");
    siCambio(iniciales.stockMinimo, actuales.stockMinimo, "stock_minimo");
    siCambio(iniciales.precioCompra, actuales.precioCompra, "precio_compra");
    siCambio(iniciales.precioVenta, actuales.precioVenta, "precio_venta");
    siCambio(iniciales.ubicacion, actuales.ubicacion, "ubicacion");
    if (fotoCambiada)
        campos.insert(QStringLiteral("foto_path"), fila.value(QStringLiteral("foto_path")));
    return campos;
}

} // namespace ProductoFormulario
