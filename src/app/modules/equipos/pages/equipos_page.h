#pragma once

#include "core/records/equipo.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/floating_action_button.h"
#include "shell/navigation/module_page.h"

class ContentStates;
class EquipoCardDelegate;
class EquipoProvider;
class EquiposListModel;
class QLabel;
class QLineEdit;
class QListView;
class QToolButton;

// The page of "/equipos": every device of every customer, newest first, as cards with a live
// search by type, brand, model, serial number or customer. A card opens the device's detail page;
// its menu also edits and deletes it; "Nuevo Equipo" opens the editor. The list lives in the
// equipment holder; the page keeps only its search text.
//
// Rights follow the customer module: without "crear" there is no "Nuevo Equipo", without "editar"
// and "eliminar" the menu offers neither.
class EquiposPage : public ModulePage {
    Q_OBJECT
public:
    explicit EquiposPage(QWidget *parent = nullptr);

    // Reloads the holder's list and the equipment types.
    void reload() override;

    QLineEdit *campoBusqueda() const { return m_buscar; }
    QListView *lista() const { return m_lista; }
    EquiposListModel *modelo() const { return m_modelo; }
    EquipoCardDelegate *delegado() const { return m_delegado; }
    // The body shows the list, the loading ring or the empty state.
    QWidget *cuerpoActual() const;
    QWidget *estadoVacio() const;
    QLabel *textoVacio() const;
    QLabel *subtextoVacio() const;
    FloatingActionButton *botonNuevo() const { return m_nuevo; }
    QToolButton *botonRefrescar() const { return m_refrescar; }

    // What a device's card offers besides opening (its menu, the ⋮ button, the Menu key and
    // screen readers): "Ver detalle" ("ver"), "Editar" ("editar", F2) and "Eliminar" ("eliminar",
    // Delete), those the user may use, each named with the device.
    QList<RowAction> accionesFila(const QModelIndex &index);

    // What the card and its menu do.
    void verDetalle(qint64 id);
    void editarEquipo(const Equipo &equipo);
    void nuevoEquipo();
    // Asks "Eliminar equipo" and, when confirmed, deletes the device.
    void confirmarEliminar(const Equipo &equipo);
    void eliminarEquipo(qint64 id);

private:
    void _construirUi();
    void _cargar();
    void _actualizarCuerpo();
    void _actualizarTipos();
    EquipoProvider &_provider() const;

    QLineEdit *m_buscar = nullptr;
    QListView *m_lista = nullptr;
    EquiposListModel *m_modelo = nullptr;
    EquipoCardDelegate *m_delegado = nullptr;
    ContentStates *m_cuerpo = nullptr;
    FloatingActionButton *m_nuevo = nullptr;
    QToolButton *m_refrescar = nullptr;
};
