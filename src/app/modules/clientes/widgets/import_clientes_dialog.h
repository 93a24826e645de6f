#pragma once

#include "modules/clientes/services/import_export_clientes_service.h"
#include "shared/widgets/wizard_dialog.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>

class ClickablePanel;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// The wizard that imports customers from a spreadsheet in four steps, on the kit's wizard (the
// same frame, steps, buttons and result tiles as the product import): "Archivo" (choose the file,
// read off the UI thread), "Mapeo" (which column feeds which customer field, starting from the
// suggested mapping), "Vista previa" (the first rows as they will be read) and "Resultado" (the
// counts). Nothing is written before "Importar"; the import decodes the file off the UI thread and
// writes in steps, showing its progress. "Cerrar" on the result step calls `onImportComplete`
// (also after a failed import); the close button (×), or Escape, leaves from the first three steps
// without calling it and is refused while a file is read or imported.
class ImportClientesDialog : public WizardDialog {
    Q_OBJECT
public:
    enum Paso { Archivo = 0, Mapeo = 1, VistaPrevia = 2, Resultado = 3 };

    // Answers the chosen file's path, or an empty text when the user cancelled.
    using SelectorArchivo = std::function<QString(QWidget *parent)>;

    explicit ImportClientesDialog(std::function<void()> onImportComplete, QWidget *parent = nullptr);
    ~ImportClientesDialog() override;

    // Replaces the platform's open-file dialog (tests, or a caller that already knows the file).
    void setSelectorArchivo(SelectorArchivo selector) { m_selector = std::move(selector); }

    int pasoActual() const { return step(); }
    const std::optional<FileAnalysisResult> &analisis() const { return m_analisis; }
    const MapeoClientes &mapeo() const { return m_mapeo; }
    const std::optional<ResultadoImportacion> &resultado() const { return m_resultado; }
    // Why the import could not run, as the result step shows it.
    const std::optional<QString> &fallo() const { return m_fallo; }

    // "Total procesado: <n> cliente", with an "s" unless n is 1.
    static QString textoTotal(int total);

    // The parts a user (or a test) reaches.
    QPushButton *selectFileButton() const { return m_seleccionar; }
    // Why the chosen file could not be read, under the button; hidden otherwise.
    QLabel *fileError() const { return m_errorArchivo; }
    QComboBox *mappingCombo(const QString &campo) const { return m_combos.value(campo); }
    ClickablePanel *helpBox() const { return m_cajaAyuda; }
    QTableWidget *previewTable() const { return m_tabla; }
    QProgressBar *importProgress() const { return m_progreso; }
    QWidget *currentStepWidget() const;
    // The step indicator; its accessible name tells the step ("Paso 2 de 4: Mapeo").
    QWidget *stepIndicator() const;
    // The help dialog while it is open.
    QDialog *helpDialog() const { return m_dialogoAyuda; }

private:
    void _selectFile();
    void _handlePrimaryAction();
    void _goBack();
    void _executeImport();
    void _mostrarAyuda();

    void _setPaso(int paso);
    void _setOcupado(bool ocupado);
    QString _getPrimaryButtonText() const;

    QWidget *_buildStepSelectFile();
    QWidget *_buildStepMapping();
    QWidget *_buildStepPreview();
    QWidget *_buildStepResult();
    void _rellenarMapeo();
    void _rellenarVistaPrevia();
    void _rellenarResultado();
    QWidget *_buildMappingRow(const QString &campo, const QString &etiqueta, bool obligatorio, QWidget *parent);
    QWidget *_buildDetalleErrores(const QStringList &detalle, QWidget *parent);

    std::function<void()> m_onImportComplete;
    SelectorArchivo m_selector;
    std::optional<FileAnalysisResult> m_analisis;
    MapeoClientes m_mapeo;
    std::optional<ResultadoImportacion> m_resultado;
    std::optional<QString> m_fallo;

    QPushButton *m_seleccionar = nullptr;
    QLabel *m_errorArchivo = nullptr;
    QVBoxLayout *m_mapeoLayout = nullptr;
    QHash<QString, QComboBox *> m_combos;
    ClickablePanel *m_cajaAyuda = nullptr;
    QWidget *m_vistaContenido = nullptr;
    QTableWidget *m_tabla = nullptr;
    QProgressBar *m_progreso = nullptr;
    QWidget *m_resultadoContenido = nullptr;
    QPointer<QDialog> m_dialogoAyuda;
};
