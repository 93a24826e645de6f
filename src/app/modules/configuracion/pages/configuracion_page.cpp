/*
 * Shows the settings as a list of collapsible sections, with a loading and an error view in the
 * same place. A load first switches to the loading view, then runs from the event loop, and ends
 * either in the error view or in a freshly built list of sections. Which sections exist depends on
 * the rights of the signed-in user at the moment of building. The reload button, the retry signal
 * and reload all lead to the same load, and a change of the admin right on the users page rebuilds
 * the list without loading.
 */
#include "modules/configuracion/pages/configuracion_page.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/placeholder_page.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/catalogo_manager.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "modules/configuracion/widgets/configuracion_adicional_widget.h"
#include "modules/configuracion/widgets/estado_orden_manager.h"
#include "modules/configuracion/widgets/seccion_perfil_widget.h"
#include "modules/configuracion/widgets/seccion_sistema_widget.h"
#include "modules/configuracion/widgets/seccion_taller_widget.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMargen = 24;

const QColor kNaranja(0xFF, 0x98, 0x00);
const QColor kAzul(0x21, 0x96, 0xF3);
const QColor kVerde(0x4C, 0xAF, 0x50);
const QColor kTeal(0x00, 0x96, 0x88);
const QColor kGris(0x9E, 0x9E, 0x9E);

} // namespace

ConfiguracionPage::ConfiguracionPage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("configuracionPage"));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Has to come before the end of the constructor, since it creates m_recargar, which is
    // disabled there.
    columna->addWidget(_construirAppBar());

    m_cuerpo = new ContentStates(this);
    m_cuerpo->setLoadingText(QStringLiteral("Cargando configuración..."));
    m_scroll = new PlainScrollArea(m_cuerpo);
    m_scroll->setObjectName(QStringLiteral("listaSecciones"));
    m_cuerpo->setContent(m_scroll);
    connect(m_cuerpo, &ContentStates::retryRequested, this, &ConfiguracionPage::_cargarConfiguracion);
    columna->addWidget(m_cuerpo, 1);
    // The page starts in its loading view with the button off, but the constructor starts no load
    // itself; that takes a call to reload.
    m_cuerpo->showLoading();
    m_recargar->setEnabled(false);
}

QWidget *ConfiguracionPage::_construirAppBar()
{
    // The band of every page reached from the side bar.
    auto *barra = new PageHeader(QStringLiteral("Configuración"), this);
    m_recargar = barra->addRefresh(QStringLiteral("Recargar configuración"));
    m_recargar->setObjectName(QStringLiteral("recargarConfiguracion"));
    connect(m_recargar, &QToolButton::clicked, this, &ConfiguracionPage::_cargarConfiguracion);
    return barra;
}

ConfiguracionPage::Vista ConfiguracionPage::vista() const
{
    switch (m_cuerpo->state()) {
    case ContentStates::State::Loading:
        return Vista::Cargando;
    case ContentStates::State::Error:
        return Vista::Error;
    // Any state other than loading or error counts as showing the sections.
    default:
        return Vista::Secciones;
    }
}

QPushButton *ConfiguracionPage::retryButton() const
{
    return m_cuerpo->retryButton();
}

void ConfiguracionPage::reload()
{
    _cargarConfiguracion();
}

// Puts the page in its loading state at once and leaves the work to _terminarCarga. Calling it
// again while a load is pending is harmless to the result: just the last request runs.
void ConfiguracionPage::_cargarConfiguracion()
{
    m_cargando = true;
    m_error.clear();
    m_recargar->setEnabled(false);
    m_cuerpo->showLoading();
    // The loading view paints before the load runs; a newer load makes an older pending one moot.
    const int generacion = ++m_generacion;
    QTimer::singleShot(0, this, [this, generacion] {
        if (generacion == m_generacion)
            _terminarCarga();
    });
}

