/*
 * Shows the manual's start page: a title band, then one heading and one grid of cards per
 * category, each card opening its topic. The fixed list from categories() drives everything; the
 * constructor walks it, makes a card for each entry with tarjeta() and hands it to a
 * ManualCardGrid. The grid places cards by itself without a layout, working out columns and row
 * heights from its width alone. A click asks the current AppRouter to create the page for the
 * topic's key and push it.
 */
#include "modules/documentacion/pages/documentacion_index_page.h"

#include "shell/navigation/app_router.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/documentacion/widgets/manual_blocks.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/theme_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used both between columns and between rows, in pixels; the width, height and placement sums all
// have to use the same value.
constexpr int kGap = 12;
// Card width divided by height: a card 258 wide gets 117 as its starting height.
constexpr double kAspect = 2.2;

// A card's title or description: wrapped, never cut; the card grows to hold it.
QLabel *lineaEntera(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    // Wrapping is also what gives the label a height that depends on its width, which rowHeights()
    // needs to make room for long text.
    l->setWordWrap(true);
    l->setAccessibleName(text);
    return l;
}

QWidget *tarjeta(const DocumentacionIndexPage::Card &c, QWidget *parent)
{
    auto *card = new ClickablePanel(PanelFrame::Look::Tint, c.color, c.title, parent);
    card->setObjectName(QStringLiteral("manualIndexCard"));
    card->setProperty("topic", ManualTopics::key(c.topic));
    card->setToolTip(c.description);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 10, 10);
    row->setSpacing(12);
    auto *tile = new QFrame(card);
    tile->setObjectName(QStringLiteral("manualTile"));
    tile->setFixedSize(44, 44);
    // The selector names the tile, so the background and radius don't spread to the icon inside
    // it.
    tile->setStyleSheet(QStringLiteral("QFrame#manualTile { background: %1; border-radius: 11px; }").arg(c.color.name()));
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new ThemeIcon(c.icon, 24, QColor(Qt::white), tile), 0, Qt::AlignCenter);
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto *col = new QVBoxLayout;
    col->setSpacing(2);
    // Together with the stretch after the description, this centres the text vertically when a
    // taller neighbour makes the row higher than this card needs.
    col->addStretch();
    // The accent colour in the shade that reads on the card's tint.
    auto *title = new AccentLabel(c.title, c.color, card);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("manualCardTitle"));
    QuorvTheme::setTextStyle(title, TextRole::TitleSmall);
    auto *desc = lineaEntera(c.description, card);
    QuorvTheme::setTextStyle(desc, TextRole::BodySmall);
    col->addWidget(title);
    col->addWidget(desc);
    col->addStretch();
    row->addLayout(col, 1);
    QColor chevron = c.color;
    chevron.setAlphaF(0.5);
    row->addWidget(new ThemeIcon(QStringLiteral("chevron_right"), 22, chevron, card), 0, Qt::AlignVCenter);
    // Copied so that the click handler holds its own value and not a reference to the caller's
    // card data.
    const ManualTopic topic = c.topic;
    QObject::connect(card, &QAbstractButton::clicked, card, [topic] {
        // The router is looked up at the moment of the click; if there is none, the click does
        // nothing.
        if (AppRouter *router = AppRouter::current())
            router->pushPage(router->createPage(ManualTopics::key(topic)));
    });
    return card;
}

} // namespace

