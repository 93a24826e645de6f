#include "modules/inventario/models/asistente_importacion_productos.h"

#include "core/utils/tabular_data.h"

const QList<AsistenteImportacionProductos::Campo> &AsistenteImportacionProductos::campos()
{
    static const QList<Campo> c{
        {QStringLiteral("nombre"), QStringLiteral("Nombre"), true, QStringLiteral("Ej: Cable HDMI, RAM DDR4...")},
        {QStringLiteral("descripcion"), QStringLiteral("Descripción"), false, QStringLiteral("Detalle del producto")},
        {QStringLiteral("codigo_interno"), QStringLiteral("Código / SKU"), false,
         QStringLiteral("Código de barras o SKU")},
        {QStringLiteral("stock_actual"), QStringLiteral("Stock actual"), false,
         QStringLiteral("Cantidad en stock (número)")},
        {QStringLiteral("stock_minimo"), QStringLiteral("Stock mínimo"), false,
         QStringLiteral("Alerta por debajo de este valor")},
        {QStringLiteral("precio_compra"), QStringLiteral("Precio de compra"), false,
         QStringLiteral("Costo del producto")},
        {QStringLiteral("precio_venta"), QStringLiteral("Precio de venta *"), true,
         QStringLiteral("Precio al cliente")},
        {QStringLiteral("ubicacion"), QStringLiteral("Ubicación"), false,
         QStringLiteral("Estante, depósito, sector...")},
    };
    return c;
}

QString AsistenteImportacionProductos::etiquetaVisible(const Campo &c)
{
    QString e = c.etiqueta;
    return e.remove(QStringLiteral(" *"));
}

void AsistenteImportacionProductos::tomarAnalisis(const FileAnalysisProductosResult &analisis)
{
    m_analisis = analisis;
    m_mapeo = analisis.suggestedMapping;
    m_resultado.reset();
    m_paso = Mapeo;
}

std::optional<QString> AsistenteImportacionProductos::columnaDe(const QString &campo) const
{
    const std::optional<QString> h = m_mapeo.value(campo);
    if (!h || !m_analisis || !m_analisis->headers.contains(*h))
        return std::nullopt;
    return h;
}

void AsistenteImportacionProductos::setMapeo(const QString &campo, const std::optional<QString> &header)
{
    m_mapeo.insert(campo, header);
}

bool AsistenteImportacionProductos::quitarMapeosAjenos()
{
    bool cambio = false;
    for (auto it = m_mapeo.begin(); it != m_mapeo.end(); ++it) {
        if (it.value() && !columnaDe(it.key())) {
            it.value().reset();
            cambio = true;
        }
    }
    return cambio;
}

int AsistenteImportacionProductos::columnasDetectadas() const
{
    int n = 0;
    for (const Campo &c : campos())
        if (columnaDe(c.clave))
            ++n;
    return n;
}

std::optional<QString> AsistenteImportacionProductos::continuar()
{
    if (!nombreMapeado())
        return QStringLiteral("El campo \"Nombre\" es obligatorio");
    m_paso = VistaPrevia;
    return std::nullopt;
}

void AsistenteImportacionProductos::volver()
{
    if (m_paso == Mapeo)
        m_paso = Archivo;
    else if (m_paso == VistaPrevia)
        m_paso = Mapeo;
}

QList<AsistenteImportacionProductos::Campo> AsistenteImportacionProductos::columnasVistaPrevia() const
{
    QList<Campo> out;
    for (const Campo &c : campos())
        if (m_mapeo.value(c.clave))
            out << c;
    return out;
}

QString AsistenteImportacionProductos::celdaVistaPrevia(int fila, const QString &campo) const
{
    if (!m_analisis || fila < 0 || fila >= m_analisis->previewRows.size())
        return {};
    const std::optional<QString> h = m_mapeo.value(campo);
    if (!h)
        return {};
    const qsizetype col = m_analisis->headers.indexOf(*h);
    const TabularRow &row = m_analisis->previewRows.at(fila);
    if (col < 0 || col >= row.size())
        return {};
    return TabularData::cellText(row.at(col));
}

void AsistenteImportacionProductos::tomarResultado(const ResultadoImportacionProductos &resultado)
{
    m_resultado = resultado;
    m_fallo.reset();
    m_paso = Resultado;
}

void AsistenteImportacionProductos::tomarFallo(const QString &mensaje)
{
    m_resultado.reset();
    m_fallo = mensaje;
    m_paso = Resultado;
}
