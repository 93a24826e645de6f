#pragma once

#include <QHash>
#include <QList>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The rows of a long list (customers, devices) read from the database a page at a time as they
// are asked for, in the list's order. A page continues after the key of the last row of the page
// before it (keyset paging), so a page deep in the list costs what the first one costs; the keys
// of the pages skipped over are read in one pass, without their rows. Only a few pages are held:
// what the list keeps stays small however many rows it has.
//
// `leerPagina(despuesDe, limite)`: at most `limite` rows after the key (from the start with none).
// `leerClaves(despuesDe, limite)`: the keys of those rows only.
//
// Given the same reads from the other end (leerDesdeElFinal), a page nearer the end than the pages
// already known is read from there: the last page (the End key) costs what the first one costs.
// A row whose place and key were found some other way (anclar: a chosen row, a match) lets the
// pages near it be read from there too.
template <typename Fila, typename Clave> class PaginasPorClave {
public:
    static constexpr int kTamanoPagina = 50;
    static constexpr int kPaginasRetenidas = 8;

    using LeerPagina = std::function<QList<Fila>(const std::optional<Clave> &despuesDe, int limite)>;
    using LeerClaves = std::function<QList<Clave>(const std::optional<Clave> &despuesDe, int limite)>;
    using ClaveDe = std::function<Clave(const Fila &)>;

    PaginasPorClave(LeerPagina leerPagina, LeerClaves leerClaves, ClaveDe claveDe)
        : m_leerPagina(std::move(leerPagina)), m_leerClaves(std::move(leerClaves)), m_claveDe(std::move(claveDe))
    {
    }

    // `leerAntes(antesDe, limite)`: at most `limite` rows before the key (from the end with none),
    // the nearest first; `leerClavesAntes`: the keys of those rows only.
    void leerDesdeElFinal(LeerPagina leerAntes, LeerClaves leerClavesAntes)
    {
        m_leerAntes = std::move(leerAntes);
        m_leerClavesAntes = std::move(leerClavesAntes);
    }

    // Forgets every page held; the list has `total` rows now.
    void reiniciar(int total)
    {
        m_total = total;
        m_ultimas.clear();
        m_primeras.clear();
        m_paginas.clear();
        m_usadas.clear();
        m_anclas.clear();
    }
    int total() const { return m_total; }

    // The row at `fila` has the key `clave` (found by a search of the caller's own): the pages
    // near it are read from there, not from the nearer end of the list.
    void anclar(int fila, Clave clave)
    {
        if (fila < 0 || fila >= m_total)
            return;
        if (m_anclas.size() >= kAnclasMaximas && !m_anclas.contains(fila))
            m_anclas.erase(m_anclas.begin());
        m_anclas.insert_or_assign(fila, std::move(clave));
    }

    // The row at `fila` (0 ≤ fila < total()); none when the list holds fewer rows than it was
    // told (it changed since). Raises the read's error.
    const Fila *fila(int fila)
    {
        if (fila < 0 || fila >= m_total)
            return nullptr;
        const QList<Fila> &pagina = _pagina(fila / kTamanoPagina);
        const int i = fila % kTamanoPagina;
        return i < pagina.size() ? &pagina.at(i) : nullptr;
    }

    // The row at `fila` when its page is held, without reading; none otherwise.
    const Fila *retenida(int fila) const
    {
        if (fila < 0 || fila >= m_total)
            return nullptr;
        const auto it = m_paginas.constFind(fila / kTamanoPagina);
        const int i = fila % kTamanoPagina;
        return it != m_paginas.cend() && i < it->size() ? &it->at(i) : nullptr;
    }

    // Pages read since the list was made (benchmarks and tests).
    int paginasLeidas() const { return m_leidas; }

    int filasRetenidas() const
    {
        int n = 0;
        for (const QList<Fila> &p : m_paginas)
            n += int(p.size());
        return n;
    }

private:
    const QList<Fila> &_pagina(int pagina)
    {
        if (const auto it = m_paginas.constFind(pagina); it != m_paginas.cend()) {
            m_usadas.removeOne(pagina);
            m_usadas.append(pagina);
            return *it;
        }
        QList<Fila> filas = _desdeUnaAncla(pagina)  ? _leerDesdeUnaAncla(pagina)
                            : _desdeElFinal(pagina) ? _leerDesdeElFinal(pagina)
                                                    : _leerDesdeElPrincipio(pagina);
        while (m_usadas.size() >= kPaginasRetenidas)
            m_paginas.remove(m_usadas.takeFirst());
        m_usadas.append(pagina);
        return *m_paginas.insert(pagina, std::move(filas));
    }

    int _ultimaPagina() const { return (m_total - 1) / kTamanoPagina; }

    // Whether the keys still to learn are fewer from the end than from the start.
    bool _desdeElFinal(int pagina) const
    {
        if (!m_leerAntes || pagina == 0)
            return false;
        const qint64 delante = std::max<qint64>(0, qint64(pagina) - qint64(m_ultimas.size()));
        const qint64 detras = std::max<qint64>(0, qint64(_ultimaPagina() - pagina) - qint64(m_primeras.size()));
        return detras < delante;
    }

    // The anchor nearest to the row before the page `pagina`, and how many keys lie between.
    std::optional<std::pair<int, qint64>> _anclaCercana(int pagina) const
    {
        const int antes = pagina * kTamanoPagina - 1;
        std::optional<std::pair<int, qint64>> mejor;
        const auto mirar = [&](int fila) {
            // Keys before an anchor can only be read with the reads from the end.
            if (fila > antes && !m_leerClavesAntes)
                return;
            const qint64 distancia = fila > antes ? qint64(fila) - antes : qint64(antes) - fila;
            if (!mejor || distancia < mejor->second)
                mejor = std::pair{fila, distancia};
        };
        const auto it = m_anclas.lower_bound(antes);
        if (it != m_anclas.cend())
            mirar(it->first);
        if (it != m_anclas.cbegin())
            mirar(std::prev(it)->first);
        return mejor;
    }

    // Whether an anchor lies nearer than the keys still to learn from either end.
    bool _desdeUnaAncla(int pagina) const
    {
        if (pagina == 0)
            return false;
        const std::optional<std::pair<int, qint64>> ancla = _anclaCercana(pagina);
        if (!ancla)
            return false;
        const qint64 delante = std::max<qint64>(0, qint64(pagina) - qint64(m_ultimas.size())) * kTamanoPagina;
        const qint64 detras =
            m_leerAntes ? std::max<qint64>(0, qint64(_ultimaPagina() - pagina) - qint64(m_primeras.size())) * kTamanoPagina
                        : delante;
        return ancla->second < delante && ancla->second < detras;
    }

    // The page read after the key of the row before it, that key learnt from the nearest anchor.
    QList<Fila> _leerDesdeUnaAncla(int pagina)
    {
        const int inicio = pagina * kTamanoPagina;
        const int antes = inicio - 1;
        const int fila = _anclaCercana(pagina)->first;
        const Clave clave = m_anclas.at(fila);
        std::optional<Clave> despuesDe;
        if (fila == antes) {
            despuesDe = clave;
        } else if (fila < antes) {
            const QList<Clave> claves = m_leerClaves(clave, antes - fila);
            if (claves.size() == antes - fila)
                despuesDe = claves.last();
        } else {
            // The nearest first: the last is the row before the page.
            const QList<Clave> claves = m_leerClavesAntes(clave, fila - antes);
            if (claves.size() == fila - antes)
                despuesDe = claves.last();
        }
        QList<Fila> filas;
        // A list that lost rows since it was counted has no such page.
        if (!despuesDe)
            return filas;
        filas = m_leerPagina(despuesDe, std::min(kTamanoPagina, m_total - inicio));
        ++m_leidas;
        anclar(antes, *despuesDe);
        if (!filas.isEmpty())
            anclar(inicio + int(filas.size()) - 1, m_claveDe(filas.last()));
        return filas;
    }

    QList<Fila> _leerDesdeElPrincipio(int pagina)
    {
        std::optional<Clave> despuesDe;
        if (pagina > 0) {
            _conocerUltimas(pagina);
            if (m_ultimas.size() >= size_t(pagina))
                despuesDe = m_ultimas[size_t(pagina - 1)];
        }
        QList<Fila> filas;
        // A list that lost rows since it was counted has no such page.
        if (pagina == 0 || despuesDe) {
            filas = m_leerPagina(despuesDe, kTamanoPagina);
            ++m_leidas;
        }
        if (filas.size() == kTamanoPagina && m_ultimas.size() == size_t(pagina))
            m_ultimas.push_back(m_claveDe(filas.last()));
        return filas;
    }

    QList<Fila> _leerDesdeElFinal(int pagina)
    {
        const int despues = _ultimaPagina() - pagina; // pages after this one
        std::optional<Clave> antesDe;
        if (despues > 0) {
            _conocerPrimeras(despues);
            if (m_primeras.size() >= size_t(despues))
                antesDe = m_primeras[size_t(despues - 1)];
        }
        const int cuantas = std::min(kTamanoPagina, m_total - pagina * kTamanoPagina);
        QList<Fila> filas;
        if (despues == 0 || antesDe) {
            filas = m_leerAntes(antesDe, cuantas);
            ++m_leidas;
            std::reverse(filas.begin(), filas.end());
        }
        if (filas.size() == cuantas && m_primeras.size() == size_t(despues))
            m_primeras.push_back(m_claveDe(filas.first()));
        return filas;
    }

    // The keys of the first rows of the last `paginas` pages, in one pass from the end.
    void _conocerPrimeras(int paginas)
    {
        if (m_primeras.size() >= size_t(paginas))
            return;
        const int desde = int(m_primeras.size());
        const int ultima = _ultimaPagina();
        const std::optional<Clave> antesDe = desde > 0 ? std::optional<Clave>(m_primeras.back()) : std::nullopt;
        // Rows from the first of the farthest page wanted up to the nearest key known (or the end).
        const int tope = desde > 0 ? (ultima - desde + 1) * kTamanoPagina : m_total;
        const QList<Clave> claves = m_leerClavesAntes(antesDe, tope - (ultima - paginas + 1) * kTamanoPagina);
        for (int j = desde; j < paginas; ++j) {
            const int i = tope - 1 - (ultima - j) * kTamanoPagina; // claves[i]: the row tope - 1 - i
            if (i >= claves.size())
                break;
            m_primeras.push_back(claves.at(i));
        }
    }

    // The keys of the last rows of the pages before `hastaPagina`, in one pass.
    void _conocerUltimas(int hastaPagina)
    {
        if (m_ultimas.size() >= size_t(hastaPagina))
            return;
        const int desde = int(m_ultimas.size());
        const std::optional<Clave> despuesDe = desde > 0 ? std::optional<Clave>(m_ultimas.back()) : std::nullopt;
        const QList<Clave> claves = m_leerClaves(despuesDe, (hastaPagina - desde) * kTamanoPagina);
        for (int i = kTamanoPagina - 1; i < claves.size(); i += kTamanoPagina)
            m_ultimas.push_back(claves.at(i));
    }

    LeerPagina m_leerPagina;
    LeerClaves m_leerClaves;
    ClaveDe m_claveDe;
    LeerPagina m_leerAntes;
    LeerClaves m_leerClavesAntes;
    int m_total = 0;
    int m_leidas = 0;
    // m_ultimas[k]: the key of the last row of page k.
    std::vector<Clave> m_ultimas;
    // m_primeras[k]: the key of the first row of the k-th page before the end (0: the last page).
    std::vector<Clave> m_primeras;
    // Rows whose key is known apart from the two ends (anclar and the pages read near them).
    static constexpr size_t kAnclasMaximas = 64;
    std::map<int, Clave> m_anclas;
    QHash<int, QList<Fila>> m_paginas;
    QList<int> m_usadas; // held pages, least recently used first
};
