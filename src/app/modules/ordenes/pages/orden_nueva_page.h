#pragma once

#include "core/utils/reloj.h"
#include "modules/ordenes/models/borrador_orden.h"
#include "modules/ordenes/widgets/equipo_selector_widget.h"
#include "modules/ordenes/widgets/seccion_documentacion.h"
#include "shared/widgets/form_dialog.h"
#include "shell/navigation/module_page.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class BusyButton;
class Chip;
class ClienteIdField;
class FotoCapturaTile;
class QCheckBox;
class QLabel;
class QRadioButton;
class SeccionAcceso;
class SeccionAutorizaciones;
class SeccionCliente;
class SeccionDetalles;
class SeccionDocumentacion;
class SeccionEquipo;
class SeccionPresupuesto;
class SeccionProblema;
class SeccionRepuestosCostos;
class SeccionRespaldo;
class TextField;

// The intake form ("/ordenes/nueva"): everything about a device that a customer leaves at the
// workshop, kept in memory with the amounts recomputed live, and written only by "Guardar" — in
// one transaction (OrdenIngresoService), so a failed save leaves nothing behind and the form open
// with its input. After a save it offers the intake receipt and closes. Opening and saving need
// the orders module's right to create. Each card is a section widget over the page's draft of the
// order (BorradorOrden); the page puts them in one column and keeps the save.
class OrdenNuevaPage : public ModulePage {
    Q_OBJECT
public:
    static constexpr int kMaxFotos = BorradorOrden::kMaxFotos;

    // The picture picker of "Seleccionar de galería" (SeccionDocumentacion).
    using SelectorImagen = SeccionDocumentacion::SelectorImagen;
    static void setSelectorImagen(SelectorImagen selector);
    // "Now" when the form opens (the default estimated date); the system clock unless set.
    static void setReloj(Reloj reloj);

    explicit OrdenNuevaPage(QWidget *parent = nullptr);
    ~OrdenNuevaPage() override;

    void reload() override;
    void prepareToOpen() override;

    // --- For tests and the screenshot tool ---
    ClienteIdField *campoCliente() const;
    EquipoSelectorWidget *selectorEquipo() const;
    TextField *campoProblema() const;
    TextField *campoPin() const;
    QCheckBox *sinContrasena() const;
    QCheckBox *olvidoContrasena() const;
    QCheckBox *sinLimite() const;
    QCheckBox *soloDiagnostico() const;
    QRadioButton *opcionAutorizacion(const QString &clave) const;
    TextField *campoManoObra() const;
    TextField *campoDescuento() const;
    TextField *campoCondicion() const;
    TextField *campoAccesorios() const;
    TextField *campoObservaciones() const;
    FotoCapturaTile *fotosTile() const;
    TextField *campoTecnico() const;
    Chip *chipPrioridad(const QString &clave) const;
    QLabel *textoFecha() const;
    BusyButton *botonGuardar() const { return m_guardar; }
    QLabel *textoSinRepuestos() const;
    // The summary rows shown, "Etiqueta valor" each, top to bottom.
    QStringList filasResumen() const;
    // The part lines as shown: name and detail of each card.
    QStringList textosLineas() const;
    const BorradorOrden &borrador() const { return m_borrador; }
    const QList<LineaRepuestoIngreso> &lineas() const { return m_borrador.lineas(); }
    const MontosOrden &montos() const { return m_borrador.montos(); }
    const ImpuestoConfig &impuesto() const { return m_borrador.impuesto(); }
    const QDateTime &fechaEstimada() const { return m_borrador.fechaEstimada; }
    const std::optional<Equipo> &equipoElegido() const { return m_borrador.equipo; }
    const QStringList &fotos() const { return m_borrador.fotos(); }
    bool guardando() const { return m_guardando; }
    // The dialog open over the form (country check, part source, external part, product search,
    // photo source, receipt prompt), or none.
    FormDialog *dialogoAbierto() const { return m_dialogo.data(); }

    // The steps of the form.
    void _agregarRepuesto();
    void _agregarRepuestoDesdeStock();
    void _agregarRepuestoManual();
    void _quitarRepuesto(int indice);
    void _mostrarOpcionesFoto();
    void _agregarFoto(bool camara);
    void _eliminarFoto(int indice);
    void _setFechaEstimada(const QDate &dia);
    void _mostrarDatePicker();
    void _guardarOrden();
    // Whether anything was typed, picked or chosen since the form opened.
    bool hayDatosIngresados() const;
    bool hasUnsavedChanges() const override { return hayDatosIngresados(); }
    // The close control: with input in the form it asks the discard question first.
    void cerrar();

private:
    void _construirUi();
    QDate _hoy() const;
    void _cargarDatos();
    void _cargarConfigImpuesto();
    void _verificarPaisConfigurado();
    void _setGuardando(bool guardando);
    void _mostrarDialogoImprimirRecibo(qint64 ordenId);
    void _escribirIngreso(const QList<QByteArray> &fotosJpeg);
    void _abrirDialogo(FormDialog *dialogo);

    BorradorOrden m_borrador;
    bool m_guardando = false;
    bool m_paisVerificado = false;

    BusyButton *m_guardar = nullptr;
    QWidget *m_formulario = nullptr;
    SeccionCliente *m_cliente = nullptr;
    SeccionEquipo *m_equipo = nullptr;
    SeccionProblema *m_problema = nullptr;
    SeccionAcceso *m_acceso = nullptr;
    SeccionRespaldo *m_respaldo = nullptr;
    SeccionPresupuesto *m_presupuesto = nullptr;
    SeccionAutorizaciones *m_autorizaciones = nullptr;
    SeccionRepuestosCostos *m_costos = nullptr;
    SeccionDocumentacion *m_documentacion = nullptr;
    SeccionDetalles *m_detalles = nullptr;
    QPointer<FormDialog> m_dialogo;
};
