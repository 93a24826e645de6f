#pragma once

#include <QLayout>
#include <QPointer>
#include <QPushButton>

// The floating action button of a list page ("Nuevo Cliente", "Nuevo Equipo", "Nueva Orden"): a
// filled button with an icon and a soft shadow that keeps itself 24 pixels from the bottom right
// corner of its parent, above the page's content. The page keeps a strip of kListBottomSpace
// pixels free under its content while the button shows (reserveRoomIn), so that the button never
// covers the last row of a list or the bottom of a card, whether the list scrolls or not.
class FloatingActionButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kMargin = 24;
    static constexpr int kListBottomSpace = 88;

    FloatingActionButton(const QString &text, const QString &icon, QWidget *parent);

    // The layout of the page's content (the one that fills the button's parent) leaves the strip
    // free at its bottom while the button shows. ListPageFrame does it for its button.
    void reserveRoomIn(QLayout *layout);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

    bool event(QEvent *event) override;

private:
    void place();
    void paintIcon();
    void updateRoom();

    QString m_icon;
    QPointer<QLayout> m_room;
};
