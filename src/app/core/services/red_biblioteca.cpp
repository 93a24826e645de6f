#include "core/services/red_biblioteca.h"

#include "core/utils/biblioteca_propia.h"

const Red &Red::get()
{
    // A failed load raises out of the initialisation, so a later call tries again.
    static const Red *const red = [] {
        const auto entrada = reinterpret_cast<EntradaRed>(
            entradaBibliotecaPropia(QStringLiteral("quorvex_red"), "quorvex_red", QStringLiteral("red")));
        return entrada();
    }();
    return *red;
}
