/*
 * Builds the in-app manual page about inventory, in Spanish, as a plain data value. The code does
 * no stock work itself: it calls small helpers such as section, paragraph, table and steps, and
 * gathers their results into one ordered list of blocks. That list travels with a topic key and a
 * Shot style inside the returned page. The text goes from browsing and searching the products,
 * through creating and pricing them, to their use in work orders, and closes with questions and
 * answers. No state is kept between calls, and no other call has to come first.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// Takes no input and has no branches, so each call yields the same page content. Everything the
// text says about stock, prices and the scanner is fixed wording, not read from the inventory
// code, so a change in that behaviour must be carried over here by hand. Several rules are told
// more than once: that stock drops as soon as a part is added to an order appears in the paragraph
// on work orders, in the last step of the list below it and in the first FAQ answer. Change such
// statements together, or the page will contradict itself.
Manual::Page ManualContent::inventario()
{
    // The braces fill the Page by position: topic, Shot style, then the blocks, whose order here
    // is their order in the list. Long texts are adjacent literals that the compiler joins with
    // nothing between them, so each piece but the last ends in a space; without it two words would
    // run together. In a table, each row needs as many cells as the heading row, and the closing
    // numbers give one value per column: the filter table has two headings and {1, 2.5}, the
    // product form table three headings and {1.2, 0.7, 2.5}. Screenshots are given by bare file
    // name, so renaming an image means editing its string here.
    return {ManualTopic::Inventario,
            Shot::FramedRed,
            {
                header(QStringLiteral("inventory_2"), Color::DarkBlue, QStringLiteral("Inventario"),
                       QStringLiteral("Gestioná tus repuestos y productos: stock, precios, alertas y uso en órdenes.")),
                section(QStringLiteral("grid_view"), Color::Blue, QStringLiteral("Vista principal del inventario")),
                paragraph(QStringLiteral("El inventario muestra todos los productos en una lista con columnas: nombre, "
                                         "código, stock, stock mínimo, precio de compra, precio de venta y ubicación. El "
                                         "botón de grilla de arriba cambia a tarjetas, cada una con la foto, el nombre, el "
                                         "precio de venta y el indicador de stock. El indicador de stock es verde con "
                                         "stock normal, naranja con stock bajo y rojo sin stock.")),
                screenshot(QStringLiteral("inventario_vista_principal.png")),
                section(QStringLiteral("filter_list"), Color::Orange, QStringLiteral("Filtros de stock")),
                paragraph(QStringLiteral("Los botones de filtro de arriba muestran solo los productos que te interesan.")),
                table({QStringLiteral("Filtro"), QStringLiteral("Qué muestra")},
                      {{QStringLiteral("Todos"), QStringLiteral("Muestra todos los productos sin importar el stock")},
                       {QStringLiteral("Stock bajo"), QStringLiteral("Productos con stock actual ≤ stock mínimo configurado")},
                       {QStringLiteral("Sin stock"), QStringLiteral("Productos con stock actual = 0 (agotados)")}},
                      {1, 2.5}),
                section(QStringLiteral("search"), Color::Teal, QStringLiteral("Búsqueda manual")),
                paragraph(QStringLiteral("La barra de búsqueda filtra en tiempo real por nombre del producto o por código "
                                         "de barras / SKU. Podés combinar la búsqueda con los filtros de stock.")),
                screenshot(QStringLiteral("inventario_busqueda.png")),
                section(QStringLiteral("qr_code_scanner"), Color::Indigo,
                        QStringLiteral("Modo Scanner (lector de código de barras USB)")),
                paragraph(QStringLiteral("El modo scanner se activa con el ícono del scanner de la esquina superior derecha. "
                                         "Con el lector USB conectado, apuntás al código de barras de un producto y el "
                                         "sistema lo identifica y abre su ficha. Si el código no está en el inventario, "
                                         "el sistema te ofrece crear un producto nuevo.")),
                steps(QStringLiteral("Cómo usar el modo scanner"),
                      {QStringLiteral("Conectá el lector de código de barras USB a tu PC"),
                       QStringLiteral("Tocá el ícono del scanner en el AppBar (se resalta en turquesa cuando está activo)"),
                       QStringLiteral("Apuntá el lector al código del producto"),
                       QStringLiteral("El sistema abre la ficha del producto automáticamente"),
                       QStringLiteral("Para desactivar, tocá la X del banner azul o el ícono nuevamente")}),
                tip(QStringLiteral("💡 El lector USB funciona como un teclado: no necesita ninguna configuración especial "
                                   "y cualquier lector de códigos de barras USB estándar es compatible.")),
                section(QStringLiteral("add_box"), Color::Green, QStringLiteral("Agregar un nuevo producto")),
                paragraph(QStringLiteral("El botón \"Nuevo Producto\" de la esquina inferior derecha abre el formulario de "
                                         "alta. Solo el nombre y el precio de venta son obligatorios; el resto de los "
                                         "campos es opcional.")),
                table({QStringLiteral("Campo"), QStringLiteral("Obligatorio"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Nombre"), QStringLiteral("Sí"), QStringLiteral("Nombre descriptivo del producto")},
                       {QStringLiteral("Código / SKU"), QStringLiteral("No"), QStringLiteral("Código de barras o código propio")},
                       {QStringLiteral("Descripción"), QStringLiteral("No"), QStringLiteral("Detalles adicionales")},
                       {QStringLiteral("Stock actual"), QStringLiteral("Sí"), QStringLiteral("Unidades disponibles actualmente")},
                       {QStringLiteral("Stock mínimo"), QStringLiteral("Sí"), QStringLiteral("Nivel de alerta para reposición")},
                       {QStringLiteral("Precio compra"), QStringLiteral("No"), QStringLiteral("Costo de adquisición")},
                       {QStringLiteral("Precio venta"), QStringLiteral("Sí"), QStringLiteral("Precio al que se cobra al cliente")},
                       {QStringLiteral("Ubicación"), QStringLiteral("No"),
                        QStringLiteral("Ej: Estante A-3 (para encontrarlo físicamente)")},
                       {QStringLiteral("Foto"), QStringLiteral("No"), QStringLiteral("Imagen del producto")}},
                      {1.2, 0.7, 2.5}),
                screenshot(QStringLiteral("inventario_nuevo_producto.png")),
                tip(QStringLiteral("💡 El campo \"Stock mínimo\" define el nivel de alerta: cuando el stock actual baja de "
                                   "ese número, el producto aparece en el filtro \"Stock bajo\" con el indicador "
                                   "naranja.")),
                section(QStringLiteral("trending_up"), Color::Green, QStringLiteral("Margen de ganancia automático")),
                paragraph(QStringLiteral("Con el precio de compra y el de venta completos, el margen de ganancia se calcula "
                                         "solo, en pesos y en porcentaje. El indicador es verde si hay ganancia y rojo si "
                                         "el precio de venta es menor que el de compra.")),
                screenshot(QStringLiteral("inventario_margen.png")),
                section(QStringLiteral("photo_camera"), Color::Purple, QStringLiteral("Foto del producto")),
                paragraph(QStringLiteral("Tocando el área de la foto le agregás una imagen al producto, sacada con la cámara "
                                         "o elegida de la galería. La foto ayuda a reconocer el producto en el inventario.")),
                section(QStringLiteral("qr_code"), Color::BlueGrey, QStringLiteral("Asignar código de barras al crear un producto")),
                paragraph(QStringLiteral("El campo \"Código de barras / SKU\" acepta que lo escribas o que lo escanees "
                                         "directamente con el lector USB. Si el código ya pertenece a otro producto, el "
                                         "sistema avisa antes de guardar. Con este código se encuentra rápido el producto "
                                         "desde el inventario o desde una orden de trabajo.")),
                section(QStringLiteral("build"), Color::DeepOrange, QStringLiteral("Uso de repuestos en órdenes de trabajo")),
                paragraph(QStringLiteral("El inventario está unido a las órdenes: en una orden en curso, la sección "
                                         "\"Repuestos y Costos\" agrega productos del inventario como repuestos usados. El "
                                         "stock se descuenta solo al agregar un repuesto y se devuelve al quitarlo.")),
                steps(QStringLiteral("Cómo agregar un repuesto a una orden"),
                      {QStringLiteral("Abrí la orden de trabajo desde la pantalla de Órdenes"),
                       QStringLiteral("Scrolleá hasta la sección \"Repuestos y Costos\""),
                       QStringLiteral("Tocá \"Agregar repuesto\""),
                       QStringLiteral("Buscá el producto por nombre o código (también podés escanear)"),
                       QStringLiteral("Seleccioná el producto de la lista"),
                       QStringLiteral("Ingresá la cantidad a utilizar (el sistema valida que haya stock)"),
                       QStringLiteral("Tocá \"Agregar\" — el stock se descuenta inmediatamente")}),
                screenshot(QStringLiteral("inventario_repuesto_orden.png")),
                warning(QStringLiteral("⚠️ Si quitás un repuesto de una orden, su stock vuelve solo al inventario; si "
                                       "cambiás la cantidad, el stock se ajusta por la diferencia.")),
                section(QStringLiteral("calculate"), Color::Teal, QStringLiteral("Cálculo automático de costos en la orden")),
                paragraph(QStringLiteral("La mano de obra y el costo total de todos los repuestos agregados se suman solos; "
                                         "el total actualizado se ve en tiempo real y es el que figura en el comprobante "
                                         "del cliente.")),
                screenshot(QStringLiteral("inventario_costos_orden.png")),
                section(QStringLiteral("edit"), Color::Red, QStringLiteral("Editar o eliminar un producto")),
                paragraph(QStringLiteral("Tocando un producto de la grilla ves sus detalles, y con \"Editar\" cambiás "
                                         "cualquier campo. Para eliminar un producto, entrá en el modo de edición y tocá el "
                                         "ícono de la papelera del AppBar.")),
                warning(QStringLiteral("⚠️ Eliminar un producto es permanente. Las órdenes que lo usaron conservan el "
                                       "registro histórico del repuesto.")),
                faq({
                    {QStringLiteral("¿El stock se descuenta solo cuando agrego un repuesto a una orden?"),
                     QStringLiteral("Sí. El stock se descuenta automáticamente en el momento en que confirmás el repuesto "
                                    "en la orden, sin que tengas que hacer nada a mano.")},
                    {QStringLiteral("¿Qué pasa si el producto no tiene stock suficiente?"),
                     QStringLiteral("El sistema avisa antes de agregar el repuesto y no acepta una cantidad mayor que el "
                                    "stock disponible.")},
                    {QStringLiteral("¿Puedo agregar un repuesto que no está en el inventario?"),
                     QStringLiteral("Sí, como repuesto externo. En la orden tocá \"Agregar repuesto\", elegí "
                                    "\"Repuesto externo\" y escribí el nombre, la cantidad y el precio: queda en la "
                                    "orden y no se descuenta del inventario.")},
                    {QStringLiteral("¿El precio de los repuestos en la orden se actualiza si cambio el precio en inventario?"),
                     QStringLiteral("No. El precio queda fijo al agregar el repuesto a la orden, para que presupuestos y "
                                    "comprobantes sean coherentes.")},
                    {QStringLiteral("¿Puedo usar el scanner USB tanto en inventario como en las órdenes?"),
                     QStringLiteral("En el inventario sí, con el modo scanner. En el diálogo de búsqueda de repuestos de "
                                    "una orden podés escribir el código directo en el campo de búsqueda; como el scanner "
                                    "USB escribe como un teclado, funciona igual.")},
                    {QStringLiteral("¿Cómo sé qué productos están por agotarse?"),
                     QStringLiteral("Con el filtro \"Stock bajo\". El stock mínimo de cada producto define su umbral de "
                                    "alerta: para los repuestos que usás seguido, poné un mínimo más alto.")},
                    {QStringLiteral("¿Puedo tener productos sin código de barras?"),
                     QStringLiteral("Sí, el código es totalmente opcional. Los productos sin código aparecen igual en el "
                                    "inventario y en la búsqueda por nombre al agregar repuestos a una orden.")},
                }),
            }};
}
