#include "core/utils/biblioteca_propia.h"

#include "core/utils/app_error.h"
#include "core/utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QStringList>

namespace {

QStringList lugares(const QString &nombre)
{
    const QString carpeta = QCoreApplication::applicationDirPath();
    QStringList out;
    if (!carpeta.isEmpty()) {
        out << QDir(carpeta).filePath(nombre);
#ifdef QUORVEX_BIBLIOTECAS_INSTALADAS
        out << QDir::cleanPath(QDir(carpeta).filePath(QStringLiteral(QUORVEX_BIBLIOTECAS_INSTALADAS) +
                                                      QLatin1Char('/') + nombre));
#endif
    }
    out << nombre;
    return out;
}

void *cargar(const QString &nombre, const char *funcion)
{
    for (const QString &lugar : lugares(nombre)) {
        QLibrary lib(lugar);
        // Kept to the end, past Qt's own clean-up at exit too: what the library made (the charts'
        // and printing modules' own objects) stays reachable while the program runs down.
        lib.setLoadHints(QLibrary::PreventUnloadHint);
        if (!lib.load()) {
            Log::line(QStringLiteral("⚠️ No se pudo cargar ") + lugar + QStringLiteral(": ") + lib.errorString());
            continue;
        }
        if (void *f = reinterpret_cast<void *>(lib.resolve(funcion)))
            return f;
        Log::line(QStringLiteral("⚠️ La biblioteca ") + lugar + QStringLiteral(" no tiene ") +
                  QString::fromLatin1(funcion));
        lib.unload();
    }
    return nullptr;
}

} // namespace

void *entradaBibliotecaPropia(const QString &nombre, const char *funcion, const QString &queFalta)
{
    static QMutex mutex;
    static QHash<QString, void *> cargadas;
    const QString clave = nombre + QLatin1Char('/') + QString::fromLatin1(funcion);
    QMutexLocker bloqueo(&mutex);
    // Only a library that loaded is kept: a later use tries again (and logs why) after a failure.
    void *f = cargadas.value(clave);
    if (!f && (f = cargar(nombre, funcion)))
        cargadas.insert(clave, f);
    if (!f)
        throw AppError(QStringLiteral("No se pudo cargar el componente de ") + queFalta +
                       QStringLiteral(": falta un archivo del programa o está dañado. Reinstale el programa."));
    return f;
}
