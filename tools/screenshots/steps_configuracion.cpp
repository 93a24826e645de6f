// Screenshot steps of the settings page: the section list, each section open, the avatar chooser
// of "Mi Perfil" (initials, a preset with a colour, a photo), the system section's dialogs (restore question, the three reset steps), the users page (list, matrix,
// add-user and edit-user dialogs) and the licence page.

#include "screenshots.h"

#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "modules/configuracion/models/usuarios_list_model.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/pages/licencia_page.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/agregar_usuario_dialog.h"
#include "modules/configuracion/widgets/avatar_selector_dialog.h"
#include "modules/configuracion/models/avatar_config.h"
#include "modules/configuracion/widgets/catalogo_manager.h"
#include "modules/configuracion/widgets/dialogos_reset.h"
#include "modules/configuracion/widgets/editar_usuario_dialog.h"
#include "modules/configuracion/widgets/estado_orden_manager.h"
#include "modules/configuracion/widgets/permisos_roles_widget.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "modules/configuracion/widgets/seccion_perfil_widget.h"
#include "modules/configuracion/widgets/seccion_sistema_widget.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/color_swatch.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_picker.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace Shots;

namespace {

// Opens the settings page and returns once it has finished loading, so that callers can look for
// its widgets and use their data. The result is null when the page did not come up.
ConfiguracionPage *abrirConfiguracion(QuorvexApp &app)
{
    go(QStringLiteral("/configuracion"))(app);
    auto *page = Shots::page<ConfiguracionPage>(app, QStringLiteral("the page ConfiguracionPage"));
    if (page)
        waitUntil([page] { return !page->isLoading(); });
    return page;
}

// The settings page with one section open, scrolled to it.
std::function<QWidget *(QuorvexApp &)> seccionAbierta(const QString &titulo)
{
    // The title is captured by value, because the function is run later, when the caller's string
    // may be gone.
    return [titulo](QuorvexApp &app) -> QWidget * {
        ConfiguracionPage *page = abrirConfiguracion(app);
        if (!page)
            return nullptr;
        // The title has to match the section's own. With an unknown title nothing is opened and
        // the step shows the plain page.
        if (SeccionColapsable *s = page->seccion(titulo)) {
            s->setExpandida(true, false);
            // Opening the section moves the ones around it. Its position is read below, so the
            // layout gets time to settle first.
            wait(100);
            // Leaves 12 pixels above the section: at y = 300 the bar goes to 288. For a section
            // nearer to the top than that, the bar stops at its minimum. y() counts from the
            // section's parent, so this fits as long as the sections lie directly in the scrolled
            // widget.
            if (auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("listaSecciones")))
                scroll->verticalScrollBar()->setValue(s->y() - 12);
        }
        return nullptr;
    };
}

// The avatar chooser of "Mi Perfil"; `vista` 0: as stored (initials), 1: "Rayo" on pink, 2: the
// sample logo picked as the photo.
std::function<QWidget *(QuorvexApp &)> avatar(int vista)
{
    return [vista](QuorvexApp &app) -> QWidget * {
        // The section function is built and run on the spot. Its result is nullptr in every case,
        // so the page is looked up again below.
        seccionAbierta(QStringLiteral("Mi Perfil"))(app);
        auto *page = Shots::page<ConfiguracionPage>(app, QStringLiteral("the page ConfiguracionPage"));
        auto *perfil = page ? page->findChild<SeccionPerfilWidget *>() : nullptr;
        if (!perfil)
            return nullptr;
        // The chooser is static, so it can be set before the dialog exists, and it also outlives
        // the dialog. It answers with the logo's path in place of a file dialog.
        if (vista == 2)
            AvatarSelectorDialog::setSelectorFoto([](QWidget *) { return logoPath(); });
        // Has to return with the dialog still open, since the dialog is fetched on the next line.
        perfil->_showAvatarSelector();
        AvatarSelectorDialog *d = perfil->dialogoAvatar();
        if (!d)
            return nullptr;
        wait(100);
        if (vista == 1) {
            d->iconos()->tile(QStringLiteral("icon_zap"))->click();
            // The swatches are compared by their hex text, so the constant must be written just as
            // colorToHex() writes it, capitals included. If no swatch matches, none is clicked and
            // the colour stays as it was.
            for (ColorSwatch *c : d->colores())
                if (AvatarConfig::colorToHex(c->color()) == QLatin1String("#EC4899"))
                    c->click();
            // Down to the colours, so that the chosen circle shows.
            wait(50);
            d->scrollArea()->verticalScrollBar()->setValue(d->scrollArea()->verticalScrollBar()->maximum());
        } else if (vista == 2) {
            d->subirFotoButton()->click();
            // Takes the static chooser away again, so that a later avatar dialog does not get the
            // logo as well.
            AvatarSelectorDialog::setSelectorFoto({});
        }
        wait(50);
        return need(d, QStringLiteral("the dialog"));
    };
}

