#include "shared/widgets/activatable_list_view.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/visible_rows_accessible.h"
#include "shared/widgets/quorv_theme.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

void avisarFila(QListView *view, const QModelIndex &index, QAccessible::Event tipo)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    auto *lista = dynamic_cast<VisibleRowsAccessible *>(QAccessible::queryAccessibleInterface(view));
    if (QAccessibleInterface *fila = lista ? lista->rowInterface(index) : nullptr) {
        QAccessibleEvent evento(fila, tipo);
        QAccessible::updateAccessibility(&evento);
    }
}

// A key as the keyboard's Spanish legend reads it.
QString nombreTecla(const QKeySequence &tecla)
{
    if (tecla == QKeySequence(Qt::Key_Delete))
        return QStringLiteral("Supr");
    return tecla.toString(QKeySequence::NativeText);
}

// The row as its menu and the foot line name it: the first line of what it shows.
QString nombreFila(const QModelIndex &index)
{
    return index.data(Qt::DisplayRole).toString().section(QLatin1Char('\n'), 0, 0);
}

constexpr int kMargenPista = 8;

// The ring of the kit's buttons: 3 : 1 or more on every surface of its theme.
QColor colorAnillo()
{
    return QuorvTheme::current().isDark() ? QColor(0x5E, 0xEA, 0xD4) : QColor(0x13, 0x4E, 0x4A);
}

// The pill of the foot line in a viewport `alto` high.
QRect cajaPista(const QString &pista, int alto)
{
    const QFontMetrics fm(AppFonts::inter(12, QFont::Medium));
    QRect caja = QRect(0, 0, fm.horizontalAdvance(pista), fm.height()).adjusted(-10, -5, 10, 5);
    caja.moveBottomLeft(QPoint(kMargenPista, alto - kMargenPista));
    return caja;
}

} // namespace

RowAction RowAction::view(const QString &row, std::function<void()> trigger)
{
    return {.text = QStringLiteral("Ver detalle"),
            .accessibleName = QStringLiteral("Ver detalle ") + row,
            .key = QStringLiteral("ver"),
            .icon = QStringLiteral("visibility"),
            .trigger = std::move(trigger)};
}

RowAction RowAction::edit(const QString &row, std::function<void()> trigger, const QString &text)
{
    return {.text = text,
            .accessibleName = text + QLatin1Char(' ') + row,
            .key = QStringLiteral("editar"),
            .icon = QStringLiteral("edit"),
            .shortcut = QKeySequence(Qt::Key_F2),
            .trigger = std::move(trigger)};
}

RowAction RowAction::remove(const QString &row, std::function<void()> trigger, const QString &text)
{
    return {.text = text,
            .accessibleName = text + QLatin1Char(' ') + row,
            .key = QStringLiteral("eliminar"),
            .icon = QStringLiteral("delete"),
            .shortcut = QKeySequence(Qt::Key_Delete),
            .destructive = true,
            .trigger = std::move(trigger)};
}

ActivatableListView::ActivatableListView(QWidget *parent) : QListView(parent)
{
    static const bool accesible = (QAccessible::installFactory(&VisibleRowsAccessible::factory), true);
    Q_UNUSED(accesible);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setSideSpace(0, 0);
    viewport()->setAutoFillBackground(false);
}

void ActivatableListView::setSideSpace(int sides, int top)
{
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; padding: %2px %1px 0px %1px; }")
                      .arg(sides)
                      .arg(top));
}

void ActivatableListView::setRowActions(std::function<QList<RowAction>(const QModelIndex &)> actions)
{
    m_rowActions = std::move(actions);
    viewport()->update();
}

QList<RowAction> ActivatableListView::rowActions(const QModelIndex &index) const
{
    if (!m_rowActions || !index.isValid() || index.model() != model())
        return {};
    return m_rowActions(index);
}

bool ActivatableListView::triggerRowAction(const QModelIndex &index, const QString &accessibleNameOrKey)
{
    for (const RowAction &a : rowActions(index)) {
        if (a.accessibleName != accessibleNameOrKey && a.key != accessibleNameOrKey)
            continue;
        if (a.trigger)
            QTimer::singleShot(0, this, a.trigger);
        return true;
    }
    return false;
}

