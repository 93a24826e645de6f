#pragma once

#include "core/utils/app_error.h"
#include "support/archivos_prueba.h"
#include "support/tabular_prueba.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

inline QString fixture(const QString &name)
{
    return datoPrueba(QStringLiteral("readers"), name);
}

inline QByteArray fixtureBytes(const QString &name)
{
    QFile f(fixture(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// Runs `fn` and answers the AppError message it throws, or a marker when it throws nothing.
template <typename Fn> QString errorOf(Fn fn)
{
    try {
        fn();
    } catch (const AppError &e) {
        return e.message();
    }
    return QStringLiteral("<sin error>");
}
