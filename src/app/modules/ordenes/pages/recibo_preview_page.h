#pragma once

#include "shell/navigation/module_page.h"
#include "core/records/taller_config.h"
#include "core/records/orden.h"

#include <QImage>
#include <QList>
#include <optional>

class DetailTopBar;
class PlainScrollArea;
class QPagedPaintDevice;
class QToolButton;
class QVBoxLayout;

// The intake receipt of one saved order on screen, page by page, as the A4 sheet or the 80 mm
// roll; printing through the system print dialog or straight to a printer chosen from Qt's list;
// and the one-order CSV/XLSX export. Reads the receipt's parts, writes nothing to the database.
class ReciboPreviewPage : public ModulePage {
    Q_OBJECT
public:
    enum class Formato { A4, Termica80mm };

    ReciboPreviewPage(const Orden &orden, const TallerConfig &taller, QWidget *parent = nullptr);

    // Builds the document of the chosen format and shows its pages.
    void reload() override;

    Formato formato() const { return m_formato; }
    void setFormato(Formato formato);
    const std::optional<QString> &impresora() const { return m_impresora; }
    void setImpresora(const std::optional<QString> &nombre);
    // The pages shown, as rendered.
    const QList<QImage> &paginas() const { return m_paginas; }
    int anchoMaximo() const { return m_formato == Formato::A4 ? 700 : 320; }
    // "a4" or "termica": the printer type the receipt is built for.
    QString tipoImpresora() const;

    QToolButton *botonImprimir() const { return m_botonImprimir; }
    QToolButton *botonExportar() const { return m_botonExportar; }

    // "Imprimir ahora": the dialog without a chosen printer, else straight to it.
    void imprimir();
    // Paints the current document on a printer that is set up (tests use a PDF printer).
    void imprimirEn(QPagedPaintDevice &printer);
    void elegirImpresora();
    // Both exports write into carpetaExport() (the downloads folder unless set).
    std::optional<QString> exportarCsv();
    std::optional<QString> exportarExcel();
    void setCarpetaExport(const QString &carpeta) { m_carpeta = carpeta; }
    QString carpetaExport() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _construirUi();
    // Shows the rendered pages no wider than the room there is (never scrolling sideways).
    void _ajustarHojas();
    void _armarMenus();
    std::optional<QString> _exportar(bool excel);

    Orden m_orden;
    TallerConfig m_taller;
    Formato m_formato = Formato::A4;
    std::optional<QString> m_impresora;
    QString m_carpeta;
    QList<QImage> m_paginas;

    DetailTopBar *m_barra = nullptr;
    QToolButton *m_botonImprimir = nullptr;
    QToolButton *m_botonExportar = nullptr;
    PlainScrollArea *m_scroll = nullptr;
    QWidget *m_hojas = nullptr;
    QVBoxLayout *m_columnaHojas = nullptr;
};
