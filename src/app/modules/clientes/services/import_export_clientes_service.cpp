#include "modules/clientes/services/import_export_clientes_service.h"

#include "core/database/database_error_text.h"
#include "core/database/sqlite_service_clientes.h"
#include "core/database/sqlite_service_conexion.h"
#include "core/utils/app_error.h"
#include "core/utils/csv_writer.h"
#include "core/utils/form_text.h"
#include "core/utils/log.h"
#include "modules/auth/services/auth_service.h"
#include "core/records/cliente.h"
#include "core/utils/importacion_tabular.h"
#include "core/records/largo_maximo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QHash>
#include <QPromise>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <array>
#include <memory>

namespace {

const QString kNombre = QStringLiteral("nombre");
const QString kApellido = QStringLiteral("apellido");
const QString kTelefono = QStringLiteral("telefono");
const QString kEmail = QStringLiteral("email");
const QString kDireccion = QStringLiteral("direccion");
const QString kNotas = QStringLiteral("notas");

enum Campo { Nombre, Apellido, Telefono, Email, Direccion, Notas, kCampos };

// The customer fields of the import: the mapping rows, the suggestion's synonyms, the bounds of
// the customer forms.
const DefinicionImportacion &definicionClientes()
{
    static const DefinicionImportacion d{
        QStringLiteral("clientes"),
        {
            {kNombre, QStringLiteral("Nombre"),
             {"nombre", "name", "cliente", "razon", "razón social"}, true},
            {kApellido, QStringLiteral("Apellido"), {"apellido", "surname", "last name"}},
            {kTelefono, QStringLiteral("Teléfono"),
             {"telefono", "teléfono", "tel", "phone", "celular", "cel", "movil", "móvil"}},
            {kEmail, QStringLiteral("Email"), {"email", "mail", "correo", "e-mail"}},
            {kDireccion, QStringLiteral("Dirección"), {"direccion", "dirección", "address", "domicilio", "calle"}},
            {kNotas, QStringLiteral("Notas"),
             {"notas", "observaciones", "comentarios", "notes", "obs", "comentario"}},
        }};
    return d;
}

// The refusal text when the signed-in technician may not `accion` customers.
std::optional<QString> permisoNegado(AccionPermiso accion = AccionPermiso::Crear)
{
    try {
        AuthService::instance().exigirPermiso(QStringLiteral("clientes"), accion);
        return std::nullopt;
    } catch (const AppError &e) {
        return e.message();
    }
}

// Raises the refusal when the signed-in technician may not create customers.
void exigirPermisoImportar()
{
    if (const std::optional<QString> negado = permisoNegado())
        throw InputRefusal(*negado);
}

// The table of a file, or the refusal of it with its console lines written.
TablaImportacion tablaRegistrada(const std::function<TablaImportacion()> &leer)
{
    try {
        return leer();
    } catch (const ArchivoRechazado &e) {
        e.registrar();
        throw;
    }
}

// The failure that stopped an import, logged, as the sentence the dialog shows.
AppError importacionDetenida(const std::exception &e)
{
    Log::line(QStringLiteral("❌ Error al importar: ") + errorText(e));
    return AppError(QStringLiteral("Error al importar: ") + userErrorText(e));
}

// The customers as stored, looked up by phone and by e-mail in memory. Among several customers
// with the phone or e-mail asked for, the first in SQLiteService::getClientes' order wins: name,
// then surname (UTF-8 byte order, as SQLite compares), then id.
class IndiceClientes {
public:
    struct Entrada {
        QByteArray nombre;
        QByteArray apellido;
        QString telefono; // empty: none
        QString email;    // empty: none
    };

    void cargar()
    {
        m_porId.clear();
        m_porTelefono.clear();
        m_porEmail.clear();
        // This runs on the UI thread before the first row is written: the rows come straight
        // from the statement, without a map per customer.
        SQLiteService::leerContactosClientes(
            [this](qint64 id, QByteArray &&nombre, QByteArray &&apellido, QString &&telefono, QString &&email) {
                poner(id, {std::move(nombre), std::move(apellido), std::move(telefono), std::move(email)});
            });
    }

