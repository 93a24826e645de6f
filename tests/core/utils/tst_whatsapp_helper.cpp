/*
 * Checks the way from a phone number as typed to an opened WhatsApp chat: the number is judged and
 * completed by the rules of a country, a message is chosen by the state of the order, both go into
 * an app link and a web link, and the links are tried in turn. The tables cover the steps that
 * only compute; the last two tests put their own function in place of the one that opens links, so
 * no real program starts. That function is shared by all tests and is reset after each one. Tests
 * that rely on the configured country create a TestWorkspace first.
 */
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/utils/whatsapp_helper.h"
#include "support/test_workspace.h"

#include <QUrlQuery>
#include <QtTest>

#include <optional>
#include <stdexcept>

// Lets an optional text be a column of a test table and be read back with QFETCH.
Q_DECLARE_METATYPE(std::optional<QString>)

class TstWhatsAppHelper : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void validez_data();
    void validez();
    void numeroParaElEnlace_data();
    void numeroParaElEnlace();
    void codigoDelPaisDelTaller_data();
    void codigoDelPaisDelTaller();
    void mensajePorEstado_data();
    void mensajePorEstado();
    void enlacesCodificados_data();
    void enlacesCodificados();
    void abreLaAppYSiNoLaWeb();
    void telefonoInvalidoNoAbreNada();
};

// Qt Test runs this after every test function and every data row, also after a failed one.
void TstWhatsAppHelper::cleanup()
{
    // The openers set below capture local variables by reference; one left in place would point at
    // variables that no longer exist.
    WhatsAppHelper::setAbridorUrl({});
}

void TstWhatsAppHelper::validez_data()
{
    // Optional, so that "no phone at all" and "an empty phone" are separate cases.
    QTest::addColumn<std::optional<QString>>("telefono");
    QTest::addColumn<bool>("valido");
    QTest::newRow("ninguno") << std::optional<QString>() << false;
    QTest::newRow("vacio") << std::optional<QString>(QString()) << false;
    QTest::newRow("blancos") << std::optional<QString>(QStringLiteral("   ")) << false;
    QTest::newRow("solo letras") << std::optional<QString>(QStringLiteral("sin telefono")) << false;
    QTest::newRow("solo +") << std::optional<QString>(QStringLiteral("+")) << false;
    // Without the letters 987654321 remains, the nine digits of a Peruvian mobile number.
    QTest::newRow("letras se ignoran") << std::optional<QString>(QStringLiteral("tel: 98a76b54c321")) << true;
    QTest::newRow("parentesis y guiones") << std::optional<QString>(QStringLiteral("(01) 234-5678")) << true;
}

void TstWhatsAppHelper::validez()
{
    QFETCH(std::optional<QString>, telefono);
    QFETCH(bool, valido);
    QCOMPARE(WhatsAppHelper::esNumeroValido(telefono, QStringLiteral("PE")), valido);
    // Both functions must agree: a number is valid exactly when an international form of it
    // exists.
    QCOMPARE(WhatsAppHelper::numeroInternacional(telefono, QStringLiteral("PE")).has_value(), valido);
}

