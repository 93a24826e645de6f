/*
 * Runs the form that creates a product or edits an existing one, the mode being set by whether the
 * constructor got a product with an id. The constructor builds the fields, fills them and then
 * records two baselines: the field texts, from which an edit's changed columns are worked out, and
 * a snapshot that tells whether leaving would lose work. Saving passes through validation, the
 * rights check, the photo copy and the provider's write, in that order. Photo choices are only
 * held in memory until then. A shared saving flag keeps save, delete and cancel from overlapping.
 */
#include "modules/inventario/pages/producto_nuevo_page.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/producto_formulario.h"
#include "modules/inventario/providers/inventario_provider.h"
#include "core/utils/foto_producto_helper.h"
#include "modules/inventario/widgets/barcode_listener_field.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/picture_tile.h"
#include "shared/widgets/plain_scroll_area.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/theme_icon.h"
#include "core/records/largo_maximo.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The module key serves both the page base class and each rights check here, so both refer to the
// same module.
const QString kModulo = QStringLiteral("inventario");
// Widest the form column grows, in pixels; a broader window gets empty margins instead of longer
// fields.
constexpr int kAnchoColumna = 720;
const QColor kVerde(0x10, 0xB9, 0x81);
const QColor kRojo(0xEF, 0x44, 0x44);

// One picker override shared by all instances of the page. As a function-local static it is
// constructed on first use, so it doesn't depend on the initialization order of other globals.
ProductoNuevoPage::SelectorFoto &selectorFoto()
{
    static ProductoNuevoPage::SelectorFoto selector;
    return selector;
}

QString selectorPorDefecto(QWidget *parent)
{
    // The filter lists the formats this Qt installation can read, so it varies with the image
    // plugins: with just png and jpg it would read "Imágenes (*.png *.jpg)".
    QStringList patrones;
    for (const QByteArray &formato : QImageReader::supportedImageFormats())
        patrones.append(QStringLiteral("*.") + QString::fromLatin1(formato));
    return FileDialogs::openFile(
        parent, QStringLiteral("Elegir de galería"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Imágenes (") + patrones.join(QLatin1Char(' ')) + QLatin1Char(')'));
}

// An info icon inside a field's end whose tooltip explains the field.
void info(TextField *campo, const QString &texto)
{
    auto *b = new IconButton(QStringLiteral("info_outline"), texto, campo, QColor(), 18);
    // Without a focus policy the icon is skipped by Tab, which goes straight from one field to the
    // next.
    b->setFocusPolicy(Qt::NoFocus);
    campo->addTrailingWidget(b);
}

// Keeps what the rule `filtro` keeps of each edit, as the user types or pastes.
void filtrar(TextField *campo, QString (*filtro)(const QString &))
{
    QLineEdit *e = campo->lineEdit();
    // textEdited fires for the user's edits but not for setText, so the correction below can't
    // call this handler again, and texts filled in by the constructor don't pass through the
    // filter.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, filtro](const QString &texto) {
        const QString limpio = filtro(texto);
        if (limpio != texto) {
            // setText moves the cursor to the end, so its place is read first and limited to the
            // new length: with the cursor at 5 and 3 characters kept, it lands at 3.
            const int cursor = qMin(int(limpio.size()), e->cursorPosition());
            e->setText(limpio);
            e->setCursorPosition(cursor);
        }
    });
}

// Turns a rule's optional error into the form the field validators return, where an empty string
// means the text is accepted.
QString mensaje(const std::optional<QString> &m)
{
    return m.value_or(QString());
}

} // namespace

// Replaces the gallery dialog for every page, open or future, until restaurarSelectorFoto is
// called. The replacement gets the page as parent and returns a path, or an empty string when
// nothing was chosen.
void ProductoNuevoPage::setSelectorFoto(SelectorFoto selector)
{
    selectorFoto() = std::move(selector);
}

void ProductoNuevoPage::restaurarSelectorFoto()
{
    // An empty selector makes elegirFoto fall back to selectorPorDefecto.
    selectorFoto() = nullptr;
}

