// Every page and dialog fits the window: opened at the default 1280 × 800 and at the minimum
// 900 × 650, in the real shell, over a real database in a temporary folder, nothing it shows may
// be cut by the window or by its container, squeezed below the height it needs, or need a
// horizontal scroll bar; the side bar shows every entry without scrolling, and every button and
// field it shows has an accessible name (a drop-down its label, not its value). At the default
// size each page is also walked as a keyboard and a screen reader meet it (RecorridoAccesible):
// named Tab stops, row context in repeated names, drop-downs that tell label and entry, painted
// row actions offered to assistive technology, and a Tab order that follows the screen.
//
// How a page joins this test:
// - a page reached by a path joins by itself, as soon as its module registers it (every route of
//   AppRoutes whose page is registered is opened; ":id" becomes 1, which the seed below provides);
// - a page pushed without a path, a page in a particular state or a dialog joins by one row in
//   extraRows(): a name, who is signed in and a function that opens it and answers the widget to
//   check (nullptr: the window).
//
// On every page, at both sizes, no visible text begins with an emoji or a plain mark (the marks
// are kit icons beside the words), and a text cut by its width ends in "…" (long names wrap or
// are elided, never cut mid-letter or pushing the page wider than the window).

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/navigation/app_providers.h"
#include "modules/auth/pages/login_page.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/pages/cliente_detalle_page.h"
#include "modules/clientes/pages/clientes_page.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "modules/configuracion/models/usuarios_list_model.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/pages/licencia_page.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/agregar_usuario_dialog.h"
#include "modules/configuracion/widgets/editar_usuario_dialog.h"
#include "modules/configuracion/widgets/catalogo_manager.h"
#include "modules/configuracion/widgets/estado_orden_manager.h"
#include "modules/configuracion/widgets/permisos_roles_widget.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "modules/configuracion/widgets/seccion_perfil_widget.h"
#include "modules/dashboard/widgets/crear_caso_tecnico_dialog.h"
#include "modules/dashboard/widgets/nota_dialog.h"
#include "modules/equipos/pages/equipo_detalle_page.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/pages/producto_nuevo_page.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "modules/inventario/widgets/import_productos_dialog.h"
#include "modules/ordenes/pages/orden_detalle_page.h"
#include "modules/ordenes/pages/orden_nueva_page.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/reportes/pages/reportes_page.h"
#include "onboarding/pages/admin_creation_page.h"
#include "onboarding/pages/taller_config_wizard_page.h"
#include "onboarding/widgets/onboarding_field.h"
#include "core/records/equipo.h"
#include "core/records/orden.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/centered_page_column.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/horizontal_scroll_area.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/leading_mark.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/app_routes.h"
#include "shell/navigation/app_sidebar.h"
#include "shared/widgets/manual_topics.h"
#include "shell/navigation/page_registry.h"
#include "shell/navigation/quorvex_app.h"
#include "support/recorrido_accesible.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// Each page is opened once at each of these sizes. pageFits also compares against them directly:
// the accessible names and the keyboard walk run only when the size equals kDefault, so a third
// size would get the layout and text checks alone.
const QSize kDefault(1280, 800);
const QSize kMinimum(900, 650);
// This has to be the name of the administrator that SesionPrueba::entrarComoAdmin() stores. It
// signs in with PIN 1111 in both tests and is picked from the sign-in list by the PIN pad row.
const QString kAdmin = QStringLiteral("Jefa");

using Open = std::function<QWidget *(QuorvexApp &)>;

// One page or dialog to check. The rows are filled by position, with two flags side by side before
// `open` and two after it, so reordering the fields or adding one in the middle would change the
// meaning of existing rows without a compile error.
struct Row {
    // Shown as the name of the test case, and also read by pageFits: a name that starts with
    // "route " must go on with the exact path, which is compared with where the router ended up. A
    // row of extraRows() must therefore not start with that word.
    QString name;
    // Signed in as the administrator, or nobody.
    bool admin = true;
    // The database holds the workshop and its people; false: empty (first run).
    bool seeded = true;
    // Runs when the window is already showing and the administrator, if asked for, is signed in.
    // It may insert data of its own, because the database belongs to this one run of the row.
    Open open;
    // Centred-column pages that must show whole without scrolling at 1280 × 800.
    bool wholeAtDefault = false;
    // ... and at the minimum 900 × 650 too (the PIN pad).
    bool wholeAtMinimum = false;
};

// Names a widget in a failure message by class, text and object name. A button that shows only an
// icon has no text, so its accessible name stands in. The text is kept to 40 characters, and two
// widgets that give the same line are merged where the lists drop duplicates.
QString describe(const QWidget *w)
{
    QString text;
    if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text().isEmpty() ? b->accessibleName() : b->text();
    else
        text = w->accessibleName();
    return QStringLiteral("%1 \"%2\" (%3)").arg(QString::fromUtf8(w->metaObject()->className()), text.left(40),
                                                 w->objectName());
}

