/*
 * Keeps two typed amounts, the parts' cost and the tax configuration, and derives the displayed
 * figures from them again at each change. Typing passes through the handler connected in the
 * constructor, which marks the field, refreshes the figures and then signals the page; values set
 * by code block that handler and do the first two steps themselves. Unsaved changes are found by
 * comparing the fields' texts with the texts stored at the last load or save. Which summary was
 * built is told afterwards by whether m_lineaImpuesto is null.
 */
#include "modules/ordenes/widgets/editor_costos.h"

#include "core/regional/formato_moneda.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel *texto(const QString &t, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    QuorvTheme::setTextStyle(l, rol);
    l->setAccessibleName(t);
    return l;
}

// Fixed notation with two decimals, without grouping: 1234.5 becomes "1234.50". The same text goes
// into the field and into the stored copy, so a freshly loaded amount compares as unchanged.
QString monto(double valor)
{
    return QString::number(valor, 'f', 2);
}

} // namespace

// Builds the fields first and then one of the two summaries; the labels of the summary not chosen
// stay null for the life of the widget.
EditorCostos::EditorCostos(const Opciones &opciones, QWidget *parent)
    : SectionCard(opciones.titulo, parent), m_opciones(opciones)
{
    setObjectName(QStringLiteral("editorCostos"));
    m_manoObra = new TextField(opciones.etiquetaManoObra, this);
    m_manoObra->setObjectName(QStringLiteral("campoManoObra"));
    m_manoObra->setLeadingIcon(opciones.iconoManoObra);
    m_descuento = new TextField(QStringLiteral("Descuento"), this);
    m_descuento->setObjectName(QStringLiteral("campoDescuento"));
    m_descuento->setLeadingIcon(QStringLiteral("discount"));
    if (!opciones.pista.isEmpty()) {
        m_manoObra->setHint(opciones.pista);
        m_descuento->setHint(opciones.pista);
    }
    if (!opciones.ayudaDescuento.isEmpty())
        m_descuento->setHelperText(opciones.ayudaDescuento);
    // Set before the handler below is connected: it would refresh summary labels that do not exist
    // yet.
    m_descuento->setText(QStringLiteral("0.00"));
    // One handler serves both fields, and `f` tells which name the error text carries. The signal
    // comes last, so a listener that calls montos() or reads the marks finds them up to date.
    for (TextField *f : {m_manoObra, m_descuento})
        connect(f->lineEdit(), &QLineEdit::textChanged, this, [this, f] {
            f->setErrorText(OrdenMontos::errorMonto(f->text(), f == m_manoObra ? OrdenMontos::kCampoManoObra
                                                                                : OrdenMontos::kCampoDescuento)
                                .value_or(QString()));
            _actualizarResumen();
            Q_EMIT montosEditados();
        });
    if (opciones.enFila) {
        addRow({m_manoObra, m_descuento});
    } else {
        contentLayout()->addWidget(m_manoObra);
        contentLayout()->addWidget(m_descuento);
    }

    if (opciones.resumen == Resumen::LineaImpuesto) {
        m_lineaImpuesto = texto(QString(), TextRole::BodyMedium, this);
        m_lineaImpuesto->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_lineaImpuesto->setObjectName(QStringLiteral("lineaImpuesto"));
        // Hidden until setImpuesto brings an enabled tax, since a default configuration is all
        // there is at this point.
        m_lineaImpuesto->setVisible(false);
        contentLayout()->addWidget(m_lineaImpuesto);
        return;
    }
    auto *resumen = new QWidget(this);
    resumen->setObjectName(QStringLiteral("resumenCostos"));
    auto *g = new QGridLayout(resumen);
    g->setContentsMargins(0, 8, 0, 0);
    g->setVerticalSpacing(6);
    // Adds a caption and an empty value to row `r`. `etiquetaOut` is null for captions that stay
    // as they are; those of discount and tax are kept because they are hidden or reworded later.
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
    contentLayout()->addWidget(resumen);
}

// Sets both the fields and the texts they are compared with, so hayCambios() answers false right
// afterwards.
void EditorCostos::cargar(double manoObra, double descuento)
{
    m_manoObraGuardada = monto(manoObra);
    m_descuentoGuardado = monto(descuento);
    // Loading is not typing: the page hears of no change.
    for (const auto &[campo, texto] : {std::pair{m_manoObra, m_manoObraGuardada}, std::pair{m_descuento, m_descuentoGuardado}}) {
        const QSignalBlocker bloqueo(campo->lineEdit());
        campo->setText(texto);
        // The blocked signal also keeps the typing handler from clearing an old mark, so it is
        // cleared here; the figures follow once, after both fields are set.
        campo->setErrorText(QString());
    }
    _actualizarResumen();
}

