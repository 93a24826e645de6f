/*
 * Builds the customer edit form, fills it from the stored row and turns it back into a row on
 * save. The constructor records the stored taxpayer type, then builds the fields; from then on the
 * type to save lives in m_tipoElegido, not in the combo box. Saving runs through _guardar, which
 * checks the name, collects the answer with the shared ClienteCampos rules and only then accepts
 * the dialog.
 */
#include "modules/clientes/widgets/cliente_form_dialog.h"

#include "shared/widgets/quorv_theme.h"
#include "modules/clientes/widgets/cliente_campos.h"
#include "modules/clientes/widgets/icon_combo_field.h"
#include "modules/clientes/widgets/icon_text_field.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/theme_icon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A column that is missing or null gives an empty text, so its field simply starts empty.
QString texto(const QVariantMap &fila, const char *columna)
{
    return fila.value(QString::fromLatin1(columna)).toString();
}

} // namespace

ClienteFormDialog::ClienteFormDialog(const QVariantMap &cliente, QWidget *parent)
    : FormDialog(QStringLiteral("Editar cliente"), parent)
{
    // Read before the form is built, because _construirUi picks the combo entry from
    // m_tipoElegido; a null or missing type leaves it unset.
    const QVariant tipo = cliente.value(QStringLiteral("tipo_contribuyente"));
    if (!tipo.isNull() && tipo.isValid())
        m_tipoElegido = tipo.toString();
    _construirUi(cliente);
}

QComboBox *ClienteFormDialog::tipoContribuyente() const
{
    return m_tipo->combo();
}

