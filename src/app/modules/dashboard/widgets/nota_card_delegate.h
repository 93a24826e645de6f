#pragma once

#include <QStyledItemDelegate>

// Paints one quick note (NotasListModel) as a raised card with a 12-pixel gap under it: the text,
// whole; then a clock with how long ago it was written and, at the right, the buttons "Editar"
// (pending notes only), "Marcar como resuelta" or "Marcar como pendiente", and "Eliminar nota". A
// solved note is struck through, muted, and the whole card drawn at 70 % opacity.
//
// A click on a button asks for its action; a click elsewhere on a pending note asks to edit it.
class NotaCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Boton { Ninguno, Editar, Estado, Eliminar };

    explicit NotaCardDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where a button of a row lies (an empty rectangle when the row has no such button), and which
    // button a point of the row falls on.
    static QRect rectBoton(const QRect &fila, Boton boton, bool resuelta);
    static Boton botonEn(const QRect &fila, const QPoint &punto, bool resuelta);
    static QString textoBoton(Boton boton, bool resuelta);

Q_SIGNALS:
    void editarSolicitado(const QModelIndex &index);
    void estadoSolicitado(const QModelIndex &index);
    void eliminarSolicitado(const QModelIndex &index);
};
