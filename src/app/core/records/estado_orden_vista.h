#pragma once

#include <QColor>
#include <QString>
#include <optional>

// How the order detail page shows a state beyond the state table's own name, icon and colour
// (estado_orden.h): its badge, and its one-step-forward button, whose colours are the step's, not
// the state's.
namespace EstadoOrdenVista {

// A state key's badge: its name in upper case and its colour (compared lower-cased; an unknown
// key shows itself in upper case, in grey).
struct EstadoVisual {
    QString texto;
    QColor color;
};
EstadoVisual estado(const QString &clave);

// The one-step-forward button of the detail page for a saved state. `destino` is none where the
// button is disabled ("Finalizado", "Siguiente Paso").
struct AccionPrimaria {
    QString texto;
    QString icono;   // theme icon name
    QString color;   // "#RRGGBB"
    std::optional<QString> destino;
};
AccionPrimaria accionPrimaria(const QString &estadoGuardado);

} // namespace EstadoOrdenVista
