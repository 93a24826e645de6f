// Screenshot steps of the manual: its index and the sixteen topic pages; and, with
// "--manual-assets", the pictures the manual shows, each taken from the screen, card or dialog its
// block describes (cut to the card when the block is about one card), on the sample workshop that
// seedManual() fills. A step that cannot find its subject fails; it never saves another screen.

#include "screenshots.h"

#include "core/navigation/app_providers.h"
#include "shell/navigation/app_sidebar.h"
#include "shared/widgets/manual_topics.h"
#include "modules/auth/pages/login_page.h"
#include "modules/auth/services/auth_service.h"
#include "modules/auth/widgets/pin_keyboard.h"
#include "modules/clientes/pages/clientes_page.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "modules/configuracion/models/avatar_config.h"
#include "modules/configuracion/models/usuarios_list_model.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/widgets/agregar_usuario_dialog.h"
#include "modules/configuracion/widgets/avatar_selector_dialog.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "modules/configuracion/widgets/cambiar_pin_dialog.h"
#include "modules/configuracion/widgets/configuracion_adicional_widget.h"
#include "modules/configuracion/widgets/configuracion_backup_automatico_widget.h"
#include "modules/configuracion/widgets/editar_usuario_dialog.h"
#include "modules/configuracion/widgets/catalogo_manager.h"
#include "modules/configuracion/widgets/estado_orden_manager.h"
#include "modules/configuracion/widgets/permisos_roles_widget.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "modules/configuracion/widgets/seccion_perfil_widget.h"
#include "modules/configuracion/widgets/seccion_sistema_widget.h"
#include "modules/configuracion/widgets/seccion_taller_widget.h"
#include "modules/configuracion/widgets/usuario_campos.h"
#include "modules/equipos/pages/equipo_detalle_page.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "modules/equipos/pages/equipos_page.h"
#include "modules/inventario/models/productos_list_model.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/pages/producto_nuevo_page.h"
#include "modules/inventario/widgets/barcode_listener_field.h"
#include "modules/inventario/widgets/import_productos_dialog.h"
#include "modules/ordenes/pages/orden_detalle_page.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/widgets/repuestos_orden_model.h"
#include "modules/ordenes/widgets/repuestos_orden_section.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/clickable_panel.h"
#include "modules/reportes/pages/reportes_page.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/widgets/filtro_fechas.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/color_swatch.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_picker.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/stat_card.h"
#include "shared/widgets/text_field.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace Shots;

namespace {

using Accion = std::function<QWidget *(QuorvexApp &)>;

// Builds the action of one topic's step. The topic is captured by value because the lambda runs
// long after this call has returned. The route to the index comes first, so the topic's page is
// pushed on top of it as when a reader opens it from there, and nullptr is answered because no
// particular widget is singled out.
std::function<QWidget *(QuorvexApp &)> tema(ManualTopic topic)
{
    return [topic](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/documentacion"))(app);
        // pushPage() can refuse a page. Without this test the step would go on with the index
        // still in front and save it under the topic's name.
        if (!app.router().pushPage(app.router().createPage(ManualTopics::key(topic))))
            fail(QStringLiteral("the manual page ") + ManualTopics::key(topic));
        return nullptr;
    };
}

// --- Finding what a picture shows ---

// The nearest enclosing widget of type T.
template <typename T> T *ancestro(QWidget *w, const QString &what)
{
    // The search starts at the parent, so `w` itself is not considered even when it is a T. A null
    // `w` skips the loop and ends in the same failure as a missing ancestor.
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *t = qobject_cast<T *>(p))
            return t;
    // No return follows, here and in the other finders below, so they rely on fail() not coming
    // back to its caller.
    fail(what + QStringLiteral(" not found"));
}

// The label under `parent` whose text contains `texto` (headings change their emoji, not their words).
QLabel *etiqueta(QWidget *parent, const QString &texto)
{
    // The search covers all levels below `parent`, is case-sensitive and stops at the first hit. A
    // text that is also part of another label's text could pick the wrong one, so callers pass
    // words that are distinctive within their section.
    for (QLabel *l : parent->findChildren<QLabel *>())
        if (l->text().contains(texto))
            return l;
    fail(QStringLiteral("the label \"%1\"").arg(texto) + QStringLiteral(" not found"));
}

// The card of `parent` whose title contains `titulo`.
SectionCard *tarjeta(QWidget *parent, const QString &titulo)
{
    // Works like etiqueta() but on the card's own title, so the caller gets the whole card and not
    // the heading label inside it.
    for (SectionCard *c : parent->findChildren<SectionCard *>())
        if (c->title().contains(titulo))
            return c;
    fail(QStringLiteral("the card \"%1\"").arg(titulo) + QStringLiteral(" not found"));
}

// The settings section that holds `w`: crops of a section's parts keep its padding around them.
QWidget *marco(QWidget *w)
{
    // The nearest section wins. Sections and the folding cards of the payments section share this
    // type, so for a widget inside such a card the answer would be the card, not the section
    // around it.
    return ancestro<SeccionColapsable>(w, QStringLiteral("the section around the picture"));
}

// The widgets a crop holds, checked one by one.
QList<QWidget *> partes(std::initializer_list<QWidget *> lista)
{
    // Accessors of a section may answer null for a control that is not there. Passing each one
    // through need() turns that into a failed step before crop() sees the list. The message is the
    // same for all of them, so it does not tell which part was missing.
    QList<QWidget *> out;
    for (QWidget *w : lista)
        out << need(w, QStringLiteral("a part of the picture"));
    return out;
}

// --- Settings ---

ConfiguracionPage *configuracion(QuorvexApp &app)
{
    // Common start of the settings pictures. It navigates each time it is called, so a step should
    // call one of the helpers built on it once and keep the pointer, not call them again for each
    // control.
    go(QStringLiteral("/configuracion"))(app);
    auto *page = Shots::page<ConfiguracionPage>(app, QStringLiteral("the settings page"));
    // The page object exists before its data does. Waiting here lets the helpers below look up
    // sections and controls without racing the loading.
    if (!waitUntil([page] { return !page->isLoading(); }))
        fail(QStringLiteral("the settings page never finished loading"));
    return page;
}

// The settings page with the section `titulo` open; answers the section's content.
template <typename T> T *seccionAbierta(QuorvexApp &app, const QString &titulo, const QString &what)
{
    // Opening happens in a fixed order: page loaded, section found by title, section unfolded,
    // then the content looked up by its type T. An unknown title fails at need(), and a section
    // without a T in it fails at child().
    ConfiguracionPage *page = configuracion(app);
    SeccionColapsable *s = need(page->seccion(titulo), QStringLiteral("the section ") + titulo);
    s->setExpandida(true, false);
    // Gives the unfolded section time to lay out its content; a crop taken straight away could use
    // positions from the folded state.
    wait(150);
    return child<T>(s, QString(), what);
}

// Base of the application, database and automatic backup pictures, which all live in this one
// section.
SeccionSistemaWidget *sistema(QuorvexApp &app)
{
    return seccionAbierta<SeccionSistemaWidget>(app, QStringLiteral("Sistema"), QStringLiteral("the system section"));
}

