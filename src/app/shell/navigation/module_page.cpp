#include "shell/navigation/module_page.h"

#include "core/database/database_error_text.h"
#include "shell/navigation/app_router.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "shared/widgets/kit_accessibility.h"
#include "shared/widgets/text_shade.h"
#include "shared/widgets/wheel_guard.h"

ModulePage::ModulePage(const QString &moduleKey, QWidget *parent) : QWidget(parent), m_moduleKey(moduleKey)
{
    setProperty("themeRole", QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);
    WheelGuard::install();
    KitAccessibility::install();
    TextShade::install();
}

void ModulePage::mostrarError(const QString &prefijo, const std::exception &error, MessageBar::Kind kind)
{
    MessageBar::show(this, prefijo + userErrorText(error), {.kind = kind});
}

bool ModulePage::ejecutar(const QString &prefijo, const std::function<void()> &accion, MessageBar::Kind kind)
{
    try {
        accion();
        return true;
    } catch (const std::exception &e) {
        mostrarError(prefijo, e, kind);
        return false;
    }
}

bool ModulePage::closePage(const QVariant &resultado)
{
    AppRouter *r = AppRouter::current();
    return r && r->popPage(this, resultado);
}

AppRouter &ModulePage::router() const
{
    return AppRouter::instance();
}

void ModulePage::activate()
{
    if (!m_loaded) {
        m_loaded = true;
        try {
            recargar();
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ Error al cargar la página: ") + errorText(e));
            mostrarError(QStringLiteral("Error al cargar: "), e);
        }
    }
    if (m_defaultFocus && m_defaultFocus->isVisible())
        m_defaultFocus->setFocus(Qt::OtherFocusReason);
    emit activated();
}
