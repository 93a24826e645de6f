#pragma once

#include "core/utils/asistente_importacion.h"
#include "shared/widgets/wizard_dialog.h"

#include <QFuture>
#include <QHash>
#include <QPointer>

#include <functional>

class ClickablePanel;
class PanelFrame;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class ThemeIcon;

// The one wizard of every spreadsheet import (customers, products), on the kit's WizardDialog:
// "Archivo" (choose the file, read off the UI thread), "Mapeo" (which column feeds each field,
// from the suggested mapping, with a mark on each mapped field and a warning while a required
// field has no column), "Vista previa" (the first rows as they will be read) and "Resultado" (one
// page for every import: "¡Importación completada!" when every row went in, else "N de M filas
// importadas" over "Importación incompleta", the tiles with "Total" as the rows read, and each row
// not imported with its reason). Nothing is written before "Importar"; the import runs off the UI
// thread's way with its progress. "Cerrar" on the result step calls `onImportComplete` (also after
// a failed import); ×, or Escape, leaves from the first three steps without it and is refused while
// a file is read or imported. The state and its rules are AsistenteImportacion's.
//
// An import supplies only its fields, its texts and the calls to its service (Importacion):
//
//   ImportWizard::Importacion imp;
//   imp.titulo = QStringLiteral("Importar clientes");
//   imp.campos = {{QStringLiteral("nombre"), QStringLiteral("Nombre"), true}, ...};
//   imp.analizar = [](const QString &ruta) { return ...; };
//   imp.importar = [](const MapeoImportacion &m, const QString &ruta, QObject *) { return ...; };
//   auto *w = new ImportWizard(std::move(imp), ImportExportClientesService::definicion(), onDone, this);
class ImportWizard : public WizardDialog {
    Q_OBJECT
public:
    enum Paso {
        Archivo = AsistenteImportacion::Archivo,
        Mapeo = AsistenteImportacion::Mapeo,
        VistaPrevia = AsistenteImportacion::VistaPrevia,
        Resultado = AsistenteImportacion::Resultado
    };

    // One row of the mapping step.
    struct Campo {
        QString clave;
        QString etiqueta;
        // Drawn with a red " *".
        bool marcado = false;
        // A hint under the label; none when empty.
        QString ayuda;
        // An amount: the preview writes it in the workshop's currency format.
        bool monto = false;
    };
    struct PasoAyuda {
        QString titulo;
        QString texto;
    };

    // What an import gives the wizard. Texts left empty leave their piece out.
    struct Importacion {
        QString titulo;
        // The file step's large icon, and the folder the open-file dialog starts in.
        QString iconoArchivo;
        QString carpetaInicial;

        // The mapping step: its rows (the definition's fields, in its order), title, a text under
        // it, a tinted example box, the box that counts the columns found (with "¿Ayuda?"), and a
        // box that opens the help when pressed.
        QList<Campo> campos;
        QString tituloMapeo;
        QString textoMapeo;
        QString ejemploMapeo;
        bool contarColumnas = false;
        QString cajaAyuda;
        // Each drop-down's first entry, which stands for no column. With the two hints a field
        // without a column shows its hint (the required field's, the others'); without them it
        // shows `sinColumna`.
        QString sinColumna;
        QString sinColumnaObligatorio;
        QString sinColumnaOpcional;

        // The preview: an icon beside the title, the title, a text, whether the column titles are
        // the labels in capitals, and what a cell the file does not have shows.
        QString iconoVista;
        QString tituloVista;
        QString textoVista;
        bool titulosEnMayusculas = false;
        QString celdaAusente;

        // The result: the title of an import that could not run, and a line under the tiles
        // telling the records written (none when not given).
        QString tituloFallo;
        std::function<QString(int escritos)> resumen;

        // The help ("¿Cómo funciona?"): numbered steps, an example box and a closing note.
        QList<PasoAyuda> pasosAyuda;
        QString tituloEjemplo;
        QString ejemploAyuda;
        QString notaAyuda;

        // The service. The analysis raises (in its future) the reason a file cannot be read; the
        // import may raise at once (a refusal) or in its future, and reports its progress there
        // (range and value, and optionally a text naming the stage). `contexto` is the wizard.
        std::function<QFuture<AnalisisTabular>(const QString &ruta)> analizar;
        std::function<QFuture<ResultadoImportacionTabular>(const MapeoImportacion &mapeo, const QString &ruta,
                                                           QObject *contexto)>
            importar;
    };

