// "Mi Perfil" on a real database: personal data saved to the signed-in row only, the theme tiles
// applied and stored at once, and the PIN change that needs the current PIN.
#include "core/database/sqlite_service_conexion.h"
#include "shared/widgets/quorv_theme.h"
#include "core/theme/theme_provider.h"
#include "modules/configuracion/widgets/cambiar_pin_dialog.h"
#include "modules/configuracion/widgets/seccion_perfil_widget.h"
#include "shared/widgets/badge.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/clickable_panel.h"
#include "shared/widgets/text_field.h"
#include "support/sesion_prueba.h"
#include "support/ui_router_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QtTest>

namespace {

// Reads the whole row again from the database on each call, so a before and after pair can be
// compared column by column. The id must exist, because first() is taken without a check for an
// empty result.
QVariantMap fila(qint64 id)
{
    return SQLiteService::database().rawQuery(QStringLiteral("SELECT * FROM tecnicos WHERE id = ?"), {id}).first();
}

// Starting state shared by most tests: Ana is signed in with PIN 2222 and her profile page is the
// current one, while Luis exists only so that another name is already taken. The page is handed to
// f.stack and never deleted here.
struct Perfil {
    UiRouterFixture f;
    qint64 ana = 0;
    SeccionPerfilWidget *w = nullptr;

    Perfil()
    {
        f.providers.configuracion();
        ana = SesionPrueba::tecnico(QStringLiteral("Ana"), QStringLiteral("2222"));
        SesionPrueba::tecnico(QStringLiteral("Luis"), QStringLiteral("3333"));
        // The contact data goes in before the login, and the login comes before the widget is
        // built, because the form is expected to open already filled from the signed-in record.
        SQLiteService::database().execute(
            QStringLiteral("UPDATE tecnicos SET email = 'ana@taller.uy', telefono = '099 111' WHERE id = ?"), {ana});
        AuthService::instance().login(QStringLiteral("Ana"), QStringLiteral("2222"));
        w = new SeccionPerfilWidget(&f.stack);
        f.stack.addWidget(w);
        f.stack.setCurrentWidget(w);
    }
};

} // namespace

