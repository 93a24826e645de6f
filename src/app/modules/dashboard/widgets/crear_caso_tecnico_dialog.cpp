/*
 * Asks for a title and a solution and stores them, with the order's device and fault, as a
 * technical case. The constructor builds the whole form; pressing save validates, marks the dialog
 * busy, stores and then accepts, while a failed store leaves it open for another try. Two free
 * functions show it: one blocks until it closes and returns the result, the other returns at once
 * and reports through a callback. Both read the result from the same flag, which is set before the
 * dialog is accepted.
 */
#include "modules/dashboard/widgets/crear_caso_tecnico_dialog.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "core/records/caso_tecnico.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kTituloMax = 100;
constexpr int kSolucionMax = 500;
// The dialog takes this share of the window's width.
constexpr double kAnchoVentana = 0.8;

// Treats an absent value and an empty one alike; text made of spaces still counts as text.
bool tieneTexto(const std::optional<QString> &valor)
{
    return valor && !valor->isEmpty();
}

// An empty answer means the text is valid. Spaces alone are refused because _guardarCaso trims the
// text before storing it, which would leave nothing.
QString requerido(const QString &texto, const QString &error)
{
    return texto.trimmed().isEmpty() ? error : QString();
}

// A tinted line with an icon and one text cut with an ellipsis.
ElidedLabel *agregarChip(QVBoxLayout *layout, const QString &icono, const QString &texto, QWidget *parent)
{
    // Neutral, unlike the banner: it shows what the order holds, it does not advise.
    auto *chip = new PanelFrame(PanelFrame::Look::Tint, QuorvTheme::current().colors.textSecondary, parent);
    chip->setRadius(8);
    auto *fila = new QHBoxLayout(chip);
    fila->setContentsMargins(12, 8, 12, 8);
    fila->setSpacing(8);
    fila->addWidget(new ThemeIcon(icono, 18, ThemeColor::Muted, chip));
    auto *label = new ElidedLabel(texto, chip);
    QuorvTheme::setTextStyle(label, TextRole::BodyMedium);
    fila->addWidget(label, 1);
    layout->addWidget(chip);
    return label;
}

} // namespace

// The fault and the device are kept to be stored as given. The solution is not kept: it just fills
// the field, and what the user leaves there is what gets stored.
CrearCasoTecnicoDialog::CrearCasoTecnicoDialog(qint64 ordenId, const std::optional<QString> &problemaReportado,
                                               const std::optional<QString> &solucion,
                                               const std::optional<QString> &equipo, QWidget *parent)
    : FormDialog(QStringLiteral("¿Guardar como caso técnico?"), parent), m_ordenId(ordenId),
      m_problema(problemaReportado), m_equipo(equipo)
{
    setObjectName(QStringLiteral("crearCasoTecnicoDialog"));
    _construirUi(solucion);
}

void CrearCasoTecnicoDialog::_construirUi(const std::optional<QString> &solucion)
{
    setTitleIcon(QStringLiteral("lightbulb"));
    QWidget *body = contentLayout()->parentWidget();
    QVBoxLayout *form = contentLayout();
    form->setSpacing(12);

    auto *aviso = new PanelFrame(PanelFrame::Look::Tint, QuorvTheme::current().colors.primary, body);
    aviso->setRadius(8);
    auto *avisoFila = new QHBoxLayout(aviso);
    avisoFila->setContentsMargins(12, 12, 12, 12);
    avisoFila->setSpacing(12);
    avisoFila->addWidget(new ThemeIcon(QStringLiteral("info_outline"), 20, ThemeColor::Primary, aviso), 0, Qt::AlignTop);
    auto *avisoTexto =
        new QLabel(QStringLiteral("Esto ayudará a encontrar la solución más rápido en el futuro"), aviso);
    avisoTexto->setWordWrap(true);
    avisoTexto->setAccessibleName(avisoTexto->text());
    QuorvTheme::setTextStyle(avisoTexto, TextRole::BodyMedium);
    avisoFila->addWidget(avisoTexto, 1);
    form->addWidget(aviso);
    form->addSpacing(4);

    m_titulo = new TextField(QStringLiteral("Título técnico"), body);
    m_titulo->setObjectName(QStringLiteral("tituloTecnico"));
    m_titulo->setLabelAlwaysAbove(true);
    m_titulo->setLeadingIcon(QStringLiteral("title"));
    m_titulo->setHint(QStringLiteral("Ej: No enciende – corto en línea de 19V"));
    m_titulo->setMaxLength(kTituloMax);
    m_titulo->setValidator([](const QString &t) { return requerido(t, QStringLiteral("El título es requerido")); });
    form->addWidget(m_titulo);

    // What the case keeps of the order as it is: the device and the reported fault.
    if (tieneTexto(m_equipo))
        m_equipoChip = agregarChip(form, QStringLiteral("devices"), QStringLiteral("Equipo: ") + *m_equipo, body);
    if (tieneTexto(m_problema))
        m_fallaChip = agregarChip(form, QStringLiteral("warning_amber"), QStringLiteral("Falla: ") + *m_problema, body);

    m_solucion = new TextField(QStringLiteral("Solución aplicada"), body, TextField::Mode::MultiLine);
    m_solucion->setObjectName(QStringLiteral("solucionAplicada"));
    m_solucion->setLabelAlwaysAbove(true);
    m_solucion->setLeadingIcon(QStringLiteral("build"));
    m_solucion->setHint(QStringLiteral("Describe qué se hizo para resolver el problema"));
    m_solucion->setLines(4);
    m_solucion->setMaxLength(kSolucionMax);
    m_solucion->setValidator(
        [](const QString &t) { return requerido(t, QStringLiteral("La solución es requerida")); });
    if (tieneTexto(solucion))
        m_solucion->setText(*solucion);
    form->addWidget(m_solucion);

    m_omitir = addCancelButton(QStringLiteral("No, omitir"));
    m_omitir->setObjectName(QStringLiteral("omitirButton"));
    m_guardar = addConfirmButton(QStringLiteral("Sí, guardar"));
    m_guardar->setObjectName(QStringLiteral("guardarCasoButton"));
    m_guardar->setBusyLabel(QStringLiteral("Guardando..."));
    m_guardar->setIcon(MaterialIcons::icon(QStringLiteral("save"), QuorvTheme::current().colors.onPrimary, 18));
    // The case is checked and stored before the dialog closes.
    disconnect(m_guardar, &QPushButton::clicked, this, &QDialog::accept);
    // The confirm button would otherwise accept the dialog on the click itself, before validation.
    // _guardarCaso calls accept instead, after the store has returned.
    connect(m_guardar, &QPushButton::clicked, this, &CrearCasoTecnicoDialog::_guardarCaso);

    m_titulo->setFocus(Qt::OtherFocusReason);
}

