/*
 * Runs a backup restore on behalf of a window and carries its news back to it. iniciar() creates
 * the object as the window's child, gives the service two callbacks and a shared cancel flag, and
 * watches the future it returns. Steps come out as pasoCambiado and the end as terminada, with a
 * message bar when the restore threw. The completion callback opens a dialog whose acceptance
 * restarts the program. At the end the object deletes itself unless a dialog is still open.
 */
#include "modules/configuracion/widgets/restauracion_en_curso.h"

#include "core/utils/app_error.h"
#include "modules/configuracion/widgets/dialogo_simple.h"
#include "shared/widgets/message_bar.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QMessageBox>
#include <QWidget>

namespace {
const QColor kVerde(0x2E, 0x7D, 0x32);
} // namespace

RestauracionEnCurso::RestauracionEnCurso(QWidget *ventana, const SistemaService &servicio)
    : QObject(ventana), m_ventana(ventana), m_servicio(servicio),
      m_cancelar(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("restauracionEnCurso"));
}

RestauracionEnCurso *RestauracionEnCurso::deLaVentana(QWidget *ventana)
{
    if (!ventana)
        return nullptr;
    const auto todas = ventana->findChildren<RestauracionEnCurso *>(QString(), Qt::FindDirectChildrenOnly);
    // Children keep the order in which they were added, so the last one is the newest restore.
    return todas.isEmpty() ? nullptr : todas.last();
}

RestauracionEnCurso *RestauracionEnCurso::iniciar(QWidget *ventana, const SistemaService &servicio,
                                                  BackupService::BackupFilePicker elegirArchivo)
{
    auto *r = new RestauracionEnCurso(ventana, servicio);
    // The window can be destroyed, and this object with it, while the service still holds the
    // callbacks; each one checks this pointer first.
    QPointer<RestauracionEnCurso> guardia(r);
    const QFuture<bool> futuro = servicio.restaurarBackup(
        std::move(elegirArchivo),
        [guardia] {
            if (guardia)
                guardia->_completa();
        },
        r->m_cancelar,
        [guardia](int paso) {
            // Steps only move forward: at step 3, a report of 2 or 3 changes nothing and emits
            // nothing.
            if (!guardia || paso <= guardia->m_paso)
                return;
            guardia->m_paso = paso;
            Q_EMIT guardia->pasoCambiado(paso);
        });
    auto *vigia = new QFutureWatcher<bool>(r);
    connect(vigia, &QFutureWatcherBase::finished, r, [r, vigia] {
        bool restaurada = false;
        try {
            // result() rethrows what the restore threw, so `restaurada` then stays false.
            restaurada = vigia->future().result();
        } catch (const std::exception &e) {
            if (r->m_ventana) {
                // Given up by the user: said as it is, not as a failure.
                if (errorText(e) == BackupService::kRestauracionCancelada)
                    MessageBar::warning(r->m_ventana, BackupService::kRestauracionCancelada);
                else
                    MessageBar::failure(r->m_ventana, QStringLiteral("❌ Error al restaurar backup: "), e);
            }
        }
        // Cleared before the signal, so a slot that asks enCurso() already sees the restore as
        // ended.
        r->m_enCurso = false;
        Q_EMIT r->terminada(restaurada);
        if (!r->m_dialogo)
            r->deleteLater();
    });
    // Set after the connection, so that a future that finishes early is still noticed.
    vigia->setFuture(futuro);
    return r;
}

void RestauracionEnCurso::cancelar()
{
    if (m_enCurso && cancelable())
        m_cancelar->store(true);
}

void RestauracionEnCurso::_abrir(QDialog *dialogo)
{
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogo = dialogo;
    dialogo->open();
}

void RestauracionEnCurso::_completa()
{
    if (!m_ventana)
        return;
    QDialog *d = dialogoSimple(m_ventana, QStringLiteral("Restauración Completa"),
                               {QStringLiteral("El backup ha sido restaurado exitosamente."),
                                QStringLiteral("La aplicación se reiniciará para aplicar los cambios.")},
                               QStringLiteral("Entendido"), false, QStringLiteral("check_circle"), kVerde);
    connect(d, &QDialog::accepted, this, [this] {
        if (m_servicio.reiniciarPrograma())
            return;
        // Nothing may be used on the closed database until the user starts the program again.
        if (m_ventana)
            m_ventana->setEnabled(false);
        auto *aviso = new QMessageBox(QMessageBox::Warning, QStringLiteral("Reinicia la aplicación"),
                                      QStringLiteral("No se pudo reiniciar la aplicación. Ciérrala y vuelve a abrirla "
                                                     "para usar los datos restaurados."),
                                      QMessageBox::Ok, nullptr);
        aviso->setAttribute(Qt::WA_DeleteOnClose);
        aviso->setWindowModality(Qt::ApplicationModal);
        // From here dialogo() returns the notice instead of the accepted dialog.
        m_dialogo = aviso;
        aviso->open();
    });
    _abrir(d);
}
