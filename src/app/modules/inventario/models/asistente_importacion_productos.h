#pragma once

#include "core/utils/asistente_importacion.h"
#include "modules/inventario/services/import_export_productos_service.h"

#include <QList>
#include <QString>

// The state of the product import wizard (AsistenteImportacion over the product fields) and the
// fields as its mapping and preview steps show them: label, required mark and hint.
class AsistenteImportacionProductos : public AsistenteImportacion {
public:
    // One row of the mapping and preview steps.
    struct Campo {
        QString clave;
        QString etiqueta; // as the table writes it; shown without " *"
        bool requerido;   // drawn with a red " *"
        QString ayuda;
    };
    static const QList<Campo> &campos();
    // The label without " *".
    static QString etiquetaVisible(const Campo &c);

    AsistenteImportacionProductos() : AsistenteImportacion(ImportExportProductosService::definicion()) {}

    bool nombreMapeado() const { return columnaDe(QStringLiteral("nombre")).has_value(); }

    // The preview's columns: the mapped fields, in table order.
    QList<Campo> columnasVistaPrevia() const;
    // The text of one preview cell (row of the analysis, field), read by the cell-text rule; empty
    // when the field's header is not in the file, the row is shorter or the cell is empty.
    QString celdaVistaPrevia(int fila, const QString &campo) const
    {
        return AsistenteImportacion::celdaVistaPrevia(fila, campo).value_or(QString());
    }
};
