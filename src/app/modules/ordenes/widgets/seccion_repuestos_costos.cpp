/*
 * Builds the card for labour cost, part lines, discount and the summary of the estimate. The draft
 * does the sums: an edit is handed to it first, and mostrarMontos then reads the results back into
 * the labels and field errors. Adding or removing a part changes the draft, after which
 * _mostrarLineas rebuilds all cards and refreshes the amounts. Card positions must therefore match
 * the draft's line indices. Object names given while building are used later to find labels and
 * buttons, so they are part of how the code works.
 */
#include "modules/ordenes/widgets/seccion_repuestos_costos.h"

#include "core/regional/formato_moneda.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/dialogos_repuesto.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <algorithm>

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace IngresoUi;

namespace {

// A colour fixed for a value, in the shade that reads on the form's surfaces.
void colorear(QLabel *l, const QColor &color)
{
    // The shade depends on the current theme's card background, so it is worked out again at each
    // call instead of being kept.
    const QColor tinta = ColorContrast::readableOn(color, QuorvTheme::current().colors.cardBackground);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(tinta.name()));
}

TextField *campoMonto(const QString &nombre, const QString &objeto, const QString &icono, const QString &ayuda,
                      QWidget *parent)
{
    auto *f = new TextField(nombre, parent);
    f->setObjectName(objeto);
    f->setLeadingIcon(icono);
    f->setHelperText(ayuda);
    // Set before the constructor connects textChanged, so this starting text does not reach the
    // draft.
    f->setText(QStringLiteral("0.00"));
    // Only a hint for on-screen keyboards: other text can still be typed or pasted, which is why
    // mostrarMontos checks the field.
    f->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return f;
}

} // namespace

SeccionRepuestosCostos::SeccionRepuestosCostos(BorradorOrden &borrador, Dialogos dialogos, QWidget *parent)
    : SectionCard(QStringLiteral("Repuestos y Costos"), parent), m_borrador(borrador), m_dialogos(std::move(dialogos))
{
    setIcon(QStringLiteral("build"));
    QVBoxLayout *c = contentLayout();
    m_manoObra = campoMonto(QStringLiteral("Costo estimado de mano de obra"), QStringLiteral("manoObra"),
                            QStringLiteral("attach_money"), QStringLiteral("Puedes ajustar esto más adelante"), this);
    c->addWidget(m_manoObra);

    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(etiqueta(QStringLiteral("Repuestos"), TextRole::TitleSmall, this), 1);
    auto *agregar = new QPushButton(QStringLiteral("Agregar repuesto"), this);
    // quitarRepuesto finds the button by this name to give it the focus when no line is left.
    agregar->setObjectName(QStringLiteral("agregarRepuesto"));
    agregar->setAccessibleName(agregar->text());
    agregar->setIcon(MaterialIcons::icon(QStringLiteral("add"), kTeal, 18));
    QuorvTheme::setButtonVariant(agregar, ButtonVariant::Outlined);
    connect(agregar, &QPushButton::clicked, this, &SeccionRepuestosCostos::agregarRepuesto);
    cabecera->addWidget(agregar);
    c->addLayout(cabecera);

    m_sinRepuestos =
        etiqueta(QStringLiteral("Sin repuestos por ahora. Podés agregar más tarde."), TextRole::BodySmall, this);
    QuorvTheme::setTone(m_sinRepuestos, QStringLiteral("muted"));
    c->addWidget(m_sinRepuestos);
    // Holds nothing but part cards, the card at position i standing for the draft's line i.
    // quitarRepuesto and textosLineas count on that.
    m_lineasLayout = new QVBoxLayout;
    m_lineasLayout->setSpacing(8);
    c->addLayout(m_lineasLayout);

    m_descuento = campoMonto(QStringLiteral("Descuento"), QStringLiteral("descuento"), QStringLiteral("discount"),
                             QStringLiteral("Ingresá 0 si no aplica descuento"), this);
    c->addWidget(m_descuento);
    c->addWidget(_construirResumen());

    // Connected once the summary exists, because mostrarMontos writes to its labels. The draft
    // takes the text first, as the amounts shown are read back from it. The constructor itself
    // does not fill the amounts.
    connect(m_manoObra, &TextField::textChanged, this, [this] {
        m_borrador.setManoObra(m_manoObra->text());
        mostrarMontos();
    });
    connect(m_descuento, &TextField::textChanged, this, [this] {
        m_borrador.setDescuento(m_descuento->text());
        mostrarMontos();
    });
}

