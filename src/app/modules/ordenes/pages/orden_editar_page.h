#pragma once

#include "shell/navigation/module_page.h"
#include "core/records/impuesto_config.h"
#include "core/records/orden_montos.h"

#include <QVariantMap>
#include <optional>

class ContentStates;
class DetailTopBar;
class EditorCostos;
class QLabel;
class QPushButton;
class RepuestosOrdenSection;
class TextField;

// The costs of one saved order: its spare parts, labour and discount, with tax and total worked
// out live, written back through OrdenEstadoService::guardarCostos (right to edit orders, discount
// within 0 and the subtotal). A failed save shows a red bar; the page stays open, and closing it
// hands back whether a save succeeded so the board reloads.
class OrdenEditarPage : public ModulePage {
    Q_OBJECT
public:
    explicit OrdenEditarPage(qint64 ordenId, QWidget *parent = nullptr);

    void reload() override;

    bool guardado() const { return m_guardado; }
    EditorCostos *editorCostos() const { return m_costos; }
    TextField *campoManoObra() const;
    TextField *campoDescuento() const;
    QPushButton *botonGuardar() const { return m_guardar; }
    RepuestosOrdenSection *repuestos() const { return m_repuestos; }
    QLabel *valorTotal() const;
    QLabel *filaImpuesto() const;
    DetailTopBar *encabezado() const { return m_barra; }

    double subtotal() const;
    double descuento() const;
    double impuesto() const;
    double total() const;

    bool guardarCambios();
    // Whether labour or discount differ from what was loaded or last saved.
    bool hayCambios() const;
    bool hasUnsavedChanges() const override { return hayCambios(); }
    // Back arrow: asks before discarding typed labour or discount, then closes.
    void volver();

private:
    qint64 m_ordenId;
    std::optional<QVariantMap> m_orden;
    ImpuestoConfig m_impuesto;
    bool m_guardado = false;

    DetailTopBar *m_barra = nullptr;
    QPushButton *m_guardar = nullptr;
    ContentStates *m_estados = nullptr;
    RepuestosOrdenSection *m_repuestos = nullptr;
    EditorCostos *m_costos = nullptr;
};
