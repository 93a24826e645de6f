/*
 * Runs the four-step workshop form of the first run: name and address, phone and e-mail, logo,
 * then a summary with the finishing button. The current step, the chosen logo path and the saving
 * flag are the shared state, and small refresh methods redraw the bar, the logo step and the
 * summary from it and from the fields. Movement between steps goes through _irA, which keeps
 * pager, indicator, buttons and focus together. Nothing is stored until _handleFinish, which
 * copies the logo first, then writes the settings in one call and opens the next page.
 */
#include "onboarding/pages/taller_config_wizard_page.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/regional/regional_service.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/durable_file.h"
#include "core/utils/log.h"
#include "l10n/app_localizations.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "onboarding/widgets/info_box.h"
#include "onboarding/widgets/onboarding_field.h"
#include "onboarding/widgets/onboarding_header.h"
#include "onboarding/widgets/slide_pager.h"
#include "onboarding/widgets/step_indicator.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/centered_page_column.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"
#include "shell/navigation/app_router.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// These labels do double duty: each names its field and its summary card, and resumen() compares
// against them to find a value. The card's object name is built from the label too, so changing a
// text here changes those lookups as well.
const QString kNombreLabel = QStringLiteral("Nombre del taller");
const QString kDireccionLabel = QStringLiteral("Dirección");
const QString kTelefonoLabel = QStringLiteral("Teléfono");
const QString kEmailLabel = QStringLiteral("Email");
const QString kSinLogo = QStringLiteral("Sube el logo de tu taller");

} // namespace

