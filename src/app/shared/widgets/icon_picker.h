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
class IconPicker : public QWidget {
    Q_OBJECT
public:
    using IconFor = std::function<QIcon(const QString &key, const QColor &color)>;
    static constexpr int kTile = 44;
    static constexpr int kGap = 6;
    static constexpr int kPadding = 10;

    IconPicker(const QStringList &keys, IconFor iconFor, QWidget *parent = nullptr);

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

    QStringList m_keys;
    QList<QAbstractButton *> m_tiles;
    QString m_current;
};
