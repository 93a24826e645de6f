/*
 * Turns a description of a manual page into widgets. Functions such as header(), table() and box()
 * fill Block values, and build() picks the widget builder by the block's kind, calling itself for
 * the blocks inside a box or a set of columns. A Block's fields are shared between kinds, so flag,
 * items and rows mean what the builder of that kind reads in them. Texts go through label(),
 * markedLabel() or muted(), which put the kit's icons in place of marks. Screenshots are read from
 * a root folder shared by the whole program, so setScreenshotRoot() has to run before the pages
 * that depend on it are built.
 */
#include "modules/documentacion/widgets/manual_blocks.h"

#include "shell/navigation/app_router.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/horizontal_scroll_area.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/leading_mark.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/theme_icon.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace Manual {
namespace {

// Ends in a slash, because ManualScreenshot puts the file name straight after it;
// setScreenshotRoot() keeps it so.
QString g_root = QStringLiteral(":/manual/");

QString css(const QColor &c)
{
    return QuorvTheme::rgba(c);
}

// Takes the colour by value, so the theme colour or block colour passed in keeps its own opacity.
QColor alpha(QColor c, double a)
{
    c.setAlphaF(a);
    return c;
}

// The theme is read at the moment a block is built. Style sheet strings made from these colours
// hold the values of that moment.
const ThemeColors &tc()
{
    return QuorvTheme::current().colors;
}

// Starts as plain text, so angle brackets in a manual's text aren't read as markup. It changes to
// rich text just when withInlineIcons() returns something; an empty result leaves the words as
// they are. extraCss is a list of declarations without a selector, since it is wrapped in "QLabel
// { }" here.
QLabel *label(const QString &text, TextRole role, QWidget *parent, const QString &extraCss = QString())
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    // A mark inside the words ("un botón de lápiz (✏️)") is the kit's icon in the line; readers
    // hear the words.
    if (const QString enLinea = LeadingMark::withInlineIcons(text, 16, parent ? parent->devicePixelRatioF() : 1.0);
        !enLinea.isEmpty()) {
        l->setTextFormat(Qt::RichText);
        l->setText(enLinea);
        // Without this, a screen reader would be given the rich text with its icon markup instead
        // of the words.
        l->setAccessibleName(LeadingMark::withoutMarks(text));
    }
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QuorvTheme::setTextStyle(l, role);
    if (!extraCss.isEmpty())
        l->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(extraCss));
    return l;
}

// A text that begins with a mark ("✅ Sí", "⚠️ Ignora filtro"): the mark as the kit icon before the
// words. A text without one is the plain label.
QWidget *markedLabel(const QString &text, TextRole role, QWidget *parent, const QString &extraCss = QString())
{
    // Four outcomes, tried in this order: no mark at the start (then the last word is looked at),
    // a font sign alone, a colour emoji alone, and a mark followed by words.
    const LeadingMark mark = LeadingMark::split(text);
    if (!mark.hasMark()) {
        // A mark after the words ("Estado 🔒"): the words, then the kit's icon.
        const qsizetype corte = text.trimmed().lastIndexOf(QLatin1Char(' '));
        // corte is a position in the trimmed text, so each use of it trims the text again. For
        // "Estado 🔒" it is 6: the last word is the mark and left(6) is "Estado". A single word has
        // no space, which gives an empty last word and so the plain label.
        const QString ultima = corte > 0 ? text.trimmed().mid(corte + 1) : QString();
        const LeadingMark cola = LeadingMark::split(ultima);
        // The last word must be a mark, with nothing after it, and a colour emoji. Anything else
        // falls back to label(), which can still place icons inside the line.
        if (!cola.hasMark() || !cola.text.isEmpty() || !LeadingMark::beginsWithColourEmoji(ultima))
            return label(text, role, parent, extraCss);
        auto *w = new QWidget(parent);
        w->setAccessibleName(text);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(label(text.trimmed().left(corte), role, w, extraCss));
        auto *icon = new ThemeIcon(cola.icon, 14, cola.color, w);
        icon->setFixedColor(cola.fixedColor);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        // The stretch takes the spare width, so the icon stays next to the words instead of moving
        // to the right edge.
        row->addStretch(1);
        return w;
    }
    if (mark.text.isEmpty() && !LeadingMark::beginsWithColourEmoji(text)) {
        // A sign of the font alone ("✓", "✗") reads as the text it is.
        return label(text, role, parent, extraCss);
    }
    if (mark.text.isEmpty()) {
        // A mark alone (a table's ✅ or ❌) is the value itself: the kit's icon, heard as the word
        // it stands for.
        auto *cell = new QLabel(parent);
        // Marks other than these two have no word here and keep their own character as the
        // accessible name.
        cell->setAccessibleName(mark.icon == QLatin1String("check_circle") ? QStringLiteral("Sí")
                                : mark.icon == QLatin1String("cancel")     ? QStringLiteral("No")
                                                                           : text);
        // The label's own text is empty in this form, so the original mark is kept as a property
        // for code that needs to know the cell's value.
        cell->setProperty("manualMark", text);
        // A QLabel works out its size from its own text and doesn't ask the layout placed inside
        // it. With no text it could shrink to nothing, so the icon's 16 px are reserved by hand.
        cell->setMinimumHeight(16);
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        auto *icon = new ThemeIcon(mark.icon, 16, mark.color, cell);
        icon->setFixedColor(mark.fixedColor);
        row->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignTop);
        row->addStretch(1);
        return cell;
    }
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new ThemeIcon(mark.icon, 16, mark.color, w);
    icon->setFixedColor(mark.fixedColor);
    row->addWidget(icon, 0, Qt::AlignTop);
    // Uses the text left after the split, so the mark isn't shown a second time beside its icon.
    row->addWidget(label(mark.text, role, w, extraCss), 1);
    return w;
}

