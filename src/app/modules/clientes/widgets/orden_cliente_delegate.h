#pragma once

#include <QStyledItemDelegate>

// Paints one order of a customer's detail page (OrdenesClienteModel) as a card: a thin bar in
// the state's colour at the left edge, the display number in bold in the accent colour with the
// state chip at the right, the reported problem on one line when there is one, the intake date in
// small muted text, and a chevron. Every row has the same height.
class OrdenClienteDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAltoFila = 96;

    explicit OrdenClienteDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
