#pragma once

// The CSV files the program writes, read back by the readers our users' tools rely on: Python's
// csv module and LibreOffice. Each answers the records as lists of fields, or nothing when the
// reader is not installed (the caller skips); a reader that runs and fails stops the test.
#include "core/utils/csv_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

namespace LectoresExternos {

// Python's csv.reader over the file read as UTF-8 (a byte-order mark dropped), after skipping
// `saltarLineas` lines.
inline std::optional<QList<QStringList>> pythonCsv(const QString &ruta, QChar separador, int saltarLineas = 0)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return std::nullopt;
    const char *script = R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    for _ in range(int(sys.argv[3])):
        f.readline()
    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], strict=True))))
)";
    QProcess py;
    py.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), ruta, QString(separador),
                      QString::number(saltarLineas)});
    if (!py.waitForFinished(60000) || py.exitCode() != 0)
        qFatal("python3 no pudo leer %s: %s", qPrintable(ruta), py.readAllStandardError().constData());
    QList<QStringList> filas;
    for (const QJsonValue &fila : QJsonDocument::fromJson(py.readAllStandardOutput()).array()) {
        QStringList campos;
        for (const QJsonValue &campo : fila.toArray())
            campos << campo.toString();
        filas << campos;
    }
    return filas;
}

// LibreOffice opens the file as CSV (UTF-8, `separador`, from line `desdeLinea` counted from 1,
// every one of the first 40 columns as text so nothing is reinterpreted) and saves it again as
// CSV, which is read back. A line break inside a field comes back as LF (see saltosDeCelda).
inline std::optional<QList<QStringList>> libreOfficeCsv(const QString &ruta, QChar separador, int desdeLinea = 1)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return std::nullopt;
    QStringList formatos;
    for (int c = 1; c <= 40; ++c)
        formatos << QStringLiteral("%1/2").arg(c);
    const QString filtroEntrada = QStringLiteral("CSV:%1,34,76,%2,%3")
                                      .arg(int(separador.unicode()))
                                      .arg(desdeLinea)
                                      .arg(formatos.join(QLatin1Char('/')));
    QTemporaryDir perfil;
    QTemporaryDir salida;
    // A copy with a plain name, so the output's name is known whatever the input is called.
    const QString entrada = salida.filePath(QStringLiteral("entrada.csv"));
    QFile::copy(ruta, entrada);
    const QString destino = salida.filePath(QStringLiteral("lo"));
    QProcess p;
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil.path()).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--infilter=") + filtroEntrada,
                      QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                      QStringLiteral("--outdir"), destino, entrada});
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        qFatal("soffice falló con %s: %s", qPrintable(ruta), p.readAllStandardError().constData());
    const QString convertido = QDir(destino).filePath(QStringLiteral("entrada.csv"));
    if (!QFileInfo::exists(convertido))
        qFatal("soffice no escribió %s", qPrintable(convertido));
    return CsvReader::readFile(convertido);
}

// A cell keeps a line break as LF, however the file wrote it: the fields as LibreOffice shows
// them, to compare with what it read.
inline QStringList saltosDeCelda(QStringList campos)
{
    for (QString &c : campos)
        c.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return campos;
}

} // namespace LectoresExternos
