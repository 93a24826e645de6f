/*
 * Lets an administrator pick a user and edit a grid of permissions, five modules by four actions.
 * Choosing a row reads that user's stored permissions into m_permisos, and _mostrarMatriz() paints
 * the grid from that copy. Ticks and the quick buttons change only the copy and set m_hasChanges;
 * _guardarCambios() writes it as a whole. Editing or deleting a user ends in _cargarTecnicos(),
 * which refreshes the list and matches the selection against it again. The widgets must all be
 * built before that first load, since it updates the counter, the list and the grid.
 */
#include "modules/configuracion/widgets/permisos_roles_widget.h"

#include "core/database/database_error_text.h"
#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/models/usuarios_list_model.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/configuracion/widgets/editar_usuario_dialog.h"
#include "modules/configuracion/widgets/usuario_item_delegate.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Key of a checkbox in m_casillas, such as "clientes/editar". Registration in _construirMatriz()
// and lookup in casilla() must both use it.
QString clave(const QString &modulo, const QString &accion)
{
    return modulo + QLatin1Char('/') + accion;
}

ConfiguracionProvider &configuracion()
{
    return AppProviders::current().configuracion();
}

QLabel *etiqueta(const QString &texto, TextRole rol, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    QuorvTheme::setTextStyle(l, rol);
    return l;
}
} // namespace

// Key, shown name and icon of each grid row, from top to bottom. The key is the one that the
// stored Permiso rows carry in `modulo`, so changing it would detach the rows already stored.
const QList<PermisosRolesWidget::Modulo> &PermisosRolesWidget::modulos()
{
    static const QList<Modulo> m{
        {QStringLiteral("ordenes"), QStringLiteral("Órdenes"), QStringLiteral("description")},
        {QStringLiteral("clientes"), QStringLiteral("Clientes"), QStringLiteral("people")},
        {QStringLiteral("inventario"), QStringLiteral("Inventario"), QStringLiteral("inventory")},
        {QStringLiteral("reportes"), QStringLiteral("Reportes"), QStringLiteral("bar_chart")},
        {QStringLiteral("configuracion"), QStringLiteral("Configuración"), QStringLiteral("settings")},
    };
    return m;
}

// The order must match the column headings in _construirMatriz(), which pairs the two lists by
// index. The same four words are also spelled out where permissions are loaded, filled in and
// saved.
const QStringList &PermisosRolesWidget::acciones()
{
    static const QStringList a{QStringLiteral("ver"), QStringLiteral("crear"), QStringLiteral("editar"),
                               QStringLiteral("eliminar")};
    return a;
}

