#include "core/database/indice_busqueda.h"

#include "core/database/database.h"
#include "core/database/esquema.h"
#include "core/database/numero_orden.h"
#include "core/database/progreso_actualizacion.h"
#include "core/utils/app_error.h"
#include "core/utils/log.h"
#include "core/utils/text_fold.h"
#include "core/records/cliente.h"
#include "core/records/estado_stock.h"

#include <QElapsedTimer>
#include <QSet>

#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using Tabla = IndiceBusqueda::Tabla;
using Perfil = IndiceBusqueda::Perfil;

constexpr int kCampos = 5;
const QString kMarca = QString(QChar(IndiceBusqueda::kMarca));

// The marks of the lists' in-memory search (SearchIndex) and of the index: a stored text holding
// one of them is kept with another control character in its place, which no search text holds.
constexpr char16_t kMarcaCampoLista = 0x1F;
constexpr char16_t kMarcaFilaLista = 0x1E;

// One row as the index holds it.
struct FilaIndice {
    std::array<QString, kCampos> campos;
    QString grupo;
    QByteArray orden;
    friend bool operator==(const FilaIndice &, const FilaIndice &) = default;
};

int mascara(Perfil perfil)
{
    switch (perfil) {
    case Perfil::Ordenes:
        return 0b00011;
    case Perfil::ClientesLista:
        return 0b01101;
    case Perfil::ClientesBusqueda:
        return 0b00111;
    case Perfil::Equipos:
        return 0b11111;
    case Perfil::Productos:
        return 0b00011;
    }
    return 0;
}

QList<Perfil> perfilesDe(Tabla tabla)
{
    switch (tabla) {
    case Tabla::Ordenes:
        return {Perfil::Ordenes};
    case Tabla::Clientes:
        return {Perfil::ClientesLista, Perfil::ClientesBusqueda};
    case Tabla::Equipos:
        return {Perfil::Equipos};
    case Tabla::Productos:
        return {Perfil::Productos};
    }
    return {};
}

// A field as the index holds it: folded, between marks, any mark of the index inside it replaced.
QString campo(const QString &texto)
{
    QString plegado = TextFold::fold(texto);
    plegado.replace(kMarca, QString(QChar(0x06)));
    return kMarca + plegado + kMarca;
}

// The same for the fields the lists search in memory, which stand their own marks for blanks.
QString campoLista(const QString &texto)
{
    QString plegado = TextFold::fold(texto);
    for (QChar &c : plegado) {
        if (c == QChar(kMarcaCampoLista) || c == QChar(kMarcaFilaLista))
            c = QLatin1Char(' ');
        else if (c == QChar(IndiceBusqueda::kMarca))
            c = QChar(0x06);
    }
    return kMarca + plegado + kMarca;
}

QString columnas(Perfil perfil)
{
    QStringList c;
    for (int i = 0; i < kCampos; ++i)
        if (mascara(perfil) & (1 << i))
            c << QStringLiteral("c%1").arg(i + 1);
    return QLatin1Char('{') + c.join(QLatin1Char(' ')) + QLatin1Char('}');
}

QString frase(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// The characters of a text as code points (a pair of surrogates is one).
void codigos(const QString &texto, std::vector<char32_t> &salida)
{
    salida.clear();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            salida.push_back(QChar::surrogateToUcs4(c, texto.at(i + 1)));
            ++i;
        } else {
            salida.push_back(c.unicode());
        }
    }
}

QList<QStringView> caracteres(const QString &texto)
{
    QList<QStringView> lista;
    lista.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();) {
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate() ? 2 : 1;
        lista.append(QStringView(texto).mid(i, n));
        i += n;
    }
    return lista;
}

// A text of one, two or three characters as one number: 21 bits per character, and a bit that
// tells one character from two.
constexpr quint64 kUno = quint64(1) << 63;
// The empty text (every row): a number no text of one or two characters is.
constexpr quint64 kVacio = quint64(1) << 62;
quint64 gramaUno(char32_t a)
{
    return kUno | a;
}
quint64 gramaDos(char32_t a, char32_t b)
{
    return (quint64(a) << 21) | b;
}
quint64 gramaTres(char32_t a, char32_t b, char32_t c)
{
    return (quint64(a) << 42) | (quint64(b) << 21) | c;
}

QString textoDe(quint64 g, int largo)
{
    char32_t cs[3];
    const quint64 mascara = (quint64(1) << 21) - 1;
    if (largo == 1) {
        cs[0] = char32_t(g & mascara);
    } else if (largo == 2) {
        cs[0] = char32_t((g >> 21) & mascara);
        cs[1] = char32_t(g & mascara);
    } else {
        cs[0] = char32_t((g >> 42) & mascara);
        cs[1] = char32_t((g >> 21) & mascara);
        cs[2] = char32_t(g & mascara);
    }
    return QString::fromUcs4(cs, largo);
}

QString textoGrama(quint64 g)
{
    return (g & kUno) ? textoDe(g & ~kUno, 1) : textoDe(g, 2);
}

// The distinct texts of one and two characters of the profile's fields (marks included, so that
// "<mark>x" tells a field that starts with x), as numbers, sorted.
void gramas(const FilaIndice &fila, Perfil perfil, std::vector<quint64> &salida)
{
    static thread_local std::vector<char32_t> cs;
    salida.clear();
    for (int i = 0; i < kCampos; ++i) {
        if (!(mascara(perfil) & (1 << i)))
            continue;
        codigos(fila.campos[size_t(i)], cs);
        for (size_t k = 0; k < cs.size(); ++k) {
            if (cs[k] != IndiceBusqueda::kMarca)
                salida.push_back(gramaUno(cs[k]));
            if (k + 1 < cs.size())
                salida.push_back(gramaDos(cs[k], cs[k + 1]));
        }
    }
    std::sort(salida.begin(), salida.end());
    salida.erase(std::unique(salida.begin(), salida.end()), salida.end());
}

// The three-character pieces of every field of the row, as numbers.
template <class Conjunto> void trigramas(const FilaIndice &fila, Conjunto &salida)
{
    static thread_local std::vector<char32_t> cs;
    for (const QString &c : fila.campos) {
        codigos(c, cs);
        for (size_t k = 0; k + 2 < cs.size(); ++k)
            salida.insert(gramaTres(cs[k], cs[k + 1], cs[k + 2]));
    }
}

