/*
 * Tests the saving of a repair intake, which writes a device, its physical condition, its photos,
 * the order and its part lines as one unit. The tests build an intake with ingresoPortatil, hand
 * it to OrdenIngresoService::guardarIngreso and then read the tables, the photo folder and the log
 * directly. The failure tests compare row counts, stock and photo files to show that nothing stays
 * behind. Tests that save make a TestWorkspace first, then set the tax where they need it and sign
 * a user in; cleanup signs out and empties the photo folder between tests.
 */
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/utils/app_error.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "core/records/orden_montos.h"
#include "modules/ordenes/ordenes_fixture.h"
#include "support/log_capture.h"
#include "support/test_workspace.h"

#include <QtTest>
#include <sqlite3.h>

using namespace OrdenesFixture;

namespace {

// An intake of a new laptop for `clienteId` with labour 100, discount 10, tax 10 %, the given
// part lines and two photos.
IngresoOrden ingresoPortatil(qint64 clienteId, const QList<LineaRepuestoIngreso> &lineas)
{
    IngresoOrden in;
    in.clienteId = clienteId;
    in.tipo = QStringLiteral("Laptop");
    // The blanks around some values are deliberate: the stored row must hold "HP", so the save has
    // to trim what the form hands over.
    in.marca = QStringLiteral("  HP ");
    // An empty model and a serial number of blanks take two routes to the same result: both
    // columns must end up NULL, not as empty text.
    in.modelo = QString();
    in.serie = QStringLiteral("   ");
    in.condicionFisica = QStringLiteral(" Rayones en la tapa ");
    in.accesorios = QStringLiteral("Cargador");
    in.observaciones = QStringLiteral("  ");
    // Two plain colours make the photos tell-tale: a pixel of the first saved file shows whether
    // the order of the list was kept.
    in.fotosJpeg = {jpeg(Qt::red), jpeg(Qt::blue)};
    in.orden.tecnicoAsignado = QStringLiteral("Carla");
    in.orden.problemaReportado = QStringLiteral("No enciende");
    in.orden.fechaEstimada = QDateTime(QDate(2025, 3, 6), QTime(9, 30));
    in.orden.tipoAutorizacion = QStringLiteral("diagnostico_gratis");
    // The calculation needs just quantity and unit price, so the part lines are reduced to that
    // pair, whether they come from stock or not.
    QList<LineaMonto> montos;
    for (const LineaRepuestoIngreso &l : lineas)
        montos << LineaMonto{l.cantidad, l.precioUnitario};
    // The rate is fixed here and does not come from the stored configuration. A test whose
    // expected amounts depend on the save working out the tax must also store a rate, as
    // impuestoAl10 does.
    ImpuestoConfig iva;
    iva.habilitado = true;
    iva.tasa = 10.0;
    const MontosOrden m = OrdenMontos::calcular(100.0, montos, 10.0, iva);
    in.orden.costoManoObra = m.manoObra;
    in.orden.costoRepuestos = m.repuestos;
    in.orden.subtotal = m.subtotal;
    in.orden.descuento = m.descuento;
    in.orden.impuesto = m.impuesto;
    in.orden.total = m.total;
    in.orden.costoTotal = m.costoTotal;
    in.lineas = lineas;
    return in;
}

// Writes the same 10 % that ingresoPortatil uses into the configuration, so the form's figures and
// the save's own agree. The values go in as text, and the callers make their TestWorkspace first.
void impuestoAl10()
{
    SQLiteService::setMultipleConfigs({{QStringLiteral("taller.impuesto_habilitado"), QStringLiteral("true")},
                                       {QStringLiteral("taller.tasa_impuesto"), QStringLiteral("10.0")}});
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name. A new test must therefore be declared here to run at all.
class TstOrdenIngresoService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void escribeCadaFilaDelIngreso();
    void unaFallaNoDejaNadaEscrito_data();
    void unaFallaNoDejaNadaEscrito();
    void equipoExistenteRecibeLasFotos();
    void lasFotosSonDefinitivasSoloTrasElCommit();
    void lineasDeStockSeSuman();
    void montosFueraDeLimitesNoEscribenNada_data();
    void montosFueraDeLimitesNoEscribenNada();
    void montosEnCentimosYDescuentoDeVariasLineas();
};

void TstOrdenIngresoService::initTestCase()
{
    // Runs once, before the first test, so the documents location is set up before a photo can be
    // written.
    EquiposFixture::documentosDePrueba();
}

void TstOrdenIngresoService::cleanup()
{
    // Runs after each test and each data row. The session belongs to a singleton that outlives a
    // TestWorkspace, so without this logout the row that expects nobody signed in would inherit
    // the user of an earlier one.
    AuthService::instance().logout();
    // The failure tests expect an empty photo folder, so files from a successful save must not
    // reach the next test.
    EquiposFixture::vaciarCarpetaFotos();
}

void TstOrdenIngresoService::escribeCadaFilaDelIngreso()
{
    TestWorkspace ws;
    impuestoAl10();
    EquiposFixture::entrarComoAdmin();
    const qint64 cliente = EquiposFixture::cliente(QStringLiteral("Ana"));
    const qint64 cable = producto(QStringLiteral("Cable HDMI"), 10, 25.0);
    // Capture starts after the setup, because the expected list is compared with the very first
    // captured lines.
    LogCapture log;

    // The two lines cover both kinds: one carries a product id and draws on stock, the other has
    // no id and is known just by its typed name.
    const IngresoGuardado g = OrdenIngresoService::guardarIngreso(
        ingresoPortatil(cliente, {{cable, QStringLiteral("Cable HDMI"), 2, 25.0},
                                  {std::nullopt, QStringLiteral("Pantalla"), 1, 30.0}}));

    const QVariantMap eq = fila("SELECT * FROM equipos WHERE id = ?", {g.equipoId});
    QCOMPARE(eq.value("cliente_id").toLongLong(), cliente);
    QCOMPARE(eq.value("tipo").toString(), QStringLiteral("Laptop"));
    QCOMPARE(eq.value("marca").toString(), QStringLiteral("HP"));
    QVERIFY(eq.value("modelo").isNull());
    QVERIFY(eq.value("numero_serie").isNull());

    const QVariantMap ef = fila("SELECT * FROM estado_fisico WHERE equipo_id = ?", {g.equipoId});
    QCOMPARE(ef.value("descripcion_estado").toString(), QStringLiteral("Rayones en la tapa"));
    QCOMPARE(ef.value("accesorios_entregados").toString(), QStringLiteral("Cargador"));
    QVERIFY(ef.value("observaciones").isNull());
    QCOMPARE(ef.value("registrado_por").toString(), QStringLiteral("Carla"));
    // The intake's physical condition is found from its order.
    QCOMPARE(ef.value("orden_id").toLongLong(), g.ordenId);

    // Ordering by id gives the rows in the order they were inserted, so row i can be compared with
    // path i of the result.
    const RowList fotos =
        SQLiteService::database().rawQuery("SELECT * FROM fotos_equipos WHERE equipo_id = ? ORDER BY id", {g.equipoId});
    QCOMPARE(fotos.size(), 2);
    QCOMPARE(g.fotos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString ruta = fotos.at(i).value("ruta_foto").toString();
        QCOMPARE(ruta, g.fotos.at(i));
        QVERIFY(FotoEquipoHelper::estaEnCarpetaFotos(ruta));
        // The file name carries the device's id, which exists only once the device row is
        // inserted; the photos can't be named before that.
        QVERIFY2(QFileInfo(ruta).fileName().startsWith(QStringLiteral("equipo_%1_").arg(g.equipoId)), qPrintable(ruta));
        QVERIFY(ruta.endsWith(QStringLiteral(".jpg")));
        QVERIFY(fotos.at(i).value("descripcion").isNull());
    }
    // The first photo is the red one: the files keep the form's order.
    QCOMPARE(QColor(QImage(g.fotos.at(0)).pixel(10, 10)).red() > 200, true);

    const QVariantMap o = fila("SELECT * FROM ordenes WHERE id = ?", {g.ordenId});
    QCOMPARE(o.value("estado").toString(), QStringLiteral("recepcion"));
    QCOMPARE(o.value("equipo_id").toLongLong(), g.equipoId);
    QCOMPARE(o.value("cliente_id").toLongLong(), cliente);
    QCOMPARE(o.value("tecnico_asignado").toString(), QStringLiteral("Carla"));
    QCOMPARE(o.value("costo_mano_obra").toDouble(), 100.0);
    // Parts are 2 × 25 + 1 × 30 = 80. Labour of 100 makes 180, the discount leaves 170, 10 % of
    // that is 17, and 170 + 17 = 187.
    QCOMPARE(o.value("costo_repuestos").toDouble(), 80.0);
    QCOMPARE(o.value("subtotal").toDouble(), 180.0);
    QCOMPARE(o.value("descuento").toDouble(), 10.0);
    QCOMPARE(o.value("impuesto").toDouble(), 17.0);
    QCOMPARE(o.value("total").toDouble(), 187.0);
    QCOMPARE(o.value("costo_total").toDouble(), 187.0);
    // The date is stored as ISO text with milliseconds and no time zone, exactly as the form's
    // local date and time read.
    QCOMPARE(o.value("fecha_estimada").toString(), QStringLiteral("2025-03-06T09:30:00.000"));
    QVERIFY(o.value("diagnostico").isNull());
    QVERIFY(o.value("fecha_entrega").isNull());

    const RowList lineas =
        SQLiteService::database().rawQuery("SELECT * FROM repuestos_orden WHERE orden_id = ? ORDER BY id", {g.ordenId});
    QCOMPARE(lineas.size(), 2);
    QCOMPARE(lineas.at(0).value("inventario_id").toLongLong(), cable);
    QCOMPARE(lineas.at(0).value("cantidad").toInt(), 2);
    QCOMPARE(lineas.at(1).value("es_manual").toInt(), 1);
    QCOMPARE(lineas.at(1).value("nombre_manual").toString(), QStringLiteral("Pantalla"));
    // 10 in stock less the 2 on the line. The line without a product id takes nothing from stock.
    QCOMPARE(stock(cable), qint64(8));

    // The log follows the order of the work: device, condition, photos, order, parts. The model
    // shows as an empty text here although its column is NULL.
    const QStringList esperadas = {
        "📦 Creando equipo...",
        "🔧 Creando equipo nuevo con:",
        QStringLiteral("   - Cliente ID: %1").arg(cliente),
        "   - Tipo: Laptop",
        "   - Marca: HP",
        "   - Modelo: ",
        QStringLiteral("✅ Equipo creado con ID: %1").arg(g.equipoId),
        "📝 Guardando estado físico...",
        "✅ Estado físico guardado",
        "📸 Guardando 2 fotos...",
        "✅ Fotos guardadas",
        "📋 Creando orden...",
        "💾 Guardando orden en BD...",
        QStringLiteral("✅ Orden guardada exitosamente con ID: %1").arg(g.ordenId),
        "🔧 Guardando 2 repuesto(s)...",
    };
    // Only the start and the last line are fixed, so whatever is logged between them while the
    // parts are saved does not matter to this test.
    QCOMPARE(log.lines().mid(0, esperadas.size()), esperadas);
    QCOMPARE(log.lines().last(), QStringLiteral("✅ Repuestos guardados"));
}

void TstOrdenIngresoService::unaFallaNoDejaNadaEscrito_data()
{
    // "caso" is a keyword that the test turns into one change to the setup or the intake, and
    // "error" is the exact message that must come back. A row with a new keyword needs a matching
    // branch in the test.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("error");
    QTest::newRow("stock bajado mientras tanto") << "stock"
                                                 << "Stock insuficiente. Disponible: 1, Solicitado: 2";
    QTest::newRow("producto borrado") << "borrado"
                                      << "Producto no encontrado en inventario";
    QTest::newRow("sin permiso de crear") << "permiso"
                                          << "No tenés permiso para crear en Órdenes";
    QTest::newRow("nadie conectado") << "sesion"
                                     << "No hay técnico autenticado";
    QTest::newRow("descuento mayor al subtotal") << "descuento"
                                                 << "El descuento debe estar entre 0 y el subtotal";
    QTest::newRow("descuento negativo") << "negativo"
                                        << "El descuento debe ser un número entre 0 y 999999999.99, con punto decimal";
}

// Prepares an intake that would be valid, breaks one thing chosen by the row, and checks that the
// save throws the expected message and leaves tables, stock and photo folder as they were.
void TstOrdenIngresoService::unaFallaNoDejaNadaEscrito()
{
    QFETCH(QString, caso);
    QFETCH(QString, error);
    TestWorkspace ws;
    ConfiguracionProvider config;
    impuestoAl10();
    const qint64 cliente = EquiposFixture::cliente(QStringLiteral("Ana"));
    const qint64 cable = producto(QStringLiteral("Cable HDMI"), 10, 25.0);
    // The permission row has every flag but the second; the other signed-in rows have the first
    // two, so their error can't be caused by a missing right to create. The session row signs
    // nobody in.
    if (caso == "permiso")
        QVERIFY(SesionPrueba::entrarComoTecnico("Beto", "ordenes", SesionPrueba::Derechos{true, false, true, true}));
    else if (caso != "sesion")
        QVERIFY(SesionPrueba::entrarComoTecnico("Beto", "ordenes", SesionPrueba::Derechos{true, true, false, false}));

    // The stock line comes second, so when its product fails there is already a good line ahead of
    // it that must not survive.
    IngresoOrden in = ingresoPortatil(
        cliente, {{std::nullopt, QStringLiteral("Pantalla"), 1, 30.0}, {cable, QStringLiteral("Cable HDMI"), 2, 25.0}});
    // These changes come after the intake was built, as if someone else had sold or deleted the
    // product while the form was open.
    if (caso == "stock")
        fijarStock(cable, 1);
    if (caso == "borrado")
        SQLiteService::deleteProducto(cable);
    // The subtotal is 100 + 30 + 50 = 180, so 180.01 is the smallest discount in cents that goes
    // over it.
    if (caso == "descuento")
        in.orden.descuento = in.orden.subtotal + 0.01;
    if (caso == "negativo")
        in.orden.descuento = -1.0;
    // Counted after the row's own change, so a deleted product is part of the baseline and is not
    // mistaken for something the save did.
    const QList<int> antes = conteos();
    // A deleted product has no stock to read. The 0 is a filler that the check below leaves out in
    // the same case.
    const qint64 stockAntes = caso == "borrado" ? 0 : stock(cable);

    LogCapture log;
    // QFAIL ends the test, so the checks after the block are reached only when the save threw.
    try {
        OrdenIngresoService::guardarIngreso(in);
        QFAIL("the intake was saved");
    } catch (const std::exception &e) {
        QCOMPARE(errorText(e), error);
    }
    QCOMPARE(conteos(), antes);
    if (caso != "borrado")
        QCOMPARE(stock(cable), stockAntes);
    // All rows carry two photos, so an empty folder shows that a failed save leaves no file
    // behind, neither final nor pending.
    QCOMPARE(EquiposFixture::archivosEnCarpetaFotos(), QStringList());
    QVERIFY(log.contains(QStringLiteral("❌ ERROR al guardar orden: ") + error));
}

// With equipoExistenteId set, the save must attach photos and order to that device instead of
// creating one, and the photos it already had must stay.
void TstOrdenIngresoService::equipoExistenteRecibeLasFotos()
{
    TestWorkspace ws;
    EquiposFixture::entrarComoAdmin();
    const qint64 cliente = EquiposFixture::cliente(QStringLiteral("Ana"));
    const qint64 equipo = EquiposFixture::equipo(cliente, QStringLiteral("Celular"), QStringLiteral("Samsung"));
    EquiposFixture::filaFoto(equipo, QStringLiteral("/tmp/anterior.jpg"));
    IngresoOrden in = ingresoPortatil(cliente, {});
    in.equipoExistenteId = equipo;
    // All three condition fields are blank, so there is nothing to record and no physical
    // condition row may be written.
    in.condicionFisica = in.accesorios = in.observaciones = QStringLiteral(" ");
    const QList<int> antes = conteos();
    LogCapture log;

    const IngresoGuardado g = OrdenIngresoService::guardarIngreso(in);
    QCOMPARE(g.equipoId, equipo);
    // Only two counts may move: photos by the two in the intake and orders by one. The other three
    // stay, which rules out a second device, a condition row or part lines.
    QCOMPARE(conteos(), (QList<int>{antes[0], antes[1], antes[2] + 2, antes[3] + 1, antes[4]}));
    QCOMPARE(EquiposFixture::contar("SELECT COUNT(*) FROM fotos_equipos WHERE equipo_id = ?", {equipo}), 3);
    QCOMPARE(fila("SELECT equipo_id FROM ordenes WHERE id = ?", {g.ordenId}).value("equipo_id").toLongLong(), equipo);
    // Without part lines the order keeps the form's total as its cost total.
    QCOMPARE(fila("SELECT costo_total FROM ordenes WHERE id = ?", {g.ordenId}).value("costo_total").toDouble(), 99.0);
    QVERIFY(log.contains(QStringLiteral("✅ Usando equipo existente con ID: %1").arg(equipo)));
    QVERIFY(!log.contains(QStringLiteral("📝 Guardando estado físico...")));
}

// Works on a plain list, with no workspace or session. The product has 3 in stock: adding 2 makes
// a line, 2 more would need 4 and is refused, and 1 more brings the same line to exactly 3.
void TstOrdenIngresoService::lineasDeStockSeSuman()
{
    Producto cable;
    cable.id = 4;
    cable.nombre = QStringLiteral("Cable");
    cable.stockActual = 3;
    cable.precioVenta = 25.0;
    QList<LineaRepuestoIngreso> lineas{{std::nullopt, QStringLiteral("Cable"), 1, 9.0}};
    // An empty optional means the line was accepted; a refusal comes back as the message to show.
    QCOMPARE(OrdenIngresoService::agregarDesdeStock(lineas, cable, 2), std::nullopt);
    QCOMPARE(lineas.size(), 2); // an external line of the same name is another line
    cable.precioVenta = 30.0;   // the line keeps its first price
    QCOMPARE(OrdenIngresoService::agregarDesdeStock(lineas, cable, 2),
             std::optional<QString>(QStringLiteral("Stock insuficiente. Máximo disponible: 3")));
    // A refused addition must leave the line untouched, not filled up to the maximum.
    QCOMPARE(lineas.at(1).cantidad, 2);
    QCOMPARE(OrdenIngresoService::agregarDesdeStock(lineas, cable, 1), std::nullopt);
    QCOMPARE(lineas.at(1).cantidad, 3);
    QCOMPARE(lineas.at(1).precioUnitario, 25.0);
    QCOMPARE(lineas.at(1).productoId, std::optional<qint64>(4));
}

// Each amount the form hands over is checked again by the save, whatever the page let through:
// nothing is written and the message names the field (labour with its own).
void TstOrdenIngresoService::montosFueraDeLimitesNoEscribenNada_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("error");
    const auto fuera = [](const char *campo) {
        return QString::fromUtf8(campo) + QStringLiteral(" debe ser un número entre 0 y 999999999.99, con punto decimal");
    };
    // Each value breaks the range in its own way: infinity, not a number, finite but huge,
    // negative, and simply above the limit. NaN matters because comparisons with it are false, so
    // a check for "too small or too big" alone would let it pass.
    for (const double malo : {qInf(), qQNaN(), 1e308, -1.0, 1e12}) {
        QTest::addRow("mano de obra %g", malo) << "manoObra" << malo << fuera("La mano de obra");
        QTest::addRow("descuento %g", malo) << "descuento" << malo << fuera("El descuento");
        QTest::addRow("presupuesto %g", malo) << "presupuesto" << malo << fuera("El presupuesto máximo");
        QTest::addRow("precio externo %g", malo) << "externo" << malo << fuera("El precio unitario");
        QTest::addRow("precio de stock %g", malo) << "stock" << malo << fuera("El precio unitario");
    }
    // Twice 1e308 overflows to infinity, but the message must be about the unit price: the price
    // is judged before the line's amount.
    QTest::newRow("1e308 por 2 pasa de precio") << "externo2" << 1e308 << fuera("El precio unitario");
    // Here the price itself is within the limit, and only 2 × 999999999 = 1999999998 exceeds it,
    // so the message changes to the one for the amount.
    QTest::newRow("importe de la linea") << "externo2" << 999999999.0
                                         << "El importe del repuesto (cantidad × precio unitario) no puede superar "
                                            "999999999.99";
}

