#pragma once

#include "shell/navigation/app_routes.h"
#include "shell/navigation/module_page.h"

class QPushButton;

// What a route (or a manual topic) shows until its module registers the real page: the page's
// title, a short note and, for pages stacked over another, "Volver" (ordinary page) or "Cerrar"
// (full-screen dialog page).
class PlaceholderPage : public ModulePage {
    Q_OBJECT
public:
    PlaceholderPage(const QString &title, RoutePresentation presentation, const QString &moduleKey = QString(),
                    QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // "Volver" or "Cerrar"; null for pages shown without transition.
    QPushButton *closeButton() const { return m_close; }
    void reload() override {}

private:
    QString m_title;
    QPushButton *m_close = nullptr;
};
