// The intake form's draft without any widget: the amounts as parts, labour, discount and tax
// change, the part lines and photos it keeps, what stops a save, what counts as typed input, and
// the order it hands to the save.
#include "modules/ordenes/models/borrador_orden.h"

#include <QtTest>

#include <functional>

namespace {

// Drafts in this file are built with this instant as their opening date, so rows that shift the
// estimate are judged against it and an untouched draft hands it on as its estimated date.
const QDateTime kFecha(QDate(2025, 3, 12), QTime(18, 30));

Producto producto(qint64 id, const QString &nombre, qint64 stock, double precio)
{
    Producto p;
    p.id = id;
    p.nombre = nombre;
    p.stockActual = stock;
    p.precioVenta = precio;
    return p;
}

// The switch and the rate are set apart so a row can give a rate while the tax is off.
ImpuestoConfig impuesto(bool habilitado, double tasa)
{
    ImpuestoConfig c;
    c.habilitado = habilitado;
    c.tasa = tasa;
    return c;
}

// Puts the six amounts into one line of text, so a single comparison covers the whole breakdown
// and a failure prints all of it. QString::arg writes a double in its shortest general form with
// six significant digits: 1200.0 reads "1200" and 5.5 stays "5.5", so expected strings carry no
// trailing zeros.
QString montos(const BorradorOrden &b)
{
    const MontosOrden &m = b.montos();
    return QStringLiteral("%1 + %2 = %3 - %4 + %5 = %6")
        .arg(m.manoObra)
        .arg(m.repuestos)
        .arg(m.subtotal)
        .arg(m.descuento)
        .arg(m.impuesto)
        .arg(m.total);
}

using Paso = std::function<void(BorradorOrden &)>;

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with the one of the same
// name ending in _data, calling it once per row. Drafts are local to the test functions, so no
// state passes from one row or slot to the next.
class TstBorradorOrden : public QObject {
    Q_OBJECT
private slots:
    void montosSiguenAlBorrador_data();
    void montosSiguenAlBorrador();
    void lineasDeStockYExternas();
    void fotosHastaElMaximo();
    void erroresAntesDeGuardar_data();
    void erroresAntesDeGuardar();
    void faltaClienteYEquipo();
    void hayDatos_data();
    void hayDatos();
    void ingresoLlevaLoEscrito();
};

// Each step changes one input; the figures after it are those the form shows.
void TstBorradorOrden::montosSiguenAlBorrador_data()
{
    // Column names and types must match the QFETCH calls in the test function; a mismatch shows up
    // only at run time.
    QTest::addColumn<QList<Paso>>("pasos");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("vacio") << QList<Paso>{} << "0 + 0 = 0 - 0 + 0 = 0";
    // Blanks around the figure are ignored, so " 1200 " reads as 1200.
    QTest::newRow("mano de obra") << QList<Paso>{[](BorradorOrden &b) { b.setManoObra(" 1200 "); }}
                                  << "1200 + 0 = 1200 - 0 + 0 = 1200";
    // Both kinds of part add to the same figure: 2 x 25 = 50 from stock plus 2450 external gives
    // 2500.
    QTest::newRow("repuestos de stock y externo")
        << QList<Paso>{[](BorradorOrden &b) { b.agregarDesdeStock(producto(7, "Cable", 10, 25.0), 2); },
                       [](BorradorOrden &b) { b.agregarExterno("Pantalla", 1, 2450.0); }}
        << "0 + 2500 = 2500 - 0 + 0 = 2500";
    // The discount comes off before the tax is worked out: 1200 + 2450 = 3650, less 100 is 3550,
    // 10 % of that is 355, and 3550 + 355 = 3905. Taxing the subtotal instead would give 365.
    QTest::newRow("descuento e impuesto")
        << QList<Paso>{[](BorradorOrden &b) { b.setManoObra("1200"); },
                       [](BorradorOrden &b) { b.agregarExterno("Pantalla", 1, 2450.0); },
                       [](BorradorOrden &b) { b.setDescuento("100"); },
                       [](BorradorOrden &b) { b.setImpuesto(impuesto(true, 10.0)); }}
        << "1200 + 2450 = 3650 - 100 + 355 = 3905";
    // The switch decides, not the rate: 22 % with the tax off adds 0.
    QTest::newRow("impuesto apagado con tasa")
        << QList<Paso>{[](BorradorOrden &b) { b.setManoObra("100"); },
                       [](BorradorOrden &b) { b.setImpuesto(impuesto(false, 22.0)); }}
        << "100 + 0 = 100 - 0 + 0 = 100";
    // Removing index 0 takes out the 2 x 10 line and leaves the 5.5 one. A QVERIFY that fails
    // inside the lambda returns from the lambda alone, but the failure is still recorded for the
    // row.
    QTest::newRow("quitar una linea")
        << QList<Paso>{[](BorradorOrden &b) { b.agregarExterno("A", 2, 10.0); },
                       [](BorradorOrden &b) { b.agregarExterno("B", 1, 5.5); },
                       [](BorradorOrden &b) { QVERIFY(b.quitarLinea(0)); }}
        << "0 + 5.5 = 5.5 - 0 + 0 = 5.5";
    // Unreadable text leaves the amounts at 0 instead of a partial reading: "12,5" gives neither
    // 12 nor 12.5. Telling the user about it is the job of erroresMontos().
    QTest::newRow("textos que no se leen cuentan 0")
        << QList<Paso>{[](BorradorOrden &b) { b.setManoObra("12,5"); },
                       [](BorradorOrden &b) { b.setDescuento("abc"); }}
        << "0 + 0 = 0 - 0 + 0 = 0";
    // The line is rounded to cents before it is summed: 3 x 0.335 = 1.005 becomes 1.01. The tax,
    // 22 % of 1.01 = 0.2222, becomes 0.22, and the total is 1.23.
    QTest::newRow("centavos por linea")
        << QList<Paso>{[](BorradorOrden &b) { b.agregarExterno("Tornillo", 3, 0.335); },
                       [](BorradorOrden &b) { b.setImpuesto(impuesto(true, 22.0)); }}
        << "0 + 1.01 = 1.01 - 0 + 0.22 = 1.23";
}

void TstBorradorOrden::montosSiguenAlBorrador()
{
    QFETCH(QList<Paso>, pasos);
    QFETCH(QString, esperado);
    BorradorOrden b(kFecha);
    // The steps run in order on one draft and the amounts are compared once at the end, so a row
    // checks the final state and not the figures in between.
    for (const Paso &p : pasos)
        p(b);
    QCOMPARE(montos(b), esperado);
    // The parts cost can be asked for directly or read from the breakdown, and the two must agree
    // after any of the rows.
    QCOMPARE(b.costoRepuestos(), b.montos().repuestos);
}

void TstBorradorOrden::lineasDeStockYExternas()
{
    BorradorOrden b(kFecha);
    const Producto cable = producto(7, "Cable", 3, 25.0);
    // An empty result means the part was added; otherwise the result is the message to show.
    QCOMPARE(b.agregarDesdeStock(cable, 2), std::nullopt);
    // The same product again adds to its line, up to the stock.
    QCOMPARE(b.agregarDesdeStock(cable, 1), std::nullopt);
    // 2 and then 1 of product 7 end in one line of 3, which uses up the stock.
    QCOMPARE(b.lineas().size(), 1);
    QCOMPARE(b.lineas().at(0).cantidad, 3);
    // The limit applies to what the line would hold, not to the quantity asked for: 1 alone is
    // within the stock of 3, but 3 + 1 is not. The refusal leaves the line at 3, so the parts stay
    // at 3 x 25 = 75.
    QCOMPARE(b.agregarDesdeStock(cable, 1), QStringLiteral("Stock insuficiente. Máximo disponible: 3"));
    QCOMPARE(b.lineas().at(0).cantidad, 3);
    QCOMPARE(b.montos().repuestos, 75.0);
    // External parts are never merged, not even with the same name.
    b.agregarExterno("Cable", 1, 30.0);
    b.agregarExterno("Cable", 1, 30.0);
    QCOMPARE(b.lineas().size(), 3);
    // New lines go to the end, so the stock line keeps index 0 and the external ones take 1 and 2.
    QVERIFY(b.lineas().at(1).esManual());
    // 75 from stock plus two external lines of 30 is 135.
    QCOMPARE(b.montos().repuestos, 135.0);
    // A line out of range changes nothing.
    QVERIFY(!b.quitarLinea(3));
    QVERIFY(!b.quitarLinea(-1));
    QCOMPARE(b.lineas().size(), 3);
    // The stock line goes with its whole quantity, not one unit of it: 135 - 75 leaves 60.
    QVERIFY(b.quitarLinea(0));
    QCOMPARE(b.lineas().size(), 2);
    QCOMPARE(b.montos().repuestos, 60.0);
}

void TstBorradorOrden::fotosHastaElMaximo()
{
    BorradorOrden b(kFecha);
    // An empty path is refused and takes up no place, which is why the loop below can still add
    // the full kMaxFotos.
    QVERIFY(!b.agregarFoto(QString()));
    for (int i = 0; i < BorradorOrden::kMaxFotos; ++i) {
        QVERIFY(b.admiteFotos());
        QVERIFY(b.agregarFoto(QStringLiteral("/fotos/%1.png").arg(i)));
    }
    QVERIFY(!b.admiteFotos());
    QVERIFY(!b.agregarFoto(QStringLiteral("/fotos/extra.png")));
    QCOMPARE(b.fotos().size(), BorradorOrden::kMaxFotos);
    // With kMaxFotos photos the last valid index is kMaxFotos - 1, so this one is just past the
    // end.
    QVERIFY(!b.quitarFoto(BorradorOrden::kMaxFotos));
    QVERIFY(b.quitarFoto(0));
    // The photos after the removed one move up, so number 1 is now first, and the freed place lets
    // the draft take another.
    QCOMPARE(b.fotos().first(), QStringLiteral("/fotos/1.png"));
    QVERIFY(b.admiteFotos());
}

// Labour, discount and budget are refused at their fields; a discount above the subtotal only
// once every amount reads.
void TstBorradorOrden::erroresAntesDeGuardar_data()
{
    QTest::addColumn<QString>("manoObra");
    QTest::addColumn<QString>("descuento");
    QTest::addColumn<QString>("presupuesto");
    QTest::addColumn<bool>("sinLimite");
    QTest::addColumn<QStringList>("esperado"); // labour | discount | budget, "" where none

    // Expected messages come from the same constants and functions the draft's own code can use,
    // so the rows fix which field reports which error and not the wording.
    const QString desc = OrdenIngresoService::kErrorDescuento;
    QTest::newRow("todo bien") << "100" << "10" << "500" << false << QStringList{"", "", ""};
    // A blank amount is not an error in any of the three fields.
    QTest::newRow("campos vacios") << "" << "" << "" << false << QStringList{"", "", ""};
    // There are no parts, so the labour of 100 is the whole subtotal and a discount of 150 exceeds
    // it.
    QTest::newRow("descuento sobre el subtotal") << "100" << "150" << "" << false << QStringList{"", desc, ""};
    // The limit itself is allowed: 100 off a subtotal of 100 brings the order to 0.
    QTest::newRow("descuento igual al subtotal") << "100" << "100" << "" << false << QStringList{"", "", ""};
    // The discount of 150 is not reported here, because with the labour refused there is no
    // subtotal to hold it against.
    QTest::newRow("mano de obra negativa")
        << "-1" << "150" << "" << false
        << QStringList{*OrdenMontos::errorMonto("-1", OrdenMontos::kCampoManoObra), "", ""};
    QTest::newRow("descuento con coma")
        << "100" << "12,5" << "" << false
        << QStringList{"", *OrdenMontos::errorMonto("12,5", OrdenMontos::kCampoDescuento), ""};
    QTest::newRow("presupuesto que no se lee")
        << "100" << "0" << "mucho" << false
        << QStringList{"", "", *OrdenMontos::errorMonto("mucho", OrdenMontos::kCampoPresupuesto)};
    // With no limit set the budget text is not read at all, so even text that is no number does
    // not stop the save.
    QTest::newRow("presupuesto sin limite no cuenta") << "100" << "0" << "mucho" << true << QStringList{"", "", ""};
}

void TstBorradorOrden::erroresAntesDeGuardar()
{
    QFETCH(QString, manoObra);
    QFETCH(QString, descuento);
    QFETCH(QString, presupuesto);
    QFETCH(bool, sinLimite);
    QFETCH(QStringList, esperado);
    BorradorOrden b(kFecha);
    b.setManoObra(manoObra);
    b.setDescuento(descuento);
    b.presupuesto = presupuesto;
    b.sinLimite = sinLimite;
    const BorradorOrden::ErroresMontos e = b.erroresMontos();
    // Fields without an error become empty strings to line up with the table. The outer
    // parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE((QStringList{e.manoObra.value_or(QString()), e.descuento.value_or(QString()),
                          e.presupuesto.value_or(QString())}),
             esperado);
    // alguno() must be true exactly when at least one of the three fields has an error.
    QCOMPARE(e.alguno(), esperado != QStringList({"", "", ""}));
}

