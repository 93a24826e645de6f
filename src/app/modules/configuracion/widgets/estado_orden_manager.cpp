/*
 * Shows the order states, the fixed ones as chips and the custom ones as cards that can be added,
 * edited, deleted and moved. The provider's list is the single source: actions write through it,
 * and its changed signal makes _construir throw the content away and build it again, so no card is
 * updated in place. Rows are therefore captured as numbers valid for one build. Dragging, the
 * arrow buttons and Alt+↑ / Alt+↓ all end in _reordenarEstados. Two flags hold back rebuilding:
 * m_cargando during the first read and m_construyendo during a build.
 */
#include "modules/configuracion/widgets/estado_orden_manager.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "core/utils/app_error.h"
#include "core/utils/text_fold.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/models/avatar_config.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "core/records/estado_orden.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/color_swatch.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kModulo = QStringLiteral("configuracion");

// Matched by index with EstadoOrdenManager::colores(): _selectorColor reads name i for colour i,
// so both lists must keep the same length and order. The texts hold accented letters, hence
// fromUtf8 where they are read.
const char *const kNombresColor[] = {"Azul",          "Verde",  "Naranja", "Rojo",   "Violeta", "Rosa",
                                     "Verde azulado", "Índigo", "Ámbar",   "Marrón", "Cian",    "Naranja oscuro"};

ConfiguracionProvider &holder()
{
    return AppProviders::current().configuracion();
}

// An administrator passes without a look at the single rights; for others the right of this module
// decides.
bool puede(AccionPermiso accion)
{
    const AuthService &auth = AuthService::instance();
    return auth.esAdmin() || auth.puede(kModulo, accion);
}

// Tells "no text" from a text for the optional description. Nothing is trimmed, so a text of
// blanks alone counts as a description.
std::optional<QString> noneIfEmpty(const QString &texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    return texto;
}

// The cast gives null both for no checked button and for a button that is no swatch; siNinguno is
// then the answer. This happens when an edited state has a colour outside the palette and the user
// picks no other.
QString colorElegido(QButtonGroup *grupo, const QString &siNinguno)
{
    if (auto *s = qobject_cast<ColorSwatch *>(grupo->checkedButton()))
        return EstadoOrdenManager::_colorToHex(s->color());
    return siNinguno;
}

// The handle a card is dragged by: a press, a move past the drag distance and a release hand
// the release's global position to the manager.
class AsaArrastre : public ThemeIcon {
public:
    // soltar is called from the release handler alone, at most once for each drag; the handle
    // itself knows nothing of rows.
    AsaArrastre(std::function<void(int yGlobal)> soltar, QWidget *parent)
        : ThemeIcon(QStringLiteral("drag_indicator"), 22, ThemeColor::Muted, parent), m_soltar(std::move(soltar))
    {
        setCursor(Qt::OpenHandCursor);
        setAccessibleName(QStringLiteral("Arrastrar para reordenar"));
        setToolTip(accessibleName());
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        // The event is not passed to the base class and so stays accepted, which makes Qt send the
        // following moves and the release here even when the pointer has left the handle.
        if (e->button() == Qt::LeftButton) {
            m_inicio = e->globalPosition().toPoint();
            m_arrastrando = false;
            setCursor(Qt::ClosedHandCursor);
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // The distance is the sum of both axes: with a drag distance of 10, 6 across and 4 down is
        // a drag. Once set, the flag stays until the release, even if the pointer comes back to
        // its start.
        if ((e->buttons() & Qt::LeftButton) &&
            (e->globalPosition().toPoint() - m_inicio).manhattanLength() >= QApplication::startDragDistance())
            m_arrastrando = true;
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        setCursor(Qt::OpenHandCursor);
        if (e->button() == Qt::LeftButton && m_arrastrando) {
            // Cleared before the call, because m_soltar can lead to a rebuild that discards this
            // handle. The handle still exists when the call returns, since _construir uses
            // deleteLater().
            m_arrastrando = false;
            m_soltar(e->globalPosition().toPoint().y());
        }
    }

private:
    std::function<void(int)> m_soltar;
    QPoint m_inicio;
    bool m_arrastrando = false;
};

QLabel *titulo(const QString &texto, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setWordWrap(true);
    QuorvTheme::setTextStyle(l, rol);
    return l;
}

} // namespace

