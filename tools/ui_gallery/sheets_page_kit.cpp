// The gallery's sheets of the page kit: a list page (header band, count badge, search, the fixed
// buttons, floating button) with its body in each state, a detail top bar, a form in section cards
// with every field kind, badges in state colours, and a form dialog whose content scrolls.

#include "gallery.h"

#include "core/records/estado_orden.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/list_page_frame.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/picture_tile.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/figure_tile.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/wizard_dialog.h"
#include "shared/widgets/wizard_steps.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace Gallery;

namespace {

// One list page in a box, its body in `state`.
QWidget *listPage(ContentStates::State state, QWidget *parent)
{
    auto *page = new QWidget(parent);
    // Set before the page is first shown, since a style sheet rule that selects on a dynamic
    // property is not applied again by itself when the property changes later.
    page->setProperty("themeRole", QStringLiteral("page"));
    // Asks Qt to paint a style sheet background on this bare QWidget.
    page->setAttribute(Qt::WA_StyledBackground);
    // Sized so that four fit on the sheet of buildListPageSheet: two across take 1040 of 1100
    // pixels and two down take 760 of 860, with the rest left for margins, spacing and the title.
    page->setFixedSize(520, 380);
    auto *frame = new ListPageFrame(QStringLiteral("Clientes"), page);
    PageHeader *h = frame->header();
    // A fixed text, not a count taken from the model. Its 3 matches the three names given to the
    // list below, so change both together.
    h->addCountBadge(QStringLiteral("Clientes mostrados"))->setText(QStringLiteral("3 de 12"));
    h->addSearch(QStringLiteral("Buscar clientes..."));
    auto *menu = new QMenu;
    menu->addAction(QStringLiteral("Exportar clientes"));
    h->addMenu(menu);
    h->addHelp(ManualTopic::ImportarClientes, QStringLiteral("Ayuda sobre Clientes"));
    h->addRefresh();
    auto *list = new ActivatableListView(frame);
    list->setSideSpace(24);
    // setModel() does not take ownership, so the model gets the list as its parent and is freed
    // with it.
    list->setModel(new QStringListModel(
        {QStringLiteral("Lucía Fernández"), QStringLiteral("Martín Pereira"), QStringLiteral("Sofía Rodríguez")},
        list));
    // The list is handed over whatever the state, before the switch below picks what to show; the
    // Content case relies on it being there already.
    frame->states()->setContent(list);
    frame->addFab(QStringLiteral("Nuevo Cliente"), QStringLiteral("person_add"));
    // There is no default case: a State added later would leave the body as the frame first set it
    // up, so it needs its own case here.
    switch (state) {
    case ContentStates::State::Loading:
        frame->states()->showLoading();
        break;
    case ContentStates::State::Error:
        frame->states()->showError(QStringLiteral("No se pudieron cargar los clientes"),
                                   QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos."));
        break;
    case ContentStates::State::Empty:
        // The empty state belongs to the frame and is only filled in here, before showEmpty()
        // brings it up. Its action is an empty lambda, so the button can be drawn but does nothing
        // when pressed.
        frame->states()->emptyState()->show(QStringLiteral("person_outline"),
                                            QStringLiteral("Aún no tienes clientes registrados"), QString());
        frame->states()->emptyState()->setAction(QStringLiteral("Crear mi primer cliente"), [] {});
        frame->states()->showEmpty();
        break;
    case ContentStates::State::Content:
        frame->states()->showContent();
        break;
    }
    return page;
}

// Calls listPage() once for each of four states and lays the results out as a two by two grid.
std::unique_ptr<QWidget> buildListPageSheet()
{
    auto page = sheet({1100, 860});
    auto *col = static_cast<QVBoxLayout *>(page->layout());
    col->addWidget(styled(QStringLiteral("Página de lista: cargando, error, vacía, con filas"), TextRole::TitleMedium,
                          page.get()));
    // Each pair is one row: Loading and Error on top, Empty and Content below. That is the order
    // the title announces, so the two must change together.
    for (const auto &pair : {std::pair{ContentStates::State::Loading, ContentStates::State::Error},
                             std::pair{ContentStates::State::Empty, ContentStates::State::Content}}) {
        auto *row = new QHBoxLayout;
        row->addWidget(listPage(pair.first, page.get()));
        row->addWidget(listPage(pair.second, page.get()));
        // Keeps the two fixed-size pages together at the left and lets the spare width gather
        // after them.
        row->addStretch(1);
        col->addLayout(row);
    }
    col->addStretch(1);
    page->show();
    return page;
}

// Builds the form from a top bar and two cards side by side, then shows the page and puts the
// focus in one field, so that the focused look is part of the picture.
std::unique_ptr<QWidget> buildFormSheet()
{
    auto page = sheet({1100, 900});
    auto *col = static_cast<QVBoxLayout *>(page->layout());
    // The side and top margins are dropped so that the top bar reaches the edges of the page. The
    // row of cards then sets its own 32 pixels at each side.
    col->setContentsMargins(0, 0, 0, 24);
    auto *bar = new DetailTopBar(QStringLiteral("Nuevo Cliente"), page.get());
    bar->addButton(new IconButton(QStringLiteral("edit"), QStringLiteral("Editar"), bar));
    bar->addButton(new IconButton(QStringLiteral("delete"), QStringLiteral("Eliminar"), bar, QColor(0xDC2626)));
    col->addWidget(bar);

    auto *cards = new QHBoxLayout;
    cards->setContentsMargins(32, 0, 32, 0);
    cards->setSpacing(16);
    auto *datos = new SectionCard(QStringLiteral("Datos del cliente"), page.get());
    auto *nombre = new TextField(QStringLiteral("Nombre"), datos);
    nombre->setLeadingIcon(QStringLiteral("person"));
    // The field is left without text, which agrees with the message; the error is set directly and
    // no validation runs.
    nombre->setErrorText(QStringLiteral("El nombre es obligatorio"));
    datos->contentLayout()->addWidget(nombre);
    auto *telefono = new TextField(QStringLiteral("Teléfono"), datos);
    telefono->setLeadingIcon(QStringLiteral("phone"));
    telefono->setText(QStringLiteral("099 123 456"));
    auto *email = new TextField(QStringLiteral("Email"), datos);
    email->setLeadingIcon(QStringLiteral("email"));
    email->setHint(QStringLiteral("nombre@correo.com"));
    email->setHelperText(QStringLiteral("Opcional"));
    // Puts both fields in one row of the card, where the others are added to contentLayout() and
    // get a line of their own.
    datos->addRow({telefono, email});
    auto *notas = new TextField(QStringLiteral("Notas"), datos, TextField::Mode::MultiLine);
    notas->setLeadingIcon(QStringLiteral("note"));
    notas->setText(QStringLiteral("Prefiere WhatsApp.\nRetira los sábados."));
    datos->contentLayout()->addWidget(notas);
    // Both cards get stretch 1 and so share the width evenly. AlignTop lets each keep its own
    // height; without it the shorter card would be pulled down to match the taller.
    cards->addWidget(datos, 1, Qt::AlignTop);

    auto *fiscal = new SectionCard(QStringLiteral("Información fiscal"), page.get());
    auto *tipo = new TextField(QStringLiteral("Tipo de contribuyente"), fiscal, TextField::Mode::DropDown);
    tipo->setLeadingIcon(QStringLiteral("business"));
    // comboBox() is used on the field made in DropDown mode. An empty combo box selects the first
    // item it receives, so the field shows "Sin especificar".
    tipo->comboBox()->addItems(
        {QStringLiteral("Sin especificar"), QStringLiteral("Persona Natural"), QStringLiteral("Persona Jurídica")});
    fiscal->contentLayout()->addWidget(tipo);
    auto *rut = new TextField(QStringLiteral("RUT"), fiscal);
    rut->setLeadingIcon(QStringLiteral("badge"));
    // The object name lets code that holds only the page find this field with findChild(). This
    // function uses the pointer itself for the focus, further down.
    rut->setObjectName(QStringLiteral("focusMe"));
    fiscal->contentLayout()->addWidget(rut);
    auto *estados = new QHBoxLayout;
    estados->setSpacing(8);
    for (const EstadoOrden &e : EstadoOrden::todos()) {
        auto *b = new Badge(e.nombre, QStringLiteral("estado"), fiscal);
        b->setColor(e.color);
        estados->addWidget(b);
    }
    auto *nuevo = new Badge(QStringLiteral("¡NUEVO!"), QString(), fiscal);
    nuevo->setColor(QColor(0xF59E0B));
    nuevo->setLook(Badge::Look::Solid);
    estados->addWidget(nuevo);
    estados->addStretch(1);
    fiscal->contentLayout()->addLayout(estados);
    auto *empty = new EmptyState(fiscal);
    empty->show(QStringLiteral("devices"), QStringLiteral("No hay equipos registrados"),
                QStringLiteral("Agrega tu primer equipo usando el botón +"));
    empty->setAction(QStringLiteral("Nuevo Equipo"), [] {});
    fiscal->contentLayout()->addWidget(empty);
    cards->addWidget(fiscal, 1, Qt::AlignTop);
    col->addLayout(cards);
    col->addStretch(1);
    // The order matters: a widget takes the keyboard focus only when it is visible in an active
    // window. So the page is shown, given time to settle and activated before setFocus() is
    // called.
    page->show();
    settle();
    page->activateWindow();
    rut->setFocus();
    return page;
}

std::unique_ptr<QWidget> buildDialogSheet()
{
    // A window of the minimum size with a dialog taller than it: the content scrolls.
    auto window = sheet({900, 650});
    window->show();
    // A child of the local window, which dies at the end of the function; dialogShot() is called
    // while both still exist.
    auto *dialog = new FormDialog(QStringLiteral("Editar Cliente"), window.get());
    // Eight fields, one under the other, are what makes the content too tall for the 650 pixel
    // window. With only a few, the scrolling would not be seen.
    for (const QString &label : {QStringLiteral("Nombre"), QStringLiteral("Teléfono"), QStringLiteral("Email"),
                                 QStringLiteral("Dirección"), QStringLiteral("RUT"), QStringLiteral("Razón social"),
                                 QStringLiteral("Giro comercial"), QStringLiteral("Notas")}) {
        auto *f = new TextField(label, dialog);
        f->setLeadingIcon(QStringLiteral("edit"));
        dialog->contentLayout()->addWidget(f);
    }
    dialog->addButtons(QStringLiteral("Guardar"));
    // The dialog alone is the picture.
    return dialogShot(dialog);
}

} // namespace

// Filter chips in three colours with each one selected, a row too narrow for its chips (it
// scrolls sideways), and icon buttons switched on (a fixed colour) and off.
std::unique_ptr<QWidget> buildChipsSheet()
{
    auto page = sheet({520, 300});
    auto *col = static_cast<QVBoxLayout *>(page->layout());
    col->addWidget(styled(QStringLiteral("FilterChips"), TextRole::TitleMedium, page.get()));
    const auto fila = [&](int seleccion, int ancho) {
        auto *chips = new FilterChips(page.get());
        chips->addChip(QStringLiteral("Todos"), QColor(0x4C, 0x73, 0xE6));
        chips->addChip(QStringLiteral("Stock bajo"), QColor(0xFF, 0x98, 0x00));
        chips->addChip(QStringLiteral("Sin stock"), QColor(0xEF, 0x44, 0x44));
        // Comes after the addChip() calls because the index refers to chips already in the row.
        chips->setSelected(seleccion);
        if (ancho > 0)
            chips->setFixedWidth(ancho);
        col->addWidget(chips);
    };
    fila(0, 0);
    fila(1, 0);
    fila(2, 0);
    fila(0, 200);
    auto *botones = new QHBoxLayout;
    botones->addWidget(
        new IconButton(QStringLiteral("qr_code_scanner"), QStringLiteral("Activar modo scanner"), page.get()));
    auto *encendido =
        new IconButton(QStringLiteral("qr_code_scanner"), QStringLiteral("Desactivar modo scanner"), page.get());
    // The colour is read from the theme in force while the sheet is built; this line does not
    // follow a later theme change. The button before it sets no colour and so shows the off look.
    encendido->setColor(QuorvTheme::current().colors.primary);
    botones->addWidget(encendido);
    botones->addStretch(1);
    col->addLayout(botones);
    col->addStretch(1);
    return page;
}

// A wizard's step row at each step and failed, stat cards in four colours, and picture tiles
// with their placeholder and with a picture (the gallery's own drawing, decoded like a file).
std::unique_ptr<QWidget> buildWizardSheet()
{
    auto page = sheet({720, 560});
    auto *col = static_cast<QVBoxLayout *>(page->layout());
    col->addWidget(styled(QStringLiteral("WizardSteps"), TextRole::TitleMedium, page.get()));
    // Four rows, with i as the step: 0, 1 and 2 are drawn as normal progress, and the last, at
    // step 3, is also marked as failed.
    for (int i = 0; i < 4; ++i) {
        auto *w = new WizardSteps(WizardDialog::importSteps(), QuorvTheme::current().colors.primary, page.get());
        w->setStep(i);
        if (i == 3)
            w->setFailed(true);
        col->addWidget(w);
    }
    col->addWidget(styled(QStringLiteral("FigureTile"), TextRole::TitleMedium, page.get()));
    // The tiles every import's result shows.
    col->addWidget(WizardDialog::importTiles(12, 7, 4, 1, page.get()));
    col->addWidget(styled(QStringLiteral("PictureTile"), TextRole::TitleMedium, page.get()));
    auto *tiles = new QHBoxLayout;
    // No picture path is set on this one, so it keeps the placeholder icon and text, for
    // comparison with the next tile.
    tiles->addWidget(new PictureTile(120, QStringLiteral("add_a_photo"), QStringLiteral("Agregar foto"), page.get()));
    auto *con = new PictureTile(120, QStringLiteral("add_a_photo"), QStringLiteral("Agregar foto"), page.get());
    // At 240 by 180 the picture is neither the size nor the square shape suggested by the tile's
    // single 120, so the sheet also shows how the tile fits it. A new QImage holds undefined
    // pixels until fill() is called.
    QImage img(240, 180, QImage::Format_RGB32);
    img.fill(QColor(0x4C, 0x73, 0xE6));
    // The name is fixed, so later runs overwrite the same file in the temporary folder instead of
    // piling up new ones. Nothing here removes it afterwards.
    const QString ruta = QDir::temp().filePath(QStringLiteral("gallery_picture_tile.png"));
    // The file has to be written before setPicturePath() is given its path. QImage picks the PNG
    // format from the suffix.
    img.save(ruta);
    con->setPicturePath(ruta);
    tiles->addWidget(con);
    tiles->addStretch(1);
    col->addLayout(tiles);
    col->addStretch(1);
    return page;
}

// These lines refer to the builders by name, so they have to stay below the definitions. A new
// sheet needs a line here as well as its function.
GALLERY_SHEET(20, QStringLiteral("list-page"), buildListPageSheet)
GALLERY_SHEET(24, QStringLiteral("wizard"), buildWizardSheet)
GALLERY_SHEET(23, QStringLiteral("filter-chips"), buildChipsSheet)
GALLERY_SHEET(21, QStringLiteral("form"), buildFormSheet)
GALLERY_SHEET(22, QStringLiteral("form-dialog"), buildDialogSheet)