// Works out the width on showing, from the size the parent's window has then. A window 400 wide
// gives 320 by its share, raised to the floor of 360; one 1000 wide gives at most 800, less if the
// window margin demands it. The minimum is set before the base handler runs, so that handler
// already finds it in place.
void CrearCasoTecnicoDialog::showEvent(QShowEvent *event)
{
    if (const QWidget *w = parentWidget() ? parentWidget()->window() : nullptr)
        setMinimumWidth(qMax(360, qMin(int(w->width() * kAnchoVentana), w->width() - kWindowMargin)));
    else
        setMinimumWidth(560);
    FormDialog::showEvent(event);
}

void CrearCasoTecnicoDialog::_setGuardando(bool guardando)
{
    m_guardar->setBusy(guardando);
    m_omitir->setEnabled(!guardando);
}

void CrearCasoTecnicoDialog::_guardarCaso()
{
    // Both fields show their error at once.
    const bool tituloValido = m_titulo->validate();
    const bool solucionValida = m_solucion->validate();
    // The title comes first on the form, so it gets the focus when both fail; the solution gets it
    // when the title is valid.
    if (!tituloValido || !solucionValida) {
        (tituloValido ? m_solucion : m_titulo)->setFocus(Qt::OtherFocusReason);
        return;
    }
    _setGuardando(true);
    // The fault and device go in as the order gave them, absent or empty included, while the typed
    // texts are trimmed. The time is read at the press, not when the dialog opened.
    const CasoTecnico caso{.tituloTecnico = m_titulo->text().trimmed(),
                           .tipoEquipo = m_equipo,
                           .descripcionFalla = m_problema,
                           .solucion = m_solucion->text().trimmed(),
                           .ordenIdOrigen = m_ordenId,
                           .createdAt = AppProviders::current().now()};
    // The dialog may be gone by the time the store returns or throws. The pointer then reads null,
    // and the method leaves without touching a member.
    const QPointer<CrearCasoTecnicoDialog> vivo(this);
    try {
        AppProviders::current().dashboard().crearCasoTecnico(caso);
    } catch (const std::exception &e) {
        if (!vivo)
            return;
        MessageBar::failure(this, QStringLiteral("Error al guardar caso: Error al crear caso técnico: "), e);
        _setGuardando(false);
        return;
    }
    if (!vivo)
        return;
    // Has to come before accept(), which emits finished: the callback of
    // abrirDialogCrearCasoTecnico reads the flag at that moment.
    m_guardado = true;
    accept();
}

bool mostrarDialogCrearCasoTecnico(QWidget *parent, qint64 ordenId, const std::optional<QString> &problemaReportado,
                                   const std::optional<QString> &solucion, const std::optional<QString> &equipo)
{
    // On the heap: should the page under it go away meanwhile, it takes the dialog along.
    const QPointer<CrearCasoTecnicoDialog> dialog =
        new CrearCasoTecnicoDialog(ordenId, problemaReportado, solucion, equipo, parent);
    dialog->exec();
    // A dialog destroyed along with its parent counts as not stored. The flag is read before the
    // delete, and deleting a null pointer does nothing.
    const bool guardado = dialog && dialog->guardado();
    delete dialog.data();
    return guardado;
}

CrearCasoTecnicoDialog *abrirDialogCrearCasoTecnico(QWidget *parent, qint64 ordenId,
                                                    const std::optional<QString> &problemaReportado,
                                                    const std::optional<QString> &solucion,
                                                    const std::optional<QString> &equipo,
                                                    std::function<void(bool guardado)> alCerrar)
{
    auto *dialog = new CrearCasoTecnicoDialog(ordenId, problemaReportado, solucion, equipo, parent);
    // The dialog frees itself on closing, so a caller must not use the returned pointer after
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> dueno(parent);
    // A QPointer reads null both for a parent never given and for one destroyed since. This flag
    // tells them apart: without a parent the callback still runs, with a destroyed one it does
    // not.
    const bool conDueno = parent != nullptr;
    // finished comes for an accepted and a rejected dialog alike. Qt deletes a dialog with
    // WA_DeleteOnClose later, through the event loop, so it can still be read in here.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, dueno, conDueno, alCerrar = std::move(alCerrar)](int) {
                         if ((conDueno && !dueno) || !alCerrar)
                             return;
                         alCerrar(dialog->guardado());
                     });
    dialog->open();
    return dialog;
}
