#pragma once

#include "core/database/config_map.h"
#include "core/database/database.h"
#include "shared/models/estado_stock.h"
#include "shared/models/producto.h"
#include "shared/models/cliente.h"
#include "shared/models/equipo.h"
#include "shared/models/orden.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

struct FotoEquipo;
struct CasoTecnico;
struct ImpuestoConfig;
struct NotaDashboard;
struct Permiso;
struct Tecnico;

// Owns the program's one SQLite connection. Static members only; never instantiated.
// Entity operations (technicians, configuration and catalogues, customers, equipment, inventory,
// orders and their figures, parts, dashboard notes and cases) are grouped by area in the
// sqlite_service_*.cpp files: each table has its one owner there, and no SQL is written anywhere
// else.
class SQLiteService {
public:
    SQLiteService() = delete;

    static inline const QString kFileName = QStringLiteral("quorvex.db");

    // Opens "quorvex.db" in the layer's databases folder, creating the schema on a new file and
    // bringing an older or incomplete one up to the current schema, and adds
    // `tecnicos.pin_length` (and the attempt-limit columns) when missing. Logs and rethrows a failure of either; no
    // connection is held afterwards.
    static void initDB();
    // What the last initDB found and did about an interrupted restore (see RestoreFiles::recover),
    // a sentence for the user; none when there was nothing to tell.
    static const std::optional<QString> &avisoInicio() { return s_avisoInicio; }
    // Opens the database file at `path` exactly as start-up opens its own (the same version
    // check, upgrade and schema check; a step a start adds to its file must be added here too,
    // since a new file made by this is also what a restored file's schema is compared with),
    // then closes it; throws AppError (or the layer's error)
    // when the next start could not use it. Uses no shared connection and runs on any thread: a
    // restore runs it on its checked copy before anything is replaced.
    static void prepararArchivo(const QString &path);
    // The same, answering the file open (the caller closes it); Database::kInMemory makes the
    // database a new file would be, in memory only.
    static std::shared_ptr<Database> abrirPreparado(const QString &path);
    // The open connection; throws "Database not initialized. Call initDB() first." when none.
    static Database &database();
    static bool isInitialized() { return s_initialized; }
    // Where the shared connection's data stands (Database::changeStamp); none when no connection
    // is open. Lists kept in memory between page visits compare it to skip reading again.
    static std::optional<Database::ChangeStamp> changeStamp() { return s_db ? s_db->changeStamp() : std::nullopt; }
    // The same once the search index holds every row written so far (it writes when rows were
    // noted): lists that count and read through it compare this one.
    static std::optional<Database::ChangeStamp> selloDeBusqueda();
    // The open file can only be read (its permissions, its folder's, or a newer file format):
    // every save would fail. initDB logs kAvisoSoloLectura then, and the program tells the user.
    static bool soloLectura();
    static inline const QString kAvisoSoloLectura =
        QStringLiteral("El archivo de la base de datos es de solo lectura; revisá los permisos del archivo. "
                       "Podés consultar los datos, pero no se va a guardar ningún cambio.");
    // Full path of the database file.
    static QString databasePath();
    // Closes the connection and deletes the database file; the caller ends the process. Checks no
    // right: SistemaService::resetearFabrica is the operation, for administrators only.
    static void factoryReset();
    // Closes and forgets the connection, leaving the file as it is (tests and tools that open one
    // database after another).
    static void closeDB();
    // Opens the database file again when the connection was closed (a factory reset that failed
    // after closing it); does nothing while it is open. Raises like initDB.
    static void reabrir();
    // Opens an existing database file read-only as the one connection, creating and upgrading
    // nothing (developer tools that read a workshop's file without touching it). Fails when no
    // connection can be made or the file is not a database of this program.
    static void openReadOnly(const QString &path);

    // Unless said otherwise, every operation below fails with "Database not initialized. Call
    // initDB() first." while no connection is open and passes the access layer's errors on.
    // Operations that stamp times write the stamp into the caller's map too.