    std::optional<qint64> buscar(const std::optional<QString> &telefono, const std::optional<QString> &email) const
    {
        std::optional<qint64> mejor;
        auto considerar = [&](const QHash<QString, QList<qint64>> &indice, const std::optional<QString> &clave) {
            if (!clave)
                return;
            const auto it = indice.constFind(*clave);
            if (it == indice.cend())
                return;
            for (qint64 id : *it)
                if (!mejor || antes(id, *mejor))
                    mejor = id;
        };
        considerar(m_porTelefono, telefono);
        considerar(m_porEmail, email);
        return mejor;
    }

    const Entrada &entrada(qint64 id) const { return m_porId.find(id).value(); }

    // Adds the customer, or replaces what was known of it.
    void poner(qint64 id, const Entrada &c)
    {
        if (const auto it = m_porId.constFind(id); it != m_porId.cend()) {
            quitar(m_porTelefono, it->telefono, id);
            quitar(m_porEmail, it->email, id);
        }
        m_porId.insert(id, c);
        if (!c.telefono.isEmpty())
            m_porTelefono[c.telefono].append(id);
        if (!c.email.isEmpty())
            m_porEmail[c.email].append(id);
    }

private:
    bool antes(qint64 a, qint64 b) const
    {
        const Entrada &x = m_porId.find(a).value();
        const Entrada &y = m_porId.find(b).value();
        if (const int n = x.nombre.compare(y.nombre); n != 0)
            return n < 0;
        if (const int s = x.apellido.compare(y.apellido); s != 0)
            return s < 0;
        return a < b;
    }

    static void quitar(QHash<QString, QList<qint64>> &indice, const QString &clave, qint64 id)
    {
        if (clave.isEmpty())
            return;
        auto it = indice.find(clave);
        if (it == indice.end())
            return;
        it->removeOne(id);
        if (it->isEmpty())
            indice.erase(it);
    }

    QHash<qint64, Entrada> m_porId;
    QHash<QString, QList<qint64>> m_porTelefono;
    QHash<QString, QList<qint64>> m_porEmail;
};

// One import of rows already read, written step by step on the UI thread, all of it in one
// transaction: a storage failure (the file busy, the disk full, the file read-only) stops it and
// leaves nothing of it written.
class ImportacionClientes {
public:
    // `tabla`: a table without failure.
    explicit ImportacionClientes(TablaImportacion tabla)
        : m_filas(std::move(tabla.filas)), m_primera(tabla.primeraFilaDatos()), m_siguiente(m_primera)
    {
        const QStringList &campos = ImportExportClientesService::camposCliente();
        for (int c = 0; c < kCampos; ++c)
            m_columnas[c] = tabla.columnas.de(campos[c]);
    }

    int total() const { return int(m_filas.size()) - m_primera; }
    int procesadas() const { return m_siguiente - m_primera; }
    bool terminada() const { return m_siguiente >= m_filas.size(); }

    // Writes the next rows, at most `maxFilas`, and commits after the last one. Raises, with the
    // whole import rolled back, when the customers cannot be read, the technician may no longer
    // import, or the storage fails.
    void paso(int maxFilas)
    {
        try {
            // Read at every step: an asynchronous import outlives a sign-out or a change of rights.
            if (const std::optional<QString> negado = permisoNegado())
                throw AppError(*negado);
            m_sinDerechoEditar = permisoNegado(AccionPermiso::Editar);
            Database &db = SQLiteService::database();
            if (!m_transaccion)
                m_transaccion = std::make_unique<Database::OpenTransaction>(db);
            if (!m_indiceCargado) {
                m_indice.cargar();
                m_indiceCargado = true;
            }
            const int inicio = m_siguiente;
            const int fin = int(std::min<qsizetype>(m_filas.size(), qsizetype(inicio) + std::max(1, maxFilas)));
            for (int i = inicio; i < fin; ++i) {
                fila(db, i);
                m_filas[i] = TabularRow(); // read: its cells go back
            }
            escribirNuevos(db);
            m_siguiente = fin;
            if (terminada())
                m_transaccion->commit();
        } catch (...) {
            if (m_transaccion)
                m_transaccion->rollback();
            m_siguiente = int(m_filas.size()); // nothing more is written
            throw;
        }
    }

