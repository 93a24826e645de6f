#pragma once

#include "shell/navigation/module_page.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"
#include "shared/widgets/floating_action_button.h"

#include <QPointer>

class Badge;
class ClienteListModel;
class ContentStates;
class EmptyState;
class IconButton;
class ListPageFrame;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The customer list (route "/clientes"): every customer with a live search over name, phone and
// e-mail and a counter; opens a customer's detail page, the new-customer page, the import dialog
// and the CSV export. It keeps its own copy of the rows and loads them again when it opens, on
// "Actualizar", after the new-customer page or the import dialog has closed and after a customer
// was deleted on its detail page (not after an edit there).
//
// Creating and importing need the signed-in user's right to create customers; without it the
// "Nuevo Cliente" button and the import entry are not offered.
class ClientesPage : public ModulePage {
    Q_OBJECT
public:
    explicit ClientesPage(QWidget *parent = nullptr);

    void reload() override;

    // The folder the export writes to; empty (the default) is the downloads folder.
    void setCarpetaExportacion(const QString &carpeta) { m_carpetaExportacion = carpeta; }

    bool isLoading() const { return m_cargando; }
    ClienteListModel *model() const { return m_model; }
    QLineEdit *searchField() const { return m_buscar; }
    QAction *clearSearchAction() const { return m_limpiar; }
    QListView *listView() const { return m_lista; }
    Badge *counterBadge() const { return m_contador; }
    QLabel *emptyTitle() const;
    QLabel *emptySubtitle() const;
    // "Crear mi primer cliente" under an empty list, for a user who may create customers.
    QPushButton *emptyButton() const;
    IconButton *refreshButton() const { return m_actualizar; }
    IconButton *optionsButton() const { return m_opciones; }
    QAction *exportAction() const { return m_exportar; }
    QAction *importAction() const { return m_importar; }
    FloatingActionButton *newButton() const { return m_nuevo; }
    ContentStates *body() const { return m_cuerpo; }
    // The import dialog while it is open.
    ImportClientesDialog *importDialog() const { return m_dialogoImportar; }

    // Opens the customer of a shown row, as a click on it does.
    void abrirFila(int fila);

private:
    void _cargarClientes();
    void _aplicarFiltro(const QString &texto);
    void _importarClientes();
    void _exportarClientes();
    void _abrirNuevo();
    void _actualizarCuerpo();
    void _construirHeader();
    QWidget *_construirListaClientes();

    ClienteListModel *m_model;
    bool m_cargando = true;
    QString m_carpetaExportacion;

    ListPageFrame *m_frame = nullptr;
    QLineEdit *m_buscar = nullptr;
    QAction *m_limpiar = nullptr;
    Badge *m_contador = nullptr;
    IconButton *m_actualizar = nullptr;
    IconButton *m_opciones = nullptr;
    QAction *m_exportar = nullptr;
    QAction *m_importar = nullptr;
    ContentStates *m_cuerpo = nullptr;
    QListView *m_lista = nullptr;
    FloatingActionButton *m_nuevo = nullptr;
    QPointer<ImportClientesDialog> m_dialogoImportar;
};