QWidget *SeccionRepuestosCostos::_construirResumen()
{
    auto *resumen = new PanelFrame(PanelFrame::Look::Tint, kTeal, this);
    resumen->setObjectName(QStringLiteral("resumenCostos"));
    m_resumen = resumen;
    auto *rc = new QVBoxLayout(resumen);
    rc->setContentsMargins(16, 12, 16, 12);
    rc->setSpacing(6);
    rc->addWidget(_construirCostoRow(QStringLiteral("Mano de obra:"), &m_valorManoObra));
    rc->addWidget(_construirCostoRow(QStringLiteral("Repuestos:"), &m_valorRepuestos));
    m_filaDescuento = _construirCostoRow(QStringLiteral("Descuento:"), &m_valorDescuento);
    rc->addWidget(m_filaDescuento);
    m_filaImpuesto = _construirCostoRow(QStringLiteral("Impuesto (0%):"), &m_valorImpuesto);
    // Kept apart because mostrarMontos rewrites this caption with the current rate.
    m_etiquetaImpuesto = m_filaImpuesto->findChild<QLabel *>(QStringLiteral("etiquetaCosto"));
    rc->addWidget(m_filaImpuesto);
    auto *linea = new QFrame(resumen);
    linea->setFrameShape(QFrame::HLine);
    rc->addWidget(linea);
    // Must stay the last row added: filasResumen takes the last label named etiquetaCosto for the
    // total's caption.
    auto *total = new QWidget(resumen);
    auto *ft = new QHBoxLayout(total);
    ft->setContentsMargins(0, 0, 0, 0);
    auto *et = etiqueta(QStringLiteral("TOTAL ESTIMADO:"), TextRole::TitleMedium, total);
    et->setObjectName(QStringLiteral("etiquetaCosto"));
    ft->addWidget(et, 1);
    m_valorTotal = etiqueta(QString(), TextRole::HeadlineSmall, total);
    m_valorTotal->setObjectName(QStringLiteral("valorTotal"));
    QuorvTheme::setTone(m_valorTotal, QStringLiteral("primary"));
    m_valorTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ft->addWidget(m_valorTotal);
    rc->addWidget(total);
    return resumen;
}

// Makes one caption and amount row and hands the amount's label back through valor, which must not
// be null. The caption is created before the amount because filasResumen reads a row's last label
// as its amount. The row starts as a child of the section and moves under the summary when added
// to its layout.
QWidget *SeccionRepuestosCostos::_construirCostoRow(const QString &texto, QLabel **valor)
{
    auto *fila = new QWidget(this);
    auto *l = new QHBoxLayout(fila);
    l->setContentsMargins(0, 0, 0, 0);
    auto *e = etiqueta(texto, TextRole::BodyMedium, fila);
    e->setObjectName(QStringLiteral("etiquetaCosto"));
    l->addWidget(e, 1);
    *valor = etiqueta(QString(), TextRole::TitleSmall, fila);
    (*valor)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(*valor);
    return fila;
}

void SeccionRepuestosCostos::mostrarMontos()
{
    const MontosOrden &m = m_borrador.montos();
    const ImpuestoConfig &impuesto = m_borrador.impuesto();
    // The partial amounts are shown without a sign, so a discount of 20 reads as 20 and its
    // caption tells what it is. The total below keeps its sign.
    fijarTexto(m_valorManoObra, textoMoneda(qAbs(m.manoObra)));
    QuorvTheme::setTone(m_valorManoObra, m.manoObra == 0.0 ? QStringLiteral("muted") : QString());
    fijarTexto(m_valorRepuestos, textoMoneda(qAbs(m.repuestos)));
    QuorvTheme::setTone(m_valorRepuestos, m.repuestos > 0.0 ? QStringLiteral("primary") : QStringLiteral("muted"));
    fijarTexto(m_valorDescuento, textoMoneda(qAbs(m.descuento)));
    colorear(m_valorDescuento, kVerde);
    // Hidden at zero, which also takes the row out of filasResumen.
    m_filaDescuento->setVisible(m.descuento > 0.0);
    // Only the caption is rounded: a rate of 10.5 reads 11%, while the amount beside it is the one
    // the draft computed.
    fijarTexto(m_etiquetaImpuesto, QStringLiteral("Impuesto (%1%):").arg(qRound(impuesto.tasa)));
    fijarTexto(m_valorImpuesto, textoMoneda(qAbs(m.impuesto)));
    // Depends on the tax being enabled, not on its amount, so an enabled tax of 0 still has its
    // row.
    m_filaImpuesto->setVisible(impuesto.habilitado);
    fijarTexto(m_valorTotal, textoMoneda(m.total));
    // Each amount is refused at its field as it is typed (the figures read such a text as 0). The
    // discount's place within 0 and the subtotal is checked by the save; its message goes as soon
    // as it holds again.
    m_manoObra->setErrorText(
        OrdenMontos::errorMonto(m_manoObra->text(), OrdenMontos::kCampoManoObra).value_or(QString()));
    // Three cases follow. A text that is no valid amount shows its own error. A discount error
    // left by the save stays while the discount is still out of range. Anything else is cleared.
    // With a subtotal of 100 and a discount of 150 the save's message stays; raising labour until
    // the subtotal is 200 clears it, although the discount field was not touched.
    const std::optional<QString> errorDescuento =
        OrdenMontos::errorMonto(m_descuento->text(), OrdenMontos::kCampoDescuento);
    if (errorDescuento)
        m_descuento->setErrorText(*errorDescuento);
    else if (m_descuento->errorText() != OrdenIngresoService::kErrorDescuento || m_borrador.descuentoValido())
        m_descuento->setErrorText(QString());
}