// The logo step's box: the chosen picture scaled to fit, or an add-photo mark; pressing it
// chooses a logo.
class TallerConfigWizardPage::LogoBox : public QAbstractButton {
public:
    // Ends with an empty setImage so that the text and accessible name are set before any logo
    // exists.
    explicit LogoBox(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedHeight(200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setImage(std::nullopt);
    }

    // Keeps two facts apart: whether a path was given and whether it could be decoded. That yields
    // three looks: no path shows the add-photo mark, a readable picture is drawn, and a path that
    // fails to decode shows the broken-image mark. A text file renamed to .png, for instance, ends
    // with m_chosen true and m_image null.
    void setImage(const std::optional<QString> &path)
    {
        m_image = QImage();
        if (path) {
            QImageReader reader(*path);
            // Applies the orientation stored in the file's metadata, so a photo taken with the
            // camera turned appears upright.
            reader.setAutoTransform(true);
            // A failed read gives a null image and does not throw, which is how the broken-image
            // case arises.
            m_image = reader.read();
        }
        m_chosen = path.has_value();
        const QString name = m_chosen ? QStringLiteral("Logo elegido") : kSinLogo;
        // paintEvent draws its own wording and never this text; it is set for whoever asks the
        // button for its text or accessible name.
        setText(name);
        setAccessibleName(name);
        update();
    }
    bool showsImage() const { return !m_image.isNull(); }
    QSize sizeHint() const override { return {300, 200}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeColors &c = QuorvTheme::current().colors;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The pen is 2 pixels wide and centred on the outline, so without this 1-pixel inset the
        // outer half of the border would be cut off.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(QPen(hasFocus() ? c.primary : ThemeIcon::withOpacity(c.outline, 0.2), 2));
        p.setBrush(underMouse() ? c.hover : QColor(Qt::transparent));
        p.drawRoundedRect(box, 12, 12);
        if (!m_image.isNull()) {
            const QRect area = rect().adjusted(12, 12, -12, -12);
            // Fits the picture inside a 12-pixel margin, keeping its proportions and enlarging
            // small ones. In a 500x200 box the area is 476x176; an 800x400 picture becomes 352x176
            // and starts at x = 12 + (476 - 352) / 2 = 74, y = 12.
            const QSize fitted = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
            const QRect target(area.x() + (area.width() - fitted.width()) / 2,
                               area.y() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
            p.drawImage(target, m_image);
            return;
        }
        const int icon = 56;
        QFont font(AppFonts::interFamily());
        font.setPixelSize(14);
        const QFontMetrics fm(font);
        // Centres icon, 8-pixel gap and caption as one block: with a height of 200 and a text line
        // of 18, the icon starts at (200 - 56 - 8 - 18) / 2 = 59.
        const int top = (height() - icon - 8 - fm.height()) / 2;
        p.setPen(m_chosen ? c.error : c.icon);
        // The icon is drawn as text: the icon font turns the name into its glyph, so this font
        // must be set before the name is drawn and replaced before the caption.
        p.setFont(MaterialIcons::font(icon));
        p.drawText(QRect(0, top, width(), icon), Qt::AlignCenter,
                   m_chosen ? QStringLiteral("broken_image") : QStringLiteral("add_photo_alternate"));
        p.setPen(c.textSecondary);
        p.setFont(font);
        p.drawText(QRect(0, top + icon + 8, width(), fm.height()), Qt::AlignCenter,
                   m_chosen ? QStringLiteral("No se puede mostrar la imagen") : kSinLogo);
    }
    void enterEvent(QEnterEvent *e) override
    {
        // The hover fill is chosen inside paintEvent, so entering has to ask for a repaint, and so
        // does leaving.
        update();
        QAbstractButton::enterEvent(e);
    }
    void leaveEvent(QEvent *e) override
    {
        update();
        QAbstractButton::leaveEvent(e);
    }

private:
    QImage m_image;
    bool m_chosen = false;
};

// The order matters: the steps and the bar are built first, because the refresh calls and _irA at
// the end use the widgets they create.
TallerConfigWizardPage::TallerConfigWizardPage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("tallerConfigWizardPage"));
    setProperty("themeRole", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    // The way of getting a file is held as a callable, so _usarFuente depends only on its result:
    // a path, nothing, or an exception.
    m_picker = [this](LogoSourceDialog::Source source) { return _pickerDeEscritorio(this, source); };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_header = new OnboardingHeader(this);
    m_indicator = new StepIndicator(kSteps);
    m_header->setTitleWidget(m_indicator);
    connect(m_header, &OnboardingHeader::backRequested, this, &TallerConfigWizardPage::_handleBack);
    outer->addWidget(m_header);

    m_pager = new SlidePager(this);
    // The order of these four calls defines the step numbers, since _irA shows step n as pager
    // index n - 1. Another step would also need kSteps and the comparisons in _irA to change.
    m_pager->addPage(_construirPaso1());
    m_pager->addPage(_construirPaso2());
    m_pager->addPage(_construirPaso3());
    m_pager->addPage(_construirPaso4());
    outer->addWidget(m_pager, 1);

    auto *linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    outer->addWidget(linea);
    outer->addWidget(_construirBarra());

    // Connected once the fields exist; from then on each edit updates the summary, so step 4 needs
    // no refresh of its own when it is entered.
    for (OnboardingField *f : {m_nombre, m_direccion, m_telefono, m_email})
        connect(f, &OnboardingField::textChanged, this, &TallerConfigWizardPage::_refrescarResumen);
    _refrescarLogo();
    _refrescarResumen();
    // Sets the first step and the matching buttons. _irA moves the focus only when the page is
    // visible, so the default focus widget below covers the first showing.
    _irA(1);
    setDefaultFocusWidget(m_nombre->editor());
}

QAbstractButton *TallerConfigWizardPage::logoBox() const
{
    return m_logoBox;
}

// --- Building ---

QWidget *TallerConfigWizardPage::_paso(const QString &titulo, const QString &subtitulo, QWidget *contenido)
{
    auto *scroll = new CenteredPageColumn;
    scroll->setTopAligned(true);
    scroll->setPageMargins(true);
    QVBoxLayout *col = scroll->columnLayout();
    col->setSpacing(0);
    auto *title = new QLabel(titulo, scroll->column());
    title->setWordWrap(true);
    QuorvTheme::setTextStyle(title, TextRole::HeadlineSmall);
    col->addWidget(title);
    col->addSpacing(8);
    auto *sub = new QLabel(subtitulo, scroll->column());
    sub->setWordWrap(true);
    QuorvTheme::setTextStyle(sub, TextRole::BodyLarge);
    QuorvTheme::setTone(sub, QStringLiteral("muted"));
    col->addWidget(sub);
    col->addSpacing(32);
    // The step builders create their box without a parent; here the column becomes its owner.
    contenido->setParent(scroll->column());
    col->addWidget(contenido);
    // Takes up the spare height, so a short step stays at the top instead of spreading out.
    col->addStretch(1);
    return scroll;
}

QWidget *TallerConfigWizardPage::_construirPaso1()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(24);
    m_nombre = new OnboardingField(kNombreLabel, QStringLiteral("business"), OnboardingField::Kind::SingleLine, box);
    m_nombre->setHint(t.tallerConfigNamePlaceholder());
    m_nombre->setNote(t.tallerConfigNameHelper());
    col->addWidget(m_nombre);
    m_direccion =
        new OnboardingField(kDireccionLabel, QStringLiteral("location_on"), OnboardingField::Kind::MultiLine, box);
    m_direccion->setHint(t.tallerConfigAddressPlaceholder());
    m_direccion->setLines(2);
    col->addWidget(m_direccion);
    return _paso(t.tallerConfigStep1Title(), t.tallerConfigStep1Subtitle(), box);
}