// Decides which widgets faults() measures. Plain containers are left out, so a problem is reported
// on the label or field the user sees and not again on every frame around it.
bool isControl(const QWidget *w)
{
    // An empty label shows nothing that could be cut, so it does not count.
    if (auto *l = qobject_cast<const QLabel *>(w))
        return !l->text().isEmpty();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// A scroll area has other children besides its viewport, such as its scroll bars. Comparing with
// viewport() picks the one widget whose clipping the user can undo by scrolling.
bool isViewport(const QWidget *w)
{
    auto *area = w->parentWidget() ? qobject_cast<const QAbstractScrollArea *>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// Screen coordinates give a widget and any of its ancestors a common frame, so faults() can
// compare them at any depth without converting step by step.
QRect globalRect(const QWidget *w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// What `root` shows wrongly: controls cut by an ancestor (a scroll area's viewport may cut them
// above and below only: they are reached by scrolling), controls squeezed below the size they
// need, and scroll areas that scroll sideways.
QStringList faults(QWidget *root)
{
    // The search takes in descendants at every depth. Each widget goes through the sideways scroll
    // check, then, if it is a control, through height, width and finally clipping by its
    // ancestors, so one control can give several lines.
    QStringList out;
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // Dialogs parented to the page turn up among the children but have a geometry of their
        // own, so they are checked only as a root. isVisibleTo() leaves out what is hidden inside
        // the root, such as a page that is not the current one.
        if (w->isWindow() || !w->isVisibleTo(root))
            continue;
        // Qt's own buttons inside a line edit are sized by the line edit itself.
        if (w->inherits("QLineEditIconButton"))
            continue;
        // The kit's sideways area (the order board's columns) is meant to scroll sideways.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w);
            area && !qobject_cast<QTableView *>(w) && !qobject_cast<HorizontalScrollArea *>(w)) {
            // The range is read, not whether the bar is shown: a maximum above 0 means the content
            // is wider than the viewport even where the bar itself is hidden.
            if (area->horizontalScrollBar()->maximum() > 0)
                out << describe(w) + QStringLiteral(" scrolls sideways");
        }
        // The scroll check above has to come before this line, because a scroll area is not a
        // control and would never reach it.
        if (!isControl(w))
            continue;
        // Squeezed: less room than the control needs (a label's wrapped lines, a button's text).
        const int needH = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->minimumSizeHint().height();
        // One pixel of difference is allowed for rounding. With 32 px needed, a height of 31
        // passes and 30 is reported.
        if (w->height() + 1 < needH)
            out << describe(w) + QStringLiteral(" squeezed to %1 px of %2").arg(w->height()).arg(needH);
        // A label that wraps may be narrower than its hint, since it goes on to more lines and the
        // height check covers those.
        const bool wraps = qobject_cast<QLabel *>(w) && static_cast<QLabel *>(w)->wordWrap();
        // An Ignored horizontal policy says that the widget accepts any width, so its hint is no
        // demand. For the others the same pixel is allowed as for the height: with 120 px needed,
        // 119 passes and 118 is reported. One-line labels that lose text are caught by
        // cutWithoutEllipsis().
        if (!wraps && w->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored &&
            w->width() + 1 < w->minimumSizeHint().width())
            out << describe(w) + QStringLiteral(" narrowed to %1 px of %2").arg(w->width()).arg(w->minimumSizeHint().width());
        // Cut by an ancestor.
        QRect r = globalRect(w);
        // Walks from the parent up to and including the root, carrying in `r` the part of the
        // control that can still be seen. The first ancestor that cuts it ends the walk, so a
        // control gives at most one line here.
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            const QRect pr = globalRect(p);
            if (isViewport(p)) {
                // `p` is the viewport, so the kind of area is told by its parent.
                const bool sideways = qobject_cast<HorizontalScrollArea *>(p->parentWidget());
                // Content beyond the left or right edge of an ordinary viewport cannot be expected
                // to be found by scrolling. With a viewport from x 0 to 299, a control whose right
                // edge is at 300 passes and one at 301 is reported.
                if (!sideways && (r.left() < pr.left() - 1 || r.right() > pr.right() + 1)) {
                    out << describe(w) + QStringLiteral(" cut at the sides of a scroll area");
                    break;
                }
                // Above or below the viewport (or beside a sideways one): reached by scrolling.
                r = r.intersected(pr);
                // From here on only the part inside the viewport counts. Without the intersection,
                // a field far down a long form would be reported as cut by the window. When
                // nothing is left, the control is scrolled out of view and the ancestors further
                // out have nothing to cut.
                if (r.isEmpty())
                    break;
            } else if (!pr.adjusted(-1, -1, 1, 1).contains(r)) {
                // An ordinary parent clips its children and offers no way to scroll to the rest,
                // so here all four sides count, again with one pixel of tolerance.
                out << describe(w) + QStringLiteral(" cut by %1").arg(describe(p));
                break;
            }
            // Stops after the root has been compared, so what lies outside the checked page or
            // dialog plays no part.
            if (p == root)
                break;
        }
    }
    // Repeated rows of a list can give the same line many times; one is enough in the message.
    out.removeDuplicates();
    return out;
}

// What a screen reader could not tell apart: a button or a field with no accessible name, a
// drop-down named only by its value, a button without an action.
QStringList unnamed(QWidget *root)
{
    // Names are read through the accessibility interface, as assistive technology gets them, and
    // not from accessibleName() alone. A button named by its own text or a field named by its
    // label therefore passes.
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(root))
            continue;
        // Buttons and editors are told apart because only buttons are also asked for an action
        // further down.
        const bool button = qobject_cast<QAbstractButton *>(w);
        const bool editor = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                            qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w);
        if (!button && !editor)
            continue;
        // Qt's own parts are named through their owner (a spin box's or an editable drop-down's
        // line, a line edit's clear button, a calendar's navigation).
        if (w->inherits("QLineEditIconButton") || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<QLineEdit *>(w) &&
            (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<QComboBox *>(w->parentWidget())))
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        // Trimmed, so a name made only of spaces counts as missing.
        const QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        // A drop-down gets a stricter test than the rest: it must carry an accessibleName() of its
        // own, because the name its interface answers may be just the current entry. The `else`
        // keeps a nameless one from being reported twice.
        if (name.isEmpty())
            out << describe(w) + QStringLiteral(" has no accessible name");
        else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->accessibleName().isEmpty())
            out << describe(w) + QStringLiteral(" is named by its value");
        // A chip that only shows something reads as text, with nothing to press.
        if (button && iface && iface->role() == QAccessible::StaticText)
            continue;
        // Disabled buttons are passed over, since they offer nothing to press at the moment. An
        // enabled one needs an interface, an action interface and at least one action; the lack of
        // any of the three gives the same line.
        if (button && w->isEnabled() && (!iface || !iface->actionInterface() ||
                                         iface->actionInterface()->actionNames().isEmpty()))
            out << describe(w) + QStringLiteral(" has no accessibility action");
    }
    out.removeDuplicates();
    return out;
}

// A label's text as it reads (rich text without its tags).
QString plainText(const QLabel *l)
{
    // An AutoText label decides by the look of its text whether it is rich, and the same test is
    // applied here. For "<b>⚠ Stock</b>" the result is "⚠ Stock"; taken raw, the text would begin
    // with "<" and leadingMarks() would look at the tag and not at the mark.
    const QString t = l->text();
    const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
    return rich ? QTextDocumentFragment::fromHtml(t).toPlainText() : t;
}

