#pragma once

#include "core/database/database.h"
#include "core/utils/text_fold.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The list's order without the search index, from the names' own index (NOCASE: ASCII letters
// lowered, every other character after them, as the bytes of its UTF-8). A name's folded text
// starts with its ASCII start lowered, so among names that begin alike both orders agree on
// those whose rest is ASCII; a name with another character after a start lies, in the list's
// order, wherever that character folds to. So a walk of the names that begin with `p` and go on
// in ASCII, up to the `limite`-th that follows the key, holds every such name of the page; the
// names with another character next are read by runs (a seek for each start and character that
// can fall inside the page), each run as a list of its own, the first `limite` of it. What a page
// reads grows with the page and the variety of its names, not with the table.
class ListaSinIndice {
public:
    // Where the names are: the table, an index of it that starts with nombre COLLATE NOCASE, the
    // columns read (the id and the name first, then what `orden` needs) and the row's key in the
    // list's order, which starts with its folded name (TextFold).
    struct Fuente {
        QString tabla;
        QString indice;
        QString columnas;
        std::function<QByteArray(const ResultRow &)> orden;
    };
    // The row the page follows (or, `desdeElFinal`, precedes): its key and its name.
    struct Clave {
        QByteArray orden;
        QString nombre;
    };

    ListaSinIndice(Database &db, Fuente fuente, std::optional<Clave> despuesDe, int limite, bool desdeElFinal)
        : m_db(db), m_fuente(std::move(fuente)), m_despuesDe(std::move(despuesDe)), m_limite(limite),
          m_desdeElFinal(desdeElFinal)
    {
    }

    // Whether the file has the index (a file of an older build opened read-only may not).
    static bool hayIndice(Database &db, const QString &indice)
    {
        bool hay = false;
        db.forEachRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {indice},
                      [&hay](const ResultRow &) { hay = true; });
        return hay;
    }

    // Reads the rows of `tabla` (as `alias`) whose ids are `ids`, in that order, giving `columnas`
    // of each to `fila`. In parts: a jump far down a list reads the keys of every row it passes,
    // more than one statement may bind.
    static void leerEnOrden(Database &db, const QList<qint64> &ids, const QString &columnas, const QString &tabla,
                            const QString &alias, const std::function<void(const ResultRow &)> &fila)
    {
        constexpr qsizetype kPorSentencia = 8000;
        for (qsizetype desde = 0; desde < ids.size(); desde += kPorSentencia) {
            QVariantList args;
            QStringList valores;
            for (qsizetype i = desde; i < std::min(ids.size(), desde + kPorSentencia); ++i) {
                valores << QStringLiteral("(?, ?)");
                args << i << ids.at(i);
            }
            db.forEachRow(QStringLiteral("WITH pagina(lugar, id) AS (VALUES ") + valores.join(QStringLiteral(", ")) +
                              QStringLiteral(") SELECT ") + columnas + QStringLiteral(" FROM pagina JOIN ") + tabla +
                              QLatin1Char(' ') + alias + QStringLiteral(" ON ") + alias +
                              QStringLiteral(".id = pagina.id ORDER BY pagina.lugar"),
                          args, fila);
        }
    }

    // The ids of the page, in the list's order.

    QList<qint64> ids()
    {
        primeros(QString(), m_despuesDe ? std::optional<QString>(TextFold::fold(m_despuesDe->nombre)) : std::nullopt);
        std::vector<std::pair<QByteArray, qint64>> lista;
        lista.reserve(size_t(m_candidatos.size()));
        for (auto it = m_candidatos.cbegin(); it != m_candidatos.cend(); ++it)
            lista.emplace_back(it.value(), it.key());
        const size_t n = std::min(lista.size(), size_t(m_limite));
        if (m_desdeElFinal)
            std::partial_sort(lista.begin(), lista.begin() + qsizetype(n), lista.end(), std::greater<>());
        else
            std::partial_sort(lista.begin(), lista.begin() + qsizetype(n), lista.end());
        QList<qint64> ids;
        ids.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i)
            ids << lista[i].second;
        return ids;
    }