// The order in which pages join the stack matters: _mostrar() selects them by number, 0 for
// loading, 1 for no users and 2 for the list with the grid.
PermisosRolesWidget::PermisosRolesWidget(std::function<void()> onAgregarUsuario, QWidget *parent)
    : QWidget(parent), m_onAgregarUsuario(std::move(onAgregarUsuario)), m_model(new UsuariosListModel(this))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    m_vistas = new QStackedWidget(this);
    col->addWidget(m_vistas);

    auto *cargando = etiqueta(QStringLiteral("Cargando usuarios..."), TextRole::BodyMedium, m_vistas);
    cargando->setAlignment(Qt::AlignCenter);
    m_vistas->addWidget(cargando);

    m_vacio = new EmptyState(m_vistas);
    m_vacio->show(QStringLiteral("people_outline"), QStringLiteral("No hay usuarios creados"), QString());
    // The callback may be empty, in which case the button does nothing.
    m_vacio->setAction(QStringLiteral("Crear primer usuario"), [this] {
        if (m_onAgregarUsuario)
            m_onAgregarUsuario();
    });
    m_vistas->addWidget(m_vacio);

    auto *contenido = new QWidget(m_vistas);
    auto *cc = new QVBoxLayout(contenido);
    cc->setContentsMargins(0, 0, 0, 0);
    cc->setSpacing(12);

    // The list header: who to choose, how many are shown, and the switch.
    auto *cabecera = new PanelFrame(PanelFrame::Look::Tint, QuorvTheme::current().colors.primary, contenido);
    auto *ch = new QHBoxLayout(cabecera);
    ch->setContentsMargins(14, 10, 14, 10);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(etiqueta(QStringLiteral("Seleccionar Técnico"), TextRole::TitleSmall, cabecera));
    m_contador = etiqueta(QString(), TextRole::BodySmall, cabecera);
    textos->addWidget(m_contador);
    ch->addLayout(textos, 1);
    m_switch = new QCheckBox(QStringLiteral("Mostrar inactivos"), cabecera);
    m_switch->setAccessibleName(m_switch->text());
    m_switch->setIcon(QIcon(MaterialIcons::pixmap(QStringLiteral("visibility_off"), QuorvTheme::current().colors.icon, 18)));
    connect(m_switch, &QCheckBox::toggled, this, &PermisosRolesWidget::setMostrarInactivos);
    ch->addWidget(m_switch);
    cc->addWidget(cabecera);

    m_lista = new ActivatableListView(contenido);
    m_lista->setModel(m_model);
    m_lista->setItemDelegate(new UsuarioItemDelegate(m_lista));
    m_lista->setMouseTracking(true);
    m_lista->setUniformItemSizes(true);
    m_lista->setFixedHeight(200);
    m_lista->setAccessibleName(QStringLiteral("Usuarios"));
    m_lista->abrir = [this](const QModelIndex &i) { _cargarPermisosTecnico(m_model->tecnicoEn(i.row())); };
    // The tile's edit and delete buttons, for the keyboard (F2, Delete) and screen readers.
    m_lista->setRowActions([this](const QModelIndex &i) -> QList<RowAction> {
        // Each action keeps its own copy of the user and a guarded pointer to this widget, so it
        // does not depend on the row staying in place and does nothing once the widget is gone.
        const Tecnico t = m_model->tecnicoEn(i.row());
        QPointer<PermisosRolesWidget> self(this);
        return {RowAction::edit(
                    t.nombre,
                    [self, t] {
                        if (self)
                            self->_editarUsuario(t);
                    },
                    UsuarioItemDelegate::textoEditar()),
                RowAction::remove(
                    t.nombre,
                    [self, t] {
                        if (self)
                            self->_eliminarUsuario(t);
                    },
                    UsuarioItemDelegate::textoEliminar())};
    });
    // A click takes the same path as `abrir`. Clicks on a tile's edit and delete buttons do not
    // get this far, because eventFilter() consumes them first.
    connect(m_lista, &QListView::clicked, this,
            [this](const QModelIndex &i) { _cargarPermisosTecnico(m_model->tecnicoEn(i.row())); });
    // An item view receives its mouse events on the viewport, so a filter on the list itself would
    // miss them.
    m_lista->viewport()->installEventFilter(this);
    cc->addWidget(m_lista);

    cc->addWidget(_construirMatriz());
    m_vistas->addWidget(contenido);

    // Comes last because it reaches into the stack, the counter, the list and the grid, which must
    // exist by then.
    _cargarTecnicos();
}

