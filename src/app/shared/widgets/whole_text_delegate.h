#pragma once

#include <QStyledItemDelegate>

// Table cells whose text is never cut (an import preview's e-mails and addresses): the text wraps
// at blanks, after "@", ".", "-", "_" and "/", and, where a piece is still wider than its column,
// anywhere inside it; the row is as tall
// as its tallest cell needs (give the view's vertical header QHeaderView::ResizeToContents).
//
//   table->setItemDelegate(new WholeTextDelegate(table));
//   table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
class WholeTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Room around the text inside its cell, in pixels.
    static constexpr int kPaddingX = 6;
    static constexpr int kPaddingY = 6;

    // The lines `text` takes at `width` pixels in `font`.
    static QStringList lines(const QString &text, const QFont &font, int width);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