class TstSeccionPerfil : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Points the QStandardPaths locations at test directories, away from the user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        // Only the exact value "dark" selects the dark theme; an unset variable or any other value
        // gives the light one.
        const bool oscuro = qEnvironmentVariable("QUORVEX_TEST_THEME") == QLatin1String("dark");
        QuorvTheme::apply(oscuro ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme());
    }

    void datosPersonales_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("error"); // under the name or the e-mail; empty: saved
        QTest::newRow("trimmed, e-mail and phone emptied") << "  Ana Gómez " << "" << "";
        QTest::newRow("valid e-mail") << "Ana" << "ana.g@correo.com.uy" << "";
        QTest::newRow("blank name") << "   " << "" << "El nombre es obligatorio";
        // These are format characters, not white space, so QString::trimmed() would leave all
        // three in place. The row demands that a name with nothing visible in it counts as blank
        // too.
        QTest::newRow("name of invisible characters") << "\u200B\uFEFF\u200E"
                                                      << ""
                                                      << "El nombre es obligatorio";
        // Unlike the name, the e-mail is not trimmed into validity: the leading blank alone makes
        // it invalid.
        QTest::newRow("leading blank in e-mail") << "Ana" << " ana@correo.com" << "Email inválido";
        QTest::newRow("no point after the at sign") << "Ana" << "ana@correo" << "Email inválido";
        QTest::newRow("last label too long") << "Ana" << "ana@correo.comercial" << "Email inválido";
        // A refusal: its sentence alone, as a warning.
        QTest::newRow("name of another active user") << "Luis" << "" << "Ya existe un técnico con ese nombre";
    }
    // The error column picks one of three outcomes: a text starting with "Ya existe" is expected
    // in the message bar, any other text under a field, and an empty one means the save went
    // through.
    void datosPersonales()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, email);
        QFETCH(QString, error);
        Perfil p;
        // Filled from the signed-in record.
        QCOMPARE(p.w->nombre()->text(), QStringLiteral("Ana"));
        QCOMPARE(p.w->email()->text(), QStringLiteral("ana@taller.uy"));
        QVERIFY(p.w->telefono()->hint().startsWith(QStringLiteral("+598 ")));
        const QVariantMap antes = fila(p.ana);
        p.w->nombre()->setText(nombre);
        p.w->email()->setText(email);
        // Every row also empties the phone, which starts as '099 111'. A successful save must turn
        // the blanks into NULL, and a refused one must leave the old number.
        p.w->telefono()->setText(QStringLiteral("  "));
        p.w->guardarButton()->click();
        const QVariantMap despues = fila(p.ana);
        // This has to come before the general check for a non-empty error, which would look for
        // the sentence under a field instead of in the bar.
        if (error.startsWith(QStringLiteral("Ya existe"))) {
            QCOMPARE(p.f.bars().last(), error);
            QCOMPARE(ultimaBarra(p.w)->kind(), QStringLiteral("warning"));
            QCOMPARE(despues.value("nombre"), antes.value("nombre"));
            QCOMPARE(p.w->nombre()->text(), nombre); // the typed text stays
            return;
        }
        if (!error.isEmpty()) {
            // The data row does not say which field is at fault, so the message may stand under
            // either one.
            QVERIFY(p.w->nombre()->errorText() == error || p.w->email()->errorText() == error);
            // Comparing the full rows also catches a partial save, such as the phone being cleared
            // although the name was refused.
            QCOMPARE(despues, antes);
            return;
        }
        QCOMPARE(p.f.bars().last(), QStringLiteral("Perfil actualizado correctamente"));
        QCOMPARE(despues.value("nombre").toString(), nombre.trimmed());
        QCOMPARE(despues.value("email").toString(), email);
        // A NULL converts to an empty string, so the comparison above cannot tell it from ''. This
        // one requires NULL exactly when the e-mail was left empty.
        QCOMPARE(despues.value("email").isNull(), email.isEmpty());
        QVERIFY(despues.value("telefono").isNull());
        // The role and the PIN are not the profile's to change.
        QCOMPARE(despues.value("pin_hash"), antes.value("pin_hash"));
        QCOMPARE(despues.value("rol"), antes.value("rol"));
        // The signed-in record and the avatar row follow at once.
        QCOMPARE(AuthService::instance().tecnicoActual()->nombre, nombre.trimmed());
        QCOMPARE(p.w->nombreLabel()->text(), nombre.trimmed());
        // The role's kind is the kit icon before its name.
        QCOMPARE(p.w->rolLabel()->text(), QStringLiteral("Técnico"));
        QCOMPARE(p.w->rolLabel()->iconName(), QStringLiteral("build"));
    }

    // The role pill names the role the user has in the role table.
    void rolConSuNombre()
    {
        UiRouterFixture f;
        f.providers.configuracion();
        const qint64 id = SesionPrueba::tecnico(QStringLiteral("Marta"), QStringLiteral("2222"));
        // Sets rol_id alone, looked up by name, and does so before the login so that the session
        // starts with the new role.
        SQLiteService::database().execute(
            QStringLiteral("UPDATE tecnicos SET rol_id = (SELECT id FROM roles WHERE nombre = 'Gerente') WHERE id = ?"),
            {id});
        QVERIFY(AuthService::instance().login(QStringLiteral("Marta"), QStringLiteral("2222")));
        QCOMPARE(AuthService::instance().rolActualNombre(), QStringLiteral("Gerente"));
        auto *w = new SeccionPerfilWidget(&f.stack);
        f.stack.addWidget(w);
        f.stack.setCurrentWidget(w);
        QTRY_COMPARE(w->rolLabel()->text(), QStringLiteral("Gerente"));
        // The same icon as for "Técnico" in datosPersonales: the pill's text follows the role's
        // name, the icon does not.
        QCOMPARE(w->rolLabel()->iconName(), QStringLiteral("build"));
        AuthService::instance().logout();
        QCOMPARE(AuthService::instance().rolActualNombre(), QString());
    }

    void temaSeAplicaYSeGuarda()
    {
        Perfil p;
        ThemeProvider &tema = p.f.providers.theme();
        // Gives a known starting point, so that the click on "Oscuro" is a real change. The page
        // already exists by now, so its tile has to follow a change made through the provider.
        tema.setLightTheme();
        QVERIFY(p.w->tileTema(QStringLiteral("Claro"))->isChecked());
        p.w->tileTema(QStringLiteral("Oscuro"))->click();
        QCOMPARE(tema.themeMode(), ThemeMode::Dark);
        QVERIFY(p.w->tileTema(QStringLiteral("Oscuro"))->isChecked());
        QVERIFY(!p.w->tileTema(QStringLiteral("Claro"))->isChecked());
        QCOMPARE(QSettings().value(ThemeProvider::settingsKey()).toString(), ThemeProvider::modeName(ThemeMode::Dark));
        guardarCaptura(p.w, QStringLiteral("perfil"));
        p.w->tileTema(QStringLiteral("Auto"))->click();
        QCOMPARE(tema.themeMode(), ThemeMode::System);
        tema.setLightTheme();
    }

    void cambiarPinPideElActual_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("confirmacion");
        QTest::addColumn<QString>("errorCampo");
        QTest::addColumn<QString>("barra");
        QTest::newRow("right current PIN") << "2222" << "654321" << "654321" << "" << "PIN cambiado correctamente";
        // The wrong PIN is the right one plus a digit, so comparing only the beginning would
        // accept it. It is long enough to pass the length check, and the refusal therefore comes
        // in the bar, not under a field.
        QTest::newRow("wrong current PIN") << "22225" << "1234" << "1234" << ""
                                           << "PIN actual incorrecto";
        QTest::newRow("same as current") << "2222" << "2222" << "2222" << "El nuevo PIN debe ser diferente" << "";
        QTest::newRow("mismatch") << "2222" << "1234" << "1243" << "Los PINs no coinciden" << "";
        QTest::newRow("too short current") << "22" << "1234" << "1234" << "El PIN debe tener al menos 4 dígitos"
                                           << "";
    }
    void cambiarPinPideElActual()
    {
        QFETCH(QString, actual);
        QFETCH(QString, nuevo);
        QFETCH(QString, confirmacion);
        QFETCH(QString, errorCampo);
        QFETCH(QString, barra);
        Perfil p;
        const QString hashAntes = fila(p.ana).value("pin_hash").toString();
        p.w->cambiarPinButton()->click();
        CambiarPinDialog *d = p.w->dialogoPin();
        QVERIFY(d);
        d->actual()->setText(actual);
        // The confirmation is filled in before the new PIN, so a matching pair must be accepted
        // whichever was typed last.
        d->confirmacion()->setText(confirmacion);
        d->nuevo()->setText(nuevo);
        d->cambiarButton()->click();
        if (!errorCampo.isEmpty()) {
            QVERIFY(d->actual()->errorText() == errorCampo || d->nuevo()->errorText() == errorCampo ||
                    d->confirmacion()->errorText() == errorCampo);
            // An input error keeps the dialog open for correction; reject() then closes it before
            // the page goes away.
            QVERIFY(d->isVisible());
            QCOMPARE(fila(p.ana).value("pin_hash").toString(), hashAntes);
            d->reject();
            return;
        }
        // Both a changed PIN and a wrong current one close the dialog, so the pointer has to clear
        // in either case before the bar is read.
        QTRY_VERIFY(!p.w->dialogoPin());
        // With no bar yet the index is -1, for which value() gives an empty string, so the macro
        // can go on polling; last() needs a non-empty list.
        QTRY_COMPARE(p.f.bars().value(p.f.bars().size() - 1), barra);
        const QString hash = fila(p.ana).value("pin_hash").toString();
        if (barra.startsWith(QStringLiteral("PIN cambiado"))) {
            QVERIFY(hash.startsWith(QStringLiteral("pbkdf2_sha256$")));
            QVERIFY(AuthService::verifyPin(nuevo, hash));
            // The length is stored beside the hash and must change with it: 654321 gives 6.
            QCOMPARE(fila(p.ana).value("pin_length").toInt(), nuevo.size());
        } else {
            QCOMPARE(hash, hashAntes);
        }
    }

    // Trying PIN after PIN in "Cambiar PIN" meets the sign-in pad's wait: the bar says how long,
    // and until then even the right current PIN changes nothing.
    void cambiarPinEsperaTrasDemasiadosIntentos()
    {
        qint64 ahora = 1'700'000'000'000;
        // The clock reads ahora by reference, so adding to it moves time forward without sleeping.
        // The guard below is declared after ahora and so runs before it disappears, also when a
        // failed check returns early.
        AuthService::instance().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { AuthService::instance().setReloj({}); });
        Perfil p;
        const QString hashAntes = fila(p.ana).value("pin_hash").toString();
        const auto intentar = [&p](const QString &actual) {
            // Old bars are cleared first; otherwise the wait for a bar at the end would be met by
            // the previous attempt's message.
            if (MessageBar *bars = MessageBar::of(&p.f.stack))
                bars->dismissAll();
            p.w->cambiarPinButton()->click();
            CambiarPinDialog *d = p.w->dialogoPin();
            QVERIFY(d);
            d->actual()->setText(actual);
            d->nuevo()->setText(QStringLiteral("654321"));
            d->confirmacion()->setText(QStringLiteral("654321"));
            d->cambiarButton()->click();
            QTRY_VERIFY(!p.w->dialogoPin());
            QTRY_VERIFY(!p.f.bars().isEmpty());
        };
        // The PINs run from 1000 to 1299 and never hit 2222. Time stands still during the loop, so
        // each attempt from index kIntentosLibres on must report the same 30 s: further tries do
        // not lengthen the wait.
        for (int i = 0; i < 300; ++i) {
            intentar(QString::number(1000 + i));
            const QString barra = p.f.bars().last();
            QCOMPARE(barra, i < AuthService::kIntentosLibres
                                ? QStringLiteral("PIN actual incorrecto")
                                : QStringLiteral("Demasiados intentos. Prueba de nuevo en 30 s."));
        }
        // 12 s of the 30 have passed, leaving 18. The right PIN is refused here just like a wrong
        // one.
        ahora += 12'000;
        intentar(QStringLiteral("2222"));
        QCOMPARE(p.f.bars().last(), QStringLiteral("Demasiados intentos. Prueba de nuevo en 18 s."));
        QCOMPARE(fila(p.ana).value("pin_hash").toString(), hashAntes);

        // 12 + 18 reaches exactly 30 s, and the change goes through. The refused attempt at 12 s
        // therefore did not restart the wait, which would otherwise have lasted until 42 s.
        ahora += 18'000;
        intentar(QStringLiteral("2222"));
        QCOMPARE(p.f.bars().last(), QStringLiteral("PIN cambiado correctamente"));
        QVERIFY(AuthService::verifyPin(QStringLiteral("654321"), fila(p.ana).value("pin_hash").toString()));
    }
};

// Supplies main() with the application object the widgets need. The .moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstSeccionPerfil)
#include "tst_seccion_perfil.moc"
