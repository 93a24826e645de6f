// Every page of the program against a bare page switch, in the real router and shell on a
// 1280 × 800 window, signed in as an administrator, with "now" fixed inside the generated years:
//
//   bench_paginas [--db-dir=<folder>] [--small | --scale=N] [--caso=<name>] [--rondas=N] [--lista]
//
// One case per process (the first run of a case is the process's first: nothing warm yet). Each
// case is measured beside a switch to an empty page of the kit (BenchPantallas::PaginaVacia, from
// a light page) in the same process: first the switch's first run, then the case's first run, then
// `rondas` rounds that alternate the switch and the case. A case that types a search times the
// first letter typed into the empty box (the `_tecla_a`, `_m`, `_p` cases), others a later one
// (`tablero_numero_N`: the N-th key of "ord-2024"; `tablero_numero_borrar`: a Backspace after it).
// Every step ends when the page is drawn and, with assistive technology listening
// (QT_ACCESSIBILITY=1 under Xvfb with the accessibility bus and a client such as lector_pantalla),
// when the client has had its answers (BenchPantallas::esperarLector).
//
// Prints one line per case, tab-separated:
//   caso  vacia_primera_ms  primera_ms  vacia_ms  ms  vacia_cpu_ms  cpu_ms  accesibilidad
// (the repeated figures are medians). bench/tabla_objetivos.py runs every case, before and after a
// change, at both sizes and with or without a client, and prints the table of the goals.
#include "bench_pantallas.h"
#include "workshop_generator.h"

#include "core/database/cambios_ordenes.h"
#include "core/database/indice_busqueda.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/navigation/app_providers.h"
#include "core/utils/iso_date.h"
#include "modules/equipos/models/equipos_list_model.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"
#include "modules/equipos/pages/equipos_page.h"
#include "modules/equipos/widgets/equipo_card_delegate.h"
#include "modules/ordenes/kanban_ordenes.h"
#include "modules/ordenes/pages/ordenes_kanban_page.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/cliente_id_field.h"
#include "modules/ordenes/widgets/seccion_repuestos_costos.h"
#include "shared/widgets/search_field.h"
#include "modules/reportes/pages/reportes_page.h"
#include "modules/reportes/widgets/filtro_fechas.h"
#include "shared/widgets/text_field.h"
#include "shell/navigation/app_router.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>

