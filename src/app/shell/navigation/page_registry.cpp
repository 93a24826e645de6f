/*
 * Checks and stores page factories by name; a refused registration changes neither m_factories nor
 * m_ahead.
 */
#include "shell/navigation/page_registry.h"

#include "shared/widgets/manual_topics.h"

#include <QtGlobal>

bool PageRegistry::isKnownName(const QString &name)
{
    return AppRoutes::byName(name) != nullptr || ManualTopics::fromKey(name).has_value();
}

bool PageRegistry::add(const QString &name, PageFactory factory)
{
    // The factory is tested here because the insert below moves it away.
    if (!isKnownName(name) || !factory) {
        qWarning("PageRegistry: no route or manual topic named \"%s\"", qPrintable(name));
        return false;
    }
    m_factories.insert(name, std::move(factory));
    return true;
}

bool PageRegistry::addBuiltAhead(const QString &name, PageFactory factory)
{
    const RouteDef *def = AppRoutes::byName(name);
    if (!def || def->stack != RouteStack::Shell || def->path.contains(QLatin1Char(':'))) {
        qWarning("PageRegistry: \"%s\" is no route of the shell without an id", qPrintable(name));
        return false;
    }
    // Registered before it is listed, so m_ahead holds no name whose factory was refused.
    if (!add(name, std::move(factory)))
        return false;
    // A repeated registration replaces the factory but keeps a single entry here.
    if (!m_ahead.contains(name))
        m_ahead.append(name);
    return true;
}
