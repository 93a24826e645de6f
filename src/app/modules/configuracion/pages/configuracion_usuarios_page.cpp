/*
 * Builds the users page in two steps: the constructor lays out the top bar, the heading, an empty
 * container inside a collapsible section and the note on rights, while reload puts the permissions
 * widget into that container. The list therefore appears with the first reload, and each further
 * one replaces the whole widget. Adding a user, from the top bar or from the permissions widget,
 * goes through one dialog, whose acceptance triggers a reload. Both the widget and the dialog are
 * held by guarded pointers, which turn null when the object is destroyed.
 */
#include "modules/configuracion/pages/configuracion_usuarios_page.h"

#include "shared/widgets/manual_topics.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/widgets/agregar_usuario_dialog.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "modules/configuracion/widgets/permisos_roles_widget.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Creates just the frame, with no user data and no rights check; both belong to reload.
ConfiguracionUsuariosPage::ConfiguracionUsuariosPage(QWidget *parent)
    : ModulePage(QStringLiteral("configuracion"), parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *bar = new DetailTopBar(QStringLiteral("Usuarios y Permisos"), this);
    connect(bar, &DetailTopBar::backRequested, this, [this] { closePage(); });
    auto *refrescar = new IconButton(QStringLiteral("refresh"), QStringLiteral("Actualizar"), bar);
    connect(refrescar, &QToolButton::clicked, this, &ConfiguracionUsuariosPage::reload);
    bar->addButton(refrescar);
    bar->addButton(new HelpButton(ManualTopic::Usuarios, QStringLiteral("Ayuda sobre Usuarios"), bar));
    auto *agregar = new QPushButton(QIcon(MaterialIcons::pixmap(QStringLiteral("person_add"), Qt::white, 18)),
                                    QStringLiteral("Agregar Usuario"), bar);
    agregar->setAccessibleName(agregar->text());
    QuorvTheme::setButtonVariant(agregar, ButtonVariant::Filled);
    connect(agregar, &QPushButton::clicked, this, &ConfiguracionUsuariosPage::_mostrarDialogoAgregarUsuario);
    bar->addButton(agregar);
    m_agregarButton = agregar;
    col->addWidget(bar);

    auto *scroll = new PlainScrollArea(this);
    auto *cuerpo = new QWidget(scroll);
    auto *cc = new QVBoxLayout(cuerpo);
    cc->setContentsMargins(24, 20, 24, 24);
    cc->setSpacing(16);

    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(12);
    cabecera->addWidget(new ThemeIcon(QStringLiteral("people"), 32, ThemeColor::Primary, cuerpo));
    auto *titulos = new QVBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("Gestión de Usuarios y Permisos"), cuerpo);
    QuorvTheme::setTextStyle(titulo, TextRole::TitleLarge);
    auto *sub = new QLabel(QStringLiteral("Configurá permisos granulares por técnico y módulo"), cuerpo);
    QuorvTheme::setTextStyle(sub, TextRole::BodyMedium);
    QuorvTheme::setTone(sub, QStringLiteral("muted"));
    titulos->addWidget(titulo);
    titulos->addWidget(sub);
    cabecera->addLayout(titulos, 1);
    cc->addLayout(cabecera);

    auto *contenedor = new QWidget(cuerpo);
    // reload appends the permissions widget to this layout and uses the layout's parentWidget,
    // which is contenedor, as its parent. The layout must therefore stay installed on contenedor.
    m_contenedor = new QVBoxLayout(contenedor);
    m_contenedor->setContentsMargins(0, 0, 0, 0);
    m_seccion = new SeccionColapsable(QStringLiteral("Permisos por Módulo"),
                                      QStringLiteral("Control de acceso granular para cada técnico"),
                                      QStringLiteral("admin_panel_settings"), contenedor, QColor(), true, cuerpo);
    cc->addWidget(m_seccion);

    auto *info = new CajaAviso(QStringLiteral("info"), QuorvTheme::current().colors.primary, cuerpo);
    info->agregarTexto(QStringLiteral("Sobre los permisos"), true);
    info->agregarTexto(QStringLiteral("• Si no configurás permisos específicos, se usan los defaults del rol "
                                      "(Admin/Técnico)"));
    info->agregarTexto(QStringLiteral("• Admin por defecto: acceso completo a todo"));
    info->agregarTexto(QStringLiteral("• Técnico por defecto: solo lectura en módulos operativos"));
    info->agregarTexto(QStringLiteral("• Los permisos granulares sobreescriben los defaults del rol"));
    cc->addWidget(info);
    cc->addStretch(1);
    scroll->setContent(cuerpo);
    col->addWidget(scroll, 1);
}

PermisosRolesWidget *ConfiguracionUsuariosPage::permisos() const
{
    // Null until the first reload has succeeded.
    return m_permisos;
}

AgregarUsuarioDialog *ConfiguracionUsuariosPage::dialogoAgregar() const
{
    return m_agregar;
}

void ConfiguracionUsuariosPage::reload()
{
    // Nothing of the users shows to anybody but an administrator.
    AuthService::instance().exigirAdmin();
    // Counts the rebuilds that passed the administrator check. A refused reload leaves both the
    // number and the widget shown before as they were.
    ++m_generacion;
    // Deleted at once and not through the event loop, so the old widget has left the layout before
    // the new one enters. For that reason reload must not be called from inside a callback of that
    // same widget; the callback given below just opens the dialog.
    if (m_permisos)
        delete m_permisos;
    m_permisos = new PermisosRolesWidget([this] { _mostrarDialogoAgregarUsuario(); }, m_contenedor->parentWidget());
    m_contenedor->addWidget(m_permisos);
    // A child added to a parent that is already visible starts hidden, so it is shown explicitly.
    m_permisos->show();
}

void ConfiguracionUsuariosPage::_mostrarDialogoAgregarUsuario()
{
    // One dialog at a time: while one exists, a further request does nothing.
    if (m_agregar)
        return;
    auto *d = new AgregarUsuarioDialog(this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Cancelling leaves the list alone. The reload goes through run because it can throw when the
    // administrator check fails, and an exception must not escape from a Qt slot.
    connect(d, &QDialog::finished, this, [this](int resultado) {
        if (resultado == QDialog::Accepted)
            run(QStringLiteral("Error al cargar técnicos: "), [this] { reload(); });
    });
    m_agregar = d;
    // open returns immediately, so the result arrives through the finished connection above, which
    // has to be in place first.
    d->open();
}
