#pragma once

#include "core/records/cliente.h"

#include <QWidget>

#include <functional>
#include <optional>

class ActivatableListView;
class ClienteSugerenciasModel;
class IconButton;
class IconHeading;
class InfoRows;
class PanelFrame;
class QLabel;
class QPushButton;
class TextField;

// The customer step of the intake form: a search box that asks the database for a few customers
// as the user types (by name, surname or phone, case and accents ignored), the suggestions under it, a card for the chosen customer, and a pointer to the customers module
// while none is chosen. It only picks an existing customer and reports the choice (or none when
// the choice is withdrawn) through clienteCambiado; it never creates or changes a customer.
class ClienteIdField : public QWidget {
    Q_OBJECT
public:
    explicit ClienteIdField(QWidget *parent = nullptr);

    const std::optional<Cliente> &clienteElegido() const { return m_elegido; }

    TextField *busqueda() const { return m_busqueda; }
    ActivatableListView *sugerencias() const { return m_lista; }
    ClienteSugerenciasModel *modelo() const { return m_modelo; }
    PanelFrame *tarjeta() const { return m_tarjeta; }
    PanelFrame *avisoNuevo() const { return m_aviso; }
    QPushButton *botonIrAClientes() const { return m_irAClientes; }
    IconButton *botonLimpiar() const { return m_limpiar; }
    // The labelled rows of the chosen customer's card ("Nombre", "Teléfono", ...).
    QStringList filasTarjeta() const;

    void _seleccionarCliente(const Cliente &cliente, bool porTeclado = false);
    void _limpiarBusqueda();

Q_SIGNALS:
    void clienteCambiado(const std::optional<Cliente> &cliente);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _onTextoEditado(const QString &texto);
    void _filtrarClientes(const QString &texto);
    void _mostrarLista(bool mostrar);
    void _actualizar();
    void _llenarTarjeta();

    TextField *m_busqueda;
    IconButton *m_limpiar;
    ClienteSugerenciasModel *m_modelo;
    ActivatableListView *m_lista;
    PanelFrame *m_tarjeta;
    IconHeading *m_cabeceraTarjeta;
    InfoRows *m_filas;
    PanelFrame *m_aviso;
    QPushButton *m_irAClientes;
    std::optional<Cliente> m_elegido;
    bool m_listaVisible = false;
    bool m_seleccionando = false;
};
