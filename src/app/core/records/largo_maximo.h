#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The longest text each stored text column of the customers, devices and products takes: one
// table for every way in. The forms cap their fields with it (and show the count near the end),
// the data layer refuses a longer text with the same sentence, and the imports count such a row
// as an error. Far more than a real record needs, far less than a hostile file could put in a
// cell; a record one form saved is always one the import takes back.
namespace LargoMaximo {

// The bound of `tabla`.`columna`; none for a column without one.
std::optional<int> de(const QString &tabla, const QString &columna);
// The same, for a column the table surely bounds (a form's field): -1 otherwise.
int maximo(const QString &tabla, const QString &columna);

// The longest of all the bounds: a text longer than this fits no column the program stores.
int mayor();

// "El campo nombre tiene 5000 caracteres; el máximo es 200", naming the field `campo`.
QString texto(const QString &campo, qsizetype largo, int maximo);
// The first text of `fila` (columns of `tabla`) longer than its bound, as that sentence (the
// field named by its column); none when every text fits.
std::optional<QString> error(const QString &tabla, const QVariantMap &fila);
// The text columns a record of `tabla` cannot go without: customers' and products' "nombre",
// devices' "tipo". The first of them that `fila` gives blank (null, or a text that shows nothing:
// TextFold::enBlanco) as its sentence, "El nombre es obligatorio" or "El tipo de equipo es
// obligatorio"; none when every one it gives has something to show.
std::optional<QString> faltaObligatorio(const QString &tabla, const QVariantMap &fila);
// Raises InputRefusal with faltaObligatorio()'s sentence, then AppError with error()'s.
void exigir(const QString &tabla, const QVariantMap &fila);

} // namespace LargoMaximo
