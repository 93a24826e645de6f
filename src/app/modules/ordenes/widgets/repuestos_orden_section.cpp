/*
 * Shows the parts of a saved order and lets an editable card add and remove them. Adding goes from
 * the origin choice to the stock search or the external form, and then to agregarDeStock or
 * agregarExterno; removing goes through pedirEliminar and its confirmation to eliminar. Each of
 * the three writes through OrdenEstadoService and, on success, calls cargar, which reads the rows
 * again, resizes the list and emits the new cost. The constructor reads no rows, so the card's
 * owner has to call cargar for the first load.
 */
#include "modules/ordenes/widgets/repuestos_orden_section.h"

#include "core/regional/formato_moneda.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/dialogos_repuesto.h"
#include "modules/ordenes/widgets/repuestos_orden_model.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

// Row height for both the delegate's size hint and the list's fixed height in cargar; if the two
// differed, the last rows would be cut off or leave blank space.
constexpr int kAltoFila = 60;
constexpr int kBorrar = 36;
const QColor kAmbar(0xE6A020);
const QColor kAzul(0x4C73E6);
const QColor kVerde(0x0BDA57);

// One part line: the quantity in a circle, the name (with an "externo" tag), the unit price under
// it, the amount at the right and, when the card edits, a red delete button.
class LineaRepuestoDelegate : public QStyledItemDelegate {
public:
    // `borrar` receives the row number when the delete button is clicked. It is called just when
    // `editable` is true, the same condition under which the button is painted.
    LineaRepuestoDelegate(bool editable, std::function<void(int)> borrar, QObject *parent)
        : QStyledItemDelegate(parent), m_editable(editable), m_borrar(std::move(borrar))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {320, kAltoFila}; }

    // Expects the row already inset by 4 px at top and bottom, as paint and editorEvent both pass
    // it. A 320 x 60 row at the origin becomes y 4 to 55, and the button is the 36 px square from
    // x = 319 - 36 - 4 = 279 and y = 29 - 18 = 11.
    static QRect zonaBorrar(const QRect &r) { return {r.right() - kBorrar - 4, r.center().y() - kBorrar / 2, kBorrar, kBorrar}; }

    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &index) const override
    {
        const LineaRepuesto l = index.data(RepuestosOrdenModel::LineaRole).value<LineaRepuesto>();
        const Theme &tema = QuorvTheme::current();
        const QColor texto = tema.colors.textPrimary, apagado = tema.colors.textSecondary;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = opt.rect.adjusted(0, 4, 0, -4);
        QPainterPath caja;
        caja.addRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p->setPen(tema.colors.divider);
        p->setBrush(Qt::NoBrush);
        p->drawPath(caja);

        const QRect circulo(r.left() + 10, r.center().y() - 16, 32, 32);
        p->setPen(Qt::NoPen);
        p->setBrush(Badge::tintOf(kAzul, tema.isDark()));
        p->drawEllipse(circulo);
        QFont f = opt.font;
        f.setBold(true);
        p->setFont(f);
        p->setPen(Badge::textOn(kAzul, tema.colors.surface, tema.isDark()));
        p->drawText(circulo, Qt::AlignCenter, QString::number(l.cantidad));

        // `derecha` is the right limit for the amount. In a 320 px row it is 319 - 12 = 307, or
        // 279 - 8 = 271 when the delete button takes its place.
        int derecha = r.right() - 12;
        if (m_editable) {
            const QRect zb = zonaBorrar(r);
            p->drawPixmap(zb.adjusted(8, 8, -8, -8), MaterialIcons::pixmap(QStringLiteral("delete_outline"),
                                                                           QColor(0xEF4444), 20,
                                                                           p->device()->devicePixelRatioF()));
            derecha = zb.left() - 8;
        }
        const QString monto = textoMoneda(l.subtotal());
        // Measured with the bold font still set on the painter since the quantity; another font
        // here would clip or misplace the amount.
        const QFontMetrics fmB(f);
        const int anchoMonto = fmB.horizontalAdvance(monto);
        p->setPen(texto);
        p->drawText(QRect(derecha - anchoMonto, r.top(), anchoMonto, r.height()), Qt::AlignVCenter | Qt::AlignRight,
                    monto);

        const int izq = circulo.right() + 12;
        // The name gets what the circle and the amount leave. With a 320 px editable row and an
        // amount 60 px wide, that is 271 - 60 - 12 - 53 = 146 px.
        const int anchoNombre = derecha - anchoMonto - 12 - izq;
        QFont fn = opt.font;
        fn.setWeight(QFont::DemiBold);
        p->setFont(fn);
        const QFontMetrics fm(fn);
        // An external part keeps 64 px free for its tag, so the 146 px of the example become 82
        // for the name. The tag is then placed after the width of the elided name, not at a fixed
        // column.
        QString nombre = fm.elidedText(l.nombre, Qt::ElideRight, anchoNombre - (l.externo ? 64 : 0));
        const QRect filaNombre(izq, r.top() + 8, anchoNombre, fm.height());
        p->drawText(filaNombre, Qt::AlignLeft | Qt::AlignVCenter, nombre);
        if (l.externo) {
            QFont fe = opt.font;
            fe.setPixelSize(11);
            const QFontMetrics fmE(fe);
            const QString tag = QStringLiteral("externo");
            const QRect rt(izq + fm.horizontalAdvance(nombre) + 8, filaNombre.top() + 1, fmE.horizontalAdvance(tag) + 10,
                           fmE.height() + 2);
            p->setPen(Qt::NoPen);
            p->setBrush(Badge::tintOf(kAmbar, tema.isDark()));
            p->drawRoundedRect(rt, 4, 4);
            p->setFont(fe);
            p->setPen(Badge::textOn(kAmbar, tema.colors.surface, tema.isDark()));
            p->drawText(rt, Qt::AlignCenter, tag);
        }
        QFont fp = opt.font;
        fp.setPixelSize(12);
        p->setFont(fp);
        p->setPen(apagado);
        p->drawText(QRect(izq, filaNombre.bottom() + 2, anchoNombre, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    textoMoneda(l.precioUnitario) + QStringLiteral(" c/u"));
        p->restore();
    }

    bool editorEvent(QEvent *e, QAbstractItemModel *, const QStyleOptionViewItem &opt,
                     const QModelIndex &index) override
    {
        // Answering false leaves the event to the view, so a click elsewhere on the row keeps the
        // view's normal handling.
        if (!m_editable || e->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *me = static_cast<QMouseEvent *>(e);
        if (zonaBorrar(opt.rect.adjusted(0, 4, 0, -4)).contains(me->position().toPoint())) {
            // The callback asks for confirmation first, so a click here deletes nothing by itself.
            m_borrar(index.row());
            return true;
        }
        return false;
    }

private:
    bool m_editable;
    std::function<void(int)> m_borrar;
};

QLabel *etiqueta(const QString &t, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    QuorvTheme::setTextStyle(l, rol);
    l->setAccessibleName(t);
    return l;
}

} // namespace

