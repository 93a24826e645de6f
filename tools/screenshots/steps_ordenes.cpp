// Screenshot steps of the orders module: the board (empty, as seeded, full, filtered), the
// technician filter, the intake form and its pickers, and the receipt prompt.

#include "screenshots.h"

#include "core/database/sqlite_service.h"
#include "core/navigation/app_router.h"
#include "core/utils/iso_date.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/widgets/tecnico_filter_dialog.h"
#include "shared/widgets/search_field.h"

#include <QLineEdit>

using namespace Shots;

namespace {

OrdenesKanbanPage *tablero(QuorvexApp &app)
{
    app.router().go(QStringLiteral("/ordenes"));
    auto *page = qobject_cast<OrdenesKanbanPage *>(app.router().currentPage());
    waitUntil([page] { return page && !page->estaCargando(); });
    return page;
}

// Thirty more orders over the three customers, in every state, some overdue, some with amounts
// and long problems; undone after the picture.
void agregarOrdenes()
{
    const QStringList problemas = {
        QStringLiteral("No enciende"),
        QStringLiteral("Pantalla rota, el cliente pide presupuesto antes de cambiarla y revisar la bisagra"),
        QStringLiteral("No carga la batería"),
        QStringLiteral("Se reinicia solo al abrir aplicaciones pesadas"),
        QString(),
        QStringLiteral("Teclado con teclas que no responden"),
    };
    const QStringList estados = {QStringLiteral("recepcion"), QStringLiteral("en_proceso"), QStringLiteral("listo"),
                                 QStringLiteral("entregado"), QStringLiteral("suspendido")};
    const QStringList tecnicos = {kTecnico, kAdmin, QString()};
    for (int i = 0; i < 30; ++i) {
        const QDateTime ingreso = QDateTime::currentDateTime().addDays(-(i % 17)).addSecs(-600 * i);
        const QString problema = problemas.at(i % problemas.size());
        const QString tecnico = tecnicos.at(i % tecnicos.size());
        SQLiteService::database().insert(
            QStringLiteral("ordenes"),
            {{QStringLiteral("cliente_id"), 1 + i % 3},
             {QStringLiteral("equipo_id"), 1 + i % 3},
             {QStringLiteral("estado"), estados.at(i % estados.size())},
             {QStringLiteral("problema_reportado"), problema.isEmpty() ? QVariant() : QVariant(problema)},
             {QStringLiteral("tecnico_asignado"), tecnico.isEmpty() ? QVariant() : QVariant(tecnico)},
             {QStringLiteral("fecha_estimada"), IsoDate::format(ingreso.addDays(3))},
             {QStringLiteral("costo_total"), i % 4 == 0 ? 0.0 : 85.5 * (i % 7 + 1)},
             {QStringLiteral("fecha_ingreso"), IsoDate::format(ingreso)},
             {QStringLiteral("created_at"), IsoDate::format(ingreso)},
             {QStringLiteral("updated_at"), IsoDate::format(ingreso)}});
    }
}

void quitarOrdenesAgregadas()
{
    SQLiteService::database().execute(QStringLiteral("DELETE FROM ordenes WHERE id > 6"));
}

// The seeded orders, kept while a step shows the board without any.
RowList &guardadas()
{
    static RowList filas;
    return filas;
}

void pasos(QList<Step> &s)
{
    s += QList<Step>{
        {QStringLiteral("ordenes-tablero-vacio"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             guardadas() = SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM ordenes"));
             SQLiteService::database().execute(QStringLiteral("DELETE FROM ordenes"));
             tablero(app);
             return nullptr;
         },
         [] {
             for (const QVariantMap &f : std::as_const(guardadas()))
                 SQLiteService::database().insert(QStringLiteral("ordenes"), f);
         }},
        {QStringLiteral("ordenes-tablero"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             tablero(app);
             return nullptr;
         }},
        {QStringLiteral("ordenes-tablero-lleno"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             agregarOrdenes();
             tablero(app);
             return nullptr;
         },
         quitarOrdenesAgregadas},
        {QStringLiteral("ordenes-tablero-filtrado"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             agregarOrdenes();
             OrdenesKanbanPage *page = tablero(app);
             page->_seleccionarTecnico(kTecnico);
             page->busqueda()->setText(QStringLiteral("pantalla"));
             return nullptr;
         },
         quitarOrdenesAgregadas},
        {QStringLiteral("ordenes-filtro-tecnico"), kAdmin,
         [](QuorvexApp &app) -> QWidget * {
             agregarOrdenes();
             OrdenesKanbanPage *page = tablero(app);
             page->_mostrarFiltroTecnico();
             return page->findChild<TecnicoFilterDialog *>();
         },
         quitarOrdenesAgregadas},
        {QStringLiteral("ordenes-tablero-tecnico"), kTecnico,
         [](QuorvexApp &app) -> QWidget * {
             tablero(app);
             return nullptr;
         }},
    };
}

} // namespace

SCREENSHOT_STEPS(60, pasos)
