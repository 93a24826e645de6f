// The page kit's pieces as a page uses them: real widgets in a window, driven by QTest.

#include "core/theme/color_contrast.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/floating_action_button.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/form_snapshot.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/layout_utils.h"
#include "shared/widgets/list_page_frame.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"
#include "shell/navigation/module_page.h"
#include "shared/widgets/quorv_theme.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <functional>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// Rows read when their text is first asked for, as a list that reads its rows a page at a time.
class FilasPorLeer : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    // Asks whether the row's text has been read, as a bool. It stands outside Qt's own roles, so
    // QStringListModel never sees it: data() answers it before reaching the base class.
    static constexpr int LeidaRole = Qt::UserRole + 1;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Answered before anything is recorded, so AltoPorTexto can ask whether a row was read
        // without that question turning it into a read row.
        if (role == LeidaRole)
            return leidas.contains(index.row());
        // The mark is set before the text is handed back. A painter and a delegate that measures
        // by the text therefore both leave the row marked, while asking for other roles, or taking
        // the whole stringList(), leaves it unread.
        if (role == Qt::DisplayRole)
            leidas.insert(index.row());
        return QStringListModel::data(index, role);
    }
    // Mutable because data() is const and still records reads. The set holds row numbers, not
    // texts: after insertRows(0, 3) the marks stay at their positions, so row 0 still counts as
    // read if the former row 0 was.
    mutable QSet<int> leidas;
};

// 24 pixels a line, the text wrapped at 8 pixels a character in the list's width; a row not read
// yet is laid out at a provisional 30 pixels.
class AltoPorTexto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The one formula for a row's true height. It is static so that filasMalPuestas() can work out
    // the expected height without a delegate. At a width of 400 a line holds 50 characters: 10
    // characters give 24 pixels, 70 give 48 and 140 give 72.
    static int alto(const QString &texto, int ancho)
    {
        // A width under 8 pixels would give zero characters a line and a division by zero just
        // below, hence the floor of one.
        const int porLinea = qMax(1, ancho / 8);
        // The division rounds up: 70 characters at 50 a line are (70 + 49) / 50 = 2 lines. An
        // empty text comes out as 0 lines and is raised to one, so no row has height zero.
        return 24 * qMax(1, int((texto.size() + porLinea - 1) / porLinea));
    }
    // The height changes once the row has been read, without the model announcing any change. That
    // is the situation the list has to cope with: it first lays rows out with the provisional
    // answer and finds the real one later.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width comes from the viewport, not from the option's rectangle, so the wrapping
        // follows the space really left for rows, a scroll bar taken off. filasMalPuestas()
        // measures with the same width; the two must stay alike or correct rows would be reported.
        const auto *vista = qobject_cast<const QAbstractItemView *>(option.widget);
        const int ancho = vista ? vista->viewport()->width() : option.rect.width();
        // The question goes through LeidaRole because index.data() would itself mark the row as
        // read. True heights are multiples of 24, so a row left at the provisional 30 can't pass
        // for a measured one.
        if (!index.data(FilasPorLeer::LeidaRole).toBool())
            return {ancho, 30};
        return {ancho, alto(index.data().toString(), ancho)};
    }
};

// What is wrong with the rows on screen: a height other than their own, a gap or an overlap.
QStringList filasMalPuestas(const ActivatableListView &lista, const QStringListModel &modelo)
{
    // The faults are collected instead of asserted here, so the caller can print every misplaced
    // row in one message. An empty list means that all rows on screen stand right.
    QStringList errores;
    QRect anterior;
    const QRect vista = lista.viewport()->rect();
    // Rows are walked in model order, which is also their order from top to bottom. That lets each
    // one be compared with the visible row before it.
    for (int f = 0; f < modelo.rowCount(); ++f) {
        const QRect r = lista.visualRect(modelo.index(f));
        if (!r.isValid() || !vista.intersects(r))
            continue;
        // The text is taken from stringList() and not through data(), so checking a row doesn't
        // mark it as read and can't alter what the list under test sees.
        const int alto = AltoPorTexto::alto(modelo.stringList().at(f), lista.viewport()->width());
        if (r.height() != alto)
            errores << QStringLiteral("row %1 height %2 != %3").arg(f).arg(r.height()).arg(alto);
        // QRect::bottom() is the last pixel row inside the rectangle: a row at top 0 with height
        // 48 has bottom 47, and its neighbour must start at 48. A larger top is a gap, a smaller
        // one an overlap. The first visible row has nothing above it to be compared with.
        if (anterior.isValid() && r.top() != anterior.bottom() + 1)
            errores << QStringLiteral("row %1 starts at %2, the one above ends at %3").arg(f).arg(r.top()).arg(anterior.bottom());
        anterior = r;
    }
    // Without this an empty view, or a list scrolled past its rows, would give no errors and count
    // as correct.
    if (!anterior.isValid())
        errores << QStringLiteral("no row on screen");
    return errores;
}

// Lengths repeat as 70, 10 and 140 characters, so neighbouring rows differ in height: at 50
// characters a line they take 2, 1 and 3 lines. The letter changes with each row and starts over
// after 26.
QStringList textosDeAltos(int filas)
{
    QStringList textos;
    for (int i = 0; i < filas; ++i)
        textos << QString(i % 3 == 0 ? 70 : i % 3 == 1 ? 10 : 140, QChar(u'a' + i % 26));
    return textos;
}

// The smallest concrete page: its reload() does nothing, so a header can be built on a real
// ModulePage without any data behind it.
class PaginaDePrueba : public ModulePage {
public:
    using ModulePage::ModulePage;
    explicit PaginaDePrueba(QWidget *parent) : ModulePage(QString(), parent) {}
    void reload() override {}
};
} // namespace

// Qt Test runs the private slots in the order they are declared here, and a slot named like
// another plus "_data" supplies the rows that QFETCH reads in it. The theme is shared by the whole
// application, so the tests that switch to the dark one end by applying the light one again for
// those that follow.
class TstPageKit : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so widgets are measured and coloured by the light theme
    // unless a test applies another.
    void initTestCase() { QuorvTheme::apply(QuorvTheme::lightTheme()); }

    void emptyStateButtonActs();
    void headerButtonsKeepOneOrder_data();
    void headerButtonsKeepOneOrder();
    void statesSwitchAndRetry();
    void fabStaysInTheCorner();
    void fabLeavesRoomUnderTheContent();
    void listRoomForTheFabScrollsWithTheRows();
    void listRowsStandAtTheirHeights_data();
    void listRowsStandAtTheirHeights();
    void listEndKeyReachesTheLastRow();
    void listScrolledDownKeepsItsRowsWhenLaidOutAgain();
    void searchFieldClearsAndDrawsItsIcon();

    void dialogContentScrollsInsteadOfBeingCut_data();
    void dialogContentScrollsInsteadOfBeingCut();
    void dialogFollowsASmallerWindow();
    void dangerDialogDefaultsToCancel();
    void dialogButtonsFollowOneGrammar_data();
    void dialogButtonsFollowOneGrammar();
    void dialogGrowsWithItsContent();
    void dialogTitleIconAndCloseButton();

    void fieldKeepsItsLength_data();
    void fieldKeepsItsLength();
    void elidedLabelKeepsItsFullText();

    void floatingLabelStaysClearOfTheBorder_data();
    void floatingLabelStaysClearOfTheBorder();
    void dropDownFieldShowsErrorAndIcon();

    void detailBarHasOneHeightAndElides();
    void badgeTextReadsOnItsTint_data();
    void badgeTextReadsOnItsTint();
    void textTakesTheShadeOfItsTint_data();
    void textTakesTheShadeOfItsTint();
    void textWithAColourOfItsOwnKeepsIt();
    void ownSheetSetsAColourOrNot_data();
    void ownSheetSetsAColourOrNot();
    void clearedLayoutLeavesNothingBehind();
    void formSnapshotTellsTypedInput();
    void discardQuestionAsksAndAnswers_data();
    void discardQuestionAsksAndAnswers();
};