void agregarEscapado(QByteArray &clave, const QByteArray &bytes)
{
    for (const char b : bytes) {
        clave.append(b);
        if (b == 0)
            clave.append(char(0xFF));
    }
    clave.append(char(0));
    clave.append(char(1));
}

QByteArray utf16be(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

void agregarId(QByteArray &clave, qint64 id)
{
    for (int i = 7; i >= 0; --i)
        clave.append(char((quint64(id) >> (i * 8)) & 0xFF));
}

// Group tokens by value, made as rows bring new values.
class Codigos {
public:
    explicit Codigos(Database &db) : m_db(db)
    {
        m_db.forEachRow(QStringLiteral("SELECT valor, codigo FROM busqueda_codigos"), {}, [this](const ResultRow &r) {
            const qint64 codigo = r.toInt64(1);
            m_tokens.insert(r.toText(0), tokenDe(r.toText(0), codigo));
            m_mayor = std::max(m_mayor, codigo);
        });
    }
    QString token(char tipo, const std::optional<QString> &valor)
    {
        const QString v = valorDe(tipo, valor);
        if (const auto it = m_tokens.constFind(v); it != m_tokens.cend())
            return *it;
        const qint64 codigo = ++m_mayor;
        m_db.execute(QStringLiteral("INSERT INTO busqueda_codigos (valor, codigo) VALUES (?, ?)"), {v, codigo});
        const QString t = tokenDe(v, codigo);
        m_tokens.insert(v, t);
        return t;
    }

    static QString valorDe(char tipo, const std::optional<QString> &valor)
    {
        return QString(QLatin1Char(tipo)) + (valor ? QLatin1Char('1') + *valor : QStringLiteral("0"));
    }
    // Three characters that no other token and no piece of a field can be: the type's mark, the
    // code as one character, the mark again.
    static QString tokenDe(const QString &valor, qint64 codigo)
    {
        const char tipo = valor.isEmpty() ? 'x' : char(valor.at(0).unicode());
        const QChar marca(tipo == 'e' ? 0x02 : tipo == 't' ? 0x03 : 0x04);
        QString t(marca);
        if (codigo < 0x5000) {
            t += QChar(char16_t(0x4E00 + codigo));
        } else {
            const char32_t cp = char32_t(0x20000 + codigo);
            t += QString::fromUcs4(&cp, 1);
        }
        t += marca;
        return t;
    }

private:
    Database &m_db;
    QHash<QString, QString> m_tokens;
    qint64 m_mayor = 0;
};

QString textoColumna(const ResultRow &r, int i)
{
    return r.isNull(i) ? QString() : r.toText(i);
}

// The statement that reads the rows of one table as the index needs them (all of them, or the one
// of `?` when `uno`).
QString sqlLectura(Tabla tabla, bool uno)
{
    QString sql;
    switch (tabla) {
    case Tabla::Ordenes:
        sql = QStringLiteral("SELECT id, problema_reportado, fecha_ingreso, estado, tecnico_asignado FROM ordenes");
        break;
    case Tabla::Clientes:
        sql = QStringLiteral("SELECT id, nombre, apellido, telefono, email FROM clientes");
        break;
    case Tabla::Equipos:
        sql = QStringLiteral("SELECT e.id, e.tipo, e.marca, e.modelo, e.numero_serie, c.id, c.nombre, c.apellido "
                             "FROM equipos e LEFT JOIN clientes c ON c.id = e.cliente_id");
        if (uno)
            return sql + QStringLiteral(" WHERE e.id = ?");
        return sql;
    case Tabla::Productos:
        // The stock state by the very conditions of the inventory's filter.
        sql = QStringLiteral("SELECT id, nombre, codigo_interno, CASE WHEN %1 THEN 's' WHEN %2 THEN 'b' ELSE 'n' END "
                             "FROM inventario")
                  .arg(condicionFiltroStock(FiltroStock::sinStock), condicionFiltroStock(FiltroStock::stockBajo));
        break;
    }
    return uno ? sql + QStringLiteral(" WHERE id = ?") : sql;
}

FilaIndice filaDe(Tabla tabla, const ResultRow &r, Codigos &codigos)
{
    FilaIndice f;
    switch (tabla) {
    case Tabla::Ordenes: {
        f.campos[0] = campo(textoColumna(r, 1));
        if (!r.isNull(2)) {
            if (const std::optional<QByteArray> numero = numeroOrdenTexto(r.toInt64(0), r.textUtf8(2)))
                f.campos[1] = campo(QString::fromLatin1(*numero));
        }
        if (f.campos[1].isEmpty())
            f.campos[1] = kMarca + kMarca;
        const std::optional<QString> estado = r.isNull(3) ? std::nullopt : std::optional<QString>(r.toText(3));
        const std::optional<QString> tecnico = r.isNull(4) ? std::nullopt : std::optional<QString>(r.toText(4));
        f.grupo = codigos.token('e', estado) + codigos.token('t', tecnico);
        break;
    }
    case Tabla::Clientes: {
        const QString nombre = textoColumna(r, 1);
        const QString apellido = textoColumna(r, 2);
        f.campos[0] = campoLista(nombre);
        f.campos[1] = campo(apellido);
        f.campos[2] = campoLista(textoColumna(r, 3));
        f.campos[3] = campoLista(textoColumna(r, 4));
        f.orden = IndiceBusqueda::ordenCliente(r.toInt64(0), nombre, apellido);
        break;
    }
    case Tabla::Equipos:
        for (int i = 0; i < 4; ++i)
            f.campos[size_t(i)] = campoLista(textoColumna(r, i + 1));
        f.campos[4] = r.isNull(5) ? kMarca + kMarca
                                  : campoLista(Cliente::nombreCompleto(textoColumna(r, 6), textoColumna(r, 7)));
        break;
    case Tabla::Productos:
        f.campos[0] = campo(textoColumna(r, 1));
        f.campos[1] = campo(textoColumna(r, 2));
        f.grupo = codigos.token('s', r.toText(3));
        f.orden = IndiceBusqueda::ordenProducto(r.toInt64(0), textoColumna(r, 1));
        break;
    }
    for (QString &c : f.campos)
        if (c.isEmpty())
            c = kMarca + kMarca;
    return f;
}

QVariantList valoresFts(qint64 clave, const FilaIndice &f)
{
    QVariantList v{clave};
    for (const QString &c : f.campos)
        v << c;
    v << f.grupo;
    return v;
}

const QString kInsertarFila = QStringLiteral(
    "INSERT INTO busqueda (clave, c1, c2, c3, c4, c5, grupo, orden) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

// The FTS table's rows of a fold or a rebuild, held and then written one after another with
// nothing between them. Inside a transaction every statement that may stop halfway (one that
// writes many rows, or a table with triggers) makes the FTS table write out what it holds in
// memory as a segment of its own, which the table then merges again and again (most of a fold's
// time): a row written between the other tables' writes left a segment per row.
class LoteFts {
public:
    static constexpr int kFilasEnMemoria = 5000;
    static constexpr int kValoresPorFila = 2 + kCampos + 1; // the command, the key, the fields, the group

    void borrar(qint64 clave, const FilaIndice &f) { agregar(QStringLiteral("delete"), clave, f); }
    void insertar(qint64 clave, const FilaIndice &f) { agregar(QVariant(), clave, f); }
    bool lleno() const { return m_filas >= kFilasEnMemoria; }

    // Writes the rows noted, in their order (a row's delete before its insert), a row to a
    // statement: a statement of one row into a table without triggers opens no savepoint.
    void escribir(Database &db)
    {
        static const QString sql = QStringLiteral(
            "INSERT INTO busqueda_fts (busqueda_fts, rowid, c1, c2, c3, c4, c5, grupo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (qsizetype i = 0; i < m_valores.size(); i += kValoresPorFila)
            db.execute(sql, m_valores.mid(i, kValoresPorFila));
        m_valores.clear();
        m_filas = 0;
    }

private:
    void agregar(const QVariant &orden, qint64 clave, const FilaIndice &f)
    {
        m_valores << orden << clave;
        for (const QString &c : f.campos)
            m_valores << c;
        m_valores << f.grupo;
        ++m_filas;
    }

    QVariantList m_valores;
    int m_filas = 0;
};

// Moves the counts of the row's texts by `delta` (+1 added, -1 taken away).
// What the rows of one fold change in the counts and the pieces, written once per count at its
// end: a row holds dozens of one- and two-character texts, and a batch of rows shares most of them.
struct Pliegue {
    // (profile << 32 | group's number) → text as a number (kVacio: every row) → change; hashed, as
    // a row brings dozens of texts.
    std::unordered_map<quint64, std::unordered_map<quint64, qint64>> cuentas;
    QHash<QString, int> grupos;
    QList<QString> nombresGrupo;
    std::set<quint64> piezas;
    LoteFts fts;
    std::vector<quint64> numeros;

    void contar(Tabla tabla, const FilaIndice &f, int delta)
    {
        int grupo = grupos.value(f.grupo, -1);
        if (grupo < 0) {
            grupo = int(nombresGrupo.size());
            grupos.insert(f.grupo, grupo);
            nombresGrupo.append(f.grupo);
        }
        for (const Perfil perfil : perfilesDe(tabla)) {
            std::unordered_map<quint64, qint64> &mapa = cuentas[(quint64(perfil) << 32) | quint64(grupo)];
            gramas(f, perfil, numeros);
            mapa[kVacio] += delta;
            for (const quint64 n : numeros)
                mapa[n] += delta;
        }
    }

    void escribir(Database &db)
    {
        fts.escribir(db);
        for (const auto &[perfilGrupo, mapa] : cuentas) {
            const int perfil = int(perfilGrupo >> 32);
            const QString &grupo = nombresGrupo.at(int(perfilGrupo & 0xFFFFFFFF));
            for (const auto &[n, delta] : mapa) {
                if (delta == 0)
                    continue;
                const QString g = n == kVacio ? QString() : textoGrama(n);
                db.execute(QStringLiteral("INSERT INTO busqueda_gramas (perfil, grama, grupo, n) VALUES (?, ?, ?, ?) "
                                          "ON CONFLICT (perfil, grama, grupo) DO UPDATE SET n = n + excluded.n"),
                           {perfil, g, grupo, delta});
                if (delta < 0)
                    db.execute(QStringLiteral("DELETE FROM busqueda_gramas WHERE perfil = ? AND grama = ? AND grupo = "
                                              "? AND n <= 0"),
                               {perfil, g, grupo});
            }
        }
        for (const quint64 t : piezas)
            db.execute(QStringLiteral("INSERT OR IGNORE INTO busqueda_trigramas (trigrama) VALUES (?)"),
                       {textoDe(t, 3)});
        cuentas.clear();
        piezas.clear();
    }
};

std::optional<FilaIndice> filaGuardada(Database &db, qint64 clave)
{
    std::optional<FilaIndice> f;
    db.forEachRow(QStringLiteral("SELECT c1, c2, c3, c4, c5, grupo, orden FROM busqueda WHERE clave = ?"), {clave},
                  [&f](const ResultRow &r) {
                      FilaIndice x;
                      for (int i = 0; i < kCampos; ++i)
                          x.campos[size_t(i)] = r.toText(i);
                      x.grupo = r.toText(5);
                      x.orden = r.isNull(6) ? QByteArray() : r.toBlob(6);
                      f = x;
                  });
    return f;
}

void ponerFila(Database &db, Tabla tabla, qint64 id, Codigos &codigos, Pliegue &pliegue)
{
    const qint64 clave = IndiceBusqueda::clave(tabla, id);
    std::optional<FilaIndice> nueva;
    db.forEachRow(sqlLectura(tabla, true), {id},
                  [&](const ResultRow &r) { nueva = filaDe(tabla, r, codigos); });
    const std::optional<FilaIndice> vieja = filaGuardada(db, clave);
    if (nueva == vieja)
        return;
    if (vieja) {
        pliegue.fts.borrar(clave, *vieja);
        pliegue.contar(tabla, *vieja, -1);
        db.execute(QStringLiteral("DELETE FROM busqueda WHERE clave = ?"), {clave});
    }
    if (nueva) {
        pliegue.fts.insertar(clave, *nueva);
        pliegue.contar(tabla, *nueva, +1);
        QVariantList v = valoresFts(clave, *nueva);
        v << (nueva->orden.isNull() ? QVariant() : QVariant(nueva->orden));
        db.execute(kInsertarFila, v);
        trigramas(*nueva, pliegue.piezas);
    }
    if (pliegue.fts.lleno())
        pliegue.fts.escribir(db);
}

const Tabla kTablas[] = {Tabla::Ordenes, Tabla::Clientes, Tabla::Equipos, Tabla::Productos};

} // namespace

IndiceBusqueda::Tabla IndiceBusqueda::tablaDe(Perfil perfil)
{
    switch (perfil) {
    case Perfil::Ordenes:
        return Tabla::Ordenes;
    case Perfil::ClientesLista:
    case Perfil::ClientesBusqueda:
        return Tabla::Clientes;
    case Perfil::Equipos:
        return Tabla::Equipos;
    case Perfil::Productos:
        return Tabla::Productos;
    }
    return Tabla::Ordenes;
}

namespace {

// A key of the stretches as read: the empty key as an empty blob, not as no value (SQLite hands a
// blob of no bytes back as no data).
QByteArray claveTramo(const ResultRow &r, int columna)
{
    const QByteArray b = r.toBlob(columna);
    return b.isNull() ? QByteArray("", 0) : b;
}

bool hayTramos(Database &db)
{
    bool hay = false;
    db.forEachRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'busqueda_tramos'"), {},
                  [&hay](const ResultRow &) { hay = true; });
    return hay;
}

// Cuts the stretches that grew past the most a place should walk into stretches of the size a
// rebuild makes, from their keys.
void partirTramosLargos(Database &db)
{
    if (!hayTramos(db))
        return;
    QList<QByteArray> largos;
    db.forEachRow(QStringLiteral("SELECT desde FROM busqueda_tramos WHERE cantidad > ?"),
                  {IndiceBusqueda::kTramoMaximo}, [&largos](const ResultRow &r) { largos.append(claveTramo(r, 0)); });
    for (const QByteArray &desde : std::as_const(largos)) {
        std::optional<QByteArray> hasta;
        db.forEachRow(QStringLiteral("SELECT MIN(desde) FROM busqueda_tramos WHERE desde > ?"), {desde},
                      [&hasta](const ResultRow &r) {
                          if (!r.isNull(0))
                              hasta = r.toBlob(0);
                      });
        QVariantList args{desde};
        QString sql = QStringLiteral("SELECT orden FROM busqueda INDEXED BY idx_busqueda_orden WHERE orden >= ?");
        if (hasta) {
            sql += QStringLiteral(" AND orden < ?");
            args << *hasta;
        }
        QList<std::pair<QByteArray, qint64>> partes{{desde, 0}};
        db.forEachRow(sql + QStringLiteral(" ORDER BY orden"), args, [&partes](const ResultRow &r) {
            if (partes.back().second == IndiceBusqueda::kClavesPorTramo)
                partes.append({r.toBlob(0), 0});
            ++partes.back().second;
        });
        for (const auto &[inicio, cantidad] : std::as_const(partes))
            db.execute(QStringLiteral("INSERT OR REPLACE INTO busqueda_tramos (desde, cantidad) VALUES (?, ?)"),
                       {inicio, cantidad});
    }
}

} // namespace

bool IndiceBusqueda::existe(Database &db)
{
    bool hay = false;
    db.forEachRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'busqueda_fts'"), {},
                  [&hay](const ResultRow &) { hay = true; });
    return hay;
}

