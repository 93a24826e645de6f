/*
 * Holds the quick notes and technical cases in memory and notifies listeners through one shared
 * signal, changed. A note write checks the text or the session, runs its statement and then calls
 * cargarNotas, so the list in memory comes from the database and is not patched in place. Case
 * searches and recent cases fill separate lists but share one loading flag and one error text.
 * Loads catch their failures here, while writes let theirs reach the caller.
 */
#include "modules/dashboard/providers/dashboard_provider.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_dashboard.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"
#include "modules/auth/services/auth_service.h"

#include <algorithm>

DashboardProvider::DashboardProvider(QObject *parent) : DashboardProvider(&QDateTime::currentDateTime, parent) {}

// Nothing is read on construction: the lists stay empty until a caller asks for a load. The clock
// is used only to date new notes.
DashboardProvider::DashboardProvider(Reloj reloj, QObject *parent) : QObject(parent), m_reloj(std::move(reloj)) {}

// --- Quick notes ---

QList<NotaDashboard> DashboardProvider::notasPendientes() const
{
    // Copies the matching notes on each call, in the order of m_notas. With notasResueltas it
    // splits the list in two: every note is in exactly one of them.
    QList<NotaDashboard> lista;
    for (const NotaDashboard &n : m_notas)
        if (!n.resuelta)
            lista.append(n);
    return lista;
}

QList<NotaDashboard> DashboardProvider::notasResueltas() const
{
    QList<NotaDashboard> lista;
    for (const NotaDashboard &n : m_notas)
        if (n.resuelta)
            lista.append(n);
    return lista;
}

void DashboardProvider::_setCargandoNotas(bool cargando)
{
    m_cargandoNotas = cargando;
    emit changed();
}

void DashboardProvider::cargarNotas()
{
    // Raised before the read and lowered after it on success and on a caught failure alike, so a
    // load notifies twice. The emptied list is already in place when the second signal goes out.
    _setCargandoNotas(true);
    try {
        m_notas = SQLiteService::getNotasDashboard();
        Log::line(QStringLiteral("✅ ") + QString::number(m_notas.size()) + QStringLiteral(" notas cargadas"));
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al cargar notas: ") + errorText(e));
        m_notas = {};
    }
    _setCargandoNotas(false);
}

namespace {

// The note dialog checks this too; the holder refuses a text that got past it.
const QString kNotaVacia = QStringLiteral("La nota no puede estar vacía");

} // namespace

void DashboardProvider::crearNota(const QString &texto)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty()) {
        Log::line(QStringLiteral("⚠️ Intento de crear nota vacía"));
        throw InputRefusal(kNotaVacia);
    }
    // Raised only after the blank check, so a refused text changes no state and emits nothing.
    _setCargandoNotas(true);
    try {
        // Inside the try, so that a missing session also lowers the flag before the refusal
        // reaches the caller.
        AuthService::instance().exigirSesion();
        const NotaDashboard nota{.texto = limpio, .createdAt = m_reloj(), .resuelta = false};
        const qint64 id = SQLiteService::insertNotaDashboard(nota);
        Log::line(QStringLiteral("✅ Nota creada con ID: ") + QString::number(id));
        // This reload raises and lowers the flag itself, and the line after the try lowers it
        // again: a successful creation emits changed four times. A failed reload does not throw,
        // so the note stays stored although the list is then empty.
        cargarNotas();
    } catch (...) {
        _setCargandoNotas(false);
        throw;
    }
    _setCargandoNotas(false);
}

void DashboardProvider::editarNota(qint64 id, const QString &texto)
{
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty()) {
        Log::line(QStringLiteral("⚠️ Intento de editar nota con texto vacío"));
        throw InputRefusal(kNotaVacia);
    }
    // The session is checked before the statement, so a refusal leaves the row and the list
    // untouched. The loading flag is raised only by the reload.
    AuthService::instance().exigirSesion();
    SQLiteService::updateTextoNotaDashboard(id, limpio);
    Log::line(QStringLiteral("✅ Nota ") + QString::number(id) + QStringLiteral(" editada"));
    cargarNotas();
}

