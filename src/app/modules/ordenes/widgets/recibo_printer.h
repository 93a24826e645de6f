#pragma once

#include "modules/ordenes/services/recibo_documento.h"

#include <QString>
#include <functional>
#include <optional>

class QPagedPaintDevice;
class QWidget;
struct Orden;
struct TallerConfig;

// The hand-over of an intake receipt to the system print dialog. The receipt is painted onto
// the printer by the same routine that writes its PDF (ReciboPainter), so paper and file match.
class ReciboPrinter {
public:
    ReciboPrinter() = delete;

    // Runs on the UI thread once it is over: nothing when the dialog was cancelled or the page
    // went to the printer, else the error's text.
    using Listo = std::function<void(const std::optional<QString> &error)>;

    // Builds the order's A4 receipt and opens the system print dialog for it; the page is
    // painted on a worker thread after the user confirms. A failure is logged as "Error en
    // generarYMostrarRecibo: " + error and handed to `listo`. `listo` is not called once
    // `parent` is gone.
    static void generarYMostrarRecibo(QWidget *parent, const Orden &orden, const TallerConfig &taller,
                                      Listo listo = {});
    // Opens the print dialog for a ready document and prints on the receipt's own page (A4, or
    // the 80 mm ticket as tall as its content) whatever printer is picked there. Whether the
    // user printed or cancelled shows no message.
    static void imprimir(QWidget *parent, const ReciboDocumento &documento, Listo listo = {});
    // Paints the document on a printer (or another paged device) that is already set up, without
    // a dialog, keeping the paper it has. Throws AppError when the printer cannot be painted on.
    static void imprimirEn(QPagedPaintDevice &printer, const ReciboDocumento &documento);
};
