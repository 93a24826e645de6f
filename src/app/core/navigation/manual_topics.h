#pragma once

#include <QList>
#include <QString>

#include <optional>

// The manual pages that the modules' help buttons open. Each is pushed over the current page
// without a path; the manual module registers the real page under the topic's key
// (PageRegistry), until then a placeholder with the topic's title is shown.
enum class ManualTopic {
    Navegacion,       // DocNavegacionPage: dashboard
    ConfigOrdenes,    // DocConfigOrdenesPage: order board, new-order form
    ImportarClientes, // DocImportarClientesPage: customer list, new-customer page
    Equipos,          // DocEquiposPage: equipment list, equipment editor
    Inventario,       // DocInventarioPage: inventory list
    Reportes,         // DocReportesPage: reports
    Usuarios,         // DocUsuariosPage: users of the settings
};

class ManualTopics {
public:
    ManualTopics() = delete;
    static const QList<ManualTopic> &all();
    // "doc-navegacion", "doc-config-ordenes", ...
    static QString key(ManualTopic topic);
    // The page's title: "Navegación", "Configuración de Órdenes", ...
    static QString title(ManualTopic topic);
    static std::optional<ManualTopic> fromKey(const QString &key);
};
