#include "modules/configuracion/widgets/dialogos_reset.h"

#include "shell/theme/quorv_theme.h"
#include "modules/configuracion/widgets/caja_aviso.h"
#include "shared/widgets/theme_icon.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *boton(const QString &texto, ButtonVariant variante, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setAccessibleName(texto);
    b->setAutoDefault(false);
    QuorvTheme::setButtonVariant(b, variante);
    return b;
}

QLabel *texto(const QString &t, TextRole rol, QWidget *parent, bool centrado = true)
{
    auto *l = new QLabel(t, parent);
    l->setWordWrap(true);
    if (centrado)
        l->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTextStyle(l, rol);
    return l;
}

QVBoxLayout *columna(QDialog *d, int ancho)
{
    d->setModal(true);
    d->setMaximumWidth(ancho);
    d->setMinimumWidth(qMin(ancho, 360));
    auto *col = new QVBoxLayout(d);
    col->setContentsMargins(24, 24, 24, 20);
    col->setSpacing(14);
    return col;
}

} // namespace

QWidget *DialogoBackupConfirmacion::cabeceraAdvertencia(QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new ThemeIcon(QStringLiteral("warning"), 56, ThemeColor::Error, w), 0, Qt::AlignHCenter);
    col->addWidget(texto(QStringLiteral("Resetear datos"), TextRole::TitleLarge, w));
    auto *caja = new CajaAviso(QString(), QuorvTheme::current().colors.error, w);
    QLabel *aviso = caja->agregarTexto(QStringLiteral("Esto eliminará permanentemente todos los datos: clientes, órdenes, "
                                                      "técnicos, inventario y historial. No hay forma de recuperarlos."));
    aviso->setAlignment(Qt::AlignCenter);
    QuorvTheme::setTone(aviso, QStringLiteral("error"));
    col->addWidget(caja);
    return w;
}

DialogoBackupConfirmacion::DialogoBackupConfirmacion(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Resetear datos"));
    QVBoxLayout *col = columna(this, 400);
    col->addWidget(cabeceraAdvertencia(this));
    col->addWidget(texto(QStringLiteral("¿Ya hiciste un backup de los datos?"), TextRole::BodyLarge, this));
    m_si = boton(QStringLiteral("Sí, ya hice backup"), ButtonVariant::Filled, this);
    m_no = boton(QStringLiteral("No hice backup"), ButtonVariant::Outlined, this);
    m_cancelar = boton(QStringLiteral("Cancelar"), ButtonVariant::Text, this);
    for (QPushButton *b : {m_si, m_no, m_cancelar})
        col->addWidget(b);
    connect(m_si, &QPushButton::clicked, this, [this] { done(HiceBackup); });
    connect(m_no, &QPushButton::clicked, this, [this] { done(NoHiceBackup); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { done(Cancelar); });
}

void DialogoBackupConfirmacion::reject() {}

DialogoAceptoRiesgo::DialogoAceptoRiesgo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Resetear datos"));
    QVBoxLayout *col = columna(this, 400);
    col->addWidget(DialogoBackupConfirmacion::cabeceraAdvertencia(this));
    auto *riesgo = new CajaAviso(QStringLiteral("warning"), QuorvTheme::current().colors.error, this);
    QLabel *t = riesgo->agregarTexto(QStringLiteral("Sin backup, los datos se perderán para siempre. ¿Estás seguro de "
                                                    "que querés continuar de todas formas?"));
    QuorvTheme::setTone(t, QStringLiteral("error"));
    col->addWidget(riesgo);
    m_volver = boton(QStringLiteral("Volver"), ButtonVariant::Outlined, this);
    m_acepto = boton(QStringLiteral("Acepto el riesgo"), ButtonVariant::Danger, this);
    m_cancelar = boton(QStringLiteral("Cancelar"), ButtonVariant::Text, this);
    for (QPushButton *b : {m_volver, m_acepto, m_cancelar})
        col->addWidget(b);
    connect(m_volver, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_acepto, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void DialogoAceptoRiesgo::reject() {}

DialogoBorrarBD::DialogoBorrarBD(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("¿Borrar toda la base de datos?"));
    QVBoxLayout *col = columna(this, 450);
    col->addWidget(new ThemeIcon(QStringLiteral("delete_forever"), 56, ThemeColor::Error, this), 0, Qt::AlignHCenter);
    col->addWidget(texto(QStringLiteral("¿Borrar toda la base de datos?"), TextRole::TitleLarge, this));
    col->addWidget(texto(QStringLiteral("Esta es tu última oportunidad para cancelar. Una vez confirmado, todos los datos "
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
    col->addWidget(caja);
    m_cancelar = boton(QStringLiteral("Cancelar"), ButtonVariant::Outlined, this);
    m_confirmar = boton(kEscribir, ButtonVariant::Danger, this);
    col->addWidget(m_cancelar);
    col->addWidget(m_confirmar);
    connect(m_cancelar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        if (m_coincide)
            done(QDialog::Accepted);
    });
    connect(m_campo, &QLineEdit::textChanged, this, &DialogoBorrarBD::_verificarTexto);
    _verificarTexto();
    m_campo->setFocus();
}

void DialogoBorrarBD::reject() {}

void DialogoBorrarBD::_verificarTexto()
{
    m_coincide = fraseCorrecta(m_campo->text());
    m_confirmar->setEnabled(m_coincide);
    const QString etiqueta = m_coincide ? kConfirmar : kEscribir;
    m_confirmar->setText(etiqueta);
    m_confirmar->setAccessibleName(etiqueta);
}
