#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The texts of a long list kept end to end in one buffer: a list of fifty thousand rows holds
// one allocation instead of one per field, and reading a row's text costs no copy.
class TextPool {
public:
    // Where one text lies in the pool.
    struct Tramo {
        qsizetype inicio = 0;
        qsizetype largo = 0;
    };

    void reserve(qsizetype chars) { m_texto.reserve(chars); }
    // Decoded exactly as QString::fromUtf8 decodes (a leading byte-order mark is dropped, invalid
    // bytes become U+FFFD).
    Tramo addUtf8(QByteArrayView utf8);
    Tramo add(QStringView texto);
    QStringView view(Tramo t) const { return QStringView(m_texto).mid(t.inicio, t.largo); }
    QString text(Tramo t) const { return view(t).toString(); }
    qsizetype size() const { return m_texto.size(); }

private:
    QString m_texto;
};
