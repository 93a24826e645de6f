/*
 * Sets up one isolated application for a test and seeds the rows it needs. A test builds a Fixture
 * on its stack, signs in through it, seeds customers, devices and orders with the free functions,
 * and then moves the router from page to page. The seeding functions write through the services
 * and the database directly, so they work whatever rights the signed-in user has. Login state
 * lives in a process-wide service, so the destructor has to end the session for the next test.
 */
#pragma once

// What the customer page tests share: a fresh database, fresh state holders, a router on a
// plain stack with the customer module's pages registered, a signed-in user, and small readers
// of what the window shows.
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/navigation/app_providers.h"
#include "shell/navigation/app_router.h"
#include "core/utils/iso_date.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "shared/widgets/message_bar.h"
#include "support/bd_prueba.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"
#include "support/ui_prueba.h"

#include <QStackedWidget>
#include <QtTest>

namespace clientes {

// Member order matters: the router is built on the stack, so the stack is declared before it, and
// destruction runs in reverse, with the workspace going last.
struct Fixture {
    Fixture() : router(&stack)
    {
        registerClientesPages(router.pages());
        stack.resize(1200, 800);
        stack.show();
    }
    ~Fixture()
    {
        // The destructor body runs before any member is destroyed, so the stack still exists here
        // to look up its bar.
        MessageBar::of(&stack)->dismissAll();
        AuthService::instance().logout();
    }

    bool entrarComoAdmin()
    {
        providers.configuracion();
        return SesionPrueba::entrarComoAdmin();
    }
    bool entrarComoTecnico(const SesionPrueba::Derechos &d)
    {
        providers.configuracion();
        return SesionPrueba::entrarComoTecnico(QStringLiteral("Tomás"), QStringLiteral("clientes"), d);
    }
    // Null when the current page is of another type, so tests use it both to fetch a page and to
    // check which one is showing.
    template <typename T> T *pagina() const { return qobject_cast<T *>(router.currentPage()); }

    TestWorkspace ws;
    AppProviders providers;
    QStackedWidget stack;
    AppRouter router;
};

inline Database &db()
{
    return SQLiteService::database();
}

inline qint64 cliente(const QString &nombre, const QVariantMap &extra = {})
{
    // The name is inserted last, so it replaces a "nombre" given in extra.
    QVariantMap m = extra;
    m.insert(QStringLiteral("nombre"), nombre);
    return SQLiteService::insertCliente(m);
}

inline qint64 equipo(qint64 clienteId)
{
    return db().insert(QStringLiteral("equipos"), {{QStringLiteral("cliente_id"), clienteId},
                                                   {QStringLiteral("tipo"), QStringLiteral("Celular")},
                                                   {QStringLiteral("created_at"), IsoDate::now()},
                                                   {QStringLiteral("updated_at"), IsoDate::now()}});
}

inline qint64 orden(qint64 clienteId, qint64 equipoId, const QString &fechaIngreso, const QString &estado,
                    const QVariant &problema = QVariant())
{
    return db().insert(QStringLiteral("ordenes"), {{QStringLiteral("cliente_id"), clienteId},
                                                   {QStringLiteral("equipo_id"), equipoId},
                                                   {QStringLiteral("estado"), estado},
                                                   {QStringLiteral("problema_reportado"), problema},
                                                   {QStringLiteral("fecha_ingreso"), fechaIngreso},
                                                   {QStringLiteral("created_at"), IsoDate::now()},
                                                   {QStringLiteral("updated_at"), IsoDate::now()}});
}

inline QVariantMap filaCliente(qint64 id)
{
    // An unknown id gives an empty map, whose values read as invalid variants.
    return SQLiteService::getClienteById(id).value_or(QVariantMap());
}

inline const QString kSinBd = QStringLiteral("Database not initialized. Call initDB() first.");

} // namespace clientes
