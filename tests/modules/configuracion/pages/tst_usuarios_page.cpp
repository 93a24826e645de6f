// The users page on a real router and database: the list and its switch, the add-user and
// edit-user dialogs, the deletion guards, and the permission matrix with what it then grants.
#include "core/database/sqlite_service_conexion.h"
#include "modules/configuracion/models/usuarios_list_model.h"
#include "modules/configuracion/pages/configuracion_usuarios_page.h"
#include "modules/configuracion/widgets/agregar_usuario_dialog.h"
#include "modules/configuracion/widgets/editar_usuario_dialog.h"
#include "modules/configuracion/widgets/permisos_roles_widget.h"
#include "modules/configuracion/widgets/usuario_campos.h"
#include "modules/configuracion/widgets/usuario_item_delegate.h"
#include "shared/widgets/activatable_list_view.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/text_field.h"
#include "shared/widgets/visible_rows_accessible.h"
#include "shared/widgets/quorv_theme.h"
#include "support/sesion_prueba.h"
#include "support/ui_router_fixture.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Looks the role up by its exact stored name and takes the first row without checking that there
// is one, so pass only names that the role table holds, such as "Encargado" or "Gerente". Tests
// compare against this id instead of a fixed number, which keeps them independent of the order in
// which roles are seeded.
qint64 rolId(const QString &nombre)
{
    return SQLiteService::database()
        .rawQuery(QStringLiteral("SELECT id FROM roles WHERE nombre = ?"), {nombre})
        .first()
        .value(QStringLiteral("id"))
        .toLongLong();
}

// Names are not unique: an inactive user may share one with a newer user. Sorting by id descending
// returns the latest row, so after creating a second "Abel" this yields the new one. Without a
// match the map is empty, which the deletion test uses as its proof that the user is gone.
QVariantMap fila(const QString &nombre)
{
    const RowList r = SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM tecnicos WHERE nombre = ? ORDER BY id DESC"),
                                                         {nombre});
    return r.isEmpty() ? QVariantMap() : r.first();
}

// "modulo:vcee" per row of the user's permisos, sorted.
QStringList permisosDe(qint64 id)
{
    QStringList out;
    for (const QVariantMap &p : SQLiteService::database().rawQuery(
             QStringLiteral("SELECT * FROM permisos WHERE tecnico_id = ? ORDER BY modulo"), {id})) {
        // The digits follow the order see, create, edit, delete, so the rights {true, true, true,
        // false} on "ordenes" become "ordenes:1110". A column that is NULL counts as 0. A module
        // without a row gives no entry at all, which is different from "modulo:0000".
        QString d;
        for (const char *c : {"puede_ver", "puede_crear", "puede_editar", "puede_eliminar"})
            d += p.value(QString::fromLatin1(c)).toInt() ? QLatin1Char('1') : QLatin1Char('0');
        out << p.value(QStringLiteral("modulo")).toString() + QLatin1Char(':') + d;
    }
    return out;
}

// Builds the same strings as permisosDe(), but from the role's default rows. Both lists are sorted
// by module, so a plain QCOMPARE of the two tells whether a user holds exactly the defaults of a
// role. Change the format in both functions or in neither.
QStringList permisosDeRol(qint64 rol)
{
    QStringList out;
    for (const QVariantMap &p : SQLiteService::database().rawQuery(
             QStringLiteral("SELECT * FROM permisos_rol WHERE rol_id = ? ORDER BY modulo"), {rol})) {
        QString d;
        for (const char *c : {"puede_ver", "puede_crear", "puede_editar", "puede_eliminar"})
            d += p.value(QString::fromLatin1(c)).toInt() ? QLatin1Char('1') : QLatin1Char('0');
        out << p.value(QStringLiteral("modulo")).toString() + QLatin1Char(':') + d;
    }
    return out;
}

// Shared setup and gestures for the tests. A test constructs it, writes the users and rights it
// needs into the database, and then calls abrir(). The page pointer is null until then and w()
// goes through it, so every helper below needs abrir() to have run.
struct Pagina {
    UiRouterFixture f;
    ConfiguracionUsuariosPage *page = nullptr;

