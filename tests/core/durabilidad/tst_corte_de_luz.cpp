// Power cuts during the operations whose success the user is told: an intake with photos and a
// stock line, a change of state, a customer import and a product import of 300 rows, a manual
// backup and a restore.
//
// How a power cut is modelled. The operation runs once in a process of its own (corte_operacion)
// with the recorder corte_de_luz loaded (LD_PRELOAD). The recorder numbers every call that changes
// a file or a folder of the workshop (the working folder with the database, the documents folder
// with the photos, the temporary folder, the backup folder): write, pwrite, writev, truncate,
// create, rename, link, unlink, mkdir, rmdir, fsync, fdatasync. At every fsync or fdatasync of a
// file it keeps the file's contents at that moment; at every fsync of a folder, the folder's
// entries (each name and the file it names) at that moment. It also notes after which call the
// program reported success. A power cut at call k (the process stopped dead before it) leaves on
// the disk exactly what had been synced before it: each folder with the entries of its last sync
// (as it was at the start when it was never synced), each file with the contents of its last
// sync (empty when it was never synced), nothing written, renamed, linked or removed after that.
// That is the strictest reading of POSIX; a real disk may keep more, never less.
//
// For every call k from the first to one past the last, the test builds that disk in the
// workshop's folders (the same paths: rows name photo files by their full path), runs the
// program's own start-up path on it (Arranque: the lock, the database opened with its journal
// rolled back or a restore's leftovers dealt with, the clean-up of interrupted work) in a
// process of its own, and checks what it finds:
//   - the start succeeds and the database passes SQLite's integrity check;
//   - an operation that had reported success is there whole; one that had not is there whole or
//     not at all (never in part);
//   - a manual backup file is whole and its checksum right, or absent;
//   - the notice of a restore's start names what the database holds;
//   - nothing is left over: only the database and its safety copy in the databases folder,
//     nothing in the temporary folder, only finished photos named by rows in the photo folder,
//     only the backup in the backup folder.
// Calls between two syncs leave the same disk; each different disk is started once.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kRaices{QStringLiteral("trabajo"), QStringLiteral("home/Documents"), QStringLiteral("tmp"),
                          QStringLiteral("backups")};

QProcessEnvironment entorno(const QString &raiz)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), raiz + QStringLiteral("/home"));
    env.insert(QStringLiteral("TMPDIR"), raiz + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), raiz + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), raiz + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), raiz + QStringLiteral("/run"));
    env.remove(QStringLiteral("USERPROFILE"));
    env.remove(QStringLiteral("LD_PRELOAD"));
    return env;
}

struct Salida {
    int codigo = -1;
    QString texto;
};

Salida ejecutar(const QString &orden, const QString &raiz, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(CORTE_OPERACION), {orden, raiz});
    Salida s;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        s.texto = QStringLiteral("no terminó");
        return s;
    }
    s.texto = QString::fromUtf8(p.readAll());
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return s;
}

struct Entrada {
    char tipo = 'f';
    QString inodo;
};

// What is on the disk: each synced folder's entries, each synced file's contents (a blob name).
struct Disco {
    QHash<QString, QMap<QString, Entrada>> carpetas;
    QHash<QString, QString> contenidos;
    bool exito = false;
};

struct Evento {
    long n = 0;
    char tipo = 'C';
    QString a, b; // F: inode, blob; D: folder, blob; C: call, path; R: label
};

