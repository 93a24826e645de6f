#pragma once

#include "core/records/orden_montos.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The layout a receipt is built with. Both thermal types give the 80 mm ticket; the 58 mm type
// produces exactly the 80 mm document, at the 80 mm width.
enum class TipoImpresora { a4, termica80mm, termica58mm };

// The printer type for a name as the receipt's workshop data carries it. The name is compared
// in lower case and is not trimmed: "termica", "termica80", "termica_80mm", "80mm", "ticket",
// "pos" give termica80mm; "termica58", "termica_58mm", "58mm", "mini" give termica58mm; any
// other text, or none, gives a4.
TipoImpresora tipoImpresoraDesdeTexto(const std::optional<QString> &nombre);

// One part line as the receipt prints it.
struct RepuestoRecibo {
    QString nombre;
    int cantidad = 1;
    double precio = 0.0; // unit price as recorded on the line
    double subtotal() const { return OrdenMontos::redondear(cantidad * precio); }
};

// What the receipt prints of an order. Nothing else of the order reaches the document: its
// state, technician, backup request and the device PIN stay out.
struct ReciboOrdenDatos {
    std::optional<qint64> id;
    QString numeroOrden;
    std::optional<QString> clienteNombre;
    std::optional<QString> clienteTelefono;
    std::optional<QString> clienteEmail;
    std::optional<QString> equipoMarca;
    std::optional<QString> equipoModelo;
    std::optional<QString> equipoSerie;
    std::optional<QString> problema;
    std::optional<QString> diagnostico;
    QDateTime fechaIngreso;
    std::optional<QDateTime> fechaEstimada;
    double costoManoObra = 0.0;
    double costoRepuestos = 0.0; // the parts cost stored on the order
    // The order's stored amounts: what the customer owes is its total, discount and tax included.
    double subtotal = 0.0;
    double descuento = 0.0;
    double impuesto = 0.0;
    double total = 0.0;
    QList<RepuestoRecibo> repuestos;
    std::optional<QString> tipoAutorizacion;
    std::optional<double> presupuestoMaximo;
    bool sinLimitePresupuesto = false;
};

// What the receipt prints of the workshop. An empty stored text is a value; only a missing key
// is none (and "TALLER" for the name). No fiscal identifier, country or currency; of the tax only
// what names the order's tax line.
struct ReciboTallerDatos {
    QString nombreTaller = QStringLiteral("TALLER");
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> direccion;
    std::optional<QString> logoPath;
    std::optional<QString> tipoImpresora = QStringLiteral("a4");
    // The tax the order pages apply: its name ("IVA", the country's when none is stored), rate
    // in percent and switch.
    QString nombreImpuesto = QStringLiteral("Impuesto");
    double tasaImpuesto = 0.0;
    bool impuestoHabilitado = false;
};

// Everything one receipt is drawn from. The same document paints the PDF and the printed page.
struct ReciboDocumento {
    ReciboOrdenDatos orden;
    ReciboTallerDatos taller;
    std::optional<QByteArray> logo; // the logo file's bytes, when there is one
    QDateTime generadoEn;           // the moment printed at the foot of the receipt

    TipoImpresora tipo() const { return tipoImpresoraDesdeTexto(taller.tipoImpresora); }
};