// Used to leave such widgets out of leadingMarks() and cutWithoutEllipsis(): their text is the
// name of a glyph, not something the user reads, so judging it as words would say nothing about
// the page.
bool materialGlyph(const QWidget *w)
{
    // Icon glyphs of the Material font are written as their names ("close", "check_circle").
    return w->font().family().contains(QLatin1String("Material"));
}

// Visible texts (labels, buttons, tabs, accessible names) that begin with an emoji or a plain
// mark instead of a word.
QStringList leadingMarks(QWidget *root)
{
    QStringList out;
    // `what` tells where the text was found, since the same widget can be wrong in its visible
    // text, in a tab or in its accessible name.
    const auto check = [&out](const QWidget *w, const QString &text, const QString &what) {
        // A mark standing alone (a table's ✓, an arrow between two columns) is a value, not a
        // text's prefix.
        const bool words = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
        // Both conditions are needed. "→" alone has no letter or digit and passes whatever
        // beginsWithMark() answers, and so does an empty text; a text with words is left to
        // beginsWithMark().
        if (words && LeadingMark::beginsWithMark(text))
            out << QStringLiteral("%1 \"%2\" (%3, %4)")
                       .arg(QString::fromUtf8(w->metaObject()->className()), text.left(50), w->objectName(), what);
    };
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(root) || materialGlyph(w))
            continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            // Each line is judged on its own, so in a label of two lines a mark in front of the
            // second line is found as well.
            for (const QString &line : plainText(l).split(QLatin1Char('\n')))
                check(w, line, QStringLiteral("text"));
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            check(w, b->text(), QStringLiteral("text"));
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            // A tab bar paints its tabs itself and has no child label for them, so their texts
            // have to be asked for one by one.
            for (int i = 0; i < t->count(); ++i)
                check(w, t->tabText(i), QStringLiteral("tab"));
        }
        // Runs for every visible widget left by the filter above, whatever its class, because a
        // container or a custom widget can also carry a name that is read aloud.
        check(w, w->accessibleName(), QStringLiteral("accessible name"));
    }
    out.removeDuplicates();
    return out;
}

// Labels of one line whose text is wider than the label and does not end in "…": a name cut
// without notice.
QStringList cutWithoutEllipsis(QWidget *root)
{
    QStringList out;
    // Only labels are looked at. Those that wrap go on to another line when the width runs out,
    // and those showing a pixmap have no text to lose.
    for (QLabel *l : root->findChildren<QLabel *>()) {
        if (l->isWindow() || !l->isVisibleTo(root) || l->wordWrap() || materialGlyph(l) || !l->pixmap().isNull())
            continue;
        // Rich text is laid out in faces of its own; the plain face's measure says nothing of it.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            continue;
        const QString text = l->text();
        // U+2026 is "…": a text that ends in it was already shortened openly. Texts with line
        // breaks are left out because the measure below takes the whole string as one line.
        if (text.isEmpty() || text.contains(QLatin1Char('\n')) || text.endsWith(QChar(0x2026)))
            continue;
        // An indent of -1 is Qt's default and counts as 0. With a contents width of 200, a margin
        // of 4 and no indent the room is 192 px: a text of 193 px passes and one of 194 px is
        // reported.
        const int need = l->fontMetrics().horizontalAdvance(text);
        const int room = l->contentsRect().width() - 2 * l->margin() - 2 * std::max(0, l->indent());
        if (need > room + 1)
            out << describe(l) + QStringLiteral(" needs %1 px, shows %2 without \"…\"").arg(need).arg(room);
    }
    return out;
}

// A customer and an order whose names are far longer than any window is wide: the detail pages
// must wrap or elide them.
struct LongNames {
    qint64 cliente = 0;
    qint64 orden = 0;
};

// Called from inside a row's `open`, after seedWorkshop() has stored its own customer and order.
// The new ids are therefore handed back to build the path, while the other rows can count on id 1.
LongNames seedLongNames()
{
    LongNames ids;
    // The address of the e-mail is one long run without spaces, so a label that wraps between
    // words finds no place to break it. The names test the other case, many words in a row.
    ids.cliente = SQLiteService::insertCliente(QVariantMap{
        {QStringLiteral("nombre"), QStringLiteral("Maximiliano Bartolomé Constantino de los Santos Inocentes")},
        {QStringLiteral("apellido"), QStringLiteral("Fernández-Villavicencio Rodríguez Zubizarreta Echeverría")},
        {QStringLiteral("telefono"), QStringLiteral("098 765 432")},
        {QStringLiteral("email"), QStringLiteral("maximiliano.bartolome.constantino.fernandez.villavicencio@correo.com.uy")},
        {QStringLiteral("direccion"), QStringLiteral("Avenida General Fructuoso Rivera esquina Bulevar Artigas 1234")}});
    // The device needs the customer's id and the order needs both, which fixes the order of the
    // three inserts.
    const qint64 equipo = SQLiteService::insertEquipo(
        Equipo{.clienteId = ids.cliente,
               .tipo = QStringLiteral("Computadora"),
               .marca = QStringLiteral("Lenovo"),
               .modelo = QStringLiteral("ThinkPad X1 Carbon Gen 11 Edición Profesional Ultraliviana"),
               .numeroSerie = QStringLiteral("SN-4F7K2Q9-XJ81-00042")}
            .toMap());
    // This order is delivered, while the one from seedWorkshop() is in progress, so the detail
    // page is also laid out in a second state.
    ids.orden = SQLiteService::insertOrden(Orden{.equipoId = equipo,
                                                 .clienteId = ids.cliente,
                                                 .tecnicoAsignado = QStringLiteral("Tomás Técnico"),
                                                 .estado = EstadoOrden::entregado,
                                                 .problemaReportado = QStringLiteral("No enciende después de una caída")}
                                               .toMap());
    return ids;
}

