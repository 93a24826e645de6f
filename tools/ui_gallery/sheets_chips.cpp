// The gallery's sheet of chips and the board and form pieces of the kit: choice chips (one
// selected, one disabled), an input chip with its cross, a header button with its "filter in
// force" dot, colour swatches (one chosen, one plain sample), an icon heading with labelled
// values in a tinted box, a section card with an icon, a dialog with a title icon and a close
// button, and a row of fixed-width columns in a sideways scroll area with a small empty state.

#include "gallery.h"

#include "shared/widgets/chip.h"
#include "shared/widgets/color_swatch.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/horizontal_scroll_area.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/info_rows.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/text_field.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Gallery;

namespace {

// Fills two sample pages with fixed Spanish texts, so that the look of the widgets can be judged
// without a database or user input. The first builder stacks its rows from top to bottom in the
// vertical layout that comes with the page from sheet(), and hands the page to its caller through
// a unique_ptr. The second opens a dialog over a window of its own and returns what dialogShot()
// makes of it. Child widgets are created with plain new and freed through Qt's parent tree, so
// they need no delete. The lines at the end pair a number and a name with each builder.
std::unique_ptr<QWidget> buildChipsSheet()
{
    auto page = sheet({1000, 900});
    // The cast is unchecked: it relies on sheet() having installed a QVBoxLayout, and another
    // layout type there would make the calls through col undefined.
    auto *col = static_cast<QVBoxLayout *>(page->layout());
    col->addWidget(styled(QStringLiteral("Chips"), TextRole::TitleMedium, page.get()));
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    // A QButtonGroup is exclusive by default, so checking one chip clears the others. It is a
    // plain QObject that does not own its buttons, hence the page as its parent.
    auto *grupo = new QButtonGroup(page.get());
    const QList<std::tuple<QString, QString, QColor>> prioridades = {
        {QStringLiteral("Normal"), QStringLiteral("remove"), QColor(0x3B82F6)},
        {QStringLiteral("Urgente"), QStringLiteral("arrow_upward"), QColor(0xF59E0B)},
        {QStringLiteral("Express (+30%)"), QStringLiteral("bolt"), QColor(0xEF4444)},
    };
    for (const auto &[texto, icono, color] : prioridades) {
        auto *chip = new Chip(texto, icono, page.get());
        chip->setCheckable(true);
        chip->setColor(color);
        grupo->addButton(chip);
        fila->addWidget(chip);
    }
    // buttons() keeps the order of addButton(), so index 1 is "Urgente". This has to follow
    // setCheckable(true), because Qt ignores setChecked() on a button that is not checkable, and
    // the list needs at least two entries.
    grupo->buttons().at(1)->setChecked(true);
    // Left out of grupo on purpose of the layout only: it sits in the same row but takes no part
    // in the exclusive choice.
    auto *apagado = new Chip(QStringLiteral("Deshabilitado"), QStringLiteral("block"), page.get());
    apagado->setCheckable(true);
    apagado->setEnabled(false);
    fila->addWidget(apagado);
    auto *filtro = new Chip(QStringLiteral("Tomás Técnico"), QStringLiteral("person"), page.get());
    filtro->setRemovable(true);
    fila->addWidget(filtro);
    auto *boton = new IconButton(QStringLiteral("person_outline"), QStringLiteral("Filtrar por técnico"), page.get());
    boton->setIndicator(QColor(0x10B981));
    fila->addWidget(boton);
    // The stretch takes the spare width, which keeps the chips packed at the left instead of
    // spread over the row.
    fila->addStretch(1);
    col->addLayout(fila);

    // Colour choices (one chosen) and a plain sample.
    auto *colores = new QHBoxLayout;
    // With no spacing the swatches touch; the one gap in the row is the 16 pixels added before the
    // plain sample.
    colores->setSpacing(0);
    auto *grupoColor = new QButtonGroup(page.get());
    const QList<std::pair<QColor, QString>> muestras = {{QColor(0x2196F3), QStringLiteral("Azul")},
                                                        {QColor(0x4CAF50), QStringLiteral("Verde")},
                                                        {QColor(0xFF9800), QStringLiteral("Naranja")}};
    for (const auto &[color, nombre] : muestras) {
        auto *s = new ColorSwatch(color, nombre, 48, page.get());
        s->setCheckable(true);
        grupoColor->addButton(s);
        colores->addWidget(s);
    }
    grupoColor->buttons().at(1)->setChecked(true);
    colores->addSpacing(16);
    // Neither checkable nor in the group, so it cannot be chosen. At size 32 beside swatches of
    // 48, it needs AlignVCenter to sit on their middle line.
    colores->addWidget(new ColorSwatch(QColor(0xE91E63), QStringLiteral("Rosa"), 32, page.get()), 0, Qt::AlignVCenter);
    colores->addStretch(1);
    col->addLayout(colores);

    // A tinted box with an icon heading and labelled values.
    auto *caja = new PanelFrame(PanelFrame::Look::Tint, QColor(0x10B981), page.get());
    auto *cc = new QVBoxLayout(caja);
    auto *cabecera = new IconHeading(QStringLiteral("check_circle"), ThemeColor::Success,
                                     QStringLiteral("Cliente encontrado"), caja);
    cabecera->setSubtitle(QStringLiteral("Cliente #12"));
    cc->addWidget(cabecera);
    auto *filas = new InfoRows(caja);
    // Only the left margin is set, which indents the labelled values by 36 pixels under the
    // heading.
    filas->setContentsMargins(36, 0, 0, 0);
    filas->addRow(QStringLiteral("Nombre"), QStringLiteral("Lucía Fernández"));
    filas->addRow(QStringLiteral("Teléfono"), QStringLiteral("No registrado"));
    filas->addRow(QStringLiteral("Cliente desde"), QStringLiteral("07/05/2024"));
    cc->addWidget(filas);
    col->addWidget(caja);

    auto *card = new SectionCard(QStringLiteral("Repuestos y Costos"), page.get());
    card->setIcon(QStringLiteral("build"));
    auto *campo = new TextField(QStringLiteral("Costo estimado de mano de obra"), card);
    campo->setLeadingIcon(QStringLiteral("attach_money"));
    campo->setText(QStringLiteral("0.00"));
    campo->setHelperText(QStringLiteral("Puedes ajustar esto más adelante"));
    card->contentLayout()->addWidget(campo);
    col->addWidget(card);

    // Columns wider than the room: the row scrolls sideways.
    auto *area = new HorizontalScrollArea(page.get());
    area->setFixedHeight(260);
    auto *columnas = new QWidget(area);
    auto *cl = new QHBoxLayout(columnas);
    cl->setSpacing(16);
    for (const QString &titulo : {QStringLiteral("Recepción"), QStringLiteral("En Proceso"), QStringLiteral("Listo"),
                                  QStringLiteral("Entregado")}) {
        auto *c = new PanelFrame(PanelFrame::Look::Card, QColor(), columnas);
        // Fixed widths force the overflow: 4 columns of 320 plus 3 gaps of 16 make 1328 pixels,
        // more than the page's 1000. Narrower columns could fit and leave nothing to scroll.
        c->setFixedWidth(320);
        auto *v = new QVBoxLayout(c);
        v->addWidget(styled(titulo, TextRole::TitleMedium, c));
        auto *vacio = new EmptyState(c);
        vacio->setIconSize(48);
        vacio->show(QStringLiteral("inbox"), QStringLiteral("Sin órdenes"), QString());
        // The stretch factor gives the empty state the height left under the column's title.
        v->addWidget(vacio, 1);
        cl->addWidget(c);
    }
    area->setContent(columnas);
    col->addWidget(area);
    col->addStretch(1);
    return page;
}

std::unique_ptr<QWidget> buildTitleIconDialogSheet()
{
    auto window = sheet({900, 650});
    window->show();
    // The dialog is a child of a local window, which is destroyed when the function returns.
    // dialogShot() runs before that, so its result must not lean on the window afterwards.
    auto *dialog = new FormDialog(QStringLiteral("Buscar Repuesto"), window.get());
    dialog->setTitleIcon(QStringLiteral("search"));
    dialog->addCloseButton();
    auto *f = new TextField(QStringLiteral("Cantidad"), dialog);
    f->setText(QStringLiteral("5"));
    f->setErrorText(QStringLiteral("Stock insuficiente (disponible: 4)"));
    dialog->contentLayout()->addWidget(f);
    // Disables the button that addButtons() returns, to agree with the error above: 5 asked for, 4
    // in stock. Both are set by hand; nothing here compares the numbers.
    dialog->addButtons(QStringLiteral("Agregar"))->setEnabled(false);
    return dialogShot(dialog);
}

} // namespace

GALLERY_SHEET(30, QStringLiteral("chips"), buildChipsSheet)
GALLERY_SHEET(31, QStringLiteral("dialog-title-icon"), buildTitleIconDialogSheet)
