#pragma once

#include "core/records/taller_config.h"

#include <QWidget>
#include <optional>

class BusyButton;
class MarkedText;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class SeccionColapsable;
class TextField;

// The bottom of the settings' "Pagos" section: three collapsible cards that each edit a part of
// the workshop record — the default currency, the tax and the payment policies — and write only
// their own "taller." keys (ConfiguracionProvider::updateTallerFields, which checks the right to
// edit the settings). Whenever the stored record changes (a card's or the workshop section's
// save), every card refills from it, dropping edits that were not saved.
class ConfiguracionAdicionalWidget : public QWidget {
    Q_OBJECT
public:
    explicit ConfiguracionAdicionalWidget(QWidget *parent = nullptr);

    SeccionColapsable *tarjetaMoneda() const { return m_tarjetaMoneda; }
    SeccionColapsable *tarjetaImpuestos() const { return m_tarjetaImpuestos; }
    SeccionColapsable *tarjetaPoliticas() const { return m_tarjetaPoliticas; }
    TextField *campoMoneda() const { return m_moneda; }
    TextField *campoSimbolo() const { return m_simbolo; }
    TextField *campoTipoImpuesto() const { return m_tipo; }
    TextField *campoTasa() const { return m_tasa; }
    QCheckBox *interruptorImpuestos() const { return m_impuestos; }
    QCheckBox *interruptorAnticipo() const { return m_anticipo; }
    TextField *campoPorcentaje() const { return m_porcentaje; }
    TextField *campoPlazo() const { return m_plazo; }
    TextField *campoDescuento() const { return m_descuento; }
    TextField *campoNotas() const { return m_notas; }
    // The "Guardar" and "Cancelar" buttons of a card (0 currency, 1 tax, 2 policies).
    BusyButton *botonGuardar(int tarjeta) const { return m_guardar[tarjeta]; }
    QPushButton *botonCancelar(int tarjeta) const { return m_cancelar[tarjeta]; }

private:
    void _cargarDatos();
    void _alCambiarRegistro();
    void _llenar(int tarjeta);
    void _guardar(int tarjeta);
    void _actualizarSubtitulos();
    QWidget *_acciones(int tarjeta, QWidget *parent);
    QWidget *_construirMoneda();
    QWidget *_construirImpuestos();
    QWidget *_construirPoliticas();

    std::optional<ConfigMap> m_registro; // what the cards show, as stored
    TallerConfig m_config;
    bool m_puedeEditar = false;

    QStackedWidget *m_cuerpo = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_tarjetas = nullptr;
    SeccionColapsable *m_tarjetaMoneda = nullptr;
    SeccionColapsable *m_tarjetaImpuestos = nullptr;
    SeccionColapsable *m_tarjetaPoliticas = nullptr;
    TextField *m_moneda = nullptr;
    TextField *m_simbolo = nullptr;
    TextField *m_tipo = nullptr;
    TextField *m_tasa = nullptr;
    QCheckBox *m_impuestos = nullptr;
    MarkedText *m_estadoImpuestos = nullptr;
    QCheckBox *m_anticipo = nullptr;
    TextField *m_porcentaje = nullptr;
    TextField *m_plazo = nullptr;
    TextField *m_descuento = nullptr;
    TextField *m_notas = nullptr;
    BusyButton *m_guardar[3] = {};
    QPushButton *m_cancelar[3] = {};
};
