#include "shell/navigation/app_router.h"

#include "core/database/database_error_text.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/help_button.h"
#include "shared/widgets/manual_topics.h"
#include "shared/widgets/message_bar.h"
#include "shell/navigation/app_scaffold.h"
#include "shell/navigation/database_error_page.h"
#include "shell/navigation/module_page.h"
#include "shell/navigation/not_found_page.h"
#include "shell/navigation/onboarding_router.h"
#include "shell/navigation/placeholder_page.h"
#include "shell/navigation/sesion_shell.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

QPointer<AppRouter> g_current;

// The control that had the focus when a page was pushed over the one below it (the button that
// opened it), kept on the pushed page: it takes the focus back when the page closes.
const char *const kOpener = "routerOpener";
// The opener of the page closing, until the page below has taken the focus.
QPointer<QWidget> g_focusBack;

// More redirects than the rules can chain means a fault in them; stop rather than loop.
constexpr int kMaxRedirects = 8;

// How long the window must go without a navigation, a key or a click before a page is built
// ahead: the build holds the window for a moment, which nobody should feel.
constexpr int kQuietBeforeBuildingMs = 600;

// A page built ahead that could not be built or read again: the opening builds it there and then.
void logPreparationFailure(const QString &name, const std::exception &e)
{
    Log::line(QStringLiteral("❌ Error al preparar la página ") + name + QStringLiteral(": ") + errorText(e));
}

AppRouter::Redirect pass()
{
    return {};
}

AppRouter::Redirect to(const char *path)
{
    return {.kind = AppRouter::Redirect::Kind::To, .target = QString::fromUtf8(path)};
}

void discard(QStackedWidget *stack, QWidget *page)
{
    if (!page)
        return;
    if (stack)
        stack->removeWidget(page);
    page->hide();
    page->deleteLater();
}

} // namespace

AppRouter::AppRouter(QStackedWidget *rootStack, QObject *parent)
    : QObject(parent), m_root(rootStack), m_previous(g_current), m_quiet(new QTimer(this))
{
    g_current = this;
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(kQuietBeforeBuildingMs);
    connect(m_quiet, &QTimer::timeout, this, &AppRouter::buildAhead);
    qApp->installEventFilter(this);
    // A module's help button pushes its manual page over whatever the current router shows.
    HelpButton::setAbrirManual([](ManualTopic topic) {
        if (AppRouter *router = AppRouter::current())
            router->pushPage(router->createPage(ManualTopics::key(topic)));
    });
}

AppRouter::~AppRouter()
{
    if (g_current == this)
        g_current = m_previous;
}

AppRouter *AppRouter::current()
{
    return g_current.data();
}

AppRouter &AppRouter::instance()
{
    if (!g_current)
        qFatal("AppRouter::instance(): no router installed");
    return *g_current;
}

// --- Access ---

bool AppRouter::canOpen(const QString &module) const
{
    if (module.isEmpty())
        return true;
    return SesionShell::puede(module, AccionPermiso::Ver);
}

QString AppRouter::moduleForPath(const QString &path)
{
    const QString first = path.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
    if (first == QLatin1String("ordenes") || first == QLatin1String("clientes") ||
        first == QLatin1String("inventario") || first == QLatin1String("reportes"))
        return first;
    if (first == QLatin1String("equipos"))
        return QStringLiteral("clientes");
    // The settings page shows each user the sections they may see; its users page needs the
    // right to see the settings.
    if (first == QLatin1String("configuracion") &&
        path.section(QLatin1Char('/'), 1, 1, QString::SectionSkipEmpty) == QLatin1String("usuarios"))
        return QStringLiteral("configuracion");
    return QString();
}

bool AppRouter::existenTecnicosActivos()
{
    return SesionShell::existenTecnicosActivos();
}