class Registro {
public:
    explicit Registro(const QString &carpeta) : m_carpeta(carpeta)
    {
        QFile f(carpeta + QStringLiteral("/registro.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return;
        for (const QByteArray &crudo : f.readAll().split('\n')) {
            const QString linea = QString::fromUtf8(crudo);
            if (linea.size() < 3)
                continue;
            Evento e;
            e.tipo = linea.at(0).toLatin1();
            const QString resto = linea.mid(2);
            const qsizetype s1 = resto.indexOf(QLatin1Char(' '));
            e.n = resto.left(s1).toLong();
            const QString cola = s1 < 0 ? QString() : resto.mid(s1 + 1);
            if (e.tipo == 'R') {
                e.a = cola;
            } else {
                const qsizetype s2 =
                    e.tipo == 'D' ? cola.lastIndexOf(QLatin1Char(' ')) : cola.indexOf(QLatin1Char(' '));
                e.a = cola.left(s2);
                e.b = cola.mid(s2 + 1);
            }
            if (e.tipo == 'C')
                m_llamadas = std::max(m_llamadas, e.n);
            m_eventos.append(e);
        }
    }

    long llamadas() const { return m_llamadas; }
    QString llamada(long n) const
    {
        for (const Evento &e : m_eventos)
            if (e.tipo == 'C' && e.n == n)
                return e.a + QLatin1Char(' ') + e.b;
        return QStringLiteral("(después de la última llamada)");
    }
    QByteArray blob(const QString &nombre) const
    {
        QFile f(m_carpeta + QStringLiteral("/blobs/") + nombre);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The disk after a cut before call k: every sync of a call before k.
    Disco disco(long k) const
    {
        Disco d;
        for (const Evento &e : m_eventos) {
            if (e.n >= k && e.tipo != 'C')
                continue;
            if (e.tipo == 'F') {
                d.contenidos.insert(e.a, e.b);
            } else if (e.tipo == 'D') {
                QMap<QString, Entrada> entradas;
                for (const QByteArray &linea : blob(e.b).split('\n')) {
                    const QList<QByteArray> partes = linea.split(' ');
                    if (partes.size() < 3)
                        continue;
                    entradas.insert(QString::fromUtf8(linea.mid(partes.at(0).size() + partes.at(1).size() + 2)),
                                    {partes.at(0).at(0), QString::fromUtf8(partes.at(1))});
                }
                d.carpetas.insert(e.a, entradas);
            } else if (e.tipo == 'R') {
                d.exito = true;
            }
        }
        return d;
    }

private:
    QString m_carpeta;
    QList<Evento> m_eventos;
    long m_llamadas = 0;
};

// What a folder of the disk holds, recursively, as "path type blob" lines (the disk's identity).
void describir(const Disco &d, const QString &carpeta, QStringList &lineas)
{
    const QMap<QString, Entrada> entradas = d.carpetas.value(carpeta);
    for (auto it = entradas.cbegin(); it != entradas.cend(); ++it) {
        const QString ruta = carpeta + QLatin1Char('/') + it.key();
        if (it->tipo == 'd') {
            lineas << ruta + QStringLiteral(" d");
            describir(d, ruta, lineas);
        } else if (it->tipo == 'f') {
            lineas << ruta + QStringLiteral(" f ") + d.contenidos.value(it->inodo);
        }
    }
}

void vaciar(const QString &carpeta)
{
    QDir dir(carpeta);
    for (const QFileInfo &fi :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (fi.isDir() && !fi.isSymLink())
            QDir(fi.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(fi.absoluteFilePath());
    }
}

void crear(const Registro &r, const Disco &d, const QString &carpeta)
{
    const QMap<QString, Entrada> entradas = d.carpetas.value(carpeta);
    for (auto it = entradas.cbegin(); it != entradas.cend(); ++it) {
        const QString ruta = carpeta + QLatin1Char('/') + it.key();
        if (it->tipo == 'd') {
            QDir().mkdir(ruta);
            crear(r, d, ruta);
        } else if (it->tipo == 'f') {
            QFile f(ruta);
            f.open(QIODevice::WriteOnly);
            if (d.contenidos.contains(it->inodo))
                f.write(r.blob(d.contenidos.value(it->inodo)));
        }
    }
}

struct Hechos {
    QMap<QString, qint64> valores;
    QStringList fallos;
    QString aviso;
    bool abrio = false;
    QString texto;
};

Hechos leer(const Salida &s)
{
    Hechos h;
    h.texto = s.texto;
    for (const QString &linea : s.texto.split(QLatin1Char('\n'))) {
        if (linea.startsWith(QLatin1String("HECHO "))) {
            const QStringList p = linea.split(QLatin1Char(' '));
            h.valores.insert(p.value(1), p.value(2).toLongLong());
            h.abrio = true;
        } else if (linea.startsWith(QLatin1String("FALLO "))) {
            h.fallos << linea.mid(6);
        } else if (linea.startsWith(QLatin1String("AVISO "))) {
            h.aviso = linea.mid(6);
        }
    }
    if (s.codigo != 0 && h.fallos.isEmpty())
        h.fallos << QStringLiteral("el arranque terminó con %1: %2").arg(s.codigo).arg(s.texto.right(400));
    return h;
}

// Each operation: the facts that change when it is whole, and whether what a start found is
// the operation whole or untouched.
struct Operacion {
    const char *nombre;
    // "" when the facts are consistent; otherwise what is wrong.
    std::function<QString(const Hechos &h, const Hechos &antes, bool exito)> juzgar;
};

bool iguales(const Hechos &h, const Hechos &antes, const QStringList &claves)
{
    for (const QString &c : claves)
        if (h.valores.value(c) != antes.valores.value(c))
            return false;
    return true;
}

bool valen(const Hechos &h, const QMap<QString, qint64> &valores)
{
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (h.valores.value(it.key(), -999) != it.value())
            return false;
    return true;
}

// Whole when reported; whole or untouched otherwise.
QString todoONada(const Hechos &h, const Hechos &antes, bool exito, const QMap<QString, qint64> &entero)
{
    const bool completo = valen(h, entero);
    const bool intacto = iguales(h, antes, entero.keys());
    if (exito && !completo)
        return QStringLiteral("informada como hecha pero no está entera");
    if (!completo && !intacto)
        return QStringLiteral("quedó a medias");
    return {};
}

const QString kAvisoRespaldo1 = QStringLiteral("tiene los datos del backup");
const QString kAvisoRespaldo2 = QStringLiteral("se puso en su lugar la base de datos del backup");
const QString kAvisoPrevio1 = QStringLiteral("quedó como estaba antes de restaurar");
const QString kAvisoPrevio2 = QStringLiteral("los datos de antes de restaurar");

QList<Operacion> operaciones()
{
    return {
        {"ingreso",
         [](const Hechos &h, const Hechos &a, bool exito) {
             return todoONada(h, a, exito,
                              {{"ingreso_orden", 1},
                               {"ingreso_equipo", 1},
                               {"ingreso_stock", a.valores.value("ingreso_stock") - 2},
                               {"ingreso_repuestos", 1},
                               {"ingreso_estado_fisico", 1},
                               {"ingreso_fotos", 3},
                               {"ingreso_fotos_sanas", 3}});
         }},
        {"estado",
         [](const Hechos &h, const Hechos &a, bool exito) {
             return todoONada(h, a, exito, {{"estado_en_proceso", 1}, {"historial", a.valores.value("historial") + 1}});
         }},
        {"importar_clientes",
         [](const Hechos &h, const Hechos &a, bool exito) {
             return todoONada(h, a, exito, {{"clientes_importados", 300}});
         }},
        {"importar_productos",
         [](const Hechos &h, const Hechos &a, bool exito) {
             return todoONada(h, a, exito, {{"productos_importados", 300}});
         }},
        {"backup_manual",
         [](const Hechos &h, const Hechos &a, bool exito) {
             if (h.valores.value("backup_manual") < 0)
                 return QStringLiteral("el archivo de backup está incompleto o dañado");
             return todoONada(h, a, exito, {{"backup_manual", 1}});
         }},
        {"restaurar",
         [](const Hechos &h, const Hechos &a, bool exito) {
             const bool respaldo = valen(h, {{"clientes_respaldo", 1}, {"clientes_vivo", 0}});
             const bool previo = valen(h, {{"clientes_respaldo", 0}, {"clientes_vivo", 1}});
             Q_UNUSED(a);
             if (!respaldo && !previo)
                 return QStringLiteral("la base de datos no tiene ni los datos del backup ni los de antes");
             if (exito && !respaldo)
                 return QStringLiteral("informada como hecha pero la base de datos no tiene los datos del backup");
             if (exito && h.valores.value("copia_seguridad_vivo") != 1)
                 return QStringLiteral("informada como hecha pero la copia de seguridad no tiene los datos de antes");
             if ((h.aviso.contains(kAvisoRespaldo1) || h.aviso.contains(kAvisoRespaldo2)) && !respaldo)
                 return QStringLiteral("el aviso dice que tiene los datos del backup y tiene los de antes");
             if ((h.aviso.contains(kAvisoPrevio1) || h.aviso.contains(kAvisoPrevio2)) && !previo)
                 return QStringLiteral("el aviso dice que tiene los datos de antes y tiene los del backup");
             return QString();
         }},
    };
}

} // namespace

class TstCorteDeLuz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cutAtEveryDurabilityCall_data()
    {
        QTest::addColumn<QString>("operacion");
        for (const Operacion &o : operaciones())
            QTest::newRow(o.nombre) << QString::fromLatin1(o.nombre);
    }

    void cutAtEveryDurabilityCall()
    {
        QFETCH(QString, operacion);
        Operacion op;
        for (const Operacion &o : operaciones())
            if (QLatin1String(o.nombre) == operacion)
                op = o;

        QTemporaryDir base;
        const QString raiz = base.filePath(QStringLiteral("taller"));
        const QProcessEnvironment env = entorno(raiz);
        for (const char *sub : {"home/Documents", "config", "cache", "data"})
            QDir().mkpath(raiz + QLatin1Char('/') + QLatin1String(sub));
        QDir().mkdir(raiz + QStringLiteral("/run"),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const Salida preparada = ejecutar(QStringLiteral("preparar"), raiz, env);
        QVERIFY2(preparada.codigo == 0, qPrintable(preparada.texto));
        // The workshop as it was prepared, to go back to before each start.
        QStringList raices;
        for (const QString &r : kRaices)
            raices << QDir::cleanPath(raiz + QLatin1Char('/') + r);

        const QString registro = base.filePath(QStringLiteral("registro"));
        QVERIFY(QDir().mkpath(registro + QStringLiteral("/blobs")));
        QProcessEnvironment conCorte = env;
        conCorte.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CORTE_DE_LUZ));
        conCorte.insert(QStringLiteral("QUORVEX_CORTE_RAICES"), raices.join(QLatin1Char(':')));
        conCorte.insert(QStringLiteral("QUORVEX_CORTE_REGISTRO"), registro);
        const Salida hecha = ejecutar(operacion, raiz, conCorte);
        QVERIFY2(hecha.codigo == 0 && hecha.texto.contains(QStringLiteral("exito ") + operacion),
                 qPrintable(hecha.texto));

        const Registro r(registro);
        QVERIFY2(r.llamadas() > 0, "the recorder saw no call");
        QSet<QByteArray> vistos;
        Hechos antes;
        QStringList problemas;
        int arranques = 0;
        for (long k = 1; k <= r.llamadas() + 1; ++k) {
            const Disco d = r.disco(k);
            QStringList lineas;
            for (const QString &raizVigilada : std::as_const(raices))
                describir(d, raizVigilada, lineas);
            lineas << (d.exito ? QStringLiteral("exito") : QStringLiteral("sin exito"));
            const QByteArray clave =
                QCryptographicHash::hash(lineas.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1);
            if (vistos.contains(clave))
                continue;
            vistos.insert(clave);
            for (const QString &raizVigilada : std::as_const(raices)) {
                vaciar(raizVigilada);
                crear(r, d, raizVigilada);
            }
            const Hechos h = leer(ejecutar(QStringLiteral("arranque"), raiz, env));
            ++arranques;
            const QString donde = QStringLiteral("corte antes de la llamada %1 (%2)%3: ")
                                      .arg(k)
                                      .arg(r.llamada(k))
                                      .arg(d.exito ? QStringLiteral(", ya informada") : QString());
            for (const QString &f : h.fallos)
                problemas << donde + f;
            if (!h.abrio)
                continue;
            if (k == 1)
                antes = h;
            if (const QString juicio = op.juzgar(h, antes, d.exito); !juicio.isEmpty())
                problemas << donde + juicio +
                                 (h.aviso.isEmpty() ? QString() : QStringLiteral(" (aviso: ") + h.aviso + ")");
        }
        qInfo("%s: %ld llamadas, %d discos distintos arrancados", qPrintable(operacion), r.llamadas(), arranques);
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.mid(0, 15).join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TstCorteDeLuz)
#include "tst_corte_de_luz.moc"
