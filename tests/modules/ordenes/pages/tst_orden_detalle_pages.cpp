// The pages of a saved order driven like a user would, offscreen, on a real database: the detail
// page's state moves with their confirmation and history, its edit mode, the parts card, the
// costs editor, the receipt preview (both layouts, printing to a PDF printer) and the routes.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/app_sidebar.h"
#include "shell/navigation/not_found_page.h"
#include "shell/navigation/page_registry.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/dashboard/widgets/crear_caso_tecnico_dialog.h"
#include "modules/ordenes/models/productos_busqueda_model.h"
#include "modules/ordenes/pages/orden_detalle_page.h"
#include "modules/ordenes/pages/orden_editar_page.h"
#include "modules/ordenes/pages/recibo_preview_page.h"
#include "modules/ordenes/services/orden_estado_service.h"
#include "modules/ordenes/services/recibo_service.h"
#include "modules/ordenes/widgets/buscar_producto_dialog.h"
#include "modules/ordenes/widgets/repuestos_orden_model.h"
#include "modules/ordenes/widgets/repuestos_orden_section.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/content_states.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/text_field.h"
#include "support/bd_prueba.h"
#include "support/carpeta_solo_lectura.h"
#include "support/pdf_probe.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// Answers every confirmation dialog that opens while it lives, and remembers the last one.
class Respondedor : public QObject {
public:
    explicit Respondedor(bool confirmar) : m_confirmar(confirmar)
    {
        connect(&m_reloj, &QTimer::timeout, this, [this] {
            auto *d = qobject_cast<ConfirmDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            titulo = d->titleLabel()->text();
            mensaje = d->messageLabel()->text();
            variante = d->confirmButton()->property("variant").toString();
            // The colour the button is drawn in: inside its border, left of its text, half-way down.
            const QImage imagen = d->confirmButton()->grab().toImage();
            fondo = imagen.pixelColor(imagen.width() / 12, imagen.height() / 2);
            (m_confirmar ? d->confirmButton() : d->cancelButton())->click();
            ++respuestas;
        });
        m_reloj.start(10);
    }
    QString titulo;
    QString mensaje;
    QString variante;
    QColor fondo;
    int respuestas = 0;

private:
    bool m_confirmar;
    QTimer m_reloj;
};

struct Entorno {
    Entorno() : router(&ventana)
    {
        registerAllPages(router.pages());
        ventana.resize(1280, 800);
        ventana.show();
    }
    ~Entorno() { AuthService::instance().logout(); }

    // Technician "Ana" with the given rights on orders.
    void tecnico(SesionPrueba::Derechos d = {.ver = true, .crear = true, .editar = true})
    {
        QVERIFY(SesionPrueba::entrarComoTecnico("Ana", "ordenes", d));
        providers.configuracion().loadAllConfig();
    }

    qint64 orden(const QString &estado, double manoObra = 100.0)
    {
        const QString ahora = IsoDate::now();
        const qint64 cliente = SQLiteService::insertCliente({{"nombre", "Marta"}, {"telefono", "098 111"}});
        const qint64 equipo = SQLiteService::insertEquipo({{"cliente_id", cliente},
                                                           {"tipo", "Celular"},
                                                           {"marca", "Samsung"},
                                                           {"modelo", "A54"},
                                                           {"created_at", ahora},
                                                           {"updated_at", ahora}});
        return SQLiteService::database().insert("ordenes", {{"equipo_id", equipo},
                                                            {"cliente_id", cliente},
                                                            {"estado", estado},
                                                            {"problema_reportado", "No carga"},
                                                            {"costo_mano_obra", manoObra},
                                                            {"costo_repuestos", 0.0},
                                                            {"descuento", 0.0},
                                                            {"total", manoObra},
                                                            {"costo_total", manoObra},
                                                            {"fecha_ingreso", ahora},
                                                            {"created_at", ahora},
                                                            {"updated_at", ahora}});
    }
    qint64 producto(const QString &nombre, int stock, double precio)
    {
        return SQLiteService::database().insert("inventario", {{"nombre", nombre},
                                                               {"stock_actual", stock},
                                                               {"precio_venta", precio},
                                                               {"created_at", IsoDate::now()},
                                                               {"updated_at", IsoDate::now()}});
    }

    // Pushes "/ordenes/<id>" over the board and keeps what the page hands back.
    OrdenDetallePage *abrirDetalle(qint64 id)
    {
        router.go("/ordenes");
        router.push(QStringLiteral("/ordenes/%1").arg(id),
                    {.context = &ventana, .onResult = [this](const QVariant &r) { respuesta = r; }});
        return qobject_cast<OrdenDetallePage *>(router.currentPage());
    }
    QVariantMap fila(qint64 id) const { return *SQLiteService::getOrdenById(id); }
    RowList historial() const
    {
        const bool existe =
            !SQLiteService::database().rawQuery("SELECT name FROM sqlite_master WHERE name = 'historial_cambios'").isEmpty();
        return existe ? SQLiteService::database().rawQuery(
                            "SELECT valor_anterior, valor_nuevo, usuario FROM historial_cambios ORDER BY id")
                      : RowList{};
    }
    QStringList barras() { return textosBarras(&ventana); }
    // Whether a bar starts with `prefijo` and holds `texto`.
    bool hayBarra(const QString &prefijo, const QString &texto)
    {
        for (const QString &b : barras())
            if (b.startsWith(prefijo) && b.contains(texto))
                return true;
        return false;
    }

    TestWorkspace ws;
    AppProviders providers;
    QStackedWidget ventana;
    AppRouter router;
    QVariant respuesta;
};

} // namespace

class TestOrdenDetallePages : public QObject {
    Q_OBJECT
private slots:
    void accionPrimariaRecorreLosEstados();
    void cancelarLaConfirmacionNoEscribe();
    void entregaOfreceCasoTecnico();
    void entregaGuardaElCasoDelDialogoReal();
    void selectorRechazaLoQueLaTablaNoPermite();
    void edicionGuardaYDevuelveVerdadero();
    void rechazoYFallaAlGuardar_data();
    void rechazoYFallaAlGuardar();
    void edicionNoReaplicaElEstadoCargado();
    void sinDerechoDeEditar();
    void idDesconocido();
    void repuestosDesdeLaPagina();
    void repuestoDelInventarioPorElBuscador();
    void repuestoExternoPorSuFormulario_data();
    void repuestoExternoPorSuFormulario();
    void editorDeCostos();
    void nombreYMontosComoLosEscribeElTaller();
    void salirSoloPreguntaConCambios();
    void salirDeLaEdicionPorLaBarraLateralOUnaRutaPregunta();
    void editarPorTecladoDejaElFocoEnLaPagina_data();
    void editarPorTecladoDejaElFocoEnLaPagina();
    void accionPrimariaPorTecladoDejaElFocoEnLaPagina_data();
    void accionPrimariaPorTecladoDejaElFocoEnLaPagina();
    void montosFueraDeLimites_data();
    void montosFueraDeLimites();
    void quitarRepuestoBajaElDescuento();
    void vistaPreviaAmbosFormatosEImpresionPdf();
    void exportarDesdeLaVistaPrevia();
    void laRuedaNoCambiaElEstado();
    void dialogosDeRepuestosConAccionesAccesibles();
    void cambioDeEstadoConAccionesAccesibles_data();
    void cambioDeEstadoConAccionesAccesibles();
    void entregaConAccionesAccesibles();
    void ticketPorElDialogoDeImpresionEnSuPapel_data();
    void ticketPorElDialogoDeImpresionEnSuPapel();
    void exportarAUnaCarpetaBloqueadaDiceQueFallo();
};