QMenu *ActivatableListView::showRowMenu(const QModelIndex &index, const QPoint &global)
{
    const QList<RowAction> acciones = rowActions(index);
    if (acciones.isEmpty())
        return nullptr;
    setCurrentIndex(index);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuFila"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Acciones: ") + nombreFila(index));
    const ThemeColors &c = QuorvTheme::current().colors;
    for (const RowAction &a : acciones) {
        QAction *accion =
            a.icon.isEmpty()
                ? menu->addAction(a.text)
                : menu->addAction(MaterialIcons::icon(a.icon, a.destructive ? c.error : c.icon, 20), a.text);
        accion->setData(a.key);
        accion->setShortcut(a.shortcut);
        // After the menu has gone, so a question it asks is not stacked on a closing popup.
        if (a.trigger)
            connect(accion, &QAction::triggered, this, [this, t = a.trigger] { QTimer::singleShot(0, this, t); });
    }
    QPoint donde = global;
    if (donde.isNull()) {
        const QRect r = visualRect(index);
        donde = viewport()->mapToGlobal(QPoint(r.left() + 16, qMin(r.bottom(), viewport()->height()) - 8));
    }
    menu->popup(donde);
    menu->setActiveAction(menu->actions().constFirst());
    return menu;
}

QString ActivatableListView::keyHint() const
{
    if (!hasFocus() || !currentIndex().isValid())
        return {};
    const QList<RowAction> acciones = rowActions(currentIndex());
    if (acciones.isEmpty())
        return {};
    QStringList partes;
    for (const RowAction &a : acciones)
        if (!a.shortcut.isEmpty())
            partes << nombreTecla(a.shortcut) + QStringLiteral(": ") + a.text;
    partes << QStringLiteral("Mayús+F10: acciones");
    // What fits the list's width, the menu's key always.
    const QFontMetrics fm(AppFonts::inter(12, QFont::Medium));
    const int ancho = viewport()->width() - 2 * kMargenPista - 24;
    while (partes.size() > 1 && fm.horizontalAdvance(partes.join(QStringLiteral(" · "))) > ancho)
        partes.removeFirst();
    return partes.join(QStringLiteral(" · "));
}

QRect ActivatableListView::keyHintRect() const
{
    const QString pista = keyHint();
    return pista.isEmpty() ? QRect() : cajaPista(pista, viewport()->height());
}

void ActivatableListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid() && abrir) {
        abrir(currentIndex());
        return;
    }
    if (currentIndex().isValid() && m_rowActions) {
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
            showRowMenu(currentIndex());
            return;
        }
        const QKeySequence tecla(event->keyCombination());
        for (const RowAction &a : rowActions(currentIndex())) {
            if (!a.shortcut.isEmpty() && a.shortcut == tecla) {
                if (a.trigger)
                    a.trigger();
                return;
            }
        }
    }
    QListView::keyPressEvent(event);
}

void ActivatableListView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_rowActions) {
        QListView::contextMenuEvent(event);
        return;
    }
    // By the mouse: the row under it; by the keyboard (the Menu key): the current row, under it.
    const bool teclado = event->reason() == QContextMenuEvent::Keyboard;
    const QModelIndex index = teclado ? currentIndex() : indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (index.isValid() && showRowMenu(index, teclado ? QPoint() : event->globalPos()))
        event->accept();
}

void ActivatableListView::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    _seguirPista();
    viewport()->update();
}

void ActivatableListView::focusOutEvent(QFocusEvent *event)
{
    QListView::focusOutEvent(event);
    _seguirPista();
    viewport()->update();
}

