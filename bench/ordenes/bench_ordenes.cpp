// The order board and the intake's customer lookup at a busy workshop's size (100 000 orders,
// 50 000 customers), in the real router on a 1280 × 800 window, signed in as an administrator:
//
//   bench_ordenes [--db-dir=<folder>] [--small] [Google Benchmark flags]
//
// - a switch to an empty page of the kit, the figure the others are read beside;
// - opening the board until its first cards are drawn, with the memory the board holds;
// - coming back to the board after an intake is saved and after a state change (the write is not
//   timed: what is timed is the board showing it);
// - scrolling the "Entregado" column to its last card;
// - one keystroke of the board's search and one change of the technician filter;
// - opening the new-order form, and one keystroke of its customer lookup.
// Each case also reports its first run in the process ("primera_ms", "primera_cpu_ms"). Compare
// the CPU column of a case with that of the empty page's switch in the same run.
// Opens <folder>/databases/quorvex.db (default bench-data/large), generating it when missing.
#include "bench_pantallas.h"
#include "workshop_generator.h"

#include "core/database/cambios_ordenes.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/page_registry.h"
#include "core/utils/iso_date.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/ordenes/kanban_ordenes.h"
#include "modules/ordenes/models/cliente_sugerencias_model.h"
#include "modules/ordenes/models/kanban_column_model.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "modules/ordenes/widgets/kanban_column.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/horizontal_scroll_area.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/text_field.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Bytes of the heap in use (glibc), 0 where it cannot be told.
double heapMb()
{
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
#else
    return 0.0;
#endif
}

double sqliteMb()
{
    return double(sqlite3_memory_used()) / (1024.0 * 1024.0);
}

// The shared window (BenchPantallas::Programa) with the board at hand.
struct Programa : BenchPantallas::Programa {
    template <typename T> T *pagina() const { return qobject_cast<T *>(router->currentPage()); }
    OrdenesKanbanPage *tablero()
    {
        if (!pagina<OrdenesKanbanPage>()) {
            router->go(QStringLiteral("/ordenes"));
            asentar();
        }
        return pagina<OrdenesKanbanPage>();
    }
};

// Leaves for a light page (untimed), then switches to `ruta` and draws it (timed).
void cambiarA(benchmark::State &state, const QString &ruta, std::optional<Tiempo> &primera,
              const std::function<void(Programa &)> &alFinal = {})
{
    Programa p;
    for (auto _ : state) {
        state.PauseTiming();
        p.aOtraParte();
        const double heapAntes = heapMb();
        const double sqliteAntes = sqliteMb();
        state.ResumeTiming();
        BenchPantallas::medirPrimera(state, primera, [&] {
            p.router->go(ruta);
            Programa::asentar();
            p.pintar();
        });
        state.PauseTiming();
        // What the page holds: the heap it added less SQLite's own cache of the file.
        state.counters["memoria_mb"] = (heapMb() - heapAntes) - (sqliteMb() - sqliteAntes);
        if (alFinal)
            alFinal(p);
        state.ResumeTiming();
    }
}

void BM_cambioAPaginaVacia(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    cambiarA(state, BenchPantallas::kRutaVacia, primera);
}

void BM_abrirTablero(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    cambiarA(state, QStringLiteral("/ordenes"), primera, [&state](Programa &p) {
        OrdenesKanbanPage *t = p.pagina<OrdenesKanbanPage>();
        if (!t || t->estaCargando()) {
            state.SkipWithError("el tablero no se abrió");
            return;
        }
        state.counters["ordenes"] = t->datos().totalCargadas();
        state.counters["tarjetas"] = t->datos().tarjetasRetenidas();
    });
}

// Orders ids the bench wrote, removed again (untimed) with the board told, as a write would.
void quitarOrden(qint64 id)
{
    SQLiteService::database().rawUpdate(QStringLiteral("DELETE FROM ordenes WHERE id = ?"), {id});
    CambiosOrdenes::instance().avisar(id);
}

