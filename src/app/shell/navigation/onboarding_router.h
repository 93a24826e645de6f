#pragma once

#include <QString>

// What the router needs to know of the first-run paths. Their pages are registered in
// onboarding_pages.cpp.
class OnboardingRouter {
public:
    OnboardingRouter() = delete;

    // True when the path begins with "/onboarding/".
    static bool isOnboardingRoute(const QString &path);
    // The first-run pages that write the workshop's data (workshop set-up, first administrator):
    // they may open only while no active technician exists.
    static bool writesData(const QString &path);
};
