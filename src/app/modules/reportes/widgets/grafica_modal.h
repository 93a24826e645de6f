#pragma once

#include "shared/widgets/form_dialog.h"

class GraficaReporte;
class QLabel;

// A report chart in a dialog of at most 800 × 600 over the page: the icon in the accent colour,
// the title with the subtitle under it, a close button, and the chart filling the rest. It shows
// the data it was opened with.
class GraficaModal : public FormDialog {
    Q_OBJECT
public:
    // Opens the dialog (window-modal, deleted on close) and answers it.
    static GraficaModal *mostrar(QWidget *parent, const QString &titulo, const QString &subtitulo,
                                 GraficaReporte *grafica, const QString &icono, const QColor &acento);

    GraficaReporte *grafica() const { return m_grafica; }
    QLabel *subtitulo() const { return m_subtitulo; }

private:
    GraficaModal(const QString &titulo, const QString &subtitulo, GraficaReporte *grafica, const QString &icono,
                 const QColor &acento, QWidget *parent);

    GraficaReporte *m_grafica;
    QLabel *m_subtitulo;
};
