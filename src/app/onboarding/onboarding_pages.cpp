// The first-run wizard's pages by route name. Until a page is registered here its route shows a
// placeholder:
//   pages.add(QStringLiteral("onboarding-welcome"), [](const RouteMatch &) { return new WelcomePage; });
#include "core/navigation/page_registry.h"

void registerOnboardingPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}