void TestOrdenDetallePages::accionPrimariaRecorreLosEstados()
{
    Entorno e;
    const qint64 id = e.orden("recepcion");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    QCOMPARE(p->estados()->state(), ContentStates::State::Content);
    QCOMPARE(p->encabezado()->title(), QStringLiteral("Nº Orden %1").arg(id));
    QVERIFY(p->botonPrimario()->isVisible());
    const QStringList pasos{"Iniciar Diagnóstico", "Marcar como Listo"};
    const QStringList estados{"en_proceso", "listo"};
    for (int i = 0; i < pasos.size(); ++i) {
        QCOMPARE(p->botonPrimario()->text(), pasos[i]);
        Respondedor si(true);
        p->botonPrimario()->click();
        QTRY_COMPARE(si.respuestas, 1);
        QCOMPARE(si.titulo, QString("¿Confirmar cambio de estado?"));
        QTRY_COMPARE(e.fila(id).value("estado").toString(), estados[i]);
    }
    QCOMPARE(p->botonPrimario()->text(), QString("Entregar Equipo"));
    const RowList h = e.historial();
    QCOMPARE(h.size(), 2);
    QCOMPARE(h[0].value("valor_anterior").toString(), QString("recepcion"));
    QCOMPARE(h[1].value("valor_nuevo").toString(), QString("listo"));
    QCOMPARE(h[1].value("usuario").toString(), QString("Ana"));
    QVERIFY(p->guardado());
    p->volver();
    QTRY_VERIFY(e.respuesta.isValid());
    QCOMPARE(e.respuesta.toBool(), true);
}

void TestOrdenDetallePages::cancelarLaConfirmacionNoEscribe()
{
    // The program's look, so that the dialog's buttons are drawn as the user sees them.
    QuorvTheme::apply(QuorvTheme::darkTheme());
    Entorno e;
    const qint64 id = e.orden("recepcion");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    const QString antes = e.fila(id).value("updated_at").toString();
    Respondedor no(false);
    p->botonPrimario()->click();
    QTRY_COMPARE(no.respuestas, 1);
    QCOMPARE(no.mensaje, QString("¿Cambiar el estado de la orden de \"Recepción\" a \"En Proceso\"?"));
    // A blue confirming button (not the red one of destructive questions) whose white text reads.
    QCOMPARE(no.variante, QString("accent"));
    const QColor azul = QuorvTheme::current().colors.stateBlueFill;
    QCOMPARE(no.fondo.rgb(), azul.rgb());
    QVERIFY(ColorContrast::ratio(Qt::white, azul) >= ColorContrast::kNormalText);
    QCOMPARE(azul.hsvHue(), QColor(0x4C73E6).hsvHue());
    QCOMPARE(e.fila(id).value("estado").toString(), QString("recepcion"));
    QCOMPARE(e.fila(id).value("updated_at").toString(), antes);
    QVERIFY(e.historial().isEmpty());
    QVERIFY(!p->guardado());
    p->volver();
    QTRY_VERIFY(e.respuesta.isValid());
    QCOMPARE(e.respuesta.toBool(), false);
}

void TestOrdenDetallePages::entregaOfreceCasoTecnico()
{
    Entorno e;
    const qint64 id = e.orden("listo");
    SQLiteService::database().update("ordenes", {{"solucion", "Cambio de pin"}}, "id = ?", {id});
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    qint64 casoOrden = 0;
    std::optional<QString> problema, solucion, equipo;
    p->setDialogoCasoTecnico([&](QWidget *, qint64 o, const std::optional<QString> &pr, const std::optional<QString> &so,
                                 const std::optional<QString> &eq, const std::function<void(bool)> &alCerrar) {
        casoOrden = o;
        problema = pr;
        solucion = so;
        equipo = eq;
        alCerrar(true);
    });
    Respondedor si(true);
    p->botonPrimario()->click();
    QTRY_COMPARE(casoOrden, id);
    QTRY_COMPARE(e.fila(id).value("estado").toString(), QString("entregado"));
    QCOMPARE(problema, std::optional<QString>("No carga"));
    QCOMPARE(solucion, std::optional<QString>("Cambio de pin"));
    QCOMPARE(equipo, std::optional<QString>("Samsung A54"));
    const QVariantMap f = e.fila(id);
    QCOMPARE(f.value("estado").toString(), QString("entregado"));
    QVERIFY(!f.value("fecha_entrega").isNull());
    QCOMPARE(e.historial().size(), 1);
    QCOMPARE(p->botonPrimario()->text(), QString("Finalizado"));
    QVERIFY(!p->botonPrimario()->isEnabled());
    QVERIFY(e.barras().contains("Caso técnico guardado"));
    // A delivered order is never overdue, whatever its estimated date.
    QVERIFY(!p->etiquetaAtrasada());
}

void TestOrdenDetallePages::entregaGuardaElCasoDelDialogoReal()
{
    Entorno e;
    const qint64 id = e.orden("listo");
    SQLiteService::database().update("ordenes", {{"solucion", "Cambio de pin"}}, "id = ?", {id});
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);

    // The delivery is confirmed; then, in the dialog the page opens by itself, the user gives the
    // case a title, keeps the solution filled in from the order and saves.
    Respondedor si(true);
    QString solucionOfrecida, equipoOfrecido;
    bool guardo = false;
    QTimer manos;
    QObject::connect(&manos, &QTimer::timeout, [&] {
        auto *d = qobject_cast<CrearCasoTecnicoDialog *>(QApplication::activeModalWidget());
        if (!d || guardo)
            return;
        solucionOfrecida = d->solucionField()->text();
        equipoOfrecido = d->equipoChip() ? d->equipoChip()->fullText() : QString();
        teclear(d->tituloField()->lineEdit(), "Samsung A54 no carga");
        guardo = true;
        d->guardarButton()->click();
    });
    manos.start(10);
    p->botonPrimario()->click();
    QTRY_VERIFY(guardo);
    QTRY_COMPARE(e.fila(id).value("estado").toString(), QString("entregado"));
    manos.stop();

    QVERIFY(guardo);
    QCOMPARE(solucionOfrecida, QString("Cambio de pin"));
    QVERIFY2(equipoOfrecido.contains("Samsung A54"), qPrintable(equipoOfrecido));
    const RowList casos = SQLiteService::database().rawQuery(
        "SELECT titulo_tecnico, solucion, descripcion_falla, orden_id_origen FROM casos_tecnicos");
    QCOMPARE(casos.size(), 1);
    QCOMPARE(casos[0].value("orden_id_origen").toLongLong(), id);
    QCOMPARE(casos[0].value("titulo_tecnico").toString(), QString("Samsung A54 no carga"));
    QCOMPARE(casos[0].value("solucion").toString(), QString("Cambio de pin"));
    QCOMPARE(casos[0].value("descripcion_falla").toString(), QString("No carga"));
    QCOMPARE(e.fila(id).value("estado").toString(), QString("entregado"));
    QVERIFY(e.barras().contains("Caso técnico guardado"));
}

void TestOrdenDetallePages::selectorRechazaLoQueLaTablaNoPermite()
{
    Entorno e;
    const qint64 id = e.orden("recepcion");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    p->botonEditar()->click();
    QVERIFY(p->enEdicion());
    QVERIFY(p->selectorEstado());
    p->elegirEstado("listo");
    QVERIFY(e.barras().contains("No se puede cambiar a ese estado"));
    // A step the table does not allow is refused (orange): nothing failed.
    QCOMPARE(ultimaBarra(&e.ventana)->kind(), MessageBar::kindName(MessageBar::Kind::Warning));
    QCOMPARE(p->estadoSeleccionado(), QString("recepcion"));
    QCOMPARE(p->selectorEstado()->comboBox()->currentData().toString(), QString("recepcion"));
    {
        Respondedor si(true);
        p->elegirEstado("suspendido");
        QTRY_COMPARE(si.respuestas, 1);
        QCOMPARE(si.mensaje, QString("¿Cambiar el estado de la orden de \"Recepción\" a \"Suspendido\"?"));
    }
    QCOMPARE(p->estadoSeleccionado(), QString("suspendido"));
    // Back to the saved state itself: refused as well.
    p->elegirEstado("recepcion");
    QCOMPARE(p->estadoSeleccionado(), QString("suspendido"));
    QCOMPARE(e.fila(id).value("estado").toString(), QString("recepcion"));
    QVERIFY(e.historial().isEmpty());
}