AppRouter::Redirect AppRouter::redirect(const QString &path) const
{
    if (path == QLatin1String("/"))
        return pass();
    const bool onboarding = OnboardingRouter::isOnboardingRoute(path);
    if (onboarding && !OnboardingRouter::writesData(path))
        return pass();

    bool hayTecnicos = false;
    try {
        hayTecnicos = existenTecnicosActivos();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al verificar técnicos: ") + errorText(e));
        return {.kind = Redirect::Kind::DatabaseError, .error = userErrorText(e)};
    }
    const bool conSesion = SesionShell::conSesion();

    if (onboarding) {
        // Setting up the workshop or the first administrator again would overwrite real data.
        if (!hayTecnicos)
            return pass();
        return conSesion ? to("/dashboard") : to("/login");
    }
    if (!hayTecnicos)
        return to("/onboarding/welcome");
    if (!conSesion)
        return path == QLatin1String("/login") ? pass() : to("/login");
    if (path == QLatin1String("/login"))
        return to("/ordenes");
    const QString module = moduleForPath(path);
    if (!module.isEmpty() && !canOpen(module))
        return to("/dashboard");
    // An editor that needs more than seeing its module (its route names the right, or that only
    // an administrator may open it) sends whoever lacks that right back to the module's list,
    // saying why.
    if (!module.isEmpty()) {
        const std::optional<RouteMatch> m = AppRoutes::match(path);
        QString falta;
        if (m && m->route.soloAdmin && !SesionShell::esAdmin())
            falta = SesionShell::textoSoloAdmin();
        else if (m && m->route.accion != AccionPermiso::Ver && !SesionShell::puede(module, m->route.accion))
            falta = SesionShell::textoSinPermiso(module, m->route.accion);
        if (!falta.isEmpty())
            return {.kind = Redirect::Kind::To,
                    .target = m->route.parent.isEmpty() ? QStringLiteral("/dashboard") : m->route.parent,
                    .notice = falta};
    }
    return pass();
}

// --- Navigation ---

AppRouter::Resolution AppRouter::resolve(const QString &path) const
{
    QString location = AppRoutes::normalize(path);
    QString notice;
    for (int i = 0;; ++i) {
        const Redirect r = redirect(location);
        if (r.kind == Redirect::Kind::Pass)
            break;
        if (!r.notice.isEmpty())
            notice = r.notice;
        if (r.kind == Redirect::Kind::DatabaseError)
            return {.kind = Resolution::Kind::DatabaseError, .location = location, .error = r.error};
        if (i >= kMaxRedirects) {
            Log::line(QStringLiteral("❌ Demasiadas redirecciones al abrir: ") + path);
            return {.kind = Resolution::Kind::NotFound, .location = location};
        }
        location = r.target;
    }
    const std::optional<RouteMatch> match = AppRoutes::match(location);
    if (!match)
        return {.kind = Resolution::Kind::NotFound, .location = location};
    return {.kind = Resolution::Kind::Found, .match = *match, .location = location, .notice = notice};
}

void AppRouter::go(const QString &path)
{
    navigate(path, PushOptions(), false);
}

void AppRouter::push(const QString &path, const PushOptions &options)
{
    navigate(path, options, true);
}

void AppRouter::navigate(const QString &path, const PushOptions &options, bool push)
{
    if (m_building > 0) {
        // A page asked to navigate while it was being built: do it once the stack is settled.
        QTimer::singleShot(0, this, [this, path, options, push] { navigate(path, options, push); });
        return;
    }
    const QString requested = AppRoutes::normalize(path);
    const Resolution r = resolve(requested);
    if (r.kind == Resolution::Kind::DatabaseError) {
        showDatabaseError(r.error, requested);
        return;
    }
    if (r.kind == Resolution::Kind::NotFound) {
        showNotFound(r.location);
        return;
    }
    RouteMatch match = r.match;
    match.extra = options.extra;
    const bool redirected = match.location != requested;
    const bool stacksOver = push && !redirected && (match.route.stack == RouteStack::Root || shellInFront());
    if (!stacksOver && pageWithUnsavedChanges()) {
        // Going there removes the pages shown: typing in one of them is not dropped unasked.
        leaveThen([this, path, options, push] { navigate(path, options, push); });
        return;
    }

    ++m_building;
    if (stacksOver) {
        QWidget *page =
            createPage(match.route.name, match,
                       match.route.stack == RouteStack::Shell ? shellStack() : static_cast<QWidget *>(m_root));
        if (match.route.stack == RouteStack::Shell)
            addShell(page, match.location, options);
        else
            addRoot(page, match.location, options);
    } else if (match.route.stack == RouteStack::Root) {
        clearRoot();
        addRoot(createPage(match.route.name, match, m_root), match.location);
    } else {
        ensureShell();
        clearShell();
        if (!match.route.parent.isEmpty()) {
            if (const std::optional<RouteMatch> parent = AppRoutes::match(match.route.parent))
                addShell(createPage(parent->route.name, *parent, shellStack()), parent->location);
        }
        addShell(createPage(match.route.name, match, shellStack()), match.location);
    }
    --m_building;
    settle();
    if (!r.notice.isEmpty())
        MessageBar::warning(m_root, r.notice);
}

