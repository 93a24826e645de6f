/*
 * Answers false at once, showing no dialog and using none of its arguments.
 */
#include "modules/ordenes/widgets/caso_tecnico_entrega.h"

bool mostrarDialogCrearCasoTecnico(QWidget *, qint64, const std::optional<QString> &, const std::optional<QString> &,
                                   const std::optional<QString> &)
{
    return false;
}
