#pragma once

#include "modules/configuracion/widgets/catalogo_manager.h"

// The equipment types the workshop repairs ("Órdenes" section), which the equipment editor
// offers by name. Renaming or deleting a type changes only its catalogue row: devices keep the
// type name they were saved with.
class TipoEquipoManager : public CatalogoManager {
    Q_OBJECT
public:
    explicit TipoEquipoManager(QWidget *parent = nullptr);
    static CatalogoTextos textos();

protected:
    QList<ElementoCatalogo> _elementos() const override;
    void _cargarCatalogo() override;
    void _guardarElemento(const std::optional<ElementoCatalogo> &original, const ElementoCatalogo &e) override;
    void _eliminar(qint64 id) override;
};
