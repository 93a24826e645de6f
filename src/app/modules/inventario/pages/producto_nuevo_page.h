#pragma once

#include "shell/navigation/module_page.h"
#include "core/records/producto.h"
#include "core/records/producto_formulario.h"
#include "shared/widgets/form_snapshot.h"

#include <functional>
#include <optional>

class BarcodeListenerField;
class AccentLabel;
class BusyButton;
class DetailTopBar;
class IconButton;
class InventarioProvider;
class PanelFrame;
class PictureTile;
class QLabel;
class QMenu;
class QPushButton;
class TextField;
class ThemeIcon;

// The product editor ("/inventario/nuevo", "/inventario/editar/:id" for the product the path
// names): name, code (typed or scanned; a code another product holds is refused,
// looked up in the whole inventory), description, stock and minimum, prices with the margin line,
// location and one photo. Saving writes through the inventory holder and closes the page with
// true; "Cancelar" closes it with nothing written.
//
// The photo is a byte copy of the picked file in the product photo folder, made by the save. The
// previous file is deleted only after the save succeeded, a copy made for a save that failed is
// removed again, and no file outside the photo folder is ever deleted.
//
// Rights of the module "inventario": creating needs Crear, editing Editar, the delete button
// (edit mode only) Eliminar; the holder's operations check again.
class ProductoNuevoPage : public ModulePage {
    Q_OBJECT
public:
    // Answers the picked picture's path, or an empty text when the user cancelled.
    using SelectorFoto = std::function<QString(QWidget *parent)>;

    explicit ProductoNuevoPage(const std::optional<Producto> &producto = std::nullopt, QWidget *parent = nullptr);
    ~ProductoNuevoPage() override;

    void reload() override {}
    bool esEdicion() const { return m_producto.has_value(); }

    // Replaces the platform's picture picker (tests, the screenshot tool).
    static void setSelectorFoto(SelectorFoto selector);
    static void restaurarSelectorFoto();

    // --- Actions (also what the buttons do) ---
    void elegirFoto();
    void tomarFoto();
    void quitarFoto();
    void guardarProducto();
    void confirmarEliminacion();
    // "Cancelar" and the close arrow: with typed input or a changed photo it asks the discard
    // question first.
    void cancelar();
    bool hasUnsavedChanges() const override;
    // Runs every field rule; true when all pass (messages show under the fields).
    bool validar();

    // --- Parts, for tests and the screenshot tool ---
    TextField *campoNombre() const { return m_nombre; }
    BarcodeListenerField *campoCodigo() const { return m_codigo; }
    TextField *campoDescripcion() const { return m_descripcion; }
    TextField *campoStock() const { return m_stock; }
    TextField *campoStockMinimo() const { return m_minimo; }
    TextField *campoPrecioCompra() const { return m_compra; }
    TextField *campoPrecioVenta() const { return m_venta; }
    TextField *campoUbicacion() const { return m_ubicacion; }
    PanelFrame *cajaMargen() const { return m_margen; }
    AccentLabel *textoMargen() const { return m_margenTexto; }
    PictureTile *fotoTile() const { return m_foto; }
    BusyButton *botonGuardar() const { return m_guardar; }
    QPushButton *botonCancelar() const { return m_cancelar; }
    IconButton *botonEliminar() const { return m_eliminar; }
    DetailTopBar *barra() const { return m_barra; }
    // The photo menu's entries as the tile's click would offer them now.
    QMenu *crearMenuFoto();
    bool guardando() const { return m_guardando; }

private:
    void _construirUi();
    InventarioProvider &_provider() const;
    bool _permitido() const;
    void _setGuardando(bool guardando);
    void _actualizarMargen();
    void _actualizarFoto();
    // The form's texts as they stand.
    ProductoFormulario::Textos _textos() const;
    void _onCodigoEscaneado(const QString &codigo);
    // The product that holds `codigo`, other than this one.
    std::optional<Producto> _otroConCodigo(const QString &codigo);

    std::optional<Producto> m_producto;
    // The texts the form opened with: an edit writes the fields whose text differs from them.
    ProductoFormulario::Textos m_textosIniciales;
    std::optional<QString> m_fotoSeleccionada;
    bool m_fotoEliminada = false;
    FormSnapshot m_inicial;
    bool m_guardando = false;

    DetailTopBar *m_barra = nullptr;
    PictureTile *m_foto = nullptr;
    TextField *m_nombre = nullptr;
    BarcodeListenerField *m_codigo = nullptr;
    TextField *m_descripcion = nullptr;
    TextField *m_stock = nullptr;
    TextField *m_minimo = nullptr;
    TextField *m_compra = nullptr;
    TextField *m_venta = nullptr;
    TextField *m_ubicacion = nullptr;
    PanelFrame *m_margen = nullptr;
    ThemeIcon *m_margenIcono = nullptr;
    AccentLabel *m_margenTexto = nullptr;
    QPushButton *m_cancelar = nullptr;
    BusyButton *m_guardar = nullptr;
    IconButton *m_eliminar = nullptr;
};
