#include "core/database/sqlite_service.h"
#include "core/utils/whatsapp_helper.h"
#include "support/test_workspace.h"

#include <QUrlQuery>
#include <QtTest>

#include <optional>
#include <stdexcept>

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

void TstWhatsAppHelper::cleanup()
{
    WhatsAppHelper::setAbridorUrl({});
}

void TstWhatsAppHelper::validez_data()
{
    QTest::addColumn<std::optional<QString>>("telefono");
    QTest::addColumn<bool>("valido");
    QTest::newRow("ninguno") << std::optional<QString>() << false;
    QTest::newRow("vacio") << std::optional<QString>(QString()) << false;
    QTest::newRow("blancos") << std::optional<QString>(QStringLiteral("   ")) << false;
    QTest::newRow("9 digitos con blancos") << std::optional<QString>(QStringLiteral("987 654 321")) << true;
    QTest::newRow("parentesis y guiones") << std::optional<QString>(QStringLiteral("(01) 234-5678")) << true;
    QTest::newRow("8 digitos") << std::optional<QString>(QStringLiteral("9876 5432")) << false;
    QTest::newRow("15 digitos con +") << std::optional<QString>(QStringLiteral("+123456789012345")) << true;
    QTest::newRow("16 digitos") << std::optional<QString>(QStringLiteral("1234567890123456")) << false;
    QTest::newRow("letras se ignoran") << std::optional<QString>(QStringLiteral("tel: 98a76b54c321")) << true;
    QTest::newRow("solo letras") << std::optional<QString>(QStringLiteral("sin telefono")) << false;
}

void TstWhatsAppHelper::validez()
{
    QFETCH(std::optional<QString>, telefono);
    QFETCH(bool, valido);
    QCOMPARE(WhatsAppHelper::esNumeroValido(telefono), valido);
}

void TstWhatsAppHelper::numeroParaElEnlace_data()
{
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("numero");
    QTest::newRow("local peruano") << "987 654 321"
                                   << "51"
                                   << "51987654321";
    QTest::newRow("ya empieza por 51") << "51987654321"
                                       << "51"
                                       << "51987654321";
    QTest::newRow("con + y blancos") << "+51 987 654 321"
                                     << "51"
                                     << "51987654321";
    QTest::newRow("+ de otro pais se respeta") << "+34 612 34 56 78"
                                               << "51"
                                               << "34612345678";
    QTest::newRow("uruguay local") << "094 123 456"
                                   << "598"
                                   << "598094123456";
    QTest::newRow("uruguay con codigo") << "598 94 123 456"
                                        << "598"
                                        << "59894123456";
    QTest::newRow("51 en uruguay no es su codigo") << "51 987 654"
                                                   << "598"
                                                   << "59851987654";
    QTest::newRow("estados unidos") << "(212) 555-0123"
                                    << "1"
                                    << "12125550123";
    QTest::newRow("letras fuera") << "cel 98-76-54-321"
                                  << "57"
                                  << "57987654321";
}

void TstWhatsAppHelper::numeroParaElEnlace()
{
    QFETCH(QString, telefono);
    QFETCH(QString, codigo);
    QFETCH(QString, numero);
    QCOMPARE(WhatsAppHelper::formatearNumero(telefono, codigo), numero);
}

