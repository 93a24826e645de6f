/*
 * Builds the card's controls once, then keeps them in step with m_config, the one copy of the
 * settings that is shown. A control's handler passes only its changed field to
 * _guardarConfiguracion, which saves through the service, takes back the resulting settings and
 * calls _refrescar to redraw everything. The time and folder buttons go through replaceable picker
 * functions first, and the time picker answers later through a callback. While _refrescar fills
 * the controls, m_llenando is set so that the signals this causes do not count as user changes and
 * save again.
 */
#include "modules/configuracion/widgets/configuracion_backup_automatico_widget.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/services/backup_scheduler_service.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/theme_icon.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The order matters: the position plus one becomes the stored day number, so "Lunes" is 1 and
// "Domingo" is 7.
const QStringList kDias = {QStringLiteral("Lunes"),  QStringLiteral("Martes"),  QStringLiteral("Miércoles"),
                           QStringLiteral("Jueves"), QStringLiteral("Viernes"), QStringLiteral("Sábado"),
                           QStringLiteral("Domingo")};

QLabel *etiqueta(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QuorvTheme::setTextStyle(l, TextRole::LabelLarge);
    return l;
}

// A field that opens a picker: the icon, the value and the field's label as its accessible name.
QPushButton *campoSelector(const QString &icono, const QString &nombre, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setAccessibleName(nombre);
    b->setIcon(MaterialIcons::icon(icono, QuorvTheme::current().colors.icon, 20));
    b->setIconSize(QSize(20, 20));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 8px 12px;"));
    QuorvTheme::setButtonVariant(b, ButtonVariant::Outlined);
    return b;
}

// Opened, not run: the press on the time field returns while the picker is shown.
void horaEnDialogo(QWidget *parent, const QTime &actual, std::function<void(const QTime &)> alElegir)
{
    // On the heap and deleting itself on close, because open() returns while the dialog is still
    // in use and nobody else keeps the pointer.
    auto *d = new FormDialog(QStringLiteral("Hora de ejecución"), parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setObjectName(QStringLiteral("dialogoHora"));
    auto *edit = new QTimeEdit(actual, d);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setAccessibleName(QStringLiteral("Hora de ejecución"));
    d->contentLayout()->addWidget(edit);
    d->addButtons(QStringLiteral("Aceptar"));
    // The callback moves into the connection, so it lives as long as the dialog; the time is read
    // only on acceptance, and a cancelled dialog never calls it.
    QObject::connect(d, &QDialog::accepted, d, [edit, alElegir = std::move(alElegir)] { alElegir(edit->time()); });
    d->open();
}

} // namespace

