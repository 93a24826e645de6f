#pragma once

#include <QList>
#include <QString>

#include <optional>

// The sixteen pages of the manual. Each is pushed over the current page without a path (by a
// card of the manual's index, a module's help button or another manual page); the manual module
// registers the real page under the topic's key (PageRegistry), until then a placeholder with
// the topic's title is shown.
enum class ManualTopic {
    Sistema,            // DocSistemaPage: System card of the index
    BackupsAutomaticos, // DocBackupsAutomaticosPage: index, System page's card
    Navegacion,         // DocNavegacionPage: dashboard
    Taller,             // DocTallerPage: index only
    Usuarios,           // DocUsuariosPage: users of the settings
    ConfigOrdenes,      // DocConfigOrdenesPage: order board, new-order form
    Pagos,              // DocPagosPage: index only
    Equipos,            // DocEquiposPage: equipment list, equipment editor
    Inventario,         // DocInventarioPage: inventory list
    ImportarClientes,   // DocImportarClientesPage: customer list, new-customer page
    ImportarExportar,   // DocImportarExportarPage: index only
    Reportes,           // DocReportesPage: reports
    Impresoras,         // DocImpresorasPage: index only
    Scanners,           // DocScannersPage: index only
    MiPerfil,           // DocMiPerfilPage: index only
    CerrarSesion,       // DocCerrarSesionPage: index only
};

class ManualTopics {
public:
    ManualTopics() = delete;
    static const QList<ManualTopic> &all();
    // "doc-navegacion", "doc-config-ordenes", ...
    static QString key(ManualTopic topic);
    // The page's title as its top bar shows it: "Navegación", "Configuración de Órdenes", ...
    static QString title(ManualTopic topic);
    static std::optional<ManualTopic> fromKey(const QString &key);
};