    ResultadoImportacion resultado() const
    {
        return {.nuevos = m_contadores.nuevos,
                .actualizados = m_contadores.actualizados,
                .errores = m_contadores.errores,
                .total = m_contadores.nuevos + m_contadores.actualizados,
                .detalleErrores = m_detalleErrores};
    }

private:
    struct Contadores {
        int nuevos = 0;
        int actualizados = 0;
        int errores = 0;
    };

    // A row not imported: counted, and listed with its place in the spreadsheet (row n of the
    // rows read is its row n + 1) and the reason.
    void error(int n, const QString &motivo)
    {
        ++m_contadores.errores;
        m_detalleErrores << QStringLiteral("Fila %1: %2").arg(TablaImportacion::numeroDeFila(n)).arg(motivo);
    }

    void fila(Database &db, int n)
    {
        const TabularRow &row = m_filas[n];
        std::array<std::optional<QString>, kCampos> v;
        for (int c = 0; c < kCampos; ++c)
            v[c] = ImportacionTabular::texto(row, m_columnas[c]);
        if (!v[Nombre]) {
            escribirNuevos(db); // the rows before it first, so that errors and the log keep its order
            error(n, QStringLiteral("El nombre está vacío"));
            return;
        }
        for (int c = 0; c < kCampos; ++c) {
            // The bound the customer forms' fields have too, so that what they saved comes back.
            const QString &campo = ImportExportClientesService::camposCliente()[c];
            if (const std::optional<int> maximo =
                    v[c] ? ImportacionTabular::excedeLargo(definicionClientes(), campo, *v[c]) : std::nullopt) {
                const AppError largo(LargoMaximo::texto(campo, v[c]->size(), *maximo));
                escribirNuevos(db);
                Log::line(QStringLiteral("❌ Error en fila %1: ").arg(n) + errorText(largo));
                error(n, largo.message());
                return;
            }
        }
        if (v[Email] && !FormText::isEmail(*v[Email]))
            v[Email].reset();

        // A row that names a phone or e-mail of a new one still waiting finds it written.
        if ((v[Telefono] && m_telefonosNuevos.contains(*v[Telefono])) ||
            (v[Email] && m_emailsNuevos.contains(*v[Email])))
            escribirNuevos(db);
        const std::optional<qint64> id = m_indice.buscar(v[Telefono], v[Email]);
        if (!id) {
            m_nuevos.append({n,
                             {*v[Nombre], v[Apellido].value_or(QString(QLatin1String(""))), v[Telefono], v[Email],
                              v[Direccion], v[Notas]}});
            if (v[Telefono])
                m_telefonosNuevos.insert(*v[Telefono]);
            if (v[Email])
                m_emailsNuevos.insert(*v[Email]);
            if (m_nuevos.size() == SQLiteService::kClientesPorSentencia)
                escribirNuevos(db);
            return;
        }
        escribirNuevos(db);
        // Updating a stored customer needs the right to edit; the row is an error without it.
        if (m_sinDerechoEditar) {
            Log::line(QStringLiteral("❌ Error en fila %1: ").arg(n) + AppError(*m_sinDerechoEditar).text());
            error(n, *m_sinDerechoEditar);
            return;
        }
        try {
            // Only what the row gives: an empty cell never clears what the customer has.
            QVariantMap valores{{kNombre, *v[Nombre]}};
            const QString *claves[] = {nullptr, &kApellido, &kTelefono, &kEmail, &kDireccion, &kNotas};
            for (int c = Apellido; c < kCampos; ++c)
                if (v[c])
                    valores.insert(*claves[c], *v[c]);
            SQLiteService::updateCliente(*id, valores);
            const IndiceClientes::Entrada antes = m_indice.entrada(*id);
            m_indice.poner(*id, {v[Nombre]->toUtf8(), v[Apellido] ? v[Apellido]->toUtf8() : antes.apellido,
                                 v[Telefono].value_or(antes.telefono), v[Email].value_or(antes.email)});
            ++m_contadores.actualizados;
        } catch (const std::exception &e) {
            filaRechazada(db, n, e);
        }
    }

