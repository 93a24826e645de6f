#pragma once

#include "shared/widgets/form_dialog.h"

#include <optional>

class BusyButton;
class TextField;

// Writes a new quick note ("Nueva nota") or edits one ("Editar nota"): one field of at most 200
// characters with its counter. "Guardar nota" stores the trimmed text through the dashboard
// holder, closes the dialog and shows "✅ Nota guardada" or "✅ Nota actualizada" on the window
// under it; a failure keeps it open with "❌ Error al guardar la nota: " and why (a refusal alone,
// orange: MessageBar::failure). The close button, "Cancelar"
// and Escape close it without an answer.
class NotaDialog : public FormDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCaracteres = 200;

    // Without `notaId` it creates a note, with it it edits that note starting from `textoInicial`.
    explicit NotaDialog(std::optional<qint64> notaId = std::nullopt, const QString &textoInicial = QString(),
                        QWidget *parent = nullptr);

    // Whether the note was stored; the dialog is then accepted.
    bool guardada() const { return m_guardada; }

    TextField *notaField() const { return m_nota; }
    BusyButton *guardarButton() const { return m_guardar; }

private:
    void _guardarNota();
    void _setGuardando(bool guardando);

    std::optional<qint64> m_notaId;
    TextField *m_nota = nullptr;
    BusyButton *m_guardar = nullptr;
    bool m_guardada = false;
};

// Opens the note dialog over `parent` and returns at once, so that the button that opened it is not
// held up; the dialog saves through the holder (the notes list follows it) and deletes itself when
// it closes.
NotaDialog *mostrarNotaDialog(QWidget *parent, std::optional<qint64> notaId = std::nullopt,
                              const QString &textoInicial = QString());
