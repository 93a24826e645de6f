// The editor of a saved order's costs, in the two forms its pages use, typed into like a user:
// the figures it shows from labour, discount, the parts' cost and the tax, the refusals it marks
// at the fields, and the amounts and changes it hands the page's save.
#include "modules/ordenes/widgets/editor_costos.h"
#include "core/records/orden_montos.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/text_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

void teclear(TextField *campo, const QString &texto)
{
    campo->lineEdit()->selectAll();
    QTest::keyClick(campo->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(campo->lineEdit(), texto);
}

struct Ventana {
    QWidget ventana;
    EditorCostos *editor;

    explicit Ventana(const EditorCostos::Opciones &opciones)
    {
        auto *col = new QVBoxLayout(&ventana);
        editor = new EditorCostos(opciones, &ventana);
        col->addWidget(editor);
        ventana.resize(700, 500);
        ventana.show();
    }
};

EditorCostos::Opciones desglose()
{
    return {.titulo = QStringLiteral("Costos"),
            .etiquetaManoObra = QStringLiteral("Costo de mano de obra"),
            .iconoManoObra = QStringLiteral("payments"),
            .ayudaDescuento = QStringLiteral("Ingresá 0 si no aplica descuento")};
}

EditorCostos::Opciones lineaImpuesto()
{
    return {.pista = QStringLiteral("0.00"), .enFila = true, .resumen = EditorCostos::Resumen::LineaImpuesto};
}

// The breakdown's rows as shown: caption and value of each visible row, in order.
QStringList filasVisibles(EditorCostos *e)
{
    QStringList out;
    auto *resumen = e->findChild<QWidget *>(QStringLiteral("resumenCostos"));
    for (QLabel *l : resumen->findChildren<QLabel *>())
        if (l->isVisible())
            out << l->text();
    return out;
}

} // namespace

