/*
 * Builds the manual page about receipt printers: the two supported paper formats, how to pick one,
 * how to print, and what to check when something goes wrong. A file-local helper turns a plain
 * list of model names into a titled box of bullet lines, and the page function uses it once for A4
 * printers and once for 80 mm thermal ones. The other blocks come straight from the shared
 * builders, and the whole is returned as a single Page value. The code neither looks for printers
 * nor reads any setting, so the lists and advice are fixed text that is the same on every machine.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

namespace {

// Turns a list of strings into one box block in two stages: first a paragraph per string,
// collected in a local vector, then a box that receives the vector as its content. The order of
// the lines in the box is the order in the list, with no sorting and no removal of duplicates, so
// callers put the catch-all entry ("Cualquier ...") last themselves. An empty list is accepted and
// gives a box with a title and no lines. Both parameters are read-only references used during the
// call, which is why callers can pass temporaries built in place.
Block compatibles(const QString &label, const QStringList &lines)
{
    // A vector is needed because the number of lines varies between calls, whereas the page list
    // itself can be written out as a fixed braced list. It starts empty and grows by one block per
    // input line: the A4 call ends with eight blocks and the thermal call with seven.
    std::vector<Block> rows;
    // Walks the list by const reference, so no string is copied just to be read, and since the
    // list is const the shared Qt container is not detached either. The bullet and its space are
    // added here, so entries must be passed without one, otherwise the line would show two. For
    // example, "Ricoh, Kyocera, Lexmark" becomes "• Ricoh, Kyocera, Lexmark": one string is one
    // line, and commas inside it do not split it. An empty string would still produce a line
    // holding just the bullet.
    for (const QString &l : lines)
        rows.push_back(paragraph(QStringLiteral("• ") + l));
    // The fixed wording of the title lives here and the caller supplies the part in parentheses:
    // the label "A4" gives "Marcas y modelos compatibles (A4):". A label should therefore be a
    // short noun, without its own parentheses or colon. The default-constructed QString takes the
    // place of the icon name, because box() expects the icon before the title and the position has
    // to be filled. The call must come after the loop, since the box gets its lines from rows as
    // they stand at this moment.
    return box(Color::BlueGrey, QString(), QStringLiteral("Marcas y modelos compatibles (%1):").arg(label), rows);
}

} // namespace

// Facts about the two formats are spread over the page and have to change together. The Code 128
// barcode belongs to the A4 receipt: the A4 section describes it, the thermal section says the
// ticket has none, and the troubleshooting entry and the question about dot-matrix printers depend
// on that. Choosing the format in the "Imprimir" menu of the preview is explained in the first
// tip, in the selection section with its steps, and in the question about changing the type.
// Advice for 58 mm paper is in the warning and in the entry about receipts that come out cut off.
Manual::Page ManualContent::impresoras()
{
    // The note that starts with an asterisk explains the "Media*" in the durability row of the
    // comparison table, so it has to stay directly after that table, and removing either mark
    // leaves the other without a partner. Every row there has three cells to match the three
    // headers and the three numbers {1.5, 1.3, 1.3}; a new printer type would need a header, a
    // cell in all ten rows and another number. In expandables() and faq() the entries are pairs
    // with the heading or question first and the answer second. Both are plain strings, so the
    // compiler would not notice if they were swapped.
    return {ManualTopic::Impresoras,
            Shot::PlainFree,
            {
                header(QStringLiteral("print"), Color::DarkBlue, QStringLiteral("Impresoras Compatibles"),
                       QStringLiteral("Toda la información sobre qué impresoras funcionan con Quorvex y cómo "
                                      "configurarlas.")),
                section(QStringLiteral("print"), Color::Blue, QStringLiteral("Tipos de impresora soportados")),
                paragraph(QStringLiteral("El sistema genera el recibo en el formato del tipo de impresora elegido para el "
                                         "taller. Soporta impresoras A4 comunes, para talleres con espacio de escritorio, e "
                                         "impresoras térmicas de 80 mm, para entregas rápidas en el mostrador, y se adapta "
                                         "sin que tengas que hacer nada.")),
                tip(QStringLiteral("💡 El tipo de impresora se elige en la vista previa del recibo, en el menú "
                                   "\"Imprimir\" (A4 u \"80 mm (Ticket)\"), y el recibo se genera en el formato "
                                   "seleccionado.")),
                section(QStringLiteral("description"), Color::Indigo, QStringLiteral("Impresoras A4 / Carta (Comunes)")),
                paragraph(QStringLiteral("Son las impresoras de oficina tradicionales. El recibo es una página A4 completa "
                                         "(210 x 297 mm) con diseño profesional, logo, un código de barras (Code 128) con el "
                                         "número de orden, tabla detallada de "
                                         "repuestos y toda la información en una sola hoja: ideal para guardar copias en "
                                         "papel.")),
                compatibles(QStringLiteral("A4"),
                            {QStringLiteral("HP LaserJet (todas las series)"), QStringLiteral("Canon PIXMA / ImageCLASS"),
                             QStringLiteral("Epson EcoTank / WorkForce"), QStringLiteral("Brother HL, DCP, MFC"),
                             QStringLiteral("Samsung Xpress / ProXpress"), QStringLiteral("Xerox WorkCentre / Phaser"),
                             QStringLiteral("Ricoh, Kyocera, Lexmark"), QStringLiteral("Cualquier impresora que imprima PDFs")}),
                section(QStringLiteral("receipt"), Color::Teal, QStringLiteral("Impresoras Térmicas 80mm (Tickets / POS)")),
                paragraph(QStringLiteral("Son las impresoras de tickets de comercios y restaurantes. El recibo es angosto "
                                         "(80 mm) y largo, pensado para leerse rápido de arriba abajo, con los datos "
                                         "esenciales y el resumen financiero, sin código de barras: ideal para mostradores "
                                         "con muchas órdenes.")),
                compatibles(QStringLiteral("Térmicas 80mm"),
                            {QStringLiteral("Epson TM-T20, TM-T82, TM-T88 (todas las versiones)"),
                             QStringLiteral("Star Micronics TSP100, TSP143, TSP650, mPOP"),
                             QStringLiteral("Bixolon SRP-330, SRP-350, SRP-Q300"),
                             QStringLiteral("Citizen CT-S310, CT-S2000, CT-E351"), QStringLiteral("Zebra ZD220, ZD230, GK420d"),
                             QStringLiteral("Impresoras genéricas POS-80, XP-80C, RP80"),
                             QStringLiteral("Cualquier térmica 80mm con driver ESC/POS")}),
                section(QStringLiteral("table_chart"), Color::BlueGrey, QStringLiteral("Comparación A4 vs Térmica 80mm")),
                table({QStringLiteral("Característica"), QStringLiteral("A4 Común"), QStringLiteral("Térmica 80mm")},
                      {{QStringLiteral("Ancho papel"), QStringLiteral("210 mm (A4)"), QStringLiteral("80 mm")},
                       {QStringLiteral("Largo papel"), QStringLiteral("297 mm (fijo)"), QStringLiteral("Continuo")},
                       {QStringLiteral("Velocidad"), QStringLiteral("Media"), QStringLiteral("Rápida")},
                       {QStringLiteral("Costo papel"), QStringLiteral("Medio"), QStringLiteral("Bajo")},
                       {QStringLiteral("Portabilidad"), QStringLiteral("No"), QStringLiteral("Algunos modelos")},
                       {QStringLiteral("Calidad"), QStringLiteral("Excelente"), QStringLiteral("Buena")},
                       {QStringLiteral("Colores"), QStringLiteral("Sí (color)"), QStringLiteral("No (térmico)")},
                       {QStringLiteral("Durabilidad"), QStringLiteral("Excelente"), QStringLiteral("Media*")},
                       {QStringLiteral("Precio impresora"), QStringLiteral("$50-200"), QStringLiteral("$100-300")},
                       {QStringLiteral("Ideal para"), QStringLiteral("Archivo formal"), QStringLiteral("Mostrador rápido")}},
                      {1.5, 1.3, 1.3}),
                note(QStringLiteral("*El papel térmico puede decolorarse con el tiempo o el calor. Guardá copias importantes "
                                    "escaneadas.")),
                section(QStringLiteral("tune"), Color::Purple, QStringLiteral("Cómo seleccionar el tipo de impresora")),
                paragraph(QStringLiteral("En la vista previa del recibo, el botón \"Imprimir\" abre un menú: arriba elegís "
                                         "A4 u \"80 mm (Ticket)\" según tu impresora, y la vista previa se rehace en ese "
                                         "formato. Debajo está la impresora (\"Toca para cambiar\") y \"Imprimir ahora\".")),
                steps(QStringLiteral("Proceso de selección"),
                      {QStringLiteral("Abrí una orden y tocá el botón \"Vista previa del recibo\" (ícono del ojo)"),
                       QStringLiteral("Arriba a la derecha, tocá \"Imprimir\""),
                       QStringLiteral("En el menú, elegí A4 u \"80 mm (Ticket)\""),
                       QStringLiteral("Tocá \"Imprimir ahora\" para imprimir el recibo en ese formato")}),
                screenshot(QStringLiteral("impresoras_config_selector.png")),
                section(QStringLiteral("receipt_long"), Color::Green, QStringLiteral("Generar e imprimir recibos")),
                paragraph(QStringLiteral("Con el tipo de impresora elegido, podés generar recibos desde cualquier orden en el "
                                         "formato correcto.")),
                steps(QStringLiteral("Proceso de impresión"),
                      {QStringLiteral("Abrí una orden existente"),
                       QStringLiteral("Tocá \"Imprimir recibo\" (ícono de impresora) o, para verlo antes, \"Vista previa "
                                      "del recibo\" (ícono del ojo)"),
                       QStringLiteral("El recibo se genera automáticamente en el formato elegido"),
                       QStringLiteral("En la vista previa elegí: \"Imprimir\" o \"Exportar\" (CSV o Excel)"),
                       QStringLiteral("Si imprimís, se abre el diálogo de impresión del sistema"),
                       QStringLiteral("Seleccioná tu impresora física y confirmá")}),
                tip(QStringLiteral("💡 Generá siempre una vista previa antes de imprimir muchas copias, y verificá que el "
                                   "tamaño de papel configurado en la impresora coincida con el tipo elegido en el "
                                   "programa.")),
                warning(QStringLiteral("⚠️ Térmicas 58mm: están soportadas, pero pueden necesitar ajustes manuales del tamaño "
                                       "de letra. Con una impresora de 58 mm probá primero el modo térmico de 80 mm y "
                                       "ajustá la configuración de la impresora física.")),
                section(QStringLiteral("cable"), Color::Cyan, QStringLiteral("Conexiones soportadas")),
                paragraph(QStringLiteral("Las impresoras pueden conectarse por USB, Ethernet (LAN), WiFi o Bluetooth: lo que "
                                         "importa es que el sistema operativo las muestre como impresoras disponibles. Si "
                                         "aparece en el diálogo de impresión del sistema, la podés usar.")),
                section(QStringLiteral("build"), Color::Red, QStringLiteral("Solución de problemas")),
                paragraph(QStringLiteral("Antes de contactar a soporte, revisá estos puntos comunes:")),
                expandables({
                    {QStringLiteral("El recibo sale cortado en la térmica"),
                     QStringLiteral("El tipo de impresora elegido en el programa tiene que coincidir con la impresora "
                                    "física: una de 58 mm configurada como 80 mm corta el recibo. Cambiá la configuración o "
                                    "el tamaño de papel en el driver de la impresora.")},
                    {QStringLiteral("El texto sale muy pequeño"),
                     QStringLiteral("Pasa con térmicas configuradas con un DPI muy alto. Ajustá la escala en las "
                                    "propiedades de la impresora: entre 90 % y 110 % suele andar bien.")},
                    {QStringLiteral("El código de barras no escanea"),
                     QStringLiteral("El código de barras (Code 128) del recibo A4 se ve borroso con poca resolución de "
                                    "impresión: subí la calidad en las propiedades de la impresora.")},
                    {QStringLiteral("La impresora no aparece en el diálogo"),
                     QStringLiteral("Si no aparece al hacer clic en Imprimir, el sistema operativo no la reconoce: "
                                    "instalá o reinstalá los drivers correctos desde el sitio del fabricante.")},
                    {QStringLiteral("Funciona en otros programas pero no en Quorvex"),
                     QStringLiteral("El programa imprime con la impresión estándar del sistema operativo, así que una "
                                    "impresora que anda en otros programas debería andar acá. Reiniciá el programa o la "
                                    "impresora.")},
                }),
                faq({
                    {QStringLiteral("¿Puedo usar una impresora Bluetooth?"),
                     QStringLiteral("Sí, siempre que esté vinculada y el sistema operativo la reconozca: si aparece en el "
                                    "diálogo de impresión, funciona.")},
                    {QStringLiteral("¿Funciona con impresoras matriciales (de cinta)?"),
                     QStringLiteral("En parte: el PDF se imprime, pero con menos calidad, y es probable que el código de "
                                    "barras no salga bien. No se recomiendan para uso profesional.")},
                    {QStringLiteral("¿Qué pasa si no configuro el tipo de impresora?"),
                     QStringLiteral("Los recibos se generan en A4 por defecto, así que en una térmica salen con los "
                                    "márgenes mal. Conviene elegir el tipo correcto.")},
                    {QStringLiteral("¿Puedo cambiar el tipo de impresora sin reinstalar?"),
                     QStringLiteral("Sí. El formato se elige en el menú \"Imprimir\" de la vista previa, y podés "
                                    "cambiarlo antes de imprimir cada recibo.")},
                    {QStringLiteral("¿El recibo incluye el logo de mi taller?"),
                     QStringLiteral("Sí, si cargaste un logo en \"Configuración → Taller\": va en el encabezado del recibo. "
                                    "Las imágenes PNG transparentes de 200×200px dan el mejor resultado.")},
                    {QStringLiteral("¿Soporta impresoras de etiquetas (Zebra ZPL)?"),
                     QStringLiteral("No directamente: las impresoras de etiquetas usan lenguajes especiales (ZPL, EPL) que "
                                    "no aceptan PDF estándar, y el programa está hecho para recibos en PDF.")},
                    {QStringLiteral("¿Puedo imprimir varias copias a la vez?"),
                     QStringLiteral("Sí: elegí la cantidad de copias en las opciones de la impresora del diálogo de "
                                    "impresión.")},
                    {QStringLiteral("¿El backup incluye la configuración de impresora?"),
                     QStringLiteral("Sí. La configuración del taller, con el tipo de impresora, está en la base de datos y "
                                    "va en cada backup.")},
                    {QStringLiteral("Mi impresora no está en la lista, ¿funciona igual?"),
                     QStringLiteral("Cualquier impresora que imprima PDF funciona, que son prácticamente todas las "
                                    "modernas. La lista es una guía: en la práctica sirve cualquier impresora USB, LAN o "
                                    "WiFi.")},
                }),
            }};
}