// A product without an id is dropped here and the page works as a creation form. Edit mode
// therefore guarantees an id, which the save and delete code dereferences without a further check.
ProductoNuevoPage::ProductoNuevoPage(const std::optional<Producto> &producto, QWidget *parent)
    : ModulePage(kModulo, parent), m_producto(producto && producto->id ? producto : std::nullopt)
{
    setObjectName(QStringLiteral("productoNuevoPage"));
    _construirUi();
    const ProductoFormulario::Textos t = ProductoFormulario::textosIniciales(m_producto);
    m_nombre->setText(t.nombre);
    m_codigo->setText(t.codigo);
    m_descripcion->setText(t.descripcion);
    m_stock->setText(t.stock);
    m_minimo->setText(t.stockMinimo);
    m_compra->setText(t.precioCompra);
    m_venta->setText(t.precioVenta);
    m_ubicacion->setText(t.ubicacion);
    // Read back from the fields rather than taken from t, so that any change a field makes to its
    // text on entry isn't mistaken for an edit by the user when saving.
    m_textosIniciales = _textos();
    _actualizarMargen();
    _actualizarFoto();
    // Sets the first enabled state of the buttons, including a save button that stays disabled for
    // a user without the right.
    _setGuardando(false);
    setDefaultFocusWidget(m_nombre->lineEdit());
    // Has to come after the fields are filled; taken earlier, the loaded texts themselves would
    // count as unsaved changes.
    m_inicial.capture(this);
}

// Gathers the raw field texts. The constructor and guardarProducto both use it, so the two sets
// compared on saving are read in the same way.
ProductoFormulario::Textos ProductoNuevoPage::_textos() const
{
    return {.nombre = m_nombre->text(),
            .codigo = m_codigo->text(),
            .descripcion = m_descripcion->text(),
            .stock = m_stock->text(),
            .stockMinimo = m_minimo->text(),
            .precioCompra = m_compra->text(),
            .precioVenta = m_venta->text(),
            .ubicacion = m_ubicacion->text()};
}

ProductoNuevoPage::~ProductoNuevoPage() = default;

InventarioProvider &ProductoNuevoPage::_provider() const
{
    return AppProviders::current().inventario();
}

// The right needed depends on the mode: editing for an existing product, creating for a new one.
// Deleting is a separate right, checked on its own.
bool ProductoNuevoPage::_permitido() const
{
    return AuthService::instance().puede(kModulo, esEdicion() ? AccionPermiso::Editar : AccionPermiso::Crear);
}

// --- Building ---

