#pragma once

#include <QString>
#include <optional>

class QWidget;

// The technical-case dialog offered when an order is delivered. Its real home is the dashboard
// module's widgets; until it is there this declaration stands in with a stub that offers nothing
// (answers false: no case saved), so the delivery step is wired to its final name.
bool mostrarDialogCrearCasoTecnico(QWidget *parent, qint64 ordenId, const std::optional<QString> &problemaReportado,
                                   const std::optional<QString> &solucion, const std::optional<QString> &equipo);