    // --- Technicians (sqlite_service_tecnicos.cpp) ---
    static bool existenTecnicos();
    // Active technicians by name.
    static RowList getTecnicos();
    // The active technician with exactly this name (case-sensitive, untrimmed).
    static std::optional<QVariantMap> getTecnicoByNombre(const QString &nombre);
    // Nothing when no active technician has the name or its pin_length is NULL.
    static std::optional<int> getPinLengthTecnico(const QString &nombre);
    static qint64 insertTecnico(const QVariantMap &row);
    static int cambiarPinTecnico(qint64 id, const QString &pinHash, int pinLength);
    static int deleteTecnico(qint64 id);
    static std::optional<QVariantMap> getTecnicoById(qint64 id);
    // Every technician, the active ones first, then by name.
    static QList<Tecnico> getTodosLosTecnicos();
    // Whether an active technician other than `excepto` has exactly this name.
    static bool nombreTecnicoOcupado(const QString &nombre, std::optional<qint64> excepto);
    static qint64 contarAdministradoresActivos();
    // The user and, with a role, that role's default rights, in one transaction.
    static qint64 insertTecnicoConRol(const QVariantMap &row, const std::optional<qint64> &rolId);
    // Writes the columns of the map and, with a role, replaces the user's rights by that role's,
    // in one transaction.
    static void updateTecnico(qint64 id, const QVariantMap &fila, const std::optional<qint64> &rolACopiar);
    // Writes the PIN digest and length only while the row still holds `anterior`; answers the
    // rows changed.
    static int cambiarPinLegado(qint64 id, const QString &pinHash, int pinLength, const QString &anterior);
    // The failed PIN attempts and the wait (none: no wait).
    static void guardarIntentosPin(qint64 id, int fallos, const std::optional<QString> &esperaHasta);
    // Writes what a user may change of their own profile: name, e-mail, phone, picture, avatar
    // and updated_at.
    static void updatePerfilTecnico(const Tecnico &tecnico);

    // --- Roles (sqlite_service_tecnicos.cpp) ---
    // Administrator roles first, then by name.
    static RowList getRoles();
    // The role a user's default rights come from: the stored rol_id when it names a role of the
    // same kind as the rol text (administrator or not; the text decides what the user may do),
    // otherwise the role matching the rol text ("admin": the first administrator role; anything
    // else: the role "Técnico", else the first other role). Nothing when no role fits.
    static std::optional<qint64> rolDeTecnico(qint64 tecnicoId);
    static std::optional<qint64> rolPorTexto(const QString &rol);
    // The name of a user's role as the screens show it ("Gerente", "Atención", ...): the name of
    // the role in the user's rol_id when that role is of the kind the rol text says
    // (administrator or not). Keyed by the user's id; users without such a role are absent (the
    // screens then word the rol text, Tecnico::textoRol). One statement.
    static QHash<qint64, QString> nombresRolTecnicos();
    // The same for one user; nothing when no user has the id or their rol_id names no such role.
    static std::optional<QString> nombreRolTecnico(qint64 tecnicoId);
    // Whether the role is an administrator's; none when no role has the id.
    static std::optional<bool> rolEsAdmin(qint64 rolId);
    // Replaces the user's permisos rows by the rows of that role in permisos_rol, in one
    // transaction (a savepoint inside an open one).
    static void copiarPermisosRol(qint64 tecnicoId, qint64 rolId);

    // --- Transactions ---
    // Runs `fn` in one transaction (a savepoint inside an open one): all its writes or none.
    static void enTransaccion(const std::function<void()> &fn);

    // --- Configuration keys (sqlite_service_config.cpp) ---
    // Only the keys that have a row; an empty list answers an empty map.
    static ConfigMap getMultipleConfigs(const QStringList &claves);
    // Inserts missing keys and updates existing ones, all in one transaction or none.
    static void setMultipleConfigs(const ConfigMap &valores);
    // The tax setting in force for order amounts (see ImpuestoConfig).
    static ImpuestoConfig getImpuestoConfig();
    // The stored value of one key as read (NULL stays null); none when the key has no row.
    static std::optional<QVariant> getConfigValor(const QString &clave);
    // Writes the value of a key that has a row (nothing otherwise), and adds the row of a new key.
    static void updateConfigValor(const QString &clave, const QString &valor);
    static void insertConfigValor(const QString &clave, const QString &valor);
    // setMultipleConfigs and the current time into the existing key `claveSello`, in one
    // transaction.
    static void setMultipleConfigsConSello(const ConfigMap &valores, const QString &claveSello);

