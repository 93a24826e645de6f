#pragma once

#include "modules/ordenes/services/orden_ingreso_service.h"
#include "core/records/cliente.h"
#include "core/records/equipo.h"
#include "core/records/impuesto_config.h"
#include "core/records/orden_montos.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The four texts of a new device as the intake form takes them (each trimmed, possibly empty).
struct CamposEquipoNuevo {
    QString tipo;
    QString marca;
    QString modelo;
    QString serie;
};

// What the intake form holds before "Guardar", without its widgets: each section writes what is
// typed or picked here, the part lines, amounts and pending photos live here, and the save reads
// the order to write from here. The amounts are recomputed whenever labour, a part line, the
// discount or the tax setting changes, so the figures shown are always those of the form.
class BorradorOrden {
public:
    static constexpr int kMaxFotos = 6;

    // `fechaEstimada`: the default estimated date when the form opens.
    explicit BorradorOrden(const QDateTime &fechaEstimada = QDateTime());
    // A form built before it opened starts from the default date of its opening; nothing typed yet.
    void fijarFechaInicial(const QDateTime &fecha) { fechaEstimada = m_fechaEstimadaInicial = fecha; }

    // --- Customer and device ---
    std::optional<Cliente> cliente;
    QString textoCliente; // what stands in the customer search, picked or not
    std::optional<Equipo> equipo; // a registered device of the customer
    CamposEquipoNuevo nuevo;      // else the new device's fields
    // A registered device picked (or the choice withdrawn): its type stands as the new one's.
    void elegirEquipo(const std::optional<Equipo> &elegido);
    // The new device's fields changed: no registered device stays picked.
    void setCamposNuevos(const CamposEquipoNuevo &campos);

    // --- Intake values, as typed ---
    QString problema;
    QString pin;
    bool sinContrasena = false;
    bool olvidoContrasena = false;
    QString respaldo = OpcionRespaldo::porDefecto();
    QString datosRespaldo;
    QString presupuesto;
    bool sinLimite = false;
    bool soloDiagnostico = false;
    QString autorizacion = TipoAutorizacion::porDefecto();
    QString condicion;
    QString accesorios;
    QString observaciones;
    std::optional<QString> tecnico;
    QString prioridad = PrioridadOrden::porDefecto();
    QDateTime fechaEstimada;
    // The budget counts unless one of its two boxes is ticked.
    bool presupuestoCuenta() const { return !sinLimite && !soloDiagnostico; }

    // --- Amounts ---
    void setManoObra(const QString &texto);
    void setDescuento(const QString &texto);
    void setImpuesto(const ImpuestoConfig &impuesto);
    const QString &manoObra() const { return m_manoObra; }
    const QString &descuento() const { return m_descuento; }
    const ImpuestoConfig &impuesto() const { return m_impuesto; }
    const MontosOrden &montos() const { return m_montos; }
    double costoRepuestos() const { return m_montos.repuestos; }
    // Whether the discount lies within 0 and the subtotal.
    bool descuentoValido() const;

    // --- Part lines ---
    const QList<LineaRepuestoIngreso> &lineas() const { return m_lineas; }
    // More of a product from stock (OrdenIngresoService::agregarDesdeStock): the refusal, or none.
    std::optional<QString> agregarDesdeStock(const Producto &producto, int cantidad);
    // An external part, already checked by its dialog; never merged with another line.
    void agregarExterno(const QString &nombre, int cantidad, double precioUnitario);
    bool quitarLinea(int indice);

    // --- Pending photos (picture files, encoded only by the save) ---
    const QStringList &fotos() const { return m_fotos; }
    bool admiteFotos() const { return m_fotos.size() < kMaxFotos; }
    bool agregarFoto(const QString &ruta);
    bool quitarFoto(int indice);

    // --- Checks before saving ---
    // The amount refusals, each for its field: labour, the discount's bounds and the budget while
    // it counts; the discount's place within the subtotal goes to the discount when its text holds.
    struct ErroresMontos {
        std::optional<QString> manoObra;
        std::optional<QString> descuento;
        std::optional<QString> presupuesto;
        bool alguno() const { return manoObra || descuento || presupuesto; }
    };
    ErroresMontos erroresMontos() const;
    // What is still missing once the fields hold: a customer, then a device.
    enum class Falta { Nada, Cliente, Equipo };
    Falta falta() const;

    // Whether anything was typed, picked or chosen since the form opened.
    bool hayDatos() const;
    // The intake to write (without its photos' bytes).
    IngresoOrden ingreso() const;

private:
    void _recalcular();
    auto _entradas() const;

    QString m_manoObra = QStringLiteral("0.00");
    QString m_descuento = QStringLiteral("0.00");
    ImpuestoConfig m_impuesto;
    MontosOrden m_montos;
    QList<LineaRepuestoIngreso> m_lineas;
    QStringList m_fotos;
    QDateTime m_fechaEstimadaInicial;
};
