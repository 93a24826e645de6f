#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

// Paints one order of a board column (KanbanColumnModel) as a card: the number in teal with the
// chat button (only for a usable phone) and the red "Atrasada" chip, the customer and device ids,
// the technician, a divider, the reported problem on up to two lines, and the days since intake
// with the cost total. Every card has the same height, so a column of thousands of orders lays
// out at once. A click on the card asks to open the order; a click on the chat button asks for
// the chat only.
class KanbanCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAltoTarjeta = 184; // card without the gap below it
    static constexpr int kSeparacion = 10;

    explicit KanbanCardDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // The chat button's tooltip, textoChat().
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // What the chat button is called ("Enviar WhatsApp").
    static QString textoChat() { return QStringLiteral("Enviar WhatsApp"); }

    // Where a card and its chat button lie within an item's rectangle (for clicks and tests).
    static QRect rectTarjeta(const QRect &item);
    static QRect rectChat(const QRect &item, const QString &numero);

Q_SIGNALS:
    void abrirSolicitado(const QModelIndex &index);
    void chatSolicitado(const QModelIndex &index);

private:
    QPersistentModelIndex m_presionado;
};