    // Answers the chosen file's path, or an empty text when the user cancelled.
    using SelectorArchivo = std::function<QString(QWidget *parent)>;

    // `definicion` outlives the wizard (an import's static definition).
    ImportWizard(Importacion importacion, const DefinicionImportacion &definicion,
                 std::function<void()> onImportComplete, QWidget *parent = nullptr);
    ~ImportWizard() override;

    // Replaces the platform's open-file dialog (tests, or a caller that already knows the file).
    void setSelectorArchivo(SelectorArchivo selector) { m_selector = std::move(selector); }

    const AsistenteImportacion &state() const { return m_estado; }
    int pasoActual() const { return step(); }

    // --- Actions (also what the buttons do) ---
    void chooseFile();
    void showHelp();

    // A button of the file step under "Seleccionar archivo" (a template to download), disabled
    // while busy; the import connects it.
    QPushButton *addFileAction(const QString &texto, const QString &icono);

    // --- The parts a user (or a test) reaches ---
    QPushButton *selectFileButton() const { return m_seleccionar; }
    // Why the chosen file could not be read, under the buttons; hidden otherwise.
    QLabel *fileError() const { return m_errorArchivo; }
    QComboBox *mappingCombo(const QString &campo) const { return m_combos.value(campo); }
    QLabel *mappingStatus() const { return m_estadoTexto; }
    QWidget *requiredWarning() const { return m_aviso; }
    ClickablePanel *helpBox() const { return m_cajaAyuda; }
    QTableWidget *previewTable() const { return m_tabla; }
    QLabel *previewFooter() const { return m_pieVista; }
    QProgressBar *importProgress() const { return m_progreso; }
    QWidget *resultContent() const { return m_resultado; }
    QWidget *currentStepWidget() const { return stepContent(step()); }
    // The step indicator; its accessible name tells the step ("Paso 2 de 4: Mapeo").
    QWidget *stepIndicator() const;
    // The help dialog while it is open.
    QDialog *helpDialog() const { return m_dialogoAyuda; }

private:
    void _handlePrimaryAction();
    void _goBack();
    void _executeImport();
    void _mostrarPaso(int paso);
    void _setOcupado(bool ocupado);

    QWidget *_buildStepSelectFile();
    QWidget *_buildStepPreview();
    void _rellenarMapeo();
    QWidget *_filaMapeo(const Campo &c, int anchoEtiqueta, QWidget *parent);
    void _actualizarEstadoMapeo();
    void _rellenarVistaPrevia();
    bool esMonto(const QString &clave) const;
    // A cell of an amount in the workshop's currency format, when it reads as a number.
    static QString comoMonto(const QString &celda);
    void _rellenarResultado();
    QWidget *_cajaErrores(const ResultadoImportacionTabular &r, QWidget *parent);

    Importacion m_imp;
    AsistenteImportacion m_estado;
    std::function<void()> m_onImportComplete;
    SelectorArchivo m_selector;

    QPushButton *m_seleccionar = nullptr;
    QList<QPushButton *> m_accionesArchivo;
    QVBoxLayout *m_accionesLayout = nullptr;
    QWidget *m_leyendo = nullptr;
    QLabel *m_errorArchivo = nullptr;
    QVBoxLayout *m_mapeoLayout = nullptr;
    QHash<QString, QComboBox *> m_combos;
    QHash<QString, ThemeIcon *> m_marcas;
    PanelFrame *m_estadoCaja = nullptr;
    ThemeIcon *m_estadoIcono = nullptr;
    QLabel *m_estadoTexto = nullptr;
    QWidget *m_aviso = nullptr;
    QLabel *m_avisoTexto = nullptr;
    ClickablePanel *m_cajaAyuda = nullptr;
    QTableWidget *m_tabla = nullptr;
    QLabel *m_pieVista = nullptr;
    QProgressBar *m_progreso = nullptr;
    QLabel *m_textoProgreso = nullptr;
    QWidget *m_resultado = nullptr;
    QPointer<QDialog> m_dialogoAyuda;
};
