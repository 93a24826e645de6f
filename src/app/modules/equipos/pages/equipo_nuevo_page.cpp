/*
 * Shows the form that registers a device or edits one. The constructor builds the widgets and
 * copies the record's texts; reload() then fills the customer, type and brand lists and, the first
 * time, captures the state hasUnsavedChanges() compares with. guardarEquipo() validates, writes
 * the record, and hands the photo paths to a background job whose answer reaches _terminar(),
 * which closes the page with the saved record. m_guardando stays raised along that path and blocks
 * a second save, picking or removing photos, and leaving. The customer list may hold just the
 * chosen customer, so _clientesCompletos() must run before it is opened, scrolled or searched.
 */
#include "modules/equipos/pages/equipo_nuevo_page.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "shared/widgets/quorv_theme.h"
#include "core/utils/app_error.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/models/cliente_list_model.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "core/utils/tipo_equipo_iconos.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "core/utils/fotos_equipo_list_model.h"
#include "core/utils/foto_equipo_helper.h"
#include "modules/equipos/providers/equipo_provider.h"
#include "modules/equipos/widgets/equipos_ui.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/foto_tile_delegate.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"
#include "core/records/largo_maximo.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side of a photo tile in logical pixels. The thumbnail size, the delegate and the strip's fixed
// height are all derived from it, so they change together.
constexpr int kLadoTira = 100;
constexpr int kAnchoColumna = 720;

// One picker shared by every instance of the page, created on first use. It is returned by
// reference so that setSelectorFotos() and restaurarSelectorFotos() can replace it; while it is
// empty, seleccionarFotos() falls back to selectorPorDefecto().
EquipoNuevoPage::SelectorFotos &selectorFotos()
{
    static EquipoNuevoPage::SelectorFotos selector;
    return selector;
}

QStringList selectorPorDefecto(QWidget *parent)
{
    return FileDialogs::openFiles(parent, QStringLiteral("Seleccionar fotos"),
                                         QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                         FotoEquipoHelper::filtroImagenes());
}

// The customer list as the drop-down shows it: each name with the person icon, and the name alone
// for a screen reader (the list page's rows also read the phone and the e-mail). The rows come a
// page at a time from the database, so the form opens as fast with half a million customers as
// with fifty; choosing by typing asks the database too (ClienteListModel::match).
class ClientesComboModel : public QIdentityProxyModel {
public:
    // The source model is a child of the proxy and is destroyed with it. The base class is
    // constructed first, so "this" can already serve as a parent when m_clientes is created.
    explicit ClientesComboModel(QObject *parent) : QIdentityProxyModel(parent), m_clientes(new ClienteListModel(this))
    {
        setSourceModel(m_clientes);
    }