    // Jefa is the one administrator unless a test adds another, which is what puts the
    // last-administrator guards within reach. Nobody is signed in yet.
    Pagina()
    {
        f.providers.configuracion();
        SesionPrueba::tecnico(QStringLiteral("Jefa"), QStringLiteral("1111"), QStringLiteral("admin"));
    }
    // Signs in before navigating, since the page's operations need an administrator. The
    // permissions widget and the visible page are waited for with QTRY_VERIFY, which keeps the
    // event loop running; after that the helpers can use real geometry for their clicks.
    void abrir()
    {
        QVERIFY(AuthService::instance().login(QStringLiteral("Jefa"), QStringLiteral("1111")));
        f.router.go(QStringLiteral("/configuracion"));
        page = new ConfiguracionUsuariosPage;
        QVERIFY(f.router.pushPage(page));
        QTRY_VERIFY(page->permisos());
        QTRY_VERIFY(page->isVisible());
    }
    PermisosRolesWidget *w() const { return page->permisos(); }
    // Searches the rows the model shows at the moment, so a hidden inactive user or a deleted one
    // gives -1. Look the row up again after each change to the list, because creating, renaming or
    // showing users can move the others.
    int filaDe(const QString &nombre) const
    {
        for (int i = 0; i < w()->model()->rowCount(); ++i)
            if (w()->model()->tecnicoEn(i).nombre == nombre)
                return i;
        return -1;
    }
    // The tile's rectangle in viewport coordinates, which is why the clicks below go to the
    // viewport and not to the list itself. It needs a name that is currently listed: for row -1
    // the index is invalid and the rectangle is empty.
    QRect rect(const QString &nombre) const
    {
        return w()->lista()->visualRect(w()->model()->index(filaDe(nombre)));
    }
    void tocar(const QString &nombre) const
    {
        // Aims 60 pixels left of the tile's centre. The tests count on this spot to select the
        // user, while editar() and eliminar() aim at the painted buttons; a new tile layout must
        // keep the three targets apart.
        QTest::mouseClick(w()->lista()->viewport(), Qt::LeftButton, {}, rect(nombre).center() - QPoint(60, 0));
    }
    void editar(const QString &nombre) const
    {
        // The button is painted by the delegate and is no widget that could be clicked, so its
        // place is asked from the delegate's own geometry function. If the painting moves, the
        // click moves with it.
        QTest::mouseClick(w()->lista()->viewport(), Qt::LeftButton, {},
                          UsuarioItemDelegate::rectEditar(rect(nombre)).center());
    }
    void eliminar(const QString &nombre) const
    {
        QTest::mouseClick(w()->lista()->viewport(), Qt::LeftButton, {},
                          UsuarioItemDelegate::rectEliminar(rect(nombre)).center());
    }
    // Null when no dialog is open and also when the open one is of another kind, such as the
    // deletion question. A test can therefore wait on this for the edit dialog in particular.
    EditarUsuarioDialog *dialogoEditar() const { return qobject_cast<EditarUsuarioDialog *>(w()->dialogo()); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// first, to feed the test of the same name row by row. A test with data has its own Pagina for
// each row, so no row sees the dialogs of the one before.
class TstUsuariosPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Lets the same run, with its captures, be done in either theme. Only the exact value
        // "dark" selects the dark one; an unset variable or any other text gives the light theme.
        const bool oscuro = qEnvironmentVariable("QUORVEX_TEST_THEME") == QLatin1String("dark");
        QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    }

    void listaYMostrarInactivos()
    {
        Pagina p;
        SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        // Abel comes before Ana and Jefa by name. Finding him in the last row, index 2, later on
        // shows that being inactive weighs more than the name in the sorting. With him the counter
        // starts at two active users out of three.
        SesionPrueba::tecnico(QStringLiteral("Abel"), QStringLiteral("3333"), QStringLiteral("tecnico"), false);
        p.abrir();
        // Attached before the switch is used, so that it watches the rows being added and removed.
        // A change the model announces wrongly is then reported as a failure of this test, even if
        // the final rows look right.
        QAbstractItemModelTester tester(p.w()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(p.w()->contador()->text(), QStringLiteral("2 de 3 usuarios activos"));
        QCOMPARE(p.w()->model()->rowCount(), 2);
        QVERIFY(p.w()->placeholderMatriz()->isVisible());
        guardarCaptura(p.page->window(), QStringLiteral("usuarios_lista"));

        p.w()->mostrarInactivosSwitch()->click();
        QCOMPARE(p.w()->contador()->text(), QStringLiteral("3 de 3 usuarios "));
        // Inactive users come last, tagged.
        QCOMPARE(p.w()->model()->rowCount(), 3);
        QCOMPARE(p.w()->model()->tecnicoEn(2).nombre, QStringLiteral("Abel"));
        QCOMPARE(p.w()->model()->index(2).data().toString(), QStringLiteral("Abel INACTIVO"));

        // Hiding the selected inactive user clears the selection and the matrix.
        p.tocar(QStringLiteral("Abel"));
        QVERIFY(p.w()->seleccionado().has_value());
        QCOMPARE(p.w()->seleccionado()->nombre, QStringLiteral("Abel"));
        // Makes unsaved changes for Abel on purpose. Without them the later check that
        // hasChanges() is false would pass even if hiding the user left pending edits behind.
        p.w()->_aplicarSoloLectura();
        QVERIFY(p.w()->hasChanges());
        p.w()->mostrarInactivosSwitch()->click();
        QVERIFY(!p.w()->seleccionado());
        QVERIFY(p.w()->permisos().isEmpty());
        QVERIFY(!p.w()->hasChanges());
        QVERIFY(p.w()->placeholderMatriz()->isVisible());
    }

    void sinUsuariosOfreceCrearElPrimero()
    {
        Pagina p;
        p.abrir();
        // The rows are removed directly in the database, without going through the page, so the
        // list has to be told to load again before it can show its empty state. Jefa's own row
        // goes too.
        SQLiteService::database().execute(QStringLiteral("DELETE FROM tecnicos"));
        p.w()->_cargarTecnicos();
        QVERIFY(p.w()->vacio()->isVisible());
        QCOMPARE(p.w()->vacio()->actionButton()->text(), QStringLiteral("Crear primer usuario"));
        p.w()->vacio()->actionButton()->click();
        // The add dialog is held by the page, while the edit dialog and the questions are reached
        // through the widget's dialogo(). The button in the widget's empty state must therefore
        // get its request through to the page.
        QVERIFY(p.page->dialogoAgregar());
        p.page->dialogoAgregar()->reject();
    }

    void crearUsuario_data()
    {
        // A row fills either errorCampo or barra. With errorCampo set, the dialog itself refuses
        // and barra is not looked at; with errorCampo empty, the message bar must show exactly the
        // text in barra, and whether that begins with "Usuario creado" decides which checks
        // follow.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("confirmacion");
        QTest::addColumn<QString>("rol");
        QTest::addColumn<bool>("fallaAlGuardar");
        QTest::addColumn<QString>("errorCampo"); // under the PIN confirmation or the PIN
        QTest::addColumn<QString>("barra");
        // The blanks around the name are deliberate: the test looks the user up by the trimmed
        // name, so storing the input as typed would fail.
        QTest::newRow("technician role") << "  Luis Pérez " << "1234" << "1234" << "Encargado" << false << ""
                                         << "Usuario creado exitosamente";
        QTest::newRow("administrator role") << "Marta" << "123456" << "123456" << "Administrador" << false << ""
                                            << "Usuario creado exitosamente";
        QTest::newRow("name of an active user") << "Ana" << "1234" << "1234" << "Atención" << false << ""
                                                << "Ya existe un usuario con ese nombre";
        // Only active users block a name. This case leaves two rows called "Abel", and fila()
        // picks the new one by its higher id.
        QTest::newRow("name of an inactive user only") << "Abel" << "1234" << "1234" << "Atención" << false << ""
                                                       << "Usuario creado exitosamente";
        QTest::newRow("five digits") << "Pia" << "12345" << "12345" << "Atención" << false
                                     << "El PIN debe tener 4 o 6 dígitos" << "";
        QTest::newRow("confirmation differs") << "Pia" << "1234" << "4321" << "Atención" << false
                                              << "Los PINs no coinciden" << "";
        // The bar must show the general sentence and not the database's own "sin espacio", the
        // text raised by the trigger the test installs.
        QTest::newRow("storage fails") << "Pia" << "1234" << "1234" << "Atención" << true << ""
                                       << "Error al crear usuario: Ocurrió un error inesperado.";
    }
    void crearUsuario()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, pin);
        QFETCH(QString, confirmacion);
        QFETCH(QString, rol);
        QFETCH(bool, fallaAlGuardar);
        QFETCH(QString, errorCampo);
        QFETCH(QString, barra);
        Pagina p;
        SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        SesionPrueba::tecnico(QStringLiteral("Abel"), QStringLiteral("3333"), QStringLiteral("tecnico"), false);
        p.abrir();
        // The trigger blocks the rights rows and not the user row. If the two were saved
        // separately, the user would remain and the count of tecnicos would go from 3 to 4; an
        // unchanged count proves that the user row was undone as well.
        if (fallaAlGuardar)
            SQLiteService::database().execute(QStringLiteral(
                "CREATE TRIGGER lleno BEFORE INSERT ON permisos BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"));
        // Both numbers are taken before the dialog opens, as the base for the later comparisons. A
        // creation must raise each by exactly one, and a refusal must leave the user count as it
        // is.
        const int generacion = p.page->generacion();
        const int antes = SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM tecnicos")).size();