bool AppRouter::pushPage(QWidget *page, const PushOptions &options)
{
    if (!page)
        return false;
    QString module = options.module;
    if (module.isEmpty())
        if (auto *modulePage = qobject_cast<ModulePage *>(page))
            module = modulePage->moduleKey();
    const bool toShell = shellInFront();
    const QString name = QString::fromLatin1(page->metaObject()->className());
    if (toShell && !SesionShell::conSesion()) {
        Log::line(QStringLiteral("⚠️ Acceso denegado a ") + name + QStringLiteral(": no hay técnico autenticado"));
        discard(nullptr, page);
        return false;
    }
    if (!canOpen(module)) {
        Log::line(QStringLiteral("⚠️ Acceso denegado a ") + name +
                  QStringLiteral(": sin permiso para ver el módulo ") + module);
        discard(nullptr, page);
        return false;
    }
    if (toShell)
        addShell(page, QString(), options);
    else
        addRoot(page, QString(), options);
    settle();
    return true;
}

bool AppRouter::pop(const QVariant &value)
{
    if (shellInFront()) {
        if (m_shellEntries.size() < 2)
            return false;
        popFrom(m_shellEntries, value);
        return true;
    }
    if (m_rootEntries.size() < 2)
        return false;
    popFrom(m_rootEntries, value);
    return true;
}

bool AppRouter::popPage(QWidget *page, const QVariant &value)
{
    if (!page)
        return false;
    if (m_rootEntries.size() > 1 && m_rootEntries.last().page == page) {
        popFrom(m_rootEntries, value);
        return true;
    }
    if (m_shellEntries.size() > 1 && m_shellEntries.last().page == page) {
        popFrom(m_shellEntries, value);
        return true;
    }
    return false;
}

bool AppRouter::canPop() const
{
    return shellInFront() ? m_shellEntries.size() > 1 : m_rootEntries.size() > 1;
}

ModulePage *AppRouter::pageWithUnsavedChanges() const
{
    const auto unsaved = [](QWidget *page) {
        auto *modulePage = qobject_cast<ModulePage *>(page);
        return modulePage && modulePage->asksBeforeLeaving() ? modulePage : nullptr;
    };
    for (qsizetype i = m_rootEntries.size() - 1; i >= 0; --i) {
        QWidget *page = m_rootEntries[i].page;
        if (m_shell && page == m_shell.data()) {
            for (qsizetype j = m_shellEntries.size() - 1; j >= 0; --j)
                if (ModulePage *p = unsaved(m_shellEntries[j].page))
                    return p;
        } else if (ModulePage *p = unsaved(page)) {
            return p;
        }
    }
    return nullptr;
}

void AppRouter::leaveThen(std::function<void()> leave)
{
    ModulePage *unsaved = pageWithUnsavedChanges();
    if (!unsaved) {
        if (leave)
            leave();
        return;
    }
    // Asked over the page in front, which may be one pushed over the unsaved one (a manual page).
    QWidget *front = currentPage();
    QWidget *over = front && front->isVisible() ? front : unsaved;
    QPointer<AppRouter> self(this);
    ConfirmDialog::askDiscardChangesThen(over, [self, leave = std::move(leave)] {
        if (self)
            self->leaveDiscarding(leave);
    });
}

void AppRouter::leaveDiscarding(const std::function<void()> &leave)
{
    QList<QPointer<ModulePage>> discarded;
    while (ModulePage *page = pageWithUnsavedChanges()) {
        page->m_changesDiscarded = true;
        discarded.append(page);
    }
    if (leave)
        leave();
    // A page that is still shown afterwards (the way out was refused) asks again next time.
    for (const QPointer<ModulePage> &page : std::as_const(discarded))
        if (page)
            page->m_changesDiscarded = false;
}

