#pragma once

#include <QHash>
#include <QList>

#include <functional>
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

    // Forgets every page held; the list has `total` rows now.
    void reiniciar(int total)
    {
        m_total = total;
        m_ultimas.clear();
        m_paginas.clear();
        m_usadas.clear();
    }
    int total() const { return m_total; }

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
        while (m_usadas.size() >= kPaginasRetenidas)
            m_paginas.remove(m_usadas.takeFirst());
        m_usadas.append(pagina);
        return *m_paginas.insert(pagina, std::move(filas));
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
    int m_total = 0;
    int m_leidas = 0;
    // m_ultimas[k]: the key of the last row of page k.
    std::vector<Clave> m_ultimas;
    QHash<int, QList<Fila>> m_paginas;
    QList<int> m_usadas; // held pages, least recently used first
};
