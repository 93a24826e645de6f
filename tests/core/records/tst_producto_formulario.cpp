// The product editor's rules: what the price fields keep, the field messages, the margin line
// and the record a save writes.
#include "core/records/producto_formulario.h"

#include <QtTest>

using namespace ProductoFormulario;

// Checks the form rules as plain functions over strings, with no window or database. Each slot
// ending in _data fills a table of named rows, and QtTest then runs the slot of the same base name
// once for each row, where QFETCH reads the columns by name. The slots share no state, so a row
// can be added or moved without touching another. The remaining slots cover digit filtering, the
// starting texts and the building of a record directly, without a table.
class TstProductoFormulario : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The kept text is the leading part that still reads as a price: digits, then at most one
    // point or comma, then at most two digits. Whatever follows the first character that does not
    // fit is cut, so "12.345" gives "12.34".
    void filtrarPrecio_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("queda");
        QTest::newRow("tres decimales") << "12.345"
                                        << "12.34";
        // A separator needs a digit before it. The text is emptied, not completed to "0.5" nor
        // reduced to "5".
        QTest::newRow("punto delante") << ".5"
                                       << "";
        // The bare point has to survive, because it is the step between "12" and "12.5". The
        // purchase price rule accepts the same text in reglas_data().
        QTest::newRow("punto al final") << "12."
                                        << "12.";
        // The comma stays where the point goes, for the rule to say what is wrong.
        QTest::newRow("coma") << "12,5"
                              << "12,5";
        // The two-decimal limit counts after a comma just as after a point.
        QTest::newRow("coma y tres decimales") << "12,345"
                                               << "12,34";
        QTest::newRow("coma delante") << ",5"
                                      << "";
        QTest::newRow("letras detrás") << "7abc"
                                       << "7";
        // The sign is not skipped to reach the digit: the cut comes at the first character, so
        // "-3" does not turn into "3".
        QTest::newRow("signo") << "-3"
                               << "";
        // The second point ends the text. Skipping it and going on would give "1.23", a different
        // amount.
        QTest::newRow("dos puntos") << "1.2.3"
                                    << "1.2";
    }
    void filtrarPrecio()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, queda);
        // The namespace is spelled out because, inside the class, the plain name finds this slot,
        // which takes no arguments, and hides the function under test.
        QCOMPARE(ProductoFormulario::filtrarPrecio(escrito), queda);
    }

    // Unlike the price filter, this one drops what is not a digit and goes on reading, so the
    // digits after the letter, the sign and the blank are all kept.
    void filtrarDigitos() { QCOMPARE(ProductoFormulario::filtrarDigitos("1a2-3 4"), QStringLiteral("1234")); }

    // The campo column picks the rule that reglas() calls, so one table serves the four
    // validators.
    void reglas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje"); // empty: passes
        QTest::newRow("nombre vacío") << "nombre"
                                      << "   "
                                      << "El nombre es obligatorio";
        // A name of invisible characters only shows nothing: it is no name.
        QTest::newRow("nombre de espacios de ancho cero") << "nombre"
                                                          << "\u200B\u200B"
                                                          << "El nombre es obligatorio";
        QTest::newRow("nombre de marca de orden de bytes") << "nombre"
                                                           << "\uFEFF"
                                                           << "El nombre es obligatorio";
        QTest::newRow("nombre de marcas de dirección") << "nombre"
                                                       << " \u200E\u200F "
                                                       << "El nombre es obligatorio";
        // Blanks around a name do not fail the rule. They are removed later, when construir()
        // trims the texts.
        QTest::newRow("nombre") << "nombre"
                                << " Pantalla "
                                << "";
        QTest::newRow("stock vacío") << "stock"
                                     << " "
                                     << "Requerido";
        QTest::newRow("stock 0") << "stock"
                                 << "0"
                                 << "";
        // Each wrong stock is told what is wrong with it.
        QTest::newRow("stock enorme") << "stock"
                                      << "99999999999999999999"
                                      << "Número demasiado grande";
        // This is 2^63 - 1, the greatest signed 64-bit integer. Together with the next row, one
        // higher, it pins the exact limit.
        QTest::newRow("stock el mayor que cabe") << "stock"
                                                 << "9223372036854775807"
                                                 << "";
        // The text is still a whole number, so the message must speak of its size and not say that
        // it is no integer.
        QTest::newRow("stock uno más") << "stock"
                                       << "9223372036854775808"
                                       << "Número demasiado grande";
        QTest::newRow("stock letras") << "stock"
                                      << "doce"
                                      << "Debe ser un número entero";
        // The whole text must be a number. A parser that stops at the first letter would accept
        // this as 12.
        QTest::newRow("stock letras tras cifras") << "stock"
                                                  << "12a"
                                                  << "Debe ser un número entero";
        QTest::newRow("stock decimal") << "stock"
                                       << "12.5"
                                       << "Debe ser un número entero";
        QTest::newRow("stock negativo") << "stock"
                                        << "-3"
                                        << "Debe ser ≥ 0";
        // The value does not fit in 64 bits either, yet the message is about the sign: being
        // negative takes precedence over being too large.
        QTest::newRow("stock negativo enorme") << "stock"
                                               << "-99999999999999999999"
                                               << "Debe ser ≥ 0";
        // The purchase price is optional, so an empty text passes here, while the same text in the
        // selling price gives "Requerido".
        QTest::newRow("compra vacía") << "compra"
                                      << ""
                                      << "";
        // Zero is where the two prices part: the purchase price allows it, the selling price has
        // to be above it.
        QTest::newRow("compra 0") << "compra"
                                  << "0"
                                  << "";
        QTest::newRow("compra punto") << "compra"
                                      << "12."
                                      << "";
        QTest::newRow("venta vacía") << "venta"
                                     << ""
                                     << "Requerido";
        QTest::newRow("venta 0") << "venta"
                                 << "0"
                                 << "Debe ser > 0";
        // The rule compares the value and not the text, so zero written with decimals is refused
        // like a plain "0".
        QTest::newRow("venta 0.00") << "venta"
                                    << "0.00"
                                    << "Debe ser > 0";
        // The smallest amount above zero that two decimals can write.
        QTest::newRow("venta 0.01") << "venta"
                                    << "0.01"
                                    << "";
        // Four hundred nines exceed what a double can hold, about 1.8e308, so the conversion
        // itself overflows. The user must still get the range message.
        QTest::newRow("venta enorme") << "venta" << QString(400, QChar('9'))
                                      << "El precio de venta debe ser un número entre 0 y 999999999.99, con punto decimal";
        QTest::newRow("venta negativa") << "venta"
                                        << "-5"
                                        << "Debe ser > 0";

        // Every price is an amount, read as the order forms read one: a finite number with a point
        // within 0 … 999999999.99. A number beyond that, a comma and letters get the message
        // naming the field and the point; a negative one the field's own message.
        const auto fuera = [](const char *campo) {
            return QString::fromUtf8(campo) + " debe ser un número entre 0 y 999999999.99, con punto decimal";
        };
        // The anonymous struct holds what differs between the two prices: the name used in the
        // message, the campo key and the message for a value below the minimum.
        const struct {
            const char *campo;
            const char *clave;
            const char *menor;
        } precios[] = {{"El precio de compra", "compra", "Debe ser ≥ 0"}, {"El precio de venta", "venta", "Debe ser > 0"}};
        // Adds ten rows for each price, twenty in all. addRow() formats the name as printf does,
        // giving names such as "compra inf" that tell the two fields apart in a failure.
        for (const auto &p : precios) {
            // Qt's text to double conversion accepts "inf" and "nan", so a successful conversion
            // is not enough to prove that the text is an amount.
            QTest::addRow("%s inf", p.clave) << p.clave << "inf" << fuera(p.campo);
            QTest::addRow("%s nan", p.clave) << p.clave << "nan" << fuera(p.campo);
            // This one converts to a finite double, so only the upper limit can stop it.
            QTest::addRow("%s 1e308", p.clave) << p.clave << "1e308" << fuera(p.campo);
            QTest::addRow("%s 1e12", p.clave) << p.clave << "1000000000000" << fuera(p.campo);
            // One cent above the maximum, paired with the next row, which shows that the maximum
            // itself is allowed.
            QTest::addRow("%s apenas sobre el máximo", p.clave) << p.clave << "1000000000" << fuera(p.campo);
            QTest::addRow("%s máximo", p.clave) << p.clave << "999999999.99" << QString();
            QTest::addRow("%s -1", p.clave) << p.clave << "-1" << QString::fromUtf8(p.menor);
            QTest::addRow("%s 12,5", p.clave) << p.clave << "12,5" << fuera(p.campo);
            // The comma is not taken as a thousands separator: the text is refused, not read as
            // 1234 or as 1.234.
            QTest::addRow("%s miles con coma", p.clave) << p.clave << "1,234" << fuera(p.campo);
            QTest::addRow("%s letras", p.clave) << p.clave << "doce" << fuera(p.campo);
        }
    }
    // The last branch takes whatever campo is left as the selling price, so a mistyped key in the
    // table would silently test that rule. A new field needs its own branch before it.
    void reglas()
    {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        std::optional<QString> r;
        if (campo == "nombre")
            r = validarNombre(texto);
        else if (campo == "stock")
            r = validarStock(texto);
        else if (campo == "compra")
            r = validarPrecioCompra(texto);
        else
            r = validarPrecioVenta(texto);
        // No message becomes the empty string, which is how the table writes a text that passes.
        QCOMPARE(r.value_or(QString()), mensaje);
    }

    // The percentage is taken over the purchase price: from 100 to 150 the gain is 50, and 50 /
    // 100 is 50.0%.
    void margen_data()
    {
        QTest::addColumn<QString>("compra");
        QTest::addColumn<QString>("venta");
        QTest::addColumn<int>("tipo"); // -1: no line
        QTest::addColumn<QString>("texto");
        using T = Margen::Tipo;
        QTest::newRow("ganancia") << "100"
                                  << "150" << int(T::Ganancia) << "✓ Ganancia: $50.00 (50.0%)";
        QTest::newRow("sin ganancia") << "100"
                                      << "100" << int(T::SinGanancia) << "⚠ Sin ganancia";
        // A loss is shown as a positive amount, 100 - 80 = 20, and the words alone say which way
        // it goes.
        QTest::newRow("pérdida") << "100"
                                 << "80" << int(T::Perdida) << "⚠ Pérdida: $20.00 (20.0%)";
        // 1 / 3 is 33.33…%, shown with one decimal. The row also fixes the base, since over the
        // selling price it would be 25.0%.
        QTest::newRow("redondeo") << "3"
                                  << "4" << int(T::Ganancia) << "✓ Ganancia: $1.00 (33.3%)";
        QTest::newRow("compra vacía") << ""
                                      << "150" << -1 << "";
        // A purchase price of zero has no percentage, as it would be the divisor, so no line is
        // given at all.
        QTest::newRow("compra 0") << "0"
                                  << "150" << -1 << "";
        QTest::newRow("venta vacía") << "100"
                                     << "" << -1 << "";
    }
    void margen()
    {
        QFETCH(QString, compra);
        QFETCH(QString, venta);
        QFETCH(int, tipo);
        QFETCH(QString, texto);
        const std::optional<Margen> m = ProductoFormulario::margen(compra, venta);
        // A failed QCOMPARE leaves the slot, so the block below only reads m when a line was
        // expected too.
        QCOMPARE(m.has_value(), tipo >= 0);
        if (m) {
            QCOMPARE(int(m->tipo), tipo);
            QCOMPARE(m->texto, texto);
            // The words alone, for a screen that draws an icon in the mark's place.
            QCOMPARE(m->palabras(), texto.mid(2));
        }
    }

    void textosIniciales()
    {
        // No product means a new one: only the two stock fields start filled, and the selling
        // price is left empty for the user to give.
        const Textos nuevo = ProductoFormulario::textosIniciales(std::nullopt);
        QCOMPARE(nuevo.stock, QStringLiteral("0"));
        QCOMPARE(nuevo.stockMinimo, QStringLiteral("5"));
        QVERIFY(nuevo.nombre.isEmpty() && nuevo.precioVenta.isEmpty() && nuevo.precioCompra.isEmpty());

        const Textos t = ProductoFormulario::textosIniciales(
            Producto{.id = 4, .nombre = "Pantalla", .stockActual = 3, .stockMinimo = 1, .precioVenta = 1234.5});
        QCOMPARE(t.nombre, QStringLiteral("Pantalla"));
        QCOMPARE(t.codigo, QString());
        QCOMPARE(t.stock, QStringLiteral("3"));
        // An unset purchase price shows as an empty field and not as "0.00", which would read as a
        // real price.
        QCOMPARE(t.precioCompra, QString());
        // Prices are written with a point, two decimals and no thousands separator, a form that
        // the price rules accept when the text is saved unchanged.
        QCOMPARE(t.precioVenta, QStringLiteral("1234.50"));
    }

    // Blank optional texts become none, texts are trimmed, the edited product keeps its id and
    // creation time.
    void construir()
    {
        // The same texts serve the new and the edited record below, so any difference between the
        // two comes from the original passed in.
        const Textos t{.nombre = "  Pantalla LCD ",
                       .codigo = "  ",
                       .descripcion = " Original ",
                       .stock = "12",
                       .stockMinimo = "2",
                       .precioCompra = "",
                       .precioVenta = "99.9",
                       .ubicacion = ""};
        // The arguments after the texts are the original product, the photo path and the current
        // time. Without an original there is no id, and the time given becomes the creation time.
        const Producto nuevo = ProductoFormulario::construir(t, std::nullopt, std::nullopt, "2024-05-01T10:00:00.000");
        QCOMPARE(nuevo.id, std::nullopt);
        QCOMPARE(nuevo.nombre, QStringLiteral("Pantalla LCD"));
        QCOMPARE(nuevo.codigoInterno, std::nullopt);
        QCOMPARE(nuevo.descripcion, std::optional<QString>("Original"));
        QCOMPARE(nuevo.stockActual, 12);
        QCOMPARE(nuevo.stockMinimo, 2);
        // An empty purchase price is stored as none, not as 0, which keeps "unknown" apart from
        // "free".
        QCOMPARE(nuevo.precioCompra, std::nullopt);
        QCOMPARE(nuevo.precioVenta, 99.9);
        QCOMPARE(nuevo.ubicacion, std::nullopt);
        QCOMPARE(nuevo.createdAt, std::optional<QString>("2024-05-01T10:00:00.000"));

        const Producto original{.id = 8, .nombre = "x", .createdAt = "2020-01-01T00:00:00.000"};
        const Producto editado =
            ProductoFormulario::construir(t, original, QString("/f/prod_1.jpg"), "2024-05-01T10:00:00.000");
        QCOMPARE(editado.id, std::optional<qint64>(8));
        QCOMPARE(editado.createdAt, std::optional<QString>("2020-01-01T00:00:00.000"));
        // Only the update time takes the time passed in; the creation time stays that of the
        // original from 2020.
        QCOMPARE(editado.updatedAt, std::optional<QString>("2024-05-01T10:00:00.000"));
        QCOMPARE(editado.fotoPath, std::optional<QString>("/f/prod_1.jpg"));
    }
};

// The guiless main starts a QCoreApplication, so no display is needed. The .moc file is included
// after the class because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(TstProductoFormulario)
#include "tst_producto_formulario.moc"