QWidget *TallerConfigWizardPage::_construirPaso2()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(24);
    m_telefono = new OnboardingField(kTelefonoLabel, QStringLiteral("phone"), OnboardingField::Kind::SingleLine, box);
    // A sample number with the country's international prefix, so the format is clear.
    const RegionalConfig &pais = RegionalService::instance().currentConfig();
    m_telefono->setHint(QStringLiteral("Ej: ") + pais.phoneCode + QLatin1Char(' ') + pais.phoneExample);
    m_telefono->setNote(t.tallerConfigPhoneHelper());
    // This guides input methods such as an on-screen keyboard; it does not filter what is typed or
    // pasted.
    m_telefono->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    col->addWidget(m_telefono);
    m_email = new OnboardingField(kEmailLabel, QStringLiteral("email"), OnboardingField::Kind::SingleLine, box);
    m_email->setSuffix(QStringLiteral("(opcional)"));
    m_email->setHint(t.tallerConfigEmailPlaceholder());
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    col->addWidget(m_email);
    return _paso(t.tallerConfigStep2Title(), t.tallerConfigStep2Subtitle(), box);
}

QWidget *TallerConfigWizardPage::_construirPaso3()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);
    m_logoBox = new LogoBox(box);
    m_logoBox->setObjectName(QStringLiteral("logoBox"));
    // The box and the button below it lead to the same handler, so both replace an existing logo
    // as well as choose a first one.
    connect(m_logoBox, &QAbstractButton::clicked, this, &TallerConfigWizardPage::_handleLogoUpload);
    col->addWidget(m_logoBox);

    m_seleccionarLogo = new QPushButton(box);
    m_seleccionarLogo->setObjectName(QStringLiteral("seleccionarLogoButton"));
    m_seleccionarLogo->setIcon(MaterialIcons::icon(QStringLiteral("upload"), QuorvTheme::current().colors.primary, 20));
    QuorvTheme::setButtonVariant(m_seleccionarLogo, ButtonVariant::Outlined);
    m_seleccionarLogo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_seleccionarLogo, &QPushButton::clicked, this, &TallerConfigWizardPage::_handleLogoUpload);
    col->addWidget(m_seleccionarLogo);

    m_quitarLogo = new QPushButton(QStringLiteral("Quitar logo"), box);
    m_quitarLogo->setObjectName(QStringLiteral("quitarLogoButton"));
    m_quitarLogo->setAccessibleName(m_quitarLogo->text());
    m_quitarLogo->setIcon(MaterialIcons::icon(QStringLiteral("delete"), QuorvTheme::current().colors.error, 20));
    QuorvTheme::setButtonVariant(m_quitarLogo, ButtonVariant::Text);
    QuorvTheme::setTone(m_quitarLogo, QStringLiteral("error"));
    connect(m_quitarLogo, &QPushButton::clicked, this, [this] {
        // Only forgets the choice; no file is touched.
        m_logo.reset();
        _refrescarLogo();
    });
    col->addWidget(m_quitarLogo, 0, Qt::AlignHCenter);

    auto *ayuda = new QLabel(t.tallerConfigLogoHelper(), box);
    ayuda->setAlignment(Qt::AlignCenter);
    ayuda->setWordWrap(true);
    QuorvTheme::setTextStyle(ayuda, TextRole::BodySmall);
    col->addWidget(ayuda);
    return _paso(t.tallerConfigStep3Title(), t.tallerConfigStep3Subtitle(), box);
}

