#pragma once

#include "shell/navigation/module_page.h"
#include "onboarding/widgets/logo_source_dialog.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BusyButton;
class InfoBox;
class OnboardingField;
class OnboardingHeader;
class QAbstractButton;
class QLabel;
class QPushButton;
class SlidePager;
class StepIndicator;

// The workshop set-up of the first run, in four steps: basic data (name, address), contact
// (phone, e-mail), logo, and a review. Nothing is stored before "Finalizar": then the chosen
// logo is copied into the documents folder's "logos" folder, the keys are written in one batch,
// the current-country holder rereads the country and the workshop-created page opens. No field
// is required.
class TallerConfigWizardPage : public ModulePage {
    Q_OBJECT
public:
    static constexpr int kSteps = 4;

    // Asks the platform for one picture from a source; none when the user cancelled. Raises when
    // the source cannot be served.
    using ImagePicker = std::function<std::optional<QString>(LogoSourceDialog::Source source)>;

    explicit TallerConfigWizardPage(QWidget *parent = nullptr);

    void reload() override {}

    // The picker the logo step uses (by default: a file dialog for the library; no camera).
    void setImagePicker(ImagePicker picker) { m_picker = std::move(picker); }

    // --- State ---
    int currentStep() const { return m_step; }
    bool isSaving() const { return m_saving; }
    const std::optional<QString> &logoElegido() const { return m_logo; }

    // --- Parts ---
    OnboardingHeader *header() const { return m_header; }
    StepIndicator *stepIndicator() const { return m_indicator; }
    SlidePager *pager() const { return m_pager; }
    OnboardingField *nombreField() const { return m_nombre; }
    OnboardingField *direccionField() const { return m_direccion; }
    OnboardingField *telefonoField() const { return m_telefono; }
    OnboardingField *emailField() const { return m_email; }
    QAbstractButton *logoBox() const;
    QPushButton *seleccionarLogoButton() const { return m_seleccionarLogo; }
    QPushButton *quitarLogoButton() const { return m_quitarLogo; }
    QPushButton *atrasButton() const { return m_atras; }
    QPushButton *siguienteButton() const { return m_siguiente; }
    BusyButton *finalizarButton() const { return m_finalizar; }
    LogoSourceDialog *sourceDialog() const { return m_sourceDialog; }
    // The value shown on the review card of "Nombre del taller", "Dirección", "Teléfono", "Email".
    QString resumen(const QString &etiqueta) const;

    // --- Operations ---
    void _handleNext();
    void _handleBack();
    void _handleLogoUpload();
    void _handleFinish();
    // Copies the file into the logo folder; answers the stored path. Raises on any failure.
    QString _saveLogoToAppDirectory(const QString &path);

    // The documents folder followed by "/logos".
    static QString carpetaLogos();
    // "logo_" + the milliseconds + the extension of the chosen file's name (from its last dot;
    // none when the only dot leads the name).
    static QString nombreArchivoLogo(const QString &origen, qint64 msDesdeEpoch);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class LogoBox;
    QWidget *_paso(const QString &titulo, const QString &subtitulo, QWidget *contenido);
    QWidget *_construirPaso1();
    QWidget *_construirPaso2();
    QWidget *_construirPaso3();
    QWidget *_construirPaso4();
    QWidget *_construirBarra();
    void _irA(int step);
    void _refrescarBarra();
    void _refrescarLogo();
    void _refrescarResumen();
    void _usarFuente(LogoSourceDialog::Source source);
    static std::optional<QString> _pickerDeEscritorio(QWidget *parent, LogoSourceDialog::Source source);

    int m_step = 1;
    bool m_saving = false;
    std::optional<QString> m_logo;
    ImagePicker m_picker;

    OnboardingHeader *m_header = nullptr;
    StepIndicator *m_indicator = nullptr;
    SlidePager *m_pager = nullptr;
    OnboardingField *m_nombre = nullptr;
    OnboardingField *m_direccion = nullptr;
    OnboardingField *m_telefono = nullptr;
    OnboardingField *m_email = nullptr;
    LogoBox *m_logoBox = nullptr;
    QPushButton *m_seleccionarLogo = nullptr;
    QPushButton *m_quitarLogo = nullptr;
    QWidget *m_barraInterior = nullptr;
    QPushButton *m_atras = nullptr;
    QPushButton *m_siguiente = nullptr;
    BusyButton *m_finalizar = nullptr;
    QLabel *m_resumenNombre = nullptr;
    QLabel *m_resumenDireccion = nullptr;
    QLabel *m_resumenTelefono = nullptr;
    QLabel *m_resumenEmail = nullptr;
    QPointer<LogoSourceDialog> m_sourceDialog;
};