namespace {

const char *nombreTabla(Tabla tabla)
{
    switch (tabla) {
    case Tabla::Ordenes:
        return "ordenes";
    case Tabla::Clientes:
        return "clientes";
    case Tabla::Equipos:
        return "equipos";
    case Tabla::Productos:
        return "inventario";
    }
    return "ordenes";
}

// Empties the index. A table with triggers is emptied row by row: the stretches' triggers are
// taken away first, and reponerTramos() counts the stretches once the index holds its rows.
void vaciar(Database &db)
{
    for (const Esquema::Objeto &d : Esquema::disparadoresTramos())
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + d.nombre);
    for (const QString &t : {QStringLiteral("busqueda"), QStringLiteral("busqueda_gramas"),
                             QStringLiteral("busqueda_trigramas"), QStringLiteral("busqueda_pendientes")})
        db.execute(QStringLiteral("DELETE FROM ") + t);
    db.execute(QStringLiteral("INSERT INTO busqueda_fts (busqueda_fts) VALUES ('delete-all')"));
}

void reponerTramos(Database &db)
{
    IndiceBusqueda::contarTramos(db);
    for (const Esquema::Objeto &d : Esquema::disparadoresTramos())
        db.execute(d.sql);
}

} // namespace

void IndiceBusqueda::reconstruir(Database &db)
{
    QElapsedTimer reloj;
    reloj.start();
    db.transaction([&] {
        vaciar(db);
        Codigos codigos(db);
        // Every row's counts and pieces, written once at the end.
        Pliegue pliegue;
        // Whoever shows a long upgrade learns how many rows there are and how many are done.
        qint64 total = 0;
        qint64 hechas = 0;
        if (ProgresoActualizacion::escuchando()) {
            for (const Tabla t : kTablas)
                db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(nombreTabla(t)), {},
                              [&total](const ResultRow &r) { total += r.toInt64(0); });
            ProgresoActualizacion::avisar(0, total);
        }
        for (const Tabla tabla : kTablas) {
            db.forEachRow(sqlLectura(tabla, false), {}, [&](const ResultRow &r) {
                if (++hechas % 256 == 0)
                    ProgresoActualizacion::avisar(std::min(hechas, total), total);
                const FilaIndice f = filaDe(tabla, r, codigos);
                const qint64 clave = IndiceBusqueda::clave(tabla, r.toInt64(0));
                pliegue.fts.insertar(clave, f);
                if (pliegue.fts.lleno())
                    pliegue.fts.escribir(db);
                QVariantList v = valoresFts(clave, f);
                v << (f.orden.isNull() ? QVariant() : QVariant(f.orden));
                db.execute(kInsertarFila, v);
                pliegue.contar(tabla, f, +1);
                trigramas(f, pliegue.piezas);
            });
        }
        pliegue.escribir(db);
        reponerTramos(db);
        ProgresoActualizacion::avisar(total, total);
    });
    Log::line(QStringLiteral("✅ Índice de búsqueda armado (%1 ms)").arg(reloj.elapsed()));
}