SeccionSistemaWidget *sistema(QuorvexApp &app)
{
    // The section itself is not opened. findChild() also finds widgets that are hidden in a folded
    // section, and click() works on a hidden button as long as it is enabled.
    ConfiguracionPage *page = abrirConfiguracion(app);
    return page ? page->findChild<SeccionSistemaWidget *>() : nullptr;
}

// A dialog of the system section: `abrir` opens it, then `pasos` buttons are pressed in turn.
std::function<QWidget *(QuorvexApp &)> dialogoSistema(bool restaurar, const QStringList &pasos = {},
                                                      const QString &frase = {})
{
    // `restaurar` picks the button that opens the dialog: true for restore, false for reset. The
    // two buttons have different classes, and the cast gives the conditional expression one common
    // type. The arguments are copied into the function because it runs later.
    return [=](QuorvexApp &app) -> QWidget * {
        SeccionSistemaWidget *s = sistema(app);
        if (!s)
            return nullptr;
        (restaurar ? static_cast<QPushButton *>(s->botonRestaurar()) : s->botonResetear())->click();
        // A press may replace the open dialog with the next one, so the dialog is asked for again
        // in each round, after a short wait. Buttons are matched by their accessible name. A name
        // that no button has is passed over, and the step ends on the dialog reached so far.
        for (const QString &paso : pasos) {
            wait(50);
            if (QDialog *d = s->dialogoAbierto())
                for (QPushButton *b : d->findChildren<QPushButton *>())
                    if (b->accessibleName() == paso) {
                        b->click();
                        // Stop after the click: it may have closed the dialog whose buttons are
                        // being gone through.
                        break;
                    }
        }
        wait(100);
        // The phrase is typed only if the steps led to the dialog that asks for it. No button is
        // pressed after that, so the picture shows the filled field and the reset is not carried
        // out from here.
        if (auto *borrar = qobject_cast<DialogoBorrarBD *>(s->dialogoAbierto()); borrar && !frase.isEmpty())
            borrar->campo()->setText(frase);
        return need(s->dialogoAbierto(), QStringLiteral("the dialog"));
    };
}

