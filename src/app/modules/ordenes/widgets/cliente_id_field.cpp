/*
 * Finds a customer as the user types and reports the choice, or its loss, through clienteCambiado.
 * Typed text becomes a database query whose matches fill the suggestion list; a pick from it, by
 * mouse or keyboard, is copied into m_elegido, and the card replaces the notice about new
 * customers. Editing the name afterwards or clearing the box drops the choice again. The delicate
 * part is focus: the list closes shortly after focus leaves both it and the box, and
 * m_seleccionando holds that back while a pick is under way.
 */
#include "modules/ordenes/widgets/cliente_id_field.h"

#include "core/database/database_error_text.h"
#include "core/theme/app_fonts.h"
#include "core/theme/color_contrast.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "l10n/app_localizations.h"
#include "modules/clientes/providers/cliente_provider.h"
#include "modules/ordenes/models/cliente_sugerencias_model.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/icon_heading.h"
#include "shared/widgets/info_rows.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/regional_texts.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/theme_icon.h"
#include "shell/navigation/app_router.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kTeal(0x0D, 0x94, 0x88);
const QColor kVerde(0x10, 0xB9, 0x81);
// Used by the delegate as the row height and by _mostrarLista to work out the list's height, so
// the two stay in step.
constexpr int kAltoFila = 60;
constexpr int kAltoLista = 250;
// Suggestions per keystroke: a few screens of the list box, whatever the number of customers.
constexpr int kMaxSugerencias = 20;

// One suggestion: a teal circle with the initial, the name over the phone, "#id" at the right.
class SugerenciaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), kAltoFila};
    }

    // The id at the right is measured first, and the name and phone share what is left between it
    // and the circle.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ThemeColors &c = QuorvTheme::current().colors;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRect r = option.rect;
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))
            p->fillRect(r, c.hover);
        // (60 - 40) / 2 leaves 10 pixels above and below the circle.
        const QRect circulo(r.left() + 12, r.top() + (r.height() - 40) / 2, 40, 40);
        p->setPen(Qt::NoPen);
        p->setBrush(kTeal);
        p->drawEllipse(circulo);
        p->setPen(Qt::white);
        p->setFont(AppFonts::inter(16, QFont::DemiBold));
        p->drawText(circulo, Qt::AlignCenter, index.data(ClienteSugerenciasModel::InicialRole).toString());

        const QString id = QStringLiteral("#") + index.data(ClienteSugerenciasModel::IdRole).toString();
        const QFont fId = AppFonts::inter(12);
        const int anchoId = QFontMetrics(fId).horizontalAdvance(id);
        p->setFont(fId);
        p->setPen(c.textSecondary);
        p->drawText(QRect(r.right() - 12 - anchoId, r.top(), anchoId, r.height()), Qt::AlignVCenter, id);

        const int x = circulo.right() + 13;
        // Takes off the id, its 12 pixel margin and a 12 pixel gap before it. In a row 400 wide
        // with an id of 30, x is 64 and the text gets 399 - 24 - 30 - 64 = 281 pixels, ending at
        // 345 where the id starts at 357.
        const int ancho = r.right() - 24 - anchoId - x;
        const QString telefono = index.data(ClienteSugerenciasModel::TelefonoRole).toString();
        const QFont fNombre = AppFonts::inter(14, QFont::DemiBold);
        p->setFont(fNombre);
        p->setPen(c.textPrimary);
        // Without a phone the name has the full height and is centred in the row. With one, the
        // name takes 10 to 30 and the phone 30 to 50.
        const QRect nombre =
            telefono.isEmpty() ? QRect(x, r.top(), ancho, r.height()) : QRect(x, r.top() + 10, ancho, 20);
        p->drawText(nombre, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(fNombre).elidedText(index.data(ClienteSugerenciasModel::NombreRole).toString(),
                                                     Qt::ElideRight, ancho));
        if (!telefono.isEmpty()) {
            const QFont fTel = AppFonts::inter(13);
            p->setFont(fTel);
            p->setPen(c.textSecondary);
            p->drawText(QRect(x, r.top() + 30, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(fTel).elidedText(telefono, Qt::ElideRight, ancho));
        }
        p->restore();
    }
};

} // namespace