void ActivatableListView::_asentarFilasVisibles()
{
    if (!m_asentar || !model() || !itemDelegate() || viewMode() != QListView::ListMode || uniformItemSizes())
        return;
    const QRect vista = viewport()->rect();
    const auto difieren = [&] {
        ++m_medidas;
        QStyleOptionViewItem opcion;
        initViewItemOption(&opcion);
        bool difiere = false;
        for (QModelIndex i = indexAt(QPoint(vista.center().x(), vista.top())); i.isValid();
             i = i.sibling(i.row() + 1, 0)) {
            const QRect r = visualRect(i);
            if (r.top() > vista.bottom())
                break;
            i.data(); // a row not read yet is read now, with the rows of its page
            opcion.rect = r;
            // The height it was laid out at: up to the next row, or to the end of the list.
            const QModelIndex siguiente = i.sibling(i.row() + 1, 0);
            const int dado = siguiente.isValid() ? visualRect(siguiente).top() - r.top()
                                                 : contentsSize().height() - verticalOffset() - r.top();
            if (itemDelegate()->sizeHint(opcion, i).height() + spacing() != dado)
                difiere = true; // the rows below are read still, for one layout to settle them all
        }
        return difiere;
    };
    // Each new layout may bring other rows on screen; a few rounds settle them.
    bool difiere = difieren();
    for (int vuelta = 0; vuelta < 4 && difiere; ++vuelta) {
        QScrollBar *barra = verticalScrollBar();
        const bool alPie = barra->value() > 0 && barra->value() == barra->maximum();
        const bool actualVisible = currentIndex().isValid() && vista.intersects(visualRect(currentIndex()));
        const QModelIndex ancla = indexAt(QPoint(vista.center().x(), vista.top()));
        const int desfase = ancla.isValid() ? visualRect(ancla).top() : 0;
        // Past the first batch all at once: a batched layout would pull the list back to its first
        // batch meanwhile.
        const LayoutMode modo = layoutMode();
        const QModelIndex ultima = indexAt(QPoint(vista.center().x(), vista.bottom()));
        if (modo == Batched && (alPie || !ultima.isValid() || ultima.row() >= batchSize()))
            setLayoutMode(SinglePass);
        doItemsLayout();
        setLayoutMode(modo);
        if (alPie)
            barra->setValue(barra->maximum());
        else if (ancla.isValid())
            barra->setValue(barra->value() + visualRect(ancla).top() - desfase);
        if (actualVisible)
            scrollTo(currentIndex());
        difiere = difieren();
    }
    // Rows still at another height are looked at again before the next drawing.
    m_asentar = difiere;
}

void ActivatableListView::doItemsLayout()
{
    m_asentar = true;
    // A batched layout starts again from the first batch, the scrolled length with it: a list
    // scrolled down would be pulled back to the first rows meanwhile. It is laid out whole then.
    if (layoutMode() == Batched && verticalScrollBar()->value() > 0) {
        setLayoutMode(SinglePass);
        QListView::doItemsLayout();
        setLayoutMode(Batched);
        return;
    }
    QListView::doItemsLayout();
}

void ActivatableListView::resizeEvent(QResizeEvent *event)
{
    m_asentar = true;
    QListView::resizeEvent(event);
}

void ActivatableListView::scrollContentsBy(int dx, int dy)
{
    m_asentar = true;
    QListView::scrollContentsBy(dx, dy);
}

void ActivatableListView::timerEvent(QTimerEvent *event)
{
    // A batch of a batched layout lays out more rows, the scrolled length growing with them.
    const QSize antes = contentsSize();
    QListView::timerEvent(event);
    if (contentsSize() != antes)
        m_asentar = true;
}

void ActivatableListView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                      const QList<int> &roles)
{
    // A list of rows of many heights keeps the heights it laid out: the rows on screen are
    // measured again.
    m_asentar = true;
    QListView::dataChanged(topLeft, bottomRight, roles);
}

QModelIndex ActivatableListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // QListView's own goes to the last row laid out so far.
    if (cursorAction == MoveEnd && model()) {
        for (int fila = model()->rowCount(rootIndex()) - 1; fila >= 0; --fila)
            if (!isRowHidden(fila))
                return model()->index(fila, modelColumn(), rootIndex());
        return {};
    }
    return QListView::moveCursor(cursorAction, modifiers);
}

void ActivatableListView::_seguirPista()
{
    const bool lista = viewMode() == QListView::ListMode && contentsSize().height() > viewport()->height();
    if ((lista ? _espacioPista() : 0) != m_espacioPista)
        updateGeometries();
}

int ActivatableListView::_espacioPista() const
{
    const QRect caja = keyHintRect();
    return caja.isEmpty() ? 0 : caja.height() + 2 * kMargenPista;
}

