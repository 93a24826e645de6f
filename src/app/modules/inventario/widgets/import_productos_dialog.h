#pragma once

#include "modules/inventario/models/asistente_importacion_productos.h"
#include "shared/widgets/wizard_dialog.h"

#include <QHash>
#include <QPointer>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class ThemeIcon;
class PanelFrame;

// The product import wizard: "Archivo" (pick a CSV, XLSX or XLS file, read and analysed off the
// UI thread, or save the template), "Mapeo" (which column of the file feeds each product field,
// starting from the suggestion), "Vista previa" (the first rows as they will be read) and
// "Resultado" (new, updated and failed rows, with the reason of each failed row). Nothing is
// written before "Importar"; the import reads and checks the file off the UI thread and writes
// in one transaction, showing its progress. "Cerrar" on the result step runs `onImportComplete`
// (also after a failed import); × and Escape leave the first three steps without it and do
// nothing while a file is read or imported.
//
// Importing needs the "inventario" rights to create and to edit; the import checks them again.
class ImportProductosDialog : public WizardDialog {
    Q_OBJECT
public:
    // Answers the chosen file's path, or an empty text when the user cancelled.
    using SelectorArchivo = std::function<QString(QWidget *parent)>;

    explicit ImportProductosDialog(std::function<void()> onImportComplete, QWidget *parent = nullptr);
    ~ImportProductosDialog() override;

    // Replaces the platform's open-file dialog (tests, or a caller that already knows the file).
    void setSelectorArchivo(SelectorArchivo selector) { m_selector = std::move(selector); }
    // Where the template is written; empty (the default) is the downloads folder.
    void setCarpetaTemplate(const QString &carpeta) { m_carpetaTemplate = carpeta; }

    const AsistenteImportacionProductos &estado() const { return m_estado; }

    // --- Actions (also what the buttons do) ---
    void seleccionarArchivo();
    void descargarTemplate();
    void mostrarAyuda();

    // --- Parts, for tests and the screenshot tool ---
    QPushButton *botonSeleccionar() const { return m_seleccionar; }
    QPushButton *botonTemplate() const { return m_template; }
    QComboBox *comboMapeo(const QString &campo) const { return m_combos.value(campo); }
    QLabel *textoEstadoMapeo() const { return m_estadoTexto; }
    QWidget *avisoNombre() const { return m_avisoNombre; }
    QTableWidget *tablaVistaPrevia() const { return m_tabla; }
    QLabel *pieVistaPrevia() const { return m_pieVista; }
    QProgressBar *progreso() const { return m_progreso; }
    QLabel *textoProgreso() const { return m_textoProgreso; }
    QWidget *resultadoContenido() const { return m_resultado; }
    QDialog *dialogoAyuda() const { return m_ayuda; }

private:
    void _handlePrimaryAction();
    void _goBack();
    void _executeImport();
    void _mostrarPaso(int paso);
    void _setOcupado(bool ocupado, const QString &texto = QString());

    QWidget *_buildStepSelectFile();
    QWidget *_buildStepMapping();
    QWidget *_buildStepPreview();
    QWidget *_buildStepResult();
    void _rellenarMapeo();
    void _actualizarEstadoMapeo();
    void _rellenarVistaPrevia();
    void _rellenarResultado();

    std::function<void()> m_onImportComplete;
    SelectorArchivo m_selector;
    QString m_carpetaTemplate;
    AsistenteImportacionProductos m_estado;

    QPushButton *m_seleccionar = nullptr;
    QPushButton *m_template = nullptr;
    QLabel *m_errorArchivo = nullptr;
    QWidget *m_leyendo = nullptr;
    QVBoxLayout *m_mapeoFilas = nullptr;
    QHash<QString, QComboBox *> m_combos;
    QHash<QString, ThemeIcon *> m_marcas;
    PanelFrame *m_estadoCaja = nullptr;
    ThemeIcon *m_estadoIcono = nullptr;
    QLabel *m_estadoTexto = nullptr;
    QWidget *m_avisoNombre = nullptr;
    QTableWidget *m_tabla = nullptr;
    QLabel *m_pieVista = nullptr;
    QProgressBar *m_progreso = nullptr;
    QLabel *m_textoProgreso = nullptr;
    QWidget *m_resultado = nullptr;
    QVBoxLayout *m_resultadoLayout = nullptr;
    QPointer<QDialog> m_ayuda;
};