void AppRouter::popFrom(QList<Entry> &entries, const QVariant &value)
{
    const Entry entry = entries.takeLast();
    m_leaving.append(entry.page);
    g_focusBack = entry.page ? entry.page->property(kOpener).value<QPointer<QWidget>>() : nullptr;
    settle();
    g_focusBack = nullptr;
    if (!entry.onResult || (entry.hasContext && !entry.context))
        return;
    QObject *receiver = entry.hasContext ? entry.context.data() : this;
    auto callback = entry.onResult;
    QTimer::singleShot(0, receiver, [callback, value] { callback(value); });
}

// --- Stacks ---

bool AppRouter::shellInFront() const
{
    return m_shell && !m_rootEntries.isEmpty() && m_rootEntries.last().page == m_shell.data();
}

QStackedWidget *AppRouter::shellStack() const
{
    return m_shell ? m_shell->content() : nullptr;
}

void AppRouter::clearShell()
{
    while (!m_shellEntries.isEmpty())
        m_leaving.append(m_shellEntries.takeLast().page);
}

void AppRouter::clearRoot()
{
    while (!m_rootEntries.isEmpty()) {
        const Entry entry = m_rootEntries.takeLast();
        if (entry.page == m_shell.data()) {
            // The shell's pages go with it.
            m_shellEntries.clear();
            m_shell = nullptr;
        }
        m_leaving.append(entry.page);
    }
}

void AppRouter::ensureShell()
{
    if (m_shell && !m_rootEntries.isEmpty() && m_rootEntries.first().page == m_shell.data()) {
        while (m_rootEntries.size() > 1)
            m_leaving.append(m_rootEntries.takeLast().page);
        return;
    }
    clearRoot();
    m_shell = new AppScaffold(this);
    addRoot(m_shell, QString());
}

namespace {

// The control with the focus in the page `covered`, which a page pushed over it now covers.
QWidget *openerIn(QWidget *covered)
{
    QWidget *f = QApplication::focusWidget();
    if (!covered || !f || f->window() != covered->window())
        return nullptr;
    // Also a control of the shell around the page (the side bar).
    QWidget *around = covered->parentWidget() ? covered->parentWidget()->parentWidget() : nullptr;
    return covered->isAncestorOf(f) || (around && around->isAncestorOf(f)) ? f : nullptr;
}

} // namespace

void AppRouter::addRoot(QWidget *page, const QString &location, const PushOptions &options)
{
    QWidget *covered = m_rootEntries.isEmpty() ? nullptr : m_rootEntries.last().page.data();
    m_rootEntries.append(Entry{.page = page,
                               .location = location,
                               .context = options.context,
                               .hasContext = !options.context.isNull(),
                               .onResult = options.onResult});
    page->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(openerIn(covered))));
    m_root->addWidget(page);
}

void AppRouter::addShell(QWidget *page, const QString &location, const PushOptions &options)
{
    QWidget *covered = m_shellEntries.isEmpty() ? nullptr : m_shellEntries.last().page.data();
    m_shellEntries.append(Entry{.page = page,
                                .location = location,
                                .context = options.context,
                                .hasContext = !options.context.isNull(),
                                .onResult = options.onResult});
    page->setProperty(kOpener, QVariant::fromValue(QPointer<QWidget>(openerIn(covered))));
    shellStack()->addWidget(page);
}

