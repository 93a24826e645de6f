#pragma once

#include <QDateTime>
#include <QString>

// The texts the order detail page shows for a saved order, apart from its widgets so that every
// rule can be checked on its own (its state badge: core/records/estado_orden_vista.h).
namespace OrdenVista {

// Whole 24-hour days since intake: "Ingresó hoy", "1 día transcurrido", "n días transcurridos".
QString diasTranscurridos(const QDateTime &ingreso, const QDateTime &ahora);
// "d MMM yyyy" with the program's own Spanish month abbreviations (never the platform's locale
// data, which varies between systems).
QString fechaCorta(const QDateTime &fecha);
bool mismoDia(const QDateTime &a, const QDateTime &b);

} // namespace OrdenVista