void DashboardProvider::eliminarNota(qint64 id)
{
    AuthService::instance().exigirSesion();
    SQLiteService::deleteNotaDashboard(id);
    Log::line(QStringLiteral("✅ Nota eliminada: ") + QString::number(id));
    cargarNotas();
}

void DashboardProvider::toggleNotaResuelta(qint64 id)
{
    AuthService::instance().exigirSesion();
    // The current mark is read from the loaded list, not from the database, so after a failed
    // notes load no id is found and the call throws.
    const auto nota =
        std::find_if(m_notas.cbegin(), m_notas.cend(), [id](const NotaDashboard &n) { return n.id == id; });
    if (nota == m_notas.cend())
        throw AppError(QStringLiteral("Nota no encontrada"));
    // Taken as a value before the reload, which replaces the list that the iterator points into.
    const bool resuelta = !nota->resuelta;
    SQLiteService::updateNotaDashboardResuelta(id, resuelta);
    Log::line(QStringLiteral("✅ Nota ") + QString::number(id) + QStringLiteral(" marcada como ") +
              (resuelta ? QStringLiteral("resuelta") : QStringLiteral("pendiente")));
    cargarNotas();
}

// --- Technical cases ---

void DashboardProvider::_setLoading(bool loading)
{
    m_isLoading = loading;
    emit changed();
}

void DashboardProvider::_setError(const std::optional<QString> &error)
{
    m_error = error;
    emit changed();
}

void DashboardProvider::limpiarBusqueda()
{
    // Only the results are emptied; an earlier error text and the loading flag stay as they are.
    m_resultadosBusqueda = {};
    emit changed();
}

void DashboardProvider::buscarCasos(const QString &texto)
{
    if (texto.trimmed().isEmpty()) {
        limpiarBusqueda();
        return;
    }
    _setLoading(true);
    m_error.reset();
    try {
        // Both sides are folded as every search is (fold_text: case and accents aside), so
        // "bateria" finds "BATERÍA"; "%", "_" and NUL find themselves.
        m_resultadosBusqueda = SQLiteService::buscarCasosTecnicos(TextFold::fold(texto), 50);
        emit changed();
    } catch (const std::exception &e) {
        // A failed search keeps the results of the previous one. The user's text goes to error()
        // and the log gets its own wording.
        _setError(QStringLiteral("Error al buscar casos: ") + userErrorText(e));
        Log::line(QStringLiteral("❌ Error en buscarCasos: ") + errorText(e));
    }
    _setLoading(false);
}

void DashboardProvider::cargarCasosRecientes()
{
    _setLoading(true);
    m_error.reset();
    try {
        m_casosRecientes = SQLiteService::getCasosTecnicosRecientes(10);
        emit changed();
    } catch (const std::exception &e) {
        _setError(QStringLiteral("Error al cargar casos recientes: ") + userErrorText(e));
        Log::line(QStringLiteral("❌ Error en cargarCasosRecientes: ") + errorText(e));
    }
    _setLoading(false);
}

void DashboardProvider::crearCasoTecnico(const CasoTecnico &caso)
{
    _setLoading(true);
    m_error.reset();
    try {
        // A case is saved while an order is delivered, which needs the right to edit orders.
        AuthService::instance().exigirPermiso(QStringLiteral("ordenes"), AccionPermiso::Editar);
        const qint64 id = SQLiteService::insertCasoTecnico(caso);
        Log::line(QStringLiteral("✅ Caso técnico creado con ID: ") + QString::number(id));
    } catch (...) {
        _setLoading(false);
        throw;
    }
    // Outside the try because a failed reload is no failed save: it leaves its text in error() and
    // the caller sees the creation succeed.
    cargarCasosRecientes();
    _setLoading(false);
}