void ConfiguracionPage::_terminarCarga()
{
    // The load runs synchronously inside a timer callback, so a std::exception is caught here and
    // turned into text instead of leaving through Qt's event loop.
    try {
        AppProviders::current().configuracion().loadAllConfig();
    } catch (const std::exception &e) {
        m_error = falloParaMostrar(QStringLiteral("Error al cargar la configuración: "), e);
    }
    m_cargando = false;
    // Done before the error check, so that the button works again after a failed load too.
    m_recargar->setEnabled(true);
    // On failure the sections are not rebuilt; a list from an earlier load stays in place behind
    // the error view.
    if (!m_error.isEmpty()) {
        m_cuerpo->showError(QStringLiteral("Error al cargar"), m_error);
        return;
    }
    // The sections are built while the loading view is still up, so the content appears complete.
    _construirSecciones();
    m_cuerpo->showContent();
}

QWidget *ConfiguracionPage::_encabezado(const QString &icono, const QString &titulo, const QString &nota,
                                       QWidget *parent)
{
    // The icon in the place of the heading's mark, the note under the title.
    auto *h = new IconHeading(icono, ThemeColor::Primary, titulo, parent, 22);
    h->setSubtitle(nota);
    h->setContentsMargins(0, 0, 0, 4);
    return h;
}

QWidget *ConfiguracionPage::_columnaOrdenes()
{
    // Created without a parent: the section it is handed to takes its place in the page. The
    // managers added below are also made without one and get this column as parent through its
    // layout.
    auto *columna = new QWidget;
    auto *col = new QVBoxLayout(columna);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(_encabezado(QStringLiteral("devices"), QStringLiteral("Tipos de Equipo"),
                               QStringLiteral("Configura las categorías de equipos que reparás"), columna));
    col->addWidget(_crearGestorTiposEquipo());
    auto *divisor = new QFrame(columna);
    divisor->setFrameShape(QFrame::HLine);
    col->addWidget(divisor);
    col->addWidget(_encabezado(QStringLiteral("bar_chart"), QStringLiteral("Estados de Órdenes"),
                               QStringLiteral("Gestioná los estados del flujo de trabajo"), columna));
    col->addWidget(_crearGestorEstados());
    return columna;
}

QWidget *ConfiguracionPage::_columnaPagos()
{
    auto *columna = new QWidget;
    auto *col = new QVBoxLayout(columna);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(_encabezado(QStringLiteral("credit_card"), QStringLiteral("Métodos de Pago"),
                               QStringLiteral("Configura las formas de pago que aceptás"), columna));
    col->addWidget(_crearGestorMetodosPago());
    auto *divisor = new QFrame(columna);
    divisor->setFrameShape(QFrame::HLine);
    col->addWidget(divisor);
    // Currency, tax and payment policies live in this one widget, below the payment methods.
    col->addWidget(new ConfiguracionAdicionalWidget(columna));
    return columna;
}

