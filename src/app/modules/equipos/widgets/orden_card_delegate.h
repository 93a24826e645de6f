#pragma once

#include <QStyledItemDelegate>

// Paints one work order of a device (OrdenesEquipoListModel) as a card: a round badge in the
// state's colour with its icon, the reported problem on one line, the state and the creation date
// in grey and, when orders may be opened, a small forward arrow.
class OrdenCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit OrdenCardDelegate(QObject *parent = nullptr);

    // Whether the cards lead to the order (the arrow is shown, a click asks to open it).
    void setAbrible(bool abrible) { m_abrible = abrible; }
    bool abrible() const { return m_abrible; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void abrirSolicitado(const QModelIndex &index);

private:
    bool m_abrible = true;
};