// Builds both faces of the lower area, the hint to choose a user and the permission grid;
// _mostrarMatriz() shows one and hides the other. The grid sits under a clickable band that folds
// it away.
QWidget *PermisosRolesWidget::_construirMatriz()
{
    const ThemeColors &c = QuorvTheme::current().colors;
    auto *area = new QWidget(this);
    auto *col = new QVBoxLayout(area);
    col->setContentsMargins(0, 0, 0, 0);

    auto *placeholder = new PanelFrame(PanelFrame::Look::Card, QColor(), area);
    auto *pc = new QVBoxLayout(placeholder);
    pc->setContentsMargins(24, 32, 24, 32);
    pc->addWidget(new ThemeIcon(QStringLiteral("touch_app"), 48, ThemeColor::Primary, placeholder), 0, Qt::AlignHCenter);
    auto *aviso = etiqueta(QStringLiteral("Seleccioná un técnico para configurar sus permisos"), TextRole::BodyMedium,
                           placeholder);
    aviso->setAlignment(Qt::AlignCenter);
    aviso->setWordWrap(true);
    pc->addWidget(aviso);
    m_placeholder = placeholder;
    col->addWidget(placeholder);

    m_matriz = new QWidget(area);
    auto *mc = new QVBoxLayout(m_matriz);
    mc->setContentsMargins(0, 0, 0, 0);
    mc->setSpacing(0);
    // The whole band is a button. The three icon buttons placed on it handle their own clicks, so
    // using them does not fold the grid.
    m_banda = new ClickablePanel(PanelFrame::Look::Tint, c.primary, QStringLiteral("Permisos"), m_matriz);
    auto *bh = new QHBoxLayout(m_banda);
    bh->setContentsMargins(12, 10, 8, 10);
    m_flecha = new QLabel(m_banda);
    bh->addWidget(m_flecha);
    auto *bt = new QVBoxLayout;
    bt->setSpacing(2);
    m_tituloMatriz = etiqueta(QString(), TextRole::TitleSmall, m_banda);
    m_rolMatriz = etiqueta(QString(), TextRole::LabelMedium, m_banda);
    bt->addWidget(m_tituloMatriz);
    bt->addWidget(m_rolMatriz);
    bh->addLayout(bt, 1);
    m_botonesBanda = new QWidget(m_banda);
    auto *bb = new QHBoxLayout(m_botonesBanda);
    bb->setContentsMargins(0, 0, 0, 0);
    auto *completo = new IconButton(QStringLiteral("lock_open"), QStringLiteral("Acceso Completo"), m_botonesBanda);
    auto *lectura = new IconButton(QStringLiteral("visibility"), QStringLiteral("Solo Lectura"), m_botonesBanda);
    auto *reset = new IconButton(QStringLiteral("restart_alt"), QStringLiteral("Restablecer defaults"), m_botonesBanda);
    connect(completo, &QToolButton::clicked, this, &PermisosRolesWidget::_aplicarAccesoCompleto);
    connect(lectura, &QToolButton::clicked, this, &PermisosRolesWidget::_aplicarSoloLectura);
    connect(reset, &QToolButton::clicked, this, &PermisosRolesWidget::_resetearPermisos);
    bb->addWidget(completo);
    bb->addWidget(lectura);
    bb->addWidget(reset);
    bh->addWidget(m_botonesBanda);
    m_expandir = etiqueta(QStringLiteral("Clic para expandir"), TextRole::LabelSmall, m_banda);
    bh->addWidget(m_expandir);
    connect(m_banda, &QAbstractButton::clicked, this, [this] { setMatrizExpandida(!m_matrizExpandida); });
    mc->addWidget(m_banda);

    m_tabla = new PanelFrame(PanelFrame::Look::Card, QColor(), m_matriz);
    auto *tc = new QVBoxLayout(m_tabla);
    tc->setContentsMargins(12, 8, 12, 12);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->addWidget(etiqueta(QStringLiteral("Módulo"), TextRole::LabelLarge, m_tabla), 0, 0);
    const QStringList titulos{QStringLiteral("Ver"), QStringLiteral("Crear"), QStringLiteral("Editar"),
                              QStringLiteral("Eliminar")};
    // Column 0 holds the module names, so action `a` sits in column a + 1; row 0 holds the
    // headings, so module `m` sits in row m + 1. "clientes" (1) with "editar" (2) lands in row 2,
    // column 3.
    for (int a = 0; a < titulos.size(); ++a) {
        auto *t = etiqueta(titulos.at(a), TextRole::LabelLarge, m_tabla);
        t->setAlignment(Qt::AlignCenter);
        grid->addWidget(t, 0, a + 1);
    }
    // Spare width is shared 2:1:1:1:1, which gives the module names a third of it.
    grid->setColumnStretch(0, 2);
    for (int a = 1; a <= 4; ++a)
        grid->setColumnStretch(a, 1);
    for (int m = 0; m < modulos().size(); ++m) {
        const Modulo &mod = modulos().at(m);
        auto *nombre = new QWidget(m_tabla);
        auto *nh = new QHBoxLayout(nombre);
        nh->setContentsMargins(0, 4, 0, 4);
        nh->addWidget(new ThemeIcon(mod.icono, 20, ThemeColor::Primary, nombre));
        nh->addWidget(etiqueta(mod.nombre, TextRole::BodyMedium, nombre), 1);
        grid->addWidget(nombre, m + 1, 0);
        for (int a = 0; a < acciones().size(); ++a) {
            auto *box = new QCheckBox(m_tabla);
            box->setAccessibleName(mod.nombre + QStringLiteral(": ") + titulos.at(a));
            box->setToolTip(box->accessibleName());
            const QString modulo = mod.clave, accion = acciones().at(a);
            // toggled also fires when _mostrarMatriz() sets the boxes from m_permisos. Without the
            // m_cargando test, merely showing a user would count as an unsaved change.
            connect(box, &QCheckBox::toggled, this, [this, modulo, accion](bool on) {
                if (!m_cargando)
                    _setCasilla(modulo, accion, on);
            });
            m_casillas.insert(clave(modulo, accion), box);
            grid->addWidget(box, m + 1, a + 1, Qt::AlignCenter);
        }
    }
    tc->addLayout(grid);
    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    // The warning's mark is an icon beside the words.
    m_sinGuardar = new IconHeading(QStringLiteral("warning_amber"), ThemeColor::Icon,
                                   QStringLiteral("Cambios sin guardar"), m_tabla, 16, TextRole::LabelMedium);
    m_sinGuardar->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    fila->addWidget(m_sinGuardar);
    m_guardar = new BusyButton(QStringLiteral("Guardar cambios"), ButtonVariant::Filled, m_tabla);
    connect(m_guardar, &QPushButton::clicked, this, &PermisosRolesWidget::_guardarCambios);
    fila->addWidget(m_guardar);
    tc->addLayout(fila);
    mc->addWidget(m_tabla);
    col->addWidget(m_matriz);
    // With no user selected yet this only shows the hint and hides the grid.
    _mostrarMatriz();
    return area;
}

