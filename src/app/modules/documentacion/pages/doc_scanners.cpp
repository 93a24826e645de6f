/*
 * Builds the manual's page on barcode scanners as plain data: Spanish text, tables, steps and
 * questions, returned as one Manual::Page value. The code makes no decisions and keeps no state;
 * helpers such as section(), table() and faq() each turn their arguments into one block, and the
 * blocks go into a single flat list. Nothing here talks to a scanner or reads the detection
 * settings, so the timings and lengths are typed-in text. When the program's scanning behaviour
 * changes, this text has to be changed by hand to stay true.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// Takes no input and builds the page afresh on every call. The limits it quotes are repeated in
// several blocks, so a change to one must be carried through them. The 50 ms figure stands in the
// second icon card, the parameter table, the info box and the last troubleshooting entry. The
// 4-character minimum is in the parameter table and the questions, while 200 ms is only in the
// table. As the text describes the rules, a 60 ms gap between keys restarts the buffer, a
// 3-character code is ignored, and the 8-digit EAN-8 example is long enough.
Manual::Page ManualContent::scanners()
{
    // The rows of a table must have as many cells as its header, three in these tables, because
    // rows are plain string lists and the compiler does not count them. Icon card rows are text
    // too, so their colour goes in through name(), while section() takes the colour itself. The
    // EAN and UPC examples carry valid check digits, so a new example needs its own. For 73513537,
    // weights 3 and 1 in turn give 21+3+15+1+9+5+9 = 63, and 7 more reaches 70, hence the final 7.
    return {ManualTopic::Scanners,
            Shot::Plain400,
            {
                header(QStringLiteral("qr_code_scanner"), Color::Amber700, QStringLiteral("Scanners de Códigos de Barras"),
                       QStringLiteral("Compatible con cualquier scanner USB estándar. Sin drivers, sin configuración.")),
                section(QStringLiteral("settings_input_component"), Color::Blue,
                        QStringLiteral("Cómo funciona el scanner en Quorvex")),
                screenshot(QStringLiteral("scanners_como_funciona.png")),
                paragraph(QStringLiteral("El programa funciona con cualquier scanner de códigos de barras USB: no necesita "
                                         "drivers ni configuración especial, y detecta y procesa al instante lo que envía "
                                         "el scanner.")),
                iconCards(QColor(),
                          {{QStringLiteral("usb"), QStringLiteral("Conectás el scanner por USB"),
                            QStringLiteral("El sistema operativo lo reconoce solo como un teclado (HID): no hacen falta "
                                           "drivers."),
                            Color::Blue.name()},
                           {QStringLiteral("qr_code_scanner"), QStringLiteral("Escaneás un código"),
                            QStringLiteral("El scanner envía todos los caracteres del código en menos de 50 ms, mucho más "
                                           "rápido que cualquier persona escribiendo."),
                            Color::Teal.name()},
                           {QStringLiteral("keyboard_return"), QStringLiteral("El scanner envía ENTER"),
                            QStringLiteral("Después de los caracteres, el scanner envía solo la tecla ENTER: es la señal de "
                                           "\"escaneo completo\"."),
                            Color::Orange.name()},
                           {QStringLiteral("check_circle"), QStringLiteral("Quorvex procesa el código"),
                            QStringLiteral("El sistema reconoce el patrón (entrada rápida seguida de ENTER), verifica la "
                                           "longitud mínima y hace la búsqueda solo."),
                            Color::Green.name()}}),
                section(QStringLiteral("cable"), Color::Green, QStringLiteral("Compatibilidad")),
                screenshot(QStringLiteral("scanners_compatibilidad.png")),
                paragraph(QStringLiteral("Funciona cualquier scanner que se comporte como un teclado USB (HID), el estándar "
                                         "de la industria que cumplen prácticamente todos los modelos.")),
                table({QStringLiteral("Tipo de conexión"), QStringLiteral("Compatible"), QStringLiteral("Notas")},
                      {{QStringLiteral("USB (cable)"), QStringLiteral("✅ Sí"), QStringLiteral("Plug & play, sin configuración")},
                       {QStringLiteral("USB con receptor inalámbrico"), QStringLiteral("✅ Sí"),
                        QStringLiteral("El receptor actúa como USB estándar")},
                       {QStringLiteral("Bluetooth"), QStringLiteral("⚠️ Depende"),
                        QStringLiteral("Solo si el SO lo trata como teclado HID")},
                       {QStringLiteral("Serie / RS-232"), QStringLiteral("❌ No"), QStringLiteral("Protocolo diferente, no compatible")},
                       {QStringLiteral("PS/2"), QStringLiteral("❌ No"), QStringLiteral("Conector antiguo, no soportado")}}),
                tip(QStringLiteral("💡 Por lo general no necesitás el CD de instalación ni el driver especial que vino con el "
                                   "scanner: conectalo por USB y probalo directamente.")),
                section(QStringLiteral("tune"), Color::Purple, QStringLiteral("Parámetros técnicos de detección")),
                paragraph(QStringLiteral("El sistema usa estos valores para distinguir lo que envía un scanner de lo que se "
                                         "escribe con el teclado.")),
                table({QStringLiteral("Parámetro"), QStringLiteral("Valor"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Intervalo máximo entre teclas"), QStringLiteral("50 ms"),
                        QStringLiteral("Si supera este tiempo, se reinicia el buffer")},
                       {QStringLiteral("Longitud mínima del código"), QStringLiteral("4 caracteres"),
                        QStringLiteral("Códigos más cortos se ignoran")},
                       {QStringLiteral("Señal de fin de escaneo"), QStringLiteral("ENTER"),
                        QStringLiteral("El scanner debe enviar ENTER al finalizar")},
                       {QStringLiteral("Auto-reset del buffer"), QStringLiteral("200 ms"),
                        QStringLiteral("Si no llega ENTER, el buffer se limpia solo")}}),
                info(QStringLiteral("Un scanner USB envía todos los caracteres del código en menos de 50 ms y termina con "
                                    "ENTER, mientras que una persona tarda mucho más entre tecla y tecla: así distingue el "
                                    "sistema un escaneo de la escritura.")),
                section(QStringLiteral("place"), Color::Teal, QStringLiteral("Dónde se usa el scanner")),
                table({QStringLiteral("Módulo"), QStringLiteral("Dónde se usa"), QStringLiteral("Qué hace")},
                      {{QStringLiteral("Inventario"), QStringLiteral("Campo \"Código de barras\""),
                        QStringLiteral("Busca el producto al instante")},
                       {QStringLiteral("Inventario"), QStringLiteral("Formulario de nuevo producto"),
                        QStringLiteral("Rellena el código al crear un producto")},
                       {QStringLiteral("Órdenes"), QStringLiteral("Agregar repuesto a orden"),
                        QStringLiteral("Busca el repuesto en inventario por código")}}),
                section(QStringLiteral("qr_code"), Color::Indigo, QStringLiteral("Formatos de código de barras soportados")),
                paragraph(QStringLiteral("El sistema acepta cualquier formato que pueda leer tu scanner; estos son los más "
                                         "comunes en talleres.")),
                table({QStringLiteral("Formato"), QStringLiteral("Uso típico"), QStringLiteral("Ejemplo")},
                      {{QStringLiteral("EAN-13"), QStringLiteral("Productos comerciales"), QStringLiteral("7501031311309")},
                       {QStringLiteral("EAN-8"), QStringLiteral("Productos pequeños"), QStringLiteral("73513537")},
                       {QStringLiteral("Code 128"), QStringLiteral("Repuestos y electrónica"), QStringLiteral("ABC-12345-XYZ")},
                       {QStringLiteral("Code 39"), QStringLiteral("Industria y almacenes"), QStringLiteral("PART-001")},
                       {QStringLiteral("QR Code"), QStringLiteral("Cualquier texto o URL"), QStringLiteral("Variable")},
                       {QStringLiteral("UPC-A"), QStringLiteral("Productos americanos"), QStringLiteral("012345678905")}}),
                section(QStringLiteral("inventory_2"), Color::Orange, QStringLiteral("Cómo usar el scanner en el inventario")),
                screenshot(QStringLiteral("scanners_uso_inventario.png")),
                steps(QString(),
                      {QStringLiteral("Conectá el scanner al puerto USB de tu computadora"),
                       QStringLiteral("Abrí el módulo Inventario en Quorvex"),
                       QStringLiteral("Hacé clic en el campo \"Código de barras\" para que tome el foco"),
                       QStringLiteral("Apuntá el scanner al código de barras del producto y escaneá"),
                       QStringLiteral("El código aparece automáticamente en el campo y se busca al instante"),
                       QStringLiteral("Si el producto existe, se muestra su ficha. Si no, podés crearlo con ese código")},
                      Color::Indigo),
                section(QStringLiteral("build"), Color::Red, QStringLiteral("Solución de problemas")),
                problems({{QStringLiteral("El scanner escanea pero no pasa nada en Quorvex"),
                           QStringLiteral("El campo del código de barras no tiene el foco: hacé clic primero en el campo y "
                                          "después escaneá.")},
                          {QStringLiteral("El código aparece incompleto o cortado"),
                           QStringLiteral("El buffer se reinició antes de que llegara el código completo, lo que puede pasar "
                                          "con un scanner lento: revisá la configuración de velocidad del scanner.")},
                          {QStringLiteral("Los caracteres del código van a otro lugar de la pantalla"),
                           QStringLiteral("Había otro campo activo durante el escaneo: hacé clic primero en el campo "
                                          "correcto.")},
                          {QStringLiteral("El scanner funciona en otros programas pero no en Quorvex"),
                           QStringLiteral("El scanner tiene que estar configurado para enviar ENTER al final del código; la "
                                          "mayoría lo hace por defecto, pero algunos modelos permiten desactivarlo.")},
                          {QStringLiteral("El sistema detecta el código como escritura manual"),
                           QStringLiteral("El scanner es demasiado lento y deja más de 50 ms entre caracteres: revisá la "
                                          "configuración de velocidad del dispositivo o contactá a soporte.")}}),
                faq({
                    {QStringLiteral("¿Necesito instalar algún driver para el scanner?"),
                     QStringLiteral("No. Windows, macOS y Linux reconocen los scanners USB estándar como teclados, sin "
                                    "drivers adicionales.")},
                    {QStringLiteral("¿Funciona con scanners inalámbricos?"),
                     QStringLiteral("Sí, si el receptor inalámbrico va conectado por USB y se reconoce como teclado HID, "
                                    "como pasa con la mayoría de los scanners inalámbricos del mercado.")},
                    {QStringLiteral("¿Puedo usar la cámara del celular como scanner?"),
                     QStringLiteral("No directamente: el programa está hecho para scanners USB de escritorio, y la versión "
                                    "actual no se integra con las cámaras de los dispositivos móviles.")},
                    {QStringLiteral("¿El scanner funciona en todos los módulos?"),
                     QStringLiteral("Está disponible en Inventario (buscar y crear productos) y en Órdenes (agregar "
                                    "repuestos); en el resto, el código se escribe a mano.")},
                    {QStringLiteral("¿Qué pasa si el código tiene menos de 4 caracteres?"),
                     QStringLiteral("El sistema lo ignora: el mínimo de 4 caracteres evita que lo que se escribe por "
                                    "accidente en el teclado se tome como un escaneo.")},
                    {QStringLiteral("¿Puedo escribir el código a mano en lugar de escanear?"),
                     QStringLiteral("Sí. El campo acepta escritura normal: el scanner es una comodidad, no un requisito.")},
                    {QStringLiteral("¿El scanner funciona con códigos QR?"),
                     QStringLiteral("Sí, si el scanner lee códigos QR, como los modelos 2D; los scanners 1D leen solo "
                                    "códigos de barras lineales.")},
                    {QStringLiteral("¿Qué scanner me recomendás comprar?"),
                     QStringLiteral("Cualquier scanner USB con modo HID (teclado) funciona. Honeywell, Zebra, Symbol o "
                                    "Datalogic son marcas confiables, y para un uso básico de inventario sirve cualquier "
                                    "modelo USB económico.")},
                }),
            }};
}
