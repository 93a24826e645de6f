/*
 * Checks how typed text and choices become the stored amounts, budget, backup, PIN and due date of
 * a work order. Text passes through leerMonto() or leerPresupuesto(), and the numbers go into
 * calcular() together with an ImpuestoConfig, which is either built in memory or read from the
 * settings by leerImpuesto(). Amounts come out in cents by the rule that redondear() shows on its
 * own. Refusals come back as an optional text from the error functions, while exigirLinea() and
 * leerImpuesto() throw. The tests that read settings need a TestWorkspace alive before they call
 * SQLiteService.
 */
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/utils/app_error.h"
#include "core/records/orden_montos.h"
#include "modules/ordenes/services/impuesto_orden.h"
#include "support/log_capture.h"
#include "support/test_workspace.h"

#include <QtTest>
#include <cmath>

// Registers the list as a type that a QTest column can hold. It has to stand outside any namespace
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QList<LineaMonto>)

namespace {
// Builds a tax setting without a database, so the arithmetic can be tested apart from the reading
// of the settings.
ImpuestoConfig impuesto(bool habilitado, double tasa)
{
    ImpuestoConfig c;
    c.habilitado = habilitado;
    c.tasa = tasa;
    return c;
}
} // namespace

// Each slot ending in _data fills the rows for the slot of the same name, which QTest then runs
// once per row; the column names and types must match its QFETCH lines exactly.
class TestOrdenMontos : public QObject {
    Q_OBJECT

private slots:
    void montos_data();
    void montos();
    void montosDesdeTextos_data();
    void montosDesdeTextos();
    void leerPresupuesto_data();
    void leerPresupuesto();
    void presupuesto_data();
    void presupuesto();
    void respaldo_data();
    void respaldo();
    void pinEquipo_data();
    void pinEquipo();
    void fechaEstimada_data();
    void fechaEstimada();
    void opciones();
    void impuestoDeLaBase();
    void impuestoIlegible_data();
    void impuestoIlegible();
    void redondear_data();
    void redondear();
    void montosEnCentimos();
    void montoTecleado_data();
    void montoTecleado();
    void masDeDosDecimales_data();
    void masDeDosDecimales();
    void lineaDeRepuesto_data();
    void lineaDeRepuesto();
};

void TestOrdenMontos::montos_data()
{
    // The first five columns are the input and the last four the expected figures.
    QTest::addColumn<double>("manoObra");
    QTest::addColumn<QList<LineaMonto>>("lineas");
    QTest::addColumn<double>("descuento");
    QTest::addColumn<bool>("conImpuesto");
    QTest::addColumn<double>("tasa");
    QTest::addColumn<double>("repuestos");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("impuesto");
    QTest::addColumn<double>("total");

    QTest::newRow("todo en cero con impuesto")
        << 0.0 << QList<LineaMonto>{} << 0.0 << true << 16.0 << 0.0 << 0.0 << 0.0 << 0.0;
    // Parts 2 × 25 = 50, subtotal 150, less the discount 140; the tax is 10 % of that 140, so 14,
    // and the total is 154. Tax on the full subtotal would give 15.
    QTest::newRow("mano de obra, una linea, descuento, 10%")
        << 100.0 << QList<LineaMonto>{{2, 25.0}} << 10.0 << true << 10.0 << 50.0 << 150.0 << 14.0 << 154.0;
    // The switch decides, not the rate: 21 stays stored but adds nothing.
    QTest::newRow("impuesto apagado con tasa guardada")
        << 100.0 << QList<LineaMonto>{} << 0.0 << false << 21.0 << 0.0 << 100.0 << 0.0 << 100.0;
    // Nothing is held at zero: 150 − 200 = −50, the tax on it is −5 and the total −55.
    QTest::newRow("descuento mayor que el subtotal")
        << 100.0 << QList<LineaMonto>{{2, 25.0}} << 200.0 << true << 10.0 << 50.0 << 150.0 << -5.0 << -55.0;
    // The discount is subtracted with its sign, so −20 turns 100 into 120.
    QTest::newRow("descuento negativo sube el total")
        << 100.0 << QList<LineaMonto>{} << -20.0 << false << 0.0 << 0.0 << 100.0 << 0.0 << 120.0;
    // 3 × 1.5 + 10 + 0 = 14.5. The tax is on with a rate of 0, which gives the same as no tax.
    QTest::newRow("varias lineas sin mano de obra")
        << 0.0 << QList<LineaMonto>{{3, 1.5}, {1, 10.0}, {2, 0.0}} << 0.0 << true << 0.0 << 14.5 << 14.5 << 0.0 << 14.5;
}