namespace {

std::function<void()> &plegadoEnPasos()
{
    static std::function<void()> f;
    return f;
}

bool hayPendientes(Database &db)
{
    bool pendientes = false;
    db.forEachRow(QStringLiteral("SELECT 1 FROM busqueda_pendientes LIMIT 1"), {},
                  [&pendientes](const ResultRow &) { pendientes = true; });
    return pendientes;
}

// The noted rows, counted up to `tope` (a count of the whole backlog of a large file would cost
// what a read must not).
qint64 pendientesHasta(Database &db, qint64 tope)
{
    qint64 n = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM busqueda_pendientes LIMIT ?)"), {tope},
                  [&n](const ResultRow &r) { n = r.toInt64(0); });
    return n;
}

std::atomic<bool> s_plegadoAparte{false};

} // namespace

void IndiceBusqueda::anotarTodas(Database &db)
{
    QElapsedTimer reloj;
    reloj.start();
    db.transaction([&] {
        vaciar(db);
        reponerTramos(db);
        for (const Tabla tabla : kTablas)
            db.execute(QStringLiteral("INSERT INTO busqueda_pendientes (tabla, id) SELECT %1, id FROM %2")
                           .arg(int(tabla))
                           .arg(QLatin1String(nombreTabla(tabla))));
    });
    Log::line(
        QStringLiteral("🔄 Índice de búsqueda: filas anotadas para armarlo de a poco (%1 ms)").arg(reloj.elapsed()));
    if (plegadoEnPasos())
        plegadoEnPasos()();
}

