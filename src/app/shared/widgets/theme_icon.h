#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// The theme colours an icon or a painted detail can take; resolved when painted, so a theme
// change recolours them.
enum class ThemeColor { Primary, Error, Icon, Muted, OnSurface, Outline, Success };

// A Material icon glyph drawn in a theme colour at a fixed size. Decorative: it takes no input.
//
//   layout->addWidget(new ThemeIcon(QStringLiteral("storefront"), 48, ThemeColor::Primary));
class ThemeIcon : public QWidget {
    Q_OBJECT
public:
    ThemeIcon(const QString &name, int pixelSize, ThemeColor color = ThemeColor::Icon, QWidget *parent = nullptr);
    // In a fixed colour (a state or brand colour); an invalid colour takes the theme's icon colour.
    ThemeIcon(const QString &name, int pixelSize, const QColor &color, QWidget *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    void setColor(ThemeColor color);
    // A fixed colour in place of the role; an invalid colour gives the role back.
    void setFixedColor(const QColor &color);
    ThemeColor color() const { return m_color; }

    // The colour of a role in the theme in force. Success is the fixed green #0BDA57.
    static QColor resolve(ThemeColor color);
    // A picture drawn in place of the glyph (an icon with a small badge); a null one gives the
    // glyph back.
    void setPicture(const QPixmap &picture);
    bool hasPicture() const { return !m_picture.isNull(); }
    static QColor withOpacity(QColor color, double opacity);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    ThemeColor m_color;
    QColor m_fixed;
    QPixmap m_picture;
};
