/*
 * Builds an order receipt as a tree of print blocks and paints it on a single page, either A4 or a
 * narrow ticket. Painting and measuring both go through componer, which decodes the logo, loads
 * the fonts, builds the tree for the printer type and lays it out against the device given. The
 * builders only arrange blocks; dates, money formats, amounts and the query code come from
 * ReciboService. The ticket page grows with its content, while the A4 page is fixed and its
 * drawing shrinks to fit. Painting does not set the page, so configurarPagina has to run before
 * pintar.
 */
#include "modules/ordenes/services/recibo_painter.h"

#include "core/utils/app_error.h"
#include "core/records/orden_montos.h"
#include "modules/ordenes/services/recibo_service.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>
#include <tuple>
#include <utility>

using namespace PrintBlocks;

namespace {

// --- Colours ---
const QColor kGrisBorde(0xE5, 0xE7, 0xEB);
const QColor kGrisFondo(0xF9, 0xFA, 0xFB);
const QColor kGrisTexto(0x6B, 0x72, 0x80);
const QColor kRojoOscuro(0xB7, 0x1C, 0x1C);
const QColor kIndigo(0x4F, 0x46, 0xE5);
const QColor kVerdePalido(0xF0, 0xFD, 0xF4);
const QColor kVerde(0x10, 0xB9, 0x81);
const QColor kVerdeClaro(0xDC, 0xFC, 0xE7);
const QColor kGrisF5(0xF5, 0xF5, 0xF5);
const QColor kGrisE0(0xE0, 0xE0, 0xE0);
const QColor kGrisEE(0xEE, 0xEE, 0xEE);
const QColor kGrisBD(0xBD, 0xBD, 0xBD);
const QColor kGris75(0x75, 0x75, 0x75);
const QColor kGris61(0x61, 0x61, 0x61);
const QColor kGris42(0x42, 0x42, 0x42);

// Shared by both layouts, so a change of wording reaches the A4 page and the ticket alike.
const QString kTerminos = QStringLiteral(
    "1) Para retirar el equipo es indispensable presentar esta orden y un documento de identidad (C.I., "
    "pasaporte o similar). 2) No se entregará el equipo a personas que no puedan acreditar su identidad. 3) El "
    "equipo debe retirarse en un plazo máximo de 30 días. 4) No nos responsabilizamos por datos almacenados.");

// The diagnosis border: the green with its HSL lightness raised by a fifth.
QColor verdeAclarado()
{
    // Only the lightness changes, here from about 0.39 to 0.47; the cap at 1.0 keeps the value
    // within the range fromHslF accepts.
    const QColor hsl = kVerde.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), std::min(1.0f, hsl.lightnessF() * 1.2f));
}

BlockPtr texto(const QString &t, const TextStyle &e)
{
    return std::make_unique<Text>(t, e);
}

// Returns a Box rather than a BlockPtr so that callers can still set padding, fill and border
// before handing it to a container.
std::unique_ptr<Box> caja(BlockPtr child = nullptr)
{
    return std::make_unique<Box>(std::move(child));
}

// A full-width filled bar of the given height.
BlockPtr barra(double alto, const QColor &color)
{
    // The box has neither child nor padding, so its own width is zero. It spans the page only when
    // its parent asks it to fill, which is why it is added to stretched columns or with
    // Align::Stretch.
    auto b = caja();
    b->fixedSize(std::nullopt, alto).fill(color);
    return b;
}

