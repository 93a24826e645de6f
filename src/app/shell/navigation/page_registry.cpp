#include "shell/navigation/page_registry.h"

#include "shared/widgets/manual_topics.h"

#include <QtGlobal>

bool PageRegistry::isKnownName(const QString &name)
{
    return AppRoutes::byName(name) != nullptr || ManualTopics::fromKey(name).has_value();
}

bool PageRegistry::add(const QString &name, PageFactory factory)
{
    if (!isKnownName(name) || !factory) {
        qWarning("PageRegistry: no route or manual topic named \"%s\"", qPrintable(name));
        return false;
    }
    m_factories.insert(name, std::move(factory));
    return true;
}
