/*
 * Exercises the application's look from fonts and icon pixmaps up to the two complete themes and
 * the controller that switches between them. The legibility checks turn theme colours into
 * contrast ratios through the two helper functions, and the other tests compare values read back
 * from Qt. All tests share one application object, so the font, palette and style sheet set by one
 * test are still in place when the next begins. The tests that build a controller therefore clear
 * the stored settings first and check the theme it applies itself.
 */
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "shell/theme/theme_controller.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Alpha is ignored, so a
// translucent colour is measured as if it were opaque.
double luminance(const QColor &c)
{
    // Undoes the sRGB gamma curve. Values up to 10 take the linear branch (10 / 255 = 0.0392); 11
    // and above take the power curve.
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the arguments does not matter, because the lighter colour always goes on top. The
// result runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05). The
// added 0.05 also keeps a black background from dividing by zero.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

// Qt Test runs the private slots in the order they are declared here, with initTestCase before the
// rest. A slot ending in _data supplies the rows for the test of the same name.
class TstQuorvTheme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bundledFontsAreRegistered();
    void installedFacesAreNotLoadedAgain();
    void iconFontDrawsLigatures();
    void iconPixmapsKeepEveryArgument();
    void themesAreLegible_data();
    void themesAreLegible();
    void smallTextStylesUseSecondaryColour();
    void sharedTranslucentColours();
    void modeSelectsTheme_data();
    void modeSelectsTheme();
    void controllerFollowsProvider();
    void controllerCrossFadesWindow();

private:
    // Holds the settings files of the run and is deleted along with the test object.
    QTemporaryDir m_dir;
};

void TstQuorvTheme::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("QuorvexTest"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_quorv_theme"));
    // Must come before any QSettings object is made, since setPath does not affect existing ones.
    // The controller tests clear the default settings, which the names set above identify.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
}

void TstQuorvTheme::bundledFontsAreRegistered()
{
    const QStringList families = AppFonts::registerFonts();
    QVERIFY2(families.contains(QStringLiteral("Inter")), qPrintable(families.join(", ")));
    QVERIFY(families.contains(QStringLiteral("Material Icons")));
    QFont inter(QStringLiteral("Inter"));
    inter.setWeight(QFont::DemiBold);
    // Qt silently substitutes another family when one is missing, so the test asks QFontInfo what
    // was really matched rather than reading back the requested name.
    QCOMPARE(QFontInfo(inter).family(), QStringLiteral("Inter"));
    QuorvTheme::apply(QuorvTheme::lightTheme());
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Inter"));
}

