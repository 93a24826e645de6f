/*
 * Runs the settings lists of payment methods and equipment types with one manager and one dialog;
 * the Catalogo value picks the wording, the icons and the provider calls. A save goes from the
 * dialog's _guardar through the function it was given to _guardarElemento and on to the provider,
 * whose changed signal makes _reconstruir replace the cards. An accepted dialog also starts
 * _cargarDatos, which shows the spinner, refreshes the provider and rebuilds. m_cargando holds
 * back rebuilds while such a load is pending.
 */
#include "modules/configuracion/widgets/catalogo_manager.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "core/utils/app_error.h"
#include "core/utils/metodo_pago_iconos.h"
#include "core/utils/text_fold.h"
#include "core/utils/tipo_equipo_iconos.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/icon_picker.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("configuracion");

// The row's icon in a rounded box of the secondary tint; drawn in the colours of the theme in force.
class IconoTarjeta : public QWidget {
public:
    IconoTarjeta(std::function<QIcon(const QString &, const QColor &)> icono, const QString &clave, QWidget *parent)
        : QWidget(parent), m_icono(std::move(icono)), m_clave(clave)
    {
        setFixedSize(44, 44);
        setAccessibleName(clave);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The theme is read on each paint, so a new theme shows at the next repaint without
        // building the card again.
        const Theme &t = QuorvTheme::current();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ColorContrast::tint(t.colors.secondary, t.colors.surface, t.isDark() ? 0.30 : 0.18));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        const QColor color = t.isDark() ? t.colors.secondary.lighter(150) : t.colors.secondary.darker(150);
        // A margin of 10 in the box of 44 leaves 24 pixels for the icon.
        m_icono(m_clave, color).paint(&p, rect().adjusted(10, 10, -10, -10));
    }

private:
    std::function<QIcon(const QString &, const QColor &)> m_icono;
    QString m_clave;
};

// Without a tone the label keeps the colour its text role gives it.
QLabel *etiqueta(const QString &texto, TextRole rol, QWidget *parent, const QString &tono = QString())
{
    auto *l = new QLabel(texto, parent);
    l->setWordWrap(true);
    QuorvTheme::setTextStyle(l, rol);
    if (!tono.isEmpty())
        QuorvTheme::setTone(l, tono);
    return l;
}

// Administrators pass at once; others need the action granted for this module. The answer is used
// when buttons are built or refreshed, so a changed permission shows at the next rebuild.
bool puede(AccionPermiso accion)
{
    const AuthService &auth = AuthService::instance();
    return auth.esAdmin() || auth.puede(kModulo, accion);
}

// Asks for the provider on each call instead of keeping a pointer to it.
ConfiguracionProvider &holder()
{
    return AppProviders::current().configuracion();
}