// Follows one empty state through its life on screen: without an action, with one reached by mouse
// and by keyboard, and without one again. The changes are made while the widget is shown, so they
// have to take effect without showing it anew.
void TstPageKit::emptyStateButtonActs()
{
    EmptyState empty;
    empty.show(QStringLiteral("person_outline"), QStringLiteral("Aún no tienes clientes registrados"), QString());
    empty.resize(500, 400);
    // The class's own show(), which takes the icon and the texts, hides the one inherited from
    // QWidget, so the plain one has to be named in full.
    empty.QWidget::show();
    QVERIFY(QTest::qWaitForWindowExposed(&empty));
    QVERIFY(!empty.actionButton()->isVisible());
    QVERIFY(!empty.textLabel()->isVisible());

    int calls = 0;
    empty.setAction(QStringLiteral("Crear mi primer cliente"), [&calls] { ++calls; });
    QVERIFY(empty.actionButton()->isVisible());
    QCOMPARE(empty.actionButton()->accessibleName(), QStringLiteral("Crear mi primer cliente"));
    QTest::mouseClick(empty.actionButton(), Qt::LeftButton);
    QCOMPARE(calls, 1);
    // Space on the focused button has to reach the same callback as the click, which takes the
    // count from 1 to 2.
    empty.actionButton()->setFocus();
    QTest::keyClick(empty.actionButton(), Qt::Key_Space);
    QCOMPARE(calls, 2);

    empty.clearAction();
    QVERIFY(!empty.actionButton()->isVisible());
    QCOMPARE(empty.titleLabel()->accessibleName(), QStringLiteral("Aún no tienes clientes registrados"));
}

// Each letter adds one thing, in the order written: o is the page's own button, r refresh, h help
// and m the menu. A leading dash leaves the search field out.
void TstPageKit::headerButtonsKeepOneOrder_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("fixed order") << QStringLiteral("orhm");
    QTest::newRow("reversed") << QStringLiteral("mhro");
    QTest::newRow("help first") << QStringLiteral("hmor");
    QTest::newRow("no menu") << QStringLiteral("hro");
    QTest::newRow("refresh only") << QStringLiteral("r");
    // Without a search field the buttons stand on the title row (the dashboard, the reports).
    QTest::newRow("no search, help first") << QStringLiteral("-hr");
    QTest::newRow("no search, every button") << QStringLiteral("-mhro");
}

// The header is filled in the order the row gives, then judged three ways against one fixed order:
// the list buttons() returns, the positions on screen, and the path of the Tab key through the
// whole window.
void TstPageKit::headerButtonsKeepOneOrder()
{
    QFETCH(QString, order);
    // A page beside a side bar's entry, its header built with the page, the page's content (a
    // list's button) made before the header got its search field, as list pages are.
    QWidget ventana;
    ventana.resize(1100, 300);
    auto *fila = new QHBoxLayout(&ventana);
    fila->addWidget(new QPushButton(QStringLiteral("Dashboard"), &ventana));
    auto *pagina = new PaginaDePrueba(&ventana);
    fila->addWidget(pagina, 1);
    QWidget &page = *pagina;
    auto *header = new PageHeader(QStringLiteral("Equipos"), &page);
    auto *contenido = new QPushButton(QStringLiteral("Nuevo Equipo"), &page);
    // The dash only speaks of the search field; the loop over the letters skips it, so "-hr" adds
    // help and then refresh.
    const bool conBusqueda = !order.startsWith(QLatin1Char('-'));
    if (conBusqueda)
        header->addSearch(QStringLiteral("Buscar..."));
    QWidget *own = nullptr;
    for (const QChar c : order) {
        if (c == QLatin1Char('-'))
            continue;
        if (c == QLatin1Char('o'))
            header->addButton(own = new IconButton(QStringLiteral("filter_list"), QStringLiteral("Filtrar")));
        else if (c == QLatin1Char('r'))
            header->addRefresh(QStringLiteral("Refrescar"));
        else if (c == QLatin1Char('h'))
            header->addHelp(ManualTopic::Equipos, QStringLiteral("Ayuda sobre Equipos"));
        else
            header->addMenu(new QMenu);
    }
    auto *col = new QVBoxLayout(&page);
    col->addWidget(header);
    col->addWidget(contenido);
    col->addStretch(1);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    QCoreApplication::processEvents();

    // The fixed order is own button, refresh, help, menu. Those the row didn't add are null and
    // drop out: "hro" expects own, refresh, help. The casts give the braces one element type,
    // which the loop over them needs.
    QList<QWidget *> expected;
    for (QWidget *w : {own, static_cast<QWidget *>(header->refreshButton()), static_cast<QWidget *>(header->helpButton()),
                       static_cast<QWidget *>(header->menuButton())})
        if (w)
            expected << w;
    QCOMPARE(header->buttons(), expected);
    // As laid out on screen, left to right, after the search field.
    int x = conBusqueda ? header->searchField()->geometry().right() : 0;
    // Each button must start to the right of the one before it. The first is held against the
    // search field's right edge, or against 0 when there is no search field.
    for (QWidget *w : expected) {
        QVERIFY2(w->isVisible(), qPrintable(w->accessibleName()));
        QVERIFY2(w->geometry().left() > x, qPrintable(w->accessibleName()));
        x = w->geometry().left();
    }
    // Tab goes the same way: from the side bar to the search field, along the row, whatever the
    // order of adding, and then to the page's content.
    QList<QWidget *> paradas;
    // The focus chain is a ring, so the walk starts after the window and ends on coming back to
    // it. It also passes widgets that Tab doesn't stop at, such as labels and layout containers;
    // these and the hidden ones are left out.
    for (QWidget *w = ventana.nextInFocusChain(); w != &ventana; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->isHidden())
            paradas << w;
    // Both prepends work from the front, so the search field goes in first and the side bar's
    // button then lands before it. The result is side bar, search field, header buttons, content.
    if (conBusqueda)
        expected.prepend(header->searchField());
    expected.prepend(fila->itemAt(0)->widget());
    expected.append(contenido);
    QCOMPARE(paradas, expected);
}

// The frame's one ContentStates is taken through loading, error, content and empty, and after each
// step the widget on top is compared with the view of that state.
void TstPageKit::statesSwitchAndRetry()
{
    QWidget page;
    page.resize(700, 500);
    auto *frame = new ListPageFrame(QStringLiteral("Clientes"), &page);
    ContentStates *states = frame->states();
    auto *list = new QListView;
    states->setContent(list);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Handing over the content is not enough to show it: the states stay on loading until
    // showContent() is called.
    QCOMPARE(states->state(), ContentStates::State::Loading);
    QCOMPARE(states->currentWidget(), states->loadingView());

    // The spy has to exist before the click, as it records only signals sent after its creation.
    QSignalSpy retry(states, &ContentStates::retryRequested);
    states->showError(QStringLiteral("No se pudieron cargar los clientes"),
                      QStringLiteral("La base de datos está ocupada; probá de nuevo en unos segundos."));
    QCOMPARE(states->currentWidget(), states->errorView());
    QVERIFY(states->retryButton()->isVisible());
    QCOMPARE(states->retryButton()->text(), QStringLiteral("Reintentar"));
    QTest::mouseClick(states->retryButton(), Qt::LeftButton);
    QCOMPARE(retry.count(), 1);

    states->showContent();
    QCOMPARE(states->currentWidget(), list);
    states->showEmpty();
    QCOMPARE(states->currentWidget(), states->emptyState());
}

