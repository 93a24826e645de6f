// The gallery's sheets of the basic pieces: text styles, buttons, fields, cards, message bars,
// the centred column, the confirm dialog, the icon picker and the flow of colour circles, check
// boxes, radio buttons and coloured buttons, and the date picker.

#include "gallery.h"

#include "core/utils/metodo_pago_iconos.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/centered_page_column.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/color_swatch.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/flow_layout.h"
#include "shared/widgets/icon_picker.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/step_progress.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/whole_text_delegate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

using namespace Gallery;

namespace {

// Builds the sample widgets of the basic pieces, one builder per sheet, and hands each over as a
// unique_ptr that the caller grabs and then destroys. The children are parented to the page or to
// a card inside it, so that one pointer owns the whole tree. Builders run once per theme and
// therefore keep no state between calls. Where a sheet shows message bars, the page is shown and
// settled before they are raised. The GALLERY_SHEET lines at the end tie each builder to its place
// in the run and its picture's name.
std::unique_ptr<QWidget> buildKitSheet()
{
    // The same set-up as Gallery::sheet, with equal margins and spacing but written out here, so a
    // change to that helper does not reach this sheet.
    auto page = std::make_unique<QWidget>();
    page->setProperty("themeRole", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->resize(1100, 1180);
    auto *col = new QVBoxLayout(page.get());
    col->setContentsMargins(32, 24, 32, 24);
    col->setSpacing(16);

    col->addWidget(styled(QStringLiteral("Órdenes de Trabajo"), TextRole::HeadlineSmall, page.get()));
    col->addWidget(styled(QStringLiteral("Título grande · title large"), TextRole::TitleLarge, page.get()));
    col->addWidget(styled(QStringLiteral("Título medio · Detalle del cliente"), TextRole::TitleMedium, page.get()));
    col->addWidget(styled(QStringLiteral("Cuerpo: Describe el problema reportado por el cliente (ñ, á, ¿?)"),
                          TextRole::BodyLarge, page.get()));
    col->addWidget(
        styled(QStringLiteral("Cuerpo mediano: Sin información de contacto"), TextRole::BodyMedium, page.get()));
    col->addWidget(styled(QStringLiteral("Cuerpo chico, texto secundario: Cliente desde 01/02/2024"),
                          TextRole::BodySmall, page.get()));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(button(QStringLiteral("Guardar"), ButtonVariant::Filled, page.get()));
    buttons->addWidget(button(QStringLiteral("Cancelar"), ButtonVariant::Outlined, page.get()));
    buttons->addWidget(button(QStringLiteral("Ir a Clientes"), ButtonVariant::Text, page.get()));
    buttons->addWidget(button(QStringLiteral("Eliminar"), ButtonVariant::Danger, page.get()));
    buttons->addWidget(button(QStringLiteral("Confirmar"), ButtonVariant::Accent, page.get()));
    buttons->addWidget(button(QStringLiteral("Deshabilitado"), ButtonVariant::Filled, page.get(), false));
    auto *busy = new BusyButton(QStringLiteral("Guardando"), ButtonVariant::Filled, page.get());
    busy->setBusy(true);
    buttons->addWidget(busy);
    auto *busyOutlined = new BusyButton(QStringLiteral("Cargando"), ButtonVariant::Outlined, page.get());
    busyOutlined->setBusy(true);
    buttons->addWidget(busyOutlined);
    // The stretch takes the spare width, so the buttons stay packed at the left instead of being
    // spread over the row.
    buttons->addStretch(1);
    col->addLayout(buttons);
    auto *steps = new StepProgress(page.get());
    steps->setSteps({QStringLiteral("Leyendo el archivo"), QStringLiteral("Revisando sus datos"),
                     QStringLiteral("Guardando")});
    steps->setStep(2, true);
    col->addWidget(steps);

    auto *cards = new QHBoxLayout;
    cards->setSpacing(16);
    auto *card = new SectionCard(QStringLiteral("Datos del cliente"), page.get());
    // The four fields of this card cover four states: empty with a hint, filled with a helper
    // text, filled with an error, and empty with an error.
    auto *empty = new TextField(QStringLiteral("Nombre"), card);
    empty->setHint(QStringLiteral("Nombre completo"));
    card->contentLayout()->addWidget(empty);
    auto *filled = new TextField(QStringLiteral("Teléfono"), card);
    filled->setText(QStringLiteral("099 123 456"));
    filled->setHelperText(QStringLiteral("El formato puede ser como tu quieras"));
    card->contentLayout()->addWidget(filled);
    auto *wrong = new TextField(QStringLiteral("Email"), card);
    wrong->setText(QStringLiteral("ana@"));
    wrong->setErrorText(QStringLiteral("Por favor, ingresá un email válido"));
    card->contentLayout()->addWidget(wrong);
    auto *required = new TextField(QStringLiteral("Apellido"), card);
    required->setErrorText(QStringLiteral("Campo requerido"));
    card->contentLayout()->addWidget(required);
    // Both cards are added with stretch 1, so they share the row's width evenly.
    cards->addWidget(card, 1);

    auto *card2 = new SectionCard(QStringLiteral("Equipo"), page.get());
    auto *focused = new TextField(QStringLiteral("Marca"), card2);
    focused->setHint(QStringLiteral("Ej: Samsung"));
    focused->setObjectName(QStringLiteral("focusMe"));
    card2->contentLayout()->addWidget(focused);
    auto *multi = new TextField(QStringLiteral("Problema reportado"), card2, TextField::Mode::MultiLine);
    multi->setText(QStringLiteral("No enciende.\nSe apagó de golpe mientras cargaba."));
    card2->contentLayout()->addWidget(multi);
    auto *combo = new QComboBox(card2);
    combo->addItems({QStringLiteral("Recepción"), QStringLiteral("En Proceso"), QStringLiteral("Listo")});
    combo->setAccessibleName(QStringLiteral("Estado"));
    card2->contentLayout()->addWidget(combo);
    auto *spin = new QSpinBox(card2);
    spin->setValue(3);
    spin->setAccessibleName(QStringLiteral("Cantidad"));
    card2->contentLayout()->addWidget(spin);
    auto *note = new QLabel(QStringLiteral("Texto simple sobre la tarjeta, con el color del tema."), card2);
    // Without wrapping, the label would ask for the width of its whole sentence and push its card
    // wider than the other.
    note->setWordWrap(true);
    card2->contentLayout()->addWidget(note);
    cards->addWidget(card2, 1);
    col->addLayout(cards);
    // Takes the spare height, so the rows above keep their natural size at the top of the page.
    col->addStretch(1);

    // The order matters for the focus ring: a field holds the focus only in an active window, so
    // the page is shown, settled and activated before setFocus(). Asked for any later, the focus
    // would miss the picture.
    page->show();
    settle();
    page->activateWindow();
    focused->setFocus();

    // Raised last, over a page that is already laid out. The first two use the shortcuts for their
    // kind, while the third spells out its options in order to be persistent as well.
    MessageBar::success(page.get(), QStringLiteral("✅ Cliente creado exitosamente"));
    MessageBar::warning(page.get(), QStringLiteral("⚠️ Este cliente ya tiene un equipo con este número de serie"));
    MessageBar::show(page.get(), QStringLiteral("Error al crear cliente: disco lleno"),
                     {.kind = MessageBar::Kind::Error, .persistent = true});
    return page;
}

std::unique_ptr<QWidget> buildBarSheet()
{
    auto page = std::make_unique<QWidget>();
    page->setProperty("themeRole", QStringLiteral("page"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->resize(800, 260);
    auto *col = new QVBoxLayout(page.get());
    col->addWidget(styled(QStringLiteral("Barras de mensaje"), TextRole::TitleMedium, page.get()));
    col->addStretch(1);
    page->show();
    settle();
    // The empty lambda is enough for the action, since the bar is there to be pictured and its
    // button is not pressed.
    MessageBar::show(page.get(), QStringLiteral("Clientes exportados: C:/Users/taller/Documents/clientes.csv"),
                     {.persistent = true, .actionLabel = QStringLiteral("Abrir carpeta"), .action = [] {}});
    // Gives a colour of its own instead of a kind, and 5000 ms, which is five seconds. The blank
    // line inside the text also shows how a bar copes with several lines.
    MessageBar::show(page.get(), QStringLiteral("Error al guardar la orden\n\nDetalle: sin stock"),
                     {.color = QColor(0xF59E0B), .durationMs = 5000});
    // Passes no options, so this bar shows the defaults even though its text speaks of an error.
    MessageBar::show(page.get(), QStringLiteral("Error al cargar clientes: base cerrada"));
    return page;
}

std::unique_ptr<QWidget> buildColumnSheet()
{
    auto page = std::make_unique<CenteredPageColumn>();
    page->resize(1200, 560);
    // The card's parent is the inner column and it is added through columnLayout() below, not
    // through the page's own layout; that is what places it in the centred column.
    auto *card = new SectionCard(QStringLiteral("Creá el administrador"), page->column());
    card->contentLayout()->addWidget(
        styled(QStringLiteral("Este usuario tendrá control total del sistema"), TextRole::BodyMedium, card));
    auto *name = new TextField(QStringLiteral("Nombre"), card);
    name->setHelperText(QStringLiteral("Tu nombre completo o el que prefieras"));
    card->contentLayout()->addWidget(name);
    auto *pin = new TextField(QStringLiteral("PIN de acceso"), card);
    // The echo mode is set on the inner line edit, so the four characters of the sample text are
    // drawn as masks and the picture shows a filled password field.
    pin->lineEdit()->setEchoMode(QLineEdit::Password);
    pin->setText(QStringLiteral("1234"));
    card->contentLayout()->addWidget(pin);
    card->contentLayout()->addWidget(
        new BusyButton(QStringLiteral("Guardar administrador"), ButtonVariant::Filled, card));
    page->columnLayout()->addWidget(card);
    page->show();
    // The pointer converts to unique_ptr<QWidget> on return. Deleting through the base type is
    // sound because QWidget's destructor is virtual; the dialog builders below rely on the same.
    return page;
}

std::unique_ptr<QWidget> buildConfirmSheet()
{
    auto dialog = std::make_unique<ConfirmDialog>(QStringLiteral("Eliminar cliente"),
                                                  QStringLiteral("¿Confirmas que quieres eliminar este cliente?"),
                                                  QStringLiteral("Eliminar"));
    // Uses show() and not exec(), which would wait for an answer that nobody gives in an
    // unattended run.
    dialog->show();
    return dialog;
}

// A question before an action that destroys nothing: the blue confirming button.
std::unique_ptr<QWidget> buildConfirmAccentSheet()
{
    // The nullptr stands in for the parent only so that the arguments after it can be given: the
    // cancel label and the Accent variant, which the plain confirm sheet leaves at their defaults.
    auto dialog = std::make_unique<ConfirmDialog>(
        QStringLiteral("¿Confirmar cambio de estado?"),
        QStringLiteral("¿Cambiar el estado de la orden de \"Recepción\" a \"En Proceso\"?"),
        QStringLiteral("Confirmar"), nullptr, QStringLiteral("Cancelar"), ButtonVariant::Accent);
    dialog->show();
    return dialog;
}

// The question before an editor's back throws typed input away.
std::unique_ptr<QWidget> buildDiscardSheet()
{
    // The dialog is held as a plain QWidget from the start, so it is released even if something
    // fails before the return.
    std::unique_ptr<QWidget> dialog(ConfirmDialog::discardChangesDialog(nullptr));
    dialog->show();
    return dialog;
}

// A narrow table whose long values (an e-mail, a code) wrap whole instead of being cut.
std::unique_ptr<QWidget> buildWholeTextSheet()
{
    auto page = sheet(QSize(420, 260));
    auto *tabla = new QTableWidget(3, 3, page.get());
    tabla->setHorizontalHeaderLabels({QStringLiteral("NOMBRE"), QStringLiteral("EMAIL"), QStringLiteral("CÓDIGO")});
    const QStringList celdas{QStringLiteral("Diego Martínez"),
                             QStringLiteral("diego.martinez@correo.uy"),
                             QStringLiteral("SM-S918B-OLED-BLACK"),
                             QStringLiteral("Ana"),
                             QStringLiteral("ana@correo.uy"),
                             QStringLiteral("BAT-IP11"),
                             QStringLiteral("Valentina Suárez"),
                             QStringLiteral("valentinasuarezgonzalez@correo.uy"),
                             QStringLiteral("—")};
    // The flat list is read row by row: index 5, BAT-IP11, goes to row 5 / 3 = 1 and column 5 % 3
    // = 2. The list must stay at nine values for the 3 by 3 table, as a tenth would fall in row 3,
    // which does not exist.
    for (int i = 0; i < celdas.size(); ++i)
        tabla->setItem(i / 3, i % 3, new QTableWidgetItem(celdas.at(i)));
    // A view does not take ownership of its delegate, so the table is also passed as the parent,
    // which deletes it.
    tabla->setItemDelegate(new WholeTextDelegate(tabla));
    tabla->setWordWrap(true);
    tabla->setTextElideMode(Qt::ElideNone);
    tabla->verticalHeader()->hide();
    // The page's 420 pixels less two margins of 32 leave 356, so each of the three stretched
    // columns gets less than 119. That is what forces the long addresses to wrap.
    tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Lets each row grow to the height its wrapped text needs; with fixed rows the extra lines
    // would be cut off.
    tabla->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    page->layout()->addWidget(tabla);
    page->show();
    return page;
}

// Two widths of the icon picker, one with a tile chosen and one whose key the list lacks.
std::unique_ptr<QWidget> buildIconPickerSheet()
{
    auto page = sheet(QSize(760, 760));
    const QStringList claves = MetodoPagoIconos::claves();
    auto *ancho = new IconPicker(claves, &MetodoPagoIconos::icono, page.get());
    ancho->setCurrent(QStringLiteral("qr-code"));
    page->layout()->addWidget(styled(QStringLiteral("Ícono: qr-code"), TextRole::TitleSmall, page.get()));
    page->layout()->addWidget(ancho);
    auto *angosto = new IconPicker(claves, &MetodoPagoIconos::icono, page.get());
    angosto->setCurrent(QStringLiteral("no-esta"));
    // The page leaves 760 - 2 x 32 = 696 pixels across, so without this cap both pickers could
    // take the same width and the narrow case would not be shown.
    angosto->setMaximumWidth(360);
    page->layout()->addWidget(styled(QStringLiteral("Ícono desconocido: ningún marcado"), TextRole::TitleSmall, page.get()));
    page->layout()->addWidget(angosto);
    // Larger unframed tiles with names, and colour circles that wrap (an avatar's chooser).
    page->layout()->addWidget(styled(QStringLiteral("Con nombres, sin marco"), TextRole::TitleSmall, page.get()));
    // mid() answers fewer than six keys when the list is shorter, and value(1) further down
    // answers an empty string when there is no second key, so a shrinking list does not break this
    // sheet.
    const QStringList pocas = claves.mid(0, 6);
    QHash<QString, QString> nombres;
    for (const QString &k : pocas)
        nombres.insert(k, k.left(1).toUpper() + k.mid(1));
    auto *nombrado = new IconPicker(pocas, &MetodoPagoIconos::icono, page.get());
    nombrado->setLook({.tile = 70, .gap = 8, .iconSize = 28, .framed = false});
    nombrado->setCaptions(nombres);
    nombrado->setCurrent(pocas.value(1));
    page->layout()->addWidget(nombrado);
    auto *colores = new QWidget(page.get());
    auto *flujo = new FlowLayout(4, 4, colores);
    const QList<QColor> lista{QColor(0x3B82F6), QColor(0x10B981), QColor(0xF59E0B), QColor(0xEF4444),
                              QColor(0x8B5CF6), QColor(0xEC4899), QColor(0x14B8A6), QColor(0xF97316)};
    // A button group is exclusive by default, so the swatches behave as one choice although each
    // is checkable by itself.
    auto *grupo = new QButtonGroup(colores);
    for (const QColor &c : lista) {
        auto *s = new ColorSwatch(c, c.name(), 50, colores);
        s->setRound(true);
        s->setCheckable(true);
        // Index 5 is the sixth colour, 0xEC4899. The colours in the list differ, so the comparison
        // marks exactly one swatch; a repeated colour would match twice.
        s->setChecked(c == lista.at(5));
        grupo->addButton(s);
        flujo->addWidget(s);
    }
    // Eight swatches of 50 with gaps of 4 need 8 x 50 + 7 x 4 = 428 pixels, just over this limit,
    // so the last one has to wrap. A limit of 428 or more would hide the wrapping.
    colores->setMaximumWidth(420);
    page->layout()->addWidget(colores);
    // addStretch() belongs to box layouts and layout() answers a plain QLayout, hence the cast. It
    // relies on Gallery::sheet installing a QVBoxLayout and has to change together with it.
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    page->show();
    return page;
}

// Check boxes and radio buttons in each state on a card, the coloured buttons of an order's states
// (each colour in its shade under white text), and the coloured bars.
std::unique_ptr<QWidget> buildControlsSheet()
{
    auto page = sheet(QSize(900, 560));
    auto *card = new SectionCard(QStringLiteral("Autorizaciones"), page.get());
    auto *fila = new QHBoxLayout;
    fila->setSpacing(24);
    auto *cajas = new QVBoxLayout;
    // Each entry is text, checked, enabled. Only the first names std::tuple: the list's type is
    // deduced from it and the bare braces after it are converted to that type, so removing the
    // name stops the code compiling.
    for (const auto &[texto, marcada, activa] : {std::tuple{"Sin límite", false, true}, {"Solo diagnóstico", true, true},
                                                {"Inactiva", false, false}, {"Inactiva marcada", true, false}}) {
        // The tuple holds plain char pointers, and texts such as "Sin límite" carry accents, so
        // they are decoded as UTF-8.
        auto *c = new QCheckBox(QString::fromUtf8(texto), card);
        c->setChecked(marcada);
        c->setEnabled(activa);
        cajas->addWidget(c);
    }
    fila->addLayout(cajas);
    auto *radios = new QVBoxLayout;
    auto *grupo = new QButtonGroup(card);
    for (const auto &[texto, marcada, activa] :
         {std::tuple{"Reparar sin consultar", true, true}, {"Consultar antes", false, true}, {"Inactiva", false, false}}) {
        auto *r = new QRadioButton(QString::fromUtf8(texto), card);
        // The button joins the group before its state is set, so the exclusive group sees the
        // change. Only one entry may be marked true, since a second would clear the first.
        grupo->addButton(r);
        r->setChecked(marcada);
        r->setEnabled(activa);
        radios->addWidget(r);
    }
    fila->addLayout(radios);
    fila->addStretch(1);
    card->contentLayout()->addLayout(fila);
    page->layout()->addWidget(card);

    auto *estados = new QHBoxLayout;
    estados->setSpacing(12);
    for (const auto &[texto, color] : {std::pair{"Iniciar Diagnóstico", 0x4C73E6}, {"Marcar como Listo", 0x0BDA57},
                                       {"Reactivar Orden", 0xFA5F38}}) {
        auto *b = button(QString::fromUtf8(texto), ButtonVariant::Filled, page.get());
        // The colour is a plain int without an alpha byte. fromRgb() ignores alpha and answers an
        // opaque colour, so 0x4C73E6 needs no 0xFF in front, which fromRgba() would require.
        QuorvTheme::setButtonFill(b, QColor::fromRgb(QRgb(color)));
        estados->addWidget(b);
    }
    estados->addStretch(1);
    static_cast<QVBoxLayout *>(page->layout())->addLayout(estados);
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    page->show();
    // Lets the page finish its layout before the three bars are placed on it.
    settle();
    MessageBar::success(page.get(), QStringLiteral("✅ Orden guardada"));
    MessageBar::warning(page.get(), QStringLiteral("⚠️ Código no encontrado: 7791234567890"));
    MessageBar::error(page.get(), QStringLiteral("Error al guardar: disco lleno"));
    return page;
}

// The one calendar of every date field, in its dialog.
std::unique_ptr<QWidget> buildDatePickerSheet()
{
    // The dialog can live on the stack because dialogShot closes it and answers a separate widget
    // with its picture; nothing returned from here points to the dialog.
    DatePickerDialog dialog(QStringLiteral("Fecha estimada"));
    // Fixed dates keep the picture the same from run to run, where today's date would change it.
    // The range starts on 3 December 2025, so the month of the selected day, the 10th, also
    // contains two days that cannot be chosen, the 1st and the 2nd.
    dialog.calendar()->setDateRange(QDate(2025, 12, 3), QDate(2026, 12, 3));
    dialog.calendar()->setSelectedDate(QDate(2025, 12, 10));
    return dialogShot(&dialog);
}

} // namespace

// The numbers set the order of the run, not the order of these lines. Where they repeat, as 13 and
// 14 do, main's stable sort falls back on the line order, so icon-picker comes before
// whole-text-table. The name becomes part of the file name and must be unique across all sheets,
// or a later picture overwrites an earlier one. Each registration needs its own line, because the
// macro builds its constant's name from the line number.
GALLERY_SHEET(15, QStringLiteral("controls"), buildControlsSheet)
GALLERY_SHEET(16, QStringLiteral("date-picker"), buildDatePickerSheet)
GALLERY_SHEET(14, QStringLiteral("icon-picker"), buildIconPickerSheet)
GALLERY_SHEET(10, QStringLiteral("kit"), buildKitSheet)
GALLERY_SHEET(11, QStringLiteral("bars"), buildBarSheet)
GALLERY_SHEET(12, QStringLiteral("column"), buildColumnSheet)
GALLERY_SHEET(13, QStringLiteral("confirm"), buildConfirmSheet)
GALLERY_SHEET(13, QStringLiteral("confirm-accent"), buildConfirmAccentSheet)
GALLERY_SHEET(13, QStringLiteral("confirm-discard"), buildDiscardSheet)
GALLERY_SHEET(14, QStringLiteral("whole-text-table"), buildWholeTextSheet)
