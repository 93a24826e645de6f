#pragma once

#include "modules/ordenes/services/print_blocks.h"
#include "modules/ordenes/services/recibo_documento.h"

#include <QSizeF>

class QPaintDevice;
class QPagedPaintDevice;

// Draws an intake receipt. One routine per layout paints onto any paged paint device, so the
// PDF (QPdfWriter) and the printed page (QPrinter) are the same drawing. Layout happens in
// points at the device's own resolution; everything may run on a worker thread once the fonts
// are loaded.
class ReciboPainter {
public:
    ReciboPainter() = delete;

    // A4 portrait, 40 pt margins; the ticket 80 mm wide with 10 pt margins.
    static constexpr double kAnchoA4 = 595.28;
    static constexpr double kAltoA4 = 841.89;
    static constexpr double kMargenA4 = 40.0;
    static constexpr double kAnchoTermica = 226.77;
    static constexpr double kMargenTermica = 10.0;

    // Loads the bundled faces once (call on the UI thread before painting elsewhere). A face
    // that cannot be loaded is replaced by Helvetica; the receipt is still drawn.
    static void cargarFuentes();
    // The family of one bundled font file, loading it on first use; "Helvetica" when it fails.
    static QString familiaDeFuente(const QString &archivo);
    static PrintBlocks::FontFaces fuentesA4();
    static PrintBlocks::FontFaces fuentesTermica();

    // The page the receipt needs, in points: A4, or 80 mm wide and exactly as tall as the
    // ticket's content plus its margins.
    static QSizeF tamanoPagina(const ReciboDocumento &documento, QPaintDevice &metricas);
    // Gives the device that page, without margins.
    static void configurarPagina(QPagedPaintDevice &device, const ReciboDocumento &documento);
    // Paints the receipt on the device's current page, shrunk to fit when the page is smaller
    // than the receipt's (a paper the user picked in the print dialog). Throws AppError when
    // the device cannot be painted on.
    static void pintar(QPagedPaintDevice &device, const ReciboDocumento &documento);
};