void TstPageKit::fabStaysInTheCorner()
{
    QWidget page;
    page.resize(800, 600);
    auto *frame = new ListPageFrame(QStringLiteral("Equipos"), &page);
    FloatingActionButton *fab = frame->addFab(QStringLiteral("Nuevo Equipo"), QStringLiteral("add"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The sizes grow and then shrink again, so a button that moved only outwards with the frame
    // would be caught by the last one.
    for (const QSize size : {QSize(800, 600), QSize(1280, 800), QSize(900, 650)}) {
        page.resize(size);
        // QRect::bottomRight() is the last pixel inside the button, so one is added each way to
        // get its outer edge, which can be compared with the frame's width and height. The check
        // is retried because the button may be moved only when the resize event has been handled.
        QTRY_COMPARE(fab->geometry().bottomRight() + QPoint(1, 1),
                     QPoint(frame->width(), frame->height()) - QPoint(FloatingActionButton::kMargin,
                                                                      FloatingActionButton::kMargin));
    }
}

// The list ends above the floating button: the button never covers a row or a card's bottom,
// whether the list scrolls or not; without the button the list reaches the bottom again.
void TstPageKit::fabLeavesRoomUnderTheContent()
{
    QWidget page;
    page.resize(900, 650);
    auto *frame = new ListPageFrame(QStringLiteral("Clientes"), &page);
    auto *list = new ActivatableListView(frame);
    frame->states()->setContent(list);
    frame->states()->showContent();
    FloatingActionButton *fab = frame->addFab(QStringLiteral("Nuevo Cliente"), QStringLiteral("person_add"));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Gives the content's lower edge in the frame's coordinates, the ones the button's geometry is
    // compared in. It is the first pixel row after the content, so being equal to the button's top
    // still means no overlap. As a lambda it is measured afresh at every retry.
    const auto contentBottom = [&] { return frame->states()->mapTo(frame, QPoint(0, frame->states()->height())).y(); };
    QTRY_VERIFY2(contentBottom() <= fab->geometry().top(),
                 qPrintable(QStringLiteral("content ends at %1, button starts at %2").arg(contentBottom()).arg(fab->y())));
    // Hiding the button must give its room back and showing it must take the room again, so the
    // space has to follow the button's visibility and not just its creation.
    fab->hide();
    QTRY_COMPARE(contentBottom(), frame->height());
    fab->show();
    QTRY_VERIFY(contentBottom() <= fab->geometry().top());
}

// Here the room belongs to the list and scrolls with the rows, unlike the test above, where the
// content area itself ends higher. Uniform rows of a known height let the scroll range be worked
// out by hand.
void TstPageKit::listRoomForTheFabScrollsWithTheRows()
{
    // 40-pixel rows in a 300-pixel list with 88 pixels of room for the button.
    QStringListModel model;
    ActivatableListView list;
    list.setModel(&model);
    list.setUniformItemSizes(true);
    list.setStyleSheet(QStringLiteral("QListView::item { height: 40px; }"));
    list.setBottomSpace(FloatingActionButton::kListBottomSpace);
    list.resize(300, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // With 3 rows, 120 + 88 = 208 pixels fit in 300 and nothing scrolls. With 6, the rows alone
    // would fit at 240, but 240 + 88 = 328 does not, so the room itself must bring the scrolling.
    // With 40 the rows overflow by themselves.
    for (const int rows : {3, 6, 40}) {
        QStringList texts;
        for (int i = 0; i < rows; ++i)
            texts << QStringLiteral("Fila %1").arg(i);
        model.setStringList(texts);
        QCoreApplication::processEvents();
        // The view reaches the list's bottom edge: no blank band that cuts a row short above it.
        QCOMPARE(list.viewport()->geometry().bottom(), list.contentsRect().bottom());
        // At the end, the last row stands whole with the room below it.
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        const QRect last = list.visualRect(model.index(rows - 1));
        // The row's last pixel plus the room must still lie inside the viewport. When nothing
        // scrolls this holds as well: the third of three rows ends at pixel 119, and 119 + 88 is
        // 207.
        QVERIFY2(last.bottom() + FloatingActionButton::kListBottomSpace <= list.viewport()->height(),
                 qPrintable(QStringLiteral("%1 filas: la última termina en %2").arg(rows).arg(last.bottom())));
        // A list whose rows and room fit does not scroll at all.
        QCOMPARE(list.verticalScrollBar()->maximum() == 0, rows * 40 + FloatingActionButton::kListBottomSpace <= 300);
    }
}

// Rows of many heights, laid out before they were read: the rows on screen stand at their own
// heights when drawn, after any change that moves or measures them, and a drawing without change
// measures none of them again.
void TstPageKit::listRowsStandAtTheirHeights_data()
{
    // The column names the change made to a list already drawn once; the test turns each word into
    // an action. The empty one changes nothing and shows that a second drawing alone keeps the
    // rows right.
    QTest::addColumn<QString>("cambio");
    QTest::newRow("nothing") << QString();
    QTest::newRow("longer text") << QStringLiteral("texto");
    QTest::newRow("narrower") << QStringLiteral("ancho");
    QTest::newRow("taller") << QStringLiteral("alto");
    QTest::newRow("scrolled to rows not read") << QStringLiteral("desplazar");
    QTest::newRow("rows added above") << QStringLiteral("filas");
}

void TstPageKit::listRowsStandAtTheirHeights()
{
    // The list is drawn and checked, changed, drawn and checked again, and finally drawn without
    // any change to compare the measure count. The first check matters by itself: painting is what
    // reads the rows, and so what turns their provisional heights into real ones.
    QFETCH(QString, cambio);
    FilasPorLeer modelo(textosDeAltos(400));
    AltoPorTexto delegado;
    ActivatableListView lista;
    lista.setItemDelegate(&delegado);
    lista.setModel(&modelo);
    lista.resize(400, 300);
    lista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista));
    // repaint() paints before it returns, while update() would only queue it. The rows are thus
    // read and put right by the time they are checked.
    lista.viewport()->repaint();
    QStringList errores = filasMalPuestas(lista, modelo);
    QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QLatin1String("; "))));

    // Row 1 had 10 characters and gets 200: at 50 a line it goes from one line to four, and the
    // rows below it have to move down.
    if (cambio == QLatin1String("texto"))
        modelo.setData(modelo.index(1), QString(200, u'z'));
    else if (cambio == QLatin1String("ancho"))
        lista.resize(250, 300);
    else if (cambio == QLatin1String("alto"))
        lista.resize(400, 600);
    else if (cambio == QLatin1String("desplazar"))
        lista.verticalScrollBar()->setValue(lista.verticalScrollBar()->maximum() / 2);
    else if (cambio == QLatin1String("filas")) {
        // The new rows come in empty at the top and then get 100, 150 and 200 characters, so they
        // push the others down once on insertion and again as they grow.
        modelo.insertRows(0, 3);
        for (int i = 0; i < 3; ++i)
            modelo.setData(modelo.index(i), QString(100 + 50 * i, u'n'));
    }
    // The change may only have posted its layout work; it is let through first, so the repaint
    // that follows draws the rows in their new places.
    QCoreApplication::processEvents();
    lista.viewport()->repaint();
    errores = filasMalPuestas(lista, modelo);
    QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QLatin1String("; "))));

    // The count is taken after the rows have settled. Three more drawings must leave it as it is,
    // since measuring during each paint would make the cost of every redraw grow with the rows
    // shown.
    const int medidas = lista.rowMeasures();
    for (int i = 0; i < 3; ++i)
        lista.viewport()->repaint();
    QCOMPARE(lista.rowMeasures(), medidas);
}

// The End key goes to the last row while a batched layout is still on its first rows: the last
// rows stand whole at their own heights, the last one above the key line.
void TstPageKit::listEndKeyReachesTheLastRow()
{
    // With 3000 rows laid out 50 at a time, the last ones are far beyond the first batch when the
    // key arrives. The list has to place rows it has neither laid out nor read.
    FilasPorLeer modelo(textosDeAltos(3000));
    AltoPorTexto delegado;
    ActivatableListView lista;
    lista.setItemDelegate(&delegado);
    lista.setLayoutMode(QListView::Batched);
    lista.setBatchSize(50);
    // The actions give the current row something to offer by keyboard, and with it the key line at
    // the bottom, which takes room that the last row must not stand under.
    lista.setRowActions([](const QModelIndex &i) {
        return QList<RowAction>{RowAction::edit(i.data().toString(), [] {})};
    });
    lista.setModel(&modelo);
    lista.resize(400, 300);
    lista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista));
    lista.setFocus();
    // Focus may arrive through the event loop, so it is waited for before any key is sent.
    QTRY_VERIFY(lista.hasFocus());
    lista.setCurrentIndex(modelo.index(0));
    QTest::keyClick(&lista, Qt::Key_End);
    QCOMPARE(lista.currentIndex().row(), modelo.rowCount() - 1);
    lista.viewport()->repaint();
    const QRect ultima = lista.visualRect(modelo.index(modelo.rowCount() - 1));
    QVERIFY2(lista.viewport()->rect().contains(ultima),
             qPrintable(QStringLiteral("last row %1..%2 in %3").arg(ultima.top()).arg(ultima.bottom()).arg(lista.viewport()->height())));
    // Checked before the intersection: a null rectangle intersects nothing, so without a key line
    // on screen the next check would pass for the wrong reason.
    QVERIFY(!lista.keyHintRect().isEmpty());
    QVERIFY(!lista.keyHintRect().intersects(ultima));
    const QStringList errores = filasMalPuestas(lista, modelo);
    QVERIFY2(errores.isEmpty(), qPrintable(errores.join(QLatin1String("; "))));
    // Home comes back to the first row.
    QTest::keyClick(&lista, Qt::Key_Home);
    // The way back is held to the exact pixel: row 0 is current and starts at the very top of the
    // viewport, so no leftover offset remains from the jump to the end.
    QCOMPARE(lista.currentIndex().row(), 0);
    QCOMPARE(lista.visualRect(modelo.index(0)).top(), 0);
}