QStringList SeccionRepuestosCostos::filasResumen() const
{
    QStringList out;
    for (QLabel *e : m_resumen->findChildren<QLabel *>(QStringLiteral("etiquetaCosto"))) {
        // Asks whether the row would show if the summary did, so the answer is right even before
        // the window is on screen, when isVisible() would be false for every row.
        if (!e->isVisibleTo(m_resumen))
            continue;
        // The last caption belongs to the total, whose amount has its own member. For other rows
        // the amount is the last label inside the same row widget.
        const QLabel *v = e == m_resumen->findChildren<QLabel *>(QStringLiteral("etiquetaCosto")).last()
                              ? m_valorTotal
                              : e->parentWidget()->findChildren<QLabel *>().last();
        out << e->text() + QLatin1Char(' ') + v->text();
    }
    return out;
}

// --- Part lines ---

void SeccionRepuestosCostos::agregarRepuesto()
{
    // The two answers lead to separate dialogs, but both paths end by rebuilding the cards and
    // announcing the new part.
    m_dialogos.abrir(DialogosRepuesto::elegirOrigen(
        m_dialogos.padre, this, [this] { agregarDesdeStock(); }, [this] { agregarManual(); }));
}

void SeccionRepuestosCostos::agregarDesdeStock()
{
    auto *d = new BuscarProductoDialog(m_dialogos.padre);
    // The choice goes through the same method that callers use directly, so the draft's refusal is
    // handled in one place.
    connect(d, &BuscarProductoDialog::productoElegido, this,
            [this](const ProductoElegido &e) { agregarLineaDeStock(e.producto, e.cantidad); });
    m_dialogos.abrir(d);
}

void SeccionRepuestosCostos::agregarLineaDeStock(const Producto &producto, int cantidad)
{
    // A value here is the reason for refusal. It is shown as a message, and the cards and amounts
    // stay as they were.
    if (const std::optional<QString> error = m_borrador.agregarDesdeStock(producto, cantidad)) {
        MessageBar::show(this, *error);
        return;
    }
    _mostrarLineas();
    _avisarAgregado(producto.nombre);
}

void SeccionRepuestosCostos::agregarManual()
{
    m_dialogos.abrir(DialogosRepuesto::externo(m_dialogos.padre, this, DialogosRepuesto::Precio::MayorQueCero,
                                               [this](const QString &nombre, int cantidad, double precio) {
                                                   // The draft gets the name as it was entered; only
                                                   // the announcement trims it.
                                                   m_borrador.agregarExterno(nombre, cantidad, precio);
                                                   _mostrarLineas();
                                                   _avisarAgregado(nombre.trimmed());
                                               }));
}

void SeccionRepuestosCostos::quitarRepuesto(int indice)
{
    // Read before the removal, since rebuilding the cards deletes the pressed button and the focus
    // with it. Focus outside this section is left where it is.
    QWidget *foco = QApplication::focusWidget();
    const bool conFoco = foco && isAncestorOf(foco);
    if (indice < 0 || indice >= m_borrador.lineas().size())
        return;
    // A copy, because the name is announced after its line has left the draft.
    const QString nombre = m_borrador.lineas().at(indice).nombre;
    if (!m_borrador.quitarLinea(indice))
        return;
    _mostrarLineas();
    // The pressed button went with its line: the keyboard goes on at the line that took its place
    // (or the one before it), never at its button, which a second press would take away too; at
    // "Agregar repuesto" once none is left.
    if (conFoco) {
        QWidget *destino = findChild<QPushButton *>(QStringLiteral("agregarRepuesto"));
        const int n = m_lineasLayout->count();
        if (n > 0)
            if (QWidget *card = m_lineasLayout->itemAt(std::min(indice, n - 1))->widget())
                destino = card;
        if (destino)
            destino->setFocus(Qt::TabFocusReason);
    }
    KitAccessibility::notify(this, QStringLiteral("Repuesto quitado: ") + nombre);
}

void SeccionRepuestosCostos::_avisarAgregado(const QString &nombre)
{
    // Only the totals change on screen besides the new card: a reader hears what came in.
    KitAccessibility::notify(this, QStringLiteral("Repuesto agregado: ") + nombre);
}

