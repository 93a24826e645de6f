#pragma once

#include "core/records/elemento_catalogo.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints one device of the equipment list (EquiposListModel) as a card: the type icon in a
// rounded box, the type with brand and model, a menu button, the serial number, the
// registration date and, when there are any, the observations cut to two lines.
//
// Cards differ in height by their texts. A long list reads its rows a page at a time, so a card
// whose row is not at hand is laid out at the height most cards read so far have, and set to its
// own height once drawn (its row is read then); the heights found are kept per row until the rows
// or the width change (olvidarAltos). Laying out the list thus reads only the rows on screen.
//
// A click on the menu button asks for the card's menu; a click anywhere else opens the device.
class EquipoCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit EquipoCardDelegate(QObject *parent = nullptr);

    // The active equipment types; a device shows the icon of the first whose name equals its type
    // ignoring case, otherwise the laptop.
    void setTipos(const QList<ElementoCatalogo> &tipos);
    // The icon key a device of this type shows.
    QString claveIcono(const QString &tipo) const;

    // The height of the card of this row, from its texts (reads the row).
    int altoTarjeta(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // Forgets the heights found (the list's rows changed).
    void olvidarAltos();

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

    // Keeps the height found for a row; tells the view when it differs from the one laid out.
    void _anotarAlto(const QModelIndex &index, int alto, int altoDado) const;

    QHash<QString, QString> m_iconoPorTipo;
    // Heights found per row at the text width m_anchoAltos, and how many rows have each height.
    mutable QHash<int, int> m_altos;
    mutable QHash<int, int> m_frecuencias;
    mutable int m_anchoAltos = -1;
    mutable int m_altoFrecuente = 0;
    mutable QHash<QString, QPixmap> m_cache;
};