void AppRouter::settle()
{
    QWidget *rootFront = m_rootEntries.isEmpty() ? nullptr : m_rootEntries.last().page.data();
    QWidget *shellFront = m_shell && !m_shellEntries.isEmpty() ? m_shellEntries.last().page.data() : nullptr;
    // A screen reader announces every focus change. Hiding the page that holds the focus passes
    // it along the tab chain (the side bar's first entry), and the stack then hands it to the new
    // page's first button, before the page's own field takes it. So the new pages come out over
    // the old ones, at the size their stack gives them, and the focus moves once, to where it
    // would have ended; only then do the old pages hide. Where that is not known beforehand, the
    // old way stays.
    QWidget *field = focusOnArrival();
    if (field) {
        const auto uncover = [](QStackedWidget *stack, QWidget *page) {
            if (!page || !stack || stack->currentWidget() == page)
                return;
            page->setGeometry(stack->contentsRect());
            page->raise();
            page->show();
        };
        // Inner stack first: the shell then comes out already showing its new page.
        uncover(shellStack(), shellFront);
        uncover(m_root, rootFront);
        field->setFocus(Qt::OtherFocusReason);
    } else {
        dropLeaving();
    }
    if (rootFront)
        m_root->setCurrentWidget(rootFront);
    if (shellFront)
        shellStack()->setCurrentWidget(shellFront);
    dropLeaving();
    if (!m_pages.builtAhead().isEmpty())
        m_quiet->start();
    emit navigated(location());
    if (QPointer<ModulePage> page = qobject_cast<ModulePage *>(currentPage())) {
        // The opener took the focus back: the page's own field does not take it from it.
        const QPointer<QWidget> defaultFocus = page->m_defaultFocus;
        if (field && field == g_focusBack.data())
            page->m_defaultFocus = nullptr;
        page->activate();
        if (page)
            page->m_defaultFocus = defaultFocus;
    }
}

QWidget *AppRouter::focusOnArrival() const
{
    QWidget *page = currentPage();
    if (!page)
        return nullptr;
    // A page closing gives the focus back to the control that opened it, when it is still there.
    if (QWidget *back = g_focusBack.data();
        back && back->window() == page->window() && back->isEnabled() && back->focusPolicy() != Qt::NoFocus) {
        QWidget *shown = page;
        if (QWidget *stack = page->parentWidget(); stack && stack->parentWidget())
            shown = stack->parentWidget();
        if ((page->isAncestorOf(back) && back->isVisibleTo(page)) || (shown->isAncestorOf(back) && back->isVisibleTo(shown)))
            return back;
    }
    if (auto *modulePage = qobject_cast<ModulePage *>(page)) {
        QWidget *f = modulePage->m_defaultFocus;
        if (f && f->isVisibleTo(page) && f->isEnabled())
            return f;
    }
    // A page pushed over the one that holds the focus, with no field of its own: the stack gives
    // the focus to the page's first control.
    if (!m_leaving.isEmpty())
        return nullptr;
    QStackedWidget *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    QWidget *covered = stack ? stack->currentWidget() : nullptr;
    if (!covered || covered == page || !covered->isAncestorOf(QApplication::focusWidget()))
        return nullptr;
    if (QWidget *f = page->focusWidget())
        return f;
    for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
            w->isVisibleTo(page) && w->isEnabled())
            return w;
    return nullptr;
}

void AppRouter::dropLeaving()
{
    const QList<QPointer<QWidget>> leaving = std::exchange(m_leaving, {});
    for (const QPointer<QWidget> &page : leaving)
        if (page)
            discard(qobject_cast<QStackedWidget *>(page->parentWidget()), page);
}

void AppRouter::showNotFound(const QString &location)
{
    Log::line(QStringLiteral("⚠️ Página no encontrada: ") + location);
    clearRoot();
    auto *page = new NotFoundPage(location);
    connect(page, &NotFoundPage::homeRequested, this, [this] { go(QStringLiteral("/")); });
    addRoot(page, location);
    settle();
}

void AppRouter::showDatabaseError(const QString &errorText, const QString &retryPath)
{
    clearRoot();
    auto *page = new DatabaseErrorPage(errorText);
    connect(page, &DatabaseErrorPage::retryRequested, this, [this, retryPath] { go(retryPath); });
    addRoot(page, retryPath);
    settle();
}

QWidget *AppRouter::createPage(const QString &name, const RouteMatch &match, QWidget *parent)
{
    if (QWidget *ahead = takeBuiltAhead(name, match, parent))
        return ahead;
    QWidget *page = nullptr;
    if (const PageFactory factory = m_pages.factory(name)) {
        try {
            page = factory(match, parent);
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ Error al abrir la página ") + name + QStringLiteral(": ") + errorText(e));
            page = new PlaceholderPage(QStringLiteral("No se pudo abrir la página"), RoutePresentation::Page);
        }
    }
    if (!page) {
        if (const std::optional<ManualTopic> topic = ManualTopics::fromKey(name)) {
            page = new PlaceholderPage(ManualTopics::title(*topic), RoutePresentation::Page);
        } else if (const RouteDef *def = AppRoutes::byName(name)) {
            // Root pages are reached by going to them: there is nothing below to go back to.
            const RoutePresentation presentation =
                def->stack == RouteStack::Root ? RoutePresentation::NoTransition : def->presentation;
            page = new PlaceholderPage(def->title, presentation, moduleForPath(def->path));
        } else {
            page = new PlaceholderPage(name, RoutePresentation::Page);
        }
    }
    page->setProperty("routeName", name);
    return page;
}

