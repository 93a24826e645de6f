#pragma once

#include "shell/navigation/module_page.h"
#include "core/records/elemento_catalogo.h"
#include "core/records/equipo.h"
#include "core/records/foto_equipo.h"
#include "shared/widgets/form_snapshot.h"

#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <optional>

class BusyButton;
class DetailTopBar;
class TextField;
class ThemeIcon;
class FotoTileDelegate;
class FotosEquipoListModel;
class QComboBox;
class QCompleter;
class QLabel;
class QListView;
class QPushButton;
class QStringListModel;
class QVBoxLayout;
class TextField;

// Creates a customer's device ("Nuevo Equipo") or edits one ("Editar Equipo"): customer and type
// drop-downs, brand with suggestions from the brands in use, model, serial number, observations,
// and pictures to store as photos of the device. Pushed over the equipment list or the detail
// page; closes handing back the saved Equipo, or nothing when it is cancelled.
//
// Saving writes the record first, then stores the picked pictures one after another on a worker
// thread (with progress); the page closes when all are done. Creating needs the customer
// module's "crear" right, editing its "editar" right; without it nothing can be saved.
class EquipoNuevoPage : public ModulePage {
    Q_OBJECT
public:
    // Opens the platform's picture picker for several files; answers the chosen paths (empty when
    // cancelled). Tests replace it.
    using SelectorFotos = std::function<QStringList(QWidget *parent)>;

    explicit EquipoNuevoPage(const std::optional<Equipo> &equipo = std::nullopt, QWidget *parent = nullptr);

    // Fills the customer, type and brand lists again (_cargarDatos); keeps what is selected.
    void reload() override;

    bool esEdicion() const { return m_equipo.has_value(); }
    bool guardando() const { return m_guardando; }

    TextField *campoMarca() const { return m_marca; }
    TextField *campoModelo() const { return m_modelo; }
    TextField *campoSerie() const { return m_serie; }
    TextField *campoObservaciones() const { return m_observaciones; }
    QComboBox *comboCliente() const { return m_cliente; }
    QComboBox *comboTipo() const { return m_tipo; }
    QLabel *errorCliente() const { return m_errorCliente; }
    QLabel *errorTipo() const { return m_errorTipo; }
    ThemeIcon *iconoSinTipos() const { return m_iconoSinTipos; }
    QLabel *avisoSinTipos() const { return m_avisoSinTipos; }
    QCompleter *sugerenciasMarca() const { return m_completer; }
    QStringList marcas() const;
    QPushButton *botonSeleccionarFotos() const { return m_seleccionar; }
    QPushButton *botonTomarFoto() const { return m_tomar; }
    QWidget *cajaFotos() const { return m_cajaFotos; }
    QLabel *contadorFotos() const { return m_contador; }
    QListView *tiraFotos() const { return m_tira; }
    FotosEquipoListModel *fotosModelo() const { return m_fotosModelo; }
    FotoTileDelegate *fotosDelegado() const { return m_fotosDelegado; }
    QPushButton *botonCancelar() const { return m_cancelar; }
    BusyButton *botonGuardar() const { return m_guardar; }
    QLabel *progresoFotos() const { return m_progreso; }
    // The selected customer's id and type's name, when any.
    std::optional<qint64> clienteSeleccionado() const;
    std::optional<ElementoCatalogo> tipoSeleccionado() const;

    static void setSelectorFotos(SelectorFotos selector);
    static void restaurarSelectorFotos();

    // What the buttons do.
    void seleccionarFotos();
    void tomarFoto();
    // Adds pictures at the end of the picked ones, in order.
    void agregarFotos(const QStringList &rutas);
    void eliminarFoto(int fila);
    void guardarEquipo();
    // Back arrow: with typed input or picked pictures it asks the discard question first.
    void cancelar();
    bool hasUnsavedChanges() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _construirUi();
    // The form's blocks, top to bottom, into the column `col` of `columnaWidget`.
    void _construirCliente(QWidget *columnaWidget, QVBoxLayout *col);
    void _construirTipo(QWidget *columnaWidget, QVBoxLayout *col);
    void _construirTextos(QWidget *columnaWidget, QVBoxLayout *col);
    void _construirBotonesFotos(QWidget *columnaWidget, QVBoxLayout *col);
    void _construirCajaFotos(QWidget *columnaWidget, QVBoxLayout *col);
    void _construirAviso(QWidget *columnaWidget, QVBoxLayout *col);
    // The bar's progress, "Cancelar" and save button, and what follows the providers.
    void _construirBarra();
    void _cargarDatos();
    void _llenarClientes();
    // The customer drop-down's every row, before its list is used (opened, stepped, typed on).
    void _clientesCompletos();
    // A letter typed on the closed customer drop-down at `cuando` (the event's time; 0: unknown).
    void _teclearCliente(const QString &texto, quint64 cuando);
    void _llenarTipos();
    void _pintarIconoTipo();
    void _actualizarFotos();
    void _setGuardando(bool guardando);
    bool _validar();
    void _terminar(const Equipo &equipo, int fallidas, int total, const QString &primerError);
    bool _permitido() const;

    std::optional<Equipo> m_equipo;
    QList<ElementoCatalogo> m_tipos;
    FormSnapshot m_inicial;
    QStringList m_fotosIniciales;
    bool m_guardando = false;
    bool m_clienteInicialPuesto = false;
    bool m_tipoInicialPuesto = false;
    // The customer drop-down's type-to-select: the letters so far and when the last was typed.
    QString m_tecleado;
    std::optional<quint64> m_ultimaTecla;
    QElapsedTimer m_relojTeclas;

    DetailTopBar *m_header = nullptr;
    QComboBox *m_cliente = nullptr;
    TextField *m_campoCliente = nullptr;
    TextField *m_campoTipo = nullptr;
    QLabel *m_errorCliente = nullptr;
    QComboBox *m_tipo = nullptr;
    QLabel *m_errorTipo = nullptr;
    ThemeIcon *m_iconoSinTipos = nullptr;
    QLabel *m_avisoSinTipos = nullptr;
    TextField *m_marca = nullptr;
    QCompleter *m_completer = nullptr;
    QStringListModel *m_marcasModelo = nullptr;
    TextField *m_modelo = nullptr;
    TextField *m_serie = nullptr;
    TextField *m_observaciones = nullptr;
    QPushButton *m_seleccionar = nullptr;
    QPushButton *m_tomar = nullptr;
    QWidget *m_cajaFotos = nullptr;
    QLabel *m_contador = nullptr;
    QListView *m_tira = nullptr;
    FotosEquipoListModel *m_fotosModelo = nullptr;
    FotoTileDelegate *m_fotosDelegado = nullptr;
    QPushButton *m_cancelar = nullptr;
    BusyButton *m_guardar = nullptr;
    QLabel *m_progreso = nullptr;
};
