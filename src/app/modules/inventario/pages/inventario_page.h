#pragma once

#include "core/records/estado_stock.h"
#include "core/records/producto.h"
#include "shared/widgets/activatable_list_view.h"
#include "shell/navigation/module_page.h"

#include <QDialog>
#include <QPointer>

class ActivatableListView;
class BarcodeListenerField;
class ContentStates;
class FilterChips;
class FloatingActionButton;
class IconButton;
class ImportProductosDialog;
class InventarioProvider;
class ListPageFrame;
class ProductoCardDelegate;
class ProductoListDelegate;
class ProductosListModel;

class QLabel;
class QListView;
class QStackedWidget;
class SearchField;

// The inventory (route "/inventario"): the products as a list with columns or as a grid of cards,
// 50 more each time the view nears its end, a search by name or code and a stock filter (both run
// in the database, so they find every product, loaded or not, and the counter counts them all), a
// scanner mode that looks a scanned code up in the database, and the doors to the product editor,
// the import wizard and the export.
//
// Rights of the module "inventario": creating ("Nuevo Producto", the scanner's "Crear"), editing
// (the rows' edit button, the detail's "Editar"), deleting (the rows' delete button) and
// importing (create and edit) are offered only to whoever holds them; the operations check again.
// A product that orders use is not deleted: the page says how many orders use it.
class InventarioPage : public ModulePage {
    Q_OBJECT
public:
    explicit InventarioPage(QWidget *parent = nullptr);
    ~InventarioPage() override;

    void reload() override;

    // The folder the export writes to; empty (the default) is the downloads folder.
    void setCarpetaExportacion(const QString &carpeta) { m_carpetaExportacion = carpeta; }
    // How long after a found scan the search text is emptied (1 s).
    void setRetrasoLimpiezaScanner(int ms) { m_retrasoLimpieza = ms; }

    // --- Actions (also what the buttons do) ---
    void alternarVista();
    void alternarModoScanner();
    void nuevoProducto();
    void editarProducto(const Producto &producto);
    void confirmarEliminar(const Producto &producto);
    void verDetalle(const Producto &producto);
    void abrirImportacion();
    void exportar();
    void elegirFiltro(FiltroStock filtro);
    void buscarPorCodigoEscaneado(const QString &codigo);

    // --- State and parts, for tests and the screenshot tool ---
    bool vistaLista() const { return m_vistaLista; }
    bool modoScanner() const { return m_modoScanner; }
    FiltroStock filtro() const { return m_filtro; }
    ProductosListModel *modelo() const { return m_modelo; }
    ListPageFrame *frame() const { return m_frame; }
    SearchField *campoBusqueda() const { return m_buscar; }
    BarcodeListenerField *campoScanner() const { return m_scanner; }
    QWidget *bannerScanner() const { return m_bannerScanner; }
    FilterChips *filtros() const { return m_chips; }
    QLabel *contador() const { return m_contador; }
    QLabel *contadorMostrando() const { return m_mostrando; }
    ContentStates *cuerpo() const { return m_cuerpo; }
    QListView *lista() const;
    QListView *grid() const;
    // The list or the grid, whichever is shown.
    QListView *vistaActual() const;
    ProductoListDelegate *delegadoLista() const { return m_delegadoLista; }
    FloatingActionButton *botonNuevo() const { return m_nuevo; }
    IconButton *botonVista() const { return m_botonVista; }
    IconButton *botonScanner() const { return m_botonScanner; }
    IconButton *botonImportar() const { return m_botonImportar; }
    IconButton *botonExportar() const { return m_botonExportar; }
    // The dialog open over the page (detail, delete question, export, import), if any.
    QDialog *dialogoAbierto() const { return m_dialogo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _construirUi();
    QWidget *_construirBannerScanner();
    void _construirVistas();
    InventarioProvider &_provider() const;
    bool _puede(int accion) const;
    void _aplicarDerechos();
    void _consultar();
    void _actualizar();
    void _quizasCargarMas();
    void _ajustarGrid();
    // Takes the width that the prices of rows primera..ultima need beside their stock badges into
    // account (m_anchoPrecios), and lays the grid out again when it grew.
    void _medirPrecios(int primera, int ultima);
    QList<RowAction> _accionesFila(const QModelIndex &index);
    void _exportarEn(bool excel);
    void _abrirDialogo(QDialog *dialogo);

    InventarioProvider *m_providerPtr = nullptr;
    ProductosListModel *m_modelo = nullptr;
    ListPageFrame *m_frame = nullptr;
    SearchField *m_buscar = nullptr;
    QWidget *m_bannerScanner = nullptr;
    QWidget *m_filaScanner = nullptr;
    BarcodeListenerField *m_scanner = nullptr;
    FilterChips *m_chips = nullptr;
    QLabel *m_contador = nullptr;
    QLabel *m_mostrando = nullptr;
    QWidget *m_filaContador = nullptr;
    ContentStates *m_cuerpo = nullptr;
    QStackedWidget *m_vistas = nullptr;
    ActivatableListView *m_lista = nullptr;
    ActivatableListView *m_grid = nullptr;
    ProductoListDelegate *m_delegadoLista = nullptr;
    ProductoCardDelegate *m_delegadoGrid = nullptr;
    FloatingActionButton *m_nuevo = nullptr;
    IconButton *m_botonVista = nullptr;
    IconButton *m_botonScanner = nullptr;
    IconButton *m_botonImportar = nullptr;
    IconButton *m_botonExportar = nullptr;
    QPointer<QDialog> m_dialogo;

    bool m_vistaLista = true;
    // The widest price-and-badge row of the loaded products, in pixels.
    int m_anchoPrecios = 0;
    bool m_modoScanner = false;
    FiltroStock m_filtro = FiltroStock::todos;
    QString m_carpetaExportacion;
    int m_retrasoLimpieza = 1000;
    bool m_cargaFallida = false;
};
