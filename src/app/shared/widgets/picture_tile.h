#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPointer>

template <typename T> class QFutureWatcher;

// A square, rounded tile that shows one picture cropped to fill it (a product's photo, a logo), or,
// without one, a placeholder: an icon over a short text ("Agregar foto"). The whole tile is a
// button (click, Space, Enter, Tab); its accessible name is the placeholder's text or what the
// page names the picture. Pictures given by path are decoded off the UI thread; a file that cannot
// be read shows the placeholder.
//
//   auto *tile = new PictureTile(160, QStringLiteral("add_a_photo"), QStringLiteral("Agregar foto"), this);
//   tile->setPicturePath(producto.fotoPath.value_or(QString()));
//   connect(tile, &QAbstractButton::clicked, this, &Page::_menuFoto);
class PictureTile : public QAbstractButton {
    Q_OBJECT
public:
    PictureTile(int side, const QString &placeholderIcon, const QString &placeholderText, QWidget *parent = nullptr);

    // Shows the picture at `path` (empty: the placeholder).
    void setPicturePath(const QString &path);
    void clearPicture() { setPicturePath(QString()); }
    // Whether a picture is shown (decoded and readable).
    bool hasPicture() const { return !m_picture.isNull(); }
    // Whether a picture is being decoded.
    bool isLoading() const { return m_loading; }
    // The accessible name while a picture shows ("Foto del producto").
    void setPictureName(const QString &name);

    QSize sizeHint() const override;

Q_SIGNALS:
    // A decoding ended (with a picture or without).
    void pictureReady();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateName();

    int m_side;
    QString m_icon;
    QString m_placeholder;
    QString m_pictureName;
    QString m_path;
    QImage m_picture;
    bool m_loading = false;
    bool m_hover = false;
    quint64 m_request = 0;
};
