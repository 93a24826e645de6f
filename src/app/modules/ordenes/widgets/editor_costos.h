#pragma once

#include "core/records/impuesto_config.h"
#include "core/records/orden_montos.h"
#include "shared/widgets/section_card.h"

#include <optional>

class QLabel;
class TextField;

// The editor of a saved order's costs, on the order's detail page (edit mode) and on its edit
// page: labour and discount typed as amounts, each refused at its field as it is typed (the
// figures then read it as 0), and the figures of those with the parts' cost and the tax in force
// worked out live. It writes nothing: the page saves what `montos()` answers, after `validar()`.
class EditorCostos : public SectionCard {
    Q_OBJECT
public:
    // How the figures are shown under the fields.
    enum class Resumen {
        // Labour, parts, discount (only when there is one), tax (only when enabled) and the total.
        Desglose,
        // One line of tax and total, shown only while the tax is enabled.
        LineaImpuesto,
    };
    // What tells one page's editor from the other's.
    struct Opciones {
        QString titulo;
        QString etiquetaManoObra = QStringLiteral("Mano de obra");
        QString iconoManoObra = QStringLiteral("handyman");
        // The placeholder of both fields, and the discount's helper line, when given.
        QString pista;
        QString ayudaDescuento;
        // The two fields side by side, or one under the other.
        bool enFila = false;
        Resumen resumen = Resumen::Desglose;
    };

    explicit EditorCostos(const Opciones &opciones, QWidget *parent = nullptr);

    // The saved amounts, shown as "0.00" and taken as what the fields are compared with.
    void cargar(double manoObra, double descuento);
    void setCostoRepuestos(double costo);
    void setImpuesto(const ImpuestoConfig &impuesto);
    // The stored discount was brought down (a part's removal lowered the subtotal): the field
    // follows and counts as saved, without a change of the form.
    void ajustarDescuento(double descuento);
    // What is typed becomes what is saved.
    void marcarGuardado();

    // The figures from what is typed, the parts' cost and the tax.
    MontosOrden montos() const;
    // Whether labour or discount differ from what was loaded or last saved.
    bool hayCambios() const;
    // Marks each refused amount at its field, labour before discount (a negative labour is its own
    // fault, not the discount's), and answers the first refusal, if any.
    std::optional<QString> validar();

    TextField *campoManoObra() const { return m_manoObra; }
    TextField *campoDescuento() const { return m_descuento; }
    // Desglose: the total's value and the tax row's caption.
    QLabel *valorTotal() const { return m_total; }
    QLabel *etiquetaImpuesto() const { return m_etiquetaImpuesto; }
    // LineaImpuesto: the tax line.
    QLabel *lineaImpuesto() const { return m_lineaImpuesto; }

Q_SIGNALS:
    // Labour or discount was typed; the fields' marks and the figures are already up to date.
    void montosEditados();

private:
    void _actualizarResumen();

    Opciones m_opciones;
    ImpuestoConfig m_impuesto;
    double m_costoRepuestos = 0.0;
    QString m_manoObraGuardada;
    QString m_descuentoGuardado;

    TextField *m_manoObra = nullptr;
    TextField *m_descuento = nullptr;
    QLabel *m_manoObraValor = nullptr;
    QLabel *m_repuestosValor = nullptr;
    QLabel *m_etiquetaDescuento = nullptr;
    QLabel *m_descuentoValor = nullptr;
    QLabel *m_etiquetaImpuesto = nullptr;
    QLabel *m_impuestoValor = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_lineaImpuesto = nullptr;
};