// Gives a null image when there are no bytes or they cannot be decoded; the builders test for that
// and leave the logo and its gap out.
QImage decodificarLogo(const std::optional<QByteArray> &bytes)
{
    if (!bytes || bytes->isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so a photo taken sideways is printed upright.
    reader.setAutoTransform(true);
    // A file that is not an image the program can decode leaves the receipt without a logo.
    return reader.read();
}

// ===================== A4 =====================

// A label over its value; nothing when the value is none or empty.
void _construirInfoFilaA4(Column &col, const QString &etiqueta, const std::optional<QString> &valor)
{
    // The closing gap belongs to the field, so a skipped field leaves no blank space behind.
    if (!valor || valor->isEmpty())
        return;
    col.add(texto(etiqueta, {.size = 8, .bold = true, .color = kGrisTexto}));
    col.gap(2);
    col.add(texto(*valor, {.size = 10}));
    col.gap(6);
}

// The workshop's side has the flexible share and wraps within it, while the receipt box on the
// right keeps its natural width.
BlockPtr _construirHeaderA4(const ReciboDocumento &d, const QImage &logo)
{
    const ReciboTallerDatos &t = d.taller;
    auto izquierda = std::make_unique<Row>(Row::Cross::Center);
    if (!logo.isNull()) {
        // The frame's 56 points less a border of 1 on both sides leave exactly the 54 of the
        // image; change them together.
        auto marco = caja(std::make_unique<Image>(logo, 54, 54));
        marco->fixedSize(56, 56).border(1, kGrisBorde).radius(10).clip();
        izquierda->add(std::move(marco));
        izquierda->gap(14);
    }
    auto datos = std::make_unique<Column>(Align::Start);
    datos->add(texto(t.nombreTaller, {.size = 20, .bold = true}));
    datos->gap(6);
    datos->add(texto(QStringLiteral("NO VALIDO COMO FACTURA"),
                     {.size = 11, .bold = true, .color = kRojoOscuro, .letterSpacing = 1.5}));
    // Only a missing value drops the line. An empty stored one still prints its label, unlike the
    // fields built by _construirInfoFilaA4.
    if (t.direccion) {
        datos->gap(3);
        datos->add(texto(QStringLiteral("Dir: ") + *t.direccion, {.size = 8, .color = kGrisTexto}));
    }
    if (t.telefono) {
        datos->gap(2);
        datos->add(texto(QStringLiteral("Tel: ") + *t.telefono, {.size = 8, .color = kGrisTexto}));
    }
    if (t.email) {
        datos->gap(2);
        datos->add(texto(*t.email, {.size = 8, .color = kGrisTexto}));
    }
    izquierda->add(std::move(datos));

    // Aligned to the end so that lines of different widths share the right edge of the box.
    auto comprobante = std::make_unique<Column>(Align::End);
    comprobante->add(texto(QStringLiteral("COMPROBANTE DE INGRESO"),
                           {.size = 7, .bold = true, .color = kGrisTexto, .letterSpacing = 1}));
    comprobante->gap(2);
    comprobante->add(texto(ReciboService::_dateFormat(d.orden.fechaIngreso), {.size = 8, .color = kGrisTexto}));
    comprobante->gap(8);
    comprobante->add(texto(QStringLiteral("N° DE ORDEN"), {.size = 7, .color = kGrisTexto, .letterSpacing = 0.5}));
    comprobante->gap(2);
    comprobante->add(texto(d.orden.numeroOrden, {.size = 13, .bold = true, .color = kIndigo}));
    comprobante->gap(10);
    // Throws AppError when the order number cannot be encoded, and nothing here catches it, so the
    // whole A4 receipt fails. The ticket carries no barcode and does not depend on this.
    comprobante->add(std::make_unique<Barcode128>(d.orden.numeroOrden, 130, 32));
    auto cajaComprobante = caja(std::move(comprobante));
    // The barcode's 130 points, plus 14 of padding and 1 of border on both sides, make this box at
    // least 160 wide when there is room.
    cajaComprobante->padding(14).fill(kGrisFondo).border(1, kGrisBorde).radius(10);

    auto fila = std::make_unique<Row>(Row::Cross::Top);
    fila->add(std::move(izquierda), 1);
    fila->add(std::move(cajaComprobante));
    auto header = caja(std::move(fila));
    // The padding keeps 20 points between the content and the rule, which adds its own 2 to the
    // height.
    header->padding(QMarginsF(0, 0, 0, 20)).border(2, kGrisBorde, Box::Sides::Bottom);
    return header;
}

// Two boxes of equal width: with 500 points of room the gap takes 16 and each box gets 242. Their
// heights are not evened out; a box is as tall as the fields it holds.
BlockPtr _construirInfoGridA4(const ReciboOrdenDatos &o)
{
    auto cliente = std::make_unique<Column>(Align::Start);
    cliente->add(texto(QStringLiteral("Cliente"), {.size = 11, .bold = true}));
    cliente->gap(10);
    _construirInfoFilaA4(*cliente, QStringLiteral("Nombre"), o.clienteNombre);
    _construirInfoFilaA4(*cliente, QStringLiteral("Teléfono"), o.clienteTelefono);
    _construirInfoFilaA4(*cliente, QStringLiteral("Email"), o.clienteEmail);

    auto equipo = std::make_unique<Column>(Align::Start);
    equipo->add(texto(QStringLiteral("Equipo"), {.size = 11, .bold = true}));
    equipo->gap(10);
    _construirInfoFilaA4(*equipo, QStringLiteral("Marca"), o.equipoMarca);
    _construirInfoFilaA4(*equipo, QStringLiteral("Modelo"), o.equipoModelo);
    _construirInfoFilaA4(*equipo, QStringLiteral("Serie"), o.equipoSerie);

    auto cajaCliente = caja(std::move(cliente));
    cajaCliente->padding(16).fill(kGrisFondo).border(1, kGrisBorde).radius(10);
    auto cajaEquipo = caja(std::move(equipo));
    cajaEquipo->padding(16).fill(kGrisFondo).border(1, kGrisBorde).radius(10);

    auto fila = std::make_unique<Row>(Row::Cross::Top);
    fila->add(std::move(cajaCliente), 1);
    fila->gap(16);
    fila->add(std::move(cajaEquipo), 1);
    return fila;
}

// The box is only as wide as its text unless the parent stretches it.
BlockPtr seccionTextoA4(const QString &titulo, const QString &cuerpo, const QColor &fondo, const QColor &borde)
{
    auto col = std::make_unique<Column>(Align::Start);
    col->add(texto(titulo, {.size = 11, .bold = true}));
    col->gap(10);
    // The line spacing is an addition in points, not a factor: 1.3 puts 1.3 extra points between
    // lines.
    col->add(texto(cuerpo, {.size = 10, .lineSpacing = 1.3}));
    auto b = caja(std::move(col));
    b->padding(16).fill(fondo).border(1.5, borde).radius(10);
    return b;
}

BlockPtr _construirSeccionProblemaA4(const QString &problema)
{
    return seccionTextoA4(QStringLiteral("Problema Reportado"), problema, Qt::white, kGrisBorde);
}

BlockPtr _construirSeccionDiagnosticoA4(const QString &diagnostico)
{
    return seccionTextoA4(QStringLiteral("Diagnóstico Técnico"), diagnostico, kVerdePalido, verdeAclarado());
}

// The alignment works across the whole cell because the row gives a flexible child its full share
// with fill on, and Box passes that on to the text.
BlockPtr _celdaTabla(const QString &t, bool bold, Qt::Alignment align)
{
    auto b = caja(texto(t, {.size = 9, .bold = bold, .align = align}));
    b->padding(4, 6);
    return b;
}

// The header and the part lines use the same weights, so their columns line up. They add up to 8:
// in 480 points the columns are 240, 60, 90 and 90 wide. The last column is bold on every line;
// the flag decides only for the other three.
BlockPtr filaTabla(const QString &a, const QString &b, const QString &c, const QString &d, bool encabezado)
{
    auto fila = std::make_unique<Row>(Row::Cross::Top);
    fila->add(_celdaTabla(a, encabezado, Qt::AlignLeft), 4);
    fila->add(_celdaTabla(b, encabezado, Qt::AlignHCenter), 1);
    fila->add(_celdaTabla(c, encabezado, Qt::AlignRight), 1.5);
    fila->add(_celdaTabla(d, true, Qt::AlignRight), 1.5);
    return fila;
}

BlockPtr _construirTablaRepuestosA4(const QList<RepuestoRecibo> &repuestos)
{
    auto banda = caja(texto(QStringLiteral("Repuestos y Servicios"), {.size = 11, .bold = true, .color = Qt::white}));
    // Only the top corners are rounded, because the table continues straight below. The radius is
    // slightly smaller than the outer frame's 10 since the band lies inside its border.
    banda->padding(12).fill(kIndigo).radius(9, true);

    auto tabla = std::make_unique<Column>(Align::Stretch);
    auto encabezado = caja(filaTabla(QStringLiteral("Descripción"), QStringLiteral("Cant."), QStringLiteral("Precio"),
                                     QStringLiteral("Subtotal"), true));
    encabezado->fill(kGrisFondo);
    tabla->add(std::move(encabezado));
    for (const RepuestoRecibo &r : repuestos) {
        // Drawn before each part line, so there is a rule under the header and none after the last
        // line.
        tabla->add(barra(1, kGrisBorde));
        tabla->add(filaTabla(r.nombre, QString::number(r.cantidad), ReciboService::_currencyFormat(r.precio),
                             ReciboService::_currencyFormat(r.subtotal()), false));
    }
    auto cuerpo = caja(std::move(tabla));
    cuerpo->padding(12);

    auto col = std::make_unique<Column>(Align::Stretch);
    col->add(std::move(banda));
    col->add(std::move(cuerpo));
    auto bloque = caja(std::move(col));
    bloque->border(1.5, kGrisBorde).radius(10);
    return bloque;
}

BlockPtr cajaLimite(BlockPtr contenido)
{
    auto b = caja(std::move(contenido));
    b->padding(10, 6).fill(Qt::white).border(0.8, kGrisBD).radius(6);
    return b;
}

BlockPtr _construirBloqueAutorizacionA4(const ReciboOrdenDatos &o)
{
    // The left side holds the kind of authorisation and is always present; the limit on the right
    // depends on the order.
    auto izquierda = std::make_unique<Column>(Align::Start);
    izquierda->add(texto(QStringLiteral("AUTORIZACIÓN DEL CLIENTE"),
                         {.size = 7, .bold = true, .color = kGris75, .letterSpacing = 0.8}));
    izquierda->gap(4);
    izquierda->add(texto(ReciboService::_infoAutorizacion(o.tipoAutorizacion), {.size = 10, .bold = true}));

    // Spreading the free width pushes the limit to the right edge. With no limit box there is a
    // single child and nothing to spread.
    auto fila = std::make_unique<Row>(Row::Cross::Center, true);
    fila->add(std::move(izquierda));
    // The no-limit flag wins over a stored maximum. A maximum that is missing, zero or negative
    // shows no box at all.
    if (!o.sinLimitePresupuesto && o.presupuestoMaximo && *o.presupuestoMaximo > 0) {
        auto limite = std::make_unique<Column>(Align::End);
        limite->add(texto(QStringLiteral("Límite autorizado"), {.size = 7, .color = kGris75}));
        limite->gap(2);
        limite->add(texto(ReciboService::_currencyFormat(*o.presupuestoMaximo), {.size = 11, .bold = true}));
        fila->add(cajaLimite(std::move(limite)));
    } else if (o.sinLimitePresupuesto) {
        fila->add(cajaLimite(texto(QStringLiteral("Sin límite"), {.size = 8, .bold = true})));
    }
    auto b = caja(std::move(fila));
    b->padding(14, 10).fill(kGrisF5).border(0.8, kGrisE0).radius(8);
    return b;
}

// The label is the first child, so when the two do not fit side by side it is the label that wraps
// and the amount that keeps its width.
BlockPtr _filaCosto(const QString &etiqueta, double monto, const TextStyle &estilo)
{
    auto fila = std::make_unique<Row>(Row::Cross::Center, true);
    fila->add(texto(etiqueta, estilo));
    fila->add(texto(ReciboService::_currencyFormat(monto), estilo));
    auto b = caja(std::move(fila));
    b->padding(0, 3);
    return b;
}

BlockPtr _construirBloquesCostosA4(const ReciboOrdenDatos &o, const ReciboTallerDatos &t)
{
    // Subtotal, discount, tax and total come from this one result. The labour and parts lines
    // above them are read straight from the order.
    const ReciboService::Importes m = ReciboService::_importes(o, t);
    auto col = std::make_unique<Column>(Align::Stretch);
    col->add(_filaCosto(QStringLiteral("Mano de Obra"), o.costoManoObra, {.size = 10}));
    col->add(_filaCosto(QStringLiteral("Repuestos"), o.costoRepuestos, {.size = 10}));
    col->gap(4);
    col->add(barra(1, kGrisBorde));
    col->gap(4);
    col->add(_filaCosto(QStringLiteral("Subtotal"), m.subtotal, {.size = 10}));
    // The discount is held as a positive number and printed with a minus sign; at zero the line is
    // left out.
    if (m.descuento > 0)
        col->add(_filaCosto(QStringLiteral("Descuento"), -m.descuento, {.size = 10}));
    // The label decides whether there is a tax line: without one, none is printed.
    if (m.etiquetaImpuesto)
        col->add(_filaCosto(*m.etiquetaImpuesto, m.impuesto, {.size = 10}));
    col->gap(4);
    col->add(barra(1, kGrisBorde));
    col->gap(4);
    col->add(_filaCosto(QStringLiteral("TOTAL"), m.total, {.size = 13, .bold = true, .color = kIndigo}));
    auto b = caja(std::move(col));
    b->padding(16).fill(Qt::white).border(1.5, kGrisBorde).radius(10);

    auto fila = std::make_unique<Row>(Row::Cross::Top);
    // An empty block with twice the weight holds the left two thirds free. In 510 points it takes
    // 340 and the amounts get the 170 on the right.
    fila->add(std::make_unique<Gap>(0, 0), 2);
    fila->add(std::move(b), 1);
    return fila;
}

// Explains why there is no price yet, by kind of authorisation; a kind that matches none of the
// four gets the general sentence at the end. The newlines are kept as line breaks by Text.
// textoPendienteTermico tests the same kinds, so a new one has to be added to both.
QString textoPendienteA4(const std::optional<QString> &tipo)
{
    const QString t = tipo.value_or(QString());
    if (t == TipoAutorizacion::diagnosticoGratis)
        return QStringLiteral("El técnico realizará el diagnóstico sin costo.\n"
                              "Una vez completado, se informará el presupuesto de reparación.");
    if (t == TipoAutorizacion::diagnosticoPago)
        return QStringLiteral("El técnico realizará el diagnóstico. El costo del mismo\n"
                              "será informado antes de proceder con la reparación.");
    if (t == TipoAutorizacion::reparacionDirecta)
        return QStringLiteral("El cliente autorizó la reparación directa.\n"
                              "Los costos serán cargados al finalizar el trabajo.");
    if (t == TipoAutorizacion::presupuestoPrevio)
        return QStringLiteral("No se realizará ningún trabajo sin aprobación previa\n"
                              "del presupuesto por parte del cliente.");
    return QStringLiteral("El costo será informado luego del diagnóstico técnico.");
}

// Takes the place of the cost block when the order has no costs to show.
BlockPtr _construirBloquePendienteA4(const ReciboOrdenDatos &o)
{
    auto col = std::make_unique<Column>(Align::Start);
    col->add(
        texto(QStringLiteral("COSTO A DETERMINAR"), {.size = 7, .bold = true, .color = kGris75, .letterSpacing = 0.8}));
    col->gap(4);
    col->add(texto(textoPendienteA4(o.tipoAutorizacion), {.size = 9, .color = kGris42, .lineSpacing = 1.3}));
    auto b = caja(std::move(col));
    b->padding(14, 10).fill(Qt::white).border(0.8, kGrisE0).radius(8);
    return b;
}

BlockPtr _construirResumenFinancieroA4(const ReciboOrdenDatos &o, const ReciboTallerDatos &t)
{
    auto col = std::make_unique<Column>(Align::Stretch);
    col->add(_construirBloqueAutorizacionA4(o));
    col->gap(12);
    // The authorisation block above is printed in either case; only this part depends on whether
    // there are costs.
    col->add(ReciboService::_tieneCostos(o) ? _construirBloquesCostosA4(o, t) : _construirBloquePendienteA4(o));
    return col;
}

BlockPtr _construirSeccionConsultaA4(const ReciboDocumento &d)
{
    auto col = std::make_unique<Column>(Align::Start);
    col->add(texto(QStringLiteral("Consulta el Estado de tu Orden"), {.size = 11, .bold = true}));
    col->gap(8);
    // The phone and the email are optional on their own; the gap between them comes with the
    // email.
    if (d.taller.telefono)
        col->add(texto(QStringLiteral("Tel: ") + *d.taller.telefono, {.size = 10, .bold = true}));
    if (d.taller.email) {
        col->gap(4);
        col->add(texto(*d.taller.email, {.size = 9}));
    }
    col->gap(8);
    auto codigo = std::make_unique<Column>(Align::Start);
    codigo->add(texto(QStringLiteral("Código de consulta:"), {.size = 8, .color = kGris61}));
    codigo->gap(2);
    // The ticket makes this call with the same order number and id, so the customer is given the
    // code in the same way on both layouts.
    codigo->add(
        texto(ReciboService::_generarCodigoConsulta(d.orden.numeroOrden, d.orden.id), {.size = 12, .bold = true}));
    auto cajaCodigo = caja(std::move(codigo));
    cajaCodigo->padding(8).fill(Qt::white).radius(6);
    col->add(std::move(cajaCodigo));
    auto b = caja(std::move(col));
    b->padding(16).fill(kVerdeClaro).radius(10);
    return b;
}

BlockPtr _construirTerminosA4()
{
    auto b = caja(texto(kTerminos, {.size = 7, .lineSpacing = 1.2}));
    b->padding(12).fill(kGrisFondo).radius(8);
    return b;
}

BlockPtr _construirFooterA4(const ReciboDocumento &d)
{
    // The workshop's name sits at the left edge and the time at the right. The time is read from
    // the document rather than from the clock, so painting the same document again prints the same
    // moment.
    auto fila = std::make_unique<Row>(Row::Cross::Center, true);
    fila->add(texto(QStringLiteral("Generado por ") + d.taller.nombreTaller, {.size = 7}));
    fila->add(texto(ReciboService::_dateTimeFormat(d.generadoEn), {.size = 7}));
    auto b = caja(std::move(fila));
    b->padding(QMarginsF(0, 8, 0, 0)).border(1, kGrisBorde, Box::Sides::Top);
    return b;
}

// Returns the column itself, not a BlockPtr, because componer still has to set its minimum height.
// It is called afresh for each scale tried, so it must depend on nothing but its arguments.
std::unique_ptr<Column> construirA4(const ReciboDocumento &d, const QImage &logo)
{
    const ReciboOrdenDatos &o = d.orden;
    // Children default to their natural width; full-width blocks ask for Align::Stretch one by
    // one. The problem, diagnosis and terms boxes do not, so they are as wide as their text.
    auto col = std::make_unique<Column>(Align::Start);
    col->add(_construirHeaderA4(d, logo), Align::Stretch);
    col->gap(30);
    col->add(_construirInfoGridA4(o), Align::Stretch);
    col->gap(20);
    // Optional sections bring their own closing gap, so leaving one out does not double the space.
    if (o.problema) {
        col->add(_construirSeccionProblemaA4(*o.problema));
        col->gap(20);
    }
    if (o.diagnostico) {
        col->add(_construirSeccionDiagnosticoA4(*o.diagnostico));
        col->gap(20);
    }
    if (!o.repuestos.isEmpty()) {
        col->add(_construirTablaRepuestosA4(o.repuestos), Align::Stretch);
        col->gap(20);
    }
    col->add(_construirResumenFinancieroA4(o, d.taller), Align::Stretch);
    // Takes up the spare height and so pushes the query, terms and footer blocks to the bottom of
    // the page. It works only because componer gives the column a minimum height.
    col->flexGap();
    col->add(_construirSeccionConsultaA4(d), Align::Stretch);
    col->gap(15);
    col->add(_construirTerminosA4());
    col->gap(10);
    col->add(_construirFooterA4(d), Align::Stretch);
    return col;
}

// ===================== 80 mm =====================

void _construirLineaDivisora(Column &col, double grosor = 1)
{
    // A divider takes its thickness plus 4 points on both sides: 9 in all by default, 10 for the
    // thick one.
    col.gap(4);
    // The stretch is essential: a bar has no width of its own and would vanish if it were merely
    // centred.
    col.add(barra(grosor, kGrisBD), Align::Stretch);
    col.gap(4);
}

void _construirLineaTextoTermico(Column &col, const QString &t, double size)
{
    // The ticket's column centres the block as a whole; the text alignment centres the shorter
    // lines within it when it wraps.
    col.add(texto(t, {.size = size, .align = Qt::AlignHCenter}));
    col.gap(2);
}

void _construirCampoTermico(Column &col, const QString &etiqueta, const std::optional<QString> &valor)
{
    if (!valor || valor->isEmpty())
        return;
    auto celda = caja(texto(etiqueta + QStringLiteral(":"), {.size = 8, .bold = true}));
    // A fixed label width makes the values of all fields start at the same place. The value takes
    // the remaining width and wraps there, beside its label.
    celda->fixedSize(50, std::nullopt);
    auto fila = std::make_unique<Row>(Row::Cross::Top);
    fila->add(std::move(celda));
    fila->add(texto(*valor, {.size = 9}), 1);
    col.add(std::move(fila), Align::Stretch);
    col.gap(4);
}

void _construirFilaCostoTermico(Column &col, const QString &etiqueta, double monto, const TextStyle &estilo)
{
    // Label at the left edge and amount at the right, which is why the box is stretched when it is
    // added.
    auto fila = std::make_unique<Row>(Row::Cross::Center, true);
    fila->add(texto(etiqueta, estilo));
    fila->add(texto(ReciboService::_currencyFormat(monto), estilo));
    auto b = caja(std::move(fila));
    b->padding(0, 2);
    col.add(std::move(b), Align::Stretch);
}

void tituloTermico(Column &col, const QString &t, bool izquierda)
{
    col.add(texto(t, {.size = 10, .bold = true}), izquierda ? Align::Start : Align::Center);
}

// Shorter wording of the texts in textoPendienteA4, for the same kinds of authorisation, with
// breaks placed for the narrow ticket.
QString textoPendienteTermico(const std::optional<QString> &tipo)
{
    const QString t = tipo.value_or(QString());
    if (t == TipoAutorizacion::diagnosticoGratis)
        return QStringLiteral("Diagnóstico sin costo.\nPresupuesto se informará luego.");
    if (t == TipoAutorizacion::diagnosticoPago)
        return QStringLiteral("Costo de diagnóstico se informará\nantes de proceder.");
    if (t == TipoAutorizacion::reparacionDirecta)
        return QStringLiteral("Reparación directa autorizada.\nCosto al finalizar el trabajo.");
    if (t == TipoAutorizacion::presupuestoPrevio)
        return QStringLiteral("Sin aprobación previa no se\nrealizará ningún trabajo.");
    return QStringLiteral("El costo se informará\nluego del diagnóstico.");
}

// Stacks the whole ticket in one centred column; headings, fields and rules that need the left
// edge or the full width say so one by one. It sets no minimum height, so the ticket ends where
// its content does.
std::unique_ptr<Column> construirTermico(const ReciboDocumento &d, const QImage &logo)
{
    const ReciboOrdenDatos &o = d.orden;
    const ReciboTallerDatos &t = d.taller;
    auto colPtr = std::make_unique<Column>(Align::Center);
    // The reference serves the helpers that append to the column; ownership stays with colPtr
    // until it is returned.
    Column &col = *colPtr;

    if (!logo.isNull()) {
        col.add(std::make_unique<Image>(logo, 60, 60));
        col.gap(8);
    }
    col.add(texto(t.nombreTaller, {.size = 14, .bold = true, .align = Qt::AlignHCenter}));
    col.gap(4);
    _construirLineaDivisora(col);
    if (t.direccion)
        _construirLineaTextoTermico(col, *t.direccion, 8);
    if (t.telefono)
        _construirLineaTextoTermico(col, QStringLiteral("Tel: ") + *t.telefono, 8);
    if (t.email)
        _construirLineaTextoTermico(col, *t.email, 8);
    col.gap(8);
    _construirLineaDivisora(col, 2);

    tituloTermico(col, QStringLiteral("FICHA DEL CLIENTE"), false);
    col.gap(8);
    auto numero = std::make_unique<Column>(Align::Center);
    numero->add(texto(QStringLiteral("ORDEN N°"), {.size = 8}));
    numero->add(texto(o.numeroOrden, {.size = 16, .bold = true, .align = Qt::AlignHCenter}));
    auto cajaNumero = caja(std::move(numero));
    // Not stretched, so the grey box hugs the order number and stays centred.
    cajaNumero->padding(12, 6).fill(kGrisE0).radius(6);
    col.add(std::move(cajaNumero));
    col.gap(8);
    _construirLineaTextoTermico(col, QStringLiteral("Fecha: ") + ReciboService::_dateFormat(o.fechaIngreso), 9);
    col.gap(8);
    _construirLineaDivisora(col);

    tituloTermico(col, QStringLiteral("CLIENTE"), true);
    col.gap(6);
    _construirCampoTermico(col, QStringLiteral("Nombre"), o.clienteNombre);
    _construirCampoTermico(col, QStringLiteral("Tel"), o.clienteTelefono);
    _construirCampoTermico(col, QStringLiteral("Email"), o.clienteEmail);
    col.gap(8);
    _construirLineaDivisora(col);

    tituloTermico(col, QStringLiteral("EQUIPO"), true);
    col.gap(6);
    _construirCampoTermico(col, QStringLiteral("Marca"), o.equipoMarca);
    _construirCampoTermico(col, QStringLiteral("Modelo"), o.equipoModelo);
    _construirCampoTermico(col, QStringLiteral("Serie"), o.equipoSerie);
    // The estimated date appears on the ticket only; the A4 layout does not print it.
    if (o.fechaEstimada)
        _construirCampoTermico(col, QStringLiteral("Entrega"), ReciboService::_dateFormat(*o.fechaEstimada));
    col.gap(8);
    _construirLineaDivisora(col);

    // Tests for a missing value, not an empty one: an empty stored text still prints the heading.
    if (o.problema) {
        tituloTermico(col, QStringLiteral("PROBLEMA REPORTADO"), true);
        col.gap(6);
        col.add(texto(*o.problema, {.size = 9}), Align::Start);
        col.gap(8);
        _construirLineaDivisora(col);
    }
    if (o.diagnostico) {
        tituloTermico(col, QStringLiteral("DIAGNÓSTICO"), true);
        col.gap(6);
        col.add(texto(*o.diagnostico, {.size = 9}), Align::Start);
        col.gap(8);
        _construirLineaDivisora(col);
    }
    if (!o.repuestos.isEmpty()) {
        tituloTermico(col, QStringLiteral("REPUESTOS Y SERVICIOS"), false);
        col.gap(8);
        for (const RepuestoRecibo &r : o.repuestos) {
            // Name on one line, then quantity by unit price against the rounded line subtotal.
            // Three units at 10.50 print the unit price on the left and the amount for 31.50 on
            // the right.
            auto item = std::make_unique<Column>(Align::Start);
            item->add(texto(r.nombre, {.size = 9, .bold = true}));
            auto fila = std::make_unique<Row>(Row::Cross::Center, true);
            fila->add(
                texto(QString::number(r.cantidad) + QStringLiteral(" x ") + ReciboService::_currencyFormat(r.precio),
                      {.size = 8}));
            fila->add(texto(ReciboService::_currencyFormat(r.subtotal()), {.size = 9, .bold = true}));
            item->add(std::move(fila), Align::Stretch);
            col.add(std::move(item), Align::Stretch);
            col.gap(6);
        }
        col.gap(8);
        _construirLineaDivisora(col);
    }
    col.gap(8);
    _construirLineaDivisora(col);
    col.gap(6);

    tituloTermico(col, QStringLiteral("AUTORIZACIÓN"), true);
    col.gap(6);
    auto autorizacion = std::make_unique<Column>(Align::Start);
    autorizacion->add(texto(ReciboService::_infoAutorizacion(o.tipoAutorizacion), {.size = 9, .bold = true}));
    // The same precedence as on the A4 page: the no-limit flag first, then a maximum above zero,
    // otherwise no line.
    if (o.sinLimitePresupuesto) {
        autorizacion->gap(3);
        autorizacion->add(texto(QStringLiteral("Sin límite de presupuesto"), {.size = 8}));
    } else if (o.presupuestoMaximo && *o.presupuestoMaximo > 0) {
        autorizacion->gap(3);
        auto fila = std::make_unique<Row>(Row::Cross::Center, true);
        fila->add(texto(QStringLiteral("Límite autorizado:"), {.size = 8}));
        fila->add(texto(ReciboService::_currencyFormat(*o.presupuestoMaximo), {.size = 8, .bold = true}));
        // A stretched row takes all the width on offer, so the grey box grows to the full ticket
        // width when there is an amount; without one it is as wide as its text.
        autorizacion->add(std::move(fila), Align::Stretch);
    }
    auto cajaAutorizacion = caja(std::move(autorizacion));
    cajaAutorizacion->padding(8, 6).fill(kGrisF5).radius(6);
    col.add(std::move(cajaAutorizacion));
    col.gap(8);
    _construirLineaDivisora(col, 2);
    col.gap(8);

    // Costs or the pending notice, never both, decided by the same test as on the A4 page.
    if (ReciboService::_tieneCostos(o)) {
        const ReciboService::Importes m = ReciboService::_importes(o, t);
        _construirFilaCostoTermico(col, QStringLiteral("Mano de Obra"), o.costoManoObra, {.size = 10});
        _construirFilaCostoTermico(col, QStringLiteral("Repuestos"), o.costoRepuestos, {.size = 10});
        _construirLineaDivisora(col);
        _construirFilaCostoTermico(col, QStringLiteral("Subtotal"), m.subtotal, {.size = 10});
        if (m.descuento > 0)
            _construirFilaCostoTermico(col, QStringLiteral("Descuento"), -m.descuento, {.size = 10});
        // As on the A4 page, the tax line depends on the label and not on the amount.
        if (m.etiquetaImpuesto)
            _construirFilaCostoTermico(col, *m.etiquetaImpuesto, m.impuesto, {.size = 10});
        _construirLineaDivisora(col, 2);
        _construirFilaCostoTermico(col, QStringLiteral("TOTAL"), m.total, {.size = 12, .bold = true});
    } else {
        auto pendiente = std::make_unique<Column>(Align::Start);
        pendiente->add(texto(QStringLiteral("COSTO A DETERMINAR"), {.size = 8, .bold = true}));
        pendiente->gap(4);
        pendiente->add(texto(textoPendienteTermico(o.tipoAutorizacion), {.size = 8, .color = kGris42}));
        auto cajaPendiente = caja(std::move(pendiente));
        cajaPendiente->padding(8).fill(kGrisF5).border(0.5, kGrisE0).radius(6);
        col.add(std::move(cajaPendiente));
    }
    col.gap(12);
    _construirLineaDivisora(col, 2);
    col.gap(12);
    _construirLineaDivisora(col);
    col.gap(8);

    tituloTermico(col, QStringLiteral("CONSULTAS"), false);
    col.gap(6);
    // The contact details are printed again here, at the foot; like those at the top they are
    // skipped when missing.
    if (t.telefono)
        _construirLineaTextoTermico(col, QStringLiteral("Tel: ") + *t.telefono, 9);
    if (t.email)
        _construirLineaTextoTermico(col, *t.email, 8);
    col.gap(6);
    _construirLineaDivisora(col);
    col.gap(6);

    auto codigo = std::make_unique<Column>(Align::Center);
    codigo->add(texto(QStringLiteral("Código de consulta:"), {.size = 8}));
    codigo->gap(2);
    codigo->add(texto(ReciboService::_generarCodigoConsulta(o.numeroOrden, o.id), {.size = 11, .bold = true}));
    auto cajaCodigo = caja(std::move(codigo));
    cajaCodigo->padding(8, 6).fill(kGrisEE).radius(6);
    col.add(std::move(cajaCodigo));

    col.gap(12);
    _construirLineaDivisora(col);
    col.gap(8);
    col.add(texto(QStringLiteral("Términos y Condiciones"), {.size = 8, .bold = true}));
    col.gap(4);
    // Justified text needs a definite width to spread its words over, so the block is stretched.
    col.add(texto(kTerminos, {.size = 7, .lineSpacing = 1.2, .align = Qt::AlignJustify}), Align::Stretch);
    col.gap(12);
    _construirLineaDivisora(col);
    col.gap(8);
    col.add(texto(ReciboService::_dateTimeFormat(d.generadoEn), {.size = 7, .align = Qt::AlignHCenter}));
    col.add(texto(QStringLiteral("Gracias por su confianza"), {.size = 9, .bold = true, .align = Qt::AlignHCenter}));
    // Leaves blank paper under the last line, in addition to the page margin.
    col.gap(12);
    return colPtr;
}

// ===================== page =====================

struct PaginaRecibo {
    QSizeF tamano;       // points
    QPointF origen;      // top-left of the content, points
    double escala = 1.0; // content shrunk to fit the page
    // Already laid out for the width that goes with escala, so it only remains to be painted.
    std::unique_ptr<Column> raiz;
};

PaginaRecibo componer(const ReciboDocumento &d, QPaintDevice &metricas)
{
    // Decoded once and shared by every tree built below, since the A4 search may build several.
    const QImage logo = decodificarLogo(d.logo);
    PaginaRecibo p;
    if (d.tipo() == TipoImpresora::a4) {
        // Text is measured at this device's resolution, so callers pass the device they will paint
        // on. The canvas has to stay alive while disponer is in use, as the lambda holds a
        // reference to it.
        const Canvas canvas(&metricas, ReciboPainter::fuentesA4());
        const double ancho = ReciboPainter::kAnchoA4 - 2 * ReciboPainter::kMargenA4;
        const double alto = ReciboPainter::kAltoA4 - 2 * ReciboPainter::kMargenA4;
        p.tamano = QSizeF(ReciboPainter::kAnchoA4, ReciboPainter::kAltoA4);
        p.origen = QPointF(ReciboPainter::kMargenA4, ReciboPainter::kMargenA4);
        // The receipt has one page. When its blocks are taller than the page (a full order
        // with many part lines or long texts), the whole drawing is shrunk just enough to fit,
        // so nothing is cut off and the foot blocks stay on the page. Shrinking lays the text
        // out wider and so shorter; the largest scale that fits is searched by halving.
        const auto disponer = [&](double escala) {
            // Each attempt builds a new tree and returns it with a flag telling whether it fits,
            // so the accepted one can be kept without another layout.
            auto raiz = construirA4(d, logo);
            // Sizes are divided by the scale because painting multiplies them by it again. With
            // 800 points of page height and a scale of 0.8, the column is at least 1000 tall and
            // comes out at 800, so the foot blocks still reach the bottom.
            raiz->setMinHeight(alto / escala);
            const double h = raiz->layout(canvas, ancho / escala, true).height();
            // Short content is stretched to exactly the minimum height, so the small tolerance
            // keeps rounding errors from counting as an overflow.
            return std::pair{std::move(raiz), h * escala <= alto + 0.01};
        };
        // Full size is tried first; when it fits, the scale stays at 1.0 and no search is made.
        auto [raiz, cabe] = disponer(1.0);
        if (!cabe) {
            // The overflowing height gives the first guess: 1000 points of content for 800 of page
            // give 0.8. From here on grande is a scale that did not fit and chica is the candidate
            // below it.
            double grande = 1.0, chica = alto / raiz->size().height();
            auto [raizChica, cabeChica] = disponer(chica);
            while (!cabeChica) { // the first guess fits unless texts wrap oddly
                // A failed candidate becomes the new upper bound and the next one is a tenth
                // smaller, 0.8 then 0.72, until one fits.
                grande = chica;
                chica *= 0.9;
                std::tie(raizChica, cabeChica) = disponer(chica);
            }
            // From now on raiz is the tree laid out for chica, and the loop changes both together.
            // If they drifted apart, the painted scale would not match the line breaks and the
            // page would be left too empty or too full.
            raiz = std::move(raizChica);
            // Eight halvings narrow the interval 256 times: between 0.8 and 1.0 the result is
            // within about 0.0008 of the limit found.
            for (int i = 0; i < 8; ++i) {
                const double medio = (grande + chica) / 2;
                auto [raizMedia, cabeMedia] = disponer(medio);
                if (cabeMedia) {
                    // It fits, so a larger scale may fit too; the tree is kept as the best so far.
                    chica = medio;
                    raiz = std::move(raizMedia);
                } else {
                    grande = medio;
                }
            }
            // The last scale known to fit, not the midpoint tried last, which may have failed.
            p.escala = chica;
        }
        p.raiz = std::move(raiz);
    } else {
        const Canvas canvas(&metricas, ReciboPainter::fuentesTermica());
        const double margen = ReciboPainter::kMargenTermica;
        p.raiz = construirTermico(d, logo);
        // The width is fixed and the height follows from the content, so nothing is ever shrunk on
        // this path and escala keeps its 1.0.
        const double h = p.raiz->layout(canvas, ReciboPainter::kAnchoTermica - 2 * margen, true).height();
        // Rounded up so that the last fraction of a point is not lost: 700.3 of content with
        // margins of 10 gives 721.
        p.tamano = QSizeF(ReciboPainter::kAnchoTermica, std::ceil(h + 2 * margen));
        p.origen = QPointF(margen, margen);
    }
    return p;
}

} // namespace

