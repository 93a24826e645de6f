#pragma once

#include <QString>
#include <QStringView>

// Initials drawn where a picture is missing (workshop logo, user and customer avatars): letters
// only, so quotes, brackets or dashes in a name never become a mark ("Taller Electrónico «Sur»"
// gives "TES").
namespace Iniciales {

// The first letter of `texto` in upper case (a letter outside the basic plane included); empty
// when it holds none.
QString primeraLetra(QStringView texto);

// The first letters of the first `maximo` blank-separated words of `texto` that hold a letter,
// in upper case; empty when no word does.
QString de(QStringView texto, int maximo);

} // namespace Iniciales