RepuestosOrdenSection::RepuestosOrdenSection(qint64 ordenId, bool editable, QWidget *parent)
    : SectionCard(QString(), parent), m_ordenId(ordenId), m_editable(editable),
      m_modelo(new RepuestosOrdenModel(this))
{
    setObjectName(QStringLiteral("repuestosOrden"));
    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    cabecera->addWidget(new ThemeIcon(QStringLiteral("build"), 20, kAzul, this));
    cabecera->addWidget(etiqueta(QStringLiteral("Repuestos"), TextRole::TitleMedium, this));
    cabecera->addStretch(1);
    if (m_editable) {
        m_agregar = new IconButton(QStringLiteral("add_circle"), QStringLiteral("Agregar repuesto"), this, kVerde);
        m_agregar->setObjectName(QStringLiteral("botonAgregarRepuesto"));
        connect(m_agregar, &QToolButton::clicked, this, &RepuestosOrdenSection::mostrarSelectorTipo);
        cabecera->addWidget(m_agregar);
    }
    contentLayout()->addLayout(cabecera);

    m_vacio = etiqueta(QStringLiteral("No hay repuestos agregados"), TextRole::BodyMedium, this);
    QuorvTheme::setTone(m_vacio, QStringLiteral("muted"));
    contentLayout()->addWidget(m_vacio);

    // The kit's list: its current row shows the focus ring, and a line is removed by the keyboard
    // (Supr, the row's menu) as by its painted button.
    auto *lista = new ActivatableListView(this);
    // A read-only card gets no row action, just as it gets no add button and no delete icon. The
    // keyboard action and the painted button both lead to pedirEliminar, so neither skips the
    // confirmation.
    if (m_editable)
        lista->setRowActions([this](const QModelIndex &i) {
            const int fila = i.row();
            return QList<RowAction>{RowAction::remove(
                i.data(RepuestosOrdenModel::LineaRole).value<LineaRepuesto>().nombre, [this, fila] { pedirEliminar(fila); },
                QStringLiteral("Eliminar repuesto"))};
        });
    m_lista = lista;
    m_lista->setObjectName(QStringLiteral("listaRepuestos"));
    m_lista->setAccessibleName(QStringLiteral("Repuestos"));
    m_lista->setModel(m_modelo);
    // The list is the delegate's parent because a view does not own the delegate it is given.
    m_lista->setItemDelegate(
        new LineaRepuestoDelegate(m_editable, [this](int fila) { pedirEliminar(fila); }, m_lista));
    m_lista->setFrameShape(QFrame::NoFrame);
    // The list needs no scroll bars: cargar makes it as tall as all its rows together.
    m_lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setSelectionMode(QAbstractItemView::NoSelection);
    m_lista->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    m_lista->viewport()->setAutoFillBackground(false);
    // Hidden until cargar finds rows; until then the card shows the "No hay repuestos agregados"
    // text.
    m_lista->hide();
    contentLayout()->addWidget(m_lista);
}

