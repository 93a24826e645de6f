/*
 * Builds initials by scanning UTF-16 text: de() splits on spaces and takes from each word what
 * primeraLetra() finds.
 */
#include "core/utils/iniciales.h"

#include <QList>

namespace Iniciales {

QString primeraLetra(QStringView texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            const char32_t codigo = QChar::surrogateToUcs4(c, texto.at(i + 1));
            if (QChar::isLetter(codigo))
                return texto.mid(i, 2).toString().toUpper();
            // Skips the low half too, so a non-letter pair such as an emoji is passed whole.
            ++i;
            continue;
        }
        if (c.isLetter())
            return QString(c).toUpper();
    }
    return {};
}

QString de(QStringView texto, int maximo)
{
    QString out;
    // Counted apart from out.size(), since one letter can take two UTF-16 units.
    int tomadas = 0;
    for (const QStringView palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (tomadas == maximo)
            break;
        const QString letra = primeraLetra(palabra);
        // A word without letters uses up none of maximo: "A - B" with 2 gives "AB".
        if (letra.isEmpty())
            continue;
        out += letra;
        ++tomadas;
    }
    return out;
}

} // namespace Iniciales