    // A row whose write raised: counted as an error of its own, unless the storage failed or SQLite
    // gave up the transaction, which stops the import.
    void filaRechazada(const Database &db, int n, const std::exception &e)
    {
        if (isStorageError(e) || db.autocommit())
            throw;
        Log::line(QStringLiteral("❌ Error en fila %1: ").arg(n) + errorText(e));
        error(n, userErrorText(e));
    }

    void anotarNuevo(qint64 id, const SQLiteService::ClienteNuevo &c)
    {
        m_indice.poner(
            id, {c.nombre.toUtf8(), c.apellido.toUtf8(), c.telefono.value_or(QString()), c.email.value_or(QString())});
        ++m_contadores.nuevos;
    }

    // Writes the new customers waiting, in one statement: most rows of a file are new ones, and
    // SQLite's work per statement (its journal, the triggers' set-up) would cost more than the
    // rows. One that the statement refuses is found by writing them one by one.
    void escribirNuevos(const Database &db)
    {
        if (m_nuevos.isEmpty())
            return;
        const QList<Nuevo> nuevos = std::exchange(m_nuevos, {});
        m_telefonosNuevos.clear();
        m_emailsNuevos.clear();
        QList<SQLiteService::ClienteNuevo> clientes;
        clientes.reserve(nuevos.size());
        for (const Nuevo &nuevo : nuevos)
            clientes.append(nuevo.cliente);
        try {
            const QList<qint64> ids = SQLiteService::insertClientes(clientes);
            for (qsizetype i = 0; i < ids.size(); ++i)
                anotarNuevo(ids[i], clientes[i]);
            return;
        } catch (const std::exception &e) {
            if (isStorageError(e) || db.autocommit())
                throw;
        }
        for (const Nuevo &nuevo : nuevos) {
            const SQLiteService::ClienteNuevo &c = nuevo.cliente;
            try {
                QVariantMap valores = SQLiteService::filaCliente(c);
                anotarNuevo(SQLiteService::insertCliente(valores), c);
            } catch (const std::exception &e) {
                filaRechazada(db, nuevo.fila, e);
            }
        }
    }

    // A new customer not written yet, with its row.
    struct Nuevo {
        int fila;
        SQLiteService::ClienteNuevo cliente;
    };

    TabularRows m_filas;
    std::array<std::optional<int>, kCampos> m_columnas;
    int m_primera;
    int m_siguiente;
    Contadores m_contadores;
    IndiceClientes m_indice;
    bool m_indiceCargado = false;
    // Why stored customers may not be updated in this step; none when they may.
    std::optional<QString> m_sinDerechoEditar;
    std::unique_ptr<Database::OpenTransaction> m_transaccion;
    QStringList m_detalleErrores;
    // New customers read and not written yet (at most SQLiteService::kClientesPorSentencia), with
    // their phones and e-mails.
    QList<Nuevo> m_nuevos;
    QSet<QString> m_telefonosNuevos;
    QSet<QString> m_emailsNuevos;
};

// Imports the rows of a table on the calling thread; raises what stopped it (logged).
ResultadoImportacion importarTabla(TablaImportacion tabla, const ImportExportClientesService::Progreso &progreso = {});

// Runs one step of an asynchronous import and schedules the next on the event loop.
struct ImportacionEnCurso {
    ImportacionClientes importacion;
    int filasPorPaso;
    std::shared_ptr<QPromise<ResultadoImportacion>> promesa;
};

void terminar(QPromise<ResultadoImportacion> &promesa, const ResultadoImportacion &resultado)
{
    promesa.addResult(resultado);
    promesa.finish();
}

void fallar(QPromise<ResultadoImportacion> &promesa, std::exception_ptr fallo)
{
    promesa.setException(fallo);
    promesa.finish();
}

void continuar(const std::shared_ptr<ImportacionEnCurso> &estado)
{
    try {
        estado->importacion.paso(estado->filasPorPaso);
    } catch (const std::exception &e) {
        fallar(*estado->promesa, std::make_exception_ptr(importacionDetenida(e)));
        return;
    }
    estado->promesa->setProgressValue(estado->importacion.procesadas());
    if (estado->importacion.terminada()) {
        terminar(*estado->promesa, estado->importacion.resultado());
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [estado] { continuar(estado); });
}

// What the worker read: the table, or why the file cannot be imported (its lines not written yet).
struct TablaLeida {
    TablaImportacion tabla;
    std::exception_ptr rechazo;
};


} // namespace