void TestOrdenMontos::montos()
{
    QFETCH(double, manoObra);
    QFETCH(QList<LineaMonto>, lineas);
    QFETCH(double, descuento);
    QFETCH(bool, conImpuesto);
    QFETCH(double, tasa);
    QFETCH(double, repuestos);
    QFETCH(double, subtotal);
    QFETCH(double, impuesto);
    QFETCH(double, total);

    // The leading :: is needed because the local variable impuesto hides the function of the same
    // name.
    const MontosOrden m = OrdenMontos::calcular(manoObra, lineas, descuento, ::impuesto(conImpuesto, tasa));
    QCOMPARE(m.manoObra, manoObra);
    QCOMPARE(m.repuestos, repuestos);
    QCOMPARE(m.subtotal, subtotal);
    QCOMPARE(m.descuento, descuento);
    QCOMPARE(m.impuesto, impuesto);
    QCOMPARE(m.total, total);
    // costoTotal repeats the total with discount and tax included.
    QCOMPARE(m.costoTotal, total);
}

// The form feeds typed text through the same readers before computing.
void TestOrdenMontos::montosDesdeTextos_data()
{
    QTest::addColumn<QString>("manoObra");
    QTest::addColumn<QString>("descuento");
    QTest::addColumn<double>("total");

    QTest::newRow("ceros con decimales") << "0.00"
                                         << "0.00" << 0.0;
    // Text that is not a number counts as 0 here; refusing it is the job of errorMonto().
    QTest::newRow("letras") << "abc"
                            << "0" << 0.0;
    // A comma makes the whole text unreadable, so the result is 0 and neither 1 nor 1.5. The empty
    // discount counts as 0 too.
    QTest::newRow("coma no es decimal") << "1,5"
                                        << "" << 0.0;
    // Blanks around the number are ignored: 80.5 − 0.5 = 80.
    QTest::newRow("blancos alrededor") << "  80.5 "
                                       << " 0.5" << 80.0;
}

void TestOrdenMontos::montosDesdeTextos()
{
    QFETCH(QString, manoObra);
    QFETCH(QString, descuento);
    QFETCH(double, total);
    const MontosOrden m = OrdenMontos::calcular(OrdenMontos::leerMonto(manoObra), QList<LineaMonto>{},
                                                OrdenMontos::leerMonto(descuento), impuesto(true, 16.0));
    // The total column holds the amount before tax, and the 16 % is added here: 80 becomes 92.8.
    QCOMPARE(m.total, total * 1.16);
}

void TestOrdenMontos::leerPresupuesto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("hay");
    QTest::addColumn<double>("valor");

    QTest::newRow("numero") << "500" << true << 500.0;
    QTest::newRow("decimal con blancos") << " 12.75 " << true << 12.75;
    // The reader accepts a negative number; the range from 0 upwards is checked by errorMonto().
    QTest::newRow("negativo") << "-5" << true << -5.0;
    QTest::newRow("vacio") << "" << false << 0.0;
    QTest::newRow("solo blancos") << "   " << false << 0.0;
    QTest::newRow("letras") << "quinientos" << false << 0.0;
    QTest::newRow("coma") << "1,5" << false << 0.0;
    // A comma is not a thousands separator either, so this is no value, not 1000 or 1.
    QTest::newRow("miles con coma") << "1,000" << false << 0.0;
    QTest::newRow("infinito") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
}

void TestOrdenMontos::leerPresupuesto()
{
    QFETCH(QString, texto);
    QFETCH(bool, hay);
    QFETCH(double, valor);
    const std::optional<double> p = OrdenMontos::leerPresupuesto(texto);
    QCOMPARE(p.has_value(), hay);
    if (hay)
        QCOMPARE(*p, valor);
    // Both readers accept the same texts and differ in the rest: leerPresupuesto() returns an
    // empty optional, leerMonto() returns 0.
    QCOMPARE(OrdenMontos::leerMonto(texto), hay ? valor : 0.0);
}