QWidget *TallerConfigWizardPage::_construirPaso4()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    // Builds one summary card and returns its value label, which stays empty until
    // _refrescarResumen fills it. The captures by reference are fine because the lambda is used
    // only within this method.
    auto tarjeta = [&](const QString &icon, const QString &etiqueta) {
        auto *card = new InfoBox(box);
        card->setObjectName(QStringLiteral("resumen") + etiqueta);
        card->contentLayout()->setContentsMargins(16, 14, 16, 14);
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(new ThemeIcon(icon, 24, ThemeColor::Primary, card), 0, Qt::AlignVCenter);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(2);
        auto *label = new QLabel(etiqueta, card);
        QuorvTheme::setTextStyle(label, TextRole::BodySmall);
        textos->addWidget(label);
        auto *valor = new QLabel(card);
        // The value is user input: left to detect the format itself, a QLabel would render
        // something like "<b>Taller</b>" as bold text instead of showing it as typed.
        valor->setTextFormat(Qt::PlainText);
        valor->setWordWrap(true);
        // The accessible name will hold the value, so the field's label goes into the description
        // to say what the value belongs to.
        valor->setAccessibleDescription(etiqueta);
        QuorvTheme::setTextStyle(valor, TextRole::BodyLarge);
        textos->addWidget(valor);
        row->addLayout(textos, 1);
        card->contentLayout()->addLayout(row);
        col->addWidget(card);
        return valor;
    };
    m_resumenNombre = tarjeta(QStringLiteral("business"), kNombreLabel);
    m_resumenDireccion = tarjeta(QStringLiteral("location_on"), kDireccionLabel);
    m_resumenTelefono = tarjeta(QStringLiteral("phone"), kTelefonoLabel);
    m_resumenEmail = tarjeta(QStringLiteral("email"), kEmailLabel);
    return _paso(t.tallerConfigStep4Title(), t.tallerConfigStep4Subtitle(), box);
}

// Builds the bottom bar with all three buttons in one row; _refrescarBarra decides which of them
// show. The stretches on both sides centre the inner widget, whose width comes from resizeEvent.
QWidget *TallerConfigWizardPage::_construirBarra()
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("wizardBottomBar"));
    auto *centro = new QHBoxLayout(barra);
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addStretch(1);
    m_barraInterior = new QWidget(barra);
    auto *row = new QHBoxLayout(m_barraInterior);
    row->setSpacing(16);
    m_atras = new QPushButton(QStringLiteral("Atrás"), m_barraInterior);
    m_atras->setObjectName(QStringLiteral("wizardAtras"));
    m_atras->setAccessibleName(m_atras->text());
    QuorvTheme::setButtonVariant(m_atras, ButtonVariant::Outlined);
    m_siguiente = new QPushButton(t.tallerConfigNextButton(), m_barraInterior);
    m_siguiente->setAccessibleName(m_siguiente->text());
    QuorvTheme::setButtonVariant(m_siguiente, ButtonVariant::Filled);
    m_finalizar = new BusyButton(t.tallerConfigFinishButton(), ButtonVariant::Filled, m_barraInterior);
    // The cast gives the list a single element type; without it the mix of QPushButton and
    // BusyButton pointers would not compile in a range-for.
    for (QPushButton *b : {m_atras, m_siguiente, static_cast<QPushButton *>(m_finalizar)}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(48);
        row->addWidget(b, 1);
    }
    connect(m_atras, &QPushButton::clicked, this, &TallerConfigWizardPage::_handleBack);
    connect(m_siguiente, &QPushButton::clicked, this, &TallerConfigWizardPage::_handleNext);
    connect(m_finalizar, &QPushButton::clicked, this, &TallerConfigWizardPage::_handleFinish);
    centro->addWidget(m_barraInterior);
    centro->addStretch(1);
    return barra;
}