// The backups card sits inside the system section, so opening that section is enough to reach it
// and no separate unfolding is needed.
ConfiguracionBackupAutomaticoWidget *backups(QuorvexApp &app)
{
    return child<ConfiguracionBackupAutomaticoWidget>(sistema(app), QString(), QStringLiteral("the automatic backups card"));
}

// The workshop pictures call this once and then pass the result to marco() to get the section
// around it, which serves as the base of their crops.
SeccionTallerWidget *taller(QuorvexApp &app)
{
    return seccionAbierta<SeccionTallerWidget>(app, QStringLiteral("Taller"), QStringLiteral("the workshop section"));
}

// The same section also holds the payment methods list, which fotosPagos() reaches through
// gestor(). The type given to seccionAbierta() is what tells the two contents apart.
ConfiguracionAdicionalWidget *pagos(QuorvexApp &app)
{
    return seccionAbierta<ConfiguracionAdicionalWidget>(app, QStringLiteral("Pagos"),
                                                        QStringLiteral("the currency, tax and policy cards"));
}

// One of the currency, tax and policy cards, open.
Accion tarjetaPagos(SeccionColapsable *(ConfiguracionAdicionalWidget::*cual)() const)
{
    // The card is given as a pointer to a member function because no widget exists when the list
    // of steps is built. It is called on the real widget when the step runs, after pagos() has
    // opened the section.
    return [cual](QuorvexApp &app) -> QWidget * {
        ConfiguracionAdicionalWidget *w = pagos(app);
        SeccionColapsable *t = need((w->*cual)(), QStringLiteral("the card"));
        // The card folds on its own, apart from the section that holds it. That is why there is a
        // second unfolding and a second wait after the ones in seccionAbierta().
        t->setExpandida(true, false);
        wait(150);
        return crop(w, {t}, 2);
    };
}

// Opens a section and waits for the list inside it. T needs an isLoading() of its own, because the
// settings page can be done loading while this list is still being read; a picture taken in
// between could show it empty.
template <typename T> T *gestor(QuorvexApp &app, const QString &seccion, const QString &what)
{
    T *m = seccionAbierta<T>(app, seccion, what);
    if (!waitUntil([m] { return !m->isLoading(); }))
        fail(what + QStringLiteral(" never finished loading"));
    // The data is in, but the rows made from it still need a moment to be placed before they are
    // measured for a crop.
    wait(100);
    return m;
}

// Used by the steps of fotosPerfil(), which sign in as the technician, so the profile shown is the
// technician's and not the administrator's.
SeccionPerfilWidget *perfil(QuorvexApp &app)
{
    return seccionAbierta<SeccionPerfilWidget>(app, QStringLiteral("Mi Perfil"), QStringLiteral("the profile section"));
}

// The users page; `seleccionar` picks that user in the list (the matrix shows their rights).
ConfiguracionUsuariosPage *usuarios(QuorvexApp &app, const QString &seleccionar = QString())
{
    // The settings page is opened first so that the users page is pushed over it, the place it has
    // in the program.
    configuracion(app);
    auto *page = new ConfiguracionUsuariosPage;
    if (!app.router().pushPage(page))
        fail(QStringLiteral("the users page was refused"));
    PermisosRolesWidget *w = need(page->permisos(), QStringLiteral("the users list"));
    // The users arrive after the page is shown. Callers such as tecnicoLlamado() read the model
    // without waiting, so they depend on the rows being there when this function returns.
    if (!waitUntil([w] { return w->model()->rowCount() > 0; }))
        fail(QStringLiteral("the users list is empty"));
    // Without a name the selection stays as the page made it; the pictures of the list and of the
    // two dialogs use it that way.
    if (!seleccionar.isEmpty()) {
        bool hallado = false;
        for (int i = 0; i < w->model()->rowCount(); ++i)
            if (w->model()->tecnicoEn(i).nombre == seleccionar) {
                // Loads the user's rights through the list's own handler instead of a click on the
                // row. The loop runs on after a hit, so if two users had the same name the last
                // one's rights would stay in the matrix.
                w->_cargarPermisosTecnico(w->model()->tecnicoEn(i));
                hallado = true;
            }
        if (!hallado)
            fail(QStringLiteral("the user ") + seleccionar);
    }
    wait(100);
    return page;
}

// Finds a user by name without touching the selection, for a dialog that wants the whole record.
// It answers the first match and expects a filled model, so it is called after usuarios().
Tecnico tecnicoLlamado(PermisosRolesWidget *w, const QString &nombre)
{
    for (int i = 0; i < w->model()->rowCount(); ++i)
        if (w->model()->tecnicoEn(i).nombre == nombre)
            return w->model()->tecnicoEn(i);
    fail(QStringLiteral("the user ") + nombre);
}

// --- Orders ---

OrdenDetallePage *detalleOrden(QuorvexApp &app, qint64 id, bool edicion)
{
    // The list is opened first and the order's own route pushed over it; id 2 gives /ordenes/2.
    // Callers choose between the reading view and the editing view with `edicion`.
    go(QStringLiteral("/ordenes"))(app);
    app.router().push(QStringLiteral("/ordenes/%1").arg(id));
    auto *page = Shots::page<OrdenDetallePage>(app, QStringLiteral("the order's detail page"));
    // orden() stays empty until the order has been read. An id the sample data lacks ends here as
    // a failure instead of as a picture of a blank page.
    if (!waitUntil([page] { return page->orden().has_value(); }))
        fail(QStringLiteral("the order %1 was not loaded").arg(id));
    if (edicion) {
        // This is a toggle, so it is called once, on a page just opened in its reading view. The
        // check after it catches a page that stayed as it was, for the parts and the costs are
        // pictured in the editing view.
        page->alternarEdicion();
        if (!page->enEdicion())
            fail(QStringLiteral("the order's detail page did not switch to editing"));
    }
    wait(200);
    return page;
}

// --- Inventory ---

InventarioPage *inventario(QuorvexApp &app)
{
    // Start of the inventory pictures, and of productoNuevo() and importarProductos(). It needs at
    // least one product in the sample data, since an empty list counts as a failure.
    go(QStringLiteral("/inventario"))(app);
    auto *page = Shots::page<InventarioPage>(app, QStringLiteral("the inventory page"));
    if (!waitUntil([page] { return page->modelo()->rowCount() > 0; }))
        fail(QStringLiteral("the inventory shows no products"));
    return page;
}

ProductoNuevoPage *productoNuevo(QuorvexApp &app)
{
    // Opens the form from the inventory page and fills it in without saving, so the product does
    // not reach the sample data and several steps can use the same code and name.
    InventarioPage *inv = inventario(app);
    inv->nuevoProducto();
    auto *e = Shots::page<ProductoNuevoPage>(app, QStringLiteral("the new product page"));
    e->campoNombre()->setText(QStringLiteral("Pantalla LCD Moto G8 Power"));
    e->campoCodigo()->setText(QStringLiteral("7791234567890"));
    e->campoDescripcion()->setText(QStringLiteral("Módulo completo con marco, color negro"));
    e->campoStock()->setText(QStringLiteral("6"));
    e->campoStockMinimo()->setText(QStringLiteral("2"));
    // The two prices feed the picture of the prices card. Bought at 1850 and sold at 3290, the
    // product leaves a difference of 1440; changing either number changes what that picture shows.
    e->campoPrecioCompra()->setText(QStringLiteral("1850"));
    e->campoPrecioVenta()->setText(QStringLiteral("3290"));
    e->campoUbicacion()->setText(QStringLiteral("Estante A3"));
    wait(150);
    return e;
}

