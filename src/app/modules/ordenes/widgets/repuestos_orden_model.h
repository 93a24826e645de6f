#pragma once

#include "core/records/orden_montos.h"
#include <QList>
#include <QVariantMap>

#include <QAbstractListModel>

// One part line of a saved order as the parts card shows it.
struct LineaRepuesto {
    qint64 id = 0;
    int cantidad = 0;
    double precioUnitario = 0.0;
    bool externo = false;
    QString nombre;  // the product's name, else the external name, else "Sin nombre"

    double subtotal() const { return OrdenMontos::redondear(cantidad * precioUnitario); }
    static LineaRepuesto fromMap(const QVariantMap &fila);
};

// The part lines of one order, newest first, read once per load (never on a repaint).
// DisplayRole answers the line's visible text ("2x Pantalla  $40.00").
class RepuestosOrdenModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Rol { LineaRole = Qt::UserRole + 1 };

    explicit RepuestosOrdenModel(QObject *parent = nullptr);

    void setRepuestos(const QList<QVariantMap> &filas);
    const QList<LineaRepuesto> &lineas() const { return m_lineas; }
    double costoTotal() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    static QString textoLinea(const LineaRepuesto &linea);

private:
    QList<LineaRepuesto> m_lineas;
};

Q_DECLARE_METATYPE(LineaRepuesto)
