/*
 * Builds the manual's page on navigation: a topic, a screenshot style and an ordered list of
 * blocks made by the helpers of the Manual namespace. Nearly all of it is fixed Spanish text, so
 * neither the user's role nor the permissions are consulted while the page is put together. The
 * exception is the sample side bar, a tree of real widgets coloured from the current theme; its
 * builder is passed to custom() uncalled and needs a parent widget when it runs. A second local
 * helper gives step lists an icon of their own. The module order is written out by hand in several
 * places that have to agree.
 */
#include "modules/documentacion/pages/doc_topic_page.h"

#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/theme_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

using namespace Manual;

namespace {

// A picture of the side bar drawn with ordinary widgets: the same sample for every user.
QWidget *vistaPreviaSidebar(QWidget *parent)
{
    // The colours are read once, when the function runs, and those used in style sheets are turned
    // into text there and then. A preview built under one theme therefore keeps those strings
    // after a theme change, until the function is called again to build a new one.
    const ThemeColors &c = QuorvTheme::current().colors;
    auto *holder = new QWidget(parent);
    // The row exists only to hold the box at the left: the box has a fixed width of 200 and the
    // stretch after it takes whatever is left. On a page 700 wide, 500 stays empty to its right.
    // Without the stretch the layout would be free to place the box elsewhere in that space.
    auto *holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    auto *box = new QFrame(holder);
    box->setObjectName(QStringLiteral("manualSidebarPreview"));
    box->setFixedWidth(200);
    // The object name in the selector limits the border and background to this one frame. QLabel
    // derives from QFrame and style sheets cascade to children, so a plain QFrame selector would
    // draw a rounded border around the labels, the rows and the head as well. The name set above
    // and the one in the selector must stay equal. The divider goes through rgba() since
    // QColor::name() writes only #rrggbb and would lose its alpha.
    box->setStyleSheet(QStringLiteral("QFrame#manualSidebarPreview { background: %1; border: 1px solid %2; border-radius: 10px; }")
                           .arg(c.surface.name(), QuorvTheme::rgba(c.divider)));
    holderRow->addWidget(box);
    holderRow->addStretch();
    auto *col = new QVBoxLayout(box);
    // The margin of 1 at the left, top and right leaves room for the box's 1px border, which the
    // head's fill would otherwise run up against; the 8 at the bottom keeps the sign-out entry
    // clear of the rounded corners.
    col->setContentsMargins(1, 1, 1, 8);
    col->setSpacing(2);
    // Labels start out as children of the box, but adding them to a layout that belongs to another
    // widget moves them under that widget, so the same lambda serves the head, the rows and the
    // sign-out entry. The transparent background lets the head's fill or the active row's tint
    // show behind the text. The style argument must arrive complete: callers fill in their own
    // colour first, and the finished string then replaces %1 here.
    auto texto = [box](const QString &t, const QString &style) {
        auto *l = new QLabel(t, box);
        l->setStyleSheet(QStringLiteral("QLabel { background: transparent; %1 }").arg(style));
        return l;
    };
    // A copy is taken because the alpha is changed and the theme's own colour must stay as it is.
    // At 0.5 the head is an even mix of this colour and the box's surface behind it.
    QColor headFill = c.surfaceContainerHighest;
    headFill.setAlphaF(0.5);
    auto *head = new QFrame(box);
    head->setObjectName(QStringLiteral("manualPreviewHead"));
    // The 9px radius is the box's 10px less its 1px border, so the head's top corners follow the
    // inside of the frame. Only the top two are rounded, because the rows continue straight below.
    // Change one radius and the other has to follow.
    head->setStyleSheet(QStringLiteral("QFrame#manualPreviewHead { background: %1; border-top-left-radius: 9px;"
                                       " border-top-right-radius: 9px; }")
                            .arg(QuorvTheme::rgba(headFill)));
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(10, 10, 10, 10);
    headRow->addWidget(new ThemeIcon(QStringLiteral("store"), 20, Color::Teal, head));
    // This layout is created without a parent and filled before it is attached. That works because
    // addLayout() below takes ownership of it and moves its labels under the head; if that call
    // were dropped, the layout would leak and the labels would stay loose in the box.
    auto *headText = new QVBoxLayout;
    headText->setSpacing(0);
    headText->addWidget(texto(QStringLiteral("Mi Taller"), QStringLiteral("font-size: 11px; font-weight: 700;")));
    headText->addWidget(texto(QStringLiteral("Carlos · Admin"),
                              QStringLiteral("font-size: 10px; color: %1;").arg(c.textSecondary.name())));
    headRow->addLayout(headText, 1);
    col->addWidget(head);
    // Each entry holds the icon name, the visible text and whether it is drawn as the active
    // module. The order is the one the page states in its module table and in its answer about
    // reordering, so a module added, removed or moved here must change there too. Nothing enforces
    // a single active entry: a second true would simply highlight two rows.
    const QList<std::tuple<QString, QString, bool>> entradas = {
        {QStringLiteral("dashboard"), QStringLiteral("Dashboard"), true},
        {QStringLiteral("assignment"), QStringLiteral("Órdenes"), false},
        {QStringLiteral("people"), QStringLiteral("Clientes"), false},
        {QStringLiteral("devices"), QStringLiteral("Equipos"), false},
        {QStringLiteral("inventory_2"), QStringLiteral("Inventario"), false},
        {QStringLiteral("bar_chart"), QStringLiteral("Reportes"), false},
        {QStringLiteral("menu_book"), QStringLiteral("Manual"), false},
        {QStringLiteral("settings"), QStringLiteral("Configuración"), false},
    };
    for (const auto &[icono, nombre, activa] : entradas) {
        auto *row = new QFrame(box);
        row->setObjectName(QStringLiteral("manualPreviewRow"));
        // The tint is the accent at 15 % opacity, so what the eye sees depends on the surface
        // below: over a white surface, a channel that is 0 in the accent shows as about 217, which
        // is 0.85 × 255. That is why the text shade further down is chosen against the tint laid
        // over c.surface and not against the tint alone.
        QColor tint = Color::Teal;
        tint.setAlphaF(0.15);
        // Inactive rows get no style sheet at all and show the box's surface. The rows share one
        // object name without clashing, because each sheet is set on its own row and reaches no
        // sibling.
        if (activa)
            row->setStyleSheet(QStringLiteral("QFrame#manualPreviewRow { background: %1; border-radius: 6px; }")
                                   .arg(QuorvTheme::rgba(tint)));
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(10, 5, 10, 5);
        r->setSpacing(8);
        // The icon keeps the plain accent, while the label beside it uses the adjusted shade,
        // picked with the contrast level for normal text.
        r->addWidget(new ThemeIcon(icono, 16, activa ? Color::Teal : c.textSecondary, row));
        // The active entry's teal in the shade that reads on its tint.
        const QColor activo =
            TextShade::shadeFor(Color::Teal, ColorContrast::over(tint, c.surface), ColorContrast::kNormalText);
        // The stretch of 1 gives the label all the width the icon leaves, so the names start at
        // the same x in every row. Inactive labels name no colour and take the inherited one.
        r->addWidget(texto(nombre, activa ? QStringLiteral("font-size: 12px; font-weight: 700; color: %1;").arg(activo.name())
                                          : QStringLiteral("font-size: 12px;")),
                     1);
        col->addWidget(row);
    }
    auto *linea = new QFrame(box);
    linea->setFixedHeight(1);
    // No selector is needed here, unlike in the frames above: a bare declaration also applies to
    // child widgets, and this line has none.
    linea->setStyleSheet(QStringLiteral("background: %1;").arg(QuorvTheme::rgba(c.divider)));
    col->addWidget(linea);
    // The sign-out entry needs no background, so it is a bare layout instead of a frame. Its left
    // margin of 10 and spacing of 8 repeat those of the module rows to keep icons and texts
    // aligned.
    auto *salir = new QHBoxLayout;
    salir->setContentsMargins(10, 5, 10, 0);
    salir->setSpacing(8);
    // Icon and text take two different theme colours, error and errorText, so a change to one does
    // not recolour the other.
    salir->addWidget(new ThemeIcon(QStringLiteral("logout"), 16, c.error, box));
    salir->addWidget(texto(QStringLiteral("Cerrar sesión"), QStringLiteral("font-size: 12px; color: %1;").arg(c.errorText.name())), 1);
    col->addLayout(salir);
    // The caller gets a pointer to a widget that its parent already owns. Everything inside hangs
    // from it through Qt's parent links, so deleting the holder frees the whole preview. With a
    // null parent the caller would have to delete it.
    return holder;
}

// Makes a step list that carries its own icon. The arguments come in the order box() uses, colour
// and icon first, while steps() wants title, lines and colour, so they are rearranged in the call.
Block rutina(const QColor &color, const QString &icon, const QString &title, const QStringList &lines)
{
    // steps() takes no icon in this call, so the field is set on the returned block afterwards,
    // replacing whatever steps() left there. The block is a local value, so no other list is
    // affected.
    Block b = steps(title, lines, color);
    b.icon = icon;
    return b;
}

} // namespace