// For secondary text. The tone is set after label() has applied the text style, and colour marks
// inside the words still become icons as in label().
QLabel *muted(const QString &text, TextRole role, QWidget *parent)
{
    QLabel *l = label(text, role, parent);
    QuorvTheme::setTone(l, QStringLiteral("muted"));
    return l;
}

// A declaration without selector, as the extraCss parameter of label() expects.
QString bold()
{
    return QStringLiteral("font-weight: 700;");
}

// A rounded box: a light tint of `color` outlined with a stronger one (the kit's tinted box).
PanelFrame *tintedFrame(const QColor &color, QWidget *parent)
{
    auto *f = new PanelFrame(PanelFrame::Look::Tint, color, parent);
    f->setObjectName(QStringLiteral("manualBox"));
    f->setRadius(10);
    return f;
}

// A shaded box: the highest surface tone, half transparent, without outline.
PanelFrame *shadedFrame(QWidget *parent)
{
    auto *f = new PanelFrame(PanelFrame::Look::Shade, QColor(), parent);
    f->setObjectName(QStringLiteral("manualBox"));
    f->setRadius(10);
    return f;
}

// Glyph and corner follow the tile's size in whole numbers: a 48 px tile has a 28 px glyph and a
// 12 px radius, a 36 px tile a 21 px glyph (108 / 5 rounded down) and a 9 px radius.
QWidget *iconTile(const QString &icon, const QColor &fill, const QColor &glyph, int size, QWidget *parent)
{
    auto *tile = new QFrame(parent);
    // The style sheet selects by this name, which keeps the fill and the radius from spreading to
    // the widgets inside the tile.
    tile->setObjectName(QStringLiteral("manualTile"));
    tile->setFixedSize(size, size);
    tile->setStyleSheet(QStringLiteral("QFrame#manualTile { background: %1; border-radius: %2px; }")
                            .arg(css(fill))
                            .arg(size / 4));
    auto *l = new QHBoxLayout(tile);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new ThemeIcon(icon, size * 3 / 5, glyph, tile), 0, Qt::AlignCenter);
    return tile;
}

// Leaves the kind's name on the finished widget, so a block can be found in the widget tree by
// what it is. w must not be null.
QWidget *tagged(QWidget *w, Kind kind)
{
    w->setProperty("manualBlock", kindName(kind));
    return w;
}

// b.flag chooses the band: tinted with the block's colour, or the neutral shade. The icon tile has
// the block's colour in both cases.
QWidget *buildHeader(const Block &b, QWidget *parent)
{
    QFrame *band = b.flag ? tintedFrame(b.color, parent) : shadedFrame(parent);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->addWidget(iconTile(b.icon, b.color, Qt::white, 48, band), 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(4);
    col->addWidget(label(b.title, TextRole::TitleMedium, band, bold()));
    col->addWidget(muted(b.text, TextRole::BodySmall, band));
    row->addLayout(col, 1);
    return band;
}

QWidget *buildSectionTitle(const Block &b, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ThemeIcon(b.icon, 22, b.color, w), 0, Qt::AlignTop);
    row->addWidget(label(b.title, TextRole::TitleSmall, w, bold()), 1);
    return w;
}

QWidget *buildBullet(const QString &text, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(10);
    auto *dot = new QFrame(w);
    dot->setObjectName(QStringLiteral("manualDot"));
    dot->setFixedSize(6, 6);
    dot->setStyleSheet(QStringLiteral("QFrame#manualDot { background: %1; border-radius: 3px; }").arg(css(Color::Grey600)));
    // Level with the first line of the text.
    auto *holder = new QVBoxLayout;
    holder->setContentsMargins(0, 7, 0, 0);
    holder->addWidget(dot);
    // Takes the rest of the height, so the dot stays by the first line when the text wraps over
    // several.
    holder->addStretch();
    row->addLayout(holder);
    row->addWidget(label(text, TextRole::BodySmall, w), 1);
    return w;
}

// b.flag is the recommendation: true gives the green check, false the red cross. The same value is
// left on the widget as the "recommended" property, so it can be read without looking at the icon.
QWidget *buildDoItem(const Block &b, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new ThemeIcon(b.flag ? QStringLiteral("check_circle") : QStringLiteral("cancel"), 18,
                                 b.flag ? Color::Green : Color::Red, w),
                   0, Qt::AlignTop);
    row->addWidget(label(b.text, TextRole::BodySmall, w), 1);
    w->setProperty("recommended", b.flag);
    return w;
}