    ClienteListModel *clientes() const { return m_clientes; }
    // The row goes to the source unconverted, which is right only because an identity proxy keeps
    // the source's row numbers. The page passes the drop-down's current index, which is -1 while
    // nothing is chosen.
    std::optional<qint64> idEn(int fila) const { return m_clientes->idEnFila(fila); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        switch (role) {
        case Qt::DecorationRole:
            return index.isValid() ? QVariant(m_icono) : QVariant();
        case Qt::AccessibleTextRole:
            return QIdentityProxyModel::data(index, Qt::DisplayRole);
        // QComboBox looks in Qt::UserRole by default for an item's data, so the customer's id is
        // offered there as well as under the source's own role.
        case Qt::UserRole:
            return QIdentityProxyModel::data(index, ClienteListModel::IdRole);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
                          Qt::MatchFlags flags) const override
    {
        // Only searches by the visible name with a valid start are sent straight to the customer
        // model; other roles and an invalid start keep the base behaviour.
        if (role != Qt::DisplayRole || !start.isValid())
            return QIdentityProxyModel::match(start, role, value, hits, flags);
        QModelIndexList encontrados;
        // Indexes belong to one model: the start is converted to the source's before the search
        // and each hit back to the proxy's, otherwise the drop-down would receive indexes it
        // cannot use.
        for (const QModelIndex &i : m_clientes->match(mapToSource(start), role, value, hits, flags))
            encontrados.append(mapFromSource(i));
        return encontrados;
    }
    // Announces no data change, so the icon is set before the model is given to the drop-down.
    void setIcono(const QIcon &icono) { m_icono = icono; }

private:
    ClienteListModel *m_clientes;
    QIcon m_icono;
};

// The cast is unchecked. It holds only for the customer drop-down, and only once
// _construirCliente() has installed its ClientesComboModel.
ClientesComboModel *modeloClientes(QComboBox *combo)
{
    return static_cast<ClientesComboModel *>(combo->model());
}

QLabel *etiquetaCampo(const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QuorvTheme::setTextStyle(l, TextRole::LabelLarge);
    return l;
}

// A key the drop-down leaves to the form (moving on, closing, a modifier alone).
bool pasaDeLargo(const QKeyEvent *tecla)
{
    // The event filter loads the whole customer list for keys not named here. Tab or Escape
    // therefore passes without touching the database, while an arrow or a letter, which may change
    // the choice, loads the list first.
    switch (tecla->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

// Spaces at both ends are dropped, and a field left with nothing becomes "no value" rather than an
// empty text: "  HP " gives "HP", "   " gives nullopt.
std::optional<QString> valor(const TextField *campo)
{
    const QString t = campo->text().trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

void EquipoNuevoPage::setSelectorFotos(SelectorFotos selector)
{
    selectorFotos() = std::move(selector);
}

void EquipoNuevoPage::restaurarSelectorFotos()
{
    // Emptying the picker is enough to bring back the file dialog, because seleccionarFotos()
    // tests it on every call.
    selectorFotos() = nullptr;
}

// A given record means editing, none means creating. Customer and type are not selected here
// because their lists are still empty; _llenarClientes() and _llenarTipos() pick the record's
// values once the rows exist.
EquipoNuevoPage::EquipoNuevoPage(const std::optional<Equipo> &equipo, QWidget *parent)
    : ModulePage(QStringLiteral("clientes"), parent), m_equipo(equipo)
{
    setObjectName(QStringLiteral("equipoNuevoPage"));
    // Must come before the texts are set, as it creates the fields they are written to.
    _construirUi();
    // The form shows the record at once; the lists follow when the page opens.
    if (m_equipo) {
        m_marca->setText(m_equipo->marca.value_or(QString()));
        m_modelo->setText(m_equipo->modelo.value_or(QString()));
        m_serie->setText(m_equipo->numeroSerie.value_or(QString()));
        m_observaciones->setText(m_equipo->observaciones.value_or(QString()));
    }
    setDefaultFocusWidget(m_cliente);
}

// The right asked for depends on the mode: edit for an existing record, create for a new one. It
// is asked again each time saving starts or ends, not kept from when the page was built.
bool EquipoNuevoPage::_permitido() const
{
    return AuthService::instance().puede(EquipoProvider::kModuloPermisos,
                                         esEdicion() ? AccionPermiso::Editar : AccionPermiso::Crear);
}

void EquipoNuevoPage::_construirUi()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    m_header = new DetailTopBar(esEdicion() ? QStringLiteral("Editar Equipo") : QStringLiteral("Nuevo Equipo"), this);
    m_header->addButton(new HelpButton(ManualTopic::Equipos, QStringLiteral("Ayuda sobre Equipos"), m_header));
    connect(m_header, &DetailTopBar::backRequested, this, &EquipoNuevoPage::cancelar);
    raiz->addWidget(m_header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Created without a parent because setWidget() below hands it over to the scroll area, which
    // then owns it.
    auto *lienzo = new QWidget;
    auto *centrado = new QHBoxLayout(lienzo);
    centrado->setContentsMargins(16, 8, 16, 24);
    auto *columnaWidget = new QWidget(lienzo);
    columnaWidget->setMaximumWidth(kAnchoColumna);
    auto *col = new QVBoxLayout(columnaWidget);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(16);
    centrado->addStretch(1);
    // With stretches 1, 100 and 1 the column takes nearly all the width until it reaches its
    // maximum, and what is left is shared by both sides. Of 968 px available, the column gets 720
    // and each side 124.
    centrado->addWidget(columnaWidget, 100);
    centrado->addStretch(1);
    scroll->setWidget(lienzo);
    raiz->addWidget(scroll, 1);

    _construirCliente(columnaWidget, col);
    _construirTipo(columnaWidget, col);
    _construirTextos(columnaWidget, col);
    _construirBotonesFotos(columnaWidget, col);
    _construirCajaFotos(columnaWidget, col);
    _construirAviso(columnaWidget, col);
    col->addStretch(1);
    // Goes last although the bar is at the top of the page: it enables or disables the two photo
    // buttons, which _construirBotonesFotos() has to create first.
    _construirBarra();
}

void EquipoNuevoPage::_construirCliente(QWidget *columnaWidget, QVBoxLayout *col)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    // Both drop-downs show their icon inside the box while closed: the person, and the chosen
    // type's own icon ("laptop" while none is chosen).
    m_campoCliente = new TextField(QStringLiteral("Cliente *"), columnaWidget, TextField::Mode::DropDown);
    m_campoCliente->setLeadingIcon(QStringLiteral("person"));
    m_cliente = m_campoCliente->comboBox();
    m_cliente->setObjectName(QStringLiteral("comboCliente"));
    m_cliente->setAccessibleName(QStringLiteral("Cliente *"));
    m_cliente->setPlaceholderText(QStringLiteral("Selecciona un cliente"));
    m_cliente->setIconSize(QSize(20, 20));
    auto *clientes = new ClientesComboModel(m_cliente);
    clientes->setIcono(MaterialIcons::icon(QStringLiteral("person"), c.icon, 20));
    // Half a million customers: neither measure every name nor lay out rows of varying size.
    m_cliente->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_campoCliente->setLongList();
    // Under the size policy above, the width follows this number of characters plus the icon
    // instead of the names in the list.
    m_cliente->setMinimumContentsLength(24);
    if (auto *vista = qobject_cast<QListView *>(m_cliente->view()))
        vista->setUniformItemSizes(true);
    m_cliente->setModel(clientes);
    // Starts with no customer whatever installing the model may have selected, so that the
    // placeholder shows. It comes before the connection below, which therefore does not see this
    // change.
    m_cliente->setCurrentIndex(-1);
    connect(m_cliente, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 comes from emptying or refilling the list, not from a choice, so a
        // pending error message stays until a customer is really picked.
        if (i >= 0)
            m_campoCliente->setErrorText(QString());
    });
    // The filter sees the wheel and the keys before the drop-down handles them; popupAboutToShow
    // covers opening the list. Between them they complete a list that holds a single customer
    // before it is used.
    m_cliente->installEventFilter(this);
    connect(m_campoCliente, &TextField::popupAboutToShow, this, &EquipoNuevoPage::_clientesCompletos);
    m_errorCliente = m_campoCliente->messageLabel();
    m_errorCliente->setObjectName(QStringLiteral("errorCliente"));
    col->addWidget(m_campoCliente);
}

void EquipoNuevoPage::_construirTipo(QWidget *columnaWidget, QVBoxLayout *col)
{
    auto *bloqueTipo = new QVBoxLayout;
    bloqueTipo->setSpacing(6);
    auto *filaTipo = new QHBoxLayout;
    filaTipo->setSpacing(8);
    m_campoTipo = new TextField(QStringLiteral("Tipo de Equipo *"), columnaWidget, TextField::Mode::DropDown);
    m_campoTipo->setLeadingIcon(QStringLiteral("devices"));
    m_tipo = m_campoTipo->comboBox();
    m_tipo->setObjectName(QStringLiteral("comboTipo"));
    m_tipo->setAccessibleName(QStringLiteral("Tipo de Equipo *"));
    m_tipo->setPlaceholderText(QStringLiteral("Selecciona el tipo de equipo"));
    m_tipo->setIconSize(QSize(20, 20));
    connect(m_tipo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            m_campoTipo->setErrorText(QString());
        // Repainted for -1 too, so the default icon returns when the choice disappears.
        // _llenarTipos() blocks this signal and therefore calls _pintarIconoTipo() itself.
        _pintarIconoTipo();
    });
    filaTipo->addWidget(m_campoTipo, 1);
    m_iconoSinTipos = new ThemeIcon(QStringLiteral("warning"), 24, QColor(0xF5, 0x9E, 0x0B), columnaWidget);
    m_iconoSinTipos->setObjectName(QStringLiteral("iconoSinTipos"));
    m_iconoSinTipos->setToolTip(QStringLiteral("Configura tipos de equipo primero"));
    m_iconoSinTipos->setAccessibleName(QStringLiteral("Configura tipos de equipo primero"));
    // The icon has to receive mouse events, or its tool tip would not appear when the pointer
    // rests on it.
    m_iconoSinTipos->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Hidden along with the notice below until _llenarTipos() finds that there are no types to
    // choose from.
    m_iconoSinTipos->hide();
    filaTipo->addWidget(m_iconoSinTipos, 0, Qt::AlignVCenter);
    bloqueTipo->addLayout(filaTipo);
    m_errorTipo = m_campoTipo->messageLabel();
    m_errorTipo->setObjectName(QStringLiteral("errorTipo"));
    m_avisoSinTipos =
        new QLabel(QStringLiteral("No hay tipos de equipo configurados. Ve a Configuración → Órdenes para crearlos."),
                   columnaWidget);
    m_avisoSinTipos->setObjectName(QStringLiteral("avisoSinTipos"));
    m_avisoSinTipos->setAccessibleName(m_avisoSinTipos->text());
    m_avisoSinTipos->setWordWrap(true);
    m_avisoSinTipos->setStyleSheet(QStringLiteral("color: #F59E0B; font-size: 12px;"));
    m_avisoSinTipos->setContentsMargins(16, 0, 16, 0);
    m_avisoSinTipos->hide();
    bloqueTipo->addWidget(m_avisoSinTipos);
    col->addLayout(bloqueTipo);
}

// Brand (completed from the brands in use), model, serial number and notes.
void EquipoNuevoPage::_construirTextos(QWidget *columnaWidget, QVBoxLayout *col)
{
    m_marca = new TextField(QStringLiteral("Marca"), columnaWidget);
    m_marca->setObjectName(QStringLiteral("campoMarca"));
    m_marca->setHint(QStringLiteral("Samsung, Apple, HP, Dell..."));
    m_marca->lineEdit()->setInputMethodHints(Qt::ImhNoPredictiveText);
    // Empty at first; _cargarDatos() puts the brands in, and the completer picks them up because
    // it works on this same model.
    m_marcasModelo = new QStringListModel(this);
    m_completer = new QCompleter(m_marcasModelo, this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // Matches anywhere in the name, so typing "sung" offers "Samsung". The list is declared
    // unsorted below so that no brand is missed because of the order in which the provider returns
    // them.
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setModelSorting(QCompleter::UnsortedModel);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_marca->lineEdit()->setCompleter(m_completer);
    col->addWidget(m_marca);

    m_modelo = new TextField(QStringLiteral("Modelo"), columnaWidget);
    m_modelo->setObjectName(QStringLiteral("campoModelo"));
    m_modelo->setHint(QStringLiteral("Galaxy S23, MacBook Pro, EliteBook..."));
    col->addWidget(m_modelo);

    m_serie = new TextField(QStringLiteral("Número de serie"), columnaWidget);
    m_serie->setObjectName(QStringLiteral("campoSerie"));
    m_serie->setHint(QStringLiteral("S/N o IMEI del equipo"));
    m_serie->lineEdit()->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    col->addWidget(m_serie);

    m_observaciones = new TextField(QStringLiteral("Observaciones"), columnaWidget, TextField::Mode::MultiLine);
    m_observaciones->setObjectName(QStringLiteral("campoObservaciones"));
    m_observaciones->setHint(QStringLiteral("Notas adicionales sobre el equipo"));
    m_observaciones->setLines(4);
    col->addWidget(m_observaciones);
    // Each field takes its limit from the database column its text is stored in, so a new text
    // field needs an entry here with the matching column name. The loop has to follow the creation
    // of all four fields.
    for (const auto &[campo, columna] : {std::pair<TextField *, const char *>{m_marca, "marca"},
                                         {m_modelo, "modelo"},
                                         {m_serie, "numero_serie"},
                                         {m_observaciones, "observaciones"}})
        campo->setMaxLength(LargoMaximo::maximo(QStringLiteral("equipos"), QLatin1String(columna)),
                            TextField::Counter::NearLimit);
}

// "Seleccionar fotos" and "Tomar foto".
void EquipoNuevoPage::_construirBotonesFotos(QWidget *columnaWidget, QVBoxLayout *col)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    col->addWidget(etiquetaCampo(QStringLiteral("Fotos del equipo (opcional)"), columnaWidget));
    auto *filaBotones = new QHBoxLayout;
    filaBotones->setSpacing(12);
    m_seleccionar = new QPushButton(QStringLiteral("Seleccionar fotos"), columnaWidget);
    m_seleccionar->setObjectName(QStringLiteral("botonSeleccionarFotos"));
    m_seleccionar->setAccessibleName(m_seleccionar->text());
    m_seleccionar->setIcon(MaterialIcons::icon(QStringLiteral("photo_library"), c.outlinedText, 20));
    QuorvTheme::setButtonVariant(m_seleccionar, ButtonVariant::Outlined);
    connect(m_seleccionar, &QPushButton::clicked, this, &EquipoNuevoPage::seleccionarFotos);
    m_tomar = new QPushButton(QStringLiteral("Tomar foto"), columnaWidget);
    m_tomar->setObjectName(QStringLiteral("botonTomarFoto"));
    m_tomar->setAccessibleName(m_tomar->text());
    m_tomar->setIcon(MaterialIcons::icon(QStringLiteral("photo_camera"), c.outlinedText, 20));
    QuorvTheme::setButtonVariant(m_tomar, ButtonVariant::Outlined);
    connect(m_tomar, &QPushButton::clicked, this, &EquipoNuevoPage::tomarFoto);
    filaBotones->addWidget(m_seleccionar, 1);
    filaBotones->addWidget(m_tomar, 1);
    col->addLayout(filaBotones);
}

// The chosen photos: a counter over a strip of tiles, each with its remove button; hidden while empty.
void EquipoNuevoPage::_construirCajaFotos(QWidget *columnaWidget, QVBoxLayout *col)
{
    const ThemeColors &c = QuorvTheme::current().colors;
    m_cajaFotos = new QFrame(columnaWidget);
    m_cajaFotos->setObjectName(QStringLiteral("cajaFotos"));
    // The rule names the box itself. QLabel and QListView also derive from QFrame, so a plain
    // QFrame rule would draw the border around the counter and the strip as well.
    m_cajaFotos->setStyleSheet(QStringLiteral("QFrame#cajaFotos { background-color: %1; border: 1px solid %2; "
                                              "border-radius: 12px; }")
                                   .arg(QuorvTheme::rgba(EquiposUi::contenedorPrimario()), c.cardBorder.name()));
    auto *colFotos = new QVBoxLayout(m_cajaFotos);
    colFotos->setContentsMargins(12, 12, 12, 12);
    colFotos->setSpacing(8);
    m_contador = new QLabel(m_cajaFotos);
    m_contador->setObjectName(QStringLiteral("contadorFotos"));
    m_contador->setAccessibleDescription(QStringLiteral("contadorFotos"));
    QuorvTheme::setTextStyle(m_contador, TextRole::LabelLarge);
    colFotos->addWidget(m_contador);
    m_fotosModelo = new FotosEquipoListModel(this);
    // Thumbnails are sized in device pixels while the tile is in logical ones: at a ratio of 1.5
    // they measure 150 for a tile of 100. The lower bound of 1.0 keeps them from being smaller
    // than the tile.
    m_fotosModelo->setLadoMiniatura(qRound(kLadoTira * qMax<qreal>(1.0, devicePixelRatioF())));
    m_fotosDelegado = new FotoTileDelegate({.icono = QStringLiteral("close"),
                                            .fondo = QColor(0, 0, 0, 160),
                                            .diametro = 24,
                                            .nombre = QStringLiteral("Quitar foto")},
                                           this);
    m_fotosDelegado->setLado(kLadoTira);
    m_fotosDelegado->setRadio(8);
    m_tira = new QListView(m_cajaFotos);
    m_tira->setObjectName(QStringLiteral("tiraFotos"));
    m_tira->setAccessibleName(QStringLiteral("Fotos seleccionadas"));
    m_tira->setModel(m_fotosModelo);
    m_tira->setItemDelegate(m_fotosDelegado);
    m_tira->setFlow(QListView::LeftToRight);
    // Without wrapping the photos stay in a single row that scrolls sideways, which is what allows
    // the fixed height below.
    m_tira->setWrapping(false);
    m_tira->setUniformItemSizes(true);
    m_tira->setSpacing(4);
    m_tira->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_tira->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tira->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tira->setFrameShape(QFrame::NoFrame);
    m_tira->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    m_tira->viewport()->setAutoFillBackground(false);
    // Comes to 120: the tile's 100 plus 20 of extra room, of which the view's spacing of 4 above
    // and below takes 8.
    m_tira->setFixedHeight(kLadoTira + 8 + 12);
    m_tira->installEventFilter(this);
    // The row is read when the button is pressed, not stored with the tile, since removing a photo
    // shifts the rows after it.
    connect(m_fotosDelegado, &FotoTileDelegate::botonPulsado, this,
            [this](const QModelIndex &i) { eliminarFoto(i.row()); });
    colFotos->addWidget(m_tira);
    m_cajaFotos->hide();
    col->addWidget(m_cajaFotos);
}

void EquipoNuevoPage::_construirAviso(QWidget *columnaWidget, QVBoxLayout *col)
{
    auto *aviso = new QHBoxLayout;
    aviso->setSpacing(8);
    aviso->addWidget(new ThemeIcon(QStringLiteral("info_outline"), 18, ThemeColor::Muted, columnaWidget),
                     0, Qt::AlignTop);
    auto *textoAviso =
        new QLabel(QStringLiteral("El cliente y tipo de equipo son obligatorios. Los demás campos son opcionales."),
                   columnaWidget);
    textoAviso->setAccessibleName(textoAviso->text());
    textoAviso->setWordWrap(true);
    QuorvTheme::setTextStyle(textoAviso, TextRole::BodySmall);
    aviso->addWidget(textoAviso, 1);
    col->addLayout(aviso);
}

void EquipoNuevoPage::_construirBarra()
{
    // The photos' progress, "Cancelar" and the save button in the bar: in sight whatever the
    // window's height.
    m_progreso = new QLabel(m_header);
    m_progreso->setObjectName(QStringLiteral("progresoFotos"));
    m_progreso->setAccessibleDescription(QStringLiteral("progresoFotos"));
    QuorvTheme::setTextStyle(m_progreso, TextRole::BodySmall);
    m_progreso->hide();
    m_header->addButton(m_progreso);
    m_cancelar = m_header->addCancelButton();
    connect(m_cancelar, &QPushButton::clicked, this, &EquipoNuevoPage::cancelar);
    m_guardar =
        m_header->addSaveButton(esEdicion() ? QStringLiteral("Guardar Cambios") : QStringLiteral("Guardar Equipo"));
    connect(m_guardar, &QPushButton::clicked, this, &EquipoNuevoPage::guardarEquipo);

    // The provider outlives the page and serves others too, so its progress can arrive while
    // nothing is being saved here; the check in the slot ignores it then. Passing this page as
    // context ends the connection when the page is destroyed.
    connect(&AppProviders::current().equipos(), &EquipoProvider::progresoFotos, this,
            [this](qint64, int hechas, int total) {
                if (!m_guardando)
                    return;
                const QString t = QStringLiteral("Guardando fotos: %1 de %2").arg(hechas).arg(total);
                m_progreso->setText(t);
                m_progreso->setAccessibleName(t);
            });
    // A customer added or changed elsewhere while the form is open refreshes the list, and
    // _llenarClientes() selects the chosen customer again.
    connect(&AppProviders::current().clientes(), &ClienteProvider::changed, this, &EquipoNuevoPage::_llenarClientes);

    // Without the right to save, nothing on the page can be saved.
    const bool permitido = _permitido();
    m_guardar->setEnabled(permitido);
    m_seleccionar->setEnabled(permitido);
    m_tomar->setEnabled(permitido);
}

// --- Lists ---

void EquipoNuevoPage::reload()
{
    // Loading comes before the capture below; otherwise the customer and type selected by the load
    // itself would count as changes made by the user.
    _cargarDatos();
    // What the form showed once its lists were in: the start the back arrow compares against.
    if (!m_inicial.isCaptured()) {
        // Captured once. Capturing again on a later reload would take the user's edits as the
        // starting point, and leaving would no longer see them as unsaved.
        m_inicial.capture(this);
        m_fotosIniciales = m_fotosModelo->rutas();
    }
}

void EquipoNuevoPage::_cargarDatos()
{
    AppProviders &providers = AppProviders::current();
    _llenarClientes();
    try {
        m_tipos = providers.configuracion().getTiposEquipo();
    } catch (const std::exception &e) {
        // Emptied so that a failed read shows no types at all; _llenarTipos() still runs
        // afterwards and clears the drop-down to match, with the warning visible.
        m_tipos.clear();
        showError(QStringLiteral("Error al cargar tipos de equipo: "), e);
    }
    _llenarTipos();
    m_marcasModelo->setStringList(providers.equipos().obtenerMarcasUsadas());
}

void EquipoNuevoPage::_llenarClientes()
{
    ClientesComboModel *modelo = modeloClientes(m_cliente);
    // Keep the customer the user chose; the record's customer the first time.
    std::optional<qint64> elegido = clienteSeleccionado();
    // Until the first successful fill, the record's customer takes precedence over the current
    // selection, which is still empty. From then on the user's own choice is the one kept.
    if (!m_clienteInicialPuesto && m_equipo)
        elegido = m_equipo->clienteId;
    // Counted again (nothing is read when nothing changed); a failure leaves the rows and the
    // choice as they were. The chosen customer is shown alone until the list is used: its place
    // among half a million customers is not looked for before it is needed.
    std::optional<int> fila;
    // When run() reports failure, the function ends before the selection and the flag are touched,
    // so the next fill tries the record's customer again.
    if (!run(QStringLiteral("Error al cargar clientes: "), [&] {
            modelo->clientes()->cargarClientes();
            if (elegido)
                fila = modelo->clientes()->mostrarSoloCliente(*elegido);
        }))
        return;
    // The row is the one mostrarSoloCliente() gives for the reduced list, not the customer's place
    // in the full one. With nobody chosen, or a customer no longer found, it is -1 and the field
    // shows its placeholder.
    m_cliente->setCurrentIndex(fila.value_or(-1));
    // An empty list does not use up the initial choice: if customers appear later, the record's
    // customer can still be selected.
    if (modelo->rowCount() > 0)
        m_clienteInicialPuesto = true;
}

void EquipoNuevoPage::_clientesCompletos()
{
    // Can be called on every key and wheel step, since it only reads the list when a single
    // customer is being shown.
    ClienteListModel *clientes = modeloClientes(m_cliente)->clientes();
    if (clientes->muestraSoloUno())
        run(QStringLiteral("Error al cargar clientes: "), [clientes] { clientes->mostrarTodos(); });
}

void EquipoNuevoPage::_llenarTipos()
{
    std::optional<QString> elegido;
    if (const std::optional<ElementoCatalogo> t = tipoSeleccionado())
        elegido = t->nombre;
    else if (!m_tipoInicialPuesto && m_equipo)
        elegido = m_equipo->tipo;
    m_tipoInicialPuesto = true;

    const QColor color = QuorvTheme::current().colors.icon;
    // Clearing and refilling would otherwise emit currentIndexChanged at each step, which could
    // remove the error text and repaint the icon needlessly. The icon is painted once, after the
    // final index is set.
    const QSignalBlocker bloqueo(m_tipo);
    m_tipo->clear();
    int fila = -1;
    for (int i = 0; i < m_tipos.size(); ++i) {
        const ElementoCatalogo &t = m_tipos.at(i);
        // Items are added in the order of m_tipos, without gaps, so that a row in the drop-down is
        // also a position in m_tipos. tipoSeleccionado() depends on this; sorting or skipping
        // items here would make it return the wrong type.
        m_tipo->addItem(TipoEquipoIconos::icono(t.icono.value_or(TipoEquipoIconos::kPorDefecto), color), t.nombre, i);
        // Capitals are ignored and the first match wins: a record saved as "laptop" selects
        // "Laptop". A type that is no longer configured matches nothing, leaving -1 and obliging
        // the user to choose again before saving.
        if (fila < 0 && elegido && t.nombre.toLower() == elegido->toLower())
            fila = i;
    }
    m_tipo->setCurrentIndex(fila);
    _pintarIconoTipo();
    const bool sinTipos = m_tipos.isEmpty();
    m_iconoSinTipos->setVisible(sinTipos);
    m_avisoSinTipos->setVisible(sinTipos);
}

void EquipoNuevoPage::_pintarIconoTipo()
{
    const std::optional<ElementoCatalogo> t = tipoSeleccionado();
    // The default icon covers two cases: no type chosen, and a type configured without an icon of
    // its own.
    const QString clave = t && t->icono ? *t->icono : TipoEquipoIconos::kPorDefecto;
    const QColor color = m_tipo->hasFocus() ? QuorvTheme::current().colors.primary : QuorvTheme::current().colors.icon;
    m_campoTipo->leadingIconWidget()->setPicture(
        TipoEquipoIconos::icono(clave, color).pixmap(QSize(20, 20), devicePixelRatioF()));
}

QStringList EquipoNuevoPage::marcas() const
{
    return m_marcasModelo->stringList();
}

std::optional<qint64> EquipoNuevoPage::clienteSeleccionado() const
{
    return modeloClientes(m_cliente)->idEn(m_cliente->currentIndex());
}

std::optional<ElementoCatalogo> EquipoNuevoPage::tipoSeleccionado() const
{
    const int i = m_tipo->currentIndex();
    // Covers -1, when nothing is chosen, as well as a row beyond the end of m_tipos.
    if (i < 0 || i >= m_tipos.size())
        return std::nullopt;
    return m_tipos.at(i);
}

// --- Pictures ---

void EquipoNuevoPage::seleccionarFotos()
{
    // The paths have been handed to the provider by the time photos are being stored, so additions
    // made then would not be saved.
    if (m_guardando)
        return;
    // The dialog runs its own event loop, during which the page may be closed and destroyed. The
    // guarded pointer becomes null in that case, and neither the error message nor the paths are
    // then applied to a page that is gone.
    QPointer<EquipoNuevoPage> yo(this);
    QStringList rutas;
    try {
        rutas = selectorFotos() ? selectorFotos()(this) : selectorPorDefecto(this);
    } catch (const std::exception &e) {
        if (yo)
            MessageBar::failure(this, QStringLiteral("Error al seleccionar fotos: "), e);
        return;
    }
    if (yo)
        agregarFotos(rutas);
}

void EquipoNuevoPage::tomarFoto()
{
    // The desktop picker has no camera source: the outcome is its error.
    MessageBar::warning(this, QStringLiteral("Error al tomar foto: ") +
                                  AppError(QStringLiteral("No hay ninguna cámara disponible")).text());
}

void EquipoNuevoPage::agregarFotos(const QStringList &rutas)
{
    // An empty list means that nothing was picked, as when the dialog is cancelled; the strip
    // stays as it is.
    if (rutas.isEmpty())
        return;
    m_fotosModelo->agregarRutas(rutas);
    _actualizarFotos();
}

void EquipoNuevoPage::eliminarFoto(int fila)
{
    if (m_guardando)
        return;
    // The counter and the box are refreshed only if a row was really removed.
    if (m_fotosModelo->quitarFila(fila))
        _actualizarFotos();
}

void EquipoNuevoPage::_actualizarFotos()
{
    const int n = m_fotosModelo->rowCount();
    const QString t = QString::number(n) + QStringLiteral(" foto(s) seleccionada(s)");
    m_contador->setText(t);
    m_contador->setAccessibleName(t);
    // The box disappears with its last photo and returns with the first one added.
    m_cajaFotos->setVisible(n > 0);
}

bool EquipoNuevoPage::eventFilter(QObject *watched, QEvent *event)
{
    // Runs before the search below so that it covers the full list. The event is not consumed
    // here: the wheel and the arrows go on to the drop-down, which would have nowhere to move with
    // a single customer in it.
    if (watched == m_cliente && (event->type() == QEvent::Wheel ||
                                 (event->type() == QEvent::KeyPress && !pasaDeLargo(static_cast<QKeyEvent *>(event)))))
        _clientesCompletos();
    if (watched == m_cliente && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const QString texto = ke->text();
        // Shift is allowed, for capitals, but Ctrl, Alt and Meta combinations are left alone as
        // shortcuts. Space is left to the drop-down, so it never becomes part of the typed search.
        if (!texto.isEmpty() && texto.at(0).isPrint() && ke->key() != Qt::Key_Space &&
            !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            _teclearCliente(texto, ke->timestamp());
            // Consumed, so that the drop-down's own keyboard search does not run on the same
            // letter and move the choice a second time.
            return true;
        }
    }
    if (watched == m_tira && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Delete || ke->key() == Qt::Key_Backspace) {
            // With no current photo the row is -1, which reaches the model like any other row;
            // only a true result updates the counter.
            eliminarFoto(m_tira->currentIndex().row());
            return true;
        }
    }
    return ModulePage::eventFilter(watched, event);
}

