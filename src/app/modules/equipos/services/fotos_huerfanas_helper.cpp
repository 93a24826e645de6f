#include "modules/equipos/services/fotos_huerfanas_helper.h"

#include "core/database/restore_files.h"
#include "core/database/sqlite_service_equipos.h"
#include "core/utils/durable_file.h"
#include "core/utils/foto_equipo_helper.h"
#include "core/utils/foto_producto_helper.h"
#include "core/utils/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

namespace {

QString clave(const QString &nombre)
{
    return FotoEquipoHelper::kMayusculasEnRutas == Qt::CaseInsensitive ? nombre.toLower() : nombre;
}

// The file name a stored path ends in, whichever separator it was written with: rows keep the
// path of the computer that wrote them, and a folder that moved still holds the same names.
QString nombreDe(const QString &ruta)
{
    const qsizetype corte = qMax(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    return ruta.mid(corte + 1);
}

// The file names of every photo or picture path a row holds (photos, products, avatars, the logo).
std::function<void(const QString &)> agregarA(QSet<QString> &nombres)
{
    return [&nombres](const QString &ruta) { nombres.insert(clave(nombreDe(ruta))); };
}

bool mismaRuta(const QString &a, const QString &b)
{
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), FotoEquipoHelper::kMayusculasEnRutas) == 0;
}

struct Registro {
    // Since when every database that stores photos in the folder registers there first.
    QDateTime desde;
    QStringList bases;
};

// The folder's register, with `propia` added (and written) when missing. A folder without one
// gets it now, dated now: photo files from before belong to databases nobody has named yet.
Registro registrar(const QString &carpeta, const QString &propia)
{
    const QString ruta = QDir(carpeta).filePath(FotosHuerfanasHelper::kRegistro);
    Registro r;
    QFile archivo(ruta);
    if (archivo.open(QIODevice::ReadOnly)) {
        // A few lines of paths; anything larger is not ours to trust whole.
        const QStringList lineas = QString::fromUtf8(archivo.read(1 << 20)).split(QLatin1Char('\n'));
        archivo.close();
        for (const QString &linea : lineas) {
            const QString l = linea.trimmed();
            if (l.startsWith(QLatin1Char('#'))) {
                bool ok = false;
                const qint64 ms = l.mid(1).toLongLong(&ok);
                if (ok && !r.desde.isValid())
                    r.desde = QDateTime::fromMSecsSinceEpoch(ms);
            } else if (!l.isEmpty()) {
                r.bases.append(l);
            }
        }
    }
    bool cambia = !r.desde.isValid();
    if (cambia)
        r.desde = QDateTime::currentDateTime();
    if (std::none_of(r.bases.cbegin(), r.bases.cend(), [&propia](const QString &b) { return mismaRuta(b, propia); })) {
        r.bases.append(QDir::cleanPath(propia));
        cambia = true;
    }
    if (cambia) {
        QSaveFile nuevo(ruta);
        const QByteArray texto = (QLatin1Char('#') + QString::number(r.desde.toMSecsSinceEpoch()) + QLatin1Char('\n') +
                                  r.bases.join(QLatin1Char('\n')) + QLatin1Char('\n'))
                                     .toUtf8();
        if (!nuevo.open(QIODevice::WriteOnly) || !nuevo.setPermissions(PrivateFiles::kFile) ||
            nuevo.write(texto) != texto.size() || !nuevo.commit())
            Log::line(QStringLiteral("⚠️ No se pudo registrar la base de datos en ") + QDir::toNativeSeparators(ruta) +
                      QStringLiteral(": ") + nuevo.errorString());
    }
    return r;
}

} // namespace

QList<FotosHuerfanasHelper::Carpeta> FotosHuerfanasHelper::carpetasDelPrograma()
{
    return {{FotoEquipoHelper::carpetaFotos(), {QStringLiteral("equipo_*_*")}},
            {FotoProductoHelper::carpetaFotos(), {QStringLiteral("prod_*")}}};
}

