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
//
// A step never saves whatever happens to be showing: when it cannot find the page, card or
// dialog it is about, it calls Shots::fail (or Shots::need on a null pointer), and the tool
// reports the step as FAILED and writes no picture. Every step starts from the same seeded
// database, whatever the steps before it changed.

#include "shell/navigation/app_router.h"
#include "shell/navigation/quorvex_app.h"

#include <QApplication>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <stdexcept>

class QWidget;

struct Step {
    QString name;
    // Who is signed in: kAdmin, kTecnico or nobody (empty).
    QString user;
    // Opens what the picture shows; answers the widget to grab (nullptr: the window). A page, card
    // or dialog it cannot find fails the step (Shots::fail).
    std::function<QWidget *(QuorvexApp &)> action;
    // Undoes what the step wrote, so that every step (and the second theme) starts from the seed.
    std::function<void()> after = {};
    // A picture of the manual's assets: written only with "--manual-assets", light theme, default
    // window, under its name as it is (e.g. "sistema_info_app.png"). Its action must answer the
    // page, card or dialog the picture shows, never the whole window.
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

// The extra rows of the manual's pictures (products, parts on an order, amounts, a busier
// board, the automatic-backup setting), added over seed() with "--manual-assets".
void seedManual(const QString &folder);

void wait(int ms);
// Waits (at most 10 s) until `done` holds, letting the event loop run; answers whether it held.
bool waitUntil(const std::function<bool()> &done);
// A step that goes to a path; fails when the router ends anywhere else (a redirect, a refused
// module).
std::function<QWidget *(QuorvexApp &)> go(const QString &path);

// Why a step could not take its picture.
class StepError : public std::runtime_error {
public:
    explicit StepError(const QString &why) : std::runtime_error(why.toStdString()) {}
};
[[noreturn]] void fail(const QString &why);
// `widget` when there is one; otherwise the step fails naming `what`.
template <typename T> T *need(T *widget, const QString &what)
{
    if (!widget)
        fail(what + QStringLiteral(" not found"));
    return widget;
}
// The child of `parent` of type T with the object name `name` (any name when empty).
template <typename T> T *child(const QObject *parent, const QString &name, const QString &what)
{
    need(parent, what + QStringLiteral(" (its parent)"));
    T *found = name.isEmpty() ? parent->findChild<T *>() : parent->findChild<T *>(name);
    return need(found, what);
}
// The router's page once it is of type T (waiting for it a moment).
template <typename T> T *page(QuorvexApp &app, const QString &what)
{
    T *found = nullptr;
    waitUntil([&] { return (found = qobject_cast<T *>(app.router().currentPage())) != nullptr; });
    return need(found, what);
}
// The shown top-level dialog (or window) of type T, waiting for it a moment; `match` picks one.
template <typename T>
T *dialog(const QString &what, const std::function<bool(T *)> &match = {})
{
    T *found = nullptr;
    waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible() && (!match || match(d)))
                return (found = d) != nullptr;
        return false;
    });
    return need(found, what);
}
// The picture of `base` cut to the rectangle that holds `parts` (their union, `margin` pixels
// around it, kept inside `base`); answers `base`. Every part must be a shown child of `base`.
QWidget *crop(QWidget *base, const QList<QWidget *> &parts, int margin = 12);
// A popup (a drop-down's list, a menu: a window of its own, kept inside the small offscreen
// screen) painted over the picture of `base` at `at` (in base's coordinates), where a window
// shows it; answers the picture as a shown window of its own. `popup` must be shown.
QWidget *withPopup(QWidget *base, QWidget *popup, const QPoint &at);
// For a dialog that runs its own event loop (a confirmation asked with exec()): the step starts
// it with a zero-delay timer, calls deferred() with how to find it and answers nullptr; the
// picture is then taken while the dialog's loop runs, and the dialog is closed after it.
void deferred(const std::function<QWidget *()> &finder);
// The rectangle crop() asked for the widget answered by the step now running, if any.
std::optional<QRect> cropFor(QWidget *target);
void clearCrop();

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