// Builds the box, the list, the card and the notice in one column. The list, card and clear button
// start hidden, and the closing _actualizar settles the state without a customer, for which all of
// them must exist.
ClienteIdField::ClienteIdField(QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    m_busqueda = new TextField(QStringLiteral("Buscar cliente..."), this);
    m_busqueda->setObjectName(QStringLiteral("buscarCliente"));
    m_busqueda->setHint(QStringLiteral("Ej: María, José, Lucía..."));
    m_busqueda->setLeadingIcon(QStringLiteral("search"));
    m_limpiar = new IconButton(QStringLiteral("close"), QStringLiteral("Limpiar"), m_busqueda, QColor(), 20);
    m_limpiar->hide();
    connect(m_limpiar, &QToolButton::clicked, this, &ClienteIdField::_limpiarBusqueda);
    m_busqueda->addTrailingWidget(m_limpiar);
    // textEdited is sent for the user's typing and not for setText. That lets _seleccionarCliente
    // and _limpiarBusqueda write to the box without starting a search or dropping the choice just
    // made.
    connect(m_busqueda->lineEdit(), &QLineEdit::textEdited, this, &ClienteIdField::_onTextoEditado);
    // The filter sees the box's keys and loss of focus before the box does. The list gets the same
    // filter below, since focus can leave from either.
    m_busqueda->lineEdit()->installEventFilter(this);
    col->addWidget(m_busqueda);

    m_modelo = new ClienteSugerenciasModel(this);
    m_lista = new ActivatableListView(this);
    m_lista->setObjectName(QStringLiteral("sugerenciasClientes"));
    m_lista->setAccessibleName(QStringLiteral("Clientes encontrados"));
    m_lista->setModel(m_modelo);
    m_lista->setItemDelegate(new SugerenciaDelegate(m_lista));
    m_lista->setUniformItemSizes(true);
    m_lista->setMouseTracking(true);
    m_lista->setFrameShape(QFrame::StyledPanel);
    m_lista->setMaximumHeight(kAltoLista);
    m_lista->setCursor(Qt::PointingHandCursor);
    m_lista->hide();
    // Pressing a row marks the choice at once, before the click completes and before the box's
    // loss of focus could hide the list.
    connect(m_lista, &QListView::pressed, this, [this] { m_seleccionando = true; });
    connect(m_lista, &QListView::clicked, this,
            [this](const QModelIndex &i) { _seleccionarCliente(m_modelo->clienteEn(i.row())); });
    // Activation through this callback counts as keyboard use, so the focus returns to the box
    // instead of being dropped.
    m_lista->abrir = [this](const QModelIndex &i) { _seleccionarCliente(m_modelo->clienteEn(i.row()), true); };
    m_lista->installEventFilter(this);
    col->addWidget(m_lista);

    // The chosen customer.
    m_tarjeta = new PanelFrame(PanelFrame::Look::Tint, kVerde, this);
    m_tarjeta->setObjectName(QStringLiteral("clienteEncontrado"));
    auto *tc = new QVBoxLayout(m_tarjeta);
    tc->setContentsMargins(16, 14, 16, 14);
    tc->setSpacing(8);
    m_cabeceraTarjeta = new IconHeading(QStringLiteral("check_circle"), ThemeColor::Success,
                                        QStringLiteral("Cliente encontrado"), m_tarjeta);
    tc->addWidget(m_cabeceraTarjeta);
    m_filas = new InfoRows(m_tarjeta);
    m_filas->setContentsMargins(36, 0, 0, 0);
    tc->addWidget(m_filas);
    m_tarjeta->hide();
    col->addWidget(m_tarjeta);

    // No customer yet: they are registered in the customers module.
    m_aviso = new PanelFrame(PanelFrame::Look::Tint, kTeal, this);
    m_aviso->setObjectName(QStringLiteral("clienteNuevo"));
    auto *ac = new QHBoxLayout(m_aviso);
    ac->setContentsMargins(16, 12, 12, 12);
    ac->setSpacing(12);
    auto *nuevo =
        new IconHeading(QStringLiteral("person_add"), ThemeColor::Primary, QStringLiteral("¿Cliente nuevo?"), m_aviso);
    RegionalTexts::follow(nuevo, [nuevo] { nuevo->setSubtitle(AppLocalizations::of().registerClientFirst()); });
    ac->addWidget(nuevo, 1);
    m_irAClientes = new QPushButton(QStringLiteral("Ir a Clientes"), m_aviso);
    m_irAClientes->setAccessibleName(m_irAClientes->text());
    QuorvTheme::setButtonVariant(m_irAClientes, ButtonVariant::Text);
    // The router asks the form's discard question first when the form holds input.
    connect(m_irAClientes, &QPushButton::clicked, this, [] {
        if (AppRouter *r = AppRouter::current())
            r->go(QStringLiteral("/clientes"));
    });
    ac->addWidget(m_irAClientes, 0, Qt::AlignVCenter);
    col->addWidget(m_aviso);
    _actualizar();
}

