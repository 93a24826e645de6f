/*
 * Shows the dashboard's alerts as a card that is either a calm "all in order" row or a header with
 * a total and a list of tinted items. The constructor builds both states once, and actualizar
 * switches between them from the alerts the metrics holder currently has. It runs once at
 * construction, on each changed signal and, queued, after a palette change. The item widgets are
 * rebuilt only when a text key made from the card's colour and the alerts differs from the key of
 * the last build.
 */
#include "modules/dashboard/widgets/alertas_section.h"

#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "modules/dashboard/providers/dashboard_metrics_provider.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/theme_icon.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Fixed green for the calm state, the same in every theme; only the icon inside its square takes a
// theme colour.
const QColor kVerde(0x0B, 0xDA, 0x57);

struct Nivel {
    QColor color;
    QString icono;
};

// Colour and mark by the level's position: critical, urgent, important. The mark is an icon of the
// level's colour.
Nivel nivel(TipoAlerta tipo)
{
    switch (tipo) {
    case TipoAlerta::critica:
        return {QColor(0xEF, 0x44, 0x44), QStringLiteral("error")};
    case TipoAlerta::urgente:
        return {QColor(0xF5, 0x9E, 0x0B), QStringLiteral("warning")};
    // Importante lands here, and so would a level without a case of its own, which would then look
    // like the mildest one.
    default:
        return {QColor(0x8B, 0x5C, 0xF6), QStringLiteral("info")};
    }
}

// A mark or an icon on a square tinted with `color`.
PanelFrame *cuadro(const QColor &color, QWidget *contenido, QWidget *parent)
{
    auto *caja = new PanelFrame(PanelFrame::Look::Tint, color, parent);
    caja->setRadius(8);
    auto *l = new QHBoxLayout(caja);
    l->setContentsMargins(8, 8, 8, 8);
    // The square takes ownership, so callers may pass a widget created without a parent. The
    // margins add 16 to the content's width and height: content of 24 gives a square of 40,
    // content of 20 one of 36.
    contenido->setParent(caja);
    l->addWidget(contenido, 0, Qt::AlignCenter);
    return caja;
}

} // namespace