// The users page; `paso` 0: the list, 1: a technician's matrix with a change, 2: the add-user
// dialog, 3: the edit-user dialog with "Cambiar PIN" ticked.
std::function<QWidget *(QuorvexApp &)> usuarios(int paso)
{
    return [paso](QuorvexApp &app) -> QWidget * {
        abrirConfiguracion(app);
        // The users page is pushed on top of the settings page directly, without a route, which
        // also gives the step a pointer to it.
        auto *page = new ConfiguracionUsuariosPage;
        app.router().pushPage(page);
        wait(100);
        PermisosRolesWidget *w = page->permisos();
        // Without a row there is nobody to show or edit, and the calls to tecnicoEn() below need a
        // valid row.
        if (!w || w->model()->rowCount() == 0)
            return nullptr;
        // Ends on the last row that is not an administrator: with administrator, technician,
        // technician it goes from 0 to 1 to 2. If there are only administrators it stays 0, and
        // the first of them is used.
        int tecnico = 0;
        for (int i = 0; i < w->model()->rowCount(); ++i)
            if (!w->model()->tecnicoEn(i).isAdmin())
                tecnico = i;
        if (paso == 1) {
            // The permissions are loaded for the chosen row first, and the read-only state is
            // applied after that, to the person now shown.
            w->_cargarPermisosTecnico(w->model()->tecnicoEn(tecnico));
            w->_aplicarSoloLectura();
            return nullptr;
        }
        if (paso == 2) {
            page->_mostrarDialogoAgregarUsuario();
            wait(100);
            return need(page->dialogoAgregar(), QStringLiteral("the dialog"));
        }
        if (paso == 3) {
            w->_editarUsuario(w->model()->tecnicoEn(tecnico));
            // The cast checks that the edit dialog is the one that opened before its PIN box is
            // ticked. The wait after it lets the dialog make room for what the tick changes.
            if (auto *d = qobject_cast<EditarUsuarioDialog *>(w->dialogo()))
                d->cambiarPin()->click();
            wait(100);
            return need(w->dialogo(), QStringLiteral("the dialog"));
        }
        return nullptr;
    };
}

// The dialog of an icon catalogue's first row (`editar`) or of a new row, picker included.
std::function<QWidget *(QuorvexApp &)> dialogoCatalogo(CatalogoManager::Catalogo catalogo, bool editar)
{
    return [catalogo, editar](QuorvexApp &app) -> QWidget * {
        ConfiguracionPage *page = abrirConfiguracion(app);
        // The page can hold several managers of this class, so the one for the wanted catalogue is
        // found by the object name listed in its texts.
        auto *m = page ? page->findChild<CatalogoManager *>(CatalogoManager::textos(catalogo).nombreObjeto) : nullptr;
        if (!m)
            return nullptr;
        waitUntil([m] { return !m->isLoading(); });
        // An empty catalogue has no edit button in row 0. The step then falls back to the dialog
        // for a new row.
        if (editar && m->botonEditar(0))
            m->botonEditar(0)->click();
        else
            m->abrirNuevo();
        wait(100);
        return need(m->dialogoAbierto(), QStringLiteral("the dialog"));
    };
}

// The "Órdenes" section scrolled to the state manager; 1 opens its new-state dialog, 2 the edit
// dialog of the first custom state.
std::function<QWidget *(QuorvexApp &)> estados(int vista)
{
    return [vista](QuorvexApp &app) -> QWidget * {
        seccionAbierta(QStringLiteral("Órdenes"))(app);
        auto *page = Shots::page<ConfiguracionPage>(app, QStringLiteral("the page ConfiguracionPage"));
        auto *m = page ? page->findChild<EstadoOrdenManager *>() : nullptr;
        if (!m)
            return nullptr;
        waitUntil([m] { return !m->isLoading(); });
        // The manager lies deeper inside the section, so its own y() would count from the wrong
        // widget. mapTo() gives its place in the scrolled content, and 120 pixels are left above
        // it: 500 becomes 380. This replaces the position that seccionAbierta() had set.
        if (auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("listaSecciones")))
            scroll->verticalScrollBar()->setValue(m->mapTo(scroll->widget(), QPoint(0, 0)).y() - 120);
        if (vista == 1)
            return need(m->_mostrarDialogoNuevoEstado(), QStringLiteral("the dialog"));
        const QList<EstadoOrdenConfig> lista = app.providers().configuracion().estadosCustom();
        // With no custom state there is nothing to edit, and the step ends on the page without a
        // dialog, as it does for 0.
        if (vista == 2 && !lista.isEmpty())
            return need(m->_mostrarDialogoEditarEstado(lista.first()), QStringLiteral("the dialog"));
        return nullptr;
    };
}