// Per preset country, a number as its own preset shows it, with the trunk "0", with the country
// code, with "+", and one digit too few and too many. "" is a number judged unusable.
void TstWhatsAppHelper::numeroParaElEnlace_data()
{
    QTest::addColumn<QString>("pais");
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("numero");
    // The cases below fill these fields by position: first the country, then six spellings, and
    // last the number expected for the four good ones. Swapping two fields still compiles.
    struct Caso {
        const char *pais, *nacional, *troncal, *conCodigo, *conMas, *corto, *largo, *numero;
    };
    // Peru's short number has seven digits, not eight, because eight make a fixed line, as the
    // Lima row further down shows. Argentina's long one has twelve digits, as many as a full
    // number with its code, but does not start with 54 and so must still be refused.
    const Caso casos[] = {
        {"PE", "987 654 321", "0987 654 321", "51 987 654 321", "+51 987 654 321", "987 6543", "987 654 3210",
         "51987654321"},
        {"UY", "94 123 456", "094 123 456", "598 94 123 456", "+598 94 123 456", "94 123 45", "941 234 567",
         "59894123456"},
        {"AR", "11 2345-6789", "011 2345-6789", "54 11 2345 6789", "+54 11 2345 6789", "11 2345-678",
         "11 2345-6789 01", "541123456789"},
        {"CL", "9 8765 4321", "09 8765 4321", "56 9 8765 4321", "+56 9 8765 4321", "8765 4321", "9 8765 43210",
         "56987654321"},
        {"CO", "310 123 4567", "0310 123 4567", "57 310 123 4567", "+57 310 123 4567", "310 123 456",
         "310 123 45678", "573101234567"},
        {"MX", "55 1234 5678", "055 1234 5678", "52 55 1234 5678", "+52 55 1234 5678", "55 1234 567",
         "55 1234 56789", "525512345678"},
        {"VE", "412-1234567", "0412-1234567", "58 412 1234567", "+58 412-1234567", "412-123456", "412-12345678",
         "584121234567"},
        {"EC", "99 123 4567", "099 123 4567", "593 99 123 4567", "+593 99 123 4567", "99 123 4", "99 123 45678",
         "593991234567"},
        {"BO", "7 123 4567", "07 123 4567", "591 7 123 4567", "+591 7 123 4567", "7 123 456", "7 123 45678",
         "59171234567"},
        {"PY", "981 123456", "0981 123456", "595 981 123456", "+595 981 123456", "981 1234", "981 1234567",
         "595981123456"},
        {"PA", "6123-4567", "06123-4567", "507 6123-4567", "+507 6123-4567", "612-345", "6123-45678",
         "50761234567"},
        {"CR", "8312 3456", "08312 3456", "506 8312 3456", "+506 8312 3456", "8312 345", "8312 34567",
         "50683123456"},
        {"ES", "612 34 56 78", "0612 34 56 78", "34 612 34 56 78", "+34 612 34 56 78", "612 34 56 7",
         "612 34 56 789", "34612345678"},
        {"US", "(212) 555-0123", "0 (212) 555-0123", "1 (212) 555-0123", "+1 212 555 0123", "(212) 555-012",
         "(212) 555-01234", "12125550123"},
        {"CA", "(416) 555-0123", "0 (416) 555-0123", "1 (416) 555-0123", "+1 416 555 0123", "(416) 555-012",
         "(416) 555-01234", "14165550123"},
    };
    for (const Caso &c : casos) {
        const auto fila = [&](const char *como, const char *telefono, const QString &numero) {
            // The country goes into the row name, as in "PE corto", because row names must tell
            // the fifteen countries apart when one fails.
            QTest::addRow("%s %s", c.pais, como) << c.pais << telefono << numero;
        };
        fila("nacional", c.nacional, c.numero);
        fila("con 0 troncal", c.troncal, c.numero);
        fila("con codigo de pais", c.conCodigo, c.numero);
        fila("con +", c.conMas, c.numero);
        // For an unusable number the expected result is the empty text.
        fila("corto", c.corto, QString());
        fila("largo", c.largo, QString());
    }
    // A Uruguayan mobile number written with its trunk "0" after the country code.
    QTest::newRow("UY + y 0 troncal") << "UY" << "+598 099 123 456" << "59899123456";
    QTest::newRow("UY fijo de Montevideo") << "UY" << "2 915 1234" << "59829151234";
    // The leading 0 is dropped before the code goes in front: 012345678 becomes 12345678 and then
    // 5112345678.
    QTest::newRow("PE fijo de Lima") << "PE" << "(01) 234-5678" << "5112345678";
    // "00" dials out like "+".
    QTest::newRow("00 internacional") << "PE" << "00598 99 123 456" << "59899123456";
    // A number of another country keeps its own code and is judged by that country.
    QTest::newRow("+ de otro pais se respeta") << "UY" << "+51 987 654 321" << "51987654321";
    // The "+" makes this a Peruvian number with only six digits after the 51. The same digits
    // without "+" are a good Uruguayan number, as the row "51 en uruguay" shows.
    QTest::newRow("+ de otro pais, corto") << "UY" << "+51 987 654" << "";
    // With no rules for the country, the digits are kept as they were written.
    QTest::newRow("+ de un pais sin tabla") << "PE" << "+44 20 7946 0958" << "442079460958";
    // A "+" does not excuse a number from having a sensible length.
    QTest::newRow("+ y demasiado corto") << "PE" << "+12" << "";
    // The country code as the start of a national number is not taken for the code.
    QTest::newRow("51 en uruguay no es su codigo") << "UY" << "51 987 654" << "59851987654";
    QTest::newRow("letras fuera") << "CO" << "cel 310-123-45-67" << "573101234567";
    // The "+" counts even when it is not the first character; the label before it is dropped.
    QTest::newRow("+ tras un rotulo") << "PE" << "Tel: +598 99 123 456" << "59899123456";
    // A country code that is not known falls back to Peru's rules and its 51.
    QTest::newRow("pais desconocido es Peru") << "ZZ" << "987 654 321" << "51987654321";
}

