/*
 * Sets up the generic import wizard for products and adds the saving of an example template to it.
 * Texts, fields and the two service calls are gathered in one ImportWizard::Importacion value,
 * which the constructor hands to the base class together with the completion callback. From then
 * on the wizard drives the steps and reaches the product service through the analizar and importar
 * members. The template button works apart from that path and reports its outcome in a message
 * bar.
 */
#include "modules/inventario/widgets/import_productos_dialog.h"

#include "modules/auth/services/auth_service.h"
#include "modules/inventario/models/asistente_importacion_productos.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "shared/widgets/message_bar.h"

#include <QPushButton>
#include <QStandardPaths>

namespace {

using Svc = ImportExportProductosService;
using Asistente = AsistenteImportacionProductos;

ImportWizard::Importacion importacionProductos()
{
    ImportWizard::Importacion i;
    i.titulo = QStringLiteral("Importar productos");
    i.iconoArchivo = QStringLiteral("inventory_2");
    // The template is also saved in the downloads folder unless another one is set, so the file
    // picker opens where it lands.
    i.carpetaInicial = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // The wizard's field list follows the order and the required flags of Asistente::campos(). The
    // last value is true just for keys that begin with "precio_".
    for (const Asistente::Campo &c : Asistente::campos())
        i.campos << ImportWizard::Campo{c.clave, Asistente::etiquetaVisible(c), c.requerido, c.ayuda,
                                        c.clave.startsWith(QLatin1String("precio_"))};
    i.tituloMapeo = QStringLiteral("Revisá el mapeo de columnas");
    i.contarColumnas = true;
    i.sinColumna = QStringLiteral("Sin mapear");
    i.iconoVista = QStringLiteral("preview");
    i.tituloVista = QStringLiteral("Vista previa de los datos a importar");
    i.textoVista = QStringLiteral("Mostrando las primeras filas. Verificá que los datos sean correctos antes de "
                                  "importar.");
    i.tituloFallo = QStringLiteral("Error en la importación");
    // These help texts state by hand which fields are required, while the wizard takes that from
    // campos(); a change there has to be repeated here.
    i.pasosAyuda = {
        {QStringLiteral("Mirá la columna de la IZQUIERDA"),
         QStringLiteral("Son los campos que necesita Quorvex:\nNombre, Código, Stock, Precios, etc.")},
        {QStringLiteral("Mirá la columna de la DERECHA"),
         QStringLiteral("Son las columnas que tiene TU Excel.\nEl sistema ya eligió las que parecen coincidir.")},
        {QStringLiteral("Si una coincidencia está MAL"),
         QStringLiteral("Click en el menú → Elegí la columna correcta de tu Excel.")},
        {QStringLiteral("Si dice \"Sin mapear\""),
         QStringLiteral(
             "Significa que tu Excel NO tiene esa columna.\n¡Está perfecto! Solo \"Nombre\" es obligatorio; \"Precio "
             "de venta\" (*) lo es solo para los productos nuevos.")},
    };
    i.tituloEjemplo = QStringLiteral("Ejemplo:");
    i.ejemploAyuda = QStringLiteral("Tu Excel tiene: PRODUCTO, PRECIO, QTY, SKU\n"
                                    "Quorvex necesita: Nombre, Precio de venta, Stock actual, Código\n"
                                    "\n"
                                    "• Nombre → PRODUCTO ✓\n"
                                    "• Precio de venta → PRECIO ✓\n"
                                    "• Stock actual → QTY ✓\n"
                                    "• Código / SKU → SKU ✓\n"
                                    "• Resto → Sin mapear ✓");
    i.analizar = &Svc::analizarArchivo;
    // The rights are read when the import runs, not when the dialog opens, so a change in between
    // counts. Both are needed: a user who may create but not edit is refused. The exception leaves
    // before the service is called, so a refused import changes no product.
    i.importar = [](const MapeoImportacion &mapeo, const QString &ruta, QObject *contexto) {
        AuthService &auth = AuthService::instance();
        if (!auth.puede(QStringLiteral("inventario"), AccionPermiso::Crear) ||
            !auth.puede(QStringLiteral("inventario"), AccionPermiso::Editar))
            throw InputRefusal(QStringLiteral("No tenés permiso para importar productos"));
        return Svc::importarConMapeo(mapeo, ruta, contexto);
    };
    return i;
}

} // namespace

ImportProductosDialog::ImportProductosDialog(std::function<void()> onImportComplete, QWidget *parent)
    : ImportWizard(importacionProductos(), Svc::definicion(), std::move(onImportComplete), parent)
{
    setObjectName(QStringLiteral("importProductosDialog"));
    m_template = addFileAction(QStringLiteral("Descargar template de ejemplo"), QStringLiteral("download"));
    m_template->setObjectName(QStringLiteral("botonTemplate"));
    // descargarTemplate() is also public, so the button and a direct call take the same path and
    // meet the same busy check.
    connect(m_template, &QPushButton::clicked, this, &ImportProductosDialog::descargarTemplate);
}

void ImportProductosDialog::descargarTemplate()
{
    if (isBusy())
        return;
    // No value means that the file could not be written; otherwise the result is the path shown to
    // the user.
    const std::optional<QString> ruta = Svc::crearTemplateExcel(m_carpetaTemplate);
    if (!ruta)
        MessageBar::error(this, QStringLiteral("No se pudo crear el template"));
    else
        MessageBar::success(this, QStringLiteral("Template guardado en: ") + *ruta);
}
