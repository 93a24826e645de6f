#pragma once

#include "shared/widgets/panel_frame.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class ClickablePanel;

// The reports' intake-date filter: "Desde" and "Hasta" buttons that open a calendar, the range in
// force as a line of text, and "Limpiar" while a date is set. It holds no dates of its own: the
// page shows the holder's with setFechas and hears the picked pair through rangoElegido.
class FiltroFechas : public PanelFrame {
    Q_OBJECT
public:
    using Fecha = std::optional<QDateTime>;
    // The day the calendar opens on when a button has no date, and the last selectable day's base.
    using Hoy = std::function<QDate()>;

    explicit FiltroFechas(Hoy hoy, QWidget *parent = nullptr);

    void setFechas(const Fecha &inicio, const Fecha &fin);
    // "Mostrando: 01/01/2025 - 31/01/2025", "Desde: …", "Hasta: …"; empty with no date.
    static QString rangoTexto(const Fecha &inicio, const Fecha &fin);

    QLabel *textoDesde() const { return m_valorDesde; }
    QPushButton *limpiar() const { return m_limpiar; }
    QLabel *rango() const { return m_rango; }
    QWidget *chipRango() const { return m_chip; }

    // Opens the calendar of one button (the Desde one when `desde`); a picked day emits the pair.
    void seleccionarFecha(bool desde);

Q_SIGNALS:
    void rangoElegido(const std::optional<QDateTime> &inicio, const std::optional<QDateTime> &fin);
    void limpiarPedido();

private:
    ClickablePanel *_boton(const QString &etiqueta, QLabel *&valor);
    void _mostrarFecha(QLabel *valor, const Fecha &fecha);

    Hoy m_hoy;
    Fecha m_inicio;
    Fecha m_fin;
    ClickablePanel *m_desde = nullptr;
    ClickablePanel *m_hasta = nullptr;
    QLabel *m_valorDesde = nullptr;
    QLabel *m_valorHasta = nullptr;
    QPushButton *m_limpiar = nullptr;
    QWidget *m_chip = nullptr;
    QLabel *m_rango = nullptr;
};