// A price list from a supplier, with its own column names.
QString listaDePrecios()
{
    // The file goes into the current directory under a fixed name. Several steps call this, and
    // each call writes the same content again.
    const QString ruta = QDir::current().filePath(QStringLiteral("lista_de_precios.csv"));
    QFile f(ruta);
    // WriteOnly empties an existing file first, so no rows of an earlier run are left behind the
    // new ones.
    if (!f.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write ") + ruta);
    // Eight columns and five products. Two rows have no description, which shows as two commas in
    // a row, and the inch mark after 6.4 stands inside an unquoted field, so it is part of the
    // product's name and does not open a quoted one.
    f.write("Producto,Codigo,Descripcion,Cantidad,Minimo,Costo,Precio,Ubicacion\r\n"
            "Batería Moto G8,BAT-MG8,Batería original 4000 mAh,6,2,540,1090,Estante A1\r\n"
            "Pantalla Moto G8,LCD-MG8,Módulo con marco,3,1,1650,2990,Estante A3\r\n"
            "Flex de carga Moto G8,FLX-MG8,,4,2,210,490,Cajón C1\r\n"
            "Vidrio templado 6.4\",VID-64,,30,10,35,190,Cajón C4\r\n"
            "Cable USB-C 1 m,CAB-USBC-1M,Carga rápida,25,10,90,290,Cajón C2\r\n");
    // `f` is closed and flushed when it goes out of scope here, so the file is complete by the
    // time the caller hands the path to the dialog.
    return ruta;
}

// The product import opened from the inventory on the supplier's list, moved on to step `paso`.
Accion importarProductos(int paso)
{
    // `paso` counts how far to go: 0 stays at the choice of the file, 1 reads the file, and 2 and
    // 3 add one and two clicks on the main button. Each step runs the import from its beginning
    // and does not build on the picture before.
    return [paso](QuorvexApp &app) -> QWidget * {
        InventarioPage *page = inventario(app);
        page->abrirImportacion();
        // The page answers whichever dialog it has open. The cast gives null for one of another
        // type, and need() turns both that and no dialog at all into a failure.
        auto *d = need(qobject_cast<ImportProductosDialog *>(page->dialogoAbierto()),
                       QStringLiteral("the product import dialog"));
        const QString archivo = listaDePrecios();
        // The dialog asks this function for a file in place of a file chooser, which would wait
        // for a person. The path is captured by value because the dialog may call it after this
        // lambda has ended. It has to be set before chooseFile().
        d->setSelectorArchivo([archivo](QWidget *) { return archivo; });
        if (paso >= 1) {
            d->chooseFile();
            if (!waitUntil([d] { return !d->isBusy(); }))
                fail(QStringLiteral("the product import never read the file"));
        }
        // Starts at 1 because reading the file was the first move. With `paso` 3 it runs for i = 1
        // and i = 2, so two clicks; with 1 it does not run at all.
        for (int i = 1; i < paso; ++i) {
            d->primaryButton()->click();
            // The next click is made only after the dialog has finished the work of the last one,
            // so that it lands on the step that follows.
            if (!waitUntil([d] { return !d->isBusy(); }))
                fail(QStringLiteral("the product import never finished its step"));
        }
        wait(200);
        return d;
    };
}

// --- Customers ---

// Customers to import, under the column names a workshop's own spreadsheet might have.
QString clientesParaImportar()
{
    // Same arrangement as listaDePrecios(): a fixed name in the current directory, rewritten on
    // each call, and closed when the function returns.
    const QString ruta = QDir::current().filePath(QStringLiteral("clientes_del_taller.csv"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write ") + ruta);
    // Six columns and five customers. Some fields are left empty, and the note with a comma in it
    // is quoted, so it stays one field; without the quotes that row would split into seven.
    f.write("Nombre,Apellido,Celular,Correo,Domicilio,Observaciones\r\n"
            "Florencia,Acosta,099 321 654,florencia.acosta@correo.uy,Bv. Artigas 1520,Prefiere WhatsApp\r\n"
            "Gonzalo,Benítez,098 112 233,gonzalo.benitez@correo.uy,,\r\n"
            "Lorena,Cabrera,091 445 566,,Rambla 2200,\"Horario: 9 a 18, lunes a viernes\"\r\n"
            "Nicolás,Duarte,092 778 899,nicolas@empresa.com.uy,Colonia 1800,Cliente de empresa\r\n"
            "Paula,Etcheverry,094 990 011,paula.etcheverry@correo.uy,Mercedes 1432,\r\n");
    return ruta;
}

Accion importarClientes(int paso)
{
    // The stages add up: asking for the result also passes through the mapping and the preview.
    // The comparisons below rely on the dialog's constants rising in that order, and a value below
    // the mapping leaves the dialog at the choice of the file.
    return [paso](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/clientes"))(app);
        auto *page = Shots::page<ClientesPage>(app, QStringLiteral("the customer list"));
        // Triggers the same action the options menu offers, without opening the menu; the menu has
        // a picture of its own in fotosImportaciones().
        page->importAction()->trigger();
        ImportClientesDialog *d = need(page->importDialog(), QStringLiteral("the customer import dialog"));
        const QString archivo = clientesParaImportar();
        // Must be in place before the select button is clicked, so that the click gets this path
        // and no file chooser opens.
        d->setSelectorArchivo([archivo](QWidget *) { return archivo; });
        // Waits for both things at once, the stage reached and the work done. Either alone could
        // be true too early: the dialog may still be busy in the right stage, or idle in the one
        // before.
        const auto llegar = [d](int p, const QString &what) {
            if (!waitUntil([d, p] { return d->pasoActual() == p && !d->isBusy(); }))
                fail(what);
        };
        if (paso >= ImportClientesDialog::Mapeo) {
            d->selectFileButton()->click();
            llegar(ImportClientesDialog::Mapeo, QStringLiteral("the import never reached its mapping"));
        }
        if (paso >= ImportClientesDialog::VistaPrevia) {
            d->primaryButton()->click();
            llegar(ImportClientesDialog::VistaPrevia, QStringLiteral("the import never reached its preview"));
        }
        if (paso >= ImportClientesDialog::Resultado) {
            d->primaryButton()->click();
            llegar(ImportClientesDialog::Resultado, QStringLiteral("the import never reached its result"));
        }
        wait(200);
        return d;
    };
}

// What a workshop's customer spreadsheet looks like: a sheet with lettered columns and numbered
// rows, drawn by a table of the program's toolkit.
QWidget *hojaDeClientes(QuorvexApp &app)
{
    // These headings go into the first row of cells, not into the table's header, which carries
    // the letters as a spreadsheet does.
    const QStringList cabecera = {QStringLiteral("Nombre"),    QStringLiteral("Apellido"), QStringLiteral("Teléfono"),
                                  QStringLiteral("Email"),     QStringLiteral("Dirección"),
                                  QStringLiteral("Observaciones")};
    // Each row must have as many strings as `cabecera`, six, because the loop that fills the cells
    // reads every column of every row. An empty cell is therefore written as QString() and not
    // left out.
    const QList<QStringList> filas = {
        {QStringLiteral("Florencia"), QStringLiteral("Acosta"), QStringLiteral("099 321 654"),
         QStringLiteral("florencia.acosta@correo.uy"), QStringLiteral("Bv. Artigas 1520"),
         QStringLiteral("Prefiere WhatsApp")},
        {QStringLiteral("Gonzalo"), QStringLiteral("Benítez"), QStringLiteral("098 112 233"),
         QStringLiteral("gonzalo.benitez@correo.uy"), QString(), QString()},
        {QStringLiteral("Lorena"), QStringLiteral("Cabrera"), QStringLiteral("091 445 566"), QString(),
         QStringLiteral("Rambla 2200"), QStringLiteral("Horario: 9 a 18")},
        {QStringLiteral("Nicolás"), QStringLiteral("Duarte"), QStringLiteral("092 778 899"),
         QStringLiteral("nicolas@empresa.com.uy"), QStringLiteral("Colonia 1800"), QStringLiteral("Cliente de empresa")},
        {QStringLiteral("Paula"), QStringLiteral("Etcheverry"), QStringLiteral("094 990 011"),
         QStringLiteral("paula.etcheverry@correo.uy"), QStringLiteral("Mercedes 1432"), QString()},
    };
    // One row more than there are customers, for the headings: five customers give six rows.
    auto *hoja = new QTableWidget(int(filas.size()) + 1, int(cabecera.size()));
    // The sheet is a window of its own that frees itself when closed, since nothing here keeps a
    // pointer to it.
    hoja->setAttribute(Qt::WA_DeleteOnClose);
    hoja->setObjectName(QStringLiteral("hojaDeCalculo"));
    QStringList letras;
    // Counts up from A, so six columns become A to F. This works for up to 26 columns; after Z the
    // next characters are no longer letters.
    for (int c = 0; c < cabecera.size(); ++c)
        letras << QString(QChar(u'A' + c));
    hoja->setHorizontalHeaderLabels(letras);
    hoja->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; color: #1F2937; gridline-color: #D1D5DB; font-size: 13px; border: 1px solid #9CA3AF; }"
        "QHeaderView::section { background: #F3F4F6; color: #4B5563; border: 0; border-right: 1px solid #D1D5DB;"
        " border-bottom: 1px solid #D1D5DB; padding: 4px; }"
        "QTableCornerButton::section { background: #F3F4F6; border: 0; }"));
    QFont negrita = hoja->font();
    negrita.setBold(true);
    for (int c = 0; c < cabecera.size(); ++c) {
        auto *item = new QTableWidgetItem(cabecera[c]);
        item->setFont(negrita);
        item->setBackground(QColor(0xE8, 0xF5, 0xE9));
        // Row 0 holds the headings, so customer `f` goes to row f + 1. The table takes ownership
        // of the items it is given.
        hoja->setItem(0, c, item);
        for (int f = 0; f < filas.size(); ++f)
            hoja->setItem(f + 1, c, new QTableWidgetItem(filas[f][c]));
    }
    hoja->resizeColumnsToContents();
    // The extra 24 pixels give the text some air. They have to be added after
    // resizeColumnsToContents(), which would otherwise set the widths back to the bare text.
    for (int c = 0; c < cabecera.size(); ++c)
        hoja->setColumnWidth(c, hoja->columnWidth(c) + 24);
    // The same 28 is used for the height of the window below; the two have to change together, or
    // the last row is cut or a gap appears under it.
    hoja->verticalHeader()->setDefaultSectionSize(28);
    hoja->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hoja->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The window is sized to hold the whole table, which is why the scroll bars can be off. The
    // width is the row numbers, plus the columns, plus 2 for the one-pixel border on both sides;
    // the height is the letters, 28 for each of the six rows (168) and again 2.
    int ancho = hoja->verticalHeader()->sizeHint().width() + 2;
    for (int c = 0; c < cabecera.size(); ++c)
        ancho += hoja->columnWidth(c);
    hoja->resize(ancho, hoja->horizontalHeader()->sizeHint().height() + 28 * (int(filas.size()) + 1) + 2);
    // The window flag keeps the sheet a separate window although it now has a parent, and the
    // parent takes it along when it is destroyed. Changing the parent hides a widget, so show()
    // has to come after.
    hoja->setParent(&app, Qt::Window);
    hoja->show();
    return hoja;
}

// --- Reports ---

ReportesPage *reportes(QuorvexApp &app)
{
    go(QStringLiteral("/reportes"))(app);
    auto *page = Shots::page<ReportesPage>(app, QStringLiteral("the reports page"));
    // A summary alone is not enough: one from an earlier load may still be there while a new load
    // runs. Both conditions together mean that the figures shown are settled.
    if (!waitUntil([&app] { return app.providers().reportes().resumen().has_value() && !app.providers().reportes().isLoading(); }))
        fail(QStringLiteral("the reports never loaded"));
    wait(100);
    return page;
}

// --- The manual's pictures ---

Step foto(const char *nombre, const QString &usuario, Accion accion)
{
    // Makes one picture step: the file name, the user it is taken as and the action that answers
    // the widget to save. The asset mark is what sets these steps apart from the page steps that
    // pasos() adds itself.
    Step s{QString::fromLatin1(nombre), usuario, std::move(accion)};
    s.asset = true;
    return s;
}

// Like the other fotos functions, this one just adds steps to the list. The lambdas run later, one
// per picture, so they must not capture the list or other locals by reference.
void fotosSistema(QList<Step> &s)
{
    s << foto("sistema_info_app.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        return tarjeta(sistema(app), QStringLiteral("Información de la Aplicación"));
    });
    s << foto("sistema_base_datos.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        // The answer is dropped on purpose: the call opens the section and makes the step fail at
        // once if the card is missing. The picture's widget comes from the deferred part.
        tarjeta(sistema(app), QStringLiteral("Base de Datos"));
        // The file's place as a workshop's own computer shows it, not the tool's work folder: set
        // when the picture is taken, after the section's own loading.
        deferred([&app]() -> QWidget * {
            // Looks the section up again from the current page, because this part runs later and
            // pointers from the first part might be out of date. Any miss leaves `s` null, which
            // need() reports. Here `s` is the section, not the list of steps.
            auto *page = qobject_cast<ConfiguracionPage *>(app.router().currentPage());
            auto *s = page ? page->findChild<SeccionSistemaWidget *>() : nullptr;
            SectionCard *card = tarjeta(need(s, QStringLiteral("the system section")), QStringLiteral("Base de Datos"));
            // The label is recognised by its accessible description, since its text is the very
            // thing that varies from one computer to another.
            QLabel *ubicacion = nullptr;
            for (QLabel *l : card->findChildren<QLabel *>())
                if (l->accessibleDescription() == QStringLiteral("Ubicación"))
                    ubicacion = l;
            // The real path has to be there before it is replaced. It proves that the section has
            // filled the label, so its loading will not write over the text set below.
            if (!need(ubicacion, QStringLiteral("the database's location"))->text().endsWith(QLatin1String("quorvex.db")))
                fail(QStringLiteral("the database's location is not shown"));
            // Changes the label's text and nothing else; the database that is in use stays where
            // it is.
            ubicacion->setText(QStringLiteral("/home/taller/Quorvex/databases/quorvex.db"));
            return card;
        });
        return nullptr;
    });
    s << foto("backups_auto_panel.png", kAdmin, [](QuorvexApp &app) -> QWidget * { return backups(app); });
    s << foto("backups_auto_frecuencia.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ConfiguracionBackupAutomaticoWidget *b = backups(app);
        return crop(b, partes({etiqueta(b->detalles(), QStringLiteral("Frecuencia")), b->botonFrecuencia(QStringLiteral("diario")),
                               b->botonFrecuencia(QStringLiteral("mensual")), b->campoHora(), b->diaSemana()}));
    });
    s << foto("backups_auto_carpeta.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        // One pointer serves the crop and its parts, so they belong to the same widget. Calling
        // backups() again for each part would navigate again each time.
        ConfiguracionBackupAutomaticoWidget *b = backups(app);
        return crop(b, partes({etiqueta(b->detalles(), QStringLiteral("Carpeta de destino")), b->campoCarpeta(),
                               b->deslizador()}));
    });
}

