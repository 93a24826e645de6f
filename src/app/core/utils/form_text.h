#pragma once

#include <QString>
#include <QVariant>

// What a form's text field stores.
namespace FormText {

// Trimmed text; a blank input gives the empty text (never a null string, which would be stored
// as NULL).
inline QString trimmed(const QString &valor)
{
    const QString limpio = valor.trimmed();
    return limpio.isEmpty() ? QString(QLatin1String("")) : limpio;
}

// Trimmed text, or NULL when nothing is left.
inline QVariant orNull(const QString &valor)
{
    const QString limpio = valor.trimmed();
    return limpio.isEmpty() ? QVariant() : QVariant(limpio);
}

} // namespace FormText
