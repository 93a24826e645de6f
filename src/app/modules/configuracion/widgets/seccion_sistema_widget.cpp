/*
 * Builds the system section of the settings: application and database details, manual and
 * scheduled backups, an about card and the factory reset. The constructor creates the cards first,
 * then fills them through _cargarSystemInfo and _actualizarBotones, which run again as backups and
 * restores progress. Creating a backup and resetting return futures from SistemaService, and
 * alTerminar brings their outcome back to the widget. A restore is held by the window's
 * RestauracionEnCurso instead; the section follows its signals and can pick it up again in
 * showEvent. Dialogs open without blocking through _abrir and hand control on by their signals.
 */
#include "modules/configuracion/widgets/seccion_sistema_widget.h"

#include "core/database/database_error_text.h"
#include "core/database/database_integrity.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/pages/licencia_page.h"
#include "modules/configuracion/services/backup_automatico_service.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "modules/configuracion/widgets/configuracion_backup_automatico_widget.h"
#include "modules/configuracion/widgets/dialogo_simple.h"
#include "modules/configuracion/widgets/dialogos_reset.h"
#include "modules/configuracion/widgets/restauracion_en_curso.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/step_progress.h"
#include "shared/widgets/theme_icon.h"
#include "shell/navigation/app_router.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace {

const QColor kVerde(0x2E, 0x7D, 0x32);
const QColor kAzul(0x19, 0x76, 0xD2);
// Shared by the unverified-database notice and the icon of the restore question, so a change here
// shows in both.
const QColor kNaranja(0xEF, 0x6C, 0x00);

// Adds a caption and an empty value label as row `r` of `grid` and returns the value label, which
// the caller keeps to fill in later. The grid must give column 1 the stretch, or the wrapped value
// gets no spare width.
QLabel *fila(QGridLayout *grid, int r, const QString &etiqueta, QWidget *parent, bool seleccionable = false)
{
    auto *l = new QLabel(etiqueta, parent);
    l->setMinimumWidth(130);
    QuorvTheme::setTextStyle(l, TextRole::BodyMedium);
    QuorvTheme::setTone(l, QStringLiteral("muted"));
    auto *v = new QLabel(parent);
    v->setWordWrap(true);
    // The caption doubles as a lookup key: valorBaseDeDatos finds a value label by comparing this
    // description, so it has to stay identical to the caption.
    v->setAccessibleDescription(etiqueta);
    QuorvTheme::setTextStyle(v, TextRole::BodyMedium);
    if (seleccionable)
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(l, r, 0, Qt::AlignTop);
    grid->addWidget(v, r, 1);
    return v;
}

// Runs `alTerminar` on the UI thread once `future` has finished, while `contexto` lives.
template <typename T, typename F> void alTerminar(QObject *contexto, const QFuture<T> &future, F accion)
{
    // Parented to `contexto`, so if that object is destroyed first the watcher goes with it and
    // `accion` is not run.
    auto *watcher = new QFutureWatcher<T>(contexto);
    QObject::connect(watcher, &QFutureWatcherBase::finished, contexto, [watcher, accion]() mutable {
        // Deferred because this code runs inside the watcher's own signal; deleting it at once
        // would destroy the sender in mid-emission, and its future is still read on the next line.
        watcher->deleteLater();
        // The future passed on has finished, so reading it does not block. An exception from the
        // background work is rethrown when `accion` asks for the result, which is why the callers
        // wrap that read in a try block.
        accion(watcher->future());
    });
    // Comes after the connection, as Qt asks, so that a future which has already finished is not
    // missed.
    watcher->setFuture(future);
}

} // namespace

