/*
 * Puts an already built chart into a dialog under a title and a subtitle. Callers go through
 * mostrar, which creates the dialog, sets it to delete itself and opens it without waiting for it
 * to close.
 */
#include "modules/reportes/widgets/grafica_modal.h"

#include "shared/widgets/quorv_theme.h"
#include "modules/reportes/widgets/grafica_reporte.h"
#include "shared/widgets/theme_icon.h"

#include <QLabel>
#include <QVBoxLayout>

// Takes over `grafica`, which must not be null.
GraficaModal::GraficaModal(const QString &titulo, const QString &subtitulo, GraficaReporte *grafica,
                           const QString &icono, const QColor &acento, QWidget *parent)
    : FormDialog(titulo, parent), m_grafica(grafica)
{
    setObjectName(QStringLiteral("graficaModal"));
    setTitleIcon(icono);
    titleIcon()->setFixedColor(acento);
    addCloseButton(QStringLiteral("Cerrar"));
    setWidthLimit(800);
    m_subtitulo = new QLabel(subtitulo, this);
    m_subtitulo->setObjectName(QStringLiteral("subtituloGrafica"));
    QuorvTheme::setTextStyle(m_subtitulo, TextRole::BodyMedium);
    QuorvTheme::setTone(m_subtitulo, QStringLiteral("muted"));
    contentLayout()->addWidget(m_subtitulo);
    // From here the dialog owns the chart and deletes it with itself, so one chart cannot serve
    // two dialogs.
    grafica->setParent(this);
    // Wide enough for the twelve month labels and the ring beside its legend.
    grafica->setMinimumSize(600, 340);
    contentLayout()->addWidget(grafica, 1);
    setMaximumHeight(600);
    // The starting height of 560 leaves 40 pixels to grow before the limit of 600.
    resize(800, 560);
}

// The returned pointer is valid only until the dialog closes; a caller that keeps it longer needs
// a guarded pointer.
GraficaModal *GraficaModal::mostrar(QWidget *parent, const QString &titulo, const QString &subtitulo,
                                    GraficaReporte *grafica, const QString &icono, const QColor &acento)
{
    auto *d = new GraficaModal(titulo, subtitulo, grafica, icono, acento, parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    return d;
}