void TstBorradorOrden::faltaClienteYEquipo()
{
    BorradorOrden b(kFecha);
    // The customer is asked for before the device: with both missing, only the customer is
    // reported.
    QCOMPARE(b.falta(), BorradorOrden::Falta::Cliente);
    Cliente ana;
    ana.id = 4;
    ana.nombre = QStringLiteral("Ana");
    b.cliente = ana;
    QCOMPARE(b.falta(), BorradorOrden::Falta::Equipo);
    // Only a brand is not a device; a type is.
    b.setCamposNuevos({QString(), QStringLiteral("Lenovo"), QString(), QString()});
    QCOMPARE(b.falta(), BorradorOrden::Falta::Equipo);
    b.setCamposNuevos({QStringLiteral("Notebook"), QString(), QString(), QString()});
    QCOMPARE(b.falta(), BorradorOrden::Falta::Nada);
    // A registered device picked stands for the new fields, and takes its type with it.
    Equipo registrado;
    registrado.id = 9;
    registrado.tipo = QStringLiteral("Celular");
    b.elegirEquipo(registrado);
    QCOMPARE(b.nuevo.tipo, QStringLiteral("Celular"));
    // The order refers to the registered device by its id instead of describing a new one.
    QCOMPARE(b.ingreso().equipoExistenteId, std::optional<qint64>(9));
    // Typing a new device again drops the pick.
    b.setCamposNuevos({});
    // The type copied from the pick goes as well, so the draft lacks a device again.
    QVERIFY(!b.equipo);
    QCOMPARE(b.falta(), BorradorOrden::Falta::Equipo);
}

