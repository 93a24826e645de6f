/*
 * Implements printing and PDF reading on top of Qt Print Support and Qt PDF, and exports the
 * function that hands the implementation out. Callers see the abstract interface, so a printer
 * travels as a QPagedPaintDevice and is cast back to QPrinter where its own settings are needed.
 * The object keeps no state between calls.
 */
#include "modules/ordenes/widgets/impresion_biblioteca.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class Biblioteca final : public Impresion {
public:
    std::unique_ptr<QPagedPaintDevice> impresora(const QString &nombre) const override
    {
        if (nombre.isEmpty())
            return std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QPrinterInfo info = QPrinterInfo::printerInfo(nombre);
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }

    QStringList impresoras() const override { return QPrinterInfo::availablePrinterNames(); }

    bool dialogo(QPagedPaintDevice &impresora, QWidget *parent, const QString &titulo) const override
    {
        // A device that is not a QPrinter, such as a QPdfWriter, gives false, the same answer as a
        // cancelled dialog.
        auto *printer = dynamic_cast<QPrinter *>(&impresora);
        if (!printer)
            return false;
        QPrintDialog dialog(printer, parent);
        dialog.setWindowTitle(titulo);
        return dialog.exec() == QDialog::Accepted;
    }

    void prepararHoja(QPagedPaintDevice &dispositivo, const QString &documento) const override
    {
        if (auto *printer = dynamic_cast<QPrinter *>(&dispositivo)) {
            printer->setFullPage(true);
            if (!documento.isEmpty())
                printer->setDocName(documento);
        }
    }

    std::optional<QList<QImage>> paginasPdf(const QString &archivo, int ancho) const override
    {
        QPdfDocument doc;
        if (doc.load(archivo) != QPdfDocument::Error::None)
            return std::nullopt;
        QList<QImage> paginas;
        for (int i = 0; i < doc.pageCount(); ++i) {
            const QSizeF puntos = doc.pagePointSize(i);
            // The height follows the page's proportions: a page of 595 by 842 points at a width of
            // 800 gives 1132 pixels. The lower bound of 1 keeps a very flat page from producing an
            // empty image.
            const QSize tam(ancho, qMax(1, int(ancho * puntos.height() / puntos.width())));
            // Paper is white: the ticket's PDF leaves its background transparent.
            QImage hoja(tam, QImage::Format_RGB32);
            hoja.fill(Qt::white);
            QPainter pintor(&hoja);
            pintor.drawImage(0, 0, doc.render(i, tam));
            // QImage makes a full copy while a painter is active on it; ending the painter first
            // lets the list share the pixels.
            pintor.end();
            paginas.append(hoja);
        }
        return paginas;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT const Impresion *quorvex_impresion()
{
    // Created at the first call and owned by the library. The caller must not delete it, and the
    // protected destructor of Impresion prevents that.
    static const Biblioteca biblioteca;
    return &biblioteca;
}