// Registers a font file with Qt and returns its family name. Results are kept by path, so a file
// is registered once however many receipts are drawn.
QString ReciboPainter::familiaDeFuente(const QString &archivo)
{
    static QMutex mutex;
    static QHash<QString, QString> familias;
    // Held until the end, registration included, so two threads asking for the same new file
    // cannot both register it.
    QMutexLocker lock(&mutex);
    if (auto it = familias.constFind(archivo); it != familias.constEnd())
        return *it;
    // Used when the file cannot be loaded or names no family. This answer is stored as well, so a
    // failed file is not tried again.
    QString familia = QStringLiteral("Helvetica");
    const int id = QFontDatabase::addApplicationFont(archivo);
    // Qt returns -1 when it cannot register the font.
    if (id >= 0) {
        const QStringList nombres = QFontDatabase::applicationFontFamilies(id);
        if (!nombres.isEmpty())
            familia = nombres.first();
    }
    familias.insert(archivo, familia);
    return familia;
}

PrintBlocks::FontFaces ReciboPainter::fuentesA4()
{
    return {familiaDeFuente(QStringLiteral(":/fonts/Inter-Regular.otf")),
            familiaDeFuente(QStringLiteral(":/fonts/Inter-Bold.otf"))};
}

PrintBlocks::FontFaces ReciboPainter::fuentesTermica()
{
    return {familiaDeFuente(QStringLiteral(":/fonts/RobotoCondensed-Regular.ttf")),
            familiaDeFuente(QStringLiteral(":/fonts/RobotoCondensed-Bold.ttf"))};
}

