#pragma once

#include "core/database/database.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// The index every search that counts or pages over a large table goes through (orders,
// customers, devices, products), so that a keystroke costs what its matches cost, never a pass
// over every row.
//
// Each indexed row is kept folded (TextFold: case and accents aside) in `busqueda`, one column
// per searched field, each field between two marks (kMarca) so that every character of it lies in
// some three-character piece and its start can be asked for. An FTS5 table of those pieces
// (trigrams, `busqueda_fts`) finds the rows that hold a text of three characters or more;
// `busqueda_gramas` counts, per group of rows (an order's state and technician, a product's stock
// state), the rows that hold each text of one or two characters (and, under the empty text, all
// of them); `busqueda_trigramas` lists the pieces that exist, from which a text of one or two
// characters finds its rows when they are few.
//
// Its tables and the triggers are declared with the rest of the schema (Esquema). The tables of
// the program keep their own triggers in plain SQL that note each row written in
// `busqueda_pendientes`, whoever writes it (this program, an older copy of a file, the sqlite3
// shell). alDia() folds the noted rows into the index before any search reads it; a file that
// cannot be written while rows are noted is searched without the index (the callers' statements
// without it give the same rows, only slower).
class IndiceBusqueda {
public:
    IndiceBusqueda() = delete;

    // The indexed tables; a row's key in the index is tabla × 2^40 + its id.
    enum class Tabla : int { Ordenes = 1, Clientes = 2, Equipos = 3, Productos = 4 };
    // The fields a search looks at:
    // - Ordenes: the reported problem and the order number (c1, c2);
    // - ClientesLista: name, phone, e-mail (the customer list);
    // - ClientesBusqueda: name, surname, phone (the intake's customer lookup);
    // - Equipos: type, brand, model, serial number and the customer's name;
    // - Productos: name and internal code.
    enum class Perfil : int { Ordenes = 0, ClientesLista = 1, ClientesBusqueda = 2, Equipos = 3, Productos = 4 };
    static Tabla tablaDe(Perfil perfil);

    // Marks the start and the end of every field in the index; a search text never holds it.
    static constexpr char16_t kMarca = 0x05;
    // Longest text (in characters) searched through the index; a longer one is searched without it.
    static constexpr int kLargoMaximo = 256;

    static qint64 clave(Tabla tabla, qint64 id) { return (qint64(tabla) << 40) + id; }
    static qint64 primeraClave(Tabla tabla) { return qint64(tabla) << 40; }
    static qint64 ultimaClave(Tabla tabla) { return (qint64(int(tabla) + 1) << 40) - 1; }

    // Whether the file holds the index (the virtual table; the others come with it).
    static bool existe(Database &db);
    // Empties the index and indexes every row of the indexed tables again.
    static void reconstruir(Database &db);
    // Empties the index and notes every row of the indexed tables, to be folded in steps while the
    // program is used (alQuedarPendientes); searches go without the index until then.
    static void anotarTodas(Database &db);

    // Folds the rows noted since the last call into the index when they are few, at most
    // kPlieguePorLectura of them (in one transaction of its own, or a savepoint inside the
    // caller's). Answers whether searches may use the index now: false while the file has no
    // index, or rows are noted and cannot be folded in (a file that can only be read; a failure,
    // which is logged), or more are noted than one read folds, or another thread folds them
    // (setPlegadoAparte): then nothing is folded here, and the function given to
    // alQuedarPendientes is called to fold them away from the reader.
    static bool alDia(Database &db);
    static constexpr int kPlieguePorLectura = 500;
    static void alQuedarPendientes(std::function<void()> programar);
    // Whether another thread is folding the noted rows (through a connection of its own).
    static void setPlegadoAparte(bool enCurso);
    static bool plegadoAparte();
    // Folds at most `maxFilas` noted rows in one transaction (or savepoint), and when `maxMs` is
    // given stops after the batch that reached that time; when `ceder` is given and answers true
    // (asked before each row after the first), stops at that row. Answers whether rows are still
    // noted, and tells `hechas`, when given, how many were folded. Raises what the storage raised.
    static bool plegar(Database &db, int maxFilas, int maxMs = 0, const std::function<bool()> &ceder = {},
                       int *hechas = nullptr);

    // A folded search text the index can answer: 1 to kLargoMaximo characters, none of them a
    // control character (the marks of the index and of the lists are control characters).
    static bool indexable(const QString &plegado);
    // Its length in characters (a character beyond U+FFFF counts once).
    static int largo(const QString &plegado);

    // The group token of a value: `tipo` 'e' (an order's state), 't' (an order's technician) or
    // 's' (a product's stock state: 's' without stock, 'b' low, 'n' normal); none (a null value)
    // is a value of its own. Answers none when no row was ever indexed with that value.
    static std::optional<QString> token(Database &db, char tipo, const std::optional<QString> &valor);
    // The value a group token stands for: the type and the value (none for a null value).
    struct ValorGrupo {
        char tipo = 0;
        std::optional<QString> valor;
    };
    // Every token of the file with what it stands for.
    static QHash<QString, ValorGrupo> valores(Database &db);
    // The tokens a row's group is made of (in `grupo`, as kept in busqueda_gramas).
    static QStringList tokensDe(const QString &grupo);

