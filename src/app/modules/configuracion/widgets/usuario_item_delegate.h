#pragma once

#include <QStyledItemDelegate>

// A tile of the users page's list: the initials in a circle (grey for an inactive user, red for
// an active administrator, the primary colour otherwise), the name (bold when selected, dimmed
// and tagged "INACTIVO" when inactive), the role in upper case, and at the end the edit and the
// red delete buttons (the view's owner answers clicks inside rectEditar / rectEliminar itself,
// before the view sees them, so they never select the row).
class UsuarioItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kAltoFila = 60;

    explicit UsuarioItemDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the two buttons of a tile lie (tests click them).
    static QRect rectEditar(const QRect &fila);
    static QRect rectEliminar(const QRect &fila);
    // The two buttons' tooltips, also what the tile's row actions are called.
    static QString textoEditar() { return QStringLiteral("Editar usuario"); }
    static QString textoEliminar() { return QStringLiteral("Eliminar usuario"); }
};