void IndiceBusqueda::alQuedarPendientes(std::function<void()> programar)
{
    plegadoEnPasos() = std::move(programar);
}

void IndiceBusqueda::setPlegadoAparte(bool enCurso)
{
    s_plegadoAparte = enCurso;
}

bool IndiceBusqueda::plegadoAparte()
{
    return s_plegadoAparte.load();
}

bool IndiceBusqueda::plegar(Database &db, int maxFilas, int maxMs, const std::function<bool()> &ceder,
                            int *hechas)
{
    if (hechas)
        *hechas = 0;
    bool quedan = false;
    QElapsedTimer reloj;
    reloj.start();
    db.transaction([&] {
        Codigos codigos(db);
        bool conOrden = false; // a row of a list kept in order came in: its stretch may have grown
        int plegadas = 0;
        // Written once at the step's end: the FTS table's rows as one segment, and each count once.
        Pliegue pliegue;
        for (;;) {
            const int tanda = std::min(500, maxFilas - plegadas);
            if (tanda <= 0 || (maxMs > 0 && plegadas > 0 && reloj.elapsed() >= maxMs)) {
                quedan = hayPendientes(db);
                break;
            }
            QList<std::pair<int, qint64>> lote;
            db.forEachRow(QStringLiteral("SELECT tabla, id FROM busqueda_pendientes ORDER BY tabla, id LIMIT ?"), {tanda},
                          [&lote](const ResultRow &r) {
                              lote.append({int(r.toInt64(0)), r.toInt64(1)});
                          });
            if (lote.isEmpty())
                break;
            qsizetype enLote = 0;
            bool cedido = false;
            for (const auto &[tabla, id] : std::as_const(lote)) {
                if (ceder && plegadas + enLote > 0 && ceder()) {
                    cedido = true;
                    break;
                }
                if (tabla >= 1 && tabla <= 4)
                    ponerFila(db, Tabla(tabla), id, codigos, pliegue);
                conOrden = conOrden || tabla == int(Tabla::Clientes) || tabla == int(Tabla::Productos);
                ++enLote;
            }
            if (enLote > 0) {
                // The rows folded are the first noted, in their order, and nothing notes a row
                // meanwhile.
                db.execute(QStringLiteral("DELETE FROM busqueda_pendientes WHERE (tabla, id) <= (?, ?)"),
                           {lote.at(enLote - 1).first, lote.at(enLote - 1).second});
                plegadas += int(enLote);
            }
            if (cedido) {
                quedan = true;
                break;
            }
        }
        pliegue.escribir(db);
        if (hechas)
            *hechas = plegadas;
        if (conOrden)
            partirTramosLargos(db);
    });
    return quedan;
}

bool IndiceBusqueda::alDia(Database &db)
{
    if (!db.isOpen() || !existe(db))
        return false;
    const qint64 pendientes = pendientesHasta(db, kPlieguePorLectura + 1);
    if (pendientes == 0)
        return true;
    if (db.isReadOnly())
        return false;
    try {
        // A read folds what a save of this program notes; a larger backlog (an import, rows another
        // program wrote, an upgraded file) would hold the page for seconds, so it is folded on
        // another thread and searches go without the index until it is in. A read that folded part
        // of it first cost a list's open a few hundred milliseconds each time.
        if (!s_plegadoAparte.load() && pendientes <= kPlieguePorLectura && !plegar(db, kPlieguePorLectura))
            return true;
        if (plegadoEnPasos())
            plegadoEnPasos()();
        return false;
    } catch (const std::exception &e) {
        Log::line(QStringLiteral("⚠️ No se pudo actualizar el índice de búsqueda: ") + errorText(e));
        return false;
    }
}

int IndiceBusqueda::largo(const QString &plegado)
{
    return int(caracteres(plegado).size());
}