// Sizes the bar and the step indicator to match the centred column. A limit of zero or less means
// the full page width. With a limit of 600, a page 900 wide and a side margin of 24, the inner bar
// is 600 wide and the indicator 600 - 48 = 552.
void TallerConfigWizardPage::resizeEvent(QResizeEvent *event)
{
    ModulePage::resizeEvent(event);
    // The limit and margin are asked for the whole window's width, while the result is capped by
    // this page's own width.
    const int ventana = window()->width();
    const int limite = CenteredPageColumn::widthLimitFor(ventana);
    const int ancho = limite > 0 ? qMin(limite, width()) : width();
    const int lado = CenteredPageColumn::sideMarginFor(ventana);
    m_barraInterior->setFixedWidth(ancho);
    m_barraInterior->layout()->setContentsMargins(lado, 16, lado, 16);
    // The step bars line up with the column's content.
    m_indicator->setFixedWidth(qMax(120, ancho - 2 * lado));
}

// --- Steps ---

void TallerConfigWizardPage::_irA(int step)
{
    // Steps count from 1 and out-of-range values are clamped: 0 becomes 1, and anything above
    // kSteps becomes kSteps.
    m_step = qBound(1, step, kSteps);
    m_pager->slideTo(m_step - 1);
    m_indicator->setStep(m_step);
    _refrescarBarra();
    // The focus follows the step, onto its first control.
    if (isVisible()) {
        // The casts give the conditional's branches one common type. The last step focuses the
        // finishing button, which _refrescarBarra has just made visible; a hidden widget could not
        // take the focus.
        QWidget *primero = m_step == 1   ? m_nombre->editor()
                           : m_step == 2 ? m_telefono->editor()
                           : m_step == 3 ? static_cast<QWidget *>(m_logoBox)
                                         : static_cast<QWidget *>(m_finalizar);
        primero->setFocus();
    }
}

// Derives the bar from m_step and m_saving alone, so it can be called after either changes. Step 1
// shows only the next button, steps 2 and 3 show back and next, and the last shows back and
// finish.
void TallerConfigWizardPage::_refrescarBarra()
{
    m_atras->setVisible(m_step > 1);
    m_siguiente->setVisible(m_step < kSteps);
    m_finalizar->setVisible(m_step == kSteps);
    m_atras->setEnabled(!m_saving);
    m_siguiente->setEnabled(!m_saving);
    m_finalizar->setBusy(m_saving);
}

// Moves on without checking the fields, so a step may be left blank and the summary then shows its
// placeholder.
void TallerConfigWizardPage::_handleNext()
{
    if (m_step < kSteps)
        _irA(m_step + 1);
}

// Serves both the header's back signal and the bar's button. The latter is hidden on step 1, so
// leaving the wizard for the previous page starts from the header.
void TallerConfigWizardPage::_handleBack()
{
    if (m_step > 1)
        _irA(m_step - 1);
    else
        router().go(QStringLiteral("/onboarding/setup-intro"));
}

// Copies the four fields into the summary cards, with a placeholder for an empty one. The test is
// on the untrimmed text: three spaces appear here as three spaces, though _handleFinish stores
// them as an empty string.
void TallerConfigWizardPage::_refrescarResumen()
{
    const AppLocalizations &t = AppLocalizations::of();
    // As typed: blanks show as blanks.
    auto valor = [&](OnboardingField *f, const QString &vacio) { return f->text().isEmpty() ? vacio : f->text(); };
    m_resumenNombre->setText(valor(m_nombre, t.tallerConfigSummaryEmpty()));
    m_resumenDireccion->setText(valor(m_direccion, t.tallerConfigSummaryEmpty()));
    m_resumenTelefono->setText(valor(m_telefono, t.tallerConfigSummaryEmpty()));
    m_resumenEmail->setText(valor(m_email, t.tallerConfigSummaryOptional()));
    for (QLabel *l : {m_resumenNombre, m_resumenDireccion, m_resumenTelefono, m_resumenEmail})
        l->setAccessibleName(l->text());
}

// Looks up the shown value by its label, placeholder included; a label that matches none of the
// four gives an empty string.
QString TallerConfigWizardPage::resumen(const QString &etiqueta) const
{
    if (etiqueta == kNombreLabel)
        return m_resumenNombre->text();
    if (etiqueta == kDireccionLabel)
        return m_resumenDireccion->text();
    if (etiqueta == kTelefonoLabel)
        return m_resumenTelefono->text();
    if (etiqueta == kEmailLabel)
        return m_resumenEmail->text();
    return {};
}