void TestOrdenMontos::presupuesto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("sinLimite");
    QTest::addColumn<bool>("soloDiagnostico");
    QTest::addColumn<bool>("hayMaximo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<bool>("sinLimiteGuardado");

    QTest::newRow("limite escrito") << "500" << false << false << true << 500.0 << false;
    // "No limit" wins over a typed amount, so the record never holds both a maximum and the flag.
    QTest::newRow("sin limite con 500 escrito") << "500" << true << false << false << 0.0 << true;
    // Diagnosis only drops the typed maximum as well, but does not turn the order into one without
    // limit.
    QTest::newRow("solo diagnostico") << "500" << false << true << false << 0.0 << false;
    // Unreadable text leaves no maximum and does not set the flag either; an order without a
    // maximum is therefore not the same as one without limit.
    QTest::newRow("texto que no es numero") << "mucho" << false << false << false << 0.0 << false;
    QTest::newRow("campo vacio") << "" << false << false << false << 0.0 << false;
}

void TestOrdenMontos::presupuesto()
{
    QFETCH(QString, texto);
    QFETCH(bool, sinLimite);
    QFETCH(bool, soloDiagnostico);
    QFETCH(bool, hayMaximo);
    QFETCH(double, maximo);
    QFETCH(bool, sinLimiteGuardado);
    const PresupuestoOrden p = OrdenMontos::presupuesto(texto, sinLimite, soloDiagnostico);
    QCOMPARE(p.presupuestoMaximo.has_value(), hayMaximo);
    if (hayMaximo)
        QCOMPARE(*p.presupuestoMaximo, maximo);
    QCOMPARE(p.sinLimitePresupuesto, sinLimiteGuardado);
}

void TestOrdenMontos::respaldo_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("datos");
    QTest::addColumn<bool>("requiere");
    QTest::addColumn<bool>("hayDatos");
    QTest::addColumn<QString>("datosGuardados");

    QTest::newRow("requiere con datos") << "requiere"
                                        << "  Fotos, contactos " << true << true << "Fotos, contactos";
    // The backup is required but nothing was described: the optional holds an empty text. That
    // differs from the rows below, where it holds nothing.
    QTest::newRow("requiere vacio") << "requiere"
                                    << "" << true << true << "";
    // Text left in the field after the choice changed is dropped.
    QTest::newRow("no requiere ignora el texto") << "no_requiere"
                                                 << "Fotos" << false << false << "";
    QTest::newRow("tiene externo") << "tiene_externo"
                                   << "Fotos" << false << false << "";
}

void TestOrdenMontos::respaldo()
{
    QFETCH(QString, clave);
    QFETCH(QString, datos);
    QFETCH(bool, requiere);
    QFETCH(bool, hayDatos);
    QFETCH(QString, datosGuardados);
    const RespaldoOrden r = OrdenMontos::respaldo(clave, datos);
    QCOMPARE(r.requiereRespaldo, requiere);
    QCOMPARE(r.datosARespaldar.has_value(), hayDatos);
    // The optional is dereferenced only when a value is expected, and the check before it has
    // proved that it is there.
    if (hayDatos)
        QCOMPARE(*r.datosARespaldar, datosGuardados);
}

void TestOrdenMontos::pinEquipo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("sinContrasena");
    QTest::addColumn<bool>("olvido");
    QTest::addColumn<bool>("hay");
    QTest::addColumn<QString>("guardado");

    QTest::newRow("pin escrito") << " 1234 " << false << false << true << "1234";
    // Only the blanks at both ends are cut; those inside belong to the pattern.
    QTest::newRow("patron con blancos internos") << "L invertida" << false << false << true << "L invertida";
    // Either flag drops the typed PIN, so a value left in the field is not saved.
    QTest::newRow("olvido la contrasena") << "1234" << false << true << false << "";
    QTest::newRow("sin contrasena") << "1234" << true << false << false << "";
    // Blanks alone mean no PIN, whereas an empty backup text is kept as an empty value.
    QTest::newRow("solo blancos") << "   " << false << false << false << "";
}