// Text that still equals the chosen customer's name changes nothing. Any other edit ends the
// choice before searching: with "Ana Ruiz" chosen, deleting the last letter reports no customer
// and then looks for "Ana Rui". While no customer is chosen, typing emits no signal.
void ClienteIdField::_onTextoEditado(const QString &texto)
{
    if (m_elegido && texto == m_elegido->nombreCompleto())
        return;
    if (m_elegido) {
        // Cleared and shown before the signal, so a receiver that looks at this field finds it
        // already without a customer.
        m_elegido.reset();
        _actualizar();
        emit clienteCambiado(std::nullopt);
    }
    _filtrarClientes(texto);
}

// An empty text makes no query and closes the list. A failed query is logged and shown, then
// treated as no matches, so suggestions for an earlier text do not remain.
void ClienteIdField::_filtrarClientes(const QString &texto)
{
    // Each keystroke asks the database for a few matches; nothing is loaded beforehand.
    QList<Cliente> encontrados;
    if (!texto.isEmpty()) {
        try {
            encontrados = ClienteProvider::buscar(texto, kMaxSugerencias);
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ ERROR cargando clientes: ") + errorText(e));
            MessageBar::failure(this, QStringLiteral("Error cargando clientes: "), e);
        }
    }
    // The model is filled before the list is shown, because _mostrarLista takes the height from
    // the row count.
    m_modelo->setClientes(std::move(encontrados));
    _mostrarLista(m_modelo->rowCount() > 0);
}

void ClienteIdField::_mostrarLista(bool mostrar)
{
    // Kept as a flag of its own because a widget's isVisible() is also false while its parent is
    // hidden. The event filter reads it to know whether the keys belong to the suggestions.
    m_listaVisible = mostrar;
    if (mostrar) {
        // As high as its rows, at most 250 pixels.
        const int alto = qMin(kAltoLista, m_modelo->rowCount() * kAltoFila + 2 * m_lista->frameWidth());
        m_lista->setFixedHeight(alto);
    }
    m_lista->setVisible(mostrar);
}

// Takes a customer as the choice, closes the suggestions and tells the receivers. The argument may
// refer to an entry of the model, so it is not to be used once the model has been emptied.
void ClienteIdField::_seleccionarCliente(const Cliente &cliente, bool porTeclado)
{
    // Set before the list is hidden and the focus moves, since both can send a loss of focus
    // through eventFilter, which would start another delayed close.
    m_seleccionando = true;
    // A copy first: the suggestion it came from goes with the list.
    m_elegido = cliente;
    _mostrarLista(false);
    m_modelo->setClientes({});
    // Reads the name from m_elegido, as the suggestion is gone by this line.
    m_busqueda->setText(m_elegido->nombreCompleto());
    // Chosen from the keyboard, the box keeps the focus, so Tab goes on from there.
    if (porTeclado)
        m_busqueda->lineEdit()->setFocus(Qt::OtherFocusReason);
    else
        m_busqueda->lineEdit()->clearFocus();
    _actualizar();
    emit clienteCambiado(m_elegido);
    QPointer<ClienteIdField> yo(this);
    // The flag outlasts the 100 millisecond check in eventFilter. If focus was lost at 0 and the
    // pick came at 50, the check at 100 still finds the flag set, which is cleared at 250.
    QTimer::singleShot(200, this, [yo] {
        if (yo)
            yo->m_seleccionando = false;
    });
}