// Where the computer has the same faces installed (Debian's font packages), the bundled copies stay
// unread: loading them too would read every byte of each file at start for nothing.
void TstQuorvTheme::installedFacesAreNotLoadedAgain()
{
    if (!QFile::exists(QStringLiteral("/usr/share/fonts/opentype/inter/Inter-Regular.otf")) ||
        !QFile::exists(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")))
        QSKIP("the font packages are not installed here");
    const QStringList families = AppFonts::registerFonts();
    QVERIFY(families.contains(QStringLiteral("Inter")));
    QVERIFY(families.contains(QStringLiteral("Material Icons")));
    QStringList loaded;
    // Ids of application fonts count up from 0, and an unused id gives an empty list, so running
    // past the last one does no harm.
    for (int id = 0; id < 64; ++id)
        loaded += QFontDatabase::applicationFontFamilies(id);
    QVERIFY2(!loaded.contains(QStringLiteral("Inter")), qPrintable(loaded.join(", ")));
    QVERIFY2(!loaded.contains(QStringLiteral("Material Icons")), qPrintable(loaded.join(", ")));
    // Every weight the theme uses still comes out in Inter.
    for (const QFont::Weight weight : {QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        QFont inter(QStringLiteral("Inter"));
        inter.setWeight(weight);
        QCOMPARE(QFontInfo(inter).family(), QStringLiteral("Inter"));
        QCOMPARE(QFontInfo(inter).weight(), int(weight));
    }
}

void TstQuorvTheme::iconFontDrawsLigatures()
{
    // "close" shapes into one square glyph, not five letters.
    const QFontMetrics fm(MaterialIcons::font(24));
    // One em at 24 pixels is 24 wide; without the ligature the advance would be the sum of five
    // letters.
    QCOMPARE(fm.horizontalAdvance(QStringLiteral("close")), 24);
    const QImage img = MaterialIcons::pixmap(QStringLiteral("close"), Qt::black, 24).toImage();
    int inked = 0;
    // Counts pixels that are more than half opaque, so a blank pixmap or a faint smear fails.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            inked += qAlpha(img.pixel(x, y)) > 128;
    QVERIFY(inked > 20);
}

void TstQuorvTheme::iconPixmapsKeepEveryArgument()
{
    // Pixmaps are remembered; a request that differs in any argument must not get another's.
    const auto inkColour = [](const QPixmap &pm) {
        // Returns the first fully opaque pixel, skipping the antialiased edges whose colour is
        // less exact. If there is none, the result is an invalid QColor.
        const QImage img = pm.toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) == 255)
                    return QColor(img.pixel(x, y));
        return QColor();
    };
    const QPixmap black = MaterialIcons::pixmap(QStringLiteral("close"), Qt::black, 24, 1.0);
    // Equal cache keys mean both pixmaps share the same data, so the second request was not drawn
    // afresh.
    QCOMPARE(MaterialIcons::pixmap(QStringLiteral("close"), Qt::black, 24, 1.0).cacheKey(), black.cacheKey());
    QCOMPARE(inkColour(black), QColor(Qt::black));

    const QPixmap red = MaterialIcons::pixmap(QStringLiteral("close"), Qt::red, 24, 1.0);
    QCOMPARE(inkColour(red), QColor(Qt::red));
    const QPixmap faint = MaterialIcons::pixmap(QStringLiteral("close"), QColor(255, 0, 0, 100), 24, 1.0);
    QVERIFY(faint.cacheKey() != red.cacheKey());
    // Ink drawn at alpha 100 never reaches 255, so no opaque pixel is found. Getting the solid red
    // pixmap back would make this colour valid.
    QVERIFY(!inkColour(faint).isValid());

    const QPixmap small = MaterialIcons::pixmap(QStringLiteral("close"), Qt::black, 16, 1.0);
    QCOMPARE(small.size(), QSize(16, 16));
    const QPixmap sharp = MaterialIcons::pixmap(QStringLiteral("close"), Qt::black, 24, 2.0);
    // QPixmap::size counts device pixels: 24 logical pixels at ratio 2.0 make 48.
    QCOMPARE(sharp.size(), QSize(48, 48));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);

    const QImage close = black.toImage();
    const QImage check = MaterialIcons::pixmap(QStringLiteral("check"), Qt::black, 24, 1.0).toImage();
    QVERIFY(close != check);
}

void TstQuorvTheme::themesAreLegible_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TstQuorvTheme::themesAreLegible()
{
    QFETCH(bool, dark);
    const Theme &t = dark ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme();
    const ThemeColors &c = t.colors;
    QCOMPARE(t.isDark(), dark);
    // Body text reads comfortably; labels, hints and bold button texts at least at the large-text level.
    QVERIFY(contrast(c.textPrimary, c.pageBackground) >= 7.0);
    QVERIFY(contrast(c.textPrimary, c.cardBackground) >= 7.0);
    QVERIFY(contrast(c.messageBarText, c.messageBarBackground) >= 7.0);
    QVERIFY(contrast(c.tooltipText, c.tooltipBackground) >= 4.5);
    QVERIFY(contrast(c.dialogTitle, c.dialogBackground) >= 7.0);
    QVERIFY(contrast(c.textSecondary, c.cardBackground) >= 3.0);
    QVERIFY(contrast(c.fieldLabel, c.fieldFill) >= 3.0);
    QVERIFY(contrast(c.onPrimary, c.primary) >= 3.0);
    QVERIFY(contrast(c.onError, c.error) >= 4.5);
    QVERIFY(contrast(c.error, c.fieldFill) >= 3.0);
    QVERIFY(contrast(c.messageBarAction, c.messageBarBackground) >= 4.5);
    // The palette and the style sheet carry the same theme.
    QCOMPARE(t.palette.color(QPalette::Window), c.pageBackground);
    QCOMPARE(t.palette.color(QPalette::Highlight), c.primaryFill);
    // A leftover "{{" would be a placeholder that was never filled in.
    QVERIFY(!t.styleSheet.contains(QStringLiteral("{{")));
    // HexRgb gives lowercase "#rrggbb" without alpha, and the search is case sensitive, so the
    // style sheet must spell the colour the same way.
    QVERIFY(t.styleSheet.contains(c.cardBorder.name(QColor::HexRgb)));
}

