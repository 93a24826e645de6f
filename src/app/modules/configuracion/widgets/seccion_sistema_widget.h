#pragma once

#include "modules/configuracion/services/sistema_service.h"

#include <QDialog>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <optional>

class BusyButton;
class CajaAviso;
class ConfiguracionBackupAutomaticoWidget;
class QLabel;
class QPushButton;
class QStackedWidget;
class RestauracionEnCurso;
class StepProgress;
class SectionCard;

// The content of the settings' "Sistema" section: what the program and its database file are,
// "Crear Backup" and "Restaurar" (through the system file dialogs "Guardar Backup" and
// "Seleccionar Backup"), the automatic-backup card, the about card with the licence page, and the
// factory reset card. Restore and reset are for administrators: their buttons are disabled for
// anybody else, the handlers check again, and so do the operations.
//
// A restore shows its steps and a "Cancelar" while its backup is checked; it belongs to the window
// (RestauracionEnCurso), so leaving the section neither ends nor loses it. After a restore the
// program restarts itself; when it cannot, a blocking message says to restart by hand and the
// window stays disabled. A successful factory reset ends the program.
class SeccionSistemaWidget : public QWidget {
    Q_OBJECT
public:
    explicit SeccionSistemaWidget(SistemaService::Options opciones = {}, QWidget *parent = nullptr);

    // The file dialogs; by default the system's.
    void setSelectorDestino(BackupService::SaveTargetPicker selector) { m_selectorDestino = std::move(selector); }
    void setSelectorBackup(BackupService::BackupFilePicker selector) { m_selectorBackup = std::move(selector); }

    BusyButton *botonCrearBackup() const { return m_crear; }
    BusyButton *botonRestaurar() const { return m_restaurar; }
    QPushButton *botonResetear() const { return m_resetear; }
    ConfiguracionBackupAutomaticoWidget *backupAutomatico() const { return m_automatico; }
    // The database card's values: "Versión", "Tamaño", "Última modificación", "Ubicación".
    QString valorBaseDeDatos(const QString &etiqueta) const;
    // The last-backup box while it is shown: "Fecha", "Tamaño".
    QWidget *cajaUltimoBackup() const;
    QString valorUltimoBackup(const QString &etiqueta) const;
    // Why the check after the start could not be done, while the database card says so; else empty.
    QString avisoSinVerificar() const;
    bool isCreatingBackup() const { return m_isCreatingBackup; }
    // While a restore of this window runs, begun here or before the section was last left.
    bool isRestoring() const;
    // Its steps and "Cancelar", shown while it runs.
    StepProgress *progresoRestauracion() const { return m_progreso; }
    // The dialog of the reset chain or of the restore that is open, if any.
    QDialog *dialogoAbierto() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _cargarSystemInfo();
    void _mostrarVerificacion();
    void _createBackup();
    void _restoreBackup();
    void _restaurarConfirmado();
    void _seguirRestauracion(RestauracionEnCurso *restauracion);
    void _mostrarDialogoResetear();
    void _mostrarDialogoAceptoRiesgo();
    void _mostrarDialogoConfirmacionFinal();
    void _ejecutarFactoryReset();
    void _mostrarUbicacion(const QString &ruta);
    void _actualizarBotones();
    void _abrir(QDialog *dialogo);
    SectionCard *_construirInfoCard(const QString &icono, const QString &titulo,
                                    const QList<QPair<QString, QLabel **>> &filas);
    QWidget *_construirBackupCard();
    QWidget *_construirAboutCard();
    QWidget *_construirResetSection();

    SistemaService m_service;
    BackupService::SaveTargetPicker m_selectorDestino;
    BackupService::BackupFilePicker m_selectorBackup;
    bool m_isCreatingBackup = false;
    QPointer<RestauracionEnCurso> m_restauracion;
    bool m_focoACancelar = false;
    std::optional<QString> m_lastBackupPath;
    QPointer<QDialog> m_dialogo;

    QLabel *m_dbVersion = nullptr;
    QLabel *m_dbTamano = nullptr;
    QLabel *m_dbModificado = nullptr;
    QLabel *m_dbUbicacion = nullptr;
    CajaAviso *m_sinVerificar = nullptr;
    QLabel *m_sinVerificarMotivo = nullptr;
    CajaAviso *m_ultimo = nullptr;
    QLabel *m_ultimoFecha = nullptr;
    QLabel *m_ultimoTamano = nullptr;
    BusyButton *m_crear = nullptr;
    BusyButton *m_restaurar = nullptr;
    StepProgress *m_progreso = nullptr;
    QPushButton *m_resetear = nullptr;
    QPushButton *m_licencia = nullptr;
    ConfiguracionBackupAutomaticoWidget *m_automatico = nullptr;
};