bool IndiceBusqueda::indexable(const QString &plegado)
{
    if (plegado.isEmpty() || plegado.size() > 2 * kLargoMaximo || largo(plegado) > kLargoMaximo)
        return false;
    return std::none_of(plegado.cbegin(), plegado.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

std::optional<QString> IndiceBusqueda::token(Database &db, char tipo, const std::optional<QString> &valor)
{
    std::optional<QString> t;
    const QString v = Codigos::valorDe(tipo, valor);
    db.forEachRow(QStringLiteral("SELECT codigo FROM busqueda_codigos WHERE valor = ?"), {v},
                  [&](const ResultRow &r) { t = Codigos::tokenDe(v, r.toInt64(0)); });
    return t;
}

QHash<QString, IndiceBusqueda::ValorGrupo> IndiceBusqueda::valores(Database &db)
{
    QHash<QString, ValorGrupo> mapa;
    db.forEachRow(QStringLiteral("SELECT valor, codigo FROM busqueda_codigos"), {}, [&mapa](const ResultRow &r) {
        const QString v = r.toText(0);
        ValorGrupo g;
        g.tipo = v.isEmpty() ? 0 : char(v.at(0).unicode());
        if (v.size() >= 2 && v.at(1) == QLatin1Char('1'))
            g.valor = v.mid(2);
        mapa.insert(Codigos::tokenDe(v, r.toInt64(1)), g);
    });
    return mapa;
}

QStringList IndiceBusqueda::tokensDe(const QString &grupo)
{
    // Each token is a mark, one character (one or two code units) and the same mark.
    QStringList tokens;
    for (qsizetype i = 0; i < grupo.size();) {
        const qsizetype n = i + 1 < grupo.size() && grupo.at(i + 1).isHighSurrogate() ? 4 : 3;
        tokens << grupo.mid(i, n);
        i += n;
    }
    return tokens;
}

QHash<QString, qint64> IndiceBusqueda::contarGrama(Database &db, Perfil perfil, const QString &grama)
{
    QHash<QString, qint64> n;
    db.forEachRow(QStringLiteral("SELECT grupo, n FROM busqueda_gramas WHERE perfil = ? AND grama = ?"),
                  {int(perfil), grama}, [&n](const ResultRow &r) {
                      if (r.toInt64(1) > 0)
                          n.insert(r.toText(0), r.toInt64(1));
                  });
    return n;
}

namespace {

QString textoBuscado(const IndiceBusqueda::Consulta &c)
{
    return c.alInicio ? kMarca + c.texto : c.texto;
}

QString condicionGrupo(const IndiceBusqueda::Consulta &c)
{
    QString sql;
    for (const QString &t : c.tokens)
        sql += QStringLiteral(" AND grupo : ") + frase(t);
    if (!c.alguno.isEmpty()) {
        QStringList partes;
        for (const QString &t : c.alguno)
            partes << QStringLiteral("grupo : ") + frase(t);
        sql += QStringLiteral(" AND (") + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return sql;
}

} // namespace

qint64 IndiceBusqueda::contar(Database &db, const Consulta &consulta)
{
    if (consulta.noAlInicio) {
        Consulta todas = consulta;
        todas.noAlInicio = false;
        Consulta inicio = todas;
        inicio.alInicio = true;
        return contar(db, todas) - contar(db, inicio);
    }
    const QString t = textoBuscado(consulta);
    if (largo(t) < 3) {
        qint64 total = 0;
        const QHash<QString, qint64> porGrupo = contarGrama(db, consulta.perfil, t);
        for (auto it = porGrupo.cbegin(); it != porGrupo.cend(); ++it) {
            const bool cumple = std::all_of(consulta.tokens.cbegin(), consulta.tokens.cend(),
                                            [&it](const QString &tok) { return it.key().contains(tok); }) &&
                                (consulta.alguno.isEmpty() ||
                                 std::any_of(consulta.alguno.cbegin(), consulta.alguno.cend(),
                                             [&it](const QString &tok) { return it.key().contains(tok); }));
            if (cumple)
                total += it.value();
        }
        return total;
    }
    const Tabla tabla = tablaDe(consulta.perfil);
    qint64 n = 0;
    db.forEachRow(QStringLiteral("SELECT count(*) FROM busqueda_fts WHERE busqueda_fts MATCH ? AND rowid BETWEEN ? AND ?"),
                  {columnas(consulta.perfil) + QStringLiteral(" : ") + frase(t) + condicionGrupo(consulta),
                   primeraClave(tabla), ultimaClave(tabla)},
                  [&n](const ResultRow &r) { n = r.toInt64(0); });
    return n;
}

qint64 IndiceBusqueda::contarHasta(Database &db, const Consulta &consulta, qint64 tope)
{
    if (tope <= 0)
        return 0;
    // A short text is counted from the counts kept, whatever its rows.
    if (!consulta.noAlInicio && largo(textoBuscado(consulta)) < 3)
        return std::min(contar(db, consulta), tope);
    const std::optional<QString> e = expresion(db, consulta);
    if (!e)
        return 0;
    const Tabla tabla = tablaDe(consulta.perfil);
    qint64 n = 0;
    db.forEachRow(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM busqueda_fts WHERE busqueda_fts MATCH ? AND rowid "
                                 "BETWEEN ? AND ? LIMIT ?)"),
                  {*e, primeraClave(tabla), ultimaClave(tabla), tope}, [&n](const ResultRow &r) { n = r.toInt64(0); });
    return n;
}

namespace {

// The FTS expression of the rows holding `t` in one of the profile's fields; none when no row can.
std::optional<QString> cuerpo(Database &db, const QString &t)
{
    if (IndiceBusqueda::largo(t) >= 3)
        return frase(t);
    // The pieces that hold the text: every place it occurs lies in one of them.
    QStringList piezas;
    db.forEachRow(QStringLiteral("SELECT trigrama FROM busqueda_trigramas WHERE instr(trigrama, ?) > 0"), {t},
                  [&piezas](const ResultRow &r) { piezas << frase(r.toText(0)); });
    if (piezas.isEmpty())
        return std::nullopt;
    return QLatin1Char('(') + piezas.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace

std::optional<QString> IndiceBusqueda::expresion(Database &db, const Consulta &consulta)
{
    const std::optional<QString> c = cuerpo(db, textoBuscado(consulta));
    if (!c)
        return std::nullopt;
    QString e = columnas(consulta.perfil) + QStringLiteral(" : ") + *c;
    if (consulta.noAlInicio) {
        if (const std::optional<QString> inicio = cuerpo(db, kMarca + consulta.texto))
            e = QLatin1Char('(') + e + QStringLiteral(") NOT (") + columnas(consulta.perfil) + QStringLiteral(" : ") +
                *inicio + QLatin1Char(')');
    }
    return e + condicionGrupo(consulta);
}

std::optional<QString> IndiceBusqueda::condicionIds(Database &db, const Consulta &consulta, const QString &columna,
                                                    QVariantList &args)
{
    const std::optional<QString> e = expresion(db, consulta);
    if (!e)
        return std::nullopt;
    const Tabla tabla = tablaDe(consulta.perfil);
    args << primeraClave(tabla) << *e << primeraClave(tabla) << ultimaClave(tabla);
    return columna + QStringLiteral(" IN (SELECT rowid - ? FROM busqueda_fts WHERE busqueda_fts MATCH ? AND rowid "
                                    "BETWEEN ? AND ?)");
}

namespace {

// The numbers' index holds the orders' rows alone: the statements name its condition as it does.
const QString kSoloOrdenes = QStringLiteral("clave < 2199023255552");

bool hayIndiceNumero(Database &db)
{
    int hay = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                 "('idx_busqueda_numero', 'idx_busqueda_numero_en_problema')"),
                  {}, [&hay](const ResultRow &r) { hay = int(r.toInt64(0)); });
    return hay == 2;
}

// The number fields that start with the folded text: from the mark and the text up to the mark and
// the text with its last character one higher (the text is ASCII, and so is every number).
std::pair<QString, QString> rangoNumero(const QString &plegado)
{
    QString hasta = kMarca + plegado;
    hasta.back() = QChar(hasta.back().unicode() + 1);
    return {kMarca + plegado, hasta};
}

QString marcas(qsizetype n)
{
    QStringList m(n, QStringLiteral("?"));
    return m.join(QLatin1Char(','));
}

// The rows of `grupos` whose number field lies in the range (`dentro`) or out of it, from the
// numbers' index alone, with `extra` conditions after; a SELECT of their group (and `columnas`).
QString filasRango(const QStringList &grupos, const std::pair<QString, QString> &rango, bool dentro,
                   const QString &columnas, const QString &extra, QVariantList &args)
{
    const auto parte = [&](const QString &condicion, const QList<QString> &limites) {
        for (const QString &g : grupos)
            args << g;
        for (const QString &l : limites)
            args << l;
        return QStringLiteral("SELECT grupo") + columnas +
               QStringLiteral(" FROM busqueda INDEXED BY idx_busqueda_numero WHERE ") + kSoloOrdenes +
               QStringLiteral(" AND grupo IN (") + marcas(grupos.size()) + QStringLiteral(") AND ") + condicion + extra;
    };
    if (dentro)
        return parte(QStringLiteral("c2 >= ? AND c2 < ?"), {rango.first, rango.second});
    const QString antes = parte(QStringLiteral("c2 < ?"), {rango.first});
    return antes + QStringLiteral(" UNION ALL ") + parte(QStringLiteral("c2 >= ?"), {rango.second});
}

// The rows of `grupos` out of the range whose problem holds the text (which starts "ord-"), from
// the index of the problems that name a number; a SELECT of their group and key.
QString enElProblema(const QStringList &grupos, const std::pair<QString, QString> &rango, const QString &plegado,
                     QVariantList &args)
{
    for (const QString &g : grupos)
        args << g;
    args << plegado << rango.first << rango.second;
    return QStringLiteral("SELECT grupo, clave FROM busqueda INDEXED BY idx_busqueda_numero_en_problema WHERE ") +
           kSoloOrdenes + QStringLiteral(" AND instr(c1, 'ord-') > 0 AND grupo IN (") + marcas(grupos.size()) +
           QStringLiteral(") AND instr(c1, ?) > 0 AND NOT (c2 >= ? AND c2 < ?)");
}

qint64 contarFilas(Database &db, const QString &select, QVariantList args, qint64 tope)
{
    qint64 n = 0;
    const bool acotado = tope < std::numeric_limits<qint64>::max();
    if (acotado)
        args << tope;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM (") + select + (acotado ? QStringLiteral(" LIMIT ?)") : QStringLiteral(")")),
                  args, [&n](const ResultRow &r) { n = r.toInt64(0); });
    return n;
}

// Rows per group in the range or out of it, when fewer than `tope`; none otherwise. Each group is
// counted on its own: a count over a range of the index, without grouping every row it passes.
std::optional<QHash<QString, qint64>> contarRango(Database &db, const QStringList &grupos,
                                                  const std::pair<QString, QString> &rango, bool dentro, qint64 tope)
{
    if (tope < std::numeric_limits<qint64>::max()) {
        QVariantList args;
        const QString sql = filasRango(grupos, rango, dentro, QString(), QString(), args);
        if (contarFilas(db, sql, args, tope) >= tope)
            return std::nullopt;
    }
    QHash<QString, qint64> n;
    for (const QString &g : grupos) {
        QVariantList args;
        const QString sql = filasRango({g}, rango, dentro, QString(), QString(), args);
        if (const qint64 c = contarFilas(db, sql, args, std::numeric_limits<qint64>::max()))
            n.insert(g, c);
    }
    return n;
}

// About what part of the orders have a number that starts with the folded text, from the day
// counts of the figures (`ordenes_dia`, by the first ten characters of the intake date as stored):
// a guide to which side of the range is the shorter to count, not a count. None when the text
// says no day or the file lacks those counts.
std::optional<double> estimarDentro(Database &db, const QString &plegado)
{
    // "ord-yyyyMMdd…" against days written "yyyy-MM-dd".
    QString dia;
    for (qsizetype i = 4; i < plegado.size() && dia.size() < 10; ++i) {
        const QChar c = plegado.at(i);
        if (c == QLatin1Char('-') && i == 12)
            break;
        if (!c.isDigit())
            return std::nullopt;
        if (dia.size() == 4 || dia.size() == 7)
            dia += QLatin1Char('-');
        dia += c;
    }
    if (dia.isEmpty())
        return std::nullopt;
    bool hay = false;
    db.forEachRow(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'ordenes_dia'"), {},
                  [&hay](const ResultRow &) { hay = true; });
    if (!hay)
        return std::nullopt;
    QString hasta = dia;
    hasta.back() = QChar(hasta.back().unicode() + 1);
    std::optional<double> parte;
    db.forEachRow(QStringLiteral("SELECT TOTAL(CASE WHEN dia >= ? AND dia < ? THEN cantidad END), TOTAL(cantidad) "
                                 "FROM ordenes_dia"),
                  {dia, hasta}, [&parte](const ResultRow &r) {
                      if (r.toReal(1) > 0)
                          parte = r.toReal(0) / r.toReal(1);
                  });
    return parte;
}

} // namespace

