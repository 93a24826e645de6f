#pragma once

#include "shared/widgets/theme_icon.h"

#include <QWidget>

// A square with rounded corners tinted in a theme colour, optionally bordered, holding a large
// icon in that colour (the marks at the top of the first-run pages).
class IconTile : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int size = 100;
        int radius = 20;
        int iconSize = 56;
        double fillOpacity = 0.1;
        double borderOpacity = 0.0; // 0: no border
    };

    IconTile(const QString &icon, ThemeColor color, const Look &look, QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    ThemeColor m_color;
    Look m_look;
};
