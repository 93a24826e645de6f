#pragma once

#include "shared/models/tipo_equipo_config.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints one device of the equipment list (EquiposListModel) as a card: the type icon in a
// rounded box, the type with brand and model, a menu button, the serial number, the
// registration date and, when there are any, the observations cut to two lines.
//
// A click on the menu button asks for the card's menu; a click anywhere else opens the device.
class EquipoCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit EquipoCardDelegate(QObject *parent = nullptr);

    // The active equipment types; a device shows the icon of the first whose name equals its type
    // ignoring case, otherwise the laptop.
    void setTipos(const QList<TipoEquipoConfig> &tipos);
    // The icon key a device of this type shows.
    QString claveIcono(const QString &tipo) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // The menu button's tooltip ("Más acciones", the name of the row's menu).
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the card and its menu button lie inside an item's rectangle.
    static QRect rectTarjeta(const QRect &item);
    static QRect rectMenu(const QRect &item);

Q_SIGNALS:
    void abrirSolicitado(const QModelIndex &index);
    void menuSolicitado(const QModelIndex &index, const QPoint &posicionGlobal);

private:
    QPixmap iconoTipo(const QString &clave, const QColor &color, int px, qreal escala) const;
    int anchoTexto(const QStyleOptionViewItem &option) const;

    QHash<QString, QString> m_iconoPorTipo;
    mutable QHash<QString, QPixmap> m_cache;
};
