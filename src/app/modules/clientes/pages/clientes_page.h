#pragma once

#include "core/navigation/module_page.h"
#include "modules/clientes/widgets/import_clientes_dialog.h"

#include <QPointer>

class ClienteListModel;
class CountBadge;
class IconButton;
class IconLabel;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;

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

    void recargar() override;

    // The folder the export writes to; empty (the default) is the downloads folder.
    void setCarpetaExportacion(const QString &carpeta) { m_carpetaExportacion = carpeta; }

    bool isLoading() const { return m_cargando; }
    ClienteListModel *model() const { return m_model; }
    QLineEdit *searchField() const { return m_buscar; }
    QAction *clearSearchAction() const { return m_limpiar; }
    QListView *listView() const { return m_lista; }
    CountBadge *counterBadge() const { return m_contador; }
    QLabel *emptyTitle() const { return m_vacioTitulo; }
    QLabel *emptySubtitle() const { return m_vacioTexto; }
    IconButton *refreshButton() const { return m_actualizar; }
    IconButton *optionsButton() const { return m_opciones; }
    QAction *exportAction() const { return m_exportar; }
    QAction *importAction() const { return m_importar; }
    QPushButton *newButton() const { return m_nuevo; }
    QStackedWidget *body() const { return m_cuerpo; }
    // The import dialog while it is open.
    ImportClientesDialog *importDialog() const { return m_dialogoImportar; }

    // Opens the customer of a shown row, as a click on it does.
    void abrirFila(int fila);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _cargarClientes();
    void _aplicarFiltro(const QString &texto);
    void _importarClientes();
    void _exportarClientes();
    void _abrirNuevo();
    void _actualizarCuerpo();
    void _colocarBotonNuevo();
    QWidget *_buildHeader();
    QWidget *_buildListaClientes();
    QWidget *_buildEmptyState();

    ClienteListModel *m_model;
    bool m_cargando = true;
    QString m_carpetaExportacion;

    QLineEdit *m_buscar = nullptr;
    QAction *m_limpiar = nullptr;
    CountBadge *m_contador = nullptr;
    IconButton *m_actualizar = nullptr;
    IconButton *m_opciones = nullptr;
    QAction *m_exportar = nullptr;
    QAction *m_importar = nullptr;
    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_paginaCargando = nullptr;
    QWidget *m_paginaVacia = nullptr;
    QListView *m_lista = nullptr;
    IconLabel *m_vacioIcono = nullptr;
    QLabel *m_vacioTitulo = nullptr;
    QLabel *m_vacioTexto = nullptr;
    QPushButton *m_nuevo = nullptr;
    QPointer<ImportClientesDialog> m_dialogoImportar;
};
