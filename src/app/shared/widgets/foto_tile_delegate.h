#pragma once

#include <QColor>
#include <QStyledItemDelegate>

// Paints one photo of FotosEquipoListModel as a square tile with rounded corners: the thumbnail
// cropped to fill, a plain tile while it is decoded, a grey tile with a broken-image icon when
// the file cannot be shown, and a round button at the top right corner (delete or remove).
//
// A click on the button asks for the button's action; a click anywhere else asks to open the photo.
class FotoTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Boton {
        QString icono;
        QColor fondo;
        int diametro = 32;
        // Accessible name of the action (tooltips over the button).
        QString nombre;
    };

    explicit FotoTileDelegate(const Boton &boton, QObject *parent = nullptr);

    int lado() const { return m_lado; }
    void setLado(int lado) { m_lado = lado; }
    void setRadio(int radio) { m_radio = radio; }
    bool mostrarBoton() const { return m_mostrarBoton; }
    void setMostrarBoton(bool mostrar) { m_mostrarBoton = mostrar; }
    const Boton &boton() const { return m_boton; }

    // Where the tile and its button lie inside an item's rectangle.
    QRect rectTile(const QRect &item) const;
    QRect rectBoton(const QRect &item) const;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void abrirSolicitado(const QModelIndex &index);
    void botonPulsado(const QModelIndex &index);

private:
    Boton m_boton;
    int m_lado = 100;
    int m_radio = 12;
    bool m_mostrarBoton = true;
};
