#pragma once

#include "shell/navigation/app_routes.h"
#include "shell/navigation/page_registry.h"
#include "core/utils/result.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class AppScaffold;
class ModulePage;
class QStackedWidget;
class QTimer;
class QWidget;

// What a push carries and how its answer comes back.
struct PushOptions {
    // The object the pushed route's page receives (RouteMatch::extra), e.g. a Producto.
    QVariant extra;
    // The answer is delivered only while this object lives (normally the pushing page).
    QPointer<QObject> context;
    // The value the pushed page hands back when it is closed (pop / ModulePage::closePage); an
    // invalid QVariant when it hands back nothing. Delivered after the page has gone, from the
    // event loop. A page removed by go() (side bar, sign-out) hands back nothing at all.
    std::function<void(const QVariant &result)> onResult;
    // pushPage only: the module whose "ver" right the page needs; by default the ModulePage's
    // own moduleKey().
    QString module;
};

// The application's router: the route table (AppRoutes), the global redirect, a root stack that
// fills the window and, inside the shell (side bar + content), a shell stack.
//
//   router.go("/clientes");                                 // rebuilds the stack from the table
//   router.push("/clientes/12", {.context = this, .onResult = [this](const QVariant &r) {
//       if (r.toBool()) reload(); }});                    // stacks the page over this one
//   router.pushPage(new ClienteDetallePage(id));            // without a path: access check only
//   router.pop(true);                                       // or, from the page, closePage(true)
//
// Every navigation by path passes the redirect first; pages pushed without a path pass the same
// access rule (canOpen) as their path would. A refused pushPage shows nothing and logs one line.
class AppRouter : public QObject {
    Q_OBJECT
public:
    // Shows its pages in `rootStack` (not owned). The newest router is the current one.
    explicit AppRouter(QStackedWidget *rootStack, QObject *parent = nullptr);
    ~AppRouter() override;

    // The router the app root installed (the newest one alive); aborts when there is none.
    static AppRouter &instance();
    static AppRouter *current();

    PageRegistry &pages() { return m_pages; }

    // --- Navigation ---
    void go(const QString &path);
    void push(const QString &path, const PushOptions &options = {});
    // Takes ownership of `page`. False (and the page deleted) when the access check refuses it.
    bool pushPage(QWidget *page, const PushOptions &options = {});
    // Closes the top page of the stack in front, handing `value` to whoever pushed it. False when
    // that page is the only one of its stack.
    bool pop(const QVariant &value = QVariant());
    // Like pop, but only when `page` is the top page of its stack.
    bool popPage(QWidget *page, const QVariant &value = QVariant());
    bool canPop() const;

    // --- Leaving unsaved typing ---
    // The page nearest the front that holds unsaved changes (ModulePage::hasUnsavedChanges)
    // the user has not agreed to discard; none when leaving would lose nothing.
    ModulePage *pageWithUnsavedChanges() const;
    // Runs `leave` at once when no page holds unsaved changes; otherwise asks the discard question
    // and runs it on "Descartar" ("Cancelar" keeps every page and its input). Returns at once.
    // go(), a push that would replace the pages, signing out and closing the window pass here.
    void leaveThen(std::function<void()> leave);

    // --- State ---
    // The path of the page in front, or of the nearest page below it that has one (pages pushed
    // without a path keep the location of the page they cover).
    QString location() const;
    // The page in front (for the shell: the top of the shell stack).
    QWidget *currentPage() const;
    // The shell when it is shown.
    AppScaffold *shell() const;
    // Pages of each stack, bottom first (the shell counts as one root page).
    QList<QWidget *> rootPages() const;
    QList<QWidget *> shellPages() const;

    // --- Access ---
    // The one access rule: a module key (empty: no module) may be opened by the signed-in user.
    // Used by the redirect, the side bar and pages pushed without a path.
    bool canOpen(const QString &module) const;
    // The module key that guards a path: "ordenes", "clientes" (also "/equipos", devices belong
    // to customers), "inventario", "reportes"; empty for every other path ("/configuracion" is
    // open to every signed-in user, its page shows only what the user may use).
    static QString moduleForPath(const QString &path);

    struct Redirect {
        enum class Kind { Pass, To, DatabaseError };
        Kind kind = Kind::Pass;
        QString target; // Kind::To
        QString error;  // Kind::DatabaseError: the error's text
        QString notice; // Kind::To: why, shown as a warning once the target is shown (or empty)
    };
    // One step of the global redirect for a normalised path.
    Redirect redirect(const QString &path) const;
    // Whether an active technician exists. Raises what the database raises: "none" would send a
    // workshop with users to the first set-up, so a failure is never answered as a neutral value.
    static bool existenTecnicosActivos();

    // Replaces everything by the database error page; "Reintentar" goes to `retryPath`.
    void showDatabaseError(const QString &errorText, const QString &retryPath);
    // The page registered for `name` (a route name or a manual topic key), else its placeholder.
    QWidget *createPage(const QString &name, const RouteMatch &match = RouteMatch(), QWidget *parent = nullptr);

Q_SIGNALS:
    // After every change of the pages shown (go, push, pop).
    void navigated(const QString &location);

private:
    struct Entry {
        QPointer<QWidget> page;
        QString location;
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(const QVariant &)> onResult;
    };
    struct Resolution {
        enum class Kind { Found, NotFound, DatabaseError };
        Kind kind = Kind::NotFound;
        RouteMatch match;
        QString location;
        QString error;
        QString notice; // the last redirect's notice on the way
    };

    void navigate(const QString &path, const PushOptions &options, bool push);
    void leaveDiscarding(const std::function<void()> &leave);
    Resolution resolve(const QString &path) const;
    bool shellInFront() const;
    void clearRoot();
    void clearShell();
    void ensureShell();
    void addRoot(QWidget *page, const QString &location, const PushOptions &options = {});
    void addShell(QWidget *page, const QString &location, const PushOptions &options = {});
    void showNotFound(const QString &location);
    void popFrom(QList<Entry> &entries, const QVariant &value);
    QStackedWidget *shellStack() const;
    void settle();
    QWidget *focusOnArrival() const;
    void dropLeaving();
    // The registry's built-ahead pages (PageRegistry::addBuiltAhead): one is built per quiet
    // moment, and an opening takes the one waiting for its stack.
    void buildAhead();
    QWidget *takeBuiltAhead(const QString &name, const RouteMatch &match, QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:

    QStackedWidget *m_root;
    PageRegistry m_pages;
    QList<Entry> m_rootEntries;
    QPointer<AppScaffold> m_shell;
    QList<Entry> m_shellEntries;
    // Pages taken off the stacks, still shown until the pages that replace them are in front.
    QList<QPointer<QWidget>> m_leaving;
    QPointer<AppRouter> m_previous;
    int m_building = 0;
    QTimer *m_quiet;
    QHash<QString, QPointer<QWidget>> m_builtAhead;
};
