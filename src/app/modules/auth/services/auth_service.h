#pragma once

#include "core/utils/pin_hash.h"
#include "core/utils/reloj.h"
#include "core/records/accion_permiso.h"
#include "core/records/permiso.h"
#include "core/records/taller_config.h"
#include "core/records/tecnico.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// Sign-in and the signed-in technician (held in memory only, so every start begins signed out),
// the PIN rule and PIN storage, and the one access-right check of the program. One instance per
// process; every page, the router and the settings holder reach the same one. The rights are its
// own: it reads the stored rows through the data layer and keeps them; whoever writes them tells it.
//
// PINs are stored as "pbkdf2_sha256$<iterations>$<salt>$<hash>" (Base64 salt and hash, a random
// salt per PIN). Older databases and backups hold the bare SHA-256 hex digest; such a PIN still
// signs in and is rewritten in the salted form at that sign-in.
//
// A four-digit PIN falls to a script on the PIN pad in minutes, so wrong PINs are limited per
// technician: after kIntentosLibres wrong PINs in a row every further try of that technician
// waits (30 s, doubling up to 15 min) and is refused unchecked until then; a right PIN clears the
// count. The count and the end of the wait are stored in the technician's row (pin_fallos,
// pin_espera_hasta), so a restart keeps them; when the row cannot be written (a read-only or busy
// file) this run keeps them in memory instead. No wait ends more than the longest wait from now,
// whatever the clock said when it was stored. The administrator's authorisation of the login
// page counts against the administrator the same way, and so does the current PIN that a PIN
// change asks for.
//
// Users are written only here: creating one needs a signed-in administrator (except the first
// administrator, and the login page's creation authorised by an administrator's PIN in the same
// call); editing and deleting others need an administrator; names stay unique among active users.
class AuthService : public QObject {
    Q_OBJECT
public:
    static AuthService &instance();

    static constexpr int kIntentosLibres = 5;
    static constexpr qint64 kEsperaInicialMs = 30 * 1000;
    static constexpr qint64 kEsperaMaximaMs = PinHash::kEsperaMaximaMs;

    // PBKDF2-HMAC-SHA256 rounds of a new PIN hash: one check takes about 70 ms here
    // (bench/pin_hash), so a sign-in stays well under 150 ms on the UI thread.
    static constexpr int kPinIteraciones = 50000;
    // Stored hashes asking for more rounds than this are refused rather than computed.
    static constexpr int kPinIteracionesMax = PinHash::kIteracionesMax;

    // Exactly 4 or 6 ASCII digits.
    static bool isValidPinFormat(const QString &pin);
    // The old unsalted form: SHA-256 of the UTF-8 PIN as 64 lower-case hex characters. Only for
    // reading older data; new PINs are stored with hashPinSalted.
    static QString hashPin(const QString &pin);
    // The stored form of a new or changed PIN, with a fresh random salt.
    static QString hashPinSalted(const QString &pin);
    // Whether `pin` matches `stored`, in the salted form or the old hex digest. Malformed stored
    // text matches nothing.
    static bool verifyPin(const QString &pin, const QString &stored);
    // True for the old bare hex digest.
    static bool isLegacyPinHash(const QString &stored);
    // Whether some PIN could match `stored` (a well-formed stored form of either kind).
    static bool isUsablePinHash(const QString &stored);

    // Signed in exactly while this is set.
    const std::optional<Tecnico> &tecnicoActual() const { return m_tecnicoActual; }
    // The name of the signed-in user's role in `roles` ("Gerente", "Atención", ...), read at
    // sign-in and when the user's own row is edited, so that screens show it without a read;
    // empty while nobody is signed in.
    const QString &rolActualNombre() const { return m_rolActualNombre; }

    // Never raise: false or none on any failure (the console line tells which).
    bool existenTecnicos();

