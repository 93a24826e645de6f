#pragma once

#include "shell/navigation/module_page.h"
#include "modules/auth/widgets/agregar_tecnico_dialog.h"
#include "core/records/taller_config.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CenteredPageColumn;
class CircularProgress;
class PinDisplay;
class PinKeyboard;
class QGridLayout;
class QLabel;
class QListView;
class QPushButton;
class QSpacerItem;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TallerLogoWidget;
class TecnicosLoginModel;

// The sign-in page ("/login"): the workshop's logo and name, the active technicians as cards
// and, once one is chosen, the PIN entry with its circles and digit pad. A correct PIN signs the
// technician in, reloads the settings holder and opens the dashboard. An administrator can
// authorise a new technician from the list ("Agregar técnico").
//
// Only the on-screen pad enters digits. The PIN is checked as soon as the technician's stored
// number of digits is typed; when that number is unknown, at 4 digits and, failing that, at 6.
// While the technician must wait after too many wrong PINs, a typed PIN is not checked and the
// message says how long to wait.
class LoginPage : public ModulePage {
    Q_OBJECT
public:
    // `cargarAjustes` reloads the settings after a sign-in (the composition hands it over, so that
    // this module does not reach into the settings module); it raises when they cannot be read.
    explicit LoginPage(std::function<void()> cargarAjustes, QWidget *parent = nullptr);
    ~LoginPage() override;

    static constexpr int kErrorFlashMs = 500;
    static constexpr int kSuccessPauseMs = 500;
    // Below this page height the logo and the gaps shrink, so that the whole PIN pad shows
    // without scrolling down to the minimum window of 650 pixels.
    static constexpr int kCompactBelow = 780;

    // Opening: clears the selection and loads the workshop record and the technicians.
    void reload() override;

    // --- State (tests and screen readers) ---
    const std::optional<QString> &tecnicoSeleccionado() const { return m_seleccionado; }
    int digitosTecleados() const { return int(m_pin.size()); }
    // The stored number of digits of the chosen technician; none when it is unknown.
    std::optional<int> longitudEsperada() const { return m_longitud; }
    bool validando() const { return m_validando; }
    bool errorMostrado() const { return m_error; }
    bool exitoMostrado() const { return m_exito; }
    const std::optional<QString> &mensaje() const { return m_mensaje; }
    bool entradaPinVisible() const { return m_entradaVisible; }
    const std::optional<TallerConfig> &tallerConfig() const { return m_taller; }

    // --- Parts ---
    TallerLogoWidget *logoWidget() const { return m_logo; }
    QListView *tecnicosView() const { return m_view; }
    TecnicosLoginModel *tecnicosModel() const { return m_model; }
    QLabel *vacioLabel() const { return m_vacioLabel; }
    QPushButton *agregarButton() const { return m_agregar; }
    QToolButton *volverButton() const { return m_volver; }
    QLabel *nombreLabel() const { return m_nombreLabel; }
    QLabel *mensajeLabel() const { return m_mensajeLabel; }
    PinDisplay *pinDisplay() const { return m_display; }
    PinKeyboard *pinKeyboard() const { return m_keyboard; }
    CircularProgress *progreso() const { return m_progreso; }
    AgregarTecnicoDialog *agregarDialog() const { return m_dialog; }

    // --- Actions (the cards, the back control and the add button call these) ---
    void seleccionarTecnico(const QString &nombre);
    void volverALista();
    void abrirAgregarTecnico();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _construirUi();
    void _hueco(QVBoxLayout *layout, int alto);
    void _aplicarAlto();
    QWidget *_construirLista();
    QWidget *_construirEntrada();
    void _cargarDatos();
    void _mostrarTaller();
    void _refrescar();

    void _onDigito(const QString &digito);
    void _onBorrar();
    void _onLimpiar();
    // Tells a screen reader how many digits are typed.
    void _contarDigitos();
    // `definitiva`: a failure is shown; otherwise (4 digits of a technician whose length is
    // unknown) a failure lets the typing go on to 6 digits.
    void _validar(bool definitiva);
    void _comprobar(bool definitiva);
    // A refused PIN: the message in the error colour, the circles emptied.
    void _mostrarRechazo(const QString &mensaje);
    void _trasExito();
    void _crearTecnico(const AgregarTecnicoDialog::Datos &datos);

    // State
    std::function<void()> m_cargarAjustes;
    QString m_pin;
    std::optional<QString> m_seleccionado;
    std::optional<TallerConfig> m_taller;
    bool m_validando = false;
    bool m_error = false;
    bool m_exito = false;
    std::optional<QString> m_mensaje;
    bool m_entradaVisible = false;
    std::optional<int> m_longitud = 6;
    bool m_compacto = false;

    // Parts
    CenteredPageColumn *m_scroll = nullptr;
    QVBoxLayout *m_logoSlot = nullptr;
    // The gaps that shrink on a short page: under the logo and between the PIN entry's rows.
    QList<QSpacerItem *> m_huecos;
    QList<int> m_huecosAmplios;
    TallerLogoWidget *m_logo = nullptr;
    QWidget *m_lista = nullptr;
    QWidget *m_vacio = nullptr;
    QLabel *m_vacioLabel = nullptr;
    QListView *m_view = nullptr;
    TecnicosLoginModel *m_model = nullptr;
    QPushButton *m_agregar = nullptr;
    QWidget *m_entrada = nullptr;
    QGridLayout *m_cabecera = nullptr;
    QToolButton *m_volver = nullptr;
    QLabel *m_nombreLabel = nullptr;
    QLabel *m_mensajeLabel = nullptr;
    PinDisplay *m_display = nullptr;
    PinKeyboard *m_keyboard = nullptr;
    CircularProgress *m_progreso = nullptr;
    // The pad key that held the focus while a check hides the pad, and whether it showed the ring.
    QPointer<QWidget> m_teclaConFoco;
    bool m_teclaConAnillo = false;
    QTimer *m_errorTimer = nullptr;
    QPointer<AgregarTecnicoDialog> m_dialog;
};