void SeccionRepuestosCostos::_mostrarLineas()
{
    // The whole list is rebuilt because each card's button keeps the index it was built with, and
    // a removal shifts the later ones. takeAt hands the item over to the caller, so both it and
    // its card are deleted here; it returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = m_lineasLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_borrador.lineas().size(); ++i)
        m_lineasLayout->addWidget(_lineaCard(i));
    m_sinRepuestos->setVisible(m_borrador.lineas().isEmpty());
    // A change in the lines changes the parts cost, and with it the total and the range allowed
    // for the discount.
    mostrarMontos();
}

QWidget *SeccionRepuestosCostos::_lineaCard(int i)
{
    // Refers into the draft's list, so it is used only while the card is built; the button's
    // handler copies the index instead.
    const LineaRepuestoIngreso &l = m_borrador.lineas().at(i);
    auto *card = new PanelFrame(PanelFrame::Look::Card, QColor(), this);
    card->setObjectName(QStringLiteral("lineaRepuesto"));
    // A stop of its own, where the keyboard goes when the line before it is removed.
    KitAccessibility::setReadable(card);
    auto *fila = new QHBoxLayout(card);
    fila->setContentsMargins(12, 10, 8, 10);
    fila->setSpacing(12);
    fila->addWidget(new ThemeIcon(QStringLiteral("build_circle"), 32, ThemeColor::Primary, card), 0, Qt::AlignVCenter);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = etiqueta(l.nombre, TextRole::TitleSmall, card);
    nombre->setObjectName(QStringLiteral("nombreLinea"));
    textos->addWidget(nombre);
    auto *detalle = new QHBoxLayout;
    detalle->setSpacing(8);
    auto *texto = etiqueta(
        QStringLiteral("Cantidad: %1  ·  %2 c/u").arg(l.cantidad).arg(textoMoneda(l.precioUnitario)),
        TextRole::BodySmall, card);
    texto->setObjectName(QStringLiteral("detalleLinea"));
    QuorvTheme::setTone(texto, QStringLiteral("muted"));
    detalle->addWidget(texto);
    // textosLineas recognises an external part by the presence of a Badge in the card, so no other
    // badge may be added without changing it.
    if (l.esManual()) {
        auto *tag = new Badge(QStringLiteral("externo"), QStringLiteral("repuesto externo"), card);
        tag->setColor(kNaranja);
        detalle->addWidget(tag);
    }
    detalle->addStretch(1);
    textos->addLayout(detalle);
    fila->addLayout(textos, 1);
    auto *monto = etiqueta(textoMoneda(l.monto()), TextRole::TitleSmall, card);
    QuorvTheme::setTone(monto, QStringLiteral("primary"));
    // Keeps the amount on one line; the text column has the stretch and gives way instead.
    monto->setWordWrap(false);
    fila->addWidget(monto, 0, Qt::AlignVCenter);
    card->setAccessibleName(l.nombre);
    // Lets a reader hear the whole line from the card: quantity and unit price, then ", externo"
    // when it applies, then the line's amount.
    card->setAccessibleDescription(texto->text() + (l.esManual() ? QStringLiteral(", externo") : QString()) +
                                   QStringLiteral(", ") + monto->text());
    // One per line: the part's name tells them apart to a reader walking the buttons.
    auto *quitar = new IconButton(QStringLiteral("delete"), QStringLiteral("Quitar repuesto ") + l.nombre, card,
                                  QColor(0xEF, 0x44, 0x44), 22);
    quitar->setObjectName(QStringLiteral("quitarRepuesto"));
    // The index is right only until the lines change, which is why each change made here is
    // followed by _mostrarLineas.
    connect(quitar, &QToolButton::clicked, this, [this, i] { quitarRepuesto(i); });
    fila->addWidget(quitar, 0, Qt::AlignVCenter);
    return card;
}

QStringList SeccionRepuestosCostos::textosLineas() const
{
    // Reads the cards rather than the draft, so the answer is what is on screen. An external part
    // gives its name, its quantity and price text and "externo", joined by " | "; a part from
    // stock gives the first two.
    QStringList out;
    for (int i = 0; i < m_lineasLayout->count(); ++i) {
        // Not tested for null, since _mostrarLineas puts only cards with both named labels in this
        // layout.
        QWidget *card = m_lineasLayout->itemAt(i)->widget();
        const QString nombre = card->findChild<QLabel *>(QStringLiteral("nombreLinea"))->text();
        const QString detalle = card->findChild<QLabel *>(QStringLiteral("detalleLinea"))->text();
        const bool externo = card->findChild<Badge *>() != nullptr;
        out << nombre + QStringLiteral(" | ") + detalle + (externo ? QStringLiteral(" | externo") : QString());
    }
    return out;
}