ManualCardGrid::ManualCardGrid(QWidget *parent) : QWidget(parent)
{
    // The height is fixed by the content, but it follows the width, so the parent layout has to
    // ask heightForWidth().
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ManualCardGrid::addCard(QWidget *card)
{
    card->setParent(this);
    m_cards.append(card);
    // A new card may add a row, so the parent layout is told to ask for the size again.
    updateGeometry();
}

int ManualCardGrid::columnsFor(int width)
{
    // Both limits are exclusive: 900 gives three columns and 901 four, 600 gives two and 601
    // three. The result is at least 2, so dividing by it is always possible.
    if (width > 900)
        return 4;
    if (width > 600)
        return 3;
    return 2;
}

int ManualCardGrid::cardWidthFor(int width)
{
    const int cols = columnsFor(width);
    // Takes the gaps off first, then shares the rest. At 800 there are three columns: (800 - 24) /
    // 3 = 258, and the 2 pixels lost to rounding stay empty at the right edge.
    return (width - (cols - 1) * kGap) / cols;
}

QList<int> ManualCardGrid::rowHeights(int width) const
{
    const int cols = columnsFor(width);
    const int cardWidth = cardWidthFor(width);
    QList<int> heights;
    for (int i = 0; i < m_cards.size(); ++i) {
        // The first card of each row opens a new entry, so last() below always refers to the row
        // of card i, and an empty grid gives an empty list.
        if (i % cols == 0)
            heights.append(int(cardWidth / kAspect));
        // A card whose text needs more room than the proportions give makes its whole row taller.
        QWidget *card = m_cards.at(i);
        const int needed =
            card->hasHeightForWidth() ? card->heightForWidth(cardWidth) : card->minimumSizeHint().height();
        // With a starting height of 117, a card that needs 130 raises the whole row to 130, while
        // one that needs 100 leaves it alone.
        heights.last() = std::max(heights.last(), needed);
    }
    return heights;
}

int ManualCardGrid::heightForWidth(int width) const
{
    const QList<int> rows = rowHeights(width);
    int total = 0;
    for (int h : rows)
        total += h;
    // Gaps lie between rows, one fewer than the rows: two rows of 117 give 234 + 12 = 246. The
    // empty case is separate because the formula would give -12.
    return rows.isEmpty() ? 0 : total + (int(rows.size()) - 1) * kGap;
}

QSize ManualCardGrid::sizeHint() const
{
    // 800 is just a sample width, which means three columns; the real height comes from the actual
    // width.
    return QSize(800, heightForWidth(800));
}

QSize ManualCardGrid::minimumSizeHint() const
{
    return QSize(200, heightForWidth(200));
}

void ManualCardGrid::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int cols = columnsFor(w);
    const int cardWidth = cardWidthFor(w);
    const QList<int> rows = rowHeights(w);
    int y = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / cols;
        // At the start of each later row, y moves past the row before it. With three columns, card
        // 3 opens row 1 at 117 + 12 = 129.
        if (i > 0 && i % cols == 0)
            y += rows.at(row - 1) + kGap;
        m_cards[i]->setGeometry((i % cols) * (cardWidth + kGap), y, cardWidth, rows.at(row));
    }
    // Setting the height causes another resize, but the rows depend on the width alone, so the
    // next pass finds the heights equal and stops. Without the test the height would be set again
    // on each resize.
    if (height() != heightForWidth(w))
        setFixedHeight(heightForWidth(w));
    QWidget::resizeEvent(event);
}

const QList<DocumentacionIndexPage::Category> &DocumentacionIndexPage::categories()
{
    using namespace Manual;
    using T = ManualTopic;
    // Built on the first call and kept, so the returned reference stays valid. The order here is
    // the order on screen. The sixteen topics each appear once; a new topic needs an entry here to
    // get a card.
    static const QList<Category> all = {
        {QStringLiteral("settings"), QStringLiteral("Configuración Inicial"),
         {{QStringLiteral("store"), QStringLiteral("Taller"),
           QStringLiteral("Configurá datos del taller, país, moneda e impuestos"), Color::Orange, T::Taller},
          {QStringLiteral("people"), QStringLiteral("Usuarios"), QStringLiteral("Creá usuarios, gestioná roles y permisos"),
           Color::Purple, T::Usuarios},
          {QStringLiteral("assignment"), QStringLiteral("Config. Órdenes"),
           QStringLiteral("Tipos de equipo, estados personalizados"), Color::Blue, T::ConfigOrdenes},
          {QStringLiteral("payments"), QStringLiteral("Pagos"), QStringLiteral("Métodos de pago y políticas comerciales"),
           Color::Green, T::Pagos}}},
        {QStringLiteral("shield"), QStringLiteral("Sistema y Seguridad"),
         {{QStringLiteral("settings_applications"), QStringLiteral("Sistema"), QStringLiteral("Información, base de datos"),
           Color::BlueGrey, T::Sistema},
          {QStringLiteral("backup"), QStringLiteral("Backups Automáticos"),
           QStringLiteral("Programá copias de seguridad periódicas"), Color::Teal, T::BackupsAutomaticos}}},
        {QStringLiteral("work"), QStringLiteral("Operaciones Diarias"),
         {{QStringLiteral("devices"), QStringLiteral("Equipos"), QStringLiteral("Registrá y hacé seguimiento de equipos"),
           Color::Indigo, T::Equipos},
          {QStringLiteral("inventory_2"), QStringLiteral("Inventario"), QStringLiteral("Gestioná productos, stock y repuestos"),
           Color::DeepOrange, T::Inventario},
          {QStringLiteral("group_add"), QStringLiteral("Importar Clientes"), QStringLiteral("Importá clientes desde Excel o CSV"),
           Color::Cyan, T::ImportarClientes},
          {QStringLiteral("import_export"), QStringLiteral("Importar / Exportar"),
           QStringLiteral("Importá y exportá tu inventario desde Excel o CSV"), Color::Orange, T::ImportarExportar}}},
        {QStringLiteral("bar_chart"), QStringLiteral("Análisis y Reportes"),
         {{QStringLiteral("bar_chart"), QStringLiteral("Reportes"), QStringLiteral("Analizá métricas, gráficas y estadísticas"),
           Color::DeepPurple, T::Reportes}}},
        {QStringLiteral("print"), QStringLiteral("Hardware y Periféricos"),
         {{QStringLiteral("print"), QStringLiteral("Impresoras"), QStringLiteral("Configurá impresoras A4 y térmicas"),
           Color::DarkBlue, T::Impresoras},
          {QStringLiteral("qr_code_scanner"), QStringLiteral("Scanners"), QStringLiteral("Configurá lectores de códigos de barras"),
           Color::Amber, T::Scanners}}},
        {QStringLiteral("person"), QStringLiteral("Usuario y Navegación"),
         {{QStringLiteral("account_circle"), QStringLiteral("Mi Perfil"), QStringLiteral("Personalizá avatar, tema y cambiá PIN"),
           Color::Pink, T::MiPerfil},
          {QStringLiteral("explore"), QStringLiteral("Navegación"), QStringLiteral("Aprendé a moverte por el sistema"),
           Color::LightBlue, T::Navegacion},
          {QStringLiteral("logout"), QStringLiteral("Cerrar Sesión"), QStringLiteral("Cómo salir del sistema de forma segura"),
           Color::Red, T::CerrarSesion}}},
    };
    return all;
}

