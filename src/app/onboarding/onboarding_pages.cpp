// The first-run wizard's pages by route name.
#include "shell/navigation/page_registry.h"
#include "onboarding/pages/admin_creation_page.h"
#include "onboarding/pages/setup_intro_page.h"
#include "onboarding/pages/taller_config_wizard_page.h"
#include "onboarding/pages/taller_created_page.h"
#include "onboarding/pages/tecnicos_invitation_page.h"
#include "onboarding/pages/welcome_page.h"

// Gives the registry a factory for each route name. A page is constructed only when its factory
// runs, with the parent passed to it then, and not during registration. The factories capture
// nothing and ignore the route match, so these pages take no parameters from the route. Each name
// matches a path in OnboardingRouter::paths(): "onboarding-welcome" goes with
// "/onboarding/welcome". Change both together.
void registerOnboardingPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("onboarding-welcome"),
              [](const RouteMatch &, QWidget *parent) { return new WelcomePage(parent); });
    pages.add(QStringLiteral("onboarding-setup-intro"),
              [](const RouteMatch &, QWidget *parent) { return new SetupIntroPage(parent); });
    pages.add(QStringLiteral("onboarding-taller-config"),
              [](const RouteMatch &, QWidget *parent) { return new TallerConfigWizardPage(parent); });
    pages.add(QStringLiteral("onboarding-taller-created"),
              [](const RouteMatch &, QWidget *parent) { return new TallerCreatedPage(parent); });
    pages.add(QStringLiteral("onboarding-admin-creation"),
              [](const RouteMatch &, QWidget *parent) { return new AdminCreationPage(parent); });
    pages.add(QStringLiteral("onboarding-tecnicos-invitation"),
              [](const RouteMatch &, QWidget *parent) { return new TecnicosInvitationPage(parent); });
}
