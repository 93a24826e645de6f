#pragma once

#include "modules/reportes/providers/reportes_provider.h"
#include "core/records/estado_orden.h"
#include "shared/widgets/quorv_theme.h"

#include <QColor>
#include <QList>
#include <QString>

class GraficaReporte;
class QLabel;
class QWidget;

// The colours a chart draws with, those of the theme in force: the axes' text is the theme's
// secondary text, which reads at 4.5 : 1 on every surface of the theme (the chart stands on a dialog).
struct ColoresGrafica {
    // What the chart stands on.
    QColor fondo;
    // Axis labels.
    QColor texto;
    // Axis lines and grid lines (translucent shades of the text colour).
    QColor linea;
    QColor rejilla;
    // The amount shown beside the slice under the pointer.
    QColor globo;
    QColor textoGlobo;
};

// The report charts live in a library of their own (quorvex_graficas) with Qt Charts, opened on
// the first chart the user asks for: the start maps neither. The library holds no code of the
// program; what the charts need of it (text styles, the theme's colours, currency, the states'
// names and colours, the kit's eliding label) is handed over here when the library is opened.
struct AnfitrionGraficas {
    void (*estiloTexto)(QWidget *widget, TextRole rol);
    void (*tono)(QWidget *widget, const QString &tono);
    // Read when a chart is built and again when the theme changes.
    ColoresGrafica (*colores)();
    QString (*moneda)(double monto);
    EstadoOrden (*estado)(const QString &clave);
    QColor colorOtro;
    QLabel *(*etiquetaRecortada)(const QString &texto, QWidget *parent);
};

// The four charts, each a new widget without parent.
class FabricaGraficas {
public:
    virtual GraficaReporte *evolucion(const QList<ReportesProvider::PuntoDia> &datos) const = 0;
    virtual GraficaReporte *mensual(const QList<ReportesProvider::PuntoMes> &datos) const = 0;
    virtual GraficaReporte *estados(const ReportesProvider::ConteoPorEstado &datos) const = 0;
    virtual GraficaReporte *ingresos(const ReportesProvider::MontoPorEstado &datos) const = 0;

    // Opens the library once (UI thread). Raises AppError with a sentence for the user when it
    // cannot be loaded.
    static const FabricaGraficas &get();

protected:
    ~FabricaGraficas() = default;
};

namespace graficas {
// Inside the library: what the program handed over.
const AnfitrionGraficas &anfitrion();
} // namespace graficas

// The library's one entry point.
extern "C" {
using EntradaGraficas = const FabricaGraficas *(*)(const AnfitrionGraficas *anfitrion);
}
