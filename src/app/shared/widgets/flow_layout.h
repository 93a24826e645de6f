#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out left to right and wraps onto further lines when the width runs out, each
// line as tall as its tallest item; the layout asks for the height its lines need at a width. For
// a short row of same-kind pieces that must fit any width (colour circles, chips of a form).
//
//   auto *flow = new FlowLayout(12, 12);
//   for (const QColor &c : colores) flow->addWidget(new ColorSwatch(c, nombre, 50, this));
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int horizontalSpacing = 8, int verticalSpacing = 8, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in `rect` (only measures when `apply` is false); answers the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
};
