/*
 * Builds the in-app manual page about the user's own profile, in Spanish, as a value made of a
 * topic key, a Shot style and an ordered list of blocks. The list takes the profile screen part by
 * part: avatar and identity, personal data, theme, and PIN change. A summary box then gathers what
 * is saved at once and what needs a button or a dialog, and an FAQ ends the page. The helpers
 * nest, since columns and box take other blocks as their content, so the result is a small tree
 * and not just a flat list.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// Returns a newly built page on each call, with no input, no conditions and no access to the
// current user, so an administrator and a technician get the same text. The rules quoted are only
// prose: "4 o 6 dígitos" for the PIN, or the "@" an email must contain, are not taken from the
// code that checks them and have to be updated here when those checks change. The saving rules
// appear in the avatar table, the warning, the summary box and the FAQ, while the theme being
// shared by everyone on the computer is in both an info block and the FAQ; edit all the places
// together.
Manual::Page ManualContent::miPerfil()
{
    // Each of the four sections opens with its heading followed directly by its screenshot, and
    // the explanation comes after; keep that pairing when adding a section. The tables pass only
    // headings and rows, with no list of column numbers, and every row matches its heading row:
    // the PIN table has two headings and two cells in each of its three rows. The theme choices
    // are three iconCards calls with a single card apiece, wrapped in columns, which lets each
    // card have its own colour; one call with three cards would give them all the same one. In the
    // summary box, doItem(true, ...) marks what saves by itself, and plain paragraphs hold what
    // the user must confirm.
    return {ManualTopic::MiPerfil,
            Shot::Plain400,
            {
                header(QStringLiteral("account_circle"), Color::Pink, QStringLiteral("Mi Perfil"),
                       QStringLiteral("Gestioná tu información personal, tema visual y PIN de acceso.")),
                section(QStringLiteral("face"), Color::Pink, QStringLiteral("Avatar e identidad")),
                screenshot(QStringLiteral("perfil_avatar_selector.png")),
                paragraph(QStringLiteral("Arriba del perfil se ven tu foto o avatar, tu nombre y tu rol. El avatar identifica "
                                         "quién está conectado; se ve solo acá, en tu perfil.")),
                table({QStringLiteral("Elemento"), QStringLiteral("Acción disponible"), QStringLiteral("Se guarda")},
                      {{QStringLiteral("Avatar / Foto"), QStringLiteral("Tocar la imagen abre el selector de avatar"),
                        QStringLiteral("Automáticamente")},
                       {QStringLiteral("Nombre"), QStringLiteral("Se edita en Datos Personales"),
                        QStringLiteral("Con botón \"Guardar Cambios\"")},
                       {QStringLiteral("Rol"), QStringLiteral("No editable desde esta sección"), QStringLiteral("—")}}),
                info(QStringLiteral("El rol (Administrador, Gerente, Atención, Técnico u otro del sistema) no se puede "
                                    "cambiar desde \"Mi Perfil\": solo lo cambia un administrador, en la sección "
                                    "\"Usuarios\".")),
                section(QStringLiteral("badge"), Color::Blue, QStringLiteral("Datos personales")),
                screenshot(QStringLiteral("perfil_datos_personales.png")),
                paragraph(QStringLiteral("Es tu información de contacto; solo el nombre es obligatorio.")),
                table({QStringLiteral("Campo"), QStringLiteral("Requerido"), QStringLiteral("Detalle")},
                      {{QStringLiteral("Nombre Completo"), QStringLiteral("✅ Sí"), QStringLiteral("No puede estar vacío")},
                       {QStringLiteral("Email"), QStringLiteral("❌ No"), QStringLiteral("Debe tener \"@\" si se completa")},
                       {QStringLiteral("Teléfono"), QStringLiteral("❌ No"),
                        QStringLiteral("Placeholder se ajusta al país del taller")}}),
                warning(QStringLiteral("⚠️ Los cambios de nombre, email y teléfono no se guardan solos: tenés que tocar "
                                       "\"Guardar Cambios\". Si cerrás la sección sin guardar, se pierden.")),
                info(QStringLiteral("El teléfono que cargás acá es información interna del usuario del sistema; el teléfono "
                                    "que sale en los recibos se configura en la sección \"Taller\".")),
                section(QStringLiteral("palette"), Color::Purple, QStringLiteral("Apariencia (tema)")),
                screenshot(QStringLiteral("perfil_tema.png")),
                paragraph(QStringLiteral("Elegís el tema visual del programa; el cambio rige al instante, sin reiniciar.")),
                columns({iconCards(Color::Amber, {{QStringLiteral("light_mode"), QStringLiteral("Claro"),
                                                    QStringLiteral("Fondo blanco, colores claros")}}),
                         iconCards(Color::Indigo, {{QStringLiteral("dark_mode"), QStringLiteral("Oscuro"),
                                                     QStringLiteral("Fondo oscuro, ideal con poca luz")}}),
                         iconCards(Color::Teal, {{QStringLiteral("brightness_auto"), QStringLiteral("Auto"),
                                                   QStringLiteral("Sigue la configuración del sistema operativo")}})}),
                info(QStringLiteral("El tema es una sola preferencia para todo el programa en esta computadora: si un usuario "
                                    "elige \"Oscuro\", los demás también ven el tema oscuro hasta que alguien lo cambie.")),
                section(QStringLiteral("pin"), Color::Red, QStringLiteral("Cambiar PIN")),
                screenshot(QStringLiteral("perfil_cambiar_pin.png")),
                paragraph(QStringLiteral("El botón \"Cambiar PIN\" del bloque del avatar actualiza tu código de acceso.")),
                table({QStringLiteral("Campo"), QStringLiteral("Descripción")},
                      {{QStringLiteral("PIN Actual"),
                        QStringLiteral("Verificación de identidad — debe ser correcto para continuar")},
                       {QStringLiteral("Nuevo PIN"), QStringLiteral("4 o 6 dígitos, debe ser diferente al actual")},
                       {QStringLiteral("Confirmar nuevo PIN"), QStringLiteral("Debe coincidir exactamente con el nuevo PIN")}}),
                tip(QStringLiteral("💡 Cada uno de los tres campos tiene un botón de ojo que muestra u oculta los dígitos. Si "
                                   "olvidaste tu PIN actual, pedile a un administrador que te restablezca el acceso desde "
                                   "\"Usuarios\".")),
                box(Color::BlueGrey, QString(), QStringLiteral("¿Cuándo se guardan los cambios?"),
                    {doItem(true, QStringLiteral("Avatar: Se guarda automáticamente al seleccionarlo")),
                     doItem(true, QStringLiteral("Tema visual: Se aplica y guarda de forma instantánea")),
                     paragraph(QStringLiteral("ⓘ Datos personales: Requiere tocar \"Guardar Cambios\"")),
                     paragraph(QStringLiteral("ⓘ Cambio de PIN: Requiere confirmar en el diálogo"))}),
                faq({
                    {QStringLiteral("¿Puedo cambiar mi rol desde Mi Perfil?"),
                     QStringLiteral("No. Solo un administrador cambia los roles, en la sección \"Usuarios\"; \"Mi Perfil\" "
                                    "solo muestra el rol.")},
                    {QStringLiteral("¿El tema Oscuro/Claro aplica solo para mí?"),
                     QStringLiteral("No. El tema es una sola configuración para todo el programa: el que elijas lo ven "
                                    "todos los usuarios de esta computadora, hasta que alguien lo cambie.")},
                    {QStringLiteral("¿El avatar aparece en algún otro lugar del sistema?"),
                     QStringLiteral("No. El avatar se ve en tu perfil (arriba de \"Mi Perfil\") y en su selector; la "
                                    "barra lateral y la lista de usuarios no lo muestran (la lista muestra las iniciales).")},
                    {QStringLiteral("¿Qué pasa si olvidé el PIN actual al querer cambiarlo?"),
                     QStringLiteral("Por seguridad, el PIN no se puede cambiar sin ingresar el actual. Si lo olvidaste, "
                                    "pedile a un administrador que te restablezca el acceso desde \"Usuarios\".")},
                    {QStringLiteral("¿Los datos personales se guardan automáticamente?"),
                     QStringLiteral("No. Los cambios de nombre, email y teléfono necesitan \"Guardar Cambios\"; si cerrás "
                                    "la sección sin guardar, se pierden.")},
                    {QStringLiteral("¿El teléfono del perfil aparece en los recibos?"),
                     QStringLiteral("No, es información interna del usuario. El teléfono de los recibos y documentos se "
                                    "configura en la sección \"Taller\".")},
                    {QStringLiteral("¿Puedo subir una foto real como avatar?"),
                     QStringLiteral("Sí. El selector ofrece un avatar listo, con el tipo y el color que elijas, o una foto "
                                    "del dispositivo.")},
                    {QStringLiteral("¿Cuándo se guarda el tema que elijo?"),
                     QStringLiteral("Al instante, cuando lo seleccionás: no hace falta ningún botón de guardar.")},
                }),
            }};
}