void TestOrdenMontos::pinEquipo()
{
    QFETCH(QString, texto);
    QFETCH(bool, sinContrasena);
    QFETCH(bool, olvido);
    QFETCH(bool, hay);
    QFETCH(QString, guardado);
    const std::optional<QString> pin = OrdenMontos::pinEquipo(texto, sinContrasena, olvido);
    QCOMPARE(pin.has_value(), hay);
    if (hay)
        QCOMPARE(*pin, guardado);
}

// The default is three working days after the opening, Saturdays and Sundays skipped, at the same
// time of day.
void TestOrdenMontos::fechaEstimada_data()
{
    QTest::addColumn<QDateTime>("apertura");
    QTest::addColumn<QDateTime>("estimada");

    // 2024-01-15 is a Monday.
    const QTime t(9, 15);
    QTest::newRow("lunes -> jueves") << QDateTime(QDate(2024, 1, 15), t) << QDateTime(QDate(2024, 1, 18), t);
    QTest::newRow("martes -> viernes") << QDateTime(QDate(2024, 1, 16), t) << QDateTime(QDate(2024, 1, 19), t);
    // From Wednesday the 17th the counted days are Thursday, Friday and Monday the 22nd.
    QTest::newRow("miercoles -> lunes") << QDateTime(QDate(2024, 1, 17), t) << QDateTime(QDate(2024, 1, 22), t);
    QTest::newRow("jueves -> martes") << QDateTime(QDate(2024, 1, 18), t) << QDateTime(QDate(2024, 1, 23), t);
    // An opening late in the day does not cost an extra day, and the time is kept.
    QTest::newRow("viernes 18:30 -> miercoles 18:30")
        << QDateTime(QDate(2024, 1, 19), QTime(18, 30)) << QDateTime(QDate(2024, 1, 24), QTime(18, 30));
    // Saturday and Sunday openings both count from Monday, so they share the same Wednesday.
    QTest::newRow("sabado -> miercoles") << QDateTime(QDate(2024, 1, 20), t) << QDateTime(QDate(2024, 1, 24), t);
    QTest::newRow("domingo -> miercoles") << QDateTime(QDate(2024, 1, 21), t) << QDateTime(QDate(2024, 1, 24), t);
    // Friday the 27th, then Monday, Tuesday and Wednesday, 1 January: just weekends are skipped,
    // not public holidays.
    QTest::newRow("cruza fin de mes y de año") << QDateTime(QDate(2024, 12, 27), t) << QDateTime(QDate(2025, 1, 1), t);
}

void TestOrdenMontos::fechaEstimada()
{
    QFETCH(QDateTime, apertura);
    QFETCH(QDateTime, estimada);
    QCOMPARE(OrdenMontos::fechaEstimadaPorDefecto(apertura), estimada);
}

void TestOrdenMontos::opciones()
{
    QCOMPARE(TipoAutorizacion::porDefecto(), QStringLiteral("diagnostico_gratis"));
    QStringList claves, etiquetas;
    for (const auto &o : TipoAutorizacion::opciones()) {
        claves << o.clave;
        etiquetas << o.etiqueta;
    }
    // The order is compared too, not just the set of keys.
    QCOMPARE(claves,
             (QStringList{"diagnostico_gratis", "diagnostico_pago", "reparacion_directa", "presupuesto_previo"}));
    QCOMPARE(etiquetas.first(), QStringLiteral("Autoriza diagnóstico (gratis)"));
    QVERIFY(TipoAutorizacion::esValido(QStringLiteral("presupuesto_previo")));
    // A key outside the list is not valid; it is not replaced by the default.
    QVERIFY(!TipoAutorizacion::esValido(QStringLiteral("otro")));
    QCOMPARE(OpcionRespaldo::porDefecto(), QStringLiteral("no_requiere"));
    QCOMPARE(OpcionRespaldo::opciones().size(), 3);
    QCOMPARE(PrioridadOrden::porDefecto(), QStringLiteral("normal"));
    QCOMPARE(PrioridadOrden::opciones().last().etiqueta, QStringLiteral("Express (+30%)"));
}