void EditorCostos::setCostoRepuestos(double costo)
{
    m_costoRepuestos = costo;
    _actualizarResumen();
}

void EditorCostos::setImpuesto(const ImpuestoConfig &impuesto)
{
    m_impuesto = impuesto;
    if (m_lineaImpuesto)
        m_lineaImpuesto->setVisible(m_impuesto.habilitado);
    _actualizarResumen();
}

// Only the discount's stored text moves along with its field. A labour amount typed but not yet
// saved still counts as a change.
void EditorCostos::ajustarDescuento(double descuento)
{
    m_descuentoGuardado = monto(descuento);
    const QSignalBlocker bloqueo(m_descuento->lineEdit());
    m_descuento->setText(m_descuentoGuardado);
    m_descuento->setErrorText(QString());
    _actualizarResumen();
}

// Takes the texts as typed, without formatting them: after saving "1500", the text "1500.00"
// counts as a change although the amount is equal.
void EditorCostos::marcarGuardado()
{
    m_manoObraGuardada = m_manoObra->text();
    m_descuentoGuardado = m_descuento->text();
}

MontosOrden EditorCostos::montos() const
{
    return OrdenMontos::calcular(OrdenMontos::leerMonto(m_manoObra->text()), m_costoRepuestos,
                                 OrdenMontos::leerMonto(m_descuento->text()), m_impuesto);
}

bool EditorCostos::hayCambios() const
{
    return m_manoObra->text() != m_manoObraGuardada || m_descuento->text() != m_descuentoGuardado;
}

// Goes through both fields even after a refusal, so each gets its mark or loses an old one, while
// the answer keeps the first error in the order labour, discount.
std::optional<QString> EditorCostos::validar()
{
    std::optional<QString> primero;
    for (const auto &[campo, nombre] :
         {std::pair{m_manoObra, OrdenMontos::kCampoManoObra}, std::pair{m_descuento, OrdenMontos::kCampoDescuento}}) {
        const std::optional<QString> e = OrdenMontos::errorMonto(campo->text(), nombre);
        campo->setErrorText(e.value_or(QString()));
        if (e && !primero)
            primero = e;
    }
    return primero;
}

void EditorCostos::_actualizarResumen()
{
    const MontosOrden m = montos();
    // The single-line form ends here, because the labels used further down exist only in the
    // breakdown.
    if (m_lineaImpuesto) {
        m_lineaImpuesto->setText(QStringLiteral("Impuesto %1%: %2  ·  Total: %3")
                                     .arg(QString::number(m_impuesto.tasa, 'f', 0), textoMoneda(m.impuesto),
                                          textoMoneda(m.total)));
        return;
    }
    // The rows show amounts without a sign, the discount included, whose caption says what it is;
    // the total below keeps its sign.
    m_manoObraValor->setText(textoMoneda(qAbs(m.manoObra)));
    m_repuestosValor->setText(textoMoneda(qAbs(m_costoRepuestos)));
    QuorvTheme::setTone(m_repuestosValor, m_costoRepuestos > 0 ? QStringLiteral("primary") : QStringLiteral("muted"));
    // A discount of 0 hides caption and value together, so the grid row takes no text.
    const bool conDescuento = m.descuento > 0;
    m_etiquetaDescuento->setVisible(conDescuento);
    m_descuentoValor->setVisible(conDescuento);
    m_descuentoValor->setText(textoMoneda(qAbs(m.descuento)));
    for (QLabel *l : {m_etiquetaDescuento, m_descuentoValor})
        l->setStyleSheet(QStringLiteral("color: #10B981;"));
    m_etiquetaImpuesto->setVisible(m_impuesto.habilitado);
    m_impuestoValor->setVisible(m_impuesto.habilitado);
    m_etiquetaImpuesto->setText(QStringLiteral("Impuesto (%1%):").arg(qRound(m_impuesto.tasa)));
    m_impuestoValor->setText(textoMoneda(qAbs(m.impuesto)));
    m_total->setText(textoMoneda(m.total));
    // texto() gave this label an empty accessible name when it was built, and the name does not
    // follow the text by itself.
    m_total->setAccessibleName(m_total->text());
}