ConfiguracionBackupAutomaticoWidget::ConfiguracionBackupAutomaticoWidget(BackupAutomaticoService service,
                                                                         QWidget *parent)
    : SectionCard(QString(), parent), m_service(service)
{
    setObjectName(QStringLiteral("backupAutomatico"));
    // Read once, here: the controls are enabled or disabled from this value for the life of the
    // widget.
    m_puedeEditar = AuthService::instance().puede(QStringLiteral("configuracion"), AccionPermiso::Editar);
    // The default pickers. The click handlers reach them only through these members, so a
    // replacement given to a setter takes effect from the next click.
    m_selectorHora = [this](const QTime &t, std::function<void(const QTime &)> alElegir) {
        horaEnDialogo(this, t, std::move(alElegir));
    };
    m_selectorCarpeta = [this]() -> std::optional<QString> {
        // An empty path is how the dialog reports a cancel; turning it into nullopt keeps
        // _elegirCarpeta from saving an empty folder.
        const QString c =
            FileDialogs::existingDirectory(this, QStringLiteral("Seleccionar carpeta para backups automáticos"));
        return c.isEmpty() ? std::nullopt : std::optional<QString>(c);
    };

    QVBoxLayout *col = contentLayout();
    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(12);
    cabecera->addWidget(new ThemeIcon(QStringLiteral("schedule"), 28, ThemeColor::Primary, this), 0, Qt::AlignTop);
    auto *textos = new QVBoxLayout;
    auto *titulo = new QLabel(QStringLiteral("Backups Automáticos"), this);
    QuorvTheme::setTextStyle(titulo, TextRole::TitleMedium);
    auto *linea = new QLabel(QStringLiteral("Programa backups periódicos de tu base de datos"), this);
    linea->setWordWrap(true);
    QuorvTheme::setTextStyle(linea, TextRole::BodySmall);
    textos->addWidget(titulo);
    textos->addWidget(linea);
    cabecera->addLayout(textos, 1);
    m_habilitado = new QCheckBox(this);
    m_habilitado->setAccessibleName(QStringLiteral("Backups Automáticos"));
    m_habilitado->setToolTip(QStringLiteral("Backups Automáticos"));
    cabecera->addWidget(m_habilitado, 0, Qt::AlignVCenter);
    col->addLayout(cabecera);

    // Why no automatic backups are being made (a database that can only be read, a run that
    // failed): said here, since the scheduler shows nothing itself.
    auto *cajaProblema = new CajaAviso(QStringLiteral("warning"), QuorvTheme::current().colors.error, this);
    cajaProblema->setObjectName(QStringLiteral("problemaBackupAutomatico"));
    m_problema = cajaProblema->agregarTexto(QString());
    m_cajaProblema = cajaProblema;
    col->addWidget(m_cajaProblema);
    // Redraws from the m_config already held; only the problem text is asked of the scheduler
    // anew.
    connect(&m_service.scheduler(), &BackupSchedulerService::problemaCambiado, this,
            &ConfiguracionBackupAutomaticoWidget::_refrescar);

    // Everything below the switch sits in this one widget, so _refrescar can hide it in a single
    // step. The problem box stays outside it, directly in the card.
    m_detalles = new QWidget(this);
    auto *d = new QVBoxLayout(m_detalles);
    d->setContentsMargins(0, 0, 0, 0);
    d->setSpacing(10);
    auto *divisor = new QFrame(m_detalles);
    divisor->setFrameShape(QFrame::HLine);
    d->addWidget(divisor);

    d->addWidget(etiqueta(QStringLiteral("Frecuencia"), m_detalles));
    auto *frecuencias = new QHBoxLayout;
    frecuencias->setSpacing(0);
    m_frecuencia = new QButtonGroup(this);
    // Exclusive, so checking one button unchecks the previous one; both then emit toggled and swap
    // their look.
    m_frecuencia->setExclusive(true);
    const QList<QPair<QString, QString>> opciones = {{QStringLiteral("Diario"), QStringLiteral("diario")},
                                                     {QStringLiteral("Semanal"), QStringLiteral("semanal")},
                                                     {QStringLiteral("Mensual"), QStringLiteral("mensual")}};
    for (const auto &[texto, valor] : opciones) {
        auto *b = new QPushButton(texto, m_detalles);
        b->setCheckable(true);
        b->setAccessibleName(texto);
        // The key that is saved and compared, kept apart from the visible text. botonFrecuencia
        // searches by it, and _refrescar tests for "semanal" and "mensual", so these spellings
        // must agree.
        b->setProperty("valor", valor);
        QuorvTheme::setButtonVariant(b, ButtonVariant::Outlined);
        // The chosen frequency is the filled one.
        connect(b, &QPushButton::toggled, b, [b](bool on) {
            // Tied to toggled rather than clicked, so the look also follows when _refrescar checks
            // a button from code.
            QuorvTheme::setButtonVariant(b, on ? ButtonVariant::Filled : ButtonVariant::Outlined);
            QuorvTheme::repolish(b);
        });
        m_frecuencia->addButton(b);
        frecuencias->addWidget(b, 1);
    }
    d->addLayout(frecuencias);

    d->addWidget(etiqueta(QStringLiteral("Hora de ejecución"), m_detalles));
    m_hora = campoSelector(QStringLiteral("access_time"), QStringLiteral("Hora de ejecución"), m_detalles);
    d->addWidget(m_hora);

    m_filaSemana = new QWidget(m_detalles);
    auto *fs = new QVBoxLayout(m_filaSemana);
    fs->setContentsMargins(0, 0, 0, 0);
    fs->addWidget(etiqueta(QStringLiteral("Día de la semana"), m_filaSemana));
    m_diaSemana = new QComboBox(m_filaSemana);
    m_diaSemana->setAccessibleName(QStringLiteral("Día de la semana"));
    for (int i = 0; i < kDias.size(); ++i)
        m_diaSemana->addItem(kDias.at(i), i + 1);
    fs->addWidget(m_diaSemana);
    d->addWidget(m_filaSemana);

    m_filaMes = new QWidget(m_detalles);
    auto *fm = new QVBoxLayout(m_filaMes);
    fm->setContentsMargins(0, 0, 0, 0);
    fm->addWidget(etiqueta(QStringLiteral("Día del mes"), m_filaMes));
    m_diaMes = new QComboBox(m_filaMes);
    m_diaMes->setAccessibleName(QStringLiteral("Día del mes"));
    // Stops at 28 because every month has that day, even February in a common year; a 30 would
    // have no match in February.
    for (int i = 1; i <= 28; ++i)
        m_diaMes->addItem(QStringLiteral("Día ") + QString::number(i), i);
    fm->addWidget(m_diaMes);
    d->addWidget(m_filaMes);

    d->addWidget(etiqueta(QStringLiteral("Carpeta de destino"), m_detalles));
    m_carpeta = campoSelector(QStringLiteral("folder"), QStringLiteral("Carpeta de destino"), m_detalles);
    d->addWidget(m_carpeta);

    d->addWidget(etiqueta(QStringLiteral("Backups a mantener"), m_detalles));
    auto *filaMantener = new QHBoxLayout;
    m_mantener = new QSlider(Qt::Horizontal, m_detalles);
    // The same limits are used for the clamp in _refrescar; change both together.
    m_mantener->setRange(3, 30);
    m_mantener->setSingleStep(1);
    // Makes Page Up, Page Down and a click on the groove move by one as well, instead of Qt's
    // default of ten.
    m_mantener->setPageStep(1);
    m_mantener->setAccessibleName(QStringLiteral("Backups a mantener"));
    m_valorMantener = new QLabel(m_detalles);
    m_valorMantener->setMinimumWidth(28);
    QuorvTheme::setTextStyle(m_valorMantener, TextRole::TitleSmall);
    filaMantener->addWidget(m_mantener, 1);
    filaMantener->addWidget(m_valorMantener);
    d->addLayout(filaMantener);

    // The labels in this box and the next start empty or hold a fixed heading; _refrescar writes
    // the changing texts.
    auto *actual = new CajaAviso(QStringLiteral("info"), QuorvTheme::current().colors.primary, m_detalles);
    m_actual = actual->agregarTexto(QString());
    m_ultimo = actual->agregarTexto(QString());
    d->addWidget(actual);

    auto *proximo = new CajaAviso(QStringLiteral("schedule"), QuorvTheme::current().colors.secondary, m_detalles);
    proximo->agregarTexto(QStringLiteral("Próximo backup automático"), true);
    m_proximo = proximo->agregarTexto(QString());
    d->addWidget(proximo);
    col->addWidget(m_detalles);

    for (QWidget *w : std::initializer_list<QWidget *>{m_habilitado, m_hora, m_diaSemana, m_diaMes, m_carpeta,
                                                        m_mantener})
        w->setEnabled(m_puedeEditar);
    // The button group is not a widget and cannot be disabled as a whole, so its buttons are
    // handled one by one.
    for (QAbstractButton *b : m_frecuencia->buttons())
        b->setEnabled(m_puedeEditar);

    // toggled also fires when _refrescar calls setChecked, hence the m_llenando test; without it a
    // refresh could save, and that save would refresh again.
    connect(m_habilitado, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_llenando)
            _guardarConfiguracion({.habilitado = on});
    });
    // buttonClicked comes from a click, not from setChecked. Clicking the frequency already chosen
    // emits it too and saves the same value again.
    connect(m_frecuencia, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) {
        if (!m_llenando)
            _guardarConfiguracion({.frecuencia = b->property("valor").toString()});
    });
    connect(m_hora, &QPushButton::clicked, this, &ConfiguracionBackupAutomaticoWidget::_elegirHora);
    connect(m_carpeta, &QPushButton::clicked, this, &ConfiguracionBackupAutomaticoWidget::_elegirCarpeta);
    // activated is emitted only for a choice made by the user, not by setCurrentIndex in
    // _refrescar, so no m_llenando test is needed here or for the day of the month.
    connect(m_diaSemana, &QComboBox::activated, this, [this](int i) {
        _guardarConfiguracion({.diaSemana = m_diaSemana->itemData(i).toLongLong()});
    });
    connect(m_diaMes, &QComboBox::activated, this,
            [this](int i) { _guardarConfiguracion({.diaMes = m_diaMes->itemData(i).toLongLong()}); });
    // Follows the drag; saved once when it ends (keyboard steps save each step).
    connect(m_mantener, &QSlider::valueChanged, this, [this](int v) {
        // Dragging from 7 to 10 updates the label at each value passed but saves nothing, since
        // the slider is down; the release then saves 10 once. An arrow key from 7 to 8 finds the
        // slider up and saves 8 at once.
        m_valorMantener->setText(QString::number(v));
        if (!m_llenando && !m_mantener->isSliderDown())
            _guardarConfiguracion({.maxBackupsAntiguos = v});
    });
    // Also runs when the handle is pressed and let go without moving, which saves the unchanged
    // value.
    connect(m_mantener, &QSlider::sliderReleased, this,
            [this] { _guardarConfiguracion({.maxBackupsAntiguos = m_mantener->value()}); });

    // Must come last: it ends in _refrescar, which uses the widgets created above.
    _cargar();
}

