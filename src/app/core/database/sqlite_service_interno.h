#pragma once

#include "core/database/database.h"

#include <QString>
#include <memory>
#include <optional>

// What only the data layer's own files use: the start-up steps, the SQL functions, the parts
// amounts step and the connection's state.
namespace SQLiteService {

// What start-up gives Database::open, and what it does once the file is open.
Database::OpenOptions _opcionesApertura();
void _onCreate(Database &db, int version);
void _onUpgrade(Database &db, int oldVersion, int newVersion);
void _agregarColumnaPinLength(Database &db);
// `tecnicos.pin_fallos` and `pin_espera_hasta` when missing.
void _agregarColumnasIntentosPin(Database &db);
// Every stored PIN wait that ends further than the longest wait from now cut to it.
void _acotarEsperasPin(Database &db);
// `historial_cambios` when missing.
void _asegurarHistorialCambios(Database &db);
// Links the physical-condition rows written without their order to the one order of their
// device, where the device has exactly one.
void _vincularEstadosFisicos(Database &db);
// The index the order board pages its columns by, on files made without it.
void _asegurarIndiceTablero(Database &db);
// The rollback journal (the database one file) on a file another tool switched to
// write-ahead logging.
void _unSoloArchivo(Database &db);
// The SQL functions of the program's searches on the connection:
// - fold_match(folded_text, text1, text2, ...): 0 when the folding (TextFold) of none of the
//   texts contains the already folded text, 1 when one of them starts with it, else 2; NULL
//   texts are skipped. One call per row, no string built for ASCII texts.
// - numero_orden(id, fecha_ingreso): an order's number as Orden::numeroOrden writes it (NULL
//   for a date that does not read).
void _registrarFunciones(Database &db);
void _registrarFuncionesOrdenes(Database &db);
// Step of the part transactions: the order's parts cost from its part lines and the amounts
// that depend on it, in one write of the order row. With `ajustarDescuento` a discount above
// the new subtotal comes down to it; answers the lowered discount, if any.
std::optional<double> _recalcularImportesOrden(Database &db, qint64 ordenId, bool ajustarDescuento);

inline std::shared_ptr<Database> s_db;
inline bool s_initialized = false;
inline std::optional<QString> s_avisoInicio;

} // namespace SQLiteService