    // Rows per group of the profile that hold `grama` in one of its fields (at most two
    // characters; the empty text: every row), from the counts kept.
    static QHash<QString, qint64> contarGrama(Database &db, Perfil perfil, const QString &grama);

    // What a search asks the FTS table.
    struct Consulta {
        Perfil perfil = Perfil::Ordenes;
        QString texto;          // folded, indexable
        bool alInicio = false;  // only at the start of a field
        bool noAlInicio = false; // in a field, and at the start of none
        QStringList tokens;     // the row's group holds every one of these
        QStringList alguno;     // and, when given, at least one of these
    };
    // A search that leaves this many rows or fewer is read by the rows' ids and sorted; with more,
    // the list's order is walked and each row looked at (a page then passes about
    // 50 × rows / matches of them, a few thousand at most).
    static constexpr int kPocasCoincidencias = 4000;
    // The rows of a list's order a page of a search with many matches walks at most: matches that
    // lie together or only far down leave a walk empty for long, and the page is then read by ids.
    static constexpr int kRecorridoMaximo = 3000;
    // Reads a page (or its keys) of a list in its order into `filas`, at most `limite` rows:
    // `sql(porIds, args, &acotado)` makes the statement, `fila` takes each row. A walk of the order
    // bounded by kRecorridoMaximo (`acotado`) that leaves the page short is read again by the ids
    // of the matches.
    template <typename Fila>
    static void leerPagina(Database &db, int limite, QList<Fila> &filas,
                           const std::function<QString(bool porIds, QVariantList &args, bool *acotado)> &sql,
                           const std::function<Fila(const ResultRow &)> &fila)
    {
        for (const bool porIds : {false, true}) {
            QVariantList args;
            bool acotado = false;
            const QString sentencia = sql(porIds, args, &acotado);
            filas.clear();
            filas.reserve(limite);
            db.forEachRow(sentencia, args, [&](const ResultRow &r) { filas.append(fila(r)); });
            if (!acotado || filas.size() >= limite)
                return;
        }
    }
    // Rows of the profile that match.
    static qint64 contar(Database &db, const Consulta &consulta);
    // The same, counted only up to `tope` (answers at most `tope`): a common text over a large
    // table costs what `tope` rows cost, not what all its rows do.
    static qint64 contarHasta(Database &db, const Consulta &consulta, qint64 tope);
    // The FTS expression of the rows that match; none when no row can (a text of one or two
    // characters that no indexed piece holds).
    static std::optional<QString> expresion(Database &db, const Consulta &consulta);
    // "<column> IN (…)": the ids of the rows that match, as a condition for a statement over the
    // indexed table, with its arguments appended to `args`; none when no row can match.
    static std::optional<QString> condicionIds(Database &db, const Consulta &consulta, const QString &columna,
                                               QVariantList &args);

    // An order's number holds "ord-" only at its start (digits and a dash follow), so a folded text
    // that starts with it is in a number exactly when the number starts with it: a range of the
    // numbers' index (`idx_busqueda_numero`, by group and number) instead of pieces every order holds.
    static bool prefijoDeNumero(const QString &plegado);
    // The orders of each of `grupos` (their keys; the values are the group's orders, as contarGrama
    // counts them) that hold such a text in their number or their reported problem, as contar()
    // counts them; none when the file lacks the numbers' indexes (`idx_busqueda_numero`, and
    // `idx_busqueda_numero_en_problema` of the few problems that name a number).
    static std::optional<QHash<QString, qint64>> contarPrefijoNumero(Database &db, const QString &plegado,
                                                                    const QHash<QString, qint64> &grupos);
    // "<column> IN (…)": the orders of `grupos` that hold such a text in their number or their
    // problem, as a condition over the orders with its arguments appended to `args`; none when the
    // file lacks the numbers' indexes.
    static std::optional<QString> condicionIdsPrefijoNumero(Database &db, const QString &plegado,
                                                            const QStringList &grupos, const QString &columna,
                                                            QVariantList &args);

    // The keys of the lists' orders (`busqueda.orden`) are counted per stretch of the key space in
    // `busqueda_tramos`, kept by triggers on `busqueda`: a place in a list is then a sum of few
    // counts and a walk of one stretch. A rebuild makes stretches of kClavesPorTramo keys; one
    // that grows past kTramoMaximo is cut again into such stretches once the noted rows are in.
    static constexpr int kClavesPorTramo = 1000;
    static constexpr int kTramoMaximo = 4 * kClavesPorTramo;
    // How many keys of the lists' orders sort before `orden`.
    static qint64 clavesAntes(Database &db, const QByteArray &orden);
    // Counts the stretches again from the keys.
    static void contarTramos(Database &db);

    // The sort key of a customer in the customer list's order (folded name, exact name, surname,
    // id) and of a product in the inventory's (folded name, exact name, id): comparing the bytes
    // of two keys compares the rows.
    static QByteArray ordenCliente(qint64 id, const QString &nombre, const QString &apellido);
    // The start every ordenCliente of a customer whose folded name starts with `plegado` has;
    // `nombreEntero`: of one whose folded name is `plegado` exactly.
    static QByteArray prefijoOrdenCliente(const QString &plegado, bool nombreEntero);
    static QByteArray ordenProducto(qint64 id, const QString &nombre);
};
