/*
 * Builds a list of radio buttons for picking one technician or all of them, or a notice when no
 * names come in, and passes a click to the caller's callback before accepting the dialog.
 */
#include "modules/ordenes/widgets/tecnico_filter_dialog.h"

#include "shared/widgets/quorv_theme.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TecnicoFilterDialog::TecnicoFilterDialog(const QStringList &tecnicos, const std::optional<QString> &actual,
                                         Eleccion alElegir, QWidget *parent)
    : FormDialog(QStringLiteral("Filtrar por técnico"), parent)
{
    setObjectName(QStringLiteral("tecnicoFilterDialog"));
    QVBoxLayout *col = contentLayout();
    col->setSpacing(4);
    auto *contenido = col->parentWidget();
    contenido->setMinimumWidth(300 + 48);
    if (tecnicos.isEmpty()) {
        auto *nada = new QLabel(QStringLiteral("No hay técnicos asignados"), contenido);
        nada->setAccessibleName(nada->text());
        QuorvTheme::setTextStyle(nada, TextRole::BodyMedium);
        col->addWidget(nada);
    } else {
        auto agregar = [&](const QString &texto, const std::optional<QString> &valor) {
            auto *op = new QRadioButton(texto, contenido);
            op->setAccessibleName(texto);
            // Compares optionals, so an empty actual checks only the first entry and "Ana" only
            // the entry of that name. A name that is not in the list leaves every button
            // unchecked.
            op->setChecked(valor == actual);
            col->addWidget(op);
            m_opciones.append(op);
            // valor and alElegir are captured by copy because a click comes after the
            // constructor's references are gone.
            connect(op, &QRadioButton::clicked, this, [this, valor, alElegir] {
                if (alElegir)
                    alElegir(valor);
                accept();
            });
        };
        agregar(QStringLiteral("Todos los técnicos"), std::nullopt);
        auto *linea = new QFrame(contenido);
        linea->setFrameShape(QFrame::HLine);
        col->addWidget(linea);
        for (const QString &t : tecnicos)
            agregar(t, t);
    }
    addButtons(QStringLiteral("Cerrar"), ButtonVariant::Text, QString());
}