void ReciboPainter::cargarFuentes()
{
    // The results are dropped on purpose: the calls fill the cache in familiaDeFuente, so later
    // receipts only look the names up.
    fuentesA4();
    fuentesTermica();
}

// Runs the whole composition to learn the size and then discards the tree, so it costs as much as
// preparing to paint, and it throws for the same data.
QSizeF ReciboPainter::tamanoPagina(const ReciboDocumento &documento, QPaintDevice &metricas)
{
    return componer(documento, metricas).tamano;
}

void ReciboPainter::configurarPagina(QPagedPaintDevice &device, const ReciboDocumento &documento)
{
    // The A4 size is known beforehand, so that case skips the composition.
    QPageSize tamano(QPageSize::A4);
    if (documento.tipo() != TipoImpresora::a4) {
        // Measured with the device that will be painted on, so the height agrees with the one
        // pintar gets.
        const QSizeF t = tamanoPagina(documento, device);
        // An exact match keeps Qt from replacing the measured size with a standard one close to
        // it.
        tamano = QPageSize(t, QPageSize::Point, QStringLiteral("Ticket 80 mm"), QPageSize::ExactMatch);
    }
    // The page margins are zero because componer already puts them into the origin; setting them
    // here too would count them twice. The device may refuse the layout, and that is reported as
    // an error.
    if (!device.setPageLayout(QPageLayout(tamano, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point)))
        throw AppError(QStringLiteral("No se pudo ajustar la página del recibo"));
}

