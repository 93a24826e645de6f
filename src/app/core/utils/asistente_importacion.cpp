/*
 * Moves an import from file to result, with m_paso changed only by tomarAnalisis, continuar,
 * volver, tomarResultado and tomarFallo. An analysis brings a suggested mapping, setMapeo edits
 * it, and continuar opens the preview once the required fields pass the import's own check. After
 * that, tomarResultado or tomarFallo records the outcome, each clearing the other's value so that
 * both are never set together.
 */
#include "core/utils/asistente_importacion.h"

#include "core/utils/tabular_data.h"

void AsistenteImportacion::tomarAnalisis(const AnalisisTabular &analisis)
{
    m_analisis = analisis;
    m_mapeo = analisis.suggestedMapping;
    m_resultado.reset();
    m_fallo.reset();
    m_paso = Mapeo;
}

std::optional<QString> AsistenteImportacion::columnaDe(const QString &campo) const
{
    // A field absent from the mapping reads as none, the same as one that was cleared.
    const std::optional<QString> h = m_mapeo.value(campo);
    if (!h || !m_analisis || !m_analisis->headers.contains(*h))
        return std::nullopt;
    return h;
}

void AsistenteImportacion::setMapeo(const QString &campo, const std::optional<QString> &header)
{
    // Stored without a look at the headers; columnaDe filters a foreign text on reading and
    // quitarMapeosAjenos clears it.
    m_mapeo.insert(campo, header);
}

bool AsistenteImportacion::quitarMapeosAjenos()
{
    bool cambio = false;
    for (auto it = m_mapeo.begin(); it != m_mapeo.end(); ++it) {
        if (it.value() && !columnaDe(it.key())) {
            // Only the value is emptied and the key stays, so the iteration is not disturbed.
            it.value().reset();
            cambio = true;
        }
    }
    return cambio;
}

int AsistenteImportacion::columnasDetectadas() const
{
    int n = 0;
    for (const CampoImportable &c : m_definicion->campos)
        if (columnaDe(c.clave))
            ++n;
    return n;
}

std::optional<QString> AsistenteImportacion::faltaObligatorio() const
{
    // With no file analysed there are no columns, so the first required field is the one reported.
    if (!m_analisis)
        return ImportacionTabular::faltaObligatorio(ColumnasImportacion(), *m_definicion);
    // The import's own rule, so a mapping the wizard lets through is one the import takes.
    return ImportacionTabular::faltaObligatorio(
        ImportacionTabular::columnas(m_analisis->headers, m_mapeo, *m_definicion), *m_definicion);
}

std::optional<QString> AsistenteImportacion::continuar()
{
    if (std::optional<QString> falta = faltaObligatorio())
        return falta;
    m_paso = VistaPrevia;
    return std::nullopt;
}

void AsistenteImportacion::volver()
{
    // From Archivo or Resultado nothing changes.
    if (m_paso == Mapeo)
        m_paso = Archivo;
    else if (m_paso == VistaPrevia)
        m_paso = Mapeo;
}

QStringList AsistenteImportacion::camposVistaPrevia() const
{
    QStringList out;
    // Tests the mapping itself, not columnaDe, so a field mapped to a header the file lacks still
    // gets a preview column, whose cells read as none.
    for (const CampoImportable &c : m_definicion->campos)
        if (m_mapeo.value(c.clave))
            out << c.clave;
    return out;
}

std::optional<QString> AsistenteImportacion::celdaVistaPrevia(int fila, const QString &campo) const
{
    if (!m_analisis || fila < 0 || fila >= m_analisis->previewRows.size())
        return std::nullopt;
    const std::optional<int> col = ImportacionTabular::indiceColumna(m_analisis->headers, m_mapeo.value(campo));
    const TabularRow &row = m_analisis->previewRows.at(fila);
    if (!col || *col >= row.size() || row.at(*col).isNull() || !row.at(*col).isValid())
        return std::nullopt;
    return TabularData::cellText(row.at(*col));
}

void AsistenteImportacion::tomarResultado(const ResultadoImportacionTabular &resultado)
{
    m_resultado = resultado;
    m_fallo.reset();
    m_paso = Resultado;
}

void AsistenteImportacion::tomarFallo(const QString &mensaje)
{
    m_resultado.reset();
    m_fallo = mensaje;
    m_paso = Resultado;
}
