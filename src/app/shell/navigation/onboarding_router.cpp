/*
 * Classifies a path by exact, case-sensitive text: one prefix test and one comparison with two
 * fixed paths.
 */
#include "shell/navigation/onboarding_router.h"

bool OnboardingRouter::isOnboardingRoute(const QString &path)
{
    return path.startsWith(QLatin1String("/onboarding/"));
}

bool OnboardingRouter::writesData(const QString &path)
{
    return path == QLatin1String("/onboarding/taller-config") || path == QLatin1String("/onboarding/admin-creation");
}