// b.items is the heading row and b.rows the body. The rows are independent horizontal layouts and
// not one grid, so the columns line up because all rows share out their width by the same ratios.
// A row should therefore have as many cells as the heading.
QWidget *buildTable(const Block &b, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("manualTable"));
    frame->setStyleSheet(QStringLiteral("QFrame#manualTable { border: 1px solid %1; border-radius: 8px; }"
                                        "QFrame#manualTableHead { background: %2; border-top-left-radius: 8px;"
                                        " border-top-right-radius: 8px; }")
                             .arg(css(tc().divider), css(alpha(tc().surfaceContainerHighest, 0.5))));
    auto *col = new QVBoxLayout(frame);
    // One pixel on each side leaves room for the frame's border, which the shaded heading would
    // otherwise cover.
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);
    auto fila = [&](const QStringList &cells, bool head) {
        auto *rowWidget = new QFrame(frame);
        if (head)
            rowWidget->setObjectName(QStringLiteral("manualTableHead"));
        auto *grid = new QHBoxLayout(rowWidget);
        grid->setContentsMargins(10, 8, 10, 8);
        grid->setSpacing(10);
        for (int i = 0; i < cells.size(); ++i) {
            QWidget *l = head ? markedLabel(cells[i], TextRole::LabelSmall, rowWidget, bold())
                              : markedLabel(cells[i], TextRole::BodySmall, rowWidget);
            l->setMinimumWidth(10);
            // Ignoring the size hint lets the stretch factors alone decide the width. If the text
            // had a say, a long cell would widen its column in its own row and the columns would
            // no longer line up.
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // A column without a ratio counts as 1.0. Stretch factors are whole numbers, hence the
            // factor of ten: 1.5 becomes 15 and 1.0 becomes 10, so the first column is half as
            // wide again as the second. Digits beyond the first decimal are cut off.
            const double ratio = i < int(b.ratios.size()) ? b.ratios[size_t(i)] : 1.0;
            grid->addWidget(l, int(ratio * 10), Qt::AlignTop);
        }
        col->addWidget(rowWidget);
    };
    fila(b.items, true);
    for (const QStringList &r : b.rows)
        fila(r, false);
    return frame;
}