// --- Logo ---

void TallerConfigWizardPage::_refrescarLogo()
{
    // m_logo alone decides the look of this step, so this must run after each change to it: the
    // picture, the button's wording and the presence of the remove button all follow from it.
    m_logoBox->setImage(m_logo);
    const QString texto = m_logo ? QStringLiteral("Cambiar logo") : QStringLiteral("Seleccionar logo");
    m_seleccionarLogo->setText(texto);
    m_seleccionarLogo->setAccessibleName(texto);
    m_quitarLogo->setVisible(m_logo.has_value());
}

void TallerConfigWizardPage::_handleLogoUpload()
{
    // A press while the source dialog is still there is ignored, so the box and the button cannot
    // open two.
    if (m_sourceDialog)
        return;
    m_sourceDialog = new LogoSourceDialog(this);
    m_sourceDialog->setAttribute(Qt::WA_DeleteOnClose);
    // Queued, so the slot runs from the event loop after the dialog has finished emitting. The
    // picker may open a dialog of its own, which would otherwise run inside that emission.
    connect(m_sourceDialog, &LogoSourceDialog::sourceChosen, this, &TallerConfigWizardPage::_usarFuente,
            Qt::QueuedConnection);
    // Returns at once; the answer arrives later through sourceChosen.
    m_sourceDialog->open();
}

// Asks the picker for a path and keeps it as the chosen logo; the file itself is not copied until
// finishing.
void TallerConfigWizardPage::_usarFuente(LogoSourceDialog::Source source)
{
    // The picker can run an event loop of its own, during which this page may be destroyed.
    // Members are touched after it only if self is still set; a failure with the page gone goes to
    // registrarFallo instead of the message bar.
    QPointer<TallerConfigWizardPage> self(this);
    try {
        const std::optional<QString> elegido = m_picker(source);
        // Nothing or an empty path means the user cancelled, and the earlier choice stays as it
        // was.
        if (!self || !elegido || elegido->isEmpty())
            return;
        m_logo = *elegido;
        _refrescarLogo();
    } catch (const std::exception &e) {
        const QString prefijo = QStringLiteral("Error al seleccionar imagen: ");
        if (self)
            MessageBar::failure(this, prefijo, e);
        else
            registrarFallo(prefijo, e);
    }
}

// The default picker. It throws for the camera source, which _usarFuente catches and reports, and
// returns nothing when the file dialog is cancelled.
std::optional<QString> TallerConfigWizardPage::_pickerDeEscritorio(QWidget *parent, LogoSourceDialog::Source source)
{
    if (source == LogoSourceDialog::Source::Camera)
        throw AppError(QStringLiteral("No hay ninguna cámara disponible"));
    const QString carpeta = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = FileDialogs::openFile(
        parent, QStringLiteral("Seleccionar logo"), carpeta,
        QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.gif *.bmp *.webp);;Todos los archivos (*)"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// An empty result means the platform reported no documents folder; _saveLogoToAppDirectory turns
// that into an error instead of writing to "/logos".
QString TallerConfigWizardPage::carpetaLogos()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documentos.isEmpty())
        return {};
    return documentos + QStringLiteral("/logos");
}

// Builds the copy's name from the time and the original's last extension: "foto.final.PNG" at
// 1700000000000 gives "logo_1700000000000.PNG". A name without a dot, or with its only dot at the
// start such as ".png", gets no extension.
QString TallerConfigWizardPage::nombreArchivoLogo(const QString &origen, qint64 msDesdeEpoch)
{
    const QString nombre = QFileInfo(origen).fileName();
    const qsizetype punto = nombre.lastIndexOf(QLatin1Char('.'));
    const QString extension = punto > 0 ? nombre.mid(punto) : QString();
    return QStringLiteral("logo_") + QString::number(msDesdeEpoch) + extension;
}

