// The in-app manual driven like a user would, offscreen: the index with its cards and columns,
// every topic page opened by its route, its card and the modules' help buttons, the blocks of each
// page in order, the missing-picture boxes of each page kind, questions that open and close, and
// the texts the pages must show (and the corrected statements they must not).
#include "shell/navigation/app_routes.h"
#include "modules/documentacion/pages/doc_topic_page.h"
#include "modules/documentacion/pages/documentacion_index_page.h"
#include "modules/documentacion/widgets/manual_blocks.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/theme_icon.h"
#include "support/sesion_prueba.h"
#include "support/ui_router_fixture.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <QtTest>

namespace {

// Every text a page shows or keeps for later (closed answers included), one per entry.
QStringList textos(QWidget *page)
{
    // Visibility is not asked about, which is how the closed answers get in. findChildren goes
    // down through all levels but leaves out the widget it is called on, so the page's own
    // accessible name is not in the list.
    QStringList out;
    for (QLabel *l : page->findChildren<QLabel *>())
        out << l->text();
    for (QWidget *w : page->findChildren<QWidget *>())
        if (!w->accessibleName().isEmpty())
            out << w->accessibleName();
    return out;
}

// The text must lie within a single entry, with the same case: a phrase split over two labels is
// not found. The same looseness matters when a text must be absent, since any longer text
// containing it counts as a match.
bool muestra(QWidget *page, const QString &texto)
{
    for (const QString &t : textos(page))
        if (t.contains(texto))
            return true;
    return false;
}

// The kinds of the page's blocks, in the column's order, as the widgets say them.
QStringList tipos(const DocTopicPage *page)
{
    // Reads the name each widget carries in its manualBlock property, so the list can be compared
    // with the one tiposEsperados makes from the content.
    QStringList out;
    for (QWidget *w : page->blocks())
        out << w->property("manualBlock").toString();
    return out;
}

// Top-level blocks only, like the list of built widgets it is compared with; blocks nested in
// others do not appear in either.
QStringList tiposEsperados(const Manual::Page &page)
{
    QStringList out;
    for (const Manual::Block &b : page.blocks)
        out << Manual::kindName(b.kind);
    return out;
}

// Walks the blocks depth first, a block's own file before those of its children, so the result
// follows reading order from top to bottom. A block without children ends the recursion with an
// empty list.
QStringList archivosEsperados(const std::vector<Manual::Block> &blocks)
{
    QStringList out;
    for (const Manual::Block &b : blocks) {
        if (b.kind == Manual::Kind::Screenshot)
            out << b.text;
        out << archivosEsperados(b.children);
    }
    return out;
}

// Points the manual's screenshots at an empty folder for the life of the object.
struct SinCapturas {
    // The folder is a member, so it already exists when this body runs. The root is shared by the
    // whole program: the object must be created before the screenshots that should look in it.
    SinCapturas() { Manual::setScreenshotRoot(dir.path()); }
    // Runs before the temporary folder is deleted, so the root does not point at a folder that is
    // gone. It sets the resource path and not the previous root, so two of these objects must not
    // be nested.
    ~SinCapturas() { Manual::setScreenshotRoot(QStringLiteral(":/manual/")); }
    QTemporaryDir dir;
};

// Opens the topic by its key, as the program's own routes do, and puts it over the current page.
// Callers go to a page first, so that the back button has somewhere to return to.
DocTopicPage *abrirTema(UiRouterFixture &f, ManualTopic topic)
{
    f.router.pushPage(f.router.createPage(ManualTopics::key(topic)));
    return f.page<DocTopicPage>();
}

} // namespace

// Lets the topic travel as a column of test data, which is kept in QVariants. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(ManualTopic)

