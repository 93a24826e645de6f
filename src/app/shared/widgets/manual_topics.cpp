/*
 * Holds the fixed list of manual topics and translates each topic into its key and its title, and
 * a key back into its topic. The switches in key() and title() are the only source of those
 * strings; fromKey() has no table of its own but searches all() by key(). A new topic therefore
 * needs an entry in all three places: left out of all(), it would still have a key that fromKey()
 * could not find.
 */
#include "shared/widgets/manual_topics.h"

// Built on the first call and shared from then on, so the reference stays valid while the program
// runs. The order is that of the enum.
const QList<ManualTopic> &ManualTopics::all()
{
    static const QList<ManualTopic> topics = {
        ManualTopic::Sistema,
        ManualTopic::BackupsAutomaticos,
        ManualTopic::Navegacion,
        ManualTopic::Taller,
        ManualTopic::Usuarios,
        ManualTopic::ConfigOrdenes,
        ManualTopic::Pagos,
        ManualTopic::Equipos,
        ManualTopic::Inventario,
        ManualTopic::ImportarClientes,
        ManualTopic::ImportarExportar,
        ManualTopic::Reportes,
        ManualTopic::Impresoras,
        ManualTopic::Scanners,
        ManualTopic::MiPerfil,
        ManualTopic::CerrarSesion,
    };
    return topics;
}

// The switch has no default label, so a compiler with switch warnings on can point out a topic
// without a case. The empty string at the end is reached only by a value that is none of the
// enumerators.
QString ManualTopics::key(ManualTopic topic)
{
    switch (topic) {
    case ManualTopic::Sistema:
        return QStringLiteral("doc-sistema");
    case ManualTopic::BackupsAutomaticos:
        return QStringLiteral("doc-backups-automaticos");
    case ManualTopic::Navegacion:
        return QStringLiteral("doc-navegacion");
    case ManualTopic::Taller:
        return QStringLiteral("doc-taller");
    case ManualTopic::Usuarios:
        return QStringLiteral("doc-usuarios");
    case ManualTopic::ConfigOrdenes:
        return QStringLiteral("doc-config-ordenes");
    case ManualTopic::Pagos:
        return QStringLiteral("doc-pagos");
    case ManualTopic::Equipos:
        return QStringLiteral("doc-equipos");
    case ManualTopic::Inventario:
        return QStringLiteral("doc-inventario");
    case ManualTopic::ImportarClientes:
        return QStringLiteral("doc-importar-clientes");
    case ManualTopic::ImportarExportar:
        return QStringLiteral("doc-importar-exportar");
    case ManualTopic::Reportes:
        return QStringLiteral("doc-reportes");
    case ManualTopic::Impresoras:
        return QStringLiteral("doc-impresoras");
    case ManualTopic::Scanners:
        return QStringLiteral("doc-scanners");
    case ManualTopic::MiPerfil:
        return QStringLiteral("doc-mi-perfil");
    case ManualTopic::CerrarSesion:
        return QStringLiteral("doc-cerrar-sesion");
    }
    return QString();
}

// Titles are worded independently of the keys, so neither can be derived from the other:
// "doc-importar-clientes" goes with "Importar clientes desde Excel/CSV". Changing a title leaves
// fromKey() unaffected.
QString ManualTopics::title(ManualTopic topic)
{
    switch (topic) {
    case ManualTopic::Sistema:
        return QStringLiteral("Sistema");
    case ManualTopic::BackupsAutomaticos:
        return QStringLiteral("Backups Automáticos");
    case ManualTopic::Navegacion:
        return QStringLiteral("Navegación");
    case ManualTopic::Taller:
        return QStringLiteral("Taller");
    case ManualTopic::Usuarios:
        return QStringLiteral("Usuarios");
    case ManualTopic::ConfigOrdenes:
        return QStringLiteral("Configuración de Órdenes");
    case ManualTopic::Pagos:
        return QStringLiteral("Pagos");
    case ManualTopic::Equipos:
        return QStringLiteral("Equipos");
    case ManualTopic::Inventario:
        return QStringLiteral("Inventario");
    case ManualTopic::ImportarClientes:
        return QStringLiteral("Importar clientes desde Excel/CSV");
    case ManualTopic::ImportarExportar:
        return QStringLiteral("Importar y Exportar Inventario");
    case ManualTopic::Reportes:
        return QStringLiteral("Reportes");
    case ManualTopic::Impresoras:
        return QStringLiteral("Impresoras Compatibles");
    case ManualTopic::Scanners:
        return QStringLiteral("Scanners de Códigos de Barras");
    case ManualTopic::MiPerfil:
        return QStringLiteral("Mi Perfil");
    case ManualTopic::CerrarSesion:
        return QStringLiteral("Cerrar Sesión");
    }
    return QString();
}

// Compares exactly, case included, and stops at the first match: "doc-pagos" is found at the
// seventh topic. An empty or unknown key gives nullopt, so the caller has to check before using
// the result. Keys must stay distinct, or the later topic of two could not be reached.
std::optional<ManualTopic> ManualTopics::fromKey(const QString &key)
{
    for (ManualTopic t : all())
        if (ManualTopics::key(t) == key)
            return t;
    return std::nullopt;
}
