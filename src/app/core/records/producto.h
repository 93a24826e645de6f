#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

class ResultRow;

// An inventory article (`inventario`). Equal by id only.
struct Producto {
    std::optional<qint64> id;
    QString nombre;
    std::optional<QString> descripcion;
    std::optional<QString> codigoInterno;
    qint64 stockActual = 0;
    qint64 stockMinimo = 5;
    std::optional<double> precioCompra;
    double precioVenta = 0.0;
    std::optional<QString> ubicacion;
    std::optional<QString> fotoPath;
    // Stored texts, held unchanged.
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static Producto fromMap(const QVariantMap &map);
    // The same rules over a statement's current row (typed list loads, Database::rawQueryList).
    static Producto fromRow(const ResultRow &row);
    QVariantMap toMap() const;
    bool operator==(const Producto &o) const { return id == o.id; }
    QString toString() const;
};

// Its members are Qt values and std::optional of them, so Qt containers may move it as bytes
// (lists loaded row by row grow by realloc instead of moving each record).
Q_DECLARE_TYPEINFO(Producto, Q_RELOCATABLE_TYPE);
