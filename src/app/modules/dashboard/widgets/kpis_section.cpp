/*
 * Builds a progress ring, an error card and a grid of four figures once, then just shows, fills
 * and rearranges them. The provider's change signal leads to actualizar, which picks the one block
 * to show and refreshes the figures. A resize leads to acomodar, which moves the same cards
 * between one row and two. The constructor runs both once, so the section is complete before any
 * signal or resize arrives.
 */
#include "modules/dashboard/widgets/kpis_section.h"

#include "shared/widgets/quorv_theme.h"
#include "modules/dashboard/providers/dashboard_metrics_provider.h"
#include "shared/widgets/accent_label.h"
#include "shared/widgets/circular_progress.h"
#include "shared/widgets/panel_frame.h"
#include "shared/widgets/stat_card.h"
#include "shared/widgets/theme_icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kHueco = 12;
} // namespace

KpisSection::KpisSection(DashboardMetricsProvider &metricas, QWidget *parent) : QWidget(parent), m_metricas(metricas)
{
    setObjectName(QStringLiteral("kpisSection"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(kMargen, kMargen, kMargen, kMargen);
    col->setSpacing(0);

    m_cargando = new CircularProgress(36, this);
    m_cargando->setAccessibleName(QStringLiteral("Cargando..."));
    col->addWidget(m_cargando, 0, Qt::AlignHCenter);

    m_error = new PanelFrame(PanelFrame::Look::Card, QColor(), this);
    m_error->setObjectName(QStringLiteral("errorMetricas"));
    auto *errorCol = new QVBoxLayout(m_error);
    errorCol->setContentsMargins(16, 16, 16, 16);
    errorCol->setSpacing(8);
    errorCol->addWidget(new ThemeIcon(QStringLiteral("error_outline"), 32, ThemeColor::Error, m_error), 0,
                        Qt::AlignHCenter);
    auto *errorTitulo = new QLabel(QStringLiteral("Error al cargar métricas"), m_error);
    errorTitulo->setAlignment(Qt::AlignCenter);
    errorTitulo->setAccessibleName(errorTitulo->text());
    QuorvTheme::setTextStyle(errorTitulo, TextRole::TitleMedium);
    QuorvTheme::setTone(errorTitulo, QStringLiteral("error"));
    errorCol->addWidget(errorTitulo);
    auto *errorTexto = new QLabel(QStringLiteral("Error al cargar métricas"), m_error);
    errorTexto->setAlignment(Qt::AlignCenter);
    errorTexto->setAccessibleName(errorTexto->text());
    QuorvTheme::setTextStyle(errorTexto, TextRole::BodyMedium);
    errorCol->addWidget(errorTexto);
    col->addWidget(m_error);

    m_cuadricula = new QWidget(this);
    m_grid = new QGridLayout(m_cuadricula);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kHueco);
    struct Def {
        const char *icono;
        QRgb color;
        QString titulo;
        QString subtitulo;
    };
    // The order matters: actualizar and tarjeta(i) address the cards by index.
    const QList<Def> defs = {
        {"work_outline", 0x4C73E6, QStringLiteral("Órdenes Activas"), QStringLiteral("En proceso")},
        {"check_circle_outline", 0x0BDA57, QStringLiteral("Completadas Hoy"), QStringLiteral("Entregadas")},
        {"attach_money", 0x8B5CF6, QStringLiteral("Ingresos Hoy"), QStringLiteral("Cobrado")},
        {"schedule", 0xFA5F38, QStringLiteral("Tiempo Promedio"), QStringLiteral("Reparación")},
    };
    for (const Def &d : defs) {
        // The colours carry no alpha byte; QColor::fromRgb ignores it and gives an opaque colour.
        auto *card = new StatCard(QString::fromLatin1(d.icono), QColor::fromRgb(d.color), d.titulo, m_cuadricula);
        card->setSubtitle(d.subtitulo);
        m_tarjetas.append(card);
    }
    col->addWidget(m_cuadricula);
    // Places the cards before the first resize. m_columnas starts at 0, so this call is not taken
    // for an unchanged layout.
    acomodar(4);

    connect(&m_metricas, &DashboardMetricsProvider::changed, this, &KpisSection::actualizar);
    actualizar();
}

// Puts card i at row i / columnas, column i % columnas: card 2 goes to row 0, column 2 with four
// columns, and to row 1, column 0 with two. An unchanged count returns early, so resizing within
// one layout moves nothing.
void KpisSection::acomodar(int columnas)
{
    if (columnas == m_columnas)
        return;
    m_columnas = columnas;
    for (StatCard *card : std::as_const(m_tarjetas))
        m_grid->removeWidget(card);
    for (int i = 0; i < m_tarjetas.size(); ++i)
        m_grid->addWidget(m_tarjetas.at(i), i / columnas, i % columnas);
    // Columns 2 and 3 must drop back to 0, or their stretch from the four-column layout would keep
    // half the width empty.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, c < columnas ? 1 : 0);
}

void KpisSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With margins of 16 on both sides, the section switches to one row at 832 pixels; 831 leaves
    // 799 inside and gives two columns.
    acomodar(event->size().width() - 2 * kMargen >= kAnchoUnaFila ? 4 : 2);
}

void KpisSection::actualizar()
{
    const bool cargando = m_metricas.isLoading();
    // An error counts once loading is over, so exactly one of the three blocks is visible, even
    // when an earlier error is still set during a reload.
    const bool fallo = !cargando && m_metricas.error().has_value();
    m_cargando->setVisible(cargando);
    m_error->setVisible(fallo);
    m_cuadricula->setVisible(!cargando && !fallo);
    m_tarjetas.at(0)->setValue(QString::number(m_metricas.ordenesActivas()));
    m_tarjetas.at(1)->setValue(QString::number(m_metricas.ordenesCompletadasHoy()));
    m_tarjetas.at(2)->setValue(DashboardMetricsProvider::formatearIngresos(m_metricas.ingresosHoy()));
    m_tarjetas.at(3)->setValue(m_metricas.formatearTiempoPromedio());
}
