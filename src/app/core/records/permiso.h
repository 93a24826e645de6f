#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// One technician's rights on one module (`permisos`, unique on technician and module).
struct Permiso {
    std::optional<qint64> id;
    qint64 tecnicoId = 0;
    QString modulo;
    bool puedeVer = false;
    bool puedeCrear = false;
    bool puedeEditar = false;
    bool puedeEliminar = false;

    // The five modules of the permission matrix, in its order.
    static const QStringList &modulos();

    static Permiso fromMap(const QVariantMap &map);
    // "Acceso completo", "Solo lectura", "Sin acceso", or the granted rights ("Ver, Crear").
    QString descripcionPermisos() const;
    bool operator==(const Permiso &o) const;
    QString toString() const;
};

size_t qHash(const Permiso &p, size_t seed = 0);
