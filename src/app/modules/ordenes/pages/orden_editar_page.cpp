/*
 * Builds and runs the form that corrects the costs of one saved order. Two signals join the parts
 * section to the costs editor, so a change in the parts reaches the figures without passing
 * through the page. Loading fills the editor from the stored row and switches the content area
 * between loading, error and content. The page keeps no amounts of its own: it asks the editor for
 * them on demand. Saving validates, takes the amounts, writes them and then marks them as saved,
 * and closing reports whether a write succeeded.
 */
#include "modules/ordenes/pages/orden_editar_page.h"

#include "core/database/database_error_text.h"
#include "modules/ordenes/services/impuesto_orden.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/widgets/editor_costos.h"
#include "modules/ordenes/widgets/repuestos_orden_section.h"
#include "core/records/orden.h"
#include "core/records/orden_montos.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OrdenEditarPage::OrdenEditarPage(qint64 ordenId, QWidget *parent)
    : ModulePage(QStringLiteral("ordenes"), parent), m_ordenId(ordenId)
{
    setObjectName(QStringLiteral("ordenEditarPage"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_barra = new DetailTopBar(QStringLiteral("Editar Orden"), this);
    m_barra->setBackIcon(QStringLiteral("close"), QStringLiteral("Cerrar"));
    connect(m_barra, &DetailTopBar::backRequested, this, &OrdenEditarPage::volver);
    m_guardar = m_barra->addSaveButton();
    connect(m_guardar, &QPushButton::clicked, this, [this] { guardarCambios(); });
    col->addWidget(m_barra);

    // Holds the loading, error and content views; its retry request runs reload() again, so a
    // failed read can be repeated without closing the page.
    m_estados = new ContentStates(this);
    connect(m_estados, &ContentStates::retryRequested, this, &OrdenEditarPage::reload);
    auto *scroll = new PlainScrollArea(m_estados);
    auto *lienzo = new QWidget(scroll);
    auto *centrado = new QHBoxLayout(lienzo);
    centrado->setContentsMargins(16, 16, 16, 16);
    auto *contenido = new QWidget(lienzo);
    contenido->setMaximumWidth(760);
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    // Full width up to its maximum, centred by the two stretches beside it.
    centrado->addStretch(1);
    // On a canvas 1032 wide the margins leave 1000: the content stops at 760 and the stretches
    // share the other 240, 120 a side. Below the maximum, the factor 100 against 1 and 1 gives it
    // nearly the whole width.
    contenido->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centrado->addWidget(contenido, 100);
    centrado->addStretch(1);

    m_repuestos = new RepuestosOrdenSection(m_ordenId, true, contenido);
    m_costos = new EditorCostos({.titulo = QStringLiteral("Costos"),
                                 .etiquetaManoObra = QStringLiteral("Costo de mano de obra"),
                                 .iconoManoObra = QStringLiteral("payments"),
                                 .ayudaDescuento = QStringLiteral("Ingresá 0 si no aplica descuento")},
                                contenido);
    connect(m_repuestos, &RepuestosOrdenSection::costosActualizados, m_costos, &EditorCostos::setCostoRepuestos);
    // A removal brought the stored discount down to the new subtotal: the field follows, and
    // counts as saved.
    connect(m_repuestos, &RepuestosOrdenSection::descuentoAjustado, m_costos, &EditorCostos::ajustarDescuento);
    columna->addWidget(m_repuestos);
    columna->addWidget(m_costos);
    columna->addStretch(1);

    scroll->setContent(lienzo);
    m_estados->setContent(scroll);
    col->addWidget(m_estados, 1);
}

void OrdenEditarPage::reload()
{
    m_impuesto = OrdenMontos::leerImpuesto();
    // The tax goes in before the amounts loaded below, and the same value is kept for
    // guardarCostos, so a save uses the setting behind the total on screen.
    m_costos->setImpuesto(m_impuesto);
    m_estados->showLoading();
    try {
        m_orden = OrdenEstadoService::filaDeOrden(m_ordenId);
    } catch (const std::exception &e) {
        m_estados->showError(falloParaMostrar(QStringLiteral("Error al cargar orden: "), e));
        // Saving is off while the error is shown; a later reload() that finds the order turns it
        // on again.
        m_guardar->setEnabled(false);
        return;
    }
    // An empty result is a missing order, told apart from a failed read, which throws.
    if (!m_orden) {
        m_estados->showError(QStringLiteral("Orden no encontrada"));
        m_guardar->setEnabled(false);
        return;
    }
    const Orden orden = Orden::fromMap(*m_orden);
    m_barra->setTitle(QStringLiteral("Editar Orden #") + orden.numeroOrden());
    m_costos->cargar(orden.costoManoObra, orden.descuento);
    m_guardar->setEnabled(true);
    m_estados->showContent();
    m_repuestos->cargar();
}

TextField *OrdenEditarPage::campoManoObra() const
{
    return m_costos->campoManoObra();
}

TextField *OrdenEditarPage::campoDescuento() const
{
    return m_costos->campoDescuento();
}

QLabel *OrdenEditarPage::valorTotal() const
{
    return m_costos->valorTotal();
}

QLabel *OrdenEditarPage::filaImpuesto() const
{
    return m_costos->etiquetaImpuesto();
}

double OrdenEditarPage::subtotal() const
{
    return m_costos->montos().subtotal;
}

double OrdenEditarPage::descuento() const
{
    return m_costos->montos().descuento;
}

double OrdenEditarPage::impuesto() const
{
    return m_costos->montos().impuesto;
}

double OrdenEditarPage::total() const
{
    return m_costos->montos().total;
}

// False until an order has been read, so leaving after a failed first load does not ask about
// fields that were never filled.
bool OrdenEditarPage::hayCambios() const
{
    return m_orden && m_costos->hayCambios();
}

void OrdenEditarPage::volver()
{
    // Parts are written as they change; only typed labour or discount can be lost here.
    leaveConfirming([this] { closePage(m_guardado); });
}

bool OrdenEditarPage::guardarCambios()
{
    // Each refused amount is marked at its field; the save re-checks them.
    if (const std::optional<QString> primero = m_costos->validar()) {
        MessageBar::warning(this, *primero);
        return false;
    }
    // Taken once, after the check, so the amounts written are the ones just validated.
    const MontosOrden m = m_costos->montos();
    const bool ok = run(QStringLiteral("Error al guardar: "), [this, &m] {
        OrdenEstadoService::guardarCostos(m_ordenId, m.manoObra, m.descuento, m_impuesto);
    });
    if (!ok)
        return false;
    // Makes the stored amounts the new basis for comparison; without it hayCambios() would go on
    // reporting values already saved.
    m_costos->marcarGuardado();
    // Stays true even if a later save fails, as closing must still report the earlier write.
    m_guardado = true;
    MessageBar::success(this, QStringLiteral("✅ Cambios guardados"));
    return true;
}