// Serves three kinds: the starting values are those of a tip, and a warning or an info block
// replaces both the colour and the icon. b.flag sets the text in a monospaced font; info() is the
// function that offers it.
QWidget *buildTintBox(const Block &b, QWidget *parent)
{
    QColor color = Color::Green;
    QString icon = QStringLiteral("lightbulb");
    if (b.kind == Kind::Warning) {
        color = Color::Orange;
        icon = QStringLiteral("warning_amber");
    } else if (b.kind == Kind::Info) {
        color = Color::Blue;
        icon = QStringLiteral("info_outline");
    }
    QFrame *box = tintedFrame(color, parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    row->addWidget(new ThemeIcon(icon, 20, color, box), 0, Qt::AlignTop);
    // The box's icon says what it is: a mark at the start of its text would say it twice.
    QLabel *l = label(LeadingMark::split(b.text).text, TextRole::BodySmall, box,
                      b.flag ? QStringLiteral("font-family: monospace;") : QString());
    row->addWidget(l, 1);
    return box;
}

// A valid colour asks for a tinted box with padding and an icon in its heading. An invalid one
// gives a bare list with the theme's primary colour on the numbers. An empty title leaves the
// heading out, and an empty icon falls back to the numbered list.
QWidget *buildSteps(const Block &b, QWidget *parent)
{
    const bool boxed = b.color.isValid();
    const QColor accent = boxed ? b.color : tc().primary;
    QFrame *w = boxed ? tintedFrame(accent, parent) : new QFrame(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(boxed ? 14 : 0, boxed ? 14 : 0, boxed ? 14 : 0, boxed ? 14 : 0);
    col->setSpacing(8);
    if (!b.title.isEmpty()) {
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        if (boxed)
            head->addWidget(new ThemeIcon(b.icon.isEmpty() ? QStringLiteral("format_list_numbered") : b.icon, 20,
                                          accent, w),
                            0, Qt::AlignTop);
        head->addWidget(label(b.title, boxed ? TextRole::TitleSmall : TextRole::BodyMedium, w,
                              QStringLiteral("font-weight: %1;").arg(boxed ? 700 : 600)),
                        1);
        col->addLayout(head);
    }
    for (int i = 0; i < b.items.size(); ++i) {
        auto *row = new QHBoxLayout;
        // Each step is a row of its own in the column, numbered from 1 by its place in the list,
        // so the texts should not carry numbers themselves.
        row->setSpacing(10);
        // The kit's pill as a round badge: its number in the shade of the accent that reads on it.
        auto *badge = new Badge(QString::number(i + 1), QStringLiteral("paso"), w);
        badge->setObjectName(QStringLiteral("manualBadge"));
        badge->setColor(accent);
        badge->setRound(22);
        row->addWidget(badge, 0, Qt::AlignTop);
        row->addWidget(label(b.items[i], TextRole::BodySmall, w), 1);
        col->addLayout(row);
    }
    return w;
}

// Each row holds the bold heading first and the muted text under it second. value() gives an empty
// string for an entry that isn't there, so a short row leaves a blank label instead of reading
// past the end.
QWidget *buildProblems(const Block &b, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    for (const QStringList &p : b.rows) {
        QFrame *card = shadedFrame(w);
        auto *c = new QVBoxLayout(card);
        c->setContentsMargins(12, 10, 12, 10);
        c->setSpacing(4);
        auto *head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(new ThemeIcon(QStringLiteral("report_problem"), 16, Color::Orange, card), 0, Qt::AlignTop);
        // The problem's icon stands before it: a mark in its text would say it twice.
        head->addWidget(label(LeadingMark::split(p.value(0)).text, TextRole::BodySmall, card, bold()), 1);
        c->addLayout(head);
        c->addWidget(muted(p.value(1), TextRole::BodySmall, card));
        col->addWidget(card);
    }
    return w;
}

// A row is icon, title, text and, if wanted, a colour of its own as a fourth entry.
QWidget *buildIconCards(const Block &b, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    for (const QStringList &c : b.rows) {
        // The size is checked because value(3) on a short row would give an empty string, and with
        // it an invalid colour instead of the block's.
        const QColor color = c.size() > 3 ? QColor(c[3]) : b.color;
        QFrame *card = tintedFrame(color, w);
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        row->addWidget(iconTile(c.value(0), alpha(color, 0.18), color, 36, card), 0, Qt::AlignTop);
        auto *text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(label(c.value(1), TextRole::TitleSmall, card, bold()));
        text->addWidget(muted(c.value(2), TextRole::BodySmall, card));
        row->addLayout(text, 1);
        col->addWidget(card);
    }
    return w;
}

// The whole card is the button. Its title is also handed to the panel, apart from the label that
// shows it.
QWidget *buildLinkCard(const Block &b, QWidget *parent)
{
    auto *card = new ClickablePanel(PanelFrame::Look::Tint, b.color, b.title, parent);
    card->setObjectName(QStringLiteral("manualLinkCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(iconTile(b.icon, b.color, Qt::white, 40, card), 0, Qt::AlignVCenter);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    QLabel *t = label(b.title, TextRole::TitleSmall, card, bold());
    QLabel *d = muted(b.text, TextRole::BodySmall, card);
    // label() makes text selectable, and a selectable label keeps mouse presses for itself. Both
    // labels give that up so a click on the words reaches the card.
    t->setTextInteractionFlags(Qt::NoTextInteraction);
    d->setTextInteractionFlags(Qt::NoTextInteraction);
    text->addWidget(t);
    text->addWidget(d);
    row->addLayout(text, 1);
    row->addWidget(new ThemeIcon(QStringLiteral("chevron_right"), 22, ThemeColor::Icon, card));
    // Copied out because the click comes long after this function has returned, when the Block
    // that b refers to may be gone.
    const ManualTopic topic = b.link;
    // The card is also the context object, so the connection ends with it. With no current router
    // the click does nothing.
    QObject::connect(card, &QAbstractButton::clicked, card, [topic] {
        if (AppRouter *router = AppRouter::current())
            router->pushPage(router->createPage(ManualTopics::key(topic)));
    });
    return card;
}

// Each row is a name, a colour and an optional third entry; the word "base" there adds a small
// caption under the name.
QWidget *buildChips(const Block &b, QWidget *parent)
{
    QFrame *outer = shadedFrame(parent);
    auto *outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(4, 4, 4, 4);
    // The one strip that scrolls sideways on purpose: on a narrow window the chips keep their row.
    auto *scroll = new HorizontalScrollArea(outer);
    scroll->setObjectName(QStringLiteral("manualChipsScroll"));
    // The strip fills the viewport when there is room, and the stretch at its end then keeps the
    // chips to the left. When the chips need more, the strip keeps their width and scrolls.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *strip = new QWidget(scroll);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    for (size_t i = 0; i < b.rows.size(); ++i) {
        const QStringList &s = b.rows[i];
        const QColor color(s.value(1));
        QFrame *chip = tintedFrame(color, strip);
        chip->setMinimumWidth(96);
        auto *c = new QVBoxLayout(chip);
        c->setContentsMargins(10, 8, 10, 8);
        c->setSpacing(0);
        QLabel *name = label(s.value(0), TextRole::BodySmall, chip, QStringLiteral("font-weight: 600;"));
        name->setAlignment(Qt::AlignCenter);
        // label() wraps by default. A wrapping name would let the chip get narrower instead of
        // making the strip scroll.
        name->setWordWrap(false);
        c->addWidget(name);
        if (s.value(2) == QLatin1String("base")) {
            QLabel *base = muted(QStringLiteral("base"), TextRole::LabelSmall, chip);
            base->setAlignment(Qt::AlignCenter);
            c->addWidget(base);
        }
        row->addWidget(chip);
        // Arrows stand between chips: three chips get two arrows and a single chip none. The test
        // adds 1 to i rather than subtracting from size(), which is unsigned and would wrap round
        // on an empty list.
        if (i + 1 < b.rows.size())
            row->addWidget(new ThemeIcon(QStringLiteral("arrow_forward"), 16, ThemeColor::Icon, strip));
    }
    row->addStretch();
    scroll->setWidget(strip);
    // Measured once the chips are in the strip, since its size hint comes from them. The added 14
    // px are part of the fixed height, so taller chips need no change here.
    scroll->setFixedHeight(strip->sizeHint().height() + 14);
    outerLayout->addWidget(scroll);
    return outer;
}

// b.flag leaves out the heading; expandables() sets it to use the same folding items for other
// content.
QWidget *buildFaq(const Block &b, QWidget *parent)
{
    auto *w = new QWidget(parent);
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    if (!b.flag) {
        auto *head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new ThemeIcon(QStringLiteral("quiz"), 22, tc().primary, w));
        head->addWidget(label(QStringLiteral("Preguntas frecuentes"), TextRole::TitleSmall, w, bold()), 1);
        col->addLayout(head);
    }
    for (const QStringList &qa : b.rows)
        col->addWidget(new ManualFaqItem(qa.value(0), qa.value(1), w));
    return w;
}

// Builds the blocks in order, with parent as the owner of each, and adds them to layout, which
// must be the layout of that same parent. It returns parent so the caller can pass it on as the
// finished widget.
QWidget *buildChildren(const std::vector<Block> &blocks, Shot shot, QWidget *parent, QBoxLayout *layout)
{
    for (const Block &c : blocks)
        layout->addWidget(build(c, shot, parent));
    return parent;
}

} // namespace

// These strings are the values of the "manualBlock" property, so changing one affects whatever
// looks blocks up by it. The switch has no default, which lets a compiler that checks enumerations
// point out a kind without a name.
QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Header: return QStringLiteral("header");
    case Kind::SectionTitle: return QStringLiteral("section");
    case Kind::Paragraph: return QStringLiteral("paragraph");
    case Kind::Note: return QStringLiteral("note");
    case Kind::Bullet: return QStringLiteral("bullet");
    case Kind::DoItem: return QStringLiteral("do");
    case Kind::Table: return QStringLiteral("table");
    case Kind::Tip: return QStringLiteral("tip");
    case Kind::Warning: return QStringLiteral("warning");
    case Kind::Info: return QStringLiteral("info");
    case Kind::Steps: return QStringLiteral("steps");
    case Kind::Problems: return QStringLiteral("problems");
    case Kind::IconCards: return QStringLiteral("cards");
    case Kind::Screenshot: return QStringLiteral("screenshot");
    case Kind::LinkCard: return QStringLiteral("link");
    case Kind::Box: return QStringLiteral("box");
    case Kind::Columns: return QStringLiteral("columns");
    case Kind::Chips: return QStringLiteral("chips");
    case Kind::Faq: return QStringLiteral("faq");
    case Kind::Custom: return QStringLiteral("custom");
    }
    return QString();
}