void TestOrdenDetallePages::edicionGuardaYDevuelveVerdadero()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    p->botonEditar()->click();
    p->campoDiagnostico()->plainTextEdit()->setPlainText("  Batería inflada ");
    p->campoSolucion()->plainTextEdit()->setPlainText("   ");
    p->campoManoObra()->lineEdit()->setText("abc");
    QCOMPARE(p->totalEdicion(), 0.0);
    p->campoManoObra()->lineEdit()->clear();
    teclear(p->campoManoObra()->lineEdit(), "150");
    p->campoDescuento()->lineEdit()->setText("20");
    QCOMPARE(p->totalEdicion(), 130.0);
    {
        Respondedor si(true);
        p->elegirEstado("listo");
        QTRY_COMPARE(si.respuestas, 1);
    }
    QVERIFY(p->botonGuardar()->isEnabled());
    p->botonGuardar()->click();
    QVERIFY(!p->enEdicion());
    const QVariantMap f = e.fila(id);
    QCOMPARE(f.value("diagnostico").toString(), QString("Batería inflada"));
    QVERIFY(f.value("solucion").isNull());
    QCOMPARE(f.value("costo_mano_obra").toDouble(), 150.0);
    QCOMPARE(f.value("descuento").toDouble(), 20.0);
    QCOMPARE(f.value("total").toDouble(), 130.0);
    QCOMPARE(f.value("estado").toString(), QString("listo"));
    QCOMPARE(e.historial().size(), 1);
    QVERIFY(e.barras().contains("Orden actualizada exitosamente"));
    p->volver();
    QTRY_VERIFY(e.respuesta.isValid());
    QVERIFY(e.respuesta.toBool());
}

// The page is in edit mode while the order is suspended elsewhere (another page, the board):
// saving a diagnosis writes the diagnosis only; the state the page loaded, which the user did not
// choose again, is not applied back, and no history row is added for it.
void TestOrdenDetallePages::edicionNoReaplicaElEstadoCargado()
{
    Entorno e;
    const qint64 id = e.orden("recepcion");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    p->botonEditar()->click();
    OrdenEstadoService::cambiarEstado(id, "suspendido");
    SQLiteService::database().execute("UPDATE ordenes SET descuento = 10, total = 90 WHERE id = ?", {id});
    p->campoDiagnostico()->plainTextEdit()->setPlainText("Conector flojo");
    p->botonGuardar()->click();
    QVERIFY(!p->enEdicion());
    const QVariantMap f = e.fila(id);
    QCOMPARE(f.value("diagnostico").toString(), QString("Conector flojo"));
    QCOMPARE(f.value("estado").toString(), QString("suspendido"));
    QCOMPARE(f.value("descuento").toDouble(), 10.0);
    QCOMPARE(f.value("total").toDouble(), 90.0);
    QCOMPARE(e.historial().size(), 1);
    QVERIFY(e.barras().contains("Orden actualizada exitosamente"));
}

// A refusal of what was typed reads as the plain sentence in an orange bar; a failure keeps the
// page's prefix in a red one. Neither carries the programming word "Exception".
void TestOrdenDetallePages::rechazoYFallaAlGuardar_data()
{
    QTest::addColumn<bool>("ordenBorrada");
    QTest::addColumn<QString>("barra");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("descuento sobre el subtotal") << false << "El descuento debe estar entre 0 y el subtotal"
                                                 << "warning";
    QTest::newRow("orden borrada mientras tanto") << true << "Error al actualizar la orden: Orden no encontrada"
                                                  << "error";
}

void TestOrdenDetallePages::rechazoYFallaAlGuardar()
{
    QFETCH(bool, ordenBorrada);
    QFETCH(QString, barra);
    QFETCH(QString, tipo);
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    p->botonEditar()->click();
    if (ordenBorrada) {
        p->campoDescuento()->lineEdit()->setText("5");
        SQLiteService::database().execute("DELETE FROM ordenes WHERE id = ?", {id});
    } else {
        p->campoDescuento()->lineEdit()->setText("500"); // above the subtotal
    }
    p->botonGuardar()->click();
    // Nothing written, still editing, everything typed kept.
    QVERIFY(p->enEdicion());
    MessageBarItem *b = ultimaBarra(&e.ventana);
    QVERIFY(b);
    QCOMPARE(b->text(), barra);
    QCOMPARE(b->kind(), tipo);
    QVERIFY(!b->text().contains(QStringLiteral("Exception")));
    if (!ordenBorrada) {
        QCOMPARE(e.fila(id).value("descuento").toDouble(), 0.0);
        QCOMPARE(p->campoDescuento()->text(), QString("500"));
    }
}

void TestOrdenDetallePages::sinDerechoDeEditar()
{
    Entorno e;
    const qint64 id = e.orden("recepcion");
    e.tecnico({.ver = true});
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    QVERIFY(!p->botonPrimario()->isVisible());
    QVERIFY(!p->botonEditar()->isVisible());
    p->alternarEdicion();
    QVERIFY(!p->enEdicion());
    // The edit page asked for by path sends back to the board, saying why.
    e.router.push(QStringLiteral("/ordenes/editar/%1").arg(id));
    QCOMPARE(e.router.location(), QStringLiteral("/ordenes"));
    QCOMPARE(e.barras().last(), QStringLiteral("No tenés permiso para editar en Órdenes"));
}

void TestOrdenDetallePages::idDesconocido()
{
    Entorno e;
    e.tecnico();
    // The detail page's own not-found view: the text, "Actualizar", no actions and no bottom bar.
    OrdenDetallePage *p = e.abrirDetalle(999);
    QVERIFY(p);
    QCOMPARE(p->estados()->state(), ContentStates::State::Error);
    QVERIFY(p->estados()->errorView()->isVisible());
    QCOMPARE(p->estados()->errorTitle()->text(), QString("Orden no encontrada"));
    QCOMPARE(p->estados()->retryButton()->text(), QString("Actualizar"));
    QCOMPARE(p->encabezado()->title(), QString("Detalles de la Orden"));
    QVERIFY(!p->botonPrimario()->isVisible());
    QVERIFY(!p->botonEditar()->isVisible());
    guardarCaptura(&e.ventana, QStringLiteral("orden_no_encontrada"));
    // Once the order exists, "Actualizar" shows it.
    const qint64 id = e.orden("recepcion");
    SQLiteService::database().update("ordenes", {{"id", 999}}, "id = ?", {id});
    p->estados()->retryButton()->click();
    QCOMPARE(p->estados()->state(), ContentStates::State::Content);
    QCOMPARE(p->encabezado()->title(), QString("Nº Orden 999"));
    p->volver();
    QTRY_VERIFY(e.respuesta.isValid());
    QCOMPARE(e.respuesta.toBool(), false);
    // The cost editor of an id that names no order leads nowhere.
    e.router.go("/ordenes");
    e.router.push("/ordenes/editar/998");
    QVERIFY(qobject_cast<NotFoundPage *>(e.router.currentPage()));
}

