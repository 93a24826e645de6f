// The one tabular import behind the customer and product imports, over real files in a temporary
// folder: the header row found (row 1, under a title, none), the folded suggestion (accents, case,
// one field per header, exact names first), repeated headers, and the table a confirmed mapping
// gives (its failures, its row numbers and columns).
#include "core/utils/app_error.h"
#include "core/utils/importacion_tabular.h"
#include "support/archivos_prueba.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small import of four fields over the customers' bounds (name 200 characters, notes 2 000).
const DefinicionImportacion &definicion()
{
    static const DefinicionImportacion d{
        QStringLiteral("clientes"),
        {
            {QStringLiteral("nombre"), QStringLiteral("Nombre"), {"nombre", "name", "cliente"}, true},
            {QStringLiteral("telefono"), QStringLiteral("Teléfono"), {"teléfono", "tel", "celular"}},
            {QStringLiteral("email"), QStringLiteral("Email"), {"email", "mail", "correo"}},
            {QStringLiteral("notas"), QStringLiteral("Notas"), {"notas", "obs"}},
        }};
    return d;
}

// "campo=header" for each mapped field, in field order, joined by "; ".
QString textoMapeo(const MapeoImportacion &mapeo)
{
    QStringList out;
    for (const QString &campo : definicion().claves())
        if (const std::optional<QString> h = mapeo.value(campo))
            out << campo + QLatin1Char('=') + *h;
    return out.join(QStringLiteral("; "));
}

} // namespace

