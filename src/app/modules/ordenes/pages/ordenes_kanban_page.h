#pragma once

#include "shell/navigation/module_page.h"
#include "modules/ordenes/kanban_ordenes.h"
#include "core/utils/reloj.h"

#include <QDateTime>
#include <QSet>

#include <array>
#include <functional>

class Badge;
class BarcodeListener;
class Chip;
class ContentStates;
class FloatingActionButton;
class IconButton;
class KanbanColumn;
class KanbanColumnModel;
class ListPageFrame;
class SearchField;

// The orders module's entry page ("/ordenes"): the orders as cards in the five state columns, each
// column read in pages as it scrolls (KanbanOrdenes), narrowed in the database by a search over the
// number and the reported problem and by technician; an order number taken from a barcode scanner
// opens that order. A card opens the order's detail page; "Nueva Orden" opens the intake form. The
// board changes no order itself: the orders this program writes meanwhile come back to it as
// changed cards and counts, and the refresh button reads everything again.
class OrdenesKanbanPage : public ModulePage {
    Q_OBJECT
public:

    explicit OrdenesKanbanPage(QWidget *parent = nullptr);

    void reload() override;

    // "Now" for the overdue marks and the days since intake (tests).
    void setReloj(Reloj reloj);

    const KanbanOrdenes &datos() const { return m_datos; }
    KanbanColumn *columna(int i) const { return m_columnas.at(i); }
    SearchField *busqueda() const { return m_busqueda; }
    BarcodeListener *escaner() const { return m_escaner; }
    IconButton *botonTecnico() const { return m_botonTecnico; }
    Chip *chipTecnico() const { return m_chipTecnico; }
    Badge *contador() const { return m_contador; }
    FloatingActionButton *botonNuevaOrden() const { return m_nueva; }
    ContentStates *cuerpo() const { return m_cuerpo; }
    bool estaCargando() const { return m_cargando; }

    void _cargarOrdenes();
    void _mostrarFiltroTecnico();
    void _seleccionarTecnico(const std::optional<QString> &nombre);

private:
    void _construirHeader();
    QWidget *_construirColumnas();
    void _aplicarFiltros();
    // Runs a change of the filters and shows the columns from their tops.
    void _filtrar(const std::function<void()> &cambio);
    // Updates the cards and counts of the orders written since the board last showed them.
    void _aplicarCambios();
    void _mostrar();
    void _onOrdenTap(const Orden &orden);
    void _onBarcodeScanned(const QString &codigo);
    void _abrirWhatsApp(const Orden &orden);
    void _nuevaOrden();
    void _actualizarMoneda();

    KanbanOrdenes m_datos;
    QSet<qint64> m_pendientes;
    std::array<KanbanColumnModel *, KanbanOrdenes::kColumnas> m_modelos{};
    std::array<KanbanColumn *, KanbanOrdenes::kColumnas> m_columnas{};
    ListPageFrame *m_frame = nullptr;
    ContentStates *m_cuerpo = nullptr;
    SearchField *m_busqueda = nullptr;
    BarcodeListener *m_escaner = nullptr;
    IconButton *m_botonTecnico = nullptr;
    QWidget *m_filaChip = nullptr;
    Chip *m_chipTecnico = nullptr;
    Badge *m_contador = nullptr;
    FloatingActionButton *m_nueva = nullptr;
    bool m_cargando = true;
};