// Letters typed on the closed customer drop-down choose the first customer whose name starts with
// them, as any drop-down does; letters typed in quick succession make one search. Whether they did
// is told by when they were typed, not by when they are handled: among half a million customers
// the first look-up may take longer than the pause allowed between letters, and the next letter
// would start a new search.
void EquipoNuevoPage::_teclearCliente(const QString &texto, quint64 cuando)
{
    // An event without a timestamp is timed with a clock of the page's own, started at the first
    // such key.
    if (!cuando) {
        if (!m_relojTeclas.isValid())
            m_relojTeclas.start();
        cuando = quint64(m_relojTeclas.elapsed());
    }
    // With an interval of 400 ms, letters typed at 1000 and 1300 make one search, and one at 1800
    // starts another. The subtraction is unsigned: a time earlier than the last one wraps to a
    // huge number and also starts a new search.
    const bool sigue = m_ultimaTecla && cuando - *m_ultimaTecla <= quint64(QApplication::keyboardInputInterval());
    m_ultimaTecla = cuando;
    m_tecleado = sigue ? m_tecleado + texto : texto;
    const int filas = m_cliente->count();
    if (filas == 0)
        return;
    const int actual = m_cliente->currentIndex();
    // A new search, or the same letter again ("mmm" steps through the names with m), starts after
    // the chosen customer; a longer search may stay on it.
    const bool mismaLetra = m_tecleado.size() > 1 && m_tecleado.count(m_tecleado.back()) == m_tecleado.size();
    // Take rows Ana, Maria, Mario, Marta with Ana chosen. "m" starts at row 1 and finds Maria; a
    // quick second "m" starts at row 2 and finds Mario, whereas a quick "a" stays at row 1 and
    // keeps Maria for "ma". From the last row the start returns to 0, and with nothing chosen it
    // is 0.
    int desde = std::max(actual, 0);
    if (actual >= 0 && (!sigue || mismaLetra))
        desde = desde + 1 < filas ? desde + 1 : 0;
    // For a repeated letter only that letter is searched, as hardly any name would start with
    // "mmm".
    const QString buscado = mismaLetra ? QString(m_tecleado.back()) : m_tecleado;
    QAbstractItemModel *modelo = m_cliente->model();
    const QModelIndexList hallado =
        modelo->match(modelo->index(desde, 0), Qt::DisplayRole, buscado, 1, Qt::MatchStartsWith | Qt::MatchWrap);
    // Without a match the current customer stays chosen.
    if (!hallado.isEmpty() && hallado.first().row() != actual)
        m_cliente->setCurrentIndex(hallado.first().row());
}