// The holder is kept by reference and must outlive the section.
AlertasSection::AlertasSection(DashboardMetricsProvider &metricas, QWidget *parent)
    : PanelFrame(Look::Card, QColor(), parent), m_metricas(metricas)
{
    setObjectName(QStringLiteral("alertasSection"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(16, 16, 16, 16);
    col->setSpacing(12);

    // Nothing pending.
    m_sinAlertas = new QWidget(this);
    auto *okFila = new QHBoxLayout(m_sinAlertas);
    okFila->setContentsMargins(0, 0, 0, 0);
    okFila->setSpacing(12);
    auto *okIcono = new ThemeIcon(QStringLiteral("check_circle_outline"), 24, ThemeColor::Success);
    okFila->addWidget(cuadro(kVerde, okIcono, m_sinAlertas));
    auto *okTextos = new QVBoxLayout;
    okTextos->setSpacing(2);
    auto *okTitulo = new AccentLabel(QStringLiteral("Todo en orden"), kVerde, m_sinAlertas);
    QuorvTheme::setTextStyle(okTitulo, TextRole::TitleMedium);
    okTextos->addWidget(okTitulo);
    auto *okTexto = new QLabel(QStringLiteral("No hay alertas pendientes"), m_sinAlertas);
    okTexto->setAccessibleName(okTexto->text());
    QuorvTheme::setTextStyle(okTexto, TextRole::BodyMedium);
    QuorvTheme::setTone(okTexto, QStringLiteral("muted"));
    okTextos->addWidget(okTexto);
    okFila->addLayout(okTextos, 1);
    col->addWidget(m_sinAlertas);

    // Header of the list.
    m_encabezado = new QWidget(this);
    auto *cab = new QHBoxLayout(m_encabezado);
    cab->setContentsMargins(0, 0, 0, 0);
    cab->setSpacing(8);
    cab->addWidget(new ThemeIcon(QStringLiteral("warning_amber"), 24, ThemeColor::Error, m_encabezado));
    auto *titulo = new QLabel(QStringLiteral("Atención Requerida"), m_encabezado);
    titulo->setAccessibleName(titulo->text());
    QuorvTheme::setTextStyle(titulo, TextRole::TitleMedium);
    cab->addWidget(titulo, 1);
    m_total = new Badge(QString(), QStringLiteral("total de alertas"), m_encabezado);
    m_total->setObjectName(QStringLiteral("totalAlertas"));
    cab->addWidget(m_total);
    col->addWidget(m_encabezado);

    // The divider lives inside the list's widget, so it hides together with the items. It is not
    // in m_items, so it survives each rebuild and stays above the items, which are appended after
    // it.
    m_lista = new QWidget(this);
    m_listaLayout = new QVBoxLayout(m_lista);
    m_listaLayout->setContentsMargins(0, 0, 0, 0);
    m_listaLayout->setSpacing(12);
    auto *divisor = new QFrame(m_lista);
    divisor->setFrameShape(QFrame::HLine);
    m_listaLayout->addWidget(divisor);
    col->addWidget(m_lista);

    connect(&m_metricas, &DashboardMetricsProvider::changed, this, &AlertasSection::actualizar);
    // Shows what the holder already has, since a load that ended before the connection sends no
    // further signal. All the widgets that actualizar touches must exist by now.
    actualizar();
}

void AlertasSection::changeEvent(QEvent *event)
{
    PanelFrame::changeEvent(event);
    // The marks' shades follow the theme. Later, not here: a palette change arrives while the
    // application restyles every widget it listed, and the items deleted now would be among them.
    if (event->type() == QEvent::PaletteChange)
        QMetaObject::invokeMethod(this, &AlertasSection::actualizar, Qt::QueuedConnection);
}

// A load's first signal arrives while the holder still has its previous alerts, and a failed load
// keeps them too, so the card neither blinks nor empties in between.
void AlertasSection::actualizar()
{
    const QList<Alerta> &alertas = m_metricas.alertas();
    m_sinAlertas->setVisible(alertas.isEmpty());
    m_encabezado->setVisible(!alertas.isEmpty());
    m_lista->setVisible(!alertas.isEmpty());
    m_total->setColor(QuorvTheme::current().colors.error);
    // The sum of the counts, not the number of items: 3 late orders and 2 ready devices are two
    // items with a total of 5. Colour and text are set before the early return below, so the badge
    // follows the theme even when the items are kept.
    m_total->setText(QString::number(m_metricas.totalAlertas()));

    // A handful of alerts at most, rebuilt as widgets when they change: a page opened or refreshed
    // hears the holder two or three times with the same alerts.
    const QColor cardFill = QuorvTheme::current().colors.cardBackground;
    // The card's colour opens the key because the marks' shades are computed from it: a theme with
    // another card colour rebuilds the items although the alerts are the same. It also means the
    // key is never empty, even without alerts.
    QString clave = cardFill.name(QColor::HexArgb);
    // Control characters separate the alerts and their fields, so neighbouring values cannot run
    // together. The title is the last argument filled in and the message is appended afterwards,
    // so a percent sign in either is not taken for a placeholder. The moment of the alert is left
    // out, as it changes with each load and would force a rebuild every time.
    for (const Alerta &a : alertas)
        clave += QStringLiteral("\x1e%1\x1f%2\x1f%3\x1f").arg(int(a.tipo)).arg(a.cantidad).arg(a.titulo) + a.mensaje;
    if (clave == m_construidas)
        return;
    m_construidas = clave;
    // Deleted at once, and a deleted widget leaves its layout by itself. The list must be cleared
    // as well, or the next rebuild would delete the same pointers again.
    qDeleteAll(m_items);
    m_items.clear();
    for (const Alerta &a : alertas) {
        const Nivel n = nivel(a.tipo);
        auto *item = new PanelFrame(PanelFrame::Look::Tint, n.color, m_lista);
        item->setObjectName(QStringLiteral("alertaItem"));
        item->setRadius(10);
        auto *fila = new QHBoxLayout(item);
        fila->setContentsMargins(12, 12, 12, 12);
        fila->setSpacing(12);
        // A mark stands out from its square at 3 : 1: the level's colour, darkened where it is light.
        const QColor itemFill = PanelFrame::fillOver(PanelFrame::Look::Tint, n.color, cardFill);
        const QColor squareFill = PanelFrame::fillOver(PanelFrame::Look::Tint, n.color, itemFill);
        auto *marca = new ThemeIcon(n.icono, 20, TextShade::shadeFor(n.color, squareFill, ColorContrast::kLargeText));
        marca->setObjectName(QStringLiteral("alertaMarca"));
        fila->addWidget(cuadro(n.color, marca, item), 0, Qt::AlignTop);
        auto *textos = new QVBoxLayout;
        textos->setSpacing(4);
        auto *primera = new QHBoxLayout;
        primera->setSpacing(8);
        auto *titulo = new AccentLabel(a.titulo, n.color, item);
        titulo->setObjectName(QStringLiteral("alertaTitulo"));
        QuorvTheme::setTextStyle(titulo, TextRole::TitleSmall);
        primera->addWidget(titulo);
        // A count of 1 gets no badge, as the message is then the singular sentence; a count of 3
        // shows a badge reading 3.
        if (a.cantidad > 1) {
            auto *cantidad = new Badge(QString::number(a.cantidad), QStringLiteral("cantidad"), item);
            cantidad->setObjectName(QStringLiteral("alertaCantidad"));
            cantidad->setLook(Badge::Look::Solid);
            cantidad->setColor(n.color);
            primera->addWidget(cantidad);
        }
        // Takes the spare width, keeping the title and its badge together at the left.
        primera->addStretch(1);
        textos->addLayout(primera);
        auto *mensaje = new QLabel(a.mensaje, item);
        mensaje->setObjectName(QStringLiteral("alertaMensaje"));
        mensaje->setWordWrap(true);
        mensaje->setAccessibleName(a.mensaje);
        QuorvTheme::setTextStyle(mensaje, TextRole::BodyMedium);
        QuorvTheme::setTone(mensaje, QStringLiteral("muted"));
        textos->addWidget(mensaje);
        fila->addLayout(textos, 1);
        m_listaLayout->addWidget(item);
        m_items.append(item);
    }
}
