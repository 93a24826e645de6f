/*
 * Fills a new workshop database with repeatable pseudo-random rows and runs Google Benchmark
 * programs against it. The benchmark entry point separates its own flags from the library's,
 * creates the Qt application, logs in through a throwaway database, then opens or generates the
 * measured one and runs the benchmarks. Generation writes parent rows before the rows that refer
 * to them, counting on ids that run from 1 in insertion order. The current folder decides which
 * database gets opened, so the methods here switch it around initDB, and one database must be
 * closed before the next is opened.
 */
#include "workshop_generator.h"

#include "core/database/migrations/migration_v4.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/tecnico.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// The text pools feed a seeded generator. Adding, removing or moving an entry changes the
// generated data, so timings from databases made before and after such an edit are not comparable.
const char *const kNombres[] = {"Juan",   "María",  "José",    "Ana",     "Luis",    "Carmen",  "Carlos", "Rosa",
                                "Jorge",  "Lucía",  "Miguel",  "Sofía",   "Pedro",   "Valeria", "Diego",  "Camila",
                                "Andrés", "Paula",  "Fernando", "Gabriela", "Ricardo", "Daniela", "Martín", "Florencia",
                                "Raúl",   "Natalia", "Sergio", "Patricia", "Héctor", "Verónica", "Óscar",  "Elena"};
const char *const kApellidos[] = {"García",  "Rodríguez", "González", "Fernández", "López",   "Martínez", "Sánchez",
                                  "Pérez",   "Gómez",     "Díaz",     "Torres",    "Ramírez", "Flores",   "Rojas",
                                  "Vargas",  "Castro",    "Silva",    "Morales",   "Ortiz",   "Núñez",    "Mendoza",
                                  "Quispe",  "Cabrera",   "Acosta",   "Benítez",   "Sosa",    "Romero",   "Suárez"};
const char *const kCalles[] = {"Av. Italia", "Bv. Artigas", "Calle Colón", "Av. Arequipa", "Jr. de la Unión",
                               "Av. Corrientes", "Calle 45", "Av. Libertador", "Pasaje Los Olivos", "Av. Brasil"};
const char *const kDominios[] = {"gmail.com", "hotmail.com", "outlook.com", "yahoo.com", "correo.uy"};

// Ties a device type to its own pools of brands and models. The two are drawn independently, so a
// phone may come out as an Apple Galaxy A12; only the type is kept consistent.
struct Tipo {
    const char *nombre;
    const char *const *marcas;
    int nMarcas;
    const char *const *modelos;
    int nModelos;
};
const char *const kMarcasCel[] = {"Samsung", "Motorola", "Xiaomi", "Apple", "Huawei", "Nokia"};
const char *const kModelosCel[] = {"Galaxy A12", "Galaxy S21", "Moto G7", "Moto E20", "Redmi Note 10", "iPhone 11",
                                   "iPhone 13", "P30 Lite", "Y9"};
const char *const kMarcasPc[] = {"HP", "Lenovo", "Dell", "Asus", "Acer", "Apple"};
const char *const kModelosPc[] = {"Pavilion 15", "IdeaPad 3", "ThinkPad T480", "Inspiron 5502", "VivoBook 14",
                                  "Aspire 5", "MacBook Air M1"};
const char *const kMarcasTab[] = {"Samsung", "Lenovo", "Apple", "Huawei"};
const char *const kModelosTab[] = {"Galaxy Tab A7", "Tab M10", "iPad 9", "MatePad T10"};
const char *const kMarcasOtros[] = {"Sony", "LG", "Philips", "Epson", "Canon"};
const char *const kModelosOtros[] = {"PlayStation 4", "Smart TV 43\"", "L3150", "PIXMA G3110", "Xbox One"};
// The counts are written by hand because a pointer does not carry its array's length. They must
// match the pools above: a larger number would read past the end, a smaller one would leave
// entries undrawn. The draws below use indexes 0 to 3, so a fifth type needs those ranges widened
// too.
const Tipo kTipos[] = {{"Celular", kMarcasCel, 6, kModelosCel, 9},
                       {"Computadora", kMarcasPc, 6, kModelosPc, 7},
                       {"Tablet", kMarcasTab, 4, kModelosTab, 4},
                       {"Otros", kMarcasOtros, 5, kModelosOtros, 5}};