FotosHuerfanasHelper::Resultado FotosHuerfanasHelper::limpiar(Database &db, const QList<Carpeta> &carpetas)
{
    Resultado r;
    const QString propia = db.path();
    for (const Carpeta &carpeta : carpetas) {
        if (carpeta.ruta.isEmpty() || !QFileInfo(carpeta.ruta).isDir())
            continue;
        const QDir dir(carpeta.ruta);
        const Registro registro = registrar(carpeta.ruta, propia);
        const QStringList &bases = registro.bases;

        // The names every database of the folder uses; one that cannot be read stops the clean-up
        // of this folder, since its photos could not be told apart.
        QSet<QString> nombres;
        QString ilegible;
        try {
            SQLiteService::leerRutasDeImagenes(db, agregarA(nombres));
        } catch (const std::exception &e) {
            ilegible = propia + QStringLiteral(" (") + errorText(e) + QLatin1Char(')');
        }
        for (const QString &base : bases) {
            if (!ilegible.isEmpty())
                break;
            QStringList archivos;
            if (!mismaRuta(base, propia))
                archivos.append(base);
            archivos.append(RestoreFiles::safetyCopy(base));
            for (const QString &archivo : std::as_const(archivos)) {
                const bool esCopia = archivo != base;
                if (!QFileInfo::exists(archivo)) {
                    if (!esCopia)
                        ilegible = base + QStringLiteral(" (no se encontró)");
                    continue;
                }
                try {
                    SQLiteService::leerRutasDeImagenes(archivo, agregarA(nombres));
                } catch (const std::exception &e) {
                    ilegible = archivo + QStringLiteral(" (") + errorText(e) + QLatin1Char(')');
                    break;
                }
            }
        }
        if (!ilegible.isEmpty()) {
            Log::line(QStringLiteral("ℹ️ No se revisan las fotos sin uso de ") +
                      QDir::toNativeSeparators(carpeta.ruta) +
                      QStringLiteral(": no se pudo leer una base de datos que también las usa: ") + ilegible);
            continue;
        }

        const auto archivos = [&dir] { return dir.entryList(QDir::Files | QDir::Hidden | QDir::System); };
        const QString &sufijo = FotoEquipoHelper::kSufijoPendiente;
        // Parts of a pending photo that an older program was writing through a temporary file
        // ("<photo>.pendiente.XXXXXX") when a kill or a power cut stopped it: never a photo.
        // Removing them leaves the pending photos' names as listed, so one listing serves both.
        const QStringList listados = archivos();
        for (const QString &nombre : listados) {
            const qsizetype en = nombre.lastIndexOf(sufijo + QLatin1Char('.'));
            if (en <= 0 || !QDir::match(carpeta.patrones, nombre.left(en)))
                continue;
            const QString ruta = dir.filePath(nombre);
            if (FotoEquipoHelper::eliminarDentroDeCarpeta(ruta, carpeta.ruta) == FotoEquipoHelper::Borrado::Hecho) {
                ++r.eliminadas;
                Log::line(QStringLiteral("🧹 Parte de una foto pendiente eliminada: ") +
                          QDir::toNativeSeparators(ruta));
            }
        }
        // Pending photos first: one whose row was committed becomes final, any other goes.
        const int completadasAntes = r.completadas;
        for (const QString &nombre : listados) {
            if (!nombre.endsWith(sufijo))
                continue;
            const QString definitivo = nombre.chopped(sufijo.size());
            const QString ruta = dir.filePath(nombre);
            if (!QDir::match(carpeta.patrones, definitivo) ||
                !FotoEquipoHelper::estaDentroDeCarpeta(ruta, carpeta.ruta))
                continue;
            const QString rutaDefinitiva = dir.filePath(definitivo);
            if (nombres.contains(clave(definitivo)) && !QFileInfo::exists(rutaDefinitiva) &&
                QFile::rename(ruta, rutaDefinitiva)) {
                ++r.completadas;
                Log::line(QStringLiteral("✅ Foto pendiente completada: ") + QDir::toNativeSeparators(rutaDefinitiva));
            } else if (QFile::remove(ruta)) {
                ++r.eliminadas;
                Log::line(QStringLiteral("🧹 Foto pendiente eliminada: ") + QDir::toNativeSeparators(ruta));
            }
        }
        if (r.completadas > completadasAntes) {
            try {
                DurableFile::syncFolder(carpeta.ruta);
            } catch (const std::exception &e) {
                Log::line(QStringLiteral("⚠️ ") + errorText(e));
            }
        }
        // A photo file no row names is removed only when it was written after every database of
        // the folder had to register (an older one may belong to a database that has not started
        // since), and not in the last minutes (another program may be about to write its row).
        const QDateTime hasta = QDateTime::currentDateTime().addSecs(-kEdadMinimaSegundos);
        for (const QString &nombre : archivos()) {
            if (nombre.endsWith(sufijo) || !QDir::match(carpeta.patrones, nombre) || nombres.contains(clave(nombre)))
                continue;
            const QString ruta = dir.filePath(nombre);
            const QDateTime escrito = QFileInfo(ruta).lastModified();
            if (escrito <= registro.desde || escrito > hasta)
                continue;
            if (FotoEquipoHelper::eliminarDentroDeCarpeta(ruta, carpeta.ruta) == FotoEquipoHelper::Borrado::Hecho) {
                ++r.eliminadas;
                Log::line(QStringLiteral("🧹 Foto sin uso eliminada: ") + QDir::toNativeSeparators(ruta));
            }
        }
    }
    return r;
}
