#pragma once

#include "shell/navigation/module_page.h"
#include "core/records/impuesto_config.h"
#include "core/records/orden_montos.h"
#include "shared/widgets/confirm_dialog.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <span>
#include <utility>

class ContentStates;
class DetailTopBar;
class EditorCostos;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class RepuestosOrdenSection;
class SectionCard;
class TextField;
struct Orden;
struct TallerConfig;

// One saved work order: a read-only view whose main button moves the order one step along the
// state table, and an edit mode ("Editar") for diagnosis, solution, labour, discount, parts and
// the state. Every write goes through OrdenEstadoService (one transaction each, rights checked
// there too); the controls are offered only with the right to edit orders. Closing hands back
// whether at least one save succeeded, so the board reloads only then.
class OrdenDetallePage : public ModulePage {
    Q_OBJECT
public:
    explicit OrdenDetallePage(qint64 ordenId, QWidget *parent = nullptr);

    // Reads the order (and the tax setting) again.
    void reload() override;

    qint64 ordenId() const { return m_ordenId; }
    const std::optional<QVariantMap> &orden() const { return m_orden; }
    bool enEdicion() const { return m_enEdicion; }
    bool hayCambios() const { return m_hayCambios; }
    // Changes typed in edit mode and not saved.
    bool hasUnsavedChanges() const override { return m_hayCambios && m_enEdicion; }
    bool guardado() const { return m_guardado; }
    QString estadoSeleccionado() const { return m_estadoSeleccionado; }
    bool puedeEditar() const;

    DetailTopBar *encabezado() const { return m_barra; }
    ContentStates *estados() const { return m_estados; }
    QPushButton *botonPrimario() const { return m_primario; }
    QPushButton *botonEditar() const { return m_editar; }
    QPushButton *botonGuardar() const { return m_guardar; }
    QPushButton *botonCancelar() const { return m_cancelar; }
    QToolButton *botonVistaPrevia() const { return m_vistaPrevia; }
    QToolButton *botonImprimir() const { return m_imprimir; }
    TextField *campoDiagnostico() const { return m_diagnostico; }
    TextField *campoSolucion() const { return m_solucion; }
    // The costs' editor and its fields, in edit mode.
    EditorCostos *editorCostos() const { return m_editorCostos; }
    TextField *campoManoObra() const;
    TextField *campoDescuento() const;
    TextField *selectorEstado() const { return m_selectorEstado; }
    RepuestosOrdenSection *repuestos() const { return m_repuestos; }
    SectionCard *tarjetaCostos() const { return m_costos; }
    QLabel *lineaImpuesto() const;
    QLabel *etiquetaAtrasada() const { return m_atrasada; }
    QWidget *contenido() const { return m_contenido; }

    // The edit-mode figures from the fields.
    double subtotalEdicion() const;
    double descuentoEdicion() const;
    double totalEdicion() const;

    // What the controls do.
    void alternarEdicion();
    void cancelarEdicion();
    bool guardarCambios();
    // Checks the move against the saved state and asks for confirmation, returning at once;
    // `siConfirma` runs on "Confirmar" (on delivery after the technical case), never once the page
    // is gone.
    void confirmarCambioEstado(const QString &destino, std::function<void()> siConfirma);
    // The state-change question while it is shown.
    ConfirmDialog *dialogoEstado() const { return m_dialogoEstado; }
    void accionPrimaria();
    void elegirEstado(const QString &clave);
    void imprimirRecibo();
    void vistaPrevia();
    // Back arrow: asks before discarding changes, then closes with the page's answer.
    void volver();

    // The technical-case dialog offered on delivery (replaceable for tests): opened over the page,
    // it calls back with whether a case was stored once it closes.
    using DialogoCasoTecnico =
        std::function<void(QWidget *, qint64, const std::optional<QString> &, const std::optional<QString> &,
                           const std::optional<QString> &, std::function<void(bool)>)>;
    void setDialogoCasoTecnico(DialogoCasoTecnico dialogo) { m_casoTecnico = std::move(dialogo); }

private:
    void _construirUi();
    void _construirContenido();
    // The cards of the content, top to bottom; each is built for the order read last.
    SectionCard *_tarjetaCabecera(const QString &titulo, const Orden &orden);
    SectionCard *_tarjetaInformacion();
    SectionCard *_tarjetaEstado();
    SectionCard *_tarjetaDiagnosticoEdicion();
    void _agregarTextosOrden();
    RepuestosOrdenSection *_seccionRepuestos();
    EditorCostos *_editorCostos();
    SectionCard *_tarjetaTimeline(const Orden &orden);
    void _llenarCamposDesdeOrden();
    void _actualizarCifras();
    void _actualizarBarra();
    // Moves the keyboard focus into the page when it sits in one of `partes` about to hide.
    void _llevarFocoAntesDeOcultar(std::span<const std::pair<QWidget *, bool>> partes);
    // Leaves edit mode dropping what was typed.
    void _descartarEdicion();
    MontosOrden _montosEdicion() const;
    // Whether the edit-mode fields or the chosen state differ from the loaded order.
    bool _difiereDeLoGuardado() const;
    // Marks each amount outside its bounds at its field and shows the first refusal; answers
    // whether all pass.
    bool _validarMontos();
    std::optional<std::pair<Orden, TallerConfig>> _ordenYTaller();

    qint64 m_ordenId;
    std::optional<QVariantMap> m_orden;
    ImpuestoConfig m_impuesto;
    bool m_enEdicion = false;
    bool m_hayCambios = false;
    bool m_guardado = false;
    bool m_guardando = false;
    QString m_estadoSeleccionado;
    double m_costoRepuestos = 0.0;
    DialogoCasoTecnico m_casoTecnico;
    QPointer<ConfirmDialog> m_dialogoEstado;

    DetailTopBar *m_barra = nullptr;
    QToolButton *m_vistaPrevia = nullptr;
    QToolButton *m_imprimir = nullptr;
    QPushButton *m_cancelar = nullptr;
    QPushButton *m_guardar = nullptr;
    ContentStates *m_estados = nullptr;
    QWidget *m_contenido = nullptr;
    QVBoxLayout *m_columna = nullptr;
    QWidget *m_barraInferior = nullptr;
    QPushButton *m_editar = nullptr;
    QPushButton *m_primario = nullptr;

    TextField *m_diagnostico = nullptr;
    TextField *m_solucion = nullptr;
    EditorCostos *m_editorCostos = nullptr;
    TextField *m_selectorEstado = nullptr;
    RepuestosOrdenSection *m_repuestos = nullptr;
    SectionCard *m_costos = nullptr;
    QLabel *m_atrasada = nullptr;
};