void TestOrdenDetallePages::repuestosDesdeLaPagina()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    const qint64 escasa = e.producto("Pantalla", 2, 30.0);
    const qint64 bateria = e.producto("Batería", 5, 25.0);
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    p->botonEditar()->click();
    RepuestosOrdenSection *s = p->repuestos();
    QAbstractItemModelTester tester(s->modelo());
    QVERIFY(!s->agregarDeStock({escasa, 3, 30.0}));
    // A refusal: its sentence alone, in orange.
    QCOMPARE(e.barras().last(), QStringLiteral("Stock insuficiente. Disponible: 2, Solicitado: 3"));
    QCOMPARE(ultimaBarra(&e.ventana)->kind(), QStringLiteral("warning"));
    QCOMPARE(s->modelo()->rowCount(), 0);
    QCOMPARE(contarFilas("repuestos_orden"), 0);

    QVERIFY(s->agregarDeStock({bateria, 2, 25.0}));
    QCOMPARE(s->modelo()->rowCount(), 1);
    QCOMPARE(s->modelo()->index(0).data().toString(), QString("2x Batería  $50.00"));
    QCOMPARE(p->subtotalEdicion(), 150.0);
    QCOMPARE(e.fila(id).value("total").toDouble(), 150.0);
    QVERIFY(s->agregarExterno(" Flex ", 1, 10.0));
    QCOMPARE(s->modelo()->index(0).data().toString(), QString("1x Flex (externo)  $10.00"));
    {
        Respondedor si(true);
        s->pedirEliminar(1);
        QTRY_COMPARE(si.respuestas, 1);
        QCOMPARE(si.mensaje, QString("¿Eliminar 2x Batería?"));
    }
    QTRY_COMPARE(s->modelo()->rowCount(), 1);
    QCOMPARE(SQLiteService::database().rawQuery("SELECT stock_actual FROM inventario WHERE id = ?", {bateria})
                 .first().value("stock_actual").toInt(), 5);
    QCOMPARE(p->subtotalEdicion(), 110.0);
}

// "Repuesto externo" through its dialog on a saved order: a part may be given for free (price 0
// is taken), anything else out of bounds stays in the dialog with its message at the field.
void TestOrdenDetallePages::repuestoExternoPorSuFormulario_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("campo"); // the field refused; empty: the part is written
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("precio cero") << "Tornillo"
                                 << "2"
                                 << "0"
                                 << ""
                                 << "";
    QTest::newRow("precio con centavos") << "Flex"
                                         << "1"
                                         << "10.50"
                                         << ""
                                         << "";
    QTest::newRow("precio negativo")
        << "Flex"
        << "1"
        << "-1"
        << "precioRepuesto"
        << "El precio unitario debe ser un número entre 0 y 999999999.99, con punto decimal";
    QTest::newRow("precio vacio") << "Flex"
                                  << "1"
                                  << ""
                                  << "precioRepuesto"
                                  << "El precio unitario debe ser un número entre 0 y 999999999.99, con punto decimal";
    QTest::newRow("cantidad cero") << "Flex"
                                   << "0"
                                   << "10"
                                   << "cantidadRepuesto"
                                   << "La cantidad debe ser un número entero entre 1 y 9999";
    QTest::newRow("nombre en blanco") << "  "
                                      << "1"
                                      << "10"
                                      << "nombreRepuesto"
                                      << "Campo requerido";
}

void TestOrdenDetallePages::repuestoExternoPorSuFormulario()
{
    QFETCH(QString, nombre);
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    QFETCH(QString, campo);
    QFETCH(QString, mensaje);
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    p->botonEditar()->click();
    RepuestosOrdenSection *s = p->repuestos();
    s->botonAgregar()->click();
    QTRY_VERIFY(s->dialogoAbierto());
    auto *externo = s->dialogoAbierto()->findChild<ClickablePanel *>("externo");
    QVERIFY(externo);
    externo->click();
    QTRY_VERIFY(s->dialogoAbierto() && s->dialogoAbierto()->objectName() == "repuestoExterno");
    auto *d = qobject_cast<FormDialog *>(s->dialogoAbierto());
    QVERIFY(d);
    d->findChild<TextField *>("nombreRepuesto")->setText(nombre);
    d->findChild<TextField *>("cantidadRepuesto")->setText(cantidad);
    d->findChild<TextField *>("precioRepuesto")->setText(precio);
    d->confirmButton()->click();
    if (!campo.isEmpty()) {
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<TextField *>(campo)->errorText(), mensaje);
        QCOMPARE(contarFilas("repuestos_orden"), 0);
        d->reject();
        return;
    }
    QTRY_COMPARE(s->modelo()->rowCount(), 1);
    const double importe = cantidad.toInt() * precio.toDouble();
    QCOMPARE(e.fila(id).value("costo_repuestos").toDouble(), importe);
    QVERIFY(e.barras().contains("Repuesto externo agregado"));
}

void TestOrdenDetallePages::repuestoDelInventarioPorElBuscador()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.producto("Batería", 5, 25.0);
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    p->botonEditar()->click();
    RepuestosOrdenSection *s = p->repuestos();

    // The user's hands on the two modal dialogs: "Buscar en inventario", then the product search,
    // where 6 of a stock of 5 is refused before 2 are added.
    QString errorDeMas;
    bool elegido = false;
    QTimer manos;
    QObject::connect(&manos, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *d = qobject_cast<BuscarProductoDialog *>(modal)) {
            if (d->modelo()->rowCount() != 1)
                return;
            clicFila(d->lista(), 0);
            d->cantidad()->lineEdit()->selectAll();
            teclear(d->cantidad()->lineEdit(), "6");
            errorDeMas = d->errorCantidad();
            d->cantidad()->lineEdit()->selectAll();
            teclear(d->cantidad()->lineEdit(), "2");
            d->botonAgregar()->click();
            elegido = true;
        } else if (modal) {
            if (auto *inventario = modal->findChild<ClickablePanel *>("desdeStock"))
                inventario->click();
        }
    });
    manos.start(10);
    // By the keyboard, on the active window: the focus comes back to "Agregar repuesto" once both
    // dialogs have closed and the line is in.
    e.ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.ventana));
    s->botonAgregar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s->botonAgregar(), Qt::Key_Space);
    // The dialogs open without holding the click up.
    QVERIFY(s->dialogoAbierto());
    QTRY_VERIFY(elegido);
    manos.stop();
    QTRY_VERIFY(!s->dialogoAbierto());
    // The window manager hands the window the keyboard again (offscreen, the test does).
    QApplication::setActiveWindow(&e.ventana);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->botonAgregar()));

    QCOMPARE(errorDeMas, QString("Stock insuficiente (disponible: 5)"));
    QTRY_COMPARE(s->modelo()->rowCount(), 1);
    QCOMPARE(s->modelo()->index(0).data().toString(), QString("2x Batería  $50.00"));
    QCOMPARE(SQLiteService::database()
                 .rawQuery("SELECT stock_actual FROM inventario WHERE nombre = 'Batería'")
                 .first()
                 .value("stock_actual")
                 .toInt(),
             3);
    const QVariantMap f = e.fila(id);
    QCOMPARE(f.value("costo_repuestos").toDouble(), 50.0);
    QCOMPARE(f.value("total").toDouble(), 150.0);
    QCOMPARE(p->subtotalEdicion(), 150.0);
    QVERIFY(e.barras().contains("Repuesto agregado correctamente"));
}

