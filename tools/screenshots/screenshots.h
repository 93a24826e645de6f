#pragma once

// What every module's steps of the screenshot tool share. Each module lists its steps in its own
// file (steps_<module>.cpp) and registers them with SCREENSHOT_STEPS, so that modules added in
// parallel never edit one common list:
//
//   namespace { void pasos(QList<Step> &s) { s.append({QStringLiteral("shell-inventario"), kAdmin, go("/inventario")}); } }
//   SCREENSHOT_STEPS(60, pasos)
//
// The number orders the modules in the output (10 start, 20 first run, 30 shell, 40 customers,
// 50 equipment; new modules take free numbers).

#include "core/navigation/quorvex_app.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

struct Step {
    QString name;
    // Who is signed in: kAdmin, kTecnico or nobody (empty).
    QString user;
    // Opens what the picture shows; answers the widget to grab (nullptr: the window).
    std::function<QWidget *(QuorvexApp &)> action;
    // Undoes what the step wrote, so that every step (and the second theme) starts from the seed.
    std::function<void()> after = {};
    // A picture of the manual's assets: written only with "--manual-assets", light theme, default
    // window, under its name as it is (e.g. "sistema_info_app.png").
    bool asset = false;
};

namespace Shots {

inline const QString kAdmin = QStringLiteral("Ana Administradora");
inline const QString kTecnico = QStringLiteral("Tomás Técnico");
inline const QString kPin = QStringLiteral("1234");

// The sample logo and the customer CSV written into the work folder by seed().
QString logoPath();
QString importCsvPath();
// Fills the work folder's database with the sample workshop.
void seed(const QString &folder);
QString writeImportCsv(const QString &folder);

void wait(int ms);
// Waits (at most 10 s) until `done` holds, letting the event loop run.
void waitUntil(const std::function<bool()> &done);
// A step that goes to a path.
std::function<QWidget *(QuorvexApp &)> go(const QString &path);

using Registrar = void (*)(QList<Step> &);
// Registers a module's steps; the steps come out ordered by `order`, then by registration.
int registerSteps(int order, Registrar registrar);
QList<Step> allSteps();

} // namespace Shots

#define SCREENSHOT_STEPS_CAT2(a, b) a##b
#define SCREENSHOT_STEPS_CAT(a, b) SCREENSHOT_STEPS_CAT2(a, b)
#define SCREENSHOT_STEPS(order, registrar)                                                                             \
    namespace {                                                                                                        \
    [[maybe_unused]] const int SCREENSHOT_STEPS_CAT(kRegistered, __LINE__) = Shots::registerSteps(order, registrar);  \
    }