    // --- Catalogues: equipment types, payment methods, custom order states (sqlite_service_config.cpp) ---
    // `tabla` is one of the catalogue tables, named by the program itself.
    // The active rows by orden, then name (case and accents aside).
    static RowList getCatalogoActivo(const QString &tabla);
    static qint64 insertCatalogo(const QString &tabla, const QVariantMap &fila);
    static void updateCatalogo(const QString &tabla, const QVariant &id, const QVariantMap &fila);
    // Writes each row's orden (by id) and stamps updated_at, in one transaction.
    static void reordenarCatalogo(const QString &tabla, const QList<std::pair<QVariant, int>> &ordenes);
    // Marks the row inactive (it stays for the records that name it).
    static void desactivarCatalogo(const QString &tabla, qint64 id);

    // --- Rights of each user (sqlite_service_config.cpp) ---
    static RowList getPermisos();
    static RowList getPermisosDe(qint64 tecnicoId);
    // Writes each module's rights of the user (updating its row or adding one), in one transaction.
    static void guardarPermisos(qint64 tecnicoId, const QList<Permiso> &permisos);
    static int deletePermisosTecnico(qint64 tecnicoId);

    // --- Customers (sqlite_service_clientes.cpp) ---
    // Every customer by name, case and accents aside (typed list load).
    static QList<Cliente> getClientes();
    // One customer as the customer list shows it: the id and the texts' UTF-8 bytes as stored
    // (empty for NULL), valid only during the call that hands them over.
    struct ClienteListaVista {
        qint64 id = 0;
        QByteArrayView nombre, apellido, telefono, email;
    };
    // Every customer with only what a list of customers shows, handed to `fn` one by one as they
    // are read (in no particular order), after `total` has been told how many there are: the list
    // model copies the bytes into its own storage, with no text object per field. A NULL name or a
    // field that is not text raises the records' error. The customer page opens on it at fifty
    // thousand rows.
    static void leerClientesParaLista(const std::function<void(qsizetype)> &total,
                                      const std::function<void(const ClienteListaVista &)> &fn);
    // At most `limite` customers whose name, surname or phone contains the text, case and accents
    // ignored as every search ignores them: those where one of the three starts with it first,
    // then by name and surname (the intake's lookup, one statement per keystroke). An empty text
    // finds none.
    static QList<Cliente> buscarClientes(const QString &texto, int limite);
    // Every customer's id, name and surname (as stored, UTF-8), phone and e-mail (empty when
    // NULL), handed to `fn` one by one as they are read, in no particular order.
    static void leerContactosClientes(
        const std::function<void(qint64 id, QByteArray &&nombre, QByteArray &&apellido, QString &&telefono,
                                 QString &&email)> &fn);
    // The customer list a page at a time (ClienteListModel): its order is the folded name, then the
    // exact name, then the surname by code point, then the id; its search looks for the folded text
    // in the name, the phone or the e-mail (a search text is folded and trimmed by the list, none
    // shows every customer). Through the search index when it can answer, by the folding otherwise.
    struct ClaveCliente {
        QByteArray orden; // IndiceBusqueda::ordenCliente
        QString nombre;
        QString apellido;
        qint64 id = 0;
    };
    struct ClienteDeLista {
        qint64 id = 0;
        QString nombre, apellido, telefono, email; // "" for NULL
        ClaveCliente clave() const;
    };
    static int contarClientesLista(const std::optional<QString> &consulta);
    // At most `limite` customers after the key; `mostrados` is what the count answered for the
    // same search (a search that leaves few is read by the rows' ids). `desdeElFinal`: those
    // before the key instead (from the end with none), the nearest first.
    static QList<ClienteDeLista> leerPaginaClientes(const std::optional<QString> &consulta, int mostrados,
                                                    const std::optional<ClaveCliente> &despuesDe, int limite,
                                                    bool desdeElFinal = false);
    static QList<ClaveCliente> leerClavesClientes(const std::optional<QString> &consulta, int mostrados,
                                                  const std::optional<ClaveCliente> &despuesDe, int limite,
                                                  bool desdeElFinal = false);
    static std::optional<QVariantMap> getClienteById(qint64 id);
    // Stamps fecha_creacion and ultima_modificacion; a missing or NULL apellido becomes "".
    static qint64 insertCliente(QVariantMap &row);
    static qint64 insertCliente(QVariantMap &&row) { return insertCliente(row); }
    // Stamps ultima_modificacion; columns missing from the map keep their values.
    static int updateCliente(qint64 id, QVariantMap &row);
    static int updateCliente(qint64 id, QVariantMap &&row) { return updateCliente(id, row); }
    // Deletes the customer row only (devices and orders stay).
    static int deleteCliente(qint64 id);
    // What deleteClienteConEquipos removed: rows per table and the photo rows' file paths.
    struct ClienteEliminado {
        int equipos = 0;
        int fotos = 0;
        int estadosFisicos = 0;
        QStringList rutasFotos;
    };
    // Deletes the customer together with its devices and their photo and physical-condition rows,
    // in one transaction. Refuses, deleting nothing, while an order names the customer or one of
    // its devices ("El cliente tiene órdenes asociadas") and when no customer has the id
    // ("Cliente #<id> no encontrado"). The photo files are the caller's to delete, after this
    // has returned.
    static ClienteEliminado deleteClienteConEquipos(qint64 id);