void TestOrdenDetallePages::editorDeCostos()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    Database &db = SQLiteService::database();
    db.execute("DELETE FROM configuracion WHERE clave IN ('taller.impuesto_habilitado', 'taller.tasa_impuesto')");
    db.execute("INSERT INTO configuracion (clave, valor) VALUES "
               "('taller.impuesto_habilitado', 'true'), ('taller.tasa_impuesto', '18')");
    const qint64 bateria = e.producto("Batería", 5, 50.0);
    e.router.go("/ordenes");
    e.router.push(QStringLiteral("/ordenes/editar/%1").arg(id),
                  {.context = &e.ventana, .onResult = [&e](const QVariant &r) { e.respuesta = r; }});
    auto *p = qobject_cast<OrdenEditarPage *>(e.router.currentPage());
    QVERIFY(p);
    QVERIFY(p->encabezado()->title().startsWith("Editar Orden #ORD-"));
    QVERIFY(p->repuestos()->agregarDeStock({bateria, 1, 50.0}));
    p->campoDescuento()->lineEdit()->setText("10");
    QCOMPARE(p->subtotal(), 150.0);
    QVERIFY(qAbs(p->impuesto() - 25.2) < 1e-9);
    QCOMPARE(p->valorTotal()->text(), QString("$165.20"));
    QVERIFY(p->filaImpuesto()->isVisible());
    QCOMPARE(p->filaImpuesto()->text(), QString("Impuesto (18%):"));
    p->botonGuardar()->click();
    QVariantMap f = e.fila(id);
    QVERIFY(qAbs(f.value("total").toDouble() - 165.2) < 1e-9);
    QVERIFY(qAbs(f.value("costo_total").toDouble() - 165.2) < 1e-9);
    QCOMPARE(f.value("descuento").toDouble(), 10.0);

    p->campoDescuento()->lineEdit()->setText("200");
    p->botonGuardar()->click();
    // The refusal reads as its sentence alone, in orange.
    QCOMPARE(e.barras().last(), QStringLiteral("El descuento debe estar entre 0 y el subtotal"));
    QCOMPARE(ultimaBarra(&e.ventana)->kind(), QStringLiteral("warning"));
    QCOMPARE(e.fila(id).value("descuento").toDouble(), 10.0);
    {
        // The refused 200 is still typed: leaving asks first.
        Respondedor si(true);
        p->encabezado()->backRequested();
        QTRY_COMPARE(si.respuestas, 1);
    }
    QTRY_VERIFY(e.respuesta.isValid());
    QVERIFY(e.respuesta.toBool());
}

namespace {

QStringList textosDe(QWidget *w)
{
    QStringList out;
    for (QLabel *l : w->findChildren<QLabel *>())
        out << l->text();
    return out;
}

} // namespace

// A Peruvian workshop: the detail page and the edit page write every amount with its symbol, its
// grouping and two decimals, and name the customer with the surname.
void TestOrdenDetallePages::nombreYMontosComoLosEscribeElTaller()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso", 222222.22);
    SQLiteService::database().update("clientes", {{"apellido", "Quispe"}}, "nombre = ?", {"Marta"});
    SQLiteService::setMultipleConfigs({{"taller.pais_codigo", "PE"}, {"taller.simbolo_moneda", "S/"}});
    e.tecnico();
    e.providers.configuracion().getTallerConfig(true);
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    QVERIFY2(textosDe(p).contains("Marta Quispe"), qPrintable(textosDe(p).join(" | ")));
    const QStringList costos = textosDe(p->tarjetaCostos());
    QVERIFY2(costos.count("S/ 222,222.22") == 2, qPrintable(costos.join(" | "))); // labour and total
    QVERIFY(costos.contains("S/ 0.00"));

    e.router.push(QStringLiteral("/ordenes/editar/%1").arg(id));
    auto *editar = qobject_cast<OrdenEditarPage *>(e.router.currentPage());
    QVERIFY(editar);
    QCOMPARE(editar->valorTotal()->text(), QString("S/ 222,222.22"));
    QVERIFY(textosDe(editar).count("S/ 222,222.22") >= 2);
    QVERIFY2(!textosDe(editar).join(" ").contains("$"), qPrintable(textosDe(editar).join(" | ")));
}

// Leaving an editor asks only when something typed would be lost.
void TestOrdenDetallePages::salirSoloPreguntaConCambios()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    // Edit mode, parts loaded, nothing typed: "Cancelar" leaves it without a question.
    p->botonEditar()->click();
    QCoreApplication::processEvents();
    QVERIFY(!p->hayCambios());
    {
        Respondedor no(false);
        p->botonCancelar()->click();
        QTRY_COMPARE(no.respuestas, 0);
    }
    QVERIFY(!p->enEdicion());
    // A part added is written at once: nothing to discard either.
    p->botonEditar()->click();
    QVERIFY(p->repuestos()->agregarExterno(QStringLiteral("Flex"), 1, 10.0));
    QVERIFY(!p->hayCambios());
    // Typed text is: the question comes, and "Cancelar" keeps the edit.
    teclear(p->campoDiagnostico()->plainTextEdit(), QStringLiteral("Flex roto"));
    QVERIFY(p->hayCambios());
    {
        Respondedor no(false);
        p->botonCancelar()->click();
        QTRY_COMPARE(no.respuestas, 1);
        QCOMPARE(no.titulo, QStringLiteral("Tienes cambios sin guardar. ¿Deseas descartarlos?"));
    }
    QVERIFY(p->enEdicion());
    // Typed and taken back again: nothing changed.
    p->campoDiagnostico()->plainTextEdit()->clear();
    QVERIFY(!p->hayCambios());
    {
        Respondedor no(false);
        p->volver();
        QTRY_COMPARE(no.respuestas, 0);
    }
    QTRY_VERIFY(e.respuesta.isValid());
    QCOMPARE(e.fila(id).value("costo_repuestos").toDouble(), 10.0);

    // The costs editor: back leaves at once without typing, asks after it.
    e.respuesta = QVariant();
    e.router.push(QStringLiteral("/ordenes/editar/%1").arg(id),
                  {.context = &e.ventana, .onResult = [&e](const QVariant &r) { e.respuesta = r; }});
    auto *ed = qobject_cast<OrdenEditarPage *>(e.router.currentPage());
    QVERIFY(ed);
    teclear(ed->campoManoObra()->lineEdit(), QStringLiteral("5"));
    {
        Respondedor no(false);
        ed->volver();
        QTRY_COMPARE(no.respuestas, 1);
    }
    QCOMPARE(e.router.currentPage(), ed);
    ed->campoManoObra()->lineEdit()->setText(QStringLiteral("100.00"));
    {
        Respondedor no(false);
        ed->volver();
        QTRY_COMPARE(no.respuestas, 0);
    }
    QTRY_VERIFY(e.respuesta.isValid());
}

// Typing in edit mode is not dropped by a side-bar entry or a path: the discard question comes
// first, "Cancelar" keeps the page in edit mode with the typing, "Descartar" leaves and writes
// nothing.
void TestOrdenDetallePages::salirDeLaEdicionPorLaBarraLateralOUnaRutaPregunta()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico({.ver = true, .crear = true, .editar = true});
    SesionPrueba::permiso(AuthService::instance().tecnicoActual()->id.value_or(0), "clientes",
                          {.ver = true, .crear = true, .editar = true});
    e.providers.configuracion().loadAllConfig();
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    p->botonEditar()->click();
    teclear(p->campoDiagnostico()->plainTextEdit(), QStringLiteral("Pin de carga flojo"));
    teclear(p->campoManoObra()->lineEdit(), QStringLiteral("5"));
    QVERIFY(p->hayCambios());
    AppSidebar *barra = e.router.shell()->sidebar();
    const QList<std::function<void()>> salidas = {
        [&] { QTest::mouseClick(barra->item(QStringLiteral("Clientes")), Qt::LeftButton); },
        [&] { e.router.go(QStringLiteral("/dashboard")); },
    };
    for (const auto &salir : salidas) {
        Respondedor no(false);
        salir();
        QTRY_COMPARE(no.respuestas, 1);
        QCOMPARE(no.titulo, QStringLiteral("Tienes cambios sin guardar. ¿Deseas descartarlos?"));
        QCOMPARE(e.router.currentPage(), p);
        QVERIFY(p->enEdicion());
        QCOMPARE(p->campoDiagnostico()->text(), QStringLiteral("Pin de carga flojo"));
    }
    {
        Respondedor si(true);
        QTest::mouseClick(barra->item(QStringLiteral("Clientes")), Qt::LeftButton);
        QTRY_COMPARE(si.respuestas, 1);
    }
    QTRY_COMPARE(e.router.location(), QStringLiteral("/clientes"));
    QVERIFY(e.fila(id).value("diagnostico").isNull());
    QCOMPARE(e.fila(id).value("costo_mano_obra").toDouble(), 100.0);
}

