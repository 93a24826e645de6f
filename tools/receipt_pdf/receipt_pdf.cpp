// receipt_pdf --db FILE --orden ID --paper a4|termica --out FILE.pdf
//
// Writes the intake receipt of one order to a PDF file. The database is opened read-only and the
// workshop record comes from its configuration keys, as in the program. Exit status 0 on
// success, 2 for wrong arguments, 1 when the receipt cannot be made.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_ordenes.h"
#include "core/utils/app_error.h"
#include "core/records/taller_config.h"
#include "modules/ordenes/services/recibo_service.h"
#include "core/records/orden.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>

namespace {

const char *const kUso = "Uso: receipt_pdf --db ARCHIVO --orden ID --paper a4|termica --out ARCHIVO.pdf";

// Returns the code it was given, so that main can print and leave in one statement. The usage line
// follows only status 2, where the arguments were at fault.
int fallar(const QString &mensaje, int codigo)
{
    QTextStream err(stderr);
    err << "receipt_pdf: " << mensaje << Qt::endl;
    if (codigo == 2)
        err << kUso << Qt::endl;
    return codigo;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts and PDF painting need a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable has to be set before it. A
    // value the caller already gave is kept.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("receipt_pdf"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Escribe el recibo de ingreso de una orden en un archivo PDF."));
    parser.addHelpOption();
    const QCommandLineOption db(QStringLiteral("db"), QStringLiteral("Archivo de base de datos."),
                                QStringLiteral("ARCHIVO"));
    const QCommandLineOption orden(QStringLiteral("orden"), QStringLiteral("Id de la orden."), QStringLiteral("ID"));
    const QCommandLineOption paper(QStringLiteral("paper"), QStringLiteral("a4 o termica."), QStringLiteral("PAPEL"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Archivo PDF a escribir."),
                                 QStringLiteral("ARCHIVO"));
    parser.addOptions({db, orden, paper, out});
    // parse() only reports an error, while process() would print and end the program itself with
    // status 1; wrong arguments must give 2 here.
    if (!parser.parse(QGuiApplication::arguments()))
        return fallar(parser.errorText(), 2);
    // Looked at before the required options, so that --help alone succeeds.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << kUso << Qt::endl;
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fallar(QStringLiteral("argumento inesperado: ") + parser.positionalArguments().first(), 2);
    // All four options are required, and the order of this list decides which missing one is
    // named.
    for (const auto *o : {&db, &orden, &paper, &out})
        if (!parser.isSet(*o))
            return fallar(QStringLiteral("falta --") + o->names().first(), 2);

    // "siete" or a number too large for 64 bits leaves ok false; "0" converts well and is refused
    // by the lower limit.
    bool ok = false;
    const qint64 id = parser.value(orden).toLongLong(&ok);
    if (!ok || id < 1)
        return fallar(QStringLiteral("--orden debe ser un número entero positivo, no \"%1\"").arg(parser.value(orden)),
                      2);
    const QString papel = parser.value(paper);
    if (papel != QLatin1String("a4") && papel != QLatin1String("termica"))
        return fallar(QStringLiteral("--paper debe ser a4 o termica, no \"%1\"").arg(papel), 2);
    const QString salida = parser.value(out);
    // An empty value still counts as set, so the loop over the required options lets it through.
    if (salida.isEmpty())
        return fallar(QStringLiteral("--out no puede estar vacío"), 2);

    try {
        SQLiteService::openReadOnly(parser.value(db));
        const std::optional<QVariantMap> fila = SQLiteService::getOrdenById(id);
        if (!fila)
            return fallar(QStringLiteral("no existe la orden %1 en %2").arg(id).arg(parser.value(db)), 1);
        const Orden o = Orden::fromMap(*fila);
        // The whole PDF is made in memory before the output is opened, so a failure here leaves an
        // existing file as it was.
        const QByteArray pdf = ReciboService::generarReciboPdf(o, ReciboService::leerTallerConfig(), papel);

        // QSaveFile writes to a temporary file and puts it in place at commit(). A short write or
        // a failed commit therefore leaves no half-written receipt, and an earlier file under that
        // name survives.
        QSaveFile archivo(salida);
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(pdf) != pdf.size() || !archivo.commit())
            return fallar(QStringLiteral("no se pudo escribir %1: %2").arg(salida, archivo.errorString()), 1);
        QTextStream(stdout) << "Recibo " << o.numeroOrden() << " escrito en " << salida << Qt::endl;
        return 0;
    } catch (const AppError &e) {
        // Exceptions from the database or the receipt code end as a message and status 1.
        return fallar(e.message(), 1);
    } catch (const std::exception &e) {
        return fallar(QString::fromUtf8(e.what()), 1);
    }
}
