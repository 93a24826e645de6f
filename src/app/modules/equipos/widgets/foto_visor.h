#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class CircularProgress;
class QToolButton;

// The full-screen photo viewer of the equipment detail page: a black backdrop at 87 % opacity over
// the whole window and, 16 pixels from its edges, the photo fitted inside with rounded corners,
// which the user zooms between 0.5 and 4 times (wheel, + and -) and pans by dragging. A close
// button sits at the top right, a delete button (when deleting is allowed) at the top left; a
// click on the backdrop or Escape closes it. The picture is decoded on a worker thread; a file
// that cannot be shown becomes a dark box with a broken-image icon and "Error al cargar la imagen".
class FotoVisor : public QWidget {
    Q_OBJECT
public:
    static constexpr double kZoomMinimo = 0.5;
    static constexpr double kZoomMaximo = 4.0;

    // Opens over the window that holds `sobre` and takes the keyboard focus.
    FotoVisor(const QString &ruta, bool puedeEliminar, QWidget *sobre);

    QString ruta() const { return m_ruta; }
    double zoom() const { return m_zoom; }
    // Clamped to 0.5 … 4.
    void setZoom(double zoom);
    bool estaCargando() const { return m_cargando; }
    bool tieneError() const { return !m_cargando && m_imagen.isNull(); }
    // Where the photo is drawn (window coordinates of this overlay); empty while loading.
    QRectF rectImagen() const;
    QToolButton *botonCerrar() const { return m_cerrar; }
    QToolButton *botonEliminar() const { return m_eliminar; }

    // Closes the viewer (it deletes itself).
    void cerrar();

Q_SIGNALS:
    // The delete button was pressed; the viewer is already closed.
    void eliminarSolicitado();
    void cerrado();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QRectF areaFoto() const;
    // The dark box shown when the file cannot be shown.
    QRectF rectError() const;
    QSizeF tamanoAjustado() const;
    void limitarDesplazamiento();
    void colocarBotones();

    QString m_ruta;
    QImage m_imagen;
    bool m_cargando = true;
    double m_zoom = 1.0;
    QPointF m_desplazamiento;
    QPointF m_inicioArrastre;
    QPointF m_desplazamientoInicial;
    bool m_arrastrando = false;
    bool m_movido = false;
    bool m_cerrado = false;
    QToolButton *m_cerrar;
    QToolButton *m_eliminar = nullptr;
    CircularProgress *m_spinner;
    QPointer<QWidget> m_ventana;
};