void TstWhatsAppHelper::numeroParaElEnlace()
{
    QFETCH(QString, pais);
    QFETCH(QString, telefono);
    QFETCH(QString, numero);
    QCOMPARE(WhatsAppHelper::formatearNumero(telefono, pais), numero);
    // The empty text and "not valid" must go together, since callers may ask either function.
    QCOMPARE(WhatsAppHelper::esNumeroValido(telefono, pais), !numero.isEmpty());
}

void TstWhatsAppHelper::codigoDelPaisDelTaller_data()
{
    QTest::addColumn<std::optional<QString>>("pais");
    QTest::addColumn<QString>("codigo");
    // No setting, an empty one and an unknown one all give Peru's code.
    QTest::newRow("sin pais") << std::optional<QString>() << "51";
    QTest::newRow("pais vacio") << std::optional<QString>(QString()) << "51";
    QTest::newRow("desconocido") << std::optional<QString>(QStringLiteral("ZZ")) << "51";
    QTest::newRow("uruguay") << std::optional<QString>(QStringLiteral("UY")) << "598";
    QTest::newRow("mexico") << std::optional<QString>(QStringLiteral("MX")) << "52";
    QTest::newRow("espana") << std::optional<QString>(QStringLiteral("ES")) << "34";
}

void TstWhatsAppHelper::codigoDelPaisDelTaller()
{
    QFETCH(std::optional<QString>, pais);
    QFETCH(QString, codigo);
    TestWorkspace ws;
    // Removes any country the workspace may start with, so that the row "sin pais" really runs
    // without the setting.
    SQLiteService::database().remove(QStringLiteral("configuracion"), QStringLiteral("clave = ?"),
                                     {QStringLiteral("taller.pais_codigo")});
    // An empty country is stored as such, which is a different case from having no setting.
    if (pais)
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), *pais}});
    QCOMPARE(WhatsAppHelper::codigoPaisTaller(), codigo);
    // A number of the workshop's own country, in its national form.
    const QString nacional = codigo == "598" ? "94 123 456" : codigo == "52" ? "55 1234 5678" : "612 34 56 78";
    // For Uruguay "598" and "94 123 456" without its blanks give "59894123456". For code 51 the
    // text in nacional, which would be Spain's, is not used.
    const QString numero = codigo == "51" ? "51987654321" : codigo + QString(nacional).remove(' ');
    // No country is passed, so the number has to be completed with the one just configured.
    QCOMPARE(WhatsAppHelper::formatearNumero(codigo == "51" ? "987 654 321" : nacional), numero);
}

