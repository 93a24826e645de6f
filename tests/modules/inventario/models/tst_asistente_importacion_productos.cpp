// The product import wizard's rules apart from its widgets, over the program's own template and
// a LibreOffice workbook: the mapping count, the required name, the preview's columns and cells.
#include "../inventario_fixture.h"
#include "modules/inventario/models/asistente_importacion_productos.h"
#include "modules/inventario/services/import_export_productos_service.h"

#include <QTemporaryDir>
#include <QtTest>

using Asistente = AsistenteImportacionProductos;
using Svc = ImportExportProductosService;

class TstAsistenteImportacionProductos : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    Asistente conAnalisis(const QString &archivo)
    {
        Asistente a;
        try {
            a.tomarAnalisis(Svc::analizarArchivoSync(archivo));
        } catch (const std::exception &) {
            qFatal("el análisis falló: %s", qPrintable(archivo));
        }
        return a;
    }

private Q_SLOTS:
    void tablaDeCampos()
    {
        QStringList claves, visibles;
        for (const Asistente::Campo &c : Asistente::campos()) {
            claves << c.clave;
            visibles << Asistente::etiquetaVisible(c);
        }
        QCOMPARE(claves, Svc::campos());
        QCOMPARE(visibles.at(6), QStringLiteral("Precio de venta"));
        QVERIFY(Asistente::campos().at(0).requerido && Asistente::campos().at(6).requerido);
    }

    // The template as written: all eight columns found; clearing one makes one fewer, mapping
    // it again eight.
    void plantillaCuentaColumnas()
    {
        const std::optional<QString> plantilla = Svc::crearTemplateExcel(m_dir.path());
        QVERIFY(plantilla);
        Asistente a = conAnalisis(*plantilla);
        QCOMPARE(a.paso(), Asistente::Mapeo);
        QCOMPARE(a.columnasDetectadas(), 8);
        QVERIFY(a.columnaDe("descripcion"));
        QVERIFY(a.nombreMapeado());

        a.setMapeo("descripcion", std::nullopt);
        QCOMPARE(a.columnasDetectadas(), 7);
        a.setMapeo("descripcion", QString("descripcion"));
        QCOMPARE(a.columnasDetectadas(), 8);
        // The analysis keeps its own suggestion.
        a.setMapeo("ubicacion", std::nullopt);
        QCOMPARE(a.analisis()->suggestedMapping.value("ubicacion"), std::optional<QString>("ubicacion"));
    }

    void nombreObligatorio()
    {
        Asistente a = conAnalisis(*Svc::crearTemplateExcel(m_dir.path()));
        a.setMapeo("nombre", std::nullopt);
        QVERIFY(!a.nombreMapeado());
        QCOMPARE(a.continuar(), std::optional<QString>("El campo \"Nombre\" es obligatorio"));
        QCOMPARE(a.paso(), Asistente::Mapeo);

        // Only the name: an unmapped sale price goes on to the preview.
        a.setMapeo("nombre", QString("nombre"));
        a.setMapeo("precio_venta", std::nullopt);
        QCOMPARE(a.continuar(), std::nullopt);
        QCOMPARE(a.paso(), Asistente::VistaPrevia);
        a.volver();
        QCOMPARE(a.paso(), Asistente::Mapeo);
        QCOMPARE(a.mapeo().value("precio_venta"), std::nullopt); // kept as the user left it
        a.volver();
        QCOMPARE(a.paso(), Asistente::Archivo);
        QVERIFY(a.analisis());
    }

    // A mapping to a header the file does not have counts for nothing and is cleared.
    void mapeoAjeno()
    {
        Asistente a = conAnalisis(*Svc::crearTemplateExcel(m_dir.path()));
        a.setMapeo("descripcion", QString("Columna que no existe"));
        QCOMPARE(a.columnaDe("descripcion"), std::nullopt);
        QCOMPARE(a.columnasDetectadas(), 7);
        QVERIFY(a.quitarMapeosAjenos());
        QCOMPARE(a.mapeo().value("descripcion"), std::nullopt);
        QVERIFY(!a.quitarMapeosAjenos());
    }

    // The preview of a workbook saved by LibreOffice (title row, empty row, then the table):
    // one column per mapped field, at most five rows, each cell by the cell-text rule.
    void vistaPreviaLibreOffice()
    {
        Asistente a = conAnalisis(datoPrueba("inventario", "catalogo_libreoffice.xlsx"));
        QCOMPARE(a.analisis()->headers.first(), QStringLiteral("Artículo"));
        QCOMPARE(a.analisis()->previewRows.size(), 5);
        QStringList columnas;
        for (const Asistente::Campo &c : a.columnasVistaPrevia())
            columnas << c.clave;
        // Every column of the file is suggested ("Observaciones" for the description); no
        // header names a minimum stock.
        QCOMPARE(columnas, (QStringList{"nombre", "descripcion", "codigo_interno", "stock_actual", "precio_compra",
                                        "precio_venta", "ubicacion"}));
        QCOMPARE(a.celdaVistaPrevia(0, "nombre"), QStringLiteral("Cable HDMI 2m"));
        QCOMPARE(a.celdaVistaPrevia(0, "codigo_interno"), QStringLiteral("CAB-01"));
        QCOMPARE(a.celdaVistaPrevia(1, "codigo_interno"), QStringLiteral("7"));
        QCOMPARE(a.celdaVistaPrevia(1, "precio_compra"), QString()); // empty cell
        QCOMPARE(a.celdaVistaPrevia(2, "codigo_interno"), QStringLiteral("007"));
        QCOMPARE(a.celdaVistaPrevia(5, "nombre"), QString()); // beyond the five rows
        a.setMapeo("ubicacion", std::nullopt);
        for (const Asistente::Campo &c : a.columnasVistaPrevia())
            QVERIFY(c.clave != "ubicacion");
    }
};

QTEST_GUILESS_MAIN(TstAsistenteImportacionProductos)
#include "tst_asistente_importacion_productos.moc"
