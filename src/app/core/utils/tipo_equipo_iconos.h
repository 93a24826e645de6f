#pragma once

#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The icon keys an equipment type may store, each with the Lucide icon it shows.
class TipoEquipoIconos {
public:
    TipoEquipoIconos() = delete;

    static inline const QString kPorDefecto = QStringLiteral("laptop");

    // The 126 keys in the order the type dialog offers them, each with its Lucide icon name.
    static const QList<QPair<QString, QString>> &iconos();
    static QStringList claves();
    static bool contiene(const QString &clave);
    // The Lucide icon name of a key; a missing or unknown key shows the laptop.
    static QString nombreIcono(const QString &clave);
    static QIcon icono(const QString &clave, const QColor &color);
};