    // --- Equipment intake (sqlite_service_clientes.cpp) ---
    static qint64 insertEquipo(const QVariantMap &row);
    static qint64 insertFotoEquipo(const QVariantMap &row);
    static qint64 insertEstadoFisico(const QVariantMap &row);
    // Names the order the physical-condition row belongs to.
    static void vincularEstadoFisico(qint64 estadoFisicoId, qint64 ordenId);

    // --- Equipment list and deletion (sqlite_service_equipos.cpp) ---
    // A device of the equipment list with its customer's name and surname as stored (none when
    // the customer row is missing or the column is NULL).
    struct EquipoConCliente {
        Equipo equipo;
        std::optional<QString> clienteNombre;
        std::optional<QString> clienteApellido;
    };
    // Every equipment, newest created_at first, with its customer's name (typed list load).
    static QList<EquipoConCliente> getEquiposConCliente();
    // One device as the equipment list holds it: the ids and the texts' UTF-8 bytes as stored, a
    // null view (QByteArrayView::isNull) for NULL; valid only during the call that hands them over.
    // The customer's name and surname are null when the customer row is missing.
    struct EquipoListaVista {
        qint64 id = 0;
        qint64 clienteId = 0;
        QByteArrayView tipo, marca, modelo, numeroSerie, observaciones, createdAt, updatedAt;
        QByteArrayView clienteNombre, clienteApellido;
    };
    // The rows of getEquiposConCliente in the table's own order (by id; sorting them costs the
    // database more than the list), handed to `fn` one by one as they are read after `total` has
    // been told how many there are. Every field passes the same checks as
    // the typed read (both dates must read as dates), which raises the records' error otherwise;
    // the list keeps the bytes and makes text and dates of the rows it shows.
    static void leerEquiposParaLista(const std::function<void(qsizetype)> &total,
                                     const std::function<void(const EquipoListaVista &)> &fn);
    // The equipment list a page at a time: newest created_at first (as stored), devices of the same
    // moment in the order they were added; its search looks for the folded text (untrimmed) in the
    // type, brand, model, serial number or customer's name. As for the customer list.
    struct ClaveEquipo {
        QString creado; // created_at as stored
        qint64 id = 0;
    };
    struct EquipoDeLista : EquipoConCliente {
        QString creado; // created_at as stored
        ClaveEquipo clave() const { return {.creado = creado, .id = equipo.id.value_or(0)}; }
    };
    static int contarEquiposLista(const std::optional<QString> &consulta);
    static QList<EquipoDeLista> leerPaginaEquipos(const std::optional<QString> &consulta, int mostrados,
                                                  const std::optional<ClaveEquipo> &despuesDe, int limite,
                                                  bool desdeElFinal = false);
    static QList<ClaveEquipo> leerClavesEquipos(const std::optional<QString> &consulta, int mostrados,
                                                const std::optional<ClaveEquipo> &despuesDe, int limite,
                                                bool desdeElFinal = false);
    // In one transaction (a savepoint inside an open one): the equipment's rows of fotos_equipos
    // and estado_fisico, then its row of equipos. Orders are not looked at. Answers the photo paths
    // those rows named that no remaining row names, for the caller to delete after the commit.
    static QStringList deleteEquipo(qint64 id);
    static std::optional<QVariantMap> getFotoEquipoById(qint64 id);
    static int deleteFotoEquipo(qint64 id);
    // Whether any row of fotos_equipos names this exact path.
    static bool rutaFotoEnUso(const QString &ruta);
    static std::optional<Equipo> getEquipoById(qint64 id);
    static bool existeEquipo(qint64 id);
    // The customer's devices, newest created_at first.
    static QList<Equipo> getEquiposDeCliente(qint64 clienteId);
    // Whether the customer (none: no customer) has a device with exactly this serial number.
    static bool clienteTieneSerie(const QString &serie, const std::optional<qint64> &clienteId);
    // Writes every field of the device (it has an id); answers the rows changed.
    static int updateEquipo(const Equipo &equipo);
    // The brands of the devices, without blanks, case and accents aside.
    static QStringList getMarcasUsadas();
    // The device's photos, newest fecha_captura first.
    static QList<FotoEquipo> getFotosDeEquipo(qint64 equipoId);
    // Every text a row of `db` holds as the path of a picture (device photos, products,
    // technicians' avatars, the logo keys of the settings), handed to `fn` one by one; the second
    // form reads the database file at `archivo`, opened read-only for it and closed again.
    static void leerRutasDeImagenes(Database &db, const std::function<void(const QString &)> &fn);
    static void leerRutasDeImagenes(const QString &archivo, const std::function<void(const QString &)> &fn);

