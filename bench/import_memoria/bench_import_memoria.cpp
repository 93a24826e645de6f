// Peak memory of an import, against the decoded size of the file it reads.
//
//   bench_import_memoria [--dir=<folder>]
//
// Writes the files once into <folder> (default bench-data/import_memoria below the working
// directory): realistic ones (50 000 customers as CSV and XLSX, 20 000 products as XLSX) and the
// hostile ones that once took gigabytes (a million-row CSV of 26 MB, a 32 MB CSV, an XLSX of
// 100 KB that unpacks into 6 million tiny shared strings, a small XLSX of 1 000 customers with
// names of a megabyte, an XLSX of some 60 KB whose sheet nests 20 million elements in 60 MB of XML,
// an XLSX of some 60 KB whose one text is 60 MB long).
// Each import then runs in a child process of its own, into an empty database, and reports the
// growth of its peak resident size over the size it had before reading the file, beside the file's decoded size (a
// CSV's bytes; the unpacked sheet and shared strings of an XLSX).
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/csv_writer.h"
#include "core/utils/tabular_file_reader.h"
#include "modules/auth/services/auth_service.h"
#include "modules/clientes/services/import_export_clientes_service.h"
#include "modules/inventario/services/import_export_productos_service.h"
#include "support/sesion_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <unzip.h>
#include <xlsxwriter.h>
#include <zip.h>

namespace {

struct Caso {
    const char *nombre;
    const char *archivo;
    bool productos;
};

const Caso kCasos[] = {
    {"csv_clientes_50k", "clientes_50k.csv", false},
    {"xlsx_clientes_50k", "clientes_50k.xlsx", false},
    {"xlsx_productos_20k", "productos_20k.xlsx", true},
    {"csv_millon_de_filas", "millon_de_filas.csv", false},
    {"csv_32mb", "grande_32mb.csv", false},
    {"xlsx_textos_diminutos", "textos_diminutos.xlsx", false},
    {"xlsx_nombres_de_1mb", "nombres_de_1mb.xlsx", false},
    {"xlsx_xml_anidado", "xml_anidado.xlsx", false},
    {"xlsx_xml_anidado_prod", "xml_anidado.xlsx", true},
    {"xlsx_un_texto_de_60mb", "un_texto_de_60mb.xlsx", false},
};

void silencio(QtMsgType, const QMessageLogContext &, const QString &) {}

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
qint64 estadoKb(const char *clave)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith(clave))
            return linea.mid(qsizetype(std::strlen(clave)) + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Starts the peak resident size again from the present one (the peak of getrusage survives an
// exec, so it would still hold the parent's).
void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// --- The files ---

void escribirXlsx(const QString &ruta, const QStringList &encabezados, const std::function<QStringList(int)> &fila,
                  int filas)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(ruta).constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Hoja1");
    for (int c = 0; c < encabezados.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), encabezados[c].toUtf8().constData(), nullptr);
    for (int r = 0; r < filas; ++r) {
        const QStringList celdas = fila(r);
        for (int c = 0; c < celdas.size(); ++c) {
            bool esNumero = false;
            const double v = celdas[c].toDouble(&esNumero);
            if (esNumero && c >= 3)
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v, nullptr);
            else if (!celdas[c].isEmpty())
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), celdas[c].toUtf8().constData(), nullptr);
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        qFatal("no se pudo escribir %s", qPrintable(ruta));
}

QStringList cliente(int i)
{
    return {QStringLiteral("Cliente %1").arg(i),
            QStringLiteral("Pérez Núñez"),
            QStringLiteral("09%1 %2").arg(i / 1000 % 10).arg(100000 + i),
            QStringLiteral("cliente%1@correo.com").arg(i),
            QStringLiteral("Av. 18 de Julio %1, apto %2").arg(1000 + i % 900).arg(i % 12),
            i % 4 ? QString() : QStringLiteral("Prefiere WhatsApp")};
}

