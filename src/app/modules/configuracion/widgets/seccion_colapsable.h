#pragma once

#include "shared/widgets/text_shade.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>

class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;

// A card of the settings page (and of the users page) whose header opens and closes its body:
// an icon in a box tinted with the section's colour, the title over a dimmed subtitle, and an
// arrow that turns from right to down while the body grows downward and fades in (300 ms).
//
//   auto *taller = new SeccionColapsable("Taller", "Datos del negocio", "business",
//                                        new SeccionTallerWidget, QColor("#FF9800"));
//
// With no content, `comoTarjetaDeNavegacion()` makes the same header a card that opens a page
// (the users card): a forward arrow, and a click emits `abrir()` instead of opening a body.
//
// The content is built once and kept while the section is closed (its typed text, loaded data
// and running loads survive closing and reopening). A closed body is hidden, so contents must
// start their own loading when they are created, not when first shown.
class SeccionColapsable : public QFrame, public PaintedSurface {
    Q_OBJECT
public:
    static constexpr int kDuracionMs = 300;

    // `color`: the icon's and its box's colour; the theme's primary colour when invalid.
    SeccionColapsable(const QString &titulo, const QString &subtitulo, const QString &icono, QWidget *contenido,
                      const QColor &color = QColor(), bool inicialmenteExpandida = false, QWidget *parent = nullptr);

    QString titulo() const { return m_titulo; }
    QString subtitulo() const { return m_subtitulo; }
    // For sections whose subtitle sums up their content (the payment cards).
    void setSubtitulo(const QString &subtitulo);
    QString icono() const { return m_icono; }
    QWidget *contenido() const { return m_contenido; }
    // The header: a checkable button (checked while open) whose accessible name is the title.
    QAbstractButton *cabecera() const;
    QWidget *cuerpo() const { return m_cuerpo; }

    bool isExpandida() const { return m_expandida; }
    // Opens or closes; without animation the body takes its final state at once.
    void setExpandida(bool expandida, bool animar = true);
    // What a click on the header does.
    void _toggleExpandir();
    // Whether the open or close animation is running.
    bool isAnimando() const;

    void comoTarjetaDeNavegacion();

    // A card: its content stands on the card surface.
    QColor surfaceColor() const override;
    bool esNavegacion() const { return m_navegacion; }

Q_SIGNALS:
    void expandidaCambiada(bool expandida);
    // A navigation card's header was clicked.
    void abrir();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    class Cabecera;

    void aplicarProgreso(double t);
    int alturaCuerpo() const;

    QString m_titulo;
    QString m_subtitulo;
    QString m_icono;
    QColor m_color;
    bool m_expandida;
    Cabecera *m_cabecera;
    QWidget *m_cuerpo;
    QPointer<QWidget> m_contenido;
    QVariantAnimation *m_controller;
    QGraphicsOpacityEffect *m_opacidad = nullptr;
    double m_progreso;
    bool m_navegacion = false;
};