// Order matters here: the card builders create the labels and buttons that the last two calls
// dereference without a null check, so any new card has to be built before them.
SeccionSistemaWidget::SeccionSistemaWidget(SistemaService::Options opciones, QWidget *parent)
    : QWidget(parent), m_service(opciones)
{
    setObjectName(QStringLiteral("seccionSistema"));
    // An empty path from the dialog becomes nullopt, so "nothing chosen" is told apart from a real
    // path by type and not by comparing strings.
    m_selectorDestino = [this](const QString &sugerido) -> std::optional<QString> {
        const QString ruta = FileDialogs::saveFile(this, QStringLiteral("Guardar Backup"), sugerido,
                                                          QStringLiteral("Backup de Quorvex (*.quorvbackup)"));
        return ruta.isEmpty() ? std::nullopt : std::optional<QString>(ruta);
    };
    // Captures the section by raw pointer, so it may run only while the section lives;
    // _restaurarConfirmado guards it for that reason.
    m_selectorBackup = [this]() -> std::optional<QString> {
        const QString ruta = FileDialogs::openFile(this, QStringLiteral("Seleccionar Backup"), QString(),
                                                          QStringLiteral("Backup de Quorvex (*.quorvbackup)"));
        return ruta.isEmpty() ? std::nullopt : std::optional<QString>(ruta);
    };

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);
    auto *intro = new QLabel(QStringLiteral("Gestiona copias de seguridad y revisa información del sistema"), this);
    intro->setWordWrap(true);
    QuorvTheme::setTextStyle(intro, TextRole::BodyMedium);
    QuorvTheme::setTone(intro, QStringLiteral("muted"));
    col->addWidget(intro);

    // These three stay local because their texts are set once. The database labels are members
    // since _cargarSystemInfo rewrites them. _construirInfoCard fills the pointers before it
    // returns, so they can be used straight after it.
    QLabel *version = nullptr, *plataforma = nullptr, *entorno = nullptr;
    col->addWidget(_construirInfoCard(QStringLiteral("smartphone"), QStringLiteral("Información de la Aplicación"),
                                      {{QStringLiteral("Versión"), &version},
                                       {QStringLiteral("Plataforma"), &plataforma},
                                       {QStringLiteral("Entorno"), &entorno}}));
    version->setText(QStringLiteral("Quorvex 1.0.0"));
    plataforma->setText(SistemaService::plataforma());
    entorno->setText(QStringLiteral("Desktop"));
    SectionCard *base = _construirInfoCard(QStringLiteral("storage"), QStringLiteral("Base de Datos"),
                                           {{QStringLiteral("Versión"), &m_dbVersion},
                                            {QStringLiteral("Tamaño"), &m_dbTamano},
                                            {QStringLiteral("Última modificación"), &m_dbModificado},
                                            {QStringLiteral("Ubicación"), &m_dbUbicacion}});
    // _construirInfoCard leaves its values unselectable; the path is made selectable here so that
    // it can be copied with the mouse.
    m_dbUbicacion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sinVerificar = new CajaAviso(QStringLiteral("warning"), kNaranja, base);
    m_sinVerificar->setObjectName(QStringLiteral("sinVerificar"));
    m_sinVerificar->agregarTexto(QStringLiteral("No se pudo verificar la base de datos"), true);
    // Kept empty until _mostrarVerificacion writes the reason and decides whether the box shows.
    m_sinVerificarMotivo = m_sinVerificar->agregarTexto(QString());
    m_sinVerificar->hide();
    base->contentLayout()->addWidget(m_sinVerificar);
    col->addWidget(base);
    col->addWidget(_construirBackupCard());
    m_automatico = new ConfiguracionBackupAutomaticoWidget(BackupAutomaticoService(opciones.scheduler), this);
    col->addWidget(m_automatico);
    col->addWidget(_construirAboutCard());
    col->addWidget(_construirResetSection());
    col->addStretch(1);
    // The buttons and the data are set last, once every widget they touch exists.
    _actualizarBotones();
    _cargarSystemInfo();
}

// Makes a card with one row per pair in `filas`. The second half of a pair is the address of the
// caller's pointer, and the new value label is written through it, so it must not be null.
SectionCard *SeccionSistemaWidget::_construirInfoCard(const QString &icono, const QString &titulo,
                                                      const QList<QPair<QString, QLabel **>> &filas)
{
    auto *card = new SectionCard(titulo, this);
    card->setIcon(icono);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    int r = 0;
    for (const auto &[etiqueta, destino] : filas) {
        // The divider takes a grid row of its own across both columns. For the database card the
        // first three values land on rows 0 to 2, the divider on row 3 and "Ubicación" on row 4,
        // hence the running `r` instead of the pair's index.
        if (etiqueta == QLatin1String("Ubicación")) {
            auto *divisor = new QFrame(card);
            divisor->setFrameShape(QFrame::HLine);
            grid->addWidget(divisor, r++, 0, 1, 2);
        }
        *destino = fila(grid, r++, etiqueta, card);
    }
    card->contentLayout()->addLayout(grid);
    return card;
}