void pasos(QList<Step> &s)
{
    s.append({QStringLiteral("configuracion"), kAdmin, go(QStringLiteral("/configuracion"))});
    s.append({QStringLiteral("configuracion-tecnico"), kTecnico, go(QStringLiteral("/configuracion"))});
    // The profile and avatar steps run as the technician, while the workshop, payment and system
    // sections are taken as the administrator.
    s.append({QStringLiteral("configuracion-mi-perfil"), kTecnico, seccionAbierta(QStringLiteral("Mi Perfil"))});
    s.append({QStringLiteral("configuracion-avatar"), kTecnico, avatar(0)});
    s.append({QStringLiteral("configuracion-avatar-preset"), kTecnico, avatar(1)});
    s.append({QStringLiteral("configuracion-avatar-foto"), kTecnico, avatar(2)});
    // The step's name is made from the title: "Órdenes" becomes "órdenes", then "ordenes", which
    // gives "configuracion-ordenes". Only "ó" is replaced, so a title with another accent would
    // keep it in the name. seccionAbierta() gets the title unchanged, as it has to match the page.
    for (const QString &t :
         {QStringLiteral("Taller"), QStringLiteral("Órdenes"), QStringLiteral("Pagos"), QStringLiteral("Sistema")})
        s.append({QStringLiteral("configuracion-") + t.toLower().replace(QStringLiteral("ó"), QStringLiteral("o")),
                  kAdmin, seccionAbierta(t)});
    s.append({QStringLiteral("configuracion-metodo-pago-nuevo"), kAdmin, dialogoCatalogo(CatalogoManager::Catalogo::MetodosPago, false)});
    s.append({QStringLiteral("configuracion-metodo-pago-editar"), kAdmin, dialogoCatalogo(CatalogoManager::Catalogo::MetodosPago, true)});
    s.append({QStringLiteral("configuracion-tipo-equipo-nuevo"), kAdmin, dialogoCatalogo(CatalogoManager::Catalogo::TiposEquipo, false)});
    s.append({QStringLiteral("configuracion-tipo-equipo-editar"), kAdmin, dialogoCatalogo(CatalogoManager::Catalogo::TiposEquipo, true)});
    s.append({QStringLiteral("configuracion-estados"), kAdmin, estados(0)});
    s.append({QStringLiteral("configuracion-estado-nuevo"), kAdmin, estados(1)});
    s.append({QStringLiteral("configuracion-estado-editar"), kAdmin, estados(2)});
    s.append({QStringLiteral("configuracion-restaurar"), kAdmin, dialogoSistema(true)});
    s.append({QStringLiteral("configuracion-reset-1"), kAdmin, dialogoSistema(false)});
    // The two answers to the first reset question lead to different dialogs. This step takes the
    // answer without a backup, and the next one takes the other answer and fills in the phrase.
    s.append(
        {QStringLiteral("configuracion-reset-2"), kAdmin, dialogoSistema(false, {QStringLiteral("No hice backup")})});
    s.append({QStringLiteral("configuracion-reset-3"), kAdmin,
              dialogoSistema(false, {QStringLiteral("Sí, ya hice backup")}, QStringLiteral("Borrar todo"))});
    s.append({QStringLiteral("usuarios"), kAdmin, usuarios(0)});
    s.append({QStringLiteral("usuarios-matriz"), kAdmin, usuarios(1)});
    s.append({QStringLiteral("usuarios-agregar"), kAdmin, usuarios(2)});
    s.append({QStringLiteral("usuarios-editar"), kAdmin, usuarios(3)});
    s.append({QStringLiteral("configuracion-licencia"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  go(QStringLiteral("/configuracion"))(app);
                  // The licence page is put on top of the settings page, so going back from it
                  // leads there.
                  app.router().pushPage(new LicenciaPage);
                  return nullptr;
              }});
}

} // namespace

SCREENSHOT_STEPS(70, pasos)
