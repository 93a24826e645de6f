/*
 * Shows the signed-in user's profile as a form with avatar, personal data, PIN button and theme
 * tiles. A stack holds three pages: 0 without a session, 1 the form, 2 a progress circle during an
 * avatar change. _actualizar() picks the page and fills it from AuthService, and runs again when
 * the session or the configuration reports a change. Saving the form or an avatar works on a copy
 * of the user's record, which goes through AuthService::updateTecnicoProfile(); an exception from
 * it becomes a message bar. The theme tiles follow ThemeProvider in the same way and are rebuilt
 * on its signal.
 */
#include "modules/configuracion/widgets/seccion_perfil_widget.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "core/theme/theme_provider.h"
#include "core/utils/app_error.h"
#include "core/utils/text_fold.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/avatar_widget.h"
#include "modules/configuracion/widgets/cambiar_pin_dialog.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/editor_actions.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
struct Tema {
    QString nombre;
    QString icono;
    ThemeMode modo;
};
// The list's order is the order of the tiles on screen, and each name is also the accessible name
// by which tileTema() finds its tile.
const QList<Tema> &temas()
{
    static const QList<Tema> t{{QStringLiteral("Claro"), QStringLiteral("light_mode"), ThemeMode::Light},
                               {QStringLiteral("Oscuro"), QStringLiteral("dark_mode"), ThemeMode::Dark},
                               {QStringLiteral("Auto"), QStringLiteral("brightness_auto"), ThemeMode::System}};
    return t;
}

QLabel *titulo(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QuorvTheme::setTextStyle(l, TextRole::TitleSmall);
    return l;
}
} // namespace

SeccionPerfilWidget::SeccionPerfilWidget(QWidget *parent) : QWidget(parent)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    m_vistas = new QStackedWidget(this);
    raiz->addWidget(m_vistas);
    auto *sinSesion = new QLabel(QStringLiteral("No hay técnico autenticado"), m_vistas);
    sinSesion->setAlignment(Qt::AlignCenter);
    // The order of the addWidget calls fixes the page numbers used elsewhere: this is 0, the form
    // 1 and the progress circle 2.
    m_vistas->addWidget(sinSesion);

    auto *form = new QWidget(m_vistas);
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    auto *fila = new QHBoxLayout;
    fila->setSpacing(16);
    // An empty record stands in until _actualizar() hands the avatar the real user.
    const Tecnico vacio;
    m_avatar = new AvatarWidget(vacio, 80, form);
    m_avatar->setEditable(true);
    connect(m_avatar, &AvatarWidget::clicked, this, &SeccionPerfilWidget::_showAvatarSelector);
    fila->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *datos = new QVBoxLayout;
    datos->setSpacing(6);
    m_nombreLabel = new QLabel(form);
    QuorvTheme::setTextStyle(m_nombreLabel, TextRole::TitleLarge);
    m_rolLabel = new Badge(QString(), QStringLiteral("rol"), form);
    m_cambiarPin = new QPushButton(QStringLiteral("Cambiar PIN"), form);
    m_cambiarPin->setAccessibleName(m_cambiarPin->text());
    QuorvTheme::setButtonVariant(m_cambiarPin, ButtonVariant::Outlined);
    connect(m_cambiarPin, &QPushButton::clicked, this, &SeccionPerfilWidget::_changePIN);
    datos->addWidget(m_nombreLabel);
    datos->addWidget(m_rolLabel, 0, Qt::AlignLeft);
    datos->addWidget(m_cambiarPin, 0, Qt::AlignLeft);
    fila->addLayout(datos, 1);
    col->addLayout(fila);

    col->addWidget(titulo(QStringLiteral("Datos Personales"), form));
    m_nombre = new TextField(QStringLiteral("Nombre Completo"), form);
    m_nombre->setLeadingIcon(QStringLiteral("person"));
    m_nombre->setHint(QStringLiteral("Juan Pérez"));
    // Text made of blanks counts as missing, not just an empty field.
    m_nombre->setValidator([](const QString &t) {
        return TextFold::enBlanco(t) ? QStringLiteral("El nombre es obligatorio") : QString();
    });
    m_email = new TextField(QStringLiteral("Email"), form);
    m_email->setLeadingIcon(QStringLiteral("email"));
    m_email->setHint(QStringLiteral("juan@ejemplo.com"));
    // The email is optional, so an empty text passes. Otherwise the part after the last dot must
    // have 2 to 4 characters: "com" is accepted, "store" is not.
    m_email->setValidator([](const QString &t) {
        static const QRegularExpression patron(QStringLiteral("^[\\w\\-\\.]+@([\\w\\-]+\\.)+[\\w\\-]{2,4}$"));
        // ASCII only, like the pattern's word characters mean.
        bool ascii = true;
        for (const QChar c : t)
            ascii = ascii && c.unicode() < 0x80;
        return !t.isEmpty() && (!ascii || !patron.match(t).hasMatch()) ? QStringLiteral("Email inválido") : QString();
    });
    m_telefono = new TextField(QStringLiteral("Teléfono"), form);
    m_telefono->setLeadingIcon(QStringLiteral("phone"));
    for (TextField *f : {m_nombre, m_email, m_telefono}) {
        f->setProperty("density", QStringLiteral("compact"));
        col->addWidget(f);
    }

    col->addWidget(titulo(QStringLiteral("Apariencia"), form));
    m_temas = new QHBoxLayout;
    m_temas->setSpacing(12);
    col->addLayout(m_temas);
    // Needs m_temas, the row it fills, to exist already.
    _construirTemas();

    // The save at the top of the form, in sight as soon as the section opens.
    auto *acciones = new EditorActions(form);
    m_guardar = acciones->addSaveButton(QStringLiteral("Guardar Cambios"));
    connect(m_guardar, &QPushButton::clicked, this, &SeccionPerfilWidget::_saveProfile);
    // Inserted at 0 because the rest of the form is already in the column.
    col->insertWidget(0, acciones);
    m_vistas->addWidget(form);
    // While an avatar is stored.
    auto *espera = new QWidget(m_vistas);
    auto *ec = new QVBoxLayout(espera);
    ec->addWidget(new CircularProgress(36, espera), 0, Qt::AlignCenter);
    m_vistas->addWidget(espera);

    // Both signals lead to the same refresh: the first brings another user or edited data, the
    // second can change the phone code in the hint.
    connect(&AuthService::instance(), &AuthService::changed, this, &SeccionPerfilWidget::_actualizar);
    connect(&AppProviders::current().configuracion(), &ConfiguracionProvider::changed, this,
            &SeccionPerfilWidget::_actualizar);
    connect(&AppProviders::current().theme(), &ThemeProvider::changed, this, &SeccionPerfilWidget::_construirTemas);
    // The signals only report later changes, so the first fill is done by hand.
    _actualizar();
}

