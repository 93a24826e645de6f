// Icons by name: bundled Lucide SVGs and glyphs of the bundled Material icon font.
#include "core/theme/app_fonts.h"
#include "core/utils/icon_registry.h"
#include "modules/configuracion/models/avatar_config.h"
#include "core/utils/metodo_pago_iconos.h"
#include "core/utils/tipo_equipo_iconos.h"

#include <QSet>
#include <QTextLayout>
#include <QtTest>

namespace {

// Pixels drawn, and whether every drawn pixel has the colour asked for.
struct Pintado {
    int pixeles = 0;
    // Starts true and stays so for an image with nothing drawn, so it means something only
    // together with a check of pixeles.
    bool soloColor = true;
};

// Visits each pixel, counts those nearly opaque and compares their colour with the one asked for,
// channel by channel.
Pintado analizar(const QImage &img, const QColor &color)
{
    Pintado p;
    // ARGB32 is not premultiplied, so a partly transparent pixel keeps its full colour instead of
    // one darkened by its alpha.
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = argb.pixel(x, y);
            // Leaves out the faint pixels of smoothed edges: alpha 199 is skipped, 200 counts.
            if (qAlpha(px) < 200)
                continue;
            ++p.pixeles;
            // Allows for rounding while drawing: for a red of 20, values from 12 to 28 pass.
            if (qAbs(qRed(px) - color.red()) > 8 || qAbs(qGreen(px) - color.green()) > 8 ||
                qAbs(qBlue(px) - color.blue()) > 8)
                p.soloColor = false;
        }
    return p;
}

// Counts the glyphs a text takes in the icon font. A ligature turns a whole name into one:
// "account_circle" gives 1, where letter by letter it would give 14.
int glifos(const QString &texto)
{
    QTextLayout layout(texto, MaterialIcons::font(24));
    // The layout has no glyph runs until a line has been created between beginLayout() and
    // endLayout().
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int n = 0;
    for (const QGlyphRun &run : layout.glyphRuns())
        n += int(run.glyphIndexes().size());
    return n;
}

}  // namespace