// The palette offered by _selectorColor. Its first colour is also the one preselected for a new
// state, so changing the order changes that default.
const QList<QColor> &EstadoOrdenManager::colores()
{
    static const QList<QColor> lista = {
        QColor(0xFF2196F3u), QColor(0xFF4CAF50u), QColor(0xFFFF9800u), QColor(0xFFF44336u),
        QColor(0xFF9C27B0u), QColor(0xFFE91E63u), QColor(0xFF009688u), QColor(0xFF3F51B5u),
        QColor(0xFFFFC107u), QColor(0xFF795548u), QColor(0xFF00BCD4u), QColor(0xFFFF5722u),
    };
    return lista;
}

QString EstadoOrdenManager::_colorToHex(const QColor &color)
{
    return AvatarConfig::colorToHex(color);
}

QColor EstadoOrdenManager::_parseColor(const QString &texto)
{
    // Accepts the digits with or without "#" and puts an opaque alpha in front: "#FF9800" becomes
    // "FFFF9800", read as 0xFFFF9800.
    QString hex = texto;
    if (hex.startsWith(QLatin1Char('#')))
        hex.remove(0, 1);
    bool ok = false;
    const quint64 v = (QStringLiteral("FF") + hex).toULongLong(&ok, 16);
    // Each refusal falls back to the palette's first blue. An empty text needs its own test
    // because "FF" alone would parse, and eight digits such as "80FF9800" give a ten-digit number
    // above 32 bits.
    if (!ok || hex.isEmpty() || v > 0xFFFFFFFFull)
        return QColor(0xFF2196F3u);
    return QColor::fromRgba(quint32(v));
}

EstadoOrdenManager::EstadoOrdenManager(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("estadoOrdenManager"));
    m_columna = new QVBoxLayout(this);
    m_columna->setContentsMargins(0, 0, 0, 0);
    // Changes notified during the first read are ignored here, because _cargarEstados builds once
    // by itself when the read is over.
    connect(&holder(), &ConfiguracionProvider::changed, this, [this] {
        if (!m_cargando)
            _construir();
    });
    _cargarEstados();
}

// Builds twice: first the spinner, with m_cargando set, then the real content once the read has
// ended.
void EstadoOrdenManager::_cargarEstados()
{
    m_cargando = true;
    _construir();
    // Reads after the spinner has painted; the timer dies with the manager.
    QTimer::singleShot(0, this, [this] {
        try {
            holder().getEstadosCustom();
        } catch (const std::exception &) {
            // Not shown: the manager shows what the cache holds.
        }
        // Must come after the read and before the build: earlier, a change notified by the read
        // would build too; later, _construir would draw the spinner again. It runs after a failed
        // read as well, so the spinner never stays.
        m_cargando = false;
        _construir();
    });
}

// Gives the cards in row order, because _construir creates them in that order and Qt lists
// children as they were added. _filaEnPosicion depends on it: the index in this list is the row.
QList<QWidget *> EstadoOrdenManager::tarjetas() const
{
    QList<QWidget *> out;
    // m_lista is null while loading and when there are no custom states, so callers get an empty
    // list.
    if (!m_lista)
        return out;
    for (QWidget *w : m_lista->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->property("estadoId").isValid())
            out.append(w);
    return out;
}

