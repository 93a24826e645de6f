#pragma once

#include "shared/widgets/form_dialog.h"

#include <QString>

#include <functional>
#include <optional>

class BusyButton;
class ElidedLabel;
class QPushButton;
class TextField;

// Offers, when an order is delivered, to keep how it was fixed as a technical case: a title and
// the solution applied (filled in from the order), with the order's device and reported fault
// shown as they will be stored. "Sí, guardar" stores the case through the dashboard holder (which
// needs the right to edit orders) and closes the dialog accepted; a failure keeps it open with a
// red bar. "No, omitir" (or Escape) closes it without storing anything.
class CrearCasoTecnicoDialog : public FormDialog {
    Q_OBJECT
public:
    // `equipo` is the device's description ("Samsung A52"); each optional value may be absent.
    CrearCasoTecnicoDialog(qint64 ordenId, const std::optional<QString> &problemaReportado,
                           const std::optional<QString> &solucion, const std::optional<QString> &equipo,
                           QWidget *parent = nullptr);

    // Whether a case was stored; the dialog is then accepted.
    bool guardado() const { return m_guardado; }

    TextField *tituloField() const { return m_titulo; }
    TextField *solucionField() const { return m_solucion; }
    // The device and fault chips; nullptr when there is nothing to show.
    ElidedLabel *equipoChip() const { return m_equipoChip; }
    ElidedLabel *fallaChip() const { return m_fallaChip; }
    QPushButton *omitirButton() const { return m_omitir; }
    BusyButton *guardarButton() const { return m_guardar; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _construirUi(const std::optional<QString> &solucion);
    void _guardarCaso();
    void _setGuardando(bool guardando);

    qint64 m_ordenId;
    std::optional<QString> m_problema;
    std::optional<QString> m_equipo;
    TextField *m_titulo = nullptr;
    TextField *m_solucion = nullptr;
    ElidedLabel *m_equipoChip = nullptr;
    ElidedLabel *m_fallaChip = nullptr;
    QPushButton *m_omitir = nullptr;
    BusyButton *m_guardar = nullptr;
    bool m_guardado = false;
};

// Shows the technical-case dialog modally over `parent` for the order being delivered and answers
// whether it stored a case (false when it was closed without one).
bool mostrarDialogCrearCasoTecnico(QWidget *parent, qint64 ordenId, const std::optional<QString> &problemaReportado,
                                   const std::optional<QString> &solucion, const std::optional<QString> &equipo);

// Opens the same dialog over `parent` and returns at once, so the press that asked for it is not
// held; `alCerrar` gets whether a case was stored, when it closes (not once `parent` is gone).
CrearCasoTecnicoDialog *abrirDialogCrearCasoTecnico(QWidget *parent, qint64 ordenId,
                                                    const std::optional<QString> &problemaReportado,
                                                    const std::optional<QString> &solucion,
                                                    const std::optional<QString> &equipo,
                                                    std::function<void(bool guardado)> alCerrar);
