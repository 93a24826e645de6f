#pragma once

#include "core/records/estado_orden.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

// A work order: one row of `ordenes`, plus the customer and equipment fields the order queries
// join in (never written).
struct Orden {
    std::optional<qint64> id;
    qint64 equipoId = 0;
    qint64 clienteId = 0;
    std::optional<QString> tecnicoAsignado;
    QString estado = EstadoOrden::recepcion;
    std::optional<QString> problemaReportado;
    std::optional<QString> diagnostico;
    std::optional<QString> solucion;
    double costoManoObra = 0.0;
    double costoRepuestos = 0.0;
    double costoTotal = 0.0;
    QDateTime fechaIngreso = QDateTime::currentDateTime();
    std::optional<QDateTime> fechaEstimada;
    std::optional<QDateTime> fechaEntrega;
    QDateTime createdAt = QDateTime::currentDateTime();
    QDateTime updatedAt = QDateTime::currentDateTime();
    std::optional<QString> pinEquipo;
    bool requiereRespaldo = false;
    std::optional<QString> datosARespaldar;
    std::optional<double> presupuestoMaximo;
    bool sinLimitePresupuesto = false;
    std::optional<QString> tipoAutorizacion;
    double subtotal = 0.0;
    double descuento = 0.0;
    double impuesto = 0.0;
    double total = 0.0;
    std::optional<QString> clienteNombre;
    std::optional<QString> clienteTelefono;
    std::optional<QString> clienteEmail;
    std::optional<QString> equipoMarca;
    std::optional<QString> equipoModelo;
    std::optional<QString> equipoSerie;

    static Orden fromMap(const QVariantMap &map);
    // The same rules over a statement's current row (typed list loads, Database::rawQueryList).
    static Orden fromRow(const ResultRow &row);
    QVariantMap toMap() const;

    QString numeroOrden() const;
    QString estadoNombre() const { return EstadoOrden::nombrePara(estado); }
    bool estaActiva() const { return estado != EstadoOrden::entregado; }
    // Late once the estimated day (local calendar) has passed; a delivered order never is.
    bool estaAtrasada() const { return estaAtrasada(QDateTime::currentDateTime()); }
    bool estaAtrasada(const QDateTime &now) const;
    qint64 diasDesdeIngreso() const { return diasDesdeIngreso(QDateTime::currentDateTimeUtc()); }
    qint64 diasDesdeIngreso(const QDateTime &now) const;
    QString toString() const;
};

// Its members are Qt values and std::optional of them, so Qt containers may move it as bytes
// (lists loaded row by row grow by realloc instead of moving each record).
Q_DECLARE_TYPEINFO(Orden, Q_RELOCATABLE_TYPE);
