#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The texts of a long list kept end to end in one buffer: a list of fifty thousand rows holds
// one allocation instead of one per field, and reading a row's text costs no copy.
class TextPool {
public:
    // Where one text lies in the pool; a negative length marks a missing (NULL) text.
    struct Tramo {
        qsizetype inicio = 0;
        qsizetype largo = 0;
        bool esNulo() const { return largo < 0; }
    };
    static constexpr Tramo kNulo{0, -1};

    void reserve(qsizetype chars);
    // Decoded exactly as QString::fromUtf8 decodes (a leading byte-order mark is dropped, invalid
    // bytes become U+FFFD). A null view (QByteArrayView::isNull) adds a missing text.
    Tramo addUtf8(QByteArrayView utf8);
    Tramo add(QStringView texto);
    Tramo add(const QString &texto) { return add(QStringView(texto)); }
    Tramo add(const std::optional<QString> &texto) { return texto ? add(QStringView(*texto)) : kNulo; }
    // A missing text reads as empty.
    QStringView view(Tramo t) const
    {
        return t.esNulo() ? QStringView() : QStringView(m_texto.constData() + t.inicio, t.largo);
    }
    QString text(Tramo t) const { return view(t).toString(); }
    std::optional<QString> optText(Tramo t) const
    {
        return t.esNulo() ? std::nullopt : std::optional<QString>(text(t));
    }
    // Characters held.
    qsizetype size() const { return m_usado; }

private:
    QChar *sitio(qsizetype extra);

    QString m_texto; // m_usado characters, then room
    qsizetype m_usado = 0;
};
