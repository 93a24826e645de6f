#include "core/utils/text_pool.h"

#include <QStringDecoder>

#include <algorithm>

void TextPool::reserve(qsizetype chars)
{
    if (chars > m_texto.size())
        m_texto.resize(chars);
}

QChar *TextPool::sitio(qsizetype extra)
{
    // The buffer grows in large steps and holds unused room past m_usado: texts are written
    // straight into it, without a resize per text.
    if (m_texto.size() - m_usado < extra)
        m_texto.resize(std::max(m_usado + extra, m_texto.size() * 2 + 1024));
    return m_texto.data() + m_usado;
}

TextPool::Tramo TextPool::addUtf8(QByteArrayView utf8)
{
    if (utf8.isNull())
        return kNulo;
    const qsizetype inicio = m_usado;
    if (utf8.isEmpty())
        return {inicio, 0};
    // UTF-8 never needs more UTF-16 units than it has bytes.
    QChar *destino = sitio(utf8.size());
    const char *p = utf8.data();
    const qsizetype n = utf8.size();
    // Most stored text is ASCII, which widens byte by byte; anything else takes the decoder.
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i)
        ascii &= uchar(p[i]) < 0x80;
    if (ascii) {
        for (qsizetype i = 0; i < n; ++i)
            destino[i] = QChar(char16_t(uchar(p[i])));
        m_usado += n;
        return {inicio, n};
    }
    QStringDecoder decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *fin = decodificador.appendToBuffer(destino, utf8);
    m_usado += fin - destino;
    return {inicio, m_usado - inicio};
}

TextPool::Tramo TextPool::add(QStringView texto)
{
    const qsizetype inicio = m_usado;
    if (!texto.isEmpty()) {
        std::copy(texto.begin(), texto.end(), sitio(texto.size()));
        m_usado += texto.size();
    }
    return {inicio, texto.size()};
}