const char *const kProblemas[] = {
    "No enciende, se mojó ayer", "Pantalla rota tras una caída", "La batería dura muy poco",
    "Se reinicia solo al abrir aplicaciones", "No carga, el conector está flojo", "Muy lento, pide formateo",
    "No da imagen pero se escucha el ventilador", "El teclado tiene teclas que no responden",
    "No reconoce la tarjeta SIM", "Se calienta mucho y se apaga", "Altavoz con sonido distorsionado",
    "Cámara trasera desenfocada", "No conecta a redes wifi", "Bisagra rota, tapa suelta"};
const char *const kDiagnosticos[] = {"Daño por humedad en placa", "Display y touch dañados", "Batería degradada al 60 %",
                                     "Falla en memoria eMMC", "Pin de carga sulfatado", "Disco mecánico con sectores dañados",
                                     "Pasta térmica seca, ventilador obstruido", "Flex de teclado cortado"};
const char *const kSoluciones[] = {"Limpieza química y cambio de conector", "Cambio de pantalla completa",
                                   "Reemplazo de batería original", "Reinstalación de sistema y respaldo",
                                   "Cambio de pin de carga", "Cambio a disco SSD de 480 GB",
                                   "Mantenimiento preventivo completo", "Cambio de teclado"};
// Drawn only for the newest 400 orders; the older ones are all delivered.
const char *const kEstados[] = {"recepcion", "en_proceso", "listo", "entregado", "suspendido"};
const char *const kAutorizaciones[] = {"diagnostico_gratis", "diagnostico_pago", "reparacion_directa",
                                       "presupuesto_previo"};
// The quick notes at the end of generation index the first twelve entries directly, so this pool
// must not shrink below twelve.
const char *const kCategorias[] = {"Pantalla", "Batería", "Pin de carga", "Flex", "Cámara", "Altavoz", "Teclado",
                                   "Disco SSD", "Memoria RAM", "Fuente", "Ventilador", "Bisagra", "Touch", "Tapa trasera"};
const char *const kExternos[] = {"Tornillería", "Adhesivo B-7000", "Pasta térmica", "Cinta kapton", "Flex genérico",
                                 "Conector importado"};

// All random choices come from this one generator, so an added or removed draw shifts the values
// that follow it. The standard fixes the sequence of mt19937 but not the algorithms of the
// distributions, so the same seed gives the same rows only with the same standard library.
class Azar {
public:
    explicit Azar(unsigned seed) : m_gen(seed) {}
    // Both ends are included: entre(0, 3) can give 0, 1, 2 or 3. lo must not be greater than hi.
    int entre(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    // The array's length is deduced from its type, so these pools need no separate count. It
    // accepts real arrays only, not the pointers held in Tipo.
    template <typename T, size_t N>
    QString de(T const (&arr)[N])
    {
        return QString::fromUtf8(arr[entre(0, int(N) - 1)]);
    }
    // The draw lies from 0 up to but not including 1, so 0.25 is true for about one call in four
    // and 0 is never true.
    bool probabilidad(double p) { return std::uniform_real_distribution<double>(0, 1)(m_gen) < p; }

private:
    std::mt19937 m_gen;
};

// Gives nine digits in groups of three, such as 094 512 337. The lower bounds of 100 keep the last
// two groups at three digits.
QString telefono(Azar &a)
{
    return QStringLiteral("09%1 %2 %3").arg(a.entre(1, 9)).arg(a.entre(100, 999)).arg(a.entre(100, 999));
}

}  // namespace

