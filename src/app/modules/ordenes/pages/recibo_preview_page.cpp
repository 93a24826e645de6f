/*
 * Shows an order's intake receipt as page images and sends it to paper or to a file. The
 * constructor builds the widgets; reload() turns m_orden and m_taller into a PDF, renders it into
 * m_paginas and adds one label per page, which _ajustarHojas fills and sizes. The chosen format
 * drives preview and printing alike through tipoImpresora(), and changing it rebuilds the menus
 * and then reloads. Printing prepares the receipt document again instead of using the images, and
 * the exports work from the order itself, so neither needs rendered pages.
 */
#include "modules/ordenes/pages/recibo_preview_page.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/ordenes/services/orden_export.h"
#include "modules/ordenes/services/recibo_painter.h"
#include "modules/ordenes/services/recibo_service.h"
#include "modules/ordenes/widgets/impresion_biblioteca.h"
#include "modules/ordenes/widgets/recibo_printer.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QActionGroup>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QResizeEvent>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QToolButton *botonMenu(const QString &texto, const QString &icono, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(texto);
    b->setAccessibleName(texto);
    b->setIcon(MaterialIcons::icon(icono, QuorvTheme::current().colors.icon, 18));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setPopupMode(QToolButton::InstantPopup);
    return b;
}

// The pages of a PDF as images `ancho` pixels wide.
QList<QImage> renderizar(const QByteArray &pdf, int ancho)
{
    // paginasPdf takes a file name, so the bytes go to disk first. The file is removed when
    // archivo leaves scope, which is why the pages are read before returning.
    QTemporaryFile archivo;
    // Without the flush, bytes still in the write buffer would be missing for a reader that opens
    // the file by name. A short write counts as a failure too.
    if (!archivo.open() || archivo.write(pdf) != pdf.size() || !archivo.flush())
        throw AppError(QStringLiteral("No se pudo preparar la vista previa"));
    auto paginas = Impresion::get().paginasPdf(archivo.fileName(), ancho);
    if (!paginas)
        throw AppError(QStringLiteral("No se pudo leer el recibo generado"));
    return *paginas;
}

} // namespace

ReciboPreviewPage::ReciboPreviewPage(const Orden &orden, const TallerConfig &taller, QWidget *parent)
    : ModulePage(QStringLiteral("ordenes"), parent), m_orden(orden), m_taller(taller)
{
    setObjectName(QStringLiteral("reciboPreviewPage"));
    _construirUi();
}

void ReciboPreviewPage::_construirUi()
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_barra = new DetailTopBar(QStringLiteral("Vista previa del recibo"), this);
    connect(m_barra, &DetailTopBar::backRequested, this, [this] { closePage(); });
    m_botonExportar = botonMenu(QStringLiteral("Exportar"), QStringLiteral("file_download"), m_barra);
    m_botonExportar->setObjectName(QStringLiteral("botonExportar"));
    m_botonImprimir = botonMenu(QStringLiteral("Imprimir"), QStringLiteral("print"), m_barra);
    m_botonImprimir->setObjectName(QStringLiteral("botonImprimirMenu"));
    m_barra->addButton(m_botonExportar);
    m_barra->addButton(m_botonImprimir);
    col->addWidget(m_barra);

    m_scroll = new PlainScrollArea(this);
    m_hojas = new QWidget(m_scroll);
    m_columnaHojas = new QVBoxLayout(m_hojas);
    m_columnaHojas->setContentsMargins(16, 16, 16, 16);
    m_columnaHojas->setSpacing(16);
    m_scroll->setContent(m_hojas);
    col->addWidget(m_scroll, 1);
    _armarMenus();
}

