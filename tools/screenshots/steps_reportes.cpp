// Screenshot steps of the reports: the page over the seeded orders, the chart menu, and each of
// the four charts in its dialog.

#include "screenshots.h"

#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "modules/reportes/providers/reportes_provider.h"
#include "modules/reportes/pages/reportes_page.h"

using namespace Shots;

namespace {

ReportesPage *abrirReportes(QuorvexApp &app)
{
    go(QStringLiteral("/reportes"))(app);
    wait(100);
    return Shots::page<ReportesPage>(app, QStringLiteral("the page ReportesPage"));
}

// Opens a chart over the page and answers its dialog for the picture.
Step grafica(const QString &nombre, ReportesPage::Grafica cual)
{
    return {nombre, kAdmin, [cual](QuorvexApp &app) -> QWidget * {
                ReportesPage *page = abrirReportes(app);
                if (!page)
                    return nullptr;
                page->mostrarGrafica(cual);
                wait(150);
                return need(page->findChild<QDialog *>(QStringLiteral("graficaModal")), QStringLiteral("the dialog"));
            }};
}

void pasos(QList<Step> &s)
{
    s.append({QStringLiteral("reportes"), kAdmin, go(QStringLiteral("/reportes"))});
    s.append({QStringLiteral("reportes-menu-graficas"), kAdmin, [](QuorvexApp &app) -> QWidget * {
                  ReportesPage *page = abrirReportes(app);
                  if (!page)
                      return nullptr;
                  page->mostrarMenuGraficas();
                  wait(100);
                  return need(page->findChild<QDialog *>(QStringLiteral("menuGraficas")), QStringLiteral("the dialog"));
              }});
    s.append(grafica(QStringLiteral("reportes-grafica-evolucion"), ReportesPage::Grafica::Evolucion));
    s.append(grafica(QStringLiteral("reportes-grafica-mensual"), ReportesPage::Grafica::Mensual));
    s.append(grafica(QStringLiteral("reportes-grafica-estados"), ReportesPage::Grafica::Estados));
    s.append(grafica(QStringLiteral("reportes-grafica-ingresos"), ReportesPage::Grafica::Ingresos));
    // The state chart under a date range: its subtitle names the range, as the page's chip.
    Step filtrada = grafica(QStringLiteral("reportes-grafica-estados-filtrada"), ReportesPage::Grafica::Estados);
    filtrada.action = [abrir = filtrada.action](QuorvexApp &app) -> QWidget * {
        const QDateTime hoy = AppProviders::current().now();
        AppProviders::current().reportes().setRangoDeFechas(hoy.addYears(-1), hoy);
        return abrir(app);
    };
    filtrada.after = [] { AppProviders::current().reportes().limpiarFiltros(); };
    s.append(filtrada);
}

} // namespace

SCREENSHOT_STEPS(65, pasos)
