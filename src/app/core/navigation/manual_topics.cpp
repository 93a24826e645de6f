/*
 * Maps each manual topic to its page key and title, and a key back to its topic. The list of
 * topics drives the reverse lookup, which compares against the same keys the forward mapping
 * gives, so the two directions can't disagree.
 */
#include "core/navigation/manual_topics.h"

// Built on the first call and kept for the rest of the process, so the returned reference stays
// valid. A topic left out of this list can't be found by fromKey.
const QList<ManualTopic> &ManualTopics::all()
{
    static const QList<ManualTopic> topics = {
        ManualTopic::Navegacion, ManualTopic::ConfigOrdenes, ManualTopic::ImportarClientes, ManualTopic::Equipos,
        ManualTopic::Inventario, ManualTopic::Reportes,      ManualTopic::Usuarios};
    return topics;
}

QString ManualTopics::key(ManualTopic topic)
{
    switch (topic) {
    case ManualTopic::Navegacion:
        return QStringLiteral("doc-navegacion");
    case ManualTopic::ConfigOrdenes:
        return QStringLiteral("doc-config-ordenes");
    case ManualTopic::ImportarClientes:
        return QStringLiteral("doc-importar-clientes");
    case ManualTopic::Equipos:
        return QStringLiteral("doc-equipos");
    case ManualTopic::Inventario:
        return QStringLiteral("doc-inventario");
    case ManualTopic::Reportes:
        return QStringLiteral("doc-reportes");
    case ManualTopic::Usuarios:
        return QStringLiteral("doc-usuarios");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

QString ManualTopics::title(ManualTopic topic)
{
    switch (topic) {
    case ManualTopic::Navegacion:
        return QStringLiteral("Navegación");
    case ManualTopic::ConfigOrdenes:
        return QStringLiteral("Configuración de Órdenes");
    case ManualTopic::ImportarClientes:
        return QStringLiteral("Importar clientes desde Excel/CSV");
    case ManualTopic::Equipos:
        return QStringLiteral("Equipos");
    case ManualTopic::Inventario:
        return QStringLiteral("Inventario");
    case ManualTopic::Reportes:
        return QStringLiteral("Reportes");
    case ManualTopic::Usuarios:
        return QStringLiteral("Usuarios");
    }
    return QString();
}

std::optional<ManualTopic> ManualTopics::fromKey(const QString &key)
{
    // The match is exact and case-sensitive; an unknown key answers nothing.
    for (ManualTopic t : all())
        if (ManualTopics::key(t) == key)
            return t;
    return std::nullopt;
}