        p.page->agregarButton()->click();
        AgregarUsuarioDialog *d = p.page->dialogoAgregar();
        QVERIFY(d);
        // The seeded roles: the administrator's first, then by name; "Atención" chosen at first.
        QComboBox *roles = d->campos()->rol()->comboBox();
        QCOMPARE(roles->count(), 5);
        QCOMPARE(roles->itemText(0), QStringLiteral("Administrador"));
        QCOMPARE(roles->currentText(), QStringLiteral("Atención"));
        d->campos()->nombre()->setText(nombre);
        d->campos()->telefono()->setText(QStringLiteral("   "));
        roles->setCurrentIndex(roles->findText(rol));
        // Typed key by key so that the field's own input filter is exercised. "1234" followed by
        // "9ab" must leave "12349", because the 9 still fits and the letters are dropped; "123456"
        // is full at six digits and must stay unchanged.
        teclear(d->pin()->lineEdit(), pin + QStringLiteral("9ab")); // letters and a seventh digit are not taken
        QCOMPARE(d->pin()->text(), pin.size() == 6 ? pin : pin + QStringLiteral("9"));
        // Puts the intended PIN back, since the typing above has added a 9 to the shorter ones.
        // Without this the "five digits" row would submit "123459", a valid length, and miss the
        // error it is meant to cause.
        d->pin()->setText(pin);
        d->confirmacion()->setText(confirmacion);
        if (QTest::currentDataTag() == QByteArray("technician role"))
            guardarCaptura(d, QStringLiteral("usuarios_agregar"));
        d->crearButton()->click();