// Finds a tile by its visible name, such as "Oscuro"; null when there is none. The pointer is good
// only until the tiles are next rebuilt, since _construirTemas() deletes them.
ClickablePanel *SeccionPerfilWidget::tileTema(const QString &nombre) const
{
    for (ClickablePanel *t : m_tiles)
        if (t->accessibleName() == nombre)
            return t;
    return nullptr;
}

CambiarPinDialog *SeccionPerfilWidget::dialogoPin() const
{
    return m_dialogoPin;
}

void SeccionPerfilWidget::_construirTemas()
{
    // Deleting a tile also takes it out of the row's layout, so the new tiles start from an empty
    // row. On the first call the list is empty and nothing happens.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    const ThemeMode actual = AppProviders::current().theme().themeMode();
    const QColor primario = QuorvTheme::current().colors.primary;
    for (const Tema &t : temas()) {
        // Compared with the stored mode, not with the look it produces: under "Auto" that tile is
        // the marked one, whether the screen is light or dark.
        const bool elegido = t.modo == actual;
        auto *tile = new ClickablePanel(elegido ? PanelFrame::Look::Tint : PanelFrame::Look::Card,
                                        elegido ? primario : QColor(), t.nombre, this);
        tile->setCheckable(true);
        tile->setChecked(elegido);
        auto *tc = new QVBoxLayout(tile);
        tc->setContentsMargins(8, 12, 8, 12);
        tc->addWidget(new ThemeIcon(t.icono, 24, elegido ? ThemeColor::Primary : ThemeColor::Icon, tile), 0,
                      Qt::AlignHCenter);
        auto *l = new QLabel(t.nombre, tile);
        QuorvTheme::setTextStyle(l, TextRole::LabelLarge);
        if (elegido)
            QuorvTheme::setTone(l, QStringLiteral("primary"));
        l->setAlignment(Qt::AlignCenter);
        tc->addWidget(l);
        const ThemeMode modo = t.modo;
        connect(tile, &QAbstractButton::clicked, this, [modo] {
            // The click changes nothing but the provider; marking the new tile is left to its
            // changed signal.
            ThemeProvider &tema = AppProviders::current().theme();
            if (tema.themeMode() != modo)
                tema.setThemeMode(modo);
        });
        m_temas->addWidget(tile, 1);
        m_tiles.append(tile);
    }
}

