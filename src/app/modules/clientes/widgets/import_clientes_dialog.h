#pragma once

#include "modules/clientes/services/import_export_clientes_service.h"
#include "shared/widgets/import_wizard.h"

#include <functional>

// The customer import: the kit's import wizard (ImportWizard: file, mapping, preview, result) with
// the six customer fields, the customer texts and the customer service. Importing needs the right
// to create customers; the service checks it again.
class ImportClientesDialog : public ImportWizard {
    Q_OBJECT
public:
    explicit ImportClientesDialog(std::function<void()> onImportComplete, QWidget *parent = nullptr);

    const MapeoClientes &mapeo() const { return state().mapeo(); }

    // "Total procesado: <n> cliente", with an "s" unless n is 1: the customers written.
    static QString textoTotal(int total);
};