// The single way from a Block to a widget. shot is handed down unchanged to nested blocks, so the
// screenshots of one call share one form. A new kind needs a case here as well as in kindName(): w
// starts as null and tagged() uses it without a check.
QWidget *build(const Block &b, Shot shot, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (b.kind) {
    case Kind::Header: w = buildHeader(b, parent); break;
    case Kind::SectionTitle: w = buildSectionTitle(b, parent); break;
    case Kind::Paragraph: w = markedLabel(b.text, TextRole::BodyMedium, parent); break;
    case Kind::Note: w = muted(b.text, TextRole::BodySmall, parent); break;
    case Kind::Bullet: w = buildBullet(b.text, parent); break;
    case Kind::DoItem: w = buildDoItem(b, parent); break;
    case Kind::Table: w = buildTable(b, parent); break;
    case Kind::Tip:
    case Kind::Warning:
    case Kind::Info: w = buildTintBox(b, parent); break;
    case Kind::Steps: w = buildSteps(b, parent); break;
    case Kind::Problems: w = buildProblems(b, parent); break;
    case Kind::IconCards: w = buildIconCards(b, parent); break;
    case Kind::Screenshot: w = new ManualScreenshot(b.text, shot, parent); break;
    case Kind::LinkCard: w = buildLinkCard(b, parent); break;
    case Kind::Chips: w = buildChips(b, parent); break;
    case Kind::Faq: w = buildFaq(b, parent); break;
    case Kind::Custom:
        // The block must carry a function, as calling an empty std::function throws, and that
        // function must return a widget, which is used on the next line. The block's title isn't
        // displayed; it becomes the accessible name.
        w = b.custom(parent);
        w->setAccessibleName(b.title);
        break;
    case Kind::Box: {
        QFrame *f = tintedFrame(b.color, parent);
        auto *col = new QVBoxLayout(f);
        col->setContentsMargins(14, 14, 14, 14);
        col->setSpacing(8);
        if (!b.title.isEmpty()) {
            auto *head = new QHBoxLayout;
            head->setSpacing(8);
            if (!b.icon.isEmpty())
                head->addWidget(new ThemeIcon(b.icon, 20, b.color, f), 0, Qt::AlignTop);
            // With an icon of its own the box drops a mark from the title, so two icons don't
            // stand side by side. Without one, markedLabel() turns the title's mark into the icon.
            head->addWidget(b.icon.isEmpty() ? markedLabel(b.title, TextRole::TitleSmall, f, bold())
                                             : label(LeadingMark::split(b.title).text, TextRole::TitleSmall, f, bold()),
                            1);
            col->addLayout(head);
        }
        // The children go into the box's own frame under the heading, and that frame comes back as
        // w.
        w = buildChildren(b.children, shot, f, col);
        break;
    }
    case Kind::Columns: {
        auto *c = new QWidget(parent);
        auto *row = new QHBoxLayout(c);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // Equal stretch gives the columns equal shares of the width, and top alignment keeps a
        // short column from being centred beside a tall one.
        for (const Block &child : b.children)
            row->addWidget(build(child, shot, c), 1, Qt::AlignTop);
        w = c;
        break;
    }
    }
    return tagged(w, b.kind);
}