double RepuestosOrdenSection::costoRepuestos() const
{
    return m_modelo->costoTotal();
}

void RepuestosOrdenSection::cargar()
{
    // getRepuestosOrden logs and answers no rows on failure: the list keeps what it had then.
    m_modelo->setRepuestos(OrdenEstadoService::repuestosDe(m_ordenId));
    const int filas = m_modelo->rowCount();
    m_vacio->setVisible(filas == 0);
    m_lista->setVisible(filas > 0);
    // Three parts give 3 * 60 = 180 px. This must be set again on each load, since a list left at
    // its old height would hide a new row.
    m_lista->setFixedHeight(filas * kAltoFila);
    // Sent last, when the rows and the layout are already up to date, and also for an order
    // without parts.
    emit costosActualizados(costoRepuestos());
}

bool RepuestosOrdenSection::agregarDeStock(const RepuestoDeStock &e)
{
    try {
        // The service reports a refused write by throwing. The function then shows the error and
        // answers false without reloading, so the rows and the announced cost stay as they were.
        OrdenEstadoService::agregarRepuesto(m_ordenId, e.productoId, e.cantidad, e.precioVenta);
    } catch (const std::exception &err) {
        MessageBar::failure(this, QStringLiteral("Error al agregar repuesto: "), err);
        return false;
    }
    cargar();
    MessageBar::success(this, QStringLiteral("✅ Repuesto agregado correctamente"));
    return true;
}

bool RepuestosOrdenSection::agregarExterno(const QString &nombre, int cantidad, double precio)
{
    try {
        // The name is trimmed here, so spaces typed around it are not passed on to the service.
        OrdenEstadoService::agregarRepuestoManual(m_ordenId, nombre.trimmed(), cantidad, precio);
    } catch (const std::exception &err) {
        MessageBar::failure(this, QStringLiteral("Error al agregar repuesto externo: "), err);
        return false;
    }
    cargar();
    MessageBar::success(this, QStringLiteral("✅ Repuesto externo agregado"));
    return true;
}