// Builds the manual backup card in its idle state: the last-backup box and the restore steps start
// hidden, and _cargarSystemInfo and _actualizarBotones decide later when they appear.
QWidget *SeccionSistemaWidget::_construirBackupCard()
{
    auto *card = new SectionCard(QStringLiteral("Copias de Seguridad"), this);
    card->setIcon(QStringLiteral("backup"));
    QVBoxLayout *col = card->contentLayout();
    auto *linea = new QLabel(QStringLiteral("Protege tus datos creando backups periódicos"), card);
    linea->setWordWrap(true);
    QuorvTheme::setTextStyle(linea, TextRole::BodyMedium);
    QuorvTheme::setTone(linea, QStringLiteral("muted"));
    col->addWidget(linea);

    m_ultimo = new CajaAviso(QStringLiteral("check_circle"), kVerde, card);
    m_ultimo->setObjectName(QStringLiteral("ultimoBackup"));
    m_ultimo->agregarTexto(QStringLiteral("Último backup"), true);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    m_ultimoFecha = fila(grid, 0, QStringLiteral("Fecha"), m_ultimo);
    m_ultimoTamano = fila(grid, 1, QStringLiteral("Tamaño"), m_ultimo);
    m_ultimo->contenido()->addLayout(grid);
    // Shown by _cargarSystemInfo once getLastBackupInfo has something to report.
    m_ultimo->hide();
    col->addWidget(m_ultimo);

    auto *botones = new QHBoxLayout;
    botones->setSpacing(12);
    m_crear = new BusyButton(QStringLiteral("Crear Backup"), ButtonVariant::Filled, card);
    m_crear->setIcon(MaterialIcons::icon(QStringLiteral("backup"), Qt::white, 20));
    m_restaurar = new BusyButton(QStringLiteral("Restaurar"), ButtonVariant::Outlined, card);
    m_restaurar->setIcon(MaterialIcons::icon(QStringLiteral("restore"), QuorvTheme::current().colors.primary, 20));
    botones->addWidget(m_crear, 1);
    botones->addWidget(m_restaurar, 1);
    col->addLayout(botones);
    // A restore's steps and its "Cancelar", under the buttons while it runs.
    m_progreso = new StepProgress(card);
    m_progreso->setObjectName(QStringLiteral("progresoRestauracion"));
    m_progreso->setSteps(BackupService::kPasosRestauracion);
    m_progreso->hide();
    // The bar merely asks; the running restore does the cancelling. The check covers a section
    // that has not followed a restore yet, where m_restauracion is null.
    connect(m_progreso, &StepProgress::cancelRequested, this, [this] {
        if (m_restauracion)
            m_restauracion->cancelar();
    });
    col->addWidget(m_progreso);
    connect(m_crear, &QPushButton::clicked, this, &SeccionSistemaWidget::_createBackup);
    connect(m_restaurar, &QPushButton::clicked, this, &SeccionSistemaWidget::_restoreBackup);
    // Just the hint is set here. Whether the button can be pressed is worked out again on each
    // pass through _actualizarBotones.
    if (!AuthService::instance().esAdmin())
        m_restaurar->setToolTip(QStringLiteral("Solo un administrador puede restaurar un backup"));

    auto *consejo = new CajaAviso(QStringLiteral("info"), kAzul, card);
    consejo->agregarTexto(QStringLiteral("Recomendamos crear backups semanalmente y antes de actualizaciones importantes"));
    col->addWidget(consejo);
    return card;
}

