#pragma once

#include "shared/widgets/panel_frame.h"

class Badge;
class DashboardMetricsProvider;
class QLabel;
class QVBoxLayout;

// The dashboard's alert card, redrawn whenever the metrics holder notifies; it lists the alerts
// of the last successful load whatever the holder is doing. Without alerts: "Todo en orden".
// With alerts: "Atención Requerida" with the sum of their counts in a pill, then one item per
// alert in its level's colour and mark (an icon: error for critical, warning for urgent, info for
// important), with its count in a pill when it is more than 1, and its message.
class AlertasSection : public PanelFrame {
    Q_OBJECT
public:
    explicit AlertasSection(DashboardMetricsProvider &metricas, QWidget *parent = nullptr);

    QWidget *sinAlertas() const { return m_sinAlertas; }
    QWidget *encabezado() const { return m_encabezado; }
    Badge *total() const { return m_total; }
    // One frame per alert in list order; each holds an AccentLabel title ("alertaTitulo"), an
    // optional Badge count ("alertaCantidad"), its message ("alertaMensaje") and its mark
    // ("alertaMarca", a ThemeIcon).
    QList<PanelFrame *> items() const { return m_items; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void actualizar();

    DashboardMetricsProvider &m_metricas;
    QWidget *m_sinAlertas;
    QWidget *m_encabezado;
    Badge *m_total;
    QWidget *m_lista;
    QVBoxLayout *m_listaLayout;
    QList<PanelFrame *> m_items;
    // What the items were built from (the alerts as shown and the theme's card colour).
    QString m_construidas;
};