// Turns a cleared field into "no value", so that an empty description is not stored as an empty
// text.
std::optional<QString> textoOpcional(const QString &t)
{
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

// Gathers what differs between the two catalogues on screen, so that the dialog and the manager
// need no branches of their own for wording. A new text has to be set in both branches, or it
// stays empty for one catalogue. The icon entry is a function, called with a key and a colour when
// a tile or card is drawn.
CatalogoTextos CatalogoManager::textos(Catalogo catalogo)
{
    CatalogoTextos t;
    if (catalogo == Catalogo::MetodosPago) {
        t.nombreObjeto = QStringLiteral("metodosPagoManager");
        t.iconoVacio = QStringLiteral("credit_card");
        t.tituloVacio = QStringLiteral("No hay métodos de pago configurados");
        t.textoVacio = QStringLiteral("Configurá las formas de pago que aceptás");
        t.botonVacio = QStringLiteral("Crear método de pago");
        t.encabezado = QStringLiteral("Métodos de pago configurados");
        t.agregarAccesible = QStringLiteral("Agregar método de pago");
        t.tituloNuevo = QStringLiteral("Nuevo método de pago");
        t.tituloEditar = QStringLiteral("Editar método de pago");
        t.pistaNombre = QStringLiteral("Ej: Efectivo, Tarjeta, Transferencia");
        t.pistaDescripcion = QStringLiteral("Ej: Pago en efectivo al momento de retirar");
        t.creado = QStringLiteral("✅ Método de pago creado");
        t.actualizado = QStringLiteral("✅ Método de pago actualizado");
        t.tituloEliminar = QStringLiteral("¿Eliminar método de pago?");
        t.yaNoExiste = QStringLiteral("El método de pago ya no existe.");
        t.claves = MetodoPagoIconos::claves();
        t.clavePorDefecto = MetodoPagoIconos::kPorDefecto;
        t.icono = &MetodoPagoIconos::icono;
    } else {
        t.nombreObjeto = QStringLiteral("tipoEquipoManager");
        t.iconoVacio = QStringLiteral("laptop");
        t.tituloVacio = QStringLiteral("No hay tipos de equipo configurados");
        t.textoVacio = QStringLiteral("Definí las categorías de equipos que reparás");
        t.botonVacio = QStringLiteral("Crear tipo de equipo");
        t.encabezado = QStringLiteral("Tipos de equipo configurados");
        t.agregarAccesible = QStringLiteral("Agregar tipo de equipo");
        t.tituloNuevo = QStringLiteral("Nuevo tipo de equipo");
        t.tituloEditar = QStringLiteral("Editar tipo de equipo");
        t.pistaNombre = QStringLiteral("Ej: Computadora, Celular, Tablet");
        t.pistaDescripcion = QStringLiteral("Ej: Equipos de escritorio, laptops y all-in-one");
        t.creado = QStringLiteral("✅ Tipo de equipo creado");
        t.actualizado = QStringLiteral("✅ Tipo de equipo actualizado");
        t.tituloEliminar = QStringLiteral("¿Eliminar tipo de equipo?");
        t.yaNoExiste = QStringLiteral("El tipo de equipo ya no existe.");
        t.claves = TipoEquipoIconos::claves();
        t.clavePorDefecto = TipoEquipoIconos::kPorDefecto;
        t.icono = &TipoEquipoIconos::icono;
    }
    // Comes from the record type, so the form and the cards follow the same rule on which
    // catalogue has the reference flag.
    t.conReferencia = ElementoCatalogo::conReferencia(catalogo);
    return t;
}

// --- Dialog ---

CatalogoDialog::CatalogoDialog(const CatalogoTextos &textos, const std::optional<ElementoCatalogo> &elemento,
                               Guardar guardar, QWidget *parent)
    : FormDialog(elemento ? textos.tituloEditar : textos.tituloNuevo, parent), m_textos(textos), m_elemento(elemento),
      m_guardarFn(std::move(guardar))
{
    setObjectName(QStringLiteral("catalogoDialog"));
    setWidthLimit(560);
    QVBoxLayout *col = contentLayout();
    col->setSpacing(14);

    m_nombre = new TextField(QStringLiteral("Nombre *"), this);
    m_nombre->setHint(textos.pistaNombre);
    // A name of blanks alone is refused, which matters because _guardar trims the text before
    // storing it.
    m_nombre->setValidator([](const QString &t) {
        return TextFold::enBlanco(t) ? QStringLiteral("El nombre es obligatorio") : QString();
    });
    col->addWidget(m_nombre);

    m_descripcion = new TextField(QStringLiteral("Descripción (opcional)"), this, TextField::Mode::MultiLine);
    m_descripcion->setHint(textos.pistaDescripcion);
    m_descripcion->setLines(2);
    col->addWidget(m_descripcion);

    // The check box exists only for a catalogue with the reference flag, so _guardar tests the
    // pointer before reading it.
    if (textos.conReferencia) {
        auto *tarjeta = new PanelFrame(PanelFrame::Look::Tint, QuorvTheme::current().colors.primary, this);
        tarjeta->setObjectName(QStringLiteral("tarjetaReferencia"));
        // The maximum vertical policy stops the tinted card from growing when the dialog has
        // height to spare.
        tarjeta->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        auto *fila = new QVBoxLayout(tarjeta);
        fila->setContentsMargins(12, 10, 12, 10);
        fila->setSpacing(2);
        m_referencia = new QCheckBox(QStringLiteral("Requiere número de referencia"), tarjeta);
        m_referencia->setAccessibleName(m_referencia->text());
        fila->addWidget(m_referencia);
        auto *nota = etiqueta(QStringLiteral("Marca esta opción para transferencias, pagos digitales, etc."),
                              TextRole::BodySmall, tarjeta, QStringLiteral("muted"));
        nota->setContentsMargins(26, 0, 0, 0);
        fila->addWidget(nota);
        col->addWidget(tarjeta);
        m_referencia->setChecked(elemento && elemento->requiereReferencia);
    }

    col->addWidget(etiqueta(QStringLiteral("Ícono:"), TextRole::TitleSmall, this));
    m_selector = new IconPicker(textos.claves, textos.icono, this);
    col->addWidget(m_selector);

    if (elemento) {
        m_nombre->setText(elemento->nombre);
        m_descripcion->setText(elemento->descripcion.value_or(QString()));
    }
    // A stored key the list lacks marks no tile and is stored again unless a tile is tapped.
    const QString guardada = elemento ? elemento->icono.value_or(QString()) : QString();
    // A new element, or a stored one without an icon, starts on the catalogue's default key.
    // Saving such an element therefore stores the default, even if no tile was tapped.
    m_selector->setCurrent(!guardada.isEmpty() ? guardada : textos.clavePorDefecto);

    m_cancelar = addCancelButton();
    m_guardar = addConfirmButton(elemento ? QStringLiteral("Guardar") : QStringLiteral("Crear"));
    // The dialog checks the name before it closes.
    disconnect(m_guardar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_guardar, &QPushButton::clicked, this, &CatalogoDialog::_guardar);
    // Delayed until the event loop runs, by which time the caller has opened the dialog, so the
    // name field gets the focus last.
    QTimer::singleShot(0, m_nombre->lineEdit(), qOverload<>(&QWidget::setFocus));
}

void CatalogoDialog::_guardar()
{
    // The busy check drops a second press while a save is still under way.
    if (m_guardar->isBusy() || !m_nombre->validate())
        return;
    m_guardar->setBusy(true);
    m_cancelar->setEnabled(false);
    // Starts from the element being edited, so its id and the fields the form does not show go
    // along; a new element starts from the defaults.
    ElementoCatalogo e = m_elemento.value_or(ElementoCatalogo{});
    e.nombre = m_nombre->text().trimmed();
    e.descripcion = textoOpcional(m_descripcion->text().trimmed());
    e.icono = m_selector->current();
    e.requiereReferencia = m_referencia && m_referencia->isChecked();
    // The save and accept() can run code outside this dialog that may destroy it. The buttons are
    // touched afterwards only if this pointer is still set.
    QPointer<CatalogoDialog> vivo(this);
    // The bar belongs to the parent where there is one, so the success message outlives the
    // dialog.
    QWidget *barras = parentWidget() ? parentWidget() : this;
    try {
        m_guardarFn(e);
        MessageBar::success(barras, m_elemento ? m_textos.actualizado : m_textos.creado);
        // Reached only when the save did not throw. After a failure the dialog stays open with
        // what was typed, and the buttons are enabled again below for another try.
        accept();
    } catch (const std::exception &ex) {
        MessageBar::failure(barras, QStringLiteral("❌ Error al guardar: "), ex);
    }
    if (vivo) {
        m_guardar->setBusy(false);
        m_cancelar->setEnabled(true);
    }
}

// --- Manager ---

CatalogoManager::CatalogoManager(Catalogo catalogo, QWidget *parent)
    : QWidget(parent), m_catalogo(catalogo), m_textos(textos(catalogo))
{
    setObjectName(m_textos.nombreObjeto);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_pila = new QStackedWidget(this);
    col->addWidget(m_pila);

    auto *carga = new QWidget(m_pila);
    auto *cargaCol = new QVBoxLayout(carga);
    m_spinner = new CircularProgress(32, carga);
    cargaCol->addWidget(m_spinner, 0, Qt::AlignCenter);
    // Must stay the first page: _cargarDatos selects it by index 0, while the other two are
    // selected by pointer.
    m_pila->addWidget(carga);

    m_vacio = new EmptyState(m_pila);
    m_vacio->show(m_textos.iconoVacio, m_textos.tituloVacio, m_textos.textoVacio);
    m_vacio->setAction(m_textos.botonVacio, [this] { abrirNuevo(); });
    m_pila->addWidget(m_vacio);

    m_contenido = new QWidget(m_pila);
    auto *c = new QVBoxLayout(m_contenido);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(8);
    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(etiqueta(m_textos.encabezado, TextRole::TitleSmall, m_contenido, QStringLiteral("muted")), 1);
    m_agregar = new QPushButton(QStringLiteral("Agregar"), m_contenido);
    m_agregar->setObjectName(QStringLiteral("agregarCatalogo"));
    m_agregar->setAccessibleName(m_textos.agregarAccesible);
    m_agregar->setIcon(MaterialIcons::icon(QStringLiteral("add"), QuorvTheme::current().colors.onPrimary, 18));
    QuorvTheme::setButtonVariant(m_agregar, ButtonVariant::Filled);
    connect(m_agregar, &QPushButton::clicked, this, &CatalogoManager::abrirNuevo);
    cabecera->addWidget(m_agregar);
    c->addLayout(cabecera);
    m_lista = new QVBoxLayout;
    m_lista->setSpacing(8);
    c->addLayout(m_lista);
    m_pila->addWidget(m_contenido);

    // Every write, wherever it comes from, shows at once.
    connect(&holder(), &ConfiguracionProvider::changed, this, &CatalogoManager::_reconstruir);
    // Comes last, as the rebuild it leads to uses the widgets created above.
    _cargarDatos();
}

// Reads the list the provider holds now; fetching it anew is the job of _cargarCatalogo.
QList<ElementoCatalogo> CatalogoManager::_elementos() const
{
    return m_catalogo == Catalogo::MetodosPago ? holder().metodosPago() : holder().tipos();
}

// Called for its effect on the provider: the returned list is dropped, and _elementos reads the
// result afterwards. Errors pass to the caller.
void CatalogoManager::_cargarCatalogo()
{
    if (m_catalogo == Catalogo::MetodosPago)
        holder().getMetodosPago();
    else
        holder().getTiposEquipo();
}

// Creates when there is no original and updates otherwise. Exceptions are not caught here, because
// the dialog's _guardar relies on them to stay open and show the failure.
void CatalogoManager::_guardarElemento(const std::optional<ElementoCatalogo> &original, const ElementoCatalogo &e)
{
    const bool metodos = m_catalogo == Catalogo::MetodosPago;
    if (!original) {
        // Built from scratch, with just the four form fields taken from the dialog; it has no id
        // yet and starts active at position 0.
        ElementoCatalogo m;
        m.nombre = e.nombre;
        m.descripcion = e.descripcion;
        m.icono = e.icono;
        m.requiereReferencia = e.requiereReferencia;
        m.activo = true;
        m.orden = 0;
        m.createdAt = QDateTime::currentDateTime();
        if (metodos)
            holder().createMetodoPago(m);
        else
            holder().createTipoEquipo(m);
        return;
    }
    // Position, active flag and creation time stay as stored.
    for (ElementoCatalogo m : _elementos()) {
        // The element is looked up by id in the current list instead of reusing the dialog's copy,
        // so a position or active flag changed while the dialog was open is not written back with
        // its old value. m is a copy, so a failing update leaves the provider's list as it was.
        if (m.id != original->id)
            continue;
        m.nombre = e.nombre;
        m.descripcion = e.descripcion;
        m.icono = e.icono;
        m.requiereReferencia = e.requiereReferencia;
        if (metodos)
            holder().updateMetodoPago(m);
        else
            holder().updateTipoEquipo(m);
        return;
    }
    // No element has the id any more, for example when number 7 was deleted while its dialog was
    // open. Throwing makes the dialog report it instead of claiming success.
    throw AppError(m_textos.yaNoExiste);
}

// Lets exceptions through to confirmarEliminar, which shows them.
void CatalogoManager::_eliminar(qint64 id)
{
    if (m_catalogo == Catalogo::MetodosPago)
        holder().deleteMetodoPago(id);
    else
        holder().deleteTipoEquipo(id);
}

// Switches to the spinner and loads on a later turn of the event loop, so the constructor or the
// closing dialog can finish first. The timer is bound to this widget and does not fire once it is
// destroyed.
void CatalogoManager::_cargarDatos()
{
    m_cargando = true;
    m_pila->setCurrentIndex(0);
    QTimer::singleShot(0, this, [this] {
        // A failed load is not shown: the list is what the holder's cache holds.
        try {
            _cargarCatalogo();
        } catch (const std::exception &) {
        }
        // Must be cleared before the rebuild, which returns at once while it is set. It is cleared
        // after a failed load too, otherwise the spinner would stay for good.
        m_cargando = false;
        _reconstruir();
    });
}

// Discards the cards and builds them again from the provider's list. A change signalled during a
// load is skipped here, as the end of that load rebuilds anyway.
void CatalogoManager::_reconstruir()
{
    if (m_cargando)
        return;
    // Deleting a card also takes it out of the layout. The immediate delete relies on no card
    // button being in the middle of its click: their handlers only open a dialog and return, and
    // the write comes later.
    for (QWidget *t : std::as_const(m_tarjetas))
        delete t;
    m_tarjetas.clear();
    const QList<ElementoCatalogo> elementos = _elementos();
    // Read again at each rebuild; both create buttons follow it, the one above the list and the
    // one on the empty page.
    const bool crear = puede(AccionPermiso::Crear);
    m_agregar->setEnabled(crear);
    if (m_vacio->actionButton())
        m_vacio->actionButton()->setEnabled(crear);
    // The empty page has its own create button, since the one above the list is hidden along with
    // its page.
    if (elementos.isEmpty()) {
        m_pila->setCurrentWidget(m_vacio);
        return;
    }
    for (const ElementoCatalogo &e : elementos) {
        QWidget *t = _tarjeta(e, m_contenido);
        m_lista->addWidget(t);
        m_tarjetas.append(t);
    }
    m_pila->setCurrentWidget(m_contenido);
}

// Builds one card with its texts and its two buttons. The buttons keep their own copy of the
// element, taken at this rebuild, so they don't depend on the provider's list staying in place.
QWidget *CatalogoManager::_tarjeta(const ElementoCatalogo &e, QWidget *parent)
{
    auto *tarjeta = new PanelFrame(PanelFrame::Look::Card, QColor(), parent);
    tarjeta->setObjectName(QStringLiteral("tarjetaCatalogo"));
    tarjeta->setAccessibleName(e.nombre);
    auto *fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(12, 10, 8, 10);
    fila->setSpacing(12);
    const QString icono = e.icono.value_or(QString());
    // An element without an icon shows the catalogue's default, the same key its dialog will
    // preselect.
    fila->addWidget(new IconoTarjeta(m_textos.icono, icono.isEmpty() ? m_textos.clavePorDefecto : icono, tarjeta), 0,
                    Qt::AlignTop);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(8);
    auto *nombre = etiqueta(e.nombre, TextRole::TitleSmall, tarjeta);
    nombre->setObjectName(QStringLiteral("nombre"));
    titulo->addWidget(nombre);
    // Both conditions are needed: a flag stored on an equipment type must not show where the
    // catalogue has no references.
    if (m_textos.conReferencia && e.requiereReferencia) {
        auto *chip = new Chip(QStringLiteral("Ref"), QString(), tarjeta);
        chip->setObjectName(QStringLiteral("chipRef"));
        chip->setDisplayOnly(true);
        titulo->addWidget(chip);
    }
    // Takes up the spare width, so the chip stays next to the name instead of drifting to the
    // right.
    titulo->addStretch(1);
    textos->addLayout(titulo);
    if (const QString descripcion = e.descripcion.value_or(QString()); !descripcion.isEmpty()) {
        auto *d = etiqueta(descripcion, TextRole::BodySmall, tarjeta);
        d->setObjectName(QStringLiteral("descripcion"));
        textos->addWidget(d);
    }
    if (m_textos.conReferencia && e.requiereReferencia) {
        auto *r = etiqueta(QStringLiteral("Requiere número de referencia"), TextRole::BodySmall, tarjeta,
                           QStringLiteral("muted"));
        r->setObjectName(QStringLiteral("requiereReferencia"));
        r->setStyleSheet(QStringLiteral("font-style: italic;"));
        textos->addWidget(r);
    }
    fila->addLayout(textos, 1);

    // Every card has its own pair: each is named with its card's name ("Editar Efectivo").
    auto *editar = new QPushButton(QStringLiteral("Editar"), tarjeta);
    // botonEditar finds the button by this name, and botonEliminar does the same with "eliminar";
    // rename them together.
    editar->setObjectName(QStringLiteral("editar"));
    editar->setAccessibleName(editar->text() + QLatin1Char(' ') + e.nombre);
    editar->setToolTip(editar->text());
    editar->setIcon(MaterialIcons::icon(QStringLiteral("edit"), QuorvTheme::current().colors.primary, 18));
    QuorvTheme::setButtonVariant(editar, ButtonVariant::Text);
    editar->setEnabled(puede(AccionPermiso::Editar));
    connect(editar, &QPushButton::clicked, this, [this, e] { abrirEditar(e); });
    auto *eliminar = new QPushButton(QStringLiteral("Eliminar"), tarjeta);
    eliminar->setObjectName(QStringLiteral("eliminar"));
    eliminar->setAccessibleName(eliminar->text() + QLatin1Char(' ') + e.nombre);
    eliminar->setToolTip(eliminar->text());
    eliminar->setIcon(MaterialIcons::icon(QStringLiteral("delete"), QuorvTheme::current().colors.error, 18));
    QuorvTheme::setButtonVariant(eliminar, ButtonVariant::Text);
    QuorvTheme::setTone(eliminar, QStringLiteral("error"));
    eliminar->setEnabled(puede(AccionPermiso::Eliminar));
    connect(eliminar, &QPushButton::clicked, this, [this, e] { confirmarEliminar(e); });
    fila->addWidget(editar, 0, Qt::AlignVCenter);
    fila->addWidget(eliminar, 0, Qt::AlignVCenter);
    return tarjeta;
}

// The pointers last only until the next rebuild, which deletes the cards.
QList<QWidget *> CatalogoManager::tarjetas() const
{
    return m_tarjetas;
}

// Rows count from 0 in the order shown. A row past the end gives null, but a negative one is not
// checked, so the caller must not pass it.
QPushButton *CatalogoManager::botonEditar(int fila) const
{
    return fila < m_tarjetas.size() ? m_tarjetas[fila]->findChild<QPushButton *>(QStringLiteral("editar")) : nullptr;
}

QPushButton *CatalogoManager::botonEliminar(int fila) const
{
    return fila < m_tarjetas.size() ? m_tarjetas[fila]->findChild<QPushButton *>(QStringLiteral("eliminar")) : nullptr;
}

// open() returns at once; the saving happens later, inside the dialog, through the function given
// here. That function captures this manager, which is sound because the dialog is its child and
// cannot outlive it.
void CatalogoManager::abrirNuevo()
{
    auto *d = new CatalogoDialog(
        m_textos, std::nullopt, [this](const ElementoCatalogo &e) { _guardarElemento(std::nullopt, e); }, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::accepted, this, &CatalogoManager::_cargarDatos);
    m_dialogo = d;
    d->open();
}

// The save function holds its own copy of the element: the reference passed in belongs to the
// card's button and dies with it at the next rebuild, which can come while the dialog is open.
void CatalogoManager::abrirEditar(const ElementoCatalogo &original)
{
    auto *d = new CatalogoDialog(
        m_textos, original, [this, original](const ElementoCatalogo &e) { _guardarElemento(original, e); }, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::accepted, this, &CatalogoManager::_cargarDatos);
    m_dialogo = d;
    d->open();
}

// Asks first and deletes only on a yes. The handler keeps just the id and the quoted name, as the
// card that owns the element may be gone when the answer comes.
void CatalogoManager::confirmarEliminar(const ElementoCatalogo &e)
{
    const QString nombre = QStringLiteral("\"") + e.nombre + QStringLiteral("\"");
    auto *d = new ConfirmDialog(m_textos.tituloEliminar,
                                QStringLiteral("¿Estás seguro que querés eliminar ") + nombre +
                                    QStringLiteral("?\n\nEsta acción no se puede deshacer."),
                                QStringLiteral("Eliminar"), this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    const qint64 id = e.id.value_or(0);
    connect(d, &ConfirmDialog::answered, this, [this, id, nombre](bool si) {
        if (!si)
            return;
        try {
            // No reload follows, unlike after a save: the card disappears through the provider's
            // changed signal. If this throws, the success bar is skipped and the failure is shown
            // instead.
            _eliminar(id);
            MessageBar::success(this, QStringLiteral("✅ ") + nombre + QStringLiteral(" eliminado"));
        } catch (const std::exception &ex) {
            MessageBar::failure(this, QStringLiteral("❌ Error al eliminar: "), ex);
        }
    });
    m_dialogo = d;
    d->open();
}
