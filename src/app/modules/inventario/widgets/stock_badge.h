#pragma once

#include "core/records/estado_stock.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

// A product's stock state as a small rounded box: the state's icon and the stock number in the
// state's colour (red out of stock, orange low, green normal) on a faint tint of it. Painted by
// the inventory rows and cards through paint(); the widget serves single products (and the
// gallery) and exposes its text to screen readers.
class StockBadge : public QWidget {
    Q_OBJECT
public:
    StockBadge(qint64 stock, qint64 minimo, QWidget *parent = nullptr);

    void setStock(qint64 stock, qint64 minimo);
    EstadoStock estado() const { return estadoStock(m_stock, m_minimo); }

    static QColor color(EstadoStock estado);
    // Material icon name of each state: "cancel", "warning", "check_circle".
    static QString icono(EstadoStock estado);
    // "Sin stock", "Stock bajo", "Stock normal".
    static QString nombre(EstadoStock estado);
    // The box's size for this stock number.
    static QSize tamano(qint64 stock);
    // Paints the box with its top-left corner at `origen`.
    // `fondo`: the surface the badge stands on (a row's stripe; the card's when invalid).
    static void paint(QPainter *p, const QPoint &origen, qint64 stock, qint64 minimo, const QColor &fondo = QColor());

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_stock;
    qint64 m_minimo;
};
