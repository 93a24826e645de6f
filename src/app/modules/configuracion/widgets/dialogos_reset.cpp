/*
 * Three dialogs that ask for confirmation before all data is wiped: whether a backup exists,
 * whether the risk of having none is accepted, and a phrase to be typed. They delete nothing and
 * do not open one another; each ends through done() with a code from which the caller picks the
 * next step. They share the frame set up by marco, and each has an empty reject(), so every button
 * needs its own connection to done().
 */
#include "modules/configuracion/widgets/dialogos_reset.h"

#include "shared/widgets/quorv_theme.h"
#include "modules/configuracion/widgets/caja_aviso.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *texto(const QString &t, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(t, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(l, rol);
    return l;
}

// The frame of each step: its title after a warning icon, its width, and "Cancelar" at the left,
// which ends the chain (Escape and a click outside do nothing).
void marco(FormDialog *d, const QString &icono, int ancho, int respuestaCancelar)
{
    d->setTitleIcon(icono, ThemeColor::Error, 32);
    d->setWidthLimit(ancho);
    // Keeps the least width from exceeding the limit: 460 and 480 both give 360, while a limit of
    // 300 would give 300.
    d->setLeastWidth(qMin(ancho, 360));
    QPushButton *cancelar = d->addCancelButton();
    // Left on reject(), the button would do nothing, because these dialogs override it with an
    // empty body; done() does not pass through reject().
    QObject::disconnect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    QObject::connect(cancelar, &QPushButton::clicked, d, [d, respuestaCancelar] { d->done(respuestaCancelar); });
}

} // namespace

QWidget *DialogoBackupConfirmacion::advertencia(QWidget *parent)
{
    // Shared with DialogoAceptoRiesgo, so both steps show the same warning; the caller places the
    // box in its own layout.
    auto *caja = new CajaAviso(QString(), QuorvTheme::current().colors.error, parent);
    QLabel *aviso = caja->agregarTexto(QStringLiteral("Esto eliminará permanentemente todos los datos: clientes, órdenes, "
                                                      "técnicos, inventario y historial. No hay forma de recuperarlos."));
    aviso->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTone(aviso, QStringLiteral("error"));
    return caja;
}

DialogoBackupConfirmacion::DialogoBackupConfirmacion(QWidget *parent)
    : FormDialog(QStringLiteral("Resetear datos"), parent)
{
    // Comes before cancelButton() is read, since marco is what adds that button.
    marco(this, QStringLiteral("warning"), 460, Cancelar);
    m_cancelar = cancelButton();
    contentLayout()->addWidget(advertencia(this));
    contentLayout()->addWidget(texto(QStringLiteral("¿Ya hiciste un backup de los datos?"), TextRole::BodyLarge, this));
    m_no = addSecondaryButton(QStringLiteral("No hice backup"));
    m_si = addConfirmButton(QStringLiteral("Sí, ya hice backup"));
    // Accepting would end the dialog with the general Accepted code; the caller needs HiceBackup
    // to tell this answer from NoHiceBackup.
    disconnect(m_si, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_si, &QPushButton::clicked, this, [this] { done(HiceBackup); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(NoHiceBackup); });
}

// The window's close button comes through here as well as Escape, so the empty body makes the user
// choose one of the three buttons.
void DialogoBackupConfirmacion::reject() {}

DialogoAceptoRiesgo::DialogoAceptoRiesgo(QWidget *parent) : FormDialog(QStringLiteral("Resetear datos"), parent)
{
    marco(this, QStringLiteral("warning"), 460, QDialog::Rejected);
    m_cancelar = cancelButton();
    contentLayout()->addWidget(DialogoBackupConfirmacion::advertencia(this));
    auto *riesgo = new CajaAviso(QStringLiteral("warning"), QuorvTheme::current().colors.error, this);
    QLabel *t = riesgo->agregarTexto(QStringLiteral("Sin backup, los datos se perderán para siempre. ¿Estás seguro de "
                                                    "que querés continuar de todas formas?"));
    QuorvTheme::setTone(t, QStringLiteral("error"));
    contentLayout()->addWidget(riesgo);
    m_volver = addSecondaryButton(QStringLiteral("Volver"));
    m_acepto = addConfirmButton(QStringLiteral("Acepto el riesgo"), ButtonVariant::Danger);
    disconnect(m_acepto, &QPushButton::clicked, this, &QDialog::accept);
    // Gives the same code as "Cancelar"; only "Acepto el riesgo" ends with Accepted.
    connect(m_volver, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_acepto, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void DialogoAceptoRiesgo::reject() {}

DialogoBorrarBD::DialogoBorrarBD(QWidget *parent) : FormDialog(QStringLiteral("¿Borrar toda la base de datos?"), parent)
{
    marco(this, QStringLiteral("delete_forever"), 480, QDialog::Rejected);
    m_cancelar = cancelButton();
    contentLayout()->addWidget(texto(QStringLiteral("Esta es tu última oportunidad para cancelar. Una vez confirmado, todos los datos "
                                                    "serán eliminados permanentemente."),
                                     TextRole::BodyMedium, this));
    auto *caja = new CajaAviso(QString(), QuorvTheme::current().colors.error, this);
    caja->agregarTexto(QStringLiteral("Para confirmar, escribe exactamente:"));
    QLabel *frase = caja->agregarTexto(kFrase, true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    frase->setFont(mono);
    QuorvTheme::setTone(frase, QStringLiteral("error"));
    m_campo = new QLineEdit(caja);
    m_campo->setPlaceholderText(QStringLiteral("Escribe aquí..."));
    m_campo->setAccessibleName(QStringLiteral("Para confirmar, escribe exactamente:"));
    caja->contenido()->addWidget(m_campo);
    contentLayout()->addWidget(caja);
    m_confirmar = addConfirmButton(kEscribir, ButtonVariant::Danger);
    // Removes the direct way to accept, so that a press must pass the m_coincide test below.
    disconnect(m_confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        if (m_coincide)
            done(QDialog::Accepted);
    });
    connect(m_campo, &QLineEdit::textChanged, this, &DialogoBorrarBD::_verificarTexto);
    // Called once by hand because textChanged has not fired yet; it gives the button its first
    // label and enabled state.
    _verificarTexto();
    m_campo->setFocus();
}

void DialogoBorrarBD::reject() {}

void DialogoBorrarBD::_verificarTexto()
{
    // Runs at each edit, so m_coincide always reflects the current text: changing a correct phrase
    // disables the button again.
    m_coincide = fraseCorrecta(m_campo->text());
    m_confirmar->setEnabled(m_coincide);
    const QString etiqueta = m_coincide ? kConfirmar : kEscribir;
    m_confirmar->setText(etiqueta);
    // Set along with the text, so a screen reader announces the same label that is shown.
    m_confirmar->setAccessibleName(etiqueta);
}
