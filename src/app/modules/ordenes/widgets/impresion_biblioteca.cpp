#include "modules/ordenes/widgets/impresion_biblioteca.h"

#include "core/utils/biblioteca_propia.h"

const Impresion &Impresion::get()
{
    // A failed load raises out of the initialisation, so a later call tries again.
    static const Impresion *const impresion = [] {
        const auto entrada = reinterpret_cast<EntradaImpresion>(entradaBibliotecaPropia(
            QStringLiteral("quorvex_impresion"), "quorvex_impresion", QStringLiteral("impresión")));
        return entrada();
    }();
    return *impresion;
}