// Writes a complete database into the folder and leaves it open, with the caller's current folder
// put back at the end. Each table is filled by direct inserts, then the order amounts are computed
// in bulk, then the derived tables are rebuilt. An existing database is refused with an AppError.
void WorkshopGenerator::generate(const QString &folder, const Sizes &s, unsigned seed,
                                 const std::function<void(const QString &)> &progress)
{
    const auto informar = [&](const QString &t) {
        if (progress)
            progress(t);
    };
    QDir().mkpath(folder);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    // Must be checked before initDB, which creates the file. The folder is put back before
    // throwing, so the caller's relative paths still hold.
    if (QFile::exists(SQLiteService::databasePath())) {
        QDir::setCurrent(previous);
        throw AppError(QStringLiteral("Ya existe una base de datos en ") + folder);
    }
    SQLiteService::initDB();
    Database &db = SQLiteService::database();
    // The triggers that keep the day counts recount a day's orders for every row written: at ten
    // times the rows, the amounts' updates below alone would take hours. They are put back, and the
    // derived tables filled from the rows, once everything is in.
    MigrationV4::suspender(db);
    Azar a(seed);
    const QDateTime inicio(QDate(2020, 1, 6), QTime(9, 0));
    // About 162.5 million seconds. Each table spreads its rows evenly over this span by
    // multiplying the row number first and dividing last: with 50 000 customers, one arrives about
    // every 3251 seconds. The product needs 64 bits.
    const qint64 segundosRango = inicio.secsTo(QDateTime(QDate(2025, 3, 1), QTime(18, 0)));

    // One transaction around all the rows spares a commit for each insert.
    db.transaction([&] {
        // The 18 % set here is repeated as 0.18 in the tax update further down; change both
        // together.
        SQLiteService::setMultipleConfigs({{"taller.nombre_comercial", "Taller Benchmark"},
                                           {"taller.pais_codigo", "PE"},
                                           {"taller.impuesto_habilitado", "true"},
                                           {"taller.tasa_impuesto", "18.0"}});
        // Kept by name, because an order stores its technician's name and not an id.
        QStringList tecnicos;
        for (int i = 0; i < s.tecnicos; ++i) {
            const QString nombre = a.de(kNombres) + QLatin1Char(' ') + a.de(kApellidos);
            tecnicos << nombre;
            // The PINs are 1000, 1001 and so on, four digits to agree with the pin_length of 4.
            // The first technician is the administrator.
            db.rawInsert(QStringLiteral("INSERT INTO tecnicos (nombre, pin_hash, rol, activo, created_at, updated_at, "
                                        "pin_length) VALUES (?, ?, ?, 1, ?, ?, 4)"),
                         {nombre,
                          QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(1000 + i),
                                                                       QCryptographicHash::Sha256)
                                                  .toHex()),
                          i == 0 ? "admin" : "tecnico", IsoDate::format(inicio), IsoDate::format(inicio)});
        }
        informar(QStringLiteral("técnicos: %1").arg(s.tecnicos));

        const QString insCliente = QStringLiteral(
            "INSERT INTO clientes (nombre, apellido, telefono, email, direccion, notas, fecha_creacion, "
            "ultima_modificacion) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < s.clientes; ++i) {
            const QString nombre = a.de(kNombres);
            const QString apellido = a.de(kApellidos) + QLatin1Char(' ') + a.de(kApellidos);
            const QString cuando = IsoDate::format(inicio.addSecs(qint64(i) * segundosRango / s.clientes));
            // An empty QVariant is stored as NULL: about four customers in ten have no email. The
            // row number inside the address keeps it unique when names repeat.
            db.rawInsert(insCliente,
                         {nombre, apellido, telefono(a),
                          a.probabilidad(0.6) ? QVariant(nombre.toLower() + QStringLiteral(".%1@").arg(i) + a.de(kDominios))
                                              : QVariant(),
                          a.de(kCalles) + QLatin1Char(' ') + QString::number(a.entre(100, 4999)),
                          a.probabilidad(0.2) ? QVariant(QStringLiteral("Cliente frecuente, avisar por WhatsApp"))
                                              : QVariant(),
                          cuando, cuando});
        }
        informar(QStringLiteral("clientes: %1").arg(s.clientes));

        const QString insEquipo = QStringLiteral(
            "INSERT INTO equipos (cliente_id, tipo, marca, modelo, numero_serie, observaciones, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Entry n - 1 holds the customer of device n. The orders read it so that an order's
        // customer is the owner of its device.
        QList<qint64> clienteDeEquipo;
        clienteDeEquipo.reserve(s.equipos);
        for (int i = 0; i < s.equipos; ++i) {
            const Tipo &t = kTipos[a.entre(0, 3)];
            // The first devices go one to each customer, so with at least as many devices as
            // customers nobody is left without one. Further devices go to random customers. The
            // customer's id is taken to be its insertion position, counted from 1.
            const qint64 cliente = i < s.clientes ? i + 1 : a.entre(1, s.clientes);
            clienteDeEquipo << cliente;
            const QString cuando = IsoDate::format(inicio.addSecs(qint64(i) * segundosRango / s.equipos));
            // The serial is the draw times 31 plus the row number, padded to ten digits: a draw of
            // 1000 at row 5 gives SN0000031005. The largest product is about 3.1 thousand million,
            // which is why the draw is widened to 64 bits first.
            db.rawInsert(insEquipo, {cliente, QString::fromUtf8(t.nombre), QString::fromUtf8(t.marcas[a.entre(0, t.nMarcas - 1)]),
                                     QString::fromUtf8(t.modelos[a.entre(0, t.nModelos - 1)]),
                                     QStringLiteral("SN%1").arg(qint64(a.entre(0, 99999999)) * 31 + i, 10, 10, QLatin1Char('0')),
                                     a.probabilidad(0.3) ? QVariant(QStringLiteral("Trae funda y cargador")) : QVariant(),
                                     cuando, cuando});
        }
        informar(QStringLiteral("equipos: %1").arg(s.equipos));

        const QString insProducto = QStringLiteral(
            "INSERT INTO inventario (nombre, descripcion, codigo_interno, stock_actual, stock_minimo, precio_compra, "
            "precio_venta, categoria, ubicacion, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Entry n - 1 holds the sale price of product n, used later as the unit price of its part
        // lines.
        QList<double> precios;
        precios.reserve(s.productos);
        for (int i = 0; i < s.productos; ++i) {
            const Tipo &t = kTipos[a.entre(0, 3)];
            const QString categoria = a.de(kCategorias);
            const double compra = a.entre(200, 25000) / 100.0;
            // Sale price is cost plus 60 %, rounded to cents: 10.05 gives 1608 cents, so 16.08.
            const double venta = qRound(compra * 1.6 * 100) / 100.0;
            precios << venta;
            // Creation dates repeat every 1800 days, which keeps them inside the span of about
            // 1881 days.
            const QString cuando = IsoDate::format(inicio.addDays(i % 1800));
            // Codes run from P000001 in insertion order. Stock is drawn from 0 to 40 against a
            // minimum of 5, so some products are at or below their minimum.
            db.rawInsert(insProducto,
                         {categoria + QLatin1Char(' ') + QString::fromUtf8(t.marcas[a.entre(0, t.nMarcas - 1)]) +
                              QLatin1Char(' ') + QString::fromUtf8(t.modelos[a.entre(0, t.nModelos - 1)]),
                          QStringLiteral("Repuesto compatible, calidad original"),
                          QStringLiteral("P%1").arg(i + 1, 6, 10, QLatin1Char('0')), a.entre(0, 40), 5, compra, venta,
                          categoria, QStringLiteral("Estante %1-%2").arg(QChar(u'A' + a.entre(0, 7))).arg(a.entre(1, 20)),
                          cuando, cuando});
        }
        informar(QStringLiteral("productos: %1").arg(s.productos));

        // Parts cost, subtotal, tax and totals are inserted as 0. They depend on the part lines,
        // which do not exist yet, and are set by the updates after them.
        const QString insOrden = QStringLiteral(
            "INSERT INTO ordenes (equipo_id, cliente_id, tecnico_asignado, estado, problema_reportado, diagnostico, "
            "solucion, costo_mano_obra, costo_repuestos, costo_total, fecha_ingreso, fecha_estimada, fecha_entrega, "
            "created_at, updated_at, pin_equipo, requiere_respaldo, datos_a_respaldar, presupuesto_maximo, "
            "sin_limite_presupuesto, tipo_autorizacion, subtotal, descuento, impuesto, total) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0)");
        for (int i = 0; i < s.ordenes; ++i) {
            const int equipo = a.entre(1, s.equipos);
            // Even spacing plus up to 3000 seconds of jitter. With 100 000 orders the spacing is
            // about 1625 seconds, so neighbouring ids can have their intake times swapped; id
            // order is not date order.
            const QDateTime ingreso = inicio.addSecs(qint64(i) * segundosRango / s.ordenes + a.entre(0, 3000));
            // With 400 orders or fewer, all of them get a random state.
            const QString estado = i < s.ordenes - 400 ? QStringLiteral("entregado") : a.de(kEstados);
            // Only finished orders carry a diagnosis and a solution; the others store NULL in
            // both.
            const bool hecho = estado == QLatin1String("entregado") || estado == QLatin1String("listo");
            // Drawn once and used twice below, so the backup flag and its text agree.
            const bool respaldo = a.probabilidad(0.25);
            // Labour runs from 50 to 600 in steps of 5, and about 15 % of orders get a discount of
            // 5 to 20. The smallest labour exceeds the largest discount, so no order ends up with
            // a negative taxable amount.
            db.rawInsert(insOrden,
                         {equipo, clienteDeEquipo.at(equipo - 1), tecnicos.at(a.entre(0, s.tecnicos - 1)), estado,
                          a.de(kProblemas), hecho ? QVariant(a.de(kDiagnosticos)) : QVariant(),
                          hecho ? QVariant(a.de(kSoluciones)) : QVariant(), double(a.entre(10, 120)) * 5.0,
                          IsoDate::format(ingreso), IsoDate::format(ingreso.addDays(3)),
                          estado == QLatin1String("entregado") ? QVariant(IsoDate::format(ingreso.addDays(a.entre(1, 9))))
                                                               : QVariant(),
                          IsoDate::format(ingreso), IsoDate::format(ingreso.addDays(1)),
                          a.probabilidad(0.5) ? QVariant(QString::number(a.entre(1000, 9999))) : QVariant(),
                          respaldo ? 1 : 0,
                          respaldo ? QVariant(QStringLiteral("Fotos, contactos y WhatsApp")) : QVariant(),
                          a.probabilidad(0.3) ? QVariant(double(a.entre(50, 400))) : QVariant(), 0,
                          a.de(kAutorizaciones), a.probabilidad(0.15) ? double(a.entre(1, 4)) * 5.0 : 0.0});
        }
        informar(QStringLiteral("órdenes: %1").arg(s.ordenes));

        const QString insRepuesto = QStringLiteral(
            "INSERT INTO repuestos_orden (orden_id, inventario_id, nombre_manual, es_manual, cantidad, precio_unitario, "
            "fecha_uso) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < s.repuestos; ++i) {
            // Deals the lines out to the orders in turn: 300 000 lines over 100 000 orders give
            // exactly three each, with ids 1 to 100 000.
            const qint64 orden = qint64(i) % s.ordenes + 1;
            // One hour after the order's evenly spaced slot. The intake jitter is at most 3000
            // seconds, so a part is not used before its order came in.
            const QString cuando = IsoDate::format(inicio.addSecs((orden - 1) * segundosRango / s.ordenes + 3600 + i % 7));
            // About 85 % of the lines are stock parts with a product id and no manual name. The
            // rest are the reverse: a name, no product id and es_manual set to 1.
            if (a.probabilidad(0.85)) {
                const int producto = a.entre(1, s.productos);
                db.rawInsert(insRepuesto, {orden, producto, QVariant(), 0, a.entre(1, 2), precios.at(producto - 1), cuando});
            } else {
                db.rawInsert(insRepuesto, {orden, QVariant(), a.de(kExternos), 1, a.entre(1, 4),
                                           a.entre(100, 3000) / 100.0, cuando});
            }
        }
        informar(QStringLiteral("repuestos: %1").arg(s.repuestos));

        // The amounts each order carries, as the part operations keep them (tax 18 % on).
        db.execute(QStringLiteral(
            "UPDATE ordenes SET costo_repuestos = COALESCE((SELECT SUM(cantidad * precio_unitario) FROM repuestos_orden r "
            "WHERE r.orden_id = ordenes.id), 0)"));
        // These updates must run in this order and as separate statements, since each reads
        // columns the one before wrote, and within one UPDATE SQLite reads the old values. Labour
        // 100, parts 50 and discount 10 give a subtotal of 150, a tax of 25.20 and a total of
        // 165.20.
        db.execute(QStringLiteral("UPDATE ordenes SET subtotal = costo_mano_obra + costo_repuestos"));
        db.execute(QStringLiteral("UPDATE ordenes SET impuesto = (subtotal - descuento) * 0.18"));
        db.execute(QStringLiteral("UPDATE ordenes SET total = subtotal - descuento + impuesto, "
                                  "costo_total = subtotal - descuento + impuesto"));
        informar(QStringLiteral("importes recalculados"));

        // The technical cases staff saved when delivering: one in five delivered orders, from the
        // order's own texts. No random draws, so every row above stays as it was.
        db.execute(QStringLiteral(
            "INSERT INTO casos_tecnicos (titulo_tecnico, tipo_equipo, descripcion_falla, solucion, orden_id_origen, "
            "created_at) SELECT o.problema_reportado, e.tipo, o.diagnostico, o.solucion, o.id, o.fecha_entrega "
            "FROM ordenes o JOIN equipos e ON e.id = o.equipo_id "
            "WHERE o.estado = 'entregado' AND o.solucion IS NOT NULL AND o.id % 5 = 0"));
        // A dozen quick notes of the last weeks, a third of them done.
        for (int i = 0; i < 12; ++i)
            db.rawInsert(
                QStringLiteral("INSERT INTO notas_dashboard (texto, created_at, resuelta) VALUES (?, ?, ?)"),
                {QStringLiteral("Pedir %1 al proveedor, quedan pocas").arg(QString::fromUtf8(kCategorias[i]).toLower()),
                 IsoDate::format(QDateTime(QDate(2025, 2, 1), QTime(10, 0)).addDays(2 * i)), i % 3 == 0 ? 1 : 0});
        informar(QStringLiteral("casos técnicos y notas"));
    });
    // Runs after the transaction, when the rows and their amounts are final.
    MigrationV4::reanudar(db);
    informar(QStringLiteral("resúmenes e índice de búsqueda"));
    // Collects the statistics SQLite's query planner uses to choose indexes, so it has to follow
    // the last rows.
    db.execute(QStringLiteral("ANALYZE"));
    QDir::setCurrent(previous);
}