void TstWhatsAppHelper::mensajePorEstado_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<std::optional<QString>>("nombre");
    QTest::addColumn<QString>("mensaje");
    const std::optional<QString> ana = QStringLiteral("Ana");
    QTest::newRow("recepcion") << "recepcion" << ana << "Hola Ana, hemos recibido tu equipo. Orden: ORD-20250301-007";
    QTest::newRow("en proceso") << "en_proceso" << ana
                                << "Hola Ana, tu equipo está siendo reparado. Orden: ORD-20250301-007";
    QTest::newRow("listo") << "listo" << ana
                           << "Hola Ana, tu equipo está listo para ser retirado. Orden: ORD-20250301-007";
    QTest::newRow("suspendido") << "suspendido" << ana
                                << "Hola Ana, necesitamos hablar sobre tu equipo. Orden: ORD-20250301-007";
    // This state has no sentence of its own and gets the general one, the same as a state the
    // workshop made up, in the next row.
    QTest::newRow("entregado") << "entregado" << ana
                               << "Hola Ana, queremos informarte sobre tu orden. Orden: ORD-20250301-007";
    QTest::newRow("estado propio") << "esperando_repuesto" << ana
                                   << "Hola Ana, queremos informarte sobre tu orden. Orden: ORD-20250301-007";
    // Without a name the blank before it goes too: "Hola," and not "Hola ,".
    QTest::newRow("sin nombre") << "recepcion" << std::optional<QString>()
                                << "Hola, hemos recibido tu equipo. Orden: ORD-20250301-007";
}

void TstWhatsAppHelper::mensajePorEstado()
{
    QFETCH(QString, estado);
    QFETCH(std::optional<QString>, nombre);
    QFETCH(QString, mensaje);
    QCOMPARE(WhatsAppHelper::mensajeOrden(estado, nombre, QStringLiteral("ORD-20250301-007")), mensaje);
}

void TstWhatsAppHelper::enlacesCodificados_data()
{
    QTest::addColumn<QString>("mensaje");
    // The links are compared as encoded bytes, because a readable form of a QUrl could hide
    // whether a character was escaped.
    QTest::addColumn<QByteArray>("app");
    QTest::addColumn<QByteArray>("web");
    // "é" is escaped as its two UTF-8 bytes, %C3%A9, and a blank as %20, never as "+".
    QTest::newRow("acentos y blancos")
        << "Hola José, tu equipo está listo. Orden: ORD-20250301-007"
        << QByteArray("whatsapp://send?phone=51987654321&text=Hola%20Jos%C3%A9%2C%20tu%20equipo%20est%C3%A1%20listo."
                      "%20Orden%3A%20ORD-20250301-007")
        << QByteArray("https://wa.me/51987654321?text=Hola%20Jos%C3%A9%2C%20tu%20equipo%20est%C3%A1%20listo."
                      "%20Orden%3A%20ORD-20250301-007");
    // These are the marks that JavaScript's encodeURIComponent also leaves alone.
    QTest::newRow("caracteres que quedan como estan")
        << "a-b_c.d!e~f*g'h(i)j" << QByteArray("whatsapp://send?phone=51987654321&text=a-b_c.d!e~f*g'h(i)j")
        << QByteArray("https://wa.me/51987654321?text=a-b_c.d!e~f*g'h(i)j");
    // Left as they are, "&" would end the text, "#" would start a fragment and "%" would be taken
    // for an escape, so the message would arrive cut or changed.
    QTest::newRow("reservados se codifican")
        << "&=?#/+%" << QByteArray("whatsapp://send?phone=51987654321&text=%26%3D%3F%23%2F%2B%25")
        << QByteArray("https://wa.me/51987654321?text=%26%3D%3F%23%2F%2B%25");
    // The two links differ here: the app link leaves the text parameter out, the web link keeps it
    // with nothing after the "=".
    QTest::newRow("mensaje vacio") << "" << QByteArray("whatsapp://send?phone=51987654321")
                                   << QByteArray("https://wa.me/51987654321?text=");
}

void TstWhatsAppHelper::enlacesCodificados()
{
    QFETCH(QString, mensaje);
    QFETCH(QByteArray, app);
    QFETCH(QByteArray, web);
    QCOMPARE(WhatsAppHelper::enlaceApp(QStringLiteral("51987654321"), mensaje).toEncoded(), app);
    QCOMPARE(WhatsAppHelper::enlaceWeb(QStringLiteral("51987654321"), mensaje).toEncoded(), web);
}