DocumentacionIndexPage::DocumentacionIndexPage(QWidget *parent) : ModulePage(QString(), parent)
{
    setObjectName(QStringLiteral("documentacion"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A page of the side bar: its header band, without a back arrow.
    m_header = new PageHeader(QStringLiteral("Manual de Usuario"), this);
    layout->addWidget(m_header);

    auto *scroll = new PlainScrollArea(this);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(28, 28, 28, 36);
    column->setSpacing(12);

    const Theme &theme = QuorvTheme::current();
    auto *band = new QFrame(content);
    band->setObjectName(QStringLiteral("manualIndexHeader"));
    // All three start as the theme's primary colour and differ only in opacity. They are written
    // through rgba() because QColor::name() leaves out the alpha by default.
    QColor from = theme.colors.primary, to = theme.colors.primary, border = theme.colors.primary;
    from.setAlphaF(0.08);
    to.setAlphaF(0.2);
    border.setAlphaF(0.3);
    band->setStyleSheet(QStringLiteral("QFrame#manualIndexHeader { border: 1px solid %1; border-radius: 16px;"
                                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %2, stop:1 %3); }")
                            .arg(QuorvTheme::rgba(border), QuorvTheme::rgba(from), QuorvTheme::rgba(to)));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 20, 20, 20);
    bandRow->setSpacing(16);
    auto *tile = new QFrame(band);
    tile->setObjectName(QStringLiteral("manualTile"));
    tile->setFixedSize(64, 64);
    tile->setStyleSheet(QStringLiteral("QFrame#manualTile { background: %1; border-radius: 16px; }")
                            .arg(theme.colors.primary.name()));
    auto *tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(new ThemeIcon(QStringLiteral("menu_book"), 36, QColor(Qt::white), tile), 0, Qt::AlignCenter);
    bandRow->addWidget(tile, 0, Qt::AlignTop);
    auto *bandText = new QVBoxLayout;
    bandText->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Manual Interactivo de Quorvex"), band);
    title->setWordWrap(true);
    QuorvTheme::setTextStyle(title, TextRole::TitleLarge);
    title->setStyleSheet(QStringLiteral("QLabel { font-weight: 700; }"));
    auto *subtitle =
        new QLabel(QStringLiteral("Guías paso a paso, tutoriales y documentación completa del sistema"), band);
    subtitle->setWordWrap(true);
    QuorvTheme::setTextStyle(subtitle, TextRole::BodyMedium);
    bandText->addWidget(title);
    bandText->addWidget(subtitle);
    bandRow->addLayout(bandText, 1);
    column->addWidget(band);

    for (const Category &category : categories()) {
        // Adds to the column's own spacing, so a category stands further from what precedes it
        // than its heading does from its grid.
        column->addSpacing(12);
        // The category's kit icon before its name.
        auto *heading = new IconHeading(category.icon, ThemeColor::Primary, category.title, content, 22,
                                        TextRole::TitleMedium);
        heading->setObjectName(QStringLiteral("manualCategory"));
        heading->titleLabel()->setStyleSheet(QStringLiteral("QLabel { font-weight: 700; }"));
        column->addWidget(heading);
        auto *grid = new ManualCardGrid(content);
        grid->setProperty("category", category.title);
        // Cards are added in list order, and the grid fills each row from left to right in that
        // same order.
        for (const Card &c : category.cards)
            grid->addCard(tarjeta(c, grid));
        column->addWidget(grid);
        m_grids.append(grid);
    }
    column->addStretch();
    scroll->setContent(content);
    layout->addWidget(scroll, 1);
    // Needs a first category with at least one card, since first() must not be called on an empty
    // list; here that is Taller.
    setDefaultFocusWidget(m_grids.first()->cards().first());
}
