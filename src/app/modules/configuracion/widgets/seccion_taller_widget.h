#pragma once

#include "modules/configuracion/models/taller_formulario.h"

#include <QWidget>
#include <functional>
#include <optional>

class BusyButton;
class CajaAviso;
class QCheckBox;
class QComboBox;
class MarkedText;
class QLabel;
class QPushButton;
class TextField;

// The content of the settings' "Taller" section: the workshop's business data, logo, country
// (a newly chosen one fills currency, phone code and tax from its preset; the stored one keeps
// what the currency and tax cards set), the tax switch and, for the
// countries whose identifier the record keeps, the fiscal identifier. Saving writes every
// "taller." key in one transaction through the settings holder; it needs the right to edit the
// settings (the button is disabled without it, and the holder checks again).
class SeccionTallerWidget : public QWidget {
    Q_OBJECT
public:
    // Shows the file picker for one image; nothing when cancelled.
    using SelectorLogo = std::function<std::optional<QString>()>;

    explicit SeccionTallerWidget(QWidget *parent = nullptr);


    QComboBox *selectorPais() const { return m_pais; }
    QLabel *errorPais() const { return m_errorPais; }
    TextField *campoNombre() const { return m_nombre; }
    TextField *campoTelefono() const { return m_telefono; }
    TextField *campoEmail() const { return m_email; }
    TextField *campoDireccion() const { return m_direccion; }
    TextField *campoFiscal() const { return m_fiscal; }
    QWidget *bloqueFiscal() const { return m_bloqueFiscal; }
    QCheckBox *interruptorImpuestos() const { return m_impuestos; }
    CajaAviso *autoConfiguracion() const { return m_auto; }
    QPushButton *botonLogo() const { return m_logo; }
    BusyButton *botonGuardar() const { return m_guardar; }
    TallerFormulario formulario() const;

private:
    void _cargarConfiguracion();
    void _alCambiarRegistro();
    void _guardarConfiguracion();
    void _onPaisChanged(int indice);
    void _seleccionarLogo();
    void _actualizarPais();
    void _actualizarLogo();

    SelectorLogo m_selectorLogo;
    std::optional<QString> m_logoPath;
    bool m_puedeEditar = false;
    bool m_llenando = false;
    // The tax switch as last loaded or stored (the tax card writes it too).
    bool m_impuestoCargado = false;

    QComboBox *m_pais = nullptr;
    QLabel *m_errorPais = nullptr;
    CajaAviso *m_auto = nullptr;
    QLabel *m_autoMoneda = nullptr;
    QLabel *m_autoImpuesto = nullptr;
    QLabel *m_autoTelefono = nullptr;
    TextField *m_nombre = nullptr;
    TextField *m_telefono = nullptr;
    TextField *m_email = nullptr;
    TextField *m_direccion = nullptr;
    QWidget *m_bloqueImpuestos = nullptr;
    QCheckBox *m_impuestos = nullptr;
    MarkedText *m_estadoImpuestos = nullptr;
    QLabel *m_infoImpuestos = nullptr;
    QWidget *m_bloqueFiscal = nullptr;
    TextField *m_fiscal = nullptr;
    QLabel *m_vistaLogo = nullptr;
    QPushButton *m_logo = nullptr;
    BusyButton *m_guardar = nullptr;
    QPushButton *m_recargar = nullptr;
};