void EstadoOrdenManager::_construir()
{
    // Reading a technician's rights may fill the holder's cache, which notifies: that change is
    // this very build.
    if (m_construyendo)
        return;
    m_construyendo = true;
    // Resets the flag on each way out, including the early returns for the spinner and the empty
    // list; a flag left set would block all later builds.
    const QScopeGuard fin([this] { m_construyendo = false; });
    // The rights are read again at each build and the cards take their enabled state from these
    // fields, so they must be set before any widget is made.
    m_puedeCrear = puede(AccionPermiso::Crear);
    m_puedeEditar = puede(AccionPermiso::Editar);
    m_puedeEliminar = puede(AccionPermiso::Eliminar);
    // Deleted later and not at once, because a rebuild can start from a click or a mouse release
    // inside this very content, whose handlers are still running.
    if (m_contenido)
        m_contenido->deleteLater();
    // Both pointed into the old content. The early returns below leave m_lista null, and the
    // spinner build leaves m_agregar null too.
    m_lista = nullptr;
    m_agregar = nullptr;
    m_contenido = new QWidget(this);
    auto *col = new QVBoxLayout(m_contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    m_columna->addWidget(m_contenido);
    if (m_cargando) {
        col->addWidget(new CircularProgress(36, m_contenido), 0, Qt::AlignCenter);
        return;
    }

    // The fixed states.
    auto *cabeza = new QHBoxLayout;
    cabeza->setSpacing(6);
    cabeza->addWidget(new ThemeIcon(QStringLiteral("lock"), 16, ThemeColor::Muted, m_contenido));
    cabeza->addWidget(titulo(QStringLiteral("Estados del Sistema (no editables)"), TextRole::LabelLarge, m_contenido),
                      1);
    col->addLayout(cabeza);
    auto *chips = new QGridLayout;
    chips->setHorizontalSpacing(8);
    chips->setVerticalSpacing(8);
    int i = 0;
    // The five states as every other screen shows them.
    for (const EstadoOrden &b : EstadoOrden::todos()) {
        auto *chip = new Chip(b.nombre, b.icono, m_contenido);
        chip->setColor(b.color);
        chip->setCheckable(true);
        chip->setChecked(true);
        chip->setDisplayOnly(true);
        // Three chips to a row: chip 4 lands in row 1, column 1.
        chips->addWidget(chip, i / 3, i % 3, Qt::AlignLeft);
        ++i;
    }
    // Column 3 holds no chip; it takes the spare width so that the chips stay together at the
    // left.
    chips->setColumnStretch(3, 1);
    col->addLayout(chips);
    auto *divisor = new QFrame(m_contenido);
    divisor->setFrameShape(QFrame::HLine);
    col->addWidget(divisor);

    // The custom states.
    auto *fila = new QHBoxLayout;
    // The icon in the place of the heading's mark.
    fila->addWidget(new IconHeading(QStringLiteral("auto_awesome"), ThemeColor::Primary,
                                    QStringLiteral("Estados Personalizados"), m_contenido, 20),
                    1);
    m_agregar = new QPushButton(QStringLiteral("Agregar"), m_contenido);
    m_agregar->setObjectName(QStringLiteral("agregarEstado"));
    // Beside the other managers' "Agregar", named with what it adds.
    m_agregar->setAccessibleName(QStringLiteral("Agregar estado"));
    m_agregar->setIcon(MaterialIcons::icon(QStringLiteral("add"), Qt::white));
    QuorvTheme::setButtonVariant(m_agregar, ButtonVariant::Filled);
    // Without the right to create, the button stays visible but disabled.
    m_agregar->setEnabled(m_puedeCrear);
    connect(m_agregar, &QPushButton::clicked, this, [this] { _mostrarDialogoNuevoEstado(); });
    fila->addWidget(m_agregar);
    col->addLayout(fila);

    const QList<EstadoOrdenConfig> estados = holder().estadosCustom();
    if (estados.isEmpty()) {
        auto *vacio = new PanelFrame(PanelFrame::Look::Tint, QuorvTheme::current().colors.primary, m_contenido);
        vacio->setObjectName(QStringLiteral("sinEstados"));
        auto *v = new QVBoxLayout(vacio);
        v->setContentsMargins(24, 24, 24, 24);
        v->setSpacing(8);
        v->addWidget(new ThemeIcon(QStringLiteral("assignment"), 40, ThemeColor::Muted, vacio), 0, Qt::AlignCenter);
        auto *t = titulo(QStringLiteral("No hay estados personalizados"), TextRole::TitleSmall, vacio);
        t->setAlignment(Qt::AlignCenter);
        v->addWidget(t);
        auto *n =
            titulo(QStringLiteral("Creá estados adicionales según tu flujo de trabajo"), TextRole::BodySmall, vacio);
        n->setAlignment(Qt::AlignCenter);
        QuorvTheme::setTone(n, QStringLiteral("muted"));
        v->addWidget(n);
        col->addWidget(vacio);
        return;
    }
    m_lista = new QWidget(m_contenido);
    m_lista->setObjectName(QStringLiteral("listaEstados"));
    auto *lista = new QVBoxLayout(m_lista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(8);
    for (int f = 0; f < estados.size(); ++f)
        lista->addWidget(_construirEstadoCard(estados.at(f), f, m_lista));
    col->addWidget(m_lista);
}

// Builds one card for row `fila`. The handle and the arrows keep that number, so they fit only the
// list this build was made from. The key filter is installed by a loop at the end over the
// children that exist by then, so a new focusable control must be added before it.
QWidget *EstadoOrdenManager::_construirEstadoCard(const EstadoOrdenConfig &estado, int fila, QWidget *parent)
{
    auto *card = new PanelFrame(PanelFrame::Look::Card, QColor(), parent);
    // A state without an id still gets a valid property, -1, so tarjetas() counts it and the rows
    // stay in step with the list.
    card->setProperty("estadoId", estado.id.value_or(-1));
    card->setAccessibleName(estado.displayName());
    auto *h = new QHBoxLayout(card);
    h->setContentsMargins(8, 8, 8, 8);
    h->setSpacing(10);
    auto *asa = new AsaArrastre(
        [this, fila](int yGlobal) {
            const int destino = _filaEnPosicion(yGlobal);
            // A drop outside any list (-1) or back on the card's own place writes nothing.
            if (destino >= 0 && destino != fila)
                _reordenarEstados(fila, destino);
        },
        card);
    asa->setObjectName(QStringLiteral("asa"));
    asa->setEnabled(m_puedeEditar);
    h->addWidget(asa);
    // The keyboard's way to move a state: one step up or down (also Alt+↑ / Alt+↓ on the card).
    const qint64 id = estado.id.value_or(-1);
    const int total = int(holder().estadosCustom().size());
    auto *flechas = new QVBoxLayout;
    flechas->setSpacing(0);
    for (const bool arriba : {true, false}) {
        auto *mover = new IconButton(
            arriba ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"),
            (arriba ? QStringLiteral("Subir ") : QStringLiteral("Bajar ")) + estado.displayName(), card, QColor(), 18);
        mover->setObjectName(arriba ? QStringLiteral("subirEstado") : QStringLiteral("bajarEstado"));
        // The ends have nowhere to go: with three states, row 0 cannot go up and row 2 cannot go
        // down.
        mover->setEnabled(m_puedeEditar && (arriba ? fila > 0 : fila < total - 1));
        // The name is kept instead of the button, since the button belongs to a card that the move
        // will replace; _devolverFoco finds its successor by this name.
        const QString boton = mover->objectName();
        connect(mover, &QToolButton::clicked, this,
                [this, fila, arriba, id, boton] { _moverEstado(fila, arriba ? fila - 1 : fila + 1, id, boton); });
        flechas->addWidget(mover);
    }
    h->addLayout(flechas);
    h->addWidget(new ColorSwatch(_parseColor(estado.color), estado.color, 32, card));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = new ElidedLabel(estado.displayName(), card);
    nombre->setObjectName(QStringLiteral("nombreEstado"));
    QuorvTheme::setTextStyle(nombre, TextRole::TitleSmall);
    textos->addWidget(nombre);
    if (estado.descripcion) {
        auto *d = new ElidedLabel(*estado.descripcion, card);
        d->setObjectName(QStringLiteral("descripcionEstado"));
        QuorvTheme::setTextStyle(d, TextRole::BodySmall);
        QuorvTheme::setTone(d, QStringLiteral("muted"));
        textos->addWidget(d);
    }
    h->addLayout(textos, 1);
    // Named with the state: every card has its pair.
    auto *editar = new IconButton(QStringLiteral("edit"), QStringLiteral("Editar ") + estado.displayName(), card);
    editar->setObjectName(QStringLiteral("editarEstado"));
    editar->setEnabled(m_puedeEditar);
    // The state is captured by value, so the dialog gets its data even if this card is rebuilt
    // away meanwhile.
    connect(editar, &QToolButton::clicked, this, [this, estado] { _mostrarDialogoEditarEstado(estado); });
    h->addWidget(editar);
    auto *borrar = new IconButton(QStringLiteral("delete"), QStringLiteral("Eliminar ") + estado.displayName(), card,
                                  QuorvTheme::current().colors.error);
    borrar->setObjectName(QStringLiteral("eliminarEstado"));
    borrar->setEnabled(m_puedeEliminar);
    connect(borrar, &QToolButton::clicked, this, [this, estado] { _confirmarEliminarEstado(estado); });
    h->addWidget(borrar);
    // Alt+↑ / Alt+↓ wherever the focus is on the card.
    for (QWidget *w : card->findChildren<QWidget *>())
        if (w->focusPolicy() & Qt::TabFocus)
            w->installEventFilter(this);
    return card;
}

bool EstadoOrdenManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // The modifiers must be Alt alone; Alt+Shift+↑, for instance, goes on to the focused
        // widget.
        if (ke->modifiers() == Qt::AltModifier && (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)) {
            const QString nombre =
                ke->key() == Qt::Key_Up ? QStringLiteral("subirEstado") : QStringLiteral("bajarEstado");
            for (QWidget *card : tarjetas()) {
                if (!card->isAncestorOf(static_cast<QWidget *>(watched)))
                    continue;
                // Clicking the card's own button reuses its rights and its end-of-list check, so
                // the keyboard can do nothing that the mouse cannot.
                if (auto *boton = card->findChild<QToolButton *>(nombre); boton && boton->isEnabled())
                    boton->click();
                // The key is swallowed even when the button is disabled, as for Alt+↑ on the first
                // card. Returning at once also matters after a click, which may have discarded the
                // cards of this loop.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EstadoOrdenManager::_moverEstado(int desde, int hasta, qint64 id, const QString &boton)
{
    // The cards are built anew from the stored order; the focus goes back to the moved state's
    // same button (or the other one, at an end), so the keyboard can go on moving it.
    m_focoTrasMover = {id, boton};
    _reordenarEstados(desde, hasta);
    _devolverFoco();
}

void EstadoOrdenManager::_devolverFoco()
{
    // A copy, so the reset at the end does not disturb the values in use. An id of -1 means there
    // is no focus to give back.
    const auto [id, boton] = m_focoTrasMover;
    if (id < 0)
        return;
    for (QWidget *card : tarjetas()) {
        if (card->property("estadoId").toLongLong() != id)
            continue;
        // A state that has just reached the top has its "up" button disabled, so the focus goes to
        // its "down" button, and the other way round at the bottom.
        auto *b = card->findChild<QToolButton *>(boton);
        if (!b || !b->isEnabled())
            b = card->findChild<QToolButton *>(boton == QLatin1String("subirEstado") ? QStringLiteral("bajarEstado")
                                                                                     : QStringLiteral("subirEstado"));
        if (b)
            b->setFocus(Qt::OtherFocusReason);
    }
    // Cleared even when no card matched, so an old request cannot pull the focus later.
    m_focoTrasMover = {-1, QString()};
}

// Compares in global coordinates, as the release reports them. With middles at 100, 160 and 220, a
// drop at 130 gives row 1, and one at 300 passes them all and gives the last row, 2.
int EstadoOrdenManager::_filaEnPosicion(int yGlobal) const
{
    const QList<QWidget *> cards = tarjetas();
    if (cards.isEmpty())
        return -1;
    // The card whose middle lies below the drop point takes the dragged one's place.
    for (int i = 0; i < cards.size(); ++i) {
        const QWidget *c = cards.at(i);
        const int medio = c->mapToGlobal(QPoint(0, c->height() / 2)).y();
        if (yGlobal < medio)
            return i;
    }
    return int(cards.size()) - 1;
}

void EstadoOrdenManager::_reordenarEstados(int desde, int hasta)
{
    // Works on a copy, so a failed write leaves the provider's list as it was.
    QList<EstadoOrdenConfig> copia = holder().estadosCustom();
    // The rows come from an earlier build and the arrows pass fila - 1 or fila + 1 unchecked, so
    // the range is tested here against the present list.
    if (desde < 0 || hasta < 0 || desde >= copia.size() || hasta >= copia.size() || desde == hasta)
        return;
    // `hasta` is the final index: moving 0 to 2 turns A, B, C into B, C, A. All states are then
    // numbered from 0, which also removes gaps and duplicates in the stored order.
    copia.move(desde, hasta);
    for (int i = 0; i < copia.size(); ++i)
        copia[i].orden = i;
    try {
        holder().reordenarEstadosCustom(copia);
    } catch (const std::exception &e) {
        MessageBar::failure(this, QStringLiteral("❌ Error al actualizar estado: "), e);
    }
}

QWidget *EstadoOrdenManager::_selectorColor(const QString &elegido, QButtonGroup *grupo, QWidget *parent)
{
    auto *caja = new QWidget(parent);
    auto *g = new QGridLayout(caja);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    const QList<QColor> &lista = colores();
    for (int i = 0; i < lista.size(); ++i) {
        auto *s = new ColorSwatch(lista.at(i), QString::fromUtf8(kNombresColor[i]), 48, caja);
        s->setCheckable(true);
        // A comparison of texts: `elegido` must be written just as _colorToHex writes it. A stored
        // colour in another form checks no swatch, and colorElegido then uses its fallback.
        s->setChecked(_colorToHex(lista.at(i)) == elegido);
        grupo->addButton(s);
        // Six swatches to a row, so swatch 7 lands in row 1, column 1; the empty column 6 below
        // takes the spare width.
        g->addWidget(s, i / 6, i % 6);
    }
    g->setColumnStretch(6, 1);
    return caja;
}

FormDialog *EstadoOrdenManager::_mostrarDialogoNuevoEstado()
{
    auto *d = new FormDialog(QStringLiteral("Nuevo Estado"), this);
    d->setTitleIcon(QStringLiteral("auto_awesome"), ThemeColor::Primary);
    d->setObjectName(QStringLiteral("dialogoNuevoEstado"));
    // The returned pointer is good only until the dialog closes.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWidthLimit(560);
    d->setMinimumWidth(480);
    auto *nombre = new TextField(QStringLiteral("Nombre *"), d);
    nombre->setObjectName(QStringLiteral("nombre"));
    nombre->setHint(QStringLiteral("Ej: Esperando Repuesto"));
    auto *clave = new TextField(QStringLiteral("Clave *"), d);
    clave->setObjectName(QStringLiteral("clave"));
    clave->setHint(QStringLiteral("Ej: esperando_repuesto"));
    clave->setHelperText(QStringLiteral("Sin espacios, solo letras y guiones bajos"));
    auto *descripcion = new TextField(QStringLiteral("Descripción (opcional)"), d, TextField::Mode::MultiLine);
    descripcion->setObjectName(QStringLiteral("descripcion"));
    descripcion->setHint(QStringLiteral("Ej: Orden pausada esperando llegada de piezas"));
    d->contentLayout()->addWidget(nombre);
    d->contentLayout()->addWidget(clave);
    d->contentLayout()->addWidget(descripcion);
    d->contentLayout()->addWidget(titulo(QStringLiteral("Color:"), TextRole::LabelLarge, d));
    auto *grupo = new QButtonGroup(d);
    d->contentLayout()->addWidget(_selectorColor(_colorToHex(colores().first()), grupo, d));
    QPushButton *crear = d->addButtons(QStringLiteral("Crear"));
    // Drops the connections from this button to the dialog, so a click cannot close it before the
    // checks and the write below have succeeded. Signals to other receivers are left alone.
    disconnect(crear, nullptr, d, nullptr);
    QPointer<FormDialog> dlg = d;
    connect(crear, &QPushButton::clicked, d, [this, dlg, nombre, clave, descripcion, grupo] {
        // _crearEstado
        if (TextFold::enBlanco(nombre->text()) || TextFold::enBlanco(clave->text())) {
            MessageBar::warning(dlg, QStringLiteral("❌ El nombre y la clave son obligatorios"));
            return;
        }
        // "Esperando Repuesto" becomes "esperando_repuesto". The check that follows sees this
        // final form, so capitals or spaces cannot hide a base state's key.
        const QString formada = clave->text().toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
        if (!EstadoOrdenConfig::isClaveValida(formada)) {
            MessageBar::warning(dlg, QStringLiteral("❌ La clave no puede ser uno de los estados base"));
            return;
        }
        EstadoOrdenConfig e;
        e.clave = formada;
        e.nombre = nombre->text();
        e.descripcion = noneIfEmpty(descripcion->text());
        e.color = colorElegido(grupo, _colorToHex(colores().first()));
        // Puts the new state at the end: with three states numbered 0 to 2 it gets 3.
        e.orden = holder().estadosCustom().size();
        try {
            holder().createEstadoCustom(e);
        } catch (const std::exception &ex) {
            // The dialog stays open with what was typed, so the user can correct it and try again.
            // The pointer is tested because the dialog may have gone during the call.
            if (dlg)
                MessageBar::failure(dlg, QStringLiteral("❌ Error al crear estado: "), ex);
            return;
        }
        if (dlg)
            dlg->accept();
        // Shown over the manager, since the dialog has just been closed.
        MessageBar::show(this, QStringLiteral("✅ Estado \"") + e.nombre + QStringLiteral("\" creado exitosamente"));
    });
    d->open();
    return d;
}

FormDialog *EstadoOrdenManager::_mostrarDialogoEditarEstado(const EstadoOrdenConfig &estado)
{
    auto *d = new FormDialog(QStringLiteral("Editar Estado"), this);
    d->setTitleIcon(QStringLiteral("edit"), ThemeColor::Primary);
    d->setObjectName(QStringLiteral("dialogoEditarEstado"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWidthLimit(560);
    d->setMinimumWidth(480);
    auto *clave = new TextField(QStringLiteral("Clave"), d);
    clave->setObjectName(QStringLiteral("clave"));
    clave->setText(estado.clave);
    // Shown for information only: the save never reads this field.
    clave->setEnabled(false);
    auto *nombre = new TextField(QStringLiteral("Nombre *"), d);
    nombre->setObjectName(QStringLiteral("nombre"));
    nombre->setText(estado.nombre);
    auto *descripcion = new TextField(QStringLiteral("Descripción (opcional)"), d, TextField::Mode::MultiLine);
    descripcion->setObjectName(QStringLiteral("descripcion"));
    descripcion->setText(estado.descripcion.value_or(QString()));
    d->contentLayout()->addWidget(clave);
    d->contentLayout()->addWidget(nombre);
    d->contentLayout()->addWidget(descripcion);
    d->contentLayout()->addWidget(titulo(QStringLiteral("Color:"), TextRole::LabelLarge, d));
    auto *grupo = new QButtonGroup(d);
    d->contentLayout()->addWidget(_selectorColor(estado.color, grupo, d));
    QPushButton *guardar = d->addButtons(QStringLiteral("Guardar"));
    disconnect(guardar, nullptr, d, nullptr);
    QPointer<FormDialog> dlg = d;
    connect(guardar, &QPushButton::clicked, d, [this, dlg, estado, nombre, descripcion, grupo] {
        // _actualizarEstado
        if (TextFold::enBlanco(nombre->text())) {
            MessageBar::warning(dlg, QStringLiteral("❌ El nombre es obligatorio"));
            return;
        }
        // Starting from the stored state carries over the id, the key and the order; only name,
        // description and colour are replaced.
        EstadoOrdenConfig e = estado;
        e.nombre = nombre->text();
        // Emptying the field removes the description: it is saved as nullopt, and the card then
        // has no second line.
        e.descripcion = noneIfEmpty(descripcion->text());
        // An unreadable stored colour is saved as the blue it shows as.
        e.color = colorElegido(grupo, _colorToHex(_parseColor(estado.color)));
        try {
            holder().updateEstadoCustom(e);
        } catch (const std::exception &ex) {
            if (dlg)
                MessageBar::failure(dlg, QStringLiteral("❌ Error al actualizar estado: "), ex);
            return;
        }
        if (dlg)
            dlg->accept();
        MessageBar::show(this, QStringLiteral("✅ Estado actualizado exitosamente"));
    });
    d->open();
    return d;
}

FormDialog *EstadoOrdenManager::_confirmarEliminarEstado(const EstadoOrdenConfig &estado)
{
    auto *d = new FormDialog(QStringLiteral("Eliminar Estado"), this);
    d->setTitleIcon(QStringLiteral("warning"), ThemeColor::Error);
    d->setObjectName(QStringLiteral("dialogoEliminarEstado"));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWidthLimit(480);
    auto *texto = titulo(QStringLiteral("¿Estás seguro de que querés eliminar el estado \"") + estado.nombre +
                             QStringLiteral("\"?\n\nLas órdenes que usen este estado no se verán afectadas."),
                         TextRole::BodyMedium, d);
    texto->setObjectName(QStringLiteral("pregunta"));
    d->contentLayout()->addWidget(texto);
    QPushButton *eliminar = d->addButtons(QStringLiteral("Eliminar"), ButtonVariant::Danger);
    // As in the other two dialogs, the button must not close the dialog by itself: a failed
    // deletion keeps the question open with the error over it.
    disconnect(eliminar, nullptr, d, nullptr);
    QPointer<FormDialog> dlg = d;
    connect(eliminar, &QPushButton::clicked, d, [this, dlg, estado] {
        // _eliminarEstado
        try {
            holder().deleteEstadoCustom(estado.id.value_or(-1));
        } catch (const std::exception &ex) {
            if (dlg)
                MessageBar::failure(dlg, QStringLiteral("❌ Error al eliminar estado: "), ex);
            return;
        }
        if (dlg)
            dlg->accept();
        // The name comes from the captured copy, which outlives the deleted state and its card.
        MessageBar::show(this, QStringLiteral("✅ Estado \"") + estado.nombre + QStringLiteral("\" eliminado"));
    });
    d->open();
    return d;
}
