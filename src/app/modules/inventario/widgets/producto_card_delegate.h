#pragma once

#include <QStyledItemDelegate>

// A product as a card of the inventory grid (ProductosListModel): a square photo area (the
// stored photo, or an inventory icon when there is none or it cannot be read), the name in two
// lines at most, and at the bottom the sale price in accent blue beside the stock badge, or on a
// line of its own above the badge when it is too wide to stand beside it (never cut). The
// whole card is one tap target (the view's click). The grid's last cell, while another page
// may follow, is a small centred progress indicator.
class ProductoCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Width to height of a card.
    static constexpr double kProporcion = 0.68;
    // The extra height of a card whose price stands on a line of its own.
    static constexpr int kAltoLineaPrecio = 24;

    explicit ProductoCardDelegate(QObject *parent = nullptr);

    // The cell size the grid lays out (the card plus half the spacing on each side).
    void setTamanoCelda(const QSize &celda, int espacio);

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The card within its cell.
    QRect rectTarjeta(const QRect &celda) const;

    // Whether a price fits beside the stock badge on a card `anchoTarjeta` pixels wide; the width
    // that price and badge need side by side, and whether that width fits.
    static bool precioCabeJunto(const QString &precio, qint64 stock, int anchoTarjeta);
    static int anchoFilaPrecio(const QString &precio, qint64 stock);
    static bool cabeJunto(int anchoFila, int anchoTarjeta);
    static QFont fuentePrecio();

private:
    QSize m_celda{200, 294};
    int m_espacio = 16;
};
