// screenshots <output-folder> [name-filter]
// Starts the program offscreen on a seeded temporary database (workshop data with a logo, an
// administrator, a technician with a few rights, customers, devices and orders) and writes one PNG
// per step and theme: <output-folder>/<step>-<light|dark>.png. A filter keeps the steps whose name
// contains it. Run through tools/screenshots/take_screenshots.sh.
//
// To show a new page, add a row to steps(): the file name, who is signed in, and what to do
// (go to a path, push one, press a button); answer the widget to grab, or nullptr for the window.

#include "core/database/sqlite_service.h"
#include "core/navigation/app_providers.h"
#include "core/navigation/app_router.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/manual_topics.h"
#include "core/navigation/quorvex_app.h"
#include "core/theme/app_fonts.h"
#include "core/theme/theme_provider.h"
#include "core/utils/iso_date.h"
#include "core/widgets/splash_screen.h"
#include "core/widgets/update_dialog.h"
#include "modules/auth/pages/login_page.h"
#include "modules/auth/services/auth_service.h"
#include "modules/auth/widgets/pin_keyboard.h"
#include "modules/clientes/pages/cliente_detalle_page.h"
#include "modules/clientes/pages/cliente_nueva_page.h"
#include "modules/clientes/pages/clientes_page.h"
#include "modules/clientes/widgets/clickable_panel.h"
#include "modules/clientes/widgets/icon_text_field.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/equipos/pages/equipo_detalle_page.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "onboarding/pages/admin_creation_page.h"
#include "onboarding/pages/taller_config_wizard_page.h"
#include "onboarding/pages/welcome_page.h"
#include "onboarding/widgets/onboarding_field.h"
#include "shared/models/equipo.h"
#include "shared/models/orden.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/icon_button.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QLinearGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>

namespace {

const QString kAdmin = QStringLiteral("Ana Administradora");
const QString kTecnico = QStringLiteral("Tomás Técnico");
const QString kPin = QStringLiteral("1234");
QString g_logoPath;

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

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
    p.end();
    const QString path = QDir(folder).filePath(QStringLiteral("logo_taller.png"));
    img.save(path);
    return path;
}

void permiso(qint64 tecnicoId, const QString &modulo, bool ver)
{
    SQLiteService::database().insert(QStringLiteral("permisos"), {{QStringLiteral("tecnico_id"), tecnicoId},
                                                                  {QStringLiteral("modulo"), modulo},
                                                                  {QStringLiteral("puede_ver"), ver ? 1 : 0},
                                                                  {QStringLiteral("puede_crear"), ver ? 1 : 0},
                                                                  {QStringLiteral("puede_editar"), ver ? 1 : 0},
                                                                  {QStringLiteral("puede_eliminar"), 0},
                                                                  {QStringLiteral("created_at"), IsoDate::now()},
                                                                  {QStringLiteral("updated_at"), IsoDate::now()}});
}

// A picture that looks a little like a photo of a device: a gradient backdrop with a dark slab.
QString drawDevicePhoto(const QString &folder, int n, const QSize &size, const QColor &tone)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, tone.lighter(160));
    g.setColorAt(1, tone.darker(140));
    p.fillRect(img.rect(), g);
    const QRectF slab(size.width() * 0.25, size.height() * 0.15, size.width() * 0.5, size.height() * 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x29, 0x37));
    p.drawRoundedRect(slab, 24, 24);
    p.setBrush(QColor(0x38, 0xBD, 0xF8));
    p.drawRoundedRect(slab.adjusted(14, 20, -14, -60), 10, 10);
    p.end();
    const QString path = QDir(folder).filePath(QStringLiteral("foto_equipo_%1.jpg").arg(n));
    img.save(path, "JPG", 90);
    return path;
}