QWidget *SeccionSistemaWidget::_construirAboutCard()
{
    auto *card = new SectionCard(QStringLiteral("Acerca de Quorvex"), this);
    card->setIcon(QStringLiteral("info"));
    // This local name hides the fila() helper inside this method, so an information row cannot be
    // added here without renaming it.
    auto *fila = new QHBoxLayout;
    fila->setSpacing(16);
    // The program's own mark; the broken-image icon when the picture cannot be loaded.
    auto *imagen = new QSvgWidget(QStringLiteral(":/images/logo_isotipo.svg"), card);
    QWidget *caja = imagen;
    // The check runs before the widget enters a layout, so it can be deleted directly and `caja`
    // pointed at the replacement.
    if (!imagen->renderer()->isValid()) {
        delete imagen;
        caja = new ThemeIcon(QStringLiteral("broken_image"), 64, ThemeColor::Muted, card);
    }
    // The same box for the picture and for the 64-pixel icon, so the text beside it starts at the
    // same place in either case.
    caja->setFixedSize(120, 120);
    fila->addWidget(caja);
    auto *textos = new QVBoxLayout;
    auto *nombre = new QLabel(QStringLiteral("Quorvex Workshop Management System"), card);
    nombre->setWordWrap(true);
    QuorvTheme::setTextStyle(nombre, TextRole::TitleMedium);
    auto *desc = new QLabel(QStringLiteral("Sistema de gestión integral para talleres de reparación"), card);
    desc->setWordWrap(true);
    QuorvTheme::setTextStyle(desc, TextRole::BodyMedium);
    textos->addStretch(1);
    textos->addWidget(nombre);
    textos->addWidget(desc);
    textos->addStretch(1);
    fila->addLayout(textos, 1);
    card->contentLayout()->addLayout(fila);
    auto *divisor = new QFrame(card);
    divisor->setFrameShape(QFrame::HLine);
    card->contentLayout()->addWidget(divisor);
    m_licencia = new QPushButton(QStringLiteral("Licencia"), card);
    m_licencia->setAccessibleName(m_licencia->text());
    m_licencia->setIcon(MaterialIcons::icon(QStringLiteral("gavel"), QuorvTheme::current().colors.primary, 20));
    QuorvTheme::setButtonVariant(m_licencia, ButtonVariant::Text);
    connect(m_licencia, &QPushButton::clicked, this, [] {
        // Without a current router the click does nothing.
        if (AppRouter *router = AppRouter::current())
            router->push(QStringLiteral("/configuracion/licencia"));
    });
    card->contentLayout()->addWidget(m_licencia, 0, Qt::AlignLeft);
    return card;
}

// The card gets an empty title because its heading is a row of its own, with an icon and the error
// tone.
QWidget *SeccionSistemaWidget::_construirResetSection()
{
    auto *card = new SectionCard(QString(), this);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(new ThemeIcon(QStringLiteral("warning"), 24, ThemeColor::Error, card));
    auto *titulo = new QLabel(QStringLiteral("Resetear datos"), card);
    QuorvTheme::setTextStyle(titulo, TextRole::TitleMedium);
    QuorvTheme::setTone(titulo, QStringLiteral("error"));
    cabecera->addWidget(titulo, 1);
    card->contentLayout()->addLayout(cabecera);
    auto *texto = new QLabel(QStringLiteral("Elimina todos los datos de la aplicación y la devuelve al estado de fábrica. "
                                            "Esta acción no puede ser revertida."),
                             card);
    texto->setWordWrap(true);
    QuorvTheme::setTextStyle(texto, TextRole::BodyMedium);
    QuorvTheme::setTone(texto, QStringLiteral("muted"));
    card->contentLayout()->addWidget(texto);
    m_resetear = new QPushButton(QStringLiteral("Resetear datos"), card);
    m_resetear->setAccessibleName(m_resetear->text());
    m_resetear->setIcon(MaterialIcons::icon(QStringLiteral("restore"), Qt::white, 20));
    QuorvTheme::setButtonVariant(m_resetear, ButtonVariant::Danger);
    // Read once, when the section is built; _actualizarBotones does not touch this button. The
    // role is therefore asked again when the button is clicked and once more just before the reset
    // starts.
    const bool admin = AuthService::instance().esAdmin();
    m_resetear->setEnabled(admin);
    if (!admin)
        m_resetear->setToolTip(QStringLiteral("Solo un administrador puede resetear los datos"));
    connect(m_resetear, &QPushButton::clicked, this, &SeccionSistemaWidget::_mostrarDialogoResetear);
    card->contentLayout()->addWidget(m_resetear);
    return card;
}

