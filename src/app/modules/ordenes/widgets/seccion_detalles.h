#pragma once

#include "modules/ordenes/widgets/ingreso_secciones.h"

class Chip;

// "Detalles adicionales" of the intake form: the technician (a notice instead while none is
// registered), the priority chips and the estimated date with its picker.
class SeccionDetalles : public SectionCard {
    Q_OBJECT
public:
    SeccionDetalles(BorradorOrden &borrador, IngresoUi::Dialogos dialogos, QWidget *parent = nullptr);

    TextField *campoTecnico() const { return m_tecnico; }
    Chip *chipPrioridad(const QString &clave) const;
    QLabel *textoFecha() const { return m_textoFecha; }

    // The registered technicians' names; none leaves the notice in the field's place.
    void cargarTecnicos();
    // A day chosen for the estimated date; an invalid one only shows the draft's date again.
    void setFechaEstimada(const QDate &dia);
    // The date picker, from `hoy` to a year later.
    void mostrarDatePicker(const QDate &hoy);

signals:
    // "Cambiar fecha estimada": the page knows what day it is.
    void cambiarFechaSolicitada();

private:
    void _construirTecnico();
    void _construirPrioridad();
    void _construirFecha();

    BorradorOrden &m_borrador;
    IngresoUi::Dialogos m_dialogos;
    TextField *m_tecnico = nullptr;
    QWidget *m_cajaSinTecnicos = nullptr;
    QButtonGroup *m_prioridades = nullptr;
    QLabel *m_textoFecha = nullptr;
};
