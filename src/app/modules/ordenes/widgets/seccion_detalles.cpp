/*
 * Builds the card of the intake form for technician, priority and estimated date. Each choice is
 * written straight into the draft, which is held by reference and so must outlive the card. The
 * constructor builds the three parts in the order they appear, but the technician list stays empty
 * until cargarTecnicos runs. The date makes a round trip: the button only emits a signal, the
 * picker opens through mostrarDatePicker, and the chosen day ends in setFechaEstimada, which
 * stores and shows it.
 */
#include "modules/ordenes/widgets/seccion_detalles.h"

#include "core/database/database_error_text.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace IngresoUi;

SeccionDetalles::SeccionDetalles(BorradorOrden &borrador, Dialogos dialogos, QWidget *parent)
    : SectionCard(QStringLiteral("Detalles adicionales"), parent), m_borrador(borrador),
      m_dialogos(std::move(dialogos))
{
    setIcon(QStringLiteral("settings"));
    _construirTecnico();
    _construirPrioridad();
    _construirFecha();
    // Has to come after _construirFecha, which creates the label written here.
    setFechaEstimada(QDate()); // shows the default
}

void SeccionDetalles::_construirTecnico()
{
    m_tecnico = new TextField(QStringLiteral("Técnico"), this, TextField::Mode::DropDown);
    m_tecnico->setObjectName(QStringLiteral("tecnico"));
    m_tecnico->setLeadingIcon(QStringLiteral("engineering"));
    m_tecnico->setHint(QStringLiteral("Seleccionar técnico"));
    // The draft keeps the technician's name, not an id. Index -1 means no choice and is stored as
    // nullopt rather than as an empty name.
    connect(m_tecnico->comboBox(), &QComboBox::currentIndexChanged, this, [this](int i) {
        m_borrador.tecnico = i >= 0 ? std::optional(m_tecnico->comboBox()->itemText(i)) : std::nullopt;
    });
    contentLayout()->addWidget(m_tecnico);
    // Shares the place of the field above: cargarTecnicos shows one and hides the other.
    auto *caja = new PanelFrame(PanelFrame::Look::Tint, kNaranja, this);
    m_cajaSinTecnicos = caja;
    auto *fc = new QHBoxLayout(caja);
    fc->setContentsMargins(14, 10, 14, 10);
    fc->setSpacing(10);
    fc->addWidget(new ThemeIcon(QStringLiteral("info"), 20, ThemeColor::Muted, caja), 0, Qt::AlignVCenter);
    fc->addWidget(etiqueta(QStringLiteral("Aún no hay técnicos registrados. Puedes asignar uno más tarde."),
                           TextRole::BodyMedium, caja),
                  1);
    contentLayout()->addWidget(caja);
}

void SeccionDetalles::_construirPrioridad()
{
    contentLayout()->addWidget(etiqueta(QStringLiteral("Prioridad"), TextRole::TitleSmall, this));
    m_prioridades = new QButtonGroup(this);
    // Checking one chip unchecks the others, and a click cannot uncheck the one that is on, so a
    // priority once chosen can only be replaced.
    m_prioridades->setExclusive(true);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    const QList<QPair<QString, QColor>> estilos = {{QStringLiteral("remove"), QColor(0x3B, 0x82, 0xF6)},
                                                   {QStringLiteral("arrow_upward"), kAmbar},
                                                   {QStringLiteral("bolt"), QColor(0xEF, 0x44, 0x44)}};
    // Icons and colours are matched to the options by position alone. An option past the third
    // would get an empty icon name and an invalid colour from value(), so both lists must change
    // together.
    int i = 0;
    for (const OpcionOrden &o : PrioridadOrden::opciones()) {
        auto *chip = new Chip(o.etiqueta, estilos.value(i).first, this);
        // The option's key doubles as the object name, which is what chipPrioridad searches for.
        chip->setObjectName(o.clave);
        chip->setCheckable(true);
        chip->setColor(estilos.value(i).second);
        // Set before the signal is connected, so showing the draft's priority does not write it
        // back.
        chip->setChecked(o.clave == m_borrador.prioridad);
        m_prioridades->addButton(chip);
        chips->addWidget(chip);
        // A change toggles two chips, and the one going off is ignored. The key is copied because
        // the loop's reference does not last until the click.
        connect(chip, &Chip::toggled, this, [this, clave = o.clave](bool on) {
            if (on)
                m_borrador.prioridad = clave;
        });
        ++i;
    }
    chips->addStretch(1);
    contentLayout()->addLayout(chips);
}

