/*
 * Paints each device as a rounded card (type icon, title, info rows, notes box, menu button),
 * works out its height and turns clicks into signals to open the device or its menu. The geometry
 * helpers are shared by painting and mouse handling, so what is drawn is also what reacts. Heights
 * are measured once per row and kept: sizeHint answers a guess for a row that is not read yet, and
 * paint records the real height afterwards and signals the difference. Kept heights hold for one
 * text width and one row order; olvidarAltos drops them.
 */
#include "modules/equipos/widgets/equipo_card_delegate.h"

#include "core/theme/app_fonts.h"
#include "core/utils/icon_registry.h"
#include "core/utils/tipo_equipo_iconos.h"
#include "modules/equipos/models/equipos_list_model.h"
#include "modules/equipos/widgets/equipos_ui.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/quorv_theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

namespace {

// Layout sizes in logical pixels, used for measuring, painting and hit testing alike. With them
// kAltoSinDatos comes to 12 + 32 + 48 + 8 + 20 = 120.
constexpr int kMargenH = 16;
constexpr int kMargenV = 6;
constexpr int kRelleno = 16;
constexpr int kCajaIcono = 48;
constexpr int kAltoFila = 20;
constexpr int kSeparacionFila = 8;
constexpr int kMenu = 40;
constexpr int kRellenoNotas = 10;
// A card with neither serial number nor notes.
constexpr int kAltoSinDatos = 2 * kMargenV + 2 * kRelleno + kCajaIcono + kSeparacionFila + kAltoFila;

const QFont &fuenteTitulo()
{
    static const QFont f = AppFonts::inter(16, QFont::DemiBold);
    return f;
}

const QFont &fuenteSubtitulo()
{
    static const QFont f = AppFonts::inter(14);
    return f;
}

// Measuring in altoTarjeta and drawing in paint both use this font; with different ones the notes
// would not fit the height reserved for them.
const QFont &fuenteInfo()
{
    static const QFont f = AppFonts::inter(13);
    return f;
}

// At most two lines of `texto` in `ancho`; the second ends in an ellipsis when text is left.
QStringList dosLineas(const QString &texto, const QFont &f, int ancho)
{
    QStringList out;
    QTextLayout layout(texto, f);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcion);
    layout.beginLayout();
    // createLine is valid only between beginLayout and endLayout, and turns invalid once the text
    // is used up, so a short text gives one line.
    while (out.size() < 2) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid())
            break;
        // The width has to be set before textLength is read, because it decides how many
        // characters the line takes.
        linea.setLineWidth(ancho);
        const int fin = linea.textStart() + linea.textLength();
        if (out.size() == 1 && fin < texto.size()) {
            // The second line is elided from everything left, not just from what fits, so the
            // ellipsis shows that text is missing. simplified() turns line breaks into spaces,
            // since the result is drawn as one line.
            const QString resto = texto.mid(linea.textStart()).simplified();
            out.append(QFontMetrics(f).elidedText(resto, Qt::ElideRight, ancho));
        } else {
            out.append(texto.mid(linea.textStart(), linea.textLength()).trimmed());
        }
    }
    layout.endLayout();
    return out;
}

// A cheap estimate of what dosLineas will give, without laying the text out: a line break or a
// text wider than the box counts as two lines, anything else as one. Long notes also count as two,
// the most that is drawn.
int lineasNotas(const QString &texto, const QFont &f, int ancho)
{
    if (texto.contains(QLatin1Char('\n')))
        return 2;
    return QFontMetrics(f).horizontalAdvance(texto) > ancho ? 2 : 1;
}

} // namespace

EquipoCardDelegate::EquipoCardDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Names are keyed in lower case, as claveIcono looks them up. When two names differ only in case
// the first in the list wins, and a type without an icon gets the default one.
void EquipoCardDelegate::setTipos(const QList<ElementoCatalogo> &tipos)
{
    m_iconoPorTipo.clear();
    for (const ElementoCatalogo &t : tipos) {
        const QString clave = t.nombre.toLower();
        if (!m_iconoPorTipo.contains(clave))
            m_iconoPorTipo.insert(clave, t.icono.value_or(TipoEquipoIconos::kPorDefecto));
    }
}

QString EquipoCardDelegate::claveIcono(const QString &tipo) const
{
    return m_iconoPorTipo.value(tipo.toLower(), TipoEquipoIconos::kPorDefecto);
}