void ProductoNuevoPage::_construirUi()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    m_barra =
        new DetailTopBar(esEdicion() ? QStringLiteral("Editar Producto") : QStringLiteral("Nuevo Producto"), this);
    m_barra->setBackIcon(QStringLiteral("close"), QStringLiteral("Cancelar"));
    connect(m_barra, &DetailTopBar::backRequested, this, &ProductoNuevoPage::cancelar);
    // The delete button exists only in edit mode and with the right to delete; otherwise
    // m_eliminar stays null, which is why _setGuardando tests it.
    if (esEdicion() && AuthService::instance().puede(kModulo, AccionPermiso::Eliminar)) {
        m_eliminar = new IconButton(QStringLiteral("delete"), QStringLiteral("Eliminar producto"), m_barra, kRojo);
        m_eliminar->setObjectName(QStringLiteral("botonEliminarProducto"));
        connect(m_eliminar, &QToolButton::clicked, this, &ProductoNuevoPage::confirmarEliminacion);
        m_barra->addButton(m_eliminar);
    }
    // "Cancelar" and the save button in the bar: in sight whatever the window's height.
    m_cancelar = m_barra->addCancelButton();
    connect(m_cancelar, &QPushButton::clicked, this, &ProductoNuevoPage::cancelar);
    m_guardar = m_barra->addSaveButton(esEdicion() ? QStringLiteral("Actualizar") : QStringLiteral("Guardar"));
    connect(m_guardar, &QPushButton::clicked, this, &ProductoNuevoPage::guardarProducto);
    raiz->addWidget(m_barra);

    auto *scroll = new PlainScrollArea(this);
    auto *contenido = new QWidget(scroll);
    auto *centro = new QHBoxLayout(contenido);
    centro->setContentsMargins(24, 24, 24, 24);
    auto *columnaWidget = new QWidget(contenido);
    columnaWidget->setMaximumWidth(kAnchoColumna);
    auto *col = new QVBoxLayout(columnaWidget);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);
    centro->addStretch(1);
    // The factor of 100 against 1 on each side gives the column nearly all the width until it
    // reaches its maximum; beyond that the two stretches share the rest and keep it centred.
    centro->addWidget(columnaWidget, 100);
    centro->addStretch(1);

    m_foto = new PictureTile(160, QStringLiteral("add_a_photo"), QStringLiteral("Agregar foto"), columnaWidget);
    m_foto->setObjectName(QStringLiteral("fotoProducto"));
    m_foto->setPictureName(QStringLiteral("Foto del producto"));
    connect(m_foto, &QAbstractButton::clicked, this, [this] {
        QMenu *menu = crearMenuFoto();
        // Opens below the tile's lower left corner. popup returns at once, unlike exec, and the
        // menu deletes itself when closed.
        menu->popup(m_foto->mapToGlobal(QPoint(0, m_foto->height())));
    });
    col->addWidget(m_foto, 0, Qt::AlignHCenter);

    auto *basica = new SectionCard(QStringLiteral("Información Básica"), columnaWidget);
    m_nombre = new TextField(QStringLiteral("Nombre del producto *"), basica);
    m_nombre->setObjectName(QStringLiteral("campoNombre"));
    m_nombre->setLeadingIcon(QStringLiteral("inventory_2"));
    m_nombre->setHint(QStringLiteral("Ej: Pantalla LCD iPhone 12"));
    m_nombre->setValidator([](const QString &t) { return mensaje(ProductoFormulario::validarNombre(t)); });
    basica->contentLayout()->addWidget(m_nombre);
    m_codigo = new BarcodeListenerField(basica);
    m_codigo->setObjectName(QStringLiteral("campoCodigo"));
    m_codigo->setLabel(QStringLiteral("Código de barras / SKU"));
    m_codigo->setHint(QStringLiteral("Escanea o escribe manualmente"));
    // The code is optional, so an empty one passes without a lookup. Any other text costs a
    // database search each time the field is validated.
    m_codigo->setValidator([this](const QString &t) {
        const QString codigo = t.trimmed();
        if (codigo.isEmpty())
            return QString();
        const std::optional<Producto> otro = _otroConCodigo(codigo);
        return otro ? ProductoFormulario::textoCodigoDuplicado(otro->nombre) : QString();
    });
    connect(m_codigo, &BarcodeListenerField::barcodeScanned, this, &ProductoNuevoPage::_onCodigoEscaneado);
    basica->contentLayout()->addWidget(m_codigo);
    m_descripcion = new TextField(QStringLiteral("Descripción"), basica, TextField::Mode::MultiLine);
    m_descripcion->setObjectName(QStringLiteral("campoDescripcion"));
    m_descripcion->setHint(QStringLiteral("Detalles adicionales del producto"));
    m_descripcion->setLines(3);
    basica->contentLayout()->addWidget(m_descripcion);
    col->addWidget(basica);

    auto *stock = new SectionCard(QStringLiteral("Control de Stock"), columnaWidget);
    m_stock = new TextField(QStringLiteral("Stock actual *"), stock);
    m_stock->setObjectName(QStringLiteral("campoStock"));
    m_stock->setHint(QStringLiteral("0"));
    m_stock->setValidator([](const QString &t) { return mensaje(ProductoFormulario::validarStock(t)); });
    filtrar(m_stock, &ProductoFormulario::filtrarDigitos);
    m_minimo = new TextField(QStringLiteral("Stock mínimo *"), stock);
    m_minimo->setObjectName(QStringLiteral("campoStockMinimo"));
    m_minimo->setHint(QStringLiteral("5"));
    m_minimo->setValidator([](const QString &t) { return mensaje(ProductoFormulario::validarStock(t)); });
    filtrar(m_minimo, &ProductoFormulario::filtrarDigitos);
    info(m_minimo, QStringLiteral("Nivel de alerta para reposición"));
    // The hint only suggests a numeric layout to on-screen keyboards; it is the filter above that
    // keeps other characters out.
    for (TextField *f : {m_stock, m_minimo})
        f->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    stock->addRow({m_stock, m_minimo});
    col->addWidget(stock);

    auto *precios = new SectionCard(QStringLiteral("Precios"), columnaWidget);
    m_compra = new TextField(QStringLiteral("Precio compra"), precios);
    m_compra->setObjectName(QStringLiteral("campoPrecioCompra"));
    m_compra->setHint(QStringLiteral("0.00"));
    m_compra->setValidator([](const QString &t) { return mensaje(ProductoFormulario::validarPrecioCompra(t)); });
    info(m_compra, QStringLiteral("Costo de adquisición"));
    m_venta = new TextField(QStringLiteral("Precio venta *"), precios);
    m_venta->setObjectName(QStringLiteral("campoPrecioVenta"));
    m_venta->setHint(QStringLiteral("0.00"));
    m_venta->setValidator([](const QString &t) { return mensaje(ProductoFormulario::validarPrecioVenta(t)); });
    for (TextField *f : {m_compra, m_venta}) {
        f->setLeadingIcon(QStringLiteral("attach_money"));
        f->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        filtrar(f, &ProductoFormulario::filtrarPrecio);
        // Either price changes the margin, so both fields refresh it.
        connect(f, &TextField::textChanged, this, &ProductoNuevoPage::_actualizarMargen);
    }
    precios->addRow({m_compra, m_venta});
    // The margin box is created after the price fields are connected to _actualizarMargen, which
    // uses it. No text may be put in those fields before this point; the constructor fills them
    // once the whole form is built.
    m_margen = new PanelFrame(PanelFrame::Look::Tint, kVerde, precios);
    m_margen->setObjectName(QStringLiteral("cajaMargen"));
    m_margen->setRadius(8);
    auto *fila = new QHBoxLayout(m_margen);
    fila->setContentsMargins(12, 8, 12, 8);
    fila->setSpacing(8);
    m_margenIcono = new ThemeIcon(QStringLiteral("trending_up"), 20, kVerde, m_margen);
    fila->addWidget(m_margenIcono);
    m_margenTexto = new AccentLabel(QString(), kVerde, m_margen);
    m_margenTexto->setObjectName(QStringLiteral("textoMargen"));
    m_margenTexto->setAccessibleDescription(QStringLiteral("margen"));
    QuorvTheme::setTextStyle(m_margenTexto, TextRole::LabelLarge);
    fila->addWidget(m_margenTexto, 1);
    precios->contentLayout()->addWidget(m_margen);
    col->addWidget(precios);

    auto *organizacion = new SectionCard(QStringLiteral("Organización"), columnaWidget);
    m_ubicacion = new TextField(QStringLiteral("Ubicación en almacén"), organizacion);
    m_ubicacion->setObjectName(QStringLiteral("campoUbicacion"));
    m_ubicacion->setLeadingIcon(QStringLiteral("place"));
    m_ubicacion->setHint(QStringLiteral("Ej: Estante A-3"));
    // Each text takes at most its column's bound, the product import's too.
    for (const auto &[campo, columna] : {std::pair<TextField *, const char *>{m_nombre, "nombre"},
                                         {m_codigo, "codigo_interno"},
                                         {m_descripcion, "descripcion"},
                                         {m_ubicacion, "ubicacion"}})
        campo->setMaxLength(LargoMaximo::maximo(QStringLiteral("inventario"), QLatin1String(columna)),
                            TextField::Counter::NearLimit);
    m_ubicacion->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    info(m_ubicacion, QStringLiteral("Facilita encontrar el producto físicamente"));
    organizacion->contentLayout()->addWidget(m_ubicacion);
    col->addWidget(organizacion);

    col->addStretch(1);

    scroll->setContent(contenido);
    raiz->addWidget(scroll, 1);
}

