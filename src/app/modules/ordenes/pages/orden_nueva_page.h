#pragma once

#include "shell/navigation/module_page.h"
#include "shared/models/orden_montos.h"
#include "modules/ordenes/services/orden_ingreso_service.h"
#include "modules/ordenes/widgets/equipo_selector_widget.h"
#include "shared/models/cliente.h"
#include "shared/models/equipo.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class BusyButton;
class Chip;
class ClienteIdField;
#include "shared/widgets/form_dialog.h"
#include "core/utils/reloj.h"
class FotoCapturaTile;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class SectionCard;
class TextField;

// The intake form ("/ordenes/nueva"): everything about a device that a customer leaves at the
// workshop, kept in memory with the amounts recomputed live, and written only by "Guardar" — in
// one transaction (OrdenIngresoService), so a failed save leaves nothing behind and the form open
// with its input. After a save it offers the intake receipt and closes. Opening and saving need
// the orders module's right to create.
class OrdenNuevaPage : public ModulePage {
    Q_OBJECT
public:
    static constexpr int kMaxFotos = 6;

    // The picture picker of "Seleccionar de galería": a file path, empty when cancelled. A file
    // dialog unless a test sets its own.
    using SelectorImagen = std::function<QString(QWidget *parent)>;
    static void setSelectorImagen(SelectorImagen selector);
    // "Now" when the form opens (the default estimated date); the system clock unless set.
    static void setReloj(Reloj reloj);

    explicit OrdenNuevaPage(QWidget *parent = nullptr);

    void recargar() override;

    // --- For tests and the screenshot tool ---
    ClienteIdField *campoCliente() const { return m_cliente; }
    EquipoSelectorWidget *selectorEquipo() const { return m_selector; }
    TextField *campoProblema() const { return m_problema; }
    TextField *campoPin() const { return m_pin; }
    QCheckBox *sinContrasena() const { return m_sinPin; }
    QCheckBox *olvidoContrasena() const { return m_olvido; }
    QRadioButton *opcionRespaldo(const QString &clave) const;
    QCheckBox *sinLimite() const { return m_sinLimite; }
    QCheckBox *soloDiagnostico() const { return m_soloDiagnostico; }
    QRadioButton *opcionAutorizacion(const QString &clave) const;
    TextField *campoManoObra() const { return m_manoObra; }
    TextField *campoDescuento() const { return m_descuento; }
    TextField *campoCondicion() const { return m_condicion; }
    TextField *campoAccesorios() const { return m_accesorios; }
    TextField *campoObservaciones() const { return m_observaciones; }
    FotoCapturaTile *fotosTile() const { return m_fotosTile; }
    TextField *campoTecnico() const { return m_tecnico; }
    Chip *chipPrioridad(const QString &clave) const;
    QLabel *textoFecha() const { return m_textoFecha; }
    BusyButton *botonGuardar() const { return m_guardar; }
    QLabel *textoSinRepuestos() const { return m_sinRepuestos; }
    // The summary rows shown, "Etiqueta valor" each, top to bottom.
    QStringList filasResumen() const;
    // The part lines as shown: name and detail of each card.
    QStringList textosLineas() const;
    const QList<LineaRepuestoIngreso> &lineas() const { return m_lineas; }
    const MontosOrden &montos() const { return m_montos; }
    const ImpuestoConfig &impuesto() const { return m_impuesto; }
    const QDateTime &fechaEstimada() const { return m_fechaEstimada; }
    const std::optional<Equipo> &equipoElegido() const { return m_equipo; }
    const QStringList &fotos() const { return m_fotos; }
    bool guardando() const { return m_guardando; }
    // The dialog open over the form (country check, part source, external part, product search,
    // photo source, receipt prompt), or none.
    FormDialog *dialogoAbierto() const { return m_dialogo.data(); }