class TstEditorCostos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QuorvTheme::apply(QuorvTheme::lightTheme()); }

    // The breakdown follows every input: discount and tax rows only when they apply.
    void desgloseSigueLoTecleado_data()
    {
        QTest::addColumn<QString>("manoObra");
        QTest::addColumn<QString>("descuento");
        QTest::addColumn<double>("repuestos");
        QTest::addColumn<bool>("conImpuesto");
        QTest::addColumn<QStringList>("filas");
        QTest::addColumn<double>("total");
        QTest::newRow("solo mano de obra")
            << "100" << "0" << 0.0 << false
            << QStringList{"Mano de obra:", "$100.00", "Repuestos:", "$0.00", "TOTAL:", "$100.00"} << 100.0;
        QTest::newRow("descuento e impuesto")
            << "100" << "10" << 50.0 << true
            << QStringList{"Mano de obra:", "$100.00", "Repuestos:", "$50.00", "Descuento:", "$10.00",
                           "Impuesto (18%):", "$25.20", "TOTAL:", "$165.20"}
            << 165.2;
        // A text that is no amount reads as 0 in the figures.
        QTest::newRow("mano de obra rechazada")
            << "5,0,0" << "" << 20.0 << false
            << QStringList{"Mano de obra:", "$0.00", "Repuestos:", "$20.00", "TOTAL:", "$20.00"} << 20.0;
    }
    void desgloseSigueLoTecleado()
    {
        QFETCH(QString, manoObra);
        QFETCH(QString, descuento);
        QFETCH(double, repuestos);
        QFETCH(bool, conImpuesto);
        QFETCH(QStringList, filas);
        QFETCH(double, total);
        Ventana v(desglose());
        EditorCostos *e = v.editor;
        QCOMPARE(e->title(), QStringLiteral("Costos"));
        QCOMPARE(e->campoManoObra()->label(), QStringLiteral("Costo de mano de obra"));
        QVERIFY(!e->lineaImpuesto());
        e->setImpuesto({.habilitado = conImpuesto, .tasa = 18.0});
        e->cargar(0.0, 0.0);
        e->setCostoRepuestos(repuestos);
        QSignalSpy editados(e, &EditorCostos::montosEditados);
        teclear(e->campoManoObra(), manoObra);
        teclear(e->campoDescuento(), descuento);
        QVERIFY(editados.count() > 0);
        QCOMPARE(filasVisibles(e), filas);
        QCOMPARE(e->valorTotal()->text(), filas.last());
        QCOMPARE(e->valorTotal()->accessibleName(), filas.last());
        QVERIFY(qAbs(e->montos().total - total) < 1e-9);
    }

    // The detail page's form: the fields side by side and one line of tax and total, shown only
    // while the tax is enabled.
    void lineaDeImpuesto()
    {
        Ventana v(lineaImpuesto());
        EditorCostos *e = v.editor;
        QVERIFY(!e->valorTotal());
        QCOMPARE(e->campoManoObra()->label(), QStringLiteral("Mano de obra"));
        QCOMPARE(e->campoManoObra()->y(), e->campoDescuento()->y());
        QVERIFY(e->campoManoObra()->x() < e->campoDescuento()->x());
        e->setImpuesto({.habilitado = true, .tasa = 22.0});
        e->setCostoRepuestos(100.0);
        e->cargar(100.0, 0.0);
        QVERIFY(e->lineaImpuesto()->isVisible());
        QCOMPARE(e->lineaImpuesto()->text(), QStringLiteral("Impuesto 22%: $44.00  ·  Total: $244.00"));
        teclear(e->campoDescuento(), "50");
        QCOMPARE(e->lineaImpuesto()->text(), QStringLiteral("Impuesto 22%: $33.00  ·  Total: $183.00"));
        e->setImpuesto({.habilitado = false, .tasa = 22.0});
        QVERIFY(!e->lineaImpuesto()->isVisible());
    }

    // What the save is handed: the typed amounts, whether they differ from the saved ones, and
    // the refusals, labour's first.
    void loQueEntregaAlGuardar()
    {
        Ventana v(lineaImpuesto());
        EditorCostos *e = v.editor;
        e->setCostoRepuestos(30.0);
        QSignalSpy editados(e, &EditorCostos::montosEditados);
        e->cargar(80.0, 5.0);
        // Loading is not typing.
        QCOMPARE(editados.count(), 0);
        QCOMPARE(e->campoManoObra()->text(), QStringLiteral("80.00"));
        QCOMPARE(e->campoDescuento()->text(), QStringLiteral("5.00"));
        QVERIFY(!e->hayCambios());
        QCOMPARE(e->validar(), std::nullopt);
        MontosOrden m = e->montos();
        QCOMPARE(m.manoObra, 80.0);
        QCOMPARE(m.repuestos, 30.0);
        QCOMPARE(m.subtotal, 110.0);
        QCOMPARE(m.descuento, 5.0);
        QCOMPARE(m.total, 105.0);

        teclear(e->campoManoObra(), "90.5");
        QVERIFY(e->hayCambios());
        QCOMPARE(e->montos().manoObra, 90.5);
        // Typing the saved value back leaves nothing to save.
        teclear(e->campoManoObra(), "80.00");
        QVERIFY(!e->hayCambios());

        // Both refused: each field marked as typed, and the save told labour's refusal first.
        const QString errorManoObra = *OrdenMontos::errorMonto("-1", OrdenMontos::kCampoManoObra);
        const QString errorDescuento = *OrdenMontos::errorMonto("abc", OrdenMontos::kCampoDescuento);
        teclear(e->campoDescuento(), "abc");
        teclear(e->campoManoObra(), "-1");
        QCOMPARE(e->campoManoObra()->errorText(), errorManoObra);
        QCOMPARE(e->campoDescuento()->errorText(), errorDescuento);
        e->campoManoObra()->setErrorText(QString());
        QCOMPARE(e->validar(), std::optional<QString>(errorManoObra));
        QCOMPARE(e->campoManoObra()->errorText(), errorManoObra);
        teclear(e->campoManoObra(), "12");
        QCOMPARE(e->validar(), std::optional<QString>(errorDescuento));
        QCOMPARE(e->campoManoObra()->errorText(), QString());

        // A save makes what is typed the saved values.
        teclear(e->campoDescuento(), "2");
        QVERIFY(e->hayCambios());
        e->marcarGuardado();
        QVERIFY(!e->hayCambios());
    }

    // A discount the parts' removal brought down: the field follows, counts as saved, its mark
    // goes, the figures follow, and the page hears of no typing.
    void descuentoAjustado()
    {
        Ventana v(desglose());
        EditorCostos *e = v.editor;
        e->setCostoRepuestos(60.0);
        e->cargar(0.0, 50.0);
        teclear(e->campoDescuento(), "x");
        QVERIFY(!e->campoDescuento()->errorText().isEmpty());
        QSignalSpy editados(e, &EditorCostos::montosEditados);
        e->setCostoRepuestos(20.0);
        e->ajustarDescuento(20.0);
        QCOMPARE(editados.count(), 0);
        QCOMPARE(e->campoDescuento()->text(), QStringLiteral("20.00"));
        QCOMPARE(e->campoDescuento()->errorText(), QString());
        QVERIFY(!e->hayCambios());
        QCOMPARE(e->valorTotal()->text(), QStringLiteral("$0.00"));
        QCOMPARE(filasVisibles(e), (QStringList{"Mano de obra:", "$0.00", "Repuestos:", "$20.00", "Descuento:",
                                                "$20.00", "TOTAL:", "$0.00"}));
    }
};

QTEST_MAIN(TstEditorCostos)
#include "tst_editor_costos.moc"