bool IndiceBusqueda::prefijoDeNumero(const QString &plegado)
{
    return plegado.size() > 4 && plegado.startsWith(QLatin1String("ord-")) &&
           std::all_of(plegado.cbegin(), plegado.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

std::optional<QHash<QString, qint64>> IndiceBusqueda::contarPrefijoNumero(Database &db, const QString &plegado,
                                                                         const QHash<QString, qint64> &grupos)
{
    if (!prefijoDeNumero(plegado) || !hayIndiceNumero(db))
        return std::nullopt;
    QHash<QString, qint64> n;
    if (grupos.isEmpty())
        return n;
    const QStringList claves = grupos.keys();
    const std::pair<QString, QString> rango = rangoNumero(plegado);
    // The numbers out of the range or those in it, whichever are fewer (a short prefix keeps
    // nearly every order): the side the day counts tell, else each counted up to a bound four times
    // the last.
    bool dentro = false;
    qint64 tope = 2048;
    if (const std::optional<double> parte = estimarDentro(db, plegado)) {
        tope = std::numeric_limits<qint64>::max();
        if (*parte < 0.5) {
            dentro = true;
            n = *contarRango(db, claves, rango, true, tope);
        }
    }
    for (; !dentro; tope *= 4) {
        if (const std::optional<QHash<QString, qint64>> f = contarRango(db, claves, rango, false, tope)) {
            for (auto it = grupos.cbegin(); it != grupos.cend(); ++it)
                n.insert(it.key(), it.value() - f->value(it.key()));
            break;
        }
        if (const std::optional<QHash<QString, qint64>> d = contarRango(db, claves, rango, true, tope)) {
            dentro = true;
            n = *d;
            break;
        }
    }
    // The orders out of the range that hold the text in their problem, among the few whose problem
    // names a number.
    QVariantList args;
    const QString sql = QStringLiteral("SELECT grupo, COUNT(*) FROM (") + enElProblema(claves, rango, plegado, args) +
                        QStringLiteral(") GROUP BY grupo");
    db.forEachRow(sql, args, [&n](const ResultRow &r) { n[r.toText(0)] += r.toInt64(1); });
    return n;
}

std::optional<QString> IndiceBusqueda::condicionIdsPrefijoNumero(Database &db, const QString &plegado,
                                                                 const QStringList &grupos, const QString &columna,
                                                                 QVariantList &args)
{
    if (!prefijoDeNumero(plegado) || !hayIndiceNumero(db))
        return std::nullopt;
    if (grupos.isEmpty())
        return QStringLiteral("0");
    const std::pair<QString, QString> rango = rangoNumero(plegado);
    // Each part appended in turn: its arguments follow the ones before it.
    args << primeraClave(Tabla::Ordenes);
    QString sql = columna + QStringLiteral(" IN (SELECT clave - ? FROM (");
    sql += filasRango(grupos, rango, true, QStringLiteral(", clave"), QString(), args);
    sql += QStringLiteral(" UNION ALL ");
    sql += enElProblema(grupos, rango, plegado, args);
    return sql + QStringLiteral("))");
}

void IndiceBusqueda::contarTramos(Database &db)
{
    db.transaction([&] {
        db.execute(QStringLiteral("DELETE FROM busqueda_tramos"));
        // One pass over the keys in order: every kClavesPorTramo-th starts a stretch; the first
        // stretch starts at the empty key, below every key.
        db.execute(
            QStringLiteral("INSERT INTO busqueda_tramos (desde, cantidad) SELECT CASE WHEN g = 0 THEN x'' ELSE "
                           "MIN(orden) END, COUNT(*) FROM (SELECT orden, (row_number() OVER (ORDER BY orden) - 1) "
                           "/ ? AS g FROM busqueda INDEXED BY idx_busqueda_orden WHERE orden IS NOT NULL) GROUP BY g"),
            {kClavesPorTramo});
        db.execute(QStringLiteral("INSERT OR IGNORE INTO busqueda_tramos (desde, cantidad) VALUES (x'', 0)"));
    });
}

qint64 IndiceBusqueda::clavesAntes(Database &db, const QByteArray &orden)
{
    // The stretch of the key: the counts of those before it, then its own keys walked up to the key.
    QByteArray desde("", 0);
    qint64 antes = 0;
    if (hayTramos(db)) {
        db.forEachRow(
            QStringLiteral("SELECT desde, (SELECT COALESCE(SUM(cantidad), 0) FROM busqueda_tramos t WHERE t.desde < "
                           "s.desde) FROM busqueda_tramos s WHERE desde <= ? ORDER BY desde DESC LIMIT 1"),
            {orden}, [&](const ResultRow &r) {
                desde = claveTramo(r, 0);
                antes = r.toInt64(1);
            });
    }
    qint64 n = 0;
    db.forEachRow(
        QStringLiteral("SELECT COUNT(*) FROM busqueda INDEXED BY idx_busqueda_orden WHERE orden >= ? AND orden < ?"),
        {desde, orden}, [&n](const ResultRow &r) { n = r.toInt64(0); });
    return antes + n;
}

QByteArray IndiceBusqueda::ordenCliente(qint64 id, const QString &nombre, const QString &apellido)
{
    QByteArray clave(1, char(Tabla::Clientes));
    agregarEscapado(clave, utf16be(TextFold::fold(nombre)));
    agregarEscapado(clave, utf16be(nombre));
    agregarEscapado(clave, apellido.toUtf8());
    agregarId(clave, id);
    return clave;
}

QByteArray IndiceBusqueda::prefijoOrdenCliente(const QString &plegado, bool nombreEntero)
{
    QByteArray clave(1, char(Tabla::Clientes));
    agregarEscapado(clave, utf16be(plegado));
    // agregarEscapado closes the text; a prefix of longer names must stay open.
    if (!nombreEntero)
        clave.chop(2);
    return clave;
}

QByteArray IndiceBusqueda::ordenProducto(qint64 id, const QString &nombre)
{
    QByteArray clave(1, char(Tabla::Productos));
    agregarEscapado(clave, TextFold::fold(nombre).toUtf8());
    agregarEscapado(clave, nombre.toUtf8());
    agregarId(clave, id);
    return clave;
}
