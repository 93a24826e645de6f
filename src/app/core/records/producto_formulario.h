#pragma once

#include "core/records/producto.h"

#include <QString>
#include <QVariantMap>
#include <optional>

// The product editor's rules, apart from its widgets: what the fields accept, their messages,
// the margin line and the record a save writes.
namespace ProductoFormulario {

// What a price field keeps of a typed text: its longest beginning made of digits, an optional
// point (or a comma, which the field's rule then refuses) and at most two more digits
// ("12.345" → "12.34", "12,5" → "12,5"); empty when it does not begin with a digit (".5" → "").
QString filtrarPrecio(const QString &texto);
// What a stock field keeps: the digits only.
QString filtrarDigitos(const QString &texto);

// Field rules: the message under the field, or none when the text passes.
std::optional<QString> validarNombre(const QString &texto);       // "El nombre es obligatorio"
// A stock: "Requerido" when blank, kStockNoEntero for anything but a whole number (letters, a
// decimal), "Debe ser ≥ 0" below 0, kStockDemasiadoGrande beyond what the column holds.
std::optional<QString> validarStock(const QString &texto);
inline const QString kStockNoEntero = QStringLiteral("Debe ser un número entero");
inline const QString kStockDemasiadoGrande = QStringLiteral("Número demasiado grande");
// A price is read as every typed amount of the program: a number with a point within
// 0 … 999999999.99. Text that is no such number ("12,5", letters) and a figure beyond the bounds
// show the order forms' message naming the field ("El precio de venta debe ser un número entre 0
// y 999999999.99, con punto decimal"); a negative purchase price "Debe ser ≥ 0"; a sale price of
// 0 or less "Debe ser > 0".
std::optional<QString> validarPrecioCompra(const QString &texto); // may be empty
std::optional<QString> validarPrecioVenta(const QString &texto);  // "Requerido" when blank
// The names the amount refusals give the two prices.
inline const QString kCampoPrecioCompra = QStringLiteral("El precio de compra");
inline const QString kCampoPrecioVenta = QStringLiteral("El precio de venta");
// The write operations' own check of a row about to be stored: precio_compra (when present and not
// null) and precio_venta (when present) must be finite amounts within the same bounds. Raises
// AppError with the field's message otherwise.
void exigirPrecios(const QVariantMap &fila);
// Puts the row's prices (those present and numbers) in cents, so that a stock line's unit price
// is what the product shows.
void precioEnCentimos(QVariantMap &fila);
// "Este código ya existe en: " + the name of the product that holds the code.
QString textoCodigoDuplicado(const QString &nombreProducto);

// The margin line under the prices: none while a price is not a number or the purchase price is
// 0; otherwise "✓ Ganancia: $50.00 (50.0%)", "⚠ Sin ganancia" or "⚠ Pérdida: $20.00 (20.0%)".
struct Margen {
    enum class Tipo { Ganancia, SinGanancia, Perdida };
    Tipo tipo;
    QString texto;
    // The text without its leading mark ("Pérdida: $20.00 (20.0%)"): a screen draws an icon in
    // the mark's place.
    QString palabras() const;
};
std::optional<Margen> margen(const QString &precioCompra, const QString &precioVenta);

// The texts of the form, as typed.
struct Textos {
    QString nombre;
    QString codigo;
    QString descripcion;
    QString stock;
    QString stockMinimo;
    QString precioCompra;
    QString precioVenta;
    QString ubicacion;
};
// The form's first texts: the product's values, or stock "0" and minimum "5" for a new one.
Textos textosIniciales(const std::optional<Producto> &producto);
// The record a save writes from texts that passed the rules: the edited product's id and
// creation time (now for a new product), trimmed texts or none when blank, `fotoPath`, and
// updatedAt = `ahora`.
Producto construir(const Textos &t, const std::optional<Producto> &original, const std::optional<QString> &fotoPath,
                   const QString &ahora);

// The columns of the edited product's row that a save writes: those whose text differs from the
// text the form opened with (`iniciales`), with the value `producto` (construir of `actuales`)
// gives them, and foto_path when `fotoCambiada`. Nothing the user left alone is written back, so
// a stock figure changed meanwhile by an order is kept.
QVariantMap camposCambiados(const Textos &iniciales, const Textos &actuales, const Producto &producto,
                            bool fotoCambiada);

} // namespace ProductoFormulario