// Back on the board after the intake form saved an order (the order is written untimed, as the
// form's save writes it).
void BM_volverTrasIngreso(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    Programa p;
    OrdenesKanbanPage *t = p.tablero();
    const RowList base = SQLiteService::database().rawQuery(
        QStringLiteral("SELECT cliente_id, equipo_id FROM ordenes ORDER BY id DESC LIMIT 1"));
    for (auto _ : state) {
        state.PauseTiming();
        p.router->push(QStringLiteral("/ordenes/nueva"));
        Programa::asentar();
        const qint64 id = SQLiteService::insertOrden(QVariantMap{
            {QStringLiteral("cliente_id"), base.first().value(QStringLiteral("cliente_id"))},
            {QStringLiteral("equipo_id"), base.first().value(QStringLiteral("equipo_id"))},
            {QStringLiteral("estado"), EstadoOrden::recepcion},
            {QStringLiteral("problema_reportado"), QStringLiteral("Pantalla rota (bench)")},
            {QStringLiteral("fecha_ingreso"), IsoDate::now()}});
        state.ResumeTiming();
        BenchPantallas::medirPrimera(state, primera, [&] {
            p.router->pop();
            Programa::asentar();
            p.pintar();
        });
        state.PauseTiming();
        const bool bien = t->columna(0)->modelo()->ordenEn(0).id == id;
        quitarOrden(id);
        Programa::asentar();
        state.ResumeTiming();
        if (!bien) {
            state.SkipWithError("la orden nueva no apareció primera en Recepción");
            break;
        }
    }
}

// Back on the board from the intake form closed without saving: the return itself (the form
// goes, the board is drawn), for the two cases above to be read beside.
void BM_volverSinGuardar(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    Programa p;
    p.tablero();
    for (auto _ : state) {
        state.PauseTiming();
        p.router->push(QStringLiteral("/ordenes/nueva"));
        Programa::asentar();
        state.ResumeTiming();
        BenchPantallas::medirPrimera(state, primera, [&] {
            p.router->pop();
            Programa::asentar();
            p.pintar();
        });
    }
}