    // What the pages that list users and roles read; the data layer's failures pass through, each
    // page words its own.
    // Active technicians by name.
    QList<QVariantMap> tecnicosActivos();
    // Every technician, the active ones first, then by name.
    QList<Tecnico> todosLosTecnicos();
    // The name of each user's role as the screens show it, by user id (users whose role the
    // screens word from the rol text are absent).
    QHash<qint64, QString> nombresDeRol();
    // Administrator roles first, then by name.
    QList<QVariantMap> roles();
    // The role a user's default rights come from; none when no role fits.
    std::optional<qint64> rolDe(qint64 tecnicoId);
    qint64 contarAdministradoresActivos();
    // The stored number of digits of an active technician's PIN; none when unknown.
    std::optional<int> longitudPin(const QString &nombre);
    // What the sign-in page shows of the workshop: its name, logo, country and currency.
    TallerConfig tallerParaIngreso();
    // None also while the technician must wait after too many wrong PINs (see esperaParaReintentar).
    // Raises (logged) when the technicians cannot be read: that is no wrong PIN. Raises an
    // InputRefusal with kPinNoVerificable, counting no failure, when the stored PIN asks for more
    // work to check than the program ever stores (it is not computed).
    std::optional<Tecnico> login(const QString &nombre, const QString &pin);
    inline static const QString kPinNoVerificable =
        QStringLiteral("Tu PIN guardado no se puede verificar. Pedile a un administrador que te asigne uno nuevo.");

    // The creations answer the new user's id. They raise (after logging) an InputRefusal with the
    // sentence for what they refuse (a caller without the right, a PIN not of 4 or 6 digits, a
    // name an active user has) and the storage's failure as it came.
    // Needs a signed-in administrator (the settings' add-user dialog). Every creation path stores
    // the user's role (rol_id; from the rol text when none is given) and copies that role's rows of
    // permisos_rol into permisos, together with the user's row.
    qint64 crearTecnico(const QString &nombre, const QString &pin, const QString &rol, bool activo = true,
                        const std::optional<QString> &email = std::nullopt,
                        const std::optional<QString> &telefono = std::nullopt,
                        const std::optional<qint64> &rolId = std::nullopt);
    // Only while no active technician exists (the first-run wizard).
    qint64 crearPrimerAdmin(const QString &nombre, const QString &pin,
                            const std::optional<QString> &email = std::nullopt);
    // The login page's "Agregar Técnico": creates the technician only when `adminPin` is the PIN of
    // the active administrator `adminNombre` (a try of the attempt limit). Signs nobody in.
    qint64 crearTecnicoAutorizado(const QString &adminNombre, const QString &adminPin, const QString &nombre,
                                  const QString &pin, const QString &rol);
    // An active administrator of that name whose PIN is `pin`, under the attempt limit (a stored
    // PIN too costly to check is false without counting). Signs nobody in. Raises (logged) when
    // the technicians cannot be read.
    bool verificarAdministrador(const QString &nombre, const QString &pin);

    // Whole seconds (rounded up) the active technician `nombre` must wait before a PIN of theirs is
    // checked again; 0 when one may be tried now or nobody has that name. Never raises.
    int esperaParaReintentar(const QString &nombre);
    // The clock of the attempt limit (its milliseconds since the epoch); an empty one restores the
    // system clock.
    void setReloj(Reloj reloj);

    // Raise their refusals and failures (after logging them). changePIN checks the current PIN
    // under the attempt limit: while the technician waits it is refused unchecked ("Demasiados
    // intentos. Prueba de nuevo en N s.").
    void changePIN(const QString &pinActual, const QString &pinNuevo);
    // Writes the profile fields of the signed-in technician's own row: name, e-mail, phone, photo,
    // avatar and the given update time. PIN, role and active flag are never taken from `tecnico`.
    // A name that another active technician has is refused.
    void updateTecnicoProfile(const Tecnico &tecnico);

    // --- Users (the settings' users page; administrators only; raise their refusals) ---
    // What the edit-user dialog writes of another user's row.
    struct DatosUsuario {
        QString nombre;
        QString rol = QStringLiteral("tecnico"); // "admin" or "tecnico"; only read without a rolId
        std::optional<qint64> rolId;
        std::optional<QString> email;
        std::optional<QString> telefono;
        bool activo = true;
        // A new PIN (4 or 6 digits) to store; none keeps the stored one.
        std::optional<QString> pinNuevo;
    };
    // Refuses a name that another active user has, switching off one's own user, and leaving the
    // workshop without an active administrator. A given rolId decides the rol text. A change of
    // role replaces the user's permisos rows by the new role's rows of permisos_rol, in the same
    // transaction as the row; the same role keeps the user's own rows. When `id` is the signed-in
    // user, the signed-in record and the rights are read again at once; a change of role or of
    // the signed-in user's row is announced by permisosCambiados.
    void actualizarTecnico(qint64 id, const DatosUsuario &datos);
    // Refuses the signed-in user's own row and the last active administrator.
    void eliminarTecnico(qint64 id);