class TstManual : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test and moves the standard folders to Qt's test locations, so
    // nothing here reads or writes the real user's settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cadaTemaAbrePorSuClave_data()
    {
        QTest::addColumn<ManualTopic>("topic");
        // The rows come from the list of topics itself, so a topic added there is tested without
        // touching this table. The key names the row, which tells in a failure which topic broke.
        for (ManualTopic t : ManualTopics::all())
            QTest::newRow(qPrintable(ManualTopics::key(t))) << t;
    }
    // Each topic key builds its page (no placeholder left), titled as its top bar must read; its
    // back button returns to the page it was opened from, unchanged.
    void cadaTemaAbrePorSuClave()
    {
        QFETCH(ManualTopic, topic);
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/documentacion"));
        // Kept to be compared after going back: the same object must be current again, not an
        // index built anew.
        auto *index = f.page<DocumentacionIndexPage>();
        QVERIFY(index);
        DocTopicPage *page = abrirTema(f, topic);
        QVERIFY(page);
        QCOMPARE(page->topic(), topic);
        QCOMPARE(page->topBar()->title(), ManualTopics::title(topic));
        QTest::mouseClick(page->topBar()->backButton(), Qt::LeftButton);
        // Waits, because the router may need some turns of the event loop to finish going back.
        // The cast gives both sides the same type, which QCOMPARE requires.
        QTRY_COMPARE(f.router.currentPage(), static_cast<QWidget *>(index));
    }

    // The index: six categories in order, sixteen cards, each opening its own topic over the index.
    void indiceMuestraDieciseisTarjetasEnSeisCategorias()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/documentacion"));
        auto *index = f.page<DocumentacionIndexPage>();
        QVERIFY(index);
        QCOMPARE(index->header()->title(), QStringLiteral("Manual de Usuario"));
        // Each category's mark is the kit icon before its name.
        const QStringList categorias = {QStringLiteral("Configuración Inicial"), QStringLiteral("Sistema y Seguridad"),
                                        QStringLiteral("Operaciones Diarias"), QStringLiteral("Análisis y Reportes"),
                                        QStringLiteral("Hardware y Periféricos"),
                                        QStringLiteral("Usuario y Navegación")};
        // The cards expected in each category, in the order of the names above; they add up to 4 +
        // 2 + 4 + 1 + 2 + 3 = 16. Moving a card to another category changes two of these numbers
        // but not the sum.
        const QList<int> cuantas = {4, 2, 4, 1, 2, 3};
        QCOMPARE(index->grids().size(), 6);
        // A set, so a topic that appears on two cards counts once: with sixteen cards, a repeated
        // topic would leave fifteen or fewer here and fail the check after the loop.
        QSet<QString> temas;
        for (int i = 0; i < 6; ++i) {
            ManualCardGrid *grid = index->grids()[i];
            QCOMPARE(grid->property("category").toString(), categorias[i]);
            QCOMPARE(grid->cards().size(), cuantas[i]);
            for (QWidget *card : grid->cards())
                temas.insert(card->property("topic").toString());
        }
        QCOMPARE(temas.size(), 16);
        QVERIFY(muestra(index, QStringLiteral("Manual Interactivo de Quorvex")));

        // A card pushes its page over the index; back shows the index again.
        QWidget *usuarios = index->grids()[0]->cards()[1];
        // The second card of the first category. The click is sent to the middle of the widget, so
        // the card must have its size first.
        QTRY_VERIFY(usuarios->width() > 0);
        QTest::mouseClick(usuarios, Qt::LeftButton);
        auto *page = f.page<DocTopicPage>();
        QVERIFY(page);
        QCOMPARE(page->topic(), ManualTopic::Usuarios);
        QTest::mouseClick(page->topBar()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(f.router.currentPage(), static_cast<QWidget *>(index));
    }

    void columnasSegunAncho_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("columnas");
        // The rows sit on both sides of each step: 600 is the last width with two columns and 601
        // the first with three, 900 the last with three and 901 the first with four. The row of
        // 300 shows that a narrow grid does not go down to one column.
        QTest::newRow("600") << 600 << 2;
        QTest::newRow("601") << 601 << 3;
        QTest::newRow("900") << 900 << 3;
        QTest::newRow("901") << 901 << 4;
        QTest::newRow("1400") << 1400 << 4;
        QTest::newRow("300") << 300 << 2;
    }
    // The grid puts its cards in rows of its width's column count, 2.2 times as wide as high,
    // 12 px apart; a category of one card shows one card of normal size at the start.
    void columnasSegunAncho()
    {
        QFETCH(int, ancho);
        QFETCH(int, columnas);
        QCOMPARE(ManualCardGrid::columnsFor(ancho), columnas);
        // One to four cards cover an incomplete row, a full one and one that overflows. At 601 px
        // there are three columns, so the fourth card starts a second row; at 901 px it still fits
        // in the first.
        for (int cuantas = 1; cuantas <= 4; ++cuantas) {
            ManualCardGrid grid;
            // Empty widgets are enough, since only the positions and sizes given by the grid are
            // compared.
            for (int i = 0; i < cuantas; ++i)
                grid.addCard(new QWidget);
            grid.resize(ancho, grid.heightForWidth(ancho));
            grid.show();
            QVERIFY(QTest::qWaitForWindowExposed(&grid));
            // Whole-number division drops the rest: at 601 px, three columns and two gaps leave
            // 577 px, so each card is 192 px wide and a pixel stays unused on the right.
            const int w = (ancho - (columnas - 1) * 12) / columnas;
            const QList<QWidget *> cards = grid.cards();
            for (int i = 0; i < cards.size(); ++i) {
                QCOMPARE(cards[i]->width(), w);
                // The height is cut down to a whole pixel too: 192 / 2.2 is 87.27, so 87. The grid
                // must round in this same way, for the card and for its own height, or the
                // comparisons are off by one.
                QCOMPARE(cards[i]->height(), int(w / 2.2));
                // The rest of the division gives the column and the quotient in the next check
                // gives the row. The fourth card in three columns has i = 3, so it lies at x = 0
                // and y = 87 + 12 = 99.
                QCOMPARE(cards[i]->x(), (i % columnas) * (w + 12));
                QCOMPARE(cards[i]->y(), (i / columnas) * (int(w / 2.2) + 12));
            }
            // Division rounded up: four cards in three columns give (4 + 2) / 3 = 2 rows. The
            // height is then 2 × 87 + 12 = 186 px, with gaps between the rows but none after the
            // last.
            const int filas = (cuantas + columnas - 1) / columnas;
            QCOMPARE(grid.heightForWidth(ancho), filas * int(w / 2.2) + (filas - 1) * 12);
        }
    }

    // The index's columns follow the window: three window widths beside the side bar.
    void indiceEnTresAnchosDeVentana()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/documentacion"));
        auto *index = f.page<DocumentacionIndexPage>();
        QVERIFY(index);
        // The same page is resized through the three widths without being rebuilt, so the grids
        // have to rearrange the cards they already have.
        for (int ventana : {1600, 1280, 900}) {
            f.stack.resize(ventana, 800);
            QCoreApplication::processEvents();
            for (ManualCardGrid *grid : index->grids()) {
                // Measured against the grid's own width and not the window's, since the side bar
                // and the margins take their part. A grid of 1000 px has four columns, so its
                // cards are (1000 - 36) / 4 = 241 px wide.
                QTRY_COMPARE(grid->cards().first()->width(),
                             (grid->width() - (grid->columns() - 1) * 12) / grid->columns());
                QCOMPARE(grid->columns(), ManualCardGrid::columnsFor(grid->width()));
                // Titles and descriptions are whole: wrapped inside their card, never cut.
                for (QWidget *card : grid->cards()) {
                    // Only the labels that wrap are measured; the others, which do not change
                    // their height with the width, are passed over.
                    for (QLabel *l : card->findChildren<QLabel *>()) {
                        if (!l->wordWrap())
                            continue;
                        // heightForWidth is the height the whole text needs at the label's present
                        // width; a smaller label would hide its last lines.
                        QVERIFY2(l->height() >= l->heightForWidth(l->width()), qPrintable(l->text()));
                        // A label's geometry is relative to its own parent, which may be a
                        // container inside the card. Adding that parent's position in the card
                        // puts both rectangles in the same coordinates.
                        QVERIFY2(
                            card->rect().contains(l->geometry().translated(l->parentWidget()->mapTo(card, QPoint()))),
                            qPrintable(l->text()));
                    }
                    // Finds the title by its object name, so that a card left without one fails
                    // here and does not just give the loop above fewer labels to measure.
                    QVERIFY(card->findChild<QLabel *>(QStringLiteral("manualCardTitle")));
                }
            }
        }
        f.stack.resize(1600, 800);
        // Widening the window again must bring back the four columns, and the narrow one after it
        // must lose at least one: the layout works in both directions and not just while
        // shrinking.
        QTRY_COMPARE(index->grids().first()->columns(), 4);
        f.stack.resize(900, 650);
        QTRY_VERIFY(index->grids().first()->columns() < 4);
    }

    // The index is a page of the side bar: its header is the side-bar pages' band (without a
    // search or a subtitle, the title row alone), without a back arrow.
    void indiceSinFlechaAtras()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/documentacion"));
        auto *index = f.page<DocumentacionIndexPage>();
        QVERIFY(index);
        QCOMPARE(index->header()->title(), QStringLiteral("Manual de Usuario"));
        // The exact height is what proves that the band holds nothing but the title: a search
        // field or a subtitle would make it taller.
        QCOMPARE(index->header()->band()->height(), PageHeader::kCompactHeight);
        // The arrow is looked for in two ways: as the top bar used by the topic pages, and then as
        // any tool button named "Volver", in case the header itself carried one.
        QVERIFY(index->findChildren<DetailTopBar *>().isEmpty());
        for (const QToolButton *b : index->findChildren<QToolButton *>())
            QVERIFY2(b->accessibleName() != QStringLiteral("Volver"), "the index has no back arrow");
    }

    // Every help button of every page reachable by a path opens the manual page of its topic over
    // that page, and back returns to it.
    void cadaBotonDeAyudaAbreSuPagina()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        // Counts the buttons really pressed. Without it the test would pass if the loops found no
        // button at all.
        int probados = 0;
        for (const RouteDef &route : AppRoutes::all()) {
            // A path with a colon has a parameter to fill in, so it cannot be opened as it stands.
            // The start, onboarding and login paths are left out as well.
            if (route.path.contains(QLatin1Char(':')) || route.path == QStringLiteral("/") ||
                route.path.startsWith(QStringLiteral("/onboarding")) || route.path == QStringLiteral("/login"))
                continue;
            f.router.go(route.path);
            QWidget *origen = f.router.currentPage();
            if (!origen)
                continue;
            // Takes the buttons wherever they are nested in the page. The list is made once, so
            // going back must leave the page and its buttons alive for the next round.
            for (HelpButton *help : origen->findChildren<HelpButton *>()) {
                // click() acts without a mouse position, so the button needs neither a size nor to
                // be visible, unlike the clicks sent with QTest::mouseClick.
                help->click();
                auto *page = f.page<DocTopicPage>();
                QVERIFY2(page, qPrintable(route.path));
                QCOMPARE(page->topic(), help->topic());
                // Each round goes back before the next button is tried, so every help page is
                // opened over the page that holds the button.
                QTest::mouseClick(page->topBar()->backButton(), Qt::LeftButton);
                QTRY_COMPARE(f.router.currentPage(), origen);
                ++probados;
            }
        }
        QVERIFY(probados >= 2); // at least the customers' and the equipment's lists have one
        // And one of each topic, wherever its module puts it.
        for (ManualTopic t : ManualTopics::all()) {
            // Started from the dashboard in each round, because this loop does not go back from
            // the topic page it opens.
            f.router.go(QStringLiteral("/dashboard"));
            // A child of the current page but living on the stack: it is destroyed at the end of
            // the round and takes itself off its parent, so the page does not try to delete it
            // later.
            HelpButton boton(t, QStringLiteral("Ayuda"), f.router.currentPage());
            boton.click();
            auto *page = f.page<DocTopicPage>();
            QVERIFY(page);
            QCOMPARE(page->topic(), t);
        }
    }

    // The System page's card opens the automatic backups over it; closing that returns to System.
    void tarjetaDeSistemaAbreBackupsAutomaticos()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/documentacion"));
        DocTopicPage *sistema = abrirTema(f, ManualTopic::Sistema);
        QVERIFY(sistema);
        QWidget *card = nullptr;
        // Finds the card by its block name, not by its position, so texts can be added to the page
        // around it. If there were several link blocks the last one would be taken.
        for (QWidget *b : sistema->blocks())
            if (b->property("manualBlock") == QStringLiteral("link"))
                card = b;
        QVERIFY(card);
        // The card receives a real mouse click, so it must first be shown and have a size.
        QTRY_VERIFY(card->isVisible() && card->width() > 0);
        QTest::mouseClick(card, Qt::LeftButton);
        auto *backups = f.page<DocTopicPage>();
        QVERIFY(backups);
        QCOMPARE(backups->topic(), ManualTopic::BackupsAutomaticos);
        QTest::mouseClick(backups->topBar()->backButton(), Qt::LeftButton);
        // Back must go one step, to the System page that opened the backups, and not all the way
        // to the index below it.
        QTRY_COMPARE(f.router.currentPage(), static_cast<QWidget *>(sistema));
    }

    void bloquesEnOrdenYCajasSinImagen_data()
    {
        QTest::addColumn<ManualTopic>("topic");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("capturas");
        // Adds one row: the topic, the kind of box all its missing pictures show, and how many
        // pictures the page has, nested ones included.
        auto fila = [](ManualTopic t, const char *caja, int n) {
            QTest::newRow(qPrintable(ManualTopics::key(t))) << t << QString::fromLatin1(caja) << n;
        };
        // The four kinds differ in what they show: both red ones say that loading failed,
        // red-detail adds the error's text, and orange is lower than the rest. Putting a picture
        // on a page or taking one off changes its number here, and also the total of 56 expected
        // by capturasDelManualDistintas.
        fila(ManualTopic::Sistema, "red-detail", 2);
        fila(ManualTopic::BackupsAutomaticos, "grey", 3);
        fila(ManualTopic::Navegacion, "grey", 3);
        fila(ManualTopic::Taller, "grey", 4);
        fila(ManualTopic::Usuarios, "grey", 4);
        fila(ManualTopic::ConfigOrdenes, "grey", 3);
        fila(ManualTopic::Pagos, "grey", 4);
        fila(ManualTopic::Equipos, "grey", 3);
        fila(ManualTopic::Inventario, "red", 6);
        fila(ManualTopic::ImportarClientes, "grey", 5);
        fila(ManualTopic::ImportarExportar, "orange", 6);
        fila(ManualTopic::Reportes, "grey", 3);
        fila(ManualTopic::Impresoras, "grey", 1);
        fila(ManualTopic::Scanners, "grey", 3);
        fila(ManualTopic::MiPerfil, "grey", 4);
        fila(ManualTopic::CerrarSesion, "grey", 2);
    }
    // With no picture present, every block is built in the page's order and each screenshot's
    // place shows the page's kind of missing-picture box naming its own file.
    void bloquesEnOrdenYCajasSinImagen()
    {
        QFETCH(ManualTopic, topic);
        QFETCH(QString, caja);
        QFETCH(int, capturas);
        // Must come before the page, whose screenshots look for their files under this root. Being
        // declared first, it is also destroyed last, after the page.
        SinCapturas sin;
        const Manual::Page contenido = ManualContent::forTopic(topic);
        // Built straight from the content, without the router or a session: the blocks depend on
        // the content alone.
        DocTopicPage page(contenido);
        page.resize(1000, 700);
        page.show();
        QCOMPARE(tipos(&page), tiposEsperados(contenido));
        // Whatever lies between them, a topic page opens with its header and closes with its
        // questions.
        QCOMPARE(tipos(&page).first(), QStringLiteral("header"));
        QCOMPARE(tipos(&page).last(), QStringLiteral("faq"));

        // Reaches the screenshots nested in other blocks too, which page.blocks() does not list on
        // their own.
        const QList<ManualScreenshot *> shots = page.findChildren<ManualScreenshot *>();
        QCOMPARE(shots.size(), capturas);
        QStringList archivos;
        for (ManualScreenshot *s : shots) {
            QVERIFY(s->isMissing());
            QCOMPARE(s->missingBox(), caja);
            // The file's name must be readable inside the box, so that whoever sees it knows which
            // picture is absent.
            QVERIFY(muestra(s, s->file()));
            QCOMPARE(s->height(), caja == QStringLiteral("orange") ? 160 : 200);
            // Compares two truths, so it works both ways: red and red-detail must show the words,
            // grey and orange must not.
            QCOMPARE(muestra(s, QStringLiteral("Error al cargar:")), caja.startsWith(QStringLiteral("red")));
            archivos << s->file();
        }
        // Same files in the same order: the nested widgets have to be built in the order in which
        // archivosEsperados walks the content.
        QCOMPARE(archivos, archivosEsperados(contenido.blocks));
        if (caja == QStringLiteral("red-detail")) // the loading error's own text, under the name
            QVERIFY(!shots.first()->findChild<QLabel *>(QStringLiteral("manualScreenshotError"))->text().isEmpty());
    }

    // Runs each form on the same wide, low picture, chosen so that the three heights differ: 400
    // for the fixed band, 200 for the picture at its own scale, and 218 with the frame's 18 px
    // added.
    void capturaPresenteSegunForma_data()
    {
        QTest::addColumn<int>("forma");
        QTest::addColumn<int>("alto");
        // A 800 × 200 picture in an 802 px wide column (the frame takes 1 px on each side).
        QTest::newRow("band of 400") << int(Manual::Shot::Plain400) << 400;
        QTest::newRow("follows the picture") << int(Manual::Shot::PlainFree) << 200;
        QTest::newRow("framed") << int(Manual::Shot::FramedRed) << 200 + 18;
    }
    // A picture that is there is shown, no box, at the height its form gives it.
    void capturaPresenteSegunForma()
    {
        // The form travels as a plain int and is turned back below, which spares declaring one
        // more type to Qt's meta-type system.
        QFETCH(int, forma);
        QFETCH(int, alto);
        // Used the other way round here: the temporary folder becomes the root and the test writes
        // into it the files that the screenshots will load.
        SinCapturas dir;
        QImage img(800, 200, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        QVERIFY(img.save(dir.dir.filePath(QStringLiteral("prueba.png"))));
        ManualScreenshot shot(QStringLiteral("prueba.png"), Manual::Shot(forma));
        QVERIFY(!shot.isMissing());
        QCOMPARE(shot.missingBox(), QString());
        // 802 px less 1 px of frame on each side leave 800, the picture's own width, so it is not
        // scaled and keeps its 200 px of height.
        QCOMPARE(shot.heightForWidth(802), alto);

        // A damaged file shows the box like a missing one.
        QFile roto(dir.dir.filePath(QStringLiteral("roto.png")));
        QVERIFY(roto.open(QIODevice::WriteOnly));
        // The file starts with the PNG signature, so it is taken for a picture, and what follows
        // cannot be decoded. It checks that the decision rests on loading the image and not on the
        // file being there.
        roto.write("\x89PNG\r\n\x1a\nnot really a picture");
        // Closed before the screenshot is made, so that the bytes have been written out when it
        // reads the file.
        roto.close();
        ManualScreenshot danado(QStringLiteral("roto.png"), Manual::Shot(forma));
        QVERIFY(danado.isMissing());
    }

    // Every picture the pages name is in the program's resources, and no two of them are the same
    // image (a screenshot step that missed its screen used to save another one under its name).
    void capturasDelManualDistintas()
    {
        // A std::function and not a plain lambda because it calls itself through the captured
        // reference. The names are added to the caller's list, so the topics accumulate in one.
        std::function<void(const std::vector<Manual::Block> &, QStringList &)> juntar =
            [&juntar](const std::vector<Manual::Block> &blocks, QStringList &out) {
                for (const Manual::Block &b : blocks) {
                    if (b.kind == Manual::Kind::Screenshot)
                        out << b.text;
                    juntar(b.children, out);
                }
            };
        QStringList nombres;
        for (ManualTopic t : ManualTopics::all())
            juntar(ManualContent::forTopic(t).blocks, nombres);
        // The sum of the pictures per page given in bloquesEnOrdenYCajasSinImagen_data. It also
        // keeps the loop below from passing on an empty or shortened list.
        QCOMPARE(nombres.size(), 56);
        QHash<QByteArray, QString> vistas;
        QStringList repetidas;
        for (const QString &n : nombres) {
            // One common format, so the same picture saved with another depth still counts as
            // equal. With four bytes per pixel the lines have no padding, so the bytes hashed are
            // pixels and nothing else.
            const QImage img = QImage(QStringLiteral(":/manual/") + n).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!img.isNull(), qPrintable(n));
            QCryptographicHash h(QCryptographicHash::Sha256);
            // The size goes into the hash as well: without it, two pictures of one colour and the
            // same number of pixels, such as 200 × 400 and 400 × 200, would look identical.
            h.addData(QByteArray::number(img.width()) + 'x' + QByteArray::number(img.height()));
            h.addData(QByteArrayView(reinterpret_cast<const char *>(img.constBits()), img.sizeInBytes()));
            const QByteArray clave = h.result();
            // The map keeps the first name seen for each image, so the message can say which
            // picture the repeated one equals. Repetitions are gathered and reported together
            // after the loop, not one per run.
            if (vistas.contains(clave))
                repetidas << n + QStringLiteral(" = ") + vistas.value(clave);
            else
                vistas.insert(clave, n);
        }
        QVERIFY2(repetidas.isEmpty(), qPrintable(repetidas.join(QStringLiteral("; "))));
    }

    // Questions start closed, open and close on a click, independently; reopening the page shows
    // them closed again.
    void preguntasAbrenYCierran()
    {
        UiRouterFixture f;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        f.router.go(QStringLiteral("/documentacion"));
        DocTopicPage *page = abrirTema(f, ManualTopic::Sistema);
        QVERIFY(page);
        // Taken in the order they were built, so items[0] is the first question on the page.
        const QList<ManualFaqItem *> items = page->findChildren<ManualFaqItem *>();
        QCOMPARE(items.size(), 5);
        for (ManualFaqItem *i : items)
            QVERIFY(!i->isExpanded() && !i->answer()->isVisible());
        // Only the first toggle is waited for; once the page is laid out the others have their
        // size too.
        QTRY_VERIFY(items[0]->toggle()->width() > 0);
        QTest::mouseClick(items[0]->toggle(), Qt::LeftButton);
        QVERIFY(items[0]->isExpanded());
        QVERIFY(items[0]->answer()->isVisible());
        // Opening one question must leave the rest alone. The following steps show the same with
        // two open at once, and when the first is closed while the second stays open.
        QVERIFY(!items[1]->isExpanded());
        QTest::mouseClick(items[1]->toggle(), Qt::LeftButton);
        QVERIFY(items[0]->isExpanded() && items[1]->isExpanded());
        QTest::mouseClick(items[0]->toggle(), Qt::LeftButton);
        QVERIFY(!items[0]->isExpanded() && !items[0]->answer()->isVisible());
        QVERIFY(items[1]->isExpanded());
        // Space on the focused question opens it too.
        items[2]->toggle()->setFocus();
        // The key is sent to the toggle itself, so the question must answer to the keyboard as
        // well as to the mouse.
        QTest::keyClick(items[2]->toggle(), Qt::Key_Space);
        QVERIFY(items[2]->isExpanded());

        QTest::mouseClick(page->topBar()->backButton(), Qt::LeftButton);
        // Waits until the index is current, so that the topic opened next is pushed over it and is
        // a page built anew, with no memory of the questions opened before.
        QTRY_VERIFY(qobject_cast<DocumentacionIndexPage *>(f.router.currentPage()));
        DocTopicPage *otra = abrirTema(f, ManualTopic::Sistema);
        for (ManualFaqItem *i : otra->findChildren<ManualFaqItem *>())
            QVERIFY(!i->isExpanded());
    }

    // Rows for textosCitados, further down; Qt pairs the two by name, so they must be renamed
    // together.
    void textosCitados_data()
    {
        QTest::addColumn<ManualTopic>("topic");
        QTest::addColumn<QStringList>("textos");
        using T = ManualTopic;
        // Turns the literals into strings as UTF-8, which the accents, arrows and flags in them
        // need. Each entry is looked for on its own and may be just a part of the label that shows
        // it.
        auto s = [](std::initializer_list<const char *> l) {
            QStringList out;
            for (const char *t : l)
                out << QString::fromUtf8(t);
            return out;
        };
        // Some of these texts belong to answers that start closed; they are found all the same,
        // because the search does not ask whether a label is visible.
        QTest::newRow("sistema") << T::Sistema
                                 << s({"Centro de control técnico: información de la app, base de datos, backups",
                                       "Información de la aplicación", "Base de datos",
                                       "Copias de seguridad (Backups manuales)", "Crear un backup",
                                       "Hacé clic en \"Crear Backup\"",
                                       "Elegí dónde guardar el archivo (se sugiere un nombre con fecha y hora automáticamente)",
                                       "Esperá la notificación de éxito", "Restaurar un backup",
                                       "Leé la advertencia — se sobrescribirán todos los datos actuales",
                                       "El sistema crea un backup automático de seguridad (.pre_restore_backup) antes de continuar",
                                       "Seleccioná el archivo .quorvbackup a restaurar",
                                       "La aplicación se reinicia automáticamente al finalizar", "Backups Automáticos",
                                       "Configurá el sistema para que haga backups solo, sin que vos te acuerdes.",
                                       "Resetear datos", "Nunca muevas, renombres ni borres a mano", "Nunca uses \"Resetear datos\"", "Preguntas frecuentes",
                                       "¿El backup incluye las fotos de los equipos?",
                                       "¿Qué es el archivo .pre_restore_backup?"});
        QTest::newRow("backups") << T::BackupsAutomaticos
                                 << s({"Configurá Quorvex para que proteja tus datos solo, sin que tengas que acordarte.",
                                       "quorvex_auto_20260115_0300.quorvbackup", "Elegís cada cuánto tiempo se genera el backup automático:",
                                       "Todos los días a la hora configurada", "Elegís día 1 al 28",
                                       "Solo aplica para frecuencia semanal y mensual:",
                                       "1 al 28 (evita problemas con meses cortos)",
                                       "C:\\Users\\[usuario]\\Documents\\Quorvex\\Backups", "Taller pequeño",
                                       "Frecuencia: Diario · Hora: 03:00 · Backups a mantener: 14–30",
                                       "Recomendaciones críticas",
                                       "No apagues la PC justo a la hora del backup programado",
                                       "¿Qué pasa si la PC estaba apagada a la hora del backup?"});
        QTest::newRow("navegacion") << T::Navegacion
                                    << s({"Cómo moverse por los módulos y qué puede ver cada rol.", "Mi Taller",
                                          "Imagen del negocio (configurable en Taller)", "Gestión Kanban de reparaciones",
                                          "Acceso completo a todos los módulos", "Técnico — día a día",
                                          "Al terminar → guardá cambios y cerrá sesión", "La sidebar no responde a clics",
                                          "Recomendada", "Óptima", "¿Puedo reordenar los módulos de la sidebar?"});
        // A flag and its country have to be in one label, since an entry is searched for within a
        // single text. The same holds for the quoted button names inside the steps.
        QTest::newRow("taller") << T::Taller
                                << s({"Orden de configuración recomendado",
                                      "Seleccioná tu país — esto auto-configura moneda, impuestos y formatos",
                                      "Hacé clic en \"Guardar configuración\" y verificá el mensaje verde",
                                      "Selector de país (auto-configuración regional)", "🇺🇾 Uruguay", "IVA 22%",
                                      "Se auto-completa con código de país", "Debe contener \"@\" si se completa",
                                      "Cédula Jurídica", "¿Qué significa \"Auto-configuración aplicada\"?"});
        QTest::newRow("usuarios") << T::Usuarios
                                  << s({"Gestioná el equipo de trabajo y controlá quién puede hacer qué en el sistema.",
                                        "Exactamente 4 o 6 dígitos numéricos", "FILTRO DE USUARIOS INACTIVOS:",
                                        "1️⃣ Ir a Configuración → Usuarios y Permisos",
                                        "6️⃣ Guardar cambios → ¡El usuario vuelve a la lista activa!",
                                        "INTERFAZ MEJORADA:", "Lógica de dependencias:",
                                        "Vuelve a los permisos por defecto del rol asignado",
                                        "Documentá los PINs en un lugar físico seguro",
                                        "¿PIN de 4 o 6 dígitos, cuál es mejor?"});
        // "Diagnóstico\nCompleto" holds a real line break: the label must break the name at that
        // very place, as a space there would not match.
        QTest::newRow("ordenes") << T::ConfigOrdenes
                                 << s({"Definí los tipos de equipo y los estados del tablero Kanban.", "Ejemplos por rubro:",
                                       "Estado 🔒", "Orden pausada (falta pago, cliente no responde, etc.)",
                                       "Identificador único interno, no editable luego", "Diagnóstico\nCompleto",
                                       "¿Puedo usar emojis en los estados personalizados?"});
        QTest::newRow("pagos") << T::Pagos
                               << s({"Configurá métodos de cobro, moneda, impuestos y políticas de pago del taller.",
                                     "Ejemplo con IVA 22% activo:", "$1.220",
                                     "Con impuesto desactivado → Total: $1.000",
                                     "Solo activo si \"Requiere anticipo\" está ON",
                                     "Definí si cobrás anticipo — evita malentendidos con los clientes"});
        QTest::newRow("equipos") << T::Equipos
                                 << s({"Tocar el botón \"+ Nuevo Equipo\" en la esquina inferior derecha",
                                       "S/N o IMEI del equipo — útil para identificación única", "Fotos del equipo",
                                       "\"Galaxy S23\", \"MacBook Pro\"", "Flujo recomendado",
                                       "Guardá el equipo — ya podés crear una orden desde su página de detalle"});
        QTest::newRow("inventario") << T::Inventario
                                    << s({"Gestioná tus repuestos y productos: stock, precios, alertas y uso en órdenes.",
                                          "Productos con stock actual ≤ stock mínimo configurado",
                                          "Tocá el ícono del scanner en el AppBar (se resalta en turquesa cuando está activo)",
                                          "Ej: Estante A-3 (para encontrarlo físicamente)",
                                          "Tocá \"Agregar\" — el stock se descuenta inmediatamente", "Si quitás un repuesto de una orden"});
        QTest::newRow("importar clientes")
            << T::ImportarClientes
            << s({"Excel moderno (.xlsx)", "Excel antiguo (.xls)", "CSV (.csv)", "Ejemplo de cómo debe verse tu Excel:",
                  "Las columnas pueden tener cualquier nombre — el sistema te ayudará a relacionarlas después.",
                  "Proceso de importación", "¿Cómo funciona en la práctica?",
                  "5. Si tu Excel NO tiene una columna, dejás \"No tengo esta columna\"", "Observaciones (tu Excel)",
                  "Tus columnas pueden llamarse como quieras — vos elegís cuál es cuál en el menú desplegable.",
                  "• No se crea un cliente duplicado", "Columnas mal mapeadas", "Plantilla de ejemplo"});
        QTest::newRow("importar exportar")
            << T::ImportarExportar
            << s({"Cargá miles de productos desde Excel o CSV, y exportá tu inventario completo.",
                  "El proceso tiene 4 pasos:", "Paso 1: Seleccionar archivo", "Paso 2: Mapeo de columnas",
                  "Paso 3: Vista previa", "Paso 4: Resultado", "Detectamos X de 8 columnas automáticamente",
                  "— Sin mapear",
                  "Si no se mapea, los productos nuevos no se importan y los que ya existen conservan el suyo",
                  "Un mensaje verde te muestra la ruta exacta donde quedó guardado"});
        QTest::newRow("reportes") << T::Reportes
                                  << s({"Métricas y gráficas para analizar el rendimiento de tu taller.",
                                        "Suma costo_total de listo + entregado",
                                        "Respeta filtro", "Ignora filtro",
                                        "Resumen: ¿qué respeta el filtro de fechas?",
                                        "Órdenes trabadas"});
        QTest::newRow("impresoras") << T::Impresoras
                                    << s({"Marcas y modelos compatibles (A4):", "Marcas y modelos compatibles (Térmicas 80mm):",
                                          "• Cualquier térmica 80mm con driver ESC/POS", "Comparación A4 vs Térmica 80mm",
                                          "*El papel térmico puede decolorarse con el tiempo o el calor. Guardá copias importantes escaneadas.",
                                          "Proceso de selección", "Térmicas 58mm:"});
        QTest::newRow("scanners") << T::Scanners
                                  << s({"Compatible con cualquier scanner USB estándar. Sin drivers, sin configuración.",
                                        "El scanner envía ENTER", "Solo si el SO lo trata como teclado HID",
                                        "Si no llega ENTER, el buffer se limpia solo", "7501031311309",
                                        "Si el producto existe, se muestra su ficha. Si no, podés crearlo con ese código"});
        QTest::newRow("mi perfil") << T::MiPerfil
                                   << s({"Gestioná tu información personal, tema visual y PIN de acceso.",
                                         "Tocar la imagen abre el selector de avatar", "Placeholder se ajusta al país del taller",
                                         "Sigue la configuración del sistema operativo", "4 o 6 dígitos, debe ser diferente al actual",
                                         "¿Cuándo se guardan los cambios?", "¿Cuándo se guarda el tema que elijo?"});
        QTest::newRow("cerrar sesion") << T::CerrarSesion
                                       << s({"Finaliza tu turno de trabajo de forma segura.", "Qué SÍ hace",
                                             "No guarda cambios pendientes automáticamente", "IMPORTANTE:",
                                             "Hacelo cuando...", "No lo uses para...",
                                             "Hay que reabrir la app", "Ambiente público"});
    }
    // The tables' marks are the kit's icons, never colour emoji beside them in the same column: a
    // cell that is a mark alone ("✅", "❌") is the icon, heard as "Sí" or "No".
    void tablasConIconosDelKit_data()
    {
        QTest::addColumn<ManualTopic>("topic");
        // Runs over all the topics, also those whose page has no table: there the loop finds
        // nothing and just the check of the pencil sign remains.
        for (ManualTopic t : ManualTopics::all())
            QTest::newRow(qPrintable(ManualTopics::key(t))) << t;
    }
    void tablasConIconosDelKit()
    {
        QFETCH(ManualTopic, topic);
        DocTopicPage page(ManualContent::forTopic(topic));
        // Pictographs and the signs shown in colour; a country's flag (two regional letters)
        // names the country, and a sign of the font ("✓", "→") is plain text.
        const auto emoji = [](const QString &t) {
            // Read as whole code points, since most emoji take two QChars. U+FE0F asks for the
            // coloured form of the sign before it. So "🔒" (U+1F512) is caught, while "🇺🇾" passes
            // because its two letters lie between 1F1E6 and 1F1FF, and "✓" (U+2713) passes because
            // it is below 1F000 and not listed.
            for (const uint c : t.toUcs4())
                if (c == 0xFE0F || c == 0x2705 || c == 0x274C || (c >= 0x1F000 && !(c >= 0x1F1E6 && c <= 0x1F1FF)))
                    return true;
            return false;
        };
        QStringList faltas;
        int marcas = 0;
        for (QFrame *tabla : page.findChildren<QFrame *>(QStringLiteral("manualTable"))) {
            for (QLabel *l : tabla->findChildren<QLabel *>()) {
                if (emoji(l->text()))
                    faltas << l->text();
                // A label that stands for a mark keeps the original sign in this property, while
                // its text is free of it and the icon is drawn as a child.
                if (l->property("manualMark").isValid()) {
                    ++marcas;
                    QVERIFY(l->findChild<ThemeIcon *>());
                    const QString mark = l->property("manualMark").toString();
                    // Compared by its beginning, because a sign may be followed by the invisible
                    // U+FE0F. Other marks are required to have an icon, but no particular name is
                    // asked of them here.
                    if (mark.startsWith(QChar(0x2705)))
                        QCOMPARE(l->accessibleName(), QStringLiteral("Sí"));
                    if (mark.startsWith(QChar(0x274C)))
                        QCOMPARE(l->accessibleName(), QStringLiteral("No"));
                }
            }
        }
        // All the offending cells are reported at once, so one run shows everything that has to
        // change on the page.
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral(" | "))));
        // A mark inside a sentence ("un botón de lápiz (✏️)") is the icon in the line too; the
        // sentence is heard without it.
        QVERIFY(!muestra(&page, QString(QChar(0x270F))));
        // The users page is where marks must surely exist: without a minimum, the loop above would
        // also pass if no cell were marked any more. The sentence is searched for without the sign
        // and its brackets, as a screen reader gets it.
        if (topic == ManualTopic::Usuarios) {
            QVERIFY(marcas >= 10);
            QVERIFY(muestra(&page, QStringLiteral("cada fila de la lista tiene a la derecha un botón de lápiz que abre")));
        }
    }

    // Texts the pages quote exactly are on them, character for character.
    void textosCitados()
    {
        QFETCH(ManualTopic, topic);
        QFETCH(QStringList, textos);
        // Built from the content alone, without the router: the texts do not depend on the session
        // or on the workshop's data.
        DocTopicPage page(ManualContent::forTopic(topic));
        for (const QString &t : textos)
            QVERIFY2(muestra(&page, t), qPrintable(t));
    }

    // Each row pairs a statement the page must make with one it must not. The second is searched
    // for as part of any text on the page, so it has to be long or peculiar enough not to turn up
    // inside a correct sentence.
    void afirmacionesCorregidas_data()
    {
        QTest::addColumn<ManualTopic>("topic");
        QTest::addColumn<QString>("dice");
        QTest::addColumn<QString>("noDice");
        using T = ManualTopic;
        // The row's name says in a few words which behaviour of the program the statement
        // describes; it is what a failure prints.
        auto fila = [](const char *n, T t, const char *dice, const char *noDice) {
            QTest::newRow(n) << t << QString::fromUtf8(dice) << QString::fromUtf8(noDice);
        };
        fila("backup without photos", T::Sistema, "el backup no los incluye", "inventario, usuarios, configuración y fotos");
        fila("platform as shown", T::Sistema, "por ejemplo Windows o Linux", "la plataforma (Windows)");
        fila("missed backup not made up", T::BackupsAutomaticos, "no recupera después los backups perdidos",
             "se ejecuta apenas pueda");
        fila("no test button", T::BackupsAutomaticos, "No hay un botón para forzar un backup automático",
             "Ejecutar backup ahora");
        // The two texts need not be about the same thing: the page must list Ecuador, and must not
        // give a rate of 15 % for any country.
        fila("real country presets", T::Taller, "🇪🇨 Ecuador", "IVA 15%");
        fila("real presets named", T::Taller, "🇪🇸 España", "🇸🇻 El Salvador");
        fila("tax rate editable", T::Taller, "la podés ajustar en la tarjeta de impuestos", "no se puede cambiar manualmente");
        fila("icons of the picker", T::ConfigOrdenes, "126 íconos", "tool");
        fila("one theme for all", T::MiPerfil, "una sola preferencia para todo el programa", "cada uno ve la interfaz");
        fila("users can be deleted", T::Usuarios, "Un administrador lo elimina desde el lápiz",
             "no se pueden eliminar definitivamente");
        fila("Ver alone", T::Usuarios, "Crear, Editar y Eliminar quedan como estaban", "se desmarcan Crear");
        fila("seeded defaults", T::Usuarios, "Encargado (por defecto)", "Técnico / Atención / Gerente (por defecto)");
        fila("reception colour as on the board", T::ConfigOrdenes, "Turquesa", "Teal");
        fila("delivered colour as on the board", T::ConfigOrdenes, "Gris", "Teal");
        // The absent text skips the Manual step. It is not contained in the right one, where
        // "Manual" stands between the two names, so both checks can hold at once.
        fila("side bar has Manual", T::Navegacion, "Reportes → Manual → Configuración",
             "Reportes → Configuración");
        // Workshop data, countries and the fiscal field.
        fila("receipts show today's workshop", T::Taller, "muestra los datos del taller de hoy",
             "Las órdenes guardan una copia");
        fila("thirteen countries offered", T::Taller, "Hay 13 países disponibles", "🇺🇸 Estados Unidos");
        fila("no Canada either", T::Taller, "🇻🇪 Venezuela", "Canadá");
        fila("fiscal field for five countries", T::Taller, "aparece solo para los países cuyo identificador guarda",
             "se imprime en los comprobantes");
        // Payments live in the settings only.
        fila("no payment on an order", T::Pagos, "las órdenes no registran pagos", "al registrar un pago");
        fila("methods as seeded", T::Pagos, "Pago en efectivo al momento de la entrega", "guarda número de cupón");
        fila("notes not printed", T::Pagos, "los recibos no lo imprimen", "queda disponible para los recibos");
        fila("policies not printed", T::Pagos, "los recibos no las imprimen", "puede aparecer en recibos");
        fila("reports use the workshop's symbol", T::Pagos, "de los recibos y de los reportes",
             "sea cual sea la moneda configurada");
        fila("currency code typed in capitals", T::Pagos, "el campo no acepta minúsculas",
             "se guarda en mayúsculas automáticamente");
        // Users.
        fila("role change replaces rights", T::Usuarios, "los permisos granulares que le habías dado se reemplazan",
             "respeta los permisos granulares");
        fila("names unique among active users", T::Usuarios, "Único entre los usuarios activos", "Único en el sistema");
        // Equipment types and order states.
        fila("seeded types", T::ConfigOrdenes, "Computadora, Celular, Tablet y Otros", "no trae categorías fijas");
        fila("no capitalising", T::ConfigOrdenes, "Se guarda tal como lo escribís", "auto-capitaliza");
        fila("renaming keeps orders", T::ConfigOrdenes, "conservan el tipo con el nombre que tenía",
             "se actualizan automáticamente");
        // The statements about custom states go together: this row on the board and the one on the
        // charts both say that the 5 base states are what is shown, so a change in that behaviour
        // touches two pages.
        fila("custom states off the board", T::ConfigOrdenes, "el tablero Kanban muestra solo los 5 estados base",
             "se insertan entre los estados base");
        fila("no emoji field", T::ConfigOrdenes, "No hay un campo para eso", "Emoji/Ícono");
        fila("charts count base states", T::Reportes, "Incluye los 5 estados base", "base y personalizados");
        // Reports, receipts, profile, automatic backups.
        fila("Desde alone up to today", T::Reportes, "desde esa fecha hasta hoy", "desde esa fecha en adelante");
        fila("no critical stock in reports", T::Reportes, "Los reportes no muestran el stock", "Stock Crítico");
        fila("scanner icon in the theme colour", T::Inventario, "se resalta en turquesa", "se ilumina en azul");
        fila("inventory opens as a list", T::Inventario, "una lista con columnas", "todos los productos en una grilla");
        fila("Code 128 on receipts", T::Impresoras, "código de barras (Code 128)", "código QR");
        fila("paper chosen in the print menu", T::Impresoras, "abre un menú: arriba elegís A4 u \"80 mm (Ticket)\"",
             "dos botones arriba, A4 y 80mm");
        fila("avatar only on the profile", T::MiPerfil, "la barra lateral y la lista de usuarios no lo muestran",
             "se muestra en la barra lateral");
        // The absent text has the folder in Spanish and the required one in English: only the
        // first part of the path tells them apart, so "Documents" must not be translated on the
        // page.
        fila("Linux default folder", T::BackupsAutomaticos, "/home/[usuario]/Documents/Quorvex/Backups",
             "Documentos/Quorvex/Backups");
        fila("status boxes as shown", T::BackupsAutomaticos, "\"Próximo backup automático\", dice cuándo toca",
             "cantidad máxima de backups, la fecha");
        // The device page's new order, the grid cards, external parts, the grip, PIN storage, roles.
        fila("new order from a device starts empty", T::Equipos, "abre el formulario de una orden nueva, vacío",
             "ya seleccionado");
        fila("grid cards as drawn", T::Inventario, "cada una con la foto, el nombre, el precio de venta y el indicador",
             "el nombre, el código, el stock actual");
        fila("external parts", T::Inventario, "Sí, como repuesto externo", "No directamente");
        fila("six-dot grip", T::ConfigOrdenes, "asa de seis puntos (⠿)", "ícono ☰");
        fila("salted PINs", T::Usuarios, "hash PBKDF2 con una sal aleatoria", "SHA-256");
        // The four names must be on the page in this order within one sentence; a new role or
        // another order in the text means updating this row.
        fila("every role's name", T::MiPerfil, "Administrador, Gerente, Atención, Técnico",
             "El rol (Administrador o Técnico)");
    }
    // Where the program differs from the first draft of a text, the page says what it does.
    void afirmacionesCorregidas()
    {
        QFETCH(ManualTopic, topic);
        QFETCH(QString, dice);
        QFETCH(QString, noDice);
        DocTopicPage page(ManualContent::forTopic(topic));
        // Closed answers count for both checks: a corrected statement may live in one, and an old
        // one must not survive there either.
        QVERIFY2(muestra(&page, dice), qPrintable(dice));
        QVERIFY2(!muestra(&page, noDice), qPrintable(noDice));
    }

    // The seeded role table is what the users page shows as defaults (Técnico: only "Ver" on four
    // modules, none on the settings).
    void matrizPorDefectoEsLaSembrada()
    {
        // Checks the table by position, so it relies on findChildren returning the labels row by
        // row, in the order they were built.
        DocTopicPage page(ManualContent::usuarios());
        QStringList filas;
        for (QWidget *w : page.blocks()) {
            if (w->property("manualBlock") != QStringLiteral("table"))
                continue;
            const QList<QLabel *> celdas = w->findChildren<QLabel *>();
            // The table is recognised by its fifth label, the last heading of a five-column row.
            // value(4) gives null when a table has fewer than five labels, and the second half is
            // then not evaluated.
            if (celdas.value(4) && celdas[4]->text() == QStringLiteral("Elim.")) {
                QStringList todas;
                for (QLabel *c : celdas)
                    todas << c->text().trimmed();
                filas = todas;
            }
        }
        // Fails clearly when no table has that heading, before the positions below are worked out
        // from an empty list.
        QVERIFY(!filas.isEmpty());
        const int tecnico = int(filas.indexOf(QStringLiteral("Técnico (por defecto)")));
        // A title that is not found gives -1 and fails here too. Zero is refused as well, since
        // the headings come first.
        QVERIFY(tecnico > 0);
        // The role's title opens a row of five labels, so its first module begins five further on:
        // the module's name and then its four marks. With the title at 30, "Órdenes" would fill 35
        // to 39.
        QCOMPARE(filas.mid(tecnico + 5, 5),
                 (QStringList{QStringLiteral("Órdenes"), QStringLiteral("✓"), QStringLiteral("✗"), QStringLiteral("✗"),
                              QStringLiteral("✗")}));
        // Four more rows of five are skipped to reach the fifth module: with the title at 30,
        // "Configuración" would fill 55 to 59. Adding or reordering modules or columns moves these
        // positions.
        QCOMPARE(filas.mid(tecnico + 5 + 4 * 5, 5),
                 (QStringList{QStringLiteral("Configuración"), QStringLiteral("✗"), QStringLiteral("✗"),
                              QStringLiteral("✗"), QStringLiteral("✗")}));
    }
};

// Supplies main with a QApplication for the widgets; the .moc include below it holds the
// meta-object code of the test class declared in this .cpp file.
QTEST_MAIN(TstManual)
#include "tst_manual.moc"