private:
    static constexpr char16_t kPrimeroNoAscii = 0x80;

    static QString bajar(QStringView texto)
    {
        QString t;
        t.reserve(texto.size());
        for (const QChar c : texto)
            t += QChar(c.unicode() >= 'A' && c.unicode() <= 'Z' ? char16_t(c.unicode() + 32) : c.unicode());
        return t;
    }
    static QString comienzoAscii(const QString &texto)
    {
        qsizetype n = 0;
        while (n < texto.size() && texto.at(n).unicode() < kPrimeroNoAscii)
            ++n;
        return bajar(QStringView(texto).left(n));
    }
    static bool sigueEnAscii(const QString &nombre, qsizetype desde)
    {
        return std::all_of(nombre.cbegin() + desde, nombre.cend(), [](QChar c) { return c.unicode() < kPrimeroNoAscii; });
    }
    // The first text after every text that starts with `p`; empty for the empty start.
    static QString tras(const QString &p)
    {
        if (p.isEmpty())
            return QString();
        QList<uint> codigos = p.toUcs4();
        codigos.last() += 1;
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(codigos.constData()), codigos.size());
    }

    // Keeps the row when it follows the key; answers its name then.
    std::optional<QString> tomar(const ResultRow &r)
    {
        const qint64 id = r.toInt64(0);
        const QString nombre = r.toText(1);
        const QByteArray orden = m_fuente.orden(r);
        if (m_despuesDe && (m_desdeElFinal ? orden >= m_despuesDe->orden : orden <= m_despuesDe->orden))
            return std::nullopt;
        m_candidatos.insert(id, orden);
        return nombre;
    }

    // Every row among the first `limite` of the names that start with `p` (lowered ASCII, then
    // exact characters), in the list's order from the key; `desde`: the key's folded name, at
    // the top only.
    void primeros(const QString &p, const std::optional<QString> &desde)
    {
        const QString columnas = QStringLiteral("SELECT ") + m_fuente.columnas + desde_() +
                                 QStringLiteral(" WHERE nombre < ? COLLATE NOCASE");
        QVariantList rango{p + QChar(kPrimeroNoAscii)};
        QString sql = columnas;
        if (!p.isEmpty()) {
            sql += QStringLiteral(" AND nombre >= ? COLLATE NOCASE");
            rango << p;
        }
        if (desde) {
            sql += m_desdeElFinal ? QStringLiteral(" AND nombre <= ? COLLATE NOCASE")
                                  : QStringLiteral(" AND nombre >= ? COLLATE NOCASE");
            rango << *desde;
        }
        sql += QStringLiteral(" ORDER BY nombre COLLATE NOCASE") + (m_desdeElFinal ? QStringLiteral(" DESC") : QString()) +
               QStringLiteral(" LIMIT ?");
        // The walk, in chunks that grow until one holds `limite` names that count.
        std::optional<QString> ultimo;
        for (qint64 tramo = qint64(m_limite) * 2 + 32;; tramo *= 4) {
            QVariantList args = rango;
            args << tramo;
            qint64 leidas = 0;
            int cuentan = 0;
            ultimo.reset();
            m_db.forEachRow(sql, args, [&](const ResultRow &r) {
                ++leidas;
                const std::optional<QString> nombre = tomar(r);
                // Only a name that goes on in ASCII after the start lies where NOCASE puts it.
                if (nombre && cuentan < m_limite && sigueEnAscii(*nombre, p.size()) && ++cuentan == m_limite)
                    ultimo = bajar(*nombre);
            });
            if (ultimo || leidas < tramo)
                break;
        }
        if (ultimo) {
            // Every name equal to the last one that counts (ignoring case) is among the page's.
            m_db.forEachRow(columnas + QStringLiteral(" AND nombre = ? COLLATE NOCASE"), {p + QChar(kPrimeroNoAscii), *ultimo},
                            [&](const ResultRow &r) { tomar(r); });
        }
        if (desde) {
            // Runs on the other side of the key's name in NOCASE's order that may follow it in the list's.
            const QString a = comienzoAscii(*desde);
            for (qsizetype j = 0; j <= a.size(); ++j)
                corridas(a.left(j), *desde, !m_desdeElFinal ? Lado::Encima : Lado::Debajo);
        }
        if (ultimo && !m_desdeElFinal) {
            // Runs that may fall before the last name that counts.
            for (qsizetype j = p.size(); j <= ultimo->size(); ++j)
                corridas(ultimo->left(j), *ultimo, Lado::Debajo);
        } else if (!desde) {
            // The walk reached the end of the names that go on in ASCII: every run may count.
            corridas(p, std::nullopt, Lado::Debajo);
        }
    }

    enum class Lado { Debajo, Encima };
    // The runs of names that start with `a` and then a character other than ASCII whose folded
    // text may lie on `lado` of `cota` (every run without it), each read as a list of its own.
    void corridas(const QString &a, const std::optional<QString> &cota, Lado lado)
    {
        const bool hayTope = cota && a.size() < cota->size();
        const QChar tope = hayTope ? cota->at(a.size()) : QChar();
        const QString fin = tras(a);
        QString desde = a + QChar(kPrimeroNoAscii);
        for (;;) {
            QVariantList args{desde};
            QString sql = QStringLiteral("SELECT nombre") + desde_() + QStringLiteral(" WHERE nombre >= ? COLLATE NOCASE");
            if (!fin.isEmpty()) {
                sql += QStringLiteral(" AND nombre < ? COLLATE NOCASE");
                args << fin;
            }
            std::optional<QString> siguiente;
            m_db.forEachRow(sql + QStringLiteral(" ORDER BY nombre COLLATE NOCASE LIMIT 1"), args,
                            [&](const ResultRow &r) { siguiente = r.toText(0); });
            if (!siguiente || siguiente->size() <= a.size())
                return;
            // The character after the start (a pair of surrogates is one).
            const qsizetype largo =
                siguiente->at(a.size()).isHighSurrogate() && siguiente->size() > a.size() + 1 ? 2 : 1;
            const QString caracter = siguiente->mid(a.size(), largo);
            const QString corrida = a + caracter;
            const QString plegado = TextFold::fold(caracter);
            bool leer = !cota || plegado.isEmpty();
            if (!leer && hayTope)
                leer = lado == Lado::Debajo ? plegado.at(0) <= tope : plegado.at(0) >= tope;
            else if (!leer)
                leer = lado == Lado::Encima; // past the end of `cota`, a longer folded text lies above it
            if (leer)
                primeros(corrida, std::nullopt);
            desde = tras(corrida);
        }
    }

    // " FROM <tabla> INDEXED BY <indice>"
    QString desde_() const
    {
        return QStringLiteral(" FROM ") + m_fuente.tabla + QStringLiteral(" INDEXED BY ") + m_fuente.indice;
    }

    Database &m_db;
    Fuente m_fuente;
    std::optional<Clave> m_despuesDe;
    int m_limite;
    bool m_desdeElFinal;
    QHash<qint64, QByteArray> m_candidatos;
};
