// The source tree keeps its layers: each rule names the files it reads, what none of them may
// contain, and the folders where that is allowed. A rule that fails lists every file:line.

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One row of the table that reglas() builds. infracciones() reads a file when its path matches one
// of the archivos patterns and lies below none of the permitidas folders, then tries prohibido on
// its lines one by one. A match is one reported violation. An empty permitidas grants no
// exception, so such a rule relies on archivos alone to choose its files.
struct Regla {
    // Doubles as the row name in treeKeepsTheRules and is quoted in its failure text, so it reads
    // as a statement that is true while the rule holds.
    QString nombre;
    // Files the rule reads: wildcard patterns matched against the path below src/.
    QStringList archivos;
    // A line matching this (comments left out) breaks the rule.
    QRegularExpression prohibido;
    // Folders below src/ whose files may do it.
    QStringList permitidas;
};

// The data layer's reads and writes (its area headers, the connection and the database class),
// as opposed to its error texts, change notices and upgrade progress, which pages may use.
const char *const kLecturaDirecta = R"re(^\s*#\s*include\s*\x22core/database/(?:sqlite_service\w*|database)\.h\x22)re";

// The data layer's classes named in code.
const char *const kUsoDirecto = R"re(\b(?:SQLiteService|Database)\b)re";
// What they hold named in code (a connection handed over by reference is not).
const char *const kMiembroDeLaCapa = R"re(\b(?:SQLiteService|Database)\s*::)re";

