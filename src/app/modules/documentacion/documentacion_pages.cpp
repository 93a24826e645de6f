// The manual: its index at "/documentacion" and the sixteen topic pages, each under its topic key.
#include "shell/navigation/page_registry.h"
#include "modules/documentacion/pages/doc_topic_page.h"
#include "modules/documentacion/pages/documentacion_index_page.h"

void registerDocumentacionPages(PageRegistry &pages)
{
    pages.add(QStringLiteral("documentacion"),
              [](const RouteMatch &, QWidget *parent) { return new DocumentacionIndexPage(parent); });
    for (ManualTopic topic : ManualTopics::all())
        pages.add(ManualTopics::key(topic), [topic](const RouteMatch &, QWidget *parent) {
            return new DocTopicPage(ManualContent::forTopic(topic), parent);
        });
}