void escribirZip(const QString &ruta, const QList<std::pair<const char *, QByteArray>> &partes)
{
    zipFile zf = zipOpen64(QFile::encodeName(ruta).constData(), APPEND_STATUS_CREATE);
    for (const auto &[nombre, datos] : partes) {
        zip_fileinfo info{};
        zipOpenNewFileInZip64(zf, nombre, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1);
        zipWriteInFileInZip(zf, datos.constData(), unsigned(datos.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

// A package written by hand around the given shared strings and sheet data.
void escribirXlsxAMano(const QString &ruta, const QByteArray &textos, const QByteArray &datos)
{
    const QByteArray ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    escribirZip(
        ruta,
        {{"_rels/.rels", R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                         R"(<Relationship Id="r1" Type=")" +
                             rel + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
         {"xl/workbook.xml", "<workbook " + ns + " xmlns:r=\"" + rel +
                                 "\"><sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"r1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="r1" Type=")" +
              rel +
              R"(/worksheet" Target="worksheets/sheet1.xml"/>)"
              R"(<Relationship Id="r2" Type=")" +
              rel + R"(/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
         {"xl/sharedStrings.xml", "<sst " + ns + ">" + textos + "</sst>"},
         {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData>" + datos + "</sheetData></worksheet>"}});
}

void escribirArchivos(const QDir &dir)
{
    auto falta = [&](const char *nombre) { return !QFile::exists(dir.filePath(QString::fromLatin1(nombre))); };
    const QStringList camposClientes{"Nombre", "Apellido", "Celular", "E-mail", "Dirección", "Observaciones"};
    if (falta("clientes_50k.csv")) {
        QList<QStringList> registros{camposClientes};
        for (int i = 0; i < 50000; ++i)
            registros << cliente(i);
        CsvWriter::writeFile(dir.filePath("clientes_50k.csv"), registros);
    }
    if (falta("clientes_50k.xlsx"))
        escribirXlsx(dir.filePath("clientes_50k.xlsx"), camposClientes, cliente, 50000);
    if (falta("productos_20k.xlsx"))
        escribirXlsx(
            dir.filePath("productos_20k.xlsx"),
            {"Código", "Nombre", "Descripción", "Stock", "Stock mínimo", "Precio compra", "Precio venta", "Ubicación"},
            [](int i) {
                return QStringList{QStringLiteral("P-%1").arg(i, 6, 10, QLatin1Char('0')),
                                   QStringLiteral("Repuesto %1").arg(i),
                                   QStringLiteral("Pieza de recambio número %1 para equipos varios").arg(i),
                                   QString::number(i % 40),
                                   QString::number(5),
                                   QString::number(10 + i % 90),
                                   QString::number(20 + i % 180),
                                   QStringLiteral("Estante %1").arg(i % 30)};
            },
            20000);
    if (falta("millon_de_filas.csv")) {
        QFile f(dir.filePath("millon_de_filas.csv"));
        f.open(QIODevice::WriteOnly);
        f.write("Nombre,Celular\r\n");
        for (int i = 0; i < 1000000; ++i)
            f.write(QByteArray("Cliente ") + QByteArray::number(100000 + i) + "," + QByteArray::number(99000000 + i) +
                    "\r\n");
    }
    if (falta("grande_32mb.csv")) {
        QFile f(dir.filePath("grande_32mb.csv"));
        f.open(QIODevice::WriteOnly);
        f.write("Nombre,Apellido,Celular,E-mail,Direccion,Notas\r\n");
        for (int i = 0; f.size() < 32LL * 1024 * 1024; ++i)
            f.write("Ana,Gil," + QByteArray::number(i) + ",a@b.uy,c,n\r\n");
    }
    if (falta("textos_diminutos.xlsx")) {
        // Six million one-letter strings: 100 MB unpacked from about 100 KB.
        const QByteArray diminuto = "<si><t>a</t></si>";
        escribirXlsxAMano(dir.filePath("textos_diminutos.xlsx"), diminuto.repeated(6'000'000),
                          R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
    }
    if (falta("nombres_de_1mb.xlsx")) {
        QByteArray filas = R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>2</v></c></row>)";
        for (int r = 2; r <= 1001; ++r)
            filas += QStringLiteral(R"(<row r="%1"><c r="A%1" t="s"><v>0</v></c><c r="B%1"><v>%2</v></c></row>)")
                         .arg(r)
                         .arg(99000000 + r)
                         .toUtf8();
        escribirXlsxAMano(
            dir.filePath("nombres_de_1mb.xlsx"),
            "<si><t>" + QByteArray(1024 * 1024, 'A') + "</t></si><si><t>Nombre</t></si><si><t>Celular</t></si>", filas);
    }
    if (falta("un_texto_de_60mb.xlsx")) {
        // One shared string of 60 MB of letters (a package of some 60 KB) as the second row's name.
        escribirXlsxAMano(
            dir.filePath("un_texto_de_60mb.xlsx"),
            "<si><t>Nombre</t></si><si><t>" + QByteArray(60'000'000, 'x') + "</t></si>",
            R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="A2" t="s"><v>1</v></c></row>)");
    }
    if (falta("xml_anidado.xlsx")) {
        // "<a>" twenty million times inside a cell: 60 MB of XML that deflate to about 60 KB.
        escribirXlsxAMano(dir.filePath("xml_anidado.xlsx"), "<si><t>Nombre</t></si>",
                          R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="A2"><v>)" +
                              QByteArray("<a>").repeated(20'000'000));
    }
}

// A CSV's size; the unpacked size of the sheet and shared strings of an XLSX.
qint64 tamanoDecodificado(const QString &ruta)
{
    if (!ruta.endsWith(QLatin1String(".xlsx")))
        return QFileInfo(ruta).size();
    qint64 total = 0;
    unzFile zf = unzOpen64(QFile::encodeName(ruta).constData());
    for (int rc = unzGoToFirstFile(zf); rc == UNZ_OK; rc = unzGoToNextFile(zf)) {
        unz_file_info64 info{};
        char nombre[512];
        unzGetCurrentFileInfo64(zf, &info, nombre, sizeof nombre, nullptr, 0, nullptr, 0);
        const QByteArray n(nombre);
        if (n.contains("sharedStrings") || n.contains("worksheets/sheet"))
            total += qint64(info.uncompressed_size);
    }
    unzClose(zf);
    return total;
}

// --- One import, in the child ---

int medir(const Caso &caso, const QString &carpeta, bool soloLectura)
{
    qInstallMessageHandler(silencio);
    QTemporaryDir base(QDir(carpeta).filePath(QStringLiteral("db-XXXXXX")));
    QDir::setCurrent(base.path());
    SQLiteService::initDB();
    if (!SesionPrueba::entrarComoAdmin())
        qFatal("no se pudo entrar");
    const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(caso.archivo));

    // The reading alone: the rows as the readers hand them over.
    if (soloLectura) {
        reiniciarPico();
        const qint64 antes = estadoKb("VmRSS");
        QString resultado = QStringLiteral("leído");
        try {
            const TabularRows filas = TabularFileReader::read(ruta);
            resultado = QStringLiteral("%1 filas").arg(filas.size());
        } catch (const AppError &e) {
            resultado = QStringLiteral("rechazado: ") + e.message();
        }
        const qint64 pico = std::max<qint64>(0, estadoKb("VmHWM") - antes) * 1024;
        std::printf("%lld %s\n", static_cast<long long>(pico), qPrintable(resultado.left(100)));
        return 0;
    }

    // The whole import, analysis included.
    reiniciarPico();
    const qint64 antes = estadoKb("VmRSS");
    QElapsedTimer reloj;
    reloj.start();
    QString resultado;
    if (caso.productos) {
        try {
            const FileAnalysisProductosResult analisis = ImportExportProductosService::analizarArchivoSync(ruta);
            const ResultadoImportacionProductos r = ImportExportProductosService::aplicarImportacion(
                ImportExportProductosService::prepararImportacion(ruta, analisis.suggestedMapping));
            resultado = QStringLiteral("nuevos %1, errores %2").arg(r.nuevos).arg(r.errores);
        } catch (const std::exception &e) {
            resultado = QStringLiteral("rechazado: ") + errorText(e);
        }
    } else {
        // The window's path: decoded on a worker, written in steps on the event loop.
        std::optional<FileAnalysisResult> analisis;
        try {
            analisis = ImportExportClientesService::analizarConMotivo(ruta);
        } catch (const std::exception &) {
            // The import below refuses the file with its own message.
        }
        QFutureWatcher<ResultadoImportacion> vigia;
        QEventLoop bucle;
        QObject::connect(&vigia, &QFutureWatcherBase::finished, &bucle, &QEventLoop::quit);
        vigia.setFuture(ImportExportClientesService::importarConMapeoAsync(
            analisis ? analisis->suggestedMapping
                     : ImportacionTabular::sugerirMapeo({"Nombre"}, ImportExportClientesService::definicion()),
            ruta));
        if (!vigia.isFinished())
            bucle.exec();
        try {
            const ResultadoImportacion r = vigia.result();
            resultado = QStringLiteral("nuevos %1, errores %2").arg(r.nuevos).arg(r.errores);
        } catch (const std::exception &e) {
            resultado = QStringLiteral("rechazado: ") + errorText(e);
        }
    }
    const qint64 ms = reloj.elapsed();
    const qint64 crecimiento = std::max<qint64>(0, estadoKb("VmHWM") - antes) * 1024;
    std::printf("%lld %lld %s\n", static_cast<long long>(crecimiento), static_cast<long long>(ms),
                qPrintable(resultado.left(100)));
    std::fflush(stdout);
    // Only a signed-in administrator may reset the database.
    SQLiteService::factoryReset();
    AuthService::instance().logout();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString carpeta = QDir::current().absoluteFilePath(QStringLiteral("bench-data/import_memoria"));
    QString caso;
    bool soloLectura = false;
    for (const QString &a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--dir=")))
            carpeta = QDir::current().absoluteFilePath(a.mid(6));
        else if (a.startsWith(QLatin1String("--caso=")))
            caso = a.mid(7);
        else if (a == QLatin1String("--lectura"))
            soloLectura = true;
    }
    if (!caso.isEmpty()) {
        for (const Caso &c : kCasos)
            if (caso == QLatin1String(c.nombre))
                return medir(c, carpeta, soloLectura);
        return 2;
    }
    QDir().mkpath(carpeta);
    escribirArchivos(QDir(carpeta));
    std::printf("%-22s %8s %8s %8s %5s %8s %5s %6s  %s\n", "caso", "archivo", "decodif.", "lectura", "x", "import.",
                "x", "ms", "resultado de la importación");
    std::printf("%-22s %8s %8s %8s %5s %8s %5s\n", "", "MB", "MB", "MB+", "", "MB+", "");
    std::fflush(stdout);
    // Each phase in a process of its own: memory freed by one would hide the next one's peak.
    const auto hijo = [&](const Caso &c, bool lectura) {
        QProcess p;
        QStringList args{QStringLiteral("--dir=") + carpeta, QStringLiteral("--caso=") + QLatin1String(c.nombre)};
        if (lectura)
            args << QStringLiteral("--lectura");
        p.start(app.applicationFilePath(), args);
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    };
    const auto mb = [](qint64 b) { return double(b) / 1048576.0; };
    for (const Caso &c : kCasos) {
        const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(c.archivo));
        const qint64 decodificado = tamanoDecodificado(ruta);
        const QStringList lectura = hijo(c, true).split(u' ');
        const QStringList importacion = hijo(c, false).split(u' ');
        const qint64 l = lectura.value(0).toLongLong();
        const qint64 i = importacion.value(0).toLongLong();
        std::printf("%-22s %8.1f %8.1f %8.1f %5.1f %8.1f %5.1f %6lld  %s\n", c.nombre, mb(QFileInfo(ruta).size()),
                    mb(decodificado), mb(l), decodificado ? double(l) / double(decodificado) : 0.0, mb(i),
                    decodificado ? double(i) / double(decodificado) : 0.0, importacion.value(1).toLongLong(),
                    qPrintable(importacion.mid(2).join(u' ')));
        std::fflush(stdout);
    }
    return 0;
}