// Derives the state of both backup buttons and the restore steps from m_isCreatingBackup and the
// followed restore. It keeps no state apart from the one-shot m_focoACancelar, so it can be called
// after any change.
void SeccionSistemaWidget::_actualizarBotones()
{
    const bool restaurando = isRestoring();
    // A backup and a restore exclude each other: either one disables both buttons, while the busy
    // mark and the changed label go to the one that is running.
    const bool ocupado = m_isCreatingBackup || restaurando;
    m_crear->setBusy(m_isCreatingBackup);
    m_crear->setLabel(m_isCreatingBackup ? QStringLiteral("Creando...") : QStringLiteral("Crear Backup"));
    m_crear->setEnabled(!ocupado);
    m_restaurar->setBusy(restaurando);
    m_restaurar->setLabel(restaurando ? QStringLiteral("Restaurando...") : QStringLiteral("Restaurar"));
    m_restaurar->setEnabled(!ocupado && AuthService::instance().esAdmin());
    // While the step is still 0 the button already reads "Restaurando..." but the bar stays
    // hidden.
    const bool mostrar = restaurando && m_restauracion->paso() > 0;
    // Has to be read before the bar is hidden below, because Qt moves the focus away from a widget
    // that gets hidden.
    const bool conFoco = m_progreso->isAncestorOf(window()->focusWidget());
    if (mostrar) {
        // Taken before show(), so the focus moves when the bar first appears and not at every
        // later step, which would pull the keyboard away from wherever the user has gone.
        const bool nuevo = m_progreso->isHidden();
        m_progreso->setStep(m_restauracion->paso(), m_restauracion->cancelable());
        m_progreso->show();
        // The question and the file dialog gave the keyboard back to "Restaurar", busy by then
        // (Qt passed it on to the next control): it goes where it can act, the restore's "Cancelar".
        if (nuevo && m_focoACancelar && m_progreso->cancelButton()->isVisible())
            m_progreso->cancelButton()->setFocus(Qt::OtherFocusReason);
        // Used up on the first visible step, whether or not the focus was moved, so a later pass
        // cannot act on it.
        m_focoACancelar = false;
    } else if (!m_progreso->isHidden()) {
        // The focus goes back to "Restaurar" if it was inside the bar. This works because
        // setEnabled has already run above; a disabled button is passed over.
        m_progreso->hide();
        m_progreso->setSteps(BackupService::kPasosRestauracion);
        if (conFoco && m_restaurar->isEnabled())
            m_restaurar->setFocus(Qt::OtherFocusReason);
    }
}

// False both when no restore has been followed and when the followed one has ended, so
// m_restauracion may keep pointing at a finished restore.
bool SeccionSistemaWidget::isRestoring() const
{
    return m_restauracion && m_restauracion->enCurso();
}

// Looks first at the section's own dialog, then at the one belonging to the window's restore,
// which may have been started by an earlier instance of the section. Null when neither has one.
QDialog *SeccionSistemaWidget::dialogoAbierto() const
{
    if (m_dialogo)
        return m_dialogo;
    RestauracionEnCurso *r = RestauracionEnCurso::deLaVentana(window());
    return r ? r->dialogo() : nullptr;
}

// Attaches the section to a restore it has just started or found running. The connections use the
// section as context, so they end with it while the restore carries on. The closing refresh shows
// the present step at once instead of waiting for the next pasoCambiado.
void SeccionSistemaWidget::_seguirRestauracion(RestauracionEnCurso *restauracion)
{
    m_restauracion = restauracion;
    connect(restauracion, &RestauracionEnCurso::pasoCambiado, this, &SeccionSistemaWidget::_actualizarBotones);
    connect(restauracion, &RestauracionEnCurso::terminada, this, [this](bool restaurada) {
        // The database details are read again after a successful restore; after any other ending
        // they are left as they were, and just the buttons change.
        if (restaurada)
            _cargarSystemInfo();
        _actualizarBotones();
    });
    _actualizarBotones();
}