// Needs a finished load or an earlier one, and reads the user's rights anew each time. Everybody
// gets "Mi Perfil"; the right to view "configuracion" adds "Taller", "Órdenes", "Pagos" and
// "Sistema"; an administrator gets those and "Usuarios", six in all.
void ConfiguracionPage::_construirSecciones()
{
    // A new list every time: the sections start over, closed, and load again.
    if (m_lista)
        m_lista->deleteLater();
    // Emptied now, because the old sections still exist until the deferred deletion and would
    // otherwise be found by seccion.
    m_secciones.clear();
    auto *lista = new QWidget;
    lista->setObjectName(QStringLiteral("secciones"));
    auto *col = new QVBoxLayout(lista);
    // Comes to 21 pixels on the left, top and right, and 24 at the bottom.
    col->setContentsMargins(kMargen - 3, kMargen - 3, kMargen - 3, kMargen);
    col->setSpacing(10);
    // Adds to the layout and to m_secciones together, so secciones returns them in the order
    // shown.
    auto agregar = [&](SeccionColapsable *s) {
        col->addWidget(s);
        m_secciones.append(s);
    };

    const AuthService &auth = AuthService::instance();
    // An administrator passes without the permission being asked, since `||` stops at the first
    // true operand.
    const bool admin = auth.esAdmin();
    const bool veAjustes = admin || auth.puede(QStringLiteral("configuracion"), AccionPermiso::Ver);

    // The default-constructed QColor is invalid, so this section is given no accent colour, unlike
    // the others.
    agregar(new SeccionColapsable(QStringLiteral("Mi Perfil"), QStringLiteral("Datos personales y preferencias"),
                                  QStringLiteral("person"), _crearSeccionPerfil(), QColor(), false, lista));
    if (veAjustes) {
        agregar(new SeccionColapsable(QStringLiteral("Taller"), QStringLiteral("Datos del negocio"),
                                      QStringLiteral("business"), new SeccionTallerWidget,
                                      kNaranja, false, lista));
        agregar(new SeccionColapsable(QStringLiteral("Órdenes"), QStringLiteral("Estados, tipos de equipo y flujos"),
                                      QStringLiteral("description"), _columnaOrdenes(), kAzul, false, lista));
    }
    // Stands between the two blocks for veAjustes because the order of these calls is the order on
    // the page. This card has no content (nullptr): it works as a link, and its abrir signal leads
    // to the users page.
    if (admin) {
        auto *usuarios = new SeccionColapsable(QStringLiteral("Usuarios"), QStringLiteral("Roles, permisos y técnicos"),
                                               QStringLiteral("people"), nullptr, kVerde, false, lista);
        usuarios->comoTarjetaDeNavegacion();
        connect(usuarios, &SeccionColapsable::abrir, this, &ConfiguracionPage::_abrirUsuarios);
        agregar(usuarios);
    }
    if (veAjustes) {
        agregar(new SeccionColapsable(QStringLiteral("Pagos"), QStringLiteral("Métodos de pago y configuración"),
                                      QStringLiteral("payment"), _columnaPagos(), kTeal, false, lista));
        agregar(new SeccionColapsable(QStringLiteral("Sistema"), QStringLiteral("Versión, backups y configs avanzadas"),
                                      QStringLiteral("settings"), new SeccionSistemaWidget, kGris, false,
                                      lista));
    }
    // Takes up the spare height, so that closed sections stay together at the top.
    col->addStretch(1);
    m_lista = lista;
    m_scroll->setContent(lista);
}

QList<SeccionColapsable *> ConfiguracionPage::secciones() const
{
    // The stored pointers are QPointers, which turn null when a section is destroyed; those are
    // left out, so callers get live sections only.
    QList<SeccionColapsable *> out;
    for (const QPointer<SeccionColapsable> &s : m_secciones)
        if (s)
            out.append(s);
    return out;
}

SeccionColapsable *ConfiguracionPage::seccion(const QString &titulo) const
{
    // The match is exact, accents included: "Órdenes" is found, "Ordenes" is not. A section the
    // user has no right to is not in the list and gives nullptr.
    for (SeccionColapsable *s : secciones())
        if (s->titulo() == titulo)
            return s;
    return nullptr;
}

// --- Slots of the users and profile work ---

QWidget *ConfiguracionPage::_crearSeccionPerfil()
{
    return new SeccionPerfilWidget;
}

QWidget *ConfiguracionPage::_crearGestorTiposEquipo()
{
    return new CatalogoManager(CatalogoManager::Catalogo::TiposEquipo);
}

QWidget *ConfiguracionPage::_crearGestorEstados()
{
    return new EstadoOrdenManager;
}

QWidget *ConfiguracionPage::_crearGestorMetodosPago()
{
    return new CatalogoManager(CatalogoManager::Catalogo::MetodosPago);
}

void ConfiguracionPage::_abrirUsuarios()
{
    // The users page; when it closes, nothing is reloaded (open sections stay open), unless the
    // signed-in user gave themselves another kind of role there: then the sections follow their
    // new rights.
    const bool eraAdmin = AuthService::instance().esAdmin();
    PushOptions opciones{.context = this};
    opciones.onResult = [this, eraAdmin](const QVariant &) {
        if (AuthService::instance().esAdmin() != eraAdmin)
            _construirSecciones();
    };
    router().push(QStringLiteral("/configuracion/usuarios"), opciones);
}