namespace {

using BenchPantallas::Programa;

const QDateTime kAhora(QDate(2025, 2, 28), QTime(12, 0));

QDateTime reloj()
{
    return kAhora;
}

// One timed step: by the wall clock until drawn (and, with a listener, until its last answer) and
// by this process's processor time.
Tiempo medirPaso(Programa &p, const std::function<void()> &paso)
{
    const std::clock_t cpu = std::clock();
    QElapsedTimer t;
    t.start();
    paso();
    Programa::asentar();
    p.pintar();
    const double dibujado = msDesde(t);
    const double ultima = BenchPantallas::esperarLector(t);
    return {std::max(dibujado, ultima), double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC};
}

// The search box of the page shown: its first line edit whose hint starts with "Buscar".
QLineEdit *busqueda(Programa &p)
{
    QWidget *pagina = p.paginaActual();
    if (!pagina)
        return nullptr;
    for (QLineEdit *e : pagina->findChildren<QLineEdit *>())
        if (e->isVisible() && e->placeholderText().startsWith(QLatin1String("Buscar")))
            return e;
    return nullptr;
}

// A case: what is done before each run (untimed), the run, what is done after it (untimed).
struct Caso {
    std::function<void(Programa &)> preparar;
    std::function<void(Programa &)> paso;
    std::function<void(Programa &)> despues;
};

Caso abrir(const QString &ruta)
{
    return {[](Programa &p) { p.aOtraParte(); }, [ruta](Programa &p) { p.router->go(ruta); }, {}};
}

// The page at `ruta` with `antes` in its search, typed before the timed step (the cursor at its end).
std::function<void(Programa &)> conBusqueda(const QString &ruta, const QString &antes)
{
    return [ruta, antes](Programa &p) {
        if (p.router->location() != ruta) {
            p.router->go(ruta);
            Programa::asentar();
        }
        if (QLineEdit *e = busqueda(p)) {
            e->clear();
            Programa::asentar();
            e->setText(antes);
            e->end(false);
            Programa::asentar();
        }
    };
}

void vaciarBusqueda(Programa &p)
{
    if (QLineEdit *e = busqueda(p))
        e->clear();
    Programa::asentar();
}

// The last character of `texto` typed into the page's search (the rest typed before, untimed).
Caso tecla(const QString &ruta, const QString &texto)
{
    return {conBusqueda(ruta, texto.chopped(1)),
            [texto](Programa &p) {
                if (QLineEdit *e = busqueda(p))
                    e->setText(texto);
            },
            vaciarBusqueda};
}

// The Backspace key in the page's search holding `texto` (typed before, untimed).
Caso borrar(const QString &ruta, const QString &texto)
{
    return {conBusqueda(ruta, texto),
            [](Programa &p) {
                if (QLineEdit *e = busqueda(p)) {
                    QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                    QApplication::sendEvent(e, &pulsada);
                }
            },
            vaciarBusqueda};
}

// The user looks at the page shown for a moment, untimed: what the program does while nobody
// uses the window (the intake form built ahead) happens here, as it does before a click.
void mirar(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    Programa::asentar();
}

OrdenesKanbanPage *tablero(Programa &p)
{
    if (p.router->location() != QLatin1String("/ordenes")) {
        p.router->go(QStringLiteral("/ordenes"));
        Programa::asentar();
    }
    return qobject_cast<OrdenesKanbanPage *>(p.paginaActual());
}

// One keystroke in the intake's customer lookup.
Caso teclaCliente(const QString &texto)
{
    const auto caja = [](Programa &p) -> QLineEdit * {
        auto *campo = p.paginaActual() ? p.paginaActual()->findChild<ClienteIdField *>() : nullptr;
        return campo ? campo->busqueda()->lineEdit() : nullptr;
    };
    const auto teclear = [](QLineEdit *e, QChar c) {
        QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(e, &pulsada);
    };
    return {[=](Programa &p) {
                if (p.router->location() != QLatin1String("/ordenes/nueva")) {
                    tablero(p);
                    p.router->push(QStringLiteral("/ordenes/nueva"));
                    Programa::asentar();
                }
                if (QLineEdit *e = caja(p)) {
                    e->clear();
                    for (const QChar c : texto.chopped(1))
                        teclear(e, c);
                    Programa::asentar();
                }
            },
            [=](Programa &p) {
                if (QLineEdit *e = caja(p))
                    teclear(e, texto.back());
            },
            {}};
}

// The End key in the list of the page at `ruta` (the Home key before, untimed): the list's last
// rows read and drawn.
Caso teclaFin(const QString &ruta)
{
    const auto lista = [](Programa &p) -> QAbstractItemView * {
        for (QAbstractItemView *v : p.paginaActual() ? p.paginaActual()->findChildren<QAbstractItemView *>()
                                                     : QList<QAbstractItemView *>())
            if (v->isVisible() && v->model() && v->model()->rowCount() > 0)
                return v;
        return nullptr;
    };
    const auto pulsar = [](QWidget *w, Qt::Key tecla) {
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(w, &pulsada);
    };
    return {[=](Programa &p) {
                if (p.router->location() != ruta) {
                    p.router->go(ruta);
                    Programa::asentar();
                }
                if (QAbstractItemView *v = lista(p)) {
                    v->setFocus();
                    pulsar(v, Qt::Key_Home);
                    Programa::asentar();
                }
            },
            [=](Programa &p) {
                if (QAbstractItemView *v = lista(p))
                    pulsar(v, Qt::Key_End);
            },
            [=](Programa &p) {
                if (QAbstractItemView *v = lista(p); v && std::getenv("BENCH_FIN_FILA"))
                    std::fprintf(stderr, "fila %d de %d\n", v->currentIndex().row(), v->model()->rowCount());
            }};
}

// The intake form, opened from the board when it is not in front.
void ingreso(Programa &p)
{
    if (p.router->location() != QLatin1String("/ordenes/nueva")) {
        tablero(p);
        p.router->push(QStringLiteral("/ordenes/nueva"));
        Programa::asentar();
    }
}

BuscarProductoDialog *dialogoProductos()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<BuscarProductoDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// The product dialog drawn, as the screen shows it over the form.
void pintarDialogo()
{
    Programa::asentar();
    if (BuscarProductoDialog *d = dialogoProductos()) {
        QImage lienzo(d->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter pintor(&lienzo);
        d->render(&pintor);
    }
}

void cerrarDialogo()
{
    if (BuscarProductoDialog *d = dialogoProductos())
        d->reject();
    Programa::asentar();
}

qint64 g_ordenBench = 0;
qint64 g_ordenEstado = 0;

std::map<QString, Caso> casos()
{
    std::map<QString, Caso> c;
    c["tablero"] = abrir(QStringLiteral("/ordenes"));
    c["clientes"] = abrir(QStringLiteral("/clientes"));
    c["equipos"] = abrir(QStringLiteral("/equipos"));
    c["inventario"] = abrir(QStringLiteral("/inventario"));
    c["dashboard"] = abrir(QStringLiteral("/dashboard"));
    c["reportes"] = abrir(QStringLiteral("/reportes"));
    c["tablero_tecla_a"] = tecla(QStringLiteral("/ordenes"), QStringLiteral("a"));
    c["tablero_tecla_pantalla"] = tecla(QStringLiteral("/ordenes"), QStringLiteral("pantalla"));
    c["tablero_tecla_numero"] = tecla(QStringLiteral("/ordenes"), QStringLiteral("ord-2024"));
    // Every key of an order number typed on the board, the last one taken back with Backspace.
    const QString numero = QStringLiteral("ord-2024");
    for (qsizetype n = 1; n <= numero.size(); ++n)
        c[QStringLiteral("tablero_numero_%1").arg(n)] = tecla(QStringLiteral("/ordenes"), numero.left(n));
    c["tablero_numero_borrar"] = borrar(QStringLiteral("/ordenes"), numero);
    c["tablero_tecla_sin_resultado"] = tecla(QStringLiteral("/ordenes"), QStringLiteral("zzzz"));
    c["clientes_tecla_a"] = tecla(QStringLiteral("/clientes"), QStringLiteral("a"));
    c["clientes_tecla_maria"] = tecla(QStringLiteral("/clientes"), QStringLiteral("maria"));
    c["equipos_tecla_a"] = tecla(QStringLiteral("/equipos"), QStringLiteral("a"));
    c["equipos_tecla_samsung"] = tecla(QStringLiteral("/equipos"), QStringLiteral("samsung"));
    // The End key on the equipment list, its cards' heights forgotten before (as after a reload):
    // the cards at the foot are read and laid out at their own heights.
    const auto listaEquipos = [](Programa &p) -> EquiposPage * {
        if (p.router->location() != QLatin1String("/equipos")) {
            p.router->go(QStringLiteral("/equipos"));
            Programa::asentar();
        }
        return qobject_cast<EquiposPage *>(p.paginaActual());
    };
    const auto pulsar = [](QListView *v, Qt::Key tecla) {
        QKeyEvent pulsada(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(v, &pulsada);
    };
    c["equipos_fin_recargada"] = {[=](Programa &p) {
                            if (EquiposPage *e = listaEquipos(p)) {
                                e->reload();
                                e->delegado()->olvidarAltos();
                                e->lista()->setFocus();
                                e->lista()->setCurrentIndex(e->lista()->model()->index(0, 0));
                                e->lista()->scrollToTop();
                                // As a user finds it after a while: every row laid out.
                                e->lista()->setLayoutMode(QListView::SinglePass);
                                e->lista()->doItemsLayout();
                                e->lista()->setLayoutMode(QListView::Batched);
                                Programa::asentar();
                            }
                        },
                        [=](Programa &p) {
                            if (EquiposPage *e = listaEquipos(p))
                                pulsar(e->lista(), Qt::Key_End);
                        },
                        [=](Programa &p) {
                            if (EquiposPage *e = listaEquipos(p); e && std::getenv("BENCH_FIN_FILA"))
                                std::fprintf(stderr, "fila %d de %d, leidas %d\n", e->lista()->currentIndex().row(),
                                             e->lista()->model()->rowCount(), e->modelo()->paginasLeidas());
                        }};
    // The lists opened while every row waits to be folded into the search index (as after an older
    // file's upgrade): main() notes them before the case, in a transaction rolled back at its end.
    for (const char *lista : {"clientes", "equipos", "inventario"})
        c[QStringLiteral("%1_pendientes").arg(QLatin1String(lista))] = abrir(QLatin1Char('/') + QLatin1String(lista));
    c["inventario_tecla_a"] = tecla(QStringLiteral("/inventario"), QStringLiteral("a"));
    c["inventario_tecla_pantalla"] = tecla(QStringLiteral("/inventario"), QStringLiteral("pantalla"));
    c["buscar_cliente_m"] = teclaCliente(QStringLiteral("m"));
    c["buscar_cliente_mari"] = teclaCliente(QStringLiteral("mari"));
    // A rarer first letter (its names and surnames lie late in the order) and a digit (phones).
    c["buscar_cliente_z"] = teclaCliente(QStringLiteral("z"));
    c["buscar_cliente_0"] = teclaCliente(QStringLiteral("0"));
    // The product search dialog opened from the intake form's parts (closed again, untimed), and
    // the first letter typed into its empty search box.
    c["buscar_producto_abrir"] = {[](Programa &p) { ingreso(p); },
                                  [](Programa &p) {
                                      if (auto *s = p.paginaActual() ? p.paginaActual()->findChild<SeccionRepuestosCostos *>()
                                                                     : nullptr)
                                          s->agregarDesdeStock();
                                      pintarDialogo();
                                  },
                                  [](Programa &) { cerrarDialogo(); }};
    c["buscar_producto_tecla_p"] = {[](Programa &p) {
                                        ingreso(p);
                                        if (!dialogoProductos()) {
                                            if (auto *s = p.paginaActual()
                                                              ? p.paginaActual()->findChild<SeccionRepuestosCostos *>()
                                                              : nullptr)
                                                s->agregarDesdeStock();
                                        }
                                        Programa::asentar();
                                        if (BuscarProductoDialog *d = dialogoProductos())
                                            d->busqueda()->clear();
                                        Programa::asentar();
                                    },
                                    [](Programa &) {
                                        if (BuscarProductoDialog *d = dialogoProductos()) {
                                            QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
                                            QApplication::sendEvent(d->busqueda(), &pulsada);
                                        }
                                        pintarDialogo();
                                    },
                                    {}};
    c["clientes_fin"] = teclaFin(QStringLiteral("/clientes"));
    c["equipos_fin"] = teclaFin(QStringLiteral("/equipos"));
    // The new device form opened from the device list, and closed again without saving.
    c["equipo_nuevo_abrir"] = {[](Programa &p) {
                                   if (p.router->location() != QLatin1String("/equipos")) {
                                       p.router->go(QStringLiteral("/equipos"));
                                       Programa::asentar();
                                   }
                               },
                               [](Programa &p) { p.router->push(QStringLiteral("/equipos/nuevo")); },
                               [](Programa &p) {
                                   p.router->pop();
                                   Programa::asentar();
                               }};
    // On the open form: the customer drop-down's list opened (and closed again, untimed); a
    // letter typed on the closed drop-down (type-to-select, from its first customer).
    const auto formulario = [](Programa &p) -> EquipoNuevoPage * {
        if (!qobject_cast<EquipoNuevoPage *>(p.paginaActual())) {
            if (p.router->location() != QLatin1String("/equipos")) {
                p.router->go(QStringLiteral("/equipos"));
                Programa::asentar();
            }
            p.router->push(QStringLiteral("/equipos/nuevo"));
            Programa::asentar();
        }
        return qobject_cast<EquipoNuevoPage *>(p.paginaActual());
    };
    c["equipo_nuevo_lista_clientes"] = {[=](Programa &p) { formulario(p); },
                                        [=](Programa &p) {
                                            if (EquipoNuevoPage *f = formulario(p))
                                                f->comboCliente()->showPopup();
                                        },
                                        [=](Programa &p) {
                                            if (EquipoNuevoPage *f = formulario(p))
                                                f->comboCliente()->hidePopup();
                                            Programa::asentar();
                                        }};
    c["equipo_nuevo_tecla_m"] = {[=](Programa &p) {
                                     if (EquipoNuevoPage *f = formulario(p)) {
                                         f->comboCliente()->setCurrentIndex(0);
                                         f->comboCliente()->setFocus();
                                         // A new search, not the letter added to the last one.
                                         QThread::msleep(QApplication::keyboardInputInterval() + 50);
                                     }
                                 },
                                 [=](Programa &p) {
                                     if (EquipoNuevoPage *f = formulario(p)) {
                                         QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
                                         QApplication::sendEvent(f->comboCliente(), &m);
                                     }
                                 },
                                 {}};
    // The edit form of a device whose customer stands in the middle of the customer list.
    // The edit form of a device whose customer stands in the middle of the customer list (found
    // once, untimed).
    const auto equipoDelMedio = [] {
        static const std::optional<Equipo> equipo = [] {
            const RowList filas = SQLiteService::database().rawQuery(
                QStringLiteral("SELECT e.* FROM equipos e WHERE e.cliente_id = (SELECT id FROM clientes ORDER BY nombre "
                               "LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM clientes)) LIMIT 1"));
            return filas.isEmpty() ? std::nullopt : std::optional(Equipo::fromMap(filas.first()));
        }();
        return equipo;
    };
    c["equipo_editar_abrir"] = {[=](Programa &p) {
                                    equipoDelMedio();
                                    if (p.router->location() != QLatin1String("/equipos")) {
                                        p.router->go(QStringLiteral("/equipos"));
                                        Programa::asentar();
                                    }
                                },
                                [=](Programa &p) {
                                    if (const std::optional<Equipo> equipo = equipoDelMedio())
                                        p.router->pushPage(new EquipoNuevoPage(*equipo));
                                },
                                [](Programa &p) {
                                    p.router->pop();
                                    Programa::asentar();
                                }};
    // On a freshly opened edit form (untimed): the customer drop-down's list opened, which places
    // the record's customer among every customer (closed again, untimed).
    const auto formularioEdicion = [=](Programa &p) -> EquipoNuevoPage * {
        auto *f = qobject_cast<EquipoNuevoPage *>(p.paginaActual());
        if (f) {
            p.router->pop();
            Programa::asentar();
        }
        if (p.router->location() != QLatin1String("/equipos")) {
            p.router->go(QStringLiteral("/equipos"));
            Programa::asentar();
        }
        const std::optional<Equipo> equipo = equipoDelMedio();
        if (!equipo)
            return nullptr;
        p.router->pushPage(new EquipoNuevoPage(*equipo));
        Programa::asentar();
        return qobject_cast<EquipoNuevoPage *>(p.paginaActual());
    };
    c["equipo_editar_lista_clientes"] = {[=](Programa &p) { formularioEdicion(p); },
                                         [](Programa &p) {
                                             if (auto *f = qobject_cast<EquipoNuevoPage *>(p.paginaActual()))
                                                 f->comboCliente()->showPopup();
                                         },
                                         [](Programa &p) {
                                             if (auto *f = qobject_cast<EquipoNuevoPage *>(p.paginaActual()))
                                                 f->comboCliente()->hidePopup();
                                             Programa::asentar();
                                         }};
    c["tablero_tecnico"] = {[](Programa &p) { tablero(p); },
                            [](Programa &p) {
                                if (auto *t = tablero(p))
                                    t->_seleccionarTecnico(KanbanOrdenes::tecnicos().value(0));
                            },
                            [](Programa &p) {
                                if (auto *t = tablero(p))
                                    t->_seleccionarTecnico(std::nullopt);
                                Programa::asentar();
                            }};
    // The intake form opened from the board looked at for a moment, and closed again without saving.
    c["ingreso_abrir"] = {[](Programa &p) {
                              tablero(p);
                              mirar(1200);
                          },
                          [](Programa &p) { p.router->push(QStringLiteral("/ordenes/nueva")); },
                          [](Programa &p) {
                              p.router->pop();
                              Programa::asentar();
                          }};
    c["ingreso_cerrar"] = {[](Programa &p) {
                               tablero(p);
                               p.router->push(QStringLiteral("/ordenes/nueva"));
                               Programa::asentar();
                           },
                           [](Programa &p) { p.router->pop(); },
                           {}};
    // Back on the board after the intake saved an order (written untimed, removed again after).
    c["tablero_tras_ingreso"] = {[](Programa &p) {
                                     tablero(p);
                                     p.router->push(QStringLiteral("/ordenes/nueva"));
                                     Programa::asentar();
                                     const RowList base = SQLiteService::database().rawQuery(
                                         QStringLiteral("SELECT cliente_id, equipo_id FROM ordenes ORDER BY id DESC LIMIT 1"));
                                     g_ordenBench = SQLiteService::insertOrden(QVariantMap{
                                         {QStringLiteral("cliente_id"), base.first().value(QStringLiteral("cliente_id"))},
                                         {QStringLiteral("equipo_id"), base.first().value(QStringLiteral("equipo_id"))},
                                         {QStringLiteral("estado"), EstadoOrden::recepcion},
                                         {QStringLiteral("problema_reportado"), QStringLiteral("Pantalla rota (bench)")},
                                         {QStringLiteral("fecha_ingreso"), IsoDate::now()}});
                                 },
                                 [](Programa &p) { p.router->pop(); },
                                 [](Programa &) {
                                     SQLiteService::database().rawUpdate(QStringLiteral("DELETE FROM ordenes WHERE id = ?"),
                                                                         {g_ordenBench});
                                     CambiosOrdenes::instance().avisar(g_ordenBench);
                                     Programa::asentar();
                                 }};
    // Back on the board after the newest ready order was delivered on its detail page.
    c["tablero_tras_estado"] = {[](Programa &p) {
                                    tablero(p);
                                    if (g_ordenEstado == 0)
                                        g_ordenEstado = SQLiteService::database()
                                                            .rawQuery(QStringLiteral("SELECT id FROM ordenes WHERE estado = "
                                                                                     "'listo' ORDER BY fecha_ingreso DESC "
                                                                                     "LIMIT 1"))
                                                            .value(0)
                                                            .value(QStringLiteral("id"))
                                                            .toLongLong();
                                    p.router->push(QStringLiteral("/ordenes/%1").arg(g_ordenEstado));
                                    Programa::asentar();
                                    OrdenEstadoService::cambiarEstado(g_ordenEstado, EstadoOrden::entregado);
                                },
                                [](Programa &p) { p.router->pop(true); },
                                [](Programa &) {
                                    SQLiteService::database().rawUpdate(
                                        QStringLiteral("UPDATE ordenes SET estado = 'listo', fecha_entrega = NULL WHERE id = ?"),
                                        {g_ordenEstado});
                                    CambiosOrdenes::instance().avisar(g_ordenEstado);
                                    Programa::asentar();
                                }};
    // A period of the last 31 days picked in the reports' date filter, cleared again after.
    c["reportes_periodo_31"] = {[](Programa &p) {
                                    if (p.router->location() != QLatin1String("/reportes")) {
                                        p.router->go(QStringLiteral("/reportes"));
                                        Programa::asentar();
                                    }
                                },
                                [](Programa &p) {
                                    if (auto *r = qobject_cast<ReportesPage *>(p.paginaActual()))
                                        emit r->filtro()->rangoElegido(QDateTime(kAhora.date().addDays(-30), QTime(0, 0)),
                                                                       QDateTime(kAhora.date(), QTime(23, 59, 59)));
                                },
                                [](Programa &p) {
                                    if (auto *r = qobject_cast<ReportesPage *>(p.paginaActual()))
                                        emit r->filtro()->limpiarPedido();
                                    Programa::asentar();
                                }};
    return c;
}

double mediana(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v.at(v.size() / 2) : (v.at(v.size() / 2 - 1) + v.at(v.size() / 2)) / 2;
}

void silencio(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char **argv)
{
    QString carpeta;
    QString caso;
    int rondas = 7;
    QStringList tamano;
    bool lista = false;
    std::vector<char *> resto;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--db-dir=")))
            carpeta = QDir::current().absoluteFilePath(a.mid(9));
        else if (a.startsWith(QLatin1String("--caso=")))
            caso = a.mid(7);
        else if (a.startsWith(QLatin1String("--rondas=")))
            rondas = std::max(1, a.mid(9).toInt());
        else if (a == QLatin1String("--small") || a.startsWith(QLatin1String("--scale=")))
            tamano << a;
        else if (a == QLatin1String("--lista"))
            lista = true;
        else
            resto.push_back(argv[i]);
    }
    const std::map<QString, Caso> todos = casos();
    if (lista) {
        for (const auto &[nombre, _] : todos)
            std::printf("%s\n", qPrintable(nombre));
        return 0;
    }
    if (!caso.isEmpty() && !todos.count(caso)) {
        std::fprintf(stderr, "caso desconocido: %s (--lista los nombra)\n", qPrintable(caso));
        return 2;
    }
    QString error;
    const WorkshopGenerator::Sizes sizes = WorkshopGenerator::Sizes::fromArguments(tamano, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (carpeta.isEmpty())
        carpeta = QDir::current().absoluteFilePath(QStringLiteral("bench-data/large"));
    int n = int(resto.size());
    const auto app = BenchPantallas::crearApp(n, resto.data());
    qInstallMessageHandler(silencio);
    WorkshopGenerator::entrarComoAdministrador();
    if (!WorkshopGenerator::openOrGenerate(carpeta, sizes))
        return 1;

    // Every row noted for the index, undone when the process ends so that the copy stays as it was.
    std::optional<Database::OpenTransaction> pendientes;
    if (caso.endsWith(QLatin1String("_pendientes"))) {
        pendientes.emplace(SQLiteService::database());
        IndiceBusqueda::anotarTodas(SQLiteService::database());
    }

    std::printf("caso\tvacia_primera_ms\tprimera_ms\tvacia_ms\tms\tvacia_cpu_ms\tcpu_ms\taccesibilidad\n");
    for (const auto &[nombre, c] : todos) {
        if (!caso.isEmpty() && nombre != caso)
            continue;
        Programa p;
        p.providers->setReloj(reloj);
        const Caso pelado = abrir(BenchPantallas::kRutaVacia);
        const auto correr = [&p](const Caso &x) {
            if (x.preparar)
                x.preparar(p);
            Programa::asentar();
            const Tiempo t = medirPaso(p, [&] { x.paso(p); });
            if (x.despues)
                x.despues(p);
            Programa::asentar();
            return t;
        };
        const Tiempo peladoPrimera = correr(pelado);
        const Tiempo primera = correr(c);
        QList<double> peladoReal, peladoCpu, real, cpu;
        for (int r = 0; r < rondas; ++r) {
            const Tiempo a = correr(pelado);
            const Tiempo b = correr(c);
            peladoReal << a.realMs;
            peladoCpu << a.cpuMs;
            real << b.realMs;
            cpu << b.cpuMs;
        }
        std::printf("%s\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%d\n", qPrintable(nombre), peladoPrimera.realMs, primera.realMs,
                    mediana(peladoReal), mediana(real), mediana(peladoCpu), mediana(cpu),
                    QAccessible::isActive() ? 1 : 0);
        std::fflush(stdout);
    }
    return 0;
}
