/*
 * Builds the manual page on automatic backups as plain data: a topic, a screenshot setting and an
 * ordered list of blocks that the page widget receives for display. The blocks come from the
 * helpers of the Manual namespace, plus one local helper for the recommended setups. The reader is
 * led from what the backups are, through switching them on, frequency, time, day, folder and
 * rotation, to recommended setups, a way to test them, the status boxes, warnings and questions.
 * No setting is read or changed here, so the values in the text are fixed words that do not follow
 * the program's configuration.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

namespace {

// Makes one recommended setup as a coloured box holding two blocks: the subtitle as a note, then
// the settings as a paragraph. The three workshop sizes on the page go through it, so a change to
// the layout here reaches them all. The settings are a ready-made sentence whose parts are
// separated by a middle dot, and nothing checks them against the limits given elsewhere on the
// page. They have to be compared by hand: the small workshop keeps 4 backups and the large one
// 14–30, both within the stated range of 3 to 30.
Block perfil(const QColor &color, const QString &icon, const QString &title, const QString &subtitle,
             const QString &settings)
{
    // The order in the inner list is the order of the blocks in the box, so the description of the
    // workshop comes before its settings.
    return box(color, icon, title, {note(subtitle), paragraph(settings)});
}

} // namespace

// Several facts are told more than once, and an edit has to reach each place. The day limit of 28
// stands in both tables and in a question; the rule that missed backups are not made up for stands
// in the first paragraph and in a question; the fallback folder appears in the folder section and
// again in a question. The sample file name must also keep to its pattern: in 20260115_0300 the
// first eight digits fill YYYYMMDD and the last four HHMM, which is 03:00, the hour used in the
// other examples.
Manual::Page ManualContent::backupsAutomaticos()
{
    // The list order is the reading order, and a section block is followed by the blocks that
    // belong to it. In the tables each row has as many cells as there are headings, three in the
    // frequency and day tables and two in the folder one, so a new column needs a cell in every
    // row; the dash fills the cell for the daily frequency, which has no extra setting. In the
    // warnings box, true goes with advice to follow and false with things to avoid. Long texts are
    // adjacent literals joined without a separator, so the space at the end of a piece must stay.
    return {ManualTopic::BackupsAutomaticos,
            Shot::PlainFree,
            {
                header(QStringLiteral("schedule"), Color::DarkBlue, QStringLiteral("Backups Automáticos"),
                       QStringLiteral("Configurá Quorvex para que proteja tus datos solo, sin que tengas que acordarte."),
                       true),
                section(QStringLiteral("help_outline"), Color::Blue, QStringLiteral("¿Qué son los backups automáticos?")),
                screenshot(QStringLiteral("backups_auto_panel.png")),
                paragraph(QStringLiteral(
                    "Son copias que el programa hace por su cuenta. Una vez configurados, el sistema revisa cada minuto "
                    "si llegó la hora de hacer el backup según la frecuencia elegida. El programa tiene que estar abierto "
                    "a esa hora: si la PC estaba apagada o el programa cerrado, ese backup no se hace y el próximo se "
                    "hará en la siguiente fecha programada.")),
                info(QStringLiteral("Los backups automáticos se guardan en la carpeta configurada con el nombre "
                                    "quorvex_auto_YYYYMMDD_HHMM.quorvbackup, por ejemplo "
                                    "quorvex_auto_20260115_0300.quorvbackup"),
                     true),
                section(QStringLiteral("toggle_on"), Color::Green, QStringLiteral("Activar los backups automáticos")),
                paragraph(QStringLiteral(
                    "Andá a Configuración → Sistema → Backups Automáticos y encendé el interruptor principal. Mientras "
                    "está encendido, el sistema queda atento en segundo plano. Si lo apagás se detienen los backups "
                    "programados, pero no se borra ninguno de los archivos ya creados.")),
                section(QStringLiteral("event_repeat"), Color::Purple, QStringLiteral("Frecuencia")),
                screenshot(QStringLiteral("backups_auto_frecuencia.png")),
                paragraph(QStringLiteral("Elegís cada cuánto tiempo se genera el backup automático:")),
                table({QStringLiteral("Frecuencia"), QStringLiteral("Cuándo ejecuta"), QStringLiteral("Parámetro extra")},
                      {{QStringLiteral("Diario"), QStringLiteral("Todos los días a la hora configurada"), QStringLiteral("—")},
                       {QStringLiteral("Semanal"), QStringLiteral("Un día de la semana a la hora configurada"),
                        QStringLiteral("Elegís Lunes a Domingo")},
                       {QStringLiteral("Mensual"), QStringLiteral("Un día del mes a la hora configurada"),
                        QStringLiteral("Elegís día 1 al 28")}}),
                section(QStringLiteral("access_time"), Color::Orange, QStringLiteral("Hora de ejecución")),
                paragraph(QStringLiteral(
                    "La hora exacta se configura con el formato HH:mm (por ejemplo 03:00). El sistema hace el backup si "
                    "la aplicación está abierta dentro de los 5 minutos siguientes a la hora configurada.")),
                tip(QStringLiteral("💡 Programá el backup de madrugada (03:00 AM), cuando el taller está cerrado y la PC "
                                   "queda encendida, con el programa abierto y sin uso intenso.")),
                section(QStringLiteral("calendar_today"), Color::Teal, QStringLiteral("Día específico")),
                paragraph(QStringLiteral("Solo aplica para frecuencia semanal y mensual:")),
                table({QStringLiteral("Frecuencia"), QStringLiteral("Campo"), QStringLiteral("Rango")},
                      {{QStringLiteral("Semanal"), QStringLiteral("Día de la semana"), QStringLiteral("Lunes (1) a Domingo (7)")},
                       {QStringLiteral("Mensual"), QStringLiteral("Día del mes"),
                        QStringLiteral("1 al 28 (evita problemas con meses cortos)")}}),
                section(QStringLiteral("folder"), Color::Amber700, QStringLiteral("Carpeta de destino")),
                screenshot(QStringLiteral("backups_auto_carpeta.png")),
                paragraph(QStringLiteral(
                    "Es la carpeta que recibe los archivos de backup. Si no configurás ninguna, el sistema usa la carpeta "
                    "por defecto del sistema operativo:")),
                table({QStringLiteral("Sistema operativo"), QStringLiteral("Carpeta por defecto")},
                      {{QStringLiteral("Windows"), QStringLiteral("C:\\Users\\[usuario]\\Documents\\Quorvex\\Backups")},
                       {QStringLiteral("Linux"), QStringLiteral("/home/[usuario]/Documents/Quorvex/Backups")}}),
                note(QStringLiteral("Podés cambiar la carpeta en cualquier momento. Si la carpeta configurada no existe, "
                                    "el sistema vuelve solo a la carpeta por defecto.")),
                section(QStringLiteral("autorenew"), Color::Red, QStringLiteral("Backups a mantener (rotación)")),
                paragraph(QStringLiteral(
                    "Indicás cuántos archivos de backup automático guarda la carpeta como máximo (mínimo 3, máximo 30, 7 "
                    "por defecto). Cuando un backup nuevo supera el límite, el archivo más antiguo se borra "
                    "automáticamente. La rotación nunca borra los backups manuales, solo los automáticos (los que se "
                    "llaman quorvex_auto_...).")),
                section(QStringLiteral("tune"), Color::Yellow700, QStringLiteral("Configuraciones recomendadas")),
                perfil(Color::Green, QStringLiteral("storefront"), QStringLiteral("Taller pequeño"),
                       QStringLiteral("Pocas órdenes diarias"),
                       QStringLiteral("Frecuencia: Semanal (Viernes) · Hora: 23:00 · Backups a mantener: 4")),
                perfil(Color::Blue, QStringLiteral("store"), QStringLiteral("Taller mediano"),
                       QStringLiteral("Actividad diaria regular"),
                       QStringLiteral("Frecuencia: Diario · Hora: 03:00 · Backups a mantener: 7")),
                perfil(Color::Indigo, QStringLiteral("business"), QStringLiteral("Taller grande / alta rotación"),
                       QStringLiteral("Muchas órdenes, datos críticos"),
                       QStringLiteral("Frecuencia: Diario · Hora: 03:00 · Backups a mantener: 14–30")),
                section(QStringLiteral("science"), Color::Cyan, QStringLiteral("Probar la configuración")),
                paragraph(QStringLiteral(
                    "No hay un botón para forzar un backup automático. Para probar que todo funciona antes de confiar "
                    "en el sistema, programá la hora unos minutos más adelante, dejá el programa abierto y verificá que "
                    "aparezca el archivo en la carpeta de destino; después volvé a tu hora habitual.")),
                section(QStringLiteral("dashboard"), Color::BlueGrey, QStringLiteral("Cuadro de estado")),
                paragraph(QStringLiteral(
                    "Debajo de los campos, con los backups automáticos encendidos, hay dos recuadros. El primero dice la "
                    "configuración actual en una frase (por ejemplo \"Configuración actual: Todos los días a las "
                    "03:00\") y, si ya se hizo alguno, la fecha y hora del último backup automático. El segundo, "
                    "\"Próximo backup automático\", dice cuándo toca el siguiente. La carpeta de destino y la cantidad "
                    "de backups a mantener se ven en sus propios campos, arriba.")),
                box(Color::Orange, QStringLiteral("warning_amber"), QStringLiteral("Recomendaciones críticas"),
                    {doItem(true, QStringLiteral("Usá la carpeta de destino por defecto hasta que entiendas el sistema")),
                     doItem(true, QStringLiteral("Verificá que la PC quede encendida a la hora programada")),
                     doItem(true, QStringLiteral("Probá programando la hora unos minutos más adelante antes de confiar en el sistema")),
                     doItem(true, QStringLiteral("Combiná backups automáticos con backups manuales semanales")),
                     doItem(false, QStringLiteral("No configures la carpeta de backups dentro de la misma instalación de Quorvex")),
                     doItem(false, QStringLiteral("No configures un límite muy bajo (menos de 5) si usás frecuencia diaria")),
                     doItem(false, QStringLiteral("No apagues la PC justo a la hora del backup programado"))}),
                faq({
                    {QStringLiteral("¿Qué pasa si la PC estaba apagada a la hora del backup?"),
                     QStringLiteral("Ese backup no se hace. El sistema no recupera después los backups perdidos: el "
                                    "siguiente se hace en la próxima fecha programada. Si te pasa seguido, elegí una hora "
                                    "en la que la PC esté encendida con el programa abierto, o hacé un backup manual.")},
                    {QStringLiteral("¿Los backups automáticos reemplazan a los backups manuales?"),
                     QStringLiteral("No, se complementan. Los automáticos son la red de seguridad de todos los días; los "
                                    "manuales importan antes de actualizaciones, de cambios grandes de configuración o "
                                    "para guardar copias en otros dispositivos.")},
                    {QStringLiteral("¿Qué archivos se eliminan con la rotación?"),
                     QStringLiteral("Solo los archivos llamados quorvex_auto_... .quorvbackup de la carpeta configurada. "
                                    "Los backups manuales tienen otro nombre y nunca se borran automáticamente.")},
                    {QStringLiteral("¿Puedo tener el mismo backup en varias carpetas?"),
                     QStringLiteral("No directamente: el sistema guarda solo en la carpeta configurada. Las copias "
                                    "adicionales las hacés a mano o con un servicio de sincronización en la nube.")},
                    {QStringLiteral("¿Qué pasa si configuro una carpeta que no existe?"),
                     QStringLiteral("El sistema detecta que la carpeta no existe y usa en su lugar la carpeta por defecto "
                                    "(Documents/Quorvex/Backups en la carpeta de tu usuario), que crea si hace falta.")},
                    {QStringLiteral("¿Por qué el límite máximo de días del mes es 28?"),
                     QStringLiteral("Para evitar problemas con los meses cortos: febrero tiene 28 o 29 días, y con el día "
                                    "31 el backup nunca se haría en los meses más cortos.")},
                    {QStringLiteral("¿Cómo sé si el backup automático se ejecutó correctamente?"),
                     QStringLiteral("El cuadro de estado de la pantalla de backups automáticos muestra la fecha y hora del "
                                    "último backup. Además, en la carpeta de destino tiene que haber un archivo con la "
                                    "fecha de hoy.")},
                    {QStringLiteral("¿Puedo restaurar un backup automático igual que uno manual?"),
                     QStringLiteral("Sí. Los archivos .quorvbackup son iguales, hechos a mano o automáticamente, y se "
                                    "restauran con \"Restaurar\" en la parte de backups de la sección Sistema.")},
                }),
            }};
}
