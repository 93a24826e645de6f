#pragma once

#include <QString>

#include <functional>

class FormDialog;
class QObject;
class QWidget;

// The two dialogs that add a part to an order: where it comes from, and the form of an external
// part. The intake form keeps the part as a line of its draft; the parts card of a saved order
// writes it at once. Each builds the dialog and hands it back unopened, for its caller to open.
namespace DialogosRepuesto {

// "¿Cómo querés agregar el repuesto?": from stock or external. The choice runs once the dialog
// has closed, so the next dialog opens over the caller and not over this one.
FormDialog *elegirOrigen(QWidget *padre, QObject *contexto, std::function<void()> desdeStock,
                         std::function<void()> externo);

// Whether an external part may cost nothing: one bought for the repair at intake has a price;
// a part added to a saved order may be given for free.
enum class Precio { MayorQueCero, DesdeCero };

// "Repuesto externo": name, quantity and unit price, each refused at its own field when
// "Agregar" is pressed (with an orange bar in the dialog); once all hold the dialog closes and
// `agregar` runs with the trimmed name, the quantity and the price.
FormDialog *externo(QWidget *padre, QObject *contexto, Precio precio,
                    std::function<void(const QString &nombre, int cantidad, double precio)> agregar);

} // namespace DialogosRepuesto
