#pragma once

#include "shell/navigation/module_page.h"
#include <QList>
#include <QVariantMap>

#include <QDialog>
#include <QPointer>
#include <QVariantMap>

#include <optional>

class AvatarLetter;
class ClienteFormDialog;
class Badge;
class DetailTopBar;
class IconButton;
class QToolButton;
class OrdenesClienteModel;
class QLabel;
class QListView;
class QStackedWidget;
class QVBoxLayout;

// One customer (route "/clientes/:id"): a card with the contact data and, when there is any, the
// fiscal data, then the customer's work orders, newest intake first, each opening the order's
// detail page. The customer is edited in ClienteFormDialog (the page reloads after a saved edit)
// and deleted, together with its devices, their photos and physical-condition rows, only while no
// order refers to it; after a deletion the page closes answering true.
//
// Editing and deleting need the signed-in user's rights to edit and to delete customers; without
// them the page does not offer the action.
class ClienteDetallePage : public ModulePage {
    Q_OBJECT
public:
    explicit ClienteDetallePage(qint64 clienteId, QWidget *parent = nullptr);

    void reload() override;

    qint64 clienteId() const { return m_clienteId; }
    bool isLoading() const { return m_cargando; }
    const std::optional<QVariantMap> &cliente() const { return m_cliente; }
    const QList<QVariantMap> &ordenes() const { return m_ordenes; }

    QLabel *titleLabel() const;
    QToolButton *backButton() const { return m_volver; }
    IconButton *editButton() const { return m_editar; }
    IconButton *deleteButton() const { return m_eliminar; }
    QLabel *notFoundLabel() const { return m_noEncontrado; }
    QStackedWidget *body() const { return m_cuerpo; }
    // The customer card's parts, rebuilt at every load.
    QWidget *card() const { return m_tarjeta; }
    QLabel *orderCountLabel() const { return m_cantidadOrdenes; }
    QListView *ordersView() const { return m_listaOrdenes; }
    OrdenesClienteModel *ordersModel() const { return m_modeloOrdenes; }
    // The dialog the page has open (edit form, delete question or refusal), if any.
    QDialog *openDialog() const { return m_dialogo; }

    // Opens the order of a row of the orders list, as a click on it does.
    void abrirOrden(int fila);

private:
    void _cargarDatos();
    void _eliminarCliente();
    void _mostrarFormularioEditar();
    void _mostrar();
    void _borrarDefinitivamente();
    QWidget *_construirClienteCard(QWidget *parent);
    QWidget *_construirFieldRow(const QString &icono, const QString &etiqueta, const QString &valor,
                                const QString &columna, QWidget *parent);
    QWidget *_construirOrdenesSection(QWidget *parent);

    qint64 m_clienteId;
    bool m_cargando = true;
    std::optional<QVariantMap> m_cliente;
    QList<QVariantMap> m_ordenes;

    DetailTopBar *m_barra = nullptr;
    QToolButton *m_volver = nullptr;
    IconButton *m_editar = nullptr;
    IconButton *m_eliminar = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_paginaCargando = nullptr;
    QLabel *m_noEncontrado = nullptr;
    QWidget *m_paginaContenido = nullptr;
    QVBoxLayout *m_contenido = nullptr;
    QWidget *m_tarjeta = nullptr;
    QLabel *m_cantidadOrdenes = nullptr;
    QListView *m_listaOrdenes = nullptr;
    OrdenesClienteModel *m_modeloOrdenes = nullptr;
    QPointer<QDialog> m_dialogo;
};
