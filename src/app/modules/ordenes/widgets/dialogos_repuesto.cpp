/*
 * Builds the two dialogs through which a part enters an order and returns them without opening
 * them. elegirOrigen turns a click on one of two panels into a call of the matching callback, made
 * once the dialog has closed. externo collects name, quantity and unit price, checks them together
 * at each press of its button and hands them to its callback when they pass. Neither keeps state
 * of its own: the handlers capture what they need by value, and `contexto` bounds the life of
 * their connections.
 */
#include "modules/ordenes/widgets/dialogos_repuesto.h"

#include "core/utils/text_fold.h"
#include "modules/ordenes/widgets/ingreso_secciones.h"
#include "core/records/orden_montos.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace DialogosRepuesto {

FormDialog *elegirOrigen(QWidget *padre, QObject *contexto, std::function<void()> desdeStock,
                         std::function<void()> externo)
{
    auto *d = new FormDialog(QStringLiteral("¿Cómo querés agregar el repuesto?"), padre);
    d->setObjectName(QStringLiteral("origenRepuesto"));
    d->addCloseButton();
    ClickablePanel *stock =
        IngresoUi::opcion(QStringLiteral("inventory_2"), ThemeColor::Primary, QStringLiteral("Buscar en inventario"),
                          QStringLiteral("Usa y descuenta del stock existente"), d);
    ClickablePanel *fuera =
        IngresoUi::opcion(QStringLiteral("shopping_cart"), ThemeColor::Muted, QStringLiteral("Repuesto externo"),
                          QStringLiteral("Comprado especialmente, no está en stock"), d);
    stock->setObjectName(QStringLiteral("desdeStock"));
    fuera->setObjectName(QStringLiteral("externo"));
    d->contentLayout()->addWidget(stock);
    d->contentLayout()->addWidget(fuera);
    // The connection belongs to `contexto`, so a click does nothing more once that object is
    // destroyed, even if the dialog still stands.
    QObject::connect(stock, &QAbstractButton::clicked, contexto, [d, contexto, desdeStock] {
        d->close();
        // A zero timer runs the callback on a later turn of the event loop, after close() and this
        // click have returned. With `contexto` as its receiver the call is dropped if that object
        // dies in between.
        QTimer::singleShot(0, contexto, desdeStock);
    });
    QObject::connect(fuera, &QAbstractButton::clicked, contexto, [d, contexto, externo] {
        d->close();
        QTimer::singleShot(0, contexto, externo);
    });
    return d;
}

FormDialog *externo(QWidget *padre, QObject *contexto, Precio regla,
                    std::function<void(const QString &, int, double)> agregar)
{
    auto *d = new FormDialog(QStringLiteral("Repuesto externo"), padre);
    d->setObjectName(QStringLiteral("repuestoExterno"));
    d->setTitleIcon(QStringLiteral("shopping_cart"));
    auto *nota = IngresoUi::etiqueta(QStringLiteral("Este repuesto fue comprado especialmente para esta reparación y "
                                                    "no se descontará del inventario."),
                                     TextRole::BodySmall, d);
    QuorvTheme::setTone(nota, QStringLiteral("muted"));
    d->contentLayout()->addWidget(nota);
    auto *nombre = new TextField(QStringLiteral("Nombre del repuesto *"), d);
    nombre->setObjectName(QStringLiteral("nombreRepuesto"));
    nombre->setHint(QStringLiteral("Ej: Pantalla Samsung A54"));
    d->contentLayout()->addWidget(nombre);
    auto *cantidad = new TextField(QStringLiteral("Cantidad *"), d);
    cantidad->setObjectName(QStringLiteral("cantidadRepuesto"));
    cantidad->setText(QStringLiteral("1"));
    auto *precio = new TextField(QStringLiteral("Precio unitario *"), d);
    precio->setObjectName(QStringLiteral("precioRepuesto"));
    auto *fila = new QHBoxLayout;
    fila->setSpacing(16);
    fila->addWidget(cantidad, 1, Qt::AlignTop);
    fila->addWidget(precio, 2, Qt::AlignTop);
    d->contentLayout()->addLayout(fila);
    QPushButton *boton = d->addButtons(QStringLiteral("Agregar"));
    // Cuts the button's connections to the dialog itself, so that a press cannot close it before
    // the checks below have passed.
    QObject::disconnect(boton, nullptr, d, nullptr);
    QObject::connect(boton, &QPushButton::clicked, contexto, [d, nombre, cantidad, precio, regla, agregar] {
        const QString n = nombre->text().trimmed();
        const int q = cantidad->text().trimmed().toInt();
        const double p = precio->text().trimmed().toDouble();
        nombre->setErrorText(TextFold::enBlanco(n) ? QStringLiteral("Campo requerido") : QString());
        cantidad->setErrorText(OrdenMontos::errorCantidad(cantidad->text()).value_or(QString()));
        std::optional<QString> errorPrecio =
            OrdenMontos::errorMontoRequerido(precio->text(), OrdenMontos::kCampoPrecio);
        // With MayorQueCero a 0 that got past the amount check is refused here, while DesdeCero
        // lets it through as a free part. The negated comparison refuses a NaN as well.
        if (!errorPrecio && regla == Precio::MayorQueCero && !(p > 0.0))
            errorPrecio = QStringLiteral("El precio unitario debe ser mayor a 0");
        // Both fit on their own; their product must fit too.
        if (!errorPrecio && cantidad->errorText().isEmpty())
            errorPrecio = OrdenMontos::errorLinea(q, p);
        // An error of the product is shown at the price too, and an empty text removes the mark
        // left by an earlier press.
        precio->setErrorText(errorPrecio.value_or(QString()));
        if (n.isEmpty() || errorPrecio || !cantidad->errorText().isEmpty()) {
            MessageBar::warning(d, QStringLiteral("Completá todos los campos correctamente"));
            return;
        }
        // The dialog is accepted before the callback runs, so whatever `agregar` does happens
        // after the form has ended.
        d->accept();
        agregar(n, q, p);
    });
    return d;
}

} // namespace DialogosRepuesto