const QStringList &ImportExportClientesService::camposCliente()
{
    static const QStringList campos = definicionClientes().claves();
    return campos;
}

std::optional<FileAnalysisResult> ImportExportClientesService::analizarConMotivo(const QString &filePath)
{
    if (filePath.isEmpty())
        return std::nullopt;
    QStringList logLines;
    const auto escribir = qScopeGuard([&logLines] {
        for (const QString &l : std::as_const(logLines))
            Log::line(l);
    });
    return ImportacionTabular::analizar(filePath, definicionClientes(), &logLines, false);
}

QFuture<std::optional<FileAnalysisResult>> ImportExportClientesService::analizarConMotivoAsync(const QString &filePath)
{
    // Through a promise, so that the future carries the reason as it was raised.
    auto promesa = std::make_shared<QPromise<std::optional<FileAnalysisResult>>>();
    QFuture<std::optional<FileAnalysisResult>> futuro = promesa->future();
    promesa->start();
    QThreadPool::globalInstance()->start([promesa, filePath] {
        try {
            promesa->addResult(analizarConMotivo(filePath));
        } catch (...) {
            promesa->setException(std::current_exception());
        }
        promesa->finish();
    });
    return futuro;
}

const DefinicionImportacion &ImportExportClientesService::definicion()
{
    return definicionClientes();
}

std::optional<int> ImportExportClientesService::indiceColumna(const QStringList &headers,
                                                        const std::optional<QString> &header)
{
    return ImportacionTabular::indiceColumna(headers, header);
}

VistaPreviaClientes ImportExportClientesService::vistaPrevia(const FileAnalysisResult &analisis, const MapeoClientes &mapeo)
{
    VistaPreviaClientes vista;
    QList<std::optional<int>> columnas;
    for (const QString &campo : camposCliente()) {
        const std::optional<QString> header = mapeo.value(campo);
        if (!header)
            continue;
        vista.campos.append(campo);
        columnas.append(indiceColumna(analisis.headers, header));
    }
    for (const TabularRow &row : analisis.previewRows) {
        QStringList textos;
        for (const std::optional<int> &columna : std::as_const(columnas)) {
            if (!columna || *columna >= row.size() || row[*columna].isNull())
                textos.append(QStringLiteral("-"));
            else
                textos.append(TabularData::cellText(row[*columna]));
        }
        vista.filas.append(textos);
    }
    return vista;
}

ResultadoImportacion ImportExportClientesService::importarFilas(const MapeoClientes &mapeo, const TabularRows &filas,
                                                          const Progreso &progreso)
{
    exigirPermisoImportar();
    return importarTabla(
        tablaRegistrada([&] { return ImportacionTabular::tablaDeFilas(filas, mapeo, definicionClientes(), false); }),
        progreso);
}

namespace {

ResultadoImportacion importarTabla(TablaImportacion tabla, const ImportExportClientesService::Progreso &progreso)
{
    try {
        ImportacionClientes importacion(std::move(tabla));
        while (!importacion.terminada()) {
            importacion.paso(ImportExportClientesService::kFilasPorPaso);
            if (progreso)
                progreso(importacion.procesadas(), importacion.total());
        }
        return importacion.resultado();
    } catch (const std::exception &e) {
        throw importacionDetenida(e);
    }
}

} // namespace