// The tax setting comes from the configuration keys.
void TestOrdenMontos::impuestoDeLaBase()
{
    TestWorkspace ws;
    // Settings are stored as text, so leerImpuesto() has to turn "true" and "16.0" into a bool and
    // a number.
    SQLiteService::setMultipleConfigs({{QStringLiteral("taller.impuesto_habilitado"), QStringLiteral("true")},
                                       {QStringLiteral("taller.tasa_impuesto"), QStringLiteral("16.0")}});
    const ImpuestoConfig c = OrdenMontos::leerImpuesto();
    QVERIFY(c.habilitado);
    QCOMPARE(c.tasa, 16.0);
    // This overload takes the cost of the parts as one amount instead of a list of lines.
    const MontosOrden m = OrdenMontos::calcular(100.0, 0.0, 0.0, c);
    QCOMPARE(m.total, 116.0);
}

void TestOrdenMontos::impuestoIlegible_data()
{
    QTest::addColumn<bool>("conBase");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("causa");
    // The statement stays empty because impuestoIlegible() runs it only when there is a database.
    QTest::newRow("sin base de datos") << false << QString() << "Database not initialized. Call initDB() first.";
    // Renaming the table makes the query itself fail while the database is open, a different path
    // from having no database.
    QTest::newRow("tabla de configuración perdida") << true << "ALTER TABLE configuracion RENAME TO configuracion_vieja"
                                                    << "no such table: configuracion";
}

// A setting that cannot be read is an error the page shows, never "no tax": an order saved then
// would lose its tax without anybody noticing.
void TestOrdenMontos::impuestoIlegible()
{
    QFETCH(bool, conBase);
    QFETCH(QString, sentencia);
    QFETCH(QString, causa);
    TestWorkspace ws(conBase);
    if (conBase) {
        // The settings must be written before the statement runs, since afterwards their table is
        // gone under that name.
        SQLiteService::setMultipleConfigs({{QStringLiteral("taller.impuesto_habilitado"), QStringLiteral("true")},
                                           {QStringLiteral("taller.tasa_impuesto"), QStringLiteral("22")}});
        SQLiteService::database().execute(sentencia);
    }
    // Starts after the preparation, so that the count below covers just the lines logged while the
    // setting is read.
    LogCapture log;
    try {
        OrdenMontos::leerImpuesto();
        // Reached if leerImpuesto() returns a value instead of throwing.
        QFAIL("se esperaba un error");
    } catch (const AppError &e) {
        // Compares the start, so the database layer may add detail after the cause.
        QVERIFY2(e.message().startsWith(QStringLiteral("No se pudo leer la configuración de impuestos: ") + causa),
                 qPrintable(e.message()));
    }
    // The failure is logged once, not again at each level it passes through.
    QCOMPARE(log.lines().size(), 1);
    QVERIFY2(log.lines().first().startsWith(QStringLiteral("❌ Error al leer la configuración de impuestos: ")),
             qPrintable(log.lines().first()));
    QVERIFY2(log.lines().first().contains(causa), qPrintable(log.lines().first()));
}

// Half a cent goes away from zero, also where binary storage puts the amount a hair below the half.
void TestOrdenMontos::redondear_data()
{
    QTest::addColumn<double>("monto");
    QTest::addColumn<double>("centimos");
    // 18 % of 917.73, the same figures as in montosEnCentimos(): 165.1914 goes down to 165.19.
    QTest::newRow("impuesto de la prueba") << 165.1914 << 165.19;
    QTest::newRow("total de la prueba") << 1082.9214 << 1082.92;
    QTest::newRow("medio exacto") << 0.125 << 0.13;
    // Multiplying by 100 gives slightly less than 267.5 in binary, so plain rounding to the
    // nearest would end at 2.67.
    QTest::newRow("2.675 guardado como 2.67499") << 2.675 << 2.68;
    QTest::newRow("1.005 guardado como 1.00499") << 1.005 << 1.01;
    QTest::newRow("negativo se aleja del cero") << -2.675 << -2.68;
    // Rounding −0.001 would naturally leave −0.0, which could be shown with a minus sign.
    QTest::newRow("casi cero negativo") << -0.001 << 0.0;
    QTest::newRow("maximo") << 999999999.99 << 999999999.99;
    // Rounding does not apply the limit for typed amounts: a value above 999999999.99 passes
    // unchanged.
    QTest::newRow("entero grande") << 1e12 << 1e12;
}