QPixmap EquipoCardDelegate::iconoTipo(const QString &clave, const QColor &color, int px, qreal escala) const
{
    const QString nombre = TipoEquipoIconos::nombreIcono(clave);
    // The key holds everything that changes the pixels, so another theme colour or screen scale
    // gets its own entry instead of a stale picture.
    const QString llave = QStringLiteral("%1|%2|%3|%4").arg(nombre, color.name(QColor::HexArgb)).arg(px).arg(escala);
    auto it = m_cache.constFind(llave);
    if (it != m_cache.cend())
        return *it;
    // Rendered in device pixels and then marked with the scale, so it stays sharp at its logical
    // size: 26 px at scale 1.5 is a 39 px picture drawn as 26.
    const int lado = qRound(px * escala);
    QPixmap pm = QPixmap::fromImage(IconRegistry::renderLucide(nombre, QSize(lado, lado), color));
    pm.setDevicePixelRatio(escala);
    m_cache.insert(llave, pm);
    return pm;
}

QRect EquipoCardDelegate::rectTarjeta(const QRect &item)
{
    return item.adjusted(kMargenH, kMargenV, -kMargenH, -kMargenV);
}

QRect EquipoCardDelegate::rectMenu(const QRect &item)
{
    const QRect t = rectTarjeta(item);
    // The button reaches 8 px into the card's padding, which is the blank rim of a 24 px icon
    // inside 40 px, so the icon itself lines up with the padding. For an item at (0, 0) and 400
    // wide the card's right() is 383, and the button starts at x = 335, y = 26.
    return QRect(t.right() - kRelleno + 8 - kMenu, t.top() + kRelleno + (kCajaIcono - kMenu) / 2, kMenu, kMenu);
}

int EquipoCardDelegate::anchoTexto(const QStyleOptionViewItem &option) const
{
    // The viewport's width is preferred so that sizeHint and paint wrap the notes at the same
    // width, whatever rectangle the option carries. A 400 px viewport leaves 400 - 32 - 32 - 20 -
    // 24 = 292; the floor of 40 keeps a very narrow view from giving zero or less.
    int ancho = option.rect.width();
    if (auto *vista = qobject_cast<const QAbstractItemView *>(option.widget))
        ancho = vista->viewport()->width();
    // Inside the notes box: card margins, card padding, box padding, the note icon and its gap.
    return qMax(40, ancho - 2 * kMargenH - 2 * kRelleno - 2 * kRellenoNotas - 24);
}

int EquipoCardDelegate::altoTarjeta(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Must add up the same blocks and gaps as paint draws, with the same conditions; a change in
    // one needs the other. With a serial number and no notes: 92 + 28 + 28 = 148.
    int alto = 2 * kMargenV + 2 * kRelleno + kCajaIcono;
    if (!index.data(EquiposListModel::NumeroSerieRole).isNull())
        alto += kSeparacionFila + kAltoFila;
    alto += kSeparacionFila + kAltoFila; // Registrado
    const QString notas = index.data(EquiposListModel::ObservacionesRole).toString();
    if (!notas.isEmpty()) {
        const int lineas = lineasNotas(notas, fuenteInfo(), anchoTexto(option));
        alto += 12 + 2 * kRellenoNotas + lineas * QFontMetrics(fuenteInfo()).lineSpacing();
    }
    return alto;
}

// The counts and the most frequent height derive from the kept heights, so the three are cleared
// together. Heights are keyed by row number, so they are wrong once rows move or change their
// content.
void EquipoCardDelegate::olvidarAltos()
{
    m_altos.clear();
    m_frecuencias.clear();
    m_altoFrecuente = 0;
}

void EquipoCardDelegate::_anotarAlto(const QModelIndex &index, int alto, int altoDado) const
{
    const int fila = index.row();
    const auto it = m_altos.constFind(fila);
    // An unchanged height ends here, so repainting a card neither counts it twice nor signals
    // again.
    if (it != m_altos.cend() && *it == alto)
        return;
    // A row counts for one height at a time: its former height loses the vote before the new one
    // gains it.
    if (it != m_altos.cend())
        --m_frecuencias[*it];
    m_altos.insert(fila, alto);
    // A tie keeps the current guess: with three cards of 120, a height of 148 takes over at its
    // fourth card.
    const int veces = ++m_frecuencias[alto];
    if (m_altoFrecuente == 0 || veces > m_frecuencias.value(m_altoFrecuente))
        m_altoFrecuente = alto;
    // Only a card laid out with another height needs a new layout. sizeHint passes the same value
    // twice and so never signals from here; paint passes the height the view really gave.
    if (altoDado != alto)
        Q_EMIT const_cast<EquipoCardDelegate *>(this)->sizeHintChanged(index);
}

