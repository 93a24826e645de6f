// Screenshot steps of the dashboard: the page as seeded, its quick notes opened, the note dialog
// and the technical-case dialog that the delivery of an order offers.

#include "screenshots.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/utils/iso_date.h"
#include "shell/navigation/app_router.h"
#include "modules/dashboard/widgets/alertas_section.h"
#include "modules/dashboard/pages/dashboard_page.h"
#include "modules/dashboard/widgets/crear_caso_tecnico_dialog.h"
#include "modules/dashboard/widgets/nota_dialog.h"
#include "modules/dashboard/widgets/notas_rapidas_section.h"

#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>

using namespace Shots;

namespace {

// Opens the dashboard by its route. The result can be null, so steps that use the page's parts
// test it first.
DashboardPage *abrirDashboard(QuorvexApp &app)
{
    go(QStringLiteral("/dashboard"))(app);
    return Shots::page<DashboardPage>(app, QStringLiteral("the page DashboardPage"));
}

void pasos(QList<Step> &s)
{
    s.append({QStringLiteral("dashboard"), kAdmin, go(QStringLiteral("/dashboard"))});
    // Every level of alert: orders past their day, one ready for days, one untouched for days.
    s.append({QStringLiteral("dashboard-alertas"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  // The dates are counted back from the moment of the run, because fixed ones
                  // would grow older and change the alerts. One value is used for all three
                  // updates, so they share the same starting point.
                  const QDateTime ahora = QDateTime::currentDateTime();
                  Database &db = SQLiteService::database();
                  // Still in progress with an estimated day two days back: on the 10th of a month
                  // these orders were due on the 8th.
                  db.update(QStringLiteral("ordenes"),
                            {{QStringLiteral("estado"), QStringLiteral("en_proceso")},
                             {QStringLiteral("fecha_estimada"), IsoDate::format(ahora.addDays(-2))}},
                            QStringLiteral("id IN (1, 2)"));
                  // Here the last change is moved back instead of the estimated day, so that the
                  // order has been ready for two days.
                  db.update(QStringLiteral("ordenes"),
                            {{QStringLiteral("estado"), QStringLiteral("listo")},
                             {QStringLiteral("updated_at"), IsoDate::format(ahora.addDays(-2))}},
                            QStringLiteral("id = 3"));
                  // An order still at reception and last changed four days ago stands for the
                  // untouched one.
                  db.update(QStringLiteral("ordenes"),
                            {{QStringLiteral("estado"), QStringLiteral("recepcion")},
                             {QStringLiteral("updated_at"), IsoDate::format(ahora.addDays(-4))}},
                            QStringLiteral("id = 4"));
                  // Opened after the updates, so that the page loads the changed orders.
                  DashboardPage *page = abrirDashboard(app);
                  return need(page ? page->alertas() : nullptr, QStringLiteral("the alert card"));
              }});
    s.append({QStringLiteral("dashboard-notas"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  if (DashboardPage *page = abrirDashboard(app)) {
                      page->notas()->setExpandida(true);
                      // The scroll range grows when the notes open. Without the wait the maximum
                      // could still be the old one and the notes would be cut off.
                      wait(100);
                      if (auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("dashboardScroll")))
                          scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                  }
                  return nullptr;
              }});
    s.append({QStringLiteral("dashboard-nota-dialog"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  abrirDashboard(app);
                  // The dialog is built here directly, with its text given, so no button on the
                  // page is needed to reach it.
                  auto *dialog = new NotaDialog(std::nullopt, QStringLiteral("Llamar al proveedor de pantallas"), &app);
                  dialog->setAttribute(Qt::WA_DeleteOnClose);
                  // show() returns at once and leaves the dialog open, which exec() would not do.
                  // With WA_DeleteOnClose the dialog deletes itself when it is closed.
                  dialog->show();
                  return need(dialog, QStringLiteral("the dialog"));
              }});
    s.append({QStringLiteral("dashboard-caso-dialog"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  abrirDashboard(app);
                  // The dialog normally follows the delivery of an order. Here it gets its texts
                  // directly, so the step does not have to deliver one.
                  auto *dialog = new CrearCasoTecnicoDialog(
                      1, QStringLiteral("No enciende después de una caída, la pantalla parpadea y se apaga"),
                      QStringLiteral("Cambio de fuente de alimentación"), QStringLiteral("Lenovo ThinkPad X1"), &app);
                  dialog->setAttribute(Qt::WA_DeleteOnClose);
                  dialog->show();
                  return need(dialog, QStringLiteral("the dialog"));
              }});
}

} // namespace

SCREENSHOT_STEPS(60, pasos)