void TestOrdenMontos::redondear()
{
    QFETCH(double, monto);
    QFETCH(double, centimos);
    const double r = OrdenMontos::redondear(monto);
    QCOMPARE(r, centimos);
    // QCOMPARE treats −0.0 and 0.0 as equal, so the sign bit has to be looked at directly.
    QVERIFY(!std::signbit(r) || centimos < 0); // never a negative zero
    // Infinity and NaN pass through and do not become an ordinary amount, so a later check can
    // still notice them.
    QVERIFY(std::isinf(OrdenMontos::redondear(qInf())));
    QVERIFY(std::isnan(OrdenMontos::redondear(qQNaN())));
}

// Labour 700 and a part of 217.73 at 18 %: every figure in cents, as the form shows them.
void TestOrdenMontos::montosEnCentimos()
{
    // 700 + 217.73 = 917.73; the tax 165.1914 becomes 165.19, and 917.73 + 165.19 = 1082.92, so
    // the figures shown add up.
    const MontosOrden m = OrdenMontos::calcular(700.0, QList<LineaMonto>{{1, 217.73}}, 0.0, impuesto(true, 18.0));
    QCOMPARE(m.repuestos, 217.73);
    QCOMPARE(m.subtotal, 917.73);
    QCOMPARE(m.impuesto, 165.19);
    QCOMPARE(m.total, 1082.92);
    QCOMPARE(m.costoTotal, 1082.92);
    // Each line in cents, then their sum: 3 × 0.335 is 1.01 (not 1.005 → 1.00 or 1.01 by chance).
    QCOMPARE(LineaMonto({3, 0.335}).monto(), 1.01);
    // The first line gives 1.01 and the second, 0.004, rounds to 0, so it adds nothing.
    QCOMPARE(OrdenMontos::costoRepuestos({{3, 0.335}, {1, 0.004}}), 1.01);
    // Labour is rounded by calcular() as well: the returned 0.01 can differ from the 0.005 passed
    // in.
    QCOMPARE(OrdenMontos::calcular(0.005, 0.0, 0.0, impuesto(false, 0)).manoObra, 0.01);
}

// Every typed amount: a finite number with a point within 0 … 999999999.99, an empty field
// being none; the refusal names the field.
void TestOrdenMontos::montoTecleado_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceptado");
    // The field names are also the beginning of the messages, so every text is tried with each of
    // them.
    const QStringList campos{OrdenMontos::kCampoManoObra, OrdenMontos::kCampoDescuento, OrdenMontos::kCampoPrecio,
                             OrdenMontos::kCampoPresupuesto};
    for (const QString &campo : campos) {
        // "1e308" is finite but far out of range, and "1000000000" is just above the maximum;
        // "12,5" and "abc" are not numbers at all.
        for (const char *malo : {"inf", "nan", "1e308", "-1", "1e12", "12,5", "abc", "-inf", "1000000000"})
            QTest::addRow("%s: %s", qPrintable(campo), malo) << campo << QString::fromLatin1(malo) << false;
        for (const char *bueno : {"0", "0.00", " 12.5 ", "999999999.99", ""})
            QTest::addRow("%s: '%s'", qPrintable(campo), bueno) << campo << QString::fromLatin1(bueno) << true;
    }
}

void TestOrdenMontos::montoTecleado()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(bool, aceptado);
    // An empty optional means that the text is accepted; otherwise it holds the message for the
    // user.
    const std::optional<QString> error = OrdenMontos::errorMonto(texto, campo);
    QCOMPARE(!error.has_value(), aceptado);
    if (error)
        QCOMPARE(*error, campo + QStringLiteral(" debe ser un número entre 0 y 999999999.99, con punto decimal"));
    // A required field also refuses the empty text; the value an operation receives is checked
    // by the same bounds.
    QCOMPARE(!OrdenMontos::errorMontoRequerido(texto, campo).has_value(), aceptado && !texto.trimmed().isEmpty());
    if (aceptado && !texto.trimmed().isEmpty())
        QVERIFY(!OrdenMontos::errorValorMonto(texto.toDouble(), campo));
}