void TstQuorvTheme::smallTextStylesUseSecondaryColour()
{
    // Red and blue merely stand for the primary and secondary text colours, so a style that takes
    // the wrong one shows up at once.
    const TextTheme t = QuorvTheme::buildTextTheme(Qt::red, Qt::blue);
    for (TextRole role : {TextRole::BodySmall, TextRole::LabelMedium, TextRole::LabelSmall})
        QCOMPARE(t.style(role).color, QColor(Qt::blue));
    for (TextRole role : {TextRole::DisplayLarge, TextRole::TitleMedium, TextRole::BodyMedium, TextRole::LabelLarge})
        QCOMPARE(t.style(role).color, QColor(Qt::red));
    QCOMPARE(t.displayLarge.font.pixelSize(), 57);
    QCOMPARE(t.displayLarge.font.weight(), QFont::Bold);
    QCOMPARE(t.titleMedium.font.weight(), QFont::DemiBold);
    QCOMPARE(t.bodyMedium.font.family(), QStringLiteral("Inter"));
}

void TstQuorvTheme::sharedTranslucentColours()
{
    // Alpha runs to 255, so 20 is about 8 percent and 38 about 15 percent.
    QCOMPARE(AppColors::shadowMedium().alpha(), 20);
    QCOMPARE(AppColors::shadowStrong().alpha(), 38);
    QCOMPARE(AppColors::hoverDark(), QColor(255, 255, 255, 13));
    QCOMPARE(AppColors::pressedLight(), QColor(0, 0, 0, 26));
}

void TstQuorvTheme::modeSelectsTheme_data()
{
    QTest::addColumn<ThemeMode>("mode");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << ThemeMode::Light << false;
    QTest::newRow("dark") << ThemeMode::Dark << true;
    // The offscreen platform's own palette is light.
    QTest::newRow("system") << ThemeMode::System << false;
}

void TstQuorvTheme::modeSelectsTheme()
{
    QFETCH(ThemeMode, mode);
    QFETCH(bool, dark);
    QCOMPARE(QuorvTheme::brightnessFor(mode) == Theme::Brightness::Dark, dark);
}

void TstQuorvTheme::controllerFollowsProvider()
{
    QSettings().clear();
    ThemeProvider provider;
    ThemeController controller(&provider);
    // The spy is attached after the controller has applied its starting theme, so the counts below
    // cover later switches only.
    QSignalSpy applied(&controller, &ThemeController::themeApplied);
    // Starts dark before the stored preference is known.
    QCOMPARE(controller.brightness(), Theme::Brightness::Dark);
    // An earlier test leaves the light theme applied, so a dark style sheet here comes from the
    // controller's constructor.
    QCOMPARE(qApp->styleSheet(), QuorvTheme::darkTheme().styleSheet);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x0F0F0F));

    provider.setLightTheme();
    // No event loop runs in between, so the switch has to finish inside the provider's setter.
    QCOMPARE(applied.count(), 1);
    QCOMPARE(qApp->styleSheet(), QuorvTheme::lightTheme().styleSheet);
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xF9FAFA));
    // Compares addresses: the current theme must be the shared light theme itself, not an equal
    // copy.
    QCOMPARE(&QuorvTheme::current(), &QuorvTheme::lightTheme());

    // System resolves to light here: nothing to repaint.
    provider.setSystemTheme();
    QCOMPARE(applied.count(), 1);
    provider.setDarkTheme();
    QCOMPARE(applied.count(), 2);
    QCOMPARE(qApp->styleSheet(), QuorvTheme::darkTheme().styleSheet);
}

void TstQuorvTheme::controllerCrossFadesWindow()
{
    QSettings().clear();
    ThemeProvider provider;
    ThemeController controller(&provider);
    QWidget window;
    window.resize(400, 300);
    window.show();
    // The window must be on screen before the switch, as the fade starts from a picture of it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    controller.setWindow(&window);
    provider.setLightTheme();
    // A still picture of the old look covers the window and fades away.
    auto covers = window.findChildren<QLabel *>();
    // The window has no labels of its own, so the single one found is the cover.
    QCOMPARE(covers.size(), 1);
    QCOMPARE(covers.first()->geometry(), window.rect());
    // Keeps the event loop running while it polls, which lets the fade advance. The pointers in
    // covers dangle once the label is gone, so search the window again instead of using them.
    QTRY_VERIFY(window.findChildren<QLabel *>().isEmpty());
}

// Creates the QApplication that fonts, pixmaps and style sheets need. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstQuorvTheme)
#include "tst_quorv_theme.moc"