// The first device gets a serial number, notes, more orders in other states and photos (one of
// them names a file that is gone, so its tile shows the broken-image look).
void seedEquipoCompleto(const QString &folder)
{
    SQLiteService::database().update(QStringLiteral("equipos"),
                                     {{QStringLiteral("tipo"), QStringLiteral("Computadora")},
                                      {QStringLiteral("numero_serie"), QStringLiteral("SN-4F7K2Q9")},
                                      {QStringLiteral("observaciones"),
                                       QStringLiteral("Pantalla con rayones leves en la esquina superior. "
                                                      "Cargador original incluido.")}},
                                     QStringLiteral("id = ?"), {1});
    const QList<QPair<QString, QString>> ordenes = {
        {EstadoOrden::listo, QStringLiteral("Cambio de batería")},
        {EstadoOrden::entregado, QStringLiteral("Limpieza interna y cambio de pasta térmica")},
        {QStringLiteral("suspendido"), QString()},
    };
    for (const auto &o : ordenes)
        SQLiteService::insertOrden(Orden{.equipoId = 1,
                                         .clienteId = 1,
                                         .tecnicoAsignado = kTecnico,
                                         .estado = o.first,
                                         .problemaReportado = o.second.isEmpty() ? std::nullopt
                                                                                 : std::optional<QString>(o.second)}
                                       .toMap());
    const QList<QPair<QSize, QColor>> fotos = {
        {QSize(1600, 1200), QColor(0x0D, 0x94, 0x88)},
        {QSize(1200, 1600), QColor(0xF5, 0x9E, 0x0B)},
        {QSize(1920, 1080), QColor(0x63, 0x66, 0xF1)},
        {QSize(1000, 1000), QColor(0xEF, 0x44, 0x44)},
    };
    for (int i = 0; i < fotos.size(); ++i)
        SQLiteService::insertFotoEquipo(FotoEquipo{.equipoId = 1,
                                                   .rutaFoto = drawDevicePhoto(folder, i + 1, fotos[i].first,
                                                                               fotos[i].second),
                                                   .fechaCaptura = QDateTime::currentDateTime().addSecs(-60 * i)}
                                            .toMap());
    SQLiteService::insertFotoEquipo(FotoEquipo{.equipoId = 1,
                                               .rutaFoto = QDir(folder).filePath(QStringLiteral("ya_no_existe.jpg")),
                                               .fechaCaptura = QDateTime::currentDateTime().addDays(-1)}
                                        .toMap());
}

void seed(const QString &folder)
{
    SQLiteService::initDB();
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
    const qint64 tecnico = auth.crearTecnico(kTecnico, kPin, QStringLiteral("tecnico"));
    permiso(tecnico, QStringLiteral("ordenes"), true);
    permiso(tecnico, QStringLiteral("clientes"), true);
    permiso(tecnico, QStringLiteral("reportes"), false);

    const QList<QStringList> clientes = {
        {QStringLiteral("Lucía"), QStringLiteral("Fernández"), QStringLiteral("098 765 432")},
        {QStringLiteral("Martín"), QStringLiteral("Pereira"), QStringLiteral("091 222 333")},
        {QStringLiteral("Sofía"), QStringLiteral("Rodríguez"), QStringLiteral("094 555 666")},
    };
    const QStringList equipos = {QStringLiteral("Notebook"), QStringLiteral("Celular"), QStringLiteral("Tablet")};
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
        SQLiteService::insertOrden(Orden{.equipoId = equipoId,
                                         .clienteId = clienteId,
                                         .tecnicoAsignado = kTecnico,
                                         .estado = i == 0 ? EstadoOrden::recepcion : EstadoOrden::enProceso,
                                         .problemaReportado = QStringLiteral("No enciende")}
                                       .toMap());
    }
    seedEquipoCompleto(folder);
}


// Waits (at most 10 s) until `done` holds, letting the event loop run.
void waitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        wait(50);
}

// A customer CSV in the work folder, for the import dialog's steps.
QString g_importCsv;

QString writeImportCsv(const QString &folder)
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
    return path;
}

// Opens the customer list and its import dialog with the CSV above as the chosen file, and
// walks the dialog up to `paso`.
ImportClientesDialog *importAt(QuorvexApp &app, int paso)
{
    app.router().go(QStringLiteral("/clientes"));
    auto *page = qobject_cast<ClientesPage *>(app.router().currentPage());
    if (!page)
        return nullptr;
    page->importAction()->trigger();
    ImportClientesDialog *dialog = page->importDialog();
    dialog->setSelectorArchivo([](QWidget *) { return g_importCsv; });
    if (paso >= ImportClientesDialog::Mapeo) {
        dialog->selectFileButton()->click();
        waitUntil([dialog] { return dialog->pasoActual() == ImportClientesDialog::Mapeo; });
    }
    if (paso >= ImportClientesDialog::VistaPrevia)
        dialog->primaryButton()->click();
    if (paso >= ImportClientesDialog::Resultado) {
        dialog->primaryButton()->click();
        waitUntil([dialog] { return dialog->pasoActual() == ImportClientesDialog::Resultado; });
    }
    return dialog;
}

