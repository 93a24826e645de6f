#include "modules/ordenes/kanban_ordenes.h"

#include "core/database/sqlite_service.h"
#include "core/utils/text_fold.h"

#include <QSet>

#include <algorithm>

namespace {
const QChar kSeparador(0x1F);
} // namespace

const std::array<ColumnaKanban, KanbanOrdenes::kColumnas> &KanbanOrdenes::columnas()
{
    static const std::array<ColumnaKanban, kColumnas> c = {{
        {EstadoOrden::recepcion, QStringLiteral("Recepción"), QColor(0x0D, 0x94, 0x88)},
        {EstadoOrden::enProceso, QStringLiteral("En Proceso"), QColor(0xF5, 0x9E, 0x0B)},
        {EstadoOrden::listo, QStringLiteral("Listo"), QColor(0x10, 0xB9, 0x81)},
        {EstadoOrden::entregado, QStringLiteral("Entregado"), QColor(0x6B, 0x72, 0x80)},
        {EstadoOrden::suspendido, QStringLiteral("Suspendido"), QColor(0xEF, 0x44, 0x44)},
    }};
    return c;
}

std::optional<int> KanbanOrdenes::columnaDe(const QString &estado)
{
    for (int i = 0; i < kColumnas; ++i) {
        if (columnas()[i].estado == estado)
            return i;
    }
    return std::nullopt;
}

QList<Orden> KanbanOrdenes::leerOrdenes()
{
    return SQLiteService::getOrdenes();
}

void KanbanOrdenes::setOrdenes(QList<Orden> ordenes)
{
    m_ordenes = std::move(ordenes);
    m_textos.clear();
    m_columna.clear();
    m_textos.reserve(m_ordenes.size());
    m_columna.reserve(m_ordenes.size());
    QSet<QString> vistos;
    m_tecnicos.clear();
    for (const Orden &o : std::as_const(m_ordenes)) {
        QString texto = o.numeroOrden();
        if (o.problemaReportado)
            texto += kSeparador + *o.problemaReportado;
        m_textos.append(TextFold::fold(texto));
        m_columna.append(columnaDe(o.estado).value_or(-1));
        if (o.tecnicoAsignado && !o.tecnicoAsignado->isEmpty() && !vistos.contains(*o.tecnicoAsignado)) {
            vistos.insert(*o.tecnicoAsignado);
            m_tecnicos.append(*o.tecnicoAsignado);
        }
    }
    // Names in the lists' order, case and accents aside.
    std::sort(m_tecnicos.begin(), m_tecnicos.end(),
              [](const QString &a, const QString &b) { return TextFold::compare(a, b) < 0; });
    _aplicarFiltros();
}

void KanbanOrdenes::setBusqueda(const QString &texto)
{
    m_busqueda = texto;
    _aplicarFiltros();
}

void KanbanOrdenes::setTecnico(const std::optional<QString> &nombre)
{
    m_tecnico = nombre;
    _aplicarFiltros();
}

void KanbanOrdenes::_aplicarFiltros()
{
    const QString q = TextFold::fold(m_busqueda);
    for (QList<int> &v : m_visibles)
        v.clear();
    m_totalVisibles = 0;
    for (int i = 0; i < m_ordenes.size(); ++i) {
        if (m_tecnico && m_ordenes.at(i).tecnicoAsignado != m_tecnico)
            continue;
        if (!q.isEmpty() && !m_textos.at(i).contains(q))
            continue;
        ++m_totalVisibles;
        if (const int c = m_columna.at(i); c >= 0)
            m_visibles[c].append(i);
    }
}

std::optional<Orden> KanbanOrdenes::buscarPorNumero(const QString &codigo) const
{
    const QString buscado = TextFold::fold(codigo);
    for (int i = 0; i < m_ordenes.size(); ++i) {
        // The number is the text before the separator.
        const QString &t = m_textos.at(i);
        const qsizetype fin = t.indexOf(kSeparador);
        if (QStringView(t).left(fin < 0 ? t.size() : fin) == buscado)
            return m_ordenes.at(i);
    }
    return std::nullopt;
}