// Has to run on a fresh database. Each table's first record is then the one with id 1, which the
// paths of routeRows() and rows such as "/clientes/1" or EquipoDetallePage(1) open. Inserting
// another customer, device or order ahead of these would make those rows show something else.
void seedWorkshop()
{
    SQLiteService::setMultipleConfigs({
        {QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Demo Reparaciones Electrónicas del Sur")},
        {QStringLiteral("taller.telefono"), QStringLiteral("099 123 456")},
        {QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")},
    });
    // QVERIFY leaves the function it stands in with a plain return, so this helper has to stay
    // void.
    QVERIFY(SesionPrueba::entrarComoAdmin());
    // The same name is written into tecnicoAsignado of the order below, so the order belongs to a
    // technician who exists. He also gives the user rows somebody to list.
    AuthService::instance().crearTecnico(QStringLiteral("Tomás Técnico"), QStringLiteral("4321"), QStringLiteral("tecnico"));
    // Every optional field is filled, tax data included, so the customer's page is measured with
    // its full set of lines and not with gaps.
    const qint64 cliente = SQLiteService::insertCliente(
        QVariantMap{{QStringLiteral("nombre"), QStringLiteral("María José Fernández Rodríguez")},
                    {QStringLiteral("telefono"), QStringLiteral("098 765 432")},
                    {QStringLiteral("email"), QStringLiteral("maria.jose.fernandez@correo.com.uy")},
                    {QStringLiteral("direccion"), QStringLiteral("Av. 18 de Julio 1234, apto 501, Montevideo")},
                    {QStringLiteral("notas"), QStringLiteral("Prefiere que la llamen después de las 18 h")},
                    {QStringLiteral("rut_ruc"), QStringLiteral("217654320018")},
                    {QStringLiteral("tipo_contribuyente"), QStringLiteral("Persona Jurídica")},
                    {QStringLiteral("razon_social"), QStringLiteral("Fernández Servicios SRL")},
                    {QStringLiteral("giro_comercial"), QStringLiteral("Servicios informáticos")}});
    const qint64 equipo = SQLiteService::insertEquipo(Equipo{.clienteId = cliente,
                                                             .tipo = QStringLiteral("Computadora"),
                                                             .marca = QStringLiteral("Lenovo"),
                                                             .modelo = QStringLiteral("ThinkPad X1 Carbon Gen 11"),
                                                             .numeroSerie = QStringLiteral("SN-4F7K2Q9")}
                                                          .toMap());
    SQLiteService::insertOrden(Orden{.equipoId = equipo,
                                     .clienteId = cliente,
                                     .tecnicoAsignado = QStringLiteral("Tomás Técnico"),
                                     .estado = EstadoOrden::enProceso,
                                     .problemaReportado = QStringLiteral("No enciende después de una caída")}
                                   .toMap());
    // Leaves nobody signed in. The sign-in rows start from that state, and for the others pageFits
    // signs in again once the window exists.
    AuthService::instance().logout();
}

// The headings differ from the column names used in the seed: "Celular" against telefono,
// "Domicilio" against direccion. The file is closed when `f` goes out of scope at the return, so
// its content is written out before the dialog reads it.
QString writeImportCsv(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("clientes.csv"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("Nombre Completo,Apellido,Celular,E-MAIL,Domicilio,Observaciones\r\n"
                "Valentina Suárez,Suárez,099 456 789,valentina@correo.uy,Bv. Artigas 1520,Prefiere WhatsApp\r\n");
    return path;
}

// Makes the `open` of a page that needs nothing but its path. The path is captured by value
// because the function runs long after this call has returned. Answering nullptr has the whole
// window checked.
Open go(const QString &path)
{
    return [path](QuorvexApp &app) -> QWidget * {
        app.router().go(path);
        return nullptr;
    };
}

QList<Row> extraRows()
{
    // The list is built again for every test case and looked up by index, so each call must give
    // the same rows in the same order. Nothing may touch the database while it is built: all work
    // belongs inside the `open` functions.
    QList<Row> rows;
    // The only row with both flags set: the pad must show whole at 1280 × 800 and at 900 × 650,
    // since somebody signing in should not have to scroll to reach a digit.
    rows << Row{QStringLiteral("login: PIN pad"), false, true,
                [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/login"));
                    if (auto *page = qobject_cast<LoginPage *>(app.router().currentPage()))
                        page->seleccionarTecnico(kAdmin);
                    return nullptr;
                },
                true, true};
    rows << Row{QStringLiteral("login: add technician"), false, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/login"));
                    auto *page = qobject_cast<LoginPage *>(app.router().currentPage());
                    if (!page)
                        return nullptr;
                    page->abrirAgregarTecnico();
                    return page->agregarDialog();
                }};
    // Steps are counted from 1 and the wizard is moved on step - 1 times, so step 1 stays where it
    // opens and step 4 takes three calls. `step` is captured by value, because the loop is over
    // when the function runs.
    for (int step = 1; step <= 4; ++step)
        rows << Row{QStringLiteral("workshop wizard, step %1").arg(step), false, false, [step](QuorvexApp &app) -> QWidget * {
                        auto *page = new TallerConfigWizardPage;
                        app.router().pushPage(page);
                        // The fields are filled before the first _handleNext(), so the wizard
                        // finds them filled when it is asked to go on.
                        page->nombreField()->setText(QStringLiteral("Taller Demo Reparaciones Electrónicas"));
                        page->direccionField()->setText(QStringLiteral("Av. 18 de Julio 1234"));
                        page->telefonoField()->setText(QStringLiteral("099 123 456"));
                        for (int i = 1; i < step; ++i)
                            page->_handleNext();
                        return nullptr;
                    }};
    rows << Row{QStringLiteral("first administrator"), false, false,
                [](QuorvexApp &app) -> QWidget * {
                    app.router().pushPage(new AdminCreationPage);
                    return nullptr;
                },
                true};
    // Opens the dialog through the page's own button, so it comes up with the data and the parent
    // it has in use.
    rows << Row{QStringLiteral("customer edit dialog"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/clientes/1"));
                    auto *page = qobject_cast<ClienteDetallePage *>(app.router().currentPage());
                    if (!page)
                        return nullptr;
                    page->editButton()->click();
                    return page->openDialog();
                }};
    // The dialog is driven only as far as the row asks. Archivo stops at the empty dialog, Mapeo
    // chooses the file, and VistaPrevia also presses the primary button. The >= comparisons rely
    // on the three steps being numbered in this order.
    for (int paso : {int(ImportClientesDialog::Archivo), int(ImportClientesDialog::Mapeo),
                     int(ImportClientesDialog::VistaPrevia)})
        rows << Row{QStringLiteral("customer import, step %1").arg(paso + 1), true, true,
                    [paso](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/clientes"));
                        auto *page = qobject_cast<ClientesPage *>(app.router().currentPage());
                        if (!page)
                            return nullptr;
                        page->importAction()->trigger();
                        ImportClientesDialog *dialog = page->importDialog();
                        const QString csv = writeImportCsv(QDir::currentPath());
                        // The chosen path is supplied here in place of a file picker, which would
                        // wait for a person. It has to be set before the click that asks for the
                        // file.
                        dialog->setSelectorArchivo([csv](QWidget *) { return csv; });
                        if (paso >= ImportClientesDialog::Mapeo) {
                            dialog->selectFileButton()->click();
                            // Waits for the file to be read, up to 200 × 50 ms = 10 s. qWait()
                            // keeps the event loop running, so work that reports back through
                            // events can finish meanwhile.
                            for (int i = 0; i < 200 && dialog->pasoActual() != ImportClientesDialog::Mapeo; ++i)
                                QTest::qWait(50);
                        }
                        // Pressed only after the wait, when the primary button belongs to the
                        // mapping step and leads to the preview.
                        if (paso >= ImportClientesDialog::VistaPrevia)
                            dialog->primaryButton()->click();
                        return dialog;
                    }};
    // One row for each tab, because the contents of a tab that is not current are hidden and
    // faults() would pass over them.
    for (int tab = 0; tab < 3; ++tab)
        rows << Row{QStringLiteral("equipment detail, tab %1").arg(tab + 1), true, true, [tab](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/equipos"));
                        auto *page = new EquipoDetallePage(1);
                        app.router().pushPage(page);
                        page->pestanas()->setCurrentIndex(tab);
                        return nullptr;
                    }};
    rows << Row{QStringLiteral("equipment editor"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/equipos"));
                    app.router().pushPage(new EquipoNuevoPage());
                    return nullptr;
                }};
    // The intake form's dialogs and the receipt preview.
    const auto formulario = [](QuorvexApp &app) -> OrdenNuevaPage * {
        // The form is pushed over the order list, not opened in its place, and is then taken from
        // the router as the current page.
        app.router().go(QStringLiteral("/ordenes"));
        app.router().push(QStringLiteral("/ordenes/nueva"));
        return qobject_cast<OrdenNuevaPage *>(app.router().currentPage());
    };
    rows << Row{QStringLiteral("product search dialog"), true, true, [formulario](QuorvexApp &app) -> QWidget * {
                    OrdenNuevaPage *page = formulario(app);
                    if (!page)
                        return nullptr;
                    page->_agregarRepuestoDesdeStock();
                    return page->dialogoAbierto();
                }};
    rows << Row{QStringLiteral("external part dialog"), true, true, [formulario](QuorvexApp &app) -> QWidget * {
                    OrdenNuevaPage *page = formulario(app);
                    if (!page)
                        return nullptr;
                    page->_agregarRepuestoManual();
                    return page->dialogoAbierto();
                }};
    // The inventory with products: the list, the grid, scanner mode, the editor of a product.
    const auto producto = [] {
        // Runs inside each row's `open`, so every row has the product in its own database. The
        // long name and code and the prices in five figures press on the widths of the columns and
        // cards. The id matters only to the editor row.
        return SQLiteService::insertProducto(
            QVariantMap{{QStringLiteral("nombre"), QStringLiteral("Flex de botón de encendido Samsung Galaxy S10 Plus")},
                        {QStringLiteral("codigo_interno"), QStringLiteral("FLX-SGS10P-ENC-0001")},
                        {QStringLiteral("stock_actual"), qint64(1234)},
                        {QStringLiteral("precio_compra"), 12345.5},
                        {QStringLiteral("precio_venta"), 23456.75},
                        {QStringLiteral("ubicacion"), QStringLiteral("Depósito central, estante A-3")}});
    };
    // Mode 0 leaves the page as it opens, 1 switches the view and 2 turns on scanner mode.
    for (int modo = 0; modo < 3; ++modo)
        rows << Row{QStringLiteral("inventory, %1").arg(QStringList{"list", "grid", "scanner"}.at(modo)), true, true,
                    [modo, producto](QuorvexApp &app) -> QWidget * {
                        // Inserted before the page is opened, so the product is there when the
                        // page first reads the inventory.
                        producto();
                        app.router().go(QStringLiteral("/inventario"));
                        auto *page = qobject_cast<InventarioPage *>(app.router().currentPage());
                        if (page && modo == 1)
                            page->alternarVista();
                        if (page && modo == 2)
                            page->alternarModoScanner();
                        return nullptr;
                    }};
    rows << Row{QStringLiteral("product editor, editing"), true, true, [producto](QuorvexApp &app) -> QWidget * {
                    const qint64 id = producto();
                    app.router().go(QStringLiteral("/inventario"));
                    auto *page = qobject_cast<InventarioPage *>(app.router().currentPage());
                    // The product is read back from the table, so the editor gets the record as it
                    // was stored, with its id and the columns that producto() did not set.
                    if (page)
                        page->editarProducto(Producto::fromMap(
                            SQLiteService::database()
                                .query(QStringLiteral("inventario"), {.where = QStringLiteral("id = ?"), .whereArgs = {id}})
                                .first()));
                    return nullptr;
                }};
    // Step 1 is the dialog without a file. Step 2 chooses the file, and the later ones press the
    // primary button paso - 1 times: for paso 3 that is one file and two presses, with i going
    // through 1 and 2.
    for (int paso = 0; paso < 4; ++paso)
        rows << Row{QStringLiteral("product import, step %1").arg(paso + 1), true, true,
                    [paso](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/inventario"));
                        auto *page = qobject_cast<InventarioPage *>(app.router().currentPage());
                        if (!page)
                            return nullptr;
                        page->abrirImportacion();
                        auto *dialog = qobject_cast<ImportProductosDialog *>(page->dialogoAbierto());
                        // The service writes its own template, so the file has the columns the
                        // import knows. The result is dereferenced at once, so this row depends on
                        // the template having been created in the current folder.
                        const QString plantilla = *ImportExportProductosService::crearTemplateExcel(QDir::currentPath());
                        dialog->setSelectorArchivo([plantilla](QWidget *) { return plantilla; });
                        if (paso >= 1) {
                            dialog->chooseFile();
                            // Each stage is awaited for up to 10 s before the next press, because
                            // a press while the dialog is still busy would not act on the stage it
                            // is meant for.
                            for (int i = 0; i < 200 && dialog->isBusy(); ++i)
                                QTest::qWait(50);
                        }
                        for (int i = 1; i < paso; ++i) {
                            dialog->primaryButton()->click();
                            for (int j = 0; j < 200 && dialog->isBusy(); ++j)
                                QTest::qWait(50);
                        }
                        return dialog;
                    }};
    rows << Row{QStringLiteral("settings, every section open"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion"));
                    auto *page = qobject_cast<ConfiguracionPage *>(app.router().currentPage());
                    // The page loads its settings after it opens, so the row waits up to 5 s
                    // before it touches the sections.
                    if (!page || !QTest::qWaitFor([page] { return !page->isLoading(); }, 5000))
                        return nullptr;
                    // What sits in a closed section is not visible and would be skipped by all the
                    // checks; opening them together also gives the page its greatest height.
                    for (SeccionColapsable *s : page->secciones())
                        s->setExpandida(true, false);
                    return nullptr;
                }};
    rows << Row{QStringLiteral("note dialog"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/dashboard"));
                    auto *dialog = new NotaDialog(std::nullopt, QString(), &app);
                    // Deleted when pageFits closes it at the end of the row. show() is used and
                    // not exec(), which would block here and never hand the dialog back to be
                    // measured.
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    dialog->show();
                    return dialog;
                }};
    rows << Row{QStringLiteral("technical-case dialog"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/dashboard"));
                    auto *dialog = new CrearCasoTecnicoDialog(1, QStringLiteral("No enciende después de una caída"),
                                                              QStringLiteral("Cambio de fuente"),
                                                              QStringLiteral("Lenovo ThinkPad X1"), &app);
                    dialog->setAttribute(Qt::WA_DeleteOnClose);
                    dialog->show();
                    return dialog;
                }};
    rows << Row{QStringLiteral("reports: chart menu"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/reportes"));
                    auto *page = qobject_cast<ReportesPage *>(app.router().currentPage());
                    if (!page)
                        return nullptr;
                    page->mostrarMenuGraficas();
                    // The page gives no access to this dialog, so it is found by its object name;
                    // renaming that object would leave the row without its dialog.
                    return page->findChild<QDialog *>(QStringLiteral("menuGraficas"));
                }};
    const std::pair<const char *, ReportesPage::Grafica> graficas[] = {
        {"reports: 7-day chart", ReportesPage::Grafica::Evolucion},
        {"reports: monthly chart", ReportesPage::Grafica::Mensual},
        {"reports: per-state chart", ReportesPage::Grafica::Estados},
        {"reports: income chart", ReportesPage::Grafica::Ingresos}};
    // Each function keeps its own copy of the chart, since the table is local and is gone when the
    // rows run.
    for (const auto &[nombre, grafica] : graficas)
        rows << Row{QString::fromUtf8(nombre), true, true, [grafica](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/reportes"));
                        auto *page = qobject_cast<ReportesPage *>(app.router().currentPage());
                        if (!page)
                            return nullptr;
                        page->mostrarGrafica(grafica);
                        return page->findChild<QDialog *>(QStringLiteral("graficaModal"));
                    }};
    rows << Row{QStringLiteral("users page, a user's matrix"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion"));
                    auto *page = new ConfiguracionUsuariosPage;
                    app.router().pushPage(page);
                    // The matrix belongs to one user, so the first in the list is loaded; without
                    // users there is nothing to load.
                    if (PermisosRolesWidget *w = page->permisos(); w && w->model()->rowCount() > 0)
                        w->_cargarPermisosTecnico(w->model()->tecnicoEn(0));
                    return nullptr;
                }};
    rows << Row{QStringLiteral("add-user dialog"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion"));
                    auto *page = new ConfiguracionUsuariosPage;
                    app.router().pushPage(page);
                    page->_mostrarDialogoAgregarUsuario();
                    return page->dialogoAgregar();
                }};
    rows << Row{QStringLiteral("edit-user dialog"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion"));
                    auto *page = new ConfiguracionUsuariosPage;
                    app.router().pushPage(page);
                    PermisosRolesWidget *w = page->permisos();
                    if (!w || w->model()->rowCount() == 0)
                        return nullptr;
                    w->_editarUsuario(w->model()->tecnicoEn(0));
                    // The button that changes the PIN is pressed as well, so the dialog is
                    // measured in that state and not as it first opens.
                    if (auto *d = qobject_cast<EditarUsuarioDialog *>(w->dialogo()))
                        d->cambiarPin()->click();
                    return w->dialogo();
                }};
    rows << Row{QStringLiteral("avatar chooser"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion"));
                    auto *page = qobject_cast<ConfiguracionPage *>(app.router().currentPage());
                    if (!page || !QTest::qWaitFor([page] { return !page->isLoading(); }, 5000))
                        return nullptr;
                    auto *perfil = page->findChild<SeccionPerfilWidget *>();
                    if (!perfil)
                        return nullptr;
                    perfil->_showAvatarSelector();
                    return perfil->dialogoAvatar();
                }};
    rows << Row{QStringLiteral("new payment-method dialog"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion"));
                    // Built directly on the settings page as its parent, so it needs no section to
                    // be opened and is destroyed with the page.
                    auto *m = new CatalogoManager(CatalogoManager::Catalogo::MetodosPago, app.router().currentPage());
                    m->abrirNuevo();
                    return m->dialogoAbierto();
                }};
    rows << Row{QStringLiteral("new equipment-type dialog"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion"));
                    auto *m = new CatalogoManager(CatalogoManager::Catalogo::TiposEquipo, app.router().currentPage());
                    m->abrirNuevo();
                    return m->dialogoAbierto();
                }};
    for (bool edicion : {false, true})
        rows << Row{edicion ? QStringLiteral("edit-state dialog") : QStringLiteral("new-state dialog"), true, true,
                    [edicion](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/configuracion"));
                        auto *page = qobject_cast<ConfiguracionPage *>(app.router().currentPage());
                        if (!page || !QTest::qWaitFor([page] { return !page->isLoading(); }, 5000))
                            return nullptr;
                        auto *m = page->findChild<EstadoOrdenManager *>();
                        if (!m)
                            return nullptr;
                        if (!edicion)
                            return m->_mostrarDialogoNuevoEstado();
                        // The state is made up on the spot because seedWorkshop() stores no custom
                        // states. The dialog only has to show it; nothing is saved.
                        return m->_mostrarDialogoEditarEstado(EstadoOrdenConfig{
                            .id = 1, .clave = QStringLiteral("esperando_repuesto"),
                            .nombre = QStringLiteral("Esperando Repuesto"),
                            .descripcion = QStringLiteral("Orden pausada esperando llegada de piezas"),
                            .color = QStringLiteral("#FF9800")});
                    }};
    rows << Row{QStringLiteral("licence page"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/configuracion"));
                    app.router().pushPage(new LicenciaPage);
                    return nullptr;
                }};
    // Both rows start from order 1 of the seed. The flag is captured by value and decides which of
    // the two views is opened over it.
    for (bool edicion : {false, true})
        rows << Row{edicion ? QStringLiteral("order detail, edit mode") : QStringLiteral("receipt preview"), true, true,
                    [edicion](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/ordenes/1"));
                        auto *page = qobject_cast<OrdenDetallePage *>(app.router().currentPage());
                        if (!page)
                            return nullptr;
                        if (edicion)
                            page->alternarEdicion();
                        else
                            page->vistaPrevia();
                        return nullptr;
                    }};
    rows << Row{QStringLiteral("order detail, long customer name"), true, true, [](QuorvexApp &app) -> QWidget * {
                    // The names are stored here, while the row runs, so the other rows keep the
                    // ordinary customer and the id is known just in time for the path.
                    app.router().go(QStringLiteral("/ordenes/%1").arg(seedLongNames().orden));
                    return nullptr;
                }};
    rows << Row{QStringLiteral("customer detail, long name"), true, true, [](QuorvexApp &app) -> QWidget * {
                    app.router().go(QStringLiteral("/clientes/%1").arg(seedLongNames().cliente));
                    return nullptr;
                }};
    // The manual's topics are asked for and not listed, so a new topic gets its row by itself. Its
    // page is made by the router from the topic's key.
    for (ManualTopic topic : ManualTopics::all())
        rows << Row{QStringLiteral("manual: ") + ManualTopics::title(topic), true, true,
                    [topic](QuorvexApp &app) -> QWidget * {
                        app.router().go(QStringLiteral("/documentacion"));
                        app.router().pushPage(app.router().createPage(ManualTopics::key(topic)));
                        return nullptr;
                    }};
    return rows;
}

QList<Row> routeRows()
{
    QList<Row> rows;
    // This registry serves only to ask which routes have a page. Those without one are left out,
    // and "/" is left out as well.
    PageRegistry registry;
    registerAllPages(registry);
    for (const RouteDef &route : AppRoutes::all()) {
        if (route.path == QStringLiteral("/") || !registry.has(route.name))
            continue;
        QString path = route.path;
        // A pattern like "/clientes/:id" is opened as "/clientes/1", the first record that
        // seedWorkshop() stores.
        path.replace(QStringLiteral(":id"), QStringLiteral("1"));
        // The path decides the starting state. Onboarding runs with nobody signed in and an empty
        // database, sign-in with nobody signed in but people to choose from, and everything else
        // as the administrator over the seeded workshop. The first two must also show whole at the
        // default size.
        const bool onboarding = path.startsWith(QStringLiteral("/onboarding"));
        const bool login = path == QStringLiteral("/login");
        rows << Row{QStringLiteral("route %1").arg(path), !onboarding && !login, !onboarding, go(path),
                    login || onboarding};
    }
    return rows;
}

} // namespace

class TstPageFit : public QObject {
    Q_OBJECT
private slots:
    // Sends the standard data and settings locations to Qt's test folders, so a run does not touch
    // those of a program installed on the same machine. It has to happen before anything asks for
    // a path.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void pageFits_data();
    void pageFits();
    void messageBarsStandOverTheContent_data();
    void messageBarsStandOverTheContent();
};

void TstPageFit::pageFits_data()
{
    // The table carries the index of the row and not the row itself, which holds a function and is
    // no registered meta type. All rows come at the default size first and then again at the
    // minimum.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("row");
    const QList<Row> rows = routeRows() + extraRows();
    for (const QSize &size : {kDefault, kMinimum})
        for (int i = 0; i < rows.size(); ++i)
            QTest::addRow("%s at %dx%d", qPrintable(rows[i].name), size.width(), size.height()) << size << i;
}

void TstPageFit::pageFits()
{
    QFETCH(QSize, size);
    QFETCH(int, row);
    // Built by the same expression as in pageFits_data(), which is what makes the index point to
    // the same row. Joining the lists the other way round in one place would run each case under
    // another's name.
    const Row r = (routeRows() + extraRows()).at(row);

    // Declared before the window, so it is destroyed after it: the database is still there while
    // the pages are taken down.
    TestWorkspace ws;
    if (r.seeded)
        seedWorkshop();
    QuorvexAppOptions options;
    // One day, 86,400,000 ms, which still fits in an int. The splash must not end in the middle of
    // a row and move the router away from the page that `open` chose.
    options.splashDelayMs = 24 * 3600 * 1000;
    options.update.manifestUrl = QUrl();
    QuorvexApp app(options);
    // Set before show(), so the first layout is already made at the size under test.
    app.resize(size);
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    if (r.admin) {
        // Signs in directly, without the sign-in page. The settings are then loaded before the
        // page opens, so it is built on the seeded workshop's data.
        QVERIFY(AuthService::instance().login(kAdmin, QStringLiteral("1111")).has_value());
        app.providers().configuracion().loadAllConfig();
    }
    QWidget *target = r.open(app);
    const QString location = app.router().location();
    // "route " is six characters, so "route /clientes" leaves "/clientes" to compare. If a
    // redirect led elsewhere the case is skipped, because its result would be about another page
    // than its name says.
    if (r.name.startsWith(QStringLiteral("route ")) && location != r.name.mid(6))
        QSKIP(qPrintable(QStringLiteral("the redirect leads elsewhere (%1)").arg(location)));
    // Let layouts, deferred loads and slide animations settle.
    QTest::qWait(450);
    // A dialog is judged alone when the row answers one; otherwise the window is, side bar
    // included.
    QWidget *root = target ? target : static_cast<QWidget *>(&app);
    QVERIFY(root->isVisible());
    if (target && target->isWindow()) {
        // faults() looks only at what is inside the root, so whether the dialog itself fits in the
        // window has to be asked here.
        QVERIFY2(target->height() <= size.height() && target->width() <= size.width(),
                 qPrintable(QStringLiteral("the dialog is %1x%2").arg(target->width()).arg(target->height())));
    }
    // The page keeps within the window: nothing it holds asks for more width than it has.
    if (QWidget *page = app.router().currentPage(); page && !target)
        QVERIFY2(page->minimumSizeHint().width() <= page->width() && page->width() <= size.width(),
                 qPrintable(QStringLiteral("the page needs %1 px, is %2 px in a window of %3")
                                .arg(page->minimumSizeHint().width())
                                .arg(page->width())
                                .arg(size.width())));
    // The two lists are joined so that one failure shows every layout problem of the page, one to
    // a line.
    const QStringList found = faults(root) + cutWithoutEllipsis(root);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("\n    "))));
    const QStringList marks = leadingMarks(root);
    QVERIFY2(marks.isEmpty(), qPrintable(marks.join(QStringLiteral("\n    "))));
    // Names, actions and the Tab order are checked at one size only, which spares a second walk
    // over the same controls.
    if (size == kDefault) {
        const QStringList nameless = unnamed(root);
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral("\n    "))));
        // What a keyboard and a screen reader meet: names, row context, drop-downs, painted row
        // actions and the Tab order (tests/support/recorrido_accesible.h).
        const QStringList walk = RecorridoAccesible::faltas(root);
        QVERIFY2(walk.isEmpty(), qPrintable(walk.join(QStringLiteral("\n    "))));
    }
    if ((r.wholeAtDefault && size == kDefault) || (r.wholeAtMinimum && size == kMinimum)) {
        // A maximum of 0 means that the whole column is in view; one of 40 would mean that 40 px
        // of it can only be reached by scrolling.
        for (CenteredPageColumn *column : root->findChildren<CenteredPageColumn *>())
            if (column->isVisibleTo(root))
                QVERIFY2(column->verticalScrollBar()->maximum() == 0,
                         qPrintable(QStringLiteral("needs %1 px of scrolling").arg(column->verticalScrollBar()->maximum())));
    }
    // Every entry of the side bar shows, down to "Manual" over its footer, without scrolling.
    if (auto *sidebar = app.findChild<AppSidebar *>(); sidebar && sidebar->isVisible()) {
        // The side bar is looked up in the window and not in the root, so it is checked even when
        // the row's target is a dialog. Before sign-in it may not be showing, and then there is
        // nothing to check.
        for (QAbstractScrollArea *area : sidebar->findChildren<QAbstractScrollArea *>())
            QVERIFY2(area->verticalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("the side bar needs %1 px of scrolling")
                                    .arg(area->verticalScrollBar()->maximum())));
    }
    // Closed while the window and the session still exist, since the dialog may depend on both.
    if (target)
        target->close();
    // The service is one instance for the whole run, so a session left open would reach the next
    // row, which may expect nobody signed in.
    AuthService::instance().logout();
}