// The constant seed gives the same rows on each run at a given size. The times printed count from
// the start, not from the previous line, and the flush shows each line at once even through a
// pipe.
void WorkshopGenerator::generateWithProgress(const QString &folder, const Sizes &sizes)
{
    QElapsedTimer t;
    t.start();
    generate(folder, sizes, 20250301, [&](const QString &line) {
        std::printf("%6.1f s  %s\n", double(t.elapsed()) / 1000.0, line.toUtf8().constData());
        std::fflush(stdout);
    });
}

// Returns true with the database open, or prints the error and returns false. An existing file is
// used whatever its size, because the sizes count only when generating: --small with the folder of
// a large database measures the large one. That path also leaves the current folder set to the
// database's.
bool WorkshopGenerator::openOrGenerate(const QString &folder, const Sizes &sizes)
{
    try {
        if (!QFile::exists(QDir(folder).absoluteFilePath(QStringLiteral("databases/quorvex.db")))) {
            std::printf("Generando la base de pruebas en %s ...\n", folder.toUtf8().constData());
            generateWithProgress(folder, sizes);
        } else {
            QDir::setCurrent(folder);
            SQLiteService::initDB();
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Error: %s\n", errorText(e).toUtf8().constData());
        return false;
    }
    return true;
}

// Logs in against a temporary database, so the measured file gets no extra technician. The session
// is held by the AuthService instance and not by the database, so it outlasts the closing of this
// one.
void WorkshopGenerator::entrarComoAdministrador()
{
    const QString antes = QDir::currentPath();
    {
        QTemporaryDir borrador;
        QDir::setCurrent(borrador.path());
        SQLiteService::initDB();
        SQLiteService::insertTecnico(Tecnico{.nombre = QStringLiteral("Bench"),
                                             .pinHash = AuthService::hashPinSalted(QStringLiteral("1111")),
                                             .rol = QStringLiteral("admin")}
                                         .toMap());
        // The result is kept and judged only after the database is closed and the folder put back.
        const bool dentro = AuthService::instance().login(QStringLiteral("Bench"), QStringLiteral("1111")).has_value();
        SQLiteService::closeDB();
        // Leaves the temporary folder before the end of the block removes it.
        QDir::setCurrent(antes);
        if (!dentro) {
            std::fprintf(stderr, "no se pudo iniciar sesión\n");
            std::exit(1);
        }
    }
}

// Initialize takes the flags it knows out of argv. Whatever remains after the program name is
// reported and ends the run with code 2, so the flags of this program must be gone before the
// call.
int WorkshopGenerator::runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

namespace {
void silencio(QtMsgType, const QMessageLogContext &, const QString &) {}
} // namespace

// The name is joined into the SQL because a table name cannot be a bound parameter, so pass only
// fixed names. The database must already be open.
int WorkshopGenerator::rowCount(const QString &table)
{
    return int(SQLiteService::database()
                   .rawQuery(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table)
                   .first()
                   .value(QStringLiteral("n"))
                   .toLongLong());
}

// For benchmarks that need no more than a QCoreApplication; the other overload takes a factory for
// a different kind of application.
int WorkshopGenerator::benchMain(int argc, char **argv)
{
    return benchMain(argc, argv, [](int &c, char **v) { return std::make_unique<QCoreApplication>(c, v); });
}

int WorkshopGenerator::benchMain(int argc, char **argv, const AppFactory &makeApp)
{
    QString folder;
    QStringList sizeArgs;
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        // Made absolute at once, because the current folder changes before the database is opened.
        if (std::strncmp(argv[i], "--db-dir=", 9) == 0)
            folder = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[i] + 9));
        else if (std::strcmp(argv[i], "--small") == 0 || std::strncmp(argv[i], "--scale=", 8) == 0)
            sizeArgs << QString::fromLocal8Bit(argv[i]);
        else
            rest.push_back(argv[i]);
    }
    QString error;
    const Sizes sizes = Sizes::fromArguments(sizeArgs, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 2;
    }
    // Only --small changes the default folder; --scale alone keeps the large one.
    if (folder.isEmpty())
        folder = QDir::current().absoluteFilePath(sizeArgs.contains(QStringLiteral("--small"))
                                                      ? QStringLiteral("bench-data/small")
                                                      : QStringLiteral("bench-data/large"));
    // QCoreApplication keeps references to the argument count and array, so both are declared
    // before it and outlive it. Qt may take out flags of its own, which is why the same count goes
    // on to the benchmarks.
    int restc = int(rest.size());
    const std::unique_ptr<QCoreApplication> app = makeApp(restc, rest.data());
    qInstallMessageHandler(silencio); // the operations log one line per call

    // The login comes first because it opens and closes a database of its own.
    entrarComoAdministrador();
    if (!openOrGenerate(folder, sizes))
        return 1;
    return runBenchmarks(restc, rest.data());
}

// Reads the arguments from left to right and the last size wins: --small followed by --scale=2
// gives scale 2. Unknown arguments are skipped, as is a final --scale with no value. The caller
// has to check the error text, since a bad factor also returns a usable default size.
WorkshopGenerator::Sizes WorkshopGenerator::Sizes::fromArguments(const QStringList &args, QString *error)
{
    Sizes sizes;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        QString factor;
        if (a == QLatin1String("--small")) {
            sizes = small();
            continue;
        }
        if (a == QLatin1String("--scale") && i + 1 < args.size())
            factor = args.at(++i);
        else if (a.startsWith(QLatin1String("--scale=")))
            factor = a.mid(8);
        else
            continue;
        bool ok = false;
        const int n = factor.toInt(&ok);
        // Rejects 0, negative numbers, fractions such as 2.5 and text.
        if (!ok || n < 1) {
            if (error)
                *error = QStringLiteral("--scale espera un número entero de al menos 1, no «%1»").arg(factor);
            return Sizes{};
        }
        sizes = scaled(n);
    }
    return sizes;
}
