/*
 * Builds the manual's page on the workshop settings: country, business data, fiscal identifier,
 * taxes and logo. Unlike a page made only of fixed text, it first prepares two tables in code. A
 * list of country rows is written out once, and a second, shorter list is drawn from it for the
 * countries that have a fiscal identifier field. Both must be complete before the return
 * statement, which hands them to table() among the other blocks. The currencies and tax rates are
 * display text, and nothing is calculated from them.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// The country list feeds both country tables, so a corrected identifier name in it reaches both.
// The prose does not follow by itself: the paragraph under the country selector says 13 countries,
// which matches the 13 rows, and the fiscal paragraph names the five countries with the field.
// Adding or removing a country means updating that number, and changing the five names in the loop
// means updating that sentence as well.
Manual::Page ManualContent::taller()
{
    // Makes one country row from four cells in a fixed order: flag and name, currency code, tax
    // with its rate, identifier name. Having four parameters means a row with a cell left out does
    // not compile, which a bare string list would let through. The order matters beyond display,
    // since the loop further down reads the name from cell 0 and the identifier from cell 3.
    auto fila = [](const char *a, const char *b, const char *c, const char *d) {
        // The cells arrive as plain char literals holding flags and accented letters, so they are
        // decoded explicitly as UTF-8. Reading them as Latin-1 would garble the flags and names
        // such as México or Perú, and the name comparison below would then find no match for those
        // two.
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c), QString::fromUtf8(d)};
    };
    // The countries the workshop settings offer (the regional presets less the United States and
    // Canada), with their rates.
    std::vector<QStringList> paises = {
        fila("🇦🇷 Argentina", "ARS", "IVA 21%", "CUIT"),
        fila("🇧🇴 Bolivia", "BOB", "IVA 13%", "NIT"),
        fila("🇨🇱 Chile", "CLP", "IVA 19%", "RUT"),
        fila("🇨🇴 Colombia", "COP", "IVA 19%", "NIT"),
        fila("🇨🇷 Costa Rica", "CRC", "IVA 13%", "Cédula Jurídica"),
        fila("🇪🇨 Ecuador", "USD", "IVA 12%", "RUC"),
        fila("🇪🇸 España", "EUR", "IVA 21%", "NIF/CIF"),
        fila("🇲🇽 México", "MXN", "IVA 16%", "RFC"),
        fila("🇵🇦 Panamá", "USD", "ITBMS 7%", "RUC"),
        fila("🇵🇾 Paraguay", "PYG", "IVA 10%", "RUC"),
        fila("🇵🇪 Perú", "PEN", "IGV 18%", "RUC"),
        fila("🇺🇾 Uruguay", "UYU", "IVA 22%", "RUT"),
        fila("🇻🇪 Venezuela", "VES", "IVA 16%", "RIF"),
    };
    // Only these countries' identifiers are kept with the workshop's data, so only they get the field.
    std::vector<QStringList> fiscales;
    // section(' ', 1) returns what follows the first space, which drops the flag and keeps names
    // of several words whole: the Costa Rica row gives "Costa Rica", not "Costa". For México the
    // result is {"México", "RFC"}. The match is on the name because identifiers repeat: RUC stands
    // in four rows, but only Perú's is wanted. The comparison is exact, so a missing accent or a
    // second space after the flag silently loses the row. The outer loop runs over the countries,
    // so the five rows keep the order of the full table, whatever the order of the names here.
    for (const QStringList &p : paises)
        for (const char *conCampo : {"Argentina", "Colombia", "México", "Perú", "Uruguay"})
            if (p[0].section(QLatin1Char(' '), 1) == QString::fromUtf8(conCampo))
                fiscales.push_back({p[0].section(QLatin1Char(' '), 1), p[3]});

    // The last argument of these tables holds one number per column: four for the country table,
    // three for the business data, two for the fiscal one. Adding a column therefore means
    // changing the header, the rows and these numbers together. In the phone example the prefixes
    // belong to Uruguay (+598) and Argentina (+54), and only the prefix changes while 99 123 456
    // stays. The tax switch text and the questions both say that amounts in existing orders are
    // kept, so edit them together. Reprinted receipts are the exception the questions explain:
    // they show today's workshop data.
    return {ManualTopic::Taller,
            Shot::Plain400,
            {
                header(QStringLiteral("store"), Color::Brown700, QStringLiteral("Taller"),
                       QStringLiteral("Configurá los datos de tu negocio. Al elegir tu país, el sistema se adapta "
                                      "automáticamente.")),
                steps(QStringLiteral("Orden de configuración recomendado"),
                      {QStringLiteral("Seleccioná tu país — esto auto-configura moneda, impuestos y formatos"),
                       QStringLiteral("Completá nombre del taller y teléfono (obligatorios)"),
                       QStringLiteral("Revisá el switch de impuestos — viene desactivado por defecto"),
                       QStringLiteral("Completá email, dirección e identificador fiscal si aplican"),
                       QStringLiteral("Subí el logo (opcional)"),
                       QStringLiteral("Hacé clic en \"Guardar configuración\" y verificá el mensaje verde")},
                      Color::Blue),
                section(QStringLiteral("public"), Color::Blue, QStringLiteral("Selector de país (auto-configuración regional)")),
                screenshot(QStringLiteral("taller_pais_selector.png")),
                paragraph(QStringLiteral(
                    "Al seleccionar el país, el sistema configura automáticamente la moneda, el impuesto, el formato de "
                    "fecha, el código telefónico y el nombre del identificador fiscal. Hay 13 países disponibles, los de la "
                    "tabla.")),
                table({QStringLiteral("País"), QStringLiteral("Moneda"), QStringLiteral("Impuesto"), QStringLiteral("ID Fiscal")},
                      paises, {2.5, 1.5, 1.8, 2}),
                info(QStringLiteral("Si ya cargaste un teléfono y cambiás de país, el sistema reemplaza solo el código de "
                                    "país y conserva el número. Ejemplo: +598 99 123 456 pasa a ser +54 99 123 456 al "
                                    "cambiar a Argentina.")),
                section(QStringLiteral("business_center"), Color::Teal, QStringLiteral("Datos comerciales")),
                screenshot(QStringLiteral("taller_datos_comerciales.png")),
                table({QStringLiteral("Campo"), QStringLiteral("Estado"), QStringLiteral("Detalle")},
                      {{QStringLiteral("Nombre del taller"), QStringLiteral("✅ Obligatorio"),
                        QStringLiteral("Aparece en todos los documentos")},
                       {QStringLiteral("Teléfono"), QStringLiteral("✅ Obligatorio"),
                        QStringLiteral("Se auto-completa con código de país")},
                       {QStringLiteral("Email"), QStringLiteral("❌ Opcional"),
                        QStringLiteral("Debe contener \"@\" si se completa")},
                       {QStringLiteral("Dirección"), QStringLiteral("❌ Opcional"), QStringLiteral("Hasta 2 líneas de texto")}},
                      {2, 1.5, 2.5}),
                section(QStringLiteral("receipt_long"), Color::Indigo, QStringLiteral("Datos fiscales")),
                paragraph(QStringLiteral(
                    "El campo del identificador fiscal aparece solo para los países cuyo identificador guarda el "
                    "sistema (Argentina, Colombia, México, Perú y Uruguay) y toma el nombre del de ese país. Es "
                    "opcional. Con cualquier otro país la sección no muestra ese campo.")),
                table({QStringLiteral("País"), QStringLiteral("Nombre del campo")}, fiscales, {2, 1.5}),
                section(QStringLiteral("percent"), Color::Purple, QStringLiteral("Switch de impuestos")),
                screenshot(QStringLiteral("taller_impuesto_switch.png")),
                paragraph(QStringLiteral(
                    "El switch activa o desactiva el cálculo de impuestos en todas las órdenes. Viene desactivado por "
                    "defecto: activalo solo si sos contribuyente formal y cobrás IVA o IGV.")),
                warning(QStringLiteral("⚠️ El switch afecta solo a las órdenes futuras: las órdenes ya creadas conservan el "
                                       "cálculo con el que se hicieron. La tasa la propone el país elegido y la podés "
                                       "ajustar en la tarjeta de impuestos.")),
                section(QStringLiteral("image"), Color::Orange, QStringLiteral("Logo del taller")),
                screenshot(QStringLiteral("taller_logo.png")),
                paragraph(QStringLiteral(
                    "Subí el logo de tu negocio para que aparezca en los comprobantes. Formatos aceptados: PNG, JPG, GIF "
                    "y WEBP. Es opcional: sin logo los documentos se generan igual, sin imagen. Se recomiendan imágenes "
                    "cuadradas de al menos 200×200 px.")),
                tip(QStringLiteral("💡 No cambies el país si ya tenés órdenes, salvo que el taller realmente se haya "
                                   "mudado: cambiarlo solo para probar puede generar inconsistencias en los reportes "
                                   "financieros.")),
                faq({
                    {QStringLiteral("¿Puedo cambiar de país después de tener órdenes creadas?"),
                     QStringLiteral("Sí, con cuidado. Los montos de las órdenes existentes no se convierten: conservan "
                                    "sus números, pero se muestran y se reimprimen con la moneda nueva, lo que puede "
                                    "volver inconsistentes los reportes.")},
                    {QStringLiteral("¿Por qué el impuesto viene desactivado por defecto?"),
                     QStringLiteral("Muchos talleres chicos trabajan en un régimen simplificado y no cobran impuestos. El "
                                    "switch permite activarlo solo cuando hace falta.")},
                    {QStringLiteral("¿Puedo cambiar la tasa de impuesto manualmente?"),
                     QStringLiteral("Sí. El país propone su tasa, y en la tarjeta de impuestos de la configuración podés "
                                    "escribir otra y guardarla.")},
                    {QStringLiteral("¿Qué pasa si guardo sin seleccionar un país?"),
                     QStringLiteral("El sistema muestra un aviso y no guarda: el país es obligatorio porque de él depende "
                                    "toda la auto-configuración regional.")},
                    {QStringLiteral("¿El logo debe tener un tamaño específico?"),
                     QStringLiteral("No hay un límite de tamaño, pero se recomiendan imágenes cuadradas de al menos "
                                    "200×200 px para que se vean bien en los documentos. Los logos muy grandes pueden "
                                    "hacer más lentos los PDF.")},
                    {QStringLiteral("¿Los cambios en el taller afectan órdenes ya creadas?"),
                     QStringLiteral("Sus montos no, pero lo que se imprime sí: las órdenes no guardan una copia de los "
                                    "datos del taller. Un recibo que reimprimas muestra los datos del taller de hoy "
                                    "(nombre, teléfono, dirección, logo), aunque la orden sea anterior al cambio.")},
                    {QStringLiteral("¿Puedo tener múltiples talleres?"),
                     QStringLiteral("No en la versión actual: el sistema maneja un taller por base de datos, y cada "
                                    "sucursal necesita su propia instalación.")},
                    {QStringLiteral("¿Qué significa \"Auto-configuración aplicada\"?"),
                     QStringLiteral("Es el panel que aparece al seleccionar un país, con los valores que se configuraron "
                                    "automáticamente (moneda, impuesto, formato de fecha y código telefónico). Es "
                                    "informativo: esos valores no se cambian uno por uno desde ahí.")},
                }),
            }};
}