// Finds a value by the caption that fila() stored as accessible description: "Tamaño" gives the
// text of m_dbTamano. An unknown caption gives an empty string.
QString SeccionSistemaWidget::valorBaseDeDatos(const QString &etiqueta) const
{
    for (QLabel *l : {m_dbVersion, m_dbTamano, m_dbModificado, m_dbUbicacion})
        if (l->accessibleDescription() == etiqueta)
            return l->text();
    return {};
}

QWidget *SeccionSistemaWidget::cajaUltimoBackup() const
{
    // isVisibleTo tells whether the box would show if the section did, so the answer holds while
    // the section itself is off screen.
    return m_ultimo->isVisibleTo(const_cast<SeccionSistemaWidget *>(this)) ? m_ultimo : nullptr;
}

// Any caption other than "Fecha" yields the size. The labels keep their last text when the box is
// hidden, so cajaUltimoBackup() is what tells whether a backup is being shown.
QString SeccionSistemaWidget::valorUltimoBackup(const QString &etiqueta) const
{
    return etiqueta == QLatin1String("Fecha") ? m_ultimoFecha->text() : m_ultimoTamano->text();
}

QString SeccionSistemaWidget::avisoSinVerificar() const
{
    return m_sinVerificar->isVisibleTo(const_cast<SeccionSistemaWidget *>(this)) ? m_sinVerificarMotivo->text()
                                                                                 : QString();
}

void SeccionSistemaWidget::showEvent(QShowEvent *event)
{
    // A restore begun before the user left the section goes on: shown again, it shows where it is.
    if (!m_restauracion)
        if (RestauracionEnCurso *r = RestauracionEnCurso::deLaVentana(window()); r && r->enCurso())
            _seguirRestauracion(r);
    // The check after the start ends while the program is in use: what it found shows when the
    // section is next shown.
    _mostrarVerificacion();
    // Runs after the refresh, so the section already holds current values when the base class
    // handles the event.
    QWidget::showEvent(event);
}

// The presence of a reason decides whether the notice shows, not its text: an empty reason would
// still show the box, and nullopt both hides it and clears the old text.
void SeccionSistemaWidget::_mostrarVerificacion()
{
    const std::optional<QString> motivo = DatabaseIntegrity::sinVerificar();
    m_sinVerificarMotivo->setText(motivo.value_or(QString()));
    m_sinVerificar->setVisible(motivo.has_value());
}

// Reloads the database details and the last backup; used at construction, after a new backup and
// after a successful restore. A failure is logged and not shown: labels written before the
// exception keep their new text, the others stay as they were.
void SeccionSistemaWidget::_cargarSystemInfo()
{
    // Stands outside the try block, so the notice is brought up to date even when reading the
    // details fails.
    _mostrarVerificacion();
    try {
        const QVariantMap info = m_service.datosDeLaBase();
        m_dbVersion->setText(info.value(QStringLiteral("version")).toString());
        m_dbTamano->setText(info.value(QStringLiteral("sizeFormatted")).toString());
        m_dbModificado->setText(info.value(QStringLiteral("lastModifiedFormatted")).toString());
        m_dbUbicacion->setText(info.value(QStringLiteral("path")).toString());
        // Passes on the path of the backup made in this section, if there is one.
        const std::optional<QVariantMap> ultimo = m_service.backupService().getLastBackupInfo(m_lastBackupPath);
        m_ultimo->setVisible(ultimo.has_value());
        if (ultimo) {
            m_ultimoFecha->setText(ultimo->value(QStringLiteral("dateFormatted")).toString());
            m_ultimoTamano->setText(ultimo->value(QStringLiteral("sizeFormatted")).toString());
        }
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ Error al cargar información del sistema: ") + errorText(e));
    }
}

