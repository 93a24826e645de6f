#pragma once

// Answers the yes/no questions (ConfirmDialog) that open while it lives, the way a user would,
// and keeps what they asked: for pages that ask before leaving, deleting or discarding.
#include "shared/widgets/confirm_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class RespondedorConfirmacion : public QObject {
public:
    explicit RespondedorConfirmacion(bool confirmar) : m_confirmar(confirmar)
    {
        connect(&m_reloj, &QTimer::timeout, this, [this] {
            auto *d = qobject_cast<ConfirmDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            preguntas << d->titleLabel()->text();
            (m_confirmar ? d->confirmButton() : d->cancelButton())->click();
        });
        m_reloj.start(10);
    }
    // The titles of the questions answered, oldest first.
    QStringList preguntas;

private:
    bool m_confirmar;
    QTimer m_reloj;
};
