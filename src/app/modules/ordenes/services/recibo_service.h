#pragma once

#include "modules/ordenes/services/recibo_documento.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <optional>

struct Orden;
struct TallerConfig;

// Builds the intake receipt of a work order: the document the workshop hands to the customer
// when a device is taken in, as an A4 page or an 80 mm ticket. Static operations only; it writes
// nothing. The hand-over to the system print dialog is ReciboPrinter's (it needs widgets); both
// paint the same ReciboDocumento with ReciboPainter.
class ReciboService {
public:
    ReciboService() = delete;

    // The configuration keys the callers read the workshop record from: the workshop's data and
    // its tax.
    static const QStringList &clavesTaller();
    // The workshop record over those keys, as stored in the database.
    static TallerConfig leerTallerConfig();

    // Steps of every receipt: the order's part lines from the database, the receipt's order and
    // workshop data (with `tipoImpresoraOverride` as the printer type when given) and the logo's
    // bytes. Fails for an order without an id. Call it on the thread that owns the database.
    static ReciboDocumento prepararRecibo(const Orden &orden, const TallerConfig &taller,
                                          const std::optional<QString> &tipoImpresoraOverride = std::nullopt);
    // The receipt as PDF bytes; A4 unless a printer type is given (names as tipoImpresoraDesdeTexto).
    // Failures reach the caller.
    static QByteArray generarReciboPdf(const Orden &orden, const TallerConfig &taller,
                                       const std::optional<QString> &tipoImpresoraOverride = std::nullopt);
    // The PDF of the layout the workshop data's printer type selects. Touches no database, so
    // it may run on a worker thread once the fonts are loaded (prepararRecibo loads them).
    static QByteArray generarRecibo(const ReciboDocumento &documento);
    static QByteArray generarRecibo(const std::optional<QByteArray> &logo, const ReciboOrdenDatos &orden,
                                    const ReciboTallerDatos &taller,
                                    const QDateTime &generadoEn = QDateTime::currentDateTime());

    // --- Pieces of the receipt, shared by both layouts ---

    // The order's fields the receipt prints; `repuestos` are getRepuestosOrden rows.
    static ReciboOrdenDatos _convertirOrdenAMap(const Orden &orden, const QList<QVariantMap> &repuestos);
    static ReciboTallerDatos _convertirTallerConfigAMap(const TallerConfig &taller);
    // The logo file's bytes; none for an empty or missing path, a missing file or a read failure.
    static std::optional<QByteArray> _cargarLogo(const std::optional<QString> &logoPath);
    // Whether the costs block is printed: labour or stored parts cost above 0, or any part line.
    static bool _tieneCostos(const ReciboOrdenDatos &orden);
    // The figures under the labour and parts lines: the order's subtotal, discount, tax and total
    // as stored (what the customer owes), and the tax line's label, "IVA (15%)", while the
    // workshop's tax is on or the order carries a tax (none otherwise).
    struct Importes {
        double subtotal = 0.0;
        double descuento = 0.0;
        double impuesto = 0.0;
        double total = 0.0;
        std::optional<QString> etiquetaImpuesto;
    };
    static Importes _importes(const ReciboOrdenDatos &orden, const ReciboTallerDatos &taller);
    // The enquiry code: the order number without "-", upper case, its last 6 characters,
    // followed by the last 3 digits of the id (ORD-20240115-007, 7 → 1150077).
    static QString _generarCodigoConsulta(const QString &numeroOrden, std::optional<qint64> id);
    // The authorisation wording of a `tipo_autorizacion` key.
    static QString _infoAutorizacion(const std::optional<QString> &tipoAutorizacion);
    // "dd/MM/yyyy", "dd/MM/yyyy HH:mm", and money as "$" + US-style amount ($1,234.50, -$5.00).
    static QString _dateFormat(const QDateTime &fecha);
    static QString _dateTimeFormat(const QDateTime &fecha);
    static QString _currencyFormat(double monto);
};
