#pragma once

#include "shell/navigation/module_page.h"
#include "core/records/cliente.h"
#include "core/records/equipo.h"
#include "core/records/foto_equipo.h"
#include "core/records/orden.h"
#include "shared/widgets/detail_top_bar.h"
#include "shared/widgets/floating_action_button.h"

#include <QPointer>
#include <optional>

class FotoTileDelegate;
class FotoVisor;
class FotosEquipoListModel;
class OrdenCardDelegate;
class OrdenesEquipoListModel;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// One device in three tabs: "Detalles" (its data, its customer and two counts), "Órdenes" (the
// work orders taken in for it) and "Fotos" (its stored photos, a full-screen viewer and photo
// deletion). Pushed over the equipment list with the device's id; reads its data itself and
// reloads after every change it makes. Hands back nothing when it closes.
//
// The customer and the orders open through the router's access check ("/clientes/<id>",
// "/ordenes/<id>", "/ordenes/nueva"); editing and deleting photos follow the customer module's
// rights ("editar", "eliminar").
class EquipoDetallePage : public ModulePage {
    Q_OBJECT
public:
    enum class Forma { Cargando, Error, Cargada };

    explicit EquipoDetallePage(qint64 equipoId, QWidget *parent = nullptr);
    ~EquipoDetallePage() override;

    // Reads the device, its customer, its orders and its photos again (_cargarDatos).
    void reload() override;

    qint64 equipoId() const { return m_equipoId; }
    Forma forma() const { return m_forma; }
    const std::optional<QString> &textoError() const { return m_error; }
    const std::optional<Equipo> &equipo() const { return m_equipo; }
    const std::optional<Cliente> &cliente() const { return m_cliente; }
    const QList<Orden> &ordenes() const { return m_ordenes; }
    const QList<FotoEquipo> &fotos() const { return m_fotos; }

    DetailTopBar *encabezado() const { return m_header; }
    QTabWidget *pestanas() const { return m_tabs; }
    QToolButton *botonEditar() const { return m_editar; }
    FloatingActionButton *botonNuevaOrden() const { return m_nuevaOrden; }
    QLabel *etiquetaError() const { return m_etiquetaError; }
    QPushButton *botonVolverError() const { return m_volverError; }
    // "Detalles": the customer card (none when the customer was not found) and the info rows.
    QWidget *tarjetaCliente() const { return m_tarjetaCliente; }
    QWidget *detalles() const { return m_detalles; }
    QLabel *valorOrdenes() const { return m_valorOrdenes; }
    QLabel *valorFotos() const { return m_valorFotos; }
    QListView *listaOrdenes() const { return m_listaOrdenes; }
    OrdenesEquipoListModel *ordenesModelo() const { return m_ordenesModelo; }
    QWidget *vacioOrdenes() const { return m_vacioOrdenes; }
    QListView *gridFotos() const { return m_gridFotos; }
    FotosEquipoListModel *fotosModelo() const { return m_fotosModelo; }
    FotoTileDelegate *fotosDelegado() const { return m_fotosDelegado; }
    QWidget *vacioFotos() const { return m_vacioFotos; }
    FotoVisor *visor() const;

    // What the page's buttons, cards and tiles do.
    void editarEquipo();
    void abrirCliente();
    void abrirOrden(qint64 ordenId);
    void crearNuevaOrden();
    void verFotoCompleta(int fila);
    void confirmarEliminarFoto(qint64 fotoId);
    void eliminarFoto(qint64 fotoId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _construirUi();
    QWidget *_construirTabDetalles();
    QWidget *_construirTabOrdenes();
    QWidget *_construirTabFotos();
    void _cargarDatos();
    void _mostrar();
    void _llenarDetalles();
    void _ajustarGrid();
    void _pintarIconosPestanas();
    bool _puede(int accion) const;
    bool _puedeAbrirOrdenes() const;

    qint64 m_equipoId;
    Forma m_forma = Forma::Cargando;
    std::optional<QString> m_error;
    std::optional<Equipo> m_equipo;
    std::optional<Cliente> m_cliente;
    QList<Orden> m_ordenes;
    QList<FotoEquipo> m_fotos;

    DetailTopBar *m_header = nullptr;
    QToolButton *m_editar = nullptr;
    QStackedWidget *m_formas = nullptr;
    QWidget *m_formaCargando = nullptr;
    QWidget *m_formaError = nullptr;
    QLabel *m_etiquetaError = nullptr;
    QPushButton *m_volverError = nullptr;
    QTabWidget *m_tabs = nullptr;
    FloatingActionButton *m_nuevaOrden = nullptr;

    QScrollArea *m_scrollDetalles = nullptr;
    QWidget *m_detalles = nullptr;
    QWidget *m_tarjetaCliente = nullptr;
    QLabel *m_valorOrdenes = nullptr;
    QLabel *m_valorFotos = nullptr;

    QStackedWidget *m_pilaOrdenes = nullptr;
    QListView *m_listaOrdenes = nullptr;
    OrdenesEquipoListModel *m_ordenesModelo = nullptr;
    OrdenCardDelegate *m_ordenesDelegado = nullptr;
    QWidget *m_vacioOrdenes = nullptr;

    QStackedWidget *m_pilaFotos = nullptr;
    QListView *m_gridFotos = nullptr;
    FotosEquipoListModel *m_fotosModelo = nullptr;
    FotoTileDelegate *m_fotosDelegado = nullptr;
    QWidget *m_vacioFotos = nullptr;
    QPointer<FotoVisor> m_visor;
};
