#pragma once

#include "modules/configuracion/services/sistema_service.h"

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

// A restore started from the system section, kept by the window instead of by the section: it
// goes on when the user leaves the section, a section shown again finds it (deLaVentana) to show
// its step and its "Cancelar", and its end reaches the screen wherever the user is: a refusal or
// its cancellation as a bar of the window, a restore as the window's "Restauración Completa",
// whose "Entendido" restarts the program.
class RestauracionEnCurso : public QObject {
    Q_OBJECT
public:
    // Starts a restore of the backup `elegirArchivo` chooses; the window keeps it.
    static RestauracionEnCurso *iniciar(QWidget *ventana, const SistemaService &servicio,
                                        BackupService::BackupFilePicker elegirArchivo);
    // The window's restore, running or ended with its dialog still open; null when none.
    static RestauracionEnCurso *deLaVentana(QWidget *ventana);

    bool enCurso() const { return m_enCurso; }
    // The step begun (BackupService::kPasosRestauracion, from 1); 0 before the first.
    int paso() const { return m_paso; }
    bool cancelable() const { return m_paso <= BackupService::kPasosCancelables; }
    // Gives the restore up: it ends refused within a second while its backup is still checked.
    void cancelar();
    // "Restauración Completa", or the notice that the program could not restart, while open.
    QDialog *dialogo() const { return m_dialogo; }

Q_SIGNALS:
    void pasoCambiado(int paso);
    void terminada(bool restaurada);

private:
    RestauracionEnCurso(QWidget *ventana, const SistemaService &servicio);
    void _completa();
    void _abrir(QDialog *dialogo);

    QPointer<QWidget> m_ventana;
    SistemaService m_servicio;
    BackupService::Cancelacion m_cancelar;
    bool m_enCurso = true;
    int m_paso = 0;
    QPointer<QDialog> m_dialogo;
};
