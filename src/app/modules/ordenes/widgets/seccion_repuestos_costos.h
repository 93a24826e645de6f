#pragma once

#include "modules/ordenes/widgets/ingreso_secciones.h"

#include <QStringList>

class QVBoxLayout;

// "Repuestos y Costos" of the intake form: labour, the part lines (from stock or external, each
// with its remove button), the discount and the summary of the draft's amounts, recomputed as
// anything of them changes. Each amount is refused at its field as it is typed.
class SeccionRepuestosCostos : public SectionCard {
    Q_OBJECT
public:
    SeccionRepuestosCostos(BorradorOrden &borrador, IngresoUi::Dialogos dialogos, QWidget *parent = nullptr);

    TextField *campoManoObra() const { return m_manoObra; }
    TextField *campoDescuento() const { return m_descuento; }
    QLabel *textoSinRepuestos() const { return m_sinRepuestos; }
    // The summary rows shown, "Etiqueta valor" each, top to bottom.
    QStringList filasResumen() const;
    // The part lines as shown: name and detail of each card.
    QStringList textosLineas() const;

    // "Agregar repuesto": where from (stock or external), then that dialog.
    void agregarRepuesto();
    void agregarDesdeStock();
    void agregarManual();
    void agregarLineaDeStock(const Producto &producto, int cantidad);
    void quitarRepuesto(int indice);
    // Shows the draft's amounts (after the tax setting changed, say).
    void mostrarMontos();

private:
    void _mostrarLineas();
    void _avisarAgregado(const QString &nombre);
    QWidget *_lineaCard(int indice);
    QWidget *_construirResumen();
    QWidget *_construirCostoRow(const QString &etiqueta, QLabel **valor);

    BorradorOrden &m_borrador;
    IngresoUi::Dialogos m_dialogos;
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
};
