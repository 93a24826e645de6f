#pragma once

#include "shared/widgets/form_dialog.h"

class QLineEdit;
class QPushButton;

// The factory reset's chain of dialogs, in the kit's dialog grammar ("Cancelar" at the left, the
// choices at the right, red only for what destroys); none closes on a click outside it or on
// Escape.
//
// Step 1: "¿Ya hiciste un backup de los datos?" — "Sí, ya hice backup" (to step 3), "No hice
// backup" (to step 2), "Cancelar". The dialog's result() tells which: one of Respuesta.
class DialogoBackupConfirmacion : public FormDialog {
    Q_OBJECT
public:
    enum Respuesta { Cancelar = 0, HiceBackup = 10, NoHiceBackup = 11 };
    explicit DialogoBackupConfirmacion(QWidget *parent = nullptr);
    QPushButton *botonCancelar() const { return m_cancelar; }

    // The tinted box under the title "Resetear datos" that steps 1 and 2 share.
    static QWidget *advertencia(QWidget *parent);

protected:
    void reject() override;

private:
    QPushButton *m_si;
    QPushButton *m_no;
    QPushButton *m_cancelar;
};

// Step 2, for users who made no backup: "Volver" and "Cancelar" end the chain, "Acepto el
// riesgo" goes on to step 3 (result() Accepted).
class DialogoAceptoRiesgo : public FormDialog {
    Q_OBJECT
public:
    explicit DialogoAceptoRiesgo(QWidget *parent = nullptr);
    QPushButton *botonCancelar() const { return m_cancelar; }

protected:
    void reject() override;

private:
    QPushButton *m_volver;
    QPushButton *m_acepto;
    QPushButton *m_cancelar;
};

// Step 3: the user types "Borrar todo" (blanks around it allowed, letter case exact) to enable
// "Sí, borrar todo" (result() Accepted).
class DialogoBorrarBD : public FormDialog {
    Q_OBJECT
public:
    static inline const QString kFrase = QStringLiteral("Borrar todo");
    static inline const QString kConfirmar = QStringLiteral("Sí, borrar todo");
    static inline const QString kEscribir = QStringLiteral("Escribe \"Borrar todo\" para continuar");

    explicit DialogoBorrarBD(QWidget *parent = nullptr);
    QLineEdit *campo() const { return m_campo; }
    QPushButton *botonConfirmar() const { return m_confirmar; }
    QPushButton *botonCancelar() const { return m_cancelar; }
    bool coincide() const { return m_coincide; }

    static bool fraseCorrecta(const QString &texto) { return texto.trimmed() == kFrase; }

protected:
    void reject() override;

private:
    void _verificarTexto();

    QLineEdit *m_campo;
    QPushButton *m_confirmar;
    QPushButton *m_cancelar;
    bool m_coincide = false;
};