void TstWhatsAppHelper::abreLaAppYSiNoLaWeb()
{
    TestWorkspace ws;
    // The calls to notificarOrden() below pass no country, so "099 123 456" becomes 59899123456
    // through this setting.
    SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")}});
    QList<QUrl> abiertas;
    bool appInstalada = true;
    // Notes every link it is given and plays the desktop: web links always open, app links only
    // while appInstalada is true. The variable is captured by reference, so changing it later
    // changes the answer.
    WhatsAppHelper::setAbridorUrl([&](const QUrl &u) {
        abiertas << u;
        return u.scheme() == QLatin1String("https") || appInstalada;
    });

    QVERIFY(WhatsAppHelper::notificarOrden(QStringLiteral("listo"), QStringLiteral("Ana"),
                                           QStringLiteral("ORD-20250301-007"), QStringLiteral("099 123 456")));
    // One link only: once the app has opened, the web page must not open as well.
    QCOMPARE(abiertas.size(), 1);
    QCOMPARE(abiertas.first().scheme(), QStringLiteral("whatsapp"));
    QCOMPARE(QUrlQuery(abiertas.first()).queryItemValue(QStringLiteral("phone")), QStringLiteral("59899123456"));

    appInstalada = false;
    abiertas.clear();
    QVERIFY(WhatsAppHelper::notificarOrden(QStringLiteral("listo"), QStringLiteral("Ana"),
                                           QStringLiteral("ORD-20250301-007"), QStringLiteral("099 123 456")));
    // The refused app link is noted too, so two links mean that the app was tried first and the
    // web page after it.
    QCOMPARE(abiertas.size(), 2);
    QCOMPARE(abiertas.last().host(), QStringLiteral("wa.me"));
    QCOMPARE(abiertas.last().path(), QStringLiteral("/59899123456"));

    // The desktop refuses both.
    WhatsAppHelper::setAbridorUrl([](const QUrl &) { return false; });
    // With both links refused the result is false, which is how the caller learns that no chat was
    // opened.
    QVERIFY(!WhatsAppHelper::notificarOrden(QStringLiteral("listo"), std::nullopt, QStringLiteral("ORD-1"),
                                            QStringLiteral("099 123 456")));
    // An opener that throws counts as a refusal, never as an escaping error.
    WhatsAppHelper::setAbridorUrl([](const QUrl &) -> bool { throw std::runtime_error("sin escritorio"); });
    QVERIFY(!WhatsAppHelper::abrirChat(QStringLiteral("x"), QStringLiteral("099 123 456")));
}

void TstWhatsAppHelper::telefonoInvalidoNoAbreNada()
{
    // Counts the calls, since a false result alone would not show whether a link had been tried.
    int llamadas = 0;
    WhatsAppHelper::setAbridorUrl([&](const QUrl &) {
        ++llamadas;
        return true;
    });
    // Seven digits are too few for Peru.
    QVERIFY(!WhatsAppHelper::abrirChat(QStringLiteral("Hola"), QStringLiteral("1234 567"), QStringLiteral("PE")));
    QVERIFY(!WhatsAppHelper::abrirChat(QStringLiteral("Hola"), QString(), QStringLiteral("PE")));
    // Valid in Uruguay, one digit short in Mexico: the link never carries a number judged unusable.
    QVERIFY(!WhatsAppHelper::abrirChat(QStringLiteral("Hola"), QStringLiteral("94 123 456"), QStringLiteral("MX")));
    // Checked after all three refusals: a number judged unusable must stop before any link reaches
    // the opener.
    QCOMPARE(llamadas, 0);
    // The number refused for Mexico is accepted for Uruguay, which also proves that the counter
    // works and the zero above means something.
    QVERIFY(WhatsAppHelper::abrirChat(QStringLiteral("Hola"), QStringLiteral("94 123 456"), QStringLiteral("UY")));
    QCOMPARE(llamadas, 1);
}

QTEST_MAIN(TstWhatsAppHelper)
#include "tst_whatsapp_helper.moc"
