#pragma once

#include <QVariant>
#include <QVariantMap>

class IconTextField;

// What the new-customer page and the edit dialog share about a customer's fields.
namespace ClienteCampos {

// The name is required: the field says so as soon as it is blank.
void exigirNombre(IconTextField *nombre);

struct Campos {
    IconTextField *nombre;
    IconTextField *telefono;
    IconTextField *email;
    IconTextField *direccion;
    IconTextField *notas;
    IconTextField *rutRuc;
    IconTextField *razonSocial;
    IconTextField *giroComercial;
};

// The row to store: contact texts trimmed (blank → empty text), fiscal texts trimmed or NULL.
QVariantMap fila(const Campos &c, const QVariant &tipoContribuyente);

// Each field takes at most its column's bound (LargoMaximo, the import's too) and shows its count
// once the text nears it.
void limitar(const Campos &c);

} // namespace ClienteCampos