// Called again after a change of format or printer, because the check marks and the printer's name
// are fixed when the menus are built.
void ReciboPreviewPage::_armarMenus()
{
    auto *exportar = new QMenu(m_botonExportar);
    exportar->addAction(QStringLiteral("Exportar CSV"), this, [this] { exportarCsv(); });
    exportar->addAction(QStringLiteral("Exportar Excel"), this, [this] { exportarExcel(); });
    m_botonExportar->setMenu(exportar);

    auto *imprimirMenu = new QMenu(m_botonImprimir);
    imprimirMenu->addSection(QStringLiteral("FORMATO DE PAPEL"));
    auto *grupo = new QActionGroup(imprimirMenu);
    QAction *a4 = imprimirMenu->addAction(QStringLiteral("A4"));
    QAction *ticket = imprimirMenu->addAction(QStringLiteral("80 mm  (Ticket)"));
    for (QAction *a : {a4, ticket}) {
        a->setCheckable(true);
        grupo->addAction(a);
    }
    // setChecked does not emit triggered, so marking the current format here does not call
    // setFormato again.
    a4->setChecked(m_formato == Formato::A4);
    ticket->setChecked(m_formato == Formato::Termica80mm);
    connect(a4, &QAction::triggered, this, [this] { setFormato(Formato::A4); });
    connect(ticket, &QAction::triggered, this, [this] { setFormato(Formato::Termica80mm); });
    imprimirMenu->addSection(QStringLiteral("IMPRESORA"));
    QAction *impresora = imprimirMenu->addAction(m_impresora.value_or(QStringLiteral("Impresora por defecto")) +
                                                 QStringLiteral("\nToca para cambiar"));
    impresora->setObjectName(QStringLiteral("accionImpresora"));
    connect(impresora, &QAction::triggered, this, &ReciboPreviewPage::elegirImpresora);
    imprimirMenu->addSeparator();
    imprimirMenu->addAction(QStringLiteral("Imprimir ahora"), this, &ReciboPreviewPage::imprimir);
    // The old menu may be the one whose action led here through setFormato, so its deletion waits
    // until control is back in the event loop.
    if (QMenu *viejo = m_botonImprimir->menu())
        viejo->deleteLater();
    m_botonImprimir->setMenu(imprimirMenu);
}

QString ReciboPreviewPage::tipoImpresora() const
{
    return m_formato == Formato::A4 ? QStringLiteral("a4") : QStringLiteral("termica");
}

void ReciboPreviewPage::setFormato(Formato formato)
{
    // Choosing the format already checked would otherwise build and render the same PDF again.
    if (formato == m_formato)
        return;
    m_formato = formato;
    _armarMenus();
    reload();
}

// An empty value goes back to printing through the dialog. The pages do not depend on the printer,
// so there is no reload.
void ReciboPreviewPage::setImpresora(const std::optional<QString> &nombre)
{
    m_impresora = nombre;
    _armarMenus();
}

