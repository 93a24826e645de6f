// Screenshot steps of the customer pages and the customer import.

#include "screenshots.h"

#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "shell/navigation/app_router.h"
#include "modules/clientes/pages/cliente_detalle_page.h"
#include "modules/clientes/pages/cliente_nueva_page.h"
#include "modules/clientes/pages/clientes_page.h"
#include "modules/clientes/widgets/icon_text_field.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "core/records/orden.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/clickable_panel.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace Shots;

namespace {

// Opens the customer list and its import dialog with the CSV above as the chosen file, and
// walks the dialog up to `paso`.
ImportClientesDialog *importAt(QuorvexApp &app, int paso)
{
    // The checks below compare `paso` with >=, so a later target runs through the earlier steps as
    // well. With VistaPrevia the file button is clicked, the primary button is clicked once and
    // the last block is skipped. With Archivo no button is clicked.
    go(QStringLiteral("/clientes"))(app);
    auto *page = Shots::page<ClientesPage>(app, QStringLiteral("the page ClientesPage"));
    // Callers get nullptr when the page did not come up, so they have to test the result before
    // they touch the dialog.
    if (!page)
        return nullptr;
    page->importAction()->trigger();
    ImportClientesDialog *dialog = page->importDialog();
    // Must be set before the file button is clicked. The function stands in for the file dialog,
    // which would otherwise open and wait for somebody to choose a file.
    dialog->setSelectorArchivo([](QWidget *) { return importCsvPath(); });
    if (paso >= ImportClientesDialog::Mapeo) {
        dialog->selectFileButton()->click();
        // The step can change some time after the click. The primary button is clicked next, and
        // that click has to land on the mapping step, so go on once the dialog reports it.
        waitUntil([dialog] { return dialog->pasoActual() == ImportClientesDialog::Mapeo; });
    }
    // There is no wait after this click. For a target of Resultado the same button is clicked
    // again at once, so the preview has to be reached within this click.
    if (paso >= ImportClientesDialog::VistaPrevia)
        dialog->primaryButton()->click();
    if (paso >= ImportClientesDialog::Resultado) {
        dialog->primaryButton()->click();
        // The import may still be running when the click returns. Without this wait the dialog
        // could be handed back before its result is there.
        waitUntil([dialog] { return dialog->pasoActual() == ImportClientesDialog::Resultado; });
    }
    return need(dialog, QStringLiteral("the dialog"));
}

// The import dialog's result after the chosen file was replaced by one with far too many cells:
// a megabyte of separators, a million cells.
QWidget *importRefused(QuorvexApp &app)
{
    // Stop at the preview with the normal file, so that the mapping and the preview have gone
    // through. The swap below then affects the last click alone.
    ImportClientesDialog *dialog = importAt(app, ImportClientesDialog::VistaPrevia);
    if (!dialog)
        return nullptr;
    // Opening with WriteOnly empties the existing file first, so nothing of the sample rows is
    // left. Other import steps use the same path, which is why the step that calls this writes the
    // sample file again in its cleanup.
    QFile f(importCsvPath());
    // The header has two columns and the one row after it has 1024 * 1024 = 1,048,576 commas,
    // which makes 1,048,577 empty cells.
    if (f.open(QIODevice::WriteOnly))
        f.write("Nombre Completo,Apellido\r\n" + QByteArray(1024 * 1024, ','));
    // Closing writes out what is still buffered. It has to come before the click, since `f` would
    // otherwise stay open until the function returns and the import could find a shorter file.
    f.close();
    dialog->primaryButton()->click();
    waitUntil([dialog] { return dialog->pasoActual() == ImportClientesDialog::Resultado; });
    return need(dialog, QStringLiteral("the dialog"));
}

// Removes the customers the import step added and gives back what it changed.
void undoImport()
{
    // The sample customers have the ids 1 to 3, so a higher id was added by a step. A fourth
    // sample customer would need this limit raised.
    SQLiteService::database().execute(QStringLiteral("DELETE FROM clientes WHERE id > 3"));
    // Gives back three columns of customer 1. The long-name step uses this cleanup too, as it
    // changes the first two of them. A step that changes another column, such as the phone, needs
    // its own cleanup.
    SQLiteService::database().execute(
        QStringLiteral("UPDATE clientes SET nombre = 'Lucía', apellido = 'Fernández', email = NULL WHERE id = 1"));
}

// Opens the page of one customer by its route, so id 2 goes to "/clientes/2". The result can be
// null, so callers test it before they use a button or the scroll area.
ClienteDetallePage *detalleDe(QuorvexApp &app, qint64 id)
{
    go(QStringLiteral("/clientes/%1").arg(id))(app);
    return Shots::page<ClienteDetallePage>(app, QStringLiteral("the page ClienteDetallePage"));
}

// An entry holds the step's name, the user it runs as, the function that prepares the screen and,
// where data or files were changed, a function that puts them back. The prepare functions return a
// dialog where that is the subject, and nullptr where it is the page. The name `pasos` can be used
// again in other step files because it sits in an unnamed namespace.
void pasos(QList<Step> &s)
{
    s += QList<Step>{
        {QStringLiteral("shell-clientes"), kAdmin, go(QStringLiteral("/clientes"))},
        {QStringLiteral("shell-clientes-busqueda"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             go(QStringLiteral("/clientes"))(app);
             // None of the three sample customers has "zz" in the name or the phone number, so the
             // list is shown with a search that finds nobody. A new sample customer must not match
             // it either.
             if (auto *page = Shots::page<ClientesPage>(app, QStringLiteral("the page ClientesPage")))
                 page->searchField()->setText(QStringLiteral("zz"));
             return nullptr;
         }},
        {QStringLiteral("shell-clientes-vacia"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // The table is emptied before the page is opened, so the page finds no customers when
             // it loads.
             SQLiteService::database().execute(QStringLiteral("DELETE FROM clientes"));
             go(QStringLiteral("/clientes"))(app);
             return nullptr;
         },
         [] {
             // The ids are written out instead of being left to the database, because other steps
             // open customers 1 and 2 by number and undoImport() deletes what lies above 3. The
             // values must stay in line with those in undoImport().
             SQLiteService::database().execute(
                 QStringLiteral("INSERT INTO clientes (id, nombre, apellido, telefono, fecha_creacion, ultima_modificacion) "
                                "VALUES (1, 'Lucía', 'Fernández', '098 765 432', '2025-01-01', '2025-01-01'), "
                                "(2, 'Martín', 'Pereira', '091 222 333', '2025-01-01', '2025-01-01'), "
                                "(3, 'Sofía', 'Rodríguez', '094 555 666', '2025-01-01', '2025-01-01')"));
         }},
        {QStringLiteral("shell-clientes-exportados"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             go(QStringLiteral("/clientes"))(app);
             if (auto *page = Shots::page<ClientesPage>(app, QStringLiteral("the page ClientesPage"))) {
                 // The folder has to be set before the action is triggered, so that the export
                 // goes to "Descargas" under the current work folder.
                 page->setCarpetaExportacion(QDir::current().filePath(QStringLiteral("Descargas")));
                 page->exportAction()->trigger();
             }
             return nullptr;
         }},
        {QStringLiteral("shell-cliente-detalle"), kAdmin, go(QStringLiteral("/clientes/1"))},
        {QStringLiteral("shell-cliente-detalle-nombre-largo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // Both names are changed in the database before the page opens, so that it loads
             // them. They are long on purpose, to show how the page copes with a name that does
             // not fit on a line.
             SQLiteService::updateCliente(
                 1, QVariantMap{{QStringLiteral("nombre"), QStringLiteral("Maximiliano Bartolomé Constantino de los Santos Inocentes")},
                                {QStringLiteral("apellido"), QStringLiteral("Fernández-Villavicencio Rodríguez Zubizarreta Echeverría")}});
             return go(QStringLiteral("/clientes/1"))(app);
         },
         undoImport},
        {QStringLiteral("shell-cliente-detalle-fiscal"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // Fills the contact, note and tax fields of customer 2, which are empty in the sample
             // data. The cleanup of this step sets the same seven columns back to NULL, so a field
             // added here has to be added there too.
             SQLiteService::updateCliente(2, QVariantMap{{QStringLiteral("email"), QStringLiteral("martin.pereira@correo.uy")},
                                                         {QStringLiteral("direccion"), QStringLiteral("Av. Rivera 3456, apto 2")},
                                                         {QStringLiteral("notas"), QStringLiteral("Llamar después de las 14 h")},
                                                         {QStringLiteral("rut_ruc"), QStringLiteral("217654320018")},
                                                         {QStringLiteral("tipo_contribuyente"), QStringLiteral("Persona Jurídica")},
                                                         {QStringLiteral("razon_social"), QStringLiteral("Pereira Servicios SRL")},
                                                         {QStringLiteral("giro_comercial"), QStringLiteral("Servicios informáticos")}});
             // One order for each of three states, all for customer 2 and inserted before the page
             // is opened. The texts are plain char literals with accents, hence fromUtf8. The
             // fixed date of 5 March 2025, 10:30 keeps the picture the same from run to run.
             for (const auto &[estado, problema] : {std::pair{EstadoOrden::listo, "Pantalla rota"},
                                                    std::pair{EstadoOrden::entregado, "Cambio de batería"},
                                                    std::pair{EstadoOrden::suspendido, "Esperando repuesto de placa madre importado"}})
                 SQLiteService::insertOrden(Orden{.equipoId = 2,
                                                  .clienteId = 2,
                                                  .estado = estado,
                                                  .problemaReportado = QString::fromUtf8(problema),
                                                  .fechaIngreso = QDateTime(QDate(2025, 3, 5), QTime(10, 30))}
                                                .toMap());
             // The scroll is put off by 150 ms because the bar's maximum is not right until the
             // layout is done. The page is the timer's context object, so the call is dropped if
             // the page is destroyed before then.
             if (ClienteDetallePage *page = detalleDe(app, 2)) {
                 // Down to the orders, once the page is laid out.
                 QTimer::singleShot(150, page, [page] {
                     // The area is found by its object name. If that name changes, the step still
                     // runs but the picture stays at the top of the page.
                     if (auto *area = page->findChild<QAbstractScrollArea *>(QStringLiteral("desplazamiento")))
                         area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                 });
             }
             return nullptr;
         },
         [] {
             SQLiteService::database().execute(QStringLiteral("DELETE FROM ordenes WHERE id > 3"));
             // Undoes the seven columns that the step filled for customer 2, so that later steps
             // find the customer as it was.
             SQLiteService::database().execute(QStringLiteral(
                 "UPDATE clientes SET email = NULL, direccion = NULL, notas = NULL, rut_ruc = NULL, "
                 "tipo_contribuyente = NULL, razon_social = NULL, giro_comercial = NULL WHERE id = 2"));
         }},
        {QStringLiteral("shell-cliente-detalle-eliminar"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             if (ClienteDetallePage *page = detalleDe(app, 1)) {
                 page->deleteButton()->click();
                 // The dialog is read straight after the click, which works as long as the click
                 // returns with the dialog still open. A dialog that blocks needs the timer used
                 // in the file dialog step.
                 return need(page->openDialog(), QStringLiteral("the dialog"));
             }
             return nullptr;
         }},
        {QStringLiteral("shell-cliente-editar"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             if (ClienteDetallePage *page = detalleDe(app, 1)) {
                 page->editButton()->click();
                 return need(page->openDialog(), QStringLiteral("the dialog"));
             }
             return nullptr;
         }},
        {QStringLiteral("shell-cliente-nuevo"), kAdmin, go(QStringLiteral("/clientes/nuevo"))},
        {QStringLiteral("shell-cliente-nuevo-fiscal"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             go(QStringLiteral("/clientes/nuevo"))(app);
             if (auto *page = Shots::page<ClienteNuevaPage>(app, QStringLiteral("the page ClienteNuevaPage"))) {
                 page->telefono()->setText(QStringLiteral("099 123 456"));
                 // The tax part is clicked before the save, so that it and the error are in the
                 // same picture.
                 page->fiscalHeader()->click();
                 page->saveButton()->click(); // no name: shows the name's error
             }
             return nullptr;
         }},
        {QStringLiteral("importar-1-archivo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * { return importAt(app, ImportClientesDialog::Archivo); }},
        // The file dialog "Seleccionar archivo" opens on the work folder: Spanish types and dates.
        {QStringLiteral("importar-1-dialogo-archivo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             // importAt() is not used here because it replaces the file chooser, and this step is
             // about the real one.
             go(QStringLiteral("/clientes"))(app);
             auto *page = Shots::page<ClientesPage>(app, QStringLiteral("the page ClientesPage"));
             page->importAction()->trigger();
             ImportClientesDialog *dialog = need(page->importDialog(), QStringLiteral("the import dialog"));
             // A file dialog can block inside the click until it is closed. The click is therefore
             // queued and runs when control is back in the event loop, after this function has
             // returned.
             QTimer::singleShot(0, dialog->selectFileButton(), &QPushButton::click);
             // The file dialog does not exist yet at this point, so a function that looks it up is
             // handed over instead of the widget.
             deferred([] { return Shots::dialog<QFileDialog>(QStringLiteral("the file dialog")); });
             return nullptr;
         }},
        {QStringLiteral("importar-2-mapeo"), kAdmin,
         [](QuorvexApp &app) -> QWidget * { return importAt(app, ImportClientesDialog::Mapeo); }},
        {QStringLiteral("importar-2-ayuda"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             ImportClientesDialog *dialog = importAt(app, ImportClientesDialog::Mapeo);
             if (!dialog)
                 return nullptr;
             // The help opens as a second dialog over the import dialog, and it is the help that
             // is returned.
             dialog->helpBox()->click();
             return need(dialog->helpDialog(), QStringLiteral("the dialog"));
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
             // The file is removed after the preview was reached, so the earlier steps could still
             // read it and the failure belongs to the import itself. The cleanup writes the file
             // again in the same folder for the steps that follow.
             QFile::remove(importCsvPath());
             dialog->primaryButton()->click();
             waitUntil([dialog] { return dialog->pasoActual() == ImportClientesDialog::Resultado; });
             return need(dialog, QStringLiteral("the dialog"));
         },
         [] { writeImportCsv(QFileInfo(importCsvPath()).absolutePath()); }},
        {QStringLiteral("importar-4-error-demasiados-datos"), kAdmin, importRefused,
         [] { writeImportCsv(QFileInfo(importCsvPath()).absolutePath()); }},
    };
}

} // namespace

SCREENSHOT_STEPS(40, pasos)
