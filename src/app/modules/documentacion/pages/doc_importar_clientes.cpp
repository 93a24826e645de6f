/*
 * Builds one page of the in-app manual, in Spanish, explaining how to load clients from a
 * spreadsheet or CSV file. It runs no import itself: the function returns a Page value made of a
 * topic id, a Shot setting and a list of blocks, and the blocks come from small builder functions
 * that the included header brings in. They follow the user's path from file formats through column
 * mapping, preview, required fields, duplicates and result to errors and questions. No state is
 * kept between calls, and nothing in the code links the wording to the importer, so the two have
 * to be kept in step by hand.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// Some rules are told to the user more than once, so a change to one has to reach each place. That
// Nombre is the one required field is in the field table and in the warning under it; that rows
// without a name are skipped is in that warning and in the validation cards. Matching an existing
// client by phone or email is in the duplicates section and in the question about importing
// several times, while the tip relies on the phone alone. The sample columns Cliente, Cel and Mail
// appear both in the mapping paragraph and in the example table.
Manual::Page ManualContent::importarClientes()
{
    // Block order carries meaning: step five of the steps list says the mapping is "explicado
    // abajo", so the mapping section has to come after it. The "3." and "4." in two section titles
    // are typed by hand and agree with paso_3 and paso_4 in the screenshot names. Long texts are
    // split into adjacent literals, which the compiler joins with nothing between them, so a piece
    // that ends between words must keep its trailing space. Tables take one number per header
    // cell: the mapping example has three headers, three cells per row and {2, 0.4, 2}, where 0.4
    // belongs to the arrow column.
    return {ManualTopic::ImportarClientes,
            Shot::PlainFree,
            {
                header(QStringLiteral("group_add"), Color::Green, QStringLiteral("Importar clientes desde Excel/CSV"),
                       QStringLiteral("Cargá tu base de clientes masivamente desde archivos externos. Compatible con "
                                      "cualquier Excel o CSV, aunque los nombres de columnas no coincidan.")),
                section(QStringLiteral("help_outline"), Color::Blue, QStringLiteral("¿Qué es la importación de clientes?")),
                paragraph(QStringLiteral("La importación carga clientes de a muchos desde archivos Excel (.xlsx, .xls) o CSV, "
                                         "en lugar de escribirlos uno por uno. Sirve si venís de otro sistema, si ya tenés "
                                         "tu lista de clientes en Excel o si te pasaron los datos un contador o un "
                                         "administrador.")),
                section(QStringLiteral("description"), Color::Green, QStringLiteral("Formatos compatibles")),
                paragraph(QStringLiteral("Quorvex acepta los siguientes tipos de archivos:")),
                iconCards(Color::Green,
                          {{QStringLiteral("check_circle"), QStringLiteral("Excel moderno (.xlsx)"),
                            QStringLiteral("Recomendado — formato de Microsoft Excel 2007 en adelante")},
                           {QStringLiteral("check_circle"), QStringLiteral("Excel antiguo (.xls)"),
                            QStringLiteral("Compatible con versiones de Excel 97-2003")},
                           {QStringLiteral("check_circle"), QStringLiteral("CSV (.csv)"),
                            QStringLiteral("Archivo de texto separado por comas — universal")}}),
                paragraph(QStringLiteral("Ejemplo de cómo debe verse tu Excel:")),
                screenshot(QStringLiteral("ejemplo_excel_clientes.png")),
                note(QStringLiteral("Las columnas pueden tener cualquier nombre — el sistema te ayudará a relacionarlas "
                                    "después.")),
                section(QStringLiteral("format_list_numbered"), Color::Indigo, QStringLiteral("Cómo importar paso a paso")),
                steps(QStringLiteral("Proceso de importación"),
                      {QStringLiteral("Andá a la sección Clientes en el menú principal"),
                       QStringLiteral("Hacé clic en el botón ⋮ (tres puntos verticales) arriba a la derecha"),
                       QStringLiteral("Seleccioná \"Importar clientes\""),
                       QStringLiteral("Elegí el archivo Excel o CSV desde tu computadora"),
                       QStringLiteral("Mapeá las columnas de tu archivo a los campos de Quorvex (explicado abajo)"),
                       QStringLiteral("Revisá la vista previa de los primeros registros"),
                       QStringLiteral("Confirmá la importación"),
                       QStringLiteral("Esperá a que termine el proceso — te mostrará cuántos se importaron exitosamente")}),
                screenshot(QStringLiteral("importar_clientes_paso_1_menu.png")),
                section(QStringLiteral("compare_arrows"), Color::Orange,
                        QStringLiteral("PASO CLAVE: ¿Cómo relacionar las columnas de tu Excel?")),
                paragraph(QStringLiteral("Es el paso más importante. Tu Excel tiene sus propios nombres de columnas (por "
                                         "ejemplo \"Cliente\", \"Cel\", \"Mail\") y Quorvex tiene que saber qué columna "
                                         "corresponde a cada campo. El sistema detecta las coincidencias solo: vos solo las "
                                         "revisás.")),
                box(Color::Blue, QStringLiteral("info_outline"), QStringLiteral("¿Cómo funciona en la práctica?"),
                    {paragraph(QStringLiteral("1. El sistema muestra tus columnas del Excel a la derecha\n"
                                              "2. Los campos de Quorvex están a la izquierda\n"
                                              "3. Ya viene con sugerencias automáticas\n"
                                              "4. Si algo está mal, hacés click y elegís la correcta\n"
                                              "5. Si tu Excel NO tiene una columna, dejás \"No tengo esta columna\""))}),
                screenshot(QStringLiteral("importar_clientes_paso_2_mapeo.png")),
                box(Color::BlueGrey, QString(), QStringLiteral("Ejemplo - Relacionar columnas:"),
                    {table({QStringLiteral("Tu columna"), QStringLiteral("→"), QStringLiteral("Campo")},
                           {{QStringLiteral("Cliente (tu Excel)"), QStringLiteral("→"), QStringLiteral("Nombre (Quorvex)")},
                            {QStringLiteral("Cel (tu Excel)"), QStringLiteral("→"), QStringLiteral("Teléfono (Quorvex)")},
                            {QStringLiteral("Mail (tu Excel)"), QStringLiteral("→"), QStringLiteral("Email (Quorvex)")},
                            {QStringLiteral("Observaciones (tu Excel)"), QStringLiteral("→"),
                             QStringLiteral("Notas (Quorvex)")}},
                           {2, 0.4, 2}),
                     note(QStringLiteral("Tus columnas pueden llamarse como quieras — vos elegís cuál es cuál en el menú "
                                         "desplegable."))}),
                section(QStringLiteral("preview"), Color::Teal, QStringLiteral("3. Vista previa de datos")),
                paragraph(QStringLiteral("Antes de confirmar se muestran los primeros registros tal como se van a importar, "
                                         "para que los verifiques antes de hacer clic en \"Importar\".")),
                screenshot(QStringLiteral("importar_clientes_paso_3_vista_previa.png")),
                section(QStringLiteral("rule"), Color::Purple, QStringLiteral("Campos obligatorios y opcionales")),
                table({QStringLiteral("Campo"), QStringLiteral("Requerido"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Nombre"), QStringLiteral("Obligatorio"), QStringLiteral("Nombre del cliente o empresa")},
                       {QStringLiteral("Apellido"), QStringLiteral("Opcional"), QStringLiteral("Apellido (si es persona física)")},
                       {QStringLiteral("Teléfono"), QStringLiteral("Opcional"), QStringLiteral("Número de contacto")},
                       {QStringLiteral("Email"), QStringLiteral("Opcional"), QStringLiteral("Correo electrónico")},
                       {QStringLiteral("Dirección"), QStringLiteral("Opcional"), QStringLiteral("Domicilio del cliente")},
                       {QStringLiteral("Notas"), QStringLiteral("Opcional"),
                        QStringLiteral("Observaciones, condiciones especiales, etc.")}},
                      {1.2, 1.0, 2.0}),
                warning(QStringLiteral("⚠️ Solo el campo \"Nombre\" es obligatorio. Una fila sin nombre se saltea "
                                       "automáticamente y se cuenta como error al final.")),
                section(QStringLiteral("content_copy"), Color::DeepOrange,
                        QStringLiteral("¿Qué pasa con los clientes duplicados?")),
                paragraph(QStringLiteral("Un cliente existente se reconoce comparando el teléfono o el email. Si coincide:")),
                paragraph(QStringLiteral("• Se actualiza el registro existente con los nuevos datos")),
                paragraph(QStringLiteral("• No se crea un cliente duplicado")),
                paragraph(QStringLiteral("• Se cuenta como \"actualizado\" en el resumen final")),
                tip(QStringLiteral("💡 Para sumar datos nuevos a clientes existentes (por ejemplo emails), incluí la columna "
                                   "del teléfono en el Excel, así el sistema los encuentra.")),
                section(QStringLiteral("verified"), Color::Green, QStringLiteral("Validaciones automáticas")),
                paragraph(QStringLiteral("Durante la importación, el sistema verifica:")),
                iconCards(Color::Green,
                          {{QStringLiteral("check"), QStringLiteral("Campo Nombre presente"), QStringLiteral("Salta filas sin nombre")},
                           {QStringLiteral("check"), QStringLiteral("Formato de email"),
                            QStringLiteral("Acepta solo emails válidos (juan.perez@correo.com)")},
                           {QStringLiteral("check"), QStringLiteral("Caracteres especiales"),
                            QStringLiteral("Limpia espacios extra y saltos de línea")}}),
                section(QStringLiteral("task_alt"), Color::Blue, QStringLiteral("4. Resultado de la importación")),
                paragraph(QStringLiteral("La importación termina con un resumen completo: cuántos clientes se crearon, "
                                         "cuántos se actualizaron y si hubo errores.")),
                screenshot(QStringLiteral("importar_clientes_paso_4_resultado.png")),
                section(QStringLiteral("error_outline"), Color::Red, QStringLiteral("Errores comunes y cómo evitarlos")),
                problems({{QStringLiteral("❌ Archivo vacío o solo con encabezados"),
                           QStringLiteral("Asegurate de que haya al menos una fila de datos además del encabezado")},
                          {QStringLiteral("❌ Columnas mal mapeadas"),
                           QStringLiteral("Verificá en la vista previa que los datos se vean correctos antes de importar")},
                          {QStringLiteral("❌ Archivo corrupto o en formato incorrecto"),
                           QStringLiteral("Guardá el archivo como Excel (.xlsx) o CSV antes de importar")},
                          {QStringLiteral("❌ Datos con formato raro (ej: teléfonos con letras)"),
                           QStringLiteral("Limpiá los datos en Excel antes de importar para evitar problemas")}}),
                iconCards(Color::Green, {{QStringLiteral("table_view"), QStringLiteral("Plantilla de ejemplo"),
                                          QStringLiteral("Descargá un Excel de muestra con los campos correctos para que "
                                                         "veas el formato esperado.")}}),
                faq({
                    {QStringLiteral("¿Qué pasa si mi Excel tiene más columnas de las que necesita Quorvex?"),
                     QStringLiteral("No hay problema: las columnas de más quedan sin asignar en el mapeo y solo se importan "
                                    "los campos mapeados.")},
                    {QStringLiteral("¿Puedo importar clientes varias veces?"),
                     QStringLiteral("Sí. Un cliente que ya existe (por teléfono o email) se actualiza en lugar de "
                                    "duplicarse, lo que sirve para completar datos que faltaban, como emails de clientes "
                                    "ya cargados.")},
                    {QStringLiteral("¿Se pierden los datos si hay un error durante la importación?"),
                     QStringLiteral("No. La importación trabaja registro por registro: el que falla se saltea y los demás "
                                    "siguen. El resumen final dice cuántos se importaron, cuántos se actualizaron y "
                                    "cuántos tuvieron errores.")},
                    {QStringLiteral("¿Cómo sé si un cliente se importó correctamente?"),
                     QStringLiteral("Después de importar, buscá algunos nombres en la lista de clientes. También podés "
                                    "exportar la lista completa a CSV y compararla con el archivo de origen.")},
                    {QStringLiteral("¿Puedo importar equipos o servicios junto con los clientes?"),
                     QStringLiteral("No. La importación de clientes carga solo datos de clientes; los equipos y servicios "
                                    "se cargan después, a mano o en versiones futuras con una importación propia.")},
                    {QStringLiteral("¿Qué hago si tengo miles de clientes?"),
                     QStringLiteral("La importación no tiene límite de filas, pero con muchos miles puede tardar un rato. "
                                    "Si se pone lenta, dividí el archivo en tandas de 1000 a 2000 clientes.")},
                    {QStringLiteral("¿El sistema reconoce automáticamente las columnas?"),
                     QStringLiteral("Sí, adivina el campo de cada columna por su nombre: por ejemplo, una columna llamada "
                                    "\"Tel\" o \"Celular\" se sugiere para \"Teléfono\". Igual revisalo antes de "
                                    "confirmar.")},
                    {QStringLiteral("¿Puedo cancelar la importación a mitad de camino?"),
                     QStringLiteral("Sí: podés cerrar el diálogo en cualquier momento antes de hacer clic en \"Confirmar "
                                    "importación\". Una vez confirmada e iniciada, ya no se puede cancelar.")},
                }),
            }};
}
