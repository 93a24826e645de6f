#include "core/utils/text_pool.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

// Room for `extra` more characters without a reallocation per text.
void hacerSitio(QString &texto, qsizetype extra)
{
    const qsizetype necesario = texto.size() + extra;
    if (texto.capacity() < necesario)
        texto.reserve(std::max(necesario, texto.capacity() * 2));
}

} // namespace

TextPool::Tramo TextPool::addUtf8(QByteArrayView utf8)
{
    const qsizetype inicio = m_texto.size();
    if (utf8.isEmpty())
        return {inicio, 0};
    // UTF-8 never needs more UTF-16 units than it has bytes.
    hacerSitio(m_texto, utf8.size());
    m_texto.resize(inicio + utf8.size());
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *fin = decodificador.appendToBuffer(m_texto.data() + inicio, utf8);
    const qsizetype largo = fin - (m_texto.constData() + inicio);
    m_texto.resize(inicio + largo);
    return {inicio, largo};
}

TextPool::Tramo TextPool::add(QStringView texto)
{
    const qsizetype inicio = m_texto.size();
    hacerSitio(m_texto, texto.size());
    m_texto.append(texto);
    return {inicio, texto.size()};
}
