#include "modules/ordenes/pages/orden_editar_page.h"

#include "core/database/database_error_text.h"
#include "core/regional/formato_moneda.h"
#include "modules/ordenes/services/impuesto_orden.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/widgets/repuestos_orden_section.h"
#include "shared/models/orden.h"
#include "shared/models/orden_montos.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/text_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *texto(const QString &t, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    QuorvTheme::setTextStyle(l, rol);
    l->setAccessibleName(t);
    return l;
}

QString dinero(double monto)
{
    return textoMoneda(monto);
}

} // namespace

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
    contenido->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centrado->addWidget(contenido, 100);
    centrado->addStretch(1);

    m_repuestos = new RepuestosOrdenSection(m_ordenId, true, contenido);
    connect(m_repuestos, &RepuestosOrdenSection::costosActualizados, this, [this](double costo) {
        m_costoRepuestos = costo;
        _actualizarResumen();
    });
    // A removal brought the stored discount down to the new subtotal: the field follows, and
    // counts as saved.
    connect(m_repuestos, &RepuestosOrdenSection::descuentoAjustado, this, [this](double descuento) {
        m_descuentoGuardado = QString::number(descuento, 'f', 2);
        m_descuento->setText(m_descuentoGuardado);
    });
    columna->addWidget(m_repuestos);

    auto *costos = new SectionCard(QStringLiteral("Costos"), contenido);
    m_manoObra = new TextField(QStringLiteral("Costo de mano de obra"), costos);
    m_manoObra->setObjectName(QStringLiteral("campoManoObra"));
    m_manoObra->setLeadingIcon(QStringLiteral("payments"));
    m_descuento = new TextField(QStringLiteral("Descuento"), costos);
    m_descuento->setObjectName(QStringLiteral("campoDescuento"));
    m_descuento->setLeadingIcon(QStringLiteral("discount"));
    m_descuento->setHelperText(QStringLiteral("Ingresá 0 si no aplica descuento"));
    m_descuento->setText(QStringLiteral("0.00"));
    for (TextField *f : {m_manoObra, m_descuento}) {
        connect(f->lineEdit(), &QLineEdit::textChanged, this, [this, f] {
            f->setErrorText(OrdenMontos::errorMonto(f->text(), f == m_manoObra ? OrdenMontos::kCampoManoObra
                                                                                : OrdenMontos::kCampoDescuento)
                                .value_or(QString()));
            _actualizarResumen();
        });
        costos->contentLayout()->addWidget(f);
    }
    auto *resumen = new QWidget(costos);
    resumen->setObjectName(QStringLiteral("resumenCostos"));
    auto *g = new QGridLayout(resumen);
    g->setContentsMargins(0, 8, 0, 0);
    g->setVerticalSpacing(6);
    auto fila = [&](int r, const QString &etiqueta, QLabel **etiquetaOut, QLabel **valor) {
        QLabel *e = texto(etiqueta, TextRole::BodyMedium, resumen);
        *valor = texto(QString(), TextRole::BodyMedium, resumen);
        (*valor)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(e, r, 0);
        g->addWidget(*valor, r, 1);
        if (etiquetaOut)
            *etiquetaOut = e;
    };
    fila(0, QStringLiteral("Mano de obra:"), nullptr, &m_manoObraValor);
    fila(1, QStringLiteral("Repuestos:"), nullptr, &m_repuestosValor);
    fila(2, QStringLiteral("Descuento:"), &m_etiquetaDescuento, &m_descuentoValor);
    fila(3, QStringLiteral("Impuesto"), &m_etiquetaImpuesto, &m_impuestoValor);
    auto *div = new QFrame(resumen);
    div->setFrameShape(QFrame::HLine);
    g->addWidget(div, 4, 0, 1, 2);
    g->addWidget(texto(QStringLiteral("TOTAL:"), TextRole::TitleMedium, resumen), 5, 0);
    m_total = texto(QString(), TextRole::TitleLarge, resumen);
    m_total->setObjectName(QStringLiteral("valorTotal"));
    QuorvTheme::setTone(m_total, QStringLiteral("primary"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(m_total, 5, 1);
    costos->contentLayout()->addWidget(resumen);
    columna->addWidget(costos);
    columna->addStretch(1);

    scroll->setContent(lienzo);
    m_estados->setContent(scroll);
    col->addWidget(m_estados, 1);
}

void OrdenEditarPage::reload()
{
    m_impuesto = OrdenMontos::leerImpuesto();
    m_estados->showLoading();
    try {
        m_orden = OrdenEstadoService::filaDeOrden(m_ordenId);
    } catch (const std::exception &e) {
        m_estados->showError(falloParaMostrar(QStringLiteral("Error al cargar orden: "), e));
        m_guardar->setEnabled(false);
        return;
    }
    if (!m_orden) {
        m_estados->showError(QStringLiteral("Orden no encontrada"));
        m_guardar->setEnabled(false);
        return;
    }
    const Orden orden = Orden::fromMap(*m_orden);
    m_barra->setTitle(QStringLiteral("Editar Orden #") + orden.numeroOrden());
    m_manoObraGuardada = QString::number(orden.costoManoObra, 'f', 2);
    m_descuentoGuardado = QString::number(orden.descuento, 'f', 2);
    m_manoObra->setText(m_manoObraGuardada);
    m_descuento->setText(m_descuentoGuardado);
    m_guardar->setEnabled(true);
    m_estados->showContent();
    m_repuestos->cargar();
}

MontosOrden OrdenEditarPage::_montos() const
{
    return OrdenMontos::calcular(OrdenMontos::leerMonto(m_manoObra->text()), m_costoRepuestos,
                                 OrdenMontos::leerMonto(m_descuento->text()), m_impuesto);
}

double OrdenEditarPage::subtotal() const
{
    return _montos().subtotal;
}

double OrdenEditarPage::descuento() const
{
    return _montos().descuento;
}

double OrdenEditarPage::impuesto() const
{
    return _montos().impuesto;
}

double OrdenEditarPage::total() const
{
    return _montos().total;
}

bool OrdenEditarPage::hayCambios() const
{
    return m_orden && (m_manoObra->text() != m_manoObraGuardada || m_descuento->text() != m_descuentoGuardado);
}

void OrdenEditarPage::volver()
{
    // Parts are written as they change; only typed labour or discount can be lost here.
    leaveConfirming([this] { closePage(m_guardado); });
}

void OrdenEditarPage::_actualizarResumen()
{
    const double manoObra = _montos().manoObra;
    m_manoObraValor->setText(dinero(qAbs(manoObra)));
    m_repuestosValor->setText(dinero(qAbs(m_costoRepuestos)));
    QuorvTheme::setTone(m_repuestosValor, m_costoRepuestos > 0 ? QStringLiteral("primary") : QStringLiteral("muted"));
    const bool conDescuento = descuento() > 0;
    m_etiquetaDescuento->setVisible(conDescuento);
    m_descuentoValor->setVisible(conDescuento);
    m_descuentoValor->setText(dinero(qAbs(descuento())));
    for (QLabel *l : {m_etiquetaDescuento, m_descuentoValor})
        l->setStyleSheet(QStringLiteral("color: #10B981;"));
    m_etiquetaImpuesto->setVisible(m_impuesto.habilitado);
    m_impuestoValor->setVisible(m_impuesto.habilitado);
    m_etiquetaImpuesto->setText(QStringLiteral("Impuesto (%1%):").arg(qRound(m_impuesto.tasa)));
    m_impuestoValor->setText(dinero(qAbs(impuesto())));
    m_total->setText(dinero(total()));
    m_total->setAccessibleName(m_total->text());
}

bool OrdenEditarPage::guardarCambios()
{
    // Each refused amount is marked at its field, labour before discount; the save re-checks them.
    std::optional<QString> primero;
    for (const auto &[campo, nombre] :
         {std::pair{m_manoObra, OrdenMontos::kCampoManoObra}, std::pair{m_descuento, OrdenMontos::kCampoDescuento}}) {
        const std::optional<QString> e = OrdenMontos::errorMonto(campo->text(), nombre);
        campo->setErrorText(e.value_or(QString()));
        if (e && !primero)
            primero = e;
    }
    if (primero) {
        MessageBar::warning(this, *primero);
        return false;
    }
    const MontosOrden m = _montos();
    const bool ok = run(QStringLiteral("Error al guardar: "), [this, &m] {
        OrdenEstadoService::guardarCostos(m_ordenId, m.manoObra, m.descuento, m_impuesto);
    });
    if (!ok)
        return false;
    m_manoObraGuardada = m_manoObra->text();
    m_descuentoGuardado = m_descuento->text();
    m_guardado = true;
    MessageBar::success(this, QStringLiteral("✅ Cambios guardados"));
    return true;
}
