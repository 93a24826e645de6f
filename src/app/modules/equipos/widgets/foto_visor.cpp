/*
 * Covers the window with a child widget that goes from loading to either the photo or the error
 * box once the decoded image arrives. Zoom and offset are the shared view state: wheel, keys and
 * dragging change them, limitarDesplazamiento clamps the offset, and rectImagen turns both into
 * the rectangle that painting and click testing use. A filter on the window keeps the overlay at
 * its size. The close button, Escape, backdrop clicks and the delete button go through cerrar,
 * which hides first and leaves deletion to Qt.
 */
#include "modules/equipos/widgets/foto_visor.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/equipos/widgets/equipos_ui.h"
#include "shared/widgets/circular_progress.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWheelEvent>
#include <QtConcurrent>
#include <cmath>

namespace {

constexpr int kMargen = 16;
constexpr int kBoton = 40;
constexpr double kPasoZoom = 1.25;

// Runs on the worker thread, so it touches no widget. The orientation stored in the file's
// metadata is applied, so a photo taken sideways comes out upright; a failed read returns a null
// image, which the viewer takes as the error state.
QImage leerImagen(const QString &ruta)
{
    QImageReader lector(ruta);
    lector.setAutoTransform(true);
    return lector.read();
}

QToolButton *botonRedondo(const QString &icono, const QString &nombre, const QColor &fondo, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setToolTip(nombre);
    b->setAccessibleName(nombre);
    b->setFixedSize(kBoton, kBoton);
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(MaterialIcons::icon(icono, Qt::white, 24));
    b->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border-radius: %2px; border: none; }"
                                    "QToolButton:hover { background-color: %3; }"
                                    "QToolButton:focus { border: 2px solid white; }")
                         .arg(QuorvTheme::rgba(fondo))
                         .arg(kBoton / 2)
                         .arg(QuorvTheme::rgba(fondo.lighter(125))));
    return b;
}

} // namespace

FotoVisor::FotoVisor(const QString &ruta, bool puedeEliminar, QWidget *sobre)
    : QWidget(sobre ? sobre->window() : nullptr), m_ruta(ruta), m_ventana(sobre ? sobre->window() : nullptr)
{
    setObjectName(QStringLiteral("fotoVisor"));
    setAccessibleName(QStringLiteral("Foto"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(false);

    m_cerrar = botonRedondo(QStringLiteral("close"), QStringLiteral("Cerrar"), QColor(0, 0, 0, 138), this);
    m_cerrar->setObjectName(QStringLiteral("botonCerrarVisor"));
    connect(m_cerrar, &QToolButton::clicked, this, &FotoVisor::cerrar);
    if (puedeEliminar) {
        m_eliminar =
            botonRedondo(QStringLiteral("delete"), QStringLiteral("Eliminar foto"), QColor(0xEF, 0x44, 0x44), this);
        m_eliminar->setObjectName(QStringLiteral("botonEliminarVisor"));
        // Closing first is possible because WA_DeleteOnClose deletes through the event loop: the
        // viewer still exists when the signal goes out.
        connect(m_eliminar, &QToolButton::clicked, this, [this] {
            cerrar();
            Q_EMIT eliminarSolicitado();
        });
    }
    m_spinner = new CircularProgress(48, this);
    m_spinner->setAccessibleName(QStringLiteral("Cargando..."));

    if (m_ventana) {
        m_ventana->installEventFilter(this);
        setGeometry(m_ventana->rect());
    }
    colocarBotones();

    // The watcher belongs to the viewer: a picture decoded after it closed goes nowhere.
    auto *vigilante = new QFutureWatcher<QImage>(this);
    // Connected before the future is set, so a quick decode cannot finish unnoticed.
    connect(vigilante, &QFutureWatcher<QImage>::finished, this, [this, vigilante] {
        m_imagen = vigilante->result();
        vigilante->deleteLater();
        m_cargando = false;
        m_spinner->hide();
        update();
    });
    vigilante->setFuture(QtConcurrent::run(leerImagen, ruta));

    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

void FotoVisor::cerrar()
{
    if (m_cerrado)
        return;
    // Set before the signal, so a slot that calls cerrar again returns at once and cerrado goes
    // out only once.
    m_cerrado = true;
    hide();
    Q_EMIT cerrado();
    close();
}

QRectF FotoVisor::areaFoto() const
{
    return QRectF(rect()).adjusted(kMargen, kMargen, -kMargen, -kMargen);
}

// Scales small photos up as well as large ones down: 4000 x 3000 in an area of 1000 x 800 becomes
// 1000 x 750. Without an image the size is invalid, with both sides -1.
QSizeF FotoVisor::tamanoAjustado() const
{
    if (m_imagen.isNull())
        return {};
    return QSizeF(m_imagen.size()).scaled(areaFoto().size(), Qt::KeepAspectRatio);
}

QRectF FotoVisor::rectError() const
{
    return QRectF(areaFoto().center() - QPointF(140, 90), QSizeF(280, 180));
}

QRectF FotoVisor::rectImagen() const
{
    if (m_imagen.isNull())
        return {};
    const QSizeF tam = tamanoAjustado() * m_zoom;
    const QPointF centro = areaFoto().center() + m_desplazamiento;
    return QRectF(centro.x() - tam.width() / 2, centro.y() - tam.height() / 2, tam.width(), tam.height());
}

void FotoVisor::setZoom(double zoom)
{
    // The offset is clamped after the zoom changes because its limits depend on it; zooming out
    // thus pulls a panned photo back towards the centre.
    m_zoom = qBound(kZoomMinimo, zoom, kZoomMaximo);
    limitarDesplazamiento();
    update();
}

// At zoom 2 a photo fitted to 1000 x 600 in a 1000 x 800 area grows to 2000 x 1200, so it may move
// 500 pixels sideways and 200 up or down. A side that fits gets a limit of 0, which centres it;
// the same happens before an image exists.
void FotoVisor::limitarDesplazamiento()
{
    // The photo may be moved only as far as its enlarged part reaches beyond the area.
    const QSizeF tam = tamanoAjustado() * m_zoom;
    const QSizeF area = areaFoto().size();
    const double maxX = qMax(0.0, (tam.width() - area.width()) / 2);
    const double maxY = qMax(0.0, (tam.height() - area.height()) / 2);
    m_desplazamiento.setX(qBound(-maxX, m_desplazamiento.x(), maxX));
    m_desplazamiento.setY(qBound(-maxY, m_desplazamiento.y(), maxY));
}

void FotoVisor::colocarBotones()
{
    m_cerrar->move(width() - kMargen - 8 - kBoton, kMargen + 8);
    if (m_eliminar)
        m_eliminar->move(kMargen + 8, kMargen + 8);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    // Raising the buttons keeps them above the spinner, which was created later.
    m_cerrar->raise();
    if (m_eliminar)
        m_eliminar->raise();
}

void FotoVisor::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), QColor(0, 0, 0, 222));
    if (m_cargando)
        return;
    if (m_imagen.isNull()) {
        const QRectF caja = rectError();
        QPainterPath forma;
        forma.addRoundedRect(caja, 12, 12);
        p.fillPath(forma, QColor(0x21, 0x21, 0x21));
        const QPixmap icono = EquiposUi::icono(QStringLiteral("broken_image"), Qt::white, 56, devicePixelRatioF());
        p.drawPixmap(QPointF(caja.center().x() - 28, caja.top() + 36), icono);
        QFont f(AppFonts::interFamily());
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(caja.left(), caja.top() + 108, caja.width(), 30), Qt::AlignCenter,
                   QStringLiteral("Error al cargar la imagen"));
        return;
    }
    const QRectF destino = rectImagen();
    QPainterPath forma;
    forma.addRoundedRect(destino, 12, 12);
    p.setClipPath(forma);
    p.drawImage(destino, m_imagen);
}