// --- Saving ---

bool EquipoNuevoPage::_validar()
{
    // Both answers are worked out before any message is set, so one attempt marks every missing
    // field. An empty text removes the message left by an earlier attempt.
    const bool clienteOk = clienteSeleccionado().has_value();
    const bool tipoOk = tipoSeleccionado().has_value();
    m_campoCliente->setErrorText(clienteOk ? QString() : QStringLiteral("Debes seleccionar un cliente"));
    m_campoTipo->setErrorText(tipoOk ? QString() : QStringLiteral("Debes seleccionar un tipo de equipo"));
    return clienteOk && tipoOk;
}

void EquipoNuevoPage::_setGuardando(bool guardando)
{
    m_guardando = guardando;
    m_guardar->setBusy(guardando);
    m_cancelar->setEnabled(!guardando);
    if (QToolButton *volver = m_header->backButton())
        volver->setEnabled(!guardando);
    m_seleccionar->setEnabled(!guardando && _permitido());
    m_tomar->setEnabled(!guardando && _permitido());
    // The save button is enabled again only when saving ends, and only if the right is still held;
    // during the save its state is left to setBusy().
    if (!guardando) {
        m_guardar->setEnabled(_permitido());
        m_progreso->hide();
    }
}

void EquipoNuevoPage::guardarEquipo()
{
    if (m_guardando)
        return;
    // Must precede the record built below, which dereferences the chosen customer and type without
    // checking them again.
    if (!_validar())
        return;
    _setGuardando(true);

    const QDateTime ahora = QDateTime::currentDateTime();
    // The id stays unset and both dates are the current time, which suits a new device. When
    // editing, the id and the original creation date are put back before the update, so only
    // updatedAt moves.
    Equipo equipo{
        .clienteId = *clienteSeleccionado(),
        .tipo = tipoSeleccionado()->nombre,
        .marca = valor(m_marca),
        .modelo = valor(m_modelo),
        .numeroSerie = valor(m_serie),
        .observaciones = valor(m_observaciones),
        .createdAt = ahora,
        .updatedAt = ahora,
    };
    EquipoProvider &provider = AppProviders::current().equipos();
    try {
        if (m_equipo) {
            equipo.id = m_equipo->id;
            equipo.createdAt = m_equipo->createdAt;
            provider.actualizarEquipo(equipo);
        } else {
            // The returned record replaces the local one because the photos below need its id,
            // which the form does not know before the device is created.
            equipo = provider.crearEquipo(equipo);
        }
    } catch (const std::exception &e) {
        // Raises the controls again and leaves the form as filled in, so the user can correct it
        // and retry. No photo has been sent at this point.
        _setGuardando(false);
        MessageBar::failure(this, m_equipo ? QStringLiteral("Error al actualizar equipo: ")
                                           : QStringLiteral("Error al crear equipo: "),
                            e);
        return;
    }

    const QStringList rutas = m_fotosModelo->rutas();
    // Without photos there is no background job to wait for, so the page finishes at once.
    if (rutas.isEmpty()) {
        _terminar(equipo, 0, 0, QString());
        return;
    }
    // Shown before the job starts, because the progress signal only replaces this text once the
    // provider reports.
    const QString t = QStringLiteral("Guardando fotos: 0 de %1").arg(rutas.size());
    m_progreso->setText(t);
    m_progreso->setAccessibleName(t);
    m_progreso->show();
    // The photos are stored even if the page is closed meanwhile; the answer then goes nowhere.
    provider.agregarFotosEnSegundoPlano(*equipo.id, rutas, this,
                                        [this, equipo](const QList<Result<FotoEquipo>> &resultados) {
                                            // Runs after guardarEquipo() has returned, which is
                                            // why the lambda holds its own copy of the record.
                                            // Only the first failure's text is kept: if the second
                                            // and fourth of five photos fail, the result is 2 of 5
                                            // with the second one's error.
                                            int fallidas = 0;
                                            QString primerError;
                                            for (const Result<FotoEquipo> &r : resultados) {
                                                if (r.isSuccess())
                                                    continue;
                                                if (fallidas++ == 0)
                                                    primerError = r.errorValue().value_or(QString());
                                            }
                                            _terminar(equipo, fallidas, int(resultados.size()), primerError);
                                        });
}