void TstOrdenIngresoService::montosFueraDeLimitesNoEscribenNada()
{
    QFETCH(QString, campo);
    QFETCH(double, valor);
    QFETCH(QString, error);
    TestWorkspace ws;
    impuestoAl10();
    EquiposFixture::entrarComoAdmin();
    const qint64 cliente = EquiposFixture::cliente(QStringLiteral("Ana"));
    const qint64 cable = producto(QStringLiteral("Cable HDMI"), 10, 25.0);
    // The amounts are worked out while everything is still valid; the bad value then goes into a
    // single field, so the message can be tied to it.
    IngresoOrden in = ingresoPortatil(cliente, {{cable, QStringLiteral("Cable HDMI"), 1, 25.0}});
    if (campo == "manoObra")
        in.orden.costoManoObra = valor;
    else if (campo == "descuento")
        in.orden.descuento = valor;
    else if (campo == "presupuesto")
        in.orden.presupuestoMaximo = valor;
    else if (campo == "externo")
        in.lineas.append({std::nullopt, QStringLiteral("Pantalla"), 1, valor});
    else if (campo == "externo2")
        in.lineas.append({std::nullopt, QStringLiteral("Pantalla"), 2, valor});
    else
        in.lineas.first().precioUnitario = valor;
    const QList<int> antes = conteos();
    try {
        OrdenIngresoService::guardarIngreso(in);
        QFAIL("the intake was saved");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), error);
    }
    QCOMPARE(conteos(), antes);
    QCOMPARE(stock(cable), qint64(10));
    QCOMPARE(EquiposFixture::archivosEnCarpetaFotos(), QStringList());
}