QString AppRouter::location() const
{
    auto lastLocation = [](const QList<Entry> &entries) {
        for (qsizetype i = entries.size() - 1; i >= 0; --i)
            if (!entries[i].location.isEmpty())
                return entries[i].location;
        return QString();
    };
    for (qsizetype i = m_rootEntries.size() - 1; i >= 0; --i) {
        const Entry &e = m_rootEntries[i];
        if (m_shell && e.page == m_shell.data())
            return lastLocation(m_shellEntries);
        if (!e.location.isEmpty())
            return e.location;
    }
    return QString();
}

QWidget *AppRouter::currentPage() const
{
    if (shellInFront())
        return m_shellEntries.isEmpty() ? nullptr : m_shellEntries.last().page.data();
    return m_rootEntries.isEmpty() ? nullptr : m_rootEntries.last().page.data();
}

AppScaffold *AppRouter::shell() const
{
    return m_shell.data();
}

QList<QWidget *> AppRouter::rootPages() const
{
    QList<QWidget *> out;
    for (const Entry &e : m_rootEntries)
        out.append(e.page.data());
    return out;
}

QList<QWidget *> AppRouter::shellPages() const
{
    QList<QWidget *> out;
    for (const Entry &e : m_shellEntries)
        out.append(e.page.data());
    return out;
}

// --- Pages built ahead ---

bool AppRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Somebody is using the window: the build waits for the next quiet moment.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        if (m_quiet->isActive())
            m_quiet->start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void AppRouter::buildAhead()
{
    if (!shellInFront())
        return;
    // Not under a dialog or a menu: the user is busy there; it is tried again later.
    if (m_building > 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        m_quiet->start();
        return;
    }
    for (const QString &name : m_pages.builtAhead()) {
        if (m_builtAhead.value(name))
            continue;
        // One is open: the next is made once it closes.
        if (std::any_of(m_shellEntries.cbegin(), m_shellEntries.cend(), [&name](const Entry &e) {
                return e.page && e.page->property("routeName").toString() == name;
            }))
            continue;
        const RouteDef *def = AppRoutes::byName(name);
        const std::optional<RouteMatch> match = def ? AppRoutes::match(def->path) : std::nullopt;
        const PageFactory factory = m_pages.factory(name);
        // A page the user may not open is not built for them.
        if (!match || !factory || redirect(match->location).kind != Redirect::Kind::Pass)
            continue;
        QWidget *page = nullptr;
        try {
            page = factory(*match, shellStack());
        } catch (const std::exception &e) {
            // The opening builds it again and shows what stops it.
            logPreparationFailure(name, e);
            continue;
        }
        if (!page)
            continue;
        page->setProperty("routeName", name);
        if (page->parentWidget() != shellStack())
            page->setParent(shellStack());
        page->hide();
        m_builtAhead.insert(name, page);
        // One page per quiet moment: the window is held no longer than one build.
        m_quiet->start();
        return;
    }
}

QWidget *AppRouter::takeBuiltAhead(const QString &name, const RouteMatch &match, QWidget *parent)
{
    const auto it = m_builtAhead.find(name);
    if (it == m_builtAhead.end())
        return nullptr;
    QWidget *page = it->data();
    // A push that carries an object hands it to a page of its own.
    if (!page || page->parentWidget() != parent || match.extra.isValid() || !match.params.isEmpty()) {
        if (!page)
            m_builtAhead.erase(it);
        return nullptr;
    }
    m_builtAhead.erase(it);
    if (auto *modulePage = qobject_cast<ModulePage *>(page)) {
        try {
            modulePage->prepareToOpen();
        } catch (const std::exception &e) {
            // Built there and then, the page shows what stops it.
            logPreparationFailure(name, e);
            page->deleteLater();
            return nullptr;
        }
    }
    return page;
}