void FotoVisor::wheelEvent(QWheelEvent *event)
{
    // One wheel notch usually reports 120, so 240 multiplies the zoom by 1.25 twice, 1.5625 in
    // all, and -120 divides it by 1.25.
    const int pasos = event->angleDelta().y() / 120;
    if (pasos != 0)
        setZoom(m_zoom * std::pow(kPasoZoom, pasos));
    event->accept();
}

void FotoVisor::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_arrastrando = true;
    m_movido = false;
    m_inicioArrastre = event->position();
    m_desplazamientoInicial = m_desplazamiento;
    event->accept();
}

void FotoVisor::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_arrastrando)
        return;
    // Measured from the press point and the offset held then, not from the last move, so clamping
    // at an edge adds no drift. Beyond 4 pixels the gesture counts as a drag until the next press,
    // even if the pointer returns.
    const QPointF delta = event->position() - m_inicioArrastre;
    if (delta.manhattanLength() > 4)
        m_movido = true;
    m_desplazamiento = m_desplazamientoInicial + delta;
    limitarDesplazamiento();
    update();
}

void FotoVisor::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_arrastrando)
        return;
    m_arrastrando = false;
    // A plain click on the backdrop (not on the photo, not the end of a drag) closes the viewer.
    const QRectF contenido = tieneError() ? rectError() : rectImagen();
    // While loading the photo's rectangle is empty and contains nothing, so a click anywhere on
    // the backdrop closes the viewer.
    if (!m_movido && !contenido.contains(event->position()))
        cerrar();
}

void FotoVisor::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cerrar();
        return;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(m_zoom * kPasoZoom);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom / kPasoZoom);
        return;
    case Qt::Key_0:
        m_desplazamiento = {};
        setZoom(1.0);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FotoVisor::resizeEvent(QResizeEvent *event)
{
    limitarDesplazamiento();
    colocarBotones();
    QWidget::resizeEvent(event);
}

bool FotoVisor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ventana && event->type() == QEvent::Resize)
        setGeometry(m_ventana->rect());
    return QWidget::eventFilter(watched, event);
}

bool FotoVisor::focusNextPrevChild(bool next)
{
    // Tab moves between the viewer's own buttons only: what lies under the backdrop is out of reach.
    QList<QWidget *> orden;
    if (m_eliminar)
        orden.append(m_eliminar);
    orden.append(m_cerrar);
    QWidget *actual = focusWidget();
    qsizetype i = orden.indexOf(actual);
    // Focus outside the buttons, as when the viewer opens, goes to the first one. Adding size - 1
    // steps back without a negative remainder: with two buttons, back from 0 gives (0 + 1) % 2 =
    // 1.
    i = i < 0 ? 0 : (i + (next ? 1 : orden.size() - 1)) % orden.size();
    orden.at(i)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
