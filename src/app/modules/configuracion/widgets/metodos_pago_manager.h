#pragma once

#include "modules/configuracion/widgets/catalogo_manager.h"

// The payment methods the workshop accepts ("Pagos" section): created at position 0, edited in
// place, deleted by deactivation, through the settings holder.
class MetodosPagoManager : public CatalogoManager {
    Q_OBJECT
public:
    explicit MetodosPagoManager(QWidget *parent = nullptr);
    static CatalogoTextos textos();

protected:
    QList<ElementoCatalogo> _elementos() const override;
    void _cargarCatalogo() override;
    void _guardarElemento(const std::optional<ElementoCatalogo> &original, const ElementoCatalogo &e) override;
    void _eliminar(qint64 id) override;
};