// Starts a backup and returns at once. The outcome arrives in the callback as a path, as nullopt
// when no backup was made, or as an exception.
void SeccionSistemaWidget::_createBackup()
{
    // Set before the refresh, so both buttons are disabled before the destination is asked for and
    // a second click cannot start another backup.
    m_isCreatingBackup = true;
    _actualizarBotones();
    alTerminar(this, m_service.crearBackup(m_selectorDestino), [this](QFuture<std::optional<QString>> f) {
        try {
            // Rethrows what went wrong in the background, which the catch below turns into a
            // message.
            const std::optional<QString> ruta = f.result();
            if (ruta) {
                // Has to be stored before _cargarSystemInfo, which hands it to getLastBackupInfo.
                // With nullopt this block is skipped and the buttons return to normal without a
                // message.
                m_lastBackupPath = ruta;
                _cargarSystemInfo();
                const QString r = *ruta;
                MessageBar::show(this, QStringLiteral("✅ Backup creado exitosamente"),
                                 {.kind = MessageBar::Kind::Success,
                                  .actionLabel = QStringLiteral("Ver ubicación"),
                                  .action = [guardia = QPointer<SeccionSistemaWidget>(this), r] {
                                      // The message's action may be pressed after the section is
                                      // gone, hence the guarded pointer and the path copied into
                                      // the lambda.
                                      if (guardia)
                                          guardia->_mostrarUbicacion(r);
                                  }});
            }
        } catch (const std::exception &e) {
            MessageBar::failure(this, QStringLiteral("❌ Error al crear backup: "), e);
        }
        // Outside the try block, so the buttons are released after success, a missing choice or a
        // reported error alike.
        m_isCreatingBackup = false;
        _actualizarBotones();
    });
}

void SeccionSistemaWidget::_mostrarUbicacion(const QString &ruta)
{
    _abrir(dialogoSimple(this, QStringLiteral("Ubicación del Backup"), {ruta}, QStringLiteral("Cerrar"), true));
}

// Opens a dialog that deletes itself on closing and remembers it for dialogoAbierto(). Since
// open() returns immediately, callers connect to the dialog's signals before calling this and do
// not read a result after it.
void SeccionSistemaWidget::_abrir(QDialog *dialogo)
{
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogo = dialogo;
    dialogo->open();
}

// Checks the role and asks for confirmation; nothing is restored here. exigirAdmin reports a
// refusal by throwing, so the role is enforced even if this is called without going through the
// button.
void SeccionSistemaWidget::_restoreBackup()
{
    try {
        AuthService::instance().exigirAdmin();
    } catch (const std::exception &e) {
        // Not an administrator: the refusal alone, orange.
        MessageBar::failure(this, QStringLiteral("❌ Error al restaurar backup: "), e);
        return;
    }
    // The question before a destructive action, in the kit's grammar: the warning icon in place of
    // the title's mark, "Cancelar" at the left, the red "Sí, restaurar" at the right.
    auto *d = new FormDialog(QStringLiteral("Restaurar Backup"), this);
    d->setWidthLimit(520);
    d->setTitleIcon(QStringLiteral("warning_amber"));
    d->titleIcon()->setFixedColor(kNaranja);
    const QList<QPair<QString, TextRole>> textos = {
        {QStringLiteral("Esta acción sobrescribirá todos los datos actuales con los datos del backup."),
         TextRole::TitleSmall},
        {QStringLiteral("Se creará un backup de seguridad automático antes de continuar."), TextRole::BodyMedium},
        {QStringLiteral("La aplicación se reiniciará después de restaurar."), TextRole::BodyMedium},
        {QStringLiteral("¿Deseas continuar?"), TextRole::LabelLarge}};
    for (const auto &[texto, rol] : textos) {
        auto *l = new QLabel(texto, d);
        l->setWordWrap(true);
        QuorvTheme::setTextStyle(l, rol);
        d->contentLayout()->addWidget(l);
    }
    d->addButtons(QStringLiteral("Sí, restaurar"), ButtonVariant::Danger);
    // Tied to acceptance alone: cancelling or closing the question ends the matter.
    connect(d, &QDialog::accepted, this, &SeccionSistemaWidget::_restaurarConfirmado);
    _abrir(d);
}