// Returns to the state without a customer. The box is emptied by setText, which starts no search,
// so the suggestions have to be closed and removed here by hand.
void ClienteIdField::_limpiarBusqueda()
{
    m_busqueda->setText(QString());
    m_elegido.reset();
    _mostrarLista(false);
    m_modelo->setClientes({});
    _actualizar();
    emit clienteCambiado(std::nullopt);
}

// Serves both the box and the list. Keys it acts on are consumed by returning true, so Enter and
// Escape do not go on to the surrounding window; a loss of focus is only noted and still reaches
// the widget.
bool ClienteIdField::eventFilter(QObject *watched, QEvent *event)
{
    // The suggestions from the keyboard: ↓ goes into them (Enter picks the current one, Escape
    // comes back to the box), Enter in the box picks the first.
    if (watched == m_busqueda->lineEdit() && event->type() == QEvent::KeyPress && m_listaVisible &&
        m_modelo->rowCount() > 0) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Down) {
            // Moving into the list takes the focus from the box and so starts the delayed close
            // below, which then finds the list focused and leaves it open.
            m_lista->setFocus(Qt::OtherFocusReason);
            m_lista->setCurrentIndex(m_modelo->index(0));
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter takes the first match without a visit to the list, and focus stays in the box
            // as for any keyboard pick.
            _seleccionarCliente(m_modelo->clienteEn(0), true);
            return true;
        }
    }
    // Escape moves the focus only: the suggestions stay open and the typed text is kept.
    if (watched == m_lista && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_busqueda->lineEdit()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if ((watched == m_busqueda->lineEdit() || watched == m_lista) && event->type() == QEvent::FocusOut &&
        !m_seleccionando) {
        QPointer<ClienteIdField> yo(this);
        // The decision waits because the new focus owner is not yet settled when focus is lost.
        // After 100 milliseconds the list is closed only if neither the box nor the list has focus
        // and no pick has begun.
        QTimer::singleShot(100, this, [yo] {
            if (yo && !yo->m_seleccionando && !yo->m_lista->hasFocus() && !yo->m_busqueda->lineEdit()->hasFocus())
                yo->_mostrarLista(false);
        });
    }
    return QWidget::eventFilter(watched, event);
}

// The card and the notice exclude each other, and the clear button goes with the card. Call it
// after every change of m_elegido.
void ClienteIdField::_actualizar()
{
    m_limpiar->setVisible(m_elegido.has_value());
    m_tarjeta->setVisible(m_elegido.has_value());
    m_aviso->setVisible(!m_elegido);
    if (m_elegido)
        _llenarTarjeta();
}

// Needs a chosen customer, which _actualizar checks before calling. A customer without an id is
// shown as #0.
void ClienteIdField::_llenarTarjeta()
{
    const Cliente &c = *m_elegido;
    m_cabeceraTarjeta->setSubtitle(AppLocalizations::of().client() + QStringLiteral(" #") +
                                   QString::number(c.id.value_or(0)));
    // Rows are added one by one, so the previous customer's must go first.
    m_filas->clear();
    m_filas->addRow(QStringLiteral("Nombre"), c.nombreCompleto());
    // The phone row is kept even when there is none, with a text saying so, whereas a missing
    // email leaves its row out.
    m_filas->addRow(QStringLiteral("Teléfono"),
                    c.telefono && !c.telefono->isEmpty() ? *c.telefono : QStringLiteral("No registrado"));
    if (c.email && !c.email->isEmpty())
        m_filas->addRow(QStringLiteral("Email"), *c.email);
    m_filas->addRow(QStringLiteral("Cliente desde"), c.fechaCreacion.toString(QStringLiteral("dd/MM/yyyy")));
}

// Reads the rows as last filled. Dropping the choice hides the card without emptying it, so the
// rows of the last customer remain until another is chosen.
QStringList ClienteIdField::filasTarjeta() const
{
    return m_filas->rows();
}