    // The steps of the form.
    void _agregarRepuesto();
    void _agregarRepuestoDesdeStock();
    void _agregarRepuestoManual();
    void _agregarLineaDeStock(const Producto &producto, int cantidad);
    void _quitarRepuesto(int indice);
    void _mostrarOpcionesFoto();
    void _agregarFoto(bool camara);
    void _eliminarFoto(int indice);
    void _setFechaEstimada(const QDate &dia);
    void _mostrarDatePicker();
    void _guardarOrden();
    // Whether anything was typed, picked or chosen since the form opened.
    bool hayDatosIngresados() const;
    bool hayCambiosSinGuardar() const override { return hayDatosIngresados(); }
    // The close control: with input in the form it asks the discard question first.
    void cerrar();

private:
    void _buildUi();
    SectionCard *_buildSection(const QString &icono, const QString &titulo);
    void _buildClienteForm(QVBoxLayout *col);
    void _buildEquipoForm(QVBoxLayout *col);
    void _buildProblemaForm(QVBoxLayout *col);
    void _buildAccesoForm(QVBoxLayout *col);
    void _buildRespaldoForm(QVBoxLayout *col);
    void _buildPresupuestoForm(QVBoxLayout *col);
    void _buildAutorizacionesForm(QVBoxLayout *col);
    void _buildRepuestosCostosForm(QVBoxLayout *col);
    void _buildDocumentacionForm(QVBoxLayout *col);
    void _buildDetallesForm(QVBoxLayout *col);
    QWidget *_buildCostoRow(const QString &etiqueta, QLabel **valor);

    QDateTime _calcularFechaEstimada() const;
    void _cargarTecnicos();
    void _cargarConfigImpuesto();
    void _verificarPaisConfigurado();
    void _actualizarCostoTotal();
    double _costoRepuestos() const;
    void _mostrarLineas();
    void _actualizarAcceso();
    void _actualizarPresupuesto();
    void _actualizarRespaldo();
    void _mostrarDialogoImprimirRecibo(qint64 ordenId);
    void _escribirIngreso(const QList<QByteArray> &fotosJpeg);
    IngresoOrden _ingreso() const;
    void _abrirDialogo(FormDialog *dialogo);
    // Leaving the form: runs `salir` at once when there is nothing to lose, or once the user
    // chooses "Descartar"; never while saving.

    // Form state.
    std::optional<Cliente> m_clienteElegido;
    std::optional<Equipo> m_equipo;
    CamposEquipoNuevo m_nuevo;
    QList<LineaRepuestoIngreso> m_lineas;
    QStringList m_fotos;
    ImpuestoConfig m_impuesto;
    MontosOrden m_montos;
    QDateTime m_fechaEstimada;
    QDateTime m_fechaEstimadaInicial;
    QString m_prioridad = PrioridadOrden::porDefecto();
    bool m_guardando = false;
    bool m_paisVerificado = false;

    // Widgets.
    BusyButton *m_guardar = nullptr;
    ClienteIdField *m_cliente = nullptr;
    EquipoSelectorWidget *m_selector = nullptr;
    TextField *m_problema = nullptr;
    TextField *m_pin = nullptr;
    QCheckBox *m_sinPin = nullptr;
    QCheckBox *m_olvido = nullptr;
    QButtonGroup *m_respaldo = nullptr;
    TextField *m_datosRespaldo = nullptr;
    TextField *m_presupuesto = nullptr;
    QCheckBox *m_sinLimite = nullptr;
    QCheckBox *m_soloDiagnostico = nullptr;
    QButtonGroup *m_autorizacion = nullptr;
    TextField *m_manoObra = nullptr;
    TextField *m_descuento = nullptr;
    QVBoxLayout *m_lineasLayout = nullptr;
    QLabel *m_sinRepuestos = nullptr;
    QLabel *m_valorManoObra = nullptr;
    QLabel *m_valorRepuestos = nullptr;
    QLabel *m_valorDescuento = nullptr;
    QLabel *m_valorImpuesto = nullptr;
    QLabel *m_etiquetaImpuesto = nullptr;
    QLabel *m_valorTotal = nullptr;
    QWidget *m_filaDescuento = nullptr;
    QWidget *m_filaImpuesto = nullptr;
    QWidget *m_resumen = nullptr;
    TextField *m_condicion = nullptr;
    TextField *m_accesorios = nullptr;
    TextField *m_observaciones = nullptr;
    FotoCapturaTile *m_fotosTile = nullptr;
    TextField *m_tecnico = nullptr;
    QLabel *m_sinTecnicos = nullptr;
    QWidget *m_cajaSinTecnicos = nullptr;
    QButtonGroup *m_prioridades = nullptr;
    QLabel *m_textoFecha = nullptr;
    QPointer<FormDialog> m_dialogo;
};