// A keyboard user who presses "Editar" stays in the page, and a reader announces one stop: the
// focus goes straight to the first field of the edit mode (the state), and back to "Editar" once
// "Guardar" or "Cancelar" ends it, never through the side bar while the bottom bar hides.
void TestOrdenDetallePages::editarPorTecladoDejaElFocoEnLaPagina_data()
{
    QTest::addColumn<bool>("guardar");
    QTest::newRow("Cancelar") << false;
    QTest::newRow("Guardar") << true;
}

void TestOrdenDetallePages::editarPorTecladoDejaElFocoEnLaPagina()
{
    QFETCH(bool, guardar);
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    QVERIFY(QTest::qWaitForWindowExposed(&e.ventana));
    e.ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.ventana));
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    QCoreApplication::processEvents();
    p->botonEditar()->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), p->botonEditar());

    QList<QWidget *> llegadas;
    QStringList nombres;
    QObject escucha;
    connect(qApp, &QApplication::focusChanged, &escucha, [&](QWidget *, QWidget *ahora) {
        llegadas.append(ahora);
        nombres.append(!ahora                            ? QStringLiteral("(nada)")
                       : ahora->accessibleName().isEmpty() ? QString::fromLatin1(ahora->metaObject()->className())
                                                           : ahora->accessibleName());
    });
    const auto pulsar = [&](QWidget *boton, const std::function<QWidget *()> &destino, const char *paso) {
        llegadas.clear();
        nombres.clear();
        QTest::keyClick(boton, Qt::Key_Space);
        QCoreApplication::processEvents();
        QCOMPARE(e.router.currentPage(), p);
        QWidget *esperado = destino();
        QVERIFY2(esperado, paso);
        QCOMPARE(QApplication::focusWidget(), esperado);
        QVERIFY2(llegadas == QList<QWidget *>{esperado},
                 qPrintable(QString::fromUtf8(paso) + QStringLiteral(": ") + nombres.join(QStringLiteral(" → "))));
    };

    const auto editar = [p]() -> QWidget * { return p->botonEditar(); };
    pulsar(p->botonEditar(), [p]() -> QWidget * { return p->selectorEstado() ? p->selectorEstado()->comboBox() : nullptr; },
           "Editar");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(p->enEdicion());
    if (guardar) {
        teclear(p->campoDiagnostico()->plainTextEdit(), QStringLiteral("Pin flojo"));
        p->botonGuardar()->setFocus(Qt::TabFocusReason);
        pulsar(p->botonGuardar(), editar, "Guardar");
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(e.fila(id).value("diagnostico").toString(), QStringLiteral("Pin flojo"));
    } else {
        p->botonCancelar()->setFocus(Qt::TabFocusReason);
        pulsar(p->botonCancelar(), editar, "Cancelar");
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(!p->enEdicion());
}

// The main button moved by keyboard: once the confirmed move is written and the page shows the
// new state, the focus is back on the page's own buttons, also when the last state leaves the
// main button with nothing to do.
void TestOrdenDetallePages::accionPrimariaPorTecladoDejaElFocoEnLaPagina_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("despues");
    QTest::newRow("a diagnóstico") << "recepcion" << "en_proceso";
    QTest::newRow("entrega") << "listo" << "entregado";
}

void TestOrdenDetallePages::accionPrimariaPorTecladoDejaElFocoEnLaPagina()
{
    QFETCH(QString, estado);
    QFETCH(QString, despues);
    Entorno e;
    const qint64 id = e.orden(estado);
    e.tecnico();
    QVERIFY(QTest::qWaitForWindowExposed(&e.ventana));
    e.ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.ventana));
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    p->setDialogoCasoTecnico([](QWidget *, qint64, const std::optional<QString> &, const std::optional<QString> &,
                                const std::optional<QString> &, std::function<void(bool)> listo) { listo(false); });
    QCoreApplication::processEvents();
    p->botonPrimario()->setFocus(Qt::TabFocusReason);
    {
        Respondedor si(true);
        QTest::keyClick(p->botonPrimario(), Qt::Key_Space);
        QTRY_COMPARE(si.respuestas, 1);
    }
    QTRY_COMPARE(e.fila(id).value("estado").toString(), despues);
    // Back in the window the question closed over (the window system gives it back; offscreen, the test).
    e.ventana.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e.ventana));
    QCoreApplication::processEvents();
    QWidget *foco = QApplication::focusWidget();
    QVERIFY2(foco && p->isAncestorOf(foco),
             foco ? foco->metaObject()->className() : "(nada)");
    QCOMPARE(foco, p->botonPrimario()->isEnabled() ? p->botonPrimario() : p->botonEditar());
}

// Labour and discount on the detail page and the costs editor: refused at the field with a
// message naming it (labour its own), nothing written, the page stays in its mode.
void TestOrdenDetallePages::montosFueraDeLimites_data()
{
    QTest::addColumn<bool>("editor"); // the costs editor, else the detail page's edit mode
    QTest::addColumn<bool>("manoObra");
    QTest::addColumn<QString>("texto");
    for (const bool editor : {false, true})
        for (const bool manoObra : {true, false})
            for (const char *t : {"inf", "nan", "1e308", "-1", "1e12", "12,5"})
                QTest::addRow("%s %s %s", editor ? "editor" : "detalle", manoObra ? "mano de obra" : "descuento", t)
                    << editor << manoObra << QString::fromLatin1(t);
}

void TestOrdenDetallePages::montosFueraDeLimites()
{
    QFETCH(bool, editor);
    QFETCH(bool, manoObra);
    QFETCH(QString, texto);
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    const QVariantMap antes = e.fila(id);
    TextField *campo = nullptr;
    QPushButton *guardar = nullptr;
    if (editor) {
        e.router.go("/ordenes");
        e.router.push(QStringLiteral("/ordenes/editar/%1").arg(id));
        auto *p = qobject_cast<OrdenEditarPage *>(e.router.currentPage());
        QVERIFY(p);
        campo = manoObra ? p->campoManoObra() : p->campoDescuento();
        guardar = p->botonGuardar();
    } else {
        OrdenDetallePage *p = e.abrirDetalle(id);
        p->botonEditar()->click();
        campo = manoObra ? p->campoManoObra() : p->campoDescuento();
        guardar = p->botonGuardar();
    }
    campo->lineEdit()->selectAll();
    teclear(campo->lineEdit(), texto);
    const QString mensaje = (manoObra ? QStringLiteral("La mano de obra") : QStringLiteral("El descuento")) +
                            QStringLiteral(" debe ser un número entre 0 y 999999999.99, con punto decimal");
    QCOMPARE(campo->errorText(), mensaje); // as soon as it is typed
    guardar->click();
    QCOMPARE(campo->errorText(), mensaje);
    QVERIFY2(e.barras().contains(mensaje), qPrintable(e.barras().join(" | ")));
    QCOMPARE(e.fila(id), antes);
    if (!editor)
        QVERIFY(qobject_cast<OrdenDetallePage *>(e.router.currentPage())->enEdicion());
    // The field takes a good amount again and the message goes.
    campo->lineEdit()->selectAll();
    teclear(campo->lineEdit(), QStringLiteral("12.5"));
    QCOMPARE(campo->errorText(), QString());
}

