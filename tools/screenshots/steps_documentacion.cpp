// Screenshot steps of the manual: its index and the sixteen topic pages; and, with
// "--manual-assets", the pictures the manual shows, each taken from the screen it describes.

#include "screenshots.h"

#include "core/navigation/app_router.h"
#include "core/navigation/manual_topics.h"
#include "modules/configuracion/pages/configuracion_page.h"
#include "modules/configuracion/widgets/seccion_colapsable.h"
#include "modules/equipos/pages/equipo_detalle_page.h"
#include "modules/equipos/pages/equipo_nuevo_page.h"

#include <QScrollArea>
#include <optional>
#include <tuple>

using namespace Shots;

namespace {

std::function<QWidget *(QuorvexApp &)> tema(ManualTopic topic)
{
    return [topic](QuorvexApp &app) -> QWidget * {
        app.router().go(QStringLiteral("/documentacion"));
        app.router().pushPage(app.router().createPage(ManualTopics::key(topic)));
        return nullptr;
    };
}

// The settings page with the section whose title begins with `titulo` open and in view.
std::function<QWidget *(QuorvexApp &)> seccion(const QString &titulo)
{
    return [titulo](QuorvexApp &app) -> QWidget * {
        app.router().go(QStringLiteral("/configuracion"));
        auto *page = qobject_cast<ConfiguracionPage *>(app.router().currentPage());
        if (!page)
            return nullptr;
        waitUntil([page] { return !page->isLoading(); });
        for (SeccionColapsable *s : page->secciones()) {
            if (!s->titulo().startsWith(titulo))
                continue;
            s->setExpandida(true, false);
            wait(200);
            if (auto *scroll = page->findChild<QScrollArea *>())
                scroll->ensureWidgetVisible(s, 0, 0);
        }
        return nullptr;
    };
}

std::function<QWidget *(QuorvexApp &)> empujar(const QString &path, std::function<QWidget *()> make)
{
    return [path, make](QuorvexApp &app) -> QWidget * {
        app.router().go(path);
        app.router().pushPage(make());
        return nullptr;
    };
}

// The picture another module's step takes (a dialog, a wizard step, a chart), under the manual's
// name; looked up when it runs, since the modules register their steps in any order.
Step comoPaso(const char *asset, const QString &paso, const QString &usuario = kAdmin)
{
    const auto buscar = [paso]() -> std::optional<Step> {
        for (const Step &s : allSteps())
            if (s.name == paso)
                return s;
        return std::nullopt;
    };
    Step step{QString::fromLatin1(asset), usuario, [buscar](QuorvexApp &app) -> QWidget * {
                  const auto s = buscar();
                  return s ? s->action(app) : nullptr;
              }};
    step.after = [buscar] {
        if (const auto s = buscar(); s && s->after)
            s->after();
    };
    step.asset = true;
    return step;
}

void pasos(QList<Step> &s)
{
    s.append({QStringLiteral("manual-indice"), kAdmin, go(QStringLiteral("/documentacion"))});
    for (ManualTopic t : ManualTopics::all())
        s.append({QStringLiteral("manual-") + ManualTopics::key(t).mid(4), kAdmin, tema(t)});

    // The manual's own pictures: each file from the screen it shows.
    const auto detalle = [] { return new EquipoDetallePage(1); };
    const auto nuevoEquipo = [] { return new EquipoNuevoPage(); };
    const QList<std::pair<const char *, std::function<QWidget *(QuorvexApp &)>>> fotos = {
        {"sistema_info_app.png", seccion(QStringLiteral("Sistema"))},
        {"sistema_base_datos.png", seccion(QStringLiteral("Sistema"))},
        {"backups_auto_panel.png", seccion(QStringLiteral("Sistema"))},
        {"backups_auto_frecuencia.png", seccion(QStringLiteral("Sistema"))},
        {"backups_auto_carpeta.png", seccion(QStringLiteral("Sistema"))},
        {"nav_sidebar_completa.png", go(QStringLiteral("/dashboard"))},
        {"nav_modulo_activo.png", go(QStringLiteral("/clientes"))},
        {"taller_pais_selector.png", seccion(QStringLiteral("Taller"))},
        {"taller_datos_comerciales.png", seccion(QStringLiteral("Taller"))},
        {"taller_impuesto_switch.png", seccion(QStringLiteral("Taller"))},
        {"taller_logo.png", seccion(QStringLiteral("Taller"))},
        {"usuarios_formulario.png", seccion(QStringLiteral("Usuarios"))},
        {"usuarios_editar.png", seccion(QStringLiteral("Usuarios"))},
        {"usuarios_lista.png", seccion(QStringLiteral("Usuarios"))},
        {"usuarios_permisos_matriz.png", seccion(QStringLiteral("Usuarios"))},
        {"ordenes_tipos_lista.png", seccion(QStringLiteral("Tipos"))},
        {"ordenes_estados_base.png", go(QStringLiteral("/ordenes"))},
        {"ordenes_estados_custom.png", seccion(QStringLiteral("Estados"))},
        {"pagos_metodos_lista.png", seccion(QStringLiteral("Métodos"))},
        {"pagos_moneda.png", seccion(QStringLiteral("Moneda"))},
        {"pagos_impuestos.png", seccion(QStringLiteral("Impuesto"))},
        {"pagos_politicas.png", seccion(QStringLiteral("Política"))},
        {"equipos_lista.png", go(QStringLiteral("/equipos"))},
        {"equipos_nuevo.png", empujar(QStringLiteral("/equipos"), nuevoEquipo)},
        {"equipos_detalle.png", empujar(QStringLiteral("/equipos"), detalle)},
        {"inventario_vista_principal.png", go(QStringLiteral("/inventario"))},
        {"inventario_nuevo_producto.png", go(QStringLiteral("/inventario/nuevo"))},
        {"inventario_margen.png", go(QStringLiteral("/inventario/nuevo"))},
        {"inventario_repuesto_orden.png", go(QStringLiteral("/ordenes/1"))},
        {"inventario_costos_orden.png", go(QStringLiteral("/ordenes/1"))},
        {"ejemplo_excel_clientes.png", go(QStringLiteral("/clientes"))},
        {"importar_botones_appbar.png", go(QStringLiteral("/inventario"))},
        {"exportar_dialogo_formato.png", go(QStringLiteral("/inventario"))},
        {"reportes_filtro_fechas.png", go(QStringLiteral("/reportes"))},
        {"reportes_kpis.png", go(QStringLiteral("/reportes"))},
        {"impresoras_config_selector.png", go(QStringLiteral("/ordenes/1"))},
        {"scanners_como_funciona.png", go(QStringLiteral("/inventario"))},
        {"scanners_compatibilidad.png", go(QStringLiteral("/inventario"))},
        {"scanners_uso_inventario.png", go(QStringLiteral("/inventario"))},
        {"perfil_datos_personales.png", seccion(QStringLiteral("Mi Perfil"))},
        {"perfil_tema.png", seccion(QStringLiteral("Mi Perfil"))},
        {"perfil_cambiar_pin.png", seccion(QStringLiteral("Mi Perfil"))},
        {"sesion_boton.png", go(QStringLiteral("/dashboard"))},
    };
    for (const auto &[nombre, accion] : fotos) {
        Step step{QString::fromLatin1(nombre), kAdmin, accion};
        step.asset = true;
        s.append(step);
    }
    for (const auto &[asset, paso, usuario] : {
             std::tuple{"importar_clientes_paso_1_menu.png", "importar-1-archivo", kAdmin},
             std::tuple{"importar_clientes_paso_2_mapeo.png", "importar-2-mapeo", kAdmin},
             std::tuple{"importar_clientes_paso_3_vista_previa.png", "importar-3-vista-previa", kAdmin},
             std::tuple{"importar_clientes_paso_4_resultado.png", "importar-4-resultado", kAdmin},
             std::tuple{"importar_paso1_seleccionar.png", "importar-productos-1-archivo", kAdmin},
             std::tuple{"importar_paso2_mapeo.png", "importar-productos-2-mapeo", kAdmin},
             std::tuple{"importar_paso3_preview.png", "importar-productos-3-vista-previa", kAdmin},
             std::tuple{"importar_paso4_resultado.png", "importar-productos-4-resultado", kAdmin},
             std::tuple{"inventario_busqueda.png", "inventario-busqueda", kAdmin},
             std::tuple{"reportes_graficas.png", "reportes-grafica-estados", kAdmin},
             std::tuple{"perfil_avatar_selector.png", "configuracion-avatar-preset", kTecnico},
         })
        s.append(comoPaso(asset, QString::fromLatin1(paso), usuario));
    // Nobody signed in: the sign-in page.
    for (const char *nombre : {"nav_login.png", "sesion_login_post.png"}) {
        Step step{QString::fromLatin1(nombre), QString(), go(QStringLiteral("/login"))};
        step.asset = true;
        s.append(step);
    }
}

} // namespace

SCREENSHOT_STEPS(90, pasos)
