#pragma once

#include "shared/widgets/section_card.h"

#include <QDialog>
#include <QPointer>


class QLabel;
class QListView;
class QToolButton;
class RepuestosOrdenModel;

// A product taken from stock for a part line: its id, the quantity and its sale price.
struct RepuestoDeStock {
    qint64 productoId = 0;
    int cantidad = 1;
    double precioVenta = 0.0;
};

// The spare-parts card of a saved order (detail page in edit mode, edit page; read-only on the
// detail page's view). Every change is written at once by one transaction of the data layer,
// which moves the stock and recomputes the order's amounts; the list is then read again and the
// parts cost reported through costosActualizados. Failures show as red bars over the card.
class RepuestosOrdenSection : public SectionCard {
    Q_OBJECT
public:
    RepuestosOrdenSection(qint64 ordenId, bool editable, QWidget *parent = nullptr);

    // Reads the order's parts (once) and reports their cost.
    void cargar();
    double costoRepuestos() const;
    RepuestosOrdenModel *modelo() const { return m_modelo; }
    QListView *lista() const { return m_lista; }
    QLabel *vacio() const { return m_vacio; }
    QToolButton *botonAgregar() const { return m_agregar; }

    // The three writes; each answers whether it was done (else a red bar was shown).
    bool agregarDeStock(const RepuestoDeStock &eleccion);
    bool agregarExterno(const QString &nombre, int cantidad, double precio);
    bool eliminar(qint64 lineaId);

    // The dialogs around them; each opens and returns at once, and acts when it is answered.
    void mostrarSelectorTipo();
    void mostrarBuscadorProducto();
    void mostrarFormExterno();
    void pedirEliminar(int fila);
    // The dialog open now, or none.
    QDialog *dialogoAbierto() const { return m_dialogo.data(); }

Q_SIGNALS:
    void costosActualizados(double costoRepuestos);
    // A removal lowered the order's stored discount to its new subtotal (emitted before the
    // reload's costosActualizados).
    void descuentoAjustado(double descuento);

private:
    void abrirDialogo(QDialog *dialogo);

    qint64 m_ordenId;
    bool m_editable;
    RepuestosOrdenModel *m_modelo;
    QListView *m_lista;
    QLabel *m_vacio;
    QToolButton *m_agregar = nullptr;
    QPointer<QDialog> m_dialogo;
};