void SeccionPerfilWidget::_showAvatarSelector()
{
    const std::optional<Tecnico> &t = AuthService::instance().tecnicoActual();
    // Without a session there is no avatar to change, and one chooser at a time is enough.
    if (!t || m_dialogoAvatar)
        return;
    // A copy, because the session may change while the chooser is open and the answer must stay
    // tied to the user it was opened for.
    const Tecnico para = *t;
    auto *d = new AvatarSelectorDialog(para, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogoAvatar = d;
    connect(d, &QDialog::finished, this, [this, d, para] {
        // The dialog is still alive here, since deletion on close is deferred until control
        // returns to the event loop. No answer means the chooser was dismissed, and the avatar
        // stays as it is.
        if (const std::optional<AvatarSelectorDialog::Eleccion> eleccion = d->respuesta())
            _updateAvatar(para, *eleccion);
    });
    d->open();
}

void SeccionPerfilWidget::_updateAvatar(const Tecnico &para, const AvatarSelectorDialog::Eleccion &eleccion)
{
    // While this is set, _actualizar() keeps the progress page, so a changed signal sent during
    // the update does not bring the form back early.
    m_actualizandoAvatar = true;
    m_vistas->setCurrentIndex(2);
    // Taken by value, so the record stays the same even if the update replaces the one held by the
    // service.
    const std::optional<Tecnico> actual = AuthService::instance().tecnicoActual();
    if (!actual) {
        m_actualizandoAvatar = false;
        _actualizar();
        return;
    }
    // The chooser answered for `para`: when somebody else signed in meanwhile, the row asked for
    // is still that one, and the service refuses it rather than giving the choice to another user.
    Tecnico editado = actual->id == para.id ? *actual : para;
    // Only the three avatar fields and the time differ from the copied record; name, email and
    // phone keep their stored values, not what is typed in the form.
    editado.fotoPath = eleccion.fotoPath;
    editado.avatarType = eleccion.avatarType;
    editado.avatarColor = eleccion.avatarColor;
    editado.updatedAt = QDateTime::currentDateTime();
    try {
        AuthService::instance().updateTecnicoProfile(editado);
        MessageBar::success(this, QStringLiteral("Avatar actualizado correctamente"));
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al actualizar avatar: "), e);
    }
    // Reached after success and failure alike, and cleared before the refresh, which would
    // otherwise stay on the progress page.
    m_actualizandoAvatar = false;
    _actualizar();
}

void SeccionPerfilWidget::_actualizar()
{
    const std::optional<Tecnico> &t = AuthService::instance().tecnicoActual();
    if (!t) {
        m_vistas->setCurrentIndex(0);
        return;
    }
    // The flag is checked on every refresh because this method also runs from signals, not just
    // from _updateAvatar().
    m_vistas->setCurrentIndex(m_actualizandoAvatar ? 2 : 1);
    m_avatar->setTecnico(*t);
    m_nombreLabel->setText(t->nombre);
    // The role's own name ("Gerente", "Atención"), after the icon of its kind.
    m_rolLabel->setText(AuthService::instance().rolActualNombre());
    m_rolLabel->setIcon(t->isAdmin() ? QStringLiteral("admin_panel_settings") : QStringLiteral("build"));
    // An invalid colour keeps the badge on the theme's primary, through theme changes too.
    m_rolLabel->setColor(t->isAdmin() ? QColor() : QuorvTheme::current().colors.secondary);
    // An empty name field stands for a form not filled yet. Once it has text, a refresh leaves all
    // three fields alone, so a change signal does not overwrite what is being typed.
    if (m_nombre->text().isEmpty()) {
        m_nombre->setText(t->nombre);
        // A missing email or phone is shown as an empty field; _saveProfile() does the reverse.
        m_email->setText(t->email.value_or(QString()));
        m_telefono->setText(t->telefono.value_or(QString()));
    }
    QString codigo = QStringLiteral("+598");
    // The workshop's code replaces the default only when it is set and not empty: with "+54" the
    // hint reads "+54 99 123 4567".
    if (const auto &taller = AppProviders::current().configuracion().tallerConfig();
        taller && taller->codigoTelefono && !taller->codigoTelefono->isEmpty())
        codigo = *taller->codigoTelefono;
    m_telefono->setHint(codigo + QStringLiteral(" 99 123 4567"));
}

void SeccionPerfilWidget::_saveProfile()
{
    bool ok = m_nombre->validate();
    // validate() stands first so that it runs even when the name has already failed; both fields
    // then show their errors at once.
    ok = m_email->validate() && ok;
    if (!ok)
        return;
    const std::optional<Tecnico> actual = AuthService::instance().tecnicoActual();
    if (!actual)
        return;
    m_guardar->setBusy(true);
    m_guardar->setLabel(QStringLiteral("Guardando..."));
    // Starts from the whole current record, so what the form does not show, such as the avatar, is
    // sent back unchanged.
    Tecnico editado = *actual;
    editado.nombre = m_nombre->text().trimmed();
    const QString email = m_email->text().trimmed();
    const QString telefono = m_telefono->text().trimmed();
    // Stored as no value instead of an empty text; blanks alone count as empty after the trim.
    editado.email = email.isEmpty() ? std::nullopt : std::optional<QString>(email);
    editado.telefono = telefono.isEmpty() ? std::nullopt : std::optional<QString>(telefono);
    editado.updatedAt = QDateTime::currentDateTime();
    try {
        AuthService::instance().updateTecnicoProfile(editado);
        // Reached only when the update did not throw. After a failure the typed text stays in the
        // form for another try.
        MessageBar::success(this, QStringLiteral("Perfil actualizado correctamente"));
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("Error al guardar: "), e);
    }
    // Both outcomes end here, so the button gets its label back after an error too.
    m_guardar->setBusy(false);
    m_guardar->setLabel(QStringLiteral("Guardar Cambios"));
}

void SeccionPerfilWidget::_changePIN()
{
    // A second click while the dialog is open does nothing.
    if (m_dialogoPin)
        return;
    auto *d = new CambiarPinDialog(this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogoPin = d;
    // open() returns at once, and nothing here waits for the dialog or reads its result.
    d->open();
}
