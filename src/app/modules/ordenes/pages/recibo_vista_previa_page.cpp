/*
 * Draws an order's intake receipt as page pictures without holding up the window for the
 * rendering. recargar() prepares the document on the UI thread, then dibujar makes the PDF and its
 * images on a worker thread and returns pages or an error text. The finished signal brings that
 * result back to the UI thread, where _mostrarPaginas replaces the sheets or the error state is
 * shown. Both outcomes end in vistaLista. Printing goes through ReciboPrinter and does not use the
 * images.
 */
#include "modules/ordenes/pages/recibo_vista_previa_page.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/theme/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/ordenes/services/recibo_service.h"
#include "modules/ordenes/widgets/recibo_printer.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The pages of a PDF drawn over white at the given width (their proportions kept).
struct PaginasRecibo {
    QList<QImage> paginas;
    // Empty on success. recargar checks it before looking at the pages, so pages drawn ahead of a
    // failure are not shown.
    QString error;
};

// Works from its arguments alone and touches no widget, as it runs off the UI thread; standard
// exceptions become text here instead of crossing threads.
PaginasRecibo dibujar(const ReciboDocumento &documento, int ancho)
{
    PaginasRecibo out;
    try {
        QByteArray pdf = ReciboService::generarRecibo(documento);
        // The buffer reads from pdf and the document reads from the buffer, so the order of
        // declaration matters: they are destroyed in reverse.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&buffer);
        if (doc.status() != QPdfDocument::Status::Ready)
            throw AppError(QStringLiteral("No se pudo mostrar el recibo"));
        for (int i = 0; i < doc.pageCount(); ++i) {
            const QSizeF puntos = doc.pagePointSize(i);
            // The height follows the page's own proportions: an A4 page of 595 x 842 points at
            // width 700 gives 991. The minimum of 1 keeps a very flat page from rounding to no
            // height.
            const QSize tamano(ancho, qMax(1, qRound(ancho * puntos.height() / puntos.width())));
            QImage pagina = doc.render(i, tamano);
            // The rendered page can have a transparent background, so it is drawn over an opaque
            // white image.
            QImage blanco(tamano, QImage::Format_RGB32);
            blanco.fill(Qt::white);
            QPainter p(&blanco);
            p.drawImage(0, 0, pagina);
            p.end();
            out.paginas.append(blanco);
        }
    } catch (const std::exception &e) {
        out.error = errorText(e);
    }
    return out;
}

} // namespace

ReciboVistaPreviaPage::ReciboVistaPreviaPage(const Orden &orden, const TallerConfig &taller, QWidget *parent)
    : ModulePage(QStringLiteral("ordenes"), parent), m_orden(orden), m_taller(taller)
{
    setObjectName(QStringLiteral("reciboVistaPreviaPage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *barra = new DetailTopBar(QStringLiteral("Vista previa del recibo"), this);
    connect(barra, &DetailTopBar::backRequested, this, [this] { closePage(); });
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), barra);
    imprimir->setObjectName(QStringLiteral("imprimirRecibo"));
    imprimir->setAccessibleName(imprimir->text());
    imprimir->setIcon(MaterialIcons::icon(QStringLiteral("print"), Qt::white, 18));
    QuorvTheme::setButtonVariant(imprimir, ButtonVariant::Filled);
    connect(imprimir, &QPushButton::clicked, this, &ReciboVistaPreviaPage::_imprimir);
    barra->addButton(imprimir);
    col->addWidget(barra);

    m_cuerpo = new ContentStates(this);
    auto *scroll = new PlainScrollArea(m_cuerpo);
    auto *contenido = new QWidget(scroll);
    m_columna = new QVBoxLayout(contenido);
    m_columna->setContentsMargins(24, 24, 24, 24);
    m_columna->setSpacing(16);
    m_columna->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setContent(contenido);
    m_cuerpo->setContent(scroll);
    connect(m_cuerpo, &ContentStates::retryRequested, this, &ReciboVistaPreviaPage::recargar);
    col->addWidget(m_cuerpo, 1);
    m_cuerpo->showLoading();
}

void ReciboVistaPreviaPage::recargar()
{
    m_cuerpo->showLoading();
    ReciboDocumento documento;
    try {
        // The order's part lines and the logo come from the database here; the PDF and its
        // pages are made off the UI thread.
        documento = ReciboService::prepararRecibo(m_orden, m_taller);
    } catch (const std::exception &e) {
        m_cuerpo->showError(QStringLiteral("Error en vista previa"), userErrorText(e));
        emit vistaLista();
        return;
    }
    // Physical pixels, so the text stays sharp on scaled screens: 700 at a ratio of 1.5 gives
    // 1050.
    const int ancho = qRound(kAnchoMaximo * devicePixelRatioF());
    auto *vigia = new QFutureWatcher<PaginasRecibo>(this);
    // Connected before setFuture, so the finished signal cannot be missed.
    connect(vigia, &QFutureWatcher<PaginasRecibo>::finished, this, [this, vigia] {
        const PaginasRecibo r = vigia->result();
        // The watcher is inside its own signal here, so its deletion waits for the event loop.
        vigia->deleteLater();
        if (!r.error.isEmpty())
            m_cuerpo->showError(QStringLiteral("Error en vista previa"), r.error);
        else
            _mostrarPaginas(r.paginas);
        emit vistaLista();
    });
    // run copies the document and the width into the task, which can outlive this function.
    vigia->setFuture(QtConcurrent::run(dibujar, documento, ancho));
}

void ReciboVistaPreviaPage::_mostrarPaginas(const QList<QImage> &paginas)
{
    m_paginas = paginas;
    while (QLayoutItem *item = m_columna->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const qreal dpr = devicePixelRatioF();
    for (int i = 0; i < paginas.size(); ++i) {
        QPixmap pm = QPixmap::fromImage(paginas.at(i));
        // Turns physical pixels back into logical ones: 1050 at a ratio of 1.5 takes up 700.
        pm.setDevicePixelRatio(dpr);
        auto *hoja = new QLabel(m_columna->parentWidget());
        hoja->setPixmap(pm);
        hoja->setAccessibleName(QStringLiteral("Página %1 del recibo").arg(i + 1));
        hoja->setFixedSize(pm.deviceIndependentSize().toSize());
        m_columna->addWidget(hoja, 0, Qt::AlignHCenter);
    }
    m_cuerpo->showContent();
}

void ReciboVistaPreviaPage::_imprimir()
{
    // The page may be closed before printing reports back; the message is then dropped.
    QPointer<ReciboVistaPreviaPage> yo(this);
    ReciboPrinter::generarYMostrarRecibo(this, m_orden, m_taller, [yo](const std::optional<QString> &error) {
        if (error && yo)
            MessageBar::error(yo, QStringLiteral("Error: ") + *error);
    });
}
