/*
 * The program's side of the chart library: it fills a table of functions, opens the library on
 * first use and passes the table to its entry point. The factory that comes back is kept for all
 * later calls.
 */
#include "modules/reportes/widgets/graficas_biblioteca.h"

#include "core/regional/formato_moneda.h"
#include "core/utils/biblioteca_propia.h"
#include "shared/widgets/elided_label.h"

namespace {

// Derives the axis line and the grid from the secondary text colour at 30 % and 20 % opacity, so
// both follow the theme.
ColoresGrafica coloresDelTema(const Theme &tema)
{
    const ThemeColors &c = tema.colors;
    QColor linea = c.textSecondary;
    linea.setAlphaF(0.3);
    QColor rejilla = c.textSecondary;
    rejilla.setAlphaF(0.2);
    return {.fondo = c.dialogBackground,
            .texto = c.textSecondary,
            .linea = linea,
            .rejilla = rejilla,
            .globo = c.tooltipBackground,
            .textoGlobo = c.tooltipText};
}

// The lambdas capture nothing, which lets them convert to plain function pointers. `colores` reads
// the current theme at each call, while `colorOtro` is a value fixed when the table is built.
AnfitrionGraficas anfitrion()
{
    return {
    .estiloTexto = [](QWidget *w, TextRole rol) { QuorvTheme::setTextStyle(w, rol); },
    .tono = [](QWidget *w, const QString &tono) { QuorvTheme::setTone(w, tono); },
    .colores = [] { return coloresDelTema(QuorvTheme::current()); },
    .moneda = [](double monto) { return textoMoneda(monto); },
    .estado = [](const QString &clave) { return EstadoOrden::de(clave); },
    .colorOtro = EstadoOrden::colorOtro(),
    .etiquetaRecortada = [](const QString &texto, QWidget *parent) -> QLabel * {
        // The return type is spelled out because a deduced ElidedLabel pointer would not fit the
        // table's function type.
        return new ElidedLabel(texto, parent);
    },
    };
}

} // namespace

const FabricaGraficas &FabricaGraficas::get()
{
    // A failed load raises out of the initialisation, so a later call tries again.
    static const FabricaGraficas *const fabrica = [] {
        // Static because the library keeps the pointer instead of copying the table.
        static const AnfitrionGraficas kAnfitrion = anfitrion();
        // The cast is unchecked: the exported function must keep the exact signature of
        // EntradaGraficas.
        const auto entrada = reinterpret_cast<EntradaGraficas>(entradaBibliotecaPropia(
            QStringLiteral("quorvex_graficas"), "quorvex_graficas", QStringLiteral("las gráficas")));
        return entrada(&kAnfitrion);
    }();
    return *fabrica;
}