ResultadoImportacion ImportExportClientesService::importarConMapeo(const MapeoClientes &mapeo, const QString &filePath)
{
    exigirPermisoImportar();
    return importarTabla(
        tablaRegistrada([&] { return ImportacionTabular::tabla(filePath, mapeo, definicionClientes(), false); }));
}

QFuture<ResultadoImportacion> ImportExportClientesService::importarConMapeoAsync(const MapeoClientes &mapeo,
                                                                           const QString &filePath, int filasPorPaso)
{
    if (const std::optional<QString> negado = permisoNegado())
        return QtFuture::makeExceptionalFuture<ResultadoImportacion>(std::make_exception_ptr(InputRefusal(*negado)));

    auto *vigia = new QFutureWatcher<TablaLeida>();
    auto promesa = std::make_shared<QPromise<ResultadoImportacion>>();
    QFuture<ResultadoImportacion> futuro = promesa->future();
    promesa->start();
    QObject::connect(vigia, &QFutureWatcherBase::finished, vigia, [vigia, promesa, filasPorPaso] {
        vigia->deleteLater();
        TablaLeida leida = vigia->result();
        if (leida.rechazo) {
            try {
                ArchivoRechazado::relanzar(leida.rechazo);
            } catch (...) {
                fallar(*promesa, std::current_exception());
            }
            return;
        }
        auto estado = std::shared_ptr<ImportacionEnCurso>(
            new ImportacionEnCurso{ImportacionClientes(std::move(leida.tabla)), filasPorPaso, promesa});
        estado->promesa->setProgressRange(0, estado->importacion.total());
        estado->promesa->setProgressValue(0);
        continuar(estado);
    });
    // The worker hands its refusal over as a value: its lines are written here, on the UI thread.
    vigia->setFuture(QtConcurrent::run([filePath, mapeo] {
        TablaLeida leida;
        try {
            leida.tabla = ImportacionTabular::tabla(filePath, mapeo, definicionClientes(), false);
        } catch (...) {
            leida.rechazo = std::current_exception();
        }
        return leida;
    }));
    return futuro;
}

QString ImportExportClientesService::carpetaExportacion()
{
    const QString descargas = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!descargas.isEmpty())
        return descargas;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString ImportExportClientesService::exportarClientesCSV()
{
    return exportarClientesCSV(carpetaExportacion(), QDateTime::currentMSecsSinceEpoch());
}

QString ImportExportClientesService::exportarClientesCSV(const QString &carpeta, qint64 msDesdeEpoch)
{
    QList<QStringList> registros{camposCliente()};
    QList<Cliente> clientes;
    try {
        clientes = SQLiteService::getClientes();
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al exportar: ") + errorText(e));
        throw AppError(QStringLiteral("Error al exportar clientes"));
    }
    if (clientes.isEmpty())
        throw AppError(QStringLiteral("No hay clientes para exportar"));
    registros.reserve(clientes.size() + 1);
    for (const Cliente &c : clientes) {
        registros.append({c.nombre, c.apellido.value_or(QString()), c.telefono.value_or(QString()),
                          c.email.value_or(QString()), c.direccion.value_or(QString()), c.notas.value_or(QString())});
    }
    try {
        if (carpeta.isEmpty())
            throw AppError(QStringLiteral("No se pudo guardar el archivo: falta la carpeta de destino"));
        const QString ruta = QDir(carpeta).filePath(QStringLiteral("clientes_export_%1.csv").arg(msDesdeEpoch));
        CsvWriter::writeFile(ruta, registros);
        return ruta;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("❌ Error al exportar: ") + errorText(e));
        const auto *app = dynamic_cast<const AppError *>(&e);
        throw AppError(app ? app->message() : QStringLiteral("Error al exportar clientes"));
    }
}