void SeccionDetalles::_construirFecha()
{
    auto *fecha = new QHBoxLayout;
    auto *cabecera = new IconHeading(QStringLiteral("calendar_today"), ThemeColor::Primary,
                                     QStringLiteral("Fecha estimada"), this, 22, TextRole::LabelLarge);
    cabecera->setSubtitle(QStringLiteral(" "), TextRole::BodyLarge, false);
    m_textoFecha = cabecera->subtitleLabel();
    m_textoFecha->setObjectName(QStringLiteral("fechaEstimada"));
    m_textoFecha->setAccessibleDescription(QStringLiteral("fecha estimada"));
    fecha->addWidget(cabecera, 1);
    auto *cambiar = new IconButton(QStringLiteral("edit_calendar"), QStringLiteral("Cambiar fecha estimada"), this);
    connect(cambiar, &QToolButton::clicked, this, &SeccionDetalles::cambiarFechaSolicitada);
    fecha->addWidget(cambiar);
    contentLayout()->addLayout(fecha);
}

Chip *SeccionDetalles::chipPrioridad(const QString &clave) const
{
    // The cast holds because _construirPrioridad adds nothing but Chip objects to this group.
    for (QAbstractButton *b : m_prioridades->buttons())
        if (b->objectName() == clave)
            return static_cast<Chip *>(b);
    return nullptr;
}

void SeccionDetalles::cargarTecnicos()
{
    QStringList nombres;
    try {
        for (const QVariantMap &t : AuthService::instance().tecnicosActivos())
            nombres << t.value(QStringLiteral("nombre")).toString();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("Error cargando técnicos: ") + errorText(e));
        // A failed read counts as an empty list: the notice takes the field's place and the error
        // goes to the log alone.
        nombres.clear();
    }
    // Read again for a form built ahead: the same names stay as they are.
    QComboBox *combo = m_tecnico->comboBox();
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    // Refilling empties the combo and with it the draft's technician, so it is done only when the
    // names or their order differ.
    if (shown != nombres) {
        combo->clear();
        combo->addItems(nombres);
        // Filling an empty combo can select its first item by itself, which would assign a
        // technician nobody chose. Going back to -1 also resets the draft to nullopt.
        combo->setCurrentIndex(-1);
    }
    m_tecnico->setVisible(!nombres.isEmpty());
    m_cajaSinTecnicos->setVisible(nombres.isEmpty());
}

void SeccionDetalles::setFechaEstimada(const QDate &dia)
{
    QDateTime &fecha = m_borrador.fechaEstimada;
    // The day is stored as its midnight, since the draft holds a date with time.
    if (dia.isValid())
        fecha = QDateTime(dia, QTime(0, 0));
    fijarTexto(m_textoFecha,
               fecha.isValid() ? fecha.toString(QStringLiteral("d/M/yyyy")) : QStringLiteral("Sin fecha"));
}

void SeccionDetalles::mostrarDatePicker(const QDate &hoy)
{
    auto *d = new DatePickerDialog(QStringLiteral("Fecha estimada"), m_dialogos.padre);
    d->setObjectName(QStringLiteral("elegirFecha"));
    d->calendar()->setDateRange(hoy, hoy.addDays(365));
    const QDateTime &fecha = m_borrador.fechaEstimada;
    // Without a date in the draft the picker starts three days ahead: opened on the 10th, it
    // proposes the 13th.
    d->calendar()->setSelectedDate(fecha.isValid() ? fecha.date() : hoy.addDays(3));
    connect(d, &DatePickerDialog::dateChosen, this, &SeccionDetalles::setFechaEstimada);
    m_dialogos.abrir(d);
}
