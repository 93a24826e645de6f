#pragma once

#include "modules/ordenes/models/borrador_orden.h"
#include "core/records/cliente.h"
#include "core/records/equipo.h"

#include <QList>
#include <QWidget>

#include <optional>

class InfoRows;
class PanelFrame;
class QCheckBox;
class QLabel;
class TextField;

// The "Equipo" card of the intake form: for the picked customer, either one of their registered
// devices (a switch and a drop-down, newest first) or the type, brand, model and serial number
// of a new one, with a warning when the typed serial number is already registered for that
// customer. It writes nothing: it reports each choice (equipoElegido) and every change of the new
// device's fields (camposCambiados); the form writes the device with the order.
class EquipoSelectorWidget : public QWidget {
    Q_OBJECT
public:
    explicit EquipoSelectorWidget(QWidget *parent = nullptr);

    // The customer picked in the form; a different customer (or none) reloads the device list.
    void setCliente(const std::optional<Cliente> &cliente);

    const QList<Equipo> &equipos() const { return m_equipos; }
    const std::optional<Equipo> &elegido() const { return m_elegido; }
    bool usarExistente() const;
    CamposEquipoNuevo campos() const;
    // The selector's own checks for "Guardar": a type while the new-device fields show, a device
    // while "Usar equipo existente" is on. Shows each message under its field.
    bool validar();

    PanelFrame *avisoEquipos() const { return m_aviso; }
    QLabel *textoAviso() const { return m_textoAviso; }
    QCheckBox *interruptor() const { return m_interruptor; }
    QLabel *subtituloInterruptor() const { return m_subtitulo; }
    TextField *desplegable() const { return m_desplegable; }
    PanelFrame *cajaElegido() const { return m_cajaElegido; }
    QStringList filasElegido() const;
    TextField *campoTipo() const { return m_tipo; }
    TextField *campoMarca() const { return m_marca; }
    TextField *campoModelo() const { return m_modelo; }
    TextField *campoSerie() const { return m_serie; }

    void _cargarEquiposCliente();
    void _verificarSerieExistente();

Q_SIGNALS:
    void equipoElegido(const std::optional<Equipo> &equipo);
    void camposCambiados(const CamposEquipoNuevo &campos);

private:
    void _notificarCambios();
    void _onInterruptor(bool encendido);
    void _onElegir(int indice);
    void _actualizar();
    void _construirDetailRow(const QString &etiqueta, const QString &valor);

    std::optional<Cliente> m_cliente;
    QList<Equipo> m_equipos;
    std::optional<Equipo> m_elegido;
    PanelFrame *m_aviso;
    QLabel *m_textoAviso;
    QCheckBox *m_interruptor;
    QLabel *m_subtitulo;
    TextField *m_desplegable;
    PanelFrame *m_cajaElegido;
    InfoRows *m_filasElegido;
    QWidget *m_campos;
    TextField *m_tipo;
    TextField *m_marca;
    TextField *m_modelo;
    TextField *m_serie;
    bool m_llenandoLista = false;
};
