/*
 * Builds the manual page about the devices a workshop registers, from the list and the
 * registration form to the detail tabs and search. One method returns a Manual::Page whose blocks
 * follow the order in which a user meets those screens, closing with a recommended sequence and a
 * set of questions. The content is made entirely of literals and fixed colours, with no query for
 * real devices or clients. Sample brands, models and serial numbers are only illustrations inside
 * the text, so editing them affects nothing beyond what the page displays.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// The same rules are stated in several blocks, which must agree after an edit. In the registration
// table only Cliente and Tipo de equipo carry the required mark among seven rows, and the first
// faq answer repeats that pair. The four searchable fields, type, brand, model and serial number,
// are listed in the opening paragraph and again as rows of the search table. That the new order
// form opens empty is told in the info note after the detail cards and in the last answer. The
// paragraph announcing three tabs matches the three cards below it, so a new tab means changing
// both.
Manual::Page ManualContent::equipos()
{
    // The registration table passes a third argument, {1.5, 0.6, 3}, with one number per heading;
    // a fourth column would call for a fourth number. The smallest, 0.6, lines up with "Req.",
    // whose cells hold a single mark, and 3 with the long descriptions. The integer 3 may sit
    // among fractional values because a constant that converts exactly is not a narrowing
    // conversion. Each iconCards entry is ordered as icon name, title, text and colour, with the
    // colour given as text through name(), while the leading QColor() is an invalid colour, not
    // black. Accents, arrows and emoji sit directly in the literals, so the file has to stay in
    // UTF-8.
    return {ManualTopic::Equipos,
            Shot::Plain400,
            {
                header(QStringLiteral("devices"), Color::Teal600, QStringLiteral("Equipos"),
                       QStringLiteral("Registrá y gestioná los dispositivos que ingresan al taller, asociados a sus "
                                      "dueños y con historial de órdenes.")),
                section(QStringLiteral("list"), Color::Teal, QStringLiteral("Lista de equipos")),
                screenshot(QStringLiteral("equipos_lista.png")),
                paragraph(QStringLiteral("La pantalla principal del módulo lista todos los equipos registrados. La barra de "
                                         "búsqueda de arriba busca por tipo, marca, modelo o número de serie.")),
                info(QStringLiteral("Cada equipo pertenece a un cliente, y un cliente puede tener varios equipos.")),
                table({QStringLiteral("Acción"), QStringLiteral("Cómo hacerlo")},
                      {{QStringLiteral("Ver detalle"),
                        QStringLiteral("Tocar la card del equipo o seleccionar \"Ver detalle\" en el menú (⋮)")},
                       {QStringLiteral("Crear equipo"),
                        QStringLiteral("Tocar el botón \"+ Nuevo Equipo\" en la esquina inferior derecha")},
                       {QStringLiteral("Eliminar equipo"), QStringLiteral("Menú (⋮) de la card → Eliminar (pide confirmación)")},
                       {QStringLiteral("Refrescar lista"), QStringLiteral("Ícono de recarga (↺) en la barra superior")},
                       {QStringLiteral("Buscar"), QStringLiteral("Escribir en la barra de búsqueda — filtra en tiempo real")}}),
                section(QStringLiteral("add_circle_outline"), Color::Blue, QStringLiteral("Registrar un nuevo equipo")),
                screenshot(QStringLiteral("equipos_nuevo.png")),
                paragraph(QStringLiteral("El botón \"+ Nuevo Equipo\" inicia el registro: vinculás el equipo a un cliente "
                                         "existente y completás sus datos técnicos.")),
                table({QStringLiteral("Campo"), QStringLiteral("Req."), QStringLiteral("Descripción")},
                      {{QStringLiteral("Cliente"), QStringLiteral("✅"),
                        QStringLiteral("El equipo debe pertenecer a un cliente ya registrado en el sistema")},
                       {QStringLiteral("Tipo de equipo"), QStringLiteral("✅"),
                        QStringLiteral("Campo libre — ej: Laptop, Celular, PC, Tablet, Impresora")},
                       {QStringLiteral("Marca"), QStringLiteral("❌"),
                        QStringLiteral("El sistema sugiere marcas ya usadas para agilizar el ingreso")},
                       {QStringLiteral("Modelo"), QStringLiteral("❌"), QStringLiteral("Modelo específico del dispositivo")},
                       {QStringLiteral("Número de serie"), QStringLiteral("❌"),
                        QStringLiteral("S/N o IMEI del equipo — útil para identificación única")},
                       {QStringLiteral("Observaciones"), QStringLiteral("❌"),
                        QStringLiteral("Notas sobre el estado físico u otras aclaraciones iniciales")},
                       {QStringLiteral("Fotos"), QStringLiteral("❌"),
                        QStringLiteral("Podés agregar fotos desde la galería o tomar una en el momento")}},
                      {1.5, 0.6, 3}),
                info(QStringLiteral("Los campos de tipo y marca ofrecen sugerencias automáticas tomadas de los equipos ya "
                                    "registrados, para no escribir el mismo texto cada vez.")),
                box(Color::Purple, QStringLiteral("photo_camera"), QStringLiteral("Fotos del equipo"),
                    {bullet(QStringLiteral("Seleccionar fotos: Abre la galería del dispositivo para elegir una o varias "
                                           "imágenes existentes")),
                     bullet(QStringLiteral("Tomar foto: Activa la cámara para capturar una foto en el momento")),
                     bullet(QStringLiteral("Eliminar foto previa: Tocá la X sobre la miniatura antes de guardar para "
                                           "quitarla"))}),
                section(QStringLiteral("info_outline"), Color::Indigo, QStringLiteral("Detalle del equipo")),
                screenshot(QStringLiteral("equipos_detalle.png")),
                paragraph(QStringLiteral("Al tocar un equipo de la lista se abre su página de detalle, con tres pestañas que "
                                         "reúnen toda su información.")),
                iconCards(QColor(),
                          {{QStringLiteral("description"), QStringLiteral("Detalles"),
                            QStringLiteral("Datos técnicos del equipo (tipo, marca, modelo, número de serie, "
                                           "observaciones), el cliente dueño y estadísticas rápidas (cantidad de órdenes y "
                                           "de fotos registradas)."),
                            Color::Blue.name()},
                           {QStringLiteral("assignment"), QStringLiteral("Órdenes"),
                            QStringLiteral("El historial completo de órdenes del equipo, de la más nueva a la más vieja, "
                                           "cada una con su estado, el problema reportado y la fecha de creación."),
                            Color::Orange.name()},
                           {QStringLiteral("photo_library"), QStringLiteral("Fotos"),
                            QStringLiteral("Una galería en cuadrícula con todas las fotos del equipo, de la más nueva a "
                                           "la más vieja."),
                            Color::Green.name()}}),
                info(QStringLiteral("El botón \"Nueva Orden\" de la página de detalle abre el formulario de una orden "
                                    "nueva, vacío: ahí elegís el cliente y el equipo.")),
                section(QStringLiteral("search"), Color::Cyan, QStringLiteral("Búsqueda de equipos")),
                paragraph(QStringLiteral("La búsqueda es instantánea y filtra por varios campos a la vez.")),
                table({QStringLiteral("Campo buscable"), QStringLiteral("Ejemplo")},
                      {{QStringLiteral("Tipo de equipo"), QStringLiteral("\"Laptop\", \"Celular\", \"Tablet\"")},
                       {QStringLiteral("Marca"), QStringLiteral("\"Samsung\", \"Apple\", \"HP\"")},
                       {QStringLiteral("Modelo"), QStringLiteral("\"Galaxy S23\", \"MacBook Pro\"")},
                       {QStringLiteral("Número de serie"), QStringLiteral("\"SN123456\", \"IMEI...\"")}}),
                info(QStringLiteral("La X a la derecha del campo de búsqueda limpia la búsqueda.")),
                steps(QStringLiteral("Flujo recomendado"),
                      {QStringLiteral("Asegurate de tener el cliente registrado antes de registrar su equipo"),
                       QStringLiteral("Tocá \"+ Nuevo Equipo\" e ingresá el tipo y asociá el cliente"),
                       QStringLiteral("Completá marca, modelo y número de serie si los tenés disponibles"),
                       QStringLiteral("Agregá fotos del estado inicial del equipo (opcional pero recomendado)"),
                       QStringLiteral("Guardá el equipo — ya podés crear una orden desde su página de detalle")},
                      Color::Teal),
                faq({
                    {QStringLiteral("¿Puedo registrar un equipo sin número de serie?"),
                     QStringLiteral("Sí. El número de serie es opcional: solo el cliente y el tipo de equipo son "
                                    "obligatorios, y el resto lo podés completar después desde el detalle.")},
                    {QStringLiteral("¿Un cliente puede tener varios equipos?"),
                     QStringLiteral("Sí, sin límite. Cada equipo se registra por separado y se vincula al cliente; todos "
                                    "sus equipos se ven en la ficha del cliente, en el módulo Clientes.")},
                    {QStringLiteral("¿Puedo agregar fotos después de crear el equipo?"),
                     QStringLiteral("Por ahora las fotos se agregan al crear el equipo. También podés sumar fotos al crear "
                                    "una orden para ese equipo.")},
                    {QStringLiteral("¿Cómo elimino un equipo?"),
                     QStringLiteral("En la lista, abrí el menú (⋮) de la card y elegí \"Eliminar\". El sistema pide "
                                    "confirmación, y un equipo con órdenes puede no poder eliminarse.")},
                    {QStringLiteral("¿Qué pasa con las órdenes si elimino un equipo?"),
                     QStringLiteral("No se recomienda eliminar equipos con órdenes, porque puede afectar el historial de "
                                    "reparaciones. Podés dejar el equipo registrado sin usarlo.")},
                    {QStringLiteral("¿Puedo editar los datos de un equipo después de crearlo?"),
                     QStringLiteral("Sí, con el ícono de edición (lápiz) de la barra superior de la página de detalle.")},
                    {QStringLiteral("¿El tipo de equipo es una lista fija o puedo escribir lo que quiera?"),
                     QStringLiteral("Es un campo libre, sin restricciones. Se sugieren los tipos ya usados para mantener "
                                    "las entradas parejas.")},
                    {QStringLiteral("¿Cómo creo una orden para un equipo específico?"),
                     QStringLiteral("Abrí la página de detalle del equipo tocando su card y usá el botón \"+ Nueva Orden\" "
                                    "de la esquina inferior: se abre el formulario de una orden nueva, vacío, y ahí "
                                    "elegís el cliente y el equipo.")},
                }),
            }};
}
