#pragma once

#include "core/records/producto.h"
#include "shared/widgets/form_dialog.h"

#include <optional>

class ActivatableListView;
class PanelFrame;
class ProductosBusquedaModel;
class QLabel;
class QStackedWidget;
class SearchField;
class TextField;
class EmptyState;

// A product taken from stock with its quantity (1 up to the product's stock when it was read).
struct ProductoElegido {
    Producto producto;
    int cantidad = 1;
};

// The dialog through which a spare part is taken from stock: the products by name, read a page at
// a time as the list is scrolled and searched by name or code in the database as the user types,
// one product with stock chosen, and a quantity from 1 to its stock. It writes nothing; "Agregar"
// emits productoElegido and closes, "Cancelar" and × close without an answer. Open it with open()
// and connect productoElegido.
class BuscarProductoDialog : public FormDialog {
    Q_OBJECT
public:
    explicit BuscarProductoDialog(QWidget *parent = nullptr);

    ProductosBusquedaModel *modelo() const { return m_modelo; }
    SearchField *busqueda() const { return m_busqueda; }
    ActivatableListView *lista() const { return m_lista; }
    TextField *cantidad() const { return m_cantidad; }
    QPushButton *botonAgregar() const { return confirmButton(); }
    QWidget *panelElegido() const { return m_panel; }
    EmptyState *vacio() const { return m_vacio; }
    const std::optional<Producto> &productoSeleccionado() const { return m_seleccionado; }
    QString errorCantidad() const { return m_errorCantidad.value_or(QString()); }

    void _cargarProductos();
    void _elegirFila(int fila);
    void _confirmarSeleccion();

Q_SIGNALS:
    void productoElegido(const ProductoElegido &eleccion);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _filtrarProductos(const QString &texto);
    void _validarCantidad();
    void _actualizar();

    ProductosBusquedaModel *m_modelo;
    SearchField *m_busqueda;
    QStackedWidget *m_cuerpo;
    ActivatableListView *m_lista;
    EmptyState *m_vacio;
    QWidget *m_panel;
    QLabel *m_nombreElegido;
    QLabel *m_stockElegido;
    TextField *m_cantidad;
    std::optional<Producto> m_seleccionado;
    std::optional<QString> m_errorCantidad;
    bool m_cargando = true;
};
