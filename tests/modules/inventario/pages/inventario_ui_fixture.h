#pragma once

// What the inventory page tests share: a real router over every module's real pages on a shown
// window, a fresh database in a temporary folder, the product photo folder below a documents
// folder of the test's own, and sign-in with the rights a test needs.
#include "../inventario_fixture.h"
#include "core/navigation/app_providers.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "modules/inventario/pages/inventario_page.h"
#include "modules/inventario/pages/producto_nuevo_page.h"
#include "support/sesion_prueba.h"
#include "support/ui_router_fixture.h"

#include <QLineEdit>
#include <QtTest>

namespace InventarioUi {

struct Fixture : UiRouterFixture {
    Fixture()
    {
        documentosDePrueba();
        InventarioFixture::vaciarCarpetaFotos();
    }
    ~Fixture() { ProductoNuevoPage::restaurarSelectorFoto(); }

    bool entrarComoAdmin()
    {
        providers.configuracion();
        return SesionPrueba::entrarComoAdmin();
    }
    bool entrarComoTecnico(const SesionPrueba::Derechos &d)
    {
        providers.configuracion();
        return SesionPrueba::entrarComoTecnico(QStringLiteral("Tomás"), QStringLiteral("inventario"), d);
    }

    InventarioPage *abrirInventario()
    {
        router.go(QStringLiteral("/inventario"));
        if (!QTest::qWaitForWindowExposed(&stack))
            return nullptr;
        return page<InventarioPage>();
    }
};

// Replaces the text of a line edit as a user does: select all, delete, type.
inline void escribir(QLineEdit *edit, const QString &texto)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    teclear(edit, texto);
}

} // namespace InventarioUi