    // --- Inventory (sqlite_service_inventario.cpp) ---
    static constexpr int kTamanoPaginaProductos = 50;
    // Every product by name, case and accents aside (typed list load).
    static QList<Producto> getProductos();
    // The product with this id; none when there is no such row.
    static std::optional<Producto> getProductoById(qint64 id);
    // Where a page of products ends: the next page starts after this key (the last row's).
    struct ClaveProducto {
        QString nombre;
        qint64 id = 0;
    };
    static ClaveProducto claveProducto(const Producto &p) { return {.nombre = p.nombre, .id = p.id.value_or(0)}; }
    // At most 50 products by name (case and accents aside, then the exact text, then the id), the
    // first page or the one after `despuesDe`; a non-empty search text keeps the products whose
    // name or internal code contains it, case and accents aside for every letter, and the stock
    // filter keeps those in its stock state.
    static QList<Producto> getProductosPaginados(const std::optional<ClaveProducto> &despuesDe = std::nullopt,
                                                 const std::optional<QString> &busqueda = std::nullopt,
                                                 FiltroStock filtro = FiltroStock::todos);
    static int contarProductos(const std::optional<QString> &busqueda = std::nullopt,
                               FiltroStock filtro = FiltroStock::todos);
    // The number of distinct orders whose part lines take this product from stock.
    static int contarOrdenesConProducto(qint64 productoId);
    // Stamps created_at and updated_at. Both refuse (AppError) a price beyond the amount bounds.
    static qint64 insertProducto(QVariantMap &row);
    static qint64 insertProducto(QVariantMap &&row) { return insertProducto(row); }
    // Stamps updated_at.
    static int updateProducto(qint64 id, QVariantMap &row);
    static int updateProducto(qint64 id, QVariantMap &&row) { return updateProducto(id, row); }
    static int deleteProducto(qint64 id);
    static std::optional<Producto> getProductoPorCodigo(const QString &codigo);
    static bool existeProducto(qint64 id);
    // In one transaction: answers how many orders take the product from stock and, when none
    // does, deletes it, telling in `foto` the photo path it had when no other product names it.
    static int deleteProductoSinOrdenes(qint64 id, std::optional<QString> &foto);
    // Every product row by name (case and accents aside), handed to `fn` as it is read.
    static void leerInventarioPorNombre(const std::function<void(const ResultRow &)> &fn);
    // The id of every product by its internal code (those without a code left out).
    static QHash<QString, qint64> getIdsPorCodigoInventario();
    // A stored product's new values: column names from the program's own field list.
    struct CambioInventario {
        qint64 id = 0;
        QList<std::pair<QString, QVariant>> columnas;
    };
    // In one transaction: a new product per entry of `altas` (the values of `columnasAlta`, no
    // photo, created and updated at `sello`), then the changes, each stamping updated_at with
    // `sello`. `avanzar` is called after every row written. A failure writes nothing.
    static void importarInventario(const QStringList &columnasAlta, const QList<QVariantList> &altas,
                                   const QList<CambioInventario> &cambios, const QString &sello,
                                   const std::function<void()> &avanzar);

