#pragma once

#include "modules/inventario/services/import_export_productos_service.h"

#include <QList>
#include <QString>
#include <optional>

// The state of the product import wizard, apart from its widgets: the step, the analysed file,
// the mapping the user adjusts, and the import's result. The dialog shows it and runs the
// service's work; every rule of the steps lives here.
class AsistenteImportacionProductos {
public:
    enum Paso { Archivo = 0, Mapeo = 1, VistaPrevia = 2, Resultado = 3 };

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

    Paso paso() const { return m_paso; }
    const std::optional<FileAnalysisProductosResult> &analisis() const { return m_analisis; }
    const MapeoProductos &mapeo() const { return m_mapeo; }
    const std::optional<ResultadoImportacionProductos> &resultado() const { return m_resultado; }
    // Why the import could not run, as the result step shows it.
    const std::optional<QString> &fallo() const { return m_fallo; }

    // A successful analysis: the mapping becomes a copy of its suggestion and the wizard moves
    // to the mapping step.
    void tomarAnalisis(const FileAnalysisProductosResult &analisis);
    // The header a field is mapped to when the file has it; none otherwise.
    std::optional<QString> columnaDe(const QString &campo) const;
    // Sets (or clears, with none) a field's mapping.
    void setMapeo(const QString &campo, const std::optional<QString> &header);
    // Clears mappings to texts the file's headers do not hold; true when one changed.
    bool quitarMapeosAjenos();
    // Fields mapped to a header the file has.
    int columnasDetectadas() const;
    bool nombreMapeado() const { return columnaDe(QStringLiteral("nombre")).has_value(); }

    // "Continuar" on the mapping step: the refusal text, or none after moving to the preview.
    std::optional<QString> continuar();
    // One step back (from the mapping or the preview step); keeps analysis and mapping.
    void volver();

    // The preview's columns: the mapped fields, in table order.
    QList<Campo> columnasVistaPrevia() const;
    // The text of one preview cell (row of the analysis, field), read by the cell-text rule; empty
    // when the field's header is not in the file, the row is shorter or the cell is empty.
    QString celdaVistaPrevia(int fila, const QString &campo) const;

    // The import's outcome; either moves the wizard to the result step.
    void tomarResultado(const ResultadoImportacionProductos &resultado);
    void tomarFallo(const QString &mensaje);

private:
    Paso m_paso = Archivo;
    std::optional<FileAnalysisProductosResult> m_analisis;
    MapeoProductos m_mapeo;
    std::optional<ResultadoImportacionProductos> m_resultado;
    std::optional<QString> m_fallo;
};
