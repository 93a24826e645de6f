#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

// The inventory list's columns, shared by the header and the rows so that both line up: name
// (share 4 of the free width), code (share 2), stock 90, minimum 80, purchase and sale price 100
// each, location (share 2, indented 12) and the actions 80. Rows narrower than kAnchoEstrecho
// (margins included) take narrower figure columns (72, 48, 80, 80 and 72); rows narrower than
// kAnchoSinSecundarias, as at the smallest window, leave out the minimum and the purchase price
// (empty rectangles, nothing drawn) and give the name share 3.
struct ProductoColumnas {
    static constexpr int kAnchoEstrecho = 792;
    static constexpr int kAnchoSinSecundarias = 752;

    QRect nombre, codigo, stock, minimo, compra, venta, ubicacion, acciones;
    static ProductoColumnas para(const QRect &fila);

    // Where a row draws its code and prices, whole (wrapped or smaller when they must), and in
    // which fonts.
    QRect textoCodigo() const { return codigo.adjusted(0, 2, -8, -2); }
    QRect textoCompra() const { return compra.adjusted(4, 2, 0, -2); }
    QRect textoVenta() const { return venta.adjusted(4, 2, 0, -2); }
    static QFont fuenteDato();
    static QFont fuenteVenta();
};

// The column titles above the list ("Nombre", "Código", "Stock", "Mín.", "P. Compra",
// "P. Venta", "Ubicación"), small and bold on a tinted band with a line below. Given the list, the
// titles take its rows' width (its viewport's, without the scroll bar), so that they line up.
class ProductoListHeader : public QWidget {
    Q_OBJECT
public:
    explicit ProductoListHeader(QWidget *parent = nullptr);
    void setFilas(QAbstractScrollArea *lista);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QStringList titulos();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractScrollArea> m_filas;
};

// One product per row of the list (ProductosListModel): name in two lines at most, code, stock
// badge, minimum, prices, location and two icon buttons, "Editar" in accent blue and "Eliminar"
// in red, each shown only when the page allows it. Rows at even positions are shaded. The last
// row, while another page may follow, is a small centred progress indicator.
class ProductoListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAltoFila = 56;

    explicit ProductoListDelegate(QObject *parent = nullptr);

    void setAcciones(bool editar, bool eliminar);

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the two buttons of a row lie (empty when not shown).
    QRect rectEditar(const QRect &fila) const;
    QRect rectEliminar(const QRect &fila) const;

Q_SIGNALS:
    void editarSolicitado(const QModelIndex &index);
    void eliminarSolicitado(const QModelIndex &index);

private:
    bool m_editar = false;
    bool m_eliminar = false;
};

// The small spinning ring of a list's "loading more" row; shared by the list and the grid.
void pintarFilaCargando(QPainter *p, const QRect &rect);