// Every input the form offers counts as typed once it differs from the opening state.
void TstBorradorOrden::hayDatos_data()
{
    QTest::addColumn<Paso>("paso");
    QTest::addColumn<bool>("hay");
    // The lambdas are wrapped in Paso because the row operator takes its type from the argument,
    // and a bare lambda would not match the column's type.
    QTest::newRow("nada") << Paso([](BorradorOrden &) {}) << false;
    QTest::newRow("solo blancos") << Paso([](BorradorOrden &b) {
        b.problema = b.pin = b.condicion = b.textoCliente = QStringLiteral("  ");
    }) << false;
    // The amount fields open with the text "0.00", compared without outer blanks. The tax setting
    // is not something typed, so turning it on does not count.
    QTest::newRow("montos como al abrir") << Paso([](BorradorOrden &b) {
        b.setManoObra(QStringLiteral(" 0.00 "));
        b.setDescuento(QStringLiteral("0.00"));
        b.setImpuesto(impuesto(true, 22.0));
    }) << false;
    QTest::newRow("busqueda de cliente") << Paso([](BorradorOrden &b) { b.textoCliente = "Lu"; }) << true;
    // Fills the fourth of the new-device fields; the first three have rows of their own further
    // down.
    QTest::newRow("marca nueva") << Paso([](BorradorOrden &b) { b.setCamposNuevos({"", "", "", "S1"}); }) << true;
    QTest::newRow("problema") << Paso([](BorradorOrden &b) { b.problema = "No enciende"; }) << true;
    QTest::newRow("sin contrasena") << Paso([](BorradorOrden &b) { b.sinContrasena = true; }) << true;
    QTest::newRow("respaldo") << Paso([](BorradorOrden &b) { b.respaldo = OpcionRespaldo::requiere; }) << true;
    QTest::newRow("solo diagnostico") << Paso([](BorradorOrden &b) { b.soloDiagnostico = true; }) << true;
    QTest::newRow("autorizacion")
        << Paso([](BorradorOrden &b) { b.autorizacion = TipoAutorizacion::presupuestoPrevio; }) << true;
    // The text is compared, not its value: "0" is worth the same as "0.00" but differs from the
    // opening text.
    QTest::newRow("mano de obra") << Paso([](BorradorOrden &b) { b.setManoObra("0"); }) << true;
    QTest::newRow("repuesto") << Paso([](BorradorOrden &b) { b.agregarExterno("X", 1, 1.0); }) << true;
    QTest::newRow("foto") << Paso([](BorradorOrden &b) { b.agregarFoto("/f.png"); }) << true;
    QTest::newRow("tecnico") << Paso([](BorradorOrden &b) { b.tecnico = QStringLiteral("Pedro"); }) << true;
    QTest::newRow("prioridad") << Paso([](BorradorOrden &b) { b.prioridad = PrioridadOrden::express; }) << true;
    QTest::newRow("fecha") << Paso([](BorradorOrden &b) { b.fechaEstimada = kFecha.addDays(1); }) << true;
    // The rest of the fields, one row each.
    QTest::newRow("cliente elegido") << Paso([](BorradorOrden &b) { b.cliente = Cliente(); }) << true;
    QTest::newRow("equipo registrado") << Paso([](BorradorOrden &b) { b.elegirEquipo(Equipo()); }) << true;
    QTest::newRow("tipo nuevo") << Paso([](BorradorOrden &b) { b.setCamposNuevos({"Notebook", "", "", ""}); }) << true;
    QTest::newRow("marca") << Paso([](BorradorOrden &b) { b.setCamposNuevos({"", "Lenovo", "", ""}); }) << true;
    QTest::newRow("modelo") << Paso([](BorradorOrden &b) { b.setCamposNuevos({"", "", "T14", ""}); }) << true;
    QTest::newRow("campos nuevos vacios") << Paso([](BorradorOrden &b) { b.setCamposNuevos({}); }) << false;
    QTest::newRow("pin") << Paso([](BorradorOrden &b) { b.pin = "1234"; }) << true;
    QTest::newRow("olvido contrasena") << Paso([](BorradorOrden &b) { b.olvidoContrasena = true; }) << true;
    QTest::newRow("datos a respaldar") << Paso([](BorradorOrden &b) { b.datosRespaldo = "Fotos"; }) << true;
    QTest::newRow("respaldo por defecto")
        << Paso([](BorradorOrden &b) { b.respaldo = OpcionRespaldo::porDefecto(); }) << false;
    QTest::newRow("presupuesto") << Paso([](BorradorOrden &b) { b.presupuesto = "500"; }) << true;
    QTest::newRow("presupuesto en blanco") << Paso([](BorradorOrden &b) { b.presupuesto = " "; }) << false;
    QTest::newRow("sin limite") << Paso([](BorradorOrden &b) { b.sinLimite = true; }) << true;
    QTest::newRow("descuento") << Paso([](BorradorOrden &b) { b.setDescuento("5"); }) << true;
    // Clearing the discount counts because it opens as "0.00". The budget opens blank, so blanks
    // there do not count.
    QTest::newRow("descuento vacio") << Paso([](BorradorOrden &b) { b.setDescuento(""); }) << true;
    QTest::newRow("condicion") << Paso([](BorradorOrden &b) { b.condicion = "Golpe"; }) << true;
    QTest::newRow("accesorios") << Paso([](BorradorOrden &b) { b.accesorios = "Cargador"; }) << true;
    QTest::newRow("observaciones") << Paso([](BorradorOrden &b) { b.observaciones = "Urgente"; }) << true;
    QTest::newRow("observaciones en blanco") << Paso([](BorradorOrden &b) { b.observaciones = "\n "; }) << false;
    // The answer depends on what the draft holds now, not on what was done to it: a part or photo
    // added and then removed leaves it as it opened.
    QTest::newRow("repuesto quitado") << Paso([](BorradorOrden &b) {
        b.agregarExterno("X", 1, 1.0);
        b.quitarLinea(0);
    }) << false;
    QTest::newRow("foto quitada") << Paso([](BorradorOrden &b) {
        b.agregarFoto("/f.png");
        b.quitarFoto(0);
    }) << false;
    QTest::newRow("fecha de vuelta") << Paso([](BorradorOrden &b) {
        b.fechaEstimada = kFecha.addDays(2);
        b.fechaEstimada = kFecha;
    }) << false;
}

