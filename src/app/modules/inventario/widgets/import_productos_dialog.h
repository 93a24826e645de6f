#pragma once

#include "shared/widgets/import_wizard.h"

#include <functional>

class QPushButton;

// The product import: the kit's import wizard (ImportWizard: file, mapping, preview, result) with
// the eight product fields and their hints, the count of the columns found, the product texts and
// the product service; its file step also saves the import template ("Descargar template de
// ejemplo").
//
// Importing needs the "inventario" rights to create and to edit; the import checks them again.
class ImportProductosDialog : public ImportWizard {
    Q_OBJECT
public:
    explicit ImportProductosDialog(std::function<void()> onImportComplete, QWidget *parent = nullptr);

    // Where the template is written; empty (the default) is the downloads folder.
    void setCarpetaTemplate(const QString &carpeta) { m_carpetaTemplate = carpeta; }
    // "Descargar template de ejemplo".
    void descargarTemplate();
    QPushButton *botonTemplate() const { return m_template; }

private:
    QString m_carpetaTemplate;
    QPushButton *m_template = nullptr;
};
