/*
 * Builds the form for a new customer and hands what it holds to the customer provider as one row.
 * The constructor puts a fixed top bar over a scrolling, centred column that ends in the folding
 * fiscal section, and only then takes the snapshot that hasUnsavedChanges compares with. The save
 * button runs _guardar, which checks the name, gathers the fields and writes: success closes the
 * page, an exception leaves it open with the inputs untouched. Saving and closing share
 * m_guardando; while it is set, cerrar does nothing and no second row is written.
 */
#include "modules/clientes/pages/cliente_nueva_page.h"

#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "l10n/app_localizations.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/clientes/widgets/cliente_campos.h"
#include "modules/clientes/widgets/icon_combo_field.h"
#include "shared/widgets/theme_icon.h"
#include "modules/clientes/widgets/icon_text_field.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/plain_scroll_area.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoColumna = 640;
const QColor kVerde(0x10, 0xB9, 0x81);

// The phone icon with a small green check badge at its lower right corner.
QPixmap telefonoConInsignia(const QColor &color, qreal dpr)
{
    constexpr int kLado = 22;
    // The bitmap is sized in device pixels but drawn in logical ones: at a ratio of 2 it is 44 x
    // 44 pixels, while the painter below still works in 0 to 22. The ratio has to be set before
    // the painter is opened on it.
    QPixmap pm(QSize(kLado, kLado) * dpr);
    pm.setDevicePixelRatio(dpr);
    // A new pixmap starts with undefined contents, so it is cleared before the icon goes on top.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(0, 0, MaterialIcons::pixmap(QStringLiteral("phone"), color, kLado, dpr));
    // The badge covers 12 to 22 on both axes. Shrunk by 1 on each side it starts at 13,13 and
    // leaves 8 x 8, the size of the check drawn there.
    const QRectF insignia(kLado - 10, kLado - 10, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(kVerde);
    p.drawEllipse(insignia);
    p.drawPixmap(insignia.adjusted(1, 1, -1, -1).topLeft(), MaterialIcons::pixmap(QStringLiteral("check"), Qt::white, 8, dpr));
    return pm;
}

// Word wrap lets a long note break into lines instead of forcing the column wider than a narrow
// window.
QLabel *lineaMuted(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QuorvTheme::setTextStyle(l, TextRole::BodySmall);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Creates every input once; the page is not rebuilt later, which is why reload has nothing to do.
// The order matters towards the end: all the fields, the fiscal ones included, must exist before
// they are limited and the snapshot is taken.
ClienteNuevaPage::ClienteNuevaPage(QWidget *parent) : ModulePage(QStringLiteral("clientes"), parent)
{
    setObjectName(QStringLiteral("clienteNuevaPage"));
    const AppLocalizations &l10n = AppLocalizations::of();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The bar sits outside the scroll area, so closing and saving stay in reach however far the
    // form is scrolled.
    auto *barra = new DetailTopBar(QStringLiteral("Nuevo Cliente"), this);
    barra->setBackIcon(QStringLiteral("close"), QStringLiteral("Cerrar"));
    column->addWidget(barra);
    m_cerrar = barra->backButton();
    // Goes through cerrar rather than straight to closePage, so that typed input is not dropped
    // without the question.
    connect(barra, &DetailTopBar::backRequested, this, &ClienteNuevaPage::cerrar);
    barra->addButton(new HelpButton(ManualTopic::ImportarClientes, QStringLiteral("Ayuda sobre Clientes"), barra));
    m_guardar = barra->addSaveButton();
    connect(m_guardar, &QPushButton::clicked, this, &ClienteNuevaPage::_guardar);

    auto *scroll = new PlainScrollArea(this);
    auto *lienzo = new QWidget(scroll);
    auto *centrado = new QHBoxLayout(lienzo);
    centrado->setContentsMargins(24, 28, 24, 32);
    // One column of at most kAnchoColumna pixels, centred.
    auto *cuerpo = new QWidget(lienzo);
    cuerpo->setMaximumWidth(kAnchoColumna);
    cuerpo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column takes nearly all the width until it reaches its maximum, then the two stretches
    // share the rest equally. With 1000 pixels inside the margins it gets 640 and each side 180;
    // with 510 it gets 500 and each side 5.
    centrado->addStretch(1);
    centrado->addWidget(cuerpo, 100, Qt::AlignTop);
    centrado->addStretch(1);
    scroll->setContent(lienzo);
    column->addWidget(scroll, 1);

    auto *col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    const QColor primary = QuorvTheme::current().colors.primary;
    auto *cuadro = new PanelFrame(PanelFrame::Look::Tint, primary, cuerpo);
    cuadro->setRadius(16);
    cuadro->setFixedSize(72, 72);
    auto *cuadroLayout = new QVBoxLayout(cuadro);
    cuadroLayout->setContentsMargins(18, 18, 18, 18);
    cuadroLayout->addWidget(new ThemeIcon(QStringLiteral("person_add"), 36, primary, cuadro));
    col->addWidget(cuadro, 0, Qt::AlignHCenter);
    auto *intro = new QLabel(QStringLiteral("Complete los datos para registrar un nuevo cliente"), cuerpo);
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    QuorvTheme::setTextStyle(intro, TextRole::BodyMedium);
    QuorvTheme::setTone(intro, QStringLiteral("muted"));
    col->addWidget(intro);
    col->addSpacing(8);

    using Clear = IconTextField::Clear;
    m_nombre = new IconTextField(QStringLiteral("person"), QStringLiteral("Nombre"), Clear::No,
                                 TextField::Mode::SingleLine, cuerpo);
    m_nombre->field()->setHint(QStringLiteral("Nombre completo"));
    ClienteCampos::exigirNombre(m_nombre);
    col->addWidget(m_nombre);
    auto *requerido = lineaMuted(QStringLiteral("* ") + l10n.requiredField(), cuerpo);
    requerido->setContentsMargins(4, 0, 0, 0);
    col->addWidget(requerido);

    m_telefono = new IconTextField(QStringLiteral("phone"), l10n.phone() + QStringLiteral(" / WhatsApp"), Clear::Yes,
                                   TextField::Mode::SingleLine, cuerpo);
    m_telefono->field()->setHint(QStringLiteral("Número de contacto"));
    // A hint to on-screen keyboards only: it filters nothing, so a plus sign, spaces or an
    // extension can still be typed.
    m_telefono->field()->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers);
    m_telefono->iconLabel()->setPicture(telefonoConInsignia(QuorvTheme::current().colors.icon, devicePixelRatioF()));
    col->addWidget(m_telefono);
    auto *notaTelefono = new QHBoxLayout;
    notaTelefono->setContentsMargins(4, 0, 0, 0);
    notaTelefono->setSpacing(6);
    notaTelefono->addWidget(new ThemeIcon(QStringLiteral("info_outline"), 14, QColor(), cuerpo));
    notaTelefono->addWidget(lineaMuted(QStringLiteral("Preferiblemente número celular con WhatsApp"), cuerpo), 1);
    col->addLayout(notaTelefono);

    m_email = new IconTextField(QStringLiteral("email"), QStringLiteral("Email"), Clear::Yes,
                                TextField::Mode::SingleLine, cuerpo);
    m_email->field()->setHint(QStringLiteral("cliente@ejemplo.com"));
    // Keeps on-screen keyboards from capitalising the first letter or completing words, both
    // unwanted in an address.
    m_email->field()->lineEdit()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    col->addWidget(m_email);
    m_direccion = new IconTextField(QStringLiteral("location_on"), QStringLiteral("Dirección"), Clear::Yes,
                                    TextField::Mode::SingleLine, cuerpo);
    m_direccion->field()->setHint(QStringLiteral("Ingrese la dirección del cliente"));
    col->addWidget(m_direccion);
    m_notas = new IconTextField(QStringLiteral("notes"), QStringLiteral("Notas"), Clear::Yes,
                                TextField::Mode::MultiLine, cuerpo);
    m_notas->field()->setLines(3);
    m_notas->field()->setHint(QStringLiteral("Información adicional del cliente"));
    col->addWidget(m_notas);
    col->addSpacing(6);
    col->addWidget(_construirSeccionFiscal(cuerpo));
    col->addStretch(1);

    setDefaultFocusWidget(m_nombre->field());
    // The list includes three fiscal fields whose pointers stay null until _construirSeccionFiscal
    // has run, so this call must come after it.
    ClienteCampos::limitar(
        {m_nombre, m_telefono, m_email, m_direccion, m_notas, m_rutRuc, m_razonSocial, m_giroComercial});
    // Taken last, once the fields are set up and the type is deselected. Anything that changed an
    // input after this point would count as typed by the user and bring up the discard question on
    // an untouched form.
    m_inicial.capture(this);
}

void ClienteNuevaPage::cerrar()
{
    if (m_guardando)
        return;
    // The answer to the question may come later than the click, so the saving flag is tested again
    // when the callback runs.
    leaveConfirming([this] {
        if (!m_guardando)
            closePage();
    });
}

// Returns the card folded, and fills in the header, arrow and body pointers that setFiscalOpen
// works on, as well as the fiscal inputs that _guardar reads. It is meant to run once, from the
// constructor.
QWidget *ClienteNuevaPage::_construirSeccionFiscal(QWidget *parent)
{
    auto *caja = new PanelFrame(PanelFrame::Look::Card, QColor(), parent);
    caja->setObjectName(QStringLiteral("seccionFiscal"));
    auto *col = new QVBoxLayout(caja);
    col->setContentsMargins(4, 4, 4, 4);
    col->setSpacing(0);

    m_cabeceraFiscal = new ClickablePanel(PanelFrame::Look::Plain, QColor(), QStringLiteral("Datos fiscales"), caja);
    m_cabeceraFiscal->setRadius(10);
    auto *cabecera = new QHBoxLayout(m_cabeceraFiscal);
    cabecera->setContentsMargins(14, 12, 14, 12);
    cabecera->setSpacing(12);
    cabecera->addWidget(new ThemeIcon(QStringLiteral("receipt"), 22, QuorvTheme::current().colors.primary, caja));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new QLabel(QStringLiteral("Datos fiscales"), m_cabeceraFiscal);
    QuorvTheme::setTextStyle(titulo, TextRole::TitleSmall);
    textos->addWidget(titulo);
    textos->addWidget(lineaMuted(QStringLiteral("Opcional · Para facturación electrónica futura"), m_cabeceraFiscal));
    cabecera->addLayout(textos, 1);
    m_flechaFiscal = new ThemeIcon(QStringLiteral("keyboard_arrow_down"), 24, QColor(), m_cabeceraFiscal);
    cabecera->addWidget(m_flechaFiscal);
    connect(m_cabeceraFiscal, &QAbstractButton::clicked, this, [this] { setFiscalOpen(!m_fiscalAbierta); });
    col->addWidget(m_cabeceraFiscal);

    m_cuerpoFiscal = new QWidget(caja);
    auto *campos = new QVBoxLayout(m_cuerpoFiscal);
    campos->setContentsMargins(14, 0, 14, 14);
    campos->setSpacing(14);
    auto *divisor = new QFrame(m_cuerpoFiscal);
    divisor->setFrameShape(QFrame::HLine);
    campos->addWidget(divisor);

    using Clear = IconTextField::Clear;
    m_rutRuc = new IconTextField(QStringLiteral("badge"), QStringLiteral("RUT / RUC / DNI fiscal"), Clear::No,
                                 TextField::Mode::SingleLine, m_cuerpoFiscal);
    m_rutRuc->field()->setHint(QStringLiteral("Número de identificación tributaria"));
    m_rutRuc->field()->lineEdit()->setInputMethodHints(Qt::ImhPreferUppercase);
    campos->addWidget(m_rutRuc);
    auto *tipo = new IconComboField(QStringLiteral("account_balance"), QStringLiteral("Tipo de contribuyente"),
                                    m_cuerpoFiscal);
    m_tipo = tipo->combo();
    m_tipo->addItem(QStringLiteral("Persona Natural"));
    m_tipo->addItem(QStringLiteral("Persona Jurídica"));
    m_tipo->setPlaceholderText(QStringLiteral("Seleccionar tipo"));
    // An empty combo box without a placeholder selects the first item added to it. Without this
    // reset the form would start on "Persona Natural" and store that type for customers whose type
    // nobody chose; -1 shows the placeholder and is saved as no type.
    m_tipo->setCurrentIndex(-1);
    campos->addWidget(tipo);
    m_razonSocial = new IconTextField(QStringLiteral("business"), QStringLiteral("Razón social"), Clear::No,
                                      TextField::Mode::SingleLine, m_cuerpoFiscal);
    m_razonSocial->field()->setHint(QStringLiteral("Nombre legal de la empresa"));
    campos->addWidget(m_razonSocial);
    m_giroComercial = new IconTextField(QStringLiteral("storefront"), QStringLiteral("Giro comercial"), Clear::No,
                                        TextField::Mode::SingleLine, m_cuerpoFiscal);
    m_giroComercial->field()->setHint(QStringLiteral("Actividad económica principal"));
    campos->addWidget(m_giroComercial);
    col->addWidget(m_cuerpoFiscal);
    // Agrees with the initial false of m_fiscalAbierta and with the downward arrow; the three must
    // start out in step, because the header click just inverts the flag.
    m_cuerpoFiscal->setVisible(false);
    return caja;
}

// The one place that changes the folding state, so that flag, body, arrow and accessible
// description move together. Calling it with the current state is harmless.
void ClienteNuevaPage::setFiscalOpen(bool abierta)
{
    m_fiscalAbierta = abierta;
    // Closing only hides the inputs: what they hold is saved all the same.
    m_cuerpoFiscal->setVisible(abierta);
    m_flechaFiscal->setName(abierta ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"));
    // The arrow is only a picture; this text gives the same state to screen readers.
    m_cabeceraFiscal->setAccessibleDescription(abierta ? QStringLiteral("abierta") : QStringLiteral("cerrada"));
}

// Only the name can stop a save. The remaining fields are written as they are, with no check of
// the e-mail or tax number format here.
bool ClienteNuevaPage::_validar()
{
    return m_nombre->field()->validate();
}

// Checks, locks, writes and closes, in that order. The validation comes before the lock so that a
// rejected form leaves the button usable.
void ClienteNuevaPage::_guardar()
{
    if (!_validar()) {
        // The name is the only input that can fail, so the cursor goes straight to it, scrolled
        // out of view or not.
        m_nombre->field()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_guardando)
        return;
    // Set before the write, so that another click or a close request handled meanwhile finds it
    // and returns.
    m_guardando = true;
    m_guardar->setBusy(true);
    // The eight fields are passed in the same order as to limitar. They share one type, so the
    // compiler would not notice two of them swapped. The taxpayer type travels as its visible
    // text: index 1 gives "Persona Jurídica", index -1 an invalid QVariant, which stands for NULL.
    const QVariantMap fila = ClienteCampos::fila(
        {m_nombre, m_telefono, m_email, m_direccion, m_notas, m_rutRuc, m_razonSocial, m_giroComercial},
        m_tipo->currentIndex() >= 0 ? QVariant(m_tipo->currentText()) : QVariant());
    try {
        AppProviders::current().clientes().crearCliente(fila);
    } catch (const std::exception &e) {
        // Both the flag and the button are released, so the user can correct the input or simply
        // try again.
        m_guardando = false;
        m_guardar->setBusy(false);
        MessageBar::failure(this, QStringLiteral("Error al crear cliente: "), e);
        return;
    }
    // The page goes away: the saving flag stays set.
    MessageBar::show(this, QStringLiteral("Cliente creado exitosamente"), {.kind = MessageBar::Kind::Success});
    // Closes directly instead of through cerrar, which would return at once because the flag is
    // still set. The inputs also still differ from the snapshot, though by now they are stored.
    closePage();
}