// --- Fields ---

std::optional<Producto> ProductoNuevoPage::_otroConCodigo(const QString &codigo)
{
    // The whole inventory, not only the pages the list has loaded: a code is unique in the table.
    // A lookup that fails only leaves the field unchecked: the save meets the table's own
    // uniqueness and says why it failed.
    std::optional<Producto> p;
    try {
        p = _provider().buscarPorCodigo(codigo);
    } catch (const std::exception &e) {
        registrarFallo(QStringLiteral("Error al buscar producto: "), e);
        return std::nullopt;
    }
    // A product being edited finds itself under its own code, and that is no duplicate.
    if (p && esEdicion() && p->id == m_producto->id)
        return std::nullopt;
    return p;
}

// Reports the scan in a passing message, then validates the form, so a duplicate is also shown at
// the code field and stays there after the message has gone.
void ProductoNuevoPage::_onCodigoEscaneado(const QString &codigo)
{
    if (const std::optional<Producto> otro = _otroConCodigo(codigo))
        MessageBar::warning(this, QStringLiteral("⚠️ Código ya existe en: ") + otro->nombre, 3000);
    else
        MessageBar::success(this, QStringLiteral("✓ Código escaneado: ") + codigo, 2000);
    validar();
}

bool ProductoNuevoPage::validar()
{
    bool ok = true;
    // The casts give the braced list a single element type, which the loop needs since the code
    // field is of a derived class.
    for (TextField *f :
         {static_cast<TextField *>(m_nombre), static_cast<TextField *>(m_codigo), m_stock, m_minimo, m_compra, m_venta})
        ok = f->validate() && ok;
    return ok;
}

