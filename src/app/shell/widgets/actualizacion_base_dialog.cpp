/*
 * Shows the progress of a database upgrade in a window that refuses to close until told that the
 * work is over. Vigia registers itself as the listener of ProgresoActualizacion, and each report
 * reaches avance(), which decides whether to open the window, skip a redraw or draw. Destroying
 * the Vigia stops the listening and then closes the window through terminar().
 */
#include "shell/widgets/actualizacion_base_dialog.h"

#include "core/database/progreso_actualizacion.h"
#include "core/theme/theme_provider.h"
#include "shared/widgets/quorv_theme.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

QString numero(qint64 n)
{
    // Fixed to Spanish grouping whatever the system's locale: 12345 gives "12.345".
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(n);
}

} // namespace

ActualizacionBaseDialog::ActualizacionBaseDialog(QWidget *parent)
    : FormDialog(QStringLiteral("Actualizando la base de datos…"), parent)
{
    setObjectName(QStringLiteral("actualizacionBaseDialog"));
    // No close button in the title bar: the upgrade cannot be left half done from here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Quorvex Workshop"));
    setTitleIcon(QStringLiteral("update"));
    setLeastWidth(440);
    setWidthLimit(520);

    auto *texto = new QLabel(QStringLiteral("Este archivo viene de una versión anterior: se prepara su índice de "
                                            "búsqueda. Se hace una sola vez; el programa se abre al terminar."),
                             this);
    texto->setWordWrap(true);
    QuorvTheme::setTextStyle(texto, TextRole::BodyMedium);
    contentLayout()->addWidget(texto);

    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("actualizacionBarra"));
    m_barra->setAccessibleName(QStringLiteral("Avance de la actualización"));
    m_barra->setTextVisible(false);
    // An empty range makes the bar a moving busy indicator until a total is known.
    m_barra->setRange(0, 0);
    contentLayout()->addWidget(m_barra);

    m_cuenta = new QLabel(QStringLiteral("Contando los registros…"), this);
    m_cuenta->setObjectName(QStringLiteral("actualizacionCuenta"));
    QuorvTheme::setTextStyle(m_cuenta, TextRole::BodySmall);
    QuorvTheme::setTone(m_cuenta, QStringLiteral("muted"));
    contentLayout()->addWidget(m_cuenta);
    setAccessibleName(QStringLiteral("Actualizando la base de datos…"));
}

void ActualizacionBaseDialog::mostrarAvance(qint64 hechos, qint64 total)
{
    // No total yet: back to the busy indicator, which also keeps the division below away from
    // zero.
    if (total <= 0) {
        m_barra->setRange(0, 0);
        m_cuenta->setText(QStringLiteral("Contando los registros…"));
    } else {
        // The bar counts in thousandths: the rows of a large file do not fit its int.
        m_barra->setRange(0, 1000);
        // 2500 of 10000 rows gives 250 thousandths; the clamp holds the value in range if the
        // count passes the total.
        m_barra->setValue(int(std::clamp<qint64>(hechos * 1000 / total, 0, 1000)));
        m_cuenta->setText(QStringLiteral("%1 de %2 registros").arg(numero(hechos), numero(total)));
    }
    // The bar shows no text of its own, so assistive tools get the count from here.
    m_barra->setAccessibleDescription(m_cuenta->text());
}

void ActualizacionBaseDialog::terminar()
{
    // Set before close(), because closeEvent() and reject() both refuse while it is false.
    m_terminado = true;
    close();
}

void ActualizacionBaseDialog::reject()
{
    // Escape does not leave an upgrade half done.
    if (m_terminado)
        FormDialog::reject();
}

void ActualizacionBaseDialog::closeEvent(QCloseEvent *event)
{
    if (!m_terminado) {
        event->ignore();
        return;
    }
    FormDialog::closeEvent(event);
}

ActualizacionBaseDialog::Vigia::Vigia(int esperaMs, int cadaMs, qint64 filasVentana)
    : m_esperaMs(esperaMs), m_cadaMs(cadaMs), m_filasVentana(filasVentana)
{
    // The callback captures this, so it must be removed before the object goes; the destructor
    // does that first.
    ProgresoActualizacion::escuchar([this](qint64 hechos, qint64 total) { avance(hechos, total); });
}

ActualizacionBaseDialog::Vigia::~Vigia()
{
    ProgresoActualizacion::escuchar({});
    if (m_dialogo)
        m_dialogo->terminar();
}

void ActualizacionBaseDialog::Vigia::avance(qint64 hechos, qint64 total)
{
    // The wait is counted from the first report, not from the creation of the Vigia.
    if (!m_desde.isValid())
        m_desde.start();
    if (!m_dialogo) {
        // Either limit is enough to open the window. With the defaults, 3000 rows after 200 ms
        // show nothing yet, 3000 rows after 500 ms do, and 12000 rows do at the first report.
        if (m_desde.elapsed() < m_esperaMs && ProgresoActualizacion::previstas() < m_filasVentana)
            return;
        // Before the program's window: the theme the user chose, as the theme holder reads it
        // (with no choice stored, the system's).
        const ThemeMode modo = ThemeProvider::storedMode().value_or(ThemeMode::System);
        QuorvTheme::apply(QuorvTheme::forBrightness(QuorvTheme::brightnessFor(modo)));
        m_dialogo = std::make_unique<ActualizacionBaseDialog>();
        m_dialogo->mostrarAvance(hechos, total);
        m_dialogo->show();
        // An invalid clock lets the test below pass, so the new window is painted at once.
        m_dibujado.invalidate();
    }
    // Drawn a few times a second; what the user types meanwhile waits for the program's window.
    if (m_dibujado.isValid() && m_dibujado.elapsed() < m_cadaMs && hechos < total)
        return;
    m_dialogo->mostrarAvance(hechos, total);
    // The upgrade reports from inside its own work, so the window gets its paint events processed
    // here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Started after the drawing, so the time spent on it does not count towards the next interval.
    m_dibujado.start();
}
