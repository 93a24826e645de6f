/*
 * Builds the in-app manual page about logging out, as a value that holds Spanish text and layout
 * blocks and performs no logout itself. One method returns a Manual::Page made of a topic id, a
 * screenshot style and an ordered list of blocks, and helpers such as header, table and faq each
 * turn literals into one block of that list. Nothing is read from the user, the database or the
 * session, so the wording is fixed when the program is built. A change in how logout, login or
 * backups behave therefore reaches the reader only when these strings are edited too.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// Takes no arguments and has no branches, so each call assembles the same page again and hands it
// to the caller by value. Several facts are written more than once and have to change together.
// That logout asks for no confirmation is in the second table, in the warning and in the answer
// about cancelling after the click. That backups keep running is in the second table, in the
// comparison table and in the answer about logging out during a backup. The small gain in RAM is
// in both the comparison table and the faq.
Manual::Page ManualContent::cerrarSesion()
{
    // The braces fill the Page by position: topic, screenshot style, then blocks, which are
    // evaluated and stored in the order written. A section therefore has to stay directly before
    // the blocks it introduces. Table rows follow their headings by position: the comparison table
    // has three headings, so each of its six rows holds three cells, and a one-column row still
    // needs its own braces. The doItem flag is true for the four entries in the green box and
    // false for the four in the red one. Long texts are adjacent literals joined with nothing
    // between them, so the space ending each piece keeps words apart.
    return {ManualTopic::CerrarSesion,
            Shot::Plain400,
            {
                header(QStringLiteral("logout"), Color::Red, QStringLiteral("Cerrar Sesión"),
                       QStringLiteral("Finaliza tu turno de trabajo de forma segura."), true),
                section(QStringLiteral("help_outline"), Color::Red, QStringLiteral("¿Qué hace cerrar sesión?")),
                screenshot(QStringLiteral("sesion_boton.png")),
                paragraph(QStringLiteral("Cerrar sesión termina tu trabajo y vuelve a la pantalla de ingreso. El programa no "
                                         "se cierra: queda listo para que ingrese otro usuario. El botón está abajo de todo "
                                         "en la barra lateral, en rojo.")),
                table({QStringLiteral("✅ Qué SÍ hace")},
                      {{QStringLiteral("Limpia la sesión del usuario actual")},
                       {QStringLiteral("Redirige automáticamente al login")},
                       {QStringLiteral("Deja la app lista para otro usuario")},
                       {QStringLiteral("Conserva todos los datos guardados")}}),
                table({QStringLiteral("❌ Qué NO hace")},
                      {{QStringLiteral("No cierra la aplicación")},
                       {QStringLiteral("No borra datos de la base de datos")},
                       {QStringLiteral("No cancela backups en segundo plano")},
                       {QStringLiteral("No pide confirmación antes de ejecutarse")},
                       {QStringLiteral("No guarda cambios pendientes automáticamente")}}),
                warning(QStringLiteral("🚨 IMPORTANTE: cerrar sesión es inmediato y no pide confirmación. Los cambios sin "
                                       "guardar, como una orden a medio completar o un cliente editado, se pierden para "
                                       "siempre. Guardá siempre antes de cerrar sesión.")),
                section(QStringLiteral("schedule"), Color::Green, QStringLiteral("Cuándo usarlo")),
                screenshot(QStringLiteral("sesion_login_post.png")),
                columns({box(Color::Green, QString(), QStringLiteral("✅ Hacelo cuando..."),
                             {doItem(true, QStringLiteral("Al terminar tu turno de trabajo")),
                              doItem(true, QStringLiteral("Cuando otro técnico va a usar la misma computadora")),
                              doItem(true, QStringLiteral("Si te ausentás por un tiempo prolongado")),
                              doItem(true, QStringLiteral("Cuando el administrador necesita acceder y vos sos técnico"))}),
                         box(Color::Red, QString(), QStringLiteral("❌ No lo uses para..."),
                             {doItem(false, QStringLiteral("Para \"refrescar\" la pantalla — usá el botón de recarga del módulo")),
                              doItem(false, QStringLiteral("Cuando tenés formularios sin guardar")),
                              doItem(false, QStringLiteral("En medio de un backup o proceso de importación")),
                              doItem(false, QStringLiteral("Para intentar \"arreglar\" un error de software"))})}),
                section(QStringLiteral("compare"), Color::Blue, QStringLiteral("Cerrar sesión vs cerrar la aplicación")),
                table({QStringLiteral("Acción"), QStringLiteral("Cerrar sesión"), QStringLiteral("Cerrar la app")},
                      {{QStringLiteral("La ventana se cierra"), QStringLiteral("❌ No"), QStringLiteral("✅ Sí")},
                       {QStringLiteral("Vuelve al login"), QStringLiteral("✅ Sí"), QStringLiteral("❌ No (hay que reabrir)")},
                       {QStringLiteral("Otro usuario puede ingresar"), QStringLiteral("✅ De inmediato"),
                        QStringLiteral("⏳ Hay que reabrir la app")},
                       {QStringLiteral("Datos guardados"), QStringLiteral("✅ Conservados"), QStringLiteral("✅ Conservados")},
                       {QStringLiteral("Backups automáticos"), QStringLiteral("✅ Siguen corriendo"),
                        QStringLiteral("❌ Se detienen")},
                       {QStringLiteral("Libera memoria RAM"), QStringLiteral("⚠️ Mínimamente"),
                        QStringLiteral("✅ Completamente")}}),
                section(QStringLiteral("verified_user"), Color::Teal, QStringLiteral("Buenas prácticas")),
                iconCards(QColor(),
                          {{QStringLiteral("save"), QStringLiteral("Guardá siempre antes"),
                            QStringLiteral("Antes de cerrar sesión, guardá cada orden, cliente o producto que editaste."),
                            Color::Green.name()},
                           {QStringLiteral("schedule"), QStringLiteral("Usalo al final del turno"),
                            QStringLiteral("Cerrá sesión al terminar de trabajar aunque la computadora quede encendida: "
                                           "protege los datos de accesos no autorizados."),
                            Color::Blue.name()},
                           {QStringLiteral("person_off"), QStringLiteral("Si un técnico se va del equipo"),
                            QStringLiteral("Suspendé su usuario de inmediato en \"Configuración → Usuarios\"; los técnicos "
                                           "no comparten PIN."),
                            Color::Orange.name()},
                           {QStringLiteral("public"), QStringLiteral("Ambiente público"),
                            QStringLiteral("En una computadora de un área pública, además de cerrar sesión bloqueá el "
                                           "sistema operativo (Win+L en Windows)."),
                            Color::Red.name()}}),
                faq({
                    {QStringLiteral("¿Qué pasa si cierro sesión por accidente?"),
                     QStringLiteral("Nada grave: elegí tu nombre en la pantalla de ingreso y escribí tu PIN. No se pierde "
                                    "ningún dato guardado.")},
                    {QStringLiteral("¿Las órdenes que dejé abiertas en el Kanban se pierden?"),
                     QStringLiteral("No. Las órdenes de la base de datos no se ven afectadas y van a estar ahí la próxima "
                                    "vez que ingreses; solo se pierde una orden nueva que estabas creando y no guardaste.")},
                    {QStringLiteral("¿Puedo cancelar el cierre de sesión una vez que hice clic?"),
                     QStringLiteral("No. Es inmediato, sin confirmación: el clic vuelve al login al instante.")},
                    {QStringLiteral("¿Puedo cerrar sesión mientras se crea un backup?"),
                     QStringLiteral("Técnicamente sí, pero no conviene: el backup sigue en segundo plano, pero no vas a ver "
                                    "si terminó bien. Mejor esperá a que termine.")},
                    {QStringLiteral("¿La sesión se cierra automáticamente por inactividad?"),
                     QStringLiteral("No. El programa no cierra la sesión solo: seguís conectado hasta que cierres sesión a "
                                    "mano o cierres el programa.")},
                    {QStringLiteral("¿Cerrar sesión libera memoria RAM?"),
                     QStringLiteral("Solo mínimamente, porque el programa sigue abierto. Cerrar el programa con el botón de "
                                    "la ventana libera todos sus recursos.")},
                    {QStringLiteral("¿Se guarda un registro de cuándo cerré sesión?"),
                     QStringLiteral("No directamente: el sistema no guarda un registro de los horarios de ingreso y salida. "
                                    "Lo que queda con fecha y hora son las acciones, como las órdenes creadas.")},
                    {QStringLiteral("¿Qué diferencia hay entre cerrar sesión y bloquear la PC?"),
                     QStringLiteral("Cerrar sesión te desconecta del programa y lo deja en el login; bloquear la PC (Win+L) "
                                    "bloquea todo el sistema operativo. En lugares públicos conviene hacer las dos cosas.")},
                }),
            }};
}