void TstBorradorOrden::hayDatos()
{
    QFETCH(Paso, paso);
    QFETCH(bool, hay);
    BorradorOrden b(kFecha);
    paso(b);
    QCOMPARE(b.hayDatos(), hay);
}

void TstBorradorOrden::ingresoLlevaLoEscrito()
{
    BorradorOrden b(kFecha);
    Cliente ana;
    ana.id = 4;
    b.cliente = ana;
    b.setCamposNuevos({QStringLiteral("Notebook"), QStringLiteral("Lenovo"), QStringLiteral("T14"), QString()});
    b.problema = QStringLiteral("  No enciende  ");
    b.pin = QStringLiteral("1234");
    b.olvidoContrasena = true;
    b.respaldo = OpcionRespaldo::requiere;
    b.datosRespaldo = QStringLiteral(" Fotos ");
    b.presupuesto = QStringLiteral("5000");
    b.autorizacion = TipoAutorizacion::reparacionDirecta;
    b.condicion = QStringLiteral("Golpe");
    b.tecnico = QStringLiteral("Pedro");
    // The tax is set before there is anything to tax; the amounts must come out the same whatever
    // order the setters are called in.
    b.setImpuesto(impuesto(true, 10.0));
    b.setManoObra(QStringLiteral("1200"));
    b.agregarDesdeStock(producto(7, "Cable", 10, 25.0), 2);
    b.setDescuento(QStringLiteral("50"));

    // Blanks at the ends of the problem and of the data to back up are dropped on the way to the
    // order.
    const IngresoOrden in = b.ingreso();
    QCOMPARE(in.clienteId, qint64(4));
    // No registered device was picked, so there is no id and the typed type, brand and model
    // travel instead.
    QVERIFY(!in.equipoExistenteId);
    QCOMPARE(in.tipo + "|" + in.marca + "|" + in.modelo, QStringLiteral("Notebook|Lenovo|T14"));
    QCOMPARE(in.condicionFisica, QStringLiteral("Golpe"));
    const Orden &o = in.orden;
    QCOMPARE(o.problemaReportado, std::optional<QString>(QStringLiteral("No enciende")));
    QVERIFY(!o.pinEquipo); // "Olvidó la contraseña" keeps no PIN
    QVERIFY(o.requiereRespaldo);
    QCOMPARE(o.datosARespaldar, std::optional<QString>(QStringLiteral("Fotos")));
    QCOMPARE(o.presupuestoMaximo, std::optional<double>(5000.0));
    QVERIFY(!o.sinLimitePresupuesto);
    QCOMPARE(o.tipoAutorizacion, std::optional<QString>(TipoAutorizacion::reparacionDirecta));
    QCOMPARE(o.tecnicoAsignado, std::optional<QString>(QStringLiteral("Pedro")));
    QCOMPARE(o.fechaEstimada, std::optional<QDateTime>(kFecha));
    QCOMPARE(o.costoManoObra, 1200.0);
    QCOMPARE(o.costoRepuestos, 50.0);
    QCOMPARE(o.subtotal, 1250.0);
    QCOMPARE(o.descuento, 50.0);
    // Labour 1200 plus parts 2 x 25 = 50 is 1250; less the discount of 50 that is 1200, taxed at
    // 10 % for 120, for a total of 1320.
    QCOMPARE(o.impuesto, 120.0);
    QCOMPARE(o.total, 1320.0);
    QCOMPARE(o.costoTotal, 1320.0);
    QCOMPARE(in.lineas.size(), 1);
    // A stock line keeps its product id, which ties it to the product it came from.
    QCOMPARE(in.lineas.at(0).productoId, std::optional<qint64>(7));
}

// Runs with a core application and no display, which is enough because the draft uses no widgets.
// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstBorradorOrden)
#include "tst_borrador_orden.moc"
