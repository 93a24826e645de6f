#pragma once

#include <QStyledItemDelegate>

// Paints a row of TecnicosLoginModel as the login page's technician card: a square badge (an
// administrator shield or a person), the name in bold over the role line, and a forward arrow;
// cards stand 12 pixels apart.
class TecnicoCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kCardHeight = 76;
    static constexpr int kGap = 12;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
