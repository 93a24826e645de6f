#pragma once

#include <QColor>
#include <QLabel>

// A small pill with a short text: a count beside a page title ("12", "3 de 12"), an order's
// state, a "¡NUEVO!" mark. It is tinted in its colour (the theme's primary unless one is given,
// such as a state colour) and its text takes the shade of that colour that reads at 4.5 : 1 on the
// tint, in either theme. The text is its accessible name; `description` says what it shows.
//
//   auto *estado = new Badge(QStringLiteral("En Proceso"), QStringLiteral("estado"), this);
//   estado->setColor(QColor(0xF59E0B));
class Badge : public QLabel {
    Q_OBJECT
public:
    enum class Look {
        Tint,  // light fill of the colour, text in a readable shade of it
        Solid, // the colour itself as fill, text black or white, whichever reads better
    };

    explicit Badge(const QString &text = QString(), const QString &description = QString(), QWidget *parent = nullptr);

    void setText(const QString &text);
    // An invalid colour follows the theme's primary colour.
    void setColor(const QColor &color);
    QColor color() const;
    void setLook(Look look);
    // A round mark of `diameter` pixels for one or two digits (a step's number) instead of a pill.
    void setRound(int diameter);
    // A kit icon (a Material glyph name) drawn before the text in the text's colour ("build" before
    // "Técnico"); an empty name shows none.
    void setIcon(const QString &name);
    QString iconName() const { return m_icon; }

    // The colours the badge paints with, over the background it sits on.
    QColor fillColor() const;
    QColor textColor() const;
    // The tint of a state colour and the readable text over it, for painted rows (delegates).
    static QColor tintOf(const QColor &color, bool dark);
    static QColor textOn(const QColor &color, const QColor &surface, bool dark);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor surface() const;

    QColor m_color;
    Look m_look = Look::Tint;
    int m_diameter = 0; // 0: a pill as wide as its text
    QString m_icon;
};
