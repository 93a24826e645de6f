/*
 * Builds the manual's page on payment settings as one returned value made wholly of fixed text. It
 * runs from payment methods to currency, tax and payment policies, then gives a recommended order
 * of setup and a list of questions. No setting is read: the default methods, percentages and terms
 * are typed in, so they describe the program only as long as someone keeps them in step with it.
 * Several statements are made once in a section and again in the questions, and the two wordings
 * must agree.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// The same few facts support most of the page, so an edit rarely touches one string. That orders
// do not record payments is said in the first paragraph and in two answers. That the reference
// mark asks for no number is in the info block and in an answer. That changing the currency
// converts no amount is in the warning, in an answer, and behind the first step of the recommended
// order. That the policy notes are not printed is in the policy paragraph, in the last row of its
// table and in an answer.
Manual::Page ManualContent::pagos()
{
    // Order matters in the braces: topic, screenshot style, blocks. The tax sample is worked by
    // hand and must be redone as a whole: 22 % of 1.000 is 220, the total is 1.000 + 220 = 1.220,
    // and the note under it repeats the 1.000 for the case without tax. Its table passes two blank
    // headings to match its two-cell rows. The dot in those amounts separates thousands. The
    // policy defaults, 50 %, 7 days and 0 %, are plain text too. steps() takes its colour last,
    // here the green of the page header.
    return {ManualTopic::Pagos,
            Shot::Plain400,
            {
                header(QStringLiteral("payments"), Color::Green, QStringLiteral("Pagos"),
                       QStringLiteral("Configurá métodos de cobro, moneda, impuestos y políticas de pago del taller.")),
                section(QStringLiteral("credit_card"), Color::Green, QStringLiteral("Métodos de pago")),
                screenshot(QStringLiteral("pagos_metodos_lista.png")),
                paragraph(QStringLiteral("Definís las formas de pago que acepta el taller: cada método tiene un nombre, una "
                                         "descripción opcional y un ícono. La lista queda en la configuración como "
                                         "referencia del taller: las órdenes no registran pagos ni el método con que se "
                                         "cobraron. El sistema trae estos tres:")),
                table({QStringLiteral("Método"), QStringLiteral("Requiere referencia"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Efectivo"), QStringLiteral("No"), QStringLiteral("Pago en efectivo al momento de la entrega")},
                       {QStringLiteral("Tarjeta"), QStringLiteral("Sí"), QStringLiteral("Tarjeta de débito o crédito")},
                       {QStringLiteral("Transferencia"), QStringLiteral("Sí"),
                        QStringLiteral("Transferencia bancaria o electrónica")}}),
                info(QStringLiteral("\"Requiere referencia\" es una marca del método (la etiqueta \"Ref\" de la lista) "
                                    "que indica que ese cobro suele tener un número de comprobante o de transacción, como "
                                    "las transferencias y los pagos digitales. Es solo informativa: el programa no pide ni "
                                    "guarda ese número.")),
                section(QStringLiteral("attach_money"), Color::Teal, QStringLiteral("Moneda predeterminada")),
                screenshot(QStringLiteral("pagos_moneda.png")),
                paragraph(QStringLiteral("Define el código y el símbolo de la moneda con que se muestran los montos de las "
                                         "órdenes, de los recibos y de los reportes.")),
                table({QStringLiteral("Campo"), QStringLiteral("Descripción"), QStringLiteral("Ejemplo")},
                      {{QStringLiteral("Nombre"),
                        QStringLiteral("Código oficial de la moneda, en mayúsculas (el campo no acepta minúsculas)"),
                        QStringLiteral("UYU, ARS, MXN, USD")},
                       {QStringLiteral("Símbolo"), QStringLiteral("Símbolo que aparece antes de los montos"),
                        QStringLiteral("$U, $, €, S/")}}),
                warning(QStringLiteral("⚠️ Configurá la moneda antes de crear la primera orden: cambiarla después no "
                                       "convierte ningún monto guardado, solo cambia el símbolo que se muestra de ahí en "
                                       "adelante.")),
                section(QStringLiteral("percent"), Color::Purple, QStringLiteral("Configuración de impuestos")),
                screenshot(QStringLiteral("pagos_impuestos.png")),
                paragraph(QStringLiteral("Definís el porcentaje de IVA (o su equivalente en tu país) que se aplica a las "
                                         "órdenes, y con un switch si se aplica o no.")),
                box(Color::BlueGrey, QString(), QStringLiteral("Ejemplo con IVA 22% activo:"),
                    {table({QString(), QString()},
                           {{QStringLiteral("Subtotal de orden"), QStringLiteral("$1.000")},
                            {QStringLiteral("Impuesto (22%)"), QStringLiteral("$220")},
                            {QStringLiteral("Total"), QStringLiteral("$1.220")}}),
                     note(QStringLiteral("Con impuesto desactivado → Total: $1.000"))}),
                section(QStringLiteral("policy"), Color::Orange, QStringLiteral("Políticas de pago")),
                screenshot(QStringLiteral("pagos_politicas.png")),
                paragraph(QStringLiteral("Son las reglas generales de pago del taller. Quedan guardadas en la configuración "
                                         "como referencia para el equipo: no cambian los montos de las órdenes y los "
                                         "recibos no las imprimen.")),
                table({QStringLiteral("Campo"), QStringLiteral("Por defecto"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Requiere anticipo"), QStringLiteral("Desactivado"),
                        QStringLiteral("Si el taller pide pago por adelantado")},
                       {QStringLiteral("Porcentaje de anticipo"), QStringLiteral("50%"),
                        QStringLiteral("Solo activo si \"Requiere anticipo\" está ON")},
                       {QStringLiteral("Plazo de pago"), QStringLiteral("7 días"), QStringLiteral("Días para pagar el saldo restante")},
                       {QStringLiteral("Descuento pago anticipado"), QStringLiteral("0%"),
                        QStringLiteral("Descuento si el cliente paga todo al retirar")},
                       {QStringLiteral("Notas adicionales"), QStringLiteral("Vacío"),
                        QStringLiteral("Texto libre, solo de referencia (no se imprime)")}}),
                tip(QStringLiteral("💡 Configurá las políticas de pago antes de atender clientes. Si pedís anticipo, "
                                   "definilo acá para que todo el equipo cobre con las mismas reglas.")),
                steps(QStringLiteral("Orden de configuración recomendado"),
                      {QStringLiteral("Configurá la moneda primero, antes de crear cualquier orden"),
                       QStringLiteral("Definí los métodos de pago que realmente usás en el taller"),
                       QStringLiteral("Activá \"Requiere referencia\" en métodos digitales (transferencias, apps de pago)"),
                       QStringLiteral("Configurá el IVA según la legislación de tu país"),
                       QStringLiteral("Definí si cobrás anticipo — evita malentendidos con los clientes")},
                      Color::Green),
                faq({
                    {QStringLiteral("¿Puedo tener varios métodos de pago activos?"),
                     QStringLiteral("Sí, todos los que necesites. Son la lista de formas de cobro del taller: el "
                                    "programa no registra pagos en las órdenes.")},
                    {QStringLiteral("¿Qué pasa si elimino un método que ya fue usado?"),
                     QStringLiteral("Solo sale de la lista de la configuración. Las órdenes no guardan con qué método se "
                                    "cobraron, así que ninguna orden cambia.")},
                    {QStringLiteral("¿Para qué sirve \"Requiere referencia\"?"),
                     QStringLiteral("Es una marca informativa del método: indica que ese cobro suele tener un número de "
                                    "comprobante o de transacción. El programa no pide ni guarda ese número.")},
                    {QStringLiteral("¿El impuesto se aplica automáticamente?"),
                     QStringLiteral("Sí. Con el porcentaje configurado y el switch activado, el sistema lo aplica al "
                                    "calcular el total de cada orden.")},
                    {QStringLiteral("¿Puedo trabajar sin impuesto?"),
                     QStringLiteral("Sí, desactivando el switch en la sección de impuestos.")},
                    {QStringLiteral("¿Las notas de políticas de pago aparecen en los recibos?"),
                     QStringLiteral("No. El texto de \"Notas adicionales\" queda guardado en la configuración; los "
                                    "recibos no lo imprimen.")},
                    {QStringLiteral("¿Puedo cambiar la moneda después de tener órdenes?"),
                     QStringLiteral("Técnicamente sí, pero no se recomienda: el cambio no convierte ningún monto guardado "
                                    "y solo cambia el símbolo de ahí en adelante. Lo mejor es configurarla bien desde el "
                                    "principio.")},
                    {QStringLiteral("¿Puedo usar dólares y pesos al mismo tiempo?"),
                     QStringLiteral("No. El sistema trabaja con una sola moneda; si manejás dos, anotá las condiciones "
                                    "de cambio en las notas de las políticas de pago para que el equipo las tenga a mano.")},
                }),
            }};
}
