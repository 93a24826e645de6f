#pragma once

#include "shared/widgets/form_dialog.h"

#include <QStringList>

#include <functional>
#include <optional>

class QRadioButton;

// The order board's technician filter: "Todos los técnicos" and one choice per technician name.
// Choosing hands the name (none for all) to the board at once and closes; "Cerrar" changes nothing.
class TecnicoFilterDialog : public FormDialog {
    Q_OBJECT
public:
    using Eleccion = std::function<void(const std::optional<QString> &)>;

    TecnicoFilterDialog(const QStringList &tecnicos, const std::optional<QString> &actual, Eleccion alElegir,
                        QWidget *parent = nullptr);

    // The choices in order ("Todos los técnicos" first); empty without technicians.
    QList<QRadioButton *> opciones() const { return m_opciones; }

private:
    QList<QRadioButton *> m_opciones;
};
