#pragma once

#include <QRegularExpression>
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

// An e-mail address: letters, digits, "_", "." or "-" before the "@", then dotted domain parts
// ending in two to four letters, digits, "_" or "-". ASCII only, the whole text must match.
inline bool isEmail(const QString &texto)
{
    static const QRegularExpression patron(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9_.\\-]+@([A-Za-z0-9_\\-]+\\.)+[A-Za-z0-9_\\-]{2,4}")));
    return patron.match(texto).hasMatch();
}

} // namespace FormText
