#pragma once

#include "core/records/backup_automatico_config.h"
#include "modules/configuracion/services/backup_automatico_service.h"

#include <QDateTime>
#include "shared/widgets/section_card.h"
#include "core/utils/reloj.h"
#include <QTime>
#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The "Backups Automáticos" card of the system section: switches automatic backups on and off
// and sets frequency, time, day, destination folder and how many files to keep. Every change
// saves at once (through BackupAutomaticoService, which keeps a run the scheduler recorded
// meanwhile and restarts the scheduler) and shows the schedule in words, the last automatic run
// and when the next backup will be. Users without the right to edit the settings see the same
// card with every control disabled.
class ConfiguracionBackupAutomaticoWidget : public SectionCard {
    Q_OBJECT
public:
    // Opens a time picker set to the given time and returns at once; `alElegir` runs with the
    // chosen time on "Aceptar", not at all when cancelled.
    using SelectorHora = std::function<void(const QTime &actual, std::function<void(const QTime &)> alElegir)>;
    // Shows the folder dialog; nothing when cancelled.
    using SelectorCarpeta = std::function<std::optional<QString>()>;

    explicit ConfiguracionBackupAutomaticoWidget(BackupAutomaticoService service = BackupAutomaticoService(),
                                                 QWidget *parent = nullptr);

    void setReloj(Reloj reloj);
    void setSelectorHora(SelectorHora selector) { m_selectorHora = std::move(selector); }
    void setSelectorCarpeta(SelectorCarpeta selector) { m_selectorCarpeta = std::move(selector); }

    const BackupAutomaticoConfig &config() const { return m_config; }
    QCheckBox *interruptor() const { return m_habilitado; }
    QAbstractButton *botonFrecuencia(const QString &valor) const;
    QPushButton *campoHora() const { return m_hora; }
    QComboBox *diaSemana() const { return m_diaSemana; }
    QComboBox *diaMes() const { return m_diaMes; }
    QPushButton *campoCarpeta() const { return m_carpeta; }
    QSlider *deslizador() const { return m_mantener; }
    QWidget *detalles() const { return m_detalles; }
    QString textoConfiguracionActual() const;
    QString textoProximoBackup() const;
    // Why no automatic backups are being made, as the card shows it; nothing when it shows none.
    std::optional<QString> textoProblema() const;

private:
    void _cargar();
    void _guardarConfiguracion(const BackupAutomaticoConfig::Changes &cambios);
    void _refrescar();
    void _elegirHora();
    void _elegirCarpeta();
    QDateTime ahora() const;

    BackupAutomaticoService m_service;
    BackupAutomaticoConfig m_config;
    Reloj m_reloj;
    SelectorHora m_selectorHora;
    SelectorCarpeta m_selectorCarpeta;
    bool m_puedeEditar = false;
    bool m_llenando = false;

    QCheckBox *m_habilitado = nullptr;
    QWidget *m_detalles = nullptr;
    QButtonGroup *m_frecuencia = nullptr;
    QPushButton *m_hora = nullptr;
    QWidget *m_filaSemana = nullptr;
    QComboBox *m_diaSemana = nullptr;
    QWidget *m_filaMes = nullptr;
    QComboBox *m_diaMes = nullptr;
    QPushButton *m_carpeta = nullptr;
    QSlider *m_mantener = nullptr;
    QLabel *m_valorMantener = nullptr;
    QLabel *m_actual = nullptr;
    QLabel *m_ultimo = nullptr;
    QLabel *m_proximo = nullptr;
    QWidget *m_cajaProblema = nullptr;
    QLabel *m_problema = nullptr;
};