void ProductoNuevoPage::_actualizarMargen()
{
    // With no margin to work out from the two texts the box is hidden, and its colour, icon and
    // text are left as they were until one exists again.
    const std::optional<ProductoFormulario::Margen> m = ProductoFormulario::margen(m_compra->text(), m_venta->text());
    m_margen->setVisible(m.has_value());
    if (!m)
        return;
    const bool perdida = m->tipo == ProductoFormulario::Margen::Tipo::Perdida;
    const QColor color = perdida ? kRojo : kVerde;
    m_margen->setColor(color);
    m_margenIcono->setName(perdida ? QStringLiteral("trending_down") : QStringLiteral("trending_up"));
    // The icon's shade is derived from the accent colour for contrast, at the large-text
    // threshold, instead of using the accent as it is.
    m_margenIcono->setFixedColor(TextShade::on(color, m_margenIcono, ColorContrast::kLargeText));
    // The icon stands in the place of the text's mark.
    m_margenTexto->setText(m->palabras());
    m_margenTexto->setColor(color);
}

// --- Photo ---

QMenu *ProductoNuevoPage::crearMenuFoto()
{
    // Built anew for each opening, so the entries match the photo's state at that moment. The page
    // is the parent, and the menu is deleted on closing, so a caller shouldn't keep the pointer.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuFoto"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const ThemeColors &c = QuorvTheme::current().colors;
    connect(
        menu->addAction(MaterialIcons::icon(QStringLiteral("photo_camera"), c.icon, 20), QStringLiteral("Tomar foto")),
        &QAction::triggered, this, &ProductoNuevoPage::tomarFoto);
    connect(menu->addAction(MaterialIcons::icon(QStringLiteral("photo_library"), c.icon, 20),
                            QStringLiteral("Elegir de galería")),
            &QAction::triggered, this, &ProductoNuevoPage::elegirFoto);
    // There is a photo to remove if one was picked in this session, or if the stored one hasn't
    // already been marked for removal.
    const bool conFoto = m_fotoSeleccionada || (esEdicion() && m_producto->fotoPath && !m_fotoEliminada);
    if (conFoto)
        connect(
            menu->addAction(MaterialIcons::icon(QStringLiteral("delete"), kRojo, 20), QStringLiteral("Eliminar foto")),
            &QAction::triggered, this, &ProductoNuevoPage::quitarFoto);
    return menu;
}

void ProductoNuevoPage::tomarFoto()
{
    // The desktop has no camera source: the outcome is the picker's failure.
    MessageBar::error(this, QStringLiteral("Error al seleccionar foto: ") +
                                AppError(QStringLiteral("No hay ninguna cámara disponible")).text());
}