// Names are checked in two steps: hasLucide() tells whether the icon is bundled, and analizar()
// over the rendered image shows that it really draws, in the colour asked. The Material font is
// checked through its ligatures instead.
class TstIconRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyTableIconIsBundled()
    {
        for (const auto &p : MetodoPagoIconos::iconos())
            QVERIFY2(IconRegistry::hasLucide(p.second), qPrintable(p.first));
        for (const auto &p : TipoEquipoIconos::iconos())
            QVERIFY2(IconRegistry::hasLucide(p.second), qPrintable(p.first));
        QVERIFY(QFile::exists(":/icons/lucide/LICENSE"));
        // Guards the checks above: a hasLucide() that accepted anything would pass them.
        QVERIFY(!IconRegistry::hasLucide("no-existe"));
    }

    // Every key a catalogue offers draws a picture of its own name's icon, never the fallback by
    // accident (only the keys that share an icon on purpose draw another key's picture).
    void everyCatalogueKeyDraws_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("icono");
        // The "pago " and "equipo " prefixes keep row names apart when both catalogues offer the
        // same key.
        for (const QString &k : MetodoPagoIconos::claves())
            QTest::newRow(qPrintable(QStringLiteral("pago ") + k)) << k << MetodoPagoIconos::nombreIcono(k);
        for (const QString &k : TipoEquipoIconos::claves())
            QTest::newRow(qPrintable(QStringLiteral("equipo ") + k)) << k << TipoEquipoIconos::nombreIcono(k);
    }
    void everyCatalogueKeyDraws()
    {
        QFETCH(QString, clave);
        QFETCH(QString, icono);
        QVERIFY(IconRegistry::hasLucide(icono));
        QVERIFY(analizar(IconRegistry::renderLucide(icono, QSize(24, 24), Qt::black), Qt::black).pixeles > 10);
        // An unknown equipment key resolves to "laptop", so another key that lands on it has no
        // icon of its own; "banknote" is held to the same rule.
        if (clave != QLatin1String("banknote") && clave != QLatin1String("laptop"))
            QVERIFY(icono != QLatin1String("banknote") && icono != QLatin1String("laptop"));
    }

    void lucideDrawnInTheColourAsked()
    {
        // Its three channels differ widely, so a swap of red and blue would show in soloColor.
        const QColor teal(0x14, 0xB8, 0xA6);
        const QImage img = IconRegistry::renderLucide(MetodoPagoIconos::nombreIcono("credit-card"), QSize(48, 48), teal);
        QCOMPARE(img.size(), QSize(48, 48));
        const Pintado p = analizar(img, teal);
        QVERIFY2(p.pixeles > 40, qPrintable(QString::number(p.pixeles)));
        QVERIFY(p.soloColor);
        // Distinct keys draw distinct pictures; shared keys the same one.
        const auto dibujo = [](const QString &k) {
            return IconRegistry::renderLucide(TipoEquipoIconos::nombreIcono(k), QSize(32, 32), Qt::black);
        };
        QVERIFY(dibujo("laptop") != dibujo("tv"));
        QCOMPARE(dibujo("waves"), dibujo("washing-machine"));
        QCOMPARE(analizar(IconRegistry::renderLucide("no-existe", QSize(16, 16), Qt::black), Qt::black).pixeles, 0);

        const QIcon icon = TipoEquipoIconos::icono("tv-box", Qt::red);  // unknown key: the laptop
        QVERIFY(!icon.isNull());
        // Both sides are converted because QImage takes images of different formats as unequal,
        // even with the same pixels.
        QCOMPARE(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
                 IconRegistry::renderLucide("laptop", QSize(32, 32), Qt::red).convertToFormat(QImage::Format_ARGB32));
    }

    // Every avatar preset (and the person drawn for an unknown one) is a bundled icon that draws.
    void avatarPresetsAreBundled()
    {
        QStringList nombres{AvatarConfig::kIconoPorDefecto};
        for (const AvatarConfig &a : AvatarConfig::avatares())
            nombres << a.icono;
        for (const QString &n : nombres) {
            QVERIFY2(IconRegistry::hasLucide(n), qPrintable(n));
            const Pintado p = analizar(IconRegistry::renderLucide(n, QSize(40, 40), Qt::white), Qt::white);
            QVERIFY2(p.pixeles > 20 && p.soloColor, qPrintable(n));
        }
        // Skips the first entry, the default icon, which a preset may share. As the set drops
        // repeats, equal sizes mean that no two presets have the same icon.
        QCOMPARE(QSet<QString>(nombres.begin() + 1, nombres.end()).size(), AvatarConfig::avatares().size());
    }

    void materialGlyphsByLigature()
    {
        // The font must be registered before any text is laid out with it; otherwise another font
        // would stand in and the names would not form ligatures.
        QVERIFY(AppFonts::registerFonts().contains(AppFonts::iconFamily()));
        for (const QString &g : {QStringLiteral("account_circle"), QStringLiteral("person"), QStringLiteral("close"),
                                 QStringLiteral("light_mode"), QStringLiteral("dark_mode"),
                                 QStringLiteral("brightness_auto")})
            QVERIFY2(glifos(g) == 1, qPrintable(g));
        const QColor blanco(Qt::white);
        const Pintado p = analizar(MaterialIcons::pixmap("flash_on", blanco, 40).toImage(), blanco);
        QVERIFY(p.pixeles > 40);
        QVERIFY(p.soloColor);
        // Rules out one same placeholder drawn for both names, which the pixel count alone would
        // accept.
        QVERIFY(MaterialIcons::pixmap("laptop", blanco, 40).toImage() !=
                MaterialIcons::pixmap("memory", blanco, 40).toImage());
        QVERIFY(!MaterialIcons::icon("settings", Qt::black).pixmap(24, 24).isNull());
    }
};

// Pixmaps and fonts need a GUI application, so the guiless main would not do here.
QTEST_MAIN(TstIconRegistry)
#include "tst_icon_registry.moc"