void ConfiguracionBackupAutomaticoWidget::setReloj(Reloj reloj)
{
    // Refreshes at once because the text about the next backup depends on the current time.
    m_reloj = std::move(reloj);
    _refrescar();
}

QDateTime ConfiguracionBackupAutomaticoWidget::ahora() const
{
    // An unset clock means the system's local time.
    return m_reloj ? m_reloj() : QDateTime::currentDateTime();
}

QAbstractButton *ConfiguracionBackupAutomaticoWidget::botonFrecuencia(const QString &valor) const
{
    // Returns null for a value that no button carries; _refrescar then leaves the checked button
    // as it was.
    for (QAbstractButton *b : m_frecuencia->buttons())
        if (b->property("valor").toString() == valor)
            return b;
    return nullptr;
}

void ConfiguracionBackupAutomaticoWidget::_cargar()
{
    // A failed load is logged and the card falls back to default settings, so it can still be
    // drawn; the user gets no message from here.
    try {
        m_config = m_service.cargar();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error cargando configuración: ") + errorText(e));
        m_config = BackupAutomaticoConfig{};
    }
    _refrescar();
}

// Saves one change and redraws on success and on failure alike. On success m_config becomes what
// the service returns, which may hold more than the field just changed, so do not patch m_config
// by hand instead.
void ConfiguracionBackupAutomaticoWidget::_guardarConfiguracion(const BackupAutomaticoConfig::Changes &cambios)
{
    // Turns null if this widget is destroyed meanwhile; the message and the refresh are then
    // skipped.
    QPointer<ConfiguracionBackupAutomaticoWidget> guardia(this);
    try {
        m_config = m_service.guardar(cambios);
        if (guardia)
            MessageBar::success(this, QStringLiteral("✅ Configuración guardada"));
    } catch (const std::exception &e) {
        // The card keeps showing the change; what is stored and the scheduler stay as they were.
        m_config = m_config.copyWith(cambios);
        if (guardia)
            MessageBar::failure(this, QStringLiteral("❌ Error: "), e);
    }
    if (guardia)
        _refrescar();
}