bool RepuestosOrdenSection::eliminar(qint64 lineaId)
{
    // Holds a value when removing the part also lowered the order's discount, and stays empty when
    // the discount did not change.
    std::optional<double> descuento;
    try {
        descuento = OrdenEstadoService::quitarRepuesto(lineaId);
    } catch (const std::exception &err) {
        MessageBar::failure(this, QStringLiteral("Error al eliminar repuesto: "), err);
        return false;
    }
    // Emitted before cargar, which announces the new parts cost: a listener that works out the
    // total already has the lowered discount when the lower cost arrives.
    if (descuento)
        emit descuentoAjustado(*descuento);
    cargar();
    if (descuento)
        // An orange bar carries the warning's mark, not the success tick.
        MessageBar::warning(this, QStringLiteral("⚠️ Repuesto eliminado. El descuento bajó a %1, el nuevo subtotal, "
                                                 "para que el total no quede negativo")
                                      .arg(textoMoneda(*descuento)));
    else
        MessageBar::success(this, QStringLiteral("✅ Repuesto eliminado"));
    return true;
}

// The part dialogs open without holding the caller (a click, a keyboard or an accessibility
// action) until they close; what the user chose runs when the dialog answers.
void RepuestosOrdenSection::mostrarSelectorTipo()
{
    // Only one of the two callbacks is used, depending on the origin chosen, and each opens the
    // next dialog.
    abrirDialogo(DialogosRepuesto::elegirOrigen(
        this, this, [this] { mostrarBuscadorProducto(); }, [this] { mostrarFormExterno(); }));
}

void RepuestosOrdenSection::mostrarBuscadorProducto()
{
    // The same search the intake uses: it only offers products with stock and a quantity from 1
    // up to it; the write below still checks the stock, which may have moved since the read.
    auto *d = new BuscarProductoDialog(this);
    connect(d, &BuscarProductoDialog::productoElegido, this, [this](const ProductoElegido &e) {
        // The needed values are copied out because `e` is a reference that is valid only during
        // this signal, while the queued call below runs after it.
        const RepuestoDeStock eleccion{e.producto.id.value_or(0), e.cantidad, e.producto.precioVenta};
        // After the dialog has closed, so that a red bar shows over the card and not over it.
        QMetaObject::invokeMethod(this, [this, eleccion] { agregarDeStock(eleccion); }, Qt::QueuedConnection);
    });
    abrirDialogo(d);
}

void RepuestosOrdenSection::abrirDialogo(QDialog *dialogo)
{
    // The dialog deletes itself when it closes, so callers create it, hand it over here and must
    // not use the pointer afterwards.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogo = dialogo;
    // open() returns at once, so code after this call runs while the dialog is still on screen;
    // work that depends on the answer belongs in the dialog's callbacks.
    dialogo->open();
}

void RepuestosOrdenSection::mostrarFormExterno()
{
    // A part added to a saved order may be given for free: a price of 0 is taken.
    FormDialog *d = DialogosRepuesto::externo(
        this, this, DialogosRepuesto::Precio::DesdeCero,
        [this](const QString &nombre, int cantidad, double precio) { agregarExterno(nombre, cantidad, precio); });
    // The form is searched for the field by object name. If that name changes, the lookup gives
    // null and the form still opens, just without the cursor in the name field.
    if (auto *nombre = d->findChild<TextField *>(QStringLiteral("nombreRepuesto")))
        nombre->lineEdit()->setFocus();
    abrirDialogo(d);
}

void RepuestosOrdenSection::pedirEliminar(int fila)
{
    // The row number may come from an action created before the last reload, so it is checked
    // against the current rows and ignored when it is out of range.
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    // The line is copied and its id kept, because rows can shift while the question is open. The
    // removal goes by id and not by row, so it still hits the part the user was asked about.
    const LineaRepuesto l = m_modelo->lineas().at(fila);
    // The placeholder would read oddly in the question, so an unnamed part with quantity 2 is
    // asked about as "¿Eliminar 2x Repuesto?".
    const QString nombre = l.nombre == QStringLiteral("Sin nombre") ? QStringLiteral("Repuesto") : l.nombre;
    const qint64 id = l.id;
    m_dialogo = ConfirmDialog::askThen(this, QStringLiteral("Confirmar eliminación"),
                                       QStringLiteral("¿Eliminar %1x %2?").arg(l.cantidad).arg(nombre),
                                       QStringLiteral("Eliminar"), [this, id] { eliminar(id); });
}
