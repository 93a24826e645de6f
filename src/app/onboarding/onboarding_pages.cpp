// The first-run wizard's pages by route name.
#include "shell/navigation/page_registry.h"
#include "onboarding/pages/admin_creation_page.h"
#include "onboarding/pages/setup_intro_page.h"
#include "onboarding/pages/taller_config_wizard_page.h"
#include "onboarding/pages/taller_created_page.h"
#include "onboarding/pages/tecnicos_invitation_page.h"
#include "onboarding/pages/welcome_page.h"

void registerOnboardingPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("onboarding-welcome"), [](const RouteMatch &) { return new WelcomePage; });
    pages.add(QStringLiteral("onboarding-setup-intro"), [](const RouteMatch &) { return new SetupIntroPage; });
    pages.add(QStringLiteral("onboarding-taller-config"),
              [](const RouteMatch &) { return new TallerConfigWizardPage; });
    pages.add(QStringLiteral("onboarding-taller-created"), [](const RouteMatch &) { return new TallerCreatedPage; });
    pages.add(QStringLiteral("onboarding-admin-creation"), [](const RouteMatch &) { return new AdminCreationPage; });
    pages.add(QStringLiteral("onboarding-tecnicos-invitation"),
              [](const RouteMatch &) { return new TecnicosInvitationPage; });
}
