// The rows the manual's pictures need over the sample workshop: a workshop with its currency, tax,
// policies and fiscal number; more customers and devices with real-looking data; a stock of parts
// (some low, some out); an order in progress with its diagnosis, labour, discount and two parts; a
// year of orders for the reports; more users (one suspended); and the automatic-backup setting.

#include "screenshots.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_inventario.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/backup_automatico_config.h"
#include "core/records/equipo.h"
#include "core/records/orden.h"

#include <QDir>

using namespace Shots;

namespace {

// One product of the sample stock. The texts are plain C strings, so the constant table below
// builds no QString at start-up; stock() converts them from UTF-8, which the accented names need.
struct Parte {
    const char *nombre;
    // Goes into `codigo_interno`. orderInProgress() finds its battery by the code "BAT-SA52", so
    // that entry must keep its code.
    const char *codigo;
    int stock;
    // Read together with `stock`: 12 against 5 is well supplied, 3 against 5 is below the minimum,
    // and 0 against 3 is out.
    int minimo;
    double compra;
    // The battery that goes onto order 2 is charged at this price, 1290, written again by hand in
    // orderInProgress(); change both together.
    double venta;
    const char *ubicacion;
};

// Prices in Uruguayan pesos, as the sample workshop sells.
const Parte kPartes[] = {
    {"Batería iPhone 11", "7501031311309", 12, 5, 780, 1450, "Estante A1"},
    {"Batería Samsung Galaxy A52", "BAT-SA52", 3, 5, 650, 1290, "Estante A1"},
    {"Cable HDMI 2 m", "CAB-HDMI-2M", 40, 10, 190, 390, "Cajón C2"},
    {"Cargador USB-C 65 W", "CAR-65W", 0, 3, 890, 1790, "Estante B2"},
    {"Conector de carga Moto G8", "CON-MG8", 9, 4, 120, 390, "Cajón C1"},
    {"Disco SSD 480 GB", "SSD-480", 6, 2, 1650, 2890, "Estante B1"},
    {"Memoria RAM DDR4 8 GB", "RAM-DDR4-8G", 5, 2, 1150, 1890, "Estante B3"},
    {"Pantalla LCD iPhone 12", "LCD-IP12", 4, 3, 3900, 6490, "Estante A3"},
    {"Pantalla OLED Galaxy S21", "OLED-S21", 0, 2, 4900, 8590, "Estante A3"},
    {"Pasta térmica Arctic MX-4", "PT-MX4", 15, 5, 160, 360, "Cajón C3"},
    {"Teclado notebook Lenovo IdeaPad", "TEC-LEN-IP", 1, 2, 1020, 1990, "Estante D1"},
    {"Ventilador notebook HP 15", "VEN-HP15", 7, 3, 450, 990, "Estante D2"},
};

// Stores a single setting through the same call workshop() uses for its batch.
void config(const QString &clave, const QString &valor)
{
    SQLiteService::setMultipleConfigs({{clave, valor}});
}

// Completes the settings written by seed(). Phone and address are given again under the same keys,
// now with the country prefix and the city, so this must run after seed() for the longer values to
// remain. Every value is text, numbers and switches included ("22", "true").
void workshop()
{
    SQLiteService::setMultipleConfigs({
        {QStringLiteral("taller.pais_nombre"), QStringLiteral("Uruguay")},
        {QStringLiteral("taller.moneda"), QStringLiteral("UYU")},
        {QStringLiteral("taller.simbolo_moneda"), QStringLiteral("$U")},
        {QStringLiteral("taller.codigo_telefono"), QStringLiteral("+598")},
        {QStringLiteral("taller.telefono"), QStringLiteral("+598 99 123 456")},
        {QStringLiteral("taller.direccion"), QStringLiteral("Av. 18 de Julio 1234, Montevideo")},
        {QStringLiteral("taller.rut"), QStringLiteral("217654320018")},
        {QStringLiteral("taller.tipo_impuesto"), QStringLiteral("IVA")},
        {QStringLiteral("taller.tasa_impuesto"), QStringLiteral("22")},
        {QStringLiteral("taller.impuesto_habilitado"), QStringLiteral("true")},
        {QStringLiteral("taller.requiere_anticipo"), QStringLiteral("true")},
        {QStringLiteral("taller.porcentaje_anticipo"), QStringLiteral("50")},
        {QStringLiteral("taller.plazo_pago_dias"), QStringLiteral("7")},
        {QStringLiteral("taller.descuento_pago_anticipado"), QStringLiteral("5")},
        {QStringLiteral("taller.notas_politicas"),
         QStringLiteral("No se aceptan cheques. Los equipos no retirados en 90 días pasan a depósito.")},
    });
    // Weekly on Fridays at 23:00, eight kept, the last one last Friday.
    const QDate hoy = QDate::currentDate();
    // Qt numbers the days from Monday = 1 to Sunday = 7, so (day + 2) % 7 is the number of days
    // since Friday: Saturday gives 1, Monday 3, Wednesday 5. A Friday gives 0 and is turned into
    // 7, because today's 23:00 may still lie ahead and the last backup has to be in the past.
    const QDate viernes = hoy.addDays(-((hoy.dayOfWeek() + 2) % 7 == 0 ? 7 : (hoy.dayOfWeek() + 2) % 7));
    BackupAutomaticoConfig b;
    b.habilitado = true;
    b.frecuencia = QStringLiteral("semanal");
    b.hora = QStringLiteral("23:00");
    // Friday in the same Monday = 1 numbering, so the schedule agrees with the date worked out
    // above. Changing the day means changing both.
    b.diaSemana = 5;
    b.diaMes = 1;
    // Only stored as text for the picture; nothing here creates or opens the folder.
    b.carpetaDestino = QStringLiteral("/home/taller/Respaldos/Quorvex");
    b.maxBackupsAntiguos = 8;
    b.ultimoBackupAutomatico = QDateTime(viernes, QTime(23, 0));
    // The whole schedule is kept as one text under a single key, not as a setting per field.
    config(BackupAutomaticoConfig::kClave, b.toConfigText());
}

// Updates customers and devices 1 to 3 from seed(), then adds five customers with one device each.
// Both tables then reach number 8, and customer and device of the same number belong together.
// yearOfOrders() relies on exactly that when it picks numbers from 1 to 8.
void customersAndDevices()
{
    Database &db = SQLiteService::database();
    // The first column is the row's id, held as text to fit the string list and converted when the
    // update is bound.
    const QList<QStringList> actualizar = {
        {QStringLiteral("1"), QStringLiteral("lucia.fernandez@correo.uy"), QStringLiteral("Bv. España 2345")},
        {QStringLiteral("2"), QStringLiteral("martin.pereira@correo.uy"), QStringLiteral("Av. Rivera 3456, apto 2")},
        {QStringLiteral("3"), QStringLiteral("sofia.rodriguez@correo.uy"), QStringLiteral("Canelones 1180")},
    };
    for (const QStringList &c : actualizar)
        db.update(QStringLiteral("clientes"), {{QStringLiteral("email"), c[1]}, {QStringLiteral("direccion"), c[2]}},
                  QStringLiteral("id = ?"), {c[0].toLongLong()});
    // The seeded devices with real makes and models.
    const QList<QStringList> equipos = {
        {QStringLiteral("1"), QStringLiteral("Computadora"), QStringLiteral("Lenovo"), QStringLiteral("IdeaPad 3 15ITL6")},
        {QStringLiteral("2"), QStringLiteral("Celular"), QStringLiteral("Samsung"), QStringLiteral("Galaxy A52")},
        {QStringLiteral("3"), QStringLiteral("Tablet"), QStringLiteral("Apple"), QStringLiteral("iPad 9.ª generación")},
    };
    // Replaces the invented "Marca 1" and "M-100" style names from seed() by position of id, so
    // the rows must still be in the order seed() inserted them.
    for (const QStringList &e : equipos)
        db.update(QStringLiteral("equipos"),
                  {{QStringLiteral("tipo"), e[1]}, {QStringLiteral("marca"), e[2]}, {QStringLiteral("modelo"), e[3]}},
                  QStringLiteral("id = ?"), {e[0].toLongLong()});
    // Device 1 already has its serial number from seed(), and device 3 stays without one.
    db.update(QStringLiteral("equipos"), {{QStringLiteral("numero_serie"), QStringLiteral("R58R31ABCDE")}},
              QStringLiteral("id = 2"));

    // A null `email` or `serie` means the customer or device has none; the other texts must be
    // present, as they are converted without a check.
    struct Nuevo {
        const char *nombre, *apellido, *telefono, *email, *tipo, *marca, *modelo, *serie;
    };
    const Nuevo nuevos[] = {
        {"Valentina", "Suárez", "099 456 789", "valentina.suarez@correo.uy", "Celular", "Apple", "iPhone 12",
         "356789104563217"},
        {"Diego", "Martínez", "098 765 111", "diego.martinez@correo.uy", "Computadora", "HP", "15-dw1085la",
         "5CD1234XYZ"},
        {"Carolina", "Silva", "091 333 444", nullptr, "Celular", "Motorola", "Moto G8", nullptr},
        {"Andrés", "López", "092 111 222", "andres.lopez@empresa.com.uy", "Computadora", "Apple", "MacBook Air M1",
         "FVFG3ABCQ6L4"},
        {"Mariana", "Castro", "094 222 987", "mariana.castro@correo.uy", "Tablet", "Samsung", "Galaxy Tab A8", nullptr},
    };
    for (const Nuevo &n : nuevos) {
        QVariantMap c{{QStringLiteral("nombre"), QString::fromUtf8(n.nombre)},
                      {QStringLiteral("apellido"), QString::fromUtf8(n.apellido)},
                      {QStringLiteral("telefono"), QString::fromUtf8(n.telefono)}};
        // The key is left out when there is no e-mail, so the column is not given an empty text.
        if (n.email)
            c.insert(QStringLiteral("email"), QString::fromUtf8(n.email));
        // The new id is needed at once: it makes the device below belong to this customer.
        const qint64 cliente = SQLiteService::insertCliente(c);
        Equipo e{.clienteId = cliente,
                 .tipo = QString::fromUtf8(n.tipo),
                 .marca = QString::fromUtf8(n.marca),
                 .modelo = QString::fromUtf8(n.modelo)};
        // Without a serial number the field keeps the default of the record.
        if (n.serie)
            e.numeroSerie = QString::fromUtf8(n.serie);
        SQLiteService::insertEquipo(e.toMap());
    }
}

// Copies the table above into the inventory row by row. It has to run before orderInProgress(),
// which looks up one of these products.
void stock()
{
    for (const Parte &p : kPartes) {
        QVariantMap fila{{QStringLiteral("nombre"), QString::fromUtf8(p.nombre)},
                         {QStringLiteral("codigo_interno"), QString::fromUtf8(p.codigo)},
                         {QStringLiteral("stock_actual"), p.stock},
                         {QStringLiteral("stock_minimo"), p.minimo},
                         {QStringLiteral("precio_compra"), p.compra},
                         {QStringLiteral("precio_venta"), p.venta},
                         {QStringLiteral("ubicacion"), QString::fromUtf8(p.ubicacion)}};
        SQLiteService::insertProducto(fila);
    }
}

// Order 2 (in progress): a diagnosis, labour, a discount, a part from stock and an external one.
void orderInProgress()
{
    // Order 2 is the one seed() made for the second customer, whose device customersAndDevices()
    // turned into a Galaxy A52; the diagnosis and both parts are chosen to fit that phone. The
    // figures add up to 2870: parts of 1290 and 480, plus 1200 of labour, less the discount of
    // 100.
    Database &db = SQLiteService::database();
    db.update(QStringLiteral("ordenes"),
              {{QStringLiteral("problema_reportado"), QStringLiteral("No carga; a veces se apaga con 40 % de batería.")},
               {QStringLiteral("diagnostico"), QStringLiteral("Conector de carga dañado; batería al 71 % de su capacidad.")},
               {QStringLiteral("costo_mano_obra"), 1200.0},
               {QStringLiteral("descuento"), 100.0},
               {QStringLiteral("fecha_estimada"), IsoDate::format(QDateTime::currentDateTime().addDays(2))}},
              QStringLiteral("id = 2"));
    // Finds the id by product code instead of assuming a row number, so the table of parts can be
    // reordered freely. The row must exist, which is why stock() comes first.
    const qint64 bateria =
        db.rawQuery(QStringLiteral("SELECT id FROM inventario WHERE codigo_interno = 'BAT-SA52'")).first().value(
            QStringLiteral("id")).toLongLong();
    SQLiteService::insertRepuestoOrden(2, bateria, 1, 1290.0);
    // The external part is given by name, with no product id, so it has no row in the inventory.
    SQLiteService::insertRepuestoOrdenManual(2, QStringLiteral("Flex de carga USB-C Galaxy A52"), 1, 480.0);
}

// A year of work for the reports and a fuller board: a few orders a month, most of them delivered.
void yearOfOrders()
{
    // Picked by n % 8, the same remainder that picks the customer, so each customer keeps the same
    // problem through the year. A list of another length would mix them.
    const QStringList problemas = {
        QStringLiteral("Pantalla rota"),          QStringLiteral("No enciende"),
        QStringLiteral("Cambio de batería"),      QStringLiteral("Limpieza y cambio de pasta térmica"),
        QStringLiteral("No carga"),               QStringLiteral("Teclado con teclas que no responden"),
        QStringLiteral("Se reinicia solo"),       QStringLiteral("Actualización de disco a SSD"),
    };
    const QStringList tecnicos = {kTecnico, kAdmin};
    // Read once, so that all dates and the test for recent orders are measured from the same
    // instant.
    const QDateTime ahora = QDateTime::currentDateTime();
    // Counts through all the months without starting again. Customer, state, technician and amount
    // are derived from it instead of from random numbers, so runs on the same day give the same
    // figures.
    int n = 0;
    // One transaction holds all the inserts; SQLite would otherwise commit each row by itself,
    // which is much slower.
    SQLiteService::database().transaction([&] {
        // Counts down from eleven months ago to the current month, so the older months are
        // inserted first.
        for (int mes = 11; mes >= 0; --mes) {
            // Gives between 3 and 7 orders a month, so the charts rise and fall: month 11 gives 3
            // + 77 % 5 = 5, month 2 gives 3 + 14 % 5 = 7, month 0 gives 3. The year adds up to 58.
            const int cuantas = 3 + (mes * 7) % 5;
            for (int i = 0; i < cuantas; ++i, ++n) {
                // The minus binds before the remainder, and C++ keeps its sign, so the result is
                // zero or negative and the date moves back, at most 25 days. For i = 2 that is 10
                // days and 2 hours; for i = 6, -30 % 26 = -4, so 4 days and 6 hours.
                QDateTime ingreso = ahora.addMonths(-mes).addDays(-(i * 5) % 26).addSecs(-3600 * (i % 7));
                if (ingreso > ahora)
                    ingreso = ahora.addSecs(-3600 * (i + 1));
                // daysTo() counts calendar dates, not spans of 24 hours. In the current month the
                // orders with i = 0 and i = 1 are recent, while i = 2 lies at least 10 days back
                // and is not.
                const bool reciente = ingreso.daysTo(ahora) < 10;
                // Older orders are closed work: delivered, except that every ninth `n` is
                // suspended. Recent ones take one of the three open states by n % 3, so the board
                // has work under way.
                const QString estado = !reciente ? (n % 9 == 0 ? EstadoOrden::suspendido : EstadoOrden::entregado)
                                                 : QStringList{EstadoOrden::recepcion, EstadoOrden::enProceso,
                                                               EstadoOrden::listo}
                                                       .at(n % 3);
                // Spreads the amounts from 900 to at most 5099 without an evident pattern: n = 11
                // gives 900 + 4103 = 5003, and n = 12 wraps round to 900 + 276 = 1176.
                const double total = 900.0 + (n * 373) % 4200;
                // The same amount serves as labour and as both totals, because these orders carry
                // no parts, discount or tax that would make them differ. The dates are set
                // explicitly, all counted from the intake, to place the order in its month.
                QVariantMap fila{{QStringLiteral("cliente_id"), 1 + n % 8},
                                 {QStringLiteral("equipo_id"), 1 + n % 8},
                                 {QStringLiteral("estado"), estado},
                                 {QStringLiteral("problema_reportado"), problemas.at(n % problemas.size())},
                                 {QStringLiteral("tecnico_asignado"), tecnicos.at(n % 2)},
                                 {QStringLiteral("costo_mano_obra"), total},
                                 {QStringLiteral("total"), total},
                                 {QStringLiteral("costo_total"), total},
                                 {QStringLiteral("fecha_ingreso"), IsoDate::format(ingreso)},
                                 {QStringLiteral("fecha_estimada"), IsoDate::format(ingreso.addDays(3))},
                                 {QStringLiteral("created_at"), IsoDate::format(ingreso)},
                                 {QStringLiteral("updated_at"), IsoDate::format(ingreso.addDays(2))}};
                // Only delivered orders get this date. They came in at least 10 days ago, so
                // intake plus 4 days is never in the future.
                if (estado == EstadoOrden::entregado)
                    fila.insert(QStringLiteral("fecha_entrega"), IsoDate::format(ingreso.addDays(4)));
                SQLiteService::database().insert(QStringLiteral("ordenes"), fila);
            }
        }
    });
}

// Adds three accounts of the same basic type but with different roles. It needs the administrator
// signed in by seedManual().
void users()
{
    AuthService &auth = AuthService::instance();
    // Answers a role's id from its name, so no numbers are fixed here. The name must match a row
    // of `roles` exactly, accents included.
    const auto rol = [](const char *nombre) {
        return SQLiteService::database()
            .rawQuery(QStringLiteral("SELECT id FROM roles WHERE nombre = ?"), {QString::fromUtf8(nombre)})
            .first()
            .value(QStringLiteral("id"))
            .toLongLong();
    };
    auth.crearTecnico(QStringLiteral("Valeria Gómez"), QStringLiteral("2580"), QStringLiteral("tecnico"), true,
                      QStringLiteral("valeria@tallerdemo.uy"), QStringLiteral("099 876 543"), rol("Atención"));
    auth.crearTecnico(QStringLiteral("Jorge Ramírez"), QStringLiteral("135790"), QStringLiteral("tecnico"), true,
                      QStringLiteral("jorge@tallerdemo.uy"), std::nullopt, rol("Encargado"));
    // The `false` makes this the suspended account of the three; it also has no e-mail or phone.
    auth.crearTecnico(QStringLiteral("Pedro Sosa"), QStringLiteral("4455"), QStringLiteral("tecnico"), false,
                      std::nullopt, std::nullopt, rol("Técnico"));
}

} // namespace

// Expects the database as seed() left it and no earlier call on it, since most helpers insert new
// rows. The folder goes unused, as no file is written here. Customers and devices must come before
// the year of orders, which refers to all eight, and the stock before the order in progress, which
// takes a part from it.
void Shots::seedManual(const QString &)
{
    AuthService &auth = AuthService::instance();
    // seed() ended by signing out, and the operations below that check rights need the
    // administrator.
    auth.login(kAdmin, kPin);
    workshop();
    customersAndDevices();
    stock();
    orderInProgress();
    yearOfOrders();
    users();
    // Signs out again, so the database is handed over as after seed(), with nobody signed in.
    auth.logout();
}
