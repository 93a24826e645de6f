/*
 * Builds the manual's page on the system settings: application details, the database file, manual
 * backups and the data reset. It is one return statement that fills a Manual::Page with a topic, a
 * screenshot style and a flat list of blocks made by helpers. The text only describes these
 * operations; nothing here opens the database, makes a backup or deletes data. One block links to
 * the page on automatic backups, and the rest stands on its own.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

// Some facts are told more than once and must be kept in step. That photos and the logo stay out
// of the backup is said in the backup paragraph and again in the questions. The
// .pre_restore_backup name is in the restore steps and in its own question, which adds that the
// next restore overwrites that copy. The .quorvbackup extension is in the paragraph and in the
// restore steps. A reader may look at just one of these places, so a half-made edit leaves them
// with wrong advice about their data.
Manual::Page ManualContent::sistema()
{
    // The list is flat: a section() does not hold the blocks after it, so its place alone ties
    // them to a heading. Moving the reset warning above its section(), for example, would leave it
    // among the backup blocks. Long texts are split into adjacent literals that the compiler joins
    // with nothing between them, which is why the pieces end in a space. The link card names its
    // target by ManualTopic value, so a removed topic fails to compile, whereas a mistyped
    // screenshot file name compiles unnoticed.
    return {ManualTopic::Sistema,
            Shot::FramedRedDetail,
            {
                header(QStringLiteral("settings_applications"), Color::DarkBlue, QStringLiteral("Sistema"),
                       QStringLiteral("Centro de control técnico: información de la app, base de datos, backups")),
                section(QStringLiteral("info_outline"), Color::BlueGrey, QStringLiteral("Información de la aplicación")),
                paragraph(QStringLiteral(
                    "Esta parte de la configuración muestra los datos técnicos de tu instalación: la versión de Quorvex, "
                    "la plataforma (el sistema operativo, por ejemplo Windows o Linux) y el tipo de entorno (Desktop). "
                    "Conviene consultarla cuando reportás un problema a soporte técnico o cuando querés saber si tenés "
                    "instalada la versión más reciente.")),
                screenshot(QStringLiteral("sistema_info_app.png")),
                section(QStringLiteral("storage"), Color::Teal, QStringLiteral("Base de datos")),
                paragraph(QStringLiteral(
                    "Muestra el estado del archivo de datos: versión del esquema, tamaño en disco, fecha de la última "
                    "modificación y la ubicación exacta del archivo .db. Sirve para seguir el crecimiento de los datos y "
                    "para encontrar el archivo cuando soporte lo necesita.")),
                screenshot(QStringLiteral("sistema_base_datos.png")),
                warning(QStringLiteral("⚠️ Nunca muevas, renombres ni borres a mano el archivo .db: la aplicación dejaría "
                                       "de funcionar. Para copiar o recuperar tus datos usá Crear Backup y Restaurar.")),
                section(QStringLiteral("backup"), Color::Orange, QStringLiteral("Copias de seguridad (Backups manuales)")),
                paragraph(QStringLiteral(
                    "Desde aquí se crean y se restauran copias completas de la base de datos (clientes, equipos, órdenes, "
                    "inventario, usuarios y configuración). Los archivos de backup se guardan con la extensión "
                    ".quorvbackup. Las fotos de los equipos, las fotos de los usuarios y el logo del taller son archivos "
                    "aparte: el backup no los incluye, copialos vos junto con el backup.")),
                steps(QStringLiteral("Crear un backup"),
                      {QStringLiteral("Hacé clic en \"Crear Backup\""),
                       QStringLiteral("Elegí dónde guardar el archivo (se sugiere un nombre con fecha y hora automáticamente)"),
                       QStringLiteral("Esperá la notificación de éxito"),
                       QStringLiteral("Guardá el archivo en al menos dos lugares: tu PC y un disco externo o la nube")}),
                steps(QStringLiteral("Restaurar un backup"),
                      {QStringLiteral("Hacé clic en \"Restaurar\""),
                       QStringLiteral("Leé la advertencia — se sobrescribirán todos los datos actuales"),
                       QStringLiteral("El sistema crea un backup automático de seguridad (.pre_restore_backup) antes de continuar"),
                       QStringLiteral("Seleccioná el archivo .quorvbackup a restaurar"),
                       QStringLiteral("La aplicación se reinicia automáticamente al finalizar")}),
                tip(QStringLiteral("💡 Hacé un backup cada semana y siempre antes de actualizaciones importantes. Guardá "
                                   "copias en al menos dos lugares distintos (tu PC más la nube o un disco externo).")),
                linkCard(ManualTopic::BackupsAutomaticos, QStringLiteral("schedule"), Color::DarkBlue,
                         QStringLiteral("Backups Automáticos"),
                         QStringLiteral("Configurá el sistema para que haga backups solo, sin que vos te acuerdes.")),
                section(QStringLiteral("delete_forever"), Color::Red, QStringLiteral("Resetear datos")),
                paragraph(QStringLiteral(
                    "Borra absolutamente todos los datos del taller y devuelve la aplicación a su estado inicial (el "
                    "asistente de configuración). La acción es permanente e irreversible.")),
                warning(QStringLiteral("🚨 Nunca uses \"Resetear datos\" como limpieza de rutina. Usalo solo si vendés la "
                                       "computadora, si los datos están gravemente dañados o para empezar de cero, y "
                                       "siempre después de un backup completo.")),
                faq({
                    {QStringLiteral("¿Con qué frecuencia debo hacer backups?"),
                     QStringLiteral("Como mínimo una vez por semana, y más seguido si cargás muchas órdenes por día. La "
                                    "regla práctica: ¿cuántos datos estás dispuesto a perder si la PC se rompe mañana?")},
                    {QStringLiteral("¿Dónde guardo los backups?"),
                     QStringLiteral("En al menos dos lugares: tu PC (en una carpeta distinta de la instalación del "
                                    "programa) y un lugar externo como un pendrive, un disco externo o una carpeta en la "
                                    "nube. Nunca solo en la carpeta de la base de datos.")},
                    {QStringLiteral("¿El backup incluye las fotos de los equipos?"),
                     QStringLiteral("No. El backup guarda la base de datos completa, que solo anota dónde está cada foto. "
                                    "Las fotos de los equipos y de los usuarios y el logo del taller quedan en sus "
                                    "archivos: copiá también esas carpetas si querés conservarlas.")},
                    {QStringLiteral("¿Puedo recuperar datos después de \"Resetear datos\"?"),
                     QStringLiteral("No. La acción es irreversible y la única forma de volver atrás es restaurar un "
                                    "backup hecho antes. Hacé siempre un backup primero.")},
                    {QStringLiteral("¿Qué es el archivo .pre_restore_backup?"),
                     QStringLiteral("En cada restauración el sistema guarda una copia de la base de datos actual con ese "
                                    "nombre, como red de seguridad. La próxima restauración lo sobrescribe: si lo "
                                    "necesitás, cambiale el nombre o movelo a otro lugar.")},
                }),
            }};
}
