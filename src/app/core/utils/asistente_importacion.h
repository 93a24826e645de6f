#pragma once

#include "core/utils/importacion_tabular.h"

#include <QList>
#include <QString>
#include <optional>

// The state of an import wizard apart from its widgets, the same for every import: the step, the
// analysed file, the mapping the user adjusts, and the import's result or why it could not run.
// The wizard shows it and runs the import's own work; every rule of the steps lives here.
class AsistenteImportacion {
public:
    enum Paso { Archivo = 0, Mapeo = 1, VistaPrevia = 2, Resultado = 3 };

    // `definicion` (the import's fields, their labels and which are required) outlives the state.
    explicit AsistenteImportacion(const DefinicionImportacion &definicion) : m_definicion(&definicion) {}

    const DefinicionImportacion &definicion() const { return *m_definicion; }
    Paso paso() const { return m_paso; }
    const std::optional<AnalisisTabular> &analisis() const { return m_analisis; }
    const MapeoImportacion &mapeo() const { return m_mapeo; }
    const std::optional<ResultadoImportacionTabular> &resultado() const { return m_resultado; }
    // Why the import could not run, as the result step shows it.
    const std::optional<QString> &fallo() const { return m_fallo; }

    // A successful analysis: the mapping becomes a copy of its suggestion, an earlier result is
    // forgotten and the wizard moves to the mapping step.
    void tomarAnalisis(const AnalisisTabular &analisis);
    // The header a field is mapped to when the file has it; none otherwise.
    std::optional<QString> columnaDe(const QString &campo) const;
    // Sets (or clears, with none) a field's mapping.
    void setMapeo(const QString &campo, const std::optional<QString> &header);
    // Clears mappings to texts the file's headers do not hold; true when one changed.
    bool quitarMapeosAjenos();
    // Fields mapped to a header the file has.
    int columnasDetectadas() const;
    // "El campo "Nombre" es obligatorio" for the first required field without a column of the file.
    std::optional<QString> faltaObligatorio() const;

    // "Continuar" on the mapping step: the refusal text, or none after moving to the preview.
    std::optional<QString> continuar();
    // One step back (from the mapping or the preview step); keeps analysis and mapping.
    void volver();

    // The preview's columns: the fields with a mapping, in field order.
    QStringList camposVistaPrevia() const;
    // The text of one preview cell (row of the analysis, field) by the cell-text rule, untrimmed;
    // none when the field has no column of the file, the row is missing or shorter, or the cell is
    // empty.
    std::optional<QString> celdaVistaPrevia(int fila, const QString &campo) const;

    // The import's outcome; either moves the wizard to the result step.
    void tomarResultado(const ResultadoImportacionTabular &resultado);
    void tomarFallo(const QString &mensaje);

private:
    const DefinicionImportacion *m_definicion;
    Paso m_paso = Archivo;
    std::optional<AnalisisTabular> m_analisis;
    MapeoImportacion m_mapeo;
    std::optional<ResultadoImportacionTabular> m_resultado;
    std::optional<QString> m_fallo;
};