// Returns the whole page as one value, with its blocks in reading order: side bar, modules, roles,
// platforms, routines, problems and questions. The text makes promises about the program, such as
// a side bar that cannot be hidden, a session that does not expire and a start on the Dashboard.
// Nothing ties those sentences to the code that behaves that way, so a change in behaviour has to
// be carried over by hand. Some facts appear twice: the fixed bar is in the first paragraph and in
// a question.
Manual::Page ManualContent::navegacion()
{
    // The braces are positional: topic, screenshot style, then blocks. Each table row has as many
    // cells as its table has headings, and the module table adds four numbers, one per column, so
    // a new column there means touching the headings, all eight rows and the numbers. The role
    // facts also repeat: Reportes is marked as conditional for a technician in the table, in the
    // blue box and in a question. The preview goes in as a function, without parentheses, because
    // no parent widget exists at this point.
    return {ManualTopic::Navegacion,
            Shot::Plain400,
            {
                header(QStringLiteral("explore"), Color::Teal600, QStringLiteral("Navegación"),
                       QStringLiteral("Cómo moverse por los módulos y qué puede ver cada rol.")),
                section(QStringLiteral("view_sidebar"), Color::Teal, QStringLiteral("Estructura de la barra lateral")),
                screenshot(QStringLiteral("nav_sidebar_completa.png")),
                paragraph(QStringLiteral("La barra lateral está siempre visible a la izquierda: no se puede ocultar, "
                                         "colapsar ni cambiar de ancho.")),
                custom(QStringLiteral("Vista previa de la barra lateral"), vistaPreviaSidebar),
                table({QStringLiteral("Elemento"), QStringLiteral("Descripción")},
                      {{QStringLiteral("Logo del taller"), QStringLiteral("Imagen del negocio (configurable en Taller)")},
                       {QStringLiteral("Nombre del taller"), QStringLiteral("Nombre comercial del negocio")},
                       {QStringLiteral("Usuario actual"), QStringLiteral("Nombre del técnico conectado")},
                       {QStringLiteral("Rol"), QStringLiteral("Administrador o Técnico")}}),
                section(QStringLiteral("apps"), Color::Blue, QStringLiteral("Módulos disponibles")),
                screenshot(QStringLiteral("nav_modulo_activo.png")),
                paragraph(QStringLiteral("Solo se muestran los módulos para los que tenés permiso, y el módulo activo se "
                                         "resalta en turquesa. El Manual y Configuración los ve todo usuario.")),
                table({QStringLiteral("Módulo"), QStringLiteral("Admin"), QStringLiteral("Técnico"),
                       QStringLiteral("Descripción breve")},
                      {{QStringLiteral("Dashboard"), QStringLiteral("✅"), QStringLiteral("✅"),
                        QStringLiteral("KPIs, alertas, notas rápidas")},
                       {QStringLiteral("Órdenes"), QStringLiteral("✅"), QStringLiteral("✅"),
                        QStringLiteral("Gestión Kanban de reparaciones")},
                       {QStringLiteral("Clientes"), QStringLiteral("✅"), QStringLiteral("✅"),
                        QStringLiteral("Base de datos de clientes")},
                       {QStringLiteral("Equipos"), QStringLiteral("✅"), QStringLiteral("✅"),
                        QStringLiteral("Catálogo de equipos registrados")},
                       {QStringLiteral("Inventario"), QStringLiteral("✅"), QStringLiteral("✅"),
                        QStringLiteral("Stock de repuestos y productos")},
                       {QStringLiteral("Reportes"), QStringLiteral("✅"), QStringLiteral("⚠️"),
                        QStringLiteral("Según los permisos del usuario — configurable")},
                       {QStringLiteral("Manual"), QStringLiteral("✅"), QStringLiteral("✅"),
                        QStringLiteral("Esta guía de uso")},
                       {QStringLiteral("Configuración"), QStringLiteral("✅"), QStringLiteral("⚠️"),
                        QStringLiteral("Solo \"Mi Perfil\" por defecto")}},
                      {1.5, 0.8, 0.8, 2.5}),
                section(QStringLiteral("lock"), Color::Red, QStringLiteral("Acceso según rol")),
                screenshot(QStringLiteral("nav_login.png")),
                columns({box(Color::Red, QStringLiteral("admin_panel_settings"), QStringLiteral("Administrador"),
                             {bullet(QStringLiteral("Acceso completo a todos los módulos")),
                              bullet(QStringLiteral("Crear, editar y eliminar en todo")),
                              bullet(QStringLiteral("Gestionar usuarios y permisos")),
                              bullet(QStringLiteral("Backups y configuración del sistema"))}),
                         box(Color::Blue, QStringLiteral("build"), QStringLiteral("Técnico (por defecto)"),
                             {bullet(QStringLiteral("Dashboard, Órdenes, Clientes, Equipos, Inventario")),
                              bullet(QStringLiteral("Reportes solo si su usuario tiene el permiso")),
                              bullet(QStringLiteral("Solo \"Mi Perfil\" en Configuración")),
                              bullet(QStringLiteral("Permisos ampliables por el admin"))})}),
                section(QStringLiteral("devices"), Color::Purple, QStringLiteral("Plataformas y resoluciones")),
                table({QStringLiteral("Plataforma"), QStringLiteral("Estado")},
                      {{QStringLiteral("Windows (Desktop)"), QStringLiteral("✅ Compatible")},
                       {QStringLiteral("macOS (Desktop)"), QStringLiteral("✅ Compatible")},
                       {QStringLiteral("Linux (Desktop)"), QStringLiteral("✅ Compatible")},
                       {QStringLiteral("Navegador web"), QStringLiteral("❌ No disponible")},
                       {QStringLiteral("Móvil / Tablet"), QStringLiteral("❌ No optimizado")}}),
                table({QStringLiteral("Resolución"), QStringLiteral("Recomendación")},
                      {{QStringLiteral("1280×720 (HD)"), QStringLiteral("Mínima funcional")},
                       {QStringLiteral("1920×1080 (Full HD)"), QStringLiteral("✅ Recomendada")},
                       {QStringLiteral("2560×1440 (2K) o superior"), QStringLiteral("⭐ Óptima")}}),
                section(QStringLiteral("route"), Color::Green, QStringLiteral("Flujos de trabajo recomendados")),
                rutina(Color::Blue, QStringLiteral("build"), QStringLiteral("Técnico — día a día"),
                       {QStringLiteral("Al ingresar → Dashboard: revisá alertas y casos pendientes"),
                        QStringLiteral("Órdenes → gestioná las reparaciones del día"),
                        QStringLiteral("Clientes / Equipos → cuando llega un cliente nuevo"),
                        QStringLiteral("Inventario → verificá stock de repuestos"),
                        QStringLiteral("Al terminar → guardá cambios y cerrá sesión")}),
                rutina(Color::Indigo, QStringLiteral("admin_panel_settings"), QStringLiteral("Administrador — tareas semanales"),
                       {QStringLiteral("Dashboard + Reportes → revisá KPIs e ingresos"),
                        QStringLiteral("Inventario → revisá productos con stock bajo"),
                        QStringLiteral("Configuración → Sistema → creá backup semanal"),
                        QStringLiteral("Configuración → Usuarios → gestioná el equipo si cambió")}),
                section(QStringLiteral("report_problem"), Color::Orange, QStringLiteral("Problemas comunes")),
                problems({{QStringLiteral("No veo todos los módulos"),
                           QStringLiteral("Tu usuario tiene permisos limitados: pedile acceso al administrador en "
                                          "Configuración → Usuarios → Permisos.")},
                          {QStringLiteral("La sidebar no responde a clics"),
                           QStringLiteral("Fijate si hay un diálogo o ventana abierta encima; esperá a que termine un "
                                          "proceso en curso (backup, carga); si la aplicación quedó congelada, reiniciala.")},
                          {QStringLiteral("El nombre de usuario no se actualizó en la sidebar"),
                           QStringLiteral("Después de cambiar el nombre en \"Mi Perfil\" la barra puede mostrar el nombre "
                                          "anterior: cerrá sesión y volvé a ingresar para ver el nuevo.")},
                          {QStringLiteral("La sidebar se ve cortada o comprimida"),
                           QStringLiteral("La resolución de pantalla es muy baja o el zoom del sistema operativo muy alto: "
                                          "usá al menos 1280×720 y un zoom de 100 %.")}}),
                faq({
                    {QStringLiteral("¿Por qué no veo el módulo Reportes?"),
                     QStringLiteral("Tu usuario no tiene el permiso de ver Reportes. Si lo necesitás, pedíselo al "
                                    "administrador.")},
                    {QStringLiteral("¿La sidebar se puede ocultar o colapsar?"),
                     QStringLiteral("No. La barra lateral está siempre visible y fija, para que moverse entre módulos sea "
                                    "rápido.")},
                    {QStringLiteral("¿La sesión expira automáticamente?"),
                     QStringLiteral("No. El usuario sigue conectado mientras la aplicación esté abierta, hasta que cierre "
                                    "sesión a mano con \"Cerrar sesión\".")},
                    {QStringLiteral("¿Puedo cambiar el color de la sidebar?"),
                     QStringLiteral("No directamente: sus colores siguen el tema claro u oscuro elegido en \"Mi Perfil\"; "
                                    "no hay colores propios para la barra lateral.")},
                    {QStringLiteral("¿Qué módulo aparece al abrir la app?"),
                     QStringLiteral("Siempre el Dashboard: la aplicación no recuerda el último módulo visitado de una vez "
                                    "para la otra.")},
                    {QStringLiteral("¿Puedo reordenar los módulos de la sidebar?"),
                     QStringLiteral("No. El orden es fijo: Dashboard → Órdenes → Clientes → Equipos → Inventario → "
                                    "Reportes → Manual → Configuración.")},
                    {QStringLiteral("¿Qué pasa si intento acceder a un módulo sin permiso?"),
                     QStringLiteral("El módulo simplemente no aparece en tu barra lateral: las opciones sin acceso no se "
                                    "muestran.")},
                }),
            }};
}
