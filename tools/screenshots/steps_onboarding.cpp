// Screenshot steps of the first-run pages and the workshop wizard.

#include "screenshots.h"

#include "shell/navigation/app_router.h"
#include "onboarding/pages/admin_creation_page.h"
#include "onboarding/pages/taller_config_wizard_page.h"
#include "onboarding/pages/welcome_page.h"
#include "onboarding/widgets/logo_source_dialog.h"
#include "onboarding/widgets/onboarding_field.h"

#include <QPushButton>

using namespace Shots;

namespace {

// The workshop wizard (its path is closed once technicians exist, so it is shown directly) with
// sample data, at `step`; with `logo`, the sample logo chosen.
std::function<QWidget *(QuorvexApp &)> wizardStep(int step, bool logo = false)
{
    // Both arguments are captured by value because the returned function runs later, when this
    // call and its parameters are gone.
    return [step, logo](QuorvexApp &app) -> QWidget * {
        // The intro page is opened first so that the wizard lies on top of it in the router's
        // stack.
        go(QStringLiteral("/onboarding/setup-intro"))(app);
        auto *page = new TallerConfigWizardPage;
        app.router().pushPage(page);
        // Step 1 without a logo keeps the fields untouched and shows the blank form. With any
        // later step, or with the logo, the workshop's name, address and phone are filled in
        // first.
        if (step > 1 || logo) {
            page->nombreField()->setText(QStringLiteral("Taller Demo Reparaciones Electrónicas"));
            page->direccionField()->setText(QStringLiteral("Av. 18 de Julio 1234\nMontevideo"));
            page->telefonoField()->setText(QStringLiteral("+598 99 123 456"));
        }
        if (logo) {
            // The picker is replaced before the dialog opens. It ignores the source it is given
            // and answers with the sample logo's path, so the click on the gallery button below
            // needs no file dialog.
            page->setImagePicker([](LogoSourceDialog::Source) { return std::optional<QString>(logoPath()); });
            page->_handleLogoUpload();
            page->sourceDialog()->galleryButton()->click();
            wait(50);
        }
        // Runs step - 1 times: step 1 never advances, step 3 advances twice. The logo is chosen
        // before this loop, while the wizard is still where it opened.
        for (int i = 1; i < step; ++i)
            page->_handleNext();
        return nullptr;
    };
}

void pasos(QList<Step> &s)
{
    s += QList<Step>{
        {QStringLiteral("onboarding-1-welcome"), QString(), go(QStringLiteral("/onboarding/welcome"))},
        {QStringLiteral("onboarding-1-welcome-salir"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             go(QStringLiteral("/onboarding/welcome"))(app);
             auto *page = Shots::page<WelcomePage>(app, QStringLiteral("the page WelcomePage"));
             // The exit dialog is asked of the page itself, so without a page the step ends here.
             if (!page)
                 return nullptr;
             page->_showExitDialog();
             return need(page->exitDialog(), QStringLiteral("the dialog"));
         }},
        {QStringLiteral("onboarding-2-setup-intro"), QString(), go(QStringLiteral("/onboarding/setup-intro"))},
        {QStringLiteral("onboarding-3-taller-config-1"), QString(), wizardStep(1)},
        {QStringLiteral("onboarding-3-taller-config-2"), QString(), wizardStep(2)},
        {QStringLiteral("onboarding-3-taller-config-3"), QString(), wizardStep(3)},
        {QStringLiteral("onboarding-3-taller-config-3-logo"), QString(), wizardStep(3, true)},
        {QStringLiteral("onboarding-3-taller-config-4"), QString(), wizardStep(4)},
        {QStringLiteral("onboarding-3-logo-origen"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             // wizardStep returns null rather than its page, so the wizard is looked up again
             // through the app below.
             wizardStep(3)(app);
             auto *page = Shots::page<TallerConfigWizardPage>(app, QStringLiteral("the page TallerConfigWizardPage"));
             if (!page)
                 return nullptr;
             // Unlike the logo variant of wizardStep, no source is clicked here, so the dialog
             // stays open for the picture.
             page->_handleLogoUpload();
             return need(page->sourceDialog(), QStringLiteral("the dialog"));
         }},
        {QStringLiteral("onboarding-4-taller-created"), QString(), go(QStringLiteral("/onboarding/taller-created"))},
        {QStringLiteral("onboarding-5-admin-creation"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             go(QStringLiteral("/onboarding/taller-created"))(app);
             app.router().pushPage(new AdminCreationPage);
             return nullptr;
         }},
        {QStringLiteral("onboarding-5-admin-creation-errores"), QString(),
         [](QuorvexApp &app) -> QWidget * {
             go(QStringLiteral("/onboarding/taller-created"))(app);
             auto *page = new AdminCreationPage;
             app.router().pushPage(page);
             // The PIN and its confirmation differ (12 and 13), and the e-mail has no dot after
             // the @.
             page->pinField()->setText(QStringLiteral("12"));
             page->confirmarField()->setText(QStringLiteral("13"));
             page->emailField()->setText(QStringLiteral("ana@taller"));
             // The check is called directly, after all three fields are set, so that it judges
             // them together.
             page->validarFormulario();
             return nullptr;
         }},
        {QStringLiteral("onboarding-6-tecnicos-invitation"), QString(),
         go(QStringLiteral("/onboarding/tecnicos-invitation"))},
    };
}

} // namespace

SCREENSHOT_STEPS(20, pasos)