void ConfiguracionBackupAutomaticoWidget::_elegirHora()
{
    // A stored text that is not a valid "HH:mm" time opens the picker at 03:00: "07:30" gives
    // 07:30, while "25:00" gives 03:00.
    const QTime actual = QTime::fromString(m_config.hora, QStringLiteral("HH:mm"));
    // The picker may answer long after this method has returned, so the callback checks that the
    // widget still exists instead of capturing a bare this.
    QPointer<ConfiguracionBackupAutomaticoWidget> yo(this);
    m_selectorHora(actual.isValid() ? actual : QTime(3, 0), [yo](const QTime &t) {
        if (yo)
            yo->_guardarConfiguracion({.hora = t.toString(QStringLiteral("HH:mm"))});
    });
}

void ConfiguracionBackupAutomaticoWidget::_elegirCarpeta()
{
    const std::optional<QString> c = m_selectorCarpeta();
    if (c)
        _guardarConfiguracion({.carpetaDestino = *c});
}

QString ConfiguracionBackupAutomaticoWidget::textoConfiguracionActual() const
{
    return m_actual->text();
}

std::optional<QString> ConfiguracionBackupAutomaticoWidget::textoProblema() const
{
    // isVisibleTo ignores whether the card itself is on screen, so the answer is right even before
    // the card is shown or while its page is hidden; isVisible would be false then.
    return m_cajaProblema->isVisibleTo(this) ? std::optional<QString>(m_problema->text()) : std::nullopt;
}