// Adds the closing slash when it isn't there: ":/manual" and ":/manual/" both end up as
// ":/manual/". Screenshots read the root in their constructor, so those already built keep their
// picture.
void setScreenshotRoot(const QString &root)
{
    g_root = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

QString screenshotRoot()
{
    return g_root;
}

Block header(const QString &icon, const QColor &tile, const QString &title, const QString &subtitle, bool tintedBand)
{
    Block b{Kind::Header};
    b.icon = icon;
    b.color = tile;
    b.title = title;
    b.text = subtitle;
    b.flag = tintedBand;
    return b;
}

Block section(const QString &icon, const QColor &color, const QString &title)
{
    Block b{Kind::SectionTitle};
    b.icon = icon;
    b.color = color;
    b.title = title;
    return b;
}

// Shared by the kinds whose content is one string. info() and doItem() add their flag to the
// result.
static Block textBlock(Kind kind, const QString &text)
{
    Block b{kind};
    b.text = text;
    return b;
}

Block paragraph(const QString &text) { return textBlock(Kind::Paragraph, text); }
Block note(const QString &text) { return textBlock(Kind::Note, text); }
Block bullet(const QString &text) { return textBlock(Kind::Bullet, text); }
Block tip(const QString &text) { return textBlock(Kind::Tip, text); }
Block warning(const QString &text) { return textBlock(Kind::Warning, text); }
// The text is a file name relative to screenshotRoot(), not something to display, though the box
// for a missing picture does show it.
Block screenshot(const QString &file) { return textBlock(Kind::Screenshot, file); }

Block info(const QString &text, bool monospace)
{
    Block b = textBlock(Kind::Info, text);
    b.flag = monospace;
    return b;
}

Block doItem(bool recommended, const QString &text)
{
    Block b = textBlock(Kind::DoItem, text);
    b.flag = recommended;
    return b;
}

// ratios go by column position and may be shorter than headings; buildTable() counts the rest as
// 1.0.
Block table(const QStringList &headings, std::vector<QStringList> rows, std::vector<double> ratios)
{
    Block b{Kind::Table};
    b.items = headings;
    b.rows = std::move(rows);
    b.ratios = std::move(ratios);
    return b;
}

// Pass an invalid QColor for the plain list; any valid colour makes buildSteps() draw the tinted
// box.
Block steps(const QString &title, const QStringList &steps, const QColor &accent)
{
    Block b{Kind::Steps};
    b.title = title;
    b.items = steps;
    b.color = accent;
    return b;
}

// The order within a pair matters: the first string becomes the bold heading, the second the muted
// text.
Block problems(std::vector<QStringList> pairs)
{
    Block b{Kind::Problems};
    b.rows = std::move(pairs);
    return b;
}

// color applies to the cards whose row has no fourth entry.
Block iconCards(const QColor &color, std::vector<QStringList> cards)
{
    Block b{Kind::IconCards};
    b.color = color;
    b.rows = std::move(cards);
    return b;
}

Block linkCard(ManualTopic topic, const QString &icon, const QColor &color, const QString &title, const QString &text)
{
    Block b{Kind::LinkCard};
    b.link = topic;
    b.icon = icon;
    b.color = color;
    b.title = title;
    b.text = text;
    return b;
}

Block box(const QColor &color, const QString &icon, const QString &title, std::vector<Block> inner)
{
    Block b{Kind::Box};
    b.color = color;
    b.icon = icon;
    b.title = title;
    b.children = std::move(inner);
    return b;
}

Block columns(std::vector<Block> inner)
{
    Block b{Kind::Columns};
    b.children = std::move(inner);
    return b;
}

Block chips(std::vector<QStringList> states)
{
    Block b{Kind::Chips};
    b.rows = std::move(states);
    return b;
}

// Turns each pair into a row of two strings, question then answer, the form buildFaq() reads.
Block faq(std::vector<std::pair<QString, QString>> items)
{
    Block b{Kind::Faq};
    for (auto &qa : items)
        b.rows.push_back({qa.first, qa.second});
    return b;
}

// The kind stays Faq, so the finished widget is tagged "faq" as well; the flag is the one
// difference.
Block expandables(std::vector<std::pair<QString, QString>> items)
{
    Block b = faq(std::move(items));
    b.flag = true;
    return b;
}

Block custom(const QString &name, std::function<QWidget *(QWidget *)> make)
{
    Block b{Kind::Custom};
    b.title = name;
    b.custom = std::move(make);
    return b;
}

} // namespace Manual

// ---- ManualScreenshot ------------------------------------------------------------------------

namespace {
// Height of the band that Plain400 fills, and the limit on the picture's height in the framed
// forms. PlainFree doesn't use it.
constexpr int kBand = 400;
// 16,777,216 pixels, or 64 MiB at four bytes each. A picture of 4096 x 4096 is exactly at the
// limit and accepted; 5000 x 4000 is refused.
constexpr qint64 kMaxPixels = 16 * 1024 * 1024;
} // namespace

