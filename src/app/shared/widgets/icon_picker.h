#pragma once

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>

// A bordered box of icon tiles that wrap with the width, for choosing one icon of a short fixed
// list (a catalogue's icon). The chosen tile is tinted with the accent colour and framed; a tap
// chooses. The current key may be one the list lacks: then no tile is marked and the key stays
// until a tile is tapped. Each tile is a real button whose accessible name is its key.
//
//   auto *picker = new IconPicker(MetodoPagoIconos::claves(), &MetodoPagoIconos::icono, this);
//   picker->setCurrent(metodo.icono.value_or(MetodoPagoIconos::kPorDefecto));
//
// Larger tiles with a name under each icon (an avatar's presets): setLook with `framed` false
// (no outer box; every tile drawn as a small card) and setCaptions; a tile's accessible name is
// then its caption.
class IconPicker : public QWidget {
    Q_OBJECT
public:
    using IconFor = std::function<QIcon(const QString &key, const QColor &color)>;
    static constexpr int kTile = 44;
    static constexpr int kGap = 6;
    static constexpr int kPadding = 10;

    struct Look {
        int tile = kTile;
        int gap = kGap;
        int iconSize = 24;
        // An outer box with padding; without it the tiles stand as cards of their own.
        bool framed = true;
    };

    IconPicker(const QStringList &keys, IconFor iconFor, QWidget *parent = nullptr);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // Short names shown under the icons (by key).
    void setCaptions(const QHash<QString, QString> &captions);
    QString caption(const QString &key) const { return m_captions.value(key); }
    // A size of its own for one key's icon.
    void setIconSize(const QString &key, int pixelSize);
    int iconSize(const QString &key) const { return m_iconSizes.value(key, m_look.iconSize); }

    QString current() const { return m_current; }
    void setCurrent(const QString &key);
    QStringList keys() const { return m_keys; }
    // The tile of a key; null when the list lacks it.
    QAbstractButton *tile(const QString &key) const;
    // The keys whose tile is drawn as chosen (none or one).
    QStringList markedKeys() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeTiles();
    int columnsFor(int width) const;
    int padding() const;

    QStringList m_keys;
    QList<QAbstractButton *> m_tiles;
    QString m_current;
    Look m_look;
    QHash<QString, QString> m_captions;
    QHash<QString, int> m_iconSizes;
};