void TstPageFit::messageBarsStandOverTheContent_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << kDefault;
    QTest::newRow("900x650") << kMinimum;
}

void TstPageFit::messageBarsStandOverTheContent()
{
    // A bar over the customer list: beside the side bar, inside the window, above "Nuevo Cliente".
    QFETCH(QSize, size);
    // Same order as in pageFits: workspace, seed, window, sign-in, page. The customer list is
    // chosen because it has a floating button that a message could cover.
    TestWorkspace ws;
    seedWorkshop();
    QuorvexAppOptions options;
    options.splashDelayMs = 24 * 3600 * 1000;
    options.update.manifestUrl = QUrl();
    QuorvexApp app(options);
    app.resize(size);
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    QVERIFY(AuthService::instance().login(kAdmin, QStringLiteral("1111")).has_value());
    app.providers().configuracion().loadAllConfig();
    app.router().go(QStringLiteral("/clientes"));
    QTest::qWait(200);
    auto *fab = app.findChild<FloatingActionButton *>();
    // findChild() answers the first such button anywhere in the window, so being visible is also
    // what shows that it belongs to the open page.
    QVERIFY(fab && fab->isVisible());
    auto *sidebar = app.findChild<AppSidebar *>();
    QVERIFY(sidebar && sidebar->isVisible());
    // Two messages are raised together, because the stack grows with each one and both have to
    // stay clear of the button.
    MessageBarItem *bar = MessageBar::success(app.router().currentPage(), QStringLiteral("✅ Cliente creado exitosamente"));
    QVERIFY(bar);
    MessageBarItem *second = MessageBar::warning(app.router().currentPage(), QStringLiteral("⚠️ Revisá el teléfono"));
    // Lets the pending layout and resize events run, so both bars are in place before their
    // geometry is read.
    QCoreApplication::processEvents();
    // Brought into the window's coordinates. geometry() below is relative to the bar's parent, so
    // the comparison counts on that parent starting at the window's corner.
    const QRect fabRect(fab->mapTo(&app, QPoint(0, 0)), fab->size());
    for (MessageBarItem *b : {bar, second}) {
        const QRect r = b->geometry();
        // The side bar's width is taken as its right edge: if it is 240 px wide, a message
        // starting at 240 passes and one at 239 lies over it.
        QVERIFY2(r.left() >= sidebar->width(), qPrintable(QStringLiteral("bar at x %1").arg(r.left())));
        QVERIFY(app.rect().contains(r));
        // bottom() is the last row of pixels inside the bar, so a bar ending at 699 over a button
        // that starts at 700 still passes.
        QVERIFY2(r.bottom() < fabRect.top(),
                 qPrintable(QStringLiteral("bar bottom %1, button top %2").arg(r.bottom()).arg(fabRect.top())));
        QVERIFY(!r.intersects(fabRect));
    }
    // The messages are taken down before the window is destroyed, and the shared session is closed
    // for the next run.
    MessageBar::of(&app)->dismissAll();
    AuthService::instance().logout();
}

// Creates the QApplication and runs the slots. Since the class is declared in a source file, its
// moc output has to be included after it, or the test does not link.
QTEST_MAIN(TstPageFit)
#include "tst_page_fit.moc"