// Labour 700 and a part of 217.73 at 18 %: stored as the form showed them. A discount that only
// all the lines together cover stays whole while the lines are written one by one.
void TstOrdenIngresoService::montosEnCentimosYDescuentoDeVariasLineas()
{
    TestWorkspace ws;
    SQLiteService::setMultipleConfigs({{QStringLiteral("taller.impuesto_habilitado"), QStringLiteral("true")},
                                       {QStringLiteral("taller.tasa_impuesto"), QStringLiteral("18")}});
    EquiposFixture::entrarComoAdmin();
    const qint64 cliente = EquiposFixture::cliente(QStringLiteral("Ana"));
    IngresoOrden in = ingresoPortatil(cliente, {});
    in.lineas = {{std::nullopt, QStringLiteral("Pantalla"), 1, 217.73}};
    const ImpuestoConfig iva{.habilitado = true, .tasa = 18.0};
    MontosOrden m = OrdenMontos::calcular(700.0, QList<LineaMonto>{{1, 217.73}}, 0.0, iva);
    // Only labour and discount are replaced; the intake still carries the tax of 9 and total of 99
    // from ingresoPortatil. The figures read back below are therefore computed by the save from
    // labour, discount, lines and the stored rate.
    in.orden.costoManoObra = m.manoObra;
    in.orden.descuento = 0.0;
    // 700 + 217.73 = 917.73, and 18 % of it is 165.1914, rounded to 165.19. The total is 917.73 +
    // 165.19 = 1082.92.
    QCOMPARE(m.impuesto, 165.19);
    QCOMPARE(m.total, 1082.92);
    const IngresoGuardado g = OrdenIngresoService::guardarIngreso(in);
    QVariantMap o = fila("SELECT * FROM ordenes WHERE id = ?", {g.ordenId});
    QCOMPARE(o.value("impuesto").toDouble(), 165.19);
    QCOMPARE(o.value("total").toDouble(), 1082.92);
    QCOMPARE(o.value("costo_total").toDouble(), 1082.92);

    IngresoOrden dos = ingresoPortatil(cliente, {});
    dos.lineas = {{std::nullopt, QStringLiteral("Pantalla"), 1, 50.0}, {std::nullopt, QStringLiteral("Batería"), 1, 50.0}};
    dos.orden.costoManoObra = 0.0;
    // 80 is more than either line of 50 but less than both together. Checked or capped after the
    // first line alone, it would be rejected or cut to 50.
    dos.orden.descuento = 80.0;
    const IngresoGuardado g2 = OrdenIngresoService::guardarIngreso(dos);
    o = fila("SELECT * FROM ordenes WHERE id = ?", {g2.ordenId});
    QCOMPARE(o.value("descuento").toDouble(), 80.0);
    QCOMPARE(o.value("subtotal").toDouble(), 100.0);
    // 100 - 80 = 20, of which 18 % is 3.6, which gives 23.6.
    QCOMPARE(o.value("impuesto").toDouble(), 3.6);
    QCOMPARE(o.value("total").toDouble(), 23.6);
}

