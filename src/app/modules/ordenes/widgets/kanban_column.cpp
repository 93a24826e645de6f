/*
 * Builds a board column and passes on what the user does in it as signals carrying the order. The
 * header's title and counter sit above a stack that shows either the card list or the empty
 * notice. Resets, insertions and removals in the model lead to _actualizar, which sets the counter
 * and picks the page from the row count. Card clicks reach the column through the delegate's
 * signals, while the list's own activation and row actions come through callbacks; both paths end
 * in ordenTocada or chatTocado.
 */
#include "modules/ordenes/widgets/kanban_column.h"

#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/ordenes/models/kanban_column_model.h"
#include "modules/ordenes/widgets/kanban_card_delegate.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/empty_state.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

KanbanColumn::KanbanColumn(const QString &titulo, const QColor &color, KanbanColumnModel *modelo, QWidget *parent)
    : PanelFrame(PanelFrame::Look::Card, QColor(), parent), m_modelo(modelo), m_color(color)
{
    setFixedWidth(kAncho);
    setAccessibleName(titulo);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);

    auto *cabecera = new QWidget(this);
    auto *fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(16, 14, 16, 12);
    fila->setSpacing(8);
    m_titulo = new QLabel(titulo, cabecera);
    m_titulo->setAccessibleName(titulo);
    QuorvTheme::setTextStyle(m_titulo, TextRole::TitleMedium);
    // This needs m_titulo to exist already and reads m_color, which the initializer list has set.
    _pintarTitulo();
    m_titulo->setMinimumWidth(40);
    fila->addWidget(m_titulo, 1);
    m_contador = new Badge(QStringLiteral("0"), QStringLiteral("Órdenes en ") + titulo, cabecera);
    m_contador->setColor(color);
    fila->addWidget(m_contador, 0, Qt::AlignVCenter);
    col->addWidget(cabecera);

    m_cuerpo = new QStackedWidget(this);
    m_lista = new ActivatableListView(m_cuerpo);
    m_lista->setObjectName(QStringLiteral("listaColumna"));
    m_lista->setAccessibleName(titulo);
    m_lista->setModel(modelo);
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and
    // deletes it.
    auto *delegado = new KanbanCardDelegate(m_lista);
    m_lista->setItemDelegate(delegado);
    // Every card has the same height: the view lays out thousands of rows at once. A column of
    // a million cards is laid out a batch at a time after it is shown, not before.
    m_lista->setUniformItemSizes(true);
    m_lista->setLayoutMode(QListView::Batched);
    m_lista->setBatchSize(2000);
    // Without tracking, the view gets mouse moves only while a button is held, and the cards'
    // hover tint would not follow the pointer.
    m_lista->setMouseTracking(true);
    m_lista->setSideSpace(10);
    m_lista->setBottomSpace(12);
    m_lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lista->setCursor(Qt::PointingHandCursor);
    m_lista->abrir = [this](const QModelIndex &i) { emit ordenTocada(m_modelo->ordenEn(i.row())); };
    connect(delegado, &KanbanCardDelegate::abrirSolicitado, this,
            [this](const QModelIndex &i) { emit ordenTocada(m_modelo->ordenEn(i.row())); });
    connect(delegado, &KanbanCardDelegate::chatSolicitado, this,
            [this](const QModelIndex &i) { emit chatTocado(m_modelo->ordenEn(i.row())); });
    // The chat button the card paints, for the keyboard (the card's menu) and screen readers.
    m_lista->setRowActions([this](const QModelIndex &i) -> QList<RowAction> {
        if (!i.data(KanbanColumnModel::ChatRole).toBool())
            return {};
        // The order is copied because the action may be triggered later, after the model has
        // reloaded and the index no longer points to the same row. The QPointer covers the other
        // case: if the column has been deleted by then, the trigger does nothing.
        const Orden o = m_modelo->ordenEn(i.row());
        // A missing or blank customer name falls back to the order number, so the accessible name
        // still says whom the message is for.
        const QString quien =
            o.clienteNombre && !o.clienteNombre->trimmed().isEmpty() ? *o.clienteNombre : o.numeroOrden();
        QPointer<KanbanColumn> self(this);
        return {{.text = KanbanCardDelegate::textoChat(),
                 .accessibleName = KanbanCardDelegate::textoChat() + QStringLiteral(" a ") + quien,
                 .key = QStringLiteral("chat"),
                 .icon = QStringLiteral("chat"),
                 .trigger = [self, o] {
                     if (self)
                         emit self->chatTocado(o);
                 }}};
    });
    m_cuerpo->addWidget(m_lista);

    m_vacio = new EmptyState(m_cuerpo);
    m_vacio->setIconSize(48);
    m_vacio->show(QStringLiteral("inbox"), QStringLiteral("Sin órdenes"), QString());
    m_cuerpo->addWidget(m_vacio);
    col->addWidget(m_cuerpo, 1);

    connect(modelo, &QAbstractItemModel::modelReset, this, &KanbanColumn::_actualizar);
    connect(modelo, &QAbstractItemModel::rowsInserted, this, &KanbanColumn::_actualizar);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, &KanbanColumn::_actualizar);
    // The model may already hold rows when it is passed in, and no signal announces those. Without
    // this call the counter would stay at "0" and the stack on the list, its first page.
    _actualizar();
}

void KanbanColumn::changeEvent(QEvent *event)
{
    // The title's colour is fixed in a style sheet and does not follow the palette, so it is
    // worked out again when the palette changes.
    if (event->type() == QEvent::PaletteChange)
        _pintarTitulo();
    PanelFrame::changeEvent(event);
}

void KanbanColumn::_pintarTitulo()
{
    // The state's colour, in the shade of it that reads on the card in the theme in force.
    const QColor tinta = ColorContrast::readableOn(m_color, QuorvTheme::current().colors.cardBackground);
    m_titulo->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(tinta.name()));
}

bool KanbanColumn::muestraVacio() const
{
    return m_cuerpo->currentWidget() == m_vacio;
}

void KanbanColumn::_actualizar()
{
    const int n = m_modelo->rowCount();
    m_contador->setText(QString::number(n));
    // The cast gives both branches of the conditional a common type, QWidget pointer.
    m_cuerpo->setCurrentWidget(n > 0 ? static_cast<QWidget *>(m_lista) : m_vacio);
}
