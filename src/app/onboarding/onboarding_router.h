#pragma once

#include <QString>
#include <QStringList>

// The six first-run paths, in the order the wizard visits them. Their pages are registered in
// onboarding_pages.cpp.
class OnboardingRouter {
public:
    OnboardingRouter() = delete;

    static const QStringList &paths();
    // True when the path begins with "/onboarding/".
    static bool isOnboardingRoute(const QString &path);
    // The first-run pages that write the workshop's data (workshop set-up, first administrator):
    // they may open only while no active technician exists.
    static bool writesData(const QString &path);
};
