// The first-run pages driven like a user: welcome and its exit question, the introduction, the
// four-step workshop wizard with its logo and its stored keys, the first administrator with its
// checks, the completion pages, their regional texts and their column widths.
#include "core/database/sqlite_service_conexion.h"
#include "core/regional/regional_service.h"
#include "l10n/app_localizations.h"
#include "modules/auth/models/tecnicos_login_model.h"
#include "modules/auth/pages/login_page.h"
#include "modules/auth/services/auth_service.h"
#include "onboarding/pages/admin_creation_page.h"
#include "onboarding/pages/setup_intro_page.h"
#include "onboarding/pages/taller_config_wizard_page.h"
#include "onboarding/pages/taller_created_page.h"
#include "onboarding/pages/tecnicos_invitation_page.h"
#include "onboarding/pages/welcome_page.h"
#include "onboarding/widgets/info_box.h"
#include "onboarding/widgets/onboarding_field.h"
#include "onboarding/widgets/onboarding_header.h"
#include "onboarding/widgets/slide_pager.h"
#include "onboarding/widgets/step_indicator.h"
#include "shared/widgets/text_field.h"
#include "core/regional/regional_service.h"
#include "core/navigation/app_providers.h"
#include "onboarding_test_util.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/centered_page_column.h"
#include "shared/widgets/confirm_dialog.h"
#include "support/log_capture.h"
#include "support/bd_prueba.h"
#include "support/sesion_prueba.h"
#include "support/ui_prueba.h"
#include "support/ui_router_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace onboarding;

namespace {

// The wizard shown as its path shows it (empty database: the path is open).
TallerConfigWizardPage *abrirAsistente(UiRouterFixture &f)
{
    // Goes by path, so the router's own conditions apply. With a technician in the database the
    // same call ends at /login, which is why aRunAfterTheFirstNeedsTheSettingsRight pushes the
    // page itself.
    f.router.go(QStringLiteral("/onboarding/taller-config"));
    return f.page<TallerConfigWizardPage>();
}

} // namespace

