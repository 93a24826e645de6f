#pragma once

#include "core/records/impuesto_config.h"

// The order pages' read of the tax setting, beside the amount rules it feeds (OrdenMontos::calcular):
// the rules are plain arithmetic over values; reading the setting is the data layer's work.
namespace OrdenMontos {

// The tax setting for the order pages. When it cannot be read the failure is logged and raised
// (AppError), never taken for "no tax": the page shows it and saves nothing.
ImpuestoConfig leerImpuesto();

} // namespace OrdenMontos