// Money is typed in cents: a third decimal that is not 0 is refused with its own message.
void TestOrdenMontos::masDeDosDecimales_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceptado");
    QTest::newRow("99.995") << "99.995" << false;
    QTest::newRow("12.345") << "12.345" << false;
    QTest::newRow("0.001") << "0.001" << false;
    // The value counts, not the digits as written: 1e-3 has no decimal point but is 0.001.
    QTest::newRow("1e-3") << "1e-3" << false;
    QTest::newRow("99.99") << "99.99" << true;
    // The third decimal is 0, so no part of a cent is lost.
    QTest::newRow("99.990 (ceros de mas)") << "99.990" << true;
    // The exponent is applied first: 1.5e2 is 150, a whole amount.
    QTest::newRow("1.5e2") << "1.5e2" << true;
    QTest::newRow("entero") << "100" << true;
}

void TestOrdenMontos::masDeDosDecimales()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceptado);
    for (const QString &campo : {OrdenMontos::kCampoPrecio, OrdenMontos::kCampoManoObra, OrdenMontos::kCampoDescuento,
                                 OrdenMontos::kCampoPresupuesto}) {
        const std::optional<QString> error = OrdenMontos::errorMonto(texto, campo);
        QCOMPARE(error.value_or(QString()),
                 aceptado ? QString() : campo + QStringLiteral(" no puede tener más de dos decimales"));
        // No row is empty, so the required variant must give exactly the same answer, message
        // included.
        QCOMPARE(OrdenMontos::errorMontoRequerido(texto, campo), error);
    }
}

void TestOrdenMontos::lineaDeRepuesto_data()
{
    QTest::addColumn<qint64>("cantidad");
    QTest::addColumn<double>("precio");
    QTest::addColumn<QString>("error");
    const QString cantidad = QStringLiteral("La cantidad debe ser un número entero entre 1 y 9999");
    const QString precio = QStringLiteral("El precio unitario debe ser un número entre 0 y 999999999.99, con punto decimal");
    const QString importe =
        QStringLiteral("El importe del repuesto (cantidad × precio unitario) no puede superar 999999999.99");
    // The price is fine here, so the message can come only from the quantity, whose range is 1 to
    // 9999.
    QTest::newRow("cantidad 0") << qint64(0) << 10.0 << cantidad;
    QTest::newRow("cantidad 10000") << qint64(10000) << 1.0 << cantidad;
    QTest::newRow("precio infinito") << qint64(1) << qInf() << precio;
    QTest::newRow("precio nan") << qint64(1) << qQNaN() << precio;
    QTest::newRow("precio negativo") << qint64(1) << -1.0 << precio;
    // The price is out of range by itself and is reported first; the amount of the line is not the
    // reason given.
    QTest::newRow("1e308 por 2") << qint64(2) << 1e308 << precio;
    // Both inputs are within their own ranges, but 2 × 999999999 = 1999999998 exceeds the maximum,
    // so the product needs its own check.
    QTest::newRow("importe que se pasa") << qint64(2) << 999999999.0 << importe;
    QTest::newRow("9999 de 200000") << qint64(9999) << 200000.0 << importe;
    // 9999 is still allowed, as the upper bound is inclusive.
    QTest::newRow("al limite") << qint64(9999) << 1.0 << QString();
    // A part may be free of charge: the price can be 0, though the quantity cannot.
    QTest::newRow("precio 0") << qint64(1) << 0.0 << QString();
}

void TestOrdenMontos::lineaDeRepuesto()
{
    QFETCH(qint64, cantidad);
    QFETCH(double, precio);
    QFETCH(QString, error);
    // An accepted line has no message, which value_or() turns into the empty text of the row.
    QCOMPARE(OrdenMontos::errorLinea(cantidad, precio).value_or(QString()), error);
    // exigirLinea() must agree with errorLinea(): it returns quietly for an accepted line and
    // throws AppError for a refused one. An exception in the first branch would fail the test.
    if (error.isEmpty())
        OrdenMontos::exigirLinea(cantidad, precio);
    else
        QVERIFY_THROWS_EXCEPTION(AppError, OrdenMontos::exigirLinea(cantidad, precio));
}

QTEST_MAIN(TestOrdenMontos)
#include "tst_orden_montos.moc"
