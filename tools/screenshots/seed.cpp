// The sample workshop of the screenshots: workshop data with a logo, an administrator, a
// technician with a few rights, customers, devices, orders and photos, and a customer CSV.

#include "screenshots.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "shell/navigation/app_router.h"
#include "core/theme/app_fonts.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/equipo.h"
#include "core/records/foto_equipo.h"
#include "core/records/orden.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

using namespace Shots;

namespace {

// Set by seed() while it stores the logo setting, and read back through logoPath(). It stays empty
// until seed() has run.
QString g_logoPath;
// Set by writeImportCsv() alone; seed() does not touch it.
QString g_importCsv;

// Paints the logo as a 256 by 256 tile with a dark circle 160 pixels wide in its centre and white
// initials over it, saves it in `folder` and answers the full path. The file name is fixed, so
// another call with the same folder replaces the picture.
QString drawLogo(const QString &folder)
{
    QImage img(256, 256, QImage::Format_ARGB32);
    img.fill(QColor(0xF5, 0x9E, 0x0B));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1E, 0x29, 0x3B));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(48, 48, 160, 160));
    QFont f(AppFonts::interFamily());
    f.setPixelSize(72);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("TD"));
    // Painting ends before the save, so that the painter has let go of the image when it is read.
    p.end();
    const QString path = QDir(folder).filePath(QStringLiteral("logo_taller.png"));
    img.save(path);
    return path;
}

// Writes one technician's rights over one module straight into the table. `ver` decides seeing,
// creating and editing together, while deleting is 0 either way.
void permiso(qint64 tecnicoId, const QString &modulo, bool ver)
{
    SQLiteService::database().insert(QStringLiteral("permisos"),
                                     {{QStringLiteral("tecnico_id"), tecnicoId},
                                      {QStringLiteral("modulo"), modulo},
                                      {QStringLiteral("puede_ver"), ver ? 1 : 0},
                                      {QStringLiteral("puede_crear"), ver ? 1 : 0},
                                      {QStringLiteral("puede_editar"), ver ? 1 : 0},
                                      {QStringLiteral("puede_eliminar"), 0},
                                      {QStringLiteral("created_at"), IsoDate::now()},
                                      {QStringLiteral("updated_at"), IsoDate::now()}},
                                     Database::Conflict::Replace); // over the role's default row
}

// A picture that looks a little like a photo of a device: a gradient backdrop with a dark slab.
QString drawDevicePhoto(const QString &folder, int n, const QSize &size, const QColor &tone)
{
    // RGB32 carries no transparency, which suits the JPEG written below: that format cannot store
    // any. The gradient then covers every pixel, so the uninitialised image needs no fill first.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, tone.lighter(160));
    g.setColorAt(1, tone.darker(140));
    p.fillRect(img.rect(), g);
    // The slab takes half the width and 70 % of the height, centred. For 1600 by 1200 it starts at
    // (400, 180) and measures 800 by 840.
    const QRectF slab(size.width() * 0.25, size.height() * 0.15, size.width() * 0.5, size.height() * 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x29, 0x37));
    p.drawRoundedRect(slab, 24, 24);
    p.setBrush(QColor(0x38, 0xBD, 0xF8));
    // The bright screen sits inside the slab, 14 pixels in from the sides, 20 from the top and 60
    // from the bottom, which leaves a thicker lower edge. On the 800 by 840 slab it measures 772
    // by 760. These margins are fixed pixels and do not scale with `size`.
    p.drawRoundedRect(slab.adjusted(14, 20, -14, -60), 10, 10);
    p.end();
    // `n` is what keeps the files apart: two photos drawn with the same number in one folder would
    // overwrite each other.
    const QString path = QDir(folder).filePath(QStringLiteral("foto_equipo_%1.jpg").arg(n));
    img.save(path, "JPG", 90);
    return path;
}