void ReciboPreviewPage::reload()
{
    // takeAt hands over the layout item, but the label belongs to m_hojas, so both are deleted.
    // Deleting at once also keeps _ajustarHojas from finding an old label under a reused name. For
    // the closing stretch widget() is null and that delete does nothing.
    while (QLayoutItem *item = m_columnaHojas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Emptied before generating and assigned again as the last step of the run, so a failure
    // leaves no pages of the former format behind.
    m_paginas.clear();
    auto *generando = new QLabel(QStringLiteral("Generando recibo..."), m_hojas);
    generando->setAlignment(Qt::AlignCenter);
    m_columnaHojas->addWidget(generando);
    const bool ok = run(QStringLiteral("Error al imprimir: "), [this] {
        const QByteArray pdf = ReciboService::generarReciboPdf(m_orden, m_taller, tipoImpresora());
        m_paginas = renderizar(pdf, anchoMaximo());
    });
    delete generando;
    if (!ok)
        return;
    for (int i = 0; i < m_paginas.size(); ++i) {
        auto *hoja = new QLabel(m_hojas);
        // The name, counted from 1, ties the label to its image: m_paginas.at(0) is shown by
        // "hoja1". _ajustarHojas looks labels up by it, so both places must change together.
        hoja->setObjectName(QStringLiteral("hoja%1").arg(i + 1));
        hoja->setAccessibleName(QStringLiteral("Página %1 de %2").arg(i + 1).arg(m_paginas.size()));
        hoja->setStyleSheet(QStringLiteral("border: 1px solid %1;")
                                .arg(QuorvTheme::rgba(QuorvTheme::current().colors.divider)));
        m_columnaHojas->addWidget(hoja, 0, Qt::AlignHCenter);
    }
    m_columnaHojas->addStretch(1);
    _ajustarHojas();
}

void ReciboPreviewPage::resizeEvent(QResizeEvent *event)
{
    ModulePage::resizeEvent(event);
    // Before the first reload m_paginas is empty and this does nothing.
    _ajustarHojas();
}

void ReciboPreviewPage::_ajustarHojas()
{
    // 32 is the left and right margin of 16 set on m_columnaHojas.
    const int sitio = m_scroll->viewport()->width() - 32;
    for (int i = 0; i < m_paginas.size(); ++i) {
        auto *hoja = m_hojas->findChild<QLabel *>(QStringLiteral("hoja%1").arg(i + 1));
        if (!hoja)
            continue;
        const QImage &img = m_paginas.at(i);
        // An image is shrunk but not enlarged: for one 700 wide, a viewport of 500 gives 468 and
        // one of 900 leaves 700. When the room is 100 or less, as in a viewport of 120, the full
        // width is kept.
        const int ancho = sitio > 100 ? qMin(img.width(), sitio) : img.width();
        const QPixmap px = QPixmap::fromImage(
            ancho == img.width() ? img : img.scaledToWidth(ancho, Qt::SmoothTransformation));
        hoja->setPixmap(px);
        hoja->setFixedSize(px.size());
    }
}

void ReciboPreviewPage::elegirImpresora()
{
    QStringList nombres;
    try {
        nombres = Impresion::get().impresoras();
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al buscar impresoras: "), e);
        return;
    }
    if (nombres.isEmpty()) {
        MessageBar::show(this, QStringLiteral("No hay impresoras instaladas en este equipo"));
        return;
    }
    // Opened without holding the menu action that asked for it; the choice is taken on "Elegir".
    auto *d = new FormDialog(QStringLiteral("Elegir impresora"), this);
    // open() returns at once, so the dialog has to free itself when it closes.
    d->setAttribute(Qt::WA_DeleteOnClose);
    auto *lista = new QListWidget(d);
    lista->setAccessibleName(QStringLiteral("Impresoras"));
    lista->addItems(nombres);
    if (m_impresora)
        if (const auto encontradas = lista->findItems(*m_impresora, Qt::MatchExactly); !encontradas.isEmpty())
            lista->setCurrentItem(encontradas.first());
    d->contentLayout()->addWidget(lista);
    d->addButtons(QStringLiteral("Elegir"));
    connect(lista, &QListWidget::itemDoubleClicked, d, &QDialog::accept);
    // lista is a child of the dialog and still exists when accepted is emitted. Accepting with
    // nothing selected keeps the earlier printer.
    connect(d, &QDialog::accepted, this, [this, lista] {
        if (lista->currentItem())
            setImpresora(lista->currentItem()->text());
    });
    d->open();
}

void ReciboPreviewPage::imprimirEn(QPagedPaintDevice &printer)
{
    const ReciboDocumento documento = ReciboService::prepararRecibo(m_orden, m_taller, tipoImpresora());
    ReciboPainter::configurarPagina(printer, documento);
    ReciboPrinter::imprimirEn(printer, documento);
}

void ReciboPreviewPage::imprimir()
{
    run(
        QStringLiteral("Error al imprimir: "),
        [this] {
            if (!m_impresora) {
                const ReciboDocumento documento = ReciboService::prepararRecibo(m_orden, m_taller, tipoImpresora());
                // The result may arrive after the page has been closed, so the callback holds a
                // guarded pointer and drops the message when the page is gone.
                QPointer<ReciboPreviewPage> yo(this);
                ReciboPrinter::imprimir(this, documento, [yo](const std::optional<QString> &error) {
                    if (yo && error)
                        MessageBar::failure(yo, QStringLiteral("Error al imprimir: "), AppError(*error));
                });
                return;
            }
            // The printer is looked up by name at the moment of printing, as it may have been
            // removed since it was chosen; a null result is raised as an error.
            const std::unique_ptr<QPagedPaintDevice> printer = Impresion::get().impresora(*m_impresora);
            if (!printer)
                throw AppError(QStringLiteral("La impresora \"%1\" ya no está disponible").arg(*m_impresora));
            imprimirEn(*printer);
        },
        MessageBar::Kind::Default);
}

QString ReciboPreviewPage::carpetaExport() const
{
    return m_carpeta.isEmpty() ? OrdenExport::carpetaDescargas() : m_carpeta;
}

std::optional<QString> ReciboPreviewPage::_exportar(bool excel)
{
    // Stays empty when building or writing the file throws, which is how the caller learns of the
    // failure.
    std::optional<QString> ruta;
    run(
        excel ? QStringLiteral("Error al exportar Excel: ") : QStringLiteral("Error al exportar CSV: "),
        [&] {
            const QByteArray bytes = excel ? OrdenExport::xlsx(m_orden) : OrdenExport::csv(m_orden);
            const QString carpeta = carpetaExport();
            ruta = OrdenExport::escribir(
                carpeta, OrdenExport::nombreArchivo(m_orden, excel ? QStringLiteral("xlsx") : QStringLiteral("csv")),
                bytes);
            MessageBar::Options opciones;
            opciones.durationMs = 6000;
            opciones.actionLabel = QStringLiteral("Abrir carpeta");
            // Copies the folder because the button can be pressed after this function has
            // returned, and after setCarpetaExport has changed the page's folder.
            opciones.action = [carpeta] { QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta)); };
            MessageBar::show(
                this, (excel ? QStringLiteral("Excel guardado en: ") : QStringLiteral("CSV guardado en: ")) + *ruta,
                opciones);
        },
        MessageBar::Kind::Default);
    return ruta;
}

std::optional<QString> ReciboPreviewPage::exportarCsv()
{
    return _exportar(false);
}

std::optional<QString> ReciboPreviewPage::exportarExcel()
{
    return _exportar(true);
}
