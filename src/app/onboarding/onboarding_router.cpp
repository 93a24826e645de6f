/*
 * Holds the wizard's paths as one shared list and classifies a path by plain text comparison.
 */
#include "onboarding/onboarding_router.h"

const QStringList &OnboardingRouter::paths()
{
    static const QStringList list = {
        QStringLiteral("/onboarding/welcome"),        QStringLiteral("/onboarding/setup-intro"),
        QStringLiteral("/onboarding/taller-config"),  QStringLiteral("/onboarding/taller-created"),
        QStringLiteral("/onboarding/admin-creation"), QStringLiteral("/onboarding/tecnicos-invitation"),
    };
    return list;
}

bool OnboardingRouter::isOnboardingRoute(const QString &path)
{
    // The final slash counts: "/onboarding" alone gives false, while an unlisted path such as
    // "/onboarding/x" gives true.
    return path.startsWith(QLatin1String("/onboarding/"));
}

bool OnboardingRouter::writesData(const QString &path)
{
    return path == QLatin1String("/onboarding/taller-config") || path == QLatin1String("/onboarding/admin-creation");
}