// The first device gets a serial number, notes, more orders in other states and photos (one of
// them names a file that is gone, so its tile shows the broken-image look).
void seedEquipoCompleto(const QString &folder)
{
    // Row 1 is the device the loop in seed() inserted first, so this counts on a database that was
    // empty before. The type set there, "Notebook", is replaced here.
    SQLiteService::database().update(
        QStringLiteral("equipos"),
        {{QStringLiteral("tipo"), QStringLiteral("Computadora")},
         {QStringLiteral("numero_serie"), QStringLiteral("SN-4F7K2Q9")},
         {QStringLiteral("observaciones"), QStringLiteral("Pantalla con rayones leves en la esquina superior. "
                                                          "Cargador original incluido.")}},
        QStringLiteral("id = ?"), {1});
    // Pairs of state and reported problem. The empty text in the last pair is turned into
    // std::nullopt below, so that order has no reported problem at all instead of a blank one.
    const QList<QPair<QString, QString>> ordenes = {
        {EstadoOrden::listo, QStringLiteral("Cambio de batería")},
        {EstadoOrden::entregado, QStringLiteral("Limpieza interna y cambio de pasta térmica")},
        {QStringLiteral("suspendido"), QString()},
    };
    // With the order seed() already gave it, device 1 ends up with four orders, each in a
    // different state.
    for (const auto &o : ordenes)
        SQLiteService::insertOrden(
            Orden{.equipoId = 1,
                  .clienteId = 1,
                  .tecnicoAsignado = kTecnico,
                  .estado = o.first,
                  .problemaReportado = o.second.isEmpty() ? std::nullopt : std::optional<QString>(o.second)}
                .toMap());
    // Landscape, portrait, wide and square sizes, so the gallery shows how it fits each shape; the
    // tones tell the tiles apart.
    const QList<QPair<QSize, QColor>> fotos = {
        {QSize(1600, 1200), QColor(0x0D, 0x94, 0x88)},
        {QSize(1200, 1600), QColor(0xF5, 0x9E, 0x0B)},
        {QSize(1920, 1080), QColor(0x63, 0x66, 0xF1)},
        {QSize(1000, 1000), QColor(0xEF, 0x44, 0x44)},
    };
    // File numbers start at 1 and each photo is dated a minute before the previous one (0, 60, 120
    // and 180 seconds back), which gives them distinct capture times and a definite order.
    for (int i = 0; i < fotos.size(); ++i)
        SQLiteService::insertFotoEquipo(
            FotoEquipo{.equipoId = 1,
                       .rutaFoto = drawDevicePhoto(folder, i + 1, fotos[i].first, fotos[i].second),
                       .fechaCaptura = QDateTime::currentDateTime().addSecs(-60 * i)}
                .toMap());
    // Only the row is written, no file is drawn for it. A day back makes it older than the four
    // real photos.
    SQLiteService::insertFotoEquipo(FotoEquipo{.equipoId = 1,
                                               .rutaFoto = QDir(folder).filePath(QStringLiteral("ya_no_existe.jpg")),
                                               .fechaCaptura = QDateTime::currentDateTime().addDays(-1)}
                                        .toMap());
}

} // namespace