QSize EquipoCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int ancho = qMax(200, option.rect.width());
    // Checked before the lookup, because another width can wrap the notes differently and make
    // every kept height wrong.
    if (const int anchoNotas = anchoTexto(option); anchoNotas != m_anchoAltos) {
        const_cast<EquipoCardDelegate *>(this)->olvidarAltos();
        m_anchoAltos = anchoNotas;
    }
    if (const auto it = m_altos.constFind(index.row()); it != m_altos.cend())
        return {ancho, *it};
    // A row not read yet gets the most frequent height so far, or 120 when none is known. The
    // guess is not recorded, so it cannot influence later guesses or hide the real height.
    if (!index.data(EquiposListModel::LeidaRole).toBool())
        return {ancho, m_altoFrecuente > 0 ? m_altoFrecuente : kAltoSinDatos};
    const int alto = altoTarjeta(option, index);
    _anotarAlto(index, alto, alto);
    return {ancho, alto};
}

void EquipoCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ThemeColors &c = QuorvTheme::current().colors;
    const qreal escala = p->device()->devicePixelRatioF();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);

    const QRect tarjeta = rectTarjeta(option.rect);
    QPainterPath forma;
    // The half pixel inset centres the 1 px border on whole pixels, which keeps it crisp under
    // antialiasing.
    forma.addRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p->fillPath(forma, c.cardBackground);
    if (option.state & QStyle::State_MouseOver)
        p->fillPath(forma, c.hover);
    const bool foco = (option.state & QStyle::State_HasFocus) || (option.state & QStyle::State_Selected);
    p->setPen(QPen(foco ? c.primary : c.cardBorder, foco ? 1.5 : 1.0));
    p->drawPath(forma);

    // Row 1: type icon, type with brand and model, menu button.
    const QRect caja(tarjeta.left() + kRelleno, tarjeta.top() + kRelleno, kCajaIcono, kCajaIcono);
    QPainterPath cajaForma;
    cajaForma.addRoundedRect(QRectF(caja), 12, 12);
    p->fillPath(cajaForma, EquiposUi::contenedorPrimario());
    const QString tipo = index.data(EquiposListModel::TipoRole).toString();
    const QPixmap icono = iconoTipo(claveIcono(tipo), c.primary, 26, escala);
    p->drawPixmap(caja.left() + (kCajaIcono - 26) / 2, caja.top() + (kCajaIcono - 26) / 2, icono);

    const QRect menu = rectMenu(option.rect);
    p->drawPixmap(menu.left() + (kMenu - 24) / 2, menu.top() + (kMenu - 24) / 2,
                  EquiposUi::icono(QStringLiteral("more_vert"), c.icon, 24, escala));

    // right() is the last pixel inside the box, hence the + 1 before the 12 px gap; caja.bottom()
    // below needs the same.
    const int xTexto = caja.right() + 1 + 12;
    const int anchoTitulo = menu.left() - 8 - xTexto;
    const QString marcaModelo = index.data(EquiposListModel::MarcaModeloRole).toString();
    p->setPen(c.textPrimary);
    p->setFont(fuenteTitulo());
    const QFontMetrics fmT(fuenteTitulo());
    // Without brand and model the type is centred against the whole icon box; otherwise two 22 px
    // rows share its 48 px, with 2 px left above and below.
    if (marcaModelo.isEmpty()) {
        p->drawText(QRect(xTexto, caja.top(), anchoTitulo, kCajaIcono), Qt::AlignVCenter | Qt::AlignLeft,
                    fmT.elidedText(tipo, Qt::ElideRight, anchoTitulo));
    } else {
        p->drawText(QRect(xTexto, caja.top() + 2, anchoTitulo, 22), Qt::AlignVCenter | Qt::AlignLeft,
                    fmT.elidedText(tipo, Qt::ElideRight, anchoTitulo));
        p->setPen(c.textSecondary);
        p->setFont(fuenteSubtitulo());
        p->drawText(QRect(xTexto, caja.top() + 24, anchoTitulo, 22), Qt::AlignVCenter | Qt::AlignLeft,
                    QFontMetrics(fuenteSubtitulo()).elidedText(marcaModelo, Qt::ElideRight, anchoTitulo));
    }

    // Info rows, each with a small icon.
    int y = caja.bottom() + 1;
    const int xFila = tarjeta.left() + kRelleno;
    const int anchoFila = tarjeta.width() - 2 * kRelleno - 24;
    const QFontMetrics fmI(fuenteInfo());
    // Each call moves y down by 28 px, the amount altoTarjeta adds per row, so the order of the
    // calls is the order on the card.
    const auto fila = [&](const QString &nombreIcono, const QString &texto) {
        y += kSeparacionFila;
        p->drawPixmap(xFila, y + 2, EquiposUi::icono(nombreIcono, c.textSecondary, 16, escala));
        p->setPen(c.textSecondary);
        p->setFont(fuenteInfo());
        p->drawText(QRect(xFila + 24, y, anchoFila, kAltoFila), Qt::AlignVCenter | Qt::AlignLeft,
                    fmI.elidedText(texto, Qt::ElideRight, anchoFila));
        y += kAltoFila;
    };
    const QVariant serie = index.data(EquiposListModel::NumeroSerieRole);
    if (!serie.isNull())
        fila(QStringLiteral("qr_code"), QStringLiteral("S/N: ") + serie.toString());
    fila(QStringLiteral("calendar_today"),
         QStringLiteral("Registrado: ") + index.data(EquiposListModel::RegistradoRole).toString());

    // Observations in a shaded box, at most two lines.
    const QString notas = index.data(EquiposListModel::ObservacionesRole).toString();
    if (!notas.isEmpty()) {
        y += 12;
        const int anchoNotas = anchoTexto(option);
        const QStringList lineas = dosLineas(notas, fuenteInfo(), anchoNotas);
        const int altoCaja = 2 * kRellenoNotas + int(lineas.size()) * fmI.lineSpacing();
        const QRect cajaNotas(xFila, y, tarjeta.width() - 2 * kRelleno, altoCaja);
        QPainterPath formaNotas;
        formaNotas.addRoundedRect(QRectF(cajaNotas), 8, 8);
        p->fillPath(formaNotas, QuorvTheme::current().isDark() ? QColor(255, 255, 255, 14) : QColor(0xF1, 0xF5, 0xF9));
        p->drawPixmap(cajaNotas.left() + kRellenoNotas, cajaNotas.top() + kRellenoNotas + 1,
                      EquiposUi::icono(QStringLiteral("notes"), c.textSecondary, 16, escala));
        p->setPen(c.textPrimary);
        p->setFont(fuenteInfo());
        int yl = cajaNotas.top() + kRellenoNotas;
        for (const QString &l : lineas) {
            p->drawText(QRect(cajaNotas.left() + kRellenoNotas + 24, yl, anchoNotas, fmI.lineSpacing()),
                        Qt::AlignVCenter | Qt::AlignLeft, l);
            yl += fmI.lineSpacing();
        }
    }
    p->restore();
    // A card laid out before its row was read takes its own height now.
    _anotarAlto(index, altoTarjeta(option, index), option.rect.height());
}

bool EquipoCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    // Acts on release of the left button inside the card; the margins between cards and other
    // buttons go to the base class. The menu button is tested first because it lies within the
    // card, which would otherwise open the device.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !rectTarjeta(option.rect).contains(me->position().toPoint()))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (rectMenu(option.rect).contains(me->position().toPoint())) {
            const QRect menu = rectMenu(option.rect);
            QPoint global = me->globalPosition().toPoint();
            // The menu is placed at the button's lower left corner rather than at the pointer; the
            // click position serves only when the option has no view.
            if (auto *vista = qobject_cast<const QAbstractItemView *>(option.widget))
                global = vista->viewport()->mapToGlobal(menu.bottomLeft());
            Q_EMIT menuSolicitado(index, global);
        } else {
            Q_EMIT abrirSolicitado(index);
        }
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool EquipoCardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && rectMenu(option.rect).contains(event->pos())) {
        // Passing the button's rectangle makes the tip disappear once the pointer leaves the
        // button. Elsewhere on the card the base class decides.
        QToolTip::showText(event->globalPos(), ActivatableListView::menuActionText(), view, rectMenu(option.rect));
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