    // --- Orders and state history (sqlite_service_ordenes.cpp) ---
    // Like every write here, the order writes check no right: the orders module's services
    // (OrdenIngresoService, OrdenEstadoService) check it once for their whole path and call these.
    // Every order, newest fecha_ingreso first, with cliente_nombre, cliente_telefono,
    // cliente_email, equipo_marca, equipo_modelo and equipo_serie joined in (NULL when missing);
    // a typed list load. getOrdenById answers the same row as a map, with cliente_apellido too.
    static QList<Orden> getOrdenes();
    static std::optional<QVariantMap> getOrdenById(qint64 id);
    // Stamps created_at and updated_at (the same text).
    static qint64 insertOrden(QVariantMap &row);
    static qint64 insertOrden(QVariantMap &&row) { return insertOrden(row); }
    // Stamps updated_at. A state is never written here, so that no state changes without its
    // history row: a row holding "estado" is refused (AppError) and nothing is written.
    static int updateOrden(qint64 id, QVariantMap &row);
    static int updateOrden(qint64 id, QVariantMap &&row) { return updateOrden(id, row); }
    // Moves the order from `estadoAnterior` to `estadoNuevo`, with `columnas` written beside the
    // state (stamping updated_at), and appends its row to historial_cambios, in one transaction.
    // `usuario` is the signed-in technician's name; "Admin" is written when none is given. The
    // move is not checked against the state table (the caller's business). Logs and rethrows any
    // failure, and then nothing is written.
    static void cambiarEstadoOrden(qint64 ordenId, const QString &estadoAnterior, const QString &estadoNuevo,
                                   QVariantMap columnas, const std::optional<QString> &usuario);
    // The statement that creates historial_cambios: with the rest of the schema on a new file, at
    // start on a file made before the schema had it.
    static QString sqlCrearHistorialCambios();

    // --- Spare parts of an order (sqlite_service_ordenes.cpp) ---
    // Each of the three part operations runs in one transaction that also moves the stock and
    // recomputes the order's costo_repuestos, subtotal, impuesto, total and costo_total (= total),
    // in cents. A removal that leaves the discount above the new subtotal brings it down to it in
    // the same transaction, so a stored total is never negative. A failure rolls everything back, is logged and rethrown.
    // The insertions store the unit price in cents (99.995 → 100.00) and refuse a quantity outside
    // 1 … 9999, a unit price outside 0 … 999999999.99 and a line (quantity × price) above that
    // (OrdenMontos::errorLinea), writing nothing.
    static qint64 insertRepuestoOrden(qint64 ordenId, qint64 inventarioId, int cantidad, double precioUnitario);
    static qint64 insertRepuestoOrdenManual(qint64 ordenId, const QString &nombre, int cantidad, double precioUnitario);
    // Answers the order's new discount when removing the line had to lower it, else none.
    static std::optional<double> deleteRepuestoOrden(qint64 repuestoId);
    // The order's part lines, newest first, with producto_nombre, producto_codigo,
    // stock_disponible, producto_foto and subtotal. Never throws: logs and answers [] instead.
    static RowList getRepuestosOrden(qint64 ordenId);