// A test that needs pages builds its own UiRouterFixture, with a router, message bars and a
// working folder. The home folder, the session in AuthService and the current locale outlive the
// fixture; cleanup resets them, so the tests do not depend on their order. Handlers such as
// _handleNext are called directly where the click itself is not what is being tested.
class TstOnboardingPages : public QObject {
    Q_OBJECT

private:
    // One home for the whole program; only its logo folder is emptied between tests.
    HomeTemporal m_home;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.valid()); }
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // row that stops halfway leaves nothing behind for the next.
    void cleanup()
    {
        AuthService::instance().logout();
        // invitationTextsFollowTheRegion changes the locale for the whole program, while the other
        // tests compare texts in "es".
        AppLocalizations::setCurrentLocale(AppLocale::fromTag("es"));
        // Several tests count the files in this folder and expect none or exactly one, so a logo
        // left by an earlier test would break them.
        QDir(m_home.logos()).removeRecursively();
    }

    // --- Welcome and introduction ---

    void welcomeLeadsOnOrAsksBeforeLeaving()
    {
        UiRouterFixture f;
        f.router.go("/onboarding/welcome");
        auto *welcome = f.page<WelcomePage>();
        QVERIFY(welcome);
        QTest::mouseClick(welcome->comenzarButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/setup-intro"));
        auto *intro = f.page<SetupIntroPage>();
        // The list starts with the heading of the box, followed by its four points in the order
        // shown.
        QCOMPARE(intro->preview()->texts(), (QStringList{"Vamos a configurar:", "Nombre del taller", "Dirección",
                                                         "Datos de contacto", "Logo (opcional)"}));
        QCOMPARE(intro->header()->backButton()->toolTip(), QStringLiteral("Atrás"));
        QTest::mouseClick(intro->header()->backButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/welcome"));
        f.router.go("/onboarding/setup-intro");
        // The page is fetched again because the router has left the introduction and come back
        // since `intro` was read.
        QTest::mouseClick(f.page<SetupIntroPage>()->configurarButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/taller-config"));
    }

    // Only the confirming button leaves, to "/". Closing the question with Escape counts the same
    // as "Volver": the user stays on the welcome page.
    void exitQuestion_data()
    {
        QTest::addColumn<QString>("respuesta"); // "salir", "volver", "escape"
        QTest::addColumn<QString>("destino");
        QTest::newRow("Salir") << "salir"
                               << "/";
        QTest::newRow("Volver") << "volver"
                                << "/onboarding/welcome";
        QTest::newRow("cerrado sin respuesta") << "escape"
                                               << "/onboarding/welcome";
    }

    void exitQuestion()
    {
        QFETCH(QString, respuesta);
        QFETCH(QString, destino);
        UiRouterFixture f;
        f.router.go("/onboarding/welcome");
        // Leaving takes the router away from this page and may delete it. A QPointer turns null in
        // that case, where a plain pointer would dangle in the last check.
        QPointer<WelcomePage> welcome = f.page<WelcomePage>();
        QTest::mouseClick(welcome->salirButton(), Qt::LeftButton);
        ConfirmDialog *d = welcome->exitDialog();
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("¿Salir de la configuración?"));
        QCOMPARE(d->messageLabel()->text(),
                 QStringLiteral("Si salís ahora, tendrás que configurar el taller más adelante."));
        QCOMPARE(d->cancelButton()->text(), QStringLiteral("Volver"));
        QCOMPARE(d->confirmButton()->text(), QStringLiteral("Salir"));
        if (respuesta == "salir")
            QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        else if (respuesta == "volver")
            QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
        else
            QTest::keyClick(d, Qt::Key_Escape);
        // Polled, because the answer may take effect only on a later turn of the event loop.
        QTRY_COMPARE(f.router.location(), destino);
        // Either the page is gone or it no longer has an open question. The null test comes first,
        // so a deleted page is not asked for its dialog.
        QTRY_VERIFY(!welcome || !welcome->exitDialog());
    }

    // --- The workshop wizard ---

    void wizardStepsAndButtons()
    {
        UiRouterFixture f;
        TallerConfigWizardPage *w = abrirAsistente(f);
        QVERIFY(w);
        {
            // The step bars and their caption stand level with the back arrow, not at the top.
            QWidget *flecha = w->header()->backButton();
            QWidget *pasos = w->stepIndicator();
            // Both centres are converted to the wizard's coordinates, since the heights of widgets
            // with different parents cannot be compared directly. Up to 4 pixels of difference are
            // accepted.
            const int centroFlecha = flecha->mapTo(w, flecha->rect().center()).y();
            const int centroPasos = pasos->mapTo(w, pasos->rect().center()).y();
            QVERIFY2(qAbs(centroFlecha - centroPasos) <= 4, qPrintable(QStringLiteral("%1 vs %2").arg(centroFlecha).arg(centroPasos)));
            QVERIFY(pasos->mapTo(w, QPoint(0, 0)).y() >= 8);
        }
        // Which of the three buttons are visible at one step.
        struct Esperado {
            bool atras, siguiente, finalizar;
        };
        // Entry 0 belongs to step 1. The first step has no way back among the buttons, and the
        // last one shows the finishing button in place of the next one.
        const Esperado porPaso[] = {
            {false, true, false}, {true, true, false}, {true, true, false}, {true, false, true}};
        // Steps count from 1, the pager's pages and the table from 0. For paso = 3 the pager is at
        // index 2, the caption reads "Paso 3 de 4" and porPaso[2] gives the buttons.
        for (int paso = 1; paso <= 4; ++paso) {
            QCOMPARE(w->currentStep(), paso);
            QCOMPARE(w->pager()->currentIndex(), paso - 1);
            QCOMPARE(w->stepIndicator()->captionLabel()->text(), QStringLiteral("Paso %1 de 4").arg(paso));
            QCOMPARE(w->atrasButton()->isVisible(), porPaso[paso - 1].atras);
            QCOMPARE(w->siguienteButton()->isVisible(), porPaso[paso - 1].siguiente);
            QCOMPARE(w->finalizarButton()->isVisible(), porPaso[paso - 1].finalizar);
            // Nothing is required: every step lets the user on.
            if (paso < 4)
                QTest::mouseClick(w->siguienteButton(), Qt::LeftButton);
        }
        // The next button is hidden at step 4, so the handler is called directly to show that it
        // stops at the end by itself.
        w->_handleNext(); // at the last step: nothing
        QCOMPARE(w->currentStep(), 4);
        // The button at the bottom and the arrow in the header go back one step each: 4 to 3 with
        // the first, then 3 to 2 and 2 to 1 with the second.
        QTest::mouseClick(w->atrasButton(), Qt::LeftButton);
        QCOMPARE(w->currentStep(), 3);
        QTest::mouseClick(w->header()->backButton(), Qt::LeftButton);
        QCOMPARE(w->currentStep(), 2);
        QTest::mouseClick(w->header()->backButton(), Qt::LeftButton);
        QCOMPARE(w->currentStep(), 1);
        // The step number changes at once but the pages slide, so the visible page is checked only
        // after the movement has ended.
        QTRY_VERIFY(!w->pager()->isSliding());
        QCOMPARE(w->pager()->currentPage()->isVisible(), true);
        // On the first step the header's back control leaves for the introduction.
        QTest::mouseClick(w->header()->backButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/setup-intro"));
    }

    void reviewShowsTheTextsAsTyped()
    {
        UiRouterFixture f;
        TallerConfigWizardPage *w = abrirAsistente(f);
        // The review can be read by label from any step; the wizard is still at the first one
        // here. An empty e-mail has a wording of its own that marks it as optional.
        QCOMPARE(w->resumen("Nombre del taller"), QStringLiteral("No ingresado"));
        QCOMPARE(w->resumen("Dirección"), QStringLiteral("No ingresado"));
        QCOMPARE(w->resumen("Teléfono"), QStringLiteral("No ingresado"));
        QCOMPARE(w->resumen("Email"), QStringLiteral("Opcional (no ingresado)"));
        // Three blanks are not an empty text for the review, so they appear as typed and not as
        // "No ingresado". Trimming happens only when the data is stored.
        escribir(w->nombreField(), "   ");
        escribir(w->direccionField(), " Calle 1 ");
        QCOMPARE(w->resumen("Nombre del taller"), QStringLiteral("   "));
        QCOMPARE(w->resumen("Dirección"), QStringLiteral(" Calle 1 "));
        // The labels, hints and notes of the fields.
        QCOMPARE(w->nombreField()->label(), QStringLiteral("Nombre del taller"));
        QCOMPARE(w->nombreField()->note(), QStringLiteral("Puedes cambiar este dato más adelante"));
        QVERIFY(w->nombreField()->lineEdit()->placeholderText().startsWith("Ej: "));
        // The address has a multi-line editor, unlike the name, so a line break can be part of it.
        QVERIFY(w->direccionField()->plainTextEdit()->placeholderText().startsWith("Ej: "));
        QCOMPARE(w->telefonoField()->note(), QStringLiteral("El formato puede ser como tu quieras"));
        {
            // The hint carries the country's international prefix.
            const RegionalConfig &pais = RegionalService::instance().currentConfig();
            // The code has to bring its own plus sign, because the expected hint below joins "Ej:
            // ", the code, a blank and the example without adding one.
            QVERIFY(pais.phoneCode.startsWith(QLatin1Char('+')));
            QCOMPARE(w->telefonoField()->field()->hint(),
                     QStringLiteral("Ej: ") + pais.phoneCode + QLatin1Char(' ') + pais.phoneExample);
        }
        QCOMPARE(w->emailField()->editor()->accessibleName(), QStringLiteral("Email"));
    }

    void finishingWithEverythingEmptyWritesTheFiveKeys()
    {
        UiRouterFixture f;
        LogCapture log;
        // Taken after the fixture has made its database, so that rows already there are not
        // counted as written by the wizard.
        const auto antes = configuracion();
        TallerConfigWizardPage *w = abrirAsistente(f);
        // Three calls lead from step 1 to step 4, where the finishing button is visible.
        for (int i = 0; i < 3; ++i)
            w->_handleNext();
        // The e-mail field belongs to an earlier step than the one now shown. The keys go straight
        // to its editor, so it can still be filled in from here.
        escribir(w->emailField(), "  "); // blanks only: stored empty
        QTest::mouseClick(w->finalizarButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/taller-created"));
        // Empty texts are stored as rows of their own and not left out: cambios lists them because
        // the keys were absent before. setup_completed is written even if the user has entered
        // nothing.
        QCOMPARE(cambios(antes), (QMap<QString, QString>{{"taller.nombre_comercial", ""},
                                                         {"taller.direccion", ""},
                                                         {"taller.telefono", ""},
                                                         {"taller.email", ""},
                                                         {"setup_completed", "true"}}));
        // contains is used because value() would give an empty text both for a missing key and for
        // an empty one. Without a logo the key must not exist at all.
        QVERIFY(!configuracion().contains("taller.logo_path"));
        QVERIFY(m_home.archivosLogo().isEmpty());
        QVERIFY(log.contains("✅ Configuración del taller guardada"));
        // No country was asked for: the current-country holder keeps its default preset.
        QCOMPARE(RegionalService::instance().currentConfig().countryCode, QStringLiteral("PE"));
    }

    void finishingStoresTrimmedTextsAndACopyOfTheLogo()
    {
        UiRouterFixture f;
        LogCapture log;
        // Keeps the bytes of the source picture, to compare them with the copy once the wizard has
        // finished.
        const QByteArray bytes = imagen(f.ws.filePath("mi logo.png"));
        const auto antes = configuracion();
        TallerConfigWizardPage *w = abrirAsistente(f);
        // Answers only for the gallery, so the test passes only if the gallery button hands on its
        // own source. An empty optional means that no picture was chosen.
        w->setImagePicker([&](LogoSourceDialog::Source s) {
            return s == LogoSourceDialog::Source::Gallery ? std::optional<QString>(f.ws.filePath("mi logo.png"))
                                                          : std::nullopt;
        });
        escribir(w->nombreField(), "  Electro Sur ");
        // Only the outer blanks go when this is stored. The line break inside stays, giving "Av.
        // Italia 2345\nMontevideo".
        escribir(w->direccionField(), " Av. Italia 2345\nMontevideo  ");
        w->_handleNext();
        escribir(w->telefonoField(), " 099 123 456 ");
        escribir(w->emailField(), " hola@electrosur.uy ");
        w->_handleNext();
        // The text of this button and the visibility of the removing one both follow from whether
        // a logo is chosen; they are checked before and after the choice.
        QCOMPARE(w->seleccionarLogoButton()->text(), QStringLiteral("Seleccionar logo"));
        QVERIFY(!w->quitarLogoButton()->isVisible());
        // A click on the logo box opens the same question about the source as the button below it.
        QTest::mouseClick(w->logoBox(), Qt::LeftButton);
        QVERIFY(w->sourceDialog());
        QTest::mouseClick(w->sourceDialog()->galleryButton(), Qt::LeftButton);
        QTRY_VERIFY(w->logoElegido().has_value());
        QCOMPARE(w->seleccionarLogoButton()->text(), QStringLiteral("Cambiar logo"));
        QVERIFY(w->quitarLogoButton()->isVisible());
        // Nothing is copied before finishing.
        QVERIFY(m_home.archivosLogo().isEmpty());
        w->_handleNext();
        QTest::mouseClick(w->finalizarButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/taller-created"));

        const QStringList archivos = m_home.archivosLogo();
        QCOMPARE(archivos.size(), 1);
        // The copy gets a new name: "logo_", a number without a leading zero and the extension of
        // the source. Nothing of "mi logo" remains in it. The name holds that number, so the test
        // can check only its pattern.
        QVERIFY2(QRegularExpression("^logo_[1-9][0-9]*\\.png$").match(archivos.first()).hasMatch(),
                 qPrintable(archivos.first()));
        const QString guardado = m_home.logos() + "/" + archivos.first();
        QCOMPARE(leerArchivo(guardado), bytes);
        // The wizard works out its folder from the user's documents folder. That it lies in the
        // temporary home depends on the environment set by HomeTemporal.
        QCOMPARE(TallerConfigWizardPage::carpetaLogos(), m_home.logos());
        // Six keys this time: the five texts and flags that are written anyway, plus the path. The
        // path names the copy, so the picture first chosen is no longer needed.
        QCOMPARE(cambios(antes), (QMap<QString, QString>{{"taller.nombre_comercial", "Electro Sur"},
                                                         {"taller.direccion", "Av. Italia 2345\nMontevideo"},
                                                         {"taller.telefono", "099 123 456"},
                                                         {"taller.email", "hola@electrosur.uy"},
                                                         {"setup_completed", "true"},
                                                         {"taller.logo_path", guardado}}));
        QVERIFY(log.contains("✅ Logo guardado en: " + guardado));
    }

    void aRemovedLogoIsNeitherCopiedNorStored()
    {
        UiRouterFixture f;
        // The bytes are not needed here; the picture only has to exist so that it can be chosen.
        imagen(f.ws.filePath("logo.png"));
        TallerConfigWizardPage *w = abrirAsistente(f);
        w->setImagePicker([&](LogoSourceDialog::Source) { return std::optional<QString>(f.ws.filePath("logo.png")); });
        // Two calls lead from step 1 to step 3, the one with the logo.
        w->_handleNext();
        w->_handleNext();
        // Opens the question without blocking: the next line already uses the dialog.
        w->_handleLogoUpload();
        QTest::mouseClick(w->sourceDialog()->galleryButton(), Qt::LeftButton);
        QTRY_VERIFY(w->logoElegido());
        // Removing the logo has to undo all that the choice changed: the stored path, the visible
        // removing button and the text of the selecting one.
        QTest::mouseClick(w->quitarLogoButton(), Qt::LeftButton);
        QVERIFY(!w->logoElegido());
        QVERIFY(!w->quitarLogoButton()->isVisible());
        QCOMPARE(w->seleccionarLogoButton()->text(), QStringLiteral("Seleccionar logo"));
        QVERIFY(QFile::exists(f.ws.filePath("logo.png"))); // the chosen file itself is left alone
        w->_handleNext();
        QTest::mouseClick(w->finalizarButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/taller-created"));
        // Choosing a logo and then removing it must end like never having chosen one, with no key
        // and no file in the logo folder.
        QVERIFY(!configuracion().contains("taller.logo_path"));
        QVERIFY(m_home.archivosLogo().isEmpty());
    }

    void pickerCancelledOrFailing()
    {
        UiRouterFixture f;
        TallerConfigWizardPage *w = abrirAsistente(f);
        w->_handleNext();
        w->_handleNext();
        // A desktop has no camera: the default picker says so.
        w->_handleLogoUpload();
        QCOMPARE(w->sourceDialog()->cameraButton()->text(), QStringLiteral("Cámara"));
        QTest::mouseClick(w->sourceDialog()->cameraButton(), Qt::LeftButton);
        // This part runs with the picker the page comes with; the test sets its own only
        // afterwards. The whole list is compared, so exactly one message bar may appear.
        QTRY_COMPARE(f.bars(), QStringList{"Error al seleccionar imagen: No hay ninguna cámara disponible"});
        QVERIFY(!w->logoElegido());
        // Cancelled: nothing changes.
        w->setImagePicker([](LogoSourceDialog::Source) { return std::nullopt; });
        w->_handleLogoUpload();
        QTest::mouseClick(w->sourceDialog()->galleryButton(), Qt::LeftButton);
        // There is no change to poll for when nothing is expected to happen. The short wait gives
        // a late result the chance to arrive before the check.
        QTest::qWait(20);
        QVERIFY(!w->logoElegido());
        // Closed without a choice: nothing either.
        w->_handleLogoUpload();
        QTest::keyClick(w->sourceDialog(), Qt::Key_Escape);
        // The dialog may close only on a later turn of the event loop, so its end is polled before
        // the logo is checked.
        QTRY_VERIFY(!w->sourceDialog());
        QVERIFY(!w->logoElegido());
    }

    // Only the file name counts for the extension, from its last dot on and with its case kept:
    // "a.b.JPEG" gives ".JPEG". A dot at the very start of the name, as in ".logo", or one in a
    // folder name gives no extension, and then the new name has no dot either.
    void logoFileName_data()
    {
        QTest::addColumn<QString>("origen");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("png") << "/fotos/mi logo.png"
                             << "logo_1718900000000.png";
        QTest::newRow("sin extensión") << "/fotos/logo"
                                       << "logo_1718900000000";
        QTest::newRow("solo punto inicial") << "/fotos/.logo"
                                            << "logo_1718900000000";
        QTest::newRow("varios puntos") << "/fotos/a.b.JPEG"
                                       << "logo_1718900000000.JPEG";
        QTest::newRow("carpeta con punto") << "/mis.fotos/logo"
                                           << "logo_1718900000000";
    }

    void logoFileName()
    {
        QFETCH(QString, origen);
        QFETCH(QString, nombre);
        // The number is passed in and not read from a clock, so the expected names can be written
        // out in full.
        QCOMPARE(TallerConfigWizardPage::nombreArchivoLogo(origen, 1718900000000), nombre);
    }

    // Two ways to fail at the end: the chosen picture has disappeared, or the database is closed.
    // The first message is only the beginning of the expected text, which is why the test compares
    // with startsWith.
    void aFailedFinishWritesNothingAndKeepsTheForm_data()
    {
        QTest::addColumn<bool>("logoPerdido");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("logo que ya no está") << true << "Error al guardar configuración: No se pudo leer";
        QTest::newRow("base cerrada")
            << false
            << "Error al guardar configuración: Database not initialized. Call initDB() "
               "first.";
    }

    void aFailedFinishWritesNothingAndKeepsTheForm()
    {
        QFETCH(bool, logoPerdido);
        QFETCH(QString, mensaje);
        UiRouterFixture f;
        LogCapture log;
        TallerConfigWizardPage *w = abrirAsistente(f);
        const QString logo = f.ws.filePath("logo.png");
        imagen(logo);
        w->setImagePicker([&](LogoSourceDialog::Source) { return std::optional<QString>(logo); });
        escribir(w->nombreField(), "Electro Sur");
        w->_handleNext();
        w->_handleNext();
        // Only the first row chooses a logo. The second leaves it out, so that the closed database
        // is the one cause of its failure.
        if (logoPerdido) {
            w->_handleLogoUpload();
            QTest::mouseClick(w->sourceDialog()->galleryButton(), Qt::LeftButton);
            QTRY_VERIFY(w->logoElegido());
            // The file goes after it was chosen and before finishing. The failure therefore arises
            // when the wizard reads it at the end, not when it is picked.
            QFile::remove(logo);
        }
        w->_handleNext();
        // Has to be read before the database is closed below, because configuracion() queries it.
        const auto antes = configuracion();
        if (!logoPerdido)
            TestWorkspace::closeDatabase();
        QTest::mouseClick(w->finalizarButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/taller-config"));
        QCOMPARE(f.bars().size(), 1);
        QVERIFY2(f.bars().first().startsWith(mensaje), qPrintable(f.bars().first()));
        // The log ends with the same kind of message as the bar, whichever of the two causes
        // applies.
        QVERIFY(log.lines().last().startsWith("❌ Error al guardar configuración: "));
        QCOMPARE(w->currentStep(), 4);
        QCOMPARE(w->nombreField()->text(), QStringLiteral("Electro Sur"));
        // Only the row with the lost picture had chosen a logo, and that choice has to survive the
        // failure like the typed name.
        QCOMPARE(w->logoElegido().has_value(), logoPerdido);
        // Both the saving flag and the button have to be back to normal; otherwise the user could
        // not try again from the form that was kept.
        QVERIFY(!w->isSaving());
        QVERIFY(w->finalizarButton()->isEnabled());
        if (logoPerdido) {
            // A lost logo is logged by a line of its own, once, in addition to the general line
            // checked above.
            QVERIFY(log.lines().filter("❌ Error guardando logo: ").size() == 1);
            // The name typed in the form must not be stored either. A failure with the logo stops
            // the whole saving, so no text or finished flag is left in the table.
            QCOMPARE(configuracion(), antes);
        } else {
            // The database is opened again only to read it and compare it with the state from
            // before the failure.
            SQLiteService::initDB();
            QCOMPARE(configuracion(), antes);
        }
    }

    void aSecondRunOverwritesTheTextsAndKeepsTheOlderLogo()
    {
        UiRouterFixture f;
        imagen(f.ws.filePath("uno.png"), Qt::red);
        TallerConfigWizardPage *w = abrirAsistente(f);
        w->setImagePicker([&](LogoSourceDialog::Source) { return std::optional<QString>(f.ws.filePath("uno.png")); });
        escribir(w->nombreField(), "Primero");
        w->_handleNext();
        w->_handleNext();
        w->_handleLogoUpload();
        QTest::mouseClick(w->sourceDialog()->galleryButton(), Qt::LeftButton);
        QTRY_VERIFY(w->logoElegido());
        w->_handleNext();
        w->_handleFinish();
        // A missing key would give an empty path here, so the existence check on the next line
        // also covers the key.
        const QString primerLogo = configuracion().value("taller.logo_path");
        QVERIFY(QFile::exists(primerLogo));

        // The workshop-created page's back control opens the wizard again, empty.
        QTest::mouseClick(f.page<TallerCreatedPage>()->header()->backButton(), Qt::LeftButton);
        // The pointer is read again because the router has left the first wizard; the one now
        // shown is another page and starts at step 1.
        w = f.page<TallerConfigWizardPage>();
        QVERIFY(w);
        QCOMPARE(w->currentStep(), 1);
        // The wizard does not load what an earlier run has stored, so its fields are empty
        // although "Primero" is in the table.
        QCOMPARE(w->nombreField()->text(), QString());
        QVERIFY(!w->logoElegido());
        escribir(w->nombreField(), "Segundo");
        for (int i = 0; i < 3; ++i)
            w->_handleNext();
        w->_handleFinish();
        const auto conf = configuracion();
        QCOMPARE(conf.value("taller.nombre_comercial"), QStringLiteral("Segundo"));
        // Finishing without a logo leaves the existing key and file alone, whereas the texts are
        // overwritten each time: "Primero" becomes "Segundo".
        QCOMPARE(conf.value("taller.logo_path"), primerLogo);
        QCOMPARE(m_home.archivosLogo().size(), 1);
    }

    // Once somebody exists who can sign in, the wizard's keys are the settings': a page reached
    // anyway writes them only for a user with the right to edit the settings.
    void aRunAfterTheFirstNeedsTheSettingsRight()
    {
        UiRouterFixture f;
        // Creates the technician without signing anybody in, which the refusal further down
        // depends on.
        SesionPrueba::tecnico("Beto", "1357");
        f.router.go("/onboarding/taller-config");
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
        // The path no longer leads here, so the page is built and pushed directly. What remains to
        // be tested is the check made by the page when it saves.
        auto *w = new TallerConfigWizardPage;
        QVERIFY(f.router.pushPage(w));
        escribir(w->nombreField(), "Intruso");
        for (int i = 0; i < 3; ++i)
            w->_handleNext();
        const auto antes = configuracion();
        w->_handleFinish();
        // A refusal, not a failure: the sentence alone, orange.
        QCOMPARE(f.bars(), QStringList{"No hay técnico autenticado"});
        QCOMPARE(ultimaBarra(&f.stack)->kind(), MessageBar::kindName(MessageBar::Kind::Warning));
        QCOMPARE(configuracion(), antes);
        QCOMPARE(f.router.currentPage(), w);

        // The same page with the same form is finished again after the sign-in. Only the session
        // differs between the refused attempt and this one.
        QVERIFY(SesionPrueba::entrarComoAdmin());
        w->_handleFinish();
        QCOMPARE(cambios(antes).value("taller.nombre_comercial"), QStringLiteral("Intruso"));
    }

    // --- First administrator ---

    void adminChecksItsFields_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("confirmar");
        QTest::addColumn<QString>("email");
        // The four texts stand in the order in which the test reads the fields back.
        QTest::addColumn<QStringList>("errores"); // name, PIN, confirmation, e-mail
        // An empty text stands for a field without an error message.
        const QString ok;
        // All fields are checked in one go, not just up to the first error. The empty e-mail gets
        // no message because it is optional.
        QTest::newRow("todo vacío") << ""
                                    << ""
                                    << ""
                                    << ""
                                    << QStringList{"Por favor, ingresá un nombre", "Por favor, ingresá un PIN",
                                                   "Debes confirmar tu PIN", ok};
        QTest::newRow("nombre de blancos") << "   "
                                           << "1234"
                                           << "1234"
                                           << "" << QStringList{"Por favor, ingresá un nombre", ok, ok, ok};
        QTest::newRow("1 dígito") << "Ana"
                                  << "1"
                                  << "1"
                                  << "" << QStringList{ok, "El PIN debe tener al menos 4 dígitos", ok, ok};
        // Up to three digits the message asks for at least four; with five, in the next row, it
        // names the two lengths allowed, 4 and 6.
        QTest::newRow("3 dígitos") << "Ana"
                                   << "123"
                                   << "123"
                                   << "" << QStringList{ok, "El PIN debe tener al menos 4 dígitos", ok, ok};
        QTest::newRow("5 dígitos") << "Ana"
                                   << "12345"
                                   << "12345"
                                   << "" << QStringList{ok, "El PIN debe tener 4 o 6 dígitos", ok, ok};
        // A missing confirmation has its own message and is not reported as a mismatch, although
        // "" differs from "1234".
        QTest::newRow("sin confirmar") << "Ana"
                                       << "1234"
                                       << ""
                                       << "" << QStringList{ok, ok, "Debes confirmar tu PIN", ok};
        QTest::newRow("no coinciden") << "Ana"
                                      << "1234"
                                      << "1243"
                                      << "" << QStringList{ok, ok, "Los PINs no coinciden", ok};
        QTest::newRow("email sin dominio")
            << "Ana"
            << "1234"
            << "1234"
            << "ana@taller" << QStringList{ok, ok, ok, "Por favor, ingresá un email válido"};
        // One letter after the last dot is too short. The rows of emailPattern_data show that two
        // and four are accepted and five are not.
        QTest::newRow("email con final de 1")
            << "Ana"
            << "1234"
            << "1234"
            << "ana@taller.u" << QStringList{ok, ok, ok, "Por favor, ingresá un email válido"};
        // The address is checked as entered: a leading blank makes it invalid and is not trimmed
        // away first.
        QTest::newRow("email con blanco")
            << "Ana"
            << "1234"
            << "1234"
            << " ana@taller.uy" << QStringList{ok, ok, ok, "Por favor, ingresá un email válido"};
    }

    void adminChecksItsFields()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, pin);
        QFETCH(QString, confirmar);
        QFETCH(QString, email);
        QFETCH(QStringList, errores);
        UiRouterFixture f;
        f.router.go("/onboarding/admin-creation");
        auto *page = f.page<AdminCreationPage>();
        QVERIFY(page);
        page->nombreField()->setText(nombre);
        page->pinField()->setText(pin);
        page->confirmarField()->setText(confirmar);
        page->emailField()->setText(email);
        QTest::mouseClick(page->guardarButton(), Qt::LeftButton);
        // All four messages are compared together, so each row also shows that the fields that are
        // right stay without one.
        QCOMPARE((QStringList{page->nombreField()->errorText(), page->pinField()->errorText(),
                              page->confirmarField()->errorText(), page->emailField()->errorText()}),
                 errores);
        // The line below the PIN serves two purposes: it shows the error if there is one and the
        // permanent note otherwise.
        QCOMPARE(page->pinField()->messageLabel()->text(),
                 errores[1].isEmpty() ? QStringLiteral("Puedes cambiar el PIN cuando quieras") : errores[1]);
        // A rejected form writes no row, stays on its page and raises no message bar; the errors
        // appear only at the fields.
        QCOMPARE(contarFilas("tecnicos"), 0);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/admin-creation"));
        QVERIFY(f.bars().isEmpty());
    }

    // The part after the last dot may have two to four letters: "uy" and "info" pass, "museo" with
    // five does not. Dots, hyphens and underscores are accepted before the at sign, accented
    // letters are not.
    void emailPattern_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valido");
        QTest::newRow("simple") << "ana@taller.uy" << true;
        QTest::newRow("puntos y guiones") << "ana.maria-p_1@mi-taller.com.uy" << true;
        QTest::newRow("final de 4") << "a@b.info" << true;
        QTest::newRow("final de 5") << "a@b.museo" << false;
        QTest::newRow("sin arroba") << "ana.taller.uy" << false;
        QTest::newRow("dos arrobas") << "a@b@c.uy" << false;
        QTest::newRow("letra acentuada") << "josé@taller.uy" << false;
    }

    void emailPattern()
    {
        QFETCH(QString, email);
        QFETCH(bool, valido);
        QCOMPARE(AdminCreationPage::esEmailValido(email), valido);
    }

    void adminPinFieldsTakeSixDigitsAndFollowEachOther()
    {
        UiRouterFixture f;
        f.router.go("/onboarding/admin-creation");
        auto *page = f.page<AdminCreationPage>();
        QLineEdit *pin = page->pinField()->lineEdit();
        pin->setFocus();
        // The letter and the blank are dropped, and the field is full after six digits: "12a34
        // 5678" leaves "123456", without the 7 and the 8.
        QTest::keyClicks(pin, "12a34 5678");
        QCOMPARE(pin->text(), QStringLiteral("123456"));
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        // The eye shows and hides the digits; each of the two eyes is named with its field.
        QCOMPARE(page->verPinButton()->toolTip(), QStringLiteral("Mostrar PIN"));
        // Both eyes have the same tooltip, so the accessible name adds the label of the field to
        // tell them apart.
        QCOMPARE(page->verPinButton()->accessibleName(), QStringLiteral("Mostrar PIN: ") + page->pinField()->label());
        QTest::mouseClick(page->verPinButton(), Qt::LeftButton);
        QCOMPARE(pin->echoMode(), QLineEdit::Normal);
        QCOMPARE(page->verPinButton()->toolTip(), QStringLiteral("Ocultar PIN"));
        QCOMPARE(page->verPinButton()->accessibleName(), QStringLiteral("Ocultar PIN: ") + page->pinField()->label());
        // Showing the PIN must not uncover the confirmation; each eye works for its own field.
        QCOMPARE(page->confirmarField()->lineEdit()->echoMode(), QLineEdit::Password);

        // The confirmation's message follows the PIN while it is typed.
        page->confirmarField()->setText("123456");
        QCOMPARE(page->confirmarField()->errorText(), QString());
        // Leaves "12345" against the confirmation "123456". The message appears at the other
        // field, which has not been touched, and goes again as soon as the 6 is typed back.
        QTest::keyClick(pin, Qt::Key_Backspace);
        QCOMPARE(page->confirmarField()->errorText(), QStringLiteral("Los PINs no coinciden"));
        QTest::keyClicks(pin, "6");
        QCOMPARE(page->confirmarField()->errorText(), QString());
        QCOMPARE(contarFilas("tecnicos"), 0);
    }

    // One row for each allowed length of the PIN, one of them without the optional e-mail.
    void savingCreatesTheAdministratorWithoutSigningIn_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("email");
        QTest::newRow("4 dígitos sin email") << "2580"
                                             << "";
        QTest::newRow("6 dígitos con email") << "258046"
                                             << "ana@taller.uy";
    }

    void savingCreatesTheAdministratorWithoutSigningIn()
    {
        QFETCH(QString, pin);
        QFETCH(QString, email);
        UiRouterFixture f;
        LogCapture log;
        f.router.go("/onboarding/admin-creation");
        auto *page = f.page<AdminCreationPage>();
        // The outer blanks are typed on purpose: the row read below has to hold "Ana Pérez".
        escribir(page->nombreField(), "  Ana Pérez ");
        escribir(page->pinField(), pin);
        escribir(page->confirmarField(), pin);
        escribir(page->emailField(), email);
        QTest::mouseClick(page->guardarButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/tecnicos-invitation"));
        const RowList rows = SQLiteService::database().rawQuery("SELECT * FROM tecnicos");
        QCOMPARE(rows.size(), 1);
        const QVariantMap row = rows.first();
        QCOMPARE(row.value("nombre").toString(), QStringLiteral("Ana Pérez"));
        QCOMPARE(row.value("rol").toString(), QStringLiteral("admin"));
        QCOMPARE(row.value("activo").toInt(), 1);
        QCOMPARE(row.value("pin_length").toInt(), pin.size());
        // An e-mail that was left empty is expected as a null value in the row, not as an empty
        // text.
        QCOMPARE(row.value("email"), email.isEmpty() ? QVariant() : QVariant(email));
        // The row holds a hash, so the PIN cannot be compared directly; verifyPin tells whether
        // the two belong together.
        QVERIFY(AuthService::verifyPin(pin, row.value("pin_hash").toString()));
        QVERIFY(!AuthService::instance().tecnicoActual());
        QVERIFY(log.contains(
            QStringLiteral("✅ Administrador creado exitosamente (ID: %1)").arg(row.value("id").toLongLong())));
        // No line logged since the start of the test may contain the PIN in clear. The line is
        // printed if the check fails.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(pin), qPrintable(line));
    }

    void aSecondAdministratorIsRefused()
    {
        UiRouterFixture f;
        // Any technician is enough to close the way to the first administrator; the result is the
        // id of the new row, greater than zero on success.
        QVERIFY(SesionPrueba::tecnico("Beto", "1357") > 0);
        // The path is closed once a technician exists; the page itself refuses too.
        f.router.go("/onboarding/admin-creation");
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
        auto *page = new AdminCreationPage;
        QVERIFY(f.router.pushPage(page));
        escribir(page->nombreField(), "Intrusa");
        escribir(page->pinField(), "2580");
        escribir(page->confirmarField(), "2580");
        // Starts only now, so it captures what the attempt to save logs and not the filling in of
        // the form.
        LogCapture log;
        QTest::mouseClick(page->guardarButton(), Qt::LeftButton);
        QCOMPARE(f.bars(), QStringList{"Error al crear administrador: No se pudo crear el administrador"});
        QVERIFY(log.contains("❌ Error al crear administrador: No se pudo crear el administrador"));
        // The one row is still that of Beto; the refused attempt has added none.
        QCOMPARE(contarFilas("tecnicos"), 1);
        QCOMPARE(page->nombreField()->text(), QStringLiteral("Intrusa"));
        // After the refusal the page is usable again and has kept the name typed in, as the wizard
        // does after a failed finish.
        QVERIFY(!page->isSaving());
        QVERIFY(page->guardarButton()->isEnabled());
        QCOMPARE(f.router.currentPage(), page);
    }

    // --- Completion pages ---

    void completionPagesLeadOn()
    {
        UiRouterFixture f;
        f.router.go("/onboarding/taller-created");
        auto *created = f.page<TallerCreatedPage>();
        QCOMPARE(
            created->info()->texts(),
            (QStringList{"¿Qué es el administrador?",
                         "Es la persona que tiene acceso completo a todas las funciones del sistema:",
                         "Puede agregar y eliminar técnicos", "Tiene acceso a todos los reportes y configuraciones",
                         "Es el dueño del taller en Quorvex"}));
        QTest::mouseClick(created->crearAdminButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/onboarding/admin-creation"));

        // Made through the service and not through the page, because only the row is needed: the
        // login below has to list "Ana". The result is the id, greater than zero on success.
        QVERIFY(AuthService::instance().crearPrimerAdmin("Ana", "2580") > 0);
        // Both buttons end at the login with nobody signed in, including the one for adding
        // technicians now. The loop goes back to the invitation for the second button.
        for (const bool agregar : {true, false}) {
            f.router.go("/onboarding/tecnicos-invitation");
            auto *inv = f.page<TecnicosInvitationPage>();
            QVERIFY(inv);
            QTest::mouseClick(agregar ? inv->agregarButton() : inv->despuesButton(), Qt::LeftButton);
            QCOMPARE(f.router.location(), QStringLiteral("/login"));
            QVERIFY(!AuthService::instance().tecnicoActual());
            QCOMPARE(f.page<LoginPage>()->tecnicosModel()->nombres(), QStringList{"Ana"});
        }
        // Back from the invitation: the administrator page, whose path is closed by now.
        f.router.go("/onboarding/tecnicos-invitation");
        // The arrow leads towards the administrator page, but its path gives way to /login because
        // Ana already exists.
        QTest::mouseClick(f.page<TecnicosInvitationPage>()->header()->backButton(), Qt::LeftButton);
        QCOMPARE(f.router.location(), QStringLiteral("/login"));
    }

    void invitationTextsFollowTheRegion_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("subtitulo");
        QTest::addColumn<QString>("tranquilidad");
        QTest::newRow("es") << "es"
                            << "¿Quieres agregar técnicos ahora?"
                            << "Puedes crear cuentas para las personas que van a trabajar en el taller."
                            << "No te preocupes, puedes agregar técnicos en cualquier momento desde el sistema.";
        // Only the Uruguayan texts use the "vos" forms, "Querés" and "Podés"; the other two rows
        // use "Quieres" and "Puedes".
        QTest::newRow("es_UY") << "es_UY"
                               << "¿Querés agregar técnicos ahora?"
                               << "Podés crear cuentas para las personas que van a trabajar en el taller."
                               << "No te preocupes, podés agregar técnicos en cualquier momento desde el sistema.";
        QTest::newRow("es_MX") << "es_MX"
                               << "¿Quieres agregar técnicos ahora?"
                               << "Puedes crear cuentas para las personas que van a trabajar en el taller."
                               << "No te preocupes, puedes  agregar técnicos en cualquier momento desde el sistema.";
    }

    void invitationTextsFollowTheRegion()
    {
        QFETCH(QString, locale);
        QFETCH(QString, titulo);
        QFETCH(QString, subtitulo);
        QFETCH(QString, tranquilidad);
        // The locale is set before the page is built, so that its texts are made in that language
        // from the start.
        AppLocalizations::setCurrentLocale(AppLocale::fromTag(locale));
        UiRouterFixture f;
        f.router.go("/onboarding/tecnicos-invitation");
        auto *inv = f.page<TecnicosInvitationPage>();
        QCOMPARE(inv->titleLabel()->text(), titulo);
        QCOMPARE(inv->subtitleLabel()->text(), subtitulo);
        QCOMPARE(inv->reassuranceLabel()->text(), tranquilidad);
        // The last line of the box has only two versions, so one comparison covers it instead of
        // another data column.
        QCOMPARE(inv->info()->texts().last(), locale == "es_UY"
                                                  ? QStringLiteral("Podés agregarlos cuando lo necesites")
                                                  : QStringLiteral("Puedes agregarlos cuando lo necesites"));
    }

    // The rows stand on both sides of each limit. Above 1024 the column is 600 wide with margins
    // of 48, from 601 to 1024 it is 500 with 32, and up to 600 it takes the width of the window
    // with 24. That is why a window of 600 has a wider column than one of 601.
    void columnWidthFollowsTheWindow_data()
    {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<int>("columna");
        QTest::addColumn<int>("margen");
        QTest::newRow("1280") << 1280 << 600 << 48;
        QTest::newRow("1025") << 1025 << 600 << 48;
        QTest::newRow("1024") << 1024 << 500 << 32;
        QTest::newRow("601") << 601 << 500 << 32;
        QTest::newRow("600") << 600 << 600 << 24;
        QTest::newRow("420") << 420 << 420 << 24;
    }

    void columnWidthFollowsTheWindow()
    {
        QFETCH(int, ventana);
        QFETCH(int, columna);
        QFETCH(int, margen);
        UiRouterFixture f;
        // Resized before the pages are opened; the height has no part in the expected values.
        f.stack.resize(ventana, 900);
        // Three pages built on the same kind of column. With no technician in the database all
        // these paths are open.
        for (const char *path : {"/onboarding/welcome", "/onboarding/setup-intro", "/onboarding/taller-created"}) {
            f.router.go(path);
            auto *scroll = f.router.currentPage()->findChild<CenteredPageColumn *>();
            QVERIFY(scroll);
            // Polled, because the layout may reach its final width only after the event loop has
            // run.
            QTRY_COMPARE(scroll->columnWidth(), columna);
            // Only the side margins depend on the window; those at the top and bottom stay at 24.
            QCOMPARE(scroll->columnLayout()->contentsMargins(), QMargins(margen, 24, margen, 24));
        }
    }
};

QTEST_MAIN(TstOnboardingPages)
#include "tst_onboarding_pages.moc"
