#pragma once

#include <QPushButton>

// The floating action button of a list page ("Nuevo Cliente", "Nuevo Equipo", "Nueva Orden"): a
// filled button with an icon and a soft shadow that keeps itself 24 pixels from the bottom right
// corner of its parent, above the page's content. Lists under it leave room for it
// (ActivatableListView::setBottomSpace(kListBottomSpace)).
class FloatingActionButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kMargin = 24;
    static constexpr int kListBottomSpace = 88;

    FloatingActionButton(const QString &text, const QString &icon, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void place();
    void paintIcon();

    QString m_icon;
};