// A list laid out in batches, scrolled far down, keeps the rows it shows when a row comes or goes.
void TstPageKit::listScrolledDownKeepsItsRowsWhenLaidOutAgain()
{
    // Uniform rows and a plain model keep heights out of this test, which is about the scroll
    // position alone.
    QStringList textos;
    for (int i = 0; i < 3000; ++i)
        textos << QStringLiteral("Fila %1").arg(i);
    QStringListModel modelo(textos);
    ActivatableListView lista;
    lista.setUniformItemSizes(true);
    lista.setLayoutMode(QListView::Batched);
    lista.setBatchSize(50);
    lista.setModel(&modelo);
    lista.resize(400, 300);
    lista.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lista));
    // Row 2000 lies 40 batches of 50 down. A new layout that began again with its first batch
    // would have no such row to show, and the list would jump towards the top.
    lista.scrollTo(modelo.index(2000), QAbstractItemView::PositionAtTop);
    const QModelIndex arriba = lista.indexAt(QPoint(10, 1));
    QVERIFY(arriba.row() > 1900);
    // The row is added at the very end and then taken away there, so nothing above it changes and
    // the same row must stay under the same point both times. The model ends with its 3000 rows
    // again.
    for (const bool agregar : {true, false}) {
        if (agregar)
            modelo.insertRows(modelo.rowCount(), 1);
        else
            modelo.removeRows(modelo.rowCount() - 1, 1);
        QCoreApplication::processEvents();
        lista.viewport()->repaint();
        QCOMPARE(lista.indexAt(QPoint(10, 1)).row(), arriba.row());
    }
}

void TstPageKit::searchFieldClearsAndDrawsItsIcon()
{
    SearchField field(QStringLiteral("Buscar clientes..."));
    field.resize(400, field.sizeHint().height());
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QCOMPARE(field.accessibleName(), QStringLiteral("Buscar clientes..."));
    QCOMPARE(field.iconRect().size(), QSize(SearchField::kIconSize, SearchField::kIconSize));
    // The text starts right after the magnifier, not a wide gap further.
    const QRect text = field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With no text typed the cursor stands where the text will begin. It must lie past the icon's
    // last pixel column and at most 16 pixels from it: an icon ending at 30 allows a start from 31
    // to 46.
    QVERIFY2(text.left() > field.iconRect().right() && text.left() - field.iconRect().right() <= 16,
             qPrintable(QStringLiteral("icon ends at %1, text starts at %2")
                            .arg(field.iconRect().right())
                            .arg(text.left())));
    // The magnifier is painted: icon-coloured pixels inside its square.
    const QImage img = field.grab().toImage();
    // Counts the dark pixels in the icon's square, a lightness under 200 of 255. The comparison
    // adds 1 or 0. A geometry check alone would pass with the icon's place left blank, so more
    // than 20 such pixels are asked for.
    int inked = 0;
    for (int y = field.iconRect().top(); y <= field.iconRect().bottom(); ++y)
        for (int x = field.iconRect().left(); x <= field.iconRect().right(); ++x)
            inked += img.pixelColor(x, y).lightness() < 200;
    QVERIFY2(inked > 20, qPrintable(QString::number(inked)));

    // The clear button goes with the text: hidden while the field is empty, there after the first
    // typed letters, and gone once triggering it has emptied the field.
    QVERIFY(!field.clearAction()->isVisible());
    field.setFocus();
    QTest::keyClicks(&field, "ana");
    QVERIFY(field.clearAction()->isVisible());
    field.clearAction()->trigger();
    QCOMPARE(field.text(), QString());
    QVERIFY(!field.clearAction()->isVisible());
}

// Pairs a window's size with a number of fields and says whether the content must scroll. Fourteen
// fields overflow both sizes; the short forms must show without a scroll bar.
void TstPageKit::dialogContentScrollsInsteadOfBeingCut_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("fields");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("900x650, few fields") << QSize(900, 650) << 2 << false;
    QTest::newRow("900x650, many fields") << QSize(900, 650) << 14 << true;
    QTest::newRow("1280x800, many fields") << QSize(1280, 800) << 14 << true;
    QTest::newRow("1280x800, five fields") << QSize(1280, 800) << 5 << false;
}

