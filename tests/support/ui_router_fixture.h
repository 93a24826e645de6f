#pragma once

// A real router on a shown window with every module's real pages, over a fresh database and fresh
// state holders; for tests that drive pages the way a user does.
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/page_registry.h"
#include "modules/auth/services/auth_service.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QStackedWidget>
#include <QStringList>

struct UiRouterFixture {
    explicit UiRouterFixture(bool openDatabase = true) : ws(openDatabase), router(&stack)
    {
        registerAllPages(router.pages());
        stack.resize(1280, 800);
        stack.show();
    }
    ~UiRouterFixture()
    {
        AuthService::instance().logout();
        if (MessageBar *bars = MessageBar::of(&stack))
            bars->dismissAll();
    }

    template <typename T> T *page() const { return qobject_cast<T *>(router.currentPage()); }

    // The texts of the message bars on screen, oldest first.
    QStringList bars() const
    {
        QStringList out;
        for (MessageBarItem *item : barras(const_cast<QStackedWidget *>(&stack)))
            if (!item->isDismissed())
                out.append(item->text());
        return out;
    }

    TestWorkspace ws;
    AppProviders providers;
    QStackedWidget stack;
    AppRouter router;
};