// The moc output needs the class declaration above it, not the method bodies, so a slot may still
// be defined after the include.
QTEST_MAIN(TstOrdenIngresoService)
#include "tst_orden_ingreso_service.moc"

// While the intake's rows are committed its photos exist only under their pending names, so a
// kill before the commit leaves nothing a row names; right after it they carry the names the rows
// hold, and no pending file is left.
void TstOrdenIngresoService::lasFotosSonDefinitivasSoloTrasElCommit()
{
    TestWorkspace ws;
    EquiposFixture::entrarComoAdmin();
    const qint64 cliente = EquiposFixture::cliente(QStringLiteral("Ana"));
    QStringList alConfirmar;
    sqlite3 *h = SQLiteService::database().handle();
    // SQLite calls the hook as a transaction is about to commit. A lambda without captures fits
    // the C function pointer, so the list travels through the void pointer. Each commit overwrites
    // the list, which leaves the state at the last one.
    sqlite3_commit_hook(
        h,
        [](void *destino) {
            *static_cast<QStringList *>(destino) = EquiposFixture::archivosEnCarpetaFotos();
            // Zero lets the commit go on; any other value would make SQLite roll it back.
            return 0;
        },
        &alConfirmar);
    const IngresoGuardado g = OrdenIngresoService::guardarIngreso(ingresoPortatil(cliente, {}));
    // The hook holds the address of a local list, so it is removed before that list goes out of
    // scope and as soon as the save is done.
    sqlite3_commit_hook(h, nullptr, nullptr);

    QStringList definitivos, pendientes;
    for (const QString &ruta : g.fotos) {
        definitivos << QFileInfo(ruta).fileName();
        pendientes << QFileInfo(ruta).fileName() + QStringLiteral(".pendiente");
    }
    // Sorted so that the comparison does not depend on the order in which the save returned the
    // paths.
    definitivos.sort();
    pendientes.sort();
    QCOMPARE(definitivos.size(), 2);
    QCOMPARE(alConfirmar, pendientes);
    QCOMPARE(EquiposFixture::archivosEnCarpetaFotos(), definitivos);
}