void ProductoNuevoPage::elegirFoto()
{
    const SelectorFoto &selector = selectorFoto();
    const QString ruta = selector ? selector(this) : selectorPorDefecto(this);
    // An empty path means the dialog was cancelled, and the photo stays as it was.
    if (ruta.isEmpty())
        return;
    // Only a picture this program can show is taken; the file is copied when the product is saved.
    QImageReader lector(ruta);
    // The format is judged by the file's bytes, not its extension: a PNG named .jpg is accepted, a
    // text file named .png is refused.
    lector.setDecideFormatFromContent(true);
    if (!lector.canRead()) {
        MessageBar::error(this, QStringLiteral("Error al seleccionar foto: ") +
                                    AppError(QStringLiteral("El archivo no es una imagen")).text());
        return;
    }
    // Only the path is kept, so the file has to remain in place until saving copies it. A stored
    // photo marked for removal stays marked, and the new pick takes precedence over it.
    m_fotoSeleccionada = ruta;
    _actualizarFoto();
}

void ProductoNuevoPage::quitarFoto()
{
    // One use drops both the new pick and the stored photo, so the tile ends up empty instead of
    // going back to the old picture. The stored file itself is untouched until the save succeeds.
    m_fotoSeleccionada.reset();
    if (esEdicion() && m_producto->fotoPath)
        m_fotoEliminada = true;
    _actualizarFoto();
}

void ProductoNuevoPage::_actualizarFoto()
{
    // Same precedence as on saving: the new pick, then the stored photo unless removed, then none.
    if (m_fotoSeleccionada)
        m_foto->setPicturePath(*m_fotoSeleccionada);
    else if (esEdicion() && m_producto->fotoPath && !m_fotoEliminada)
        m_foto->setPicturePath(*m_producto->fotoPath);
    else
        m_foto->clearPicture();
}

// --- Save and delete ---

void ProductoNuevoPage::_setGuardando(bool guardando)
{
    // The flag is what guardarProducto, cancelar and confirmarEliminacion test, so they refuse to
    // run during a save even when called from somewhere other than their buttons.
    m_guardando = guardando;
    m_guardar->setBusy(guardando);
    // The right is looked up again each time, so ending a failed save doesn't enable the button
    // for a user who may not save.
    m_guardar->setEnabled(!guardando && _permitido());
    m_cancelar->setEnabled(!guardando);
    if (m_eliminar)
        m_eliminar->setEnabled(!guardando);
}

// Checks everything that can refuse the save before touching any file. From the busy state on,
// each failure path has to call _setGuardando(false), or the form would stay locked.
void ProductoNuevoPage::guardarProducto()
{
    if (m_guardando)
        return;
    if (!validar())
        return;
    if (!_permitido()) {
        MessageBar::warning(this, esEdicion() ? QStringLiteral("No tenés permiso para editar productos")
                                              : QStringLiteral("No tenés permiso para crear productos"));
        return;
    }
    _setGuardando(true);

    // The photo the row will name: a new copy, none when removed, or the one it had.
    std::optional<QString> copia;
    // Starting value when nothing new was picked: the stored path for an untouched edit, none for
    // a new product or a removed photo.
    std::optional<QString> foto = esEdicion() && !m_fotoEliminada ? m_producto->fotoPath : std::nullopt;
    if (m_fotoSeleccionada) {
        // Copied before the row is written, so the row never names a file that doesn't exist yet.
        // If copying fails, nothing has been stored and the user can try again.
        copia = FotoProductoHelper::guardarFotoPermanente(*m_fotoSeleccionada);
        if (!copia) {
            MessageBar::error(this, QStringLiteral("Error al guardar la foto. Intenta de nuevo."));
            _setGuardando(false);
            return;
        }
        foto = copia;
    }

    // Read once, so the product built and the list of changed fields come from the same texts.
    const ProductoFormulario::Textos textos = _textos();
    const Producto producto = ProductoFormulario::construir(textos, m_producto, foto, IsoDate::now());
    InventarioProvider &p = _provider();
    // An edit writes only what the user changed here: the stock an order took meanwhile, or a
    // price changed on another page, stays as stored.
    try {
        // The last argument tells whether the photo column changed: false if the photo was left
        // alone, true if a new copy or a removal makes the path differ from the stored one.
        if (esEdicion())
            p.actualizarCamposProducto(*m_producto->id,
                                       ProductoFormulario::camposCambiados(m_textosIniciales, textos, producto,
                                                                           foto != m_producto->fotoPath));
        else
            p.crearProducto(producto);
    } catch (const std::exception &e) {
        // Nothing names the copy made for this attempt: it goes again.
        if (copia)
            FotoProductoHelper::eliminarFotoVieja(*copia);
        MessageBar::failure(this,
                            esEdicion() ? QStringLiteral("Error al actualizar producto: ")
                                        : QStringLiteral("Error al crear producto: "),
                            e);
        // The page stays open with its texts and photo choice intact, ready for another attempt.
        _setGuardando(false);
        return;
    }
    // The file the row named before goes only now that the row names another one (or none).
    if (esEdicion() && m_producto->fotoPath && (copia || m_fotoEliminada) && m_producto->fotoPath != foto)
        FotoProductoHelper::eliminarFotoVieja(*m_producto->fotoPath);
    MessageBar::success(this, esEdicion() ? QStringLiteral("Producto actualizado correctamente")
                                          : QStringLiteral("Producto creado correctamente"));
    // If the page doesn't close, the form has to be usable again.
    if (!closePage(true))
        _setGuardando(false);
}

