#include "modules/ordenes/widgets/recibo_printer.h"

#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "modules/ordenes/services/recibo_painter.h"
#include "modules/ordenes/services/recibo_service.h"
#include "modules/ordenes/widgets/impresion_biblioteca.h"
#include "core/records/orden.h"

#include <QFutureWatcher>
#include <QPagedPaintDevice>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent>
#include <memory>

namespace {
const QString kPrefijoError = QStringLiteral("Error en generarYMostrarRecibo: ");
}

void ReciboPrinter::generarYMostrarRecibo(QWidget *parent, const Orden &orden, const TallerConfig &taller, Listo listo)
{
    ReciboDocumento documento;
    try {
        // The print operation always takes the A4 page.
        documento = ReciboService::prepararRecibo(orden, taller);
    } catch (const std::exception &e) {
        const QString error = errorText(e);
        Log::line(kPrefijoError + error);
        if (listo)
            listo(error);
        return;
    }
    imprimir(parent, documento, [listo](const std::optional<QString> &error) {
        if (error)
            Log::line(kPrefijoError + *error);
        if (listo)
            listo(error);
    });
}

void ReciboPrinter::imprimir(QWidget *parent, const ReciboDocumento &documento, Listo listo)
{
    std::shared_ptr<QPagedPaintDevice> printer;
    try {
        const Impresion &impresion = Impresion::get();
        printer = impresion.impresora(QString());
        if (!printer)
            throw AppError(QStringLiteral("No hay impresoras instaladas en este equipo"));
        impresion.prepararHoja(*printer, QStringLiteral("Recibo ") + documento.orden.numeroOrden);
        ReciboPainter::cargarFuentes();
        // The dialog opens with the receipt's own paper; the user may pick another.
        ReciboPainter::configurarPagina(*printer, documento);
    } catch (const std::exception &e) {
        if (listo)
            listo(errorText(e));
        return;
    }

    QPointer<QWidget> guard(parent);
    if (!Impresion::get().dialogo(*printer, parent, QStringLiteral("Imprimir recibo"))) {
        if (listo && (!parent || guard))
            listo(std::nullopt);
        return;
    }
    if (parent && !guard)
        return;
    // The dialog hands back the paper of the printer picked there (US Letter for its PDF
    // printer): the receipt keeps its own page, the 80 mm ticket as tall as its content. A
    // printer that refuses that page keeps its paper, and the receipt is fitted onto it.
    try {
        ReciboPainter::configurarPagina(*printer, documento);
    } catch (const std::exception &) {
    }

    auto *watcher = new QFutureWatcher<QString>();
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, watcher, &QObject::deleteLater);
    QObject *contexto = parent ? static_cast<QObject *>(parent) : watcher;
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, contexto, [watcher, listo] {
        const QString error = watcher->result();
        if (listo)
            listo(error.isEmpty() ? std::nullopt : std::optional<QString>(error));
    });
    watcher->setFuture(QtConcurrent::run([printer, documento]() -> QString {
        try {
            imprimirEn(*printer, documento);
            return {};
        } catch (const std::exception &e) {
            return errorText(e);
        }
    }));
}

void ReciboPrinter::imprimirEn(QPagedPaintDevice &printer, const ReciboDocumento &documento)
{
    Impresion::get().prepararHoja(printer, QString());
    ReciboPainter::pintar(printer, documento);
}