// Removing a part that leaves the discount above the new subtotal lowers the discount to it in
// the same write, says so, and the field follows: the stored total is never negative.
void TestOrdenDetallePages::quitarRepuestoBajaElDescuento()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso", 0.0);
    SQLiteService::database().update("ordenes", {{"descuento", 50.0}}, "id = ?", {id});
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    p->botonEditar()->click();
    RepuestosOrdenSection *s = p->repuestos();
    QVERIFY(s->agregarExterno(QStringLiteral("Pantalla"), 1, 100.0));
    QCOMPARE(e.fila(id).value("total").toDouble(), 50.0);
    s->pedirEliminar(0);
    auto *pregunta = qobject_cast<ConfirmDialog *>(s->dialogoAbierto());
    QVERIFY(pregunta);
    pregunta->confirmButton()->click();
    QTRY_COMPARE(s->modelo()->rowCount(), 0);
    const QVariantMap f = e.fila(id);
    QCOMPARE(f.value("subtotal").toDouble(), 0.0);
    QCOMPARE(f.value("descuento").toDouble(), 0.0);
    QCOMPARE(f.value("total").toDouble(), 0.0);
    QCOMPARE(f.value("costo_total").toDouble(), 0.0);
    // An orange bar: its mark is the warning's.
    QVERIFY2(e.barras().contains(QStringLiteral("Repuesto eliminado. El descuento bajó a $0.00, el nuevo subtotal, "
                                                "para que el total no quede negativo")),
             qPrintable(e.barras().join(" | ")));
    QCOMPARE(p->campoDescuento()->text(), QStringLiteral("0.00"));
    QCOMPARE(p->totalEdicion(), 0.0);
    // Written already: leaving the edit asks nothing.
    {
        Respondedor no(false);
        p->botonCancelar()->click();
        QTRY_COMPARE(no.respuestas, 0);
    }
    QVERIFY(!p->enEdicion());
}

void TestOrdenDetallePages::vistaPreviaAmbosFormatosEImpresionPdf()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    OrdenDetallePage *d = e.abrirDetalle(id);
    d->botonVistaPrevia()->click();
    auto *p = qobject_cast<ReciboPreviewPage *>(e.router.currentPage());
    QVERIFY(p);
    QCOMPARE(p->formato(), ReciboPreviewPage::Formato::A4);
    QVERIFY(!p->impresora());
    QTRY_VERIFY(!p->paginas().isEmpty());
    QCOMPARE(p->paginas().first().width(), 700);
    QVERIFY(p->paginas().first().height() > 900);
    p->setFormato(ReciboPreviewPage::Formato::Termica80mm);
    QVERIFY(!p->paginas().isEmpty());
    QCOMPARE(p->paginas().first().width(), 320);

    if (!PdfProbe::toolsAvailable())
        QSKIP("pdftotext is not installed");
    for (auto formato : {ReciboPreviewPage::Formato::A4, ReciboPreviewPage::Formato::Termica80mm}) {
        p->setFormato(formato);
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("impreso.pdf"));
        p->imprimirEn(printer);
        const Orden orden = Orden::fromMap(e.fila(id));
        const QByteArray herramienta =
            ReciboService::generarReciboPdf(orden, ReciboService::leerTallerConfig(), p->tipoImpresora());
        // The generation time printed on the receipt may differ by a minute; compare the rest.
        auto sinHora = [](QString t) {
            return t.remove(QRegularExpression("\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}")).simplified();
        };
        QCOMPARE(sinHora(PdfProbe::text(dir.filePath("impreso.pdf"))), sinHora(PdfProbe::text(herramienta)));
    }
}

void TestOrdenDetallePages::exportarDesdeLaVistaPrevia()
{
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    ReciboPreviewPage p(Orden::fromMap(e.fila(id)), ReciboService::leerTallerConfig());
    QTemporaryDir dir;
    p.setCarpetaExport(dir.path());
    const auto csv = p.exportarCsv();
    QVERIFY(csv);
    QVERIFY(csv->endsWith(".csv"));
    QVERIFY(QFileInfo::exists(*csv));
    const auto xlsx = p.exportarExcel();
    QVERIFY(xlsx);
    QVERIFY(QFileInfo(*xlsx).size() > 0);
}

// The action of a menu of the page's app bar, by its text; fails the test when missing.
QAction *accionDeMenu(QToolButton *boton, const QString &texto)
{
    if (!boton || !boton->menu())
        return nullptr;
    for (QAction *a : boton->menu()->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}

void TestOrdenDetallePages::ticketPorElDialogoDeImpresionEnSuPapel_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<double>("ancho");
    QTest::newRow("80 mm") << "80 mm  (Ticket)" << 226.77;
    QTest::newRow("A4") << "A4" << 595.28;
}

// "Imprimir" ▸ paper ▸ "Imprimir ahora" with the dialog's PDF printer: the page that comes out is
// the receipt's own (the ticket 80 mm wide and as tall as its content), not the printer's Letter.
void TestOrdenDetallePages::ticketPorElDialogoDeImpresionEnSuPapel()
{
    QFETCH(QString, menu);
    QFETCH(double, ancho);
    if (!PdfProbe::toolsAvailable())
        QSKIP("pdfinfo is not installed");
    Entorno e;
    const qint64 id = e.orden("listo");
    ReciboPreviewPage p(Orden::fromMap(e.fila(id)), ReciboService::leerTallerConfig());
    QTemporaryDir dir;
    const QString archivo = dir.filePath("ticket.pdf");
    QAction *papel = accionDeMenu(p.botonImprimir(), menu);
    QVERIFY(papel);
    papel->trigger();

    bool aArchivo = false;
    QTimer reloj;
    connect(&reloj, &QTimer::timeout, &reloj, [&] {
        auto *dialogo = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        reloj.stop();
        // Never a real printer of the machine: the print-to-file destination only.
        auto *destinos = dialogo->findChild<QComboBox *>(QStringLiteral("printers"));
        const int pdf = destinos ? destinos->findText(QStringLiteral("Print to File (PDF)")) : -1;
        if (pdf < 0) {
            dialogo->reject();
            return;
        }
        destinos->setCurrentIndex(pdf);
        for (QLineEdit *campo : dialogo->findChildren<QLineEdit *>())
            if (campo->objectName() == QLatin1String("filename"))
                campo->setText(archivo);
        aArchivo = true;
        dialogo->accept();
    });
    reloj.start(20);
    QAction *ahora = accionDeMenu(p.botonImprimir(), "Imprimir ahora");
    QVERIFY(ahora);
    ahora->trigger();
    if (!aArchivo)
        QSKIP("this print dialog offers no print-to-file destination");
    // The page is painted off the UI thread once the dialog closes.
    QTRY_VERIFY_WITH_TIMEOUT(PdfProbe::pageCount(archivo) == 1, 60000);
    // Qt's PDF engine writes the page box in whole points (the receipt tool's own PDF is 227 pt
    // wide too); never the printer's Letter.
    const QSizeF pagina = PdfProbe::pageSizes(archivo).value(0);
    QVERIFY2(qAbs(pagina.width() - ancho) < 0.5, qPrintable(QString::number(pagina.width())));
    if (ancho < 300) {
        // As tall as the ticket's content, as the receipt tool's own PDF.
        const QByteArray propio = ReciboService::generarReciboPdf(Orden::fromMap(e.fila(id)),
                                                                  ReciboService::leerTallerConfig(), "termica");
        QTemporaryDir otro;
        QFile f(otro.filePath("propio.pdf"));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(propio) == propio.size());
        f.close();
        QCOMPARE(pagina, PdfProbe::pageSizes(f.fileName()).value(0));
    }
    QVERIFY(PdfProbe::text(archivo).contains(Orden::fromMap(e.fila(id)).numeroOrden()));
}

