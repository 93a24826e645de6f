#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

Manual::Page ManualContent::pagos()
{
    return {ManualTopic::Pagos,
            Shot::Plain400,
            {
                header(QStringLiteral("payments"), Color::Green, QStringLiteral("Pagos"),
                       QStringLiteral("Configurá métodos de cobro, moneda, impuestos y políticas de pago del taller.")),
                section(QStringLiteral("credit_card"), Color::Green, QStringLiteral("Métodos de pago")),
                screenshot(QStringLiteral("pagos_metodos_lista.png")),
                paragraph(QStringLiteral("Definís las formas de pago que acepta el taller: cada método tiene un nombre, una "
                                         "descripción opcional y un ícono.")),
                table({QStringLiteral("Método"), QStringLiteral("Requiere referencia"), QStringLiteral("Uso típico")},
                      {{QStringLiteral("Efectivo"), QStringLiteral("No"), QStringLiteral("Pago en mano al retirar el equipo")},
                       {QStringLiteral("Tarjeta"), QStringLiteral("Sí"), QStringLiteral("Débito o crédito — guarda número de cupón")},
                       {QStringLiteral("Transferencia"), QStringLiteral("Sí"),
                        QStringLiteral("Transferencia bancaria — guarda comprobante")}}),
                info(QStringLiteral("\"Requiere referencia\": si está activado en un método, al registrar un pago con ese "
                                    "método se pide un número de comprobante o de transacción. Conviene en "
                                    "transferencias y pagos digitales, que tienen número de seguimiento.")),
                section(QStringLiteral("attach_money"), Color::Teal, QStringLiteral("Moneda predeterminada")),
                screenshot(QStringLiteral("pagos_moneda.png")),
                paragraph(QStringLiteral("Define la moneda que se usa en todas las órdenes, recibos y reportes.")),
                table({QStringLiteral("Campo"), QStringLiteral("Descripción"), QStringLiteral("Ejemplo")},
                      {{QStringLiteral("Nombre"),
                        QStringLiteral("Código oficial de la moneda (se guarda en mayúsculas automáticamente)"),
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
                paragraph(QStringLiteral("Son las reglas generales de pago del taller; esta información puede aparecer en "
                                         "recibos y presupuestos.")),
                table({QStringLiteral("Campo"), QStringLiteral("Por defecto"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Requiere anticipo"), QStringLiteral("Desactivado"),
                        QStringLiteral("Si el taller pide pago por adelantado")},
                       {QStringLiteral("Porcentaje de anticipo"), QStringLiteral("50%"),
                        QStringLiteral("Solo activo si \"Requiere anticipo\" está ON")},
                       {QStringLiteral("Plazo de pago"), QStringLiteral("7 días"), QStringLiteral("Días para pagar el saldo restante")},
                       {QStringLiteral("Descuento pago anticipado"), QStringLiteral("0%"),
                        QStringLiteral("Descuento si el cliente paga todo al retirar")},
                       {QStringLiteral("Notas adicionales"), QStringLiteral("Vacío"),
                        QStringLiteral("Texto libre que aparece en recibos")}}),
                tip(QStringLiteral("💡 Configurá las políticas de pago antes de atender clientes. Si pedís anticipo, "
                                   "definilo acá para que quede registrado en cada recibo.")),
                steps(QStringLiteral("Orden de configuración recomendado"),
                      {QStringLiteral("Configurá la moneda primero, antes de crear cualquier orden"),
                       QStringLiteral("Definí los métodos de pago que realmente usás en el taller"),
                       QStringLiteral("Activá \"Requiere referencia\" en métodos digitales (transferencias, apps de pago)"),
                       QStringLiteral("Configurá el IVA según la legislación de tu país"),
                       QStringLiteral("Definí si cobrás anticipo — evita malentendidos con los clientes")},
                      Color::Green),
                faq({
                    {QStringLiteral("¿Puedo tener varios métodos de pago activos?"),
                     QStringLiteral("Sí, todos los que necesites; todos se pueden elegir al registrar un pago en una "
                                    "orden.")},
                    {QStringLiteral("¿Qué pasa si elimino un método que ya fue usado?"),
                     QStringLiteral("Las órdenes anteriores conservan intactos sus registros de pago; eliminar un método "
                                    "solo evita que se pueda elegir en órdenes nuevas.")},
                    {QStringLiteral("¿Para qué sirve \"Requiere referencia\"?"),
                     QStringLiteral("Si está activado, al registrar un pago con ese método se pide un número de "
                                    "comprobante o de transacción: da trazabilidad a transferencias y pagos digitales.")},
                    {QStringLiteral("¿El impuesto se aplica automáticamente?"),
                     QStringLiteral("Sí. Con el porcentaje configurado y el switch activado, el sistema lo aplica al "
                                    "calcular el total de cada orden.")},
                    {QStringLiteral("¿Puedo trabajar sin impuesto?"),
                     QStringLiteral("Sí, desactivando el switch en la sección de impuestos.")},
                    {QStringLiteral("¿Las notas de políticas de pago aparecen en los recibos?"),
                     QStringLiteral("Sí. El texto de \"Notas adicionales\" queda disponible para los recibos y "
                                    "presupuestos que se imprimen o se envían al cliente.")},
                    {QStringLiteral("¿Puedo cambiar la moneda después de tener órdenes?"),
                     QStringLiteral("Técnicamente sí, pero no se recomienda: el cambio no convierte ningún monto guardado "
                                    "y solo cambia el símbolo de ahí en adelante. Lo mejor es configurarla bien desde el "
                                    "principio.")},
                    {QStringLiteral("¿Puedo usar dólares y pesos al mismo tiempo?"),
                     QStringLiteral("No. El sistema trabaja con una sola moneda; si manejás dos, podés aclarar las "
                                    "condiciones de cambio en las notas de las políticas de pago.")},
                }),
            }};
}