class TstImportacionTabular : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void analizar_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<int>("filaEncabezado");
        QTest::addColumn<QString>("mapeo");
        QTest::addColumn<int>("vistaPrevia");

        QTest::newRow("header on row 1")
            << "a.csv" << QByteArray("Nombre,Teléfono,Email\r\nAna,099,a@x.com\r\nBeto,098,b@x.com\r\n") << 0
            << "nombre=Nombre; telefono=Teléfono; email=Email" << 2;
        QTest::newRow("header on row 3, under a title and a blank row")
            << "b.csv"
            << QByteArray("Clientes del taller,,\n,,\nNombre,Celular,Correo\nAna,099,a@x.com\nBeto,098,b@x.com\n") << 2
            << "nombre=Nombre; telefono=Celular; email=Correo" << 2;
        QTest::newRow("no header: the first row")
            << "c.csv" << QByteArray("1,2,3\n4,5,6\n7,8,9\n") << 0 << "" << 2;
        QTest::newRow("folded: accents, case and blanks aside")
            << "d.csv" << QByteArray("  NOMBRE ,TELEFONO,Correo Electrónico,OBS.\nAna,1,a@x.com,x\nBeto,2,b@x.com,y\n")
            << 0 << "nombre=  NOMBRE ; telefono=TELEFONO; email=Correo Electrónico; notas=OBS." << 2;
        // "Tel/Mail" contains a synonym of two fields: it feeds the first only, and "Mail", equal
        // to a synonym, takes the e-mail although it comes later.
        QTest::newRow("one header matching two fields")
            << "e.csv" << QByteArray("Tel/Mail,Nombre,Mail\nAna,1,a@x.com\nBeto,2,b@x.com\n") << 0
            << "nombre=Nombre; telefono=Tel/Mail; email=Mail" << 2;
        QTest::newRow("one header matching two fields, alone")
            << "f.csv" << QByteArray("Tel/Mail,Nombre,Saldo\nAna,1,3\nBeto,2,4\n") << 0
            << "nombre=Nombre; telefono=Tel/Mail" << 2;
        QTest::newRow("repeated header: suggested once")
            << "g.csv" << QByteArray("Nombre,Teléfono,Teléfono\nAna,111,222\nBeto,333,444\n") << 0
            << "nombre=Nombre; telefono=Teléfono" << 2;
        // No stored column takes 2 001 characters: such cells are text, never numbers, and the
        // log line shows them cut.
        const QByteArray ceros(2001, '0');
        QTest::newRow("cells longer than any column")
            << "h.csv" << QByteArray("Nombre," + ceros + "," + ceros + "\nAna,Pérez,Calle 1\nBeto,Gómez,Calle 2\n") << 0
            << "nombre=Nombre" << 2;
        QTest::newRow("workbook with its header on row 1")
            << datoPrueba("clientes", "clientes_openpyxl.xlsx") << QByteArray() << 0
            << "nombre=Nombre Completo; telefono=Celular; email=E-Mail; notas=Observaciones" << 5;
    }

    void analizar()
    {
        QFETCH(QString, archivo);
        QFETCH(QByteArray, contenido);
        QFETCH(int, filaEncabezado);
        QFETCH(QString, mapeo);
        QFETCH(int, vistaPrevia);
        QTemporaryDir dir;
        if (!contenido.isEmpty())
            archivo = escribirArchivo(dir.filePath(archivo), contenido);

        const TabularRows filas = ImportacionTabular::leer(archivo, ImportacionTabular::kFilasAnalisis);
        QStringList log;
        const AnalisisTabular r = ImportacionTabular::analizarFilas(archivo, filas, definicion(), &log);
        QCOMPARE(r.filaEncabezado, filaEncabezado);
        QCOMPARE(r.headers, ImportacionTabular::textosEncabezado(filas[filaEncabezado]));
        QCOMPARE(textoMapeo(r.suggestedMapping), mapeo);
        QCOMPARE(r.suggestedMapping.keys().size(), definicion().campos.size());
        QCOMPARE(r.previewRows.size(), vistaPrevia);
        QCOMPARE(r.previewRows.first(), filas[filaEncabezado + 1]);
        QCOMPARE(log.size(), 1);
        QVERIFY2(log.first().startsWith(QStringLiteral("📋 Header row detectada en fila %1: [").arg(filaEncabezado + 1)),
                 qPrintable(log.first()));
        QVERIFY(log.first().size() < 500);
    }

    // The table a confirmed mapping gives: the data rows after the detected header row, numbered
    // as the spreadsheet shows them; each mapped field on the first column with its header text.
    void tablaBajoUnTitulo()
    {
        QTemporaryDir dir;
        const QString ruta = escribirArchivo(
            dir.filePath("clientes.csv"),
            "Clientes del taller,,,\n,,,\nNombre,Teléfono,Teléfono,Obs\nAna,111,222,x\n,333,,\nBeto,444,,y\n");
        const MapeoImportacion mapeo{{"nombre", "Nombre"}, {"telefono", "Teléfono"}, {"email", "Correo"},
                                     {"notas", std::nullopt}, {"otro", "Obs"}};
        const TablaImportacion t = ImportacionTabular::tabla(ruta, mapeo, definicion());
        QCOMPARE(t.filaEncabezado, 2);
        QCOMPARE(t.primeraFilaDatos(), 3);
        QCOMPARE(t.filasDatos(), 3);
        QCOMPARE(TablaImportacion::numeroDeFila(t.primeraFilaDatos()), 4);
        QCOMPARE(t.columnas.mapeados(), (QStringList{"nombre", "telefono"}));
        QCOMPARE(t.columnas.de("telefono"), std::optional<int>(1));
        QCOMPARE(t.columnas.de("email"), std::nullopt); // a header the file lacks
        QCOMPARE(t.columnas.de("otro"), std::nullopt);  // not a field of the import
        QCOMPARE(ImportacionTabular::texto(t.filas[3], t.columnas.de("nombre")), std::optional<QString>("Ana"));
        QCOMPARE(ImportacionTabular::texto(t.filas[4], t.columnas.de("nombre")), std::nullopt);
        QCOMPARE(t.logLines, QStringList{"📋 Header row detectada en fila 3: [Nombre, Teléfono, Teléfono, Obs]"});
        // The customers' import writes no such line.
        QVERIFY(ImportacionTabular::tabla(ruta, mapeo, definicion(), false).logLines.isEmpty());
    }

    void tablaQueNoSePuedeImportar_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<MapeoImportacion>("mapeo");
        QTest::addColumn<QString>("fallo");
        QTest::addColumn<QStringList>("log");
        const MapeoImportacion nombre{{"nombre", "Nombre"}};
        QTest::newRow("empty file") << "a.csv" << QByteArray() << nombre
                                    << "El archivo está vacío o no tiene datos" << QStringList{};
        QTest::newRow("header only") << "b.csv" << QByteArray("Nombre,Teléfono,Email\r\n") << nombre
                                     << "El archivo está vacío o no tiene datos"
                                     << QStringList{"📋 Header row detectada en fila 1: [Nombre, Teléfono, Email]"};
        QTest::newRow("required field without a column")
            << "c.csv" << QByteArray("Nombre,Teléfono\nAna,1\n") << MapeoImportacion{{"telefono", "Teléfono"}}
            << "El campo \"Nombre\" es obligatorio" << QStringList{"📋 Header row detectada en fila 1: [Nombre, Teléfono]"};
        QTest::newRow("required field on a header the file lacks")
            << "d.csv" << QByteArray("Nombre,Teléfono\nAna,1\n") << MapeoImportacion{{"nombre", "nombre"}}
            << "El campo \"Nombre\" es obligatorio" << QStringList{"📋 Header row detectada en fila 1: [Nombre, Teléfono]"};
        const QString formato = QStringLiteral("El archivo «e.txt» no tiene un formato compatible; los formatos "
                                               "admitidos son .xlsx, .xls y .csv");
        QTest::newRow("another kind of file")
            << "e.txt" << QByteArray("Nombre\nAna\n") << nombre << "Error al procesar el archivo: " + formato
            << QStringList{"❌ Error al importar: " + formato};
    }

    void tablaQueNoSePuedeImportar()
    {
        QFETCH(QString, archivo);
        QFETCH(QByteArray, contenido);
        QFETCH(MapeoImportacion, mapeo);
        QFETCH(QString, fallo);
        QFETCH(QStringList, log);
        QTemporaryDir dir;
        const QString ruta = escribirArchivo(dir.filePath(archivo), contenido);
        try {
            ImportacionTabular::tabla(ruta, mapeo, definicion());
            QFAIL("the table was made");
        } catch (const ArchivoRechazado &e) {
            QCOMPARE(e.message(), fallo);
            QCOMPARE(e.logLines(), log);
            // Refused as what the user picked or mapped: shown alone, nothing failed.
            QVERIFY(isInputRefusal(e));
        }
    }

    // A text cell longer than any column the program stores is never parsed as a number: it is
    // refused as one, and the sentence shows it cut. Up to that length it is read as always.
    void numeroDeUnaCeldaLarga_data()
    {
        QTest::addColumn<QString>("celda");
        QTest::addColumn<bool>("entero");
        QTest::addColumn<QString>("resultado");
        const QString ceros(2001, u'0');
        const QString unos(2001, u'1');
        const QString cortados = QString(60, u'0') + QStringLiteral("…");
        QTest::newRow("ceros, entero") << ceros << true << "«" + cortados + "» no es un número entero";
        QTest::newRow("ceros, número") << ceros << false
                                       << "«" + cortados + "» no es un número válido: usá el punto como separador decimal "
                                                           "y ningún separador de miles (por ejemplo 1234.50)";
        QTest::newRow("unos, número") << unos << false
                                      << "«" + QString(60, u'1') + "…» no es un número válido: usá el punto como "
                                                                   "separador decimal y ningún separador de miles "
                                                                   "(por ejemplo 1234.50)";
        QTest::newRow("2 000 ceros, entero") << QString(2000, u'0') << true << "0";
        QTest::newRow("2 000 ceros, número") << QString(2000, u'0') << false << "0";
    }

    void numeroDeUnaCeldaLarga()
    {
        QFETCH(QString, celda);
        QFETCH(bool, entero);
        QFETCH(QString, resultado);
        const TabularRow fila{QVariant(celda)};
        try {
            const QString leido = entero ? QString::number(*ImportacionTabular::entero(fila, 0))
                                         : QString::number(*ImportacionTabular::numero(fila, 0));
            QCOMPARE(leido, resultado);
        } catch (const AppError &e) {
            QCOMPARE(e.message(), resultado);
        }
    }

    // Texts keep the bounds of the import's table (a hostile file cannot store a huge cell).
    void excedeLargo()
    {
        QCOMPARE(ImportacionTabular::excedeLargo(definicion(), "nombre", QString(200, u'x')), std::nullopt);
        QCOMPARE(ImportacionTabular::excedeLargo(definicion(), "nombre", QString(201, u'x')), std::optional<int>(200));
        QCOMPARE(ImportacionTabular::excedeLargo(definicion(), "notas", QString(2001, u'x')), std::optional<int>(2000));
    }
};

QTEST_GUILESS_MAIN(TstImportacionTabular)
#include "tst_importacion_tabular.moc"
