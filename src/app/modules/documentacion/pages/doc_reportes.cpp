/*
 * Builds the manual's page on reports as one returned value of fixed text: the date filter, the
 * summary figures, four charts, advice on use and questions. A local helper gives the charts a
 * common shape, a titled box with a line on the chart's kind and its relation to the filter, then
 * the explanation. Nothing is queried or calculated here. Which figures follow the date filter,
 * and which order states count as open or closed, is repeated across several blocks, so those
 * statements have to be changed together.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

namespace {

// A chart: its kind and whether it follows the date filter, then what it shows.
Block grafica(const QColor &color, const QString &icon, const QString &title, const QString &kind, bool respeta,
              const QString &text)
{
    // The box gets two blocks: a note, then the paragraph. With the kind "Barras verticales" and
    // respeta true, the note reads "Barras verticales", three spaces and "✅ Respeta filtro"; with
    // false it ends in "⚠️ Ignora filtro". The parentheses around the choice are required, since +
    // binds tighter than ?: and the joined string would otherwise become the condition. The flag
    // only picks this wording: it has no effect on any chart, so it must be set to match what the
    // chart really does.
    return box(color, icon, title,
               {note(kind + QStringLiteral("   ") +
                     (respeta ? QStringLiteral("✅ Respeta filtro") : QStringLiteral("⚠️ Ignora filtro"))),
                paragraph(text)});
}

} // namespace

// The filter rule is spelled out in four kinds of places: the flags passed to grafica(), which run
// true, false, true, false, the table of figures, the summary box after the charts, and the
// answers on the 7-day and 12-month charts. A chart that starts or stops following the filter
// needs all of those that mention it updated. The section title also carries the number 4, typed
// by hand, so adding a fifth chart means changing the title as well.
Manual::Page ManualContent::reportes()
{
    // The states split into three open ones (recepcion, en_proceso, suspendido) and two closed
    // ones (listo, entregado), which add up to the 5 base states named in the first chart. By the
    // page's own rule, an order of 800 in listo and one of 500 in en_proceso give estimated income
    // of 800. Each advice card is a row of four strings, icon, title, text and colour, which is
    // why the colours are passed through name(). The January example uses day/month/year and names
    // the first and last day of the month.
    return {ManualTopic::Reportes,
            Shot::Plain400,
            {
                header(QStringLiteral("bar_chart"), Color::DeepPurple, QStringLiteral("Reportes"),
                       QStringLiteral("Métricas y gráficas para analizar el rendimiento de tu taller.")),
                section(QStringLiteral("date_range"), Color::Blue, QStringLiteral("Filtro por fechas")),
                screenshot(QStringLiteral("reportes_filtro_fechas.png")),
                paragraph(QStringLiteral("Elegís un rango de fechas para analizar un período específico. El filtro actúa "
                                         "sobre la fecha de ingreso de las órdenes.")),
                info(QStringLiteral("Si completás solo \"Desde\" y no \"Hasta\", se muestran todas las órdenes desde esa "
                                    "fecha hasta hoy: sirve para \"últimos 3 meses\" o \"desde inicio de año\". El botón "
                                    "\"Limpiar\" vuelve a mostrar todos los datos.")),
                section(QStringLiteral("speed"), Color::Green, QStringLiteral("Resumen general (KPIs)")),
                screenshot(QStringLiteral("reportes_kpis.png")),
                paragraph(QStringLiteral("Es el panel con las métricas más importantes del taller; se actualiza solo cuando "
                                         "cambia el filtro de fechas.")),
                table({QStringLiteral("Métrica"), QStringLiteral("Qué cuenta"), QStringLiteral("Respeta filtro")},
                      {{QStringLiteral("Total de Órdenes"), QStringLiteral("Todas las órdenes del período"), QStringLiteral("✅ Sí")},
                       {QStringLiteral("Órdenes Abiertas"), QStringLiteral("recepcion + en_proceso + suspendido"),
                        QStringLiteral("✅ Sí")},
                       {QStringLiteral("Órdenes Cerradas"), QStringLiteral("listo + entregado"), QStringLiteral("✅ Sí")},
                       {QStringLiteral("Ingresos Estimados"), QStringLiteral("Suma costo_total de listo + entregado"),
                        QStringLiteral("✅ Sí")}}),
                info(QStringLiteral("Los estados \"abiertas\" son recepcion, en_proceso y suspendido; los \"cerradas\" son "
                                    "listo y entregado. Los ingresos estimados cuentan solo las órdenes cerradas, que son "
                                    "las que realmente generaron ingresos.")),
                section(QStringLiteral("insert_chart"), Color::DeepPurple, QStringLiteral("Las 4 gráficas disponibles")),
                screenshot(QStringLiteral("reportes_graficas.png")),
                paragraph(QStringLiteral("Cada gráfica tiene su propio objetivo, y no todas respetan el filtro de fechas.")),
                grafica(Color::Blue, QStringLiteral("bar_chart"), QStringLiteral("Órdenes por Estado"),
                        QStringLiteral("Barras verticales"), true,
                        QStringLiteral("La cantidad de órdenes agrupadas por estado. Cada barra tiene su color y al tocarla "
                                       "muestra el estado y la cantidad exacta. Incluye los 5 estados base, que son los "
                                       "que pueden tener las órdenes.")),
                grafica(Color::Teal, QStringLiteral("show_chart"), QStringLiteral("Evolución de Órdenes — 7 días"),
                        QStringLiteral("Línea curva con área sombreada"), false,
                        QStringLiteral("La tendencia de creación de órdenes de los últimos 7 días desde hoy: siempre los 7 "
                                       "días más recientes, los días sin datos en 0. No sigue el filtro de fechas.")),
                grafica(Color::Orange, QStringLiteral("pie_chart"), QStringLiteral("Ingresos por Estado"),
                        QStringLiteral("Gráfica de torta (pie chart)"), true,
                        QStringLiteral("Los ingresos totales repartidos por el estado de las órdenes. Al tocar un sector "
                                       "se agranda y muestra el monto exacto; la leyenda del costado muestra estado, color "
                                       "y monto.")),
                grafica(Color::Indigo, QStringLiteral("stacked_bar_chart"), QStringLiteral("Evolución Mensual — 12 meses"),
                        QStringLiteral("Barras verticales interactivas"), false,
                        QStringLiteral("Órdenes creadas e ingresos por mes en los últimos 12 meses desde hoy; el tooltip "
                                       "de cada barra muestra la cantidad de órdenes y los ingresos del mes. No sigue el "
                                       "filtro de fechas.")),
                box(Color::BlueGrey, QString(), QStringLiteral("Resumen: ¿qué respeta el filtro de fechas?"),
                    {paragraph(QStringLiteral("✅ KPIs (Total, Abiertas, Cerradas, Ingresos)")),
                     paragraph(QStringLiteral("✅ Gráfica de Órdenes por Estado")),
                     paragraph(QStringLiteral("✅ Gráfica de Ingresos por Estado")),
                     paragraph(QStringLiteral("⚠️ Evolución 7 días — siempre últimos 7 días desde hoy")),
                     paragraph(QStringLiteral("⚠️ Evolución 12 meses — siempre últimos 12 meses desde hoy"))}),
                section(QStringLiteral("lightbulb"), Color::Amber700, QStringLiteral("Cómo usar los reportes")),
                iconCards(QColor(),
                          {{QStringLiteral("today"), QStringLiteral("Revisión diaria"),
                            QStringLiteral("Revisá el resumen general cada mañana para saber cuántas órdenes están abiertas "
                                           "y cuántas se cerraron."),
                            Color::Blue.name()},
                           {QStringLiteral("date_range"), QStringLiteral("Análisis semanal"),
                            QStringLiteral("Usá la gráfica de 7 días para encontrar tendencias: días con más trabajo, días "
                                           "flojos."),
                            Color::Teal.name()},
                           {QStringLiteral("calendar_month"), QStringLiteral("Revisión mensual"),
                            QStringLiteral("A fin de mes, usá el filtro de fechas para analizar ese mes completo y "
                                           "compararlo con la evolución mensual."),
                            Color::Indigo.name()},
                           {QStringLiteral("inventory_2"), QStringLiteral("Control de stock"),
                            QStringLiteral("Los reportes no muestran el stock: revisá cada semana el filtro \"Stock bajo\" "
                                           "de Inventario y reponé antes de que se agoten los productos clave."),
                            Color::Orange.name()},
                           {QStringLiteral("pause_circle"), QStringLiteral("Órdenes trabadas"),
                            QStringLiteral("Si hay muchas órdenes en \"suspendido\", averiguá qué está frenando esas "
                                           "reparaciones."),
                            Color::Red.name()}}),
                faq({
                    {QStringLiteral("¿Los reportes se actualizan en tiempo real?"),
                     QStringLiteral("Sí. Los datos se leen de la base de datos local y los números cambian en el momento "
                                    "cada vez que aplicás un filtro de fechas.")},
                    {QStringLiteral("¿Qué estados son \"abiertas\" y cuáles \"cerradas\"?"),
                     QStringLiteral("Abiertas: recepcion, en_proceso y suspendido. Cerradas: listo y entregado. Los "
                                    "ingresos estimados cuentan solo las órdenes cerradas.")},
                    {QStringLiteral("¿Los reportes muestran el stock crítico?"),
                     QStringLiteral("No. Los reportes cuentan órdenes e ingresos. Los productos con poco stock se ven en "
                                    "Inventario, con los filtros \"Stock bajo\" y \"Sin stock\", que muestran siempre el "
                                    "estado actual del inventario.")},
                    {QStringLiteral("¿La gráfica de 7 días respeta el filtro de fechas?"),
                     QStringLiteral("No. Muestra siempre los últimos 7 días desde hoy, como vista rápida de la semana; los "
                                    "períodos específicos se analizan con el filtro del resumen general.")},
                    {QStringLiteral("¿La gráfica mensual respeta el filtro de fechas?"),
                     QStringLiteral("No. Muestra siempre los últimos 12 meses desde hoy; un mes específico se analiza con "
                                    "el filtro de fechas del resumen general.")},
                    {QStringLiteral("¿Puedo ver solo un mes específico?"),
                     QStringLiteral("Sí: poné en \"Desde\" el primer día del mes y en \"Hasta\" el último. Para enero de "
                                    "2025: Desde 01/01/2025, Hasta 31/01/2025.")},
                    {QStringLiteral("¿Los ingresos incluyen IVA?"),
                     QStringLiteral("Los ingresos son el campo costo_total de cada orden, que incluye los impuestos "
                                    "configurados en la sección \"Pagos\".")},
                    {QStringLiteral("¿Puedo exportar los reportes a PDF o Excel?"),
                     QStringLiteral("Por ahora no hay una exportación directa: los reportes son para ver en pantalla, y "
                                    "para compartir la información podés usar capturas de pantalla.")},
                }),
            }};
}