// Reached with zero totals when there were no photos, and from the background answer otherwise. It
// does not lower m_guardando, so guardarEquipo() and cancelar() go on returning at once while the
// page closes.
void EquipoNuevoPage::_terminar(const Equipo &equipo, int fallidas, int total, const QString &primerError)
{
    MessageBar::success(this, esEdicion() ? QStringLiteral("Equipo actualizado exitosamente")
                                          : QStringLiteral("Equipo creado exitosamente"));
    // The device is saved either way; a picture that could not be stored must not pass unnoticed.
    if (fallidas > 0)
        MessageBar::warning(this, QStringLiteral("%1 de %2 foto(s) no se pudieron guardar. ").arg(fallidas).arg(total) +
                                      primerError);
    m_progreso->hide();
    // The saved record, with its id, is the page's result; cancelar() closes without one, which
    // lets the caller tell the two apart.
    closePage(QVariant::fromValue(equipo));
}

void EquipoNuevoPage::cancelar()
{
    if (m_guardando)
        return;
    leaveConfirming([this] {
        // Checked again because the confirmation may be answered later, when a save could already
        // be under way.
        if (!m_guardando)
            closePage();
    });
}

bool EquipoNuevoPage::hasUnsavedChanges() const
{
    // The photos are compared separately, by their list of paths, so adding one and then removing
    // it counts as no change.
    return m_inicial.differs(this) || m_fotosModelo->rutas() != m_fotosIniciales;
}