void fotosNavegacion(QList<Step> &s)
{
    s << foto("nav_sidebar_completa.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/dashboard"))(app);
        return child<AppSidebar>(&app, QString(), QStringLiteral("the side bar"));
    });
    // A technician's side bar: only the modules of their rights, the open one marked.
    s << foto("nav_modulo_activo.png", kTecnico, [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/clientes"))(app);
        auto *bar = child<AppSidebar>(&app, QString(), QStringLiteral("the side bar"));
        // The picture is meant to show the open module marked, so the mark is checked before the
        // bar is answered.
        if (bar->activeLabel() != QLatin1String("Clientes"))
            fail(QStringLiteral("the side bar does not mark Clientes"));
        return bar;
    });
    // No user is named for this step, because the sign-in page is to be seen without a session.
    s << foto("nav_login.png", QString(), [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/login"))(app);
        return Shots::page<LoginPage>(app, QStringLiteral("the sign-in page"));
    });
    s << foto("sesion_boton.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/dashboard"))(app);
        auto *bar = child<AppSidebar>(&app, QString(), QStringLiteral("the side bar"));
        return crop(bar, partes({bar->item(QStringLiteral("Configuración")), bar->signOutButton()}), 16);
    });
    // Signed out with the side bar's button: the sign-in page, where the next user picks their name.
    s << foto("sesion_login_post.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/dashboard"))(app);
        // A real click, so that the program's own way of signing out leads to the sign-in page;
        // page<LoginPage>() then fails if it did not get there.
        child<AppSidebar>(&app, QString(), QStringLiteral("the side bar"))->signOutButton()->click();
        auto *login = Shots::page<LoginPage>(app, QStringLiteral("the sign-in page after signing out"));
        login->seleccionarTecnico(kTecnico);
        // Two digits leave the PIN partly typed, so the picture shows the pad in use and not a
        // finished sign-in. The keys are looked up by the digit on them.
        for (const QChar d : QStringLiteral("12"))
            need(login->pinKeyboard()->key(QString(d)), QStringLiteral("a key of the PIN pad"))->click();
        return login;
    });
}