void ActivatableListView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (layoutMode() == Batched && index.isValid() && index.model() == model() && !isRowHidden(index.row()) &&
        rectForIndex(index).isEmpty()) {
        // A row the batched layout has not reached yet: the rest is laid out at once. Its row is
        // read first, so that it and the rows read with it are laid out at their own heights.
        index.data();
        setLayoutMode(SinglePass);
        doItemsLayout();
        setLayoutMode(Batched);
    }
    QListView::scrollTo(index, hint);
    const QRect pista = keyHintRect();
    if (index != currentIndex() || pista.isEmpty())
        return;
    const QRect fila = visualRect(index);
    if (fila.intersects(pista) && fila.height() < pista.top()) {
        QScrollBar *barra = verticalScrollBar();
        barra->setValue(qMin(barra->maximum(), barra->value() + fila.bottom() - pista.top() + 1 + kMargenPista));
    }
}

void ActivatableListView::paintEvent(QPaintEvent *event)
{
    _asentarFilasVisibles();
    QListView::paintEvent(event);
    const ThemeColors &c = QuorvTheme::current().colors;
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    // The current row carries the focus ring while the list has the focus, whatever its delegate
    // paints (a card's own border tells a hover or a choice, not where the keys act).
    if (hasFocus() && currentIndex().isValid()) {
        const QRect fila = visualRect(currentIndex());
        if (fila.isValid() && fila.intersects(viewport()->rect())) {
            p.setPen(QPen(colorAnillo(), 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(fila).adjusted(1, 1, -1, -1), 10, 10);
        }
    }
    const QString pista = keyHint();
    if (pista.isEmpty())
        return;
    // The keys of the current row, in a tooltip-like pill at the list's foot.
    p.setFont(AppFonts::inter(12, QFont::Medium));
    const QRect caja = cajaPista(pista, viewport()->height());
    QPainterPath forma;
    forma.addRoundedRect(QRectF(caja).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(forma, c.tooltipBackground);
    p.setPen(QPen(c.tooltipBorder, 1));
    p.drawPath(forma);
    p.setPen(c.tooltipText);
    p.drawText(caja, Qt::AlignCenter, pista);
}

void ActivatableListView::setBottomSpace(int pixels)
{
    m_bottomSpace = qMax(0, pixels);
    // A grid's rows follow its width, which a scroll bar kept shown would change: it keeps the
    // room as a margin under its view.
    setViewportMargins(0, 0, 0, viewMode() == QListView::IconMode ? m_bottomSpace : 0);
    updateGeometries();
}

void ActivatableListView::updateGeometries()
{
    const bool lista = viewMode() == QListView::ListMode &&
                       verticalScrollMode() == QAbstractItemView::ScrollPerPixel && model() &&
                       model()->rowCount(rootIndex()) > 0;
    QScrollBar *barra = verticalScrollBar();
    const int valor = barra->value();
    QListView::updateGeometries();
    // The foot line's room only where the rows scroll already: it never brings a scroll bar.
    m_espacioPista = lista && contentsSize().height() > viewport()->height() ? _espacioPista() : 0;
    const int espacio = m_bottomSpace + m_espacioPista;
    if (!lista || espacio == 0) {
        if (verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
            setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return;
    }
    // The room is part of what scrolls, after the last row. QListView sets the range to its rows
    // alone (pulling back a list scrolled into the room: the position is kept) and hides a scroll
    // bar its rows do not need; one that only the room needs is kept shown, or the two would hide
    // and show it in turn for ever, each time laying the view out again.
    const int maximo = qMax(0, contentsSize().height() + espacio - viewport()->height());
    const Qt::ScrollBarPolicy politica = maximo > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
    if (verticalScrollBarPolicy() != politica)
        setVerticalScrollBarPolicy(politica);
    barra->setRange(0, maximo);
    barra->setValue(qMin(valor, maximo));
}

void ActivatableListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // QListView's own would name the row by its number among all rows.
    QAbstractItemView::currentChanged(current, previous);
    _seguirPista();
    if (m_rowActions && hasFocus())
        viewport()->update();
    if (hasFocus())
        avisarFila(this, current, QAccessible::Focus);
}

void ActivatableListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!selected.indexes().isEmpty())
        avisarFila(this, selected.indexes().constFirst(), QAccessible::Selection);
}