ManualScreenshot::ManualScreenshot(const QString &file, Manual::Shot shot, QWidget *parent)
    : QWidget(parent), m_file(file), m_shot(shot)
{
    setAccessibleName(file);
    QImageReader reader(Manual::screenshotRoot() + file);
    // A damaged or enormous asset must not take the page down: refuse it and show the box.
    const QSize size = reader.size();
    // The size comes from the reader before the pixels are decoded, so a refused picture never
    // takes up its memory. An absent or unreadable file gives an invalid size and goes on to
    // read(), whose failure supplies the error text. The product is made in 64 bits so large sides
    // can't overflow it.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels) {
        m_error = QStringLiteral("Imagen demasiado grande");
    } else {
        m_image = reader.read();
        if (m_image.isNull())
            m_error = reader.errorString();
    }
    // True for a refused picture as much as for a failed read; from here on the two are treated
    // alike.
    m_missing = m_image.isNull();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMinimumWidth(120);
    if (m_missing) {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(12, 12, 12, 12);
        col->setSpacing(6);
        col->addStretch();
        QColor iconColor = Manual::Color::Grey400, nameColor = Manual::Color::Grey600;
        QString icon = QStringLiteral("broken_image");
        if (m_shot == Manual::Shot::FramedOrange) {
            iconColor = Manual::Color::Orange300;
            nameColor = Manual::Color::Orange400;
        } else if (m_shot == Manual::Shot::FramedRed || m_shot == Manual::Shot::FramedRedDetail) {
            iconColor = Manual::Color::Red400;
            nameColor = Manual::Color::Red600;
            icon = QStringLiteral("warning_amber");
        }
        col->addWidget(new ThemeIcon(icon, m_shot == Manual::Shot::FramedOrange ? 40 : 56, iconColor, this), 0,
                       Qt::AlignHCenter);
        // lines above 1 turns on wrapping and caps the height at that many lines plus 2 px, so a
        // long error message can't push the other contents out of the fixed box. The transparent
        // background lets the box drawn in paintEvent() show through.
        auto add = [&](const QString &text, const QString &style, int lines) {
            auto *l = new QLabel(text, this);
            l->setTextFormat(Qt::PlainText);
            l->setAlignment(Qt::AlignCenter);
            l->setWordWrap(lines > 1);
            l->setStyleSheet(QStringLiteral("QLabel { %1 background: transparent; }").arg(style));
            if (lines > 1)
                l->setMaximumHeight(l->fontMetrics().lineSpacing() * lines + 2);
            col->addWidget(l);
            return l;
        };
        if (m_shot == Manual::Shot::FramedRed || m_shot == Manual::Shot::FramedRedDetail)
            add(QStringLiteral("Error al cargar:"),
                QStringLiteral("font-weight: 700; font-size: 13px; color: %1;").arg(Manual::Color::Red700.name()), 1);
        add(m_file, QStringLiteral("font-family: monospace; font-size: 12px; color: %1;").arg(nameColor.name()), 1);
        // Of the five forms this one alone shows the reason; the others keep it in m_error without
        // displaying it.
        if (m_shot == Manual::Shot::FramedRedDetail) {
            QLabel *detail = add(m_error, QStringLiteral("font-size: 10px; color: %1;").arg(Manual::Color::Red500.name()), 3);
            detail->setObjectName(QStringLiteral("manualScreenshotError"));
        }
        col->addStretch();
    }
    // A first height for the 600 px that sizeHint() also assumes. resizeEvent() replaces it once
    // the real width is known.
    setFixedHeight(heightForWidth(600));
}

// Names the kind of box shown in place of the picture, or returns an empty string when the picture
// was loaded. Both plain forms share the grey box.
QString ManualScreenshot::missingBox() const
{
    if (!m_missing)
        return QString();
    switch (m_shot) {
    case Manual::Shot::Plain400:
    case Manual::Shot::PlainFree: return QStringLiteral("grey");
    case Manual::Shot::FramedOrange: return QStringLiteral("orange");
    case Manual::Shot::FramedRed: return QStringLiteral("red");
    case Manual::Shot::FramedRedDetail: return QStringLiteral("red-detail");
    }
    return QString();
}

// Where the picture lies for a given widget width. heightForWidth() and paintEvent() both take it
// from here, so the reserved height and the drawing agree. They deal with a missing picture before
// calling it.
QRect ManualScreenshot::pictureRect(int width) const
{
    const QSize img = m_image.size();
    switch (m_shot) {
    case Manual::Shot::Plain400: {
        // Scaled down to fit the band, never enlarged, centred.
        const QSize s = img.boundedTo(img.scaled(width, kBand, Qt::KeepAspectRatio));
        // At a width of 600, a 1200 x 800 picture becomes 600 x 400 at (0, 0). One of 300 x 200
        // would scale up to 600 x 400, but boundedTo() brings it back to 300 x 200, placed at
        // (150, 100).
        return QRect(QPoint((width - s.width()) / 2, (kBand - s.height()) / 2), s);
    }
    case Manual::Shot::PlainFree: {
        // Fills the full width, so a small picture is enlarged: 300 x 200 at a width of 600
        // becomes 400 high. The test avoids a division by zero.
        const int h = img.width() > 0 ? img.height() * width / img.width() : 0;
        return QRect(0, 0, width, h);
    }
    default: {
        // The 2 px less leave one on each side for the outline. With a width of 602, a 1200 x 800
        // picture is drawn 600 x 400 at (1, 9), and heightForWidth() adds 18 for the 9 px above
        // and below. A smaller picture stays at the left.
        const QSize s = img.boundedTo(img.scaled(width - 2, kBand, Qt::KeepAspectRatio));
        return QRect(QPoint(1, 9), s);
    }
    }
}