void TstWhatsAppHelper::codigoDelPaisDelTaller_data()
{
    QTest::addColumn<std::optional<QString>>("pais");
    QTest::addColumn<QString>("codigo");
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
    SQLiteService::database().remove(QStringLiteral("configuracion"), QStringLiteral("clave = ?"),
                                     {QStringLiteral("taller.pais_codigo")});
    if (pais)
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), *pais}});
    QCOMPARE(WhatsAppHelper::codigoPaisTaller(), codigo);
    QCOMPARE(WhatsAppHelper::formatearNumero(QStringLiteral("987 654 321")), codigo + QStringLiteral("987654321"));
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
    QTest::newRow("entregado") << "entregado" << ana
                               << "Hola Ana, queremos informarte sobre tu orden. Orden: ORD-20250301-007";
    QTest::newRow("estado propio") << "esperando_repuesto" << ana
                                   << "Hola Ana, queremos informarte sobre tu orden. Orden: ORD-20250301-007";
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
    QTest::addColumn<QByteArray>("app");
    QTest::addColumn<QByteArray>("web");
    QTest::newRow("acentos y blancos")
        << "Hola José, tu equipo está listo. Orden: ORD-20250301-007"
        << QByteArray("whatsapp://send?phone=51987654321&text=Hola%20Jos%C3%A9%2C%20tu%20equipo%20est%C3%A1%20listo."
                      "%20Orden%3A%20ORD-20250301-007")
        << QByteArray("https://wa.me/51987654321?text=Hola%20Jos%C3%A9%2C%20tu%20equipo%20est%C3%A1%20listo."
                      "%20Orden%3A%20ORD-20250301-007");
    QTest::newRow("caracteres que quedan como estan")
        << "a-b_c.d!e~f*g'h(i)j" << QByteArray("whatsapp://send?phone=51987654321&text=a-b_c.d!e~f*g'h(i)j")
        << QByteArray("https://wa.me/51987654321?text=a-b_c.d!e~f*g'h(i)j");
    QTest::newRow("reservados se codifican")
        << "&=?#/+%" << QByteArray("whatsapp://send?phone=51987654321&text=%26%3D%3F%23%2F%2B%25")
        << QByteArray("https://wa.me/51987654321?text=%26%3D%3F%23%2F%2B%25");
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
    SQLiteService::setMultipleConfigs({{QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")}});
    QList<QUrl> abiertas;
    bool appInstalada = true;
    WhatsAppHelper::setAbridorUrl([&](const QUrl &u) {
        abiertas << u;
        return u.scheme() == QLatin1String("https") || appInstalada;
    });

    QVERIFY(WhatsAppHelper::notificarOrden(QStringLiteral("listo"), QStringLiteral("Ana"),
                                           QStringLiteral("ORD-20250301-007"), QStringLiteral("099 123 456")));
    QCOMPARE(abiertas.size(), 1);
    QCOMPARE(abiertas.first().scheme(), QStringLiteral("whatsapp"));
    QCOMPARE(QUrlQuery(abiertas.first()).queryItemValue(QStringLiteral("phone")), QStringLiteral("598099123456"));

    appInstalada = false;
    abiertas.clear();
    QVERIFY(WhatsAppHelper::notificarOrden(QStringLiteral("listo"), QStringLiteral("Ana"),
                                           QStringLiteral("ORD-20250301-007"), QStringLiteral("099 123 456")));
    QCOMPARE(abiertas.size(), 2);
    QCOMPARE(abiertas.last().host(), QStringLiteral("wa.me"));
    QCOMPARE(abiertas.last().path(), QStringLiteral("/598099123456"));

    // The desktop refuses both.
    WhatsAppHelper::setAbridorUrl([](const QUrl &) { return false; });
    QVERIFY(!WhatsAppHelper::notificarOrden(QStringLiteral("listo"), std::nullopt, QStringLiteral("ORD-1"),
                                            QStringLiteral("099 123 456")));
    // An opener that throws counts as a refusal, never as an escaping error.
    WhatsAppHelper::setAbridorUrl([](const QUrl &) -> bool { throw std::runtime_error("sin escritorio"); });
    QVERIFY(!WhatsAppHelper::abrirChat(QStringLiteral("x"), QStringLiteral("099 123 456")));
}

void TstWhatsAppHelper::telefonoInvalidoNoAbreNada()
{
    int llamadas = 0;
    WhatsAppHelper::setAbridorUrl([&](const QUrl &) {
        ++llamadas;
        return true;
    });
    QVERIFY(!WhatsAppHelper::abrirChat(QStringLiteral("Hola"), QStringLiteral("1234 5678")));
    QVERIFY(!WhatsAppHelper::abrirChat(QStringLiteral("Hola"), QString()));
    QCOMPARE(llamadas, 0);
}

QTEST_MAIN(TstWhatsAppHelper)
#include "tst_whatsapp_helper.moc"
