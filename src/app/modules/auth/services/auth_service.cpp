/*
 * Signs technicians in by name and PIN, and holds the one session that the profile, user and
 * rights methods work on. Control starts at login(), which reads the row, applies the attempt
 * limit, checks the PIN, fills the session and emits changed(). Methods that need a session or an
 * administrator call exigirSesion() or exigirAdmin() before they touch m_tecnicoActual. Rights are
 * loaded when puede() first needs them and dropped whenever the session, the role or the database
 * changes. Failed attempts live in the technician's row, with a copy in memory for the times when
 * that row cannot be written.
 */
#include "modules/auth/services/auth_service.h"

#include "core/database/sqlite_service_conexion.h"
#include "core/database/sqlite_service_config.h"
#include "core/database/sqlite_service_tecnicos.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "core/utils/pin_hash.h"
#include "core/utils/row_reader.h"
#include "core/utils/text_fold.h"
#include "core/records/permiso.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// Must stay a multiple of four: hashPinSalted() fills the salt in 32-bit words, so 16 bytes come
// from 4 words.
constexpr int kSaltBytes = 16;

QByteArray derivar(const QString &pin, const QByteArray &salt, int iteraciones)
{
    return PinHash::derivar(pin, salt, iteraciones);
}

// Compares without stopping at the first difference, so the time taken says nothing about how
// much of a guess was right.
bool igualesSinAtajo(const QByteArray &a, const QByteArray &b)
{
    // The loop indexes both arrays by the length of the first, so unequal lengths have to end
    // here.
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of each pair of bytes. A bit once set stays set, so the result is
    // zero just when all bytes match.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool soloDigitos(const QString &s)
{
    // Without this an empty text would pass, since the loop below would find nothing to refuse.
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        // The plain range '0' to '9' is narrower than QChar::isDigit(), which also accepts the
        // digits of other scripts. Those would hash to something the on-screen pad cannot type.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Verb for the refusal text built by textoSinPermiso(). The switch has no default, so a compiler
// can warn when a new action is added without its word.
QString textoAccion(AccionPermiso accion)
{
    switch (accion) {
    case AccionPermiso::Ver:
        return QStringLiteral("ver");
    case AccionPermiso::Crear:
        return QStringLiteral("crear");
    case AccionPermiso::Editar:
        return QStringLiteral("editar");
    case AccionPermiso::Eliminar:
        return QStringLiteral("eliminar");
    }
    return {};
}

// Display name of a module key, for messages. An unknown key comes back unchanged, so a new module
// still gives a readable message before it is listed here.
QString nombreModulo(const QString &modulo)
{
    if (modulo == QLatin1String("ordenes"))
        return QStringLiteral("Órdenes");
    if (modulo == QLatin1String("clientes"))
        return QStringLiteral("Clientes");
    if (modulo == QLatin1String("inventario"))
        return QStringLiteral("Inventario");
    if (modulo == QLatin1String("reportes"))
        return QStringLiteral("Reportes");
    if (modulo == QLatin1String("configuracion"))
        return QStringLiteral("Configuración");
    return modulo;
}

// Another active technician than `excepto` already has `nombre`.
bool nombreOcupado(const QString &nombre, std::optional<qint64> excepto)
{
    return SQLiteService::nombreTecnicoOcupado(nombre, excepto);
}

// Counts over the whole workshop, including the user being edited. Callers therefore compare with
// 2: a count of 1 may be that very user.
int administradoresActivos()
{
    return int(SQLiteService::contarAdministradoresActivos());
}

const QString kNombreOcupado = QStringLiteral("Ya existe un técnico con ese nombre");

// Sign-in lists users by name: a name that shows nothing (blanks, invisible characters) would be
// a blank line nobody can pick.
void exigirNombre(const QString &nombre)
{
    if (TextFold::enBlanco(nombre))
        throw InputRefusal(QStringLiteral("El nombre es obligatorio"));
}
const QString kNoDesactivarse = QStringLiteral("No podés desactivar tu propio usuario");

// Maps the action to its own flag in the row; one right does not imply another, so a row with
// Editar but without Ver refuses Ver. A value outside the four actions is refused.
bool concede(const Permiso &p, AccionPermiso accion)
{
    switch (accion) {
    case AccionPermiso::Ver:
        return p.puedeVer;
    case AccionPermiso::Crear:
        return p.puedeCrear;
    case AccionPermiso::Editar:
        return p.puedeEditar;
    case AccionPermiso::Eliminar:
        return p.puedeEliminar;
    }
    return false;
}

} // namespace

// The stored cost and its cap live with the stored form (a file is checked without this service).
static_assert(AuthService::kPinIteraciones == PinHash::kIteraciones);

// Built at the first call and not deleted here, so it outlives code that still uses it while the
// program shuts down.
AuthService &AuthService::instance()
{
    static AuthService *s = new AuthService();
    return *s;
}

AuthService::AuthService() : QObject(nullptr) {}

// --- PIN rule and storage ---

bool AuthService::isValidPinFormat(const QString &pin)
{
    // Exactly 4 or 6 digits: "1234" and "123456" pass, "12345" and "12a4" do not. The login page
    // relies on these two lengths when it decides when to check.
    return (pin.size() == 4 || pin.size() == 6) && soloDigitos(pin);
}

// Unsalted digest as 64 lowercase hex characters, the legacy stored form. In this service it
// serves the comparison in verifyPin(); new PINs are stored through hashPinSalted().
QString AuthService::hashPin(const QString &pin)
{
    return QString::fromLatin1(QCryptographicHash::hash(pin.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Builds the stored text as four parts joined by '$': prefix, iteration count, salt and hash.
// Base64 has no '$' in its alphabet, so the parts can be split again without ambiguity. Two calls
// with the same PIN give different texts, so stored values cannot be compared to find equal PINs.
QString AuthService::hashPinSalted(const QString &pin)
{
    std::array<quint32, kSaltBytes / sizeof(quint32)> palabras{};
    // system() draws from the operating system's generator. A seeded generator here could repeat
    // salts.
    QRandomGenerator::system()->fillRange(palabras.data(), qsizetype(palabras.size()));
    // The byte order of the words does not matter, because the salt is stored as these same bytes
    // and read back from the text.
    const QByteArray salt(reinterpret_cast<const char *>(palabras.data()), kSaltBytes);
    const QByteArray hash = derivar(pin, salt, kPinIteraciones);
    return PinHash::kPrefijoPbkdf2 + QLatin1Char('$') + QString::number(kPinIteraciones) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool AuthService::isLegacyPinHash(const QString &stored)
{
    return PinHash::esLegado(stored);
}

// Recomputes the hash in whichever form the stored text has and compares the two. It does not
// limit attempts or cost itself; login() and verificarAdministrador() check both before calling
// it.
bool AuthService::verifyPin(const QString &pin, const QString &stored)
{
    // The digest computed here is lowercase hex, so the stored one is lowered too; otherwise one
    // saved in capitals would not match.
    if (isLegacyPinHash(stored))
        return igualesSinAtajo(hashPin(pin).toLatin1(), stored.toLower().toLatin1());
    const std::optional<PinHash::Salado> h = PinHash::leerSalado(stored);
    // Uses the salt and the count from the stored text, not kPinIteraciones, so PINs stored under
    // another count still verify after the constant changes. A text that cannot be read as salted
    // gives no value and counts as a mismatch.
    return h && igualesSinAtajo(derivar(pin, h->salt, h->iteraciones), h->hash);
}

bool AuthService::isUsablePinHash(const QString &stored)
{
    return PinHash::usable(stored);
}

// --- Reads for the pages ---

QList<QVariantMap> AuthService::tecnicosActivos()
{
    return SQLiteService::getTecnicos();
}

QList<Tecnico> AuthService::todosLosTecnicos()
{
    return SQLiteService::getTodosLosTecnicos();
}

QHash<qint64, QString> AuthService::nombresDeRol()
{
    return SQLiteService::nombresRolTecnicos();
}

QList<QVariantMap> AuthService::roles()
{
    return SQLiteService::getRoles();
}

std::optional<qint64> AuthService::rolDe(qint64 tecnicoId)
{
    return SQLiteService::rolDeTecnico(tecnicoId);
}

qint64 AuthService::contarAdministradoresActivos()
{
    return SQLiteService::contarAdministradoresActivos();
}

// Lets the login page check the PIN at the right digit. Empty when the length is not known, and
// the page then tries at 4 digits and again at 6.
std::optional<int> AuthService::longitudPin(const QString &nombre)
{
    return SQLiteService::getPinLengthTecnico(nombre);
}

TallerConfig AuthService::tallerParaIngreso()
{
    // The sign-in page shows the workshop before anyone has signed in, so just these keys are
    // read, in one query call, rather than the whole configuration.
    static const QStringList claves = {
        QStringLiteral("taller.nombre_comercial"), QStringLiteral("taller.logo_path"),
        QStringLiteral("taller.pais_codigo"),      QStringLiteral("taller.pais_nombre"),
        QStringLiteral("taller.moneda"),           QStringLiteral("taller.simbolo_moneda"),
    };
    return TallerConfig::fromConfigMap(SQLiteService::getMultipleConfigs(claves));
}

// --- Sign-in ---

bool AuthService::existenTecnicos()
{
    try {
        return SQLiteService::existenTecnicos();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al verificar técnicos: ") + errorText(e));
        return false;
    }
}

// An empty result covers a malformed PIN, an unknown name, a pending wait and a wrong PIN alike;
// the caller asks esperaParaReintentar() to tell the wait apart. Exceptions mean something else: a
// stored PIN that cannot be verified, or a failed read. The session is touched only after every
// check has passed, so a failed attempt leaves an earlier session as it was.
std::optional<Tecnico> AuthService::login(const QString &nombre, const QString &pin)
{
    try {
        // A malformed PIN is turned away before the database is read and does not count as a
        // failed attempt.
        if (!isValidPinFormat(pin)) {
            Log::line(QStringLiteral("❌ Formato de PIN inválido"));
            return std::nullopt;
        }
        const std::optional<QVariantMap> row = SQLiteService::getTecnicoByNombre(nombre);
        if (!row) {
            Log::line(QStringLiteral("❌ Técnico no encontrado: ") + nombre);
            return std::nullopt;
        }
        Tecnico tecnico = Tecnico::fromMap(*row);
        // Has to come before verifyPin(): the cost is written in the stored text, and deriving
        // with an excessive one would hold up the program.
        if (_pinNoVerificable(tecnico.pinHash, nombre))
            throw InputRefusal(kPinNoVerificable);
        const qint64 id = tecnico.id.value_or(-1);
        // The attempts are read once, and the same values go on to _registrarFallo() or
        // _olvidarIntentos(), so the new count builds on what was checked here.
        const Intentos intentos = _intentos(id, *row);
        // Refused before the PIN is even looked at: a waiting technician's PIN cannot be probed.
        if (_esperaRestanteMs(intentos) > 0) {
            Log::line(QStringLiteral("⏳ Demasiados intentos para técnico: ") + nombre);
            return std::nullopt;
        }
        if (!verifyPin(pin, tecnico.pinHash)) {
            _registrarFallo(id, intentos);
            Log::line(QStringLiteral("❌ PIN incorrecto para técnico: ") + nombre);
            return std::nullopt;
        }
        _olvidarIntentos(id, intentos);
        // The plain PIN is at hand only during a sign-in, so this is where a legacy digest can be
        // replaced by the salted form. The session copy takes the new hash too, because
        // changePIN() verifies against that copy. When nothing was replaced, the old digest stays
        // and the sign-in goes on.
        if (isLegacyPinHash(tecnico.pinHash) && tecnico.id) {
            if (const auto nuevo = _actualizarPinLegado(*tecnico.id, pin, tecnico.pinHash))
                tecnico.pinHash = *nuevo;
        }
        // Technician, role name and rights are all set before changed() goes out, so its listeners
        // read the new session. Dropping the rights matters most here: those of a previous
        // technician would otherwise be applied to this one.
        m_tecnicoActual = tecnico;
        m_rolActualNombre = _nombreRol(tecnico);
        m_permisos.reset();
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ Login exitoso: ") + tecnico.nombre + QStringLiteral(" (") + tecnico.rol +
                  QLatin1Char(')'));
        return tecnico;
    } catch (const InputRefusal &) {
        // Refusals are answers for the user, so they pass on without the error line that the
        // handler below writes.
        throw;
    } catch (const std::exception &e) {
        // A file that cannot be read is not a wrong PIN: the page says what happened.
        Log::line(QStringLiteral("❌ Error en login: ") + errorText(e));
        throw;
    }
}

// Returns the new hash only if it was stored. A failure is logged and swallowed, because the PIN
// was already found correct and the change of format can wait for another sign-in.
std::optional<QString> AuthService::_actualizarPinLegado(qint64 id, const QString &pin, const QString &anterior)
{
    try {
        const QString nuevo = hashPinSalted(pin);
        // Only while the row still holds the digest that was checked.
        const int filas = SQLiteService::cambiarPinLegado(id, nuevo, int(pin.size()), anterior);
        // Zero rows means the stored digest changed in the meantime, for example through a new
        // PIN. Reporting the hash anyway would leave the session holding one that the row does not
        // have.
        if (filas == 1)
            return nuevo;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ No se pudo actualizar el formato del PIN: ") + errorText(e));
    }
    return std::nullopt;
}

qint64 AuthService::crearTecnico(const QString &nombre, const QString &pin, const QString &rol, bool activo,
                                 const std::optional<QString> &email, const std::optional<QString> &telefono,
                                 const std::optional<qint64> &rolId)
{
    // Whatever stops exigirAdmin(), no session or no administrator, reaches the caller as the same
    // message; the log keeps the actual cause.
    try {
        exigirAdmin();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al crear técnico: ") + errorText(e));
        throw InputRefusal(QStringLiteral("Solo un administrador puede crear usuarios"));
    }
    return _crearTecnico(nombre, pin, rol, activo, email, telefono, rolId);
}

// Shared last step of crearTecnico(), crearPrimerAdmin() and crearTecnicoAutorizado(). It checks
// the data but not who is asking, so a new caller must do its own authorisation first.
qint64 AuthService::_crearTecnico(const QString &nombre, const QString &pin, const QString &rol, bool activo,
                                  const std::optional<QString> &email, const std::optional<QString> &telefono,
                                  const std::optional<qint64> &rolId)
{
    exigirNombre(nombre);
    if (!isValidPinFormat(pin)) {
        Log::line(QStringLiteral("❌ Formato de PIN inválido"));
        throw InputRefusal(QStringLiteral("El PIN debe tener 4 o 6 dígitos"));
    }
    try {
        if (SQLiteService::getTecnicoByNombre(nombre)) {
            Log::line(QStringLiteral("❌ ") + kNombreOcupado);
            // The add-user dialog's own word for the people it creates.
            throw InputRefusal(QStringLiteral("Ya existe un usuario con ese nombre"));
        }
        const Tecnico tecnico{.nombre = nombre,
                              .pinHash = hashPinSalted(pin),
                              .rol = rol,
                              .activo = activo,
                              .email = email,
                              .telefono = telefono};
        QVariantMap row = tecnico.toMap();
        // An explicit role id wins; otherwise the id is looked up from the rol text. When neither
        // gives one, the row is inserted without setting rol_id.
        const std::optional<qint64> rol_ = rolId ? rolId : SQLiteService::rolPorTexto(rol);
        if (rol_)
            row.insert(QStringLiteral("rol_id"), *rol_);
        // Stored beside the hash, from which the length cannot be recovered; longitudPin() reads
        // it for the login page.
        row.insert(QStringLiteral("pin_length"), pin.size());
        // The user and the role's default rights are stored together or not at all.
        const qint64 id = SQLiteService::insertTecnicoConRol(row, rol_);
        Log::line(QStringLiteral("✅ Técnico creado: ") + nombre + QStringLiteral(" (ID: ") + QString::number(id) +
                  QLatin1Char(')'));
        return id;
    } catch (const InputRefusal &) {
        throw;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al crear técnico: ") + errorText(e));
        throw;
    }
}

// Sets up the first user, when there is no administrator yet who could authorise it. The role is
// fixed to "admin" and the user is active, so the new user can go on to create the others.
qint64 AuthService::crearPrimerAdmin(const QString &nombre, const QString &pin, const std::optional<QString> &email)
{
    if (existenTecnicos()) {
        Log::line(QStringLiteral("❌ Ya existen técnicos en el sistema"));
        throw InputRefusal(QStringLiteral("Ya existen técnicos en el sistema"));
    }
    return _crearTecnico(nombre, pin, QStringLiteral("admin"), true, email, std::nullopt, std::nullopt);
}

// Creates a user from the sign-in page, where nobody has a session. The administrator's PIN is
// checked for this one call, and neither the administrator nor the new user is signed in by it.
qint64 AuthService::crearTecnicoAutorizado(const QString &adminNombre, const QString &adminPin, const QString &nombre,
                                           const QString &pin, const QString &rol)
{
    if (!verificarAdministrador(adminNombre, adminPin)) {
        Log::line(QStringLiteral("❌ Error al crear técnico: autorización de administrador rechazada"));
        throw InputRefusal(QStringLiteral("La autorización del administrador fue rechazada"));
    }
    return _crearTecnico(nombre, pin, rol, true, std::nullopt, std::nullopt, std::nullopt);
}

// Checks name, role and PIN without opening a session. It shares the attempt count with login(),
// so wrong PINs typed here also lengthen the wait on the pad, and the other way round. False means
// refused; a database error is thrown, so the caller can tell the two apart.
bool AuthService::verificarAdministrador(const QString &nombre, const QString &pin)
{
    try {
        const std::optional<QVariantMap> row = SQLiteService::getTecnicoByNombre(nombre);
        // Decided before any attempt is counted: naming a technician who is not an administrator
        // leaves that person's count alone.
        if (!row || row->value(QStringLiteral("rol")).toString() != QLatin1String("admin"))
            return false;
        if (_pinNoVerificable(row->value(QStringLiteral("pin_hash")).toString(), nombre))
            return false;
        const qint64 id = row->value(QStringLiteral("id")).toLongLong();
        const Intentos intentos = _intentos(id, *row);
        if (_esperaRestanteMs(intentos) > 0) {
            Log::line(QStringLiteral("⏳ Demasiados intentos para técnico: ") + nombre);
            return false;
        }
        if (!verifyPin(pin, row->value(QStringLiteral("pin_hash")).toString())) {
            _registrarFallo(id, intentos);
            return false;
        }
        _olvidarIntentos(id, intentos);
        return true;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al verificar administrador: ") + errorText(e));
        throw;
    }
}

// --- Attempt limit ---

bool AuthService::_pinNoVerificable(const QString &guardado, const QString &nombre)
{
    if (!PinHash::demasiadoCostoso(guardado))
        return false;
    Log::line(QStringLiteral("❌ PIN guardado imposible de verificar para técnico: ") + nombre);
    return true;
}

// Replaces the source of the current time for the attempt limit; an empty function goes back to
// the system clock. Deadlines already stored are then measured against the new clock.
void AuthService::setReloj(Reloj reloj)
{
    m_reloj = std::move(reloj);
}

qint64 AuthService::_ahoraMs() const
{
    if (m_reloj)
        return m_reloj().toMSecsSinceEpoch();
    return QDateTime::currentMSecsSinceEpoch();
}

// Attempts that could not be written to the database, by technician id. An id has meaning only
// within one database, so the map is emptied when the path changes; otherwise a wait could pass to
// an unrelated technician of another file.
QHash<qint64, AuthService::Intentos> &AuthService::_sinGuardar()
{
    const QString bd = SQLiteService::databasePath();
    if (bd != m_sinGuardarDe) {
        m_sinGuardar.clear();
        m_sinGuardarDe = bd;
    }
    return m_sinGuardar;
}

// Merges the stored row with what _sinGuardar() still holds and gives the stricter result: 3
// failures in the row and 6 in memory count as 6. It can also write, when it cuts a deadline that
// lies too far ahead, so it is not a pure read.
AuthService::Intentos AuthService::_intentos(qint64 id, const QVariantMap &fila)
{
    Intentos intentos;
    // Keeps a damaged value usable: a negative count becomes 0, and the upper bound of 1,048,576
    // leaves room for the int conversion and for the increment in _registrarFallo().
    intentos.fallos = int(std::clamp<qint64>(fila.value(QStringLiteral("pin_fallos")).toLongLong(), 0, 1 << 20));
    if (const auto hasta = IsoDate::parse(fila.value(QStringLiteral("pin_espera_hasta")).toString()))
        intentos.hastaMs = hasta->toMSecsSinceEpoch();
    // No wait ends further away than the longest one: a deadline beyond that (written while the
    // clock ran ahead, or by hand) counts as the longest wait from the moment it is seen, and
    // is stored so; otherwise setting the clock right would leave the technician waiting a year.
    const qint64 tope = _ahoraMs() + kEsperaMaximaMs;
    // Remembered before the merge, because a row beyond the limit would win the later max() each
    // time and push the deadline forward on every look.
    const bool filaMasAllaDelTope = intentos.hastaMs > tope;
    const auto memoria = _sinGuardar().find(id);
    if (memoria != _sinGuardar().end()) {
        memoria->hastaMs = std::min(memoria->hastaMs, tope);
        intentos.fallos = std::max(intentos.fallos, memoria->fallos);
        // A row this run could not cut keeps the deadline this run gave it.
        intentos.hastaMs = filaMasAllaDelTope ? memoria->hastaMs : std::max(intentos.hastaMs, memoria->hastaMs);
    } else if (filaMasAllaDelTope) {
        // From here the wait runs down normally: the deadline is now a fixed moment. If the write
        // fails, _guardarIntentos() keeps that moment in memory, and the branch above uses it next
        // time.
        intentos.hastaMs = tope;
        _guardarIntentos(id, intentos);
    }
    return intentos;
}

// Zero means the technician may try now, either because no deadline is set or because it has
// passed. The upper bound keeps the wait within the maximum even if the clock moved back since the
// deadline was set.
qint64 AuthService::_esperaRestanteMs(const Intentos &intentos) const
{
    if (intentos.hastaMs <= 0)
        return 0;
    return std::clamp<qint64>(intentos.hastaMs - _ahoraMs(), 0, kEsperaMaximaMs);
}

// Counts one more wrong PIN and, from kIntentosLibres on, sets a new deadline. The count is not
// lowered when a wait ends, so the next wrong PIN after it brings a longer wait; a correct PIN
// clears it.
void AuthService::_registrarFallo(qint64 id, Intentos intentos)
{
    ++intentos.fallos;
    if (intentos.fallos >= kIntentosLibres) {
        // 30 s after the fifth wrong PIN, then twice as long after each further one, up to 15 min.
        const int duplicaciones = std::min(intentos.fallos - kIntentosLibres, 16);
        intentos.hastaMs = _ahoraMs() + std::min(kEsperaInicialMs << duplicaciones, kEsperaMaximaMs);
    }
    _guardarIntentos(id, intentos);
}

void AuthService::_olvidarIntentos(qint64 id, const Intentos &intentos)
{
    if (intentos.fallos == 0 && intentos.hastaMs == 0)
        return; // nothing stored: a sign-in writes nothing
    _guardarIntentos(id, {});
}

// Writes the count and the deadline, and falls back to memory when that fails. It does not throw
// on a failed write, so a database that can be read but not written still allows a sign-in.
void AuthService::_guardarIntentos(qint64 id, Intentos intentos)
{
    intentos.hastaMs = std::min(intentos.hastaMs, _ahoraMs() + kEsperaMaximaMs);
    try {
        // A deadline of 0 is stored as null, which _intentos() reads back as no wait.
        SQLiteService::guardarIntentosPin(
            id, intentos.fallos,
            intentos.hastaMs > 0 ? std::optional<QString>(IsoDate::format(QDateTime::fromMSecsSinceEpoch(intentos.hastaMs)))
                                 : std::nullopt);
        // The row is now current. An entry left behind would still win the max() in _intentos()
        // and bring back a count that was already cleared.
        _sinGuardar().remove(id);
    } catch (const std::exception &e) {
        // The limit still holds for as long as this program runs.
        Log::line(QStringLiteral("⚠️ No se pudo guardar el límite de intentos: ") + errorText(e));
        // Cleared attempts need no entry, since one with zeros adds nothing to the merge.
        if (intentos.fallos == 0 && intentos.hastaMs == 0)
            _sinGuardar().remove(id);
        else
            _sinGuardar().insert(id, intentos);
    }
}

// Seconds left for the page's message. An unknown name and a failed read both give 0, so this
// cannot stand in for the check that login() makes.
int AuthService::esperaParaReintentar(const QString &nombre)
{
    try {
        const std::optional<QVariantMap> row = SQLiteService::getTecnicoByNombre(nombre);
        if (!row)
            return 0;
        const qint64 id = row->value(QStringLiteral("id")).toLongLong();
        const qint64 ms = _esperaRestanteMs(_intentos(id, *row));
        // Rounds up, so that a wait still running does not show as 0: 1 ms gives 1 s, 29,001 ms
        // gives 30 s and 30,000 ms stays 30 s.
        return int((ms + 999) / 1000);
    } catch (const std::exception &) {
        return 0;
    }
}

// --- Profile of the signed-in technician ---

void AuthService::changePIN(const QString &pinActual, const QString &pinNuevo)
{
    try {
        exigirSesion();
        // The current PIN is checked under the sign-in pad's attempt limit: at an unattended
        // session it could otherwise be found by trying every PIN here.
        const qint64 id = m_tecnicoActual->id.value_or(-1);
        // The attempts come from a fresh row, because the session copy dates from sign-in and
        // would miss failures counted since. A missing row reads as no failures.
        const Intentos intentos = _intentos(id, SQLiteService::getTecnicoById(id).value_or(QVariantMap()));
        if (const qint64 ms = _esperaRestanteMs(intentos); ms > 0) {
            Log::line(QStringLiteral("⏳ Demasiados intentos para técnico: ") + m_tecnicoActual->nombre);
            throw InputRefusal(QStringLiteral("Demasiados intentos. Prueba de nuevo en %1 s.").arg((ms + 999) / 1000));
        }
        if (!verifyPin(pinActual, m_tecnicoActual->pinHash)) {
            _registrarFallo(id, intentos);
            throw InputRefusal(QStringLiteral("PIN actual incorrecto"));
        }
        // The current PIN was right, so the count is cleared even if the new PIN is then refused
        // for its format.
        _olvidarIntentos(id, intentos);
        if (!isValidPinFormat(pinNuevo))
            throw InputRefusal(QStringLiteral("El PIN debe tener 4 o 6 dígitos"));
        const QString nuevo = hashPinSalted(pinNuevo);
        SQLiteService::cambiarPinTecnico(id, nuevo, int(pinNuevo.size()));
        // Done after the database write, so a failed write leaves the session on the old PIN.
        // Without it, the next change would be checked against the hash that was just replaced.
        m_tecnicoActual = m_tecnicoActual->copyWith(QDateTime::currentDateTime(), {.pinHash = nuevo});
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ PIN cambiado correctamente"));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error cambiando PIN: ") + errorText(e));
        throw;
    }
}

// Lets technicians edit their own profile without being an administrator. A refusal or failure
// before the write leaves both row and session unchanged, since the session is updated last.
void AuthService::updateTecnicoProfile(const Tecnico &tecnico)
{
    try {
        exigirSesion();
        // The test for an empty id is needed on its own: two empty optionals compare equal, so a
        // record without an id would match a session without one.
        if (!tecnico.id || tecnico.id != m_tecnicoActual->id)
            throw InputRefusal(QStringLiteral("No puedes actualizar otro técnico"));
        exigirNombre(tecnico.nombre);
        // Sign-in finds a technician by name: a second active one of the same name would take it over.
        if (nombreOcupado(tecnico.nombre, tecnico.id))
            throw InputRefusal(kNombreOcupado);
        SQLiteService::updateTecnicoProfile(tecnico);
        // Only what was written is taken over: the role, PIN and active flag of the signed-in
        // record stay as they were read at sign-in, whatever the caller's copy says.
        Tecnico actual = *m_tecnicoActual;
        actual.nombre = tecnico.nombre;
        actual.email = tecnico.email;
        actual.telefono = tecnico.telefono;
        actual.fotoPath = tecnico.fotoPath;
        actual.avatarType = tecnico.avatarType;
        actual.avatarColor = tecnico.avatarColor;
        actual.updatedAt = tecnico.updatedAt;
        m_tecnicoActual = actual;
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ Perfil de técnico actualizado: ") + tecnico.nombre);
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error actualizando perfil: ") + errorText(e));
        throw;
    }
}

// --- Users ---

void AuthService::actualizarTecnico(qint64 id, const DatosUsuario &datos)
{
    // All checks come before the single write, so a refusal leaves the user as they were. The
    // order also matters for exigirAdmin(): the self-deactivation test below reads
    // m_tecnicoActual, which exists only once that call has passed.
    try {
        exigirAdmin();
        exigirNombre(datos.nombre);
        if (datos.pinNuevo && !isValidPinFormat(*datos.pinNuevo))
            throw InputRefusal(QStringLiteral("El PIN debe tener 4 o 6 dígitos"));
        const std::optional<QVariantMap> actual = SQLiteService::getTecnicoById(id);
        if (!actual)
            throw AppError(QStringLiteral("Usuario no encontrado"));
        // A signed-in user who switched themselves off could not sign in again to undo it.
        if (m_tecnicoActual->id == id && !datos.activo)
            throw InputRefusal(kNoDesactivarse);
        // The role decides the rol text: a caller cannot pair an administrator's text with
        // another role (or the other way round).
        QString rol = datos.rol;
        // With a role id, the text is derived from that role and datos.rol is ignored. Without
        // one, the id is looked up from the text and may remain empty.
        std::optional<qint64> rolNuevo = datos.rolId;
        if (rolNuevo) {
            const std::optional<bool> esAdmin = SQLiteService::rolEsAdmin(*rolNuevo);
            if (!esAdmin)
                throw AppError(QStringLiteral("El rol elegido no existe"));
            rol = *esAdmin ? QStringLiteral("admin") : QStringLiteral("tecnico");
        } else {
            rolNuevo = SQLiteService::rolPorTexto(rol);
        }
        // Checked only for a user who will be active; one being switched off may keep a name that
        // an active technician uses.
        if (datos.activo && nombreOcupado(datos.nombre, id))
            throw InputRefusal(kNombreOcupado);
        // Compares the stored state with the wanted one, so both losing the role and being
        // switched off count as leaving. The user is still in the count at this point: with 2
        // active administrators one may leave, with 1 the change is refused.
        const bool eraAdminActivo = actual->value(QStringLiteral("rol")).toString() == QLatin1String("admin") &&
                                    actual->value(QStringLiteral("activo")).toLongLong() == 1;
        const bool sigueAdminActivo = rol == QLatin1String("admin") && datos.activo;
        // Without an active administrator nobody could manage users or restore a backup any more.
        if (eraAdminActivo && !sigueAdminActivo && administradoresActivos() < 2)
            throw InputRefusal(QStringLiteral("El taller necesita al menos un administrador activo"));
        // A new role brings its own default rights; the same role keeps the user's own rows.
        const bool cambiaRol = rolNuevo && rolNuevo != SQLiteService::rolDeTecnico(id);

        // Missing optional values are written as null, so clearing the e-mail or phone in the form
        // also clears it in the row.
        QVariantMap fila{{QStringLiteral("nombre"), datos.nombre},
                         {QStringLiteral("rol"), rol},
                         {QStringLiteral("rol_id"), RowReader::orNull(rolNuevo)},
                         {QStringLiteral("email"), RowReader::orNull(datos.email)},
                         {QStringLiteral("telefono"), RowReader::orNull(datos.telefono)},
                         {QStringLiteral("activo"), datos.activo ? 1 : 0},
                         {QStringLiteral("updated_at"), IsoDate::now()}};
        if (datos.pinNuevo) {
            // An administrator sets the new PIN without knowing the old one. Hash and length go
            // together, because the login page would otherwise check at the wrong digit.
            fila.insert(QStringLiteral("pin_hash"), hashPinSalted(*datos.pinNuevo));
            fila.insert(QStringLiteral("pin_length"), datos.pinNuevo->size());
            // Earlier guesses say nothing about a new PIN.
            fila.insert(QStringLiteral("pin_fallos"), 0);
            fila.insert(QStringLiteral("pin_espera_hasta"), QVariant());
        }
        // The role is passed as the third argument only when it changes; an empty value there
        // leaves the user's own rights in place.
        SQLiteService::updateTecnico(id, fila, cambiaRol ? rolNuevo : std::nullopt);
        // Waits until the update has succeeded. Left in place, the entry in memory would override
        // the zeros just written to the row.
        if (datos.pinNuevo)
            _sinGuardar().remove(id);
        Log::line(QStringLiteral("✅ Usuario actualizado: ") + datos.nombre);
        const bool esActual = m_tecnicoActual && m_tecnicoActual->id == id;
        if (cambiaRol || esActual) {
            // The check and the screens that show the rights must hold the rows just written.
            refrescarPermisos(id);
            // Sent after the cached rights are dropped, so a listener that calls puede() gets them
            // read anew from the database.
            Q_EMIT permisosCambiados(id);
        }
        if (esActual) {
            // An administrator who edits their own row sees the new name and rights at once.
            if (const std::optional<QVariantMap> nuevo = SQLiteService::getTecnicoById(id)) {
                // Read back from the database instead of copied from the form, so the session also
                // takes the derived role text and the new hash. If the row is not found, the
                // session keeps its earlier record.
                m_tecnicoActual = Tecnico::fromMap(*nuevo);
                m_rolActualNombre = _nombreRol(*m_tecnicoActual);
            }
            Q_EMIT changed();
        }
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al actualizar usuario: ") + errorText(e));
        throw;
    }
}

// Requires an administrator, and not for their own row: deleting it would leave a session whose
// technician no longer exists.
void AuthService::eliminarTecnico(qint64 id)
{
    try {
        exigirAdmin();
        if (m_tecnicoActual->id == id)
            throw InputRefusal(QStringLiteral("No podés eliminar tu propio usuario"));
        const std::optional<QVariantMap> actual = SQLiteService::getTecnicoById(id);
        if (!actual)
            throw AppError(QStringLiteral("Usuario no encontrado"));
        if (actual->value(QStringLiteral("rol")).toString() == QLatin1String("admin") &&
            administradoresActivos() < 2)
            throw InputRefusal(QStringLiteral("No podés eliminar el único administrador"));
        SQLiteService::deleteTecnico(id);
        // Otherwise the entry would remain until the database changed, and would apply to a later
        // user if the id were given out again.
        _sinGuardar().remove(id);
        Log::line(QStringLiteral("✅ Usuario eliminado: ") + actual->value(QStringLiteral("nombre")).toString());
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al eliminar usuario: ") + errorText(e));
        throw;
    }
}

// Does nothing without a session, so a second call sends no changed(). The name is logged before
// the reset, and listeners are told once everything is cleared.
void AuthService::logout()
{
    if (!m_tecnicoActual)
        return;
    Log::line(QStringLiteral("🚪 Logout: ") + m_tecnicoActual->nombre);
    m_tecnicoActual.reset();
    m_rolActualNombre.clear();
    m_permisos.reset();
    Q_EMIT changed();
}

// Name of the role for display. A missing name or a failed read falls back to a text made from the
// rol field, so a sign-in does not fail over a label.
QString AuthService::_nombreRol(const Tecnico &tecnico)
{
    try {
        if (tecnico.id)
            if (const std::optional<QString> nombre = SQLiteService::nombreRolTecnico(*tecnico.id))
                return *nombre;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ No se pudo leer el rol del técnico: ") + errorText(e));
    }
    return Tecnico::textoRol(tecnico.rol);
}

// --- Access rights ---

void AuthService::refrescarPermisos(qint64 tecnicoId)
{
    // Only the signed-in technician's rights are cached; for anyone else there is nothing to drop.
    if (m_tecnicoActual && m_tecnicoActual->id == tecnicoId)
        m_permisos.reset();
}

void AuthService::refrescarPermisos()
{
    m_permisos.reset();
}

// Answers whether the session may do this, without throwing. No session gives false and an
// administrator gets true without reading any rows. For others the rights are read once and kept
// until refrescarPermisos(), a sign-in, a sign-out or another database.
bool AuthService::puede(const QString &modulo, AccionPermiso accion) const
{
    if (!m_tecnicoActual)
        return false;
    if (m_tecnicoActual->isAdmin())
        return true;
    if (!m_tecnicoActual->id)
        return false;
    const QString bd = SQLiteService::databasePath();
    // The path is part of the test because the same technician id can carry other rights in
    // another database.
    if (!m_permisos || m_permisosDe != bd) {
        try {
            // Collected in a local list first, so a read that fails halfway does not leave a
            // partial list in the cache.
            QList<Permiso> leidos;
            for (const QVariantMap &r : SQLiteService::getPermisosDe(*m_tecnicoActual->id))
                leidos.append(Permiso::fromMap(r));
            m_permisos = std::move(leidos);
            m_permisosDe = bd;
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ Error cargando permisos: ") + errorText(e));
            // A failed read denies the action, and the empty cache makes the next call try again.
            m_permisos.reset();
            return false;
        }
    }
    // The first row for the module decides; a module without a row is refused.
    for (const Permiso &p : *m_permisos) {
        if (p.modulo == modulo)
            return concede(p, accion);
    }
    return false;
}

// The throwing form of puede(), for operations that must stop. The session is checked first so
// that a signed-out user is told that, rather than that a right is missing.
void AuthService::exigirPermiso(const QString &modulo, AccionPermiso accion) const
{
    exigirSesion();
    if (!puede(modulo, accion))
        throw InputRefusal(textoSinPermiso(modulo, accion));
}

QString AuthService::textoSinPermiso(const QString &modulo, AccionPermiso accion)
{
    return QStringLiteral("No tenés permiso para ") + textoAccion(accion) + QStringLiteral(" en ") +
           nombreModulo(modulo);
}

// Callers may dereference m_tecnicoActual after this returns, because it throws when there is no
// session.
void AuthService::exigirAdmin() const
{
    exigirSesion();
    if (!m_tecnicoActual->isAdmin())
        throw InputRefusal(kSoloAdmin);
}

void AuthService::exigirSesion() const
{
    if (!m_tecnicoActual)
        throw InputRefusal(QStringLiteral("No hay técnico autenticado"));
}