QString ConfiguracionBackupAutomaticoWidget::textoProximoBackup() const
{
    return m_proximo->text();
}

void ConfiguracionBackupAutomaticoWidget::_refrescar()
{
    // Set before the first control is touched and cleared after the last one; a new control whose
    // signal fires on a change from code must be filled between the two.
    m_llenando = true;
    m_habilitado->setChecked(m_config.habilitado);
    m_detalles->setVisible(m_config.habilitado);
    if (QAbstractButton *b = botonFrecuencia(m_config.frecuencia))
        b->setChecked(true);
    m_hora->setText(m_config.hora);
    // With "diario" neither day row is shown; the other two frequencies show one each.
    m_filaSemana->setVisible(m_config.frecuencia == QLatin1String("semanal"));
    m_filaMes->setVisible(m_config.frecuencia == QLatin1String("mensual"));
    // findData gives -1 for a day not in the list, which leaves the box without a selection: a
    // stored day of the month of 31 shows blank. The settings themselves are not altered.
    m_diaSemana->setCurrentIndex(m_diaSemana->findData(m_config.diaSemana));
    m_diaMes->setCurrentIndex(m_diaMes->findData(m_config.diaMes));
    const QString carpeta = m_config.carpetaDestino.value_or(QStringLiteral("Carpeta por defecto"));
    // Cuts the middle out of a path wider than 420 pixels, so its start and its last folder stay
    // readable; the tooltip carries it whole.
    m_carpeta->setText(m_carpeta->fontMetrics().elidedText(carpeta, Qt::ElideMiddle, 420));
    m_carpeta->setToolTip(carpeta);
    // Clamped before the cast to int, as the stored number may lie outside the slider's range.
    m_mantener->setValue(int(std::clamp<qint64>(m_config.maxBackupsAntiguos, 3, 30)));
    // Written after setValue, whose handler puts the clamped number in the label. With 50 stored,
    // the slider stands at 30 and the label ends up as 50.
    m_valorMantener->setText(QString::number(m_config.maxBackupsAntiguos));
    m_actual->setText(QStringLiteral("Configuración actual: ") + m_config.getDescripcionFrecuencia());
    // Hidden until an automatic run has been recorded.
    m_ultimo->setVisible(m_config.ultimoBackupAutomatico.has_value());
    if (m_config.ultimoBackupAutomatico)
        m_ultimo->setText(QStringLiteral("Último backup: ") +
                          m_config.ultimoBackupAutomatico->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    m_proximo->setText(BackupAutomaticoService::textoProximoBackup(m_config, ahora()));
    // With backups switched off the scheduler is not asked, so a problem it still holds does not
    // appear.
    const std::optional<QString> problema = m_config.habilitado ? m_service.scheduler().problema() : std::nullopt;
    m_problema->setText(problema.value_or(QString()));
    m_cajaProblema->setVisible(problema.has_value());
    m_llenando = false;
}