// A missing picture has a fixed height whatever the width: 160 for the orange box with its smaller
// icon, 200 for the others.
int ManualScreenshot::heightForWidth(int width) const
{
    if (m_missing)
        return m_shot == Manual::Shot::FramedOrange ? 160 : 200;
    switch (m_shot) {
    case Manual::Shot::Plain400: return kBand;
    case Manual::Shot::PlainFree: return pictureRect(width).height();
    default: return pictureRect(width).height() + 18;
    }
}

QSize ManualScreenshot::sizeHint() const
{
    return QSize(600, heightForWidth(600));
}

// The height is fixed to suit the current width, so the present height is also the least one.
QSize ManualScreenshot::minimumSizeHint() const
{
    return QSize(120, height());
}

void ManualScreenshot::resizeEvent(QResizeEvent *event)
{
    // The height follows the width in the proportional forms.
    const int wanted = heightForWidth(event->size().width());
    // setFixedHeight() brings another resize event. The wanted height depends on the width alone,
    // so that second pass finds it already in place and the chain stops.
    if (wanted != height())
        setFixedHeight(wanted);
    QWidget::resizeEvent(event);
}

void ManualScreenshot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half pixel inset puts the middle of a 1 px pen on pixel centres, so the border is sharp
    // and isn't cut off at the widget's edge.
    const QRectF all = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_missing) {
        QColor fill = Manual::Color::Grey200, border = Manual::Color::Grey300;
        if (m_shot == Manual::Shot::FramedOrange)
            fill = Manual::Color::Orange50, border = Qt::transparent;
        else if (m_shot == Manual::Shot::FramedRed || m_shot == Manual::Shot::FramedRedDetail)
            fill = Manual::Color::Red50, border = Qt::transparent;
        // A transparent border has alpha 0 and means no pen at all, which is how the orange and
        // red boxes go without an outline.
        p.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(all, 10, 10);
        return;
    }
    const QRect target = pictureRect(width());
    QPainterPath clip;
    clip.addRoundedRect(QRectF(target), 10, 10);
    // The clip rounds the picture's corners. It is lifted before the outline is drawn, because
    // that line lies just outside the picture and would be clipped away.
    p.save();
    p.setClipPath(clip);
    p.drawImage(target, m_image);
    p.restore();
    if (m_shot != Manual::Shot::Plain400 && m_shot != Manual::Shot::PlainFree) {
        p.setPen(QPen(Manual::Color::Grey300, 1));
        p.setBrush(Qt::NoBrush);
        // Half a pixel outwards puts the 1 px line in the margin that pictureRect() leaves around
        // a framed picture, so it covers none of the image.
        p.drawRoundedRect(QRectF(target).adjusted(-0.5, -0.5, 0.5, 0.5), 10, 10);
    }
}

// ---- ManualFaqItem ---------------------------------------------------------------------------

ManualFaqItem::ManualFaqItem(const QString &question, const QString &answer, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("manualFaq"));
    // A plain QWidget subclass doesn't paint the border from its style sheet unless this attribute
    // is set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#manualFaq { border: 1px solid %1; border-radius: 10px; }")
                      .arg(QuorvTheme::rgba(QuorvTheme::current().colors.divider)));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(1, 1, 1, 1);
    col->setSpacing(0);
    // A panel rather than a tool button: a long question wraps instead of being cut.
    m_toggle = new ClickablePanel(PanelFrame::Look::Plain, QColor(), question, this);
    m_toggle->setObjectName(QStringLiteral("manualFaqToggle"));
    // The checked state of this panel is the record of whether the item is open; no separate flag
    // is kept.
    m_toggle->setCheckable(true);
    m_toggle->setRadius(10);
    auto *row = new QHBoxLayout(m_toggle);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    m_question = new QLabel(question, m_toggle);
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);
    QuorvTheme::setTextStyle(m_question, TextRole::BodyMedium);
    m_question->setStyleSheet(QStringLiteral("QLabel { font-weight: 500; }"));
    row->addWidget(m_question, 1);
    m_arrow = new ThemeIcon(QStringLiteral("expand_more"), 22, ThemeColor::Icon, m_toggle);
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    col->addWidget(m_toggle);
    m_answer = new QLabel(answer, this);
    m_answer->setTextFormat(Qt::PlainText);
    m_answer->setWordWrap(true);
    m_answer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_answer->setContentsMargins(12, 0, 12, 12);
    QuorvTheme::setTextStyle(m_answer, TextRole::BodySmall);
    col->addWidget(m_answer);
    // A click changes the checked state, and that signal brings the answer and the arrow into
    // line.
    connect(m_toggle, &QAbstractButton::toggled, this, &ManualFaqItem::setExpanded);
    // Comes last because it uses the toggle, the answer and the arrow. The panel starts unchecked,
    // so no signal is sent here and the call just hides the answer.
    setExpanded(false);
}

bool ManualFaqItem::isExpanded() const
{
    return m_toggle->isChecked();
}

// Reached both from code and from the toggle's signal. Called from code with a new state,
// setChecked() sends the signal and this method runs once more inside itself; there the states
// already match, so it goes no deeper. The outer call then repeats the same settings without
// effect.
void ManualFaqItem::setExpanded(bool expanded)
{
    if (m_toggle->isChecked() != expanded)
        m_toggle->setChecked(expanded);
    m_answer->setVisible(expanded);
    m_arrow->setName(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
}
