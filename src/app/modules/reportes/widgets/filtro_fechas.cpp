/*
 * Shows the two ends of a date range as buttons and turns a picked day into a request for a new
 * range. A click on either button leads to seleccionarFecha, which opens a calendar; the chosen
 * day goes out through rangoElegido together with the end that was not touched. Nothing on screen
 * changes at that point: the panel keeps its copies of the dates, and setFechas is what replaces
 * them and refreshes the texts, the clear button and the chip. A listener that accepts a range
 * therefore has to call setFechas with it.
 */
#include "modules/reportes/widgets/filtro_fechas.h"

#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Drops the time and pads day and month to two digits, so 5 March 2025 at 18:30 gives 05/03/2025
// whatever the locale.
QString dia(const QDateTime &f)
{
    return f.date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Builds the header row, the two date buttons and the range chip, then starts without dates. The
// clock may be empty, since seleccionarFecha checks it before use.
FiltroFechas::FiltroFechas(Hoy hoy, QWidget *parent) : PanelFrame(Look::Card, QColor(), parent), m_hoy(std::move(hoy))
{
    setObjectName(QStringLiteral("filtroFechas"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 12, 16, 12);
    col->setSpacing(12);

    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(8);
    cabeza->addWidget(new ThemeIcon(QStringLiteral("date_range"), 20, ThemeColor::Primary, this));
    auto *titulo = new QLabel(QStringLiteral("Filtrar por fecha"), this);
    QuorvTheme::setTextStyle(titulo, TextRole::TitleSmall);
    cabeza->addWidget(titulo, 1);
    m_limpiar = new QPushButton(QStringLiteral("Limpiar"), this);
    m_limpiar->setObjectName(QStringLiteral("limpiarFechas"));
    m_limpiar->setAccessibleName(m_limpiar->text());
    m_limpiar->setIcon(QIcon());
    QuorvTheme::setButtonVariant(m_limpiar, ButtonVariant::Text);
    QuorvTheme::setTone(m_limpiar, QStringLiteral("error"));
    // Only passes the request on; the dates stay shown until setFechas is called with none.
    connect(m_limpiar, &QPushButton::clicked, this, &FiltroFechas::limpiarPedido);
    cabeza->addWidget(m_limpiar);
    col->addLayout(cabeza);

    auto *botones = new QHBoxLayout;
    botones->setSpacing(12);
    // _boton also fills in the value label passed by reference, which setFechas needs further
    // down.
    m_desde = _boton(QStringLiteral("Desde"), m_valorDesde);
    m_hasta = _boton(QStringLiteral("Hasta"), m_valorHasta);
    botones->addWidget(m_desde, 1);
    botones->addWidget(m_hasta, 1);
    col->addLayout(botones);
    connect(m_desde, &QAbstractButton::clicked, this, [this] { seleccionarFecha(true); });
    connect(m_hasta, &QAbstractButton::clicked, this, [this] { seleccionarFecha(false); });

    m_chip = new PanelFrame(Look::Tint, QColor(0x21, 0x96, 0xF3), this);
    auto *chip = new QHBoxLayout(m_chip);
    chip->setContentsMargins(10, 6, 10, 6);
    chip->setSpacing(6);
    chip->addWidget(new ThemeIcon(QStringLiteral("info_outline"), 16, ThemeColor::Primary, m_chip));
    m_rango = new QLabel(m_chip);
    m_rango->setObjectName(QStringLiteral("rangoFechas"));
    m_rango->setWordWrap(true);
    QuorvTheme::setTextStyle(m_rango, TextRole::BodySmall);
    chip->addWidget(m_rango, 1);
    col->addWidget(m_chip);

    // Has to come last: it writes to both value labels, the clear button, the chip and the range
    // label, and it tells the buttons apart by m_desde.
    setFechas(std::nullopt, std::nullopt);
}

// Builds one date button and hands back its value label through `valor`. The label is a direct
// child of the button, and _mostrarFecha relies on that to find the button again. `etiqueta` also
// ends the object name, as in "fechaDesde".
ClickablePanel *FiltroFechas::_boton(const QString &etiqueta, QLabel *&valor)
{
    auto *b = new ClickablePanel(PanelFrame::Look::Tint, QColor(0x9E, 0x9E, 0x9E), etiqueta, this);
    b->setObjectName(QStringLiteral("fecha") + etiqueta);
    b->setRadius(8);
    auto *col = new QVBoxLayout(b);
    col->setContentsMargins(12, 8, 12, 8);
    col->setSpacing(4);
    auto *nombre = new QLabel(etiqueta, b);
    QuorvTheme::setTextStyle(nombre, TextRole::LabelSmall);
    QuorvTheme::setTone(nombre, QStringLiteral("muted"));
    col->addWidget(nombre);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(6);
    fila->addWidget(new ThemeIcon(QStringLiteral("calendar_today"), 16, ThemeColor::Primary, b));
    valor = new QLabel(b);
    QuorvTheme::setTextStyle(valor, TextRole::BodyMedium);
    fila->addWidget(valor, 1);
    col->addLayout(fila);
    return b;
}

// Writes a date, or a muted "Seleccionar" when there is none, and repeats it in the button's
// accessible name, for example "Desde: 05/03/2025".
void FiltroFechas::_mostrarFecha(QLabel *valor, const Fecha &fecha)
{
    valor->setText(fecha ? dia(*fecha) : QStringLiteral("Seleccionar"));
    QuorvTheme::setTone(valor, fecha ? QString() : QStringLiteral("muted"));
    // The parent is the button only because _boton creates the label with it as parent; another
    // widget in between would receive the accessible name instead.
    auto *boton = static_cast<QWidget *>(valor->parent());
    const QString etiqueta = boton == m_desde ? QStringLiteral("Desde") : QStringLiteral("Hasta");
    boton->setAccessibleName(etiqueta + QStringLiteral(": ") + valor->text());
}

// Replaces both ends at once, so an absent argument clears that end. It emits nothing, so a
// rangoElegido listener can call it without starting a loop.
void FiltroFechas::setFechas(const Fecha &inicio, const Fecha &fin)
{
    m_inicio = inicio;
    m_fin = fin;
    _mostrarFecha(m_valorDesde, inicio);
    _mostrarFecha(m_valorHasta, fin);
    const bool alguna = inicio || fin;
    m_limpiar->setVisible(alguna);
    m_chip->setVisible(alguna);
    m_rango->setText(rangoTexto(inicio, fin));
}

QString FiltroFechas::rangoTexto(const Fecha &inicio, const Fecha &fin)
{
    // The full pair is tested first, because the next test is also true for it and would drop the
    // end date.
    if (inicio && fin)
        return QStringLiteral("Mostrando: ") + dia(*inicio) + QStringLiteral(" - ") + dia(*fin);
    if (inicio)
        return QStringLiteral("Desde: ") + dia(*inicio);
    if (fin)
        return QStringLiteral("Hasta: ") + dia(*fin);
    return QString();
}

void FiltroFechas::seleccionarFecha(bool desde)
{
    // Falls back to the system date when no clock was given.
    const QDate hoy = m_hoy ? m_hoy() : QDate::currentDate();
    const Fecha &actual = desde ? m_inicio : m_fin;
    auto *d = new DatePickerDialog(desde ? QStringLiteral("Desde") : QStringLiteral("Hasta"), this);
    d->setObjectName(QStringLiteral("elegirFechaReporte"));
    // The dialog frees itself on closing, so no pointer to it is kept.
    d->setAttribute(Qt::WA_DeleteOnClose);
    DatePicker *calendario = d->calendar();
    calendario->setObjectName(QStringLiteral("calendarioReporte"));
    // With today at 10/03/2025 the last day offered is 10/03/2026.
    calendario->setDateRange(QDate(2020, 1, 1), hoy.addDays(365));
    calendario->setSelectedDate(actual ? actual->date() : hoy);
    // `desde` is captured by value because the handler runs after this method has returned. The
    // other end is read when the day is picked, not when the calendar opens.
    connect(d, &DatePickerDialog::dateChosen, this, [this, desde](const QDate &dia) {
        // A picked day becomes its midnight. The order of the two ends is not checked here, so a
        // Desde later than Hasta is emitted as it is.
        const QDateTime elegido(dia, QTime(0, 0));
        if (desde)
            emit rangoElegido(elegido, m_fin);
        else
            emit rangoElegido(m_inicio, elegido);
    });
    d->open();
}
