#pragma once

#include "shared/models/tecnico.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class ConfiguracionProvider;

// The four rights of the permission matrix, per module.
enum class AccionPermiso { Ver, Crear, Editar, Eliminar };

// Sign-in and the signed-in technician (held in memory only, so every start begins signed out),
// the PIN rule and PIN storage, and the one access-right check of the program. One instance per
// process; every page, the router and the settings holder reach the same one.
//
// PINs are stored as "pbkdf2_sha256$<iterations>$<salt>$<hash>" (Base64 salt and hash, a random
// salt per PIN). Older databases and backups hold the bare SHA-256 hex digest; such a PIN still
// signs in and is rewritten in the salted form at that sign-in.
class AuthService : public QObject {
    Q_OBJECT
public:
    static AuthService &instance();

    // PBKDF2-HMAC-SHA256 rounds of a new PIN hash: one check takes about 70 ms here
    // (bench/pin_hash), so a sign-in stays well under 150 ms on the UI thread.
    static constexpr int kPinIteraciones = 50000;
    // Stored hashes asking for more rounds than this are refused rather than computed.
    static constexpr int kPinIteracionesMax = 1000000;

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

    // Signed in exactly while this is set.
    const std::optional<Tecnico> &tecnicoActual() const { return m_tecnicoActual; }

    // Never raise: false, none or -1 on any failure (the console line tells which).
    bool existenTecnicos();
    std::optional<Tecnico> login(const QString &nombre, const QString &pin);
    qint64 crearTecnico(const QString &nombre, const QString &pin, const QString &rol, bool activo = true,
                        const std::optional<QString> &email = std::nullopt,
                        const std::optional<QString> &telefono = std::nullopt,
                        const std::optional<qint64> &rolId = std::nullopt);
    qint64 crearPrimerAdmin(const QString &nombre, const QString &pin,
                            const std::optional<QString> &email = std::nullopt);
    // An active administrator of that name whose PIN is `pin` (the login page's authorisation of
    // a new technician). Signs nobody in.
    bool verificarAdministrador(const QString &nombre, const QString &pin);

    // Raise their refusals and failures (after logging them).
    void changePIN(const QString &pinActual, const QString &pinNuevo);
    // Writes the profile fields of the signed-in technician's own row: name, e-mail, phone, photo,
    // avatar and the given update time. PIN, role and active flag are never taken from `tecnico`.
    void updateTecnicoProfile(const Tecnico &tecnico);

    void logout();

    // --- Access rights ---
    // The settings holder whose permission cache the check reads; the app root sets it when it
    // creates the holder. Without one, only administrators hold rights.
    void setConfiguracionProvider(ConfiguracionProvider *provider);
    ConfiguracionProvider *configuracionProvider() const;

    // Whether the signed-in technician may do `accion` in `modulo` ("ordenes", "clientes",
    // "inventario", "reportes", "configuracion"): administrators may everything; anybody else
    // needs the matching right in their `permisos` row of that module (no row, no right); nobody
    // signed in may nothing. Never raises.
    bool puede(const QString &modulo, AccionPermiso accion) const;
    bool esAdmin() const { return m_tecnicoActual && m_tecnicoActual->isAdmin(); }
    // The same check for the operations themselves: raise a plain error when it fails.
    void exigirPermiso(const QString &modulo, AccionPermiso accion) const;
    void exigirAdmin() const;

Q_SIGNALS:
    void changed();

private:
    AuthService();
    // Rewrites an old hex digest in the salted form after it matched; a failure only logs.
    std::optional<QString> _actualizarPinLegado(qint64 id, const QString &pin, const QString &anterior);

    std::optional<Tecnico> m_tecnicoActual;
    QPointer<ConfiguracionProvider> m_configuracion;
};
