// The kit pieces the inventory brought: filter chips, the step row and frame of a wizard, a
// figure card, a picture tile, the header band's extra rows, and the file dialog.
#include "l10n/app_localizations.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/chip.h"
#include "shared/widgets/figure_tile.h"
#include "shared/widgets/file_dialogs.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/page_header.h"
#include "shared/widgets/picture_tile.h"
#include "shared/widgets/search_field.h"
#include "shared/widgets/wizard_dialog.h"
#include "shared/widgets/wizard_steps.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QTimer>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

class TstKitAsistentes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QuorvTheme::apply(QuorvTheme::lightTheme()); }

    // A click reports the chip, also the selected one; only the page selects.
    void chipsInformanYNoSeEligenSolos()
    {
        FilterChips chips;
        chips.addChip(QStringLiteral("Todos"), Qt::blue);
        chips.addChip(QStringLiteral("Sin stock"), Qt::red);
        chips.setSelected(0);
        chips.resize(400, 40);
        chips.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chips));
        QCOMPARE(chips.chip(1)->accessibleName(), QStringLiteral("Sin stock"));
        QSignalSpy clics(&chips, &FilterChips::chipClicked);
        QTest::mouseClick(chips.chip(1), Qt::LeftButton);
        QTest::mouseClick(chips.chip(0), Qt::LeftButton);
        QCOMPARE(clics.count(), 2);
        QCOMPARE(clics.at(0).at(0).toInt(), 1);
        QCOMPARE(clics.at(1).at(0).toInt(), 0);
        QCOMPARE(chips.selected(), 0);
        QVERIFY(chips.chip(0)->isChecked());
        QVERIFY(!chips.chip(1)->isChecked());
        chips.setSelected(1);
        QVERIFY(chips.chip(1)->isChecked() && !chips.chip(0)->isChecked());
    }

    void pasosDicenDondeEstamos()
    {
        WizardSteps pasos({QStringLiteral("Archivo"), QStringLiteral("Mapeo"), QStringLiteral("Resultado")}, Qt::red);
        QCOMPARE(pasos.accessibleName(), QStringLiteral("Paso 1 de 3: Archivo"));
        pasos.setStep(2);
        pasos.setFailed(true);
        QCOMPARE(pasos.accessibleName(), QStringLiteral("Paso 3 de 3: Resultado (error)"));
        pasos.setStep(1); // another step clears the failure
        QVERIFY(!pasos.failed());
        QCOMPARE(pasos.accessibleName(), QStringLiteral("Paso 2 de 3: Mapeo"));
    }

    // The file dialog is Spanish throughout: its buttons and headings by the toolkit's
    // translations, the type of a folder, a file's type and its date in the program's locale
    // (the toolkit would show "Folder" and "15 Dec 2026").
    void dialogoDeArchivosEnEspanol()
    {
        QVERIFY(AppLocalizations::installToolkitTranslations(AppLocale::fromTag(QStringLiteral("es-UY"))));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Fotos")));
        QFile f(dir.filePath(QStringLiteral("clientes.csv")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Nombre\r\nAna\r\n");
        f.close();
        const QDateTime cuando(QDate(2026, 12, 15), QTime(10, 30));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(cuando, QFileDevice::FileModificationTime));
        f.close();

        std::unique_ptr<QFileDialog> d(FileDialogs::create(nullptr, QStringLiteral("Seleccionar archivo"), dir.path()));
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->resize(760, 480);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto *vista = d->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(vista);
        QAbstractItemModel *m = vista->model();
        QModelIndex raiz = vista->rootIndex();
        QTRY_COMPARE(m->rowCount(raiz), 2);
        QHash<QString, QStringList> filas;
        for (int r = 0; r < m->rowCount(raiz); ++r) {
            QStringList columnas;
            for (int c = 0; c < 4; ++c)
                columnas << m->index(r, c, raiz).data().toString();
            filas.insert(columnas.first(), columnas);
        }
        QCOMPARE(filas.value(QStringLiteral("Fotos")).value(2), QStringLiteral("Carpeta"));
        QCOMPARE(filas.value(QStringLiteral("clientes.csv")).value(2), QStringLiteral("documento CSV"));
        QCOMPARE(filas.value(QStringLiteral("clientes.csv")).value(3), QStringLiteral("15/12/26 10:30"));
        QStringList encabezados;
        for (int c = 0; c < 4; ++c)
            encabezados << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(encabezados, (QStringList{"Nombre", "Tamaño", "Tipo", "Última modificación"}));
        QStringList botones;
        for (QPushButton *b : d->findChild<QDialogButtonBox *>()->findChildren<QPushButton *>())
            botones << b->text();
        botones.sort();
        QCOMPARE(botones, (QStringList{"&Abrir", "Cancelar"}));
        if (const QString salida = qEnvironmentVariable("QUORVEX_TEST_OUTPUT"); !salida.isEmpty())
            d->grab().save(QDir(salida).filePath(QStringLiteral("dialogo_archivos.png")));
    }

    // The window that opened a file dialog goes away while the dialog runs (its children with it):
    // the dialog answers "nothing chosen" instead of deleting itself a second time.
    void dialogoDeArchivosSinSuVentana()
    {
        QTemporaryDir dir;
        auto *ventana = new QWidget;
        ventana->show();
        bool cerrada = false;
        std::function<void()> cerrarCuandoSeVea;
        cerrarCuandoSeVea = [&] {
            auto *d = ventana->findChild<QFileDialog *>();
            if (!d || !d->isVisible()) {
                QTimer::singleShot(20, cerrarCuandoSeVea);
                return;
            }
            delete ventana;
            cerrada = true;
        };
        QTimer::singleShot(0, cerrarCuandoSeVea);
        const QString elegido = FileDialogs::openFile(ventana, QStringLiteral("Seleccionar archivo"), dir.path());
        QVERIFY(cerrada);
        QVERIFY(elegido.isEmpty());
    }

    // A wizard opens with the focus on its step's first field (its first control when it has
    // none), as a step reached by "Siguiente" does: not on the header's "Cerrar".
    void asistenteAbreEnSuPaso()
    {
        QWidget ventana;
        ventana.resize(900, 700);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        for (const bool conCampo : {false, true}) {
            auto *w = new WizardDialog(QStringLiteral("Importar"), QStringLiteral("Desde Excel"),
                                       QStringLiteral("file_upload"), {QStringLiteral("Uno"), QStringLiteral("Dos")},
                                       &ventana);
            w->setAttribute(Qt::WA_DeleteOnClose);
            auto *paso = new QWidget;
            auto *fila = new QVBoxLayout(paso);
            auto *boton = new QPushButton(QStringLiteral("Seleccionar archivo"), paso);
            fila->addWidget(boton);
            QLineEdit *campo = conCampo ? new QLineEdit(paso) : nullptr;
            if (campo)
                fila->addWidget(campo);
            w->addStep(paso);
            w->addStep(new QLabel(QStringLiteral("dos")));
            w->open();
            // The window manager hands the dialog the keyboard (offscreen, the test does).
            QApplication::setActiveWindow(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
            QCOMPARE(QApplication::focusWidget(), campo ? static_cast<QWidget *>(campo) : boton);
            w->close();
        }
    }

    // While busy, or when closing is switched off, neither × nor Escape closes the wizard.
    void asistenteOcupadoNoSeCierra()
    {
        WizardDialog w(QStringLiteral("Importar"), QStringLiteral("Desde Excel"), QStringLiteral("file_upload"),
                       {QStringLiteral("Uno"), QStringLiteral("Dos")});
        w.addStep(new QLabel(QStringLiteral("uno")));
        w.addStep(new QLabel(QStringLiteral("dos")));
        w.setStep(1);
        QCOMPARE(w.steps()->step(), 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setBusy(true);
        QVERIFY(w.primaryButton()->isBusy());
        QVERIFY(!w.closeButton()->isEnabled());
        QVERIFY(!w.backButton()->isEnabled());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        w.setBusy(false);
        w.setClosable(false);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        w.setClosable(true);
        QTest::mouseClick(w.closeButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }

    void tarjetaDeCifra()
    {
        FigureTile c(QStringLiteral("Nuevos"), Qt::green);
        c.setValue(QStringLiteral("12"));
        QCOMPARE(c.accessibleName(), QStringLiteral("Nuevos: 12"));
        QCOMPARE(c.valueLabel()->text(), QStringLiteral("12"));
    }

    // A readable picture shows; anything else leaves the placeholder and its name.
    void mosaicoDeFoto()
    {
        QTemporaryDir dir;
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString buena = dir.filePath(QStringLiteral("a.png"));
        img.save(buena);
        const QString mala = dir.filePath(QStringLiteral("b.png"));
        QFile f(mala);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no");
        f.close();
        PictureTile t(100, QStringLiteral("add_a_photo"), QStringLiteral("Agregar foto"));
        t.setPictureName(QStringLiteral("Foto del producto"));
        QCOMPARE(t.accessibleName(), QStringLiteral("Agregar foto"));
        QSignalSpy listo(&t, &PictureTile::pictureReady);
        t.setPicturePath(buena);
        QVERIFY(t.isLoading());
        QTRY_VERIFY(listo.count() == 1);
        QVERIFY(t.hasPicture());
        QCOMPARE(t.accessibleName(), QStringLiteral("Foto del producto"));
        t.setPicturePath(mala);
        QTRY_VERIFY(listo.count() == 2);
        QVERIFY(!t.hasPicture());
        QCOMPARE(t.accessibleName(), QStringLiteral("Agregar foto"));
    }

    // Rows added under the band stand under it, left-aligned with the search, and leave the band
    // its one height; a tool widget stands between the search field and the buttons.
    void filasExtraDeLaCabecera()
    {
        PageHeader h(QStringLiteral("Inventario"));
        SearchField *buscar = h.addSearch(QStringLiteral("Buscar..."));
        auto *modo = new QLabel(QStringLiteral("modo"));
        h.addToolWidget(modo);
        h.addButton(new IconButton(QStringLiteral("grid_view"), QStringLiteral("Vista grid")));
        auto *debajo = new QLabel(QStringLiteral("debajo"));
        h.addBelow(debajo);
        h.resize(800, 240);
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QVERIFY(h.isAncestorOf(modo));
        const auto enCabecera = [&h](const QWidget *w) { return QRect(w->mapTo(&h, QPoint()), w->size()); };
        QVERIFY(enCabecera(modo).left() > enCabecera(buscar).right());
        QVERIFY(enCabecera(modo).right() < enCabecera(h.buttons().first()).left());
        QCOMPARE(h.band()->height(), PageHeader::kHeight);
        QVERIFY(enCabecera(debajo).top() >= h.band()->height());
        QCOMPARE(enCabecera(debajo).left(), enCabecera(buscar).left());
        QVERIFY(enCabecera(debajo).bottom() < h.height());
    }

    // One height for the band of every page of the side bar that has a second row (a search, a
    // subtitle, a mode's field); a page with nothing for it has no empty second row: its band is
    // the title row alone, of one height too. The title stands at one place in every band.
    void unaAlturaDeCabecera()
    {
        PageHeader conBusqueda(QStringLiteral("Clientes"));
        conBusqueda.addCountBadge(QStringLiteral("Clientes mostrados"));
        conBusqueda.addSearch(QStringLiteral("Buscar clientes..."));
        conBusqueda.addRefresh();
        PageHeader sinBusqueda(QStringLiteral("Dashboard"));
        sinBusqueda.addRefresh();
        sinBusqueda.addHelp(ManualTopic::Navegacion, QStringLiteral("Ayuda sobre Navegación"));
        PageHeader conSubtitulo(QStringLiteral("Reportes"));
        conSubtitulo.setSubtitle(QStringLiteral("Estado general de tu negocio"));
        PageHeader soloTitulo(QStringLiteral("Manual de Usuario"));
        PageHeader conModo(QStringLiteral("Inventario"));
        conModo.addToolWidget(new QLabel(QStringLiteral("modo")));
        for (PageHeader *h : {&conBusqueda, &sinBusqueda, &conSubtitulo, &soloTitulo, &conModo}) {
            h->resize(640, h->sizeHint().height());
            h->show();
            QVERIFY(QTest::qWaitForWindowExposed(h));
            const bool segundaFila = h != &sinBusqueda && h != &soloTitulo;
            QCOMPARE(h->band()->height(), segundaFila ? PageHeader::kHeight : PageHeader::kCompactHeight);
            auto *herramientas = h->band()->findChild<QWidget *>(QStringLiteral("pageHeaderTools"));
            QVERIFY(herramientas);
            QCOMPARE(herramientas->isVisible(), segundaFila);
            // The title stands at one place in every band.
            QCOMPARE(h->titleLabel()->mapTo(h, QPoint()).y(), conBusqueda.titleLabel()->mapTo(&conBusqueda, QPoint()).y());
            // Everything the band shows lies inside it.
            for (QWidget *w : h->band()->findChildren<QWidget *>())
                if (w->isVisible())
                    QVERIFY(h->band()->rect().contains(QRect(w->mapTo(h->band(), QPoint()), w->size())));
        }
        // A subtitle given later brings the second row; taken away, the row goes again.
        soloTitulo.setSubtitle(QStringLiteral("Guías paso a paso"));
        QCOMPARE(soloTitulo.band()->height(), PageHeader::kHeight);
        soloTitulo.setSubtitle(QString());
        QCOMPARE(soloTitulo.band()->height(), PageHeader::kCompactHeight);
    }

    // A filter in force under the search: hidden it takes no room; shown it keeps its own width
    // at the start of the row, between the search row and the band's bottom.
    void filtroEnVigorBajoLaBusqueda()
    {
        PageHeader h(QStringLiteral("Órdenes"));
        SearchField *buscar = h.addSearch(QStringLiteral("Buscar..."));
        auto *chip = new Chip(QStringLiteral("Carla"), QStringLiteral("person"));
        chip->setRemovable(true);
        chip->hide();
        h.addBelow(chip);
        h.resize(800, h.sizeHint().height());
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        const int sinFiltro = h.sizeHint().height();
        PageHeader vacia(QStringLiteral("Órdenes"));
        vacia.addSearch(QStringLiteral("Buscar..."));
        QCOMPARE(sinFiltro, vacia.sizeHint().height());

        chip->show();
        h.resize(800, h.sizeHint().height());
        QTRY_COMPARE(chip->mapTo(&h, QPoint()).x(), buscar->mapTo(&h, QPoint()).x());
        QCOMPARE(chip->width(), chip->sizeHint().width());
        QVERIFY(chip->mapTo(&h, QPoint()).y() > buscar->mapTo(&h, QPoint()).y() + buscar->height());
        QVERIFY(h.sizeHint().height() > sinFiltro);
        QCOMPARE(h.band()->height(), PageHeader::kHeight);
    }
};

QTEST_MAIN(TstKitAsistentes)
#include "tst_kit_asistentes.moc"