// The import dialog's result after the chosen file was replaced by one with far too many cells
// (the window at `size`).
std::function<QWidget *(QuorvexApp &)> importRefused(QSize size)
{
    return [size](QuorvexApp &app) -> QWidget * {
        app.resize(size);
        ImportClientesDialog *dialog = importAt(app, ImportClientesDialog::VistaPrevia);
        if (!dialog)
            return nullptr;
        QFile f(g_importCsv);
        if (f.open(QIODevice::WriteOnly))
            f.write("Nombre Completo,Apellido\r\n" + QByteArray(1024 * 1024, ','));
        f.close();
        dialog->primaryButton()->click();
        waitUntil([dialog] { return dialog->pasoActual() == ImportClientesDialog::Resultado; });
        return dialog;
    };
}

// Removes the customers the import step added and gives back what it changed.
void undoImport()
{
    SQLiteService::database().execute(QStringLiteral("DELETE FROM clientes WHERE id > 3"));
    SQLiteService::database().execute(
        QStringLiteral("UPDATE clientes SET nombre = 'Lucía', apellido = 'Fernández', email = NULL WHERE id = 1"));
}

ClienteDetallePage *detalleDe(QuorvexApp &app, qint64 id)
{
    app.router().go(QStringLiteral("/clientes/%1").arg(id));
    return qobject_cast<ClienteDetallePage *>(app.router().currentPage());
}

struct Step {
    QString name;
    // Who is signed in: kAdmin, kTecnico or nobody (empty).
    QString user;
    // Opens what the picture shows; answers the widget to grab (nullptr: the window).
    std::function<QWidget *(QuorvexApp &)> action;
    // Undoes what the step wrote, so that every step (and the second theme) starts from the seed.
    std::function<void()> after = {};
};

std::function<QWidget *(QuorvexApp &)> go(const QString &path)
{
    return [path](QuorvexApp &app) -> QWidget * {
        app.router().go(path);
        return nullptr;
    };
}

std::function<QWidget *(QuorvexApp &)> splashAt(int ms)
{
    return [ms](QuorvexApp &app) -> QWidget * {
        if (auto *splash = qobject_cast<SplashScreen *>(app.router().currentPage()))
            splash->setTimelinePosition(ms);
        return nullptr;
    };
}

// The login page with a technician chosen and `digits` typed on the pad.
std::function<QWidget *(QuorvexApp &)> loginPin(const QString &digits)
{
    return [digits](QuorvexApp &app) -> QWidget * {
        app.router().go(QStringLiteral("/login"));
        auto *page = qobject_cast<LoginPage *>(app.router().currentPage());
        if (!page)
            return nullptr;
        page->seleccionarTecnico(kAdmin);
        for (const QChar d : digits)
            page->pinKeyboard()->key(QString(d))->click();
        return nullptr;
    };
}

// The workshop wizard (its path is closed once technicians exist, so it is shown directly) with
// sample data, at `step`; with `logo`, the sample logo chosen.
std::function<QWidget *(QuorvexApp &)> wizardStep(int step, bool logo = false)
{
    return [step, logo](QuorvexApp &app) -> QWidget * {
        app.router().go(QStringLiteral("/onboarding/setup-intro"));
        auto *page = new TallerConfigWizardPage;
        app.router().pushPage(page);
        if (step > 1 || logo) {
            page->nombreField()->setText(QStringLiteral("Taller Demo Reparaciones Electrónicas"));
            page->direccionField()->setText(QStringLiteral("Av. 18 de Julio 1234\nMontevideo"));
            page->telefonoField()->setText(QStringLiteral("+598 99 123 456"));
        }
        if (logo) {
            page->setImagePicker([](LogoSourceDialog::Source) { return std::optional<QString>(g_logoPath); });
            page->_handleLogoUpload();
            page->sourceDialog()->galleryButton()->click();
            wait(50);
        }
        for (int i = 1; i < step; ++i)
            page->_handleNext();
        return nullptr;
    };
}