    void logout();

    // --- Access rights ---
    // Whether the signed-in technician may do `accion` in `modulo` ("ordenes", "clientes",
    // "inventario", "reportes", "configuracion"): administrators may everything; anybody else
    // needs the matching right in their `permisos` row of that module (no row, no right); nobody
    // signed in may nothing. The signed-in technician's rows are read at the first check after
    // sign-in and kept until refrescarPermisos; a failed read grants nothing and keeps nothing.
    // Never raises.
    bool puede(const QString &modulo, AccionPermiso accion) const;
    bool esAdmin() const { return m_tecnicoActual && m_tecnicoActual->isAdmin(); }
    // The same check for the operations themselves: raise an InputRefusal when it fails.
    void exigirPermiso(const QString &modulo, AccionPermiso accion) const;
    void exigirAdmin() const;
    // Their refusals: "No tenés permiso para crear en Órdenes", "Solo un administrador puede hacer esto".
    static QString textoSinPermiso(const QString &modulo, AccionPermiso accion);
    inline static const QString kSoloAdmin = QStringLiteral("Solo un administrador puede hacer esto");
    // Somebody is signed in (writes open to every technician, such as the dashboard's notes).
    void exigirSesion() const;
    // The stored rights of `tecnicoId` were written (the settings' permission matrix): the next
    // check reads them again. Without an id: anybody's may have changed (the settings read them
    // all again).
    void refrescarPermisos(qint64 tecnicoId);
    void refrescarPermisos();

Q_SIGNALS:
    void changed();
    // A user's rows of permisos were replaced by a role change here; screens that show them read
    // them again.
    void permisosCambiados(qint64 tecnicoId);

private:
    AuthService();
    // Rewrites an old hex digest in the salted form after it matched; a failure only logs.
    std::optional<QString> _actualizarPinLegado(qint64 id, const QString &pin, const QString &anterior);
    // crearTecnico without the right check, for the callers that checked in their own way.
    qint64 _crearTecnico(const QString &nombre, const QString &pin, const QString &rol, bool activo,
                         const std::optional<QString> &email, const std::optional<QString> &telefono,
                         const std::optional<qint64> &rolId);

    // --- Attempt limit ---
    // A stored PIN that is refused unchecked (PinHash::demasiadoCostoso): no try on it is a wrong
    // PIN. Logs it.
    static bool _pinNoVerificable(const QString &guardado, const QString &nombre);
    struct Intentos {
        int fallos = 0;     // wrong PINs in a row
        qint64 hastaMs = 0; // no PIN of this technician is checked before this time (ms since the epoch)
    };
    qint64 _ahoraMs() const;
    // What the technician's row (`fila`, as read) holds, or what this run kept because the row could
    // not be written, whichever is stricter; a deadline further than the longest wait from now is
    // cut to it (and the row rewritten).
    Intentos _intentos(qint64 id, const QVariantMap &fila);
    // The wait left, never longer than the longest wait (a clock set back, a row written by hand).
    qint64 _esperaRestanteMs(const Intentos &intentos) const;
    void _registrarFallo(qint64 id, Intentos intentos);
    void _olvidarIntentos(qint64 id, const Intentos &intentos);
    // Never stores a deadline further than the longest wait from now.
    void _guardarIntentos(qint64 id, Intentos intentos);
    // Counts this run could not store, of the database file now open: ids of another file are
    // other people.
    QHash<qint64, Intentos> &_sinGuardar();

    // The role name of `tecnico` for rolActualNombre; never raises (Tecnico::textoRol when the
    // role cannot be read or the user's rol_id names none).
    static QString _nombreRol(const Tecnico &tecnico);

    std::optional<Tecnico> m_tecnicoActual;
    QString m_rolActualNombre;
    // The signed-in technician's rows of permisos, of the database file in m_permisosDe; none
    // until the first check reads them.
    mutable std::optional<QList<Permiso>> m_permisos;
    mutable QString m_permisosDe;
    QHash<qint64, Intentos> m_sinGuardar;
    QString m_sinGuardarDe; // the database file m_sinGuardar belongs to
    Reloj m_reloj;
};