void fotosTaller(QList<Step> &s)
{
    s << foto("taller_pais_selector.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        SeccionTallerWidget *t = taller(app);
        return crop(marco(t), partes({etiqueta(t, QStringLiteral("País del taller")), t->selectorPais(),
                                      t->autoConfiguracion()}));
    });
    s << foto("taller_datos_comerciales.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        SeccionTallerWidget *t = taller(app);
        return crop(marco(t), partes({etiqueta(t, QStringLiteral("Datos comerciales")), t->campoNombre(),
                                      t->campoDireccion()}));
    });
    s << foto("taller_impuesto_switch.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        SeccionTallerWidget *t = taller(app);
        // The page offers the switch but not the box around it, so the box is found by climbing up
        // from the switch.
        return crop(marco(t), partes({ancestro<CajaAviso>(t->interruptorImpuestos(), QStringLiteral("the tax box"))}));
    });
    s << foto("taller_logo.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        SeccionTallerWidget *t = taller(app);
        return crop(marco(t), partes({etiqueta(t, QStringLiteral("Logo")), t->botonLogo(), t->botonGuardar()}));
    });
}

void fotosUsuarios(QList<Step> &s)
{
    s << foto("usuarios_formulario.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ConfiguracionUsuariosPage *page = usuarios(app);
        // Opens the dialog through the page's own handler. It has to return while the dialog is
        // still open, because the lines after it fill in the fields.
        page->_mostrarDialogoAgregarUsuario();
        AgregarUsuarioDialog *d = need(page->dialogoAgregar(), QStringLiteral("the add-user dialog"));
        UsuarioCampos *c = d->campos();
        c->nombre()->setText(QStringLiteral("Lucas Pereyra"));
        c->email()->setText(QStringLiteral("lucas@tallerdemo.uy"));
        c->telefono()->setText(QStringLiteral("+598 98 555 123"));
        // The role is chosen by its id, and the id is looked up by name among the roles on offer,
        // so the step does not depend on the numbers the database gave them.
        for (const QVariantMap &r : c->roles())
            if (r.value(QStringLiteral("nombre")).toString() == QStringLiteral("Técnico"))
                c->elegirRol(r.value(QStringLiteral("id")).toLongLong());
        // Covers two cases: no role of that name, when elegirRol() was not called, and a choice
        // that did not take effect.
        if (c->rol()->comboBox()->currentText() != QStringLiteral("Técnico"))
            fail(QStringLiteral("the role Técnico could not be chosen"));
        d->pin()->setText(QStringLiteral("4821"));
        d->confirmacion()->setText(QStringLiteral("4821"));
        return d;
    });
    s << foto("usuarios_editar.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ConfiguracionUsuariosPage *page = usuarios(app);
        PermisosRolesWidget *w = page->permisos();
        w->_editarUsuario(tecnicoLlamado(w, QStringLiteral("Valeria Gómez")));
        auto *d = need(qobject_cast<EditarUsuarioDialog *>(w->dialogo()), QStringLiteral("the edit-user dialog"));
        // Turns on the change of PIN first, as a user would, so that the two fields filled next
        // are part of what the dialog shows.
        d->cambiarPin()->click();
        d->pinNuevo()->setText(QStringLiteral("7391"));
        d->pinConfirmacion()->setText(QStringLiteral("7391"));
        return d;
    });
    // The list with the suspended users shown too.
    s << foto("usuarios_lista.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ConfiguracionUsuariosPage *page = usuarios(app);
        PermisosRolesWidget *w = page->permisos();
        // Set before the wait and the crop: both this and the folding of the matrix change the
        // height of the list that is then measured.
        w->setMostrarInactivos(true);
        // The matrix folded: the list takes the room and shows every user.
        w->setMatrizExpandida(false);
        wait(150);
        return crop(w, partes({w->mostrarInactivosSwitch(), w->lista()}));
    });
    s << foto("usuarios_permisos_matriz.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        // The user is picked by name because the matrix shows one person's rights, and the box
        // clicked below must belong to a known user.
        ConfiguracionUsuariosPage *page = usuarios(app, QStringLiteral("Valeria Gómez"));
        PermisosRolesWidget *w = page->permisos();
        // The matrix is unfolded before the click and the crop, so that its table is laid out when
        // it is measured. The click changes the box on the screen; no save follows.
        w->setMatrizExpandida(true);
        // One right given on top of the role's: the unsaved change shows.
        need(w->casilla(QStringLiteral("inventario"), QStringLiteral("crear")), QStringLiteral("a box of the matrix"))
            ->click();
        wait(100);
        return crop(w, partes({w->bandaMatriz(), w->tablaMatriz()}));
    });
}

