// Sign-in, PIN rule and storage, profile changes and the access-right check.
#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/pin_hash.h"
#include "modules/auth/services/auth_service.h"
#include "modules/configuracion/providers/configuracion_provider.h"
#include "support/bd_prueba.h"
#include "support/error_prueba.h"
#include "support/log_capture.h"
#include "support/sesion_prueba.h"
#include "support/test_workspace.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Shortcut to the one AuthService the program shares. The signed-in user and the clock set on it
// outlive a single test, so a test that changes either has to put it back: cleanup() ends the
// session, and the tests that set a clock undo that with a scope guard.
AuthService &auth()
{
    return AuthService::instance();
}

// The exact sentence login() raises when the stored PIN text cannot be checked. It is compared as
// a whole, so a change of wording in the service has to be made here too.
const QString kPinNoVerificable =
    QStringLiteral("Tu PIN guardado no se puede verificar. Pedile a un administrador que te asigne uno nuevo.");

// Reads the raw row by name, active or not, past the service, so a test sees what was really
// stored. With no such row it gives an empty map, whose values all read as invalid variants. With
// two rows of one name it gives whichever comes first, so tests that create namesakes read by id
// instead.
QVariantMap fila(const QString &nombre)
{
    const RowList r = SQLiteService::database().rawQuery("SELECT * FROM tecnicos WHERE nombre = ?", {nombre});
    return r.isEmpty() ? QVariantMap() : r.first();
}

// A row written the way older versions stored PINs: the bare hex digest, no length.
qint64 tecnicoLegado(const QString &nombre, const QString &pin, const QString &rol = "tecnico")
{
    // Goes straight to the storage layer, since crearTecnico() would salt the PIN. pin_length is
    // not set and stays NULL, which is how a test can tell that the row has not been upgraded yet.
    return SQLiteService::insertTecnico(
        Tecnico{.nombre = nombre, .pinHash = AuthService::hashPin(pin), .rol = rol, .activo = true}.toMap());
}

// Role ids are taken from the seed by number. If the seeded order changed, this constant, the name
// list in roleChangeGivesTheRolesRights_data() and the literal ids passed as rolId would have to
// change together.
constexpr qint64 kAdministrador = 4; // the seeded administrator role

// Gives the tests their expectation for a role: the text "admin" or "tecnico" in the rol column,
// and whether the rights check says yes whatever the permission rows hold.
bool esAdmin(qint64 rol)
{
    return rol == kAdministrador;
}

// "modulo:vcee" per row, sorted by module.
// The sentence of the refusal (InputRefusal) `fn` raises; what else it did otherwise.
template <typename Fn> QString refusal(Fn &&fn)
{
    // Handlers are tried in order, so the one for refusals stands first; below the general one it
    // would not be reached. Any other exception gets the prefix "<otro error> ", so a storage
    // failure cannot pass for a refusal even if its text were the same.
    try {
        fn();
    } catch (const InputRefusal &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("<otro error> ") + errorText(e);
    }
    // Reached when `fn` returns normally. The marker matches no real message, so a call that
    // wrongly succeeds fails the comparison instead of slipping through.
    return QStringLiteral("<sin negativa>");
}

// The statement must have exactly one placeholder, which takes `id`. The four flags are joined in
// the order see, create, edit, delete: a row for "clientes" with see and create set becomes
// "clientes:1100". Technician rows and role rows come out in the same form, so the two lists can
// be compared directly.
QStringList derechosDe(const QString &sql, qint64 id)
{
    QStringList out;
    for (const QVariantMap &p : SQLiteService::database().rawQuery(sql, {id}))
        out << p.value("modulo").toString() + ':' + p.value("puede_ver").toString() +
                   p.value("puede_crear").toString() + p.value("puede_editar").toString() +
                   p.value("puede_eliminar").toString();
    return out;
}

// The rights stored for one technician. Ordering by module matters because the lists are compared
// position by position.
QStringList derechos(qint64 tecnico)
{
    return derechosDe("SELECT * FROM permisos WHERE tecnico_id = ? ORDER BY modulo", tecnico);
}

// The default rights of a role, in the same form and order as derechos(), so that equality of the
// two means the technician has exactly the role's defaults.
QStringList derechosDeRol(qint64 rol)
{
    return derechosDe("SELECT * FROM permisos_rol WHERE rol_id = ? ORDER BY modulo", rol);
}