// Copies the chosen picture into the application's logo folder and returns the copy's path, so the
// stored setting does not depend on the original staying where it was.
QString TallerConfigWizardPage::_saveLogoToAppDirectory(const QString &path)
{
    try {
        const QString carpeta = carpetaLogos();
        if (carpeta.isEmpty())
            throw AppError(QStringLiteral("No se encontró la carpeta de documentos"));
        if (!PrivateFiles::makeFolder(carpeta))
            throw AppError(QStringLiteral("No se pudo crear la carpeta ") + carpeta);
        QFile origen(path);
        if (!origen.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("No se pudo leer la imagen ") + path + QStringLiteral(": ") +
                           origen.errorString());
        const QByteArray datos = origen.readAll();
        // readAll returns whatever it managed to read, so a failure halfway shows only in error();
        // without this check a truncated picture could be saved.
        if (origen.error() != QFileDevice::NoError)
            throw AppError(QStringLiteral("No se pudo leer la imagen ") + path + QStringLiteral(": ") +
                           origen.errorString());
        const QString destino =
            carpeta + QLatin1Char('/') + nombreArchivoLogo(path, QDateTime::currentMSecsSinceEpoch());
        // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
        // write leaves no half-written logo under the final name.
        QSaveFile copia(destino);
        // The conditions run left to right and stop at the first failure. The permissions are set
        // before any data is written, and the commit happens only when every byte was accepted.
        if (!copia.open(QIODevice::WriteOnly) || !copia.setPermissions(PrivateFiles::kFile) ||
            copia.write(datos) != datos.size() || !DurableFile::commit(copia))
            throw AppError(QStringLiteral("No se pudo guardar el logo en ") + destino + QStringLiteral(": ") +
                           copia.errorString());
        Log::line(QStringLiteral("✅ Logo guardado en: ") + destino);
        return destino;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error guardando logo: ") + errorText(e));
        // Rethrows the same exception after logging it, so _handleFinish stops before any setting
        // is written.
        throw;
    }
}

// --- Finishing ---

void TallerConfigWizardPage::_handleFinish()
{
    // A second press during a save does nothing.
    if (m_saving)
        return;
    m_saving = true;
    _refrescarBarra();
    // Guards the steps after the calls below, as the page may be gone by the time they return.
    QPointer<TallerConfigWizardPage> self(this);
    try {
        // The first run writes the workshop before anybody exists who could sign in; once somebody
        // does, these keys are the settings' and need their right. Asked before the logo is
        // copied, so that a refusal leaves no file behind (the holder asks again on the write).
        AuthService &auth = AuthService::instance();
        if (auth.existenTecnicos())
            auth.exigirPermiso(QStringLiteral("configuracion"), AccionPermiso::Editar);
        std::optional<QString> logo;
        if (m_logo)
            logo = _saveLogoToAppDirectory(*m_logo);
        // Values are trimmed, so "  Taller Sur " is stored as "Taller Sur", and a blank field is
        // stored as an empty string rather than left out. The completion mark travels in the same
        // map as the data it vouches for.
        ConfigMap valores{
            {QStringLiteral("taller.nombre_comercial"), m_nombre->text().trimmed()},
            {QStringLiteral("taller.direccion"), m_direccion->text().trimmed()},
            {QStringLiteral("taller.telefono"), m_telefono->text().trimmed()},
            {QStringLiteral("taller.email"), m_email->text().trimmed()},
            {QStringLiteral("setup_completed"), QStringLiteral("true")},
        };
        // Without a chosen logo the key is left out of the map altogether, not sent as empty.
        if (logo)
            valores.insert(QStringLiteral("taller.logo_path"), *logo);
        AppProviders::current().configuracion().guardarTallerInicial(valores);
        // Has to follow the write, since it reloads the regional settings from the database.
        RegionalService::instance().refreshFromDatabase();
        Log::line(QStringLiteral("✅ Configuración del taller guardada"));
        if (self)
            router().go(QStringLiteral("/onboarding/taller-created"));
    } catch (const std::exception &e) {
        if (self)
            MessageBar::failure(this, QStringLiteral("Error al guardar configuración: "), e);
        else
            registrarFallo(QStringLiteral("Error al guardar configuración: "), e);
    }
    // Reached after success and failure alike, so the buttons come back and a failed save can be
    // tried again with the fields intact.
    if (self) {
        m_saving = false;
        _refrescarBarra();
    }
}