    // --- Orders of one device or customer, and one order's amounts (sqlite_service_ordenes.cpp) ---
    // The device's orders, newest created_at first.
    static QList<Orden> getOrdenesDeEquipo(qint64 equipoId);
    static int contarOrdenesEquipo(qint64 equipoId);
    // The orders that name the customer or one of its devices.
    static qint64 contarOrdenesDeCliente(qint64 clienteId);
    // The customer's order rows, newest fecha_ingreso first.
    static RowList getOrdenesDeCliente(qint64 clienteId);
    // What a change of an order's state or amounts starts from; none when no order has the id.
    struct EstadoMontosOrden {
        QString estado;
        double costoManoObra = 0;
        double costoRepuestos = 0;
        double descuento = 0;
    };
    static std::optional<EstadoMontosOrden> getEstadoMontosOrden(qint64 ordenId);

    // --- Order figures of the reports and the dashboard (sqlite_service_ordenes.cpp) ---
    // Days are "yyyy-MM-dd" texts, moments the stored ISO form; "desde" bounds are inclusive,
    // "antesDe" bounds exclusive.
    struct OrdenesDeEstado {
        QString estado; // "" for orders without one
        int cantidad = 0;
        double totalIngresos = 0; // the sum of costo_total
    };
    // Orders per stored state (in no particular order), of the orders taken in within the bounds
    // given.
    static QList<OrdenesDeEstado> contarOrdenesPorEstado(const std::optional<QString> &desde,
                                                         const std::optional<QString> &antesDe);
    struct OrdenesDeDia {
        QString fecha;
        int cantidad = 0;
    };
    // Orders taken in per day from `desde` on, by day.
    static QList<OrdenesDeDia> contarOrdenesPorDia(const QString &desde);
    struct OrdenesDeMes {
        QString mes; // "yyyy-MM"
        int cantidad = 0;
        double ingresos = 0; // costo_total of those ready or delivered
    };
    // Orders taken in per month from `desde` on, by month.
    static QList<OrdenesDeMes> contarOrdenesPorMes(const QString &desde);
    // Orders in an open state (recepcion, en_proceso, listo, suspendido).
    static qint64 contarOrdenesActivas();
    struct Entregadas {
        int completadas = 0; // delivered within the day
        double ingresos = 0; // their costo_total
        std::optional<double> promedioDias; // intake to delivery, over every delivered order
    };
    static Entregadas entregadasDelDia(const QString &dia, const QString &diaSiguiente);
    // Orders in recepcion, en_proceso or listo whose estimated day is before `hoy` (a suspended
    // order waits on purpose: it is not late).
    static qint64 contarOrdenesAtrasadas(const QString &hoy);
    // Orders in recepcion, en_proceso or listo per assigned technician.
    static QMap<QString, int> cargaPorTecnico();
    // Ready orders, and orders in recepcion or en_proceso, last changed before the moment.
    static qint64 contarListasSinCambiosDesde(const QString &momento);
    static qint64 contarAbiertasSinCambiosDesde(const QString &momento);

