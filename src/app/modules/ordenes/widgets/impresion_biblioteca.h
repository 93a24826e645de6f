#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

// Printing and reading PDF pages live in a library of their own (quorvex_impresion) with Qt
// Print Support and Qt PDF, opened on the first receipt preview or print: the start maps none of
// them. The library holds no code of the program; this is all the program asks of it.
class Impresion {
public:
    // A high-resolution printer on the system's printer of that name, or on the default one when
    // `nombre` is empty; nullptr when there is no such printer.
    virtual std::unique_ptr<QPagedPaintDevice> impresora(const QString &nombre) const = 0;
    // The names of the system's printers.
    virtual QStringList impresoras() const = 0;
    // The system print dialog for a printer made by impresora(); true when the user confirmed.
    virtual bool dialogo(QPagedPaintDevice &impresora, QWidget *parent, const QString &titulo) const = 0;
    // A printer paints on the whole sheet (origin at the paper's corner) under the name `documento`
    // in the print queue; any other device is left as it is.
    virtual void prepararHoja(QPagedPaintDevice &dispositivo, const QString &documento) const = 0;
    // The pages of a PDF file as images `ancho` pixels wide on white paper; nullopt when the file
    // cannot be read as a PDF.
    virtual std::optional<QList<QImage>> paginasPdf(const QString &archivo, int ancho) const = 0;

    // Opens the library once (any thread). Raises AppError with a sentence for the user when it
    // cannot be loaded.
    static const Impresion &get();

protected:
    ~Impresion() = default;
};

// The library's one entry point.
extern "C" {
using EntradaImpresion = const Impresion *(*)();
}
