#pragma once

#include "core/records/impuesto_config.h"
#include "core/records/orden.h"
#include "core/records/orden_montos.h"
#include "core/records/producto.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One part line of an intake: from stock (the product's id) or external (typed name, no stock).
struct LineaRepuestoIngreso {
    std::optional<qint64> productoId;
    QString nombre;
    int cantidad = 1;
    double precioUnitario = 0.0;

    bool esManual() const { return !productoId.has_value(); }
    double monto() const { return OrdenMontos::redondear(cantidad * precioUnitario); }
};

// Everything the new-order form hands over when "Guardar" is pressed.
struct IngresoOrden {
    qint64 clienteId = 0;
    // The customer's registered device that was picked; otherwise the new device's fields.
    std::optional<qint64> equipoExistenteId;
    QString tipo;
    QString marca;
    QString modelo;
    QString serie;
    // The physical-condition texts (a row only when one of them is not blank).
    QString condicionFisica;
    QString accesorios;
    QString observaciones;
    // The intake photos, already fitted and encoded as JPEG (FotoEquipoHelper::_comprimirImagen).
    QList<QByteArray> fotosJpeg;
    // The order's intake values and amounts; ids, state and intake time are set by the save.
    Orden orden;
    QList<LineaRepuestoIngreso> lineas;
};

// What one intake wrote.
struct IngresoGuardado {
    qint64 ordenId = 0;
    qint64 equipoId = 0;
    QStringList fotos; // the stored photo files
};

// The write of a new order's intake: new device, physical condition, photos, the order in state
// recepcion and its part lines with their stock moves, all in ONE transaction. Any failure (a
// stock line refused because the stock fell meanwhile included) leaves nothing written and no
// photo file behind, so the form can simply be saved again.
class OrdenIngresoService {
public:
    OrdenIngresoService() = delete;

    // Needs the "ordenes" right to create. Raises the error (logged) when anything fails.
    static IngresoGuardado guardarIngreso(const IngresoOrden &ingreso);

    // Adds `cantidad` of a product from stock to the form's lines: a new line at the product's sale
    // price, or more of the line that already holds the product (keeping its first price). A sum
    // above the product's stock changes nothing and answers "Stock insuficiente. Máximo
    // disponible: " + stock. A line outside the amount bounds (OrdenMontos::errorLinea) is refused
    // with its message too.
    static std::optional<QString> agregarDesdeStock(QList<LineaRepuestoIngreso> &lineas, const Producto &producto,
                                                    int cantidad);

    // The discount must lie within 0 and the subtotal.
    static bool descuentoValido(double descuento, double subtotal);
    // The amounts the save refuses, each with its field's message (labour first, then each line's
    // quantity, price and amount, the discount's bounds, the budget) and last a discount above the
    // subtotal (kErrorDescuento). Raises AppError.
    static void validarMontos(const IngresoOrden &ingreso);
    static inline const QString kErrorDescuento = QStringLiteral("El descuento debe estar entre 0 y el subtotal");

    // What the form reads of the settings: the tax, and the workshop's country code (empty when
    // none is set). The data layer's failures pass through.
    static ImpuestoConfig impuestoConfigurado();
    static QString paisConfigurado();
};
