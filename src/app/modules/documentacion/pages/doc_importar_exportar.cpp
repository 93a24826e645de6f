/*
 * Builds the manual page about moving the product inventory in and out of spreadsheet and CSV
 * files. Two file-local helpers give the page its structure: one makes the bands that open the
 * import half and the export half, the other makes the numbered headings of the four import steps.
 * The page function places their results among blocks from the shared builders and returns
 * everything as one Page value. The helpers keep no running count, so the step numbers are correct
 * only while the calls pass them in order. The texts describe the importer and exporter without
 * calling them, so they must be updated whenever that behaviour changes.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

namespace {

// The two main divisions of the page: a tinted band with an icon and the bold title.
Block banda(const QColor &color, const QString &icon, const QString &title)
{
    // The last argument of box() is the list of blocks to put inside it, and the empty braces
    // leave that list empty, so what remains is the coloured strip with its icon and title. The
    // blocks that belong to a band are therefore not nested in it: they simply follow it in the
    // page list, up to the next band. Here the green "upload_file" band is followed by the import
    // material and the blue "download" band by the export material, so a block moved across the
    // second band changes halves without any other edit.
    return box(color, icon, title, {});
}

// Makes the heading of one numbered import step by handing section() an icon and a title that both
// come from n, so the two cannot disagree. n counts from 1 and is meant to stay within 1 to 4, the
// range the icon list covers. For example, paso(2, "Mapeo de columnas") picks "looks_two" and
// gives the title "Paso 2: Mapeo de columnas". The colour is fixed to orange here, so the four
// steps look alike and callers have no say in it. The result is an ordinary section block; the
// step's own paragraphs and screenshots have to be listed after it.
Block paso(int n, const QString &title)
{
    // The position in this list is the step number minus one, so entries must stay in step order.
    // The names are icon identifiers, not text for the reader, and their spelling really does
    // change from words to digits after the second one; making them uniform would ask for icons
    // under other names. Being static and const, the list is built on the first call and then
    // shared by later ones, and since C++11 that first construction is safe even when threads race
    // to it. A fifth step needs a fifth entry here.
    static const QStringList iconos = {QStringLiteral("looks_one"), QStringLiteral("looks_two"),
                                       QStringLiteral("looks_3"), QStringLiteral("looks_4")};
    // value() is used instead of an index operator because it checks the range: paso(5, ...) would
    // ask for index 4 of a four-entry list and get an empty string, where operator[] or at() would
    // be an invalid access. The title would still be numbered correctly, so such a mistake shows
    // up as a missing icon name and not as a crash. The order of the arg() calls matters too,
    // since each call replaces the lowest-numbered marker left: n goes into %1 first, giving "Paso
    // 2: %2", and then title goes into %2. Swapping the calls would swap the two values.
    return section(iconos.value(n - 1), Color::Orange, QStringLiteral("Paso %1: %2").arg(n).arg(title));
}

} // namespace

// The field set is spelled out in several places that must agree. The tip about automatic
// detection says "X de 8", the table of required fields has eight rows, and the export paragraph
// names the same eight fields. Adding or dropping a field means editing all three. Defaults are
// repeated as well: the table gives 0 for an unmapped stock, 5 for an unmapped minimum stock and
// empty for purchase price and location, and the question about "Sin mapear" repeats the 0 and the
// empty texts. Matching by Código/SKU is stated in the table, the result step, its tip and the
// questions.
Manual::Page ManualContent::importarExportar()
{
    // The four-step structure is written out by hand: the steps() title says 4, its list has four
    // entries, paso() is called with 1 to 4, and the screenshots are named paso1 to paso4. The tip
    // in step 3 sends the reader back to "paso 2", so renumbering has to reach that text too. In
    // the mapping example five rows are marked as detected and two as "Sin mapear", which
    // illustrates the state the surrounding text tells the user to accept. The mapping paragraph
    // holds a "\n\n", so one block carries two visual paragraphs. The Shot value is given once for
    // the page, while screenshot() receives just a file name.
    return {ManualTopic::ImportarExportar,
            Shot::FramedOrange,
            {
                header(QStringLiteral("import_export"), Color::Orange, QStringLiteral("Importar y Exportar Inventario"),
                       QStringLiteral("Cargá miles de productos desde Excel o CSV, y exportá tu inventario completo.")),
                section(QStringLiteral("help_outline"), Color::Blue, QStringLiteral("¿Para qué sirve esta función?")),
                paragraph(QStringLiteral("La importación carga cientos o miles de productos al inventario desde un solo "
                                         "archivo Excel o CSV en segundos, en lugar de uno por uno. La exportación hace una "
                                         "copia de todo el inventario en Excel o CSV, para compartirla, como respaldo o para "
                                         "trabajar fuera del sistema.")),
                section(QStringLiteral("touch_app"), Color::Teal, QStringLiteral("Dónde encontrar los botones")),
                paragraph(QStringLiteral("La barra superior (AppBar) del módulo Inventario tiene dos íconos: la flecha hacia "
                                         "arriba (↑) para importar y la flecha hacia abajo (↓) para exportar.")),
                screenshot(QStringLiteral("importar_botones_appbar.png")),
                banda(Color::Green, QStringLiteral("upload_file"), QStringLiteral("Importar productos desde Excel o CSV")),
                section(QStringLiteral("description"), Color::Green, QStringLiteral("Formatos compatibles")),
                paragraph(QStringLiteral("Se aceptan archivos .xlsx (Excel moderno), .xls (Excel antiguo) y .csv (texto "
                                         "separado por comas). El formato y la fila de encabezados se detectan solos, aunque "
                                         "el archivo empiece con filas de título o de datos de la empresa.")),
                steps(QStringLiteral("El proceso tiene 4 pasos:"),
                      {QStringLiteral("Seleccionar el archivo desde tu PC"),
                       QStringLiteral("Revisar el mapeo de columnas (el más importante)"),
                       QStringLiteral("Vista previa de los datos que se van a importar"),
                       QStringLiteral("Resultado de la importación")}),
                paso(1, QStringLiteral("Seleccionar archivo")),
                paragraph(QStringLiteral("Con el botón \"Seleccionar archivo\" elegís el Excel o CSV desde el explorador de "
                                         "archivos; \"Descargar template de ejemplo\" descarga una plantilla que muestra el "
                                         "formato esperado.")),
                screenshot(QStringLiteral("importar_paso1_seleccionar.png")),
                paso(2, QStringLiteral("Mapeo de columnas")),
                section(QStringLiteral("compare_arrows"), Color::Blue, QStringLiteral("¿Qué es el mapeo?")),
                paragraph(QStringLiteral("El sistema tiene que saber qué columna de tu archivo corresponde a cada campo del "
                                         "inventario. Por ejemplo, una columna llamada \"Articulo\" se detecta sola como el "
                                         "campo \"Nombre\".\n\nEl sistema intenta detectar las coincidencias solo y te "
                                         "muestra cuántas encontró: los campos detectados se ven con fondo verde y un ✓, y "
                                         "los que quedaron sin columna muestran \"Sin mapear\".")),
                screenshot(QStringLiteral("importar_paso2_mapeo.png")),
                tip(QStringLiteral("✅ Si el aviso dice \"Detectamos X de 8 columnas automáticamente\" y los campos "
                                   "importantes (Nombre, Código, Stock) están en verde, podés seguir sin cambiar nada.")),
                section(QStringLiteral("build"), Color::Orange, QStringLiteral("¿Qué hago si una detección está mal?")),
                paragraph(QStringLiteral("Abrí la lista desplegable del campo con la columna equivocada y elegí la columna "
                                         "correcta de tu archivo. Si un campo muestra \"Sin mapear\" porque tu archivo no "
                                         "tiene esa columna, dejalo así: no es obligatorio.")),
                table({QStringLiteral("Columna en tu Excel"), QStringLiteral("Campo en Quorvex"), QStringLiteral("Estado")},
                      {{QStringLiteral("Articulo"), QStringLiteral("Nombre"), QStringLiteral("✅ Auto")},
                       {QStringLiteral("Codart"), QStringLiteral("Código / SKU"), QStringLiteral("✅ Auto")},
                       {QStringLiteral("Stock"), QStringLiteral("Stock actual"), QStringLiteral("✅ Auto")},
                       {QStringLiteral("Desc. TipInv"), QStringLiteral("Descripción"), QStringLiteral("✅ Auto")},
                       {QStringLiteral("Precio"), QStringLiteral("Precio de venta"), QStringLiteral("✅ Auto")},
                       {QStringLiteral("(no existe)"), QStringLiteral("Stock mínimo"), QStringLiteral("— Sin mapear")},
                       {QStringLiteral("(no existe)"), QStringLiteral("Precio de compra"), QStringLiteral("— Sin mapear")}},
                      {1.5, 1.5, 1.0}),
                section(QStringLiteral("rule"), Color::Red, QStringLiteral("¿Cuáles son obligatorios?")),
                paragraph(QStringLiteral("Solo el campo \"Nombre\" es estrictamente obligatorio para importar: sin nombre el "
                                         "sistema no puede identificar el producto. El precio de venta hace falta para los "
                                         "productos nuevos; todos los demás campos son opcionales.")),
                table({QStringLiteral("Campo"), QStringLiteral("Obligatorio"), QStringLiteral("Qué pasa si no se mapea")},
                      {{QStringLiteral("Nombre"), QStringLiteral("Sí"), QStringLiteral("Sin esto el producto no puede importarse")},
                       {QStringLiteral("Código / SKU"), QStringLiteral("No"),
                        QStringLiteral("Se usa para detectar duplicados y actualizar")},
                       {QStringLiteral("Descripción"), QStringLiteral("No"), QStringLiteral("Texto libre con detalles del producto")},
                       {QStringLiteral("Stock actual"), QStringLiteral("No"), QStringLiteral("Si no se mapea, queda en 0")},
                       {QStringLiteral("Stock mínimo"), QStringLiteral("No"), QStringLiteral("Si no se mapea, queda en 5 por defecto")},
                       {QStringLiteral("Precio de compra"), QStringLiteral("No"), QStringLiteral("Si no se mapea, queda vacío")},
                       {QStringLiteral("Precio de venta"), QStringLiteral("Para los nuevos"),
                        QStringLiteral("Si no se mapea, los productos nuevos no se importan y los que ya existen "
                                       "conservan el suyo")},
                       {QStringLiteral("Ubicación"), QStringLiteral("No"), QStringLiteral("Si no se mapea, queda vacío")}},
                      {1.2, 0.7, 2.5}),
                paso(3, QStringLiteral("Vista previa")),
                paragraph(QStringLiteral("Antes de importar se muestran las primeras filas con el mapeo aplicado: verificá "
                                         "nombres, códigos y stock; con \"Volver\" regresás a corregir el mapeo.")),
                screenshot(QStringLiteral("importar_paso3_preview.png")),
                tip(QStringLiteral("💡 Si el nombre del producto aparece como un número (por ejemplo \"1\") o como "
                                   "\"MERCADERIA\", el campo Nombre está mapeado a la columna equivocada: volvé al paso 2 "
                                   "y corregilo.")),
                paso(4, QStringLiteral("Resultado")),
                paragraph(QStringLiteral("La importación termina con un resumen de tres contadores: Total (las filas leídas), Nuevos "
                                         "productos agregados y Actualizados (productos que ya existían por código y se "
                                         "actualizaron). Las filas con datos inválidos se informan como errores.")),
                screenshot(QStringLiteral("importar_paso4_resultado.png")),
                tip(QStringLiteral("💡 Un producto cuyo Código/SKU ya existe se actualiza en lugar de duplicarse; una fila sin "
                                   "código o con un código nuevo crea un producto nuevo.")),
                banda(Color::Blue, QStringLiteral("download"), QStringLiteral("Exportar productos")),
                section(QStringLiteral("inventory"), Color::Blue, QStringLiteral("¿Qué exporta?")),
                paragraph(QStringLiteral("La exportación escribe un archivo con todos los productos del inventario: nombre, "
                                         "descripción, código, stock actual, stock mínimo, precio de compra, precio de venta "
                                         "y ubicación.")),
                steps(QStringLiteral("Cómo exportar:"),
                      {QStringLiteral("Tocá el ícono de descarga (↓) en el AppBar del Inventario"),
                       QStringLiteral("Elegí el formato: Excel (.xlsx) o CSV"),
                       QStringLiteral("El archivo se guarda automáticamente en tu carpeta de Descargas"),
                       QStringLiteral("Un mensaje verde te muestra la ruta exacta donde quedó guardado")}),
                screenshot(QStringLiteral("exportar_dialogo_formato.png")),
                table({QStringLiteral("Formato"), QStringLiteral("Uso"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Excel (.xlsx)"), QStringLiteral("Recomendado"),
                        QStringLiteral("Abre directo en Microsoft Excel o Google Sheets")},
                       {QStringLiteral("CSV"), QStringLiteral("Alternativo"),
                        QStringLiteral("Compatible con cualquier sistema, texto plano")}},
                      {1.2, 1.0, 2.5}),
                tip(QStringLiteral("💡 Usá Excel para editar o compartir el archivo, y CSV para importarlo en otro sistema "
                                   "que no acepte .xlsx.")),
                faq({
                    {QStringLiteral("¿Puedo importar un archivo que tiene filas de título o encabezado de empresa arriba?"),
                     QStringLiteral("Sí. La fila de encabezados real se encuentra sola: es la fila con más columnas de "
                                    "texto. Las filas de título como \"STOCK DE ARTÍCULOS 2026\" o \"RUC\" se saltean "
                                    "solas.")},
                    {QStringLiteral("¿Qué pasa si ya tengo productos cargados y vuelvo a importar el mismo archivo?"),
                     QStringLiteral("Los productos se comparan por Código/SKU: un código existente actualiza ese producto, "
                                    "y uno faltante o nuevo crea otro, así que no se duplica ningún producto.")},
                    {QStringLiteral("¿Por qué algunos campos muestran \"Sin mapear\"?"),
                     QStringLiteral("Ninguna columna del archivo coincidió con ese campo, y está bien: los campos sin mapear "
                                    "toman valores por defecto (0 para el stock, vacío para los textos). Solo \"Nombre\" "
                                    "tiene que estar siempre mapeado.")},
                    {QStringLiteral("¿Puedo importar solo para actualizar precios, sin tocar el stock?"),
                     QStringLiteral("Sí. Mapeá solo los campos a actualizar (por ejemplo Nombre, Código, Precio de venta) y "
                                    "dejá el resto sin mapear: un producto existente actualiza solo los campos mapeados. "
                                    "Ojo: si mapeás el stock, se sobrescribe con el valor del archivo; para no tocarlo, "
                                    "mapeá solo los precios.")},
                    {QStringLiteral("¿Cuántos productos puedo importar a la vez?"),
                     QStringLiteral("No hay un límite técnico: miles de productos se procesan en segundo plano en pocos "
                                    "segundos.")},
                    {QStringLiteral("¿El archivo exportado puede volver a importarse?"),
                     QStringLiteral("Sí. El archivo exportado tiene exactamente el formato que espera el importador: sirve "
                                    "como respaldo, para editarlo y para volver a importarlo.")},
                    {QStringLiteral("¿Dónde se guarda el archivo exportado?"),
                     QStringLiteral("Automáticamente, en tu carpeta de Descargas. El nombre del archivo incluye la fecha y "
                                    "la hora, así las exportaciones no se pisan, y al terminar un mensaje verde muestra la "
                                    "ruta completa.")},
                }),
            }};
}
