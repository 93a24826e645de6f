#pragma once

#include <QColor>
#include <QDateTime>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>


// Small pieces the equipment pages share: icons in theme colours, the date form of the cards and
// the fixed colours of the module.
class EquiposUi {
public:
    EquiposUi() = delete;

    // A Material icon (ligature name) as a pixmap for the screen's pixel ratio.
    static QPixmap icono(const QString &nombre, const QColor &color, int px, qreal escala);
    // The card colour of the type-icon boxes: the theme's primary, faint over the card surface.
    static QColor contenedorPrimario();
    // Section headings of the detail page.
    static QColor colorSeccion() { return QColor(0x0D, 0x94, 0x88); }
    // Day/month/year with two-digit day and month.
    static QString fecha(const QDateTime &fecha) { return fecha.toString(QStringLiteral("dd/MM/yyyy")); }
};

// A label that shows one Material icon and draws it again in the new colour when the theme changes.
class EquiposIcono : public QLabel {
    Q_OBJECT
public:
    // `color` is asked again at every theme change (e.g. the theme's icon colour).
    EquiposIcono(const QString &nombre, int px, std::function<QColor()> color, QWidget *parent = nullptr);
    EquiposIcono(const QString &nombre, int px, const QColor &color, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void pintar();

    QString m_nombre;
    int m_px;
    std::function<QColor()> m_color;
};