void fotosOrdenes(QList<Step> &s)
{
    s << foto("ordenes_tipos_lista.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        // The equipment types and the order states share this section; the type given to gestor()
        // decides which of the two is waited for and answered.
        auto *m = gestor<CatalogoManager>(app, QStringLiteral("Órdenes"), QStringLiteral("the equipment types"));
        return crop(marco(m), partes({m}));
    });
    s << foto("ordenes_estados_base.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        auto *m = gestor<EstadoOrdenManager>(app, QStringLiteral("Órdenes"), QStringLiteral("the order states"));
        // The list begins with the heading, and the chips found under the manager are added after
        // it.
        QList<QWidget *> p{etiqueta(m, QStringLiteral("Estados del Sistema"))};
        for (Chip *c : m->findChildren<Chip *>())
            p << c;
        // Six is the heading plus five chips. With four chips the list has five entries and the
        // step fails; more than five pass.
        if (p.size() < 6)
            fail(QStringLiteral("the five base states are not all shown"));
        return crop(marco(m), p);
    });
    s << foto("ordenes_estados_custom.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        auto *m = gestor<EstadoOrdenManager>(app, QStringLiteral("Órdenes"), QStringLiteral("the order states"));
        QList<QWidget *> p{etiqueta(m, QStringLiteral("Estados Personalizados"))};
        p << m->tarjetas();
        // Tested on the cards and not on `p`, which holds the heading in any case and so is not
        // empty even without a custom state.
        if (m->tarjetas().isEmpty())
            fail(QStringLiteral("no custom state is shown"));
        return crop(marco(m), p);
    });
}

void fotosPagos(QList<Step> &s)
{
    s << foto("pagos_metodos_lista.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        // The same kind of list as the equipment types, this time looked up in the payments
        // section, so the section's title is what tells them apart.
        auto *m = gestor<CatalogoManager>(app, QStringLiteral("Pagos"), QStringLiteral("the payment methods"));
        return crop(marco(m), partes({m}));
    });
    // The three cards differ only in the accessor passed. tarjetaPagos() is called now, but it
    // just builds the action; the settings page is opened when the step runs.
    s << foto("pagos_moneda.png", kAdmin, tarjetaPagos(&ConfiguracionAdicionalWidget::tarjetaMoneda));
    s << foto("pagos_impuestos.png", kAdmin, tarjetaPagos(&ConfiguracionAdicionalWidget::tarjetaImpuestos));
    s << foto("pagos_politicas.png", kAdmin, tarjetaPagos(&ConfiguracionAdicionalWidget::tarjetaPoliticas));
}

void fotosEquipos(QList<Step> &s)
{
    s << foto("equipos_lista.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/equipos"))(app);
        return Shots::page<EquiposPage>(app, QStringLiteral("the equipment list"));
    });
    s << foto("equipos_nuevo.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/equipos"))(app);
        auto *page = new EquipoNuevoPage();
        if (!app.router().pushPage(page))
            fail(QStringLiteral("the new equipment page was refused"));
        // The two lists of choices are filled after the page is shown. The answer is not tested
        // here; a customer list that stayed empty is caught by the search just below.
        waitUntil([page] { return page->comboCliente()->count() > 3 && page->comboTipo()->count() > 0; });
        // Matches the beginning of the entry, so the first name is enough whatever follows it.
        // findText() answers -1 when there is no match, and setting that index would leave the
        // field without a customer.
        const int cliente = page->comboCliente()->findText(QStringLiteral("Valentina"), Qt::MatchStartsWith);
        if (cliente < 0)
            fail(QStringLiteral("the customer Valentina is not offered"));
        page->comboCliente()->setCurrentIndex(cliente);
        page->comboTipo()->setCurrentIndex(page->comboTipo()->findText(QStringLiteral("Celular")));
        page->campoMarca()->setText(QStringLiteral("Samsung"));
        page->campoModelo()->setText(QStringLiteral("Galaxy S23"));
        page->campoSerie()->setText(QStringLiteral("356938035643809"));
        page->campoObservaciones()->setText(QStringLiteral("Rayón leve en la tapa trasera. Sin funda."));
        const QDir dir = QDir::current();
        // The photos are taken from the current directory, the same place the sample lists are
        // written to, so they must be there before the step runs.
        page->agregarFotos({dir.filePath(QStringLiteral("foto_equipo_1.jpg")), dir.filePath(QStringLiteral("foto_equipo_2.jpg"))});
        return page;
    });
    s << foto("equipos_detalle.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/equipos"))(app);
        // Relies on the sample workshop having a piece of equipment with id 1. The first tab is
        // chosen explicitly, so the picture does not depend on which tab the page opens with.
        auto *page = new EquipoDetallePage(1);
        if (!app.router().pushPage(page))
            fail(QStringLiteral("the equipment detail page was refused"));
        page->pestanas()->setCurrentIndex(0);
        return page;
    });
}

void fotosInventario(QList<Step> &s)
{
    s << foto("inventario_vista_principal.png", kAdmin, [](QuorvexApp &app) -> QWidget * { return inventario(app); });
    s << foto("inventario_busqueda.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        InventarioPage *page = inventario(app);
        page->campoBusqueda()->setText(QStringLiteral("pantalla"));
        // Waits for exactly two rows, so it is tied to the sample data: adding or renaming a
        // product that matches the word makes this step fail, and the number has to follow.
        if (!waitUntil([page] { return page->modelo()->rowCount() == 2; }))
            fail(QStringLiteral("the search did not narrow the list"));
        return page;
    });
    s << foto("inventario_nuevo_producto.png", kAdmin, [](QuorvexApp &app) -> QWidget * { return productoNuevo(app); });
    s << foto("inventario_margen.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ProductoNuevoPage *e = productoNuevo(app);
        // The crop is based on the widget inside the scroll area, not on the page, so the card's
        // position does not depend on how far the form is scrolled or whether the card is in view.
        QWidget *base = need(e->findChild<QScrollArea *>(), QStringLiteral("the form's scroll area"))->widget();
        return crop(base, partes({ancestro<SectionCard>(e->campoPrecioVenta(), QStringLiteral("the prices card"))}), 2);
    });
    s << foto("inventario_repuesto_orden.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        // Order 2 is the one the order pictures use; its parts and costs come from the sample
        // data. It is opened for editing because this picture and the next show the cards in that
        // state.
        OrdenDetallePage *page = detalleOrden(app, 2, true);
        RepuestosOrdenSection *r = need(page->repuestos(), QStringLiteral("the order's parts"));
        if (r->modelo()->rowCount() < 2)
            fail(QStringLiteral("the order shows fewer than two parts"));
        return crop(page->contenido(), {r}, 2);
    });
    s << foto("inventario_costos_orden.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        OrdenDetallePage *page = detalleOrden(app, 2, true);
        // The page offers the labour field but not its card, so the card is found from the field
        // upwards, while the costs card has an accessor of its own. Both end up in one crop of the
        // page's content.
        return crop(page->contenido(),
                    partes({ancestro<SectionCard>(page->campoManoObra(), QStringLiteral("the labour card")),
                            page->tarjetaCostos()}),
                    2);
    });
}