    // --- Order board (sqlite_service_ordenes.cpp) ---
    // The orders the board shows: those of one technician (none: everybody's) whose reported
    // problem or number contains the search text, case and accents aside.
    struct FiltroTablero {
        std::optional<QString> tecnico;
        QString busqueda;
    };
    // A column: the orders in this state, with `conNulos` those without a state too.
    struct ColumnaTablero {
        QString estado;
        bool conNulos = false;
        // How many cards the column holds under the filter, when the caller knows it (its count):
        // a search that leaves few of a long column reads them through the search index.
        std::optional<int> tarjetas;
    };
    // A card's place in its column: intake date as stored, then id, both descending.
    struct ClaveTablero {
        QString fecha;
        qint64 id = 0;
    };
    // Whether the filter leaves out any order at all.
    static bool filtraTablero(const FiltroTablero &filtro);
    // The filter's orders per stored state (none: without one).
    static void contarTablero(const FiltroTablero &filtro,
                              const std::function<void(const std::optional<QString> &estado, int n)> &fn);
    static int contarOrdenes();
    static qint64 mayorIdOrden();
    // At most `limite` cards of the column, the first or those after `despuesDe`; `ultimaFecha`
    // gets the stored intake date of the last one.
    static QList<Orden> leerPaginaTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                                          const std::optional<ClaveTablero> &despuesDe, int limite,
                                          QString &ultimaFecha);
    // The keys of at most `limite` cards of the column, the first or those after `despuesDe`.
    static void leerClavesTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                                  const std::optional<ClaveTablero> &despuesDe, int limite,
                                  const std::function<void(const ClaveTablero &)> &fn);
    // How many cards of the column come before the key, given how many cards the column holds
    // now (`total`, under the same filter).
    static int contarAntesEnTablero(const ColumnaTablero &columna, const FiltroTablero &filtro,
                                    const ClaveTablero &clave, int total);
    // The technicians named by any order (unsorted).
    static QStringList tecnicosConOrdenes();
    struct ClaveEstadoOrden {
        ClaveTablero clave;
        std::optional<QString> estado;
    };
    static std::optional<ClaveEstadoOrden> getClaveEstadoOrden(qint64 id);
    // Whether the order passes the filter.
    static bool ordenEnTablero(qint64 id, const FiltroTablero &filtro);

    // --- Dashboard notes and technical cases (sqlite_service_dashboard.cpp) ---
    // Newest first.
    static QList<NotaDashboard> getNotasDashboard();
    // Adds the note (a row of the same id is replaced).
    static qint64 insertNotaDashboard(const NotaDashboard &nota);
    static void updateTextoNotaDashboard(qint64 id, const QString &texto);
    static void updateNotaDashboardResuelta(qint64 id, bool resuelta);
    static void deleteNotaDashboard(qint64 id);
    // At most `limite` cases, newest first, whose title, equipment type, fault or solution folded
    // (fold_text) contains `buscado` (folded by the caller) as it is: no character is a wildcard.
    static QList<CasoTecnico> buscarCasosTecnicos(const QString &buscado, int limite);
    static QList<CasoTecnico> getCasosTecnicosRecientes(int limite);
    // Adds the case (a row of the same id is replaced).
    static qint64 insertCasoTecnico(const CasoTecnico &caso);

private:
    // What start-up gives Database::open, and what it does once the file is open.
    static Database::OpenOptions _opcionesApertura();
    static void _onCreate(Database &db, int version);
    static void _onUpgrade(Database &db, int oldVersion, int newVersion);
    static void _agregarColumnaPinLength(Database &db);
    // `tecnicos.pin_fallos` and `pin_espera_hasta` when missing.
    static void _agregarColumnasIntentosPin(Database &db);
    // `historial_cambios` when missing.
    static void _asegurarHistorialCambios(Database &db);
    // Links the physical-condition rows written without their order to the one order of their
    // device, where the device has exactly one.
    static void _vincularEstadosFisicos(Database &db);
    // The index the order board pages its columns by, on files made without it.
    static void _asegurarIndiceTablero(Database &db);
    // The rollback journal (the database one file) on a file another tool switched to
    // write-ahead logging.
    static void _unSoloArchivo(Database &db);
    // The SQL functions of the program's searches on the connection:
    // - fold_match(folded_text, text1, text2, ...): 0 when the folding (TextFold) of none of the
    //   texts contains the already folded text, 1 when one of them starts with it, else 2; NULL
    //   texts are skipped. One call per row, no string built for ASCII texts.
    // - numero_orden(id, fecha_ingreso): an order's number as Orden::numeroOrden writes it (NULL
    //   for a date that does not read).
    static void _registrarFunciones(Database &db);
    static void _registrarFuncionesOrdenes(Database &db);
    // Step of the part transactions: the order's parts cost from its part lines and the amounts
    // that depend on it, in one write of the order row. With `ajustarDescuento` a discount above
    // the new subtotal comes down to it; answers the lowered discount, if any.
    static std::optional<double> _recalcularImportesOrden(Database &db, qint64 ordenId, bool ajustarDescuento);

    static inline std::shared_ptr<Database> s_db;
    static inline bool s_initialized = false;
    static inline std::optional<QString> s_avisoInicio;
};

Q_DECLARE_TYPEINFO(SQLiteService::EquipoConCliente, Q_RELOCATABLE_TYPE);