// The fields go into the scrolled content, while the title and the buttons stay outside it. That
// is why the latter are held against the dialog's own rectangle and the fields against the scroll
// area's viewport.
void TstPageKit::dialogContentScrollsInsteadOfBeingCut()
{
    QFETCH(QSize, window);
    QFETCH(int, fields);
    QFETCH(bool, scrolls);
    QWidget win;
    win.resize(window);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    FormDialog dialog(QStringLiteral("Editar Cliente"), &win);
    QList<TextField *> all;
    for (int i = 0; i < fields; ++i) {
        all << new TextField(QStringLiteral("Campo %1").arg(i + 1), &dialog);
        dialog.contentLayout()->addWidget(all.last());
    }
    QPushButton *save = dialog.addButtons(QStringLiteral("Guardar"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QVERIFY2(dialog.height() <= window.height() - FormDialog::kWindowMargin,
             qPrintable(QStringLiteral("dialog %1 high").arg(dialog.height())));
    // Title and buttons always show whole.
    QVERIFY(dialog.rect().contains(dialog.titleLabel()->geometry()));
    QVERIFY(dialog.rect().contains(save->geometry()));
    QVERIFY(dialog.rect().contains(dialog.cancelButton()->geometry()));
    QScrollBar *bar = dialog.scrollArea()->verticalScrollBar();
    // A maximum of 0 means that the content fits, so the range tells whether it scrolls without
    // depending on how the bar is drawn.
    QCOMPARE(bar->maximum() > 0, scrolls);
    QCOMPARE(dialog.scrollArea()->horizontalScrollBar()->isVisible(), false);
    if (!scrolls) {
        // Everything shows whole without scrolling.
        for (TextField *f : all)
            QVERIFY(dialog.scrollArea()->viewport()->rect().contains(
                QRect(f->mapTo(dialog.scrollArea()->viewport(), QPoint(0, 0)), f->size())));
    } else {
        // The last field is reachable by scrolling.
        bar->setValue(bar->maximum());
        // The end of the scroll range must bring the last field in whole. Its position is mapped
        // to the viewport only now, since it moves with the scrolling.
        TextField *last = all.last();
        QVERIFY(dialog.scrollArea()->viewport()->rect().contains(
            QRect(last->mapTo(dialog.scrollArea()->viewport(), QPoint(0, 0)), last->size())));
    }
}

void TstPageKit::dialogButtonsFollowOneGrammar_data()
{
    QTest::addColumn<QString>("order"); // c: cancel, s: second choice, k: confirming, in the page's order
    QTest::addColumn<int>("variant");
    QTest::newRow("cancel, second, confirm") << QStringLiteral("csk") << int(ButtonVariant::Filled);
    QTest::newRow("confirm first") << QStringLiteral("kcs") << int(ButtonVariant::Filled);
    QTest::newRow("second last") << QStringLiteral("cks") << int(ButtonVariant::Danger);
    QTest::newRow("no second choice") << QStringLiteral("kc") << int(ButtonVariant::Danger);
}

// Whatever order a page adds them in: "Cancelar" a text button at the left, the second choice
// beside the one filled (or red) confirming button at the right.
void TstPageKit::dialogButtonsFollowOneGrammar()
{
    // The buttons are kept by role while they are added in the row's order, so the checks below
    // can speak of cancel, second and confirm whatever the order was.
    QFETCH(QString, order);
    QFETCH(int, variant);
    FormDialog dialog(QStringLiteral("Resetear datos"));
    // Gives the row room to spread, so that the checks on its ends tell something: at 480 wide,
    // "Cancelar" must start before 160 and the confirming button must end beyond 320.
    dialog.setLeastWidth(480);
    QPushButton *cancel = nullptr, *second = nullptr, *confirm = nullptr;
    for (const QChar c : order) {
        if (c == QLatin1Char('c'))
            cancel = dialog.addCancelButton();
        else if (c == QLatin1Char('s'))
            second = dialog.addSecondaryButton(QStringLiteral("No hice backup"));
        else
            confirm = dialog.addConfirmButton(QStringLiteral("Sí, ya hice backup"), ButtonVariant(variant));
    }
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(cancel->property("variant").toString(), QStringLiteral("text"));
    QCOMPARE(confirm->property("variant").toString(), QuorvTheme::variantName(ButtonVariant(variant)));
    QVERIFY(cancel->x() < confirm->x());
    // One row: a text button is lower than a filled one, their middles meet.
    QVERIFY(qAbs(cancel->geometry().center().y() - confirm->geometry().center().y()) <= 1);
    // The row's ends: "Cancelar" against the left margin, the confirming button against the right.
    QVERIFY(cancel->x() < dialog.width() / 3);
    QVERIFY(confirm->geometry().right() > dialog.width() * 2 / 3);
    // Without an "s" in the order there is no second button and the pointer is null.
    if (second) {
        QCOMPARE(second->property("variant").toString(), QStringLiteral("outlined"));
        QVERIFY(second->x() > cancel->x() && second->x() < confirm->x());
        QVERIFY(qAbs(second->geometry().center().y() - confirm->geometry().center().y()) <= 1);
    }
    // Enter never confirms a destructive action.
    QCOMPARE(confirm->isDefault(), variant != int(ButtonVariant::Danger));
}

// Unlike the test above, the window changes after the dialog is open, so the dialog has to follow
// its parent's resize and not only measure it when shown.
void TstPageKit::dialogFollowsASmallerWindow()
{
    QWidget win;
    win.resize(1280, 800);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    FormDialog dialog(QStringLiteral("Importar Clientes"), &win);
    // Fourteen fields overflow even a window of 1280x800, so the dialog opens at the height its
    // window allows and not at that of its content.
    for (int i = 0; i < 14; ++i)
        dialog.contentLayout()->addWidget(new TextField(QStringLiteral("Campo %1").arg(i + 1), &dialog));
    dialog.addButtons(QStringLiteral("Importar"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    win.resize(900, 650);
    QTRY_VERIFY(dialog.height() <= 650 - FormDialog::kWindowMargin);
}

// The default button is what Return presses in a dialog. With the danger variant that has to be
// cancel, so a stray Return rejects; with the variant left out the confirming button is filled and
// is the default itself.
void TstPageKit::dangerDialogDefaultsToCancel()
{
    FormDialog dialog(QStringLiteral("Eliminar equipo"));
    QPushButton *remove = dialog.addButtons(QStringLiteral("Eliminar"), ButtonVariant::Danger);
    QCOMPARE(remove->property("variant").toString(), QStringLiteral("danger"));
    QVERIFY(dialog.cancelButton()->isDefault());
    QVERIFY(!remove->isDefault());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    FormDialog form(QStringLiteral("Editar Cliente"));
    QPushButton *save = form.addButtons(QStringLiteral("Guardar"));
    QCOMPARE(save->property("variant").toString(), QStringLiteral("filled"));
    QVERIFY(save->isDefault());
}

// An error appearing under a field while the dialog is shown makes the dialog taller (up to the
// window) instead of hiding the field's end behind a scroll bar.
void TstPageKit::dialogGrowsWithItsContent()
{
    // The window is large enough for both errors to fit, so growing is possible and a scroll bar
    // would have no excuse.
    QWidget win;
    win.resize(1280, 800);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    FormDialog dialog(QStringLiteral("Nueva nota"), &win);
    auto *first = new TextField(QStringLiteral("Título"), &dialog);
    auto *second = new TextField(QStringLiteral("Nota"), &dialog, TextField::Mode::MultiLine);
    dialog.contentLayout()->addWidget(first);
    dialog.contentLayout()->addWidget(second);
    dialog.addButtons(QStringLiteral("Guardar"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Taken once the dialog is on screen, so the comparison is between two real layouts and not
    // with a size from before showing.
    const int before = dialog.height();
    first->setErrorText(QStringLiteral("El título es requerido"));
    second->setErrorText(QStringLiteral("La nota no puede estar vacía"));
    QTRY_VERIFY(dialog.height() > before);
    // Being taller is not enough: a range of 0 shows that the dialog grew by all that the two
    // messages needed.
    QCOMPARE(dialog.scrollArea()->verticalScrollBar()->maximum(), 0);
}

void TstPageKit::dialogTitleIconAndCloseButton()
{
    FormDialog dialog(QStringLiteral("Nueva nota"));
    // Neither part exists until asked for; both getters return null before that, so callers have
    // to test them.
    QVERIFY(!dialog.titleIcon() && !dialog.closeButton());
    dialog.setTitleIcon(QStringLiteral("sticky_note_2"));
    QCOMPARE(dialog.titleIcon()->name(), QStringLiteral("sticky_note_2"));
    QCOMPARE(dialog.titleIcon()->color(), ThemeColor::Primary);
    IconButton *close = dialog.addCloseButton();
    // A second call returns the button already there and doesn't put another one in the title row.
    QCOMPARE(dialog.addCloseButton(), close);
    QCOMPARE(close->accessibleName(), QStringLiteral("Cerrar"));
    dialog.addButtons(QStringLiteral("Guardar nota"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Icon, title and close button on one row, in that order.
    QVERIFY(dialog.titleIcon()->geometry().right() < dialog.titleLabel()->geometry().left());
    QVERIFY(dialog.titleLabel()->geometry().right() < close->geometry().left());
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    // An empty name takes the icon away again, after which titleIcon() is null and a pointer kept
    // from before must not be used.
    dialog.setTitleIcon(QString());
    QVERIFY(!dialog.titleIcon());
}

// Typing stops at the limit and a paste keeps what fits, whatever the field's kind; the counter
// follows the text.
void TstPageKit::fieldKeepsItsLength_data()
{
    // The limit in the test is 6 characters. "before" is put in by code, "typed" goes in as the
    // user would do it, and "after" is what must remain.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("line, typed past the end") << int(TextField::Mode::SingleLine) << QString() << "abcdefgh"
                                             << "abcdef";
    QTest::newRow("lines, typed past the end") << int(TextField::Mode::MultiLine) << QString() << "abcdefgh"
                                              << "abcdef";
    // Four characters leave room for two, so of "XYZ" put in after "ab" only "XY" stays. The end
    // of the old text must survive: cutting the whole result at 6 would give "abXYZc" and lose the
    // "d".
    QTest::newRow("lines, pasted in the middle") << int(TextField::Mode::MultiLine) << "abcd" << "XYZ"
                                                << "abXYcd";
    // No room is left, so the insertion has to vanish and the text already there must not be
    // pushed out.
    QTest::newRow("lines, full") << int(TextField::Mode::MultiLine) << "abcdef" << "Z" << "abcdef";
}

// One test serves both kinds of editor: which one the field holds decides how the text gets in,
// and the checks then go through the field's own text() and counter.
void TstPageKit::fieldKeepsItsLength()
{
    QFETCH(int, mode);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QWidget win;
    auto *col = new QVBoxLayout(&win);
    auto *field = new TextField(QStringLiteral("Nota"), &win, TextField::Mode(mode));
    col->addWidget(field);
    // The second argument asks for the counter; the call further down leaves it out and the
    // counter must go.
    field->setMaxLength(6, true);
    field->setText(before);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    QCOMPARE(field->counterLabel()->text(), QStringLiteral("%1/6").arg(before.size()));
    // The several-line editor takes the text in one piece at the cursor, as a paste does, while
    // the line edit gets it key by key. The cursor goes to the middle, position 2 in "abcd".
    // textCursor() returns a copy, so the moved one has to be set back.
    if (QPlainTextEdit *plain = field->plainTextEdit()) {
        QTextCursor c = plain->textCursor();
        c.setPosition(before.size() / 2);
        plain->setTextCursor(c);
        plain->insertPlainText(typed);
    } else {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), typed);
    }
    QCOMPARE(field->text(), after);
    QVERIFY(field->counterLabel()->isVisible());
    QCOMPARE(field->counterLabel()->text(), QStringLiteral("%1/6").arg(after.size()));

    // Without the counter the limit still holds.
    field->setMaxLength(3);
    // Lowering the limit also cuts the text already there: "abXYcd" becomes "abX".
    QCOMPARE(field->text(), after.left(3));
    QVERIFY(!field->counterLabel()->isVisible());
}

// text() is what the label shows, cut or not, while the accessible name holds the full sentence
// throughout. The test narrows and then widens the window to see both.
void TstPageKit::elidedLabelKeepsItsFullText()
{
    QWidget win;
    auto *row = new QHBoxLayout(&win);
    const QString full = QStringLiteral("Falla: no enciende después de una caída desde la mesa de trabajo");
    auto *label = new ElidedLabel(full, &win);
    row->addWidget(label);
    win.resize(160, 40);
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    // It never asks for the width of its whole text.
    QCOMPARE(label->minimumSizeHint().width(), 0);
    // At 160 pixels the sentence can't fit, so the shown text must end in the ellipsis character
    // (U+2026), and the tooltip steps in with the full text.
    QVERIFY(label->isElided());
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    QCOMPARE(label->accessibleName(), full);
    QCOMPARE(label->toolTip(), full);
    // Given the room, the label must find its full text again, so it can't have kept just the
    // shortened one. The tooltip goes, as it would only repeat what is shown.
    win.resize(900, 40);
    QTRY_VERIFY(!label->isElided());
    QCOMPARE(label->text(), full);
    QVERIFY(label->toolTip().isEmpty());
}

void TstPageKit::floatingLabelStaysClearOfTheBorder_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("mode");
    QTest::newRow("light, line") << false << int(TextField::Mode::SingleLine);
    QTest::newRow("dark, line") << true << int(TextField::Mode::SingleLine);
    QTest::newRow("dark, lines") << true << int(TextField::Mode::MultiLine);
    QTest::newRow("light, drop-down") << false << int(TextField::Mode::DropDown);
}

// Works on geometry and on a picture of the page: the first shows that the label stands clear of
// the border, the second that nothing but the page's colour lies behind it.
void TstPageKit::floatingLabelStaysClearOfTheBorder()
{
    QFETCH(bool, dark);
    QFETCH(int, mode);
    QuorvTheme::apply(dark ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    QWidget page;
    // The role and the styled background make the page paint its themed colour. The pixel taken
    // from the picture below is compared with that colour.
    page.setProperty("themeRole", QStringLiteral("page"));
    page.setAttribute(Qt::WA_StyledBackground);
    auto *col = new QVBoxLayout(&page);
    auto *field = new TextField(QStringLiteral("Nombre"), &page, TextField::Mode(mode));
    field->setLeadingIcon(QStringLiteral("person"));
    // Only a drop-down has a combo box; elsewhere the getter returns null and a text is set.
    // Either way the field has a value, and its label must therefore float.
    if (field->comboBox())
        field->comboBox()->addItems({QStringLiteral("Persona Natural"), QStringLiteral("Persona Jurídica")});
    else
        field->setText(QStringLiteral("Ana"));
    col->addWidget(field);
    page.resize(400, 200);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(field->isLabelFloating());
    const QRect label = field->labelWidget()->geometry();
    const QRect editor = field->editor()->geometry();
    // Above the top border with a gap, and not painting any background of its own.
    QVERIFY2(label.bottom() < editor.top(), qPrintable(QStringLiteral("label %1..%2, border at %3")
                                                           .arg(label.top())
                                                           .arg(label.bottom())
                                                           .arg(editor.top())));
    // The label's top right corner is looked at, where no letter is expected. Any other colour
    // there would mean that the label paints a box of its own. The last column is width - 1, and
    // the point is mapped to the page because the picture is of the whole page.
    const QColor pageColor = QuorvTheme::current().colors.pageBackground;
    const QImage img = page.grab().toImage();
    const QPoint corner = field->labelWidget()->mapTo(&page, QPoint(label.width() - 1, 0));
    QCOMPARE(img.pixelColor(corner).name(), pageColor.name());
    // The text of the label reads against the page.
    QVERIFY(ColorContrast::ratio(QuorvTheme::current().colors.fieldLabel, pageColor) >= ColorContrast::kNormalText);
    // The leading icon sits inside the box, left of the text.
    ThemeIcon *icon = field->leadingIconWidget();
    QVERIFY(icon && icon->isVisible());
    QVERIFY(editor.contains(icon->geometry()));
    QuorvTheme::apply(QuorvTheme::lightTheme());
}

// Covers the parts a field with a combo box shares with the others: label, icon, text and error
// message.
void TstPageKit::dropDownFieldShowsErrorAndIcon()
{
    TextField field(QStringLiteral("Tipo de contribuyente"), nullptr, TextField::Mode::DropDown);
    field.comboBox()->addItems({QStringLiteral("Sin especificar"), QStringLiteral("Persona Natural")});
    field.setLeadingIcon(QStringLiteral("laptop"));
    field.resize(360, 120);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QCOMPARE(field.comboBox()->accessibleName(), QStringLiteral("Tipo de contribuyente"));
    {
        // A drop-down's label stands above its box from the start, clear of the hint or entry shown.
        TextField sinElegir(QStringLiteral("Tipo de Equipo *"), nullptr, TextField::Mode::DropDown);
        sinElegir.comboBox()->addItems({QStringLiteral("Celular"), QStringLiteral("Tablet")});
        sinElegir.comboBox()->setPlaceholderText(QStringLiteral("Selecciona el tipo de equipo"));
        // Index -1 is a combo box with nothing chosen, which then shows its placeholder. The label
        // has to float here too, or it would lie on top of that hint.
        sinElegir.comboBox()->setCurrentIndex(-1);
        sinElegir.resize(360, 120);
        sinElegir.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sinElegir));
        QVERIFY(sinElegir.isLabelFloating());
        QVERIFY(sinElegir.labelWidget()->geometry().bottom() < sinElegir.editor()->geometry().top());
    }
    QCOMPARE(field.text(), QStringLiteral("Sin especificar"));
    // On a drop-down, setting the text chooses the entry with that text, here the second one, at
    // index 1.
    field.setText(QStringLiteral("Persona Natural"));
    QCOMPARE(field.comboBox()->currentIndex(), 1);
    // The icon may change while the box is closed (the chosen entry's own icon).
    field.setLeadingIcon(QStringLiteral("smartphone"));
    QCOMPARE(field.leadingIcon(), QStringLiteral("smartphone"));
    field.setErrorText(QStringLiteral("Elegí un tipo"));
    QVERIFY(field.messageLabel()->isVisible());
    QCOMPARE(field.messageLabel()->text(), QStringLiteral("Elegí un tipo"));
    QCOMPARE(field.leadingIconWidget()->color(), ThemeColor::Error);
    // The editor's lower edge is mapped into the field's coordinates, as the editor need not be
    // its direct child. The message may touch that edge but not start above it.
    QVERIFY(field.messageLabel()->geometry().top() >= field.editor()->mapTo(&field, QPoint(0, field.editor()->height())).y());
}

void TstPageKit::detailBarHasOneHeightAndElides()
{
    QWidget page;
    auto *col = new QVBoxLayout(&page);
    // Without margins both bars get the page's full 420 pixels, and the layout adds nothing to
    // their height.
    col->setContentsMargins(0, 0, 0, 0);
    auto *bar = new DetailTopBar(QStringLiteral("Detalle del Cliente"), &page);
    // With Back::No there is no back button at all and the getter returns null, yet the bar must
    // keep the same height as the one with the arrow.
    auto *plain = new DetailTopBar(QStringLiteral("Equipos"), &page, DetailTopBar::Back::No);
    col->addWidget(bar);
    col->addWidget(plain);
    col->addStretch(1);
    page.resize(420, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(bar->height(), DetailTopBar::kHeight);
    QCOMPARE(plain->height(), DetailTopBar::kHeight);
    QVERIFY(!plain->backButton());
    QCOMPARE(bar->titleLabel()->font().pixelSize(), 20);
    QSignalSpy back(bar, &DetailTopBar::backRequested);
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    QCOMPARE(back.count(), 1);

    const QString longTitle = QStringLiteral("Notebook Lenovo ThinkPad X1 Carbon Gen 11 de Lucía Fernández Rodríguez");
    bar->setTitle(longTitle);
    // The shown text differs from the title once it is cut. That happens with the next layout, so
    // it is waited for; the full title stays readable in the accessible name and the tooltip.
    QTRY_VERIFY(bar->titleLabel()->text() != longTitle);
    QCOMPARE(bar->titleLabel()->accessibleName(), longTitle);
    QCOMPARE(bar->titleLabel()->toolTip(), longTitle);
    // A label that asked for the width of its whole text would have widened the window; the long
    // title must be cut instead.
    QVERIFY(page.width() <= 420);
}

void TstPageKit::badgeTextReadsOnItsTint_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("look");
    const QList<std::pair<const char *, QColor>> colors = {{"primary", QColor(0x0D9488)}, {"amber", QColor(0xF59E0B)},
                                                           {"blue", QColor(0x3B82F6)},    {"green", QColor(0x10B981)},
                                                           {"grey", QColor(0x6B7280)},    {"red", QColor(0xEF4444)}};
    // Two themes, six colours and two looks make 24 rows. The row's name takes a look of 0 for the
    // tint and anything else for the solid one.
    for (bool dark : {false, true})
        for (const auto &[name, color] : colors)
            for (int look : {int(Badge::Look::Tint), int(Badge::Look::Solid)})
                QTest::addRow("%s %s %s", dark ? "dark" : "light", name, look ? "solid" : "tint")
                    << dark << color << look;
}

void TstPageKit::badgeTextReadsOnItsTint()
{
    QFETCH(bool, dark);
    QFETCH(QColor, color);
    QFETCH(int, look);
    QuorvTheme::apply(dark ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    Badge badge(QStringLiteral("¡NUEVO!"));
    badge.setColor(color);
    badge.setLook(Badge::Look(look));
    // The solid look is 12-pixel bold text: it still must reach the normal ratio where it can; the
    // white or black chosen reaches at least the large-text ratio on any of these colours.
    const double need = look == int(Badge::Look::Solid) ? ColorContrast::kLargeText : ColorContrast::kNormalText;
    // The ratio comes from the two colours the badge itself reports, not from painted pixels, so
    // the smoothing of the letters' edges plays no part.
    const double r = ColorContrast::ratio(badge.textColor(), badge.fillColor());
    QVERIFY2(r >= need, qPrintable(QStringLiteral("%1 on %2: %3")
                                       .arg(badge.textColor().name(), badge.fillColor().name())
                                       .arg(r, 0, 'f', 2)));
    QuorvTheme::apply(QuorvTheme::lightTheme());
}

namespace {

// The colour a label or a button paints its text in, from its palette as the style sheets left it.
QColor paintedText(QWidget *w)
{
    // A badge is asked for its own text colour, since its palette need not hold the one it paints
    // with.
    if (auto *b = qobject_cast<Badge *>(w))
        return b->textColor();
    // foregroundRole() picks the palette entry that fits the widget, window text for a label and
    // button text for a push button. The active group is named so that the answer doesn't depend
    // on whether the test's window has the focus.
    return w->palette().color(QPalette::Active, w->foregroundRole());
}

} // namespace

void TstPageKit::textTakesTheShadeOfItsTint_data()
{
    QTest::addColumn<QColor>("tint");
    QTest::addColumn<QString>("kind");
    const QList<std::pair<const char *, QColor>> tints = {{"red", QColor(0xEF4444)},    {"amber", QColor(0xF59E0B)},
                                                          {"purple", QColor(0x8B5CF6)}, {"teal", QColor(0x0D9488)},
                                                          {"blue", QColor(0x2196F3)}};
    // Five tints times five kinds of text give 25 rows; each kind is built by its own branch in
    // the test.
    for (const auto &[name, color] : tints)
        for (const char *kind : {"muted label", "error label", "text button", "accent label", "badge"})
            QTest::addRow("%s tint, %s", name, kind) << color << QString::fromLatin1(kind);
}

// Text on a tinted box takes the nearest shade of its colour that reads on the tint, not on the
// page, in both themes, again after the theme changes and after the box changes its colour.
void TstPageKit::textTakesTheShadeOfItsTint()
{
    // Builds one text of the asked kind on a tinted box inside a card, then checks its contrast in
    // four states: light, dark, dark with a green box, and light with the green box.
    QFETCH(QColor, tint);
    QFETCH(QString, kind);
    QuorvTheme::apply(QuorvTheme::lightTheme());
    TextShade::install();
    QWidget window;
    window.setProperty("themeRole", QStringLiteral("page"));
    auto *col = new QVBoxLayout(&window);
    // The box stands on a card, which stands on the page, so three surfaces lie behind the text. A
    // shade worked out against the card or the page instead of the box could fail the check.
    auto *card = new SectionCard(QString(), &window);
    col->addWidget(card);
    auto *box = new PanelFrame(PanelFrame::Look::Tint, tint, card);
    card->contentLayout()->addWidget(box);
    auto *boxLayout = new QVBoxLayout(box);
    QWidget *text = nullptr;
    if (kind == QLatin1String("muted label") || kind == QLatin1String("error label")) {
        auto *l = new QLabel(QStringLiteral("1 orden sin cambios en 3+ días"), box);
        QuorvTheme::setTextStyle(l, TextRole::BodyMedium);
        QuorvTheme::setTone(l, kind == QLatin1String("muted label") ? QStringLiteral("muted") : QStringLiteral("error"));
        text = l;
    } else if (kind == QLatin1String("text button")) {
        auto *b = new QPushButton(QStringLiteral("Ir a Clientes"), box);
        QuorvTheme::setButtonVariant(b, ButtonVariant::Text);
        text = b;
    } else if (kind == QLatin1String("accent label")) {
        text = new AccentLabel(QStringLiteral("Órdenes atrasadas"), tint, box);
        QuorvTheme::setTextStyle(text, TextRole::TitleSmall);
    } else {
        auto *b = new Badge(QStringLiteral("3"), QString(), box);
        b->setColor(tint);
        text = b;
    }
    boxLayout->addWidget(text);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Events are let through first, so that shades renewed by a posted event are in place. A check
    // that fails returns from this lambda and not from the test, so the later states are still
    // tried, and "when" tells them apart in the message.
    const auto reads = [&](const char *when) {
        QCoreApplication::processEvents();
        // A badge reads on its own pill, which stands on the box.
        const QColor under = qobject_cast<Badge *>(text) ? static_cast<Badge *>(text)->fillColor() : box->surfaceColor();
        const double r = ColorContrast::ratio(paintedText(text), under);
        QVERIFY2(r >= ColorContrast::kNormalText, qPrintable(QStringLiteral("%1: %2 on %3, %4 : 1")
                                                                 .arg(QString::fromLatin1(when), paintedText(text).name(),
                                                                      under.name())
                                                                 .arg(r, 0, 'f', 2)));
    };
    reads("light");
    QuorvTheme::apply(QuorvTheme::darkTheme());
    reads("dark");
    box->setColor(QColor(0x10B981));
    // The accent label and the badge carry a colour of their own that doesn't follow the box, so
    // it is changed along with it. The other kinds take theirs from the theme and must adapt by
    // themselves.
    if (auto *a = qobject_cast<AccentLabel *>(text))
        a->setColor(QColor(0x10B981));
    if (auto *b = qobject_cast<Badge *>(text))
        b->setColor(QColor(0x10B981));
    reads("dark, green box");
    QuorvTheme::apply(QuorvTheme::lightTheme());
    reads("light, green box");
}

// A label that chose its colour itself keeps it; on a plain card the theme's colour stays.
void TstPageKit::textWithAColourOfItsOwnKeepsIt()
{
    // Two labels show the limits of the shading: one on a red tint with a colour in its own sheet,
    // one in the muted tone on a plain card. Both must come out with exactly the colour they
    // started from.
    QuorvTheme::apply(QuorvTheme::lightTheme());
    TextShade::install();
    QWidget window;
    auto *col = new QVBoxLayout(&window);
    auto *box = new PanelFrame(PanelFrame::Look::Tint, QColor(0xEF4444), &window);
    col->addWidget(box);
    auto *own = new QLabel(QStringLiteral("Propio"), box);
    own->setStyleSheet(QStringLiteral("QLabel { color: #123456; }"));
    auto *card = new SectionCard(QString(), &window);
    col->addWidget(card);
    auto *muted = new QLabel(QStringLiteral("Gris"), card);
    QuorvTheme::setTone(muted, QStringLiteral("muted"));
    card->contentLayout()->addWidget(muted);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(paintedText(own), QColor(0x123456));
    QCOMPARE(paintedText(muted), QuorvTheme::lightTheme().colors.textSecondary);
    // The surface found behind the label is the card's, not the window's, although the label sets
    // no background. This is the colour its contrast is judged against.
    QCOMPARE(TextShade::surfaceBehind(muted), QuorvTheme::lightTheme().colors.cardBackground);
}

// What counts as a colour of a label's own sheet: the "color" property only, wherever the rule
// puts it ("background-color" and the like leave the label to the shade).
void TstPageKit::ownSheetSetsAColourOrNot_data()
{
    // "sheet" is the label's own style sheet and "own" whether it counts as setting a text colour.
    // The names that merely contain the word, as in the last rows, must not count.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("own");
    QTest::newRow("alone") << "color: #eeeeee" << true;
    QTest::newRow("in a rule") << "QLabel { color: #eeeeee; }" << true;
    QTest::newRow("without blanks") << "QLabel{color:#eeeeee}" << true;
    QTest::newRow("after another property") << "font-weight: bold;color : #eeeeee" << true;
    QTest::newRow("tabs and lines") << "QLabel {\n\tcolor\t:\t#eeeeee }" << true;
    // A colour for just one state counts too, so such a label is left alone in its other states as
    // well.
    QTest::newRow("of a state") << "QLabel:hover { color: #eeeeee }" << true;
    // The property's name ends in "color" but is another one, so a plain search for the word would
    // wrongly take this label for one with its own colour.
    QTest::newRow("background") << "QLabel { background-color: #fafafa; }" << false;
    QTest::newRow("selection") << "selection-color: #eeeeee" << false;
    QTest::newRow("other property") << "QLabel { font-weight: bold; }" << false;
    QTest::newRow("longer word") << "QLabel { colors: 2; }" << false;
    // The name is matched with its case: written with a capital it doesn't count, and the label
    // still gets the shade.
    QTest::newRow("capitals") << "QLabel { Color: #eeeeee; }" << false;
    QTest::newRow("in a comment's opening") << "/*color: #eeeeee*/ QLabel { font-weight: bold; }" << false;
    // Only ordinary blanks may stand between the name and the colon, as the row with tabs and
    // lines shows; a no-break space makes it another word.
    QTest::newRow("no-break space") << QStringLiteral("QLabel { color\u00A0: #eeeeee; }") << false;
}

void TstPageKit::ownSheetSetsAColourOrNot()
{
    QFETCH(QString, sheet);
    QFETCH(bool, own);
    QuorvTheme::apply(QuorvTheme::lightTheme());
    TextShade::install();
    QWidget window;
    auto *col = new QVBoxLayout(&window);
    auto *box = new PanelFrame(PanelFrame::Look::Tint, QColor(0xEF4444), &window);
    col->addWidget(box);
    auto *label = new QLabel(QStringLiteral("Gris"), box);
    // The muted tone on the red tint is a case where a shade is needed, so a label without a
    // colour of its own is sure to be touched.
    QuorvTheme::setTone(label, QStringLiteral("muted"));
    // The verdict is read from this sheet afterwards: the same string means that the label was
    // left alone, a different one that a shade was added to it.
    label->setStyleSheet(sheet);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A colour of its own is kept, even where it reads badly; otherwise the shade is added.
    QCOMPARE(label->styleSheet() == sheet, own);
}

void TstPageKit::clearedLayoutLeavesNothingBehind()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *top = new QLabel("Arriba", &page);
    column->addWidget(top);
    // A nested layout is no widget: its button is a child of the page, not of the row. Deleting
    // the row alone would leave the button on the page.
    auto *row = new QHBoxLayout;
    column->addLayout(row);
    auto *nested = new QPushButton("Dentro", &page);
    row->addWidget(nested);
    column->addStretch(1);
    page.show();
    // A QPointer turns null when its object is destroyed, so it can tell a widget that is only
    // hidden from one that is gone.
    QPointer<QWidget> a(top), b(nested);

    clearLayout(column);
    QCOMPARE(column->count(), 0);
    QCOMPARE(page.layout(), column);
    // A widget of a nested layout goes too: it must not stay on the page, unmanaged.
    QVERIFY(a->isHidden() && b->isHidden());
    // Objects given to deleteLater() live on until their deferred-delete event is delivered, and
    // processEvents() called straight from a test doesn't deliver it. Sending that event type by
    // name does, so the pointers can be checked without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(a.isNull() && b.isNull());
    // The emptied layout is still the page's own and takes new widgets as before.
    column->addWidget(new QLabel("Nuevo", &page));
    QCOMPARE(column->count(), 1);

    // A card's caption kept, what follows it cleared.
    column->addWidget(new QLabel("Después", &page));
    QPointer<QWidget> caption(column->itemAt(0)->widget());
    // The second argument is how many items stay at the front: with 1, the item at index 0 is kept
    // and the rest goes.
    clearLayout(column, 1);
    QCOMPARE(column->count(), 1);
    QCOMPARE(column->itemAt(0)->widget(), caption.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!caption.isNull());
}

// What an editor compares before its back arrow asks: typed text, ticked boxes and chosen items
// differ; typing and restoring, a list refilled around the same choice, or a field added later do not.
void TstPageKit::formSnapshotTellsTypedInput()
{
    // The form has one input of each kind, and a push button that is no input. The snapshot is
    // taken of the whole form, so the test never tells it which fields to look at.
    QWidget form;
    auto *col = new QVBoxLayout(&form);
    auto *nombre = new TextField(QStringLiteral("Nombre"), &form);
    auto *notas = new TextField(QStringLiteral("Notas"), &form, TextField::Mode::MultiLine);
    auto *tipo = new TextField(QStringLiteral("Tipo"), &form, TextField::Mode::DropDown);
    tipo->comboBox()->addItems({QStringLiteral("Celular"), QStringLiteral("Laptop")});
    tipo->comboBox()->setCurrentIndex(1);
    auto *aviso = new QCheckBox(QStringLiteral("Avisar"), &form);
    auto *boton = new QPushButton(QStringLiteral("Guardar"), &form);
    for (QWidget *w : {static_cast<QWidget *>(nombre), static_cast<QWidget *>(notas), static_cast<QWidget *>(tipo),
                       static_cast<QWidget *>(aviso), static_cast<QWidget *>(boton)})
        col->addWidget(w);
    nombre->setText(QStringLiteral("Ana"));

    FormSnapshot inicial;
    QVERIFY(!inicial.differs(&form)); // not captured: nothing to compare
    inicial.capture(&form);
    QVERIFY(inicial.isCaptured());
    QVERIFY(!inicial.differs(&form));
    // Makes a change, asks, undoes it and asks again. It is true only if the change was noticed
    // and its undoing too, so a snapshot that merely remembered being touched would fail. Each
    // call leaves the form as captured, ready for the next.
    const auto cambia = [&](const std::function<void()> &hacer, const std::function<void()> &deshacer) {
        hacer();
        const bool difiere = inicial.differs(&form);
        deshacer();
        return difiere && !inicial.differs(&form);
    };
    QVERIFY(cambia([&] { nombre->setText(QStringLiteral("Ana María")); }, [&] { nombre->setText(QStringLiteral("Ana")); }));
    QVERIFY(cambia([&] { notas->setText(QStringLiteral("x")); }, [&] { notas->setText(QString()); }));
    QVERIFY(cambia([&] { tipo->comboBox()->setCurrentIndex(0); }, [&] { tipo->comboBox()->setCurrentIndex(1); }));
    QVERIFY(cambia([&] { aviso->setChecked(true); }, [&] { aviso->setChecked(false); }));
    // The list filled again with one more item before the choice: the same choice.
    tipo->comboBox()->insertItem(0, QStringLiteral("Tablet"));
    // Inserting before the choice moves "Laptop" from index 1 to 2 while the text stays. A
    // snapshot that compared indexes would report a change nobody made.
    QCOMPARE(tipo->comboBox()->currentText(), QStringLiteral("Laptop"));
    QVERIFY(!inicial.differs(&form));
    boton->click(); // a button that is no input
    // The new field holds text but was not there at the capture, so it has nothing to differ from.
    // The check after it covers the button's click as well.
    auto *tarde = new QLineEdit(QStringLiteral("después"), &form);
    col->addWidget(tarde);
    QVERIFY(!inicial.differs(&form));
}

void TstPageKit::discardQuestionAsksAndAnswers_data()
{
    QTest::addColumn<bool>("descartar");
    QTest::newRow("Descartar") << true;
    QTest::newRow("Cancelar") << false;
}

// The discard question of the editors: its text, its two buttons, and its answer. It returns at
// once (a press on "Volver" never waits for it), and a second ask while it is open stacks nothing.
void TstPageKit::discardQuestionAsksAndAnswers()
{
    // The window is the dialog's parent, and the counter tells how often the callback ran.
    // Everything up to the click goes on while the dialog is open, which is possible because the
    // call doesn't wait for an answer.
    QFETCH(bool, descartar);
    QWidget ventana;
    ventana.resize(900, 650);
    ventana.show();
    int descartes = 0;
    // The QPointer is needed for the last check: the dialog deletes itself after its answer, and a
    // plain pointer couldn't tell.
    QPointer<ConfirmDialog> d = ConfirmDialog::askDiscardChangesThen(&ventana, [&] { ++descartes; });
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), d.data());
    // Asking again returns the dialog already open, and its callback is not added: after
    // "Descartar" the count is 1 and not 2.
    QCOMPARE(ConfirmDialog::askDiscardChangesThen(&ventana, [&] { ++descartes; }), d.data());
    QCOMPARE(d->titleLabel()->text(), QStringLiteral("Tienes cambios sin guardar. ¿Deseas descartarlos?"));
    QCOMPARE(d->confirmButton()->text(), QStringLiteral("Descartar"));
    QCOMPARE(d->cancelButton()->text(), QStringLiteral("Cancelar"));
    (descartar ? d->confirmButton() : d->cancelButton())->click();
    // The callback has run by the time click() returns, and not at all on "Cancelar".
    QCOMPARE(descartes, descartar ? 1 : 0);
    // The dialog goes away by itself after either answer, but only once the event loop gets to it,
    // so this is waited for.
    QTRY_VERIFY(!d);
}

// Supplies main() with a QApplication, which widgets need, and runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstPageKit)
#include "tst_page_kit.moc"