void ClienteFormDialog::_construirUi(const QVariantMap &cliente)
{
    // The form is 440 pixels wide and scrolls inside the dialog when the window is too low for it.
    QWidget *body = scrollArea()->widget();
    body->setMinimumWidth(440);
    QVBoxLayout *form = contentLayout();
    form->setSpacing(12);

    using Clear = IconTextField::Clear;
    m_nombre = new IconTextField(QStringLiteral("person"), QStringLiteral("Nombre"), Clear::No,
                                 TextField::Mode::SingleLine, body);
    m_telefono = new IconTextField(QStringLiteral("phone"), QStringLiteral("Teléfono"), Clear::Yes,
                                   TextField::Mode::SingleLine, body);
    m_email = new IconTextField(QStringLiteral("email"), QStringLiteral("Email"), Clear::Yes,
                                TextField::Mode::SingleLine, body);
    m_direccion = new IconTextField(QStringLiteral("location_on"), QStringLiteral("Dirección"), Clear::Yes,
                                    TextField::Mode::SingleLine, body);
    m_notas = new IconTextField(QStringLiteral("notes"), QStringLiteral("Notas"), Clear::Yes,
                                TextField::Mode::MultiLine, body);
    m_notas->field()->setLines(2);
    // Input hints like these only steer on-screen keyboards; they do not stop other characters
    // from being typed.
    m_telefono->field()->lineEdit()->setInputMethodHints(Qt::ImhPreferNumbers);
    m_email->field()->lineEdit()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    for (IconTextField *f : {m_nombre, m_telefono, m_email, m_direccion, m_notas})
        form->addWidget(f);

    auto *divisor = new QFrame(body);
    divisor->setFrameShape(QFrame::HLine);
    form->addSpacing(4);
    form->addWidget(divisor);
    form->addSpacing(4);

    auto *encabezado = new QHBoxLayout;
    encabezado->setSpacing(8);
    encabezado->addWidget(new ThemeIcon(QStringLiteral("receipt"), 20, ThemeColor::Primary, body));
    auto *fiscales = new QLabel(QStringLiteral("Datos fiscales"), body);
    QuorvTheme::setTextStyle(fiscales, TextRole::TitleSmall);
    encabezado->addWidget(fiscales);
    auto *opcional = new QLabel(QStringLiteral("(opcional)"), body);
    QuorvTheme::setTextStyle(opcional, TextRole::BodySmall);
    encabezado->addWidget(opcional);
    encabezado->addStretch(1);
    form->addLayout(encabezado);

    m_rutRuc = new IconTextField(QStringLiteral("badge"), QStringLiteral("RUT / RUC / DNI fiscal"), Clear::No,
                                 TextField::Mode::SingleLine, body);
    m_rutRuc->field()->lineEdit()->setInputMethodHints(Qt::ImhPreferUppercase);
    m_tipo = new IconComboField(QStringLiteral("account_balance"), QStringLiteral("Tipo de contribuyente"), body);
    QComboBox *combo = m_tipo->combo();
    // This entry carries no data, unlike the two below, and that is how the handler recognises the
    // choice of no type.
    combo->addItem(kSinEspecificar);
    combo->addItem(QStringLiteral("Persona Natural"), QStringLiteral("Persona Natural"));
    combo->addItem(QStringLiteral("Persona Jurídica"), QStringLiteral("Persona Jurídica"));
    // Shown while no entry is current: findData returns -1 for a stored type such as "Otro", which
    // matches neither entry.
    combo->setPlaceholderText(QStringLiteral("Seleccionar tipo"));
    // No type shows as "Sin especificar"; a stored type outside the entries leaves the box on
    // its hint, and is kept unless the user picks an entry.
    combo->setCurrentIndex(!m_tipoElegido ? 0 : combo->findData(*m_tipoElegido));
    // activated fires on the user's choice only, not on setCurrentIndex, so showing the form never
    // overwrites the stored type.
    connect(combo, &QComboBox::activated, this, [this, combo](int i) {
        const QVariant dato = combo->itemData(i);
        // Index 0 has invalid data and clears the type; index 1 stores "Persona Natural".
        m_tipoElegido = dato.isValid() ? std::optional<QString>(dato.toString()) : std::nullopt;
    });
    m_razonSocial = new IconTextField(QStringLiteral("business"), QStringLiteral("Razón social"), Clear::No,
                                      TextField::Mode::SingleLine, body);
    m_giroComercial = new IconTextField(QStringLiteral("storefront"), QStringLiteral("Giro comercial"), Clear::No,
                                        TextField::Mode::SingleLine, body);
    form->addWidget(m_rutRuc);
    form->addWidget(m_tipo);
    form->addWidget(m_razonSocial);
    form->addWidget(m_giroComercial);

    // The texts go in before exigirNombre connects its check, so filling in the stored name does
    // not trigger it.
    m_nombre->setText(texto(cliente, "nombre"));
    m_telefono->setText(texto(cliente, "telefono"));
    m_email->setText(texto(cliente, "email"));
    m_direccion->setText(texto(cliente, "direccion"));
    m_notas->setText(texto(cliente, "notas"));
    m_rutRuc->setText(texto(cliente, "rut_ruc"));
    m_razonSocial->setText(texto(cliente, "razon_social"));
    m_giroComercial->setText(texto(cliente, "giro_comercial"));
    // The fields are listed in the order of the Campos members; as all have the same pointer type,
    // a swap would compile and pair fields with the wrong columns.
    ClienteCampos::limitar(
        {m_nombre, m_telefono, m_email, m_direccion, m_notas, m_rutRuc, m_razonSocial, m_giroComercial});
    ClienteCampos::exigirNombre(m_nombre);

    m_guardar = addButtons(QStringLiteral("Guardar"));
    m_cancelar = cancelButton();
    // Keeps this button from becoming the default when it has focus, so that Enter is not taken as
    // a cancel.
    m_cancelar->setAutoDefault(false);
    // "Guardar" checks the name first; it accepts the dialog itself.
    disconnect(m_guardar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_guardar, &QPushButton::clicked, this, &ClienteFormDialog::_guardar);
    m_nombre->field()->setFocus(Qt::OtherFocusReason);
}

// validate() runs the check set by exigirNombre; the other fields are not checked here.
bool ClienteFormDialog::_validar()
{
    return m_nombre->field()->validate();
}

void ClienteFormDialog::_guardar()
{
    if (!_validar()) {
        // The dialog stays open with m_resultado still unset, and the focus shows which field to
        // correct.
        m_nombre->field()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Stored before accept(), so that code reacting to the accepted signal already finds the
    // answer. An unset type becomes an invalid QVariant.
    m_resultado = ClienteCampos::fila(
        {m_nombre, m_telefono, m_email, m_direccion, m_notas, m_rutRuc, m_razonSocial, m_giroComercial},
        m_tipoElegido ? QVariant(*m_tipoElegido) : QVariant());
    accept();
}