void fotosImportaciones(QList<Step> &s)
{
    // hojaDeClientes() has the signature of an action, so it is passed as it is, without a lambda
    // around it.
    s << foto("ejemplo_excel_clientes.png", kAdmin, hojaDeClientes);
    // The customers' ⋮ menu open, "Importar clientes" under the pointer: where the import starts.
    s << foto("importar_clientes_paso_1_menu.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        go(QStringLiteral("/clientes"))(app);
        auto *page = Shots::page<ClientesPage>(app, QStringLiteral("the customer list"));
        IconButton *boton = need(page->optionsButton(), QStringLiteral("the customers' ⋮ button"));
        QMenu *menu = need(boton->menu(), QStringLiteral("the customers' ⋮ menu"));
        // Makes sure the entry to be highlighted is really in this menu; otherwise the picture
        // would show the menu without the entry the manual talks about.
        if (!menu->actions().contains(page->importAction()))
            fail(QStringLiteral("the ⋮ menu has no \"Importar clientes\""));
        // popup() returns at once, while exec() would hold the step here until someone closed the
        // menu.
        menu->popup(boton->mapToGlobal(QPoint(0, boton->height())));
        if (!waitUntil([menu] { return menu->isVisible(); }))
            fail(QStringLiteral("the customers' ⋮ menu did not open"));
        // Highlights the entry as the pointer would, without triggering it, so the import dialog
        // stays closed.
        menu->setActiveAction(page->importAction());
        wait(150);
        // The menu is a window of its own (kept inside the offscreen screen): it is painted over the
        // top of the page under the button, its right edge on the button's, as a window shows it.
        const QPoint donde = boton->mapTo(page, QPoint(boton->width() - menu->width(), boton->height()));
        // Cuts the page 24 pixels below the menu, but not beyond the page's own end. A menu
        // starting at y = 60 and 200 high gives 284; on a page just 250 high the cut would be at
        // 250.
        const int alto = std::min(page->height(), donde.y() + menu->height() + 24);
        QPixmap foto = page->grab(QRect(0, 0, page->width(), alto));
        QPainter pintor(&foto);
        pintor.drawPixmap(donde, menu->grab());
        // Painting has to end before the pixmap is handed to the label; a pixmap should not be
        // copied while a painter is still active on it.
        pintor.end();
        // The joined picture exists only as a pixmap, so a label is made to carry it, because an
        // action answers a widget. It has no parent and frees itself when closed.
        auto *vista = new QLabel;
        vista->setAttribute(Qt::WA_DeleteOnClose);
        vista->setPixmap(foto);
        vista->setFixedSize(foto.size());
        vista->show();
        return vista;
    });
    // Three steps, each with its own run of the import up to a later stage, so one of them can be
    // taken or repeated alone.
    s << foto("importar_clientes_paso_2_mapeo.png", kAdmin, importarClientes(ImportClientesDialog::Mapeo));
    s << foto("importar_clientes_paso_3_vista_previa.png", kAdmin, importarClientes(ImportClientesDialog::VistaPrevia));
    s << foto("importar_clientes_paso_4_resultado.png", kAdmin, importarClientes(ImportClientesDialog::Resultado));

    s << foto("importar_botones_appbar.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        InventarioPage *page = inventario(app);
        return crop(page, partes({page->campoBusqueda(), page->botonVista(), page->botonImportar(),
                                  page->botonExportar(), page->botonScanner()}),
                    10);
    });
    // The numbers are the ones importarProductos() counts with, 0 to 3, one less than the step
    // number in the file name.
    s << foto("importar_paso1_seleccionar.png", kAdmin, importarProductos(0));
    s << foto("importar_paso2_mapeo.png", kAdmin, importarProductos(1));
    s << foto("importar_paso3_preview.png", kAdmin, importarProductos(2));
    s << foto("importar_paso4_resultado.png", kAdmin, importarProductos(3));
    s << foto("exportar_dialogo_formato.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        InventarioPage *page = inventario(app);
        // Opens the dialog and has to return with it still on the screen, because the next line
        // asks the page for it.
        page->exportar();
        return need(page->dialogoAbierto(), QStringLiteral("the export format dialog"));
    });
}

void fotosReportes(QList<Step> &s)
{
    // "Desde" alone: from the first day of the month three months back up to today.
    s << foto("reportes_filtro_fechas.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ReportesPage *page = reportes(app);
        // The range is worked out from today, so the picture changes with the month it is taken
        // in.
        const QDate hoy = QDate::currentDate();
        // The months are taken off the first day, which exists in every month, so no date is
        // shortened: any day in May gives 1 February, any day in February gives 1 November of the
        // year before. An invalid QTime() with a valid date means midnight, and nullopt leaves the
        // end open.
        app.providers().reportes().setRangoDeFechas(QDateTime(QDate(hoy.year(), hoy.month(), 1).addMonths(-3), QTime()),
                                                    std::nullopt);
        wait(150);
        return child<FiltroFechas>(page, QString(), QStringLiteral("the date filter"));
    });
    s << foto("reportes_kpis.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ReportesPage *page = reportes(app);
        QList<QWidget *> p{etiqueta(page, QStringLiteral("Resumen General"))};
        // The figure cards are told apart by object name, tarjetaReporte0 to tarjetaReporte3. A
        // missing one fails the step instead of leaving a gap in the row.
        for (int i = 0; i < 4; ++i)
            p << child<StatCard>(page, QStringLiteral("tarjetaReporte%1").arg(i), QStringLiteral("a figure card"));
        // The widget that holds the heading is the base of the crop, so the cards have to lie
        // within that same widget.
        return crop(p.first()->parentWidget(), p);
    });
    s << foto("reportes_graficas.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ReportesPage *page = reportes(app);
        page->mostrarGrafica(ReportesPage::Grafica::Mensual);
        // The chart opens as a plain QDialog, so its type is not enough to recognise it; the
        // object name picks it out from other dialogs that may be open.
        return dialog<QDialog>(QStringLiteral("the monthly chart"),
                               [](QDialog *d) { return d->objectName() == QLatin1String("graficaModal"); });
    });
}