void SeccionSistemaWidget::_restaurarConfirmado()
{
    // Another restore may have begun while the question was open; a second one is not started over
    // it.
    if (isRestoring())
        return;
    // The file dialog is the section's; gone with it, nothing is chosen.
    QPointer<SeccionSistemaWidget> guardia(this);
    // The selector is copied into the lambda, but the default one still uses the section's `this`.
    // That is why `guardia` is tested first: with the section gone the result is nullopt, the same
    // as choosing no file.
    const BackupService::BackupFilePicker elegir = [guardia, selector = m_selectorBackup]() -> std::optional<QString> {
        return guardia && selector ? selector() : std::nullopt;
    };
    // Must precede _seguirRestauracion, which refreshes the buttons straight away and may use the
    // flag on that pass.
    m_focoACancelar = true;
    // The restore is started for the window and not for this widget, which lets another instance
    // of the section find it through deLaVentana(window()).
    _seguirRestauracion(RestauracionEnCurso::iniciar(window(), m_service, elegir));
}

// First link of the reset chain. Having made a backup leads straight to the final confirmation;
// not having made one adds the risk dialog before it. Any other result, such as closing the
// dialog, stops here. It listens to finished because the answer has more than two outcomes.
void SeccionSistemaWidget::_mostrarDialogoResetear()
{
    if (!AuthService::instance().esAdmin())
        return;
    auto *d = new DialogoBackupConfirmacion(this);
    connect(d, &QDialog::finished, this, [this](int r) {
        if (r == DialogoBackupConfirmacion::HiceBackup)
            _mostrarDialogoConfirmacionFinal();
        else if (r == DialogoBackupConfirmacion::NoHiceBackup)
            _mostrarDialogoAceptoRiesgo();
    });
    _abrir(d);
}

// Reached when the user has no backup; going on requires accepting, and a rejection ends the chain
// with nothing erased.
void SeccionSistemaWidget::_mostrarDialogoAceptoRiesgo()
{
    auto *d = new DialogoAceptoRiesgo(this);
    connect(d, &QDialog::accepted, this, &SeccionSistemaWidget::_mostrarDialogoConfirmacionFinal);
    _abrir(d);
}

// Both routes meet here, and accepting this dialog is what starts the reset.
void SeccionSistemaWidget::_mostrarDialogoConfirmacionFinal()
{
    auto *d = new DialogoBorrarBD(this);
    connect(d, &QDialog::accepted, this, &SeccionSistemaWidget::_ejecutarFactoryReset);
    _abrir(d);
}

// Asks for the role again, since several dialogs have passed since the first check, then runs the
// reset behind a progress dialog.
void SeccionSistemaWidget::_ejecutarFactoryReset()
{
    if (!AuthService::instance().esAdmin())
        return;
    class Progreso : public QDialog {
    public:
        using QDialog::QDialog;

    protected:
        // Escape and the window's close button both end up in reject(), so an empty override keeps
        // the dialog open while data is being erased.
        void reject() override {}
    };
    auto *progreso = new Progreso(this);
    progreso->setModal(true);
    auto *col = new QHBoxLayout(progreso);
    col->setContentsMargins(24, 24, 24, 24);
    col->addWidget(new CircularProgress(32, progreso));
    auto *texto = new QLabel(QStringLiteral("Reseteando datos..."), progreso);
    texto->setProperty("dialogPart", QStringLiteral("content"));
    col->addWidget(texto);
    _abrir(progreso);
    // The dialog deletes itself on closing, so the callback has to check that it still exists
    // before using it.
    QPointer<QDialog> guardiaProgreso(progreso);
    alTerminar(this, m_service.resetearFabrica(), [this, guardiaProgreso](QFuture<void> f) {
        try {
            // The future has already finished, so this does not wait; it is called because it
            // rethrows an exception from the reset, a QFuture<void> having no result to read.
            f.waitForFinished();
            // The program is ending; the progress stays until it has.
        } catch (const std::exception &e) {
            if (guardiaProgreso)
                guardiaProgreso->done(QDialog::Rejected);
            MessageBar::failure(this, QStringLiteral("Error al resetear: "), e);
        }
    });
}