// Back on the board after a state change saved on the detail page. Arg 0: the newest order of
// "Listo" is delivered (the common case); 1: the oldest delivered order is suspended (the card
// leaves the deep end of "Entregado").
void BM_volverTrasCambioDeEstado(benchmark::State &state)
{
    static std::map<qint64, std::optional<Tiempo>> primeras;
    std::optional<Tiempo> &primera = primeras[state.range(0)];
    const bool antigua = state.range(0) == 1;
    Programa p;
    OrdenesKanbanPage *t = p.tablero();
    Database &db = SQLiteService::database();
    const QString desde = antigua ? EstadoOrden::entregado : EstadoOrden::listo;
    const QString hacia = antigua ? EstadoOrden::suspendido : EstadoOrden::entregado;
    const RowList filas = db.rawQuery(QStringLiteral("SELECT id FROM ordenes WHERE estado = ? ORDER BY fecha_ingreso ") +
                                          (antigua ? QStringLiteral("ASC") : QStringLiteral("DESC")) +
                                          QStringLiteral(" LIMIT 1"),
                                      {desde});
    if (filas.isEmpty()) {
        state.SkipWithError("no hay órdenes en el estado de partida");
        return;
    }
    const qint64 id = filas.first().value(QStringLiteral("id")).toLongLong();
    // The history table is made by the first state change; the bench's rows go again at the end.
    const RowList tabla = db.rawQuery(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'historial_cambios'"));
    const qint64 historial =
        tabla.isEmpty() ? 0
                        : db.rawQuery(QStringLiteral("SELECT IFNULL(MAX(id), 0) AS m FROM historial_cambios"))
                              .first()
                              .value(QStringLiteral("m"))
                              .toLongLong();
    const int columnaHacia = *KanbanOrdenes::columnaDe(hacia);
    const int antes = t->datos().totalColumna(columnaHacia);
    for (auto _ : state) {
        state.PauseTiming();
        p.router->push(QStringLiteral("/ordenes/%1").arg(id));
        Programa::asentar();
        if (antigua)
            SQLiteService::cambiarEstadoOrden(id, desde, hacia, {}, std::nullopt);
        else
            OrdenEstadoService::cambiarEstado(id, hacia);
        state.ResumeTiming();
        BenchPantallas::medirPrimera(state, primera, [&] {
            p.router->pop(true);
            Programa::asentar();
            p.pintar();
        });
        state.PauseTiming();
        const bool bien = t->datos().totalColumna(columnaHacia) == antes + 1;
        // Back as it was, the board told.
        db.rawUpdate(QStringLiteral("UPDATE ordenes SET estado = ? WHERE id = ?"), {desde, id});
        CambiosOrdenes::instance().avisar(id);
        Programa::asentar();
        state.ResumeTiming();
        if (!bien) {
            state.SkipWithError("la columna de destino no contó la orden");
            break;
        }
    }
    if (tabla.isEmpty())
        db.execute(QStringLiteral("DROP TABLE IF EXISTS historial_cambios"));
    else
        db.rawUpdate(QStringLiteral("DELETE FROM historial_cambios WHERE id > ?"), {historial});
}

// The "Entregado" column scrolled to its last card, from a board just loaded (no page key known).
void BM_scrollAlFinalDeEntregado(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    Programa p;
    OrdenesKanbanPage *t = p.tablero();
    const int columna = *KanbanOrdenes::columnaDe(EstadoOrden::entregado);
    ActivatableListView *lista = t->columna(columna)->lista();
    // The column brought into view first, as a user scrolls the board sideways to it.
    if (auto *area = t->findChild<HorizontalScrollArea *>())
        area->ensureWidgetVisible(t->columna(columna));
    for (auto _ : state) {
        state.PauseTiming();
        t->_cargarOrdenes();
        Programa::asentar();
        p.pintar();
        const double heapAntes = heapMb();
        const double sqliteAntes = sqliteMb();
        state.ResumeTiming();
        BenchPantallas::medirPrimera(state, primera, [&] {
            lista->verticalScrollBar()->setValue(lista->verticalScrollBar()->maximum());
            p.pintar();
        });
        state.PauseTiming();
        state.counters["memoria_mb"] = (heapMb() - heapAntes) - (sqliteMb() - sqliteAntes);
        state.counters["tarjetas"] = t->datos().tarjetasRetenidas();
        state.counters["claves"] = t->datos().clavesRetenidas();
        state.counters["max"] = lista->verticalScrollBar()->maximum();
        state.counters["filas"] = lista->model()->rowCount();
        const QModelIndex ultima = lista->model()->index(lista->model()->rowCount() - 1, 0);
        const bool bien = lista->visualRect(ultima).intersects(lista->viewport()->rect());
        lista->verticalScrollBar()->setValue(0);
        state.ResumeTiming();
        if (!bien) {
            state.SkipWithError("la última tarjeta no quedó a la vista");
            break;
        }
    }
}

// The board drawn again as it stands (what every case above includes once).
void BM_pintarTablero(benchmark::State &state)
{
    Programa p;
    p.tablero();
    for (auto _ : state)
        p.pintar();
}

// One keystroke: the text typed so far is `texto`; the counts and the first cards, drawn.
void BM_teclaBusqueda(benchmark::State &state, const char *texto)
{
    Programa p;
    OrdenesKanbanPage *t = p.tablero();
    const QString q = QString::fromUtf8(texto);
    for (auto _ : state) {
        t->busqueda()->setText(q);
        p.pintar();
        state.PauseTiming();
        state.counters["visibles"] = t->datos().totalVisibles();
        t->busqueda()->clear();
        p.pintar();
        state.ResumeTiming();
    }
}

void BM_filtroTecnico(benchmark::State &state)
{
    Programa p;
    OrdenesKanbanPage *t = p.tablero();
    const QString nombre = KanbanOrdenes::tecnicos().value(0);
    for (auto _ : state) {
        t->_seleccionarTecnico(nombre);
        p.pintar();
        state.PauseTiming();
        state.counters["visibles"] = t->datos().totalVisibles();
        t->_seleccionarTecnico(std::nullopt);
        p.pintar();
        state.ResumeTiming();
    }
}

// The intake form opened from the board, until drawn.
void BM_abrirNuevaOrden(benchmark::State &state)
{
    static std::optional<Tiempo> primera;
    Programa p;
    p.tablero();
    for (auto _ : state) {
        BenchPantallas::medirPrimera(state, primera, [&] {
            p.router->push(QStringLiteral("/ordenes/nueva"));
            Programa::asentar();
            p.pintar();
        });
        state.PauseTiming();
        const bool bien = p.router->location() == QLatin1String("/ordenes/nueva");
        p.router->pop();
        Programa::asentar();
        state.ResumeTiming();
        if (!bien) {
            state.SkipWithError("el formulario no se abrió");
            break;
        }
    }
}

// One keystroke in the customer lookup: the last character of `texto`, the rest typed before
// (untimed); the suggestions, drawn.
void BM_teclaCliente(benchmark::State &state, const char *texto)
{
    Programa p;
    p.tablero();
    p.router->push(QStringLiteral("/ordenes/nueva"));
    Programa::asentar();
    auto *campo = p.router->currentPage() ? p.router->currentPage()->findChild<ClienteIdField *>() : nullptr;
    if (!campo) {
        state.SkipWithError("sin campo de cliente");
        return;
    }
    QLineEdit *caja = campo->busqueda()->lineEdit();
    const QString q = QString::fromUtf8(texto);
    const auto teclear = [caja](QChar c) {
        QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(caja, &pulsada);
    };
    for (auto _ : state) {
        state.PauseTiming();
        caja->clear();
        for (const QChar c : q.chopped(1))
            teclear(c);
        state.ResumeTiming();
        teclear(q.back());
        p.pintar();
        state.PauseTiming();
        state.counters["sugerencias"] = campo->modelo()->rowCount();
        state.ResumeTiming();
    }
}

// The lookup's statement alone.
void BM_buscarClientes(benchmark::State &state, const char *texto)
{
    const QString q = QString::fromUtf8(texto);
    qsizetype n = 0;
    for (auto _ : state)
        n = SQLiteService::buscarClientes(q, 20).size();
    state.counters["sugerencias"] = double(n);
}

// The board's counts alone, under a search text.
void BM_contarTablero(benchmark::State &state, const char *texto)
{
    KanbanOrdenes k;
    const QString q = QString::fromUtf8(texto);
    for (auto _ : state)
        k.setBusqueda(q);
    state.counters["visibles"] = k.totalVisibles();
}

} // namespace

BENCHMARK_CAPTURE(BM_buscarClientes, nombre, "mari")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_buscarClientes, sin_resultado, "zzzq")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_contarTablero, vacia, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_contarTablero, problema, "pantalla")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_contarTablero, numero, "2024")->Unit(benchmark::kMillisecond);

// The page cases first: their first runs are the process's first.
BENCHMARK(BM_cambioAPaginaVacia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_abrirTablero)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_volverSinGuardar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_volverTrasIngreso)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_volverTrasCambioDeEstado)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_scrollAlFinalDeEntregado)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pintarTablero)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, una_letra, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, numero, "ord-2024")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, problema, "pantalla")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, acento, "batería")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaBusqueda, sin_resultado, "zzzz")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_filtroTecnico)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_abrirNuevaOrden)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaCliente, primera_letra, "m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaCliente, nombre, "mari")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaCliente, acento, "garcía")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaCliente, telefono, "091 10")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_teclaCliente, sin_resultado, "zzzq")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return WorkshopGenerator::benchMain(argc, argv, BenchPantallas::crearApp);
}