// The detail page of the first device on one of its tabs.
std::function<QWidget *(QuorvexApp &)> equipoDetalle(int tab, bool visor = false)
{
    return [tab, visor](QuorvexApp &app) -> QWidget * {
        app.router().go(QStringLiteral("/equipos"));
        auto *page = new EquipoDetallePage(1);
        app.router().pushPage(page);
        page->pestanas()->setCurrentIndex(tab);
        if (visor) {
            wait(300); // the grid lays its tiles out first
            page->verFotoCompleta(0);
        }
        return nullptr;
    };
}

std::function<QWidget *(QuorvexApp &)> equipoEditor(bool edicion)
{
    return [edicion](QuorvexApp &app) -> QWidget * {
        app.router().go(QStringLiteral("/equipos"));
        std::optional<Equipo> equipo;
        if (edicion)
            equipo = Equipo::fromMap(
                SQLiteService::database().query(QStringLiteral("equipos"), {.where = QStringLiteral("id = 1")}).first());
        auto *page = new EquipoNuevoPage(equipo);
        app.router().pushPage(page);
        if (edicion) {
            const QDir dir = QDir::current();
            page->agregarFotos({dir.filePath(QStringLiteral("foto_equipo_1.jpg")),
                                dir.filePath(QStringLiteral("foto_equipo_2.jpg")),
                                dir.filePath(QStringLiteral("foto_equipo_3.jpg"))});
            // Scrolled down to the picked pictures and the buttons.
            wait(200);
            if (auto *scroll = page->findChild<QScrollArea *>())
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        return nullptr;
    };
}

QList<Step> steps()
{
    return {
        {QStringLiteral("splash-1-logo"), QString(), splashAt(1500)},
        {QStringLiteral("splash-2-wordmark"), QString(), splashAt(3900)},
        {QStringLiteral("splash-3-tagline"), QString(), splashAt(5700)},
        {QStringLiteral("login"), QString(), go(QStringLiteral("/login"))},
        {QStringLiteral("login-pin"), QString(), loginPin(QStringLiteral("12"))},
        {QStringLiteral("login-pin-error"), QString(), loginPin(QStringLiteral("9999"))},
        {QStringLiteral("login-agregar-tecnico"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             app.router().go(QStringLiteral("/login"));
             auto *page = qobject_cast<LoginPage *>(app.router().currentPage());
             if (!page)
                 return nullptr;
             page->abrirAgregarTecnico();
             return page->agregarDialog();
         }},
        {QStringLiteral("login-movil"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             app.resize(420, 860);
             app.router().go(QStringLiteral("/login"));
             return nullptr;
         }},
        {QStringLiteral("onboarding-1-welcome"), QString(), go(QStringLiteral("/onboarding/welcome"))},
        {QStringLiteral("onboarding-1-welcome-salir"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             app.router().go(QStringLiteral("/onboarding/welcome"));
             auto *page = qobject_cast<WelcomePage *>(app.router().currentPage());
             if (!page)
                 return nullptr;
             page->_showExitDialog();
             return page->exitDialog();
         }},
        {QStringLiteral("onboarding-2-setup-intro"), QString(), go(QStringLiteral("/onboarding/setup-intro"))},
        {QStringLiteral("onboarding-3-taller-config-1"), QString(), wizardStep(1)},
        {QStringLiteral("onboarding-3-taller-config-2"), QString(), wizardStep(2)},
        {QStringLiteral("onboarding-3-taller-config-3"), QString(), wizardStep(3)},
        {QStringLiteral("onboarding-3-taller-config-3-logo"), QString(), wizardStep(3, true)},
        {QStringLiteral("onboarding-3-taller-config-4"), QString(), wizardStep(4)},
        {QStringLiteral("onboarding-3-logo-origen"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             wizardStep(3)(app);
             auto *page = qobject_cast<TallerConfigWizardPage *>(app.router().currentPage());
             if (!page)
                 return nullptr;
             page->_handleLogoUpload();
             return page->sourceDialog();
         }},
        {QStringLiteral("onboarding-4-taller-created"), QString(), go(QStringLiteral("/onboarding/taller-created"))},
        {QStringLiteral("onboarding-5-admin-creation"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             app.router().go(QStringLiteral("/onboarding/taller-created"));
             app.router().pushPage(new AdminCreationPage);
             return nullptr;
         }},
        {QStringLiteral("onboarding-5-admin-creation-errores"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             app.router().go(QStringLiteral("/onboarding/taller-created"));
             auto *page = new AdminCreationPage;
             app.router().pushPage(page);
             page->pinField()->setText(QStringLiteral("12"));
             page->confirmarField()->setText(QStringLiteral("13"));
             page->emailField()->setText(QStringLiteral("ana@taller"));
             page->validarFormulario();
             return nullptr;
         }},
        {QStringLiteral("onboarding-6-tecnicos-invitation"), QString(),
         go(QStringLiteral("/onboarding/tecnicos-invitation"))},
        {QStringLiteral("shell-dashboard"), kAdmin, go(QStringLiteral("/dashboard"))},
        {QStringLiteral("shell-ordenes"), kAdmin, go(QStringLiteral("/ordenes"))},
        {QStringLiteral("shell-ordenes-nueva"), kAdmin, go(QStringLiteral("/ordenes/nueva"))},
        {QStringLiteral("shell-clientes"), kAdmin, go(QStringLiteral("/clientes"))},
        {QStringLiteral("shell-clientes-busqueda"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             app.router().go(QStringLiteral("/clientes"));
             if (auto *page = qobject_cast<ClientesPage *>(app.router().currentPage()))
                 page->searchField()->setText(QStringLiteral("zz"));
             return nullptr;
         }},
        {QStringLiteral("shell-clientes-vacia"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             SQLiteService::database().execute(QStringLiteral("DELETE FROM clientes"));
             app.router().go(QStringLiteral("/clientes"));
             return nullptr;
         },
         [] {
             SQLiteService::database().execute(
                 QStringLiteral("INSERT INTO clientes (id, nombre, apellido, telefono, fecha_creacion, ultima_modificacion) "
                                "VALUES (1, 'Lucía', 'Fernández', '098 765 432', '2025-01-01', '2025-01-01'), "
                                "(2, 'Martín', 'Pereira', '091 222 333', '2025-01-01', '2025-01-01'), "
                                "(3, 'Sofía', 'Rodríguez', '094 555 666', '2025-01-01', '2025-01-01')"));
         }},
        {QStringLiteral("shell-clientes-exportados"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             app.router().go(QStringLiteral("/clientes"));
             if (auto *page = qobject_cast<ClientesPage *>(app.router().currentPage())) {
                 page->setCarpetaExportacion(QDir::current().filePath(QStringLiteral("Descargas")));
                 page->exportAction()->trigger();
             }
             return nullptr;
         }},
        {QStringLiteral("shell-cliente-detalle"), kAdmin, go(QStringLiteral("/clientes/1"))},
        {QStringLiteral("shell-cliente-detalle-fiscal"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             SQLiteService::updateCliente(2, QVariantMap{{QStringLiteral("email"), QStringLiteral("martin.pereira@correo.uy")},
                                                         {QStringLiteral("direccion"), QStringLiteral("Av. Rivera 3456, apto 2")},
                                                         {QStringLiteral("notas"), QStringLiteral("Llamar después de las 14 h")},
                                                         {QStringLiteral("rut_ruc"), QStringLiteral("217654320018")},
                                                         {QStringLiteral("tipo_contribuyente"), QStringLiteral("Persona Jurídica")},
                                                         {QStringLiteral("razon_social"), QStringLiteral("Pereira Servicios SRL")},
                                                         {QStringLiteral("giro_comercial"), QStringLiteral("Servicios informáticos")}});
             for (const auto &[estado, problema] : {std::pair{EstadoOrden::listo, "Pantalla rota"},
                                                    std::pair{EstadoOrden::entregado, "Cambio de batería"},
                                                    std::pair{EstadoOrden::suspendido, "Esperando repuesto de placa madre importado"}})
                 SQLiteService::insertOrden(Orden{.equipoId = 2,
                                                  .clienteId = 2,
                                                  .estado = estado,
                                                  .problemaReportado = QString::fromUtf8(problema),
                                                  .fechaIngreso = QDateTime(QDate(2025, 3, 5), QTime(10, 30))}
                                                .toMap());
             if (ClienteDetallePage *page = detalleDe(app, 2)) {
                 // Down to the orders, once the page is laid out.
                 QTimer::singleShot(150, page, [page] {
                     if (auto *area = page->findChild<QAbstractScrollArea *>(QStringLiteral("desplazamiento")))
                         area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                 });
             }
             return nullptr;
         },
         [] {
             SQLiteService::database().execute(QStringLiteral("DELETE FROM ordenes WHERE id > 3"));
             SQLiteService::database().execute(QStringLiteral(
                 "UPDATE clientes SET email = NULL, direccion = NULL, notas = NULL, rut_ruc = NULL, "
                 "tipo_contribuyente = NULL, razon_social = NULL, giro_comercial = NULL WHERE id = 2"));
         }},
        {QStringLiteral("shell-cliente-detalle-eliminar"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             if (ClienteDetallePage *page = detalleDe(app, 1)) {
                 page->deleteButton()->click();
                 return page->openDialog();
             }
             return nullptr;
         }},
        {QStringLiteral("shell-cliente-editar"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             if (ClienteDetallePage *page = detalleDe(app, 1)) {
                 page->editButton()->click();
                 return page->openDialog();
             }
             return nullptr;
         }},
        {QStringLiteral("shell-cliente-nuevo"), kAdmin, go(QStringLiteral("/clientes/nuevo"))},
        {QStringLiteral("shell-cliente-nuevo-fiscal"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             app.router().go(QStringLiteral("/clientes/nuevo"));
             if (auto *page = qobject_cast<ClienteNuevaPage *>(app.router().currentPage())) {
                 page->telefono()->setText(QStringLiteral("099 123 456"));
                 page->fiscalHeader()->click();
                 page->saveButton()->click(); // no name: shows the name's error
             }
             return nullptr;
         }},
        {QStringLiteral("importar-1-archivo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * { return importAt(app, ImportClientesDialog::Archivo); }},
        {QStringLiteral("importar-2-mapeo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * { return importAt(app, ImportClientesDialog::Mapeo); }},
        {QStringLiteral("importar-2-ayuda"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             ImportClientesDialog *dialog = importAt(app, ImportClientesDialog::Mapeo);
             if (!dialog)
                 return nullptr;
             dialog->helpBox()->click();
             return dialog->helpDialog();
         }},
        {QStringLiteral("importar-3-vista-previa"), kAdmin,
         [](QuorvexApp &app) -> QWidget * { return importAt(app, ImportClientesDialog::VistaPrevia); }},
        {QStringLiteral("importar-4-resultado"), kAdmin,
         [](QuorvexApp &app) -> QWidget * { return importAt(app, ImportClientesDialog::Resultado); }, undoImport},
        {QStringLiteral("importar-4-error"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             ImportClientesDialog *dialog = importAt(app, ImportClientesDialog::VistaPrevia);
             if (!dialog)
                 return nullptr;
             QFile::remove(g_importCsv);
             dialog->primaryButton()->click();
             waitUntil([dialog] { return dialog->pasoActual() == ImportClientesDialog::Resultado; });
             return dialog;
         },
         [] { writeImportCsv(QFileInfo(g_importCsv).absolutePath()); }},
        // The longest refusal of a hostile file: a megabyte of separators, a million cells.
        {QStringLiteral("importar-4-error-demasiados-datos"), kAdmin, importRefused(QSize(1280, 800)),
         [] { writeImportCsv(QFileInfo(g_importCsv).absolutePath()); }},
        {QStringLiteral("importar-4-error-demasiados-datos-900"), kAdmin, importRefused(QSize(900, 650)),
         [] { writeImportCsv(QFileInfo(g_importCsv).absolutePath()); }},
        {QStringLiteral("shell-equipos"), kAdmin, go(QStringLiteral("/equipos"))},
        {QStringLiteral("equipo-detalle-detalles"), kAdmin, equipoDetalle(0)},
        {QStringLiteral("equipo-detalle-ordenes"), kAdmin, equipoDetalle(1)},
        {QStringLiteral("equipo-detalle-fotos"), kAdmin, equipoDetalle(2)},
        {QStringLiteral("equipo-visor"), kAdmin, equipoDetalle(2, true)},
        {QStringLiteral("equipo-editor-nuevo"), kAdmin, equipoEditor(false)},
        {QStringLiteral("equipo-editor-editar"), kAdmin, equipoEditor(true)},
        {QStringLiteral("equipos-tecnico"), kTecnico, go(QStringLiteral("/equipos"))},
        {QStringLiteral("shell-inventario"), kAdmin, go(QStringLiteral("/inventario"))},
        {QStringLiteral("shell-reportes"), kAdmin, go(QStringLiteral("/reportes"))},
        {QStringLiteral("shell-documentacion"), kAdmin, go(QStringLiteral("/documentacion"))},
        {QStringLiteral("shell-configuracion"), kAdmin, go(QStringLiteral("/configuracion"))},
        {QStringLiteral("shell-manual-clientes"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             app.router().go(QStringLiteral("/clientes"));
             app.router().pushPage(app.router().createPage(ManualTopics::key(ManualTopic::ImportarClientes)));
             return nullptr;
         }},
        {QStringLiteral("shell-tecnico"), kTecnico, go(QStringLiteral("/ordenes"))},
        {QStringLiteral("shell-sin-logo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             SQLiteService::setMultipleConfigs({{QStringLiteral("taller.logo_path"), QString()},
                                                {QStringLiteral("taller.nombre_comercial"), QString()}});
             app.providers().configuracion().getTallerConfig(true);
             app.router().go(QStringLiteral("/dashboard"));
             return nullptr;
         }},
        {QStringLiteral("not-found"), kAdmin, go(QStringLiteral("/clientes/abc"))},
        {QStringLiteral("database-error"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             app.router().showDatabaseError(QStringLiteral("Exception: database is locked"), QStringLiteral("/login"));
             return nullptr;
         }},
        {QStringLiteral("update-dialog"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             auto *dialog = new UpdateDialog(UpdateInfo{.version = QStringLiteral("1.2.0"),
                                                        .build = 12,
                                                        .downloadUrl = QStringLiteral("https://example.com/q.exe"),
                                                        .changelog = QStringLiteral("• Mejoras en el tablero\n"
                                                                                    "• Corrección de errores")},
                                             &app);
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->show();
             return dialog;
         }},
    };
}

bool shoot(const Step &step, ThemeMode mode, const QString &out)
{
    AuthService::instance().logout();
    SQLiteService::setMultipleConfigs(
        {{QStringLiteral("taller.logo_path"), g_logoPath},
         {QStringLiteral("taller.nombre_comercial"), QStringLiteral("Taller Demo Reparaciones Electrónicas")}});
    QuorvexAppOptions options;
    options.splashDelayMs = 24 * 3600 * 1000; // the splash stays until a step moves on
    options.update.manifestUrl = QUrl();
    QuorvexApp app(options);
    app.providers().theme().setThemeMode(mode);
    app.resize(1280, 800);
    app.show();
    if (!step.user.isEmpty()) {
        AuthService::instance().login(step.user, kPin);
        app.providers().configuracion().loadAllConfig();
    }
    QWidget *target = step.action(app);
    wait(350);
    QWidget *grabbed = target ? target : static_cast<QWidget *>(&app);
    const QString file = QDir(out).filePath(
        QStringLiteral("%1-%2.png")
            .arg(step.name, mode == ThemeMode::Light ? QStringLiteral("light") : QStringLiteral("dark")));
    const bool ok = grabbed->grab().save(file);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << file << Qt::endl;
    if (target)
        target->close();
    if (step.after)
        step.after();
    AuthService::instance().logout();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex Workshop"));
    QApplication::setOrganizationName(QStringLiteral("Quorvex"));
    if (argc < 2) {
        QTextStream(stderr) << "uso: screenshots <carpeta-de-salida> [filtro]" << Qt::endl;
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(out);

    // Everything the program writes stays in a temporary folder: database, preferences.
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    QDir::setCurrent(work.path());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, work.path());
    AppFonts::registerFonts();
    seed(work.path());
    g_importCsv = writeImportCsv(work.path());

    bool ok = true;
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark})
        for (const Step &step : steps())
            if (filter.isEmpty() || step.name.contains(filter))
                ok &= shoot(step, mode, out);
    return ok ? 0 : 1;
}
