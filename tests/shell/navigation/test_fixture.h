#pragma once

// What the navigation tests share: a fresh database, fresh state holders, technicians with
// permissions, and a router on a plain stack.
#include "core/database/sqlite_service_tecnicos.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "shell/navigation/module_page.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

#include <memory>

namespace nav {

inline const QString kPin = QStringLiteral("1234");

// An active technician whose PIN is kPin. The salted hash is computed once: it is slow on purpose.
inline qint64 tecnico(const QString &nombre, const QString &rol = QStringLiteral("tecnico"))
{
    static const QString hash = AuthService::hashPinSalted(kPin);
    QVariantMap row = Tecnico{.nombre = nombre, .pinHash = hash, .rol = rol, .activo = true}.toMap();
    row.insert(QStringLiteral("pin_length"), kPin.size());
    return SQLiteService::insertTecnico(row);
}

// A module row that shows the module or not; the other rights are granted.
inline void permiso(qint64 tecnicoId, const QString &modulo, bool ver)
{
    SesionPrueba::permiso(tecnicoId, modulo, {.ver = ver, .crear = true, .editar = true, .eliminar = true});
}

// A module page that counts its loads and has a button to focus.
class TestPage : public ModulePage {
    Q_OBJECT
public:
    explicit TestPage(const QString &module = QString(), qint64 id = 0) : ModulePage(module), id(id)
    {
        auto *col = new QVBoxLayout(this);
        button = new QPushButton(QStringLiteral("Guardar"), this);
        button->setAccessibleName(button->text());
        col->addWidget(button);
        setDefaultFocusWidget(button);
    }
    void reload() override { ++loads; }
    void prepareToOpen() override
    {
        ++prepared;
        if (failPrepare)
            throw std::runtime_error("sin base");
    }

    qint64 id = 0;
    int loads = 0;
    int prepared = 0;
    bool failPrepare = false;
    QPushButton *button;
};

// A page whose first control in the tab order is not the one it focuses (a form with a close
// button above its search field).
class CerrarPrimeroPage : public ModulePage {
    Q_OBJECT
public:
    explicit CerrarPrimeroPage(const QString &module = QString()) : ModulePage(module)
    {
        auto *col = new QVBoxLayout(this);
        cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
        buscar = new QPushButton(QStringLiteral("Buscar cliente..."), this);
        cerrar->setAccessibleName(cerrar->text());
        buscar->setAccessibleName(buscar->text());
        col->addWidget(cerrar);
        col->addWidget(buscar);
        setDefaultFocusWidget(buscar);
    }
    void reload() override {}

    QPushButton *cerrar;
    QPushButton *buscar;
};

// A page that names no field to focus (a detail page with its back arrow first).
class SinCampoPage : public ModulePage {
    Q_OBJECT
public:
    SinCampoPage()
    {
        auto *col = new QVBoxLayout(this);
        volver = new QPushButton(QStringLiteral("Volver"), this);
        editar = new QPushButton(QStringLiteral("Editar"), this);
        volver->setAccessibleName(volver->text());
        editar->setAccessibleName(editar->text());
        col->addWidget(volver);
        col->addWidget(editar);
    }
    void reload() override {}

    QPushButton *volver;
    QPushButton *editar;
};

// Database, holders and a router with placeholders, torn down in the right order.
struct Fixture {
    Fixture() : router(&stack) { stack.resize(1000, 700); }
    ~Fixture() { AuthService::instance().logout(); }

    bool signIn(const QString &nombre)
    {
        if (!AuthService::instance().login(nombre, kPin))
            return false;
        providers.configuracion().loadAllConfig();
        return true;
    }
    QString shownRoute() const
    {
        QWidget *page = router.currentPage();
        return page ? page->property("routeName").toString() : QString();
    }

    TestWorkspace ws;
    AppProviders providers;
    QStackedWidget stack;
    AppRouter router;
};

} // namespace nav
