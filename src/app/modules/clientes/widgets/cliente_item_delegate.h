#pragma once

#include <QStyledItemDelegate>

// Paints one customer of the list (ClienteListModel) as a bordered card: the square avatar with
// the name's initial, the name in bold and, when the customer has them, a line with the phone and
// the e-mail, each behind its icon; a chevron at the right end. Every row has the same height, so
// the view lays out tens of thousands of rows at once.
class ClienteItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAltoFila = 80;

    explicit ClienteItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