        // Read straight after the click without waiting, so the test expects the write to be
        // finished when click() returns. Only the closing of the dialog is waited for, further
        // down.
        const int despues = SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM tecnicos")).size();
        if (!errorCampo.isEmpty()) {
            // The error may sit under either field: a wrong length and a differing confirmation
            // need not be reported in the same place. The texts differ, so accepting both places
            // still identifies which check refused.
            QVERIFY(d->pin()->errorText() == errorCampo || d->confirmacion()->errorText() == errorCampo);
            QCOMPARE(despues, antes);
            QVERIFY(d->isVisible());
            d->reject();
            return;
        }
        QCOMPARE(p.f.bars().last(), barra);
        // What remains here is a taken name or a failed write. Both keep the dialog open and write
        // nothing; they differ in the kind of bar, "warning" for the refusal and "error" for the
        // failure.
        if (!barra.startsWith(QStringLiteral("Usuario creado"))) {
            // A name taken is a refusal, alone and orange; a failed write is red.
            QCOMPARE(ultimaBarra(p.page)->kind(), fallaAlGuardar ? QStringLiteral("error") : QStringLiteral("warning"));
            QCOMPARE(despues, antes); // the user and their rights together or nothing
            QVERIFY(d->isVisible());
            QCOMPARE(d->campos()->nombre()->text(), nombre); // the input stays
            d->reject();
            return;
        }
        QTRY_VERIFY(!p.page->dialogoAgregar());
        QCOMPARE(despues, antes + 1);
        QCOMPARE(p.page->generacion(), generacion + 1); // the list starts afresh
        const QVariantMap r = fila(nombre.trimmed());
        // The rol text knows two values only: "admin" for Administrador and "tecnico" for the
        // rest. The precise role is in rol_id, so a user created as "Encargado" has "tecnico" here
        // and the id of Encargado in the next check.
        QCOMPARE(r.value("rol").toString(),
                 QString::fromLatin1(rol == QLatin1String("Administrador") ? "admin" : "tecnico"));
        QCOMPARE(r.value("rol_id").toLongLong(), rolId(rol));
        QCOMPARE(r.value("pin_length").toInt(), pin.size());
        // The phone was entered as three blanks. Blank optional input must end up as NULL and not
        // as an empty or blank string.
        QVERIFY(r.value("telefono").isNull());
        QVERIFY(r.value("pin_hash").toString().startsWith(QStringLiteral("pbkdf2_sha256$")));
        // The role's defaults are the user's rows.
        QCOMPARE(permisosDe(r.value("id").toLongLong()), permisosDeRol(rolId(rol)));
        // The prefix check above shows only which scheme the hash names; this one shows that the
        // hash really belongs to the PIN that was entered.
        QVERIFY(AuthService::verifyPin(pin, r.value("pin_hash").toString()));
    }

    // A tile's painted buttons reach the keyboard (F2 edits, Delete deletes) and screen readers
    // (actions named with the user); in the dialog the preselected role reaches the bus with its
    // label.
    void usuarioSinRaton()
    {
        Pagina p;
        const qint64 encargado = rolId(QStringLiteral("Encargado"));
        const qint64 ana = SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        // The session helper is given no role id, so it is set by hand. This has to happen before
        // abrir(), because the list reads the users when it loads.
        SQLiteService::database().execute(QStringLiteral("UPDATE tecnicos SET rol_id = ? WHERE id = ?"),
                                          {encargado, ana});
        p.abrir();
        auto *lista = static_cast<ActivatableListView *>(p.w()->lista());
        // Inside this test the local name hides the helper fila(), so a database row cannot be
        // read by that name here.
        const QModelIndex fila = p.w()->model()->index(p.filaDe(QStringLiteral("Ana")));
        // The tile is not a widget and has no accessible interface of its own to query. It is
        // reached through the list's interface, which hands out one for the given row.
        QAccessibleInterface *tile =
            dynamic_cast<VisibleRowsAccessible *>(QAccessible::queryAccessibleInterface(lista))->rowInterface(fila);
        QVERIFY(tile->actionInterface()->actionNames().contains(QStringLiteral("Editar usuario Ana")));
        QVERIFY(tile->actionInterface()->actionNames().contains(QStringLiteral("Eliminar usuario Ana")));

        // No mouse is used from here on. F2 and Delete go to the focused list and act on its
        // current row, so both the focus and the current index have to be set first.
        lista->setFocus(Qt::TabFocusReason);
        lista->setCurrentIndex(fila);
        QTest::keyClick(lista, Qt::Key_F2);
        QTRY_VERIFY(p.dialogoEditar());
        EditarUsuarioDialog *d = p.dialogoEditar();
        QCOMPARE(d->campos()->nombre()->text(), QStringLiteral("Ana"));
        QComboBox *rol = d->campos()->rol()->comboBox();
        QAccessibleInterface *combo = QAccessible::queryAccessibleInterface(rol);
        QCOMPARE(combo->text(QAccessible::Value), QStringLiteral("Encargado"));
        QStringList etiquetas;
        // Asks for label relations only. Comparing the whole list means that exactly one label may
        // be tied to the combo box; a second one or a missing one both fail.
        for (const auto &[rel, tipo] : combo->relations(QAccessible::Label))
            etiquetas << rel->text(QAccessible::Name);
        QCOMPARE(etiquetas, QStringList{QStringLiteral("Rol")});
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        // Checked only on Unix systems other than macOS, where the accessible name is expected to
        // be the choice itself and the label is found through the relation tested above.
        QCOMPARE(combo->text(QAccessible::Name), QStringLiteral("Encargado"));
#endif
        // The first child is the combo box's list. Its selected cell must already be the stored
        // role although the popup has not been opened, so that a screen reader does not announce
        // another entry.
        QCOMPARE(combo->child(0)->tableInterface()->selectedCells().constFirst()->text(QAccessible::Name),
                 QStringLiteral("Encargado"));
        d->reject();
        QTRY_VERIFY(!p.w()->dialogo());

        // Runs the action by the very name it was listed under. It must open the same question as
        // the Delete key does below, so neither route may skip the confirmation.
        tile->actionInterface()->doAction(QStringLiteral("Eliminar usuario Ana"));
        QTRY_VERIFY(qobject_cast<ConfirmDialog *>(p.w()->dialogo()));
        QCOMPARE(qobject_cast<ConfirmDialog *>(p.w()->dialogo())->messageLabel()->text(),
                 QStringLiteral("¿Estás seguro que querés eliminar a \"Ana\"?\n\nEsta acción no se puede deshacer."));
        qobject_cast<ConfirmDialog *>(p.w()->dialogo())->reject();
        QTRY_VERIFY(!p.w()->dialogo());
        QTest::keyClick(lista, Qt::Key_Delete);
        QTRY_VERIFY(qobject_cast<ConfirmDialog *>(p.w()->dialogo()));
    }

    void editarUsuario()
    {
        Pagina p;
        const qint64 encargado = rolId(QStringLiteral("Encargado"));
        const qint64 ana = SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        // Encargado is neither the first entry after the administrator, which is Atención, nor the
        // role worded for a user without rol_id, which is Técnico. A dialog that fell back to
        // either would be noticed.
        SQLiteService::database().execute(QStringLiteral("UPDATE tecnicos SET rol_id = ? WHERE id = ?"),
                                          {encargado, ana});
        SesionPrueba::tecnico(QStringLiteral("Bruno"), QStringLiteral("4444"));
        p.abrir();

        // The stored role is chosen, not the first non-administrator role.
        p.tocar(QStringLiteral("Ana"));
        p.editar(QStringLiteral("Ana"));
        EditarUsuarioDialog *d = p.dialogoEditar();
        QVERIFY(d);
        QCOMPARE(d->campos()->rol()->comboBox()->currentText(), QStringLiteral("Encargado"));
        QCOMPARE(d->campos()->nombre()->text(), QStringLiteral("Ana"));
        guardarCaptura(d, QStringLiteral("usuarios_editar"));

        // Another active user's name is refused; the dialog stays with its input.
        d->campos()->nombre()->setText(QStringLiteral("Bruno"));
        d->guardarButton()->click();
        // This dialog says "técnico" where the add dialog says "usuario" for the same refusal.
        // Each text is compared whole, so changing one does not cover the other.
        QCOMPARE(p.f.bars().last(), QStringLiteral("Ya existe un técnico con ese nombre"));
        QCOMPARE(ultimaBarra(p.page)->kind(), QStringLiteral("warning"));
        QVERIFY(d->isVisible());

        // A new PIN, validated, stored salted; the role kept.
        d->campos()->nombre()->setText(QStringLiteral("Ana María"));
        d->campos()->email()->setText(QStringLiteral("  "));
        // The PIN is changed only on request, so this comes before the new PIN fields are filled.
        // Five digits are then refused under the field, and the same open dialog is corrected and
        // saved again.
        d->cambiarPin()->click();
        d->pinNuevo()->setText(QStringLiteral("12345"));
        d->pinConfirmacion()->setText(QStringLiteral("12345"));
        d->guardarButton()->click();
        QCOMPARE(d->pinNuevo()->errorText(), QStringLiteral("El PIN debe tener 4 o 6 dígitos"));
        d->pinNuevo()->setText(QStringLiteral("654321"));
        d->pinConfirmacion()->setText(QStringLiteral("654321"));
        d->campos()->email()->setText(QString());
        d->guardarButton()->click();
        QTRY_VERIFY(!p.w()->dialogo());
        QCOMPARE(p.f.bars().last(), QStringLiteral("Usuario actualizado exitosamente"));
        const QVariantMap r = fila(QStringLiteral("Ana María"));
        QCOMPARE(r.value("rol_id").toLongLong(), encargado);
        // The same role: Ana keeps her own (here: no) rows.
        QVERIFY(permisosDe(ana).isEmpty());
        QCOMPARE(r.value("pin_length").toInt(), 6);
        QVERIFY(r.value("email").isNull());
        QVERIFY(r.value("pin_hash").toString().startsWith(QStringLiteral("pbkdf2_sha256$")));
        // The list and the matrix band follow the new name.
        QVERIFY(p.w()->seleccionado().has_value());
        // Ana was selected before her dialog opened. The selection must hold the new name after
        // the save instead of the record it had copied earlier, since the band's title is built
        // from it.
        QCOMPARE(p.w()->seleccionado()->nombre, QStringLiteral("Ana María"));
        QCOMPARE(p.w()->tituloMatriz()->text(), QStringLiteral("Permisos de Ana María"));

        // The last active administrator keeps the role and the active flag.
        p.editar(QStringLiteral("Jefa"));
        d = p.dialogoEditar();
        QCOMPARE(d->campos()->rol()->comboBox()->currentText(), QStringLiteral("Administrador"));
        // Ana and Bruno are technicians, so Jefa is the only administrator, and giving her another
        // role would leave the workshop without one.
        d->campos()->rol()->comboBox()->setCurrentIndex(d->campos()->rol()->comboBox()->findText("Atención"));
        d->guardarButton()->click();
        // A refusal: its sentence alone, in orange.
        QCOMPARE(p.f.bars().last(), QStringLiteral("El taller necesita al menos un administrador activo"));
        QCOMPARE(ultimaBarra(p.page)->kind(), QStringLiteral("warning"));
        QCOMPARE(fila(QStringLiteral("Jefa")).value("rol").toString(), QStringLiteral("admin"));

        // Editing one's own row refreshes the signed-in record at once.
        d->campos()->rol()->comboBox()->setCurrentIndex(0);
        d->campos()->nombre()->setText(QStringLiteral("Jefa Mayor"));
        d->guardarButton()->click();
        QTRY_VERIFY(!p.w()->dialogo());
        QCOMPARE(AuthService::instance().tecnicoActual()->nombre, QStringLiteral("Jefa Mayor"));
        // Signing in shows that the new name and the new PIN work together. It also replaces Jefa
        // as the signed-in user, so steps that need an administrator belong before this line.
        QVERIFY(AuthService::instance().login(QStringLiteral("Ana María"), QStringLiteral("654321")));
    }

    // A new role brings its default rights, shown at once in the matrix; an untouched role keeps
    // the user's own rows, also for a user stored before roles were (no rol_id).
    void cambiarRolDaLosDerechosDelRol()
    {
        Pagina p;
        const qint64 ana = SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        // One hand-made row and no rol_id: the rights are Ana's own, and the dialog can name her
        // role only from the rol text.
        SesionPrueba::permiso(ana, QStringLiteral("ordenes"), {true, true, true, false});
        p.abrir();
        p.tocar(QStringLiteral("Ana"));
        QVERIFY(p.w()->casilla(QStringLiteral("ordenes"), QStringLiteral("editar"))->isChecked());

        p.editar(QStringLiteral("Ana"));
        EditarUsuarioDialog *d = p.dialogoEditar();
        QCOMPARE(d->campos()->rol()->comboBox()->currentText(), QStringLiteral("Técnico"));
        // Saved without touching anything. If the step from no stored role to the preselected
        // "Técnico" counted as a change of role, the single row "ordenes:1110" would be replaced
        // by that role's defaults.
        d->guardarButton()->click();
        QTRY_VERIFY(!p.w()->dialogo());
        QCOMPARE(permisosDe(ana), QStringList{QStringLiteral("ordenes:1110")});

        p.editar(QStringLiteral("Ana"));
        d = p.dialogoEditar();
        QComboBox *roles = d->campos()->rol()->comboBox();
        roles->setCurrentIndex(roles->findText(QStringLiteral("Gerente")));
        d->guardarButton()->click();
        QTRY_VERIFY(!p.w()->dialogo());
        QCOMPARE(p.f.bars().last(), QStringLiteral("Usuario actualizado exitosamente"));
        // The expected rights are read from the role table and not written out here, so the test
        // follows the seeded defaults if they change.
        const QStringList gerente = permisosDeRol(rolId(QStringLiteral("Gerente")));
        QCOMPARE(permisosDe(ana), gerente);
        QCOMPARE(fila(QStringLiteral("Ana")).value("rol").toString(), QStringLiteral("tecnico"));
        // The matrix shows the stored rows, not what was cached before.
        for (const QString &derecho : gerente) {
            const QString modulo = derecho.section(':', 0, 0);
            // The index runs through the digits and through acciones() in parallel, so the two
            // must keep the same order. For "ordenes:1110", index 3 is the 0 and the "eliminar"
            // box must be empty.
            for (int a = 0; a < 4; ++a)
                QCOMPARE(p.w()->casilla(modulo, PermisosRolesWidget::acciones().at(a))->isChecked(),
                         derecho.section(':', 1).at(a) == QLatin1Char('1'));
        }
    }

    // The list and the permissions band name each user's role as the role table does, whatever
    // the kind of role; the reset question too.
    void rolesConSuNombre_data()
    {
        QTest::addColumn<QString>("rol");
        QTest::addColumn<QString>("rolNombre");
        QTest::newRow("Gerente") << "tecnico"
                                 << "Gerente";
        QTest::newRow("Atención") << "tecnico"
                                  << "Atención";
        QTest::newRow("Encargado") << "tecnico"
                                   << "Encargado";
        QTest::newRow("Administrador") << "admin"
                                       << "Administrador";
        // An empty role name means that rol_id is not set at all, which makes the list fall back
        // on the rol text.
        QTest::newRow("sin rol guardado") << "tecnico"
                                          << "";
    }
    void rolesConSuNombre()
    {
        QFETCH(QString, rol);
        QFETCH(QString, rolNombre);
        Pagina p;
        const qint64 ana = SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"), rol);
        if (!rolNombre.isEmpty())
            SQLiteService::database().execute(QStringLiteral("UPDATE tecnicos SET rol_id = ? WHERE id = ?"),
                                              {rolId(rolNombre), ana});
        // Without a stored role the rol text is worded.
        const QString esperado = rolNombre.isEmpty() ? QStringLiteral("Técnico") : rolNombre;
        p.abrir();
        QCOMPARE(p.w()->model()->index(p.filaDe(QStringLiteral("Ana"))).data(UsuariosListModel::RolNombreRole).toString(),
                 esperado);
        p.tocar(QStringLiteral("Ana"));
        // The band shows the role in capitals, so "Atención" is expected as "ATENCIÓN", while the
        // list and the question keep the normal spelling.
        QCOMPARE(p.w()->rolMatriz()->text(), QStringLiteral("Rol: ") + esperado.toUpper());
        // Called directly, this only opens the question; nothing is reset unless it is confirmed,
        // and the test rejects it. Only the end of the text is compared, because that is where the
        // role's name stands.
        p.w()->_resetearPermisos();
        auto *pregunta = qobject_cast<ConfirmDialog *>(p.w()->dialogo());
        QVERIFY(pregunta);
        QVERIFY2(pregunta->messageLabel()->text().endsWith(QStringLiteral("su rol (") + esperado + QStringLiteral(").")),
                 qPrintable(pregunta->messageLabel()->text()));
        pregunta->reject();
    }

    // The signed-in administrator cannot switch themselves off, even with another administrator.
    void nadieSeDesactivaASiMismo()
    {
        Pagina p;
        // With Otra as a second active administrator the last-administrator rule cannot apply. The
        // refusal below can therefore come only from the rule about one's own user.
        SesionPrueba::tecnico(QStringLiteral("Otra"), QStringLiteral("2222"), QStringLiteral("admin"));
        p.abrir();
        p.editar(QStringLiteral("Jefa"));
        EditarUsuarioDialog *d = p.dialogoEditar();
        QVERIFY(d->campos()->activo()->isChecked());
        d->campos()->activo()->click();
        d->guardarButton()->click();
        QCOMPARE(p.f.bars().last(), QStringLiteral("No podés desactivar tu propio usuario"));
        QVERIFY(d->isVisible());
        // Both places are checked: the stored row and the record held for the session. A refused
        // change must not reach either of them.
        QCOMPARE(fila(QStringLiteral("Jefa")).value("activo").toInt(), 1);
        QVERIFY(AuthService::instance().tecnicoActual()->activo);
        d->reject();

        // Another administrator may be switched off.
        QTRY_VERIFY(!p.w()->dialogo());
        // The first dialog had to be gone before this click; otherwise dialogoEditar() could still
        // return Jefa's dialog and the switch would be flipped there.
        p.editar(QStringLiteral("Otra"));
        d = p.dialogoEditar();
        QVERIFY(d);
        d->campos()->activo()->click();
        d->guardarButton()->click();
        QTRY_VERIFY(!p.w()->dialogo());
        QCOMPARE(fila(QStringLiteral("Otra")).value("activo").toInt(), 0);
    }

    void eliminarConGuardas()
    {
        Pagina p;
        SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        SesionPrueba::tecnico(QStringLiteral("Viejo"), QStringLiteral("5555"), QStringLiteral("admin"), false);
        p.abrir();
        // Viejo is inactive and has no tile until the switch is on, and without a tile there is no
        // button to click.
        p.w()->mostrarInactivosSwitch()->click();

        // Oneself: refused before any question.
        p.eliminar(QStringLiteral("Jefa"));
        QCOMPARE(p.f.bars().last(), QStringLiteral("No podés eliminar tu propio usuario"));
        QVERIFY(!p.w()->dialogo());
        // Any administrator while only one is active, also an inactive one.
        p.eliminar(QStringLiteral("Viejo"));
        QCOMPARE(p.f.bars().last(), QStringLiteral("No podés eliminar el único administrador"));
        QVERIFY(!p.w()->dialogo());

        // "Cancelar" keeps the user; "Eliminar" removes the tile and clears the matrix.
        p.tocar(QStringLiteral("Ana"));
        p.eliminar(QStringLiteral("Ana"));
        auto *pregunta = qobject_cast<ConfirmDialog *>(p.w()->dialogo());
        QVERIFY(pregunta);
        QCOMPARE(pregunta->messageLabel()->text(),
                 QStringLiteral("¿Estás seguro que querés eliminar a \"Ana\"?\n\nEsta acción no se puede deshacer."));
        pregunta->reject();
        QTRY_VERIFY(!p.w()->dialogo());
        QVERIFY(!fila(QStringLiteral("Ana")).isEmpty());
        p.eliminar(QStringLiteral("Ana"));
        // The first question was cancelled and has closed, so a second click opened a new one.
        // Confirming happens on that one; the earlier pointer must not be used again.
        qobject_cast<ConfirmDialog *>(p.w()->dialogo())->confirmButton()->click();
        QTRY_VERIFY(!p.w()->dialogo());
        QCOMPARE(p.f.bars().last(), QStringLiteral("Usuario eliminado"));
        QVERIFY(fila(QStringLiteral("Ana")).isEmpty());
        QCOMPARE(p.filaDe(QStringLiteral("Ana")), -1);
        QVERIFY(!p.w()->seleccionado());
        QVERIFY(p.w()->placeholderMatriz()->isVisible());

        // From the edit dialog too.
        p.editar(QStringLiteral("Jefa"));
        EditarUsuarioDialog *d = p.dialogoEditar();
        d->eliminarButton()->click();
        QCOMPARE(p.f.bars().last(), QStringLiteral("No podés eliminar tu propio usuario"));
        // A question started from inside the edit dialog belongs to that dialog, so it is looked
        // for there. At this moment the widget's dialogo() is the edit dialog itself.
        QVERIFY(!d->pregunta());
        d->reject();
    }

    void matrizDePermisos()
    {
        Pagina p;
        const qint64 ana = SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        const qint64 luis = SesionPrueba::tecnico(QStringLiteral("Luis"), QStringLiteral("3333"));
        // Luis starts with two of the five modules. Granting everything later has to update these
        // two rows and insert the other three, so one save covers both kinds of write.
        SesionPrueba::permiso(luis, QStringLiteral("ordenes"), {true, false, false, false});
        SesionPrueba::permiso(luis, QStringLiteral("clientes"), {true, true, false, false});
        p.abrir();
        PermisosRolesWidget *w = p.w();

        // A user without rows: twenty empty boxes; an untouched save writes nothing.
        p.tocar(QStringLiteral("Ana"));
        for (const auto &m : PermisosRolesWidget::modulos())
            for (const QString &a : PermisosRolesWidget::acciones())
                QVERIFY(!w->casilla(m.clave, a)->isChecked());
        QCOMPARE(w->rolMatriz()->text(), QStringLiteral("Rol: TÉCNICO"));
        w->guardarButton()->click();
        QCOMPARE(p.f.bars().last(), QStringLiteral("Permisos guardados exitosamente"));
        QVERIFY(permisosDe(ana).isEmpty());

        // One box: exactly one row.
        w->casilla(QStringLiteral("reportes"), QStringLiteral("ver"))->click();
        QVERIFY(w->hasChanges());
        QVERIFY(w->sinGuardarTag()->isVisible());
        guardarCaptura(p.page->window(), QStringLiteral("usuarios_matriz"));
        w->guardarButton()->click();
        // Modules without a ticked box get no row. Ticking "ver" under reportes gives
        // "reportes:1000" and not four further rows of zeros.
        QCOMPARE(permisosDe(ana), QStringList{"reportes:1000"});
        QVERIFY(!w->hasChanges());

        // "Solo Lectura": five rows with only the right to see.
        w->_aplicarSoloLectura();
        w->guardarButton()->click();
        QCOMPARE(permisosDe(ana), (QStringList{"clientes:1000", "configuracion:1000", "inventario:1000",
                                               "ordenes:1000", "reportes:1000"}));

        // Another user drops unsaved changes; "Acceso Completo" updates two rows, inserts three.
        w->_aplicarAccesoCompleto();
        // Ana's full access was never saved. Choosing Luis discards it without a question, and the
        // boxes must show his stored rows instead of what was ticked for her.
        p.tocar(QStringLiteral("Luis"));
        QVERIFY(!w->hasChanges());
        QVERIFY(w->casilla(QStringLiteral("clientes"), QStringLiteral("crear"))->isChecked());
        QVERIFY(!w->casilla(QStringLiteral("inventario"), QStringLiteral("ver"))->isChecked());
        w->_aplicarAccesoCompleto();
        // A failing row undoes the whole save; the changes stay on screen.
        SQLiteService::database().execute(QStringLiteral(
            "CREATE TRIGGER lleno BEFORE INSERT ON permisos WHEN NEW.modulo = 'configuracion' "
            "BEGIN SELECT RAISE(ABORT, 'sin espacio'); END"));
        w->guardarButton()->click();
        QVERIFY(p.f.bars().last().startsWith(QStringLiteral("Error al guardar permisos: ")));
        // The trigger stops the "configuracion" row only, so the other writes could have gone
        // through. Finding the two old rows unchanged, with "clientes" still at 1100, shows that
        // the updates were undone along with the inserts.
        QCOMPARE(permisosDe(luis), (QStringList{"clientes:1100", "ordenes:1000"}));
        QVERIFY(w->hasChanges());
        SQLiteService::database().execute(QStringLiteral("DROP TRIGGER lleno"));
        // Nothing is ticked again before this save: the changes kept on screen are enough to write
        // all five rows once the trigger is gone.
        w->guardarButton()->click();
        QCOMPARE(permisosDe(luis).size(), 5);
        QVERIFY(permisosDe(luis).filter(QStringLiteral(":1111")).size() == 5);

        // Closing the band hides the table and lets the list grow.
        w->bandaMatriz()->click();
        QVERIFY(!w->tablaMatriz()->isVisible());
        // The list's height doubles from 200 to 400 while the band is closed and must return
        // exactly when it opens again, so both numbers have to change with the layout.
        QCOMPARE(w->lista()->height(), 400);
        w->bandaMatriz()->click();
        QCOMPARE(w->lista()->height(), 200);

        // "Restablecer defaults": "Cancelar" changes nothing, "Resetear" puts back the role's rows.
        w->_resetearPermisos();
        qobject_cast<ConfirmDialog *>(w->dialogo())->reject();
        QTRY_VERIFY(!w->dialogo());
        QCOMPARE(permisosDe(luis).size(), 5);
        w->_resetearPermisos();
        auto *pregunta = qobject_cast<ConfirmDialog *>(w->dialogo());
        QCOMPARE(pregunta->messageLabel()->text(),
                 QStringLiteral("Esto eliminará los permisos personalizados de Luis y volverá a usar los permisos "
                                "por defecto de su rol (Técnico)."));
        pregunta->confirmButton()->click();
        QTRY_VERIFY(!w->dialogo());
        QCOMPARE(p.f.bars().last(), QStringLiteral("Permisos reseteados a defaults del rol"));
        // A reset does not leave the user without rows. The personal ones are replaced by a copy
        // of the role's defaults; Luis has no rol_id, so the role is found through his rol text.
        QCOMPARE(permisosDe(luis), permisosDeRol(rolId(QStringLiteral("Técnico"))));
        QVERIFY(w->casilla(QStringLiteral("ordenes"), QStringLiteral("ver"))->isChecked());
        QVERIFY(!w->casilla(QStringLiteral("configuracion"), QStringLiteral("ver"))->isChecked());
    }

    // What the matrix grants is what the router lets a technician open.
    void derechoDadoSeVeEnElRouter()
    {
        Pagina p;
        SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        // Beto is the control: he is set up like Ana but receives no right. If the router opened
        // reportes to any technician, or remembered Ana's answer, the check on him would fail.
        SesionPrueba::tecnico(QStringLiteral("Beto"), QStringLiteral("3333"));
        p.abrir();
        p.tocar(QStringLiteral("Ana"));
        p.w()->casilla(QStringLiteral("reportes"), QStringLiteral("ver"))->click();
        p.w()->guardarButton()->click();
        // Replaces Jefa as the signed-in user, and canOpen() is then asked for that user. The
        // permission therefore has to be saved before this line, while an administrator is still
        // signed in.
        QVERIFY(AuthService::instance().login(QStringLiteral("Ana"), QStringLiteral("2222")));
        QVERIFY(p.f.router.canOpen(QStringLiteral("reportes")));
        QVERIFY(AuthService::instance().login(QStringLiteral("Beto"), QStringLiteral("3333")));
        QVERIFY(!p.f.router.canOpen(QStringLiteral("reportes")));
        // And nobody but an administrator runs the page's operations.
        QVERIFY_THROWS_EXCEPTION(std::exception, p.page->reload());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstUsuariosPage)
#include "tst_usuarios_page.moc"