// A folder that cannot be written: the bar says the export failed and why, and no file (nor a
// temporary one) is left in it.
void TestOrdenDetallePages::exportarAUnaCarpetaBloqueadaDiceQueFallo()
{
    CarpetaSoloLectura bloqueada;
    if (!bloqueada.lista())
        QSKIP("this machine cannot make a folder read-only for this user");
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    ReciboPreviewPage p(Orden::fromMap(e.fila(id)), ReciboService::leerTallerConfig());
    e.ventana.addWidget(&p);
    p.setCarpetaExport(bloqueada.ruta());
    // One sentence naming the folder, without the system's text.
    const QString sinEscritura = QStringLiteral("No se puede escribir en la carpeta «%1»; revisá sus permisos.")
                                     .arg(QDir::toNativeSeparators(bloqueada.ruta()));
    QCOMPARE(p.exportarCsv(), std::nullopt);
    QVERIFY2(e.hayBarra("Error al exportar CSV: ", sinEscritura), qPrintable(e.barras().join(" | ")));
    QCOMPARE(p.exportarExcel(), std::nullopt);
    QVERIFY2(e.hayBarra("Error al exportar Excel: ", sinEscritura), qPrintable(e.barras().join(" | ")));
    QCOMPARE(bloqueada.contenido(), QStringList());
    e.ventana.removeWidget(&p);
}

QTEST_MAIN(TestOrdenDetallePages)
void TestOrdenDetallePages::laRuedaNoCambiaElEstado()
{
    // The wheel over "Estado actual" while scrolling the edit view neither changes the state nor
    // asks to; with the focus on the drop-down it moves as usual (and asks).
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    p->botonEditar()->click();
    QVERIFY(p->selectorEstado());
    QComboBox *estado = p->selectorEstado()->comboBox();
    const int antes = estado->currentIndex();
    Respondedor no(false);
    girarRueda(estado, -1);
    girarRueda(estado, 1);
    QTest::qWait(50);
    QCOMPARE(estado->currentIndex(), antes);
    QTRY_COMPARE(no.respuestas, 0);
    QCOMPARE(e.fila(id).value("estado").toString(), QStringLiteral("en_proceso"));
    estado->setFocus();
    girarRueda(estado, -1);
    QTRY_COMPARE(no.respuestas, 1);
    QCOMPARE(e.fila(id).value("estado").toString(), QStringLiteral("en_proceso"));
}

void TestOrdenDetallePages::dialogosDeRepuestosConAccionesAccesibles()
{
    // A part added and removed only through accessibility "press" actions, as a screen reader or
    // a test driver does: every press returns at once, whatever dialog it opens.
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.producto("Batería", 5, 25.0);
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    p->botonEditar()->click();
    RepuestosOrdenSection *s = p->repuestos();
    const auto presionar = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    presionar(s->botonAgregar());
    QTRY_VERIFY(s->dialogoAbierto());
    auto *inventario = s->dialogoAbierto()->findChild<ClickablePanel *>("desdeStock");
    QVERIFY(inventario);
    presionar(inventario);
    QTRY_VERIFY(qobject_cast<BuscarProductoDialog *>(s->dialogoAbierto()));
    auto *buscador = qobject_cast<BuscarProductoDialog *>(s->dialogoAbierto());
    QTRY_COMPARE(buscador->modelo()->rowCount(), 1);
    clicFila(buscador->lista(), 0);
    presionar(buscador->botonAgregar());
    QTRY_COMPARE(s->modelo()->rowCount(), 1);
    QCOMPARE(e.fila(id).value("costo_repuestos").toDouble(), 25.0);

    s->pedirEliminar(0);
    auto *pregunta = qobject_cast<ConfirmDialog *>(s->dialogoAbierto());
    QVERIFY(pregunta);
    presionar(pregunta->confirmButton());
    QTRY_COMPARE(s->modelo()->rowCount(), 0);
    QCOMPARE(e.fila(id).value("costo_repuestos").toDouble(), 0.0);
}

void TestOrdenDetallePages::cambioDeEstadoConAccionesAccesibles_data()
{
    QTest::addColumn<bool>("confirmar");
    QTest::addColumn<QString>("estadoFinal");
    QTest::addColumn<int>("historial");
    QTest::newRow("Confirmar") << true << "listo" << 1;
    QTest::newRow("Cancelar") << false << "en_proceso" << 0;
}

void TestOrdenDetallePages::cambioDeEstadoConAccionesAccesibles()
{
    // The state change driven only by accessibility "press" actions: the press on the primary
    // button returns with the question shown, and the press on its answer decides what is stored.
    QFETCH(bool, confirmar);
    QFETCH(QString, estadoFinal);
    QFETCH(int, historial);
    Entorno e;
    const qint64 id = e.orden("en_proceso");
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    const auto presionar = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    // The press clicks a moment later (as a button's press animation does), then the question opens.
    presionar(p->botonPrimario());
    QTRY_VERIFY(p->dialogoEstado() && p->dialogoEstado()->isVisible());
    ConfirmDialog *pregunta = p->dialogoEstado();
    QCOMPARE(pregunta->titleLabel()->text(), QString("¿Confirmar cambio de estado?"));
    QCOMPARE(e.fila(id).value("estado").toString(), QString("en_proceso"));
    presionar(confirmar ? pregunta->confirmButton() : pregunta->cancelButton());
    QTRY_VERIFY(!p->dialogoEstado());
    QTRY_COMPARE(e.fila(id).value("estado").toString(), estadoFinal);
    QCOMPARE(e.historial().size(), historial);
}

void TestOrdenDetallePages::entregaConAccionesAccesibles()
{
    // Delivering through accessibility presses alone: confirming the question returns with the
    // technical-case dialog shown, and its "Sí, guardar" stores the case before the delivery.
    Entorno e;
    const qint64 id = e.orden("listo");
    SQLiteService::database().update("ordenes", {{"solucion", "Cambio de pin"}}, "id = ?", {id});
    e.tecnico();
    OrdenDetallePage *p = e.abrirDetalle(id);
    QVERIFY(p);
    const auto presionar = [](QWidget *w) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface && iface->actionInterface());
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    presionar(p->botonPrimario());
    QTRY_VERIFY(p->dialogoEstado() && p->dialogoEstado()->isVisible());
    presionar(p->dialogoEstado()->confirmButton());
    QTRY_VERIFY(p->findChild<CrearCasoTecnicoDialog *>());
    auto *caso = p->findChild<CrearCasoTecnicoDialog *>();
    QTRY_VERIFY(caso->isVisible());
    QCOMPARE(e.fila(id).value("estado").toString(), QString("listo"));
    teclear(caso->tituloField()->lineEdit(), "Pin de carga");
    presionar(caso->guardarButton());
    QTRY_COMPARE(e.fila(id).value("estado").toString(), QString("entregado"));
    const RowList casos =
        SQLiteService::database().rawQuery("SELECT titulo_tecnico, orden_id_origen FROM casos_tecnicos");
    QCOMPARE(casos.size(), 1);
    QCOMPARE(casos[0].value("titulo_tecnico").toString(), QString("Pin de carga"));
    QCOMPARE(casos[0].value("orden_id_origen").toLongLong(), id);
    QVERIFY(e.barras().contains("Caso técnico guardado"));
}

#include "tst_orden_detalle_pages.moc"
