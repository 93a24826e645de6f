/*
 * Supplies the generic import wizard with what is specific to customers: the texts, the field list
 * and two asynchronous operations. importacionClientes builds that bundle before the base class is
 * constructed, so nothing in it may touch the dialog object. The analysis takes a file path, the
 * import takes a column mapping and a path, and both hand the work to ImportExportClientesService.
 */
#include "modules/clientes/widgets/import_clientes_dialog.h"

namespace {

ImportWizard::Importacion importacionClientes()
{
    ImportWizard::Importacion i;
    i.titulo = QStringLiteral("Importar clientes");
    i.iconoArchivo = QStringLiteral("table_chart");
    // The fields come from the same definition the constructor passes to the wizard, in its order,
    // so one added there appears here without a change.
    for (const CampoImportable &c : ImportExportClientesService::definicion().campos)
        i.campos << ImportWizard::Campo{c.clave, c.etiqueta, c.obligatorio, QString()};
    i.tituloMapeo = QStringLiteral("¿Qué columna de tu Excel va a cada campo?");
    i.textoMapeo = QStringLiteral("El sistema detectó automáticamente las coincidencias. Verificá que sean correctas.");
    i.ejemploMapeo = QStringLiteral("Ejemplo: Si tu Excel tiene \"E-MAIL\" y Quorvex necesita \"Email\", seleccioná "
                                    "\"E-MAIL\" en el menú de Email.");
    i.cajaAyuda = QStringLiteral("¿No entendés qué hacer? Click acá para ver el manual con ejemplos.");
    i.sinColumna = QStringLiteral("— No tengo esta columna —");
    i.sinColumnaObligatorio = QStringLiteral("Elegí una columna (obligatorio)");
    i.sinColumnaOpcional = QStringLiteral("No tengo esta columna");
    i.tituloVista = QStringLiteral("Vista previa de los primeros registros");
    i.textoVista = QStringLiteral("Verificá que los datos se vean correctos antes de importar");
    i.titulosEnMayusculas = true;
    i.celdaAusente = QStringLiteral("-");
    i.tituloFallo = QStringLiteral("Error al importar");
    // A plain function pointer is enough because textoTotal is static; the dialog does not exist
    // yet at this point.
    i.resumen = &ImportClientesDialog::textoTotal;
    // These texts are fixed: the statement that only "Nombre" is obligatory does not follow the
    // definition's obligatorio flags and has to be kept in step by hand.
    i.pasosAyuda = {
        {QStringLiteral("Mirá la columna de la IZQUIERDA"),
         QStringLiteral("Son los campos que necesita Quorvex:\nNombre, Apellido, Teléfono, Email, etc.")},
        {QStringLiteral("Mirá la columna de la DERECHA"),
         QStringLiteral("Son las columnas que tiene TU Excel.\nEl sistema ya eligió las que parecen coincidir.")},
        {QStringLiteral("Si una coincidencia está MAL"),
         QStringLiteral("Click en el menú → Elegí la columna correcta de tu Excel.")},
        {QStringLiteral("Si dice \"Sin mapear\""),
         QStringLiteral("Significa que tu Excel NO tiene esa columna.\n¡Está perfecto! Solo \"Nombre\" es obligatorio "
                        "(*).")},
    };
    i.tituloEjemplo = QStringLiteral("Ejemplo práctico:");
    i.ejemploAyuda = QStringLiteral("Tu Excel tiene: NOMBRE, E-MAIL, CELULAR\n"
                                    "Quorvex necesita: Nombre, Email, Teléfono\n"
                                    "\n"
                                    "Hacés esto:\n"
                                    "• Nombre → NOMBRE ✓\n"
                                    "• Email → E-MAIL ✓\n"
                                    "• Teléfono → CELULAR ✓\n"
                                    "• Resto → Sin mapear ✓");
    i.notaAyuda = QStringLiteral("Si seguís sin entender, consultá el Manual de Usuario en Configuración → "
                                 "Documentación → Importar Clientes.");
    i.analizar = [](const QString &ruta) {
        // The wizard never asks about a cancelled choice, so an analysis always answers a file.
        return ImportExportClientesService::analizarConMotivoAsync(ruta).then(
            [](const std::optional<FileAnalysisResult> &a) {
                // An empty result becomes an error with the no-data text. Thrown inside the
                // continuation, it reaches the caller through the future.
                if (!a)
                    throw AppError(ImportacionTabular::textoSinDatos());
                return *a;
            });
    };
    // The unnamed QObject argument is not used; the service call takes just the mapping and the
    // path.
    i.importar = [](const MapeoImportacion &mapeo, const QString &ruta, QObject *) {
        return ImportExportClientesService::importarConMapeoAsync(mapeo, ruta);
    };
    return i;
}

} // namespace

ImportClientesDialog::ImportClientesDialog(std::function<void()> onImportComplete, QWidget *parent)
    : ImportWizard(importacionClientes(), ImportExportClientesService::definicion(), std::move(onImportComplete),
                   parent)
{
    setObjectName(QStringLiteral("importClientesDialog"));
}

QString ImportClientesDialog::textoTotal(int total)
{
    // Each arg() fills the lowest-numbered marker left, so the count has to come first: 1 gives "1
    // cliente", 0 gives "0 clientes".
    return QStringLiteral("Total procesado: %1 cliente%2").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
}
