/*
 * Builds the collapsible notes panel and keeps it in step with the dashboard provider. The
 * provider holds the notes; this widget keeps only two flags, whether the panel is open and
 * whether solved notes are shown. Changes of either flag and the provider's changed signal lead to
 * actualizar(), which copies the notes into the two list models and sets texts, icons and
 * visibility. User actions come from the painted cards through the delegate's signals, or from the
 * keyboard and screen readers through the row actions, and both end in editar(), alternarEstado()
 * and eliminar().
 */
#include "modules/dashboard/widgets/notas_rapidas_section.h"

#include "core/navigation/app_providers.h"
#include "core/theme/app_fonts.h"
#include "l10n/app_localizations.h"
#include "modules/dashboard/models/notas_list_model.h"
#include "modules/dashboard/providers/dashboard_provider.h"
#include "modules/dashboard/widgets/nota_card_delegate.h"
#include "modules/dashboard/widgets/nota_dialog.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/fit_list_view.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/theme_icon.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The order of construction matters: m_cuerpo, m_delegado and the models must exist before
// crearLista() uses them, and the closing call to actualizar() touches nearly every widget made
// here. The provider is kept by reference and so must outlive the section.
NotasRapidasSection::NotasRapidasSection(DashboardProvider &provider, QWidget *parent)
    : PanelFrame(Look::Card, QColor(), parent), m_provider(provider)
{
    setObjectName(QStringLiteral("notasRapidas"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    m_encabezado = new ClickablePanel(PanelFrame::Look::Plain, QColor(), QStringLiteral("Notas rápidas"), this);
    m_encabezado->setObjectName(QStringLiteral("encabezadoNotas"));
    // A click on a checkable button flips its checked state before clicked is emitted. The handler
    // below then flips m_expandida and writes the same value back, so the two stay equal.
    m_encabezado->setCheckable(true);
    auto *cab = new QHBoxLayout(m_encabezado);
    cab->setContentsMargins(16, 12, 12, 12);
    cab->setSpacing(12);
    cab->addWidget(new ThemeIcon(QStringLiteral("push_pin"), 24, ThemeColor::Primary, m_encabezado));
    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    auto *titulo = new QLabel(QStringLiteral("Notas rápidas"), m_encabezado);
    titulo->setAccessibleName(titulo->text());
    QuorvTheme::setTextStyle(titulo, TextRole::TitleMedium);
    titulos->addWidget(titulo);
    m_contador = new QLabel(m_encabezado);
    m_contador->setObjectName(QStringLiteral("contadorNotas"));
    m_contador->setAccessibleDescription(QStringLiteral("notas pendientes"));
    QuorvTheme::setTextStyle(m_contador, TextRole::BodySmall);
    QuorvTheme::setTone(m_contador, QStringLiteral("muted"));
    titulos->addWidget(m_contador);
    // The stretch of 1 gives the titles the spare width, which keeps the button and the chevron at
    // the right edge.
    cab->addLayout(titulos, 1);
    m_escribir = new QPushButton(QStringLiteral("Escribir nota"), m_encabezado);
    m_escribir->setObjectName(QStringLiteral("escribirNota"));
    m_escribir->setAccessibleName(m_escribir->text());
    m_escribir->setIcon(MaterialIcons::icon(QStringLiteral("add"), QuorvTheme::current().colors.onPrimary, 18));
    m_escribir->setCursor(Qt::PointingHandCursor);
    QuorvTheme::setButtonVariant(m_escribir, ButtonVariant::Filled);
    // The button handles its own clicks, so writing a note does not also open or close the panel
    // it sits on.
    connect(m_escribir, &QPushButton::clicked, this, [this] { mostrarNotaDialog(this); });
    cab->addWidget(m_escribir);
    m_chevron = new ThemeIcon(QStringLiteral("expand_more"), 24, ThemeColor::Icon, m_encabezado);
    cab->addWidget(m_chevron);
    connect(m_encabezado, &QAbstractButton::clicked, this, [this] { setExpandida(!m_expandida); });
    col->addWidget(m_encabezado);

    auto *divisor = new QFrame(this);
    divisor->setFrameShape(QFrame::HLine);
    m_divisor = divisor;
    col->addWidget(m_divisor);

    m_cuerpo = new QWidget(this);
    auto *cuerpo = new QVBoxLayout(m_cuerpo);
    // The bottom margin is smaller because a card brings its own 12-pixel gap: 12 + 4 = 16 under
    // the last card, the same as the other sides.
    cuerpo->setContentsMargins(16, 16, 16, 4);
    cuerpo->setSpacing(0);
    m_cargando = new CircularProgress(32, m_cuerpo);
    m_cargando->setAccessibleName(QStringLiteral("Cargando..."));
    cuerpo->addWidget(m_cargando, 0, Qt::AlignHCenter);

    // One delegate serves both lists, so its signals are connected once; the index they carry
    // tells through its model which list was clicked.
    m_delegado = new NotaCardDelegate(this);
    m_pendientes = new NotasListModel(this);
    m_resueltas = new NotasListModel(this);
    m_listaPendientes = crearLista(m_pendientes);
    m_listaPendientes->setObjectName(QStringLiteral("notasPendientes"));
    m_listaPendientes->setAccessibleName(QStringLiteral("Notas pendientes"));
    cuerpo->addWidget(m_listaPendientes);

    m_verResueltas = new QPushButton(m_cuerpo);
    m_verResueltas->setObjectName(QStringLiteral("verResueltas"));
    m_verResueltas->setCursor(Qt::PointingHandCursor);
    QuorvTheme::setButtonVariant(m_verResueltas, ButtonVariant::Text);
    // Only the flag changes here; the list's visibility, the button's text and its arrow follow
    // from it in actualizar().
    connect(m_verResueltas, &QPushButton::clicked, this, [this] {
        m_mostrarResueltas = !m_mostrarResueltas;
        actualizar();
    });
    cuerpo->addWidget(m_verResueltas, 0, Qt::AlignLeft);
    cuerpo->addSpacing(8);

    m_listaResueltas = crearLista(m_resueltas);
    m_listaResueltas->setObjectName(QStringLiteral("notasResueltas"));
    m_listaResueltas->setAccessibleName(QStringLiteral("Notas resueltas"));
    cuerpo->addWidget(m_listaResueltas);

    m_vacio = new EmptyState(m_cuerpo);
    m_vacio->show(QStringLiteral("sticky_note_2"), QStringLiteral("Sin notas"),
                  QStringLiteral("Crea recordatorios rápidos para tu equipo"));
    cuerpo->addWidget(m_vacio);
    col->addWidget(m_cuerpo);

    connect(m_delegado, &NotaCardDelegate::editarSolicitado, this, &NotasRapidasSection::editar);
    connect(m_delegado, &NotaCardDelegate::estadoSolicitado, this, &NotasRapidasSection::alternarEstado);
    connect(m_delegado, &NotaCardDelegate::eliminarSolicitado, this, &NotasRapidasSection::eliminar);
    // Connected before the first refresh below, which fills the widgets from whatever the provider
    // holds already.
    connect(&m_provider, &DashboardProvider::changed, this, &NotasRapidasSection::actualizar);
    actualizar();
}

// Makes one of the two lists, wired alike for pending and solved notes. The caller must have set
// m_cuerpo and m_delegado. Model and delegate are children of the section, not of the view.
FitListView *NotasRapidasSection::crearLista(NotasListModel *modelo)
{
    auto *lista = new FitListView(m_cuerpo);
    lista->setItemDelegate(m_delegado);
    lista->setModel(modelo);
    // Enter opens a pending note as a click on its card does.
    lista->abrir = [this](const QModelIndex &i) { editar(i); };
    // The card's buttons, for the keyboard (Delete deletes, Space marks) and screen readers, each
    // named with the note's first words.
    lista->setRowActions([this](const QModelIndex &i) -> QList<RowAction> {
        // The state and text are read when the actions are asked for, so the labels match the row
        // as it is at that moment.
        const bool resuelta = i.data(NotasListModel::ResueltaRole).toBool();
        QString texto = i.data(NotasListModel::TextoRole).toString().simplified();
        // simplified() has already put the note on one line. A text of 40 characters stays whole;
        // one of 60 keeps its first 39 plus the ellipsis, 40 in all.
        if (texto.size() > 40)
            texto = texto.left(39) + QChar(0x2026);
        const QString nota = QStringLiteral("\u00AB") + texto + QStringLiteral("\u00BB");
        // A plain index is good only until the model changes, while an action may be triggered
        // later. The persistent one follows its row, or turns invalid when the row goes.
        const QPersistentModelIndex fila(i);
        QPointer<NotasRapidasSection> self(this);
        // Turns a member function into a callback without arguments. The callback holds its own
        // copies of the guarded section pointer, the row and the method, and does nothing once the
        // section or the row is gone.
        const auto accion = [self, fila](void (NotasRapidasSection::*metodo)(const QModelIndex &)) {
            return [self, fila, metodo] {
                if (self && fila.isValid())
                    (self->*metodo)(fila);
            };
        };
        using B = NotaCardDelegate::Boton;
        // The labels come from the delegate, so the keyboard actions and the painted buttons use
        // the same words for the same state.
        const QString estado = NotaCardDelegate::textoBoton(B::Estado, resuelta);
        // Both states get the same three entries; for a solved note the edit entry ends in
        // editar(), which returns without opening the dialog.
        return {RowAction::edit(nota, accion(&NotasRapidasSection::editar),
                                NotaCardDelegate::textoBoton(B::Editar, resuelta)),
                {.text = estado,
                 .accessibleName = estado + QLatin1Char(' ') + nota,
                 .key = QStringLiteral("estado"),
                 .icon = resuelta ? QStringLiteral("restart_alt") : QStringLiteral("check_circle_outline"),
                 .shortcut = QKeySequence(Qt::Key_Space),
                 .trigger = accion(&NotasRapidasSection::alternarEstado)},
                RowAction::remove(nota, accion(&NotasRapidasSection::eliminar),
                                  NotaCardDelegate::textoBoton(B::Eliminar, resuelta))};
    });
    return lista;
}

// The one place that writes m_expandida, for header clicks and for outside callers. setChecked()
// does not emit clicked, so updating the header does not come back here.
void NotasRapidasSection::setExpandida(bool expandida)
{
    m_expandida = expandida;
    m_encabezado->setChecked(expandida);
    actualizar();
}

// Recomputes the whole view from the provider and the two flags, so it can be called at any time
// and as often as needed. Visibility that depends on the notes or the flags is decided here alone;
// a new state should be added here and not in the click handlers.
void NotasRapidasSection::actualizar()
{
    const AppLocalizations &t = AppLocalizations::of();
    const QList<NotaDashboard> pendientes = m_provider.notasPendientes();
    const QList<NotaDashboard> resueltas = m_provider.notasResueltas();
    const int n = int(pendientes.size());
    // Pending notes alone are counted: 0 leaves the label empty and hidden, 1 takes the singular
    // text, and 5 takes the plural text with the number.
    m_contador->setText(n == 0 ? QString() : n == 1 ? t.notas_cantidad_una() : t.notas_cantidad_varias(n));
    KitAccessibility::setName(m_contador, m_contador->text());
    m_contador->setVisible(n > 0);
    m_chevron->setName(m_expandida ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));

    // Relative dates count from the root's clock; the rows are rebuilt only when the notes changed.
    const QDateTime ahora = AppProviders::current().now();
    if (m_pendientes->notas() != pendientes)
        m_pendientes->setNotas(pendientes, ahora);
    if (m_resueltas->notas() != resueltas)
        m_resueltas->setNotas(resueltas, ahora);

    // Collapsing hides the body as a whole; the visibility set on its children below still holds
    // and shows when the panel opens again.
    m_divisor->setVisible(m_expandida);
    m_cuerpo->setVisible(m_expandida);
    const bool cargando = m_provider.cargandoNotas();
    const bool hayNotas = !pendientes.isEmpty() || !resueltas.isEmpty();
    // While loading, the spinner is the only thing shown in the body. Otherwise each part follows
    // its own notes: with 0 pending and 3 solved, neither the pending list nor the empty state
    // appears, just the button reading "Ver resueltas (3)".
    m_cargando->setVisible(cargando);
    m_listaPendientes->setVisible(!cargando && !pendientes.isEmpty());
    m_verResueltas->setVisible(!cargando && !resueltas.isEmpty());
    m_listaResueltas->setVisible(!cargando && m_mostrarResueltas && !resueltas.isEmpty());
    m_vacio->setVisible(!cargando && !hayNotas);
    const QString boton = (m_mostrarResueltas ? QStringLiteral("Ocultar resueltas (") : QStringLiteral("Ver resueltas (")) +
                          QString::number(resueltas.size()) + QLatin1Char(')');
    m_verResueltas->setText(boton);
    m_verResueltas->setAccessibleName(boton);
    // The icon is drawn in the theme's current primary colour, so it is made anew at each refresh,
    // along with the arrow's direction.
    m_verResueltas->setIcon(MaterialIcons::icon(m_mostrarResueltas ? QStringLiteral("expand_less")
                                                                   : QStringLiteral("expand_more"),
                                                QuorvTheme::current().colors.primary, 18));
}

void NotasRapidasSection::editar(const QModelIndex &index)
{
    // The index may come from either list. An invalid index has no model, so the cast gives null
    // and the call ends here.
    const auto *modelo = qobject_cast<const NotasListModel *>(index.model());
    if (!modelo)
        return;
    const NotaDashboard nota = modelo->notaEn(index.row());
    // A solved note is not edited; it can be made pending again.
    if (nota.resuelta || !nota.id)
        return;
    mostrarNotaDialog(this, nota.id, nota.texto);
}

void NotasRapidasSection::alternarEstado(const QModelIndex &index)
{
    const auto *modelo = qobject_cast<const NotasListModel *>(index.model());
    if (!modelo)
        return;
    // A note without an id cannot be named to the provider and is left alone. Which way the state
    // goes is not passed: the call toggles it.
    if (const std::optional<qint64> id = modelo->notaEn(index.row()).id) {
        try {
            m_provider.toggleNotaResuelta(*id);
        } catch (const std::exception &e) {
            // The exception stops here, so a failed change leaves the section usable and is
            // reported on it.
            MessageBar::failure(this, QStringLiteral("Error al actualizar nota: "), e);
        }
    }
}

void NotasRapidasSection::eliminar(const QModelIndex &index)
{
    const auto *modelo = qobject_cast<const NotasListModel *>(index.model());
    if (!modelo)
        return;
    const std::optional<qint64> id = modelo->notaEn(index.row()).id;
    if (!id)
        return;
    // The question is answered later, when the list may have changed. The id still names the same
    // note then, whereas a row number could point at another.
    const qint64 nota = *id;
    // Nothing is deleted at this point; the provider is called from the callback, once the
    // question is confirmed.
    ConfirmDialog::askThen(this, QStringLiteral("Eliminar nota"),
                           QStringLiteral("¿Estás seguro de que quieres eliminar esta nota?"), QStringLiteral("Eliminar"),
                           [this, nota] {
                               try {
                                   m_provider.eliminarNota(nota);
                               } catch (const std::exception &e) {
                                   MessageBar::failure(this, QStringLiteral("Error al eliminar nota: "), e);
                                   // Without this return the success message would follow the
                                   // error.
                                   return;
                               }
                               MessageBar::success(this, QStringLiteral("✅ Nota eliminada"), 2000);
                           });
}