// An SQL statement keyword at a word boundary inside a string literal on the line.
const char *const kSqlEnLiteral =
    R"re("(?:[^"\\]|\\.)*\b(?:SELECT|INSERT\s+(?:OR\s+\w+\s+)?INTO|UPDATE\s+\w+\s+SET|DELETE\s+FROM|)re"
    R"re(REPLACE\s+INTO|CREATE\s+(?:TEMP\s+|UNIQUE\s+)?(?:TABLE|INDEX|TRIGGER|VIEW)|)re"
    R"re(DROP\s+(?:TABLE|INDEX|TRIGGER|VIEW)|ALTER\s+TABLE|PRAGMA|VACUUM|ATTACH\s+DATABASE)\b)re";

// Every file below a folder, as a wildcard pattern (written apart: a slash before a star would
// open a comment for the meta-object compiler).
QString bajo(const char *carpeta)
{
    return QString::fromLatin1(carpeta) + QLatin1Char('/') + QLatin1Char('*');
}

// The headers below a folder, at any depth up to four folders down (a star stops at a slash).
QStringList cabecerasBajo(const char *carpeta)
{
    QStringList patrones;
    QString ruta = QString::fromLatin1(carpeta);
    for (int nivel = 0; nivel < 5; ++nivel) {
        patrones << ruta + QStringLiteral("/*.h");
        ruta += QStringLiteral("/?*");
    }
    return patrones;
}

// The order of the rows is part of the contract: the tests pick rules by position, counted from 0,
// as in reglas().at(8) or the numbers in the data tables. A row inserted in the middle shifts all
// the later ones, and those numbers have to move with it. Adding at the end leaves them valid.
const QList<Regla> &reglas()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and the expressions are shared by all tests. In infracciones() the include patterns
    // see lines already rewritten by conRutaResuelta(), which is why most of them ask for an
    // opening quote followed by a path below src/app, even though sources may use angle brackets
    // or relative paths.
    static const QList<Regla> r{
        {QStringLiteral("SQL text belongs to the data layer"),
         {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
         QRegularExpression(QString::fromLatin1(kSqlEnLiteral)),
         {QStringLiteral("app/core/database")}},
        {QStringLiteral("the SQLite and Qt SQL headers belong to the data layer"),
         {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
         QRegularExpression(QString::fromLatin1(R"re(^\s*#\s*include\s*[<"](?:sqlite3\.h|QSql\w*|QtSql/\w*)[>"])re")),
         {QStringLiteral("app/core/database")}},
        {QStringLiteral("SQLite and Qt SQL calls belong to the data layer"),
         {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
         QRegularExpression(QString::fromLatin1(R"re(\b(?:QSql\w+|sqlite3_\w+)\b)re")),
         {QStringLiteral("app/core/database")}},
        // The library without widgets: the core folder (the records among it) and each module's
        // records, services and state holders.
        {QStringLiteral("quorvex_core includes no page, widget or shell"),
         {bajo("app/core"), bajo("app/modules/?*/models"), bajo("app/modules/?*/services"), bajo("app/modules/?*/providers")},
         QRegularExpression(QString::fromLatin1(
             R"re(^\s*#\s*include\s*\x22(?:modules/\w+/(?:pages|widgets)/|shell/|shared/widgets/|onboarding/))re")),
         {}},
        // A definition starts at the line's start with its return type; calls are indented.
        {QStringLiteral("the data layer's operations are defined in the data layer"),
         {QStringLiteral("*.cpp")},
         QRegularExpression(QString::fromLatin1(R"re(^[A-Za-z_][\w:<>,\s*&]*[\s*&]SQLiteService::[\w:]+\s*\()re")),
         {QStringLiteral("app/core/database")}},
        // The floors, bottom to top: core (the records at its bottom), the page kit, the shell, the modules
        // (and the first-run pages), the composition. An include points at its own floor or below.
        {QStringLiteral("the page kit includes no shell"),
         {bajo("app/shared")},
         QRegularExpression(
             QString::fromLatin1(R"re(^\s*#\s*include\s*\x22(?:shell|modules|onboarding|composition)/)re")),
         {}},
        {QStringLiteral("core includes no module"),
         {bajo("app/core")},
         QRegularExpression(QString::fromLatin1(
             R"re(^\s*#\s*include\s*\x22(?:shell|modules|onboarding|composition|shared/widgets)/)re")),
         {}},
        // The data layer reads and returns the records, so they lie below it and never call it.
        {QStringLiteral("the records include no page kit and no data layer"),
         {bajo("app/core/records")},
         QRegularExpression(QString::fromLatin1(R"re(^\s*#\s*include\s*\x22(?:shared/widgets|core/database)/)re")),
         {}},
        // Pages, widgets, the shell and the first-run pages read and write through their area's
        // state holder or service, which turn the layer's failures into what a page shows.
        {QStringLiteral("pages and widgets read through their area's holder or service"),
         {bajo("app/modules/?*/pages"), bajo("app/modules/?*/widgets"), bajo("app/shell"), bajo("app/onboarding"),
          bajo("app/shared/widgets")},
         QRegularExpression(QString::fromLatin1(kLecturaDirecta)),
         {}},
        // The connection's state and the start-up steps are the data layer's own.
        {QStringLiteral("the data layer's internal header stays in the data layer"),
         {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
         QRegularExpression(
             QString::fromLatin1(R"re(^\s*#\s*include\s*[<"]core/database/sqlite_service_interno\.h[>"])re")),
         {QStringLiteral("app/core/database")}},
        {QStringLiteral("the shell includes no module, first-run page or composition"),
         {bajo("app/shell")},
         QRegularExpression(QString::fromLatin1(R"re(^\s*#\s*include\s*\x22(?:modules|onboarding|composition)/)re")),
         {}},
        {QStringLiteral("modules and the first-run pages include no composition"),
         {bajo("app/modules"), bajo("app/onboarding")},
         QRegularExpression(QString::fromLatin1(R"re(^\s*#\s*include\s*\x22composition/)re")),
         {}},
        {QStringLiteral("a module includes no first-run page"),
         {bajo("app/modules")},
         QRegularExpression(QString::fromLatin1(R"re(^\s*#\s*include\s*\x22onboarding/)re")),
         {}},
        // Not only the include: a page that reaches the layer through another header is named too.
        {QStringLiteral("pages, widgets and the shell use no data layer"),
         {bajo("app/modules/?*/pages"), bajo("app/modules/?*/widgets"), bajo("app/shell"), bajo("app/onboarding"),
          bajo("app/shared/widgets")},
         QRegularExpression(QString::fromLatin1(kUsoDirecto)),
         {}},
        // A module's header is read by its pages: its holders, services and item models keep the
        // layer's types and calls in their sources (a connection may be handed over by reference).
        {QStringLiteral("a module's headers keep the data layer out"),
         cabecerasBajo("app/modules") + cabecerasBajo("app/onboarding"),
         QRegularExpression(QString::fromLatin1(kLecturaDirecta) + QLatin1Char('|') +
                            QString::fromLatin1(kMiembroDeLaCapa)),
         {}},
    };
    return r;
}

// The line without its comment: a // outside a string literal, or a line inside a /* */ block.
QString sinComentario(const QString &linea, bool &enBloque)
{
    // Collects the code that is left. Text inside string literals is kept, since the SQL rule
    // looks there, and so is the indentation, since the rule on data layer definitions tells a
    // definition from a call by whether the line starts at the first column.
    QString fuera;
    // Starts afresh on each line, unlike enBloque, which the caller keeps between lines: a block
    // comment may span lines, an ordinary string literal does not.
    bool enTexto = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        // At the last character this is a null character, which equals neither a slash nor a star,
        // so the two-character checks below need no bounds test of their own.
        const QChar sig = i + 1 < linea.size() ? linea.at(i + 1) : QChar();
        // Checked before anything else, so quotes and double slashes inside a block comment have
        // no effect. Only the closing pair ends it, and code after that pair on the same line is
        // kept.
        if (enBloque) {
            if (c == QLatin1Char('*') && sig == QLatin1Char('/')) {
                enBloque = false;
                ++i;
            }
            continue;
        }
        if (enTexto) {
            fuera += c;
            // The character after a backslash is copied together with it, so an escaped quote does
            // not end the literal. In "a\"b // c" the inner quote is skipped over and the two
            // slashes are still text, so nothing is cut off.
            if (c == QLatin1Char('\\') && i + 1 < linea.size())
                fuera += linea.at(++i);
            else if (c == QLatin1Char('"'))
                enTexto = false;
            continue;
        }
        if (c == QLatin1Char('/') && sig == QLatin1Char('/'))
            break;
        if (c == QLatin1Char('/') && sig == QLatin1Char('*')) {
            enBloque = true;
            ++i;
            continue;
        }
        // A quote right after an apostrophe is taken for the character literal '"' and opens no
        // string. Without this test the rest of such a line would count as text and a comment at
        // its end would be kept.
        if (c == QLatin1Char('"') && !(i > 0 && linea.at(i - 1) == QLatin1Char('\'')))
            enTexto = true;
        fuera += c;
    }
    return fuera;
}

// The include on a line written as the path below src/app the compiler reaches, quoted: an
// angle-bracketed include and a quoted one the including file's folder does not hold are found
// below src/app, a quoted one starting with ./ or ../ next to the including file. `ruta` is the
// including file below `raiz` (the src folder). Other lines, and includes that lead out of
// src/app, come back as they are.
QString conRutaResuelta(const QString &linea, const QString &raiz, const QString &ruta)
{
    // Three groups are used below: everything up to the delimiter, the delimiter itself, and the
    // path as written. Keeping the first group lets the rewritten line retain its spacing around
    // the hash.
    static const QRegularExpression incluye(QStringLiteral(R"re(^(\s*#\s*include\s*)([<"])([^>"]+)[>"])re"));
    const QRegularExpressionMatch m = incluye.match(linea);
    if (!m.hasMatch())
        return linea;
    const QString escrito = m.captured(3);
    // The folder of the including file relative to raiz, for instance app/modules/auth/pages. It
    // is worked out from the path alone, so the including file itself need not exist.
    const QString carpeta = QFileInfo(ruta).path();
    // The default reading, as found from src/app. It stands for angle brackets and for quoted
    // paths that the including file's folder does not hold.
    QString destino = QStringLiteral("app/") + escrito;
    if (m.captured(2) == QLatin1String("\"")) {
        const QString junto = carpeta + QLatin1Char('/') + escrito;
        // A path starting with ./ or ../ is taken relative to the including file without looking
        // at the disk, so it resolves even when the target is absent, as in the small trees the
        // tests plant. For other quoted paths the disk decides: "login_page.h" becomes a neighbour
        // only if that file exists in the same folder.
        if (escrito.startsWith(QLatin1String("./")) || escrito.startsWith(QLatin1String("../")) ||
            QFileInfo::exists(raiz + QLatin1Char('/') + junto))
            destino = junto;
    }
    // Folding the dots has to come before the prefix test. From app/modules/auth/pages,
    // "../../configuracion/providers/x.h" becomes app/modules/configuracion/providers/x.h and
    // passes. With five steps up from the same folder, "../../../../../x.h" ends as "../x.h",
    // lacks the prefix, and the line is returned unchanged.
    destino = QDir::cleanPath(destino);
    if (!destino.startsWith(QLatin1String("app/")))
        return linea;
    // Drops the four characters of "app/" and puts back whatever followed the closing delimiter.
    // The result is quoted even for a system header, so <sqlite3.h> comes out as "sqlite3.h"; the
    // rule on the SQLite and Qt SQL headers accepts either delimiter and still sees it.
    return m.captured(1) + QLatin1Char('"') + destino.mid(4) + QLatin1Char('"') + linea.mid(m.capturedEnd());
}

// True when at least one pattern is found in the path. An empty list matches nothing, so a rule
// without patterns would read no file and pass.
bool coincide(const QStringList &patrones, const QString &ruta)
{
    for (const QString &p : patrones) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
            p, QRegularExpression::UnanchoredWildcardConversion));
        if (re.match(ruta).hasMatch())
            return true;
    }
    return false;
}

// Tells whether the file lies below one of the excepted folders, at any depth. An empty list
// excepts nothing.
bool permitido(const QStringList &carpetas, const QString &ruta)
{
    for (const QString &c : carpetas) {
        // The added slash makes the comparison stop at a folder boundary: "app/core/database"
        // covers app/core/database/x.cpp, but would not cover a neighbour such as
        // app/core/database_tools/x.cpp.
        if (ruta.startsWith(c + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Every file:line of the tree below `raiz` that breaks the rule.
QStringList infracciones(const QString &raiz, const Regla &regla)
{
    QStringList encontradas;
    const QDir base(raiz);
    QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths are taken relative to raiz with forward slashes, so raiz has to be the folder that
        // contains app; the patterns and the excepted folders are all written from there.
        const QString ruta = base.relativeFilePath(it.next());
        if (!coincide(regla.archivos, ruta) || permitido(regla.permitidas, ruta))
            continue;
        QFile archivo(it.filePath());
        if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // A file that cannot be opened counts as a finding, so a rule does not pass on a file
            // it was unable to read.
            encontradas << ruta + QStringLiteral(": unreadable");
            continue;
        }
        // Declared per file, outside the line loop: a block comment carries over from line to
        // line, but one left open at the end of a file must not swallow the next file.
        bool enBloque = false;
        int numero = 0;
        while (!archivo.atEnd()) {
            ++numero;
            const QString linea = QString::fromUtf8(archivo.readLine());
            // The comment is removed first and the include resolved afterwards, so a commented-out
            // include is neither rewritten nor matched. sinComentario() has to see each line of
            // the file once and in order, because it updates enBloque as it goes; skipping lines
            // before this call would lose the start or end of a block.
            if (regla.prohibido.match(conRutaResuelta(sinComentario(linea, enBloque), raiz, ruta)).hasMatch())
                encontradas << QStringLiteral("%1:%2: %3").arg(ruta).arg(numero).arg(linea.trimmed());
        }
    }
    // The directory iterator promises no order, while the tests compare whole lists, so the
    // findings are sorted. The order is that of text, not of line numbers.
    encontradas.sort();
    return encontradas;
}

// Every include from one module into another that lies on a circle of modules (the first
// file:line of each such arrow): a module may use another only if that one never uses it back.
QStringList circulosEntreModulos(const QString &raiz)
{
    // Applied after conRutaResuelta(), so one form is enough: quoted and starting at modules/. The
    // group is the name of the module included.
    static const QRegularExpression incluye(QStringLiteral(R"re(^\s*#\s*include\s*\x22modules/(\w+)/)re"));
    const QDir base(raiz);
    // module -> module it includes -> where it does so first
    QMap<QString, QMap<QString, QString>> flechas;
    QDirIterator it(raiz + QStringLiteral("/app/modules"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = base.relativeFilePath(it.next());
        // The third part of the path names the module: app/modules/auth/pages/login_page.cpp gives
        // "auth".
        const QString desde = ruta.section(QLatin1Char('/'), 2, 2);
        QFile archivo(it.filePath());
        if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        bool enBloque = false;
        int numero = 0;
        while (!archivo.atEnd()) {
            ++numero;
            const QRegularExpressionMatch m = incluye.match(
                conRutaResuelta(sinComentario(QString::fromUtf8(archivo.readLine()), enBloque), raiz, ruta));
            // An include of the module's own files makes no arrow. If it did, that module would
            // reach itself at once and be reported as a circle.
            if (!m.hasMatch() || m.captured(1) == desde)
                continue;
            const QString lugar = QStringLiteral("%1:%2").arg(ruta).arg(numero);
            // Looking the pair up creates its entry with an empty string, which the next line
            // reads as no place recorded yet. Working through the reference updates the map
            // directly.
            QString &primero = flechas[desde][m.captured(1)];
            // Keeps the smallest place, compared as text, so the one reported does not depend on
            // the order in which the iterator delivers the files.
            if (primero.isEmpty() || lugar < primero)
                primero = lugar;
        }
    }
    // Follows the arrows from desde and tells whether hasta can be reached. The order of the visit
    // does not matter for the answer, so a plain list used as a stack will do.
    const auto alcanza = [&flechas](const QString &desde, const QString &hasta) {
        QStringList pendientes{desde};
        // Modules already queued are not queued again. This is what ends the walk when the arrows
        // form a circle that does not contain hasta.
        QSet<QString> vistos{desde};
        while (!pendientes.isEmpty()) {
            const QString m = pendientes.takeLast();
            if (m == hasta)
                return true;
            // value() gives an empty map for a module without arrows and adds no entry, so the
            // graph is not changed while the loops below are iterating over it.
            for (const QString &sig : flechas.value(m).keys()) {
                if (!vistos.contains(sig)) {
                    vistos.insert(sig);
                    pendientes << sig;
                }
            }
        }
        return false;
    };
    QStringList encontradas;
    for (auto d = flechas.cbegin(); d != flechas.cend(); ++d) {
        for (auto h = d->cbegin(); h != d->cend(); ++h) {
            // The arrow d -> h lies on a circle exactly when h leads back to d. With auth ->
            // configuracion, configuracion -> auth and ordenes -> clientes, the first two are
            // listed, while clientes leads nowhere and its arrow is left out. An arrow that merely
            // points into a circle is not listed either.
            if (alcanza(h.key(), d.key()))
                encontradas << QStringLiteral("%1 -> %2 (%3)").arg(d.key(), h.key(), h.value());
        }
    }
    return encontradas;
}

// Writes a file of a planted tree, making its folders.
void plantar(const QTemporaryDir &raiz, const QString &ruta, const QByteArray &texto)
{
    // QVERIFY leaves only the function it stands in, so after a failure here the test is marked as
    // failed but the caller carries on.
    QVERIFY(QDir(raiz.path()).mkpath(QFileInfo(ruta).path()));
    QFile f(raiz.filePath(ruta));
    // Opening for writing empties an existing file, so planting the same path again replaces its
    // content; two of the tests rely on this. The file is closed when the function returns, so its
    // text is complete on disk before the caller reads the tree.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// CMake run on a script, as the build runs its checks: exit status and everything it printed.
struct SalidaCmake {
    // Stays at -1 when CMake did not run to a normal end. The tests check for this first, because
    // many rows expect a non-zero status and a missing program would otherwise look like a
    // refusal.
    int estado = -1;
    QString texto;
};

// Runs CMake and waits for it. Failing to start, running past the time limit and crashing all give
// the same result: estado -1 and no text. A script that stops with an error is an ordinary result
// with its own exit status.
SalidaCmake cmakeScript(const QStringList &argumentos)
{
    QProcess cmake;
    // Errors go to a different stream from ordinary messages; merging the two lets the tests look
    // for a message in one text.
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(QUORVEX_CMAKE), argumentos);
    // The limit is 60 seconds. waitForFinished() also returns false when the program could not be
    // started, so that case needs no check of its own.
    if (!cmake.waitForFinished(60000) || cmake.exitStatus() != QProcess::NormalExit)
        return {};
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAll())};
}

// The build's include check of one floor of a planted src/app: `carpeta` is the module's folder
// below it (or "shell"), `usos` the modules it names under USES; `marca` the stamp it touches.
SalidaCmake comprobarIncludes(const QString &app, const QString &carpeta, const QString &usos, const QString &marca)
{
    // The last part of the folder: "modules/auth" gives "auth", and "shell" gives itself.
    const QString nombre = carpeta.section(QLatin1Char('/'), -1);
    // The definitions stand before -P because CMake requires variables for a script to be set
    // ahead of the option that names it.
    return cmakeScript({QStringLiteral("-DMODULE=") + nombre, QStringLiteral("-DUSES=") + usos,
                        QStringLiteral("-DDIR=") + app + QLatin1Char('/') + carpeta, QStringLiteral("-DROOT=") + app,
                        QStringLiteral("-DSTAMP=") + marca, QStringLiteral("-P"),
                        QStringLiteral(QUORVEX_CMAKE_DIR "/quorvex_module_includes.cmake")});
}

} // namespace

// Qt Test runs the private slots one after another and feeds a test the rows of the slot with the
// same name plus _data. The tests work at three levels: expressions and path patterns tried on
// single strings, small trees planted in temporary folders where the expected findings are known,
// and the real source tree. The first two show that the checks can fail, which gives a pass on the
// real tree its meaning.
class TstLayers : public QObject {
    Q_OBJECT
private slots:
    void rulesSeeWhatTheyForbid_data();
    void rulesSeeWhatTheyForbid();
    void coreRuleReadsTheCoreFolders();
    void floorRulesReadTheirFloor_data();
    void floorRulesReadTheirFloor();
    void plantedPageReadFails();
    void plantedModuleCircleFails();
    void modulesFormNoCircle();
    void includesReadAsThePathTheyReach_data();
    void includesReadAsThePathTheyReach();
    void plantedViolationsFail_data();
    void plantedViolationsFail();
    void plantedDataLayerCallInAPageFails();
    void buildRefusesAnUndeclaredModuleInclude_data();
    void buildRefusesAnUndeclaredModuleInclude();
    void configurationRefusesModulesUsingEachOther_data();
    void configurationRefusesModulesUsingEachOther();
    void treeKeepsTheRules_data();
    void treeKeepsTheRules();
};

// An include line of a header by its path below src/app.
QString incluye(const char *ruta)
{
    // Gives the quoted form with the path from src/app, the same form conRutaResuelta() produces,
    // so rows built with it can be tried against a rule's expression directly.
    return QStringLiteral("#include \"%1\"").arg(QString::fromLatin1(ruta));
}

// Each rule's expression catches what it is for and leaves the look-alikes alone.
void TstLayers::rulesSeeWhatTheyForbid_data()
{
    // The position of the rule in reglas(), counted from 0.
    QTest::addColumn<int>("regla");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<bool>("infringe");
    QTest::newRow("select") << 0 << R"t(q(QStringLiteral("SELECT id FROM ordenes"));)t" << true;
    // The keyword may stand anywhere in the literal: the expression passes over "o.*, a FROM t
    // WHERE (" before it finds SELECT at a word boundary.
    QTest::newRow("select later in the literal") << 0 << R"t(x = "o.*, a FROM t WHERE (SELECT 1)";)t" << true;
    QTest::newRow("insert") << 0 << R"t(const char *s = "INSERT INTO clientes (nombre) VALUES (?)";)t" << true;
    QTest::newRow("insert or replace") << 0 << R"t("INSERT OR REPLACE INTO t VALUES (1)")t" << true;
    QTest::newRow("update") << 0 << R"t(s += QStringLiteral("UPDATE inventario SET stock = ?");)t" << true;
    QTest::newRow("delete") << 0 << R"t("DELETE FROM permisos WHERE id = ?")t" << true;
    QTest::newRow("create table") << 0 << R"t("CREATE TABLE IF NOT EXISTS t (id INTEGER)")t" << true;
    QTest::newRow("pragma") << 0 << R"t(exec("PRAGMA mmap_size = 0");)t" << true;
    QTest::newRow("keyword outside a literal") << 0 << R"t(int SELECT = 0; // SELECT)t" << false;
    QTest::newRow("keyword in a comment") << 0 << R"t(f(); // reads "SELECT id FROM t")t" << false;
    // Neither text matches: in "SELECTED" a letter follows the keyword, so there is no word
    // boundary, and "Deleted from" fails because the expression distinguishes capitals.
    QTest::newRow("a word that contains one") << 0 << R"t(tr("SELECTED"); label("Deleted from the list");)t"
                                               << false;
    QTest::newRow("a user's text") << 0 << R"t(QStringLiteral("Seleccioná un equipo para actualizar"))t" << false;
    QTest::newRow("sqlite header") << 1 << R"t(#include <sqlite3.h>)t" << true;
    QTest::newRow("qt sql header") << 1 << R"t(#  include <QSqlQuery>)t" << true;
    QTest::newRow("qt sql module header") << 1 << R"t(#include <QtSql/QSqlDatabase>)t" << true;
    QTest::newRow("another header") << 1 << incluye("core/database/sqlite_service.h") << false;
    QTest::newRow("sqlite call") << 2 << R"t(sqlite3_exec(db, s, nullptr, nullptr, nullptr);)t" << true;
    QTest::newRow("qt sql class") << 2 << R"t(QSqlQuery q(db);)t" << true;
    QTest::newRow("sqlite call in a comment") << 2 << R"t(x(); // like sqlite3_backup_step)t" << false;
    QTest::newRow("module page") << 3 << incluye("modules/ordenes/pages/orden_detalle_page.h") << true;
    QTest::newRow("module widget") << 3 << incluye("modules/equipos/widgets/x.h") << true;
    QTest::newRow("shell") << 3 << incluye("shell/navigation/app_router.h") << true;
    QTest::newRow("page kit") << 3 << incluye("shared/widgets/text_field.h") << true;
    QTest::newRow("module service") << 3 << incluye("modules/ordenes/services/orden_estado_service.h")
                                    << false;
    QTest::newRow("a record") << 3 << incluye("core/records/orden.h") << false;
    QTest::newRow("data layer member") << 4 << R"t(qint64 SQLiteService::insertOrden(QVariantMap &row))t" << true;
    QTest::newRow("data layer member returning a template")
        << 4 << R"t(std::optional<double> SQLiteService::deleteRepuestoOrden(qint64 id))t" << true;
    QTest::newRow("data layer member of a nested type") << 4 << R"t(void SQLiteService::Escritura::factoryReset())t"
                                                         << true;
    // The same text as a definition except for its indentation. The expression wants a letter or
    // underscore in the first column, so the leading spaces are what make this a call.
    QTest::newRow("a call") << 4 << R"t(    const qint64 id = SQLiteService::insertOrden(row);)t" << false;
    QTest::newRow("a returned call") << 4 << R"t(    return SQLiteService::getOrdenes();)t" << false;
    QTest::newRow("kit: shell theme") << 5 << incluye("shell/theme/theme_controller.h") << true;
    QTest::newRow("kit: router") << 5 << incluye("shell/navigation/app_router.h") << true;
    QTest::newRow("kit: module service") << 5 << incluye("modules/auth/services/auth_service.h") << true;
    QTest::newRow("kit: first-run page") << 5 << incluye("onboarding/pages/welcome_page.h") << true;
    QTest::newRow("kit: composition") << 5 << incluye("composition/arranque.h") << true;
    QTest::newRow("kit: kit") << 5 << incluye("shared/widgets/quorv_theme.h") << false;
    QTest::newRow("kit: record") << 5 << incluye("core/records/orden.h") << false;
    QTest::newRow("kit: core") << 5 << incluye("core/theme/app_fonts.h") << false;
    // The folder names are compared right after the opening quote and up to a slash, so "shell"
    // inside a file name further along the path does not count.
    QTest::newRow("kit: a folder named like one") << 5 << incluye("shared/widgets/shell_frame.h") << false;
    QTest::newRow("core: module service") << 6 << incluye("modules/configuracion/services/backup_service.h")
                                          << true;
    QTest::newRow("core: module holder") << 6 << incluye("modules/configuracion/providers/configuracion_provider.h")
                                         << true;
    QTest::newRow("core: shell") << 6 << incluye("shell/navigation/app_router.h") << true;
    QTest::newRow("core: page kit") << 6 << incluye("shared/widgets/text_field.h") << true;
    QTest::newRow("core: composition") << 6 << incluye("composition/arranque.h") << true;
    QTest::newRow("core: first-run page") << 6 << incluye("onboarding/pages/welcome_page.h") << true;
    QTest::newRow("core: record") << 6 << incluye("core/records/taller_config.h") << false;
    QTest::newRow("core: core") << 6 << incluye("core/utils/log.h") << false;
    QTest::newRow("core: system header") << 6 << R"t(#include <QWidget>)t" << false;
    QTest::newRow("records: data layer") << 7 << incluye("core/database/sqlite_service_ordenes.h") << true;
    QTest::newRow("records: page kit") << 7 << incluye("shared/widgets/text_field.h") << true;
    QTest::newRow("records: core helper") << 7 << incluye("core/utils/row_reader.h") << false;
    QTest::newRow("records: record") << 7 << incluye("core/records/orden.h") << false;
    QTest::newRow("page read: an area header") << 8 << incluye("core/database/sqlite_service_ordenes.h") << true;
    QTest::newRow("page read: the connection") << 8 << incluye("core/database/sqlite_service_conexion.h") << true;
    QTest::newRow("page read: the database class") << 8 << incluye("core/database/database.h") << true;
    // The expression asks for ".h" directly after "database", so database_error_text.h stays
    // allowed while database.h is caught. Names beginning with sqlite_service may go on, which
    // covers the area headers.
    QTest::newRow("page read: error texts") << 8 << incluye("core/database/database_error_text.h") << false;
    QTest::newRow("page read: change notices") << 8 << incluye("core/database/cambios_ordenes.h") << false;
    QTest::newRow("page read: a holder") << 8 << incluye("modules/ordenes/providers/ordenes_provider.h") << false;
    QTest::newRow("internal header") << 9 << incluye("core/database/sqlite_service_interno.h") << true;
    QTest::newRow("an area header") << 9 << incluye("core/database/sqlite_service_ordenes.h") << false;
    QTest::newRow("the connection header") << 9 << incluye("core/database/sqlite_service_conexion.h") << false;
}

// The core rule reads the folders that build the library without widgets, at any depth.
void TstLayers::coreRuleReadsTheCoreFolders()
{
    // Rule 3 is the one about quorvex_core. Only its path patterns are tried here; what it forbids
    // is covered by the rows numbered 3 in rulesSeeWhatTheyForbid_data().
    const QStringList archivos = reglas().at(3).archivos;
    for (const char *ruta : {"app/core/database/sqlite_service.cpp", "app/core/utils/log.h",
                             "app/core/records/orden.h", "app/modules/ordenes/services/orden_estado_service.cpp",
                             "app/modules/clientes/providers/cliente_provider.h"})
        QVERIFY2(coincide(archivos, QString::fromLatin1(ruta)), ruta);
    // The folders on the other side of the line. A module is split by the folder below it: its
    // services and providers are read, its pages are not.
    for (const char *ruta : {"app/shell/navigation/app_router.cpp", "app/modules/ordenes/pages/orden_nueva_page.cpp",
                             "app/shared/widgets/text_field.cpp", "app/onboarding/pages/welcome_page.cpp"})
        QVERIFY2(!coincide(archivos, QString::fromLatin1(ruta)), ruta);
}

// Each floor rule reads every file of its floor, at any depth, and nothing of the floors above.
void TstLayers::floorRulesReadTheirFloor_data()
{
    QTest::addColumn<int>("regla");
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<bool>("lee");
    QTest::newRow("kit widget") << 5 << QStringLiteral("app/shared/widgets/help_button.cpp") << true;
    QTest::newRow("kit theme") << 5 << QStringLiteral("app/shared/widgets/quorv_theme.h") << true;
    QTest::newRow("kit: not a record") << 5 << QStringLiteral("app/core/records/orden_montos.cpp") << false;
    QTest::newRow("kit: not the shell") << 5 << QStringLiteral("app/shell/navigation/app_router.cpp") << false;
    QTest::newRow("kit: not a module") << 5 << QStringLiteral("app/modules/ordenes/widgets/x.cpp") << false;
    QTest::newRow("core: data layer") << 6 << QStringLiteral("app/core/database/sqlite_service.cpp") << true;
    QTest::newRow("core: regional") << 6 << QStringLiteral("app/core/regional/formato_moneda.cpp") << true;
    QTest::newRow("core: holders' lookup") << 6 << QStringLiteral("app/core/navigation/app_providers.h") << true;
    // The records are read by two rules: as part of core here, and by the stricter rule of their
    // own in the rows numbered 7.
    QTest::newRow("core: the records") << 6 << QStringLiteral("app/core/records/orden.h") << true;
    QTest::newRow("core: not the composition") << 6 << QStringLiteral("app/composition/app_providers.cpp") << false;
    QTest::newRow("records") << 7 << QStringLiteral("app/core/records/orden_montos.cpp") << true;
    QTest::newRow("records: not the kit") << 7 << QStringLiteral("app/shared/widgets/text_field.cpp") << false;
}

void TstLayers::floorRulesReadTheirFloor()
{
    QFETCH(int, regla);
    QFETCH(QString, ruta);
    QFETCH(bool, lee);
    // Only the patterns are compared, with no files on disk. The three floor rules used here have
    // no excepted folders, so the patterns alone decide what they read.
    QCOMPARE(coincide(reglas().at(regla).archivos, ruta), lee);
}

void TstLayers::rulesSeeWhatTheyForbid()
{
    QFETCH(int, regla);
    QFETCH(QString, linea);
    QFETCH(bool, infringe);
    bool enBloque = false;
    // The line goes to the expression without passing through conRutaResuelta(), so the rows must
    // already be written from src/app. The block state is discarded, as each row is a single line.
    QCOMPARE(reglas().at(regla).prohibido.match(sinComentario(linea, enBloque)).hasMatch(), infringe);
}

// A page that starts reading the data layer is named; its holder and the error texts are not.
void TstLayers::plantedPageReadFails()
{
    QTemporaryDir raiz;
    const auto escribir = [&raiz](const QString &ruta, const QByteArray &texto) { plantar(raiz, ruta, texto); };
    escribir(
        QStringLiteral("app/modules/clientes/pages/nueva_page.cpp"),
        "#include \"core/database/database_error_text.h\"\n#include \"core/database/sqlite_service_clientes.h\"\n");
    // The provider holds the very include that is reported for the page. It is missing from the
    // expected list because rule 8 does not read the providers folder.
    escribir(QStringLiteral("app/modules/clientes/providers/cliente_provider.cpp"),
             "#include \"core/database/sqlite_service_clientes.h\"\n");
    // The whole list is compared, so an extra finding fails the test as much as a missing one. The
    // page's first line, the error texts, must not appear; the second must, with its number.
    QCOMPARE(infracciones(raiz.path(), reglas().at(8)),
             QStringList{QStringLiteral(
                 "app/modules/clientes/pages/nueva_page.cpp:2: #include \"core/database/sqlite_service_clientes.h\"")});
}

// An include that closes a circle of modules names every arrow on it; arrows off it are not named.
void TstLayers::plantedModuleCircleFails()
{
    QTemporaryDir raiz;
    const auto escribir = [&raiz](const QString &ruta, const QByteArray &texto) { plantar(raiz, ruta, texto); };
    escribir(QStringLiteral("app/modules/configuracion/pages/p.cpp"),
             "#include \"modules/auth/services/auth_service.h\"\n");
    escribir(QStringLiteral("app/modules/ordenes/pages/o.cpp"), "#include \"modules/clientes/x.h\"\n");
    // Two includes that must not count: one of the module's own header, and one that is commented
    // out.
    escribir(QStringLiteral("app/modules/auth/pages/login_page.cpp"),
             "#include \"modules/auth/pages/login_page.h\"\n// #include \"modules/ordenes/y.h\"\n");
    // The state before the circle closes: configuracion -> auth and ordenes -> clientes exist, but
    // no module leads back to where it started.
    QCOMPARE(circulosEntreModulos(raiz.path()), QStringList{});
    // Replaces the earlier login_page.cpp. Its second line now adds auth -> configuracion, which
    // together with the existing arrow closes the circle.
    escribir(QStringLiteral("app/modules/auth/pages/login_page.cpp"),
             "#include \"modules/auth/pages/login_page.h\"\n"
             "#include \"modules/configuracion/providers/configuracion_provider.h\"\n");
    // Both arrows are expected, ordered by the including module, and ordenes -> clientes is not.
    // The list stands in parentheses because the macro would otherwise split its arguments at the
    // comma between the braces.
    QCOMPARE(circulosEntreModulos(raiz.path()),
             (QStringList{QStringLiteral("auth -> configuracion (app/modules/auth/pages/login_page.cpp:2)"),
                          QStringLiteral("configuracion -> auth (app/modules/configuracion/pages/p.cpp:1)")}));
}

void TstLayers::modulesFormNoCircle()
{
    const QString raiz = QStringLiteral(QUORVEX_SOURCE_DIR);
    // A wrong source folder would give an empty tree, no arrows and a pass. This check turns that
    // into a failure that shows the path used.
    QVERIFY2(QDir(raiz + QStringLiteral("/app/modules")).exists(), qPrintable(raiz));
    const QStringList encontradas = circulosEntreModulos(raiz);
    QVERIFY2(encontradas.isEmpty(),
             qPrintable(QStringLiteral("modules include each other: ") + encontradas.join(QStringLiteral("; "))));
}

// An include is judged by the file it reaches, however it is written.
void TstLayers::includesReadAsThePathTheyReach_data()
{
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("resuelta");
    const QString pagina = incluye("modules/auth/pages/login_page.h");
    QTest::newRow("from src/app") << pagina << pagina;
    QTest::newRow("angle-bracketed") << QStringLiteral("#include <modules/auth/pages/login_page.h>") << pagina;
    // Depends on the header that the test plants next to the including file. The row for
    // core/utils/log.h is the opposite case: nothing of that name lies in the folder, so it is
    // read from src/app.
    QTest::newRow("next to the file") << QStringLiteral("#include \"login_page.h\"") << pagina;
    QTest::newRow("from the file's folder") << QStringLiteral("#include \"./login_page.h\"") << pagina;
    // Also checks what must survive the rewriting: the spaces around the hash and the comment
    // after the path.
    QTest::newRow("up and down") << QStringLiteral("  #  include \"../../configuracion/providers/x.h\" // y")
                                 << QStringLiteral("  #  include \"modules/configuracion/providers/x.h\" // y");
    QTest::newRow("up to src/app") << QStringLiteral("#include \"../../../composition/arranque.h\"")
                                   << incluye("composition/arranque.h");
    QTest::newRow("a sibling folder the file's folder does not hold")
        << incluye("core/utils/log.h") << incluye("core/utils/log.h");
    QTest::newRow("a system header") << QStringLiteral("#include <QWidget>") << QStringLiteral("#include \"QWidget\"");
    QTest::newRow("out of src/app") << QStringLiteral("#include \"../../../../../x.h\"")
                                    << QStringLiteral("#include \"../../../../../x.h\"");
    QTest::newRow("no include") << QStringLiteral("int x = 1;") << QStringLiteral("int x = 1;");
}

void TstLayers::includesReadAsThePathTheyReach()
{
    QFETCH(QString, linea);
    QFETCH(QString, resuelta);
    QTemporaryDir raiz;
    // Only the header is planted. The including login_page.cpp is given as a path and never
    // opened.
    plantar(raiz, QStringLiteral("app/modules/auth/pages/login_page.h"), "#pragma once\n");
    QCOMPARE(conRutaResuelta(linea, raiz.path(), QStringLiteral("app/modules/auth/pages/login_page.cpp")), resuelta);
}

// One line planted in a file of a copy of src/app: the table's rules that name it (by their
// place in the table) and whether the build's include check of the file's floor stops, the
// floor naming the modules in `usos` under USES.
void TstLayers::plantedViolationsFail_data()
{
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("linea");
    QTest::addColumn<QString>("usos");
    // Positions in reglas(), in ascending order, of all the rules that must report the line. An
    // empty list means that none may.
    QTest::addColumn<QList<int>>("nombradaPor");
    QTest::addColumn<bool>("paraElBuild");
    const QString login = QStringLiteral("modules/auth/pages/login_page.cpp");
    const QString clientes = QStringLiteral("modules/clientes/pages/clientes_page.cpp");
    const QString router = QStringLiteral("shell/navigation/app_router.cpp");
    const QString bienvenida = QStringLiteral("onboarding/pages/welcome_page.cpp");
    const QString relativa = QStringLiteral("#include \"../../configuracion/providers/configuracion_provider.h\"");
    const QString angulos = QStringLiteral("#include <modules/ordenes/kanban_ordenes.h>");
    // No rule of the table forbids one module to include another, so this is left to the build's
    // check, which compares the include with the modules named under USES. The next row has the
    // same line with the module named, and it passes.
    QTest::newRow("relative, a module not named") << login << relativa << QString() << QList<int>{} << true;
    QTest::newRow("relative, a module named")
        << login << relativa << QStringLiteral("configuracion") << QList<int>{} << false;
    QTest::newRow("angle-bracketed, a module not named") << login << angulos << QString() << QList<int>{} << true;
    QTest::newRow("angle-bracketed, a module named")
        << login << angulos << QStringLiteral("ordenes") << QList<int>{} << false;
    // Rule 8 reports it because the relative path is resolved first. Rule 13 stays silent, since
    // it looks for the class names with their capitals and the file name has none.
    QTest::newRow("relative, the data layer in a page")
        << clientes << QStringLiteral("#include \"../../../core/database/sqlite_service_clientes.h\"")
        << QStringLiteral("auth") << QList<int>{8} << false;
    QTest::newRow("angle-bracketed, the data layer in a page")
        << clientes << QStringLiteral("#include <core/database/database.h>") << QStringLiteral("auth") << QList<int>{8}
        << false;
    QTest::newRow("shell: a module") << router << incluye("modules/ordenes/pages/ordenes_kanban_page.h") << QString()
                                     << QList<int>{10} << true;
    QTest::newRow("shell: a module, relative")
        << router << QStringLiteral("#include \"../../modules/auth/x.h\"") << QString() << QList<int>{10} << true;
    QTest::newRow("shell: a first-run page") << router << QStringLiteral("#include <onboarding/pages/welcome_page.h>")
                                             << QString() << QList<int>{10} << true;
    QTest::newRow("shell: the composition")
        << router << QStringLiteral("#include \"../../composition/arranque.h\"") << QString() << QList<int>{10} << true;
    QTest::newRow("shell: the kit") << router << incluye("shared/widgets/message_bar.h") << QString() << QList<int>{}
                                    << false;
    QTest::newRow("module: the composition")
        << clientes << incluye("composition/arranque.h") << QStringLiteral("auth") << QList<int>{11} << true;
    QTest::newRow("module: a first-run page") << clientes << QStringLiteral("#include <onboarding/widgets/info_box.h>")
                                              << QStringLiteral("auth") << QList<int>{12} << true;
    QTest::newRow("module: the shell") << clientes << incluye("shell/navigation/module_page.h")
                                       << QStringLiteral("auth") << QList<int>{} << false;
    QTest::newRow("first-run page: the composition") << bienvenida << incluye("composition/arranque.h")
                                                     << QStringLiteral("auth,configuracion") << QList<int>{11} << true;
    QTest::newRow("first-run page: its own widget")
        << bienvenida << QStringLiteral("#include \"../widgets/icon_tile.h\"") << QString() << QList<int>{} << false;
    QTest::newRow("first-run page: a module not named") << bienvenida << incluye("modules/auth/services/auth_service.h")
                                                        << QStringLiteral("configuracion") << QList<int>{} << true;
    QTest::newRow("first-run page: a module named") << bienvenida << incluye("modules/auth/services/auth_service.h")
                                                    << QStringLiteral("auth") << QList<int>{} << false;
    QTest::newRow("a page calling the data layer")
        << clientes << QStringLiteral("    const QList<Cliente> todos = SQLiteService::getClientes();")
        << QStringLiteral("auth") << QList<int>{13} << false;
    QTest::newRow("a widget using the database class")
        << QStringLiteral("modules/ordenes/widgets/kanban_column.cpp")
        << QStringLiteral("    Database::instance().transaction([] {});") << QString() << QList<int>{13} << false;
    QTest::newRow("the shell calling the data layer")
        << router << QStringLiteral("    if (SQLiteService::getOrdenById(id))") << QString() << QList<int>{13} << false;
    // "Database" is followed by a letter in DatabaseException, so there is no word boundary and
    // rule 13 does not match. Pages may catch this failure by name.
    QTest::newRow("a page catching the layer's failure")
        << clientes << QStringLiteral("    } catch (const DatabaseException &e) {") << QStringLiteral("auth")
        << QList<int>{} << false;
    QTest::newRow("an item model's header including the data layer")
        << QStringLiteral("modules/clientes/models/cliente_list_model.h")
        << incluye("core/database/sqlite_service_clientes.h") << QString() << QList<int>{14} << false;
    // Reported by rule 14 because "::" follows the class name. Rule 13 does not read the providers
    // folder.
    QTest::newRow("a holder's header naming the layer's type")
        << QStringLiteral("modules/equipos/providers/equipo_provider.h")
        << QStringLiteral("    std::optional<Database::ChangeStamp> m_sello;") << QStringLiteral("auth")
        << QList<int>{14} << false;
    // The counterpart: the class is named but nothing inside it, so the expression finds no "::"
    // after it and a connection taken by reference is accepted.
    QTest::newRow("a service's header taking the connection")
        << QStringLiteral("modules/configuracion/services/backup_service.h")
        << QStringLiteral("    QFuture<bool> verificarIntegridad(Database &db) const;") << QStringLiteral("auth")
        << QList<int>{} << false;
    // The one row named by two rules: the file is in a pages folder, which rule 13 reads, and it
    // is a header of a module, which rule 14 reads.
    QTest::newRow("a page's header") << QStringLiteral("modules/clientes/pages/clientes_page.h")
                                     << QStringLiteral("    SQLiteService::ClienteDeLista m_fila;")
                                     << QStringLiteral("auth") << QList<int>{13, 14} << false;
    // The leading spaces matter. Without them "return SQLiteService::getClientes(" would fit the
    // pattern for definitions outside the data layer, with "return" read as the type.
    QTest::newRow("a holder's source") << QStringLiteral("modules/clientes/providers/cliente_provider.cpp")
                                       << QStringLiteral("    return SQLiteService::getClientes();")
                                       << QStringLiteral("auth") << QList<int>{} << false;
}

void TstLayers::plantedViolationsFail()
{
    QFETCH(QString, archivo);
    QFETCH(QString, linea);
    QFETCH(QString, usos);
    QFETCH(QList<int>, nombradaPor);
    QFETCH(bool, paraElBuild);
    QTemporaryDir raiz;
    const QString app = raiz.filePath(QStringLiteral("app"));
    plantar(raiz, QStringLiteral("app/") + archivo, "// planted\n" + linea.toUtf8() + "\n");

    QList<int> nombran;
    const QString esperada = QStringLiteral("app/%1:2: %2").arg(archivo, linea.trimmed());
    // All the rules are run, not just the expected ones, so a rule that starts to report a line it
    // should leave alone is noticed too.
    for (int i = 0; i < reglas().size(); ++i) {
        const QStringList encontradas = infracciones(raiz.path(), reglas().at(i));
        if (!encontradas.isEmpty()) {
            QCOMPARE(encontradas, QStringList{esperada});
            nombran << i;
        }
    }
    QCOMPARE(nombran, nombradaPor);

    // The floor that the build checks is a single module for files below modules/, and the top
    // folder for the rest: modules/auth/pages/login_page.cpp gives "modules/auth",
    // shell/navigation/app_router.cpp gives "shell".
    const QString carpeta = archivo.startsWith(QLatin1String("modules/")) ? archivo.section(QLatin1Char('/'), 0, 1)
                                                                          : archivo.section(QLatin1Char('/'), 0, 0);
    // The stamp lies beside app, outside the folder being checked. Being in a new temporary
    // folder, it can exist afterwards only if this run made it.
    const QString marca = raiz.filePath(QStringLiteral("includes.ok"));
    const SalidaCmake salida = comprobarIncludes(app, carpeta, usos, marca);
    QVERIFY2(salida.estado >= 0, "cmake did not run");
    QVERIFY2((salida.estado != 0) == paraElBuild, qPrintable(salida.texto));
    QCOMPARE(QFileInfo::exists(marca), !paraElBuild);
    // Any error in the script would give a non-zero status, so the output must also name the
    // planted file and line to show that it stopped for the right reason.
    if (paraElBuild)
        QVERIFY2(salida.texto.contains(archivo + QStringLiteral(": ") + linea.trimmed()), qPrintable(salida.texto));
}

// The list page of customers with a call into the data layer planted in its reload.
void TstLayers::plantedDataLayerCallInAPageFails()
{
    const QString ruta = QStringLiteral("app/modules/clientes/pages/clientes_page.cpp");
    // The real page is copied rather than a made-up one, so the rule is tried on the code it has
    // to deal with. The original is opened only for reading.
    QFile real(QStringLiteral(QUORVEX_SOURCE_DIR "/") + ruta);
    QVERIFY(real.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<QByteArray> lineas = real.readAll().split('\n');
    // The whole line must be equal, not just contain the text. Text mode matters here: where lines
    // end in a carriage return and a line feed, it leaves the text without the carriage return.
    const qsizetype inicio = lineas.indexOf("void ClientesPage::reload()");
    // The brace has to be on the next line, because the call is inserted two lines after the
    // signature and must land inside the body. If the function is renamed or laid out differently,
    // the test stops here with a clear message.
    QVERIFY2(inicio >= 0 && inicio + 1 < lineas.size() && lineas.at(inicio + 1) == "{",
             "ClientesPage::reload() not found");
    QTemporaryDir raiz;
    plantar(raiz, ruta, lineas.join('\n'));
    // The unchanged copy must give no finding, so that the one expected below can come only from
    // the inserted line.
    QCOMPARE(infracciones(raiz.path(), reglas().at(13)), QStringList{});
    lineas.insert(inicio + 2, "    const QList<Cliente> todos = SQLiteService::getClientes();");
    plantar(raiz, ruta, lineas.join('\n'));
    QCOMPARE(infracciones(raiz.path(), reglas().at(13)),
             QStringList{QStringLiteral("%1:%2: const QList<Cliente> todos = SQLiteService::getClientes();")
                             .arg(ruta)
                             .arg(inicio + 3)});
}

// The build's step that reads what a module includes: a file of "auth" with one line, "auth"
// naming the modules in `usos` under USES.
void TstLayers::buildRefusesAnUndeclaredModuleInclude_data()
{
    QTest::addColumn<QByteArray>("linea");
    QTest::addColumn<QString>("usos");
    QTest::addColumn<bool>("falla");
    const QByteArray inventario = "#include \"modules/inventario/providers/inventario_provider.h\"";
    QTest::newRow("a module it does not name") << inventario << QString() << true;
    QTest::newRow("one of several it names") << inventario << QStringLiteral("clientes,inventario") << false;
    // "inventar" is only the beginning of "inventario", so a check that compared by prefix or by
    // contained text would wrongly let the include through.
    QTest::newRow("a module named like a prefix") << inventario << QStringLiteral("inventar") << true;
    QTest::newRow("its own") << QByteArray("#include \"modules/auth/services/auth_service.h\"") << QString() << false;
    QTest::newRow("spaced after the hash")
        << QByteArray("  #  include \"modules/ordenes/x.h\"") << QStringLiteral("clientes") << true;
    QTest::newRow("commented out") << QByteArray("// #include \"modules/ordenes/x.h\"") << QString() << false;
    QTest::newRow("not a module") << QByteArray("#include \"shared/widgets/text_field.h\"") << QString() << false;
}

void TstLayers::buildRefusesAnUndeclaredModuleInclude()
{
    QFETCH(QByteArray, linea);
    QFETCH(QString, usos);
    QFETCH(bool, falla);
    QTemporaryDir raiz;
    // The temporary folder itself plays the part of src/app here, so the path starts at modules/.
    // The first line includes the module's own header, which must not be refused in any of the
    // rows.
    plantar(raiz, QStringLiteral("modules/auth/pages/plantada.cpp"),
            "#include \"modules/auth/pages/plantada.h\"\n" + linea + "\n");
    const QString marca = raiz.filePath(QStringLiteral("auth.ok"));
    const SalidaCmake salida = comprobarIncludes(raiz.path(), QStringLiteral("modules/auth"), usos, marca);
    QVERIFY2(salida.estado >= 0, "cmake did not run");
    QCOMPARE(salida.estado != 0, falla);
    // The stamp must exist after a pass and be absent after a refusal.
    QCOMPARE(QFileInfo::exists(marca), !falla);
    if (falla)
        QVERIFY2(salida.texto.contains(QStringLiteral("modules/auth/pages/plantada.cpp: ") +
                                       QString::fromUtf8(linea).trimmed()),
                 qPrintable(salida.texto));
}

// The configuration's check of the modules' USES: each row declares modules as "name:used,used".
void TstLayers::configurationRefusesModulesUsingEachOther_data()
{
    QTest::addColumn<QStringList>("modulos");
    // The text the output must contain. Empty means that the configuration has to succeed.
    QTest::addColumn<QString>("error");
    QTest::newRow("two round a circle") << QStringList{QStringLiteral("auth:configuracion"),
                                                       QStringLiteral("configuracion:auth")}
                                        << QStringLiteral("round a circle: auth -> configuracion -> auth");
    QTest::newRow("three round a circle")
        << QStringList{QStringLiteral("ordenes:equipos"), QStringLiteral("equipos:clientes"),
                       QStringLiteral("clientes:ordenes"), QStringLiteral("auth:")}
        << QStringLiteral("round a circle: ordenes -> equipos -> clientes -> ordenes");
    QTest::newRow("itself") << QStringList{QStringLiteral("auth:auth")}
                            << QStringLiteral("round a circle: auth -> auth");
    // Here auth is reached by several routes, for instance from ordenes directly and through
    // equipos and clientes. Meeting a module twice is not a circle as long as no route returns to
    // its start.
    QTest::newRow("a tree with shared branches")
        << QStringList{QStringLiteral("ordenes:equipos,clientes,auth"), QStringLiteral("equipos:clientes,auth"),
                       QStringLiteral("clientes:auth"), QStringLiteral("auth:")}
        << QString();
    QTest::newRow("an unknown module") << QStringList{QStringLiteral("clientes:ventas")}
                                       << QStringLiteral("Module clientes uses ventas, which is no module");
}

void TstLayers::configurationRefusesModulesUsingEachOther()
{
    QFETCH(QStringList, modulos);
    QFETCH(QString, error);
    QTemporaryDir raiz;
    QByteArray guion =
        "cmake_minimum_required(VERSION 3.25)\ninclude(\"" QUORVEX_CMAKE_DIR "/QuorvexModules.cmake\")\n";
    for (const QString &m : modulos) {
        // Turns a row into a call: "equipos:clientes,auth" becomes
        // quorvex_declare_module_uses(equipos clientes auth), and "auth:" declares a module that
        // uses none.
        guion += "quorvex_declare_module_uses(" + m.section(QLatin1Char(':'), 0, 0).toUtf8() + ' ' +
                 m.section(QLatin1Char(':'), 1).replace(QLatin1Char(','), QLatin1Char(' ')).toUtf8() + ")\n";
    }
    // Comes after all the declarations because a module may name one declared further down, as
    // "ordenes:equipos" does before equipos has its own line.
    guion += "quorvex_check_module_circles()\n";
    plantar(raiz, QStringLiteral("modulos.cmake"), guion);
    const SalidaCmake salida = cmakeScript({QStringLiteral("-P"), raiz.filePath(QStringLiteral("modulos.cmake"))});
    QVERIFY2(salida.estado >= 0, "cmake did not run");
    QCOMPARE(salida.estado != 0, !error.isEmpty());
    // CMake breaks long messages over several lines, so runs of white space are reduced to single
    // spaces before searching. For the row that expects success the error is empty, and an empty
    // text is contained in any output.
    QVERIFY2(salida.texto.simplified().contains(error), qPrintable(salida.texto));
}

void TstLayers::treeKeepsTheRules_data()
{
    QTest::addColumn<int>("regla");
    // One row per rule, so each is reported under its own name and a broken rule does not keep the
    // others from running.
    for (int i = 0; i < reglas().size(); ++i)
        QTest::newRow(qPrintable(reglas().at(i).nombre)) << i;
}

void TstLayers::treeKeepsTheRules()
{
    QFETCH(int, regla);
    const QString raiz = QStringLiteral(QUORVEX_SOURCE_DIR);
    // Guards against a wrong source folder, where no file would be found and all the rules would
    // seem to hold.
    QVERIFY2(QDir(raiz + QStringLiteral("/app/core/database")).exists(), qPrintable(raiz));
    const QStringList encontradas = infracciones(raiz, reglas().at(regla));
    // Each finding is printed on its own line first; the failure message after it gives just the
    // number and the rule.
    for (const QString &e : encontradas)
        qWarning().noquote() << e;
    QVERIFY2(encontradas.isEmpty(), qPrintable(QStringLiteral("%1 file line(s) break \"%2\" (listed above)")
                                                   .arg(encontradas.size())
                                                   .arg(reglas().at(regla).nombre)));
}

// The include below must stay after the class: the class is declared in a source file, so its
// meta-object code has to be compiled as part of this one.
QTEST_MAIN(TstLayers)
#include "tst_layers.moc"