// Runs in a fixed order: database, settings, administrator, sign-in, technician and rights, then
// customers with their devices and orders, and sign-out last. `folder` receives the logo and the
// photos. Later code addresses rows by number, such as device 1 or order 2, so both the empty
// starting database and the order of the inserts matter.
void Shots::seed(const QString &folder)
{
    SQLiteService::initDB();
    // The logo is drawn while this map is built, and the assignment inside it makes the stored
    // setting and logoPath() hold the same path.
    SQLiteService::setMultipleConfigs({
        {QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Demo Reparaciones Electrónicas")},
        {QStringLiteral("taller.telefono"), QStringLiteral("099 123 456")},
        {QStringLiteral("taller.email"), QStringLiteral("contacto@tallerdemo.uy")},
        {QStringLiteral("taller.direccion"), QStringLiteral("Av. 18 de Julio 1234")},
        {QStringLiteral("taller.pais_codigo"), QStringLiteral("UY")},
        {QStringLiteral("taller.logo_path"), g_logoPath = drawLogo(folder)},
    });
    AuthService &auth = AuthService::instance();
    auth.crearPrimerAdmin(kAdmin, kPin);
    // The seed writes through the operations that check rights: as the administrator.
    auth.login(kAdmin, kPin);
    // The returned id ties the rights below to this technician, so the account has to exist before
    // permiso() is called.
    const qint64 tecnico = auth.crearTecnico(kTecnico, kPin, QStringLiteral("tecnico"));
    permiso(tecnico, QStringLiteral("ordenes"), true);
    permiso(tecnico, QStringLiteral("clientes"), true);
    // Writes a row of zeros instead of leaving the module out, so the role's default cannot grant
    // it.
    permiso(tecnico, QStringLiteral("reportes"), false);

    const QList<QStringList> clientes = {
        {QStringLiteral("Lucía"), QStringLiteral("Fernández"), QStringLiteral("098 765 432")},
        {QStringLiteral("Martín"), QStringLiteral("Pereira"), QStringLiteral("091 222 333")},
        {QStringLiteral("Sofía"), QStringLiteral("Rodríguez"), QStringLiteral("094 555 666")},
    };
    // Matched to `clientes` by position, so it needs at least as many entries as that list.
    const QStringList equipos = {QStringLiteral("Notebook"), QStringLiteral("Celular"), QStringLiteral("Tablet")};
    // Each round adds a customer, a device and an order linked by the ids the inserts return. With
    // i = 1 that is the second customer with a "Celular", "Marca 2", model "M-101". On an empty
    // database the three rows of a round share the same number.
    for (int i = 0; i < clientes.size(); ++i) {
        const qint64 clienteId =
            SQLiteService::insertCliente(QVariantMap{{QStringLiteral("nombre"), clientes[i][0]},
                                                     {QStringLiteral("apellido"), clientes[i][1]},
                                                     {QStringLiteral("telefono"), clientes[i][2]}});
        const qint64 equipoId = SQLiteService::insertEquipo(Equipo{.clienteId = clienteId,
                                                                   .tipo = equipos[i],
                                                                   .marca = QStringLiteral("Marca %1").arg(i + 1),
                                                                   .modelo = QStringLiteral("M-%1").arg(100 + i)}
                                                                .toMap());
        // Only the first order is left at reception, the other two are in progress. seedManual()
        // later fills in order 2 as an order in progress.
        SQLiteService::insertOrden(Orden{.equipoId = equipoId,
                                         .clienteId = clienteId,
                                         .tecnicoAsignado = kTecnico,
                                         .estado = i == 0 ? EstadoOrden::recepcion : EstadoOrden::enProceso,
                                         .problemaReportado = QStringLiteral("No enciende")}
                                       .toMap());
    }
    // Has to follow the loop, since it updates device 1 and adds orders for customer 1. The orders
    // it adds also come after the first three, which keep their numbers.
    seedEquipoCompleto(folder);
    // Two custom order states for the settings' state manager.
    const QList<QStringList> estados = {
        {QStringLiteral("esperando_repuesto"), QStringLiteral("Esperando Repuesto"),
         QStringLiteral("Orden pausada esperando llegada de piezas"), QStringLiteral("#FF9800")},
        {QStringLiteral("presupuestado"), QStringLiteral("Presupuestado"), QString(), QStringLiteral("#9C27B0")},
    };
    // The index goes into the `orden` column, so the list above also sets the position of each
    // state. An empty description is passed as a null QVariant, not as empty text.
    for (int i = 0; i < estados.size(); ++i)
        SQLiteService::database().insert(
            QStringLiteral("estados_orden_custom"),
            {{QStringLiteral("clave"), estados[i][0]},
             {QStringLiteral("nombre"), estados[i][1]},
             {QStringLiteral("descripcion"), estados[i][2].isEmpty() ? QVariant() : QVariant(estados[i][2])},
             {QStringLiteral("color"), estados[i][3]},
             {QStringLiteral("orden"), i},
             {QStringLiteral("activo"), 1},
             {QStringLiteral("created_at"), IsoDate::now()},
             {QStringLiteral("updated_at"), IsoDate::now()}});
    // Leaves nobody signed in; seedManual() therefore signs in again before it writes.
    auth.logout();
}

// Empty until seed() has drawn the logo.
QString Shots::logoPath()
{
    return g_logoPath;
}

// Empty until writeImportCsv() has been called.
QString Shots::importCsvPath()
{
    return g_importCsv;
}

// The rows are a deliberate mix for the import: one lacks the name, one has an e-mail without a
// dot in its domain, one repeats the phone of a seeded customer, and one holds a comma inside a
// quoted field. QFile flushes and closes on return, so the text is on disk by the time the caller
// uses the path.
QString Shots::writeImportCsv(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("clientes_nuevos.csv"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("Nombre Completo,Apellido,Celular,E-MAIL,Domicilio,Observaciones\r\n"
                "Valentina Suárez,Suárez,099 456 789,valentina@correo.uy,Bv. Artigas 1520,Prefiere WhatsApp\r\n"
                "Diego Martínez,Martínez,098 765 432,diego.martinez@correo.uy,,\r\n"
                ",Sin nombre,097 000 000,,,\r\n"
                "Carolina Silva,Silva,091 333 444,carolina@correo,Rambla 2200,\"Horario: 9 a 18, lunes a viernes\"\r\n"
                "Andrés López,López,092 111 222,andres@correo.uy,Colonia 1800,Cliente de empresa\r\n");
    g_importCsv = path;
    return path;
}

// Runs a local event loop for `ms` milliseconds instead of sleeping, so timers, painting and
// queued signals go on meanwhile. Application code can therefore run, and change widgets, before
// this returns.
void Shots::wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Tests first and waits after, so a condition that already holds costs no time. The limit comes
// from 200 rounds of 50 ms, that is 10,000 ms, plus whatever `done` itself takes. `done` may be
// called up to 201 times and must bear repetition.
bool Shots::waitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 200; ++i) {
        if (done())
            return true;
        wait(50);
    }
    // One more test after the last wait, so that a condition met during the final 50 ms still
    // counts.
    return done();
}

// Leaves by exception and never returns, which is what lets need() hand back its pointer as
// non-null after the check.
void Shots::fail(const QString &why)
{
    throw StepError(why);
}

// Only builds the action; nothing moves until the step runs it. The lambda keeps its own copy of
// `path`, since the caller's string may be gone by then.
std::function<QWidget *(QuorvexApp &)> Shots::go(const QString &path)
{
    return [path](QuorvexApp &app) -> QWidget * {
        app.router().go(path);
        // Compares the whole text right after the call, without waiting, so `path` must be written
        // exactly as the router reports it.
        if (app.router().location() != path)
            fail(QStringLiteral("%1 not shown (the router is at %2)").arg(path, app.router().location()));
        // A null answer stands for the whole window as the picture.
        return nullptr;
    };
}