void ProductoNuevoPage::confirmarEliminacion()
{
    // Deleting needs a stored product, and must not start while a save or another deletion is
    // running.
    if (!esEdicion() || m_guardando)
        return;
    if (!AuthService::instance().puede(kModulo, AccionPermiso::Eliminar)) {
        MessageBar::warning(this, QStringLiteral("No tenés permiso para eliminar productos"));
        return;
    }
    // A count that fails only skips the early refusal: the delete checks the orders itself.
    int ordenes = 0;
    // On an exception the count stays 0, so the flow goes on to the question.
    try {
        ordenes = _provider().ordenesConProducto(*m_producto->id);
    } catch (const std::exception &e) {
        registrarFallo(QStringLiteral("Error al eliminar producto: "), e);
    }
    if (ordenes > 0) {
        MessageBar::warning(this, InventarioProvider::textoProductoEnUso(ordenes), 5000);
        return;
    }
    auto *d = new ConfirmDialog(QStringLiteral("Eliminar producto"),
                                QStringLiteral("¿Estás seguro de eliminar \"") + m_producto->nombre +
                                    QStringLiteral("\"?\n\nEsta acción no se puede deshacer."),
                                QStringLiteral("Eliminar"), this);
    d->setObjectName(QStringLiteral("confirmarEliminarProducto"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    // The handler runs later, when the user answers, so it reaches the page through a guarded
    // pointer that turns null if the page has been destroyed meanwhile.
    QPointer<ProductoNuevoPage> self(this);
    connect(d, &ConfirmDialog::answered, this, [self](bool si) {
        if (!si || !self)
            return;
        // Locks the form during the deletion with the same flag as a save, so neither can start on
        // top of the other.
        self->_setGuardando(true);
        InventarioProvider &p = self->_provider();
        // The holder removes the photo file with the row.
        try {
            p.eliminarProducto(*self->m_producto->id);
        } catch (const std::exception &e) {
            MessageBar::failure(self, QStringLiteral("Error al eliminar producto: "), e,
                                {.kind = MessageBar::Kind::Error, .durationMs = 5000});
            // The product is still there, so the page stays open and its buttons work again.
            self->_setGuardando(false);
            return;
        }
        MessageBar::success(self, QStringLiteral("Producto eliminado correctamente"), 4000);
        if (!self->closePage(true))
            self->_setGuardando(false);
    });
    d->open();
}

void ProductoNuevoPage::cancelar()
{
    if (m_guardando)
        return;
    // The flag is tested again inside the callback, because the question about unsaved changes may
    // be answered after a save or deletion has begun.
    leaveConfirming([this] {
        if (!m_guardando)
            closePage();
    });
}

bool ProductoNuevoPage::hasUnsavedChanges() const
{
    // The photo lives outside the fields, so the snapshot is complemented by the two photo states.
    // Picking or removing a photo counts as a change even if no text was touched.
    return m_inicial.differs(this) || m_fotoSeleccionada || m_fotoEliminada;
}