QWidget *PermisosRolesWidget::sinGuardarTag() const
{
    return m_sinGuardar;
}

// Sees the list's mouse events before the view does and hit-tests the two buttons of the tile
// under the pointer, with the same rectangles the delegate offers for that row.
bool PermisosRolesWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The tile's edit and delete buttons act on release and never select the tile.
    if (watched == m_lista->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        // The cast holds because the three event types tested above are all delivered as
        // QMouseEvent.
        const auto *m = static_cast<QMouseEvent *>(event);
        const QPoint pos = m->position().toPoint();
        const QModelIndex i = m_lista->indexAt(pos);
        if (i.isValid()) {
            const QRect fila = m_lista->visualRect(i);
            const bool editar = UsuarioItemDelegate::rectEditar(fila).contains(pos);
            const bool eliminar = UsuarioItemDelegate::rectEliminar(fila).contains(pos);
            if (editar || eliminar) {
                if (event->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
                    const Tecnico t = m_model->tecnicoEn(i.row());
                    if (editar)
                        _editarUsuario(t);
                    else
                        _eliminarUsuario(t);
                }
                // Presses, double clicks and releases of other mouse buttons also end here without
                // any action. The view must miss the press as well as the release, or it would
                // still select the row.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

const QList<Tecnico> &PermisosRolesWidget::tecnicos() const
{
    return m_model->tecnicos();
}

// Answers null for a pair that has no checkbox.
QCheckBox *PermisosRolesWidget::casilla(const QString &modulo, const QString &accion) const
{
    return m_casillas.value(clave(modulo, accion));
}

// Reads the users again and brings the selection in line with them. It leaves m_permisos alone
// unless the selected user is gone, so a caller that needs fresh permissions must also call
// _cargarPermisosTecnico().
void PermisosRolesWidget::_cargarTecnicos()
{
    m_isLoading = true;
    _mostrar();
    try {
        // Stands before the read, so that an exception here skips it. The catch below then logs
        // the error and the model keeps the users it had.
        AuthService::instance().exigirAdmin();
        const QList<Tecnico> lista = AuthService::instance().todosLosTecnicos();
        m_model->setTecnicos(lista, AuthService::instance().nombresDeRol());
        // The selection is a copy of the user, so it is replaced by the new row with the same id;
        // otherwise the band would go on showing the old name and role.
        if (m_seleccionado) {
            std::optional<Tecnico> nuevo;
            for (const Tecnico &t : lista)
                if (t.id == m_seleccionado->id)
                    nuevo = t;
            // A user gone from the table can no longer be edited.
            if (nuevo)
                m_seleccionado = nuevo;
            else
                _limpiarSeleccion();
        }
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error cargando técnicos: ") + errorText(e));
    }
    // Runs after success and failure alike, and before _mostrar(), which would otherwise stay on
    // the loading page.
    m_isLoading = false;
    m_model->setSeleccionado(m_seleccionado ? m_seleccionado->id : std::nullopt);
    _mostrar();
    _mostrarMatriz();
}

// The empty page depends on the full list, not the filtered one. When the filter leaves no rows,
// the content page stays up and the switch that brings them back remains within reach.
void PermisosRolesWidget::_mostrar()
{
    if (m_isLoading)
        m_vistas->setCurrentIndex(0);
    else if (m_model->tecnicos().isEmpty())
        m_vistas->setCurrentIndex(1);
    else
        m_vistas->setCurrentIndex(2);
    _actualizarContador();
}

// With 3 of 5 users passing the filter this reads "3 de 5 usuarios activos"; with inactive users
// included the last word is dropped.
void PermisosRolesWidget::_actualizarContador()
{
    QString texto = QString::number(m_model->filtrados().size()) + QStringLiteral(" de ") +
                    QString::number(m_model->tecnicos().size()) + QStringLiteral(" usuarios ");
    if (!m_model->mostrarInactivos())
        texto += QStringLiteral("activos");
    m_contador->setText(texto);
}

// Serves both the switch and callers in code. If the switch disagrees with `mostrar`, it is set
// first, and its toggled signal calls this method again to do the work; the early return keeps
// that work from being done twice.
void PermisosRolesWidget::setMostrarInactivos(bool mostrar)
{
    if (m_switch->isChecked() != mostrar) {
        m_switch->setChecked(mostrar); // comes back here through toggled
        return;
    }
    m_switch->setIcon(QIcon(MaterialIcons::pixmap(mostrar ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                                                  QuorvTheme::current().colors.icon, 18)));
    m_model->setMostrarInactivos(mostrar);
    // A selected user whom the new filter hides is deselected, so the grid never belongs to
    // someone missing from the list. The id can be read directly: a selection is only taken from a
    // user that has one.
    if (m_seleccionado && m_model->filaDe(*m_seleccionado->id) < 0)
        _limpiarSeleccion();
    _actualizarContador();
    _mostrarMatriz();
}

// The list gives up half its height to the open grid: 200 pixels while it is expanded, 400 while
// it is folded.
void PermisosRolesWidget::setMatrizExpandida(bool expandida)
{
    m_matrizExpandida = expandida;
    m_lista->setFixedHeight(expandida ? 200 : 400);
    _mostrarMatriz();
}

// Clears the selection together with everything that belongs to it, in this widget and in the
// model. It does not repaint, so callers must go on to _mostrarMatriz(), directly or through
// _cargarTecnicos().
void PermisosRolesWidget::_limpiarSeleccion()
{
    m_seleccionado.reset();
    m_permisos.clear();
    m_ordenModulos.clear();
    m_hasChanges = false;
    m_model->setSeleccionado(std::nullopt);
}

// Repaints the whole lower area from the current state and changes none of that state, so it can
// be called after any change. Without a selection it stops early, as the rest reads the selected
// user.
void PermisosRolesWidget::_mostrarMatriz()
{
    const bool hay = m_seleccionado.has_value();
    m_placeholder->setVisible(!hay);
    m_matriz->setVisible(hay);
    if (!hay)
        return;
    const bool admin = m_seleccionado->isAdmin();
    m_tituloMatriz->setText(QStringLiteral("Permisos de ") + m_seleccionado->nombre);
    m_banda->setAccessibleName(m_tituloMatriz->text());
    // The role's own name, as the user list above shows it.
    m_rolMatriz->setText(QStringLiteral("Rol: ") + m_model->nombreRol(*m_seleccionado).toUpper());
    const ThemeColors &c = QuorvTheme::current().colors;
    const bool oscuro = QuorvTheme::current().isDark();
    // Red marks an administrator's role, and the theme's primary colour any other; both are
    // adjusted for contrast before use.
    const QColor rojo = Badge::textOn(QColor(QStringLiteral("#EF4444")), c.cardBackground, oscuro);
    // On the band's tint, in the shade of its colour that reads there.
    m_rolMatriz->setStyleSheet(QStringLiteral("color: %1;").arg(
        TextShade::on(admin ? rojo : c.primary, m_rolMatriz, ColorContrast::kNormalText).name()));
    const QColor naranja = Badge::textOn(QColor(QStringLiteral("#F59E0B")), c.cardBackground, oscuro);
    m_sinGuardar->titleLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(naranja.name()));
    m_sinGuardar->icon()->setFixedColor(naranja);
    m_flecha->setPixmap(MaterialIcons::pixmap(m_matrizExpandida ? QStringLiteral("keyboard_arrow_up")
                                                                 : QStringLiteral("keyboard_arrow_down"),
                                              c.primary, 24, devicePixelRatioF()));
    m_botonesBanda->setVisible(m_matrizExpandida);
    m_expandir->setVisible(!m_matrizExpandida);
    m_tabla->setVisible(m_matrizExpandida);
    // Silences the toggled handlers while the boxes are filled. A module or action missing from
    // m_permisos shows as unticked.
    m_cargando = true;
    for (const Modulo &m : modulos())
        for (const QString &a : acciones())
            casilla(m.clave, a)->setChecked(m_permisos.value(m.clave).value(a, false));
    m_cargando = false;
    m_sinGuardar->setVisible(m_hasChanges);
    // The busy state is taken from m_isSaving, so that flag has to be cleared before this method
    // is called at the end of a save.
    m_guardar->setBusy(m_isSaving);
}

// Records one tick in memory. Ticking "ver" for "clientes" on a user without rows creates an entry
// holding just that action; on saving it becomes one row with the other three false.
void PermisosRolesWidget::_setCasilla(const QString &modulo, const QString &accion, bool valor)
{
    // Must be tested before the line below, whose [] inserts the module. m_ordenModulos has to
    // list each module of m_permisos once, because saving walks that list.
    if (!m_permisos.contains(modulo))
        m_ordenModulos.append(modulo);
    m_permisos[modulo][accion] = valor;
    m_hasChanges = true;
    m_sinGuardar->setVisible(true);
}

// Makes `tecnico` the selected user and loads the stored permissions. A user without an id is
// ignored, which is what lets the rest of the class read the selection's id unchecked.
void PermisosRolesWidget::_cargarPermisosTecnico(const Tecnico &tecnico)
{
    if (!tecnico.id)
        return;
    try {
        const QList<Permiso> filas = configuracion().getPermisosTecnico(*tecnico.id);
        // The rows are gathered in local variables and taken over only once all are read. If the
        // read throws, the previous selection stays with its grid and its unsaved ticks.
        Matriz matriz;
        QList<QString> orden;
        for (const Permiso &p : filas) {
            // Keeps the order of the stored rows and lists a module once even if it came twice;
            // the later row then supplies the values.
            if (!matriz.contains(p.modulo))
                orden.append(p.modulo);
            matriz[p.modulo] = {{QStringLiteral("ver"), p.puedeVer},
                                {QStringLiteral("crear"), p.puedeCrear},
                                {QStringLiteral("editar"), p.puedeEditar},
                                {QStringLiteral("eliminar"), p.puedeEliminar}};
        }
        m_seleccionado = tecnico;
        m_permisos = matriz;
        m_ordenModulos = orden;
        m_hasChanges = false;
        m_model->setSeleccionado(tecnico.id);
        _mostrarMatriz();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error cargando permisos: ") + errorText(e));
        MessageBar::failure(this, QStringLiteral("Error al cargar permisos: "), e);
    }
}

// Overwrites the rows of all five modules in memory. "ver" is granted in every case: full access
// sets all four actions, read-only leaves the other three false. Nothing is stored until the user
// saves.
void PermisosRolesWidget::_aplicar(bool crear, bool editarEliminar)
{
    if (!m_seleccionado)
        return;
    for (const Modulo &m : modulos()) {
        if (!m_permisos.contains(m.clave))
            m_ordenModulos.append(m.clave);
        m_permisos[m.clave] = {{QStringLiteral("ver"), true},
                               {QStringLiteral("crear"), crear},
                               {QStringLiteral("editar"), editarEliminar},
                               {QStringLiteral("eliminar"), editarEliminar}};
    }
    m_hasChanges = true;
    _mostrarMatriz();
}

void PermisosRolesWidget::_aplicarAccesoCompleto()
{
    _aplicar(true, true);
}

void PermisosRolesWidget::_aplicarSoloLectura()
{
    _aplicar(false, false);
}

// Sends the user's complete set of rows, not just the changed ones. m_isSaving turns away a second
// call while one is under way.
void PermisosRolesWidget::_guardarCambios()
{
    if (!m_seleccionado || m_isSaving)
        return;
    m_isSaving = true;
    m_guardar->setBusy(true);
    const qint64 id = *m_seleccionado->id;
    QList<Permiso> filas;
    // Walks the modules in loaded order, followed by those added since. A stored module that has
    // no row in the grid is in this list too, and so is written back with the values it was read
    // with.
    for (const QString &modulo : std::as_const(m_ordenModulos)) {
        const QHash<QString, bool> &d = m_permisos[modulo];
        filas.append(Permiso{.tecnicoId = id,
                             .modulo = modulo,
                             .puedeVer = d.value(QStringLiteral("ver"), false),
                             .puedeCrear = d.value(QStringLiteral("crear"), false),
                             .puedeEditar = d.value(QStringLiteral("editar"), false),
                             .puedeEliminar = d.value(QStringLiteral("eliminar"), false)});
    }
    try {
        configuracion().updatePermisosTecnico(id, filas);
        // Reached only if the write did not throw. After a failure the flag stays set, so the
        // unsaved-changes mark remains and the user can try again.
        m_hasChanges = false;
        MessageBar::success(this, QStringLiteral("✅ Permisos guardados exitosamente"));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error guardando permisos: ") + errorText(e));
        MessageBar::failure(this, QStringLiteral("Error al guardar permisos: "), e);
    }
    m_isSaving = false;
    _mostrarMatriz();
}

// Asks first, then drops the user's own permissions and reads the rows again. It needs a selection
// and does nothing while m_dialogo is set, which keeps this widget to one dialog at a time.
void PermisosRolesWidget::_resetearPermisos()
{
    if (!m_seleccionado || m_dialogo)
        return;
    // open() returns at once and the answer comes later, so the user is copied here and compared
    // with the selection again when the answer arrives.
    const Tecnico t = *m_seleccionado;
    auto *pregunta = new ConfirmDialog(
        QStringLiteral("¿Resetear permisos?"),
        QStringLiteral("Esto eliminará los permisos personalizados de ") + t.nombre +
            QStringLiteral(" y volverá a usar los permisos por defecto de su rol (") + m_model->nombreRol(t) +
            QStringLiteral(")."),
        QStringLiteral("Resetear"), this);
    pregunta->setAttribute(Qt::WA_DeleteOnClose);
    connect(pregunta, &ConfirmDialog::answered, this, [this, t](bool si) {
        if (!si || !m_seleccionado || m_seleccionado->id != t.id)
            return;
        try {
            configuracion().resetPermisosTecnico(*t.id);
            _cargarPermisosTecnico(*m_seleccionado); // the role's rows now stored
            MessageBar::success(this, QStringLiteral("✅ Permisos reseteados a defaults del rol"));
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ Error reseteando permisos: ") + errorText(e));
            MessageBar::failure(this, QStringLiteral("Error al resetear permisos: "), e);
        }
    });
    m_dialogo = pregunta;
    pregunta->open();
}

// Opens the user's form without blocking; what follows depends on how it closed. Saved and deleted
// both reload the list, and any other answer leaves everything as it was.
void PermisosRolesWidget::_editarUsuario(const Tecnico &tecnico)
{
    if (m_dialogo)
        return;
    auto *d = new EditarUsuarioDialog(tecnico, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QDialog::finished, this, [this, d, tecnico](int) {
        const EditarUsuarioDialog::Respuesta r = d->respuesta();
        if (r == EditarUsuarioDialog::Respuesta::Guardado) {
            // Noted before the reload, which replaces the selection or clears it if the user is
            // gone. That is why the selection is tested again before the permissions are read
            // anew.
            const bool eraSeleccionado = m_seleccionado && m_seleccionado->id == tecnico.id;
            _cargarTecnicos();
            if (eraSeleccionado && m_seleccionado)
                _cargarPermisosTecnico(*m_seleccionado);
        } else if (r == EditarUsuarioDialog::Respuesta::Eliminado) {
            if (m_seleccionado && m_seleccionado->id == tecnico.id)
                _limpiarSeleccion();
            _cargarTecnicos();
        }
    });
    m_dialogo = d;
    d->open();
}

// Deletes a user after a question. Nothing opens for a user without an id, while m_dialogo is set,
// or when puedeEliminarse() turns the request down.
void PermisosRolesWidget::_eliminarUsuario(const Tecnico &tecnico)
{
    if (m_dialogo || !tecnico.id)
        return;
    if (!EditarUsuarioDialog::puedeEliminarse(tecnico, this))
        return;
    auto *pregunta = EditarUsuarioDialog::preguntaEliminar(tecnico, this);
    connect(pregunta, &ConfirmDialog::answered, this, [this, tecnico](bool si) {
        if (!si)
            return;
        try {
            AuthService::instance().eliminarTecnico(*tecnico.id);
        } catch (const std::exception &e) {
            // A failed deletion ends here, with the list and the selection untouched.
            MessageBar::failure(this, QStringLiteral("Error al eliminar usuario: "), e);
            return;
        }
        // The selection goes before the reload, so the grid of the deleted user disappears even if
        // reading the list then fails.
        if (m_seleccionado && m_seleccionado->id == tecnico.id)
            _limpiarSeleccion();
        _cargarTecnicos();
        MessageBar::success(this, QStringLiteral("✅ Usuario eliminado"));
    });
    m_dialogo = pregunta;
    pregunta->open();
}