void ReciboPainter::pintar(QPagedPaintDevice &device, const ReciboDocumento &documento)
{
    // Composed before the painter opens the device, so a failure here, such as an order number
    // that cannot be encoded, leaves no half-drawn page.
    PaginaRecibo p = componer(documento, device);
    QPainter painter;
    if (!painter.begin(&device))
        throw AppError(QStringLiteral("No se pudo abrir el documento para dibujar el recibo"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Device pixels per point, the same figure Canvas uses, so text shaped in pixels comes back to
    // its intended size.
    const double unidad = device.logicalDpiX() / 72.0;
    // Shrinks the page when the device offers less room than it needs, and never enlarges it. A
    // page 800 points tall at 10 pixels per point needs 8000; a device with 7600 gives 0.95.
    const double ajuste =
        std::min({1.0, device.width() / (p.tamano.width() * unidad), device.height() / (p.tamano.height() * unidad)});
    // The last transformation set is the first applied to the content: it is shrunk by escala,
    // moved by the margin, then turned into pixels. With a scale of 0.8 and an origin of 30, x =
    // 100 lands at 110 points, so the margin itself is not shrunk by escala.
    painter.scale(unidad * ajuste, unidad * ajuste);
    painter.translate(p.origen);
    painter.scale(p.escala, p.escala);
    p.raiz->paint(painter, QPointF(0, 0));
    // Finishes the output here, while the tree and the device are both still alive.
    painter.end();
}
