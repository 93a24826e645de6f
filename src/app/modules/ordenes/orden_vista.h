#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

// The texts and colours the order detail page shows for a saved order, apart from its widgets so
// that every rule can be checked on its own.
namespace OrdenVista {

// A state key's badge: its name in upper case and its colour (compared lower-cased; an unknown
// key shows itself in upper case, in grey).
struct EstadoVisual {
    QString texto;
    QColor color;
};
EstadoVisual estado(const QString &clave);

// Whole 24-hour days since intake: "Ingresó hoy", "1 día transcurrido", "n días transcurridos".
QString diasTranscurridos(const QDateTime &ingreso, const QDateTime &ahora);
// "d MMM yyyy" with the program's own Spanish month abbreviations (never the platform's locale
// data, which varies between systems).
QString fechaCorta(const QDateTime &fecha);
bool mismoDia(const QDateTime &a, const QDateTime &b);

} // namespace OrdenVista
