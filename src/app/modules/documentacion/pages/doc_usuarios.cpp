/*
 * Supplies the manual's text about users, roles, PINs and permissions as one Manual::Page value.
 * The role defaults are held as small number tables, which two local helpers flatten into rows of
 * ticks and crosses before the page is put together. Those rows then go into the block list as an
 * ordinary table, between literal headings, paragraphs, steps and questions. Nothing here is read
 * from the database or from the running permission checks, so the text and the numbers have to be
 * changed by hand when the program's behaviour changes.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

using namespace Manual;

namespace {

// One module row of the default-permission table: ✓ granted, ✗ not.
QStringList permiso(const QString &modulo, int ver, int crear, int editar, int eliminar)
{
    // Any non-zero number becomes a tick and zero a cross, so the tables below can be written as
    // plain 1 and 0. The marks are non-ASCII characters in the source, like the accents and emoji
    // further down, so the compiler has to read the text as UTF-8 for them to show correctly.
    auto m = [](int v) { return v ? QStringLiteral("✓") : QStringLiteral("✗"); };
    // The cell order has to match the header of the permission table: Módulo, Ver, Crear, Editar,
    // Elim. For example, Clientes with 1, 1, 1, 0 gives the name followed by ✓ ✓ ✓ ✗, which reads
    // as everything except delete. Swapping two arguments would still compile, since all four are
    // ints, and would put a right under the wrong heading.
    return {modulo, m(ver), m(crear), m(editar), m(eliminar)};
}

// A group of the table: its label row, then its five module rows in the order the database seeds them.
void grupo(std::vector<QStringList> &rows, const QString &titulo, const int (&p)[5][4])
{
    // The position in this list is the sole link between a module name and its numbers: modulos[i]
    // labels p[i]. Moving, adding or removing a name therefore means changing the same row in all
    // five role tables, or rights would appear beside the wrong module. The list is static, so it
    // is built on the first call and shared by the later ones. The parameter is a reference to a 5
    // by 4 array, so a table declared with other dimensions is rejected at compile time.
    static const QStringList modulos = {QStringLiteral("Órdenes"), QStringLiteral("Clientes"),
                                        QStringLiteral("Inventario"), QStringLiteral("Reportes"),
                                        QStringLiteral("Configuración")};
    // The four empty strings fill the permission columns, so a label row has five cells like the
    // module rows and the table header. The role name is thus an ordinary row of the same table
    // rather than a separate heading.
    rows.push_back({titulo, QString(), QString(), QString(), QString()});
    // The three leading spaces indent the module names under their role label, which is what sets
    // the two kinds of row apart in the text itself. With the label row, each call appends six
    // rows to whatever the vector already holds. For the Atención table, i = 2 picks Inventario
    // with 1, 0, 0, 0, giving the indented name followed by ✓ ✗ ✗ ✗. The bound of 5 goes with both
    // the module list and the first array dimension, so the three change together.
    for (int i = 0; i < 5; ++i)
        rows.push_back(permiso(QStringLiteral("   ") + modulos[i], p[i][0], p[i][1], p[i][2], p[i][3]));
}

} // namespace

// Works in two stages: the role tables are first expanded into matriz, then the whole page is
// returned as one braced value that uses matriz near its end. In each table the rows are modules,
// in the order grupo() names them, and the columns are Ver, Crear, Editar and Eliminar. The tables
// are static constants, while matriz and the blocks are made anew on each call. A number left out
// of a table's braces would become 0 without an error and so show as a cross, which is why the
// zeros are written out.
Manual::Page ManualContent::usuarios()
{
    // The defaults a new database gets for each role.
    static const int admin[5][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    // View is the one right given here, on the first four modules, and Configuración has none: its
    // row reads ✗ ✗ ✗ ✗. The Técnico card further down says the same in words, read-only in the
    // operating modules and no access to Configuración, so a change to these numbers needs a
    // change to that text too.
    static const int tecnico[5][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    // Órdenes and Clientes allow view, create and edit but not delete, so both rows read ✓ ✓ ✓ ✗.
    // Inventario can be looked at and nothing more, while Reportes and Configuración are closed.
    // The fourth column is 0 in all five rows, which means this role starts with no right to
    // delete anything.
    static const int atencion[5][4] = {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    // Full rights on Órdenes, Clientes and Inventario, view alone on Reportes and nothing on
    // Configuración. It differs from the Gerente table in the last two rows only. This role has
    // rows in the permission table and is named in the paragraph about roles, but it has no card
    // of its own among the role cards.
    static const int encargado[5][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    // Full rights on the first four modules, and view without changes on Configuración, so the
    // last row reads ✓ ✗ ✗ ✗. That single 1 is what separates this role from Encargado in
    // Configuración; in Reportes the difference is create, edit and delete.
    static const int gerente[5][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 0}};
    // Collects the rows of all roles in one flat list, because the page shows a single table and
    // not one per role. The calls that follow append to it, so their order is the order in which
    // the roles are read from top to bottom.
    std::vector<QStringList> matriz;
    // This label says the access is always total, while the other four say "por defecto". The
    // difference matters: the warning near the end of the page states that custom permissions
    // don't limit an administrator, so these ticks describe a fixed rule, and the other groups
    // just a starting point that can be edited per user.
    grupo(matriz, QStringLiteral("Admin (acceso total siempre)"), admin);
    // The label is free text and isn't tied to the array beside it, so the two arguments have to
    // be kept in step by hand. A mismatched pair would compile and show one role's rights under
    // another role's name.
    grupo(matriz, QStringLiteral("Técnico (por defecto)"), tecnico);
    grupo(matriz, QStringLiteral("Atención (por defecto)"), atencion);
    grupo(matriz, QStringLiteral("Encargado (por defecto)"), encargado);
    // After this call matriz holds 30 rows, five groups of one label and five modules. This last
    // group starts at index 24 with its label, followed by Órdenes at 25 and Configuración at 29.
    grupo(matriz, QStringLiteral("Gerente (por defecto)"), gerente);

    // The list order is the reading order, since DocTopicPage adds the blocks one after another.
    // Several rules are told twice, once in a table, box or note and again in the questions: the
    // PIN of 4 or 6 digits, the new role replacing the user's permissions, the steps to reactivate
    // someone, and "Ver" being independent of the other boxes. Change both places together. Each
    // table row has as many cells as its header; for the permission table that is five, matched by
    // the five numbers 2, 1, 1, 1, 1 passed after matriz.
    return {ManualTopic::Usuarios,
            Shot::Plain400,
            {
                header(QStringLiteral("people"), Color::Indigo, QStringLiteral("Usuarios"),
                       QStringLiteral("Gestioná el equipo de trabajo y controlá quién puede hacer qué en el sistema.")),
                section(QStringLiteral("person_add"), Color::Indigo, QStringLiteral("Crear un usuario")),
                screenshot(QStringLiteral("usuarios_formulario.png")),
                paragraph(QStringLiteral("Cada integrante del taller tiene su propio acceso con un PIN numérico. Al crear "
                                         "un usuario definís su nombre, su rol y su PIN.")),
                table({QStringLiteral("Campo"), QStringLiteral("Req."), QStringLiteral("Validación")},
                      {{QStringLiteral("Nombre"), QStringLiteral("✅"), QStringLiteral("Único entre los usuarios activos: no puede repetir el de otro usuario activo")},
                       {QStringLiteral("Email"), QStringLiteral("❌"), QStringLiteral("Debe contener \"@\" si se completa")},
                       {QStringLiteral("Teléfono"), QStringLiteral("❌"), QStringLiteral("Sin validación específica")},
                       {QStringLiteral("Rol"), QStringLiteral("✅"),
                        QStringLiteral("Seleccionable: Admin, Gerente, Atención, Técnico (u otros creados en el sistema)")},
                       {QStringLiteral("Estado"), QStringLiteral("✅"), QStringLiteral("Activo (por defecto) o Suspendido")},
                       {QStringLiteral("PIN"), QStringLiteral("✅"), QStringLiteral("Exactamente 4 o 6 dígitos numéricos")},
                       {QStringLiteral("Confirmar PIN"), QStringLiteral("✅"),
                        QStringLiteral("Debe coincidir exactamente con el PIN")}}),
                info(QStringLiteral("El PIN se guarda como un hash PBKDF2 con una sal aleatoria propia de cada PIN, nunca "
                                    "como texto plano: no se puede leer desde la base de datos. Si un usuario lo olvida, "
                                    "un administrador le asigna uno nuevo desde \"Editar usuario\".")),
                section(QStringLiteral("edit"), Color::Blue, QStringLiteral("Editar un usuario")),
                screenshot(QStringLiteral("usuarios_editar.png")),
                paragraph(QStringLiteral("Los usuarios se editan en Configuración → Usuarios y Permisos: cada fila de la "
                                         "lista tiene a la derecha un botón de lápiz (✏️) que abre el formulario de edición "
                                         "con los datos actuales.")),
                table({QStringLiteral("Campo"), QStringLiteral("Editable"), QStringLiteral("Nota")},
                      {{QStringLiteral("Nombre"), QStringLiteral("✅"), QStringLiteral("Podés cambiar el nombre en cualquier momento")},
                       {QStringLiteral("Email"), QStringLiteral("✅"), QStringLiteral("Opcional — podés dejarlo vacío")},
                       {QStringLiteral("Teléfono"), QStringLiteral("✅"), QStringLiteral("Opcional — podés dejarlo vacío")},
                       {QStringLiteral("Rol"), QStringLiteral("✅"), QStringLiteral("Reemplaza los permisos del usuario por los del nuevo rol")},
                       {QStringLiteral("Estado"), QStringLiteral("✅"), QStringLiteral("Activar o suspender el acceso al sistema")},
                       {QStringLiteral("PIN"), QStringLiteral("✅ (opcional)"),
                        QStringLiteral("Solo se cambia si marcás \"Cambiar PIN\". Si no lo marcás, el PIN actual se mantiene")}}),
                info(QStringLiteral("Un PIN cambiado rige de inmediato: la próxima vez que ese usuario ingrese necesitará "
                                    "el PIN nuevo.")),
                section(QStringLiteral("admin_panel_settings"), Color::Red, QStringLiteral("Roles del sistema")),
                screenshot(QStringLiteral("usuarios_lista.png")),
                paragraph(QStringLiteral("El sistema tiene dos tipos de acceso base, Admin y No-Admin, pero permite roles "
                                         "con nombre propio como Gerente, Atención, Encargado o Técnico, cada uno con sus "
                                         "propios permisos granulares.")),
                iconCards(Color::Red,
                          {{QStringLiteral("admin_panel_settings"), QStringLiteral("Admin"),
                            QStringLiteral("Acceso completo a todos los módulos.\nPuede crear y editar usuarios, gestionar "
                                           "permisos, configurar el taller y crear backups."),
                            Color::Red.name()},
                           {QStringLiteral("manage_accounts"), QStringLiteral("Gerente"),
                            QStringLiteral("Acceso amplio a operaciones del taller.\nPuede ver reportes y gestionar órdenes. "
                                           "Los permisos exactos se configuran de forma granular."),
                            Color::Orange.name()},
                           {QStringLiteral("support_agent"), QStringLiteral("Atención"),
                            QStringLiteral("Orientado a la recepción y trato con clientes.\nPor defecto puede ver y crear "
                                           "órdenes y clientes. Permisos ampliables."),
                            Color::Green.name()},
                           {QStringLiteral("build"), QStringLiteral("Técnico"),
                            QStringLiteral("Acceso operativo básico por defecto.\nSolo lectura en módulos operativos. Sin "
                                           "acceso a Configuración. Permisos ampliables."),
                            Color::Blue.name()}}),
                info(QStringLiteral("El rol define los permisos por defecto; los permisos granulares afinan lo que puede "
                                    "hacer cada persona, sea cual sea su rol.")),
                section(QStringLiteral("toggle_on"), Color::Teal, QStringLiteral("Estado del usuario")),
                paragraph(QStringLiteral("Un usuario que ya no trabaja en el taller se puede suspender: no ingresa más y su "
                                         "historial queda a la vista. Si preferís borrarlo, un administrador lo puede "
                                         "eliminar desde su formulario de edición.")),
                table({QStringLiteral("Estado"), QStringLiteral("Acceso"), QStringLiteral("Aparece en login")},
                      {{QStringLiteral("🟢 Activo"), QStringLiteral("Puede ingresar normalmente"), QStringLiteral("Sí")},
                       {QStringLiteral("⚪ Suspendido"), QStringLiteral("No puede ingresar"), QStringLiteral("No")}}),
                info(QStringLiteral("🆕 FILTRO DE USUARIOS INACTIVOS: la lista muestra por defecto solo los usuarios "
                                    "activos. El toggle \"Mostrar inactivos\" (arriba a la derecha de la lista) muestra "
                                    "también los suspendidos, en gris y con un badge \"INACTIVO\".")),
                box(Color::Teal, QStringLiteral("person"), QStringLiteral("Cómo reactivar un usuario suspendido"),
                    {paragraph(QStringLiteral("1️⃣ Ir a Configuración → Usuarios y Permisos")),
                     paragraph(QStringLiteral("2️⃣ Activar el toggle \"Mostrar inactivos\" (arriba a la derecha)")),
                     paragraph(QStringLiteral("3️⃣ El usuario aparecerá en gris con un badge \"INACTIVO\"")),
                     paragraph(QStringLiteral("4️⃣ Hacer clic en el ícono de lápiz (✏️) junto al usuario")),
                     paragraph(QStringLiteral("5️⃣ En el diálogo de edición, cambiar el Estado a \"Activo\"")),
                     paragraph(QStringLiteral("6️⃣ Guardar cambios → ¡El usuario vuelve a la lista activa!"))}),
                section(QStringLiteral("tune"), Color::Purple, QStringLiteral("Permisos granulares (opcional)")),
                screenshot(QStringLiteral("usuarios_permisos_matriz.png")),
                paragraph(QStringLiteral("En equipos grandes o talleres con roles especializados podés definir, módulo por "
                                         "módulo, qué puede hacer cada usuario. Sin permisos personalizados rigen los del "
                                         "rol.")),
                info(QStringLiteral("💡 INTERFAZ MEJORADA: la sección de permisos se puede colapsar. Un clic en su "
                                    "encabezado \"Permisos de [nombre]\" oculta o muestra la tabla de permisos; mientras "
                                    "está colapsada, la lista de usuarios crece al doble y tenés que desplazarte menos.")),
                steps(QStringLiteral("Cómo configurar permisos"),
                      {QStringLiteral("Entrá a Configuración → Usuarios y Permisos"),
                       QStringLiteral("En la lista, tocá el nombre del usuario para seleccionarlo (se resalta en verde)"),
                       QStringLiteral("La matriz de permisos de abajo muestra los permisos actuales de ese usuario"),
                       QStringLiteral("Marcá o desmarcá los checkboxes que necesitás cambiar"),
                       QStringLiteral("Tocá \"Guardar cambios\" para aplicar — los cambios son inmediatos")},
                      Color::Purple),
                table({QStringLiteral("Módulo"), QStringLiteral("Ver"), QStringLiteral("Crear"), QStringLiteral("Editar"),
                       QStringLiteral("Elim.")},
                      matriz, {2, 1, 1, 1, 1}),
                note(QStringLiteral("Con permisos granulares podés personalizar cualquier combinación para cada usuario "
                                    "individualmente.")),
                info(QStringLiteral("Lógica de dependencias: cada casilla es independiente. Si desmarcás \"Ver\" en un "
                                    "módulo, el usuario deja de ver ese módulo, pero Crear, Editar y Eliminar quedan "
                                    "como estaban.")),
                table({QStringLiteral("Botón rápido"), QStringLiteral("Resultado")},
                      {{QStringLiteral("Acceso Completo"), QStringLiteral("Marca Ver, Crear, Editar y Eliminar en todos los módulos")},
                       {QStringLiteral("Solo Lectura"), QStringLiteral("Marca solo \"Ver\" en todos los módulos")},
                       {QStringLiteral("Restablecer defaults"),
                        QStringLiteral("Vuelve a los permisos por defecto del rol asignado")}}),
                warning(QStringLiteral("⚠️ Los permisos granulares no afectan a los administradores: un administrador "
                                       "siempre tiene acceso completo, aunque tenga permisos personalizados.")),
                steps(QStringLiteral("Configuración inicial recomendada"),
                      {QStringLiteral("Creá el primer administrador (el sistema lo guía en la instalación inicial)"),
                       QStringLiteral("Agregá un usuario por cada miembro del equipo, asignando el rol correspondiente "
                                      "(Gerente, Atención, Técnico)"),
                       QStringLiteral("Probá el acceso: cerrá sesión e ingresá con cada usuario nuevo"),
                       QStringLiteral("Si necesitás permisos específicos, seleccioná el usuario en la lista y configurá la "
                                      "matriz de permisos"),
                       QStringLiteral("Guardá los cambios — son efectivos de inmediato"),
                       QStringLiteral("Documentá los PINs en un lugar físico seguro")},
                      Color::Indigo),
                faq({
                    {QStringLiteral("¿Puedo tener varios administradores?"),
                     QStringLiteral("Sí. Podés crear varios administradores, todos con acceso completo.")},
                    {QStringLiteral("¿Qué pasa si un usuario olvida su PIN?"),
                     QStringLiteral("No hay recuperación automática. Un administrador abre Usuarios y Permisos, toca el "
                                    "lápiz junto al usuario, marca \"Cambiar PIN\" y le asigna uno nuevo, que después el "
                                    "usuario puede cambiar desde \"Mi Perfil\".")},
                    {QStringLiteral("¿Puedo cambiar el rol de un usuario?"),
                     QStringLiteral("Sí: lápiz, nuevo rol en la lista desplegable y guardar. Al guardar, los permisos "
                                    "del usuario pasan a ser los que el nuevo rol tiene por defecto: los permisos "
                                    "granulares que le habías dado se reemplazan, y si hace falta los volvés a marcar.")},
                    {QStringLiteral("¿Puedo eliminar un usuario?"),
                     QStringLiteral("Sí. Un administrador lo elimina desde el lápiz → Eliminar. No podés eliminar tu "
                                    "propio usuario ni al único administrador. Si solo querés que no ingrese más, "
                                    "suspendelo: así conservás su historial a la vista.")},
                    {QStringLiteral("¿Cómo reactivo un usuario suspendido?"),
                     QStringLiteral("Activá \"Mostrar inactivos\" arriba de la lista de usuarios: el usuario suspendido "
                                    "aparece en gris con el badge \"INACTIVO\". Tocá el lápiz, poné el Estado en "
                                    "\"Activo\" y guardá: vuelve a la lista de activos.")},
                    {QStringLiteral("¿Un técnico puede cambiar su propio PIN?"),
                     QStringLiteral("Sí. Desde \"Mi Perfil\" cualquier usuario puede cambiar su PIN después de ingresar "
                                    "el actual.")},
                    {QStringLiteral("¿Los permisos granulares son obligatorios?"),
                     QStringLiteral("No, son opcionales: sin ellos rigen los permisos por defecto del rol.")},
                    {QStringLiteral("¿Qué pasa si desmarco \"Ver\" en un módulo?"),
                     QStringLiteral("El usuario deja de ver ese módulo. Las otras casillas (Crear, Editar, Eliminar) no "
                                    "cambian: si ya no las necesita, desmarcalas también.")},
                    {QStringLiteral("¿Para qué sirve colapsar la sección de permisos?"),
                     QStringLiteral("Colapsar la tabla de permisos (con un clic en su encabezado) agranda la lista de "
                                    "usuarios al doble, lo que ayuda cuando hay muchos usuarios.")},
                    {QStringLiteral("¿Cuál es la diferencia entre Gerente, Atención y Técnico?"),
                     QStringLiteral("Los tres son roles no-admin; difieren en el nombre y en los permisos con los que "
                                    "empiezan (ver la tabla de permisos por defecto), y a cada uno le podés dar permisos "
                                    "granulares propios, por ejemplo Configuración para Gerente o crear Clientes para "
                                    "Atención.")},
                    {QStringLiteral("¿Puedo dar acceso a Configuración a un técnico?"),
                     QStringLiteral("Sí, con permisos granulares: seleccioná al usuario en la lista, marcá las casillas "
                                    "del módulo \"Configuración\" en la matriz y guardá.")},
                    {QStringLiteral("¿PIN de 4 o 6 dígitos, cuál es mejor?"),
                     QStringLiteral("4 dígitos son más fáciles de recordar y alcanzan para talleres chicos; 6 dígitos "
                                    "son más seguros y se recomiendan con datos sensibles o muchos usuarios.")},
                }),
            }};
}