// The receipt's preview with its print menu open at the paper formats: the page and the menu in
// one picture, as the screen shows them.
QWidget *selectorDeFormato(QuorvexApp &app)
{
    // The order is opened for reading and not for editing, and its own preview action leads to the
    // receipt.
    OrdenDetallePage *detalle = detalleOrden(app, 2, false);
    detalle->vistaPrevia();
    auto *page = Shots::page<ReciboPreviewPage>(app, QStringLiteral("the receipt preview"));
    page->setFormato(ReciboPreviewPage::Formato::Termica80mm);
    // The pages are drawn after the preview opens. Until there is one, the page behind the menu
    // would be blank.
    if (!waitUntil([page] { return !page->paginas().isEmpty(); }))
        fail(QStringLiteral("the receipt was never drawn"));
    QToolButton *boton = need(page->botonImprimir(), QStringLiteral("the print button"));
    QMenu *menu = need(boton->menu(), QStringLiteral("the print menu"));
    wait(200);
    // Lines the menu's right edge up with the button's. For a button 40 wide and a menu 240 wide
    // the offset is -200. The size hint is used because the menu has not been shown yet and its
    // real width is not settled.
    const QPoint donde = boton->mapTo(page, QPoint(boton->width() - menu->sizeHint().width(), boton->height()));
    // The same offset as above, this time in screen coordinates. Where the menu really opens does
    // not matter for the picture, since it is painted at `donde`.
    menu->popup(boton->mapToGlobal(QPoint(boton->width() - menu->sizeHint().width(), boton->height())));
    wait(150);
    // The menu is a window of its own, so it is missing from the page's grab and has to be painted
    // in below.
    QPixmap foto = page->grab();
    {
        // The inner block ends the painter before the pixmap is given to the label.
        QPainter p(&foto);
        p.drawPixmap(donde, menu->grab());
    }
    // Closed after it has been grabbed, so that it does not stay open over the windows that come
    // later.
    menu->hide();
    auto *vista = new QLabel;
    vista->setAttribute(Qt::WA_DeleteOnClose);
    vista->setParent(&app, Qt::Window);
    vista->setPixmap(foto);
    // On a screen with a scale of 2 the grab has twice as many pixels; dividing by the ratio gives
    // the label the size the page has on the screen.
    vista->resize(foto.size() / foto.devicePixelRatio());
    vista->show();
    return vista;
}

void fotosPerifericos(QList<Step> &s)
{
    s << foto("impresoras_config_selector.png", kAdmin, selectorDeFormato);
    // Scanner mode on, waiting for a code.
    s << foto("scanners_como_funciona.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        InventarioPage *page = inventario(app);
        page->alternarModoScanner();
        // The call above is a toggle, so the mode is checked and not assumed, and the banner too,
        // because it is what the picture has to show.
        if (!page->modoScanner() || !page->bannerScanner()->isVisible())
            fail(QStringLiteral("the scanner mode did not turn on"));
        return page;
    });
    // A scanner types like a keyboard: the code lands in the product form's code field.
    s << foto("scanners_compatibilidad.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        ProductoNuevoPage *e = productoNuevo(app);
        // Puts the cursor in the code field, where a scanner's keystrokes would land.
        e->campoCodigo()->lineEdit()->setFocus();
        return crop(need(e->findChild<QScrollArea *>(), QStringLiteral("the form's scroll area"))->widget(),
                    partes({ancestro<SectionCard>(e->campoCodigo(), QStringLiteral("the basic data card"))}), 2);
    });
    // A code scanned in scanner mode: the product's card opens.
    s << foto("scanners_uso_inventario.png", kAdmin, [](QuorvexApp &app) -> QWidget * {
        InventarioPage *page = inventario(app);
        page->alternarModoScanner();
        // Setting the text just makes the field look as it does after a scan; the search is
        // started by the next line with the same code. The two have to match, and the sample data
        // needs a product with that code.
        page->campoScanner()->setText(QStringLiteral("7501031311309"));
        page->buscarPorCodigoEscaneado(QStringLiteral("7501031311309"));
        QWidget *ficha = need(page->dialogoAbierto(), QStringLiteral("the product's card after the scan"));
        // The scan could also have opened some other dialog of the page, so the object name is
        // checked before it is accepted as the product's card.
        if (ficha->objectName() != QLatin1String("detalleProducto"))
            fail(QStringLiteral("the scan did not open the product's card"));
        return ficha;
    });
}

void fotosPerfil(QList<Step> &s)
{
    s << foto("perfil_avatar_selector.png", kTecnico, [](QuorvexApp &app) -> QWidget * {
        SeccionPerfilWidget *p = perfil(app);
        p->_showAvatarSelector();
        AvatarSelectorDialog *d = need(p->dialogoAvatar(), QStringLiteral("the avatar chooser"));
        // Gives the dialog time to build its tiles before one of them is looked up and clicked.
        wait(100);
        need(d->iconos()->tile(QStringLiteral("icon_zap")), QStringLiteral("the avatar \"Rayo\""))->click();
        // The swatch is found by its colour written as hexadecimal text and compared exactly, so
        // the constant has to be in the form colorToHex() gives. If no swatch matches, none is
        // clicked and the colour stays as it was.
        for (ColorSwatch *c : d->colores())
            if (AvatarConfig::colorToHex(c->color()) == QLatin1String("#EC4899"))
                c->click();
        return d;
    });
    s << foto("perfil_datos_personales.png", kTecnico, [](QuorvexApp &app) -> QWidget * {
        SeccionPerfilWidget *p = perfil(app);
        // Fills in the contact fields for the picture without saving, so the technician's record
        // keeps its own values.
        p->email()->setText(QStringLiteral("tomas@tallerdemo.uy"));
        p->telefono()->setText(QStringLiteral("+598 99 222 333"));
        return crop(marco(p), partes({etiqueta(p, QStringLiteral("Datos Personales")), p->nombre(), p->telefono()}));
    });
    s << foto("perfil_tema.png", kTecnico, [](QuorvexApp &app) -> QWidget * {
        SeccionPerfilWidget *p = perfil(app);
        return crop(marco(p), partes({etiqueta(p, QStringLiteral("Apariencia")), p->tileTema(QStringLiteral("Claro")),
                                      p->tileTema(QStringLiteral("Auto"))}));
    });
    s << foto("perfil_cambiar_pin.png", kTecnico, [](QuorvexApp &app) -> QWidget * {
        SeccionPerfilWidget *p = perfil(app);
        p->_changePIN();
        CambiarPinDialog *d = need(p->dialogoPin(), QStringLiteral("the change-PIN dialog"));
        // The current PIN is the shared sample one, and the new one is typed the same twice, so
        // the form looks as it does just before confirming. It is not confirmed, so later sign-ins
        // with the sample PIN still work.
        d->actual()->setText(kPin);
        d->nuevo()->setText(QStringLiteral("5829"));
        d->confirmacion()->setText(QStringLiteral("5829"));
        return d;
    });
}

// Builds the complete list: the index, one page per topic, then the pictures group by group.
// Nothing is opened here; the actions run when the steps are taken. A new group needs its call
// below, or its pictures are not part of the list.
void pasos(QList<Step> &s)
{
    s.append({QStringLiteral("manual-indice"), kAdmin, go(QStringLiteral("/documentacion"))});
    // The step's name is "manual-" plus the topic's key without its first four characters, so the
    // keys must share a prefix of that length. The full key is still what tema() uses to create
    // the page.
    for (ManualTopic t : ManualTopics::all())
        s.append({QStringLiteral("manual-") + ManualTopics::key(t).mid(4), kAdmin, tema(t)});

    fotosSistema(s);
    fotosNavegacion(s);
    fotosTaller(s);
    fotosUsuarios(s);
    fotosOrdenes(s);
    fotosPagos(s);
    fotosEquipos(s);
    fotosInventario(s);
    fotosImportaciones(s);
    fotosReportes(s);
    fotosPerifericos(s);
    fotosPerfil(s);
}

} // namespace

// pasos() is local to this source, so this line is what makes its steps known to the tool.
SCREENSHOT_STEPS(90, pasos)
