#pragma once

// Files of the tests: scratch files written and read back, and the fixture files kept under
// $QUORVEX_TEST_DATA (set by CTest to tests/data).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Writes `bytes` to `ruta` (replacing it) and answers the path; a test that cannot even write its
// own input stops here.
inline QString escribirArchivo(const QString &ruta, const QByteArray &bytes)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("no se pudo escribir %s", qPrintable(ruta));
    return ruta;
}

// The bytes of `ruta`, empty when it cannot be read.
inline QByteArray leerArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// $QUORVEX_TEST_DATA/<carpeta>/<nombre>.
inline QString datoPrueba(const QString &carpeta, const QString &nombre)
{
    return QDir(qEnvironmentVariable("QUORVEX_TEST_DATA")).filePath(carpeta + QLatin1Char('/') + nombre);
}
