#include "modules/ordenes/services/impuesto_orden.h"

#include "core/database/sqlite_service_config.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"

namespace OrdenMontos {

ImpuestoConfig leerImpuesto()
{
    // Answering "no tax" here would let an order saved during a database failure lose its tax
    // without anybody noticing.
    try {
        return SQLiteService::getImpuestoConfig();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al leer la configuración de impuestos: ") + errorText(e));
        const auto *app = dynamic_cast<const AppError *>(&e);
        throw AppError(QStringLiteral("No se pudo leer la configuración de impuestos: ") +
                       (app ? app->message() : QString::fromUtf8(e.what())));
    }
}

} // namespace OrdenMontos