// The lengths are those of Base64: 22 characters and "==" hold 16 bytes of salt, 43 characters and
// "=" hold 32 bytes of hash. Capture 1 is the number of rounds. The dollar signs are escaped
// because a bare one would mean the end of the text. Both ends are anchored, so nothing may
// precede or follow the three parts.
const QRegularExpression
    kFormaSalada(QStringLiteral("^pbkdf2_sha256\\$(\\d+)\\$([A-Za-z0-9+/]{22}==)\\$([A-Za-z0-9+/]{43}=)$"));

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// and the ending _data, if there is one. Tests that need a database build a TestWorkspace first,
// add users through SesionPrueba, act through auth(), and then compare four things: the answer or
// exception, the raw row, the captured log and the count of changed signals. Log capture and
// signal spies are started after the preparation, so that they record only the step under test.
class TstAuthService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test and each data row, also when one has failed. Without it a
    // user left signed in would make the next test fail, for instance one that expects
    // tecnicoActual() to be empty.
    void cleanup()
    {
        // By now the test's own TestWorkspace has been destroyed, so this also relies on logout()
        // working without an open database.
        auth().logout();
    }

    // The rule is exactly four or exactly six digits. The rows take both accepted lengths and the
    // lengths around them, 3, 5 and 7, since a range check from 4 to 6 would wrongly let five
    // digits through.
    void pinRule_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("valido");
        QTest::newRow("4 dígitos") << "0000" << true;
        QTest::newRow("6 dígitos") << "987654" << true;
        QTest::newRow("5 dígitos") << "12345" << false;
        QTest::newRow("7 dígitos") << "1234567" << false;
        QTest::newRow("3 dígitos") << "123" << false;
        QTest::newRow("vacío") << "" << false;
        QTest::newRow("letra en medio") << "12a4" << false;
        // Blanks are not trimmed before the check. This row and the last of the three blank rows
        // hold four good digits plus one blank, so a check that trimmed first would accept them;
        // the middle one has the blank inside.
        QTest::newRow("blanco delante") << " 1234" << false;
        QTest::newRow("blanco en medio") << "12 34" << false;
        QTest::newRow("blanco detrás") << "1234 " << false;
        // Four characters that a conversion to a number would accept as 123. The rule has to look
        // at each character, not at whether the text converts.
        QTest::newRow("signo") << "+123" << false;
        // These are digits to Unicode, and QChar::isDigit() says yes to them, as it does to the
        // full-width ones in the next row. Only the characters 0 to 9 may count.
        QTest::newRow("dígitos arábigos") << QString::fromUtf8("١٢٣٤") << false;
        QTest::newRow("dígitos de ancho completo") << QString::fromUtf8("１２３４") << false;
    }

    // Checks the format alone; no database or session is needed, because isValidPinFormat() is
    // static and works on the text it is given.
    void pinRule()
    {
        QFETCH(QString, pin);
        QFETCH(bool, valido);
        QCOMPARE(AuthService::isValidPinFormat(pin), valido);
    }

    // Covers both stored forms side by side: the salted text that hashPinSalted() writes and the
    // bare digest from hashPin(), which verifyPin() must tell apart by itself.
    void saltedFormAndLegacyDigest()
    {
        // The same PIN is hashed twice so that the two texts can be compared below. Different
        // salts must give different texts, yet both have to accept the PIN.
        const QString a = AuthService::hashPinSalted("4821");
        const QString b = AuthService::hashPinSalted("4821");
        const auto m = kFormaSalada.match(a);
        QVERIFY2(m.hasMatch(), qPrintable(a));
        // The number of rounds travels inside the stored text. That lets a later change of the
        // constant leave older rows verifiable, since verifyPin() works with the number it reads.
        QCOMPARE(m.captured(1).toInt(), AuthService::kPinIteraciones);
        QVERIFY(a != b); // a fresh salt each time
        QVERIFY(AuthService::verifyPin("4821", a));
        QVERIFY(AuthService::verifyPin("4821", b));
        QVERIFY(!AuthService::verifyPin("4822", a));
        // Starts with the right four digits and is itself a valid six-digit format, so a
        // comparison of the first digits only would let it pass.
        QVERIFY(!AuthService::verifyPin("482100", a));
        QVERIFY(!AuthService::isLegacyPinHash(a));

        // The old form: bare SHA-256 hex, still read.
        const QString legado = AuthService::hashPin("1234");
        // The digest is written out instead of computed, because comparing hashPin() with itself
        // would prove nothing. If the function changed, PINs stored in this form could no longer
        // be checked.
        QCOMPARE(legado, QStringLiteral("03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4"));
        QVERIFY(AuthService::isLegacyPinHash(legado));
        QVERIFY(AuthService::verifyPin("1234", legado));
        // Hex digits in capitals are the same digest, so the comparison must not depend on their
        // case.
        QVERIFY(AuthService::verifyPin("1234", legado.toUpper()));
        QVERIFY(!AuthService::verifyPin("1235", legado));
    }

    void saltedFormIsStandardPbkdf2()
    {
        // RFC 7914's PBKDF2-HMAC-SHA256 vector ("passwd", "salt", 1 round), so hashes stored by this
        // program can be checked by any other implementation.
        const QByteArray esperado =
            QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
        // Builds the stored text by hand: the label, one round, "salt" in Base64 as "c2FsdA==",
        // and the expected hash. The 64 hex characters above are 32 bytes, so left(32) keeps them
        // all.
        const QString stored = QStringLiteral("pbkdf2_sha256$1$") + QString::fromLatin1(QByteArray("salt").toBase64()) +
                               QLatin1Char('$') + QString::fromLatin1(esperado.left(32).toBase64());
        // "passwd" is no valid PIN, the salt has four bytes and there is one round. verifyPin()
        // therefore must not apply the PIN format, nor demand the salt length or round count that
        // the program writes itself.
        QVERIFY(AuthService::verifyPin("passwd", stored));
        QVERIFY(!AuthService::verifyPin("passwe", stored));
    }

    // A stored hash that asks for more rounds than four times the program's own is never
    // computed (a restored file with a million rounds made each sign-in take seconds): the right
    // PIN does not match it. Up to that bound it is checked as stored.
    void costlyStoredHashIsNotChecked_data()
    {
        // The bound is inclusive: four times the constant still matches, one round more does not.
        // The row with a million expects a refusal too, which holds only while kPinIteraciones
        // stays below 250000; a higher constant would call for a larger number here.
        QTest::addColumn<int>("rondas");
        QTest::addColumn<bool>("coincide");
        QTest::newRow("las del programa") << AuthService::kPinIteraciones << true;
        QTest::newRow("cuatro veces") << 4 * AuthService::kPinIteraciones << true;
        QTest::newRow("una más") << 4 * AuthService::kPinIteraciones + 1 << false;
        QTest::newRow("un millón") << 1000000 << false;
    }

    // Each row stores a hash that really belongs to the PIN, so a mismatch can come only from the
    // bound on the rounds.
    void costlyStoredHashIsNotChecked()
    {
        QFETCH(int, rondas);
        QFETCH(bool, coincide);
        // A fixed salt of the usual 16 bytes keeps the stored text the same on each run; only the
        // number of rounds differs between the rows.
        const QByteArray salt(16, 's');
        const QString stored = QStringLiteral("pbkdf2_sha256$%1$").arg(rondas) + QString::fromLatin1(salt.toBase64()) +
                               QLatin1Char('$') +
                               QString::fromLatin1(PinHash::derivar(QStringLiteral("4821"), salt, rondas).toBase64());
        // verifyPin() and isUsablePinHash() are held to the same answer. If they drifted apart, a
        // text could count as usable and still never match, and the user's right PIN would be
        // booked as a wrong one.
        QCOMPARE(AuthService::verifyPin("4821", stored), coincide);
        QCOMPARE(AuthService::isUsablePinHash(stored), coincide);
    }

    // A stored PIN too costly to check is never computed, and the tries on it are no wrong PINs:
    // whatever is typed, on the pad (which says why and whom to ask) or for the login page's
    // authorisation, nothing is counted and nobody has to wait.
    void costlyStoredHashCountsNoFailure_data()
    {
        QTest::addColumn<bool>("autorizacion");
        QTest::newRow("teclado de PIN") << false;
        QTest::newRow("autorización del administrador") << true;
    }

    void costlyStoredHashCountsNoFailure()
    {
        QFETCH(bool, autorizacion);
        TestWorkspace ws;
        // The clock stands still, so a wait, had one been set, could not run out during the loop
        // and go unnoticed.
        auth().setReloj([] { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000); });
        // Giving an empty function drops the test's clock. The guard is needed because a failing
        // QVERIFY or QCOMPARE returns from the function at once, and the shared service would
        // carry the frozen time into later tests.
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        SesionPrueba::tecnico("Jefa", "4821", "admin");
        // The text is well formed in every part, and only its million rounds rule it out. The hash
        // bytes are a filler, which is enough because they are never compared.
        const QString costoso = QStringLiteral("pbkdf2_sha256$1000000$") + QString::fromLatin1(QByteArray(16, 's').toBase64()) +
                                QLatin1Char('$') + QString::fromLatin1(QByteArray(32, 'h').toBase64());
        // Written directly to the row, as the service itself stores its own number of rounds and
        // would not produce such a text.
        SQLiteService::database().execute("UPDATE tecnicos SET pin_hash = ? WHERE nombre = 'Jefa'", {costoso});
        LogCapture log;
        // Twice the number of free tries, so a route that did count would have reached its wait
        // well before the end. With five free tries that makes ten, of which the odd ones use the
        // right PIN and the even ones a wrong one.
        for (int i = 0; i < 2 * AuthService::kIntentosLibres; ++i) {
            const QString pin = i % 2 ? QStringLiteral("4821") : QStringLiteral("0000");
            // The two routes answer differently: the authorisation just says no, while login()
            // raises a refusal with its own sentence, since an empty answer would be shown as a
            // wrong PIN.
            if (autorizacion)
                QVERIFY(!auth().verificarAdministrador("Jefa", pin));
            else
                QCOMPARE(refusal([&] { auth().login("Jefa", pin); }), kPinNoVerificable);
        }
        QVERIFY(!auth().tecnicoActual());
        // The row is read as well as the service, because a count may live in either place:
        // neither the stored count, nor the stored deadline, nor the wait reported may have moved.
        QCOMPARE(fila("Jefa").value("pin_fallos").toInt(), 0);
        QVERIFY(fila("Jefa").value("pin_espera_hasta").isNull());
        QCOMPARE(auth().esperaParaReintentar("Jefa"), 0);
        // One line per try on both routes, ten in all. The full number also shows that no try was
        // turned away earlier by a wait.
        QCOMPARE(log.count(QStringLiteral("❌ PIN guardado imposible de verificar para técnico: Jefa")),
                 2 * AuthService::kIntentosLibres);
    }

    // Each row breaks one thing in an otherwise acceptable text, so a failure points to the check
    // that is missing. The correct shape is the label, the rounds, the salt and the hash,
    // separated by dollar signs.
    void malformedStoredTextMatchesNothing_data()
    {
        QTest::addColumn<QString>("stored");
        const QString salt = QString::fromLatin1(QByteArray(16, 's').toBase64());
        const QString hash32 = QString::fromLatin1(QByteArray(32, 'h').toBase64());
        QTest::newRow("vacío") << "";
        QTest::newRow("texto cualquiera") << "digest";
        // A digest has 64 characters. This one is a character short; the next row restores the
        // length with a "g", which is no hex digit, so length and alphabet are tested apart.
        QTest::newRow("63 hex") << AuthService::hashPin("1234").left(63);
        QTest::newRow("hex con letra") << AuthService::hashPin("1234").left(63) + "g";
        QTest::newRow("otro algoritmo") << "pbkdf2_sha1$1000$" + salt + "$" + hash32;
        QTest::newRow("cero rondas") << "pbkdf2_sha256$0$" + salt + "$" + hash32;
        QTest::newRow("rondas negativas") << "pbkdf2_sha256$-5$" + salt + "$" + hash32;
        // 999999999 still fits in a 32-bit integer, so the conversion succeeds and it is the bound
        // on the rounds that has to stop it before any computing starts.
        QTest::newRow("demasiadas rondas") << "pbkdf2_sha256$999999999$" + salt + "$" + hash32;
        QTest::newRow("rondas no numéricas") << "pbkdf2_sha256$mil$" + salt + "$" + hash32;
        QTest::newRow("sal vacía") << "pbkdf2_sha256$1000$$" + hash32;
        QTest::newRow("sal no Base64") << "pbkdf2_sha256$1000$***$" + hash32;
        // 31 bytes instead of 32. A comparison limited to the length of the stored hash would
        // accept a shortened one, so the length itself must be checked.
        QTest::newRow("hash corto") << "pbkdf2_sha256$1000$" + salt + "$" +
                                           QString::fromLatin1(QByteArray(31, 'h').toBase64());
        // All the parts before the extra one are well formed. The number of parts has to be
        // exactly four, here and in the next row, where the hash is left out.
        QTest::newRow("partes de más") << "pbkdf2_sha256$1000$" + salt + "$" + hash32 + "$x";
        QTest::newRow("partes de menos") << "pbkdf2_sha256$1000$" + salt;
    }

    // A malformed text must lead to a plain no; an exception would fail the test as well.
    void malformedStoredTextMatchesNothing()
    {
        QFETCH(QString, stored);
        QVERIFY(!AuthService::verifyPin("1234", stored));
    }

    void createTechnicianStoresSaltedPinAndLength_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::newRow("4 dígitos") << "4821";
        QTest::newRow("6 dígitos") << "482193";
    }

    // Runs once for each accepted PIN length, because the length is stored next to the hash and
    // must follow the PIN rather than be a constant.
    void createTechnicianStoresSaltedPinAndLength()
    {
        QFETCH(QString, pin);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        LogCapture log;
        // Set up after the administrator has signed in, as that sign-in sends the signal itself
        // and would spoil the count of zero expected below.
        QSignalSpy cambios(&auth(), &AuthService::changed);
        const qint64 id =
            auth().crearTecnico("Ana", pin, "tecnico", true, QStringLiteral("ana@taller.uy"), std::nullopt, 2);
        QVERIFY(id > 0);
        // The stored values are read back from the row instead of trusting the returned id, down
        // to the avatar fields, which the call did not give and which must get their defaults.
        const QVariantMap row = fila("Ana");
        const QString stored = row.value("pin_hash").toString();
        QVERIFY2(kFormaSalada.match(stored).hasMatch(), qPrintable(stored));
        QVERIFY(AuthService::verifyPin(pin, stored));
        QCOMPARE(row.value("pin_length").toLongLong(), pin.size());
        QCOMPARE(row.value("rol_id").toLongLong(), 2);
        QCOMPARE(row.value("email").toString(), QStringLiteral("ana@taller.uy"));
        QCOMPARE(row.value("avatar_type").toString(), QStringLiteral("initials"));
        QCOMPARE(row.value("avatar_color").toString(), QStringLiteral("#3B82F6"));
        QVERIFY(log.contains(QStringLiteral("✅ Técnico creado: Ana (ID: %1)").arg(id)));
        // Creating somebody else does not touch the signed-in user, so nothing is announced and
        // the administrator stays signed in.
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Jefa"));
        // section('$', 2, 2) takes the third part of the stored text, the salt: part 0 is the
        // label, part 1 the rounds, part 3 the hash. Neither the PIN nor the salt may reach a log
        // line.
        for (const QString &l : log.lines())
            QVERIFY2(!l.contains(pin) && !l.contains(stored.section('$', 2, 2)), qPrintable(l));
    }

    // Goes through the reasons for refusing a new user one after another. The number of rows is
    // checked after each step, because a refusal must not leave a half-made user behind.
    void createTechnicianRefusals()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin()); // the row "Jefa"
        LogCapture log;
        QCOMPARE(refusal([] { auth().crearTecnico("Ana", "12345", "tecnico"); }),
                 QStringLiteral("El PIN debe tener 4 o 6 dígitos"));
        QVERIFY(log.contains(QStringLiteral("❌ Formato de PIN inválido")));
        // The one row is the signed-in administrator, so nothing was inserted for Ana.
        QCOMPARE(contarFilas("tecnicos"), 1);

        // A name that shows nothing would be a blank line on the sign-in list.
        for (const QString &invisible :
             {QStringLiteral("\u200B"), QStringLiteral("\uFEFF"), QStringLiteral(" \u200E\u200F "), QStringLiteral("")})
            QCOMPARE(refusal([&] { auth().crearTecnico(invisible, "1111", "tecnico"); }),
                     QStringLiteral("El nombre es obligatorio"));
        QCOMPARE(contarFilas("tecnicos"), 1);

        QVERIFY(auth().crearTecnico("Ana", "1111", "tecnico") > 0);
        // The role differs from the first Ana's, which must not matter: sign-in finds a user by
        // name alone, so two active users with one name could not be told apart.
        QCOMPARE(refusal([] { auth().crearTecnico("Ana", "2222", "admin"); }),
                 QStringLiteral("Ya existe un usuario con ese nombre"));
        QVERIFY(log.contains(QStringLiteral("❌ Ya existe un técnico con ese nombre")));
        QCOMPARE(contarFilas("tecnicos"), 2);

        // An inactive namesake does not block.
        SQLiteService::database().execute("UPDATE tecnicos SET activo = 0 WHERE nombre = 'Ana'");
        // The earlier Ana was switched off just above, so her name is free again. Both rows stay
        // in the table, which is why the count goes from two to three.
        QVERIFY(auth().crearTecnico("Ana", "2222", "tecnico") > 0);
        QCOMPARE(contarFilas("tecnicos"), 3);

        // Closing the database is the tests' way to provoke a storage failure. The log is emptied
        // next, so that the line looked for below can come only from the failing call.
        TestWorkspace::closeDatabase();
        log.clear();
        // A failure of the storage is no refusal: it comes as it came, logged.
        QCOMPARE(refusal([] { auth().crearTecnico("Luis", "1234", "tecnico"); }),
                 QStringLiteral("<otro error> Database not initialized. Call initDB() first."));
        QVERIFY(log.contains(
            QStringLiteral("❌ Error al crear técnico: Database not initialized. Call initDB() first.")));
    }

    // The first administrator is created with nobody signed in, which is possible only while the
    // table is empty. The second call, also with a well-formed PIN, is refused because one row
    // exists by then.
    void firstAdministrator()
    {
        TestWorkspace ws;
        LogCapture log;
        const qint64 id = auth().crearPrimerAdmin("Dueña", "123456", QStringLiteral("d@taller.uy"));
        QVERIFY(id > 0);
        QCOMPARE(fila("Dueña").value("rol").toString(), QStringLiteral("admin"));
        QCOMPARE(fila("Dueña").value("email").toString(), QStringLiteral("d@taller.uy"));
        QCOMPARE(refusal([] { auth().crearPrimerAdmin("Otro", "123456"); }),
                 QStringLiteral("Ya existen técnicos en el sistema"));
        QVERIFY(log.contains(QStringLiteral("❌ Ya existen técnicos en el sistema")));
        QCOMPARE(contarFilas("tecnicos"), 1);
    }

    // The answer has to be a plain yes or no even without a database. A failed read gives false,
    // the same as an empty table, and the two can be told apart only by the log line checked at
    // the end.
    void existenTecnicosNeverRaises()
    {
        TestWorkspace ws;
        QVERIFY(!auth().existenTecnicos());
        SesionPrueba::tecnico("Ana", "1234", "tecnico");
        QVERIFY(auth().existenTecnicos());
        TestWorkspace::closeDatabase();
        LogCapture log;
        QVERIFY(!auth().existenTecnicos());
        QVERIFY(log.contains(QStringLiteral(
            "❌ Error al verificar técnicos: Database not initialized. Call initDB() first.")));
    }

    // The expected log line carries the result as well: loginOutcomes() takes a line starting with
    // the check mark as success and anything else as failure, so a new row needs no further
    // column.
    void loginOutcomes_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("linea");
        QTest::newRow("PIN correcto") << "Ana"
                                      << "4821"
                                      << "✅ Login exitoso: Ana (admin)";
        QTest::newRow("PIN incorrecto") << "Ana"
                                        << "4822"
                                        << "❌ PIN incorrecto para técnico: Ana";
        // The first four digits are the right PIN. The format is refused before any comparison,
        // hence the line about the format and not the one about a wrong PIN.
        QTest::newRow("PIN de 5 dígitos") << "Ana"
                                          << "48213"
                                          << "❌ Formato de PIN inválido";
        // Names are matched exactly: capitals count here and a trailing blank counts in the next
        // row.
        QTest::newRow("otra mayúscula") << "ana"
                                        << "4821"
                                        << "❌ Técnico no encontrado: ana";
        QTest::newRow("blanco detrás") << "Ana "
                                       << "4821"
                                       << "❌ Técnico no encontrado: Ana ";
        // An inactive user with the right PIN gets the same line as an unknown name, so the log
        // does not say that the row exists.
        QTest::newRow("inactivo con su PIN") << "Baja"
                                             << "1111"
                                             << "❌ Técnico no encontrado: Baja";
    }

    // Checks that the four traces of a sign-in agree: the returned technician, the session, the
    // signal and the log. On failure all of them must be missing except the log line.
    void loginOutcomes()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, pin);
        QFETCH(QString, linea);
        TestWorkspace ws;
        SesionPrueba::tecnico("Ana", "4821", "admin");
        // The last argument makes the row inactive.
        SesionPrueba::tecnico("Baja", "1111", "tecnico", false);
        LogCapture log;
        QSignalSpy cambios(&auth(), &AuthService::changed);
        const std::optional<Tecnico> t = auth().login(nombre, pin);
        QVERIFY2(log.contains(linea), qPrintable(log.lines().join('\n')));
        const bool exito = linea.startsWith(QStringLiteral("✅"));
        QCOMPARE(t.has_value(), exito);
        QCOMPARE(auth().tecnicoActual().has_value(), exito);
        // One signal for a successful sign-in and none for a failed one, so listeners are not told
        // of a change that did not happen.
        QCOMPARE(cambios.count(), exito ? 1 : 0);
        if (exito) {
            QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));
            QVERIFY(auth().tecnicoActual()->isAdmin());
        }
        for (const QString &l : log.lines())
            QVERIFY2(!l.contains(pin), qPrintable(l));
    }

    // A wrong PIN answers none; a database that cannot be read raises, since it is no wrong PIN
    // (the page would otherwise say "PIN incorrecto"). Either way the signed-in user stays.
    void loginRaisesOnlyWhenTheDatabaseFailsAndKeepsTheSignedInUser()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico("Ana", "4821", "admin");
        QVERIFY(auth().login("Ana", "4821"));
        // An empty answer must leave the earlier session alone: a mistyped PIN while Ana is signed
        // in does not sign her out.
        QVERIFY(!auth().login("Ana", "0000"));
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));

        TestWorkspace::closeDatabase();
        LogCapture log;
        // A bad format is refused before the database is asked.
        QVERIFY(!auth().login("Ana", "482"));
        // The whole log is compared, not just searched. One line and no other shows that the call
        // ended at the format check and did not go on to the closed database.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("❌ Formato de PIN inválido")});
        // With a valid format the database is needed, and its failure comes out as an exception.
        // The authorisation below has to behave in the same way.
        QVERIFY_THROWS_EXCEPTION(AppError, auth().login("Ana", "4821"));
        QVERIFY(log.contains(
            QStringLiteral("❌ Error en login: Database not initialized. Call initDB() first.")));
        QVERIFY_THROWS_EXCEPTION(AppError, auth().verificarAdministrador("Ana", "4821"));
        // The session is held in memory, so it outlasts both the closed database and the two
        // exceptions.
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));
    }

    // The second sign-in comes without a logout in between. It must replace the session rather
    // than be refused or ignored.
    void aNewSignInReplacesTheSignedInUser()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico("Ana", "4821", "admin");
        SesionPrueba::tecnico("Luis", "1357", "tecnico");
        QVERIFY(auth().login("Ana", "4821"));
        QVERIFY(auth().login("Luis", "1357"));
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Luis"));
    }

    // Follows an old row through its first sign-in. The change to the salted form can happen only
    // there, because a new hash needs the PIN itself and the stored digest does not give it back.
    void legacyDigestSignsInAndIsUpgraded()
    {
        TestWorkspace ws;
        const qint64 id = tecnicoLegado("Ana", "4821");
        // Kept to show later that rewriting the hash leaves the modification time alone: nobody
        // edited the user, only the stored form of the same PIN changed.
        const QString antes = fila("Ana").value("updated_at").toString();
        QVERIFY(fila("Ana").value("pin_length").isNull());

        // A wrong PIN changes nothing.
        QVERIFY(!auth().login("Ana", "4822"));
        // The digest is still the old one after a wrong PIN. If the row were rewritten before the
        // check, it would end up accepting whatever was typed.
        QCOMPARE(fila("Ana").value("pin_hash").toString(), AuthService::hashPin("4821"));

        LogCapture log;
        const std::optional<Tecnico> t = auth().login("Ana", "4821");
        QVERIFY(t);
        QCOMPARE(t->id, std::optional<qint64>(id));
        const QVariantMap row = fila("Ana");
        const QString stored = row.value("pin_hash").toString();
        QVERIFY2(kFormaSalada.match(stored).hasMatch(), qPrintable(stored));
        QVERIFY(AuthService::verifyPin("4821", stored));
        // The length was NULL until now. The sign-in is the first moment at which it is known, so
        // it is written together with the new hash.
        QCOMPARE(row.value("pin_length").toLongLong(), 4);
        QCOMPARE(row.value("updated_at").toString(), antes);
        // The copy in the session must hold the new text as well, or it would differ from the row
        // from the first moment on.
        QCOMPARE(auth().tecnicoActual()->pinHash, stored);
        for (const QString &l : log.lines())
            QVERIFY2(!l.contains("4821") && !l.contains(AuthService::hashPin("4821")), qPrintable(l));

        // The upgraded row keeps signing in, and the PIN can be changed against it.
        auth().logout();
        QVERIFY(auth().login("Ana", "4821"));
        // The text is unchanged after a second sign-in. As each hashing takes a fresh salt,
        // equality proves that a row already in the salted form is not hashed again.
        QCOMPARE(fila("Ana").value("pin_hash").toString(), stored);
        auth().changePIN("4821", "1111");
        QVERIFY(auth().login("Ana", "1111"));
    }

    // The rows also fix the order of the checks: session first, then the current PIN, then the
    // format of the new one. The second row is wrong in both PINs and expects the message about
    // the current PIN.
    void changePinRefusals_data()
    {
        QTest::addColumn<bool>("conSesion");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin sesión") << false << "4821"
                                    << "1111"
                                    << "No hay técnico autenticado";
        QTest::newRow("actual incorrecto y nuevo inválido") << true << "0000"
                                                            << "12"
                                                            << "PIN actual incorrecto";
        QTest::newRow("actual incorrecto") << true << "0000"
                                           << "1111"
                                           << "PIN actual incorrecto";
        QTest::newRow("nuevo de 5 dígitos") << true << "4821"
                                            << "11111"
                                            << "El PIN debe tener 4 o 6 dígitos";
        QTest::newRow("nuevo con letras") << true << "4821"
                                          << "11a1"
                                          << "El PIN debe tener 4 o 6 dígitos";
    }

    void changePinRefusals()
    {
        QFETCH(bool, conSesion);
        QFETCH(QString, actual);
        QFETCH(QString, nuevo);
        QFETCH(QString, mensaje);
        TestWorkspace ws;
        SesionPrueba::tecnico("Ana", "4821", "tecnico");
        if (conSesion)
            QVERIFY(auth().login("Ana", "4821"));
        // Taken after the sign-in, since signing in may itself write to the row, and that must not
        // count as a change made by the refused call.
        QVariantMap antes = fila("Ana");
        LogCapture log;
        QSignalSpy cambios(&auth(), &AuthService::changed);
        QString texto = QStringLiteral("<sin error>");
        bool rechazo = false;
        // Caught by hand instead of through refusal(), because the test needs both the text and
        // the kind of the exception. The starting value "<sin error>" shows up in the comparison
        // if nothing is raised.
        try {
            auth().changePIN(actual, nuevo);
        } catch (const std::exception &e) {
            texto = errorText(e);
            rechazo = isInputRefusal(e);
        }
        QCOMPARE(texto, mensaje);
        // What the user typed is refused as such (orange), not as a failure.
        QVERIFY(rechazo);
        QVERIFY(log.contains(QStringLiteral("❌ Error cambiando PIN: ") + mensaje));
        // Nothing but the attempt count is written: a wrong current PIN is one more wrong PIN.
        QVariantMap despues = fila("Ana");
        // take() returns the count and removes it from the map, so the rest of the row can then be
        // compared as a whole. A wrong current PIN moves the count from 0 to 1; the other refusals
        // leave it at 0. One failure sets no wait, so the deadline must be equal too.
        QCOMPARE(despues.take("pin_fallos").toInt(),
                 antes.take("pin_fallos").toInt() + (mensaje == "PIN actual incorrecto" ? 1 : 0));
        QCOMPARE(despues, antes);
        QCOMPARE(cambios.count(), 0);
    }

    // Goes from four digits to six, so that a length left at its old value would be noticed.
    void changePinStoresTheNewSaltedPin()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico("Ana", "4821", "tecnico");
        QVERIFY(auth().login("Ana", "4821"));
        LogCapture log;
        QSignalSpy cambios(&auth(), &AuthService::changed);
        auth().changePIN("4821", "135790");
        // The user is the same but the session's copy has a new hash, so listeners are told once.
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ PIN cambiado correctamente")));
        const QVariantMap row = fila("Ana");
        const QString stored = row.value("pin_hash").toString();
        QVERIFY(kFormaSalada.match(stored).hasMatch());
        QVERIFY(AuthService::verifyPin("135790", stored));
        QCOMPARE(row.value("pin_length").toLongLong(), 6);
        // Row and session must hold the identical text. The next change, just below, starts from
        // the new PIN and would fail against an outdated copy.
        QCOMPARE(auth().tecnicoActual()->pinHash, stored);
        QCOMPARE(SQLiteService::getPinLengthTecnico("Ana"), std::optional<int>(6));

        // The same PIN again is allowed; the old one no longer signs in.
        auth().changePIN("135790", "135790");
        auth().logout();
        QVERIFY(!auth().login("Ana", "4821"));
        QVERIFY(auth().login("Ana", "135790"));
    }

    void profileOfAnotherTechnicianIsRefused()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico("Ana", "4821", "tecnico");
        const qint64 luis = SesionPrueba::tecnico("Luis", "1357", "tecnico");
        Tecnico otro = Tecnico::fromMap(fila("Luis"));
        // Changing the name makes an unwanted write visible in the row and in the session.
        otro.nombre = QStringLiteral("Luis Cambiado");

        // Nobody signed in.
        QCOMPARE(textoError([&] { auth().updateTecnicoProfile(otro); }),
                 QStringLiteral("No hay técnico autenticado"));

        QVERIFY(auth().login("Ana", "4821"));
        // Taken after Ana's sign-in. From here on Luis's row must not change by a single column.
        const QVariantMap antes = fila("Luis");
        LogCapture log;
        QSignalSpy cambios(&auth(), &AuthService::changed);
        QCOMPARE(textoError([&] { auth().updateTecnicoProfile(otro); }),
                 QStringLiteral("No puedes actualizar otro técnico"));
        QVERIFY(
            log.contains(QStringLiteral("❌ Error actualizando perfil: No puedes actualizar otro técnico")));
        // Read by id: had the refused name been written after all, a search for "Luis" would find
        // nothing, and the test would stop at a missing row instead of showing the difference.
        QCOMPARE(SQLiteService::database().rawQuery("SELECT * FROM tecnicos WHERE id = ?", {luis}).first(), antes);
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));
        QCOMPARE(cambios.count(), 0);
    }

    void ownProfileIsWritten()
    {
        TestWorkspace ws;
        const qint64 ana = SesionPrueba::tecnico("Ana", "4821");
        // Gives both fields a value first, so that clearing the e-mail and replacing the phone
        // number below are real changes.
        SQLiteService::database().update("tecnicos", {{"email", "ana@a.uy"}, {"telefono", "099"}}, "id = ?", {ana});
        QVERIFY(auth().login("Ana", "4821"));
        const QVariantMap antes = fila("Ana");

        // A fixed time with milliseconds, so that the stored text can be compared to the last
        // digit. It also shows that the caller's own time is stored and not the moment of writing.
        const QDateTime cuando(QDate(2025, 3, 4), QTime(10, 20, 30, 400));
        // A copy of the session's technician. Changing it has no effect on the session until
        // updateTecnicoProfile() accepts it.
        Tecnico editado = *auth().tecnicoActual();
        editado.nombre = QStringLiteral("Ana María");
        editado.email = std::nullopt;
        editado.telefono = QStringLiteral("098 765");
        editado.fotoPath = QStringLiteral("/fotos/ana.png");
        editado.avatarType = QStringLiteral("engineer");
        editado.avatarColor = QStringLiteral("#10B981");
        editado.updatedAt = cuando;
        // Fields the profile may not change, even when the caller's copy says otherwise.
        editado.rol = QStringLiteral("admin");
        // The digest of another PIN. Were it written, Ana's PIN would be changed without asking
        // for the current one.
        editado.pinHash = AuthService::hashPin("0000");
        editado.activo = false;

        LogCapture log;
        QSignalSpy cambios(&auth(), &AuthService::changed);
        auth().updateTecnicoProfile(editado);
        QCOMPARE(cambios.count(), 1);
        QVERIFY(log.contains(QStringLiteral("✅ Perfil de técnico actualizado: Ana María")));

        // The row is found under the new name, which already shows that the name was written.
        const QVariantMap row = fila("Ana María");
        // An empty optional is stored as NULL and not as an empty text; the comparison with an
        // invalid variant makes that difference.
        QCOMPARE(row.value("email"), QVariant());
        QCOMPARE(row.value("telefono").toString(), QStringLiteral("098 765"));
        QCOMPARE(row.value("foto_path").toString(), QStringLiteral("/fotos/ana.png"));
        QCOMPARE(row.value("avatar_type").toString(), QStringLiteral("engineer"));
        QCOMPARE(row.value("avatar_color").toString(), QStringLiteral("#10B981"));
        QCOMPARE(row.value("updated_at").toString(), QStringLiteral("2025-03-04T10:20:30.400"));
        // These columns must come out just as they went in. Three of them, the hash, the role text
        // and the active flag, had been altered in the caller's copy.
        for (const char *k : {"pin_hash", "pin_length", "rol", "activo", "rol_id", "created_at"})
            QCOMPARE(row.value(k), antes.value(k));

        // The session must be built from the accepted fields and its own earlier values, not
        // replaced by the caller's copy. That copy says administrator, and taking it over would
        // grant every right at once, which the two lines about isAdmin() and puede() rule out.
        const Tecnico &actual = *auth().tecnicoActual();
        QCOMPARE(actual.nombre, QStringLiteral("Ana María"));
        QCOMPARE(actual.avatarType, QStringLiteral("engineer"));
        QVERIFY(!actual.isAdmin());
        QVERIFY(!auth().puede("clientes", AccionPermiso::Ver));
        QCOMPARE(actual.pinHash, antes.value("pin_hash").toString());
        QVERIFY(actual.activo);
    }

    void profileUpdateWithoutDatabaseRaises()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico("Ana", "4821", "tecnico");
        QVERIFY(auth().login("Ana", "4821"));
        Tecnico editado = *auth().tecnicoActual();
        // A name that shows nothing is refused before anything is written.
        editado.nombre = QStringLiteral("\u200B\u2060");
        QCOMPARE(textoError([&] { auth().updateTecnicoProfile(editado); }), QStringLiteral("El nombre es obligatorio"));
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));
        editado.nombre = QStringLiteral("Otra");
        TestWorkspace::closeDatabase();
        QCOMPARE(textoError([&] { auth().updateTecnicoProfile(editado); }),
                 QStringLiteral("Database not initialized. Call initDB() first."));
        // The session still has the old name after the failed write. The row has to be written
        // before the session is changed, or the two would disagree from here on.
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));
    }

    // Signing out with nobody signed in does nothing at all: no log line and no signal. cleanup()
    // depends on that, as it runs after tests that left no session.
    void logout()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico("Ana", "4821", "tecnico");
        LogCapture log;
        QSignalSpy cambios(&auth(), &AuthService::changed);
        auth().logout();
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(cambios.count(), 0);

        QVERIFY(auth().login("Ana", "4821"));
        log.clear();
        auth().logout();
        QCOMPARE(log.lines(), QStringList{QStringLiteral("🚪 Logout: Ana")});
        // Counted since the start of the test: one signal for the sign-in and one for the
        // sign-out, while the first, idle logout added none.
        QCOMPARE(cambios.count(), 2);
        QVERIFY(!auth().tecnicoActual());
    }

    // The authorisation wants an active role of administrator and the right PIN together. Ana's
    // PIN is right and still gives no, since she is a technician.
    void administratorAuthorisation()
    {
        TestWorkspace ws;
        SesionPrueba::tecnico("Jefa", "4821", "admin");
        SesionPrueba::tecnico("Ana", "1357", "tecnico");
        tecnicoLegado("Viejo", "2468", "admin");
        QVERIFY(auth().verificarAdministrador("Jefa", "4821"));
        // A row in the old digest form authorises as well, so an administrator who has not signed
        // in since the salted form came is not shut out.
        QVERIFY(auth().verificarAdministrador("Viejo", "2468"));
        QVERIFY(!auth().verificarAdministrador("Jefa", "4822"));
        QVERIFY(!auth().verificarAdministrador("Ana", "1357"));
        QVERIFY(!auth().verificarAdministrador("Nadie", "1357"));
        // Nobody is signed in by it.
        QVERIFY(!auth().tecnicoActual());
    }

    // --- Attempt limit ---

    // The wait after n wrong PINs in a row, each tried once the previous wait was over.
    void waitAfterWrongPins_data()
    {
        // From the fifth wrong PIN in a row the wait is 30 seconds and doubles with each further
        // one, up to 900: the sixth gives 60, the seventh 120, the ninth 480, and the tenth would
        // give 960 and is cut to 900. The first four cost nothing.
        QTest::addColumn<int>("fallos");
        QTest::addColumn<int>("segundos");
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("4") << 4 << 0;
        QTest::newRow("5") << 5 << 30;
        QTest::newRow("6") << 6 << 60;
        QTest::newRow("7") << 7 << 120;
        QTest::newRow("9") << 9 << 480;
        QTest::newRow("10: 960 s capped") << 10 << 900;
        QTest::newRow("14") << 14 << 900;
    }

    void waitAfterWrongPins()
    {
        QFETCH(int, fallos);
        QFETCH(int, segundos);
        TestWorkspace ws;
        qint64 ahora = 1000;
        // The clock reads a local variable by reference, so the test moves time on by adding to it
        // and never has to sleep. The guard must remove the clock before that variable goes out of
        // use, since the shared service would otherwise hold a dangling reference.
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        SesionPrueba::tecnico("Ana", "4821");
        LogCapture log;
        for (int i = 0; i < fallos; ++i) {
            // Jumps to the end of the current wait, which is 0 for the first five tries. Without
            // the jump the sixth try would be turned away unchecked and the count would stop at
            // five.
            ahora += qint64(auth().esperaParaReintentar("Ana")) * 1000;
            QVERIFY(!auth().login("Ana", "0000"));
        }
        // As many lines as tries proves that each one was really checked and none was turned away
        // by the wait.
        QCOMPARE(log.count(QStringLiteral("❌ PIN incorrecto para técnico: Ana")), fallos);
        QCOMPARE(auth().esperaParaReintentar("Ana"), segundos);
        // Neither the PIN typed nor the number of failures may be read from the log.
        for (const QString &l : log.lines())
            QVERIFY2(!l.contains("0000") && !l.contains(QString::number(fallos)), qPrintable(l));
    }

    void theRightPinWaitsToo()
    {
        TestWorkspace ws;
        qint64 ahora = 0;
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        SesionPrueba::tecnico("Ana", "4821");
        SesionPrueba::tecnico("Luis", "1357");
        // Uses up the free tries at time 0, so the wait ends at 30000 ms. Luis is there to show
        // that another technician is not held up by it.
        for (int i = 0; i < AuthService::kIntentosLibres; ++i)
            QVERIFY(!auth().login("Ana", "0000"));

        // While waiting even the right PIN is not checked, and the refused tries do not count.
        LogCapture log;
        QVERIFY(!auth().login("Ana", "4821"));
        QVERIFY(!auth().tecnicoActual());
        // One line in the whole log: the right PIN was turned away before any check, and it was
        // not reported as wrong.
        QCOMPARE(log.lines(), QStringList{QStringLiteral("⏳ Demasiados intentos para técnico: Ana")});
        ahora += 29500;
        // 29500 of the 30000 ms are gone. The remaining 500 are reported as 1 second, because
        // rounding down would show 0 while the sign-in is still refused.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 1); // rounded up
        QVERIFY(!auth().login("Ana", "4821"));
        // The limit is per technician.
        QCOMPARE(auth().esperaParaReintentar("Luis"), 0);
        QVERIFY(auth().login("Luis", "1357"));
        auth().logout();

        // After the wait one more wrong PIN waits twice as long: the refused tries did not count.
        ahora += 500;
        // The clock stands exactly on the deadline, 29500 and 500 making 30000, and the wait is
        // over at that instant, not one step later.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 0);
        QVERIFY(!auth().login("Ana", "0000"));
        // This is the sixth wrong PIN that counts, so the wait is 60. Had the two tries refused
        // meanwhile been counted too, it would be the eighth and give 240.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 60);

        // The right PIN, once allowed, signs in and clears the count: four wrong PINs wait nothing.
        ahora += 60000;
        QVERIFY(auth().login("Ana", "4821"));
        for (int i = 0; i < AuthService::kIntentosLibres - 1; ++i)
            QVERIFY(!auth().login("Ana", "0000"));
        // Four new failures cost nothing only because the count went back to 0 at the sign-in;
        // going on from six they would have brought a wait.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 0);
        // A name nobody has reports no wait rather than an error.
        QCOMPARE(auth().esperaParaReintentar("Nadie"), 0);
    }

    // The count and the wait are kept in the technician's row: the program started again on the
    // same file (here a copy of it in another folder, which this run has never seen) still makes
    // the technician wait, and the count goes on from where it was. A right PIN after the wait
    // clears the row.
    void waitSurvivesARestart()
    {
        qint64 ahora = 1'700'000'000'000;
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        // Declared outside the inner block, so the copy is still there after the first workspace
        // has gone.
        QTemporaryDir guardada;
        const QString copia = guardada.filePath("quorvex.db");
        {
            // The first run of the program. It lives in its own block so that its workspace is
            // taken down before the second one is built.
            TestWorkspace ws;
            SesionPrueba::tecnico("Ana", "4821");
            for (int i = 0; i < AuthService::kIntentosLibres; ++i)
                QVERIFY(!auth().login("Ana", "0000"));
            QCOMPARE(auth().esperaParaReintentar("Ana"), 30);
            QCOMPARE(fila("Ana").value("pin_fallos").toInt(), 5);
            QVERIFY(!fila("Ana").value("pin_espera_hasta").isNull());
            // The database is closed before the file is copied, so that SQLite has finished
            // writing and the copy is complete by itself.
            TestWorkspace::closeDatabase();
            QVERIFY(QFile::copy(ws.databaseFile(), copia));
        }
        // The false leaves the opening of the database to the test. The saved file has to be in
        // place first, and QFile::copy() does not replace a file that already exists.
        TestWorkspace ws(false);
        QVERIFY(QDir().mkpath(QFileInfo(ws.databaseFile()).absolutePath()));
        QVERIFY(QFile::copy(copia, ws.databaseFile()));
        SQLiteService::initDB();

        ahora += 10'000;
        // 10 of the 30 seconds have passed since the wait began in the first run, which leaves 20.
        // The number comes from the deadline in the row, as this database file is new to the
        // service.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 20);
        QVERIFY(!auth().login("Ana", "4821")); // not even the right PIN is checked
        ahora += 20'000;
        // 30 seconds are over by now, so this PIN is checked again and counted as the sixth.
        QVERIFY(!auth().login("Ana", "0000"));
        QCOMPARE(auth().esperaParaReintentar("Ana"), 60); // the sixth wrong PIN in a row
        ahora += 60'000;
        QVERIFY(auth().login("Ana", "4821"));
        // Both columns are cleared together. A deadline left behind would still hold up a
        // technician whose count is 0.
        QCOMPARE(fila("Ana").value("pin_fallos").toInt(), 0);
        QVERIFY(fila("Ana").value("pin_espera_hasta").isNull());
    }

    // A row that cannot be written (a read-only or busy file): the limit holds for this run all
    // the same, and a right PIN after the wait clears it.
    void limitHoldsWhenTheRowCannotBeWritten()
    {
        TestWorkspace ws;
        qint64 ahora = 0;
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        SesionPrueba::tecnico("Ana", "4821");
        // The trigger aborts any update that names pin_fallos and lets other statements pass, so
        // the technician can still be read and only the counting cannot be saved.
        SQLiteService::database().execute("CREATE TRIGGER sin_escritura BEFORE UPDATE OF pin_fallos ON tecnicos "
                                          "BEGIN SELECT RAISE(ABORT, 'archivo de solo lectura'); END");
        LogCapture log;
        for (int i = 0; i < AuthService::kIntentosLibres; ++i)
            QVERIFY(!auth().login("Ana", "0000"));
        // The row shows nothing of the five failures, so the 30 seconds reported next can come
        // only from what the service keeps in memory.
        QCOMPARE(fila("Ana").value("pin_fallos").toInt(), 0);
        QCOMPARE(auth().esperaParaReintentar("Ana"), 30);
        QVERIFY(!auth().login("Ana", "4821"));
        int avisos = 0;
        for (const QString &l : log.lines()) {
            avisos += l.startsWith(QStringLiteral("⚠️ No se pudo guardar el límite de intentos: ")) ? 1 : 0;
            QVERIFY2(!l.contains("0000") && !l.contains("4821"), qPrintable(l));
        }
        // One warning for each counted failure. The sixth try, turned away by the wait, is part of
        // the same log and adds none, so it did not try to write.
        QCOMPARE(avisos, AuthService::kIntentosLibres);
        ahora += 30'000;
        // Signing in must not depend on the row being cleared, which the trigger prevents as well.
        // The four failures that follow show that the count in memory was cleared even so.
        QVERIFY(auth().login("Ana", "4821"));
        auth().logout();
        for (int i = 0; i < AuthService::kIntentosLibres - 1; ++i)
            QVERIFY(!auth().login("Ana", "0000"));
        QCOMPARE(auth().esperaParaReintentar("Ana"), 0);
    }

    // A stored wait is never longer than the longest wait: a clock set back, or a row written by
    // hand, cannot lock a technician out for longer.
    void waitNeverLongerThanTheLongest()
    {
        TestWorkspace ws;
        auth().setReloj([] { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        SesionPrueba::tecnico("Ana", "4821");
        // Nine failures with a deadline centuries away, written straight to the row. The deadline
        // is the part that must not be believed.
        SQLiteService::database().execute(
            "UPDATE tecnicos SET pin_fallos = 9, pin_espera_hasta = '2999-01-01T00:00:00.000' WHERE nombre = 'Ana'");
        // 900 seconds are the 15 minutes of the longest wait, not the 480 that nine failures would
        // give: the deadline is cut, and the count is not used to work out a new one.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 900);
    }

    // Five wrong PINs while the computer's clock ran a year ahead leave a deadline a year away.
    // Once the clock is right again that deadline counts as the longest wait from the moment it
    // is seen: the right PIN signs in 15 minutes later, whether the row can be written (it then
    // holds the cut deadline) or not (this run keeps it).
    void aClockAheadCannotStretchTheWait_data()
    {
        QTest::addColumn<bool>("filaEscribible");
        QTest::newRow("fila escribible") << true;
        QTest::newRow("fila que no se puede escribir") << false;
    }

    void aClockAheadCannotStretchTheWait()
    {
        QFETCH(bool, filaEscribible);
        TestWorkspace ws;
        const qint64 enHora = 1'700'000'000'000;
        // One year of 365 days ahead, in milliseconds. The LL makes the product a 64-bit one; in
        // 32 bits it would overflow.
        qint64 ahora = enHora + 365LL * 24 * 60 * 60 * 1000;
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        SesionPrueba::tecnico("Ana", "4821");
        if (!filaEscribible)
            SQLiteService::database().execute("CREATE TRIGGER sin_escritura BEFORE UPDATE OF pin_fallos ON tecnicos "
                                              "BEGIN SELECT RAISE(ABORT, 'archivo de solo lectura'); END");
        for (int i = 0; i < AuthService::kIntentosLibres; ++i)
            QVERIFY(!auth().login("Ana", "0000"));
        // By the fast clock this is an ordinary wait. The oddity appears only once the clock goes
        // back and the same deadline lies a year in the future.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 30);

        ahora = enHora; // the clock put right
        // This first look is what fixes the new deadline, 900 seconds from now. The steps below
        // count down from it.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 900);
        QVERIFY(!auth().login("Ana", "4821"));
        // The cut deadline is written back to the row, not just worked out for the answer. Cutting
        // afresh at each look would report 900 seconds for ever, as the year-old deadline would
        // stay out of reach.
        if (filaEscribible)
            QCOMPARE(IsoDate::parse(fila("Ana").value("pin_espera_hasta").toString())->toMSecsSinceEpoch(),
                     enHora + AuthService::kEsperaMaximaMs);
        ahora += AuthService::kEsperaMaximaMs - 1000;
        // 899 of the 900 seconds have gone by and 1 is left, so the deadline did not move with the
        // clock, nor did the refused sign-in push it back.
        QCOMPARE(auth().esperaParaReintentar("Ana"), 1);
        QVERIFY(!auth().login("Ana", "4821"));
        ahora += 1000;
        QCOMPARE(auth().esperaParaReintentar("Ana"), 0);
        // The count of five is still there at this point, but with the wait over the right PIN is
        // checked and accepted.
        QVERIFY(auth().login("Ana", "4821"));
        if (filaEscribible)
            QVERIFY(fila("Ana").value("pin_espera_hasta").isNull());
    }

    // The current PIN asked by the PIN change is a PIN check like the sign-in pad's: 300 wrong
    // ones in a row meet the same stored wait, during which even the right one changes nothing,
    // and the pad and the change count together.
    void changePinCountsTowardTheLimit()
    {
        TestWorkspace ws;
        qint64 ahora = 1'700'000'000'000;
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        SesionPrueba::tecnico("Ana", "4821");
        QVERIFY(auth().login("Ana", "4821"));
        const QString hash = fila("Ana").value("pin_hash").toString();
        // Counts how often each answer came, so that 300 calls can be compared in one go and an
        // unexpected third answer would show up as an extra key.
        QMap<QString, int> respuestas;
        LogCapture log;
        // The clock does not move during the loop, so the wait set by the fifth wrong PIN covers
        // the other 295 calls and the seconds in their message stay at 30.
        for (int i = 0; i < 300; ++i)
            ++respuestas[textoError([] { auth().changePIN("0000", "1111"); })];
        QCOMPARE(respuestas, (QMap<QString, int>{{"PIN actual incorrecto", AuthService::kIntentosLibres},
                                                 {"Demasiados intentos. Prueba de nuevo en 30 s.",
                                                  300 - AuthService::kIntentosLibres}}));
        QCOMPARE(log.count(QStringLiteral("⏳ Demasiados intentos para técnico: Ana")),
                 300 - AuthService::kIntentosLibres);
        // The 295 calls turned away have not raised the count. Otherwise the wait would have gone
        // up to its maximum.
        QCOMPARE(fila("Ana").value("pin_fallos").toInt(), AuthService::kIntentosLibres);
        QCOMPARE(auth().esperaParaReintentar("Ana"), 30);

        // The right PIN waits too, on the pad as well.
        ahora += 29'000;
        // 29 of the 30 seconds are over and the message gives the last one. The hash read next is
        // unchanged, so the right PIN did nothing before its time.
        QCOMPARE(textoError([] { auth().changePIN("4821", "1111"); }),
                 QStringLiteral("Demasiados intentos. Prueba de nuevo en 1 s."));
        QCOMPARE(fila("Ana").value("pin_hash").toString(), hash);
        QVERIFY(!auth().login("Ana", "4821"));
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana")); // still signed in

        // After the wait the right PIN changes it and clears the count.
        ahora += 1'000;
        auth().changePIN("4821", "1111");
        // Checked against the row with verifyPin(), since the salted text cannot be predicted.
        QVERIFY(AuthService::verifyPin("1111", fila("Ana").value("pin_hash").toString()));
        QCOMPARE(fila("Ana").value("pin_fallos").toInt(), 0);
        QVERIFY(fila("Ana").value("pin_espera_hasta").isNull());

        // Wrong PINs on the pad and in the change add up to one limit.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!auth().login("Ana", "0000"));
        // Three failures on the pad and two here make five, which brings the first wait of 30
        // seconds. Separate counts would stand at 3 and 2, and there would be none.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(textoError([] { auth().changePIN("0000", "2222"); }),
                     QStringLiteral("PIN actual incorrecto"));
        QCOMPARE(auth().esperaParaReintentar("Ana"), 30);
        QVERIFY(!auth().login("Ana", "1111"));
        // Covers the old PIN, the new one and the wrong one, over all that was logged since the
        // start of the loop.
        for (const QString &l : log.lines())
            QVERIFY2(!l.contains("0000") && !l.contains("4821") && !l.contains("1111"), qPrintable(l));
    }

    // The login page's authorisation checks an administrator's PIN: it counts against that
    // administrator, and a waiting administrator authorises nothing.
    void administratorAuthorisationCountsAgainstTheLimit()
    {
        TestWorkspace ws;
        qint64 ahora = 0;
        auth().setReloj([&ahora] { return QDateTime::fromMSecsSinceEpoch(ahora); });
        const auto restaurar = qScopeGuard([] { auth().setReloj({}); });
        SesionPrueba::tecnico("Jefa", "4821", "admin");
        // On this route a wrong administrator PIN is raised as a refusal, while
        // verificarAdministrador() answers false. Both must feed the same count.
        for (int i = 0; i < AuthService::kIntentosLibres; ++i)
            QVERIFY_THROWS_EXCEPTION(InputRefusal,
                                     auth().crearTecnicoAutorizado("Jefa", "0000", "Nuevo", "1111", "tecnico"));
        QCOMPARE(auth().esperaParaReintentar("Jefa"), 30);
        // The right PIN, still within the wait. The refusal must come before the new user is
        // created, which the row count below confirms: Jefa is the only one.
        QVERIFY_THROWS_EXCEPTION(InputRefusal, auth().crearTecnicoAutorizado("Jefa", "4821", "Nuevo", "1111", "tecnico"));
        QVERIFY(!auth().verificarAdministrador("Jefa", "4821"));
        QVERIFY(!auth().login("Jefa", "4821"));
        QCOMPARE(contarFilas("tecnicos"), 1);

        // Exactly the length of the wait, so the next call is the first that is checked again.
        ahora += 30000;
        const qint64 nuevo = auth().crearTecnicoAutorizado("Jefa", "4821", "Nuevo", "1111", "tecnico");
        QVERIFY(nuevo > 0);
        QCOMPARE(auth().esperaParaReintentar("Jefa"), 0);
        // Created with the role "Técnico" and that role's default rights.
        const QString tecnico = QStringLiteral("(SELECT id FROM roles WHERE nombre = 'Técnico')");
        // The role is looked up by its name instead of its number. The same bracketed SELECT is
        // used as a value inside both statements, and it comes from a constant, not from input.
        QCOMPARE(fila("Nuevo").value("rol_id"),
                 SQLiteService::database().rawQuery("SELECT " + tecnico + " AS id").first().value("id"));
        // Joins the new user's rights with those of the role and counts the modules where all four
        // flags agree. A module with one differing flag drops out of the join, so 5 means that
        // five modules match completely.
        QCOMPARE(SQLiteService::database()
                     .rawQuery("SELECT COUNT(*) AS n FROM permisos p JOIN permisos_rol r ON r.modulo = p.modulo "
                               "AND r.rol_id = " + tecnico + " AND r.puede_ver = p.puede_ver AND r.puede_crear = "
                               "p.puede_crear AND r.puede_editar = p.puede_editar AND r.puede_eliminar = "
                               "p.puede_eliminar WHERE p.tecnico_id = ?", {nuevo})
                     .first()
                     .value("n")
                     .toInt(),
                 5);
    }

    // --- Names stay unique among active users ---

    void profileNameMustBeFree_data()
    {
        // Only a name held by another active user is refused. The user's own name has to be
        // accepted, or no other field of the profile could be saved without renaming oneself.
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("another active user's") << "Luis" << false;
        QTest::newRow("an inactive user's") << "Baja" << true;
        QTest::newRow("one's own") << "Ana" << true;
        QTest::newRow("a free one") << "Ana María" << true;
    }

    void profileNameMustBeFree()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, aceptado);
        TestWorkspace ws;
        const qint64 ana = SesionPrueba::tecnico("Ana", "4821");
        const qint64 luis = SesionPrueba::tecnico("Luis", "1357");
        // Inactive, so the name "Baja" is in the table and yet free.
        SesionPrueba::tecnico("Baja", "2468", "tecnico", false);
        QVERIFY(auth().login("Ana", "4821"));
        const QVariantMap antes = fila("Ana");
        Tecnico editado = *auth().tecnicoActual();
        editado.nombre = nombre;
        // Five seconds ahead, so that updated_at would surely differ if the refused edit were
        // written after all, and the comparison of the rows would notice.
        editado.updatedAt = QDateTime::currentDateTime().addSecs(5);
        const QString error = textoError([&] { auth().updateTecnicoProfile(editado); });
        if (!aceptado) {
            QCOMPARE(error, QStringLiteral("Ya existe un técnico con ese nombre"));
            QCOMPARE(fila("Ana"), antes);
            QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Ana"));
            // Sign-in by that name still finds the user who has it.
            auth().logout();
            // A second active "Luis" would make this sign-in ambiguous. It has to lead to the id
            // that had the name before.
            const std::optional<Tecnico> t = auth().login("Luis", "1357");
            QVERIFY(t);
            QCOMPARE(t->id, std::optional<qint64>(luis));
            // The remaining lines apply to accepted names only.
            return;
        }
        QCOMPARE(error, QStringLiteral("<sin error>"));
        QCOMPARE(auth().tecnicoActual()->nombre, nombre);
        auth().logout();
        // In the row with "Baja" two users now have this name. Sign-in must pass over the inactive
        // one and find Ana's id.
        const std::optional<Tecnico> t = auth().login(nombre, "4821");
        QVERIFY(t);
        QCOMPARE(t->id, std::optional<qint64>(ana));
    }

    // --- Users page: editing and deleting other users ---

    void editUserRefusals_data()
    {
        // An empty value here stands for a user that does not exist; editUserRefusals() turns it
        // into an id that no row has.
        QTest::addColumn<QString>("quien"); // the user edited
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("rol");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("mensaje");
        // The column cannot hold an optional as it stands, so 0 takes the place of "no role id"
        // and is turned back in the test. Seeded ids start at 1, so it clashes with none.
        QTest::addColumn<qint64>("rolId"); // 0: none given
        QTest::newRow("another active user's name") << "Luis"
                                                    << "Ana"
                                                    << "tecnico" << true << ""
                                                    << "Ya existe un técnico con ese nombre" << qint64(0);
        // Baja is inactive and would be renamed and switched on in one edit. The name must be
        // judged by the state after the edit, not by the one before it.
        QTest::newRow("reactivated onto an active name") << "Baja"
                                                         << "Ana"
                                                         << "tecnico" << true << ""
                                                         << "Ya existe un técnico con ese nombre" << qint64(0);
        QTest::newRow("5-digit PIN") << "Luis"
                                     << "Luis"
                                     << "tecnico" << true << "12345"
                                     << "El PIN debe tener 4 o 6 dígitos" << qint64(0);
        QTest::newRow("the last administrator demoted")
            << "Jefa"
            << "Jefa"
            << "tecnico" << true << ""
            << "El taller necesita al menos un administrador activo" << qint64(0);
        // The text still says "admin", but the role id is a technician's and decides. The check
        // for the last administrator has to look at the resulting role, not at the text passed.
        QTest::newRow("the last administrator given a technician's role")
            << "Jefa"
            << "Jefa"
            << "admin" << true << ""
            << "El taller necesita al menos un administrador activo" << qint64(1);
        // Also while another administrator is active (see editUserGuardsOneself).
        QTest::newRow("oneself suspended") << "Jefa"
                                           << "Jefa"
                                           << "admin" << false << ""
                                           << "No podés desactivar tu propio usuario" << qint64(0);
        QTest::newRow("a role that does not exist") << "Luis"
                                                    << "Luis"
                                                    << "tecnico" << true << ""
                                                    << "El rol elegido no existe" << qint64(99);
        QTest::newRow("nobody with that id") << ""
                                             << "X"
                                             << "tecnico" << true << ""
                                             << "Usuario no encontrado" << qint64(0);
    }

    // The cast is the same for each row: Jefa, the only administrator and signed in, two active
    // technicians and an inactive one.
    void editUserRefusals()
    {
        QFETCH(QString, quien);
        QFETCH(QString, nombre);
        QFETCH(QString, rol);
        QFETCH(bool, activo);
        QFETCH(QString, pin);
        QFETCH(QString, mensaje);
        QFETCH(qint64, rolId);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        SesionPrueba::tecnico("Ana", "4821");
        SesionPrueba::tecnico("Luis", "1357");
        SesionPrueba::tecnico("Baja", "2468", "tecnico", false);
        // Any row of that name, active or not; 999 is nobody's.
        const qint64 id = quien.isEmpty() ? 999 : fila(quien).value("id").toLongLong();
        // The whole table and not just the edited row, so that a write to the wrong user would be
        // noticed too.
        const RowList antes = SQLiteService::database().rawQuery("SELECT * FROM tecnicos ORDER BY id");
        LogCapture log;
        const AuthService::DatosUsuario datos{.nombre = nombre,
                                              .rol = rol,
                                              .rolId = rolId ? std::optional(rolId) : std::nullopt,
                                              .activo = activo,
                                              .pinNuevo = pin.isEmpty() ? std::nullopt : std::optional(pin)};
        QCOMPARE(textoError([&] { auth().actualizarTecnico(id, datos); }), mensaje);
        QVERIFY(log.contains(QStringLiteral("❌ Error al actualizar usuario: ") + mensaje));
        QCOMPARE(SQLiteService::database().rawQuery("SELECT * FROM tecnicos ORDER BY id"), antes);
        // An invalid new PIN may not be logged either. Rows without a PIN skip the test, since
        // each line contains the empty text.
        for (const QString &l : log.lines())
            QVERIFY2(pin.isEmpty() || !l.contains(pin), qPrintable(l));
    }

    // Nobody switches themselves off or deletes themselves, even with another administrator to
    // take over; another administrator may be switched off.
    void editUserGuardsOneself()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const qint64 jefa = fila("Jefa").value("id").toLongLong();
        // A second active administrator, so the refusals below cannot be due to the rule about the
        // last one; they must come from the rule about oneself.
        const qint64 otra = SesionPrueba::tecnico("Otra", "2468", "admin");
        const RowList antes = SQLiteService::database().rawQuery("SELECT * FROM tecnicos ORDER BY id");
        QCOMPARE(textoError([&] {
                     auth().actualizarTecnico(jefa, {.nombre = "Jefa", .rolId = kAdministrador, .activo = false});
                 }),
                 QStringLiteral("No podés desactivar tu propio usuario"));
        QCOMPARE(textoError([&] { auth().eliminarTecnico(jefa); }),
                 QStringLiteral("No podés eliminar tu propio usuario"));
        QCOMPARE(SQLiteService::database().rawQuery("SELECT * FROM tecnicos ORDER BY id"), antes);
        // The session's copy must not have been switched off by the refused edit.
        QVERIFY(auth().tecnicoActual()->activo);

        // The same edit that was refused for oneself is allowed for another administrator, and it
        // leaves Jefa as the only active one.
        auth().actualizarTecnico(otra, {.nombre = "Otra", .rolId = kAdministrador, .activo = false});
        QCOMPARE(fila("Otra").value("activo").toLongLong(), 0);
        // Now the last active administrator: no longer an administrator, not even by role.
        QCOMPARE(textoError([&] { auth().actualizarTecnico(jefa, {.nombre = "Jefa", .rolId = 5}); }),
                 QStringLiteral("El taller necesita al menos un administrador activo"));
        // The text in the row follows the role, so it would read "tecnico" had the change to role
        // 5 gone through.
        QCOMPARE(fila("Jefa").value("rol").toString(), QStringLiteral("admin"));
    }

    // Changing a user's role replaces their rights by the new role's defaults (and the rol text
    // follows the role, whatever the caller passed); the same role keeps their own rows. What the
    // user may then do, signed in, is exactly that.
    void roleChangeGivesTheRolesRights_data()
    {
        QTest::addColumn<qint64>("desde");
        QTest::addColumn<qint64>("hacia");
        // The seeded roles: 1 Técnico, 2 Atención, 3 Encargado, 4 Administrador, 5 Gerente.
        const QStringList nombres{"", "Técnico", "Atención", "Encargado", "Administrador", "Gerente"};
        // All 25 pairs, the five with the same role on both sides included, because those are the
        // ones where the user's own rights must be kept. The list of names starts with an unused
        // entry so that a role id can serve as its index.
        for (qint64 a = 1; a <= 5; ++a)
            for (qint64 b = 1; b <= 5; ++b)
                QTest::addRow("%s -> %s", qPrintable(nombres.at(a)), qPrintable(nombres.at(b))) << a << b;
    }

    void roleChangeGivesTheRolesRights()
    {
        QFETCH(qint64, desde);
        QFETCH(qint64, hacia);
        TestWorkspace ws;
        // Created before the edits, so that it has to take notice of them and cannot simply read
        // the finished state.
        ConfiguracionProvider config;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        SesionPrueba::tecnico("Otra Jefa", "2468", "admin");
        const qint64 ana = auth().crearTecnico("Ana", "4821", esAdmin(desde) ? "admin" : "tecnico", true, std::nullopt,
                                               std::nullopt, desde);
        QVERIFY(ana > 0);
        // A new user starts with a copy of the role's rows, which is the base for the change made
        // next.
        QCOMPARE(derechos(ana), derechosDeRol(desde));
        // Ana's own change to her rights, which only the same role keeps.
        SQLiteService::database().execute(
            "UPDATE permisos SET puede_ver = 1, puede_crear = 0, puede_editar = 1, puede_eliminar = 0 "
            "WHERE tecnico_id = ? AND modulo = 'clientes'",
            {ana});
        // Differs from the defaults wherever the role does not already give "clientes:1010". Kept
        // as the expected result for an edit that names the same role.
        const QStringList propios = derechos(ana);
        // The users page's matrix has Ana's rows cached.
        config.loadAllConfig();
        // Makes sure that there is something to go stale. Without cached rows the comparison
        // further down would not test that they are replaced.
        QVERIFY(config.permisosEnCache(ana));

        // The caller's rol text says the opposite of the role: the role decides.
        auth().actualizarTecnico(ana, {.nombre = "Ana", .rol = esAdmin(hacia) ? "tecnico" : "admin", .rolId = hacia});
        const QVariantMap row = fila("Ana");
        QCOMPARE(row.value("rol_id").toLongLong(), hacia);
        // The text passed was the opposite of the role on purpose, so this value can only have
        // been derived from the role id.
        QCOMPARE(row.value("rol").toString(), esAdmin(hacia) ? QStringLiteral("admin") : QStringLiteral("tecnico"));
        const QStringList esperados = desde == hacia ? propios : derechosDeRol(hacia);
        QCOMPARE(derechos(ana), esperados);
        // Brings the cached entries into the same form as derechosDe(), flags as 0 or 1 in the
        // same order, so that one expected list serves both the table and the cache. The list is
        // sorted afterwards, so the order within the cache does not matter.
        QStringList enCache;
        const std::optional<QList<Permiso>> cache = config.permisosEnCache(ana);
        QVERIFY(cache);
        for (const Permiso &p : *cache)
            enCache << p.modulo + ':' + QString::number(p.puedeVer) + QString::number(p.puedeCrear) +
                           QString::number(p.puedeEditar) + QString::number(p.puedeEliminar);
        enCache.sort();
        QCOMPARE(enCache, esperados);

        // The last part looks at the effect and not at the storage: Ana signs in with her old PIN,
        // which an edit without a new one leaves valid.
        auth().logout();
        QVERIFY(auth().login("Ana", "4821"));
        for (const QString &d : esperados) {
            const QString modulo = d.section(':', 0, 0);
            const QString bits = d.section(':', 1);
            // The numbers 0 to 3 stand for see, create, edit and delete, the order of the flags in
            // the text. For "clientes:1010" see and edit must be allowed, create and delete not.
            // An administrator may do all four whatever the flags say.
            for (int a = 0; a < 4; ++a)
                QVERIFY2(auth().puede(modulo, AccionPermiso(a)) == (esAdmin(hacia) || bits.at(a) == '1'),
                         qPrintable(d + " " + QString::number(a)));
        }
    }

    // An administrator who takes a technician's role for themselves loses the rights at once: the
    // settings refuse the tax they could change a moment ago.
    void ownRoleChangeTakesEffectAtOnce()
    {
        TestWorkspace ws;
        ConfiguracionProvider config;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        // Needed for the edit below: without another active administrator, giving up the role
        // would be refused as the last one's.
        SesionPrueba::tecnico("Otra Jefa", "2468", "admin");
        const qint64 jefa = auth().tecnicoActual()->id.value();
        config.loadAllConfig();
        config.getTallerConfig();
        // Writes 15.0 while the right is still there. That shows the call works, so the later
        // refusal comes from the lost right, and it gives the value that must remain.
        config.updateTallerFields({{"tasa_impuesto", "15.0"}});
        QSignalSpy cambios(&auth(), &AuthService::changed);

        auth().actualizarTecnico(jefa, {.nombre = "Jefa", .rolId = 1});
        // Editing one's own user changes the session, unlike editing somebody else, so there is
        // one signal. Listeners can then read the new role from tecnicoActual().
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(auth().tecnicoActual()->rol, QStringLiteral("tecnico"));
        QCOMPARE(derechos(jefa), derechosDeRol(1));
        // The technician's role grants something, so the two refusals that follow are not just an
        // empty set of rights.
        QVERIFY(auth().puede("ordenes", AccionPermiso::Ver));
        QVERIFY(!auth().puede("configuracion", AccionPermiso::Editar));
        QVERIFY(!auth().puede("configuracion", AccionPermiso::Ver));
        QCOMPARE(textoError([&] {
                     config.updateTallerFields({{"tasa_impuesto", "0.0"}});
                 }),
                 QStringLiteral("No tenés permiso para editar en Configuración"));
        // Read from the storage, past the provider, to be sure that 0.0 was not written before the
        // refusal was raised.
        QCOMPARE(SQLiteService::getMultipleConfigs({"taller.tasa_impuesto"}).value("taller.tasa_impuesto"),
                 QStringLiteral("15.0"));
    }

    void editUserWritesItsRow()
    {
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const qint64 luis = SesionPrueba::tecnico("Luis", "1357");
        SesionPrueba::tecnico("Otro Admin", "2468", "admin");
        // Kept to compare with later: an edit without a new PIN must leave exactly this text, not
        // a fresh hash of the same PIN.
        const QString pinAntes = fila("Luis").value("pin_hash").toString();

        // Without a new PIN the stored one stays; the name of an inactive user is free.
        SQLiteService::database().execute("UPDATE tecnicos SET activo = 0 WHERE nombre = 'Otro Admin'");
        auth().actualizarTecnico(luis, {.nombre = "Otro Admin",
                                        .rol = "admin",
                                        .rolId = 4,
                                        .email = QStringLiteral("l@taller.uy"),
                                        .activo = true});
        // Read by id, as two rows are called "Otro Admin" at this point.
        QVariantMap row = SQLiteService::database().rawQuery("SELECT * FROM tecnicos WHERE id = ?", {luis}).first();
        QCOMPARE(row.value("nombre").toString(), QStringLiteral("Otro Admin"));
        QCOMPARE(row.value("rol").toString(), QStringLiteral("admin"));
        QCOMPARE(row.value("rol_id").toLongLong(), 4);
        QCOMPARE(row.value("email").toString(), QStringLiteral("l@taller.uy"));
        // The edit gave no phone number, and that is stored as NULL.
        QCOMPARE(row.value("telefono"), QVariant());
        QCOMPARE(row.value("pin_hash").toString(), pinAntes);

        // A new PIN is stored salted with its length, and signs in.
        auth().actualizarTecnico(luis, {.nombre = "Luis", .rol = "tecnico", .pinNuevo = QStringLiteral("135790")});
        row = SQLiteService::database().rawQuery("SELECT * FROM tecnicos WHERE id = ?", {luis}).first();
        QVERIFY(kFormaSalada.match(row.value("pin_hash").toString()).hasMatch());
        // Luis had a PIN of four digits before, so the 6 shows that the length was written along
        // with the hash.
        QCOMPARE(row.value("pin_length").toLongLong(), 6);
        // The signed-in administrator was not replaced.
        QCOMPARE(auth().tecnicoActual()->nombre, QStringLiteral("Jefa"));
        // Up to here the administrator was signed in throughout. The sign-in as Luis then proves
        // the new PIN in use, not just its form in the row.
        auth().logout();
        QVERIFY(auth().login("Luis", "135790"));
    }

    // The message column doubles as the switch between the two outcomes. The rows refuse oneself,
    // an administrator while only one is active, and an unknown id; a plain technician can be
    // deleted.
    void deleteUserGuards_data()
    {
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QString>("mensaje"); // "" for deleted
        QTest::newRow("oneself") << "Jefa"
                                 << "No podés eliminar tu propio usuario";
        // Counted among the active administrators only, whether the one deleted is active or not.
        QTest::newRow("an administrator while only one is active") << "Vieja"
                                                                   << "No podés eliminar el único administrador";
        QTest::newRow("nobody with that id") << ""
                                             << "Usuario no encontrado";
        QTest::newRow("a technician") << "Luis"
                                      << "";
    }

    void deleteUserGuards()
    {
        QFETCH(QString, quien);
        QFETCH(QString, mensaje);
        TestWorkspace ws;
        QVERIFY(SesionPrueba::entrarComoAdmin());
        SesionPrueba::tecnico("Luis", "1357");
        // Inactive and an administrator, so deleting her would still leave Jefa. The rule refuses
        // it all the same, since it counts the active administrators, who are one, and does not
        // ask whether she is among them.
        SesionPrueba::tecnico("Vieja", "2468", "admin", false);
        // Any row of that name, active or not; 999 is nobody's.
        const qint64 id = quien.isEmpty() ? 999 : fila(quien).value("id").toLongLong();
        // Taken right before the deletion. A refusal must leave this number as it is, and a
        // success must lower it by exactly one.
        const int filas = contarFilas("tecnicos");
        const QString error = textoError([&] { auth().eliminarTecnico(id); });
        if (mensaje.isEmpty()) {
            QCOMPARE(error, QStringLiteral("<sin error>"));
            QCOMPARE(contarFilas("tecnicos"), filas - 1);
            QVERIFY(!SQLiteService::getTecnicoByNombre(quien));
            return;
        }
        QCOMPARE(error, mensaje);
        QCOMPARE(contarFilas("tecnicos"), filas);
    }

    // Covers the answers for nobody, for an administrator and for technicians with full, partial
    // and no rows. What has not been granted by a row is refused, except to an administrator, who
    // needs no rows.
    void accessRights_data()
    {
        QTest::addColumn<QString>("quien");
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<int>("accion");
        QTest::addColumn<bool>("puede");
        // The actions are passed as plain numbers, because the column is an int; accessRights()
        // turns them back into the enumeration.
        const int ver = int(AccionPermiso::Ver), crear = int(AccionPermiso::Crear), editar = int(AccionPermiso::Editar),
                  eliminar = int(AccionPermiso::Eliminar);
        QTest::newRow("sin sesión") << ""
                                    << "clientes" << ver << false;
        QTest::newRow("admin sin filas ve") << "Jefa"
                                            << "reportes" << ver << true;
        QTest::newRow("admin sin filas elimina") << "Jefa"
                                                 << "configuracion" << eliminar << true;
        QTest::newRow("técnico: derecho dado") << "Ana"
                                               << "clientes" << crear << true;
        QTest::newRow("técnico: ver dado") << "Ana"
                                           << "clientes" << ver << true;
        QTest::newRow("técnico: editar no dado") << "Ana"
                                                 << "clientes" << editar << false;
        QTest::newRow("técnico: eliminar no dado") << "Ana"
                                                   << "clientes" << eliminar << false;
        QTest::newRow("técnico: fila sin derechos") << "Ana"
                                                    << "ordenes" << ver << false;
        // Delete is granted without see. Each flag stands by itself, and the check must not demand
        // see first.
        QTest::newRow("técnico: eliminar sin ver") << "Ana"
                                                   << "inventario" << eliminar << true;
        QTest::newRow("técnico: módulo sin fila") << "Ana"
                                                  << "reportes" << ver << false;
        // No technician has a row for this module. An unknown name is refused quietly, not raised
        // as an error.
        QTest::newRow("técnico: módulo desconocido") << "Ana"
                                                     << "equipos" << ver << false;
        QTest::newRow("técnico sin filas") << "Luis"
                                           << "clientes" << ver << false;
    }

    void accessRights()
    {
        QFETCH(QString, quien);
        QFETCH(QString, modulo);
        QFETCH(int, accion);
        QFETCH(bool, puede);
        TestWorkspace ws;
        ConfiguracionProvider config;
        SesionPrueba::tecnico("Jefa", "1111", "admin");
        const qint64 ana = SesionPrueba::tecnico("Ana", "2222", "tecnico");
        SesionPrueba::tecnico("Luis", "3333", "tecnico");
        // The flags are in the order see, create, edit, delete, so this gives Ana the first two
        // for clients. "reportes" gets no row on purpose, unlike "ordenes", whose row grants
        // nothing.
        SesionPrueba::permiso(ana, "clientes", {true, true, false, false});
        SesionPrueba::permiso(ana, "ordenes", {false, false, false, false});
        SesionPrueba::permiso(ana, "inventario", {false, false, false, true});
        const QHash<QString, QString> pines{{"Jefa", "1111"}, {"Ana", "2222"}, {"Luis", "3333"}};
        // With an empty name nobody signs in and the settings stay unloaded, which is the row for
        // a missing session.
        if (!quien.isEmpty()) {
            QVERIFY(auth().login(quien, pines.value(quien)));
            config.loadAllConfig();
        }
        // puede() and exigirPermiso() are held to the same answer. The first returns it, the
        // second raises when it is no, and an exception in the allowed case would fail the test by
        // itself.
        QCOMPARE(auth().puede(modulo, AccionPermiso(accion)), puede);
        if (puede) {
            auth().exigirPermiso(modulo, AccionPermiso(accion));
        } else {
            QVERIFY_THROWS_EXCEPTION(AppError, auth().exigirPermiso(modulo, AccionPermiso(accion)));
        }
    }

    // Follows one technician's rights through the ways they can change: through the settings, by a
    // reset to the role, and by rows written directly to the table. After each step the check has
    // to give the new answer.
    void accessRightsFollowTheCache()
    {
        TestWorkspace ws;
        ConfiguracionProvider config;
        SesionPrueba::tecnico("Jefa", "1111", "admin");
        const qint64 ana = SesionPrueba::tecnico("Ana", "2222", "tecnico");
        SesionPrueba::permiso(ana, "clientes", {true, false, false, false});

        // Before the settings are loaded the check reads the rows itself; the settings' matrix
        // is left alone.
        QVERIFY(auth().login("Ana", "2222"));
        // Signing in alone does not fill the settings' matrix. This is the starting point for the
        // checks below.
        QVERIFY(!config.permisosEnCache(ana));
        QSignalSpy cambios(&config, &ConfiguracionProvider::changed);
        QVERIFY(auth().puede("clientes", AccionPermiso::Ver));
        QVERIFY(!auth().puede("clientes", AccionPermiso::Crear));
        QVERIFY(!config.permisosEnCache(ana));
        // Asking for a right is a read. If it announced a change, a view that asks while it
        // redraws would be set off again by its own question.
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(textoError([] { auth().exigirPermiso("clientes", AccionPermiso::Eliminar); }),
                 QStringLiteral("No tenés permiso para eliminar en Clientes"));

        // An administrator grants the right: the cache is replaced, the check follows.
        QVERIFY(auth().login("Jefa", "1111"));
        // Needs the administrator's session opened just above. The new entry names see and delete
        // only, and the flags left out are false.
        config.updatePermisosTecnico(
            ana, {Permiso{.tecnicoId = ana, .modulo = "clientes", .puedeVer = true, .puedeEliminar = true}});
        QVERIFY(auth().login("Ana", "2222"));
        QVERIFY(auth().puede("clientes", AccionPermiso::Eliminar));

        // Reset to the role's rows (the seeded "Técnico": see only, nothing in the settings).
        QVERIFY(auth().login("Jefa", "1111"));
        // Replaces Ana's own rows, so the delete granted a moment ago has to be gone.
        config.resetPermisosTecnico(ana);
        QVERIFY(auth().login("Ana", "2222"));
        QVERIFY(auth().puede("clientes", AccionPermiso::Ver));
        QVERIFY(!auth().puede("clientes", AccionPermiso::Eliminar));
        QVERIFY(!auth().puede("configuracion", AccionPermiso::Ver));
        SQLiteService::database().execute("DELETE FROM permisos WHERE tecnico_id = ?", {ana});

        // Rows written behind the check's back count once it is told.
        SesionPrueba::permiso(ana, "reportes", {true, true, true, true});
        // Needed because the rows were deleted and added by plain SQL, which nobody announces.
        // Without this call the check could go on answering from what it read before.
        auth().refrescarPermisos(ana);
        QVERIFY(auth().puede("reportes", AccionPermiso::Eliminar));
        QVERIFY(!auth().puede("clientes", AccionPermiso::Ver));
        QCOMPARE(textoError([] { auth().exigirAdmin(); }),
                 QStringLiteral("Solo un administrador puede hacer esto"));
        auth().logout();
        // After signing out the message is about the missing session, not about a missing right,
        // although the rows for "reportes" are still there.
        QCOMPARE(textoError([] { auth().exigirPermiso("reportes", AccionPermiso::Ver); }),
                 QStringLiteral("No hay técnico autenticado"));
    }

    // The rights do not depend on whether, or when, a settings holder exists: none at all, one
    // built before the sign-in, one built after it. A change of the signed-in user's role reaches
    // the check and the holder's matrix at once.
    void accessRightsWhateverTheSettingsHolder_data()
    {
        QTest::addColumn<QString>("ajustes");
        QTest::newRow("sin ajustes") << "ninguno";
        QTest::newRow("ajustes antes del ingreso") << "antes";
        QTest::newRow("ajustes después del ingreso") << "despues";
    }

    void accessRightsWhateverTheSettingsHolder()
    {
        QFETCH(QString, ajustes);
        TestWorkspace ws;
        // Stays empty in the row without settings, so that the check has to manage on its own. The
        // other two rows fill it at different moments, before and after the sign-ins.
        std::unique_ptr<ConfiguracionProvider> config;
        if (ajustes == "antes")
            config = std::make_unique<ConfiguracionProvider>();
        QVERIFY(SesionPrueba::entrarComoAdmin());
        const qint64 jefa = auth().tecnicoActual()->id.value();
        // Lets Jefa give up her role at the end without being the last active administrator.
        SesionPrueba::tecnico("Otra Jefa", "2468", "admin");
        const qint64 ana = SesionPrueba::tecnico("Ana", "2222", "tecnico");
        SesionPrueba::permiso(ana, "clientes", {true, false, false, false});
        QVERIFY(auth().login("Ana", "2222"));
        if (ajustes == "despues")
            config = std::make_unique<ConfiguracionProvider>();
        // The same three answers in all three rows: see is granted, edit is not, and a module
        // without a row gives nothing.
        QVERIFY(auth().puede("clientes", AccionPermiso::Ver));
        QVERIFY(!auth().puede("clientes", AccionPermiso::Editar));
        QVERIFY(!auth().puede("ordenes", AccionPermiso::Ver));
        // What follows is about the holder's matrix, so the row without one ends here.
        if (!config)
            return;

        QVERIFY(auth().login("Jefa", "1111"));
        config->loadAllConfig();
        QVERIFY(auth().puede("configuracion", AccionPermiso::Editar));
        // Jefa changes her own role while signed in. The check in the next line must answer no
        // without a new sign-in or another loadAllConfig().
        auth().actualizarTecnico(jefa, {.nombre = "Jefa", .rolId = 1});
        QVERIFY(!auth().puede("configuracion", AccionPermiso::Ver));
        // A missing entry counts as an empty list, so it fails the comparison instead of reading
        // an empty optional. The matrix must hold as many rows as the role has, though she had
        // none to rely on as an administrator.
        QCOMPARE(config->permisosEnCache(jefa).value_or(QList<Permiso>{}).size(), derechosDeRol(1).size());
    }

    void accessCheckReadFailureGrantsNothing()
    {
        TestWorkspace ws;
        ConfiguracionProvider config;
        const qint64 ana = SesionPrueba::tecnico("Ana", "2222", "tecnico");
        SesionPrueba::permiso(ana, "clientes", {true, true, true, true});
        QVERIFY(auth().login("Ana", "2222"));
        // Renaming the table makes the next read of the rights fail while the rest of the database
        // goes on working, and it can be undone with the rows intact.
        SQLiteService::database().execute("ALTER TABLE permisos RENAME TO permisos_x");
        LogCapture log;
        // Ana's row grants everything, so a no can only come from the failed read. When the rights
        // are not known, nothing is allowed.
        QVERIFY(!auth().puede("clientes", AccionPermiso::Ver));
        QVERIFY(!log.lines().isEmpty());
        QVERIFY(log.lines().first().startsWith(QStringLiteral("❌ Error cargando permisos: ")));
        // Nothing was cached from the failed read, so the next check reads again.
        QVERIFY(!config.permisosEnCache(ana));
        SQLiteService::database().execute("ALTER TABLE permisos_x RENAME TO permisos");
        // The right is back without a new sign-in or a refresh. Had the failure been kept as an
        // empty set of rights, she would stay locked out.
        QVERIFY(auth().puede("clientes", AccionPermiso::Ver));
    }
};

// Starts the tests with a core application and no window system, so they also run where there is
// no display. The .moc include after it is needed because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TstAuthService)
#include "tst_auth_service.moc"
