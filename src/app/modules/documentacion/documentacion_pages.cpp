// The pages of this module by route name ("documentacion" and the manual topics of ManualTopics). Until a page is
// registered here its route shows a placeholder. One line per page, e.g.:
//   pages.add(ManualTopics::key(ManualTopic::Navegacion), [](const RouteMatch &) { return new DocNavegacionPage; });
#include "core/navigation/page_registry.h"

void registerDocumentacionPages(PageRegistry &pages)
{
    Q_UNUSED(pages);
}
