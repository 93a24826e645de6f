#include "modules/auth/services/auth_service.h"

#include "core/database/sqlite_service.h"
#include "core/utils/app_error.h"
#include "core/utils/iso_date.h"
#include "core/utils/log.h"
#include "core/utils/row_reader.h"
#include "modules/configuracion/models/permiso.h"
#include "modules/configuracion/providers/configuracion_provider.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <array>

namespace {

const QString kPrefijoPbkdf2 = QStringLiteral("pbkdf2_sha256");
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

QByteArray derivar(const QString &pin, const QByteArray &salt, int iteraciones)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt, iteraciones, kHashBytes);
}

// Compares without stopping at the first difference, so the time taken says nothing about how
// much of a guess was right.
bool igualesSinAtajo(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

bool soloDigitos(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

std::optional<QByteArray> base64Estricto(const QString &texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    for (const QChar c : texto) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    auto r = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r || r.decoded.isEmpty())
        return std::nullopt;
    return r.decoded;
}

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

AuthService &AuthService::instance()
{
    static AuthService *s = new AuthService();
    return *s;
}

AuthService::AuthService() : QObject(nullptr) {}

// --- PIN rule and storage ---

bool AuthService::isValidPinFormat(const QString &pin)
{
    return (pin.size() == 4 || pin.size() == 6) && soloDigitos(pin);
}

QString AuthService::hashPin(const QString &pin)
{
    return QString::fromLatin1(QCryptographicHash::hash(pin.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString AuthService::hashPinSalted(const QString &pin)
{
    std::array<quint32, kSaltBytes / sizeof(quint32)> palabras{};
    QRandomGenerator::system()->fillRange(palabras.data(), qsizetype(palabras.size()));
    const QByteArray salt(reinterpret_cast<const char *>(palabras.data()), kSaltBytes);
    const QByteArray hash = derivar(pin, salt, kPinIteraciones);
    return kPrefijoPbkdf2 + QLatin1Char('$') + QString::number(kPinIteraciones) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool AuthService::isLegacyPinHash(const QString &stored)
{
    if (stored.size() != 64)
        return false;
    for (const QChar c : stored) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!hex)
            return false;
    }
    return true;
}

bool AuthService::verifyPin(const QString &pin, const QString &stored)
{
    if (isLegacyPinHash(stored))
        return igualesSinAtajo(hashPin(pin).toLatin1(), stored.toLower().toLatin1());

    const QStringList partes = stored.split(QLatin1Char('$'));
    if (partes.size() != 4 || partes.at(0) != kPrefijoPbkdf2 || !soloDigitos(partes.at(1)) || partes.at(1).size() > 9)
        return false;
    const int iteraciones = partes.at(1).toInt();
    if (iteraciones < 1 || iteraciones > kPinIteracionesMax)
        return false;
    const auto salt = base64Estricto(partes.at(2));
    const auto hash = base64Estricto(partes.at(3));
    if (!salt || !hash || hash->size() != kHashBytes)
        return false;
    return igualesSinAtajo(derivar(pin, *salt, iteraciones), *hash);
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

std::optional<Tecnico> AuthService::login(const QString &nombre, const QString &pin)
{
    try {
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
        if (!verifyPin(pin, tecnico.pinHash)) {
            Log::line(QStringLiteral("❌ PIN incorrecto para técnico: ") + nombre);
            return std::nullopt;
        }
        if (isLegacyPinHash(tecnico.pinHash) && tecnico.id) {
            if (const auto nuevo = _actualizarPinLegado(*tecnico.id, pin, tecnico.pinHash))
                tecnico.pinHash = *nuevo;
        }
        m_tecnicoActual = tecnico;
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ Login exitoso: ") + tecnico.nombre + QStringLiteral(" (") + tecnico.rol +
                  QLatin1Char(')'));
        return tecnico;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error en login: ") + errorText(e));
        return std::nullopt;
    }
}

std::optional<QString> AuthService::_actualizarPinLegado(qint64 id, const QString &pin, const QString &anterior)
{
    try {
        const QString nuevo = hashPinSalted(pin);
        // Only while the row still holds the digest that was checked.
        const int filas = SQLiteService::database().update(
            QStringLiteral("tecnicos"),
            {{QStringLiteral("pin_hash"), nuevo}, {QStringLiteral("pin_length"), pin.size()}},
            QStringLiteral("id = ? AND pin_hash = ?"), {id, anterior});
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
    try {
        if (!isValidPinFormat(pin)) {
            Log::line(QStringLiteral("❌ Formato de PIN inválido"));
            return -1;
        }
        if (SQLiteService::getTecnicoByNombre(nombre)) {
            Log::line(QStringLiteral("❌ Ya existe un técnico con ese nombre"));
            return -1;
        }
        const Tecnico tecnico{.nombre = nombre,
                              .pinHash = hashPinSalted(pin),
                              .rol = rol,
                              .activo = activo,
                              .email = email,
                              .telefono = telefono};
        QVariantMap row = tecnico.toMap();
        if (rolId)
            row.insert(QStringLiteral("rol_id"), *rolId);
        row.insert(QStringLiteral("pin_length"), pin.size());
        const qint64 id = SQLiteService::insertTecnico(row);
        Log::line(QStringLiteral("✅ Técnico creado: ") + nombre + QStringLiteral(" (ID: ") + QString::number(id) +
                  QLatin1Char(')'));
        return id;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al crear técnico: ") + errorText(e));
        return -1;
    }
}

qint64 AuthService::crearPrimerAdmin(const QString &nombre, const QString &pin, const std::optional<QString> &email)
{
    if (existenTecnicos()) {
        Log::line(QStringLiteral("❌ Ya existen técnicos en el sistema"));
        return -1;
    }
    return crearTecnico(nombre, pin, QStringLiteral("admin"), true, email);
}

bool AuthService::verificarAdministrador(const QString &nombre, const QString &pin)
{
    try {
        const std::optional<QVariantMap> row = SQLiteService::getTecnicoByNombre(nombre);
        if (!row || row->value(QStringLiteral("rol")).toString() != QLatin1String("admin"))
            return false;
        return verifyPin(pin, row->value(QStringLiteral("pin_hash")).toString());
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al verificar administrador: ") + errorText(e));
        return false;
    }
}

// --- Profile of the signed-in technician ---

void AuthService::changePIN(const QString &pinActual, const QString &pinNuevo)
{
    try {
        if (!m_tecnicoActual)
            throw AppError(QStringLiteral("No hay técnico autenticado"));
        if (!verifyPin(pinActual, m_tecnicoActual->pinHash))
            throw AppError(QStringLiteral("PIN actual incorrecto"));
        if (!isValidPinFormat(pinNuevo))
            throw AppError(QStringLiteral("El PIN debe tener 4 o 6 dígitos"));
        const QString nuevo = hashPinSalted(pinNuevo);
        SQLiteService::cambiarPinTecnico(m_tecnicoActual->id.value_or(-1), nuevo, int(pinNuevo.size()));
        m_tecnicoActual = m_tecnicoActual->copyWith(QDateTime::currentDateTime(), {.pinHash = nuevo});
        Q_EMIT changed();
        Log::line(QStringLiteral("✅ PIN cambiado correctamente"));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error cambiando PIN: ") + errorText(e));
        throw;
    }
}

void AuthService::updateTecnicoProfile(const Tecnico &tecnico)
{
    try {
        if (!m_tecnicoActual)
            throw AppError(QStringLiteral("No hay técnico autenticado"));
        if (!tecnico.id || tecnico.id != m_tecnicoActual->id)
            throw AppError(QStringLiteral("No puedes actualizar otro técnico"));
        SQLiteService::database().update(QStringLiteral("tecnicos"),
                                         {{QStringLiteral("nombre"), tecnico.nombre},
                                          {QStringLiteral("email"), RowReader::orNull(tecnico.email)},
                                          {QStringLiteral("telefono"), RowReader::orNull(tecnico.telefono)},
                                          {QStringLiteral("foto_path"), RowReader::orNull(tecnico.fotoPath)},
                                          {QStringLiteral("avatar_type"), tecnico.avatarType},
                                          {QStringLiteral("avatar_color"), tecnico.avatarColor},
                                          {QStringLiteral("updated_at"), IsoDate::format(tecnico.updatedAt)}},
                                         QStringLiteral("id = ?"), {*tecnico.id});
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

void AuthService::logout()
{
    if (!m_tecnicoActual)
        return;
    Log::line(QStringLiteral("🚪 Logout: ") + m_tecnicoActual->nombre);
    m_tecnicoActual.reset();
    Q_EMIT changed();
}

// --- Access rights ---

void AuthService::setConfiguracionProvider(ConfiguracionProvider *provider)
{
    m_configuracion = provider;
}

ConfiguracionProvider *AuthService::configuracionProvider() const
{
    return m_configuracion.data();
}

bool AuthService::puede(const QString &modulo, AccionPermiso accion) const
{
    if (!m_tecnicoActual)
        return false;
    if (m_tecnicoActual->isAdmin())
        return true;
    ConfiguracionProvider *provider = m_configuracion.data();
    if (!provider || !m_tecnicoActual->id)
        return false;
    const qint64 id = *m_tecnicoActual->id;
    std::optional<QList<Permiso>> permisos = provider->permisosEnCache(id);
    if (!permisos) {
        // Not cached yet (the settings did not load since sign-in): read and cache them once.
        try {
            permisos = provider->getPermisosTecnico(id);
        } catch (const std::exception &e) {
            Log::line(QStringLiteral("❌ Error cargando permisos: ") + errorText(e));
            return false;
        }
    }
    for (const Permiso &p : *permisos) {
        if (p.modulo == modulo)
            return concede(p, accion);
    }
    return false;
}

void AuthService::exigirPermiso(const QString &modulo, AccionPermiso accion) const
{
    if (!m_tecnicoActual)
        throw AppError(QStringLiteral("No hay técnico autenticado"));
    if (!puede(modulo, accion))
        throw AppError(QStringLiteral("No tenés permiso para ") + textoAccion(accion) + QStringLiteral(" en ") +
                       nombreModulo(modulo));
}

void AuthService::exigirAdmin() const
{
    if (!m_tecnicoActual)
        throw AppError(QStringLiteral("No hay técnico autenticado"));
    if (!m_tecnicoActual->isAdmin())
        throw AppError(QStringLiteral("Solo un administrador puede hacer esto"));
}
