/*
 * Builds the manual page on equipment types and order states, combining fixed Spanish text with
 * colours read from the order state records. The single method returns a Manual::Page whose blocks
 * go from equipment types to base states, then custom states, a sample workflow and questions.
 * Most of the content is literal, but the workflow chips ask EstadoOrden for the colour of each
 * base state they show. That lookup is why the estado_orden header is included here, and it ties
 * part of the page to the application's own definitions while the surrounding descriptions stay
 * plain text.
 */
#include "modules/documentacion/pages/doc_topic_page.h"
#include "core/records/estado_orden.h"

using namespace Manual;

// Numbers and names in the text are typed by hand, not counted from the program's lists, so adding
// an icon or a state leaves the page unchanged until it is edited. The figure of 126 icons appears
// in the field table and again in the box title below it. The four starting types are named in the
// first paragraph and in the faq. The five base states are listed in their table, in the faq and,
// as keys, in the info note on reserved names. The worked key there, "Esperando Repuesto" becoming
// esperando_repuesto, illustrates the rule; no code here computes it.
Manual::Page ManualContent::configOrdenes()
{
    // Each chip is a label, a colour name and a tag. The four base chips look their colour up, so
    // for Listo the call EstadoOrden::de(EstadoOrden::listo).color.name() yields text that follows
    // the record if its colour changes. The words in the base state table, such as Verde for
    // Listo, are literals and do not follow it. The two custom chips have no record to ask, so
    // they name Color::Cyan and Color::Amber directly and pass a null QString where base chips
    // pass "base". The \n inside two labels splits them over two lines. Suspendido has no chip, as
    // the sample path ends at Entregado.
    return {ManualTopic::ConfigOrdenes,
            Shot::Plain400,
            {
                header(QStringLiteral("assignment"), Color::Blue600, QStringLiteral("Configuración de Órdenes"),
                       QStringLiteral("Definí los tipos de equipo y los estados del tablero Kanban.")),
                section(QStringLiteral("category"), Color::Blue, QStringLiteral("Tipos de equipo")),
                screenshot(QStringLiteral("ordenes_tipos_lista.png")),
                paragraph(QStringLiteral("Definís las categorías de equipos que repara tu taller. El sistema trae cuatro "
                                         "tipos de entrada — Computadora, Celular, Tablet y Otros —, que podés editar, "
                                         "eliminar o completar con los tuyos a la medida de tu negocio.")),
                box(Color::BlueGrey, QString(), QStringLiteral("Ejemplos por rubro:"),
                    {paragraph(QStringLiteral("Taller de PCs: Desktop, Laptop, All-in-One, Servidor")),
                     paragraph(QStringLiteral("Taller de celulares: Smartphone, Tablet, Smartwatch")),
                     paragraph(QStringLiteral("Electrodomésticos: Lavarropas, Refrigerador, Microondas")),
                     paragraph(QStringLiteral("Bicicletas: Mountain bike, BMX, Bicicleta eléctrica"))}),
                table({QStringLiteral("Campo"), QStringLiteral("Requerido"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Nombre"), QStringLiteral("✅ Sí"), QStringLiteral("Se guarda tal como lo escribís")},
                       {QStringLiteral("Descripción"), QStringLiteral("❌ No"), QStringLiteral("Texto explicativo (máx 2 líneas)")},
                       {QStringLiteral("Ícono"), QStringLiteral("✅ Sí"), QStringLiteral("126 íconos disponibles para elegir")}}),
                box(Color::BlueGrey, QString(), QStringLiteral("126 íconos disponibles. Algunos por grupo:"),
                    {note(QStringLiteral("Computadoras: laptop, monitor, keyboard, mouse")),
                     note(QStringLiteral("Móviles: smartphone, tablet, watch")),
                     note(QStringLiteral("Periféricos: printer, headphones, gamepad, webcam")),
                     note(QStringLiteral("Componentes: cpu, hard-drive, router, battery, plug")),
                     note(QStringLiteral("Electrodomésticos: washing-machine, refrigerator, microwave")),
                     note(QStringLiteral("Vehículos: bike, car")),
                     note(QStringLiteral("Herramientas: wrench, hammer, settings")),
                     note(QStringLiteral("Otros: package, box, zap, lightbulb"))}),
                warning(QStringLiteral("⚠️ Eliminar un tipo de equipo en uso no elimina ninguna orden, pero esas órdenes "
                                       "quedan con una categoría que ya no existe. El sistema pide confirmación antes de "
                                       "eliminar.")),
                section(QStringLiteral("lock"), Color::Orange, QStringLiteral("Estados base del sistema (no editables)")),
                screenshot(QStringLiteral("ordenes_estados_base.png")),
                paragraph(QStringLiteral("Estos 5 estados vienen preconfigurados, no se pueden cambiar ni eliminar y son "
                                         "los pilares del tablero Kanban y de los reportes.")),
                table({QStringLiteral("Estado 🔒"), QStringLiteral("Color"), QStringLiteral("Significado")},
                      {{QStringLiteral("Recepción"), QStringLiteral("Turquesa"),
                        QStringLiteral("Equipo recién ingresado, pendiente de revisar")},
                       {QStringLiteral("En Proceso"), QStringLiteral("🟠 Naranja"), QStringLiteral("Técnico trabajando activamente")},
                       {QStringLiteral("Listo"), QStringLiteral("🟢 Verde"),
                        QStringLiteral("Reparación completada, listo para entregar")},
                       {QStringLiteral("Entregado"), QStringLiteral("⚪ Gris"), QStringLiteral("Equipo retirado por el cliente")},
                       {QStringLiteral("Suspendido"), QStringLiteral("🔴 Rojo"),
                        QStringLiteral("Orden pausada (falta pago, cliente no responde, etc.)")}}),
                section(QStringLiteral("playlist_add"), Color::Purple, QStringLiteral("Estados personalizados")),
                screenshot(QStringLiteral("ordenes_estados_custom.png")),
                paragraph(QStringLiteral("Podés crear más estados para anotar las etapas propias de tu forma de trabajo, y "
                                         "reordenarlos arrastrando y soltando. Se guardan en la configuración: el tablero "
                                         "Kanban muestra solo los 5 estados base, y a una orden no se le puede asignar un "
                                         "estado personalizado.")),
                table({QStringLiteral("Estado sugerido"), QStringLiteral("Color sugerido"), QStringLiteral("Cuándo usarlo")},
                      {{QStringLiteral("Esperando Repuesto"), QStringLiteral("🟡 Ámbar"),
                        QStringLiteral("Orden pausada hasta que llegue una pieza")},
                       {QStringLiteral("Presupuesto Enviado"), QStringLiteral("🟣 Púrpura"),
                        QStringLiteral("Cliente debe aprobar la cotización")},
                       {QStringLiteral("En Garantía"), QStringLiteral("🟢 Verde"), QStringLiteral("Trabajo cubierto por garantía previa")},
                       {QStringLiteral("Esperando Pago"), QStringLiteral("🔴 Rojo"), QStringLiteral("Listo pero pendiente de pago")},
                       {QStringLiteral("Diagnóstico Completo"), QStringLiteral("🔵 Azul"),
                        QStringLiteral("Evaluado, pendiente de comenzar reparación")}}),
                table({QStringLiteral("Campo"), QStringLiteral("Requerido"), QStringLiteral("Notas")},
                      {{QStringLiteral("Nombre"), QStringLiteral("✅ Sí"), QStringLiteral("El nombre visible en la lista de estados")},
                       {QStringLiteral("Clave"), QStringLiteral("✅ Solo al crear"),
                        QStringLiteral("Identificador único interno, no editable luego")},
                       {QStringLiteral("Color"), QStringLiteral("✅ Sí"), QStringLiteral("12 colores disponibles")},
                       {QStringLiteral("Descripción"), QStringLiteral("❌ No"), QStringLiteral("Texto explicativo")}}),
                info(QStringLiteral("La clave se arma sola a partir del nombre: los espacios pasan a guiones bajos y todo "
                                    "queda en minúsculas. Ejemplo: \"Esperando Repuesto\" → esperando_repuesto. No se "
                                    "pueden usar las claves reservadas recepcion, en_proceso, listo, entregado y "
                                    "suspendido.")),
                tip(QStringLiteral("💡 Para reordenar los estados del Kanban, tomá cada tarjeta del asa de seis puntos "
                                   "(⠿) que tiene a la izquierda y arrastrala hacia arriba o hacia abajo: el nuevo orden "
                                   "se guarda automáticamente.")),
                section(QStringLiteral("timeline"), Color::Teal, QStringLiteral("Ejemplo de flujo personalizado")),
                chips({{QStringLiteral("Recepción"), EstadoOrden::de(EstadoOrden::recepcion).color.name(), QStringLiteral("base")},
                       {QStringLiteral("Diagnóstico\nCompleto"), Color::Cyan.name(), QString()},
                       {QStringLiteral("Esperando\nRepuesto"), Color::Amber.name(), QString()},
                       {QStringLiteral("En Proceso"), EstadoOrden::de(EstadoOrden::enProceso).color.name(), QStringLiteral("base")},
                       {QStringLiteral("Listo"), EstadoOrden::de(EstadoOrden::listo).color.name(), QStringLiteral("base")},
                       {QStringLiteral("Entregado"), EstadoOrden::de(EstadoOrden::entregado).color.name(), QStringLiteral("base")}}),
                faq({
                    {QStringLiteral("¿Cuántos tipos de equipo puedo crear?"),
                     QStringLiteral("No hay un límite técnico, pero se recomiendan entre 5 y 15 categorías para que la "
                                    "lista sea manejable.")},
                    {QStringLiteral("¿Puedo cambiar el nombre de un tipo de equipo?"),
                     QStringLiteral("Sí. Al editarlo cambiás nombre, descripción e ícono. Los equipos y las órdenes ya "
                                    "cargados no cambian: conservan el tipo con el nombre que tenía cuando se cargaron.")},
                    {QStringLiteral("¿Puedo modificar los 5 estados base?"),
                     QStringLiteral("No. Recepción, En Proceso, Listo, Entregado y Suspendido son parte fundamental del "
                                    "sistema y no se pueden editar ni eliminar.")},
                    {QStringLiteral("¿Para qué sirven los estados personalizados?"),
                     QStringLiteral("Para dejar anotadas en la configuración las etapas propias de tu taller, por "
                                    "ejemplo si seguido esperás repuestos o la aprobación de un presupuesto. No aparecen "
                                    "en el tablero Kanban ni en los reportes, y no se asignan a las órdenes.")},
                    {QStringLiteral("¿Puedo cambiar la clave de un estado personalizado?"),
                     QStringLiteral("No. La clave se fija al crear el estado y no se puede editar; para cambiarla, "
                                    "eliminá el estado y creá uno nuevo.")},
                    {QStringLiteral("¿Qué pasa si elimino un estado personalizado que tiene órdenes asignadas?"),
                     QStringLiteral("No hay órdenes en ese caso: a una orden no se le puede asignar un estado "
                                    "personalizado, así que eliminarlo no cambia ninguna orden.")},
                    {QStringLiteral("¿Si no configuro tipos de equipo puedo crear órdenes?"),
                     QStringLiteral("El sistema ya trae cuatro tipos (Computadora, Celular, Tablet y Otros), así que "
                                    "podés empezar sin configurar nada; agregá los tuyos cuando los necesites.")},
                    {QStringLiteral("¿Puedo usar emojis en los estados personalizados?"),
                     QStringLiteral("No hay un campo para eso: un estado personalizado tiene nombre, clave, descripción "
                                    "y color. Los estados se distinguen por su color.")},
                }),
            }};
}
